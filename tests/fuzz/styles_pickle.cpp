// Fuzz target: styled text as the clipboard holds it (the "styles" form, a
// pickle of one styled-text object). The input is read as such a pickle;
// when it gives paragraphs their runs must cover their texts, the paragraphs
// pickled again must read back to the same texts, and the plain text, RTF
// and HTML made from the input must be made without fault.
//
// Seeds: TS_FUZZ_WRITE_SEEDS set to a folder makes the first run write
// there the styles of a few HTML documents.

#include "fuzz_support.h"

#include "objects/pasteboard.h"
#include "objects/templates.h"
#include "text/block.h"
#include "text/field.h"
#include "text/paragraph.h"
#include "text/styled_text_object.h"
#include "text/text_exchange.h"

#include <cstdio>
#include <string>
#include <vector>

namespace
{

// The current input, borrowed from the caller and set anew for each run, so that Fail can save it
// from any depth without it being passed down.
const uint8_t *s_input = nullptr;
size_t s_input_size = 0;

// Reports the failed check, saves the input that caused it to the working directory and ends the
// process. If the file cannot be opened the process still aborts.
[[noreturn]] void Fail(int p_line)
{
    fprintf(stderr, "styles_pickle: check at line %d failed\n", p_line);
    FILE *t_file = fopen("styles_pickle-failure", "wb");
    if (t_file != nullptr)
    {
        fwrite(s_input, 1, s_input_size, t_file);
        fclose(t_file);
    }
    // With the default action back in place, abort ends the process at once and no handler
    // installed earlier runs.
    signal(SIGABRT, SIG_DFL);
    abort();
}

// The loop makes the macro one statement, so it can stand in an if without braces. __LINE__
// expands where the macro is used, so the number reported is that of the check itself.
#define CHECK(x)                                                                                                       \
    do                                                                                                                 \
    {                                                                                                                  \
        if (!(x))                                                                                                      \
            Fail(__LINE__);                                                                                            \
    } while (0)

// Collects the text of each paragraph and checks its runs on the way. The list is circular and the
// loop reads before it tests, so p_list must not be null.
std::vector<std::u16string> Texts(TsParagraph *p_list)
{
    std::vector<std::u16string> t_texts;
    TsParagraph *p = p_list;
    do
    {
        TsStringRef t_text = p->GetInternalStringRef();
        std::u16string t_units;
        // A paragraph without a string adds an empty text, which keeps one entry for each
        // paragraph.
        for (uindex_t i = 0; t_text != nullptr && i < TsStringGetLength(t_text); i++)
            t_units.push_back(char16_t(TsStringGetCharAtIndex(t_text, i)));
        t_texts.push_back(t_units);
        int32_t t_at = 0;
        TsBlock *b = p->getblocks();
        if (b != nullptr)
        {
            TsBlock *t_head = b;
            do
            {
                // Runs must follow each other with no gap or overlap: lengths 3 and 4 need offsets
                // 0 and 3, and a paragraph length of 7. A paragraph without blocks skips these
                // checks.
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

// Turns each HTML sample into styles data and writes it raw, in the same form that the fuzz entry
// point reads.
void WriteSeeds(const char *p_folder)
{
    const char *const t_documents[] = {
        "<p><b>bold</b> text</p><p>two</p>",
        "<p><font face=\"Times\" size=\"18\" color=\"#FF0000\"><i>it</i></font>alic</p>",
        "<ol><li>one</li><li>two</li></ol><p align=\"center\">caf&eacute;</p>",
    };
    int t_index = 0;
    for (const char *t_html : t_documents)
    {
        TsStringRef t_value = nullptr;
        TsDataRef t_styles = nullptr;
        if (TsStringCreateWithCString(t_html, t_value) &&
            Tstransferstyleshooks.to_styles(kTsTransferTypeHTML, t_value, t_styles))
        {
            // The index moves on only after a successful conversion, so a failed sample leaves no
            // gap in the file numbers.
            std::string t_path = std::string(p_folder) + "/styles-" + std::to_string(t_index++);
            FILE *t_file = fopen(t_path.c_str(), "wb");
            if (t_file != nullptr)
            {
                fwrite(TsDataGetBytePtr(t_styles), 1, TsDataGetLength(t_styles), t_file);
                fclose(t_file);
            }
            TsValueRelease(t_styles);
        }
        TsValueRelease(t_value);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *p_data, size_t p_size)
{
    static bool s_started = false;
    // Done once for the process. The templates must exist before Tstemplatefield is read below and
    // before any seed is converted.
    if (!s_started)
    {
        fuzz_support::Start();
        if (!TsObjectsCreateTemplates())
            abort();
        const char *t_seeds = getenv("TS_FUZZ_WRITE_SEEDS");
        if (t_seeds != nullptr)
            WriteSeeds(t_seeds);
        s_started = true;
    }
    // The limit is 1048576 bytes, and an input of exactly that size is still run.
    if (p_size > (1 << 20))
        return 0;
    s_input = p_data;
    s_input_size = p_size;
    TsDataRef t_data = nullptr;
    if (!TsDataCreateWithBytes(p_data, uindex_t(p_size), t_data))
        return 0;
    TsField *t_field = dynamic_cast<TsField *>(Tstemplatefield);
    // A null list means the bytes are no readable pickle, which is normal here. The conversions
    // below still run, so they see bad data as well.
    TsParagraph *t_list = TsStyledTextUnpickleParagraphs(t_data, t_field);
    for (TsTransferType t_type : {kTsTransferTypeText, kTsTransferTypeRTF, kTsTransferTypeHTML})
    {
        TsValueRef t_value = nullptr;
        bool t_made = Tstransferstyleshooks.from_styles(t_type, t_data, t_value);
        // Plain text must succeed exactly when the input gave paragraphs. RTF and HTML are let off
        // this rule and only have to return.
        CHECK(t_made == (t_list != nullptr) || t_type != kTsTransferTypeText);
        if (t_value != nullptr)
            TsValueRelease(t_value);
    }
    TsValueRelease(t_data);
    if (t_list != nullptr)
    {
        // Taken before pickling, so the comparison is with the paragraphs as first read.
        std::vector<std::u16string> t_texts = Texts(t_list);
        TsDataRef t_again = nullptr;
        CHECK(TsStyledTextPickle(t_list, t_field, t_again));
        TsParagraph *t_reread = TsStyledTextUnpickleParagraphs(t_again, t_field);
        // The null test must come first because Texts reads its argument at once. Texts also
        // checks the runs of the reread paragraphs.
        CHECK(t_reread != nullptr && Texts(t_reread) == t_texts);
        TsFieldFreeParagraphList(t_reread);
        TsValueRelease(t_again);
        TsFieldFreeParagraphList(t_list);
    }
    fuzz_support::Reset();
    return 0;
}
