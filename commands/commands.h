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
class TsHandler;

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

// The commands by their command codes (the value commands here, the others
// through the creators below); null for a code no command is built for.
TsStatement *TsCommandsCreate(uint16_t p_code);
// do, debugdo, wait, quit, include, require, assert and breakpoint; null for
// any other code.
TsStatement *TsScriptControlCommandsCreate(uint16_t p_code);
// send, call, dispatch, insert and cancel; null for any other code.
TsStatement *TsMessageCommandsCreate(uint16_t p_code);
// start, stop, library and release; null for any other code.
TsStatement *TsStartStopCommandsCreate(uint16_t p_code);
// edit; null for any other code.
TsStatement *TsIdeCommandsCreate(uint16_t p_code);
// convert; null for any other code.
TsStatement *TsCommandsCreateConvert(uint16_t p_code);
// choose, reset, domenu and resolve; null for any other code.
TsStatement *TsCommandsCreateTools(uint16_t p_code);
// flip, rotate, crop and prepare; null for any other code.
TsStatement *TsCommandsCreateImages(uint16_t p_code);
// play and record; null for any other code.
TsStatement *TsCommandsCreateMedia(uint16_t p_code);
// prepare's clip forms (prepare [videoclip] clip ..., prepare video file),
// read with the play command's words.
TsStatement *TsCommandsCreatePrepareClip();
// replace, undo and redo; null for any other code.
TsStatement *TsCommandsCreateReplaceUndo(uint16_t p_code);

// The stream commands (open, close, read, write, seek, kill, secure) and
// launch and rename by their command codes; null for any other code.
TsStatement *TsCommandsCreateFile(uint16_t p_code);
// copy, cut and paste by their command codes; null for any other.
TsStatement *TsCommandsCreateClipboard(uint16_t p_code);
// select, group, ungroup and relayer by their command codes; null for any
// other.
TsStatement *TsCommandsCreateEditing(uint16_t p_code);
// place; null for any other code.
TsStatement *TsCommandsCreatePlace(uint16_t p_code);
// find, mark, unmark and sort by their command codes; null for any other.
TsStatement *TsCommandsCreateFindSort(uint16_t p_code);
// create (also spelled new), clone and the object state commands by their
// command codes; null for any other.
TsStatement *TsCommandsCreateObjects(uint16_t p_code);
// clone, enable, disable, hilite, unhilite, define and undefine by their
// command codes (object_commands.cpp); null for any other.
TsStatement *TsCommandsCreateObjectCommands(uint16_t p_code);
// move and beep by their command codes; null for any other.
TsStatement *TsCommandsCreateMove(uint16_t p_code);
// click, drag, type, focus, grab, reply and request by their command
// codes; null for any other.
TsStatement *TsCommandsCreateInput(uint16_t p_code);
// accept (connections, datagrams, secure connections on a port).
TsStatement *TsCommandsCreateAccept(uint16_t p_code);
// load, unload and post (URLs offered to the running object's scripts).
TsStatement *TsCommandsCreateUrl(uint16_t p_code);
// show, hide, lock, unlock and visual (effect) by their command codes; null
// for any other.
TsStatement *TsCommandsCreateShowLock(uint16_t p_code);
// save and revert by their command codes; null for any other.
TsStatement *TsCommandsCreateStackFiles(uint16_t p_code);
// answer and ask by their command codes; null for any other.
TsStatement *TsCommandsCreateDialog(uint16_t p_code);
// go, push, pop, toplevel, modeless, palette, modal, sheet and drawer by
// their command codes; null for any other.
TsStatement *TsCommandsCreateNavigation(uint16_t p_code);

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
    // The in-place form of a number into a plain variable holding a number;
    // false, with nothing done, when the command takes the general way.
    bool execnumbers(TsExecContext &ctxt);
    // The source's number as TsExpressionEvalNumber reads it.
    bool evalsource(TsExecContext &ctxt, double &r_number);
    // A number written in the script into a plain variable holding a
    // number, the counting loop's "add 1 to x": the number the literal
    // gives while a number is expected was read at parse, so nothing is
    // evaluated. False, with nothing done, for a variable of another kind.
    bool execconstant(TsExecContext &ctxt);
    // Every form but execconstant's; out of line, so that the constant's
    // form saves no registers for the others.
    __attribute__((noinline)) void execother(TsExecContext &ctxt);
    // A number literal or a variable holding a number into an element keyed
    // by one, holding a number or numeric text; false, with nothing done
    // that shows, when the command takes the general way.
    __attribute__((noinline)) bool execelement(TsExecContext &ctxt);
    // The general way: source and destination evaluated as values, numbers
    // or arrays; out of line, so that the in-place form stays small.
    __attribute__((noinline)) void execvalues(TsExecContext &ctxt);

    const TsArithmeticCommandInfo &m_info;
    TsExpression *m_source = nullptr;
    TsChunk *m_chunk = nullptr;   // the destination chunk, or none
    TsVarref *m_varref = nullptr; // owned without a chunk, else the chunk's own
    bool m_elementsource = false; // the source is a handler local's element keyed by a variable
    bool m_constantsource = false; // the source is a number literal into a plain variable: m_constant
    uint8_t m_counting = 0;         // 1 for add, 2 for subtract (their operations run inline), else 0
    uint8_t m_plaincounting = 0;    // m_counting for a literal into a plain local of the handler, else 0
    double m_constant = 0;          // the literal's number while a number is expected
    double m_plainstep = 0;         // what m_plaincounting adds: the constant, negated for subtract
    TsHandler *m_plainhandler = nullptr; // with m_plaincounting: the handler of the plain local and its index
    uint16_t m_plainindex = 0;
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

// "encrypt" / "decrypt" source "using" ("rsa" "with" ("public" | "private")
// "key" key ["and" "passphrase" passphrase] | cipher "with" ["key" |
// ["password"]] key ["and" "salt" salt] ["and" "iv" iv] ["at" bits "bit"]).
// The output goes into "it", failures into the result.
class TsEncryptionOp : public TsStatement
{
public:
    explicit TsEncryptionOp(bool p_decrypt);
    ~TsEncryptionOp() override;
    Parse_status parse(TsScriptPoint &sp) override;
    void exec_ctxt(TsExecContext &ctxt) override;

    static constexpr uint8_t kTsRsaKeyPublic = 0;
    static constexpr uint8_t kTsRsaKeyPrivate = 2;

private:
    TsExpression *m_source = nullptr;
    TsExpression *m_cipher = nullptr;
    TsExpression *m_key = nullptr; // the key or the password
    TsExpression *m_bits = nullptr;
    TsExpression *m_salt = nullptr;
    TsExpression *m_iv = nullptr;
    TsExpression *m_rsa_key = nullptr;
    TsExpression *m_passphrase = nullptr;
    bool m_password = false;
    bool m_rsa = false;
    uint8_t m_rsa_key_kind = kTsRsaKeyPublic;
    bool m_decrypt;
};

class TsCipherEncrypt : public TsEncryptionOp
{
public:
    TsCipherEncrypt() : TsEncryptionOp(false) {}
};

class TsCipherDecrypt : public TsEncryptionOp
{
public:
    TsCipherDecrypt() : TsEncryptionOp(true) {}
};

// "filter" [("lines" | "items") "of"] container-or-expression ("with" |
// "matching" | "without" | "not" "matching") ["regex" | "wildcard"]
// ["pattern"] pattern ["into" destination]. The kept text goes into the
// destination, else back into the container, else into "it".
class TsFilter : public TsStatement
{
public:
    TsFilter() = default;
    ~TsFilter() override;
    Parse_status parse(TsScriptPoint &sp) override;
    void exec_ctxt(TsExecContext &ctxt) override;

private:
    TsChunk *m_container = nullptr; // the source when it is a container
    TsExpression *m_source = nullptr; // the source otherwise
    TsExpression *m_pattern = nullptr;
    TsChunk *m_target = nullptr;
    bool m_lines = true; // else items
    bool m_without = false;
    bool m_regex = false; // else wildcard
};

// "import" kind ...: a snapshot of the screen, a stack window or an object,
// or an image, clip, EPS or old stack from a file.
class TsImport : public TsStatement
{
public:
    TsImport() = default;
    ~TsImport() override;
    Parse_status parse(TsScriptPoint &sp) override;
    void exec_ctxt(TsExecContext &ctxt) override;

private:
    uint16_t m_kind = 0; // the export table's code of the kind word
    TsExpression *m_rect_or_file = nullptr;
    TsExpression *m_stack_or_mask = nullptr;
    TsExpression *m_display = nullptr;
    TsChunk *m_object = nullptr; // the snapshot's object, or the target
    TsExpression *m_size = nullptr;
    bool m_with_effects = true;
};

// "export" [kind | image] ... "to" (file | destination) ["with" kind mask]
// ["as" format [palette]]: a snapshot or an image in a format.
class TsExport : public TsStatement
{
public:
    TsExport() = default;
    ~TsExport() override;
    Parse_status parse(TsScriptPoint &sp) override;
    void exec_ctxt(TsExecContext &ctxt) override;

private:
    Parse_status parsesnapshot(TsScriptPoint &sp);
    Parse_status parseformat(TsScriptPoint &sp);

    uint16_t m_kind = 0;
    uint16_t m_format = 0;
    TsExpression *m_rect = nullptr;
    TsExpression *m_stack = nullptr;
    TsExpression *m_display = nullptr;
    TsExpression *m_file = nullptr;
    TsExpression *m_mask_file = nullptr;
    uint8_t m_palette_kind = 0; // 0 none, 1 standard, 2 optimized, 3 custom
    TsExpression *m_palette = nullptr;
    TsExpression *m_color_count = nullptr;
    TsChunk *m_object = nullptr;
    TsChunk *m_destination = nullptr;
    TsExpression *m_size = nullptr;
    TsExpression *m_metadata = nullptr;
    bool m_with_effects = true;
};

// The encrypt, decrypt, filter, import and export commands by their codes;
// null for any other code.
TsStatement *TsCommandsCreateData(uint16_t p_code);
// print; null for any other code.
TsStatement *TsCommandsCreatePrint(uint16_t p_code);

#endif
