#!/usr/bin/env python3
"""The real engine program with a display, under a locale that writes
numbers with a decimal comma: numbers in scripts and in text read and
write with a point, as they do without a display.

    locale_window_test.py ENGINE MAKE_STACK TOOLS_DIR WORK_DIR

The German locale is compiled for the test with localedef into a folder of
its own (LOCPATH), so that the machine need not have it installed.
"""
import os
import shutil
import subprocess
import unittest

from engine_display import DisplayTestCase, TIME_LIMIT, arguments, place

ENGINE, MAKE_STACK, TOOLS, WORK = arguments()
TOOLS_NEEDED = ('Xvfb', 'localedef')

STACK = '''on startUp
  put 1.5 + 1 && 1 / 4 && ("2.5" + 1) && format("%5.2f", 1.25) && (0.5 < 0.75) && the number of items of "1.5,2" into tLine
  set the numberFormat to "0.00"
  put return & 3.14159 * 1 after tLine
  open file "OUT" for write
  write tLine & return to file "OUT"
  close file "OUT"
  quit 0
end startUp
'''
EXPECTED = '2.5 0.25 3.5  1.25 true 2\n3.14\n'


class DecimalCommaLocale(DisplayTestCase):
    def setUp(self):
        for tool in TOOLS_NEEDED:
            self.assertIsNotNone(shutil.which(tool), tool + ' is needed')
        self.locales = os.path.join(WORK, 'locales')
        os.makedirs(self.locales, exist_ok=True)
        subprocess.run(['localedef', '-i', 'de_DE', '-f', 'UTF-8', os.path.join(self.locales, 'de_DE.UTF-8')],
                       check=True, capture_output=True, timeout=120)
        self.EXTRA_ENV = {'LOCPATH': self.locales, 'LANG': 'de_DE.UTF-8'}
        super().setUp()
        self.env.pop('LC_ALL', None)
        self.env.pop('LC_NUMERIC', None)
        # The locale is real: a C program under it writes the decimal comma.
        printed = subprocess.run(['printf', '%.1f', '1,5'], env=self.env, capture_output=True, text=True).stdout
        self.assertEqual(printed, '1,5')

    def run_engine(self, name, display):
        engine = place(os.path.abspath(ENGINE), os.path.abspath(MAKE_STACK), os.path.join(WORK, name),
                       {'stack.script': STACK})
        env = dict(self.env)
        arguments = [engine]
        if not display:
            env.pop('DISPLAY')
            arguments.append('-ui')
        done = subprocess.run(arguments, cwd=os.path.dirname(engine), env=env, capture_output=True,
                              timeout=TIME_LIMIT)
        self.assertEqual(done.returncode, 0, done.stderr.decode('utf-8', 'replace'))
        with open(os.path.join(os.path.dirname(engine), 'OUT'), encoding='utf-8') as result:
            return result.read()

    def test_numbers_keep_the_point_in_a_window(self):
        self.assertEqual(self.run_engine('windowed', True), EXPECTED)

    def test_numbers_keep_the_point_without_a_display(self):
        self.assertEqual(self.run_engine('headless', False), EXPECTED)


if __name__ == '__main__':
    unittest.main(argv=[__file__])
