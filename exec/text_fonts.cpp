// The Text module's list of loaded font files and the start using font and
// stop using font operations over fontconfig's application fonts.

#include "exec/exec_text_fonts.h"

#include "graphics/graphics.h"
#include "system/system.h"

namespace
{

// The resolved paths of the loaded files, in load order.
TsStringRef *s_font_files = nullptr;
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
uindex_t TextFontFind(TsStringRef p_path)
{
    for (uindex_t i = 0; i < s_font_file_count; i++)
        if (TsStringIsEqualTo(s_font_files[i], p_path, kTsUnicodeCompareOptionExact))
            return i;
    return s_font_file_count;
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
    for (uindex_t i = 0; i < s_font_file_count; i++)
        t_paths[i] = TsValueRetain(s_font_files[i]);
    r_paths = t_paths;
    r_count = s_font_file_count;
}

void TsTextExecStartUsingFont(TsExecContext &ctxt, TsStringRef p_path, bool p_globally)
{
    (void)p_globally;
    TsAutoStringRef t_resolved;
    if (!TsS_resolvepath(p_path, t_resolved.Out()))
    {
        ctxt.SetTheResultToStaticCString("can't load font file");
        return;
    }
    // Loaded already (in the one scope there is here): nothing more to do.
    if (TextFontFind(t_resolved) < s_font_file_count)
    {
        ctxt.SetTheResultToEmpty();
        return;
    }
    void *t_block = s_font_files;
    uindex_t t_count = s_font_file_count;
    if (!TsMemoryResizeArray(s_font_file_count + 1, sizeof(TsStringRef), t_block, t_count))
    {
        ctxt.SetExecStat(ES_ERROR);
        return;
    }
    s_font_files = static_cast<TsStringRef *>(t_block);
    if (!TextFontAddFile(t_resolved))
    {
        ctxt.SetTheResultToStaticCString("can't load font file");
        return;
    }
    s_font_files[s_font_file_count++] = TsValueRetain(t_resolved.Get());
    ctxt.SetTheResultToEmpty();
}

void TsTextExecStopUsingFont(TsExecContext &ctxt, TsStringRef p_path)
{
    TsAutoStringRef t_resolved;
    uindex_t t_index = s_font_file_count;
    if (TsS_resolvepath(p_path, t_resolved.Out()))
        t_index = TextFontFind(t_resolved);
    if (t_index == s_font_file_count)
    {
        ctxt.SetTheResultToStaticCString("can't unload font file");
        return;
    }
    TsValueRelease(s_font_files[t_index]);
    for (uindex_t i = t_index + 1; i < s_font_file_count; i++)
        s_font_files[i - 1] = s_font_files[i];
    s_font_file_count--;
    // fontconfig removes application fonts only all at once: the others
    // are added again.
    TsGFontListClearFiles();
    for (uindex_t i = 0; i < s_font_file_count; i++)
        (void)TextFontAddFile(s_font_files[i]);
    ctxt.SetTheResultToEmpty();
}
