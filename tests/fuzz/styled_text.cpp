// Fuzz target: the styled-text array builder. The input is decoded as an
// encoded array (arrayDecode) and, when that gives an array, built into
// paragraphs whose runs must cover their texts; the paragraphs are written
// as a styled-text array again and built a second time to the same texts.
//
// Seeds: arrayEncode of the styledText of fields; tests/text/styled_text_test.cpp
// shows the shapes.

#include "fuzz_support.h"

#include "exec/exec_arrays.h"
#include "script/exec_context.h"
#include "text/block.h"
#include "text/paragraph.h"
#include "text/text_exchange.h"

#include <string>
#include <vector>

namespace
{

const uint8_t *s_input = nullptr;
size_t s_input_size = 0;

[[noreturn]] void Fail(int p_line)
{
    fprintf(stderr, "styled_text: check at line %d failed\n", p_line);
    FILE *t_file = fopen("styled_text-failure", "wb");
    if (t_file != nullptr)
    {
        fwrite(s_input, 1, s_input_size, t_file);
        fclose(t_file);
    }
    signal(SIGABRT, SIG_DFL);
    abort();
}

#define CHECK(x)                                                                                                       \
    do                                                                                                                 \
    {                                                                                                                  \
        if (!(x))                                                                                                      \
            Fail(__LINE__);                                                                                            \
    } while (0)

constexpr int32_t kWhole = 2147483647;

std::vector<std::u16string> Texts(TsParagraph *p_list)
{
    std::vector<std::u16string> t_texts;
    if (p_list == nullptr)
        return t_texts;
    TsParagraph *p = p_list;
    do
    {
        TsStringRef t_text = p->GetInternalStringRef();
        std::u16string t_units;
        for (uindex_t i = 0; i < TsStringGetLength(t_text); i++)
            t_units.push_back(char16_t(TsStringGetCharAtIndex(t_text, i)));
        t_texts.push_back(t_units);
        int32_t t_at = 0;
        TsBlock *b = p->getblocks();
        if (b != nullptr)
        {
            TsBlock *t_head = b;
            do
            {
                CHECK(b->GetOffset() == t_at);
                t_at += b->GetLength();
                b = b->next();
            } while (b != t_head);
            CHECK(t_at == p->gettextlength());
        }
        p = p->next();
    } while (p != p_list);
    return t_texts;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *p_data, size_t p_size)
{
    fuzz_support::Start();
    if (p_size > (1 << 20))
        return 0;
    s_input = p_data;
    s_input_size = p_size;
    TsDataRef t_data = nullptr;
    if (!TsDataCreateWithBytes(p_data, uindex_t(p_size), t_data))
        return 0;
    TsExecContext ctxt;
    TsArrayRef t_array = nullptr;
    TsArraysEvalArrayDecode(ctxt, t_data, t_array);
    TsValueRelease(t_data);
    fuzz_support::Reset();
    if (ctxt.HasError() || t_array == nullptr)
        return 0;
    TsParagraph *t_list = TsFieldImportStyledText(nullptr, t_array);
    TsValueRelease(t_array);
    if (t_list == nullptr)
        return 0;
    std::vector<std::u16string> t_texts = Texts(t_list);
    TsArrayRef t_again = nullptr;
    CHECK(TsFieldExportStyledText(t_list, 0, kWhole, false, false, nullptr, t_again));
    TsParagraph *t_built = TsFieldImportStyledText(nullptr, t_again);
    CHECK(t_built != nullptr);
    // Texts with line feeds split into more paragraphs when built again.
    bool t_simple = true;
    for (const std::u16string &t : t_texts)
        for (char16_t c : t)
            if (c == '\n')
                t_simple = false;
    if (t_simple)
        CHECK(Texts(t_built) == t_texts);
    TsValueRelease(t_again);
    TsFieldFreeParagraphList(t_built);
    TsFieldFreeParagraphList(t_list);
    return 0;
}
