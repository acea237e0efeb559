// The field's members and life cycle: construction, copy and destruction,
// opening and closing on cards, the per-card text and scroll records, the
// paragraph lists, positions in the text, tab stops and the small virtual
// operations.

#include "text/field.h"

#include "images/image_control.h"
#include "objects/card.h"
#include "objects/card_data.h"
#include "objects/names.h"
#include "objects/object_globals.h"
#include "objects/rings.h"
#include "objects/stack.h"
#include "objects/undo_list.h"
#include "script/error_codes.h"
#include "script/property_codes.h"
#include "text/font.h"
#include "text/paragraph.h"

#include <climits>

namespace
{

// The width a new field's scrollbars get.
constexpr uint16_t kTsFieldScrollbarWidth = 20;
// The look whose focus border is drawn inside the control.
constexpr uint16_t kTsLookWindows95 = 5;
// Where resolvechars begins its end.
constexpr int32_t kTsFieldIndexMax = INT32_MAX;

TsParagraph *ParagraphsOf(TsCdata *p_data, TsObject *p_owner)
{
    return static_cast<TsParagraph *>(p_data->getparagraphs(p_owner));
}

// The characters of [p_paragraph] between code units [p_from] and [p_to].
int32_t CountCharsIn(TsParagraph *p_paragraph, int32_t p_from, int32_t p_to)
{
    if (p_to <= p_from)
        return 0;
    TsRange t_chars = {0, 0};
    // Characters are graphemes, not code units: "e" followed by U+0301 is two units but counts as
    // one character.
    TsStringUnmapIndices(p_paragraph->GetInternalStringRef(), kTsCharChunkTypeGrapheme,
                         TsRangeMake(uindex_t(p_from), uindex_t(p_to - p_from)), t_chars);
    return int32_t(t_chars.length);
}

// The characters of [p_paragraph].
int32_t CharCount(TsParagraph *p_paragraph)
{
    return CountCharsIn(p_paragraph, 0, p_paragraph->gettextlength());
}

// The code units of the first [p_chars] characters of [p_paragraph].
int32_t UnitsOfChars(TsParagraph *p_paragraph, int32_t p_chars)
{
    if (p_chars <= 0)
        return 0;
    TsRange t_units = {0, 0};
    TsStringMapIndices(p_paragraph->GetInternalStringRef(), kTsCharChunkTypeGrapheme,
                       TsRangeMake(0, uindex_t(p_chars)), t_units);
    int32_t t_end = int32_t(t_units.offset + t_units.length);
    // Asking for more characters than the paragraph holds gives its full length.
    int32_t t_length = p_paragraph->gettextlength();
    return t_end > t_length ? t_length : t_end;
}

// The field index of the end of the text: every paragraph and its line end.
int32_t TextEnd(TsParagraph *p_first)
{
    // Paragraphs "ab" and "c" give 3 + 2 = 5, one more than the last position within the text. The
    // list is a ring and must not be empty.
    int32_t t_total = 0;
    TsParagraph *t_pg = p_first;
    do
    {
        t_total += t_pg->gettextlength() + 1;
        t_pg = t_pg->next();
    } while (t_pg != p_first);
    return t_total;
}

} // namespace

// [SECTION] Lifetime

TsField::TsField()
{
    m_flags |= kTsObjectFlagTraversalOn | kTsFieldFlagFixedHeight;
    m_left_margin = m_right_margin = m_top_margin = m_bottom_margin = narrowmargin;
    m_scrollbarwidth = kTsFieldScrollbarWidth;
    m_label = TsValueRetain(kTsEmptyString);
}

TsField::TsField(const TsField &p_source) : TsControl(p_source)
{
    m_indent = p_source.m_indent;
    m_cursor_movement = p_source.m_cursor_movement;
    m_text_direction = p_source.m_text_direction;
    // The view starts at the top margin; the source's scroll position and its scroll records are
    // not copied here.
    m_topy = m_focusedy = m_firsty = m_top_margin;
    for (int i = 0; i < 2; i++)
    {
        // The first pass handles the vertical scrollbar and the second the horizontal one; the
        // other loops over two bars in this class use the same order.
        TsControl *t_source_bar = i == 0 ? p_source.m_vscrollbar : p_source.m_hscrollbar;
        if (t_source_bar == nullptr)
            continue;
        // The copy gets bars of its own, which take their parent and the 3D, opaque and disabled
        // flags from this field. A bar that cannot be cloned is left out.
        TsControl *t_bar = t_source_bar->clone(false, 0, false);
        if (t_bar == nullptr)
            continue;
        t_bar->setparent(this);
        t_bar->allowmessages(false);
        t_bar->setflag((m_flags & kTsObjectFlag3D) != 0, kTsObjectFlag3D);
        t_bar->setflag((m_flags & kTsObjectFlagOpaque) != 0, kTsObjectFlagOpaque);
        t_bar->setflag((m_flags & kTsObjectFlagDisabled) != 0, kTsObjectFlagDisabled);
        if (Tsfieldscrollbarhooks.embed != nullptr)
            Tsfieldscrollbarhooks.embed(t_bar);
        (i == 0 ? m_vscrollbar : m_hscrollbar) = t_bar;
    }
    m_scrollbarwidth = p_source.m_scrollbarwidth;
    if (p_source.m_ntabs != 0 && p_source.m_tabs != nullptr)
    {
        // The count is set only once the array exists, so a failed allocation leaves the copy
        // without stops rather than with a count and no array. The alignments below follow the
        // same rule.
        m_tabs = new (std::nothrow) uint16_t[p_source.m_ntabs];
        if (m_tabs != nullptr)
        {
            m_ntabs = p_source.m_ntabs;
            for (uint16_t i = 0; i < m_ntabs; i++)
                m_tabs[i] = p_source.m_tabs[i];
        }
    }
    if (p_source.m_nalignments != 0 && p_source.m_alignments != nullptr)
    {
        m_alignments = new (std::nothrow) int32_t[p_source.m_nalignments];
        if (m_alignments != nullptr)
        {
            m_nalignments = p_source.m_nalignments;
            for (uint16_t i = 0; i < m_nalignments; i++)
                m_alignments[i] = p_source.m_alignments[i];
        }
    }
    if (p_source.m_fdata != nullptr)
    {
        TsCdata *t_data = p_source.m_fdata;
        do
        {
            TsCdata *t_copy = new TsCdata(*t_data);
            if (t_copy != nullptr)
            {
                // The copied paragraphs belong to the copy.
                if (!t_copy->islegacytext())
                {
                    TsParagraph *t_pgs = static_cast<TsParagraph *>(t_copy->getparagraphs(this));
                    TsParagraph *t_pg = t_pgs;
                    if (t_pg != nullptr)
                        do
                        {
                            t_pg->setparent(this);
                            t_pg = t_pg->next();
                        } while (t_pg != t_pgs);
                }
                // Appending keeps the records in the source's order, so the source's head record
                // is copied as the head here too.
                TsRingAppend(m_fdata, t_copy);
            }
            t_data = t_data->next();
        } while (t_data != p_source.m_fdata);
    }
    m_label = TsValueRetain(p_source.m_label != nullptr ? p_source.m_label : kTsEmptyString);
    m_state &= ~kTsFieldStateKeyboardFocus;
    m_recompute = false;
}

TsField::~TsField()
{
    // Closing first hands the open paragraphs back to their record, so that freecarddata() below
    // finds them there. It also clears most of the shared pointers to the field.
    while (m_open_count != 0)
        close();
    // The undo list's records of this field hold its saved text.
    if (Tsundos != nullptr)
        Tsundos->freeobject(this);
    // The shared caret and selection state forgets the field.
    if (cursorfield == this)
    {
        cursorfield = nullptr;
        cursoron = false;
    }
    if (selectingfield == this)
        selectingfield = nullptr;
    freecarddata();
    for (int i = 0; i < 2; i++)
    {
        TsControl *&t_bar = i == 0 ? m_vscrollbar : m_hscrollbar;
        uint32_t t_linked = i == 0 ? kTsFieldStateLinkedVScrollbar : kTsFieldStateLinkedHScrollbar;
        if (t_bar == nullptr)
            continue;
        // A linked scrollbar is not the field's to destroy, so only the link is undone, through
        // the hook. The field's own bar is closed as often as it was opened and then destroyed.
        if ((m_state & t_linked) != 0)
        {
            if (Tsfieldscrollbarhooks.link != nullptr)
                Tsfieldscrollbarhooks.link(t_bar, nullptr);
        }
        else
        {
            while (t_bar->getopencount() != 0)
                t_bar->close();
            t_bar->destroy();
        }
        t_bar = nullptr;
    }
    freetabs();
    delete[] m_alignments;
    m_alignments = nullptr;
    if (m_label != nullptr)
        TsValueRelease(m_label);
    if (m_font != nullptr)
        TsFontRelease(m_font);
    // These globals would otherwise keep pointing at a destroyed field.
    if (Tsfoundfield == this)
        Tsfoundfield = nullptr;
    if (Tsactivefield == this)
        Tsactivefield = nullptr;
    if (Tsclickfield == this)
        Tsclickfield = nullptr;
    TsFieldForgetMouse(this);
}

void TsField::freecarddata()
{
    while (m_fdata != nullptr)
    {
        TsCdata *t_data = m_fdata;
        // The record leaves the ring before it is deleted, which also moves m_fdata on, to null
        // after the last one.
        TsRingRemove(m_fdata, t_data);
        delete t_data;
    }
}

void TsField::freetabs()
{
    delete[] m_tabs;
    m_tabs = nullptr;
    m_ntabs = 0;
}

TsControl *TsFieldCreateControl()
{
    return new TsField();
}

TsFieldScrollbarHooks Tsfieldscrollbarhooks = {};

TsControl *TsField::clone(bool p_attach, uint16_t p_position, bool p_invisible)
{
    // The copy receives the text shown now.
    if (m_open_count != 0 && m_fdata != nullptr && m_paragraphs != nullptr)
        m_fdata->setparagraphs(m_paragraphs);
    // The copy constructor takes the text from the records and not from m_paragraphs, which is why
    // the open list was handed to the head record first. A copy that is not attached is the
    // caller's to keep or destroy.
    TsField *t_copy = new TsField(*this);
    if (t_copy != nullptr && p_attach)
        t_copy->attach(p_position, p_invisible);
    return t_copy;
}

bool TsField::visit(TsVisitStyle p_style, uint32_t p_part, TsObjectVisitor *p_visitor)
{
    if (p_style == kTsVisitStyleDepthFirst && !p_visitor->OnField(this))
        return false;
    bool t_shared = (m_flags & kTsFieldFlagSharedText) != 0;
    bool t_continue = true;
    if (m_fdata != nullptr)
    {
        TsCdata *t_data = m_fdata;
        do
        {
            // A shared field has its text in record 0 and ignores p_part. Otherwise part 0 visits
            // the record of every card, and part 12 just that of card 12.
            bool t_qualifies = t_shared ? t_data->getid() == 0 : (p_part == 0 || t_data->getid() == p_part);
            if (t_qualifies)
            {
                // The open list is the head record's text while open.
                if (m_open_count != 0 && t_data == m_fdata && m_paragraphs != nullptr)
                    t_continue = TsCdataParagraphs != nullptr
                                     ? TsCdataParagraphs->visit(m_paragraphs, p_style, p_part, p_visitor)
                                     : true;
                else
                    t_continue = t_data->visitparagraphs(p_style, p_part, p_visitor);
            }
            // The next record is read after the visit, so a visitor must not remove the current
            // record from the ring. A false answer ends the loop and skips whatever would follow.
            t_data = t_data->next();
        } while (t_continue && t_data != m_fdata);
    }
    if (t_continue && p_style == kTsVisitStyleDepthLast)
        t_continue = p_visitor->OnField(this);
    // The field's own scrollbars are written inside its record: they are
    // visited with it.
    if (t_continue && m_vscrollbar != nullptr && (m_state & kTsFieldStateLinkedVScrollbar) == 0)
        t_continue = m_vscrollbar->visit(p_style, p_part, p_visitor);
    if (t_continue && m_hscrollbar != nullptr && (m_state & kTsFieldStateLinkedHScrollbar) == 0)
        t_continue = m_hscrollbar->visit(p_style, p_part, p_visitor);
    return t_continue;
}

// [SECTION] Opening and closing

uint32_t TsField::currentcardid() const
{
    // Answers 0 without a stack or a current card, the same id that shared text is kept under.
    TsStack *t_stack = TsStackFromObject(const_cast<TsField *>(this)->getstack());
    TsCard *t_card = t_stack != nullptr ? t_stack->getcurcard() : nullptr;
    return t_card != nullptr ? t_card->getid() : 0;
}

TsFont *TsField::getfont()
{
    // The font is made on first use and kept until releasefont(). The caller borrows it and must
    // be ready for null, when there is no font name or the font cannot be created.
    if (m_font != nullptr)
        return m_font;
    TsNameRef t_name = nullptr;
    uint16_t t_size = 0, t_style = 0;
    getfontattsnew(t_name, t_size, t_style);
    if (t_name != nullptr && !TsFontCreate(t_name, TsFontStyleFromTextStyle(t_style), t_size, m_font))
        m_font = nullptr;
    return m_font;
}

void TsField::releasefont()
{
    if (m_font != nullptr)
        TsFontRelease(m_font);
    m_font = nullptr;
}

TsFieldScroll *TsField::findvscroll(uint32_t p_id)
{
    if ((m_flags & kTsFieldFlagSharedText) != 0)
        p_id = 0;
    // The pointer leads into m_vscrolls, so it should not be kept across savevscroll(), which may
    // add a record.
    for (TsFieldScroll &t_scroll : m_vscrolls)
        if (t_scroll.id == p_id)
            return &t_scroll;
    return nullptr;
}

void TsField::savevscroll(uint32_t p_id)
{
    if (m_vscrollbar == nullptr)
        return;
    TsFieldScroll *t_record = findvscroll(p_id);
    // No record means not scrolled, so a zero scroll is stored only over an existing record.
    // Without that, a field scrolled back to the top would reopen at its old position.
    if (t_record != nullptr)
        t_record->scroll = m_texty;
    else if (m_texty != 0)
        m_vscrolls.push_back(TsFieldScroll{(m_flags & kTsFieldFlagSharedText) != 0 ? 0 : p_id, m_texty});
}

void TsField::open()
{
    // The menu list state is read before the base class opens the field and put back afterwards,
    // so that it survives the call.
    bool t_menu = (m_state & kTsFieldStateMenuList) != 0;
    TsControl::open();
    if (t_menu)
        m_state |= kTsFieldStateMenuList;
    for (int i = 0; i < 2; i++)
    {
        TsControl *t_bar = i == 0 ? m_vscrollbar : m_hscrollbar;
        uint32_t t_linked = i == 0 ? kTsFieldStateLinkedVScrollbar : kTsFieldStateLinkedHScrollbar;
        if (t_bar != nullptr && (m_state & t_linked) == 0)
            t_bar->open();
    }
    // A count of two or more means the field was already open, as when it is on both the card
    // being left and the one being entered. The old list and its record are remembered until the
    // matching close() finishes them.
    if (m_open_count >= 2)
    {
        m_oldparagraphs = m_paragraphs;
        m_oldfdata = m_fdata;
        // The scroll must be saved now, while m_fdata is still the old card's record and m_texty
        // still its position; opening the new paragraphs sets m_texty to 0.
        if (m_fdata != nullptr)
            savevscroll(m_fdata->getid());
        if (Tsfoundfield == this)
        {
            // The found range is an offset into the text being replaced, so it does not carry
            // over.
            m_foundoffset = 0;
            m_foundlength = 0;
            Tsfoundfield = nullptr;
        }
    }
    else
    {
        m_oldparagraphs = nullptr;
        m_oldfdata = nullptr;
        setsbrects();
    }
    uint32_t t_id = (m_flags & kTsFieldFlagSharedText) != 0 ? 0 : currentcardid();
    // A card without text for this field gets a new record here.
    TsCdata *t_record = getcarddata(m_fdata, t_id, true);
    if (t_record == nullptr)
        return;
    m_paragraphs = ParagraphsOf(t_record, this);
    // The open text's record must be the head of the ring: close(), clone(), visit() and the data
    // methods take m_fdata to be the record that m_paragraphs belongs to.
    if (t_record != m_fdata)
    {
        TsRingRemove(m_fdata, t_record);
        TsRingInsertBefore(m_fdata, t_record, m_fdata);
    }
    // The text is the same as before, as with shared text. Forgetting the old list keeps the next
    // close() from closing paragraphs still in use, and the layout and scroll stay as they are.
    if (m_paragraphs == m_oldparagraphs)
    {
        m_oldparagraphs = nullptr;
        m_oldfdata = nullptr;
        return;
    }
    // The order is fixed: opening resets the scroll to 0, the layout follows, and only then is the
    // saved scroll applied.
    openparagraphs();
    do_recompute(false);
    if (m_vscrollbar != nullptr)
    {
        TsFieldScroll *t_scroll = findvscroll(t_id);
        if (t_scroll != nullptr)
        {
            m_texty = t_scroll->scroll;
            // The text starts above the field by the scrolled amount: a top margin of 8 and a
            // scroll of 100 put m_topy at -92.
            m_topy = m_focusedy = m_top_margin - m_texty;
            resetscrollbars(true);
        }
    }
}

void TsField::close()
{
    if (m_open_count == 0)
        return;
    TsControl::close();
    // Undo records of this field refer to the text about to be closed, so they go before it does.
    if (m_oldparagraphs != nullptr && Tsundos != nullptr)
        Tsundos->freeobject(this);
    // Still open after this close: only the list left over from the earlier open is finished. With
    // no old list, the current text simply stays open.
    if (m_open_count != 0)
    {
        if (m_oldparagraphs != nullptr)
        {
            closeparagraphs(m_oldparagraphs);
            if (m_oldfdata != nullptr)
                m_oldfdata->setparagraphs(m_oldparagraphs);
        }
        m_oldparagraphs = nullptr;
        m_oldfdata = nullptr;
    }
    else
    {
        TsFieldForgetMouse(this);
        if (Tsclickfield == this)
            Tsclickfield = nullptr;
        if (Tsactivefield == this)
            Tsactivefield = nullptr;
        if (Tsfoundfield == this)
        {
            Tsfoundfield = nullptr;
            m_foundoffset = 0;
            m_foundlength = 0;
        }
        if (m_paragraphs != nullptr)
        {
            // The paragraphs are closed and then given back to their record, which keeps them
            // while the field is closed.
            closeparagraphs(m_paragraphs);
            if (m_fdata != nullptr)
                m_fdata->setparagraphs(m_paragraphs);
        }
        // m_texty still holds the last position here, so the card's scroll can be found again at
        // the next open().
        if (m_fdata != nullptr)
            savevscroll(m_fdata->getid());
        m_paragraphs = nullptr;
        m_toppar = nullptr;
        m_focusedpar = nullptr;
        m_firstparagraph = nullptr;
        m_lastparagraph = nullptr;
        releasefont();
    }
    for (int i = 0; i < 2; i++)
    {
        TsControl *t_bar = i == 0 ? m_vscrollbar : m_hscrollbar;
        // Comparing the counts closes a bar only when it is open more often than the field, which
        // also covers a bar that was opened separately.
        if (t_bar != nullptr && t_bar->getopencount() > m_open_count)
            t_bar->close();
    }
}

void TsField::openparagraphs()
{
    if (m_paragraphs == nullptr)
        return;
    uint32_t t_open = m_open_count;
    // The count reads 0 while the paragraphs open, so code that tests it takes the path of a
    // closed field: measurespace() answers 0 and gettabs() then falls back to 64. It must be
    // restored before the layout is computed.
    m_open_count = 0;
    TsFont *t_font = getfont();
    TsParagraph *t_pg = m_paragraphs;
    do
    {
        // The parent is set before opening, so a paragraph can reach its field while it opens.
        t_pg->setparent(this);
        t_pg->open(t_font);
        t_pg = t_pg->next();
    } while (t_pg != m_paragraphs);
    m_open_count = t_open;
    m_focusedpar = nullptr;
    resetparagraphs();
}

void TsField::closeparagraphs(TsParagraph *p_list)
{
    if (p_list == nullptr)
        return;
    // The list is only closed, not freed; it still belongs to its record.
    TsParagraph *t_pg = p_list;
    do
    {
        t_pg->close();
        t_pg = t_pg->next();
    } while (t_pg != p_list);
}

void TsField::resetparagraphs()
{
    // Everything that refers to a place in the old text is reset together: the first visible and
    // focused paragraphs, the selection's ends and both scroll offsets.
    m_toppar = m_focusedpar = m_paragraphs;
    m_firstparagraph = nullptr;
    m_lastparagraph = nullptr;
    m_topy = m_focusedy = m_top_margin;
    m_textx = 0;
    m_texty = 0;
}

// [SECTION] Per-card text

TsCdata *TsField::getcarddata(TsCdata *&x_ring, uint32_t p_id, bool p_create)
{
    // Every lookup for a shared field is turned to record 0, so callers may pass a card id without
    // testing the flag.
    if ((m_flags & kTsFieldFlagSharedText) != 0)
        p_id = 0;
    if (x_ring != nullptr)
    {
        TsCdata *t_data = x_ring;
        do
        {
            if (t_data->getid() == p_id)
                return t_data;
            t_data = t_data->next();
        } while (t_data != x_ring);
    }
    if (!p_create)
        return nullptr;
    // Appended at the end, so a record made while the field is open does not displace the open
    // head.
    TsCdata *t_new = new TsCdata(p_id);
    if (t_new != nullptr)
        TsRingAppend(x_ring, t_new);
    return t_new;
}

void TsField::appendcarddata(TsCdata *p_data)
{
    // The field takes the record over: freecarddata() deletes it with the others.
    TsRingAppend(m_fdata, p_data);
}

TsParagraph *TsField::resolveparagraphs(uint32_t p_part, bool p_adopt)
{
    bool t_shared = (m_flags & kTsFieldFlagSharedText) != 0;
    // The open list is answered directly when the caller means the current card or the text is
    // shared.
    if (m_open_count != 0 && m_paragraphs != nullptr && (p_part == 0 || t_shared))
        return m_paragraphs;
    uint32_t t_id = t_shared ? 0 : (p_part != 0 ? p_part : currentcardid());
    // Asking about a card that has no record makes an empty one, so even a query such as
    // countchars() can add to the ring. The list returned is borrowed.
    TsCdata *t_record = getcarddata(m_fdata, t_id, true);
    if (t_record == nullptr)
        return nullptr;
    // While open the head record's paragraphs are the open list.
    if (m_open_count != 0 && t_record == m_fdata && m_paragraphs != nullptr)
        return m_paragraphs;
    TsParagraph *t_pgs = ParagraphsOf(t_record, this);
    TsParagraph *t_pg = t_pgs;
    if (t_pg != nullptr && p_adopt)
        do
        {
            t_pg->setparent(this);
            t_pg = t_pg->next();
        } while (t_pg != t_pgs);
    return t_pgs;
}

void *TsField::getdata(uint32_t p_part, bool p_copy)
{
    uint32_t t_id = (m_flags & kTsFieldFlagSharedText) != 0 ? 0 : p_part;
    // The record is only looked for, not created. Whatever this method returns belongs to the
    // caller: a copy, the record itself, or a new empty one.
    TsCdata *t_found = getcarddata(m_fdata, t_id, false);
    if (t_found != nullptr && p_copy)
    {
        // The record must hold the open list before it is copied, or the copy could miss the text
        // now shown.
        if (m_open_count != 0 && t_found == m_fdata && m_paragraphs != nullptr)
            t_found->setparagraphs(m_paragraphs);
        TsCdata *t_copy = new TsCdata(*t_found);
        if (m_open_count != 0 && t_found == m_fdata && m_paragraphs != nullptr)
            t_found->setparagraphs(m_paragraphs);
        return t_copy;
    }
    // Record 0 is never handed out itself; the caller gets an empty record with id 0 instead,
    // which replacedata() recognises for a shared field. Other records leave the ring with their
    // text.
    if (t_found != nullptr && t_id != 0)
    {
        if (m_open_count != 0 && t_found == m_fdata)
        {
            // The open list leaves with the record.
            if (m_paragraphs != nullptr)
            {
                closeparagraphs(m_paragraphs);
                t_found->setparagraphs(m_paragraphs);
            }
            // The field stays open but shows no text until replacedata() or another open supplies
            // a list.
            m_toppar = nullptr;
            m_focusedpar = nullptr;
            m_paragraphs = nullptr;
        }
        TsRingRemove(m_fdata, t_found);
        return t_found;
    }
    return new TsCdata(t_id);
}

void TsField::replacedata(void *&x_data, uint32_t p_part)
{
    if (x_data == nullptr)
        return;
    // x_data is a ring of records. Its head is used up here, and what remains is written back, so
    // the caller can pass the same variable for field after field.
    TsCdata *t_ring = static_cast<TsCdata *>(x_data);
    TsCdata *t_new = t_ring;
    bool t_shared = (m_flags & kTsFieldFlagSharedText) != 0;
    if (t_shared && t_new->getid() == 0)
    {
        // The empty placeholder getdata gave out for the shared text.
        TsRingRemove(t_ring, t_new);
        x_data = t_ring;
        delete t_new;
        return;
    }
    uint32_t t_id = t_shared ? 0 : p_part;
    if (m_open_count != 0 && m_paragraphs != nullptr)
    {
        // The shown text is closed and returned to its record before a record is deleted;
        // otherwise m_paragraphs could be left pointing at freed paragraphs.
        closeparagraphs(m_paragraphs);
        if (m_fdata != nullptr)
            m_fdata->setparagraphs(m_paragraphs);
        m_paragraphs = nullptr;
        m_toppar = nullptr;
        m_focusedpar = nullptr;
    }
    // Makes an empty record if none has this id, so the removal below treats both cases alike.
    TsCdata *t_old = getcarddata(m_fdata, t_id, true);
    if (t_old != nullptr)
    {
        TsRingRemove(m_fdata, t_old);
        delete t_old;
    }
    TsRingRemove(t_ring, t_new);
    x_data = t_ring;
    // The record takes the target card's id whatever it had before, so text taken from one card
    // can be placed on another.
    t_new->setid(t_id);
    // Inserted as the head, since an open field takes its paragraphs from there in the lines
    // below.
    TsRingInsertBefore(m_fdata, t_new, m_fdata);
    if (m_open_count != 0)
    {
        m_paragraphs = ParagraphsOf(m_fdata, this);
        openparagraphs();
        do_recompute(true);
        layer_redrawall();
    }
}

void TsField::compactdata()
{
    if (m_fdata == nullptr)
        return;
    bool t_shared = (m_flags & kTsFieldFlagSharedText) != 0;
    TsObject *t_held = this;
    // Climbs to the outermost group around the field. A card holds that group rather than the
    // field inside it, so its id is the one to ask about.
    while (t_held->getparent() != nullptr && t_held->getparent()->gettype() == kTsObjectTypeGroup)
        t_held = t_held->getparent();
    TsStack *t_stack = TsStackFromObject(getstack());
    // Without a stack the card ids cannot be checked, so nothing is deleted. Shared text needs no
    // such check.
    if (!t_shared && t_stack == nullptr)
        return;
    // The count is taken first and the next record read before any deletion, because removing
    // records changes both the ring and possibly its head.
    uint32_t t_count = TsRingCount(m_fdata);
    TsCdata *t_data = m_fdata;
    for (uint32_t i = 0; i < t_count; i++)
    {
        TsCdata *t_next = t_data->next();
        // Record 0 and the open head are kept. In a shared field every other record goes, so 0, 12
        // and 15 leave only 0; otherwise a record goes when checkid() does not confirm its card
        // for the held object.
        if (t_data->getid() != 0 && (t_shared || !t_stack->checkid(t_data->getid(), t_held->getid())) &&
            !(m_open_count != 0 && t_data == m_fdata))
        {
            TsRingRemove(m_fdata, t_data);
            delete t_data;
        }
        t_data = t_next;
    }
}

void TsField::resetfontindex(TsObject *p_stack)
{
    if (m_fdata != nullptr)
    {
        TsCdata *t_first = m_fdata;
        // Only the head record survives, which is the shown text when the field is open. It is
        // then given to the current card, unless the text is shared.
        while (t_first->next() != t_first)
        {
            TsCdata *t_other = t_first->next();
            TsRingRemove(m_fdata, t_other);
            delete t_other;
        }
        if (!t_first->islegacytext() && !(m_open_count != 0 && m_paragraphs != nullptr))
        {
            TsParagraph *t_pgs = ParagraphsOf(t_first, this);
            TsParagraph *t_pg = t_pgs;
            if (t_pg != nullptr)
                do
                {
                    t_pg->setparent(this);
                    t_pg = t_pg->next();
                } while (t_pg != t_pgs);
        }
        if ((m_flags & kTsFieldFlagSharedText) == 0)
            t_first->setid(currentcardid());
        if (m_open_count != 0)
        {
            resetparagraphs();
            do_recompute(true);
        }
    }
    TsControl::resetfontindex(p_stack);
}

// [SECTION] Text positions

int32_t TsField::countchars(uint32_t p_part, int32_t p_start, int32_t p_end)
{
    TsParagraph *t_first = resolveparagraphs(p_part);
    if (t_first == nullptr)
        return 0;
    TsParagraph *t_pg = t_first;
    bool t_wrapped = false;
    // Each paragraph takes its length plus one for its line end. An index equal to the length is
    // the place before the line end and stays in that paragraph. With "ab" and "cde", index 3 is
    // the start of the second.
    while (p_start > t_pg->gettextlength())
    {
        int32_t t_length = t_pg->gettextlength() + 1;
        p_start -= t_length;
        p_end -= t_length;
        t_pg = t_pg->next();
        if (t_pg == t_first)
        {
            // The start lies beyond the whole text, so there is nothing to count.
            t_wrapped = true;
            break;
        }
    }
    if (t_wrapped)
        return 0;
    int32_t t_count = 0;
    while (p_end > t_pg->gettextlength())
    {
        int32_t t_length = t_pg->gettextlength();
        // The rest of this paragraph and its line end. For "ab" and "cde" from 1 to 5 this adds 1
        // + 1, then p_end becomes 2 and the last paragraph adds 2, giving 4.
        t_count += CountCharsIn(t_pg, p_start, t_length) + 1;
        p_end -= t_length + 1;
        p_start = 0;
        t_pg = t_pg->next();
        if (t_pg == t_first)
            return t_count;
    }
    return t_count + CountCharsIn(t_pg, p_start, p_end);
}

void TsField::resolvechars(uint32_t p_part, int32_t &x_start, int32_t &x_end, int32_t p_first, int32_t p_count)
{
    TsParagraph *t_first = resolveparagraphs(p_part);
    if (t_first == nullptr)
    {
        x_start = x_end = 0;
        return;
    }
    int32_t t_index = 0;
    // Kept in 64 bits because p_first and p_count may both be near the int32_t limit and are added
    // below. Negative values count as 0.
    int64_t t_target = p_first < 0 ? 0 : p_first;
    TsParagraph *t_pg = t_first;
    bool t_wrapped = false;
    for (;;)
    {
        int32_t t_chars = CharCount(t_pg);
        if (t_target < int64_t(t_chars) + 1)
            break;
        // The two counters differ in kind: t_index advances in code units and t_target in
        // characters. If the first paragraph is "e", U+0301, "a" and p_first is 3, t_index becomes
        // 4 and t_target 0, so the range starts at unit 4.
        t_index += t_pg->gettextlength() + 1;
        t_target -= t_chars + 1;
        t_pg = t_pg->next();
        if (t_pg == t_first)
        {
            t_wrapped = true;
            break;
        }
    }
    if (t_wrapped)
    {
        // A first character beyond the text gives an empty range at its end.
        x_start = x_end = TextEnd(t_first);
        return;
    }
    x_start = t_index + UnitsOfChars(t_pg, int32_t(t_target));
    // Measured from the start of the same paragraph, so the second walk goes on from where the
    // first stopped and t_index stays right.
    int64_t t_target2 = t_target + (p_count < 0 ? 0 : p_count);
    for (;;)
    {
        int32_t t_chars = CharCount(t_pg);
        if (t_target2 < int64_t(t_chars) + 1)
            break;
        t_index += t_pg->gettextlength() + 1;
        t_target2 -= t_chars + 1;
        t_pg = t_pg->next();
        if (t_pg == t_first)
        {
            // A count reaching past the text ends the range at its end.
            x_end = TextEnd(t_first);
            return;
        }
    }
    x_end = t_index + UnitsOfChars(t_pg, int32_t(t_target2));
}

void TsField::unresolvechars(uint32_t p_part, int32_t &x_start, int32_t &x_end)
{
    // Both counts are made before either argument is written, because the second still needs
    // x_start in code units.
    int32_t t_start = countchars(p_part, 0, x_start);
    int32_t t_end = t_start + countchars(p_part, x_start, x_end);
    x_start = t_start;
    x_end = t_end;
}

// [SECTION] Tabs

bool TsField::parsetabstops(uint32_t p_which, TsStringRef p_text, uint16_t *&r_stops, uint16_t &r_count)
{
    uindex_t t_length = TsStringGetLength(p_text);
    // An empty list is valid and means no stops. On success the caller owns the array and frees it
    // with delete[]; on failure the results are left untouched.
    if (t_length == 0)
    {
        r_stops = nullptr;
        r_count = 0;
        return true;
    }
    // At most one stop per character.
    uint16_t *t_stops = new (std::nothrow) uint16_t[t_length];
    if (t_stops == nullptr)
        return false;
    uint32_t t_count = 0;
    uindex_t i = 0;
    bool t_ok = true;
    // The test allows i to equal the length, so that a final comma yields an empty last item,
    // which is refused: "10," fails.
    while (i <= t_length)
    {
        // One item: up to the next comma, spaces around it allowed.
        uindex_t t_end = i;
        while (t_end < t_length && TsStringGetCharAtIndex(p_text, t_end) != ',')
            t_end++;
        uindex_t a = i, b = t_end;
        while (a < b && (TsStringGetCharAtIndex(p_text, a) == ' ' || TsStringGetCharAtIndex(p_text, a) == '\t'))
            a++;
        while (b > a && (TsStringGetCharAtIndex(p_text, b - 1) == ' ' || TsStringGetCharAtIndex(p_text, b - 1) == '\t'))
            b--;
        int64_t t_value = 0;
        bool t_digits = a < b;
        uindex_t k = a;
        // A plus sign is accepted but a minus is not, and a sign alone has no digits and fails.
        if (k < b && TsStringGetCharAtIndex(p_text, k) == '+')
            k++;
        t_digits = k < b;
        for (; k < b; k++)
        {
            unichar_t c = TsStringGetCharAtIndex(p_text, k);
            if (c < '0' || c > '9')
            {
                t_digits = false;
                break;
            }
            // Digits stop adding up once the value is this large, so a very long number cannot
            // overflow; the stop is cut to 65535 below.
            if (t_value < 0x7FFFFFFF)
                t_value = t_value * 10 + (c - '0');
        }
        if (!t_digits)
        {
            t_ok = false;
            break;
        }
        int64_t t_stop = t_value;
        if (t_count > 0)
        {
            int64_t t_previous = t_stops[t_count - 1];
            // Widths are added to the stop before. A stop smaller than its predecessor is taken as
            // a distance too: "50,40,200" gives 50, 90, 200 as stops and 50, 90, 290 as widths.
            if (p_which == kTsPropertyTabWidths || t_stop < t_previous)
                t_stop += t_previous;
        }
        t_stops[t_count++] = uint16_t(t_stop > 0xFFFF ? 0xFFFF : t_stop);
        if (t_end >= t_length)
            break;
        i = t_end + 1;
    }
    if (!t_ok)
    {
        delete[] t_stops;
        return false;
    }
    r_stops = t_stops;
    r_count = uint16_t(t_count);
    return true;
}

bool TsField::formattabstops(uint32_t p_which, const uint16_t *p_stops, uint16_t p_count, TsStringRef &r_text)
{
    TsStringRef t_text = nullptr;
    if (!TsStringCreateMutable(0, t_text))
        return false;
    uint16_t t_previous = 0;
    for (uint16_t i = 0; i < p_count; i++)
    {
        // The reverse of parsing: stops 50, 90, 290 are written as they stand, or as the widths
        // "50,40,200".
        uint32_t t_value = p_which == kTsPropertyTabStops ? p_stops[i] : uint32_t(p_stops[i] - t_previous);
        // A stop below the one before it would wrap round in the unsigned subtraction, so its
        // width is written as 0.
        if (p_which != kTsPropertyTabStops && p_stops[i] < t_previous)
            t_value = 0;
        t_previous = p_stops[i];
        if (!TsStringAppendFormat(t_text, i == 0 ? "%u" : ",%u", t_value))
        {
            TsValueRelease(t_text);
            return false;
        }
    }
    TsStringRef t_immutable = nullptr;
    bool t_done = TsStringCopyAndRelease(t_text, t_immutable);
    if (!t_done)
        return false;
    // r_text must be null or a string the caller owns, since the old value is released. It is
    // replaced only when the new text is complete.
    if (r_text != nullptr)
        TsValueRelease(r_text);
    r_text = t_immutable;
    return true;
}

namespace
{
// The default stop every field without stops shares.
uint16_t s_default_tab_stop = 64;
} // namespace

int32_t TsField::measurespace()
{
    // A closed field answers 0 without creating a font; gettabs() takes that as unknown.
    if (m_open_count == 0)
        return 0;
    TsFont *t_font = getfont();
    TsStringRef t_text = nullptr;
    if (t_font == nullptr || !TsStringCreateWithCString(" ", t_text))
        return 0;
    TsStack *t_stack = TsStackFromObject(getstack());
    TsGAffineTransform t_transform =
        t_stack != nullptr ? t_stack->getdevicetransform() : TsGAffineTransformMakeIdentity();
    int32_t t_width = TsFontMeasureText(t_font, t_text, t_transform);
    TsValueRelease(t_text);
    return t_width;
}

void TsField::gettabs(const uint16_t *&r_stops, uint16_t &r_count, bool &r_grid)
{
    r_grid = (m_flags & kTsFieldFlagVGridBit) != 0;
    if (m_ntabs != 0 && m_tabs != nullptr)
    {
        r_stops = m_tabs;
        r_count = m_ntabs;
        return;
    }
    int32_t t_space = measurespace();
    // The default is eight spaces: a space 4 wide gives 32. An unknown width, or one that would
    // not fit in 16 bits, gives 64.
    s_default_tab_stop = t_space > 0 && t_space * 8 <= 0xFFFF ? uint16_t(t_space * 8) : 64;
    // The pointer is borrowed. Without own stops it leads to one variable shared by all fields,
    // which the next gettabs() call may overwrite, so the value should be used at once.
    r_stops = &s_default_tab_stop;
    r_count = 1;
}

void TsField::gettabaligns(const int32_t *&r_alignments, uint16_t &r_count) const
{
    r_alignments = m_alignments;
    r_count = m_alignments != nullptr ? m_nalignments : 0;
}

void TsField::getlisttabs(int32_t &r_first, int32_t &r_second)
{
    const uint16_t *t_stops = nullptr;
    uint16_t t_count = 0;
    bool t_grid = false;
    gettabs(t_stops, t_count, t_grid);
    // gettabs() gives at least one stop, so the first can be read without a test. A field with the
    // single stop 40 gets 40 and 80.
    r_first = t_stops[0];
    if (m_ntabs != 0)
        r_second = m_ntabs >= 2 ? t_stops[1] : 2 * t_stops[0];
    else
        r_second = 2 * t_stops[0];
}

// [SECTION] Other operations

void TsField::textchanged()
{
    // The state bit guards against re-entry: if handling the message changes the text again, no
    // second message is sent from inside the first.
    if ((m_state & kTsFieldStateTextChanged) != 0)
        return;
    m_state |= kTsFieldStateTextChanged;
    message(TsM_text_changed);
    m_state &= ~kTsFieldStateTextChanged;
}

void TsField::select()
{
    // Selecting the field as an object first gives up the text selection it holds as the active
    // field.
    if (Tsactivefield == this)
        unselect(true, true);
    TsControl::select();
}

int16_t TsField::gettransient() const
{
    // The focus border adds to the field's extent only while it has the focus, has a border and
    // does not refuse one, and the look does not draw it inside.
    if ((m_state & kTsFieldStateKeyboardFocus) != 0 && Tslook != kTsLookWindows95 && m_border_width != 0 &&
        (m_extra_flags & kTsObjectExtraFlagNoFocusBorder) == 0)
        return int16_t(Tsfocuswidth);
    return 0;
}

void TsField::getwidgetthemeinfo(TsWidgetInfo &x_info)
{
    TsControl::getwidgetthemeinfo(x_info);
    if ((m_state & kTsFieldStateHilited) != 0)
        x_info.state |= 4;
    int32_t t_x = Tsmousex, t_y = Tsmousey;
    // The right and bottom edges are outside: x = 10 with width 20 covers 10 to 29. A selected
    // field is not reported as under the mouse.
    if ((m_state & kTsFieldStateSelected) == 0 && t_x >= m_rect.x && t_x < m_rect.x + int32_t(m_rect.width) &&
        t_y >= m_rect.y && t_y < m_rect.y + int32_t(m_rect.height))
        x_info.state |= 0x10;
    if ((m_state & kTsFieldStateKeyboardFocus) != 0 && (m_extra_flags & kTsObjectExtraFlagNoFocusBorder) == 0)
        x_info.state |= 0x20;
    if ((m_flags & kTsFieldFlagLockText) != 0)
        x_info.state |= 0x40;
}

void TsField::unlink(TsControl *p_control)
{
    if (p_control == nullptr)
        return;
    // The bar is compared by address and forgotten, not closed or destroyed. Clearing the linked
    // state with the pointer means that a bar set later is not taken for a linked one.
    if (p_control == m_hscrollbar)
    {
        m_hscrollbar = nullptr;
        m_state &= ~kTsFieldStateLinkedHScrollbar;
    }
    if (p_control == m_vscrollbar)
    {
        m_vscrollbar = nullptr;
        m_state &= ~kTsFieldStateLinkedVScrollbar;
    }
}

bool TsField::recomputefonts(TsFont *p_font)
{
    // The font the object holds follows its owner's too, for what the
    // field measures through it.
    TsControl::recomputefonts(p_font);
    if (m_paragraphs == nullptr)
        return false;
    // getfont() would return the old font as long as it is held, so it is released first.
    releasefont();
    TsFont *t_font = getfont();
    bool t_changed = false;
    TsParagraph *t_pg = m_paragraphs;
    do
    {
        // Every paragraph is given the new font, even after one has reported a change. Laying the
        // field out again is left to the caller.
        if (t_pg->recomputefonts(t_font))
            t_changed = true;
        t_pg = t_pg->next();
    } while (t_pg != m_paragraphs);
    return t_changed;
}

bool TsField::imagechanged(TsImage *p_image, bool p_deleting)
{
    // Only an open field shows images; a closed one registers again when
    // its blocks open their images.
    if (getopencount() == 0 || m_paragraphs == nullptr)
        return false;
    bool t_changed = false;
    TsParagraph *t_pg = m_paragraphs;
    do
    {
        if (t_pg->imagechanged(p_image, p_deleting))
            t_changed = true;
        t_pg = t_pg->next();
    } while (t_pg != m_paragraphs);
    // Layout and redrawing are done once after all paragraphs have been told, and only if one of
    // them used the image.
    if (t_changed)
    {
        do_recompute(true);
        layer_redrawall();
    }
    return t_changed;
}

bool TsFieldImageChanged(TsObject *p_need, TsObject *p_image, bool p_deleting)
{
    if (p_need == nullptr || p_need->gettype() != kTsObjectTypeField || p_image == nullptr ||
        p_image->gettype() != kTsObjectTypeImage)
        return false;
    // The call stands first so that the field is updated in both cases; during a deletion the
    // answer is false even when the field changed.
    return static_cast<TsField *>(p_need)->imagechanged(static_cast<TsImage *>(p_image), p_deleting) && !p_deleting;
}

void TsField::recompute()
{
    do_recompute(false);
}

bool TsField::getshowlines() const
{
    // A field being resized by one of its handles shows its guides too.
    return (m_flags & kTsFieldFlagShowLines) != 0 || getstate(0xF00) != 0;
}
