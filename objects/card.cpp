// The card: its layer list, the lookup of its controls by ordinal, id and
// name (with the layer filters and the HyperCard addressing rule), the
// message path through the backgrounds placed on it, opening and closing
// its controls and backgrounds, deleting, pasting and copying cards.

#include "objects/card.h"
#include "objects/tooltip.h"
#include "objects/card_list.h"

#include "objects/card_data.h"
#include "objects/control.h"
#include "objects/group.h"
#include "objects/names.h"
#include "objects/object_globals.h"
#include "objects/redraw.h"
#include "objects/rings.h"
#include "objects/stack.h"
#include "script/error_codes.h"
#include "script/errors.h"
#include "script/geometry.h"
#include "script/globals.h"
#include "script/name_matching.h"
#include "script/number_format.h"
#include "script/random.h"

// Keeps a card's controls as a ring of layer entries, bottom layer first, each entry naming a
// control by id and resolving it to a pointer on demand. The controls normally lie in the stack; a
// deleted or detached card holds them itself while kTsCardStateOwnsControls is set, and paste()
// gives them back. Lookups on a closed card first run clean() to drop entries that no longer
// resolve, then walk the ring through passesfilter() and end with release(). Code that changes the
// ring calls layerschanged(), so that the shortcut in clean() and handleowners() isn't taken on
// stale knowledge. The focus fields point at entries, not controls, and must be cleared before an
// entry is freed.
TsCard::TsCard()
    : m_layers(nullptr), m_kfocused(nullptr), m_lastkfocused(nullptr), m_mfocused(nullptr), m_deleteddata(nullptr),
      m_defbutton(nullptr), m_owndefbutton(nullptr), m_mousegrabbed(false)
{
}

// Copies the layer entries by id alone, one for one and in the same order. No control is cloned
// here: clone() relies on the matching order to walk both rings in step and point the new entries
// at their copies. Focus, default buttons and kept data start empty.
TsCard::TsCard(const TsCard &p_source)
    : TsObject(p_source), m_layers(nullptr), m_kfocused(nullptr), m_lastkfocused(nullptr), m_mfocused(nullptr),
      m_deleteddata(nullptr), m_defbutton(nullptr), m_owndefbutton(nullptr), m_mousegrabbed(false)
{
    if (p_source.m_layers == nullptr)
        return;
    TsObjptr *t_entry = p_source.m_layers;
    do
    {
        TsObjptr *t_copy = new TsObjptr();
        if (t_copy != nullptr)
        {
            t_copy->setid(t_entry->getid());
            t_copy->setparent(this);
            TsRingAppend(m_layers, t_copy);
        }
        t_entry = t_entry->next();
    } while (t_entry != p_source.m_layers);
}

TsCard::~TsCard()
{
    TsCardlistForgetCard(this);
    if (Tstooltip != nullptr)
        Tstooltip->clearmatch(this);
    // One close() undoes one open(), so a card opened several times has to be closed as often
    // before its entries are taken apart.
    while (m_open_count != 0)
        close();
    bool t_owns = getstate(kTsCardStateOwnsControls) != 0;
    while (m_layers != nullptr)
    {
        TsObjptr *t_entry = m_layers;
        // Always takes the head out, so the ring helper moves m_layers on and leaves it null after
        // the last entry.
        TsRingRemove(m_layers, t_entry);
        // A card kept for undo owns its controls, all but the shared groups
        // that stay with the stack.
        TsControl *t_control = t_entry->peekref();
        if (t_owns && t_control != nullptr &&
            !(t_control->gettype() == kTsObjectTypeGroup && static_cast<TsGroup *>(t_control)->isshared()))
            t_control->destroy();
        delete t_entry;
    }
    while (m_deleteddata != nullptr)
    {
        TsCdata *t_data = m_deleteddata;
        TsRingRemove(m_deleteddata, t_data);
        delete t_data;
    }
}

// Depends on m_parent alone. Callers test the result for null before they use it.
TsStack *TsCard::getcardstack() const
{
    return TsStackFromObject(m_parent);
}

// [SECTION] Layer list

void TsCard::release()
{
    // An open card keeps its entries resolved, and a card that owns its controls must keep them:
    // del() has taken those controls out of the stack, so an id could no longer lead back to them.
    if (m_open_count == 0 && getstate(kTsCardStateOwnsControls) == 0)
        clear();
}

// Makes the entries forget their controls without walking the ring. The controls themselves are
// untouched, so a pointer a lookup already holds may still be returned after release().
void TsCard::clear()
{
    if (m_layers == nullptr || getstate(kTsCardStateOwnsControls) != 0)
        return;
    // Every entry's resolved control lapses at once: entries check the
    // count before they answer one.
    m_entry_epoch++;
}

namespace
{
// Shared by all cards. One step here makes the last clean() of each card out of date, without a
// visit to any of them.
uint64_t s_controls_generation = 1;
} // namespace

void TsCardControlsMayHaveGone()
{
    s_controls_generation++;
}

// Both tests are needed: a control may have gone since the last walk, or the card may have come
// under another stack, where the same ids need not resolve.
bool TsCard::entriesknowngood()
{
    return m_clean_generation == s_controls_generation && m_clean_stack == getstack();
}

// Resolves each entry for the effect alone; the pointers returned are dropped.
void TsCard::getrefs()
{
    if (m_layers == nullptr)
        return;
    TsObjptr *t_entry = m_layers;
    do
    {
        t_entry->getref();
        t_entry = t_entry->next();
    } while (t_entry != m_layers);
}

// Drops each entry whose control can't be found any more and counts the groups among those that
// stay. Skipped for a card that owns its controls, since their entries must not be resolved afresh
// by id.
void TsCard::clean()
{
    if (m_layers == nullptr || getstate(kTsCardStateOwnsControls) != 0)
        return;
    // Nothing has gone since every entry last resolved: none would be
    // dropped, and each resolves again when it is next asked for.
    if (entriesknowngood())
        return;
    // Read before the walk, so that a control that goes during it leaves the card not known good.
    uint64_t t_generation = s_controls_generation;
    uint32_t t_groups = 0;
    TsObjptr *t_entry = m_layers;
    // The last entry is fixed beforehand because the head moves when the first entry is dropped; a
    // test against m_layers could then run on past the end or stop early.
    TsObjptr *t_end = TsRingLast(m_layers);
    bool t_done = false;
    while (!t_done)
    {
        // Both the end test and the next entry are taken before the entry may be deleted below.
        t_done = t_entry == t_end;
        TsObjptr *t_next = t_entry->next();
        // Forgets the remembered pointer first, so that getref() has to look the control up again.
        t_entry->clearref();
        TsControl *t_control = t_entry->getref();
        if (t_control != nullptr && t_control->gettype() == kTsObjectTypeGroup)
            t_groups++;
        if (t_control == nullptr)
        {
            // The focus fields are plain pointers to entries and would dangle after the delete.
            if (m_kfocused == t_entry)
                m_kfocused = nullptr;
            if (m_lastkfocused == t_entry)
                m_lastkfocused = nullptr;
            if (m_mfocused == t_entry)
                m_mfocused = nullptr;
            TsRingRemove(m_layers, t_entry);
            delete t_entry;
            if (m_layers == nullptr)
                return;
        }
        t_entry = t_next;
    }
    // Resolving looks nothing up that could move the generation on; should
    // it have moved, the next clean walks again.
    m_clean_generation = t_generation;
    m_clean_stack = getstack();
    // Counts top-level groups only, backgrounds or not. handleowners() skips its walk when this is
    // 0 and the entries are known good.
    m_group_entries = t_groups;
}

// Places the control on top of the card's layers and returns its entry, or null when no entry
// could be made. On an open card the control also gets the card as parent and is opened, which
// removecontrol() undoes later.
TsObjptr *TsCard::newcontrol(TsControl *p_control)
{
    TsObjptr *t_entry = new TsObjptr();
    if (t_entry == nullptr)
        return nullptr;
    if (m_open_count != 0)
    {
        p_control->setparent(this);
        p_control->open();
    }
    t_entry->setparent(this);
    t_entry->setref(p_control);
    TsRingAppend(m_layers, t_entry);
    // A control just appended to the card's stack resolves by its id: the
    // entries stay known good.
    TsStack *t_stack = getcardstack();
    // The known-good mark survives only if the control is the last one in the stack's list, has an
    // id, and the stack isn't being edited. A caller that wants the shortcut must therefore append
    // the control to the stack first. In other cases layerschanged() makes the next clean() walk.
    if (t_stack == nullptr || t_stack->isediting() || p_control->getid() == 0 ||
        TsRingLast(t_stack->getcontrols()) != p_control)
        layerschanged();
    else if (p_control->gettype() == kTsObjectTypeGroup)
        m_group_entries++;
    if (m_open_count != 0)
        layer_added(p_control, t_entry != m_layers ? t_entry->prev()->getref() : nullptr, nullptr);
    return t_entry;
}

// Finds only controls that have an entry of their own. One that lies inside a group gives null;
// TsCardEntryHolding() handles that case.
TsObjptr *TsCard::getobjptrforcontrol(TsControl *p_control)
{
    if (m_layers == nullptr)
        return nullptr;
    TsObjptr *t_entry = m_layers;
    do
    {
        if (t_entry->getref() == p_control)
            return t_entry;
        t_entry = t_entry->next();
    } while (t_entry != m_layers);
    return nullptr;
}

// Unlinks and frees a layer entry; no focus field may keep naming it.
void TsCard::dropentry(TsObjptr *p_entry)
{
    if (m_kfocused == p_entry)
        m_kfocused = nullptr;
    if (m_lastkfocused == p_entry)
        m_lastkfocused = nullptr;
    if (m_mfocused == p_entry)
    {
        // A mouse grab has no meaning without the entry it was made on, so both go together.
        m_mfocused = nullptr;
        m_mousegrabbed = false;
    }
    TsRingRemove(m_layers, p_entry);
    delete p_entry;
    layerschanged();
}

// Takes the control out of the layers but neither destroys it nor removes it from the stack; the
// caller does that where needed. Returns false when the control has no entry of its own.
bool TsCard::removecontrol(TsControl *p_control, bool p_clear_focus)
{
    TsObjptr *t_entry = getobjptrforcontrol(p_control);
    if (t_entry == nullptr)
        return false;
    // The entry goes in any case, focus or not.
    (void)p_clear_focus;
    // The neighbours are read while the entry is still linked. The ring wraps, so the head has
    // nothing below it and the last entry nothing above it, whatever prev() and next() give.
    TsControl *t_below = t_entry != m_layers ? t_entry->prev()->getref() : nullptr;
    TsControl *t_above = t_entry->next() != m_layers ? t_entry->next()->getref() : nullptr;
    dropentry(t_entry);
    if (m_open_count != 0)
    {
        layer_removed(p_control, t_below, t_above);
        // Balances the open() the control got from newcontrol() or open(), then hands it back to
        // the card's own parent.
        p_control->close();
        p_control->setparent(m_parent);
    }
    return true;
}

// [SECTION] Relayering

// The layer entry that holds [p_control] on [p_card]: its own, or that of
// the top-level group it lies in; null when it is not on the card.
static TsObjptr *TsCardEntryHolding(TsCard *p_card, TsControl *p_control)
{
    TsObject *t_top = p_control;
    // Climbs until the parent is no longer a group. Only that outermost group, or the control
    // itself when ungrouped, can have an entry on the card.
    while (t_top->getparent() != nullptr && t_top->getparent()->gettype() == kTsObjectTypeGroup)
        t_top = t_top->getparent();
    return p_card->getobjptrforcontrol(static_cast<TsControl *>(t_top));
}

// The number of controls [p_control] stands for in the layers: itself and
// everything inside it.
static uint32_t TsCardLayerSpan(TsControl *p_control)
{
    // A group with three plain controls in it spans 4: one for the group and three for its
    // children.
    uint32_t t_span = 0;
    p_control->count(kTsObjectTypeAnyControl, nullptr, t_span);
    return t_span;
}

// The layer of [p_control] on [p_card]; 0 when it is not there.
static uint32_t TsCardLayerOf(TsCard *p_card, TsControl *p_control)
{
    uint32_t t_layer = 0;
    // Counts without a filter up to the control itself. When the control isn't reached, the count
    // holds the total of all layers, so the return value of count() decides and not the number.
    return p_card->count(kTsObjectTypeAnyControl, 0, p_control, t_layer, false) ? t_layer : 0;
}

// Moves a control of an open card to the layer asked, which may take it into, out of or between
// groups when Tsrelayergrouped is set. The refusals all come before the first change; from the
// screen lock on, the move is carried through and returns true.
bool TsCard::relayer(TsControl *p_control, uint32_t p_layer)
{
    TsStack *t_stack = getcardstack();
    if (m_open_count == 0 || p_control == nullptr || t_stack == nullptr)
        return false;
    TsGroup *t_from_group = TsGroupFromObject(p_control->getparent());
    if (t_from_group != nullptr && !Tsrelayergrouped)
        return false;
    TsObjptr *t_old_entry = t_from_group == nullptr ? getobjptrforcontrol(p_control) : nullptr;
    // An ungrouped control needs its own entry here, while a grouped one needs only to lie in a
    // group that this card shows.
    if (t_from_group == nullptr ? t_old_entry == nullptr : TsCardEntryHolding(this, p_control) == nullptr)
        return false;

    // The control below the new place is the one at layer - 1 once the
    // moved control (with what it holds) is out of the layers; it is looked
    // for before anything moves so that a refused move changes nothing.
    TsControl *t_below = nullptr;
    // Layers 0 and 1 both mean the bottom, where there is no control below to look for.
    if (p_layer >= 2)
    {
        // Reckoned in 64 bits: a layer past every control asks for none.
        uint64_t t_wanted = uint64_t(p_layer) - 1;
        uint32_t t_from = TsCardLayerOf(this, p_control);
        // Layers are still numbered with the moved control in place, so from its own layer on its
        // span is added. A plain control at layer 2 sent to layer 4 wants 3, which becomes 4: the
        // control now at 4 drops to 3 and ends just below. Sent from 5 to 3 it wants 2, which
        // needs no shift. This also keeps the search from hitting the moved control or its
        // children.
        if (t_wanted >= t_from)
            t_wanted += TsCardLayerSpan(p_control);
        t_below = t_wanted <= UINT32_MAX ? getobjbylayer(uint32_t(t_wanted)) : nullptr;
    }
    TsGroup *t_into = nullptr;
    // With grouped relayering on, the control below decides the target: a group takes the control
    // in, and a grouped control brings it into its own group. Otherwise the control goes among the
    // card's own entries.
    if (Tsrelayergrouped && t_below != nullptr)
    {
        if (t_below->gettype() == kTsObjectTypeGroup)
            t_into = static_cast<TsGroup *>(t_below);
        else
            t_into = TsGroupFromObject(t_below->getparent());
    }
    // The depth of the target and the depth the moved control brings along count together. Checked
    // here because nothing has been unlinked yet.
    if (t_into != nullptr && TsGroupLevelOf(t_into) + TsGroupNestingOf(p_control) > kTsGroupNestingLimit)
        return false;

    TsRedrawLockScreen();
    // Kept open while it is out of the layers.
    p_control->open();
    bool t_kfocused = false, t_lastkfocused = false, t_mfocused = false;
    if (t_old_entry != nullptr)
    {
        // Noted now because removecontrol() clears the focus fields and frees the old entry.
        t_kfocused = m_kfocused == t_old_entry;
        t_lastkfocused = m_lastkfocused == t_old_entry;
        t_mfocused = m_mfocused == t_old_entry;
        // Closes the control once, which the extra open() above makes up for, so its open count
        // never falls to zero on the way. The card's entry goes before the stack lets go of the
        // control, since finding the entry means resolving it.
        removecontrol(p_control, true);
        t_stack->removecontrol(p_control);
    }
    else
        t_from_group->removecontrol(p_control, false);

    TsObjptr *t_new_entry = nullptr;
    if (t_into != nullptr)
    {
        // Into the group below as its bottom child, or just above the
        // grouped control below.
        TsControl *t_before = nullptr;
        // Inserting before the first child makes the control the bottom one. If t_before stays
        // null, the control below is the group's last child and the new one goes on top of the
        // group.
        if (t_into == t_below)
            t_before = t_into->getcontrols();
        else if (TsRingLast(t_into->getcontrols()) != t_below)
            t_before = TsRingNext(t_below);
        t_into->relayercontrol_insert(p_control, t_before);
    }
    else if ((t_new_entry = new TsObjptr()) != nullptr)
    {
        // The new entry may hold a group, and the control leaves and rejoins the stack's list, so
        // the group count and the known-good mark can't be kept.
        layerschanged();
        t_new_entry->setparent(this);
        t_new_entry->setref(p_control);
        p_control->setparent(this);
        t_stack->appendcontrol(p_control);
        TsObjptr *t_below_entry = t_below != nullptr ? TsCardEntryHolding(this, t_below) : nullptr;
        if (t_below_entry == nullptr)
        {
            // Nothing was found below. For a layer above 1 this means the number lies past the
            // top, so the control goes on top; for 0 or 1 it becomes the new head.
            if (p_layer > 1)
                TsRingAppend(m_layers, t_new_entry);
            else
                TsRingInsertBefore(m_layers, t_new_entry, m_layers);
        }
        else if (t_below_entry->getref() == t_below)
            TsRingInsertBefore(m_layers, t_new_entry, t_below_entry == TsRingLast(m_layers) ? nullptr : t_below_entry->next());
        else
        {
            // The control below lies inside a group that keeps it: the
            // control goes just above that group when the layer asked
            // reaches past the group's last child, else just below it.
            TsControl *t_group = t_below_entry->getref();
            // The first layer past the group, reckoned with the moved control already out. A group
            // at layer 3 with two children spans 3, so this is 6: asking for layer 6 puts the
            // control above the group, asking for 5 puts it below.
            uint64_t t_past = uint64_t(TsCardLayerOf(this, t_group)) + TsCardLayerSpan(t_group);
            if (t_past <= p_layer)
                TsRingInsertBefore(m_layers, t_new_entry,
                                   t_below_entry == TsRingLast(m_layers) ? nullptr : t_below_entry->next());
            else
                TsRingInsertBefore(m_layers, t_new_entry, t_below_entry);
        }
    }

    // The focus stays with the control where it stays on the card.
    if (t_kfocused)
        m_kfocused = t_new_entry;
    // The new entry is null when the control went into a group, and the field is then left empty,
    // since a grouped control has no entry to point at.
    if (t_lastkfocused)
        m_lastkfocused = t_new_entry;
    if (t_mfocused)
    {
        m_mfocused = t_new_entry;
        if (t_new_entry == nullptr)
            m_mousegrabbed = false;
    }
    // Pairs with the lock taken before the move; no path between the two returns.
    TsRedrawUnlockScreen();
    return true;
}

// Reorders an entry within this card, to just below [p_before] or to the top when that is null or
// has no entry here. The control is neither closed nor taken from the stack.
void TsCard::relayercontrol(TsControl *p_control, TsControl *p_before)
{
    TsObjptr *t_entry = getobjptrforcontrol(p_control);
    if (t_entry == nullptr)
        return;
    TsObjptr *t_before = p_before != nullptr ? getobjptrforcontrol(p_before) : nullptr;
    if (t_entry == t_before)
        return;
    // Nothing to do if the entry is in place already. The test against m_layers is needed because
    // the ring wraps: in A, B, C the entry after C is A, yet moving C below A is a real move.
    if (t_before != nullptr ? t_entry->next() == t_before && t_before != m_layers : TsRingLast(m_layers) == t_entry)
        return;
    TsRingRemove(m_layers, t_entry);
    TsRingInsertBefore(m_layers, t_entry, t_before);
    layerschanged();
}

// First half of a move between owners: takes the control from the card and the stack, but doesn't
// close it, change its parent or call layer_removed(), as removecontrol() does on an open card.
// relayercontrol_insert() is the other half.
void TsCard::relayercontrol_remove(TsControl *p_control)
{
    TsObjptr *t_entry = getobjptrforcontrol(p_control);
    if (t_entry == nullptr)
        return;
    dropentry(t_entry);
    TsStack *t_stack = getcardstack();
    if (t_stack != nullptr)
        t_stack->removecontrol(p_control);
}

void TsCard::relayercontrol_insert(TsControl *p_control, TsControl *p_before)
{
    TsObjptr *t_entry = new TsObjptr();
    if (t_entry == nullptr)
        return;
    TsStack *t_stack = getcardstack();
    t_entry->setparent(this);
    t_entry->setref(p_control);
    // On an open card the control's parent is the card, so messages pass through it. On a closed
    // one it is the stack, and a lookup later gives it the card through TsCardAdopt().
    p_control->setparent(m_open_count != 0 || t_stack == nullptr ? static_cast<TsObject *>(this) : t_stack);
    if (t_stack != nullptr)
        t_stack->appendcontrol(p_control);
    TsObjptr *t_before = p_before != nullptr ? getobjptrforcontrol(p_before) : nullptr;
    // With no entry to go before, the new entry becomes the top layer.
    TsRingInsertBefore(m_layers, t_entry, t_before);
    layerschanged();
}

// Compares the ids kept in the entries without resolving them, so it works on a closed card at
// little cost. Controls inside groups aren't seen.
bool TsCard::getchildid(uint32_t p_id)
{
    if (m_layers == nullptr)
        return false;
    TsObjptr *t_entry = m_layers;
    do
    {
        if (t_entry->getid() == p_id)
            return true;
        t_entry = t_entry->next();
    } while (t_entry != m_layers);
    return false;
}

// Renames the first entry with the old id and stops there. The entries have to be checked again
// afterwards, because the new id hasn't been resolved by clean().
void TsCard::resetid(uint32_t p_old_id, uint32_t p_new_id)
{
    if (m_layers == nullptr)
        return;
    TsObjptr *t_entry = m_layers;
    do
    {
        if (t_entry->getid() == p_old_id)
        {
            t_entry->setid(p_new_id);
            layerschanged();
            return;
        }
        t_entry = t_entry->next();
    } while (t_entry != m_layers);
}

// [SECTION] Filters and counting

uint32_t TsCard::hcfilter(uint32_t p_type, uint32_t p_filter) const
{
    // A filter given by the caller always wins.
    if (p_filter != 0 || p_type == kTsObjectTypeAnyControl || p_type == 50)
        return p_filter;
    TsStack *t_stack = getcardstack();
    if (t_stack == nullptr || !t_stack->hcaddress())
        return p_filter;
    // In a stack with HyperCard addressing, a plain request for a field means one in the
    // backgrounds, while a request for another type, such as a button, means one on the card
    // itself.
    return p_type == kTsObjectTypeField ? kTsObjectTypeBackground : kTsObjectTypeCard;
}

// Judges a top-level entry, not each control inside it: a group that passes lets its children be
// counted and searched, and one that fails hides them all.
bool TsCard::passesfilter(TsObjptr *p_entry, uint32_t p_type, uint32_t p_filter)
{
    if (p_filter == 0)
        return true;
    TsControl *t_control = p_entry->getref();
    if (t_control == nullptr)
        return false;
    bool t_group = t_control->gettype() == kTsObjectTypeGroup;
    // When groups are asked for, every group passes, whether it is a background or not.
    if (p_type == kTsObjectTypeGroup && t_group)
        return true;
    if (p_filter == kTsObjectTypeCard && !t_group)
        return true;
    // The two sides agree for a background under the background filter and for a plain group under
    // the card filter. A control outside groups fails the background filter and falls through to
    // false.
    if (t_group)
        return static_cast<TsGroup *>(t_control)->isbackground() == (p_filter == kTsObjectTypeBackground);
    return false;
}

// Adds to [r_count] without resetting it, so callers start it at zero. With [p_stop] given,
// counting ends at that object and true is returned; TsCardLayerOf() gets a layer number that way.
bool TsCard::count(uint32_t p_type, uint32_t p_filter, TsObject *p_stop, uint32_t &r_count, bool p_hc_default)
{
    if (p_hc_default)
        p_filter = hcfilter(p_type, p_filter);
    bool t_reached = false;
    if (m_layers != nullptr)
    {
        TsObjptr *t_entry = m_layers;
        do
        {
            TsControl *t_control = t_entry->getref();
            if (t_control != nullptr && passesfilter(t_entry, p_type, p_filter) &&
                t_control->count(p_type, p_stop, r_count))
            {
                t_reached = true;
                break;
            }
            t_entry = t_entry->next();
        } while (t_entry != m_layers);
    }
    // Lets the entries of a closed card lapse. A caller that still walks them resolves them again
    // through getref().
    release();
    return t_reached;
}

// [p_number] starts at 1; zero and negative numbers find nothing. Doesn't call release(), which is
// left to the callers that look up through it.
TsControl *TsCard::getnumberedchild(int32_t p_number, uint32_t p_type, uint32_t p_filter)
{
    if (p_type <= kTsObjectTypeCard || m_layers == nullptr || p_number <= 0)
        return nullptr;
    // The counter is the number of matches to pass over and carries on from one entry to the next.
    // For number 3 it starts at 2, so two matches are skipped, wherever they lie.
    uint32_t t_counter = uint32_t(p_number - 1);
    TsObjptr *t_entry = m_layers;
    do
    {
        TsControl *t_control = t_entry->getref();
        if (t_control != nullptr && passesfilter(t_entry, p_type, p_filter))
        {
            TsControl *t_found = t_control->findnum(p_type, t_counter);
            if (t_found != nullptr)
                return t_found;
        }
        t_entry = t_entry->next();
    } while (t_entry != m_layers);
    return nullptr;
}

// Takes no filter and counts groups as well as their children, so the numbers agree with those of
// TsCardLayerOf(). Layer 0 and layers past the top give null.
TsControl *TsCard::getobjbylayer(uint32_t p_layer)
{
    if (p_layer < 1 || m_layers == nullptr)
        return nullptr;
    uint32_t t_counter = p_layer - 1;
    TsObjptr *t_entry = m_layers;
    do
    {
        TsControl *t_control = t_entry->getref();
        if (t_control != nullptr)
        {
            TsControl *t_found = t_control->findnum(kTsObjectTypeAnyControl, t_counter);
            if (t_found != nullptr)
                return t_found;
        }
        t_entry = t_entry->next();
    } while (t_entry != m_layers);
    return nullptr;
}

bool TsCard::countme(uint32_t p_background_id, bool p_marked_only) const
{
    if (p_marked_only && (m_flags & kTsCardFlagMarked) == 0)
        return false;
    if (p_background_id == 0)
        return true;
    // The cast is needed only because getchildid() isn't declared const; it changes nothing. A
    // background id of 0 above stands for no condition.
    return const_cast<TsCard *>(this)->getchildid(p_background_id);
}

// [SECTION] Lookup

// A control found on the card takes the card as its parent while it is
// there: the messages it passes then reach the card.
static TsControl *TsCardAdopt(TsCard *p_card, TsControl *p_control)
{
    // Only a control directly under the stack changes its parent. One inside a group keeps the
    // group, so its messages go through the group first.
    if (p_control != nullptr && p_control->getparent() != nullptr &&
        p_control->getparent()->gettype() == kTsObjectTypeStack)
        p_control->setparent(p_card);
    return p_control;
}

TsControl *TsCard::getchildbyordinal(uint32_t p_kind, uint32_t p_type, uint32_t p_filter)
{
    if (p_type <= kTsObjectTypeCard)
        return nullptr;
    // An open card resolved its entries when it opened; a closed one may name controls that have
    // gone since. The walk may drop the last entry, hence the test for null after it.
    if (m_open_count == 0)
        clean();
    if (m_layers == nullptr)
        return nullptr;
    if (p_filter == 0)
    {
        TsStack *t_stack = getcardstack();
        // Fields default to the card here as well, where hcfilter() would choose the backgrounds.
        // As the filter is then set, the count() below leaves it as it is.
        if (t_stack != nullptr && t_stack->hcaddress())
            p_filter = kTsObjectTypeCard;
    }
    int64_t t_index;
    if (p_kind >= kChunkTermFirst && p_kind <= kChunkTermTenth)
        t_index = p_kind - kChunkTermFirst;
    else if (p_kind == kChunkTermLast || p_kind == kChunkTermMiddle || p_kind == kChunkTermAny)
    {
        uint32_t t_count = 0;
        count(p_type, p_filter, nullptr, t_count, true);
        if (t_count == 0)
            return nullptr;
        // With 5 matches the last has index 4 and the middle index 2. With 4 matches the middle is
        // again 2, so the third control is taken.
        t_index = p_kind == kChunkTermLast ? t_count - 1 : p_kind == kChunkTermMiddle ? t_count / 2 : TsU_any(t_count);
    }
    else
        return nullptr;
    // The index starts at 0 and getnumberedchild() counts from 1.
    TsControl *t_found = TsCardAdopt(this, getnumberedchild(int32_t(t_index + 1), p_type, p_filter));
    release();
    return t_found;
}

// Tries the stack's id cache first, then searches the entries. The cache covers the whole stack,
// so a hit counts only after the object is shown to lie on this card.
TsControl *TsCard::getchildbyid(uint32_t p_id, uint32_t p_type, uint32_t p_filter)
{
    if (p_type <= kTsObjectTypeCard)
        return nullptr;
    if (m_open_count == 0)
        clean();
    if (m_layers == nullptr)
        return nullptr;
    p_filter = hcfilter(p_type, p_filter);
    TsStack *t_stack = getcardstack();

    // The id cache first: the object counts when it lies on this card (on
    // an entry that passes the filter) and has the type asked.
    if (t_stack != nullptr)
    {
        TsObject *t_cached = t_stack->findobjectbyid(p_id);
        if (t_cached != nullptr &&
            (t_cached->gettype() == p_type || (p_type == kTsObjectTypeAnyControl && t_cached->gettype() > kTsObjectTypeCard)))
        {
            // The top-level control that holds the object.
            TsObject *t_top = t_cached;
            while (t_top->getparent() != nullptr && t_top->getparent()->gettype() == kTsObjectTypeGroup)
                t_top = t_top->getparent();
            TsObjptr *t_entry = m_layers;
            do
            {
                // The ids are compared first, so only a likely entry is resolved. The pointer test
                // then makes sure that it is the very object and not another with the same id.
                if (t_entry->getid() == t_top->getid() && t_entry->getref() == t_top)
                {
                    if (passesfilter(t_entry, p_type, p_filter))
                    {
                        TsControl *t_found = TsCardAdopt(this, static_cast<TsControl *>(t_cached));
                        release();
                        return t_found;
                    }
                    // The right entry was found but the filter refuses it. Looking at further
                    // entries is pointless, so the full search below decides.
                    break;
                }
                t_entry = t_entry->next();
            } while (t_entry != m_layers);
        }
    }

    TsObjptr *t_entry = m_layers;
    do
    {
        TsControl *t_control = t_entry->getref();
        if (t_control != nullptr && passesfilter(t_entry, p_type, p_filter))
        {
            // The last argument lets an alternate id match too.
            TsControl *t_found = t_control->findid(p_type, p_id, true);
            if (t_found != nullptr)
            {
                // Stored so that the next lookup by this id can take the short way above.
                if (t_stack != nullptr)
                    t_stack->cacheobjectbyid(t_found);
                t_found = TsCardAdopt(this, t_found);
                release();
                return t_found;
            }
        }
        t_entry = t_entry->next();
    } while (t_entry != m_layers);
    release();
    // (While a background is edited the editing card's entries are searched
    // too, once background editing exists.)
    return nullptr;
}

TsControl *TsCard::getchildbyname(TsNameRef p_name, uint32_t p_type, uint32_t p_filter)
{
    if (p_type <= kTsObjectTypeCard)
        return nullptr;
    if (m_open_count == 0)
        clean();
    if (m_layers == nullptr)
        return nullptr;
    p_filter = hcfilter(p_type, p_filter);
    // Numbers past 16 bits count too: a card may hold more controls.
    uint32_t t_number;
    // A name that reads as a number is taken as a position: "3" gives the third match, and a
    // control actually named 3 is not looked for by name.
    if (TsU_stoui4(TsNameGetString(p_name), t_number))
    {
        // Larger numbers would turn negative in the signed argument of getnumberedchild().
        if (t_number == 0 || t_number > uint32_t(INT32_MAX))
            return nullptr;
        TsControl *t_found = TsCardAdopt(this, getnumberedchild(int32_t(t_number), p_type, p_filter));
        release();
        return t_found;
    }
    TsObjptr *t_entry = m_layers;
    do
    {
        TsControl *t_control = t_entry->getref();
        if (t_control != nullptr && passesfilter(t_entry, p_type, p_filter))
        {
            TsControl *t_found = t_control->findname(p_type, p_name);
            if (t_found != nullptr)
            {
                t_found = TsCardAdopt(this, t_found);
                release();
                return t_found;
            }
        }
        t_entry = t_entry->next();
    } while (t_entry != m_layers);
    release();
    return nullptr;
}

// Sorts a script's way of naming a control into id, name or ordinal. An id has to be a number, an
// expression may be a name or a position, and for ordinals the text isn't used.
TsControl *TsCard::getchild(uint32_t p_kind, TsStringRef p_text, uint32_t p_type, uint32_t p_filter)
{
    if (p_type <= kTsObjectTypeCard)
        return nullptr;
    if (p_kind == kChunkTermId)
    {
        uint32_t t_id;
        if (p_text == nullptr || !TsU_stoui4(p_text, t_id))
            return nullptr;
        return getchildbyid(t_id, p_type, p_filter);
    }
    if (p_kind == kChunkTermExpression)
    {
        if (p_text == nullptr)
            return nullptr;
        TsNameRef t_name;
        if (!TsNameCreate(p_text, t_name))
            return nullptr;
        TsControl *t_found = getchildbyname(t_name, p_type, p_filter);
        // The name was made for this lookup alone and is released whether or not a control was
        // found.
        TsValueRelease(t_name);
        return t_found;
    }
    // Ordinals take the HyperCard rule as lookups by number do.
    if (m_open_count == 0)
        clean();
    if (m_layers == nullptr)
        return nullptr;
    p_filter = hcfilter(p_type, p_filter);
    int64_t t_index;
    if (p_kind >= kChunkTermFirst && p_kind <= kChunkTermTenth)
        t_index = p_kind - kChunkTermFirst;
    else if (p_kind == kChunkTermLast || p_kind == kChunkTermMiddle || p_kind == kChunkTermAny)
    {
        uint32_t t_count = 0;
        // The filter has been through hcfilter() already; applying the rule again here gives the
        // same filter, so the count and the lookup below agree.
        count(p_type, p_filter, nullptr, t_count, true);
        if (t_count == 0)
            return nullptr;
        t_index = p_kind == kChunkTermLast ? t_count - 1 : p_kind == kChunkTermMiddle ? t_count / 2 : TsU_any(t_count);
    }
    else
        return nullptr;
    TsControl *t_found = TsCardAdopt(this, getnumberedchild(int32_t(t_index + 1), p_type, p_filter));
    release();
    return t_found;
}

// Answers for the card itself only; its controls aren't searched.
TsCard *TsCard::findname(uint32_t p_type, TsNameRef p_name)
{
    if (p_type == kTsObjectTypeCard && TsU_matchname(p_name, kTsObjectTypeCard, m_name))
        return this;
    return nullptr;
}

TsCard *TsCard::findid(uint32_t p_type, uint32_t p_id, bool p_alt)
{
    // The alternate id counts only when the caller asks for it with [p_alt].
    if (p_type == kTsObjectTypeCard && (p_id == m_id || (p_alt && p_id == m_alt_id)))
        return this;
    return nullptr;
}

// [SECTION] Message path

Exec_stat TsCard::handle(Handler_type p_type, TsNameRef p_name, TsParameter *p_params, TsObject *p_passing)
{
    if (m_open_count == 0)
        clean();
    // handleself() runs while the arguments are evaluated, so the card's own script has the
    // message before its backgrounds and its parent.
    return handleowners(p_type, p_name, p_params, p_passing, handleself(p_type, p_name, p_params));
}

// Takes the message on from where the card's own script left it, with that result in [p_stat]. A
// null [p_passing] ends the path at the card: neither the backgrounds nor the parent are asked.
Exec_stat TsCard::handleowners(Handler_type p_type, TsNameRef p_name, TsParameter *p_params, TsObject *p_passing,
                               Exec_stat p_stat)
{
    Exec_stat t_stat = p_stat;
    // A card whose entries are known good and hold no group has no
    // background to pass the message through.
    bool t_no_groups = m_group_entries == 0 && entriesknowngood();
    if (p_passing != nullptr && m_layers != nullptr && !t_no_groups && (t_stat == ES_PASS || t_stat == ES_NOT_HANDLED))
    {
        // The backgrounds placed on the card, topmost first; the one the
        // message came up through has seen it already.
        bool t_passed = false;
        TsObjptr *t_entry = TsRingLast(m_layers);
        TsObjptr *t_stop = t_entry;
        do
        {
            // Taken before the handler runs, since the handler may change the layers.
            TsObjptr *t_below = t_entry->prev();
            TsControl *t_control = t_entry->getref();
            if (t_control != nullptr && t_control != p_passing && t_control->gettype() == kTsObjectTypeGroup &&
                static_cast<TsGroup *>(t_control)->isbackground())
            {
                Exec_stat t_bg = t_control->handle(p_type, p_name, p_params, nullptr);
                // A pass doesn't end the walk, so the backgrounds below still get the message.
                // Only a result other than pass or not handled stops it and becomes the answer.
                if (t_bg == ES_PASS)
                    t_passed = true;
                else if (t_bg != ES_NOT_HANDLED)
                {
                    t_stat = t_bg;
                    break;
                }
            }
            // A handler may have emptied the card.
            if (m_layers == nullptr || t_entry == m_layers)
                break;
            t_entry = t_below;
        } while (t_entry != t_stop);
        if (t_passed && (t_stat == ES_PASS || t_stat == ES_NOT_HANDLED))
            t_stat = ES_PASS;
        release();
    }
    if (p_passing != nullptr && m_parent != nullptr && (t_stat == ES_PASS || t_stat == ES_NOT_HANDLED))
    {
        Exec_stat t_parent = m_parent->handle(p_type, p_name, p_params, this);
        // Keeps a pass from being lost. If the card passed the message and the parent has no
        // handler for it, the caller still learns that a handler ran and passed.
        if (t_parent == ES_NOT_HANDLED && t_stat == ES_PASS)
            t_stat = ES_PASS;
        else
            t_stat = t_parent;
    }
    // The object nearest the error sets this first; those further up the path leave it alone.
    if (t_stat == ES_ERROR && Tserrorptr == nullptr)
        Tserrorptr = this;
    return t_stat;
}

// [SECTION] Life cycle

void TsCard::open()
{
    // Entries without a control are dropped first, so the walk below opens only what exists.
    clean();
    TsObject::open();
    if (m_layers != nullptr)
    {
        TsObjptr *t_entry = m_layers;
        do
        {
            TsControl *t_control = t_entry->getref();
            if (t_control != nullptr)
            {
                // The parent is set before opening, so a control that looks upwards while it opens
                // finds this card.
                t_control->setparent(this);
                t_control->open();
            }
            t_entry = t_entry->next();
        } while (t_entry != m_layers);
    }
    // Remembers the default button the card opens with next to the current one; freedefbutton()
    // has to clear both.
    m_owndefbutton = m_defbutton;
    m_mousegrabbed = false;
    m_kfocused = m_lastkfocused = m_mfocused = nullptr;
}

void TsCard::close()
{
    // An extra close() has no effect, so the open count can't fall below zero here.
    if (m_open_count == 0)
        return;
    TsObject::close();
    if (m_layers != nullptr)
    {
        TsObjptr *t_entry = m_layers;
        do
        {
            TsControl *t_control = t_entry->getref();
            if (t_control != nullptr)
                t_control->close();
            t_entry = t_entry->next();
        } while (t_entry != m_layers);
    }
    m_defbutton = m_owndefbutton = nullptr;
    // Takes effect only at the last close(), once the base class has brought the open count to
    // zero. It comes after the walk, which still needs the resolved controls.
    release();
}

void TsCard::freedefbutton(TsControl *p_button)
{
    if (m_defbutton == p_button)
        m_defbutton = nullptr;
    if (m_owndefbutton == p_button)
        m_owndefbutton = nullptr;
}

// Sends the open messages to the card's own groups, each group before its children; backgrounds
// are left to openbackgrounds(). False means a handler failed, and the groups after it get no
// message.
bool TsCard::opencontrols(bool p_preopen)
{
    if (m_layers == nullptr)
        return true;
    TsObjptr *t_entry = m_layers;
    do
    {
        TsControl *t_control = t_entry->getref();
        if (t_control != nullptr && t_control->gettype() == kTsObjectTypeGroup &&
            !static_cast<TsGroup *>(t_control)->isbackground())
        {
            TsGroup *t_group = static_cast<TsGroup *>(t_control);
            Exec_stat t_stat = p_preopen ? t_group->conditionalmessage(kTsHandlerBitPreOpenControl, TsM_preopen_control)
                                         : t_group->conditionalmessage(kTsHandlerBitOpenControl, TsM_open_control);
            if (t_stat == ES_ERROR || !t_group->opencontrols(p_preopen))
                return false;
        }
        // The message may have run a script that removed the last control.
        if (m_layers == nullptr)
            return true;
        t_entry = t_entry->next();
    } while (t_entry != m_layers);
    return true;
}

// Mirrors opencontrols(): from the top layer down, and children before their group. An error in a
// handler ends the walk with false.
bool TsCard::closecontrols()
{
    if (m_layers == nullptr)
        return true;
    TsObjptr *t_entry = TsRingLast(m_layers);
    TsObjptr *t_stop = t_entry;
    do
    {
        TsObjptr *t_below = t_entry->prev();
        TsControl *t_control = t_entry->getref();
        if (t_control != nullptr && t_control->gettype() == kTsObjectTypeGroup &&
            !static_cast<TsGroup *>(t_control)->isbackground())
        {
            TsGroup *t_group = static_cast<TsGroup *>(t_control);
            if (!t_group->closecontrols())
                return false;
            if (t_group->conditionalmessage(kTsHandlerBitCloseControl, TsM_close_control) == ES_ERROR)
                return false;
        }
        if (m_layers == nullptr || t_entry == m_layers)
            break;
        t_entry = t_below;
    } while (t_entry != t_stop);
    return true;
}

// Whether [p_control] is a background group that [p_other] does not show.
static TsGroup *TsCardBackgroundNotOn(TsControl *p_control, TsCard *p_other)
{
    if (p_control == nullptr || p_control->gettype() != kTsObjectTypeGroup)
        return nullptr;
    TsGroup *t_group = static_cast<TsGroup *>(p_control);
    if (!t_group->isbackground())
        return nullptr;
    // Between two cards that share a background, the background counts as staying open, so it gets
    // no open or close message. With no other card given, every background on this one counts.
    if (p_other != nullptr && p_other->getchildid(t_group->getid()))
        return nullptr;
    return t_group;
}

// For each background new to the screen, the card gets the background message with the group's id,
// then the group its control message, then the children theirs. The first error stops the rest.
bool TsCard::openbackgrounds(bool p_preopen, TsCard *p_other)
{
    if (m_layers == nullptr)
        return true;
    TsObjptr *t_entry = m_layers;
    do
    {
        TsGroup *t_group = TsCardBackgroundNotOn(t_entry->getref(), p_other);
        if (t_group != nullptr)
        {
            if (message_with_args(p_preopen ? TsM_preopen_background : TsM_open_background, int32_t(t_group->getid())) ==
                ES_ERROR)
                return false;
            Exec_stat t_stat = p_preopen ? t_group->conditionalmessage(kTsHandlerBitPreOpenControl, TsM_preopen_control)
                                         : t_group->conditionalmessage(kTsHandlerBitOpenControl, TsM_open_control);
            if (t_stat == ES_ERROR || !t_group->opencontrols(p_preopen))
                return false;
        }
        if (m_layers == nullptr)
            return true;
        t_entry = t_entry->next();
    } while (t_entry != m_layers);
    return true;
}

// Sends the messages for each background in the opposite order to openbackgrounds(): children,
// group, then the card with the group's id. The backgrounds themselves are still taken from the
// bottom layer up.
bool TsCard::closebackgrounds(TsCard *p_other)
{
    if (m_layers == nullptr)
        return true;
    TsObjptr *t_entry = m_layers;
    do
    {
        TsGroup *t_group = TsCardBackgroundNotOn(t_entry->getref(), p_other);
        if (t_group != nullptr)
        {
            if (!t_group->closecontrols())
                return false;
            if (t_group->conditionalmessage(kTsHandlerBitCloseControl, TsM_close_control) == ES_ERROR)
                return false;
            if (message_with_args(TsM_close_background, int32_t(t_group->getid())) == ES_ERROR)
                return false;
        }
        if (m_layers == nullptr)
            return true;
        t_entry = t_entry->next();
    } while (t_entry != m_layers);
    return true;
}

// Sends the given message to the card once for each background that [p_other] doesn't show, with
// that background's id as the argument.
bool TsCard::groupmessage(TsNameRef p_message, TsCard *p_other)
{
    if (m_layers == nullptr)
        return true;
    TsObjptr *t_entry = m_layers;
    do
    {
        TsGroup *t_group = TsCardBackgroundNotOn(t_entry->getref(), p_other);
        if (t_group != nullptr && message_with_args(p_message, int32_t(t_group->getid())) == ES_ERROR)
            return false;
        if (m_layers == nullptr)
            return true;
        t_entry = t_entry->next();
    } while (t_entry != m_layers);
    return true;
}

// Takes the card out of its stack but leaves the object alive, now holding its controls and its
// data. Either paste() puts it back or the destructor frees it all.
bool TsCard::del()
{
    TsStack *t_stack = getcardstack();
    // Refused without a parent, while the card's own script runs, when the card is marked as not
    // to be deleted, or when the stack is locked or being edited.
    bool t_refuse = m_parent == nullptr || m_script_depth != 0 || (m_flags & kTsCardFlagCantDelete) != 0 ||
                    (t_stack != nullptr && (t_stack->islocked() || t_stack->isediting()));
    clean();
    if (!t_refuse && m_layers != nullptr)
    {
        TsObjptr *t_entry = m_layers;
        do
        {
            TsControl *t_control = t_entry->getref();
            // A control whose script is running must not lose its place in the stack under it; the
            // first one found ends the search.
            if (t_control != nullptr && t_control->getscriptdepth() != 0)
                t_refuse = true;
            t_entry = t_entry->next();
        } while (!t_refuse && t_entry != m_layers);
    }
    if (t_refuse)
    {
        Tseerror->add(kTsExecErrorObjectCantDelete, 0, 0);
        return false;
    }
    closecontrols();
    // Sent while the card is still in the stack, so handlers see it in place. Their results aren't
    // read, so a handler can't refuse the deletion.
    message(TsM_close_card);
    message(TsM_delete_card);
    // Ownership has to be set before the controls leave the stack, or release() could let the
    // entries forget them. Messages are held back only while the stack removes the card; ownership
    // stays on afterwards.
    setstate(true, kTsCardStateOwnsControls | kTsObjectStateNoMessages);
    if (t_stack != nullptr)
        t_stack->removecard(this);
    setstate(false, kTsObjectStateNoMessages);
    if (m_layers != nullptr)
    {
        TsObjptr *t_entry = m_layers;
        do
        {
            TsControl *t_control = t_entry->getref();
            if (t_control != nullptr)
            {
                bool t_shared = t_control->gettype() == kTsObjectTypeGroup && static_cast<TsGroup *>(t_control)->isshared();
                if (!t_shared)
                {
                    if (t_stack != nullptr)
                    {
                        // Shared groups stay in the stack for the other cards. The rest leave both
                        // the id cache and the control list, so that no lookup by id reaches them.
                        t_stack->uncacheobjectbyid(t_control);
                        t_stack->removecontrol(t_control);
                    }
                }
                else if (t_control->getparent() == this || t_control->getopencount() == 0)
                    t_control->setparent(t_stack);
                // The data a control kept for this card moves to the card, shared groups included,
                // so that it can be given back if the card returns.
                TsCdata *t_data = static_cast<TsCdata *>(t_control->getdata(m_id, false));
                if (t_data != nullptr)
                {
                    TsDLlist *t_head = m_deleteddata;
                    t_data->appendto(t_head);
                    m_deleteddata = static_cast<TsCdata *>(t_head);
                }
            }
            t_entry = t_entry->next();
        } while (t_entry != m_layers);
    }
    return true;
}

// Puts a card that holds its own controls into the default stack. With no default stack, or a
// locked one, nothing changes and the card keeps what it owns.
void TsCard::paste()
{
    TsStack *t_stack = TsStackFromObject(Tsdefaultstackptr);
    if (t_stack == nullptr || t_stack->islocked())
        return;
    // The card and its controls get new ids, since the old ones may be in use in the stack by now.
    m_id = t_stack->newid();
    setparent(t_stack);
    layerschanged();
    if (m_layers != nullptr)
    {
        TsObjptr *t_entry = m_layers;
        do
        {
            TsControl *t_control = t_entry->peekref();
            if (t_control != nullptr)
            {
                t_control->setid(t_stack->newid());
                if (t_control->gettype() == kTsObjectTypeGroup)
                    static_cast<TsGroup *>(t_control)->ensureids();
                t_control->setparent(t_stack);
                t_stack->appendcontrol(t_control);
                // Set again after setid(), so that the entry goes by the control's new id once the
                // stack resolves it.
                t_entry->setref(t_control);
            }
            t_entry = t_entry->next();
        } while (t_entry != m_layers);
    }
    // The card's data for its old id now belongs to its new id.
    if (m_deleteddata != nullptr)
    {
        TsCdata *t_data = m_deleteddata;
        do
        {
            if (t_data->getid() != 0)
                t_data->setid(m_id);
            t_data = t_data->next();
        } while (t_data != m_deleteddata);
    }
    // From here the stack holds the controls. By now they are all in its list, so the release() at
    // the end of replacedata() can safely let the entries resolve by id again.
    setstate(false, kTsCardStateOwnsControls);
    replacedata(nullptr);
    t_stack->appendcard(this);
}

// Without [p_controls] the new card gets no copied controls, and with [p_attach] it shows the
// backgrounds of the target stack's current card. With [p_controls] the controls are copied.
// Without [p_attach] the copy belongs to no stack's card list and owns the copied controls.
TsCard *TsCard::clone(bool p_attach, bool p_controls)
{
    clean();
    TsCard *t_new = new TsCard(*this);
    if (t_new == nullptr)
        return nullptr;
    TsStack *t_old_stack = getcardstack();
    TsStack *t_new_stack = TsStackFromObject(Tsdefaultstackptr);
    if (t_new_stack == nullptr)
        t_new_stack = t_old_stack;
    t_new->setparent(t_new_stack);

    if (!p_controls)
    {
        if (p_attach && t_new_stack != nullptr)
        {
            // A new card shows the backgrounds of the current card.
            t_new->layerschanged();
            // The copy constructor brought over the source's entries; a fresh card must not show
            // the source's own controls.
            while (t_new->m_layers != nullptr)
            {
                TsObjptr *t_entry = t_new->m_layers;
                TsRingRemove(t_new->m_layers, t_entry);
                delete t_entry;
            }
            TsCard *t_current = t_new_stack->getcurcard();
            if (t_current != nullptr && t_current->m_layers != nullptr)
            {
                TsObjptr *t_entry = t_current->m_layers;
                do
                {
                    TsControl *t_control = t_entry->getref();
                    if (t_control != nullptr && t_control->gettype() == kTsObjectTypeGroup &&
                        static_cast<TsGroup *>(t_control)->isbackground())
                    {
                        TsObjptr *t_copy = new TsObjptr();
                        if (t_copy != nullptr)
                        {
                            t_copy->setparent(t_new);
                            // The background itself is shared, not copied: both cards now have an
                            // entry for the same group.
                            t_copy->setref(t_control);
                            TsRingAppend(t_new->m_layers, t_copy);
                        }
                    }
                    t_entry = t_entry->next();
                } while (t_entry != t_current->m_layers);
            }
            t_new->m_id = t_new_stack->newid();
            t_new_stack->insertnewcard(t_new);
        }
        release();
        return t_new;
    }

    // No stack will list the copied controls, so the card has to hold and later destroy them.
    if (!p_attach)
        t_new->setstate(true, kTsCardStateOwnsControls);
    // The data is gathered on the new card first; for an attached card, replacedata() below hands
    // it to the copied controls.
    t_new->clonedata(this);
    if (m_layers != nullptr)
    {
        TsObjptr *t_entry = m_layers;
        // Both rings came from the same cleaned list, so the entries match by position and are
        // moved on together, even where a control doesn't resolve.
        TsObjptr *t_new_entry = t_new->m_layers;
        do
        {
            TsControl *t_control = t_entry->getref();
            if (t_control != nullptr)
            {
                bool t_shared = t_control->gettype() == kTsObjectTypeGroup && static_cast<TsGroup *>(t_control)->isshared();
                // Within one stack a shared group stays a single object. In another stack it
                // doesn't exist, so it is cloned there like the other controls.
                if (t_shared && t_old_stack == t_new_stack)
                    t_new_entry->setref(t_control);
                else
                {
                    TsControl *t_copy = t_shared ? static_cast<TsGroup *>(t_control)->doclone(false, 0, false, false)
                                                 : t_control->clone(false, 0, false);
                    if (t_copy != nullptr)
                    {
                        // The copy lies on the new card: a parent copied
                        // from its source would name the old one, which
                        // holds no entry for it.
                        t_copy->setparent(t_new);
                        if (p_attach && t_new_stack != nullptr)
                        {
                            // A source that owns its controls gives its ids to the first attached
                            // copy and sets its own to 0. A second copy finds 0 and gets new ids,
                            // so no id is used twice. The card's own id below goes the same way.
                            if (getstate(kTsCardStateOwnsControls) != 0 && t_control->getid() != 0)
                            {
                                t_copy->setid(t_control->getid());
                                t_control->setid(0);
                            }
                            else
                                t_copy->setid(t_new_stack->newid());
                            if (t_copy->gettype() == kTsObjectTypeGroup)
                                static_cast<TsGroup *>(t_copy)->ensureids();
                            t_new_stack->appendcontrol(t_copy);
                        }
                        // Comes after the copy has its final id and its place in the stack, so
                        // that the entry can find it again later.
                        t_new_entry->setref(t_copy);
                    }
                }
            }
            t_entry = t_entry->next();
            t_new_entry = t_new_entry->next();
        } while (t_entry != m_layers);
    }
    if (p_attach && t_new_stack != nullptr)
    {
        if (getstate(kTsCardStateOwnsControls) != 0 && m_id != 0)
        {
            t_new->m_id = m_id;
            m_id = 0;
        }
        else
            t_new->m_id = t_new_stack->newid();
        t_new->setparent(t_new_stack);
        t_new->setstate(false, kTsCardStateOwnsControls);
        // Only a card that moves between stacks passes the old stack, which makes each control
        // reset its font index.
        t_new->replacedata(t_old_stack != t_new_stack ? t_old_stack : nullptr);
        t_new_stack->insertnewcard(t_new);
    }
    release();
    return t_new;
}

void TsCard::clonedata(TsCard *p_source)
{
    // A card that was deleted keeps the data itself, so it is copied from there. For other cards
    // it is gathered from the controls, which still hold it.
    if (p_source->m_deleteddata != nullptr)
    {
        TsCdata *t_data = p_source->m_deleteddata;
        do
        {
            TsCdata *t_copy = new TsCdata(*t_data);
            if (t_copy != nullptr)
                TsRingAppend(m_deleteddata, t_copy);
            t_data = t_data->next();
        } while (t_data != p_source->m_deleteddata);
        return;
    }
    if (p_source->m_layers == nullptr)
        return;
    TsObjptr *t_entry = p_source->m_layers;
    do
    {
        TsControl *t_control = t_entry->getref();
        if (t_control != nullptr)
        {
            TsCdata *t_copy = static_cast<TsCdata *>(t_control->getdata(p_source->m_id, true));
            if (t_copy != nullptr)
            {
                TsDLlist *t_head = m_deleteddata;
                t_copy->appendto(t_head);
                m_deleteddata = static_cast<TsCdata *>(t_head);
            }
        }
        t_entry = t_entry->next();
    } while (t_entry != p_source->m_layers);
    p_source->release();
}

// Offers the card's kept data to each control in turn for the card's present id. What no control
// takes stays in m_deleteddata until the card is destroyed.
void TsCard::replacedata(TsStack *p_stack)
{
    if (m_layers == nullptr)
        return;
    TsObjptr *t_entry = m_layers;
    do
    {
        TsControl *t_control = t_entry->getref();
        if (t_control != nullptr)
        {
            // Each control may take entries out of the ring, even its head, so the head is written
            // back before the next control is asked.
            void *t_ring = m_deleteddata;
            t_control->replacedata(t_ring, m_id);
            m_deleteddata = static_cast<TsCdata *>(t_ring);
            if (p_stack != nullptr)
                t_control->resetfontindex(p_stack);
        }
        t_entry = t_entry->next();
    } while (t_entry != m_layers);
    release();
}

TsRectangle TsCard::computecrect()
{
    // Without a visible control the answer is an empty rectangle at half the card's size: a card
    // 640 by 480 gives 320, 240 with no width or height.
    TsRectangle t_rect = {int16_t(m_rect.width / 2), int16_t(m_rect.height / 2), 0, 0};
    if (m_layers == nullptr)
        return t_rect;
    TsObjptr *t_entry = m_layers;
    do
    {
        TsControl *t_control = t_entry->getref();
        if (t_control != nullptr && (t_control->getflags() & kTsObjectFlagVisible) != 0)
        {
            // A width of zero stands for nothing gathered yet. Joining the first control with the
            // centre point would stretch the result to the middle of the card.
            if (t_rect.width == 0)
                t_rect = t_control->getrect();
            else
                t_rect = TsU_union_rect(t_rect, t_control->getrect());
        }
        t_entry = t_entry->next();
    } while (t_entry != m_layers);
    release();
    return t_rect;
}

void TsCard::recompute()
{
    if (m_layers == nullptr)
        return;
    TsObjptr *t_entry = m_layers;
    do
    {
        TsControl *t_control = t_entry->getref();
        if (t_control != nullptr)
            t_control->recompute();
        t_entry = t_entry->next();
    } while (t_entry != m_layers);
}

bool TsCard::resolveparentscript()
{
    return TsObject::resolveparentscript();
}

bool TsCard::visit(TsVisitStyle p_style, uint32_t p_part, TsObjectVisitor *p_visitor)
{
    // A card that isn't the part asked for is passed over with true, so the visitor goes on to
    // others; false would end the whole visit.
    if (p_part != 0 && p_part != m_id)
        return true;
    if (p_style == kTsVisitStyleDepthFirst && !p_visitor->OnCard(this))
        return false;
    bool t_continue = true;
    if (m_layers != nullptr)
    {
        TsObjptr *t_entry = m_layers;
        do
        {
            // False from the visitor ends the walk at once, and then the card's own turn after its
            // controls is skipped too.
            t_continue = t_entry->visit(p_style, p_part, p_visitor);
            t_entry = t_entry->next();
        } while (t_continue && t_entry != m_layers);
    }
    if (t_continue && p_style == kTsVisitStyleDepthLast)
        t_continue = p_visitor->OnCard(this);
    return t_continue;
}

// [SECTION] Find

TsCardFieldSearchHooks TsCardFieldSearch = {nullptr, nullptr, nullptr};

// Whether a group above [p_field], at any depth, is set not to be searched.
static bool TsCardFieldInUnsearchedGroup(TsControl *p_field)
{
    for (TsObject *t_owner = p_field->getparent(); t_owner != nullptr && t_owner->gettype() == kTsObjectTypeGroup;
         t_owner = t_owner->getparent())
        if ((t_owner->getflags() & kTsGroupFlagDontSearch) != 0)
            return true;
    return false;
}

bool TsCard::find(TsExecContext &ctxt, uint16_t p_mode, TsStringRef p_text, bool p_resume, bool p_mark)
{
    if ((m_flags & kTsCardFlagDontSearch) != 0)
        return false;
    clean();
    if (m_layers == nullptr)
        return false;
    bool t_found = false;
    uint32_t t_count = 0;
    // Counts the fields of card and backgrounds alike, without the HyperCard rule.
    // getnumberedchild() is called below with the same empty filter, so the numbers match.
    count(kTsObjectTypeField, 0, nullptr, t_count, false);
    // The last result may lie in a field of another card or stack: then
    // this card is searched from its first field.
    bool t_here = false;
    // Looks for the field of the last result among this card's fields, and only when the find is
    // to be resumed.
    for (uint32_t i = 0; p_resume && i < t_count && !t_here; i++)
        t_here = getnumberedchild(int32_t(i) + 1, kTsObjectTypeField, 0) == Tsfoundfield;
    p_resume = p_resume && t_here;
    for (uint32_t i = 0; i < t_count && !t_found; i++)
    {
        TsControl *t_field = getnumberedchild(int32_t(i) + 1, kTsObjectTypeField, 0);
        if (t_field == nullptr)
            break;
        // A repeated find resumes in the field of the last result.
        if (p_resume && t_field != Tsfoundfield)
            continue;
        if (TsCardFieldInUnsearchedGroup(t_field))
        {
            // Reached while resuming only at the field of the last result. Resuming ends here, or
            // the fields after it would be skipped as well.
            p_resume = false;
            continue;
        }
        // With no search hook installed no field can match, and the card answers false. A field is
        // given the card as parent only when it is about to be searched.
        if (TsCardFieldSearch.find != nullptr &&
            TsCardFieldSearch.find(ctxt, TsCardAdopt(this, t_field), m_id, p_mode, p_text, p_mark))
            t_found = true;
        else
            p_resume = false;
    }
    release();
    return t_found;
}

TsControl *TsCard::getkfocused()
{
    TsControl *t_control = m_kfocused != nullptr ? m_kfocused->getref() : nullptr;
    // A group passes the focus to one of its children; the depth of the
    // nesting bounds the walk.
    while (t_control != nullptr && t_control->gettype() == kTsObjectTypeGroup)
    {
        TsControl *t_child = static_cast<TsGroup *>(t_control)->getkfocused();
        // A group that has the focus but no focused child is itself the answer.
        if (t_child == nullptr)
            break;
        t_control = t_child;
    }
    return t_control;
}

TsControl *TsCard::getmousecontrol()
{
    // Doesn't go down into groups as getkfocused() does: when the entry under the mouse is a
    // group, the group is returned.
    return m_mfocused != nullptr ? m_mfocused->getref() : nullptr;
}
