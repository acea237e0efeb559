#!/usr/bin/env python3
"""Keys in a list field of the real engine program in a window on a
private Xvfb server, with xdotool: the arrow keys move the hilite from the
focused line as a click would, so that with multipleHilites a shifted
arrow grows the hilited run from its anchor and a plain arrow leaves one
line hilited; without multipleHilites shift changes nothing.

    field_list_window_test.py ENGINE MAKE_STACK TOOLS_DIR WORK_DIR

The card writes the hilitedLines of the list each time it hears
"selectionChanged".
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
  set the label of this stack to "Lists"
end startUp
on openStack
  set the textFont of this stack to "DejaVu Sans"
  set the textSize of this stack to 14
  create field "L"
  set the rect of field "L" to 20,20,380,260
  set the listBehavior of field "L" to true
  set the multipleHilites of field "L" to %(multiple)s
  repeat with i = 1 to 8
    put "line" && i into line i of field "L"
  end repeat
end openStack
on selectionChanged
  open file "%(log)s" for binary append
  write the hilitedLines of the target & return to file "%(log)s"
  close file "%(log)s"
end selectionChanged
'''


@requires(all(CLIENTS), 'needs Xvfb and xdotool')
class ListKeys(DisplayTestCase):

    def run_keys(self, name, multiple, keys):
        folder = os.path.join(WORK, name)
        log = os.path.join(folder, 'log.txt')
        self.start(place(ENGINE, MAKE_STACK, folder,
                         {'stack.script': SCRIPT % {'log': log, 'multiple': multiple}}))
        found = wait_for(lambda: self.client('xdotool', 'search', '--onlyvisible', '--name', '^Lists$').split())
        self.assertTrue(found, 'no window titled Lists')
        window = found[0]
        self.client('xdotool', 'windowfocus', '--sync', window)
        time.sleep(0.3)
        # Line 2 of the list: its lines of DejaVu Sans at 14 are 18 pixels
        # high, the first from 24 to 42 in the window.
        self.client('xdotool', 'mousemove', '--window', window, '60', '51')
        self.client('xdotool', 'click', '1')
        self.assertEqual(wait_for(lambda: read(log)), '2\n')
        for key in keys:
            self.client('xdotool', 'key', key)
            time.sleep(0.1)
        wait_for(lambda: read(log).count('\n') == len(keys) + 1, 10)
        return read(log).split('\n')[1:-1]

    def test_shifted_arrows_grow_the_run_when_multiple_lines_may_be_hilited(self):
        keys = ['shift+Down', 'shift+Down', 'Down', 'shift+Up', 'shift+Up', 'Up']
        self.assertEqual(self.run_keys('multiple', 'true', keys), ['2,3', '2,3,4', '5', '4,5', '3,4,5', '2'])

    def test_shift_changes_nothing_when_one_line_may_be_hilited(self):
        keys = ['shift+Down', 'shift+Down', 'Up']
        self.assertEqual(self.run_keys('single', 'false', keys), ['3', '4', '3'])


if __name__ == '__main__':
    unittest.main(argv=sys.argv[:1], verbosity=1)
