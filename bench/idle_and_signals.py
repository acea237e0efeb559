#!/usr/bin/env python3
"""What an idle engine costs, and how soon SIGTERM ends it.

    idle_and_signals.py BUILD_DIR [SECONDS] [RUNS]

Runs the engine of BUILD_DIR without a user interface and with one (a
window on a private Xvfb server, which must be installed), on a project
that waits: a message due in 100 seconds and a listening socket, nothing
else. Over SECONDS (default 10) it reads the process's user and system
time from /proc/PID/stat and prints them as a share of one core; the aim is
under 0.1 %. Then, RUNS times (default 9) for each of four runs (idle and
busy, without and with windows; busy is a handler that sends itself a
message in 0 seconds on every turn), it sends SIGTERM and times until the
process has ended, printing the median and the worst in milliseconds and
the exit status (128 + 15 expected); the aim is under 100 ms.
"""
import os
import shutil
import signal
import statistics
import subprocess
import sys
import tempfile
import time

BUILD = os.path.abspath(sys.argv[1])
SECONDS = float(sys.argv[2]) if len(sys.argv) > 2 else 10.0
RUNS = int(sys.argv[3]) if len(sys.argv) > 3 else 9
HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, '..', 'tools'))
import make_capsule  # noqa: E402

sys.path.insert(0, os.path.join(HERE, '..', 'tests', 'platform'))
from engine_display import start_xvfb  # noqa: E402

# READY is the file the project makes once it waits.
IDLE = '''on startUp
  set the label of this stack to "Idle"
  accept connections on port 0 with message "never"
  send "never" to me in 100 seconds
  open file "READY" for write
  close file "READY"
end startUp
'''
BUSY = '''on startUp
  set the label of this stack to "Busy"
  send "spin" to me in 0 seconds
  open file "READY" for write
  close file "READY"
end startUp
on spin
  send "spin" to me in 0 seconds
end spin
'''


def make_project(work, name, script):
    folder = os.path.join(work, name)
    scripts = os.path.join(folder, 'scripts')
    os.makedirs(scripts)
    ready = os.path.join(folder, 'ready')
    with open(os.path.join(scripts, 'stack.script'), 'w') as out:
        out.write(script.replace('READY', ready))
    stack = os.path.join(folder, 'main.stack')
    subprocess.run([os.path.join(BUILD, 'tools', 'make-stack'), scripts, stack], check=True, timeout=120,
                   capture_output=True)
    engine = os.path.join(folder, 'engine')
    shutil.copy2(os.path.join(BUILD, 'engine', 'engine'), engine)
    os.symlink(os.path.join(BUILD, 'engine', 'engine-gtk.so'), os.path.join(folder, 'engine-gtk.so'))
    with open(stack, 'rb') as source, open(engine + '.dat', 'wb') as out:
        out.write(make_capsule.pack(make_capsule.plain_project(source.read())))
    return engine, ready


def start(engine, ready, windows, display):
    if os.path.exists(ready):
        os.unlink(ready)
    env = dict(os.environ)
    args = [engine]
    if windows:
        env.update(DISPLAY=display, GDK_BACKEND='x11', NO_AT_BRIDGE='1', GSETTINGS_BACKEND='memory')
        env.pop('WAYLAND_DISPLAY', None)
    else:
        args.append('-ui')
    process = subprocess.Popen(args, cwd=os.path.dirname(engine), env=env, stdout=subprocess.DEVNULL,
                               stderr=subprocess.DEVNULL)
    end = time.monotonic() + 30
    while not os.path.exists(ready) and process.poll() is None and time.monotonic() < end:
        time.sleep(0.01)
    if not os.path.exists(ready):
        process.kill()
        process.wait()
        raise SystemExit('the engine did not start its project')
    return process


def cpu_seconds(pid):
    with open('/proc/%d/stat' % pid) as source:
        fields = source.read().rsplit(')', 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / os.sysconf('SC_CLK_TCK')


def idle_share(engine, ready, windows, display):
    process = start(engine, ready, windows, display)
    try:
        # Start-up's own work is over before the measure starts.
        time.sleep(1.0)
        before, started = cpu_seconds(process.pid), time.monotonic()
        time.sleep(SECONDS)
        used, elapsed = cpu_seconds(process.pid) - before, time.monotonic() - started
    finally:
        process.kill()
        process.wait()
    return 100.0 * used / elapsed, used


def sigterm_times(engine, ready, windows, display):
    times, statuses = [], set()
    for _ in range(RUNS):
        process = start(engine, ready, windows, display)
        time.sleep(0.3)
        sent = time.monotonic()
        process.send_signal(signal.SIGTERM)
        try:
            process.wait(timeout=30)
        except subprocess.TimeoutExpired:
            process.kill()
            process.wait()
            statuses.add('did not end in 30 s')
            continue
        times.append((time.monotonic() - sent) * 1000.0)
        statuses.add(process.returncode)
    return times, statuses


def main():
    work = tempfile.mkdtemp(prefix='ts-bench-idle-')
    idle_engine, idle_ready = make_project(work, 'idle', IDLE)
    busy_engine, busy_ready = make_project(work, 'busy', BUSY)
    try:
        server, display = start_xvfb()
    except RuntimeError as error:
        raise SystemExit(str(error))
    try:
        print('idle processor use over %.0f s (aim: under 0.1 %% of one core)' % SECONDS)
        for windows in (False, True):
            share, used = idle_share(idle_engine, idle_ready, windows, display)
            print('  %-20s %7.3f %%  (%.3f s of processor time)' % ('with windows' if windows else 'headless', share,
                                                                   used))
        print('SIGTERM to exit, %d runs each (aim: under 100 ms)' % RUNS)
        for name, engine, ready in (('idle', idle_engine, idle_ready), ('busy', busy_engine, busy_ready)):
            for windows in (False, True):
                times, statuses = sigterm_times(engine, ready, windows, display)
                label = '%s, %s' % (name, 'with windows' if windows else 'headless')
                if times:
                    print('  %-24s median %7.1f ms  worst %7.1f ms  exit %s' %
                          (label, statistics.median(times), max(times), sorted(statuses, key=str)))
                else:
                    print('  %-24s no run ended: %s' % (label, sorted(statuses, key=str)))
    finally:
        server.terminate()
        server.wait(10)
        shutil.rmtree(work, ignore_errors=True)


if __name__ == '__main__':
    main()
