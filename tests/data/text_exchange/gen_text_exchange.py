#!/usr/bin/env python3
"""Writes the documents of documents.py by hand and has other programs
convert them, for the text exchange tests.

    gen_text_exchange.py [OUT_DIR]

- styles.odt, structures.odt: the STYLES and STRUCTURES documents as
  OpenDocument text, made with zipfile;
- page.html: the PAGE document as hand-written HTML;
- styles.rtf, structures.rtf, page.rtf: LibreOffice's RTF of each
  (soffice --convert-to);
- page_lo.html, styles_lo.html: LibreOffice's own HTML export of page.html
  and styles.odt.
The page saved from a browser engine is made by gen_browser_page.py.
The RTF and HTML files are kept as the programs wrote them.
"""
import os
import shutil
import subprocess
import sys
import tempfile
import zipfile
from xml.sax.saxutils import escape, quoteattr

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import documents  # noqa: E402

OUT = sys.argv[1] if len(sys.argv) > 1 else os.path.dirname(os.path.abspath(__file__))


def hexcolor(rgb):
    return '#%02x%02x%02x' % rgb


# --- OpenDocument text ---------------------------------------------------

def odt_text_properties(style):
    props = []
    if style.get('bold'):
        props += ['fo:font-weight="bold"', 'style:font-weight-asian="bold"', 'style:font-weight-complex="bold"']
    if style.get('italic'):
        props += ['fo:font-style="italic"', 'style:font-style-asian="italic"', 'style:font-style-complex="italic"']
    if style.get('underline'):
        props += ['style:text-underline-style="solid"', 'style:text-underline-width="auto"',
                  'style:text-underline-color="font-color"']
    if style.get('strike'):
        props += ['style:text-line-through-style="solid"', 'style:text-line-through-type="single"']
    if 'size' in style:
        props += ['fo:font-size="%dpt"' % style['size'], 'style:font-size-asian="%dpt"' % style['size'],
                  'style:font-size-complex="%dpt"' % style['size']]
    if 'font' in style:
        props += ['style:font-name=%s' % quoteattr(style['font'])]
    if 'color' in style:
        props += ['fo:color="%s"' % hexcolor(style['color'])]
    if 'back' in style:
        props += ['fo:background-color="%s"' % hexcolor(style['back'])]
    if style.get('shift') == 'super':
        props += ['style:text-position="super 58%"']
    if style.get('shift') == 'sub':
        props += ['style:text-position="sub 58%"']
    return ' '.join(props)


def odt_inline(text):
    """Text with tabs and runs of spaces as OpenDocument elements."""
    out = []
    for i, piece in enumerate(text.split('\t')):
        if i:
            out.append('<text:tab/>')
        out.append(escape(piece).replace('  ', ' <text:s/>'))
    return ''.join(out)


def make_odt(paragraphs, path):
    fonts = sorted({style['font'] for p in paragraphs for _, style in p['runs'] if 'font' in style})
    auto = []
    body = []
    span_styles = {}
    para_styles = {}
    for p in paragraphs:
        pname = para_styles.get(p['align'])
        if pname is None:
            pname = 'P%d' % (len(para_styles) + 1)
            para_styles[p['align']] = pname
            align = {'left': 'start', 'center': 'center', 'right': 'end'}[p['align']]
            auto.append('<style:style style:name="%s" style:family="paragraph" style:parent-style-name="Standard">'
                        '<style:paragraph-properties fo:text-align="%s"/></style:style>' % (pname, align))
        inline = []
        for text, style in p['runs']:
            link = style.get('link')
            props = odt_text_properties(style)
            piece = odt_inline(text)
            if props:
                sname = span_styles.get(props)
                if sname is None:
                    sname = 'T%d' % (len(span_styles) + 1)
                    span_styles[props] = sname
                    auto.append('<style:style style:name="%s" style:family="text">'
                                '<style:text-properties %s/></style:style>' % (sname, props))
                piece = '<text:span text:style-name="%s">%s</text:span>' % (sname, piece)
            if link:
                piece = '<text:a xlink:type="simple" xlink:href=%s>%s</text:a>' % (quoteattr(link), piece)
            inline.append(piece)
        if 'bookmark' in p:
            inline.insert(0, '<text:bookmark text:name=%s/>' % quoteattr(p['bookmark']))
        if 'footnote' in p:
            inline.append('<text:note text:id="ftn%d" text:note-class="footnote"><text:note-citation>1'
                          '</text:note-citation><text:note-body><text:p>%s</text:p></text:note-body></text:note>'
                          % (len(body) + 1, escape(p['footnote'])))
        if 'comment' in p:
            inline.append('<office:annotation><dc:creator>Reviewer</dc:creator><text:p>%s</text:p>'
                          '</office:annotation>' % escape(p['comment']))
        paragraph = '<text:p text:style-name="%s">%s</text:p>' % (pname, ''.join(inline))
        body.append((p['list'], p.get('depth', 1), paragraph))
    # Neighbouring items of one list style belong to one list; a deeper
    # item opens a list inside the item before it.
    joined = []
    depth = 0  # lists open, each with an item open
    kind_open = None
    for kind, level, paragraph in body:
        if kind != kind_open:
            joined.append('</text:list-item></text:list>' * depth)
            depth = 0
            kind_open = kind
        if kind is None:
            joined.append(paragraph)
            continue
        if depth == 0:
            joined.append('<text:list text:style-name="L_%s">' % kind)
            depth = 1
        elif level > depth:
            joined.append('<text:list>')
            depth += 1
        else:
            while depth > level:
                joined.append('</text:list-item></text:list>')
                depth -= 1
            joined.append('</text:list-item>')
        while depth < level:
            joined.append('<text:list-item><text:list>')
            depth += 1
        joined.append('<text:list-item>%s' % paragraph)
    joined.append('</text:list-item></text:list>' * depth)
    joined = ''.join(joined)
    # Two levels of each list style, the second indented further.
    for kind in ('disc', 'decimal'):
        levels = []
        for level in (1, 2):
            props = ('<style:list-level-properties text:list-level-position-and-space-mode="label-alignment">'
                     '<style:list-level-label-alignment text:label-followed-by="listtab" fo:text-indent="-0.25in" '
                     'fo:margin-left="%.2fin"/></style:list-level-properties>' % (0.5 * level))
            if kind == 'disc':
                levels.append('<text:list-level-style-bullet text:level="%d" text:bullet-char="\u2022">%s'
                              '</text:list-level-style-bullet>' % (level, props))
            else:
                levels.append('<text:list-level-style-number text:level="%d" style:num-format="1" '
                              'style:num-suffix=".">%s</text:list-level-style-number>' % (level, props))
        auto.append('<text:list-style style:name="L_%s">%s</text:list-style>' % (kind, ''.join(levels)))
    ns = ('xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0" '
          'xmlns:style="urn:oasis:names:tc:opendocument:xmlns:style:1.0" '
          'xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0" '
          'xmlns:fo="urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0" '
          'xmlns:svg="urn:oasis:names:tc:opendocument:xmlns:svg-compatible:1.0" '
          'xmlns:xlink="http://www.w3.org/1999/xlink" xmlns:dc="http://purl.org/dc/elements/1.1/"')
    faces = ''.join('<style:font-face style:name=%s svg:font-family=%s/>' % (quoteattr(f), quoteattr("'%s'" % f))
                    for f in fonts)
    content = ('<?xml version="1.0" encoding="UTF-8"?>\n<office:document-content %s office:version="1.2">'
               '<office:font-face-decls>%s</office:font-face-decls>'
               '<office:automatic-styles>%s</office:automatic-styles>'
               '<office:body><office:text>%s</office:text></office:body></office:document-content>'
               % (ns, faces, ''.join(auto), joined))
    manifest = ('<?xml version="1.0" encoding="UTF-8"?>\n'
                '<manifest:manifest xmlns:manifest="urn:oasis:names:tc:opendocument:xmlns:manifest:1.0" '
                'manifest:version="1.2">'
                '<manifest:file-entry manifest:full-path="/" manifest:version="1.2" '
                'manifest:media-type="application/vnd.oasis.opendocument.text"/>'
                '<manifest:file-entry manifest:full-path="content.xml" manifest:media-type="text/xml"/>'
                '</manifest:manifest>')
    # Entries with a fixed date, so that the file is the same each time.
    with zipfile.ZipFile(path, 'w') as archive:
        for name, data, method in (('mimetype', 'application/vnd.oasis.opendocument.text', zipfile.ZIP_STORED),
                                   ('content.xml', content, zipfile.ZIP_DEFLATED),
                                   ('META-INF/manifest.xml', manifest, zipfile.ZIP_DEFLATED)):
            entry = zipfile.ZipInfo(name, date_time=(2020, 1, 1, 0, 0, 0))
            entry.compress_type = method
            archive.writestr(entry, data)


# --- HTML ----------------------------------------------------------------

def html_run(text, style):
    """A run as HTML: the font tag's face and color for the font and the
    text colour, CSS for the size and the background."""
    css = []
    if 'size' in style:
        css.append('font-size: %dpt' % style['size'])
    if 'back' in style:
        css.append('background-color: %s' % hexcolor(style['back']))
    font = []
    if 'font' in style:
        font.append('face=%s' % quoteattr(style['font']))
    if 'color' in style:
        font.append('color="%s"' % hexcolor(style['color']))
    # Characters past ASCII as numeric references, as many tools write them.
    out = escape(text).encode('ascii', 'xmlcharrefreplace').decode('ascii')
    if css:
        out = '<span style="%s">%s</span>' % ('; '.join(css), out)
    if font:
        out = '<font %s>%s</font>' % (' '.join(font), out)
    for key, tag in (('bold', 'b'), ('italic', 'i'), ('underline', 'u'), ('strike', 's')):
        if style.get(key):
            out = '<%s>%s</%s>' % (tag, out, tag)
    if style.get('shift'):
        out = '<%s>%s</%s>' % (style['shift'][:3], out, style['shift'][:3])
    if 'link' in style:
        out = '<a href=%s>%s</a>' % (quoteattr(style['link']), out)
    return out


def make_html(paragraphs, path):
    lines = ['<!DOCTYPE html>', '<html lang="en">', '<head>', '<meta charset="utf-8">',
             '<title>Text exchange page</title>', '</head>', '<body>']
    open_list = None
    for p in paragraphs:
        tag = {'disc': 'ul', 'decimal': 'ol'}.get(p['list'])
        if open_list and tag != open_list:
            lines[-1] += '</%s>' % open_list
            open_list = None
        inner = ''.join(html_run(text, style) for text, style in p['runs'])
        if tag and not open_list:
            # A list on one line: no white space between its items.
            lines.append('<%s>' % tag)
            open_list = tag
        if tag:
            lines[-1] += '<li>%s</li>' % inner
        elif p['align'] == 'left':
            lines.append('<p>%s</p>' % inner)
        else:
            lines.append('<p align="%s">%s</p>' % (p['align'], inner))
    if open_list:
        lines[-1] += '</%s>' % open_list
    lines += ['</body>', '</html>', '']
    with open(path, 'w', encoding='utf-8') as out:
        out.write('\n'.join(lines))


# --- conversions ---------------------------------------------------------

def soffice(source, target_format, out_dir, profile, infilter=None):
    command = ['soffice', '-env:UserInstallation=file://' + profile, '--headless', '--norestore']
    if infilter:
        command.append('--infilter=' + infilter)
    command += ['--convert-to', target_format, '--outdir', out_dir, source]
    subprocess.run(command, check=True, timeout=180, capture_output=True,
                   env=dict(os.environ, HOME=profile))


def main():
    if shutil.which('soffice') is None:
        raise SystemExit('soffice is needed (Debian package libreoffice-writer-nogui)')
    os.makedirs(OUT, exist_ok=True)
    make_odt(documents.STYLES, os.path.join(OUT, 'styles.odt'))
    make_odt(documents.STRUCTURES, os.path.join(OUT, 'structures.odt'))
    make_html(documents.PAGE, os.path.join(OUT, 'page.html'))
    with tempfile.TemporaryDirectory() as work:
        profile = os.path.join(work, 'profile')
        soffice(os.path.join(OUT, 'styles.odt'), 'rtf:Rich Text Format', work, profile)
        soffice(os.path.join(OUT, 'structures.odt'), 'rtf:Rich Text Format', work, profile)
        shutil.copy(os.path.join(work, 'structures.rtf'), os.path.join(OUT, 'structures.rtf'))
        soffice(os.path.join(OUT, 'page.html'), 'rtf:Rich Text Format', work, profile, 'HTML (StarWriter)')
        shutil.copy(os.path.join(work, 'styles.rtf'), os.path.join(OUT, 'styles.rtf'))
        shutil.copy(os.path.join(work, 'page.rtf'), os.path.join(OUT, 'page.rtf'))
        export = os.path.join(work, 'export')
        os.makedirs(export)
        soffice(os.path.join(OUT, 'page.html'), 'html:HTML (StarWriter)', export, profile, 'HTML (StarWriter)')
        shutil.copy(os.path.join(export, 'page.html'), os.path.join(OUT, 'page_lo.html'))
        soffice(os.path.join(OUT, 'styles.odt'), 'html:HTML (StarWriter)', export, profile)
        shutil.copy(os.path.join(export, 'styles.html'), os.path.join(OUT, 'styles_lo.html'))


if __name__ == '__main__':
    main()
