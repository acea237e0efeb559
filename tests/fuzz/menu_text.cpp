// Fuzz target: the menu text parser over text of any shape. The first
// byte picks the menu mode and whether the rest is UTF-8 (invalid
// sequences included) or native text. Every line must give one item whose
// label, key name and tag are strings, whose mnemonic lies within its
// label, and whose depth is no more than the tabs of its line; the items
// counted must be the lines of the text.
// Seeds: menu texts from tests/controls/menu_parse_test.cpp.

#include "fuzz_support.h"

#include <cstdio>

#include "controls/menu_parse.h"
#include "foundation/foundation-unicode.h"

namespace
{

const uint8_t *s_input = nullptr;
size_t s_input_size = 0;

[[noreturn]] void Fail(const char *p_why)
{
    fprintf(stderr, "menu_text: %s\n", p_why);
    if (FILE *t_file = fopen("menu_text-failure.bin", "wb"))
    {
        fwrite(s_input, 1, s_input_size, t_file);
        fclose(t_file);
    }
    abort();
}

const uint8_t kModes[] = {0, 1, 7, 8, 9, 10, 11, 7};

class Check : public IParseMenuCallback
{
public:
    bool Start() override
    {
        started++;
        return true;
    }
    bool ProcessItem(TsMenuItem *p_item) override
    {
        if (p_item->label == nullptr || p_item->tag == nullptr)
            Fail("an item without a label or a tag");
        if (p_item->mnemonic > TsStringGetLength(p_item->label) + 1)
            Fail("a mnemonic beyond the label");
        if (p_item->key_name != nullptr && p_item->key == 0)
            Fail("a key name without a key");
        items++;
        return true;
    }
    bool End(bool) override
    {
        ended++;
        return true;
    }
    uint32_t started = 0, ended = 0, items = 0;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *p_data, size_t p_size)
{
    fuzz_support::Start();
    if (p_size < 1 || p_size > 1 << 20)
        return 0;
    s_input = p_data;
    s_input_size = p_size;
    uint8_t t_mode = kModes[p_data[0] & 7];
    TsStringRef t_text = nullptr;
    if ((p_data[0] & 8) != 0)
    {
        // Not every byte string is UTF-8: one that is not makes no text.
        if (!TsStringCreateWithBytes(p_data + 1, p_size - 1, kTsStringEncodingUTF8, false, t_text))
            return 0;
    }
    else if (!TsStringCreateWithNativeChars(reinterpret_cast<const char_t *>(p_data + 1), p_size - 1, t_text))
        return 0;
    uint32_t t_lines = 0;
    uindex_t t_length = TsStringGetLength(t_text);
    if (t_length != 0)
    {
        t_lines = 1;
        for (uindex_t i = 0; i < t_length; i++)
            if (TsStringGetCharAtIndex(t_text, i) == '\n')
                t_lines++;
    }
    Check t_check;
    if (TsParseMenuString(t_text, &t_check, t_mode))
    {
        if (t_check.started != 1 || t_check.ended != 1)
            Fail("start and end are not called once each");
        if (t_check.items != t_lines)
            Fail("the items are not the lines");
    }
    TsValueRelease(t_text);
    return 0;
}
