// Property references: the expression node for every property a script
// names (the itemDelimiter, the long date, the name of an object, a custom
// property), read by evaluation and written by assignment; and the global
// property table they search when no object is named.

#ifndef TS_SCRIPT_PROPERTY_H
#define TS_SCRIPT_PROPERTY_H

#include "script/expression.h"
#include "script/property_codes.h"
#include "script/property_info.h"

class TsVarref;

// How a property word parses when no object follows (see TsProperty::parse).
enum TsPropertySyntaxClass : uint8_t
{
    kTsPropertySyntaxObject = 0,         // an object property
    kTsPropertySyntaxGlobal = 1,         // global only: nothing more is read
    kTsPropertySyntaxGlobalKeyed = 2,    // global, with an optional key in brackets
    kTsPropertySyntaxTool = 3,           // global before "()", otherwise as the next
    kTsPropertySyntaxGlobalOrObject = 4, // global unless "of" (or, at 644 and above, anything) follows
};

struct TsPropertySyntaxClassRow
{
    uint32_t property;
    TsPropertySyntaxClass syntax;
};

// The syntax class of [p_property]; ids of 1000 and more, and ids in no
// class, are object properties.
TsPropertySyntaxClass TsPropertyGetSyntaxClass(uint32_t p_property);

// The global row for [p_property] with [p_effective] and [p_keyed], first
// match of the global table then of the environment's table; null when
// none.
const TsPropertyInfo *TsPropertyFindGlobalRow(uint32_t p_property, bool p_effective, bool p_keyed);

class TsProperty : public TsExpression
{
public:
    TsProperty();
    ~TsProperty() override;

    // The environment's extension of the global table: empty here.
    static const TsPropertyTable kModePropertyTable;

    // Reads a property reference at [sp]; [p_the] tells whether "the"
    // introduced it. Parse errors go to Tsperror (not recorded while the
    // error lock is raised).
    Parse_status parse(TsScriptPoint &sp, bool p_the) override;
    // Reads the property; failure leaves the context in error.
    void eval_ctxt(TsExecContext &ctxt, TsExecValue &r_value) override;
    // Assigns [p_value] (consumed); failure leaves the context in error.
    virtual void set(TsExecContext &ctxt, TsExecValue p_value);

    uint32_t getwhich() const { return m_which; }

private:
    // The rules of the reference's grammar (property.cpp gives it whole).
    Parse_status parsenamed(TsScriptPoint &sp, Char_class p_type, bool p_the);
    Parse_status parsekeyword(TsScriptPoint &sp, const LT *p_row, bool p_the, const TsScriptPoint &p_at_word);
    Parse_status parseword(TsScriptPoint &sp, const LT *p_row);
    Parse_status parsemodifier(TsScriptPoint &sp, bool &r_done);
    Parse_status parsemodifiedfunction(TsScriptPoint &sp, uint32_t p_code, bool &r_done);
    Parse_status parseglobalform(TsScriptPoint &sp, bool &r_done);
    Parse_status parseobject(TsScriptPoint &sp, bool p_the, const TsScriptPoint &p_at_word);
    Parse_status parseplural(TsScriptPoint &sp, uint32_t &r_plural);
    Parse_status parsetarget(TsScriptPoint &sp);
    // The count form after "number of": the plural (with "card" or
    // "background" before it) and what it counts in.
    Parse_status parsecount(TsScriptPoint &sp, uint32_t p_plural);
    void evalcount(TsExecContext &ctxt, TsExecValue &r_value);
    Parse_status parseindex(TsScriptPoint &sp, uint16_t p_error_expression, uint16_t p_error_bracket);
    void evalglobal(TsExecContext &ctxt, TsExecValue &r_value);
    void setglobal(TsExecContext &ctxt, TsExecValue p_value);
    void evalfunction(TsExecContext &ctxt, TsExecValue &r_value);
    // The global row for this reference; [r_key] gets the key name (null
    // when not keyed). False with the context in error when the key does
    // not evaluate.
    bool findglobalrow(TsExecContext &ctxt, const TsPropertyInfo *&r_row, TsNameRef &r_key);

    // Resolves the object property: the id and the two names (set and
    // property for a custom one, the key for a table one; either may be
    // null). False with the context in error.
    bool resolve(TsExecContext &ctxt, uint32_t &r_which, TsNameRef &r_first, TsNameRef &r_second);
    void evalobject(TsExecContext &ctxt, TsExecValue &r_value);
    void setobject(TsExecContext &ctxt, TsExecValue p_value);

    TsExpression *m_target;   // the chunk naming the object after "of"; null for a global property
    uint32_t m_counted;       // the plural type a count counts; 0 when no count
    uint32_t m_qualifier;     // 45 card or 44 background before the plural; else 0
    uint32_t m_which;         // property id
    uint32_t m_function;      // function code of a modifier form; 0 otherwise
    TsVarref *m_variable;     // an unquoted literal, or the variable naming the property
    TsNameRef m_custom_name;  // the custom property or set name
    TsExpression *m_index;    // the expression between "[" and "]"
    bool m_effective;
};

#endif
