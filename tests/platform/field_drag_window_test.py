#!/usr/bin/env python3
"""Dragging text and the PRIMARY selection in the real engine program in a
window on a private Xvfb server, with xdotool and xclip: selected text
dragged from one field to another moves there (the engine runs its own
drag, and its window takes the drop); text another client puts on the
PRIMARY selection is pasted by a middle click; a word selected by a double
click can be read from the PRIMARY selection by another client, and a
middle click pastes it into another field.

    field_drag_window_test.py ENGINE MAKE_STACK TOOLS_DIR WORK_DIR

The script writes the fields' texts as UTF-8 to a file when the key "#" is
typed, which it traps.
"""
import os
import shutil
import subprocess
import sys
import time
import unittest

from engine_display import DisplayTestCase, requires, arguments, place, read, wait_for

ENGINE, MAKE_STACK, TOOLS, WORK = arguments()
CLIENTS = [shutil.which(name) for name in ('Xvfb', 'xdotool', 'xclip')]


SCRIPT = '''on startUp
  set the rect of this stack to 100,120,500,420
  set the label of this stack to "Dragging"
end startUp
on openStack
  set the textFont of this stack to "DejaVu Sans"
  set the textSize of this stack to 14
  create field "F"
  set the rect of field "F" to 20,20,380,80
  put "hello world" into field "F"
  create field "G"
  set the rect of field "G" to 20,120,380,260
  put "xy" into field "G"
  create image "I"
  set the rect of image "I" to 300,280,316,290
  put empty into tData
  repeat 160 times
    put numToByte(0) & numToByte(0) & numToByte(0) & numToByte(255) after tData
  end repeat
  set the imageData of image "I" to tData
  if "%(select)s" is "yes" then select char 1 to 5 of field "F"
end openStack
on dragStart
  -- The drag shows a blue bar under the pointer.
  set the dragImage to the id of image "I"
  set the dragImageOffset to 8,5
  pass dragStart
end dragStart
on keyDown k
  if k is "#" then
    open file "%(text)s" for binary write
    write textEncode(field "F" & "|" & field "G" & "|", "UTF-8") to file "%(text)s"
    close file "%(text)s"
    exit keyDown
  end if
  pass keyDown
end keyDown
on dragEnd
  open file "%(log)s" for binary append
  write textEncode("dragEnd" && the short name of the target & return, "UTF-8") to file "%(log)s"
  close file "%(log)s"
  pass dragEnd
end dragEnd
on dragDrop
  open file "%(log)s" for binary append
  write textEncode("dragDrop" && the short name of the target & return, "UTF-8") to file "%(log)s"
  close file "%(log)s"
  pass dragDrop
end dragDrop
'''


@requires(all(CLIENTS), 'needs Xvfb, xdotool and xclip')
class FieldDrag(DisplayTestCase):
    # The simple input method of GTK composes dead keys itself.
    EXTRA_ENV = {'GTK_IM_MODULE': 'gtk-im-context-simple'}

    def setUp(self):
        super().setUp()
        self.holder = None

    def tearDown(self):
        if self.holder is not None and self.holder.poll() is None:
            self.holder.kill()
            self.holder.communicate()
        super().tearDown()

    def start(self, name, select):
        folder = os.path.join(WORK, name)
        self.text = os.path.join(folder, 'text.txt')
        self.log = os.path.join(folder, 'log.txt')
        script = SCRIPT % {'text': self.text, 'log': self.log, 'select': select}
        DisplayTestCase.start(self, place(ENGINE, MAKE_STACK, folder, {'stack.script': script}))
        found = wait_for(lambda: self.client('xdotool', 'search', '--onlyvisible', '--name', '^Dragging$').split())
        self.assertTrue(found, 'no window titled Dragging')
        self.window = found[0]
        self.client('xdotool', 'windowfocus', '--sync', self.window)
        time.sleep(0.3)

    def move(self, x, y):
        self.client('xdotool', 'mousemove', '--window', self.window, str(x), str(y))
        time.sleep(0.05)

    def texts(self):
        self.client('xdotool', 'type', '--delay', '30', '#')
        return wait_for(lambda: read(self.text))

    def test_selected_text_dragged_to_another_field_moves_there(self):
        self.start('drag', 'yes')
        # A press on "hello" (selected), then the pointer travels to the
        # right of "xy" on the first line of G and lets go there.
        self.move(40, 38)
        self.client('xdotool', 'mousedown', '1')
        for step in range(1, 11):
            self.move(40 + step * 26, 38 + step * 10)
        self.move(300, 138)
        self.move(302, 139)
        self.client('xdotool', 'mouseup', '1')
        time.sleep(0.3)
        self.assertEqual(self.texts(), ' world|xyhello|')
        self.assertEqual(read(self.log), 'dragDrop G\ndragEnd F\n')

    def test_a_middle_click_pastes_the_primary_selection(self):
        self.start('primary-paste', 'no')
        # xclip keeps the selection until another client takes it.
        self.holder = subprocess.Popen(['xclip', '-selection', 'primary', '-i', '-quiet'], env=self.env,
                                       stdin=subprocess.PIPE, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.holder.stdin.write('pasted \u00e9'.encode())
        self.holder.stdin.close()
        self.assertTrue(wait_for(lambda: self.client('xclip', '-o', '-selection', 'primary') == 'pasted \u00e9'))
        self.move(300, 138)
        self.client('xdotool', 'click', '2')
        time.sleep(0.3)
        self.assertEqual(self.texts(), 'hello world|xypasted \u00e9|')

    def test_a_word_selected_in_a_field_is_on_the_primary_selection_and_pastes(self):
        self.start('primary-offer', 'no')
        # A double click on "world" selects the word.
        self.move(75, 38)
        self.client('xdotool', 'click', '--repeat', '2', '--delay', '80', '1')
        self.assertEqual(wait_for(lambda: self.client('xclip', '-o', '-selection', 'primary')), 'world')
        # A middle click in G pastes the engine's own selection there.
        self.move(300, 138)
        self.client('xdotool', 'click', '2')
        time.sleep(0.3)
        self.assertEqual(self.texts(), 'hello world|xyworld|')


if __name__ == '__main__':
    unittest.main(argv=sys.argv[:1], verbosity=1)
