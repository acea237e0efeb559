// The field's record in stack files (tag 10): the common object record,
// the margins and first indent, the tab stops when the field has its own,
// the property sets, the card data records (tag 11) with their paragraphs
// and the field's own scrollbars (tag 15); and the field's part of the
// extended block (the text direction).

#include "text/field.h"

#include "objects/card_data.h"
#include "objects/control_kinds.h"
#include "objects/object_globals.h"
#include "objects/object_stream.h"
#include "objects/rings.h"
#include "objects/stack.h"
#include "objects/stack_file_io.h"
#include "text/paragraph.h"

// Writes in the order in which load reads, except for the leading tag, which load expects to have
// been read already. Each step runs only if the one before it succeeded, so the first failure is
// the one returned.
IO_stat TsField::save(TsSystemFileHandle *p_handle, uint32_t p_part, bool p_force_ext)
{
    IO_stat t_stat = IO_write_uint1(kTsFieldRecordTag, p_handle);
    // A direction other than automatic forces the extended block, because extendedsave is where
    // the direction is written.
    if (t_stat == IO_NORMAL)
        t_stat = TsObject::save(p_handle, p_part, p_force_ext || m_text_direction != kTsFieldTextDirectionAuto);
    if (t_stat == IO_NORMAL)
        t_stat = IO_write_int2(m_left_margin, p_handle);
    if (t_stat == IO_NORMAL)
        t_stat = IO_write_int2(m_right_margin, p_handle);
    if (t_stat == IO_NORMAL)
        t_stat = IO_write_int2(m_top_margin, p_handle);
    if (t_stat == IO_NORMAL)
        t_stat = IO_write_int2(m_bottom_margin, p_handle);
    if (t_stat == IO_NORMAL)
        t_stat = IO_write_int2(m_indent, p_handle);
    if (t_stat == IO_NORMAL && (m_flags & kTsFieldFlagHasTabs) != 0)
    {
        // load decides by the same flag whether a count follows, so a count is written even when
        // there are no tab stops, as 0.
        uint16_t t_count = m_tabs != nullptr ? m_ntabs : 0;
        t_stat = IO_write_uint2(t_count, p_handle);
        for (uint16_t i = 0; t_stat == IO_NORMAL && i < t_count; i++)
            t_stat = IO_write_uint2(m_tabs[i], p_handle);
    }
    if (t_stat == IO_NORMAL)
        t_stat = savepropsets(p_handle);
    if (t_stat != IO_NORMAL)
        return t_stat;

    // The text shown now goes into its card's record first.
    int32_t t_textx = m_textx, t_texty = m_texty;
    bool t_had_data = m_fdata != nullptr;
    if (m_open_count != 0)
    {
        resetparagraphs();
        if (m_fdata != nullptr && m_paragraphs != nullptr)
            m_fdata->setparagraphs(m_paragraphs);
    }
    if (m_fdata != nullptr)
    {
        // Shared text is one record, saved under part 0. Otherwise the ring is walked and each
        // card's record gets p_part to judge by.
        if ((m_flags & kTsFieldFlagSharedText) != 0)
        {
            TsCdata *t_shared = getcarddata(m_fdata, 0, false);
            if (t_shared != nullptr)
                t_stat = t_shared->save(p_handle, kTsObjectRecordFieldData, 0);
        }
        else
        {
            TsCdata *t_data = m_fdata;
            do
            {
                t_stat = t_data->save(p_handle, kTsObjectRecordFieldData, p_part);
                t_data = t_data->next();
            } while (t_stat == IO_NORMAL && t_data != m_fdata);
        }
    }
    // The vertical scrollbar goes first because load gives the first scrollbar record to the
    // vertical slot when the field has both. Linked scrollbars are left out, as they are not the
    // field's own to save.
    if (t_stat == IO_NORMAL && m_vscrollbar != nullptr && (m_state & kTsFieldStateLinkedVScrollbar) == 0)
        t_stat = m_vscrollbar->save(p_handle, p_part, p_force_ext);
    if (t_stat == IO_NORMAL && m_hscrollbar != nullptr && (m_state & kTsFieldStateLinkedHScrollbar) == 0)
        t_stat = m_hscrollbar->save(p_handle, p_part, p_force_ext);

    // This runs after a failed write too, so that the open field is laid out and scrolled as
    // before whatever t_stat holds.
    if (m_open_count != 0)
    {
        // The earlier setting is kept, so a field that already sent no messages stays silent
        // afterwards.
        bool t_messages = getstate(kTsFieldStateNoMessages) == 0;
        allowmessages(false);
        if (!t_had_data)
            resetparagraphs();
        do_recompute(false);
        // hscroll and vscroll take distances, not positions: a saved offset of 40 with the text
        // now at 0 asks for a scroll of 40.
        hscroll(t_textx - m_textx, false);
        vscroll(t_texty - m_texty, false);
        resetscrollbars(true);
        allowmessages(t_messages);
    }
    return t_stat;
}

IO_stat TsField::load(TsSystemFileHandle *p_handle, uint32_t p_version)
{
    IO_stat t_stat = TsObject::load(p_handle, p_version);
    if (t_stat != IO_NORMAL)
        return t_stat;
    t_stat = IO_read_int2(m_left_margin, p_handle);
    if (t_stat == IO_NORMAL)
        t_stat = IO_read_int2(m_right_margin, p_handle);
    if (t_stat == IO_NORMAL)
        t_stat = IO_read_int2(m_top_margin, p_handle);
    if (t_stat == IO_NORMAL)
        t_stat = IO_read_int2(m_bottom_margin, p_handle);
    if (t_stat == IO_NORMAL)
        t_stat = IO_read_int2(m_indent, p_handle);
    if (t_stat != IO_NORMAL)
        return t_stat;
    // Nothing is scrolled after loading, so the text and both of the selection's y values start at
    // the top margin.
    m_topy = m_focusedy = m_firsty = m_top_margin;
    if ((m_flags & kTsFieldFlagHasTabs) != 0)
    {
        uint16_t t_count = 0;
        t_stat = IO_read_uint2(t_count, p_handle);
        if (t_stat != IO_NORMAL)
            return t_stat;
        freetabs();
        if (t_count != 0)
        {
            // The stops are read into a local array and handed to the field only when complete, so
            // a read that breaks off leaves no half-filled list behind.
            uint16_t *t_tabs = new (std::nothrow) uint16_t[t_count];
            if (t_tabs == nullptr)
                return IO_ERROR;
            for (uint16_t i = 0; t_stat == IO_NORMAL && i < t_count; i++)
                t_stat = IO_read_uint2(t_tabs[i], p_handle);
            if (t_stat != IO_NORMAL)
            {
                delete[] t_tabs;
                return t_stat;
            }
            m_tabs = t_tabs;
            m_ntabs = t_count;
        }
    }
    if (p_version < kTsFieldFocusBorderVersion)
    {
        // The rectangle of the oldest files held the focus border.
        int32_t t_inset = Tsfocuswidth;
        // Worked out in signed 32 bits because the rectangle's sizes are unsigned. With an inset
        // of 2 a width of 100 becomes 96, while a width of 3 gives -1 and is held at 0 instead of
        // wrapping to a huge value.
        int32_t t_width = int32_t(m_rect.width) - 2 * t_inset;
        int32_t t_height = int32_t(m_rect.height) - 2 * t_inset;
        m_rect.x = int16_t(m_rect.x + t_inset);
        m_rect.y = int16_t(m_rect.y + t_inset);
        m_rect.width = uint16_t(t_width < 0 ? 0 : t_width);
        m_rect.height = uint16_t(t_height < 0 ? 0 : t_height);
        // seltext does nothing in a field without this flag, so list fields from such files are
        // given it here.
        if ((m_flags & kTsFieldFlagListBehavior) != 0)
            m_flags |= kTsObjectFlagTraversalOn;
    }
    if ((m_flags & kTsFieldFlagVGridBit) != 0)
        m_flags |= kTsFieldFlagDontWrapBit;
    t_stat = loadpropsets(p_handle, p_version);
    if (t_stat != IO_NORMAL)
        return t_stat;

    // The records that follow carry no count. The loop takes card data and scrollbars in whatever
    // order they come, until a tag turns up that is not the field's.
    for (;;)
    {
        uint8_t t_tag = 0;
        t_stat = IO_read_uint1(t_tag, p_handle);
        if (t_stat != IO_NORMAL)
            return t_stat;
        if (t_tag == kTsObjectRecordFieldData)
        {
            TsCdata *t_data = new TsCdata();
            if (t_data == nullptr)
                return IO_ERROR;
            t_stat = t_data->load(p_handle, this, p_version);
            if (t_stat != IO_NORMAL)
            {
                delete t_data;
                return t_stat;
            }
            // The record joins the ring only once it has loaded. Until then this method owns it
            // and deletes it on failure.
            TsRingAppend(m_fdata, t_data);
            continue;
        }
        TsControl **t_slot = nullptr;
        if (t_tag == kTsObjectRecordScrollbar)
        {
            // A scrollbar record is taken only if the field's flag asks for that bar and its slot
            // is still empty, the vertical one first. Any further scrollbar belongs to whatever
            // follows the field.
            if ((m_flags & kTsFieldFlagVScrollbar) != 0 && m_vscrollbar == nullptr)
                t_slot = &m_vscrollbar;
            else if ((m_flags & kTsFieldFlagHScrollbar) != 0 && m_hscrollbar == nullptr)
                t_slot = &m_hscrollbar;
        }
        // The normal end of the record: the file steps back one byte, so the next reader finds the
        // tag that was read here.
        if (t_slot == nullptr)
            return TsS_seek_cur(p_handle, -1);
        TsControl *t_bar = TsControlCreateForType(kTsObjectTypeScrollbar);
        if (t_bar == nullptr)
            return IO_ERROR;
        t_bar->setparent(this);
        t_stat = t_bar->load(p_handle, p_version);
        if (t_stat != IO_NORMAL)
        {
            t_bar->destroy();
            return t_stat;
        }
        t_bar->setflag((m_flags & kTsObjectFlagDisabled) != 0, kTsObjectFlagDisabled);
        t_bar->allowmessages(false);
        if (Tsfieldscrollbarhooks.embed != nullptr)
            Tsfieldscrollbarhooks.embed(t_bar);
        *t_slot = t_bar;
        // The thickness of the bar: the width of a vertical one, or the height of a horizontal one
        // when there is no vertical.
        m_scrollbarwidth = m_vscrollbar != nullptr ? m_vscrollbar->getrect().width : m_hscrollbar->getrect().height;
    }
}

IO_stat TsField::extendedsave(TsObjectOutputStream &p_stream, uint32_t p_part)
{
    IO_stat t_stat;
    // A tag is written in both cases, so that extendedload finds one before the object's own data.
    // A set direction has flag 1 and one byte of data, the automatic one has no flag and no data.
    if (m_text_direction != kTsFieldTextDirectionAuto)
    {
        t_stat = p_stream.WriteTag(1, 1);
        uint8_t t_direction = uint8_t(m_text_direction);
        if (t_stat == IO_NORMAL)
            t_stat = p_stream.Write(&t_direction, 1);
    }
    else
        t_stat = p_stream.WriteTag(0, 0);
    if (t_stat == IO_NORMAL)
        t_stat = TsObject::extendedsave(p_stream, p_part);
    return t_stat;
}

IO_stat TsField::extendedload(TsObjectInputStream &p_stream, uint32_t p_version, uint32_t p_remaining)
{
    IO_stat t_stat = IO_NORMAL;
    if (p_remaining != 0)
    {
        uint32_t t_flags = 0, t_length = 0, t_size = 0;
        t_stat = p_stream.ReadTag(t_flags, t_length, t_size);
        if (t_stat != IO_NORMAL)
            return t_stat;
        // Added in 64 bits so that a large length cannot wrap past the test. It also keeps the
        // subtraction from p_remaining below from going under zero.
        if (uint64_t(t_length) + t_size > p_remaining)
            return IO_ERROR;
        // Skip is given the whole t_length even after the direction byte was read, so it counts
        // from this mark. Data beyond the first byte is thereby passed over.
        p_stream.Mark();
        if ((t_flags & 1) != 0 && t_length >= 1)
        {
            uint8_t t_direction = 0;
            t_stat = p_stream.Read(&t_direction, 1);
            if (t_stat != IO_NORMAL)
                return t_stat;
            // Taken back as a signed byte, the reverse of the cast in extendedsave. A value that
            // is neither of the two fixed directions becomes automatic.
            int8_t t_value = int8_t(t_direction);
            m_text_direction = t_value == kTsFieldTextDirectionLTR || t_value == kTsFieldTextDirectionRTL
                                   ? t_value
                                   : kTsFieldTextDirectionAuto;
        }
        t_stat = p_stream.Skip(t_length);
        if (t_stat != IO_NORMAL)
            return t_stat;
        p_remaining -= t_length + t_size;
    }
    return TsObject::extendedload(p_stream, p_version, p_remaining);
}
