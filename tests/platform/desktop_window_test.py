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
clicks in the right half; an opaque image gives a rectangular window.
Scripts write what they see to a log.
"""
import os
import shutil
import sys
import time
import unittest

from engine_display import DisplayTestCase, arguments, place, read, requires, wait_for

ENGINE, MAKE_STACK, TOOLS, WORK = arguments()

try:
    from PIL import ImageGrab
except ImportError:  # the interpreter has no PIL: the cases fail
    ImageGrab = None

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
  set the windowShape of this stack to the id of image "Square"
  note "square" && (the windowShape of this stack is the id of image "Square") && the decorations of this stack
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


if __name__ == '__main__':
    unittest.main(argv=sys.argv[:1])
