// The script scanner over real script text: the tokens and classes of every
// character class, comments, continuation lines, quoted literals, numbers and
// operators; line counting, backing up, copies and the lookups of a token.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "script/errors.h"
#include "script/exec_context.h"
#include "script/globals.h"
#include "script/keyword_codes.h"
#include "script/tokenizer.h"

#include "foundation_support.h"

using namespace script_test;

namespace
{

// A string of the UTF-8 [p_text], of [p_size] bytes when the text holds zero bytes.
TsStringRef MakeString(const char *p_text, size_t p_size = std::string::npos)
{
    // With the default size the text ends at its first zero byte, as with any C string. A caller
    // that wants zero bytes kept passes the size, as ZeroUnitEndsTheText does with 3 for "a\0b".
    std::string t_text = p_size == std::string::npos ? std::string(p_text) : std::string(p_text, p_size);
    // One unit per UTF-8 byte is always enough: sequences of one to three bytes give one UTF-16
    // unit and four bytes give two. The extra unit keeps the buffer from being empty for empty
    // text.
    std::vector<unichar_t> t_units(t_text.size() + 1);
    uindex_t t_count = TsUnicodeCharsMapFromUTF8(t_text.data(), uindex_t(t_text.size()), t_units.data(), uindex_t(t_units.size()));
    TsStringRef t_string = nullptr;
    // EXPECT rather than ASSERT, because ASSERT returns without a value and can't be used in a
    // function that returns one. The callers hand the returned string to a TsAutoStringRef.
    EXPECT_TRUE(TsStringCreateWithChars(t_units.data(), t_count, t_string));
    return t_string;
}

// Gives the UTF-8 of the token [p_point] stands on. It must be called before the next token is
// read, since the characters come from the point itself.
std::string TokenText(TsScriptPoint &p_point)
{
    // The first call has no buffer and only measures the UTF-8 size; the second fills a string of
    // exactly that size. An empty token, such as the literal "", gives size 0 and an empty string.
    uindex_t t_size = TsUnicodeCharsMapToUTF8(p_point.gettokenchars(), p_point.gettokenlength(), nullptr, 0);
    std::string t_text(t_size, '\0');
    TsUnicodeCharsMapToUTF8(p_point.gettokenchars(), p_point.gettokenlength(), &t_text[0], t_size);
    return t_text;
}

const char *ClassTag(Char_class p_class)
{
    switch (p_class)
    {
    case kCharClassNone: return "no";
    case kCharClassOperator: return "op";
    case kCharClassMinus: return "mi";
    case kCharClassNumber: return "nu";
    case kCharClassLeftParen: return "lp";
    case kCharClassRightParen: return "rp";
    case kCharClassLeftBracket: return "lb";
    case kCharClassRightBracket: return "rb";
    case kCharClassSeparator: return "se";
    case kCharClassIdentifier: return "id";
    case kCharClassQuote: return "qu";
    default: return "??";
    }
}

// Every token of [p_point] as "class:text", "|" for each statement end and
// "!" for a scan error, separated by spaces.
std::string Scan(TsScriptPoint &p_point)
{
    std::string t_out;
    // The bound ends the test with a mismatch instead of a hang if the scanner ever stops moving
    // forward. Every text scanned here has far fewer than 1000 items.
    for (int t_guard = 0; t_guard < 1000; t_guard++)
    {
        Char_class t_class;
        Parse_status t_status = p_point.next(t_class);
        std::string t_item;
        // The token text is read only after a normal status; the other statuses have no token to
        // show. End of file adds nothing, so an empty text gives an empty string.
        if (t_status == kParseStatusNormal)
            t_item = std::string(ClassTag(t_class)) + ":" + TokenText(p_point);
        else if (t_status == kParseStatusEndOfLine)
            t_item = "|";
        else if (t_status == kParseStatusError)
            t_item = "!";
        else
            break;
        // The space goes before an item and not after it, so the result never ends in a space that
        // the expected strings would have to carry.
        if (!t_out.empty())
            t_out += " ";
        t_out += t_item;
        // Scanning can't go on after an error: an unclosed comment leaves the position at its
        // start, so the next call would report the same error again.
        if (t_status == kParseStatusError)
            break;
        // next() reports a statement end without passing it; skip_eol() steps over it. For "a;b"
        // this gives "id:a", then "|", then "id:b". Without the call the loop would add "|" until
        // the guard ran out.
        if (t_status == kParseStatusEndOfLine && p_point.skip_eol() != kParseStatusNormal)
            break;
    }
    return t_out;
}

// Scans [p_text] as a script without an object or handler list. The escape setting is made before
// the first token is read, because it changes where a quoted literal ends.
std::string ScanText(const char *p_text, bool p_escapes = false)
{
    TsAutoStringRef t_text(MakeString(p_text));
    TsScriptPoint t_point(nullptr, nullptr, t_text);
    t_point.setescapes(p_escapes);
    return Scan(t_point);
}

// A text and the exact string that Scan must return for it.
struct ScanCase
{
    const char *text;
    const char *tokens;
};

// Scan errors are added to the parse error list, which each test makes.
class TokenizerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The foundation is started before the error lists are made. If making them fails, the
        // ASSERT here keeps the test body from running without lists.
        StartFoundation();
        ASSERT_TRUE(TsErrorListsCreate());
    }
    void TearDown() override { TsErrorListsDelete(); }
};

} // namespace

TEST_F(TokenizerTest, TokensOfEveryKind)
{
    // Some rows depend on fine differences. "=+" joins into one operator, but "=-" gives two
    // tokens, as minus has a class of its own. "3d" is one number while "2nd" splits into 2 and
    // nd. With escapes off a backslash is plain text in a literal: the script text "a\"b" closes
    // at its second quote, leaves b as an identifier, and its last quote opens a literal that
    // never ends, hence "!". The literal holding \x01 is split so that the b after it isn't read
    // as another hex digit.
    static const ScanCase s_cases[] = {
        // Comments of each kind end the statement.
        {"put x -- note\nput y", "id:put id:x | id:put id:y"},
        {"put x # note\nput y", "id:put id:x | id:put id:y"},
        {"put x // note\nput y", "id:put id:x | id:put id:y"},
        {"a--b", "id:a"},
        {"put 4/2", "id:put nu:4 op:/ nu:2"},
        {"/* one\ntwo */ put", "id:put"},
        {"put /**/x", "id:put id:x"},
        // Continuation lines join the next line; text after the mark is ignored.
        {"put 1 +\\ ignored\n2", "id:put nu:1 op:+ nu:2"},
        {"put 1 +\u00AC\r\n2", "id:put nu:1 op:+ nu:2"},
        {"put 1 \u00A8\n+ 2", "id:put nu:1 op:+ nu:2"},
        // Statement ends.
        {"a;b", "id:a | id:b"},
        {"a\r\nb\rc\nd", "id:a | id:b | id:c | id:d"},
        {"", ""},
        {"\n\n", "| |"},
        // Operators.
        {"x<>y", "id:x op:<> id:y"},
        {"x=-1", "id:x op:= mi:- nu:1"},
        {"x=+1", "id:x op:=+ nu:1"},
        {"a<=b&&c", "id:a op:<= id:b op:&& id:c"},
        {"x\u2260y \u2264 \u2265", "id:x op:\u2260 id:y op:\u2264 op:\u2265"},
        {"!%*:^|~", "op:!%*:^|~"},
        // Numbers.
        {"0x1F .5 1e-3 2.5E+10", "nu:0x1F nu:.5 nu:1e-3 nu:2.5E+10"},
        {"12.3.4 12abc 3d 2nd", "nu:12.3.4 nu:12abc nu:3d nu:2 id:nd"},
        // Identifiers.
        {"$# $#x $HOME it's", "id:$# id:$# id:x id:$HOME id:it's"},
        {"foo.bar x2 what? ?", "id:foo.bar id:x2 id:what? id:?"},
        {"@a _b `c", "id:@a id:_b id:`c"},
        {"caf\u00E9 \u20ACuro \u03C0r", "id:caf\u00E9 id:\u20ACuro id:\u03C0r"},
        {"\u0436\u0443\u043A x\u0301", "id:\u0436\u0443\u043A id:x\u0301"},
        {"\U0001D465+1", "id:\U0001D465 op:+ nu:1"},
        {"a\u00A4b \u00D7", "id:a no:\u00A4 id:b no:\u00D7"},
        {"a\tb\u00A0c", "id:a id:b id:c"},
        {"a\x01" "b", "id:a\x01" "b"},
        // Brackets and separators are one character each.
        {"(a,b)[c]{d}", "lp:( id:a se:, id:b rp:) lb:[ id:c rb:] lb:{ id:d rb:}"},
        {"((", "lp:( lp:("},
        // Quoted literals.
        {"put \"a;b\" into x", "id:put qu:a;b id:into id:x"},
        {"\"\"", "qu:"},
        {"\"the\"", "qu:the"},
        {"\"a\\\"b", "qu:a\\ id:b"},
        {"\"a\\\"b\"", "qu:a\\ id:b !"},
        {"put \"abc\nx", "id:put !"},
        {"put \"abc", "id:put !"},
        {"put /* never closed", "id:put !"},
    };
    for (const ScanCase &t_case : s_cases)
        EXPECT_EQ(ScanText(t_case.text), t_case.tokens) << "text: " << t_case.text;
}

TEST_F(TokenizerTest, EscapesInsideQuotes)
{
    // With escapes on, a backslash takes the next character with it, so \" doesn't close the
    // literal, while in "a\\" the second backslash is used up and the quote does close it. The
    // token keeps the backslashes: a\"b stays four characters, and \t is not turned into a tab. A
    // backslash at the very end leaves the literal open, which is an error.
    static const ScanCase s_cases[] = {
        {"\"a\\\"b\" c", "qu:a\\\"b id:c"},
        {"\"a\\\\\" c", "qu:a\\\\ id:c"},
        {"\"tab\\t\"", "qu:tab\\t"},
        {"\"a\\", "!"},
    };
    for (const ScanCase &t_case : s_cases)
        EXPECT_EQ(ScanText(t_case.text, true), t_case.tokens) << "text: " << t_case.text;
}

TEST_F(TokenizerTest, ZeroUnitEndsTheText)
{
    static const char s_text[] = "a\0b";
    // The size 3 carries the zero byte and the b into the string, so it is the scanner, not the
    // conversion, that stops after a.
    TsAutoStringRef t_text(MakeString(s_text, 3));
    TsScriptPoint t_point(t_text);
    EXPECT_EQ(Scan(t_point), "id:a");
}

TEST_F(TokenizerTest, RealScript)
{
    static const char s_script[] =
        "-- a handler that reports on a field\r\n"
        "on mouseUp pButton\r\n"
        "  local tCount = 0 # counted lines\r\n"
        "  /* the loop runs over\r\n"
        "     every line */\r\n"
        "  repeat for each line tLine in field \"Names\"\r\n"
        "    if tLine is not empty and tLine \u2260 \"x\" then add 1 to tCount\r\n"
        "  end repeat\r\n"
        "  put \"Total: \" & tCount && \\\r\n"
        "      (tCount * 1.5e+2) into field 2 // done\r\n"
        "end mouseUp\r\n";
    TsAutoStringRef t_text(MakeString(s_script));
    TsScriptPoint t_point(nullptr, nullptr, t_text);
    // The leading "|" is the comment-only first line. The "| |" after nu:0 is the end of the local
    // line followed by the end of the line that closes the block comment. In "qu:Total:  op:&" the
    // first space belongs to the literal and the second separates the items.
    EXPECT_EQ(Scan(t_point),
              "| id:on id:mouseUp id:pButton | id:local id:tCount op:= nu:0 | | "
              "id:repeat id:for id:each id:line id:tLine id:in id:field qu:Names | "
              "id:if id:tLine id:is id:not id:empty id:and id:tLine op:\u2260 qu:x id:then id:add nu:1 id:to id:tCount | "
              "id:end id:repeat | "
              "id:put qu:Total:  op:& id:tCount op:&& lp:( id:tCount op:* nu:1.5e+2 rp:) id:into id:field nu:2 | "
              "id:end id:mouseUp |");
    // The block comment and the continuation line count their lines.
    EXPECT_EQ(t_point.getline(), 12);
}

TEST_F(TokenizerTest, LinesAndColumns)
{
    TsAutoStringRef t_text(MakeString("put x y\n/* a\r\nb\rc */ z\\\n w"));
    TsScriptPoint t_point(nullptr, nullptr, t_text);
    Char_class t_class;
    EXPECT_EQ(t_point.getline(), 1);
    EXPECT_EQ(t_point.getcolumn(), 1);
    ASSERT_EQ(t_point.next(t_class), kParseStatusNormal);
    // The column is the one just past the token: put fills columns 1 to 3, so 4 follows. In the
    // same way x at column 5 gives 6 and y at column 7 gives 8.
    EXPECT_EQ(t_point.getcolumn(), 4);
    ASSERT_EQ(t_point.next(t_class), kParseStatusNormal);
    EXPECT_EQ(t_point.getcolumn(), 6);
    ASSERT_EQ(t_point.next(t_class), kParseStatusNormal);
    EXPECT_EQ(t_point.getcolumn(), 8);

    // Errors are placed at the token before the current one.
    uint16_t t_line, t_column;
    t_point.geterrorlocation(t_line, t_column);
    EXPECT_EQ(t_line, 1);
    EXPECT_EQ(t_column, 5);

    ASSERT_EQ(t_point.next(t_class), kParseStatusEndOfLine);
    ASSERT_EQ(t_point.skip_eol(), kParseStatusNormal);
    EXPECT_EQ(t_point.getline(), 2);
    EXPECT_EQ(t_point.getcolumn(), 1);

    // The comment spans three lines (CR LF counting once).
    ASSERT_EQ(t_point.next(t_class), kParseStatusNormal);
    EXPECT_EQ(TokenText(t_point), "z");
    EXPECT_EQ(t_point.getline(), 4);

    // A continuation moves to the next line and resets the column.
    ASSERT_EQ(t_point.next(t_class), kParseStatusNormal);
    EXPECT_EQ(TokenText(t_point), "w");
    EXPECT_EQ(t_point.getline(), 5);
    EXPECT_EQ(t_point.getcolumn(), 1 + 4);
    EXPECT_EQ(t_point.next(t_class), kParseStatusEndOfFile);
}

TEST_F(TokenizerTest, BareTextStartsAtLineZero)
{
    TsAutoStringRef t_text(MakeString("a"));
    // Without an object and handler list argument the counters start at 0; the three-argument form
    // used elsewhere starts them at 1, even when both pointers are null.
    TsScriptPoint t_point(t_text);
    EXPECT_EQ(t_point.getline(), 0);
    EXPECT_EQ(t_point.getcolumn(), 0);
    EXPECT_EQ(t_point.getobject(), nullptr);
    EXPECT_EQ(t_point.gethandlerlist(), nullptr);
}

TEST_F(TokenizerTest, RunTimeTextTakesTheContextsScript)
{
    // The addresses are mere markers, distinct and not null so that a swapped or dropped pointer
    // shows up. No objects lie behind them, so code run by this test must not dereference them.
    TsExecContext ctxt(reinterpret_cast<TsObject *>(0x10), reinterpret_cast<TsHandlerlist *>(0x20),
                       reinterpret_cast<TsHandler *>(0x30));
    TsAutoStringRef t_text(MakeString("x + 1"));
    TsScriptPoint t_point(ctxt, t_text);
    EXPECT_EQ(t_point.getobject(), ctxt.GetObject());
    EXPECT_EQ(t_point.gethandlerlist(), ctxt.GetHandlerList());
    EXPECT_EQ(t_point.gethandler(), ctxt.GetHandler());
    EXPECT_EQ(t_point.getline(), 0);
    EXPECT_EQ(Scan(t_point), "id:x op:+ nu:1");

    // A point made from the context alone has no text to read but still takes over the handler,
    // and its first token is the end of file.
    TsScriptPoint t_empty(ctxt);
    EXPECT_EQ(t_empty.gethandler(), ctxt.GetHandler());
    Char_class t_class;
    EXPECT_EQ(t_empty.next(t_class), kParseStatusEndOfFile);
}

TEST_F(TokenizerTest, UnclosedCommentLeavesThePositionAtItsStart)
{
    TsAutoStringRef t_text(MakeString("put /* a\nb"));
    TsScriptPoint t_point(nullptr, nullptr, t_text);
    Char_class t_class;
    ASSERT_EQ(t_point.next(t_class), kParseStatusNormal);
    EXPECT_EQ(t_point.next(t_class), kParseStatusError);
    // "put " is four units long, so 4 is the opening slash. The line is still 1 although the
    // search for the closing mark ran past a line end: a failed comment must not move the line
    // count.
    EXPECT_EQ(t_point.getposition(), 4u);
    EXPECT_EQ(t_point.getcurrent(), codepoint_t('/'));
    EXPECT_EQ(t_point.getline(), 1);
}

TEST_F(TokenizerTest, SkipEolIgnoresSemicolonsInQuotes)
{
    TsAutoStringRef t_text(MakeString("x \"a;b\" c\nd;e"));
    TsScriptPoint t_point(nullptr, nullptr, t_text);
    Char_class t_class;
    ASSERT_EQ(t_point.next(t_class), kParseStatusNormal);
    // The rest of the first statement is thrown away without being read as tokens. If the
    // semicolon inside the quotes counted as a statement end, the next token would be b and not d.
    ASSERT_EQ(t_point.skip_eol(), kParseStatusNormal);
    ASSERT_EQ(t_point.next(t_class), kParseStatusNormal);
    EXPECT_EQ(TokenText(t_point), "d");
    ASSERT_EQ(t_point.skip_eol(), kParseStatusNormal);
    // The semicolon after d ends a statement but not a line, so the count stays at 2.
    EXPECT_EQ(t_point.getline(), 2);
    ASSERT_EQ(t_point.next(t_class), kParseStatusNormal);
    EXPECT_EQ(TokenText(t_point), "e");
    // Nothing follows e, so there is no statement end to step over and the end of the text is
    // reported.
    EXPECT_EQ(t_point.skip_eol(), kParseStatusEndOfFile);
}

TEST_F(TokenizerTest, NextTokenSkipsLineEnds)
{
    TsAutoStringRef t_text(MakeString("\n-- c\n\n  x\n"));
    TsScriptPoint t_point(nullptr, nullptr, t_text);
    EXPECT_EQ(t_point.nexttoken(), kParseStatusNormal);
    EXPECT_EQ(TokenText(t_point), "x");
    EXPECT_EQ(t_point.getline(), 4);
    EXPECT_EQ(t_point.nexttoken(), kParseStatusEndOfFile);
}

TEST_F(TokenizerTest, BackupStepsOverOneTokenThenTheOneBefore)
{
    TsAutoStringRef t_text(MakeString("put  x"));
    TsScriptPoint t_point(nullptr, nullptr, t_text);
    Char_class t_class;
    ASSERT_EQ(t_point.next(t_class), kParseStatusNormal);
    ASSERT_EQ(t_point.next(t_class), kParseStatusNormal);
    EXPECT_EQ(t_point.getcolumn(), 7);

    EXPECT_EQ(t_point.backup(), kParseStatusNormal);
    // Position 5 is the start of x itself, past both spaces, and the column is again one more than
    // the position. The token is emptied, so it has to be read again before its text can be used.
    EXPECT_EQ(t_point.getposition(), 5u);
    EXPECT_EQ(t_point.getcolumn(), 6);
    EXPECT_EQ(t_point.gettokenlength(), 0u);
    ASSERT_EQ(t_point.next(t_class), kParseStatusNormal);
    EXPECT_EQ(TokenText(t_point), "x");
    EXPECT_EQ(t_point.getcolumn(), 7);

    // The first call returns to x at position 5, the second to put at position 0.
    t_point.backup();
    t_point.backup();
    EXPECT_EQ(t_point.getposition(), 0u);
    ASSERT_EQ(t_point.next(t_class), kParseStatusNormal);
    EXPECT_EQ(TokenText(t_point), "put");
}

TEST_F(TokenizerTest, CopiesShareTheTextAndRestoreThePosition)
{
    // Held by pointer so that the original can be destroyed while its copy is still in use.
    TsScriptPoint *t_original;
    {
        // The block releases this reference before scanning starts, so the point works only if it
        // holds the text itself.
        TsAutoStringRef t_text(MakeString("get a + b"));
        t_original = new TsScriptPoint(nullptr, nullptr, t_text);
    }
    Char_class t_class;
    ASSERT_EQ(t_original->next(t_class), kParseStatusNormal);
    // Asking for the name first means the copy is taken from a point whose token has already been
    // turned into a name.
    ASSERT_NE(t_original->gettoken_nameref(), nullptr);

    TsScriptPoint t_copy(*t_original);
    // A copy carries the token text over but not the class of the last token.
    EXPECT_EQ(t_copy.getlasttokenclass(), kCharClassNone);
    EXPECT_EQ(TokenText(t_copy), "get");
    delete t_original;

    // The copy still holds the text; reading on and assigning a saved point
    // back reads the same tokens again.
    TsScriptPoint t_saved(t_copy);
    EXPECT_EQ(Scan(t_copy), "id:a op:+ id:b");
    // Set on the target only: assignment brings back the position and leaves the target's escape
    // setting as it was.
    t_copy.setescapes(true);
    t_copy = t_saved;
    EXPECT_TRUE(t_copy.getescapes());
    EXPECT_EQ(Scan(t_copy), "id:a op:+ id:b");
}

TEST_F(TokenizerTest, TokenAsName)
{
    TsAutoStringRef t_text(MakeString("Put \"it's\""));
    TsScriptPoint t_point(nullptr, nullptr, t_text);
    Char_class t_class;
    ASSERT_EQ(t_point.next(t_class), kParseStatusNormal);
    TsNameRef t_name = t_point.gettoken_nameref();
    // Asking twice for the same token must give the same name, not a second one.
    EXPECT_EQ(t_point.gettoken_nameref(), t_name);
    EXPECT_TRUE(TsNameIsEqualToCString(t_name, "Put", kTsUnicodeCompareOptionExact));
    // The name keeps the case of the script, while this comparison ignores case. It still needs
    // the whole token, so "pu" does not match Put.
    EXPECT_TRUE(t_point.token_is_cstring("PUT"));
    EXPECT_FALSE(t_point.token_is_cstring("pu"));
    ASSERT_EQ(t_point.next(t_class), kParseStatusNormal);
    // The text of a literal excludes its quotes, and the apostrophe in it is an ordinary
    // character.
    EXPECT_TRUE(TsStringIsEqualToCString(t_point.gettoken_stringref(), "it's", kTsUnicodeCompareOptionExact));
}

TEST_F(TokenizerTest, CodePointCursor)
{
    // In UTF-16 a is unit 0, the middle character is the surrogate pair at units 1 and 2, b is
    // unit 3 and the text ends at 4.
    TsAutoStringRef t_text(MakeString("a\U0001D465b"));
    TsScriptPoint t_point(t_text);
    EXPECT_EQ(t_point.getcurrent(), codepoint_t('a'));
    EXPECT_EQ(t_point.getnext(), codepoint_t(0x1D465));
    t_point.advance(1);
    EXPECT_EQ(t_point.getcurrent(), codepoint_t(0x1D465));
    EXPECT_EQ(t_point.getnext(), codepoint_t('b'));
    // Moving past the end stops there, where both the current and the next code point read as 0.
    t_point.advance(5);
    EXPECT_EQ(t_point.getcurrent(), codepoint_t(0));
    EXPECT_EQ(t_point.getnext(), codepoint_t(0));
    // This position counts UTF-16 units, not code points: 3 is b although b is only the third
    // character. A position beyond the text is cut to its length, 4.
    t_point.setcurptr(3);
    EXPECT_EQ(t_point.getcurrent(), codepoint_t('b'));
    t_point.setcurptr(1000);
    EXPECT_EQ(t_point.getposition(), 4u);

    // A lone surrogate is a code point of its own.
    static const unichar_t s_units[] = {0xDC00, 'x'};
    TsStringRef t_lone;
    ASSERT_TRUE(TsStringCreateWithChars(s_units, 2, t_lone));
    TsAutoStringRef t_lone_ref(t_lone);
    TsScriptPoint t_lone_point(t_lone);
    EXPECT_EQ(t_lone_point.getcurrent(), codepoint_t(0xDC00));
    Char_class t_class;
    ASSERT_EQ(t_lone_point.next(t_class), kParseStatusNormal);
    EXPECT_EQ(t_class, kCharClassNone);
    EXPECT_EQ(t_lone_point.gettokenlength(), 1u);
    ASSERT_EQ(t_lone_point.next(t_class), kParseStatusNormal);
    EXPECT_EQ(TokenText(t_lone_point), "x");
}

TEST_F(TokenizerTest, KeywordLookupOfTokens)
{
    TsAutoStringRef t_text(MakeString("PUT \"the\" the \u2264 x lin"));
    TsScriptPoint t_point(nullptr, nullptr, t_text);
    Char_class t_class;
    const LT *t_row = nullptr;

    ASSERT_EQ(t_point.next(t_class), kParseStatusNormal);
    // The lookup ignores case: PUT in the script finds the row whose text is "put".
    ASSERT_EQ(t_point.lookup(command_table, t_row), kParseStatusNormal);
    EXPECT_STREQ(t_row->text, "put");
    EXPECT_EQ(t_row->code, 83);

    // A quoted word is always a literal.
    ASSERT_EQ(t_point.next(t_class), kParseStatusNormal);
    // The table does hold this word, as the unquoted one below shows; it is the quote class of the
    // token that prevents the match.
    EXPECT_EQ(t_point.lookup(factor_table, t_row), kParseStatusNoMatch);

    ASSERT_EQ(t_point.next(t_class), kParseStatusNormal);
    ASSERT_EQ(t_point.lookup(factor_table, t_row), kParseStatusNormal);
    EXPECT_EQ(t_row->type, kTokenTypeThe);

    ASSERT_EQ(t_point.next(t_class), kParseStatusNormal);
    ASSERT_EQ(t_point.lookup(factor_table, t_row), kParseStatusNormal);
    EXPECT_EQ(t_row->type, kTokenTypeBinaryOperator);
    EXPECT_EQ(t_row->code, 15);

    ASSERT_EQ(t_point.next(t_class), kParseStatusNormal);
    EXPECT_EQ(t_point.lookup(factor_table, t_row), kParseStatusNoMatch);
    ASSERT_EQ(t_point.next(t_class), kParseStatusNormal);
    EXPECT_EQ(t_point.lookup(factor_table, t_row), kParseStatusNoMatch);
}

TEST_F(TokenizerTest, SkipToken)
{
    TsAutoStringRef t_text(MakeString("to top x \"to\"\ny"));
    TsScriptPoint t_point(nullptr, nullptr, t_text);
    Char_class t_class;

    // A match uses the token up, so the next call already looks at top.
    EXPECT_EQ(t_point.skip_token(factor_table, kTokenTypeTo), kParseStatusNormal);
    // The type matches but the code does not: the token is given back.
    EXPECT_EQ(t_point.skip_token(exit_table, kTokenTypeNone, kTsExitWordTo), kParseStatusNoMatch);
    // Succeeds only because the failed call before it put top back.
    EXPECT_EQ(t_point.skip_token(exit_table, kTokenTypeNone, kTsExitWordTop), kParseStatusNormal);
    EXPECT_EQ(t_point.skip_token(factor_table, kTokenTypeThe), kParseStatusNoMatch);
    ASSERT_EQ(t_point.next(t_class), kParseStatusNormal);
    EXPECT_EQ(TokenText(t_point), "x");
    // A quoted keyword is not the keyword.
    EXPECT_EQ(t_point.skip_token(factor_table, kTokenTypeTo), kParseStatusNoMatch);
    // Reads the literal that was given back, which leaves the line end as the next thing to scan.
    ASSERT_EQ(t_point.next(t_class), kParseStatusNormal);
    EXPECT_EQ(t_class, kCharClassQuote);
    // Line ends come back unchanged.
    EXPECT_EQ(t_point.skip_token(factor_table, kTokenTypeTo), kParseStatusEndOfLine);
}

TEST_F(TokenizerTest, ConstantValues)
{
    TsAutoStringRef t_text(MakeString("cr PI \"cr\" nothing crlf"));
    TsScriptPoint t_point(nullptr, nullptr, t_text);
    Char_class t_class;
    const char *t_value = nullptr;

    ASSERT_EQ(t_point.next(t_class), kParseStatusNormal);
    ASSERT_TRUE(t_point.lookupconstantvalue(t_value));
    // The constant cr is a line feed, not a carriage return; only crlf below contains one.
    EXPECT_STREQ(t_value, "\n");
    ASSERT_EQ(t_point.next(t_class), kParseStatusNormal);
    ASSERT_TRUE(t_point.lookupconstantvalue(t_value));
    // Numeric constants are handed out as text, and PI in capitals shows that case is ignored.
    EXPECT_STREQ(t_value, "3.14159265358979323846");
    ASSERT_EQ(t_point.next(t_class), kParseStatusNormal);
    // As with keywords, a quoted "cr" is a literal and has no constant value.
    EXPECT_FALSE(t_point.lookupconstantvalue(t_value));
    ASSERT_EQ(t_point.next(t_class), kParseStatusNormal);
    EXPECT_FALSE(t_point.lookupconstantvalue(t_value));
    ASSERT_EQ(t_point.next(t_class), kParseStatusNormal);
    ASSERT_TRUE(t_point.lookupconstantvalue(t_value));
    EXPECT_STREQ(t_value, "\r\n");
}

// The classes of the characters the scanner table names, and a cross-check
// of every other code point against the native character set.
TEST_F(TokenizerTest, CharacterClasses)
{
    // A run of characters that must all have the same class.
    struct ClassCase
    {
        const char *characters;
        Char_class type;
    };
    static const ClassCase s_cases[] = {
        {"\n\r", kCharClassEndOfLine},
        {"\t ", kCharClassSpace},
        {"#", kCharClassComment},
        {"!%&*+/:<=>^|~", kCharClassOperator},
        {"-", kCharClassMinus},
        {"0123456789.", kCharClassNumber},
        {"(", kCharClassLeftParen},
        {")", kCharClassRightParen},
        {"[{", kCharClassLeftBracket},
        {"]}", kCharClassRightBracket},
        {",", kCharClassSeparator},
        {";", kCharClassSemicolon},
        {"\\", kCharClassContinuation},
        {"\"", kCharClassQuote},
        {"?", kCharClassQuestion},
        {"azAZ$'@_`\x7F\x01\x08\x0B\x0C\x0E\x1F", kCharClassIdentifier},
    };
    // The cast to uint8_t comes first so that a signed char can't turn into a huge code point. The
    // inner loop stops at the zero byte, which is why code point 0 is checked separately below.
    for (const ClassCase &t_case : s_cases)
        for (const char *t_char = t_case.characters; *t_char != 0; t_char++)
            EXPECT_EQ(TsScriptGetCharClass(codepoint_t(uint8_t(*t_char))), t_case.type) << "char " << int(*t_char);
    EXPECT_EQ(TsScriptGetCharClass(0), kCharClassEndOfText);

    for (codepoint_t t_cp = 0x80; t_cp < 0x10000; t_cp++)
    {
        char_t t_native;
        // The general rule: a character that MacRoman has is an identifier character, any other
        // has no class. So U+00E9 is an identifier character and U+00D7 is not. The exceptions
        // that follow must come after this line, as they replace its result.
        Char_class t_expected = TsUnicodeMapToNativeSingleton_MacRoman(t_cp, t_native) ? kCharClassIdentifier : kCharClassNone;
        if (t_cp == 0xA0)
            t_expected = kCharClassSpace;
        else if (t_cp == 0xA8 || t_cp == 0xAC)
            t_expected = kCharClassContinuation;
        else if (t_cp == 0x2260 || t_cp == 0x2264 || t_cp == 0x2265)
            t_expected = kCharClassOperator;
        // ASSERT stops at the first wrong code point, where EXPECT could report tens of thousands
        // of failures for one mistake.
        ASSERT_EQ(TsScriptGetCharClass(t_cp), t_expected) << "code point " << t_cp;
    }
    // The class alone doesn't settle how a character is scanned: TokensOfEveryKind reads this same
    // character as an identifier.
    EXPECT_EQ(TsScriptGetCharClass(0x1D465), kCharClassNone);
}

// The scanner's own errors go to the parse error list at the script point,
// with the token (empty here) as the hint.
TEST_F(TokenizerTest, ScannerErrorsAreAddedAtTheScriptPoint)
{
    // A text and the whole error list it must leave, written as code, line and column.
    struct ErrorCase
    {
        const char *text;
        const char *errors;
    };
    static const ErrorCase s_cases[] = {
        {"put /* never closed", "267,1,1"},
        {"put x\nput \"abc\ny", "268,2,1"},
        {"put \"abc", "268,1,1"},
        {"a b c /* x", "267,1,2"},
    };
    for (const ErrorCase &t_case : s_cases)
    {
        // The list lasts for the whole test, so without this each case would also see the errors
        // of the cases before it.
        Tsperror->clear();
        TsAutoStringRef t_text(MakeString(t_case.text));
        TsScriptPoint t_point(nullptr, nullptr, t_text);
        Parse_status t_status;
        // Reads on through statement ends until something other than a normal status comes back.
        // Reaching the end of the file also ends the loop, and the check below then fails.
        do
        {
            Char_class t_class;
            t_status = t_point.next(t_class);
            if (t_status == kParseStatusEndOfLine)
                t_status = t_point.skip_eol();
        } while (t_status == kParseStatusNormal);
        EXPECT_EQ(t_status, kParseStatusError) << t_case.text;
        TsAutoStringRef t_errors;
        ASSERT_TRUE(Tsperror->copyasstringref(t_errors.Out()));
        EXPECT_STREQ(TsStringGetCString(t_errors), t_case.errors) << t_case.text;
    }

    // Nothing is added while errors are locked.
    Tsperror->clear();
    // The lock silences only the list: next() must still return the error status.
    Tserrorlock = 1;
    TsAutoStringRef t_text(MakeString("\"open"));
    TsScriptPoint t_point(t_text);
    Char_class t_class;
    EXPECT_EQ(t_point.next(t_class), kParseStatusError);
    EXPECT_TRUE(Tsperror->isempty());
    // The lock is global and would otherwise keep errors out of the list in tests that run later.
    Tserrorlock = 0;
}
