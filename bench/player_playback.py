#!/usr/bin/env python3
"""A movie played in a player of the engine's window: dropped frames, the
engine's processor time per frame, and how soon playback starts.

    player_playback.py BUILD_DIR [SECONDS] [RUNS]

Makes a 640x480 movie at 30 frames a second, SECONDS long (default 10),
with gst-launch-1.0 (videotestsrc's moving ball, MJPEG in AVI), and plays
it RUNS times (default 3) in a player of the engine of BUILD_DIR in a
window on a private Xvfb server. Each run prints:
- the frames the movie decoded and the frames the card drew, from the
  player's own counters (the setting TS_PLAYER_FRAME_COUNTS); none may be
  dropped;
- the processor time of the engine's main thread per frame (the engine's
  own work: events, drawing the frame through the tile cache), aim under
  2 ms; and of the whole process (decoding included), for scale;
- the milliseconds from `start player` on a loaded movie to playStarted,
  and from setting the file name to playStarted, aim under 50 ms.
"""
import os
import shutil
import subprocess
import sys
import tempfile
import time

BUILD = os.path.abspath(sys.argv[1])
SECONDS = int(sys.argv[2]) if len(sys.argv) > 2 else 10
RUNS = int(sys.argv[3]) if len(sys.argv) > 3 else 3
HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, '..', 'tools'))
import make_capsule  # noqa: E402

sys.path.insert(0, os.path.join(HERE, '..', 'tests', 'platform'))
from engine_display import start_xvfb  # noqa: E402

SCRIPT = '''local sLoadStart, sStart
on startUp
  set the rect of this stack to 50,50,700,550
  set the label of this stack to "Bench"
end startUp
on openCard
  create player "P"
  set the showBorder of player "P" to false
  set the lockLocation of player "P" to true
  set the rect of player "P" to 0,0,640,480
  put the milliseconds into sLoadStart
  set the filename of player "P" to "movie.avi"
  put the milliseconds into sStart
  start player "P"
end openCard
on playStarted
  put the milliseconds into tNow
  open file "started.txt" for write
  write (tNow - sStart) && (tNow - sLoadStart) to file "started.txt"
  close file "started.txt"
end playStarted
on playStopped
  delete player "P"
  open file "done.txt" for write
  close file "done.txt"
  send "finish" to me in 200 milliseconds
end playStopped
on finish
  quit
end finish
'''


def cpu_seconds(stat_path):
    with open(stat_path) as source:
        fields = source.read().rsplit(')', 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / os.sysconf('SC_CLK_TCK')


def main():
    work = tempfile.mkdtemp(prefix='player-bench-')
    try:
        folder = os.path.join(work, 'project')
        os.makedirs(os.path.join(folder, 'scripts'))
        with open(os.path.join(folder, 'scripts', 'stack.script'), 'w') as out:
            out.write(SCRIPT)
        stack = os.path.join(folder, 'main.stack')
        subprocess.run([os.path.join(BUILD, 'tools', 'make-stack'), os.path.join(folder, 'scripts'), stack],
                       check=True)
        engine = os.path.join(folder, 'engine')
        shutil.copy2(os.path.join(BUILD, 'engine', 'engine'), engine)
        for module in ('engine-gtk.so', 'engine-gst.so'):
            os.symlink(os.path.join(BUILD, 'engine', module), os.path.join(folder, module))
        with open(stack, 'rb') as source, open(engine + '.dat', 'wb') as out:
            out.write(make_capsule.pack(make_capsule.plain_project(source.read())))
        subprocess.run(['gst-launch-1.0', '-q', 'videotestsrc', 'num-buffers=%d' % (SECONDS * 30), 'pattern=ball',
                        '!', 'video/x-raw,width=640,height=480,framerate=30/1', '!', 'videoconvert', '!',
                        'jpegenc', '!', 'avimux', '!', 'filesink', 'location=' + os.path.join(folder, 'movie.avi')],
                       check=True)
        server, display = start_xvfb()
        try:
            for run in range(RUNS):
                for name in ('started.txt', 'done.txt', 'frames.txt'):
                    if os.path.exists(os.path.join(folder, name)):
                        os.unlink(os.path.join(folder, name))
                env = dict(os.environ, DISPLAY=display, GDK_BACKEND='x11', NO_AT_BRIDGE='1',
                           TS_AUDIO_SINK='fakesink', TS_PLAYER_FRAME_COUNTS=os.path.join(folder, 'frames.txt'))
                env.pop('WAYLAND_DISPLAY', None)
                process = subprocess.Popen([engine], cwd=folder, env=env)
                # The processor time from playStarted to playStopped.
                main_cpu = whole_cpu = 0.0
                first = None
                end = time.monotonic() + SECONDS + 30
                while time.monotonic() < end and not os.path.exists(os.path.join(folder, 'done.txt')):
                    try:
                        main_cpu = cpu_seconds('/proc/%d/task/%d/stat' % (process.pid, process.pid))
                        whole_cpu = cpu_seconds('/proc/%d/stat' % process.pid)
                    except OSError:
                        break
                    if first is None and os.path.exists(os.path.join(folder, 'started.txt')):
                        first = (main_cpu, whole_cpu)
                    time.sleep(0.05)
                if first is not None:
                    main_cpu -= first[0]
                    whole_cpu -= first[1]
                process.wait(30)
                with open(os.path.join(folder, 'started.txt')) as source:
                    start_ms, load_ms = source.read().split()
                with open(os.path.join(folder, 'frames.txt')) as source:
                    decoded, shown = map(int, source.read().split()[:2])
                print('run %d: %d frames decoded, %d drawn, %d dropped; main thread %.2f ms a frame, '
                      'process %.2f ms a frame; start to playStarted %s ms, load and start %s ms'
                      % (run + 1, decoded, shown, decoded - shown, main_cpu * 1000 / max(decoded, 1),
                         whole_cpu * 1000 / max(decoded, 1), start_ms, load_ms))
        finally:
            server.terminate()
            server.wait(10)
    finally:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == '__main__':
    main()
