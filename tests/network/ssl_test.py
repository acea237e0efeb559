#!/usr/bin/env python3
"""Engine scripts speaking SSL to Python's ssl module over the loopback.

    ssl_test.py ENGINE MAKE_STACK TOOLS_DIR WORK_DIR

A certificate authority made here with the openssl tool signs three server
certificates: one naming localhost and 127.0.0.1, one naming only
other.example in its subjectAltName (localhost only in its subject), one
with no subjectAltName and localhost as its subject's common name. Python
TLS servers present them: a line echo that answers "big" with a 4 MB block
and ends the session (GOOD), the same with the other names (WRONG,
COMMON), one that cuts the stream without ending the session (CUT) and a
plain line server that switches to TLS when asked (STARTTLS), one that
sends a line and then a record of noise (BADRECORD), and a plain server
that answers the client hello with bytes that are no TLS (GARBAGE).
Verification must pass with the authority in sslCertificates (as a file
or a folder), fail against the system's store with the report openssl's
own verify gives, fail on a host name mismatch, and be skipped only when
the script says so. A Python TLS client tries the engine's secure
listener, which has no certificate of its own to present. Each case runs
the engine once without a user interface; PORT_<server>, CA_FILE, CA_DIR
and WORK stand for what they name.
"""
import base64
import hashlib
import os
import shutil
import socket
import ssl
import subprocess
import sys
import threading
import time

ENGINE, MAKE_STACK, TOOLS, WORK = sys.argv[1:5]
sys.path.insert(0, TOOLS)
import make_capsule  # noqa: E402

TIME_LIMIT = int(os.environ.get('TS_SOCKET_TIME_LIMIT', '60'))
BLOCK = bytes((i * 13 + (i >> 9)) & 0xFF for i in range(4 * 1024 * 1024))
PORTS = {}
CERTS = os.path.join(WORK, 'certs')


def openssl(*args):
    return subprocess.run(['openssl'] + list(args), check=True, capture_output=True, cwd=CERTS)


def make_certificates():
    shutil.rmtree(CERTS, ignore_errors=True)
    os.makedirs(CERTS)
    openssl('req', '-x509', '-newkey', 'rsa:2048', '-nodes', '-keyout', 'ca.key', '-out', 'ca.pem', '-days', '2',
            '-subj', '/CN=Loopback Test Authority')
    # Each subject names localhost; "wrong" has a DNS name that does not,
    # "common" no subjectAltName at all.
    for name, alt in (('good', 'DNS:localhost,IP:127.0.0.1'), ('wrong', 'DNS:other.example'), ('common', None)):
        openssl('req', '-newkey', 'rsa:2048', '-nodes', '-keyout', name + '.key', '-out', name + '.csr',
                '-subj', '/CN=localhost')
        extra = []
        if alt is not None:
            with open(os.path.join(CERTS, name + '.ext'), 'w') as out:
                out.write('subjectAltName=%s\n' % alt)
            extra = ['-extfile', name + '.ext']
        openssl('x509', '-req', '-in', name + '.csr', '-CA', 'ca.pem', '-CAkey', 'ca.key', '-CAcreateserial',
                '-out', name + '.pem', '-days', '2', *extra)
    # A folder of authorities: the one that signed, under an upper-case
    # extension, beside a file that is not one.
    folder = os.path.join(CERTS, 'authorities')
    os.makedirs(folder)
    shutil.copy(os.path.join(CERTS, 'ca.pem'), os.path.join(folder, 'loopback.PEM'))
    with open(os.path.join(folder, 'notes.crt'), 'w') as out:
        out.write('not a certificate\n')


def unverified_report():
    # What openssl's own verify says of the good certificate with no
    # authority to chain to: "error N at D depth lookup: TEXT".
    done = subprocess.run(['openssl', 'verify', '-no-CAfile', '-no-CApath', 'good.pem'], capture_output=True,
                          cwd=CERTS, text=True)
    for line in (done.stdout + done.stderr).splitlines():
        if line.startswith('error ') and ' depth lookup: ' in line:
            words = line.split()
            code, depth = words[1], words[3]
            text = line.split(' depth lookup: ', 1)[1]
            return depth, '  err %s:%s' % (code, text)
    raise RuntimeError('openssl verify gave no error: %r' % (done.stdout + done.stderr))


def server_context(name):
    context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    context.load_cert_chain(os.path.join(CERTS, name + '.pem'), os.path.join(CERTS, name + '.key'))
    return context


def serve_lines(conn):
    # Echoes lines until the client ends; answers "big" with the block.
    data = b''
    try:
        while True:
            chunk = conn.recv(65536)
            if not chunk:
                break
            data += chunk
            while b'\n' in data:
                line, data = data.split(b'\n', 1)
                if line == b'big':
                    conn.sendall(BLOCK)
                    conn.unwrap()
                    return
                conn.sendall(line + b'\n')
        conn.unwrap()
    except (OSError, ssl.SSLError):
        pass


def serve_cut(conn):
    # Sends part of a line, then drops the connection without ending the
    # session: what came may have been cut short on the way.
    try:
        conn.sendall(b'partial')
        time.sleep(0.2)
    except (OSError, ssl.SSLError):
        pass


def tls_server(name, plain_first, serve=serve_lines):
    context = server_context(name)
    listener = socket.socket()
    listener.bind(('127.0.0.1', 0))
    listener.listen(16)

    def handle(raw):
        try:
            if plain_first:
                raw.sendall(b'ready\n')
                line = b''
                while not line.endswith(b'\n'):
                    chunk = raw.recv(1)
                    if not chunk:
                        return
                    line += chunk
            conn = context.wrap_socket(raw, server_side=True)
        except (OSError, ssl.SSLError):
            raw.close()
            return
        serve(conn)
        conn.close()

    def accept():
        while True:
            raw, _ = listener.accept()
            threading.Thread(target=handle, args=(raw,), daemon=True).start()

    threading.Thread(target=accept, daemon=True).start()
    return listener.getsockname()[1]


def serve_garbage(conn):
    # Sends a line, then bytes that are no TLS record, written past the
    # session straight onto the connection.
    try:
        conn.sendall(b'line\n')
        time.sleep(0.2)
        with socket.socket(fileno=os.dup(conn.fileno())) as raw:
            raw.sendall(b'\x17\x03\x03\x00\x20' + b'not a record at all, only noise.' * 4)
        time.sleep(1)
    except (OSError, ssl.SSLError):
        pass


def garbage_server():
    # Answers a client hello with bytes that are no TLS record at all.
    listener = socket.socket()
    listener.bind(('127.0.0.1', 0))
    listener.listen(16)

    def handle(raw):
        try:
            raw.recv(4096)
            raw.sendall(b'HTTP/1.0 200 OK\r\n\r\nnot a handshake' * 4)
            time.sleep(1)
        except OSError:
            pass
        raw.close()

    def accept():
        while True:
            raw, _ = listener.accept()
            threading.Thread(target=handle, args=(raw,), daemon=True).start()

    threading.Thread(target=accept, daemon=True).start()
    return listener.getsockname()[1]


def start_servers():
    PORTS['GARBAGE'] = garbage_server()
    PORTS['BADRECORD'] = tls_server('good', False, serve_garbage)
    PORTS['GOOD'] = tls_server('good', False)
    PORTS['WRONG'] = tls_server('wrong', False)
    PORTS['COMMON'] = tls_server('common', False)
    PORTS['CUT'] = tls_server('good', False, serve_cut)
    PORTS['STARTTLS'] = tls_server('good', True)


def free_port():
    s = socket.socket()
    s.bind(('127.0.0.1', 0))
    port = s.getsockname()[1]
    s.close()
    return port


def tls_client(port, outcome):
    # Tries a verified handshake with the engine's secure listener.
    context = ssl.create_default_context(cafile=os.path.join(CERTS, 'ca.pem'))
    deadline = time.time() + 20
    while time.time() < deadline:
        try:
            raw = socket.create_connection(('127.0.0.1', port), timeout=5)
        except OSError:
            time.sleep(0.05)
            continue
        try:
            with context.wrap_socket(raw, server_hostname='localhost') as conn:
                conn.sendall(b'hello\n')
                outcome.append('handshake passed')
        except (OSError, ssl.SSLError):
            outcome.append('handshake failed')
        return
    outcome.append('no listener')


CASES = [
    ('verified with the authority as a file, blocking and with messages', r'''
on startUp
  set the sslCertificates to "CA_FILE"
  open secure socket "localhost:PORT_GOOD"
  put "open:" & the result
  write "hello" & return to socket "localhost:PORT_GOOD"
  put "write:" & the result
  read from socket "localhost:PORT_GOOD" until return
  put it & "|" & the result
  close socket "localhost:PORT_GOOD"
  open secure socket "127.0.0.1:PORT_GOOD|two" with message "connected"
end startUp
on connected pSocket
  write "second" & return to socket pSocket
  read from socket pSocket until return with message "gotLine"
end connected
on gotLine pSocket, pData
  put "line" && char 1 to -2 of pData
  write "big" & return to socket pSocket
  read from socket pSocket for 4194304 with message "gotBlock"
end gotLine
on gotBlock pSocket, pData
  put the number of bytes of pData && base64Encode(sha1Digest(pData))
end gotBlock
on socketClosed pSocket
  put "closed" && pSocket
end socketClosed
on socketError pSocket, pError
  put "error" && pSocket && pError
end socketError
''', 'open:\nwrite:\nhello\n|\nline second\n4194304 BLOCK_SHA1\nclosed 127.0.0.1:PORT_GOOD|two\n'),

    ('verified with the authority in a folder; a path that holds none', r'''
on startUp
  set the sslCertificates to "CA_DIR"
  open secure socket "localhost:PORT_GOOD"
  write "folder" & return to socket "localhost:PORT_GOOD"
  read from socket "localhost:PORT_GOOD" until return
  put it & "|" & the result
  close socket "localhost:PORT_GOOD"
  set the sslCertificates to "WORK/no-such-file.pem"
  open secure socket "localhost:PORT_GOOD"
  write "x" & return to socket "localhost:PORT_GOOD"
  put the result
end startUp
''', 'folder\n|\nError loading CA file and/or directory WORK/no-such-file.pem\n'),

    ('the system store does not know the authority', r'''
on startUp
  open secure socket "localhost:PORT_GOOD" with message "connected"
end startUp
on connected pSocket
  put "connected" && pSocket
  read from socket pSocket until return with message "gotLine"
end connected
on gotLine pSocket, pData
  put "line?" && pData
end gotLine
on socketError pSocket, pError
  put "error" && pSocket
  put line 1 of pError
  put line 4 of pError
end socketError
''', 'connected localhost:PORT_GOOD\nerror localhost:PORT_GOOD\n-Error with certificate at depth: DEPTH\nREPORT\n'),

    ('a certificate for another host', r'''
on startUp
  set the sslCertificates to "CA_FILE"
  open secure socket "localhost:PORT_WRONG"
  write "x" & return to socket "localhost:PORT_WRONG"
  put "mismatch:" & the result
  open secure socket "localhost:PORT_WRONG|named" with message empty with verification for host "other.example"
  write "named" & return to socket "localhost:PORT_WRONG|named"
  read from socket "localhost:PORT_WRONG|named" until return
  put it & "|" & the result
  open secure socket "localhost:PORT_WRONG|unchecked" without verification
  write "unchecked" & return to socket "localhost:PORT_WRONG|unchecked"
  read from socket "localhost:PORT_WRONG|unchecked" until return
  put it & "|" & the result
  close socket "localhost:PORT_WRONG|named"
  close socket "localhost:PORT_WRONG|unchecked"
  open secure socket "localhost:PORT_COMMON"
  write "common" & return to socket "localhost:PORT_COMMON"
  read from socket "localhost:PORT_COMMON" until return
  put it & "|" & the result
  close socket "localhost:PORT_COMMON"
  open secure socket "127.0.0.1:PORT_COMMON"
  write "x" & return to socket "127.0.0.1:PORT_COMMON"
  put "address:" & the result
end startUp
''', 'mismatch:application verification failure\nnamed\n|\nunchecked\n|\ncommon\n|\n'
    'address:application verification failure\n'),

    ('a stream cut without the end of the session is an error', r'''
on startUp
  open secure socket "localhost:PORT_CUT" without verification
  read from socket "localhost:PORT_CUT" until return
  put "[" & it & "]" && (the result is not empty) && (the result is not "eof")
end startUp
''', '[] true true\n'),

    ('a plain socket switched to SSL', r'''
on startUp
  set the sslCertificates to "CA_FILE"
  open socket "localhost:PORT_STARTTLS"
  read from socket "localhost:PORT_STARTTLS" until return
  put "plain" && it
  write "starttls" & return to socket "localhost:PORT_STARTTLS"
  secure socket "localhost:PORT_STARTTLS" with verification
  put "secure:" & the result
  write "over ssl" & return to socket "localhost:PORT_STARTTLS"
  read from socket "localhost:PORT_STARTTLS" until return
  put it & "|" & the result
  close socket "localhost:PORT_STARTTLS"
  secure socket "localhost:PORT_STARTTLS"
  put the result
end startUp
''', 'plain ready\nsecure:\nover ssl\n|\nsocket is not open\n'),

    ('a secure listener has no certificate to present', r'''
on startUp
  accept secure connections on port LISTEN_PORT with message "newClient"
  put "accept:" & the result
  secure socket "LISTEN_PORT"
  put "listener:" & the result
end startUp
on newClient pSocket, pListener
  put "client" && pListener
end newClient
on socketError pSocket, pError
  put "error" && (pSocket begins with "127.0.0.1:") && (pError is not empty)
  close socket pSocket
  close socket "LISTEN_PORT"
end socketError
''', 'accept:\nlistener:not supported\nclient LISTEN_PORT\nerror true true\n'),

    ('a secure listener with verification has no certificate to present either', r'''
on startUp
  accept secure connections on port LISTEN_PORT with message "newClient" with verification
  put "accept:" & the result
end startUp
on newClient pSocket, pListener
  put "client" && pListener
end newClient
on socketError pSocket, pError
  put "error" && (pSocket begins with "127.0.0.1:") && (pError is not empty)
  close socket pSocket
  close socket "LISTEN_PORT"
end socketError
''', 'accept:\nclient LISTEN_PORT\nerror true true\n'),

    ('the verification clause of accept', r'''
on startUp
  put "with verification" into tForms[1]
  put "without verification" into tForms[2]
  put "with verify" into tForms[3]
  put "without certificates" into tForms[4]
  create button "b"
  repeat with i = 1 to 4
    set the script of button "b" to "on x" & return & "accept secure connections on port LISTEN_PORT with message m" && tForms[i] & return & "end x"
    put tForms[i] & ":" && item 1 of line 1 of the result
  end repeat
end startUp
''', 'with verification: \nwithout verification: \nwith verify: 259\nwithout certificates: 259\n'),

    ('a peer answering the handshake with garbage', r'''
on startUp
  set the sslCertificates to "CA_FILE"
  open secure socket "localhost:PORT_GARBAGE" with message "opened"
end startUp
on opened pSocket
  put "opened"
end opened
on socketError pSocket, pError
  put "error" && (pSocket is "localhost:PORT_GARBAGE") && (pError contains "SSL")
  close socket pSocket
end socketError
''', 'opened\nerror true true\n'),

    ('a garbage record after a valid handshake', r'''
on startUp
  set the sslCertificates to "CA_FILE"
  open secure socket "localhost:PORT_BADRECORD"
  put "open:" & the result
  read from socket "localhost:PORT_BADRECORD" until return
  put "[" & it & "]"
  read from socket "localhost:PORT_BADRECORD" until return with message "got"
end startUp
on got pSocket, pData
  put "got" && pData
end got
on socketError pSocket, pError
  put "error" && (pSocket is "localhost:PORT_BADRECORD") && (pError contains "SSL")
  close socket pSocket
end socketError
''', 'open:\n[line\n]\nerror true true\n'),
]


def substitute(text, listen_port, depth, report, block_sha1):
    for name, port in PORTS.items():
        text = text.replace('PORT_' + name, str(port))
    return (text.replace('LISTEN_PORT', str(listen_port)).replace('CA_FILE', os.path.join(CERTS, 'ca.pem'))
            .replace('CA_DIR', os.path.join(CERTS, 'authorities')).replace('WORK', WORK)
            .replace('DEPTH', depth).replace('REPORT', report).replace('BLOCK_SHA1', block_sha1))


def run_case(index, title, script, want):
    folder = os.path.join(WORK, 'ssl-%d' % index)
    shutil.rmtree(folder, ignore_errors=True)
    scripts = os.path.join(folder, 'scripts')
    os.makedirs(scripts)
    with open(os.path.join(scripts, 'stack.script'), 'w', encoding='utf-8') as out:
        out.write(script)
    stack = os.path.join(folder, 'main.stack')
    subprocess.run([MAKE_STACK, scripts, stack], check=True, timeout=TIME_LIMIT, capture_output=True)
    engine = os.path.join(folder, 'engine')
    try:
        os.link(ENGINE, engine)
    except OSError:
        shutil.copy2(ENGINE, engine)
    # The security library lies beside the engine.
    library = os.path.join(os.path.dirname(ENGINE), 'zotsecurity.so')
    shutil.copy2(library, os.path.join(folder, 'zotsecurity.so'))
    with open(stack, 'rb') as source, open(engine + '.dat', 'wb') as out:
        out.write(make_capsule.pack(make_capsule.plain_project(source.read())))
    # The system's store must not be steered by the environment.
    env = {k: v for k, v in os.environ.items() if k not in ('SSL_CERT_FILE', 'SSL_CERT_DIR')}
    env['LC_ALL'] = 'C'
    try:
        done = subprocess.run([engine, '-ui'], capture_output=True, timeout=TIME_LIMIT, cwd=folder, env=env)
    except subprocess.TimeoutExpired as e:
        return '%s: did not end within %d seconds, having printed %r' % (title, TIME_LIMIT, e.stdout)
    out = done.stdout.decode('latin-1')
    problems = []
    if done.returncode != 0:
        problems.append('exit status %d' % done.returncode)
    if out != want:
        problems.append('stdout:\n%r\n--- expected:\n%r' % (out, want))
    if done.stderr:
        problems.append('stderr: %r' % done.stderr.decode('latin-1'))
    return '%s: %s' % (title, '\n'.join(problems)) if problems else None


def main():
    os.makedirs(WORK, exist_ok=True)
    make_certificates()
    depth, report = unverified_report()
    block_sha1 = base64.b64encode(hashlib.sha1(BLOCK).digest()).decode()
    start_servers()
    only = os.environ.get('TS_SOCKET_CASE')
    failures = []
    for index, (title, script, want) in enumerate(CASES):
        if only is not None and only not in title:
            continue
        listen_port = free_port()
        outcome = []
        client = None
        if 'listener' in title:
            client = threading.Thread(target=tls_client, args=(listen_port, outcome), daemon=True)
            client.start()
        values = (listen_port, depth, report, block_sha1)
        failure = run_case(index, title, substitute(script, *values), substitute(want, *values))
        if client is not None:
            client.join(25)
            if outcome != ['handshake failed']:
                failure = (failure or title + ':') + ' client saw %r' % outcome
        if failure is not None:
            failures.append(failure)
            print('FAILED ' + failure)
    print('%d of %d cases passed' % (len(CASES) - len(failures), len(CASES)))
    return 1 if failures else 0


if __name__ == '__main__':
    sys.exit(main())
