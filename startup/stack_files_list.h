// A stack's stack-files list: one line per stack, its name, a comma and the
// path of the file that holds it. Relative paths are taken from the folder
// of the stack's own file.

#ifndef TS_STARTUP_STACK_FILES_LIST_H
#define TS_STARTUP_STACK_FILES_LIST_H

#include "foundation/foundation.h"

// One entry of the list.
struct TsStackFileEntry
{
    TsStringRef name; // owned
    TsStringRef path; // owned, never empty
};

// Parses [p_text]: every non-empty line divided at its first comma; lines
// without a comma or with an empty path are dropped. [r_entries] is a new
// array of [r_count] entries (free with TsStackFilesFree).
[[nodiscard]] bool TsStackFilesParse(TsStringRef p_text, TsStackFileEntry *&r_entries, uindex_t &r_count);
void TsStackFilesFree(TsStackFileEntry *p_entries, uindex_t p_count);
// The list as text: "name,path" lines.
[[nodiscard]] bool TsStackFilesFormat(const TsStackFileEntry *p_entries, uindex_t p_count, TsStringRef &r_text);
// The path the list [p_list] gives for [p_name] (caseless): as stored when
// it begins with "/" or its second character is ":", or when [p_own_path]
// (the stack's own file) is empty or holds no "/"; otherwise the own path
// up to its last "/" followed by the entry's path. Empty when no entry has
// the name. False only when memory runs out.
bool TsStackFilesGetPath(TsStringRef p_list, TsStringRef p_own_path, TsStringRef p_name, TsStringRef &r_path);

#endif
