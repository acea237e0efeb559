#!/usr/bin/env python3
"""The system's printer and page setup dialogs of the engine program on a
private Xvfb display, driven with xdotool.

    print_dialog_window_test.py ENGINE MAKE_STACK TOOLS_DIR WORK_DIR

The dialogs list the queues of a CUPS scheduler the test starts itself (as
print_cups_window_test.py does). Each case runs a stack whose openStack
asks for a dialog, types into it (the copies, the orientation) and
accepts it, or cancels it with Escape, and checks "it", the result and the
print settings the script reads afterwards (the dialog's file printer
becomes the printerOutput, and the job is written there); accepted with open printing
with dialog, the job reaches the queue with the copies typed. SIGTERM while
a dialog is up still ends the run. With the system selector off the
project's own dialog stack is asked for instead.
"""
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time
import unittest

from engine_display import DisplayTestCase, TIME_LIMIT, arguments, place as place_in, read, wait_for
from print_cups_window_test import Scheduler, can_run_cups_pdf

ENGINE, MAKE_STACK, TOOLS, WORK = arguments()
TOOLS_NEEDED = ['Xvfb', 'xdotool', '/usr/sbin/cupsd', 'lpadmin', 'lpstat', 'pdfinfo']


class PrintDialogs(DisplayTestCase):
    @classmethod
    def setUpClass(cls):
        missing = [tool for tool in TOOLS_NEEDED if shutil.which(tool) is None]
        if missing or not can_run_cups_pdf():
            raise AssertionError('missing: %s' % (missing or 'cups-pdf (needs root and its backend)'))
        cls.cups = Scheduler()
        cls.queue = 'DialogPdf' + str(os.getpid())
        cls.cups.add_queue(cls.queue)

    @classmethod
    def tearDownClass(cls):
        cls.cups.stop()

    def setUp(self):
        super().setUp()
        self.out = tempfile.mkdtemp(prefix='print-dialog-')
        self.env['CUPS_SERVER'] = self.cups.socket
        self.env['HOME'] = self.out

    def tearDown(self):
        super().tearDown()
        shutil.rmtree(self.out, ignore_errors=True)

    def log_line(self, expression):
        path = os.path.join(self.out, 'log.txt')
        return ('  put (%s) into tLine\n  open file "%s" for append\n  write tLine & return to file "%s"\n'
                '  close file "%s"\n' % (expression, path, path, path))

    def run_dialog(self, name, body, keys, title='Print'):
        """Runs a stack whose openStack selects the test's queue and runs
        [body] (which shows a dialog titled [title]); once the dialog is
        up, sends each xdotool command of [keys]; answers the lines logged."""
        log = os.path.join(self.out, 'log.txt')
        if os.path.exists(log):
            os.remove(log)
        script = ('on openStack\n  set the rect of this stack to 100,100,400,300\n'
                  '  set the printerName to "%s"\n' % self.queue + body + self.log_line('"done"') +
                  '  quit\nend openStack\n')
        engine = place_in(ENGINE, MAKE_STACK, os.path.join(WORK, name), {'stack.script': script})
        process = self.start(engine)
        window = wait_for(lambda: self.client('xdotool', 'search', '--name', '^%s$' % title).split())
        self.assertTrue(window, 'no dialog titled %s' % title)
        # The dialog lists the queue once the scheduler has answered.
        time.sleep(1.5)
        for key in keys:
            self.client('xdotool', *key.split())
            time.sleep(0.3)
        text = wait_for(lambda: 'done\n' in read(log) and read(log))
        try:
            process.wait(TIME_LIMIT)
        except subprocess.TimeoutExpired:
            process.kill()
        out, err = process.communicate()
        self.assertIn('done', text or '', 'the stack did not finish: %s' % err.decode(errors='replace')[-3000:])
        return text.splitlines()

    def test_the_printer_dialog_accepted_gives_the_copies_typed_and_cancelled_gives_cancel(self):
        report = '"it=" & it & ":" & the result & ":" & the printCopies & ":" & the printerName'
        lines = self.run_dialog('dialog-accept', '  set the printCopies to 2\n  answer printer\n' + self.log_line(report),
                                ['key alt+s', 'key ctrl+a', 'type 3', 'key Tab', 'key alt+p'])
        self.assertEqual(lines[0], 'it=::3:' + self.queue)
        lines = self.run_dialog('dialog-cancel', '  set the printCopies to 2\n  answer printer as sheet\n' + self.log_line(report),
                                ['key Escape'])
        self.assertEqual(lines[0], 'it=cancel:Cancel:2:' + self.queue)

    def test_the_dialogs_file_printer_becomes_the_output_and_takes_the_job(self):
        folder = os.path.join(WORK, 'dialog-file')
        body = ('  answer printer\n' + self.log_line('"it=" & it & ":" & the result & ":" & the printerOutput') +
                '  print this card\n' + self.log_line('"printed:" & the result'))
        # The file printer is the first row of the printer list; the dialog
        # sits at the display's top left, there being no window manager.
        lines = self.run_dialog('dialog-file', body, ['mousemove 83 86', 'click 1', 'key alt+p'])
        self.assertEqual(lines[0:2], ['it=::file:%s' % os.path.join(folder, 'output.pdf'), 'printed:'])
        done = subprocess.run(['pdfinfo', os.path.join(folder, 'output.pdf')], capture_output=True, text=True,
                              timeout=TIME_LIMIT)
        self.assertIn('Pages:           1', done.stdout)

    def test_the_page_setup_dialog_sets_the_orientation(self):
        report = '"it=" & it & ":" & the result & ":" & the printPaperOrientation & ":" & the printPaperSize'
        lines = self.run_dialog('page-setup', '  answer page setup\n' + self.log_line(report),
                                ['key alt+o', 'key Down', 'key Return'], title='Page Setup')
        # The queue's default paper (cups-pdf's A4) is kept.
        self.assertEqual(lines[0], 'it=::landscape:595,842')
        lines = self.run_dialog('page-setup-cancel', '  answer page setup\n' + self.log_line(report),
                                ['key alt+o', 'key Down', 'key Escape'], title='Page Setup')
        self.assertEqual(lines[0], 'it=cancel:Cancel:portrait:595,842')

    def test_open_printing_with_dialog_prints_with_the_choice_or_opens_no_job(self):
        before = self.cups.run('lpstat', '-W', 'completed', '-o', self.queue).stdout.splitlines()
        body = ('  open printing with dialog\n' + self.log_line('"open:" & the result & ":" & the printPageNumber') +
                '  print this card\n  close printing\n' + self.log_line('"closed:" & the result'))
        lines = self.run_dialog('with-dialog', body, ['key alt+s', 'key ctrl+a', 'type 2', 'key Tab', 'key alt+p'])
        self.assertEqual(lines[0:2], ['open::1', 'closed:'])
        jobs = wait_for(lambda: [line for line in self.cups.run('lpstat', '-W', 'completed', '-o', self.queue).stdout.splitlines()
                                 if line not in before])
        self.assertEqual(len(jobs), 1)
        job = int(jobs[0].split()[0].rsplit('-', 1)[1])
        self.assertEqual(self.cups.job_attributes(self.queue, job).get('copies'), '2')
        lines = self.run_dialog('with-dialog-cancel', body, ['key Escape'])
        # Cancelled: no job was opened, so print makes a job of its own.
        self.assertEqual(lines[0], 'open:Cancel:')

    def test_sigterm_inside_the_dialog_ends_the_run(self):
        # A run ended by a signal inside a GTK dialog leaves GTK's own state
        # of that loop allocated at exit: under the sanitizers this case
        # checks the exit, not leaks, as the other modal-loop signal cases do.
        self.env['ASAN_OPTIONS'] = os.environ.get('ASAN_OPTIONS', '') + ':detect_leaks=0'
        log = os.path.join(self.out, 'log.txt')
        script = 'on openStack\n  answer printer\n' + self.log_line('"after"') + 'end openStack\n'
        engine = place_in(ENGINE, MAKE_STACK, os.path.join(WORK, 'dialog-term'), {'stack.script': script})
        process = self.start(engine)
        self.assertTrue(wait_for(lambda: self.client('xdotool', 'search', '--name', '^Print$').split()))
        started = time.monotonic()
        process.send_signal(signal.SIGTERM)
        process.wait(TIME_LIMIT)
        self.assertEqual(process.returncode, 128 + signal.SIGTERM)
        self.assertLess(time.monotonic() - started, 5)

    def test_without_the_system_selector_the_projects_dialog_stack_is_asked_for(self):
        log = os.path.join(self.out, 'log.txt')
        body = ('  set the systemPrintSelector to false\n  answer printer\n' +
                self.log_line('"it=" & it & ":" & the result') + '  answer page setup\n' +
                self.log_line('"it=" & it & ":" & the result') + '  open printing with dialog\n' +
                self.log_line('"open:" & the result'))
        script = 'on openStack\n' + body + self.log_line('"done"') + '  quit\nend openStack\n'
        engine = place_in(ENGINE, MAKE_STACK, os.path.join(WORK, 'dialog-stacks'), {'stack.script': script})
        process = self.start(engine)
        text = wait_for(lambda: 'done\n' in read(log) and read(log))
        process.wait(TIME_LIMIT)
        # No such stack: the reply is the request itself, which is not empty.
        self.assertEqual(text.splitlines()[0:3], ['it=answer printer:Cancel', 'it=answer pagesetup:Cancel', 'open:Cancel'])


if __name__ == '__main__':
    unittest.main(argv=sys.argv[:1] + sys.argv[5:], verbosity=2)
