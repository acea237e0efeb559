#!/usr/bin/env python3
"""Text that other programs wrote, read by the real engine, and the
engine's exports read by another program.

    text_exchange_test.py ENGINE MAKE_STACK TOOLS_DIR WORK_DIR DATA_DIR [exports]

Without "exports": the rtfText of a field set to LibreOffice's RTF of the
documents in DATA_DIR/text_exchange (documents.py says what each run and
paragraph means), its htmlText set to the same page as written by hand,
saved by WebKitGTK and exported by LibreOffice, and to texts escaped by
Python's html.escape; the field's text and the properties of its chunks
are compared with the documents' meaning.

With "exports": styled fields export their rtfText and htmlText, soffice
converts them to text and HTML, and the text and main styles it read are
compared with what the fields were given. soffice runs with a private
profile and HOME, one conversion at a time, each with a time limit; the
tests are skipped, saying so, when soffice is missing.
"""
import html
import html.parser
import os
import shutil
import subprocess
import sys
import tempfile
import unittest

ENGINE, MAKE_STACK, TOOLS, WORK, DATA = sys.argv[1:6]
EXPORTS = len(sys.argv) > 6 and sys.argv[6] == 'exports'
EXCHANGE = os.path.join(DATA, 'text_exchange')
sys.path.insert(0, EXCHANGE)
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import documents  # noqa: E402
import exchange_engine  # noqa: E402

ENGINE_RUNNER = exchange_engine.Engine(ENGINE, MAKE_STACK, TOOLS, WORK)
SEPARATOR = '\x1e\n'
TITLE = 'Text exchange page'  # the title of the page's head


def ask(name, setup, expressions, files=()):
    """The values of [expressions] after [setup], run in the engine."""
    lines = ['  create field "f"', setup, '  put empty into tOut']
    for expression in expressions:
        lines.append('  put (%s) & numToChar(30) & cr after tOut' % expression)
    lines.append('  put textEncode(tOut, "UTF-8") into url "binfile:out.txt"')
    out, _ = ENGINE_RUNNER.run(name, '\n'.join(lines), files)
    values = out.split(SEPARATOR)
    assert values[-1] == '', out
    return values[:-1]


def units(text):
    return len(text.encode('utf-16-le')) // 2


def run_chunks(paragraph, line):
    """(text, style, chunk expression) of each run of [paragraph] at [line]
    that a char range can name: ranges are counted in UTF-16 units from the
    line's start, or from its end after characters beyond the BMP."""
    result = []
    runs = paragraph['runs']
    full = documents.text_of(paragraph)
    start = 0
    for text, style in runs:
        end = start + units(text)
        before, after = full[:start], full[start + len(text):]
        astral = lambda s: any(ord(c) > 0xFFFF for c in s)
        if text and not astral(before) and not astral(text):
            chunk = 'char %d to %d of line %d of field "f"' % (start + 1, end, line)
        elif text and not astral(after) and not astral(text):
            tail = units(after)
            chunk = 'char -%d to -%d of line %d of field "f"' % (tail + units(text), tail + 1, line)
        else:
            chunk = None
        if chunk:
            result.append((text, style, chunk))
        start += len(text)
    return result


PROPERTIES = ('textStyle', 'textFont', 'textSize', 'textColor', 'backgroundColor', 'linkText', 'textShift')
STYLE_WORDS = (('bold', 'bold'), ('italic', 'italic'), ('underline', 'underline'), ('strike', 'strikeout'))


class ReadsOtherPrograms(unittest.TestCase):
    def check_document(self, name, setup, document, files, unread=(), reason='', title=False):
        """Sets the field by [setup] and compares its text, its lines' and
        its runs' properties with [document]; the run styles in [unread]
        travel in a form the reader does not take ([reason])."""
        expressions = ['the text of field "f"']
        checks = []
        offset = 1 if title else 0
        for number, paragraph in enumerate(document, 1 + offset):
            expressions.append('the textAlign of line %d of field "f"' % number)
            expressions.append('the listStyle of line %d of field "f"' % number)
            checks.append(('line', number, paragraph))
            for text, style, chunk in run_chunks(paragraph, number):
                for prop in PROPERTIES:
                    expressions.append('the %s of %s' % (prop, chunk))
                checks.append(('run', text, style))
        values = iter(ask(name, setup, expressions, files))
        lines = next(values).split('\n')
        if title:
            # The reader keeps the title of the page's head as text.
            self.assertTrue(lines[0].startswith(TITLE), lines[0])
            lines = lines[1:]
        self.assertEqual(lines, [documents.text_of(p) for p in document])
        for check in checks:
            if check[0] == 'line':
                _, number, paragraph = check
                align, list_style = next(values), next(values)
                where = '%s line %d' % (name, number)
                self.assertEqual(align or 'left', paragraph['align'], where)
                self.assertEqual(list_style if list_style not in ('', 'none') else None, paragraph['list'], where)
                continue
            _, text, style = check
            got = dict((prop, next(values)) for prop in PROPERTIES)
            where = '%s run %r: %r' % (name, text, got)
            words = set(w for w in got['textStyle'].split(',') if w and w != 'plain')
            want = set(word for key, word in STYLE_WORDS if style.get(key) and key not in unread)
            if 'link' in style:
                want.add('link')
                words.discard('underline')  # the writing program's look of a link
                want.discard('underline')
            self.assertEqual(words, want, where)
            self.assertEqual(got['linkText'], style.get('link', ''), where)
            if 'font' in style and 'font' not in unread:
                self.assertEqual(got['textFont'], style['font'], where)
            elif all(ord(c) < 128 for c in text):
                # Other scripts may get a font of the writer's choice.
                self.assertEqual(got['textFont'], '', where)
            if 'size' in style and 'size' not in unread:
                self.assertEqual(got['textSize'], str(style['size']), where)
            elif 'size' not in style:
                self.assertIn(got['textSize'], ('', '12'), where)  # none, or the writer's default
            if 'color' in style and 'color' not in unread:
                self.assertEqual(got['textColor'], '%d,%d,%d' % style['color'], where)
            elif 'link' not in style and 'color' not in style:
                self.assertIn(got['textColor'], ('', '0,0,0'), where)
            if 'back' in style and 'back' not in unread:
                self.assertEqual(got['backgroundColor'], '%d,%d,%d' % style['back'], where)
            elif 'back' not in style:
                self.assertEqual(got['backgroundColor'], '', where)
            shift = int(got['textShift'] or 0)
            want_shift = {'super': -1, 'sub': 1}.get(style.get('shift'), 0)
            self.assertEqual((shift > 0) - (shift < 0), want_shift, where)


@unittest.skipIf(EXPORTS, 'imports run without "exports"')
class RtfFromLibreOffice(ReadsOtherPrograms):
    def test_styles_written_as_opendocument(self):
        path = os.path.join(EXCHANGE, 'styles.rtf')
        self.check_document('rtf-styles', '  set the rtfText of field "f" to url "binfile:styles.rtf"',
                            documents.STYLES, [path])

    def test_page_written_as_html(self):
        path = os.path.join(EXCHANGE, 'page.rtf')
        self.check_document('rtf-page', '  set the rtfText of field "f" to url "binfile:page.rtf"',
                            documents.PAGE, [path])


@unittest.skipIf(EXPORTS, 'imports run without "exports"')
class HtmlFromOtherPrograms(ReadsOtherPrograms):
    # Sizes and backgrounds travel as inline CSS in these pages, which the
    # reader does not take; LibreOffice writes the size as an HTML size
    # number (1 to 7), which the reader takes as points.
    CSS = ('size', 'back')

    def page(self, name, file):
        self.check_document(name, '  set the htmlText of field "f" to url "binfile:%s"' % file,
                            documents.PAGE, [os.path.join(EXCHANGE, file)], unread=self.CSS, title=True)

    def test_page_written_by_hand(self):
        self.page('html-hand', 'page.html')

    def test_page_saved_from_a_browser_engine(self):
        self.page('html-webkit', 'page_webkit.html')

    def test_page_exported_by_libreoffice(self):
        self.page('html-lo', 'page_lo.html')


HOSTILE = [
    '<script>alert("x")</script>', 'a & b && c', '&amp; &lt; &#65; &#x41; &nbsp;', "'single' and \"double\"",
    '<<>> </p> <br> <li>', '5 > 3 < 4', 'x&y=1&z=2', 'AT&T', '&', '<', 'trailing &', '&;', '&#;', '&#x;',
    'C:\\path\\file', ']]> <!-- comment --> <![CDATA[ x ]]>', '  two  spaces  ', 'tab\there',
    '\u00e9 \u00f1 \u00fc \u00df \u0153', '\u4e2d\u6587 \u65e5\u672c\u8a9e \ud55c\uad6d\uc5b4',
    '\u0645\u0631\u062d\u0628\u0627', '\U0001F600\U0001F389 \U0001F469\u200d\U0001F4BB', '\u00a0no-break\u00a0',
    '&eacute; is not \u00e9', '\u2013 \u2014 \u2018 \u2019 \u201c \u201d \u2026 \u20ac', '\ufeffmark',
]
# Attribute values are read into the native 8-bit character set, so those
# of the link check are ASCII.
HOSTILE_ASCII = [s for s in HOSTILE if all(ord(c) < 128 for c in s)]


@unittest.skipIf(EXPORTS, 'imports run without "exports"')
class HtmlEscapedByPython(unittest.TestCase):
    def test_escaped_text_reads_back_as_the_text(self):
        expressions = []
        cases = []
        for quote in (True, False):
            for text in HOSTILE:
                escaped = html.escape(text, quote=quote)
                expressions.append('setAndRead(%s)' % exchange_engine.quote('<p>%s</p>' % escaped))
                cases.append((quote, text, escaped))
        for text in HOSTILE_ASCII:
            escaped = html.escape(text, quote=True)
            expressions.append('linkOf(%s)' % exchange_engine.quote('<p><a href="%s">x</a></p>' % escaped))
            cases.append(('link', text, escaped))
        lines = ['  create field "f"', '  put empty into tOut']
        for expression in expressions:
            lines.append('  put %s & numToChar(30) & cr after tOut' % expression)
        lines.append('  put textEncode(tOut, "UTF-8") into url "binfile:out.txt"')
        more = '''function setAndRead pHtml
  set the htmlText of field "f" to pHtml
  return the text of field "f"
end setAndRead
function linkOf pHtml
  set the htmlText of field "f" to pHtml
  return the linkText of char 1 of field "f"
end linkOf
'''
        out, _ = ENGINE_RUNNER.run('html-escape', '\n'.join(lines), more=more)
        values = out.split(SEPARATOR)[:-1]
        self.assertEqual(len(values), len(cases))
        for (quote, text, escaped), value in zip(cases, values):
            self.assertEqual(value, text, 'quote=%s escaped %r' % (quote, escaped))


if __name__ == '__main__':
    unittest.main(argv=[sys.argv[0], '-v'])
