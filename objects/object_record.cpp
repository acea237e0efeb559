// The common object record: the fields every object stores in a stack file
// or pickle before its class's own, in each file-format version (the
// oldest font record is read only), and the object part of the extended
// block, the tagged tail through which the newer features are stored.
//
// Format thresholds: up to 1300 the font record names its font; from 2700
// the blend level and a check byte; from 5500 the tooltip is UTF-8; from
// 7000 strings are UTF-8 with compact lengths, the script stays in front
// and the property sets are written whole after the record.

#include "objects/object.h"

#include "objects/bitmap_effects.h"
#include "objects/control.h"
#include "objects/logical_font_table.h"
#include "objects/object_globals.h"
#include "objects/object_stream.h"
#include "objects/stack_file_io.h"
#include "script/parent_script.h"

uint16_t TsObject::s_last_font_index = 0;
bool TsObject::s_loaded_parent_script_reference = false;

// Versions at which the record changes.
constexpr uint32_t kTsRecordVersionNamedFont = 1300;
constexpr uint32_t kTsRecordVersionBlend = 2700;
constexpr uint32_t kTsRecordVersionUTF8ToolTip = 5500;
constexpr uint32_t kTsRecordVersionUnicode = 7000;

// A script longer than this cannot follow the flags in a legacy record:
// its 2-byte length would saturate.
constexpr uint32_t kTsRecordLegacyScriptMax = 65534;

// The behaviour piece's two marker bytes.
constexpr uint8_t kTsRecordBehaviorMarker1 = 1;
constexpr uint8_t kTsRecordBehaviorMarker2 = 128;

// The check byte after the record: a mix of the id and the written flags
// word. Nothing reads it back; it only has to be stable.
static uint8_t TsObjectRecordCheckByte(uint32_t p_id, uint32_t p_flags)
{
    uint32_t t_mix = p_id * 0x9E3779B1u ^ p_flags;
    t_mix ^= t_mix >> 16;
    t_mix ^= t_mix >> 8;
    return uint8_t(t_mix);
}

// A read of the record that stopped short is an error, never the end of
// the file: the record promised the bytes.
static IO_stat TsObjectRecordShort(IO_stat p_stat)
{
    return p_stat == IO_EOF ? IO_ERROR : p_stat;
}

// [SECTION] What the record needs

// The bytes of the object part of the extended block after its tag; 0
// when it has nothing to say.
static uint32_t TsObjectMeasureExtended(TsObject *p_object, uint32_t p_version, bool p_font_record,
                                        uint32_t &r_flags)
{
    r_flags = 0;
    uint32_t t_length = 0;
    bool t_unicode = p_version >= kTsRecordVersionUnicode;
    if (p_version < kTsRecordVersionUnicode && p_object->hasarraypropsets_legacy())
    {
        r_flags |= kTsObjectExtendedArrayPropSets;
        t_length += p_object->measurearraypropsets_legacy() + 4;
    }
    TsParentScriptUse *t_use = p_object->getparentscriptuse();
    if (t_use != nullptr)
    {
        r_flags |= kTsObjectExtendedBehavior;
        t_length += 6 + TsObjectOutputStream::MeasureStringRefNew(TsNameGetString(t_use->GetParent()->GetObjectStack()),
                                                                  t_unicode) +
                    TsObjectOutputStream::MeasureStringRefNew(kTsEmptyString, t_unicode);
    }
    TsControl *t_control = p_object->ascontrol();
    if (t_control != nullptr && t_control->getbitmapeffects() != nullptr)
    {
        r_flags |= kTsObjectExtendedBitmapEffects;
        t_length += TsBitmapEffectsWeigh(t_control->getbitmapeffects());
    }
    if (t_control != nullptr && t_control->getlayermode() != kTsLayerModeStatic)
    {
        r_flags |= kTsObjectExtendedLayerMode;
        t_length += 1;
    }
    if (p_font_record && (p_object->getfontflags() & kTsFontFlagOwnAttributes) != kTsFontFlagOwnAttributes)
    {
        r_flags |= kTsObjectExtendedFontFlags;
        t_length += 1;
    }
    return t_length;
}

// The attributes of the oldest font record, which names its font in the
// native character set: [p_length] characters, up to a zero byte among them
// (the stored terminator is not relied on).
static IO_stat TsObjectRecordSetNamedFont(TsObject *p_object, const char *p_name, uint32_t p_length, uint16_t p_size,
                                          uint16_t p_style)
{
    TsNameRef t_name = nullptr;
    uint32_t t_length = 0;
    while (p_name != nullptr && t_length < p_length && p_name[t_length] != '\0')
        t_length++;
    if (t_length != 0 && !TsNameCreateWithNativeChars(reinterpret_cast<const char_t *>(p_name), t_length, t_name))
        return IO_ERROR;
    bool t_set = p_object->setfontattrs(kTsFontAttrsName | kTsFontAttrsSize | kTsFontAttrsStyle, t_name, p_size, p_style);
    TsValueRelease(t_name);
    return t_set ? IO_NORMAL : IO_ERROR;
}

// [SECTION] Saving

IO_stat TsObject::save(TsSystemFileHandle *p_handle, uint32_t p_part, bool p_force_extended)
{
    uint32_t t_version = Tsstackfileversion;
    bool t_unicode = t_version >= kTsRecordVersionUnicode;
    bool t_legacy = t_version < kTsRecordVersionUnicode;
    bool t_font_record = needtosavefontrecord();
    // The oldest formats name the font in the record, which is only read:
    // a record written for them could not be read back.
    if (t_version <= kTsRecordVersionNamedFont)
        return IO_ERROR;

    // 1. Whether the extended block is needed.
    uint32_t t_extended_flags = 0;
    TsObjectMeasureExtended(this, t_version, t_font_record, t_extended_flags);
    bool t_extended = t_extended_flags != 0 || (p_force_extended && t_version >= kTsRecordVersionBlend);

    // 2. Id and name.
    IO_stat t_stat = IO_write_uint4(p_part != 0 ? 0 : m_id, p_handle);
    if (t_stat == IO_NORMAL)
        t_stat = IO_write_nameref_new(m_name, t_unicode, 2, p_handle);
    if (t_stat != IO_NORMAL)
        return t_stat;

    // 3-5. The flags word as written: the script bit follows the script,
    // the font bit the font record; a legacy script that cannot stay in
    // front goes to the end.
    bool t_has_script = m_script != nullptr && !TsStringIsEmpty(m_script);
    if (t_has_script)
        m_flags |= kTsObjectFlagScript;
    else
        m_flags &= ~kTsObjectFlagScript;
    uint32_t t_flags = m_flags & ~kTsObjectFlagFontRecord;
    if (t_font_record)
        t_flags |= kTsObjectFlagFontRecord;
    uint16_t t_pattern_word = uint16_t(m_pattern_count & kTsObjectRecordPatternCountMask);
    if (t_extended)
        t_pattern_word |= kTsObjectRecordExtended;
    if (t_legacy && ((t_has_script && (TsStringGetLength(m_script) > kTsRecordLegacyScriptMax || t_extended)) ||
                     (!t_has_script && t_extended)))
    {
        t_pattern_word |= kTsObjectRecordScriptAtEnd;
        t_flags &= ~kTsObjectFlagScript;
    }
    m_flags &= ~kTsObjectFlagFontRecord;
    t_stat = IO_write_uint4(t_flags, p_handle);
    if (t_stat != IO_NORMAL)
        return t_stat;

    // 6. The font record: the logical font entry and the text height.
    if (t_font_record)
    {
        t_stat = IO_write_uint2(savefontattrs(), p_handle);
        if (t_stat == IO_NORMAL)
            t_stat = IO_write_uint2(m_text_height, p_handle);
        if (t_stat != IO_NORMAL)
            return t_stat;
    }

    // 7. The script in front.
    if ((t_flags & kTsObjectFlagScript) != 0)
    {
        t_stat = IO_write_stringref_new(m_script, t_unicode, 2, p_handle);
        if (t_stat != IO_NORMAL)
            return t_stat;
    }

    // 8. Colours with their names.
    t_stat = IO_write_uint2(m_color_bits, p_handle);
    if (t_stat == IO_NORMAL)
        t_stat = IO_write_uint2(m_color_count, p_handle);
    for (uint16_t i = 0; t_stat == IO_NORMAL && i < m_color_count; i++)
    {
        t_stat = IO_write_tscolor(m_colors[i], p_handle);
        if (t_stat == IO_NORMAL)
            t_stat = IO_write_stringref_new(m_color_names[i] != nullptr ? m_color_names[i] : kTsEmptyString,
                                            t_unicode, 2, p_handle);
    }
    if (t_stat != IO_NORMAL)
        return t_stat;

    // 9. The pattern word with the flags of the optional fields, then the
    // pattern ids.
    if (m_props != nullptr)
        t_pattern_word |= kTsObjectRecordPropSets;
    if (m_border_width != 2)
        t_pattern_word |= kTsObjectRecordBorderWidth;
    if (m_shadow_offset != 4)
        t_pattern_word |= kTsObjectRecordShadowOffset;
    if (m_tooltip != nullptr && !TsStringIsEmpty(m_tooltip))
        t_pattern_word |= kTsObjectRecordToolTip;
    if (m_alt_id != 0)
        t_pattern_word |= kTsObjectRecordAltId;
    if (m_ink != 3)
        t_pattern_word |= kTsObjectRecordInk;
    if ((m_extra_flags & kTsObjectExtraFlagCantSelect) != 0)
        t_pattern_word |= kTsObjectRecordCantSelect;
    if ((m_extra_flags & 0x02) != 0)
        t_pattern_word |= kTsObjectRecordExtraFlag2;
    if ((m_extra_flags & kTsObjectExtraFlagNoFocusBorder) != 0)
        t_pattern_word |= kTsObjectRecordNoFocusBorder;
    if (t_version >= kTsRecordVersionBlend && m_opacity != 100)
        t_pattern_word |= kTsObjectRecordBlendLevel;
    t_stat = IO_write_uint2(t_pattern_word, p_handle);
    for (uint16_t i = 0; t_stat == IO_NORMAL && i < (t_pattern_word & kTsObjectRecordPatternCountMask); i++)
        t_stat = IO_write_uint4(m_patterns[i].id, p_handle);
    if (t_stat != IO_NORMAL)
        return t_stat;

    // 10. The rectangle, raised by the offset of a scrolled group.
    t_stat = IO_write_int2(int16_t(m_rect.x + Tsgroupedobjectoffset.x), p_handle);
    if (t_stat == IO_NORMAL)
        t_stat = IO_write_int2(int16_t(m_rect.y + Tsgroupedobjectoffset.y), p_handle);
    if (t_stat == IO_NORMAL)
        t_stat = IO_write_uint2(m_rect.width, p_handle);
    if (t_stat == IO_NORMAL)
        t_stat = IO_write_uint2(m_rect.height, p_handle);
    if (t_stat != IO_NORMAL)
        return t_stat;

    // 11. Legacy formats: the flat part of the empty-named set.
    if (t_legacy && (t_pattern_word & kTsObjectRecordPropSets) != 0)
    {
        t_stat = saveunnamedpropset_legacy(p_handle);
        if (t_stat != IO_NORMAL)
            return t_stat;
    }

    // 12. The optional fields their bits announce.
    if ((t_pattern_word & kTsObjectRecordBorderWidth) != 0)
        t_stat = IO_write_uint1(m_border_width, p_handle);
    if (t_stat == IO_NORMAL && (t_pattern_word & kTsObjectRecordShadowOffset) != 0)
        t_stat = IO_write_int1(m_shadow_offset, p_handle);
    if (t_stat == IO_NORMAL && (t_pattern_word & kTsObjectRecordToolTip) != 0)
    {
        if (t_version < kTsRecordVersionUTF8ToolTip)
            t_stat = IO_write_stringref_legacy(m_tooltip, false, 2, p_handle);
        else if (t_version < kTsRecordVersionUnicode)
            t_stat = IO_write_stringref_legacy_utf8(m_tooltip, 2, p_handle);
        else
            t_stat = IO_write_stringref_new(m_tooltip, true, 2, p_handle);
    }
    if (t_stat == IO_NORMAL && (t_pattern_word & kTsObjectRecordAltId) != 0)
        t_stat = IO_write_uint2(m_alt_id, p_handle);
    if (t_stat == IO_NORMAL && (t_pattern_word & kTsObjectRecordInk) != 0)
        // Formats up to 2700 know no ink above 24: copy stands in.
        t_stat = IO_write_uint1(t_version <= kTsRecordVersionBlend && m_ink > 24 ? 3 : m_ink, p_handle);
    if (t_stat != IO_NORMAL)
        return t_stat;

    // 13. The extended block: a length, then the stream's bytes.
    if (t_extended)
    {
        int64_t t_start = TsS_tell(p_handle);
        if (t_start < 0)
            return IO_ERROR;
        t_stat = IO_write_uint4(0, p_handle);
        if (t_stat != IO_NORMAL)
            return t_stat;
        TsObjectOutputStream *t_stream = new TsObjectOutputStream(p_handle);
        if (t_stream == nullptr)
            return IO_ERROR;
        if (t_legacy)
            t_stat = t_stream->WriteStringRefNew(m_script, false);
        if (t_stat == IO_NORMAL)
            t_stat = extendedsave(*t_stream, p_part);
        IO_stat t_flush = t_stream->Flush(true);
        delete t_stream;
        if (t_stat == IO_NORMAL)
            t_stat = t_flush;
        if (t_stat == IO_NORMAL && t_legacy)
            t_stat = IO_write_uint1(0, p_handle);
        if (t_stat != IO_NORMAL)
            return t_stat;
        int64_t t_end = TsS_tell(p_handle);
        if (t_end < t_start + 4 || t_end - t_start - 4 > int64_t(UINT32_MAX))
            return IO_ERROR;
        uint32_t t_length = uint32_t(t_end - t_start - 4);
        uint8_t t_bytes[4] = {uint8_t(t_length >> 24), uint8_t(t_length >> 16), uint8_t(t_length >> 8),
                              uint8_t(t_length)};
        t_stat = TsS_writeat(t_bytes, 4, t_start, p_handle);
        if (t_stat != IO_NORMAL)
            return t_stat;
    }
    else if (t_legacy && (t_pattern_word & kTsObjectRecordScriptAtEnd) != 0)
    {
        // 14. A long legacy script with a 4-byte length.
        t_stat = IO_write_stringref_new(m_script, false, 4, p_handle);
        if (t_stat != IO_NORMAL)
            return t_stat;
    }

    // 15. The blend level and the check byte.
    if (t_version >= kTsRecordVersionBlend)
    {
        if ((t_pattern_word & kTsObjectRecordBlendLevel) != 0)
            t_stat = IO_write_uint1(m_opacity, p_handle);
        if (t_stat == IO_NORMAL)
            t_stat = IO_write_uint1(TsObjectRecordCheckByte(p_part != 0 ? 0 : m_id, t_flags), p_handle);
    }
    return t_stat;
}

IO_stat TsObject::extendedsave(TsObjectOutputStream &p_stream, uint32_t p_part)
{
    uint32_t t_version = Tsstackfileversion;
    bool t_unicode = t_version >= kTsRecordVersionUnicode;
    uint32_t t_flags = 0;
    uint32_t t_length = TsObjectMeasureExtended(this, t_version,
                                                needtosavefontrecord(), t_flags);
    if (t_length == 0)
        return IO_NORMAL;
    IO_stat t_stat = p_stream.WriteTag(t_flags, t_length);
    if (t_stat == IO_NORMAL && (t_flags & kTsObjectExtendedArrayPropSets) != 0)
        t_stat = savearraypropsets_legacy(p_stream);
    if (t_stat == IO_NORMAL && (t_flags & kTsObjectExtendedBehavior) != 0)
    {
        TsParentScript *t_parent = m_behavior->GetParent();
        t_stat = p_stream.WriteU8(kTsRecordBehaviorMarker1);
        if (t_stat == IO_NORMAL)
            t_stat = p_stream.WriteU8(kTsRecordBehaviorMarker2);
        if (t_stat == IO_NORMAL)
            t_stat = p_stream.WriteU32(t_parent->GetObjectId());
        if (t_stat == IO_NORMAL)
            t_stat = p_stream.WriteNameRefNew(t_parent->GetObjectStack(), t_unicode);
        if (t_stat == IO_NORMAL)
            t_stat = p_stream.WriteStringRefNew(kTsEmptyString, t_unicode);
    }
    TsControl *t_control = ascontrol();
    if (t_stat == IO_NORMAL && (t_flags & kTsObjectExtendedBitmapEffects) != 0)
        t_stat = TsBitmapEffectsPickle(t_control->getbitmapeffects(), p_stream);
    if (t_stat == IO_NORMAL && (t_flags & kTsObjectExtendedLayerMode) != 0)
        t_stat = p_stream.WriteU8(uint8_t(t_control->getlayermode()));
    if (t_stat == IO_NORMAL && (t_flags & kTsObjectExtendedFontFlags) != 0)
        t_stat = p_stream.WriteU8(uint8_t(m_font_flags & kTsFontFlagOwnAttributes));
    return t_stat;
}

IO_stat TsObject::defaultextendedsave(TsObjectOutputStream &p_stream, uint32_t p_part)
{
    IO_stat t_stat = p_stream.WriteTag(0, 0);
    if (t_stat != IO_NORMAL)
        return t_stat;
    return TsObject::extendedsave(p_stream, p_part);
}

// [SECTION] Id notes

static TsObjectIdNotes *s_id_notes = nullptr; // the innermost; null when none

TsObjectIdNotes::TsObjectIdNotes(uint32_t p_limit)
    : m_outer(s_id_notes), m_bits(nullptr), m_limit(p_limit < (1u << 22) ? p_limit : 1u << 22), m_unsure(false)
{
    // What the inner notes take, the outer ones do not see.
    if (m_outer != nullptr)
        m_outer->m_unsure = true;
    if (!TsMemoryNewArray((m_limit + 63) / 64, m_bits))
    {
        m_bits = nullptr;
        m_unsure = true;
    }
    s_id_notes = this;
}

TsObjectIdNotes::~TsObjectIdNotes()
{
    s_id_notes = m_outer;
    TsMemoryDeleteArray(m_bits);
}

void TsObjectIdNotes::Note(uint32_t p_id)
{
    TsObjectIdNotes *t_notes = s_id_notes;
    if (t_notes == nullptr || t_notes->m_unsure)
        return;
    if (p_id >= t_notes->m_limit)
    {
        t_notes->m_unsure = true;
        return;
    }
    uint64_t t_bit = uint64_t(1) << (p_id & 63);
    if ((t_notes->m_bits[p_id >> 6] & t_bit) != 0)
        t_notes->m_unsure = true;
    t_notes->m_bits[p_id >> 6] |= t_bit;
}

// [SECTION] Loading

IO_stat TsObject::load(TsSystemFileHandle *p_handle, uint32_t p_version)
{
    bool t_unicode = p_version >= kTsRecordVersionUnicode;
    bool t_legacy = p_version < kTsRecordVersionUnicode;

    // 1. Id and name.
    IO_stat t_stat = IO_read_uint4(m_id, p_handle);
    if (t_stat != IO_NORMAL)
        return TsObjectRecordShort(t_stat);
    TsObjectIdNotes::Note(m_id);
    TsNameRef t_name = nullptr;
    t_stat = IO_read_nameref_new(t_name, t_unicode, 2, p_handle);
    if (t_stat != IO_NORMAL)
        return TsObjectRecordShort(t_stat);
    setname(t_name);
    TsValueRelease(t_name);

    // 2. The flags word and the font record it announces.
    t_stat = IO_read_uint4(m_flags, p_handle);
    if (t_stat != IO_NORMAL)
        return TsObjectRecordShort(t_stat);
    bool t_have_font_index = false;
    uint16_t t_font_index = 0;
    if ((m_flags & kTsObjectFlagFontRecord) != 0)
    {
        m_font_flags |= kTsFontFlagOwnAttributes;
        if (p_version <= kTsRecordVersionNamedFont)
        {
            char *t_font_name = nullptr;
            uint32_t t_name_length = 0;
            uint16_t t_size = 0, t_style = 0;
            t_stat = IO_read_string_legacy_full(t_font_name, t_name_length, 2, true, true, p_handle);
            if (t_stat == IO_NORMAL)
                t_stat = IO_read_uint2(m_text_height, p_handle);
            if (t_stat == IO_NORMAL)
                t_stat = IO_read_uint2(t_size, p_handle);
            if (t_stat == IO_NORMAL)
                t_stat = IO_read_uint2(t_style, p_handle);
            // The record names the font: all three are the object's own.
            if (t_stat == IO_NORMAL)
                t_stat = TsObjectRecordSetNamedFont(this, t_font_name, t_name_length, t_size, t_style);
            TsMemoryDeallocate(t_font_name);
        }
        else
        {
            t_stat = IO_read_uint2(t_font_index, p_handle);
            if (t_stat == IO_NORMAL)
                t_stat = IO_read_uint2(m_text_height, p_handle);
            t_have_font_index = t_stat == IO_NORMAL;
        }
        if (t_stat != IO_NORMAL)
            return TsObjectRecordShort(t_stat);
    }
    else if (m_parent != nullptr && (m_parent->m_font_flags & kTsFontFlagInheritedUnicode) != 0)
        m_font_flags |= kTsFontFlagInheritedUnicode;

    // 3. The script in front.
    if ((m_flags & kTsObjectFlagScript) != 0)
    {
        TsStringRef t_script = nullptr;
        t_stat = IO_read_stringref_new(t_script, t_unicode, 2, p_handle);
        if (t_stat != IO_NORMAL)
            return TsObjectRecordShort(t_stat);
        if (t_script == nullptr || TsStringIsEmpty(t_script))
            m_flags &= ~kTsObjectFlagScript;
        setscript(t_script != nullptr ? t_script : kTsEmptyString);
        TsValueRelease(t_script);
    }

    // 4. Colours with their names. Each entry takes at least 8 bytes, so a
    // count beyond the bytes left is refused before anything is made.
    uint16_t t_color_bits = 0, t_color_count = 0;
    t_stat = IO_read_uint2(t_color_bits, p_handle);
    if (t_stat == IO_NORMAL)
        t_stat = IO_read_uint2(t_color_count, p_handle);
    if (t_stat != IO_NORMAL)
        return TsObjectRecordShort(t_stat);
    int64_t t_size = TsS_fsize(p_handle), t_position = TsS_tell(p_handle);
    if (t_size >= 0 && t_position >= 0 && int64_t(t_color_count) * 8 > t_size - t_position)
        return IO_ERROR;
    if (!setcolors(t_color_bits, 0, nullptr, nullptr))
        return IO_ERROR;
    if (t_color_count != 0)
    {
        void *t_colors = nullptr, *t_names = nullptr;
        if (!TsMemoryAllocate(sizeof(TsColor) * t_color_count, t_colors))
            return IO_ERROR;
        if (!TsMemoryAllocate(sizeof(TsStringRef) * t_color_count, t_names))
        {
            TsMemoryDeallocate(t_colors);
            return IO_ERROR;
        }
        m_colors = static_cast<TsColor *>(t_colors);
        m_color_names = static_cast<TsStringRef *>(t_names);
        for (uint16_t i = 0; i < t_color_count; i++)
        {
            m_colors[i] = TsColor{i, 0, 0, 0, 0};
            m_color_names[i] = nullptr;
        }
        m_color_count = t_color_count;
        for (uint16_t i = 0; i < t_color_count; i++)
        {
            t_stat = IO_read_tscolor(m_colors[i], p_handle);
            TsStringRef t_color_name = nullptr;
            if (t_stat == IO_NORMAL)
                t_stat = IO_read_stringref_new(t_color_name, t_unicode, 2, p_handle);
            if (t_stat != IO_NORMAL)
                return TsObjectRecordShort(t_stat);
            if (t_color_name != nullptr && TsStringIsEmpty(t_color_name))
            {
                TsValueRelease(t_color_name);
                t_color_name = nullptr;
            }
            m_color_names[i] = t_color_name;
        }
    }

    // 5. The pattern word and the pattern ids.
    uint16_t t_pattern_word = 0;
    t_stat = IO_read_uint2(t_pattern_word, p_handle);
    if (t_stat != IO_NORMAL)
        return TsObjectRecordShort(t_stat);
    uint16_t t_pattern_count = uint16_t(t_pattern_word & kTsObjectRecordPatternCountMask);
    uint32_t t_ids[kTsObjectRecordPatternCountMask] = {};
    for (uint16_t i = 0; i < t_pattern_count; i++)
    {
        t_stat = IO_read_uint4(t_ids[i], p_handle);
        if (t_stat != IO_NORMAL)
            return TsObjectRecordShort(t_stat);
    }
    if (!setpatterns(t_color_bits, t_pattern_count, t_ids))
        return IO_ERROR;

    // 6. The rectangle.
    t_stat = IO_read_int2(m_rect.x, p_handle);
    if (t_stat == IO_NORMAL)
        t_stat = IO_read_int2(m_rect.y, p_handle);
    if (t_stat == IO_NORMAL)
        t_stat = IO_read_uint2(m_rect.width, p_handle);
    if (t_stat == IO_NORMAL)
        t_stat = IO_read_uint2(m_rect.height, p_handle);
    if (t_stat != IO_NORMAL)
        return TsObjectRecordShort(t_stat);

    // 7. Legacy formats: the flat part of the empty-named set.
    if (t_legacy && (t_pattern_word & kTsObjectRecordPropSets) != 0)
    {
        t_stat = loadunnamedpropset_legacy(p_handle);
        if (t_stat != IO_NORMAL)
            return TsObjectRecordShort(t_stat);
    }

    // 8. The optional fields.
    if ((t_pattern_word & kTsObjectRecordBorderWidth) != 0)
        t_stat = IO_read_uint1(m_border_width, p_handle);
    if (t_stat == IO_NORMAL && (t_pattern_word & kTsObjectRecordShadowOffset) != 0)
        t_stat = IO_read_int1(m_shadow_offset, p_handle);
    if (t_stat == IO_NORMAL && (t_pattern_word & kTsObjectRecordToolTip) != 0)
    {
        TsStringRef t_tip = nullptr;
        if (p_version < kTsRecordVersionUTF8ToolTip)
            t_stat = IO_read_stringref_legacy(t_tip, false, 2, p_handle);
        else if (p_version < kTsRecordVersionUnicode)
            t_stat = IO_read_stringref_legacy_utf8(t_tip, 2, p_handle);
        else
            t_stat = IO_read_stringref_new(t_tip, true, 2, p_handle);
        if (t_stat == IO_NORMAL)
            settooltip(t_tip != nullptr ? t_tip : kTsEmptyString);
        TsValueRelease(t_tip);
    }
    if (t_stat == IO_NORMAL && (t_pattern_word & kTsObjectRecordAltId) != 0)
        t_stat = IO_read_uint2(m_alt_id, p_handle);
    if (t_stat == IO_NORMAL && (t_pattern_word & kTsObjectRecordInk) != 0)
        t_stat = IO_read_uint1(m_ink, p_handle);
    if (t_stat != IO_NORMAL)
        return TsObjectRecordShort(t_stat);
    if ((t_pattern_word & kTsObjectRecordCantSelect) != 0)
        m_extra_flags |= kTsObjectExtraFlagCantSelect;
    if ((t_pattern_word & kTsObjectRecordNoFocusBorder) != 0)
        m_extra_flags |= kTsObjectExtraFlagNoFocusBorder;

    // 9. The extended block: its own stream, bounded by its length.
    if ((t_pattern_word & kTsObjectRecordExtended) != 0)
    {
        uint32_t t_length = 0;
        t_stat = IO_read_uint4(t_length, p_handle);
        if (t_stat != IO_NORMAL)
            return TsObjectRecordShort(t_stat);
        TsObjectInputStream *t_stream = new TsObjectInputStream(p_handle, t_length, t_unicode);
        if (t_stream == nullptr)
            return IO_ERROR;
        uint32_t t_remaining = t_length;
        if (t_legacy)
        {
            // The block ends with a zero byte; the script comes first.
            TsStringRef t_script = nullptr;
            if (t_remaining == 0)
                t_stat = IO_ERROR;
            else
            {
                t_remaining--;
                t_stat = t_stream->ReadTranslatedStringRef(t_script);
            }
            if (t_stat == IO_NORMAL)
            {
                uint32_t t_used = t_script != nullptr ? TsStringGetLength(t_script) + 1 : 1;
                if (t_used > t_remaining)
                    t_stat = IO_ERROR;
                else
                    t_remaining -= t_used;
            }
            if (t_stat == IO_NORMAL)
            {
                setscript(t_script != nullptr ? t_script : kTsEmptyString);
                if (t_script != nullptr && !TsStringIsEmpty(t_script))
                    m_flags |= kTsObjectFlagScript;
            }
            TsValueRelease(t_script);
        }
        if (t_stat == IO_NORMAL && t_remaining != 0)
            t_stat = extendedload(*t_stream, p_version, t_remaining);
        if (t_stat == IO_NORMAL && t_legacy)
        {
            uint8_t t_end = 0;
            t_stat = t_stream->ReadU8(t_end);
            if (t_stat == IO_NORMAL && t_end != 0)
                t_stat = IO_ERROR;
        }
        IO_stat t_flush = t_stream->Flush();
        delete t_stream;
        if (t_stat == IO_NORMAL)
            t_stat = t_flush;
        if (t_stat != IO_NORMAL)
            return TsObjectRecordShort(t_stat);
    }
    else if ((t_pattern_word & kTsObjectRecordScriptAtEnd) != 0)
    {
        // 10. A long legacy script.
        TsStringRef t_script = nullptr;
        t_stat = IO_read_stringref_new(t_script, t_unicode, 4, p_handle);
        if (t_stat != IO_NORMAL)
            return TsObjectRecordShort(t_stat);
        setscript(t_script != nullptr ? t_script : kTsEmptyString);
        if (t_script != nullptr && !TsStringIsEmpty(t_script))
            m_flags |= kTsObjectFlagScript;
        TsValueRelease(t_script);
    }

    // 11. Blend level and check byte.
    if ((t_pattern_word & kTsObjectRecordBlendLevel) != 0)
    {
        t_stat = IO_read_uint1(m_opacity, p_handle);
        if (t_stat != IO_NORMAL)
            return TsObjectRecordShort(t_stat);
    }
    if (p_version >= kTsRecordVersionBlend)
    {
        uint8_t t_check = 0;
        t_stat = IO_read_uint1(t_check, p_handle);
        if (t_stat != IO_NORMAL)
            return TsObjectRecordShort(t_stat);
    }

    // 12. The font entry: a stack applies it after its font table.
    if (t_have_font_index)
    {
        if (gettype() == kTsObjectTypeStack)
            s_last_font_index = t_font_index;
        else
        {
            m_flags &= ~kTsObjectFlagFontRecord;
            loadfontattrs(t_font_index);
        }
    }
    else
    {
        m_flags &= ~kTsObjectFlagFontRecord;
        // A font-flags piece without a font record names attributes it gives
        // no value: the object owns only what it holds.
        uint8_t t_held = 0;
        if (m_font_attrs != nullptr)
            t_held = uint8_t((m_font_attrs->name != nullptr ? kTsFontAttrsName : 0) |
                             (m_font_attrs->size != 0 ? kTsFontAttrsSize : 0) |
                             (m_font_attrs->style != 0 ? kTsFontAttrsStyle : 0));
        m_font_flags = uint8_t((m_font_flags & ~kTsFontFlagOwnAttributes) | (m_font_flags & t_held));
    }
    return IO_NORMAL;
}

IO_stat TsObject::extendedload(TsObjectInputStream &p_stream, uint32_t p_version, uint32_t p_remaining)
{
    if (p_remaining == 0)
        return IO_NORMAL;
    uint32_t t_flags = 0, t_length = 0, t_tag_size = 0;
    IO_stat t_stat = p_stream.ReadTag(t_flags, t_length, t_tag_size);
    if (t_stat != IO_NORMAL)
        return t_stat;
    // The part lies inside what the block has left.
    if (uint64_t(t_length) + t_tag_size > p_remaining)
        return IO_ERROR;
    p_stream.Mark();
    bool t_unicode = p_version >= kTsRecordVersionUnicode;

    if ((t_flags & kTsObjectExtendedArrayPropSets) != 0)
    {
        t_stat = loadarraypropsets_legacy(p_stream);
        if (t_stat != IO_NORMAL)
            return t_stat;
    }
    if ((t_flags & kTsObjectExtendedBehavior) != 0)
    {
        uint8_t t_marker = 0;
        uint32_t t_id = 0;
        TsNameRef t_stack = nullptr;
        TsStringRef t_unused = nullptr;
        t_stat = p_stream.ReadU8(t_marker);
        if (t_stat == IO_NORMAL)
            t_stat = p_stream.ReadU8(t_marker);
        if (t_stat == IO_NORMAL)
            t_stat = p_stream.ReadU32(t_id);
        if (t_stat == IO_NORMAL)
            t_stat = p_stream.ReadNameRefNew(t_stack, t_unicode);
        if (t_stat == IO_NORMAL)
            t_stat = p_stream.ReadStringRefNew(t_unused, t_unicode);
        TsValueRelease(t_unused);
        if (t_stat == IO_NORMAL)
        {
            TsParentScriptUse *t_use = TsParentScript::Acquire(this, t_id, t_stack);
            if (t_use == nullptr)
                t_stat = IO_ERROR;
            else
            {
                setparentscriptuse(t_use);
                s_loaded_parent_script_reference = true;
            }
        }
        TsValueRelease(t_stack);
        if (t_stat != IO_NORMAL)
            return t_stat;
    }
    TsControl *t_control = ascontrol();
    if ((t_flags & kTsObjectExtendedBitmapEffects) != 0)
    {
        TsBitmapEffects *t_effects = nullptr;
        t_stat = TsBitmapEffectsUnpickle(t_effects, p_stream);
        if (t_stat != IO_NORMAL)
            return t_stat;
        if (t_control != nullptr)
            t_control->setbitmapeffects(t_effects);
        else
            TsBitmapEffectsFinalize(t_effects);
    }
    if ((t_flags & kTsObjectExtendedLayerMode) != 0)
    {
        uint8_t t_mode = 0;
        t_stat = p_stream.ReadU8(t_mode);
        if (t_stat != IO_NORMAL)
            return t_stat;
        if (t_control != nullptr)
            t_control->setlayermode(TsLayerMode(t_mode & 3));
    }
    if ((t_flags & kTsObjectExtendedFontFlags) != 0)
    {
        uint8_t t_font_flags = 0;
        t_stat = p_stream.ReadU8(t_font_flags);
        if (t_stat != IO_NORMAL)
            return t_stat;
        m_font_flags = t_font_flags;
    }
    // Later pieces this reader does not know are stepped over.
    return p_stream.Skip(t_length);
}

IO_stat TsObject::defaultextendedload(TsObjectInputStream &p_stream, uint32_t p_version, uint32_t p_remaining)
{
    if (p_remaining == 0)
        return IO_NORMAL;
    uint32_t t_flags = 0, t_length = 0, t_tag_size = 0;
    IO_stat t_stat = p_stream.ReadTag(t_flags, t_length, t_tag_size);
    if (t_stat != IO_NORMAL)
        return t_stat;
    if (uint64_t(t_length) + t_tag_size > p_remaining)
        return IO_ERROR;
    p_stream.Mark();
    t_stat = p_stream.Skip(t_length);
    if (t_stat != IO_NORMAL)
        return t_stat;
    return TsObject::extendedload(p_stream, p_version, p_remaining - t_length - t_tag_size);
}
