#!/usr/bin/env python3
"""Runs the cases of a tests/scripts/NAME.cases file through the real engine.

    run_engine_cases.py ENGINE MAKE_STACK TOOLS_DIR WORK_DIR CASES_FILE [--windowed]

A cases file is a table of cases. Each case starts with a line "=== title";
the lines after it, up to "--- stdout", are the script of the project's main
stack (its startUp handler runs when the engine starts). The lines after
"--- stdout" are the exact standard output, an optional "--- stderr" block
the standard error ("ENGINE" standing for the engine's path), and the line
"--- exit N" the exit status. A line "--- cards N" before "--- stdout"
gives the main stack N cards (one without it). Without a "--- stderr" block
the standard error must be empty. Before "--- stdout" a case may also add
blocks "--- card N" (the script of the stack's card N, numbered from 1 with
no gap), "--- substack NAME" (a substack NAME of one card with that
script) and "--- stackfile NAME" (a stack file NAME.stack beside main.stack,
of a main stack NAME of one card with that script; make-stack options may
follow the name, as in "--- stackfile NAME --cards 3"), and a line
"--- make-stack ARGS" passes more ARGS
(--buttons-per-card M) on. A line "--- rerun FILE" runs the engine a second
time in the same folder, with the stack file FILE the first run wrote (it
must be one, by make_capsule's reader) as its project: the expected output
is both runs' in turn, and both must end with the exit status. Each case becomes a stack file (MAKE_STACK), a capsule beside a
link to the engine, and one run of the engine without a user interface, with
a time limit, under the C locale (text on the standard streams is native) and
universal time (local dates and times are universal ones). The PDF printer
plug-in zotpdfprinter.so is linked beside each engine, as it ships.

With --windowed the runs have a display: the runner starts an Xvfb server of
its own (told apart by -displayfd), links the window module engine-gtk.so
beside each engine and runs it without -ui, so that stacks open in windows.
A case whose output differs in a window as the engine's rules give (a run
with windows goes on while a window shows, a window changes what the
screen answers) is left out of that run by a line "--- headless-only
REASON" before "--- stdout"; a line "# headless-only: REASON" among a
file's first comment lines leaves out the whole table.
"""
import concurrent.futures
import os
import shutil
import subprocess
import sys
import time

ENGINE, MAKE_STACK, TOOLS, WORK, CASES = sys.argv[1:6]
WINDOWED = sys.argv[6:] == ['--windowed']
if sys.argv[6:] and not WINDOWED:
    raise SystemExit(__doc__)
DISPLAY = None  # with --windowed, the display of the runner's Xvfb
sys.path.insert(0, TOOLS)
import make_capsule  # noqa: E402

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'platform'))
from engine_display import start_xvfb  # noqa: E402

TIME_LIMIT = 20  # seconds a run may take


def read_cases(path):
    """The cases of [path]: (title, script, stdout, stderr or None, exit)."""
    cases = []
    current = None
    block = None
    with open(path, encoding='utf-8') as source:
        for line in source.read().split('\n'):
            if line.startswith('=== '):
                current = {'title': line[4:].strip(), 'script': [], 'stdout': [], 'stderr': None, 'exit': None,
                           'cards': 1, 'files': {}, 'args': [], 'rerun': None, 'headless_only': None}
                cases.append(current)
                block = 'script'
            elif current is None:
                if line.startswith('# headless-only: '):
                    FILE_HEADLESS_ONLY.append(line[len('# headless-only: '):])
                continue  # the file's own comment lines
            elif line.startswith('--- headless-only '):
                current['headless_only'] = line[len('--- headless-only '):].strip()
                block = None
            elif line.startswith('--- cards '):
                current['cards'] = int(line[len('--- cards '):])
                block = None
            elif line.startswith('--- card '):
                block = 'card%d.script' % int(line[len('--- card '):])
                current['files'][block] = []
            elif line.startswith('--- substack '):
                block = 'substacks/%s.script' % line[len('--- substack '):].strip()
                current['files'][block] = []
            elif line.startswith('--- stackfile '):
                words = line[len('--- stackfile '):].split()
                block = 'stackfile:%s' % words[0]
                current['files'][block] = []
                current.setdefault('stackfile_args', {})[block] = words[1:]
            elif line.startswith('--- rerun '):
                current['rerun'] = line[len('--- rerun '):].strip()
            elif line.startswith('--- make-stack '):
                current['args'] = line[len('--- make-stack '):].split()
            elif line == '--- stdout':
                block = 'stdout'
            elif line == '--- stderr':
                current['stderr'] = []
                block = 'stderr'
            elif line.startswith('--- exit '):
                current['exit'] = int(line[len('--- exit '):])
                block = None
            elif block in current['files']:
                current['files'][block].append(line)
            elif block is not None:
                current[block].append(line)
    result = []
    for case in cases:
        if WINDOWED and case['headless_only'] is not None:
            continue
        if case['exit'] is None:
            raise SystemExit('%s: case "%s" has no "--- exit" line' % (path, case['title']))
        text = lambda lines: '\n'.join(lines) + '\n' if lines else ''
        files = dict((name, text(lines)) for name, lines in case['files'].items())
        result.append((case['title'], text(case['script']), text(case['stdout']),
                       None if case['stderr'] is None else text(case['stderr']), case['exit'], case['cards'],
                       files, case['args'], case['rerun'], case.get('stackfile_args', {})))
    return result


FILE_HEADLESS_ONLY = []  # the reasons a whole table runs only without a user interface


def run_case(index, case):
    """Runs one case; a description of what differed, or None."""
    title, script, want_out, want_err, want_exit, cards, files, args, rerun, stackfile_args = case
    folder = os.path.join(WORK, '%s-%d' % (os.path.basename(CASES), index))
    shutil.rmtree(folder, ignore_errors=True)
    scripts = os.path.join(folder, 'scripts')
    os.makedirs(scripts)
    with open(os.path.join(scripts, 'stack.script'), 'w', encoding='utf-8') as out:
        out.write(script)
    for name, content in files.items():
        if name.startswith('stackfile:'):
            # A stack of its own, named after its folder, in a file of its own.
            own = os.path.join(folder, 'stackfiles', name[len('stackfile:'):])
            os.makedirs(own)
            with open(os.path.join(own, 'stack.script'), 'w', encoding='utf-8') as out:
                out.write(content)
            subprocess.run([MAKE_STACK, own, os.path.join(folder, os.path.basename(own) + '.stack')] +
                           stackfile_args.get(name, []), check=True, timeout=TIME_LIMIT, capture_output=True)
            continue
        os.makedirs(os.path.dirname(os.path.join(scripts, name)), exist_ok=True)
        with open(os.path.join(scripts, name), 'w', encoding='utf-8') as out:
            out.write(content)
    stack = os.path.join(folder, 'main.stack')
    subprocess.run([MAKE_STACK, scripts, stack, '--cards', str(cards)] + args, check=True, timeout=TIME_LIMIT,
                   capture_output=True)
    engine = os.path.join(folder, 'engine')
    try:
        os.link(ENGINE, engine)
    except OSError:
        shutil.copy2(ENGINE, engine)
    # The PDF printer plug-in ships beside the engine.
    os.symlink(os.path.join(os.path.dirname(os.path.abspath(ENGINE)), 'zotpdfprinter.so'),
               os.path.join(folder, 'zotpdfprinter.so'))
    env = dict(os.environ, LC_ALL='C', TZ='UTC')
    options = ['-ui']
    if WINDOWED:
        os.symlink(os.path.join(os.path.dirname(os.path.abspath(ENGINE)), 'engine-gtk.so'),
                   os.path.join(folder, 'engine-gtk.so'))
        env.update(DISPLAY=DISPLAY, GDK_BACKEND='x11', NO_AT_BRIDGE='1')
        env.pop('WAYLAND_DISPLAY', None)
        options = []
    with open(stack, 'rb') as source, open(engine + '.dat', 'wb') as out:
        out.write(make_capsule.pack(make_capsule.plain_project(source.read())))
    out, err = '', ''
    problems = []
    for run in range(2 if rerun else 1):
        if run == 1:
            saved = os.path.join(folder, rerun)
            data = open(saved, 'rb').read() if os.path.isfile(saved) else b''
            if not make_capsule.is_stack_file(data):
                problems.append('%s is not a stack file' % rerun)
                break
            with open(engine + '.dat', 'wb') as out_file:
                out_file.write(make_capsule.pack(make_capsule.plain_project(data)))
        try:
            done = subprocess.run([engine] + options, capture_output=True, timeout=TIME_LIMIT, cwd=folder,
                                  env=env)
        except subprocess.TimeoutExpired:
            if WINDOWED:
                return ('%s: did not end within %d seconds (with windows a run goes on while its stack is open: a '
                        'case that ends by running out of work needs a "--- headless-only" line)' % (title, TIME_LIMIT))
            return '%s: did not end within %d seconds' % (title, TIME_LIMIT)
        out += done.stdout.decode('utf-8', 'replace')
        err += done.stderr.decode('utf-8', 'replace').replace(engine, 'ENGINE')
        if done.returncode != want_exit:
            problems.append('exit status %d, expected %d' % (done.returncode, want_exit))
    if out != want_out:
        problems.append('stdout:\n%s--- expected:\n%s' % (out, want_out))
    if err != (want_err or ''):
        problems.append('stderr:\n%s--- expected:\n%s' % (err, want_err or ''))
    return '%s: %s' % (title, '\n'.join(problems)) if problems else None


def main():
    global DISPLAY
    cases = read_cases(CASES)
    if WINDOWED and FILE_HEADLESS_ONLY:
        print('runs only without a user interface: %s' % FILE_HEADLESS_ONLY[0])
        return 0
    if not cases:
        if WINDOWED:
            print('every case runs only without a user interface')
            return 0
        raise SystemExit('%s holds no cases' % CASES)
    os.makedirs(WORK, exist_ok=True)
    server = None
    if WINDOWED:
        try:
            server, DISPLAY = start_xvfb()
        except RuntimeError as error:
            raise SystemExit(str(error))
    try:
        with concurrent.futures.ThreadPoolExecutor(max_workers=4) as pool:
            failures = [f for f in pool.map(run_case, range(len(cases)), cases) if f is not None]
    finally:
        if server is not None:
            server.terminate()
            server.wait(10)
    for failure in failures:
        print('FAILED ' + failure)
    print('%d of %d cases passed' % (len(cases) - len(failures), len(cases)))
    return 1 if failures else 0


if __name__ == '__main__':
    sys.exit(main())
