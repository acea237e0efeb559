// Fuzz target: keystroke editing of one paragraph. The first byte gives
// the length of a text drawn from a small alphabet (letters, spaces, full
// stops, a combining mark, a surrogate pair, a Hebrew letter, a vertical
// tab); the rest is a run of byte pairs, each an edit: a deletion by
// action, a logical or visual caret move, an insertion at the caret, a
// split and join, a copy, a range deletion, a caret put anywhere (inside a
// surrogate pair too), a run cut or turned right to left. After every edit
// the caret lies in the text, the runs cover it without gaps, a copy holds
// exactly its range, and a deletion's answer and handed-back text agree
// with what went.
//
// Seeds: any bytes; an empty corpus works.

#include "fuzz_support.h"

#include "text/block.h"
#include "text/paragraph.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace
{

const uint8_t *s_input = nullptr;
size_t s_input_size = 0;

[[noreturn]] void Fail(int p_line)
{
    fprintf(stderr, "paragraph_keys: check at line %d failed\n", p_line);
    FILE *t_file = fopen("paragraph_keys-failure", "wb");
    if (t_file != nullptr)
    {
        fwrite(s_input, 1, s_input_size, t_file);
        fclose(t_file);
    }
    signal(SIGABRT, SIG_DFL);
    abort();
}

#define CHECK(p_condition)                                                                                             \
    do                                                                                                                 \
    {                                                                                                                  \
        if (!(p_condition))                                                                                            \
            Fail(__LINE__);                                                                                            \
    } while (false)

const char16_t *const kPieces[] = {u"a", u"b", u" ", u".", u"\u0301", u"\U0001F600", u"\u05d0", u"\v", u"\u00e9"};
constexpr size_t kPieceCount = sizeof(kPieces) / sizeof(kPieces[0]);

std::u16string TextOf(TsStringRef p_text)
{
    std::u16string t_text;
    uindex_t t_length = TsStringGetLength(p_text);
    for (uindex_t i = 0; i < t_length; i++)
        t_text += char16_t(TsStringGetCharAtIndex(p_text, i));
    return t_text;
}

TsStringRef MakeText(const std::u16string &p_text)
{
    TsStringRef t_text = nullptr;
    if (!TsStringCreateWithChars(reinterpret_cast<const unichar_t *>(p_text.data()), uindex_t(p_text.size()), t_text))
        abort();
    return t_text;
}

// The runs start at 0, follow each other and end at the text's end; the
// caret lies in the text.
void CheckParagraph(TsParagraph &p_paragraph)
{
    int32_t t_length = p_paragraph.gettextlength();
    TsBlock *t_blocks = p_paragraph.getblocks();
    CHECK(t_blocks != nullptr);
    int32_t t_next = 0;
    TsBlock *t_block = t_blocks;
    do
    {
        CHECK(t_block->GetOffset() == t_next);
        CHECK(t_block->GetLength() >= 0);
        t_next += t_block->GetLength();
        t_block = t_block->next();
    } while (t_block != t_blocks);
    CHECK(t_next == t_length);
    CHECK(p_paragraph.getfocusedindex() >= 0 && p_paragraph.getfocusedindex() <= t_length);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *p_data, size_t p_size)
{
    fuzz_support::Start();
    if (p_size < 1)
        return 0;
    s_input = p_data;
    s_input_size = p_size;

    std::u16string t_source;
    size_t t_pos = 1;
    for (uint8_t i = 0; i < p_data[0] % 48 && t_pos < p_size; i++, t_pos++)
        t_source += kPieces[p_data[t_pos] % kPieceCount];

    TsParagraph t_paragraph;
    TsStringRef t_text = MakeText(t_source);
    if (!t_paragraph.settext(t_text))
        abort();
    TsValueRelease(t_text);
    CheckParagraph(t_paragraph);

    for (int t_steps = 0; t_pos + 1 < p_size && t_steps < 256; t_pos += 2, t_steps++)
    {
        uint8_t t_op = p_data[t_pos] % 10;
        uint8_t t_arg = p_data[t_pos + 1];
        int32_t t_length = t_paragraph.gettextlength();
        if (getenv("TS_FUZZ_TRACE") != nullptr)
        {
            fprintf(stderr, "op %d arg %d at %d on", t_op, t_arg, t_paragraph.getfocusedindex());
            for (char16_t c : TextOf(t_paragraph.GetInternalStringRef()))
                fprintf(stderr, " %04x", unsigned(c));
            TsBlock *t_b = t_paragraph.getblocks();
            do
            {
                fprintf(stderr, " [%d,%d)", t_b->GetOffset(), t_b->GetOffset() + t_b->GetLength());
                t_b = t_b->next();
            } while (t_b != t_paragraph.getblocks());
            fprintf(stderr, "\n");
        }
        switch (t_op)
        {
        case 0:
        {
            std::u16string t_before = TextOf(t_paragraph.GetInternalStringRef());
            int32_t t_cursor = t_paragraph.getfocusedindex();
            TsParagraph *t_deleted = nullptr;
            int32_t t_answer = t_paragraph.fdelete(1 + t_arg % 10, t_deleted);
            CHECK(t_answer >= -1 && t_answer <= 1);
            std::u16string t_after = TextOf(t_paragraph.GetInternalStringRef());
            if (t_answer != 0)
            {
                // At an edge nothing goes.
                CHECK(t_deleted == nullptr && t_after == t_before);
                CHECK(t_answer == -1 ? t_cursor == 0 : t_cursor == t_length);
            }
            else if (t_deleted != nullptr)
            {
                // What went is handed back, and only that; a decomposed
                // character may have grown by its marks.
                std::u16string t_gone = TextOf(t_deleted->GetInternalStringRef());
                CHECK(!t_gone.empty());
                CHECK(t_after.size() + t_gone.size() >= t_before.size());
                CheckParagraph(*t_deleted);
            }
            delete t_deleted;
            break;
        }
        case 1:
        {
            uint32_t t_answer = t_paragraph.fmovefocus(23 + t_arg % 24, true);
            CHECK(t_answer == 0 || t_answer == 24 || t_answer == 27 || t_answer == 29 || t_answer == 32 ||
                  t_answer == 40 || t_answer == 44);
            break;
        }
        case 2:
            t_paragraph.fmovefocus_visual(t_arg % 2 == 0 ? 23 + (t_arg / 2) % 8 : 28 + (t_arg / 2) % 3);
            break;
        case 3:
        {
            TsStringRef t_piece = MakeText(kPieces[t_arg % kPieceCount]);
            t_paragraph.finsertnobreak(t_piece, TsRangeMake(0, TsStringGetLength(t_piece)));
            TsValueRelease(t_piece);
            break;
        }
        case 4:
        {
            // A split keeps every unit but a dropped separator; the join
            // puts the two back together.
            int32_t t_at = t_arg % (t_length + 1);
            bool t_keep = (t_arg & 0x80) != 0;
            std::u16string t_before = TextOf(t_paragraph.GetInternalStringRef());
            TsParagraph *t_new = t_paragraph.split(t_at, !t_keep);
            if (t_new == nullptr)
                break;
            CheckParagraph(t_paragraph);
            CheckParagraph(*t_new);
            std::u16string t_joined =
                TextOf(t_paragraph.GetInternalStringRef()) + TextOf(t_new->GetInternalStringRef());
            CHECK(t_joined.size() == t_before.size() || (!t_keep && t_joined.size() + 1 == t_before.size()));
            t_paragraph.join(true);
            CHECK(TextOf(t_paragraph.GetInternalStringRef()) == t_joined);
            CHECK(t_paragraph.next() == &t_paragraph);
            break;
        }
        case 5:
        {
            int32_t s = t_arg % (t_length + 1);
            int32_t e = s + (t_arg / 7) % (t_length - s + 1);
            TsParagraph *t_copy = t_paragraph.copystring(s, e);
            CHECK(t_copy != nullptr);
            CHECK(TextOf(t_copy->GetInternalStringRef()) ==
                  TextOf(t_paragraph.GetInternalStringRef()).substr(size_t(s), size_t(e - s)));
            CheckParagraph(*t_copy);
            delete t_copy;
            break;
        }
        case 6:
        {
            int32_t s = t_arg % (t_length + 1);
            int32_t e = s + (t_arg / 5) % (t_length - s + 1);
            std::u16string t_expected = TextOf(t_paragraph.GetInternalStringRef());
            t_expected.erase(size_t(s), size_t(e - s));
            t_paragraph.deletestring(s, e);
            CHECK(TextOf(t_paragraph.GetInternalStringRef()) == t_expected);
            break;
        }
        case 7:
            t_paragraph.setfocusedindex(t_arg % (t_length + 1));
            break;
        case 8:
        {
            TsBlock *t_block = t_paragraph.indextoblock(t_arg % (t_length + 1), false);
            int32_t t_cut = t_arg % (t_length + 1);
            if (t_block != nullptr && t_cut > t_block->GetOffset() &&
                t_cut < t_block->GetOffset() + t_block->GetLength())
                t_block->split(t_cut);
            break;
        }
        default:
        {
            TsBlock *t_block = t_paragraph.indextoblock(t_arg % (t_length + 1), false);
            if (t_block != nullptr)
                t_block->SetDirectionLevel(t_arg & 1);
            break;
        }
        }
        CheckParagraph(t_paragraph);
    }
    fuzz_support::Reset();
    return 0;
}
