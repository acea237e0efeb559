// The eight colour slots of every object (fore, back, hilite, border, top,
// bottom, shadow, focus), each holding a colour with the text it was given,
// a pattern (an image id) or nothing; read and set as named colours, as
// pixels and as pattern ids, plainly or as inherited from the owners, and
// all eight at once through the "colors" and "patterns" lists.

#include "objects/object.h"

#include "objects/card.h"
#include "objects/hooks.h"
#include "objects/redraw.h"
#include "objects/stack.h"

#include "rendering/pattern.h"

#include "foundation/foundation-unicode.h"
#include "script/error_codes.h"
#include "script/native_text.h"

#include <cstdio>
#include <cstring>

// Owner chains deeper than this are no tree the engine builds.
static constexpr uint32_t kTsObjectColorWalkLimit = 4096;

// Pattern ids up to this are stored shifted by the offset (the old
// built-in patterns); stored ids of the shifted range read back unshifted.
static constexpr uint32_t kTsPatternShiftedMax = 135;
// One more than kTsPatternShiftedMax, so the ids 0 to 135 are stored as 136 to 271, right after
// the last id that is shifted. The two constants have to move together.
static constexpr uint32_t kTsPatternOffset = 136;

// [SECTION] Slot storage

// The position of [p_slot]'s entry among the set entries of [p_bits].
static uint16_t TsObjectSlotIndex(uint16_t p_bits, uint32_t p_slot)
{
    // The mask keeps the bits below the slot and the count of those is the position. With slots 0,
    // 1 and 3 set (binary 1011), slot 3 gives 1011 & 0111 = 0011, so position 2. For a slot that
    // is not set, the result is the place where its entry has to be inserted, which is how
    // createcolor and createpattern use it.
    return uint16_t(__builtin_popcount(p_bits & ((1u << p_slot) - 1u)));
}

// The screen allocates a colour as its 8-bit components: the pixel reads
// as red * 65536 + green * 256 + blue.
static void TsObjectAllocColor(TsColor &x_color)
{
    // Only the high byte of each 16-bit component survives: red 0xFFFF, green 0x8080, blue 0 gives
    // 0xFFFF8000. The top byte is always 0xFF, so GetPixel masks it off before it hands out a
    // pixel.
    x_color.pixel = 0xFF000000u | uint32_t(x_color.red >> 8) << 16 | uint32_t(x_color.green >> 8) << 8 |
                    uint32_t(x_color.blue >> 8);
}

// The low eight bits of m_color_bits mark the slots with a colour, slot n in bit n. These bits,
// not the arrays, decide whether a slot is set.
bool TsObjectColorSlots::hascolor(const TsObject *p_object, uint32_t p_slot)
{
    return (p_object->m_color_bits & (1u << p_slot)) != 0;
}

// The high eight bits mark the slots with a pattern, slot n in bit n + 8. The two halves are
// independent, so a slot can have a colour and a pattern at once, as after SetPixel on a slot with
// a pattern.
bool TsObjectColorSlots::haspattern(const TsObject *p_object, uint32_t p_slot)
{
    return (p_object->m_color_bits & (1u << (p_slot + 8))) != 0;
}

// The slot must have a colour: for an unset slot the position belongs to a later slot's entry or
// lies past the end. The reference points into the packed array, so it must not be kept across
// createcolor or destroycolor, which move the entries.
TsColor &TsObjectColorSlots::color(TsObject *p_object, uint32_t p_slot)
{
    return p_object->m_colors[TsObjectSlotIndex(p_object->m_color_bits & 0xFF, p_slot)];
}

// m_color_names runs parallel to m_colors, so the same position finds the text. It may be null,
// for a colour that was stored without one.
TsStringRef &TsObjectColorSlots::colorname(TsObject *p_object, uint32_t p_slot)
{
    return p_object->m_color_names[TsObjectSlotIndex(p_object->m_color_bits & 0xFF, p_slot)];
}

// The pattern half is shifted down to bits 0 to 7 first, so that the count does not take in the
// slots with colours. The limits on color() hold here too: the slot must be set, and creating or
// destroying a pattern ends the reference's use.
TsPatternEntry &TsObjectColorSlots::pattern(TsObject *p_object, uint32_t p_slot)
{
    return p_object->m_patterns[TsObjectSlotIndex(uint16_t(p_object->m_color_bits >> 8), p_slot)];
}

// Makes room for the slot in both parallel arrays and leaves a zeroed colour with no text for the
// caller to fill in. A slot that already has a colour keeps it and counts as success. False means
// memory ran out, with the object unchanged.
bool TsObjectColorSlots::createcolor(TsObject *p_object, uint32_t p_slot)
{
    if (hascolor(p_object, p_slot))
        return true;
    uint16_t t_count = p_object->m_color_count;
    // Taken from the bits before the new one is set; being a count of lower slots only, it is also
    // the slot's position afterwards.
    uint16_t t_index = TsObjectSlotIndex(p_object->m_color_bits & 0xFF, p_slot);
    void *t_colors = nullptr, *t_names = nullptr;
    // Both new arrays are allocated before the object is touched, so a failure of either leaves
    // the old arrays, count and bits in agreement.
    if (!TsMemoryAllocate(sizeof(TsColor) * (t_count + 1u), t_colors))
        return false;
    if (!TsMemoryAllocate(sizeof(TsStringRef) * (t_count + 1u), t_names))
    {
        TsMemoryDeallocate(t_colors);
        return false;
    }
    TsColor *t_new_colors = static_cast<TsColor *>(t_colors);
    TsStringRef *t_new_names = static_cast<TsStringRef *>(t_names);
    // i runs over the new arrays and j over the old ones, which falls one behind after the gap.
    // With slots 0 and 3 set and slot 1 being added, t_index is 1: old entry 0 stays at 0 and old
    // entry 1 moves to 2.
    for (uint16_t i = 0, j = 0; i <= t_count; i++)
    {
        if (i == t_index)
        {
            t_new_colors[i] = TsColor{};
            t_new_names[i] = nullptr;
            continue;
        }
        t_new_colors[i] = p_object->m_colors[j];
        // The reference to the text moves with the pointer, with no retain. For the same reason
        // only the old array is freed below, not the texts it pointed to.
        t_new_names[i] = p_object->m_color_names[j];
        j++;
    }
    TsMemoryDeallocate(p_object->m_colors);
    TsMemoryDeallocate(p_object->m_color_names);
    p_object->m_colors = t_new_colors;
    p_object->m_color_names = t_new_names;
    p_object->m_color_count = uint16_t(t_count + 1);
    p_object->m_color_bits = uint16_t(p_object->m_color_bits | (1u << p_slot));
    return true;
}

void TsObjectColorSlots::destroycolor(TsObject *p_object, uint32_t p_slot)
{
    if (!hascolor(p_object, p_slot))
        return;
    uint16_t t_index = TsObjectSlotIndex(p_object->m_color_bits & 0xFF, p_slot);
    // The object owns a reference to the text, and it has to go before the shift below overwrites
    // the pointer.
    TsValueRelease(p_object->m_color_names[t_index]);
    // Closes the gap by moving each later entry down one place, which keeps the entries in slot
    // order as TsObjectSlotIndex expects. Removing the last entry moves nothing.
    for (uint16_t i = t_index; i + 1 < p_object->m_color_count; i++)
    {
        p_object->m_colors[i] = p_object->m_colors[i + 1];
        p_object->m_color_names[i] = p_object->m_color_names[i + 1];
    }
    // The arrays keep their size; the entry left past the count is stale and its text must not be
    // released again. The next createcolor copies only the counted entries into new arrays.
    p_object->m_color_count--;
    p_object->m_color_bits = uint16_t(p_object->m_color_bits & ~(1u << p_slot));
}

// Works as createcolor does, on the single pattern array: the new array is filled before the old
// one is freed, and a failed allocation changes nothing.
bool TsObjectColorSlots::createpattern(TsObject *p_object, uint32_t p_slot)
{
    if (haspattern(p_object, p_slot))
        return true;
    uint16_t t_count = p_object->m_pattern_count;
    uint16_t t_index = TsObjectSlotIndex(uint16_t(p_object->m_color_bits >> 8), p_slot);
    void *t_block = nullptr;
    if (!TsMemoryAllocate(sizeof(TsPatternEntry) * (t_count + 1u), t_block))
        return false;
    TsPatternEntry *t_new = static_cast<TsPatternEntry *>(t_block);
    for (uint16_t i = 0, j = 0; i <= t_count; i++)
    {
        if (i == t_index)
        {
            // The null pattern tells destroypattern that there is nothing to give back to the
            // pattern list. SetPattern fills it in only while the object is open.
            t_new[i] = TsPatternEntry{0, nullptr};
            continue;
        }
        t_new[i] = p_object->m_patterns[j++];
    }
    TsMemoryDeallocate(p_object->m_patterns);
    p_object->m_patterns = t_new;
    p_object->m_pattern_count = uint16_t(t_count + 1);
    p_object->m_color_bits = uint16_t(p_object->m_color_bits | (1u << (p_slot + 8)));
    return true;
}

void TsObjectColorSlots::destroypattern(TsObject *p_object, uint32_t p_slot)
{
    if (!haspattern(p_object, p_slot))
        return;
    uint16_t t_index = TsObjectSlotIndex(uint16_t(p_object->m_color_bits >> 8), p_slot);
    TsPattern *t_pattern = static_cast<TsPattern *>(p_object->m_patterns[t_index].pattern);
    // The entry's pattern goes back to the list before the shift overwrites the pointer to it. An
    // entry that holds only an id, or a time when no list exists, needs no such step.
    if (t_pattern != nullptr && Tspatternlist != nullptr)
        Tspatternlist->freepat(t_pattern);
    for (uint16_t i = t_index; i + 1 < p_object->m_pattern_count; i++)
        p_object->m_patterns[i] = p_object->m_patterns[i + 1];
    p_object->m_pattern_count--;
    p_object->m_color_bits = uint16_t(p_object->m_color_bits & ~(1u << (p_slot + 8)));
}

// [SECTION] Workers

constexpr uint32_t kTsObjectSlotHilite = 2;

// The colour of the slot at the top of the effective walk: "white" for
// back, "black" for the others but hilite.
static bool TsObjectDefaultColorIsWhite(uint32_t p_slot)
{
    // GetColor asks this only after it has dealt with the hilite slot. GetPixel does not come
    // through here: it has defaults of its own, which are white for slot 4 as well.
    return p_slot == 1;
}

// The hilite colour an object draws with when no owner sets one: the
// interface's accent colour for a button, its hilite colour otherwise.
static TsColor TsObjectDefaultHiliteColor(const TsObject *p_object)
{
    // Each global is optional. Without them a button gets black and any other object a half-bright
    // blue: 0x8080 has the high byte 0x80, so the pixel becomes 0xFF000080.
    TsColor t_color;
    if (p_object->gettype() == kTsObjectTypeButton)
        t_color = Tsobjectaccentcolor != nullptr ? *Tsobjectaccentcolor : TsColor{0, 0, 0, 0, 0};
    else
        t_color = Tsobjecthilitecolor != nullptr ? *Tsobjecthilitecolor : TsColor{0, 0, 0, 0x8080, 0};
    t_color.flags = 7;
    // The pixel is always worked out again from the components, so whatever pixel the global
    // colour carried is not used.
    TsObjectAllocColor(t_color);
    return t_color;
}

// Looks for the colour from the object up through m_parent when p_effective is set, and on the
// object alone otherwise. The caller owns the text put in r_color.name and has to release it, as
// GetColors does; it can be null.
void TsObject::GetColor(TsExecContext &ctxt, uint32_t p_slot, bool p_effective, TsInterfaceNamedColor &r_color)
{
    TsObject *t_object = this;
    // The depth limit ends the walk even if the parent links should form a ring; the search then
    // falls through to the default colour as if no owner had one.
    for (uint32_t t_depth = 0; t_object != nullptr && t_depth < kTsObjectColorWalkLimit; t_depth++)
    {
        if (TsObjectColorSlots::hascolor(t_object, p_slot))
        {
            r_color.color = TsObjectColorSlots::color(t_object, p_slot);
            TsStringRef t_name = TsObjectColorSlots::colorname(t_object, p_slot);
            // Retained because the slot keeps its own reference, and the caller's must outlast a
            // later change of the slot.
            r_color.name = t_name != nullptr ? TsValueRetain(t_name) : nullptr;
            return;
        }
        if (!p_effective)
        {
            // An unset slot reads as a zero colour with empty text, and SetColor takes empty text
            // as "remove the colour". Writing back a value read from an unset slot therefore
            // leaves it unset.
            r_color.color = TsColor{};
            r_color.name = TsValueRetain(kTsEmptyString);
            return;
        }
        t_object = t_object->m_parent;
    }
    if (p_slot == kTsObjectSlotHilite)
    {
        // The hilite the drawing falls back on, so that the effective
        // hiliteColor is the colour drawn.
        r_color.color = TsObjectDefaultHiliteColor(this);
        // There is no text to give for this colour, only its components. Null differs from the
        // empty text above, which stands for an unset slot: SetColor would store this colour.
        r_color.name = nullptr;
        return;
    }
    bool t_white = TsObjectDefaultColorIsWhite(p_slot);
    uint16_t t_level = t_white ? 0xFFFF : 0;
    r_color.color = TsColor{0, t_level, t_level, t_level, 7};
    TsObjectAllocColor(r_color.color);
    if (!TsStringCreateWithCString(t_white ? "white" : "black", r_color.name))
        ctxt.SetExecStat(ES_ERROR);
}

// Stores [p_color] and its text in the slot, in place of a pattern there.
static bool TsObjectStoreColor(TsObject *p_object, uint32_t p_slot, const TsInterfaceNamedColor &p_color)
{
    // Room is made first, since this is the only step that can fail; when it does, the slot's old
    // pattern is still in place. The two references below are taken after it because it may
    // replace the arrays.
    if (!TsObjectColorSlots::createcolor(p_object, p_slot))
        return false;
    TsColor &x_color = TsObjectColorSlots::color(p_object, p_slot);
    x_color = p_color.color;
    x_color.flags = 7;
    TsObjectAllocColor(x_color);
    TsStringRef &x_name = TsObjectColorSlots::colorname(p_object, p_slot);
    TsValueRelease(x_name);
    // The object takes a reference of its own, so the caller still has to release p_color.name, as
    // SetColors does.
    x_name = p_color.name != nullptr ? TsValueRetain(p_color.name) : nullptr;
    // A pattern in the slot gives its pattern back as it goes.
    TsObjectColorSlots::destroypattern(p_object, p_slot);
    return true;
}

// Changes the slot without redrawing; the generated setters call Redraw once this has succeeded. A
// null text is not an empty one: such a colour is stored by its components alone.
void TsObject::SetColor(TsExecContext &ctxt, uint32_t p_slot, const TsInterfaceNamedColor &p_color)
{
    // A colour set from empty text removes the slot's colour.
    if (p_color.name != nullptr && TsStringGetLength(p_color.name) == 0)
    {
        // Only the colour goes; a pattern in the same slot stays.
        TsObjectColorSlots::destroycolor(this, p_slot);
        return;
    }
    if (!TsObjectStoreColor(this, p_slot, p_color))
        ctxt.SetExecStat(ES_ERROR);
}

// r_pixel comes in pointing at the caller's storage. A found or default pixel is written through
// it, while the pointer itself is set to null to say that the object has no colour of its own.
// With p_effective set the pointer is never nulled.
void TsObject::GetPixel(TsExecContext &ctxt, uint32_t p_slot, bool p_effective, uint32_t *&r_pixel)
{
    TsObject *t_object = this;
    for (uint32_t t_depth = 0; t_object != nullptr && t_depth < kTsObjectColorWalkLimit; t_depth++)
    {
        if (TsObjectColorSlots::hascolor(t_object, p_slot))
        {
            TsColor &x_color = TsObjectColorSlots::color(t_object, p_slot);
            // The pixel is refreshed in the stored colour itself, so reading also updates the
            // entry of the object, or of the owner, that supplied the colour.
            TsObjectAllocColor(x_color);
            *r_pixel = x_color.pixel & 0xFFFFFF;
            return;
        }
        if (!p_effective)
        {
            r_pixel = nullptr;
            return;
        }
        t_object = t_object->m_parent;
    }
    // The screen's default pixels: white for the back slot and the top
    // slot, the hilite drawn for the hilite slot, black for the others.
    if (p_slot == kTsObjectSlotHilite)
        *r_pixel = TsObjectDefaultHiliteColor(this).pixel & 0xFFFFFF;
    else
        *r_pixel = p_slot == 1 || p_slot == 4 ? 0xFFFFFF : 0;
}

// Unlike SetColor and SetPattern this redraws the object itself, so the generated pixel setters
// add no redraw of their own.
void TsObject::SetPixel(TsExecContext &ctxt, uint32_t p_slot, uint32_t p_pixel)
{
    if (!TsObjectColorSlots::createcolor(this, p_slot))
    {
        ctxt.SetExecStat(ES_ERROR);
        return;
    }
    // The screen answers each 16-bit component as the pixel's byte * 257;
    // a pattern in the slot stays.
    TsColor &x_color = TsObjectColorSlots::color(this, p_slot);
    // Multiplying by 257 repeats the byte in both halves: 0x12 becomes 0x1212. The shift by 8 in
    // TsObjectAllocColor then gives back exactly 0x12, so a pixel reads back as it was set.
    x_color.red = uint16_t(((p_pixel >> 16) & 0xFF) * 257);
    x_color.green = uint16_t(((p_pixel >> 8) & 0xFF) * 257);
    x_color.blue = uint16_t((p_pixel & 0xFF) * 257);
    x_color.flags = 7;
    TsObjectAllocColor(x_color);
    TsStringRef &x_name = TsObjectColorSlots::colorname(this, p_slot);
    // The text described the colour that was here before; left in place, GetColor would hand it
    // out beside the new components.
    TsValueRelease(x_name);
    x_name = nullptr;
    Redraw();
}

// Follows the same walk and the same null convention as GetPixel, but has no default: r_id becomes
// null also when an effective search finds no pattern on any owner.
void TsObject::GetPattern(TsExecContext &ctxt, uint32_t p_slot, bool p_effective, uint32_t *&r_id)
{
    TsObject *t_object = this;
    for (uint32_t t_depth = 0; t_object != nullptr && t_depth < kTsObjectColorWalkLimit; t_depth++)
    {
        if (TsObjectColorSlots::haspattern(t_object, p_slot))
        {
            uint32_t t_id = TsObjectColorSlots::pattern(t_object, p_slot).id;
            if (t_id > kTsPatternOffset && t_id < 300)
                t_id -= kTsPatternOffset;
            *r_id = t_id;
            return;
        }
        if (!p_effective)
            break;
        t_object = t_object->m_parent;
    }
    r_id = nullptr;
}

// A null p_id removes the slot's pattern; otherwise the id replaces the one in the slot. Nothing
// is redrawn here, which lets SetPatterns set several slots and redraw once.
void TsObject::SetPattern(TsExecContext &ctxt, uint32_t p_slot, uint32_t *p_id)
{
    if (p_id == nullptr)
    {
        TsObjectColorSlots::destroypattern(this, p_slot);
        return;
    }
    if (!TsObjectColorSlots::createpattern(this, p_slot))
    {
        ctxt.SetExecStat(ES_ERROR);
        return;
    }
    uint32_t t_id = *p_id;
    // Id 5, for example, is stored as 141, while 1000 is above the limit and is stored as it is.
    // The shifted id is also the one passed to allocpat.
    if (t_id <= kTsPatternShiftedMax)
        t_id += kTsPatternOffset;
    TsPatternEntry &x_entry = TsObjectColorSlots::pattern(this, p_slot);
    x_entry.id = t_id;
    // An open object draws with the pattern of its new id at once.
    if (m_open_count != 0 && Tspatternlist != nullptr)
    {
        // The old pattern is held until the new one has been allocated and is given back only
        // afterwards.
        TsPattern *t_old = static_cast<TsPattern *>(x_entry.pattern);
        x_entry.pattern = Tspatternlist->allocpat(t_id, this);
        Tspatternlist->freepat(t_old);
    }
    // The colour goes last, after the step that can fail, so running out of memory does not cost
    // the slot its colour. It ends with the pattern alone, the mirror image of TsObjectStoreColor.
    TsObjectColorSlots::destroycolor(this, p_slot);
}

// [SECTION] The slot accessors

#define TS_OBJECT_SLOT_ACCESSORS(m_slot_name, m_slot)                                                              \
    void TsObject::Get##m_slot_name##Color(TsExecContext &ctxt, TsInterfaceNamedColor &r_color)                   \
    {                                                                                                              \
        GetColor(ctxt, m_slot, false, r_color);                                                                    \
    }                                                                                                              \
    void TsObject::Set##m_slot_name##Color(TsExecContext &ctxt, const TsInterfaceNamedColor &p_color)             \
    {                                                                                                              \
        SetColor(ctxt, m_slot, p_color);                                                                           \
        if (!ctxt.HasError())                                                                                      \
            Redraw();                                                                                              \
    }                                                                                                              \
    void TsObject::GetEffective##m_slot_name##Color(TsExecContext &ctxt, TsInterfaceNamedColor &r_color)          \
    {                                                                                                              \
        GetColor(ctxt, m_slot, true, r_color);                                                                     \
    }                                                                                                              \
    void TsObject::Get##m_slot_name##Pixel(TsExecContext &ctxt, uint32_t *&r_pixel)                               \
    {                                                                                                              \
        GetPixel(ctxt, m_slot, false, r_pixel);                                                                    \
    }                                                                                                              \
    void TsObject::Set##m_slot_name##Pixel(TsExecContext &ctxt, uint32_t *p_pixel)                                \
    {                                                                                                              \
        if (p_pixel != nullptr)                                                                                    \
            SetPixel(ctxt, m_slot, *p_pixel);                                                                      \
    }                                                                                                              \
    void TsObject::GetEffective##m_slot_name##Pixel(TsExecContext &ctxt, uint32_t &r_pixel)                       \
    {                                                                                                              \
        uint32_t t_pixel = 0;                                                                                      \
        uint32_t *t_place = &t_pixel;                                                                              \
        GetPixel(ctxt, m_slot, true, t_place);                                                                     \
        r_pixel = t_place != nullptr ? *t_place : 0;                                                               \
    }                                                                                                              \
    void TsObject::Get##m_slot_name##Pattern(TsExecContext &ctxt, uint32_t *&r_id)                                \
    {                                                                                                              \
        GetPattern(ctxt, m_slot, false, r_id);                                                                     \
    }                                                                                                              \
    void TsObject::Set##m_slot_name##Pattern(TsExecContext &ctxt, uint32_t *p_id)                                 \
    {                                                                                                              \
        SetPattern(ctxt, m_slot, p_id);                                                                            \
        if (!ctxt.HasError())                                                                                      \
            Redraw();                                                                                              \
    }                                                                                                              \
    void TsObject::GetEffective##m_slot_name##Pattern(TsExecContext &ctxt, uint32_t *&r_id)                       \
    {                                                                                                              \
        GetPattern(ctxt, m_slot, true, r_id);                                                                      \
    }

// Each line defines nine methods: get, set and get effective for the colour, the pixel and the
// pattern. The number is the bit position in m_color_bits and the line in the "colors" and
// "patterns" lists, and the drawing code uses the same numbers for back (1), border (3) and shadow
// (6), so they cannot be reordered alone. A null passed to a pixel setter is ignored, whereas a
// null passed to a pattern setter removes the pattern.
TS_OBJECT_SLOT_ACCESSORS(Fore, 0)
TS_OBJECT_SLOT_ACCESSORS(Back, 1)
TS_OBJECT_SLOT_ACCESSORS(Hilite, 2)
TS_OBJECT_SLOT_ACCESSORS(Border, 3)
TS_OBJECT_SLOT_ACCESSORS(Top, 4)
TS_OBJECT_SLOT_ACCESSORS(Bottom, 5)
TS_OBJECT_SLOT_ACCESSORS(Shadow, 6)
TS_OBJECT_SLOT_ACCESSORS(Focus, 7)

#undef TS_OBJECT_SLOT_ACCESSORS

// The pen and brush patterns are write-only aliases of the fore and back
// pattern slots; the pen and fill back colours hold nothing.
void TsObject::GetPenPattern(TsExecContext &ctxt, uint32_t *&r_id)
{
    // Null is what GetPattern answers for a slot without a pattern, so the property reads as unset
    // even after SetPenPattern has stored one in slot 0.
    r_id = nullptr;
}

void TsObject::SetPenPattern(TsExecContext &ctxt, uint32_t *p_id)
{
    SetPattern(ctxt, 0, p_id);
    // SetPattern does not redraw, so it is done here, and only when the pattern was really stored
    // or removed.
    if (!ctxt.HasError())
        Redraw();
}

void TsObject::GetBrushPattern(TsExecContext &ctxt, uint32_t *&r_id)
{
    r_id = nullptr;
}

void TsObject::SetBrushPattern(TsExecContext &ctxt, uint32_t *p_id)
{
    SetPattern(ctxt, 1, p_id);
    if (!ctxt.HasError())
        Redraw();
}

void TsObject::GetPenBackColor(TsExecContext &ctxt, TsValueRef &r_value)
{
    // The caller receives a reference it will release, so the shared empty string is retained on
    // each read.
    r_value = TsValueRetain(kTsEmptyString);
}

void TsObject::SetPenBackColor(TsExecContext &ctxt, TsValueRef p_value) {} // ignored: objects keep no pen back colour

void TsObject::GetBrushBackColor(TsExecContext &ctxt, TsValueRef &r_value)
{
    r_value = TsValueRetain(kTsEmptyString);
}

void TsObject::SetBrushBackColor(TsExecContext &ctxt, TsValueRef p_value) {} // ignored: objects keep no fill back colour

// [SECTION] The lists of all eight slots

// Lines of [p_text] cut at line feeds, at most eight: their ranges.
static uindex_t TsObjectSplitSlotLines(TsStringRef p_text, TsRange r_lines[8])
{
    // Only ranges are returned, and nothing is copied. "red\n\nblue" gives (0,3), (4,0) and (5,4):
    // the empty line keeps its place, since the line number is the slot number. Entries of r_lines
    // past the returned count are not filled in.
    uindex_t t_length = TsStringGetLength(p_text);
    if (t_length == 0)
        return 0;
    uindex_t t_count = 0, t_start = 0;
    // The bound protects the caller's array of eight; any text after the eighth line is ignored.
    while (t_count < 8)
    {
        uindex_t t_end = 0;
        if (!TsStringFirstIndexOfChar(p_text, '\n', t_start, kTsUnicodeCompareOptionExact, t_end))
            t_end = t_length;
        r_lines[t_count++] = TsRangeMake(t_start, t_end - t_start);
        // A line that reaches the end of the text is the last one. Without this test the next
        // start would lie beyond the text.
        if (t_end >= t_length)
            break;
        t_start = t_end + 1;
    }
    return t_count;
}

// The eight lines joined with line feeds; false when memory runs out.
static bool TsObjectJoinSlotLines(TsStringRef p_lines[8], TsStringRef &r_text)
{
    TsStringRef t_text = nullptr;
    if (!TsStringCreateMutable(0, t_text))
        return false;
    bool t_success = true;
    for (uint32_t i = 0; i < 8 && t_success; i++)
    {
        if (i != 0)
            t_success = TsStringAppendChar(t_text, '\n');
        // A null line adds no text but keeps its line feed, so the result always has seven
        // separators and each slot stays on its own line. With a pattern of id 5 in slot 1 alone,
        // the text is a line feed, "5" and six more line feeds.
        if (t_success && p_lines[i] != nullptr)
            t_success = TsStringAppend(t_text, p_lines[i]);
    }
    // On success the copy step has already used up the mutable string. On any failure it still
    // belongs to this function and is released here.
    if (!t_success || !TsStringCopyAndRelease(t_text, r_text))
    {
        TsValueRelease(t_text);
        return false;
    }
    return true;
}

// After the colours or patterns of all the slots were set: the object is
// drawn again, as the setters of the single slots do: a card with all
// its stack's window, since its background and the controls inheriting
// from it change, a stack with every open stack, whose substacks may
// inherit from it.
static void TsObjectRedrawAfterSlots(TsObject *p_object)
{
    // The type is tested before the cast below, which is valid only for a card.
    switch (p_object->gettype())
    {
    case kTsObjectTypeStack:
        TsRedrawDirtyScreen();
        break;
    case kTsObjectTypeCard:
    {
        TsStack *t_stack = static_cast<TsCard *>(p_object)->getcardstack();
        // A card that belongs to no stack has no window to redraw.
        if (t_stack != nullptr)
            t_stack->dirtyall();
        break;
    }
    default:
        p_object->Redraw();
        break;
    }
}

// The loop ends at the first error, and r_colors is set only when all eight lines were formatted.
// The lines start as null, so the clean-up at the end can run over the whole array however far the
// loop came.
void TsObject::GetColors(TsExecContext &ctxt, bool p_effective, TsStringRef &r_colors)
{
    TsStringRef t_lines[8] = {};
    for (uint32_t i = 0; i < 8 && !ctxt.HasError(); i++)
    {
        TsInterfaceNamedColor t_color = {};
        GetColor(ctxt, i, p_effective, t_color);
        if (!ctxt.HasError())
            TsInterfaceNamedColorFormat(ctxt, &t_color, t_lines[i]);
        // GetColor passed on a reference to the text, and it is given up in each round whether or
        // not the formatting worked.
        TsValueRelease(t_color.name);
    }
    if (!ctxt.HasError() && !TsObjectJoinSlotLines(t_lines, r_colors))
        ctxt.SetExecStat(ES_ERROR);
    for (TsStringRef t_line : t_lines)
        TsValueRelease(t_line);
}

void TsObject::GetColors(TsExecContext &ctxt, TsStringRef &r_colors)
{
    GetColors(ctxt, false, r_colors);
}

void TsObject::GetEffectiveColors(TsExecContext &ctxt, TsStringRef &r_colors)
{
    GetColors(ctxt, true, r_colors);
}

void TsObject::SetColors(TsExecContext &ctxt, TsStringRef p_colors)
{
    TsRange t_lines[8];
    uindex_t t_count = TsObjectSplitSlotLines(p_colors, t_lines);
    for (uindex_t i = 0; i < t_count; i++)
    {
        // An empty line leaves its slot as it was: "red\n\nblue" sets slots 0 and 2 and does not
        // touch slot 1. This differs from SetColor, where empty text removes the colour.
        if (t_lines[i].length == 0)
            continue;
        TsStringRef t_line = nullptr;
        if (!TsStringCopySubstring(p_colors, t_lines[i], t_line))
        {
            ctxt.SetExecStat(ES_ERROR);
            return;
        }
        TsInterfaceNamedColor t_color = {};
        TsInterfaceNamedColorParse(ctxt, t_line, &t_color);
        TsValueRelease(t_line);
        // A line that is no colour stops the list there.
        if (ctxt.HasError())
            return;
        bool t_stored = TsObjectStoreColor(this, uint32_t(i), t_color);
        // TsObjectStoreColor has retained the text for the slot, so the parsed reference is
        // released before the result is tested, which covers the failing path too.
        TsValueRelease(t_color.name);
        if (!t_stored)
        {
            ctxt.SetExecStat(ES_ERROR);
            return;
        }
    }
    // One redraw serves all the slots, because TsObjectStoreColor does not redraw. Empty text has
    // no lines and changes no slot, but still comes here.
    TsObjectRedrawAfterSlots(this);
}

void TsObject::GetPatterns(TsExecContext &ctxt, bool p_effective, TsStringRef &r_patterns)
{
    TsStringRef t_lines[8] = {};
    bool t_success = true;
    for (uint32_t i = 0; i < 8 && t_success; i++)
    {
        uint32_t t_id = 0;
        uint32_t *t_place = &t_id;
        // GetPattern either writes the id into t_id or sets t_place to null. A slot without a
        // pattern thus keeps a null line, which comes out empty in the joined text.
        GetPattern(ctxt, i, p_effective, t_place);
        if (t_place != nullptr)
            t_success = TsStringFormat(t_lines[i], "%d", int32_t(t_id));
    }
    // As the lines are only read by the join, they are released below whether it succeeds or not.
    if (!t_success || !TsObjectJoinSlotLines(t_lines, r_patterns))
        ctxt.SetExecStat(ES_ERROR);
    for (TsStringRef t_line : t_lines)
        TsValueRelease(t_line);
}

void TsObject::GetPatterns(TsExecContext &ctxt, TsStringRef &r_patterns)
{
    GetPatterns(ctxt, false, r_patterns);
}

void TsObject::GetEffectivePatterns(TsExecContext &ctxt, TsStringRef &r_patterns)
{
    GetPatterns(ctxt, true, r_patterns);
}

void TsObject::SetPatterns(TsExecContext &ctxt, TsStringRef p_patterns)
{
    TsRange t_lines[8];
    uindex_t t_count = TsObjectSplitSlotLines(p_patterns, t_lines);
    bool t_last_failed = false;
    for (uindex_t i = 0; i < t_count; i++)
    {
        // As in SetColors, an empty line skips its slot, so this list can replace patterns but not
        // remove them.
        if (t_lines[i].length == 0)
            continue;
        TsStringRef t_line = nullptr;
        if (!TsStringCopySubstring(p_patterns, t_lines[i], t_line))
        {
            ctxt.SetExecStat(ES_ERROR);
            return;
        }
        bool t_converted = false;
        uint32_t t_id = 0;
        bool t_ok = ctxt.TryToConvertToUnsignedInteger(t_line, t_converted, t_id);
        TsValueRelease(t_line);
        // A false result is an error of the conversion itself and ends the list; text that is not
        // a number is reported through t_converted instead.
        if (!t_ok)
        {
            ctxt.SetExecStat(ES_ERROR);
            return;
        }
        // A line that is no number leaves its slot; the later ones apply.
        t_last_failed = !t_converted;
        if (t_converted)
        {
            // This also drops the slot's colour, as setting a single pattern does. Slots set
            // before an error keep their new patterns.
            SetPattern(ctxt, uint32_t(i), &t_id);
            if (ctxt.HasError())
                return;
        }
    }
    if (t_last_failed)
    {
        ctxt.SetExecStat(ES_ERROR);
        return;
    }
    TsObjectRedrawAfterSlots(this);
}
