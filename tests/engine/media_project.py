"""A project folder for the media tests: the engine, the media module
beside it (or not) and a main stack made from one stack script, packed as
the engine's project capsule. Each test names its own environment."""

import os
import shutil
import subprocess

import make_capsule


class MediaProject:
    """A folder [work]/[name] holding a link to [engine], [module] beside it
    as engine-gst.so unless [with_module] is false, the PDF printer plug-in
    as it ships beside the engine, and a main stack: the
    stack file [stack], or one of [cards] cards made by [make_stack] from
    [script]."""

    def __init__(self, work, engine, module, make_stack, name, script, with_module=True, stack=None, cards=1,
                 limit=30):
        self.folder = os.path.join(work, name)
        shutil.rmtree(self.folder, ignore_errors=True)
        os.makedirs(os.path.join(self.folder, 'scripts'))
        self.engine = os.path.join(self.folder, 'engine')
        try:
            os.link(engine, self.engine)
        except OSError:
            shutil.copy2(engine, self.engine)
        if with_module:
            os.symlink(module, os.path.join(self.folder, 'engine-gst.so'))
        os.symlink(os.path.join(os.path.dirname(os.path.abspath(engine)), 'zotpdfprinter.so'),
                   os.path.join(self.folder, 'zotpdfprinter.so'))
        if stack is None:
            with open(os.path.join(self.folder, 'scripts', 'stack.script'), 'w', encoding='utf-8') as out:
                out.write(script)
            stack = os.path.join(self.folder, 'main.stack')
            subprocess.run([make_stack, os.path.join(self.folder, 'scripts'), stack, '--cards', str(cards)],
                           check=True, capture_output=True, timeout=limit)
        with open(stack, 'rb') as source, open(self.engine + '.dat', 'wb') as out:
            out.write(make_capsule.pack(make_capsule.plain_project(source.read())))

    def path(self, name):
        return os.path.join(self.folder, name)
