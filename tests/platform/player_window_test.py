#!/usr/bin/env python3
"""A player control of the real engine program in a window on a private
Xvfb server: its movie's frame on the screen and its controller bar
clicked with xdotool.

    player_window_test.py ENGINE MAKE_STACK TOOLS_DIR WORK_DIR

The movie is a red picture made by gst-launch-1.0; the screen, read from
outside with PIL's X grab, must show it in the player's rectangle and the
bar's background colour below it. Clicks on the bar's play button start and
pause the movie (playStarted, playPaused), a click on the step-forward
button moves a paused movie on by one frame, and a click in the well moves
the movie to the time the well's geometry gives for that point. The script
logs the messages it gets and the movie's time to a file.
"""
import os
import shutil
import subprocess
import sys
import time
import unittest

from engine_display import DisplayTestCase, TIME_LIMIT, requires, arguments, place, read, wait_for

ENGINE, MAKE_STACK, TOOLS, WORK = arguments()
ENGINE = os.path.abspath(ENGINE)
CLIENTS = [shutil.which(name) for name in ('Xvfb', 'xdotool', 'gst-launch-1.0')]
MODULE = os.path.join(os.path.dirname(os.path.abspath(ENGINE)), 'engine-gst.so')

try:
    from PIL import ImageGrab
except ImportError:  # reported as a failure below, never skipped
    ImageGrab = None

# The player on the card: 160 wide, a 120-row movie and the 26-row bar.
LEFT, TOP, WIDTH, MOVIE_HEIGHT, BAR = 20, 20, 160, 120, 26
DURATION = 4000  # the movie's length in its time units (thousandths)
FRAME = 1000 / 30

SCRIPT = '''on startUp
  set the rect of this stack to 100,120,400,420
  set the label of this stack to "Movie"
end startUp
on openCard
  set the backgroundColor of this card to "255,255,255"
  create player "P"
  set the showBorder of player "P" to false
  set the lockLocation of player "P" to true
  set the showController of player "P" to true
  set the rect of player "P" to %(rect)s
  set the filename of player "P" to "movie.avi"
  note "ready " & the duration of player "P"
end openCard
on note pText
  open file "%(log)s" for append
  write pText & return to file "%(log)s"
  close file "%(log)s"
end note
on playStarted
  note "playStarted"
end playStarted
on playPaused
  note "playPaused " & the currentTime of player "P"
end playPaused
on mouseUp
  note "up " & the currentTime of player "P" & " " & the paused of player "P"
end mouseUp
'''


def near(colour, want, tolerance=40):
    return all(abs(a - b) <= tolerance for a, b in zip(colour, want))


@requires(all(CLIENTS) and ImageGrab is not None, 'needs Xvfb, xdotool, gst-launch-1.0 and PIL')
class PlayerWindow(DisplayTestCase):
    EXTRA_ENV = {'TS_AUDIO_SINK': 'fakesink'}

    def setUp(self):
        DisplayTestCase.setUp(self)
        folder = os.path.join(WORK, self._testMethodName)
        self.log = os.path.join(folder, 'log.txt')
        script = SCRIPT % {'log': self.log,
                           'rect': '%d,%d,%d,%d' % (LEFT, TOP, LEFT + WIDTH, TOP + MOVIE_HEIGHT + BAR)}
        engine = place(ENGINE, MAKE_STACK, folder, {'stack.script': script})
        os.symlink(MODULE, os.path.join(folder, 'engine-gst.so'))
        subprocess.run(['gst-launch-1.0', '-q', 'videotestsrc', 'num-buffers=120', 'pattern=solid-color',
                        'foreground-color=%d' % 0xffff0000, '!', 'video/x-raw,width=%d,height=%d,framerate=30/1'
                        % (WIDTH, MOVIE_HEIGHT), '!', 'videoconvert', '!', 'jpegenc', '!', 'avimux', '!',
                        'filesink', 'location=' + os.path.join(folder, 'movie.avi')],
                       check=True, capture_output=True, timeout=TIME_LIMIT)
        DisplayTestCase.start(self, engine)
        found = wait_for(lambda: self.client('xdotool', 'search', '--onlyvisible', '--name', '^Movie$').split())
        self.assertTrue(found, 'no window titled Movie')
        self.window = found[0]
        self.assertEqual(wait_for(lambda: 'ready' in read(self.log) and read(self.log).splitlines()[0]),
                         'ready %d' % DURATION)
        geometry = self.client('xdotool', 'getwindowgeometry', '--shell', self.window)
        values = dict(line.split('=') for line in geometry.split() if '=' in line)
        self.origin = (int(values['X']), int(values['Y']))

    def screen(self, x, y):
        """The screen's colour at card point ([x], [y])."""
        image = ImageGrab.grab(xdisplay=self.display)
        return image.getpixel((self.origin[0] + x, self.origin[1] + y))[:3]

    def click(self, x, y):
        self.client('xdotool', 'mousemove', '--window', self.window, str(x), str(y), 'click', '1')

    def logged(self, count):
        """The log's lines once it has [count] of them."""
        return wait_for(lambda: len(read(self.log).splitlines()) >= count and read(self.log).splitlines())

    def test_the_frame_and_the_bar_are_on_the_screen(self):
        movie = wait_for(lambda: near(self.screen(LEFT + 80, TOP + 60), (255, 0, 0)) and
                         self.screen(LEFT + 80, TOP + 60))
        self.assertTrue(movie, self.screen(LEFT + 80, TOP + 60))
        # Above the well, between the play button and the scrub buttons,
        # the bar shows only its background.
        self.assertEqual(self.screen(LEFT + 80, TOP + MOVIE_HEIGHT + 3), (0x22, 0x22, 0x22))
        self.assertEqual(self.screen(LEFT + WIDTH + 20, TOP + 60), (255, 255, 255))

    def test_the_play_button_starts_and_pauses_the_movie(self):
        bar = TOP + MOVIE_HEIGHT
        self.click(LEFT + 26 + 13, bar + 13)
        lines = self.logged(3)
        self.assertEqual(lines[1], 'playStarted')
        self.assertTrue(lines[2].startswith('up ') and lines[2].endswith(' false'), lines)
        time.sleep(0.6)
        self.click(LEFT + 26 + 13, bar + 13)
        lines = self.logged(5)
        self.assertTrue(lines[3].startswith('playPaused '), lines)
        paused_at = int(lines[3].split()[1])
        self.assertTrue(400 <= paused_at <= 2500, lines)
        self.assertEqual(lines[4], 'up %d true' % paused_at)

    def test_the_step_button_moves_on_one_frame(self):
        bar = TOP + MOVIE_HEIGHT
        self.click(LEFT + WIDTH - 26 + 13, bar + 13)
        lines = self.logged(2)
        self.assertEqual(len(lines), 2, lines)
        time_after, paused = lines[1].split()[1:]
        self.assertEqual(paused, 'true')
        self.assertTrue(abs(int(time_after) - FRAME) <= 2, lines)

    def test_a_click_in_the_well_moves_to_its_time(self):
        # The well of a 160-wide bar: from 52 to 160 - 52, 56 wide; a click
        # 28 pixels in is half the duration.
        bar = TOP + MOVIE_HEIGHT
        well_left, well_width = LEFT + 52, WIDTH - 104
        offset = 28
        self.click(well_left + offset, bar + 13)
        lines = self.logged(2)
        want = offset * DURATION // well_width
        got = int(lines[1].split()[1])
        self.assertTrue(abs(got - want) <= FRAME, lines)
        # The played area now reaches the thumb: the bar shows the hilite
        # colour (168, 1, 255) along the well before it.
        played = wait_for(lambda: near(self.screen(well_left + 14, bar + 12), (168, 1, 255), 60) and True)
        self.assertTrue(played, self.screen(well_left + 14, bar + 12))


if __name__ == '__main__':
    unittest.main(argv=sys.argv[:1], verbosity=2)
