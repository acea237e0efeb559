// The button's fields and life cycle: construction, copy and destruction,
// the first open and last close, the per-card hilite records and radio
// families, the icon record and the label, and the lookups by number and
// name.

#include "controls/button.h"

#include "objects/card.h"
#include "objects/card_data.h"
#include "objects/group.h"
#include "objects/object_globals.h"
#include "objects/rings.h"
#include "objects/stack.h"
#include "objects/stack_list.h"
#include "objects/undo_list.h"
#include "script/name_matching.h"

// The menu chunk term: a pulldown menu button counts as a menu.
constexpr uint32_t kTsButtonChunkMenu = 50;

int32_t TsButton::focusedtab = -1;
int32_t TsButton::starttab = 0;
uint32_t TsButton::starthilite = 0;
uint32_t TsButton::clicktime = 0;

// [SECTION] Lifetime

TsButton::TsButton()
{
    // The bits are added to those the base constructor set, so the object defaults stay. With
    // sharedHilite among them, a new button keeps one hilite record, under id 0, for all cards.
    m_flags |= kTsButtonFlagsNew;
}

// Icon ids and hilite records are duplicated, since each button deletes its own; strings are
// shared by taking a reference that the destructor gives back. The tabs, the entry, the menu stack
// and the registration flags are not copied here: they belong to an open button and start at their
// member defaults.
TsButton::TsButton(const TsButton &p_source) : TsControl(p_source)
{
    if (p_source.m_icons != nullptr)
    {
        // The new record starts with no image shown, and only the ids are copied, so the copy
        // resolves its own image.
        allocicons();
        if (m_icons != nullptr)
            for (uint32_t i = 0; i < kTsButtonIconCount; i++)
                m_icons->ids[i] = p_source.m_icons->ids[i];
    }
    if (p_source.m_card_hilites != nullptr)
    {
        TsCdata *t_data = p_source.m_card_hilites;
        // The ring has no null end: the walk stops on coming back to the head, which is why an
        // empty ring is ruled out first.
        do
        {
            TsCdata *t_copy = new TsCdata(*t_data);
            if (t_copy != nullptr)
                TsRingAppend(m_card_hilites, t_copy);
            t_data = t_data->next();
        } while (t_data != p_source.m_card_hilites);
    }
    if (p_source.m_label != nullptr)
        m_label = TsValueRetain(p_source.m_label);
    if (p_source.m_menuname != nullptr)
        m_menuname = TsValueRetain(p_source.m_menuname);
    if (p_source.m_menustring != nullptr)
        m_menustring = TsValueRetain(p_source.m_menustring);
    if (p_source.m_acceltext != nullptr)
        m_acceltext = TsValueRetain(p_source.m_acceltext);
    m_labelwidth = p_source.m_labelwidth;
    m_menuhistory = p_source.m_menuhistory;
    m_menulines = p_source.m_menulines;
    m_menubutton = p_source.m_menubutton;
    m_menumode = p_source.m_menumode;
    m_menu_item_kind = p_source.m_menu_item_kind;
    m_name_is_tag = p_source.m_name_is_tag;
    m_accelkey = p_source.m_accelkey;
    m_accelmods = p_source.m_accelmods;
    m_mnemonic = p_source.m_mnemonic;
    m_family = p_source.m_family;
    // The gravity stays behind: a copy starts with none.
    m_icon_gravity = 0;
}

TsButton::~TsButton()
{
    // The last close deletes a combo box's entry, whose text becomes the label, so the closing has
    // to come before the label and the other strings are released.
    while (m_open_count != 0)
        close();
    freemenu(true);
    freeicons();
    freetabs();
    if (m_label != nullptr)
        TsValueRelease(m_label);
    if (m_menuname != nullptr)
        TsValueRelease(m_menuname);
    if (m_menustring != nullptr)
        TsValueRelease(m_menustring);
    if (m_acceltext != nullptr)
        TsValueRelease(m_acceltext);
    // This depends on the key alone and not on m_accel_registered, because installaccels registers
    // accelerators without setting that flag.
    if (m_accelkey != 0 && Tsstacks != nullptr)
        Tsstacks->deleteaccelerator(this, nullptr);
    freecardhilites();
}

TsControl *TsButtonCreateControl()
{
    return new TsButton();
}

// Position and visibility matter only when attaching; otherwise the caller receives a copy that is
// not yet among any owner's controls.
TsControl *TsButton::clone(bool p_attach, uint16_t p_position, bool p_invisible)
{
    // The copy's label is what the entry holds now.
    getentrytext();
    TsButton *t_copy = new TsButton(*this);
    if (t_copy != nullptr && p_attach)
        t_copy->attach(p_position, p_invisible);
    return t_copy;
}

bool TsButton::visit(TsVisitStyle, uint32_t, TsObjectVisitor *p_visitor)
{
    return p_visitor->OnButton(this);
}

void TsButton::freecardhilites()
{
    // The loop relies on TsRingRemove moving the head on and setting it to null with the last
    // record. The record is held in a local because the head no longer points to it once it is
    // removed.
    while (m_card_hilites != nullptr)
    {
        TsCdata *t_data = m_card_hilites;
        TsRingRemove(m_card_hilites, t_data);
        delete t_data;
    }
}

// [SECTION] Open and close

void TsButton::open()
{
    // Read before the base open and put back after it, so the bit survives whatever that call does
    // to the state word.
    bool t_behavior = getstate(kTsObjectStateBehavior) != 0;
    TsControl::open();
    if (t_behavior)
        setstate(true, kTsObjectStateBehavior);
    uint32_t t_old_state = m_state;
    // Done on each open, not just the first, because the current card may differ and have its own
    // hilite. The record yields only 0 or 1, so a mixed look does not come back here.
    if (gethilite(0) == 1)
        m_state = (m_state & ~kTsButtonStateMixed) | kTsButtonStateHilited;
    else
        m_state &= ~(kTsButtonStateMixed | kTsButtonStateHilited);
    if (m_open_count == 1 || m_state != t_old_state)
        reseticon();
    // What follows is registered or made once, on the first open, and is undone by the last close.
    if (m_open_count != 1)
        return;
    TsStack *t_stack = TsStackFromObject(getstack());
    if ((m_flags & kTsButtonFlagDefault) != 0)
    {
        TsCard *t_card = t_stack != nullptr ? t_stack->getcurcard() : nullptr;
        if (t_card != nullptr)
            t_card->setdefbutton(this);
        m_state |= kTsButtonStateShowDefault;
    }
    // This has to follow TsControl::open, since setupmnemonic does nothing while the open count is
    // 0.
    setupmnemonic();
    if (istabbed())
        settabs();
    // (The accelerators of a built menu's items are their owner's.)
    if (m_accelkey != 0 && m_menu_item_kind == 0 && t_stack != nullptr && Tsstacks != nullptr)
        m_accel_registered = Tsstacks->addaccelerator(this, t_stack, m_accelkey, m_accelmods);
    // A pulldown's accelerators exist while its card is shown (a named
    // menu's are the named stack's items'); the other menus are made when
    // they open. A combo box makes its entry.
    if (getstyle() == kTsButtonStyleMenu)
    {
        // After the exclusions below, the declared modes left for installnamedaccels are pulldown
        // and none.
        if (m_menumode == kTsButtonMenuComboBox)
            createentry();
        else if (m_menumode != kTsButtonMenuPopup && m_menumode != kTsButtonMenuOption &&
                 m_menumode != kTsButtonMenuCascade && m_menumode != kTsButtonMenuTabbed)
            installnamedaccels();
    }
}

void TsButton::close()
{
    // The menu closes with the button, and no press is left to take.
    if (m_open_count == 1 && isnamedmenuopen())
        closemenu(false, true);
    if (m_open_count == 1 && takemenuclosingpress())
        m_state &= ~kTsObjectStatePressed;
    // The count drops here. The menu steps above therefore test for 1, while the button still
    // counts as open, and the clean-up below runs only once it has reached 0.
    TsControl::close();
    if (m_open_count != 0)
        return;
    forgeticon();
    m_state &= ~kTsButtonStateShowDefault;
    TsStack *t_stack = TsStackFromObject(getstack());
    TsCard *t_card = t_stack != nullptr ? t_stack->getcurcard() : nullptr;
    if (t_card != nullptr)
        t_card->freedefbutton(this);
    clearmnemonic();
    freetabs();
    freemenu(false);
    if (m_entry != nullptr)
    {
        // The undo state goes first, as it may refer to text edited in the entry that is deleted
        // next.
        if (Tsundos != nullptr)
            Tsundos->freestate();
        deleteentry();
    }
    clearaccelerator();
    m_mouse_over = false;
    m_pulldown_held = false;
}

// Takes back only what open registered, and clears the flag so that a second call does nothing.
// Accelerators added through installaccels need removeaccels with the same stack.
void TsButton::clearaccelerator()
{
    if (!m_accel_registered || Tsstacks == nullptr)
        return;
    Tsstacks->deleteaccelerator(this, TsStackFromObject(getstack()));
    m_accel_registered = false;
}

void TsButton::setupmnemonic()
{
    if (m_open_count == 0 || m_mnemonic == 0 || (m_flags & kTsButtonFlagDisabled) != 0 || m_mnemonic_registered)
        return;
    TsStringRef t_label = getlabeltext();
    // The mnemonic is a 1-based place in the label. For the label "Open", 2 registers the
    // character at index 1, "p", while 5 lies past the end and registers nothing.
    if (t_label == nullptr || TsStringGetLength(t_label) < m_mnemonic)
        return;
    TsStack *t_stack = TsStackFromObject(getstack());
    if (t_stack == nullptr)
        return;
    uint32_t t_key = TsStringGetCharAtIndex(t_label, m_mnemonic - 1);
    m_mnemonic_registered = t_stack->addmnemonic(this, t_key);
    bool t_menu = (m_flags & kTsButtonFlagHasMenuText) != 0 || (m_menuname != nullptr && !TsNameIsEmpty(m_menuname));
    // The stack list is told only after the stack accepted the key, so the single flag
    // m_mnemonic_registered is enough for clearmnemonic to undo both.
    if (m_mnemonic_registered && t_menu && Tsstacks != nullptr)
        Tsstacks->addmenu(this, t_key);
}

void TsButton::clearmnemonic()
{
    if (!m_mnemonic_registered)
        return;
    TsStack *t_stack = TsStackFromObject(getstack());
    if (t_stack != nullptr)
        t_stack->deletemnemonic(this);
    // Asked for without testing whether the button was added as a menu, because the flag does not
    // record it and the menu text or name may have changed since.
    if (Tsstacks != nullptr)
        Tsstacks->deletemenu(this);
    m_mnemonic_registered = false;
}

void TsButton::installaccels(TsObject *p_stack)
{
    TsStack *t_stack = TsStackFromObject(p_stack);
    // The stack given is used, not the button's own, and m_accel_registered is left alone, so
    // clearaccelerator will not undo this.
    if (m_accelkey != 0 && t_stack != nullptr && Tsstacks != nullptr)
        Tsstacks->addaccelerator(this, t_stack, m_accelkey, m_accelmods);
}

void TsButton::removeaccels(TsObject *p_stack)
{
    TsStack *t_stack = TsStackFromObject(p_stack);
    if (m_accelkey != 0 && t_stack != nullptr && Tsstacks != nullptr)
        Tsstacks->deleteaccelerator(this, t_stack);
}

void TsButton::settabs()
{
    // The old tabs go first, so empty menu text leaves no tabs at all rather than one empty tab.
    freetabs();
    if (m_menustring == nullptr || TsStringIsEmpty(m_menustring))
        return;
    uindex_t t_length = TsStringGetLength(m_menustring);
    // There is one more line than there are newlines. "One\nTwo\n" has two, giving three tabs, the
    // last of them empty: its start and end are both 8, the length of the text.
    uint32_t t_count = 1;
    for (uindex_t i = 0; i < t_length; i++)
        if (TsStringGetCharAtIndex(m_menustring, i) == '\n')
            t_count++;
    void *t_block = nullptr;
    if (!TsMemoryAllocate(sizeof(TsStringRef) * t_count, t_block))
        return;
    m_tabs = static_cast<TsStringRef *>(t_block);
    uindex_t t_start = 0;
    for (uint32_t i = 0; i < t_count; i++)
    {
        uindex_t t_end = t_start;
        while (t_end < t_length && TsStringGetCharAtIndex(m_menustring, t_end) != '\n')
            t_end++;
        m_tabs[i] = nullptr;
        // A line that cannot be copied becomes an empty string instead of being skipped, so tab
        // numbers keep matching the lines of the menu text.
        if (!TsStringCopySubstring(m_menustring, TsRangeMake(t_start, t_end - t_start), m_tabs[i]))
            m_tabs[i] = TsValueRetain(kTsEmptyString);
        t_start = t_end + 1;
    }
    m_tab_count = t_count;
}

void TsButton::freetabs()
{
    // With no tabs the count is 0 and the array null, so the loop is skipped; settabs counts on
    // this when it calls here first.
    for (uint32_t i = 0; i < m_tab_count; i++)
        if (m_tabs[i] != nullptr)
            TsValueRelease(m_tabs[i]);
    TsMemoryDeallocate(m_tabs);
    m_tabs = nullptr;
    m_tab_count = 0;
}

// [SECTION] Lookups

TsControl *TsButton::findnum(uint32_t p_type, uint32_t &x_num)
{
    // findname and count make the same test of the type. The three must agree, or a number
    // obtained by counting would find a different control.
    bool t_menu = getstyle() == kTsButtonStyleMenu && m_menumode == kTsButtonMenuPulldown;
    if (p_type != kTsObjectTypeAnyControl && p_type != kTsObjectTypeButton && !(p_type == kTsButtonChunkMenu && t_menu))
        return nullptr;
    // The number counts down as the search passes from control to control. Starting at 2, the
    // first two matching controls each lower it and return null, and the third finds 0 and returns
    // itself.
    if (x_num == 0)
        return this;
    x_num--;
    return nullptr;
}

TsControl *TsButton::findname(uint32_t p_type, TsNameRef p_name)
{
    bool t_menu = getstyle() == kTsButtonStyleMenu && m_menumode == kTsButtonMenuPulldown;
    if (p_type != kTsObjectTypeAnyControl && p_type != kTsObjectTypeButton && !(p_type == kTsButtonChunkMenu && t_menu))
        return nullptr;
    return TsU_matchname(p_name, kTsObjectTypeButton, getname()) ? this : nullptr;
}

bool TsButton::count(uint32_t p_type, TsObject *p_stop, uint32_t &x_num)
{
    bool t_menu = getstyle() == kTsButtonStyleMenu && m_menumode == kTsButtonMenuPulldown;
    if (p_type == kTsObjectTypeAnyControl || p_type == kTsObjectTypeButton || (p_type == kTsButtonChunkMenu && t_menu))
        x_num++;
    // The button has already counted itself when it is the one to stop at, so the total includes
    // it.
    return p_stop == this;
}

// [SECTION] Per-card hilite

uint32_t TsButton::currentcardid() const
{
    // The result is 0 without a stack or a current card. getstack is not const, hence the cast.
    TsStack *t_stack = TsStackFromObject(const_cast<TsButton *>(this)->getstack());
    TsCard *t_card = t_stack != nullptr ? t_stack->getcurcard() : nullptr;
    return t_card != nullptr ? t_card->getid() : 0;
}

uint32_t TsButton::hiliteid(uint32_t p_card_id) const
{
    if ((m_flags & kTsButtonFlagSharedHilite) != 0)
        return 0;
    // With no current card this also gives 0, the same id as the shared record.
    return p_card_id == 0 ? currentcardid() : p_card_id;
}

// Matches the id exactly: 0 is not turned into the current card here, and the order of the ring is
// left as it was.
TsCdata *TsButton::findrecord(uint32_t p_id) const
{
    TsCdata *t_data = m_card_hilites;
    if (t_data == nullptr)
        return nullptr;
    do
    {
        if (t_data->getid() == p_id)
            return t_data;
        t_data = t_data->next();
    } while (t_data != m_card_hilites);
    return nullptr;
}

// Reading can change the ring, as a missing record is added and the one found moves to the front.
// peekhilite reads without either effect.
uint8_t TsButton::gethilite(uint32_t p_card_id)
{
    uint32_t t_id = hiliteid(p_card_id);
    TsCdata *t_data = findrecord(t_id);
    if (t_data == nullptr)
    {
        t_data = new TsCdata(t_id);
        if (t_data == nullptr)
            return 0;
        TsRingAppend(m_card_hilites, t_data);
    }
    // The record of the card shown last is found first next time.
    if (t_data != m_card_hilites)
    {
        // The record has to leave the ring before it goes in ahead of the head: A, B, C becomes C,
        // A, B when C is asked for. resetfontindex keeps the head, so this order also decides
        // which record survives there.
        TsRingRemove(m_card_hilites, t_data);
        TsRingInsertBefore(m_card_hilites, t_data, m_card_hilites);
    }
    return t_data->getset() ? 1 : 0;
}

bool TsButton::peekhilite(uint32_t p_card_id) const
{
    // For a hilite that is not shared, card id 0 looks for a record numbered 0 and not for the
    // current card's. A missing record reads as not hilited.
    TsCdata *t_data = findrecord((m_flags & kTsButtonFlagSharedHilite) != 0 ? 0 : p_card_id);
    return t_data != nullptr && t_data->getset();
}

bool TsButton::sethilite(uint32_t p_card_id, uint8_t p_value)
{
    bool t_current;
    uint32_t t_id;
    if ((m_flags & kTsButtonFlagSharedHilite) != 0)
    {
        t_id = 0;
        t_current = true;
    }
    else
    {
        uint32_t t_card = currentcardid();
        t_id = p_card_id == 0 ? t_card : p_card_id;
        // Only the current card's value may alter the state word; for another card the value is
        // just stored in its record.
        t_current = p_card_id == 0 || p_card_id == t_card;
    }
    TsCdata *t_data = findrecord(t_id);
    if (t_data == nullptr)
    {
        t_data = new TsCdata(t_id);
        if (t_data == nullptr)
            return false;
        TsRingAppend(m_card_hilites, t_data);
    }
    // The record holds only on or off, so mixed (2) is stored as on and later read back as 1. The
    // difference lives in the state word alone.
    t_data->setset(p_value != 0);
    uint32_t t_old_state = m_state;
    if (m_open_count != 0 && t_current && (p_value == 1 || p_value == 2))
    {
        m_state &= ~(kTsButtonStateHilited | kTsButtonStateMixed);
        m_state |= p_value == 2 ? kTsButtonStateMixed : kTsButtonStateHilited;
    }
    else if (m_open_count != 0 && t_current && p_value == 0)
        m_state &= ~(kTsButtonStateHilited | kTsButtonStateMixed);
    // False does not mean that nothing was stored: a closed button, or a card other than the
    // current one, has its record updated without a change of state.
    return m_state != t_old_state;
}

void TsButton::resethilite(uint32_t p_card_id, uint8_t p_value)
{
    // The value is stored in any case; only the icon and the redraw depend on the state having
    // changed.
    if (!sethilite(p_card_id, p_value))
        return;
    reseticon();
    redrawall();
}

// The caller owns the record returned. It is a new one when none exists, a copy when cloning or
// for id 0, and otherwise the button's own record taken out of the ring, so the button no longer
// has that card's hilite until one is put back.
void *TsButton::getdata(uint32_t p_card_id, bool p_clone)
{
    uint32_t t_id = (m_flags & kTsButtonFlagSharedHilite) != 0 ? 0 : p_card_id;
    TsCdata *t_data = findrecord(t_id);
    if (t_data == nullptr)
        return new TsCdata(t_id);
    if (p_clone || t_id == 0)
        return new TsCdata(*t_data);
    TsRingRemove(m_card_hilites, t_data);
    return t_data;
}

void TsButton::replacedata(void *&x_data, uint32_t p_card_id)
{
    if (x_data == nullptr)
        return;
    uint32_t t_id = (m_flags & kTsButtonFlagSharedHilite) != 0 ? 0 : p_card_id;
    TsCdata *t_old = findrecord(t_id);
    if (t_old != nullptr)
    {
        // The old record goes before the new one is added, which keeps one record for each id;
        // findrecord would otherwise stop at whichever came first.
        TsRingRemove(m_card_hilites, t_old);
        delete t_old;
    }
    TsCdata *t_ring = static_cast<TsCdata *>(x_data);
    TsCdata *t_new = t_ring;
    // Only the first record of the given ring is taken. The removal moves t_ring on, and the
    // caller gets back what is left, so successive calls can hand the records out one by one.
    TsRingRemove(t_ring, t_new);
    x_data = t_ring;
    // The record may carry the id of another card, so it is renumbered for the place it now fills.
    t_new->setid(t_id);
    TsRingAppend(m_card_hilites, t_new);
    if (m_open_count != 0)
    {
        if (gethilite(t_id) == 1)
            m_state = (m_state & ~kTsButtonStateMixed) | kTsButtonStateHilited;
        else
            m_state &= ~(kTsButtonStateMixed | kTsButtonStateHilited);
        redrawall();
    }
}

TsCdata *TsButton::getbptr(uint32_t p_card_id)
{
    // The shared flag is not consulted, so the id given is the one used even when the button
    // shares its hilite.
    TsCdata *t_data = findrecord(p_card_id);
    if (t_data == nullptr)
    {
        t_data = new TsCdata(p_card_id);
        if (t_data != nullptr)
            TsRingAppend(m_card_hilites, t_data);
    }
    return t_data;
}

void TsButton::compactdata()
{
    if (m_card_hilites == nullptr)
        return;
    bool t_shared = (m_flags & kTsButtonFlagSharedHilite) != 0;
    // Cards hold the outermost group, not the controls inside it.
    TsObject *t_held = this;
    while (t_held->getparent() != nullptr && t_held->getparent()->gettype() == kTsObjectTypeGroup)
        t_held = t_held->getparent();
    TsStack *t_stack = TsStackFromObject(getstack());
    // Without a stack the card ids cannot be checked, so all records are kept. A shared hilite
    // needs no check and goes on.
    if (!t_shared && t_stack == nullptr)
        return;
    // The count is taken beforehand because the head itself may be deleted, which would leave a
    // walk back to the head without a fixed end.
    uint32_t t_count = TsRingCount(m_card_hilites);
    TsCdata *t_data = m_card_hilites;
    for (uint32_t i = 0; i < t_count; i++)
    {
        TsCdata *t_next = t_data->next();
        // Record 0 always stays. With a shared hilite, ids 0, 1002 and 1005 are cut down to 0;
        // otherwise a card's record goes when checkid does not confirm the card and the outermost
        // group together.
        if (t_data->getid() != 0 && (t_shared || !t_stack->checkid(t_data->getid(), t_held->getid())))
        {
            TsRingRemove(m_card_hilites, t_data);
            delete t_data;
        }
        t_data = t_next;
    }
}

void TsButton::resetfontindex(TsObject *p_stack)
{
    if (m_card_hilites != nullptr)
    {
        TsCdata *t_first = m_card_hilites;
        // The records behind the head are deleted until it is its own neighbour. The head, the
        // record last read through gethilite unless the ring changed since, is kept and, when not
        // shared, renumbered to the current card.
        while (t_first->next() != t_first)
        {
            TsCdata *t_other = t_first->next();
            TsRingRemove(m_card_hilites, t_other);
            delete t_other;
        }
        if ((m_flags & kTsButtonFlagSharedHilite) == 0)
            t_first->setid(currentcardid());
    }
    TsControl::resetfontindex(p_stack);
}

void TsButton::radio()
{
    if (m_family == 0)
        return;
    TsStack *t_stack = TsStackFromObject(getstack());
    TsCard *t_card = t_stack != nullptr ? t_stack->getcurcard() : nullptr;
    if (t_card == nullptr)
        return;
    // The buttons are counted and fetched with the same filter, since the numbers are valid only
    // within it: background controls for a button in a group, card controls otherwise.
    uint32_t t_filter = m_parent != nullptr && m_parent->gettype() == kTsObjectTypeGroup ? kTsObjectTypeBackground
                                                                                        : kTsObjectTypeCard;
    uint32_t t_count = 0;
    t_card->count(kTsObjectTypeButton, t_filter, nullptr, t_count, true);
    for (int32_t i = t_count; i >= 1; i--)
    {
        TsControl *t_control = t_card->getnumberedchild(i, kTsObjectTypeButton, t_filter);
        if (t_control == nullptr || t_control == this || t_control->gettype() != kTsObjectTypeButton)
            continue;
        TsButton *t_other = dynamic_cast<TsButton *>(t_control);
        // The family number counts only among buttons of the same parent, so two groups may both
        // use family 1 without affecting each other.
        if (t_other == nullptr || t_other->getparent() != m_parent || t_other->m_family != m_family)
            continue;
        // True only for a button whose look changed, so those already unhilited are not redrawn.
        // This button is skipped above, and its own hilite is left to the caller.
        if (t_other->sethilite(t_card->getid(), 0))
        {
            t_other->reseticon();
            t_other->redrawall();
        }
    }
}

// [SECTION] Icons and label

void TsButton::allocicons()
{
    if (m_icons != nullptr)
        return;
    void *t_block = nullptr;
    if (!TsMemoryAllocate(sizeof(TsButtonIcons), t_block))
        return;
    // No constructor runs on the block, so each field is set by hand. When the allocation fails
    // m_icons stays null, which callers have to test.
    m_icons = static_cast<TsButtonIcons *>(t_block);
    m_icons->curicon = nullptr;
    for (uint32_t i = 0; i < kTsButtonIconCount; i++)
        m_icons->ids[i] = 0;
}

void TsButton::freeicons()
{
    // The reference to the image shown is kept in the icon record, so it has to be dropped before
    // the record is freed.
    forgeticon();
    TsMemoryDeallocate(m_icons);
    m_icons = nullptr;
}

TsStringRef TsButton::getlabeltext()
{
    // A combo box shows what its entry holds.
    getentrytext();
    // Both the flag and the string are needed, and an empty label still counts as one, hiding the
    // name. The result is borrowed, and a later call may replace the label from the entry, so it
    // should not be held across calls.
    if ((m_flags & kTsButtonFlagHasLabel) != 0 && m_label != nullptr)
        return m_label;
    return m_name != nullptr ? TsNameGetString(m_name) : kTsEmptyString;
}

void TsButton::redrawall()
{
    if (m_open_count != 0)
        layer_redrawall();
}
