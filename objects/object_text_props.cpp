// The text attributes of every object: the font name, size and style it
// sets itself and those it inherits from its owners, the line height, the
// alignment, the style by element and the encoding, with the accessors the
// object property table binds.

#include "objects/object.h"

#include "foundation/foundation-unicode.h"
#include "objects/control.h"
#include "objects/logical_font_table.h"
#include "objects/object_value_types.h"
#include "script/error_codes.h"

// Owner chains deeper than this are no tree the engine builds: the walk
// stops there rather than loop.
static constexpr uint32_t kTsObjectOwnerWalkLimit = 4096;

// [SECTION] Storage

bool TsObject::setfontattrs(uint32_t p_mask, TsNameRef p_name, uint16_t p_size, uint16_t p_style)
{
    if (p_mask == 0)
    {
        clearfontattrs();
        return true;
    }
    if (m_font_attrs == nullptr)
    {
        if (!TsMemoryNew(m_font_attrs))
            return false;
        m_font_attrs->name = nullptr;
        m_font_attrs->size = 0;
        m_font_attrs->style = 0;
    }
    if ((p_mask & kTsFontAttrsName) != 0)
    {
        TsValueRelease(m_font_attrs->name);
        m_font_attrs->name = nullptr;
        if (p_name != nullptr && !TsNameIsEmpty(p_name))
        {
            m_font_attrs->name = TsValueRetain(p_name);
            m_font_flags |= kTsFontAttrsName;
        }
        else
            m_font_flags = uint8_t(m_font_flags & ~kTsFontAttrsName);
    }
    if ((p_mask & kTsFontAttrsSize) != 0)
    {
        m_font_attrs->size = p_size;
        m_font_flags = p_size != 0 ? uint8_t(m_font_flags | kTsFontAttrsSize) : uint8_t(m_font_flags & ~kTsFontAttrsSize);
    }
    if ((p_mask & kTsFontAttrsStyle) != 0)
    {
        m_font_attrs->style = p_style;
        m_font_flags =
            p_style != 0 ? uint8_t(m_font_flags | kTsFontAttrsStyle) : uint8_t(m_font_flags & ~kTsFontAttrsStyle);
    }
    return true;
}

void TsObject::clearfontattrs()
{
    if (m_font_attrs != nullptr)
    {
        TsValueRelease(m_font_attrs->name);
        TsMemoryDelete(m_font_attrs);
        m_font_attrs = nullptr;
    }
    m_font_flags = uint8_t(m_font_flags & ~kTsFontFlagOwnAttributes);
}

void TsObject::getfontattsnew(TsNameRef &r_name, uint16_t &r_size, uint16_t &r_style) const
{
    // Each attribute comes from the nearest object up the chain that sets it.
    uint8_t t_missing = kTsFontFlagOwnAttributes;
    r_name = nullptr;
    r_size = 0;
    r_style = 0;
    const TsObject *t_object = this;
    for (uint32_t t_depth = 0; t_object != nullptr && t_missing != 0 && t_depth < kTsObjectOwnerWalkLimit; t_depth++)
    {
        uint8_t t_own = uint8_t(t_object->m_font_flags & t_missing);
        if (t_own != 0 && t_object->m_font_attrs != nullptr)
        {
            if ((t_own & kTsFontAttrsName) != 0)
                r_name = t_object->m_font_attrs->name;
            if ((t_own & kTsFontAttrsSize) != 0)
                r_size = t_object->m_font_attrs->size;
            if ((t_own & kTsFontAttrsStyle) != 0)
                r_style = t_object->m_font_attrs->style;
            t_missing = uint8_t(t_missing & ~t_own);
        }
        t_object = t_object->m_parent;
    }
    if ((t_missing & kTsFontAttrsName) != 0)
        r_name = TsNAME(kTsObjectDefaultTextFont);
    if ((t_missing & kTsFontAttrsSize) != 0)
        r_size = kTsObjectDefaultTextSize;
    if ((t_missing & kTsFontAttrsStyle) != 0)
        r_style = kTsObjectDefaultTextStyle;
}

TsNameRef TsObject::gettextfont() const
{
    TsNameRef t_name;
    uint16_t t_size, t_style;
    getfontattsnew(t_name, t_size, t_style);
    return t_name;
}

uint16_t TsObject::gettextsize() const
{
    TsNameRef t_name;
    uint16_t t_size, t_style;
    getfontattsnew(t_name, t_size, t_style);
    return t_size;
}

uint16_t TsObject::gettextstyle() const
{
    TsNameRef t_name;
    uint16_t t_size, t_style;
    getfontattsnew(t_name, t_size, t_style);
    return t_style;
}

uint16_t TsObject::geteffectivetextheight() const
{
    if (m_text_height != 0)
        return m_text_height;
    return uint16_t(uint32_t(gettextsize()) * 4 / 3);
}

// [SECTION] In stack files

bool TsObject::needtosavefontrecord() const
{
    if ((m_font_flags & (kTsFontFlagOwnAttributes | kTsFontFlagUnicode)) != 0 || m_text_height != 0)
        return true;
    return m_parent != nullptr && (m_parent->m_font_flags & kTsFontFlagUnicode) != 0;
}

uint16_t TsObject::savefontattrs() const
{
    TsNameRef t_name = nullptr;
    uint16_t t_size = 0, t_style = 0;
    getfontattsnew(t_name, t_size, t_style);
    // The entry is Unicode when the object's text is (0x40); a Unicode
    // entry it was read from alone (0x80) does not make it one, or a group,
    // which takes 0x80 for 0x40 when it is read, would keep growing a font
    // record its next reading does not give back.
    return TsLogicalFontTableMap(t_name, t_style, t_size, (m_font_flags & kTsFontFlagUnicode) != 0);
}

void TsObject::loadfontattrs(uint16_t p_index)
{
    TsNameRef t_name = nullptr;
    uint16_t t_style = 0, t_size = 0;
    bool t_unicode = false;
    TsLogicalFontTableLookup(p_index, t_name, t_style, t_size, t_unicode);
    if (t_unicode)
        m_font_flags |= kTsFontFlagInheritedUnicode;
    // The entry is the effective font the object was written with; what it
    // did not own it goes on inheriting.
    uint8_t t_own = m_font_flags;
    if ((t_own & kTsFontFlagOwnAttributes) != 0 &&
        !setfontattrs(kTsFontAttrsName | kTsFontAttrsSize | kTsFontAttrsStyle,
                      (t_own & kTsFontAttrsName) != 0 ? t_name : nullptr, (t_own & kTsFontAttrsSize) != 0 ? t_size : 0,
                      (t_own & kTsFontAttrsStyle) != 0 ? t_style : 0))
        m_font_flags = uint8_t(m_font_flags & ~kTsFontFlagOwnAttributes);
    // An entry whose fields are all empty leaves the object owning nothing:
    // it keeps no empty record.
    if ((m_font_flags & kTsFontFlagOwnAttributes) == 0)
        clearfontattrs();
}

// [SECTION] Redrawing

void TsObject::Redraw()
{
    if (m_open_count == 0 || gettype() < kTsObjectTypeGroup)
        return;
    TsControl *t_control = ascontrol();
    if (t_control != nullptr && Tscontrolhooks.layer_redrawall != nullptr)
        Tscontrolhooks.layer_redrawall(t_control);
}

// After a font attribute changed: an open object lays itself out again with
// the attributes now in force and is redrawn.
void TsObject::TextAttributesChanged()
{
    if (m_open_count == 0)
        return;
    recompute();
    Redraw();
}

// [SECTION] Accessors

void TsObject::GetTextFont(TsExecContext &ctxt, TsStringRef &r_font)
{
    if ((m_font_flags & kTsFontAttrsName) != 0 && m_font_attrs != nullptr && m_font_attrs->name != nullptr)
        r_font = TsValueRetain(TsNameGetString(m_font_attrs->name));
    else
        r_font = nullptr;
}

void TsObject::SetTextFont(TsExecContext &ctxt, TsStringRef p_font)
{
    // What follows a comma names a character set, not the font.
    TsNameRef t_name = nullptr;
    if (p_font != nullptr && TsStringGetLength(p_font) != 0)
    {
        uindex_t t_comma = 0;
        TsStringRef t_part = nullptr;
        bool t_made = TsStringFirstIndexOfChar(p_font, ',', 0, kTsUnicodeCompareOptionExact, t_comma)
                          ? TsStringCopySubstring(p_font, TsRangeMake(0, t_comma), t_part)
                          : (t_part = TsValueRetain(p_font)) != nullptr;
        if (!t_made || !TsNameCreate(t_part, t_name))
        {
            TsValueRelease(t_part);
            ctxt.SetExecStat(ES_ERROR);
            return;
        }
        TsValueRelease(t_part);
    }
    bool t_stored = setfontattrs(kTsFontAttrsName, t_name, 0, 0);
    TsValueRelease(t_name);
    if (!t_stored)
    {
        ctxt.SetExecStat(ES_ERROR);
        return;
    }
    TextAttributesChanged();
}

void TsObject::GetEffectiveTextFont(TsExecContext &ctxt, TsStringRef &r_font)
{
    r_font = TsValueRetain(TsNameGetString(gettextfont()));
}

void TsObject::GetTextSize(TsExecContext &ctxt, uint32_t *&r_size)
{
    if ((m_font_flags & kTsFontAttrsSize) != 0 && m_font_attrs != nullptr)
        *r_size = m_font_attrs->size;
    else
        r_size = nullptr;
}

void TsObject::SetTextSize(TsExecContext &ctxt, uint32_t *p_size)
{
    if (!setfontattrs(kTsFontAttrsSize, nullptr, p_size != nullptr ? uint16_t(*p_size) : 0, 0))
    {
        ctxt.SetExecStat(ES_ERROR);
        return;
    }
    // A new size asks for the line height that follows from it.
    m_text_height = 0;
    TextAttributesChanged();
}

void TsObject::GetEffectiveTextSize(TsExecContext &ctxt, uint32_t &r_size)
{
    r_size = gettextsize();
}

void TsObject::GetTextStyle(TsExecContext &ctxt, TsInterfaceTextStyle &r_style)
{
    r_style.style = (m_font_flags & kTsFontAttrsStyle) != 0 && m_font_attrs != nullptr ? m_font_attrs->style : 0;
}

void TsObject::SetTextStyle(TsExecContext &ctxt, const TsInterfaceTextStyle &p_style)
{
    if (!setfontattrs(kTsFontAttrsStyle, nullptr, 0, p_style.style))
    {
        ctxt.SetExecStat(ES_ERROR);
        return;
    }
    TextAttributesChanged();
}

void TsObject::GetEffectiveTextStyle(TsExecContext &ctxt, TsInterfaceTextStyle &r_style)
{
    r_style.style = gettextstyle();
}

void TsObject::GetTextHeight(TsExecContext &ctxt, uint32_t *&r_height)
{
    if (m_text_height != 0)
        *r_height = m_text_height;
    else
        r_height = nullptr;
}

void TsObject::SetTextHeight(TsExecContext &ctxt, uint32_t *p_height)
{
    m_text_height = p_height != nullptr ? uint16_t(*p_height) : 0;
    if (m_open_count != 0)
        recompute();
    Redraw();
}

void TsObject::GetEffectiveTextHeight(TsExecContext &ctxt, uint32_t &r_height)
{
    r_height = geteffectivetextheight();
}

void TsObject::GetTextAlign(TsExecContext &ctxt, int32_t *&r_align)
{
    *r_align = int32_t(m_flags & kTsObjectFlagTextAlign);
}

void TsObject::SetTextAlign(TsExecContext &ctxt, int32_t *p_align)
{
    m_flags &= ~kTsObjectFlagTextAlign;
    if (p_align != nullptr)
        m_flags |= uint32_t(*p_align) & kTsObjectFlagTextAlign;
    Redraw();
}

void TsObject::GetEffectiveTextAlign(TsExecContext &ctxt, int32_t &r_align)
{
    // Alignment is never inherited.
    r_align = int32_t(m_flags & kTsObjectFlagTextAlign);
}

// The style word the element accessors start from: the object's own, else
// plain.
static uint16_t TsObjectElementBaseStyle(const TsObject *p_object)
{
    const TsObjectFontAttrs *t_attrs = p_object->getfontattrs();
    if ((p_object->getfontflags() & kTsFontAttrsStyle) != 0 && t_attrs != nullptr)
        return t_attrs->style;
    return kTsTextStylePlain;
}

void TsObject::GetTextStyleElement(TsExecContext &ctxt, TsNameRef p_index, bool &r_set)
{
    TsTextStyleElement t_element;
    if (!TsTextStyleParseElement(TsNameGetString(p_index), t_element))
    {
        ctxt.LegacyThrow(kTsExecErrorTextStyle);
        return;
    }
    r_set = TsTextStyleIsSet(TsObjectElementBaseStyle(this), t_element);
}

void TsObject::SetTextStyleElement(TsExecContext &ctxt, TsNameRef p_index, bool p_set)
{
    TsTextStyleElement t_element;
    if (!TsTextStyleParseElement(TsNameGetString(p_index), t_element))
    {
        ctxt.LegacyThrow(kTsExecErrorTextStyle);
        return;
    }
    TsInterfaceTextStyle t_style = {TsTextStyleChange(TsObjectElementBaseStyle(this), t_element, p_set)};
    SetTextStyle(ctxt, t_style);
}

void TsObject::GetEncoding(TsExecContext &ctxt, int32_t &r_encoding)
{
    r_encoding = (m_font_flags & kTsFontFlagUnicode) != 0 ? 1 : 0;
}
