// The classic card-stack importer's private model: the blocks and resources
// of a classic stack file as read (TsHcstak), its pictures, parts and
// texts, and the bounded big-endian view the readers take them through.
// Only the importer's own files include this header; others use hc_import.h.

#ifndef TS_OBJECTS_HC_STAK_H
#define TS_OBJECTS_HC_STAK_H

#include "foundation/foundation.h"
#include "foundation/foundation-growable.h"

#include <cstdint>
#include <cstring>

class TsStack;
class TsCard;
class TsGroup;
class TsControl;

// [SECTION] Owned growable arrays

// The importer's arrays: the foundation's growable array of plain values
// (elements are plain data or pointers freed by the owner of the array).
template <typename T> struct TsHcArray : TsGrowableArray<T>
{
    uindex_t count() const { return uindex_t(this->Count()); }
    T *items() { return this->Data(); }
    // Appends [p_value]; false when memory runs out (the array unchanged).
    [[nodiscard]] bool push(const T &p_value) { return this->Count() < UINT32_MAX && this->Push(p_value); }
};

// [SECTION] Bounded reads

// A run of bytes of the input: every read is checked against its end and
// fails rather than reading past it.
struct TsHcSpan
{
    const uint8_t *bytes = nullptr;
    uint32_t length = 0;

    bool has(uint64_t p_offset, uint64_t p_count) const { return p_offset + p_count <= length; }
    // Reads big-endian integers at [p_offset]; false when they lie outside.
    [[nodiscard]] bool u8(uint64_t p_offset, uint8_t &r_value) const
    {
        if (!has(p_offset, 1))
            return false;
        r_value = bytes[p_offset];
        return true;
    }
    [[nodiscard]] bool u16(uint64_t p_offset, uint16_t &r_value) const
    {
        if (!has(p_offset, 2))
            return false;
        r_value = uint16_t((bytes[p_offset] << 8) | bytes[p_offset + 1]);
        return true;
    }
    [[nodiscard]] bool u32(uint64_t p_offset, uint32_t &r_value) const
    {
        if (!has(p_offset, 4))
            return false;
        r_value = (uint32_t(bytes[p_offset]) << 24) | (uint32_t(bytes[p_offset + 1]) << 16) |
                  (uint32_t(bytes[p_offset + 2]) << 8) | uint32_t(bytes[p_offset + 3]);
        return true;
    }
    // The sub-run of [p_count] bytes at [p_offset]; false when it lies outside.
    [[nodiscard]] bool sub(uint64_t p_offset, uint64_t p_count, TsHcSpan &r_span) const
    {
        if (!has(p_offset, p_count))
            return false;
        r_span.bytes = bytes + p_offset;
        r_span.length = uint32_t(p_count);
        return true;
    }
    // The length of the zero-terminated text at [p_offset] (without the
    // zero); false when no zero ends it inside the run.
    [[nodiscard]] bool cstring(uint64_t p_offset, uint32_t &r_length) const
    {
        if (p_offset >= length)
            return false;
        const void *t_zero = memchr(bytes + p_offset, 0, length - p_offset);
        if (t_zero == nullptr)
            return false;
        r_length = uint32_t(static_cast<const uint8_t *>(t_zero) - (bytes + p_offset));
        return true;
    }
};

// [SECTION] Texts

// Converts the native text [p_text] of [p_length] bytes for a script
// (carriage returns to line feeds, the three comparison characters to
// their two-character operators, the backslash character) or, without
// [p_script], for content (carriage returns only); the result is
// zero-terminated and owned by the caller (TsMemoryDeallocate). False when
// memory runs out.
[[nodiscard]] bool TsHcConvertText(const uint8_t *p_text, uint32_t p_length, bool p_script, char *&r_text);

// [SECTION] Bitmaps

// One decoded bitmap, icon or cursor: one-bit planes, most significant bit
// leftmost, 1 black (image) or opaque (mask), rows padded to 32 bits.
struct TsHcbmap
{
    uint32_t id = 0;
    int16_t left = 0, top = 0;        // image rectangle
    uint16_t width = 0, height = 0;
    int16_t mask_left = 0, mask_top = 0; // mask rectangle
    uint16_t mask_width = 0, mask_height = 0;
    bool visible = true;
    uint8_t *image = nullptr;         // owned; null when absent
    uint8_t *mask = nullptr;          // owned; null when absent
    char *name = nullptr;             // owned; icons and cursors only
    uint16_t xhot = 1, yhot = 1;
    bool taken = false;               // a card or background holds it

    TsHcbmap() = default;
    TsHcbmap(const TsHcbmap &) = delete;
    TsHcbmap &operator=(const TsHcbmap &) = delete;
    ~TsHcbmap();
};

// The bytes of one row of a plane [p_width] pixels wide.
inline uint32_t TsHcPlaneRowBytes(uint32_t p_width)
{
    return ((p_width + 31) / 32) * 4;
}

// The pattern bytes the decoder's pattern opcodes fill; kept from one plane
// to the next, as the compressed form expects.
struct TsHcPattern
{
    uint8_t bytes[8] = {0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55};
};

// Decodes one compressed plane of [p_width] by [p_height] pixels from
// [p_data] into a new zero-filled plane [r_plane] (owned by the caller,
// TsMemoryDeleteArray), every read bounded by the data. Decoding errors
// (an unknown opcode, data that ends early, rows that overrun) are appended
// to [x_log] and leave the rows decoded so far, the rest zero. False only
// when memory runs out (no plane).
[[nodiscard]] bool TsHcBitmapDecode(TsHcSpan p_data, uint32_t p_width, uint32_t p_height, TsHcPattern &x_pattern,
                                    TsStringRef x_log, uint8_t *&r_plane);

// Reads the BMAP block [p_block] of format [p_version] and decodes its
// planes into [r_bmap]. False for a block too short for its fields or
// rectangles that are not ordered, or when memory runs out.
[[nodiscard]] bool TsHcBitmapParse(TsHcSpan p_block, uint32_t p_version, TsHcPattern &x_pattern, TsStringRef x_log,
                                   TsHcbmap &r_bmap);

// The 32-bit pixels (0xAARRGGBB, row-major, width × height) a bitmap
// becomes: black where the image is set, white where the mask is set and
// the image not, transparent elsewhere (with no mask only black is
// opaque). Owned by the caller (TsMemoryDeleteArray). False when the bitmap
// has no image plane, the union of its planes is larger than a picture may
// be, or memory runs out.
[[nodiscard]] bool TsHcBitmapPixels(const TsHcbmap &p_bmap, uint32_t *&r_pixels, uint32_t &r_width,
                                    uint32_t &r_height);

// [SECTION] Parts and texts

// One content record: a part's text (and style runs) on one card, or on
// the background for card id 0.
struct TsHctext
{
    uint16_t part_id = 0;
    bool card_part = false;    // the stored id was negative: a card part's text
    uint32_t card_id = 0;
    char *text = nullptr;      // converted content text; owned
    uint32_t text_length = 0;
    TsHcArray<uint16_t> runs;  // pairs of character offset and style id

    ~TsHctext() { TsMemoryDeallocate(text); }
};

// One part record: a button (type 1) or a field (type 2).
struct TsHcpart
{
    uint16_t id = 0;
    uint8_t type = 0;
    uint8_t flags_a = 0, flags_b = 0, style = 0;
    int16_t left = 0, top = 0;
    uint16_t width = 0, height = 0;
    uint16_t title_width = 0;
    uint16_t icon = 0;          // icon id, or a pop-up button's selected item
    uint8_t align = 0;
    uint16_t font_id = 0, text_size = 0, text_style_raw = 0, text_height = 0;
    uint16_t text_style = 0x55; // converted
    char *name = nullptr;       // owned, native
    char *script = nullptr;     // converted; owned; null when none

    ~TsHcpart()
    {
        TsMemoryDeallocate(name);
        TsMemoryDeallocate(script);
    }
};

// Converts a stored text style to the engine's text-style word.
uint16_t TsHcConvertTextStyle(uint16_t p_style);

// Reads the part record at [p_offset] of [p_block] into [r_part] and its
// stored size into [r_size]. False when it runs past the block or its
// strings are not terminated inside it.
[[nodiscard]] bool TsHcPartParse(TsHcSpan p_block, uint32_t p_offset, TsHcpart &r_part, uint16_t &r_size);
// Reads the content record at [p_offset] of [p_block] in format
// [p_version]; [r_next] is where the next one starts. False when it runs
// past the block.
[[nodiscard]] bool TsHcTextParse(TsHcSpan p_block, uint32_t p_offset, uint32_t p_version, TsHctext &r_text,
                                 uint32_t &r_next);
// The engine icon id for an icon id of the stack file: 0 for 0, the id
// itself when the stack holds that icon, else the id the table of standard
// icons gives (330 when it names none).
uint32_t TsHcMapIcon(uint16_t p_icon, bool p_stack_has_icon);

// [SECTION] Cards, backgrounds, sounds

// A card (CARD) or background (BKGD) block as read.
struct TsHccard
{
    bool is_card = true;
    uint32_t id = 0;
    uint32_t bitmap_id = 0;
    uint8_t flags = 0;
    uint32_t bkgd_id = 0;       // cards only
    TsHcArray<TsHcpart *> parts;
    TsHcArray<TsHctext *> texts;
    char *name = nullptr;       // native; owned
    char *script = nullptr;     // converted; owned; null when none
    bool listed = false;        // a page names the card
    bool marked = false;
    TsGroup *group = nullptr;   // the background's group once built

    ~TsHccard();
};

struct TsHcsnd
{
    uint16_t id = 0;
    char *name = nullptr;       // owned
    uint32_t count = 0;
    uint8_t *samples = nullptr; // signed 8-bit; owned
    uint16_t rate = 0;

    ~TsHcsnd()
    {
        TsMemoryDeallocate(name);
        TsMemoryDeallocate(samples);
    }
};

// Reads the CARD or BKGD block [p_block] of format [p_version]; parts of
// another type are logged to [x_log] and skipped. False when a record runs
// past the block.
[[nodiscard]] bool TsHcCardParse(TsHcSpan p_block, bool p_is_card, uint32_t p_version, TsStringRef x_log,
                                 TsHccard &r_card);
// Reads the sound resource [p_data]; false when it cannot be used (not
// plain samples, or fields outside the resource).
[[nodiscard]] bool TsHcSoundParse(TsHcSpan p_data, TsHcsnd &r_sound);

// [SECTION] The stack file as read

struct TsHcfont
{
    int16_t id;
    char *name; // owned
};

struct TsHcstyle
{
    int16_t id;
    int16_t font_id;    // -1 none
    uint16_t size;      // 0xFFFF none
    uint16_t text_style;
};

struct TsHcpage
{
    uint32_t card_id;
    bool marked;
};

struct TsHcstak
{
    char *name = nullptr;       // the file name the container gives, else the path; owned
    uint32_t version = 0;       // 1 or 2
    uint16_t width = 512, height = 342;
    char *script = nullptr;     // converted; owned; null when none
    uint32_t maxid = 0;
    bool has_pages = false;
    uint16_t page_entry_size = 0;
    TsHcArray<TsHcfont> fonts;
    TsHcArray<TsHcstyle> styles;
    TsHcArray<TsHcpage> order;  // the card order the pages give
    TsHcArray<TsHccard *> cards;
    TsHcArray<TsHccard *> bkgds;
    TsHcArray<TsHcbmap *> bitmaps;
    TsHcArray<TsHcbmap *> icons;
    TsHcArray<TsHcbmap *> cursors;
    TsHcArray<TsHcsnd *> sounds;
    // Cards, backgrounds and bitmaps sorted by id for the lookups (borrowed).
    TsHcArray<TsHccard *> cards_by_id;
    TsHcArray<TsHccard *> bkgds_by_id;
    TsHcArray<TsHcbmap *> bitmaps_by_id;
    TsHcPattern pattern;
    uint16_t iconx = 0, icony = 0, cursorx = 0, cursory = 0;
    TsStringRef log = nullptr;  // the import log; owned

    TsHcstak() = default;
    TsHcstak(const TsHcstak &) = delete;
    TsHcstak &operator=(const TsHcstak &) = delete;
    ~TsHcstak();

    void raise(uint32_t p_id)
    {
        if (p_id > maxid)
            maxid = p_id;
    }
    const char *getfont(int16_t p_id) const;
    const TsHcstyle *getstyle(int16_t p_id) const;
    TsHccard *getbkgd(uint32_t p_id) const;
    TsHccard *getcard(uint32_t p_id) const;
    TsHcbmap *getbmap(uint32_t p_id) const;
    bool hasicon(uint32_t p_id) const;
};

// Appends one formatted line to the import log [x_log] (a line feed before
// it unless the log is empty).
void TsHcLog(TsStringRef x_log, const char *p_format, ...);

// Reads a classic stack file held whole in [p_file] (raw, in a MacBinary
// wrapper or BinHex-encoded) into [x_stak]: its blocks, the card order and
// the resources of a resource fork. False, with the reason in the log,
// when the bytes are not such a stack or break its bounds.
[[nodiscard]] bool TsHcStakRead(TsHcSpan p_file, TsHcstak &x_stak);

// Builds the engine stack from what [x_stak] holds (taking over what it
// uses); null when memory runs out.
TsStack *TsHcStakBuild(TsHcstak &x_stak);

#endif
