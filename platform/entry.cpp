// The process entry's run of the application: the foundation library, the
// arguments and environment as strings, start-up, one main-loop turn per
// ApplicationRun callback until the engine stops, and shut-down.

#include "platform/callbacks.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace
{
// A string of UTF-8 [bytes]; invalid sequences decode as replacement
// characters.
bool StringFromUTF8(const char *p_bytes, TsStringRef &r_string)
{
    size_t t_length = strlen(p_bytes);
    if (t_length > 0x7fffffff)
        return false;
    uindex_t t_count = TsUnicodeCharsMapFromUTF8(p_bytes, uindex_t(t_length), nullptr, 0);
    unichar_t *t_chars = nullptr;
    if (!TsMemoryNewArray(t_count + 1, t_chars))
        return false;
    TsUnicodeCharsMapFromUTF8(p_bytes, uindex_t(t_length), t_chars, t_count);
    bool t_made = TsStringCreateWithChars(t_chars, t_count, r_string);
    TsMemoryDeleteArray(t_chars);
    return t_made;
}

void ReleaseStrings(TsStringRef *p_strings, uindex_t p_count)
{
    if (p_strings == nullptr)
        return;
    for (uindex_t i = 0; i < p_count; i++)
        if (p_strings[i] != nullptr)
            TsValueRelease(p_strings[i]);
    TsMemoryDeleteArray(p_strings);
}

// The UTF-8 of [string] on standard error after "Startup error - ".
void ReportStartupError(TsStringRef p_string)
{
    uindex_t t_length = TsStringGetLength(p_string);
    unichar_t *t_chars = nullptr;
    char *t_utf8 = nullptr;
    uindex_t t_size = 0;
    if (TsMemoryNewArray(t_length + 1, t_chars))
    {
        TsStringGetChars(p_string, TsRangeMake(0, t_length), t_chars);
        t_size = TsUnicodeCharsMapToUTF8(t_chars, t_length, nullptr, 0);
        if (TsMemoryNewArray(t_size + 1, t_utf8))
            TsUnicodeCharsMapToUTF8(t_chars, t_length, t_utf8, t_size);
    }
    fprintf(stderr, "Startup error - %.*s\n", t_utf8 != nullptr ? int(t_size) : 0, t_utf8 != nullptr ? t_utf8 : "");
    TsMemoryDeleteArray(t_utf8);
    TsMemoryDeleteArray(t_chars);
}
}

int TsPlatformRunApplication(int p_argc, const char *const *p_argv, const char *const *p_envp)
{
    if (!TsInitialize())
        return -1;

    uindex_t t_argc = p_argc > 0 ? uindex_t(p_argc) : 0;
    uindex_t t_envc = 0;
    while (p_envp != nullptr && p_envp[t_envc] != nullptr)
        t_envc += 1;
    TsStringRef *t_argv = nullptr, *t_envp = nullptr;
    bool t_success = TsMemoryNewArray(t_argc + 1, t_argv) && TsMemoryNewArray(t_envc + 1, t_envp);
    for (uindex_t i = 0; t_success && i < t_argc; i++)
        t_success = StringFromUTF8(p_argv[i], t_argv[i]);
    for (uindex_t i = 0; t_success && i < t_envc; i++)
        t_success = StringFromUTF8(p_envp[i], t_envp[i]);
    if (!t_success)
    {
        ReleaseStrings(t_argv, t_argc);
        ReleaseStrings(t_envp, t_envc);
        TsFinalize();
        return -1;
    }

    // The abort key is watched from before start-up to after shut-down.
    // Without it the engine still runs; only the abort key is not seen.
    (void)TsPlatformInitializeAbortKey();
    int t_exit_code = 0;
    TsStringRef t_error = nullptr;
    TsPlatformCallbackSendApplicationStartup(t_argc, t_argv, t_envp, t_exit_code, t_error);
    if (t_exit_code != 0)
    {
        if (t_error != nullptr)
        {
            ReportStartupError(t_error);
            TsValueRelease(t_error);
        }
    }
    else
    {
        if (t_error != nullptr)
            TsValueRelease(t_error);
        bool t_continue = true;
        while (t_continue)
        {
            t_continue = false;
            TsPlatformCallbackSendApplicationRun(t_continue);
            TsPlatformDrainDeathGrips();
        }
        TsPlatformCallbackSendApplicationShutdown(t_exit_code);
    }

    TsPlatformFinalizeAbortKey();
    ReleaseStrings(t_argv, t_argc);
    ReleaseStrings(t_envp, t_envc);
    TsFinalize();
    return t_exit_code;
}
