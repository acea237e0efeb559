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
    Parse_status fail(uint16_t p_code)
    {
        Tsperror->add(p_code, m_sp);
        return kParseStatusError;
    }
    // Attaches a finished operand; [p_keeps_the] for literals and numbers.
    void attach(TsExpression *p_operand, bool p_keeps_the)
    {
        insertfactor(p_operand, m_current, m_top);
        m_need = false;
        if (!p_keeps_the)
            m_the = false;
    }
    Parse_status doidentifier();
    Parse_status doclose();

    TsScriptPoint &m_sp;
    TsExpression *&m_top;
    TsExpression *m_current;
    bool m_need;         // an operand is expected next
    bool m_the;          // "the" came before the coming operand
    uint32_t m_depth;    // open parentheses
    bool m_items;        // commas join operands into item lists
    bool m_caller_items;
    bool m_single;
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

Parse_status TsExpressionParser::doclose()
{
    if (m_depth == 0)
    {
        if (m_need)
            return fail(kTsParseErrorMissingOperand);
        m_sp.backup();
        return kParseStatusEndOfLine;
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
    return kParseStatusNormal;
}

Parse_status TsExpressionParser::doidentifier()
{
    Char_class t_type = m_sp.getlasttokenclass();
    if (m_the)
    {
        // A custom property or a property named by a variable.
        m_sp.backup();
        TsScriptPoint t_before(m_sp);
        TsProperty *t_property = new TsProperty;
        if (t_property == nullptr)
            return kParseStatusError;
        Tserrorlock++;
        Parse_status t_status = t_property->parse(m_sp, true);
        Tserrorlock--;
        if (t_status == kParseStatusNormal)
        {
            attach(t_property, false);
            return kParseStatusNormal;
        }
        delete t_property;
        m_sp = t_before;
        return fail(kTsParseErrorBadFactor);
    }
    if (t_type != kCharClassIdentifier)
        return fail(kTsParseErrorBadFactor);

    // The handler's and the script's constants come before the built-in
    // ones.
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
        return kParseStatusNormal;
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
            return kParseStatusError;
        if (t_call->parse(m_sp, false) != kParseStatusNormal)
        {
            delete t_call;
            return fail(kTsParseErrorBadFactor);
        }
        attach(t_call, false);
        return kParseStatusNormal;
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
    return kParseStatusNormal;
}

Parse_status TsExpressionParser::run()
{
    Char_class t_type = kCharClassNone;
    bool t_reread = false;
    for (;;)
    {
        if (!t_reread)
        {
            Parse_status t_status = m_sp.next(t_type);
            // A token that cannot be read (its error is listed) ends the
            // expression in failure, not as a line end.
            if (t_status == kParseStatusError)
                return kParseStatusError;
            if (t_status != kParseStatusNormal)
            {
                if (m_need)
                    return fail(kTsParseErrorMissingOperand);
                if (m_depth > 0)
                    return fail(kTsParseErrorOpenParen);
                return kParseStatusNormal;
            }
        }
        t_reread = false;

        const LT *t_row = nullptr;
        bool t_is_keyword = false;
        if (t_type != kCharClassQuote && t_type != kCharClassNumber && t_type != kCharClassSeparator)
            t_is_keyword = m_sp.lookup(factor_table, t_row) == kParseStatusNormal;

        if (!m_need)
        {
            bool t_continues = false;
            if (t_type == kCharClassOperator || t_type == kCharClassMinus || t_type == kCharClassRightParen)
                t_continues = true;
            else if (t_type == kCharClassSeparator)
                t_continues = m_items;
            else if (t_type == kCharClassIdentifier && t_is_keyword)
                t_continues = t_row->type == kTokenTypeUnaryOperator || t_row->type == kTokenTypeBinaryOperator;
            if (!t_continues)
            {
                if (m_depth > 0)
                    return fail(kTsParseErrorBadInParen);
                m_sp.backup();
                return kParseStatusNormal;
            }
        }

        if (t_type == kCharClassSeparator)
        {
            if (!m_items)
            {
                TsExpression *t_empty = new TsLiteral(kTsEmptyName);
                if (t_empty == nullptr)
                    return kParseStatusError;
                attach(t_empty, true);
                m_sp.backup();
                return kParseStatusNormal;
            }
            if (m_need)
                return fail(kTsParseErrorNeedOperand);
            TsExpression *t_item = TsScriptNewItem();
            if (t_item == nullptr)
                return kParseStatusError;
            if (insertbinop(m_sp, t_item, m_current, m_top) == nullptr)
                return kParseStatusError;
            t_item->parse(m_sp, false);
            if (m_sp.next(t_type) != kParseStatusNormal)
                return fail(kTsParseErrorMissingOperand);
            m_need = true;
            t_reread = true;
            continue;
        }

        if (t_type == kCharClassQuote)
        {
            TsNameRef t_text;
            if (!m_sp.gettoken_name(t_text))
                return kParseStatusError;
            TsExpression *t_literal = new TsLiteral(t_text);
            if (t_literal == nullptr)
                return kParseStatusError;
            insertfactor(t_literal, m_current, m_top);
            t_literal->parse(m_sp, false);
            m_need = false;
        }
        else if (t_type == kCharClassNumber)
        {
            TsNameRef t_text;
            if (!m_sp.gettoken_name(t_text))
                return kParseStatusError;
            TsAutoNumberRef t_number;
            if (!TsNumberParse(TsNameGetString(t_text), t_number.Out()))
                return fail(kTsParseErrorBadNumber);
            TsExpression *t_literal = new TsLiteralNumber(t_text, TsNumberFetchAsReal(t_number));
            if (t_literal == nullptr)
                return kParseStatusError;
            insertfactor(t_literal, m_current, m_top);
            t_literal->parse(m_sp, false);
            m_need = false;
        }
        else if (!t_is_keyword)
        {
            if (doidentifier() != kParseStatusNormal)
                return kParseStatusError;
        }
        else
        {
            switch (t_row->type)
            {
            case kTokenTypeThe:
                m_the = true;
                continue;

            case kTokenTypeChunk:
            {
                m_sp.backup();
                TsExpression *t_chunk = TsScriptNewChunk(false);
                if (t_chunk == nullptr)
                    return kParseStatusError;
                if (t_chunk->parse(m_sp, m_the) != kParseStatusNormal)
                {
                    delete t_chunk;
                    return fail(kTsParseErrorBadChunk);
                }
                attach(t_chunk, false);
                break;
            }

            case kTokenTypeFunction:
            {
                TsExpression *t_function = TsScriptNewFunction(t_row->code);
                if (t_function == nullptr)
                    return fail(kTsParseErrorBadFunction);
                if (t_function->parse(m_sp, m_the) != kParseStatusNormal)
                {
                    delete t_function;
                    return fail(kTsParseErrorBadFunction);
                }
                attach(t_function, false);
                break;
            }

            case kTokenTypeUnaryOperator:
            case kTokenTypeLeftParen:
            {
                if (t_row->type == kTokenTypeLeftParen)
                {
                    m_depth++;
                    m_items = true;
                }
                TsExpression *t_operator = TsScriptNewOperator(t_row->code);
                if (t_operator == nullptr)
                    return kParseStatusError;
                Parse_status t_status = t_operator->parse(m_sp, m_the);
                if (t_status == kParseStatusError)
                {
                    delete t_operator;
                    return kParseStatusError;
                }
                if (!insertunary(m_sp, t_operator, m_current, m_top))
                    return kParseStatusError;
                m_need = t_status != kParseStatusOperandConsumed;
                break;
            }

            case kTokenTypeBinaryOperator:
            case kTokenTypeUnaryOrBinaryOperator:
            {
                bool t_unary = false;
                if (t_row->type == kTokenTypeUnaryOrBinaryOperator)
                    t_unary = m_current == nullptr ||
                              (m_current->getrank() == kFactorRankGrouping && m_current->getright() == nullptr) ||
                              (m_current->getright() == nullptr && m_current->getleft() != nullptr);
                if (!t_unary && m_need)
                    return fail(kTsParseErrorNeedOperand);

                TsExpression *t_operator = TsScriptNewOperator(t_row->code);
                if (t_operator == nullptr)
                    return kParseStatusError;
                Parse_status t_status = t_operator->parse(m_sp, m_the);
                if (t_status == kParseStatusError)
                {
                    delete t_operator;
                    return kParseStatusError;
                }

                if (t_unary)
                {
                    t_operator->setrank(kFactorRankUnary);
                    insertunary(m_sp, t_operator, m_current, m_top);
                    if (m_sp.next(t_type) != kParseStatusNormal)
                        return fail(kTsParseErrorMissingOperand);
                    m_need = true;
                    t_reread = true;
                    continue;
                }

                if (insertbinop(m_sp, t_operator, m_current, m_top) == nullptr)
                    return kParseStatusError;
                if (t_status == kParseStatusOperandConsumed)
                {
                    t_operator->setright(t_operator->getleft());
                    t_operator->setleft(nullptr);
                    m_need = false;
                }
                else
                    m_need = true;
                break;
            }

            case kTokenTypeRightParen:
            {
                Parse_status t_status = doclose();
                if (t_status == kParseStatusEndOfLine)
                    return kParseStatusNormal;
                if (t_status != kParseStatusNormal)
                    return t_status;
                break;
            }

            case kTokenTypeProperty:
            {
                // A property reference; when it does not parse, the word is
                // read as its own text.
                TsScriptPoint t_after_word(m_sp);
                m_sp.backup();
                TsProperty *t_property = new TsProperty;
                if (t_property == nullptr)
                    return kParseStatusError;
                Tserrorlock++;
                Parse_status t_status = t_property->parse(m_sp, m_the);
                Tserrorlock--;
                if (t_status == kParseStatusNormal)
                {
                    attach(t_property, false);
                    break;
                }
                delete t_property;
                m_sp = t_after_word;
                if (Tsexplicitvariables)
                    return fail(kTsParseErrorBadNumber);
                TsNameRef t_text;
                if (!m_sp.gettoken_name(t_text))
                    return kParseStatusError;
                TsExpression *t_literal = new TsLiteral(t_text);
                if (t_literal == nullptr)
                    return kParseStatusError;
                attach(t_literal, false);
                break;
            }

            default:
                m_sp.backup();
                return fail(kTsParseErrorBadFactor);
            }
        }

        if (m_single && m_depth == 0 && !m_need)
            return kParseStatusNormal;
    }
}
