#!/usr/bin/env python3
"""The real engine program on a display of its own: every kind of change a
script makes reaches the screen by itself, whatever draws the window.

    engine_redraw_test.py ENGINE MAKE_STACK TOOLS_DIR WORK_DIR

One table of changes (a control's colour, hiding and showing it, moving and
resizing it, the card's colour, a change under a locked screen and the
unlocking, the blend level, the same as a sprite, a new control, a deleted
control, the card's colour cleared to show the stack's, the stack's colour,
the card's border shown, narrowed and hidden, a group made and one of its
controls deleted) is run in each way the stack can draw its window: without
a tile cache, with acceleratedRendering, and with each compositorType.
After each change the screen, read from outside with PIL's X grab, must
show within a time limit, with no expose asked for, the colours the script
itself set: one pixel inside the control that changed and one outside it.
Under a locked screen the old picture must stay until the script unlocks it.

The stack's script runs one change each time the test leaves a file
"go N" beside its log, and notes "step N" as it starts it.
"""
import os
import shutil
import sys
import time
import unittest

from engine_display import DisplayTestCase, TIME_LIMIT, arguments, place as place_in, read, wait_for

ENGINE, MAKE_STACK, TOOLS, WORK = arguments()

try:
    from PIL import ImageGrab
except ImportError:  # reported as a failure below, never skipped
    ImageGrab = None

RED, GREEN, BLUE, WHITE = (255, 0, 0), (0, 255, 0), (0, 0, 255), (255, 255, 255)
YELLOW, MAGENTA, CYAN = (255, 255, 0), (255, 0, 255), (0, 255, 255)
ORANGE, AZURE = (255, 128, 0), (0, 128, 255)

# The window's content at (100, 120), 200 x 150; probes are card points.
LEFT, TOP, WIDTH, HEIGHT = 100, 120, 200, 150
SETTLE = 10  # seconds a change has to reach the screen
TOLERANCE = 4  # per channel, for a blend level's rounding


def mix(front, back, level):
    """[front] at blend level [level] over [back]."""
    return tuple(round((f * level + b * (100 - level)) / 100) for f, b in zip(front, back))


# Each change: its name, the script lines that make it, and the colours
# the screen shows after it at card points. A "hold" change is made under
# a locked screen: its first probes hold while the screen stays locked, the
# second ones after it is unlocked.
CHANGES = [
    ('colour', 'set the backgroundColor of graphic "r" to "0,255,0"',
     [((45, 45), GREEN), ((90, 45), BLUE)]),
    ('hide', 'hide graphic "r"',
     [((45, 45), BLUE), ((90, 45), BLUE)]),
    ('show', 'show graphic "r"',
     [((45, 45), GREEN), ((90, 45), BLUE)]),
    ('move', 'set the topLeft of graphic "r" to 100,20',
     [((125, 45), GREEN), ((45, 45), BLUE)]),
    ('resize', 'set the rect of graphic "r" to 100,20,180,100',
     [((170, 90), GREEN), ((190, 90), BLUE)]),
    ('card colour', 'set the backgroundColor of this card to "255,255,0"',
     [((140, 60), GREEN), ((45, 45), YELLOW)]),
    ('lock screen', 'lock screen\n  set the backgroundColor of graphic "r" to "255,0,255"\n'
                    '  set the backgroundColor of this card to "0,255,255"\n  note "held"\n'
                    '  wait 1 second\n  unlock screen',
     [((140, 60), GREEN), ((45, 45), YELLOW)],
     [((140, 60), MAGENTA), ((45, 45), CYAN)]),
    ('blendLevel', 'set the blendLevel of graphic "r" to 50',
     [((140, 60), mix(MAGENTA, CYAN, 50)), ((45, 45), CYAN)]),
    # As a sprite, whose solid tiles are filled rather than drawn as pixels.
    ('blendLevel of a sprite', 'set the layerMode of graphic "r" to "dynamic"',
     [((140, 60), mix(MAGENTA, CYAN, 50)), ((110, 30), mix(MAGENTA, CYAN, 50)), ((45, 45), CYAN)]),
    ('new control', 'create graphic "n"\n  set the rect of graphic "n" to 20,100,60,140\n'
                    '  set the filled of graphic "n" to true\n  set the lineSize of graphic "n" to 0\n'
                    '  set the backgroundColor of graphic "n" to "255,0,0"',
     [((40, 120), RED), ((70, 120), CYAN)]),
    ('deleted control', 'delete graphic "n"',
     [((40, 120), CYAN), ((70, 120), CYAN)]),
    ('card colour cleared', 'set the backgroundColor of this stack to "255,128,0"\n'
                            '  set the backgroundColor of this card to empty',
     [((140, 60), mix(MAGENTA, ORANGE, 50)), ((45, 45), ORANGE)]),
    ('stack colour', 'set the backgroundColor of this stack to "0,128,255"',
     [((140, 60), mix(MAGENTA, AZURE, 50)), ((45, 45), AZURE)]),
    # The card's plain border: its width in the border colour, inside the
    # card's edge.
    ('card border colour', 'set the threeD of this card to false\n  set the borderColor of this card to "255,0,0"',
     [((2, 75), AZURE), ((45, 45), AZURE)]),
    ('card border shown', 'set the showBorder of this card to true\n  set the borderWidth of this card to 6',
     [((2, 75), RED), ((5, 75), RED), ((197, 75), RED), ((100, 147), RED), ((8, 75), AZURE)]),
    ('card border narrowed', 'set the borderWidth of this card to 2',
     [((1, 75), RED), ((4, 75), AZURE), ((196, 75), AZURE), ((100, 145), AZURE)]),
    ('card border hidden', 'set the showBorder of this card to false',
     [((1, 75), AZURE), ((198, 75), AZURE), ((45, 45), AZURE)]),
    ('grouped controls', 'create graphic "k1"\n  set the rect of graphic "k1" to 20,100,50,130\n'
                         '  set the filled of graphic "k1" to true\n  set the lineSize of graphic "k1" to 0\n'
                         '  set the backgroundColor of graphic "k1" to "255,255,255"\n'
                         '  create graphic "k2"\n  set the rect of graphic "k2" to 60,100,90,130\n'
                         '  set the filled of graphic "k2" to true\n  set the lineSize of graphic "k2" to 0\n'
                         '  set the backgroundColor of graphic "k2" to "255,0,0"\n'
                         '  group graphic "k1" and graphic "k2"',
     [((35, 115), WHITE), ((75, 115), RED), ((55, 115), AZURE)]),
    ('grouped control deleted', 'delete graphic "k1"',
     [((35, 115), AZURE), ((75, 115), RED)]),
]

# The ways the window is drawn: the lines the stack's openStack runs first.
DRAWING = [
    ('no cache', ''),
    ('acceleratedRendering', 'set the acceleratedRendering of this stack to true'),
    ('Software', 'set the compositorType of this stack to "Software"'),
    ('CoreGraphics', 'set the compositorType of this stack to "CoreGraphics"'),
]

# A card of blue with a red rectangle at (20, 20, 70, 70).
SCRIPT = '''on startUp
  set the rect of this stack to 100,120,300,270
  set the label of this stack to "Redraw"
end startUp
on openStack
  DRAWING
  set the showBorder of this card to false
  set the backgroundColor of this card to "0,0,255"
  create graphic "r"
  set the rect of graphic "r" to 20,20,70,70
  set the filled of graphic "r" to true
  set the lineSize of graphic "r" to 0
  set the backgroundColor of graphic "r" to "255,0,0"
  note "ready"
  send "poll" to me in 50 milliseconds
end openStack
on poll
  global gStep
  if gStep is empty then put 0 into gStep
  if there is a file ("FOLDER/go" & gStep + 1) then
    add 1 to gStep
    note "step" && gStep
    send ("change" & gStep) to me
  end if
  send "poll" to me in 20 milliseconds
end poll
on note pText
  open file "FOLDER/log.txt" for append
  write pText & return to file "FOLDER/log.txt"
  close file "FOLDER/log.txt"
end note
'''


def stack_script(folder, drawing):
    changes = ''.join('on change%d\n  %s\nend change%d\n' % (i, change[1], i)
                      for i, change in enumerate(CHANGES, 1))
    return SCRIPT.replace('DRAWING', drawing).replace('FOLDER', folder) + changes


class EngineRedraw(DisplayTestCase):
    def setUp(self):
        missing = [tool for tool in ('Xvfb',) if shutil.which(tool) is None]
        if ImageGrab is None:
            missing.append('PIL')
        self.assertEqual(missing, [], 'the test needs these')
        super().setUp()

    def screen(self):
        """The window's content as the X server shows it."""
        return ImageGrab.grab(bbox=(LEFT, TOP, LEFT + WIDTH, TOP + HEIGHT), xdisplay=self.display).convert('RGB')

    def differences(self, probes):
        """The probes the screen does not show now: (point, wanted, shown)."""
        image = self.screen()
        wrong = []
        for point, wanted in probes:
            shown = image.getpixel(point)
            if any(abs(a - b) > TOLERANCE for a, b in zip(shown, wanted)):
                wrong.append((point, wanted, shown))
        return wrong

    def settled(self, probes, seconds=SETTLE):
        """Polls until the screen shows [probes]; what is still wrong."""
        end = time.monotonic() + seconds
        wrong = self.differences(probes)
        while wrong and time.monotonic() < end:
            time.sleep(0.02)
            wrong = self.differences(probes)
        return wrong

    def run_table(self, name, drawing):
        folder = os.path.join(WORK, name.replace(' ', '-'))
        log = os.path.join(folder, 'log.txt')
        scripts = {'stack.script': stack_script(folder, drawing), 'card1.script': ''}
        engine = place_in(ENGINE, MAKE_STACK, folder, scripts)
        self.start(engine)
        self.assertTrue(wait_for(lambda: 'ready' in read(log)), read(log))
        initial = [((45, 45), RED), ((90, 45), BLUE)]
        self.assertEqual(self.settled(initial), [], 'the first picture')
        for number, change in enumerate(CHANGES, 1):
            with open(os.path.join(folder, 'go%d' % number), 'w'):
                pass
            self.assertTrue(wait_for(lambda: 'step %d\n' % number in read(log)), (change[0], read(log)))
            if len(change) == 4:
                # The old picture holds while the screen is locked.
                self.assertTrue(wait_for(lambda: 'held' in read(log)), read(log))
                end = time.monotonic() + 0.5
                while time.monotonic() < end:
                    self.assertEqual(self.differences(change[2]), [], change[0] + ' while locked')
                    time.sleep(0.02)
            self.assertEqual(self.settled(change[-1]), [], change[0])

    def test_every_change_reaches_the_screen_in_every_way_of_drawing(self):
        for name, drawing in DRAWING:
            with self.subTest(drawing=name):
                try:
                    self.run_table(name, drawing)
                finally:
                    if self.engine_process is not None and self.engine_process.poll() is None:
                        self.engine_process.kill()
                        self.engine_process.communicate()
                    self.engine_process = None


if __name__ == '__main__':
    os.makedirs(WORK, exist_ok=True)
    unittest.main(argv=sys.argv[:1])
