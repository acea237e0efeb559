// The two operators with a grammar of their own: "is" (equality, type tests,
// membership, containment) and "there is" (existence of files, folders,
// processes and objects). Their parse reads the words that follow and picks
// the test the node makes.

#ifndef TS_SCRIPT_IS_THERE_H
#define TS_SCRIPT_IS_THERE_H

#include "script/expression.h"

// The test a TsIs node makes.
enum TsIsForm : uint8_t
{
    kTsIsFormAmong = 1,
    kTsIsFormNotAmong = 2,
    kTsIsFormIs = 3, // equality, and the positive form of a type test
    kTsIsFormIn = 4,
    kTsIsFormIsNot = 5,
    kTsIsFormNotIn = 6,
    kTsIsFormWithin = 7,
    kTsIsFormNotWithin = 8,
    kTsIsFormAmongDragData = 9,
    kTsIsFormNotAmongDragData = 10,
    kTsIsFormAmongClipboardData = 11,
    kTsIsFormNotAmongClipboardData = 12,
};

// The type words of "is a" tests (the validation table's codes).
enum TsValidationType : uint8_t
{
    kTsValidationNone = 0,
    kTsValidationColor = 2,
    kTsValidationDate = 3,
    kTsValidationInteger = 4,
    kTsValidationBoolean = 5,
    kTsValidationNumber = 6,
    kTsValidationPoint = 7,
    kTsValidationRect = 8,
    kTsValidationArray = 9,
    kTsValidationAscii = 10,
};

class TsIs : public TsExpression
{
public:
    TsIs();
    ~TsIs() override;
    // Reads what follows "is"; answers operand consumed when the node needs
    // no right operand (type tests, "among the keys of the dragData").
    Parse_status parse(TsScriptPoint &sp, bool p_the) override;
    void eval_ctxt(TsExecContext &ctxt, TsExecValue &r_value) override;

    TsIsForm getform() const { return m_form; }
    TsValidationType getvalidation() const { return m_validation; }
    uint16_t getchunktype() const { return m_chunk_type; }

private:
    void evalamong(TsExecContext &ctxt, bool &r_result);
    // The value [p_operand] gives, borrowed, when reading it has no effect
    // and needs no evaluation: a plain variable's value, or the text of a
    // constant or quoted text ([p_fixed]) kept from its first evaluation;
    // null otherwise.
    static TsValueRef peekoperand(TsExecContext &ctxt, TsExpression *p_operand, TsValueRef p_fixed);
    // Keeps [p_value], what [p_operand] gave, when the operand is a constant
    // or a quoted text giving a text: it gives the same every time.
    static void keepfixed(TsExpression *p_operand, TsValueRef p_value, TsValueRef &x_fixed, bool &x_checked);

    TsIsForm m_form;
    TsValidationType m_validation;
    uint16_t m_chunk_type; // the plural chunk word after "among", kChunkTermKeys for "keys"
    bool m_fixed_checked = false;         // the operands were looked at for keepfixed
    TsValueRef m_fixed_left = nullptr;    // owned: the left operand's fixed text, if it has one
    TsValueRef m_fixed_right = nullptr;   // owned: the same for the right
};

// The resource kinds "there is a" names.
enum TsThereKind : uint8_t
{
    kTsThereKindNone = 0,
    kTsThereKindFolder = 1,
    kTsThereKindFile = 2,
    kTsThereKindProcess = 3,
    kTsThereKindUrl = 4,
};

class TsThere : public TsExpression
{
public:
    TsThere();
    ~TsThere() override;
    // Reads "is", an optional "not", an optional article and the resource
    // word with its operand, or an object reference; always answers operand
    // consumed on success.
    Parse_status parse(TsScriptPoint &sp, bool p_the) override;
    void eval_ctxt(TsExecContext &ctxt, TsExecValue &r_value) override;

    TsThereKind getkind() const { return m_kind; }
    TsIsForm getform() const { return m_form; }

private:
    TsIsForm m_form; // 3 "there is", 5 "there is not"
    TsThereKind m_kind;
    TsExpression *m_object; // the object reference of "there is a button 1"; null for the resource kinds
};

#endif
