// The button's record in stack files (tag 8): the common object record,
// the icons, label, margins, menu and accelerator fields, the property
// sets and the card data records (tag 9) that follow; and the button's
// part of the extended block (hover icon and icon gravity).

#include "controls/button.h"

#include "objects/card_data.h"
#include "objects/object_globals.h"
#include "objects/object_stream.h"
#include "objects/rings.h"
#include "objects/stack_file_io.h"

// Versions the record changes at.
constexpr uint32_t kTsButtonVersionUnicode = 7000;   // strings become UTF-8
constexpr uint32_t kTsButtonVersionFiveIcons = 2300; // above it, five icon ids
constexpr uint32_t kTsButtonVersionOldRect = 2000;   // at or below it, rectangles held the focus border
constexpr uint8_t kTsButtonRecordTag = 8;
// A button rectangle of the oldest files held the default ring.
constexpr int16_t kTsButtonOldDefaultInset = 4;

IO_stat TsButton::readstring(TsSystemFileHandle *p_handle, uint32_t p_version, TsStringRef &r_string)
{
    if (p_version >= kTsButtonVersionUnicode)
        return IO_read_stringref_new(r_string, true, 2, p_handle);
    return IO_read_stringref_legacy(r_string, (m_font_flags & kTsFontFlagUnicode) != 0, 2, p_handle);
}

IO_stat TsButton::writestring(TsSystemFileHandle *p_handle, TsStringRef p_string)
{
    TsStringRef t_string = p_string != nullptr ? p_string : kTsEmptyString;
    if (Tsstackfileversion >= kTsButtonVersionUnicode)
        return IO_write_stringref_new(t_string, true, 2, p_handle);
    return IO_write_stringref_legacy(t_string, (m_font_flags & kTsFontFlagUnicode) != 0, 2, p_handle);
}

// Replaces [x_slot] with [p_value] (a new reference, possibly null).
static void TsButtonTake(TsStringRef &x_slot, TsStringRef p_value)
{
    if (x_slot != nullptr)
        TsValueRelease(x_slot);
    x_slot = p_value;
}

IO_stat TsButton::save(TsSystemFileHandle *p_handle, uint32_t p_part, bool p_force_ext)
{
    // Default margins are left out, so that what the reader makes of them
    // (the flag set) is what is written.
    if (m_left_margin != defaultmargin || m_right_margin != defaultmargin || m_top_margin != defaultmargin ||
        m_bottom_margin != defaultmargin)
        m_flags &= ~kTsButtonFlagDefaultMargins;
    else
        m_flags |= kTsButtonFlagDefaultMargins;
    // A combo box's entry holds the label being edited.
    getentrytext();
    if (m_icons != nullptr)
        m_flags |= kTsButtonFlagHasIcons;
    else
        m_flags &= ~kTsButtonFlagHasIcons;
    bool t_extended = p_force_ext || m_icon_gravity != 0 || geticonid(kTsButtonIconHover) != 0;

    IO_stat t_stat = IO_write_uint1(kTsButtonRecordTag, p_handle);
    if (t_stat == IO_NORMAL)
        t_stat = TsObject::save(p_handle, p_part, t_extended);
    // Icons armed, disabled, hilite, icon and visited. Files of the five-ids
    // version or older hold the icon id always and the hilite id only with
    // the has-icons flag, as the reader takes them.
    if (Tsstackfileversion > kTsButtonVersionFiveIcons)
    {
        for (uint32_t i = 0; t_stat == IO_NORMAL && m_icons != nullptr && i < kTsButtonIconHover; i++)
            t_stat = IO_write_uint4(m_icons->ids[i], p_handle);
    }
    else if (t_stat == IO_NORMAL)
    {
        t_stat = IO_write_uint4(m_icons != nullptr ? m_icons->ids[kTsButtonIconIcon] : 0, p_handle);
        if (t_stat == IO_NORMAL && m_icons != nullptr)
            t_stat = IO_write_uint4(m_icons->ids[kTsButtonIconHilite], p_handle);
    }
    if (t_stat == IO_NORMAL && (m_flags & kTsButtonFlagHasLabel) != 0)
        t_stat = writestring(p_handle, m_label);
    if (t_stat == IO_NORMAL && (m_flags & kTsButtonFlagHasLabelWidth) != 0)
        t_stat = IO_write_uint2(m_labelwidth, p_handle);
    if (t_stat == IO_NORMAL && (m_flags & kTsButtonFlagDefaultMargins) == 0)
    {
        t_stat = IO_write_int2(m_left_margin, p_handle);
        if (t_stat == IO_NORMAL)
            t_stat = IO_write_int2(m_right_margin, p_handle);
        if (t_stat == IO_NORMAL)
            t_stat = IO_write_int2(m_top_margin, p_handle);
        if (t_stat == IO_NORMAL)
            t_stat = IO_write_int2(m_bottom_margin, p_handle);
    }
    if (t_stat == IO_NORMAL)
        t_stat = IO_write_nameref_new(m_menuname != nullptr ? m_menuname : kTsEmptyName,
                                      Tsstackfileversion >= kTsButtonVersionUnicode, 2, p_handle);
    if (t_stat == IO_NORMAL && (m_flags & kTsButtonFlagHasMenuText) != 0)
        t_stat = writestring(p_handle, m_menustring);
    if (t_stat == IO_NORMAL)
        t_stat = IO_write_uint1(uint8_t((m_family & 0x0F) << 4 | (m_menubutton & 0x0F)), p_handle);
    // Modes above 5 are stored one lower (there is no mode 6).
    if (t_stat == IO_NORMAL)
        t_stat = IO_write_uint1(m_menumode > 5 ? uint8_t(m_menumode - 1) : m_menumode, p_handle);
    bool t_has_menu = (m_menuname != nullptr && !TsNameIsEmpty(m_menuname)) || (m_flags & kTsButtonFlagHasMenuText) != 0;
    if (t_stat == IO_NORMAL && (m_menumode == kTsButtonMenuTabbed || m_menumode == kTsButtonMenuOption) && t_has_menu)
        t_stat = IO_write_uint2(m_menuhistory, p_handle);
    if (t_stat == IO_NORMAL && (m_flags & kTsButtonFlagHasMenuLines) != 0)
        t_stat = IO_write_uint2(m_menulines, p_handle);
    if (t_stat == IO_NORMAL)
        t_stat = writestring(p_handle, m_acceltext);
    if (t_stat == IO_NORMAL)
        t_stat = IO_write_uint2(m_accelkey, p_handle);
    if (t_stat == IO_NORMAL)
        t_stat = IO_write_uint1(m_accelmods, p_handle);
    if (t_stat == IO_NORMAL)
        t_stat = IO_write_uint1(m_mnemonic, p_handle);
    if (t_stat == IO_NORMAL)
        t_stat = savepropsets(p_handle);
    // A copy of one card's objects with a shared hilite carries no card data.
    if (t_stat == IO_NORMAL && m_card_hilites != nullptr &&
        !(p_part != 0 && (m_flags & kTsButtonFlagSharedHilite) != 0))
    {
        TsCdata *t_data = m_card_hilites;
        do
        {
            t_stat = t_data->save(p_handle, kTsObjectRecordButtonData, p_part);
            t_data = t_data->next();
        } while (t_stat == IO_NORMAL && t_data != m_card_hilites);
    }
    return t_stat;
}

IO_stat TsButton::load(TsSystemFileHandle *p_handle, uint32_t p_version)
{
    IO_stat t_stat = TsObject::load(p_handle, p_version);
    if (t_stat != IO_NORMAL)
        return t_stat;
    if ((m_font_flags & kTsFontFlagInheritedUnicode) != 0)
        m_font_flags |= kTsFontFlagUnicode;

    // 1. Icons.
    if (p_version > kTsButtonVersionFiveIcons)
    {
        if ((m_flags & kTsButtonFlagHasIcons) != 0)
        {
            // The hover id may already have come from the extended block.
            allocicons();
            if (m_icons == nullptr)
                return IO_ERROR;
            forgeticon();
            for (uint32_t i = 0; t_stat == IO_NORMAL && i < kTsButtonIconHover; i++)
                t_stat = IO_read_uint4(m_icons->ids[i], p_handle);
        }
    }
    else
    {
        uint32_t t_icon = 0, t_hilite = 0;
        t_stat = IO_read_uint4(t_icon, p_handle);
        if (t_stat == IO_NORMAL && (m_flags & kTsButtonFlagHasIcons) != 0)
            t_stat = IO_read_uint4(t_hilite, p_handle);
        if (t_stat == IO_NORMAL && (t_icon != 0 || t_hilite != 0))
        {
            m_flags |= kTsButtonFlagHasIcons;
            allocicons();
            if (m_icons == nullptr)
                return IO_ERROR;
            m_icons->ids[kTsButtonIconIcon] = t_icon;
            m_icons->ids[kTsButtonIconHilite] = t_hilite;
        }
        else
            m_flags &= ~kTsButtonFlagHasIcons;
    }
    if (t_stat != IO_NORMAL)
        return t_stat;

    // 2. Label, label width, margins, menu name and text.
    if ((m_flags & kTsButtonFlagHasLabel) != 0)
    {
        TsStringRef t_label = nullptr;
        t_stat = readstring(p_handle, p_version, t_label);
        if (t_stat != IO_NORMAL)
            return t_stat;
        TsButtonTake(m_label, t_label);
    }
    if ((m_flags & kTsButtonFlagHasLabelWidth) != 0 && (t_stat = IO_read_uint2(m_labelwidth, p_handle)) != IO_NORMAL)
        return t_stat;
    if ((m_flags & kTsButtonFlagDefaultMargins) == 0)
    {
        t_stat = IO_read_int2(m_left_margin, p_handle);
        if (t_stat == IO_NORMAL)
            t_stat = IO_read_int2(m_right_margin, p_handle);
        if (t_stat == IO_NORMAL)
            t_stat = IO_read_int2(m_top_margin, p_handle);
        if (t_stat == IO_NORMAL)
            t_stat = IO_read_int2(m_bottom_margin, p_handle);
        if (t_stat != IO_NORMAL)
            return t_stat;
        if (m_left_margin == defaultmargin && m_right_margin == defaultmargin && m_top_margin == defaultmargin &&
            m_bottom_margin == defaultmargin)
            m_flags |= kTsButtonFlagDefaultMargins;
    }
    TsNameRef t_menuname = nullptr;
    t_stat = IO_read_nameref_new(t_menuname, p_version >= kTsButtonVersionUnicode, 2, p_handle);
    if (t_stat != IO_NORMAL)
        return t_stat;
    if (m_menuname != nullptr)
        TsValueRelease(m_menuname);
    m_menuname = t_menuname;
    if ((m_flags & kTsButtonFlagHasMenuText) != 0)
    {
        TsStringRef t_text = nullptr;
        t_stat = readstring(p_handle, p_version, t_text);
        if (t_stat != IO_NORMAL)
            return t_stat;
        TsButtonTake(m_menustring, t_text);
    }

    // 3. Family and menu button, menu mode, history, lines.
    uint8_t t_byte = 0;
    if ((t_stat = IO_read_uint1(t_byte, p_handle)) != IO_NORMAL)
        return t_stat;
    m_family = t_byte >> 4;
    m_menubutton = t_byte & 0x0F;
    if ((t_stat = IO_read_uint1(t_byte, p_handle)) != IO_NORMAL)
        return t_stat;
    m_menumode = t_byte > 5 ? uint8_t(t_byte + 1) : t_byte;
    bool t_has_menu = (m_menuname != nullptr && !TsNameIsEmpty(m_menuname)) || (m_flags & kTsButtonFlagHasMenuText) != 0;
    if ((m_menumode == kTsButtonMenuTabbed || m_menumode == kTsButtonMenuOption) && t_has_menu &&
        (t_stat = IO_read_uint2(m_menuhistory, p_handle)) != IO_NORMAL)
        return t_stat;
    if ((m_flags & kTsButtonFlagHasMenuLines) != 0 && (t_stat = IO_read_uint2(m_menulines, p_handle)) != IO_NORMAL)
        return t_stat;

    // 4. Accelerator text, key, modifiers and mnemonic.
    TsStringRef t_acceltext = nullptr;
    if ((t_stat = readstring(p_handle, p_version, t_acceltext)) != IO_NORMAL)
        return t_stat;
    TsButtonTake(m_acceltext, t_acceltext);
    if ((t_stat = IO_read_uint2(m_accelkey, p_handle)) != IO_NORMAL)
        return t_stat;
    // Keys of one byte were written as ISO 8859-1.
    if (m_accelkey <= 255)
        m_accelkey = Tsisotranslations[m_accelkey];
    if ((t_stat = IO_read_uint1(m_accelmods, p_handle)) != IO_NORMAL)
        return t_stat;
    if ((t_stat = IO_read_uint1(m_mnemonic, p_handle)) != IO_NORMAL)
        return t_stat;

    // 5. The oldest files: rectangles that held the ring or the focus
    // border, and menus named by the menu name alone.
    if (p_version <= kTsButtonVersionOldRect)
    {
        int16_t t_inset = 0;
        if ((m_flags & kTsButtonFlagDefault) != 0)
            t_inset = kTsButtonOldDefaultInset;
        else if ((m_flags & kTsButtonFlagTraversalOn) != 0 && (m_flags & kTsButtonFlagAutoArm) == 0)
            t_inset = int16_t(Tsfocuswidth);
        if (t_inset != 0)
        {
            m_rect.x = int16_t(m_rect.x + t_inset);
            m_rect.y = int16_t(m_rect.y + t_inset);
            m_rect.width = uint16_t(m_rect.width > 2 * t_inset ? m_rect.width - 2 * t_inset : 0);
            m_rect.height = uint16_t(m_rect.height > 2 * t_inset ? m_rect.height - 2 * t_inset : 0);
        }
        if (m_menuname != nullptr && !TsNameIsEmpty(m_menuname))
        {
            if (m_menumode != kTsButtonMenuCascade)
                m_flags &= ~kTsButtonFlagAutoArm;
            m_flags = (m_flags & ~uint32_t(0x47)) | 0x45;
        }
        if ((m_flags & kTsButtonFlagAutoArm) != 0)
            m_flags |= kTsButtonFlagTraversalOn | kTsButtonFlagOpaque;
    }

    // 6. Property sets, then the card data records.
    if ((t_stat = loadpropsets(p_handle, p_version)) != IO_NORMAL)
        return t_stat;
    for (;;)
    {
        uint8_t t_tag = 0;
        t_stat = IO_read_uint1(t_tag, p_handle);
        if (t_stat != IO_NORMAL)
            return t_stat;
        if (t_tag != kTsObjectRecordButtonData)
            return TsS_seek_cur(p_handle, -1);
        TsCdata *t_data = new TsCdata();
        if (t_data == nullptr)
            return IO_ERROR;
        t_stat = t_data->load(p_handle, this, p_version);
        if (t_stat != IO_NORMAL)
        {
            delete t_data;
            return t_stat;
        }
        TsRingAppend(m_card_hilites, t_data);
    }
}

IO_stat TsButton::extendedsave(TsObjectOutputStream &p_stream, uint32_t p_part)
{
    IO_stat t_stat = p_stream.WriteU32(geticonid(kTsButtonIconHover));
    if (t_stat == IO_NORMAL)
        t_stat = p_stream.WriteTag(m_icon_gravity != 0 ? 1 : 0, m_icon_gravity != 0 ? 4 : 0);
    if (t_stat == IO_NORMAL && m_icon_gravity != 0)
        t_stat = p_stream.WriteU32(m_icon_gravity);
    if (t_stat == IO_NORMAL)
        t_stat = TsObject::extendedsave(p_stream, p_part);
    return t_stat;
}

IO_stat TsButton::extendedload(TsObjectInputStream &p_stream, uint32_t p_version, uint32_t p_remaining)
{
    IO_stat t_stat = IO_NORMAL;
    if (p_remaining >= 4)
    {
        uint32_t t_hover = 0;
        t_stat = p_stream.ReadU32(t_hover);
        if (t_stat != IO_NORMAL)
            return t_stat;
        // Only a hover icon makes an icon record: a record of zeros would
        // give the button five zero icon ids in its next record.
        if (t_hover != 0)
        {
            allocicons();
            if (m_icons == nullptr)
                return IO_ERROR;
            m_icons->ids[kTsButtonIconHover] = t_hover;
        }
        p_remaining -= 4;
    }
    if (p_remaining > 0)
    {
        uint32_t t_flags = 0, t_length = 0, t_header = 0;
        t_stat = p_stream.ReadTag(t_flags, t_length, t_header);
        if (t_stat != IO_NORMAL)
            return t_stat;
        // The tagged section must lie within what is left.
        if (uint64_t(t_length) + t_header > p_remaining)
            return IO_ERROR;
        p_stream.Mark();
        if ((t_flags & 1) != 0 && t_length >= 4)
        {
            uint32_t t_gravity = 0;
            t_stat = p_stream.ReadU32(t_gravity);
            if (t_stat != IO_NORMAL)
                return t_stat;
            m_icon_gravity = uint8_t(t_gravity & 0x0F);
        }
        t_stat = p_stream.Skip(t_length);
        if (t_stat != IO_NORMAL)
            return t_stat;
        p_remaining -= t_length + t_header;
    }
    return TsObject::extendedload(p_stream, p_version, p_remaining);
}
