// The text attributes of every object: the font name, size and style it
// sets itself and those it inherits from its owners, the line height, the
// alignment, the style by element and the encoding, with the accessors the
// object property table binds.

#include "objects/object.h"

#include "foundation/foundation-unicode.h"
#include "objects/card.h"
#include "objects/control.h"
#include "objects/hooks.h"
#include "objects/stack.h"
#include "objects/logical_font_table.h"
#include "objects/object_value_types.h"
#include "script/error_codes.h"

// Owner chains deeper than this are no tree the engine builds: the walk
// stops there rather than loop.
static constexpr uint32_t kTsObjectOwnerWalkLimit = 4096;

// [SECTION] Storage

bool TsObject::setfontattrs(uint32_t p_mask, TsNameRef p_name, uint16_t p_size, uint16_t p_style)
{
    Tsobjectfontgeneration++;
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
    Tsobjectfontgeneration++;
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
    // The size the object's text is laid out in: its own, else its
    // owners'; an object without owner (a template) takes the default
    // stack's.
    uint16_t t_size = gettextsize();
    if (m_parent == nullptr && (m_font_flags & kTsFontAttrsSize) == 0 && Tsdefaultstackptr != nullptr &&
        Tsdefaultstackptr != this)
        t_size = Tsdefaultstackptr->gettextsize();
    return uint16_t(uint32_t(t_size) * 4 / 3);
}

// [SECTION] The mapped font

TsObjectFontHooks Tsobjectfonthooks = {};
uint32_t Tsobjectfontgeneration = 0;

namespace
{
constexpr uint16_t kTsObjectTypeImageCode = 53;

// The fonts objects hold, by object: an open-addressed table of
// power-of-two capacity with linear probing, kept off the object record so
// that objects showing no text pay nothing for it. Main thread only.
struct MappedFont
{
    const TsObject *object; // null: free
    TsFont *font;           // one reference
    uint32_t generation;    // Tsobjectfontgeneration when made
};
MappedFont *s_mapped = nullptr;
uindex_t s_mapped_capacity = 0;
uindex_t s_mapped_count = 0;

uindex_t Slot(const TsObject *p_object)
{
    uint64_t t_hash = uint64_t(reinterpret_cast<uintptr_t>(p_object)) * 0x9E3779B97F4A7C15ull;
    return uindex_t(t_hash >> 32) & (s_mapped_capacity - 1);
}

MappedFont *Find(const TsObject *p_object)
{
    if (s_mapped_count == 0)
        return nullptr;
    for (uindex_t i = Slot(p_object);; i = (i + 1) & (s_mapped_capacity - 1))
    {
        if (s_mapped[i].object == p_object)
            return &s_mapped[i];
        if (s_mapped[i].object == nullptr)
            return nullptr;
    }
}

// Room for one more entry at most three quarters full; false when memory
// runs out (the table is kept as it was).
bool Reserve()
{
    if ((s_mapped_count + 1) * 4 <= s_mapped_capacity * 3)
        return true;
    uindex_t t_capacity = s_mapped_capacity == 0 ? 64 : s_mapped_capacity * 2;
    MappedFont *t_table = nullptr;
    if (!TsMemoryNewArray(t_capacity, t_table))
        return false;
    for (uindex_t i = 0; i < t_capacity; i++)
        t_table[i] = MappedFont{nullptr, nullptr, 0};
    MappedFont *t_old = s_mapped;
    uindex_t t_old_capacity = s_mapped_capacity;
    s_mapped = t_table;
    s_mapped_capacity = t_capacity;
    for (uindex_t i = 0; i < t_old_capacity; i++)
        if (t_old[i].object != nullptr)
        {
            uindex_t j = Slot(t_old[i].object);
            while (s_mapped[j].object != nullptr)
                j = (j + 1) & (s_mapped_capacity - 1);
            s_mapped[j] = t_old[i];
        }
    TsMemoryDeleteArray(t_old);
    return true;
}

// Takes [p_object]'s entry out, closing the gap so that every probe still
// finds its entry; answers the font it held (the caller's reference now).
TsFont *Remove(const TsObject *p_object)
{
    MappedFont *t_entry = Find(p_object);
    if (t_entry == nullptr)
        return nullptr;
    TsFont *t_font = t_entry->font;
    uindex_t i = uindex_t(t_entry - s_mapped);
    s_mapped[i] = MappedFont{nullptr, nullptr, 0};
    s_mapped_count--;
    for (uindex_t j = (i + 1) & (s_mapped_capacity - 1); s_mapped[j].object != nullptr; j = (j + 1) & (s_mapped_capacity - 1))
    {
        uindex_t t_home = Slot(s_mapped[j].object);
        // The entry at j may move to the gap at i when its home does not
        // lie cyclically within (i, j].
        bool t_between = i <= j ? (i < t_home && t_home <= j) : (i < t_home || t_home <= j);
        if (!t_between)
        {
            s_mapped[i] = s_mapped[j];
            s_mapped[j] = MappedFont{nullptr, nullptr, 0};
            i = j;
        }
    }
    if (s_mapped_count == 0)
    {
        TsMemoryDeleteArray(s_mapped);
        s_mapped = nullptr;
        s_mapped_capacity = 0;
    }
    return t_font;
}

void ReleaseFont(TsFont *p_font)
{
    if (p_font != nullptr && Tsobjectfonthooks.release != nullptr)
        Tsobjectfonthooks.release(p_font);
}

// Holds [p_font] (a reference handed over) as [p_object]'s font; without
// room for it the font is given back and the object holds none.
void Hold(const TsObject *p_object, TsFont *p_font)
{
    ReleaseFont(Remove(p_object));
    if (p_font == nullptr)
        return;
    if (!Reserve())
    {
        ReleaseFont(p_font);
        return;
    }
    uindex_t i = Slot(p_object);
    while (s_mapped[i].object != nullptr)
        i = (i + 1) & (s_mapped_capacity - 1);
    s_mapped[i] = MappedFont{p_object, p_font, Tsobjectfontgeneration};
    s_mapped_count++;
}

// Whether [p_object] is a stack laying its text out with printer metrics.
bool TsObjectIsIdealLayoutStack(const TsObject *p_object)
{
    const TsStack *t_stack = p_object->gettype() == kTsObjectTypeStack ? dynamic_cast<const TsStack *>(p_object) : nullptr;
    return t_stack != nullptr && t_stack->getuseideallayout();
}

// A font of [p_object]'s effective attributes, with printer metrics when
// its owner's font has them or it is a stack using ideal layout; null when
// it cannot be made.
TsFont *TsObjectMakeFont(const TsObject *p_object)
{
    if (Tsobjectfonthooks.create == nullptr)
        return nullptr;
    TsNameRef t_name = nullptr;
    uint16_t t_size = 0, t_style = 0;
    p_object->getfontattsnew(t_name, t_size, t_style);
    const TsObject *t_owner = p_object->getparent();
    TsFont *t_owner_font = t_owner != nullptr ? t_owner->getfont() : nullptr;
    bool t_printer = (t_owner_font != nullptr && Tsobjectfonthooks.hasprintermetrics != nullptr &&
                      Tsobjectfonthooks.hasprintermetrics(t_owner_font)) ||
                     TsObjectIsIdealLayoutStack(p_object);
    return Tsobjectfonthooks.create(t_name, t_style, t_size, t_printer);
}
} // namespace

TsFont *TsObject::getfont() const
{
    MappedFont *t_entry = Find(this);
    return t_entry != nullptr ? t_entry->font : nullptr;
}

TsFont *TsObject::fetchfont()
{
    if (m_open_count == 0)
        return nullptr;
    MappedFont *t_entry = Find(this);
    if (t_entry == nullptr || t_entry->generation != Tsobjectfontgeneration)
    {
        mapfont();
        t_entry = Find(this);
    }
    return t_entry != nullptr ? t_entry->font : nullptr;
}

void TsObject::mapfont()
{
    if (gettype() == kTsObjectTypeImageCode || Tsobjectfonthooks.create == nullptr)
        return;
    // An owner without a font maps one for this, and gives it back after;
    // an open owner keeps the one it maps.
    TsObject *t_owner = m_parent;
    TsFont *t_owner_font = nullptr;
    bool t_mapped_owner = false;
    if (t_owner != nullptr && t_owner->gettype() != kTsObjectTypeImageCode)
    {
        t_owner_font = t_owner->fetchfont();
        if (t_owner_font == nullptr)
        {
            t_owner->mapfont();
            t_owner_font = t_owner->getfont();
            t_mapped_owner = t_owner_font != nullptr;
        }
    }
    // An object that sets an attribute, or has no owner's font to share,
    // makes its own: at the top of the chain that is the engine's default
    // font, as the attributes inherited there are the defaults.
    TsFont *t_font;
    if (hasfontattrs() || TsObjectIsIdealLayoutStack(this) || t_owner_font == nullptr ||
        Tsobjectfonthooks.retain == nullptr)
        t_font = TsObjectMakeFont(this);
    else
        t_font = Tsobjectfonthooks.retain(t_owner_font);
    if (t_mapped_owner)
        t_owner->unmapfont();
    Hold(this, t_font);
}

void TsObject::unmapfont()
{
    ReleaseFont(Remove(this));
}

bool TsObject::recomputefonts(TsFont *p_owner_font)
{
    // A closed object, or one that has not mapped its font yet, holds no
    // font to change.
    MappedFont *t_entry = Find(this);
    if (Tsobjectfonthooks.create == nullptr || m_open_count == 0 || t_entry == nullptr)
        return false;
    TsFont *t_old = t_entry->font;
    if (hasfontattrs() || p_owner_font == nullptr || Tsobjectfonthooks.retain == nullptr)
    {
        // The old font lives until it is compared with the new.
        bool t_kept = Tsobjectfonthooks.retain != nullptr && Tsobjectfonthooks.retain(t_old) != nullptr;
        Hold(this, TsObjectMakeFont(this));
        bool t_changed = getfont() != t_old;
        if (t_kept)
            ReleaseFont(t_old);
        return t_changed;
    }
    if (p_owner_font == t_old)
        return false;
    Hold(this, Tsobjectfonthooks.retain(p_owner_font));
    return true;
}

TsRectangle TsObject::measuretext(TsStringRef p_text, bool p_flag)
{
    TsFont *t_font = fetchfont();
    bool t_temporary = false;
    if (t_font == nullptr && m_open_count == 0)
    {
        t_font = TsObjectMakeFont(this);
        t_temporary = t_font != nullptr;
    }
    if (t_font == nullptr)
        return TsRectangle{0, 0, 0, 0};
    int32_t t_width = 0;
    if (p_text != nullptr && !TsStringIsEmpty(p_text) && Tsobjectfonthooks.measure != nullptr)
        t_width = Tsobjectfonthooks.measure(t_font, this, p_text);
    int32_t t_ascent = 0, t_descent = 0;
    if (Tsobjectfonthooks.metrics != nullptr)
        Tsobjectfonthooks.metrics(t_font, t_ascent, t_descent);
    if (t_temporary)
        ReleaseFont(t_font);
    // The width truncated to 16 bits, as rectangles hold it.
    return TsRectangle{0, int16_t(-t_ascent), uint16_t(uint32_t(t_width)), uint16_t(uint32_t(t_ascent + t_descent))};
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
    if (t_control != nullptr)
        t_control->layer_redrawall();
}

// After a font attribute changed: an open object takes the font of the
// attributes now in force and hands it on to what it holds, lays itself out
// again and is redrawn. A stack or card lays out and redraws the card shown.
void TsObject::TextAttributesChanged()
{
    if (m_open_count == 0)
        return;
    recomputefonts(m_parent != nullptr ? m_parent->getfont() : nullptr);
    if (gettype() >= kTsObjectTypeGroup)
    {
        recompute();
        Redraw();
        return;
    }
    TsStack *t_stack = TsStackFromObject(getstack());
    if (t_stack == nullptr)
        return;
    TsCard *t_card = t_stack->getcurcard();
    if (t_card != nullptr && (t_card == this || t_stack == this))
        t_card->recompute();
    t_stack->dirtyall();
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
