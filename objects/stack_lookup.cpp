// How a stack finds its objects: cards by ordinal, id and name under the
// background and marked-card filters, backgrounds, controls, clips, other
// stacks, and any object by id or name; counting; and the id cache through
// which lookups by id go first.

#include "objects/stack.h"

#include "objects/card.h"
#include "objects/control.h"
#include "objects/group.h"
#include "objects/rings.h"
#include "objects/stack_idcache.h"
#include "script/name_matching.h"
#include "script/number_format.h"
#include "script/random.h"

// [SECTION] Cards

// The ring the card walks use: the real cards while a background is
// edited.
TsCard *TsStack::firstcountingcard_start() const
{
    // Both members are tested, so an edit with no saved ring falls back to m_cards. A null result
    // means the stack has no card yet, and callers that walk the ring must test for it first.
    if (m_editing != nullptr && m_savecards != nullptr)
        return m_savecards;
    return m_cards;
}

static bool TsStackCardCounts(const TsStack *p_stack, const TsCard *p_card, uint32_t p_background_id)
{
    // getchild, getchildbyid, getchildbyname and count share this one test, so the number of cards
    // that count reports and the ordinals the lookups accept agree. getcardid and findcardbyid do
    // not use it and see filtered cards too.
    return p_card->countme(p_background_id, p_stack->getstate(kTsStackStateMarked) != 0);
}

void TsStack::setbackground(TsGroup *p_group)
{
    // The filter keeps the id rather than the group, so no pointer is left behind when the group
    // goes. 0 stands for no background filter.
    m_backgroundid = p_group != nullptr ? p_group->getid() : 0;
}

// A lookup here can change the stack: with no card in m_cards it makes one, gives it a new id and
// makes it current. The other lookups return null for an empty ring instead.
TsCard *TsStack::getchild(uint32_t p_kind, TsStringRef p_text, uint32_t p_type)
{
    if (p_type != kTsObjectTypeCard)
        return nullptr;
    if (m_cards == nullptr)
    {
        // A stack always has a card to talk about.
        TsCard *t_card = new TsCard();
        if (t_card == nullptr)
            return nullptr;
        t_card->setid(newid());
        appendcard(t_card);
        m_curcard = t_card;
    }
    // Taken after the card above may have been added, so the ring has at least one card from here
    // on.
    TsCard *t_start = firstcountingcard_start();
    if (p_kind == kChunkTermExpression && p_text != nullptr &&
        TsStringIsEqualToCString(p_text, "window", kTsUnicodeCompareOptionCaseless))
        p_kind = kChunkTermThis;

    // Signed and 64 bits wide, so that the largest 32-bit card number less one fits without
    // turning negative.
    int64_t t_index = -1;
    switch (p_kind)
    {
    case kChunkTermThis:
        // The filters are not asked, so the current card is returned even when it would not count
        // for an ordinal. With no current card the first of m_cards stands in.
        return m_curcard != nullptr ? m_curcard : m_cards;
    case kChunkTermLast:
    case kChunkTermMiddle:
    case kChunkTermAny:
    {
        // count applies the same filters to the same ring as the walk at the end, so an index
        // below t_count finds a card there.
        uint32_t t_count = 0;
        count(kTsObjectTypeCard, 0, nullptr, t_count);
        if (t_count == 0)
            return nullptr;
        // With 5 counted cards, last is index 4 and middle is 2; with 4, middle is 2 as well, the
        // third card. The test for zero has to come first, or t_count - 1 would wrap.
        if (p_kind == kChunkTermLast)
            t_index = t_count - 1;
        else if (p_kind == kChunkTermMiddle)
            t_index = t_count / 2;
        else
            t_index = TsU_any(t_count);
        break;
    }
    case kChunkTermNext:
    case kChunkTermPrevious:
    {
        // Steps round the ring from the current card and passes over cards the filters leave out.
        // Next wraps from the last card to the first. The current card itself is never the answer,
        // so null comes back when no other card counts.
        TsCard *t_current = m_curcard != nullptr ? m_curcard : m_cards;
        TsCard *t_card = t_current;
        do
        {
            t_card = p_kind == kChunkTermNext ? t_card->next() : t_card->prev();
            if (t_card != t_current && TsStackCardCounts(this, t_card, m_backgroundid))
                return t_card;
        } while (t_card != t_current);
        return nullptr;
    }
    case kChunkTermId:
    {
        uint32_t t_id;
        if (p_text == nullptr || !TsU_stoui4(p_text, t_id))
            return nullptr;
        return getchildbyid(t_id);
    }
    case kChunkTermExpression:
    {
        if (p_text == nullptr)
            return nullptr;
        // Numbers past 16 bits count too: a stack may hold more cards.
        uint32_t t_number;
        // A text that reads as a number is a position and is not tried as a name: "3" becomes
        // index 2, and if fewer than three cards count the answer is null, even when a card is
        // named "3".
        if (TsU_stoui4(p_text, t_number))
        {
            if (t_number == 0)
                return nullptr;
            t_index = int64_t(t_number) - 1;
            break;
        }
        // The name is made for this one lookup and has to be released before returning; a text
        // that cannot become a name finds nothing.
        TsNameRef t_name;
        if (!TsNameCreate(p_text, t_name))
            return nullptr;
        TsCard *t_found = getchildbyname(t_name);
        TsValueRelease(t_name);
        return t_found;
    }
    default:
        // Relies on the codes from first to tenth being consecutive: the third of them gives index
        // 2.
        if (p_kind >= kChunkTermFirst && p_kind <= kChunkTermTenth)
        {
            t_index = p_kind - kChunkTermFirst;
            break;
        }
        return nullptr;
    }

    TsCard *t_card = t_start;
    // Cards that pass the filters lower the index and the others are stepped over. With index 1
    // and a ring A, B, C where A does not count, B lowers it to 0 and C is returned. One full turn
    // without reaching 0 means the number is too high.
    do
    {
        if (TsStackCardCounts(this, t_card, m_backgroundid))
        {
            if (t_index == 0)
                return t_card;
            t_index--;
        }
        t_card = t_card->next();
    } while (t_card != t_start);
    return nullptr;
}

// Walks the ring without asking the id cache, since the answer depends on the filters and the
// cache knows nothing of them. getcardid is the unfiltered, cached way.
TsCard *TsStack::getchildbyid(uint32_t p_id)
{
    TsCard *t_start = firstcountingcard_start();
    if (t_start == nullptr)
        return nullptr;
    // The current card answers its own id whatever the filters say.
    if (m_editing == nullptr && m_curcard != nullptr &&
        (m_curcard->getid() == p_id || m_curcard->findid(kTsObjectTypeCard, p_id, true) != nullptr))
        return m_curcard;
    TsCard *t_card = t_start;
    do
    {
        if (t_card->findid(kTsObjectTypeCard, p_id, true) != nullptr && TsStackCardCounts(this, t_card, m_backgroundid))
            return t_card;
        t_card = t_card->next();
    } while (t_card != t_start);
    return nullptr;
}

TsCard *TsStack::getchildbyname(TsNameRef p_name)
{
    TsCard *t_start = firstcountingcard_start();
    if (t_start == nullptr)
        return nullptr;
    TsStringRef t_text = TsNameGetString(p_name);
    // Numbers past 16 bits count too: a stack may hold more cards.
    uint32_t t_number;
    // Numbers are positions among the counted cards, as in getchild, but here the word "window"
    // has no special meaning and is looked up as a name.
    if (TsU_stoui4(t_text, t_number))
    {
        if (t_number == 0)
            return nullptr;
        // Zero was turned away above because this subtraction is unsigned and would wrap to the
        // largest index.
        uint32_t t_index = t_number - 1;
        TsCard *t_card = t_start;
        do
        {
            if (TsStackCardCounts(this, t_card, m_backgroundid))
            {
                if (t_index == 0)
                    return t_card;
                t_index--;
            }
            t_card = t_card->next();
        } while (t_card != t_start);
        return nullptr;
    }
    TsCard *t_card = t_start;
    // When several cards share the name, the first one in ring order that passes the filters wins.
    do
    {
        if (t_card->findname(kTsObjectTypeCard, p_name) != nullptr && TsStackCardCounts(this, t_card, m_backgroundid))
            return t_card;
        t_card = t_card->next();
    } while (t_card != t_start);
    return nullptr;
}

TsCard *TsStack::getcardid(uint32_t p_id)
{
    // Works without the background and marked filters. An entry of another type under this id is
    // not accepted, and the walk below then decides.
    TsObject *t_cached = findobjectbyid(p_id);
    if (t_cached != nullptr && t_cached->gettype() == kTsObjectTypeCard)
        return static_cast<TsCard *>(t_cached);
    if (m_cards == nullptr)
        return nullptr;
    TsCard *t_card = m_cards;
    do
    {
        if (t_card->getid() == p_id)
        {
            // Takes over the table entry for this id, so the next call for the same card needs no
            // walk.
            cacheobjectbyid(t_card);
            return t_card;
        }
        t_card = t_card->next();
    } while (t_card != m_cards);
    return nullptr;
}

TsCard *TsStack::findcardbyid(uint32_t p_id)
{
    // Uses neither the cache nor the filters. Unlike firstcountingcard_start it does not fall back
    // to m_cards during an edit: with no saved cards the answer is null.
    TsCard *t_start = m_editing != nullptr ? m_savecards : m_cards;
    if (t_start == nullptr)
        return nullptr;
    TsCard *t_card = t_start;
    do
    {
        if (t_card->getid() == p_id)
            return t_card;
        t_card = t_card->next();
    } while (t_card != t_start);
    return nullptr;
}

// [SECTION] Backgrounds

TsGroup *TsStack::getbackground(uint32_t p_kind, TsStringRef p_text, uint32_t p_type)
{
    // Backgrounds are groups, so the type to ask for is the group type; kTsObjectTypeBackground
    // gives null here.
    if (p_type != kTsObjectTypeGroup)
        return nullptr;
    switch (p_kind)
    {
    case kChunkTermId:
    {
        uint32_t t_id;
        if (p_text == nullptr || !TsU_stoui4(p_text, t_id))
            return nullptr;
        return getbackgroundbyid(t_id);
    }
    case kChunkTermExpression:
    {
        if (p_text == nullptr)
            return nullptr;
        TsNameRef t_name;
        if (!TsNameCreate(p_text, t_name))
            return nullptr;
        TsGroup *t_found = getbackgroundbyname(t_name);
        TsValueRelease(t_name);
        return t_found;
    }
    default:
        return getbackgroundbyordinal(p_kind);
    }
}

// The n-th group (0-based) of the list, as the groups count themselves.
static TsGroup *TsStackGroupByIndex(TsControl *p_list, uint32_t p_index)
{
    if (p_list == nullptr)
        return nullptr;
    // One counter is handed to each control in turn. Nothing in this loop lowers it, so the walk
    // relies on findnum to count it down as groups go by.
    uint32_t t_counter = p_index;
    TsControl *t_control = p_list;
    do
    {
        TsControl *t_found = t_control->findnum(kTsObjectTypeGroup, t_counter);
        if (t_found != nullptr)
            return static_cast<TsGroup *>(t_found);
        t_control = TsRingNext(t_control);
    } while (t_control != p_list);
    return nullptr;
}

TsGroup *TsStack::getbackgroundbyordinal(uint32_t p_kind)
{
    // While a group is edited, the stack's own controls are in m_savecontrols, so backgrounds are
    // looked up there. getbackgroundbyid and getbackgroundbyname make the same choice, and all
    // three must stay in step.
    TsControl *t_list = m_editing != nullptr ? m_savecontrols : m_controls;
    if (t_list == nullptr)
        return nullptr;
    int64_t t_index = -1;
    switch (p_kind)
    {
    case kChunkTermThis:
        // During an edit the group being edited is the current background, whatever the card
        // holds. Otherwise it is the first background group of the current card.
        if (m_editing != nullptr)
            return m_editing;
        if (m_curcard == nullptr)
            return nullptr;
        return static_cast<TsGroup *>(
            m_curcard->getchild(kChunkTermFirst, kTsEmptyString, kTsObjectTypeGroup, kTsObjectTypeBackground));
    case kChunkTermLast:
    case kChunkTermMiddle:
    case kChunkTermAny:
    {
        uint32_t t_count = 0;
        // Without a current card the count stays 0 and null is returned, which also keeps t_count
        // - 1 from wrapping below.
        if (m_curcard != nullptr)
            m_curcard->count(kTsObjectTypeGroup, 0, nullptr, t_count, false);
        if (t_count == 0)
            return nullptr;
        t_index = p_kind == kChunkTermLast ? t_count - 1 : p_kind == kChunkTermMiddle ? t_count / 2 : TsU_any(t_count);
        break;
    }
    case kChunkTermNext:
    case kChunkTermPrevious:
    {
        if (m_curcard == nullptr)
            return nullptr;
        // No member records a current background to step from, so the first one on the card serves
        // as the starting point.
        TsControl *t_start = m_curcard->getchild(kChunkTermFirst, kTsEmptyString, kTsObjectTypeGroup,
                                                 kTsObjectTypeBackground);
        if (t_start == nullptr)
            return nullptr;
        TsControl *t_control = t_start;
        do
        {
            t_control = p_kind == kChunkTermNext ? TsRingNext(t_control) : TsRingPrev(t_control);
            // Controls that are not groups are passed over. In a ring of group A, a button and
            // group B, next from A gives B; with A the sole group the walk comes back to it and
            // gives null.
            if (t_control != t_start && t_control->gettype() == kTsObjectTypeGroup)
                return static_cast<TsGroup *>(t_control);
        } while (t_control != t_start);
        return nullptr;
    }
    default:
        if (p_kind < kChunkTermFirst || p_kind > kChunkTermTenth)
            return nullptr;
        t_index = p_kind - kChunkTermFirst;
        break;
    }
    // The index is checked while still 64 bits wide, before the cast below could cut it down to a
    // wrong but valid position.
    if (t_index < 0 || t_index > int64_t(UINT32_MAX))
        return nullptr;
    return TsStackGroupByIndex(t_list, uint32_t(t_index));
}

TsGroup *TsStack::getbackgroundbyid(uint32_t p_id)
{
    TsControl *t_list = m_editing != nullptr ? m_savecontrols : m_controls;
    if (t_list == nullptr)
        return nullptr;
    TsControl *t_control = t_list;
    do
    {
        TsControl *t_found = t_control->findid(kTsObjectTypeGroup, p_id, true);
        // The cast holds because findid was asked for the group type alone.
        if (t_found != nullptr)
            return static_cast<TsGroup *>(t_found);
        t_control = TsRingNext(t_control);
    } while (t_control != t_list);
    return nullptr;
}

TsGroup *TsStack::getbackgroundbyname(TsNameRef p_name)
{
    TsControl *t_list = m_editing != nullptr ? m_savecontrols : m_controls;
    if (t_list == nullptr)
        return nullptr;
    // Numbers past 16 bits count too: a card may hold more groups.
    uint32_t t_number;
    // A numeric name is a position: "2" gives index 1. When there are too few groups the answer is
    // null and the text is not tried as a name.
    if (TsU_stoui4(TsNameGetString(p_name), t_number))
    {
        if (t_number == 0)
            return nullptr;
        return TsStackGroupByIndex(t_list, t_number - 1);
    }
    TsControl *t_control = t_list;
    do
    {
        TsControl *t_found = t_control->findname(kTsObjectTypeGroup, p_name);
        if (t_found != nullptr)
            return static_cast<TsGroup *>(t_found);
        t_control = TsRingNext(t_control);
    } while (t_control != t_list);
    return nullptr;
}

// [SECTION] Controls

TsControl *TsStack::getcontrolid(uint32_t p_type, uint32_t p_id, bool p_recurse)
{
    if (m_controls != nullptr)
    {
        // findobjectbyid takes m_mutex and lets it go again. It has to stay outside the locked
        // block below, because a std::mutex must not be locked twice by one thread.
        TsObject *t_cached = findobjectbyid(p_id);
        // A cached card is refused even when any control will do, since control types lie above
        // the card type. On a wrong type the walk below still looks for a match. p_recurse plays
        // no part in a hit.
        if (t_cached != nullptr && (t_cached->gettype() == p_type ||
                                    (p_type == kTsObjectTypeAnyControl && t_cached->gettype() > kTsObjectTypeCard)))
            return static_cast<TsControl *>(t_cached);
        // A miss walks all the controls and caches each one (unless another
        // holds its id there), so that resolving every entry of a card by id
        // costs one walk, not one walk for each entry. The first match in
        // the walk is the answer. The table is first made big enough for
        // the controls not in it yet (growing it step by step would insert
        // the earlier ones again at every step), and locked once for the
        // walk: the finds only read the controls.
        TsControl *t_answer = nullptr;
        // Counted in 64 bits so that adding the table's own count cannot overflow; the sum is
        // capped at UINT32_MAX before it is passed on.
        uint64_t t_uncached = 0;
        TsControl *t_control = m_controls;
        do
        {
            if ((t_control->getauxflags() & kTsObjectAuxFlagInIdCache) == 0)
                t_uncached++;
            t_control = TsRingNext(t_control);
        } while (t_control != m_controls);
        {
            std::lock_guard<std::mutex> t_lock(m_mutex);
            // A null cache is no failure: the walk still finds the answer and just stores nothing.
            TsStackIdCache *t_cache = ensureidcache();
            if (t_cache != nullptr)
            {
                // With 10 entries in the table and 90 controls not flagged as cached, room is made
                // for 100. The result of Reserve is not needed, because a failed one leaves the
                // table usable as it was.
                uint64_t t_total = uint64_t(t_cache->GetCount()) + t_uncached;
                t_cache->Reserve(t_total < UINT32_MAX ? uint32_t(t_total) : UINT32_MAX);
            }
            // The counting loop ended with t_control back at m_controls, so this walk starts at
            // the head without setting it again.
            do
            {
                // Once an answer is known the searching stops but the walk goes on, to cache the
                // remaining controls.
                if (t_answer == nullptr)
                {
                    // With p_recurse a group is searched through findchildwithid, so the answer
                    // may be a control that is not itself in the m_controls ring.
                    if (p_recurse && t_control->gettype() == kTsObjectTypeGroup)
                        t_answer = static_cast<TsGroup *>(t_control)->findchildwithid(p_type, p_id);
                    else
                        t_answer = t_control->findid(p_type, p_id, false);
                }
                if (t_cache != nullptr)
                    t_cache->CacheObjectUnlessTaken(t_control);
                t_control = TsRingNext(t_control);
            } while (t_control != m_controls);
            // CacheObject replaces, where the call in the loop gives way. If another object held
            // this id in the table, the answer takes its place and the next lookup hits. It also
            // covers an answer from inside a group. The cache is called directly because
            // cacheobjectbyid would lock m_mutex again.
            if (t_answer != nullptr && t_cache != nullptr)
                t_cache->CacheObject(t_answer);
        }
        if (t_answer != nullptr)
            return t_answer;
    }
    // Controls set aside by an edit come second, so a match in the controls being edited wins.
    // This search does not go through findchildwithid, even with p_recurse.
    if (m_editing != nullptr && m_savecontrols != nullptr)
    {
        TsControl *t_control = m_savecontrols;
        do
        {
            TsControl *t_found = t_control->findid(p_type, p_id, false);
            if (t_found != nullptr)
            {
                // Locks m_mutex itself, which works here because the lock above ended with its
                // block.
                cacheobjectbyid(t_found);
                return t_found;
            }
            t_control = TsRingNext(t_control);
        } while (t_control != m_savecontrols);
    }
    return nullptr;
}

TsControl *TsStack::getcontrolname(uint32_t p_type, TsNameRef p_name)
{
    // Names are not cached, so each call walks the ring and the first match wins among duplicates.
    // A numeric name gets no special treatment in this method, and controls saved by an edit are
    // not searched.
    if (m_controls == nullptr)
        return nullptr;
    TsControl *t_control = m_controls;
    do
    {
        TsControl *t_found = t_control->findname(p_type, p_name);
        if (t_found != nullptr)
            return t_found;
        t_control = TsRingNext(t_control);
    } while (t_control != m_controls);
    return nullptr;
}

// [SECTION] Clips

TsObject *TsStack::getAVid(uint32_t p_type, uint32_t p_id)
{
    // Types other than the two clip types have no ring here and so find nothing.
    TsObject *t_ring = p_type == kTsObjectTypeAudioClip ? m_aclips : p_type == kTsObjectTypeVideoClip ? m_vclips : nullptr;
    if (t_ring == nullptr)
        return nullptr;
    TsObject *t_clip = t_ring;
    do
    {
        if (t_clip->getid() == p_id)
            return t_clip;
        t_clip = TsRingNext(t_clip);
    } while (t_clip != t_ring);
    return nullptr;
}

// The n-th clip (0-based) of [p_ring], or null.
static TsObject *TsStackClipByIndex(TsObject *p_ring, uint32_t p_index)
{
    if (p_ring == nullptr)
        return nullptr;
    TsObject *t_clip = p_ring;
    do
    {
        // Tested before the decrement, so the unsigned index cannot wrap. In a ring of 3, index 2
        // gives the last clip and index 3 ends the walk with null.
        if (p_index == 0)
            return t_clip;
        p_index--;
        t_clip = TsRingNext(t_clip);
    } while (t_clip != p_ring);
    return nullptr;
}

bool TsStack::getAVname(uint32_t p_type, TsNameRef p_name, TsObject *&r_object)
{
    // Cleared before the first return: getAV and getobjname ignore the returned bool and read
    // r_object alone.
    r_object = nullptr;
    TsObject *t_ring = p_type == kTsObjectTypeAudioClip ? m_aclips : p_type == kTsObjectTypeVideoClip ? m_vclips : nullptr;
    if (t_ring == nullptr)
        return false;
    uint16_t t_number;
    if (TsU_stoui2(TsNameGetString(p_name), t_number))
    {
        if (t_number == 0)
            return false;
        // A number is a position in the ring, so "2" gives the second clip; past the end the
        // result is false, with no try by name.
        r_object = TsStackClipByIndex(t_ring, t_number - 1u);
        return r_object != nullptr;
    }
    TsObject *t_clip = t_ring;
    do
    {
        if (TsU_matchname(p_name, p_type, t_clip->getname()))
        {
            r_object = t_clip;
            return true;
        }
        t_clip = TsRingNext(t_clip);
    } while (t_clip != t_ring);
    return false;
}

TsObject *TsStack::getAV(uint32_t p_kind, TsStringRef p_text, uint32_t p_type)
{
    TsObject *t_ring = p_type == kTsObjectTypeAudioClip ? m_aclips : p_type == kTsObjectTypeVideoClip ? m_vclips : nullptr;
    if (t_ring == nullptr)
        return nullptr;
    // A ring that is not null has at least one clip, so the count is not zero and t_count - 1
    // cannot wrap.
    uint32_t t_count = TsRingCount(t_ring);
    switch (p_kind)
    {
    case kChunkTermLast:
        return TsStackClipByIndex(t_ring, t_count - 1);
    case kChunkTermMiddle:
        return TsStackClipByIndex(t_ring, t_count / 2);
    case kChunkTermAny:
        return TsStackClipByIndex(t_ring, TsU_any(t_count));
    case kChunkTermId:
    {
        uint32_t t_id;
        if (p_text == nullptr || !TsU_stoui4(p_text, t_id))
            return nullptr;
        return getAVid(p_type, t_id);
    }
    case kChunkTermExpression:
    {
        if (p_text == nullptr)
            return nullptr;
        TsNameRef t_name;
        if (!TsNameCreate(p_text, t_name))
            return nullptr;
        // Needs no initial value, because getAVname sets it on each of its paths.
        TsObject *t_found;
        getAVname(p_type, t_name, t_found);
        TsValueRelease(t_name);
        return t_found;
    }
    default:
        if (p_kind >= kChunkTermFirst && p_kind <= kChunkTermTenth)
            return TsStackClipByIndex(t_ring, p_kind - kChunkTermFirst);
        return nullptr;
    }
}

// [SECTION] Any object

TsObject *TsStack::getobjid(uint32_t p_type, uint32_t p_id)
{
    // 0 is refused before any search, so it reaches neither the other stacks nor the dispatcher.
    if (p_id == 0)
        return nullptr;
    TsObject *t_found;
    if (p_type == kTsObjectTypeAudioClip || p_type == kTsObjectTypeVideoClip)
        t_found = getAVid(p_type, p_id);
    else
        t_found = getcontrolid(p_type, p_id, false);
    // The search widens step by step: this stack, then the main stack and its substacks, then the
    // dispatcher. An object near at hand therefore wins over one with the same id further away.
    if (t_found == nullptr)
        t_found = getsubstackobjid(p_type, p_id);
    if (t_found == nullptr && TsStackDispatcher.getobjid != nullptr)
        t_found = TsStackDispatcher.getobjid(p_type, p_id);
    return t_found;
}

TsObject *TsStack::getsubstackobjid(uint32_t p_type, uint32_t p_id)
{
    TsStack *t_main = getmainstack();
    bool t_clip = p_type == kTsObjectTypeAudioClip || p_type == kTsObjectTypeVideoClip;
    // The main stack answers before its substacks, which follow in ring order. Each getcontrolid
    // call may fill the cache of the stack it is made on, so a failed search can leave several
    // stacks cached.
    TsObject *t_found = t_clip ? t_main->getAVid(p_type, p_id) : t_main->getcontrolid(p_type, p_id, false);
    if (t_found != nullptr || t_main->m_substacks == nullptr)
        return t_found;
    TsStack *t_stack = t_main->m_substacks;
    do
    {
        t_found = t_clip ? t_stack->getAVid(p_type, p_id) : t_stack->getcontrolid(p_type, p_id, false);
        if (t_found != nullptr)
            return t_found;
        t_stack = TsRingNext(t_stack);
    } while (t_stack != t_main->m_substacks);
    return nullptr;
}

TsObject *TsStack::getobjname(uint32_t p_type, TsStringRef p_name)
{
    uint32_t t_id;
    // A number is tried as an id first and then goes on as a name. For clips the second try reads
    // it as a position: "2" gives the clip with id 2, or failing that the second clip of the ring.
    if (TsU_stoui4(p_name, t_id))
    {
        TsObject *t_found = getobjid(p_type, t_id);
        if (t_found != nullptr)
            return t_found;
    }
    TsNameRef t_name;
    if (!TsNameCreate(p_name, t_name))
        return nullptr;
    TsObject *t_found = nullptr;
    if (p_type == kTsObjectTypeAudioClip || p_type == kTsObjectTypeVideoClip)
        getAVname(p_type, t_name, t_found);
    else
        t_found = getcontrolname(p_type, t_name);
    if (t_found == nullptr)
        t_found = getsubstackobjname(p_type, t_name);
    TsValueRelease(t_name);
    // The dispatcher is given the text itself, so the name can be released before this call.
    if (t_found == nullptr && TsStackDispatcher.getobjname != nullptr)
        t_found = TsStackDispatcher.getobjname(p_type, p_name);
    return t_found;
}

TsObject *TsStack::getsubstackobjname(uint32_t p_type, TsNameRef p_name)
{
    TsStack *t_main = getmainstack();
    bool t_clip = p_type == kTsObjectTypeAudioClip || p_type == kTsObjectTypeVideoClip;
    TsStack *t_stack = t_main;
    do
    {
        TsObject *t_found = nullptr;
        if (t_clip)
            t_stack->getAVname(p_type, p_name, t_found);
        else
            t_found = t_stack->getcontrolname(p_type, p_name);
        if (t_found != nullptr)
            return t_found;
        if (t_main->m_substacks == nullptr)
            return nullptr;
        t_stack = t_stack == t_main ? t_main->m_substacks : TsRingNext(t_stack);
    } while (t_stack != t_main->m_substacks);
    return nullptr;
}

// [SECTION] Stacks

TsStack *TsStack::findname(uint32_t p_type, TsNameRef p_name)
{
    if (p_type != kTsObjectTypeStack)
        return nullptr;
    if (TsU_matchname(p_name, kTsObjectTypeStack, m_name))
        return this;
    if (!TsStringIsEmpty(m_filename))
    {
        // The file name is turned into a name so that the same matching applies to it, and
        // released before either return. If it cannot be made, the stack counts as not matching.
        TsNameRef t_path;
        if (TsNameCreate(m_filename, t_path))
        {
            bool t_match = TsU_matchname(p_name, kTsObjectTypeStack, t_path);
            TsValueRelease(t_path);
            if (t_match)
                return this;
        }
    }
    return nullptr;
}

TsStack *TsStack::findid(uint32_t p_type, uint32_t p_id, bool p_alt)
{
    // The alternate id counts only when p_alt asks for it; m_id counts either way.
    if (p_type == kTsObjectTypeStack && (p_id == m_id || (p_alt && p_id == m_alt_id)))
        return this;
    return nullptr;
}

TsStack *TsStack::findsubstackname(TsNameRef p_name)
{
    // This stack's own name and file name come before the reading as a number, so a stack named
    // "2" finds itself rather than the second substack.
    if (findname(kTsObjectTypeStack, p_name) != nullptr)
        return this;
    uint16_t t_number;
    bool t_is_number = TsU_stoui2(TsNameGetString(p_name), t_number);
    TsStack *t_main = this;
    if (!ismainstack())
    {
        // Numbers pick among the substacks of a main stack, so asking a substack for one gives
        // null.
        if (t_is_number)
            return nullptr;
        t_main = static_cast<TsStack *>(m_parent);
        if (t_main->findname(kTsObjectTypeStack, p_name) != nullptr)
            return t_main;
    }
    if (t_main->m_substacks == nullptr)
        return nullptr;
    if (t_is_number)
    {
        if (t_number == 0)
            return nullptr;
        // The index helper walks any ring of objects, so it serves for substacks too. The cast
        // back is valid because this ring holds stacks.
        return static_cast<TsStack *>(TsStackClipByIndex(t_main->m_substacks, t_number - 1u));
    }
    TsStack *t_stack = t_main->m_substacks;
    do
    {
        if (t_stack->findname(kTsObjectTypeStack, p_name) != nullptr)
            return t_stack;
        t_stack = TsRingNext(t_stack);
    } while (t_stack != t_main->m_substacks);
    return nullptr;
}

TsStack *TsStack::findstackname(TsNameRef p_name)
{
    // The stack's own family comes before the dispatcher, so a substack hides a stack of the same
    // name elsewhere.
    TsStack *t_found = findsubstackname(p_name);
    if (t_found == nullptr && TsStackDispatcher.findstackname != nullptr)
        t_found = TsStackDispatcher.findstackname(p_name);
    return t_found;
}

TsStack *TsStack::findstackname_string(TsStringRef p_text)
{
    TsNameRef t_name;
    if (!TsNameCreate(p_text, t_name))
        return nullptr;
    TsStack *t_found = findstackname(t_name);
    TsValueRelease(t_name);
    return t_found;
}

TsStack *TsStack::findsubstackid(uint32_t p_id)
{
    if (p_id == 0)
        return nullptr;
    // The comparisons here use m_alt_id, not m_id, the object id that findid also accepts.
    if (m_alt_id == p_id)
        return this;
    TsStack *t_main = getmainstack();
    if (t_main->m_substacks == nullptr)
        return nullptr;
    TsStack *t_stack = t_main->m_substacks;
    do
    {
        if (t_stack->m_alt_id == p_id)
            return t_stack;
        t_stack = TsRingNext(t_stack);
    } while (t_stack != t_main->m_substacks);
    return nullptr;
}

TsStack *TsStack::findstackid(uint32_t p_id)
{
    // Also keeps 0 from being passed to the dispatcher.
    if (p_id == 0)
        return nullptr;
    TsStack *t_found = findsubstackid(p_id);
    if (t_found == nullptr && TsStackDispatcher.findstackid != nullptr)
        t_found = TsStackDispatcher.findstackid(p_id);
    return t_found;
}

// [SECTION] Counting

bool TsStack::count(uint32_t p_type, uint32_t p_layer_filter, TsObject *p_stop, uint32_t &r_count)
{
    // Set before the switch, so a missing ring or card reports 0. The result is true on each path,
    // and an absent object is not an error. p_layer_filter matters just in the default case.
    r_count = 0;
    switch (p_type)
    {
    case kTsObjectTypeStack:
    {
        if (m_substacks == nullptr)
            return true;
        TsStack *t_stack = m_substacks;
        do
        {
            // Counted before the test for p_stop, so the count at p_stop is its 1-based number:
            // stopping at the third of five substacks gives 3. A p_stop that is not in the ring
            // gives the full count.
            r_count++;
            if (t_stack == p_stop)
                return true;
            t_stack = TsRingNext(t_stack);
        } while (t_stack != m_substacks);
        return true;
    }
    case kTsObjectTypeAudioClip:
        r_count = uint16_t(TsRingCount(m_aclips));
        return true;
    case kTsObjectTypeVideoClip:
        r_count = uint16_t(TsRingCount(m_vclips));
        return true;
    case kTsObjectTypeCard:
    {
        TsCard *t_start = firstcountingcard_start();
        if (t_start == nullptr)
            return true;
        TsCard *t_card = t_start;
        do
        {
            // A p_stop that the filters leave out ends the walk without being counted. For a ring
            // A, B, C where B does not count, stopping at C gives 2 and stopping at B gives 1.
            if (TsStackCardCounts(this, t_card, m_backgroundid))
                r_count++;
            if (t_card == p_stop)
                return true;
            t_card = t_card->next();
        } while (t_card != t_start);
        return true;
    }
    case kTsObjectTypeBackground:
    {
        if (m_controls == nullptr)
            return true;
        TsControl *t_control = m_controls;
        do
        {
            if (t_control->gettype() == kTsObjectTypeGroup)
                r_count++;
            if (t_control == p_stop)
                return true;
            t_control = TsRingNext(t_control);
        } while (t_control != m_controls);
        return true;
    }
    default:
        // Other types are counted on the current card, so without one, or without controls in the
        // stack, the count is 0.
        if (m_controls != nullptr && m_curcard != nullptr)
            m_curcard->count(p_type, p_layer_filter, p_stop, r_count, true);
        return true;
    }
}

// [SECTION] Id cache

// The id cache, made when there is none; null when it cannot be. Under the
// mutex.
TsStackIdCache *TsStack::ensureidcache()
{
    // Does not lock: the caller must already hold m_mutex, and locking it here again would hang
    // both callers.
    if (m_idcache == nullptr)
    {
        m_idcache = new TsStackIdCache();
        // The class's own operator new is noexcept, so a failed allocation gives null here instead
        // of throwing.
        if (m_idcache == nullptr)
            return nullptr;
        // A new table has no slots, and growing by 1 gives it the first ones. If that fails the
        // table is deleted, so callers get null or a table with slots, and the next call tries
        // afresh.
        if (!m_idcache->RehashBuckets(1))
        {
            delete m_idcache;
            m_idcache = nullptr;
        }
    }
    return m_idcache;
}

void TsStack::cacheobjectbyid(TsObject *p_object)
{
    std::lock_guard<std::mutex> t_lock(m_mutex);
    // Failing to make the table or to store the object goes unreported. The cache is a shortcut,
    // and lookups that miss it walk the rings.
    if (ensureidcache() != nullptr)
        m_idcache->CacheObject(p_object);
}

void TsStack::uncacheobjectbyid(TsObject *p_object)
{
    // Called before an object leaves the stack or takes another id.
    TsCardControlsMayHaveGone();
    // Tested after the call above, so that call is made even for a stack that has no cache.
    if (m_idcache == nullptr)
        return;
    std::lock_guard<std::mutex> t_lock(m_mutex);
    // The table is keyed by id, so the object must still carry the id it was cached under. An
    // entry left behind would make findobjectbyid return an object that is gone or has another id.
    m_idcache->UncacheObject(p_object);
}

TsObject *TsStack::findobjectbyid(uint32_t p_id)
{
    // Null means just that the id is not cached. Callers such as getcardid and getcontrolid must
    // still walk before deciding that there is no such object.
    if (m_idcache == nullptr)
        return nullptr;
    std::lock_guard<std::mutex> t_lock(m_mutex);
    return m_idcache->FindObject(p_id);
}

void TsStack::freeobjectidcache()
{
    TsCardControlsMayHaveGone();
    std::lock_guard<std::mutex> t_lock(m_mutex);
    // Deleting null does nothing, so this may be called with no cache. Clearing the pointer lets
    // ensureidcache make a new table at the next store.
    delete m_idcache;
    m_idcache = nullptr;
}
