// Fuzz target: a field's keystroke actions in any order. The first byte
// gives the number of paragraphs (up to 4), each a few pieces of a small
// alphabet (letters, spaces, a full stop, a combining mark, a surrogate
// pair, a vertical tab); the rest is a run of byte pairs, each an action:
// typing a piece, a deletion by action, a new paragraph, a caret move
// with or without shift, undo, a selection of any range, scrolling, a
// composition step, a tab, typing as keys. After every action each
// paragraph's runs cover its text, the focused, top, first and last
// paragraphs are in the field's ring (or none), and the caret lies in the
// focused paragraph's text.
//
// Seeds: any bytes; an empty corpus works.

#include "fuzz_support.h"

#include "objects/object_globals.h"
#include "objects/stack_list.h"
#include "objects/undo_list.h"
#include "text/block.h"
#include "text/field.h"
#include "text/font.h"
#include "text/paragraph.h"

#include <csignal>
#include <cstdio>
#include <string>
#include <vector>

namespace
{

// The bytes and size of the current run, borrowed from the fuzzer rather than copied, so that Fail
// can write them out from any depth without being handed them.
const uint8_t *s_input = nullptr;
size_t s_input_size = 0;

// Saves the input as field_keys-failure in the working directory before ending the process.
// SIGABRT is put back to its default first, so that abort() ends the process without passing
// through a handler installed earlier.
[[noreturn]] void Fail(int p_line)
{
    fprintf(stderr, "field_keys: check at line %d failed\n", p_line);
    FILE *t_file = fopen("field_keys-failure", "wb");
    if (t_file != nullptr)
    {
        fwrite(s_input, 1, s_input_size, t_file);
        fclose(t_file);
    }
    signal(SIGABRT, SIG_DFL);
    abort();
}

// The do/while wrapper makes the macro a single statement, so it can stand under an unbraced if.
// __LINE__ expands where CHECK is used, so the number reported is that of the failing check.
#define CHECK(p_condition)                                                                                             \
    do                                                                                                                 \
    {                                                                                                                  \
        if (!(p_condition))                                                                                            \
            Fail(__LINE__);                                                                                            \
    } while (false)

// The order matters in one place: the piece holding a line break must stay last, because the entry
// point keeps it out of the starting paragraphs by its index, kPieceCount - 1.
const char16_t *const kPieces[] = {u"a", u"bc", u" ", u".", u"\u0301", u"\U0001F600", u"\v", u"\u05d0", u"x\ny"};
constexpr size_t kPieceCount = sizeof(kPieces) / sizeof(kPieces[0]);

// The caller owns the string returned and must give it back with TsValueRelease. A failure to
// create it aborts, so callers need not test for null.
TsStringRef MakeText(const std::u16string &p_text)
{
    TsStringRef t_text = nullptr;
    if (!TsStringCreateWithChars(reinterpret_cast<const unichar_t *>(p_text.data()), uindex_t(p_text.size()), t_text))
        abort();
    return t_text;
}

// A field opened on paragraphs made here, without a card.
class KeysField : public TsField
{
public:
    // Does by hand what opening on a card would do: each paragraph gets its text and parent before
    // it joins the ring and is opened with the font. The first paragraph becomes both the top and
    // the focused one, and the open count is set directly.
    void Show(const std::vector<std::u16string> &p_lines, TsFont *p_font)
    {
        TsDLlist *t_ring = nullptr;
        for (const std::u16string &t_line : p_lines)
        {
            TsParagraph *t_pg = new TsParagraph;
            TsStringRef t_text = MakeText(t_line);
            if (!t_pg->settext(t_text))
                abort();
            TsValueRelease(t_text);
            t_pg->setparent(this);
            t_pg->appendto(t_ring);
            t_pg->open(p_font);
        }
        m_paragraphs = static_cast<TsParagraph *>(t_ring);
        m_toppar = m_focusedpar = m_paragraphs;
        m_topy = m_focusedy = m_firsty = m_top_margin;
        m_open_count = 1;
    }
    // Takes Show apart: each paragraph is unlinked, closed and deleted until the ring is empty.
    // The member pointers still name deleted paragraphs until they are cleared below, so nothing
    // may use the field's text in between.
    void Hide()
    {
        TsDLlist *t_ring = m_paragraphs;
        while (t_ring != nullptr)
        {
            TsParagraph *t_pg = static_cast<TsParagraph *>(t_ring->remove(t_ring));
            t_pg->close();
            delete t_pg;
        }
        m_paragraphs = m_toppar = m_focusedpar = m_firstparagraph = m_lastparagraph = nullptr;
        m_open_count = 0;
        if (cursorfield == this)
            cursorfield = nullptr;
        cursoron = false;
    }
    void SetTabs()
    {
        m_tabs = new uint16_t[1]{40};
        m_ntabs = 1;
        m_flags |= kTsFieldFlagHasTabs;
    }
    // A null pointer counts as in the ring, since a field may have no first or last paragraph.
    // Where null is not allowed, the caller has to test for it as well. The walk needs a ring that
    // is not empty.
    bool InRing(TsParagraph *p_pg) const
    {
        if (p_pg == nullptr)
            return true;
        TsParagraph *t_pg = m_paragraphs;
        do
        {
            if (t_pg == p_pg)
                return true;
            t_pg = t_pg->next();
        } while (t_pg != m_paragraphs);
        return false;
    }
    // Runs must follow one another without gap or overlap: runs at 0 of length 3 and at 3 of
    // length 2 bring t_next to 5, which must be the paragraph's text length. Empty runs are
    // accepted.
    void Check() const
    {
        CHECK(m_paragraphs != nullptr);
        TsParagraph *t_pg = m_paragraphs;
        do
        {
            int32_t t_next = 0;
            TsBlock *t_block = t_pg->getblocks();
            CHECK(t_block != nullptr);
            do
            {
                CHECK(t_block->GetOffset() == t_next && t_block->GetLength() >= 0);
                t_next += t_block->GetLength();
                t_block = t_block->next();
            } while (t_block != t_pg->getblocks());
            CHECK(t_next == t_pg->gettextlength());
            CHECK(t_pg->getparent() == this);
            t_pg = t_pg->next();
        } while (t_pg != m_paragraphs);
        CHECK(m_focusedpar != nullptr && InRing(m_focusedpar));
        CHECK(InRing(m_toppar) && InRing(m_firstparagraph) && InRing(m_lastparagraph));
        // The caret may equal the text length, which puts it after the last unit.
        CHECK(m_focusedpar->getfocusedindex() >= 0 &&
              m_focusedpar->getfocusedindex() <= m_focusedpar->gettextlength());
    }
    // Counts one unit for the break after each paragraph, starting at -1 because the last has
    // none: lengths 3 and 2 give -1 + 4 + 3 = 6, and a single empty paragraph gives 0.
    int32_t Length() const
    {
        int32_t t_length = -1;
        TsParagraph *t_pg = m_paragraphs;
        do
        {
            t_length += t_pg->gettextlength() + 1;
            t_pg = t_pg->next();
        } while (t_pg != m_paragraphs);
        return t_length;
    }
};

// Made on the first run that needs it and kept for later runs in the same process.
TsFont *s_font = nullptr;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *p_data, size_t p_size)
{
    fuzz_support::Start();
    if (s_font == nullptr)
    {
        TsNameRef t_name = nullptr;
        if (!TsNameCreateWithCString("DejaVu Sans", t_name) || !TsFontCreate(t_name, 0, 12, s_font))
            abort();
        TsValueRelease(t_name);
    }
    if (p_size < 1)
        return 0;
    s_input = p_data;
    s_input_size = p_size;

    // The first byte serves twice: modulo 4 it sets the paragraph count, and its top bit asks for
    // a tab stop. 0x86 (134) gives 1 + 2 = 3 paragraphs with a tab stop.
    size_t t_pos = 1;
    std::vector<std::u16string> t_lines(1 + p_data[0] % 4);
    // Each paragraph takes up to three bytes. A byte that picks the line break, such as 17 (17 % 9
    // = 8), is used up but adds nothing.
    for (std::u16string &t_line : t_lines)
        for (int i = 0; i < 3 && t_pos < p_size; i++, t_pos++)
            if (p_data[t_pos] % kPieceCount != kPieceCount - 1)
                t_line += kPieces[p_data[t_pos] % kPieceCount];

    KeysField *t_field = new KeysField;
    t_field->setrect(TsRectangle{0, 0, 200, 60});
    t_field->setborderwidth(2);
    t_field->setflag(true, kTsObjectFlagTraversalOn);
    if ((p_data[0] & 0x80) != 0)
        t_field->SetTabs();
    t_field->Show(t_lines, s_font);
    t_field->do_recompute(true);
    Tsactivefield = t_field;
    t_field->Check();

    // An odd byte at the end is ignored, and the limit of 128 steps bounds the time one input can
    // take.
    for (int t_steps = 0; t_pos + 1 < p_size && t_steps < 128; t_pos += 2, t_steps++)
    {
        uint8_t t_op = p_data[t_pos] % 11;
        uint8_t t_arg = p_data[t_pos + 1];
        // Cleared at each step so that a shifted caret move does not affect the action after it.
        Tsmodifierstate = 0;
        switch (t_op)
        {
        case 0:
        {
            TsStringRef t_piece = MakeText(kPieces[t_arg % kPieceCount]);
            t_field->finsertnew(0, t_piece, 0);
            TsValueRelease(t_piece);
            break;
        }
        case 1:
            t_field->fdel(1 + t_arg % 9, nullptr, 0);
            break;
        case 2:
            t_field->freturn(21, nullptr, 0);
            break;
        case 3:
            // The top bit sets the modifier while the whole byte picks the action from 23 to 48:
            // 0x80 gives 23 + 128 % 26 = 47 with the modifier on.
            Tsmodifierstate = (t_arg & 0x80) != 0 ? 1 : 0;
            t_field->fmove(23 + t_arg % 26, nullptr, 0);
            break;
        case 4:
            Tsundos->undo();
            break;
        case 5:
        {
            int32_t t_length = t_field->Length();
            // Keeps 0 <= s <= e <= length; the + 1 lets both ends reach the end of the text and
            // avoids a zero divisor in an empty field. With length 10 and argument 200, s = 200 %
            // 11 = 2 and e = 2 + 66 % 9 = 5.
            int32_t s = t_arg % (t_length + 1);
            int32_t e = s + (t_arg / 3) % (t_length - s + 1);
            t_field->seltext(s, e, false);
            break;
        }
        case 6:
            t_field->fscroll(49 + t_arg % 8, nullptr, 0);
            break;
        case 7:
            // These steps come in any order, so a composition may be stopped or deleted with none
            // started. Remainders 2 and 3 both stop it, with bit 2 as the first argument: 6 passes
            // true, 2 passes false.
            switch (t_arg % 4)
            {
            case 0:
                t_field->startcomposition();
                break;
            case 1:
                t_field->deletecomposition();
                break;
            default:
                t_field->stopcomposition((t_arg & 4) != 0, false);
                break;
            }
            break;
        case 8:
            t_field->ftab(16, nullptr, 0);
            break;
        case 9:
        {
            TsStringRef t_piece = MakeText(kPieces[t_arg % kPieceCount]);
            t_field->typetext(t_piece);
            TsValueRelease(t_piece);
            break;
        }
        default:
            t_field->fcenter(47, nullptr, 0);
            break;
        }
        // Checking after each action makes a failure point to the step that broke the field, not
        // to a later one.
        t_field->Check();
    }
    // The modifier state, undo list, composition state and active field are globals that outlast
    // this field, so they are reset before it goes; otherwise a composition left open would carry
    // into the next input.
    Tsmodifierstate = 0;
    Tsundos->freestate();
    TsField::composing = false;
    TsField::composelength = 0;
    Tsactivefield = nullptr;
    t_field->Hide();
    t_field->destroy();
    TsObjectFreeDeleted();
    fuzz_support::Reset();
    return 0;
}
