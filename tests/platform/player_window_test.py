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

The bar's pop-ups: a click on the volume button opens the volume pop-up
above it and a shift-click on a scrub button the rate pop-up over them;
their pixels are read at the places and sizes they open at, their
selectors dragged and their wells clicked, and the loudness and rate read
back (typing a key makes the script log them); Escape, a click outside and
a second click on the volume button close them, and SIGTERM with one up
ends the run.
"""
import os
import shutil
import signal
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
on keyDown pKey
  note "state " & pKey & " " & the playLoudness of player "P" & " " & the playRate of player "P"
end keyDown
on playRateChanged
  note "rateChanged " & the playRate of player "P"
end playRateChanged
'''


def near(colour, want, tolerance=40):
    return all(abs(a - b) <= tolerance for a, b in zip(colour, want))


class PlayerCase(DisplayTestCase):
    """The engine running the script above on its own screen, and what the
    cases do there."""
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

    def shift_click(self, x, y):
        self.client('xdotool', 'mousemove', '--window', self.window, str(x), str(y), 'keydown', 'shift',
                    'click', '1', 'keyup', 'shift')

    def drag(self, start, end):
        """Presses at card point [start], moves in steps to [end] and
        releases there."""
        self.client('xdotool', 'mousemove', '--window', self.window, str(start[0]), str(start[1]), 'mousedown', '1')
        for step in range(1, 5):
            x = start[0] + (end[0] - start[0]) * step // 4
            y = start[1] + (end[1] - start[1]) * step // 4
            self.client('xdotool', 'mousemove', '--window', self.window, str(x), str(y))
            time.sleep(0.05)
        self.client('xdotool', 'mouseup', '1')

    def lines(self, prefix):
        return [line for line in read(self.log).splitlines() if line.startswith(prefix)]

    def state(self):
        """The player's loudness and rate, as the script logs them for a
        key typed in the window."""
        count = len(self.lines('state '))
        self.client('xdotool', 'key', '--window', self.window, 's')
        self.assertTrue(wait_for(lambda: len(self.lines('state ')) > count), read(self.log))
        loudness, rate = self.lines('state ')[-1].split()[2:]
        return int(loudness), float(rate)

    def shows(self, x, y, colour, tolerance=40):
        """Whether card point ([x], [y]) comes to show [colour]."""
        return bool(wait_for(lambda: near(self.screen(x, y), colour, tolerance), 10))

    def logged(self, count):
        """The log's lines once it has [count] of them."""
        return wait_for(lambda: len(read(self.log).splitlines()) >= count and read(self.log).splitlines())


@requires(all(CLIENTS) and ImageGrab is not None, 'needs Xvfb, xdotool, gst-launch-1.0 and PIL')
class PlayerWindow(PlayerCase):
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


# The volume pop-up: 26 by 80 at the content's left, its bottom row just
# above the bar; its well 5 wide at 10, 10 pixels from its top and bottom,
# the level in the hilite colour from the selector down, and the bar's
# background colour around them. The rate pop-up: 52 by 26 over the bar's
# last 52 pixels, in the hilite colour, its well from 5 to 47.
VOLUME = (LEFT, TOP + MOVIE_HEIGHT + BAR - 107, 26, 80)
RATE = (LEFT + WIDTH - 52, TOP + MOVIE_HEIGHT, 52, 26)
BACK, HILITE, RED = (0x22, 0x22, 0x22), (168, 1, 255), (255, 0, 0)


@requires(all(CLIENTS) and ImageGrab is not None, 'needs Xvfb, xdotool, gst-launch-1.0 and PIL')
class PlayerPopups(PlayerCase):
    def open_volume(self):
        self.assertTrue(self.shows(LEFT + 80, TOP + 60, RED), 'no movie frame')
        self.click(LEFT + 13, TOP + MOVIE_HEIGHT + 13)
        self.assertTrue(self.shows(VOLUME[0] + 3, VOLUME[1] + 3, BACK), self.screen(VOLUME[0] + 3, VOLUME[1] + 3))

    def test_the_volume_pop_up_opens_above_the_volume_button(self):
        self.open_volume()
        x, y, width, height = VOLUME
        # Its corners and just outside them: the movie's red around it.
        for inside in ((x + 1, y + 1), (x + width - 2, y + 1), (x + 1, y + height - 2), (x + width - 2, y + height - 2)):
            self.assertEqual(self.screen(*inside), BACK, inside)
        for outside in ((x + width + 1, y + 40), (x + width, y + height - 1), (x + 5, y - 1)):
            self.assertTrue(near(self.screen(*outside), RED), (outside, self.screen(*outside)))
        # Below it the volume button shows the hilite colour while it is up.
        self.assertTrue(near(self.screen(x + 3, y + height + 4), HILITE, 10), self.screen(x + 3, y + height + 4))
        # At loudness 100 the level fills the well from 12 rows down, 3
        # wide at 11; the well's black shows at its left edge.
        self.assertTrue(near(self.screen(x + 12, y + 40), HILITE, 60), self.screen(x + 12, y + 40))
        self.assertTrue(near(self.screen(x + 10, y + 40), (0, 0, 0), 60), self.screen(x + 10, y + 40))
        # The selector, a light disc, centred 16 rows down.
        self.assertTrue(all(c > 0xA0 for c in self.screen(x + 12, y + 16)), self.screen(x + 12, y + 16))
        # The release of the click that opened it leaves it up.
        time.sleep(0.3)
        self.assertEqual(self.screen(x + 3, y + 3), BACK)

    def test_dragging_the_volume_selector_sets_the_loudness_and_closes_it(self):
        self.open_volume()
        x, y = VOLUME[:2]
        # From the selector down to 40 rows from the top: (60 - 40 + 10)
        # * 100 / 60 is 50.
        self.drag((x + 12, y + 16), (x + 12, y + 40))
        self.assertTrue(self.shows(x + 3, y + 3, RED), self.screen(x + 3, y + 3))
        self.assertEqual(self.state()[0], 50)
        # Opened again, it shows the level from the selector's new place:
        # the well's row 30 is black, row 50 the level.
        self.click(LEFT + 13, TOP + MOVIE_HEIGHT + 13)
        self.assertTrue(self.shows(x + 3, y + 3, BACK))
        self.assertTrue(near(self.screen(x + 12, y + 55), HILITE, 60), self.screen(x + 12, y + 55))
        self.assertFalse(near(self.screen(x + 12, y + 22), HILITE, 60), self.screen(x + 12, y + 22))
        # A click on the well's foot is silence, above its top full.
        self.click(x + 12, y + 75)
        self.assertTrue(self.shows(x + 3, y + 3, RED))
        self.assertEqual(self.state()[0], 0)
        self.click(LEFT + 13, TOP + MOVIE_HEIGHT + 13)
        self.assertTrue(self.shows(x + 3, y + 3, BACK))
        self.click(x + 20, y + 2)
        self.assertTrue(self.shows(x + 3, y + 3, RED))
        self.assertEqual(self.state()[0], 100)

    def test_escape_a_click_outside_or_on_its_button_closes_the_volume_pop_up(self):
        x, y = VOLUME[:2]
        self.open_volume()
        self.client('xdotool', 'key', '--window', self.window, 'Escape')
        self.assertTrue(self.shows(x + 3, y + 3, RED), self.screen(x + 3, y + 3))
        self.click(LEFT + 13, TOP + MOVIE_HEIGHT + 13)
        self.assertTrue(self.shows(x + 3, y + 3, BACK))
        self.click(LEFT + WIDTH + 40, TOP + 60)
        self.assertTrue(self.shows(x + 3, y + 3, RED), self.screen(x + 3, y + 3))
        self.click(LEFT + 13, TOP + MOVIE_HEIGHT + 13)
        self.assertTrue(self.shows(x + 3, y + 3, BACK))
        # A second click on the volume button closes it and leaves it shut.
        self.click(LEFT + 13, TOP + MOVIE_HEIGHT + 13)
        self.assertTrue(self.shows(x + 3, y + 3, RED), self.screen(x + 3, y + 3))
        time.sleep(0.5)
        self.assertTrue(near(self.screen(x + 3, y + 3), RED), self.screen(x + 3, y + 3))
        # None of that changed the loudness.
        self.assertEqual(self.state()[0], 100)

    def test_shift_clicking_a_scrub_button_opens_the_rate_pop_up(self):
        x, y, width, height = RATE
        self.assertTrue(self.shows(LEFT + 80, TOP + 60, RED), 'no movie frame')
        # A paused movie's rate is 0.
        self.assertEqual(self.state()[1], 0.0)
        self.shift_click(x + 13, y + 13)
        self.assertTrue(self.shows(x + 2, y + 2, HILITE, 10), self.screen(x + 2, y + 2))
        for inside in ((x + 1, y + 1), (x + width - 2, y + 1), (x + 1, y + height - 2), (x + width - 2, y + height - 2)):
            self.assertTrue(near(self.screen(*inside), HILITE, 10), (inside, self.screen(*inside)))
        # Beside it the bar, above it the movie; its well black at its left.
        self.assertTrue(near(self.screen(x - 3, y + 3), BACK, 10), self.screen(x - 3, y + 3))
        self.assertTrue(near(self.screen(x + 20, y - 2), RED), self.screen(x + 20, y - 2))
        self.assertTrue(near(self.screen(x + 8, y + 12), (0, 0, 0), 60), self.screen(x + 8, y + 12))
        # The selector at rate 0: a light disc centred at 25.5, 13, left of
        # it the well's black.
        self.assertTrue(all(c > 0xA0 for c in self.screen(x + 25, y + 13)), self.screen(x + 25, y + 13))
        self.assertTrue(near(self.screen(x + 14, y + 12), (0, 0, 0), 60), self.screen(x + 14, y + 12))
        # The release of the shift-click sent no "playRateChanged".
        time.sleep(0.3)
        self.assertEqual(self.lines('rateChanged'), [])
        # Dragging the selector to 40 is rate (40 - 26) * 3 / 21 = 2; the
        # release tells the scripts and closes the pop-up.
        self.drag((x + 25, y + 13), (x + 40, y + 13))
        self.assertTrue(wait_for(lambda: self.lines('rateChanged')), read(self.log))
        self.assertEqual(self.lines('rateChanged'), ['rateChanged 2'])
        self.assertTrue(self.shows(x + 2, y + 2, BACK, 10), self.screen(x + 2, y + 2))
        self.assertEqual(self.state(), (100, 2.0))

    def test_a_click_in_the_rate_pop_up_sets_the_rate_at_once(self):
        x, y = RATE[:2]
        self.assertTrue(self.shows(LEFT + 80, TOP + 60, RED), 'no movie frame')
        self.shift_click(x + 39, y + 13)
        self.assertTrue(self.shows(x + 2, y + 2, HILITE, 10))
        # The middle of the well is rate 0: the movie pauses.
        self.click(x + 26, y + 3)
        self.assertTrue(wait_for(lambda: self.lines('rateChanged')), read(self.log))
        self.assertEqual(self.lines('rateChanged'), ['rateChanged 0'])
        self.assertTrue(self.shows(x + 2, y + 2, BACK, 10), self.screen(x + 2, y + 2))
        self.assertEqual(self.state(), (100, 0.0))

    def test_sigterm_with_a_pop_up_up_ends_the_run(self):
        self.open_volume()
        process = self.engine_process
        sent = time.monotonic()
        process.send_signal(signal.SIGTERM)
        try:
            _, errors = process.communicate(timeout=TIME_LIMIT)
        except Exception:
            process.kill()
            process.communicate()
            self.fail('the engine did not end after SIGTERM')
        self.assertEqual(process.returncode, 128 + signal.SIGTERM, errors.decode('utf-8', 'replace'))
        self.assertLess(time.monotonic() - sent, 2.0)


if __name__ == '__main__':
    unittest.main(argv=sys.argv[:1], verbosity=2)
