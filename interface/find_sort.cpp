// The Interface module's find, mark and sort. Find and mark by finding run
// the default stack's search over its cards' fields; the card sort
// evaluates its key on each card as the current card, sorts the keys
// through the Strings module and re-orders the card ring; the container
// sort splits a text at its delimiter, sorts the pieces and joins them
// again.

#include "interface/exec_interface.h"

#include "exec/exec_strings.h"
#include "functions/chunk.h"
#include "objects/card.h"
#include "objects/control.h"
#include "objects/object_globals.h"
#include "objects/rings.h"
#include "objects/stack.h"
#include "script/error_codes.h"
#include "script/globals.h"
#include "script/number_format.h"

#include <cstring>

// The chunk-type code of items; every other unit sorts lines.
static const uint16_t kTsInterfaceSortItems = 62;

namespace
{

// A field chunk resolved on each card the find searches, errors locked.
class TsInterfaceFieldChunk : public TsStackFieldChunk
{
public:
    explicit TsInterfaceFieldChunk(TsExpression *p_chunk) : m_chunk(static_cast<TsChunk *>(p_chunk)) {}

    TsObject *resolve(TsExecContext &ctxt) override
    {
        TsExecContext t_ctxt(ctxt);
        TsObject *t_object = nullptr;
        uint32_t t_part = 0;
        Tserrorlock++;
        bool t_resolved = m_chunk->getobj(t_ctxt, t_object, t_part, true);
        Tserrorlock--;
        return t_resolved ? t_object : nullptr;
    }

private:
    TsChunk *m_chunk;
};

TsStack *DefaultStack()
{
    return TsStackFromObject(Tsdefaultstackptr);
}

void MarkFind(TsExecContext &ctxt, uint16_t p_mode, TsStringRef p_text, TsExpression *p_field, bool p_mark)
{
    TsStack *t_stack = DefaultStack();
    if (t_stack == nullptr)
        return;
    TsInterfaceFieldChunk t_field(p_field);
    t_stack->markfind(ctxt, p_mode, p_text, p_field != nullptr ? &t_field : nullptr, p_mark);
}

void MarkCards(TsExecContext &ctxt, TsExpression *p_where, bool p_mark)
{
    TsStack *t_stack = DefaultStack();
    if (t_stack != nullptr)
        t_stack->mark(ctxt, p_where, p_mark);
}

// Whether the ring of [p_stack] from [p_start] still holds exactly
// [p_cards], in that order: a key's handler may have changed the cards.
bool CardRingIs(TsStack *p_stack, TsCard *p_start, TsCard *const *p_cards, uindex_t p_count)
{
    if (p_stack->getcards() == nullptr || TsRingCount(p_stack->getcards()) != p_count)
        return false;
    TsCard *t_card = p_start;
    for (uindex_t i = 0; i < p_count; i++)
    {
        if (t_card != p_cards[i] || t_card->getcardstack() != p_stack)
            return false;
        t_card = t_card->next();
    }
    return true;
}

// The stack's sort of its cards; false without a key or when the keys
// cannot be had or sorted.
bool SortCards(TsExecContext &ctxt, TsStack *p_stack, Sort_type p_direction, Sort_type p_type, TsExpression *p_by,
               bool p_marked_only)
{
    if (p_by == nullptr)
        return false;
    TsCard *t_start = p_stack->getcurcard() != nullptr ? p_stack->getcurcard() : p_stack->getcards();
    if (t_start == nullptr)
        return true;
    uint32_t t_total = TsRingCount(p_stack->getcards());
    TsSortnode *t_nodes = nullptr;
    TsCard **t_cards = nullptr;
    if (!TsMemoryNewArray(t_total, t_nodes) || !TsMemoryNewArray(t_total, t_cards))
    {
        TsMemoryDeleteArray(t_nodes);
        return false;
    }

    // Each key is evaluated with its card current and this stack the
    // default stack, going once round the ring from the current card.
    TsObject *t_default = Tsdefaultstackptr;
    Tsdefaultstackptr = p_stack;
    uindex_t t_count = 0;
    TsCard *t_card = t_start;
    Tserrorlock++;
    do
    {
        p_stack->setcurcard(t_card);
        t_cards[t_count] = t_card;
        // An unmarked card of a marked-only sort takes the lowest key of its
        // kind: the empty text gives it (the lowest number for numbers and
        // dates, empty data, the empty string).
        bool t_keyed = !p_marked_only || t_card->getmark();
        TsStringsSortAddItem(ctxt, t_nodes, t_count, p_type, kTsEmptyString, t_keyed ? p_by : nullptr);
        t_card = t_card->next();
    } while (t_card != t_start && t_count < t_total);
    Tserrorlock--;
    p_stack->setcurcard(t_start);

    bool t_sorted = !ctxt.HasError() && CardRingIs(p_stack, t_start, t_cards, t_count);
    if (t_sorted && t_count > 1)
        t_sorted = TsStringsSort(t_nodes, t_count, p_direction, p_type, ctxt.GetStringComparisonType());
    if (t_sorted)
    {
        TsCard **t_order = nullptr;
        t_sorted = TsMemoryNewArray(t_count, t_order);
        if (t_sorted)
        {
            for (uindex_t i = 0; i < t_count; i++)
                t_order[i] = t_cards[t_nodes[i].index];
            p_stack->setcardorder(t_order, t_count);
            TsMemoryDeleteArray(t_order);
        }
    }
    for (uindex_t i = 0; i < t_count; i++)
        if (t_nodes[i].svalue != nullptr)
            TsValueRelease(t_nodes[i].svalue);
    TsMemoryDeleteArray(t_nodes);
    TsMemoryDeleteArray(t_cards);

    if (t_sorted)
        p_stack->setcard(p_stack->getcards(), true, false);
    Tsdefaultstackptr = t_default;
    if (t_sorted)
        ctxt.SetExecStat(ES_NORMAL);
    return t_sorted;
}

} // namespace

void TsInterfaceExecFind(TsExecContext &ctxt, uint16_t p_mode, TsStringRef p_text, TsExpression *p_field)
{
    TsStack *t_stack = DefaultStack();
    if (TsStringIsEmpty(p_text) || t_stack == nullptr)
    {
        if (Tsfoundfield != nullptr && TsCardFieldSearch.clearfound != nullptr)
            TsCardFieldSearch.clearfound(static_cast<TsControl *>(Tsfoundfield));
        Tsfoundfield = nullptr;
        ctxt.SetTheResultToStaticCString("not found");
        return;
    }
    TsInterfaceFieldChunk t_field(p_field);
    t_stack->find(ctxt, p_mode, p_text, p_field != nullptr ? &t_field : nullptr);
}

void TsInterfaceExecMarkCard(TsExecContext &ctxt, TsObject *p_card, uint32_t p_part)
{
    if (p_card != nullptr && p_card->gettype() == kTsObjectTypeCard)
        static_cast<TsCard *>(p_card)->setmark(true);
}

void TsInterfaceExecUnmarkCard(TsExecContext &ctxt, TsObject *p_card, uint32_t p_part)
{
    if (p_card != nullptr && p_card->gettype() == kTsObjectTypeCard)
        static_cast<TsCard *>(p_card)->setmark(false);
}

void TsInterfaceExecMarkFind(TsExecContext &ctxt, uint16_t p_mode, TsStringRef p_text, TsExpression *p_field)
{
    MarkFind(ctxt, p_mode, p_text, p_field, true);
}

void TsInterfaceExecUnmarkFind(TsExecContext &ctxt, uint16_t p_mode, TsStringRef p_text, TsExpression *p_field)
{
    MarkFind(ctxt, p_mode, p_text, p_field, false);
}

void TsInterfaceExecMarkCardsConditional(TsExecContext &ctxt, TsExpression *p_where)
{
    MarkCards(ctxt, p_where, true);
}

void TsInterfaceExecUnmarkCardsConditional(TsExecContext &ctxt, TsExpression *p_where)
{
    MarkCards(ctxt, p_where, false);
}

void TsInterfaceExecMarkAllCards(TsExecContext &ctxt)
{
    MarkCards(ctxt, nullptr, true);
}

void TsInterfaceExecUnmarkAllCards(TsExecContext &ctxt)
{
    MarkCards(ctxt, nullptr, false);
}

void TsInterfaceExecSortCardsOfStack(TsExecContext &ctxt, TsObject *p_stack, bool p_ascending, uint16_t p_format,
                                     TsExpression *p_by, bool p_marked_only)
{
    TsStack *t_stack = TsStackFromObject(p_stack != nullptr ? p_stack : Tsdefaultstackptr);
    if (t_stack == nullptr || !SortCards(ctxt, t_stack, p_ascending ? ST_ASCENDING : ST_DESCENDING,
                                         Sort_type(p_format), p_by, p_marked_only))
        ctxt.LegacyThrow(kTsExecErrorSortFailed);
}

// The numeric sort of a native text on a one-character native delimiter
// (the common "sort lines of x numeric"), without a string for each piece:
// the pieces stay ranges of the text, a piece's key is read from its
// characters as its text reads as a number, and a piece that does not read
// as one (or is empty) gets its key the general way; the sorted text is then
// written once. The same pieces, keys, order and text as the general sort.
// False, having done nothing, when the text or delimiter is not of that kind.
static bool TsInterfaceSortNumericRanges(TsExecContext &ctxt, TsStringRef &x_text, TsStringRef p_delimiter, bool p_ascending)
{
    if (!TsStringIsNative(x_text) || !TsStringIsNative(p_delimiter) || TsStringGetLength(p_delimiter) != 1)
        return false;
    uindex_t t_length = 0, t_delimiter_length = 0;
    const char_t *t_chars = TsStringGetNativeCharPtrAndLength(x_text, t_length);
    const char_t *t_delimiter = TsStringGetNativeCharPtrAndLength(p_delimiter, t_delimiter_length);
    if (t_chars == nullptr || t_delimiter == nullptr)
        return false;

    uindex_t t_count = 1;
    for (const char_t *t_at = t_chars, *t_end = t_chars + t_length;
         (t_at = static_cast<const char_t *>(memchr(t_at, *t_delimiter, size_t(t_end - t_at)))) != nullptr; t_at++)
        t_count++;
    // Piece i runs from t_starts[i] to the delimiter before t_starts[i + 1].
    uindex_t *t_starts = nullptr;
    TsSortNumberKey *t_keys = nullptr;
    if (!TsMemoryNewArray(t_count + 1, t_starts) || !TsMemoryNewArray(t_count, t_keys))
    {
        TsMemoryDeleteArray(t_starts);
        ctxt.LegacyThrow(kTsExecErrorSortFailed);
        return true;
    }
    uindex_t t_start = 0;
    for (uindex_t i = 0; i < t_count; i++)
    {
        t_starts[i] = t_start;
        const void *t_found = i + 1 < t_count ? memchr(t_chars + t_start, *t_delimiter, t_length - t_start) : nullptr;
        t_start = (t_found != nullptr ? uindex_t(static_cast<const char_t *>(t_found) - t_chars) : t_length) + 1;
    }
    t_starts[t_count] = t_start;
    // A text that ends with the delimiter keeps that end: the empty piece
    // after it is not sorted.
    bool t_trailing = t_count > 1 && t_starts[t_count] - t_starts[t_count - 1] == 1;
    uindex_t t_sorting = t_trailing ? t_count - 1 : t_count;

    bool t_octals = ctxt.GetConvertOctals();
    bool t_done = true;
    for (uindex_t i = 0; t_done && i < t_sorting; i++)
    {
        uindex_t t_piece_length = t_starts[i + 1] - t_starts[i] - 1;
        t_keys[i].place = i;
        if (t_piece_length != 0 && TsU_stor8(t_chars + t_starts[i], t_piece_length, t_keys[i].value, t_octals))
            continue;
        TsAutoStringRef t_piece;
        TsSortnode t_node;
        uindex_t t_made = 0;
        t_done = TsStringCreateWithNativeChars(t_chars + t_starts[i], t_piece_length, t_piece.Out());
        if (t_done)
        {
            TsStringsSortAddItem(ctxt, &t_node, t_made, ST_NUMERIC, t_piece, nullptr);
            t_keys[i].value = t_node.nvalue;
        }
    }
    // The general way leaves the status normal after every key.
    if (t_sorting != 0)
        ctxt.SetExecStat(ES_NORMAL);

    void *t_block = nullptr;
    t_done = t_done && TsStringsSortNumberKeys(t_keys, t_sorting, p_ascending ? ST_ASCENDING : ST_DESCENDING) &&
             TsMemoryAllocate(size_t(t_length) + 1, t_block);
    if (t_done)
    {
        char_t *t_sorted = static_cast<char_t *>(t_block);
        char_t *t_out = t_sorted;
        for (uindex_t i = 0; i < t_sorting; i++)
        {
            if (i > 0)
                *t_out++ = *t_delimiter;
            uindex_t t_place = t_keys[i].place;
            uindex_t t_piece_length = t_starts[t_place + 1] - t_starts[t_place] - 1;
            memcpy(t_out, t_chars + t_starts[t_place], t_piece_length);
            t_out += t_piece_length;
        }
        if (t_trailing)
            *t_out++ = *t_delimiter;
        TsStringRef t_text = nullptr;
        t_done = TsStringCreateWithNativeCharsAndRelease(t_sorted, uindex_t(t_out - t_sorted), t_text);
        if (t_done)
        {
            TsValueRelease(x_text);
            x_text = t_text;
        }
        else
            TsMemoryDeallocate(t_sorted);
    }
    TsMemoryDeleteArray(t_keys);
    TsMemoryDeleteArray(t_starts);
    if (!t_done)
        ctxt.LegacyThrow(kTsExecErrorSortFailed);
    return true;
}

void TsInterfaceExecSortContainer(TsExecContext &ctxt, TsStringRef &x_text, uint16_t p_unit, bool p_ascending,
                                  uint16_t p_format, TsExpression *p_by)
{

    TsStringRef t_delimiter = p_unit == kTsInterfaceSortItems ? ctxt.GetItemDelimiter() : ctxt.GetLineDelimiter();
    if (TsStringIsEmpty(x_text) || t_delimiter == nullptr || TsStringIsEmpty(t_delimiter))
        return;
    if (p_by == nullptr && p_format == ST_NUMERIC && TsInterfaceSortNumericRanges(ctxt, x_text, t_delimiter, p_ascending))
        return;

    TsStringRef *t_pieces = nullptr;
    uindex_t t_count = 0;
    if (!TsStringsSplit(x_text, t_delimiter, t_pieces, t_count))
    {
        ctxt.LegacyThrow(kTsExecErrorSortFailed);
        return;
    }
    // A text that ends with the delimiter keeps that end: the empty piece
    // after it is not sorted.
    bool t_trailing = t_count > 1 && TsStringIsEmpty(t_pieces[t_count - 1]);
    uindex_t t_sorting = t_trailing ? t_count - 1 : t_count;

    TsStringRef *t_sorted = nullptr;
    uindex_t t_sorted_count = 0;
    TsStringsExecSort(ctxt, p_ascending ? ST_ASCENDING : ST_DESCENDING, Sort_type(p_format), t_pieces, t_sorting, p_by,
                      t_sorted, t_sorted_count);
    TsStringsFreeList(t_pieces, t_count);
    if (ctxt.HasError())
    {
        TsStringsFreeList(t_sorted, t_sorted_count);
        ctxt.LegacyThrow(kTsExecErrorSortFailed);
        return;
    }

    TsAutoStringRef t_result;
    // The sorted text is as long as the text it came from.
    bool t_done = TsStringCreateMutable(TsStringGetLength(x_text), t_result.Out());
    for (uindex_t i = 0; t_done && i < t_sorted_count; i++)
    {
        if (i > 0)
            t_done = TsStringAppend(t_result, t_delimiter);
        t_done = t_done && TsStringAppend(t_result, t_sorted[i]);
    }
    if (t_done && t_trailing)
        t_done = TsStringAppend(t_result, t_delimiter);
    TsStringsFreeList(t_sorted, t_sorted_count);
    TsStringRef t_text = nullptr;
    if (!t_done || !TsStringCopy(t_result, t_text))
    {
        ctxt.LegacyThrow(kTsExecErrorSortFailed);
        return;
    }
    TsValueRelease(x_text);
    x_text = t_text;
}
