#!/usr/bin/env python3
"""The engine's own answer and ask dialogs in real windows on a private
Xvfb server: a project shipped by embed_project.py gets the "Answer
Dialog" and "Ask Dialog" stacks, answer and ask open them as modal windows,
and xdotool clicks their buttons and types into them. "it" is the button
clicked or the text typed; Cancel gives an empty "it" and the result
"Cancel"; a project with an "Answer Dialog" of its own keeps it. What the
script puts with no container reaches the standard output stream.

    dialog_stacks_window_test.py ENGINE MAKE_STACK TOOLS_DIR WORK_DIR
"""
import os
import shutil
import subprocess
import sys
import time
import unittest

from engine_display import TIME_LIMIT, DisplayTestCase, arguments, wait_for

ENGINE, MAKE_STACK, TOOLS, WORK = arguments()
import make_capsule  # noqa: E402  (arguments() made TOOLS importable)

SCRIPT = '''on startUp
  set the rect of this stack to 40,40,300,200
  set the label of this stack to "Main"
end startUp
on openStack
  send "askQuestions" to me in 5 ticks
end openStack
on askQuestions
  answer "Save the changes?" with "Discard" or "Save"
  put it & "|" & the result
  ask "Your name?" with "Ann"
  put it & "|" & the result
  ask "Again?"
  put it & "|" & the result
  answer "Done."
  put it & "|" & the result
  ask password "Key?"
  put it & "|" & the result
  quit 0
end askQuestions
'''

# The layout of the engine's dialogs: buttons 88 wide, 8 apart, 16 from the
# right and bottom edges, 26 high.
BUTTON_WIDTH, BUTTON_GAP, MARGIN, BUTTON_HEIGHT = 88, 8, 16, 26


def ship(folder, scripts):
    """A project of [scripts] (file name to text, make-stack's folder form)
    shipped by embed_project.py into [folder]; the program's path."""
    shutil.rmtree(folder, ignore_errors=True)
    source = os.path.join(folder, 'project')
    for name, text in scripts.items():
        os.makedirs(os.path.dirname(os.path.join(source, name)), exist_ok=True)
        with open(os.path.join(source, name), 'w') as out:
            out.write(text)
    stack = os.path.join(folder, 'project.stack')
    subprocess.run([MAKE_STACK, source, stack], check=True, timeout=TIME_LIMIT)
    capsule = os.path.join(folder, 'project.capsule')
    with open(stack, 'rb') as f, open(capsule, 'wb') as out:
        out.write(make_capsule.pack(make_capsule.plain_project(f.read())))
    program = os.path.join(folder, 'app')
    subprocess.run([sys.executable, os.path.join(TOOLS, 'embed_project.py'), ENGINE, program, capsule],
                   check=True, timeout=TIME_LIMIT, env=dict(os.environ, MAKE_STACK=MAKE_STACK))
    return program


class DialogStacks(DisplayTestCase):
    def setUp(self):
        for name in ('Xvfb', 'xdotool', 'objcopy'):
            self.assertIsNotNone(shutil.which(name), name + ' is needed')
        super().setUp()

    def dialog(self, title):
        """The window of the dialog titled [title] once it shows, and its
        width and height."""
        found = wait_for(lambda: self.client('xdotool', 'search', '--onlyvisible', '--name', '^%s$' % title).split())
        self.assertTrue(found, 'no dialog window titled ' + title)
        window = found[-1]
        geometry = {}
        for line in self.client('xdotool', 'getwindowgeometry', '--shell', window).split():
            key, _, value = line.partition('=')
            geometry[key] = value
        time.sleep(0.3)
        return window, int(geometry['WIDTH']), int(geometry['HEIGHT'])

    def click_button(self, title, index, count):
        """Clicks button [index] (from 1) of the [count] in a row of the
        dialog [title]."""
        window, width, height = self.dialog(title)
        left = width - MARGIN - count * (BUTTON_WIDTH + BUTTON_GAP) + BUTTON_GAP + (index - 1) * (BUTTON_WIDTH + BUTTON_GAP)
        self.client('xdotool', 'mousemove', '--window', window, str(left + BUTTON_WIDTH // 2),
                    str(height - MARGIN - BUTTON_HEIGHT // 2), 'click', '1')
        self.assertTrue(wait_for(lambda: not self.client('xdotool', 'search', '--onlyvisible', '--name',
                                                         '^%s$' % title).split()), title + ' stayed open')

    def type_into(self, title, *keys, text=''):
        window, _, _ = self.dialog(title)
        self.client('xdotool', 'windowfocus', '--sync', window)
        time.sleep(0.2)
        if text:
            self.client('xdotool', 'type', '--delay', '40', text)
        if keys:
            self.client('xdotool', 'key', '--delay', '40', *keys)

    def test_answer_and_ask_show_dialogs_and_hand_back_the_reply(self):
        program = ship(os.path.join(WORK, 'dialogs'), {'stack.script': SCRIPT})
        process = self.start(program)
        self.click_button('Answer Dialog', 1, 2)               # Discard
        self.type_into('Ask Dialog', 'Return', text='Bob')     # replaces the selected "Ann"
        self.click_button('Ask Dialog', 1, 2)                  # Cancel
        self.type_into('Answer Dialog', 'Return')              # the only button, OK
        self.type_into('Ask Dialog', text='s3')
        self.click_button('Ask Dialog', 2, 2)                  # OK
        out, err = process.communicate(timeout=TIME_LIMIT)
        self.assertEqual(out.decode(), 'Discard|\nBob|\n|Cancel\nOK|\ns3|\n')
        self.assertEqual(err.decode(), '')
        self.assertEqual(process.returncode, 0)

    def test_a_project_dialog_of_its_own_is_kept(self):
        program = ship(os.path.join(WORK, 'own-dialog'), {
            'stack.script': 'on startUp\n  answer "Hi" with "A" or "B"\n  put it\n  quit 0\nend startUp\n',
            'substacks/Answer Dialog.script': 'on openStack\n  set the dialogData to "own"\n  close me\nend openStack\n'})
        process = self.start(program)
        out, err = process.communicate(timeout=TIME_LIMIT)
        self.assertEqual((out.decode(), err.decode(), process.returncode), ('own\n', '', 0))


if __name__ == '__main__':
    unittest.main(argv=sys.argv[:1], verbosity=1)
