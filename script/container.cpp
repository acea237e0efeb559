// Containers: reading and writing a variable, or one element of it, through
// a path of keys that the container owns.

#include "script/container.h"

#include "script/exec_context.h"

// Pairs a borrowed variable with a path of keys the container owns, and hands both to the variable
// for each read or write. The factories allocate through this non-throwing operator new, so a
// failed allocation yields null without running the constructor, and they answer false. They fill
// in the path last; the destructor releases its keys. The variable must stay alive for as long as
// the container is used.
void *TsContainer::operator new(size_t p_size) noexcept
{
    void *t_block;
    return TsMemoryNew(p_size, t_block) ? t_block : nullptr;
}

void TsContainer::operator delete(void *p_block) noexcept
{
    TsMemoryDelete(p_block);
}

TsContainer::TsContainer() : m_variable(nullptr), m_path(nullptr), m_count(0), m_case_sensitive(false)
{
}

TsContainer::~TsContainer()
{
    for (uindex_t i = 0; i < m_count; i++)
        TsArrayKeyRelease(m_path[i]);
    // m_inline is part of the container's own block, so only a path allocated apart may be freed
    // here.
    if (m_path != m_inline)
        TsMemoryDeleteArray(m_path);
}

bool TsContainer::createwithvariable(TsVariable *p_variable, TsContainer *&r_container)
{
    // The cast picks the key overload; a bare nullptr would fit both.
    return createwithpath(p_variable, static_cast<TsArrayKey *>(nullptr), 0, r_container);
}

bool TsContainer::createwithpath(TsVariable *p_variable, TsNameRef *p_path, uindex_t p_count, TsContainer *&r_container)
{
    TsArrayKey *t_keys = nullptr;
    if (p_count != 0 && !TsMemoryNewArray(p_count, t_keys))
        return false;
    for (uindex_t i = 0; i < p_count; i++)
        t_keys[i] = TsArrayKeyFromName(p_path[i]);
    if (!createwithpath(p_variable, t_keys, p_count, r_container))
    {
        // The keys are not released: on failure the names and their references stay with the
        // caller, whose array is still whole.
        TsMemoryDeleteArray(t_keys);
        return false;
    }
    // The keys hold the names' references now.
    TsMemoryDeleteArray(p_path);
    return true;
}

bool TsContainer::createwithpath(TsVariable *p_variable, TsArrayKey *p_path, uindex_t p_count, TsContainer *&r_container)
{
    TsContainer *t_container = new TsContainer;
    if (t_container == nullptr)
        return false;
    t_container->m_variable = p_variable;
    t_container->m_path = p_path;
    t_container->m_count = p_count;
    r_container = t_container;
    return true;
}

bool TsContainer::createwithkeys(TsVariable *p_variable, const TsArrayKey *p_keys, uindex_t p_count, TsContainer *&r_container)
{
    TsContainer *t_container = new TsContainer;
    if (t_container == nullptr)
        return false;
    TsArrayKey *t_path = t_container->m_inline;
    // Two keys fit in m_inline; with three, the whole path goes into an allocated array.
    if (p_count > kInlineKeys && !TsMemoryNewArray(p_count, t_path))
    {
        // m_count is still 0, so the destructor releases none of the caller's keys.
        delete t_container;
        return false;
    }
    for (uindex_t i = 0; i < p_count; i++)
        t_path[i] = p_keys[i];
    t_container->m_variable = p_variable;
    t_container->m_path = t_path;
    t_container->m_count = p_count;
    r_container = t_container;
    return true;
}

bool TsContainer::eval(TsExecContext &ctxt, TsValueRef &r_value)
{
    return m_variable->eval(ctxt, m_path, m_count, r_value);
}

void TsContainer::eval_ctxt(TsExecContext &ctxt, TsExecValue &r_value)
{
    // An empty path keeps the variable's own exec type, such as an unboxed number, where an
    // element always comes back as a value reference.
    if (m_count == 0)
    {
        m_variable->eval_ctxt(ctxt, r_value);
        return;
    }
    TsValueRef t_value;
    m_variable->eval(ctxt, m_path, m_count, t_value);
    r_value.valueref_value = t_value;
    r_value.type = kTsExecValueTypeValueRef;
}

bool TsContainer::set(TsExecContext &ctxt, TsValueRef p_value, TsVariableSettingStyle p_style)
{
    return m_variable->set(ctxt, p_value, m_path, m_count, p_style);
}

bool TsContainer::give_value(TsExecContext &ctxt, TsExecValue &x_value, TsVariableSettingStyle p_style)
{
    return m_variable->give_value(ctxt, x_value, m_path, m_count, p_style);
}

bool TsContainer::set_valueref(TsValueRef p_value)
{
    return m_variable->setvalueref(m_path, m_count, m_case_sensitive, p_value);
}

// The caller must not release the result, and should retain it before changing the variable.
TsValueRef TsContainer::get_valueref()
{
    if (m_count == 0)
        return m_variable->getvalueref();
    if (!m_variable->isarray())
        return kTsEmptyString;
    TsValueRef t_value;
    TsValueRef t_array = m_variable->getvalueref();
    if (!TsArrayFetchValueOnKeyPath(static_cast<TsArrayRef>(t_array), m_case_sensitive, m_path, m_count, t_value))
        return kTsEmptyString;
    return t_value;
}
