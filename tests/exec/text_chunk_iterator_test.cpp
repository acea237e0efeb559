// The text chunk iterator: where each kind of chunk begins and ends, the
// count left, whether a string is among the chunks and the chunk offset,
// over the context's delimiters and comparison option.

#include "support.h"

#include "script/text_chunk_iterator.h"

using namespace exec_test;

namespace
{

// These tests step a text chunk iterator through short texts and compare the chunks, counts,
// membership and offsets it reports with values written out by hand. Stepping means calling next
// until it returns false and copying the current chunk after each success. Every question is put
// to a newly built iterator, so no position carries over from an earlier one. Delimiters, case and
// whole matching come from the context passed to each call, and changing that context between
// calls changes the answers for the same text.
class TextChunkIteratorTest : public ExecTest
{
protected:
    // The chunks of [p_text] at [p_level], each in brackets.
    std::string Walk(TsExecContext &ctxt, TsTextChunkLevel p_level, TsStringRef p_text)
    {
        TsTextChunkIterator t_iterator(p_level, p_text);
        std::string t_walked;
        // The limit of 1000 steps turns an iterator that stops advancing into a failed comparison
        // instead of an endless loop.
        for (int i = 0; i < 1000 && t_iterator.next(ctxt); i++)
        {
            TsAutoStringRef t_chunk;
            if (!t_iterator.copystring(t_chunk.Out()))
                return "<no copy>";
            t_walked += "[" + Text(t_chunk) + "]";
        }
        return t_walked;
    }
    // Counts from an iterator that has not been stepped, so what is left is all the chunks of the
    // text.
    uindex_t Count(TsExecContext &ctxt, TsTextChunkLevel p_level, TsStringRef p_text)
    {
        TsTextChunkIterator t_iterator(p_level, p_text);
        return t_iterator.countchunks(ctxt);
    }
};

TEST_F(TextChunkIteratorTest, EachKindWalksItsChunks)
{
    TsExecContext ctxt;
    // A last delimiter opens no further chunk: "x,,y," has three items, the empty middle one
    // included. Words differ in that runs of spaces and tabs separate them without making empty
    // ones. Quotes stay part of a word but are stripped from a token, and each square bracket is a
    // token of its own, so "x[1]" gives four. A sentence keeps the space that follows it, while
    // true words lose their punctuation.
    const struct
    {
        TsTextChunkLevel level;
        const char *text, *walked;
    } t_cases[] = {
        {kTsChunkLine, "a\nb\n\nc", "[a][b][][c]"},
        {kTsChunkLine, "a\n", "[a]"},
        {kTsChunkItem, "x,,y,", "[x][][y]"},
        {kTsChunkParagraph, "p\nq", "[p][q]"},
        {kTsChunkWord, "  one\ttwo  ", "[one][two]"},
        {kTsChunkWord, "\"a b\" c", "[\"a b\"][c]"},
        // A quote not closed before the line end takes the word through it.
        {kTsChunkWord, "\"a b\nc\" d", "[\"a b\n][c\"][d]"},
        {kTsChunkWord, "\"open", "[\"open]"},
        {kTsChunkToken, "put \"a b\" into x[1]", "[put][a b][into][x][[][1][]]"},
        {kTsChunkCharacter, "abc", "[a][b][c]"},
        {kTsChunkCodeunit, "ab", "[a][b]"},
        {kTsChunkByte, "ab", "[a][b]"},
        {kTsChunkSentence, "Hi there. Bye!", "[Hi there. ][Bye!]"},
        {kTsChunkTrueword, "one, two-three", "[one][two][three]"},
    };
    for (const auto &t_case : t_cases)
        EXPECT_EQ(Walk(ctxt, t_case.level, Str(t_case.text)), t_case.walked) << t_case.level << " of " << t_case.text;
}

TEST_F(TextChunkIteratorTest, CharactersAndCodePointsOfCombinedAndAstralText)
{
    TsExecContext ctxt;
    // e with a combining acute, then U+1F600 as a surrogate pair.
    TsStringRef t_text = Utf16(u"e\u0301\U0001F600");
    // The accent joins its e as one character but is a codepoint of its own, and the astral
    // codepoint takes two units: 1 + 1 characters, 2 + 1 codepoints, 2 + 2 units.
    EXPECT_EQ(Count(ctxt, kTsChunkCharacter, t_text), 2u);
    EXPECT_EQ(Count(ctxt, kTsChunkCodepoint, t_text), 3u);
    EXPECT_EQ(Count(ctxt, kTsChunkCodeunit, t_text), 4u);
}

TEST_F(TextChunkIteratorTest, AnEmptyTextHasNoChunks)
{
    TsExecContext ctxt;
    // The delimited kinds must also answer 0 here, unlike TsStringsSplit, which returns one piece
    // for an empty text.
    for (TsTextChunkLevel t_level :
         {kTsChunkLine, kTsChunkParagraph, kTsChunkSentence, kTsChunkItem, kTsChunkTrueword, kTsChunkWord,
          kTsChunkToken, kTsChunkCharacter, kTsChunkCodepoint, kTsChunkCodeunit, kTsChunkByte})
        EXPECT_EQ(Count(ctxt, t_level, kTsEmptyString), 0u) << t_level;
}

TEST_F(TextChunkIteratorTest, DelimitersFollowTheContext)
{
    TsExecContext ctxt;
    // An item delimiter may be longer than one character and is matched as a whole.
    ctxt.SetItemDelimiter(Str("AB"));
    // Caseless unless caseSensitive is set.
    EXPECT_EQ(Walk(ctxt, kTsChunkItem, Str("1ab2AB3")), "[1][2][3]");
    ctxt.SetCaseSensitive(true);
    // Now only the upper-case pair separates, and "ab" stays inside the first item.
    EXPECT_EQ(Walk(ctxt, kTsChunkItem, Str("1ab2AB3")), "[1ab2][3]");
    // Setting another line delimiter replaces the newline, which becomes an ordinary character
    // within a line.
    ctxt.SetLineDelimiter(Str("|"));
    EXPECT_EQ(Walk(ctxt, kTsChunkLine, Str("a|b\nc")), "[a][b\nc]");
}

TEST_F(TextChunkIteratorTest, IsAmong)
{
    TsExecContext ctxt;
    // Chunks are compared whole without setting whole matches: "tw" is not among the lines
    // although "two" is. In "xtwo\ntwo" the partial hit inside the first line must not end the
    // search before the second. Case is ignored by default, so "TWO" is found.
    const struct
    {
        TsTextChunkLevel level;
        const char *text, *string;
        bool among;
    } t_cases[] = {
        // The empty string is among the lines only after a last delimiter.
        {kTsChunkLine, "a\n", "", true},
        {kTsChunkLine, "a", "", false},
        {kTsChunkLine, "a\n\nb", "", true},
        {kTsChunkLine, "one\ntwo\nthree", "TWO", true},
        {kTsChunkLine, "one\ntwo\nthree", "tw", false},
        {kTsChunkLine, "xtwo\ntwo", "two", true},
        {kTsChunkItem, "a,bc,d", "bc", true},
        {kTsChunkItem, "a,bc,d", "b", false},
        {kTsChunkParagraph, "p\nq", "q", true},
        {kTsChunkWord, "a big word", "big", true},
        {kTsChunkWord, "a big word", "", false},
        {kTsChunkWord, "a big word", "bi", false},
    };
    for (const auto &t_case : t_cases)
    {
        TsTextChunkIterator t_iterator(t_case.level, Str(t_case.text));
        EXPECT_EQ(t_iterator.isamong(ctxt, Str(t_case.string)), t_case.among)
            << t_case.level << ": " << t_case.string << " in " << t_case.text;
    }
}

TEST_F(TextChunkIteratorTest, ChunkOffsetCountsFromTheSkippedChunks)
{
    TsExecContext ctxt;
    TsStringRef t_lines = Str("l1\nl2\nfind me\nl4\nl5");
    const struct
    {
        TsTextChunkLevel level;
        const char *string;
        uindex_t skip, offset;
        bool whole;
    } t_cases[] = {
        {kTsChunkLine, "find", 2, 1, false},
        {kTsChunkLine, "find", 0, 3, false},
        {kTsChunkLine, "l1", 2, 0, false},
        {kTsChunkLine, "l5", 1, 4, false},
        {kTsChunkLine, "find", 0, 0, true},
        {kTsChunkLine, "find me", 0, 3, true},
        {kTsChunkWord, "me", 0, 4, false},
        {kTsChunkWord, "m", 0, 0, true},
        {kTsChunkLine, "l1", 9, 0, false},
    };
    for (const auto &t_case : t_cases)
    {
        // One context serves all rows, so the option is set each time, also to turn it off again.
        ctxt.SetWholeMatches(t_case.whole);
        TsTextChunkIterator t_iterator(t_case.level, t_lines);
        EXPECT_EQ(t_iterator.chunkoffset(ctxt, Str(t_case.string), t_case.skip), t_case.offset)
            << t_case.string << " skipping " << t_case.skip;
    }
}

TEST_F(TextChunkIteratorTest, SkipWord)
{
    TsExecContext ctxt;
    // Positions count from 0 and the result is the one just after the word. Skipping spaces goes
    // on to the next word, as 4 in "ab  cd". A quoted word ends after its closing quote, after a
    // line end if that comes first, or at the end of the text. Starting at the end moves nothing.
    const struct
    {
        const char *text;
        uindex_t from;
        bool skip_spaces;
        uindex_t to;
    } t_cases[] = {
        {"ab cd", 0, false, 2},   {"ab  cd", 0, true, 4}, {"\"a b\" c", 0, false, 5},
        {"\"a\nb\"", 0, false, 3}, {"\"ab", 0, false, 3},  {"ab", 2, true, 2},
    };
    for (const auto &t_case : t_cases)
    {
        uindex_t t_position = t_case.from;
        // The position is both input and output, so it is copied from the row first.
        TsStringsSkipWord(ctxt, Str(t_case.text), t_case.skip_spaces, t_position);
        EXPECT_EQ(t_position, t_case.to) << t_case.text;
    }
}

} // namespace
