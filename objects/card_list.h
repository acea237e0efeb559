// TsCardlist, a ring of card references used twice: Tsrecent, the history
// of visited cards that go back, forth, start, finish and recent walk, and
// Tscstack, the cards that push card and pop card keep. Neither owns its
// cards; a card that goes leaves both (TsCardlistForgetCard).

#ifndef TS_OBJECTS_CARD_LIST_H
#define TS_OBJECTS_CARD_LIST_H

#include "foundation/foundation.h"
#include "objects/dllist.h"

class TsCard;
class TsExecContext;
class TsStack;

// One entry: the card it refers to, not owned.
class TsCardnode : public TsDLlist
{
public:
    explicit TsCardnode(TsCard *p_card) : m_card(p_card) {}
    TsCard *getcard() const { return m_card; }

private:
    TsCard *m_card;
};

class TsCardlist
{
public:
    TsCardlist() = default;
    ~TsCardlist();
    TsCardlist(const TsCardlist &) = delete;
    TsCardlist &operator=(const TsCardlist &) = delete;

    // The most entries the history keeps after a listing or an addition.
    static constexpr uint16_t kTsCardlistMaxRecent = 32;

    // Records a visit of [p_card] as the newest entry: nothing when it is
    // the newest already or while recent cards are locked (Tslockrecent).
    void addcard(TsCard *p_card);
    // Drops the oldest entries until at most 32 are left.
    void trim();
    // The short names ([p_short]) or long ids of the entries from the newest
    // on, one a line; only cards of [p_stack] when it is not null. False
    // with the context's error status when a name cannot be made.
    bool GetRecent(TsExecContext &ctxt, TsStack *p_stack, bool p_short, TsStringRef &r_text);
    // Takes every entry of [p_card] out.
    void deletecard(TsCard *p_card);
    // Takes every entry of a card of [p_stack] out.
    void deletestack(TsStack *p_stack);
    // Moves [p_steps] entries (negative: to older ones) and goes to the
    // card reached; nothing for an empty list.
    void gorel(int32_t p_steps);
    // The card gorel([p_steps]) would reach, or null for an empty list.
    TsCard *getrel(int32_t p_steps) const;
    // Goes to the first entry recorded ([p_start]) or to the last one.
    void godirect(bool p_start);
    // Pushes [p_card] as the newest entry (the pushed-card list).
    void pushcard(TsCard *p_card);
    // Takes the newest entry out and answers its card; for an empty list the
    // home stack's current card (null when there is none).
    TsCard *popcard();
    // Whether the list has no entry.
    bool isempty() const { return m_cards == nullptr; }

private:
    TsCardnode *head() const { return static_cast<TsCardnode *>(m_cards); }
    // Unlinks and frees [p_node], keeping the start entry valid.
    void removenode(TsCardnode *p_node);
    // Goes to the head's card: its stack opened in its last mode and made
    // the default stack.
    void gohead();

    TsDLlist *m_cards = nullptr; // head: the newest entry; next leads to older ones
    TsDLlist *m_start = nullptr; // the first entry added to an empty list
    uint16_t m_count = 0;        // entries of the history (push does not count)
};

// The history of visited cards and the pushed-card list; made by start-up
// before the main stack opens and freed at shut-down. Main thread.
extern TsCardlist *Tsrecent;
extern TsCardlist *Tscstack;

// Takes [p_card] out of both lists (a card being freed).
void TsCardlistForgetCard(TsCard *p_card);

#endif
