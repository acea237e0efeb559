// The card record: the common object record, the property sets and one
// layer entry per control shown, bottom first; and, for pickles, the
// records of the controls the entries name.

#include "objects/card.h"

#include "objects/control_kinds.h"
#include "objects/group.h"
#include "objects/object_globals.h"
#include "objects/rings.h"
#include "objects/stack.h"
#include "objects/stack_file_io.h"

// Files older than this store every card opaque.
constexpr uint32_t kTsCardVersionOpaque = 2700;

// Writes the record tag, the base object record, the property sets and the layer entries, in that
// order. load reads the same sequence but starts after the tag, which its caller must already have
// consumed. The first step that fails stops the save and its status is returned.
IO_stat TsCard::save(TsSystemFileHandle *p_handle, uint32_t p_part, bool p_force_ext)
{
    IO_stat t_stat = IO_write_uint1(kTsObjectRecordCard, p_handle);
    if (t_stat != IO_NORMAL)
        return t_stat;
    // For an old file version the opaque flag is set just while the base record is written. The
    // saved copy of the flags goes back afterwards, on failure too, so saving does not change the
    // flags of the card in memory.
    uint32_t t_flags = m_flags;
    bool t_old = Tsstackfileversion < kTsCardVersionOpaque;
    if (t_old)
        m_flags |= kTsObjectFlagOpaque;
    t_stat = TsObject::save(p_handle, p_part, p_force_ext);
    if (t_old)
    {
        m_flags = t_flags;
        m_ink = 3;
    }
    if (t_stat == IO_NORMAL)
        t_stat = savepropsets(p_handle);
    if (t_stat == IO_NORMAL && m_layers != nullptr)
    {
        TsObjptr *t_entry = m_layers;
        // The entries form a ring with no null end, so the walk stops on coming back to the head.
        // A null head means no entries and is tested before the loop.
        do
        {
            t_stat = t_entry->save(p_handle, p_part);
            t_entry = t_entry->next();
        } while (t_stat == IO_NORMAL && t_entry != m_layers);
    }
    return t_stat;
}

IO_stat TsCard::load(TsSystemFileHandle *p_handle, uint32_t p_version)
{
    IO_stat t_stat = TsObject::load(p_handle, p_version);
    if (t_stat != IO_NORMAL)
        return t_stat;
    if (p_version < kTsCardVersionOpaque)
    {
        m_flags |= kTsObjectFlagOpaque;
        m_ink = 3;
    }
    m_rect.y = 0;
    t_stat = loadpropsets(p_handle, p_version);
    if (t_stat != IO_NORMAL)
        return t_stat;
    // No entry count is stored: entries are read until a byte with another tag turns up. A failed
    // read of that byte fails the whole load, so something must follow the card's record.
    for (;;)
    {
        uint8_t t_tag;
        t_stat = IO_read_uint1(t_tag, p_handle);
        if (t_stat != IO_NORMAL)
            return t_stat;
        // The tag belongs to the next record, so the handle steps back one byte for whoever reads
        // it.
        if (t_tag != kTsObjectRecordLayerEntry)
            return TsS_seek_cur(p_handle, -1);
        TsObjptr *t_entry = new TsObjptr();
        if (t_entry == nullptr)
            return IO_ERROR;
        t_stat = t_entry->load(p_handle);
        if (t_stat != IO_NORMAL)
        {
            delete t_entry;
            return t_stat;
        }
        t_entry->setparent(this);
        TsRingAppend(m_layers, t_entry);
        layerschanged();
    }
}

// Writes one control record per entry in ring order, with no count and no link back to the entry.
// An entry whose control cannot be found fails the save, since skipping it would shift the later
// records onto the wrong entries.
IO_stat TsCard::saveobjects(TsSystemFileHandle *p_handle, uint32_t p_part)
{
    if (m_layers == nullptr)
        return IO_NORMAL;
    TsObjptr *t_entry = m_layers;
    do
    {
        TsControl *t_control = t_entry->getref();
        if (t_control == nullptr)
            return IO_ERROR;
        IO_stat t_stat = t_control->save(p_handle, p_part, false);
        if (t_stat != IO_NORMAL)
            return t_stat;
        t_entry = t_entry->next();
    } while (t_entry != m_layers);
    return IO_NORMAL;
}

// Needs the ring that load built: it reads exactly one control per entry and pairs them by
// position, matching saveobjects.
IO_stat TsCard::loadobjects(TsSystemFileHandle *p_handle, uint32_t p_version)
{
    if (m_layers == nullptr)
        return IO_NORMAL;
    TsObjptr *t_entry = m_layers;
    do
    {
        uint8_t t_tag;
        IO_stat t_stat = IO_read_uint1(t_tag, p_handle);
        if (t_stat != IO_NORMAL)
            return t_stat;
        TsControl *t_control = t_tag == kTsObjectRecordGroup ? new TsGroup() : TsControlCreateForTag(t_tag);
        if (t_control == nullptr)
            return IO_ERROR;
        t_control->setparent(this);
        t_stat = t_control->load(p_handle, p_version);
        if (t_stat != IO_NORMAL)
        {
            // No entry refers to the control yet, so it must be destroyed here or it would leak.
            // Controls read before it stay with their entries.
            t_control->destroy();
            return t_stat;
        }
        t_entry->setref(t_control);
        t_entry = t_entry->next();
    } while (t_entry != m_layers);
    return IO_NORMAL;
}

IO_stat TsCard::extendedsave(TsObjectOutputStream &p_stream, uint32_t p_part)
{
    return defaultextendedsave(p_stream, p_part);
}

IO_stat TsCard::extendedload(TsObjectInputStream &p_stream, uint32_t p_version, uint32_t p_remaining)
{
    return defaultextendedload(p_stream, p_version, p_remaining);
}
