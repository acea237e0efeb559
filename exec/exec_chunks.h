// Text chunk marking: narrowing a marked range of a text to the chunks of one
// level (lines, paragraphs, sentences, items, words, truewords, tokens,
// characters, code points, code units, bytes), by number or range and by
// ordinal. Numbers are 0-based here; negative numbers count from the end.

#ifndef TS_EXEC_EXEC_CHUNKS_H
#define TS_EXEC_EXEC_CHUNKS_H

#include "exec/engine.h"
#include "foundation/foundation.h"
#include "script/text_chunk_iterator.h"

class TsExecContext;

// The marked text (TsMarkedText, of the Engine module) holds a string, or
// no text at all for bytes of data, whose marking needs only the range.

// How a marking is meant.
struct TsTextChunkMarkFlags
{
    // A put into the chunk: lines and items beyond the last one are first
    // made, by padding the text with delimiters (TsStringsAddChunks).
    bool force = false;
    // A chunk taken out whole (delete): a word takes the white space after
    // it, or, when it reaches the end, also the white space before it.
    bool whole = false;
    // Finer levels follow this one, so it is not the chunk taken out.
    bool further = false;
};

// Marks chunks [p_first, p_last] (0-based, negative from the end) of the
// level within the marked range. A range beyond the end marks an empty
// range at the end; a range that ends before it starts marks an empty range
// at its start. False when the text's break rules cannot be had, or when
// the padding a forced marking needs cannot be made.
bool TsStringsMarkTextChunkByRange(TsExecContext &ctxt, TsTextChunkLevel p_level, int32_t p_first, int32_t p_last, TsMarkedText &x_mark,
                                   TsTextChunkMarkFlags p_flags = {});

// A remembered place in a text: chunk [index] (0-based) of a level starts at
// code unit [offset]. Valid only for the same text, range, level, delimiter
// and comparison option it was found with.
struct TsTextChunkHint
{
    uindex_t index;
    uindex_t offset;
};

// As TsStringsMarkTextChunkByRange for lines, paragraphs and items; the walk
// starts at [x_hint] when it lies at or before the first chunk marked, and
// [x_hint] then holds the start of that chunk.
bool TsStringsMarkTextChunkByRangeFrom(TsExecContext &ctxt, TsTextChunkLevel p_level, int32_t p_first, int32_t p_last, TsMarkedText &x_mark,
                                       TsTextChunkHint &x_hint, TsTextChunkMarkFlags p_flags = {});

// The ordinals: 11 to 20 first to tenth, 21 last, 24 middle, 25 any.
// Others mark nothing and answer false, as a failed marking does.
bool TsStringsMarkTextChunkByOrdinal(TsExecContext &ctxt, TsTextChunkLevel p_level, uint16_t p_ordinal, TsMarkedText &x_mark,
                                     TsTextChunkMarkFlags p_flags = {});

// Inserts the line or item delimiter [p_count] times at the marked finish
// and moves the marked range past them; other levels and a count of 0 add
// nothing. The first padding replaces the marked text with a padded copy
// that the mark then owns (its [changed] count is no longer 0: whoever
// holds the mark releases the text); later ones edit that copy in place.
// False, with the mark unchanged, when the padded text cannot be made.
[[nodiscard]] bool TsStringsAddChunks(TsExecContext &ctxt, TsTextChunkLevel p_level, uindex_t p_count, TsMarkedText &x_mark);

// The number of chunks of the level in the marked range.
uindex_t TsStringsCountChunksInRange(TsExecContext &ctxt, TsTextChunkLevel p_level, const TsMarkedText &p_mark);

#endif
