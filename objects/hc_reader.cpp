// The classic stack-file reader: the container (a raw data fork, a
// MacBinary wrapper or BinHex 4.0 text), the block walk with its stack,
// font, style, list and page blocks, the card order of the pages, and the
// resource map of a resource fork. Every count, size and offset is checked
// against the bytes there; a breach fails the read with a line in the log.

#include "objects/hc_stak.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <new>

// [SECTION] The import log

void TsHcLog(TsStringRef x_log, const char *p_format, ...)
{
    // A null log turns logging off, so callers pass theirs on without testing it first.
    if (x_log == nullptr)
        return;
    char t_line[512];
    va_list t_args;
    va_start(t_args, p_format);
    // vsnprintf returns the length the whole line would have had, not what it wrote: a
    // 600-character message returns 600 while t_line holds 511 characters and the zero. The clamp
    // below brings the length back to 511, so the append never reads past the buffer.
    int t_length = vsnprintf(t_line, sizeof(t_line), p_format, t_args);
    va_end(t_args);
    if (t_length < 0)
        return;
    if (uint32_t(t_length) >= sizeof(t_line))
        t_length = int(sizeof(t_line) - 1);
    // The newline goes in front of each line but the first, so the log never ends in an empty
    // line. When even the newline can't be added the text is dropped too, which keeps two messages
    // from running together.
    if (TsStringGetLength(x_log) != 0 && !TsStringAppendChar(x_log, '\n'))
        return;
    // The log is best effort: a line without memory is left out.
    (void)TsStringAppendNativeChars(x_log, reinterpret_cast<const char_t *>(t_line), uindex_t(t_length));
}

// [SECTION] Model lifetimes and lookups

TsHcbmap::~TsHcbmap()
{
    // The bitmap owns both planes and its name. The resource reader relies on this: once it has
    // stored a name or a plane here, deleting the bitmap is its whole cleanup.
    TsMemoryDeleteArray(image);
    TsMemoryDeleteArray(mask);
    TsMemoryDeallocate(name);
}

// Used for cards and backgrounds alike; both own their parts, texts, name and script.
TsHccard::~TsHccard()
{
    for (uindex_t i = 0; i < parts.count(); i++)
        delete parts[i];
    for (uindex_t i = 0; i < texts.count(); i++)
        delete texts[i];
    TsMemoryDeallocate(name);
    TsMemoryDeallocate(script);
}

// The owning arrays are emptied here. The by-id arrays hold the same pointers a second time and
// must not be deleted from, or each card, background and bitmap would be freed twice.
TsHcstak::~TsHcstak()
{
    TsMemoryDeallocate(name);
    TsMemoryDeallocate(script);
    // Fonts are stored by value and have their names freed one by one here; the table reader hands
    // each name over when its push succeeds.
    for (uindex_t i = 0; i < fonts.count(); i++)
        TsMemoryDeallocate(fonts[i].name);
    for (uindex_t i = 0; i < cards.count(); i++)
        delete cards[i];
    for (uindex_t i = 0; i < bkgds.count(); i++)
        delete bkgds[i];
    for (uindex_t i = 0; i < bitmaps.count(); i++)
        delete bitmaps[i];
    for (uindex_t i = 0; i < icons.count(); i++)
        delete icons[i];
    for (uindex_t i = 0; i < cursors.count(); i++)
        delete cursors[i];
    for (uindex_t i = 0; i < sounds.count(); i++)
        delete sounds[i];
    // The stack holds a reference to the log and gives it up last, after the objects are gone.
    TsValueRelease(log);
}

// Scans the table in file order, so the first entry wins when an id occurs twice; duplicate font
// ids are not refused on reading. The name returned still belongs to the stack, and null means no
// such font.
const char *TsHcstak::getfont(int16_t p_id) const
{
    for (uindex_t i = 0; i < fonts.count(); i++)
        if (fonts[i].id == p_id)
            return fonts[i].name;
    return nullptr;
}

// Returns a pointer into the table itself rather than a copy, with the first match winning as for
// fonts.
const TsHcstyle *TsHcstak::getstyle(int16_t p_id) const
{
    for (uindex_t i = 0; i < styles.count(); i++)
        if (styles[i].id == p_id)
            return &styles[i];
    return nullptr;
}

// A lower-bound search: it narrows to the first entry whose id is not below p_id, then tests that
// entry for equality. With ids 3, 7, 9, a search for 7 ends at index 1 and matches; a search for 8
// ends at index 2, finds 9 and returns null. The array must be sorted by id, which TsHcIndexById
// sees to.
template <typename T>
static T *TsHcFindById(const TsHcArray<T *> &p_sorted, uint32_t p_id)
{
    uindex_t t_low = 0, t_high = p_sorted.count();
    while (t_low < t_high)
    {
        // Written as low plus half the distance so that the sum can't overflow for large indices.
        uindex_t t_mid = t_low + (t_high - t_low) / 2;
        if (p_sorted[t_mid]->id < p_id)
            t_low = t_mid + 1;
        else
            t_high = t_mid;
    }
    // The count is tested first because t_low equals it when p_id is above every id, and always
    // does in an empty array.
    return t_low < p_sorted.count() && p_sorted[t_low]->id == p_id ? p_sorted[t_low] : nullptr;
}

TsHccard *TsHcstak::getbkgd(uint32_t p_id) const
{
    return TsHcFindById(bkgds_by_id, p_id);
}

// Searches the index, not the cards array: a card is found only after TsHcReadBlocks has finished
// its walk and sorted the index. Before that the answer is null. The same holds for backgrounds
// and bitmaps.
TsHccard *TsHcstak::getcard(uint32_t p_id) const
{
    return TsHcFindById(cards_by_id, p_id);
}

TsHcbmap *TsHcstak::getbmap(uint32_t p_id) const
{
    return TsHcFindById(bitmaps_by_id, p_id);
}

// Icons have no sorted index, and their ids are not checked for duplicates, so this is a plain
// scan in the order they were read.
bool TsHcstak::hasicon(uint32_t p_id) const
{
    for (uindex_t i = 0; i < icons.count(); i++)
        if (icons[i]->id == p_id)
            return true;
    return false;
}

// [SECTION] Helpers

static uint32_t TsHcFourCC(const char *p_code)
{
    // Packs the first character into the highest byte, so "STAK" becomes 0x5354414B. The casts to
    // uint8_t keep a character above 0x7F from being sign-extended over its neighbours.
    return (uint32_t(uint8_t(p_code[0])) << 24) | (uint32_t(uint8_t(p_code[1])) << 16) |
           (uint32_t(uint8_t(p_code[2])) << 8) | uint32_t(uint8_t(p_code[3]));
}

// A copy of the [p_length] bytes at [p_bytes], zero-terminated.
static bool TsHcCopyChars(const uint8_t *p_bytes, uint32_t p_length, char *&r_copy)
{
    void *t_block = nullptr;
    // The size is widened before the one is added, so the largest 32-bit length doesn't wrap to
    // zero where size_t is wider. The caller owns the block.
    if (!TsMemoryAllocate(size_t(p_length) + 1, t_block))
        return false;
    // A zero length may come with a null source, as for a resource without a name, and memcpy must
    // not be given null even then. The result is an empty string, not null.
    if (p_length != 0)
        memcpy(t_block, p_bytes, p_length);
    static_cast<char *>(t_block)[p_length] = '\0';
    r_copy = static_cast<char *>(t_block);
    return true;
}

// [SECTION] Stack, font, style and list blocks

static bool TsHcReadStak(TsHcSpan p_block, TsHcstak &x_stak)
{
    // The card size lies at 440 and 442: a shorter block is not a stack block.
    uint8_t t_version = 0;
    uint16_t t_height = 0, t_width = 0;
    if (!p_block.u8(108, t_version) || !p_block.u16(440, t_height) || !p_block.u16(442, t_width))
    {
        TsHcLog(x_stak.log, "Error: stack block too short");
        return false;
    }
    if (t_version > 2)
    {
        TsHcLog(x_stak.log, "Error: unknown stack format version %d", t_version);
        return false;
    }
    // Version bytes 0 and 1 both read as version 1. The value picks the layout for the list, card,
    // background and bitmap blocks that follow.
    x_stak.version = t_version == 2 ? 2 : 1;
    // Only version 2 takes its card size from the block. If either dimension is zero, neither is
    // used, so width and height change together or keep the values they had.
    if (x_stak.version == 2 && t_height != 0 && t_width != 0)
    {
        x_stak.width = t_width;
        x_stak.height = t_height;
    }
    // The script starts at 1536; a block that ends before it has none.
    if (p_block.length > 1536 && p_block.bytes[1536] != 0)
    {
        uint32_t t_length = 0;
        // The terminating zero must lie inside the block; the length found here excludes it and
        // bounds the text conversion.
        if (!p_block.cstring(1536, t_length))
        {
            TsHcLog(x_stak.log, "Error: stack script not terminated");
            return false;
        }
        if (!TsHcConvertText(p_block.bytes + 1536, t_length, true, x_stak.script))
            return false;
    }
    return true;
}

static bool TsHcReadFtbl(TsHcSpan p_block, TsHcstak &x_stak)
{
    // The entry count is at 18 and the entries begin at 24. They vary in length, so each one's
    // place is known only after the name before it has been measured.
    uint16_t t_count = 0;
    if (!p_block.u16(18, t_count))
        return false;
    uint64_t t_offset = 24;
    for (uint32_t i = 0; i < t_count; i++)
    {
        uint16_t t_id = 0;
        uint32_t t_length = 0;
        if (!p_block.u16(t_offset, t_id) || !p_block.cstring(t_offset + 2, t_length))
        {
            TsHcLog(x_stak.log, "Error: font table entry %u outside its block", i);
            return false;
        }
        TsHcfont t_font = {int16_t(t_id), nullptr};
        if (!TsHcCopyChars(p_block.bytes + t_offset + 2, t_length, t_font.name))
            return false;
        // A successful push makes the stack the owner of the name. After a failed one no table
        // entry refers to it, so it is freed here.
        if (!x_stak.fonts.push(t_font))
        {
            TsMemoryDeallocate(t_font.name);
            return false;
        }
        // Entries are word-aligned: the id, the name and its zero, padded.
        t_offset += 2 * ((uint64_t(t_length) + 4) / 2);
    }
    return true;
}

static bool TsHcReadStbl(TsHcSpan p_block, TsHcstak &x_stak)
{
    uint16_t t_count = 0;
    if (!p_block.u16(18, t_count))
        return false;
    // Styles are fixed 24-byte entries starting at 26, so one check covers the whole table before
    // anything is stored. Ten entries need bytes 26 to 265.
    if (!p_block.has(26, uint64_t(t_count) * 24))
    {
        TsHcLog(x_stak.log, "Error: style table of %u entries outside its block", t_count);
        return false;
    }
    for (uint32_t i = 0; i < t_count; i++)
    {
        uint64_t t_at = 26 + uint64_t(i) * 24;
        uint16_t t_id = 0, t_font = 0, t_style = 0, t_size = 0;
        if (!p_block.u16(t_at, t_id) || !p_block.u16(t_at + 10, t_font) || !p_block.u16(t_at + 12, t_style) ||
            !p_block.u16(t_at + 14, t_size))
            return false;
        // Only the id, font, style bits and size are taken from an entry. Id and font are read
        // unsigned and turned signed here, the type getstyle and getfont compare with.
        TsHcstyle t_entry = {int16_t(t_id), int16_t(t_font), t_size, TsHcConvertTextStyle(t_style)};
        if (!x_stak.styles.push(t_entry))
            return false;
    }
    return true;
}

// The card order: entries of each page in file order; a zero card id ends
// its page. A card named twice would make the stack hold it twice, so such
// a list is refused.
static bool TsHcReadPages(const TsHcArray<TsHcSpan> &p_pages, TsHcstak &x_stak)
{
    // TsHcReadBlocks has refused sizes below 5, so both offsets below grow with each k and the
    // loop stops at the end of the page at the latest.
    uint32_t e = x_stak.page_entry_size;
    for (uindex_t p = 0; p < p_pages.count(); p++)
    {
        const TsHcSpan &t_page = p_pages[p];
        for (uint64_t k = 0;; k++)
        {
            // With an entry size of 12, entry 2 has its id at 24 + 24 = 48 and its flags byte at
            // 28 + 24 = 52. The arithmetic is 64-bit, so a large k can't wrap back into the page.
            uint64_t t_id_at = 24 + 4 * uint64_t(e / 4) * k;
            uint64_t t_flags_at = 28 + uint64_t(e) * k;
            if (t_id_at + 4 > t_page.length || t_flags_at + 1 > t_page.length)
                break;
            uint32_t t_id = 0;
            uint8_t t_flags = 0;
            if (!t_page.u32(t_id_at, t_id) || !t_page.u8(t_flags_at, t_flags))
                return false;
            if (t_id == 0)
                break;
            // Ids without a card block are passed over, as the build would.
            TsHccard *t_card = x_stak.getcard(t_id);
            if (t_card == nullptr)
                continue;
            // The mark sits on the card, so it catches a repeat on a later page as well as one
            // within the same page.
            if (t_card->listed)
            {
                TsHcLog(x_stak.log, "Error: card id %u listed twice in the page lists", t_id);
                return false;
            }
            t_card->listed = true;
            // Bit 0x10 of the flags is stored both on the card and in the order entry; a change to
            // one must be made to the other.
            t_card->marked = (t_flags & 0x10) != 0;
            if (!x_stak.order.push(TsHcpage{t_id, (t_flags & 0x10) != 0}))
                return false;
        }
    }
    return true;
}

// [SECTION] The block walk

// Sorts [p_items] by id into [r_sorted]; false, with a log line, when two
// share an id.
template <typename T>
static bool TsHcIndexById(const TsHcArray<T *> &p_items, const char *p_kind, TsHcstak &x_stak,
                          TsHcArray<T *> &r_sorted)
{
    // Copies the pointers only; ownership stays with p_items, whose file order is left untouched.
    // r_sorted is expected to be empty.
    for (uindex_t i = 0; i < p_items.count(); i++)
        if (!r_sorted.push(p_items[i]))
            return false;
    std::sort(r_sorted.items(), r_sorted.items() + r_sorted.count(), [](const T *a, const T *b) { return a->id < b->id; });
    // After sorting, equal ids are neighbours, so comparing each entry with the one before it
    // finds every duplicate. Starting at 1 also covers arrays of no or one entry.
    for (uindex_t i = 1; i < r_sorted.count(); i++)
        if (r_sorted[i]->id == r_sorted[i - 1]->id)
        {
            TsHcLog(x_stak.log, "Error: %s id %u used twice", p_kind, r_sorted[i]->id);
            return false;
        }
    return true;
}

// Walks the blocks up to the tail block, then builds the id indexes, then reads the pages. With
// p_strict an unknown block type fails the read; without it the type is logged and the block
// passed over.
static bool TsHcReadBlocks(TsHcSpan p_fork, bool p_strict, TsHcstak &x_stak)
{
    const uint32_t kStak = TsHcFourCC("STAK"), kMast = TsHcFourCC("MAST"), kList = TsHcFourCC("LIST"),
                   kPage = TsHcFourCC("PAGE"), kBkgd = TsHcFourCC("BKGD"), kCard = TsHcFourCC("CARD"),
                   kBmap = TsHcFourCC("BMAP"), kStbl = TsHcFourCC("STBL"), kFtbl = TsHcFourCC("FTBL"),
                   kPrnt = TsHcFourCC("PRNT"), kPrst = TsHcFourCC("PRST"), kPrft = TsHcFourCC("PRFT"),
                   kFree = TsHcFourCC("FREE"), kTail = TsHcFourCC("TAIL");
    // Page blocks are only collected during the walk, since reading them takes the entry size from
    // the list block and the finished card index. The spans point into p_fork and so must not
    // outlive this call.
    TsHcArray<TsHcSpan> t_pages;
    uint64_t t_offset = 0;
    bool t_seen_stak = false, t_seen_list = false;
    for (;;)
    {
        // Each block begins with its size and then its type, 4 bytes each. The size counts these 8
        // bytes, and the offsets used by the block readers count from the same start.
        uint32_t t_size = 0, t_type = 0;
        if (!p_fork.u32(t_offset, t_size) || !p_fork.u32(t_offset + 4, t_type))
        {
            TsHcLog(x_stak.log, "Error: data ends before the tail block");
            return false;
        }
        // For this type the size field is ignored and 512 bytes are taken. It matches none of the
        // known types, so after the stack block it ends in the unknown branch: skipped by a
        // lenient walk, refused by a strict one.
        if (t_type == 0xFFFF5354)
            t_size = 512;
        // The lower limit also keeps the walk moving: a size of 0 would read the same block again
        // without end.
        if (t_size < 8 || !p_fork.has(t_offset, t_size))
        {
            TsHcLog(x_stak.log, "Error: block at offset %u has a size of %u past the data", uint32_t(t_offset), t_size);
            return false;
        }
        TsHcSpan t_block;
        if (!p_fork.sub(t_offset, t_size, t_block))
            return false;
        // The step to the next block comes before the type is looked at, because the branch for
        // ignored types uses continue and would otherwise stay on the same block.
        t_offset += t_size;
        // Every other block reads by the version the stack block gives.
        if (!t_seen_stak && t_type != kStak)
        {
            TsHcLog(x_stak.log, "Error: the stack block does not come first");
            return false;
        }
        if (t_type == kStak)
        {
            if (t_seen_stak)
            {
                TsHcLog(x_stak.log, "Error: a second stack block");
                return false;
            }
            t_seen_stak = true;
            if (!TsHcReadStak(t_block, x_stak))
                return false;
        }
        else if (t_type == kFtbl)
        {
            if (!TsHcReadFtbl(t_block, x_stak))
                return false;
        }
        else if (t_type == kStbl)
        {
            if (!TsHcReadStbl(t_block, x_stak))
                return false;
        }
        else if (t_type == kList)
        {
            uint16_t t_entry = 0;
            // The entry size lies at 24 in version 1 and at 28 in version 2. One size serves all
            // pages, so a second list block fails the read.
            if (t_seen_list || !t_block.u16(x_stak.version == 1 ? 24 : 28, t_entry))
                return false;
            t_seen_list = true;
            // An entry holds a card id and a flags byte after it.
            if (t_entry < 5)
            {
                TsHcLog(x_stak.log, "Error: page entry size %u too small", t_entry);
                return false;
            }
            x_stak.page_entry_size = t_entry;
        }
        else if (t_type == kPage)
        {
            if (!t_pages.push(t_block))
                return false;
        }
        else if (t_type == kCard || t_type == kBkgd)
        {
            TsHccard *t_card = new (std::nothrow) TsHccard;
            if (t_card == nullptr)
                return false;
            bool t_is_card = t_type == kCard;
            // The new object belongs to this function until the push succeeds, and to the stack
            // afterwards. Parsing comes first in the condition, so a card that fails to parse
            // never enters an array and is deleted just once.
            if (!TsHcCardParse(t_block, t_is_card, x_stak.version, x_stak.log, *t_card) ||
                !(t_is_card ? x_stak.cards : x_stak.bkgds).push(t_card))
            {
                delete t_card;
                return false;
            }
            x_stak.raise(t_card->id);
        }
        else if (t_type == kBmap)
        {
            TsHcbmap *t_bmap = new (std::nothrow) TsHcbmap;
            if (t_bmap == nullptr)
                return false;
            // Ownership works as for cards: the bitmap is the stack's only once it is pushed.
            if (!TsHcBitmapParse(t_block, x_stak.version, x_stak.pattern, x_stak.log, *t_bmap) ||
                !x_stak.bitmaps.push(t_bmap))
            {
                delete t_bmap;
                return false;
            }
            x_stak.raise(t_bmap->id);
        }
        else if (t_type == kTail)
            break;
        else if (t_type == kMast || t_type == kPrnt || t_type == kPrst || t_type == kPrft || t_type == kFree)
            continue;
        else
        {
            TsHcLog(x_stak.log, "Error: unknown section type -> %x", t_type);
            if (p_strict)
                return false;
        }
    }
    // The indexes are built in one go when the arrays are complete. Duplicate ids are refused
    // within a kind only; a card and a background may share one.
    if (!TsHcIndexById(x_stak.cards, "card", x_stak, x_stak.cards_by_id) ||
        !TsHcIndexById(x_stak.bkgds, "background", x_stak, x_stak.bkgds_by_id) ||
        !TsHcIndexById(x_stak.bitmaps, "bitmap", x_stak, x_stak.bitmaps_by_id))
        return false;
    if (t_pages.count() != 0)
    {
        if (!t_seen_list)
        {
            TsHcLog(x_stak.log, "Error: page blocks without a list block");
            return false;
        }
        // Stays unset when the fork holds no page blocks, in which case the card order is left
        // empty as well.
        x_stak.has_pages = true;
        if (!TsHcReadPages(t_pages, x_stak))
            return false;
    }
    return true;
}

// [SECTION] Resources

static bool TsHcResourceName(TsHcSpan p_fork, uint64_t p_names, uint16_t p_offset, char *&r_name)
{
    // An offset of 0xFFFF stands for no name and yields an allocated empty string, so the code
    // after it can print and free the name without a null test.
    if (p_offset == 0xFFFF)
        return TsHcCopyChars(nullptr, 0, r_name);
    uint8_t t_length = 0;
    // The name is a length byte followed by that many characters. A length byte of 4 at offset 300
    // means the characters at 301 to 304, and all of them must lie inside the fork.
    if (!p_fork.u8(p_names + p_offset, t_length) || !p_fork.has(p_names + p_offset + 1, t_length))
        return false;
    return TsHcCopyChars(p_fork.bytes + p_names + p_offset + 1, t_length, r_name);
}

// Lays [p_rows] rows of [p_row_bytes] bytes from [p_source] into a plane
// of 4-byte rows.
static bool TsHcResourcePlane(const uint8_t *p_source, uint32_t p_rows, uint32_t p_row_bytes, uint8_t *&r_plane)
{
    // The caller has checked that p_source holds all the rows, and p_row_bytes must not exceed 4.
    // For the 2-byte rows of a cursor, bytes 2 and 3 of each plane row keep what TsMemoryNewArray
    // gave them.
    if (!TsMemoryNewArray(p_rows * 4, r_plane))
        return false;
    for (uint32_t y = 0; y < p_rows; y++)
        memcpy(r_plane + y * 4, p_source + y * p_row_bytes, p_row_bytes);
    return true;
}

// Takes over p_name on every path: it is either freed here or stored in the bitmap or sound made
// from it, so the caller must not touch it again. Returning false ends the whole read, while a
// resource that is merely skipped returns true.
static bool TsHcReadResource(uint32_t p_type, uint16_t p_id, char *p_name, TsHcSpan p_data, TsHcstak &x_stak)
{
    if (p_type == TsHcFourCC("ICON") || p_type == TsHcFourCC("CURS"))
    {
        bool t_icon = p_type == TsHcFourCC("ICON");
        // An icon needs 32 rows of 4 bytes, 128 in all. A cursor needs 16 rows of 2 bytes for the
        // image, as many for the mask and 4 bytes for the hot spot: 32 + 32 + 4 = 68.
        if (p_data.length < (t_icon ? 128u : 68u))
        {
            TsHcLog(x_stak.log, "Error: %s resource %d too short", t_icon ? "icon" : "cursor", p_id);
            TsMemoryDeallocate(p_name);
            return true;
        }
        TsHcbmap *t_bmap = new (std::nothrow) TsHcbmap;
        if (t_bmap == nullptr)
        {
            TsMemoryDeallocate(p_name);
            return false;
        }
        t_bmap->id = p_id;
        // From here on deleting the bitmap frees the name too, so the failure path below must not
        // free it separately.
        t_bmap->name = p_name;
        x_stak.raise(p_id);
        bool t_ok;
        if (t_icon)
        {
            // Each icon gets a cell of its own on a sheet 512 wide. After the icon at left 480
            // iconx reaches 512 and wraps, so the next one goes to left 0 and 32 further down.
            t_bmap->left = int16_t(x_stak.iconx);
            t_bmap->top = int16_t(x_stak.icony);
            t_bmap->width = t_bmap->height = 32;
            x_stak.iconx += 32;
            if (x_stak.iconx >= 512)
            {
                x_stak.iconx = 0;
                x_stak.icony += 32;
            }
            t_ok = TsHcResourcePlane(p_data.bytes, 32, 4, t_bmap->image) && x_stak.icons.push(t_bmap);
        }
        else
        {
            // Cursors are laid out the same way in steps of 16, with counters of their own; the
            // mask shares the position of its image.
            t_bmap->left = t_bmap->mask_left = int16_t(x_stak.cursorx);
            t_bmap->top = t_bmap->mask_top = int16_t(x_stak.cursory);
            t_bmap->width = t_bmap->height = t_bmap->mask_width = t_bmap->mask_height = 16;
            x_stak.cursorx += 16;
            if (x_stak.cursorx >= 512)
            {
                x_stak.cursorx = 0;
                x_stak.cursory += 16;
            }
            uint16_t t_x = 0, t_y = 0;
            // The vertical coordinate is stored first, at 64, and the horizontal one at 66.
            t_ok = p_data.u16(66, t_x) && p_data.u16(64, t_y);
            t_bmap->xhot = t_x;
            t_bmap->yhot = t_y;
            t_ok = t_ok && TsHcResourcePlane(p_data.bytes, 16, 2, t_bmap->image) &&
                   TsHcResourcePlane(p_data.bytes + 32, 16, 2, t_bmap->mask) && x_stak.cursors.push(t_bmap);
        }
        // The push is the last step of either chain, so a false t_ok means no array holds the
        // bitmap and it can be deleted here.
        if (!t_ok)
            delete t_bmap;
        return t_ok;
    }
    if (p_type == TsHcFourCC("snd "))
    {
        TsHcsnd *t_sound = new (std::nothrow) TsHcsnd;
        if (t_sound == nullptr)
        {
            TsMemoryDeallocate(p_name);
            return false;
        }
        t_sound->id = p_id;
        t_sound->name = p_name;
        x_stak.raise(p_id);
        // A sound that doesn't parse is dropped and the read goes on, unlike a failed icon or
        // cursor, which ends it.
        if (!TsHcSoundParse(p_data, *t_sound) || !x_stak.sounds.push(t_sound))
            delete t_sound;
        return true;
    }
    // Turns the packed type back into text, the reverse of TsHcFourCC, with a closing zero.
    char t_code[5] = {char(p_type >> 24), char(p_type >> 16), char(p_type >> 8), char(p_type), 0};
    TsHcLog(x_stak.log, "Not converting %4.4s id %5d \"%s\"", t_code, p_id, p_name);
    TsMemoryDeallocate(p_name);
    return true;
}

// Walks the resource map of [p_fork]. Offsets the map gives that lie
// outside the fork fail the read.
static bool TsHcReadResources(TsHcSpan p_fork, TsHcstak &x_stak)
{
    uint32_t t_data = 0, t_data_length = 0;
    if (!p_fork.u32(0, t_data) || !p_fork.u32(8, t_data_length))
        return false;
    // The map is looked for right behind the resource data: data at 256 with a length of 1000 puts
    // it at 1256. The sum is 64-bit, so two large fields can't wrap to a small offset.
    uint64_t t_map = uint64_t(t_data) + t_data_length;
    uint16_t t_types = 0, t_names_at = 0;
    if (!p_fork.u16(t_map + 28, t_types) || !p_fork.u16(t_map + 26, t_names_at))
        return false;
    // The map stores the number of types less one, so 0xFFFF means none at all, and a fork without
    // resources is a success.
    if (t_types == 0xFFFF)
        return true;
    uint64_t t_names = t_map + t_names_at;
    // The reference entries are taken to follow the type list directly, one type's after another's
    // in list order. With t_types at 1 there are two types of 8 bytes each, and the references
    // start at t_map + 46.
    uint64_t t_refs = t_map + 30 + 8 * (uint64_t(t_types) + 1);
    for (uint32_t t = 0; t <= t_types; t++)
    {
        uint64_t t_entry = t_map + 30 + 8 * uint64_t(t);
        uint32_t t_type = 0;
        uint16_t t_count = 0;
        if (!p_fork.u32(t_entry, t_type) || !p_fork.u16(t_entry + 4, t_count))
            return false;
        // This count is stored less one as well, hence the inclusive bound. The 32-bit counter
        // matters: a 16-bit one could never pass 0xFFFF and the loop would not end.
        for (uint32_t r = 0; r <= t_count; r++)
        {
            uint16_t t_id = 0, t_name_offset = 0;
            uint32_t t_offset = 0, t_length = 0;
            if (!p_fork.u16(t_refs, t_id) || !p_fork.u16(t_refs + 2, t_name_offset) ||
                !p_fork.u32(t_refs + 4, t_offset))
                return false;
            // Only the low three bytes are the offset, counted from the start of the resource
            // data; the top byte is masked off.
            t_offset &= 0x00FFFFFF;
            // t_refs is never reset between types, so each entry must advance it by its 12 bytes,
            // whatever becomes of the resource.
            t_refs += 12;
            uint64_t t_at = uint64_t(t_data) + t_offset;
            TsHcSpan t_resource;
            // A resource is stored as a 4-byte length and then its bytes, and the span handed on
            // leaves the length out.
            if (!p_fork.u32(t_at, t_length) || !p_fork.sub(t_at + 4, t_length, t_resource))
            {
                TsHcLog(x_stak.log, "Error: resource %d lies outside the resource fork", t_id);
                return false;
            }
            char *t_name = nullptr;
            if (!TsHcResourceName(p_fork, t_names, t_name_offset, t_name))
            {
                TsHcLog(x_stak.log, "Error: resource %d has a name outside the resource fork", t_id);
                return false;
            }
            // The name is given away here, so there is nothing to free when this fails.
            if (!TsHcReadResource(t_type, t_id, t_name, t_resource, x_stak))
                return false;
        }
    }
    return true;
}

// [SECTION] BinHex

// The BinHex 4.0 alphabet of 64 characters; every other character (but the
// line breaks skipped and the ending colon) breaks the encoding.
static const char kTsHcBinHexAlphabet[] = "!\"#$%&'()*+,-012345689@ABCDEFGHIJKLMNPQRSTUVXYZ[`abcdefhijklmpqr";

// The largest decoded form accepted: runs expand up to 255 times, so a
// bound keeps a small file from asking for an unbounded buffer.
static const uint64_t kTsHcBinHexMaxDecoded = 256u << 20;

static bool TsHcBinHexDecode(TsHcSpan p_file, uint32_t p_start, TsHcstak &x_stak, uint8_t *&r_bytes,
                             uint32_t &r_length)
{
    // The table gives the 6-bit value of a character, and -1 marks those outside the alphabet,
    // which is why the entries are signed.
    int8_t t_value[256];
    memset(t_value, -1, sizeof(t_value));
    for (int i = 0; kTsHcBinHexAlphabet[i] != 0; i++)
        t_value[uint8_t(kTsHcBinHexAlphabet[i])] = int8_t(i);

    // Six-bit groups to bytes: at most three bytes for four characters.
    uint8_t *t_raw = nullptr;
    // Sized from the whole file, including the text before p_start, so the writes below need no
    // bounds check. The product is 64-bit because three times the length may not fit in 32.
    if (!TsMemoryNewArray(uindex_t(uint64_t(p_file.length) * 3 / 4 + 3), t_raw))
        return false;
    uint32_t t_raw_length = 0;
    uint32_t t_group = 0, t_in_group = 0;
    bool t_ended = false;
    for (uint32_t i = p_start; i < p_file.length; i++)
    {
        uint8_t c = p_file.bytes[i];
        if (c == '\n' || c == '\r')
            continue;
        if (c == ':')
        {
            t_ended = true;
            break;
        }
        if (t_value[c] < 0)
        {
            TsHcLog(x_stak.log, "Error: character %d outside the BinHex alphabet", c);
            TsMemoryDeleteArray(t_raw);
            return false;
        }
        // Four characters fill 24 bits, first one highest. The characters !"#$ have the values 0,
        // 1, 2 and 3, which make 0x001083 and so the bytes 00, 10 and 83.
        t_group = (t_group << 6) | uint32_t(t_value[c]);
        if (++t_in_group == 4)
        {
            t_raw[t_raw_length++] = uint8_t(t_group >> 16);
            t_raw[t_raw_length++] = uint8_t(t_group >> 8);
            t_raw[t_raw_length++] = uint8_t(t_group);
            t_group = 0;
            t_in_group = 0;
        }
    }
    if (!t_ended)
    {
        TsHcLog(x_stak.log, "Error: BinHex data without its closing colon");
        TsMemoryDeleteArray(t_raw);
        return false;
    }

    // Runs: 0x90 n repeats the byte before it to n in all; 0x90 0 is a
    // literal 0x90, which then is the byte a run repeats.
    uint8_t *t_out = nullptr;
    uindex_t t_capacity = 0;
    uint32_t t_length = 0;
    bool t_has_last = false;
    uint8_t t_last = 0;
    // Appends one byte and grows the buffer as needed: 4096 bytes first, then double each time,
    // cut to the bound. Once the buffer has the size of the bound, t_new no longer exceeds
    // t_length and the append fails.
    auto t_put = [&](uint8_t p_byte) -> bool {
        if (t_length == t_capacity)
        {
            uint64_t t_new = t_capacity < 4096 ? 4096 : uint64_t(t_capacity) * 2;
            if (t_new > kTsHcBinHexMaxDecoded)
                t_new = kTsHcBinHexMaxDecoded;
            if (t_new <= t_length)
                return false;
            void *t_block = t_out;
            uindex_t t_count = t_capacity;
            if (!TsMemoryResizeArray(uindex_t(t_new), 1, t_block, t_count))
                return false;
            // Stored only after the resize has succeeded; until then t_out keeps its old value,
            // which the failure path below deletes.
            t_out = static_cast<uint8_t *>(t_block);
            t_capacity = t_count;
        }
        t_out[t_length++] = p_byte;
        return true;
    };
    bool t_ok = true;
    for (uint32_t i = 0; t_ok && i < t_raw_length; i++)
    {
        uint8_t b = t_raw[i];
        if (b != 0x90)
        {
            t_ok = t_put(b);
            t_last = b;
            t_has_last = true;
            continue;
        }
        // A 0x90 as the very last byte has no count after it and is dropped.
        if (i + 1 >= t_raw_length)
            break;
        // The byte to repeat has been written once already, so the loop starts at 1: 41 90 05
        // gives 41 five times through four more appends. In 41 90 00 90 03 the literal 0x90
        // becomes the repeated byte, giving 41 90 90 90. A run with nothing before it adds
        // nothing.
        uint8_t n = t_raw[++i];
        if (n == 0)
        {
            t_ok = t_put(0x90);
            t_last = 0x90;
            t_has_last = true;
        }
        else if (t_has_last)
            for (uint32_t k = 1; t_ok && k < n; k++)
                t_ok = t_put(t_last);
    }
    TsMemoryDeleteArray(t_raw);
    if (!t_ok)
    {
        TsHcLog(x_stak.log, "Error: BinHex data expands past its bound");
        TsMemoryDeleteArray(t_out);
        return false;
    }
    // The caller takes over the buffer. It may be null with a length of 0 when nothing was
    // encoded, and the caller's header check then fails on the empty span.
    r_bytes = t_out;
    r_length = t_length;
    return true;
}

// [SECTION] The container

bool TsHcStakRead(TsHcSpan p_file, TsHcstak &x_stak)
{
    // Each container is recognised by the bytes it needs there: a short
    // file is simply not one of them (a BinHex stack may well be shorter
    // than a stack block, its runs compressed).
    const uint8_t *b = p_file.bytes;
    // The type of the first block lies behind its 4-byte size. The length is tested first so that
    // memcmp stays inside a short file.
    if (p_file.length >= 8 && memcmp(b + 4, "STAK", 4) == 0)
    {
        // A raw data fork; a resource fork would come from the file system,
        // which keeps none here.
        return TsHcReadBlocks(p_file, false, x_stak);
    }
    if (p_file.length >= 128 && b[0] == 0 && b[74] == 0 && b[82] == 0)
    {
        // MacBinary: the header's file name, type and fork lengths.
        if (memcmp(b + 65, "STAK", 4) != 0)
        {
            TsHcLog(x_stak.log, "Error: wrapped file is not a stack");
            return false;
        }
        uint8_t t_name_length = b[1];
        uint32_t t_length = 0;
        TsHcSpan t_header;
        if (!p_file.sub(0, 128, t_header) || !t_header.cstring(2, t_length))
            t_length = t_name_length > 63 ? 63 : t_name_length;
        // The zero at byte 74 checked above can still leave up to 72 characters from byte 2 on, so
        // the length is cut to 63.
        if (t_length > 63)
            t_length = 63;
        char *t_name = nullptr;
        if (!TsHcCopyChars(b + 2, t_length, t_name))
            return false;
        // The copy is made before the old name is freed, so a failed allocation leaves the stack
        // with a valid name.
        TsMemoryDeallocate(x_stak.name);
        x_stak.name = t_name;
        uint32_t t_data_length = 0, t_rsrc_length = 0;
        if (!p_file.u32(83, t_data_length) || !p_file.u32(87, t_rsrc_length))
            return false;
        TsHcSpan t_data, t_rsrc;
        // The resource fork follows the 128-byte header and the data fork padded to a multiple of
        // 128. For 1000 data bytes this is 1255 / 128 * 128 = 1152, which is 128 + 1024; for
        // exactly 1024 it is 1152 too.
        uint64_t t_rsrc_at = (uint64_t(t_data_length) + 255) / 128 * 128;
        if (!p_file.sub(128, t_data_length, t_data))
        {
            TsHcLog(x_stak.log, "Error: data fork of %u bytes past the end of the file", t_data_length);
            return false;
        }
        if (!TsHcReadBlocks(t_data, false, x_stak))
            return false;
        if (t_rsrc_length == 0)
            return true;
        // Checked only when there is a resource fork, since its computed place may lie past the
        // end of a file that has none.
        if (!p_file.sub(t_rsrc_at, t_rsrc_length, t_rsrc))
        {
            TsHcLog(x_stak.log, "Error: resource fork of %u bytes past the end of the file", t_rsrc_length);
            return false;
        }
        return TsHcReadResources(t_rsrc, x_stak);
    }

    // BinHex 4.0: the marker text in the first 256 bytes, then a colon.
    uint32_t t_marker = UINT32_MAX;
    // The whole marker must lie within the first 256 bytes and within the file, so i goes up to
    // 250 at most.
    for (uint32_t i = 0; i + 6 <= 256 && i + 6 <= p_file.length; i++)
        if (memcmp(b + i, "BinHex", 6) == 0)
        {
            t_marker = i;
            break;
        }
    if (t_marker == UINT32_MAX)
    {
        TsHcLog(x_stak.log, "Error: not a stack file");
        return false;
    }
    // The search starts at the marker, so a colon in the text ahead of it is not mistaken for the
    // start of the data.
    const void *t_colon = memchr(b + t_marker, ':', p_file.length - t_marker);
    if (t_colon == nullptr)
    {
        TsHcLog(x_stak.log, "Error: BinHex data without its opening colon");
        return false;
    }
    uint32_t t_start = uint32_t(static_cast<const uint8_t *>(t_colon) - b) + 1;
    uint8_t *t_decoded = nullptr;
    uint32_t t_decoded_length = 0;
    if (!TsHcBinHexDecode(p_file, t_start, x_stak, t_decoded, t_decoded_length))
        return false;
    // A view of the decoded buffer, as are the fork spans cut from it below, so none of them may
    // be used after the buffer is deleted.
    TsHcSpan t_all = {t_decoded, t_decoded_length};
    bool t_ok = false;
    // The loop runs once. Each failure breaks out of it with t_ok still false and so reaches the
    // one place that deletes the decoded buffer.
    do
    {
        // Header: name length, name, a version byte, type, creator, flags,
        // the two fork lengths and a check value.
        uint8_t t_name_length = 0;
        if (!t_all.u8(0, t_name_length))
            break;
        // The offset of the type, behind the length byte, the name and the version byte; a
        // 5-character name gives 7. The 20 bytes from there are type 4, creator 4, flags 2, fork
        // lengths 8 and check value 2, which puts the lengths at h + 10 and h + 14.
        uint64_t h = 1 + uint64_t(t_name_length) + 1;
        uint32_t t_data_length = 0, t_rsrc_length = 0;
        if (!t_all.has(h, 20) || !t_all.u32(h + 10, t_data_length) || !t_all.u32(h + 14, t_rsrc_length))
        {
            TsHcLog(x_stak.log, "Error: BinHex header cut short");
            break;
        }
        if (memcmp(t_decoded + h, "STAK", 4) != 0)
        {
            TsHcLog(x_stak.log, "Error: encoded file is not a stack");
            break;
        }
        char *t_name = nullptr;
        if (!TsHcCopyChars(t_decoded + 1, t_name_length, t_name))
            break;
        TsMemoryDeallocate(x_stak.name);
        x_stak.name = t_name;
        uint64_t t_data_at = h + 20;
        // The data fork is followed by a 2-byte check value of its own, which is stepped over and
        // not compared. There is no padding between the forks here.
        uint64_t t_rsrc_at = t_data_at + uint64_t(t_data_length) + 2;
        TsHcSpan t_data, t_rsrc;
        if (!t_all.sub(t_data_at, t_data_length, t_data))
        {
            TsHcLog(x_stak.log, "Error: data fork of %u bytes past the decoded data", t_data_length);
            break;
        }
        // The walk is strict for this container only: an unknown block type fails the read here,
        // where the other two log it and go on.
        if (!TsHcReadBlocks(t_data, true, x_stak))
            break;
        if (t_rsrc_length != 0)
        {
            if (!t_all.sub(t_rsrc_at, t_rsrc_length, t_rsrc))
            {
                TsHcLog(x_stak.log, "Error: resource fork of %u bytes past the decoded data", t_rsrc_length);
                break;
            }
            if (!TsHcReadResources(t_rsrc, x_stak))
                break;
        }
        t_ok = true;
    } while (false);
    // The blocks read keep copies of what they need; the decoded forks go.
    TsMemoryDeleteArray(t_decoded);
    return t_ok;
}
