// Variables: the storage cell behind every script variable (handler locals
// and parameters, script-locals, globals, environment globals, the message
// box, it and the result). A variable holds one exec value, so numbers stay
// unboxed and arrays stay arrays until somebody asks otherwise.

#ifndef TS_SCRIPT_VARIABLE_H
#define TS_SCRIPT_VARIABLE_H

#include <cstddef>

#include "foundation/foundation.h"
#include "script/debugger.h"
#include "script/exec_value.h"
#include "script/globals.h"

class TsExecContext;
class TsVarref;

// How a value is stored into a variable.
enum TsVariableSettingStyle : uint32_t
{
    kTsVariableSettingStyleReplace = 0,
    kTsVariableSettingStyleAfter = 1,  // append
    kTsVariableSettingStyleBefore = 2, // prepend
};

enum TsVariableFlag : uint8_t
{
    kTsVariableFlagMessageBox = 0x01,
    kTsVariableFlagEnvironment = 0x02,     // a global whose name begins with "$"
    kTsVariableFlagGlobal = 0x04,
    kTsVariableFlagUnquotedLiteral = 0x10, // made on first use; its value is its own name
};

class TsVariable
{
public:
    // A new variable holding nothing, with a clone of [p_name] (or none).
    static bool createwithname(TsNameRef p_name, TsVariable *&r_variable);
    static bool create(TsVariable *&r_variable);
    ~TsVariable();
    TsVariable(const TsVariable &) = delete;
    TsVariable &operator=(const TsVariable &) = delete;

    // Variables are allocated through the foundation's memory functions.
    static void *operator new(size_t p_size) noexcept;
    static void operator delete(void *p_block) noexcept;

    // [SECTION] Reading

    // The value, borrowed. An unquoted literal answers its name; an unboxed
    // value is boxed in place first (under the default number format).
    TsValueRef getvalueref();
    // A new reference to what getvalueref answers.
    bool copyasvalueref(TsValueRef &r_value);
    bool eval(TsExecContext &ctxt, TsValueRef &r_value);
    // The element on the path of [p_count] keys (keys compared under the
    // context's case flag); the empty string when there is none. A count of
    // 0 means the whole value.
    bool eval(TsExecContext &ctxt, const TsArrayKey *p_path, uindex_t p_count, TsValueRef &r_value);
    bool eval(TsExecContext &ctxt, const TsNameRef *p_path, uindex_t p_count, TsValueRef &r_value);
    // (A null path is the key path's, for each function taking either.)
    bool eval(TsExecContext &ctxt, std::nullptr_t, uindex_t p_count, TsValueRef &r_value)
    {
        return eval(ctxt, static_cast<const TsArrayKey *>(nullptr), p_count, r_value);
    }
    // A copy of the exec value.
    void eval_ctxt(TsExecContext &ctxt, TsExecValue &r_value);
    // The element of key [p_key], borrowed, as eval reads it: the empty
    // string when there is none.
    TsValueRef getelement(bool p_case_sensitive, TsArrayKey p_key) const
    {
        TsValueRef t_element = isarray() ? TsArrayFetchValueOnKey(m_value.arrayref_value, p_case_sensitive, p_key) : nullptr;
        return t_element != nullptr ? t_element : kTsEmptyString;
    }

    bool isclear() const { return m_value.type == kTsExecValueTypeNone; }
    // True, with the number in [r_number], when the value is held as an
    // unboxed double: the loops and arithmetic read it so without a copy.
    bool getdouble(double &r_number) const
    {
        if (m_value.type != kTsExecValueTypeDouble)
            return false;
        r_number = m_value.double_value;
        return true;
    }
    bool isarray() const { return m_value.type == kTsExecValueTypeArrayRef; }
    bool ismutablearray() const { return isarray() && TsArrayIsMutable(m_value.arrayref_value); }
    // Whether the value is a mutable array holding its elements itself
    // (TsArrayOwnsElements).
    bool ownsarrayelements() const { return isarray() && TsArrayOwnsElements(m_value.arrayref_value); }
    // The value when it is held as a reference, borrowed (what eval gives,
    // without boxing anything); null otherwise.
    TsValueRef peekvalueref() const { return TsExecTypeIsValueRef(m_value.type) ? m_value.valueref_value : nullptr; }
    bool isuql() const { return (m_flags & kTsVariableFlagUnquotedLiteral) != 0; }
    bool isenvironment() const { return (m_flags & kTsVariableFlagEnvironment) != 0; }
    bool isglobal() const { return (m_flags & kTsVariableFlagGlobal) != 0; }
    bool ismessagebox() const { return (m_flags & kTsVariableFlagMessageBox) != 0; }
    // Marks the variable as an unquoted literal holding its own name.
    bool setuql();
    // Clears the unquoted-literal flag; when the value is still the name, the
    // variable then holds nothing.
    void clearuql()
    {
        if (isuql())
            clearuqlvalue();
    }
    void setmessagebox() { m_flags |= kTsVariableFlagMessageBox; }

    TsNameRef getname() const { return m_name; }
    TsVariable *getnext() const { return m_next; }
    void setnext(TsVariable *p_next) { m_next = p_next; }

    // [SECTION] Writing without synchronising

    // Releases the value: the variable holds nothing.
    void clear() { TsExecTypeRelease(m_value); }
    // Releases the value and forgets every flag: the variable is as new
    // under its name, so that a handler run can take over the variable a
    // finished run left.
    void reset()
    {
        clear();
        m_flags = 0;
    }
    // Stores a copy of [p_value].
    bool setvalueref(TsValueRef p_value);
    // setvalueref of [p_value], a number, a name or an immutable string
    // (each its own copy: a new reference), then synchronise: what set
    // replacing does with one, inline for the walks over keys, elements and
    // chunks.
    bool setimmutable(TsExecContext &ctxt, TsValueRef p_value)
    {
        TsValueTypeCode t_code = TsValueGetTypeCode(p_value);
        TsValueRetain(p_value);
        TsExecTypeRelease(m_value);
        m_value.valueref_value = p_value;
        m_value.type = t_code == kTsValueTypeCodeNumber ? kTsExecValueTypeNumberRef
                       : t_code == kTsValueTypeCodeName ? kTsExecValueTypeNameRef
                                                        : kTsExecValueTypeStringRef;
        return synchronize(ctxt, true);
    }
    // Whether the variable is just as reset and setvalueref of the name
    // [p_name] leave it (a name's copy is the name itself).
    bool holdsonlyname(TsNameRef p_name) const
    {
        return m_flags == 0 && m_value.type == kTsExecValueTypeNameRef && m_value.nameref_value == p_name;
    }
    // Stores [p_value] unboxed.
    bool setnvalue(double p_value);
    // Stores a string of the [p_count] native characters at [p_chars].
    bool sets(const char_t *p_chars, uindex_t p_count);
    bool copysvalue(const char_t *p_chars, uindex_t p_count);
    // Stores a copy of [p_value] on the path, making the variable hold a
    // mutable array first (a string or number held before is lost).
    bool setvalueref(const TsArrayKey *p_path, uindex_t p_count, bool p_case_sensitive, TsValueRef p_value);

    // [SECTION] Writing, then synchronising

    bool set(TsExecContext &ctxt, TsValueRef p_value, TsVariableSettingStyle p_style = kTsVariableSettingStyleReplace);
    bool set(TsExecContext &ctxt, TsValueRef p_value, const TsArrayKey *p_path, uindex_t p_count, TsVariableSettingStyle p_style);
    bool set(TsExecContext &ctxt, TsValueRef p_value, const TsNameRef *p_path, uindex_t p_count, TsVariableSettingStyle p_style);
    bool set(TsExecContext &ctxt, TsValueRef p_value, std::nullptr_t, uindex_t p_count, TsVariableSettingStyle p_style)
    {
        return set(ctxt, p_value, static_cast<const TsArrayKey *>(nullptr), p_count, p_style);
    }
    // set along the path of the one key [p_key]: a number or a name
    // replacing an element of a mutable array is stored at once.
    bool setelement(TsExecContext &ctxt, TsValueRef p_value, TsArrayKey p_key, TsVariableSettingStyle p_style);
    // Stores [p_value] (a number or a name, each its own copy, or a copy
    // the caller made) under [p_key] of the mutable array the variable
    // holds (ismutablearray), keys compared under [p_case_sensitive]; the
    // caller synchronises.
    bool storeelement(bool p_case_sensitive, TsArrayKey p_key, TsValueRef p_value)
    {
        return TsArrayStoreValueOnKey(m_value.arrayref_value, p_case_sensitive, p_key, p_value);
    }
    // As set, taking over [x_value] in every case. A scalar replacing a
    // scalar, what loops and arithmetic store, is moved in inline.
    bool give_value(TsExecContext &ctxt, TsExecValue &x_value, TsVariableSettingStyle p_style = kTsVariableSettingStyleReplace)
    {
        if (p_style == kTsVariableSettingStyleReplace && x_value.type >= kTsExecValueTypeUInt &&
            (m_value.type >= kTsExecValueTypeUInt ||
             (m_value.type == kTsExecValueTypeNone && m_value.valueref_value == nullptr)))
        {
            // A number is moved as the number and its tag: most were just
            // stored so, and one wide read of the whole value would wait
            // for those two narrower stores.
            if (x_value.type == kTsExecValueTypeDouble)
            {
                m_value.double_value = x_value.double_value;
                m_value.type = kTsExecValueTypeDouble;
            }
            else
                m_value = x_value;
            x_value = TsExecValue();
            x_value.type = kTsExecValueTypeNone;
            return synchronize(ctxt, true);
        }
        return give_value(ctxt, x_value, static_cast<const TsArrayKey *>(nullptr), 0, p_style);
    }
    bool give_value(TsExecContext &ctxt, TsExecValue &x_value, const TsArrayKey *p_path, uindex_t p_count, TsVariableSettingStyle p_style);
    bool give_value(TsExecContext &ctxt, TsExecValue &x_value, const TsNameRef *p_path, uindex_t p_count, TsVariableSettingStyle p_style);
    bool give_value(TsExecContext &ctxt, TsExecValue &x_value, std::nullptr_t, uindex_t p_count, TsVariableSettingStyle p_style)
    {
        return give_value(ctxt, x_value, static_cast<const TsArrayKey *>(nullptr), p_count, p_style);
    }
    // As give_value of [p_number] unboxed: what loops and arithmetic store
    // into a variable that held a scalar is written in place.
    bool setdouble(TsExecContext &ctxt, double p_number)
    {
        if (m_value.type >= kTsExecValueTypeUInt)
        {
            m_value.double_value = p_number;
            m_value.type = kTsExecValueTypeDouble;
            return synchronize(ctxt, true);
        }
        TsExecValue t_value = {};
        t_value.double_value = p_number;
        t_value.type = kTsExecValueTypeDouble;
        return give_value(ctxt, t_value, static_cast<const TsArrayKey *>(nullptr), 0, kTsVariableSettingStyleReplace);
    }
    // setdouble for a variable holding a scalar that nothing mirrors or
    // watches, the loops' and counting commands' common case, with nothing
    // to synchronise: true when stored so; false, with nothing done,
    // otherwise (setdouble then does it all).
    bool setdoubleplainly(double p_number)
    {
        if (m_value.type < kTsExecValueTypeUInt || (m_flags & (kTsVariableFlagEnvironment | kTsVariableFlagMessageBox)) != 0 ||
            Tsnwatchedvars != 0)
            return false;
        m_value.double_value = p_number;
        m_value.type = kTsExecValueTypeDouble;
        return true;
    }
    // Whether a store is carried elsewhere: the environment or the message
    // box. (A variable is made so or not, and stays so.)
    bool ismirrored() const { return (m_flags & (kTsVariableFlagEnvironment | kTsVariableFlagMessageBox)) != 0; }
    // setdoubleplainly for a variable that holds an unboxed number and is
    // not mirrored: the number replaced, when nothing watches variables;
    // false, with nothing done, otherwise.
    bool replacedoubleunwatched(double p_number)
    {
        if (Tsnwatchedvars != 0)
            return false;
        m_value.double_value = p_number;
        return true;
    }
    // Appends (after) or prepends (before) [p_value]: as data when it is data
    // and the target can hold data, otherwise as text.
    bool modify(TsExecContext &ctxt, TsValueRef p_value, const TsArrayKey *p_path, uindex_t p_count, TsVariableSettingStyle p_style);
    // As modify for an exec value, which is consumed. An exec value that has
    // no text answers false with the context's status set back to normal.
    bool modify_ctxt(TsExecContext &ctxt, TsExecValue &x_value, const TsArrayKey *p_path, uindex_t p_count, TsVariableSettingStyle p_style);
    // As set with an append (after) or a prepend (before) of the text of
    // [p_pieces] joined, without joining them first.
    bool modifytext(TsExecContext &ctxt, const TsStringPiece *p_pieces, uindex_t p_count, TsVariableSettingStyle p_style);
    // Replaces [p_range] of the text (or data) by that of [p_value].
    bool replace(TsExecContext &ctxt, TsValueRef p_value, TsRange p_range, const TsArrayKey *p_path = nullptr, uindex_t p_count = 0);
    // Deletes [p_range]; data stays data, anything else is text.
    bool deleterange(TsExecContext &ctxt, TsRange p_range, const TsArrayKey *p_path = nullptr, uindex_t p_count = 0);
    bool deleterange(TsExecContext &ctxt, TsRange p_range, const TsNameRef *p_path, uindex_t p_count);
    bool deleterange(TsExecContext &ctxt, TsRange p_range, std::nullptr_t, uindex_t p_count)
    {
        return deleterange(ctxt, p_range, static_cast<const TsArrayKey *>(nullptr), p_count);
    }
    // Empties the variable (an environment variable leaves the environment)
    // or removes the element on the path. Always true.
    bool remove(TsExecContext &ctxt, const TsArrayKey *p_path = nullptr, uindex_t p_count = 0);
    bool remove(TsExecContext &ctxt, const TsNameRef *p_path, uindex_t p_count);
    bool remove(TsExecContext &ctxt, std::nullptr_t, uindex_t p_count)
    {
        return remove(ctxt, static_cast<const TsArrayKey *>(nullptr), p_count);
    }
    // Carries a change to where the variable is mirrored: the process
    // environment for an environment variable. Inline for the common case of
    // a plain variable nobody watches, which every store asks about.
    bool synchronize(TsExecContext &ctxt, bool p_notify)
    {
        if ((m_flags & (kTsVariableFlagEnvironment | kTsVariableFlagMessageBox)) == 0 && (!p_notify || Tsnwatchedvars == 0))
            return true;
        return synchronizemirrors(ctxt, p_notify);
    }

    // A new reference node bound directly to this variable; null when it
    // cannot be made.
    TsVarref *newvarref();

    // [SECTION] Globals

    // The global named [p_name] (caselessly), or none.
    static TsVariable *lookupglobal(TsNameRef p_name);
    // The same for a native text, without making a name for it.
    static TsVariable *lookupglobal_cstring(const char *p_text);
    // The global named [p_name], made when there is none; a new "$" global
    // starts with the process environment's value of the rest of its name,
    // or with [p_environment_value] when the caller has read that already.
    static bool ensureglobal(TsNameRef p_name, TsVariable *&r_variable, TsStringRef p_environment_value = nullptr);

private:
    TsVariable();

    bool ensurearray();
    // clearuql of a variable that is an unquoted literal.
    void clearuqlvalue();
    bool synchronizemirrors(TsExecContext &ctxt, bool p_notify);
    bool cantakedata(TsExecContext &ctxt, const TsArrayKey *p_path, uindex_t p_count);
    bool edit(TsExecContext &ctxt, TsValueRef p_value, bool p_is_data, const TsArrayKey *p_path, uindex_t p_count,
              TsVariableSettingStyle p_style, const TsRange *p_range);

    TsNameRef m_name;   // owned; null for a behaviour variable made unnamed
    TsExecValue m_value; // owned; tag 0 while the variable is clear
    TsVariable *m_next; // the next global of Tsglobals
    uint8_t m_flags;    // TsVariableFlag bits
};

// Moves the text a system call left for the result (TsS_takeresulttext) into
// Tsresult: a text sets it, an empty text clears it, and with nothing waiting
// (or no result variable yet) the result stays as it is.
void TsScriptResultSetFromSystem();

#endif
