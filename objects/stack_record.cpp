// The stack record: the common object record, the stack's own fields by
// file version, the logical font table, the records of every card,
// control and clip it owns, and its substacks; and the stack's part of the
// extended block.

#include "objects/stack.h"

#include "objects/card.h"
#include "objects/control_kinds.h"
#include "objects/group.h"
#include "objects/logical_font_table.h"
#include "objects/object_globals.h"
#include "objects/object_stream.h"
#include "objects/ring_records.h"
#include "objects/rings.h"
#include "objects/stack_file_io.h"

// Format versions the stack record changes at.
constexpr uint32_t kTsStackVersionLabel = 1001;     // label and decorations stored
constexpr uint32_t kTsStackVersionFontTable = 1301; // the logical font table stored
// The reader compares with one less than this: version 2299 has the bits cleared, version 2300
// keeps them.
constexpr uint32_t kTsStackVersionNewFlags = 2300;  // before: the old flag bits cleared
// Both the writer and the reader compare with "up to and including", so 2699 still counts as old
// and 2700 does not.
constexpr uint32_t kTsStackVersionOldFormat = 2699; // up to: flag 0x40 marks old files
// From here up to 6999 the title is stored through the legacy UTF-8 calls; below 5500 it goes
// through the plain legacy ones.
constexpr uint32_t kTsStackVersionUTF8 = 5500;
constexpr uint32_t kTsStackVersionUnicode = 7000;

// A maximum size of 1280 x 1024 was the old way of saying "no limit".
constexpr uint16_t kTsStackOldMaxWidth = 1280;
// The two limits count only as a pair: 1280 x 1024 is turned into 65535 x 65535 on load, while
// 1280 x 900 is a real limit and stays.
constexpr uint16_t kTsStackOldMaxHeight = 1024;

// Moves the handle on by p_count bytes without keeping them. A count of zero succeeds, and a read
// that fails ends the skip with its status.
IO_stat TsStackFileSkip(TsSystemFileHandle *p_handle, uint32_t p_count)
{
    // Bytes in memory are passed over in place.
    const uint8_t *t_skipped;
    if (TsS_readdirect(p_handle, p_count, t_skipped))
        return IO_NORMAL;
    uint8_t t_buffer[4096];
    while (p_count != 0)
    {
        // The last chunk is cut to what is left, so nothing beyond p_count is consumed: 10000
        // bytes go as 4096, 4096 and 1808.
        uint32_t t_chunk = p_count < sizeof(t_buffer) ? p_count : uint32_t(sizeof(t_buffer));
        IO_stat t_stat = IO_read(t_buffer, t_chunk, p_handle);
        if (t_stat != IO_NORMAL)
            return t_stat;
        p_count -= t_chunk;
    }
    return IO_NORMAL;
}

// Hands back the bytes between p_start and the current position in a buffer that the caller then
// owns. The current position is the end of the range, so the call belongs right after the last
// byte wanted has been written or read. The results are reset first, so the early failures leave
// null and zero.
IO_stat TsStackFileReadBack(TsSystemFileHandle *p_handle, int64_t p_start, uint8_t *&r_bytes, uint32_t &r_length)
{
    r_bytes = nullptr;
    r_length = 0;
    int64_t t_end = TsS_tell(p_handle);
    // This has to come before the cast below, which would silently cut a longer range to 32 bits.
    // An end that lies before the start is refused as well.
    if (t_end < p_start || t_end - p_start > int64_t(UINT32_MAX))
        return IO_ERROR;
    uint32_t t_length = uint32_t(t_end - p_start);
    // An empty range is a success with a null pointer, so a caller must go by the status and the
    // length, not by the pointer.
    if (t_length == 0)
        return IO_NORMAL;
    IO_stat t_stat = TsS_seek_set(p_handle, p_start);
    if (t_stat != IO_NORMAL)
        return t_stat;
    // Bytes in memory are copied whole; any other handle reads them again.
    const uint8_t *t_in_place = nullptr;
    if (TsS_readdirect(p_handle, t_length, t_in_place))
    {
        void *t_copy = nullptr;
        // The copy gives the caller the same kind of result as the other path: a buffer of its
        // own, independent of the handle's memory.
        if (!TsMemoryAllocateCopy(t_in_place, t_length, t_copy))
            return IO_ERROR;
        r_bytes = static_cast<uint8_t *>(t_copy);
        r_length = t_length;
        return IO_NORMAL;
    }
    char *t_bytes = nullptr;
    t_stat = IO_read_counted_bytes(t_bytes, t_length, p_handle);
    if (t_stat != IO_NORMAL)
        return t_stat;
    r_bytes = reinterpret_cast<uint8_t *>(t_bytes);
    r_length = t_length;
    return IO_NORMAL;
}

// A string of the form a file of [p_version] keeps its versioned strings in,
// walked for its length or read.
static IO_stat TsStackReadVersionedString(TsStringRef &r_string, uint32_t p_version, TsSystemFileHandle *p_handle)
{
    return IO_read_stringref_new(r_string, p_version >= kTsStackVersionUnicode, 2, p_handle);
}

static IO_stat TsStackWriteVersionedString(TsStringRef p_string, TsSystemFileHandle *p_handle)
{
    // The form follows the global Tsstackfileversion, not a parameter as in the reader, so the
    // global must be set to the target version before a save starts. Writing and reading switch
    // form at the same version, 7000.
    return IO_write_stringref_new(p_string, Tsstackfileversion >= kTsStackVersionUnicode, 2, p_handle);
}

// Replaces [x_field] with [p_string] (taken over).
static void TsStackTakeString(TsStringRef &x_field, TsStringRef p_string)
{
    // The field takes over the caller's reference, so the caller must not release p_string
    // afterwards. A null string becomes a retained empty one, which keeps the field non-null for
    // the emptiness tests and the writers.
    TsValueRelease(x_field);
    x_field = p_string != nullptr ? p_string : TsValueRetain(kTsEmptyString);
}

// [SECTION] Writing

IO_stat TsStack::save(TsSystemFileHandle *p_handle, uint32_t p_part, bool p_force_ext)
{
    // The records below name their fonts by index into the table written
    // in this record; the caller empties it once the file is written.
    if (!TsLogicalFontTableBuild(this, p_part))
        return IO_ERROR;
    stopedit();

    // These bits tell the reader which optional fields follow, so they are brought into line with
    // the fields just before writing. A stale bit would make load_stack read a field that was not
    // written, or miss one, and everything after it would be misplaced. The decorations and
    // resizable bits are not recomputed here.
    setflag(m_linkatts != nullptr, kTsStackFlagLinkAtts);
    setflag(!TsStringIsEmpty(m_title), kTsStackFlagTitle);
    setflag(!TsStringIsEmpty(m_stackfiles), kTsStackFlagStackFiles);
    setflag(!TsNameIsEmpty(m_menubar), kTsStackFlagMenuBar);
    m_flags &= ~kTsStackFlagAlwaysZero;

    // This copy is taken after the bits above are set, and only its old-format bit is used again
    // when the flags are put back.
    uint32_t t_flags = m_flags;
    if (Tsstackfileversion <= kTsStackVersionOldFormat)
        m_flags |= kTsStackFlagOldFormat;
    // The rectangle is changed only for the length of the common record, so the live one is kept
    // here.
    TsRectangle t_rect = m_rect;
    // In the fullscreen state the record gets the rectangle held in m_old_rect instead of the
    // current one.
    if ((m_extendedstate & kTsStackExtendedFullscreen) != 0)
        m_rect = m_old_rect;
    // The scroll amount is added to whichever rectangle was chosen: a height of 400 with a scroll
    // of 24 is stored as 424.
    m_rect.height = uint16_t(m_rect.height + m_scroll);

    IO_stat t_stat = IO_write_uint1(kTsObjectRecordStack, p_handle);
    if (t_stat == IO_NORMAL)
        t_stat = TsObject::save(p_handle, p_part, true);
    // The restore comes before the status is tested, so a failed write also leaves the stack in
    // memory with its own rectangle and old-format bit.
    m_rect = t_rect;
    // The old-format mark was for the record only; the script bit the
    // common record sets stays.
    m_flags = (m_flags & ~kTsStackFlagOldFormat) | (t_flags & kTsStackFlagOldFormat);
    if (t_stat != IO_NORMAL)
        return t_stat;

    // Four reserved bytes: two empty legacy strings.
    t_stat = IO_write_cstring_legacy(nullptr, 2, p_handle);
    if (t_stat == IO_NORMAL)
        t_stat = IO_write_cstring_legacy(nullptr, 2, p_handle);
    if (t_stat == IO_NORMAL)
        t_stat = save_stack(p_handle, p_part, p_force_ext);
    return t_stat;
}

// Writes the colour and then its name. A null name is stored as an empty string, which
// TsStackLoadLinkColor turns back into null.
static IO_stat TsStackSaveLinkColor(const TsColor &p_color, TsStringRef p_name, TsSystemFileHandle *p_handle)
{
    IO_stat t_stat = IO_write_tscolor(p_color, p_handle);
    if (t_stat == IO_NORMAL)
        t_stat = TsStackWriteVersionedString(p_name != nullptr ? p_name : kTsEmptyString, p_handle);
    return t_stat;
}

// Writes the stack's own fields in exactly the order load_stack reads them. Nothing in the record
// names a field, so a change to the order or to a condition here needs the same change there. Each
// step runs only while the status is normal, so the first failure stops the output and is
// returned.
IO_stat TsStack::save_stack(TsSystemFileHandle *p_handle, uint32_t p_part, bool p_force_ext)
{
    IO_stat t_stat = IO_write_uint4(m_iconid, p_handle);
    if (t_stat == IO_NORMAL && (m_flags & kTsStackFlagTitle) != 0)
    {
        // The three forms and their version limits must match those in load_stack: 5499 uses the
        // legacy form, 5500 to 6999 the UTF-8 one, 7000 and later the new one.
        if (Tsstackfileversion >= kTsStackVersionUnicode)
            t_stat = IO_write_stringref_new(m_title, true, 2, p_handle);
        else if (Tsstackfileversion >= kTsStackVersionUTF8)
            t_stat = IO_write_stringref_legacy_utf8(m_title, 2, p_handle);
        else
            t_stat = IO_write_stringref_legacy(m_title, false, 2, p_handle);
    }
    if (t_stat == IO_NORMAL && (m_flags & kTsStackFlagDecorations) != 0)
    {
        t_stat = IO_write_uint2(m_decorations, p_handle);
        // The shape id follows only when bit 0x0020 is set and bit 0x8000 is clear: decorations of
        // 0x0020 bring it, 0x8020 and 0x0000 do not. The reader makes the same test on the value
        // it has just read.
        if (t_stat == IO_NORMAL && (m_decorations & 0x8020) == 0x0020)
            t_stat = IO_write_uint4(m_windowshapeid, p_handle);
    }
    if (t_stat == IO_NORMAL && (m_flags & kTsStackFlagResizable) != 0)
    {
        t_stat = IO_write_uint2(m_minwidth, p_handle);
        if (t_stat == IO_NORMAL)
            t_stat = IO_write_uint2(m_minheight, p_handle);
        if (t_stat == IO_NORMAL)
            t_stat = IO_write_uint2(m_maxwidth, p_handle);
        if (t_stat == IO_NORMAL)
            t_stat = IO_write_uint2(m_maxheight, p_handle);
    }
    // No flag covers this string, so it is written even when empty; the reader expects it at this
    // place in each record.
    if (t_stat == IO_NORMAL)
        t_stat = TsStackWriteVersionedString(m_externals, p_handle);
    // The table has to precede the cards and controls, whose records refer to fonts by index into
    // it.
    if (t_stat == IO_NORMAL)
        t_stat = TsLogicalFontTableSave(p_handle, Tsstackfileversion);
    if (t_stat == IO_NORMAL && (m_flags & kTsStackFlagStackFiles) != 0)
        t_stat = TsStackWriteVersionedString(m_stackfiles, p_handle);
    if (t_stat == IO_NORMAL && (m_flags & kTsStackFlagMenuBar) != 0)
        t_stat = IO_write_nameref_new(m_menubar, Tsstackfileversion >= kTsStackVersionUnicode, 2, p_handle);
    // Testing the pointer agrees with the flag the reader tests, because save sets that flag from
    // this same pointer.
    if (t_stat == IO_NORMAL && m_linkatts != nullptr)
    {
        t_stat = TsStackSaveLinkColor(m_linkatts->color, m_linkatts->colorname, p_handle);
        if (t_stat == IO_NORMAL)
            t_stat = TsStackSaveLinkColor(m_linkatts->hilitecolor, m_linkatts->hilitecolorname, p_handle);
        if (t_stat == IO_NORMAL)
            t_stat = TsStackSaveLinkColor(m_linkatts->visitedcolor, m_linkatts->visitedcolorname, p_handle);
        if (t_stat == IO_NORMAL)
            t_stat = IO_write_uint1(m_linkatts->underline, p_handle);
    }
    if (t_stat == IO_NORMAL)
        t_stat = savepropsets(p_handle);
    // The reader takes no counts for these lists; it tells the records apart by their leading tag
    // byte.
    if (t_stat == IO_NORMAL)
        t_stat = TsRingSave(m_cards, p_handle, p_part, p_force_ext);
    if (t_stat == IO_NORMAL)
        t_stat = TsRingSave(m_controls, p_handle, p_part, p_force_ext);
    // The clip rings are held as plain objects, and load_stack fills both with TsOpaqueClip, which
    // is what makes this cast hold.
    if (t_stat == IO_NORMAL)
        t_stat = TsRingSave(static_cast<TsOpaqueClip *>(m_aclips), p_handle, p_part, p_force_ext);
    if (t_stat == IO_NORMAL)
        t_stat = TsRingSave(static_cast<TsOpaqueClip *>(m_vclips), p_handle, p_part, p_force_ext);
    // Substacks must come last: a stack tag is what ends load_stack's loop, and load_substacks
    // carries on from there.
    if (t_stat == IO_NORMAL)
        t_stat = TsRingSave(m_substacks, p_handle, p_part, p_force_ext);
    return t_stat;
}

// The stack adds no data of its own, but still writes an empty tag, because extendedload reads one
// before it passes the rest to the common object.
IO_stat TsStack::extendedsave(TsObjectOutputStream &p_stream, uint32_t p_part)
{
    IO_stat t_stat = p_stream.WriteTag(0, 0);
    if (t_stat == IO_NORMAL)
        t_stat = TsObject::extendedsave(p_stream, p_part);
    return t_stat;
}

// Takes the stack's tag and body off the front of the block and leaves the rest to the common
// object. With 20 bytes remaining, a tag size of 4 and a length of 6, the common object gets 10.
IO_stat TsStack::extendedload(TsObjectInputStream &p_stream, uint32_t p_version, uint32_t p_remaining)
{
    // An empty block has no stack tag to read, so it goes straight to the common object.
    if (p_remaining == 0)
        return TsObject::extendedload(p_stream, p_version, 0);
    uint32_t t_flags = 0, t_length = 0, t_size = 0;
    IO_stat t_stat = p_stream.ReadTag(t_flags, t_length, t_size);
    if (t_stat != IO_NORMAL)
        return t_stat;
    // The sum is made in 64 bits so that two large values cannot wrap round and pass. The test
    // also keeps the subtraction at the end from going below zero.
    if (uint64_t(t_length) + t_size > p_remaining)
        return IO_ERROR;
    p_stream.Mark();
    if ((t_flags & 1) != 0)
    {
        uint32_t t_ignored;
        t_stat = p_stream.ReadU32(t_ignored);
        if (t_stat != IO_NORMAL)
            return t_stat;
    }
    // The full length is passed even when four bytes were read above, which relies on Skip
    // counting from the mark. Body data not understood here is passed over this way.
    t_stat = p_stream.Skip(t_length);
    if (t_stat != IO_NORMAL)
        return t_stat;
    return TsObject::extendedload(p_stream, p_version, p_remaining - t_length - t_size);
}

// [SECTION] Reading

IO_stat TsStack::load(TsSystemFileHandle *p_handle, uint32_t p_version, uint8_t p_tag)
{
    // The caller has already consumed the tag byte and passes it in; reading it again here would
    // shift the whole record.
    if (p_tag != kTsObjectRecordStack)
        return IO_ERROR;
    // A stack's controls repeat a few names: each is hashed once.
    IO_NameCacheScope t_names;
    // The common record comes first because load_stack decides by m_flags which optional fields to
    // read.
    IO_stat t_stat = TsObject::load(p_handle, p_version);
    if (t_stat != IO_NORMAL)
        return t_stat;
    uint32_t t_reserved;
    // The two empty legacy strings that save writes are taken here as one four-byte number and
    // dropped.
    t_stat = IO_read_uint4(t_reserved, p_handle);
    // The stack's own id is its counter: the notes start after it. When no
    // two records read held one id, all of them below the counter, the id
    // check would change nothing.
    TsObjectIdNotes t_ids(getid() < UINT32_MAX ? getid() + 1 : UINT32_MAX);
    // The notes object must exist before this call, since the ids are gathered while the nested
    // records load. Its start value is capped so that an id of UINT32_MAX does not wrap to zero.
    if (t_stat == IO_NORMAL)
        t_stat = load_stack(p_handle, p_version);
    // The full id pass runs only after a complete load whose notes do not prove the ids distinct.
    // Substacks are not covered here; load_substacks loads each through its own call to load.
    if (t_stat == IO_NORMAL && !t_ids.AllDistinct())
        ensureuniqueids();
    return t_stat;
}

static IO_stat TsStackLoadLinkColor(TsColor &r_color, TsStringRef &r_name, uint32_t p_version,
                                    TsSystemFileHandle *p_handle)
{
    IO_stat t_stat = IO_read_tscolor(r_color, p_handle);
    if (t_stat != IO_NORMAL)
        return t_stat;
    TsStringRef t_name = nullptr;
    t_stat = TsStackReadVersionedString(t_name, p_version, p_handle);
    if (t_stat != IO_NORMAL)
        return t_stat;
    // An empty name is no name.
    if (TsStringIsEmpty(t_name))
    {
        // The empty string still holds a reference, which would be lost if the pointer were simply
        // set to null.
        TsValueRelease(t_name);
        t_name = nullptr;
    }
    r_name = t_name;
    return IO_NORMAL;
}

// Reads what save_stack writes, with the gaps of older versions, and then the cards, clips and
// controls. A failure returns at once and leaves the fields read so far in place, so the caller
// has to discard the stack, as load_substacks does.
IO_stat TsStack::load_stack(TsSystemFileHandle *p_handle, uint32_t p_version)
{
    if (p_version <= kTsStackVersionOldFormat)
        m_flags |= kTsStackFlagOldFormat;
    if (Tstranslatechars != 0)
        setstate(true, kTsStackStateTranslateChars);

    IO_stat t_stat = IO_read_uint4(m_iconid, p_handle);
    if (t_stat != IO_NORMAL)
        return t_stat;
    if (p_version < kTsStackVersionLabel)
    {
        m_flags &= ~(kTsStackFlagTitle | kTsStackFlagDecorations);
        // The mask clears the bits 0x08000160 and leaves the others as they are.
        m_flags &= 0xF7FFFE9F;
    }
    else
    {
        if ((m_flags & kTsStackFlagTitle) != 0)
        {
            TsStringRef t_title = nullptr;
            if (p_version >= kTsStackVersionUnicode)
                t_stat = IO_read_stringref_new(t_title, true, 2, p_handle);
            else if (p_version >= kTsStackVersionUTF8)
                t_stat = IO_read_stringref_legacy_utf8(t_title, 2, p_handle);
            else
                t_stat = IO_read_stringref_legacy(t_title, false, 2, p_handle);
            if (t_stat != IO_NORMAL)
                return t_stat;
            TsStackTakeString(m_title, t_title);
        }
        if ((m_flags & kTsStackFlagDecorations) != 0)
        {
            t_stat = IO_read_uint2(m_decorations, p_handle);
            // The decorations must be read first, as their value decides whether four more bytes
            // belong to this field.
            if (t_stat == IO_NORMAL && (m_decorations & 0x8020) == 0x0020)
                t_stat = IO_read_uint4(m_windowshapeid, p_handle);
            if (t_stat != IO_NORMAL)
                return t_stat;
        }
        if (p_version <= kTsStackVersionNewFlags - 1)
            m_flags &= 0xF7FFFE9F;
    }
    if ((m_flags & kTsStackFlagResizable) != 0)
    {
        t_stat = IO_read_uint2(m_minwidth, p_handle);
        if (t_stat == IO_NORMAL)
            t_stat = IO_read_uint2(m_minheight, p_handle);
        if (t_stat == IO_NORMAL)
            t_stat = IO_read_uint2(m_maxwidth, p_handle);
        if (t_stat == IO_NORMAL)
            t_stat = IO_read_uint2(m_maxheight, p_handle);
        if (t_stat != IO_NORMAL)
            return t_stat;
        if (m_maxwidth == kTsStackOldMaxWidth && m_maxheight == kTsStackOldMaxHeight)
            m_maxwidth = m_maxheight = 65535;
    }
    TsStringRef t_externals = nullptr;
    t_stat = TsStackReadVersionedString(t_externals, p_version, p_handle);
    if (t_stat != IO_NORMAL)
        return t_stat;
    TsStackTakeString(m_externals, t_externals);

    if (p_version >= kTsStackVersionFontTable)
    {
        // The stack's own font index comes before the table it names.
        t_stat = TsLogicalFontTableLoad(p_handle, p_version);
        if (t_stat != IO_NORMAL)
            return t_stat;
        // The common record left only an index, in a static shared by all objects. It is resolved
        // now, as soon as the table is in and before the cards and controls below load their own
        // records. Clearing the flag marks the index as dealt with.
        if ((m_flags & kTsObjectFlagFontRecord) != 0)
        {
            m_flags &= ~kTsObjectFlagFontRecord;
            loadfontattrs(TsObject::s_last_font_index);
        }
    }
    if ((m_flags & kTsStackFlagStackFiles) != 0)
    {
        TsStringRef t_files = nullptr;
        t_stat = TsStackReadVersionedString(t_files, p_version, p_handle);
        if (t_stat != IO_NORMAL)
            return t_stat;
        TsStackTakeString(m_stackfiles, t_files);
    }
    if ((m_flags & kTsStackFlagMenuBar) != 0)
    {
        TsNameRef t_menubar = nullptr;
        t_stat = IO_read_nameref_new(t_menubar, p_version >= kTsStackVersionUnicode, 2, p_handle);
        if (t_stat != IO_NORMAL)
            return t_stat;
        // The old name is released only after the new one has been read, so a failed read leaves
        // the menu bar name intact.
        TsValueRelease(m_menubar);
        m_menubar = t_menubar;
    }
    if ((m_flags & kTsStackFlagLinkAtts) != 0)
    {
        void *t_block;
        if (!TsMemoryNew(sizeof(TsLinkAtts), t_block))
            return IO_ERROR;
        TsLinkAtts *t_atts = static_cast<TsLinkAtts *>(t_block);
        *t_atts = TsLinkAtts{};
        // The stack gets the block before it is filled, so the early returns below do not lose it.
        // Names not yet read are still null from the reset above.
        setlinkatts(t_atts);
        t_stat = TsStackLoadLinkColor(t_atts->color, t_atts->colorname, p_version, p_handle);
        if (t_stat == IO_NORMAL)
            t_stat = TsStackLoadLinkColor(t_atts->hilitecolor, t_atts->hilitecolorname, p_version, p_handle);
        if (t_stat == IO_NORMAL)
            t_stat = TsStackLoadLinkColor(t_atts->visitedcolor, t_atts->visitedcolorname, p_version, p_handle);
        if (t_stat == IO_NORMAL)
            t_stat = IO_read_uint1(t_atts->underline, p_handle);
        if (t_stat != IO_NORMAL)
            return t_stat;
    }
    t_stat = loadpropsets(p_handle, p_version);
    if (t_stat != IO_NORMAL)
        return t_stat;

    // Each pass reads one tag byte and the record it announces. No count or end mark is expected:
    // the first tag that is no card, clip or control ends the loop, while a failed tag read is an
    // error.
    for (;;)
    {
        uint8_t t_tag;
        t_stat = IO_read_uint1(t_tag, p_handle);
        if (t_stat != IO_NORMAL)
            return t_stat;
        if (t_tag == kTsObjectRecordCard)
        {
            TsCard *t_card = new TsCard();
            if (t_card == nullptr)
                return IO_ERROR;
            // A child knows its parent before it loads but joins its list only afterwards, so one
            // that fails can be destroyed without being unlinked. Clips and controls below follow
            // the same order.
            t_card->setparent(this);
            t_stat = t_card->load(p_handle, p_version);
            if (t_stat != IO_NORMAL)
            {
                t_card->destroy();
                return t_stat;
            }
            appendcard(t_card);
            continue;
        }
        if (t_tag == kTsObjectRecordAudioClip || t_tag == kTsObjectRecordVideoClip)
        {
            TsOpaqueClip *t_clip = new TsOpaqueClip(t_tag == kTsObjectRecordAudioClip ? kTsObjectTypeAudioClip
                                                                                       : kTsObjectTypeVideoClip);
            if (t_clip == nullptr)
                return IO_ERROR;
            t_clip->setparent(this);
            t_stat = t_clip->load(p_handle, p_version);
            if (t_stat != IO_NORMAL)
            {
                t_clip->destroy();
                return t_stat;
            }
            if (t_tag == kTsObjectRecordAudioClip)
                TsRingAppend(m_aclips, static_cast<TsObject *>(t_clip));
            else
                TsRingAppend(m_vclips, static_cast<TsObject *>(t_clip));
            continue;
        }
        TsControl *t_control = t_tag == kTsObjectRecordGroup ? new TsGroup() : TsControlCreateForTag(t_tag);
        if (t_control == nullptr)
        {
            // A null control has two meanings: for a group tag the object could not be made, while
            // for other tags the factory does not know the tag, which is the normal end.
            if (t_tag == kTsObjectRecordGroup)
                return IO_ERROR;
            // Any other tag ends the stack; the caller reads it again.
            t_stat = TsS_seek_cur(p_handle, -1);
            // This is the loop's one successful exit, so a stack that has loaded has a usable
            // m_old_rect, the rectangle save writes in the fullscreen state.
            m_old_rect = m_rect;
            return t_stat;
        }
        t_control->setparent(this);
        t_stat = t_control->load(p_handle, p_version);
        if (t_stat != IO_NORMAL)
        {
            t_control->destroy();
            return t_stat;
        }
        appendcontrol(t_control);
    }
}

// Reads stack records one after another until another tag turns up. It expects the handle to stand
// on a tag byte, which is where load leaves it.
IO_stat TsStack::load_substacks(TsSystemFileHandle *p_handle, uint32_t p_version)
{
    for (;;)
    {
        uint8_t t_tag;
        IO_stat t_stat = IO_read_uint1(t_tag, p_handle);
        if (t_stat != IO_NORMAL)
            return t_stat;
        // The byte belongs to whatever follows, so the handle steps back and the caller finds the
        // tag unread.
        if (t_tag != kTsObjectRecordStack)
            return TsS_seek_cur(p_handle, -1);
        TsStack *t_stack = new TsStack();
        if (t_stack == nullptr)
            return IO_ERROR;
        t_stack->setparent(this);
        t_stat = t_stack->load(p_handle, p_version, t_tag);
        if (t_stat != IO_NORMAL)
        {
            // Only the substack that failed is destroyed; those loaded before it stay in the ring.
            t_stack->destroy();
            return t_stat;
        }
        TsRingAppend(m_substacks, t_stack);
        // This waits until the substack is complete and linked in, with its cards and controls all
        // loaded.
        t_stack->checksharedgroups();
    }
}
