#!/usr/bin/env python3
"""Start-up time of the engine on a large project, beside zcat.

    startup_time.py BUILD_DIR [RUNS]

Generates a project of 1,000 cards holding 20 buttons each (20,000
controls) with make-stack, packs it with tools/make_capsule.py, and times
from the start of the engine process to the first line its card's
"startUp" handler prints (the process is then left to quit). Beside it,
zcat inflates the same deflate stream (wrapped as gzip) to /dev/null, from
its process start to its end. Prints the medians and least of RUNS runs
(default 9) and the ratio to the aim of 1.5 x zcat + 10 ms, and the least
CPU time (user and system) and the least page faults of each whole
process, the engine's shut-down included: on a loaded machine the least
CPU time moves far less than any wall time, and the page faults not at all
(zcat's count includes the shell script that runs gzip).
"""
import os
import resource
import statistics
import struct
import subprocess
import sys
import tempfile
import time
import zlib

BUILD = os.path.abspath(sys.argv[1])
RUNS = int(sys.argv[2]) if len(sys.argv) > 2 else 9
HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, '..', 'tools'))
import make_capsule  # noqa: E402


def main():
    work = tempfile.mkdtemp(prefix='ts-bench-startup-')
    folder = os.path.join(work, 'big')
    os.makedirs(folder)
    with open(os.path.join(folder, 'card1.script'), 'w') as out:
        out.write('on startUp\n  put "started"\n  quit 0\nend startUp\n')
    stack = os.path.join(work, 'big.stack')
    subprocess.run([os.path.join(BUILD, 'tools', 'make-stack'), folder, stack, '--cards', '1000',
                    '--buttons-per-card', '20'], check=True, timeout=300)
    plain = make_capsule.plain_project(open(stack, 'rb').read())
    packer = zlib.compressobj(9, zlib.DEFLATED, -15)
    raw = packer.compress(plain) + packer.flush()
    engine = os.path.join(work, 'engine')
    os.link(os.path.join(BUILD, 'engine', 'engine'), engine) if os.stat(BUILD).st_dev == os.stat(work).st_dev \
        else subprocess.run(['cp', os.path.join(BUILD, 'engine', 'engine'), engine], check=True)
    with open(engine + '.dat', 'wb') as out:
        out.write(make_capsule.pack(plain))
    gz = os.path.join(work, 'same.gz')
    with open(gz, 'wb') as out:
        out.write(b'\x1f\x8b\x08\x00\x00\x00\x00\x00\x00\x03' + raw +
                  struct.pack('<II', zlib.crc32(plain) & 0xffffffff, len(plain) & 0xffffffff))

    def children_usage():
        usage = resource.getrusage(resource.RUSAGE_CHILDREN)
        return usage.ru_utime + usage.ru_stime, usage.ru_minflt

    # Each run answers (wall time, CPU time of the whole process, its page
    # faults).
    def engine_run():
        cpu, faults = children_usage()
        start = time.perf_counter()
        proc = subprocess.Popen([engine, '-ui'], stdout=subprocess.PIPE, stderr=subprocess.PIPE)
        line = proc.stdout.readline()
        elapsed = time.perf_counter() - start
        proc.communicate(timeout=60)
        if line != b'started\n':
            raise SystemExit('engine did not start: %r %r' % (line, proc.returncode))
        cpu_after, faults_after = children_usage()
        return elapsed, cpu_after - cpu, faults_after - faults

    def zcat_run():
        cpu, faults = children_usage()
        start = time.perf_counter()
        subprocess.run(['zcat', gz], stdout=subprocess.DEVNULL, check=True, timeout=60)
        cpu_after, faults_after = children_usage()
        return time.perf_counter() - start, cpu_after - cpu, faults_after - faults

    engine_run(), zcat_run()  # warm the page cache
    engine_runs, zcat_runs = [], []
    for _ in range(RUNS):  # alternated, so both see the same load
        engine_runs.append(engine_run())
        zcat_runs.append(zcat_run())
    engine_times, engine_cpu = [r[0] for r in engine_runs], [r[1] for r in engine_runs]
    zcat_times, zcat_cpu = [r[0] for r in zcat_runs], [r[1] for r in zcat_runs]
    e, z = statistics.median(engine_times), statistics.median(zcat_times)
    aim = 1.5 * z + 0.010
    print('project: %d cards, %d controls; stack file %d bytes, decompressed %d bytes, capsule %d bytes'
          % (1000, 20000, os.path.getsize(stack), len(plain), os.path.getsize(engine + '.dat')))
    print('engine, process start to startUp: median %.1f ms (min %.1f, max %.1f)'
          % (e * 1000, min(engine_times) * 1000, max(engine_times) * 1000))
    print('zcat of the same deflate stream:   median %.1f ms (min %.1f, max %.1f)'
          % (z * 1000, min(zcat_times) * 1000, max(zcat_times) * 1000))
    print('aim 1.5 x zcat + 10 ms = %.1f ms; engine / aim = %.2f (least times: %.2f)'
          % (aim * 1000, e / aim, min(engine_times) / (1.5 * min(zcat_times) + 0.010)))
    print('least CPU time of the whole process: engine %.1f ms, zcat %.1f ms'
          % (min(engine_cpu) * 1000, min(zcat_cpu) * 1000))
    print('least page faults of the whole process: engine %d, zcat %d'
          % (min(r[2] for r in engine_runs), min(r[2] for r in zcat_runs)))
    print('load average while measuring: %.1f' % os.getloadavg()[0])
    subprocess.run(['rm', '-rf', work])


if __name__ == '__main__':
    main()
