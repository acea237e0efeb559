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
import sys
import time
import unittest

from engine_display import DisplayTestCase, requires, arguments, place, read, wait_for

ENGINE, MAKE_STACK, TOOLS, WORK = arguments()
CLIENTS = [shutil.which(name) for name in ('Xvfb', 'xdotool')]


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


@requires(all(CLIENTS), 'needs Xvfb and xdotool')
class ComboBoxTyping(DisplayTestCase):
    # The simple input method of GTK composes dead keys itself.
    EXTRA_ENV = {'GTK_IM_MODULE': 'gtk-im-context-simple'}

    def start(self, name):
        folder = os.path.join(WORK, name)
        self.text = os.path.join(folder, 'text.txt')
        self.log = os.path.join(folder, 'log.txt')
        script = SCRIPT % {'text': self.text, 'log': self.log}
        DisplayTestCase.start(self, place(ENGINE, MAKE_STACK, folder, {'stack.script': script}))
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
