// The expression parser. It reads tokens left to right, makes operand and
// operator nodes and links each operator into the tree by its precedence
// rank (insertbinop); it stops at the first token that cannot continue the
// expression and leaves that token for the caller.

#include "script/expression_parser.h"

#include "script/property.h"

#include "script/error_codes.h"
#include "script/errors.h"
#include "script/hooks.h"
#include "script/globals.h"
#include "script/handler.h"
#include "script/handler_call.h"
#include "script/handlerlist.h"
#include "script/machine_stack.h"
#include "script/varref.h"

bool Tsexplicitvariables = false;

// [SECTION] Name lookups

Parse_status TsScriptPointFindVar(TsScriptPoint &sp, TsNameRef p_name, TsVarref *&r_varref)
{
    if (sp.gethandler() != nullptr)
        return sp.gethandler()->findvar(p_name, r_varref);
    if (sp.gethandlerlist() != nullptr)
        return sp.gethandlerlist()->findvar(p_name, false, r_varref);
    return kParseStatusNoMatch;
}

Parse_status TsScriptPointFindNewVar(TsScriptPoint &sp, TsNameRef p_name, TsValueRef p_initial, TsVarref *&r_varref)
{
    if (TsScriptPointFindVar(sp, p_name, r_varref) == kParseStatusNormal)
        return kParseStatusNormal;
    if (sp.gethandler() != nullptr)
        return sp.gethandler()->newvar(p_name, p_initial, r_varref);
    if (sp.gethandlerlist() != nullptr)
        return sp.gethandlerlist()->newvar(p_name, p_initial, r_varref, true);
    return kParseStatusError;
}

Parse_status TsScriptPointFindUqlVar(TsScriptPoint &sp, TsNameRef p_name, TsVarref *&r_varref)
{
    return TsScriptPointFindNewVar(sp, p_name, nullptr, r_varref);
}

bool TsScriptPointTokenIsConstant(TsScriptPoint &sp)
{
    TsExpression *t_constant = nullptr;
    Parse_status t_status = kParseStatusNoMatch;
    if (sp.gethandler() != nullptr)
        t_status = sp.gethandler()->findconstant(sp.gettoken_nameref(), t_constant);
    else if (sp.gethandlerlist() != nullptr)
        t_status = sp.gethandlerlist()->findconstant(sp.gettoken_nameref(), t_constant);
    delete t_constant;
    if (t_status == kParseStatusNormal)
        return true;
    const char *t_value;
    return sp.lookupconstantvalue(t_value);
}

// [SECTION] Linking

// Links the operand [p_factor]: the right operand of the current node, or
// the top when there is none yet.
static void insertfactor(TsExpression *p_factor, TsExpression *&x_current, TsExpression *&x_top)
{
    if (x_current != nullptr)
    {
        x_current->setright(p_factor);
        p_factor->setparent(x_current);
        return;
    }
    x_top = p_factor;
    x_current = p_factor;
}

// Links a unary operator or "(" where an operand is expected; false after
// reporting kTsParseErrorHasRight when the current node has its right operand already.
static bool insertunary(TsScriptPoint &sp, TsExpression *p_operator, TsExpression *&x_current, TsExpression *&x_top)
{
    if (x_current == nullptr)
        x_top = p_operator;
    else if (x_current->getright() != nullptr)
    {
        delete p_operator;
        Tsperror->add(kTsParseErrorHasRight, sp);
        return false;
    }
    else
    {
        x_current->setright(p_operator);
        p_operator->setparent(x_current);
    }
    x_current = p_operator;
    return true;
}

// Makes [p_operator] the right operand of [x_current], taking over the old
// right operand as its own left one, and makes it the current node.
static TsExpression *TsExpressionNestRight(TsExpression *p_operator, TsExpression *&x_current)
{
    TsExpression *t_right = x_current->getright();
    p_operator->setleft(t_right);
    if (t_right != nullptr)
        t_right->setparent(p_operator);
    x_current->setright(p_operator);
    p_operator->setparent(x_current);
    x_current = p_operator;
    return x_current;
}

// Links the binary operator [p_operator] by its rank: equal ranks group from
// the left, except that "^" meeting "^" groups to the right. Answers the new
// current node, or null after reporting kTsParseErrorNoLeft when nothing stands to the left.
static TsExpression *insertbinop(TsScriptPoint &sp, TsExpression *p_operator, TsExpression *&x_current, TsExpression *&x_top)
{
    if (x_current == nullptr)
    {
        delete p_operator;
        Tsperror->add(kTsParseErrorNoLeft, sp);
        return nullptr;
    }

    Factor_rank t_rank = p_operator->getrank();
    if (t_rank > x_current->getrank())
        return TsExpressionNestRight(p_operator, x_current);

    while (x_current->getparent() != nullptr && x_current->getparent()->getrank() >= t_rank)
        x_current = x_current->getparent();

    if (x_current->getrank() == kFactorRankPow && t_rank == kFactorRankPow)
        return TsExpressionNestRight(p_operator, x_current);

    TsExpression *t_parent = x_current->getparent();
    p_operator->setleft(x_current);
    p_operator->setparent(t_parent);
    x_current->setparent(p_operator);
    if (t_parent != nullptr)
        t_parent->setright(p_operator);
    else
        x_top = p_operator;
    x_current = p_operator;
    return x_current;
}

// [SECTION] The parser
//
// The grammar, one function a rule below:
//
//   expression := operand { ( binary-op | item ) operand }
//                 up to the first token that cannot continue it
//   operand    := { prefix } factor { close }
//   prefix     := unary-op | "(" | sign
//   sign       := "+" | "-"                      (where an operand is due)
//   item       := ","                            (in parentheses, or where
//                                                 the caller takes items)
//   close      := ")"
//   factor     := "the" factor | string | number | chunk | function
//               | property | identifier
//   identifier := constant | name "(" arguments ")" | variable
//
// Each rule consumes its tokens and answers what the loop does next: read
// the next token, look at the one the rule read ahead, or stop with the
// status it leaves.

// The parse of one expression; the fields are the state of one parseexp
// call.
class TsExpressionParser
{
public:
    TsExpressionParser(TsScriptPoint &sp, bool p_single, bool p_items, TsExpression *&r_top)
        : m_sp(sp), m_top(r_top), m_current(nullptr), m_need(true), m_the(false), m_depth(0), m_items(p_items),
          m_caller_items(p_items), m_single(p_single)
    {
        m_top = nullptr;
    }

    Parse_status run();

private:
    // What a rule leaves the loop to do.
    enum Step
    {
        kStepNext,   // read the next token
        kStepReread, // the rule read the next token ahead: look at it
        kStepStop,   // the parse ends with m_status
    };

    Step stop(Parse_status p_status)
    {
        m_status = p_status;
        return kStepStop;
    }
    // Reports [code] and stops with an error.
    Step fail(uint16_t p_code)
    {
        Tsperror->add(p_code, m_sp);
        return stop(kParseStatusError);
    }
    // Attaches a finished operand; [p_keeps_the] for literals and numbers.
    void attach(TsExpression *p_operand, bool p_keeps_the)
    {
        insertfactor(p_operand, m_current, m_top);
        m_need = false;
        if (!p_keeps_the)
            m_the = false;
    }
    Parse_status readtoken(Char_class &r_type);
    Step parsetoken(Char_class &x_type);
    bool continues(Char_class p_type, bool p_keyword, const LT *p_row) const;
    Step parseitem(Char_class &x_type);
    Step parsestring();
    Step parsenumber();
    Step parsekeyword(const LT *p_row, Char_class &x_type);
    Step parsechunk();
    Step parsefunction(uint16_t p_code);
    Step parseprefix(const LT *p_row);
    Step parseoperator(const LT *p_row, Char_class &x_type);
    Step parseclose();
    Step parseproperty();
    Step parseidentifier();
    bool attachproperty(bool p_the, bool &r_no_memory);

    TsScriptPoint &m_sp;
    TsExpression *&m_top;
    TsExpression *m_current;
    bool m_need;         // an operand is expected next
    bool m_the;          // "the" came before the coming operand
    uint32_t m_depth;    // open parentheses
    bool m_items;        // commas join operands into item lists
    bool m_caller_items;
    bool m_single;
    Parse_status m_status = kParseStatusNormal; // what a stopped parse answers
};

Parse_status TsScriptPoint::parseexp(bool p_single, bool p_items, TsExpression *&r_top)
{
    // Subscripts, arguments and the structures that hold expressions parse
    // through here, so the nesting of all of them ends here.
    if (!TsScriptStackHasRoom())
    {
        r_top = nullptr;
        Tsperror->add(kTsParseErrorNestingTooDeep, *this);
        return kParseStatusError;
    }
    TsExpressionParser t_parser(*this, p_single, p_items, r_top);
    return t_parser.run();
}

// expression := operand { ( binary-op | item ) operand }
Parse_status TsExpressionParser::run()
{
    Char_class t_type = kCharClassNone;
    Step t_step = kStepNext;
    for (;;)
    {
        if (t_step != kStepReread)
        {
            Parse_status t_status = readtoken(t_type);
            if (t_status != kParseStatusNormal)
                return t_status == kParseStatusEndOfLine ? kParseStatusNormal : t_status;
        }
        t_step = parsetoken(t_type);
        if (t_step == kStepStop)
            return m_status;
        if (t_step == kStepNext && m_single && m_depth == 0 && !m_need)
            return kParseStatusNormal;
    }
}

// The next token into [type]. At the end of the line the expression ends:
// kParseStatusEndOfLine when it is whole, an error when an operand or a ")"
// is missing. A token that cannot be read (its error is listed) ends the
// expression in failure, not as a line end.
Parse_status TsExpressionParser::readtoken(Char_class &r_type)
{
    Parse_status t_status = m_sp.next(r_type);
    if (t_status == kParseStatusError)
        return kParseStatusError;
    if (t_status == kParseStatusNormal)
        return kParseStatusNormal;
    if (!m_need && m_depth == 0)
        return kParseStatusEndOfLine;
    Tsperror->add(m_need ? kTsParseErrorMissingOperand : kTsParseErrorOpenParen, m_sp);
    return kParseStatusError;
}

// One token of the expression: after an operand only a binary operator, a
// ")" or an item continues it; anything else ends it and is left unread.
TsExpressionParser::Step TsExpressionParser::parsetoken(Char_class &x_type)
{
    const LT *t_row = nullptr;
    bool t_is_keyword = false;
    if (x_type != kCharClassQuote && x_type != kCharClassNumber && x_type != kCharClassSeparator)
        t_is_keyword = m_sp.lookup(factor_table, t_row) == kParseStatusNormal;

    if (!m_need && !continues(x_type, t_is_keyword, t_row))
    {
        if (m_depth > 0)
            return fail(kTsParseErrorBadInParen);
        m_sp.backup();
        return stop(kParseStatusNormal);
    }

    if (x_type == kCharClassSeparator)
        return parseitem(x_type);
    if (x_type == kCharClassQuote)
        return parsestring();
    if (x_type == kCharClassNumber)
        return parsenumber();
    if (!t_is_keyword)
        return parseidentifier();
    return parsekeyword(t_row, x_type);
}

// Whether the token of [type] (a keyword of [row] when [keyword]) goes on
// after an operand.
bool TsExpressionParser::continues(Char_class p_type, bool p_keyword, const LT *p_row) const
{
    if (p_type == kCharClassOperator || p_type == kCharClassMinus || p_type == kCharClassRightParen)
        return true;
    if (p_type == kCharClassSeparator)
        return m_items;
    if (p_type == kCharClassIdentifier && p_keyword)
        return p_row->type == kTokenTypeUnaryOperator || p_row->type == kTokenTypeBinaryOperator;
    return false;
}

// item := ","
// Where the expression takes no items, a comma ends it after an empty
// operand and is left for the caller.
TsExpressionParser::Step TsExpressionParser::parseitem(Char_class &x_type)
{
    if (!m_items)
    {
        TsExpression *t_empty = new TsLiteral(kTsEmptyName);
        if (t_empty == nullptr)
            return stop(kParseStatusError);
        attach(t_empty, true);
        m_sp.backup();
        return stop(kParseStatusNormal);
    }
    if (m_need)
        return fail(kTsParseErrorNeedOperand);
    TsExpression *t_item = TsScriptNewItem();
    if (t_item == nullptr)
        return stop(kParseStatusError);
    if (insertbinop(m_sp, t_item, m_current, m_top) == nullptr)
        return stop(kParseStatusError);
    t_item->parse(m_sp, false);
    if (m_sp.next(x_type) != kParseStatusNormal)
        return fail(kTsParseErrorMissingOperand);
    m_need = true;
    return kStepReread;
}

// factor := string   (a quoted literal; a "the" before it still waits)
TsExpressionParser::Step TsExpressionParser::parsestring()
{
    TsNameRef t_text;
    if (!m_sp.gettoken_name(t_text))
        return stop(kParseStatusError);
    TsExpression *t_literal = new TsLiteral(t_text);
    if (t_literal == nullptr)
        return stop(kParseStatusError);
    insertfactor(t_literal, m_current, m_top);
    t_literal->parse(m_sp, false);
    m_need = false;
    return kStepNext;
}

// factor := number   (a "the" before it still waits)
TsExpressionParser::Step TsExpressionParser::parsenumber()
{
    TsNameRef t_text;
    if (!m_sp.gettoken_name(t_text))
        return stop(kParseStatusError);
    TsAutoNumberRef t_number;
    if (!TsNumberParse(TsNameGetString(t_text), t_number.Out()))
        return fail(kTsParseErrorBadNumber);
    TsExpression *t_literal = new TsLiteralNumber(t_text, TsNumberFetchAsReal(t_number));
    if (t_literal == nullptr)
        return stop(kParseStatusError);
    insertfactor(t_literal, m_current, m_top);
    t_literal->parse(m_sp, false);
    m_need = false;
    return kStepNext;
}

// A word of the factor table, by the kind its row gives.
TsExpressionParser::Step TsExpressionParser::parsekeyword(const LT *p_row, Char_class &x_type)
{
    switch (p_row->type)
    {
    case kTokenTypeThe:
        // factor := "the" factor
        m_the = true;
        return kStepNext;
    case kTokenTypeChunk:
        return parsechunk();
    case kTokenTypeFunction:
        return parsefunction(p_row->code);
    case kTokenTypeUnaryOperator:
    case kTokenTypeLeftParen:
        return parseprefix(p_row);
    case kTokenTypeBinaryOperator:
    case kTokenTypeUnaryOrBinaryOperator:
        return parseoperator(p_row, x_type);
    case kTokenTypeRightParen:
        return parseclose();
    case kTokenTypeProperty:
        return parseproperty();
    default:
        m_sp.backup();
        return fail(kTsParseErrorBadFactor);
    }
}

// factor := chunk   (the chunk reads its own words from this one on)
TsExpressionParser::Step TsExpressionParser::parsechunk()
{
    m_sp.backup();
    TsExpression *t_chunk = TsScriptNewChunk(false);
    if (t_chunk == nullptr)
        return stop(kParseStatusError);
    if (t_chunk->parse(m_sp, m_the) != kParseStatusNormal)
    {
        delete t_chunk;
        return fail(kTsParseErrorBadChunk);
    }
    attach(t_chunk, false);
    return kStepNext;
}

// factor := function   (a built-in function of [code], with or without
// "the", its arguments read by the function itself)
TsExpressionParser::Step TsExpressionParser::parsefunction(uint16_t p_code)
{
    TsExpression *t_function = TsScriptNewFunction(p_code);
    if (t_function == nullptr)
        return fail(kTsParseErrorBadFunction);
    if (t_function->parse(m_sp, m_the) != kParseStatusNormal)
    {
        delete t_function;
        return fail(kTsParseErrorBadFunction);
    }
    attach(t_function, false);
    return kStepNext;
}

// prefix := unary-op | "("
// A "(" opens a group, inside which commas make items. An operator that
// read its operand itself leaves no operand due.
TsExpressionParser::Step TsExpressionParser::parseprefix(const LT *p_row)
{
    if (p_row->type == kTokenTypeLeftParen)
    {
        m_depth++;
        m_items = true;
    }
    TsExpression *t_operator = TsScriptNewOperator(p_row->code);
    if (t_operator == nullptr)
        return stop(kParseStatusError);
    Parse_status t_status = t_operator->parse(m_sp, m_the);
    if (t_status == kParseStatusError)
    {
        delete t_operator;
        return stop(kParseStatusError);
    }
    if (!insertunary(m_sp, t_operator, m_current, m_top))
        return stop(kParseStatusError);
    m_need = t_status != kParseStatusOperandConsumed;
    return kStepNext;
}

// binary-op | sign
// "+" and "-" are signs where an operand is due: at the start, after "("
// or after another operator; elsewhere they are binary. A binary operator
// that read its right operand itself (kParseStatusOperandConsumed) takes
// what stood to its left as that operand's place.
TsExpressionParser::Step TsExpressionParser::parseoperator(const LT *p_row, Char_class &x_type)
{
    bool t_unary = false;
    if (p_row->type == kTokenTypeUnaryOrBinaryOperator)
        t_unary = m_current == nullptr ||
                  (m_current->getrank() == kFactorRankGrouping && m_current->getright() == nullptr) ||
                  (m_current->getright() == nullptr && m_current->getleft() != nullptr);
    if (!t_unary && m_need)
        return fail(kTsParseErrorNeedOperand);

    TsExpression *t_operator = TsScriptNewOperator(p_row->code);
    if (t_operator == nullptr)
        return stop(kParseStatusError);
    Parse_status t_status = t_operator->parse(m_sp, m_the);
    if (t_status == kParseStatusError)
    {
        delete t_operator;
        return stop(kParseStatusError);
    }

    if (t_unary)
    {
        // A sign stands where the current node has no right operand, so
        // linking it cannot fail.
        t_operator->setrank(kFactorRankUnary);
        insertunary(m_sp, t_operator, m_current, m_top);
        if (m_sp.next(x_type) != kParseStatusNormal)
            return fail(kTsParseErrorMissingOperand);
        m_need = true;
        return kStepReread;
    }

    if (insertbinop(m_sp, t_operator, m_current, m_top) == nullptr)
        return stop(kParseStatusError);
    if (t_status == kParseStatusOperandConsumed)
    {
        t_operator->setright(t_operator->getleft());
        t_operator->setleft(nullptr);
        m_need = false;
    }
    else
        m_need = true;
    return kStepNext;
}

// close := ")"
// Outside any group a ")" belongs to the caller and ends the expression,
// left unread; inside one it closes the innermost group, which becomes an
// operand.
TsExpressionParser::Step TsExpressionParser::parseclose()
{
    if (m_depth == 0)
    {
        if (m_need)
            return fail(kTsParseErrorMissingOperand);
        m_sp.backup();
        return stop(kParseStatusNormal);
    }
    if (m_current == nullptr || m_current->getright() == nullptr)
        return fail(kTsParseErrorMissingOperand);

    TsExpression *t_node = m_current;
    while (t_node != nullptr && t_node->getrank() != kFactorRankGrouping)
        t_node = t_node->getparent();
    if (t_node == nullptr)
        m_top->setrank(kFactorRankOperand);
    else
    {
        t_node->setrank(kFactorRankOperand);
        m_current = t_node->getparent() != nullptr ? t_node->getparent() : t_node;
    }
    m_depth--;
    if (m_depth == 0)
        m_items = m_caller_items;
    return kStepNext;
}

// factor := property
// A property reference; when it does not parse, the word is read as its
// own text.
TsExpressionParser::Step TsExpressionParser::parseproperty()
{
    TsScriptPoint t_after_word(m_sp);
    m_sp.backup();
    bool t_no_memory = false;
    if (attachproperty(m_the, t_no_memory))
        return kStepNext;
    if (t_no_memory)
        return stop(kParseStatusError);
    m_sp = t_after_word;
    if (Tsexplicitvariables)
        return fail(kTsParseErrorBadNumber);
    TsNameRef t_text;
    if (!m_sp.gettoken_name(t_text))
        return stop(kParseStatusError);
    TsExpression *t_literal = new TsLiteral(t_text);
    if (t_literal == nullptr)
        return stop(kParseStatusError);
    attach(t_literal, false);
    return kStepNext;
}

// A property reference parsed at the point with parse errors held back,
// attached as the next operand: true. False when it does not parse (the
// point is left wherever the attempt stopped) or, with [r_no_memory] set,
// when there was no memory for it.
bool TsExpressionParser::attachproperty(bool p_the, bool &r_no_memory)
{
    TsProperty *t_property = new TsProperty;
    if (t_property == nullptr)
    {
        r_no_memory = true;
        return false;
    }
    Tserrorlock++;
    Parse_status t_status = t_property->parse(m_sp, p_the);
    Tserrorlock--;
    if (t_status == kParseStatusNormal)
    {
        attach(t_property, false);
        return true;
    }
    delete t_property;
    return false;
}

// factor     := "the" identifier   (a custom property, or one a variable names)
// identifier := constant | name "(" arguments ")" | variable
// The handler's and the script's constants come before the built-in ones;
// a name not declared is a new variable (or an error when variables must be
// declared), and one followed by "[" is an array.
TsExpressionParser::Step TsExpressionParser::parseidentifier()
{
    Char_class t_type = m_sp.getlasttokenclass();
    if (m_the)
    {
        // A custom property or a property named by a variable.
        m_sp.backup();
        TsScriptPoint t_before(m_sp);
        bool t_no_memory = false;
        if (attachproperty(true, t_no_memory))
            return kStepNext;
        if (t_no_memory)
            return stop(kParseStatusError);
        m_sp = t_before;
        return fail(kTsParseErrorBadFactor);
    }
    if (t_type != kCharClassIdentifier)
        return fail(kTsParseErrorBadFactor);

    TsExpression *t_constant = nullptr;
    Parse_status t_status = kParseStatusNoMatch;
    if (m_sp.gethandler() != nullptr)
        t_status = m_sp.gethandler()->findconstant(m_sp.gettoken_nameref(), t_constant);
    else if (m_sp.gethandlerlist() != nullptr)
        t_status = m_sp.gethandlerlist()->findconstant(m_sp.gettoken_nameref(), t_constant);
    if (t_status == kParseStatusNoMatch)
        t_status = m_sp.lookupconstant(t_constant);
    if (t_status == kParseStatusError)
        return fail(kTsParseErrorBadFactor);
    if (t_status == kParseStatusNormal)
    {
        if (t_constant->parse(m_sp, false) != kParseStatusNormal)
        {
            delete t_constant;
            return fail(kTsParseErrorBadFactor);
        }
        attach(t_constant, false);
        return kStepNext;
    }

    TsAutoNameRef t_name(TsValueRetain(m_sp.gettoken_nameref()));
    Char_class t_next_type;
    bool t_paren = false, t_bracket = false;
    if (m_sp.next(t_next_type) == kParseStatusNormal)
    {
        t_paren = t_next_type == kCharClassLeftParen;
        t_bracket = t_next_type == kCharClassLeftBracket;
        m_sp.backup();
    }

    if (t_paren)
    {
        TsFuncref *t_call = new TsFuncref(t_name);
        if (t_call == nullptr)
            return stop(kParseStatusError);
        if (t_call->parse(m_sp, false) != kParseStatusNormal)
        {
            delete t_call;
            return fail(kTsParseErrorBadFactor);
        }
        attach(t_call, false);
        return kStepNext;
    }

    TsVarref *t_varref = nullptr;
    if (TsScriptPointFindVar(m_sp, t_name, t_varref) != kParseStatusNormal)
    {
        if (t_bracket && !Tsexplicitvariables)
        {
            if (TsScriptPointFindNewVar(m_sp, t_name, kTsEmptyString, t_varref) != kParseStatusNormal)
                return fail(kTsParseErrorBadFactor);
        }
        else if (Tsexplicitvariables)
            return fail(kTsParseErrorBadNumber);
        else if (TsScriptPointFindUqlVar(m_sp, t_name, t_varref) != kParseStatusNormal)
            return fail(kTsParseErrorBadFactor);
    }
    if (t_varref->parse(m_sp, false) != kParseStatusNormal || !t_varref->parsearray(m_sp))
    {
        delete t_varref;
        return fail(kTsParseErrorBadFactor);
    }
    attach(t_varref, false);
    return kStepNext;
}
