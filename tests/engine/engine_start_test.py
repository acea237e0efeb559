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


def run(engine, *args):
    """Runs [engine] headless; (exit status, stdout, stderr)."""
    done = subprocess.run([engine, '-ui', *args], capture_output=True, timeout=TIME_LIMIT,
                          cwd=os.path.dirname(engine))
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

    def test_an_open_stack_keeps_the_engine_running_with_nothing_queued(self):
        # The script marks that it is running; the signal sent only after
        # that finds the engine still there, with nothing queued.
        marker = os.path.join(WORK, 'stays_open', 'started')
        engine = place('stays_open', project('stays_open', 'on signal\n  put "signal" && the openStacks\n'
                                             '  close this stack\nend signal\n'
                                             'on shutDown\n  put "shutDown heard"\nend shutDown\n',
                                             ['on startUp\n  open file $MARKER for write\n'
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
            self.assertIsNone(process.poll(), 'the engine ended with its stack open')
            process.send_signal(signal.SIGUSR1)
            out, err = process.communicate(timeout=TIME_LIMIT)
        finally:
            reap(process)
        self.assertEqual((process.returncode, err.decode()), (0, ''))
        self.assertEqual(out.decode(), 'signal stays_open\nshutDown heard\n')

    def test_a_termination_request_stops_a_loop_of_recursive_calls(self):
        # The request is answered inside a call; the next call of the same
        # expression must not start the run afresh.
        engine = place('sigterm_recursion', project('sigterm_recursion', 'on shutDown\n  put "shutDown heard"\nend shutDown\n',
                                                    ['function fib n\n  if n < 2 then return n\n'
                                                     '  return fib(n - 1) + fib(n - 2)\nend fib\n'
                                                     'on startUp\n  put "running"\n  repeat while true\n'
                                                     '    get fib(10)\n  end repeat\nend startUp\n']))
        process = subprocess.Popen([engine, '-ui'], stdout=subprocess.PIPE, stderr=subprocess.PIPE)
        try:
            ready, _, _ = select.select([process.stdout], [], [], TIME_LIMIT)
            first = process.stdout.readline().decode() if ready else ''
            process.send_signal(signal.SIGTERM)
            out, err = process.communicate(timeout=TIME_LIMIT)
        finally:
            reap(process)
        self.assertEqual(first, 'running\n')
        self.assertEqual((process.returncode, out.decode()), (0, 'shutDown heard\n'))

    def test_a_card_script_that_does_not_parse_is_reported_and_the_open_stack_stays_up(self):
        # Nothing of the card runs; the failure is said once on the standard
        # error. As after any uncaught error, the open stack keeps the
        # engine up: a termination request ends it through shutDown.
        engine = place('parse_error', project('parse_error', 'on shutDown\n  put "shutDown heard"\nend shutDown\n',
                                              ['on startUp\n  put "started" into\nend startUp\n']))
        process = subprocess.Popen([engine, '-ui'], stdout=subprocess.PIPE, stderr=subprocess.PIPE)
        try:
            ready, _, _ = select.select([process.stderr], [], [], TIME_LIMIT)
            first = process.stderr.readline().decode() if ready else ''
            self.assertIsNone(process.poll(), 'the engine ended with its stack open')
            process.send_signal(signal.SIGTERM)
            out, err = process.communicate(timeout=TIME_LIMIT)
        finally:
            reap(process)
        self.assertEqual(first, engine + ': Script parsing error at line 2, column 7\n')
        self.assertEqual((process.returncode, err.decode()), (0, ''))
        self.assertEqual(out.decode(), 'shutDown heard\n')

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
        status, out, err = run(engine)
        self.assertEqual((status, err), (0, ''))
        self.assertEqual(out,
                         'at start: false\nABC 2 true after native: false\n\u0391 STRASSE 2\n1\nafter: true\n')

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

    def test_missing_project(self):
        self.expect_error(place('missing'), 'installer corrupted')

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
            ('word of 16', struct.pack('<I', 16), 'installer corrupted'),
            ('word beyond the section', struct.pack('<I', len(capsule) + 5), 'installer corrupted'),
        ]
        for name, word, text in cases:
            with self.subTest(name):
                engine = place(name.replace(' ', '_'), embed=capsule)
                if word is not None:
                    # The section keeps its size; only its length word changes.
                    section = word + capsule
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
