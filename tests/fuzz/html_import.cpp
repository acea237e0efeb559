// Fuzz target: the HTML reader. The first byte picks native or UTF-8
// input; the rest is read into paragraphs. Every paragraph's runs must cover
// its text; the paragraphs are written as HTML, as a styled-text array and
// as RTF, and the HTML written is read back and written again to the same
// bytes (the reader's own dialect round trips). The styled-text array is
// built back into paragraphs whose texts equal the first.
//
// Seeds: any HTML files; tests/text/html_import_test.cpp holds many small ones.

#include "fuzz_support.h"

#include "text/block.h"
#include "text/paragraph.h"
#include "text/text_exchange.h"

#include <string>
#include <vector>

namespace
{

// Borrowed from the fuzzer for the current input and set before the first CHECK, since Fail has no
// other way to reach the bytes it dumps.
const uint8_t *s_input = nullptr;
size_t s_input_size = 0;

// The input goes to disk first because nothing after abort can save it. SIGABRT is then put back
// to its default action, so no installed handler runs in between.
[[noreturn]] void Fail(int p_line)
{
    fprintf(stderr, "html_import: check at line %d failed\n", p_line);
    FILE *t_file = fopen("html_import-failure", "wb");
    if (t_file != nullptr)
    {
        fwrite(s_input, 1, s_input_size, t_file);
        fclose(t_file);
    }
    signal(SIGABRT, SIG_DFL);
    abort();
}

// The do/while wrapper makes the macro one statement, which lets it stand unbraced under the else
// in CheckRuns. __LINE__ expands where CHECK is used, so the report points at the failed check.
#define CHECK(x)                                                                                                       \
    do                                                                                                                 \
    {                                                                                                                  \
        if (!(x))                                                                                                      \
            Fail(__LINE__);                                                                                            \
    } while (0)

constexpr int32_t kWhole = 2147483647;

// Both the paragraphs and their blocks are circular lists, so each walk ends on meeting its head
// again, and p_list must not be null. Runs have to tile the text: for six characters, runs at 0
// and 3 of length 3 each bring t_at to 6, while a second run at 4 fails.
void CheckRuns(TsParagraph *p_list)
{
    TsParagraph *p = p_list;
    do
    {
        int32_t t_length = p->gettextlength();
        TsBlock *b = p->getblocks();
        if (b != nullptr)
        {
            int32_t t_at = 0;
            TsBlock *t_head = b;
            do
            {
                CHECK(b->GetOffset() == t_at);
                // Without this, lengths such as 5, -2 and 3 at offsets 0, 5 and 3 would still add
                // up to a text of 6. An empty run is accepted.
                CHECK(b->GetLength() >= 0);
                t_at += b->GetLength();
                b = b->next();
            } while (b != t_head);
            CHECK(t_at == t_length);
        }
        else
            CHECK(t_length == 0);
        p = p->next();
    } while (p != p_list);
}

// One string per paragraph in list order, so comparing two results also compares the number of
// paragraphs.
std::vector<std::string> Texts(TsParagraph *p_list)
{
    std::vector<std::string> t_texts;
    TsParagraph *p = p_list;
    do
    {
        char *t_utf8 = nullptr;
        uindex_t t_count = 0;
        CHECK(TsStringConvertToUTF8(p->GetInternalStringRef(), t_utf8, t_count));
        // The explicit count keeps any NUL inside the text.
        t_texts.emplace_back(t_utf8, t_count);
        TsMemoryDeallocate(t_utf8);
        p = p->next();
    } while (p != p_list);
    return t_texts;
}

std::string Html(TsParagraph *p_list)
{
    TsDataRef t_data = nullptr;
    CHECK(TsFieldExportHtml(p_list, 0, kWhole, false, nullptr, t_data));
    std::string t_html(reinterpret_cast<const char *>(TsDataGetBytePtr(t_data)), TsDataGetLength(t_data));
    TsValueRelease(t_data);
    return t_html;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *p_data, size_t p_size)
{
    fuzz_support::Start();
    // A lone selector byte passes, so empty HTML must also import to a non-null list.
    if (p_size < 1 || p_size > (1 << 20))
        return 0;
    s_input = p_data;
    s_input_size = p_size;
    bool t_utf8 = (p_data[0] & 1) != 0;
    TsParagraph *t_list =
        TsFieldImportHtml(nullptr, reinterpret_cast<const char *>(p_data + 1), uint32_t(p_size - 1), t_utf8);
    CHECK(t_list != nullptr);
    CheckRuns(t_list);

    std::string t_html = Html(t_list);
    // The exported HTML is read as native text, whichever way the input was read.
    TsParagraph *t_again = TsFieldImportHtml(nullptr, t_html.data(), uint32_t(t_html.size()), false);
    CHECK(t_again != nullptr);
    CheckRuns(t_again);
    std::string t_html_again = Html(t_again);
    TsParagraph *t_third = TsFieldImportHtml(nullptr, t_html_again.data(), uint32_t(t_html_again.size()), false);
    // The second and third writings are compared, not the first, so the first reading back may
    // still change the HTML, but the next must not.
    CHECK(Html(t_third) == t_html_again);

    TsArrayRef t_array = nullptr;
    CHECK(TsFieldExportStyledText(t_list, 0, kWhole, false, false, nullptr, t_array));
    TsParagraph *t_built = TsFieldImportStyledText(nullptr, t_array);
    CHECK(t_built != nullptr);
    CheckRuns(t_built);
    std::vector<std::string> t_texts = Texts(t_list), t_built_texts = Texts(t_built);
    CHECK(t_texts == t_built_texts);
    TsValueRelease(t_array);

    TsStringRef t_rtf = nullptr;
    CHECK(TsFieldExportRtf(t_list, 0, kWhole, nullptr, t_rtf));
    uindex_t t_rtf_length = 0;
    const char_t *t_rtf_chars = TsStringGetNativeCharPtrAndLength(t_rtf, t_rtf_length);
    // With no native character pointer the reading back is skipped. Otherwise only the runs are
    // checked, as the text is not compared with the first list.
    if (t_rtf_chars != nullptr)
    {
        TsParagraph *t_from_rtf =
            TsFieldImportRtf(nullptr, reinterpret_cast<const char *>(t_rtf_chars), uint32_t(t_rtf_length));
        CHECK(t_from_rtf != nullptr);
        CheckRuns(t_from_rtf);
        TsFieldFreeParagraphList(t_from_rtf);
    }
    TsValueRelease(t_rtf);

    TsFieldFreeParagraphList(t_built);
    TsFieldFreeParagraphList(t_third);
    TsFieldFreeParagraphList(t_again);
    TsFieldFreeParagraphList(t_list);
    return 0;
}
