// Process entry of the engine: starts the foundation library, runs start-up
// (X_init), turns the main loop until it quits and shuts down (X_close).
// Until stacks and the project capsule can be loaded, the engine reports on
// the text files its arguments name: characters, storage and distinct words.

#include "foundation/foundation.h"
#include "graphics/graphics.h"
#include "interface/exec_interface.h"
#include "startup/lifecycle.h"
#include "startup/startup.h"

#include <cstdio>
#include <cstring>
#include <unordered_set>
#include <vector>

static bool EngineReadFile(const char *p_path, std::vector<char> &r_bytes)
{
    FILE *t_file = fopen(p_path, "rb");
    if (t_file == nullptr)
        return false;
    char t_buffer[65536];
    size_t t_read;
    while ((t_read = fread(t_buffer, 1, sizeof(t_buffer), t_file)) > 0)
        r_bytes.insert(r_bytes.end(), t_buffer, t_buffer + t_read);
    bool t_ok = ferror(t_file) == 0;
    fclose(t_file);
    return t_ok;
}

// Reports on the UTF-8 text file [p_path]; false when it cannot be read.
static bool EngineReport(const char *p_path)
{
    std::vector<char> t_bytes;
    if (!EngineReadFile(p_path, t_bytes))
    {
        fprintf(stderr, "%s: cannot read %s\n", "engine", p_path);
        return false;
    }
    // Character counts are 32-bit: a longer file would be cut short silently.
    if (t_bytes.size() > UINT32_MAX)
    {
        fprintf(stderr, "%s: %s is too large\n", "engine", p_path);
        return false;
    }
    uindex_t t_units = TsUnicodeCharsMapFromUTF8(t_bytes.data(), uindex_t(t_bytes.size()), nullptr, 0);
    std::vector<unichar_t> t_chars(size_t(t_units) + 1);
    TsUnicodeCharsMapFromUTF8(t_bytes.data(), uindex_t(t_bytes.size()), t_chars.data(), t_units);
    TsAutoStringRef t_text;
    if (!TsStringCreateWithChars(t_chars.data(), t_units, t_text.Out()))
        return false;

    // Words are runs of letters and digits; each becomes a name, and the
    // caseless groups count the distinct words.
    std::vector<TsNameRef> t_words;
    std::unordered_set<TsNameRef> t_keys; // one key per caseless group
    uindex_t t_length = TsStringGetLength(t_text);
    uindex_t t_start = 0;
    for (uindex_t i = 0; i <= t_length; i++)
    {
        unichar_t t_char = i < t_length ? TsStringGetCharAtIndex(t_text, i) : u' ';
        bool t_word_char = (t_char >= u'0' && t_char <= u'9') || (t_char >= u'A' && t_char <= u'Z') ||
                           (t_char >= u'a' && t_char <= u'z') || t_char >= 0xC0;
        if (t_word_char)
            continue;
        if (i > t_start)
        {
            TsAutoStringRef t_word;
            TsNameRef t_name;
            if (TsStringCopySubstring(t_text, TsRangeMake(t_start, i - t_start), t_word.Out()) &&
                TsNameCreate(t_word, t_name))
            {
                t_words.push_back(t_name);
                t_keys.insert(TsNameGetCaselessSearchKey(t_name));
            }
        }
        t_start = i + 1;
    }

    printf("file: %s\n", p_path);
    printf("characters: %u\n", t_length);
    printf("storage: %s\n", TsStringIsNative(t_text) ? "native" : "UTF-16");
    printf("words: %zu\n", t_words.size());
    printf("distinct words (caseless): %zu\n", t_keys.size());
    // Back to UTF-8 through the string's own characters.
    std::vector<unichar_t> t_units_out(size_t(t_length) + 1);
    TsStringGetChars(t_text, TsRangeMake(0, t_length), t_units_out.data());
    uindex_t t_utf8_length = TsUnicodeCharsMapToUTF8(t_units_out.data(), t_length, nullptr, 0);
    std::vector<char> t_utf8(size_t(t_utf8_length) + 1);
    TsUnicodeCharsMapToUTF8(t_units_out.data(), t_length, t_utf8.data(), t_utf8_length);
    printf("text:\n%.*s", int(t_utf8_length), t_utf8.data());
    for (TsNameRef t_word : t_words)
        TsValueRelease(t_word);
    return true;
}

int main(int argc, char *argv[], char *envp[])
{
    if (!TsInitialize())
    {
        fprintf(stderr, "Startup error - %s\n", "cannot initialise the foundation library");
        return -1;
    }
    // The graphics library comes up before start-up so that anything drawn
    // or measured while the engine starts finds its fonts and blend modes.
    if (!TsGraphicsInitialize())
    {
        fprintf(stderr, "Startup error - %s\n", "cannot initialise the graphics library");
        TsGraphicsFinalize();
        TsFinalize();
        return -1;
    }
    TsStartupInterfaceInitialize = TsInterfaceInitialize;
    TsStartupInterfaceFinalize = TsInterfaceFinalize;
    // Until the stack record is linked in, no project's main stack can be
    // loaded: start-up skips the project step.
    TsStartupProjectHook = []() -> uint32_t { return 0; };
    if (!X_init(argc, argv, envp))
    {
        fprintf(stderr, "Startup error - %s\n", "cannot start the engine");
        TsGraphicsFinalize();
        TsFinalize();
        return -1;
    }

    int t_status = 0;
    for (int i = 1; i < argc; i++)
    {
        if (argv[i][0] == '-' || argv[i][0] == '+')
            continue;
        if (!EngineReport(argv[i]))
            t_status = 1;
    }

    while (!Tsquit)
        X_main_loop_iteration();
    int t_code = X_close();
    TsGraphicsFinalize();
    TsFinalize();
    return t_status != 0 ? t_status : t_code;
}
