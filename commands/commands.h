// The script commands: statement nodes that parse their own syntax and run
// through the exec modules. The statement factory makes them by code.

#ifndef TS_COMMANDS_COMMANDS_H
#define TS_COMMANDS_COMMANDS_H

#include "script/error_codes.h"
#include "script/keywords.h"
#include "script/statement.h"

class TsChunk;
class TsProperty;
class TsVarref;

// "set [the] property to value".
class TsSet : public TsStatement
{
public:
    TsSet();
    ~TsSet() override;
    Parse_status parse(TsScriptPoint &sp) override;
    void exec_ctxt(TsExecContext &ctxt) override;

private:
    TsProperty *m_target;  // the property assigned
    TsExpression *m_value; // the value
};

// The value commands (put, get, delete of variables and their chunks) by
// their command codes; null for any other code.
TsStatement *TsCommandsCreate(uint16_t p_code);

// "combine" and "split": variable ("with" | "by" | "using") (element
// delimiter ["and" key delimiter] | "row" | "column") ["as" "set"].
class TsArrayOp : public TsStatement
{
public:
    explicit TsArrayOp(bool p_combine);
    ~TsArrayOp() override;
    Parse_status parse(TsScriptPoint &sp) override;
    void exec_ctxt(TsExecContext &ctxt) override;

    // The flags word: the direction, the delimiter source (0 the
    // expressions, 1 the row, 2 the column delimiter) and the form (0 plain,
    // 1 as set).
    static constexpr uint16_t kTsArrayOpCombine = 1 << 0;
    static constexpr uint16_t kTsArrayOpSourceShift = 1;
    static constexpr uint16_t kTsArrayOpRow = 1;
    static constexpr uint16_t kTsArrayOpColumn = 2;
    static constexpr uint16_t kTsArrayOpFormShift = 5;
    static constexpr uint16_t kTsArrayOpAsSet = 1;

private:
    TsVarref *m_varref;      // the variable, with its subscripts
    TsExpression *m_element; // the element delimiter, or none
    TsExpression *m_key;     // the key delimiter, or none
    uint16_t m_flags;
};

class TsCombine : public TsArrayOp
{
public:
    TsCombine() : TsArrayOp(true) {}
};

class TsSplit : public TsArrayOp
{
public:
    TsSplit() : TsArrayOp(false) {}
};

// "union" and "intersect": variable ("with" | "by") expression
// ["recursively"].
class TsSetOp : public TsStatement
{
public:
    explicit TsSetOp(bool p_intersect);
    ~TsSetOp() override;
    Parse_status parse(TsScriptPoint &sp) override;
    void exec_ctxt(TsExecContext &ctxt) override;

    static constexpr uint8_t kTsSetOpIntersect = 1 << 0;
    static constexpr uint8_t kTsSetOpRecursive = 1 << 2;

private:
    TsVarref *m_varref;     // the destination array variable
    TsExpression *m_source; // the source array
    uint8_t m_flags;
};

class TsArrayUnionCmd : public TsSetOp
{
public:
    TsArrayUnionCmd() : TsSetOp(false) {}
};

class TsArrayIntersectCmd : public TsSetOp
{
public:
    TsArrayIntersectCmd() : TsSetOp(true) {}
};

// What tells the four arithmetic commands apart: the connecting word's
// token type, their error numbers and their operations (the source first
// for number and number and for array and array; the array first for array
// and number).
struct TsArithmeticCommandInfo
{
    Token_type word;
    Parse_errors parse_source, parse_word, parse_destination;
    Exec_errors exec_source, exec_destination, exec_array_into_number, exec_store;
    void (*numbers)(TsExecContext &, double, double, double &);
    void (*array_number)(TsExecContext &, TsArrayRef, double, TsArrayRef &);
    void (*arrays)(TsExecContext &, TsArrayRef, TsArrayRef, TsArrayRef &);
};
extern const TsArithmeticCommandInfo kTsAddInfo, kTsSubtractInfo, kTsMultiplyInfo, kTsDivideInfo;

// "add" expression "to" container, "subtract" expression "from" container,
// "multiply" / "divide" container preposition expression.
class TsArithmeticCommand : public TsStatement
{
public:
    explicit TsArithmeticCommand(const TsArithmeticCommandInfo &p_info);
    ~TsArithmeticCommand() override;
    Parse_status parse(TsScriptPoint &sp) override;
    void exec_ctxt(TsExecContext &ctxt) override;

private:
    Parse_status parsedestination(TsScriptPoint &sp);

    const TsArithmeticCommandInfo &m_info;
    TsExpression *m_source = nullptr;
    TsChunk *m_chunk = nullptr;   // the destination chunk, or none
    TsVarref *m_varref = nullptr; // owned without a chunk, else the chunk's own
};

class TsAdd : public TsArithmeticCommand
{
public:
    TsAdd() : TsArithmeticCommand(kTsAddInfo) {}
};
class TsSubtract : public TsArithmeticCommand
{
public:
    TsSubtract() : TsArithmeticCommand(kTsSubtractInfo) {}
};
class TsMultiply : public TsArithmeticCommand
{
public:
    TsMultiply() : TsArithmeticCommand(kTsMultiplyInfo) {}
};
class TsDivide : public TsArithmeticCommand
{
public:
    TsDivide() : TsArithmeticCommand(kTsDivideInfo) {}
};

#endif
