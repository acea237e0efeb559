#!/usr/bin/env python3
"""Typing into a combo box of the real engine program in a window on a
private Xvfb server, with xdotool: the window's focus gives the combo box's
entry the keyboard focus with its text selected, typed keys replace and
edit it, and the button's label follows; a click in the text area puts the
caret in the entry and takes the focus back from a field.

    combo_box_window_test.py ENGINE MAKE_STACK TOOLS_DIR WORK_DIR

The script writes the button's label and its menu text as UTF-8 to a file
when the key "#" is typed, which it traps.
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
  set the label of this stack to "Combo"
end startUp
on openStack
  create button "C"
  set the rect of button "C" to 20,20,200,44
  set the style of button "C" to "menu"
  set the menuMode of button "C" to "comboBox"
  set the text of button "C" to "Red" & return & "Green"
  create field "Next"
  set the rect of field "Next" to 20,80,200,104
end openStack
on keyDown k
  if k is "#" then
    open file "%(text)s" for binary write
    write textEncode(the label of button "C" & "|" & the text of button "C" & "|", "UTF-8") to file "%(text)s"
    close file "%(text)s"
    exit keyDown
  end if
  if k is "%%" then
    focus on field "Next"
    exit keyDown
  end if
  pass keyDown
end keyDown
on textChanged
  open file "%(log)s" for binary append
  write textEncode(word 1 of the name of the target && the label of button "C" & return, "UTF-8") to file "%(log)s"
  close file "%(log)s"
end textChanged
on focusIn
  open file "%(log)s" for binary append
  write textEncode("focusIn" && the short name of the target & return, "UTF-8") to file "%(log)s"
  close file "%(log)s"
end focusIn
on focusOut
  open file "%(log)s" for binary append
  write textEncode("focusOut" && the short name of the target & return, "UTF-8") to file "%(log)s"
  close file "%(log)s"
end focusOut
'''


@unittest.skipUnless(all(CLIENTS), 'needs Xvfb and xdotool')
class ComboBoxTyping(unittest.TestCase):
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

    def start(self, name):
        folder = os.path.join(WORK, name)
        self.text = os.path.join(folder, 'text.txt')
        self.log = os.path.join(folder, 'log.txt')
        engine = place(name, SCRIPT % {'text': self.text, 'log': self.log})
        self.engine_process = subprocess.Popen([engine], cwd=os.path.dirname(engine), env=self.env,
                                               stdout=subprocess.PIPE, stderr=subprocess.PIPE)
        found = wait_for(lambda: self.client('xdotool', 'search', '--onlyvisible', '--name', '^Combo$').split())
        self.assertTrue(found, 'no window titled Combo')
        window = found[0]
        self.client('xdotool', 'windowfocus', '--sync', window)
        time.sleep(0.3)
        return window

    def test_typing_replaces_the_selected_entry_and_the_label_follows(self):
        self.start('combo-typing')
        self.client('xdotool', 'type', '--delay', '30', 'Hi')
        self.client('xdotool', 'key', '--delay', '30', 'BackSpace')
        self.client('xdotool', 'type', '--delay', '30', 'o!#')
        self.assertEqual(wait_for(lambda: read(self.text)), 'Ho!|Red\nGreen|')
        self.assertEqual(read(self.log), 'focusIn C\nfield H\nfield Hi\nfield H\nfield Ho\nfield Ho!\n')

    def test_a_click_in_the_text_area_puts_the_caret_in_the_entry(self):
        window = self.start('combo-click')
        # Away to the field, then back by a click in the text area.
        self.client('xdotool', 'type', '--delay', '30', '%')
        self.client('xdotool', 'mousemove', '--window', window, '60', '32', 'click', '1')
        time.sleep(0.3)
        self.client('xdotool', 'key', '--delay', '30', 'End')
        self.client('xdotool', 'type', '--delay', '30', 'dish#')
        self.assertEqual(wait_for(lambda: read(self.text)), 'Reddish|Red\nGreen|')
        self.assertEqual(read(self.log), 'focusIn C\nfocusOut C\nfocusIn C\n'
                         'field Redd\nfield Reddi\nfield Reddis\nfield Reddish\n')


if __name__ == '__main__':
    unittest.main(argv=sys.argv[:1], verbosity=1)
