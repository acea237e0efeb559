#!/usr/bin/env python3
"""The custom printer, run by the engine program without a user interface.

    custom_printer_test.py ENGINE MAKE_STACK TOOLS_DIR FAKE_PLUGINS WORK_DIR

Each case places a copy of the engine in a folder of its own with a project
and, beside it, the real PDF printer plug-in, a stand-in of it
(FAKE_PLUGINS/recording, wrong-version, no-create) or nothing. Through the
real plug-in the PDF is read back with poppler's tools (pdfinfo, pdftotext,
pdffonts, pdfimages) and Python over its bytes: pages and their sizes, text
that stays text, links, anchors and the outline. Through the recording
stand-in the drawing records the engine hands over are checked against
what the card holds. Without the plug-in, or with one that is not of this
interface, opening printing to a PDF file is error 709 and writes nothing.
"""
import os
import re
import shutil
import subprocess
import sys
import unicodedata
import unittest

ENGINE, MAKE_STACK, TOOLS, FAKES, WORK = sys.argv[1:6]
sys.path.insert(0, TOOLS)
import make_capsule  # noqa: E402

TIME_LIMIT = 60
TOOLS_NEEDED = ['pdfinfo', 'pdftotext', 'pdffonts', 'pdfimages', '/usr/bin/python3']

# A card with a field of text and two shapes.
CARD = '''  create field "words"
  set the rect of field "words" to 20,20,260,70
  put "Printed words" into field "words"
  create graphic "box"
  set the style of graphic "box" to "rectangle"
  set the filled of graphic "box" to true
  set the backgroundColor of graphic "box" to 32,64,192
  set the rect of graphic "box" to 220,110,360,260
'''


def run(name, body, plugin='real', env=None):
    """Runs a project whose startUp is [body] with [plugin] beside the
    engine ('real', a stand-in's folder name, or None); answers the
    process's outcome and the case's folder."""
    folder = os.path.join(WORK, name)
    shutil.rmtree(folder, ignore_errors=True)
    os.makedirs(os.path.join(folder, 'scripts'))
    with open(os.path.join(folder, 'scripts', 'stack.script'), 'w') as out:
        out.write('on openStack\n' + body.replace('OUT', folder) + 'end openStack\n')
    stack = os.path.join(folder, 'main.stack')
    subprocess.run([MAKE_STACK, os.path.join(folder, 'scripts'), stack], check=True, timeout=TIME_LIMIT, capture_output=True)
    engine = os.path.join(folder, 'engine')
    try:
        os.link(ENGINE, engine)
    except OSError:
        shutil.copy2(ENGINE, engine)
    if plugin == 'real':
        shutil.copy2(os.path.join(os.path.dirname(ENGINE), 'zotpdfprinter.so'), os.path.join(folder, 'zotpdfprinter.so'))
    elif plugin is not None:
        shutil.copy2(os.path.join(FAKES, plugin, 'zotpdfprinter.so'), os.path.join(folder, 'zotpdfprinter.so'))
    with open(stack, 'rb') as source, open(engine + '.dat', 'wb') as out:
        out.write(make_capsule.pack(make_capsule.plain_project(source.read())))
    environment = dict(os.environ, LC_ALL='C', TZ='UTC', TS_FAKE_PLUGIN_LOG=os.path.join(folder, 'calls.log'))
    environment.update(env or {})
    done = subprocess.run([engine, '-ui'], capture_output=True, timeout=TIME_LIMIT, cwd=folder, env=environment)
    return done, folder


def calls(folder):
    """The stand-in's log lines (UTF-8)."""
    path = os.path.join(folder, 'calls.log')
    if not os.path.exists(path):
        return []
    with open(path, encoding='utf-8') as source:
        return source.read().splitlines()


def tool(*args):
    return subprocess.run(list(args), capture_output=True, text=True, timeout=TIME_LIMIT).stdout


def page_sizes(path):
    sizes = []
    for line in tool('pdfinfo', '-f', '1', '-l', '999', path).splitlines():
        if line.startswith('Page') and 'size:' in line:
            words = line.split('size:')[1].split()
            sizes.append((float(words[0]), float(words[2])))
    return sizes


def outline(data):
    """The outline entries of a PDF's bytes: title to (object number,
    parent object number)."""
    entries = {}
    for match in re.finditer(rb'(\d+) 0 obj\s*<<(.*?)>>\s*endobj', data, re.S):
        body = match.group(2)
        title = re.search(rb'/Title \((.*?)\)', body)
        parent = re.search(rb'/Parent (\d+) 0 R', body)
        if title and parent:
            entries[title.group(1).decode()] = (int(match.group(1)), int(parent.group(1)))
    return entries


class CustomPrinter(unittest.TestCase):
    def setUp(self):
        missing = [name for name in TOOLS_NEEDED if shutil.which(name) is None]
        self.assertEqual(missing, [], 'missing tools')
        os.makedirs(WORK, exist_ok=True)

    def test_cards_print_through_the_plugin_with_text_links_and_outline(self):
        body = (CARD +
                '  open printing to pdf "OUT/cards.pdf"\n  put "open:" & the result & ":" & the printerName\n'
                '  print this card\n'
                '  print anchor "top" at 10,10\n'
                '  print link to url "https://example.org/x" with rect 20,20,100,40\n'
                '  print link to anchor "top" with rect 20,50,100,70\n'
                '  print bookmark "First" with level 0 at 0,0\n'
                '  print bookmark "Inner" with level 1 at 0,100 initially closed\n'
                '  print break\n'
                '  print this card\n'
                '  print bookmark "Page two" at 0,0\n'
                '  put "before close:" & (there is a file "OUT/cards.pdf")\n'
                '  close printing\n  put "closed:" & the result & ":" & (there is a file "OUT/cards.pdf")\n')
        done, folder = run('cards', body)
        self.assertEqual(done.stdout.decode(), 'open::pdf\nbefore close:false\nclosed::true\n', done.stderr.decode())
        pdf = os.path.join(folder, 'cards.pdf')
        self.assertEqual(page_sizes(pdf), [(612.0, 792.0), (612.0, 792.0)])
        # The field's words are text on both pages, in an embedded font;
        # nothing was turned into pixels.
        text = tool('pdftotext', pdf, '-')
        self.assertEqual(text.count('Printed words'), 2, text)
        fonts = tool('pdffonts', pdf).strip().splitlines()[2:]
        self.assertGreaterEqual(len(fonts), 1)
        self.assertTrue(all(' yes ' in line for line in fonts), fonts)
        self.assertEqual(tool('pdfimages', '-list', pdf).strip().splitlines()[2:], [])
        # The anchor, both links and the outline with its nesting.
        self.assertIn('"top"', tool('pdfinfo', '-dests', pdf))
        with open(pdf, 'rb') as source:
            data = source.read()
        self.assertIn(b'/URI (https://example.org/x)', data)
        self.assertIn(b'/Dest (top)', data)
        entries = outline(data)
        self.assertEqual(sorted(entries), ['First', 'Inner', 'Page two'])
        self.assertEqual(entries['Inner'][1], entries['First'][0])
        self.assertEqual(entries['Page two'][1], entries['First'][1])
        self.assertEqual([name for name in os.listdir(folder) if '.pdf.' in name], [])

    def test_landscape_pages_and_a_png_image(self):
        # A PNG has no form of its own in a PDF that Cairo writes: its pixels
        # go into the page as an image of its size.
        png = os.path.join(WORK, 'picture.png')
        subprocess.run(['/usr/bin/python3', '-c', 'import sys\nfrom PIL import Image\n'
                        'Image.new("RGB", (40, 30), (200, 30, 60)).save(sys.argv[1])', png], check=True, timeout=TIME_LIMIT)
        body = ('  create image "picture"\n  set the text of image "picture" to url ("binfile:%s")\n'
                '  set the topLeft of image "picture" to 50,50\n'
                '  set the printRotated to true\n'
                '  open printing to pdf "OUT/turned.pdf"\n  print this card\n  close printing\n'
                '  put "closed:" & the result\n' % png)
        done, folder = run('turned', body)
        self.assertEqual(done.stdout.decode(), 'closed:\n', done.stderr.decode())
        pdf = os.path.join(folder, 'turned.pdf')
        self.assertEqual(page_sizes(pdf), [(792.0, 612.0)])
        rows = [line.split() for line in tool('pdfimages', '-list', pdf).strip().splitlines()[2:]]
        self.assertEqual([(row[3], row[4], row[2]) for row in rows], [('40', '30', 'image')], rows)
        self.assertNotEqual(rows[0][8], 'jpeg')

    def test_the_records_the_plugin_is_given(self):
        body = (CARD +
                '  set the blendLevel of graphic "box" to 50\n'
                '  create graphic "plain"\n  set the style of graphic "plain" to "rectangle"\n'
                '  set the rect of graphic "plain" to 10,200,110,260\n  set the lineSize of graphic "plain" to 3\n'
                '  put "me" into tOptions["author"]\n'
                '  open printing to pdf "OUT/recorded.pdf" with options tOptions\n'
                '  print this card\n'
                '  print link to url "https://example.org/x" with rect 20,20,100,40\n'
                '  print link to anchor "top" with rect 20,50,100,70\n'
                '  close printing\n  put "closed:" & the result\n')
        done, folder = run('recorded', body, 'recording')
        self.assertEqual(done.stdout.decode(), 'closed:\n', done.stderr.decode())
        log = calls(folder)
        self.assertTrue(log[0].startswith('BeginDocument title='), log)
        self.assertIn('location=%s/recorded.pdf options=author=me' % folder, log[0])
        self.assertEqual(log[1], 'BeginPage 612.0x792.0 scale=1.00')
        self.assertEqual(log[-3:], ['EndPage', 'EndDocument', 'Destroy'])
        # The translucent box is a group of srcOver at half opacity around
        # its fill in its own colour, inside its hairline border (half a
        # pixel in, at the margins of 72); the card's other marks are in none.
        groups = [line for line in log if line.startswith('BeginGroup')]
        self.assertEqual(len(groups), 1, log)
        self.assertRegex(groups[0], r'^BeginGroup mode=2 opacity=0\.(49|50)')
        inside = log[log.index(groups[0]) + 1:log.index('EndGroup')]
        self.assertIn('FillPath evenodd=0 paint=solid(0.125,0.251,0.753) bounds=292.50,182.50,431.50,331.50', inside)
        # The border of 3 is drawn inside the graphic's rectangle: its line
        # runs 1.5 in from each side.
        strokes = [line for line in log if line.startswith('StrokePath thickness=3.0 ')]
        self.assertEqual(len(strokes), 1, log)
        self.assertTrue(strokes[0].endswith(' dashes=0 paint=solid(0.000,0.000,0.000) bounds=83.50,273.50,180.50,330.50'), strokes)
        # The field's words as one run of glyphs with their text, in the
        # field's colour, from a font file.
        glyphs = [line for line in log if line.startswith('DrawGlyphs')]
        self.assertEqual(len(glyphs), 1, log)
        self.assertRegex(glyphs[0], r'^DrawGlyphs text=Printed words glyphs=13 clusters=sound size=\d+ font=file paint=solid\(0\.000,0\.000,0\.000\)$')
        # Links made by the script keep their kind, unchanged by the card's place.
        self.assertIn('CreateLink https://example.org/x type=2 rect=20.0,20.0,100.0,40.0', log)
        self.assertIn('CreateLink top type=1 rect=20.0,50.0,100.0,70.0', log)

    def test_text_of_both_directions_and_a_combining_mark_stays_text(self):
        # Runs of one direction in visual order, each with its text: a
        # combining mark joins its letter's cluster; the right-to-left word
        # is text in the file too.
        body = ('  create field "words"\n  set the rect of field "words" to 20,20,300,70\n'
                '  put "abc " & numToCodepoint(1513) & numToCodepoint(1500) & numToCodepoint(1493) & numToCodepoint(1501) & " e" '
                '& numToCodepoint(769) & "f" into field "words"\n'
                '  open printing to pdf "OUT/both.pdf"\n  print this card\n  close printing\n  put "closed:" & the result\n')
        done, folder = run('both-recorded', body, 'recording')
        self.assertEqual(done.stdout.decode(), 'closed:\n', done.stderr.decode())
        runs = [re.sub(r' glyphs=\d+| size=\d+', '', line.split(' font=')[0]) for line in calls(folder) if line.startswith('DrawGlyphs')]
        self.assertEqual(runs, ['DrawGlyphs text=abc  clusters=sound',
                                'DrawGlyphs text=\u05e9\u05dc\u05d5\u05dd clusters=sound',
                                'DrawGlyphs text= e\u0301f clusters=sound'])
        done, folder = run('both', body)
        self.assertEqual(done.stdout.decode(), 'closed:\n', done.stderr.decode())
        text = unicodedata.normalize('NFC', tool('pdftotext', os.path.join(folder, 'both.pdf'), '-'))
        for word in ('abc', '\u05e9\u05dc\u05d5\u05dd', '\u00e9f'):
            self.assertIn(word, text)

    def test_an_ink_with_a_blend_mode_and_a_compressed_image_are_offered(self):
        png = os.path.join(WORK, 'offered.png')
        subprocess.run(['/usr/bin/python3', '-c', 'import sys\nfrom PIL import Image\n'
                        'Image.new("RGB", (20, 10), (0, 200, 0)).save(sys.argv[1])', png], check=True, timeout=TIME_LIMIT)
        body = (CARD + '  set the ink of graphic "box" to "blendMultiply"\n'
                '  create image "picture"\n  set the text of image "picture" to url ("binfile:%s")\n'
                '  open printing to pdf "OUT/offered.pdf"\n  print this card\n  close printing\n'
                '  put "closed:" & the result\n' % png)
        done, folder = run('offered', body, 'recording')
        self.assertEqual(done.stdout.decode(), 'closed:\n', done.stderr.decode())
        log = calls(folder)
        # blendMultiply is ink 39: blend mode 12.
        self.assertIn('CanRenderGroup mode=12 opacity=1.000', log)
        self.assertIn('BeginGroup mode=12 opacity=1.000', log)
        # The PNG's own bytes are offered, and taken by this stand-in.
        self.assertIn('CanRenderImage type=6', log)
        self.assertEqual([line.split(' bytes=')[0] for line in log if line.startswith('DrawImage')], ['DrawImage type=6 size=20x10'])

    def test_a_failing_plugin_cancel_and_a_bad_option_leave_no_document(self):
        cases = [
            # (stand-in's failing operation, script after the card, expected output, document ended)
            ('FillPath', '  open printing to pdf "OUT/x.pdf"\n  print this card\n  put "print:" & the result\n'
                         '  close printing\n  put "close:" & the result\n',
             'print:printing failed\nclose:printing failed\n'),
            (None, '  open printing to pdf "OUT/x.pdf"\n  print this card\n  cancel printing\n  put "cancel:" & the result\n',
             'cancel:Cancel\n'),
            (None, '  put "a" into tOptions["title"]["x"]\n  open printing to pdf "OUT/x.pdf" with options tOptions\n'
                   '  put "open:" & the result\n  close printing\n  put "close:" & the result\n',
             'open:printing failed\nclose:printing failed\n'),
        ]
        for index, (fail, script, want) in enumerate(cases):
            with self.subTest(script=script):
                done, folder = run('failing-%d' % index, CARD + script, 'recording',
                                   env={'TS_FAKE_PLUGIN_FAIL': fail} if fail else None)
                self.assertEqual(done.stdout.decode(), want, done.stderr.decode())
                log = calls(folder)
                self.assertNotIn('EndDocument', log)
                if any(line.startswith('BeginDocument') for line in log):
                    self.assertIn('AbortDocument', log)
                self.assertEqual(log[-1:], ['Destroy'])

    def test_the_plugin_is_looked_for_once(self):
        # Put in place after a first attempt found none, the plug-in is not
        # looked for again by the same run.
        plugin = os.path.join(os.path.dirname(ENGINE), 'zotpdfprinter.so')
        attempt = ('  try\n    open printing to pdf "OUT/late.pdf"\n    put "opened"\n    close printing\n'
                   '  catch tError\n    put "error " & item 1 of line 1 of tError\n  end try\n')
        body = attempt + '  get shell("cp %s OUT/zotpdfprinter.so")\n' % plugin + attempt
        done, folder = run('late', body, None)
        self.assertEqual(done.stdout.decode(), 'error 709\nerror 709\n', done.stderr.decode())
        self.assertTrue(os.path.exists(os.path.join(folder, 'zotpdfprinter.so')))
        # A run that finds it there prints.
        done, folder = run('early', attempt, 'real')
        self.assertEqual(done.stdout.decode(), 'opened\n', done.stderr.decode())
        self.assertTrue(os.path.exists(os.path.join(folder, 'late.pdf')))

    def test_a_tiled_pattern_is_handed_over_as_its_tile(self):
        png = os.path.join(WORK, 'tile.png')
        subprocess.run(['/usr/bin/python3', '-c', 'import sys\nfrom PIL import Image\n'
                        'im = Image.new("RGB", (8, 8), (250, 200, 0))\n'
                        'im.save(sys.argv[1])', png], check=True, timeout=TIME_LIMIT)
        body = ('  create image "tile"\n  set the text of image "tile" to url ("binfile:%s")\n'
                '  hide image "tile"\n'
                '  create graphic "tiled"\n  set the style of graphic "tiled" to "rectangle"\n'
                '  set the filled of graphic "tiled" to true\n  set the lineSize of graphic "tiled" to 0\n'
                '  set the rect of graphic "tiled" to 40,40,140,120\n'
                '  set the backPattern of graphic "tiled" to the id of image "tile"\n'
                '  open printing to pdf "OUT/tiled.pdf"\n  print this card\n  close printing\n  put "closed:" & the result\n' % png)
        done, folder = run('tiled-recorded', body, 'recording')
        self.assertEqual(done.stdout.decode(), 'closed:\n', done.stderr.decode())
        fills = [line for line in calls(folder) if 'paint=pattern' in line]
        self.assertEqual(fills, ['FillPath evenodd=0 paint=pattern(1,8x8) bounds=112.00,112.00,212.00,192.00'], calls(folder))
        # Through the plug-in the tile's colour fills the rectangle.
        done, folder = run('tiled', body)
        self.assertEqual(done.stdout.decode(), 'closed:\n', done.stderr.decode())
        subprocess.run(['pdftoppm', '-r', '72', '-png', '-singlefile', os.path.join(folder, 'tiled.pdf'), os.path.join(folder, 'page')],
                       check=True, timeout=TIME_LIMIT)
        colour = subprocess.run(['/usr/bin/python3', '-c', 'import sys\nfrom PIL import Image\n'
                                 'print(*Image.open(sys.argv[1]).convert("RGB").getpixel((150, 150)))',
                                 os.path.join(folder, 'page.png')], capture_output=True, text=True, timeout=TIME_LIMIT).stdout
        self.assertEqual(colour.split(), ['250', '200', '0'])

    def test_where_printing_is_barred_the_plugin_is_not_asked(self):
        # A project allowed the disk alone may not print: the error says so,
        # and no device of the plug-in was made.
        body = ('  set the securityPermissions to "disk"\n'
                '  try\n    open printing to pdf "OUT/barred.pdf"\n    put "opened"\n'
                '  catch tError\n    put "error " & item 1 of line 1 of tError\n  end try\n')
        done, folder = run('barred', body, 'recording')
        self.assertEqual(done.stdout.decode(), 'error 684\n', done.stderr.decode())
        self.assertEqual(calls(folder), [])
        self.assertFalse(os.path.exists(os.path.join(folder, 'barred.pdf')))

    def test_without_a_plugin_of_this_interface_no_printer_is_made(self):
        body = ('  repeat 2 times\n'
                '    try\n      open printing to pdf "OUT/none.pdf"\n      put "opened"\n'
                '    catch tError\n      put "error " & item 1 of line 1 of tError\n    end try\n'
                '  end repeat\n'
                '  put the printerName is "pdf"\n'
                '  put "file:" & (there is a file "OUT/none.pdf")\n')
        for plugin in (None, 'wrong-version', 'no-create'):
            with self.subTest(plugin=plugin):
                done, folder = run('none-%s' % plugin, body, plugin)
                self.assertEqual(done.stdout.decode(), 'error 709\nerror 709\nfalse\nfile:false\n', done.stderr.decode())
                self.assertEqual(done.returncode, 0)
                self.assertEqual([name for name in os.listdir(folder) if 'none.pdf' in name], [])


if __name__ == '__main__':
    unittest.main(argv=sys.argv[:1] + sys.argv[6:], verbosity=2)
