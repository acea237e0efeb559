// The field's text operations: a card's whole text replaced and read, a
// range of it replaced by text or by paragraphs, deleted or copied, field
// indices turned into paragraphs, and the chunk descriptions of a range
// ("char 2 to 4 of field 1", "line 3 of field 1").

#include "text/field.h"

#include "objects/card_data.h"
#include "objects/object_globals.h"
#include "objects/rings.h"
#include "objects/undo_list.h"
#include "text/paragraph.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <deque>
#include <vector>

namespace
{

// The largest end of a paragraph's text.
constexpr int32_t kTsFieldMaxParagraphEnd = 0x7ffffffd;

void FreeParagraphs(TsParagraph *p_list)
{
    while (p_list != nullptr)
    {
        TsParagraph *t_pg = p_list;
        TsRingRemove(p_list, t_pg);
        delete t_pg;
    }
}

// The total of the paragraphs' lengths and line ends.
int32_t ListLength(TsParagraph *p_first)
{
    if (p_first == nullptr)
        return 0;
    int64_t t_total = 0;
    TsParagraph *t_pg = p_first;
    do
    {
        t_total += t_pg->gettextlength() + 1;
        t_pg = t_pg->next();
    } while (t_pg != p_first);
    return t_total > INT32_MAX ? INT32_MAX : int32_t(t_total);
}

// [p_count] UTF-16 units as native characters into [r_out]; false when one
// has no native form. ASCII, the common case, is narrowed in one pass.
bool UnitsToNative(const unichar_t *p_units, uindex_t p_count, char_t *r_out)
{
    unichar_t t_any = 0;
    for (uindex_t i = 0; i < p_count; i++)
        t_any |= p_units[i];
    if (t_any < 0x80)
    {
        for (uindex_t i = 0; i < p_count; i++)
            r_out[i] = char_t(p_units[i]);
        return true;
    }
    for (uindex_t i = 0; i < p_count; i++)
    {
        char_t t_char = 0;
        if (!TsUnicodeCharMapToNative(p_units[i], t_char))
            return false;
        r_out[i] = t_char;
    }
    return true;
}

// [p_pieces] joined into one string, native when every character has a
// native form (as appending them to a native text keeps it native), else
// UTF-16.
bool JoinPieces(const std::vector<TsStringPiece> &p_pieces, TsStringRef &r_text)
{
    uint64_t t_total = 0;
    for (const TsStringPiece &t_piece : p_pieces)
        t_total += t_piece.string != nullptr ? TsStringGetLength(t_piece.string) : t_piece.count;
    if (t_total == 0 || t_total + 64 > UINT32_MAX)
        return TsStringCreateByJoining(p_pieces.data(), uindex_t(p_pieces.size()), r_text);
    char_t *t_buffer = nullptr;
    if (!TsMemoryAllocate(size_t(t_total) + 1, reinterpret_cast<void *&>(t_buffer)))
        return false;
    uindex_t t_at = 0;
    bool t_native = true;
    for (const TsStringPiece &t_piece : p_pieces)
    {
        if (t_piece.string == nullptr)
        {
            memcpy(t_buffer + t_at, t_piece.chars, t_piece.count);
            t_at += t_piece.count;
            continue;
        }
        uindex_t t_length = TsStringGetLength(t_piece.string);
        if (const char_t *t_chars = TsStringGetNativeCharPtr(t_piece.string))
            memcpy(t_buffer + t_at, t_chars, t_length);
        else
        {
            // Already UTF-16: its units are read where they are, ASCII
            // taken as it is.
            if (!UnitsToNative(TsStringGetCharPtr(t_piece.string), t_length, t_buffer + t_at))
            {
                t_native = false;
                break;
            }
        }
        t_at += t_length;
    }
    if (!t_native)
    {
        TsMemoryDeallocate(t_buffer);
        return TsStringCreateByJoining(p_pieces.data(), uindex_t(p_pieces.size()), r_text);
    }
    t_buffer[t_at] = 0;
    if (TsStringCreateWithNativeCharsAndRelease(t_buffer, t_at, r_text))
        return true;
    TsMemoryDeallocate(t_buffer);
    return false;
}

} // namespace

// [SECTION] Paragraphs from text

TsParagraph *TsField::texttoparagraphs(TsStringRef p_text)
{
    TsParagraph *t_list = nullptr;
    uindex_t t_length = p_text != nullptr ? TsStringGetLength(p_text) : 0;
    uindex_t t_from = 0;
    for (;;)
    {
        uindex_t t_next = 0;
        bool t_break = p_text != nullptr && TsParagraph::TextFindNextParagraph(p_text, t_from, t_next);
        uindex_t t_end = t_break ? t_next - 1 : t_length;
        if (t_end - t_from > uindex_t(kTsFieldMaxParagraphEnd))
            t_end = t_from + kTsFieldMaxParagraphEnd;
        TsParagraph *t_pg = new TsParagraph;
        if (t_pg == nullptr)
        {
            FreeParagraphs(t_list);
            return nullptr;
        }
        t_pg->setparent(this);
        TsStringRef t_line = nullptr;
        if (p_text == nullptr || !TsStringCopySubstring(p_text, TsRangeMake(t_from, t_end - t_from), t_line) ||
            !t_pg->settext(t_line))
        {
            if (t_line != nullptr)
                TsValueRelease(t_line);
            delete t_pg;
            if (p_text == nullptr)
            {
                // No text: one empty paragraph.
                t_pg = new TsParagraph;
                if (t_pg == nullptr)
                    return nullptr;
                t_pg->setparent(this);
                TsRingAppend(t_list, t_pg);
                return t_list;
            }
            FreeParagraphs(t_list);
            return nullptr;
        }
        TsValueRelease(t_line);
        TsRingAppend(t_list, t_pg);
        if (!t_break)
            break;
        t_from = t_next;
    }
    return t_list;
}

// [SECTION] The whole text of a card

bool TsField::settext(uint32_t p_part, TsStringRef p_text, bool p_formatted)
{
    TsStringRef t_text = p_text;
    TsStringRef t_owned = nullptr;
    if (p_formatted && p_text != nullptr)
    {
        // A paragraph ends at a pair of line feeds; a single one is a space.
        if (!TsStringCreateMutable(0, t_owned))
            return false;
        uindex_t t_length = TsStringGetLength(p_text);
        for (uindex_t i = 0; i < t_length; i++)
        {
            unichar_t c = TsStringGetCharAtIndex(p_text, i);
            bool t_ok = true;
            if (c == '\n' && i + 1 < t_length && TsStringGetCharAtIndex(p_text, i + 1) == '\n')
            {
                t_ok = TsStringAppendChar(t_owned, '\n');
                i++;
            }
            else if (c == '\n')
                t_ok = TsStringAppendChar(t_owned, ' ');
            else
                t_ok = TsStringAppendChar(t_owned, c);
            if (!t_ok)
            {
                TsValueRelease(t_owned);
                return false;
            }
        }
        t_text = t_owned;
    }
    if (m_open_count != 0)
    {
        if (Tsundos != nullptr)
            Tsundos->freeobject(this);
        clearfound();
        if (m_fdata != nullptr && m_paragraphs != nullptr)
            m_fdata->setparagraphs(m_paragraphs);
        unselect(false, true);
    }
    TsParagraph *t_pgs = texttoparagraphs(t_text);
    if (t_owned != nullptr)
        TsValueRelease(t_owned);
    if (t_pgs == nullptr)
        return false;
    setparagraphs(t_pgs, p_part);
    return true;
}

void TsField::setparagraphs(TsParagraph *p_pgs, uint32_t p_part, bool)
{
    if (p_pgs == nullptr)
        return;
    uint32_t t_id = (m_flags & kTsFieldFlagSharedText) != 0 ? 0 : (p_part != 0 ? p_part : currentcardid());
    TsCdata *t_record = getcarddata(m_fdata, t_id, true);
    if (t_record == nullptr)
    {
        FreeParagraphs(p_pgs);
        return;
    }
    bool t_shown = m_open_count != 0 && t_record == m_fdata;
    if (t_shown)
    {
        if (m_paragraphs != nullptr)
            closeparagraphs(m_paragraphs);
        m_paragraphs = nullptr;
        m_toppar = m_focusedpar = m_firstparagraph = m_lastparagraph = nullptr;
    }
    // The old paragraphs of the card go.
    TsParagraph *t_old = t_record->islegacytext() ? nullptr : static_cast<TsParagraph *>(t_record->getparagraphs(this));
    t_record->setparagraphs(p_pgs);
    FreeParagraphs(t_old);
    TsParagraph *t_pg = p_pgs;
    do
    {
        t_pg->setparent(this);
        t_pg = t_pg->next();
    } while (t_pg != p_pgs);
    if (t_shown)
    {
        m_paragraphs = p_pgs;
        openparagraphs();
        do_recompute(true);
        layer_redrawall();
    }
}

void TsField::setparagraphs(TsParagraph *p_pgs, uint32_t p_part, int32_t p_start, int32_t p_end, bool)
{
    if (p_pgs == nullptr)
        return;
    // The range goes, then the paragraphs take its place: the paragraph at
    // the start splits there, joins the first new one, and the last new
    // one joins the split tail.
    if (!settextindex(p_part, p_start, p_end, kTsEmptyString, true))
    {
        FreeParagraphs(p_pgs);
        return;
    }
    TsParagraph *t_list = resolveparagraphs(p_part);
    if (t_list == nullptr)
    {
        FreeParagraphs(p_pgs);
        return;
    }
    int32_t t_start = p_start == INT32_MAX ? ListLength(t_list) - 1 : p_start;
    int32_t t_end = t_start;
    TsParagraph *t_at = indextoparagraph(t_list, t_start, t_end);
    TsParagraph *t_tail = t_at->split(t_start, false);
    if (t_tail == nullptr)
    {
        FreeParagraphs(p_pgs);
        return;
    }
    TsParagraph *t_last = TsRingLast(p_pgs);
    // Link the new paragraphs in between.
    TsParagraph *t_insert_after = t_at;
    while (p_pgs != nullptr)
    {
        TsParagraph *t_pg = p_pgs;
        TsRingRemove(p_pgs, t_pg);
        t_pg->setparent(this);
        if (m_open_count != 0 && t_list == m_paragraphs)
            t_pg->open(getfont());
        t_insert_after->append(t_pg);
        t_insert_after = t_pg;
    }
    bool t_single = t_last == t_at->next();
    t_at->join();
    if (t_single)
        t_at->join();
    else
    {
        t_at->defrag();
        t_last->join(true);
        t_last->defrag();
    }
    if (m_open_count != 0 && t_list == m_paragraphs)
    {
        do_recompute(true);
        layer_redrawall();
    }
}

bool TsField::settextindex(uint32_t p_part, int32_t p_start, int32_t p_end, TsStringRef p_text, bool p_keep_undo)
{
    if (!p_keep_undo && Tsundos != nullptr)
        Tsundos->freeobject(this);
    TsParagraph *t_list = resolveparagraphs(p_part);
    if (t_list == nullptr)
        return false;
    bool t_shown = m_open_count != 0 && t_list == m_paragraphs;
    if (t_shown && m_focusedpar != nullptr)
    {
        clearfound();
        unselect(false, true);
    }
    int32_t t_total = ListLength(t_list);
    if (p_start == INT32_MAX)
        p_start = t_total - 1;
    if (p_start < 0)
        p_start = 0;
    if (p_end < p_start)
        p_end = p_start;
    TsParagraph *t_first = indextoparagraph(t_list, p_start, p_end);
    bool t_restructured = false;
    if (p_start < p_end)
    {
        int32_t t_length = t_first->gettextlength();
        t_first->deletestring(p_start, p_end < t_length ? p_end : t_length);
        if (p_end > t_length)
        {
            // Past its line end: the rest comes out of the paragraphs that
            // follow, the line end with them.
            int32_t t_remaining = p_end - t_length - 1;
            while (t_first->next() != t_list)
            {
                TsParagraph *t_next = t_first->next();
                int32_t t_next_length = t_next->gettextlength();
                if (t_remaining > t_next_length)
                {
                    // Wholly inside: removed, with its line end.
                    if (m_toppar == t_next)
                        m_toppar = t_list;
                    if (m_focusedpar == t_next)
                        m_focusedpar = t_list;
                    if (m_firstparagraph == t_next || m_lastparagraph == t_next)
                        m_firstparagraph = m_lastparagraph = nullptr;
                    TsDLlist *t_head = t_list;
                    t_next->remove(t_head);
                    delete t_next;
                    t_remaining -= t_next_length + 1;
                    t_restructured = true;
                    continue;
                }
                if (t_remaining > 0)
                    t_next->deletestring(0, t_remaining);
                if (m_toppar == t_next)
                    m_toppar = t_list;
                if (m_focusedpar == t_next)
                    m_focusedpar = t_list;
                if (m_firstparagraph == t_next || m_lastparagraph == t_next)
                    m_firstparagraph = m_lastparagraph = nullptr;
                t_first->join();
                t_restructured = true;
                break;
            }
        }
    }
    t_first->setparent(this);
    t_first->setfocusedindex(p_start);
    if (p_text != nullptr && TsStringGetLength(p_text) != 0)
    {
        // The paragraphs a line end in the text splits off come between
        // the first and the one that followed it.
        TsParagraph *t_after = t_first->next();
        if (t_first->finsertnew(p_text))
            t_restructured = true;
        // The new paragraphs belong to the field.
        TsParagraph *t_pg = t_first;
        do
        {
            t_pg->setparent(this);
            if (t_shown && !t_pg->isopen())
                t_pg->open(getfont());
            t_pg = t_pg->next();
        } while (t_pg != t_after && t_pg != t_list);
    }
    t_first->setneedslayout();
    if (!t_shown)
        return true;
    (void)t_restructured;
    recomputechanged();
    layer_redrawall();
    return true;
}

bool TsField::exportastext(uint32_t p_part, int32_t p_start, int32_t p_end, TsStringRef &r_text)
{
    TsParagraph *t_list = resolveparagraphs(p_part);
    // The text is joined once from its pieces, in one walk over the
    // paragraphs: a paragraph wholly inside the range is taken as it is,
    // one cut by the range as a copy of the part inside. The list of
    // pieces keeps its room from one export to the next.
    static const char_t kLineEnd = '\n';
    static std::vector<TsStringPiece> s_pieces;
    std::vector<TsStringPiece> t_pieces;
    t_pieces.swap(s_pieces);
    t_pieces.clear();
    std::deque<TsAutoStringRef> t_parts;
    bool t_ok = true;
    if (t_list != nullptr)
    {
        if (p_start < 0)
            p_start = 0;
        int32_t t_at = 0;
        TsParagraph *t_pg = t_list;
        do
        {
            TsStringRef t_text = t_pg->GetInternalStringRef();
            int32_t t_length = t_text != nullptr ? int32_t(TsStringGetLength(t_text)) : 0;
            int32_t t_from = p_start - t_at, t_to = p_end - t_at;
            if (t_from < 0)
                t_from = 0;
            if (t_to > t_length)
                t_to = t_length;
            if (t_from < t_to)
            {
                if (t_from != 0 || t_to != t_length)
                {
                    t_parts.emplace_back();
                    if (!TsStringCopySubstring(t_text, TsRangeMake(uindex_t(t_from), uindex_t(t_to - t_from)),
                                               t_parts.back().Out()))
                    {
                        t_ok = false;
                        break;
                    }
                    t_text = t_parts.back().Get();
                }
                t_pieces.push_back({t_text, nullptr, 0});
            }
            t_pg = t_pg->next();
            // The line end at t_at + t_length; none after the last
            // paragraph.
            if (t_pg != t_list && t_at + t_length >= p_start && t_at + t_length < p_end)
                t_pieces.push_back({nullptr, &kLineEnd, 1});
            t_at += t_length + 1;
        } while (t_pg != t_list && t_at < p_end);
    }
    TsStringRef t_result = nullptr;
    t_ok = t_ok && JoinPieces(t_pieces, t_result);
    t_pieces.clear();
    t_pieces.swap(s_pieces);
    if (!t_ok)
        return false;
    if (r_text != nullptr)
        TsValueRelease(r_text);
    r_text = t_result;
    return true;
}

TsStringRef TsField::gettextofpart(uint32_t p_part)
{
    TsStringRef t_text = nullptr;
    if (!exportastext(p_part, 0, INT32_MAX, t_text))
        return nullptr;
    return t_text;
}

bool TsField::deletetext(int32_t p_start, int32_t p_end)
{
    return settextindex(0, p_start, p_end, kTsEmptyString, false);
}

TsParagraph *TsField::clonetext(int32_t p_start, int32_t p_end)
{
    TsParagraph *t_list = resolveparagraphs(0);
    if (t_list == nullptr || p_end <= p_start)
        return nullptr;
    int32_t t_start = p_start, t_end = p_end;
    TsParagraph *t_pg = indextoparagraph(t_list, t_start, t_end);
    TsParagraph *t_copies = nullptr;
    for (;;)
    {
        int32_t t_length = t_pg->gettextlength();
        TsParagraph *t_copy = t_pg->copystring(t_start, t_end < t_length ? t_end : t_length);
        if (t_copy == nullptr)
        {
            FreeParagraphs(t_copies);
            return nullptr;
        }
        t_copy->setparent(this);
        TsRingAppend(t_copies, t_copy);
        t_end -= t_length + 1;
        t_start = 0;
        t_pg = t_pg->next();
        // A range that ends just after a line end takes the empty start
        // of the next paragraph, so that the break is copied too.
        if (t_end < 0 || t_pg == t_list)
            break;
    }
    return t_copies;
}

void TsField::clearfound()
{
    if (m_foundlength == 0 && m_foundoffset == 0)
        return;
    m_foundoffset = 0;
    m_foundlength = 0;
    if (Tsfoundfield == this)
        Tsfoundfield = nullptr;
    if (m_open_count != 0)
        layer_redrawall();
}

// [SECTION] Index conversions

TsParagraph *TsField::indextoparagraph(TsParagraph *p_pgs, int32_t &x_start, int32_t &x_end, int32_t *r_line)
{
    if (p_pgs == nullptr)
        return nullptr;
    int32_t t_line = 1;
    TsParagraph *t_pg = p_pgs;
    for (;;)
    {
        int32_t t_length = t_pg->gettextlength();
        if (x_start < t_length + 1)
            break;
        if (t_pg->next() == p_pgs)
        {
            // Past the last paragraph: its end.
            x_start = x_end = t_length;
            break;
        }
        x_start -= t_length + 1;
        x_end -= t_length + 1;
        t_pg = t_pg->next();
        t_line++;
    }
    if (r_line != nullptr)
        *r_line = t_line;
    return t_pg;
}

TsParagraph *TsField::verifyindices(TsParagraph *p_top, int32_t &x_start, int32_t &x_end)
{
    return indextoparagraph(p_top, x_start, x_end);
}

void TsField::verifyindex(TsParagraph *, int32_t &, bool) {}

uint32_t TsField::getpgsize(TsParagraph *p_pgs)
{
    return uint32_t(ListLength(p_pgs != nullptr ? p_pgs : m_paragraphs));
}

int32_t TsField::ytooffset(int32_t p_y)
{
    // Down from the first paragraph until y falls inside one; a y below the
    // text gives the start of the last paragraph.
    TsParagraph *t_pg = m_paragraphs;
    if (t_pg == nullptr)
        return 0;
    int64_t t_y = int64_t(p_y) - t_pg->getheight(m_fixedheight);
    int64_t t_offset = 0;
    while (t_y > 0 && t_pg->next() != m_paragraphs)
    {
        t_offset += t_pg->gettextlength() + 1;
        t_pg = t_pg->next();
        t_y -= t_pg->getheight(m_fixedheight);
    }
    return int32_t(std::min<int64_t>(t_offset, INT32_MAX));
}

void TsField::charstoparagraphs(int32_t p_start, int32_t p_end, TsParagraph *&r_first, TsParagraph *&r_last,
                                uint32_t &r_first_line, uint32_t &r_last_line)
{
    // Each paragraph's running end counts its line end. The walk stops at
    // the last paragraph whatever the range (callers pass ranges inside
    // the text).
    r_first = r_last = m_paragraphs;
    r_first_line = r_last_line = 1;
    if (m_paragraphs == nullptr)
        return;
    TsParagraph *t_pg = m_paragraphs;
    uint32_t t_line = 1;
    int64_t t_end = t_pg->gettextlength() + 1;
    while (t_end < int64_t(p_start) - 1 && t_pg->next() != m_paragraphs)
    {
        t_pg = t_pg->next();
        t_line++;
        t_end += t_pg->gettextlength() + 1;
    }
    r_first = t_pg;
    r_first_line = t_line;
    while (t_end < p_end && t_pg->next() != m_paragraphs)
    {
        t_pg = t_pg->next();
        t_line++;
        t_end += t_pg->gettextlength() + 1;
    }
    r_last = t_pg;
    r_last_line = t_line;
}

void TsField::linestoparagraphs(int32_t p_start_line, int32_t p_end_line, TsParagraph *&r_first,
                                TsParagraph *&r_last)
{
    // The paragraphs numbered from 1; a number past the last gives the
    // last paragraph.
    r_first = r_last = m_paragraphs;
    if (m_paragraphs == nullptr)
        return;
    TsParagraph *t_pg = m_paragraphs;
    int32_t t_line = 1;
    while (t_line < p_start_line && t_pg->next() != m_paragraphs)
    {
        t_pg = t_pg->next();
        t_line++;
    }
    r_first = t_pg;
    while (t_line < p_end_line && t_pg->next() != m_paragraphs)
    {
        t_pg = t_pg->next();
        t_line++;
    }
    r_last = t_pg;
}
