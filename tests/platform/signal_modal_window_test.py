#!/usr/bin/env python3
"""The real engine program with a display ends on SIGTERM and SIGINT from
inside every loop that holds it: the file, folder and colour dialogs, a
modal stack, a pop-up menu being tracked, a visual effect and the drag
command.

    signal_modal_window_test.py ENGINE MAKE_STACK TOOLS_DIR WORK_DIR

Each case starts a private Xvfb server and the engine without "-ui"; the
script notes in a file that it is about to enter its loop, the test waits
until the loop is under way (the dialog's window shown, where there is
one), sends the signal, and the engine must end within a second with
status 128 plus the signal's number.
"""
import os
import shutil
import signal
import time
import unittest

from engine_display import DisplayTestCase, TIME_LIMIT, arguments, place as place_in, read, wait_for

ENGINE, MAKE_STACK, TOOLS, WORK = arguments()
TOOLS_NEEDED = ('Xvfb', 'xdotool')

# The stack notes NOTE when its loop is about to start; "run" starts it.
STACK = '''on startUp
  set the rect of this stack to 100,120,400,320
  set the label of this stack to "Loops"
  send "run" to me in 300 milliseconds
end startUp
on note pText
  open file "LOG" for append
  write pText & return to file "LOG"
  close file "LOG"
end note
'''

# What each case runs, and the title of the window its loop shows (None
# for none of its own).
LOOPS = {
    'file dialog': ('  answer file "Pick a file"\n', 'Pick a file'),
    'folder dialog': ('  answer folder "Pick a folder"\n', 'Pick a folder'),
    'colour dialog': ('  answer color with "255,0,0" titled "Pick a colour"\n',
                      'Pick a colour'),
    'modal stack': ('  create stack "Modal"\n  set the label of stack "Modal" to "Held"\n  modal stack "Modal"\n', 'Held'),
    # A pop-up opens where the pointer is over the stack: the test moves it
    # there once the window shows.
    'pop-up menu': ('  create button "P"\n  set the style of button "P" to "menu"\n'
                    '  set the text of button "P" to "Cut" & return & "Copy"\n'
                    '  repeat 200 times\n    if the mouseStack is not empty then exit repeat\n'
                    '    wait 50 milliseconds with messages\n  end repeat\n'
                    '  note "pointed"\n  popup button "P" at 40,50\n', None),
    'visual effect': ('  create card\n  set the backgroundColor of this card to "0,0,255"\n  go card 1\n'
                      '  visual effect dissolve very slowly\n  go card 2\n', None),
    'drag command': ('  set the dragSpeed to 20\n  drag from 10,10 to 290,190\n', None),
}


class ModalLoopsEndOnSignals(DisplayTestCase):
    # A run ended by a signal inside a GTK dialog or menu leaves GTK's and
    # fontconfig's own state of that loop allocated at exit; under the
    # sanitizers this case checks the exit, not leaks (every other test of
    # the engine still runs with the leak check).
    EXTRA_ENV = {'GSETTINGS_BACKEND': 'memory',
                 'ASAN_OPTIONS': os.environ.get('ASAN_OPTIONS', '') + ':detect_leaks=0'}

    def setUp(self):
        missing = [name for name in TOOLS_NEEDED if shutil.which(name) is None]
        self.assertEqual(missing, [], 'the test needs these programs')
        super().setUp()

    def run_loop(self, name, sig):
        folder = os.path.join(WORK, '%s-%s' % (name.replace(' ', '-'), sig.name))
        log = os.path.join(folder, 'log.txt')
        body, title = LOOPS[name]
        script = (STACK + 'on run\n  note "entering"\n' + body + '  note "left"\nend run\n').replace('LOG', log)
        engine = place_in(ENGINE, MAKE_STACK, folder, {'stack.script': script})
        process = self.start(engine)
        if name == 'pop-up menu':
            window = wait_for(lambda: self.client('xdotool', 'search', '--onlyvisible', '--name', '^Loops$').split())
            self.assertTrue(window, 'the stack showed no window')
            self.client('xdotool', 'mousemove', '--sync', '200', '200')
            self.assertTrue(wait_for(lambda: 'pointed' in read(log)), 'the pointer did not reach the stack')
        self.assertTrue(wait_for(lambda: 'entering' in read(log) or process.poll() is not None),
                        'the script did not start its loop')
        if process.poll() is not None:
            self.fail('the engine ended before its loop: %r' % (process.communicate(),))
        if title is not None:
            self.assertTrue(wait_for(lambda: self.client('xdotool', 'search', '--onlyvisible', '--name',
                                                         '^%s$' % title).split()),
                            'no window titled %r showed' % title)
        # Well inside the loop, which lasts for seconds unless ended.
        time.sleep(0.5)
        self.assertEqual(read(log).replace('pointed\n', ''), 'entering\n')
        sent = time.monotonic()
        process.send_signal(sig)
        try:
            _, errors = process.communicate(timeout=TIME_LIMIT)
        except Exception:
            process.kill()
            process.communicate()
            self.fail('the engine did not end after %s' % sig.name)
        took = time.monotonic() - sent
        self.assertEqual(process.returncode, 128 + sig, errors.decode('utf-8', 'replace'))
        self.assertLess(took, 1.0, 'the engine took %.2f s to end after %s' % (took, sig.name))

    def test_every_modal_loop_ends_on_sigterm_and_sigint(self):
        for name in LOOPS:
            for sig in (signal.SIGTERM, signal.SIGINT):
                with self.subTest(loop=name, signal=sig.name):
                    self.run_loop(name, sig)


if __name__ == '__main__':
    unittest.main(argv=[__file__])
