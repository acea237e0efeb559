// The language's vocabulary as data: the 34 keyword tables that the tokenizer
// searches, selected by Script_point, and the table of named constants. A row
// gives a word a token type and a code; words in no table are names. Rows
// whose type says all carry the code 0.

#ifndef TS_SCRIPT_KEYWORDS_H
#define TS_SCRIPT_KEYWORDS_H

#include "foundation/foundation.h"

// The kind of a keyword row; parsers act on it. 1, 2 and 11 occur in no row.
enum Token_type : uint32_t
{
    kTokenTypeNone = 0,                   // sub-table rows: only the code matters
    kTokenTypeHandler = 3,                // code is a Handler_type (handler.h)
    kTokenTypeCommand = 4,                // code is a TsStatementCode (statement_codes.h)
    kTokenTypeCase = 5,
    kTokenTypeCatch = 6,
    kTokenTypeDefault = 7,
    kTokenTypeThen = 8,
    kTokenTypeElse = 9,
    kTokenTypeEnd = 10,                   // also "tool" in the tool table
    kTokenTypeThe = 12,
    kTokenTypeChunk = 13,                 // code is a Chunk_term (chunk_terms.h) in the factor table
    kTokenTypeFinally = 14,
    kTokenTypeFunction = 15,              // code is a Functions value (function_codes.h)
    kTokenTypeTool = 16,                  // code is a Tool (tools.h)
    kTokenTypeUnaryOperator = 17,         // code is a TsOperatorCode (operator_codes.h)
    kTokenTypeBinaryOperator = 18,        // code is a TsOperatorCode
    kTokenTypeUnaryOrBinaryOperator = 19, // "+" and "-": decided by position
    kTokenTypeLeftParen = 20,
    kTokenTypeRightParen = 21,
    kTokenTypeProperty = 22,              // code is a Properties value (property_codes.h)
    kTokenTypePreposition = 23,           // code is a Preposition_type
    kTokenTypeOf = 24,                    // "of", "on"
    kTokenTypeIn = 25,                    // "in"
    kTokenTypeTo = 26,                    // "to", "rel", "relative"
    kTokenTypeFrom = 27,                  // "from"
    kTokenTypeClass = 28,                 // plural chunk word or object class; code is a Chunk_term
    kTokenTypeDeclaration = 29,           // "constant", "global", "local", "var", "variable"; code is a TsStatementCode
    kTokenTypeVisualEffect = 30,
    kTokenTypeServer = 31,
};

// Selects one keyword table. The values are indices into table_pointers and
// table_sizes, and fixed: parsers name the table they read.
enum Script_point : uint32_t
{
    accept_table = 0,
    ae_table = 1,
    ask_table = 2,
    command_table = 3,
    convert_table = 4,
    encryption_table = 5,
    exit_table = 6,
    export_table = 7,
    factor_table = 8,
    find_table = 9,
    flip_table = 10,
    go_table = 11,
    handler_table = 12,
    insert_table = 13,
    lock_table = 14,
    mark_table = 15,
    mode_table = 16,
    move_table = 17,
    open_table = 18,
    play_table = 19,
    record_table = 20,
    repeat_table = 21,
    reset_table = 22,
    show_table = 23,
    sort_table = 24,
    ssl_table = 25,
    start_table = 26,
    sugar_table = 27,
    there_table = 28,
    tool_table = 29,
    unit_table = 30,
    validation_table = 31,
    visual_table = 32,
    server_table = 33,
};
constexpr uint32_t kScriptPointCount = 34;

// The preposition codes that rows of type 23 to 27 carry (12 only in the
// sugar table, 15 to 20 only in the server table).
enum Preposition_type : uint16_t
{
    kPrepositionTypeNone = 0,
    kPrepositionTypeAfter = 1,
    kPrepositionTypeAs = 2,
    kPrepositionTypeAt = 3,
    kPrepositionTypeBefore = 4,
    kPrepositionTypeFrom = 5,
    kPrepositionTypeIn = 6,
    kPrepositionTypeInto = 7, // "into" and "onto"
    kPrepositionTypeOf = 8,
    kPrepositionTypeOn = 9,
    kPrepositionTypeRelative = 10,
    kPrepositionTypeTo = 11,
    kPrepositionTypeWithout = 12,
    kPrepositionTypeBy = 13,
    kPrepositionTypeAligned = 14,
    kPrepositionTypeHeader = 15,
    kPrepositionTypeContent = 17,
    kPrepositionTypeMarkup = 18,
    kPrepositionTypeBinary = 19,
    kPrepositionTypeCookie = 20,
};

// One keyword row. The text is native (MacRoman) and lower case except for
// "cursorMovement"; matching lowers both sides, so case never matters.
struct LT
{
    const char *text; // NUL-terminated native text
    Token_type type;
    uint16_t code;    // meaning depends on the table and the type
};

// The rows of each table, ascending by their lowered bytes, and their counts.
extern const LT *const table_pointers[kScriptPointCount];
extern const uint16_t table_sizes[kScriptPointCount];

// One named constant: its string, and its number or DBL_MAX when it has none
// (such a constant evaluates to its string).
struct TsConstantRow
{
    const char *name;   // NUL-terminated native text, lower case
    const char *string; // NUL-terminated native text
    double number;
};

extern const TsConstantRow constant_table[];
extern const uint16_t constant_table_size;

// No row is this long, so a longer token can be rejected without a search.
constexpr uindex_t kKeywordMaxLength = 32;

// Finds the row of [p_table] whose text equals the [p_length] native bytes of
// [p_token] caselessly (through the native lowercasing table) into [r_row];
// false when none does.
bool TsKeywordTableFind(Script_point p_table, const char_t *p_token, uindex_t p_length, const LT *&r_row);

// The same search over constant_table.
bool TsConstantTableFind(const char_t *p_token, uindex_t p_length, const TsConstantRow *&r_row);

#endif
