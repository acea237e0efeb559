#!/usr/bin/env python3
"""A stack opened as a menu by the real engine program in a window on a
private Xvfb server, driven with xdotool and read back with PIL: a
pulldown button whose menuName names a substack opens that stack's panel
below it (its pixels at that place), a click on one of its buttons sends
"mouseUp" to the item and "menuPick" with the label to the button, an
option menu takes the item as its label; a click outside closes the
panel; the popup command opens a stack as the menu of the object that
asked; a menu stack that closes itself lets its button go; SIGTERM while
a menu stack is up ends the run.

    menu_stack_window_test.py ENGINE MAKE_STACK TOOLS_DIR WORK_DIR
"""
import os
import shutil
import signal
import sys
import time
import unittest

from engine_display import DisplayTestCase, TIME_LIMIT, requires, arguments, place, read, wait_for

try:
    from PIL import ImageGrab
except ImportError:
    ImageGrab = None

ENGINE, MAKE_STACK, TOOLS, WORK = arguments()
CLIENTS = [shutil.which(name) for name in ('Xvfb', 'xdotool')]

# The main stack's content is at 100,120; M's menu opens below M, at
# 120,164, 120 wide and 60 high: Red, Green and Blue are 20 high each.
LEFT, TOP = 100, 120
MENU_LEFT, MENU_TOP = LEFT + 20, TOP + 44

SCRIPT = '''on startUp
  set the rect of this stack to 100,120,500,420
  set the label of this stack to "Menus"
end startUp
on openStack
  -- The menu stacks' openStack comes here too: the set-up is made once.
  global gMade
  if gMade then exit openStack
  put true into gMade
  set the rect of stack "Items" to 0,0,120,60
  set the backgroundColor of stack "Items" to "0,0,255"
  put the short name of this stack into tMain
  set the defaultStack to "Items"
  put 0 into tTop
  repeat for each item tName in "Red,Green,Blue"
    create button tName
    set the style of button tName to "rectangle"
    set the rect of button tName to 0, tTop, 120, tTop + 20
    set the backgroundColor of button tName to tName
    set the showName of button tName to false
    set the showBorder of button tName to false
    set the threeD of button tName to false
    set the opaque of button tName to true
    add 20 to tTop
  end repeat
  set the defaultStack to tMain
  set the rect of stack "Closer" to 0,0,80,40
  create button "M"
  set the rect of button "M" to 20,20,120,44
  set the menuMode of button "M" to "pulldown"
  set the menuName of button "M" to "Items"
  create button "O"
  set the rect of button "O" to 200,100,320,124
  set the menuMode of button "O" to "option"
  set the menuName of button "O" to "Items"
  create button "P"
  set the rect of button "P" to 200,200,260,224
  set the script of button "P" to "on mouseDown" & return & "popup stack " & quote & "Items" & quote & return & "end mouseDown"
  create button "C"
  set the rect of button "C" to 20,200,120,224
  set the menuMode of button "C" to "pulldown"
  set the menuName of button "C" to "Closer"
end openStack
on note pText
  open file "LOG" for binary append
  write textEncode(pText & return, "UTF-8") to file "LOG"
  close file "LOG"
end note
on mouseUp
  note the short name of the target && "up"
end mouseUp
on mouseRelease
  note the short name of the target && "release"
end mouseRelease
on menuPick p
  note the short name of the target && "pick" && p && the menuHistory of the target && the label of button "O"
end menuPick
'''

ITEMS = '''on mouseUp
  note the short name of the target && "item up"
end mouseUp
'''

CLOSER = '''on openStack
  close this stack
end openStack
'''


@requires(all(CLIENTS) and ImageGrab is not None, 'needs Xvfb, xdotool and PIL')
class MenuStacksInAWindow(DisplayTestCase):
    EXTRA_ENV = {'GSETTINGS_BACKEND': 'memory'}

    def start(self, name):
        folder = os.path.join(WORK, name)
        self.log = os.path.join(folder, 'log.txt')
        engine = place(ENGINE, MAKE_STACK, folder, {'stack.script': SCRIPT.replace('LOG', self.log),
                                                    'substacks/Items.script': ITEMS,
                                                    'substacks/Closer.script': CLOSER})
        process = DisplayTestCase.start(self, engine)
        found = wait_for(lambda: self.client('xdotool', 'search', '--onlyvisible', '--name', '^Menus$').split())
        self.assertTrue(found, 'no window titled Menus')
        time.sleep(0.5)
        return process

    def click(self, x, y):
        self.client('xdotool', 'mousemove', '--sync', str(x), str(y))
        time.sleep(0.15)
        self.client('xdotool', 'click', '1')
        time.sleep(0.4)

    def pixel(self, x, y):
        return ImageGrab.grab(bbox=(x, y, x + 1, y + 1), xdisplay=self.display).convert('RGB').getpixel((0, 0))

    def logged(self, count):
        wait_for(lambda: len(read(self.log).splitlines()) >= count, 10)
        return read(self.log)

    def test_a_named_menu_opens_below_its_button_and_a_click_picks_an_item(self):
        self.start('named-pick')
        below = self.pixel(MENU_LEFT + 60, MENU_TOP + 50)
        self.click(LEFT + 40, TOP + 30)
        # The panel at its place: its items in their colours.
        self.assertTrue(wait_for(lambda: self.pixel(MENU_LEFT + 60, MENU_TOP + 10) == (255, 0, 0), 10),
                        self.pixel(MENU_LEFT + 60, MENU_TOP + 10))
        self.assertEqual(self.pixel(MENU_LEFT + 60, MENU_TOP + 50), (0, 0, 255))
        self.assertEqual(self.pixel(MENU_LEFT + 60, MENU_TOP + 30)[1] > 100, True)
        self.click(MENU_LEFT + 60, MENU_TOP + 50)
        self.assertEqual(self.logged(2), 'Blue item up\nM pick Blue 3 \n')
        # The panel is gone.
        self.assertTrue(wait_for(lambda: self.pixel(MENU_LEFT + 60, MENU_TOP + 50) == below, 10))

    def test_an_option_menu_takes_the_item_as_its_label_and_a_click_outside_closes(self):
        self.start('option-pick')
        self.click(LEFT + 260, TOP + 112)
        time.sleep(0.3)
        # Centred over the button, its first item on the button's middle.
        top = TOP + 112 - 10
        left = LEFT + 202 + (96 - 120) // 2
        self.assertEqual(self.pixel(left + 60, top + 10), (255, 0, 0))
        self.click(left + 60, top + 30)
        self.assertEqual(self.logged(2), 'Green item up\nO pick Green 2 Green\n')
        # Open again, then a click outside closes it with nothing picked.
        self.click(LEFT + 260, TOP + 112)
        time.sleep(0.3)
        self.click(LEFT + 380, TOP + 280)
        self.assertEqual(self.logged(3), 'Green item up\nO pick Green 2 Green\nO release\n')
        self.assertNotEqual(self.pixel(left + 60, top + 50), (0, 0, 255))

    def test_popup_opens_a_stack_as_the_menu_of_the_object_that_asked(self):
        self.start('popup-stack')
        self.click(LEFT + 230, TOP + 212)
        # At the pointer, as the press left it.
        self.assertTrue(wait_for(lambda: self.pixel(LEFT + 230 + 60, TOP + 212 + 50) == (0, 0, 255), 10))
        self.click(LEFT + 230 + 60, TOP + 212 + 10)
        self.assertEqual(self.logged(1), 'Red item up\n')
        time.sleep(0.3)
        self.assertEqual(read(self.log), 'Red item up\n')

    def test_a_menu_stack_that_closes_itself_lets_its_button_go(self):
        self.start('closer')
        self.click(LEFT + 40, TOP + 212)
        self.click(LEFT + 40, TOP + 212)
        # No pick or release of C's, and M's menu opens and picks after it as
        # ever. (The release of a click whose menu closed itself as it
        # opened reaches C as "mouseUp" when the window system delivers it
        # after the menu's grab ended.)
        self.click(LEFT + 40, TOP + 30)
        time.sleep(0.3)
        self.click(MENU_LEFT + 60, MENU_TOP + 10)
        wait_for(lambda: 'M pick' in read(self.log), 10)
        lines = [line for line in read(self.log).splitlines() if line != 'C up']
        self.assertEqual(lines, ['Red item up', 'M pick Red 1 '])

    def test_sigterm_while_a_menu_stack_is_up_ends_the_run(self):
        process = self.start('sigterm')
        self.click(LEFT + 40, TOP + 30)
        self.assertTrue(wait_for(lambda: self.pixel(MENU_LEFT + 60, MENU_TOP + 10) == (255, 0, 0), 10))
        sent = time.monotonic()
        process.send_signal(signal.SIGTERM)
        try:
            _, errors = process.communicate(timeout=TIME_LIMIT)
        except Exception:
            process.kill()
            process.communicate()
            self.fail('the engine did not end after SIGTERM')
        self.assertEqual(process.returncode, 128 + signal.SIGTERM, errors.decode('utf-8', 'replace'))
        self.assertLess(time.monotonic() - sent, 1.0)


if __name__ == '__main__':
    unittest.main(argv=sys.argv[:1], verbosity=1)
