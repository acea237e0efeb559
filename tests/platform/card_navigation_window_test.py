#!/usr/bin/env python3
"""The real engine program on a display of its own: going from card to card
in a window sends the card messages, in their order, whatever asks for the
change.

    card_navigation_window_test.py ENGINE MAKE_STACK TOOLS_DIR WORK_DIR

A stack of three cards, card 1 holding a group of its own and card 3 a
background group of its own, notes every card, background and control
message it hears. `go next`, `go card 1` and `go card 3` from a script, and
the arrow keys typed with xdotool into the window, each send closeControl,
closeCard, closeBackground, preOpenBackground, preOpenCard, preOpenControl,
openBackground, openCard, openControl (those that apply) in that order, and
mouseEnter with the pointer over the window; going to the card shown sends
none, and under a locked screen the open messages come at once. A closeCard handler that goes
to a third card leaves the first target unopened; a preOpenCard handler that
closes the stack gets no openCard, and the engine ends cleanly.
"""
import os
import shutil
import sys
import unittest

from engine_display import DisplayTestCase, TIME_LIMIT, arguments, place as place_in, read, wait_for

ENGINE, MAKE_STACK, TOOLS, WORK = arguments()

# Three cards in a window of 200 x 150 at (100, 120). Card 1 has group "G"
# (its own), card 3 background "B" (on no other card); both pass their
# control messages on so that the stack notes them.
STACK = '''on startUp
  set the rect of this stack to 100,120,300,270
  set the label of this stack to "Cards"
  create group "G"
  create button "A" in group "G"
  set the script of group "G" to PASSING
  create group "B"
  create button "Z" in group "B"
  set the script of group "B" to PASSING
  set the backgroundBehavior of group "B" to true
  place background "B" onto card 3
  remove group "B" from card 1
end startUp
on openStack
  send "run" to me in 300 milliseconds
end openStack
on closeCard
  note "closeCard" && the number of the target
end closeCard
on preOpenCard
  note "preOpenCard" && the number of the target
end preOpenCard
on openCard
  note "openCard" && the number of the target
end openCard
on closeBackground
  note "closeBackground"
end closeBackground
on preOpenBackground
  note "preOpenBackground"
end preOpenBackground
on openBackground
  note "openBackground"
end openBackground
on closeControl
  note "closeControl" && the short name of the target
end closeControl
on preOpenControl
  note "preOpenControl" && the short name of the target
end preOpenControl
on openControl
  note "openControl" && the short name of the target
end openControl
on mouseEnter
  if word 1 of the name of the target is "card" then note "mouseEnter" && the number of the target
end mouseEnter
on note pText
  open file "LOG" for append
  write pText & return to file "LOG"
  close file "LOG"
end note
'''
PASSING = ('"on closeControl" & return & "pass closeControl" & return & "end closeControl" & return & '
           '"on preOpenControl" & return & "pass preOpenControl" & return & "end preOpenControl" & return & '
           '"on openControl" & return & "pass openControl" & return & "end openControl"')

# The messages of leaving each card and of coming to it.
LEAVE = {1: ['closeControl G', 'closeCard 1'], 2: ['closeCard 2'], 3: ['closeCard 3', 'closeControl B', 'closeBackground']}
COME = {1: (['preOpenCard 1', 'preOpenControl G'], ['openCard 1', 'openControl G']),
        2: (['preOpenCard 2'], ['openCard 2']),
        3: (['preOpenBackground', 'preOpenControl B', 'preOpenCard 3'], ['openBackground', 'openControl B', 'openCard 3'])}


def change(old, new, pointer=False):
    """What going from card [old] to card [new] notes, in order."""
    before, after = COME[new]
    return LEAVE[old] + before + after + (['mouseEnter %d' % new] if pointer else [])


def place(name, script, cards=('', '', '')):
    """A folder WORK/name with the engine and a project of three cards with
    the scripts [cards], whose stack script is STACK followed by [script];
    the engine's path and the log's."""
    folder = os.path.join(WORK, name)
    log = os.path.join(folder, 'log.txt')
    text = (STACK + script).replace('PASSING', PASSING).replace('LOG', log)
    scripts = {'stack.script': text}
    for number, card in enumerate(cards, 1):
        scripts['card%d.script' % number] = card
    return place_in(ENGINE, MAKE_STACK, folder, scripts), log


def noted(log):
    return read(log).splitlines()


class CardNavigation(DisplayTestCase):
    def setUp(self):
        missing = [tool for tool in ('Xvfb', 'xdotool') if shutil.which(tool) is None]
        self.assertEqual(missing, [], 'the test needs these')
        super().setUp()

    def after(self, log, marker):
        """The lines noted after [marker]."""
        lines = noted(log)
        return lines[lines.index(marker) + 1:] if marker in lines else None

    def test_go_from_a_script_sends_the_card_messages_in_order(self):
        engine, log = place('go', '''on run
  note "go next"
  go next
  note "go card 1"
  go card 1
  note "go card 3"
  go card 3
  note "go card 3 again"
  go card 3
  note "locked"
  lock screen
  visual effect dissolve
  go next
  unlock screen
  note "done"
end run
''')
        self.start(engine)
        self.assertTrue(wait_for(lambda: 'done' in read(log)), read(log))
        lines = noted(log)
        start = lines.index('go next')
        self.assertEqual(lines[start:], ['go next'] + change(1, 2) + ['go card 1'] + change(2, 1) +
                         ['go card 3'] + change(1, 3) + ['go card 3 again'] +
                         # Under a locked screen the effect is dropped and
                         # the open messages follow at once.
                         ['locked'] + change(3, 1) + ['done'])

    def test_the_arrow_keys_typed_into_the_window_send_them_too(self):
        engine, log = place('keys', 'on run\n  note "ready"\nend run\n')
        self.start(engine)
        self.assertTrue(wait_for(lambda: 'ready' in read(log)), read(log))
        window = wait_for(lambda: self.client('xdotool', 'search', '--onlyvisible', '--name', '^Cards$').split())
        self.assertTrue(window)
        # The pointer rests over the window; the keys go to it.
        self.client('xdotool', 'mousemove', '--sync', '200', '195')
        self.client('xdotool', 'windowfocus', '--sync', window[0])
        self.assertTrue(wait_for(lambda: 'mouseEnter 1' in noted(log)), read(log))
        marker = len(noted(log))
        self.client('xdotool', 'key', 'Right')
        want = change(1, 2, pointer=True)
        self.assertTrue(wait_for(lambda: noted(log)[marker:] == want), noted(log)[marker:])
        self.client('xdotool', 'key', 'Right')
        want += change(2, 3, pointer=True)
        self.assertTrue(wait_for(lambda: noted(log)[marker:] == want), noted(log)[marker:])
        self.client('xdotool', 'key', 'Left')
        want += change(3, 2, pointer=True)
        self.assertTrue(wait_for(lambda: noted(log)[marker:] == want), noted(log)[marker:])

    def test_a_close_card_handler_that_goes_elsewhere_leaves_the_first_target_unopened(self):
        engine, log = place('elsewhere', '''on run
  note "go card 2"
  go card 2
  note "result" && the number of this card
end run
''', cards=('''on closeCard
  global gAway
  note "closeCard 1"
  if gAway is empty then
    put true into gAway
    go card 3
  end if
end closeCard
''', '', ''))
        self.start(engine)
        self.assertTrue(wait_for(lambda: 'result' in read(log)), read(log))
        # The inner change runs whole; the outer one stops after the
        # handler, and card 2 hears nothing.
        self.assertEqual(self.after(log, 'go card 2'),
                         LEAVE[1] + LEAVE[1] + COME[3][0] + COME[3][1] + ['result 3'])

    def test_a_pre_open_card_handler_that_closes_the_stack_gets_no_open_card(self):
        engine, log = place('closing', '''on run
  note "go card 2"
  go card 2
  note "went"
end run
on closeStack
  note "closeStack"
end closeStack
''', cards=('', '''on preOpenCard
  note "preOpenCard 2"
  close this stack
end preOpenCard
''', ''))
        process = self.start(engine)
        self.assertTrue(wait_for(lambda: 'went' in read(log)), read(log))
        lines = self.after(log, 'go card 2')
        self.assertEqual(lines[:3], ['closeControl G', 'closeCard 1', 'preOpenCard 2'])
        self.assertNotIn('openCard 2', lines)
        # With its only window closed the engine ends by itself.
        process.communicate(timeout=TIME_LIMIT)
        self.assertEqual(process.returncode, 0, read(log))


if __name__ == '__main__':
    os.makedirs(WORK, exist_ok=True)
    unittest.main(argv=sys.argv[:1])
