#!/usr/bin/env python3
"""Starts the real engine program on projects made by tools/make_capsule.py.

    engine_start_test.py ENGINE TOOLS_DIR WORK_DIR [MAKE_STACK]

Each case places a capsule beside a link to the engine (as its ".dat"
file) or embeds it into a copy, runs the engine with a time limit and checks
its exit status and its error line. Damaged capsules (cut at every length,
each byte flipped) must fail with a "Startup error" line and exit status
255, never crash or hang. With MAKE_STACK (the stack writer), the projects
hold real main stacks whose scripts run.
"""
import concurrent.futures
import errno
import os
import select
import shutil
import signal
import struct
import subprocess
import sys
import time
import unittest

ENGINE, TOOLS, WORK = sys.argv[1], sys.argv[2], sys.argv[3]
MAKE_STACK = sys.argv[4] if len(sys.argv) > 4 else None
sys.path.insert(0, TOOLS)
import make_capsule  # noqa: E402

TIME_LIMIT = 20  # seconds; every run of the engine has one


def place(name, capsule=None, embed=None):
    """A folder WORK/name holding the engine (as "engine") and, when given,
    [capsule] as "engine.dat"; with [embed] the engine is a copy whose
    project section holds those bytes instead."""
    folder = os.path.join(WORK, name)
    shutil.rmtree(folder, ignore_errors=True)
    os.makedirs(folder)
    engine = os.path.join(folder, 'engine')
    if embed is not None:
        capsule_path = os.path.join(folder, 'project.capsule')
        with open(capsule_path, 'wb') as out:
            out.write(embed)
        subprocess.run([sys.executable, os.path.join(TOOLS, 'embed_project.py'), ENGINE, engine, capsule_path],
                       check=True, timeout=TIME_LIMIT)
    else:
        try:
            os.link(ENGINE, engine)
        except OSError:
            shutil.copy2(ENGINE, engine)
    if capsule is not None:
        with open(engine + '.dat', 'wb') as out:
            out.write(capsule)
    return engine


def run(engine, *args, env=None, limit=TIME_LIMIT):
    """Runs [engine] headless, for at most [limit] seconds; (exit status,
    stdout, stderr)."""
    done = subprocess.run([engine, '-ui', *args], capture_output=True, timeout=limit,
                          cwd=os.path.dirname(engine), env=env)
    return done.returncode, done.stdout.decode('utf-8', 'replace'), done.stderr.decode('utf-8', 'replace')


def reap(process):
    """Kills [process] if a test left it running, and collects it."""
    if process.poll() is None:
        process.kill()
        process.communicate()


def make_stack(name, script, card_scripts=()):
    """A stack file made by the engine's own stack writer."""
    path = os.path.join(WORK, name + '.stack')
    folder = os.path.join(WORK, name + '.scripts')
    shutil.rmtree(folder, ignore_errors=True)
    os.makedirs(folder)
    with open(os.path.join(folder, 'stack.script'), 'w') as out:
        out.write(script)
    for i, text in enumerate(card_scripts):
        with open(os.path.join(folder, 'card%d.script' % (i + 1)), 'w') as out:
            out.write(text)
    subprocess.run([MAKE_STACK, folder, path], check=True, timeout=TIME_LIMIT)
    with open(path, 'rb') as source:
        return source.read()


# A stack file whose record is not readable (a bare tag and end byte).
BROKEN_STACK = b'ZOTH7000\x01\x02\x00\x00\x03\x00'


def project(name, script, card_scripts=()):
    """A capsule whose main stack has [script] and cards of [card_scripts]."""
    return make_capsule.pack(make_capsule.plain_project(make_stack(name, script, card_scripts)))


@unittest.skipUnless(MAKE_STACK, 'needs the stack writer')
class RunningProjects(unittest.TestCase):
    def test_start_up_runs_and_quit_gives_the_exit_status(self):
        engine = place('quit3', project('quit3', 'on startUp\n  put "stack heard startUp"\n  quit 3\nend startUp\n',
                                        ['on startUp\n  put "card first"\n  pass startUp\nend startUp\n']))
        status, out, err = run(engine)
        self.assertEqual((status, err), (3, ''))
        self.assertEqual(out, 'card first\nstack heard startUp\n')

    def test_the_loop_ends_when_its_stack_is_closed_and_nothing_is_left_and_sends_shut_down(self):
        engine = place('idle_end', project('idle_end', 'on shutDown\n  put "shutDown heard"\nend shutDown\n'
                                           'on closeStack\n  put "closeStack heard"\nend closeStack\n',
                                           ['on startUp\n  send "later" to me in 50 milliseconds\nend startUp\n'
                                            'on later\n  put "later came"\n  send "last" to me in 50 milliseconds\n'
                                            '  close this stack\nend later\n'
                                            'on last\n  put "last came"\nend last\n']))
        status, out, err = run(engine)
        self.assertEqual((status, err), (0, ''))
        # The message still queued when the stack closed keeps the loop going.
        self.assertEqual(out, 'later came\ncloseStack heard\nlast came\nshutDown heard\n')

    def test_an_open_stack_without_windows_keeps_no_run_going(self):
        # With nothing queued the run ends once startUp is done: the open
        # stack has no window that could bring an event.
        engine = place('stack_open_idle', project('stack_open_idle', 'on shutDown\n  put "shutDown heard" && the openStacks\nend shutDown\n',
                                                  ['on startUp\n  put "started"\nend startUp\n']))
        status, out, err = run(engine)
        self.assertEqual((status, err), (0, ''))
        self.assertEqual(out, 'started\nshutDown heard stack_open_idle\n')

    def test_a_signal_arrives_while_a_queued_message_keeps_the_run_going(self):
        # The script marks that it is running; the signal sent only after
        # that finds the engine waiting for its queued message, and the
        # "signal" handler cancels it, which leaves nothing to run.
        marker = os.path.join(WORK, 'stays_open', 'started')
        engine = place('stays_open', project('stays_open', 'on signal\n  put "signal" && the openStacks\n'
                                             '  cancel item 1 of line 1 of the pendingMessages\nend signal\n'
                                             'on shutDown\n  put "shutDown heard"\nend shutDown\n',
                                             ['on startUp\n  send "giveUp" to me in 20 seconds\n'
                                              '  open file $MARKER for write\n'
                                              '  close file $MARKER\nend startUp\n']))
        if os.path.exists(marker):
            os.remove(marker)
        process = subprocess.Popen([engine, '-ui'], stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                                   env=dict(os.environ, MARKER=marker))
        try:
            for _ in range(TIME_LIMIT * 100):
                if os.path.exists(marker) or process.poll() is not None:
                    break
                time.sleep(0.01)
            self.assertIsNone(process.poll(), 'the engine ended with a message queued')
            process.send_signal(signal.SIGUSR1)
            out, err = process.communicate(timeout=TIME_LIMIT)
        finally:
            reap(process)
        self.assertEqual((process.returncode, err.decode()), (0, ''))
        self.assertEqual(out.decode(), 'signal stays_open\nshutDown heard\n')

    def start_until_running(self, engine, env=None):
        """Starts [engine] headless; the process once it has printed its
        first line (which is returned with it)."""
        process = subprocess.Popen([engine, '-ui'], stdout=subprocess.PIPE, stderr=subprocess.PIPE, env=env)
        ready, _, _ = select.select([process.stdout], [], [], TIME_LIMIT)
        first = process.stdout.readline().decode() if ready else ''
        return process, first

    def test_a_termination_request_stops_a_loop_of_recursive_calls(self):
        # The request is answered inside a call; the next call of the same
        # expression must not start the run afresh. A run a signal ended
        # exits with 128 plus the signal's number.
        engine = place('sigterm_recursion', project('sigterm_recursion', 'on shutDown\n  put "shutDown heard"\nend shutDown\n',
                                                    ['function fib n\n  if n < 2 then return n\n'
                                                     '  return fib(n - 1) + fib(n - 2)\nend fib\n'
                                                     'on startUp\n  put "running"\n  repeat while true\n'
                                                     '    get fib(10)\n  end repeat\nend startUp\n']))
        process, first = self.start_until_running(engine)
        try:
            process.send_signal(signal.SIGTERM)
            out, err = process.communicate(timeout=TIME_LIMIT)
        finally:
            reap(process)
        self.assertEqual(first, 'running\n')
        self.assertEqual((process.returncode, out.decode()), (128 + signal.SIGTERM, 'shutDown heard\n'))

    def test_a_termination_request_ends_a_run_whose_queue_is_never_empty(self):
        # A message due on every turn of the main loop: the signal is still
        # seen at once, and a socket is still served meanwhile.
        import socket
        listener = socket.socket()
        listener.bind(('127.0.0.1', 0))
        listener.listen(1)
        port = listener.getsockname()[1]
        script = ('on startUp\n  open socket "127.0.0.1:%d" with message "connected"\n'
                  '  send "spin" to me in 0 seconds\nend startUp\n'
                  'on spin\n  send "spin" to me in 0 seconds\nend spin\n'
                  'on connected pSocket\n  put "connected"\nend connected\n' % port)
        engine = place('sigterm_busy', project('sigterm_busy', 'on shutDown\n  put "shutDown heard"\nend shutDown\n',
                                                [script]))
        process, first = self.start_until_running(engine)
        try:
            self.assertEqual(first, 'connected\n')
            time.sleep(0.3)
            sent = time.monotonic()
            process.send_signal(signal.SIGTERM)
            out, err = process.communicate(timeout=TIME_LIMIT)
            took = time.monotonic() - sent
        finally:
            reap(process)
            listener.close()
        self.assertEqual((process.returncode, out.decode(), err.decode()), (128 + signal.SIGTERM, 'shutDown heard\n', ''))
        self.assertLess(took, 0.5)

    def test_a_signal_ends_a_running_script_and_removes_the_temporary_folder(self):
        # SIGTERM asks the scripts (shutDown is heard), SIGINT does not;
        # both go out through the engine's shut-down, which removes its
        # private temporary folder, and exit with 128 plus the number.
        script = ('on startUp\n  put the tempName into tName\n  put "running"\n'
                  '  repeat forever\n    get 1\n  end repeat\nend startUp\n')
        stack = 'on shutDown\n  put "shutDown heard"\nend shutDown\n'
        for sig, heard in ((signal.SIGTERM, 'shutDown heard\n'), (signal.SIGINT, '')):
            with self.subTest(sig.name):
                name = 'signal_' + sig.name
                engine = place(name, project(name, stack, [script]))
                temporary = os.path.join(WORK, name, 'tmp')
                os.makedirs(temporary)
                process, first = self.start_until_running(engine, env=dict(os.environ, TMPDIR=temporary))
                try:
                    self.assertEqual(first, 'running\n')
                    self.assertEqual(len(os.listdir(temporary)), 1, 'the engine made no private folder')
                    process.send_signal(sig)
                    out, err = process.communicate(timeout=TIME_LIMIT)
                finally:
                    reap(process)
                self.assertEqual((process.returncode, out.decode(), err.decode()), (128 + sig, heard, ''))
                self.assertEqual(os.listdir(temporary), [])

    def test_a_termination_request_cuts_short_the_layout_of_a_long_text(self):
        # Text put into the field of an open stack is laid out line by line
        # there and then; the request stops that layout and ends the run in
        # a fraction of the time the whole layout takes (the statements after
        # the put may run first, and say how long the put took).
        text = os.path.join(WORK, 'long_layout.txt')
        with open(text, 'w') as out:
            for i in range(200000):
                out.write('line %06d of a text long enough to lay out for seconds\n' % i)
        script = ('on startUp\n  create stack "Long"\n'
                  '  go stack "Long"\n  create field "f"\n'
                  '  set the rect of field "f" to 10,10,400,300\n'
                  '  put url ("file:" & $TS_LONG_TEXT) into tText\n  put "laying out"\n'
                  '  put the long seconds into tStart\n  put tText into field "f"\n'
                  '  put "laid out in" && (the long seconds - tStart)\n'
                  '  put "height" && the formattedHeight of field "f"\nend startUp\n')
        engine = place('long_layout', project('long_layout', '', [script]))
        env = dict(os.environ, TS_LONG_TEXT=text)
        # The whole layout takes seconds, and several times as long in a
        # sanitizer build.
        code, out, err = run(engine, env=env, limit=10 * TIME_LIMIT)
        self.assertEqual((code, err), (0, ''))
        lines = out.splitlines()
        self.assertEqual((lines[0], len(lines)), ('laying out', 3))
        whole = float(lines[1].split()[-1])
        self.assertGreater(whole, 0.5, 'the layout is too quick to be cut short')
        process, first = self.start_until_running(engine, env=env)
        try:
            self.assertEqual(first, 'laying out\n')
            time.sleep(min(0.2, whole / 10))
            sent = time.monotonic()
            process.send_signal(signal.SIGTERM)
            out, err = process.communicate(timeout=TIME_LIMIT)
            took = time.monotonic() - sent
        finally:
            reap(process)
        self.assertEqual((process.returncode, err.decode()), (128 + signal.SIGTERM, ''))
        for line in out.decode().splitlines():
            self.assertTrue(line.startswith(('laid out in ', 'height ')), line)
            if line.startswith('laid out in '):
                self.assertLess(float(line.split()[-1]), whole / 2)
        self.assertLess(took, whole / 2)

    def test_a_write_past_the_file_size_limit_fails_and_the_engine_goes_on(self):
        import resource
        engine = place('fsize', project('fsize', '', ['on startUp\n  put "x" into tText\n'
                                                       '  repeat 14\n    put tText after tText\n  end repeat\n'
                                                       '  open file "big.txt" for write\n'
                                                       '  write tText to file "big.txt"\n  put the result\n'
                                                       '  close file "big.txt"\n  put "went on"\n  quit 4\nend startUp\n']))
        done = subprocess.run([engine, '-ui'], capture_output=True, timeout=TIME_LIMIT, cwd=os.path.dirname(engine),
                              preexec_fn=lambda: resource.setrlimit(resource.RLIMIT_FSIZE, (4096, 4096)))
        self.assertEqual(done.returncode, 4, done.stderr)
        self.assertEqual(done.stdout.decode(), 'error writing file\nwent on\n')

    def test_a_card_script_that_does_not_parse_is_reported_once_and_the_run_ends_with_status_one(self):
        # Nothing of the card runs; the failure is said once on the standard
        # error, and with nothing left to run the run ends by itself.
        engine = place('parse_error', project('parse_error', 'on shutDown\n  put "shutDown heard"\nend shutDown\n',
                                              ['on startUp\n  put "started" into\nend startUp\n']))
        status, out, err = run(engine)
        self.assertEqual((status, out), (1, 'shutDown heard\n'))
        lines = err.split('\n')
        self.assertEqual(lines[0], engine + ': Script parsing error at line 2, column 7')
        self.assertEqual(err.count('Script parsing error'), 1, err)
        self.assertTrue(all(line.startswith('  error ') for line in lines[1:-1]), err)
        self.assertTrue(lines[-2].startswith("  error 1, line 0, column 0: an object's script does not parse"), err)

    def test_text_on_the_standard_streams_follows_the_locale(self):
        # UTF-8 under a UTF-8 locale, native (MacRoman) otherwise; a file
        # keeps its own encoding.
        card = ('on startUp\n  put "caf" & numToCodepoint(233) && numToCodepoint(20013)\n'
                '  write numToCodepoint(233) & return to stdout\n'
                '  write numToCodepoint(233) & return to stderr\n'
                '  put numToCodepoint(233) into url "file:out.txt"\n  quit\nend startUp\n')
        engine = place('locale', project('locale', '', [card]))
        for locale, e_acute, han in (('C.UTF-8', 'é'.encode(), '中'.encode()), ('C', b'\x8e', b'?')):
            with self.subTest(locale):
                done = subprocess.run([engine, '-ui'], capture_output=True, timeout=TIME_LIMIT,
                                      cwd=os.path.dirname(engine), env=dict(os.environ, LC_ALL=locale))
                self.assertEqual(done.returncode, 0, done.stderr)
                self.assertEqual(done.stdout, b'caf' + e_acute + b' ' + han + b'\n' + e_acute + b'\n')
                self.assertEqual(done.stderr, e_acute + b'\n')
                with open(os.path.join(os.path.dirname(engine), 'out.txt'), 'rb') as written:
                    self.assertEqual(written.read(), b'\x8e')

    def test_text_written_to_files_is_macroman_unless_encoded(self):
        # Python's own codecs give the bytes: MacRoman ("?" for what it
        # lacks) for plain text, UTF-8 through textEncode or a file opened
        # with that encoding.
        card = ('on startUp\n'
                '  put "Gr" & numToCodepoint(252) & numToCodepoint(223) & "e" & numToCodepoint(20013) into t\n'
                '  put t into url "file:native.txt"\n'
                '  put textEncode(t, "UTF-8") into url "binfile:encoded.txt"\n'
                '  open file "opened.txt" for "UTF-8" text write\n'
                '  write t to file "opened.txt"\n  close file "opened.txt"\n'
                '  put textDecode(url "binfile:encoded.txt", "UTF-8") is t\n  quit 0\nend startUp\n')
        engine = place('file_charset', project('file_charset', '', [card]))
        status, out, err = run(engine)
        self.assertEqual((status, out, err), (0, 'true\n', ''))
        text = 'Gr\u00fc\u00dfe\u4e2d'
        folder = os.path.dirname(engine)
        for name, encoded in (('native.txt', text.encode('mac_roman', 'replace')),
                              ('encoded.txt', text.encode('utf-8')), ('opened.txt', text.encode('utf-8'))):
            with open(os.path.join(folder, name), 'rb') as written:
                self.assertEqual(written.read(), encoded, name)

    def test_the_files_option_bars_file_access_but_not_stack_files(self):
        # Under -f another stack file still opens and its script runs; files,
        # file URLs and the shell are barred. Without it all of them work.
        folder = os.path.join(WORK, 'files_option')
        engine = place('files_option', project('files_option', '', [
            'on startUp\n  go stack $OTHER\n  put "go:" && the result\n'
            '  put url ("file:" & $OTHER) into tData\n  put "url:" && the result && (tData is not empty)\n'
            '  try\n    open file $OUT for write\n    close file $OUT\n    put "file opened"\n'
            '  catch tError\n    put "file barred"\n  end try\n'
            '  try\n    get shell("true")\n    put "shell ran"\n  catch tError\n    put "shell barred"\n  end try\n'
            '  quit 0\nend startUp\n']))
        other = os.path.join(folder, 'other.stack')
        with open(other, 'wb') as out:
            out.write(make_stack('files_option_other', 'on openStack\n  put "the other stack opened"\nend openStack\n'))
        written = os.path.join(folder, 'written.txt')
        env = dict(os.environ, OTHER=other, OUT=written)
        status, out, err = run(engine, '-f', env=env)
        self.assertEqual((status, err), (0, ''))
        self.assertEqual(out, "the other stack opened\ngo: \nurl: can't open file false\nfile barred\nshell barred\n")
        self.assertFalse(os.path.exists(written))
        status, out, err = run(engine, env=env)
        self.assertEqual((status, err), (0, ''))
        self.assertEqual(out, 'the other stack opened\ngo: \nurl:  true\nfile opened\nshell ran\n')
        self.assertTrue(os.path.exists(written))

    def test_help_reaches_a_projects_script(self):
        engine = place('help_arg', project('help_arg', '', ['on startUp\n  put $1 && $#\n  quit\nend startUp\n']))
        for arg in ('-h', '--help'):
            status, out, err = run(engine, arg)
            self.assertEqual((status, out, err), (0, arg + ' 2\n', ''))

    def test_the_font_and_drawing_libraries_load_when_first_needed(self):
        # The script reads its own process's memory map before and after it
        # lists the fonts (fontconfig) and measures a text (shaping and
        # drawing); what it measures is there either way.
        script = ('function mapped\n  put "/proc/self/maps" into tPath\n  open file tPath for read\n'
                  '  read from file tPath until end\n  put it into tMaps\n  close file tPath\n'
                  '  repeat for each item tLib in "libcairo,libpixman-1,libharfbuzz,libfontconfig,libfreetype"\n'
                  '    if tLib & ".so" is in tMaps then put tLib & " " after tLibs\n  end repeat\n'
                  '  return word 1 to -1 of tLibs\nend mapped\n')
        card = ('on startUp\n  put "at start:" && mapped()\n'
                '  put "fonts listed:" && (the number of lines of the fontNames > 0)\n'
                '  put "measured:" && (measureText("Hello, world", this card) > 0)\n'
                '  put "after:" && mapped()\n  quit 0\nend startUp\n')
        engine = place('libraries', project('libraries', script, [card]))
        status, out, err = run(engine)
        self.assertEqual((status, err), (0, ''))
        self.assertEqual(out, 'at start: \nfonts listed: true\nmeasured: true\n'
                              'after: libcairo libpixman-1 libharfbuzz libfontconfig libfreetype\n')

    def test_collation_and_date_names_load_their_library_when_first_needed(self):
        # As above for ICU's collation and date-format library, under a
        # German locale: a sort by collation (lower case before upper, where
        # code units put upper first) and the locale's date names.
        script = ('function mapped\n  put "/proc/self/maps" into tPath\n  open file tPath for read\n'
                  '  read from file tPath until end\n  put it into tMaps\n  close file tPath\n'
                  '  return "libicui18n.so" is in tMaps\nend mapped\n')
        card = ('on startUp\n  put "at start:" && mapped()\n'
                '  put "b,B,a,c,A" into tList\n  sort items of tList international\n  put tList\n'
                '  put line 1 of the system weekdayNames && line 3 of the system monthNames\n'
                '  put "after:" && mapped()\n  quit 0\nend startUp\n')
        engine = place('i18n', project('i18n', script, [card]))
        done = subprocess.run([engine, '-ui'], capture_output=True, timeout=TIME_LIMIT,
                              env=dict(os.environ, LC_ALL='', LC_TIME='', LANG='de_DE.UTF-8'))
        self.assertEqual((done.returncode, done.stderr.decode()), (0, ''))
        self.assertEqual(done.stdout.decode('utf-8'),
                         'at start: false\na,A,b,B,c\nSonntag M\u00e4rz\nafter: true\n')

    def test_unicode_services_load_their_library_when_first_needed(self):
        # As above for ICU's common library: a start and a script over native
        # text leave it unmapped; case mapping, word breaks and normalisation
        # of text beyond the native set load it and give ICU's answers. The
        # sanitizing builds link the engine with it.
        dynamic = subprocess.run(['readelf', '-d', ENGINE], capture_output=True, text=True).stdout
        if 'libicuuc.so' in dynamic:
            self.skipTest('this engine is linked with ICU')
        script = ('function mapped\n  put "/proc/self/maps" into tPath\n  open file tPath for read\n'
                  '  read from file tPath until end\n  put it into tMaps\n  close file tPath\n'
                  '  return "libicuuc.so" is in tMaps\nend mapped\n')
        card = ('on startUp\n  put "at start:" && mapped()\n'
                '  put toUpper("abc") && the number of words of "one two" && ("A" is "a") && "after native:" && mapped()\n'
                '  put numToCodepoint(945) & " stra" & numToCodepoint(223) & "e" into tText\n'
                '  put textEncode(toUpper(tText), "UTF-8") && the number of words of tText\n'
                '  put the number of chars of normalizeText("e" & numToCodepoint(769), "NFC")\n'
                '  put "after:" && mapped()\n  quit 0\nend startUp\n')
        engine = place('unicode', project('unicode', script, [card]))
        # Under the C locale the standard output takes the bytes as they are.
        status, out, err = run(engine, env=dict(os.environ, LC_ALL='C'))
        self.assertEqual((status, err), (0, ''))
        self.assertEqual(out,
                         'at start: false\nABC 2 true after native: false\n\u0391 STRASSE 2\n1\nafter: true\n')

    def test_zlib_and_pcre2_are_part_of_the_program(self):
        # Linked from their archives: the program names neither shared
        # library, so a start maps and relocates neither. The sanitizing
        # builds link them as usual.
        dynamic = subprocess.run(['readelf', '-d', ENGINE], capture_output=True, text=True, check=True).stdout
        if 'libasan.so' in dynamic:
            self.skipTest('this engine is a sanitizer build')
        self.assertEqual([lib for lib in ['libz', 'libpcre2-16'] if '[' + lib + '.so' in dynamic], [])

    def test_arguments_and_environment_reach_the_script(self):
        engine = place('args', project('args', '', ['on startUp\n  put $1 && $2 && $# && $TSSAMPLE\n  quit\nend startUp\n']))
        done = subprocess.run([engine, '-ui', 'one', '-m', 'two'], capture_output=True, timeout=TIME_LIMIT,
                              env=dict(os.environ, TSSAMPLE='from env'))
        self.assertEqual(done.returncode, 0, done.stderr)
        self.assertEqual(done.stdout.decode(), 'one two 3 from env\n')

    def test_the_project_is_found_from_the_engines_real_path(self):
        capsule = project('found', '', ['on startUp\n  quit 7\nend startUp\n'])
        engine = place('found', capsule)
        # Through a link of another name, and as a bare name found on PATH.
        alias = os.path.join(WORK, 'found', 'alias')
        os.symlink('engine', alias)
        self.assertEqual(run(alias)[0], 7)
        done = subprocess.run(['engine', '-ui'], capture_output=True, timeout=TIME_LIMIT, cwd=WORK,
                              env=dict(os.environ, PATH=os.path.dirname(engine)))
        self.assertEqual(done.returncode, 7, done.stderr)

    def test_an_embedded_project_runs(self):
        engine = place('embedded_run', embed=project('embedded_run', '', ['on startUp\n  quit 5\nend startUp\n']))
        self.assertEqual(run(engine)[0], 5)


class StartupFailures(unittest.TestCase):
    def expect_error(self, engine, text):
        status, _, err = run(engine)
        self.assertEqual(status, 255, err)
        self.assertEqual(err, 'Startup error - %s\n' % text)

    def test_start_up_mistakes_say_why(self):
        # Each mistake has its own reason; a text start-up gives of its own
        # ("failed to read project stack") comes first, the cause after it.
        stack = BROKEN_STACK + b'\0' * 4
        body = os.urandom(6000)
        cut = make_capsule.pack(make_capsule.plain_project(b'ZOTH7000' + body))
        cut = cut[:len(cut) * 6 // 10]
        cases = [
            ('no project', None, 'no project: the engine embeds none, and the project file {dat} does not exist'),
            ('empty project file', b'', 'the project file {dat} is empty'),
            ('stack file', stack, 'the project file {dat} is a stack file, not a project capsule'
                                  ' (tools/make_capsule.py packs a stack file into one)'),
            ('random bytes', b'\xfe\xed\xfa\xce' * 8,
             'the project file {dat} does not inflate: it is no project capsule, or a damaged one'),
            ('cut short', cut, 'failed to read project stack: the project file {dat} is cut short'),
            ('data after the end', make_capsule.pack(make_capsule.section(1, b'\x01') + make_capsule.section(0, b''))
             + b'\0' * 8,
             'the project file {dat} has data after its end'),
            ('link loop', 'loop', 'the project file {dat} cannot be opened: ' + os.strerror(errno.ELOOP)),
        ]
        for name, capsule, text in cases:
            with self.subTest(name):
                engine = place(name.replace(' ', '_'), capsule if isinstance(capsule, bytes) else None)
                if capsule == 'loop':
                    os.symlink('engine.dat', engine + '.dat')
                self.expect_error(engine, text.format(dat=engine + '.dat'))

    def test_help_without_a_project_prints_the_usage(self):
        engine = place('usage')
        for args in (['--help'], ['-h'], ['-ui', 'x', '--help']):
            done = subprocess.run([engine] + args, capture_output=True, timeout=TIME_LIMIT)
            self.assertEqual((done.returncode, done.stderr), (0, b''))
            self.assertTrue(done.stdout.decode().startswith('usage: ' + engine + ' [-ui]'), done.stdout)
        # Any other argument still finds no project.
        done = subprocess.run([engine, '-ui', 'x'], capture_output=True, timeout=TIME_LIMIT)
        self.assertEqual((done.returncode, done.stdout, done.stderr),
                         (255, b'', ('Startup error - no project: the engine embeds none, and the project file %s.dat'
                                     ' does not exist\n' % engine).encode()))

    def test_the_privileged_helper_runs_the_program_it_is_given(self):
        # The program and its arguments arrive on standard input, each with
        # its length (its zero byte counted), big-endian; the helper answers
        # its process id and becomes the program, its errors joining its
        # output. A program that does not run ends the helper with -1.
        engine = place('helper')
        def feed(*args):
            data = struct.pack('>I', len(args))
            for arg in args:
                data += struct.pack('>I', len(arg) + 1) + arg + b'\0'
            return subprocess.run([engine, '-elevated-slave'], input=data, capture_output=True, timeout=TIME_LIMIT)
        done = feed(b'/bin/sh', b'-c', b'echo out; echo err >&2')
        self.assertEqual(done.returncode, 0, done.stderr)
        self.assertGreater(struct.unpack('>I', done.stdout[:4])[0], 0)
        self.assertEqual((done.stdout[4:], done.stderr), (b'out\nerr\n', b''))
        self.assertEqual(feed(b'/nonexistent/program').returncode, 255)
        self.assertEqual(feed().returncode, 255)

    def test_section_table(self):
        stack = b'ZOTH7000\x01\x02\x00\x00'
        sec = make_capsule.section
        good_prefix = sec(1, b'\x01')
        cases = [
            ('unknown section', good_prefix + sec(9, b'abcd'), 'unrecognized section encountered'),
            ('data after the epilogue', good_prefix + sec(0, b'') + sec(0, b''), 'unexpected data encountered'),
            ('empty prologue', sec(1, b''), 'failed to read project prologue'),
            ('short digest', good_prefix + sec(2, b'12345678'), 'failed to read project checksum'),
            ('wrong digest', good_prefix + sec(2, b'\0' * 16), 'project checksum mismatch'),
            ('no main stack', good_prefix + sec(0, b''),
             'project holds no main stack'),
            ('unreadable stack', good_prefix + sec(3, BROKEN_STACK), 'failed to read project stack'),
        ]
        for name, plain, text in cases:
            with self.subTest(name):
                self.expect_error(place(name.replace(' ', '_'), make_capsule.pack(plain)), text)

    def test_stream_faults(self):
        plain = make_capsule.section(1, b'\x01') + make_capsule.section(0, b'')
        packed = make_capsule.pack(plain)
        cases = [
            ('not deflate', b'\xff' * 16),
            ('length not a multiple of four', packed + b'\0'),
            ('trailing bytes', packed + b'\0' * 8),
        ]
        for name, capsule in cases:
            with self.subTest(name):
                status, _, err = run(place(name.replace(' ', '_'), capsule))
                self.assertEqual(status, 255, err)
                self.assertTrue(err.startswith('Startup error - '), err)

    def test_embedded_length_words(self):
        capsule = make_capsule.pack(make_capsule.section(1, b'\x01') + make_capsule.section(9, b''))
        cases = [
            ('embedded project', None, 'unrecognized section encountered'),
            ('word of 16', struct.pack('<I', 16),
             'installer corrupted: the project section is too short (its length word must be more than 16)'),
            ('word beyond the section', struct.pack('<I', len(capsule) + 5),
             'installer corrupted: the project section is cut short (its length word claims more than the section'
             ' holds)'),
            ('embedded stack file', struct.pack('<I', len(BROKEN_STACK) + 4) + BROKEN_STACK,
             'the embedded project is a stack file, not a project capsule'
             ' (tools/make_capsule.py packs a stack file into one)'),
        ]
        for name, word, text in cases:
            with self.subTest(name):
                engine = place(name.replace(' ', '_'), embed=capsule)
                if word is not None:
                    # The section keeps its size; only its length word
                    # changes (or the whole section, when the word comes with
                    # bytes of its own).
                    section = word + capsule if len(word) == 4 else word
                    folder = os.path.dirname(engine)
                    raw = os.path.join(folder, 'raw.bin')
                    with open(raw, 'wb') as out:
                        out.write(section)
                    subprocess.run(['objcopy', '--update-section', '__PROJECT=' + raw, engine], check=True,
                                   timeout=TIME_LIMIT)
                self.expect_error(engine, text)

    def test_cut_and_flipped_capsules(self):
        # Every cut and every flipped byte ends in a start-up error line (or,
        # for a flip the reader never looks at, a normal start); never a
        # signal or a hang.
        stack = make_stack('cut', 'on startUp\n  put 1 into x\n  quit\nend startUp\n') if MAKE_STACK else BROKEN_STACK
        capsule = make_capsule.pack(make_capsule.plain_project(stack))
        variants = [('cut%d' % n, capsule[:n]) for n in range(len(capsule))]
        variants += [('flip%d' % i, capsule[:i] + bytes([capsule[i] ^ 0x5A]) + capsule[i + 1:])
                     for i in range(len(capsule))]
        engines = {name: place('variants/' + name, data) for name, data in variants}

        def check(name):
            return name, run(engines[name])

        with concurrent.futures.ThreadPoolExecutor(8) as pool:
            for name, (status, _, err) in pool.map(check, engines):
                with self.subTest(name):
                    self.assertGreaterEqual(status, 0, 'killed by a signal: ' + err)
                    if status != 0:
                        self.assertEqual(status, 255, err)
                        self.assertTrue(err.startswith('Startup error - '), err)
        shutil.rmtree(os.path.join(WORK, 'variants'), ignore_errors=True)


if __name__ == '__main__':
    os.makedirs(WORK, exist_ok=True)
    unittest.main(argv=sys.argv[:1], verbosity=1)
