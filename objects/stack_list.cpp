// The open-stack list and the list of stacks awaiting destruction: a ring of
// entries that point at stacks, the top stack worked out from the window
// modes of the open ones, and the property lists behind the script
// functions that name the open stacks.

#include "objects/stack_list.h"

#include <cctype>
#include <initializer_list>
#include <new>

#include "objects/card.h"
#include "objects/names.h"
#include "objects/redraw.h"
#include "objects/short_list.h"
#include "objects/stack.h"
#include "script/exec_context.h"
#include "script/globals.h"
#include "script/parameter.h"
#include "system/system.h"

TsStacklist *Tsstacks = nullptr;
TsStacklist *Tstodestroy = nullptr;
TsStack *Tstopstackptr = nullptr;
uint16_t Tsmodifierstate = 0;
TsObject *Tsmenubar = nullptr;
TsObject *Tsdefaultmenubar = nullptr;
void (*Tsstacklistactivatehook)(TsObject *p_button, bool p_mnemonic, uint32_t p_key) = nullptr;

// A key symbol whose top byte is 1 carries a Unicode code point in its low
// 21 bits.
constexpr uint32_t kTsKeySymUnicodeTag = 0x01000000;
constexpr uint32_t kTsKeySymUnicodeMask = 0x001FFFFF;
// Accelerator modifiers compared under these: shift counts for lower-case
// letters (and keys with no character), not for other characters.
constexpr uint16_t kTsAcceleratorMaskWithShift = 0x0f;
constexpr uint16_t kTsAcceleratorMaskWithoutShift = 0x0e;

uint32_t TsKeySymToLower(uint32_t p_key)
{
    if ((p_key >> 24) == 1)
        return kTsKeySymUnicodeTag | uint8_t(Tslowercasingtable[p_key & 0xFF]);
    if (p_key <= 127)
        return uint8_t(Tslowercasingtable[p_key]);
    return p_key;
}

// Window modes that can make a stack the top stack: every mode short of the
// combo-box menu.
constexpr uint32_t kTsStacklistTopModeFirst = 1;
constexpr uint32_t kTsStacklistTopModeLast = 15;

TsStacklist::~TsStacklist()
{
    while (m_stacks != nullptr)
        delete static_cast<TsStacknode *>(m_stacks->remove(m_stacks));
    TsMemoryDeleteArray(m_mnemonics);
    TsMemoryDeleteArray(m_accelerators);
}

TsStacknode *TsStacklist::find(TsStack *p_stack) const
{
    if (m_stacks == nullptr)
        return nullptr;
    TsDLlist *t_node = m_stacks;
    do
    {
        if (static_cast<TsStacknode *>(t_node)->getstack() == p_stack)
            return static_cast<TsStacknode *>(t_node);
        t_node = t_node->next();
    } while (t_node != m_stacks);
    return nullptr;
}

bool TsStacklist::add(TsStack *p_stack)
{
    TsStacknode *t_node = new (std::nothrow) TsStacknode(p_stack);
    if (t_node == nullptr)
        return false;
    t_node->appendto(m_stacks);
    if (this == Tsstacks)
    {
        // The first entry of the stack comes to the front: the one just made
        // unless the stack was listed already.
        find(p_stack)->totop(m_stacks);
        settopstack();
    }
    return true;
}

void TsStacklist::top(TsStack *p_stack)
{
    TsStacknode *t_node = find(p_stack);
    if (t_node != nullptr)
        t_node->totop(m_stacks);
    settopstack();
}

void TsStacklist::remove(TsStack *p_stack)
{
    TsStacknode *t_node = find(p_stack);
    if (t_node != nullptr)
        delete static_cast<TsStacknode *>(t_node->remove(m_stacks));
    if (this == Tsstacks)
        settopstack();
}

bool TsStacklist::contains(TsStack *p_stack) const
{
    return find(p_stack) != nullptr;
}

uint32_t TsStacklist::count() const
{
    uint32_t t_count = 0;
    if (m_stacks != nullptr)
    {
        TsDLlist *t_node = m_stacks;
        do
        {
            t_count++;
            t_node = t_node->next();
        } while (t_node != m_stacks);
    }
    return t_count;
}

void TsStacklist::destroy()
{
    if (m_stacks == nullptr)
        return;
    bool t_old_lock = Tslockmessages;
    Tslockmessages = true;
    while (m_stacks != nullptr)
    {
        TsStacknode *t_node = static_cast<TsStacknode *>(m_stacks->remove(m_stacks));
        TsStack *t_stack = t_node->getstack();
        delete t_node;
        if (TsStackDispatcher.destroystack != nullptr)
            TsStackDispatcher.destroystack(t_stack);
    }
    Tslockmessages = t_old_lock;
}

void TsStacklist::closeall()
{
    while (m_stacks != nullptr)
    {
        TsDLlist *t_front = m_stacks;
        static_cast<TsStacknode *>(t_front)->getstack()->close();
        // A stack whose close left it listed (a close already under way)
        // must not keep this loop going.
        if (m_stacks == t_front)
            remove(static_cast<TsStacknode *>(t_front)->getstack());
    }
}

// Menus (stacks whose parent is a button) are no windows of their own,
// and the dispatcher's transient stacks (the tooltip) are nobody's.
static bool TsStacklistIsMenu(TsStack *p_stack)
{
    TsObject *t_parent = p_stack->getparent();
    if (t_parent != nullptr && t_parent->gettype() == kTsObjectTypeButton)
        return true;
    return TsStackDispatcher.is_transient_stack != nullptr && TsStackDispatcher.is_transient_stack(p_stack);
}

TsStack *TsStacklist::getanystack(uint32_t p_index) const
{
    if (m_stacks == nullptr || p_index == 0)
        return nullptr;
    TsDLlist *t_node = m_stacks;
    for (uint32_t i = 1; i < p_index; i++)
    {
        t_node = t_node->next();
        if (t_node == m_stacks)
            return nullptr;
    }
    return static_cast<TsStacknode *>(t_node)->getstack();
}

TsStack *TsStacklist::getstack(uint32_t p_index) const
{
    if (m_stacks == nullptr)
        return nullptr;
    TsDLlist *t_node = m_stacks;
    for (uint32_t i = 1; i < p_index; i++)
    {
        t_node = t_node->next();
        if (t_node == m_stacks)
            return nullptr;
    }
    TsStack *t_stack = static_cast<TsStacknode *>(t_node)->getstack();
    return TsStacklistIsMenu(t_stack) ? nullptr : t_stack;
}

void TsStacklist::settopstack() const
{
    Tstopstackptr = nullptr;
    if (m_stacks == nullptr)
        return;
    // A top-level stack anywhere beats a palette or dialog in front of it;
    // within one mode the front-most wins.
    for (uint32_t t_mode = kTsStacklistTopModeFirst; t_mode <= kTsStacklistTopModeLast; t_mode++)
    {
        TsDLlist *t_node = m_stacks;
        do
        {
            TsStack *t_stack = static_cast<TsStacknode *>(t_node)->getstack();
            if (t_stack->getmode() == t_mode)
            {
                Tstopstackptr = t_stack;
                return;
            }
            t_node = t_node->next();
        } while (t_node != m_stacks);
    }
}

// Reads the [p_which] property of [p_stack] as text: the name and id forms
// and the file name from the stack itself, anything else through the
// property tables.
static bool TsStacklistReadProperty(TsExecContext &ctxt, TsStack *p_stack, uint32_t p_which, TsValueRef &r_value)
{
    if (p_which >= kTsPropertyName && p_which <= kTsPropertyLongId)
        return p_stack->names(p_which, r_value);
    if (p_which == kTsPropertyFileName)
    {
        r_value = TsValueRetain(p_stack->getfilename() != nullptr ? p_stack->getfilename() : kTsEmptyString);
        return true;
    }
    TsExecValue t_value;
    if (!p_stack->getprop(ctxt, 0, p_which, nullptr, true, t_value))
        return false;
    TsStringRef t_string = nullptr;
    TsExecTypeConvertAndReleaseAlways(ctxt, t_value.type, &t_value, kTsExecValueTypeStringRef, &t_string);
    if (ctxt.HasError())
        return false;
    r_value = t_string;
    return true;
}

bool TsStacklist::stackprops(TsExecContext &ctxt, uint32_t p_which, TsStringRef &r_list) const
{
    TsAutoValueRef<__TsList> t_list;
    if (!TsListCreateMutable('\n', t_list.Out()))
        return false;
    if (m_stacks != nullptr)
    {
        TsDLlist *t_node = m_stacks;
        do
        {
            TsStack *t_stack = static_cast<TsStacknode *>(t_node)->getstack();
            t_node = t_node->next();
            if (TsStacklistIsMenu(t_stack))
                continue;
            TsAutoValue t_value;
            if (!TsStacklistReadProperty(ctxt, t_stack, p_which, t_value.Out()) ||
                !TsListAppend(t_list.Get(), t_value.Get()))
                return false;
        } while (t_node != m_stacks);
    }
    return TsListCopyAsString(t_list.Get(), r_list);
}

// [SECTION] Keys

bool TsStacklist::addaccelerator(TsObject *p_button, TsStack *p_stack, uint32_t p_key, uint16_t p_modifiers)
{
    return TsShortListAppend(m_accelerators, m_naccelerators, Accelerator{p_key, p_modifiers, p_button, p_stack});
}

void TsStacklist::deleteaccelerator(TsObject *p_button, TsStack *p_stack)
{
    uint16_t t_kept = 0;
    bool t_removed = false;
    for (uint16_t i = 0; i < m_naccelerators; i++)
    {
        const Accelerator &t_entry = m_accelerators[i];
        bool t_match = t_entry.button == p_button && (p_stack == nullptr || t_entry.stack == p_stack);
        // With a stack only the first match goes; without, every one.
        if (t_match && (p_stack == nullptr || !t_removed))
        {
            t_removed = true;
            continue;
        }
        m_accelerators[t_kept++] = t_entry;
    }
    m_naccelerators = t_kept;
}

bool TsStacklist::changeaccelerator(TsObject *p_button, uint32_t p_key, uint16_t p_modifiers)
{
    for (uint16_t i = 0; i < m_naccelerators; i++)
        if (m_accelerators[i].button == p_button)
        {
            m_accelerators[i].key = p_key;
            m_accelerators[i].modifiers = p_modifiers;
            return true;
        }
    return addaccelerator(p_button, TsStackFromObject(p_button->getstack()), p_key, p_modifiers);
}

// The modifiers that count for the lowered key [p_key]: shift only for a
// lower-case letter or a key with no character.
static uint16_t TsStacklistAcceleratorMask(uint32_t p_key)
{
    int32_t t_char = -1;
    if (p_key < 127)
        t_char = int32_t(p_key);
    else if ((p_key >> 24) == 1)
        t_char = int32_t(p_key & kTsKeySymUnicodeMask);
    if (t_char < 0 || (t_char < 256 && std::islower(t_char)))
        return kTsAcceleratorMaskWithShift;
    return kTsAcceleratorMaskWithoutShift;
}

int32_t TsStacklist::findmenubaraccelerator(uint32_t p_key, uint16_t p_mask, TsObject *p_parent) const
{
    for (uint16_t i = 0; i < m_naccelerators; i++)
    {
        const Accelerator &t_entry = m_accelerators[i];
        if (t_entry.key == p_key && ((t_entry.modifiers ^ Tsmodifierstate) & p_mask) == 0 &&
            t_entry.button->getparent() == p_parent)
            return int32_t(i);
    }
    return -1;
}

bool TsStacklist::doaccelerator(uint32_t p_key)
{
    if (m_stacks == nullptr)
        return false;
    uint32_t t_key = TsKeySymToLower(p_key);
    uint16_t t_mask = TsStacklistAcceleratorMask(t_key);

    TsObject *t_menubar = Tsmenubar != nullptr ? Tsmenubar : Tsdefaultmenubar;
    if (t_menubar != nullptr)
    {
        TsRedrawLockScreen();
        if (findmenubaraccelerator(t_key, t_mask, t_menubar) >= 0)
        {
            // The menu bar's scripts may rebuild the menus (and their
            // accelerators) before the key is looked up again.
            TsAutoStringRef t_empty(TsValueRetain(kTsEmptyString));
            TsParameter t_param;
            t_param.setvalueref_argument(t_empty.Get());
            t_menubar->message(TsM_mouse_down, &t_param);
            int32_t t_found = findmenubaraccelerator(t_key, t_mask, t_menubar);
            if (t_found >= 0 && Tsstacklistactivatehook != nullptr)
            {
                TsObject *t_button = m_accelerators[t_found].button;
                Tsmodifierstate &= t_mask;
                TsRedrawUnlockScreen();
                Tsstacklistactivatehook(t_button, true, p_key);
                return true;
            }
        }
        TsRedrawUnlockScreen();
    }

    if (Tsstacklistactivatehook == nullptr)
        return false;
    for (uint16_t i = 0; i < m_naccelerators; i++)
    {
        const Accelerator &t_entry = m_accelerators[i];
        if (t_entry.key != t_key || ((t_entry.modifiers ^ Tsmodifierstate) & t_mask) != 0)
            continue;
        if (t_entry.stack == nullptr || !contains(t_entry.stack) || t_entry.stack->getstate(kTsObjectStateFocused) == 0)
            continue;
        Tsmodifierstate &= t_mask;
        Tsstacklistactivatehook(t_entry.button, true, p_key);
        return true;
    }
    return false;
}

bool TsStacklist::addmenu(TsObject *p_button, uint32_t p_key)
{
    return TsShortListAppend(m_mnemonics, m_nmnemonics, Mnemonic{p_key, p_button});
}

void TsStacklist::deletemenu(TsObject *p_button)
{
    TsShortListRemoveFirst(m_mnemonics, m_nmnemonics, [p_button](const Mnemonic &p_entry) { return p_entry.button == p_button; });
}

TsObject *TsStacklist::findmnemonic(uint32_t p_key) const
{
    if (m_stacks == nullptr)
        return nullptr;
    TsDLlist *t_node = m_stacks;
    do
    {
        TsStack *t_stack = static_cast<TsStacknode *>(t_node)->getstack();
        for (uint16_t i = 0; i < m_nmnemonics; i++)
            if (m_mnemonics[i].key == p_key && m_mnemonics[i].button->getstack() == t_stack)
                return m_mnemonics[i].button;
        t_node = t_node->next();
    } while (t_node != m_stacks);
    return nullptr;
}

// [SECTION] Walks

void TsStacklist::restartidle()
{
    if (m_stacks == nullptr)
        return;
    TsDLlist *t_node = m_stacks;
    do
    {
        TsStack *t_stack = static_cast<TsStacknode *>(t_node)->getstack();
        for (TsObject *t_object : {static_cast<TsObject *>(t_stack), static_cast<TsObject *>(t_stack->getcurcard())})
        {
            if (t_object == nullptr)
                continue;
            if (Tsscripthooks.cancel_messages != nullptr)
                Tsscripthooks.cancel_messages(t_object, TsM_idle);
            if (Tsscripthooks.schedule_idle != nullptr)
                Tsscripthooks.schedule_idle(t_object);
        }
        t_node = t_node->next();
    } while (t_node != m_stacks);
}

void TsStacklist::purgefonts()
{
    if (m_stacks == nullptr)
        return;
    TsDLlist *t_node = m_stacks;
    do
    {
        static_cast<TsStacknode *>(t_node)->getstack()->purgefonts();
        t_node = t_node->next();
    } while (t_node != m_stacks);
}

void TsStacklist::reopenallstackwindows()
{
    if (m_stacks == nullptr)
        return;
    // From the last stack to the front-most, so the front-most is made last
    // and stays in front. Making a window sends no message, so the list
    // does not change under the walk.
    TsDLlist *t_node = m_stacks->prev();
    while (true)
    {
        TsStack *t_stack = static_cast<TsStacknode *>(t_node)->getstack();
        if (t_stack->getopencount() != 0 && t_stack->getwindow() != nullptr)
            t_stack->reopenwindow();
        if (t_node == m_stacks)
            break;
        t_node = t_node->prev();
    }
}
