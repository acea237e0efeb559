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
import base64
import html
import html.parser
import os
import shutil
import subprocess
import sys
import tempfile
import unittest

sys.dont_write_bytecode = True  # nothing written into the source tree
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
            expressions.append('the listDepth of line %d of field "f"' % number)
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
                align, list_style, depth = next(values), next(values), next(values)
                where = '%s line %d' % (name, number)
                self.assertEqual(align or 'left', paragraph['align'], where)
                self.assertEqual(list_style if list_style not in ('', 'none') else None, paragraph['list'], where)
                if paragraph['list']:
                    self.assertEqual(depth, str(paragraph['depth']), where)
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

    def test_structures_written_as_opendocument(self):
        # Nested lists, a footnote, a bookmark, a comment, special spaces.
        path = os.path.join(EXCHANGE, 'structures.rtf')
        self.check_document('rtf-structures', '  set the rtfText of field "f" to url "binfile:structures.rtf"',
                            documents.STRUCTURES, [path])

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

    def test_styles_exported_by_libreoffice(self):
        # A page with wrapped and indented lines, sup, sub and strike.
        self.check_document('html-lo-styles', '  set the htmlText of field "f" to url "binfile:styles_lo.html"',
                            documents.STYLES, [os.path.join(EXCHANGE, 'styles_lo.html')], unread=self.CSS)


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


# --- exports read by LibreOffice -----------------------------------------

SOFFICE = shutil.which('soffice')
SOFFICE_LIMIT = 180  # seconds one conversion may take


def style_script(document):
    """Script lines that give field "f" the text and styles of [document],
    through chunk properties."""
    encoded = base64.b64encode(documents.plain_text(document).encode('utf-8')).decode('ascii')
    lines = ['  create field "f"', '  put textDecode(base64Decode("%s"), "UTF-8") into field "f"' % encoded]
    for number, paragraph in enumerate(document, 1):
        if paragraph['align'] != 'left':
            lines.append('  set the textAlign of line %d of field "f" to "%s"' % (number, paragraph['align']))
        if paragraph['list']:
            lines.append('  set the listStyle of line %d of field "f" to "%s"' % (number, paragraph['list']))
            if paragraph['depth'] != 1:
                lines.append('  set the listDepth of line %d of field "f" to %d' % (number, paragraph['depth']))
        for text, style, chunk in run_chunks(paragraph, number):
            words = [word for key, word in STYLE_WORDS if style.get(key)]
            if 'link' in style:
                words.append('link')
                lines.append('  set the linkText of %s to %s' % (chunk, exchange_engine.quote(style['link'])))
            if words:
                lines.append('  set the textStyle of %s to "%s"' % (chunk, ','.join(words)))
            if 'font' in style:
                lines.append('  set the textFont of %s to "%s"' % (chunk, style['font']))
            if 'size' in style:
                lines.append('  set the textSize of %s to %d' % (chunk, style['size']))
            if 'color' in style:
                lines.append('  set the textColor of %s to "%d,%d,%d"' % ((chunk,) + style['color']))
            if 'back' in style:
                lines.append('  set the backgroundColor of %s to "%d,%d,%d"' % ((chunk,) + style['back']))
            if 'shift' in style:
                lines.append('  set the textShift of %s to %d' % (chunk, -4 if style['shift'] == 'super' else 4))
    return lines


def parse_css(text):
    rules = {}
    for item in (text or '').split(';'):
        if ':' in item:
            key, value = item.split(':', 1)
            rules[key.strip().lower()] = value.strip()
    return rules


def hex_rgb(text):
    text = text.strip().lower()
    if len(text) == 7 and text.startswith('#'):
        return tuple(int(text[i:i + 2], 16) for i in (1, 3, 5))
    return None


class StyledPage(html.parser.HTMLParser):
    """The paragraphs of an HTML page as a browser shows them: each a list
    of (character, style) with white space collapsed, its alignment and
    list kind."""
    VOID = {'br', 'meta', 'link', 'img', 'hr', 'input', 'col', 'base'}
    BLOCKS = {'p', 'h1', 'h2', 'h3', 'h4', 'h5', 'h6', 'div', 'li'}

    def __init__(self):
        super().__init__(convert_charrefs=True)
        self.stack = []  # (tag, style changes, paragraph attributes)
        self.paragraphs = []
        self.current = None

    def style(self):
        merged = {}
        for _, changes, _ in self.stack:
            merged.update(changes)
        return merged

    def element_style(self, tag, attrs):
        changes = {}
        if tag in ('b', 'strong'):
            changes['bold'] = True
        if tag in ('i', 'em'):
            changes['italic'] = True
        if tag == 'u':
            changes['underline'] = True
        if tag in ('s', 'strike', 'del'):
            changes['strike'] = True
        if tag in ('sup', 'sub'):
            changes['shift'] = 'super' if tag == 'sup' else 'sub'
        if tag == 'a' and attrs.get('href'):
            changes['link'] = attrs['href']
        if tag == 'font':
            if attrs.get('face'):
                changes['font'] = attrs['face'].split(',')[0].strip().strip('\'"')
            if attrs.get('color') and hex_rgb(attrs['color']):
                changes['color'] = hex_rgb(attrs['color'])
        css = parse_css(attrs.get('style'))
        if 'font-weight' in css:
            changes['bold'] = css['font-weight'] in ('bold', 'bolder', '700', '800', '900')
        if 'font-style' in css:
            changes['italic'] = css['font-style'] in ('italic', 'oblique')
        # A decoration drawn by an outer element stays drawn (CSS has no
        # way to take it back inside), so "none" changes nothing.
        if 'underline' in css.get('text-decoration', ''):
            changes['underline'] = True
        if 'line-through' in css.get('text-decoration', ''):
            changes['strike'] = True
        if 'font-size' in css and css['font-size'].endswith('pt'):
            changes['size'] = float(css['font-size'][:-2])
        if 'font-family' in css:
            changes['font'] = css['font-family'].split(',')[0].strip().strip('\'"')
        if 'color' in css and hex_rgb(css['color']):
            changes['color'] = hex_rgb(css['color'])
        for key in ('background', 'background-color'):
            if key in css and hex_rgb(css[key].split()[0]):
                changes['back'] = hex_rgb(css[key].split()[0])
        return changes

    def begin(self, attrs):
        self.end()
        css = parse_css(attrs.get('style'))
        align = (attrs.get('align') or css.get('text-align') or 'left').lower()
        lists = [tag for tag, _, _ in self.stack if tag in ('ul', 'ol')]
        kind = {'ul': 'disc', 'ol': 'decimal'}[lists[-1]] if lists else None
        self.current = {'align': {'justify': 'left'}.get(align, align), 'list': kind, 'chars': []}

    def end(self):
        if self.current is not None:
            chars = self.current['chars']
            while chars and chars[-1][0] == ' ':
                chars.pop()
            if chars or self.current['list'] is None:
                self.paragraphs.append(self.current)
        self.current = None

    def handle_starttag(self, tag, attr_list):
        attrs = dict(attr_list)
        if tag == 'li':
            while self.stack and self.stack[-1][0] not in ('ul', 'ol'):
                self.stack.pop()
        if tag in self.BLOCKS and not (tag == 'p' and self.current is not None and self.current['chars'] == []
                                       and self.stack and self.stack[-1][0] == 'li'):
            self.begin(attrs)
        elif tag == 'p' and self.current is not None:
            css = parse_css(attrs.get('style'))
            self.current['align'] = (attrs.get('align') or css.get('text-align') or 'left').lower()
        if tag in self.VOID:
            return
        self.stack.append((tag, self.element_style(tag, attrs), attrs))

    def handle_endtag(self, tag):
        if any(t == tag for t, _, _ in self.stack):
            while self.stack:
                if self.stack.pop()[0] == tag:
                    break
        if tag in self.BLOCKS or tag in ('ul', 'ol', 'body'):
            self.end()

    def handle_data(self, data):
        if any(tag in ('head', 'style', 'script', 'title') for tag, _, _ in self.stack):
            return
        if self.current is None:
            if not data.strip():
                return
            self.begin({})
        style = self.style()
        for c in data:
            if c.isspace() and c != '\xa0':
                chars = self.current['chars']
                if chars and chars[-1][0] != ' ':
                    chars.append((' ', style))
            else:
                self.current['chars'].append((c, style))


def squeeze(text):
    """[text] with each run of white space but the no-break space as one
    space, as HTML shows it."""
    out = []
    for c in text:
        if c.isspace() and c != '\xa0':
            if not out or out[-1] != ' ':
                out.append(' ')
        else:
            out.append(c)
    return ''.join(out)


def collapse(text):
    return squeeze(text).strip(' ')


def soffice(sources, target, out_dir, infilter=None):
    """Converts [sources] with LibreOffice, with a private profile and HOME."""
    profile = os.path.join(WORK, 'soffice-profile')
    os.makedirs(profile, exist_ok=True)
    command = [SOFFICE, '-env:UserInstallation=file://' + profile, '--headless', '--norestore']
    if infilter:
        command.append('--infilter=' + infilter)
    command += ['--convert-to', target, '--outdir', out_dir] + list(sources)
    subprocess.run(command, check=True, timeout=SOFFICE_LIMIT, capture_output=True,
                   env=dict(os.environ, HOME=profile))


@unittest.skipUnless(EXPORTS, 'exports run with "exports"')
@unittest.skipIf(SOFFICE is None, 'soffice is missing (Debian package libreoffice-writer-nogui): '
                 'the exports are not read by another program')
class ExportsReadByLibreOffice(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        """The engine exports each document's field as RTF and HTML, and
        LibreOffice converts them to text and to its own HTML."""
        cls.folder = os.path.join(WORK, 'exports')
        shutil.rmtree(cls.folder, ignore_errors=True)
        os.makedirs(cls.folder)
        rtf, htm = [], []
        for name, document in documents.DOCUMENTS.items():
            lines = style_script(document)
            lines.append('  put the rtfText of field "f" into url "binfile:%s.rtf"' % name)
            lines.append('  put the htmlText of field "f" into url "binfile:%s_engine.html"' % name)
            lines.append('  put "done" into url "binfile:out.txt"')
            _, folder = ENGINE_RUNNER.run('export-' + name, '\n'.join(lines))
            for suffix, kind in (('.rtf', rtf), ('_engine.html', htm)):
                target = os.path.join(cls.folder, name + suffix)
                shutil.copy(os.path.join(folder, name + suffix), target)
                kind.append(target)
        for sub in ('txt', 'html'):
            os.makedirs(os.path.join(cls.folder, sub))
        text, page = 'txt:Text (encoded):UTF8', 'html:HTML (StarWriter)'
        soffice(rtf, text, os.path.join(cls.folder, 'txt'))
        soffice(rtf, page, os.path.join(cls.folder, 'html'))
        soffice(htm, text, os.path.join(cls.folder, 'txt'), 'HTML (StarWriter)')
        soffice(htm, page, os.path.join(cls.folder, 'html'), 'HTML (StarWriter)')

    def read(self, sub, name):
        with open(os.path.join(self.folder, sub, name), encoding='utf-8-sig') as source:
            return source.read()

    def check_text(self, name, document, html_spaces=False):
        """LibreOffice's text of an export against [document]: each list
        item with its label, indented deeper for a deeper item. With
        [html_spaces] a run of spaces is one space, as HTML shows it."""
        lines = self.read('txt', name).split('\n')
        while lines and lines[-1] == '':
            lines.pop()
        self.assertEqual(len(lines), len(document), lines)
        number = 0
        indents = {}
        for line, paragraph in zip(lines, document):
            where = '%s: %r' % (name, line)
            label = ''
            want = documents.text_of(paragraph)
            if paragraph['list']:
                indent = len(line) - len(line.lstrip())
                indents[paragraph['depth']] = indent
                self.assertGreater(indent, indents.get(paragraph['depth'] - 1, -1), where)
                label, _, line = line.lstrip().partition(' ')
                if paragraph['depth'] == 1:
                    number = number + 1 if paragraph['list'] == 'decimal' else 0
            else:
                number = 0
            # LibreOffice writes a run of spaces with six-per-em spaces
            # between them, which are its own.
            line = line.replace('\u2006', '')
            if html_spaces:
                line, want = collapse(line), collapse(want)
            self.assertEqual(line, want, where)
            # A deeper level's label is the reading program's choice.
            if paragraph['list'] == 'disc':
                self.assertIn(label, ('\u2022',) if paragraph['depth'] == 1 else ('\u2022', '\u25e6', '\u25aa'),
                              where)
            elif paragraph['list'] == 'decimal' and paragraph['depth'] == 1:
                self.assertEqual(label, '%d.' % number, where)

    def check_styles(self, name, document, unread=()):
        parser = StyledPage()
        parser.feed(self.read('html', name))
        parser.close()
        parser.end()
        got = parser.paragraphs
        self.assertEqual([collapse(''.join(c for c, _ in p['chars'])) for p in got],
                         [collapse(documents.text_of(p)) for p in document], name)
        for paragraph, page in zip(document, got):
            where = '%s: %r' % (name, documents.text_of(paragraph))
            self.assertEqual(page['align'], paragraph['align'], where)
            self.assertEqual(page['list'], paragraph['list'], where)
            position = 0
            for text, style in paragraph['runs']:
                text = squeeze(text)
                chars = page['chars'][position:position + len(text)]
                position += len(text)
                self.assertEqual(''.join(c for c, _ in chars), text, where)
                for c, have in chars:
                    if c == ' ':
                        continue
                    at = '%s run %r: %r' % (where, text, have)
                    for key in ('bold', 'italic', 'strike'):
                        self.assertEqual(bool(have.get(key)), bool(style.get(key)), at)
                    if 'link' not in style:
                        self.assertEqual(bool(have.get('underline')), bool(style.get('underline')), at)
                    for key in ('font', 'color', 'back', 'link'):
                        if key in style and key not in unread:
                            self.assertEqual(have.get(key), style[key], at)
                    if 'size' in style and 'size' not in unread:
                        self.assertEqual(have.get('size'), style['size'], at)
                    if 'shift' in style and style['shift'] not in unread:
                        self.assertEqual(have.get('shift'), style['shift'], at)

    def test_rtf_text(self):
        for name, document in documents.DOCUMENTS.items():
            self.check_text(name + '.txt', document)

    def test_html_text(self):
        for name, document in documents.DOCUMENTS.items():
            self.check_text(name + '_engine.txt', document, html_spaces=True)

    def test_rtf_styles(self):
        for name, document in documents.DOCUMENTS.items():
            self.check_styles(name + '.html', document)

    def test_html_styles(self):
        # The engine's HTML gives a size in points as the font tag's size,
        # which other programs read as HTML's size number (1 to 7), and a
        # background as the font tag's bgcolor, which HTML does not have.
        for name, document in documents.DOCUMENTS.items():
            self.check_styles(name + '_engine.html', document, unread=('size', 'back'))


if __name__ == '__main__':
    if EXPORTS and SOFFICE is None:
        # CTest reads this status as a skipped test.
        print('skipped: soffice is missing (Debian package libreoffice-writer-nogui), '
              'so no other program reads the exports')
        sys.exit(77)
    unittest.main(argv=[sys.argv[0], '-v'])
