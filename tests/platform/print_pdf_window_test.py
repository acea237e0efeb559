#!/usr/bin/env python3
"""Printing cards of the engine program, shown in a real window, to PDF.

    print_pdf_window_test.py ENGINE MAKE_STACK TOOLS_DIR WORK_DIR

Each case starts a private Xvfb server, runs the engine on a project whose
main stack prints when it opens, and reads the PDF with poppler's tools: a
printed card rendered by pdftoppm matches the card's own snapshot at the
same resolution; its text and shapes stay vector (pdffonts lists the font,
pdftotext finds the field's text); cards are laid out on pages as the
margins, gutters, scale and rows-first settings say (pdfinfo's page size and
count, and where each card's colour lands); linear and radial gradients
stay shadings; a JPEG image is embedded as its own bytes; a job ended by SIGTERM or one
whose destination cannot be written leaves no file under its name.
"""
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time
import unittest

from x_cursor import shown_cursor, steady_cursor
from engine_display import DisplayTestCase, TIME_LIMIT, arguments, place as place_in, read, wait_for

ENGINE, MAKE_STACK, TOOLS, WORK = arguments()
TOOLS_NEEDED = ['Xvfb', 'xdotool', 'pdftoppm', 'pdfinfo', 'pdffonts', 'pdftotext', 'pdfimages', '/usr/bin/python3']

# A card of 400 by 300 with a field of text, a filled oval, a filled and an
# outlined rectangle and a line, on a light background.
CARD = '''
  set the rect of this stack to 100,100,500,400
  set the backgroundColor of this stack to "#F0F0E0"
  create field "f"
  set the rect of field "f" to 20,20,260,70
  set the textSize of field "f" to 18
  put "Printed words" into field "f"
  create graphic "oval"
  set the style of graphic "oval" to "oval"
  set the rect of graphic "oval" to 40,100,180,200
  set the filled of graphic "oval" to true
  set the backgroundColor of graphic "oval" to "#D02020"
  create graphic "box"
  set the style of graphic "box" to "rectangle"
  set the rect of graphic "box" to 220,110,360,260
  set the filled of graphic "box" to true
  set the backgroundColor of graphic "box" to "#2040C0"
  create graphic "frame"
  set the style of graphic "frame" to "rectangle"
  set the rect of graphic "frame" to 20,220,190,285
  set the lineSize of graphic "frame" to 3
  create graphic "stroke"
  set the style of graphic "stroke" to "line"
  set the points of graphic "stroke" to "200,280" & return & "390,210"
  set the lineSize of graphic "stroke" to 2
'''


def place(name, script):
    return place_in(ENGINE, MAKE_STACK, os.path.join(WORK, name), {'stack.script': script})


def pdf_info(path):
    """pdfinfo's fields of [path] as a dictionary."""
    done = subprocess.run(['pdfinfo', path], capture_output=True, text=True, timeout=TIME_LIMIT)
    fields = {}
    for line in done.stdout.splitlines():
        key, _, value = line.partition(':')
        fields[key.strip()] = value.strip()
    return fields


def page_sizes(path):
    """(width, height) in points of every page of [path]."""
    done = subprocess.run(['pdfinfo', '-f', '1', '-l', '999', path], capture_output=True, text=True, timeout=TIME_LIMIT)
    sizes = []
    for line in done.stdout.splitlines():
        if line.startswith('Page') and 'size:' in line:
            words = line.split('size:')[1].split()
            sizes.append((float(words[0]), float(words[2])))
    return sizes


def render(path, page, dpi, out_prefix):
    """Page [page] of [path] as a PNG at [dpi] (72 is one pixel a point);
    the PNG's path."""
    subprocess.run(['pdftoppm', '-f', str(page), '-l', str(page), '-r', str(dpi), '-png', '-singlefile', path, out_prefix],
                   check=True, timeout=TIME_LIMIT)
    return out_prefix + '.png'


# Pixel comparisons run in Debian's Python, which has PIL.
COMPARE = r'''
import sys
from PIL import Image
page = Image.open(sys.argv[1]).convert('RGB')
card = Image.open(sys.argv[2]).convert('RGB')
x, y, tolerance, inset = (int(a) for a in sys.argv[3:7])
text = [int(a) for a in sys.argv[7].split(',')]
w, h = card.size
counts = [0, 0, 0, 0]  # pixels off outside the text, outside it in all, in it, in it in all
for j in range(inset, h - inset):
    for i in range(inset, w - inset):
        a = page.getpixel((x + i, y + j))
        b = card.getpixel((i, j))
        off = max(abs(a[k] - b[k]) for k in range(3)) > tolerance
        k = 2 if text[0] <= i < text[2] and text[1] <= j < text[3] else 0
        counts[k] += off
        counts[k + 1] += 1
print(*counts)
'''

COLOUR_AT = r'''
import sys
from PIL import Image
page = Image.open(sys.argv[1]).convert('RGB')
for pair in sys.argv[2:]:
    x, y = pair.split(',')
    print('%d,%d,%d' % page.getpixel((int(x), int(y))))
'''


def python(script, *args):
    done = subprocess.run(['/usr/bin/python3', '-c', script] + [str(a) for a in args], capture_output=True, text=True,
                          timeout=TIME_LIMIT)
    if done.returncode != 0:
        raise AssertionError(done.stderr)
    return done.stdout


class PrintToPdf(DisplayTestCase):
    def setUp(self):
        missing = [tool for tool in TOOLS_NEEDED if shutil.which(tool) is None]
        self.assertEqual(missing, [], 'missing tools')
        super().setUp()
        self.out = tempfile.mkdtemp(prefix='print-pdf-')

    def tearDown(self):
        super().tearDown()
        if os.environ.get('PRINT_TEST_KEEP'):
            shutil.copytree(self.out, os.path.join(os.environ['PRINT_TEST_KEEP'], self._testMethodName), dirs_exist_ok=True)
        shutil.rmtree(self.out, ignore_errors=True)

    def run_stack(self, name, body, wait_file):
        """Runs a stack whose openStack builds the card and then runs [body];
        waits until [wait_file] holds a line "done"; answers its text."""
        log = os.path.join(self.out, 'log.txt')
        script = ('on openStack\n' + CARD + body +
                  '\n  open file "%s" for append\n  write "done" & return to file "%s"\n  close file "%s"\n'
                  '  quit\nend openStack\n' % (wait_file, wait_file, wait_file))
        engine = place(name, script)
        process = self.start(engine)
        text = wait_for(lambda: 'done' in read(wait_file) and read(wait_file))
        try:
            process.wait(TIME_LIMIT)
        except subprocess.TimeoutExpired:
            process.kill()
        out, err = process.communicate()
        self.assertIn('done', text or '', 'the stack did not finish: %s' % err.decode(errors='replace')[-3000:])
        return text

    def log_line(self, path, expression):
        # The value is taken first: opening the file empties the result.
        return ('  put (%s) into tLine\n  open file "%s" for append\n  write tLine & return to file "%s"\n'
                '  close file "%s"\n' % (expression, path, path, path))

    def test_a_printed_card_matches_its_snapshot_and_keeps_text_and_shapes_vector(self):
        pdf = os.path.join(self.out, 'card.pdf')
        png = os.path.join(self.out, 'card.png')
        log = os.path.join(self.out, 'log.txt')
        body = ('  export snapshot from this card to file "%s" as PNG\n'
                '  set the printMargins to 36,48,36,36\n'
                '  open printing to pdf "%s"\n' % (png, pdf) +
                self.log_line(log, '"open:" & the result & ":" & the printPageNumber') +
                '  print this card\n' +
                self.log_line(log, '"print:" & the result') +
                '  close printing\n' +
                self.log_line(log, '"close:" & the result & ":" & the printPageNumber'))
        text = self.run_stack('card', body, log)
        self.assertIn('open::1\nprint:\nclose::\n', text)
        self.assertEqual(pdf_info(pdf).get('Pages'), '1')
        self.assertEqual(page_sizes(pdf), [(612.0, 792.0)])
        # Rendered at 72 dpi a point is a pixel: the card sits at the
        # margins, pixel for pixel as its snapshot, within anti-aliasing
        # (the card's window border is not printed, so its edge is left
        # out; glyphs are rasterised by another library, so the text's
        # pixels are held to a looser bound).
        page = render(pdf, 1, 72, os.path.join(self.out, 'page'))
        off, total, text_off, text_total = map(int, python(COMPARE, page, png, 36, 48, 48, 4, '20,20,260,70').split())
        self.assertLess(off, total * 0.005, 'pixels off: %d of %d' % (off, total))
        self.assertLess(text_off, text_total * 0.15, 'text pixels off: %d of %d' % (text_off, text_total))
        fonts = subprocess.run(['pdffonts', pdf], capture_output=True, text=True, timeout=TIME_LIMIT).stdout
        self.assertGreaterEqual(len(fonts.strip().splitlines()), 3, fonts)  # a header of two lines, then the fonts
        words = subprocess.run(['pdftotext', pdf, '-'], capture_output=True, text=True, timeout=TIME_LIMIT).stdout
        self.assertIn('Printed words', words)
        # At four times the resolution the shapes keep their colours where
        # the page puts them.
        big = render(pdf, 1, 288, os.path.join(self.out, 'big'))
        # The oval's centre is red, the box blue, at four times the page.
        colours = python(COLOUR_AT, big, '%d,%d' % ((36 + 110) * 4, (48 + 150) * 4),
                         '%d,%d' % ((36 + 290) * 4, (48 + 185) * 4)).split()
        self.assertEqual(colours, ['208,32,32', '32,64,192'])

    def test_a_jpeg_image_is_embedded_as_its_own_bytes(self):
        jpeg = os.path.join(self.out, 'photo.jpg')
        png_source = os.path.join(self.out, 'photo.png')
        pdf = os.path.join(self.out, 'jpeg.pdf')
        png = os.path.join(self.out, 'jpeg-card.png')
        log = os.path.join(self.out, 'log.txt')
        # A 160 by 96 JPEG of coloured bands with a gradient (written by PIL),
        # and a PNG of the same picture, which has no compressed form in a PDF.
        python(r'''
import sys
from PIL import Image
im = Image.new('RGB', (160, 96))
for y in range(96):
    for x in range(160):
        im.putpixel((x, y), ((x * 255) // 159, 200 if y < 48 else 40, (y * 255) // 95))
im.save(sys.argv[1], 'JPEG', quality=90)
im.save(sys.argv[2], 'PNG')
''', jpeg, png_source)
        with open(jpeg, 'rb') as f:
            jpeg_bytes = f.read()
        body = ('  create image "photo"\n'
                '  set the text of image "photo" to url ("binfile:%s")\n'
                '  set the topLeft of image "photo" to 200,20\n'
                '  create image "lossless"\n'
                '  set the text of image "lossless" to url ("binfile:%s")\n'
                '  set the topLeft of image "lossless" to 200,180\n' % (jpeg, png_source) +
                self.log_line(log, '"size:" & the width of image "photo" & "," & the height of image "photo"') +
                '  export snapshot from this card to file "%s" as PNG\n'
                '  set the printMargins to 36,48,36,36\n'
                '  open printing to pdf "%s"\n  print this card\n  close printing\n' % (png, pdf) +
                self.log_line(log, '"close:" & the result'))
        text = self.run_stack('jpeg', body, log)
        self.assertIn('size:160,96\nclose:\n', text)
        # pdfimages lists the JPEG as a DCT image of the source's size, and
        # the PNG as an image of its own size in another encoding.
        listing = subprocess.run(['pdfimages', '-list', pdf], capture_output=True, text=True, timeout=TIME_LIMIT).stdout
        rows = [line.split() for line in listing.strip().splitlines()[2:]]
        jpegs = [row for row in rows if row[2] == 'image' and row[8] == 'jpeg']
        self.assertEqual([(row[3], row[4]) for row in jpegs], [('160', '96')], listing)
        self.assertIn(('160', '96', 'image'), [(row[3], row[4], row[8]) for row in rows], listing)
        # The embedded stream is the file's own bytes.
        extracted = os.path.join(self.out, 'extracted')
        subprocess.run(['pdfimages', '-j', pdf, extracted], check=True, timeout=TIME_LIMIT)
        dumped = sorted(name for name in os.listdir(self.out) if name.startswith('extracted') and name.endswith('.jpg'))
        self.assertEqual(len(dumped), 1, dumped)
        with open(os.path.join(self.out, dumped[0]), 'rb') as f:
            self.assertEqual(f.read(), jpeg_bytes)
        # The page renders as the card's snapshot does.
        page = render(pdf, 1, 72, os.path.join(self.out, 'jpeg-page'))
        off, total, text_off, text_total = map(int, python(COMPARE, page, png, 36, 48, 48, 4, '20,20,260,70').split())
        self.assertLess(off, total * 0.005, 'pixels off: %d of %d' % (off, total))
        self.assertLess(text_off, text_total * 0.15, 'text pixels off: %d of %d' % (text_off, text_total))

    # A stack of many cards of shapes that prints them all when the test
    # writes its go file, and shows the script's watch cursor when it
    # writes its watch file.
    BUSY = """on openStack
  set the rect of this stack to 100,100,500,400
  create group "shapes"
  repeat with i = 1 to 60
    create graphic in group "shapes"
    set the style of it to "oval"
    set the filled of it to true
    set the backgroundColor of it to (i * 4) & ",80,160"
    set the rect of it to (i * 5), (i * 3), (i * 5) + 120, (i * 3) + 90
  end repeat
  set the backgroundBehavior of group "shapes" to true
  -- Long enough a job that the pointer's cursor is seen during it on a
  -- loaded machine.
  repeat 800 times
    create card
  end repeat
  go card 1
  send "poll" to me in 100 milliseconds
  note "ready"
end openStack
on note pText
  open file "%(log)s" for append
  write pText & return to file "%(log)s"
  close file "%(log)s"
end note
on poll
  if there is a file "%(go)s" then
    delete file "%(go)s"
    open printing to pdf "%(pdf)s"
    print all cards
    put the result into tResult
    close printing
    note "printed:" & tResult & ":" & the result
  end if
  if there is a file "%(watch)s" then
    delete file "%(watch)s"
    set the cursor to watch
    note "watch"
  end if
  send "poll" to me in 50 milliseconds
end poll
"""

    def cursor(self):
        return shown_cursor(self.display)

    def steady_cursor(self):
        return steady_cursor(self.display)

    def test_the_busy_cursor_shows_while_cards_print(self):
        log = os.path.join(self.out, 'log.txt')
        go = os.path.join(self.out, 'go')
        watch = os.path.join(self.out, 'watch')
        pdf = os.path.join(self.out, 'busy.pdf')
        script = self.BUSY % {'log': log, 'go': go, 'watch': watch, 'pdf': pdf}
        self.start(place('busy', script))
        self.assertTrue(wait_for(lambda: 'ready' in read(log)), read(log))
        self.client('xdotool', 'mousemove', '300', '250')
        card = self.steady_cursor()
        # While the job runs the pointer over the window shows another
        # cursor; once it has ended, the card's again.
        seen = set()
        with open(go, 'w'):
            pass
        end = time.monotonic() + TIME_LIMIT
        while 'printed:' not in read(log) and time.monotonic() < end:
            seen.add(self.cursor())
            time.sleep(0.02)
        self.assertIn('printed::\n', read(log))
        self.assertEqual(pdf_info(pdf).get('Pages'), '401')  # two cards a page at the default scale
        self.assertTrue(self.steady_cursor() == card, 'the card cursor did not come back')
        # The cursor seen while printing is the watch a script can choose.
        with open(watch, 'w'):
            pass
        self.assertTrue(wait_for(lambda: 'watch' in read(log)), read(log))
        busy = self.steady_cursor()
        self.assertTrue(busy != card, 'the watch cursor looks like the card cursor')
        self.assertTrue(busy in seen, 'the watch cursor did not show while printing')

    def test_linear_and_radial_gradients_become_shadings_of_the_file(self):
        pdf = os.path.join(self.out, 'gradients.pdf')
        log = os.path.join(self.out, 'log.txt')
        # A linear ramp from red at x 40 to blue at x 240 (card coordinates),
        # and a radial one from green at the centre of a circle of radius 50
        # to white at its edge. Printed at margins of 36 and 48.
        ramp = '"0.0,255,0,0" & return & "1.0,0,0,255"'
        body = ('  create graphic "linear"\n  set the style of graphic "linear" to "rectangle"\n'
                '  set the rect of graphic "linear" to 40,20,240,80\n  set the filled of graphic "linear" to true\n'
                '  set the lineSize of graphic "linear" to 0\n'
                '  set the fillGradient["type"] of graphic "linear" to "linear"\n'
                '  set the fillGradient["ramp"] of graphic "linear" to %s\n' % ramp +
                '  set the fillGradient["from"] of graphic "linear" to "40,50"\n'
                '  set the fillGradient["to"] of graphic "linear" to "240,50"\n'
                '  set the fillGradient["via"] of graphic "linear" to "40,150"\n'
                '  create graphic "radial"\n  set the style of graphic "radial" to "rectangle"\n'
                '  set the rect of graphic "radial" to 250,100,370,220\n  set the filled of graphic "radial" to true\n'
                '  set the lineSize of graphic "radial" to 0\n'
                '  set the fillGradient["type"] of graphic "radial" to "radial"\n'
                '  set the fillGradient["ramp"] of graphic "radial" to "0.0,0,255,0" & return & "1.0,255,255,255"\n'
                '  set the fillGradient["from"] of graphic "radial" to "310,160"\n'
                '  set the fillGradient["to"] of graphic "radial" to "360,160"\n'
                '  set the fillGradient["via"] of graphic "radial" to "310,210"\n'
                '  set the printMargins to 36,48,36,36\n'
                '  open printing to pdf "%s"\n  print this card\n  close printing\n' % pdf +
                self.log_line(log, '"close:" & the result'))
        text = self.run_stack('gradients', body, log)
        self.assertIn('close:\n', text)
        with open(pdf, 'rb') as f:
            data = f.read()
        # Axial and radial shadings, and no image in their place.
        self.assertIn(b'/ShadingType 2', data)
        self.assertIn(b'/ShadingType 3', data)
        images = subprocess.run(['pdfimages', '-list', pdf], capture_output=True, text=True, timeout=TIME_LIMIT).stdout
        self.assertEqual(images.strip().splitlines()[2:], [], images)
        # At four times the page the ramps give the colours their arithmetic
        # says: a quarter, half and three quarters along the linear one; the
        # radial one at its centre, half way out and past its edge.
        big = render(pdf, 1, 288, os.path.join(self.out, 'gradients'))
        points = [(90, 50), (140, 50), (190, 50), (310, 160), (335, 160), (365, 215)]
        colours = python(COLOUR_AT, big, *['%d,%d' % ((36 + x) * 4, (48 + y) * 4) for x, y in points]).split()
        expected = [(191, 0, 64), (128, 0, 128), (64, 0, 191), (0, 255, 0), (128, 255, 128), (255, 255, 255)]
        for point, got, want in zip(points, colours, expected):
            values = [int(v) for v in got.split(',')]
            self.assertTrue(all(abs(a - b) <= 6 for a, b in zip(values, want)), '%s: %s, not %s' % (point, values, want))

    def test_cards_are_laid_out_in_rows_and_columns_on_pages(self):
        pdf_rows = os.path.join(self.out, 'rows.pdf')
        pdf_columns = os.path.join(self.out, 'columns.pdf')
        log = os.path.join(self.out, 'log.txt')
        # Three cards of 400 by 300 at printScale 0.5 (200 by 150): with the
        # default margins (72) and gutters (36) two fit in a row of the 540
        # wide area; the third goes below at 72 + 150 + 36 = 258. Columns
        # first: the second goes below the first, the third below that
        # (72 + 2 * (150 + 36) = 444), all on one page.
        body = ('  create card\n  create card\n  go card 1\n'
                '  set the printScale to 0.5\n'
                '  open printing to pdf "%s"\n  print all cards\n  close printing\n' % pdf_rows +
                self.log_line(log, '"rows:" & the result') +
                '  set the printRowsFirst to false\n'
                '  open printing to pdf "%s"\n  print 3 cards\n  print break\n  print this card\n  close printing\n' % pdf_columns +
                self.log_line(log, '"columns:" & the result'))
        text = self.run_stack('layout', body, log)
        self.assertIn('rows:\ncolumns:\n', text)
        self.assertEqual(pdf_info(pdf_rows).get('Pages'), '1')
        page = render(pdf_rows, 1, 72, os.path.join(self.out, 'rows'))
        # The card's background colour at each card's top left (inside by 5).
        at = python(COLOUR_AT, page, '77,77', '313,77', '77,263', '313,263', '77,449').split()
        self.assertEqual(at, ['240,240,224', '240,240,224', '240,240,224', '255,255,255', '255,255,255'])
        self.assertEqual(pdf_info(pdf_columns).get('Pages'), '2')
        page = render(pdf_columns, 1, 72, os.path.join(self.out, 'columns'))
        at = python(COLOUR_AT, page, '77,77', '77,263', '77,449', '313,77').split()
        self.assertEqual(at, ['240,240,224', '240,240,224', '240,240,224', '255,255,255'])

    def test_a_card_printed_into_a_rectangle_and_landscape_pages(self):
        pdf = os.path.join(self.out, 'into.pdf')
        log = os.path.join(self.out, 'log.txt')
        # The card's part 0,0 to 200,100 into 10,10,310,160: scaled by 1.5.
        body = ('  set the printRotated to true\n' +
                self.log_line(log, '"rotated:" & the printRotated & ":" & the printPaperOrientation') +
                '  open printing to pdf "%s"\n  print this card from 0,0 to 200,100 into 10,10,310,160\n'
                '  close printing\n' % pdf)
        text = self.run_stack('into', body, log)
        self.assertIn('rotated:true:landscape\n', text)
        self.assertEqual(page_sizes(pdf), [(792.0, 612.0)])
        page = render(pdf, 1, 72, os.path.join(self.out, 'into'))
        # Inside the rectangle: the card's background; the oval (card 40,100
        # and below) falls outside the part printed; past 310 the paper.
        at = python(COLOUR_AT, page, '15,15', '305,155', '320,100', '100,170').split()
        self.assertEqual(at, ['240,240,224', '240,240,224', '255,255,255', '255,255,255'])

    def test_translucent_controls_stay_vector_and_other_inks_are_composited(self):
        pdf_blend = os.path.join(self.out, 'blend.pdf')
        pdf_ink = os.path.join(self.out, 'ink.pdf')
        log = os.path.join(self.out, 'log.txt')
        body = ('  set the blendLevel of graphic "box" to 50\n'
                '  open printing to pdf "%s"\n  print this card into 0,0,400,300\n  close printing\n'
                '  set the blendLevel of graphic "box" to 0\n'
                '  set the ink of graphic "box" to "blendMultiply"\n'
                '  open printing to pdf "%s"\n  print this card into 0,0,400,300\n  close printing\n' % (pdf_blend, pdf_ink) +
                self.log_line(log, '"printed:" & the result'))
        text = self.run_stack('blend', body, log)
        self.assertIn('printed:\n', text)
        # Half the box's blue over the card's colour, drawn by the PDF itself.
        with open(pdf_blend, 'rb') as source:
            self.assertNotIn(b'/Subtype /Image', source.read())
        page = render(pdf_blend, 1, 72, os.path.join(self.out, 'blend'))
        colour = [int(c) for c in python(COLOUR_AT, page, '290,185').split()[0].split(',')]
        for got, want in zip(colour, (136, 152, 208)):
            self.assertLessEqual(abs(got - want), 3, colour)
        # Multiplied into what lies beneath: a raster of the PDF.
        with open(pdf_ink, 'rb') as source:
            self.assertIn(b'/Subtype /Image', source.read())
        page = render(pdf_ink, 1, 72, os.path.join(self.out, 'ink'))
        colour = [int(c) for c in python(COLOUR_AT, page, '290,185').split()[0].split(',')]
        for got, want in zip(colour, (30, 60, 169)):
            self.assertLessEqual(abs(got - want), 3, colour)

    def test_anchors_links_and_bookmarks_reach_the_document(self):
        pdf = os.path.join(self.out, 'links.pdf')
        log = os.path.join(self.out, 'log.txt')
        body = ('  open printing to pdf "%s"\n'
                '  print anchor "top" at 10,10\n'
                '  print this card\n'
                '  print link to url "https://example.org/x" with rect 20,20,100,40\n'
                '  print link to anchor "top" with rect 20,50,100,70\n'
                '  print bookmark "First" with level 0 at 0,0\n'
                '  print unicode bookmark textEncode("Second", "UTF-16") with level 1 at 0,100 initially closed\n'
                '  print break\n'
                '  print bookmark "Page two" at 0,0 initially "open"\n'
                '  close printing\n' % pdf +
                self.log_line(log, '"closed:" & the result'))
        text = self.run_stack('links', body, log)
        self.assertIn('closed:\n', text)
        self.assertEqual(pdf_info(pdf).get('Pages'), '2')
        dests = subprocess.run(['pdfinfo', '-dests', pdf], capture_output=True, text=True, timeout=TIME_LIMIT).stdout
        self.assertIn('"top"', dests)
        with open(pdf, 'rb') as source:
            data = source.read()
        self.assertIn(b'/URI (https://example.org/x)', data)
        self.assertIn(b'/Dest (top)', data)
        self.assertIn(b'/Title (First)', data)
        self.assertIn(b'/Title (Page two)', data)
        # A title outside ASCII would be UTF-16; this one stays plain.
        self.assertIn(b'/Title (Second)', data)

    def test_no_file_is_left_under_the_name_of_a_job_that_did_not_end(self):
        log = os.path.join(self.out, 'log.txt')
        pdf = os.path.join(self.out, 'cut.pdf')
        blocked = os.path.join(self.out, 'missing-folder', 'x.pdf')
        body = ('  open printing to pdf "%s"\n  print this card\n' % blocked +
                self.log_line(log, '"unwritable:" & the result') +
                '  close printing\n' +
                '  open printing to pdf "%s"\n  print this card\n' % pdf +
                self.log_line(log, '"cancel:" & the result') +
                '  cancel printing\n' +
                self.log_line(log, '"cancelled:" & the result & ":" & (there is a file "%s")' % pdf) +
                '  open printing to pdf "%s"\n  print this card\n' % pdf +
                self.log_line(log, '"waiting"') +
                '  wait 60 seconds\n')
        script = 'on openStack\n' + CARD + body + 'end openStack\n'
        engine = place('cut', script)
        process = self.start(engine)
        text = wait_for(lambda: 'waiting' in read(log) and read(log))
        self.assertIn('unwritable:printing failed\n', text or '')
        self.assertIn('cancel:\ncancelled:Cancel:false\n', text or '')
        process.send_signal(signal.SIGTERM)
        process.wait(TIME_LIMIT)
        self.assertFalse(os.path.exists(pdf))
        self.assertFalse(os.path.exists(blocked))
        self.assertEqual([name for name in os.listdir(self.out) if name.endswith('.pdf') or '.pdf.' in name], [])


if __name__ == '__main__':
    unittest.main(argv=sys.argv[:1] + sys.argv[5:], verbosity=2)
