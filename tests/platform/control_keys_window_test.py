#!/usr/bin/env python3
"""Keys typed with xdotool at the controls of the real engine program's
window on a private Xvfb server, as a user types them.

    control_keys_window_test.py ENGINE MAKE_STACK TOOLS_DIR WORK_DIR

A pulldown menu button made by a script, given its menu text while its card
is shown, answers the accelerators of its items (Ctrl is the command key
here): the item's key with Ctrl held picks it ("menuPick" with the item),
a disabled item's key picks nothing, and once the text is replaced the new
items' keys pick and the old ones no longer do; under the GTK widget theme
and under the engine's Motif look alike. A radio button of a group with
radio behaviour picked from the keyboard, by its accelerator or by the
space bar once Tab gave it the focus, leaves only itself hilited, already
when its "mouseUp" is heard. A focused push button activated by the space
bar or Return shows itself pressed on the screen for a moment (0.2
seconds) before its "mouseUp"; PIL reads the screen. Scripts write what
they hear to a log.
"""
import os
import shutil
import sys
import time
import unittest

from engine_display import DisplayTestCase, arguments, place as place_in, read, wait_for

ENGINE, MAKE_STACK, TOOLS, WORK = arguments()

from PIL import ImageGrab, ImageStat  # noqa: E402 (a missing PIL fails the test)

# A stack of one card in a window of 400 x 300 at (100, 100), in the look
# LOOK (empty: the one it starts in), holding what BUILD makes; "note" adds
# a line to the log.
STACK = '''on startUp
  set the rect of this stack to 100,100,500,400
  set the label of this stack to "Keys"
end startUp
on openStack
  if "LOOK" is not empty then set the lookAndFeel to "LOOK"
BUILD
  send "ready" to me in 100 milliseconds
end openStack
on ready
  note "ready"
end ready
on note pText
  open file "LOG" for append
  write pText & return to file "LOG"
  close file "LOG"
end note
'''


class ControlKeys(DisplayTestCase):
    def setUp(self):
        missing = [tool for tool in ('Xvfb', 'xdotool') if shutil.which(tool) is None]
        self.assertEqual(missing, [], 'the test needs these')
        super().setUp()

    def open(self, name, look, build, script):
        """Starts a project whose card holds what [build] makes, in [look],
        with [script] after the stack's own handlers; waits for its window
        and gives it the keyboard focus, the pointer over its card away
        from the controls. Answers the log's path."""
        if self.engine_process is not None and self.engine_process.poll() is None:
            self.engine_process.kill()
            self.engine_process.communicate()
        folder = os.path.join(WORK, name)
        log = os.path.join(folder, 'log.txt')
        text = (STACK.replace('BUILD\n', build).replace('LOOK', look) + script).replace('LOG', log)
        self.start(place_in(ENGINE, MAKE_STACK, folder, {'stack.script': text}))
        self.assertTrue(wait_for(lambda: 'ready' in read(log).splitlines()), read(log))
        window = wait_for(lambda: self.client('xdotool', 'search', '--onlyvisible', '--name', '^Keys$').split())
        self.assertTrue(window)
        self.client('xdotool', 'mousemove', '--sync', '450', '350')
        self.client('xdotool', 'windowfocus', '--sync', window[0])
        return log

    def test_a_pulldown_made_by_a_script_answers_its_items_accelerators(self):
        build = '''  create button "File"
  set the style of it to "menu"
  set the menuMode of it to "pulldown"
  set the text of it to "Open/O" & return & "Keep/K" & return & "(Dim/D"
  set the rect of it to 20,20,120,45
'''
        script = '''on menuPick pItem
  note "menuPick" && pItem && the short name of the target
end menuPick
on keyDown pKey
  if pKey is "n" then
    set the text of button "File" to "Save/S" & return & "Quit/Q"
    note "new text"
  else
    note "keyDown" && pKey
  end if
end keyDown
'''
        for look in ('', 'Motif'):
            with self.subTest(look=look or 'the theme'):
                log = self.open('accelerators-' + (look or 'theme'), look, build, script)
                # A key typed alone is no accelerator; "n" gives the
                # button new items; "z" marks the end.
                for keys in ('ctrl+o', 'ctrl+d', 'o', 'ctrl+k', 'n', 'ctrl+o', 'ctrl+q', 'z'):
                    self.client('xdotool', 'key', keys)
                self.assertTrue(wait_for(lambda: 'keyDown z' in read(log).splitlines()), read(log))
                self.assertEqual(read(log).splitlines()[1:], [
                    'menuPick Open File', 'keyDown o', 'menuPick Keep File', 'new text',
                    'menuPick Quit File', 'keyDown z'])

    def test_a_radio_button_picked_from_the_keyboard_unhilites_the_rest_of_its_group(self):
        build = '''  create button "One"
  set the style of it to "radiobutton"
  set the rect of it to 20,20,120,40
  create button "Two"
  set the style of it to "radiobutton"
  set the rect of it to 20,50,120,70
  set the acceleratorKey of it to "r"
  set the acceleratorModifiers of it to "command"
  group button "One" and button "Two"
  set the name of it to "Choice"
  set the hilite of button "One" to true
'''
        script = '''on mouseUp
  note "mouseUp" && the short name of the target && hilites()
end mouseUp
on keyDown pKey
  if pKey is "z" then note "after" && hilites()
  pass keyDown
end keyDown
function hilites
  return the hilite of button "One" && the hilite of button "Two" && the hilitedButtonName of group "Choice"
end hilites
'''
        # Ctrl+R picks "Two" by its accelerator (under the theme, where a
        # radio button takes no focus); in the Motif look the focus starts
        # on "One", Tab takes it to "Two" and round again to "One", and the
        # space bar picks what has it.
        for look, keys, heard in (
                ('', ('ctrl+r', 'z'), ['mouseUp Two false true Two', 'after false true Two']),
                ('Motif', ('ctrl+r', 'z', 'space', 'z', 'Tab', 'space', 'z', 'Tab', 'space', 'z'),
                 ['mouseUp Two false true Two', 'after false true Two',
                  'mouseUp One true false One', 'after true false One',
                  'mouseUp Two false true Two', 'after false true Two',
                  'mouseUp One true false One', 'after true false One'])):
            with self.subTest(look=look or 'the theme'):
                log = self.open('radio-keys-' + (look or 'theme'), look, build, script)
                for key in keys:
                    self.client('xdotool', 'key', key)
                self.assertTrue(wait_for(lambda: read(log).count('after') == keys.count('z')), read(log))
                self.assertEqual(read(log).splitlines()[1:], heard)

    def test_a_push_button_activated_by_a_key_shows_itself_pressed_a_moment(self):
        build = '''  create button "Go"
  set the rect of it to 20,20,120,60
  set the default of it to true
'''
        script = '''on keyDown pKey
  note "keyDown" && the milliseconds
  pass keyDown
end keyDown
on returnKey
  note "keyDown" && the milliseconds
  pass returnKey
end returnKey
on mouseUp
  note "mouseUp" && the short name of the target && the milliseconds
end mouseUp
'''

        def face():
            # The inside of the button, (20, 20) to (120, 60) in the card
            # of a window at (100, 100): its mean colour.
            image = ImageGrab.grab(bbox=(122, 122, 218, 158), xdisplay=self.display).convert('RGB')
            return tuple(round(v) for v in ImageStat.Stat(image).mean)

        for look in ('', 'Motif'):
            with self.subTest(look=look or 'the theme'):
                # The default button takes the focus as the card opens.
                log = self.open('pressed-' + (look or 'theme'), look, build, script)
                time.sleep(0.5)
                resting = face()
                for key in ('space', 'Return'):
                    start = len(read(log).splitlines())
                    self.client('xdotool', 'key', key)
                    seen = []
                    end = time.monotonic() + 1.0
                    while time.monotonic() < end:
                        seen.append(face())
                    self.assertTrue(wait_for(lambda: len(read(log).splitlines()) == start + 2), read(log))
                    heard = read(log).splitlines()[start:]
                    self.assertTrue(heard[0].startswith('keyDown') and heard[1].startswith('mouseUp Go'), heard)
                    # Pressed, then up again: the look changed while the
                    # key acted and came back; the "mouseUp" came after
                    # the moment pressed.
                    self.assertTrue(any(colour != resting for colour in seen), (key, resting, seen))
                    self.assertEqual(seen[-1], resting, key)
                    waited = int(heard[1].split()[-1]) - int(heard[0].split()[-1])
                    self.assertGreaterEqual(waited, 150, heard)


if __name__ == '__main__':
    os.makedirs(WORK, exist_ok=True)
    unittest.main(argv=sys.argv[:1])
