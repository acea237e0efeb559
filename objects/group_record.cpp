// The group record: the common object record, the label, margins and
// bounding rectangle, the property sets, the group's scrollbars and the
// complete records of its children, closed by an end tag; and the group's
// part of the extended block.

#include "objects/group.h"

#include "objects/control_kinds.h"
#include "objects/object_globals.h"
#include "objects/object_stream.h"
#include "objects/ring_records.h"
#include "objects/rings.h"
#include "objects/stack.h"
#include "objects/stack_file_io.h"
#include "script/geometry.h"

// Writes a group to a stack file and reads it back, with its whole subtree of children. save puts
// down a tag byte, the object record, optional parts gated by bits in m_flags, then the children
// and an end tag; loadrecord reads the same sequence, so any change to order or gating must be
// made in both. The group's leading tag is read by whoever creates the object, not by load. Nested
// groups recurse through load, which counts depth in a file-wide counter, while saving shares the
// global scroll offset. Clipping travels separately, in the extended block.
constexpr uint32_t kTsGroupVersionUnicode = 7000;
// Files of exactly this version keep no formatted rectangle of their own.
constexpr uint32_t kTsGroupVersionNoMinRect = 1000;
// The group's section of the extended block: bit 0 is clipsToRect.
constexpr uint32_t kTsGroupExtendedClipsToRect = 0x01;
// Groups inside groups are read to kTsGroupNestingLimit levels at most:
// deeper nesting in a file is refused rather than run the reader's stack out.

static uint32_t s_group_load_depth = 0;

IO_stat TsGroup::save(TsSystemFileHandle *p_handle, uint32_t p_part, bool p_force_ext)
{
    IO_stat t_stat = IO_write_uint1(kTsObjectRecordGroup, p_handle);
    // Clipping is stored only in the extended block, so a group that clips forces that block for
    // itself. The children below get the caller's p_force_ext unchanged.
    if (t_stat == IO_NORMAL)
        t_stat = TsObject::save(p_handle, p_part, p_force_ext || m_clipstorect);
    if (t_stat == IO_NORMAL && (m_flags & kTsGroupFlagLabel) != 0)
    {
        // The target file version picks the label's encoding, and loadrecord makes the same choice
        // from p_version. Below 7000 the Unicode font flag tells which legacy form is used, so
        // that flag has to be in the object record written earlier.
        if (Tsstackfileversion >= kTsGroupVersionUnicode)
            t_stat = IO_write_stringref_new(m_label, true, 2, p_handle);
        else
            t_stat = IO_write_stringref_legacy(m_label, (m_font_flags & kTsFontFlagUnicode) != 0, 2, p_handle);
    }
    if (t_stat == IO_NORMAL && (m_flags & kTsGroupFlagMargins) != 0)
    {
        t_stat = IO_write_int2(m_left_margin, p_handle);
        if (t_stat == IO_NORMAL)
            t_stat = IO_write_int2(m_right_margin, p_handle);
        if (t_stat == IO_NORMAL)
            t_stat = IO_write_int2(m_top_margin, p_handle);
        if (t_stat == IO_NORMAL)
            t_stat = IO_write_int2(m_bottom_margin, p_handle);
    }
    if (t_stat != IO_NORMAL)
        return t_stat;

    // The children are stored unscrolled: everything written inside the
    // group adds its scroll.
    TsPoint t_offset = Tsgroupedobjectoffset;
    // Offsets accumulate through nested groups: an outer scroll of 30 and an inner one of 5 shift
    // the inner group's contents by 35. The object record above was written before this addition,
    // so this group's own scroll does not affect it.
    Tsgroupedobjectoffset.x = int16_t(Tsgroupedobjectoffset.x + m_hscrollpos);
    Tsgroupedobjectoffset.y = int16_t(Tsgroupedobjectoffset.y + m_vscrollpos);
    if ((m_flags & kTsGroupFlagBoundingRect) != 0)
    {
        // With a total offset of 30, a rectangle scrolled to x = -20 is stored as 10. Width and
        // height do not depend on scroll.
        t_stat = IO_write_int2(int16_t(m_minrect.x + Tsgroupedobjectoffset.x), p_handle);
        if (t_stat == IO_NORMAL)
            t_stat = IO_write_int2(int16_t(m_minrect.y + Tsgroupedobjectoffset.y), p_handle);
        if (t_stat == IO_NORMAL)
            t_stat = IO_write_uint2(uint16_t(m_minrect.width), p_handle);
        if (t_stat == IO_NORMAL)
            t_stat = IO_write_uint2(uint16_t(m_minrect.height), p_handle);
    }
    if (t_stat == IO_NORMAL)
        t_stat = savepropsets(p_handle);
    // The vertical scrollbar must go first: both are written as ordinary scrollbar records, and
    // loadrecord tells them apart by order alone.
    if (t_stat == IO_NORMAL && m_vscrollbar != nullptr)
        t_stat = m_vscrollbar->save(p_handle, p_part, p_force_ext);
    if (t_stat == IO_NORMAL && m_hscrollbar != nullptr)
        t_stat = m_hscrollbar->save(p_handle, p_part, p_force_ext);
    if (t_stat == IO_NORMAL)
        t_stat = TsRingSave(m_controls, p_handle, p_part, p_force_ext);
    // Restored even when a write above failed, since the offset is global and siblings saved later
    // would otherwise be shifted too.
    Tsgroupedobjectoffset = t_offset;
    if (t_stat == IO_NORMAL)
        t_stat = IO_write_uint1(kTsObjectRecordGroupEnd, p_handle);
    return t_stat;
}

IO_stat TsGroup::extendedsave(TsObjectOutputStream &p_stream, uint32_t p_part)
{
    // The flags fit in the tag itself, so the section's length is 0 and no data follows it.
    IO_stat t_stat = p_stream.WriteTag(m_clipstorect ? kTsGroupExtendedClipsToRect : 0, 0);
    if (t_stat == IO_NORMAL)
        t_stat = TsObject::extendedsave(p_stream, p_part);
    return t_stat;
}

IO_stat TsGroup::extendedload(TsObjectInputStream &p_stream, uint32_t p_version, uint32_t p_remaining)
{
    // Nothing left means the file holds no group section; m_clipstorect keeps its present value
    // and the base class still gets its turn.
    if (p_remaining == 0)
        return TsObject::extendedload(p_stream, p_version, 0);
    uint32_t t_flags = 0, t_length = 0, t_size = 0;
    IO_stat t_stat = p_stream.ReadTag(t_flags, t_length, t_size);
    if (t_stat != IO_NORMAL)
        return t_stat;
    // The sum is taken in 64 bits because a length of 0xFFFFFFFF plus a size of 4 would wrap to 3
    // in 32 bits and pass. The check also keeps the subtraction at the end from going below zero:
    // 20 remaining, length 4 and size 4 leave 12 for the base class.
    if (uint64_t(t_length) + t_size > p_remaining)
        return IO_ERROR;
    p_stream.Mark();
    m_clipstorect = (t_flags & kTsGroupExtendedClipsToRect) != 0;
    // Passes over whatever data the section carries, so a file with a longer group section still
    // loads.
    t_stat = p_stream.Skip(t_length);
    if (t_stat != IO_NORMAL)
        return t_stat;
    return TsObject::extendedload(p_stream, p_version, p_remaining - t_length - t_size);
}

// Rebuilds the formatted rectangle of a group read from a file that keeps
// none: the union of its visible children from its margin corner.
static void TsGroupComputeOldMinRect(TsGroup *p_group, TsRectangle &r_rect)
{
    const TsRectangle &t_rect = p_group->getrect();
    // The starting value is an empty rectangle at the margin corner, and it is the result when no
    // child is visible. A group at x = 10 with a left margin of 4 gives x = 14, width 0.
    r_rect = {int16_t(t_rect.x + p_group->getleftmargin()), int16_t(t_rect.y + p_group->gettopmargin()), 0, 0};
    TsControl *t_ring = p_group->getcontrols();
    if (t_ring == nullptr)
        return;
    bool t_first = true;
    TsControl *t_child = t_ring;
    do
    {
        if ((t_child->getflags() & kTsObjectFlagVisible) != 0)
        {
            // The first visible child replaces the corner instead of being joined to it. Children
            // {20, 20, 30, 10} and {60, 25, 10, 10} give {20, 20, 50, 15}.
            r_rect = t_first ? t_child->getrect() : TsU_union_rect(r_rect, t_child->getrect());
            t_first = false;
        }
        t_child = TsRingNext(t_child);
    } while (t_child != t_ring);
}

// Guards the recursion: loadrecord calls load for each nested group. Keeping the count here,
// around a single call, means it comes back down whichever of loadrecord's many returns is taken.
IO_stat TsGroup::load(TsSystemFileHandle *p_handle, uint32_t p_version)
{
    if (s_group_load_depth >= kTsGroupNestingLimit)
        return IO_ERROR;
    s_group_load_depth++;
    IO_stat t_stat = loadrecord(p_handle, p_version);
    s_group_load_depth--;
    return t_stat;
}

IO_stat TsGroup::loadrecord(TsSystemFileHandle *p_handle, uint32_t p_version)
{
    IO_stat t_stat = TsObject::load(p_handle, p_version);
    if (t_stat != IO_NORMAL)
        return t_stat;
    if ((m_flags & kTsGroupFlagGroupOnly) == 0)
        m_flags |= kTsGroupFlagShared;
    // Has to precede the label, whose legacy form is chosen by this flag.
    if ((m_font_flags & kTsFontFlagInheritedUnicode) != 0)
        m_font_flags |= kTsFontFlagUnicode;
    if ((m_flags & kTsGroupFlagLabel) != 0)
    {
        TsStringRef t_label = nullptr;
        if (p_version >= kTsGroupVersionUnicode)
            t_stat = IO_read_stringref_new(t_label, true, 2, p_handle);
        else
            t_stat = IO_read_stringref_legacy(t_label, (m_font_flags & kTsFontFlagUnicode) != 0, 2, p_handle);
        if (t_stat != IO_NORMAL)
            return t_stat;
        // The old label is released only once the new one has been read, so a failed read leaves
        // the old one in place. The member then takes over the reference held in t_label.
        TsValueRelease(m_label);
        m_label = t_label;
    }
    if ((m_flags & kTsGroupFlagMargins) != 0)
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
        // Margins equal to the default need no flag; with it cleared, a later save leaves these
        // four fields out.
        if (m_left_margin == defaultmargin && m_right_margin == defaultmargin && m_top_margin == defaultmargin &&
            m_bottom_margin == defaultmargin)
            m_flags &= ~kTsGroupFlagMargins;
    }
    if ((m_flags & kTsGroupFlagBoundingRect) != 0)
    {
        int16_t t_x, t_y;
        uint16_t t_width, t_height;
        t_stat = IO_read_int2(t_x, p_handle);
        if (t_stat == IO_NORMAL)
            t_stat = IO_read_int2(t_y, p_handle);
        if (t_stat == IO_NORMAL)
            t_stat = IO_read_uint2(t_width, p_handle);
        if (t_stat == IO_NORMAL)
            t_stat = IO_read_uint2(t_height, p_handle);
        if (t_stat != IO_NORMAL)
            return t_stat;
        m_minrect = {t_x, t_y, t_width, t_height};
    }
    t_stat = loadpropsets(p_handle, p_version);
    if (t_stat != IO_NORMAL)
        return t_stat;

    // Reads one tag per turn and hands the record after it to a new child, until the end tag or a
    // tag that makes no control.
    for (;;)
    {
        uint8_t t_tag;
        t_stat = IO_read_uint1(t_tag, p_handle);
        if (t_stat != IO_NORMAL)
            return t_stat;
        if (t_tag == kTsObjectRecordGroupEnd)
        {
            // The children must all be in the ring before their union can be taken, so this waits
            // for the end tag.
            if (p_version == kTsGroupVersionNoMinRect)
            {
                TsGroupComputeOldMinRect(this, m_minrect);
                const TsRectangle &r = m_rect;
                // When the computed rectangle matches the group's own exactly, the border and
                // opaque flags are dropped.
                if (r.x == m_minrect.x && r.y == m_minrect.y && r.width == m_minrect.width &&
                    r.height == m_minrect.height)
                    m_flags &= ~(kTsObjectFlagShowBorder | kTsObjectFlagOpaque);
            }
            return IO_NORMAL;
        }
        TsControl *t_child = t_tag == kTsObjectRecordGroup ? new TsGroup() : TsControlCreateForTag(t_tag);
        if (t_child == nullptr)
        {
            if (t_tag == kTsObjectRecordGroup)
                return IO_ERROR;
            // A tag the group does not hold is the caller's.
            return TsS_seek_cur(p_handle, -1);
        }
        t_child->setparent(this);
        t_stat = t_child->load(p_handle, p_version);
        if (t_stat != IO_NORMAL)
        {
            // This child is not yet in the ring or a scrollbar member, so it must be destroyed
            // here. Children attached earlier stay with the group.
            t_child->destroy();
            return t_stat;
        }
        if (t_tag == kTsObjectRecordGroup)
        {
            // A group inside a group is never a background.
            t_child->setflag(false, kTsGroupFlagShared);
            t_child->setflag(true, kTsGroupFlagGroupOnly);
        }
        if (t_tag == kTsObjectRecordScrollbar)
        {
            // With both scrollbar flags set, the first scrollbar record becomes the vertical one,
            // the second the horizontal one, and a third joins the ring as an ordinary child. With
            // only the horizontal flag set, the first goes there.
            if ((m_flags & kTsGroupFlagVScrollbar) != 0 && m_vscrollbar == nullptr)
            {
                m_vscrollbar = t_child;
                m_vscrollbar->allowmessages(false);
                m_scrollbarwidth = uint16_t(t_child->getrect().width);
                // The scrollbar follows the group's disabled state, whatever its own record said.
                m_vscrollbar->setflag((m_flags & kTsObjectFlagDisabled) != 0, kTsObjectFlagDisabled);
                continue;
            }
            if ((m_flags & kTsGroupFlagHScrollbar) != 0 && m_hscrollbar == nullptr)
            {
                m_hscrollbar = t_child;
                m_hscrollbar->allowmessages(false);
                m_hscrollbar->setflag((m_flags & kTsObjectFlagDisabled) != 0, kTsObjectFlagDisabled);
                continue;
            }
        }
        TsRingAppend(m_controls, t_child);
    }
}
