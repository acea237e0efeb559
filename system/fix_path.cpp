// Tidying a path in one left-to-right pass over a UTF-16 copy: "//" loses a
// separator, "/./" its dot, and "/../" the segment before it.

#include "system/system.h"

#include <cstring>

bool TsU_fix_path(TsStringRef p_path, TsStringRef &r_path)
{
    uindex_t t_length = TsStringGetLength(p_path);
    unichar_t *t_chars = nullptr;
    if (!TsMemoryNewArray(t_length, t_chars))
        return false;
    TsStringGetChars(p_path, TsRangeMake(0, t_length), t_chars);

    // Removes [p_count] units at [p_at].
    auto t_erase = [&](uindex_t p_at, uindex_t p_count) {
        memmove(t_chars + p_at, t_chars + p_at + p_count, (t_length - p_at - p_count) * sizeof(unichar_t));
        t_length -= p_count;
    };

    uindex_t i = 0;
    while (i < t_length)
    {
        if (t_chars[i] != '/')
        {
            i++;
            continue;
        }
        if (i + 1 < t_length && t_chars[i + 1] == '/')
        {
            t_erase(i + 1, 1);
            continue;
        }
        if (i + 2 < t_length && t_chars[i + 1] == '.' && t_chars[i + 2] == '/')
        {
            t_erase(i + 1, 2);
            continue;
        }
        if (i + 3 < t_length && t_chars[i + 1] == '.' && t_chars[i + 2] == '.' && t_chars[i + 3] == '/')
        {
            if (i == 0)
            {
                // Nothing lies above the root: "/../c" is "/c".
                t_erase(0, 3);
                continue;
            }
            uindex_t t_previous = i;
            while (t_previous > 0 && t_chars[t_previous - 1] != '/')
                t_previous--;
            if (t_previous > 0)
            {
                // "a/b/../c": from the "/" before b up to the "/" ending "/../".
                t_erase(t_previous, i + 3 - (t_previous - 1));
                i = t_previous - 1;
            }
            else
            {
                // "b/../c": everything up to and including "/../".
                t_erase(0, i + 4);
                i = 0;
            }
            continue;
        }
        i++;
    }

    bool t_success = TsStringCreateWithChars(t_chars, t_length, r_path);
    TsMemoryDeleteArray(t_chars);
    return t_success;
}
