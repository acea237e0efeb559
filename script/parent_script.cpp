// The behaviour records and their uses: the hash table of records keyed by
// (button id, stack name), resolution to the button, the chain of uses up a
// behaviour's own behaviour, and each use's copies of the script locals.

#include "script/parent_script.h"

#include "script/handlerlist.h"
#include "script/variable.h"
#include "script/hooks.h"

// The table starts with this many buckets and never shrinks below it.
constexpr uint32_t kTsParentScriptInitialCapacity = 1024;

// The bucket count stays 0 or a power of two, since it starts at 1024 and only doubles or halves;
// masking a hash with the count minus 1 relies on that.
TsParentScript **TsParentScript::s_table = nullptr;
uint32_t TsParentScript::s_table_capacity = 0;
uint32_t TsParentScript::s_table_occupancy = 0;

// Being noexcept, a null result makes the new-expression skip the constructor and yield null,
// which is what the null checks in Acquire rely on.
void *TsParentScript::operator new(size_t p_size) noexcept
{
    void *t_block;
    return TsMemoryNew(p_size, t_block) ? t_block : nullptr;
}

void TsParentScript::operator delete(void *p_block) noexcept
{
    TsMemoryDelete(p_block);
}

void *TsParentScriptUse::operator new(size_t p_size) noexcept
{
    void *t_block;
    return TsMemoryNew(p_size, t_block) ? t_block : nullptr;
}

void TsParentScriptUse::operator delete(void *p_block) noexcept
{
    TsMemoryDelete(p_block);
}

// [SECTION] The table

uint32_t TsParentScript::Hash(uint32_t p_id, TsNameRef p_stack)
{
    // The key's address is what gets hashed, so a hash holds within one process only and must not
    // be stored.
    uintptr_t t_key = reinterpret_cast<uintptr_t>(TsNameGetCaselessSearchKey(p_stack));
    uint8_t t_bytes[8];
    for (int i = 0; i < 4; i++)
        t_bytes[i] = uint8_t(p_id >> (8 * i));
    for (int i = 0; i < 4; i++)
        t_bytes[4 + i] = uint8_t(t_key >> (8 * i));
    uint32_t t_hash = 0;
    for (uint8_t t_byte : t_bytes)
    {
        // Each byte counts as a signed value.
        t_hash += uint32_t(int32_t(int8_t(t_byte)));
        // Multiplying by 1025 equals adding the hash shifted left by 10; the 9 and 32769 below
        // likewise fold in shifts by 3 and 15.
        t_hash *= 1025;
        t_hash ^= t_hash >> 6;
    }
    t_hash *= 9;
    t_hash ^= t_hash >> 11;
    t_hash *= 32769;
    return t_hash;
}

// Redistributes buckets p_first up to p_end for a table of p_capacity buckets, using the stored
// hashes. When doubling from 1024, a record in bucket 5 either stays or moves to 1029; when
// halving from 2048, bucket 1029 goes back to 5. Moved records land outside the range being
// walked, so none is handled twice.
void TsParentScript::Relocate(uint32_t p_first, uint32_t p_end, uint32_t p_capacity)
{
    for (uint32_t i = p_first; i < p_end; i++)
    {
        TsParentScript *t_record = s_table[i];
        TsParentScript *t_kept = nullptr;
        while (t_record != nullptr)
        {
            // The link is saved first because both branches below overwrite m_next.
            TsParentScript *t_next = t_record->m_next;
            uint32_t t_bucket = t_record->m_hash & (p_capacity - 1);
            if (t_bucket == i)
            {
                t_record->m_next = t_kept;
                t_kept = t_record;
            }
            else
            {
                t_record->m_next = s_table[t_bucket];
                s_table[t_bucket] = t_record;
            }
            t_record = t_next;
        }
        s_table[i] = t_kept;
    }
}

void TsParentScript::Grow()
{
    uint32_t t_capacity = s_table_capacity;
    // On failure the old table stays in use and its chains simply grow longer.
    if (!TsMemoryResizeArray(t_capacity * 2, s_table, t_capacity))
        return;
    s_table_capacity = t_capacity;
    // The resize has written the new size to t_capacity, so half of it is the old bucket count.
    // The added buckets serve as list heads and have to start out null.
    Relocate(0, t_capacity / 2, t_capacity);
}

void TsParentScript::Shrink()
{
    uint32_t t_half = s_table_capacity / 2;
    // The upper half has to be emptied into the lower one before the array is cut, or its records
    // would be lost.
    Relocate(t_half, s_table_capacity, t_half);
    uint32_t t_capacity = s_table_capacity;
    if (TsMemoryResizeArray(t_half, s_table, t_capacity))
        s_table_capacity = t_capacity;
}

// The returned use has no chain above it and a new record has no button yet; the caller goes on
// with Inherit and Resolve.
TsParentScriptUse *TsParentScript::Acquire(TsObject *p_referrer, uint32_t p_id, TsNameRef p_stack)
{
    if (s_table_capacity == 0)
    {
        uint32_t t_capacity = 0;
        if (!TsMemoryResizeArray(kTsParentScriptInitialCapacity, s_table, t_capacity))
            return nullptr;
        s_table_capacity = t_capacity;
        s_table_occupancy = 0;
    }

    uint32_t t_hash = Hash(p_id, p_stack);
    // The full hash is compared first, so the name comparison runs only for records that already
    // agree on hash and id.
    TsParentScript *t_record = s_table[t_hash & (s_table_capacity - 1)];
    while (t_record != nullptr && !(t_record->m_hash == t_hash && t_record->m_object_id == p_id &&
                                    TsNameIsEqualTo(t_record->m_object_stack, p_stack, kTsUnicodeCompareOptionCaseless)))
        t_record = t_record->m_next;

    bool t_new = t_record == nullptr;
    if (t_new)
    {
        t_record = new TsParentScript;
        if (t_record == nullptr)
            return nullptr;
        t_record->m_hash = t_hash;
        t_record->m_object_id = p_id;
        t_record->m_object_stack = TsValueRetain(p_stack);
    }
    // A new record is not in the table yet at this point, so the failure path can delete it
    // without calling Remove.
    TsParentScriptUse *t_use = new TsParentScriptUse(t_record, p_referrer);
    if (t_use == nullptr)
    {
        if (t_new)
            delete t_record;
        return nullptr;
    }
    // No uses means the record was just made, because Detach deletes a record along with its last
    // use.
    if (t_record->m_first_use == nullptr)
    {
        if (s_table_occupancy == s_table_capacity)
            Grow();
        // The bucket is worked out only after Grow, which changes the mask.
        uint32_t t_bucket = t_hash & (s_table_capacity - 1);
        t_record->m_next = s_table[t_bucket];
        s_table[t_bucket] = t_record;
        s_table_occupancy++;
    }
    t_record->Attach(t_use);
    return t_use;
}

// The table is keyed by id and stack name, not by object, so this walks every bucket. Pass a real
// object: null would match the first unresolved record.
TsParentScript *TsParentScript::Lookup(TsObject *p_object)
{
    for (uint32_t i = 0; i < s_table_capacity; i++)
        for (TsParentScript *t_record = s_table[i]; t_record != nullptr; t_record = t_record->m_next)
            if (t_record->m_object == p_object)
                return t_record;
    return nullptr;
}

void TsParentScript::FlushObject(TsObject *p_object)
{
    TsParentScript *t_record = Lookup(p_object);
    if (t_record != nullptr)
        t_record->Flush();
}

void TsParentScript::FlushStack(TsObject *p_stack)
{
    for (uint32_t i = 0; i < s_table_capacity; i++)
        for (TsParentScript *t_record = s_table[i]; t_record != nullptr; t_record = t_record->m_next)
            if (t_record->m_object != nullptr && TsScriptObjectStack(t_record->m_object) == p_stack)
                t_record->Flush();
}

void TsParentScript::ClearVars(TsObject *p_object)
{
    TsParentScript *t_record = Lookup(p_object);
    if (t_record == nullptr)
        return;
    for (TsParentScriptUse *t_use = t_record->m_first_use; t_use != nullptr; t_use = t_use->m_next)
        t_use->ClearVars();
}

void TsParentScript::PreserveVars(TsObject *p_object, const uint32_t *p_map, TsValueRef *p_inits, uint32_t p_count)
{
    TsParentScript *t_record = Lookup(p_object);
    if (t_record == nullptr)
        return;
    for (TsParentScriptUse *t_use = t_record->m_first_use; t_use != nullptr; t_use = t_use->m_next)
        t_use->PreserveVars(p_map, p_inits, p_count);
}

// Frees the bucket array but not the records chained in it. Uses must be released beforehand,
// since releasing a record's last use goes through Remove, which reads the table. With the
// capacity back at 0, a later Acquire allocates a new table.
void TsParentScript::Cleanup()
{
    TsMemoryDeleteArray(s_table);
    s_table = nullptr;
    s_table_capacity = 0;
    s_table_occupancy = 0;
}

// [SECTION] One record

TsParentScript::~TsParentScript()
{
    TsValueRelease(m_object_stack);
}

void TsParentScript::Resolve(TsObject *p_button)
{
    if (p_button == m_object)
        return;
    if (m_object != nullptr)
        TsScriptObjectSetBehaviorState(m_object, false);
    m_object = p_button;
    // A block applies to the button that was bound, so binding another one, or none, lifts it.
    m_blocked = false;
    if (p_button != nullptr)
        TsScriptObjectSetBehaviorState(p_button, true);
    // (The button's stack is marked as holding behaviours once stacks
    // exist.)
}

void TsParentScript::Attach(TsParentScriptUse *p_use)
{
    p_use->m_previous = nullptr;
    p_use->m_next = m_first_use;
    if (m_first_use != nullptr)
        m_first_use->m_previous = p_use;
    else
        m_last_use = p_use;
    m_first_use = p_use;
}

// Unlinks the record without deleting it. Walking a pointer to the link itself lets the bucket's
// head and a later record be handled alike.
void TsParentScript::Remove()
{
    uint32_t t_bucket = m_hash & (s_table_capacity - 1);
    TsParentScript **t_link = &s_table[t_bucket];
    while (*t_link != nullptr && *t_link != this)
        t_link = &(*t_link)->m_next;
    if (*t_link == nullptr)
        return;
    *t_link = m_next;
    s_table_occupancy--;
    // The division truncates, so a table of 2048 buckets shrinks once 639 records remain (10224 /
    // 2048 gives 4), while 640 still gives 5. The halved table is then well below full, so the
    // next insertion does not grow it straight back.
    if (s_table_capacity > kTsParentScriptInitialCapacity && (s_table_occupancy * 16) / s_table_capacity <= 4)
        Shrink();
}

// Unlinks the use but leaves deleting it to the caller. When it was the last one, the record
// deletes itself, so the caller must not touch the record afterwards.
void TsParentScript::Detach(TsParentScriptUse *p_use)
{
    if (p_use->m_previous != nullptr)
        p_use->m_previous->m_next = p_use->m_next;
    else
        m_first_use = p_use->m_next;
    if (p_use->m_next != nullptr)
        p_use->m_next->m_previous = p_use->m_previous;
    else
        m_last_use = p_use->m_previous;
    p_use->m_next = nullptr;
    p_use->m_previous = nullptr;
    if (m_first_use != nullptr)
        return;
    Remove();
    if (m_object != nullptr)
        TsScriptObjectSetBehaviorState(m_object, false);
    delete this;
}

// The record keeps its place, key and uses, so Resolve can bind it again later. The button's
// behaviour state is not changed here, unlike in Resolve.
void TsParentScript::Flush()
{
    m_object = nullptr;
    for (TsParentScriptUse *t_use = m_first_use; t_use != nullptr; t_use = t_use->m_next)
        t_use->ClearVars();
}

bool TsParentScript::Reinherit()
{
    for (TsParentScriptUse *t_use = m_first_use; t_use != nullptr; t_use = t_use->m_next)
        if (!t_use->Inherit())
            return false;
    return true;
}

// [SECTION] One use

TsParentScriptUse::~TsParentScriptUse()
{
    // Releasing the use above runs this destructor for it in turn, so the whole chain goes.
    // m_parent is not read here, as Detach may already have deleted it.
    if (m_super != nullptr)
        m_super->Release();
    ClearVars();
}

void TsParentScriptUse::Release()
{
    m_parent->Detach(this);
    delete this;
}

TsParentScriptUse *TsParentScriptUse::Clone(TsObject *p_referrer)
{
    TsParentScriptUse *t_use = new TsParentScriptUse(m_parent, p_referrer);
    if (t_use == nullptr)
        return nullptr;
    // Attaching directly is enough because this use keeps the record alive, so no table search is
    // needed.
    m_parent->Attach(t_use);
    if (m_super != nullptr)
    {
        t_use->m_super = m_super->Clone(p_referrer);
        if (t_use->m_super == nullptr)
        {
            // The partial clone has no chain yet, and this use is still attached, so releasing the
            // clone cannot delete the record.
            t_use->Release();
            return nullptr;
        }
    }
    return t_use;
}

bool TsParentScriptUse::Inherit()
{
    return InheritAtDepth(0);
}

// Each level belongs to the same referrer, not to the button below it, which gives every object
// its own variables at every level. A failure releases the levels already built and leaves m_super
// null.
bool TsParentScriptUse::InheritAtDepth(uint32_t p_depth)
{
    if (m_super != nullptr)
    {
        m_super->Release();
        m_super = nullptr;
    }
    TsObject *t_button = m_parent->GetObject();
    // An unresolved record or a button without a behaviour ends the chain, which counts as
    // success.
    if (t_button == nullptr || TsScriptObjectParentScriptUse(t_button) == nullptr)
        return true;
    // A chain back to the referrer, or one without end, is refused.
    if (t_button == m_referrer || p_depth + 1 >= kTsParentScriptMaxDepth)
        return false;
    TsParentScript *t_above = TsScriptObjectParentScriptUse(t_button)->GetParent();
    if (t_above->GetObject() == m_referrer)
        return false;
    TsParentScriptUse *t_super =
        TsParentScript::Acquire(m_referrer, t_above->GetObjectId(), t_above->GetObjectStack());
    if (t_super == nullptr)
        return false;
    if (!t_super->InheritAtDepth(p_depth + 1))
    {
        t_super->Release();
        return false;
    }
    m_super = t_super;
    return true;
}

TsVariable *TsParentScriptUse::GetVariable(uint32_t p_index)
{
    // A null array means not built yet. All the variables are made together on the first request,
    // from the script locals the button's handler list has at that moment.
    if (m_variables == nullptr)
    {
        TsObject *t_button = m_parent->GetObject();
        TsHandlerlist *t_list = t_button != nullptr ? TsScriptObjectHandlers(t_button) : nullptr;
        if (t_list == nullptr || t_list->getnvars() == 0)
            return nullptr;
        uint32_t t_count = t_list->getnvars();
        void *t_block = nullptr;
        if (!TsMemoryNewArray(t_count, sizeof(TsVariable *), t_block))
            return nullptr;
        m_variables = static_cast<TsVariable **>(t_block);
        m_variable_count = t_count;
        for (uint32_t i = 0; i < t_count; i++)
        {
            TsVariable *t_local = t_list->getscriptlocal(uint16_t(i));
            TsValueRef t_init = t_list->getscriptlocalinit(uint16_t(i));
            // A variable that cannot be made leaves its slot null, so callers may get null even
            // for an index in range.
            if (t_local == nullptr || !TsVariable::createwithname(t_local->getname(), m_variables[i]))
                continue;
            if (t_init != nullptr)
                m_variables[i]->setvalueref(t_init);
        }
    }
    return p_index < m_variable_count ? m_variables[p_index] : nullptr;
}

// Resetting both fields is what makes GetVariable build a fresh set from the initial values.
void TsParentScriptUse::ClearVars()
{
    for (uint32_t i = 0; i < m_variable_count; i++)
        delete m_variables[i];
    TsMemoryDeleteArray(m_variables);
    m_variables = nullptr;
    m_variable_count = 0;
}

// p_map needs an entry for each variable held now, while p_count is the new total. With a map of
// 1, 0xFFFFFFFF, 0 and a count of 3, variable 0 moves to slot 1, variable 1 is deleted, variable 2
// moves to slot 0, and slot 2 gets a new variable.
void TsParentScriptUse::PreserveVars(const uint32_t *p_map, TsValueRef *p_inits, uint32_t p_count)
{
    if (m_variables == nullptr)
        return;
    void *t_block = nullptr;
    if (!TsMemoryNewArray(p_count, sizeof(TsVariable *), t_block))
    {
        // The values are given up here; the next access rebuilds the variables from the new
        // script.
        ClearVars();
        return;
    }
    TsVariable **t_new = static_cast<TsVariable **>(t_block);
    for (uint32_t i = 0; i < m_variable_count; i++)
    {
        uint32_t t_to = p_map[i];
        // If two old variables map to one slot, the first keeps it and the later one is deleted.
        // Kept variables are moved as pointers, so their addresses do not change.
        if (t_to != 0xFFFFFFFF && t_to < p_count && t_new[t_to] == nullptr)
            t_new[t_to] = m_variables[i];
        else
            delete m_variables[i];
    }
    TsMemoryDeleteArray(m_variables);
    // Slots nothing moved into get a variable with an empty name, which takes its initial value
    // when p_inits supplies one.
    for (uint32_t i = 0; i < p_count; i++)
        if (t_new[i] == nullptr && TsVariable::createwithname(kTsEmptyName, t_new[i]) && p_inits != nullptr &&
            p_inits[i] != nullptr)
            t_new[i]->setvalueref(p_inits[i]);
    m_variables = t_new;
    m_variable_count = p_count;
}
