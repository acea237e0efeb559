#!/usr/bin/env python3
"""Megabytes a second over the loopback: an engine script receiving and
sending 100 MB, beside a Python client doing the same against the same peer.

    bench/bulk_transfer.py BUILD_DIR [MEGABYTES] [RUNS]

The peer is a Python server on 127.0.0.1: for "get" it sends MEGABYTES MB
(100 by default) and closes; for "put" it reads that many and answers with
the count it took. The engine script reads in blocking reads of 1 MB until
the end of the stream, then writes the same in 1 MB blocking writes; the
Python client does the same with plain socket calls. With "tls" the get is
also run over TLS (a throw-away certificate made with openssl, verification
off on both clients). The plain get is also timed with nc (`nc -N`, the
request on its standard input, what it receives to /dev/null), from its
start to its exit. The best of RUNS runs (3) is printed for each.
"""
import os
import shutil
import socket
import ssl
import subprocess
import sys
import tempfile
import threading
import time

BUILD = sys.argv[1]
MEGABYTES = int(sys.argv[2]) if len(sys.argv) > 2 else 100
RUNS = int(sys.argv[3]) if len(sys.argv) > 3 else 3
HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, '..', 'tools'))
import make_capsule  # noqa: E402

TOTAL = MEGABYTES * 1024 * 1024
BLOCK = bytes(range(256)) * 4096

ENGINE_SCRIPT = r'''
on startUp
  put "127.0.0.1:PORT" into tSocket
  OPEN socket tSocket OPTIONS
  write "get" & return to socket tSocket
  put 0 into tTotal
  put the milliseconds into tStart
  repeat forever
    read from socket tSocket for 1048576
    -- A socket whose stream ended with nothing left is no longer open.
    if the result is empty or the result is "eof" then add the number of bytes of it to tTotal
    if the result is not empty then exit repeat
  end repeat
  put "get" && tTotal && (the milliseconds - tStart)
  close socket tSocket
  if "OPEN" is "open secure" then exit startUp
  put "127.0.0.1:PORT|put" into tSocket
  open socket tSocket
  write "put" & return to socket tSocket
  put numToByte(7) into tBlock
  repeat 20 times
    put tBlock after tBlock
  end repeat
  put the milliseconds into tStart
  repeat MEGABYTES times
    write tBlock to socket tSocket
  end repeat
  read from socket tSocket until return
  put "put" && word 1 of it && (the milliseconds - tStart)
  close socket tSocket
end startUp
'''


def peer(context):
    listener = socket.socket()
    listener.bind(('127.0.0.1', 0))
    listener.listen(8)

    def handle(conn):
        if context is not None:
            conn = context.wrap_socket(conn, server_side=True)
        line = b''
        while not line.endswith(b'\n'):
            chunk = conn.recv(1)
            if not chunk:
                return
            line += chunk
        if line == b'get\n':
            left = TOTAL
            while left > 0:
                conn.sendall(BLOCK[:min(left, len(BLOCK))])
                left -= min(left, len(BLOCK))
            if context is not None:
                try:
                    conn.unwrap()
                except (OSError, ssl.SSLError):
                    pass
        else:
            got = 0
            while got < TOTAL:
                chunk = conn.recv(1 << 20)
                if not chunk:
                    break
                got += len(chunk)
            conn.sendall(b'%d\n' % got)
        conn.close()

    def serve():
        while True:
            conn, _ = listener.accept()
            threading.Thread(target=handle, args=(conn,), daemon=True).start()

    threading.Thread(target=serve, daemon=True).start()
    return listener.getsockname()[1]


def python_client(port, secure):
    raw = socket.create_connection(('127.0.0.1', port))
    conn = raw
    if secure:
        context = ssl.SSLContext(ssl.PROTOCOL_TLS_CLIENT)
        context.check_hostname = False
        context.verify_mode = ssl.CERT_NONE
        conn = context.wrap_socket(raw)
    conn.sendall(b'get\n')
    started = time.perf_counter()
    got = 0
    while True:
        chunk = conn.recv(1 << 20)
        if not chunk:
            break
        got += len(chunk)
    rates = {'get': got / (1024 * 1024) / (time.perf_counter() - started)}
    conn.close()
    if secure:
        return rates
    conn = socket.create_connection(('127.0.0.1', port))
    conn.sendall(b'put\n')
    block = bytes([7]) * (1 << 20)
    started = time.perf_counter()
    for _ in range(MEGABYTES):
        conn.sendall(block)
    answer = b''
    while not answer.endswith(b'\n'):
        answer += conn.recv(64)
    rates['put'] = int(answer) / (1024 * 1024) / (time.perf_counter() - started)
    conn.close()
    return rates


def nc_client(port, secure):
    if secure:
        return {}
    started = time.perf_counter()
    subprocess.run(['nc', '-N', '127.0.0.1', str(port)], input=b'get\n', stdout=subprocess.DEVNULL, check=True,
                   timeout=600)
    return {'get': TOTAL / (1024 * 1024) / (time.perf_counter() - started)}


def engine_client(work, port, secure):
    folder = tempfile.mkdtemp(dir=work)
    scripts = os.path.join(folder, 'scripts')
    os.makedirs(scripts)
    script = ENGINE_SCRIPT.replace('PORT', str(port)).replace('MEGABYTES', str(MEGABYTES))
    script = script.replace('OPEN', 'open secure' if secure else 'open')
    script = script.replace('OPTIONS', 'with message empty without verification' if secure else '')
    with open(os.path.join(scripts, 'stack.script'), 'w') as out:
        out.write(script)
    stack = os.path.join(folder, 'main.stack')
    subprocess.run([os.path.join(BUILD, 'tools', 'make-stack'), scripts, stack], check=True, capture_output=True)
    engine = os.path.join(folder, 'engine')
    shutil.copy2(os.path.join(BUILD, 'engine', 'engine'), engine)
    shutil.copy2(os.path.join(BUILD, 'engine', 'zotsecurity.so'), os.path.join(folder, 'zotsecurity.so'))
    with open(stack, 'rb') as source, open(engine + '.dat', 'wb') as out:
        out.write(make_capsule.pack(make_capsule.plain_project(source.read())))
    done = subprocess.run([engine, '-ui'], cwd=folder, capture_output=True, text=True, timeout=600)
    rates = {}
    for line in done.stdout.splitlines():
        kind, count, milliseconds = line.split()
        if int(count) != TOTAL:
            raise SystemExit('the engine moved %s bytes in its %s: %r %r' % (count, kind, done.stdout, done.stderr))
        rates[kind] = int(count) / (1024 * 1024) / (max(int(milliseconds), 1) / 1000.0)
    return rates


def tls_context(work):
    subprocess.run(['openssl', 'req', '-x509', '-newkey', 'rsa:2048', '-nodes', '-keyout', 'key.pem', '-out',
                    'cert.pem', '-days', '1', '-subj', '/CN=localhost'], cwd=work, check=True, capture_output=True)
    context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    context.load_cert_chain(os.path.join(work, 'cert.pem'), os.path.join(work, 'key.pem'))
    return context


def main():
    work = tempfile.mkdtemp(prefix='bulk-bench-')
    best = {}
    try:
        plain_port = peer(None)
        tls_port = peer(tls_context(work))
        for _ in range(RUNS):
            for who, run in (('engine', engine_client), ('python', lambda w, p, s: python_client(p, s)),
                             ('nc', lambda w, p, s: nc_client(p, s))):
                for secure, port in ((False, plain_port), (True, tls_port)):
                    rates = run(work, port, secure)
                    for kind, rate in rates.items():
                        key = (who, kind + (' over TLS' if secure else ''))
                        best[key] = max(best.get(key, 0.0), rate)
    finally:
        shutil.rmtree(work, ignore_errors=True)
    print('%d MB over the loopback, best of %d runs (MB a second):' % (MEGABYTES, RUNS))
    for kind in ('get', 'put', 'get over TLS'):
        engine, python = best[('engine', kind)], best[('python', kind)]
        print('  %-13s engine script %8.0f   python %8.0f   engine / python %.2f' % (kind, engine, python,
                                                                                     engine / python))
    engine, nc = best[('engine', 'get')], best[('nc', 'get')]
    print('  %-13s engine script %8.0f   nc     %8.0f   engine / nc     %.2f' % ('get', engine, nc, engine / nc))


if __name__ == '__main__':
    main()
