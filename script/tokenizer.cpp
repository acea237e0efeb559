// The script point: scanning script text into tokens (space, comments and
// continuation lines skipped), line and column keeping, backing up, and the
// keyword and constant lookups of the current token.
//
// [SECTION] Character classes
// [SECTION] Text, construction and copies
// [SECTION] Code points
// [SECTION] Skipping space and comments
// [SECTION] Reading tokens
// [SECTION] Lines and backing up
// [SECTION] The token as a name
// [SECTION] Keyword and constant lookup
// [SECTION] Error positions

#include "script/tokenizer.h"

#include "script/error_codes.h"
#include "script/errors.h"
#include "script/exec_context.h"
#include "script/expression.h"
#include "script/globals.h"

// [SECTION] Character classes

namespace
{

// Turns script text into tokens by way of a cursor, m_position, over a shared, reference-counted
// copy of the text, with the code point under it kept decoded in m_codepoint. Reading a token
// first skips space, comments and continued lines, then lets the class of the first character
// choose how far the token runs. The token is kept as a start and a length in the text; its name
// is only built when asked for, and is dropped by the next read or backup. The keyword and
// constant lookups work on that current token, so they must follow a successful read. Two
// remembered token starts serve both backing up and error columns.
constexpr uint8_t NO = kCharClassNone, ET = kCharClassEndOfText, EL = kCharClassEndOfLine,
                  SP = kCharClassSpace, CM = kCharClassComment, OP = kCharClassOperator,
                  MI = kCharClassMinus, NU = kCharClassNumber, LP = kCharClassLeftParen,
                  RP = kCharClassRightParen, LB = kCharClassLeftBracket, RB = kCharClassRightBracket,
                  SE = kCharClassSeparator, SC = kCharClassSemicolon, ID = kCharClassIdentifier,
                  CO = kCharClassContinuation, QU = kCharClassQuote, QS = kCharClassQuestion;

// Classes of U+0000-U+00FF. 0x80-0x9F and the Latin-1 characters that the
// native set lacks have no class; every other character the native set can
// hold is an identifier character unless it is space, continuation or an
// operator.
const uint8_t unicode_type_table[256] = {
    ET, ID, ID, ID, ID, ID, ID, ID, ID, SP, EL, ID, ID, EL, ID, ID, // 0x00
    ID, ID, ID, ID, ID, ID, ID, ID, ID, ID, ID, ID, ID, ID, ID, ID, // 0x10
    SP, OP, QU, CM, ID, OP, OP, ID, LP, RP, OP, OP, SE, MI, NU, OP, // 0x20
    NU, NU, NU, NU, NU, NU, NU, NU, NU, NU, OP, SC, OP, OP, OP, QS, // 0x30
    ID, ID, ID, ID, ID, ID, ID, ID, ID, ID, ID, ID, ID, ID, ID, ID, // 0x40
    ID, ID, ID, ID, ID, ID, ID, ID, ID, ID, ID, LB, CO, RB, OP, ID, // 0x50
    ID, ID, ID, ID, ID, ID, ID, ID, ID, ID, ID, ID, ID, ID, ID, ID, // 0x60
    ID, ID, ID, ID, ID, ID, ID, ID, ID, ID, ID, LB, OP, RB, OP, ID, // 0x70
    NO, NO, NO, NO, NO, NO, NO, NO, NO, NO, NO, NO, NO, NO, NO, NO, // 0x80
    NO, NO, NO, NO, NO, NO, NO, NO, NO, NO, NO, NO, NO, NO, NO, NO, // 0x90
    SP, ID, ID, ID, NO, ID, NO, ID, CO, ID, ID, ID, CO, NO, ID, ID, // 0xA0
    ID, ID, NO, NO, ID, ID, ID, ID, ID, NO, ID, ID, NO, NO, NO, ID, // 0xB0
    ID, ID, ID, ID, ID, ID, ID, ID, ID, ID, ID, ID, ID, ID, ID, ID, // 0xC0
    NO, ID, ID, ID, ID, ID, ID, NO, ID, ID, ID, ID, ID, NO, NO, ID, // 0xD0
    ID, ID, ID, ID, ID, ID, ID, ID, ID, ID, ID, ID, ID, ID, ID, ID, // 0xE0
    NO, ID, ID, ID, ID, ID, ID, ID, ID, ID, ID, ID, ID, NO, NO, ID, // 0xF0
};

struct TsCharClassEntry
{
    uint16_t codepoint;
    uint8_t type;
};

// The native characters above U+00FF, sorted for binary search.
const TsCharClassEntry remainder_table[48] = {
    {0x0131, ID}, {0x0152, ID}, {0x0153, ID}, {0x0178, ID}, {0x0192, ID}, {0x02C6, ID},
    {0x02C7, ID}, {0x02D8, ID}, {0x02D9, ID}, {0x02DA, ID}, {0x02DB, ID}, {0x02DC, ID},
    {0x02DD, ID}, {0x03A9, ID}, {0x03C0, ID}, {0x2013, ID}, {0x2014, ID}, {0x2018, ID},
    {0x2019, ID}, {0x201A, ID}, {0x201C, ID}, {0x201D, ID}, {0x201E, ID}, {0x2020, ID},
    {0x2021, ID}, {0x2022, ID}, {0x2026, ID}, {0x2030, ID}, {0x2039, ID}, {0x203A, ID},
    {0x2044, ID}, {0x20AC, ID}, {0x2122, ID}, {0x2202, ID}, {0x2206, ID}, {0x220F, ID},
    {0x2211, ID}, {0x221A, ID}, {0x221E, ID}, {0x222B, ID}, {0x2248, ID}, {0x2260, OP},
    {0x2264, OP}, {0x2265, OP}, {0x25CA, ID}, {0xF8FF, ID}, {0xFB01, ID}, {0xFB02, ID},
};

} // namespace

Char_class TsScriptGetCharClass(codepoint_t p_codepoint)
{
    if (p_codepoint < 256 && unicode_type_table[p_codepoint] != kCharClassNone)
        return static_cast<Char_class>(unicode_type_table[p_codepoint]);
    // The table's code points are 16 bits wide, so anything larger is answered before the search.
    // A character below 256 without a class does go on to the search, which finds nothing because
    // the first entry is 0x0131.
    if (p_codepoint > 0xFFFF)
        return kCharClassNone;
    uindex_t t_low = 0;
    uindex_t t_high = sizeof(remainder_table) / sizeof(remainder_table[0]);
    // The range from t_low up to but not including t_high still may hold the code point, so the
    // table must stay sorted. For 0x2260 the probes are entries 24, 36, 42, 39 and 41, and the
    // last one matches.
    while (t_low < t_high)
    {
        uindex_t t_middle = t_low + (t_high - t_low) / 2;
        if (remainder_table[t_middle].codepoint == p_codepoint)
            return static_cast<Char_class>(remainder_table[t_middle].type);
        if (remainder_table[t_middle].codepoint < p_codepoint)
            t_low = t_middle + 1;
        else
            t_high = t_middle;
    }
    return kCharClassNone;
}

// [SECTION] Text, construction and copies

// One block: this header, then the code units and a zero unit.
struct TsScriptText
{
    // The number of script points that share this block. It is a plain counter without locking, so
    // points that share a text must not be copied or destroyed on different threads at once.
    uint32_t references;
    uindex_t length;
};

// Accepts null, which is what a point holds when its text could not be allocated.
static void TsScriptTextRelease(TsScriptText *p_text)
{
    if (p_text != nullptr && --p_text->references == 0)
        TsMemoryDeallocate(p_text);
}

// A script point whose text could not be held has no units; its scans answer
// error, so a parse over it fails rather than reading an empty script.
bool TsScriptPoint::holdtext(TsStringRef p_text)
{
    // A null text counts as an empty one and still gets a block, so m_text is null only after a
    // failure. That is how next tells an empty script from one that could not be held.
    uindex_t t_length = p_text != nullptr ? TsStringGetLength(p_text) : 0;
    // Header, the units and the zero unit, in 64-bit arithmetic.
    uint64_t t_size = sizeof(TsScriptText) + (static_cast<uint64_t>(t_length) + 1) * sizeof(unichar_t);
    // The largest length is refused because the zero unit after it could not be indexed. A text of
    // 3 units takes the header and 4 units.
    if (t_length == UINT32_MAX || t_size > SIZE_MAX)
        return TsErrorThrow(kTsErrorCodeOutOfMemory);
    void *t_block;
    if (!TsMemoryAllocate(static_cast<size_t>(t_size), t_block))
        return false;
    TsScriptText *t_text = static_cast<TsScriptText *>(t_block);
    t_text->references = 1;
    t_text->length = t_length;
    // The units start right behind the header in the same block, so freeing the block frees them
    // too and m_units must never be freed by itself.
    unichar_t *t_units = reinterpret_cast<unichar_t *>(t_text + 1);
    if (t_length != 0)
        TsStringGetChars(p_text, TsRangeMake(0, t_length), t_units);
    t_units[t_length] = 0;
    // The members change only once everything has succeeded; until then they keep the
    // constructor's values of no text, no units and an end of 0.
    m_text = t_text;
    m_units = t_units;
    m_end = t_length;
    return true;
}

// Stands in for the units of a point without text, so that m_units is never null. It is static and
// m_text is null beside it, so nothing releases it.
static const unichar_t s_no_units[1] = {0};

TsScriptPoint::TsScriptPoint(TsObject *p_object, TsHandlerlist *p_handlers, TsStringRef p_script)
    : m_object(p_object), m_handlers(p_handlers), m_handler(nullptr), m_position(0), m_token_start(0),
      m_previous_token_start(0), m_end(0), m_token_text(0), m_token_length(0), m_token_name(nullptr),
      m_line(1), m_column(1), m_escapes(false), m_scan_failed(false), m_last_token_class(kCharClassNone), m_text(nullptr),
      m_units(s_no_units), m_codepoint(0), m_width(1)
{
    // A failure here needs no branch: m_text stays null, decode sees the end at position 0, and
    // each later call of next answers error.
    holdtext(p_script);
    decode();
}

TsScriptPoint::TsScriptPoint(TsStringRef p_text)
    : TsScriptPoint(nullptr, nullptr, p_text)
{
    m_line = 0;
    m_column = 0;
}

TsScriptPoint::TsScriptPoint(TsExecContext &ctxt, TsStringRef p_text)
    : TsScriptPoint(ctxt.GetObject(), ctxt.GetHandlerList(), p_text)
{
    m_handler = ctxt.GetHandler();
    m_line = 0;
    m_column = 0;
}

TsScriptPoint::TsScriptPoint(TsExecContext &ctxt)
    : TsScriptPoint(ctxt, kTsEmptyString)
{
}

// Shares the text instead of copying it, so keeping a copy as a place to return to is cheap. The
// cached name is not taken along; gettoken_name rebuilds it from the token's start and length. The
// last token class starts as none.
TsScriptPoint::TsScriptPoint(const TsScriptPoint &p_other)
    : m_object(p_other.m_object), m_handlers(p_other.m_handlers), m_handler(p_other.m_handler),
      m_position(p_other.m_position), m_token_start(p_other.m_token_start),
      m_previous_token_start(p_other.m_previous_token_start), m_end(p_other.m_end),
      m_token_text(p_other.m_token_text), m_token_length(p_other.m_token_length), m_token_name(nullptr),
      m_line(p_other.m_line), m_column(p_other.m_column), m_escapes(p_other.m_escapes),
      m_scan_failed(p_other.m_scan_failed),
      m_last_token_class(kCharClassNone), m_text(p_other.m_text), m_units(p_other.m_units),
      m_codepoint(p_other.m_codepoint), m_width(p_other.m_width)
{
    if (m_text != nullptr)
        m_text->references++;
}

// Takes over the other point's place, which is how a saved copy winds a parse back. Unlike the
// copy constructor it also takes the token's name, with a reference of its own, and the last token
// class.
TsScriptPoint &TsScriptPoint::operator=(const TsScriptPoint &p_other)
{
    if (this == &p_other)
        return *this;
    // The new text and name are retained before the old ones are released, so neither can be freed
    // in between when both points share them.
    if (p_other.m_text != nullptr)
        p_other.m_text->references++;
    TsScriptTextRelease(m_text);
    TsNameRef t_name = p_other.m_token_name != nullptr ? TsValueRetain(p_other.m_token_name) : nullptr;
    TsValueRelease(m_token_name);

    m_object = p_other.m_object;
    m_handlers = p_other.m_handlers;
    m_handler = p_other.m_handler;
    m_position = p_other.m_position;
    m_token_start = p_other.m_token_start;
    m_previous_token_start = p_other.m_previous_token_start;
    m_end = p_other.m_end;
    m_token_text = p_other.m_token_text;
    m_token_length = p_other.m_token_length;
    m_token_name = t_name;
    m_line = p_other.m_line;
    m_column = p_other.m_column;
    m_last_token_class = p_other.m_last_token_class;
    // A failed read stays known when a trial parse is undone or taken.
    m_scan_failed = m_scan_failed || p_other.m_scan_failed;
    m_text = p_other.m_text;
    m_units = p_other.m_units;
    m_codepoint = p_other.m_codepoint;
    m_width = p_other.m_width;
    return *this;
}

TsScriptPoint::~TsScriptPoint()
{
    TsValueRelease(m_token_name);
    TsScriptTextRelease(m_text);
}

// [SECTION] Code points

static inline bool TsScriptIsHighSurrogate(unichar_t p_unit)
{
    return p_unit >= 0xD800 && p_unit <= 0xDBFF;
}

static inline bool TsScriptIsLowSurrogate(unichar_t p_unit)
{
    return p_unit >= 0xDC00 && p_unit <= 0xDFFF;
}

// Decodes the code point at [p_position] of [p_units] ([p_end] units long);
// an unpaired surrogate stands for itself.
static inline codepoint_t TsScriptDecodeAt(const unichar_t *p_units, uindex_t p_position, uindex_t p_end, uindex_t &r_width)
{
    // The width is 1 even at the end, so the caller always gets a usable width along with the code
    // point 0.
    r_width = 1;
    if (p_position >= p_end)
        return 0;
    unichar_t t_unit = p_units[p_position];
    if (TsScriptIsHighSurrogate(t_unit) && p_position + 1 < p_end && TsScriptIsLowSurrogate(p_units[p_position + 1]))
    {
        r_width = 2;
        // Each half carries ten bits. For D83D DE00 this gives 0x10000 + (0x3D << 10) + 0x200,
        // which is 0x1F600.
        return 0x10000 + ((static_cast<codepoint_t>(t_unit) - 0xD800) << 10) + (p_units[p_position + 1] - 0xDC00);
    }
    return t_unit;
}

// Must run after every change of m_position, since the scans look only at m_codepoint and m_width
// and would otherwise see the old character.
void TsScriptPoint::decode()
{
    m_codepoint = TsScriptDecodeAt(m_units, m_position, m_end, m_width);
}

void TsScriptPoint::step()
{
    // At the end the cursor stays put and m_codepoint stays 0, which has the end-of-text class.
    // The loops here stop on that class instead of testing the position.
    if (m_position >= m_end)
        return;
    m_position += m_width;
    decode();
}

// Expects the cursor on a line end, since the line count goes up whatever is there. CR LF takes
// two steps but adds one line.
void TsScriptPoint::stepeol()
{
    // CR LF is one line end.
    if (m_codepoint == 0x0D && getnext() == 0x0A)
        step();
    step();
    m_line++;
    m_column = 1;
}

// Looks one code point past the current one without moving, passing both units of a surrogate
// pair. It gives 0 when nothing follows.
codepoint_t TsScriptPoint::getnext() const
{
    if (m_position >= m_end)
        return 0;
    uindex_t t_width;
    return TsScriptDecodeAt(m_units, m_position + m_width, m_end, t_width);
}

// Counts code points, not units: a surrogate pair uses up one of p_count but moves the position by
// two. It stops early at the end of the text and leaves line and column alone.
void TsScriptPoint::advance(uindex_t p_count)
{
    while (p_count-- > 0 && m_position < m_end)
        step();
}

// Takes a position in code units and holds it to the end of the text. Line and column are not
// touched, so a caller that needs them right must set them itself, as skip_block_comment and
// backup do.
void TsScriptPoint::setcurptr(uindex_t p_position)
{
    m_position = p_position < m_end ? p_position : m_end;
    decode();
}

// With the length at 0 the keyword and constant lookups find no match until another token is read.
void TsScriptPoint::cleartoken()
{
    m_token_length = 0;
    TsValueRelease(m_token_name);
    m_token_name = nullptr;
}

// The token is not zero-terminated, as the rest of the script follows it directly. Use it with
// m_token_length, and only while this point still holds its text.
const unichar_t *TsScriptPoint::gettokenchars() const
{
    return m_units + m_token_text;
}

// [SECTION] Skipping space and comments

static inline bool TsScriptIsLineEnd(codepoint_t p_codepoint)
{
    return p_codepoint == 0x0A || p_codepoint == 0x0D;
}

// Steps up to (not over) the next line end or the end of the text.
Parse_status TsScriptPoint::skip_line_comment()
{
    for (;;)
    {
        // A semicolon does not end the comment, although it ends a statement elsewhere: in "a --
        // b; c" the c is commented out too.
        Char_class t_type = TsScriptGetCharClass(m_codepoint);
        if (t_type == kCharClassEndOfLine)
            return kParseStatusEndOfLine;
        if (t_type == kCharClassEndOfText)
            return kParseStatusEndOfFile;
        step();
    }
}

// Steps over a block comment from its "/", counting its lines; an unclosed
// comment leaves the position, line and column at the "/".
Parse_status TsScriptPoint::skip_block_comment()
{
    uindex_t t_position = m_position;
    uint32_t t_line = m_line;
    uint32_t t_column = m_column;

    step();
    step();
    m_column += 2;
    for (;;)
    {
        Char_class t_type = TsScriptGetCharClass(m_codepoint);
        if (t_type == kCharClassEndOfText)
        {
            setcurptr(t_position);
            m_line = t_line;
            m_column = t_column;
            return kParseStatusError;
        }
        if (m_codepoint == '*' && getnext() == '/')
        {
            step();
            step();
            m_column += 2;
            return kParseStatusNormal;
        }
        if (t_type == kCharClassEndOfLine)
        {
            stepeol();
            continue;
        }
        step();
        m_column++;
    }
}

// Stops on the first character of a token, or on a line end or semicolon without stepping over it;
// skip_eol does that. Space, closed block comments and continued lines go round the loop again, so
// a statement runs on across them.
Parse_status TsScriptPoint::skip_space()
{
    for (;;)
    {
        switch (TsScriptGetCharClass(m_codepoint))
        {
        case kCharClassSpace:
            step();
            break;
        case kCharClassEndOfLine:
        case kCharClassSemicolon:
            return kParseStatusEndOfLine;
        case kCharClassEndOfText:
            return kParseStatusEndOfFile;
        case kCharClassComment:
            return skip_line_comment();
        case kCharClassMinus:
            // One minus is a token, two start a comment.
            if (getnext() == '-')
                return skip_line_comment();
            return kParseStatusNormal;
        case kCharClassOperator:
            if (m_codepoint == '/')
            {
                codepoint_t t_next = getnext();
                if (t_next == '/')
                    return skip_line_comment();
                if (t_next == '*')
                {
                    if (skip_block_comment() != kParseStatusNormal)
                        return kParseStatusError;
                    break;
                }
            }
            return kParseStatusNormal;
        case kCharClassContinuation:
        {
            // The rest of this line is ignored and the next line continues
            // the statement.
            Char_class t_type;
            while ((t_type = TsScriptGetCharClass(m_codepoint)) != kCharClassEndOfLine && t_type != kCharClassEndOfText)
                step();
            if (t_type == kCharClassEndOfText)
                return kParseStatusEndOfFile;
            // Goes through stepeol so that a continued line still adds to the line count, although
            // no end of line is reported.
            stepeol();
            break;
        }
        default:
            return kParseStatusNormal;
        }
    }
}

// [SECTION] Reading tokens

static inline bool TsScriptIsNumberLetter(codepoint_t p_codepoint, char_t &r_lowered)
{
    if (p_codepoint >= 0x80)
        return false;
    r_lowered = TsNativeCharLowercase(static_cast<char_t>(p_codepoint));
    return r_lowered == 'x' || (r_lowered >= 'a' && r_lowered <= 'f');
}

// Reads one token and records where it starts, where its text lies and what class it has. At a
// line end it answers end of line without moving on, and gives the same answer until skip_eol is
// called. Callers must look at the status before r_type.
Parse_status TsScriptPoint::next(Char_class &r_type)
{
    cleartoken();
    if (m_text == nullptr)
    {
        r_type = kCharClassNone;
        return kParseStatusError;
    }

    uindex_t t_entry = m_position;
    Parse_status t_status = skip_space();
    if (t_status != kParseStatusNormal)
    {
        m_token_text = m_position;
        if (t_status == kParseStatusError)
        {
            m_scan_failed = true;
            Tsperror->add(kTsParseErrorBadComment, *this);
        }
        r_type = t_status == kParseStatusEndOfLine ? kCharClassEndOfLine : kCharClassEndOfText;
        return t_status;
    }

    Char_class t_type = TsScriptGetCharClass(m_codepoint);
    // A character without a class may still begin an identifier by the Unicode rules. If not, it
    // becomes a token of its own with class none, and the status is normal.
    if (t_type == kCharClassNone)
    {
        if (TsUnicodeIsIdentifierInitial(m_codepoint))
            t_type = kCharClassIdentifier;
    }
    else if (t_type == kCharClassQuestion)
        t_type = kCharClassIdentifier;

    // Reading the same token again after a backup must not shift the starts, or the one before it
    // would be lost. In "put 5" the starts are 0 and 4; backing up once and rereading the 5 leaves
    // both as they were.
    if (m_position != m_token_start)
    {
        m_previous_token_start = m_token_start;
        m_token_start = m_position;
    }
    m_token_text = m_position;

    switch (t_type)
    {
    case kCharClassQuote:
    {
        step();
        // The text begins after the opening quote while m_token_start stays on it, so a backup
        // returns to the quote. For "abc" in quotes at position 0 the text starts at 1, the length
        // is 3 and the cursor ends at 5.
        m_token_text = m_position;
        for (;;)
        {
            if (m_codepoint == '"')
                break;
            Char_class t_inner = TsScriptGetCharClass(m_codepoint);
            // A quoted string must close on its own line. The token length is still 0 here, so the
            // error's hint is empty.
            if (t_inner == kCharClassEndOfLine || t_inner == kCharClassEndOfText)
            {
                m_scan_failed = true;
                Tsperror->add(kTsParseErrorBadQuotes, *this);
                return kParseStatusError;
            }
            // An escaped character is kept as written, its escape too.
            if (m_escapes && t_inner == kCharClassContinuation && getnext() != 0)
                step();
            step();
        }
        m_token_length = m_position - m_token_text;
        step();
        break;
    }
    // Takes the longest run of operator characters, so "<=" is one token. Minus has its own class
    // and ends the run: "<=-1" reads as "<=", "-" and "1".
    case kCharClassOperator:
        while (TsScriptGetCharClass(m_codepoint) == kCharClassOperator)
            step();
        break;
    // Gathers digits, points, the letters a to f and x, without testing that they form a number:
    // "0x1F" is one token, and so is "1.2.3".
    case kCharClassNumber:
        for (;;)
        {
            char_t t_lowered;
            if (TsScriptGetCharClass(m_codepoint) == kCharClassNumber)
                step();
            else if (TsScriptIsNumberLetter(m_codepoint, t_lowered))
            {
                // An exponent takes its sign with it: 1e-3 is one token.
                codepoint_t t_next = getnext();
                if (t_lowered == 'e' && (t_next == '+' || t_next == '-'))
                    step();
                step();
            }
            else
                break;
        }
        break;
    case kCharClassIdentifier:
        // The "#" would start a comment if it were left for the next read, so "$#" is taken whole
        // and ends there.
        if (m_codepoint == '$' && getnext() == '#')
        {
            step();
            step();
            break;
        }
        step();
        for (;;)
        {
            Char_class t_inner = TsScriptGetCharClass(m_codepoint);
            if (t_inner == kCharClassIdentifier || t_inner == kCharClassNumber || t_inner == kCharClassQuestion ||
                (t_inner == kCharClassNone && TsUnicodeIsIdentifierContinue(m_codepoint)))
                step();
            else
                break;
        }
        break;
    default:
        step();
        break;
    }

    // A quoted token's length was set before its closing quote was passed; measuring again here
    // would count that quote.
    if (t_type != kCharClassQuote)
        m_token_length = m_position - m_token_text;
    m_column += m_position - t_entry;
    m_last_token_class = t_type;
    r_type = t_type;
    return kParseStatusNormal;
}

// Reads on over line ends and semicolons until there is a token, so blank lines vanish. An error
// from next is handed back at once.
Parse_status TsScriptPoint::nexttoken()
{
    for (;;)
    {
        Char_class t_type;
        Parse_status t_status = next(t_type);
        if (t_status != kParseStatusEndOfLine)
            return t_status;
        if (skip_eol() != kParseStatusNormal)
            return kParseStatusEndOfFile;
    }
}

// [SECTION] Lines and backing up

Parse_status TsScriptPoint::skip_eol()
{
    // Lets a semicolon inside quotes pass as text. A line end ends the skip even when a quote is
    // open.
    bool t_in_quotes = false;
    for (;;)
    {
        Char_class t_type = TsScriptGetCharClass(m_codepoint);
        if (t_type == kCharClassEndOfText)
            return kParseStatusEndOfFile;
        if (t_type == kCharClassEndOfLine)
        {
            stepeol();
            m_token_start = m_position;
            return kParseStatusNormal;
        }
        if (t_type == kCharClassQuote)
            t_in_quotes = !t_in_quotes;
        else if (t_type == kCharClassSemicolon && !t_in_quotes)
        {
            step();
            return kParseStatusNormal;
        }
        step();
    }
}

// Goes back to the start of the current token, or, when already there, to the start of the one
// before. After both tokens of "put 5" the first call goes from 5 to 4 and the second to 0. The
// line number is left as it is.
Parse_status TsScriptPoint::backup()
{
    uindex_t t_target = m_position == m_token_start ? m_previous_token_start : m_token_start;
    // After two backups and a reread the remembered previous start lies ahead: in "put 5" it is
    // then 4 with the token start at 0. Without this a further backup would jump forward.
    if (t_target > m_position)
        t_target = m_position;
    uindex_t t_distance = m_position - t_target;
    // Columns are counts of what was read; never let one wrap below zero.
    m_column = t_distance < m_column ? m_column - t_distance : 0;
    setcurptr(t_target);
    cleartoken();
    return kParseStatusNormal;
}

// [SECTION] The token as a name

bool TsScriptPoint::gettoken_name(TsNameRef &r_name)
{
    if (m_token_name == nullptr)
    {
        TsStringRef t_string;
        if (!TsStringCreateWithChars(m_units + m_token_text, m_token_length, t_string))
            return false;
        if (!TsNameCreateAndRelease(t_string, m_token_name))
        {
            TsValueRelease(t_string);
            m_token_name = nullptr;
            return false;
        }
    }
    r_name = m_token_name;
    return true;
}

// Gives the empty name when the name cannot be made, which looks the same as an empty token. Call
// gettoken_name where the failure matters.
TsNameRef TsScriptPoint::gettoken_nameref()
{
    TsNameRef t_name;
    return gettoken_name(t_name) ? t_name : kTsEmptyName;
}

TsStringRef TsScriptPoint::gettoken_stringref()
{
    return TsNameGetString(gettoken_nameref());
}

// Ignores case, and does not look at the token's class, so a quoted token with the same text
// matches too.
bool TsScriptPoint::token_is_cstring(const char *p_text)
{
    return TsStringIsEqualToCString(gettoken_stringref(), p_text, kTsUnicodeCompareOptionCaseless);
}

// [SECTION] Keyword and constant lookup

// The token as native bytes, the lossy way (so the maths operators become
// the native bytes the tables list them under); false when it is longer than
// any table row, which then cannot match.
static bool TsScriptTokenToNative(const unichar_t *p_chars, uindex_t p_length, char_t (&r_native)[kKeywordMaxLength])
{
    // Each unit becomes one native byte, so the token's length also serves as the length of
    // r_native, and this test keeps the loop inside the array.
    if (p_length == 0 || p_length > kKeywordMaxLength)
        return false;
    for (uindex_t i = 0; i < p_length; i++)
        r_native[i] = p_chars[i] < 0x80 ? char_t(p_chars[i]) : TsUnicodeCharMapToNativeLossy(p_chars[i]);
    return true;
}

Parse_status TsScriptPoint::lookup(Script_point p_table, const LT *&r_row)
{
    // A word in quotes is text and never a keyword, even when its spelling is in the table.
    if (m_last_token_class == kCharClassQuote)
        return kParseStatusNoMatch;
    char_t t_native[kKeywordMaxLength];
    if (!TsScriptTokenToNative(m_units + m_token_text, m_token_length, t_native))
        return kParseStatusNoMatch;
    return TsKeywordTableFind(p_table, t_native, m_token_length, r_row) ? kParseStatusNormal : kParseStatusNoMatch;
}

// Consumes the next token only if the table lists it with the wanted type and, when p_code is not
// 0, the wanted code. Otherwise it backs up to the token's start and answers no match, so callers
// can try one alternative after another. A line end, end of text or error is passed on as its own
// status.
Parse_status TsScriptPoint::skip_token(Script_point p_table, Token_type p_type, uint16_t p_code)
{
    Char_class t_type;
    Parse_status t_status = next(t_type);
    if (t_status != kParseStatusNormal)
        return t_status;
    if (t_type == kCharClassOperator || t_type == kCharClassMinus || t_type == kCharClassLeftParen ||
        t_type == kCharClassRightParen || t_type == kCharClassIdentifier)
    {
        const LT *t_row;
        if (lookup(p_table, t_row) == kParseStatusNormal && t_row->type == p_type &&
            (p_code == 0 || t_row->code == p_code))
            return kParseStatusNormal;
    }
    backup();
    return kParseStatusNoMatch;
}

Parse_status TsScriptPoint::lookupconstant(TsExpression *&r_constant)
{
    // Handler constants, which would win over the table, arrive with the
    // handler parser.
    if (m_last_token_class == kCharClassQuote)
        return kParseStatusNoMatch;
    char_t t_native[kKeywordMaxLength];
    if (!TsScriptTokenToNative(m_units + m_token_text, m_token_length, t_native))
        return kParseStatusNoMatch;
    const TsConstantRow *t_row;
    if (!TsConstantTableFind(t_native, m_token_length, t_row))
        return kParseStatusNoMatch;

    // "null" is one U+0000, which a NUL-terminated row cannot hold.
    TsAutoStringRef t_value;
    // The cheap tests of length and first byte come first, so a name is built only for a
    // four-letter token whose row starts with a zero byte.
    if (m_token_length == 4 && t_row->string[0] == 0 && token_is_cstring("null"))
    {
        static const unichar_t s_null[1] = {0};
        if (!TsStringCreateWithChars(s_null, 1, t_value.Out()))
            return kParseStatusError;
    }
    else if (t_row->string[0] == 0)
        t_value.Reset(TsValueRetain(kTsEmptyString));
    else
    {
        TsStringRef t_string = TsSTR(t_row->string);
        if (t_string == nullptr)
            return kParseStatusError;
        t_value.Reset(TsValueRetain(t_string));
    }

    // The caller owns the new constant. It carries the row's number beside the string.
    r_constant = new TsConstant(t_value, t_row->number);
    return r_constant != nullptr ? kParseStatusNormal : kParseStatusError;
}

// Gives the table's own string, which the caller must not free, and makes no special case of
// "null" as lookupconstant does. On false r_value is left unset.
bool TsScriptPoint::lookupconstantvalue(const char *&r_value)
{
    if (m_last_token_class == kCharClassQuote)
        return false;
    char_t t_native[kKeywordMaxLength];
    if (!TsScriptTokenToNative(m_units + m_token_text, m_token_length, t_native))
        return false;
    const TsConstantRow *t_row;
    if (!TsConstantTableFind(t_native, m_token_length, t_row))
        return false;
    r_value = t_row->string;
    return true;
}

// [SECTION] Error positions

// A parse error at the script point: its error position, with the current
// token's text as the hint.
void TsError::add(uint16_t p_code, TsScriptPoint &sp)
{
    uint16_t t_line, t_column;
    sp.geterrorlocation(t_line, t_column);
    add(p_code, t_line, t_column, static_cast<TsValueRef>(sp.gettoken_stringref()));
}

void TsScriptPoint::geterrorlocation(uint16_t &r_line, uint16_t &r_column) const
{
    // Steps back from the current column to the previous token's start. After "put 5" in a script
    // the column is 6, the position 5 and the previous start 0, which gives column 1. The sum is
    // signed and 64 bits wide because that start can lie ahead of the position; results below 1
    // become 1.
    int64_t t_column = static_cast<int64_t>(m_column) - (static_cast<int64_t>(m_position) - m_previous_token_start);
    r_line = TsScriptPositionClamp(m_line);
    r_column = t_column > 0 ? TsScriptPositionClamp(t_column > UINT32_MAX ? UINT32_MAX : uint32_t(t_column)) : 1;
}
