// External variables: the counted objects through which version-1 external
// libraries read and write every value (handler arguments and results,
// "it", the engine's result, their own working variables), with the typed
// conversions of the interface's Store, Fetch and Append.

#ifndef TS_EXEC_EXTERNAL_VARIABLES_H
#define TS_EXEC_EXTERNAL_VARIABLES_H

#include "exec/externals_abi.h"
#include "foundation/foundation.h"

class TsVariable;

// An external variable (abstract): a value of its own, or a script variable.
class TsExternalVariable
{
public:
    static void *operator new(size_t p_size) noexcept;
    static void operator delete(void *p_block) noexcept;

    TsExternalVariable() : m_references(1), m_buffer(nullptr), m_engine_owned(false) {}
    // Frees the native text buffer.
    virtual ~TsExternalVariable();
    TsExternalVariable(const TsExternalVariable &) = delete;
    TsExternalVariable &operator=(const TsExternalVariable &) = delete;

    virtual bool IsTemporary() const = 0;
    virtual bool IsTransient() const = 0;
    // The current value, borrowed.
    virtual TsValueRef GetValueRef() = 0;
    // The variable takes [p_value]; false when memory runs out.
    virtual bool SetValueRef(TsValueRef p_value) = 0;

    void Retain() { m_references++; }
    // Drops one reference and deletes the variable at the last, unless the
    // engine owns it.
    void Release();
    uint32_t GetReferences() const { return m_references; }
    // The variables of a handler call and the engine's result variable
    // belong to the engine, which destroys them itself: a library's
    // releases never delete them.
    void SetEngineOwned() { m_engine_owned = true; }

    // [SECTION] Conversions, each answering a result code of the interface.
    // [p_options] is the type word (number format and octal bits).

    TsExternalError GetString(uint32_t p_options, TsStringRef &r_string);
    TsExternalError GetBoolean(uint32_t p_options, bool &r_value);
    // Signed when the type word's bits 0-3 hold the integer type, else
    // unsigned; the result in [r_value] either way.
    TsExternalError GetInteger(uint32_t p_options, int64_t &r_value);
    TsExternalError GetReal(uint32_t p_options, double &r_value);
    // Native text in the variable's buffer, valid until the next native
    // fetch of this variable or its end; [p_nul_ok] allows a NUL inside.
    TsExternalError GetNativeText(uint32_t p_options, bool p_nul_ok, const char *&r_chars, uint32_t &r_length);
    // Appends [p_text] to the value's text.
    TsExternalError AppendString(uint32_t p_options, TsStringRef p_text);

private:
    uint32_t m_references; // 1 at creation
    char *m_buffer;        // native text of the last native fetch, or null
    bool m_engine_owned;   // deleted by the engine only
};

// A variable holding a value of its own (handler arguments by value, the
// handler's result); a temporary one is made by the library.
class TsTransientExternalVariable : public TsExternalVariable
{
public:
    TsTransientExternalVariable() : m_value(TsValueRetain(kTsEmptyString)) {}
    ~TsTransientExternalVariable() override { TsValueRelease(m_value); }
    bool IsTemporary() const override { return false; }
    bool IsTransient() const override { return true; }
    TsValueRef GetValueRef() override { return m_value; }
    bool SetValueRef(TsValueRef p_value) override;

private:
    TsValueRef m_value; // one reference held
};

class TsTemporaryExternalVariable : public TsTransientExternalVariable
{
public:
    bool IsTemporary() const override { return true; }
};

// A variable standing for a script variable (by-reference arguments, "it",
// the engine's result); the script variable is not owned.
class TsReferenceExternalVariable : public TsExternalVariable
{
public:
    explicit TsReferenceExternalVariable(TsVariable *p_variable) : m_variable(p_variable) {}
    bool IsTemporary() const override { return false; }
    bool IsTransient() const override { return false; }
    TsValueRef GetValueRef() override;
    bool SetValueRef(TsValueRef p_value) override;

private:
    TsVariable *m_variable;
};

inline TsExternalVariable *TsExternalVariableFromRef(TsExternalVariableRef p_variable)
{
    return reinterpret_cast<TsExternalVariable *>(p_variable);
}
inline TsExternalVariableRef TsExternalVariableToRef(TsExternalVariable *p_variable)
{
    return reinterpret_cast<TsExternalVariableRef>(p_variable);
}

// [SECTION] The variable functions of the interface record

TsExternalError TsExternalVariableCreate(TsExternalVariableRef *r_variable);
TsExternalError TsExternalVariableRetain(TsExternalVariableRef p_variable);
TsExternalError TsExternalVariableRelease(TsExternalVariableRef p_variable);
TsExternalError TsExternalVariableQuery(TsExternalVariableRef p_variable, uint32_t p_tag, void *r_answer);
TsExternalError TsExternalVariableClear(TsExternalVariableRef p_variable);
TsExternalError TsExternalVariableExchange(TsExternalVariableRef p_left, TsExternalVariableRef p_right);
TsExternalError TsExternalVariableStore(TsExternalVariableRef p_variable, uint32_t p_type, void *p_value);
TsExternalError TsExternalVariableFetch(TsExternalVariableRef p_variable, uint32_t p_type, void *r_value);
TsExternalError TsExternalVariableAppend(TsExternalVariableRef p_variable, uint32_t p_type, void *p_value);
// Not supported: each answers kTsExternalErrorNotSupported.
TsExternalError TsExternalVariablePrepend(TsExternalVariableRef, uint32_t, void *);
TsExternalError TsExternalVariableEdit(TsExternalVariableRef, uint32_t, uint32_t, void **, uint32_t *);
TsExternalError TsExternalVariableCountKeys(TsExternalVariableRef, uint32_t *);
TsExternalError TsExternalVariableIterateKeys(TsExternalVariableRef, uintptr_t *, uint32_t, void *, TsExternalVariableRef *);
TsExternalError TsExternalVariableRemoveKey(TsExternalVariableRef, uint32_t, void *);
TsExternalError TsExternalVariableLookupKey(TsExternalVariableRef, uint32_t, void *, bool, TsExternalVariableRef *);

#endif
