// The Text module's list of loaded font files and the start using font and
// stop using font operations over fontconfig's application fonts; fields
// take a font of a file loaded or unloaded at once.

#include "exec/exec_text_fonts.h"

#include "graphics/graphics.h"
#include "objects/stack_list.h"
#include "system/system.h"
#include "text/font.h"

namespace
{

// The loaded files: each one's resolved path and whether it was loaded
// globally (for the user's other programs too), the most recent first.
struct LoadedFontFile
{
    TsStringRef path;
    bool globally;
};
LoadedFontFile *s_font_files = nullptr;
uindex_t s_font_file_count = 0;

// [p_path] as a new NUL-terminated UTF-8 native path, freed by the caller;
// false when it cannot be made.
bool TextFontNativePath(TsStringRef p_path, char *&r_path)
{
    TsAutoStringRef t_native;
    if (!TsS_pathtonative(p_path, t_native.Out()))
        return false;
    uint8_t *t_bytes = nullptr;
    uindex_t t_count = 0;
    if (!TsStringConvertToBytes(t_native, kTsStringEncodingUTF8, false, t_bytes, t_count))
        return false;
    void *t_block = nullptr;
    if (!TsMemoryReallocate(t_bytes, size_t(t_count) + 1, t_block))
    {
        TsMemoryDeallocate(t_bytes);
        return false;
    }
    r_path = static_cast<char *>(t_block);
    r_path[t_count] = '\0';
    return true;
}

bool TextFontAddFile(TsStringRef p_path)
{
    char *t_path = nullptr;
    if (!TextFontNativePath(p_path, t_path))
        return false;
    bool t_added = TsGFontListAddFile(t_path);
    TsMemoryDeallocate(t_path);
    return t_added;
}

// The index of [p_path] in the list, or the count when it is not there.
// Paths are compared exactly: the file system tells letter cases apart.
uindex_t TextFontFind(TsStringRef p_path)
{
    for (uindex_t i = 0; i < s_font_file_count; i++)
        if (TsStringIsEqualTo(s_font_files[i].path, p_path, kTsUnicodeCompareOptionExact))
            return i;
    return s_font_file_count;
}

// After the fonts changed: every font description is made again, and the
// open stacks lay out and draw their text in the fonts there are now.
void TextFontRemap()
{
    TsFontRemap();
    if (Tsstacks != nullptr)
        Tsstacks->purgefonts();
}

// Takes entry [p_index] out of the list. fontconfig removes application
// fonts only all at once: the others are added again.
void TextFontUnload(uindex_t p_index)
{
    TsValueRelease(s_font_files[p_index].path);
    for (uindex_t i = p_index + 1; i < s_font_file_count; i++)
        s_font_files[i - 1] = s_font_files[i];
    s_font_file_count--;
    TsGFontListClearFiles();
    // A file gone meanwhile stays listed as it was loaded; unloading it still works.
    for (uindex_t i = s_font_file_count; i > 0; i--)
        (void)TextFontAddFile(s_font_files[i - 1].path);
}

} // namespace

void TsTextGetFontfilesInUse(TsExecContext &ctxt, uindex_t &r_count, TsStringRef *&r_paths)
{
    r_count = 0;
    r_paths = nullptr;
    if (s_font_file_count == 0)
        return;
    TsStringRef *t_paths = nullptr;
    if (!TsMemoryNewArray(s_font_file_count, t_paths))
    {
        ctxt.SetExecStat(ES_ERROR);
        return;
    }
    // The most recently loaded first.
    for (uindex_t i = 0; i < s_font_file_count; i++)
        t_paths[i] = TsValueRetain(s_font_files[i].path);
    r_paths = t_paths;
    r_count = s_font_file_count;
}

void TsTextExecStartUsingFont(TsExecContext &ctxt, TsStringRef p_path, bool p_globally)
{
    TsAutoStringRef t_resolved;
    if (!TsS_resolvepath(p_path, t_resolved.Out()))
    {
        ctxt.SetTheResultToStaticCString("can't load font file");
        return;
    }
    // Loaded already in the same scope: nothing more to do; in the other
    // scope: unloaded first. Both scopes are the process's own
    // application fonts here; the scope asked for is kept.
    uindex_t t_index = TextFontFind(t_resolved);
    bool t_unloaded = false;
    if (t_index < s_font_file_count)
    {
        if (s_font_files[t_index].globally == p_globally)
        {
            ctxt.SetTheResultToEmpty();
            return;
        }
        TextFontUnload(t_index);
        t_unloaded = true;
    }
    uindex_t t_count = s_font_file_count;
    if (!TsMemoryResizeArray(s_font_file_count + 1, s_font_files, t_count))
    {
        ctxt.SetExecStat(ES_ERROR);
        return;
    }
    if (!TextFontAddFile(t_resolved))
    {
        if (t_unloaded)
            TextFontRemap();
        ctxt.SetTheResultToStaticCString("can't load font file");
        return;
    }
    for (uindex_t i = s_font_file_count; i > 0; i--)
        s_font_files[i] = s_font_files[i - 1];
    s_font_files[0] = LoadedFontFile{TsValueRetain(t_resolved.Get()), p_globally};
    s_font_file_count++;
    TextFontRemap();
    ctxt.SetTheResultToEmpty();
}

void TsTextExecStopUsingFont(TsExecContext &ctxt, TsStringRef p_path)
{
    TsAutoStringRef t_resolved;
    if (!TsS_resolvepath(p_path, t_resolved.Out()))
    {
        ctxt.SetTheResultToStaticCString("can't unload font file");
        return;
    }
    // A file not in use is unloaded already.
    uindex_t t_index = TextFontFind(t_resolved);
    if (t_index < s_font_file_count)
    {
        TextFontUnload(t_index);
        TextFontRemap();
    }
    ctxt.SetTheResultToEmpty();
}
