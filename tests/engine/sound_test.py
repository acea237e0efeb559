#!/usr/bin/env python3
"""Audio clips played by the real engine program into a file.

    sound_test.py ENGINE MAKE_STACK TOOLS_DIR WORK_DIR

Each case is a project whose main stack imports sound files made by sox,
plays them and reports what the scripts see (the sound function, the
playStopped message, the result and errors). The engine's sound goes, by
the TS_AUDIO_SINK setting, into a WAVE file played at the clock's pace,
and sox, as the independent reader, compares its samples with those of the
file the clip was made from. No sound card or sound server is needed; the
system volume is tested as it answers without a server, and against a
PulseAudio server the test starts with a null sink, whose volume pactl
reads and sets as the independent peer.
"""
import os
import select
import shutil
import signal
import struct
import subprocess
import sys
import time
import unittest

ENGINE, MAKE_STACK, TOOLS, WORK = sys.argv[1:5]
sys.path.insert(0, TOOLS)
from media_project import MediaProject  # noqa: E402

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'platform'))
from engine_display import start_xvfb  # noqa: E402

TIME_LIMIT = 20  # seconds; every run of the engine has one
MODULE = os.path.join(os.path.dirname(os.path.abspath(ENGINE)), 'engine-gst.so')


def sox(*args):
    """Runs sox; a missing sox fails the test."""
    subprocess.run(['sox', *args], check=True, capture_output=True, timeout=TIME_LIMIT)


def samples(path):
    """The samples of the sound file [path] as sox decodes them: 32-bit
    signed, native order, interleaved; and the channel count and rate."""
    done = subprocess.run(['sox', path, '-t', 's32', '-'], check=True, capture_output=True, timeout=TIME_LIMIT)
    info = subprocess.run(['soxi', path], check=True, capture_output=True, timeout=TIME_LIMIT).stdout.decode()
    fields = dict((key.strip(), value.strip()) for key, value in
                  (line.split(':', 1) for line in info.splitlines() if ':' in line))
    return done.stdout, int(fields['Channels']), int(fields['Sample Rate'])


class Project(MediaProject):
    """A folder WORK/name holding the engine, the media module beside it
    (unless [module] is false) and a main stack of [script]."""

    def __init__(self, name, script, module=True, stack=None, cards=1):
        super().__init__(WORK, ENGINE, MODULE, MAKE_STACK, name, script, module, stack, cards, TIME_LIMIT)
        self.played = os.path.join(self.folder, 'played.wav')

    def environment(self):
        # No sound server: the user's run-time folder holds no socket.
        runtime = self.path('runtime')
        os.makedirs(runtime, exist_ok=True)
        env = dict(os.environ, LC_ALL='C', XDG_RUNTIME_DIR=runtime,
                   TS_AUDIO_SINK='identity sync=true ! wavenc ! filesink location=' + self.played)
        env.pop('PULSE_SERVER', None)
        return env

    def run(self, env=None):
        done = subprocess.run([self.engine, '-ui'], capture_output=True, timeout=TIME_LIMIT, cwd=self.folder,
                              env=env or self.environment())
        return done.returncode, done.stdout.decode(), done.stderr.decode()


# Reports the sound while the clip plays and once it has ended.
PLAY_AND_REPORT = '''on startUp
  %s
  put "playing " & the sound
end startUp
on playStopped pName
  put "stopped " & pName & " " & the sound
  quit
end playStopped
'''


class SoundTest(unittest.TestCase):
    def assertPlayed(self, project, source, repeats=1):
        """The file the engine played into holds the samples of [source]
        (a sound file), [repeats] times over, no more and no fewer."""
        want, channels, rate = samples(source)
        got, got_channels, got_rate = samples(project.played)
        self.assertEqual((got_channels, got_rate), (channels, rate))
        self.assertEqual(len(got), len(want) * repeats)
        self.assertTrue(got == want * repeats, 'the samples played differ from the clip\'s')

    def test_each_sound_file_form_plays_its_own_samples(self):
        # The forms a clip is read from, each in the sample forms it holds;
        # every one must come out sample for sample as sox reads the file.
        forms = [
            ('s16.au', ['-r', '8000', '-c', '1', '-e', 'signed', '-b', '16']),
            ('s8.au', ['-r', '8000', '-c', '1', '-e', 'signed', '-b', '8']),
            ('mulaw.au', ['-r', '8000', '-c', '1', '-e', 'mu-law']),
            ('s24.au', ['-r', '22050', '-c', '2', '-e', 'signed', '-b', '24']),
            ('stereo.wav', ['-r', '11025', '-c', '2', '-e', 'signed', '-b', '16']),
            ('u8.wav', ['-r', '8000', '-c', '1', '-e', 'unsigned', '-b', '8']),
            ('s24.wav', ['-r', '16000', '-c', '1', '-e', 'signed', '-b', '24']),
            ('mono.aiff', ['-r', '8000', '-c', '1', '-e', 'signed', '-b', '16']),
        ]
        for name, form in forms:
            with self.subTest(name):
                script = PLAY_AND_REPORT % ('import audioClip from file "%s"\n  play audioClip "%s"' % (name, name))
                project = Project('form_' + name.replace('.', '_'), script)
                sox('-n', *form, project.path(name), 'synth', '0.3', 'sine', '440', 'sine', '620')
                status, out, err = project.run()
                self.assertEqual((status, out, err), (0, 'playing %s\nstopped %s done\n' % (name, name), ''))
                self.assertPlayed(project, project.path(name))

    def test_a_file_not_in_the_stack_plays_through_a_clip_of_its_own(self):
        # A name that is no clip of the stack is a file; the clip made for
        # it is not added to the stack.
        project = Project('file_clip', PLAY_AND_REPORT % 'play "tune.wav"\n  put the number of audioClips')
        sox('-n', '-r', '8000', '-c', '1', '-b', '16', project.path('tune.wav'), 'synth', '0.2', 'square', '300')
        status, out, err = project.run()
        self.assertEqual((status, out, err), (0, '0\nplaying tune.wav\nstopped tune.wav done\n', ''))
        self.assertPlayed(project, project.path('tune.wav'))

    def test_a_url_plays_the_data_it_gives(self):
        # No file of that name: the text is fetched as a URL and its data
        # played from memory.
        project = Project('url_clip', PLAY_AND_REPORT % 'play url ("binfile:" & the defaultFolder & "/fetched.au")')
        sox('-n', '-r', '8000', '-c', '1', '-e', 'signed', '-b', '16', project.path('fetched.au'), 'synth', '0.2',
            'sine', '700')
        status, out, err = project.run()
        self.assertEqual((status, out, err), (0, 'playing fetched.au\nstopped fetched.au done\n', ''))
        self.assertPlayed(project, project.path('fetched.au'))

    def test_looping_repeats_the_clip_until_play_stop(self):
        # A 0.1 s clip looped and stopped after about 0.45 s: whole repeats
        # of the clip, at least three of them, then playStopped.
        script = '''on startUp
  import audioClip from file "beat.au"
  play audioClip "beat.au" looping
  send "stopIt" to me in 450 milliseconds
end startUp
on stopIt
  put "before " & the sound
  play stop
  put "after " & the sound
  quit
end stopIt
on playStopped pName
  put "stopped " & pName
end playStopped
'''
        project = Project('looping', script)
        sox('-n', '-r', '8000', '-c', '1', '-e', 'signed', '-b', '16', project.path('beat.au'), 'synth', '0.1',
            'sine', '500')
        status, out, err = project.run()
        self.assertEqual((status, out, err), (0, 'before beat.au\nstopped beat.au\nafter done\n', ''))
        want, _, _ = samples(project.path('beat.au'))
        got, _, _ = samples(project.played)
        self.assertGreaterEqual(len(got), 3 * len(want))
        self.assertLess(len(got), 8 * len(want))
        whole = len(got) // len(want)
        self.assertTrue(got[:whole * len(want)] == want * whole, 'the repeats differ from the clip')

    def test_a_clip_saved_in_its_stack_plays_after_reading_it_back(self):
        # The first run imports the clip into a stack of its own and saves
        # it; the second runs the saved stack, which plays the clip it holds.
        first = Project('saved_first', '''on startUp
  get the short name of stack "Lib.stack"
  set the defaultStack to "Lib"
  import audioClip from file "kept.wav"
  save stack "Lib" as "saved.stack"
  put "saved [" & the result & "]"
  quit 0
end startUp
''')
        library = first.path('lib')
        os.makedirs(library)
        with open(os.path.join(library, 'stack.script'), 'w', encoding='utf-8') as out:
            out.write(PLAY_AND_REPORT % '''put the number of audioClips && the short name of audioClip 1
  play audioClip 1''')
        subprocess.run([MAKE_STACK, library, first.path('Lib.stack')], check=True, capture_output=True,
                       timeout=TIME_LIMIT)
        sox('-n', '-r', '11025', '-c', '2', '-e', 'signed', '-b', '16', first.path('kept.wav'), 'synth', '0.25',
            'sine', '330', 'sine', '440')
        self.assertEqual(first.run(), (0, 'saved []\n', ''))
        # The file is not there for the second run: the clip is the stack's.
        second = Project('saved_second', None, stack=first.path('saved.stack'))
        status, out, err = second.run()
        self.assertEqual((status, out, err), (0, '1 kept.wav\nplaying kept.wav\nstopped kept.wav done\n', ''))
        self.assertPlayed(second, first.path('kept.wav'))

    def test_a_clip_the_system_cannot_play_still_ends(self):
        # A ".snd" file of no channels imports, but no sound can be made of
        # it: playStopped still comes, and the sound is done at once.
        project = Project('unplayable', PLAY_AND_REPORT % 'import audioClip from file "none.au"\n'
                          '  play audioClip "none.au"')
        with open(project.path('none.au'), 'wb') as out:
            out.write(struct.pack('>4s5I', b'.snd', 24, 800, 3, 8000, 0) + bytes(800))
        status, out, err = project.run()
        self.assertEqual((status, out, err), (0, 'playing done\nstopped none.au done\n', ''))

    def test_bad_input_fails_clearly(self):
        script = '''on startUp
  play "no such clip"
  put "missing [" & the result & "] " & the sound
  try
    play "broken.wav"
    put "broken played"
  catch tError
    put "broken [" & the result & "]"
  end try
  try
    import audioClip from file "broken.wav"
  catch tError
    put "import broken " & item 1 of line 1 of tError
  end try
  try
    import audioClip from file "absent.wav"
  catch tError
    put "import absent " & item 1 of line 1 of tError
  end try
  put the number of audioClips
  -- A name that is no clip, no file and no URL with data.
  play videoclip "x.mov"
  put "video [" & the result & "]"
end startUp
'''
        project = Project('bad_input', script)
        # A WAVE file whose data chunk says it is longer than the file.
        with open(project.path('broken.wav'), 'wb') as out:
            out.write(b'RIFF' + struct.pack('<I', 100) + b'WAVE' + b'fmt ' +
                      struct.pack('<IHHIIHH', 16, 1, 1, 8000, 16000, 2, 16) + b'data' + struct.pack('<I', 5000) +
                      bytes(10))
        status, out, err = project.run()
        self.assertEqual(err, '')
        self.assertEqual(status, 0)
        self.assertEqual(out, 'missing [no data in audioClip] done\nbroken [error reading audioClip]\n'
                              'import broken 263\nimport absent 262\n0\nvideo [no data in videoClip]\n')

    def test_a_termination_request_during_playback_ends_the_run_at_once(self):
        script = '''on startUp
  import audioClip from file "long.au"
  play audioClip "long.au"
  put "playing " & the sound
end startUp
'''
        project = Project('sigterm', script)
        sox('-n', '-r', '8000', '-c', '1', '-e', 'signed', '-b', '16', project.path('long.au'), 'synth', '10',
            'sine', '440')
        process = subprocess.Popen([project.engine, '-ui'], stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                                   cwd=project.folder, env=project.environment())
        try:
            ready, _, _ = select.select([process.stdout], [], [], TIME_LIMIT)
            first = process.stdout.readline().decode() if ready else ''
            self.assertEqual(first, 'playing long.au\n')
            # Playing for a while, between the clip's checks.
            time.sleep(0.3)
            self.assertIsNone(process.poll())
            start = time.monotonic()
            process.send_signal(signal.SIGTERM)
            process.wait(timeout=TIME_LIMIT)
            took = time.monotonic() - start
            out, err = process.communicate(timeout=TIME_LIMIT)
        finally:
            if process.poll() is None:
                process.kill()
                process.wait()
        self.assertEqual((process.returncode, err.decode()), (128 + signal.SIGTERM, ''))
        # A sanitizer build also scans the heap for leaks on the way out,
        # which takes longer once the media framework has grown it.
        self.assertLess(took, 0.3 if 'ASAN_OPTIONS' in os.environ else 0.1)

    def test_without_the_media_module_nothing_plays(self):
        # A machine without GStreamer: the engine runs; the play command
        # does nothing and no playStopped comes.
        script = '''on startUp
  import audioClip from file "quiet.au"
  play audioClip "quiet.au"
  put "[" & the result & "] " & the sound & " " & the playLoudness
end startUp
on playStopped
  put "stopped"
end playStopped
'''
        project = Project('no_module', script, module=False)
        sox('-n', '-r', '8000', '-c', '1', '-e', 'signed', '-b', '16', project.path('quiet.au'), 'synth', '0.1',
            'sine', '440')
        self.assertEqual(project.run(), (0, '[] done 100\n', ''))
        self.assertFalse(os.path.exists(project.played))

    def test_the_play_loudness_without_a_sound_server(self):
        # Without a server the system volume is full and cannot be set;
        # a server named but not there answers the same, without a hang.
        script = '''on startUp
  put the playLoudness
  set the playLoudness to 40
  put the playLoudness
  set the playLoudness to 250
  put the playLoudness
end startUp
'''
        project = Project('loudness', script)
        env = project.environment()
        for name, extra in (('no server', {}), ('absent server', {'PULSE_SERVER': 'unix:' + project.path('none')})):
            with self.subTest(name):
                start = time.monotonic()
                self.assertEqual(project.run(dict(env, **extra)), (0, '100\n100\n100\n', ''))
                self.assertLess(time.monotonic() - start, 5)


class PulseServer:
    """A PulseAudio server of the test's own: one null sink, the native
    protocol on a socket in a temporary run-time folder; ended by PID."""

    def __init__(self, folder):
        shutil.rmtree(folder, ignore_errors=True)
        self.runtime = os.path.join(folder, 'runtime')
        home = os.path.join(folder, 'home')
        os.makedirs(os.path.join(self.runtime, 'pulse'))
        os.makedirs(home)
        os.chmod(self.runtime, 0o700)
        self.socket = os.path.join(self.runtime, 'pulse', 'native')
        self.env = dict(os.environ, XDG_RUNTIME_DIR=self.runtime, HOME=home, PULSE_SERVER='unix:' + self.socket,
                        LC_ALL='C')
        # A missing server program fails the test.
        self.process = subprocess.Popen(
            ['pulseaudio', '-n', '--daemonize=no', '--exit-idle-time=-1', '--disable-shm=yes',
             '--use-pid-file=no', '-L', 'module-null-sink sink_name=testsink',
             '-L', 'module-native-protocol-unix auth-anonymous=1 socket=' + self.socket],
            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, env=self.env)
        deadline = time.monotonic() + 10
        while subprocess.run(['pactl', 'info'], capture_output=True, env=self.env).returncode != 0:
            if self.process.poll() is not None or time.monotonic() > deadline:
                self.stop()
                raise AssertionError('the sound server did not start')
            time.sleep(0.1)

    def pactl(self, *args):
        return subprocess.run(['pactl', *args], check=True, capture_output=True, env=self.env,
                              timeout=TIME_LIMIT).stdout.decode()

    def volume(self):
        """The default sink's volume in percent, each channel, and its mute."""
        volume = self.pactl('get-sink-volume', '@DEFAULT_SINK@').split('\n')[0]
        percents = [int(part.strip().rstrip('%')) for part in volume.split('/') if part.strip().endswith('%')]
        mute = self.pactl('get-sink-mute', '@DEFAULT_SINK@').strip()
        return percents, mute

    def stop(self):
        if self.process.poll() is None:
            self.process.terminate()
            try:
                self.process.wait(10)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()


READ_LOUDNESS = '''on startUp
  put the playLoudness
end startUp
'''


class PlayLoudnessServerTest(unittest.TestCase):
    """The playLoudness against a live sound server, read and set both by
    the engine and by pactl."""

    def setUp(self):
        self.server = PulseServer(os.path.join(WORK, 'pulse'))

    def tearDown(self):
        self.server.stop()

    def run_engine(self, name, script):
        project = Project(name, script)
        env = dict(project.environment(), XDG_RUNTIME_DIR=self.server.runtime,
                   PULSE_SERVER=self.server.env['PULSE_SERVER'])
        return project.run(env)

    def test_the_engine_reads_and_sets_the_servers_volume(self):
        self.server.pactl('set-sink-volume', '@DEFAULT_SINK@', '30%')
        # The template clip's loudness starts as the system's.
        self.assertEqual(self.run_engine('pulse_read', '''on startUp
  put the playLoudness && the playLoudness of the templateAudioClip
  set the playLoudness to 40
  put the playLoudness && the playLoudness of the templateAudioClip
end startUp
'''), (0, '30 30\n40 40\n', ''))
        self.assertEqual(self.server.volume(), ([40, 40], 'Mute: no'))
        # Below 0.1 % the output is muted, and reads as 0; a volume set
        # again unmutes it; above 100 is kept to 100.
        for name, value, loudness, volume, mute in (('pulse_mute', 0, '0', 0, 'yes'),
                                                     ('pulse_unmute', 170, '100', 100, 'no')):
            with self.subTest(name):
                script = 'on startUp\n  set the playLoudness to %d\n  put the playLoudness\nend startUp\n' % value
                self.assertEqual(self.run_engine(name, script), (0, loudness + '\n', ''))
                self.assertEqual(self.server.volume(), ([volume, volume], 'Mute: ' + mute))
        # Changed from outside: muted reads 0, else the volume.
        self.server.pactl('set-sink-volume', '@DEFAULT_SINK@', '65%')
        self.server.pactl('set-sink-mute', '@DEFAULT_SINK@', '1')
        self.assertEqual(self.run_engine('pulse_muted', READ_LOUDNESS), (0, '0\n', ''))
        self.server.pactl('set-sink-mute', '@DEFAULT_SINK@', '0')
        self.assertEqual(self.run_engine('pulse_outside', READ_LOUDNESS), (0, '65\n', ''))


class EffectSoundTest(unittest.TestCase):
    """A visual effect's sound, in a real window on an Xvfb display of the
    test's own."""

    def setUp(self):
        self.server, self.display = start_xvfb('800x600x24')

    def tearDown(self):
        if self.server.poll() is None:
            self.server.terminate()
            self.server.wait(10)

    def test_a_visual_effect_plays_its_sound_while_the_card_changes(self):
        script = '''on openStack
  send "turnCard" to me in 1 second
end openStack
on turnCard
  visual effect dissolve very fast with sound "FOLDER/chime.au"
  go to card 2
  put the number of this card && the sound into url "file:FOLDER/during.txt"
end turnCard
on playStopped pName
  put pName && the sound into url "file:FOLDER/report.txt"
  quit
end playStopped
'''
        project = Project('effect_sound', script.replace('FOLDER', os.path.join(WORK, 'effect_sound')), cards=2)
        os.symlink(os.path.join(os.path.dirname(MODULE), 'engine-gtk.so'), project.path('engine-gtk.so'))
        # The sound file is named by its path: the default folder of a run
        # with windows is not the project's.
        # Longer than the dissolve (800 ms very fast), so still playing on
        # the new card.
        sox('-n', '-r', '8000', '-c', '1', '-e', 'signed', '-b', '16', project.path('chime.au'), 'synth', '1.5',
            'sine', '880')
        env = dict(project.environment(), DISPLAY=self.display, GDK_BACKEND='x11', NO_AT_BRIDGE='1')
        env.pop('WAYLAND_DISPLAY', None)
        # GTK and GStreamer in one process leave a 16 KB GLib block allocated
        # at exit that no frame of the engine reaches; under the sanitizers
        # this case checks the sound, not leaks (the headless sound cases
        # keep the leak check).
        env['ASAN_OPTIONS'] = env.get('ASAN_OPTIONS', '') + ':detect_leaks=0'
        done = subprocess.run([project.engine], capture_output=True, timeout=TIME_LIMIT, cwd=project.folder, env=env)
        self.assertEqual((done.returncode, done.stderr), (0, b''))
        with open(project.path('during.txt')) as during, open(project.path('report.txt')) as report:
            self.assertEqual((during.read(), report.read()), ('2 chime.au', 'chime.au done'))
        want, _, _ = samples(project.path('chime.au'))
        got, _, _ = samples(project.played)
        self.assertTrue(got == want, 'the samples played differ from the sound file\'s')


if __name__ == '__main__':
    os.makedirs(WORK, exist_ok=True)
    unittest.main(argv=[sys.argv[0], '-v'])
