#!/usr/bin/env python3
"""Fails unless every function-pointer slot of the engine is a hook of a floor.

A slot is a global variable or a struct or class member whose type is a
pointer to a function: declared as `R (*name)(...)`, or through a typedef or
alias of such a type. Parameters, locals and typedefs themselves are not
slots; a definition in a .cpp file of a global its header declares is the
header's slot.

Every slot is one of:
- a slot of a floor's hook table: declared in a hooks.h header, or in one of
  the platform seam's tables (TABLES below), with a comment saying who sets
  it (the slot's own comment, its struct's heading comment or the [SECTION]
  heading above it names the setter: "set by", "installed by", "installs",
  ...);
- listed in NOT_HOOKS with the reason it is no hook: callbacks handed over
  by value with their context, rows of dispatch tables chosen by code,
  entry points of a library loaded at run time, an implementation's table
  of operations handed to its user.

A NOT_HOOKS entry that names no slot fails too, so that the list stays
true.

Usage: check_hook_slots.py SOURCE_ROOT
"""
import os
import re
import sys

# The engine folders whose files are checked.
FOLDERS = ['foundation', 'system', 'graphics', 'script', 'rendering', 'objects', 'startup', 'network', 'text',
           'controls', 'images', 'exec', 'interface', 'commands', 'functions', 'platform']

# Hook tables outside the hooks.h headers: the platform seam, the model the
# floors' tables follow (the backend a platform implementation fills, the
# handlers the engine gives the platform).
TABLES = {
    ('platform/platform-private.h', 'TsPlatformBackend'),
    ('platform/callbacks.h', 'TsPlatformHandlers'),
}

BY_VALUE = 'a callback handed over by value with its context, for one job'
DISPATCH = 'a row of a dispatch table: constant rows chosen by code'
LOADED = 'an entry point of a library loaded at run time (dlsym)'
IMPLEMENTATION = "an implementation's table of operations, handed to its user with the implementation"

# Slots that are no hooks, by file and struct (every slot of it) or by
# file, struct and name (struct '' for a global), with the reason.
NOT_HOOKS = {
    # foundation
    ('foundation/foundation-icu.h', 'TsICUFunctions'): LOADED,
    # system
    ('system/platform_player.h', 'TsPlatformPlayerModuleTable'): LOADED + ': the player module',
    ('system/platform_sound.h', 'TsPlatformSoundModuleTable'): LOADED + ': the sound module',
    ('system/platform_sound.h', 'TsPlatformSoundRecorderModuleTable'): LOADED + ': the recorder module',
    ('system/platform_sound.cpp', 'PulseApi'): LOADED + ': the sound server client',
    ('system/system.h', 'TsFakeOpenCallbacks'): BY_VALUE + ': a file read through callbacks',
    # graphics
    ('graphics/blend_modes.cpp', 'CompositeTable'): DISPATCH + ': blend modes',
    ('graphics/compositors.cpp', 'InkTables'): DISPATCH + ': inks',
    ('graphics/graphics-pixels.h', '', 's_surface_combiners'): DISPATCH + ': inks',
    ('graphics/graphics-pixels.h', '', 's_surface_combiners_nda'): DISPATCH + ': inks',
    ('graphics/graphics-pixels.h', 'TsCombiner'): IMPLEMENTATION + ': a span combiner and its state',
    ('graphics/ink_combiners.cpp', 'CombinerTables'): DISPATCH + ': inks',
    ('graphics/legacy_gradient.cpp', '', 'kPlain'): DISPATCH + ': gradient kinds',
    ('graphics/legacy_gradient.cpp', '', 'kBilinear'): DISPATCH + ': gradient kinds',
    ('graphics/legacy_gradient.cpp', '', 'kShadePiece'): DISPATCH + ': gradient kinds',
    # script
    ('script/property_info.h', 'TsExecCustomTypeInfo'): DISPATCH + ': a property type\'s operations',
    ('script/property_info.h', 'TsPropertyInfo'): DISPATCH + ': property rows',
    # rendering
    ('rendering/compositors.cpp', 'TsTileCacheSoftwareCompositorContext'): BY_VALUE + ': the ink a compositor uses',
    ('rendering/custom_printer.cpp', '', 's_plugin_create'): LOADED + ': the printer plug-in',
    ('rendering/core_image.h', 'TsCoreImageResolvers'): BY_VALUE + ': an effect\'s lookups',
    ('rendering/thread_pool.cpp', 'TsThreadPoolTask'): BY_VALUE + ': a worker task',
    ('rendering/tile_cache-private.h', 'TsTileCacheSprite'): BY_VALUE + ': a sprite\'s renderer',
    ('rendering/tile_cache-private.h', 'TsTileCacheSceneryRenderer'): BY_VALUE + ': a scenery layer\'s renderer',
    ('rendering/tile_cache.h', 'TsTileCacheLayer'): BY_VALUE + ': a layer\'s renderer',
    ('rendering/tile_cache.h', 'TsTileCacheCompositor'): IMPLEMENTATION + ': a tile compositor',
    ('rendering/visual_effects.h', 'TsVisualEffectClock'): BY_VALUE + ': an effect\'s clock',
    # startup
    ('startup/capsule.cpp', 'TsCapsule'): BY_VALUE + ': a capsule reader\'s sink',
    ('startup/internal.h', 'TsInternalVerb'): DISPATCH + ': internal verbs',
    ('startup/notify.cpp', 'TsNotification'): BY_VALUE + ': a notification',
    ('startup/uidc.h', '_TsRunloopAction'): BY_VALUE + ': a run-loop action',
    # network
    ('network/zotsecurity/zotsecurity.cpp', 'TsSecCipherNameVisit'): BY_VALUE + ': a cipher list walk',
    # text
    ('text/rtf_reader.cpp', 'RtfReader'): BY_VALUE + ': the reader\'s text converter',
    # controls
    ('controls/scrollbar.h', 'TsScrollbar'): "the scrollbar's own message sender, which tests replace to watch "
                                             'its messages: no call up a floor',
    ('controls/theme.h', 'TsThemeRenderer'): IMPLEMENTATION + ': the native theme\'s drawing',
    # images
    ('images/image_loader.h', '', 'kTsImageLoaderCreators'): DISPATCH + ': image formats',
    # exec
    ('exec/externals_v0.cpp', '', 'Tssecuritycbs'): DISPATCH + ': the security checks given to externals',
    ('exec/externals_v0.cpp', 'TsExternalV0'): LOADED + ': an external\'s entry points',
    # commands
    ('commands/commands.h', 'TsArithmeticCommandInfo'): DISPATCH + ': arithmetic commands',
    # platform
    ('platform/input_handlers.h', 'TsPlatformInputStackLookup'): BY_VALUE + ': the screen\'s window lookups',
    ('platform/region.cpp', 'ForEachContext'): BY_VALUE + ': a region walk',
    ('platform/platform-private.h', 'Attachment'): BY_VALUE + ': a window attachment',
    ('platform/platform-private.h', '__TsPlatformCursor'): IMPLEMENTATION + ': a native cursor\'s release',
    ('platform/platform-private.h', 'TsPlatformPasteboard'): IMPLEMENTATION + ': a backend\'s pasteboard',
    ('platform/script_environment.cpp', 'JscLibrary'): LOADED + ': the script environment library',
    ('platform/script_environment.cpp', 'HostFunction'): BY_VALUE + ': a host function given to a script',
    ('platform/stack_effects.cpp', 'EffectUpdate'): BY_VALUE + ': one window update',
    ('platform/system_pasteboard.cpp', 'ConversionRow'): DISPATCH + ': pasteboard conversions',
    ('platform/wait.cpp', 'ScheduledCallback'): BY_VALUE + ': a scheduled callback',
    ('platform/gst/gst_player.cpp', 'TsPlatformPlayerModulePlayer'): BY_VALUE + ': a player\'s notifications',
    ('platform/gtk/gtk-private.h', 'TsGtkPasteboardSelection'): BY_VALUE + ': a selection read\'s wait',
    ('platform/gtk/gtk_backend.cpp', 'RunEndingWatch'): BY_VALUE + ': a watch\'s end',
}

# Words by which a comment names who sets a hook.
SETTER = re.compile(r'\b(set|sets|installed|installs|install|fills|filled)\b', re.IGNORECASE)


def blank_comments_and_strings(src):
    """[src] with comments and the insides of literals blanked (newlines
    kept, so offsets and line numbers stay)."""
    out = []
    i, n = 0, len(src)
    while i < n:
        if src.startswith('//', i):
            j = src.find('\n', i)
            j = n if j < 0 else j
            out.append(' ' * (j - i))
            i = j
        elif src.startswith('/*', i):
            j = src.find('*/', i + 2)
            j = n if j < 0 else j + 2
            out.append(re.sub(r'[^\n]', ' ', src[i:j]))
            i = j
        elif src[i] in '"\'' and not (src[i] == '\'' and i > 0 and src[i - 1].isalnum()):
            quote = src[i]
            m = re.match(r'R"([^(\s]*)\(', src[i - 1:]) if quote == '"' and i > 0 and src[i - 1] == 'R' else None
            if m:
                end = src.find(')' + m.group(1) + '"', i)
                j = n if end < 0 else end + len(m.group(1)) + 2
            else:
                j = i + 1
                while j < n and src[j] != quote and src[j] != '\n':
                    j += 2 if src[j] == '\\' else 1
                j = min(j + 1, n)
            out.append(quote + re.sub(r'[^\n]', ' ', src[i + 1:j - 1]) + quote)
            i = j
        else:
            out.append(src[i])
            i += 1
    return ''.join(out)


FP_TYPEDEF = re.compile(r'\btypedef\b[^;]*?\(\s*\*\s*(\w+)\s*\)\s*\(')
FP_ALIAS = re.compile(r'\busing\s+(\w+)\s*=[^;]*?\(\s*\*\s*\)\s*\(')
STRUCT_HEAD = re.compile(r'\b(struct|class|union)\s+(?:alignas\([^)]*\)\s*)?(\w+)?[^()]*$')
CODE_HEAD = re.compile(r'(\)|\b(const|noexcept|override|final|mutable|else|do|try))\s*$|->\s*[\w:<>*&\s]+$')
DECL_WORDS = r'(?:(?:extern|static|inline|constexpr|const|thread_local|volatile|mutable)\s+)*'
TYPEDEF_SLOT = re.compile(r'^' + DECL_WORDS + r'(?:const\s+)?(?:\w+::)*(\w+)\s+(?:const\s+)?(\w+)\s*(?:\[[^\]]*\]\s*)*(?:=.*)?$')
DIRECT_SLOT = re.compile(r'\(\s*\*\s*(?:const\s+)?(\w+)\s*(?:\[[^\]]*\]\s*)*\)\s*\(')


def brace_kind(head):
    """What a brace opens, from the text since the last statement: a
    namespace or extern block, a struct (with its name), an enum, an
    initialiser or code."""
    h = head.strip()
    if re.search(r'\bnamespace\b[\w\s:]*$', h) or re.search(r'\bextern\s+"C"\s*$', h):
        return ('scope', None)
    if re.search(r'\benum\b', h) and '(' not in h:
        return ('enum', None)
    m = STRUCT_HEAD.search(h)
    if m and '=' not in h:
        return ('struct', m.group(2) or '')
    if h.endswith('=') or h.endswith(','):
        return ('init', None)
    if h == '' or CODE_HEAD.search(h):
        return ('code', None)
    # Name{...}: a declaration's braced initialiser.
    return ('init', None)


def declarators(statement, typedefs):
    """The names of the function-pointer slots [statement] declares."""
    st = ' '.join(statement.split())
    if re.match(r'^(typedef|using|return|friend|template|static_assert|goto|case)\b', st):
        return []
    names = []
    depth = 0
    for k, ch in enumerate(st):
        if ch == '(':
            m = DIRECT_SLOT.match(st, k) if depth == 0 else None
            if m:
                names.append(m.group(1))
            depth += 1
        elif ch == ')':
            depth -= 1
    m = TYPEDEF_SLOT.match(st)
    if m and m.group(1) in typedefs:
        names.append(m.group(2))
    return names


def comment_before(lines, index):
    """The comment above line [index] (0-based), joined: the comment lines
    above the group of declaration lines it belongs to."""
    text = []
    k = index - 1
    while k >= 0 and lines[k].strip() and not lines[k].strip().startswith('//'):
        k -= 1
    while k >= 0 and lines[k].strip().startswith('//'):
        text.append(lines[k])
        k -= 1
    # A comment at the end of the slot's own line counts too.
    if '//' in lines[index]:
        text.append(lines[index][lines[index].index('//'):])
    return ' '.join(text)


def section_before(lines, index):
    """The [SECTION] heading nearest above line [index], with the comment
    lines that follow it."""
    for k in range(index, -1, -1):
        if '[SECTION]' in lines[k]:
            text = [lines[k]]
            j = k + 1
            while j < len(lines) and lines[j].strip().startswith('//'):
                text.append(lines[j])
                j += 1
            return ' '.join(text)
    return ''


def slots_of(path, typedefs):
    """Every slot of the file: (struct, name, line, struct's line)."""
    src = open(path, encoding='utf-8', errors='replace').read()
    s = blank_comments_and_strings(src)
    found = []
    stack = []
    start = 0
    paren = 0
    init = 0
    i, n = 0, len(s)

    def at_declaration_scope():
        return all(kind in ('scope', 'struct') for kind, _, _ in stack)

    def enclosing_struct():
        for kind, name, line in reversed(stack):
            if kind == 'struct':
                return name, line
        return '', 0

    while i < n:
        c = s[i]
        if c == '#' and s[:i].rstrip(' \t').endswith('\n') or (c == '#' and i == 0):
            # A preprocessor line (and its continuations) is no statement.
            j = i
            while True:
                j = s.find('\n', j)
                if j < 0:
                    j = n
                    break
                if s[j - 1] != '\\':
                    break
                j += 1
            i = j
            start = j
            continue
        if c == '(':
            paren += 1
        elif c == ')':
            paren -= 1
        elif c == '{':
            if init or paren > 0:
                init += 1
            else:
                kind, name = brace_kind(s[start:i])
                if kind == 'init':
                    init = 1
                else:
                    stack.append((kind, name, s.count('\n', 0, i) + 1))
                    start = i + 1
        elif c == '}':
            if init:
                init -= 1
            else:
                if stack:
                    stack.pop()
                start = i + 1
        elif c == ';' and not init and paren <= 0:
            if at_declaration_scope():
                statement = s[start:i]
                struct, struct_line = enclosing_struct()
                for name in declarators(statement, typedefs):
                    m = re.search(r'\b' + re.escape(name) + r'\b', statement)
                    line = s.count('\n', 0, start + (m.start() if m else 0)) + 1
                    found.append((struct, name, line, struct_line))
            start = i + 1
        elif c == ':' and not init and paren <= 0 and re.search(r'\b(public|private|protected)\s*$', s[start:i]):
            start = i + 1
        i += 1
    return found


def engine_files(root):
    files = []
    for folder in FOLDERS:
        for dirpath, _, names in os.walk(os.path.join(root, folder)):
            for name in sorted(names):
                if name.endswith(('.h', '.cpp', '.c')):
                    files.append(os.path.join(dirpath, name))
    return sorted(files)


def check(root):
    files = engine_files(root)
    typedefs = set()
    texts = {}
    for path in files:
        texts[path] = blank_comments_and_strings(open(path, encoding='utf-8', errors='replace').read())
        typedefs.update(FP_TYPEDEF.findall(texts[path]))
        typedefs.update(FP_ALIAS.findall(texts[path]))
    # Globals a header declares extern: their .cpp definitions are no slots
    # of their own.
    declared = set()
    for path in files:
        if path.endswith('.h'):
            for line in texts[path].splitlines():
                if re.match(r'\s*extern\b', line):
                    declared.update(re.findall(r'\w+', line))

    problems = []
    listed = set()
    for path in files:
        rel = os.path.relpath(path, root).replace(os.sep, '/')
        lines = open(path, encoding='utf-8', errors='replace').read().splitlines()
        for struct, name, line, struct_line in slots_of(path, typedefs):
            if rel.endswith('.cpp') and not struct and name in declared:
                continue
            for key in ((rel, struct), (rel, struct, name)):
                if key in NOT_HOOKS and NOT_HOOKS[key]:
                    listed.add(key)
                    break
            else:
                where = f'{rel}:{line}: {struct + "::" if struct else ""}{name}'
                in_table = os.path.basename(rel) == 'hooks.h' or (rel, struct) in TABLES
                if not in_table:
                    problems.append(f'{where} is a function-pointer slot outside the hook tables '
                                    f'(move it into its floor\'s hooks.h, or list it with a reason)')
                    continue
                said = comment_before(lines, line - 1)
                if struct:
                    said += ' ' + comment_before(lines, struct_line - 1)
                said += ' ' + section_before(lines, line - 1)
                if not SETTER.search(said):
                    problems.append(f'{where} says nowhere who sets it')
    for key in NOT_HOOKS:
        # (A tree without the listed file's folder, such as a test's small
        # tree, is not asked for it.)
        if key not in listed and os.path.isdir(os.path.join(root, key[0].split('/')[0])):
            problems.append(f'{" ".join(key)}: listed as no hook, but no such slot')
    return problems


def main():
    if len(sys.argv) != 2:
        raise SystemExit(__doc__)
    problems = check(sys.argv[1])
    for line in problems:
        print(line)
    if problems:
        print(f'{len(problems)} slot problem(s)')
        return 1
    return 0


if __name__ == '__main__':
    sys.exit(main())
