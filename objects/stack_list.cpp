// The open-stack list and the list of stacks awaiting destruction: a ring of
// entries that point at stacks, the top stack worked out from the window
// modes of the open ones, and the property lists behind the script
// functions that name the open stacks.

#include "objects/stack_list.h"

#include <new>

#include "objects/stack.h"
#include "script/exec_context.h"
#include "script/globals.h"

TsStacklist *Tsstacks = nullptr;
TsStacklist *Tstodestroy = nullptr;
TsStack *Tstopstackptr = nullptr;

// Window modes that can make a stack the top stack: every mode short of the
// combo-box menu.
constexpr uint32_t kTsStacklistTopModeFirst = 1;
constexpr uint32_t kTsStacklistTopModeLast = 15;

TsStacklist::~TsStacklist()
{
    while (m_stacks != nullptr)
        delete static_cast<TsStacknode *>(m_stacks->remove(m_stacks));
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

// Menus (stacks whose parent is a button) are no windows of their own.
static bool TsStacklistIsMenu(TsStack *p_stack)
{
    TsObject *t_parent = p_stack->getparent();
    return t_parent != nullptr && t_parent->gettype() == kTsObjectTypeButton;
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
