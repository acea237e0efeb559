// Numeric functions: the making of the compact form and its runner.
//
// The form of a function is a table of nodes, expressions and statements
// alike, each naming its operands by index; a statement list is a run of
// consecutive statement nodes. The runner reads its operands the way the
// usual run reads them (script/comparison.h, functions/operators.cpp):
// comparisons of numbers with the Logic module's tolerance, sums and
// differences as they are, a product that reaches the engine's infinity
// given up (the usual run fails there), and a number literal as its parsed
// number wherever a number is read. Where the usual run would keep a
// literal's text instead (an argument or an answer evaluated while no
// number is expected), the value keeps the literal: the answer of the
// outermost call is then that text, as it would be.

#include "script/numeric_functions.h"

#include <cfloat>
#include <cmath>

#include "foundation/foundation-growable.h"
#include "script/comparison.h"
#include "script/control.h"
#include "script/expression.h"
#include "script/handler.h"
#include "script/handler_call.h"
#include "script/handlerlist.h"
#include "script/machine_stack.h"
#include "script/number_compare.h"
#include "script/parameter.h"
#include "script/run_flags.h"
#include "script/statement.h"
#include "script/varref.h"
#include "system/system.h"

namespace
{

enum TsNumericOperation : uint8_t
{
    // Expressions.
    kTsNumericParameter, // slot: the parameter
    kTsNumericNumber,    // number, literal (when the value keeps the text)
    kTsNumericAdd,       // left, right
    kTsNumericSubtract,  // left, right
    kTsNumericMultiply,  // left, right
    kTsNumericCall,      // callee, count argument nodes at first
    kTsNumericArgument,  // left: the argument's expression
    // Statements, each with the statement that follows it (next).
    kTsNumericIf,     // the comparison of left and right with answers; first: where a true one goes, other: a false one
    kTsNumericReturn, // left: the value
};

// A missing left operand (unary "+" and "-") reads as 0.
constexpr uint32_t kTsNumericZero = UINT32_MAX;
// The statement after the last of the body: the run ends without a return.
constexpr uint32_t kTsNumericEnd = UINT32_MAX;

struct TsNumericNode
{
    TsNumericOperation operation;
    uint8_t slot;    // kTsNumericParameter
    uint8_t answers; // kTsNumericIf: the comparison's answers (script/comparison.h)
    uint8_t count;   // arguments of a call
    // An arithmetic node whose operands are both parameters, numbers or
    // the missing left operand.
    bool leaves;
    uint32_t left;
    uint32_t right;
    uint32_t first;
    uint32_t other;
    uint32_t next;
    double number;
    const TsLiteralNumber *literal;
    TsNumericFunction *callee; // borrowed: the form of the callee's handler
};

} // namespace

struct TsNumericFunction
{
    TsHandler *handler; // borrowed: the form's handler
    TsNumericNode *nodes;
    uindex_t node_count;
    uindex_t node_room;
    uint32_t body; // the first statement of the body, or kTsNumericEnd
    uint16_t parameter_count;
    // The object and serial of the last validation, and its answer.
    TsObject *valid_object;
    uint64_t valid_serial;
    bool valid;
    // Set while a validation walks the forms.
    bool visiting;
};

namespace
{

// [SECTION] Making the form

// Nodes a form holds at most, so that a long handler is left the usual way.
constexpr uindex_t kTsNumericNodeLimit = 4096;

// Nested expressions, statements and calls a making follows at most: a
// deeper handler (a sum of a hundred thousand terms, say) is left to the
// usual run, which reports the recursion as it does. The runner then
// recurses no deeper within a form either.
constexpr uint32_t kTsNumericDepthLimit = 64;

struct TsNumericMaker
{
    TsNumericFunction *function;
    // The handlers whose forms this making made or began, to be undone if
    // one of them has no form.
    TsGrowableArray<TsHandler *> made;
    uint32_t depth;
};

// One level deeper into the making while it lasts; refused past the limit
// or the machine stack's room.
class TsNumericDepth
{
public:
    explicit TsNumericDepth(TsNumericMaker &x_maker) : m_maker(x_maker) { m_maker.depth++; }
    ~TsNumericDepth() { m_maker.depth--; }
    bool allowed() const { return m_maker.depth <= kTsNumericDepthLimit && TsScriptStackHasRoom(); }

private:
    TsNumericMaker &m_maker;
};

bool TsNumericAddNode(TsNumericFunction &x_function, uint32_t &r_index)
{
    if (x_function.node_count >= kTsNumericNodeLimit)
        return false;
    if (x_function.node_count == x_function.node_room)
    {
        void *t_block = x_function.nodes;
        uindex_t t_room = x_function.node_room;
        if (!TsMemoryResizeArray(t_room < 16 ? 16 : t_room * 2, sizeof(TsNumericNode), t_block, t_room))
            return false;
        x_function.nodes = static_cast<TsNumericNode *>(t_block);
        x_function.node_room = t_room;
    }
    r_index = x_function.node_count++;
    x_function.nodes[r_index] = TsNumericNode{};
    return true;
}

// Whether [p_literal]'s source text is a plain decimal (an optional minus,
// digits without a leading zero, an optional fraction, 15 digits at most),
// whose number arithmetic reads the same with any setting and is the
// literal's parsed number.
bool TsNumericLiteralIsPlain(const TsLiteralNumber *p_literal)
{
    if (p_literal->getnumberform() != kTsExpressionNumberFormLiteral || p_literal->getparsednumber() == DBL_MAX)
        return false;
    TsStringRef t_text = TsNameGetString(p_literal->gettext());
    uindex_t t_length = TsStringGetLength(t_text);
    uindex_t i = 0;
    if (i < t_length && TsStringGetCharAtIndex(t_text, i) == '-')
        i++;
    uindex_t t_digits = 0;
    uindex_t t_integer_start = i;
    while (i < t_length && TsStringGetCharAtIndex(t_text, i) >= '0' && TsStringGetCharAtIndex(t_text, i) <= '9')
        i++, t_digits++;
    if (t_digits == 0 || (t_digits > 1 && TsStringGetCharAtIndex(t_text, t_integer_start) == '0'))
        return false;
    if (i < t_length && TsStringGetCharAtIndex(t_text, i) == '.')
    {
        i++;
        uindex_t t_fraction = 0;
        while (i < t_length && TsStringGetCharAtIndex(t_text, i) >= '0' && TsStringGetCharAtIndex(t_text, i) <= '9')
            i++, t_fraction++;
        if (t_fraction == 0)
            return false;
        t_digits += t_fraction;
    }
    return i == t_length && t_digits <= 15;
}

TsNumericFunction *TsNumericMake(TsNumericMaker &x_maker, TsHandler *p_handler);

// The node of [p_expression]; [p_number_expected]: whether the usual run
// evaluates it while a number is expected (inside an arithmetic operator),
// which decides whether a literal passed on keeps its text.
bool TsNumericMakeExpression(TsNumericMaker &x_maker, TsExpression *p_expression, bool p_number_expected,
                             uint32_t &r_index)
{
    TsNumericFunction &t_function = *x_maker.function;
    TsNumericDepth t_depth(x_maker);
    if (p_expression == nullptr || !t_depth.allowed())
        return false;
    while (p_expression->getnumericoperation() == kTsExpressionNumericGrouping)
    {
        p_expression = p_expression->getright();
        if (p_expression == nullptr)
            return false;
    }

    switch (p_expression->getnumericoperation())
    {
    case kTsExpressionNumericAdd:
    case kTsExpressionNumericSubtract:
    case kTsExpressionNumericMultiply:
    {
        TsExpressionNumericOperation t_operation = p_expression->getnumericoperation();
        uint32_t t_left = kTsNumericZero, t_right;
        if (p_expression->getleft() == nullptr && t_operation == kTsExpressionNumericMultiply)
            return false;
        if (p_expression->getleft() != nullptr && !TsNumericMakeExpression(x_maker, p_expression->getleft(), true, t_left))
            return false;
        if (!TsNumericMakeExpression(x_maker, p_expression->getright(), true, t_right))
            return false;
        uint32_t t_index;
        if (!TsNumericAddNode(t_function, t_index))
            return false;
        TsNumericNode &t_node = t_function.nodes[t_index];
        t_node.operation = t_operation == kTsExpressionNumericAdd        ? kTsNumericAdd
                           : t_operation == kTsExpressionNumericSubtract ? kTsNumericSubtract
                                                                        : kTsNumericMultiply;
        t_node.left = t_left;
        t_node.right = t_right;
        auto t_leaf = [&](uint32_t p_operand) {
            return p_operand == kTsNumericZero || t_function.nodes[p_operand].operation == kTsNumericParameter ||
                   t_function.nodes[p_operand].operation == kTsNumericNumber;
        };
        t_node.leaves = t_leaf(t_left) && t_leaf(t_right);
        r_index = t_index;
        return true;
    }
    default:
        break;
    }

    if (TsVarref *t_varref = dynamic_cast<TsVarref *>(p_expression))
    {
        uint16_t t_slot;
        if (!t_varref->isparameterof(t_function.handler, t_slot) || t_slot >= t_function.parameter_count)
            return false;
        uint32_t t_index;
        if (!TsNumericAddNode(t_function, t_index))
            return false;
        t_function.nodes[t_index].operation = kTsNumericParameter;
        t_function.nodes[t_index].slot = uint8_t(t_slot);
        r_index = t_index;
        return true;
    }

    if (TsLiteralNumber *t_literal = dynamic_cast<TsLiteralNumber *>(p_expression))
    {
        if (!TsNumericLiteralIsPlain(t_literal))
            return false;
        uint32_t t_index;
        if (!TsNumericAddNode(t_function, t_index))
            return false;
        t_function.nodes[t_index].operation = kTsNumericNumber;
        t_function.nodes[t_index].number = t_literal->getparsednumber();
        t_function.nodes[t_index].literal = p_number_expected ? nullptr : t_literal;
        r_index = t_index;
        return true;
    }

    if (TsFuncref *t_call = dynamic_cast<TsFuncref *>(p_expression))
    {
        TsHandlerlist *t_list = t_function.handler->gethandlerlist();
        TsHandler *t_callee = nullptr;
        if (t_list == nullptr || t_list->findhandler(HT_FUNCTION, t_call->getname(), t_callee) != ES_NORMAL)
            return false;
        TsNumericFunction *t_form = TsNumericMake(x_maker, t_callee);
        if (t_form == nullptr)
            return false;
        // The arguments, each evaluated in the caller's state.
        uint32_t t_arguments[kTsNumericArgumentLimit];
        uint32_t t_count = 0;
        for (TsParameter *t_param = t_call->getarguments(); t_param != nullptr; t_param = t_param->getnext())
        {
            if (t_count == kTsNumericArgumentLimit ||
                !TsNumericMakeExpression(x_maker, t_param->getexp(), p_number_expected, t_arguments[t_count]))
                return false;
            t_count++;
        }
        if (t_count != TsNumericFunctionParameterCount(t_form))
            return false;
        // The arguments are a run of nodes, each referring to the
        // expression made above.
        uint32_t t_first = 0;
        for (uint32_t i = 0; i < t_count; i++)
        {
            uint32_t t_index;
            if (!TsNumericAddNode(t_function, t_index))
                return false;
            if (i == 0)
                t_first = t_index;
            t_function.nodes[t_index].operation = kTsNumericArgument;
            t_function.nodes[t_index].left = t_arguments[i];
        }
        uint32_t t_index;
        if (!TsNumericAddNode(t_function, t_index))
            return false;
        TsNumericNode &t_node = t_function.nodes[t_index];
        t_node.operation = kTsNumericCall;
        t_node.callee = t_form;
        t_node.count = uint8_t(t_count);
        t_node.first = t_first;
        r_index = t_index;
        return true;
    }
    return false;
}

bool TsNumericMakeStatements(TsNumericMaker &x_maker, TsStatement *p_first, uint32_t p_after, uint32_t &r_first);

// Statement [p_statement] into node [p_index], made already with its next.
bool TsNumericMakeStatement(TsNumericMaker &x_maker, TsStatement *p_statement, uint32_t p_index)
{
    TsNumericFunction &t_function = *x_maker.function;
    TsNumericDepth t_depth(x_maker);
    if (!t_depth.allowed())
        return false;
    if (TsReturn *t_return = dynamic_cast<TsReturn *>(p_statement))
    {
        TsExpression *t_value;
        uint32_t t_expression;
        if (!t_return->getplainvalue(t_value) || !TsNumericMakeExpression(x_maker, t_value, false, t_expression))
            return false;
        t_function.nodes[p_index].operation = kTsNumericReturn;
        t_function.nodes[p_index].left = t_expression;
        return true;
    }
    if (TsIf *t_if = dynamic_cast<TsIf *>(p_statement))
    {
        TsExpression *t_condition = t_if->getcondition();
        uint32_t t_next = t_function.nodes[p_index].next;
        uint32_t t_left, t_right, t_then, t_else;
        if (t_condition == nullptr || t_condition->getcomparisonanswers() == 0 ||
            !TsNumericMakeExpression(x_maker, t_condition->getleft(), false, t_left) ||
            !TsNumericMakeExpression(x_maker, t_condition->getright(), false, t_right) ||
            !TsNumericMakeStatements(x_maker, t_if->getthen(), t_next, t_then) ||
            !TsNumericMakeStatements(x_maker, t_if->getelse(), t_next, t_else))
            return false;
        TsNumericNode &t_node = t_function.nodes[p_index];
        t_node.operation = kTsNumericIf;
        t_node.answers = t_condition->getcomparisonanswers();
        t_node.left = t_left;
        t_node.right = t_right;
        t_node.first = t_then;
        t_node.other = t_else;
        return true;
    }
    return false;
}

// The statements of the list at [p_first] as a run of nodes, the last
// followed by [p_after]; their own operands follow them. [r_first]: the
// first, or [p_after] for an empty list.
bool TsNumericMakeStatements(TsNumericMaker &x_maker, TsStatement *p_first, uint32_t p_after, uint32_t &r_first)
{
    uint32_t t_count = 0;
    for (TsStatement *t_statement = p_first; t_statement != nullptr; t_statement = t_statement->getnext())
        t_count++;
    r_first = p_after;
    for (uint32_t i = 0; i < t_count; i++)
    {
        uint32_t t_index;
        if (!TsNumericAddNode(*x_maker.function, t_index))
            return false;
        if (i == 0)
            r_first = t_index;
        x_maker.function->nodes[t_index].next = i + 1 < t_count ? t_index + 1 : p_after;
    }
    uint32_t t_index = r_first;
    for (TsStatement *t_statement = p_first; t_statement != nullptr; t_statement = t_statement->getnext(), t_index++)
        if (!TsNumericMakeStatement(x_maker, t_statement, t_index))
            return false;
    return true;
}

// The form of [p_handler], made now unless it is made or being made (a
// recursion: the form being made is the callee).
TsNumericFunction *TsNumericMake(TsNumericMaker &x_maker, TsHandler *p_handler)
{
    switch (p_handler->getnumericstate())
    {
    case kTsHandlerNumericMade:
    case kTsHandlerNumericMaking:
        return p_handler->getnumeric();
    case kTsHandlerNumericNone:
        return nullptr;
    default:
        break;
    }
    // Only plain functions: no parameter by reference, no pass, no
    // property handler.
    if (p_handler->gettype() != HT_FUNCTION || !p_handler->bindsintoframe() ||
        p_handler->getparamcount() > kTsNumericArgumentLimit)
    {
        p_handler->setnumeric(kTsHandlerNumericNone, nullptr);
        return nullptr;
    }
    void *t_block;
    if (!TsMemoryNew(sizeof(TsNumericFunction), t_block))
        return nullptr;
    TsNumericFunction *t_function = static_cast<TsNumericFunction *>(t_block);
    t_function->handler = p_handler;
    t_function->parameter_count = p_handler->getparamcount();
    if (!x_maker.made.Push(p_handler))
    {
        TsMemoryDelete(t_function);
        return nullptr;
    }
    p_handler->setnumeric(kTsHandlerNumericMaking, t_function);

    TsNumericFunction *t_outer = x_maker.function;
    x_maker.function = t_function;
    bool t_made = TsNumericMakeStatements(x_maker, p_handler->getstatements(), kTsNumericEnd, t_function->body);
    x_maker.function = t_outer;
    if (!t_made)
    {
        // Undone with the rest of the making.
        p_handler->setnumeric(kTsHandlerNumericNone, t_function);
        return nullptr;
    }
    return t_function;
}

// Whether [p_function] calls a function without a form.
bool TsNumericCallsNone(const TsNumericFunction *p_function)
{
    for (uindex_t i = 0; i < p_function->node_count; i++)
        if (p_function->nodes[i].operation == kTsNumericCall &&
            p_function->nodes[i].callee->handler->getnumericstate() == kTsHandlerNumericNone)
            return true;
    return false;
}

} // namespace

TsNumericFunction *TsNumericFunctionOf(TsHandler *p_handler)
{
    if (p_handler->getnumericstate() == kTsHandlerNumericMade)
        return p_handler->getnumeric();
    if (p_handler->getnumericstate() != kTsHandlerNumericUnknown)
        return nullptr;
    TsNumericMaker t_maker;
    t_maker.function = nullptr;
    t_maker.depth = 0;
    // The answer is read from the handler's state once the making is done:
    // memory that ran out making its own form leaves it to be tried again.
    TsNumericMake(t_maker, p_handler);
    // A form made in a making that failed may call one that has none (a
    // recursion through a handler found to have none after the call was
    // made): it has none either, and so on up.
    bool t_changed = true;
    while (t_changed)
    {
        t_changed = false;
        for (TsHandler *t_handler : t_maker.made)
            if (t_handler->getnumericstate() == kTsHandlerNumericMaking && TsNumericCallsNone(t_handler->getnumeric()))
            {
                t_handler->setnumeric(kTsHandlerNumericNone, t_handler->getnumeric());
                t_changed = true;
            }
    }
    // The forms of handlers with none are freed only now, when no form
    // refers to them any more.
    for (TsHandler *t_handler : t_maker.made)
        if (t_handler->getnumericstate() == kTsHandlerNumericMaking)
            t_handler->setnumeric(kTsHandlerNumericMade, t_handler->getnumeric());
    for (TsHandler *t_handler : t_maker.made)
        if (t_handler->getnumericstate() == kTsHandlerNumericNone && t_handler->getnumeric() != nullptr)
        {
            TsNumericFunctionDelete(t_handler->getnumeric());
            t_handler->setnumeric(kTsHandlerNumericNone, nullptr);
        }
    return p_handler->getnumericstate() == kTsHandlerNumericMade ? p_handler->getnumeric() : nullptr;
}

void TsNumericFunctionDelete(TsNumericFunction *p_function)
{
    if (p_function == nullptr)
        return;
    TsMemoryDeleteArray(p_function->nodes);
    TsMemoryDelete(p_function);
}

uint16_t TsNumericFunctionParameterCount(const TsNumericFunction *p_function)
{
    return p_function->parameter_count;
}

// [SECTION] Validation

bool TsNumericFunctionKnownValidity(const TsNumericFunction *p_function, TsObject *p_object, uint64_t p_serial,
                                    bool &r_valid)
{
    if (p_function->valid_serial != p_serial || p_function->valid_object != p_object)
        return false;
    r_valid = p_function->valid;
    return true;
}

namespace
{

// [p_function] and the forms it calls, each once, into [x_forms]; a
// worklist, so that a long chain of calls takes no machine stack.
bool TsNumericCollect(TsNumericFunction *p_function, TsGrowableArray<TsNumericFunction *> &x_forms)
{
    if (!x_forms.Push(p_function))
        return false;
    p_function->visiting = true;
    for (size_t t_next = 0; t_next < x_forms.Count(); t_next++)
    {
        const TsNumericFunction *t_form = x_forms[t_next];
        for (uindex_t i = 0; i < t_form->node_count; i++)
        {
            TsNumericFunction *t_callee = t_form->nodes[i].callee;
            if (t_form->nodes[i].operation != kTsNumericCall || t_callee->visiting)
                continue;
            if (!x_forms.Push(t_callee))
                return false;
            t_callee->visiting = true;
        }
    }
    return true;
}

} // namespace

bool TsNumericFunctionValidate(TsNumericFunction *p_function, TsObject *p_object, uint64_t p_serial,
                               bool (*p_reaches)(TsObject *p_object, TsHandler *p_handler), bool &r_valid)
{
    TsGrowableArray<TsNumericFunction *> t_forms;
    bool t_collected = TsNumericCollect(p_function, t_forms);
    bool t_valid = true;
    for (TsNumericFunction *t_form : t_forms)
    {
        t_form->visiting = false;
        if (t_collected && t_valid && t_form != p_function)
            t_valid = p_reaches(p_object, t_form->handler);
    }
    // The handler's own name is asked for too: a call of it, made where
    // this run starts again, must reach it as the call that started it did.
    if (t_collected && t_valid)
        t_valid = p_reaches(p_object, p_function->handler);
    if (t_collected)
    {
        // Every form collected calls only forms collected: when all of them
        // are reached, each of them is valid on its own.
        for (TsNumericFunction *t_form : t_forms)
            if (t_valid || t_form == p_function)
            {
                t_form->valid_object = p_object;
                t_form->valid_serial = p_serial;
                t_form->valid = t_valid;
            }
    }
    r_valid = t_valid;
    return t_collected;
}

// [SECTION] The runner

namespace
{

struct TsNumericRun
{
    uintptr_t stack_floor;
    uint32_t depth_room;
    uint32_t depth;
    uint32_t deepest;
};

bool TsNumericEval(TsNumericRun &x_run, const TsNumericNode *p_nodes, uint32_t p_index,
                   const TsNumericValue *p_parameters, TsNumericValue &r_value);

// The number of a leaf operand: a parameter, a number, the missing left
// operand.
__attribute__((always_inline)) inline double TsNumericLeaf(const TsNumericNode *p_nodes, uint32_t p_index,
                                                          const TsNumericValue *p_parameters)
{
    if (p_index == kTsNumericZero)
        return 0;
    const TsNumericNode &t_node = p_nodes[p_index];
    return t_node.operation == kTsNumericParameter ? p_parameters[t_node.slot].number : t_node.number;
}

// The operation of arithmetic node [p_node] on two numbers; false where
// the usual run fails: a product at the engine's infinity.
__attribute__((always_inline)) inline bool TsNumericArithmetic(const TsNumericNode &p_node, double p_left,
                                                               double p_right, TsNumericValue &r_value)
{
    double t_result = p_node.operation == kTsNumericAdd        ? p_left + p_right
                      : p_node.operation == kTsNumericSubtract ? p_left - p_right
                                                               : p_left * p_right;
    if (p_node.operation == kTsNumericMultiply && t_result == Tsinfinity)
        return false;
    r_value = TsNumericValue{t_result, nullptr};
    return true;
}

// The value of expression [p_index]: leaves and arithmetic on leaves at
// once, the rest evaluated.
__attribute__((always_inline)) inline bool TsNumericValueOf(TsNumericRun &x_run, const TsNumericNode *p_nodes,
                                                            uint32_t p_index, const TsNumericValue *p_parameters,
                                                            TsNumericValue &r_value)
{
    const TsNumericNode &t_node = p_nodes[p_index];
    if (t_node.operation == kTsNumericParameter)
    {
        r_value = p_parameters[t_node.slot];
        return true;
    }
    if (t_node.operation == kTsNumericNumber)
    {
        r_value = TsNumericValue{t_node.number, t_node.literal};
        return true;
    }
    if (t_node.leaves)
        return TsNumericArithmetic(t_node, TsNumericLeaf(p_nodes, t_node.left, p_parameters),
                                   TsNumericLeaf(p_nodes, t_node.right, p_parameters), r_value);
    return TsNumericEval(x_run, p_nodes, p_index, p_parameters, r_value);
}

// The number operand [p_index] gives arithmetic or a comparison.
__attribute__((always_inline)) inline bool TsNumericOperand(TsNumericRun &x_run, const TsNumericNode *p_nodes,
                                                            uint32_t p_index, const TsNumericValue *p_parameters,
                                                            double &r_number)
{
    // Leaves are read as their numbers alone (a value read whole just
    // after its two halves were stored would wait for the stores).
    if (p_index == kTsNumericZero)
    {
        r_number = 0;
        return true;
    }
    const TsNumericNode &t_node = p_nodes[p_index];
    if (t_node.operation == kTsNumericParameter)
    {
        r_number = p_parameters[t_node.slot].number;
        return true;
    }
    if (t_node.operation == kTsNumericNumber)
    {
        r_number = t_node.number;
        return true;
    }
    TsNumericValue t_value;
    if (!TsNumericValueOf(x_run, p_nodes, p_index, p_parameters, t_value))
        return false;
    r_number = t_value.number;
    return true;
}

// The run of [p_function]'s body with [p_arguments]: true with the answer
// of its return.
__attribute__((always_inline)) inline bool TsNumericRunBody(TsNumericRun &x_run, const TsNumericFunction *p_function,
                                                            const TsNumericValue *p_arguments, TsNumericValue &r_result)
{
    const TsNumericNode *t_nodes = p_function->nodes;
    uint32_t t_at = p_function->body;
    while (t_at != kTsNumericEnd)
    {
        const TsNumericNode &t_statement = t_nodes[t_at];
        if (t_statement.operation == kTsNumericReturn)
            return TsNumericValueOf(x_run, t_nodes, t_statement.left, p_arguments, r_result);
        // An if: the comparison of two numbers, as the usual run's direct
        // comparison answers it. A NaN is left to the usual run, which may
        // compare it as text.
        double t_left, t_right;
        if (!TsNumericOperand(x_run, t_nodes, t_statement.left, p_arguments, t_left) ||
            !TsNumericOperand(x_run, t_nodes, t_statement.right, p_arguments, t_right) ||
            __builtin_isnan(t_left) || __builtin_isnan(t_right))
            return false;
        int32_t t_order = TsComparisonOrderNumbers(t_left, t_right);
        t_at = ((t_statement.answers >> (t_order + 1)) & 1) != 0 ? t_statement.first : t_statement.other;
    }
    // A run that ends without a return answers empty: the usual run's.
    return false;
}

// A call of [p_function]: counted in the abort key's rhythm as the usual
// call is, within the depth and the stack's room.
__attribute__((always_inline)) inline bool TsNumericCall(TsNumericRun &x_run, const TsNumericFunction *p_function,
                                                         const TsNumericValue *p_arguments, TsNumericValue &r_result)
{
    uint32_t t_passes = Tscontrolabortkeypasses.load(std::memory_order_relaxed) + 1;
    if (__builtin_expect(t_passes >= Tsabortkeyperiod, 0))
    {
        // The usual run looks at the abort key and a request waiting now:
        // with either, it is left to do so.
        if (TsControlAbortKeyIsDown() || TsSignalsTerminationPending())
            return false;
        t_passes = 0;
    }
    Tscontrolabortkeypasses.store(t_passes, std::memory_order_relaxed);
    if (__builtin_expect(x_run.depth >= x_run.depth_room ||
                             reinterpret_cast<uintptr_t>(__builtin_frame_address(0)) <= x_run.stack_floor,
                         0))
        return false;
    x_run.depth++;
    if (x_run.depth > x_run.deepest)
        x_run.deepest = x_run.depth;
    bool t_returned = TsNumericRunBody(x_run, p_function, p_arguments, r_result);
    x_run.depth--;
    return t_returned;
}

bool TsNumericEval(TsNumericRun &x_run, const TsNumericNode *p_nodes, uint32_t p_index,
                   const TsNumericValue *p_parameters, TsNumericValue &r_value)
{
    const TsNumericNode &t_node = p_nodes[p_index];
    switch (t_node.operation)
    {
    case kTsNumericParameter:
        r_value = p_parameters[t_node.slot];
        return true;
    case kTsNumericNumber:
        r_value = TsNumericValue{t_node.number, t_node.literal};
        return true;
    case kTsNumericAdd:
    case kTsNumericSubtract:
    case kTsNumericMultiply:
    {
        double t_left, t_right;
        return TsNumericOperand(x_run, p_nodes, t_node.left, p_parameters, t_left) &&
               TsNumericOperand(x_run, p_nodes, t_node.right, p_parameters, t_right) &&
               TsNumericArithmetic(t_node, t_left, t_right, r_value);
    }
    case kTsNumericCall:
    {
        TsNumericValue t_arguments[kTsNumericArgumentLimit];
        for (uint32_t i = 0; i < t_node.count; i++)
            if (!TsNumericValueOf(x_run, p_nodes, p_nodes[t_node.first + i].left, p_parameters, t_arguments[i]))
                return false;
        return TsNumericCall(x_run, t_node.callee, t_arguments, r_value);
    }
    default:
        return false;
    }
}

} // namespace

bool TsNumericFunctionRun(const TsNumericFunction *p_function, const TsNumericValue *p_arguments,
                          const TsNumericLimits &p_limits, TsNumericValue &r_result, uint32_t &r_depth)
{
    // The call itself was counted by the usual call that started it.
    TsNumericRun t_run{p_limits.stack_floor, p_limits.depth_room, 1, 1};
    if (t_run.depth > t_run.depth_room ||
        reinterpret_cast<uintptr_t>(__builtin_frame_address(0)) <= t_run.stack_floor)
        return false;
    bool t_returned = TsNumericRunBody(t_run, p_function, p_arguments, r_result);
    r_depth = t_run.deepest;
    return t_returned;
}
