// External libraries: the process-wide module list (one counted record per
// loaded library, kept until shut-down) and the per-stack handler lists that
// map caseless handler names onto the libraries that answer them.

#include "network/external.h"

#include <cstring>

TsExternalFactories Tsexternalfactories = {nullptr, nullptr};

TsExternal *TsExternal::s_externals = nullptr;

// [SECTION] Module records

void *TsExternal::operator new(size_t p_size) noexcept
{
    void *t_block;
    return TsMemoryNew(p_size, t_block) ? t_block : nullptr;
}

void TsExternal::operator delete(void *p_block) noexcept
{
    TsMemoryDelete(p_block);
}

void *TsExternal::ResolveSymbol(const char *p_symbol) const
{
    TsAutoStringRef t_symbol;
    if (!TsStringCreateWithCString(p_symbol, t_symbol.Out()))
        return nullptr;
    return TsS_resolvemodulesymbol(m_module, t_symbol);
}

TsExternal *TsExternal::Load(TsStringRef p_path)
{
    // The system layer refuses any path that is not absolute and resolved.
    TsSysModuleHandle t_module = TsS_loadmodule(p_path);
    if (t_module == nullptr)
        return nullptr;

    TsExternal *t_external = s_externals;
    while (t_external != nullptr && t_external->m_module != t_module)
        t_external = t_external->m_next;

    if (t_external == nullptr)
    {
        TsAutoStringRef t_describe, t_xtable;
        if (!TsStringCreateWithCString("TsExternalDescribe", t_describe.Out()) ||
            !TsStringCreateWithCString("getXtable", t_xtable.Out()))
            return nullptr;
        // Version 1 wins when a library exports both entry points.
        TsExternal *t_new = nullptr;
        if (TsS_resolvemodulesymbol(t_module, t_describe) != nullptr)
        {
            if (Tsexternalfactories.create_v1 != nullptr)
                t_new = Tsexternalfactories.create_v1();
        }
        else if (TsS_resolvemodulesymbol(t_module, t_xtable) != nullptr)
        {
            if (Tsexternalfactories.create_v0 != nullptr)
                t_new = Tsexternalfactories.create_v0();
        }
        if (t_new == nullptr)
            return nullptr;
        t_new->m_module = t_module;
        t_new->m_references = 0;
        t_new->m_next = s_externals;
        s_externals = t_new;
        // A record that fails to prepare stays listed but is never used:
        // every later load of the library finds it and fails.
        t_external = t_new;
        t_external->m_unusable = !t_external->Prepare();
    }
    if (t_external->m_unusable)
        return nullptr;

    if (t_external->m_references == 0 && !t_external->Initialize())
        return nullptr;
    t_external->m_references++;
    return t_external;
}

void TsExternal::Release()
{
    if (m_references == 0)
        return;
    if (--m_references == 0)
        Finalize();
}

void TsExternal::Cleanup()
{
    while (s_externals != nullptr)
    {
        TsExternal *t_external = s_externals;
        s_externals = t_external->m_next;
        delete t_external;
    }
}

// [SECTION] Handler lists

void *TsExternalHandlerList::operator new(size_t p_size) noexcept
{
    void *t_block;
    return TsMemoryNew(p_size, t_block) ? t_block : nullptr;
}

void TsExternalHandlerList::operator delete(void *p_block) noexcept
{
    TsMemoryDelete(p_block);
}

TsExternalHandlerList::TsExternalHandlerList()
    : m_modules(nullptr), m_module_count(0), m_entries(nullptr), m_entry_count(0), m_entry_capacity(0)
{
}

TsExternalHandlerList::~TsExternalHandlerList()
{
    for (uint32_t i = 0; i < m_module_count; i++)
        m_modules[i]->Release();
    for (uint32_t i = 0; i < m_entry_count; i++)
        TsValueRelease(m_entries[i].name);
    TsMemoryDeleteArray(m_modules);
    TsMemoryDeleteArray(m_entries);
}

// Orders caseless search keys: equal keys are one interned value; distinct
// keys compare caselessly by their text, and by identity should two texts
// compare equal, so that the order is total and the listings read sorted.
static int TsExternalCompareKeys(TsNameRef p_left, TsNameRef p_right)
{
    if (p_left == p_right)
        return 0;
    int32_t t_order = TsStringCompareTo(TsNameGetString(p_left), TsNameGetString(p_right),
                                        kTsUnicodeCompareOptionCaseless);
    if (t_order != 0)
        return t_order < 0 ? -1 : 1;
    return p_left < p_right ? -1 : 1;
}

bool TsExternalHandlerList::Search(TsNameRef p_key, uint32_t &r_index) const
{
    uint32_t t_low = 0;
    uint32_t t_high = m_entry_count;
    while (t_low < t_high)
    {
        uint32_t t_middle = t_low + (t_high - t_low) / 2;
        int t_order = TsExternalCompareKeys(p_key, TsNameGetCaselessSearchKey(m_entries[t_middle].name));
        if (t_order == 0)
        {
            r_index = t_middle;
            return true;
        }
        if (t_order < 0)
            t_high = t_middle;
        else
            t_low = t_middle + 1;
    }
    r_index = t_low;
    return false;
}

bool TsExternalHandlerList::AddHandler(void *p_context, Handler_type, const char *p_name, uint32_t p_index)
{
    TsExternalHandlerList *self = static_cast<TsExternalHandlerList *>(p_context);
    // The library's bytes: a name must end within the limit, and its index
    // must fit an entry; anything else is passed over.
    if (p_name == nullptr || p_index > kTsExternalHandlerLimit)
        return true;
    size_t t_length = strnlen(p_name, kTsExternalNameLimit + 1);
    if (t_length == 0 || t_length > kTsExternalNameLimit)
        return true;

    TsAutoNameRef t_name;
    if (!TsNameCreateWithNativeChars(reinterpret_cast<const char_t *>(p_name), uindex_t(t_length), t_name.Out()))
        return false;
    uint32_t t_index;
    if (self->Search(TsNameGetCaselessSearchKey(t_name), t_index))
        return true; // the entry added first keeps the name

    // The array grows by doubling, so that a long table is added in n log n
    // time rather than copied once per entry.
    if (self->m_entry_count == self->m_entry_capacity)
    {
        uindex_t t_capacity = self->m_entry_capacity;
        uindex_t t_wanted = t_capacity < 16 ? 16 : t_capacity * 2;
        if (!TsMemoryResizeArray(t_wanted, self->m_entries, t_capacity))
            return false;
        self->m_entry_capacity = uint32_t(t_capacity);
    }
    memmove(&self->m_entries[t_index + 1], &self->m_entries[t_index], (self->m_entry_count - t_index) * sizeof(Entry));
    self->m_entries[t_index].name = t_name.Take();
    self->m_entries[t_index].module_index = uint16_t(self->m_module_count);
    self->m_entries[t_index].handler_index = uint16_t(p_index);
    self->m_entry_count++;
    return true;
}

bool TsExternalHandlerList::Load(TsStringRef p_path)
{
    // Module indices are 16 bits wide.
    if (m_module_count >= kTsExternalHandlerLimit)
        return false;
    TsExternal *t_external = TsExternal::Load(p_path);
    if (t_external == nullptr)
        return false;

    // The listing's outcome is not checked: what was added before a refusal
    // stays.
    (void)t_external->ListHandlers(AddHandler, this);

    uindex_t t_count = m_module_count;
    if (!TsMemoryResizeArray(t_count + 1, m_modules, t_count))
    {
        // Takes back the entries just added for this library.
        uint32_t t_kept = 0;
        for (uint32_t i = 0; i < m_entry_count; i++)
        {
            if (m_entries[i].module_index == m_module_count)
                TsValueRelease(m_entries[i].name);
            else
                m_entries[t_kept++] = m_entries[i];
        }
        m_entry_count = t_kept;
        t_external->Release();
        return false;
    }
    m_modules[m_module_count++] = t_external;
    return true;
}

Exec_stat TsExternalHandlerList::Handle(TsObject *p_object, Handler_type p_type, TsNameRef p_name, TsParameter *p_params)
{
    uint32_t t_index;
    if (!Search(TsNameGetCaselessSearchKey(p_name), t_index))
        return ES_NOT_HANDLED;
    const Entry &t_entry = m_entries[t_index];
    return m_modules[t_entry.module_index]->Handle(p_object, p_type, t_entry.handler_index, p_params);
}

bool TsExternalHandlerList::ListHandlers(Handler_type p_type, TsStringRef &r_list)
{
    TsAutoStringRef t_list;
    if (!TsStringCreateMutable(0, t_list.Out()))
        return false;
    bool t_first = true;
    for (uint32_t i = 0; i < m_entry_count; i++)
    {
        const Entry &t_entry = m_entries[i];
        if (m_modules[t_entry.module_index]->GetHandlerType(t_entry.handler_index) != p_type)
            continue;
        if ((!t_first && !TsStringAppendNativeChar(t_list, '\n')) ||
            !TsStringAppend(t_list, TsNameGetString(t_entry.name)))
            return false;
        t_first = false;
    }
    return TsStringCopyAndRelease(t_list.Take(), r_list);
}

bool TsExternalHandlerList::ListExternals(TsStringRef &r_list)
{
    TsAutoStringRef t_list;
    if (!TsStringCreateMutable(0, t_list.Out()))
        return false;
    for (uint32_t i = 0; i < m_module_count; i++)
    {
        const char *t_name = m_modules[i]->GetName();
        size_t t_length = t_name == nullptr ? 0 : strnlen(t_name, kTsExternalNameLimit);
        if ((i != 0 && !TsStringAppendNativeChar(t_list, '\n')) ||
            !TsStringAppendNativeChars(t_list, reinterpret_cast<const char_t *>(t_name), uindex_t(t_length)))
            return false;
    }
    return TsStringCopyAndRelease(t_list.Take(), r_list);
}
