// The stack-files list: parsing, formatting and the path for a stack name.

#include "startup/stack_files_list.h"

void TsStackFilesFree(TsStackFileEntry *p_entries, uindex_t p_count)
{
    for (uindex_t i = 0; i < p_count; i++)
    {
        TsValueRelease(p_entries[i].name);
        TsValueRelease(p_entries[i].path);
    }
    TsMemoryDeleteArray(p_entries);
}

bool TsStackFilesParse(TsStringRef p_text, TsStackFileEntry *&r_entries, uindex_t &r_count)
{
    TsStackFileEntry *t_entries = nullptr;
    uindex_t t_count = 0, t_size = 0;
    uindex_t t_length = p_text != nullptr ? TsStringGetLength(p_text) : 0;
    uindex_t t_start = 0;
    bool t_ok = true;
    while (t_ok && t_start < t_length)
    {
        uindex_t t_end = t_start;
        while (t_end < t_length && TsStringGetCharAtIndex(p_text, t_end) != '\n')
            t_end++;
        uindex_t t_comma = t_start;
        while (t_comma < t_end && TsStringGetCharAtIndex(p_text, t_comma) != ',')
            t_comma++;
        // A line needs a comma and something after it.
        if (t_comma < t_end && t_comma + 1 < t_end)
        {
            if (t_count == t_size)
                t_ok = TsMemoryResizeArray(t_size == 0 ? 4 : t_size * 2, t_entries, t_size);
            TsStringRef t_name = nullptr, t_path = nullptr;
            t_ok = t_ok && TsStringCopySubstring(p_text, TsRangeMake(t_start, t_comma - t_start), t_name);
            t_ok = t_ok && TsStringCopySubstring(p_text, TsRangeMake(t_comma + 1, t_end - t_comma - 1), t_path);
            if (t_ok)
                t_entries[t_count++] = TsStackFileEntry{t_name, t_path};
            else
            {
                TsValueRelease(t_name);
                TsValueRelease(t_path);
            }
        }
        t_start = t_end + 1;
    }
    if (!t_ok)
    {
        TsStackFilesFree(t_entries, t_count);
        return false;
    }
    r_entries = t_entries;
    r_count = t_count;
    return true;
}

bool TsStackFilesFormat(const TsStackFileEntry *p_entries, uindex_t p_count, TsStringRef &r_text)
{
    TsAutoStringRef t_text;
    if (!TsStringCreateMutable(0, t_text.Out()))
        return false;
    for (uindex_t i = 0; i < p_count; i++)
        if (!TsStringAppendFormat(t_text.Get(), i == 0 ? "%@,%@" : "\n%@,%@", p_entries[i].name, p_entries[i].path))
            return false;
    return TsStringCopy(t_text.Get(), r_text);
}

bool TsStackFilesGetPath(TsStringRef p_list, TsStringRef p_own_path, TsStringRef p_name, TsStringRef &r_path)
{
    TsStackFileEntry *t_entries = nullptr;
    uindex_t t_count = 0;
    if (!TsStackFilesParse(p_list, t_entries, t_count))
        return false;
    bool t_ok = true;
    TsStringRef t_path = nullptr;
    for (uindex_t i = 0; i < t_count && t_path == nullptr; i++)
    {
        if (!TsStringIsEqualTo(t_entries[i].name, p_name, kTsUnicodeCompareOptionCaseless))
            continue;
        TsStringRef t_entry = t_entries[i].path;
        uindex_t t_slash = 0;
        bool t_absolute = TsStringGetCharAtIndex(t_entry, 0) == '/' ||
                          (TsStringGetLength(t_entry) > 1 && TsStringGetCharAtIndex(t_entry, 1) == ':');
        if (t_absolute || p_own_path == nullptr || TsStringIsEmpty(p_own_path) ||
            !TsStringLastIndexOfChar(p_own_path, '/', TsStringGetLength(p_own_path), kTsUnicodeCompareOptionExact,
                                     t_slash))
            t_path = TsValueRetain(t_entry);
        else
        {
            TsAutoStringRef t_folder;
            t_ok = TsStringCopySubstring(p_own_path, TsRangeMake(0, t_slash + 1), t_folder.Out()) &&
                   TsStringFormat(t_path, "%@%@", t_folder.Get(), t_entry);
        }
    }
    TsStackFilesFree(t_entries, t_count);
    if (!t_ok)
        return false;
    r_path = t_path != nullptr ? t_path : TsValueRetain(kTsEmptyString);
    return true;
}
