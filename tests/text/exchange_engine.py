"""Runs scripts in the real engine program for the text exchange tests.

A script runs as the startUp handler of a project's main stack, in a
folder of its own that also holds the given files; what it writes to the
file out.txt (UTF-8) is the answer.
"""
import os
import shutil
import subprocess
import sys

TIME_LIMIT = 60  # seconds one run of the engine may take


class Engine:
    def __init__(self, engine, make_stack, tools, work):
        self.engine, self.make_stack, self.work = engine, make_stack, work
        sys.path.insert(0, tools)
        import make_capsule
        self.capsule = make_capsule

    def run(self, name, handler, files=(), more=''):
        """Runs [handler] (the body of startUp) in WORK/name beside copies of
        [files], with the handlers [more] beside it; answers what it wrote
        to out.txt and the folder."""
        folder = os.path.join(self.work, name)
        shutil.rmtree(folder, ignore_errors=True)
        os.makedirs(os.path.join(folder, 'scripts'))
        for path in files:
            shutil.copy(path, folder)
        with open(os.path.join(folder, 'scripts', 'stack.script'), 'w', encoding='utf-8') as out:
            out.write('on startUp\n%s\n  quit 0\nend startUp\n%s' % (handler, more))
        stack = os.path.join(folder, 'main.stack')
        subprocess.run([self.make_stack, os.path.join(folder, 'scripts'), stack], check=True,
                       timeout=TIME_LIMIT, capture_output=True)
        engine = os.path.join(folder, 'engine')
        try:
            os.link(self.engine, engine)
        except OSError:
            shutil.copy2(self.engine, engine)
        with open(stack, 'rb') as source, open(engine + '.dat', 'wb') as out:
            out.write(self.capsule.pack(self.capsule.plain_project(source.read())))
        done = subprocess.run([engine, '-ui'], capture_output=True, timeout=TIME_LIMIT, cwd=folder,
                              env=dict(os.environ, LC_ALL='C', TZ='UTC'))
        if done.returncode != 0 or done.stderr:
            raise AssertionError('the engine ended with %d: %s%s' % (
                done.returncode, done.stdout.decode('utf-8', 'replace'), done.stderr.decode('utf-8', 'replace')))
        out_path = os.path.join(folder, 'out.txt')
        if not os.path.exists(out_path):
            raise AssertionError('the engine wrote nothing: %s' % done.stdout.decode('utf-8', 'replace'))
        with open(out_path, 'rb') as source:
            return source.read().decode('utf-8'), folder


def quote(text):
    """[text] as an expression of the script language."""
    parts = []
    for piece in text.split('"'):
        parts.append('"%s"' % piece)
    return ' & quote & '.join(parts)
