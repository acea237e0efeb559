#!/usr/bin/env python3
"""The real engine program on a display of its own: what a key handler
that locks the screen and waits with messages shows once it ends.

    locked_screen_window_test.py ENGINE MAKE_STACK TOOLS_DIR WORK_DIR

A stack of 300 x 200 at (100, 100) sets its rectangle to 150,150,350,300
under a locked screen, then waits with the screen still locked. The stack
hears resizeStack with the new and the old size at once, and reads its new
rectangle, but its window (seen with xdotool) keeps its place and size
until the screen is unlocked; then it takes the new ones, with nothing
more typed or moved. No moveStack is sent for a script's change. A card
coloured under a locked screen, or before a wait, shows its colour (read
back with PIL) once the handler ends, with no other event to come.
"""
import os
import shutil
import sys
import time
import unittest

from engine_display import DisplayTestCase, arguments, place as place_in, read, wait_for
from PIL import ImageGrab  # a missing PIL fails the test

ENGINE, MAKE_STACK, TOOLS, WORK = arguments()

STACK = '''on startUp
  set the rect of this stack to 100,100,400,300
  set the label of this stack to "Geometry"
end startUp
on keyDown pKey
  if pKey is "r" then
    lock screen
    set the backgroundColor of this card to "red"
    wait 1 second with messages
    unlock screen
    note "red"
  end if
  if pKey is "g" then
    set the backgroundColor of this card to "green"
    wait 1 second with messages
    note "green"
  end if
  if pKey is not "l" then exit keyDown
  lock screen
  set the rect of this stack to 150,150,350,300
  note "set" && the rect of this stack
  wait 3 seconds with messages
  note "unlocking"
  unlock screen
end keyDown
on resizeStack pW, pH, pOldW, pOldH
  note "resizeStack" && pW && pH && pOldW && pOldH
end resizeStack
on moveStack pL, pT
  note "moveStack" && pL && pT
end moveStack
on note pText
  open file "LOG" for append
  write pText & return to file "LOG"
  close file "LOG"
end note
'''


class LockedScreen(DisplayTestCase):
    def setUp(self):
        missing = [tool for tool in ('Xvfb', 'xdotool') if shutil.which(tool) is None]
        self.assertEqual(missing, [], 'the test needs these')
        super().setUp()

    def geometry(self, window):
        """(left, top, width, height) of [window] as xdotool reports it."""
        fields = {}
        for line in self.client('xdotool', 'getwindowgeometry', '--shell', window).splitlines():
            key, _, value = line.partition('=')
            fields[key] = value
        return tuple(int(fields[key]) for key in ('X', 'Y', 'WIDTH', 'HEIGHT'))

    def shown(self, name):
        """The engine running the project in WORK/[name], its window shown
        and focused; the window and the log's path."""
        folder = os.path.join(WORK, name)
        log = os.path.join(folder, 'log.txt')
        engine = place_in(ENGINE, MAKE_STACK, folder, {'stack.script': STACK.replace('LOG', log)})
        self.start(engine)
        found = wait_for(lambda: self.client('xdotool', 'search', '--onlyvisible', '--name', '^Geometry$').split(), 30)
        self.assertTrue(found, 'no window')
        window = found[0]
        self.assertEqual(wait_for(lambda: self.geometry(window) == (100, 100, 300, 200) and self.geometry(window)),
                         (100, 100, 300, 200))
        self.client('xdotool', 'windowfocus', '--sync', window)
        time.sleep(0.5)
        return window, log

    def colour(self):
        """The colour at the middle of the window, at (250, 200) on the screen."""
        return ImageGrab.grab(bbox=(240, 190, 260, 210), xdisplay=self.display).convert('RGB').getpixel((10, 10))

    def test_a_card_coloured_in_a_handler_that_waits_shows_it_when_the_handler_ends(self):
        window, log = self.shown('colour')
        white = self.colour()
        for key, word, rgb in (('r', 'red', (255, 0, 0)), ('g', 'green', (0, 255, 0))):
            self.client('xdotool', 'key', key)
            self.assertTrue(wait_for(lambda: word in read(log), 20), 'the script did not run')
            # Nothing else happens: the end of the handler is enough.
            self.assertEqual(wait_for(lambda: self.colour() == rgb and rgb, 5) or self.colour(), rgb,
                             'the window shows %s, white being %s' % (self.colour(), white))

    def test_a_rect_set_under_a_locked_screen_reaches_the_window_at_the_unlock(self):
        window, log = self.shown('locked')
        self.client('xdotool', 'key', 'l')
        self.assertTrue(wait_for(lambda: 'set' in read(log), 20), 'the script did not run')
        # The stack has its new rectangle and heard the change; the window
        # waits for the unlock.
        self.assertEqual(read(log).splitlines(), ['resizeStack 200 150 300 200', 'set 150,150,350,300'])
        time.sleep(1)
        self.assertEqual(self.geometry(window), (100, 100, 300, 200))
        self.assertTrue(wait_for(lambda: 'unlocking' in read(log), 20), 'the wait did not end')
        self.assertEqual(wait_for(lambda: self.geometry(window) == (150, 150, 200, 150) and self.geometry(window), 10),
                         (150, 150, 200, 150))
        time.sleep(1)
        self.assertEqual(read(log).splitlines(), ['resizeStack 200 150 300 200', 'set 150,150,350,300', 'unlocking'])


if __name__ == '__main__':
    os.makedirs(WORK, exist_ok=True)
    unittest.main(argv=sys.argv[:1])
