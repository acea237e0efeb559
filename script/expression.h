// The expression base: the node of every computed value in a parsed script,
// with its source position and tree links, and the three simplest nodes:
// literals (quoted strings and unquoted words), number literals and named
// constants.

#ifndef TS_SCRIPT_EXPRESSION_H
#define TS_SCRIPT_EXPRESSION_H

#include <cfloat>

#include "foundation/foundation.h"
#include "script/exec_value.h"
#include "script/tokenizer.h"

class TsExecContext;
class TsContainer;
class TsVariable;
class TsVarref;
class TsParameter;

// Precedence of a node in the expression tree; higher binds tighter.
enum Factor_rank : uint32_t
{
    kFactorRankNone = 0,
    kFactorRankGrouping = 1,   // an open "(" until its ")" is read
    kFactorRankOr = 2,
    kFactorRankAnd = 3,
    kFactorRankBitOr = 4,
    kFactorRankBitXor = 5,
    kFactorRankBitAnd = 6,
    kFactorRankEquality = 7,   // "=", "<>", "is"
    kFactorRankComparison = 8, // "<", ">", "contains", "begins with" ...
    kFactorRankConcat = 9,     // "&", "&&", and the comma of an item list
    kFactorRankAddSub = 10,
    kFactorRankMulDiv = 11,    // "*", "/", "div", "mod", "wrap"
    kFactorRankPow = 12,
    kFactorRankUnary = 13,     // "not", "bitnot", "there", unary "+" and "-"
    kFactorRankOperand = 14,   // operands, and a grouping once closed
};

// How arithmetic may read a node's number without a virtual call: the two
// commonest operands say what they are (TsExpressionEvalNumber, varref.h).
enum TsExpressionNumberForm : uint8_t
{
    kTsExpressionNumberFormCall = 0,    // ask evalnumber
    kTsExpressionNumberFormLiteral = 1, // a TsLiteralNumber with a parsed number
    kTsExpressionNumberFormVarref = 2,  // a TsVarref
    kTsExpressionNumberFormNone = 3,    // evalnumber answers false: evaluate it
};
// (Literals and the None form never name a container: evalcontainer answers
// false for them, so a call binding its arguments need not ask.)

// The arithmetic a node is, for the numeric form of handlers
// (numeric_functions.h): set by the operator classes that have one.
enum TsExpressionNumericOperation : uint8_t
{
    kTsExpressionNumericNone = 0,
    kTsExpressionNumericAdd = 1,      // "+" (unary too)
    kTsExpressionNumericSubtract = 2, // "-" (unary too)
    kTsExpressionNumericMultiply = 3, // "*"
    kTsExpressionNumericGrouping = 4, // "(" ... ")"
};

// The root of all expression classes. A node owns its left and right
// operands (never its parent) and destroys them with itself.
class TsExpression
{
public:
    TsExpression();
    virtual ~TsExpression();
    TsExpression(const TsExpression &) = delete;
    TsExpression &operator=(const TsExpression &) = delete;

    // Nodes are allocated through the foundation's memory functions; "new"
    // answers null when that fails.
    static void *operator new(size_t p_size) noexcept;
    static void operator delete(void *p_block) noexcept;

    // Reads the node's own syntax at [sp]; [p_the] tells whether "the" came
    // before it. The base records the position and answers normal.
    virtual Parse_status parse(TsScriptPoint &sp, bool p_the);
    // Evaluates the node into [r_value]. Every concrete class overrides it:
    // the base ends the process.
    virtual void eval_ctxt(TsExecContext &ctxt, TsExecValue &r_value);
    // The container (a variable or a chunk of one) the node names; the base
    // names none and answers false.
    virtual bool evalcontainer(TsExecContext &ctxt, TsContainer *&r_container);
    // The variable the node is; the base answers none.
    virtual TsVariable *evalvar(TsExecContext &ctxt);
    // The variable reference at the root of the node; the base answers none.
    virtual TsVarref *getrootvarref();
    // The number arithmetic would read from the node's value, when reading
    // it is sure to give a number and has no effect of its own, so that
    // operators can take it without an exec value; false (the base's answer)
    // sends the caller to eval_ctxt.
    virtual bool evalnumber(TsExecContext &ctxt, double &r_number);

    // Records the error position of [sp] as the node's own.
    void initpoint(TsScriptPoint &sp);

    // Evaluates the node and converts the result to [p_type] into the storage
    // at [r_value]; stops when the context is then in error. Conversion
    // failures set the context's status to error; no error entry is added.
    void eval_typed(TsExecContext &ctxt, TsExecValueType p_type, void *r_value);

    // [SECTION] Argument lists of built-in functions
    // Each records the node's position first. A wrong count destroys the
    // expressions collected and fails without an error of its own: the
    // caller reports its own. [p_the] tells whether "the" came before.

    // The parenthesised list: "(" (else kTsParseErrorArgumentNoLeftParen), then up to seven expressions
    // (kTsParseErrorArgumentBadExpression when one fails, kTsParseErrorArgumentBadEnd past seven or at a missing token, kTsParseErrorArgumentNoSeparator for a
    // token other than "," or ")"). On failure [r_exps] holds none.
    Parse_status getexps(TsScriptPoint &sp, TsExpression *r_exps[], uint16_t &r_count);
    // Destroys [p_count] expressions of [p_exps], last first.
    void freeexps(TsExpression *p_exps[], uint16_t p_count);
    Parse_status get0params(TsScriptPoint &sp);
    // After "the": an optional "of" and one whole expression; otherwise a
    // list of zero or one.
    Parse_status get0or1param(TsScriptPoint &sp, TsExpression *&r_exp, bool p_the);
    // After "the": "of" (else kTsParseErrorArgumentNoOf) and one operand, so that "the length of x
    // & y" is "(the length of x) & y"; otherwise a list of exactly one.
    Parse_status get1param(TsScriptPoint &sp, TsExpression *&r_exp, bool p_the);
    Parse_status get1or2params(TsScriptPoint &sp, TsExpression *&r_exp1, TsExpression *&r_exp2, bool p_the);
    Parse_status get2params(TsScriptPoint &sp, TsExpression *&r_exp1, TsExpression *&r_exp2);
    Parse_status get2or3params(TsScriptPoint &sp, TsExpression *&r_exp1, TsExpression *&r_exp2, TsExpression *&r_exp3);
    Parse_status get3params(TsScriptPoint &sp, TsExpression *&r_exp1, TsExpression *&r_exp2, TsExpression *&r_exp3);
    Parse_status get4or5params(TsScriptPoint &sp, TsExpression *&r_exp1, TsExpression *&r_exp2, TsExpression *&r_exp3,
                               TsExpression *&r_exp4, TsExpression *&r_exp5);
    Parse_status get6params(TsScriptPoint &sp, TsExpression *&r_exp1, TsExpression *&r_exp2, TsExpression *&r_exp3,
                            TsExpression *&r_exp4, TsExpression *&r_exp5, TsExpression *&r_exp6);
    // The arguments of a call of a script function: "(" (else kTsParseErrorArgumentNoLeftParen), then
    // parameters of any count (kTsParseErrorArgumentBadExpression when one fails, kTsParseErrorArgumentBadEnd at a missing token,
    // kTsParseErrorArgumentNoSeparator for a token other than "," or ")"); a "," just before ")" adds one
    // empty parameter. On failure the chain built so far is left at
    // [r_params] for the caller to destroy.
    Parse_status getparams(TsScriptPoint &sp, TsParameter *&r_params);

    uint16_t getline() const { return m_line; }
    uint16_t getcolumn() const { return m_column; }

    // [SECTION] Tree links, read and set by the expression parser.
    Factor_rank getrank() const { return m_rank; }
    void setrank(Factor_rank p_rank) { m_rank = p_rank; }
    TsExpression *getparent() const { return m_parent; }
    void setparent(TsExpression *p_parent) { m_parent = p_parent; }
    TsExpression *getleft() const { return m_left; }
    void setleft(TsExpression *p_left) { m_left = p_left; }
    TsExpression *getright() const { return m_right; }
    void setright(TsExpression *p_right) { m_right = p_right; }
    TsExpressionNumberForm getnumberform() const { return m_number_form; }
    // For the ordering and equality operators, the outcomes of comparing
    // two numbers that make the node true: less (bit 0), equal (bit 1),
    // greater (bit 2); 0 for any other node (script/comparison.h).
    uint8_t getcomparisonanswers() const { return m_comparison_answers; }
    TsExpressionNumericOperation getnumericoperation() const { return m_numeric_operation; }

protected:
    uint16_t m_line;         // 0 until parse records it
    uint16_t m_column;
    Factor_rank m_rank;      // operands 14, operators their precedence
    TsExpressionNumberForm m_number_form; // set by the node classes that have one
    uint8_t m_comparison_answers;         // set by the comparison operators
    TsExpressionNumericOperation m_numeric_operation; // set by the arithmetic operators and the grouping
    TsExpression *m_parent;  // borrowed
    TsExpression *m_left;    // owned
    TsExpression *m_right;   // owned
};

// A quoted string, or an unquoted word used as its own value.
class TsLiteral : public TsExpression
{
public:
    // Holds a new reference to [p_name].
    explicit TsLiteral(TsNameRef p_name);
    ~TsLiteral() override;
    // Gives the name as a value reference.
    void eval_ctxt(TsExecContext &ctxt, TsExecValue &r_value) override;

private:
    TsNameRef m_value; // owned
};

// A number written in the script: its source text and its value.
class TsLiteralNumber : public TsExpression
{
public:
    // Holds a new reference to the source text [p_name].
    TsLiteralNumber(TsNameRef p_name, double p_number);
    ~TsLiteralNumber() override;
    // The double when a number is expected, else the exact source text, so
    // that "put 0x10 into x" stores the text 0x10.
    void eval_ctxt(TsExecContext &ctxt, TsExecValue &r_value) override;
    // The parsed number when a number is expected, else the source text as
    // arithmetic converts it, worked out once for each setting of
    // convertOctals (the only setting the conversion reads).
    bool evalnumber(TsExecContext &ctxt, double &r_number) override;
    // The parsed number evalnumber gives while a number is expected, for a
    // literal whose number form says it has one.
    double getparsednumber() const { return m_number; }
    // The source text (borrowed).
    TsNameRef gettext() const { return m_value; }
    // What evalnumber answers, without the call once the text's number is
    // known for [p_convert_octals]: false sends the caller to evalnumber.
    bool knownnumber(bool p_number_expected, bool p_convert_octals, double &r_number) const
    {
        if (p_number_expected && m_number != DBL_MAX)
        {
            r_number = m_number;
            return true;
        }
        int t_octals = p_convert_octals ? 1 : 0;
        if (m_arithmetic[t_octals] != kTsLiteralNumberIsNumber)
            return false;
        r_number = m_arithmetic_number[t_octals];
        return true;
    }

private:
    // States of m_arithmetic: not worked out yet, a number, no number.
    enum : uint8_t
    {
        kTsLiteralNumberUnknown = 0,
        kTsLiteralNumberIsNumber = 1,
        kTsLiteralNumberIsNoNumber = 2,
    };
    TsNameRef m_value; // owned
    double m_number;
    double m_arithmetic_number[2]; // by convertOctals
    uint8_t m_arithmetic[2];       // by convertOctals
};

// A named constant: a string or name, and a number or DBL_MAX when it has
// none.
class TsConstant : public TsExpression
{
public:
    // Holds a new reference to [p_value].
    TsConstant(TsValueRef p_value, double p_number);
    ~TsConstant() override;
    // The number when there is one, else the value.
    void eval_ctxt(TsExecContext &ctxt, TsExecValue &r_value) override;

private:
    TsValueRef m_value; // owned
    double m_number;
};

#endif
