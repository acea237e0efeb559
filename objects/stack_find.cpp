// Going from card to card (in a window with the close and open messages of
// both cards, each step stopping when a handler went elsewhere or closed
// the stack; without one a plain switch), and the stack's side of find and
// mark: the search text broken into words, each card of the ring searched in turn
// from the current one, and the marked flag of cards set by a find or by a
// condition evaluated on each card.

#include "objects/stack.h"

#include "objects/card.h"
#include "objects/card_list.h"
#include "objects/control.h"
#include "objects/hooks.h"
#include "objects/names.h"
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

// The answer of a change of card that a handler cut short while it worked
// on [p_card]: false only when the stack is still open and still on it (the
// change was refused), true when the stack went elsewhere or closed.
static bool TsStackStopAnswer(TsStack *p_stack, TsObjectHandle *p_self, TsCard *p_card)
{
    if (!p_self->Exists())
        return true;
    return p_stack->getopencount() == 0 || p_stack->getcurcard() != p_card;
}

// Whether a step of a change of card lets it go on: the step did not fail
// and the stack still exists, is open and shows [p_card].
static bool TsStackStepGoesOn(TsStack *p_stack, TsObjectHandle *p_self, TsCard *p_card, bool p_done)
{
    return p_done && p_self->Exists() && p_stack->getopencount() != 0 && p_stack->getcurcard() == p_card;
}

// The card shown takes the stack's size, as the card shown on opening does.
static void TsStackFitCard(TsStack *p_stack, TsCard *p_card)
{
    const TsRectangle &t_rect = p_stack->getrect();
    p_card->setrect(TsRectangle{0, 0, t_rect.width, uint16_t(t_rect.height + p_stack->getscroll())});
}

bool TsStack::setcard(TsCard *p_card, bool p_add_recent, bool p_dynamic)
{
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
    if (m_window == nullptr)
    {
        // Without a window the card is switched without the card messages;
        // queued effects play where the effect layer finds a picture.
        if (Tscur_effects != nullptr && !TsRedrawIsScreenLocked() && m_curcard != nullptr)
            snapshotwindow(m_curcard->getrect());
        TsCard *t_old = m_curcard;
        if (t_old != nullptr)
            t_old->close();
        m_curcard = p_card;
        p_card->open();
        if (p_card != t_old)
        {
            TsStackFitCard(this, p_card);
            dirtyall();
        }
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

    // Any handler on the way may delete the stack or the card it leaves:
    // the card does not change when memory allows no handles to follow them.
    TsCard *t_old = m_curcard;
    TsObjectHandle *t_self = gethandle();
    TsObjectHandle *t_old_handle = t_old != nullptr ? t_old->gethandle() : nullptr;
    if (t_self == nullptr || (t_old != nullptr && t_old_handle == nullptr))
    {
        if (t_self != nullptr)
            t_self->Release();
        if (t_old_handle != nullptr)
            t_old_handle->Release();
        return false;
    }
    // Effects queued for the change start from the window's picture of the
    // card it leaves.
    if (Tscur_effects != nullptr && !TsRedrawIsScreenLocked() && m_curcard != nullptr)
        snapshotwindow(m_curcard->getrect());
    TsRedrawLockScreen();
    bool t_old_lock = Tslockmessages;
    bool t_focus_moved = false;
    auto t_release = [&]() {
        t_self->Release();
        if (t_old_handle != nullptr)
            t_old_handle->Release();
    };
    // The card left behind, while it still exists.
    auto t_other = [&]() -> TsCard * {
        return t_old_handle != nullptr && t_old_handle->Exists() ? t_old : nullptr;
    };

    if (p_card != t_old)
    {
        if (Tsfoundfield != nullptr && TsCardFieldSearch.clearfound != nullptr)
            TsCardFieldSearch.clearfound(static_cast<TsControl *>(Tsfoundfield));
        if (t_old != nullptr)
        {
            if (Tsmousestackptr == this)
                t_old->munfocus();
            if (getstate(kTsObjectStateFocused) != 0)
            {
                t_old->kunfocus();
                t_focus_moved = true;
            }
            // The card left: its controls, itself, then the backgrounds the
            // new card does not share. A handler that fails, goes elsewhere
            // or closes the stack ends the change there.
            bool t_going = TsStackStepGoesOn(this, t_self, t_old, t_old->closecontrols());
            if (t_going)
                t_going = TsStackStepGoesOn(this, t_self, t_old, t_old->message(TsM_close_card) != ES_ERROR);
            if (t_going)
                t_going = TsStackStepGoesOn(this, t_self, t_old, t_old->closebackgrounds(p_card));
            if (!t_going)
            {
                TsRedrawUnlockScreen();
                bool t_answer = TsStackStopAnswer(this, t_self, t_old);
                t_release();
                return t_answer;
            }
        }
        if (p_dynamic && (m_flags & kTsStackFlagDynamicPaths) != 0)
            Tsdynamiccard = p_card;
        if (t_old != nullptr && Tsobjectinputhooks.cancelmessages != nullptr)
            Tsobjectinputhooks.cancelmessages(t_old, TsM_idle);

        m_curcard = p_card;
        p_card->open();
        if (t_old != nullptr)
            t_old->close();
        TsStackFitCard(this, p_card);

        // The new card before it shows: the backgrounds it brings, itself,
        // its own controls.
        bool t_going = TsStackStepGoesOn(this, t_self, p_card, p_card->openbackgrounds(true, t_other()));
        if (t_going)
            t_going = TsStackStepGoesOn(this, t_self, p_card, p_card->message(TsM_preopen_card) != ES_ERROR);
        if (t_going)
            t_going = TsStackStepGoesOn(this, t_self, p_card, p_card->opencontrols(true));
        if (!t_going)
        {
            TsRedrawUnlockScreen();
            bool t_answer = TsStackStopAnswer(this, t_self, p_card);
            if (!t_answer)
            {
                dirtyall();
                dirtywindowname();
            }
            t_release();
            return t_answer;
        }

        Tslockmessages = true;
        if (m_mode == kTsStackModeTopLevel || m_mode == kTsStackModeTopLevelLocked)
        {
            dirtywindowname();
            if (p_add_recent && Tsrecent != nullptr)
                Tsrecent->addcard(p_card);
        }
        dirtyall();
    }
    TsRedrawUnlockScreen();

    bool t_changed = p_card != t_old;
    if (!TsRedrawIsScreenLocked())
    {
        // The effects play over the card now shown; no message is sent
        // while they do.
        bool t_abort = false;
        if (Tscur_effects != nullptr)
            effectrect(p_card->getrect(), t_abort);
        Tslockmessages = t_old_lock;
        if (t_old == nullptr || !t_changed)
        {
            t_release();
            return true;
        }
        if (t_abort || !t_self->Exists() || m_open_count == 0 || m_curcard != p_card)
        {
            bool t_answer = TsStackStopAnswer(this, t_self, p_card);
            t_release();
            return t_answer;
        }
    }
    else
    {
        // A script holds the screen: the effects are dropped and the open
        // messages follow at once.
        TsEffectListFreeAll(Tscur_effects);
        if (!t_changed)
        {
            t_release();
            return true;
        }
        Tslockmessages = t_old_lock;
    }

    bool t_going = TsStackStepGoesOn(this, t_self, p_card, p_card->openbackgrounds(false, t_other()));
    if (t_going)
        t_going = TsStackStepGoesOn(this, t_self, p_card, p_card->message(TsM_open_card) != ES_ERROR);
    if (t_going)
        t_going = TsStackStepGoesOn(this, t_self, p_card, p_card->opencontrols(false));
    if (!t_going)
    {
        bool t_answer = TsStackStopAnswer(this, t_self, p_card);
        t_release();
        return t_answer;
    }
    // The keyboard focus the card left goes to the card shown.
    if (t_focus_moved && getstate(kTsObjectStateFocused) != 0)
        p_card->kfocus();
    t_release();

    // The pointer over the window now lies over the new card.
    if (Tsmousestackptr == this && !mfocus(Tsmousex, Tsmousey) && m_curcard != nullptr)
        m_curcard->message(TsM_mouse_enter);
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
        if (p_count != 0 && Tsscripthooks.abort_key != nullptr && Tsscripthooks.abort_key())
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
