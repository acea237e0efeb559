#!/usr/bin/env python3
"""Sound recorded by the real engine program from a test tone.

    recorder_test.py ENGINE MAKE_STACK TOOLS_DIR WORK_DIR

Each case is a project whose main stack records with the record settings
and reports what the scripts see. The engine's input is, by the
TS_AUDIO_SOURCE setting, GStreamer's live test tone (a 440 Hz sine), so no
sound card or server is needed. What was recorded is read by independent
readers: sox for WAVE, AIFF and ".au" files, GStreamer's own demuxers and
decoders (gst-launch-1.0) for movies, and the frequency, length and form
are measured there.
"""
import glob
import os
import select
import signal
import subprocess
import struct
import sys
import time
import unittest

ENGINE, MAKE_STACK, TOOLS, WORK = sys.argv[1:5]
sys.path.insert(0, TOOLS)
from media_project import MediaProject  # noqa: E402

TIME_LIMIT = 30  # seconds; every run of the engine has one
MODULE = os.path.join(os.path.dirname(os.path.abspath(ENGINE)), 'engine-gst.so')
TONE = 'audiotestsrc is-live=true wave=sine freq=440 volume=0.5'


def run(*args):
    """Runs a tool; a missing tool fails the test."""
    return subprocess.run(list(args), check=True, capture_output=True, timeout=TIME_LIMIT).stdout.decode()


def measure(path):
    """The form, length and frequency of the sound file [path] as sox reads
    it: {'channels', 'rate', 'precision', 'encoding', 'seconds', 'hz'}."""
    info = run('soxi', path)
    fields = dict((key.strip(), value.strip()) for key, value in
                  (line.split(':', 1) for line in info.splitlines() if ':' in line))
    rate = int(fields['Sample Rate'])
    # The first channel as 16-bit samples; the frequency is counted from its
    # upward crossings, with a margin so that the noise of a compressed
    # form near zero is not counted.
    raw = subprocess.run(['sox', path, '-t', 's16', '-e', 'signed', '-c', '1', '-', 'remix', '1'], check=True,
                         capture_output=True, timeout=TIME_LIMIT).stdout
    values = struct.unpack('<%dh' % (len(raw) // 2), raw[:len(raw) // 2 * 2])
    peak = max(abs(value) for value in values) if values else 0
    crossings, low, first, last = 0, False, None, None
    for index, value in enumerate(values):
        if value < -peak / 4:
            low = True
        elif value > peak / 4 and low:
            low = False
            crossings += 1
            first = index if first is None else first
            last = index
    hz = (crossings - 1) * rate / (last - first) if crossings > 1 and last > first else 0
    return {'channels': int(fields['Channels']), 'rate': rate, 'precision': fields['Precision'],
            'encoding': fields['Sample Encoding'], 'seconds': len(values) / rate, 'hz': hz}


def decode_movie(path, out):
    """Decodes the sound track of the movie [path] into the WAVE file [out]
    with GStreamer's demuxer and decoders."""
    run('gst-launch-1.0', '-q', 'filesrc', 'location=' + path, '!', 'qtdemux', '!', 'decodebin', '!',
        'audioconvert', '!', 'audio/x-raw,format=S16LE', '!', 'wavenc', '!', 'filesink', 'location=' + out)


def movie_codec(path):
    """The sound track's codec as GStreamer's demuxer reports it."""
    done = subprocess.run(['gst-launch-1.0', '-v', 'filesrc', 'location=' + path, '!', 'qtdemux', '!', 'fakesink'],
                          capture_output=True, timeout=TIME_LIMIT)
    caps = [line for line in done.stdout.decode().splitlines() if 'fakesink' in line and 'caps = audio/' in line]
    return caps[0].split('caps = ', 1)[1].split(',', 1)[0] if caps else ''


class Project(MediaProject):
    """A folder WORK/name holding the engine, the media module beside it
    (unless [module] is false) and a main stack of [script]."""

    def __init__(self, name, script, module=True):
        super().__init__(WORK, ENGINE, MODULE, MAKE_STACK, name, script, module, limit=TIME_LIMIT)

    def environment(self, source=TONE):
        env = dict(os.environ, LC_ALL='C', TS_AUDIO_SOURCE=source)
        env.pop('PULSE_SERVER', None)
        return env

    def run(self, env=None):
        done = subprocess.run([self.engine, '-ui'], capture_output=True, timeout=TIME_LIMIT, cwd=self.folder,
                              env=env or self.environment())
        return done.returncode, done.stdout.decode(), done.stderr.decode()

    def leftovers(self, name):
        """Files beside [name] that a recording into it left behind."""
        return glob.glob(self.path(name) + '.*')


# Records [file] with the settings given, stops after [ms] milliseconds and
# reports the result of record; the level is read halfway.
RECORD = '''on startUp
  set the recordFormat to "%(format)s"
  set the recordCompression to "%(compression)s"
  set the recordSampleSize to %(size)s
  set the recordChannels to %(channels)s
  set the recordRate to %(rate)s
  record sound file "%(file)s"
  put "record [" & the result & "] " & the recording
  send "report" to me in %(half)s milliseconds
  send "finish" to me in %(ms)s milliseconds
end startUp
on report
  put "loudness " & the recordLoudness
end report
on finish
  stop recording
  put "stopped " & the recording
  quit
end finish
'''


def record_script(file, format='wave', compression='raw ', size=16, channels=1, rate=22.05, ms=1000):
    return RECORD % dict(file=file, format=format, compression=compression, size=size, channels=channels,
                         rate=rate, ms=ms, half=ms // 2)


class RecorderTest(unittest.TestCase):
    def assertTone(self, measured, seconds, channels=1, rate=22050):
        """[measured] is a 440 Hz tone about [seconds] long, in the form given."""
        self.assertEqual((measured['channels'], measured['rate']), (channels, rate))
        self.assertAlmostEqual(measured['hz'], 440, delta=3)
        # The recording starts and stops with the engine's timers: a little
        # late under load, never early by more than a buffer.
        self.assertGreater(measured['seconds'], seconds - 0.12)
        self.assertLess(measured['seconds'], seconds + 0.6)

    def test_a_recorded_tone_has_its_frequency_length_and_loudness(self):
        # A sine of amplitude 0.5 has a mean power of 0.5 / sqrt(2) of full
        # scale: 35.36 %, which the loudness reads as 35.
        project = Project('tone', record_script('tone.wav'))
        self.assertEqual(project.run(), (0, 'record [] true\nloudness 35\nstopped false\n', ''))
        measured = measure(project.path('tone.wav'))
        self.assertTone(measured, 1.0)
        self.assertEqual((measured['precision'], measured['encoding']), ('16-bit', '16-bit Signed Integer PCM'))
        self.assertEqual(project.leftovers('tone.wav'), [])
        # An ordinary file, as the process's mask makes them.
        self.assertEqual(os.stat(project.path('tone.wav')).st_mode & 0o777, 0o666 & ~current_umask())

    def test_every_format_records_its_own_form(self):
        # (format, compression, sample size, channels, rate, file, encoding
        # sox reads or the movie's codec, precision or None, rate in Hz)
        cases = [
            ('aiff', 'raw ', 8, 1, 11.025, 'a8.aiff', 'Signed Integer PCM', '8-bit', 11025),
            ('aiff', 'raw ', 16, 2, 22.05, 'a16.aiff', 'Signed Integer PCM', '16-bit', 22050),
            ('wave', 'raw ', 8, 1, 8, 'w8.wav', 'Unsigned Integer PCM', '8-bit', 8000),
            ('wave', 'ulaw', 16, 1, 22.05, 'wu.wav', 'u-law', None, 22050),
            ('wave', 'alaw', 16, 2, 44.1, 'wa.wav', 'A-law', None, 44100),
            # The ".au" form is mu-law whatever the sample size.
            ('ulaw', 'raw ', 16, 1, 22.05, 'u.au', 'u-law', None, 22050),
            ('movie', 'raw ', 16, 2, 22.05, 'm16.mov', 'audio/x-raw', None, 22050),
            ('movie', 'ulaw', 16, 1, 22.05, 'mu.mov', 'audio/x-mulaw', None, 22050),
            ('movie', '.mp3', 16, 1, 22.05, 'm3.mov', 'audio/mpeg', None, 22050),
        ]
        for format, compression, size, channels, rate, name, encoding, precision, hz in cases:
            with self.subTest(name):
                project = Project('form_' + name.replace('.', '_'),
                                  record_script(name, format, compression, size, channels, rate, ms=700))
                status, out, err = project.run()
                self.assertEqual((status, err), (0, ''))
                self.assertTrue(out.startswith('record [] true\n'), out)
                path = project.path(name)
                if format == 'movie':
                    self.assertEqual(movie_codec(path), encoding)
                    decoded = project.path('decoded.wav')
                    decode_movie(path, decoded)
                    measured = measure(decoded)
                else:
                    measured = measure(path)
                    self.assertTrue(measured['encoding'].endswith(encoding), measured['encoding'])
                    if precision is not None:
                        self.assertEqual(measured['precision'], precision)
                self.assertTone(measured, 0.7, channels, hz)

    def test_the_compressions_offered_are_those_installed(self):
        project = Project('compressions', 'on startUp\n  put recordCompressionTypes()\nend startUp\n')
        status, out, err = project.run()
        self.assertEqual((status, err), (0, ''))
        lines = out.splitlines()
        self.assertEqual(lines[0], 'Linear PCM,lpcm')
        codes = [line.rsplit(',', 1)[1] for line in lines]
        # Each code is four characters and names an encoder GStreamer has.
        encoders = {'ulaw': 'mulawenc', 'alaw': 'alawenc', '.mp3': 'lamemp3enc', 'opus': 'opusenc'}
        for code in codes[1:]:
            self.assertEqual(len(code), 4)
            self.assertEqual(subprocess.run(['gst-inspect-1.0', '--exists', encoders[code]]).returncode, 0)
        for code, encoder in encoders.items():
            if subprocess.run(['gst-inspect-1.0', '--exists', encoder]).returncode == 0:
                self.assertIn(code, codes)

    def test_pause_leaves_out_the_time_it_lasts(self):
        script = '''on startUp
  set the recordFormat to "wave"
  record sound file "paused.wav"
  send "pauseIt" to me in 400 milliseconds
end startUp
on pauseIt
  record pause
  put "paused " & the recording && the recordLoudness
  send "resumeIt" to me in 800 milliseconds
end pauseIt
on resumeIt
  record resume
  send "finish" to me in 400 milliseconds
end resumeIt
on finish
  stop recording
  quit
end finish
'''
        project = Project('pause', script)
        self.assertEqual(project.run(), (0, 'paused true 35\n', ''))
        self.assertTone(measure(project.path('paused.wav')), 0.8)

    def test_bad_input_fails_clearly(self):
        script = '''on startUp
  stop recording
  record pause
  record resume
  put "idle [" & the result & "] " & the recording && the recordLoudness
  record sound file "no/such/folder/x.wav"
  put "missing folder [" & the result & "] " & the recording
  put "x" into url "file:plain"
  record sound file "plain/x.wav"
  put "not a folder [" & the result & "]"
  set the recordCompression to "zzzz"
  record sound file "z.wav"
  put "unknown [" & the result & "] " & the recording
  set the recordCompression to "alaw"
  set the recordFormat to "aiff"
  record sound file "z.aiff"
  put "cannot hold [" & the result & "]"
  try
    set the recordFormat to "mp3"
  catch tError
    put "format " & item 1 of tError
  end try
  set the recordCompression to "raw "
  record sound file "one.aiff"
  send "second" to me in 500 milliseconds
end startUp
on second
  -- A second record ends the first, which is kept whole.
  record sound file "two.aiff"
  put "second [" & the result & "] " & the recording
  send "finish" to me in 500 milliseconds
end second
on finish
  stop recording
  stop recording
  put "done " & the recording
  answer record
  put "answer record [" & the result & "]"
  quit
end finish
'''
        project = Project('bad_input', script)
        status, out, err = project.run()
        self.assertEqual((status, err), (0, ''))
        self.assertEqual(out, 'idle [] false 0\n'
                              'missing folder [error 2 starting recording] false\n'
                              'not a folder [error 20 starting recording]\n'
                              'unknown [unknown record compression] false\n'
                              'cannot hold [the record format cannot hold that compression]\n'
                              'format 790\n'
                              'second [] true\n'
                              'done false\n'
                              'answer record [can\'t open dialog]\n')
        self.assertTone(measure(project.path('one.aiff')), 0.5)
        self.assertTone(measure(project.path('two.aiff')), 0.5)
        for name in ('z.wav', 'z.aiff'):
            self.assertFalse(os.path.exists(project.path(name)))
            self.assertEqual(project.leftovers(name), [])

    def test_a_source_that_fails_keeps_no_file(self):
        # A source that cannot start: nothing records and nothing is left.
        project = Project('bad_source', record_script('never.wav', ms=300))
        status, out, err = project.run(project.environment('nosuchelement'))
        self.assertEqual(status, 0)
        self.assertTrue(out.startswith('record [error starting recording'), out)
        self.assertFalse(os.path.exists(project.path('never.wav')))
        self.assertEqual(project.leftovers('never.wav'), [])

    def start_recording(self, project, file):
        process = subprocess.Popen([project.engine, '-ui'], stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                                   cwd=project.folder, env=project.environment())
        ready, _, _ = select.select([process.stdout], [], [], TIME_LIMIT)
        first = process.stdout.readline().decode() if ready else ''
        self.assertEqual(first, 'record [] true\n')
        return process

    def test_a_termination_request_finishes_the_recording(self):
        # SIGTERM mid-recording: the run ends through shut-down, which stops
        # the recording, so the file is whole up to that moment.
        for format, name in (('wave', 'term.wav'), ('aiff', 'term.aiff'), ('movie', 'term.mov')):
            with self.subTest(format):
                project = Project('sigterm_' + format, record_script(name, format, ms=20000))
                process = self.start_recording(project, name)
                try:
                    time.sleep(0.8)
                    self.assertIsNone(process.poll())
                    start = time.monotonic()
                    process.send_signal(signal.SIGTERM)
                    process.wait(timeout=TIME_LIMIT)
                    took = time.monotonic() - start
                    _, err = process.communicate(timeout=TIME_LIMIT)
                finally:
                    if process.poll() is None:
                        process.kill()
                        process.wait()
                self.assertEqual((process.returncode, err.decode()), (128 + signal.SIGTERM, ''))
                self.assertLess(took, 2)
                path = project.path(name)
                if format == 'movie':
                    decode_movie(path, project.path('decoded.wav'))
                    path = project.path('decoded.wav')
                measured = measure(path)
                self.assertAlmostEqual(measured['hz'], 440, delta=3)
                self.assertGreater(measured['seconds'], 0.6)
                self.assertLess(measured['seconds'], 3)
                self.assertEqual(project.leftovers(name), [])

    def test_a_killed_recording_leaves_the_file_named_untouched(self):
        # No shut-down at all: the file named keeps what it held before.
        project = Project('sigkill', record_script('kept.wav', ms=20000))
        with open(project.path('kept.wav'), 'wb') as out:
            out.write(b'before')
        process = self.start_recording(project, 'kept.wav')
        time.sleep(0.5)
        process.kill()
        process.wait(timeout=TIME_LIMIT)
        process.communicate(timeout=TIME_LIMIT)
        with open(project.path('kept.wav'), 'rb') as kept:
            self.assertEqual(kept.read(), b'before')

    def test_without_the_media_module_nothing_records(self):
        script = '''on startUp
  record sound file "x.wav"
  put "[" & the result & "] " & the recording
  put "[" & recordCompressionTypes() & "] " & the recordLoudness
  answer record
  put "[" & the result & "]"
end startUp
'''
        project = Project('no_module', script, module=False)
        self.assertEqual(project.run(), (0, '[could not initialize sound recording] false\n'
                                            '[] 0\n[could not initialize sound recording]\n', ''))
        self.assertFalse(os.path.exists(project.path('x.wav')))


def current_umask():
    mask = os.umask(0)
    os.umask(mask)
    return mask


if __name__ == '__main__':
    os.makedirs(WORK, exist_ok=True)
    unittest.main(argv=[sys.argv[0], '-v'])
