#!/usr/bin/env python3
"""What a run with windows reports of its scripts on a private Xvfb server:
an execution error in a mouseUp of a click (xdotool) and a card script
that does not parse go to the standard error stream in the form a run
without a user interface writes, once, and the run goes on; an
"errorDialog" handler takes the report instead; the run ended by its
window after an uncaught error has status 1. What put writes with no
container goes to the standard output stream, or into the first field of
the project's "Message Box" stack when it has one.

    error_report_window_test.py ENGINE MAKE_STACK TOOLS_DIR WORK_DIR
"""
import os
import shutil
import sys
import time
import unittest

from engine_display import TIME_LIMIT, DisplayTestCase, arguments, place, read, wait_for

ENGINE, MAKE_STACK, TOOLS, WORK = arguments()

CLICK_ERROR = '''on startUp
  set the rect of this stack to 100,100,300,250
  set the label of this stack to "Clicks"
  put "started"
end startUp
on mouseUp
  put "clicked"
  get 1 + "x"
  put "not reached"
end mouseUp
'''

MOUSE_UP_REPORT = '''ENGINE: Script execution error at line 8, column 1
  error 395, line 8, column 1: "+": the right operand; in stack "ENGINE"
  error 223, line 8, column 1: get: the value fails; in stack "ENGINE"
  error 241, line 8, column 1: a handler: a statement fails (hint: the handler); hint: mouseUp; in stack "ENGINE"
  error 353, line 0, column 0: a handler of an object fails (hint: the object); hint: stack "ENGINE"; in stack "ENGINE"
'''


class ErrorReports(DisplayTestCase):
    def setUp(self):
        for name in ('Xvfb', 'xdotool'):
            self.assertIsNotNone(shutil.which(name), name + ' is needed')
        super().setUp()

    def window(self, title):
        found = wait_for(lambda: self.client('xdotool', 'search', '--onlyvisible', '--name', '^%s$' % title).split())
        self.assertTrue(found, 'no window titled ' + title)
        time.sleep(0.3)
        return found[0]

    def click(self, window):
        self.client('xdotool', 'mousemove', '--window', window, '50', '50', 'click', '1')

    def finish(self, process, window):
        """Moves [window], whose stack closes itself when moved; the output,
        error text (the engine's path as ENGINE) and status of the run."""
        self.client('xdotool', 'windowmove', window, '160', '170')
        out, err = process.communicate(timeout=TIME_LIMIT)
        return out.decode(), err.decode().replace(process.args[0], 'ENGINE'), process.returncode

    def test_an_error_of_a_click_is_reported_each_time_and_the_run_goes_on(self):
        engine = place(ENGINE, MAKE_STACK, os.path.join(WORK, 'click'), {
            'stack.script': CLICK_ERROR + 'on moveStack\n  put "moved"\n  quit 0\nend moveStack\n'})
        process = self.start(engine)
        window = self.window('Clicks')
        self.click(window)
        time.sleep(1)
        self.click(window)
        out, err, status = self.finish(process, window)
        self.assertEqual(out, 'started\nclicked\nclicked\nmoved\n')
        self.assertEqual(err, MOUSE_UP_REPORT * 2)
        self.assertEqual(status, 0)

    def test_an_error_dialog_handler_takes_the_report(self):
        engine = place(ENGINE, MAKE_STACK, os.path.join(WORK, 'handler'), {
            'stack.script': CLICK_ERROR + 'on errorDialog pExecution, pParsing\n'
                            '  put "errorDialog" && item 1 of line 1 of pExecution && "[" & pParsing & "]"\n'
                            '  quit 0\nend errorDialog\n'})
        process = self.start(engine)
        self.click(self.window('Clicks'))
        out, err = process.communicate(timeout=TIME_LIMIT)
        self.assertEqual((out.decode(), err.decode(), process.returncode), ('started\nclicked\nerrorDialog 395 []\n', '', 0))

    def test_a_script_that_does_not_parse_is_reported_and_the_window_ends_the_run_with_status_1(self):
        engine = place(ENGINE, MAKE_STACK, os.path.join(WORK, 'parse'), {
            'stack.script': 'on startUp\n  set the rect of this stack to 100,100,300,250\n'
                            '  set the label of this stack to "Broken"\n  put "stack startUp"\nend startUp\n'
                            'on moveStack\n  close this stack\nend moveStack\n',
            'card1.script': 'on startUp\n  put "started" into\nend startUp\n'})
        process = self.start(engine)
        out, err, status = self.finish(process, self.window('Broken'))
        self.assertEqual(out, 'stack startUp\n')
        self.assertEqual(err.split('\n')[0], 'ENGINE: Script parsing error at line 2, column 7')
        self.assertEqual(err.count('Script parsing error'), 1)
        self.assertIn('  error 1, line 0, column 0: an object\'s script does not parse', err)
        self.assertEqual(status, 1)

    def test_put_writes_to_the_message_box_stack_or_to_standard_output(self):
        folder = os.path.join(WORK, 'message-box')
        log = os.path.join(folder, 'log.txt')
        engine = place(ENGINE, MAKE_STACK, folder, {
            'stack.script': 'on startUp\n  put "to the box"\n  put the mode of stack "Message Box" into tMode\n'
                            '  open file "%s" for write\n'
                            '  write field 1 of card 1 of stack "Message Box" & "|" & tMode to file "%s"\n'
                            '  close file "%s"\n  quit 0\nend startUp\n' % (log, log, log),
            # A put of the box's own while it opens does not open it again.
            'substacks/Message Box.script': 'on preOpenStack\n  if there is no field 1 then create field\n'
                                            '  put "opening"\nend preOpenStack\n'})
        process = self.start(engine)
        out, err = process.communicate(timeout=TIME_LIMIT)
        self.assertEqual((out.decode(), err.decode(), process.returncode), ('', '', 0))
        self.assertEqual(read(log), 'to the box|3')


if __name__ == '__main__':
    unittest.main(argv=sys.argv[:1], verbosity=1)
