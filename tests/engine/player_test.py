#!/usr/bin/env python3
"""Player controls of the real engine program, without windows, playing
movies made by gst-launch-1.0 for each case.

    player_test.py ENGINE MAKE_STACK TOOLS_DIR WORK_DIR

The movies are videotestsrc pictures of one known colour (and audiotestsrc
tones), so what the player reports (duration, time scale, tracks, media
types) and what it draws (the frame's pixels in a snapshot, read by PIL)
are known from how the file was made; a card printed to PDF keeps the
frame. Timing cases measure with the
engine's own clock what the scripts see: callbacks at their movie times,
the time advancing at the play rate, looping and the selection. Bad input
(missing file, a file that is not media, a truncated movie, a server that
never answers, wild rates, garbage callbacks, a player deleted while it
plays, SIGTERM while playing) must give clear results and no crash. A
movie with two sound tracks plays into a multifilesink at the clock's pace:
the tones' frequencies, measured by their zero crossings, tell which track
was heard.
"""
import os
import signal
import socket
import subprocess
import sys
import threading
import time
import unittest

ENGINE, MAKE_STACK, TOOLS, WORK = sys.argv[1:5]
sys.path.insert(0, TOOLS)
from media_project import MediaProject  # noqa: E402

TIME_LIMIT = 30  # seconds; every run of the engine has one
MODULE = os.path.join(os.path.dirname(os.path.abspath(ENGINE)), 'engine-gst.so')
# PIL comes with Debian's Python, which a pyenv python3 may lack.
SYSTEM_PYTHON = '/usr/bin/python3'

RED = (255, 0, 0)
BLUE = (0, 0, 255)


def gst(*pipeline):
    """Runs a gst-launch-1.0 pipeline; a missing tool fails the test."""
    subprocess.run(['gst-launch-1.0', '-q', *pipeline], check=True, capture_output=True, timeout=TIME_LIMIT)


def make_movie(path, seconds=2, colour=0xffff0000, width=64, height=48, fps=30):
    """An MJPEG movie in AVI of one colour, [seconds] long."""
    gst('videotestsrc', 'num-buffers=%d' % (seconds * fps), 'pattern=solid-color',
        'foreground-color=%d' % colour, '!', 'video/x-raw,width=%d,height=%d,framerate=%d/1' % (width, height, fps),
        '!', 'videoconvert', '!', 'jpegenc', '!', 'avimux', '!', 'filesink', 'location=' + path)


def make_tone(path, seconds=1):
    """A 440 Hz tone in a WAVE file."""
    gst('audiotestsrc', 'num-buffers=%d' % (seconds * 10), 'samplesperbuffer=4410', 'freq=440', '!',
        'audio/x-raw,rate=44100,channels=1', '!', 'wavenc', '!', 'filesink', 'location=' + path)


def make_two_tone_movie(path, seconds=3):
    """A Matroska movie of a red picture and two tracks of sound, 440 Hz
    then 1000 Hz, as 16-bit mono at 22050 Hz."""
    tones = []
    for freq in (440, 1000):
        tones += ['audiotestsrc', 'freq=%d' % freq, 'num-buffers=%d' % (seconds * 50), 'samplesperbuffer=441', '!',
                  'audio/x-raw,format=S16LE,rate=22050,channels=1', '!', 'm.']
    gst('matroskamux', 'name=m', '!', 'filesink', 'location=' + path,
        'videotestsrc', 'num-buffers=%d' % (seconds * 30), 'pattern=solid-color', 'foreground-color=%d' % 0xffff0000,
        '!', 'video/x-raw,width=64,height=48,framerate=30/1', '!', 'jpegenc', '!', 'm.', *tones)


def tone_frequencies(folder, rate=22050):
    """The sound a multifilesink wrote into [folder] (16-bit mono pieces
    named in order), in tenths of a second: the frequency each tenth's zero
    crossings give (0 for silence)."""
    import struct
    data = b''
    for name in sorted(os.listdir(folder)):
        with open(os.path.join(folder, name), 'rb') as piece:
            data += piece.read()
    samples = struct.unpack('<%dh' % (len(data) // 2), data[:len(data) // 2 * 2])
    step = rate // 10
    result = []
    for start in range(0, len(samples) - step + 1, step):
        piece = samples[start:start + step]
        if max(abs(x) for x in piece) < 1000:
            result.append(0)
            continue
        crossings = sum(1 for a, b in zip(piece, piece[1:]) if (a < 0) != (b < 0))
        result.append(crossings * 10 // 2)
    return result


# The start of a card script: a white card with player "P" at 20,30,84,78,
# without border, whose rect stays when a movie is set.
FRAMED_PLAYER = '''on openCard
  set the backgroundColor of this card to "255,255,255"
  create player "P"
  set the showBorder of player "P" to false
  set the lockLocation of player "P" to true
  set the rect of player "P" to 20,30,84,78
'''


def pixels(path, points):
    """The RGB colours of [path] (a PNG) at [points], read by PIL."""
    code = ('import sys\nfrom PIL import Image\nim = Image.open(sys.argv[1]).convert("RGB")\n'
            'for p in sys.argv[2:]:\n    x, y = map(int, p.split(","))\n    print(*im.getpixel((x, y)))\n')
    done = subprocess.run([SYSTEM_PYTHON, '-c', code, path] + ['%d,%d' % p for p in points], check=True,
                          capture_output=True, timeout=TIME_LIMIT)
    return [tuple(map(int, line.split())) for line in done.stdout.decode().splitlines()]


def near(colour, want, tolerance=40):
    """Whether [colour] is [want] within [tolerance] a channel (the movie's
    picture went through JPEG and YUV)."""
    return all(abs(a - b) <= tolerance for a, b in zip(colour, want))


class Project(MediaProject):
    """A folder WORK/name holding the engine, the media module beside it
    and a main stack of [script] (its openCard handler runs once the card
    and its controls are open)."""

    def __init__(self, name, script, module=True, stack=None, cards=1):
        super().__init__(WORK, ENGINE, MODULE, MAKE_STACK, name, script, module, stack, cards, TIME_LIMIT)

    def environment(self):
        env = dict(os.environ, LC_ALL='C', TS_AUDIO_SINK='fakesink sync=true')
        env.pop('DISPLAY', None)
        return env

    def run(self, limit=TIME_LIMIT):
        done = subprocess.run([self.engine, '-ui'], capture_output=True, timeout=limit, cwd=self.folder,
                              env=self.environment())
        return done.returncode, done.stdout.decode(), done.stderr.decode()

    def lines(self, limit=TIME_LIMIT):
        """Runs the project, which must end well; its output lines."""
        status, out, err = self.run(limit)
        if status != 0 or err != '':
            raise AssertionError('status %d, stderr %r, stdout %r' % (status, err, out))
        return out.splitlines()


def values(lines, key):
    """The words after [key] on the lines that start with it."""
    return [line.split(' ', 1)[1] if ' ' in line else '' for line in lines if line.split(' ', 1)[0] == key]


class PlayerTest(unittest.TestCase):
    def test_a_movie_reports_what_it_was_made_with(self):
        # 2 s at 30 frames a second, 64 x 48, video only: the time scale is
        # 1000 a second; the control takes the movie's size centred on its
        # old rectangle (128 x 128 at 0,0 before: centre 64,64).
        project = Project('facts', '''on openCard
  create player "P"
  set the showBorder of player "P" to false
  set the rect of player "P" to 0,0,128,128
  set the filename of player "P" to "movie.avi"
  put "result " & the result
  put "duration " & the duration of player "P"
  put "timescale " & the timeScale of player "P"
  put "rect " & the rect of player "P"
  put "formatted " & the formattedWidth of player "P" & "," & the formattedHeight of player "P"
  put "tracks " & the tracks of player "P"
  put "trackcount " & the trackCount of player "P"
  put "enabled " & the enabledTracks of player "P"
  put "mediatypes " & the mediaTypes of player "P"
  put "paused " & the paused of player "P"
  put "status " & the status of player "P"
  put "loaded " & the loadedTime of player "P"
  put "current " & the currentTime of player "P"
  put "movie " & the movie
  quit
end openCard
''')
        make_movie(project.path('movie.avi'))
        lines = project.lines()
        self.assertEqual(lines, ['result ', 'duration 2000', 'timescale 1000', 'rect 32,40,96,88', 'formatted 64,48',
                                 'tracks 1,vide,0,2000', 'trackcount 1', 'enabled 1', 'mediatypes video',
                                 'paused true', 'status paused', 'loaded 2000', 'current 0', 'movie done'])

    def test_a_sound_file_makes_the_control_26_high_and_reports_audio(self):
        project = Project('sound', '''on openCard
  create player "P"
  set the showBorder of player "P" to false
  set the rect of player "P" to 10,20,210,220
  set the filename of player "P" to "tone.wav"
  put "rect " & the rect of player "P"
  put "mediatypes " & the mediaTypes of player "P"
  put "duration " & the duration of player "P"
  quit
end openCard
''')
        make_tone(project.path('tone.wav'))
        self.assertEqual(project.lines(), ['rect 10,20,210,46', 'mediatypes audio', 'duration 1000'])

    def test_callbacks_arrive_at_their_times_within_a_frame(self):
        # Lines with and without a parameter, two at the same time in
        # order, one whose time is not a number (time 0). The movie time
        # each arrives at is within one frame (33 ms) after its own.
        project = Project('callbacks', '''on openCard
  create player "P"
  set the callbacks of player "P" to "500,atTime" & return & "1000, atTime hello world" & return & \\
      "1000,second" & return & "abc,atZero" & return & "1500,atTime"
  set the filename of player "P" to "movie.avi"
  start player "P"
end openCard
on atTime p
  put "at " & p & " " & the currentTime of player "P"
end atTime
on second p
  put "second " & p & " " & the currentTime of player "P"
end second
on atZero p
  put "zero " & p
end atZero
on playStarted
  put "started"
end playStarted
on playStopped
  put "stopped " & the currentTime of player "P" & " " & the paused of player "P"
  quit
end playStopped
''')
        make_movie(project.path('movie.avi'))
        lines = project.lines()
        self.assertEqual(lines[0], 'started')
        self.assertEqual(lines[1], 'zero abc')
        self.assertEqual([line.rsplit(' ', 1)[0] for line in lines[2:6]],
                         ['at 500', 'at hello world', 'second 1000', 'at 1500'])
        for line, want in zip(lines[2:6], [500, 1000, 1000, 1500]):
            got = int(line.rsplit(' ', 1)[1])
            self.assertTrue(want <= got <= want + 40, line)
        self.assertEqual(lines[6:], ['stopped 2000 true'])

    def test_the_time_advances_at_the_play_rate(self):
        # Half a second of the clock at rate 1, then at rate 2: the movie
        # moves 500 and then 1000 units, within the scheduling's slack.
        project = Project('rate', '''on openCard
  create player "P"
  set the filename of player "P" to "movie.avi"
  start player "P"
  wait 500 milliseconds
  put "t1 " & the currentTime of player "P"
  set the playRate of player "P" to 2
  put "rate " & the playRate of player "P"
  put "t2 " & the currentTime of player "P"
  wait 500 milliseconds
  put "t3 " & the currentTime of player "P"
  set the playRate of player "P" to 0
  put "paused " & the paused of player "P"
  quit
end openCard
''')
        make_movie(project.path('movie.avi'), seconds=4)
        lines = project.lines()
        t1, t2, t3 = (int(values(lines, key)[0]) for key in ('t1', 't2', 't3'))
        self.assertTrue(400 <= t1 <= 650, lines)
        self.assertEqual(values(lines, 'rate'), ['2'])
        self.assertTrue(800 <= t3 - t2 <= 1150, lines)
        self.assertEqual(values(lines, 'paused'), ['true'])

    def test_looping_starts_again_and_never_stops(self):
        # A 0.5 s movie looping for 1.3 s passes its 200 marker three times
        # and sends no playStopped.
        project = Project('looping', '''on openCard
  create player "P"
  set the looping of player "P" to true
  set the callbacks of player "P" to "200,atMark"
  set the filename of player "P" to "short.avi"
  start player "P"
  send "finish" to me in 1300 milliseconds
end openCard
on atMark
  put "mark"
end atMark
on playStopped
  put "stopped"
end playStopped
on finish
  put "paused " & the paused of player "P"
  quit
end finish
''', )
        gst('videotestsrc', 'num-buffers=15', 'pattern=solid-color', 'foreground-color=%d' % 0xff0000ff, '!',
            'video/x-raw,width=32,height=32,framerate=30/1', '!', 'videoconvert', '!', 'jpegenc', '!', 'avimux', '!',
            'filesink', 'location=' + project.path('short.avi'))
        lines = project.lines()
        self.assertNotIn('stopped', lines)
        self.assertIn(lines.count('mark'), (2, 3))
        self.assertEqual(lines[-1], 'paused false')

    def test_play_selection_plays_only_the_selection(self):
        # The selection 500 to 1000, played: it starts at 500 (the 300
        # marker never comes), passes 700 and stops at 1000.
        project = Project('selection', '''on openCard
  create player "P"
  set the filename of player "P" to "movie.avi"
  set the callbacks of player "P" to "300,atMark" & return & "700,atMark" & return & "1500,atMark"
  set the startTime of player "P" to 500
  put "end " & the endTime of player "P"
  set the endTime of player "P" to 1000
  set the playSelection of player "P" to true
  start player "P"
end openCard
on atMark
  put "mark " & the currentTime of player "P"
end atMark
on playStopped
  put "stopped " & the currentTime of player "P"
  quit
end playStopped
''')
        make_movie(project.path('movie.avi'))
        lines = project.lines()
        self.assertEqual(lines[0], 'end 2000')
        self.assertEqual(len(lines), 3, lines)
        self.assertTrue(lines[1].startswith('mark '), lines)
        self.assertTrue(700 <= int(lines[1].split()[1]) <= 740, lines)
        self.assertTrue(990 <= int(lines[2].split()[1]) <= 1040, lines)

    def test_the_first_track_of_each_kind_is_the_enabled_one_seen_and_heard(self):
        # One video and two sound tracks (440 Hz, then 1000 Hz): the video
        # and the first sound are the enabled tracks, and what plays is the
        # first sound's tone with the frame on the card. The enabledTracks
        # are read only.
        project = Project('tracks', FRAMED_PLAYER + '''  set the filename of player "P" to "movie.mkv"
  put "tracks " & the tracks of player "P"
  put "enabled " & the enabledTracks of player "P"
  try
    set the enabledTracks of player "P" to 3
  catch tError
    put "error " & item 1 of line 1 of tError
  end try
  start player "P"
  wait 700 milliseconds
  export snapshot from card 1 to file "playing.png"
  wait 1 second
  stop player "P"
  quit
end openCard
''')
        make_two_tone_movie(project.path('movie.mkv'))
        sound = project.path('sound')
        os.makedirs(sound)
        sink = ('audioconvert ! audio/x-raw,format=S16LE,rate=22050,channels=1 ! multifilesink sync=true location='
                + os.path.join(sound, 'piece%06d.raw'))
        environment = project.environment
        project.environment = lambda: dict(environment(), TS_AUDIO_SINK=sink)
        lines = project.lines()
        self.assertEqual(lines, ['tracks 1,vide,0,3000', '2,soun,0,3000', '3,soun,0,3000', 'enabled 1', '2',
                                 'error 361'])
        # Heard at the clock's pace: the first sound track's tone for the
        # whole play (the first and last tenths may hold less).
        heard = tone_frequencies(sound)
        low = [i for i, f in enumerate(heard) if abs(f - 440) <= 20]
        self.assertTrue(12 <= len(low) and len(heard) - len(low) <= 4, heard)
        self.assertFalse([f for f in heard if abs(f - 1000) <= 20], heard)
        frame, beside = pixels(project.path('playing.png'), [(52, 54), (100, 54)])
        self.assertTrue(near(frame, RED), frame)
        self.assertEqual(beside, (255, 255, 255))

    def test_a_movie_without_a_panorama_keeps_no_view_and_draws_no_badge(self):
        # A movie that is no panorama: its node, pan, tilt and zoom take a
        # value and read 0, its constraints are all 0, and the badge, shown
        # or not, draws nothing over the frame.
        project = Project('view', FRAMED_PLAYER + '''  set the filename of player "P" to "movie.avi"
  set the currentNode of player "P" to 3
  set the pan of player "P" to 30
  set the tilt of player "P" to -10.5
  set the zoom of player "P" to 2
  put "view " & the currentNode of player "P" && the pan of player "P" && the tilt of player "P" && the zoom of player "P"
  put "constraints " & the constraints of player "P"
  put "types " & the mediaTypes of player "P"
  export snapshot from card 1 to file "plain.png"
  set the showBadge of player "P" to true
  put "badge " & the showBadge of player "P"
  export snapshot from card 1 to file "badge.png"
  quit
end openCard
''')
        make_movie(project.path('movie.avi'))
        self.assertEqual(project.lines(), ['view 0 0 0 0', 'constraints 0.000000,0.000000', '0.000000,0.000000',
                                           '0.000000,0.000000', 'types video', 'badge true'])
        corners = [(20, 30), (83, 30), (20, 77), (83, 77), (52, 54), (24, 73), (79, 73)]
        self.assertEqual(pixels(project.path('plain.png'), corners), pixels(project.path('badge.png'), corners))

    def test_the_frame_is_drawn_into_the_players_rectangle(self):
        # A red movie in a player at 20,30 on a white card: the snapshot of
        # the card is red inside it and white beside it; with the controller
        # the bottom 26 rows are the bar's background colour (0x22).
        project = Project('frame', FRAMED_PLAYER + '''  set the filename of player "P" to "movie.avi"
  set the currentTime of player "P" to 1500
  export snapshot from card 1 to file "card.png"
  set the showController of player "P" to true
  put "rect " & the rect of player "P"
  export snapshot from player "P" to file "bar.png"
  quit
end openCard
''')
        make_movie(project.path('movie.avi'))
        lines = project.lines()
        self.assertEqual(lines, ['rect 20,30,84,104'])
        inside, beside = pixels(project.path('card.png'), [(52, 54), (100, 54)])
        self.assertTrue(near(inside, RED), inside)
        self.assertEqual(beside, (255, 255, 255))
        frame, bar = pixels(project.path('bar.png'), [(32, 20), (60, 70)])
        self.assertTrue(near(frame, RED), frame)
        self.assertEqual(bar, (0x22, 0x22, 0x22))

    def test_printing_keeps_the_frame(self):
        # A card printed to PDF holds the movie's frame where the player
        # is: red there (read back by pdftoppm and PIL), white beside it.
        project = Project('print', FRAMED_PLAYER + '''  set the filename of player "P" to "movie.avi"
  set the currentTime of player "P" to 500
  open printing to pdf the defaultFolder & "/card.pdf"
  print this card
  close printing
  put "printed [" & the result & "]"
  quit
end openCard
''')
        make_movie(project.path('movie.avi'))
        self.assertEqual(project.lines(), ['printed []'])
        subprocess.run(['pdftoppm', '-png', '-r', '72', '-singlefile', project.path('card.pdf'),
                        project.path('page')], check=True, capture_output=True, timeout=TIME_LIMIT)
        size = subprocess.run([SYSTEM_PYTHON, '-c', 'import sys\nfrom PIL import Image\n'
                               'print(*Image.open(sys.argv[1]).size)', project.path('page.png')],
                              check=True, capture_output=True, timeout=TIME_LIMIT).stdout.split()
        self.assertGreater(int(size[0]), 100)
        # The card is printed from the page's top left corner at one point
        # a pixel, inside the page's margin: the player's middle and a
        # point beside it, found by scanning for the red area.
        code = ('import sys\nfrom PIL import Image\nim = Image.open(sys.argv[1]).convert("RGB")\n'
                'w, h = im.size\nred = [(x, y) for y in range(h) for x in range(w)\n'
                '       if im.getpixel((x, y))[0] > 200 and max(im.getpixel((x, y))[1:]) < 60]\n'
                'xs = [p[0] for p in red]; ys = [p[1] for p in red]\n'
                'print(len(red), max(xs) - min(xs) + 1 if red else 0, max(ys) - min(ys) + 1 if red else 0)\n')
        count, width, height = map(int, subprocess.run([SYSTEM_PYTHON, '-c', code, project.path('page.png')],
                                                       check=True, capture_output=True,
                                                       timeout=TIME_LIMIT).stdout.split())
        # The red area is the player's 64 x 48 (give or take the edges
        # smoothed by the raster).
        self.assertTrue(62 <= width <= 66 and 46 <= height <= 50, (count, width, height))

    def test_bad_files_are_refused_with_the_result(self):
        # A missing file, a text file and a movie cut to a tenth: the first
        # two "could not create movie reference" and no duration; the cut
        # one plays what it holds and stops.
        project = Project('bad_files', '''on openCard
  create player "P"
  repeat for each item tName in "missing.avi,text.avi"
    set the filename of player "P" to tName
    put tName & " [" & the result & "] " & the duration of player "P" & " " & the paused of player "P"
    start player "P"
    put tName & " started " & the paused of player "P"
  end repeat
  set the filename of player "P" to "cut.avi"
  put "cut [" & the result & "]"
  start player "P"
  send "giveUp" to me in 5 seconds
end openCard
on playStopped
  put "cut stopped"
  quit
end playStopped
on giveUp
  put "cut never stopped"
  quit
end giveUp
''')
        with open(project.path('text.avi'), 'w') as out:
            out.write('this is not a movie\n' * 50)
        make_movie(project.path('whole.avi'))
        with open(project.path('whole.avi'), 'rb') as source:
            data = source.read()
        with open(project.path('cut.avi'), 'wb') as out:
            out.write(data[:len(data) // 10])
        lines = project.lines()
        self.assertEqual(lines[:4], ['missing.avi [could not create movie reference] 0 true', 'missing.avi started true',
                                     'text.avi [could not create movie reference] 0 true', 'text.avi started true'])
        self.assertIn(lines[4], ('cut []', 'cut [could not create movie reference]'))
        self.assertEqual(lines[5:], ['cut stopped'] if lines[4] == 'cut []' else ['cut never stopped'])

    def test_a_server_that_never_answers_ends_in_an_error(self):
        # A loopback server that takes the connection and never answers:
        # the load gives up within its bound with the result.
        listener = socket.socket()
        listener.bind(('127.0.0.1', 0))
        listener.listen(4)
        port = listener.getsockname()[1]
        held = []
        stop = threading.Event()

        def accept():
            listener.settimeout(0.2)
            while not stop.is_set():
                try:
                    held.append(listener.accept()[0])
                except OSError:
                    pass
        thread = threading.Thread(target=accept)
        thread.start()
        try:
            project = Project('no_answer', '''on openCard
  create player "P"
  put the milliseconds into tStart
  set the filename of player "P" to "http://127.0.0.1:%d/movie.avi"
  put "[" & the result & "] " & the duration of player "P"
  put "took " & (the milliseconds - tStart)
  quit
end openCard
''' % port)
            lines = project.lines()
        finally:
            stop.set()
            thread.join()
            for connection in held:
                connection.close()
            listener.close()
        self.assertEqual(lines[0], '[could not create movie reference] 0')
        self.assertLess(int(values(lines, 'took')[0]), 12000)

    def test_rates_are_kept_within_three_each_way(self):
        # 1e9 plays at 3, -1e9 at -3 (backwards), 0 pauses; the property
        # reads what was set. A negative rate from the middle runs back.
        project = Project('rates', '''on openCard
  create player "P"
  set the filename of player "P" to "movie.avi"
  set the currentTime of player "P" to 1000
  repeat for each item tRate in "1e9,0,-1,-1e9"
    set the playRate of player "P" to tRate
    put tRate & " " & the playRate of player "P" & " " & the paused of player "P"
  end repeat
  set the currentTime of player "P" to 1500
  set the playRate of player "P" to -1
  wait 400 milliseconds
  put "back " & the currentTime of player "P"
  set the playRate of player "P" to 0
  quit
end openCard
''')
        make_movie(project.path('movie.avi'))
        lines = project.lines()
        self.assertEqual(lines[:4], ['1e9 1000000000 false', '0 0 true', '-1 -1 false', '-1e9 -1000000000 false'])
        back = int(values(lines, 'back')[0])
        self.assertTrue(1000 <= back <= 1250, lines)

    def test_garbage_callbacks_give_no_error(self):
        # Lines without commas end the parse, odd times are 0, empty texts
        # keep the old entries.
        project = Project('garbage', '''on openCard
  create player "P"
  set the filename of player "P" to "movie.avi"
  set the callbacks of player "P" to "x" & numToChar(0) & ",,," & return & "-5,neg" & return & \\
      "99999999999999999999,huge" & return & "no comma here"
  put "[" & the callbacks of player "P" & "]" is not empty
  set the callbacks of player "P" to "100,early"
  set the callbacks of player "P" to empty
  start player "P"
  send "finish" to me in 700 milliseconds
end openCard
on early
  put "early"
end early
on finish
  quit
end finish
''')
        make_movie(project.path('movie.avi'))
        self.assertEqual(project.lines(), ['true', 'early'])

    def test_a_player_deleted_while_playing_goes_quietly(self):
        project = Project('deleted', '''on openCard
  create player "P"
  set the callbacks of player "P" to "600,late"
  set the filename of player "P" to "movie.avi"
  start player "P"
  send "drop" to me in 300 milliseconds
end openCard
on drop
  delete player "P"
  put "players " & the number of players
  send "finish" to me in 800 milliseconds
end drop
on late
  put "late"
end late
on finish
  put "done"
  quit
end finish
''')
        make_movie(project.path('movie.avi'))
        self.assertEqual(project.lines(), ['players 0', 'done'])

    def test_sigterm_while_playing_ends_the_run(self):
        project = Project('sigterm', '''on openCard
  create player "P"
  set the filename of player "P" to "movie.avi"
  start player "P"
  put "playing"
end openCard
''')
        make_movie(project.path('movie.avi'), seconds=10)
        process = subprocess.Popen([project.engine, '-ui'], cwd=project.folder, env=project.environment(),
                                   stdout=subprocess.PIPE, stderr=subprocess.PIPE)
        try:
            line = process.stdout.readline()
            self.assertEqual(line, b'playing\n')
            time.sleep(0.3)
            process.send_signal(signal.SIGTERM)
            out, err = process.communicate(timeout=10)
        finally:
            if process.poll() is None:
                process.kill()
                process.communicate()
        self.assertEqual((process.returncode, err), (128 + signal.SIGTERM, b''))

    def test_a_movie_file_plays_in_a_temporary_player_that_goes_after(self):
        # play videoclip with a file's path: a player of that name on the
        # card while it plays, listed by the movie function; at the end it
        # is gone, its playStopped never reaches the scripts, and the movie
        # function answers done. A second clip paused, then stopped, goes.
        project = Project('clip_file', '''on openCard
  put "before " & the movie & " " & the number of players
  play videoclip "movie.avi" at 100,100
  put "playing " & the movie & " " & the number of players & " " & the loc of player 1
  play videoclip "other.avi"
  play pause videoclip "other.avi"
  put "paused " & the paused of player "other.avi"
  play stop videoclip "other.avi"
  send "check" to me in 1500 milliseconds
end openCard
on playStopped
  put "stopped reached the card"
end playStopped
on check
  put "after " & the movie & " " & the number of players
  quit
end check
''')
        make_movie(project.path('movie.avi'), seconds=1)
        make_movie(project.path('other.avi'), seconds=1)
        lines = project.lines()
        self.assertEqual(lines, ['before done 0', 'playing movie.avi 1 100,100', 'paused true', 'after done 0'])

    def test_play_videoclip_takes_looping_a_location_and_options(self):
        # looping, at and options come after the clip in that order: the
        # clip player is centred at the location (a 64 by 48 movie at 60,50
        # spans 28,26 to 92,74), loops past its one second, and the options
        # text is read and kept to no effect. Without at, the player is
        # centred on the card. A location that is no point, options that do
        # not evaluate, and at or options without their expression are
        # refused with their errors.
        project = Project('clip_options', '''on openCard
  set the rect of this stack to 100,100,300,260
  play videoclip "movie.avi" looping at 60,50 options "no such option" & return & "loop=false"
  put "first " & the rect of player 1 & " " & the looping of player 1
  play videoclip "other.avi"
  put "other " & the loc of player "other.avi" & " " & the looping of player "other.avi"
  try
    play videoclip "third.avi" at "here"
  catch tError
    put "at " & item 1 of line 1 of tError
  end try
  try
    play videoclip "third.avi" options 1 + "one"
  catch tError
    put "options " & item 1 of line 2 of tError
  end try
  put "players " & the number of players
  create button "b"
  set the script of button "b" to "on t" & return & "play videoclip 1 looping at" & return & "end t"
  put "parse at " & item 1 of line 2 of the result
  set the script of button "b" to "on t" & return & "play videoclip 1 at 1,1 options" & return & "end t"
  put "parse options " & item 1 of line 2 of the result
  send "check" to me in 1600 milliseconds
end openCard
on check
  put "after " & the movie & " " & (the currentTime of player "movie.avi" < 1000)
  quit
end check
''')
        make_movie(project.path('movie.avi'), seconds=1)
        make_movie(project.path('other.avi'), seconds=1)
        make_movie(project.path('third.avi'), seconds=1)
        self.assertEqual(project.lines(), ['first 28,26,92,74 true', 'other 100,80 false', 'at 392', 'options 393',
                                           'players 2', 'parse at 275', 'parse options 276',
                                           'after movie.avi true'])

    def test_a_prepared_clip_waits_hidden_until_played(self):
        # prepare videoclip loads the clip into a player that is there but
        # not seen and does not advance; a later play videoclip of it shows
        # it and starts it from where it waits. The video file form
        # prepares the same way.
        project = Project('clip_prepare', '''on openCard
  prepare videoclip "movie.avi" at 100,100
  put "prepared " & the number of players & " " & the visible of player 1 & " " & the loc of player 1
  prepare video "other.avi"
  put "other " & the number of players & " " & the visible of player "other.avi"
  send "first" to me in 400 milliseconds
end openCard
on first
  put "waited " & the currentTime of player "movie.avi" & " " & the visible of player "movie.avi"
  play videoclip "movie.avi"
  put "shown " & the visible of player "movie.avi" & " " & the number of players
  send "second" to me in 400 milliseconds
end first
on second
  put "moving " & (the currentTime of player "movie.avi" > 0)
  put "still hidden " & the visible of player "other.avi" & " " & the currentTime of player "other.avi"
  quit
end second
''')
        make_movie(project.path('movie.avi'), seconds=3)
        make_movie(project.path('other.avi'), seconds=3)
        self.assertEqual(project.lines(), ['prepared 1 false 100,100', 'other 2 false', 'waited 0 false',
                                           'shown true 2', 'moving true', 'still hidden false 0'])

    def test_a_temporary_player_goes_when_its_card_closes(self):
        # Going to another card while a clip plays closes its player, which
        # then leaves the first card for good: back there, no player.
        project = Project('clip_card', '''on openCard
  if the number of this card is 1 and the movie is "done" and the number of players is 0 then
    play videoclip "movie.avi"
    put "card 1 " & the movie & " " & the number of players
    send "onward" to me in 100 milliseconds
  end if
end openCard
on onward
  go to card 2
  put "card 2 " & the movie & " " & the number of players
  go to card 1
  put "card 1 again " & the movie & " " & the number of players
  quit
end onward
''', cards=2)
        make_movie(project.path('movie.avi'), seconds=3)
        self.assertEqual(project.lines(), ['card 1 movie.avi 1', 'card 2 done 0', 'card 1 again done 0'])

    def test_a_video_clip_saved_in_its_stack_plays_after_reading_it_back(self):
        # The first run imports the movie into a stack of its own and saves
        # it; the second runs the saved stack, without the file, and plays
        # the clip it holds: its movie, of its length, in a temporary player
        # of the clip's name.
        first = Project('clip_first', '''on startUp
  put the short name of stack "Lib.stack" into tName
  set the defaultStack to "Lib"
  import videoClip from file "kept.avi"
  save stack "Lib" as "saved.stack"
  put "saved [" & the result & "] " & the number of videoClips of stack "Lib"
  quit 0
end startUp
''')
        library = first.path('lib')
        os.makedirs(library)
        with open(os.path.join(library, 'stack.script'), 'w', encoding='utf-8') as out:
            out.write('''on openCard
  put the number of videoClips && the short name of videoClip 1
  play videoClip "kept.avi"
  put "playing " & the movie && the duration of player "kept.avi"
end openCard
on finish
end finish
''')
        subprocess.run([MAKE_STACK, library, first.path('Lib.stack')], check=True, capture_output=True,
                       timeout=TIME_LIMIT)
        make_movie(first.path('kept.avi'), seconds=1)
        self.assertEqual(first.lines(), ['saved [] 1'])
        second = Project('clip_second', None, stack=first.path('saved.stack'))
        self.assertFalse(os.path.exists(second.path('kept.avi')))
        self.assertEqual(second.lines(), ['1 kept.avi', 'playing kept.avi 1000'])

    def test_a_run_without_the_media_module_has_no_movie(self):
        project = Project('no_module', '''on openCard
  create player "P"
  set the filename of player "P" to "movie.avi"
  put "[" & the result & "] " & the duration of player "P" & " " & the paused of player "P"
  start player "P"
  put the paused of player "P"
  quit
end openCard
''', module=False)
        make_movie(project.path('movie.avi'))
        self.assertEqual(project.lines(), ['[] 0 true', 'true'])


if __name__ == '__main__':
    unittest.main(argv=sys.argv[:1], verbosity=2)
