#!/usr/bin/env python3
"""Menus as stacks shown by the real engine program in a window on a
private Xvfb server, driven with xdotool and read back with PIL.

A stack a menuName names: a pulldown button opens that stack's panel
below it (its pixels at that place), a click on one of its buttons sends
"mouseUp" to the item and "menuPick" with the label to the button, an
option menu takes the item as its label; a click outside closes the
panel; the popup command opens a stack as the menu of the object that
asked; a menu stack that closes itself lets its button go; SIGTERM while
a menu stack is up ends the run.

A menu made from a button's menu text: a pulldown's items of 4 more than
the text height below the button (the one under the pointer in the hilite
colour), its cascade beside the item that opens it and picked as the path
"Green|Lime", a disabled item picking nothing, the arrows, Return,
Escape, a mnemonic and an accelerator, the open menu moving to the next
pulldown with the pointer and the arrows; an option menu (Motif look) with
its current item on the button's middle and the label following the
pick; a popup menu at the pointer; a combo box's list below it, scrolled
from its scrollbar when it has more lines than it shows and a line a move
while it is held with the pointer below it, picked with the keys too; a
menu
taller than the screen clipped with an arrow strip that scrolls it; an
empty menu text, a button deleted while its menu is up, and SIGTERM while
one is up.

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


# The built menus' stack: the main stack's content is at 100,120 again.
# Every menu button draws its text 16 high, so that an item is 20 high, in
# yellow with a blue hilite.
BUILT = r"""on startUp
  set the rect of this stack to 100,120,600,520
  set the label of this stack to "Menus"
  LOOK
end startUp
on openStack
  global gMade
  if gMade then exit openStack
  put true into gMade
  make "PD", "pulldown", "20,20,120,44", "Red" & return & "Green" & return & tab & "Lime" & return & "(Gray" & return & "-" & return & "&Blue/B"
  set the showBorder of button "PD" to false
  make "PE", "pulldown", "130,20,230,44", "Cyan" & return & "Magenta"
  set the showBorder of button "PE" to false
  make "OP", "option", "200,100,320,124", "One" & return & "Two" & return & "Three"
  set the menuHistory of button "OP" to 2
  make "PU", "popup", "200,200,260,224", "Cut" & return & "Copy" & return & "Paste"
  make "CB", "comboBox", "20,300,160,324", "Alpha" & return & "Beta" & return & "Gamma"
  repeat with i = 1 to 60
    put "Item" && i & return after tLong
  end repeat
  make "CL", "comboBox", "200,300,340,324", "L1" & return & "L2" & return & "L3" & return & "L4" & return & "L5" & return & "L6" & return & "L7" & return & "L8"
  -- The combo boxes' entries would take the keys from the window.
  set the traversalOn of button "CB" to false
  set the traversalOn of button "CL" to false
  make "LG", "pulldown", "360,20,440,44", line 1 to -1 of tLong
  set the showBorder of button "LG" to false
  make "EM", "popup", "20,200,100,224", empty
  make "DL", "pulldown", "360,300,440,324", "Going" & return & "Gone"
  set the showBorder of button "DL" to false
end openStack
on make pName, pMode, pRect, pText
  create button pName
  set the style of button pName to "menu"
  set the menuMode of button pName to pMode
  set the rect of button pName to pRect
  set the textHeight of button pName to 16
  set the backgroundColor of button pName to "255,255,0"
  set the hiliteColor of button pName to "0,0,255"
  set the text of button pName to pText
end make
on note pText
  open file "LOG" for binary append
  write textEncode(pText & return, "UTF-8") to file "LOG"
  close file "LOG"
end note
on menuPick p
  note the short name of the target && "pick" && p && the menuHistory of the target && the label of the target
end menuPick
on mouseRelease
  note the short name of the target && "release"
end mouseRelease
on mouseDown
  if the short name of the target is "DL" then send "zap" to this card in 1500 milliseconds
end mouseDown
on zap
  delete button "DL"
  note "deleted" && (there is a button "DL")
end zap
"""

YELLOW, BLUE, BLACK = (255, 255, 0), (0, 0, 255), (0, 0, 0)
ITEM = 20  # 4 more than the text height
STRIP = 16  # a clipped menu's arrow strip


@requires(all(CLIENTS) and ImageGrab is not None, 'needs Xvfb, xdotool and PIL')
class MenusBuiltFromTextInAWindow(DisplayTestCase):
    EXTRA_ENV = {'GSETTINGS_BACKEND': 'memory'}

    def start(self, name, look=None):
        """Runs the engine on the built menus' stack, in [look] when given
        (else in the GTK theme), with an empty log once it is up."""
        folder = os.path.join(WORK, 'built-' + name)
        self.log = os.path.join(folder, 'log.txt')
        script = BUILT.replace('LOG', self.log)
        script = script.replace('LOOK', 'set the lookAndFeel to "%s"' % look if look else '')
        engine = place(ENGINE, MAKE_STACK, folder, {'stack.script': script})
        process = DisplayTestCase.start(self, engine)
        found = wait_for(lambda: self.client('xdotool', 'search', '--onlyvisible', '--name', '^Menus$').split())
        self.assertTrue(found, 'no window titled Menus')
        self.window = found[0]
        # (Setting OP's menu history sent it "menuPick" as the stack opened.)
        self.assertTrue(wait_for(lambda: 'OP pick' in read(self.log), 10), read(self.log))
        os.remove(self.log)
        # Items are inset by 2 round them, by 1 in the Macintosh look.
        self.inset = 1 if look == 'Macintosh' else 2
        time.sleep(0.3)
        return process

    def move(self, x, y):
        self.client('xdotool', 'mousemove', '--sync', str(x), str(y))
        time.sleep(0.3)

    def click(self, x, y):
        self.move(x, y)
        self.client('xdotool', 'click', '1')
        time.sleep(0.4)

    def key(self, name):
        self.client('xdotool', 'key', name)
        time.sleep(0.3)

    def pixel(self, x, y):
        return ImageGrab.grab(bbox=(x, y, x + 1, y + 1), xdisplay=self.display).convert('RGB').getpixel((0, 0))

    def logged(self, count):
        wait_for(lambda: len(read(self.log).splitlines()) >= count, 10)
        return read(self.log)

    def row(self, top, index, gaps=0):
        """The screen y of the middle of item [index] of a menu whose top
        is [top], with [gaps] separators (2 high, 2 clear above and below)
        above it."""
        return top + self.inset + index * ITEM + gaps * 6 + ITEM // 2

    def right_edge(self, x, y, colour=YELLOW):
        """The last x of [colour] on row [y] within 300 right of [x]: a
        menu's items' right edge."""
        image = ImageGrab.grab(bbox=(x, y, x + 300, y + 1), xdisplay=self.display).convert('RGB')
        found = [x + i for i in range(300) if image.getpixel((i, 0)) == colour]
        return found[-1] if found else x

    def test_a_pulldown_shows_its_items_hilites_under_the_pointer_and_picks_a_cascade(self):
        self.start('pulldown')
        left, top = LEFT + 20, TOP + 44  # below the button, at its left edge
        x = left + self.inset + 2
        below = self.pixel(x, self.row(top, 1))
        self.click(LEFT + 40, TOP + 30)
        # The first item has the focus a click leaves in the menu; the
        # others are in the button's colour, 20 apart, Blue below the
        # separator.
        self.assertTrue(wait_for(lambda: self.pixel(x, self.row(top, 0)) == BLUE, 10), self.pixel(x, self.row(top, 0)))
        self.assertEqual(self.pixel(x, self.row(top, 1)), YELLOW)
        self.assertEqual(self.pixel(x, self.row(top, 3, 1)), YELLOW)
        self.assertNotEqual(self.pixel(x, self.row(top, 3, 1) + ITEM), YELLOW)
        # The item under the pointer is hilited, the others not.
        self.move(x + 4, self.row(top, 3, 1))
        self.assertTrue(wait_for(lambda: self.pixel(x, self.row(top, 3, 1)) == BLUE, 10))
        self.assertEqual(self.pixel(x, self.row(top, 0)), YELLOW)
        # Green opens its level beside it, 4 left of its right edge and 4
        # above its top; Lime, under the pointer, is picked as the path.
        right = self.right_edge(x, self.row(top, 1))
        self.move(x + 4, self.row(top, 1))
        sub_left, sub_top = right + 1 - 4, top + self.inset + ITEM - 4
        sub_x = sub_left + self.inset + 2
        self.assertTrue(wait_for(lambda: self.pixel(sub_x, self.row(sub_top, 0)) == YELLOW, 10),
                        (sub_x, self.row(sub_top, 0), self.pixel(sub_x, self.row(sub_top, 0))))
        self.move(right - 10, self.row(top, 1))
        self.move(sub_x + 6, self.row(sub_top, 0))
        self.assertTrue(wait_for(lambda: self.pixel(sub_x, self.row(sub_top, 0)) == BLUE, 10))
        self.client('xdotool', 'click', '1')
        self.assertEqual(self.logged(1), 'PD pick Green|Lime 1 \n')
        # Both levels are gone.
        self.assertTrue(wait_for(lambda: self.pixel(x, self.row(top, 1)) == below, 10))
        self.assertNotEqual(self.pixel(sub_x, self.row(sub_top, 0)), YELLOW)
        # A disabled item picks nothing: the menu closes with a release.
        self.click(LEFT + 40, TOP + 30)
        self.click(x + 4, self.row(top, 2))
        self.assertEqual(self.logged(2), 'PD pick Green|Lime 1 \nPD release\n')
        # Blue, below the separator: the menu history is its place among the
        # items of its level.
        self.click(LEFT + 40, TOP + 30)
        self.click(x + 4, self.row(top, 3, 1))
        self.assertEqual(self.logged(3).splitlines()[-1], 'PD pick Blue 5 ')

    def test_keys_move_in_a_pulldown_open_its_cascade_and_pick(self):
        self.start('keys')
        left, top = LEFT + 20, TOP + 44
        x = left + self.inset + 2
        self.client('xdotool', 'windowfocus', '--sync', self.window)
        # (The pointer stays on the button: the first item keeps the focus
        # the click gave it.) Down skips the disabled item; Return picks.
        self.click(LEFT + 40, TOP + 30)
        self.assertTrue(wait_for(lambda: self.pixel(x, self.row(top, 0)) == BLUE, 10))
        self.key('Down')
        self.assertTrue(wait_for(lambda: self.pixel(x, self.row(top, 1)) == BLUE, 10))
        self.assertEqual(self.pixel(x, self.row(top, 0)), YELLOW)
        self.key('Down')
        self.assertTrue(wait_for(lambda: self.pixel(x, self.row(top, 3, 1)) == BLUE, 10))
        self.key('Return')
        self.assertEqual(self.logged(1), 'PD pick Blue 5 \n')
        # Right on Green opens its level with Lime focused; Return picks
        # the path (the owner's menu history stays).
        self.click(LEFT + 40, TOP + 30)
        self.key('Down')
        self.key('Right')
        self.key('Return')
        self.assertEqual(self.logged(2).splitlines()[-1], 'PD pick Green|Lime 5 ')
        # Escape closes with nothing picked.
        self.click(LEFT + 40, TOP + 30)
        self.assertTrue(wait_for(lambda: self.pixel(x, self.row(top, 1)) == YELLOW, 10))
        self.key('Escape')
        self.assertTrue(wait_for(lambda: self.pixel(x, self.row(top, 1)) != YELLOW, 10))
        # The mnemonic of "&Blue" picks it.
        self.click(LEFT + 40, TOP + 30)
        self.key('b')
        self.assertEqual(self.logged(3).splitlines()[-1], 'PD pick Blue 5 ')
        # Blue's accelerator, command (control here) with B, picks it with
        # the menu closed.
        self.key('ctrl+b')
        self.assertEqual(self.logged(4).splitlines()[-1], 'PD pick Blue 5 ')
        self.assertEqual(len(read(self.log).splitlines()), 4, read(self.log))

    def test_the_pointer_and_the_arrows_move_an_open_menu_to_the_next_pulldown(self):
        self.start('switch')
        x_pd, x_pe, top = LEFT + 20 + self.inset + 2, LEFT + 130 + self.inset + 2, TOP + 44
        self.client('xdotool', 'windowfocus', '--sync', self.window)
        self.click(LEFT + 40, TOP + 30)
        self.assertTrue(wait_for(lambda: self.pixel(x_pd, self.row(top, 1)) == YELLOW, 10))
        # Onto PE: its menu opens below it and PD's closes. (PE's items'
        # right part is clear of PD's wider menu.)
        self.move(LEFT + 180, TOP + 30)
        self.assertTrue(wait_for(lambda: self.pixel(x_pe, self.row(top, 1)) == YELLOW, 10))
        self.assertTrue(wait_for(lambda: self.pixel(x_pd, self.row(top, 2)) != YELLOW, 10))
        x_clear = self.right_edge(x_pe, self.row(top, 1)) - 2
        # Left goes back to PD, the pulldown before it, with its first item
        # focused; Return picks it.
        self.key('Left')
        self.assertTrue(wait_for(lambda: self.pixel(x_pd, self.row(top, 0)) == BLUE, 10))
        self.assertTrue(wait_for(lambda: self.pixel(x_clear, self.row(top, 1)) != YELLOW, 10))
        self.key('Return')
        self.assertEqual(self.logged(1), 'PD pick Red 1 \n')

    def test_an_option_menu_lines_its_item_up_with_the_button_and_takes_the_pick_as_label(self):
        # In the Macintosh look the option menu is made of items.
        self.start('option', 'Macintosh')
        middle, x = TOP + 112, LEFT + 230
        self.click(x, middle)
        # Two, the current item, is on the button's middle under the
        # pointer (hilited); One above it and Three below it are not. (The
        # items are at least 84 wide, centred on the button less its arrow:
        # their right part, clear of the text, is read.)
        clear = LEFT + 275
        self.assertTrue(wait_for(lambda: self.pixel(clear, middle) == BLUE, 10), self.pixel(clear, middle))
        self.assertEqual(self.pixel(clear, middle - ITEM), YELLOW)
        self.assertEqual(self.pixel(clear, middle + ITEM), YELLOW)
        self.click(x, middle + ITEM)
        self.assertEqual(self.logged(1), 'OP pick Three 3 Three\n')

    def test_a_popup_opens_at_the_pointer_and_a_combo_box_lists_its_lines_below_it(self):
        self.start('popup-combo', 'Windows 95')
        # The popup's top left corner is at the pointer; a second click
        # picks Copy, the second item.
        px, py = LEFT + 230, TOP + 212
        below = self.pixel(px + 10, py + self.inset + ITEM + 10)
        self.click(px, py)
        self.assertTrue(wait_for(lambda: self.pixel(px + self.inset + 3, py + self.inset + 3) == YELLOW, 10),
                        self.pixel(px + self.inset + 3, py + self.inset + 3))
        self.move(px + self.inset + 6, py + self.inset + ITEM + 10)
        self.assertTrue(wait_for(lambda: self.pixel(px + self.inset + 2, py + self.inset + ITEM + 10) == BLUE, 10))
        self.assertEqual(self.pixel(px + self.inset + 2, py + self.inset + 10), YELLOW)
        self.client('xdotool', 'click', '1')
        self.assertEqual(self.logged(1), 'PU pick Copy 2 \n')
        self.assertTrue(wait_for(lambda: self.pixel(px + 10, py + self.inset + ITEM + 10) == below, 10))
        # The combo box's list is below it, as wide as it; its lines are 16
        # high below a margin of 6 in a list inset by 1.
        # (The line under the pointer is hilited.)
        list_top = TOP + 324
        line = list_top + 1 + 6 + 16 + 8
        before = self.pixel(LEFT + 100, line)
        self.click(LEFT + 150, TOP + 312)
        self.move(LEFT + 40, line)
        self.assertTrue(wait_for(lambda: self.pixel(LEFT + 100, line) != before, 10))
        self.assertEqual(self.pixel(LEFT + 100, line + 16), before)
        self.client('xdotool', 'click', '1')
        self.assertEqual(self.logged(2).splitlines()[-1], 'CB pick Beta 2 Beta')
        # Eight lines show five with a scrollbar at the list's right; a
        # click on its down arrow scrolls a line and picks nothing, and the
        # first line shown is then L2.
        self.click(LEFT + 330, TOP + 312)
        self.click(LEFT + 200 + 140 - 6, list_top + 5 * 16 + 4 - 6)
        time.sleep(0.3)
        self.assertEqual(len(read(self.log).splitlines()), 2, read(self.log))
        self.click(LEFT + 220, list_top + 1 + 6 + 8)
        self.assertEqual(self.logged(3).splitlines()[-1], 'CL pick L2 2 L2')
        # The keys reach an open list rather than the entry: down to the
        # third line, and Return picks it.
        self.client('xdotool', 'windowfocus', '--sync', self.window)
        self.click(LEFT + 150, TOP + 312)
        for _ in range(3):
            self.key('Down')
        self.key('Return')
        self.assertEqual(self.logged(4).splitlines()[-1], 'CB pick Gamma 3 Gamma')

    def test_a_combo_box_list_held_with_the_pointer_below_it_scrolls_a_line_a_move(self):
        # Eight lines, five shown, below the button at 64. Pressed on the
        # button and held, each move of the pointer below the list scrolls
        # it a line; the release on its first line shown picks L3.
        folder = os.path.join(WORK, 'built-held-list')
        self.log = os.path.join(folder, 'log.txt')
        script = BUILT.replace('LOG', self.log).replace('LOOK', '')
        opening = script.index('  make "PD"')
        script = (script[:opening] +
                  '  make "CS", "comboBox", "20,40,160,64", "L1" & return & "L2" & return & "L3" & return & "L4"'
                  ' & return & "L5" & return & "L6" & return & "L7" & return & "L8"\n'
                  '  set the traversalOn of button "CS" to false\n  exit openStack\n' + script[opening:])
        DisplayTestCase.start(self, place(ENGINE, MAKE_STACK, folder, {'stack.script': script}))
        self.assertTrue(wait_for(lambda: self.client('xdotool', 'search', '--onlyvisible', '--name', '^Menus$'), 10))
        time.sleep(0.5)
        list_top = TOP + 64
        self.move(LEFT + 150, TOP + 52)
        self.client('xdotool', 'mousedown', '1')
        time.sleep(0.5)
        self.move(LEFT + 80, list_top + 5 * 16 + 4 + 40)
        self.move(LEFT + 80, list_top + 5 * 16 + 4 + 50)
        self.move(LEFT + 40, list_top + 1 + 6 + 8)
        self.client('xdotool', 'mouseup', '1')
        self.assertEqual(self.logged(1).splitlines()[-1], 'CS pick L3 3 L3')

    def test_a_menu_taller_than_the_screen_scrolls_from_its_arrow_strip(self):
        self.start('long')
        left, top = LEFT + 360, TOP + 44
        x = left + self.inset + 2
        self.click(LEFT + 380, TOP + 30)
        # Cut 8 above the screen's bottom, the 16-pixel strip at its bottom
        # shows a black down arrow at its middle, 4 to 9 above the bottom;
        # none shows at its top.
        self.assertTrue(wait_for(lambda: self.pixel(x, self.row(top, 1)) == YELLOW, 10))
        right = self.right_edge(x, self.row(top, 1))
        width = right + 1 + self.inset - left
        middle, bottom = left + width // 2, 768 - 8
        self.assertEqual(self.pixel(middle, bottom - 6), BLACK, [self.pixel(middle, y) for y in range(bottom - STRIP, bottom)])
        self.assertEqual(self.pixel(middle + 8, bottom - 6), YELLOW)
        self.assertNotEqual(self.pixel(middle, top + 7), BLACK)
        # The pointer on the strip scrolls the items up till the last shows
        # above the bottom; an up arrow shows in the top strip.
        self.move(middle, bottom - 8)
        self.assertTrue(wait_for(lambda: self.pixel(middle, top + 7) == BLACK, 20))
        self.assertTrue(wait_for(lambda: self.pixel(middle, bottom - 6) != BLACK, 20))
        self.move(x + 4, bottom - self.inset - ITEM // 2)
        self.client('xdotool', 'click', '1')
        self.assertEqual(self.logged(1), 'LG pick Item 60 60 \n')
        # Opened again, the menu starts from its top; the focus moved down
        # by the keys past the bottom strip scrolls its item into view.
        self.client('xdotool', 'windowfocus', '--sync', self.window)
        self.click(LEFT + 380, TOP + 30)
        self.assertTrue(wait_for(lambda: self.pixel(middle, top + 7) != BLACK, 10))
        self.assertTrue(wait_for(lambda: self.pixel(middle, bottom - 6) == BLACK, 10))
        self.client('xdotool', 'key', '--delay', '60', *(['Down'] * 35))
        self.assertTrue(wait_for(lambda: self.pixel(middle, top + 7) == BLACK, 10))
        # Item 36, focused, is hilited just above the bottom strip.
        self.assertEqual(self.pixel(x, bottom - STRIP - self.inset - ITEM // 2), BLUE)
        self.key('Return')
        self.assertEqual(self.logged(2).splitlines()[-1], 'LG pick Item 36 36 ')

    def test_an_empty_menu_and_a_button_deleted_while_its_menu_is_up_lose_nothing(self):
        process = self.start('bad')
        # An empty menu text opens nothing.
        where = (LEFT + 60, TOP + 240)
        before = self.pixel(*where)
        self.click(LEFT + 40, TOP + 212)
        time.sleep(0.3)
        self.assertEqual(self.pixel(*where), before)
        # DL's menu is up when the card's script deletes DL: the menu goes.
        self.click(LEFT + 380, TOP + 312)
        self.assertTrue(wait_for(lambda: self.pixel(LEFT + 364, self.row(TOP + 324, 1)) == YELLOW, 10))
        self.assertEqual(self.logged(1), 'deleted false\n')
        self.assertTrue(wait_for(lambda: self.pixel(LEFT + 364, self.row(TOP + 324, 1)) != YELLOW, 10))
        # The engine goes on: PD's menu opens and picks.
        self.click(LEFT + 40, TOP + 30)
        self.click(LEFT + 20 + self.inset + 6, self.row(TOP + 44, 0))
        self.assertEqual(self.logged(2).splitlines()[-1], 'PD pick Red 1 ')
        self.assertIsNone(process.poll())

    def test_sigterm_while_a_built_menu_is_up_ends_the_run(self):
        process = self.start('sigterm')
        self.click(LEFT + 40, TOP + 30)
        self.assertTrue(wait_for(lambda: self.pixel(LEFT + 20 + self.inset + 2, self.row(TOP + 44, 1)) == YELLOW, 10))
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
