"""The documents of the text exchange tests, written down as what they mean.

Each document is a list of paragraphs; a paragraph has an alignment, an
optional list style and a list of runs, each run a text with the styles it
is meant to have. gen_text_exchange.py writes these documents as
OpenDocument text and HTML by hand, and other programs turn them into RTF
and HTML; the tests compare what the engine reads from those files with
the meaning given here, never with what the engine printed.

Run styles: bold, italic, underline, strike (True), size (points), font
(family name), color and back (red, green, blue), link (target), shift
('super' or 'sub'). Paragraph keys: align ('left', 'center', 'right'),
list ('disc' or 'decimal'), depth (1 for a list's own items), and in
STRUCTURES a footnote, bookmark or comment.
"""

RED = (255, 0, 0)
BLUE = (0, 0, 255)
GREEN = (0, 128, 0)
YELLOW = (255, 255, 0)
GREY = (192, 192, 192)


def para(*runs, align='left', list=None, depth=1, **extras):
    """A paragraph; [extras] are things the writing program keeps beside
    the text (footnote, bookmark, comment), none of them text of the
    paragraph."""
    return dict({'align': align, 'list': list, 'depth': depth,
                 'runs': [r if isinstance(r, tuple) else (r, {}) for r in runs]}, **extras)


# Character styles, each run on its own, in one document written as
# OpenDocument text (tabs are real tab characters there).
STYLES = [
    para('Plain ', ('bold', {'bold': True}), ' ', ('italic', {'italic': True}), ' ',
         ('under', {'underline': True}), ' ', ('strike', {'strike': True}), ' ',
         ('both', {'bold': True, 'italic': True})),
    para(('Large', {'size': 18}), ' ', ('small', {'size': 9}), ' ',
         ('serif', {'font': 'DejaVu Serif'}), ' ', ('mono', {'font': 'DejaVu Sans Mono'})),
    para(('red', {'color': RED}), ' ', ('blue', {'color': BLUE}), ' ', ('marked', {'back': YELLOW}), ' ',
         ('green on grey', {'color': GREEN, 'back': GREY})),
    para('Centred line', align='center'),
    para('Right line', align='right'),
    para('Name\tValue\tTotal'),
    para(('a link', {'link': 'https://example.com/page?x=1&y=2'}), ' after'),
    para('E = mc', ('2', {'shift': 'super'}), ' and H', ('2', {'shift': 'sub'}), 'O'),
    para('first item', list='disc'),
    para('second item', list='disc'),
    para('one', list='decimal'),
    para('two', list='decimal'),
    para('caf\u00e9 na\u00efve \u00c5ngstr\u00f6m \u0153uvre \u20ac5'),
    para('\u4e2d\u6587\u5b57\u7b26 \u65e5\u672c\u8a9e \ud55c\uad6d\uc5b4'),
    para('\u0645\u0631\u062d\u0628\u0627 \u0628\u0627\u0644\u0639\u0627\u0644\u0645'),
    para('\U0001F600 \U0001F389 \U0001F44D\U0001F3FD', ('!', {'bold': True})),
]

# Mixed styles and Unicode in one document written as HTML.
PAGE = [
    para('Mixed ', ('bold', {'bold': True}), ', ', ('italic', {'italic': True}), ' and ',
         ('underlined', {'underline': True}), ' text.'),
    para(('Big red', {'size': 20, 'color': RED}), ' then ',
         ('serif on yellow', {'font': 'DejaVu Serif', 'back': YELLOW})),
    para('Centred \u00e9t\u00e9', align='center'),
    para(('Go there', {'link': 'https://example.org/a/b'}), ' now', align='right'),
    para('apples', list='disc'),
    para('pears', list='disc'),
    para('\u00c0 bient\u00f4t \u2014 \u4f60\u597d \u0633\u0644\u0627\u0645 \U0001F30D'),
]

# What a word processor's document holds beyond runs: nested lists, a
# footnote (its text is not the paragraph's), a bookmark, a comment, and
# the special spaces and hyphens.
STRUCTURES = [
    para('Before the lists'),
    para('outer one', list='disc'),
    para('inner', list='disc', depth=2),
    para('outer two', list='disc'),
    para('A noted word', footnote='The note itself'),
    para('A marked place', bookmark='here'),
    para('A commented word', comment='Not part of the text'),
    para('no\u00a0break, non\u2011breaking and two  spaces'),
]

DOCUMENTS = {'styles': STYLES, 'page': PAGE, 'structures': STRUCTURES}


def text_of(paragraph):
    return ''.join(text for text, _ in paragraph['runs'])


def plain_text(document):
    """The document's text as a field holds it: paragraphs joined by returns."""
    return '\n'.join(text_of(p) for p in document)
