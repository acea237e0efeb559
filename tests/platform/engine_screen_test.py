#!/usr/bin/env python3
"""The real engine program on a display of its own: what reaches the screen.

    engine_screen_test.py ENGINE MAKE_STACK TOOLS_DIR WORK_DIR

Each case starts a private Xvfb server, runs the engine without "-ui" on a
project of two cards (red and blue to their edges) and reads the screen
from outside with PIL's X grab: a slow dissolve between the cards shows
frames on the screen that mix the two colours, red falling as blue rises;
the snapshot commands read the screen and the stack's window back (a
rectangle of the screen, the window by its number, a size asked for) into
PNG files PIL reads, and into a new image; without a rectangle the area
the user drags out (driven by xdotool) is taken, Escape giving it up; the
dropper clicked over a card picks its colour. Scripts write what they do to a
file, since with a user interface the message box is no longer the
standard output.
"""
import os
import shutil
import subprocess
import sys
import time
import unittest

from engine_display import DisplayTestCase, requires, TIME_LIMIT, arguments, place as place_in, read, wait_for

ENGINE, MAKE_STACK, TOOLS, WORK = arguments()

try:
    from PIL import Image, ImageGrab
except ImportError:  # the interpreter has no PIL: the cases fail
    Image = ImageGrab = None

RED, BLUE = (255, 0, 0), (0, 0, 255)

# Two cards filling a window of 200 x 150 at (100, 120); the log is LOG.
CARDS = '''on startUp
  set the rect of this stack to 100,120,300,270
  set the label of this stack to "Screen"
end startUp
on openStack
  set the showBorder of card 1 to false
  set the backgroundColor of card 1 to "255,0,0"
  set the showBorder of card 2 to false
  set the backgroundColor of card 2 to "0,0,255"
  send "run" to me in 1 second
end openStack
on note pText
  open file "LOG" for append
  write pText & return to file "LOG"
  close file "LOG"
end note
'''


def place(name, script):
    """A folder WORK/name holding the engine, its window module and a
    project of two cards whose stack has [script] (LOG: the log's path);
    the engine's path and the log's."""
    folder = os.path.join(WORK, name)
    log = os.path.join(folder, 'log.txt')
    scripts = {'stack.script': (CARDS + script).replace('LOG', log), 'card1.script': '', 'card2.script': ''}
    return place_in(ENGINE, MAKE_STACK, folder, scripts), log


@requires(shutil.which('Xvfb') and ImageGrab is not None, 'needs Xvfb and PIL')
class EngineScreen(DisplayTestCase):
    def pixel(self, x, y):
        """The screen's colour at (x, y), as the X server shows it."""
        return ImageGrab.grab(bbox=(x, y, x + 1, y + 1), xdisplay=self.display).convert('RGB').getpixel((0, 0))

    def test_a_dissolve_shows_its_frames_on_the_screen(self):
        engine, log = place('dissolve', 'on run\n  note "start"\n  visual effect dissolve very slowly\n'
                                        '  go card 2\n  note "done"\nend run\n')
        self.start(engine)
        # The window's middle is at (200, 195) on the screen.
        self.assertEqual(wait_for(lambda: self.pixel(200, 195) == RED and self.pixel(200, 195)), RED)
        self.assertTrue(wait_for(lambda: 'start' in read(log)), read(log))
        # Very slowly, with the default rate: 2000 ms, doubled for dissolve.
        samples = []
        end = time.monotonic() + TIME_LIMIT
        while 'done' not in read(log) and time.monotonic() < end:
            samples.append(self.pixel(200, 195))
            time.sleep(0.05)
        self.assertIn('done', read(log))
        self.assertEqual(wait_for(lambda: self.pixel(200, 195) == BLUE and self.pixel(200, 195)), BLUE)
        # Frames between show both cards at once, each across the window,
        # and red never rises again as the new card comes in.
        mixed = [s for s in samples if 0x20 < s[0] < 0xE0 and 0x20 < s[2] < 0xE0]
        self.assertGreaterEqual(len(mixed), 3, samples)
        reds = [s[0] for s in samples if s[1] == 0]
        self.assertEqual(reds, sorted(reds, reverse=True), samples)

    def test_snapshots_read_the_screen_and_the_window(self):
        folder = os.path.join(WORK, 'snapshots')
        engine, log = place('snapshots', '''on run
  put the windowId of this stack into tWindow
  export snapshot from rect "110,130,150,160" to file "FOLDER/screen.png"
  note "screen" && the result
  export snapshot from stack tWindow to file "FOLDER/window.png"
  note "window" && the result
  export snapshot from rect "10,20,50,40" of stack tWindow at size "20,10" to file "FOLDER/half.png"
  note "half" && the result
  import snapshot from rect "120,140,150,150"
  note "import" && the width of last image && the height of last image
  note "done"
end run
'''.replace('FOLDER', folder))
        self.start(engine)
        self.assertTrue(wait_for(lambda: 'done' in read(log)), read(log))
        self.assertEqual(read(log), 'screen \nwindow \nhalf \nimport 30 10\ndone\n')
        # A rectangle of the screen inside the window: the card's red.
        with Image.open(os.path.join(folder, 'screen.png')) as image:
            self.assertEqual(image.size, (40, 30))
            self.assertEqual(set(image.convert('RGB').getdata()), {RED})
        # The window's whole content.
        with Image.open(os.path.join(folder, 'window.png')) as image:
            self.assertEqual(image.size, (200, 150))
            self.assertEqual(set(image.convert('RGB').getdata()), {RED})
        # A part of the window at the size asked for.
        with Image.open(os.path.join(folder, 'half.png')) as image:
            self.assertEqual(image.size, (20, 10))
            self.assertEqual(set(image.convert('RGB').getdata()), {RED})

    @requires(shutil.which('xdotool'), 'needs xdotool')
    def test_a_snapshot_without_a_rectangle_takes_the_area_the_user_drags_out(self):
        folder = os.path.join(WORK, 'drag')
        engine, log = place('drag', '''on run
  note "drag"
  export snapshot to file "FOLDER/drag.png"
  note "dragged" && the result
  note "escape"
  try
    export snapshot to file "FOLDER/none.png"
  catch e
    put item 1 of line 1 of e into tError
  end try
  note "cancelled" && tError
  note "done"
end run
'''.replace('FOLDER', folder))
        self.start(engine)
        self.assertTrue(wait_for(lambda: 'drag' in read(log)), read(log))

        def xdotool(*args):
            subprocess.run(['xdotool'] + list(args), env=self.env, check=True, timeout=TIME_LIMIT)
        # Over the red window at (100, 120): from (110, 130) to (150, 160),
        # once the screen-wide window that takes the drag is up.
        time.sleep(1)
        xdotool('mousemove', '110', '130')
        xdotool('mousedown', '1')
        xdotool('mousemove', '130', '145')
        xdotool('mousemove', '150', '160')
        xdotool('mouseup', '1')
        self.assertTrue(wait_for(lambda: 'escape' in read(log)), read(log))
        # Escape gives up the second drag: no picture, the export's error.
        time.sleep(1)
        xdotool('key', 'Escape')
        self.assertTrue(wait_for(lambda: 'done' in read(log)), read(log))
        self.assertEqual(read(log), 'drag\ndragged \nescape\ncancelled 191\ndone\n')
        with Image.open(os.path.join(folder, 'drag.png')) as image:
            self.assertEqual(image.size, (40, 30))
            self.assertEqual(set(image.convert('RGB').getdata()), {RED})
        self.assertFalse(os.path.exists(os.path.join(folder, 'none.png')))

    @requires(shutil.which('xdotool'), 'needs xdotool')
    def test_the_dropper_picks_the_colour_under_the_pointer(self):
        engine, log = place('dropper', '''on run
  choose dropper tool
  note "ready"
end run
on colorChanged
  note "picked" && the penColor && the brushColor
  choose browse tool
  note "mouse" && the mouseColor
end colorChanged
''')
        self.start(engine)
        self.assertTrue(wait_for(lambda: 'ready' in read(log)), read(log))
        subprocess.run(['xdotool', 'mousemove', '200', '195', 'click', '1'], env=self.env, check=True,
                       timeout=TIME_LIMIT)
        self.assertTrue(wait_for(lambda: 'mouse' in read(log)), read(log))
        # The red card's colour becomes the pen colour; the brush stays white.
        self.assertEqual(read(log), 'ready\npicked 255,0,0 255,255,255\nmouse 255,0,0\n')


if __name__ == '__main__':
    os.makedirs(WORK, exist_ok=True)
    unittest.main(argv=sys.argv[:1])
