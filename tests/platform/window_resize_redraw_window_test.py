#!/usr/bin/env python3
"""The real engine program on a display of its own: when its window grows,
by the script setting the stack's rectangle or by the user resizing the
window (xdotool windowsize), the newly uncovered part shows the card, its
colour and a control standing there, whatever draws the window. A
rectangle set under a locked screen leaves the window where it was, with
its old picture, until the screen is unlocked.

    window_resize_redraw_window_test.py ENGINE MAKE_STACK TOOLS_DIR WORK_DIR

The card is blue with a red rectangle at (250, 180, 280, 220), outside the
first 200 x 150 window. The window then grows, once by the script and once
by the user, and the screen, read from outside with PIL's X grab, must show
within a time limit the card's blue in the new strips and the red rectangle
once it is uncovered. Run without a tile cache, with acceleratedRendering
and with the software compositor.
"""
import os
import shutil
import sys
import time
import unittest

from engine_display import DisplayTestCase, arguments, place as place_in, read, wait_for

ENGINE, MAKE_STACK, TOOLS, WORK = arguments()

try:
    from PIL import ImageGrab
except ImportError:  # reported as a failure below, never skipped
    ImageGrab = None

RED, GREEN, BLUE = (255, 0, 0), (0, 255, 0), (0, 0, 255)
LEFT, TOP = 100, 120  # the window's content on the screen
SETTLE = 10  # seconds a change has to reach the screen
TOLERANCE = 4

DRAWING = [
    ('no cache', ''),
    ('acceleratedRendering', 'set the acceleratedRendering of this stack to true'),
    ('Software', 'set the compositorType of this stack to "Software"'),
]

SCRIPT = '''on startUp
  set the rect of this stack to 100,120,300,270
  set the label of this stack to "Growing"
end startUp
on openStack
  DRAWING
  set the showBorder of this card to false
  set the backgroundColor of this card to "0,0,255"
  create graphic "r"
  set the rect of graphic "r" to 250,180,280,220
  set the filled of graphic "r" to true
  set the lineSize of graphic "r" to 0
  set the backgroundColor of graphic "r" to "255,0,0"
  note "ready"
  send "poll" to me in 50 milliseconds
end openStack
on poll
  global gStep
  if gStep is empty then put 0 into gStep
  if there is a file ("FOLDER/go" & gStep + 1) then
    add 1 to gStep
    note "step" && gStep
    send ("change" & gStep) to me
  end if
  send "poll" to me in 20 milliseconds
end poll
on change1
  set the rect of this stack to 100,120,360,320
  note "grown"
end change1
on change2
  lock screen
  set the rect of this stack to 400,300,640,480
  set the backgroundColor of graphic "r" to "0,255,0"
  note "held"
  wait 1 second
  unlock screen
  note "unlocked"
end change2
on resizeStack pWidth, pHeight
  note "resizeStack" && pWidth && pHeight
end resizeStack
on note pText
  open file "FOLDER/log.txt" for append
  write pText & return to file "FOLDER/log.txt"
  close file "FOLDER/log.txt"
end note
'''


class WindowGrowth(DisplayTestCase):
    def setUp(self):
        missing = [tool for tool in ('Xvfb', 'xdotool') if shutil.which(tool) is None]
        if ImageGrab is None:
            missing.append('PIL')
        self.assertEqual(missing, [], 'the test needs these')
        super().setUp()

    def differences(self, probes):
        """The probes (card points) the screen does not show now."""
        image = ImageGrab.grab(xdisplay=self.display).convert('RGB')
        wrong = []
        for (x, y), wanted in probes:
            shown = image.getpixel((LEFT + x, TOP + y))
            if any(abs(a - b) > TOLERANCE for a, b in zip(shown, wanted)):
                wrong.append(((x, y), wanted, shown))
        return wrong

    def settled(self, probes):
        end = time.monotonic() + SETTLE
        wrong = self.differences(probes)
        while wrong and time.monotonic() < end:
            time.sleep(0.02)
            wrong = self.differences(probes)
        return wrong

    def run_case(self, name, drawing):
        folder = os.path.join(WORK, name.replace(' ', '-'))
        log = os.path.join(folder, 'log.txt')
        script = SCRIPT.replace('DRAWING', drawing).replace('FOLDER', folder)
        engine = place_in(ENGINE, MAKE_STACK, folder, {'stack.script': script, 'card1.script': ''})
        self.start(engine)
        self.assertTrue(wait_for(lambda: 'ready' in read(log)), read(log))
        self.assertEqual(self.settled([((20, 20), BLUE), ((190, 140), BLUE)]), [], 'the first picture')

        # The script grows the stack to 260 x 200: the strips to the right
        # and below show the card, and the corner of the rectangle now inside.
        with open(os.path.join(folder, 'go1'), 'w'):
            pass
        self.assertTrue(wait_for(lambda: 'grown' in read(log)), read(log))
        self.assertEqual(self.settled([((230, 60), BLUE), ((100, 190), BLUE), ((245, 190), BLUE),
                                       ((255, 190), RED), ((20, 20), BLUE)]), [], 'grown by the script')

        # The user makes the window 300 x 250: the new strips show the card
        # and the red rectangle, which lies wholly inside now.
        window = wait_for(lambda: self.client('xdotool', 'search', '--name', '^Growing$').split())
        self.assertTrue(window, 'the window')
        self.client('xdotool', 'windowsize', window[0], '300', '250')
        self.assertTrue(wait_for(lambda: 'resizeStack 300 250' in read(log)), read(log))
        self.assertEqual(self.settled([((265, 200), RED), ((240, 200), BLUE), ((290, 240), BLUE),
                                       ((100, 230), BLUE), ((210, 60), BLUE), ((20, 20), BLUE)]), [],
                         'grown by the user')

    def run_locked(self, name, drawing):
        folder = os.path.join(WORK, 'locked-' + name.replace(' ', '-'))
        log = os.path.join(folder, 'log.txt')
        script = SCRIPT.replace('DRAWING', drawing).replace('FOLDER', folder)
        script = script.replace('note "ready"', 'set the rect of graphic "r" to 20,20,70,70\n  note "ready"')
        engine = place_in(ENGINE, MAKE_STACK, folder, {'stack.script': script, 'card1.script': ''})
        self.start(engine)
        self.assertTrue(wait_for(lambda: 'ready' in read(log)), read(log))
        self.assertEqual(self.settled([((45, 45), RED), ((100, 100), BLUE)]), [], 'the first picture')
        with open(os.path.join(folder, 'go1'), 'w'):
            pass
        self.assertTrue(wait_for(lambda: 'grown' in read(log)), read(log))
        with open(os.path.join(folder, 'go2'), 'w'):
            pass
        # While the screen is locked the window stays where it was, showing
        # the red rectangle; the new place shows the bare screen.
        self.assertTrue(wait_for(lambda: 'held' in read(log)), read(log))
        end = time.monotonic() + 0.5
        while time.monotonic() < end and 'unlocked' not in read(log):
            self.assertEqual(self.differences([((45, 45), RED), ((100, 100), BLUE)]), [], 'while locked')
            time.sleep(0.02)
        # Unlocked, the window stands at (400, 300) and shows the change.
        self.assertTrue(wait_for(lambda: 'unlocked' in read(log)), read(log))
        moved = [((300 + 45, 180 + 45), GREEN), ((300 + 100, 180 + 100), BLUE), ((300 + 230, 180 + 170), BLUE)]
        self.assertEqual(self.settled(moved), [], 'after the unlock')

    def test_a_rectangle_set_under_a_locked_screen_waits_for_the_unlock(self):
        for name, drawing in DRAWING[:2]:
            with self.subTest(drawing=name):
                try:
                    self.run_locked(name, drawing)
                finally:
                    if self.engine_process is not None and self.engine_process.poll() is None:
                        self.engine_process.kill()
                        self.engine_process.communicate()
                    self.engine_process = None

    def test_the_uncovered_part_of_a_grown_window_shows_the_card(self):
        for name, drawing in DRAWING:
            with self.subTest(drawing=name):
                try:
                    self.run_case(name, drawing)
                finally:
                    if self.engine_process is not None and self.engine_process.poll() is None:
                        self.engine_process.kill()
                        self.engine_process.communicate()
                    self.engine_process = None


if __name__ == '__main__':
    os.makedirs(WORK, exist_ok=True)
    unittest.main(argv=sys.argv[:1])
