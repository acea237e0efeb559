// The expression base (position, links, typed evaluation) and the literal,
// number-literal and constant nodes.

#include "script/expression.h"

#include <cfloat>
#include <cstdio>
#include <cstdlib>

#include "script/error_codes.h"
#include "script/errors.h"
#include "script/exec_context.h"
#include "script/globals.h"
#include "script/parameter.h"
#include "script/varref.h"

// [SECTION] The base

void *TsExpression::operator new(size_t p_size) noexcept
{
    void *t_block;
    // The operator is noexcept, so returning null makes a new expression yield null without
    // running the constructor; code that creates nodes has to test the pointer before using it.
    return TsMemoryNew(p_size, t_block) ? t_block : nullptr;
}

// Pairs with operator new above: a node's block comes from TsMemoryNew and has to go back through
// TsMemoryDelete, not the global heap.
void TsExpression::operator delete(void *p_block) noexcept
{
    TsMemoryDelete(p_block);
}

// A node starts as an operand with the call number form, which keeps eval_typed off its variable
// shortcut. Subclass constructors change m_number_form when a quicker reading applies, as
// TsLiteralNumber does. The position stays 0, 0 until initpoint runs.
TsExpression::TsExpression()
    : m_line(0), m_column(0), m_rank(kFactorRankOperand), m_number_form(kTsExpressionNumberFormCall),
      m_comparison_answers(0), m_numeric_operation(kTsExpressionNumericNone), m_parent(nullptr), m_left(nullptr), m_right(nullptr)
{
}

TsExpression::~TsExpression()
{
    // Operand trees can be as deep as a script is long ("1 + 1 + ..."), so
    // they are freed from a list rather than by recursion: each node taken
    // from the list gives up its operands to the list before it is deleted.
    // The list is threaded through the parent links, which a tree being
    // destroyed no longer needs.
    TsExpression *t_pending = nullptr;
    // Puts a node at the head of the list, overwriting its parent link; a missing operand is
    // ignored. After the two pushes below, the right operand is at the head and the left one
    // follows it.
    auto t_push = [&t_pending](TsExpression *p_node) {
        if (p_node == nullptr)
            return;
        p_node->m_parent = t_pending;
        t_pending = p_node;
    };
    t_push(m_left);
    t_push(m_right);
    m_left = m_right = nullptr;
    while (t_pending != nullptr)
    {
        TsExpression *t_node = t_pending;
        // The head has to move on before the operands are pushed: they link to whatever t_pending
        // holds, which would otherwise be the node about to be deleted.
        t_pending = t_node->m_parent;
        t_push(t_node->m_left);
        t_push(t_node->m_right);
        // The delete below runs this same destructor on t_node. With its links cleared it finds
        // nothing to push and returns at once, so nesting stays one level deep and no operand is
        // freed twice. For "1 + 1 + 1" the inner sum is taken from the list, gives up its two
        // literals, and is deleted before them.
        t_node->m_left = t_node->m_right = nullptr;
        delete t_node;
    }
}

// The default consumes no tokens: it only records where the node stands and succeeds.
Parse_status TsExpression::parse(TsScriptPoint &sp, bool p_the)
{
    initpoint(sp);
    return kParseStatusNormal;
}

void TsExpression::eval_ctxt(TsExecContext &ctxt, TsExecValue &r_value)
{
    // Every node that can be evaluated overrides this; reaching it is a node
    // built without an evaluation, which fails the evaluation.
    TS_ASSERT_MISUSE(false, "eval method for expression not implemented properly");
    // Leaves r_value as it was; eval_typed sees the error status and releases its own empty value
    // instead of converting it.
    ctxt.SetExecStat(ES_ERROR);
}

// The defaults from here to evalnumber answer "not available" and leave any output argument
// unwritten, so a caller has to look at the result before using the output.
bool TsExpression::evalcontainer(TsExecContext &ctxt, TsContainer *&r_container)
{
    return false;
}

TsVariable *TsExpression::evalvar(TsExecContext &ctxt)
{
    return nullptr;
}

TsVarref *TsExpression::getrootvarref()
{
    return nullptr;
}

// False means that no number was obtained this way. It sets no error status itself, so the caller
// can still evaluate the node by another route.
bool TsExpression::evalnumber(TsExecContext &ctxt, double &r_number)
{
    return false;
}

void TsExpression::initpoint(TsScriptPoint &sp)
{
    sp.geterrorlocation(m_line, m_column);
}

// Evaluates the node and stores the result in the form p_type names; r_value has to point to
// storage for exactly that form. Nothing is written there when stack room is lacking or evaluation
// fails, so the caller has to check the context before reading it. On success a reference form
// hands the caller one reference to release.
void TsExpression::eval_typed(TsExecContext &ctxt, TsExecValueType p_type, void *r_value)
{
    if (!ctxt.HasStackRoom())
        return;
    // A plain variable holding a value asked for as any value, or a string
    // asked for as a string, gives a new reference to it: what evaluating
    // it and converting the result give, without either.
    if (m_number_form == kTsExpressionNumberFormVarref &&
        (p_type == kTsExecValueTypeValueRef || p_type == kTsExecValueTypeStringRef) && !ctxt.HasError())
    {
        // The cast relies on the number form tested above, which marks the node as a TsVarref. A
        // null variable or a null held value falls through to the full evaluation.
        TsVariable *t_variable = static_cast<TsVarref *>(this)->plainvar(ctxt);
        TsValueRef t_held = t_variable != nullptr ? t_variable->peekvalueref() : nullptr;
        // When a string is wanted, a held value of another kind, such as a number, also falls
        // through, because it needs the conversion at the end.
        if (t_held != nullptr && (p_type == kTsExecValueTypeValueRef || TsValueGetTypeCode(t_held) == kTsValueTypeCodeString))
        {
            *static_cast<TsValueRef *>(r_value) = TsValueRetain(t_held);
            return;
        }
    }
    // Starts zeroed with tag 0, so the release after a failure sees a defined value even if
    // eval_ctxt stored nothing.
    TsExecValue t_value = {};
    t_value.type = kTsExecValueTypeNone;
    eval_ctxt(ctxt, t_value);
    if (ctxt.HasError())
    {
        // The evaluation may have stored a reference before it failed; releasing here keeps it
        // from leaking.
        TsExecTypeRelease(t_value);
        return;
    }
    // The union is the first member of TsExecValue, so the address of t_value is also that of its
    // storage. The conversion consumes the source even when it fails, so t_value must not be
    // released afterwards.
    TsExecTypeConvertAndReleaseAlways(ctxt, t_value.type, &t_value, p_type, r_value);
}

// [SECTION] Argument lists

// A built-in function takes at most this many arguments.
constexpr uint16_t kArgumentMaxExpressions = 7;

// Reads the next token and keeps it when it is [p_type] of the expression
// table.
static bool TsExpressionSkip(TsScriptPoint &sp, Token_type p_type)
{
    return sp.skip_token(factor_table, p_type) == kParseStatusNormal;
}

// Deletes from the last entry to the first and nulls each slot. The count is passed by value, so a
// caller that goes on using its own count has to reset it.
void TsExpression::freeexps(TsExpression *p_exps[], uint16_t p_count)
{
    while (p_count > 0)
    {
        p_count--;
        delete p_exps[p_count];
        p_exps[p_count] = nullptr;
    }
}

// Reads a parenthesised list into r_exps, which needs room for kArgumentMaxExpressions entries. On
// success the caller owns the first r_count expressions, and slots beyond them are not written;
// "()" succeeds with a count of 0. On error the count is 0 and whatever had been read is already
// freed.
Parse_status TsExpression::getexps(TsScriptPoint &sp, TsExpression *r_exps[], uint16_t &r_count)
{
    initpoint(sp);
    r_count = 0;
    if (!TsExpressionSkip(sp, kTokenTypeLeftParen))
    {
        Tsperror->add(kTsParseErrorArgumentNoLeftParen, sp);
        return kParseStatusError;
    }
    if (TsExpressionSkip(sp, kTokenTypeRightParen))
        return kParseStatusNormal;

    uint16_t t_error = 0;
    for (;;)
    {
        TsExpression *t_exp = nullptr;
        if (sp.parseexp(false, false, t_exp) != kParseStatusNormal)
        {
            // A failed parse may still have handed back a node. It is not in r_exps yet, so
            // freeexps below would miss it.
            delete t_exp;
            t_error = kTsParseErrorArgumentBadExpression;
            break;
        }
        r_exps[r_count++] = t_exp;

        Char_class t_class;
        if (sp.next(t_class) != kParseStatusNormal)
        {
            t_error = kTsParseErrorArgumentBadEnd;
            break;
        }
        const LT *t_row;
        if (sp.lookup(factor_table, t_row) == kParseStatusNormal && t_row->type == kTokenTypeRightParen)
            return kParseStatusNormal;
        // Tested after the ")" check, so a list of exactly seven is accepted. With r_count at 7, a
        // "," stops here, before an eighth expression could be written past the end of the array.
        if (r_count == kArgumentMaxExpressions)
        {
            t_error = kTsParseErrorArgumentBadEnd;
            break;
        }
        if (t_class != kCharClassSeparator)
        {
            t_error = kTsParseErrorArgumentNoSeparator;
            break;
        }
    }
    // Each break above arrives here with t_error set, so one place reports the error and frees the
    // expressions read so far.
    Tsperror->add(t_error, sp);
    freeexps(r_exps, r_count);
    r_count = 0;
    return kParseStatusError;
}

// Reads a list of [p_min] to [p_max] expressions into [r_exps] (nulls past
// the count read).
static Parse_status TsExpressionGetList(TsExpression &p_node, TsScriptPoint &sp, uint16_t p_min, uint16_t p_max,
                                        TsExpression *(&r_exps)[kArgumentMaxExpressions], uint16_t &r_count)
{
    // getexps writes only the slots it fills, so the rest are nulled beforehand.
    for (TsExpression *&t_exp : r_exps)
        t_exp = nullptr;
    if (p_node.getexps(sp, r_exps, r_count) != kParseStatusNormal)
        return kParseStatusError;
    // The list itself was well formed, but the count does not suit the caller. The expressions are
    // freed and only the error status is returned, with no error entry added here.
    if (r_count < p_min || r_count > p_max)
    {
        p_node.freeexps(r_exps, r_count);
        return kParseStatusError;
    }
    return kParseStatusNormal;
}

// After "the": "of" ([p_required], else kTsParseErrorArgumentNoOf) and one operand (or,
// with [p_whole], one whole expression). [r_present] tells whether one was
// read.
static Parse_status TsExpressionGetAfterThe(TsScriptPoint &sp, bool p_required, bool p_whole, TsExpression *&r_exp, bool &r_present)
{
    r_present = false;
    if (!TsExpressionSkip(sp, kTokenTypeOf))
    {
        if (!p_required)
            return kParseStatusNormal;
        Tsperror->add(kTsParseErrorArgumentNoOf, sp);
        return kParseStatusError;
    }
    TsExpression *t_exp = nullptr;
    // The first argument limits the parse to a single operand. For "the f of x + 1", a caller with
    // p_whole false gets x and leaves "+ 1" unread, while one with p_whole true gets the whole
    // sum.
    if (sp.parseexp(!p_whole, false, t_exp) != kParseStatusNormal)
    {
        delete t_exp;
        Tsperror->add(kTsParseErrorArgumentBadExpression, sp);
        return kParseStatusError;
    }
    r_exp = t_exp;
    r_present = true;
    return kParseStatusNormal;
}

// Accepts only an empty pair of parentheses. The array is needed to call the list reader and holds
// no expressions on success.
Parse_status TsExpression::get0params(TsScriptPoint &sp)
{
    TsExpression *t_exps[kArgumentMaxExpressions];
    uint16_t t_count;
    return TsExpressionGetList(*this, sp, 0, 0, t_exps, t_count);
}

// With no argument, r_exp is left untouched in both forms, so the caller should set it to null
// beforehand and test it afterwards.
Parse_status TsExpression::get0or1param(TsScriptPoint &sp, TsExpression *&r_exp, bool p_the)
{
    if (p_the)
    {
        initpoint(sp);
        bool t_present;
        return TsExpressionGetAfterThe(sp, false, true, r_exp, t_present);
    }
    TsExpression *t_exps[kArgumentMaxExpressions];
    uint16_t t_count;
    if (TsExpressionGetList(*this, sp, 0, 1, t_exps, t_count) != kParseStatusNormal)
        return kParseStatusError;
    if (t_count == 1)
        r_exp = t_exps[0];
    return kParseStatusNormal;
}

Parse_status TsExpression::get1param(TsScriptPoint &sp, TsExpression *&r_exp, bool p_the)
{
    if (p_the)
    {
        initpoint(sp);
        bool t_present;
        // In the "the" form the "of" is required and just one operand is taken, unlike
        // get0or1param, where the "of" may be missing and a whole expression is read.
        return TsExpressionGetAfterThe(sp, true, false, r_exp, t_present);
    }
    TsExpression *t_exps[kArgumentMaxExpressions];
    uint16_t t_count;
    if (TsExpressionGetList(*this, sp, 1, 1, t_exps, t_count) != kParseStatusNormal)
        return kParseStatusError;
    r_exp = t_exps[0];
    return kParseStatusNormal;
}

// The "the" form has room for one argument only, so r_exp2 is never set there; nor is it set when
// the parentheses hold a single expression.
Parse_status TsExpression::get1or2params(TsScriptPoint &sp, TsExpression *&r_exp1, TsExpression *&r_exp2, bool p_the)
{
    if (p_the)
        return get1param(sp, r_exp1, true);
    TsExpression *t_exps[kArgumentMaxExpressions];
    uint16_t t_count;
    if (TsExpressionGetList(*this, sp, 1, 2, t_exps, t_count) != kParseStatusNormal)
        return kParseStatusError;
    r_exp1 = t_exps[0];
    if (t_count == 2)
        r_exp2 = t_exps[1];
    return kParseStatusNormal;
}

Parse_status TsExpression::get2params(TsScriptPoint &sp, TsExpression *&r_exp1, TsExpression *&r_exp2)
{
    TsExpression *t_exps[kArgumentMaxExpressions];
    uint16_t t_count;
    if (TsExpressionGetList(*this, sp, 2, 2, t_exps, t_count) != kParseStatusNormal)
        return kParseStatusError;
    r_exp1 = t_exps[0];
    r_exp2 = t_exps[1];
    return kParseStatusNormal;
}

// Ownership of the expressions passes to the caller. r_exp3 is written only when a third was read,
// so it has to hold null on entry for its absence to be noticed.
Parse_status TsExpression::get2or3params(TsScriptPoint &sp, TsExpression *&r_exp1, TsExpression *&r_exp2, TsExpression *&r_exp3)
{
    TsExpression *t_exps[kArgumentMaxExpressions];
    uint16_t t_count;
    if (TsExpressionGetList(*this, sp, 2, 3, t_exps, t_count) != kParseStatusNormal)
        return kParseStatusError;
    r_exp1 = t_exps[0];
    r_exp2 = t_exps[1];
    if (t_count == 3)
        r_exp3 = t_exps[2];
    return kParseStatusNormal;
}

Parse_status TsExpression::get3params(TsScriptPoint &sp, TsExpression *&r_exp1, TsExpression *&r_exp2, TsExpression *&r_exp3)
{
    TsExpression *t_exps[kArgumentMaxExpressions];
    uint16_t t_count;
    if (TsExpressionGetList(*this, sp, 3, 3, t_exps, t_count) != kParseStatusNormal)
        return kParseStatusError;
    r_exp1 = t_exps[0];
    r_exp2 = t_exps[1];
    r_exp3 = t_exps[2];
    return kParseStatusNormal;
}

// The first four outputs are set together on success; r_exp5 is written only for a count of 5 and
// otherwise keeps the caller's value.
Parse_status TsExpression::get4or5params(TsScriptPoint &sp, TsExpression *&r_exp1, TsExpression *&r_exp2, TsExpression *&r_exp3,
                                         TsExpression *&r_exp4, TsExpression *&r_exp5)
{
    TsExpression *t_exps[kArgumentMaxExpressions];
    uint16_t t_count;
    if (TsExpressionGetList(*this, sp, 4, 5, t_exps, t_count) != kParseStatusNormal)
        return kParseStatusError;
    r_exp1 = t_exps[0];
    r_exp2 = t_exps[1];
    r_exp3 = t_exps[2];
    r_exp4 = t_exps[3];
    if (t_count == 5)
        r_exp5 = t_exps[4];
    return kParseStatusNormal;
}

Parse_status TsExpression::get6params(TsScriptPoint &sp, TsExpression *&r_exp1, TsExpression *&r_exp2, TsExpression *&r_exp3,
                                      TsExpression *&r_exp4, TsExpression *&r_exp5, TsExpression *&r_exp6)
{
    TsExpression *t_exps[kArgumentMaxExpressions];
    uint16_t t_count;
    if (TsExpressionGetList(*this, sp, 6, 6, t_exps, t_count) != kParseStatusNormal)
        return kParseStatusError;
    r_exp1 = t_exps[0];
    r_exp2 = t_exps[1];
    r_exp3 = t_exps[2];
    r_exp4 = t_exps[3];
    r_exp5 = t_exps[4];
    r_exp6 = t_exps[5];
    return kParseStatusNormal;
}

// Appends [p_param] to the chain whose last link is [x_last].
static void TsExpressionAppendParameter(TsParameter *&x_first, TsParameter *&x_last, TsParameter *p_param)
{
    // x_last is null only while the chain is empty, so the head is set once and later links go on
    // the end, keeping the arguments in source order.
    if (x_last == nullptr)
        x_first = p_param;
    else
        x_last->setnext(p_param);
    x_last = p_param;
}

// Builds a linked chain instead of filling an array, so the seven-argument limit of getexps does
// not apply. r_params is null for "()". Unlike getexps, an error does not free what was read: the
// partial chain stays in r_params for the caller to dispose of.
Parse_status TsExpression::getparams(TsScriptPoint &sp, TsParameter *&r_params)
{
    initpoint(sp);
    r_params = nullptr;
    if (!TsExpressionSkip(sp, kTokenTypeLeftParen))
    {
        Tsperror->add(kTsParseErrorArgumentNoLeftParen, sp);
        return kParseStatusError;
    }
    if (TsExpressionSkip(sp, kTokenTypeRightParen))
        return kParseStatusNormal;

    TsParameter *t_last = nullptr;
    for (;;)
    {
        TsParameter *t_param = new TsParameter;
        if (t_param == nullptr)
            return kParseStatusError;
        // Appended before it is parsed, so a parameter whose parse fails is still reachable
        // through r_params and is not lost.
        TsExpressionAppendParameter(r_params, t_last, t_param);
        if (t_param->parse(sp) != kParseStatusNormal)
        {
            Tsperror->add(kTsParseErrorArgumentBadExpression, sp);
            return kParseStatusError;
        }

        Char_class t_class;
        if (sp.next(t_class) != kParseStatusNormal)
        {
            Tsperror->add(kTsParseErrorArgumentBadEnd, sp);
            return kParseStatusError;
        }
        const LT *t_row;
        if (sp.lookup(factor_table, t_row) == kParseStatusNormal && t_row->type == kTokenTypeRightParen)
            return kParseStatusNormal;
        if (t_class != kCharClassSeparator)
        {
            Tsperror->add(kTsParseErrorArgumentNoSeparator, sp);
            return kParseStatusError;
        }
        // A "," just before ")" passes one empty argument at the end.
        if (TsExpressionSkip(sp, kTokenTypeRightParen))
        {
            // For "(a,)" the chain has two links: the parsed a and this one, which is never
            // parsed.
            TsParameter *t_empty = new TsParameter;
            if (t_empty == nullptr)
                return kParseStatusError;
            TsExpressionAppendParameter(r_params, t_last, t_empty);
            return kParseStatusNormal;
        }
    }
}

// [SECTION] Literals

// Puts a new reference to [p_value] into [r_value] as any value.
static void TsExpressionGiveValueRef(TsValueRef p_value, TsExecValue &r_value)
{
    // The node keeps its own reference, so the result needs one of its own. The old contents of
    // r_value are overwritten without a release, so it has to arrive holding no reference.
    r_value.valueref_value = TsValueRetain(p_value);
    r_value.type = kTsExecValueTypeValueRef;
}

TsLiteral::TsLiteral(TsNameRef p_name) : m_value(TsValueRetain(p_name))
{
}

TsLiteral::~TsLiteral()
{
    TsValueRelease(m_value);
}

void TsLiteral::eval_ctxt(TsExecContext &ctxt, TsExecValue &r_value)
{
    TsExpressionGiveValueRef(m_value, r_value);
}

// The two-element arrays cache the text's conversion, one slot per octal setting. Both start as
// unknown and are filled on first use by evalnumber.
TsLiteralNumber::TsLiteralNumber(TsNameRef p_name, double p_number)
    : m_value(TsValueRetain(p_name)), m_number(p_number), m_arithmetic_number{0, 0},
      m_arithmetic{kTsLiteralNumberUnknown, kTsLiteralNumberUnknown}
{
    // Only a literal with a parsed number is read inline; one without
    // converts its text in evalnumber.
    if (p_number != DBL_MAX)
        m_number_form = kTsExpressionNumberFormLiteral;
}

bool TsLiteralNumber::evalnumber(TsExecContext &ctxt, double &r_number)
{
    // What eval_ctxt gives, as arithmetic reads it: the parsed number when a
    // number is expected, else the text converted.
    if (ctxt.GetNumberExpected() && m_number != DBL_MAX)
    {
        r_number = m_number;
        return true;
    }
    // The same text can convert to a different number when octal conversion is on, so the setting
    // picks the slot. Sharing one slot would return a stale number after the setting changed.
    int t_octals = ctxt.GetConvertOctals() ? 1 : 0;
    if (m_arithmetic[t_octals] == kTsLiteralNumberUnknown)
    {
        double t_number = 0;
        bool t_converted = ctxt.ConvertToReal(m_value, t_number);
        m_arithmetic_number[t_octals] = t_number;
        // A failed conversion is remembered too, so a text that is no number is not converted
        // again on each evaluation.
        m_arithmetic[t_octals] = t_converted ? kTsLiteralNumberIsNumber : kTsLiteralNumberIsNoNumber;
    }
    if (m_arithmetic[t_octals] != kTsLiteralNumberIsNumber)
        return false;
    r_number = m_arithmetic_number[t_octals];
    return true;
}

TsLiteralNumber::~TsLiteralNumber()
{
    TsValueRelease(m_value);
}

void TsLiteralNumber::eval_ctxt(TsExecContext &ctxt, TsExecValue &r_value)
{
    // DBL_MAX marks a literal without a parsed number. Outside number contexts the text is given
    // even when a number is known, so the literal keeps its spelling. This test has to stay the
    // same as the one in evalnumber, or the two would disagree about the literal's value.
    if (ctxt.GetNumberExpected() && m_number != DBL_MAX)
    {
        r_value.double_value = m_number;
        r_value.type = kTsExecValueTypeDouble;
        return;
    }
    TsExpressionGiveValueRef(m_value, r_value);
}

// [SECTION] Constants

TsConstant::TsConstant(TsValueRef p_value, double p_number)
    : m_value(TsValueRetain(p_value)), m_number(p_number)
{
}

TsConstant::~TsConstant()
{
    TsValueRelease(m_value);
}

void TsConstant::eval_ctxt(TsExecContext &ctxt, TsExecValue &r_value)
{
    // Unlike TsLiteralNumber, a constant with a number gives the double whether or not a number is
    // expected. DBL_MAX means it has none, and a new reference to m_value is given instead.
    if (m_number != DBL_MAX)
    {
        r_value.double_value = m_number;
        r_value.type = kTsExecValueTypeDouble;
        return;
    }
    TsExpressionGiveValueRef(m_value, r_value);
}
