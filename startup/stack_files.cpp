// Stack files: the envelope around a stack record (header, character-set
// byte, a spare byte, an empty legacy string, the record, the end byte 0),
// the main stack of the project, a stack file a script names (found on the
// search path), the two text forms accepted in its place (a script-only
// stack and a script to run), registration among the main stacks, and
// saving with a "~" backup.

#include "startup/dispatch.h"

#include "objects/card.h"
#include "objects/hc_import.h"
#include "objects/logical_font_table.h"
#include "objects/stack.h"
#include "objects/names.h"
#include "objects/object_globals.h"
#include "objects/stack_file_io.h"
#include "script/globals.h"
#include "script/parameter.h"
#include "script/variable.h"
#include "startup/engine_globals.h"
#include "startup/interface_globals.h"
#include "startup/mode_hooks.h"
#include "startup/stack_files_list.h"
#include "startup/uidc.h"
#include "system/replacement_file.h"

#include <new>
#include <cstring>

namespace
{

const char kLegacyMarker[] = "# Tessarin ";
constexpr uint32_t kLegacyHeaderSize = 255;
constexpr uint32_t kNewestReadableVersion = 7000;

void StackFilesSetResult(const char *p_text)
{
    if (Tsresult != nullptr)
        Tsresult->sets(reinterpret_cast<const char_t *>(p_text), uindex_t(strlen(p_text)));
}

bool StackFilesResultIsEmpty()
{
    return Tsresult == nullptr || Tsresult->isclear() || TsValueIsEmpty(Tsresult->getvalueref());
}

// The value of one version character: 0-9, A-Z (10-35), a-z (36-61).
int StackFilesVersionDigit(uint8_t p_char)
{
    if (p_char >= '0' && p_char <= '9')
        return p_char - '0';
    if (p_char >= 'A' && p_char <= 'Z')
        return p_char - 'A' + 10;
    if (p_char >= 'a' && p_char <= 'z')
        return p_char - 'a' + 36;
    return -1;
}

// The three bytes after the header: the character set of the legacy text,
// a spare byte and an empty legacy string with a 2-byte length.
IO_stat StackFilesReadPrologue(TsSystemFileHandle *p_stream, uint8_t &r_charset)
{
    uint8_t t_spare = 0;
    char *t_legacy = nullptr;
    if (IO_read_uint1(r_charset, p_stream) != IO_NORMAL || IO_read_uint1(t_spare, p_stream) != IO_NORMAL ||
        IO_read_cstring_legacy(t_legacy, 2, p_stream) != IO_NORMAL)
    {
        TsMemoryDeallocate(t_legacy);
        return IO_ERROR;
    }
    TsMemoryDeallocate(t_legacy);
    return IO_NORMAL;
}

// Reads the tag 3, the stack record, its substacks and the end byte 0.
IO_stat StackFilesReadRecordAndSubstacks(TsStack *p_stack, TsSystemFileHandle *p_stream, uint32_t p_version,
                                         bool p_check_shared)
{
    uint8_t t_tag = 0;
    if (IO_read_uint1(t_tag, p_stream) != IO_NORMAL || t_tag != 3 ||
        p_stack->load(p_stream, p_version, t_tag) != IO_NORMAL)
        return IO_ERROR;
    if (p_check_shared)
        p_stack->checksharedgroups();
    if (p_stack->load_substacks(p_stream, p_version) != IO_NORMAL)
        return IO_ERROR;
    uint8_t t_end = 0xff;
    if (IO_read_uint1(t_end, p_stream) != IO_NORMAL || t_end != 0)
        return IO_ERROR;
    return IO_NORMAL;
}

// The font table each stack record filled lives only while its records
// are read: it is emptied once the file is read, or has failed.
IO_stat StackFilesReadRecord(TsStack *p_stack, TsSystemFileHandle *p_stream, uint32_t p_version, bool p_check_shared)
{
    IO_stat t_stat = StackFilesReadRecordAndSubstacks(p_stack, p_stream, p_version, p_check_shared);
    TsLogicalFontTableFinish();
    return t_stat;
}

// [SECTION] The stacks a file makes

// A stack path kept tidied ("//", "." and ".." collapsed); one that cannot
// be tidied is kept as given.
void StackFilesSetFileName(TsStack *p_stack, TsStringRef p_path)
{
    TsAutoStringRef t_fixed;
    if (p_path != nullptr && TsU_fix_path(p_path, t_fixed.Out()))
        p_stack->setfilename(t_fixed.Get());
    else
        p_stack->setfilename(p_path);
}

// A new, empty stack under [p_parent] whose file name is [p_filename].
TsStack *StackFilesNewStack(TsObject *p_parent, TsStringRef p_filename)
{
    TsStack *t_stack = new TsStack;
    t_stack->setparent(p_parent);
    StackFilesSetFileName(t_stack, p_filename);
    return t_stack;
}

// Makes [p_stack] the hidden script-only stack [p_name] with the script
// [p_script]; false when it could not be given its name or a card.
bool StackFilesMakeScriptOnly(TsStack *p_stack, TsStringRef p_name, TsStringRef p_script)
{
    TsAutoNameRef t_name;
    if (!TsNameCreate(p_name, t_name.Out()))
        return false;
    p_stack->setname(t_name.Get());
    p_stack->setflag(false, kTsObjectFlagVisible);
    p_stack->setasscriptonly(p_script);
    return p_stack->getcards() != nullptr;
}

// A script to run is a script-only stack whose script the engine runs:
// false when it got no card or its script does not parse.
bool StackFilesMakeScriptToRun(TsStack *p_stack, TsStringRef p_script)
{
    p_stack->setasscriptonly(p_script);
    return p_stack->getcards() != nullptr && p_stack->parsescript(true, true);
}

// [SECTION] Script-only stacks

bool IsBlank(unichar_t p_char)
{
    return p_char == ' ' || p_char == '\t';
}

// A text whose first tokens are the word "script", a quoted name and the
// end of that line: [r_name] and [r_script] (what follows the line).
bool StackFilesParseScriptOnly(TsStringRef p_text, TsStringRef &r_name, TsStringRef &r_script)
{
    uindex_t t_length = TsStringGetLength(p_text);
    uindex_t i = 0;
    // White space and blank lines before the header line.
    while (i < t_length && (IsBlank(TsStringGetCharAtIndex(p_text, i)) || TsStringGetCharAtIndex(p_text, i) == '\n'))
        i++;
    const char *t_word = "script";
    for (const char *c = t_word; *c != '\0'; c++, i++)
    {
        if (i >= t_length)
            return false;
        unichar_t t_char = TsStringGetCharAtIndex(p_text, i);
        if (t_char != unichar_t(*c) && t_char != unichar_t(*c - 'a' + 'A'))
            return false;
    }
    uindex_t t_after_word = i;
    while (i < t_length && IsBlank(TsStringGetCharAtIndex(p_text, i)))
        i++;
    if (i == t_after_word || i >= t_length || TsStringGetCharAtIndex(p_text, i) != '"')
        return false;
    uindex_t t_name_start = ++i;
    while (i < t_length && TsStringGetCharAtIndex(p_text, i) != '"' && TsStringGetCharAtIndex(p_text, i) != '\n')
        i++;
    if (i >= t_length || TsStringGetCharAtIndex(p_text, i) != '"')
        return false;
    uindex_t t_name_end = i++;
    while (i < t_length && IsBlank(TsStringGetCharAtIndex(p_text, i)))
        i++;
    if (i < t_length && TsStringGetCharAtIndex(p_text, i) != '\n')
        return false;
    uindex_t t_script_start = i < t_length ? i + 1 : i;
    return TsStringCopySubstring(p_text, TsRangeMake(t_name_start, t_name_end - t_name_start), r_name) &&
           TsStringCopySubstring(p_text, TsRangeMake(t_script_start, t_length - t_script_start), r_script);
}

// The whole file as text: a byte-order mark chooses UTF-8 or UTF-16 (either
// order); anything else is native text. Line endings become line feeds.
bool StackFilesReadText(TsSystemFileHandle *p_stream, TsStringRef &r_text)
{
    TsAutoValueRef<__TsData> t_data;
    if (TsS_seek_set(p_stream, 0) != IO_NORMAL || IO_read_to_eof(t_data.Out(), p_stream) != IO_NORMAL)
        return false;
    const byte_t *t_bytes = TsDataGetBytePtr(t_data.Get());
    uindex_t t_count = TsDataGetLength(t_data.Get());
    TsStringEncoding t_encoding = kTsStringEncodingNative;
    uindex_t t_skip = 0;
    if (t_count >= 3 && t_bytes[0] == 0xEF && t_bytes[1] == 0xBB && t_bytes[2] == 0xBF)
        t_encoding = kTsStringEncodingUTF8, t_skip = 3;
    else if (t_count >= 2 && t_bytes[0] == 0xFF && t_bytes[1] == 0xFE &&
             !(t_count >= 4 && t_bytes[2] == 0 && t_bytes[3] == 0))
        t_encoding = kTsStringEncodingUTF16LE, t_skip = 2;
    else if (t_count >= 2 && t_bytes[0] == 0xFE && t_bytes[1] == 0xFF)
        t_encoding = kTsStringEncodingUTF16BE, t_skip = 2;
    TsAutoStringRef t_decoded;
    if (!TsStringCreateWithBytes(t_bytes + t_skip, t_count - t_skip, t_encoding, false, t_decoded.Out()))
        return false;
    return TsStringConvertLineEndingsToWendrake(t_decoded.Get(), r_text);
}

} // namespace

// [SECTION] Header

IO_stat readheader(TsSystemFileHandle *p_stream, uint32_t &r_version)
{
    uint8_t t_header[kLegacyHeaderSize + 1];
    if (TsS_readfixed(t_header, 8, p_stream) != IO_NORMAL)
        return IO_ERROR;
    if (memcmp(t_header, "ZOTH", 4) == 0)
    {
        uint32_t t_version = 0;
        for (int i = 4; i < 8; i++)
        {
            int t_digit = StackFilesVersionDigit(t_header[i]);
            if (t_digit < 0)
                return IO_ERROR;
            t_version = t_version * 10 + uint32_t(t_digit);
        }
        r_version = t_version;
        return IO_NORMAL;
    }

    if (TsS_readfixed(t_header + 8, kLegacyHeaderSize - 8, p_stream) != IO_NORMAL)
        return IO_ERROR;
    t_header[kLegacyHeaderSize] = 0;
    uint32_t t_text_length = uint32_t(strlen(reinterpret_cast<const char *>(t_header)));
    uint32_t t_marker_length = sizeof(kLegacyMarker) - 1;
    for (uint32_t p = 0; p + t_marker_length <= t_text_length; p++)
    {
        if (strncasecmp(reinterpret_cast<const char *>(t_header + p), kLegacyMarker, t_marker_length) != 0)
            continue;
        // A text transfer turns the line feed before the marker into CR LF.
        if (p == 0 || t_header[p - 1] != '\n' || (p >= 2 && t_header[p - 2] == '\r'))
        {
            StackFilesSetResult("stack was corrupted by a non-binary file transfer");
            return IO_ERROR;
        }
        // "2.4" after the marker: the major and minor digits.
        if (p + 13 >= t_text_length)
            return IO_ERROR;
        int t_major = int(t_header[p + 11]) - '0', t_minor = int(t_header[p + 13]) - '0';
        if (t_major < 0 || t_major > 9 || t_minor < 0 || t_minor > 9)
            return IO_ERROR;
        r_version = uint32_t(t_major * 1000 + t_minor * 100);
        return IO_NORMAL;
    }
    return IO_ERROR;
}

// [SECTION] The project's main stack

IO_stat TsDispatch::readstartupstack(TsSystemFileHandle *p_stream, TsObject *&r_stack)
{
    uint32_t t_version = 0;
    uint8_t t_charset = 0;
    if (readheader(p_stream, t_version) != IO_NORMAL || StackFilesReadPrologue(p_stream, t_charset) != IO_NORMAL)
        return IO_ERROR;
    TsObject::s_loaded_parent_script_reference = false;
    Tstranslatechars = t_charset != 1;

    TsStack *t_stack = StackFilesNewStack(this, Tscmd);
    if (StackFilesReadRecord(t_stack, p_stream, t_version, false) != IO_NORMAL)
    {
        t_stack->destroy();
        return IO_ERROR;
    }

    // The stack replaces the whole ring.
    while (m_stacks != nullptr)
        destroystack(m_stacks, true);
    appendstack(t_stack);
    // The installer refuses to save the stack it carries.
    Tsmodehomestack = t_stack;
    // Only a stack whose records named a behaviour has any to bind: the
    // walk over every object is skipped otherwise.
    // A behaviour that cannot be bound (its chain loops or runs too deep)
    // leaves its object without it: the stack is read all the same.
    if (TsObject::s_loaded_parent_script_reference)
        (void)t_stack->resolveparentscript();
    r_stack = t_stack;
    return IO_NORMAL;
}

// [SECTION] Reading a stack file

IO_stat TsDispatch::readfile(TsStringRef p_openpath, TsStringRef p_name, TsSystemFileHandle *p_stream,
                             TsObject *&r_stack)
{
    return doreadfile(p_openpath != nullptr ? p_openpath : kTsEmptyString, p_name != nullptr ? p_name : kTsEmptyString,
                      p_stream, r_stack);
}

IO_stat TsDispatch::doreadfile(TsStringRef p_openpath, TsStringRef p_name, TsSystemFileHandle *p_stream,
                               TsObject *&r_stack)
{
    r_stack = nullptr;
    TsObject *t_parent = gethome() != nullptr ? gethome() : this;
    TsStack *t_stack = nullptr;
    TsObject::s_loaded_parent_script_reference = false;

    uint32_t t_version = 0;
    if (readheader(p_stream, t_version) == IO_NORMAL)
    {
        if (t_version > kNewestReadableVersion)
        {
            StackFilesSetResult("stack was produced by a newer version");
            return IO_ERROR;
        }
        uint8_t t_charset = 0;
        if (StackFilesReadPrologue(p_stream, t_charset) != IO_NORMAL)
        {
            StackFilesSetResult("stack is corrupted, check for ~ backup file");
            return IO_ERROR;
        }
        Tstranslatechars = t_charset != 1;
        t_stack = StackFilesNewStack(t_parent, p_openpath);
        if (Tsresult != nullptr)
            Tsresult->clear();
        if (StackFilesReadRecord(t_stack, p_stream, t_version, true) != IO_NORMAL)
        {
            if (StackFilesResultIsEmpty())
                StackFilesSetResult("stack is corrupted, check for ~ backup file");
            if (Tsstaticdefaultstackptr == t_stack)
                Tsstaticdefaultstackptr = gethome();
            if (Tsdefaultstackptr == t_stack)
                Tsdefaultstackptr = gethome();
            bool t_old_lock = Tslockmessages;
            Tslockmessages = true;
            t_stack->destroy();
            Tslockmessages = t_old_lock;
            return IO_ERROR;
        }
    }
    else
    {
        // The text forms.
        if (Tsresult != nullptr)
            Tsresult->clear();
        TsAutoStringRef t_text;
        if (!StackFilesReadText(p_stream, t_text.Out()))
        {
            StackFilesSetResult("unable to read file");
            return IO_ERROR;
        }
        TsAutoStringRef t_name, t_script;
        if (StackFilesParseScriptOnly(t_text.Get(), t_name.Out(), t_script.Out()))
        {
            t_stack = StackFilesNewStack(t_parent, p_openpath);
            if (!StackFilesMakeScriptOnly(t_stack, t_name.Get(), t_script.Get()))
            {
                t_stack->destroy();
                return IO_ERROR;
            }
        }
        else if (gethome() != nullptr)
        {
            // Any other file may be a classic stack: the importer makes a new
            // stack of it or refuses it.
            TsStack *t_imported = nullptr;
            TsStringRef t_log = nullptr;
            IO_stat t_imported_stat = IO_ERROR;
            if (TsS_seek_set(p_stream, 0) == IO_NORMAL)
                t_imported_stat = TsHcImport(TsStringGetLength(p_name) != 0 ? p_name : p_openpath, p_stream,
                                             t_imported, t_log);
            TsValueRelease(Tshcstat);
            Tshcstat = t_log;
            if (t_imported_stat != IO_NORMAL || t_imported == nullptr)
            {
                StackFilesSetResult("file is not a stack");
                return IO_ERROR;
            }
            t_imported->setparent(t_parent);
            StackFilesSetFileName(t_imported, p_openpath);
            t_stack = t_imported;
            TsHcOpenImportStatus(t_imported, Tshcstat);
        }
        else
        {
            // With no main stack at all the file is a script to run, headless.
            Tsnoui = true;
            TsUIDC *t_screen = new (std::nothrow) TsUIDC;
            if (t_screen == nullptr)
                return IO_ERROR;
            delete Tsscreen;
            Tsscreen = t_screen;
            t_stack = StackFilesNewStack(this, p_openpath);
            t_stack->setname_cstring("zotScript");
            TsAutoStringRef t_script_text;
            if (!TsStringFormat(t_script_text.Out(), "%@\n", t_text.Get()) ||
                !StackFilesMakeScriptToRun(t_stack, t_script_text.Get()))
            {
                t_stack->destroy();
                return IO_ERROR;
            }
            appendstack(t_stack);
            Tsstaticdefaultstackptr = Tsdefaultstackptr = t_stack;
            r_stack = t_stack;
            return IO_NORMAL;
        }
    }

    // Registration: a stack of a main stack's name is that stack again, or
    // asks the scripts to reload it.
    TsObject *t_home = gethome();
    if (t_home != nullptr)
    {
        TsObject *t_node = t_home;
        do
        {
            if (t_node->getname() != nullptr && t_stack->getname() != nullptr &&
                TsNameIsEqualTo(t_node->getname(), t_stack->getname(), kTsUnicodeCompareOptionCaseless))
            {
                TsAutoNameRef t_kept(TsValueRetain(t_stack->getname()));
                bool t_old_lock = Tslockmessages;
                Tslockmessages = true;
                t_stack->destroy();
                Tslockmessages = t_old_lock;
                TsStack *t_main = TsStackFromObject(t_node);
                TsStringRef t_filename = t_main != nullptr ? t_main->getfilename() : kTsEmptyString;
                if (t_filename != nullptr && TsStringIsEqualTo(t_filename, p_openpath, kTsUnicodeCompareOptionCaseless))
                {
                    r_stack = t_node;
                    return IO_NORMAL;
                }
                TsCard *t_card = TsDispatchCurrentCard(Tsdefaultstackptr);
                if (t_card != nullptr)
                {
                    TsAutoValue t_main_name;
                    TsParameter t_first, t_second;
                    if (t_node->names(kTsPropertyShortName, t_main_name.Out()))
                    {
                        t_first.setvalueref_argument(t_main_name.Get());
                        t_second.setvalueref_argument(p_openpath);
                        t_first.setnext(&t_second);
                        t_card->message(TsM_reload_stack, &t_first, true, false, false);
                        t_first.setnext(nullptr);
                    }
                }
                // The handler may have replaced or removed the main stack.
                t_home = gethome();
                if (t_home != nullptr)
                {
                    TsObject *t_again = t_home;
                    do
                    {
                        if (t_again->getname() != nullptr &&
                            TsNameIsEqualTo(t_again->getname(), t_kept.Get(), kTsUnicodeCompareOptionCaseless))
                        {
                            r_stack = t_again;
                            return IO_NORMAL;
                        }
                        t_again = static_cast<TsObject *>(t_again->next());
                    } while (t_again != t_home);
                }
                return IO_NORMAL;
            }
            t_node = static_cast<TsObject *>(t_node->next());
        } while (t_node != t_home);
    }

    appendstack(t_stack);
    t_stack->extraopen(false);
    // As at start-up: an unbound behaviour does not undo the read.
    if (TsObject::s_loaded_parent_script_reference)
        (void)t_stack->resolveparentscript();
    r_stack = t_stack;
    return IO_NORMAL;
}

// [SECTION] Finding a stack file

namespace
{

// The folder part of [p_path] (up to its last "/"), or empty.
bool StackFilesFolderOf(TsStringRef p_path, TsStringRef &r_folder)
{
    uindex_t t_slash = 0;
    if (p_path == nullptr || !TsStringLastIndexOfChar(p_path, '/', TsStringGetLength(p_path), kTsUnicodeCompareOptionExact, t_slash))
        return TsStringCopy(kTsEmptyString, r_folder);
    return TsStringCopySubstring(p_path, TsRangeMake(0, t_slash), r_folder);
}

// Opens [p_path] for reading when it is a file; null otherwise.
TsSystemFileHandle *StackFilesOpen(TsStringRef p_path)
{
    if (p_path == nullptr || TsStringIsEmpty(p_path) || !TsS_exists(p_path, true))
        return nullptr;
    return TsS_open(p_path, kTsOpenModeRead, false, false, 0);
}

// Tries "folder/leaf"; an empty or relative folder is passed over, since a
// folder relative to wherever the engine runs could hold a planted stack.
TsSystemFileHandle *StackFilesTryIn(TsStringRef p_folder, TsStringRef p_leaf, TsStringRef &r_path)
{
    if (p_folder == nullptr || TsStringIsEmpty(p_folder) || TsStringGetCharAtIndex(p_folder, 0) != '/')
        return nullptr;
    TsAutoStringRef t_path;
    if (!TsStringFormat(t_path.Out(), "%@/%@", p_folder, p_leaf))
        return nullptr;
    TsSystemFileHandle *t_handle = StackFilesOpen(t_path.Get());
    if (t_handle != nullptr)
        r_path = t_path.Take();
    return t_handle;
}

} // namespace

IO_stat TsDispatch::loadfile(TsStringRef p_name, TsObject *&r_stack, TsObject *p_referrer)
{
    r_stack = nullptr;
    if (p_name == nullptr || TsStringIsEmpty(p_name))
        return IO_ERROR;
    TsAutoStringRef t_path;
    TsSystemFileHandle *t_handle = nullptr;

    uindex_t t_slash = 0;
    bool t_has_folder = TsStringLastIndexOfChar(p_name, '/', TsStringGetLength(p_name), kTsUnicodeCompareOptionExact, t_slash);
    TsAutoStringRef t_leaf;
    if (!TsStringCopySubstring(p_name, t_has_folder ? TsRangeMake(t_slash + 1, TsStringGetLength(p_name) - t_slash - 1)
                                                    : TsRangeMake(0, TsStringGetLength(p_name)),
                               t_leaf.Out()))
        return IO_ERROR;

    // A full path names its file.
    if (TsStringGetCharAtIndex(p_name, 0) == '/')
    {
        t_handle = StackFilesOpen(p_name);
        if (t_handle != nullptr)
            t_path.Reset(TsValueRetain(p_name));
    }
    else
    {
        // The referring stack's folder (the default stack's when none is
        // named), with the name as given and then its file name; the entry of
        // its stack-file list; the engine's folder; each folder of TSPATH.
        TsStack *t_referrer = TsStackFromObject(p_referrer != nullptr ? p_referrer : Tsdefaultstackptr);
        TsAutoStringRef t_stack_folder;
        if (t_referrer != nullptr && StackFilesFolderOf(t_referrer->getfilename(), t_stack_folder.Out()))
        {
            t_handle = StackFilesTryIn(t_stack_folder.Get(), p_name, t_path.Out());
            if (t_handle == nullptr && t_has_folder)
                t_handle = StackFilesTryIn(t_stack_folder.Get(), t_leaf.Get(), t_path.Out());
        }
        if (t_handle == nullptr && t_referrer != nullptr)
        {
            TsAutoStringRef t_listed;
            if (TsStackFilesGetPath(t_referrer->getstackfiles(), t_referrer->getfilename(), p_name, t_listed.Out()) &&
                !TsStringIsEmpty(t_listed.Get()) &&
                TsStringGetCharAtIndex(t_listed.Get(), 0) == '/')
            {
                t_handle = StackFilesOpen(t_listed.Get());
                if (t_handle != nullptr)
                    t_path.Reset(t_listed.Take());
            }
        }
        if (t_handle == nullptr)
            t_handle = StackFilesTryIn(m_enginedir, t_leaf.Get(), t_path.Out());
        TsAutoStringRef t_search, t_search_name;
        if (t_handle == nullptr && TsStringCreateWithCString("TSPATH", t_search_name.Out()) &&
            TsS_getenv(t_search_name.Get(), t_search.Out()) && t_search.Get() != nullptr)
        {
            uindex_t t_length = TsStringGetLength(t_search.Get());
            uindex_t t_start = 0;
            while (t_handle == nullptr && t_start <= t_length)
            {
                uindex_t t_end = t_start;
                while (t_end < t_length && TsStringGetCharAtIndex(t_search.Get(), t_end) != ':')
                    t_end++;
                TsAutoStringRef t_folder;
                if (TsStringCopySubstring(t_search.Get(), TsRangeMake(t_start, t_end - t_start), t_folder.Out()))
                    t_handle = StackFilesTryIn(t_folder.Get(), t_leaf.Get(), t_path.Out());
                t_start = t_end + 1;
            }
        }
    }
    if (t_handle == nullptr)
        return IO_ERROR;

    IO_stat t_stat = doreadfile(t_path.Get(), p_name, t_handle, r_stack);
    TsS_close(t_handle);
    return t_stat;
}

// [SECTION] Saving

namespace
{

// The path to save to: [p_path], else the stack's file name.
bool StackFilesSavePath(TsStack *p_stack, TsStringRef p_path, TsStringRef &r_path)
{
    if (p_path != nullptr && !TsStringIsEmpty(p_path))
    {
        r_path = TsValueRetain(p_path);
        return true;
    }
    TsStringRef t_own = p_stack->getfilename();
    if (t_own == nullptr || TsStringIsEmpty(t_own))
        return false;
    r_path = TsValueRetain(t_own);
    return true;
}

// A relative [x_path] made absolute from the current folder, so that the
// stack's file name still names the file it was saved to once the current
// folder changes; a path that cannot be resolved is kept as it is.
void StackFilesMakeAbsolute(TsAutoStringRef &x_path)
{
    TsAutoStringRef t_resolved;
    if (TsS_resolvepath(x_path, t_resolved.Out()) && !TsStringIsEmpty(t_resolved))
        x_path.Reset(t_resolved.Take());
}

IO_stat StackFilesSaveScriptOnly(TsStack *p_stack, TsStringRef p_path)
{
    TsAutoStringRef t_path;
    if (!StackFilesSavePath(p_stack, p_path, t_path.Out()))
    {
        StackFilesSetResult("stack does not have a filename");
        return IO_ERROR;
    }
    StackFilesMakeAbsolute(t_path);
    if (TsS_noperm(t_path.Get()))
    {
        StackFilesSetResult("can't open stack script file, no permission");
        return IO_ERROR;
    }
    TsAutoValue t_name;
    TsAutoStringRef t_name_text, t_text;
    TsStringRef t_script = p_stack->getscript() != nullptr ? p_stack->getscript() : kTsEmptyString;
    if (!p_stack->names(kTsPropertyShortName, t_name.Out()) ||
        !TsStringFormat(t_text.Out(), "script \"%@\"\n%@", t_name.Get(), t_script))
        return IO_ERROR;
    // The text goes to a new file beside the old one, which it replaces only
    // once it is complete.
    TsSystemReplacement t_file{nullptr, nullptr, nullptr};
    if (!TsS_openreplacement(t_path.Get(), t_file))
    {
        StackFilesSetResult("can't open stack script file");
        return IO_ERROR;
    }
    char *t_utf8 = nullptr;
    uindex_t t_count = 0;
    bool t_ok = TsStringConvertToUTF8(t_text.Get(), t_utf8, t_count);
    t_ok = t_ok && TsS_write("\xEF\xBB\xBF", 1, 3, t_file.handle) == IO_NORMAL &&
           (t_count == 0 || TsS_write(t_utf8, 1, t_count, t_file.handle) == IO_NORMAL);
    TsMemoryDeallocate(t_utf8);
    if (!t_ok)
        TsS_discardreplacement(t_file);
    else
        t_ok = TsS_commitreplacement(t_file);
    if (!t_ok)
    {
        StackFilesSetResult("error writing stack script file");
        return IO_ERROR;
    }
    StackFilesSetFileName(p_stack, t_path.Get());
    return IO_NORMAL;
}

// The header of a stack file of version [p_version].
IO_stat StackFilesWriteHeader(TsSystemFileHandle *p_file, uint32_t p_version)
{
    if (p_version < 2700)
    {
        char t_header[kLegacyHeaderSize] = {};
        const char t_text[] = "#!/bin/sh\n# Tessarin 2.4 stack\n# The following is not ASCII text,\n"
                              "# so now would be a good time to q out of more\f\nexec ts $0 \"$@\"\n";
        memcpy(t_header, t_text, sizeof(t_text) - 1);
        return IO_write(t_header, 1, kLegacyHeaderSize, p_file);
    }
    const char *t_magic = p_version >= 7000 ? "ZOTH7000" : p_version >= 5500 ? "ZOTH5500" : "ZOTH2700";
    return IO_write(t_magic, 1, 8, p_file);
}

// Saves [p_stack] as a stack file. The stack is written to a new file beside
// the target, which takes the target's name only once it is complete: a
// failure at any step (a folder that takes no file, a full disk, a path
// that names no folder) leaves the old file whole. The complete new file and
// the old one then exchange names in one step, the old file becomes the
// backup ("~") and the backup is removed: whenever the save stops, even
// killed, the file's name holds the whole old stack or the whole new one,
// the backup's name a whole old stack or nothing, and no copy is made.
IO_stat StackFilesSaveStackFile(TsStack *p_stack, TsStringRef p_path)
{
    TsAutoStringRef t_path;
    if (!StackFilesSavePath(p_stack, p_path, t_path.Out()))
    {
        StackFilesSetResult("stack does not have a filename");
        return IO_ERROR;
    }
    StackFilesMakeAbsolute(t_path);
    if (TsS_noperm(t_path.Get()))
    {
        StackFilesSetResult("can't open stack file, no permission");
        return IO_ERROR;
    }
    TsAutoStringRef t_backup;
    if (!TsStringFormat(t_backup.Out(), "%@~", t_path.Get()))
        return IO_ERROR;
    (void)TsS_unlink(t_backup.Get()); // a backup left by an earlier save, if any
    // Neither a failed nor a good save leaves a backup behind; one that
    // cannot be removed stays beside a save whose outcome stands.
    auto t_drop_backup = [&]() { (void)TsS_unlink(t_backup.Get()); };

    // Stack files take their own type and creator while they are created.
    TsStringRef t_old_type = Tsfiletype;
    Tsfiletype = Tsstackfiletype;
    TsSystemReplacement t_replacement{nullptr, nullptr, nullptr};
    bool t_opened = TsS_openreplacement(t_path.Get(), t_replacement);
    Tsfiletype = t_old_type;
    if (!t_opened)
    {
        StackFilesSetResult("can't open stack file");
        t_drop_backup();
        return IO_ERROR;
    }
    TsSystemFileHandle *t_file = t_replacement.handle;

    bool t_ok = StackFilesWriteHeader(t_file, Tsstackfileversion) == IO_NORMAL &&
                IO_write_uint1(1, t_file) == IO_NORMAL && IO_write_uint1(2, t_file) == IO_NORMAL &&
                IO_write_uint2(0, t_file) == IO_NORMAL;
    if (t_ok)
    {
        if (Tsresult != nullptr)
            Tsresult->clear();
        t_ok = p_stack->save(t_file, 0, false) == IO_NORMAL;
        // The table the stack records were written with is done with.
        TsLogicalFontTableFinish();
        if (!t_ok && StackFilesResultIsEmpty())
            StackFilesSetResult("Error writing stack (disk full?)");
        t_ok = t_ok && IO_write_uint1(0, t_file) == IO_NORMAL;
        t_ok = t_ok && TsS_sync(t_file) == IO_NORMAL;
    }
    if (!t_ok)
        TsS_discardreplacement(t_replacement);
    else
    {
        bool t_backup_failed = false;
        t_ok = TsS_commitreplacementkeepingbackup(t_replacement, "~", t_backup_failed);
        if (t_backup_failed)
            StackFilesSetResult("can't open stack backup file");
    }
    if (!t_ok)
    {
        if (StackFilesResultIsEmpty())
            StackFilesSetResult("Error writing stack (disk full?)");
        t_drop_backup();
        return IO_ERROR;
    }
    // Every permission the creation mask allows, without execute where the
    // mask takes away the class's read permission.
    uint16_t t_mask = TsS_getumask();
    uint16_t t_mode = uint16_t(0777 & ~t_mask);
    for (int t_shift = 0; t_shift <= 6; t_shift += 3)
        if ((t_mask & (04 << t_shift)) != 0)
            t_mode = uint16_t(t_mode & ~(01 << t_shift));
    (void)TsS_chmod(t_path.Get(), t_mode); // the file is saved; its mode only follows the umask
    StackFilesSetFileName(p_stack, t_path.Get());
    t_drop_backup();
    return IO_NORMAL;
}

} // namespace

IO_stat TsDispatch::savestack(TsObject *p_stack, TsStringRef p_path)
{
    TsStack *t_stack = TsStackFromObject(p_stack);
    if (t_stack == nullptr || TsModeCheckSaveStack(p_stack, p_path) != 0)
        return IO_ERROR;
    if (t_stack->isscriptonly())
        return StackFilesSaveScriptOnly(t_stack, p_path);
    return StackFilesSaveStackFile(t_stack, p_path);
}
