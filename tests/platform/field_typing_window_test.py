#!/usr/bin/env python3
"""Typing into a field of the real engine program in a window on a private
Xvfb server, with xdotool: typed characters, return, backspace and the
arrows edit the field's text, keyDown reaches the script for each
character, a dead key composes through the window's input method, and a
code point typed in hexadecimal shows as preedit until it is committed.

    field_typing_window_test.py ENGINE MAKE_STACK TOOLS_DIR WORK_DIR

The script writes the field's text as UTF-8 to a file when the key "#" is
typed, which it traps.
"""
import os
import shutil
import subprocess
import sys
import time
import unittest

ENGINE, MAKE_STACK, TOOLS, WORK = sys.argv[1:5]
sys.path.insert(0, TOOLS)
import make_capsule  # noqa: E402

TIME_LIMIT = 60  # seconds; every wait has one
MODULE = os.path.join(os.path.dirname(ENGINE), 'engine-gtk.so')
CLIENTS = [shutil.which(name) for name in ('Xvfb', 'xdotool')]


def place(name, script):
    """A folder WORK/name holding the engine, its window module and a
    project whose main stack has [script]; the engine's path."""
    folder = os.path.join(WORK, name)
    shutil.rmtree(folder, ignore_errors=True)
    os.makedirs(os.path.join(folder, 'scripts'))
    with open(os.path.join(folder, 'scripts', 'stack.script'), 'w') as out:
        out.write(script)
    stack = os.path.join(folder, 'main.stack')
    subprocess.run([MAKE_STACK, os.path.join(folder, 'scripts'), stack], check=True, timeout=TIME_LIMIT)
    engine = os.path.join(folder, 'engine')
    try:
        os.link(ENGINE, engine)
    except OSError:
        shutil.copy2(ENGINE, engine)
    os.symlink(MODULE, os.path.join(folder, 'engine-gtk.so'))
    with open(stack, 'rb') as source, open(engine + '.dat', 'wb') as out:
        out.write(make_capsule.pack(make_capsule.plain_project(source.read())))
    return engine


def wait_for(condition, seconds=TIME_LIMIT):
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        answer = condition()
        if answer:
            return answer
        time.sleep(0.05)
    return condition()


def read(path):
    try:
        with open(path, 'rb') as source:
            return source.read().decode('utf-8', 'replace')
    except FileNotFoundError:
        return ''


SCRIPT = '''on startUp
  set the rect of this stack to 100,120,500,420
  set the label of this stack to "Typing"
end startUp
on openStack
  create field "f"
  set the rect of field "f" to 20,20,380,200
  select after text of field "f"
end openStack
on keyDown k
  if k is "#" then
    open file "%(text)s" for binary write
    write textEncode(field "f" & "|", "UTF-8") to file "%(text)s"
    close file "%(text)s"
    exit keyDown
  end if
  open file "%(log)s" for binary append
  write textEncode("keyDown" && k & return, "UTF-8") to file "%(log)s"
  close file "%(log)s"
  pass keyDown
end keyDown
'''


@unittest.skipUnless(all(CLIENTS), 'needs Xvfb and xdotool')
class FieldTyping(unittest.TestCase):
    def setUp(self):
        read_end, write_end = os.pipe()
        # No reset when the last client leaves: a probe of xdotool that ends
        # before the engine has connected must not make its connection fail.
        self.server = subprocess.Popen(['Xvfb', '-displayfd', str(write_end), '-screen', '0', '1024x768x24',
                                        '-nolisten', 'tcp', '-noreset'], pass_fds=(write_end,),
                                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(write_end)
        number = b''
        end = time.monotonic() + 10
        while not number.endswith(b'\n') and time.monotonic() < end:
            chunk = os.read(read_end, 16)
            if not chunk:
                break
            number += chunk
        os.close(read_end)
        self.assertTrue(number.endswith(b'\n'), 'Xvfb reported no display')
        # The simple input method of GTK composes dead keys itself.
        self.env = dict(os.environ, DISPLAY=':' + number.decode().strip(), GDK_BACKEND='x11', NO_AT_BRIDGE='1',
                        GTK_IM_MODULE='gtk-im-context-simple')
        self.env.pop('WAYLAND_DISPLAY', None)
        self.engine_process = None

    def tearDown(self):
        if self.engine_process is not None and self.engine_process.poll() is None:
            self.engine_process.kill()
            self.engine_process.communicate()
        if self.server.poll() is None:
            self.server.terminate()
            self.server.wait(10)

    def client(self, *args):
        done = subprocess.run(list(args), env=self.env, capture_output=True, timeout=TIME_LIMIT)
        return done.stdout.decode()

    def test_keys_edit_the_field_and_a_dead_key_composes(self):
        folder = os.path.join(WORK, 'typing')
        text = os.path.join(folder, 'text.txt')
        log = os.path.join(folder, 'log.txt')
        engine = place('typing', SCRIPT % {'text': text, 'log': log})
        self.engine_process = subprocess.Popen([engine], cwd=os.path.dirname(engine), env=self.env,
                                               stdout=subprocess.PIPE, stderr=subprocess.PIPE)
        found = wait_for(lambda: self.client('xdotool', 'search', '--onlyvisible', '--name', '^Typing$').split())
        self.assertTrue(found, 'no window titled Typing')
        window = found[0]
        self.client('xdotool', 'windowfocus', '--sync', window)
        time.sleep(0.3)
        self.client('xdotool', 'type', '--delay', '30', 'ab')
        self.client('xdotool', 'key', '--delay', '30', 'Return')
        self.client('xdotool', 'type', '--delay', '30', 'c')
        self.client('xdotool', 'key', '--delay', '30', 'BackSpace', 'Left', 'Up', 'End')
        self.client('xdotool', 'type', '--delay', '30', 'X')
        # A dead acute and e make one e with acute.
        self.client('xdotool', 'key', '--delay', '30', 'dead_acute', 'e')
        # Control-shift-u starts a code point typed in hexadecimal, shown
        # as the input method's preedit in the field until space ends it.
        self.client('xdotool', 'key', '--delay', '30', 'ctrl+shift+u', '4', 'e', '2', 'd', 'space')
        self.client('xdotool', 'type', '--delay', '30', '#')
        self.assertEqual(wait_for(lambda: read(text)), 'abX\u00e9\u4e2d\n|')
        self.assertEqual(read(log), 'keyDown a\nkeyDown b\nkeyDown c\nkeyDown X\nkeyDown \u00e9\nkeyDown \u4e2d\n')


if __name__ == '__main__':
    unittest.main(argv=sys.argv[:1], verbosity=1)
