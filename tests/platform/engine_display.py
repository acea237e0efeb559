"""What the tests of the real engine program on a private Xvfb display
share: a project folder holding the engine and its window module, polling
with a time limit, reading what the scripts wrote, and a test case that
starts its own X server for each case and stops it, and the engine, after.

The tests are run as  SCRIPT ENGINE MAKE_STACK TOOLS_DIR WORK_DIR;
`arguments` reads those four.
"""
import os
import shutil
import subprocess
import sys
import time
import unittest

TIME_LIMIT = 60  # seconds; every wait of the tests has one (a loaded machine is slow)


def arguments():
    """ENGINE, MAKE_STACK, TOOLS and WORK from the command line; TOOLS
    becomes importable (make_capsule lives there)."""
    engine, make_stack, tools, work = sys.argv[1:5]
    sys.path.insert(0, tools)
    return engine, make_stack, tools, work


def place(engine, make_stack, folder, scripts):
    """Makes [folder] afresh to hold a copy of [engine], its window module,
    its PDF printer plug-in and a project whose main stack is built by [make_stack] from
    [scripts] (a file name such as "stack.script" or "substacks/NAME.script"
    to its text); answers
    the path of the engine in the folder."""
    import make_capsule
    shutil.rmtree(folder, ignore_errors=True)
    os.makedirs(os.path.join(folder, 'scripts'))
    for name, text in scripts.items():
        os.makedirs(os.path.dirname(os.path.join(folder, 'scripts', name)), exist_ok=True)
        with open(os.path.join(folder, 'scripts', name), 'w') as out:
            out.write(text)
    stack = os.path.join(folder, 'main.stack')
    subprocess.run([make_stack, os.path.join(folder, 'scripts'), stack], check=True, timeout=TIME_LIMIT)
    copy = os.path.join(folder, 'engine')
    try:
        os.link(engine, copy)
    except OSError:
        shutil.copy2(engine, copy)
    os.symlink(os.path.join(os.path.dirname(engine), 'engine-gtk.so'), os.path.join(folder, 'engine-gtk.so'))
    os.symlink(os.path.join(os.path.dirname(engine), 'zotpdfprinter.so'), os.path.join(folder, 'zotpdfprinter.so'))
    with open(stack, 'rb') as source, open(copy + '.dat', 'wb') as out:
        out.write(make_capsule.pack(make_capsule.plain_project(source.read())))
    return copy


def wait_for(condition, seconds=TIME_LIMIT):
    """Polls [condition] until it answers something true or [seconds] pass;
    answers its last answer."""
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        answer = condition()
        if answer:
            return answer
        time.sleep(0.05)
    return condition()


def read(path):
    """The UTF-8 text of [path]; empty while the file does not exist."""
    try:
        with open(path, 'rb') as source:
            return source.read().decode('utf-8', 'replace')
    except FileNotFoundError:
        return ''


def start_xvfb(screen='1024x768x24', seconds=20):
    """Starts a private Xvfb server of [screen] on a free display, which
    it reports through -displayfd within [seconds]; (process, display
    name). Raises RuntimeError, the server ended, when none is reported."""
    read_end, write_end = os.pipe()
    # No reset when the last client leaves: a probe of xdotool that ends
    # before the engine has connected must not make its connection fail.
    server = subprocess.Popen(['Xvfb', '-displayfd', str(write_end), '-screen', '0', screen,
                               '-nolisten', 'tcp', '-noreset'], pass_fds=(write_end,),
                              stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.close(write_end)
    number = b''
    end = time.monotonic() + seconds
    while not number.endswith(b'\n') and time.monotonic() < end:
        chunk = os.read(read_end, 16)
        if not chunk:
            break
        number += chunk
    os.close(read_end)
    if not number.endswith(b'\n'):
        server.kill()
        server.wait()
        raise RuntimeError('Xvfb reported no display')
    return server, ':' + number.decode().strip()


def requires(condition, why):
    """Marks a test case or test that needs the tools [condition] checks
    for: without them it fails, saying [why], rather than being skipped,
    so that a machine missing a tool never passes the window tests."""
    def decorate(item):
        if condition:
            return item
        def missing(self, *args, **kwargs):
            self.fail('missing tools: ' + why)
        if isinstance(item, type):
            item.setUp = missing
            return item
        missing.__name__ = item.__name__
        return missing
    return decorate


class DisplayTestCase(unittest.TestCase):
    """Each case gets its own Xvfb server (1024x768, 24 bits), reported
    through -displayfd, in self.display, and self.env to run clients and
    the engine on it. EXTRA_ENV is added to that environment."""

    EXTRA_ENV = {}

    def setUp(self):
        self.server, self.display = start_xvfb()
        self.env = dict(os.environ, DISPLAY=self.display, GDK_BACKEND='x11', NO_AT_BRIDGE='1', **self.EXTRA_ENV)
        self.env.pop('WAYLAND_DISPLAY', None)
        self.engine_process = None

    def tearDown(self):
        if self.engine_process is not None and self.engine_process.poll() is None:
            self.engine_process.kill()
            self.engine_process.communicate()
        if self.server.poll() is None:
            self.server.terminate()
            self.server.wait(10)

    def start(self, engine):
        """Runs [engine] in its folder on this case's display."""
        self.engine_process = subprocess.Popen([engine], cwd=os.path.dirname(engine), env=self.env,
                                               stdout=subprocess.PIPE, stderr=subprocess.PIPE)
        return self.engine_process

    def client(self, *args, data=None):
        """Runs an X client such as xdotool on this case's display, with
        [data] as its standard input; its standard output."""
        done = subprocess.run(list(args), env=self.env, capture_output=True, timeout=TIME_LIMIT, input=data)
        return done.stdout.decode()
