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
import sys
import time
import unittest

from engine_display import DisplayTestCase, requires, arguments, place, read, wait_for

ENGINE, MAKE_STACK, TOOLS, WORK = arguments()
CLIENTS = [shutil.which(name) for name in ('Xvfb', 'xdotool')]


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


@requires(all(CLIENTS), 'needs Xvfb and xdotool')
class FieldTyping(DisplayTestCase):
    # The simple input method of GTK composes dead keys itself.
    EXTRA_ENV = {'GTK_IM_MODULE': 'gtk-im-context-simple'}

    def test_keys_edit_the_field_and_a_dead_key_composes(self):
        folder = os.path.join(WORK, 'typing')
        text = os.path.join(folder, 'text.txt')
        log = os.path.join(folder, 'log.txt')
        self.start(place(ENGINE, MAKE_STACK, folder, {'stack.script': SCRIPT % {'text': text, 'log': log}}))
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
