// Blocks, the style runs of a paragraph: their lifetime, the attribute
// record with fonts, colours, shift, links, image sources and metadata, the
// range operations, the comparison that decides merging, the exchange with
// the character-style record, and the block record of stack files (tags 13
// and 27) in every format version.
//
// [SECTION] Field and paragraph
// [SECTION] Lifetime and state
// [SECTION] Fonts
// [SECTION] Colours, shift, links
// [SECTION] Chunk property setters
// [SECTION] Images
// [SECTION] Ranges and characters
// [SECTION] Style exchange
// [SECTION] Records
// [SECTION] Hooks

#include "text/block.h"

#include "images/image_control.h"
#include "text/field.h"
#include "objects/hooks.h"
#include "objects/logical_font_table.h"
#include "objects/object_globals.h"
#include "objects/stack.h"
#include "objects/stack_file_io.h"
#include "rendering/hooks.h"
#include "script/exec_context.h"
#include "script/number_format.h"
#include "startup/interface_globals.h"
#include "startup/uidc.h"
#include "text/block_field.h"
#include "text/paragraph.h"
#include "text/segment.h"

#include <algorithm>
#include <cstring>

// [SECTION] Field and paragraph

TsObject *TsBlockGetFieldObject(const TsBlock *p_block)
{
    // A block outside a paragraph has no field. Callers such as openimage and getfontattrs test
    // for null and go on without one.
    TsParagraph *t_paragraph = p_block->getparent();
    return t_paragraph != nullptr ? t_paragraph->getparent() : nullptr;
}

// This is the paragraph's whole text, not the block's part of it. m_index and m_size select the
// block's run inside it, and the result is null while the block has no paragraph.
TsStringRef TsBlockGetText(const TsBlock *p_block)
{
    TsParagraph *t_paragraph = p_block->getparent();
    return t_paragraph != nullptr ? t_paragraph->GetInternalStringRef() : nullptr;
}

namespace
{

// Copies [p_color] into [x_held], allocating it on first use.
bool CopyColor(TsColor *&x_held, const TsColor &p_color)
{
    // A colour already held is overwritten in place, so allocation, and with it failure, can
    // happen only on first use. After a failure x_held is still null and the caller must leave the
    // matching flag clear.
    if (x_held == nullptr && !TsMemoryNew(x_held))
        return false;
    *x_held = p_color;
    return true;
}

void FreeColor(TsColor *&x_held)
{
    // The pointer is set to null after the delete because CopyColor takes a non-null pointer as
    // memory it may write to.
    TsMemoryDelete(x_held);
    x_held = nullptr;
}

void ReleaseString(TsStringRef &x_string)
{
    TsValueRelease(x_string);
    x_string = nullptr;
}

// Interns [p_string] into [x_held], releasing the old value. False (the
// old value gone) when memory runs out.
bool InternInto(TsStringRef &x_held, TsStringRef p_string)
{
    // The old value goes before the new one is taken, so p_string has to be kept alive by some
    // reference other than x_held.
    ReleaseString(x_held);
    TsValueRef t_unique = nullptr;
    if (!TsValueInter(p_string, t_unique))
        return false;
    // Interned strings with equal text share one pointer. sameatts depends on this when it
    // compares link texts and metadata by address.
    x_held = static_cast<TsStringRef>(t_unique);
    return true;
}

} // namespace

// [SECTION] Lifetime and state

void *TsBlock::operator new(size_t p_size) noexcept
{
    // Failure gives null instead of an exception. Because the operator is noexcept, a new
    // expression tests the result and skips the constructor on null, which is what lets split
    // check for a null block.
    void *t_block;
    return TsMemoryNew(p_size, t_block) ? t_block : nullptr;
}

void *TsBlock::operator new(size_t p_size, const std::nothrow_t &) noexcept
{
    return operator new(p_size);
}

void TsBlock::operator delete(void *p_block) noexcept
{
    TsMemoryDelete(p_block);
}

TsBlock::TsBlock()
    : m_paragraph(nullptr), m_flags(kTsBlockFlagUnicode), m_atts(nullptr), m_index(0), m_size(0), m_width(0),
      m_origin(0), m_opened(0), m_visual_index(0), m_level(0), m_segment(nullptr), m_font(nullptr)
{
}

// The copy gets its own record but none of the state that belongs to being open or laid out: the
// open count, width, font and segment start empty. The base is default constructed, so the copy is
// not linked into the source's list. The image pointer is not copied either; opening the copy
// resolves it again from the source text.
TsBlock::TsBlock(const TsBlock &p_other)
    : TsDLlist(), m_paragraph(p_other.m_paragraph), m_flags(p_other.m_flags), m_atts(nullptr),
      m_index(p_other.m_index), m_size(p_other.m_size), m_width(0), m_origin(0), m_opened(0), m_visual_index(0),
      m_level(p_other.m_level), m_segment(nullptr), m_font(nullptr)
{
    if ((p_other.m_flags & kTsBlockRecordMask) == 0 || p_other.m_atts == nullptr)
        return;
    // The flags were already copied by the initialisers, so they have to be taken back when there
    // is no record to hold their values.
    if (!ensureatts())
    {
        // Without a record the copy carries no attribute at all.
        m_flags &= ~kTsBlockRecordMask;
        return;
    }
    const TsBlockAttrs &t_from = *p_other.m_atts;
    // Each record owns its colours, so they are duplicated rather than shared. If one cannot be
    // allocated, just that attribute is dropped and the rest of the copy goes on.
    if ((m_flags & kTsBlockFlagHasColor) != 0 && t_from.color != nullptr && !CopyColor(m_atts->color, *t_from.color))
        m_flags &= ~kTsBlockFlagHasColor;
    if ((m_flags & kTsBlockFlagHasBackColor) != 0 && t_from.backcolor != nullptr &&
        !CopyColor(m_atts->backcolor, *t_from.backcolor))
        m_flags &= ~kTsBlockFlagHasBackColor;
    if ((m_flags & kTsBlockFlagHasFontName) != 0 && t_from.fontname != nullptr)
        m_atts->fontname = static_cast<TsNameRef>(TsValueRetain(t_from.fontname));
    if ((m_flags & kTsBlockFlagHasFontSize) != 0)
        m_atts->fontsize = t_from.fontsize;
    if ((m_flags & kTsBlockFlagHasFontStyle) != 0)
        m_atts->fontstyle = t_from.fontstyle;
    // The shift is copied without looking at its flag. That does no harm, as getshift and the
    // other readers test the flag before they use the value.
    m_atts->shift = t_from.shift;
    // Strings are shared by adding a reference. The copy thus holds the same interned pointers and
    // still matches its source in sameatts.
    if (t_from.linktext != nullptr)
        m_atts->linktext = static_cast<TsStringRef>(TsValueRetain(t_from.linktext));
    if (t_from.imagesource != nullptr)
        m_atts->imagesource = static_cast<TsStringRef>(TsValueRetain(t_from.imagesource));
    if (t_from.metadata != nullptr)
        m_atts->metadata = static_cast<TsStringRef>(TsValueRetain(t_from.metadata));
}

TsBlock::~TsBlock()
{
    // The open count is forced to 1 so that a single close does the whole teardown whatever the
    // depth. With a count of 3, close takes it from 1 to 0, closes the image and releases the
    // font.
    if (m_opened != 0)
    {
        m_opened = 1;
        close();
    }
    // This has to follow close, which still needs the record to find the image.
    freeatts();
}

// Setters call this first and raise their flag only after it succeeds, so a flag set by them has a
// record behind it.
bool TsBlock::ensureatts()
{
    if (m_atts != nullptr)
        return true;
    // A fresh record is all zero.
    return TsMemoryNew(m_atts);
}

void TsBlock::open(TsFont *p_field_font)
{
    // Opens nest, and only the first one does any work. A font passed to a later open is ignored;
    // a change of field font goes through recomputefonts instead.
    if (m_opened++ != 0)
        return;
    mapfont(p_field_font);
    if (m_atts != nullptr)
    {
        // Allocation fills in the colour's pixel, which exportattrs reads directly while the block
        // is open.
        if ((m_flags & kTsBlockFlagHasColor) != 0 && m_atts->color != nullptr)
            TsUIDC::alloccolor(*m_atts->color);
        if ((m_flags & kTsBlockFlagHasBackColor) != 0 && m_atts->backcolor != nullptr)
            TsUIDC::alloccolor(*m_atts->backcolor);
    }
    openimage();
    // A width kept from an earlier opening may belong to another font, so it is dropped.
    m_width = 0;
}

void TsBlock::close()
{
    // A close without a matching open does nothing, which keeps the count from falling below zero.
    if (m_opened == 0)
        return;
    if (--m_opened != 0)
        return;
    // The image is closed but its pointer stays in the record, so a non-null pointer does not by
    // itself mean that the image is held open.
    if (m_atts != nullptr && m_atts->image != nullptr)
        closeimage();
    unmapfont();
}

void TsBlock::freeatts()
{
    // The references go first, because freerefs needs both the record and the open count to close
    // the image before the record is deleted.
    freerefs();
    if (m_atts != nullptr)
    {
        TsValueRelease(m_atts->fontname);
        FreeColor(m_atts->color);
        FreeColor(m_atts->backcolor);
        TsMemoryDelete(m_atts);
        m_atts = nullptr;
    }
    // The flags are cleared even when there was no record, so flags and record agree afterwards in
    // either case.
    m_flags &= ~kTsBlockRecordMask;
}

// Drops the link, image and metadata only. Colours, font attributes and shift stay, unlike in
// freeatts.
void TsBlock::freerefs()
{
    if (m_atts != nullptr)
    {
        // The image pointer outlives close, so the open count is tested too. Without that test a
        // block already closed would close its image a second time.
        if (m_opened != 0 && m_atts->image != nullptr)
            closeimage();
        m_atts->image = nullptr;
        ReleaseString(m_atts->linktext);
        ReleaseString(m_atts->imagesource);
        ReleaseString(m_atts->metadata);
    }
    m_flags &= ~(kTsBlockFlagHasLink | kTsBlockFlagHasImage | kTsBlockFlagHasMetadata);
}

// The two leading arguments are ignored: a block has no children to pass the visitor on to, and
// simply reports itself.
bool TsBlock::visit(uint32_t, uint32_t, TsObjectVisitor *p_visitor)
{
    return p_visitor->OnBlock(this);
}

// [SECTION] Fonts

void TsBlock::getfontattrs(const TsObjectFontAttrs *p_attrs, TsNameRef &r_name, uint16_t &r_size,
                           uint16_t &r_style) const
{
    // The result is built in layers: first the values of p_attrs or of the field, then the block's
    // own on top. With a field size of 12 and a block that sets only its style, the result is the
    // field's name, 12 and the block's style. The name is handed out without a reference, so the
    // caller must not release it.
    r_name = nullptr;
    r_size = 0;
    r_style = 0;
    if (p_attrs != nullptr)
    {
        r_name = p_attrs->name;
        r_size = p_attrs->size;
        r_style = p_attrs->style;
    }
    else if ((m_flags & kTsBlockFontFlags) != kTsBlockFontFlags)
    {
        // The field is asked only when at least one of the three attributes is missing from the
        // block. With all three set its answer would be overwritten below.
        TsObject *t_field = TsBlockGetFieldObject(this);
        if (t_field != nullptr)
            t_field->getfontattsnew(r_name, r_size, r_style);
    }
    if (m_atts == nullptr)
        return;
    if ((m_flags & kTsBlockFlagHasFontName) != 0)
        r_name = m_atts->fontname;
    if ((m_flags & kTsBlockFlagHasFontSize) != 0)
        r_size = m_atts->fontsize;
    if ((m_flags & kTsBlockFlagHasFontStyle) != 0)
        r_style = m_atts->fontstyle;
}

void TsBlock::mapfont(TsFont *p_field_font)
{
    // The old font is held until the new one is in place. If both are the same font, releasing
    // first could drop its last reference just before it is retained again.
    TsFont *t_old = m_font;
    m_font = nullptr;
    // A block without font attributes shares the field's font by reference instead of creating an
    // equal one.
    if (!hasfontattrs() || m_atts == nullptr)
        m_font = TsFontRetain(p_field_font);
    else
    {
        TsNameRef t_name;
        uint16_t t_size, t_style;
        getfontattrs(nullptr, t_name, t_size, t_style);
        uint32_t t_flags = TsFontStyleFromTextStyle(t_style);
        // Printer metrics are a property of the field's font and no block attribute, so they must
        // be carried over for the run to be measured like its neighbours.
        if (p_field_font != nullptr && TsFontHasPrinterMetrics(p_field_font))
            t_flags |= kTsFontFlagPrinterMetrics;
        // The name falls back in steps: the block's or field's attribute, then the name of the
        // font the field is shown in, then the default.
        if (t_name == nullptr && p_field_font != nullptr)
            t_name = p_field_font->name;
        if (t_name == nullptr)
            t_name = TsNAME(kTsObjectDefaultTextFont);
        // A size of 0 means that nothing gave a size. If the field's font has size 14, the block
        // gets 14; without a field font it gets the default.
        if (t_size == 0)
            t_size = p_field_font != nullptr ? uint16_t(p_field_font->size) : kTsObjectDefaultTextSize;
        TsFont *t_font = nullptr;
        // Without memory for a font of its own the block shows in the field's.
        m_font = TsFontCreate(t_name, t_flags, t_size, t_font) ? t_font : TsFontRetain(p_field_font);
    }
    TsFontRelease(t_old);
}

void TsBlock::unmapfont()
{
    TsFontRelease(m_font);
    m_font = nullptr;
}

// Tells the caller whether the font is now another one. Fonts are compared by pointer, not by
// their attributes.
bool TsBlock::recomputefonts(TsFont *p_field_font)
{
    bool t_changed;
    if (hasfontattrs())
    {
        // mapfont releases the block's reference to the old font. This extra one keeps that font
        // alive, so the comparison below is between two live fonts.
        TsFont *t_old = TsFontRetain(m_font);
        mapfont(p_field_font);
        t_changed = m_font != t_old;
        TsFontRelease(t_old);
    }
    else if (m_font == p_field_font)
        t_changed = false;
    else
    {
        TsFontRelease(m_font);
        m_font = TsFontRetain(p_field_font);
        t_changed = true;
    }
    // The width was measured with the former font and no longer holds. An unchanged font keeps it.
    if (t_changed)
        m_width = 0;
    return t_changed;
}

// On false r_name is left as it was, so a caller that ignores the result must set it beforehand.
// On true the name is borrowed from the record.
bool TsBlock::gettextfont(TsNameRef &r_name) const
{
    if ((m_flags & kTsBlockFlagHasFontName) == 0 || m_atts == nullptr)
        return false;
    r_name = m_atts->fontname;
    return true;
}

bool TsBlock::gettextfont(char *&r_name) const
{
    TsNameRef t_name;
    // A set flag with a null name counts as no font here, whereas the TsNameRef form returns true
    // and hands out the null.
    if (!gettextfont(t_name) || t_name == nullptr)
        return false;
    return TsStringConvertToCString(TsNameGetString(t_name), r_name);
}

bool TsBlock::gettextsize(uint16_t &r_size) const
{
    if ((m_flags & kTsBlockFlagHasFontSize) == 0 || m_atts == nullptr)
        return false;
    r_size = m_atts->fontsize;
    return true;
}

bool TsBlock::gettextstyle(uint16_t &r_style) const
{
    if ((m_flags & kTsBlockFlagHasFontStyle) == 0 || m_atts == nullptr)
        return false;
    r_style = m_atts->fontstyle;
    return true;
}

// The shift is signed. setshift does not store 0, but a record read by load can have the flag set
// with a shift of 0, so true does not imply a non-zero value.
bool TsBlock::getshift(int16_t &r_shift) const
{
    if ((m_flags & kTsBlockFlagHasShift) == 0 || m_atts == nullptr)
        return false;
    r_shift = m_atts->shift;
    return true;
}

// [SECTION] Colours, shift, links

void TsBlock::setcolor(const TsColor *p_color)
{
    // Null takes the colour away, so the block no longer gives one of its own.
    if (p_color == nullptr)
    {
        if (m_atts != nullptr)
            FreeColor(m_atts->color);
        m_flags &= ~kTsBlockFlagHasColor;
        return;
    }
    // If memory runs out the flag keeps its former state. A block that already has a colour needs
    // no allocation here and cannot fail.
    if (!ensureatts() || !CopyColor(m_atts->color, *p_color))
        return;
    m_flags |= kTsBlockFlagHasColor;
}

void TsBlock::setbackcolor(const TsColor *p_color)
{
    if (p_color == nullptr)
    {
        if (m_atts != nullptr)
            FreeColor(m_atts->backcolor);
        m_flags &= ~kTsBlockFlagHasBackColor;
        return;
    }
    if (!ensureatts() || !CopyColor(m_atts->backcolor, *p_color))
        return;
    m_flags |= kTsBlockFlagHasBackColor;
}

// The pointer refers to the block's own colour. A later setcolor overwrites it in place, and
// removing the colour or the record frees it.
bool TsBlock::getcolor(const TsColor *&r_color) const
{
    if ((m_flags & kTsBlockFlagHasColor) == 0 || m_atts == nullptr || m_atts->color == nullptr)
        return false;
    r_color = m_atts->color;
    return true;
}

bool TsBlock::getbackcolor(const TsColor *&r_color) const
{
    if ((m_flags & kTsBlockFlagHasBackColor) == 0 || m_atts == nullptr || m_atts->backcolor == nullptr)
        return false;
    r_color = m_atts->backcolor;
    return true;
}

void TsBlock::setshift(int16_t p_shift)
{
    // A shift of 0 is the same as none. The number in the record is left behind, which is harmless
    // because it is read only when the flag is set.
    if (p_shift == 0)
    {
        m_flags &= ~kTsBlockFlagHasShift;
        return;
    }
    if (!ensureatts())
        return;
    m_atts->shift = p_shift;
    m_flags |= kTsBlockFlagHasShift;
}

// Null stands for no link, while getmetadata answers with the empty string when there is none.
TsStringRef TsBlock::getlinktext() const
{
    if ((m_flags & kTsBlockFlagHasLink) == 0 || m_atts == nullptr)
        return nullptr;
    return m_atts->linktext;
}

// A non-null result also proves that the record exists. imagechanged and openimage use m_atts
// after this call without testing it again.
TsStringRef TsBlock::getimagesource() const
{
    if ((m_flags & kTsBlockFlagHasImage) == 0 || m_atts == nullptr)
        return nullptr;
    return m_atts->imagesource;
}

TsStringRef TsBlock::getmetadata() const
{
    // Every block without metadata returns the same empty string object, so the pointer comparison
    // in sameatts finds two such blocks equal.
    if ((m_flags & kTsBlockFlagHasMetadata) == 0 || m_atts == nullptr || m_atts->metadata == nullptr)
        return kTsEmptyString;
    return m_atts->metadata;
}

// True means that the two blocks may be joined into one run. The text ranges are not looked at;
// whether the blocks are neighbours is the caller's concern.
bool TsBlock::sameatts(const TsBlock *p_other, bool p_ignore_transient) const
{
    uint32_t t_mask = p_ignore_transient ? kTsBlockCompareMask : kTsBlockCompareTransientMask;
    // Once the compared flags are known to be equal, the tests below need to look at this block's
    // flags only.
    if ((m_flags & t_mask) != (p_other->m_flags & t_mask))
        return false;
    // An image is never merged with anything, not even an equal image.
    if ((m_flags & kTsBlockFlagHasImage) != 0 || (p_other->m_flags & kTsBlockFlagHasImage) != 0)
        return false;
    const TsBlockAttrs *a = m_atts, *b = p_other->m_atts;
    // An all-zero record stands in for a missing one, so the comparisons below need no null tests
    // for the records.
    static const TsBlockAttrs kNone = {};
    if (a == nullptr)
        a = &kNone;
    if (b == nullptr)
        b = &kNone;
    if ((m_flags & kTsBlockFlagHasFontName) != 0 && a->fontname != b->fontname)
        return false;
    if ((m_flags & kTsBlockFlagHasFontStyle) != 0 && a->fontstyle != b->fontstyle)
        return false;
    if ((m_flags & kTsBlockFlagHasFontSize) != 0 && a->fontsize != b->fontsize)
        return false;
    // Comparing pointers is enough, because both the setters and load intern these strings.
    if (getlinktext() != p_other->getlinktext())
        return false;
    if (getmetadata() != p_other->getmetadata())
        return false;
    if ((m_flags & kTsBlockFlagHasColor) != 0)
    {
        // Only the three components count. The pixel is left out, so a colour allocated on an open
        // block still equals the same colour on a closed one.
        const TsColor *c = a->color, *d = b->color;
        if ((c == nullptr) != (d == nullptr) ||
            (c != nullptr && (c->red != d->red || c->green != d->green || c->blue != d->blue)))
            return false;
    }
    if ((m_flags & kTsBlockFlagHasBackColor) != 0)
    {
        const TsColor *c = a->backcolor, *d = b->backcolor;
        if ((c == nullptr) != (d == nullptr) ||
            (c != nullptr && (c->red != d->red || c->green != d->green || c->blue != d->blue)))
            return false;
    }
    if ((m_flags & kTsBlockFlagHasShift) != 0 && a->shift != b->shift)
        return false;
    // Blocks with equal attributes but different levels are kept apart.
    return m_level == p_other->m_level;
}

// [SECTION] Chunk property setters

void TsBlock::SetTextFont(TsExecContext &, TsStringRef p_font)
{
    // Null and empty text both mean that the block gives up its own font name. This and the other
    // font setters change the record only; m_font follows when recomputefonts or the next opening
    // maps it again.
    if (p_font == nullptr || TsStringIsEmpty(p_font))
    {
        if (m_atts != nullptr)
        {
            TsValueRelease(m_atts->fontname);
            m_atts->fontname = nullptr;
        }
        m_flags &= ~kTsBlockFlagHasFontName;
        return;
    }
    // The new name is made before the old one is released. A failure therefore leaves the former
    // font in place, and p_font may be the string of the name held now.
    TsNameRef t_name = nullptr;
    if (!ensureatts() || !TsNameCreate(p_font, t_name))
        return;
    TsValueRelease(m_atts->fontname);
    m_atts->fontname = t_name;
    m_flags |= kTsBlockFlagHasFontName;
}

void TsBlock::SetTextSize(TsExecContext &, const uint32_t *p_size)
{
    // The size comes by pointer so that null can mean no size of its own, as distinct from 0. A 0
    // sets the flag, and mapfont then uses the size of the field's font.
    if (p_size == nullptr)
    {
        m_flags &= ~kTsBlockFlagHasFontSize;
        return;
    }
    if (!ensureatts())
        return;
    // The record holds 16 bits, so sizes have to lie within 0 to 65535.
    m_atts->fontsize = uint16_t(*p_size);
    m_flags |= kTsBlockFlagHasFontSize;
}

void TsBlock::SetTextStyle(TsExecContext &, uint16_t p_style)
{
    // Style 0 clears the attribute instead of storing a 0, so getfontattrs then gives the block
    // the field's style.
    if (p_style == 0)
    {
        m_flags &= ~kTsBlockFlagHasFontStyle;
        return;
    }
    if (!ensureatts())
        return;
    m_atts->fontstyle = p_style;
    m_flags |= kTsBlockFlagHasFontStyle;
}

void TsBlock::SetLinktext(TsExecContext &, TsStringRef p_text)
{
    // The old link is dropped before anything is tried. Unlike SetTextFont, a failure here leaves
    // the block with no link rather than with the former one.
    if (m_atts != nullptr)
        ReleaseString(m_atts->linktext);
    m_flags &= ~kTsBlockFlagHasLink;
    if (p_text == nullptr || TsStringIsEmpty(p_text))
        return;
    if (!ensureatts() || !InternInto(m_atts->linktext, p_text))
        return;
    m_flags |= kTsBlockFlagHasLink;
}

void TsBlock::SetImageSource(TsExecContext &, TsStringRef p_source)
{
    if (m_atts != nullptr)
    {
        // The old image must be closed while its pointer is still known. A closed block does not
        // hold its image open, so there the pointer is just dropped.
        if (m_opened != 0 && m_atts->image != nullptr)
            closeimage();
        m_atts->image = nullptr;
        ReleaseString(m_atts->imagesource);
    }
    // Clearing the flag before the early returns leaves a block without an image when the source
    // is empty or cannot be stored.
    m_flags &= ~kTsBlockFlagHasImage;
    if (p_source == nullptr || TsStringIsEmpty(p_source))
        return;
    if (!ensureatts() || !InternInto(m_atts->imagesource, p_source))
        return;
    m_flags |= kTsBlockFlagHasImage;
    // openimage reads the source through getimagesource, which tests the flag, so the flag has to
    // be set first. A closed block resolves its image when it is opened.
    if (m_opened != 0)
        openimage();
}

void TsBlock::SetMetadata(TsExecContext &, TsStringRef p_metadata)
{
    if (m_atts != nullptr)
        ReleaseString(m_atts->metadata);
    m_flags &= ~kTsBlockFlagHasMetadata;
    if (p_metadata == nullptr || TsStringIsEmpty(p_metadata))
        return;
    if (!ensureatts() || !InternInto(m_atts->metadata, p_metadata))
        return;
    m_flags |= kTsBlockFlagHasMetadata;
}

// [SECTION] Images

void TsBlock::openimage()
{
    TsStringRef t_source = getimagesource();
    if (t_source == nullptr)
        return;
    // The image is looked up from the field's place in the stack, so a block outside a field stays
    // without one. None of the failures in this method is reported; the block simply has no image
    // to show.
    TsObject *t_field = TsBlockGetFieldObject(this);
    if (t_field == nullptr)
        return;
    TsObject *t_image = nullptr;
    uint32_t t_id;
    // A source that reads as a whole number is taken as an id and not tried as a name. "1005" goes
    // to the hook as id 1005, while "logo" is looked up among the names in the stack.
    if (TsU_stoui4(t_source, t_id))
    {
        if (Tspatternresolveimagehook != nullptr)
            t_image = Tspatternresolveimagehook(t_field, t_id);
    }
    else
    {
        TsObject *t_stack = t_field->getstack();
        if (t_stack != nullptr && t_stack->gettype() == kTsObjectTypeStack)
            t_image = static_cast<TsStack *>(t_stack)->getobjname(kTsObjectTypeImage, t_source);
    }
    // The type is tested because the cast further down is unchecked.
    if (t_image == nullptr || t_image->gettype() != kTsObjectTypeImage)
        return;
    // Images keep their decoded pixels while a field shows them.
    bool t_old_buffer = Tsbufferimages;
    // The setting is global, so it is changed only around this one open and then put back for
    // images opened elsewhere.
    Tsbufferimages = true;
    t_image->open();
    Tsbufferimages = t_old_buffer;
    m_atts->image = static_cast<TsImage *>(t_image);
    // The field hears when the image's pixels change or it goes.
    m_atts->image->addneed(t_field);
}

void TsBlock::closeimage()
{
    // Balances the open done by openimage and leaves the pointer alone. Callers that give the
    // image up set it to null themselves.
    if (m_atts == nullptr || m_atts->image == nullptr)
        return;
    static_cast<TsObject *>(m_atts->image)->close();
}

// True means that this block refers to p_image and is affected by the change.
bool TsBlock::imagechanged(TsImage *p_image, bool p_deleting)
{
    if (getimagesource() == nullptr)
        return false;
    if (m_atts->image != p_image)
        return false;
    // An image on its way out is forgotten without being closed, so that a later close or freerefs
    // does not reach a deleted object.
    if (p_deleting)
        m_atts->image = nullptr;
    return true;
}

TsImage *TsBlock::getimage() const
{
    if ((m_flags & kTsBlockFlagHasImage) == 0 || m_atts == nullptr)
        return nullptr;
    // This can be null although the block has an image source, namely when the block was not
    // opened yet or the source could not be resolved.
    return m_atts->image;
}

// [SECTION] Ranges and characters

void TsBlock::SetRange(int32_t p_index, int32_t p_size)
{
    // Both numbers count units of the paragraph's text, with the index taken from the paragraph's
    // start.
    m_index = p_index;
    m_size = p_size;
    m_width = 0;
    // An image stands on the characters of its block. When none are left the whole record goes,
    // including colours and font attributes, and the block is an ordinary empty run again.
    if (m_size == 0 && (m_flags & kTsBlockFlagHasImage) != 0)
        freeatts();
}

void TsBlock::MoveRange(int32_t p_index_delta, int32_t p_size_delta)
{
    m_index += p_index_delta;
    m_size += p_size_delta;
    // A pure move keeps the measured width, since the run's length is unchanged. Taking 3 units
    // out of the text before the block is MoveRange(-3, 0).
    if (p_size_delta == 0)
        return;
    m_width = 0;
    if (m_size == 0 && (m_flags & kTsBlockFlagHasImage) != 0)
        freeatts();
}

// p_index counts from the paragraph's start and must lie within the block or at its end. Splitting
// a block at 10 with size 8 at 14 leaves this one with 10 and size 4 and gives the new one 14 and
// size 4.
TsBlock *TsBlock::split(int32_t p_index)
{
    TsBlock *t_block = new TsBlock(*this);
    // Nothing has been changed yet, so on failure this block still covers its whole range.
    if (t_block == nullptr)
        return nullptr;
    int32_t t_end = m_index + m_size;
    t_block->m_index = p_index;
    t_block->m_size = t_end - p_index;
    t_block->m_width = 0;
    // A split at the very end gives an empty second block. It loses its record so that the image
    // stays with the characters in this block.
    if (t_block->m_size == 0 && (t_block->m_flags & kTsBlockFlagHasImage) != 0)
        t_block->freeatts();
    m_size = p_index - m_index;
    m_width = 0;
    // An open block without font attributes holds the field's font, and
    // one with them derives from it no more than that font carries (its
    // printer metrics), so the block's own font stands for the field's.
    if (m_opened != 0)
        t_block->open(m_font);
    // The new block is linked directly after this one, so list order remains text order. From here
    // on it belongs to the list, and the returned pointer is just for convenience.
    append(t_block);
    return t_block;
}

uint32_t TsBlock::GetCodepointAtIndex(int32_t p_offset) const
{
    TsStringRef t_text = TsBlockGetText(this);
    if (t_text == nullptr)
        return 0;
    // The offset counts from the block's start. The sum is made in 64 bits so that it cannot
    // overflow, and the result is checked against the paragraph's text, not against the block's
    // end. Outside the text the answer is 0.
    int64_t t_index = int64_t(m_index) + p_offset;
    uindex_t t_length = TsStringGetLength(t_text);
    if (t_index < 0 || uint64_t(t_index) >= t_length)
        return 0;
    unichar_t t_unit = TsStringGetCharAtIndex(t_text, uindex_t(t_index));
    // A high and a low surrogate are joined into one codepoint: 0xD83D followed by 0xDE00 gives
    // 0x1F600. A surrogate without its partner is returned as it is.
    if (t_unit >= 0xD800 && t_unit < 0xDC00 && uint64_t(t_index) + 1 < t_length)
    {
        unichar_t t_low = TsStringGetCharAtIndex(t_text, uindex_t(t_index + 1));
        if (t_low >= 0xDC00 && t_low < 0xE000)
            return TsUnicodeSurrogatesToCodepoint(t_unit, t_low);
    }
    return t_unit;
}

bool TsBlock::GetFirstLineBreak(int32_t &r_position, int32_t p_limit) const
{
    TsStringRef t_text = TsBlockGetText(this);
    if (t_text == nullptr)
        return false;
    uindex_t t_length = TsStringGetLength(t_text);
    // The search ends at whichever comes first: the block's end, the text's end or p_limit, which
    // also counts from the paragraph's start.
    int64_t t_end = std::min<int64_t>({int64_t(m_index) + m_size, int64_t(t_length), int64_t(p_limit)});
    if (t_end <= m_index)
        return false;
    // A native text is searched in its bytes at once.
    if (const char_t *t_native = TsStringGetNativeCharPtr(t_text))
    {
        const void *t_found = memchr(t_native + m_index, 0x0B, size_t(t_end - m_index));
        if (t_found == nullptr)
            return false;
        // The position reported is the one after the break. For a block starting at 5 with a break
        // at 8 the result is 9, which is where the next line begins.
        r_position = int32_t(static_cast<const char_t *>(t_found) - t_native) + 1;
        return true;
    }
    for (int32_t i = m_index; i < t_end; i++)
        if (TsStringGetCharAtIndex(t_text, uindex_t(i)) == 0x000B)
        {
            r_position = i + 1;
            return true;
        }
    return false;
}

// Moves x_index back by one character and returns the block that holds the new position. Null
// comes back at the paragraph's start or when no non-empty block covers the position; in the
// latter case x_index has already moved.
TsBlock *TsBlock::RetreatIndex(int32_t &x_index)
{
    if (x_index == 0 || m_paragraph == nullptr)
        return nullptr;
    TsBlock *t_first = m_paragraph->getblocks();
    TsBlock *t_block = this;
    // At the block's own start the character before belongs to an earlier block. Empty blocks are
    // passed over because they hold no characters.
    if (x_index == m_index)
        while (t_block != t_first)
        {
            t_block = t_block->prev();
            if (t_block->m_size != 0)
                break;
        }
    TsStringRef t_text = TsBlockGetText(this);
    x_index--;
    if (x_index > 0 && t_text != nullptr && uindex_t(x_index) < TsStringGetLength(t_text))
    {
        // Landing on a low surrogate means standing inside a pair, so one more step is taken. If
        // units 5 and 6 form a pair, moving back from 7 gives 5.
        unichar_t t_unit = TsStringGetCharAtIndex(t_text, uindex_t(x_index));
        if (t_unit >= 0xDC00 && t_unit < 0xE000)
            x_index--;
    }
    for (;;)
    {
        // Taking the extra step may have crossed into an earlier block, so the search continues
        // backwards until a non-empty block starts at or before the index.
        if (t_block->m_size != 0 && t_block->m_index <= x_index)
            return t_block;
        if (t_block == t_first)
            return nullptr;
        t_block = t_block->prev();
    }
}

TsBlock *TsBlock::AdvanceIndex(int32_t &x_index)
{
    if (m_paragraph == nullptr)
        return nullptr;
    // The list is circular, so the block before the first one is the last.
    TsBlock *t_last = m_paragraph->getblocks()->prev();
    TsBlock *t_block = this;
    // An index at the end of this block belongs to the following non-empty one, so the search
    // starts there.
    if (x_index == m_index + m_size)
        while (t_block != t_last)
        {
            t_block = t_block->next();
            if (t_block->m_size != 0)
                break;
        }
    // The paragraph decides how far a character reaches, which may be more than one unit.
    x_index = m_paragraph->NextChar(x_index);
    for (;;)
    {
        // A block's end does not belong to it. With blocks covering 0 to 3 and 4 to 6, moving on
        // from 3 gives 4 and returns the second block. At the end of the paragraph the result is
        // null, with x_index already moved.
        if (t_block->m_size != 0 && t_block->m_index + t_block->m_size > x_index)
            return t_block;
        if (t_block == t_last)
            return nullptr;
        t_block = t_block->next();
    }
}

// [SECTION] Style exchange

void TsBlock::exportattrs(TsFieldCharacterStyle &x_style)
{
    // Attributes are only added: fields of x_style that the block does not set keep what the
    // caller put there. Strings and names are passed without a reference, so the style must not
    // outlive the block's hold on them.
    if (m_atts == nullptr)
        return;
    if ((m_flags & kTsBlockFlagHasColor) != 0 && m_atts->color != nullptr)
    {
        // The pixel is handed out below. An open block had its colours allocated by open; a closed
        // one needs it done now.
        if (m_opened == 0)
            TsUIDC::alloccolor(*m_atts->color);
        x_style.flags |= kTsFieldCharacterStyleHasTextColor;
        x_style.text_color = m_atts->color->pixel;
    }
    if ((m_flags & kTsBlockFlagHasBackColor) != 0 && m_atts->backcolor != nullptr)
    {
        if (m_opened == 0)
            TsUIDC::alloccolor(*m_atts->backcolor);
        x_style.flags |= kTsFieldCharacterStyleHasBackgroundColor;
        x_style.background_color = m_atts->backcolor->pixel;
    }
    if ((m_flags & kTsBlockFlagHasLink) != 0)
    {
        x_style.flags |= kTsFieldCharacterStyleHasLinkText;
        x_style.link_text = m_atts->linktext;
    }
    if ((m_flags & kTsBlockFlagHasImage) != 0)
    {
        x_style.flags |= kTsFieldCharacterStyleHasImageSource;
        x_style.image_source = m_atts->imagesource;
    }
    if ((m_flags & kTsBlockFlagHasMetadata) != 0)
    {
        x_style.flags |= kTsFieldCharacterStyleHasMetadata;
        x_style.metadata = m_atts->metadata;
    }
    if ((m_flags & kTsBlockFlagHasFontName) != 0)
    {
        x_style.flags |= kTsFieldCharacterStyleHasTextFont;
        x_style.text_font = m_atts->fontname;
    }
    if ((m_flags & kTsBlockFlagHasFontStyle) != 0)
    {
        x_style.flags |= kTsFieldCharacterStyleHasTextStyle;
        x_style.text_style = m_atts->fontstyle;
    }
    if ((m_flags & kTsBlockFlagHasFontSize) != 0)
    {
        x_style.flags |= kTsFieldCharacterStyleHasTextSize;
        x_style.text_size = m_atts->fontsize;
    }
    if ((m_flags & kTsBlockFlagHasShift) != 0)
    {
        x_style.flags |= kTsFieldCharacterStyleHasTextShift;
        x_style.text_shift = m_atts->shift;
    }
}

void TsBlock::importattrs(const TsFieldCharacterStyle &p_style)
{
    // The style carries colours as pixels, while the block stores components, so each pixel is
    // turned back into a full colour. This is the reverse of what exportattrs does.
    auto t_color = [](uint32_t p_pixel) {
        TsColor t_value = {};
        t_value.pixel = p_pixel;
        TsUIDC::querycolor(t_value);
        return t_value;
    };
    // Attributes not flagged in the style are left alone. A flagged attribute with an empty value
    // removes the block's own, since the setters treat empty as none.
    if ((p_style.flags & kTsFieldCharacterStyleHasTextColor) != 0)
    {
        TsColor t_value = t_color(p_style.text_color);
        setcolor(&t_value);
    }
    if ((p_style.flags & kTsFieldCharacterStyleHasBackgroundColor) != 0)
    {
        TsColor t_value = t_color(p_style.background_color);
        setbackcolor(&t_value);
    }
    // The setters take a context as property setters do but make no use of it, so an empty one
    // will do.
    TsExecContext t_ctxt;
    if ((p_style.flags & kTsFieldCharacterStyleHasLinkText) != 0)
        SetLinktext(t_ctxt, p_style.link_text);
    if ((p_style.flags & kTsFieldCharacterStyleHasImageSource) != 0)
        SetImageSource(t_ctxt, p_style.image_source);
    if ((p_style.flags & kTsFieldCharacterStyleHasMetadata) != 0)
        SetMetadata(t_ctxt, p_style.metadata);
    if ((p_style.flags & kTsFieldCharacterStyleHasTextFont) != 0)
        SetTextFont(t_ctxt, p_style.text_font != nullptr ? TsNameGetString(p_style.text_font) : nullptr);
    if ((p_style.flags & kTsFieldCharacterStyleHasTextStyle) != 0)
        SetTextStyle(t_ctxt, p_style.text_style);
    if ((p_style.flags & kTsFieldCharacterStyleHasTextSize) != 0)
    {
        uint32_t t_size = p_style.text_size;
        SetTextSize(t_ctxt, &t_size);
    }
    if ((p_style.flags & kTsFieldCharacterStyleHasTextShift) != 0)
        setshift(p_style.text_shift);
}

// [SECTION] Records

uint32_t measure_stringref(TsStringRef p_string)
{
    // Gives the bytes a string takes in a record, and must agree with what IO_write_stringref_new
    // writes with a 2-byte length. An empty string is just the length field.
    if (p_string == nullptr || TsStringIsEmpty(p_string))
        return 2;
    if (Tsstackfileversion < 7000)
    {
        // A 2-byte length that counts the terminator, which saturates.
        char_t *t_native = nullptr;
        uindex_t t_count = 0;
        if (!TsStringConvertToNative(p_string, t_native, t_count))
            return 3;
        TsMemoryDeallocate(t_native);
        if (t_count > 65534)
            t_count = 65534;
        // Two bytes of length, the characters and the terminator: 5 characters take 8 bytes. The
        // count has to be taken after conversion, as the text is stored in native form.
        return t_count + 3;
    }
    char *t_utf8 = nullptr;
    uindex_t t_count = 0;
    if (!TsStringConvertToUTF8(p_string, t_utf8, t_count))
        return 2;
    TsMemoryDeallocate(t_utf8);
    // From format 7000 the text is UTF-8 without a terminator, and the length field grows to 4
    // bytes above 16383. So 100 bytes take 102, and 20000 take 20004.
    return t_count + (t_count > 16383 ? 4 : 2);
}

uint32_t measure_nameref(TsNameRef p_name)
{
    return measure_stringref(p_name != nullptr ? TsNameGetString(p_name) : nullptr);
}

IO_stat TsBlock::loadstring(TsSystemFileHandle *p_handle, uint32_t p_version, TsStringRef &r_string)
{
    TsStringRef t_string = nullptr;
    IO_stat t_stat = IO_read_stringref_new(t_string, p_version >= 7000, 2, p_handle);
    if (t_stat != IO_NORMAL)
        return t_stat;
    TsValueRef t_unique = nullptr;
    // Success uses up the reference to t_string; after a failure it is still held and must be
    // released here.
    if (!TsValueInterAndRelease(t_string, t_unique))
    {
        TsValueRelease(t_string);
        return IO_ERROR;
    }
    // The former value is replaced only once the new one is complete, so a failed read leaves
    // r_string as it was.
    TsValueRelease(r_string);
    r_string = static_cast<TsStringRef>(t_unique);
    return IO_NORMAL;
}

// Reads what follows the tag byte, which the caller has already taken; p_extended says which of
// the two tags it was. The fields must be read in exactly the order in which save writes them.
IO_stat TsBlock::load(TsSystemFileHandle *p_handle, uint32_t p_version, bool p_extended)
{
    IO_stat t_stat;
    int64_t t_end = 0;
    if (p_extended)
    {
        uint32_t t_length;
        if ((t_stat = IO_read_uint2or4(t_length, p_handle)) != IO_NORMAL)
            return t_stat;
        // The length counts from the byte after the length field itself, so the end is worked out
        // at once, before anything else is read.
        t_end = TsS_tell(p_handle) + int64_t(t_length);
    }

    uint32_t t_flags;
    if ((t_stat = IO_read_uint4(t_flags, p_handle)) != IO_NORMAL)
        return t_stat;
    // A plain record has no place for metadata, so the flag is dropped rather than left without a
    // value.
    if (!p_extended)
        t_flags &= ~kTsBlockFlagHasMetadata;
    t_flags &= ~kTsBlockFlagFlagged;
    // The record is made even if no attribute follows, which spares each step below the test. It
    // is freed at the end if it was not needed.
    if (!ensureatts())
        return IO_ERROR;
    // The attribute bits are taken on only as their values arrive, so that a
    // failure part way leaves a block whose bits all have values.
    const uint32_t t_stored = t_flags;
    m_flags = t_flags & ~kTsBlockRecordMask;

    if ((t_stored & kTsBlockFlagHasFontIndex) != 0)
    {
        if (p_version < 1301)
        {
            // An inline font: all three attributes are the block's own, which
            // the stored form says with the three bits clear.
            // The name is taken by its length: the byte standing for its
            // terminator need not be zero.
            char *t_name = nullptr;
            uint32_t t_length = 0;
            if ((t_stat = IO_read_string_legacy_full(t_name, t_length, 2, true, true, p_handle)) != IO_NORMAL)
                return t_stat;
            TsNameRef t_font = nullptr;
            bool t_made = TsNameCreateWithNativeChars(reinterpret_cast<const char_t *>(t_name != nullptr ? t_name : ""),
                                                      t_name != nullptr ? t_length : 0, t_font);
            TsMemoryDeallocate(t_name);
            if (!t_made)
                return IO_ERROR;
            TsValueRelease(m_atts->fontname);
            m_atts->fontname = t_font;
            if ((t_stat = IO_read_uint2(m_atts->fontsize, p_handle)) != IO_NORMAL ||
                (t_stat = IO_read_uint2(m_atts->fontstyle, p_handle)) != IO_NORMAL)
                return t_stat;
            // With the three bits clear and the index bit set, the inversion at the end turns all
            // three on.
            t_flags &= ~kTsBlockFontFlags;
        }
        else
        {
            uint16_t t_index;
            if ((t_stat = IO_read_uint2(t_index, p_handle)) != IO_NORMAL)
                return t_stat;
            TsNameRef t_name;
            uint16_t t_style, t_size;
            bool t_unicode;
            TsLogicalFontTableLookup(t_index, t_name, t_style, t_size, t_unicode);
            // The sense is inverted here: a clear bit says that the block sets the attribute
            // itself, so only then is the table's value taken. The name is borrowed from the table
            // and needs a reference of its own.
            if ((t_stored & kTsBlockFlagHasFontName) == 0)
            {
                TsValueRelease(m_atts->fontname);
                m_atts->fontname = t_name != nullptr ? static_cast<TsNameRef>(TsValueRetain(t_name)) : nullptr;
            }
            if ((t_stored & kTsBlockFlagHasFontSize) == 0)
                m_atts->fontsize = t_size;
            if ((t_stored & kTsBlockFlagHasFontStyle) == 0)
                m_atts->fontstyle = t_style;
        }
    }

    if ((t_stored & kTsBlockFlagHasColor) != 0)
    {
        TsColor t_color = {};
        if ((t_stat = IO_read_tscolor(t_color, p_handle)) != IO_NORMAL)
            return t_stat;
        if (!CopyColor(m_atts->color, t_color))
            return IO_ERROR;
        m_flags |= kTsBlockFlagHasColor;
        if ((t_flags & kTsBlockFlagHasColorName) != 0)
        {
            char *t_name = nullptr;
            uint32_t t_length;
            if ((t_stat = IO_read_string_legacy_full(t_name, t_length, 2, true, false, p_handle)) != IO_NORMAL)
                return t_stat;
            // The name is read just to move past it in the file. Its flag is cleared in both flag
            // words, so that a later save does not announce a name it does not write.
            TsMemoryDeallocate(t_name);
            t_flags &= ~kTsBlockFlagHasColorName;
            m_flags &= ~kTsBlockFlagHasColorName;
        }
    }
    if ((t_stored & kTsBlockFlagHasBackColor) != 0)
    {
        TsColor t_color = {};
        if ((t_stat = IO_read_tscolor(t_color, p_handle)) != IO_NORMAL)
            return t_stat;
        if (!CopyColor(m_atts->backcolor, t_color))
            return IO_ERROR;
        m_flags |= kTsBlockFlagHasBackColor;
        // Old records always carry the back colour's name.
        if (p_version < 2000 || (t_flags & kTsBlockFlagHasBackColorName) != 0)
        {
            char *t_name = nullptr;
            uint32_t t_length;
            if ((t_stat = IO_read_string_legacy_full(t_name, t_length, 2, true, false, p_handle)) != IO_NORMAL)
                return t_stat;
            TsMemoryDeallocate(t_name);
            t_flags &= ~kTsBlockFlagHasBackColorName;
            m_flags &= ~kTsBlockFlagHasBackColorName;
        }
    }
    if ((t_stored & kTsBlockFlagHasShift) != 0)
    {
        if ((t_stat = IO_read_int2(m_atts->shift, p_handle)) != IO_NORMAL)
            return t_stat;
        m_flags |= kTsBlockFlagHasShift;
    }
    if ((t_stored & kTsBlockFlagHasLink) != 0)
    {
        if ((t_stat = loadstring(p_handle, p_version, m_atts->linktext)) != IO_NORMAL)
            return t_stat;
        // The flag follows the value, so a block whose reading stops here has no link flag without
        // a link text.
        m_flags |= kTsBlockFlagHasLink;
    }
    if ((t_stored & kTsBlockFlagHasImage) != 0)
    {
        if ((t_stat = loadstring(p_handle, p_version, m_atts->imagesource)) != IO_NORMAL)
            return t_stat;
        m_flags |= kTsBlockFlagHasImage;
    }
    if (p_extended && (t_stored & kTsBlockFlagHasMetadata) != 0)
    {
        if ((t_stat = loadstring(p_handle, p_version, m_atts->metadata)) != IO_NORMAL)
            return t_stat;
        m_flags |= kTsBlockFlagHasMetadata;
    }

    if (p_extended)
    {
        // Attribute data this reader does not know is stepped over. A length
        // shorter than what was read is a damaged record.
        int64_t t_here = TsS_tell(p_handle);
        if (t_here > t_end)
            return IO_ERROR;
        if (t_here < t_end && (t_stat = TsS_seek_cur(p_handle, t_end - t_here)) != IO_NORMAL)
            return t_stat;
    }

    // Position and size come after the attribute data and are not counted in the extended record's
    // length, so they are read once the end of that data is reached.
    uint16_t t_index, t_size;
    if ((t_stat = IO_read_uint2(t_index, p_handle)) != IO_NORMAL ||
        (t_stat = IO_read_uint2(t_size, p_handle)) != IO_NORMAL)
        return t_stat;
    // The numbers are taken as stored. save writes them in bytes, so a Unicode run at unit 3 is
    // stored as 6, and it stays 6 here.
    m_index = t_index;
    m_size = t_size;

    // The stored font bits are inverted: a set bit means not set.
    if ((t_flags & kTsBlockFlagHasFontIndex) != 0)
        t_flags = (t_flags & ~kTsBlockFlagHasFontIndex) ^ kTsBlockFontFlags;
    else
        t_flags &= ~kTsBlockFontFlags;
    // Every announced value has arrived by now, so the complete flags can replace the partial
    // ones. For example, a stored index bit with only the name bit set gives a block with its own
    // size and style but no font name.
    m_flags = t_flags;
    if ((m_flags & kTsBlockFontFlags) != kTsBlockFontFlags)
    {
        // Values the entry gave for attributes the block does not set go.
        if ((m_flags & kTsBlockFlagHasFontName) == 0 && m_atts->fontname != nullptr)
        {
            TsValueRelease(m_atts->fontname);
            m_atts->fontname = nullptr;
        }
        if ((m_flags & kTsBlockFlagHasFontSize) == 0)
            m_atts->fontsize = 0;
        if ((m_flags & kTsBlockFlagHasFontStyle) == 0)
            m_atts->fontstyle = 0;
    }
    // A run without attributes keeps no record.
    if ((m_flags & kTsBlockRecordMask) == 0)
        freeatts();
    return IO_NORMAL;
}

// Counts the bytes save writes between the length field and the position. Any change to what save
// writes there has to be made here too, or load will stop at the wrong place.
uint32_t TsBlock::measureattrs() const
{
    if ((m_flags & kTsBlockRecordMask) == 0)
        return 0;
    uint32_t t_flags = m_flags;
    // The same decision save makes about the font index.
    bool t_font_index = Tsstackfileversion >= 7000 || (t_flags & kTsBlockFontFlags) != 0 ||
                        !TsStringIsNative(TsBlockGetText(this) != nullptr ? TsBlockGetText(this) : kTsEmptyString);
    // Four bytes of flags, two for the font index, six for each colour. In format 7000 a block
    // with a text colour and the metadata "ab" comes to 4 + 2 + 6 + 4 = 16.
    uint32_t t_bytes = 4;
    if (t_font_index)
        t_bytes += 2;
    if ((t_flags & kTsBlockFlagHasColor) != 0)
        t_bytes += 6;
    if ((t_flags & kTsBlockFlagHasBackColor) != 0)
        t_bytes += 6;
    if ((t_flags & kTsBlockFlagHasShift) != 0)
        t_bytes += 2;
    if ((t_flags & kTsBlockFlagHasLink) != 0)
        t_bytes += measure_stringref(m_atts->linktext);
    if ((t_flags & kTsBlockFlagHasImage) != 0)
        t_bytes += measure_stringref(m_atts->imagesource);
    if ((t_flags & kTsBlockFlagHasMetadata) != 0)
        t_bytes += measure_stringref(m_atts->metadata);
    return t_bytes;
}

IO_stat TsBlock::save(TsSystemFileHandle *p_handle, uint32_t)
{
    IO_stat t_stat;
    // The version comes from the global, not from the argument, because measure_stringref reads
    // the same global and the two must agree.
    const uint32_t t_version = Tsstackfileversion;
    // Metadata needs the extended record, which is used from format 5500 on. For older formats the
    // metadata is left out and the plain record is written.
    bool t_extended = t_version >= 5500 && (m_flags & kTsBlockFlagHasMetadata) != 0;
    if ((t_stat = IO_write_uint1(t_extended ? kTsBlockTagExtended : kTsBlockTag, p_handle)) != IO_NORMAL)
        return t_stat;
    if (t_extended && (t_stat = IO_write_uint2or4(measureattrs(), p_handle)) != IO_NORMAL)
        return t_stat;

    // Changes are made to a copy, since the flags in the file differ from those of the live block.
    // Further down, m_flags still tells which attributes exist.
    uint32_t t_flags = m_flags;
    if (!t_extended)
        t_flags &= ~kTsBlockFlagHasMetadata;
    t_flags &= ~(kTsBlockFlagFlagged | kTsBlockFlagVisited);
    uint32_t t_multiplier;
    if (t_version >= 7000)
    {
        // Positions are stored in bytes, two for each unit of Unicode text. From format 7000 every
        // run is written that way, even when its text is native.
        t_flags |= kTsBlockFlagUnicode;
        t_multiplier = 2;
    }
    else
    {
        TsStringRef t_text = TsBlockGetText(this);
        if (t_text == nullptr || TsStringIsNative(t_text))
        {
            // Older formats store native text with one byte for each character, so units and bytes
            // are the same there.
            t_flags &= ~kTsBlockFlagUnicode;
            t_multiplier = 1;
        }
        else
        {
            t_flags |= kTsBlockFlagUnicode;
            t_multiplier = 2;
        }
        if (m_segment != nullptr && !static_cast<TsDLlist *>(m_segment)->isalone())
            t_flags |= kTsBlockFlagNotOnlySegment;
    }
    bool t_font_index = (t_flags & (kTsBlockFontFlags | kTsBlockFlagUnicode)) != 0;
    // The font bits are inverted when an index is written. A block that sets only its name is
    // stored with the name bit clear and the size and style bits set. Without an index the three
    // bits are all clear and stay so, which load recognises by the missing index bit.
    if (t_font_index)
        t_flags = (t_flags | kTsBlockFlagHasFontIndex) ^ kTsBlockFontFlags;
    if ((t_stat = IO_write_uint4(t_flags, p_handle)) != IO_NORMAL)
        return t_stat;

    if (t_font_index)
    {
        TsNameRef t_name;
        uint16_t t_size, t_style;
        // The table entry describes the complete font, including what the block takes from its
        // field. The inverted bits tell load which parts are the block's own.
        getfontattrs(nullptr, t_name, t_size, t_style);
        // Runs are always entered in the table as Unicode fonts.
        uint16_t t_index = TsLogicalFontTableMap(t_name, t_style, t_size, true);
        if ((t_stat = IO_write_uint2(t_index, p_handle)) != IO_NORMAL)
            return t_stat;
    }
    static const TsColor kBlack = {};
    // The flags already written promise a colour, so black stands in for a missing one; skipping
    // it would shift all later fields for the reader.
    if ((m_flags & kTsBlockFlagHasColor) != 0 &&
        (t_stat = IO_write_tscolor(m_atts->color != nullptr ? *m_atts->color : kBlack, p_handle)) != IO_NORMAL)
        return t_stat;
    if ((m_flags & kTsBlockFlagHasBackColor) != 0 &&
        (t_stat = IO_write_tscolor(m_atts->backcolor != nullptr ? *m_atts->backcolor : kBlack, p_handle)) != IO_NORMAL)
        return t_stat;
    if ((m_flags & kTsBlockFlagHasShift) != 0 && (t_stat = IO_write_int2(m_atts->shift, p_handle)) != IO_NORMAL)
        return t_stat;
    bool t_utf8 = t_version >= 7000;
    // As with the colours, an empty string is written where the flag is set but no text is held.
    if ((m_flags & kTsBlockFlagHasLink) != 0 &&
        (t_stat = IO_write_stringref_new(m_atts->linktext != nullptr ? m_atts->linktext : kTsEmptyString, t_utf8, 2,
                                         p_handle)) != IO_NORMAL)
        return t_stat;
    if ((m_flags & kTsBlockFlagHasImage) != 0 &&
        (t_stat = IO_write_stringref_new(m_atts->imagesource != nullptr ? m_atts->imagesource : kTsEmptyString,
                                         t_utf8, 2, p_handle)) != IO_NORMAL)
        return t_stat;
    // The test is on t_extended rather than on the flag, because the plain record has had its
    // metadata flag removed.
    if (t_extended &&
        (t_stat = IO_write_stringref_new(m_atts->metadata != nullptr ? m_atts->metadata : kTsEmptyString, t_utf8, 2,
                                         p_handle)) != IO_NORMAL)
        return t_stat;

    // Both are 16-bit fields. Before format 7000 the paragraph refuses text
    // they cannot place; from 7000 the text is stored on its own and the
    // paragraph reader keeps its runs within it, so positions are written
    // cut to 16 bits as the format has them.
    if ((t_stat = IO_write_uint2(uint16_t(uint32_t(m_index) * t_multiplier), p_handle)) != IO_NORMAL)
        return t_stat;
    return IO_write_uint2(uint16_t(uint32_t(m_size) * t_multiplier), p_handle);
}

// [SECTION] Hooks

namespace
{

void BlockAttrsForFontTable(void *p_block, TsNameRef &r_name, uint16_t &r_size, uint16_t &r_style)
{
    const TsBlock *t_block = static_cast<const TsBlock *>(p_block);
    // The getters leave their results untouched when an attribute is not set, so the values for
    // "none" are put in first. Just the block's own attributes are reported, without those of the
    // field.
    r_name = nullptr;
    r_size = 0;
    r_style = 0;
    t_block->gettextfont(r_name);
    t_block->gettextsize(r_size);
    t_block->gettextstyle(r_style);
}

} // namespace

void TsBlockInstallHooks()
{
    // The font table reaches block attributes through this pointer, so the call has to come before
    // the table is first used on blocks.
    Tslogicalfonttableblockattrs = BlockAttrsForFontTable;
}
