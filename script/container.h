// Containers: a writable place made of a variable and a path of array keys
// leading to one element of it (an empty path is the variable itself).
// Short-lived: whoever resolves one frees it after the one operation.

#ifndef TS_SCRIPT_CONTAINER_H
#define TS_SCRIPT_CONTAINER_H

#include "foundation/foundation.h"
#include "script/variable.h"

class TsContainer
{
public:
    // A container of [p_variable] with an empty path.
    static bool createwithvariable(TsVariable *p_variable, TsContainer *&r_container);
    // A container of [p_variable] that takes over [p_path], an array of
    // [p_count] keys allocated with the foundation's array functions.
    static bool createwithpath(TsVariable *p_variable, TsArrayKey *p_path, uindex_t p_count, TsContainer *&r_container);
    // The same for a path of [p_count] names, which it takes over the same way.
    static bool createwithpath(TsVariable *p_variable, TsNameRef *p_path, uindex_t p_count, TsContainer *&r_container);
    // A container of [p_variable] whose path takes over the references of the
    // [p_count] keys at [p_keys] (the array itself stays the caller's).
    static bool createwithkeys(TsVariable *p_variable, const TsArrayKey *p_keys, uindex_t p_count, TsContainer *&r_container);
    ~TsContainer();
    TsContainer(const TsContainer &) = delete;
    TsContainer &operator=(const TsContainer &) = delete;

    static void *operator new(size_t p_size) noexcept;
    static void operator delete(void *p_block) noexcept;

    // A new reference to the value on the path; the empty string when the
    // variable holds no array or no such element.
    bool eval(TsExecContext &ctxt, TsValueRef &r_value);
    // The same as an exec value: the variable's own for an empty path, the
    // element as any value otherwise.
    void eval_ctxt(TsExecContext &ctxt, TsExecValue &r_value);
    // Stores a copy of [p_value] on the path (replace), or appends or
    // prepends to it, and synchronises the variable.
    bool set(TsExecContext &ctxt, TsValueRef p_value, TsVariableSettingStyle p_style = kTsVariableSettingStyleReplace);
    // As set for an exec value, which is taken over.
    bool give_value(TsExecContext &ctxt, TsExecValue &x_value, TsVariableSettingStyle p_style = kTsVariableSettingStyleReplace);
    // Stores a copy of [p_value] on the path under the container's own case
    // flag, without synchronising.
    bool set_valueref(TsValueRef p_value);
    // The value on the path, borrowed; the empty string when absent.
    TsValueRef get_valueref();

    TsVariable *getvariable() const { return m_variable; }
    const TsArrayKey *getpath() const { return m_path; }
    uindex_t getpathlength() const { return m_count; }

private:
    TsContainer();

    TsVariable *m_variable; // borrowed
    static constexpr uindex_t kInlineKeys = 2;

    TsArrayKey *m_path;     // owned (m_inline for short paths), each name among the keys with one reference
    TsArrayKey m_inline[kInlineKeys];
    uindex_t m_count;
    bool m_case_sensitive;  // false for every container the engine makes
};

#endif
