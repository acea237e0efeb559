// Behaviours: a button whose script serves other objects as a shared script.
// TsParentScript is the one shared record of a reference (button id, stack
// name), kept in a process-wide hash table; TsParentScriptUse is one
// object's use of it, with that object's own copies of the behaviour
// script's script locals and the use of the button's own behaviour above it.

#ifndef TS_SCRIPT_PARENT_SCRIPT_H
#define TS_SCRIPT_PARENT_SCRIPT_H

#include "foundation/foundation.h"

class TsObject;
class TsVariable;
class TsParentScriptUse;

class TsParentScript
{
public:
    static void *operator new(size_t p_size) noexcept;
    static void operator delete(void *p_block) noexcept;

    // A new use by [p_referrer] of the record for ([p_id], [p_stack]), the
    // record made when there is none; null when memory runs out.
    static TsParentScriptUse *Acquire(TsObject *p_referrer, uint32_t p_id, TsNameRef p_stack);
    // Jenkins's one-at-a-time hash of the id's four bytes and the low four
    // bytes of the stack name's caseless key.
    static uint32_t Hash(uint32_t p_id, TsNameRef p_stack);
    // The record resolved to [p_object], or null.
    static TsParentScript *Lookup(TsObject *p_object);
    // The record resolved to [p_object] becomes unresolved; its uses lose
    // their variables (the button is going).
    static void FlushObject(TsObject *p_object);
    // The same for every record resolved to an object of [p_stack].
    static void FlushStack(TsObject *p_stack);
    // Every use of the record resolved to [p_object] loses its variables.
    static void ClearVars(TsObject *p_object);
    // After [p_object]'s script was parsed again keeping its variables: every
    // use moves variable i to [p_map][i] (0xFFFFFFFF: dropped), new ones
    // holding [p_inits] (null: empty), [p_count] in all.
    static void PreserveVars(TsObject *p_object, const uint32_t *p_map, TsValueRef *p_inits, uint32_t p_count);
    // Frees the table at shut-down.
    static void Cleanup();
    // The number of buckets (0 before first use) and of records.
    static uint32_t GetTableCapacity() { return s_table_capacity; }
    static uint32_t GetTableOccupancy() { return s_table_occupancy; }

    // Binds the record to [p_button]: it gets the behaviour state bit.
    void Resolve(TsObject *p_button);
    void Block() { m_blocked = true; }
    bool IsBlocked() const { return m_blocked; }
    TsObject *GetObject() const { return m_object; }
    uint32_t GetObjectId() const { return m_object_id; }
    TsNameRef GetObjectStack() const { return m_object_stack; }
    // Links [p_use] at the front of the uses; unlinks it, the last use
    // removing and deleting the record.
    void Attach(TsParentScriptUse *p_use);
    void Detach(TsParentScriptUse *p_use);
    // Unresolved, and every use without variables.
    void Flush();
    // Every use rebuilds its chain above; false at the first failure.
    bool Reinherit();
    TsParentScriptUse *GetFirstUse() const { return m_first_use; }

private:
    TsParentScript() = default;
    ~TsParentScript();
    static void Grow();
    static void Shrink();
    static void Relocate(uint32_t p_first, uint32_t p_end, uint32_t p_capacity);
    void Remove();

    TsParentScript *m_next = nullptr;         // the next record of the bucket
    uint32_t m_hash = 0;
    uint32_t m_object_id = 0;
    TsNameRef m_object_stack = nullptr;       // owned
    TsObject *m_object = nullptr;             // the resolved button; not owned
    bool m_blocked = false;
    TsParentScriptUse *m_first_use = nullptr; // newest first
    TsParentScriptUse *m_last_use = nullptr;

    static TsParentScript **s_table;
    static uint32_t s_table_capacity;
    static uint32_t s_table_occupancy;
};

class TsParentScriptUse
{
public:
    static void *operator new(size_t p_size) noexcept;
    static void operator delete(void *p_block) noexcept;

    // Detaches the use and destroys it with its chain and variables.
    void Release();
    // A use of the same behaviour for [p_referrer], with a cloned chain and
    // no variables; null on failure.
    TsParentScriptUse *Clone(TsObject *p_referrer);
    // Rebuilds the chain above from the button's own behaviour; false when
    // memory runs out or the chain leads back to the referrer (or is deeper
    // than kTsParentScriptMaxDepth).
    bool Inherit();
    TsParentScript *GetParent() const { return m_parent; }
    TsParentScriptUse *GetSuper() const { return m_super; }
    TsObject *GetReferrer() const { return m_referrer; }
    // This object's copy of script local [p_index] of the behaviour script,
    // made on first access; null past the behaviour's script locals.
    TsVariable *GetVariable(uint32_t p_index);
    // Moves the variables as TsParentScript::PreserveVars says.
    void PreserveVars(const uint32_t *p_map, TsValueRef *p_inits, uint32_t p_count);
    // Deletes the variables; they are made again on next access.
    void ClearVars();

private:
    friend class TsParentScript;
    TsParentScriptUse(TsParentScript *p_parent, TsObject *p_referrer) : m_parent(p_parent), m_referrer(p_referrer) {}
    ~TsParentScriptUse();
    bool InheritAtDepth(uint32_t p_depth);

    TsParentScriptUse *m_next = nullptr;     // older use of the same behaviour
    TsParentScriptUse *m_previous = nullptr;
    TsParentScriptUse *m_super = nullptr;    // owned
    TsParentScript *m_parent;
    TsObject *m_referrer;                    // not owned
    uint32_t m_variable_count = 0;
    TsVariable **m_variables = nullptr;      // owned
};

// A chain of behaviours longer than this is refused: it can only be a loop
// or a runaway.
constexpr uint32_t kTsParentScriptMaxDepth = 64;

#endif
