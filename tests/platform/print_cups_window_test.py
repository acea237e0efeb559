#!/usr/bin/env python3
"""Printing cards of the engine program, shown in a real window, to a queue
of a CUPS scheduler the test starts itself.

    print_cups_window_test.py ENGINE MAKE_STACK TOOLS_DIR WORK_DIR

The scheduler's configuration, spool, logs and socket live in a temporary
folder; it listens on that socket only, and the engine reaches it through
CUPS_SERVER. Its queues print to PDF files with the cups-pdf backend (whose
per-queue configuration file names the output folder); cupsd is ended by
its process id when the cases are done. The cases check what the engine
lists and selects against what lpstat and ipptool say, the PDF the queue
writes (pdfinfo's page count and size), the job's attributes as the
scheduler keeps them, a file output taking the job instead, and the bad cases: an unknown printer, a queue that
refuses jobs, no scheduler at all, and closing a job never opened.
"""
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time
import unittest
import urllib.parse

from engine_display import DisplayTestCase, TIME_LIMIT, arguments, place as place_in, read, wait_for

ENGINE, MAKE_STACK, TOOLS, WORK = arguments()
TOOLS_NEEDED = ['Xvfb', 'pdfinfo', '/usr/sbin/cupsd', 'lpadmin', 'lpstat', 'cupsreject', 'ipptool']
CUPS_PDF_BACKEND = '/usr/lib/cups/backend/cups-pdf'
CUPS_PDF_PPD = '/usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd'
# The backend reads its configuration from this folder only; each queue of
# the test gets a file of its own there, removed at the end.
CUPS_PDF_CONFIG = '/etc/cups'

CARD = '''
  set the rect of this stack to 100,100,500,400
  set the backgroundColor of this stack to "#F0F0E0"
  create graphic "box"
  set the style of graphic "box" to "rectangle"
  set the rect of graphic "box" to 40,40,200,160
  set the filled of graphic "box" to true
  set the backgroundColor of graphic "box" to "#2040C0"
'''


class Scheduler:
    """A private cupsd: its folder, socket, process and queues."""

    def __init__(self):
        self.root = tempfile.mkdtemp(prefix='print-cups-')
        os.chmod(self.root, 0o755)
        self.socket = os.path.join(self.root, 'cups.sock')
        self.output = os.path.join(self.root, 'out')
        self.configs = []
        for name in ('conf', 'spool', 'cache', 'state', 'log', 'out', 'spool/tmp', 'cups-pdf-spool'):
            os.makedirs(os.path.join(self.root, name), exist_ok=True)
        os.chmod(os.path.join(self.root, 'spool/tmp'), 0o1777)
        os.chmod(self.output, 0o1777)
        conf = os.path.join(self.root, 'conf')
        with open(os.path.join(conf, 'cups-files.conf'), 'w') as out:
            out.write('ServerRoot %s\nRequestRoot %s/spool\nTempDir %s/spool/tmp\nStateDir %s/state\n'
                      'CacheDir %s/cache\nErrorLog %s/log/error_log\nAccessLog %s/log/access_log\n'
                      'PageLog %s/log/page_log\n' % ((conf,) + (self.root,) * 7))
        with open(os.path.join(conf, 'cupsd.conf'), 'w') as out:
            out.write('Listen %s\nLogLevel debug\nWebInterface No\nBrowsing No\nPreserveJobHistory Yes\n'
                      '<Location />\n  Order allow,deny\n  Allow all\n</Location>\n'
                      '<Policy default>\n  <Limit All>\n    Order deny,allow\n  </Limit>\n</Policy>\n' % self.socket)
        self.env = dict(os.environ, CUPS_SERVER=self.socket)
        self.process = subprocess.Popen(['/usr/sbin/cupsd', '-f', '-c', os.path.join(conf, 'cupsd.conf'),
                                         '-s', os.path.join(conf, 'cups-files.conf')],
                                        stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        if not wait_for(lambda: os.path.exists(self.socket) and self.run('lpstat', '-r').returncode == 0, 20):
            self.stop()
            raise RuntimeError('cupsd did not start')

    def run(self, *args):
        return subprocess.run(list(args), env=self.env, capture_output=True, text=True, timeout=TIME_LIMIT)

    def add_queue(self, name):
        """A cups-pdf queue [name] writing into self.output."""
        config = os.path.join(CUPS_PDF_CONFIG, 'cups-pdf-%s.conf' % name)
        with open(config, 'w') as out:
            # Its log goes to the test's folder too.
            out.write('Out %s\nAnonDirName %s\nSpool %s/cups-pdf-spool\nLog %s/log\nLabel 0\nTitlePref 1\n'
                      'UserUMask 0000\n' % (self.output, self.output, self.root, self.root))
        self.configs.append(config)
        done = self.run('lpadmin', '-p', name, '-v', 'cups-pdf:/' + name, '-P', CUPS_PDF_PPD, '-E')
        if done.returncode != 0:
            raise RuntimeError('lpadmin: ' + done.stderr)

    def ipp(self, path, test, **values):
        """ipptool's verbose report of [test] (a test file's text) sent to
        [path] of this scheduler, with [values] defined."""
        host = urllib.parse.quote(self.socket, safe='')
        test_file = os.path.join(self.root, 'request.test')
        with open(test_file, 'w') as out:
            out.write(test)
        defines = []
        for key, value in values.items():
            defines += ['-d', '%s=%s' % (key, value)]
        return self.run('ipptool', '-tv', *defines, 'ipp://%s%s' % (host, path), test_file).stdout

    def job_attributes(self, queue, job):
        report = self.ipp('/printers/' + queue, GET_JOB, job_id=job)
        values = {}
        for line in report.split('RECEIVED', 1)[-1].splitlines():
            if ' = ' in line and '(' in line:
                name = line.strip().split(' ', 1)[0]
                values[name] = line.split(' = ', 1)[1].strip()
        return values

    def stop(self):
        if self.process.poll() is None:
            self.process.terminate()
            try:
                self.process.wait(20)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()
        for config in self.configs:
            try:
                os.remove(config)
            except FileNotFoundError:
                pass
        shutil.rmtree(self.root, ignore_errors=True)


GET_JOB = '''{
  OPERATION Get-Job-Attributes
  GROUP operation-attributes-tag
  ATTR charset attributes-charset utf-8
  ATTR naturalLanguage attributes-natural-language en
  ATTR uri printer-uri $uri
  ATTR integer job-id $job_id
  ATTR name requesting-user-name root
  ATTR keyword requested-attributes all
}
'''

GET_PRINTER = '''{
  OPERATION Get-Printer-Attributes
  GROUP operation-attributes-tag
  ATTR charset attributes-charset utf-8
  ATTR naturalLanguage attributes-natural-language en
  ATTR uri printer-uri $uri
  ATTR keyword requested-attributes sides-supported,color-supported,media-default
}
'''


def can_run_cups_pdf():
    # The backend is run as root by the scheduler (its mode is 0700), and
    # its configuration folder is a system one.
    return os.geteuid() == 0 and os.path.exists(CUPS_PDF_BACKEND) and os.path.exists(CUPS_PDF_PPD)


def pdf_pages_and_size(path):
    done = subprocess.run(['pdfinfo', path], capture_output=True, text=True, timeout=TIME_LIMIT)
    fields = {}
    for line in done.stdout.splitlines():
        key, _, value = line.partition(':')
        fields[key.strip()] = value.strip()
    words = fields.get('Page size', '0 x 0').split()
    return int(fields.get('Pages', '0')), (float(words[0]), float(words[2]))


class PrintToCups(DisplayTestCase):
    @classmethod
    def setUpClass(cls):
        missing = [tool for tool in TOOLS_NEEDED if shutil.which(tool) is None]
        if missing or not can_run_cups_pdf():
            raise AssertionError('missing: %s (cups-pdf needs root and its backend)' % (missing or 'cups-pdf'))
        cls.cups = Scheduler()
        tag = str(os.getpid())
        cls.queue = 'EnginePdf' + tag
        cls.refusing = 'EngineShut' + tag
        cls.cups.add_queue(cls.queue)
        cls.cups.add_queue(cls.refusing)
        done = cls.cups.run('cupsreject', '-r', 'closed for the test', cls.refusing)
        if done.returncode != 0:
            cls.cups.stop()
            raise RuntimeError('cupsreject: ' + done.stderr)

    @classmethod
    def tearDownClass(cls):
        cls.cups.stop()

    def setUp(self):
        super().setUp()
        self.out = tempfile.mkdtemp(prefix='print-cups-case-')
        # The engine's private job folders go here, so that a case can see
        # that none is left behind.
        self.engine_temporary = os.path.join(self.out, 'tmp')
        os.makedirs(self.engine_temporary)
        self.env['TMPDIR'] = self.engine_temporary
        self.env['CUPS_SERVER'] = self.cups.socket

    def tearDown(self):
        super().tearDown()
        shutil.rmtree(self.out, ignore_errors=True)

    def log_line(self, expression):
        # The value is taken first: opening the file empties the result.
        path = os.path.join(self.out, 'log.txt')
        return ('  put (%s) into tLine\n  open file "%s" for append\n  write tLine & return to file "%s"\n'
                '  close file "%s"\n' % (expression, path, path, path))

    def run_stack(self, name, body):
        """Runs a stack whose openStack builds the card, runs [body] and
        quits; answers the lines it logged."""
        log = os.path.join(self.out, 'log.txt')
        script = 'on openStack\n' + CARD + body + self.log_line('"done"') + '  quit\nend openStack\n'
        engine = place_in(ENGINE, MAKE_STACK, os.path.join(WORK, name), {'stack.script': script})
        process = self.start(engine)
        text = wait_for(lambda: 'done\n' in read(log) and read(log))
        try:
            process.wait(TIME_LIMIT)
        except subprocess.TimeoutExpired:
            process.kill()
        out, err = process.communicate()
        self.assertIn('done', text or '', 'the stack did not finish: %s' % err.decode(errors='replace')[-3000:])
        return text.splitlines()

    def completed_jobs(self, queue):
        """The ids of the jobs of [queue] the scheduler lists as completed."""
        done = self.cups.run('lpstat', '-W', 'completed', '-o', queue)
        return [int(line.split()[0].rsplit('-', 1)[1]) for line in done.stdout.splitlines() if line.strip()]

    def test_the_queues_are_listed_selected_and_print_cards_with_the_job_options(self):
        printers = self.cups.run('lpstat', '-e').stdout.split()
        self.assertEqual(sorted(printers), sorted([self.queue, self.refusing]))
        body = (self.log_line('the availablePrinters') +
                '  set the printerName to "%s"\n' % self.queue.lower() +
                self.log_line('"select:" & the result & ":" & the printerName') +
                '  set the printerName to "no such queue"\n' +
                self.log_line('"unknown:" & the result & ":" & the printerName') +
                self.log_line('"defaults:" & the printPaperSize & ":" & the printerFeatures & ":" & the printerOutput') +
                '  set the printCopies to 2\n  set the printCollate to true\n'
                '  set the printPaperSize to 595,842\n  set the printPaperOrientation to "landscape"\n'
                '  set the printTitle to "Cups job"\n  set the printColors to false\n'
                '  open printing\n'
                '  print this card\n  print break\n  print this card\n'
                '  close printing\n' +
                self.log_line('"printed:" & the result') +
                '  put the printerSettings into tSettings\n'
                '  set the printCopies to 7\n  set the printPaperSize to 612,792\n'
                '  set the printerSettings to tSettings\n' +
                self.log_line('"restored:" & the result & ":" & the printCopies & ":" & the printPaperSize & ":" & '
                              'the printPaperOrientation & ":" & the printerName') +
                '  set the printerSettings to "not settings"\n' +
                self.log_line('"damaged:" & the result & ":" & the printCopies') +
                # One byte changed after the header fails the checksum; a
                # blob cut short fails its size.
                '  put tSettings into tChanged\n'
                '  if byte 20 of tChanged is "A" then put "B" into byte 20 of tChanged\n'
                '  else put "A" into byte 20 of tChanged\n'
                '  set the printerSettings to tChanged\n' +
                self.log_line('"changed:" & the result & ":" & the printCopies') +
                '  set the printerSettings to byte 1 to -2 of tSettings\n' +
                self.log_line('"short:" & the result & ":" & the printCopies') +
                '  set the printerSettings to empty\n' +
                self.log_line('"empty:" & the result & ":" & the printerName'))
        before = self.completed_jobs(self.queue)
        lines = self.run_stack('cups-options', body)
        self.assertEqual(sorted(lines[0:2]), sorted([self.queue, self.refusing]))
        self.assertEqual(lines[2], 'select::' + self.queue)
        self.assertEqual(lines[3], 'unknown:unknown printer:' + self.queue)
        printer = self.cups.ipp('/printers/' + self.queue, GET_PRINTER)
        features = ['collate', 'copies']
        if 'color-supported (boolean) = true' in printer:
            features.append('color')
        if 'two-sided' in printer.split('sides-supported', 1)[-1].split('\n', 1)[0]:
            features.append('duplex')
        # The queue's default paper is A4 (cups-pdf's), 595 by 842 points.
        self.assertIn('media-default (keyword) = iso_a4_210x297mm', printer)
        self.assertEqual(lines[4], 'defaults:595,842:%s:device' % ','.join(features))
        self.assertEqual(lines[5], 'printed:')
        self.assertEqual(lines[6], 'restored::2:595,842:landscape:' + self.queue)
        self.assertEqual(lines[7], 'damaged:unknown printer:2')
        self.assertEqual(lines[8:10], ['changed:unknown printer:2', 'short:unknown printer:2'])
        # Empty settings select the default queue; the scheduler has none.
        self.assertEqual(lines[10], 'empty::')
        # The job reached the queue with its options; cups-pdf wrote its PDF.
        jobs = wait_for(lambda: [job for job in self.completed_jobs(self.queue) if job not in before])
        self.assertEqual(len(jobs), 1, self.cups.run('lpstat', '-W', 'all', '-o').stdout)
        attributes = self.cups.job_attributes(self.queue, jobs[0])
        self.assertEqual(attributes.get('job-name'), 'Cups job')
        self.assertEqual(attributes.get('copies'), '2')
        self.assertEqual(attributes.get('collate'), 'true')
        self.assertEqual(attributes.get('media'), 'iso_a4_210x297mm')
        self.assertEqual(attributes.get('orientation-requested'), 'landscape')
        self.assertEqual(attributes.get('print-color-mode'), 'monochrome')
        self.assertEqual(attributes.get('sides'), 'one-sided')
        written = wait_for(lambda: [name for name in os.listdir(self.cups.output)
                                    if name.endswith('job_%d.pdf' % jobs[0])])
        self.assertEqual(len(written), 1, os.listdir(self.cups.output))
        pages, size = pdf_pages_and_size(os.path.join(self.cups.output, written[0]))
        # Two pages, two collated copies; the queue's A4 in either direction.
        self.assertEqual(pages, 4)
        self.assertAlmostEqual(min(size), 595, delta=1)
        self.assertAlmostEqual(max(size), 842, delta=1)
        self.assertEqual(os.listdir(self.engine_temporary), [])

    def test_a_refusing_queue_an_unknown_printer_and_no_open_job_fail_as_they_should(self):
        body = ('  close printing\n' +
                self.log_line('"no job:" & the result') +
                '  set the printerName to "%s"\n' % self.refusing +
                '  print this card\n' +
                self.log_line('"refused:" & the result & ":" & the printerName') +
                '  set the printerName to "%s"\n' % self.queue +
                '  set the printerName to "missing"\n' +
                '  print this card\n' +
                self.log_line('"still:" & the result & ":" & the printerName'))
        before = self.completed_jobs(self.queue)
        lines = self.run_stack('cups-refused', body)
        self.assertEqual(lines[0], 'no job:')
        self.assertEqual(lines[1], 'refused:printing failed:' + self.refusing)
        # The unknown name left the queue selected, and the card printed on it.
        self.assertEqual(lines[2], 'still::' + self.queue)
        self.assertEqual(self.cups.run('lpstat', '-W', 'all', '-o', self.refusing).stdout.strip(), '')
        self.assertEqual(len(wait_for(lambda: [j for j in self.completed_jobs(self.queue) if j not in before])), 1)
        self.assertEqual(os.listdir(self.engine_temporary), [])

    def test_a_file_output_writes_the_job_there_and_not_to_the_queue(self):
        pdf = os.path.join(self.out, 'direct.pdf')
        body = ('  set the printerName to "%s"\n' % self.queue +
                '  set the printerOutput to "file:%s"\n' % pdf +
                '  print this card\n' +
                self.log_line('"file:" & the result & ":" & the printerOutput') +
                '  set the printerOutput to "file:%s"\n' % os.path.join(self.out, 'no-such-folder', 'x.pdf') +
                '  print this card\n' +
                self.log_line('"unwritable:" & the result') +
                '  set the printerName to "%s"\n' % self.queue +
                self.log_line('"reselected:" & the printerOutput'))
        before = self.cups.run('lpstat', '-W', 'all', '-o', self.queue).stdout
        lines = self.run_stack('cups-file', body)
        self.assertEqual(lines[0], 'file::file:' + pdf)
        self.assertEqual(lines[1], 'unwritable:printing failed')
        # Selecting a queue prints to it again.
        self.assertEqual(lines[2], 'reselected:device')
        pages, size = pdf_pages_and_size(pdf)
        self.assertEqual(pages, 1)
        self.assertEqual((round(size[0]), round(size[1])), (595, 842))
        time.sleep(1)
        self.assertEqual(self.cups.run('lpstat', '-W', 'all', '-o', self.queue).stdout, before)

    def test_without_a_scheduler_there_are_no_printers_and_jobs_fail(self):
        self.env['CUPS_SERVER'] = os.path.join(self.out, 'no-such.sock')
        body = (self.log_line('"list:" & the availablePrinters & ":" & the printerName') +
                '  print this card\n' +
                self.log_line('"job:" & the result') +
                '  set the printerName to "%s"\n' % self.queue +
                self.log_line('"select:" & the result'))
        lines = self.run_stack('cups-absent', body)
        self.assertEqual(lines[0:3], ['list::', 'job:printing failed', 'select:unknown printer'])
        self.assertEqual(os.listdir(self.engine_temporary), [])

    def test_a_job_ended_by_sigterm_leaves_nothing_and_reaches_no_queue(self):
        log = os.path.join(self.out, 'log.txt')
        body = ('  set the printerName to "%s"\n' % self.queue +
                '  open printing\n  print this card\n' + self.log_line('"waiting"') + '  wait 60 seconds\n')
        script = 'on openStack\n' + CARD + body + 'end openStack\n'
        engine = place_in(ENGINE, MAKE_STACK, os.path.join(WORK, 'cups-term'), {'stack.script': script})
        before = self.cups.run('lpstat', '-W', 'all', '-o', self.queue).stdout
        process = self.start(engine)
        self.assertTrue(wait_for(lambda: 'waiting' in read(log)))
        self.assertNotEqual(os.listdir(self.engine_temporary), [], 'the job has a file while it is open')
        process.send_signal(signal.SIGTERM)
        process.wait(TIME_LIMIT)
        self.assertEqual(os.listdir(self.engine_temporary), [])
        time.sleep(1)
        self.assertEqual(self.cups.run('lpstat', '-W', 'all', '-o', self.queue).stdout, before)


if __name__ == '__main__':
    unittest.main(argv=sys.argv[:1] + sys.argv[5:], verbosity=2)
