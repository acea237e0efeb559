#!/usr/bin/env python3
"""Writes the engine's dynamic list: the engine's functions and data that
its modules call.

    module_exports.py NM CXXFILT OUTPUT MODULE...

The engine exports only what a module (engine-gtk.so, engine-gst.so) leaves
undefined and the engine defines, its names of the engine's own (those
beginning "Ts", "kTs" or "__Ts", and the type information and virtual
tables of its classes), read from the modules with nm. Every name exported
costs every start a little (the symbol table the loader reads and the
pages it lies in), and exporting all of the engine's made it 13,000 names.
"""
import subprocess
import sys

PREFIXES = ('Ts', 'kTs', '__Ts', 'typeinfo for Ts', 'typeinfo name for Ts', 'vtable for Ts')


def undefined_names(nm, module):
    """The names [module] leaves undefined, without their versions."""
    listing = subprocess.run([nm, '-D', '--undefined-only', '--format=posix', module],
                             capture_output=True, text=True, check=True).stdout
    return sorted({line.split()[0].split('@')[0] for line in listing.splitlines() if line.strip()})


def main():
    nm, cxxfilt, output, modules = sys.argv[1], sys.argv[2], sys.argv[3], sys.argv[4:]
    names = sorted({name for module in modules for name in undefined_names(nm, module)})
    demangled = subprocess.run([cxxfilt], input='\n'.join(names) + '\n', capture_output=True, text=True,
                               check=True).stdout.splitlines()
    if len(demangled) != len(names):
        raise SystemExit('module_exports.py: c++filt answered %d lines for %d names' % (len(demangled), len(names)))
    exported = [name for name, plain in zip(names, demangled) if plain.startswith(PREFIXES)]
    with open(output, 'w') as out:
        out.write('{\n' + ''.join('  %s;\n' % name for name in exported) + '};\n')


if __name__ == '__main__':
    main()
