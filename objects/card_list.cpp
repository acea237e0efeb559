// The recent-card history and the pushed-card list: a ring of card
// references whose head is the newest entry, bounded to 32 entries for the
// history, walked by go back, forth, start, finish and recent.

#include "objects/card_list.h"

#include <new>

#include "objects/card.h"
#include "objects/object.h"
#include "objects/stack.h"
#include "script/exec_context.h"
#include "script/globals.h"

// Keeps visited and pushed cards in two rings of bare card pointers. Walking the history moves the
// head pointer itself and then opens the stack of the card now at the head. Nodes are owned by
// their list and cards are not, so a card has to be taken out of both rings before it is freed.
// Only addcard counts its entries and sets the start entry; pushcard does neither, and the removal
// code allows for that.
TsCardlist *Tsrecent = nullptr;
TsCardlist *Tscstack = nullptr;

TsCardlist::~TsCardlist()
{
    while (m_cards != nullptr)
        removenode(head());
}

void TsCardlist::removenode(TsCardnode *p_node)
{
    // A node alone in the ring is its own next; the start then becomes null instead of pointing at
    // the node freed below. m_count is left to the callers.
    if (p_node == m_start)
        m_start = p_node->next() != p_node ? p_node->next() : nullptr;
    p_node->remove(m_cards);
    delete p_node;
}

void TsCardlist::addcard(TsCard *p_card)
{
    if (p_card == nullptr || Tslockrecent || (m_cards != nullptr && head()->getcard() == p_card))
        return;
    TsCardnode *t_node = new (std::nothrow) TsCardnode(p_card);
    if (t_node == nullptr)
        return;
    bool t_was_empty = m_cards == nullptr;
    // The count before the insertion decides: at 32 the ring grows to 33 and is left alone, at 33
    // it grows to 34 and is cut back to 32.
    uint16_t t_before = m_count;
    t_node->insertto(m_cards);
    if (t_was_empty)
        m_start = t_node;
    m_count++;
    // One entry above the bound may stay until the next listing.
    if (t_before > kTsCardlistMaxRecent)
        trim();
}

void TsCardlist::trim()
{
    while (m_count > kTsCardlistMaxRecent && m_cards != nullptr)
    {
        // The ring is closed, so the node before the head is the oldest.
        TsCardnode *t_oldest = static_cast<TsCardnode *>(m_cards->prev());
        if (t_oldest == m_start)
            m_start = m_cards;
        t_oldest->remove(m_cards);
        delete t_oldest;
        m_count--;
    }
}

bool TsCardlist::GetRecent(TsExecContext &ctxt, TsStack *p_stack, bool p_short, TsStringRef &r_text)
{
    trim();
    TsAutoStringRef t_list;
    if (!TsStringCreateMutable(0, t_list.Out()))
        return false;
    bool t_first = true;
    if (m_cards != nullptr)
    {
        TsDLlist *t_node = m_cards;
        do
        {
            TsCard *t_card = static_cast<TsCardnode *>(t_node)->getcard();
            if (p_stack == nullptr || t_card->getstack() == p_stack)
            {
                TsAutoStringRef t_text;
                if (p_short)
                    t_card->GetShortName(ctxt, t_text.Out());
                else
                    t_card->GetLongId(ctxt, t_text.Out());
                if (ctxt.HasError() || t_text.Get() == nullptr)
                    return false;
                if ((!t_first && !TsStringAppendChar(t_list.Get(), '\n')) ||
                    !TsStringAppend(t_list.Get(), t_text.Get()))
                    return false;
                // Cleared only once a card has been listed, so cards of other stacks leave no
                // empty lines.
                t_first = false;
            }
            t_node = t_node->next();
        } while (t_node != m_cards);
    }
    return TsStringCopy(t_list.Get(), r_text);
}

void TsCardlist::deletecard(TsCard *p_card)
{
    // The head goes last, so that the ring is walked from a node that stays.
    while (m_cards != nullptr)
    {
        TsDLlist *t_node = m_cards->next();
        while (t_node != m_cards)
        {
            // Read before removenode can free t_node.
            TsDLlist *t_next = t_node->next();
            if (static_cast<TsCardnode *>(t_node)->getcard() == p_card)
            {
                removenode(static_cast<TsCardnode *>(t_node));
                // Pushed entries are not counted, so the test keeps the unsigned count from
                // wrapping below 0.
                if (m_count != 0)
                    m_count--;
            }
            t_node = t_next;
        }
        // Only the head can still refer to the card here. In a ring A B A C, deleting A removes
        // the second A in the inner walk, then the head, and the next pass stops with B and C
        // left.
        if (head()->getcard() != p_card)
            break;
        removenode(head());
        if (m_count != 0)
            m_count--;
    }
}

void TsCardlist::deletestack(TsStack *p_stack)
{
    bool t_again = true;
    while (t_again && m_cards != nullptr)
    {
        t_again = false;
        TsDLlist *t_node = m_cards;
        do
        {
            TsCard *t_card = static_cast<TsCardnode *>(t_node)->getcard();
            if (t_card->getstack() == p_stack)
            {
                deletecard(t_card);
                t_again = true;
                // deletecard has freed t_node, so the walk starts again from the head. Each such
                // pass removes at least one entry, so the loop ends.
                break;
            }
            t_node = t_node->next();
        } while (t_node != m_cards);
    }
}

// Negative steps go to older entries (forward along the ring), positive
// ones to newer entries.
static TsDLlist *TsCardlistStep(TsDLlist *p_node, int32_t p_steps)
{
    for (; p_steps < 0; p_steps++)
        p_node = p_node->next();
    for (; p_steps > 0; p_steps--)
        p_node = p_node->prev();
    return p_node;
}

// The entry [p_steps] from the head of the ring headed by [p_head]; a ring
// of n entries comes round after n steps, so the walk takes at most n
// steps whatever the count asked for.
static TsDLlist *TsCardlistReach(TsDLlist *p_head, int32_t p_steps)
{
    uint32_t t_size = 0;
    TsDLlist *t_node = p_head;
    do
    {
        t_size++;
        t_node = t_node->next();
    } while (t_node != p_head);
    // The remainder keeps its sign: in a ring of 5, -7 steps become -2, two entries older. Both
    // sides are widened to signed 64 bits, since an unsigned t_size would turn a negative count
    // into a huge positive one.
    return TsCardlistStep(p_head, int32_t(int64_t(p_steps) % int64_t(t_size)));
}

TsCard *TsCardlist::getrel(int32_t p_steps) const
{
    if (m_cards == nullptr)
        return nullptr;
    return static_cast<TsCardnode *>(TsCardlistReach(m_cards, p_steps))->getcard();
}

void TsCardlist::gorel(int32_t p_steps)
{
    if (m_cards == nullptr)
        return;
    // The head moves before the card is opened, so an addcard of that card on the way finds it at
    // the head and records nothing.
    m_cards = TsCardlistReach(m_cards, p_steps);
    gohead();
}

void TsCardlist::godirect(bool p_start)
{
    // m_start is null in a list filled only by pushcard.
    if (m_cards == nullptr || m_start == nullptr)
        return;
    m_cards = p_start ? m_start : m_start->next();
    gohead();
}

void TsCardlist::gohead()
{
    TsCard *t_card = head()->getcard();
    TsStack *t_stack = static_cast<TsStack *>(t_card->getstack());
    if (t_stack == nullptr)
        return;
    TsStack *t_default = static_cast<TsStack *>(Tsdefaultstackptr);
    if (t_default != nullptr && t_default != t_stack && t_default->gettype() == kTsObjectTypeStack &&
        t_default->hcstack())
        t_default->close();
    // The card is set before the stack opens, so that it opens on that card.
    t_stack->setcard(t_card, false, false);
    t_stack->openrect(t_stack->getrect(), kTsStackModeDefault, nullptr, 0, 0);
    Tsdefaultstackptr = t_stack;
}

void TsCardlist::pushcard(TsCard *p_card)
{
    if (p_card == nullptr)
        return;
    // Unlike addcard, a push takes duplicates and ignores Tslockrecent.
    TsCardnode *t_node = new (std::nothrow) TsCardnode(p_card);
    if (t_node != nullptr)
        t_node->insertto(m_cards);
}

TsCard *TsCardlist::popcard()
{
    if (m_cards == nullptr)
    {
        TsStack *t_home = TsStackDispatcher.gethome != nullptr ? TsStackDispatcher.gethome() : nullptr;
        return t_home != nullptr ? t_home->getcurcard() : nullptr;
    }
    TsCard *t_card = head()->getcard();
    removenode(head());
    return t_card;
}

void TsCardlistForgetCard(TsCard *p_card)
{
    if (Tsrecent != nullptr)
        Tsrecent->deletecard(p_card);
    if (Tscstack != nullptr)
        Tscstack->deletecard(p_card);
}
