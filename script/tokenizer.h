// The script point: the cursor of every parse. It holds one script text as
// UTF-16, reads it token by token, classifies each token and looks words up
// in the keyword tables; it also carries what is being parsed (the object,
// its handler list, the handler). Parsers backtrack by copying it.

#ifndef TS_SCRIPT_TOKENIZER_H
#define TS_SCRIPT_TOKENIZER_H

#include "foundation/foundation.h"
#include "script/keywords.h"

class TsObject;
class TsHandlerlist;
class TsHandler;
class TsExpression;
class TsExecContext;

// The class of a character; next() also reports it as the kind of token read.
enum Char_class : uint8_t
{
    kCharClassNone = 0,          // decided by the Unicode identifier properties
    kCharClassEndOfText = 2,     // U+0000
    kCharClassEndOfLine = 3,     // LF, CR
    kCharClassSpace = 4,         // TAB, space, U+00A0
    kCharClassComment = 5,       // "#"
    kCharClassOperator = 6,      // ! % & * + / : < = > ^ | ~ and the three maths operators
    kCharClassMinus = 7,         // "-"; a second one starts a comment
    kCharClassNumber = 8,        // 0-9 and "."
    kCharClassLeftParen = 9,
    kCharClassRightParen = 10,
    kCharClassLeftBracket = 11,  // "[" and "{"
    kCharClassRightBracket = 12, // "]" and "}"
    kCharClassSeparator = 13,    // ","
    kCharClassSemicolon = 14,    // ends a statement like a line end
    kCharClassIdentifier = 15,
    kCharClassContinuation = 16, // backslash, U+00A8, U+00AC: joins the next line
    kCharClassQuote = 17,        // the double quote
    kCharClassQuestion = 19,     // "?", read as an identifier character
};

// The result of every parse operation in the engine.
enum Parse_status : uint8_t
{
    kParseStatusError = 0,           // an error has been added unless errors are locked
    kParseStatusNormal = 1,
    kParseStatusEndOfLine = 2,       // the next token is a line end or ";"; nothing consumed
    kParseStatusEndOfFile = 3,
    kParseStatusNoMatch = 4,         // not the token asked for
    kParseStatusOperandConsumed = 5, // an operator has read everything after it
};

// The class of [p_codepoint] as the scanner sees it before the Unicode
// identifier properties are asked (so code points of no class give none).
Char_class TsScriptGetCharClass(codepoint_t p_codepoint);

// The shared UTF-16 text of script points and their copies: the code units
// and one zero unit after them, which marks the end for the scanner.
struct TsScriptText;

// The 16-bit form of a line or column count: the count itself, or 65535 for
// any count beyond it.
inline uint16_t TsScriptPositionClamp(uint32_t p_count)
{
    return p_count > UINT16_MAX ? uint16_t(UINT16_MAX) : uint16_t(p_count);
}

class TsScriptPoint
{
public:
    // Parses the script of [p_object] into [p_handlers]: line 1, column 1.
    TsScriptPoint(TsObject *p_object, TsHandlerlist *p_handlers, TsStringRef p_script);
    // Parses bare text: no object, handler list or handler; line 0, column 0.
    explicit TsScriptPoint(TsStringRef p_text);
    // Parses [p_text] given at run time (an expression or object reference)
    // for the object, handler list and handler that [ctxt] runs; line 0,
    // column 0.
    TsScriptPoint(TsExecContext &ctxt, TsStringRef p_text);
    // The same over an empty text.
    explicit TsScriptPoint(TsExecContext &ctxt);
    // Shares the text; starts with no token name and last token class 0.
    TsScriptPoint(const TsScriptPoint &p_other);
    // Restores a saved point; the target keeps its own escapes flag.
    TsScriptPoint &operator=(const TsScriptPoint &p_other);
    ~TsScriptPoint();

    // [SECTION] Scanning

    // Reads the next token into the current token and its class into
    // [r_type]. Answers end of line or end of file without a token.
    Parse_status next(Char_class &r_type);
    // Reads tokens, skipping line ends, until a status other than end of line.
    Parse_status nexttoken();
    // Consumes the rest of the statement's line (up to a line end, or a ";"
    // outside quotes): normal, or end of file when the text ends first.
    Parse_status skip_eol();
    // Steps back over the current token and forgets it; the line is kept.
    Parse_status backup();

    // The current token as a name, made on the first request and cached;
    // borrowed. The empty name when it cannot be made.
    TsNameRef gettoken_nameref();
    // The same, false when the name cannot be made (out of memory), so that
    // a literal never silently becomes empty.
    bool gettoken_name(TsNameRef &r_name);
    TsStringRef gettoken_stringref();
    // True when the token equals the NUL-terminated native [p_text] caselessly.
    bool token_is_cstring(const char *p_text);

    codepoint_t getcurrent() const { return m_codepoint; }
    // The code point after the current one; 0 at the end.
    codepoint_t getnext() const;
    // Steps over [p_count] code points (not past the end).
    void advance(uindex_t p_count);
    // Moves to code unit [p_position] (clamped to the end).
    void setcurptr(uindex_t p_position);
    // Empties the current token.
    void cleartoken();

    // [SECTION] Keyword and constant lookup

    // Finds the current token in [p_table] into [r_row]: normal or no match.
    // A quoted string or an empty token never matches.
    Parse_status lookup(Script_point p_table, const LT *&r_row);
    // Reads a token and keeps it only when it is a keyword of [p_type] in
    // [p_table] (with [p_code] unless 0); otherwise backs up: no match.
    Parse_status skip_token(Script_point p_table, Token_type p_type, uint16_t p_code = 0);
    // A constant node for the named constant that the current token names
    // into [r_constant]: normal, no match, or error when it cannot be made.
    Parse_status lookupconstant(TsExpression *&r_constant);
    // The string of the named constant that the current token names, for
    // constant declarations; false when it names none.
    bool lookupconstantvalue(const char *&r_value);

    // [SECTION] Expressions

    // Parses one expression at the script point into [r_top]: with
    // [p_single], only the first complete operand; with [p_items], commas
    // join operands into item lists. On error the partial tree is left at
    // [r_top] for the caller to destroy. Defined with the expression parser.
    Parse_status parseexp(bool p_single, bool p_items, TsExpression *&r_top);

    // [SECTION] Parse context and position

    TsObject *getobject() const { return m_object; }
    TsHandlerlist *gethandlerlist() const { return m_handlers; }
    TsHandler *gethandler() const { return m_handler; }
    void sethandler(TsHandler *p_handler) { m_handler = p_handler; }
    bool getescapes() const { return m_escapes; }
    void setescapes(bool p_escapes) { m_escapes = p_escapes; }
    Char_class getlasttokenclass() const { return m_last_token_class; }
    // Whether a token could not be read (a string or block comment left
    // open) by this point or by a copy assigned back to it: a statement
    // that parsed around such a token has not parsed.
    bool scanfailed() const { return m_scan_failed; }

    // Positions are kept as 16-bit numbers in nodes and error lists; a line
    // or column past the last of them reads as that last one, never as a
    // wrapped smaller number.
    uint16_t getline() const { return TsScriptPositionClamp(m_line); }
    uint16_t getcolumn() const { return TsScriptPositionClamp(m_column); }
    // The position that parse errors and nodes record: the line, and the
    // column less the code units from the previous token start to the
    // position, or 1 when that is not positive; both clamped as above.
    void geterrorlocation(uint16_t &r_line, uint16_t &r_column) const;

    // The current token's code units (for a quoted string, those between the
    // quotes); borrowed, valid while this point or a copy holds the text.
    const unichar_t *gettokenchars() const;
    uindex_t gettokenlength() const { return m_token_length; }
    // The code unit offset of the position in the text.
    uindex_t getposition() const { return m_position; }

private:
    // Decodes the code point at the position (a surrogate pair as one).
    void decode();
    // Steps over the current code point.
    void step();
    // Steps over the line end at the position (CR LF is one) onto the
    // start of the next line.
    void stepeol();
    Parse_status skip_space();
    Parse_status skip_line_comment();
    Parse_status skip_block_comment();
    bool holdtext(TsStringRef p_text);

    TsObject *m_object;
    TsHandlerlist *m_handlers;
    TsHandler *m_handler;          // set by the handler parser during a body
    uindex_t m_position;           // current code unit
    uindex_t m_token_start;        // first unit of the current token
    uindex_t m_previous_token_start;
    uindex_t m_end;                // one past the last code unit
    uindex_t m_token_text;         // first unit of the token's text
    uindex_t m_token_length;
    TsNameRef m_token_name;        // owned; null until requested
    uint32_t m_line;               // counted in full, clamped when read
    uint32_t m_column;
    bool m_escapes;                // a continuation character escapes inside quotes
    bool m_scan_failed;            // kept through copies and assignments
    Char_class m_last_token_class;
    TsScriptText *m_text;          // shared, counted; null when it could not be made
    const unichar_t *m_units;      // the text's code units, zero-terminated
    codepoint_t m_codepoint;       // the code point at the position
    uindex_t m_width;              // its width in code units, 1 or 2
};

#endif
