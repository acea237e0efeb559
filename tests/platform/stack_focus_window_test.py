#!/usr/bin/env python3
"""The real engine program on a display of its own: which of two stack
windows has the keys, and what the stacks hear as the focus moves between
them, when a script goes to a stack.

    stack_focus_window_test.py ENGINE MAKE_STACK TOOLS_DIR WORK_DIR

A main stack "Main" and its substack "Other" (200 x 150) each in a window
of their own note every stack and card message they hear, and every key
typed (with xdotool) with the stack it reached. Going to the open stack
whose window is behind brings it the keyboard focus: the stack left hears
suspendStack, the stack come to resumeStack, and the next key typed
reaches it. Going to a minimised stack shows its window again, gives it the
focus, and it is no longer iconic, without uniconifyStack (the script
restored it, not the user). Going to a stack in the window of another sends suspendStack
to the stack that leaves the window before its closeCard and closeStack,
then the open messages, then resizeStack with the window's size and the
size the stack had; the keys typed next reach the stack in the window.
"""
import os
import shutil
import sys
import time
import unittest

from engine_display import DisplayTestCase, arguments, place as place_in, read, wait_for

ENGINE, MAKE_STACK, TOOLS, WORK = arguments()

# "o" and "g" go to Other, "w" puts Other into Main's window; the stack messages
# of both stacks reach the main stack's script, which notes them with the
# short name of the stack whose card heard them.
STACK = '''on startUp
  set the rect of this stack to 100,100,400,300
  set the label of this stack to "Main"
  set the rect of stack "Other" to 500,100,700,250
  set the label of stack "Other" to "Other"
end startUp
on keyDown pKey
  note "keyDown" && pKey
  if pKey is among the chars of "og" then go stack "Other"
  if pKey is "w" then go stack "Other" in window (the short name of me)
  if pKey is "i" then
    go stack "Other"
    note "iconic" && the iconic of stack "Other" && the mode of stack "Other"
  end if
end keyDown
on iconifyStack
  note "iconifyStack"
end iconifyStack
on uniconifyStack
  note "uniconifyStack"
end uniconifyStack
on suspendStack
  note "suspendStack"
end suspendStack
on resumeStack
  note "resumeStack"
end resumeStack
on preOpenStack
  note "preOpenStack"
end preOpenStack
on preOpenCard
  note "preOpenCard"
end preOpenCard
on openStack
  note "openStack"
end openStack
on openCard
  note "openCard"
end openCard
on closeCard
  note "closeCard"
end closeCard
on closeStack
  note "closeStack"
end closeStack
on resizeStack pW, pH, pOldW, pOldH
  note "resizeStack" && pW && pH && pOldW && pOldH
end resizeStack
on note pText
  open file "LOG" for append
  write pText && the short name of the owner of the target & return to file "LOG"
  close file "LOG"
end note
'''


def place(name):
    """A folder WORK/name with the engine and the project; the engine's
    path and the log's."""
    folder = os.path.join(WORK, name)
    log = os.path.join(folder, 'log.txt')
    scripts = {'stack.script': STACK.replace('LOG', log), 'substacks/Other.script': ''}
    return place_in(ENGINE, MAKE_STACK, folder, scripts), log


class StackFocus(DisplayTestCase):
    def setUp(self):
        missing = [tool for tool in ('Xvfb', 'xdotool') if shutil.which(tool) is None]
        self.assertEqual(missing, [], 'the test needs these')
        super().setUp()

    def window(self, title):
        found = wait_for(lambda: self.client('xdotool', 'search', '--onlyvisible', '--name', '^%s$' % title).split(),
                         30)
        if not found and self.engine_process.poll() is not None:
            _, err = self.engine_process.communicate()
            self.fail('no window titled %r: the engine ended with %s\n%s' %
                      (title, self.engine_process.returncode, err.decode(errors='replace')[-4000:]))
        self.assertTrue(found, 'no window titled %r' % title)
        return found[0]

    def main_stack_name(self, log):
        """The short name the project's main stack has (the name of the
        folder its scripts came from)."""
        lines = read(log).splitlines()
        self.assertTrue(lines, 'nothing noted')
        return lines[0].split()[-1]

    def type_into(self, window, key):
        """Gives [window] the X focus, as a click of a window manager would,
        and types [key] into it."""
        self.client('xdotool', 'windowfocus', '--sync', window)
        time.sleep(0.5)
        self.client('xdotool', 'key', key)

    def after(self, log, line, count):
        """The [count] lines noted after the last [line], once there."""
        def lines():
            noted = read(log).splitlines()
            if line not in noted:
                return None
            rest = noted[len(noted) - noted[::-1].index(line):]
            return rest if len(rest) >= count else None
        wait_for(lines, 20)
        time.sleep(1)
        noted = read(log).splitlines()
        self.assertIn(line, noted)
        return noted[len(noted) - noted[::-1].index(line):]

    def test_going_to_an_open_stack_behind_gives_it_the_keys(self):
        engine, log = place('behind')
        self.start(engine)
        main = self.window('Main')
        self.type_into(main, 'o')
        other = self.window('Other')
        name = self.main_stack_name(log)
        # Main takes the focus back, as the user would with a click; then a
        # script goes to Other, open behind it.
        self.type_into(main, 'x')
        self.after(log, 'keyDown x %s' % name, 0)
        self.client('xdotool', 'key', 'g')
        self.assertEqual(self.after(log, 'keyDown g %s' % name, 2)[:2],
                         ['suspendStack %s' % name, 'resumeStack Other'])
        # The key typed next, with no window manager to move the focus,
        # reaches Other.
        self.client('xdotool', 'key', 'k')
        self.assertEqual(self.after(log, 'resumeStack Other', 1)[:1], ['keyDown k Other'])
        self.assertEqual(self.client('xdotool', 'getwindowfocus').strip(), other)

    def test_going_to_a_minimised_stack_restores_it_with_the_keys(self):
        engine, log = place('minimised')
        self.start(engine)
        main = self.window('Main')
        self.type_into(main, 'o')
        other = self.window('Other')
        name = self.main_stack_name(log)
        # Minimised as a window manager does it: the window unmapped.
        self.client('xdotool', 'windowunmap', '--sync', other)
        self.assertTrue(wait_for(lambda: 'iconifyStack Other' in read(log), 20), 'no iconifyStack')
        self.type_into(main, 'i')
        self.assertEqual(self.after(log, 'keyDown i %s' % name, 1)[:1], ['iconic false 1 %s' % name])
        self.assertIn(other, wait_for(lambda: other in self.client('xdotool', 'search', '--onlyvisible', '--name',
                                                                   '^Other').split() and [other], 20) or [])
        self.client('xdotool', 'key', 'k')
        rest = self.after(log, 'keyDown i %s' % name, 4)
        self.assertIn('keyDown k Other', rest)
        self.assertNotIn('uniconifyStack Other', rest)

    def test_a_stack_put_into_the_window_of_another_hears_the_focus_pass(self):
        engine, log = place('in_window')
        self.start(engine)
        main = self.window('Main')
        self.type_into(main, 'w')
        name = self.main_stack_name(log)
        expected = ['suspendStack %s' % name, 'closeCard %s' % name, 'closeStack %s' % name,
                    'preOpenStack Other', 'preOpenCard Other', 'openStack Other', 'openCard Other',
                    'resizeStack 300 200 200 150 Other']
        self.assertEqual(self.after(log, 'keyDown w %s' % name, len(expected)), expected)
        # The keys go on reaching the window, to its new stack.
        self.client('xdotool', 'key', 'k')
        self.assertEqual(self.after(log, 'resizeStack 300 200 200 150 Other', 1), ['keyDown k Other'])


if __name__ == '__main__':
    os.makedirs(WORK, exist_ok=True)
    unittest.main(argv=sys.argv[:1])
