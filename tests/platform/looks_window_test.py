#!/usr/bin/env python3
"""Controls of the real engine program clicked and read back in a window on
a private Xvfb server, under the GTK widget theme and under each of the
engine's own looks: xdotool clicks, PIL reads the screen.

    looks_window_test.py ENGINE MAKE_STACK TOOLS_DIR WORK_DIR

What is checked: clicking radio buttons of a group with radio behaviour
leaves only the last one hilited; clicking a tab of a tabbed button picks
it (menuPick with the new and the previous tab, the menu history) and every
label stays readable; the GTK theme's vertical scrollbar has its track,
arrows and a thumb as long as its thumbSize asks, and a progress bar of the
engine's looks is not painted black; a checked check box keeps no mark
beside it; selected text and a hilited list line are filled with the
effective hiliteColor (GTK's selection colour under its theme, as a Python
GTK client reads it) and their text in the colour each look asks; and the
width and left of a right-to-left word are those of its own glyphs, as
HarfBuzz's hb-shape measures them. Scripts write what they see to a log.
"""
import json
import os
import shutil
import subprocess
import sys
import time
import unittest

from engine_display import DisplayTestCase, arguments, place, read, wait_for

ENGINE, MAKE_STACK, TOOLS, WORK = arguments()

from PIL import ImageGrab  # noqa: E402 (a missing PIL fails the test)

for _tool in ('Xvfb', 'xdotool', 'hb-shape', 'fc-match'):
    if shutil.which(_tool) is None:
        raise SystemExit('looks_window_test needs %s' % _tool)

NATIVE = 'Appearance Manager'
ENGINE_LOOKS = ['Macintosh', 'Motif', 'Windows 95']
ALL_LOOKS = [NATIVE] + ENGINE_LOOKS

STACK = '''on startUp
  set the rect of this stack to 0,0,500,400
  set the label of this stack to "Looks"
end startUp
on openStack
  set the lookAndFeel to "%(look)s"
  set the showBorder of this card to false
%(body)s
  send "ready" to me in 100 milliseconds
end openStack
on ready
  note "ready" && the lookAndFeel
end ready
on note pText
  open file "%(log)s" for binary append
  write textEncode(pText & return, "UTF-8") to file "%(log)s"
  close file "%(log)s"
end note
%(handlers)s
'''


def dark(pixel, limit=200):
    return sum(pixel) < limit


def distance(a, b):
    return max(abs(x - y) for x, y in zip(a, b))


class Looks(DisplayTestCase):
    def start_stack(self, name, look, body, handlers=''):
        if self.engine_process is not None:
            self.stop_stack()
        folder = os.path.join(WORK, name + '-' + look.replace(' ', ''))
        self.log = os.path.join(folder, 'log.txt')
        script = STACK % {'look': look, 'body': body, 'handlers': handlers, 'log': self.log}
        engine = place(ENGINE, MAKE_STACK, folder, {'stack.script': script})
        self.start(engine)
        self.assertTrue(wait_for(lambda: 'ready' in read(self.log)), read(self.log))
        self.assertIn('ready ' + look, read(self.log))
        found = wait_for(lambda: self.client('xdotool', 'search', '--onlyvisible', '--name', '^Looks$').split())
        self.assertTrue(found, 'no window titled Looks')
        self.window = found[0]
        geometry = dict(line.split('=') for line in
                        self.client('xdotool', 'getwindowgeometry', '--shell', self.window).split())
        self.origin = (int(geometry['X']), int(geometry['Y']))
        time.sleep(0.3)

    def stop_stack(self):
        self.engine_process.kill()
        self.engine_process.communicate()
        self.engine_process = None

    def click(self, x, y):
        self.client('xdotool', 'mousemove', '--window', self.window, str(x), str(y), 'click', '1')
        # Clicks apart are never taken for a double click.
        time.sleep(0.45)

    def grab(self):
        """The window's pixels, addressed in card coordinates, once two
        grabs a moment apart agree (the drawing has settled)."""
        x, y = self.origin

        def once():
            return ImageGrab.grab(bbox=(x, y, x + 500, y + 400), xdisplay=self.display).convert('RGB')

        previous = once()
        end = time.monotonic() + 20
        while time.monotonic() < end:
            time.sleep(0.2)
            image = once()
            if image.tobytes() == previous.tobytes():
                return image
            previous = image
        return previous

    def lines(self, prefix):
        return [line for line in read(self.log).splitlines() if line.startswith(prefix)]

    # [SECTION] Radio buttons in a group

    def test_clicked_radio_buttons_of_a_group_leave_one_hilited(self):
        body = '''  create button "R1"
  set the style of button "R1" to "radioButton"
  set the rect of button "R1" to 10,10,110,30
  create button "R2"
  set the style of button "R2" to "radioButton"
  set the rect of button "R2" to 10,40,110,60
  create button "R3"
  set the style of button "R3" to "radioButton"
  set the rect of button "R3" to 10,70,110,90
  group button "R1" and button "R2" and button "R3"
  set the radioBehavior of last group to true'''
        handlers = '''on mouseUp
  note "up" && the short name of the target && the hilite of button "R1" && the hilite of button "R2" && the hilite of button "R3"
end mouseUp
on keyUp pKey
  note "key" && the short name of the target && the hilite of button "R1" && the hilite of button "R2" && the hilite of button "R3"
  pass keyUp
end keyUp
on mouseRelease
  note "release" && the short name of the target && the hilite of button "R1" && the hilite of button "R2" && the hilite of button "R3"
end mouseRelease'''
        for look in ALL_LOOKS:
            with self.subTest(look=look):
                self.start_stack('radio', look, body, handlers)
                self.click(30, 20)
                self.click(30, 50)
                self.click(30, 80)
                self.click(30, 50)
                # The one already hilited stays so.
                self.click(30, 50)
                # Pressed on R1, released off it: nothing changes.
                self.client('xdotool', 'mousemove', '--window', self.window, '30', '20', 'mousedown', '1')
                time.sleep(0.2)
                self.client('xdotool', 'mousemove', '--window', self.window, '300', '300', 'mouseup', '1')
                self.assertTrue(wait_for(lambda: len(self.lines('up') + self.lines('release')) >= 6), read(self.log))
                self.assertEqual(self.lines('up'), ['up R1 true false false', 'up R2 false true false',
                                                    'up R3 false false true', 'up R2 false true false',
                                                    'up R2 false true false'])
                self.assertEqual(self.lines('release'), ['release R1 false true false'])
                if look in ('Motif', 'Windows 95'):
                    # Where a click gives a button the focus, the arrow keys
                    # move it within the group and the space bar hilites the
                    # focused one, unhiliting the others.
                    self.click(30, 50)
                    self.client('xdotool', 'key', '--window', self.window, 'Up')
                    time.sleep(0.3)
                    self.client('xdotool', 'key', '--window', self.window, 'space')
                    self.assertTrue(wait_for(lambda: self.lines('key')), read(self.log))
                    self.assertEqual(self.lines('key'), ['key R1 true false false'])
                self.stop_stack()

    # [SECTION] Tabs

    TABS = '''  create button "T"
  set the style of button "T" to "menu"
  set the menuMode of button "T" to "tabbed"
  set the text of button "T" to "Alpha" & return & "Beta" & return & "(Delta" & return & "Gamma"
  set the rect of button "T" to 20,20,420,160'''
    TAB_HANDLERS = '''on menuPick pNew, pOld
  note "pick" && pNew && pOld && the menuHistory of button "T"
end menuPick
on mouseUp
  note "up" && the menuHistory of button "T"
end mouseUp
on tellTabs
  note "tabs" && the formattedWidth of button "T"
end tellTabs'''

    def tab_strip(self, image, top, ascent):
        """The text rows of the tab strip: the runs of columns holding ink
        (a disabled tab's grey too; gaps of 5 or more apart), and the share
        of black pixels."""
        columns = []
        total = black = 0
        for x in range(22, 418):
            hit = False
            for y in range(top + 5, top + ascent + 4):
                p = image.getpixel((x, y))
                total += 1
                if dark(p, 120):
                    black += 1
                if dark(p, 450):
                    hit = True
            if hit:
                columns.append(x)
        runs = []
        for x in columns:
            if runs and x - runs[-1][1] < 5:
                runs[-1][1] = x
            else:
                runs.append([x, x])
        return runs, black / total

    def test_a_clicked_tab_is_picked_and_every_label_stays_readable(self):
        for look in ALL_LOOKS:
            with self.subTest(look=look):
                self.start_stack('tabs', look, self.TABS, self.TAB_HANDLERS)
                image = self.grab()
                runs, black = self.tab_strip(image, 20, 11)
                # Four labels, none of them hidden, no tab filled black.
                self.assertGreaterEqual(len(runs), 4, (runs, black))
                self.assertLess(black, 0.2)
                # The label runs' middles, left to right: Alpha, Beta, Delta, Gamma.
                label_runs = sorted(runs, key=lambda r: r[0] - r[1])[:4]
                middles = sorted((a + b) // 2 for a, b in label_runs)
                self.click(middles[1], 30)
                self.assertTrue(wait_for(lambda: self.lines('up')), read(self.log))
                self.assertEqual(self.lines('pick'), ['pick Beta Alpha 2'])
                self.assertEqual(self.lines('up'), ['up 2'])
                # A disabled tab cannot be picked; the first can be again.
                self.click(middles[2], 30)
                self.click(middles[0], 30)
                self.assertTrue(wait_for(lambda: len(self.lines('up')) == 3), read(self.log))
                self.assertEqual(self.lines('pick'), ['pick Beta Alpha 2', 'pick Alpha Beta 1'])
                self.click(middles[1], 30)
                self.assertTrue(wait_for(lambda: len(self.lines('up')) == 4), read(self.log))
                time.sleep(0.3)
                runs, black = self.tab_strip(self.grab(), 20, 11)
                self.assertGreaterEqual(len(runs), 4, (runs, black))
                self.assertLess(black, 0.2)
                self.stop_stack()

    # [SECTION] Scrollbars and progress bars

    def test_the_themed_vertical_scrollbar_has_a_track_arrows_and_a_sized_thumb(self):
        body = '''  create scrollbar "S1"
  set the rect of scrollbar "S1" to 100,10,116,210
  set the endValue of scrollbar "S1" to 100
  set the thumbSize of scrollbar "S1" to 25
  create scrollbar "S2"
  set the rect of scrollbar "S2" to 200,10,216,210
  set the endValue of scrollbar "S2" to 100
  set the thumbSize of scrollbar "S2" to 50
  set the thumbPos of scrollbar "S2" to 25'''
        self.start_stack('scrollbar', NATIVE, body)
        image = self.grab()
        background = image.getpixel((50, 100))

        def column(x):
            return [image.getpixel((x, y)) for y in range(10, 210)]

        runs = {}
        for name, x in (('S1', 108), ('S2', 208)):
            pixels = column(x)
            # The track, inside the arrows, is drawn: not the card's colour.
            track = pixels[16:-16]
            lightest = max(track, key=sum)
            self.assertGreater(distance(lightest, background), 8, (name, lightest, background))
            # Each arrow square holds an arrow darker than the bar around it.
            for square in (range(10, 26), range(194, 210)):
                shades = [image.getpixel((ax, ay)) for ax in range(100, 116) for ay in square]
                self.assertTrue(any(sum(lightest) - sum(p) > 60 for p in shades), (name, square))
            # The thumb: the run of pixels clearly darker than the track.
            thumb = [i for i, p in enumerate(track) if sum(lightest) - sum(p) > 90]
            self.assertTrue(thumb, name)
            self.assertEqual(thumb, list(range(thumb[0], thumb[-1] + 1)), name)
            runs[name] = (thumb[0], len(thumb))
        # The thumb grows by a quarter of the track (168 pixels) from a
        # thumbSize of 25 to one of 50; S1 sits at the top, S2 (at 25 of
        # the 50 its thumb may move) midway.
        self.assertAlmostEqual(runs['S2'][1] - runs['S1'][1], 168 * 25 / 100, delta=3)
        self.assertLess(runs['S1'][0], 4)
        self.assertAlmostEqual(runs['S2'][0], (168 - 84) / 2, delta=4)

    def test_a_progress_bar_of_the_engine_looks_is_not_painted_black(self):
        body = '''  create scrollbar "P1"
  set the style of scrollbar "P1" to "progress"
  set the rect of scrollbar "P1" to 20,20,320,40
  set the endValue of scrollbar "P1" to 65535
  set the thumbPos of scrollbar "P1" to 40
  create scrollbar "P2"
  set the style of scrollbar "P2" to "progress"
  set the rect of scrollbar "P2" to 20,60,320,80
  set the endValue of scrollbar "P2" to 65535
  set the thumbPos of scrollbar "P2" to 32768'''
        for look in ENGINE_LOOKS:
            with self.subTest(look=look):
                self.start_stack('progress', look, body)
                image = self.grab()
                # Nearly nothing done: the inside of the bar is not black.
                inside = [image.getpixel((x, y)) for x in range(26, 314) for y in range(25, 35)]
                share = sum(1 for p in inside if dark(p, 150)) / len(inside)
                self.assertLess(share, 0.1, (look, share))
                # Half done: the right half is the empty track, the left half
                # is filled with something else.
                right = [image.getpixel((x, 70)) for x in range(200, 310)]
                left = [image.getpixel((x, 70)) for x in range(30, 150)]
                track = max(set(right), key=right.count)
                self.assertLess(sum(1 for p in right if dark(p, 150)) / len(right), 0.1, look)
                self.assertGreater(sum(1 for p in left if distance(p, track) > 40) / len(left), 0.5, look)
                self.stop_stack()

    # [SECTION] Marks of clicked controls

    def test_clicked_controls_keep_no_marks_but_the_focused_one(self):
        body = '''  create button "C1"
  set the style of button "C1" to "checkbox"
  set the rect of button "C1" to 10,10,110,30
  create button "C2"
  set the style of button "C2" to "checkbox"
  set the rect of button "C2" to 10,50,110,70
  create button "R1"
  set the style of button "R1" to "radioButton"
  set the rect of button "R1" to 10,90,110,110
  create button "B1"
  set the rect of button "B1" to 10,130,110,155
  create field "F1"
  set the rect of field "F1" to 200,10,350,40
  create field "F2"
  set the rect of field "F2" to 200,60,350,90'''
        handlers = '''on mouseUp
  note "up" && the short name of the target && the short name of the focusedObject
end mouseUp'''
        for look in ALL_LOOKS:
            with self.subTest(look=look):
                self.start_stack('marks', look, body, handlers)
                for x, y in ((40, 20), (40, 60), (40, 100), (60, 142), (270, 25), (270, 75)):
                    self.click(x, y)
                self.assertTrue(wait_for(lambda: len(self.lines('up')) == 4), read(self.log))
                time.sleep(0.3)
                image = self.grab()
                # Under the GTK theme no checked box or radio button keeps a
                # line beside it: the band outside its mark to its right
                # edge is the card's. (The engine's looks draw the bevel of
                # a hilite border round a checked one.)
                background = image.getpixel((150, 200))
                for top, name in ((10, 'C1'), (50, 'C2'), (90, 'R1')) if look == NATIVE else ():
                    band = [image.getpixel((x, y)) for x in range(90, 114) for y in range(top - 2, top + 23)]
                    band += [image.getpixel((x, y)) for x in range(60, 114) for y in range(top + 17, top + 23)]
                    strays = [p for p in band if distance(p, background) > 60]
                    self.assertEqual(len(strays), 0, (look, name, strays[:3]))
                # The unfocused field F1 shows no focus ring outside itself.
                ring = [image.getpixel((x, 8)) for x in range(205, 345)]
                self.assertEqual(len([p for p in ring if distance(p, background) > 60]), 0, look)
                self.stop_stack()

    # [SECTION] Selected text

    def gtk_selection_colour(self):
        """GTK's background for selected text in a focused entry, read by a
        Python GTK client on this display."""
        code = '''
import gi
gi.require_version("Gtk", "3.0")
from gi.repository import Gtk, GObject
entry = Gtk.Entry()
path = entry.get_style_context().get_path().copy()
path.append_type(GObject.TYPE_NONE)
path.iter_set_object_name(-1, "selection")
context = Gtk.StyleContext()
context.set_path(path)
context.set_parent(entry.get_style_context())
state = Gtk.StateFlags.SELECTED | Gtk.StateFlags.FOCUSED
context.set_state(state)
import warnings
warnings.simplefilter("ignore")
c = context.get_background_color(state)
print(round(c.red * 255), round(c.green * 255), round(c.blue * 255))
'''
        out = subprocess.run(['/usr/bin/python3', '-c', code], env=self.env, capture_output=True, timeout=60)
        self.assertEqual(out.returncode, 0, out.stderr.decode())
        return tuple(int(v) for v in out.stdout.split())

    def test_selected_text_and_hilited_lines_are_drawn_readably_in_the_hilite(self):
        body = '''  create field "F"
  set the rect of field "F" to 10,10,310,60
  set the textSize of field "F" to 16
  put "Hello MMMMMMMM world" into field "F"
  create field "L"
  set the listBehavior of field "L" to true
  set the textSize of field "L" to 16
  set the rect of field "L" to 10,100,310,180
  put "one" & return & "WWWWWWWW" & return & "three" into field "L"
  set the hilitedLines of field "L" to 2
  select char 7 to 14 of field "F"
  note "rects" && the formattedRect of char 7 to 14 of field "F" && the formattedRect of line 2 of field "L"
  note "hilite" && the effective hiliteColor of field "F" && the effective hilitePixel of field "F" && the effective hiliteColor of field "L" && the effective foreColor of field "F" && the effective backColor of field "F"'''
        gtk_colour = self.gtk_selection_colour()
        for look in ALL_LOOKS:
            with self.subTest(look=look):
                self.start_stack('selection', look, body)
                time.sleep(0.3)
                self.assertTrue(wait_for(lambda: self.lines('hilite')), read(self.log))
                words = self.lines('hilite')[0].split()
                hilite = tuple(int(v) for v in words[1].split(','))
                self.assertEqual(int(words[2]), hilite[0] << 16 | hilite[1] << 8 | hilite[2])
                self.assertEqual(words[3], words[1])
                self.assertEqual(words[4:], ['black', 'white'])
                if look == NATIVE:
                    # Under the GTK theme the hilite is GTK's selection colour.
                    self.assertEqual(hilite, gtk_colour)
                # The field's back colour on the hilite, except under the
                # native theme, where the text keeps its fore colour.
                text_colour = (0, 0, 0) if look == NATIVE else (255, 255, 255)
                image = self.grab()
                rects = [int(v) for v in ','.join(self.lines('rects')[0].split()[1:]).split(',')]
                # The selected characters, and the middle of the list line.
                selection = (rects[0] + 1, rects[1] + 1, rects[2] - 1, rects[3] - 1)
                line = (14, rects[5] + 1, 300, rects[7] - 1)
                for name, box in (('selection', selection), ('list line', line)):
                    pixels = [image.getpixel((x, y)) for x in range(box[0], box[2]) for y in range(box[1], box[3])]
                    fill = [p for p in pixels if distance(p, hilite) <= 12]
                    self.assertGreater(len(fill) / len(pixels), 0.45, (look, name, max(set(pixels), key=pixels.count)))
                    ink = [p for p in pixels if distance(p, text_colour) <= 40]
                    self.assertGreater(len(ink), 40, (look, name))
                    wrong = (255, 255, 255) if look == NATIVE else (0, 0, 0)
                    self.assertLess(len([p for p in pixels if distance(p, wrong) <= 40]), len(ink) / 4,
                                    (look, name))
                self.stop_stack()

    # [SECTION] Right-to-left ranges

    def hb_width(self, font, size, text):
        out = subprocess.run(['hb-shape', '--font-size=%d' % (size * 100), '--output-format=json', font, text],
                             capture_output=True, timeout=60, check=True)
        return sum(glyph['ax'] for glyph in json.loads(out.stdout)) / 100

    def test_a_right_to_left_word_measures_its_own_glyphs(self):
        body = '''  create field "G"
  set the rect of field "G" to 10,10,310,40
  set the textSize of field "G" to 20
  put "שלום abc" into field "G"
  note "font" && the effective textFont of field "G" && "|" && the effective textSize of field "G"
  repeat for each item tChunk in "word 1,word 2,char 1 to 4,char 2 to 3,char 6 to 8"
    do "put the formattedWidth of" && tChunk && "of field G into tWidth"
    do "put the formattedLeft of" && tChunk && "of field G into tLeft"
    note "range" && tChunk & ":" && tWidth && tLeft
  end repeat'''
        self.start_stack('rtl', NATIVE, body)
        self.assertTrue(wait_for(lambda: len(self.lines('range')) == 5), read(self.log))
        font_line = self.lines('font')[0][len('font '):]
        family, size = [part.strip() for part in font_line.split('|')]
        size = int(size)
        font = subprocess.run(['fc-match', '-f', '%{file}', family], capture_output=True, timeout=60,
                              check=True).stdout.decode()
        ranges = {}
        for line in self.lines('range'):
            chunk, values = line[len('range '):].split(':')
            width, left = values.split()
            ranges[chunk] = (int(width), int(left))
        hebrew = self.hb_width(font, size, 'שלום')
        self.assertAlmostEqual(ranges['word 1'][0], hebrew, delta=1.5)
        self.assertAlmostEqual(ranges['char 1 to 4'][0], hebrew, delta=1.5)
        self.assertAlmostEqual(ranges['word 2'][0], self.hb_width(font, size, 'abc'), delta=1.5)
        self.assertAlmostEqual(ranges['char 2 to 3'][0], self.hb_width(font, size, 'לו'), delta=1.5)
        self.assertAlmostEqual(ranges['char 6 to 8'][0], self.hb_width(font, size, 'abc'), delta=1.5)
        # Where the ink of the Hebrew word lies on the screen.
        image = self.grab()
        ink = [x for x in range(12, 308) if any(dark(image.getpixel((x, y)), 300) for y in range(14, 38))]
        left, width = ranges['word 1'][1], ranges['word 1'][0]
        abc_left, abc_width = ranges['word 2'][1], ranges['word 2'][0]
        hebrew_ink = [x for x in ink if not abc_left <= x < abc_left + abc_width]
        self.assertTrue(hebrew_ink, ink)
        self.assertGreaterEqual(min(hebrew_ink), left - 1)
        self.assertLessEqual(max(hebrew_ink), left + width + 1)
        self.assertGreater(max(hebrew_ink) - min(hebrew_ink), width - 6)


if __name__ == '__main__':
    unittest.main(argv=sys.argv[:1], verbosity=2)
