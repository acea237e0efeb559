#!/usr/bin/env python3
"""Line round trips a second through an engine echo server script, beside a
Python asyncio echo server doing the same.

    bench/echo_server.py BUILD_DIR [CONNECTIONS] [LINES] [RUNS]

Both servers echo each line as it arrives; one asyncio client process opens
CONNECTIONS connections (100 by default) at once, and each sends LINES
lines (500) one at a time, waiting for each echo. The best of RUNS runs (3)
is printed for each server, with the engine's ratio.
"""
import asyncio
import os
import resource
import shutil
import socket
import subprocess
import sys
import tempfile
import time

BUILD = sys.argv[1]
CONNECTIONS = int(sys.argv[2]) if len(sys.argv) > 2 else 100
LINES = int(sys.argv[3]) if len(sys.argv) > 3 else 500
RUNS = int(sys.argv[4]) if len(sys.argv) > 4 else 3
HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, '..', 'tools'))
import make_capsule  # noqa: E402

ENGINE_SCRIPT = r'''
on startUp
  accept connections on port PORT with message "newClient"
end startUp
on newClient pSocket
  read from socket pSocket until return with message "gotLine"
end newClient
on gotLine pSocket, pLine
  if pLine is empty then
    close socket pSocket
    exit gotLine
  end if
  if pLine is "stop" & return then
    close socket pSocket
    close socket "PORT"
    exit gotLine
  end if
  write pLine to socket pSocket
  read from socket pSocket until return with message "gotLine"
end gotLine
'''

PYTHON_SERVER = r'''
import asyncio, sys
async def echo(reader, writer):
    while True:
        line = await reader.readline()
        if not line or line == b'stop\n':
            break
        writer.write(line)
        await writer.drain()
    writer.close()
    if line == b'stop\n':
        asyncio.get_running_loop().stop()
loop = asyncio.new_event_loop()
loop.run_until_complete(asyncio.start_server(echo, '127.0.0.1', int(sys.argv[1])))
loop.run_forever()
'''


def free_port():
    s = socket.socket()
    s.bind(('127.0.0.1', 0))
    port = s.getsockname()[1]
    s.close()
    return port


def wait_listening(port, process):
    deadline = time.time() + 20
    while time.time() < deadline and process.poll() is None:
        try:
            socket.create_connection(('127.0.0.1', port), timeout=1).close()
            return
        except OSError:
            time.sleep(0.02)
    raise SystemExit('the server did not listen')


async def load(port):
    async def one(index):
        reader, writer = await asyncio.open_connection('127.0.0.1', port)
        line = ('connection %d says hello\n' % index).encode()
        for _ in range(LINES):
            writer.write(line)
            await writer.drain()
            if await reader.readline() != line:
                raise SystemExit('wrong echo')
        writer.close()

    started = time.perf_counter()
    await asyncio.gather(*(one(i) for i in range(CONNECTIONS)))
    elapsed = time.perf_counter() - started
    reader, writer = await asyncio.open_connection('127.0.0.1', port)
    writer.write(b'stop\n')
    await writer.drain()
    await reader.read()
    writer.close()
    return CONNECTIONS * LINES / elapsed


def engine_server(work, port):
    folder = os.path.join(work, 'engine-%d' % port)
    scripts = os.path.join(folder, 'scripts')
    os.makedirs(scripts)
    with open(os.path.join(scripts, 'stack.script'), 'w') as out:
        out.write(ENGINE_SCRIPT.replace('PORT', str(port)))
    stack = os.path.join(folder, 'main.stack')
    subprocess.run([os.path.join(BUILD, 'tools', 'make-stack'), scripts, stack], check=True, capture_output=True)
    engine = os.path.join(folder, 'engine')
    shutil.copy2(os.path.join(BUILD, 'engine', 'engine'), engine)
    with open(stack, 'rb') as source, open(engine + '.dat', 'wb') as out:
        out.write(make_capsule.pack(make_capsule.plain_project(source.read())))
    return subprocess.Popen([engine, '-ui'], cwd=folder)


def python_server(work, port):
    return subprocess.Popen([sys.executable, '-c', PYTHON_SERVER, str(port)])


def main():
    soft, hard = resource.getrlimit(resource.RLIMIT_NOFILE)
    resource.setrlimit(resource.RLIMIT_NOFILE, (min(hard, max(soft, 4 * CONNECTIONS + 256)), hard))
    work = tempfile.mkdtemp(prefix='echo-bench-')
    best = {}
    try:
        for _ in range(RUNS):
            for name, start in (('engine', engine_server), ('python', python_server)):
                port = free_port()
                server = start(work, port)
                wait_listening(port, server)
                rate = asyncio.run(load(port))
                server.wait(timeout=30)
                best[name] = max(best.get(name, 0.0), rate)
    finally:
        shutil.rmtree(work, ignore_errors=True)
    print('%d connections x %d lines, best of %d runs (round trips a second):' % (CONNECTIONS, LINES, RUNS))
    print('  engine script  %10.0f' % best['engine'])
    print('  python asyncio %10.0f' % best['python'])
    print('  engine / python %.2f' % (best['engine'] / best['python']))


if __name__ == '__main__':
    main()
