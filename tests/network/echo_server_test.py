#!/usr/bin/env python3
"""An engine script as a line echo server under many concurrent clients.

    echo_server_test.py ENGINE MAKE_STACK TOOLS_DIR WORK_DIR [CLIENTS [any]]

The project's startUp accepts connections on a free port; Python asyncio
clients (1000 by default, all connected at once) each send 20 lines of
their own and check every echo; a last client sends "stop", on which the
script closes its sockets, and the engine must then end by itself with
exit status 0, having printed what the script says.

With "any" the script reads with a message and no delimiter, taking what
has arrived whenever something has, and echoes that: the usual shape of a
server that leaves the framing to its clients.
"""
import asyncio
import os
import resource
import shutil
import socket
import subprocess
import sys
import time

ENGINE, MAKE_STACK, TOOLS, WORK = sys.argv[1:5]
CLIENTS = int(sys.argv[5]) if len(sys.argv) > 5 else 1000
ANY = len(sys.argv) > 6 and sys.argv[6] == 'any'
sys.path.insert(0, TOOLS)
import make_capsule  # noqa: E402

LINES = 20
SCRIPT = r'''
on startUp
  accept connections on port PORT with message "newClient"
  put "accept:" & the result & "|" & the openSockets
end startUp
on newClient pSocket, pListener
  if pListener is not "PORT" then put "listener?" && pListener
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
    put "stopped"
    exit gotLine
  end if
  write pLine to socket pSocket
  read from socket pSocket until return with message "gotLine"
end gotLine
'''

# Reads that take whatever has arrived, however the clients' lines are cut
# on the way; the "stop" line is gathered per socket, since it may come in
# pieces too.
SCRIPT_ANY = r'''
local sStop
on startUp
  accept connections on port PORT with message "newClient"
  put "accept:" & the result & "|" & the openSockets
end startUp
on newClient pSocket, pListener
  if pListener is not "PORT" then put "listener?" && pListener
  read from socket pSocket with message "gotData"
end newClient
on gotData pSocket, pData
  if pData is empty then
    put "empty read on" && pSocket
    close socket pSocket
    exit gotData
  end if
  put pData after sStop[pSocket]
  if sStop[pSocket] is "stop" & return then
    close socket pSocket
    close socket "PORT"
    put "stopped"
    exit gotData
  end if
  if the number of chars of sStop[pSocket] >= 5 then put empty into sStop[pSocket]
  write pData to socket pSocket
  read from socket pSocket with message "gotData"
end gotData
'''


def free_port():
    s = socket.socket()
    s.bind(('127.0.0.1', 0))
    port = s.getsockname()[1]
    s.close()
    return port


async def client(port, index, failures):
    try:
        reader, writer = await asyncio.open_connection('127.0.0.1', port)
        for n in range(LINES):
            line = ('client %d line %d %s\n' % (index, n, 'x' * (n * 13 % 200))).encode()
            writer.write(line)
            await writer.drain()
            got = await asyncio.wait_for(reader.readline(), 30)
            if got != line:
                failures.append('client %d line %d: %r' % (index, n, got))
                break
        writer.close()
        await writer.wait_closed()
    except Exception as error:  # noqa: BLE001 - every failure is reported
        failures.append('client %d: %r' % (index, error))


async def run_clients(port):
    failures = []
    # Connected in waves so that the listen backlog is not the test.
    tasks = []
    for index in range(CLIENTS):
        tasks.append(asyncio.ensure_future(client(port, index, failures)))
        if index % 100 == 99:
            await asyncio.sleep(0.01)
    await asyncio.gather(*tasks)
    reader, writer = await asyncio.open_connection('127.0.0.1', port)
    writer.write(b'stop\n')
    await writer.drain()
    await reader.read()
    writer.close()
    return failures


def main():
    soft, hard = resource.getrlimit(resource.RLIMIT_NOFILE)
    want = min(hard, max(soft, 4 * CLIENTS + 256))
    resource.setrlimit(resource.RLIMIT_NOFILE, (want, hard))
    port = free_port()
    folder = os.path.join(WORK, 'echo-server-any' if ANY else 'echo-server')
    shutil.rmtree(folder, ignore_errors=True)
    scripts = os.path.join(folder, 'scripts')
    os.makedirs(scripts)
    with open(os.path.join(scripts, 'stack.script'), 'w', encoding='utf-8') as out:
        out.write((SCRIPT_ANY if ANY else SCRIPT).replace('PORT', str(port)))
    stack = os.path.join(folder, 'main.stack')
    subprocess.run([MAKE_STACK, scripts, stack], check=True, timeout=60, capture_output=True)
    engine = os.path.join(folder, 'engine')
    try:
        os.link(ENGINE, engine)
    except OSError:
        shutil.copy2(ENGINE, engine)
    with open(stack, 'rb') as source, open(engine + '.dat', 'wb') as out:
        out.write(make_capsule.pack(make_capsule.plain_project(source.read())))
    process = subprocess.Popen([engine, '-ui'], cwd=folder, stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                               env=dict(os.environ, LC_ALL='C'))
    deadline = time.time() + 20
    while True:
        try:
            socket.create_connection(('127.0.0.1', port), timeout=1).close()
            break
        except OSError:
            if time.time() > deadline or process.poll() is not None:
                process.kill()
                print('FAILED the engine did not listen: %r' % (process.communicate(),))
                return 1
            time.sleep(0.05)
    started = time.time()
    failures = asyncio.run(run_clients(port))
    elapsed = time.time() - started
    try:
        out, err = process.communicate(timeout=30)
    except subprocess.TimeoutExpired:
        process.kill()
        out, err = process.communicate()
        failures.append('the engine did not end after the last client')
    want = 'accept:|%d\nstopped\n' % port
    if out.decode('latin-1') != want:
        failures.append('stdout %r, expected %r' % (out.decode('latin-1'), want))
    if err:
        failures.append('stderr %r' % err.decode('latin-1'))
    if process.returncode != 0:
        failures.append('exit status %r' % process.returncode)
    for failure in failures[:20]:
        print('FAILED ' + failure)
    print('%d clients, %d lines each, %.2f s' % (CLIENTS, LINES, elapsed))
    return 1 if failures else 0


if __name__ == '__main__':
    sys.exit(main())
