// Going from card to card, and the stack's side of find and mark: the
// search text broken into words, each card of the ring searched in turn
// from the current one, and the marked flag of cards set by a find or by a
// condition evaluated on each card.

#include "objects/stack.h"

#include "objects/card.h"
#include "objects/control.h"
#include "objects/object_globals.h"
#include "objects/redraw.h"
#include "objects/rings.h"
#include "objects/visual_effects.h"
#include "script/error_codes.h"
#include "script/exec_context.h"
#include "script/control.h"
#include "script/globals.h"
#include "system/system.h"

// [SECTION] Navigation

bool TsStack::setcard(TsCard *p_card, bool p_add_recent, bool p_dynamic)
{
    (void)p_add_recent;
    (void)p_dynamic;
    if (p_card == nullptr)
        return false;
    if (getstate(kTsStackStateClosing) != 0)
        return true;
    if (m_editing != nullptr && p_card != m_curcard)
        stopedit();
    if (m_open_count == 0)
    {
        m_curcard = p_card;
        return true;
    }
    // Effects queued for the change start from the window's picture of the
    // card it leaves.
    if (Tscur_effects != nullptr && !TsRedrawIsScreenLocked() && m_curcard != nullptr)
        snapshotwindow(m_curcard->getrect());
    // No stack has a window of its own in this build: the current card is
    // closed and the new one opened, without the card messages a window's
    // change of card sends.
    TsCard *t_old = m_curcard;
    if (m_curcard != nullptr)
        m_curcard->close();
    m_curcard = p_card;
    p_card->open();
    if (p_card != t_old)
    {
        // The new card takes the stack's size, as the card shown on opening
        // does, and the whole window shows it.
        p_card->setrect(TsRectangle{0, 0, m_rect.width, uint16_t(m_rect.height + m_scroll)});
        dirtyall();
    }
    // The effects queued for the change play now; while a script holds the
    // screen locked they are dropped instead.
    if (Tscur_effects != nullptr)
    {
        if (TsRedrawIsScreenLocked())
            TsEffectListFreeAll(Tscur_effects);
        else
        {
            bool t_abort = false;
            effectrect(p_card->getrect(), t_abort);
        }
    }
    return true;
}

bool TsStack::flip(uint32_t p_count)
{
    if (p_count == 0 || m_cards == nullptr)
        return true;
    bool t_marked_only = getstate(kTsStackStateMarked) != 0;
    clearmark();
    uint32_t t_cards = TsRingCount(m_cards);
    TsCard *t_card = m_curcard != nullptr ? m_curcard : m_cards;
    // Steps since the last card that counted: a whole round without one
    // (a handler unmarked them all) ends the flip instead of circling.
    uint32_t t_idle = 0;
    bool t_done = true;
    while (p_count != 0 && t_idle < t_cards)
    {
        t_card = TsRingNext(t_card);
        t_idle++;
        if (t_card->countme(0, t_marked_only))
        {
            t_idle = 0;
            setcard(t_card, true, false);
            p_count--;
            // A handler may have closed the stack, emptied it of cards or
            // gone elsewhere: the flip goes on from where it is.
            if (m_cards == nullptr || m_curcard == nullptr)
                break;
            t_card = m_curcard;
            t_cards = TsRingCount(m_cards);
        }
        if (p_count != 0 && Tsabortkeyhook != nullptr && Tsabortkeyhook())
        {
            t_done = false;
            break;
        }
        // A long flip stops for a shut-down; the handler that asked for it
        // answers the signal.
        if (Tsexitall || TsSignalsTerminationPending())
            break;
    }
    if (t_marked_only)
        setmark();
    return t_done;
}

void TsStack::setcardorder(TsCard *const *p_cards, uindex_t p_count)
{
    for (uindex_t i = 0; i < p_count; i++)
        TsRingRemove(m_cards, p_cards[i]);
    // Cards the list does not name (there should be none) stay behind the
    // ones it orders.
    TsCard *t_rest = m_cards;
    m_cards = nullptr;
    for (uindex_t i = 0; i < p_count; i++)
        TsRingAppend(m_cards, p_cards[i]);
    while (t_rest != nullptr)
    {
        TsCard *t_card = t_rest;
        TsRingRemove(t_rest, t_card);
        TsRingAppend(m_cards, t_card);
    }
}

// [SECTION] Find

// The find modes.
constexpr uint16_t kTsFindModeNormal = 1;
constexpr uint16_t kTsFindModeWord = 3;
constexpr uint16_t kTsFindModeCharacters = 4;

void TsStackFreeWords(TsStringRef *p_words, uindex_t p_count)
{
    if (p_words == nullptr)
        return;
    for (uindex_t i = 0; i < p_count; i++)
        if (p_words[i] != nullptr)
            TsValueRelease(p_words[i]);
    TsMemoryDeleteArray(p_words);
}

static bool TsStackIsSpace(unichar_t p_char)
{
    return (p_char < 0xD800 || p_char > 0xDFFF) && TsUnicodeIsWhitespace(p_char);
}

bool TsStack::breakstring(TsStringRef p_text, TsStringRef *&r_words, uindex_t &r_count, uint16_t p_mode)
{
    r_words = nullptr;
    r_count = 0;
    uindex_t t_length = TsStringGetLength(p_text);
    uindex_t t_start = 0;
    bool t_split = p_mode == kTsFindModeNormal || p_mode == kTsFindModeWord || p_mode == kTsFindModeCharacters;
    if (t_split)
        while (t_start < t_length && TsStackIsSpace(TsStringGetCharAtIndex(p_text, t_start)))
            t_start++;
    TsStringRef *t_words = nullptr;
    uindex_t t_capacity = 0;
    uindex_t t_count = 0;
    if (!t_split || t_start == t_length)
    {
        // The whole text is the one word, spaces and all.
        if (!TsMemoryNewArray(1, t_words))
            return false;
        t_words[0] = TsValueRetain(p_text);
        r_words = t_words;
        r_count = 1;
        return true;
    }
    uindex_t i = t_start;
    while (i < t_length)
    {
        uindex_t t_end = i;
        while (t_end < t_length && !TsStackIsSpace(TsStringGetCharAtIndex(p_text, t_end)))
            t_end++;
        if (t_count == t_capacity && !TsMemoryResizeArray(t_capacity == 0 ? 4 : t_capacity * 2, t_words, t_capacity))
        {
            TsStackFreeWords(t_words, t_count);
            return false;
        }
        if (!TsStringCopySubstring(p_text, TsRangeMake(i, t_end - i), t_words[t_count]))
        {
            TsStackFreeWords(t_words, t_count);
            return false;
        }
        t_count++;
        i = t_end;
        while (i < t_length && TsStackIsSpace(TsStringGetCharAtIndex(p_text, i)))
            i++;
    }
    r_words = t_words;
    r_count = t_count;
    return true;
}

// Takes the found-text highlight off [p_field] when there is one.
static void TsStackClearFound(TsObject *p_field)
{
    if (p_field != nullptr && TsCardFieldSearch.clearfound != nullptr)
        TsCardFieldSearch.clearfound(static_cast<TsControl *>(p_field));
}

bool TsStack::findone(TsExecContext &ctxt, uint16_t p_mode, TsStringRef *p_words, uindex_t p_count,
                      TsStackFieldChunk *p_field, bool p_resume)
{
    if (m_curcard == nullptr)
        return false;
    if (p_field != nullptr)
    {
        TsObject *t_object = p_field->resolve(ctxt);
        if (t_object == nullptr || t_object->gettype() != kTsObjectTypeField || TsCardFieldSearch.find == nullptr)
            return false;
        for (uindex_t i = 0; i < p_count; i++)
            if (!TsCardFieldSearch.find(ctxt, static_cast<TsControl *>(t_object), m_curcard->getid(), p_mode,
                                        p_words[i], i == 0))
                return false;
        return true;
    }
    for (uindex_t i = 0; i < p_count; i++)
        if (!m_curcard->find(ctxt, p_mode, p_words[i], p_resume, i == 0))
            return false;
    return true;
}

void TsStack::find(TsExecContext &ctxt, uint16_t p_mode, TsStringRef p_text, TsStackFieldChunk *p_field)
{
    TsStringRef *t_words = nullptr;
    uindex_t t_count = 0;
    if (m_curcard == nullptr)
        m_curcard = m_cards;
    if (m_curcard == nullptr || !breakstring(p_text, t_words, t_count, p_mode))
    {
        ctxt.SetTheResultToStaticCString("not found");
        return;
    }
    TsCard *t_start = m_curcard;
    TsObject *t_previous = Tsfoundfield;
    bool t_resume = Tsfoundfield != nullptr;
    bool t_first_round = true;
    do
    {
        if (findone(ctxt, p_mode, t_words, t_count, p_field, t_resume))
        {
            TsStackFreeWords(t_words, t_count);
            TsCard *t_found = m_curcard;
            if (t_found != t_start)
            {
                // Going to the card is a move from the start card; the
                // find result must survive the move.
                m_curcard = t_start;
                TsObject *t_field = Tsfoundfield;
                Tsfoundfield = nullptr;
                setcard(t_found, true, false);
                Tsfoundfield = t_field;
            }
            if (m_open_count != 0 && Tsfoundfield != nullptr && TsCardFieldSearch.centerfound != nullptr)
                TsCardFieldSearch.centerfound(static_cast<TsControl *>(Tsfoundfield));
            ctxt.SetTheResultToEmpty();
            return;
        }
        TsStackClearFound(Tsfoundfield);
        if (t_first_round && t_previous != Tsfoundfield)
            TsStackClearFound(t_previous);
        t_first_round = false;
        m_curcard = m_curcard->next();
        t_resume = false;
    } while (m_curcard != t_start);
    TsStackFreeWords(t_words, t_count);
    ctxt.SetTheResultToStaticCString("not found");
}

void TsStack::markfind(TsExecContext &ctxt, uint16_t p_mode, TsStringRef p_text, TsStackFieldChunk *p_field,
                       bool p_mark)
{
    TsStackClearFound(Tsfoundfield);
    TsStringRef *t_words = nullptr;
    uindex_t t_count = 0;
    if (m_curcard == nullptr)
        m_curcard = m_cards;
    if (m_curcard == nullptr || !breakstring(p_text, t_words, t_count, p_mode))
        return;
    TsCard *t_start = m_curcard;
    do
    {
        if (findone(ctxt, p_mode, t_words, t_count, p_field, false))
        {
            TsStackClearFound(Tsfoundfield);
            m_curcard->setmark(p_mark);
        }
        m_curcard = m_curcard->next();
    } while (m_curcard != t_start);
    TsStackFreeWords(t_words, t_count);
    TsStackClearFound(Tsfoundfield);
}

// [SECTION] Mark

void TsStack::mark(TsExecContext &ctxt, TsExpression *p_where, bool p_mark)
{
    if (m_cards == nullptr)
        return;
    if (p_where == nullptr)
    {
        TsCard *t_card = m_cards;
        do
        {
            t_card->setmark(p_mark);
            t_card = t_card->next();
        } while (t_card != m_cards);
        return;
    }
    // The condition sees each card as "this card"; a condition that fails
    // to evaluate counts as false.
    TsCard *t_previous = m_curcard;
    Tserrorlock++;
    TsCard *t_card = m_cards;
    do
    {
        m_curcard = t_card;
        TsExecContext t_ctxt(ctxt);
        TsBooleanRef t_value = nullptr;
        if (t_ctxt.EvalExprAsBooleanRef(p_where, kTsExecErrorMarkText, t_value))
        {
            if (t_value == kTsTrue)
                t_card->setmark(p_mark);
            TsValueRelease(t_value);
        }
        // A handler run by the condition may have deleted cards.
        if (m_cards == nullptr)
            break;
        t_card = t_card->next();
    } while (t_card != m_cards);
    Tserrorlock--;
    m_curcard = t_previous;
}
