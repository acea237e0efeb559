#!/usr/bin/env python3
"""The real engine program with a display: its main stack in a window.

    engine_window_test.py ENGINE MAKE_STACK TOOLS_DIR WORK_DIR

Each case starts a private Xvfb server (it reports its display through
-displayfd), runs the engine without "-ui" on a project made by make-stack
and tools/make_capsule.py, and looks at the window from outside with
xdotool and xwininfo: its title, place and size; a resize from outside
reaches the script as "resizeStack"; a script's resizes and the user's
after them are heard once each and the window keeps them, held to the
stack's smallest and largest sizes; a stack opened under the pointer is
focused once, a real loss of the focus and its return are heard in
order, and a menu opened over a focused field leaves it the focus; a
modal stack and a sheet open centred on the stack they cover; full
screen without scaling gives the
stack the display's rectangle; a paste before the stack opens fails; a
click and typed keys reach the stack's script, and so do the click, type
and drag commands; a run whose stack is shown goes on until the stack
closes; killing the server ends the engine with an error;
without a display the engine says so and runs without a user interface.
Scripts write what they hear to a file, since with a user interface the
message box is no longer the standard output.
"""
import os
import shutil
import subprocess
import sys
import time
import unittest

from engine_display import DisplayTestCase, requires, TIME_LIMIT, arguments, place as place_in, read, wait_for

ENGINE, MAKE_STACK, TOOLS, WORK = arguments()
CLIENTS = [shutil.which(name) for name in ('Xvfb', 'xdotool', 'xwininfo')]


def log_handlers(path):
    """Handlers that append each window message with its parameters to
    [path], one a line."""
    handlers = ''
    for name, params in (('resizeStack', 'pW, pH, pOW, pOH'), ('moveStack', 'pL, pT'), ('closeStack', '')):
        values = ' && '.join(p.strip() for p in params.split(',')) if params else '""'
        handlers += ('on %s %s\n  open file "%s" for append\n  write "%s" && %s & return to file "%s"\n'
                     '  close file "%s"\nend %s\n' % (name, params, path, name, values, path, path, name))
    return handlers


def place(name, script):
    """A folder WORK/name holding the engine, its window module and a
    project whose main stack has [script]; the engine's path."""
    return place_in(ENGINE, MAKE_STACK, os.path.join(WORK, name), {'stack.script': script})


@requires(all(CLIENTS), 'needs Xvfb, xdotool and xwininfo')
class EngineWindows(DisplayTestCase):
    def window(self, title):
        """The X window of ours titled [title], once it is shown."""
        found = wait_for(lambda: self.client('xdotool', 'search', '--onlyvisible', '--name', '^%s$' % title).split())
        if not found and self.engine_process is not None and self.engine_process.poll() is not None:
            # The engine ended before its window showed: say how.
            out, err = self.engine_process.communicate()
            self.fail('no window titled %r: the engine ended with %s\n%s' %
                      (title, self.engine_process.returncode, err.decode(errors='replace')[-4000:]))
        self.assertTrue(found, 'no window titled %r' % title)
        return found[0]

    def geometry(self, window):
        info = self.client('xwininfo', '-id', window)
        fields = {}
        for line in info.splitlines():
            key, _, value = line.strip().partition(':')
            fields[key] = value.strip()
        return tuple(int(fields[key]) for key in ('Absolute upper-left X', 'Absolute upper-left Y', 'Width', 'Height'))

    def test_the_main_stack_shows_a_window_of_its_title_and_rectangle_and_hears_a_resize(self):
        log = os.path.join(WORK, 'shown', 'log.txt')
        engine = place('shown', 'on startUp\n  set the rect of this stack to 100,120,500,420\n'
                                '  set the label of this stack to "Hello Window"\nend startUp\n'
                                'on openStack\n  open file "%s" for append\n'
                                '  write the screenRect & return & the windowId of this stack & return to file "%s"\n'
                                '  close file "%s"\nend openStack\n' % (log, log, log) + log_handlers(log))
        process = self.start(engine)
        window = self.window('Hello Window')
        self.assertEqual(wait_for(lambda: self.geometry(window) == (100, 120, 400, 300) and self.geometry(window)),
                         (100, 120, 400, 300))
        self.client('xdotool', 'windowsize', window, '300', '200')
        # The display's rectangle, and the window's number as other X clients
        # know it.
        self.assertEqual(wait_for(lambda: 'resizeStack' in read(log) and read(log)),
                         '0,0,1024,768\n%s\nresizeStack 300 200 400 300\n' % window)
        # Nothing is queued, yet the shown window keeps the run going.
        self.assertIsNone(process.poll())

    def note(self, log):
        """A handler "note" that appends its text as a line to [log], and
        "mouseUp", which runs the handler "stepN" for its Nth click."""
        return ('on note t\n  open file "%s" for append\n  write t & return to file "%s"\n  close file "%s"\n'
                'end note\n'
                'local sStep\non mouseUp\n  add 1 to sStep\n  send "step" & sStep to me\nend mouseUp\n'
                % (log, log, log))

    def step(self, window):
        """Clicks inside [window], which runs the stack's next step."""
        left, top, width, height = self.geometry(window)
        self.client('xdotool', 'mousemove', '--sync', str(left + 10), str(top + 10))
        self.client('xdotool', 'click', '1')

    def settled(self, log, lines):
        """Waits for [lines] lines in [log], then a while longer, so that
        any message still to come is there too; the lines."""
        wait_for(lambda: read(log).count('\n') >= lines)
        time.sleep(3)
        return read(log).splitlines()

    def test_a_script_resize_sends_one_resizeStack_and_the_window_keeps_the_size_asked(self):
        log = os.path.join(WORK, 'script_resize', 'log.txt')
        engine = place('script_resize', 'on startUp\n  set the rect of this stack to 100,120,500,420\n'
                                        '  set the label of this stack to "Script Resize"\nend startUp\n'
                                        'on step1\n  set the rect of this stack to 100,120,600,520\n'
                                        '  note "grown" && the rect of this stack\nend step1\n'
                                        'on step2\n  set the width of this stack to 300\n'
                                        '  note "narrowed" && the rect of this stack\nend step2\n'
                                        'on step3\n  note "rect" && the rect of this stack\nend step3\n'
                                        + self.note(log) + log_handlers(log))
        self.start(engine)
        window = self.window('Script Resize')
        wait_for(lambda: self.geometry(window) == (100, 120, 400, 300))
        # One message with the new and the old sizes for each change, none
        # for the reports of the window catching up, and no move.
        self.step(window)
        self.assertEqual(self.settled(log, 2), ['resizeStack 500 400 400 300', 'grown 100,120,600,520'])
        self.assertEqual(self.geometry(window), (100, 120, 500, 400))
        # The width keeps the centre.
        self.step(window)
        self.assertEqual(self.settled(log, 4)[2:], ['resizeStack 300 400 500 400', 'narrowed 200,120,500,520'])
        self.assertEqual(self.geometry(window), (200, 120, 300, 400))
        # A resize by the user afterwards: one message, and the size sticks.
        self.client('xdotool', 'windowsize', window, '350', '250')
        self.assertEqual(self.settled(log, 5)[4:], ['resizeStack 350 250 300 400'])
        self.assertEqual(self.geometry(window), (200, 120, 350, 250))
        self.step(window)
        self.assertEqual(self.settled(log, 6)[4:], ['resizeStack 350 250 300 400', 'rect 200,120,550,370'])

    def test_sizes_past_the_stack_limits_are_held_to_them_from_a_script_and_from_the_user(self):
        log = os.path.join(WORK, 'size_limits', 'log.txt')
        engine = place('size_limits', 'on startUp\n  set the rect of this stack to 100,120,500,420\n'
                                      '  set the label of this stack to "Limits"\n'
                                      '  set the minWidth of this stack to 200\n  set the minHeight of this stack to 150\n'
                                      '  set the maxWidth of this stack to 700\n  set the maxHeight of this stack to 500\n'
                                      'end startUp\n'
                                      'on step1\n  set the rect of this stack to 100,120,100,120\n'
                                      '  note "none" && the rect of this stack\nend step1\n'
                                      'on step2\n  set the rect of this stack to 0,0,30000,30000\n'
                                      '  note "vast" && the rect of this stack\nend step2\n'
                                      + self.note(log) + log_handlers(log))
        self.start(engine)
        window = self.window('Limits')
        wait_for(lambda: self.geometry(window) == (100, 120, 400, 300))
        # No size: the smallest.
        self.step(window)
        self.assertEqual(self.settled(log, 2), ['resizeStack 200 150 400 300', 'none 100,120,300,270'])
        self.assertEqual(self.geometry(window), (100, 120, 200, 150))
        # Far too large: the largest.
        self.step(window)
        self.assertEqual(self.settled(log, 4)[2:], ['resizeStack 700 500 200 150', 'vast 0,0,700,500'])
        self.assertEqual(self.geometry(window), (0, 0, 700, 500))
        # The user's sizes alike, 100000 included (the window system keeps
        # 16 bits of it).
        self.client('xdotool', 'windowsize', window, '50', '40')
        self.assertEqual(self.settled(log, 5)[4:], ['resizeStack 200 150 700 500'])
        self.assertEqual(self.geometry(window), (0, 0, 200, 150))
        self.client('xdotool', 'windowsize', window, '100000', '100000')
        self.assertEqual(self.settled(log, 6)[5:], ['resizeStack 700 500 200 150'])
        self.assertEqual(self.geometry(window), (0, 0, 700, 500))

    def test_full_screen_in_the_mode_without_scaling_gives_the_stack_the_display_rectangle(self):
        log = os.path.join(WORK, 'full_screen', 'log.txt')
        engine = place('full_screen', 'on startUp\n  set the rect of this stack to 100,120,500,420\n'
                                      '  set the label of this stack to "Full"\nend startUp\n'
                                      'on step1\n  set the fullScreenMode of this stack to empty\n'
                                      '  set the fullScreen of this stack to true\n'
                                      '  note "full" && the rect of this stack && the width of this card\nend step1\n'
                                      'on step2\n  set the fullScreenMode of this stack to "letterbox"\n'
                                      '  note "letterbox" && the rect of this stack\n'
                                      '  set the fullScreenMode of this stack to empty\n'
                                      '  note "fitted" && the rect of this stack\n'
                                      '  set the fullScreen of this stack to false\n'
                                      '  note "back" && the rect of this stack\nend step2\n'
                                      + self.note(log) + log_handlers(log))
        self.start(engine)
        window = self.window('Full')
        wait_for(lambda: self.geometry(window) == (100, 120, 400, 300))
        # The display's rectangle, 1024 by 768, is the stack's and its
        # window's; the script hears of the new size.
        self.step(window)
        self.assertEqual(self.settled(log, 2), ['resizeStack 1024 768 400 300', 'full 0,0,1024,768 1024'])
        self.assertEqual(self.geometry(window), (0, 0, 1024, 768))
        # A mode that fits the stack into the display keeps its own size;
        # leaving full screen gives the rectangle back.
        self.step(window)
        self.assertEqual(self.settled(log, 8)[2:], ['resizeStack 400 300 1024 768', 'letterbox 100,120,500,420',
                                                    'resizeStack 1024 768 400 300', 'fitted 0,0,1024,768',
                                                    'resizeStack 400 300 1024 768', 'back 100,120,500,420'])
        self.assertEqual(self.geometry(window), (100, 120, 400, 300))

    def test_a_paste_before_the_stack_opens_fails_and_one_after_pastes(self):
        log = os.path.join(WORK, 'early_paste', 'log.txt')
        engine = place('early_paste', 'on startUp\n  set the label of this stack to "Paste"\n'
                                      '  create button "Original"\n  copy button "Original"\n'
                                      '  paste\n  note "startUp [" & the result & "]" && the number of buttons\n'
                                      'end startUp\n'
                                      'on step1\n  paste\n  note "open [" & the result & "]" && the number of buttons'
                                      ' && (it is the long id of button 2)\nend step1\n'
                                      + self.note(log))
        self.start(engine)
        window = self.window('Paste')
        self.step(window)
        # Before the window opens no card can take the button.
        self.assertEqual(self.settled(log, 2), ['startUp [can\'t paste (empty clipboard or locked destination)] 1',
                                                'open [] 2 true'])

    def test_a_run_goes_on_while_its_window_shows_and_ends_when_the_stack_closes(self):
        log = os.path.join(WORK, 'closing', 'log.txt')
        engine = place('closing', 'on startUp\n  set the label of this stack to "Closing"\nend startUp\n'
                                  'on moveStack\n  close this stack\nend moveStack\n'
                                  'on shutDown\n  open file "%s" for append\n  write "shutDown" & return to file "%s"\n'
                                  '  close file "%s"\nend shutDown\n' % (log, log, log))
        process = self.start(engine)
        window = self.window('Closing')
        time.sleep(0.5)
        self.assertIsNone(process.poll(), 'the engine ended while its window showed')
        # Moved by someone else: the stack closes, and with no window left
        # the run ends.
        self.client('xdotool', 'windowmove', window, '40', '50')
        out, err = process.communicate(timeout=TIME_LIMIT)
        self.assertEqual((process.returncode, err), (0, b''))
        self.assertEqual(read(log), 'shutDown\n')

    def test_a_click_and_typed_keys_reach_the_stack_script(self):
        log = os.path.join(WORK, 'input', 'log.txt')
        note = '  open file "%s" for append\n  write %%s & return to file "%s"\n  close file "%s"\n' % (log, log, log)
        engine = place('input', 'on startUp\n  set the rect of this stack to 100,120,500,420\n'
                                '  set the label of this stack to "Input"\nend startUp\n'
                                'on mouseDown b\n' + note % '"mouseDown" && b && the clickLoc' + 'end mouseDown\n'
                                'on mouseUp b\n' + note % '"mouseUp" && b && the mouseStack' + 'end mouseUp\n'
                                'on keyDown k\n' + note % '"keyDown" && k' + 'end keyDown\n'
                                'on returnKey\n' + note % '"returnKey"' + 'end returnKey\n')
        self.start(engine)
        window = self.window('Input')
        wait_for(lambda: self.geometry(window) == (100, 120, 400, 300))
        self.client('xdotool', 'mousemove', '--sync', '150', '170')
        self.client('xdotool', 'click', '1')
        # The point in the stack's coordinates; the stack is named after
        # the folder make-stack read.
        self.assertEqual(wait_for(lambda: 'mouseUp' in read(log) and read(log)), 'mouseDown 1 50,50\nmouseUp 1 scripts\n')
        self.client('xdotool', 'windowfocus', '--sync', window)
        self.client('xdotool', 'type', '--delay', '20', 'ab')
        self.client('xdotool', 'key', 'Return')
        self.assertEqual(wait_for(lambda: 'returnKey' in read(log) and read(log)),
                         'mouseDown 1 50,50\nmouseUp 1 scripts\nkeyDown a\nkeyDown b\nreturnKey\n')

    def test_a_stack_opened_under_the_pointer_hears_its_focus_once_and_a_real_loss_in_order(self):
        # With no window manager, X tells a window that takes the focus
        # while the pointer is over it "in", "out" and "in" again at once;
        # the stack opened there is focused once: no suspendStack, no
        # second openField. A real move of the focus to another window and
        # back is still heard, in the order it happened.
        log = os.path.join(WORK, 'focus', 'log.txt')
        note = ('  open file "%s" for append\n  write %%s && the short name of this stack & return to file "%s"\n'
                '  close file "%s"\n' % (log, log, log))
        heard = ''.join('on %s\n%s  pass %s\nend %s\n' % (name, note % ('"%s"' % name), name, name)
                        for name in ('openStack', 'openCard', 'openField', 'exitField', 'closeField',
                                     'suspendStack', 'resumeStack'))
        engine = place_in(ENGINE, MAKE_STACK, os.path.join(WORK, 'focus'), {
            'stack.script': 'on preOpenStack\n  if the short name of this stack is not "Other" then\n'
                            '    set the rect of this stack to 100,100,700,600\n'
                            '    set the label of this stack to "Focused"\n'
                            '    create field "Entry"\n    set the rect of it to 20,20,220,60\n'
                            '    send "openOther" to me in 2 seconds\n  end if\nend preOpenStack\n'
                            'on openOther\n  open stack "Other"\nend openOther\n' + heard,
            'substacks/Other.script': 'on preOpenStack\n  set the rect of this stack to 750,100,950,300\n'
                                      '  set the label of this stack to "Other"\nend preOpenStack\n'})
        self.client('xdotool', 'mousemove', '--sync', '400', '350')
        self.start(engine)
        main = self.window('Focused')
        time.sleep(1)
        self.assertEqual(read(log), 'openStack scripts\nopenCard scripts\nopenField scripts\n')
        # The second stack takes the focus as it opens: the first hears the
        # loss once, and the return once, after the second hears its loss.
        other = self.window('Other')
        wait_for(lambda: 'exitField' in read(log))
        self.client('xdotool', 'windowfocus', '--sync', main)
        wait_for(lambda: read(log).endswith('resumeStack scripts\nopenField scripts\n'))
        time.sleep(0.5)
        self.assertEqual(read(log), 'openStack scripts\nopenCard scripts\nopenField scripts\n'
                                    'openStack Other\nopenCard Other\nsuspendStack scripts\nexitField scripts\n'
                                    'suspendStack Other\nresumeStack scripts\nopenField scripts\n')
        self.assertTrue(other)

    def test_a_menu_opened_over_a_field_leaves_the_stack_and_the_field_their_focus(self):
        # The menu takes the keyboard while it is open, but the window under
        # it stays the active one: no suspendStack, the field keeps the
        # focus, and the keys typed after the pick go into it.
        log = os.path.join(WORK, 'menu-focus', 'log.txt')
        note = ('  open file "%s" for append\n  write %%s & return to file "%s"\n'
                '  close file "%s"\n' % (log, log, log))
        heard = ''.join('on %s\n%s  pass %s\nend %s\n' % (name, note % ('"%s"' % name), name, name)
                        for name in ('openField', 'exitField', 'closeField', 'suspendStack', 'resumeStack'))
        engine = place('menu-focus',
                       'on preOpenStack\n  set the rect of this stack to 100,100,500,400\n'
                       '  set the label of this stack to "Menu focus"\n'
                       '  create field "Entry"\n  set the rect of it to 20,20,220,60\n'
                       '  create button "Choice"\n  set the style of it to "menu"\n'
                       '  set the menuMode of it to "option"\n'
                       '  set the text of it to "One" & return & "Two" & return & "Three"\n'
                       '  set the rect of it to 20,100,150,122\nend preOpenStack\n'
                       'on menuPick p\n' + note % '"menuPick" && p' + 'end menuPick\n'
                       'on keyUp\n' + note % '"text" && field "Entry"' + 'end keyUp\n' + heard)
        self.client('xdotool', 'mousemove', '--sync', '700', '600')
        self.start(engine)
        window = self.window('Menu focus')
        wait_for(lambda: self.geometry(window) == (100, 100, 400, 300))
        wait_for(lambda: 'openField' in read(log))
        self.client('xdotool', 'mousemove', '--sync', '185', '211')
        self.client('xdotool', 'click', '1')
        time.sleep(1)
        self.client('xdotool', 'key', 'Down')
        self.client('xdotool', 'key', 'Return')
        wait_for(lambda: 'menuPick' in read(log))
        time.sleep(0.5)
        self.client('xdotool', 'type', 'k')
        wait_for(lambda: 'text' in read(log))
        self.assertEqual(read(log), 'openField\nmenuPick Two\ntext k\n')

    def test_synthesized_clicks_keys_and_drags_reach_the_stack_script_as_real_ones_do(self):
        log = os.path.join(WORK, 'synthesized', 'log.txt')
        note = '  open file "%s" for append\n  write %%s & return to file "%s"\n  close file "%s"\n' % (log, log, log)
        engine = place('synthesized', 'on startUp\n  set the rect of this stack to 100,120,500,420\n'
                                      '  set the label of this stack to "Synthesized"\n'
                                      '  send "synthesize" to me in 500 milliseconds\nend startUp\n'
                                      'on synthesize\n  click at 50,50\n  type "ab" & return\n'
                                      '  set the dragSpeed to 0\n  drag from 10,10 to 60,40\n'
                                      + note % '"done"' + 'end synthesize\n'
                                      'on mouseDown b\n' + note % '"mouseDown" && b && the clickLoc' + 'end mouseDown\n'
                                      'on mouseUp b\n' + note % '"mouseUp" && b && the mouseStack' + 'end mouseUp\n'
                                      'on keyDown k\n' + note % '"keyDown" && k' + 'end keyDown\n'
                                      'on returnKey\n' + note % '"returnKey"' + 'end returnKey\n')
        self.start(engine)
        self.window('Synthesized')
        # The same messages as the real click and keys of the test above,
        # then the drag's press at its start and release at its end.
        self.assertEqual(wait_for(lambda: 'done' in read(log) and read(log)),
                         'mouseDown 1 50,50\nmouseUp 1 scripts\nkeyDown a\nkeyDown b\nreturnKey\n'
                         'mouseDown 1 10,10\nmouseUp 1 scripts\ndone\n')

    def test_a_modal_stack_and_a_sheet_open_centred_on_the_stack_they_cover(self):
        log = os.path.join(WORK, 'centred', 'log.txt')
        engine = place('centred', '''on startUp
  set the rect of this stack to 100,120,500,420
  set the label of this stack to "Below"
  repeat for each item tName in "Dialog,Sheet"
    create stack tName
    set the mainStack of stack tName to the short name of this stack
    set the rect of stack tName to 600,500,800,600
  end repeat
end startUp
on openStack
  if the label of this stack is "Below" then send "openBoth" to me in 200 milliseconds
end openStack
on openBoth
  modal stack "Dialog"
  note "after modal" && the rect of stack "Dialog"
  sheet stack "Sheet"
  note "after sheet" && the rect of stack "Sheet"
end openBoth
on mouseUp
  if the label of this stack is empty then close this stack
end mouseUp
on closeStack
  if the label of this stack is empty then note "closed" && the short name of this stack && the rect of this stack
end closeStack
on note t
  open file "LOG" for append
  write t & return to file "LOG"
  close file "LOG"
end note
'''.replace('LOG', log))
        self.start(engine)
        below = self.window('Below')
        # Each opens as wide and high as it was made, 200 by 100, centred on
        # the stack below: its left at 100 + (400 - 200) / 2, its top at
        # 120 + (300 - 100) / 2. A click closes it.
        for title in ('Dialog', 'Sheet'):
            window = self.window(title)
            self.assertEqual(wait_for(lambda: self.geometry(window) == (200, 220, 200, 100) and self.geometry(window)),
                             (200, 220, 200, 100), title)
            self.client('xdotool', 'mousemove', '--sync', '250', '250')
            self.client('xdotool', 'click', '1')
            self.assertTrue(wait_for(lambda: 'closed %s' % title in read(log)), read(log))
        self.assertTrue(wait_for(lambda: 'after sheet' in read(log)), read(log))
        self.assertEqual(read(log).splitlines(), [
            'closed Dialog 200,220,400,320', 'after modal 200,220,400,320',
            'closed Sheet 200,220,400,320', 'after sheet 200,220,400,320'])
        self.assertEqual(self.geometry(below), (100, 120, 400, 300))

    def test_killing_the_display_ends_the_engine_with_an_error(self):
        engine = place('display_gone', 'on startUp\n  set the label of this stack to "Gone"\nend startUp\n')
        process = self.start(engine)
        self.window('Gone')
        self.server.kill()
        self.server.wait(10)
        out, err = process.communicate(timeout=5)
        self.assertNotEqual(process.returncode, 0)
        self.assertIn(b'the connection to the display ' + self.display.encode() + b' was lost\n', err)
        self.assertEqual(err.count(b'\n'), 1, err)

    def test_without_a_display_the_engine_says_so_and_runs_without_a_user_interface(self):
        engine = place('no_display', 'on startUp\n  put "headless" && the number of lines of the openStacks\n'
                                     'end startUp\n')
        env = dict(self.env)
        env.pop('DISPLAY')
        done = subprocess.run([engine], cwd=os.path.dirname(engine), env=env, capture_output=True,
                              timeout=TIME_LIMIT)
        self.assertEqual(done.returncode, 0)
        self.assertEqual(done.stdout, b'headless 0\n')
        self.assertEqual(done.stderr, engine.encode() + b': cannot open a display; running without a user interface\n')


if __name__ == '__main__':
    unittest.main(argv=sys.argv[:1], verbosity=1)
