#!/usr/bin/env python3
"""Engine scripts talking to real peers over the loopback.

    sockets_test.py ENGINE MAKE_STACK TOOLS_DIR WORK_DIR

The peers are Python asyncio servers on 127.0.0.1, started here on ports the
system picks: a raw echo, a server that sends a 10 MB block and checks the
10 MB the script sends back by its SHA-256, a peer that resets the
connection after a partial line, a silent peer, a peer that closes at once, a
peer that floods without a line end, a peer that ends its own side at
once and reads late, a peer that never reads, a datagram echo, and the
engine listening to itself (streams and datagrams). Each case is the script of a project's main stack (PORT_<peer> stands
for a peer's port), run once by the engine without a user interface; its
standard output must be what the case expects, worked out here from the
peers' own data.
"""
import asyncio
import hashlib
import os
import resource
import shutil
import socket
import struct
import subprocess
import sys
import threading
import time

ENGINE, MAKE_STACK, TOOLS, WORK = sys.argv[1:5]
sys.path.insert(0, TOOLS)
import make_capsule  # noqa: E402

TIME_LIMIT = int(os.environ.get("TS_SOCKET_TIME_LIMIT", "60"))
BIG = bytes((i * 7 + (i >> 8)) & 0xFF for i in range(10 * 1024 * 1024))
BIG_DIGEST = hashlib.sha256(BIG).hexdigest()


async def echo(reader, writer):
    while True:
        data = await reader.read(65536)
        if not data:
            break
        writer.write(data)
        await writer.drain()
    writer.close()


async def big(reader, writer):
    # Sends the block, then reads as many bytes back and answers with their
    # digest and a line end.
    writer.write(BIG)
    await writer.drain()
    got = await reader.readexactly(len(BIG))
    writer.write(('sha ' + hashlib.sha256(got).hexdigest() + '\n').encode())
    await writer.drain()
    writer.close()


async def reset(reader, writer):
    writer.write(b'partial')
    await writer.drain()
    await asyncio.sleep(0.2)
    sock = writer.get_extra_info('socket')
    sock.setsockopt(socket.SOL_SOCKET, socket.SO_LINGER, struct.pack('ii', 1, 0))
    writer.transport.abort()


async def silent(reader, writer):
    await reader.read()
    writer.close()


async def closer(reader, writer):
    writer.write(b'bye')
    await writer.drain()
    writer.close()


async def late(reader, writer):
    await reader.readline()
    await asyncio.sleep(0.5)
    writer.write(b'late line\n')
    await writer.drain()
    await reader.read()
    writer.close()


async def flood(reader, writer):
    # Bytes without a line end until the other side gives up.
    block = b'x' * (1 << 20)
    try:
        for _ in range(1024):
            writer.write(block)
            await writer.drain()
    except (ConnectionError, OSError):
        pass
    writer.close()


HALF_BLOCK = b'abcdefgh' * (1 << 22)
RECEIVED = {}


async def half(reader, writer):
    # Says one line and ends its own side at once, then takes (late) all
    # that the other side sends.
    writer.write(b'hi\n')
    await writer.drain()
    writer.write_eof()
    await asyncio.sleep(1.5)
    got = await reader.read()
    RECEIVED['HALF'] = hashlib.sha256(got).hexdigest()
    writer.close()


async def record(reader, writer):
    # Keeps all that one connection sends until its end.
    RECEIVED['RECORD'] = await reader.read()
    writer.close()


async def stall(reader, writer):
    # Takes the connection and never reads from it.
    await asyncio.sleep(60)
    writer.close()


PEERS = {'RECORD': record, 'HALF': half, 'STALL': stall, 'FLOOD': flood, 'ECHO': echo, 'BIG': big, 'RESET': reset, 'SILENT': silent, 'CLOSER': closer, 'LATE': late}
PORTS = {}


def start_peers():
    loop = asyncio.new_event_loop()
    ready = threading.Event()

    async def main():
        for name, handler in PEERS.items():
            # Room for the many-socket case's connections arriving at once.
            server = await asyncio.start_server(handler, '127.0.0.1', 0, backlog=2048)
            PORTS[name] = server.sockets[0].getsockname()[1]
        ready.set()
        await asyncio.Event().wait()

    class UdpEcho(asyncio.DatagramProtocol):
        def connection_made(self, transport):
            self.transport = transport

        def datagram_received(self, data, address):
            self.transport.sendto(data, address)

    async def with_udp():
        transport, _ = await asyncio.get_running_loop().create_datagram_endpoint(UdpEcho, local_addr=('127.0.0.1', 0))
        PORTS['UDP'] = transport.get_extra_info('sockname')[1]
        await main()

    threading.Thread(target=lambda: loop.run_until_complete(with_udp()), daemon=True).start()
    ready.wait(10)


def closed_port():
    s = socket.socket()
    s.bind(('127.0.0.1', 0))
    port = s.getsockname()[1]
    s.close()
    return port


CASES = [
    ('lines with messages', r'''
on startUp
  open socket "127.0.0.1:PORT_ECHO" with message "connected"
  put "open:" && the result & "|" & the openSockets
end startUp
on connected pSocket
  put "connected" && (pSocket is "127.0.0.1:PORT_ECHO")
  write "first" & return & "second" & return to socket pSocket with message "written"
  read from socket pSocket until return with message "gotLine"
  read from socket pSocket for 1 line with message "gotLine"
end connected
on written pSocket
  put "written"
end written
on gotLine pSocket, pData
  put "line" && (char 1 to -2 of pData) && (the last char of pData is return)
  if pData begins with "second" then close socket pSocket
end gotLine
''', 'open: |127.0.0.1:PORT_ECHO\nconnected true\nwritten\nline first true\nline second true\n'),

    ('blocking reads and writes, counts and binary blocks', r'''
on startUp
  put "127.0.0.1:PORT_ECHO|one" into tSocket
  open socket tSocket
  put "open:" & the result
  write "abc" & return to socket tSocket
  put "write:" & the result
  read from socket tSocket until return
  put it & "|" & the result
  write numToByte(0) & numToByte(255) & "xyz" & numToByte(13) & numToByte(10) & "tail" to socket tSocket
  read from socket tSocket for 3
  put byteToNum(byte 1 of it) & "," & byteToNum(byte 2 of it) & "," & byte 3 of it
  read from socket tSocket until numToByte(13) & numToByte(10)
  put the number of bytes of it & "," & (byte 1 to 2 of it is "yz")
  read from socket tSocket for 0
  put it
  write "one two" to socket tSocket
  read from socket tSocket for 1 word
  put "[" & it & "]"
  close socket tSocket
  put "close:" & the result & "|" & the openSockets & "|"
  close socket tSocket
  put the result
end startUp
''', 'open:\nwrite:\nabc\n|\n0,255,x\n4,true\ntail\n[one ]\nclose:||\nsocket is not open\n'),

    ('reads with and without a delimiter', r'''
on startUp
  open socket "127.0.0.1:PORT_ECHO" with message "connected"
end startUp
on connected pSocket
  read from socket pSocket until empty
  put "until empty, waiting:[" & it & "]" & the result
  read from socket pSocket until empty with message "gotEmpty"
  read from socket pSocket with message "gotAny"
  send "speak" to me in 300 milliseconds
end connected
on gotEmpty pSocket, pData
  put "until empty, with a message:[" & pData & "]"
end gotEmpty
on speak
  put "speak"
  write "abc" to socket "127.0.0.1:PORT_ECHO"
end speak
on gotAny pSocket, pData
  put "no delimiter:[" & pData & "]"
  write "12x34" to socket pSocket
  read from socket pSocket until "x" with message "gotX"
end gotAny
on gotX pSocket, pData
  put "until x:[" & pData & "]"
  read from socket pSocket with message "gotRest"
end gotX
on gotRest pSocket, pData
  put "no delimiter, buffered:[" & pData & "]"
  write "zz" to socket pSocket
  read from socket pSocket for 0
  put "for 0, waiting:[" & it & "]" & the result
  close socket pSocket
end gotRest
''', 'until empty, waiting:[]\nuntil empty, with a message:[]\nspeak\nno delimiter:[abc]\nuntil x:[12x]\n'
        'no delimiter, buffered:[34]\nfor 0, waiting:[zz]\n'),

    ('a socket closed before it connects still sends what was queued', r'''
on startUp
  open socket "127.0.0.1:PORT_RECORD"
  write "queued before the connection" & return to socket "127.0.0.1:PORT_RECORD" with message "sent"
  close socket "127.0.0.1:PORT_RECORD"
  put "closed:" & the result & "|" & the openSockets & "|"
end startUp
on sent pSocket
  put "sent" && pSocket
end sent
''', 'closed:||\nsent 127.0.0.1:PORT_RECORD\n'),

    ('a socket closed while its host resolves goes quietly once the resolution ends', r'''
on startUp
  open socket "localhost:PORT_ECHO" with message "connected"
  close socket "localhost:PORT_ECHO"
  put "closed:" & the result & "|" & the openSockets & "|"
  send "later" to me in 500 milliseconds
end startUp
on connected pSocket
  put "connected?"
end connected
on later
  put "later:" & the openSockets & "|"
end later
''', 'closed:||\nlater:|\n'),

    ('10 MB each way, checked by digest', r'''
on startUp
  put "127.0.0.1:PORT_BIG" into tSocket
  open socket tSocket
  read from socket tSocket for 10485760
  put the number of bytes of it & "|" & the result
  put it into tData
  write tData to socket tSocket
  put "write:" & the result
  read from socket tSocket until return
  put it
  read from socket tSocket until return
  put "after:" & the number of bytes of it & "|" & the result
end startUp
''', '10485760|\nwrite:\nsha %s\nafter:0|eof\n' % BIG_DIGEST),

    ('10 MB in reads of an odd size, reassembled and checked by digest', r'''
on startUp
  put "127.0.0.1:PORT_BIG" into tSocket
  open socket tSocket
  put empty into tData
  put 0 into tReads
  repeat while the number of bytes of tData < 10485760
    read from socket tSocket for min(100003, 10485760 - the number of bytes of tData)
    if the result is not empty then exit repeat
    put it after tData
    add 1 to tReads
  end repeat
  put tReads & "|" & the number of bytes of tData & "|" & the result
  write tData to socket tSocket
  read from socket tSocket until return
  put it
end startUp
''', '105|10485760|\nsha %s\n' % BIG_DIGEST),

    ('10 MB with messages', r'''
local sCount
on startUp
  put 0 into sCount
  open socket "127.0.0.1:PORT_BIG" with message "startReading"
end startUp
on startReading pSocket
  read from socket pSocket for 10485760 with message "gotBlock"
end startReading
on gotBlock pSocket, pData
  put the number of bytes of pData
  write pData to socket pSocket with message "sent"
  read from socket pSocket until return with message "gotDigest"
end gotBlock
on sent pSocket
  put "sent"
end sent
on gotDigest pSocket, pData
  put pData
end gotDigest
on socketClosed pSocket
  put "closed" && (pSocket is "127.0.0.1:PORT_BIG")
end socketClosed
''', '10485760\nsent\nsha %s\nclosed true\n' % BIG_DIGEST),

    ('a peer that resets mid-read', r'''
on startUp
  open socket "127.0.0.1:PORT_RESET"
  read from socket "127.0.0.1:PORT_RESET" until return
  put "[" & it & "]" & the result
  open socket "127.0.0.1:PORT_RESET|two" with message "opened"
end startUp
on opened pSocket
  read from socket pSocket until return with message "gotLine"
end opened
on gotLine pSocket, pData
  put "line" && pData
end gotLine
on socketError pSocket, pError
  put "error" && pSocket && pError
end socketError
''', '[]Error 104 reading socket\nerror 127.0.0.1:PORT_RESET|two Error 104 reading socket\n'),

    ('a name that does not resolve, a port nobody listens on, a service name', r'''
on startUp
  open socket "no-such-host.invalid:80"
  put "blocking:" & the result & "|" & the openSockets
  open socket "no-such-host.invalid:80" with message "never"
  put "queued:" & the result
  open socket "127.0.0.1:no-such-service"
  put "service:" & the result
end startUp
on never pSocket
  put "connected?" && pSocket
end never
on socketError pSocket, pError
  put pSocket & ":" & pError
  if pSocket contains "invalid" then open socket "127.0.0.1:CLOSED_PORT" with message "never"
end socketError
''', None),

    ('a peer that closes, and a timeout', r'''
on startUp
  set the socketTimeoutInterval to 300
  open socket "127.0.0.1:PORT_CLOSER"
  read from socket "127.0.0.1:PORT_CLOSER" until return
  put it & "|" & the result
  open socket "127.0.0.1:PORT_SILENT"
  read from socket "127.0.0.1:PORT_SILENT" until return
  put "[" & it & "]" & the result
  read from socket "127.0.0.1:PORT_SILENT" until return with message "never"
end startUp
on socketTimeout pSocket
  put "timeout" && pSocket
  close socket pSocket
end socketTimeout
''', 'bye|eof\n[]timeout\ntimeout 127.0.0.1:PORT_SILENT\n'),

    ('a blocking read waits while the loop turns', r'''
on startUp
  put "127.0.0.1:PORT_LATE" into tSocket
  open socket tSocket
  write "hello" & return to socket tSocket
  put the milliseconds into tStart
  read from socket tSocket until return
  put it & (the milliseconds - tStart >= 400)
  close socket tSocket
end startUp
''', 'late line\ntrue\n'),

    ('a blocking read sends no script messages while it waits', r'''
on startUp
  put "127.0.0.1:PORT_LATE" into tSocket
  open socket tSocket
  send "meanwhile" to me in 10 milliseconds
  write "hello" & return to socket tSocket
  read from socket tSocket until return
  put "read" && it
  close socket tSocket
end startUp
on meanwhile
  put "meanwhile"
end meanwhile
''', 'read late line\nmeanwhile\n'),

    ('a peer that sends without end is cut off at the buffer limit', r'''
on startUp
  open socket "127.0.0.1:PORT_FLOOD"
  read from socket "127.0.0.1:PORT_FLOOD" until return
  put "[" & the number of bytes of it & "]" & the result
  close socket "127.0.0.1:PORT_FLOOD"
  open socket "127.0.0.1:PORT_FLOOD|two" with message "opened"
end startUp
on opened pSocket
  read from socket pSocket until return with message "never"
end opened
on never pSocket, pData
  put "line?"
end never
on socketError pSocket, pError
  put pSocket && pError
  close socket pSocket
end socketError
''', '[0]Out of memory\n127.0.0.1:PORT_FLOOD|two Out of memory\n'),

    ('a peer that ends its side still gets what was queued for it', r'''
on startUp
  open socket "127.0.0.1:PORT_HALF" with message "connected"
end startUp
on connected pSocket
  put "abcdefgh" into tBlock
  repeat 22 times
    put tBlock after tBlock
  end repeat
  write tBlock to socket pSocket with message "written"
  read from socket pSocket until return with message "gotLine"
end connected
on gotLine pSocket, pData
  put "line" && char 1 to -2 of pData
end gotLine
on socketClosed pSocket
  put "closed" && (pSocket is "127.0.0.1:PORT_HALF")
end socketClosed
on written pSocket
  put "written"
end written
''', 'line hi\nclosed true\nwritten\n'),

    ('a write to a stream that has ended is refused', r'''
on startUp
  open socket "127.0.0.1:PORT_CLOSER" with message "connected"
end startUp
on connected pSocket
  wait 1 second
  write "x" to socket pSocket with message "sent"
  put "write:" & the result
  read from socket pSocket for 3
  put it & "|" & the result
end connected
on sent pSocket
  put "sent?"
end sent
''', 'write:socket closed\nbye|\n'),

    ('a peer that stops reading: timeouts, and a close that gives up', r'''
on startUp
  set the socketTimeoutInterval to 500
  put "abcdefgh" into tBlock
  repeat 22 times
    put tBlock after tBlock
  end repeat
  open socket "127.0.0.1:PORT_STALL"
  write tBlock to socket "127.0.0.1:PORT_STALL"
  put "blocking:" & the result
  write tBlock to socket "127.0.0.1:PORT_STALL" with message "never"
  put "queued:" & the result
end startUp
on socketTimeout pSocket
  put "timeout" && pSocket
  close socket pSocket
  put the openSockets & "|"
end socketTimeout
on never pSocket
  put "sent?"
end never
''', 'blocking:timeout\nqueued:\ntimeout 127.0.0.1:PORT_STALL\n|\n'),

    ('1200 client sockets open at once', r'''
local sLeft
on startUp
  put 1200 into sLeft
  repeat with i = 1 to 1200
    open socket "127.0.0.1:PORT_ECHO|" & i with message "connected"
  end repeat
  put "open:" & the number of lines of the openSockets
end startUp
on connected pSocket
  write "line of" && pSocket & return to socket pSocket
  read from socket pSocket until return with message "gotLine"
end connected
on gotLine pSocket, pData
  if pData is not "line of" && pSocket & return then put "wrong echo on" && pSocket
  close socket pSocket
  subtract 1 from sLeft
  if sLeft is 0 then put "all echoed|" & the openSockets & "|"
end gotLine
on socketError pSocket, pError
  put "error" && pSocket && pError
end socketError
''', 'open:1200\nall echoed||\n'),

    ('10,000 client sockets opened and never closed, past the descriptor limit', r'''
local sOpened, sRefused, sOther
on startUp
  put 0 into sOpened
  put 0 into sRefused
  put empty into sOther
  repeat with i = 1 to 10000
    open socket "127.0.0.1:PORT_ECHO|" & i with message "connected"
    if the result is empty then
      add 1 to sOpened
    else if the result is "can't create socket" then
      add 1 to sRefused
    else
      put the result into sOther
    end if
  end repeat
  put "all tried:" & (sOpened + sRefused is 10000)
  put "some refused:" & (sRefused > 0)
  put "opened within the limit:" & (sOpened > 1000 and sOpened < 2048)
  put "listed:" & (the number of lines of the openSockets is sOpened)
  put "other:" & sOther
  send "finish" to me in 200 milliseconds
end startUp
on connected pSocket
end connected
on finish
  quit 0
end finish
''', 'all tried:true\nsome refused:true\nopened within the limit:true\nlisted:true\nother:\n'),

    ('listening, and a port already taken', r'''
on startUp
  accept connections on port PORT_ECHO with message "never"
  put "taken:" & the result
  accept connections on port CLOSED_PORT with message "newClient"
  put "accept:" & the result & "|" & (the openSockets is "CLOSED_PORT")
  open socket "127.0.0.1:CLOSED_PORT" with message "connected"
end startUp
on newClient pSocket, pListener
  put "client" && pListener && (pSocket begins with "127.0.0.1:") && (pSocket is not "127.0.0.1:CLOSED_PORT")
  read from socket pSocket for 5 with message "gotBytes"
end newClient
on connected pSocket
  write "ping!" to socket pSocket
end connected
on gotBytes pSocket, pData
  put "got" && pData
  close socket "127.0.0.1:CLOSED_PORT"
  close socket pSocket
  close socket "CLOSED_PORT"
  put the openSockets & "|"
end gotBytes
''', 'taken:Error binding socket\naccept:|true\nclient CLOSED_PORT true true\ngot ping!\n|\n'),

    ('host names and addresses', r'''
on startUp
  put hostNameToAddress("localhost") & "|" & the result
  put "[" & hostNameToAddress("no-such-host.invalid") & "]" & the result
  put "[" & hostNameToAddress("localhost:80|label", "gotAddresses") & "]" & the result
  put hostAddressToName("127.0.0.1") & "|" & the result
  put "[" & hostAddressToName("no-such-host.invalid") & "]" & the result
  put hostName()
  put "127.0.0.1:PORT_ECHO" into tSocket
  open socket tSocket
  write "x" to socket tSocket
  read from socket tSocket for 1
  put peerAddress(tSocket)
  put (hostAddress(tSocket) begins with "127.0.0.1:") && (hostAddress(tSocket) is not peerAddress(tSocket))
  put peerAddress("127.0.0.1:1") & "|" & hostAddress("127.0.0.1:1")
  close socket tSocket
end startUp
on gotAddresses pId, pList
  put "later" && pId && pList
end gotAddresses
''', None),

    ('datagrams both ways', r'''
on startUp
  accept datagram connections on port CLOSED_PORT with message "gotPeer"
  put "accept:" & the result
  open datagram socket "127.0.0.1:CLOSED_PORT" with message "gotReply"
  write "hello" to socket "127.0.0.1:CLOSED_PORT" with message "sent"
end startUp
on sent pSocket
  put "sent" && pSocket
end sent
on gotPeer pSender, pData, pSocket
  put "peer" && pData && pSocket && (pSender begins with "127.0.0.1:")
  write "re:" & pData to socket pSender
end gotPeer
on gotReply pSender, pData, pSocket
  put "reply" && pData && (pSender is "127.0.0.1:CLOSED_PORT") && pSocket
  open datagram socket "127.0.0.1:PORT_UDP"
  try
    read from socket "127.0.0.1:PORT_UDP" for 1
  catch tError
    put "error" && item 1 of line 1 of tError
  end try
  read from socket "127.0.0.1:PORT_UDP" with message "gotEcho"
  write "echo me" to socket "127.0.0.1:PORT_UDP"
end gotReply
on gotEcho pSender, pData, pSocket
  put "echo" && pData && (pSender is pSocket)
  close socket "CLOSED_PORT"
  close socket "127.0.0.1:CLOSED_PORT"
  close socket pSocket
  put "[" & the openSockets & "]"
end gotEcho
''', 'accept:\nsent 127.0.0.1:CLOSED_PORT\npeer hello CLOSED_PORT true\nreply re:hello true 127.0.0.1:CLOSED_PORT\n'
    'error 779\necho echo me true\n[]\n'),
]


def expected_hosts():
    addresses = []
    for entry in socket.getaddrinfo('localhost', None, socket.AF_INET, socket.SOCK_STREAM):
        addresses.append(entry[4][0])
    name = socket.getnameinfo(('127.0.0.1', 0), 0)[0]
    return ('%s|\n[]invalid host address\n[]\n%s|\n[]invalid host address\n%s\n127.0.0.1:PORT_ECHO\ntrue true\n'
            'not an open socket|not an open socket\nlater localhost:80|label %s\n'
            % ('\n'.join(addresses), name, socket.gethostname(), '\n'.join(addresses)))


def expected_unresolved(closed):
    return ('blocking:can\'t resolve hostname|\nqueued:\nservice:not a valid port\n'
            'no-such-host.invalid:80:can\'t resolve hostname\n127.0.0.1:%d:can\'t connect to host\n' % closed)


def substitute(text, closed):
    for name, port in PORTS.items():
        text = text.replace('PORT_' + name, str(port))
    return text.replace('CLOSED_PORT', str(closed))


def run_case(index, title, script, want):
    folder = os.path.join(WORK, 'sockets-%d' % index)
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
    with open(stack, 'rb') as source, open(engine + '.dat', 'wb') as out:
        out.write(make_capsule.pack(make_capsule.plain_project(source.read())))
    try:
        # The case past the descriptor limit runs the engine with room for
        # 2,048 descriptors, whatever the machine allows.
        limit = None
        if 'descriptor limit' in title:
            def limit():
                hard = resource.getrlimit(resource.RLIMIT_NOFILE)[1]
                resource.setrlimit(resource.RLIMIT_NOFILE, (2048, max(2048, hard)))
        done = subprocess.run([engine, '-ui'], capture_output=True, timeout=TIME_LIMIT, cwd=folder,
                              env=dict(os.environ, LC_ALL='C'), preexec_fn=limit)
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
    # Room for the peers' side of the many-socket case.
    soft, hard = resource.getrlimit(resource.RLIMIT_NOFILE)
    resource.setrlimit(resource.RLIMIT_NOFILE, (min(hard, max(soft, 8192)), hard))
    start_peers()
    os.makedirs(WORK, exist_ok=True)
    only = os.environ.get('TS_SOCKET_CASE')
    failures = []
    for index, (title, script, want) in enumerate(CASES):
        if only is not None and only not in title:
            continue
        # The sanitizers check memory through a pipe of their own, which
        # they cannot make once every descriptor is taken: the case past the
        # descriptor limit runs in the ordinary build only.
        if 'descriptor limit' in title and 'UBSAN_OPTIONS' in os.environ:
            print('skipped under the sanitizers: ' + title)
            continue
        closed = closed_port()
        if want is None:
            want = expected_hosts() if title.startswith('host') else expected_unresolved(closed)
        failure = run_case(index, title, substitute(script, closed), substitute(want, closed))
        if title.startswith('a socket closed before it connects'):
            # All of it, then the end of the stream.
            deadline = time.monotonic() + 10
            while 'RECORD' not in RECEIVED and time.monotonic() < deadline:
                time.sleep(0.05)
            if RECEIVED.get('RECORD') != b'queued before the connection\n':
                failure = (failure or title + ':') + ' the peer got %r' % RECEIVED.get('RECORD')
        if title.startswith('a peer that ends its side'):
            # The peer reads only after its pause, and then all 32 MB: wait
            # for it to have read to the end, however loaded the machine.
            deadline = time.monotonic() + 30
            while 'HALF' not in RECEIVED and time.monotonic() < deadline:
                time.sleep(0.1)
            if RECEIVED.get('HALF') != hashlib.sha256(HALF_BLOCK).hexdigest():
                failure = (failure or title + ':') + ' the peer did not get the 32 MB whole'
        if failure is not None:
            failures.append(failure)
            print('FAILED ' + failure)
    # The engine's buffer is bounded: no run grew far past its limit (64 MB).
    peak = resource.getrusage(resource.RUSAGE_CHILDREN).ru_maxrss // 1024
    if peak > 400:
        failures.append('peak resident size %d MB' % peak)
        print('FAILED peak resident size of a run: %d MB' % peak)
    print('%d of %d cases passed' % (len(CASES) - len(failures), len(CASES)))
    return 1 if failures else 0


if __name__ == '__main__':
    sys.exit(main())
