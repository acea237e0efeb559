// The text chunk iterator: walks the chunks of one level of a text (lines,
// paragraphs, sentences, items, words, truewords, tokens, characters, code
// points, code units, bytes) from the first, for "repeat for each", counts
// and the is-among and offset questions. It sits on the script floor
// because the script core's loops and the Strings module both walk with it.

#ifndef TS_SCRIPT_TEXT_CHUNK_ITERATOR_H
#define TS_SCRIPT_TEXT_CHUNK_ITERATOR_H

#include "foundation/foundation.h"
#include "foundation/foundation-unicode.h"
#include "script/chunk_terms.h"

// The text levels, by their codes in the factor table.
enum TsTextChunkLevel : uint16_t
{
    kTsChunkLine = kChunkTermLine,
    kTsChunkParagraph = kChunkTermParagraph,
    kTsChunkSentence = kChunkTermSentence,
    kTsChunkItem = kChunkTermItem,
    kTsChunkTrueword = kChunkTermTrueword,
    kTsChunkWord = kChunkTermWord,
    kTsChunkToken = kChunkTermToken,
    kTsChunkCharacter = kChunkTermCharacter,
    kTsChunkCodepoint = kChunkTermCodepoint,
    kTsChunkCodeunit = kChunkTermCodeunit,
    kTsChunkByte = kChunkTermByte,
};

class TsExecContext;
class TsScriptPoint;

class TsTextChunkIterator
{
public:
    // Walks [p_text] (retained) in chunks of [p_level]. Characters of a
    // text with no combining sequences or surrogates walk as code units.
    TsTextChunkIterator(TsTextChunkLevel p_level, TsStringRef p_text);
    ~TsTextChunkIterator();
    TsTextChunkIterator(const TsTextChunkIterator &) = delete;
    TsTextChunkIterator &operator=(const TsTextChunkIterator &) = delete;

    // Moves to the next chunk; false when there is none. Lines and items
    // end at the context's delimiter under its comparison option; a
    // delimiter at the very end ends the last chunk, starting no empty one.
    bool next(TsExecContext &ctxt);
    // The text of the current chunk (a new reference).
    bool copystring(TsStringRef &r_string) const;
    TsRange getrange() const { return m_range; }
    // Whether the current chunk is known to be the last one.
    bool isexhausted() const { return m_exhausted; }
    // Whether no chunk follows the current one that the walk can know of
    // now. A line or item whose delimiter ends the text is not the last:
    // the step after it finds nothing.
    bool islast() const;

    // The number of chunks from here on (each next that succeeds counts).
    uindex_t countchunks(TsExecContext &ctxt);
    // Whether [p_string] equals one of the chunks. The empty string is among
    // the chunks only when the text ends with a delimiter.
    bool isamong(TsExecContext &ctxt, TsStringRef p_string);
    // The number (from 1, after skipping [p_skip] chunks) of the first chunk
    // that holds [p_string] (that equals it with wholeMatches); 0 when none.
    uindex_t chunkoffset(TsExecContext &ctxt, TsStringRef p_string, uindex_t p_skip);

private:
    bool nextdelimited(TsExecContext &ctxt, uindex_t p_start);
    bool nextword(TsExecContext &ctxt, uindex_t p_start);
    bool nexttoken();
    bool precompute();

    TsStringRef m_text;              // owned reference
    TsScriptPoint *m_tokens;         // owned; tokens only
    TsTextChunkLevel m_level;
    TsRange m_range;                 // the current chunk, in code units
    bool m_exhausted;
    uindex_t m_length;
    bool m_first;
    TsRange *m_ranges;               // owned; sentences, characters, truewords
    uindex_t m_range_count;
    uindex_t m_next_range;
    uindex_t m_delimiter_length;     // of the delimiter that ended the current chunk
};

// Advances [x_position] in [p_text] over one word: from a double quote to
// just after the next one (or after the context's line delimiter when that
// comes first, or to the end); otherwise to the next white space or the
// end. With [p_skip_spaces] the white space after the word is passed too.
void TsStringsSkipWord(TsExecContext &ctxt, TsStringRef p_text, bool p_skip_spaces, uindex_t &x_position);

// Whether [p_string] is a whole paragraph (lines, items: a whole chunk under
// the context's delimiter) of [p_text] within [p_range].
bool TsStringsIsAmongTheParagraphsOfRange(TsStringRef p_text, TsStringRef p_string, TsStringOptions p_option,
                                          TsRange p_range);
bool TsStringsIsAmongTheChunksOfRange(TsExecContext &ctxt, TsTextChunkLevel p_level, TsStringRef p_text,
                                      TsStringRef p_string, TsStringOptions p_option, TsRange p_range);
// The first occurrence of [p_string] in [p_range]; with wholeMatches it must
// be a whole paragraph (chunk). False when there is none.
bool TsStringsFindParagraphInRange(TsStringRef p_text, TsExecContext &ctxt, TsStringRef p_string,
                                   TsStringOptions p_option, TsRange p_range, TsRange &r_found);
bool TsStringsFindChunkInRange(TsStringRef p_text, TsExecContext &ctxt, TsTextChunkLevel p_level, TsStringRef p_string,
                               TsStringOptions p_option, TsRange p_range, TsRange &r_found);

#endif
