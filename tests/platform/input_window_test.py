#!/usr/bin/env python3
"""The real engine program on a display of its own, worked by the user with
xdotool: what its scripts hear of the keyboard and the pointer.

    input_window_test.py ENGINE MAKE_STACK TOOLS_DIR WORK_DIR

A modifier key pressed and released alone changes only the modifiers: it
sends no key message, and the key typed with it is the only one heard. Tab and Shift-Tab (the tab key
with Shift held) move the keyboard focus forwards and back through the
fields that take it. When a modal stack closes, the stack that had the
focus before takes it back and its field the keys; the closed stack is no
longer the clicked stack, the mouse stack or the focused one. A script that
waits without handling messages sees the mouse button and Shift go down and
up as they do, and the mouseClick takes a click and makes it the last
click. The
screenMouseLoc reads the pointer on the screen where xdotool put it, and
setting it moves the pointer there; the mouseLoc of a window at a place of
its own, and of one shown at twice its size, is the same point in the card
as the clickLoc.
"""
import os
import re
import shutil
import sys
import time
import unittest

from engine_display import DisplayTestCase, arguments, place as place_in, read, wait_for

ENGINE, MAKE_STACK, TOOLS, WORK = arguments()

# A stack of one card in a window of 300 x 200 at (100, 100), holding what
# BUILD makes; "note" adds a line to the log.
STACK = '''on startUp
  set the rect of this stack to 100,100,400,300
  set the label of this stack to "Input"
BUILD
end startUp
on openStack
  note "ready"
end openStack
on note pText
  open file "LOG" for append
  write pText & return to file "LOG"
  close file "LOG"
end note
'''


def place(name, script, build):
    """A folder WORK/name with the engine and a project whose stack script
    is STACK making [build], followed by [script]; the engine's path and
    the log's."""
    folder = os.path.join(WORK, name)
    log = os.path.join(folder, 'log.txt')
    text = (STACK.replace('BUILD\n', build) + script).replace('LOG', log)
    return place_in(ENGINE, MAKE_STACK, folder, {'stack.script': text}), log


def noted(log):
    return read(log).splitlines()


class Input(DisplayTestCase):
    def setUp(self):
        missing = [tool for tool in ('Xvfb', 'xdotool') if shutil.which(tool) is None]
        self.assertEqual(missing, [], 'the test needs these')
        super().setUp()

    def open(self, name, script, build=''):
        """Starts a project of [script] whose card holds what [build] makes,
        and waits for its window, with the pointer over it and the keyboard
        focus in it; the log's path."""
        engine, log = place(name, script, build)
        self.start(engine)
        self.assertTrue(wait_for(lambda: 'ready' in noted(log)), read(log))
        window = wait_for(lambda: self.client('xdotool', 'search', '--onlyvisible', '--name', '^Input$').split())
        self.assertTrue(window)
        self.client('xdotool', 'mousemove', '--sync', '250', '200')
        self.client('xdotool', 'windowfocus', '--sync', window[0])
        return log

    def test_a_modifier_key_alone_sends_no_key_message(self):
        log = self.open('modifiers', '''on rawKeyDown pKey
  note "rawKeyDown" && pKey
  pass rawKeyDown
end rawKeyDown
on rawKeyUp pKey
  note "rawKeyUp" && pKey
  pass rawKeyUp
end rawKeyUp
on keyDown pKey
  note "keyDown" && pKey
end keyDown
on commandKeyDown pKey
  note "commandKeyDown" && pKey
end commandKeyDown
on optionKeyDown pKey
  note "optionKeyDown" && pKey
end optionKeyDown
on mouseUp
  note "done"
end mouseUp
''')
        start = len(noted(log))
        # Each modifier alone, then each with a letter; a click ends it.
        for keys in ('Shift_L', 'Control_L', 'Alt_L', 'shift+a', 'ctrl+b', 'alt+c', 'd'):
            self.client('xdotool', 'key', keys)
        self.client('xdotool', 'click', '1')
        self.assertTrue(wait_for(lambda: 'done' in noted(log)), read(log))
        # Only the letters are keys: raw key codes 65 ("A"), 98, 99, 100,
        # each with its modifier held (its message says which) and let go
        # before the next.
        self.assertEqual(noted(log)[start:], [
            'rawKeyDown 65', 'keyDown A', 'rawKeyUp 65',
            'rawKeyDown 98', 'commandKeyDown b', 'rawKeyUp 98',
            'rawKeyDown 99', 'optionKeyDown c', 'rawKeyUp 99',
            'rawKeyDown 100', 'keyDown d', 'rawKeyUp 100',
            'done'])

    def test_the_screen_mouse_loc_reads_and_moves_the_pointer(self):
        log = self.open('pointer', '''on mouseUp
  note "clicked" && the screenMouseLoc && the mouseLoc && the clickLoc
  set the screenMouseLoc to 333,244
  note "moved" && the screenMouseLoc && the mouseLoc
end mouseUp
''')
        self.client('xdotool', 'mousemove', '--sync', '150', '170')
        self.client('xdotool', 'click', '1')
        self.assertTrue(wait_for(lambda: any(line.startswith('moved') for line in noted(log))), read(log))
        # The window's top left is (100, 100) on the screen.
        self.assertIn('clicked 150,170 50,70 50,70', noted(log))
        self.assertIn('moved 333,244 233,144', noted(log))
        where = self.client('xdotool', 'getmouselocation')
        self.assertEqual(re.findall(r'[xy]:(\d+)', where), ['333', '244'], where)

    def test_tab_and_shift_tab_move_the_focus_through_the_fields_both_ways(self):
        log = self.open('tabs', '''on rawKeyDown pKey
  note "rawKeyDown" && pKey
  pass rawKeyDown
end rawKeyDown
on tabKey
  note "tabKey" && the short name of the target
  pass tabKey
end tabKey
on openField
  note "openField" && the short name of the target
end openField
on exitField
  note "exitField" && the short name of the target
end exitField
on mouseUp
  note "done"
end mouseUp
''', build='''  create field "One"
  set the rect of it to 20,20,200,50
  create field "Skipped"
  set the rect of it to 20,70,200,100
  set the traversalOn of it to false
  create field "Three"
  set the rect of it to 20,120,200,150
''')
        # Into field "One" (card 60,35), then Tab, Shift-Tab twice, and a
        # click on the card to end.
        self.client('xdotool', 'mousemove', '--sync', '160', '135')
        self.client('xdotool', 'click', '1')
        self.assertTrue(wait_for(lambda: 'openField One' in noted(log)), read(log))
        start = len(noted(log))
        for keys in ('Tab', 'shift+Tab', 'shift+Tab'):
            self.client('xdotool', 'key', keys)
        self.client('xdotool', 'mousemove', '--sync', '350', '280')
        self.client('xdotool', 'click', '1')
        self.assertTrue(wait_for(lambda: 'done' in noted(log)), read(log))
        # Shift-Tab is the tab key (65289) with Shift held, so the focus
        # goes back; it skips the field without traversalOn and wraps round
        # at the first field.
        self.assertEqual(noted(log)[start:], [
            'rawKeyDown 65289', 'tabKey One', 'exitField One', 'openField Three',
            'rawKeyDown 65289', 'tabKey Three', 'exitField Three', 'openField One',
            'rawKeyDown 65289', 'tabKey One', 'exitField One', 'openField Three',
            'exitField Three', 'done'])


    def test_the_focus_goes_back_to_the_last_window_when_a_modal_stack_closes(self):
        log = self.open('modal', '''on mouseUp
  if the short name of this stack is "Input" and word 1 of the target is "card" then send "askModal" to me in 10 milliseconds
end mouseUp
on askModal
  note "modal"
  modal stack "Modal"
  note "back" && "[" & the clickStack & "]" && "[" & the mouseStack & "]" && "[" & the focusedObject & "]"
end askModal
on suspendStack
  note "suspendStack" && the short name of this stack
end suspendStack
on resumeStack
  note "resumeStack" && the short name of this stack
end resumeStack
on keyDown pKey
  note "keyDown" && pKey && the short name of the target && the short name of this stack
  pass keyDown
end keyDown
''', build='''  set the name of this stack to "Input"
  create field "F"
  set the rect of it to 20,20,200,60
  create stack "Modal"
  set the mainStack of stack "Modal" to "Input"
  set the rect of stack "Modal" to 500,100,700,200
  set the defaultStack to "Modal"
  create button "Close"
  set the rect of it to 20,20,120,50
  set the script of it to "on mouseUp" & return & "close this stack" & return & "end mouseUp"
  set the defaultStack to "Input"
''')
        # A key into the field, then a click on the card opens the modal
        # stack, 200 by 100, centred on the stack: at (150, 150); its button
        # closes it.
        self.client('xdotool', 'mousemove', '--sync', '150', '135')
        self.client('xdotool', 'click', '1')
        self.client('xdotool', 'key', 'a')
        self.assertTrue(wait_for(lambda: 'keyDown a F Input' in noted(log)), read(log))
        self.client('xdotool', 'mousemove', '--sync', '350', '250')
        self.client('xdotool', 'click', '1')
        self.assertTrue(wait_for(lambda: 'modal' in noted(log) and
                                 self.client('xdotool', 'search', '--onlyvisible', '--name', '^Modal$').split()),
                        read(log))
        start = len(noted(log))
        self.client('xdotool', 'mousemove', '--sync', '200', '185')
        self.client('xdotool', 'click', '1')
        self.assertTrue(wait_for(lambda: 'resumeStack Input' in noted(log)), read(log))
        self.client('xdotool', 'key', 'b')
        self.assertTrue(wait_for(lambda: 'keyDown b F Input' in noted(log)), read(log))
        # The closed stack is no longer the clicked one, the one under the
        # pointer or the focused one; the main stack takes the focus back
        # and its field the keys.
        # (The pointer is left over the main stack, which may be the stack
        # under it by then.)
        lines = noted(log)[start:]
        self.assertIn(lines[0], ('back [] [] []', 'back [] [Input] []'))
        self.assertEqual(lines[1:], ['resumeStack Input', 'keyDown b F Input'])

    def test_a_script_waiting_without_messages_sees_the_buttons_and_the_modifiers_change(self):
        log = self.open('waiting', '''on mouseDown
  note "mouseDown"
  repeat while the mouse is down
    wait 10 milliseconds
  end repeat
  note "released" && the mouseLoc
end mouseDown
on mouseUp
  note "mouseUp"
end mouseUp
on keyDown pKey
  if pKey is "w" then send "waitForShift" to me in 10 milliseconds
end keyDown
on waitForShift
  note "waiting"
  wait until the shiftKey is down
  note "shift down"
  wait while the shiftKey is down
  note "shift up"
end waitForShift
''')
        # A mouseDown handler holding on while the button is down: the
        # release ends its loop although no event is handled meanwhile.
        self.client('xdotool', 'mousemove', '--sync', '150', '140')
        self.client('xdotool', 'mousedown', '1')
        self.assertTrue(wait_for(lambda: 'mouseDown' in noted(log)), read(log))
        self.client('xdotool', 'mousemove', '--sync', '200', '180')
        time.sleep(0.5)
        self.assertNotIn('mouseUp', noted(log))
        self.assertFalse(any(line.startswith('released') for line in noted(log)), read(log))
        self.client('xdotool', 'mouseup', '1')
        self.assertTrue(wait_for(lambda: 'mouseUp' in noted(log)), read(log))
        # The pointer moved to (200, 180) on the screen: (100, 80) in the card.
        self.assertEqual(noted(log)[-3:], ['mouseDown', 'released 100,80', 'mouseUp'])
        # A handler waiting for Shift, and then for its release.
        self.client('xdotool', 'key', 'w')
        self.assertTrue(wait_for(lambda: 'waiting' in noted(log)), read(log))
        time.sleep(0.3)
        self.client('xdotool', 'keydown', 'Shift_L')
        self.assertTrue(wait_for(lambda: 'shift down' in noted(log)), read(log))
        time.sleep(0.3)
        self.assertNotIn('shift up', noted(log))
        self.client('xdotool', 'keyup', 'Shift_L')
        self.assertTrue(wait_for(lambda: 'shift up' in noted(log)), read(log))

    def test_the_mouse_click_takes_a_click_and_sets_the_click_loc(self):
        log = self.open('clicked', '''on keyDown pKey
  if pKey is "c" then send "waitForClick" to me in 10 milliseconds
end keyDown
on waitForClick
  note "waiting"
  wait until the mouseClick
  note "clicked" && the clickLoc
end waitForClick
on mouseDown
  note "mouseDown"
end mouseDown
on mouseUp
  note "mouseUp"
end mouseUp
''')
        self.client('xdotool', 'key', 'c')
        self.assertTrue(wait_for(lambda: 'waiting' in noted(log)), read(log))
        start = noted(log).index('waiting')
        self.client('xdotool', 'mousemove', '--sync', '160', '150')
        self.client('xdotool', 'click', '1')
        self.assertTrue(wait_for(lambda: any(line.startswith('clicked') for line in noted(log))), read(log))
        time.sleep(0.5)
        # The click is the last click, at (60, 50) in the card, and it is
        # taken: no mouseDown or mouseUp follows for it.
        self.assertEqual(noted(log)[start:], ['waiting', 'clicked 60,50'])

    def test_the_mouse_loc_of_a_scaled_window_is_the_card_point_under_the_pointer(self):
        log = self.open('scaled', '''on mouseUp
  note "clicked" && the clickLoc && the mouseLoc
end mouseUp
''', build='''  set the scaleFactor of this stack to 2
''')
        window = self.client('xdotool', 'search', '--onlyvisible', '--name', '^Input$').split()[0]
        where = self.client('xdotool', 'getwindowgeometry', window)
        left, top = (int(value) for value in re.search(r'Position: (-?\d+),(-?\d+)', where).groups())
        width, height = (int(value) for value in re.search(r'Geometry: (\d+)x(\d+)', where).groups())
        # The card of 300 by 200 is shown twice as large.
        self.assertEqual((width, height), (600, 400), where)
        self.client('xdotool', 'mousemove', '--sync', str(left + 130), str(top + 90))
        self.client('xdotool', 'click', '1')
        self.assertTrue(wait_for(lambda: any(line.startswith('clicked') for line in noted(log))), read(log))
        # The point 130, 90 into the window is 65, 45 in the card, for the
        # click and for the pointer alike.
        self.assertIn('clicked 65,45 65,45', noted(log))

if __name__ == '__main__':
    os.makedirs(WORK, exist_ok=True)
    unittest.main(argv=sys.argv[:1])
