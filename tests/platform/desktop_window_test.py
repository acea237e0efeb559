#!/usr/bin/env python3
"""The desktop around the real engine program's windows on a private Xvfb
server: xdotool clicks, PIL reads the screen.

    desktop_window_test.py ENGINE MAKE_STACK TOOLS_DIR WORK_DIR

What is checked: the backdrop fills the screen around a stack's window in
its colour, then tiled with an image's pixels as its pattern, and is gone
when set to none; clicks on it send mouseDownInBackdrop and
mouseUpInBackdrop with the button, clicks on the stack do not. A stack
whose windowShape is an image transparent in its right half shows, without
a frame, only its left half, the stack beneath showing and taking the
clicks in the right half; an opaque image gives a rectangular window; at
another scaleFactor the shape is made again at that scale. A
field in the family of a font file that no font list has takes the file's
glyphs as soon as it is loaded (as wide as hb-shape measures them, its ink
as wide and as dark as hb-view draws it) and loses them when unloaded;
fontNames and fontFilesInUse follow. A locked cursor stays as it was over
a field until it is unlocked, by command or property, when the pointer
shows the cursor of what it is over at once (read with XFixes). On an
Xephyr screen inside Xvfb (whose own screen keeps its size), xrandr's
resizes each send one desktopChanged, with the new screenRect. Radio
buttons of the engine's Macintosh look show the pictures of their state,
plain, hilited and pressed, found pixel for pixel in the window. Setting
the colors or the patterns of a card or of a stack as a whole redraws the
window as the setters of single slots do. The working screenRect, single
and plural, is the work area the desktop publishes on the root window.
Scripts write what they see to a log.
"""
import ctypes
import json
import math
import os
import shutil
import subprocess
import sys
import time
import unittest

from x_cursor import shown_cursor, steady_cursor
from engine_display import DisplayTestCase, arguments, place, read, requires, wait_for

ENGINE, MAKE_STACK, TOOLS, WORK = arguments()

try:
    from PIL import Image, ImageGrab
except ImportError:  # the interpreter has no PIL: the cases fail
    Image = ImageGrab = None

NOTE = '''on note pText
  open file "%(log)s" for binary append
  write textEncode(pText & return, "UTF-8") to file "%(log)s"
  close file "%(log)s"
end note
'''


def near(a, b, limit=8):
    return max(abs(x - y) for x, y in zip(a, b)) <= limit


@requires(shutil.which('Xvfb') and shutil.which('xdotool') and ImageGrab is not None,
          'needs Xvfb, xdotool and PIL')
class Desktop(DisplayTestCase):
    def start_stack(self, name, script, scripts=None):
        folder = os.path.join(WORK, name)
        self.log = os.path.join(folder, 'log.txt')
        files = {'stack.script': (script + NOTE) % {'log': self.log}}
        files.update(scripts or {})
        engine = place(ENGINE, MAKE_STACK, folder, files)
        self.start(engine)
        self.assertTrue(wait_for(lambda: 'ready' in read(self.log)), read(self.log) + self.stderr_so_far())

    def stderr_so_far(self):
        if self.engine_process is not None and self.engine_process.poll() is not None:
            return self.engine_process.stderr.read().decode('utf-8', 'replace')
        return ''

    def lines(self, prefix):
        return [line for line in read(self.log).splitlines() if line.startswith(prefix)]

    def pixel(self, x, y):
        return ImageGrab.grab(bbox=(x, y, x + 1, y + 1), xdisplay=self.display).convert('RGB').getpixel((0, 0))

    def settled(self, x, y, width, height):
        """The screen's pixels of that area once two grabs agree."""
        def once():
            return ImageGrab.grab(bbox=(x, y, x + width, y + height), xdisplay=self.display).convert('RGB')
        previous = once()
        end = time.monotonic() + 20
        while time.monotonic() < end:
            time.sleep(0.2)
            image = once()
            if image.tobytes() == previous.tobytes():
                return image
            previous = image
        return previous

    def click(self, x, y, button=1):
        self.client('xdotool', 'mousemove', str(x), str(y), 'click', str(button))
        time.sleep(0.45)

    # [SECTION] The backdrop

    BACKDROP = '''on startUp
  set the rect of this stack to 300,200,500,350
  set the label of this stack to "Backdrop"
end startUp
on openStack
  set the showBorder of this card to false
  set the backgroundColor of this card to "255,255,255"
  create image "Tile"
  set the width of image "Tile" to 8
  set the height of image "Tile" to 8
  put empty into tData
  repeat with y = 1 to 8
    repeat with x = 1 to 8
      if x <= 4 then
        put numToByte(0) & numToByte(0) & numToByte(0) & numToByte(255) after tData
      else
        put numToByte(0) & numToByte(0) & numToByte(255) & numToByte(0) after tData
      end if
    end repeat
  end repeat
  set the imageData of image "Tile" to tData
  hide image "Tile"
  set the backdrop to "255,0,0"
  send "ready" to me in 300 milliseconds
end openStack
on ready
  note "ready" && the backdrop
end ready
on mouseDownInBackdrop pButton
  note "backdrop down" && pButton
end mouseDownInBackdrop
on mouseUpInBackdrop pButton
  note "backdrop up" && pButton
end mouseUpInBackdrop
on mouseUp
  if the backdrop is "255,0,0" then
    set the backdrop to the id of image "Tile"
  else
    set the backdrop to none
  end if
  note "stack up" && the backdrop
end mouseUp
'''

    def test_the_backdrop_fills_the_screen_behind_the_stack_and_takes_clicks(self):
        self.start_stack('backdrop', self.BACKDROP)
        # Red all round the window, the card's white inside it.
        self.assertTrue(wait_for(lambda: self.pixel(40, 40) == (255, 0, 0)), self.pixel(40, 40))
        for x, y in ((0, 0), (1023, 767), (290, 270), (510, 270), (400, 190), (400, 360)):
            self.assertEqual(self.pixel(x, y), (255, 0, 0), (x, y))
        self.assertEqual(self.pixel(400, 275), (255, 255, 255))
        # Clicks on the backdrop, left and right; one on the stack is the
        # card's.
        self.click(40, 40)
        self.click(900, 700, 3)
        self.assertTrue(wait_for(lambda: len(self.lines('backdrop')) >= 4), read(self.log))
        self.assertEqual(self.lines('backdrop'),
                         ['backdrop down 1', 'backdrop up 1', 'backdrop down 3', 'backdrop up 3'])
        self.click(400, 275)
        self.assertTrue(wait_for(lambda: self.lines('stack up')), read(self.log))
        self.assertEqual(len(self.lines('backdrop')), 4)
        # The pattern: the tile's blue left half and green right half from
        # the screen's origin on.
        tile_id = self.lines('stack up')[0].split()[-1]
        self.assertTrue(tile_id.isdigit(), read(self.log))
        image = self.settled(0, 0, 64, 16)
        for x in range(64):
            for y in (0, 7, 15):
                expected = (0, 0, 255) if x % 8 < 4 else (0, 255, 0)
                self.assertEqual(image.getpixel((x, y)), expected, (x, y))
        self.assertEqual(self.pixel(400, 275), (255, 255, 255))
        # None: the backdrop goes, its clicks with it.
        self.click(400, 275)
        self.assertTrue(wait_for(lambda: len(self.lines('stack up')) >= 2), read(self.log))
        self.assertEqual(self.lines('stack up')[1], 'stack up none')
        self.assertTrue(wait_for(lambda: self.pixel(40, 40) not in ((255, 0, 0), (0, 0, 255), (0, 255, 0))),
                        self.pixel(40, 40))
        self.click(40, 40)
        time.sleep(0.5)
        self.assertEqual(len(self.lines('backdrop')), 4)
        self.assertEqual(self.pixel(400, 275), (255, 255, 255))

    # [SECTION] Window shapes

    # A blue stack under a red one whose window takes the shape of an
    # image opaque in its left half only; the opaque image of "Square"
    # has no transparency and gives no shape.
    UNDER = '''on startUp
  set the rect of this stack to 100,100,500,400
  set the label of this stack to "Under"
end startUp
on openStack
  set the showBorder of this card to false
  set the backgroundColor of this card to "0,0,255"
  send "openShaped" to me in 200 milliseconds
end openStack
on openShaped
  go stack "Shaped"
end openShaped
on mouseUp
  note "up" && the label of this stack
end mouseUp
'''
    SHAPED = '''on preOpenStack
  set the rect of this stack to 200,150,400,350
  set the label of this stack to "Shaped"
end preOpenStack
local sClicks
on openStack
  set the showBorder of this card to false
  set the backgroundColor of this card to "255,0,0"
  repeat for each item tName in "Half,Square"
    create image tName
    set the width of image tName to 200
    set the height of image tName to 200
    hide image tName
  end repeat
  put empty into tPixels
  put empty into tAlpha
  put empty into tOpaque
  repeat 200
    repeat with x = 1 to 200
      put numToByte(0) & numToByte(255) & numToByte(0) & numToByte(0) after tPixels
      if x <= 100 then put numToByte(255) after tAlpha
      else put numToByte(0) after tAlpha
      put numToByte(255) after tOpaque
    end repeat
  end repeat
  set the imageData of image "Half" to tPixels
  set the alphaData of image "Half" to tAlpha
  set the imageData of image "Square" to tPixels
  set the alphaData of image "Square" to tOpaque
  set the windowShape of this stack to the id of image "Half"
  send "ready" to me in 300 milliseconds
end openStack
on ready
  note "ready" && (the windowShape of this stack is the id of image "Half")
end ready
on mouseUp
  note "up" && the label of this stack
  add 1 to sClicks
  switch sClicks
    case 1
      set the windowShape of this stack to the id of image "Square"
      note "square" && (the windowShape of this stack is the id of image "Square") && the decorations of this stack
      break
    case 2
      set the windowShape of this stack to the id of image "Half"
      note "half again"
      break
    case 3
      set the scaleFactor of this stack to 0.5
      note "scaled" && the rect of this stack
      break
  end switch
end mouseUp
'''

    def test_a_shaped_window_shows_and_takes_clicks_only_inside_its_shape(self):
        self.start_stack('shape', self.UNDER, {'substacks/Shaped.script': self.SHAPED})
        self.assertIn('ready true', read(self.log))
        red, blue = (255, 0, 0), (0, 0, 255)
        # The left half of the shaped window is red to its top-left
        # corner (no title bar); its right half lets the stack beneath
        # show.
        self.assertTrue(wait_for(lambda: self.pixel(250, 250) == red), self.pixel(250, 250))
        image = self.settled(190, 140, 230, 230)
        for (x, y), colour in (((200, 150), red), ((299, 349), red), ((250, 250), red), ((301, 150), blue),
                               ((350, 250), blue), ((399, 349), blue), ((195, 250), blue), ((250, 355), blue)):
            self.assertEqual(image.getpixel((x - 190, y - 140)), colour, (x, y))
        # A click outside the shape goes to the window beneath.
        self.click(350, 250)
        self.assertTrue(wait_for(lambda: self.lines('up')), read(self.log))
        self.assertEqual(self.lines('up'), ['up Under'])
        # One inside it to the shaped stack, which then takes the opaque
        # image: no shape, a rectangular window without a frame.
        self.click(250, 250)
        self.assertTrue(wait_for(lambda: self.lines('square')), read(self.log))
        self.assertEqual(self.lines('up'), ['up Under', 'up Shaped'])
        self.assertEqual(self.lines('square'), ['square true '])
        self.assertTrue(wait_for(lambda: self.pixel(350, 250) == red), self.pixel(350, 250))
        self.assertEqual(self.pixel(201, 151), red)
        self.assertEqual(self.pixel(398, 348), red)
        self.click(350, 250)
        self.assertTrue(wait_for(lambda: len(self.lines('up')) >= 3), read(self.log))
        self.assertEqual(self.lines('up')[2], 'up Shaped')
        # The half shape again, then at half the scale: the shape follows.
        self.assertTrue(wait_for(lambda: self.lines('half again')), read(self.log))
        self.assertTrue(wait_for(lambda: self.pixel(350, 250) == blue), self.pixel(350, 250))
        self.assertEqual(self.pixel(250, 250), red)
        self.click(250, 250)
        self.assertTrue(wait_for(lambda: self.lines('scaled')), read(self.log))
        time.sleep(0.5)
        screen = self.settled(0, 0, 1024, 768)
        red = [(x, y) for y in range(0, 768, 1) for x in range(0, 1024) if screen.getpixel((x, y)) == (255, 0, 0)]
        xs, ys = [p[0] for p in red], [p[1] for p in red]
        # The window shows the left half of its 100 x 100 content.
        self.assertEqual((max(xs) - min(xs) + 1, max(ys) - min(ys) + 1, len(red)), (50, 100, 5000))

    # [SECTION] Font files

    # A field in the family of a font file no font list has: DejaVu Sans
    # Mono renamed, so that only the file loaded names it.
    FONTS = '''on startUp
  set the rect of this stack to 100,100,500,300
  set the label of this stack to "Fonts"
end startUp
on openStack
  set the showBorder of this card to false
  set the backgroundColor of this card to "255,255,255"
  create field "F"
  set the rect of field "F" to 10,10,390,60
  set the showBorder of field "F" to false
  set the opaque of field "F" to false
  set the textFont of field "F" to "Qzpfix Sans Mono"
  set the textSize of field "F" to 20
  set the textColor of field "F" to "0,0,0"
  put "iiiiiiii" into field "F"
  tell "ready"
end openStack
on tell pWhat
  note pWhat && (the fontNames contains "Qzpfix") && the formattedWidth of line 1 of field "F" && "[" & the fontFilesInUse & "]"
end tell
on mouseUp
  if the fontFilesInUse is empty then
    start using font file "FONT" globally
    put the result into tResult
    start using font file "FONT" globally
    tell "loaded" && "[" & tResult & the result & "]"
  else
    stop using font file "FONT"
    tell "unloaded" && "[" & the result & "]"
  end if
end mouseUp
'''

    def ink_columns(self, image, box):
        """The first and last columns of [box] of [image] holding a dark
        pixel, and how many dark pixels there are."""
        left, top, right, bottom = box
        columns = [x for x in range(left, right) if any(sum(image.getpixel((x, y))[:3]) < 300 for y in range(top, bottom))]
        dark = sum(1 for x in range(left, right) for y in range(top, bottom) if sum(image.getpixel((x, y))[:3]) < 300)
        return (columns[0], columns[-1], dark) if columns else (None, None, 0)

    @requires(shutil.which('hb-shape') and shutil.which('hb-view'), 'needs hb-shape and hb-view')
    def test_a_font_file_loaded_is_used_by_a_field_at_once(self):
        folder = os.path.join(WORK, 'fonts-data')
        os.makedirs(folder, exist_ok=True)
        font = os.path.join(folder, 'qzpfix.ttf')
        with open('/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf', 'rb') as source:
            data = source.read()
        data = data.replace(b'DejaVu', b'Qzpfix').replace('DejaVu'.encode('utf-16-be'), 'Qzpfix'.encode('utf-16-be'))
        with open(font, 'wb') as out:
            out.write(data)
        shaped = subprocess.run(['hb-shape', '--font-size=2000', '--output-format=json', font, 'iiiiiiii'],
                                capture_output=True, timeout=60, check=True)
        width = sum(glyph['ax'] for glyph in json.loads(shaped.stdout)) / 100
        picture = os.path.join(folder, 'glyphs.png')
        subprocess.run(['hb-view', '--font-size=20', '--margin=0', '--output-format=png', '-o', picture, font,
                        'iiiiiiii'], capture_output=True, timeout=60, check=True)
        glyphs = Image.open(picture).convert('RGB')
        first, last, dark = self.ink_columns(glyphs, (0, 0) + glyphs.size)

        self.start_stack('fonts', self.FONTS.replace('FONT', font))
        before = self.lines('ready')[0].split()
        self.assertEqual(before[1], 'false')
        # Before: another family's narrower glyphs.
        self.assertGreater(abs(float(before[2]) - width), 20, before)
        field = (110, 110, 490, 160)
        self.click(300, 250)
        self.assertTrue(wait_for(lambda: self.lines('loaded')), read(self.log))
        loaded = self.lines('loaded')[0]
        self.assertTrue(loaded.startswith('loaded [] true '), loaded)
        self.assertLessEqual(abs(float(loaded.split()[3]) - width), 1, (loaded, width))
        self.assertTrue(loaded.endswith('[%s]' % font), loaded)
        # The field's glyphs on the screen: as wide and as dark as
        # HarfBuzz draws them from the file.
        time.sleep(0.5)
        image = self.settled(*field[:2], field[2] - field[0], field[3] - field[1])
        f_first, f_last, f_dark = self.ink_columns(image, (0, 0) + image.size)
        self.assertIsNotNone(f_first)
        self.assertLessEqual(abs((f_last - f_first) - (last - first)), 2, ((f_first, f_last), (first, last)))
        self.assertLessEqual(abs(f_dark - dark), max(6, dark // 5), (f_dark, dark))
        # Unloaded: gone from the font names and from the field.
        self.click(300, 250)
        self.assertTrue(wait_for(lambda: self.lines('unloaded')), read(self.log))
        unloaded = self.lines('unloaded')[0].split()
        self.assertEqual(unloaded[:3], ['unloaded', '[]', 'false'], unloaded)
        self.assertEqual(unloaded[3], before[2])
        self.assertEqual(unloaded[4], '[]')

    # [SECTION] The cursor lock

    # The stack runs the commands the test writes to a file, one at a time.
    CURSORS = '''on startUp
  set the rect of this stack to 100,100,500,300
  set the label of this stack to "Cursors"
end startUp
on openStack
  set the showBorder of this card to false
  create field "F"
  set the rect of field "F" to 200,10,390,190
  put "Some text" into field "F"
  send "poll" to me in 100 milliseconds
  note "ready"
end openStack
on poll
  if there is a file "%(commands)s" then
    open file "%(commands)s" for read
    read from file "%(commands)s" until eof
    put it into tCommand
    close file "%(commands)s"
    delete file "%(commands)s"
    do tCommand
    note "done" && tCommand
  end if
  send "poll" to me in 100 milliseconds
end poll
'''

    def command(self, text):
        """Has the stack run [text] and waits until it has."""
        done = len(self.lines('done'))
        with open(self.commands + '.new', 'w') as out:
            out.write(text)
        os.rename(self.commands + '.new', self.commands)
        self.assertTrue(wait_for(lambda: len(self.lines('done')) > done), read(self.log))

    def cursor(self):
        return shown_cursor(self.display)

    def steady_cursor(self):
        return steady_cursor(self.display)

    def move(self, x, y):
        self.client('xdotool', 'mousemove', str(x), str(y))
        return self.steady_cursor()

    def test_a_locked_cursor_stays_until_it_is_unlocked(self):
        self.commands = os.path.join(WORK, 'cursors-commands.txt')
        if os.path.exists(self.commands):
            os.remove(self.commands)
        self.CURSORS_SCRIPT = self.CURSORS.replace('%(commands)s', self.commands)
        self.start_stack('cursors', self.CURSORS_SCRIPT)
        card = self.move(150, 200)
        field = self.move(400, 200)
        self.assertNotEqual(card, field)
        self.assertEqual(self.move(150, 200), card)
        # Locked over the card: the field's cursor does not show.
        self.command('lock cursor')
        self.assertEqual(self.move(400, 200), card)
        # Unlocked: the cursor of what the pointer is over, at once.
        self.command('unlock cursor')
        self.assertEqual(self.steady_cursor(), field)
        # The property does the same.
        self.command('set the lockCursor to true')
        self.assertEqual(self.move(150, 200), field)
        self.command('set the lockCursor to false')
        self.assertEqual(self.steady_cursor(), card)

    # [SECTION] The Macintosh look's radio buttons

    RADIOS = '''on startUp
  set the rect of this stack to 100,100,400,250
  set the label of this stack to "Radios"
end startUp
on openStack
  set the lookAndFeel to "Macintosh"
  set the showBorder of this card to false
  set the backgroundColor of this card to "0,255,0"
  repeat for each item tName in "R1,R2"
    create button tName
    set the style of button tName to "radioButton"
    set the autoArm of button tName to false
    set the label of button tName to empty
  end repeat
  set the rect of button "R1" to 20,20,140,50
  set the rect of button "R2" to 20,80,140,110
  set the hilite of button "R2" to true
  send "ready" to me in 300 milliseconds
end openStack
on ready
  note "ready" && the lookAndFeel && the hilite of button "R1" && the hilite of button "R2"
end ready
'''

    @staticmethod
    def radio_picture(pressed, hilited):
        """The picture of a radio button of the Macintosh look: a ring of
        diameter 12 about the centre of 16 x 16 pixels, one pixel thick on
        white, or two thick on grey (0x707070) while pressed, with a black
        dot of diameter 4 in the middle when hilited; None where clear."""
        picture = {}
        for y in range(16):
            for x in range(16):
                d = math.hypot(x + 0.5 - 8, y + 0.5 - 8)
                if hilited and d < 2.5:
                    picture[(x, y)] = (0, 0, 0)
                elif d < (4.0 if pressed else 5.0):
                    picture[(x, y)] = (0x70, 0x70, 0x70) if pressed else (255, 255, 255)
                elif d < 6.0:
                    picture[(x, y)] = (0, 0, 0)
        return picture

    def find_picture(self, image, picture):
        """The top-left corners in [image] where every pixel of [picture]
        is found."""
        found = []
        for top in range(image.height - 15):
            for left in range(image.width - 15):
                if all(image.getpixel((left + x, top + y)) == colour for (x, y), colour in picture.items()):
                    found.append((left, top))
        return found

    def test_the_macintosh_radio_buttons_show_their_pictures_in_each_state(self):
        self.start_stack('radios', self.RADIOS)
        self.assertIn('ready Macintosh false true', read(self.log))
        # (The window's content is at 100,100; the buttons' halves there.)
        plain, hilited = self.radio_picture(False, False), self.radio_picture(False, True)
        pressed, hilited_pressed = self.radio_picture(True, False), self.radio_picture(True, True)
        first = self.settled(100, 100, 150, 60)
        corners = self.find_picture(first, plain)
        self.assertEqual(len(corners), 1, corners)
        self.assertEqual(self.find_picture(first, pressed), [])
        second = self.settled(100, 160, 150, 60)
        self.assertEqual(len(self.find_picture(second, hilited)), 1)
        self.assertEqual(self.find_picture(second, plain), [])
        # Pressed, hilited or not; the clear corners show the card.
        left, top = corners[0]
        self.assertEqual(first.getpixel((left, top)), (0, 255, 0))
        for area, picture in (((100, 100), pressed), ((100, 160), hilited_pressed)):
            self.client('xdotool', 'mousemove', str(area[0] + 60), str(area[1] + 20 + 15), 'mousedown', '1')
            time.sleep(0.5)
            image = self.settled(area[0], area[1], 150, 60)
            self.client('xdotool', 'mousemove', '390', '240', 'mouseup', '1')
            time.sleep(0.5)
            self.assertEqual(self.find_picture(image, picture), [(left, top)], area)

    # [SECTION] All the colours or patterns at once

    SLOTS = '''on startUp
  set the rect of this stack to 100,100,300,250
  set the label of this stack to "Slots"
end startUp
on openStack
  set the showBorder of this card to false
  set the backgroundColor of this card to "255,255,255"
  create image "Tile"
  set the width of image "Tile" to 2
  set the height of image "Tile" to 2
  put empty into tData
  repeat 4
    put numToByte(0) & numToByte(255) & numToByte(255) & numToByte(0) after tData
  end repeat
  set the imageData of image "Tile" to tData
  hide image "Tile"
  put 0 into sStep
  send "ready" to me in 300 milliseconds
end openStack
local sStep
on ready
  note "ready"
end ready
on mouseUp
  add 1 to sStep
  switch sStep
    case 1
      set the colors of this card to return & "255,0,0"
      break
    case 2
      set the backgroundColor of this card to empty
      set the colors of this stack to return & "0,0,255"
      break
    case 3
      set the patterns of this card to return & the id of image "Tile"
      break
  end switch
  note "step" && sStep && line 2 of the colors of this card && line 2 of the patterns of this card
end mouseUp
'''

    def test_the_colors_and_patterns_set_at_once_reach_the_window(self):
        self.start_stack('slots', self.SLOTS)
        self.assertTrue(wait_for(lambda: self.pixel(150, 150) == (255, 255, 255)), self.pixel(150, 150))
        for step, colour in ((1, (255, 0, 0)), (2, (0, 0, 255)), (3, (255, 255, 0))):
            self.click(200, 200)
            self.assertTrue(wait_for(lambda: len(self.lines('step')) >= step), read(self.log))
            self.assertTrue(wait_for(lambda: self.pixel(150, 150) == colour), (step, self.pixel(150, 150)))
            self.assertEqual(self.pixel(290, 240), colour)


# [SECTION] Screen changes

@requires(shutil.which('Xvfb') and shutil.which('Xephyr') and shutil.which('xrandr'),
          'needs Xvfb, Xephyr and xrandr')
class ScreenChanges(DisplayTestCase):
    """Xvfb's screen keeps the size it started with, so the engine runs on
    an Xephyr server inside it, whose screen xrandr resizes."""

    def setUp(self):
        super().setUp()
        read_end, write_end = os.pipe()
        self.nested = subprocess.Popen(['Xephyr', '-displayfd', str(write_end), '-screen', '1024x768', '-resizeable',
                                        '-nolisten', 'tcp', '-noreset'], pass_fds=(write_end,), env=self.env,
                                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(write_end)
        number = b''
        end = time.monotonic() + 20
        while not number.endswith(b'\n') and time.monotonic() < end:
            chunk = os.read(read_end, 16)
            if not chunk:
                break
            number += chunk
        os.close(read_end)
        self.assertTrue(number.endswith(b'\n'), 'Xephyr reported no display')
        self.env = dict(self.env, DISPLAY=':' + number.decode().strip())

    def tearDown(self):
        if self.engine_process is not None and self.engine_process.poll() is None:
            self.engine_process.kill()
            self.engine_process.communicate()
        if self.nested.poll() is None:
            self.nested.terminate()
            self.nested.wait(10)
        super().tearDown()

    SCREENS = '''on startUp
  set the rect of this stack to 100,100,400,300
  set the label of this stack to "Screens"
end startUp
on openStack
  note "ready" && the screenRect && the number of lines of the screenRects
end openStack
on desktopChanged
  note "changed" && the screenRect && the number of lines of the screenRects
end desktopChanged
'''

    def test_a_resized_screen_sends_desktopChanged_with_the_new_screenRect(self):
        folder = os.path.join(WORK, 'screens')
        log = os.path.join(folder, 'log.txt')
        engine = place(ENGINE, MAKE_STACK, folder, {'stack.script': (self.SCREENS + NOTE) % {'log': log}})
        self.start(engine)
        self.assertTrue(wait_for(lambda: 'ready' in read(log)), read(log))
        self.assertEqual(read(log).splitlines()[0], 'ready 0,0,1024,768 1')
        # (The window system may report its screen once as the engine
        # starts: desktopChanged follows every report.)
        time.sleep(1)
        for size in ('800x600', '1280x960'):
            seen = len(read(log).splitlines())
            self.client('xrandr', '-s', size)
            self.assertTrue(wait_for(lambda: len(read(log).splitlines()) > seen), read(log))
            time.sleep(0.5)
            # One message for the change, with the screen as it now is.
            self.assertEqual(read(log).splitlines()[seen:], ['changed 0,0,%s 1' % size.replace('x', ',')])


def set_work_area(display_name, area):
    """Publishes [area] (left, top, width, height) as the work area of the
    X server [display_name], on its root window as a window manager does
    under the EWMH (the tests run none): the root names itself as the
    manager's check window and lists _NET_WORKAREA as supported."""
    xlib = ctypes.CDLL('libX11.so.6')
    xlib.XOpenDisplay.restype = ctypes.c_void_p
    xlib.XOpenDisplay.argtypes = [ctypes.c_char_p]
    xlib.XDefaultRootWindow.restype = ctypes.c_ulong
    xlib.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
    xlib.XInternAtom.restype = ctypes.c_ulong
    xlib.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
    xlib.XChangeProperty.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_ulong, ctypes.c_ulong, ctypes.c_int,
                                     ctypes.c_int, ctypes.c_void_p, ctypes.c_int]
    xlib.XCloseDisplay.argtypes = [ctypes.c_void_p]
    display = xlib.XOpenDisplay(display_name.encode())
    if not display:
        raise AssertionError('cannot open display %s' % display_name)
    root = xlib.XDefaultRootWindow(display)

    def atom(name):
        return xlib.XInternAtom(display, name.encode(), 0)

    def put(name, kind, values):
        # Format 32 data is an array of C longs; mode 0 replaces.
        data = (ctypes.c_long * len(values))(*values)
        xlib.XChangeProperty(display, root, atom(name), atom(kind), 32, 0, data, len(values))

    put('_NET_SUPPORTING_WM_CHECK', 'WINDOW', [root])
    put('_NET_SUPPORTED', 'ATOM', [atom('_NET_WORKAREA'), atom('_NET_CURRENT_DESKTOP')])
    put('_NET_CURRENT_DESKTOP', 'CARDINAL', [0])
    put('_NET_WORKAREA', 'CARDINAL', list(area))
    xlib.XCloseDisplay(display)


@requires(shutil.which('Xvfb'), 'needs Xvfb')
class WorkArea(DisplayTestCase):
    SCRIPT = '''on startUp
  set the rect of this stack to 100,100,400,300
end startUp
on openStack
  note "whole" && the screenRect & "|" & the screenRects
  note "working" && the working screenRect & "|" & the working screenRects
  note "effective" && the effective working screenRect & "|" & the effective working screenRects
  note "function" && screenRect()
  note "ready"
end openStack
'''

    def test_the_working_screen_rect_is_the_work_area_the_desktop_publishes(self):
        # A panel 24 high along the top and one 10 wide at each side.
        set_work_area(self.display, (10, 24, 1004, 744))
        folder = os.path.join(WORK, 'work-area')
        log = os.path.join(folder, 'log.txt')
        engine = place(ENGINE, MAKE_STACK, folder, {'stack.script': (self.SCRIPT + NOTE) % {'log': log}})
        self.start(engine)
        self.assertTrue(wait_for(lambda: 'ready' in read(log)), read(log))
        # Rectangles read left, top, right, bottom.
        self.assertEqual(read(log).splitlines(), [
            'whole 0,0,1024,768|0,0,1024,768',
            'working 10,24,1014,768|10,24,1014,768',
            'effective 10,24,1014,768|10,24,1014,768',
            'function 0,0,1024,768',
            'ready'])

if __name__ == '__main__':
    unittest.main(argv=sys.argv[:1])
