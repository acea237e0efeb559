#!/usr/bin/env python3
"""The system's file, folder and colour dialogs of the real engine program
on an Xvfb display, dismissed as a user would.

    dialog_window_test.py ENGINE MAKE_STACK TOOLS_DIR WORK_DIR

The stack's script runs answer file, answer folder, ask file and answer
color in turn and writes "it" and the result of each to a file. Each
dialog is found by its title with xdotool and dismissed: with Escape, or
with the close a window manager sends (the WM_DELETE_WINDOW message, sent
here through Xlib, since the tests run no window manager). Either way the
script sees a cancelled dialog: "it" empty and the result "Cancel". The
engine runs in an environment such as a user's terminal gives, without a
desktop message bus, and writes nothing to its standard error meanwhile; nor
while a path typed into the file dialog's location entry chooses a file.
"""
import ctypes
import os
import shutil
import subprocess
import sys
import time
import unittest

from engine_display import DisplayTestCase, TIME_LIMIT, arguments, place as place_in, read, wait_for

ENGINE, MAKE_STACK, TOOLS, WORK = arguments()
CLIENTS = ('Xvfb', 'xdotool')

# The dialogs in the order the script opens them, by title.
TITLES = ('Open One', 'Choose Folder', 'Save One', 'Pick Colour')

SCRIPT = '''on startUp
  set the label of this stack to "Dialogs"
  send "runDialogs" to me in 300 milliseconds
end startUp
on runDialogs
  answer file "Open One" titled "Open One"
  note "file [" & it & "] [" & the result & "]"
  answer folder "Choose Folder" titled "Choose Folder"
  note "folder [" & it & "] [" & the result & "]"
  ask file "Save One" titled "Save One"
  note "ask [" & it & "] [" & the result & "]"
  answer color with "red" titled "Pick Colour"
  note "color [" & it & "] [" & the result & "]"
end runDialogs
on note t
  open file "%(log)s" for append
  write t & return to file "%(log)s"
  close file "%(log)s"
end note
'''

CANCELLED = 'file [] [Cancel]\nfolder [] [Cancel]\nask [] [Cancel]\ncolor [] [Cancel]\n'


def send_close(display, window):
    """Sends [window] on [display] the close a window manager sends: a
    WM_PROTOCOLS client message naming WM_DELETE_WINDOW."""
    xlib = ctypes.CDLL('libX11.so.6')
    xlib.XOpenDisplay.restype = ctypes.c_void_p
    xlib.XOpenDisplay.argtypes = [ctypes.c_char_p]
    xlib.XInternAtom.restype = ctypes.c_ulong
    xlib.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
    xlib.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long, ctypes.c_void_p]
    xlib.XFlush.argtypes = [ctypes.c_void_p]
    xlib.XCloseDisplay.argtypes = [ctypes.c_void_p]

    class ClientMessage(ctypes.Structure):
        _fields_ = [('type', ctypes.c_int), ('serial', ctypes.c_ulong), ('send_event', ctypes.c_int),
                    ('display', ctypes.c_void_p), ('window', ctypes.c_ulong), ('message_type', ctypes.c_ulong),
                    ('format', ctypes.c_int), ('data', ctypes.c_long * 5)]

    class Event(ctypes.Union):
        _fields_ = [('client', ClientMessage), ('pad', ctypes.c_long * 24)]

    connection = xlib.XOpenDisplay(display.encode())
    if not connection:
        raise RuntimeError('cannot open the display ' + display)
    event = Event()
    event.client.type = 33  # ClientMessage
    event.client.window = window
    event.client.message_type = xlib.XInternAtom(connection, b'WM_PROTOCOLS', 0)
    event.client.format = 32
    event.client.data[0] = xlib.XInternAtom(connection, b'WM_DELETE_WINDOW', 0)
    xlib.XSendEvent(connection, window, 0, 0, ctypes.byref(event))
    xlib.XFlush(connection)
    xlib.XCloseDisplay(connection)


class SystemDialogs(DisplayTestCase):
    def setUp(self):
        missing = [name for name in CLIENTS if shutil.which(name) is None]
        self.assertEqual(missing, [], 'the dialog tests need these programs')
        super().setUp()
        # A terminal without a desktop message bus, and no settings of the tests'.
        for name in ('NO_AT_BRIDGE', 'GSETTINGS_BACKEND', 'DBUS_SESSION_BUS_ADDRESS', 'XDG_RUNTIME_DIR'):
            self.env.pop(name, None)

    def dialog(self, title):
        """The X window of the dialog titled [title], once it shows."""
        found = wait_for(lambda: self.client('xdotool', 'search', '--onlyvisible', '--name', '^%s$' % title).split())
        self.assertTrue(found, 'no dialog titled %r' % title)
        return found[-1]

    def run_dismissing(self, name, dismiss):
        """Runs the script in WORK/name, calling [dismiss] with each dialog's
        window as it shows; the log and the engine's standard error."""
        log = os.path.join(WORK, name, 'log.txt')
        engine = place_in(ENGINE, MAKE_STACK, os.path.join(WORK, name), {'stack.script': SCRIPT % {'log': log}})
        process = self.start(engine)
        for title in TITLES:
            window = self.dialog(title)
            # The dialog is up and drawn before it is dismissed.
            time.sleep(0.5)
            dismiss(window)
            wait_for(lambda: not self.client('xdotool', 'search', '--onlyvisible', '--name', '^%s$' % title).strip())
        wait_for(lambda: read(log).count('\n') == len(TITLES))
        process.kill()
        out, err = process.communicate(timeout=TIME_LIMIT)
        return read(log), err.decode(errors='replace')

    def test_escape_cancels_each_dialog_and_nothing_is_written_to_standard_error(self):
        def escape(window):
            self.client('xdotool', 'windowfocus', '--sync', window)
            self.client('xdotool', 'key', 'Escape')

        log, err = self.run_dismissing('escape', escape)
        self.assertEqual(log, CANCELLED)
        self.assertEqual(err, '')

    def test_the_close_of_a_window_manager_cancels_each_dialog(self):
        log, err = self.run_dismissing('closed', lambda window: send_close(self.display, int(window)))
        self.assertEqual(log, CANCELLED)
        self.assertEqual(err, '')

    def test_a_typed_path_chooses_that_file_without_warnings(self):
        # The location entry that ctrl+L opens takes the keys typed at once
        # after it: a few dialogs in a row, since its showing races the keys.
        chosen = os.path.join(WORK, 'typed', 'chosen.txt')
        log = os.path.join(WORK, 'typed', 'log.txt')
        script = ('on startUp\n  send "runDialogs" to me in 300 milliseconds\nend startUp\n'
                  'on runDialogs\n  repeat 3\n    answer file "Type One" titled "Type One"\n'
                  '    note "[" & it & "] [" & the result & "]"\n  end repeat\nend runDialogs\n'
                  'on note t\n  open file "%s" for append\n  write t & return to file "%s"\n  close file "%s"\n'
                  'end note\n' % (log, log, log))
        engine = place_in(ENGINE, MAKE_STACK, os.path.join(WORK, 'typed'), {'stack.script': script})
        with open(chosen, 'w'):
            pass
        process = self.start(engine)
        for count in range(1, 4):
            window = self.dialog('Type One')
            time.sleep(0.5)
            self.client('xdotool', 'windowfocus', '--sync', window)
            self.client('xdotool', 'key', 'ctrl+l')
            self.client('xdotool', 'type', '--delay', '30', chosen)
            time.sleep(0.5)
            self.client('xdotool', 'key', 'Return')
            wait_for(lambda: read(log).count('\n') == count)
        process.kill()
        out, err = process.communicate(timeout=TIME_LIMIT)
        self.assertEqual(read(log), ('[%s] []\n' % chosen) * 3)
        self.assertEqual(err.decode(errors='replace'), '')


if __name__ == '__main__':
    unittest.main(argv=sys.argv[:1], verbosity=1)
