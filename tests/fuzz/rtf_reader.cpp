// Fuzz target: the RTF reader. The input is read as a document into
// paragraphs, whose runs must cover their texts; the paragraphs are written
// as RTF and read back to the same texts, and written as HTML.
//
// Seeds: any RTF files; tests/text/rtf_reader_test.cpp holds many small ones.

#include "fuzz_support.h"

#include "text/block.h"
#include "text/paragraph.h"
#include "text/rtf_reader.h"
#include "text/text_exchange.h"

#include <string>
#include <vector>

namespace
{

const uint8_t *s_input = nullptr;
size_t s_input_size = 0;

[[noreturn]] void Fail(int p_line)
{
    fprintf(stderr, "rtf_reader: check at line %d failed\n", p_line);
    FILE *t_file = fopen("rtf_reader-failure", "wb");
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
    TsParagraph *t_list = TsFieldImportRtf(nullptr, reinterpret_cast<const char *>(p_data), uint32_t(p_size));
    CHECK(t_list != nullptr);
    std::vector<std::u16string> t_texts = Texts(t_list);

    TsStringRef t_rtf = nullptr;
    CHECK(TsFieldExportRtf(t_list, 0, kWhole, nullptr, t_rtf));
    uindex_t t_length = 0;
    const char_t *t_chars = TsStringGetNativeCharPtrAndLength(t_rtf, t_length);
    CHECK(t_chars != nullptr);
    TsParagraph *t_again = TsFieldImportRtf(nullptr, reinterpret_cast<const char *>(t_chars), uint32_t(t_length));
    CHECK(t_again != nullptr);
    // Text the export writes reads back the same, except that line
    // separators read as paragraph breaks and a trailing empty paragraph
    // is not reported.
    std::vector<std::u16string> t_again_texts = Texts(t_again);
    bool t_simple = true;
    for (const std::u16string &t : t_texts)
        for (char16_t c : t)
            if (c == 0x2028 || c == 0x2029 || c == 0x0B || c == 0)
                t_simple = false;
    if (t_simple && !(t_texts.size() > 1 && t_texts.back().empty()))
        CHECK(t_again_texts == t_texts);
    TsValueRelease(t_rtf);

    TsDataRef t_html = nullptr;
    CHECK(TsFieldExportHtml(t_list, 0, kWhole, true, nullptr, t_html));
    TsValueRelease(t_html);
    TsFieldFreeParagraphList(t_again);
    TsFieldFreeParagraphList(t_list);
    return 0;
}
