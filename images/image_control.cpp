// The image control's fields, copying, its record in stack files (the data
// after the common object record and the image's part of the extension),
// and the stored data it holds.

#include "images/image_control.h"

#include "images/paint_rep.h"

#include "images/image_loader.h"
#include "images/image_rep_kinds.h"
#include "images/magnifier.h"
#include "objects/input_events.h"
#include "objects/names.h"
#include "objects/object_globals.h"
#include "objects/object_stream.h"
#include "objects/stack.h"
#include "objects/stack_file_io.h"

#include <cstring>

// Versions the record changes at.
constexpr uint32_t kTsImageVersionUnicode = 7000;
// Only records of exactly this version have their colour table searched for a black entry in
// loaddata.
constexpr uint32_t kTsImageVersionNoBlack = 1400;
// Records below this version have no separate blend level: save packs the opacity into the ink
// byte and load takes it out again.
constexpr uint32_t kTsImageVersionOldInk = 2700;
constexpr uint8_t kTsImageInkBlend = 29;
constexpr uint8_t kTsImageInkOldBlend = 18;

// Colour-set masks by colour count 0 to 7.
static const uint16_t kTsImageColorMasks[8] = {0x0000, 0x0001, 0x0003, 0x0007, 0x000f, 0x001f, 0x003f, 0x007f};

// [SECTION] Lifetime

TsImage::TsImage()
{
    m_flags &= ~uint32_t(0x00000020 | 0x00002000);
}

// The copy has its own stored data but shares the rep by a reference. Members not set here start
// at their defaults: no registered objects, no open count, no flip or transform, no held colours.
// The frame goes back to 0.
TsImage::TsImage(const TsImage &p_source) : TsControl(p_source)
{
    if (p_source.m_compressed != nullptr && !TsImageCopyCompressedBitmap(p_source.m_compressed, m_compressed))
        m_compressed = nullptr;
    if (p_source.m_rep != nullptr)
        m_rep = p_source.m_rep->Retain();
    if (p_source.m_filename != nullptr)
        m_filename = TsValueRetain(p_source.m_filename);
    m_xhot = p_source.m_xhot;
    m_yhot = p_source.m_yhot;
    m_angle = p_source.m_angle;
    m_repeat_count = p_source.m_repeat_count;
    m_resize_quality = p_source.m_resize_quality;
    m_center_x = p_source.m_center_x;
    m_center_y = p_source.m_center_y;
    m_center_width = p_source.m_center_width;
    m_center_height = p_source.m_center_height;
    m_current_frame = 0;
}

// The registered objects are told after the base class has agreed to the deletion; when it
// refuses, the list stays as it was and the image goes on being shown.
bool TsImage::del()
{
    if (!TsControl::del())
        return false;
    notifyneeds(true);
    return true;
}

TsImage::~TsImage()
{
    // Open uses are given back first, while the rep is still held. The loop relies on closeimage
    // lowering m_image_open by its call.
    while (m_image_open != 0)
        closeimage();
    // Also needed here for an image destroyed without del having run; after a successful del the
    // list has already been emptied.
    notifyneeds(true);
    // The animation timer and the marquee of a paint selection share this one message, so either
    // state is a reason to cancel it. A message left queued would reach a destroyed object.
    if (m_timer_pending || getstate(kTsImageStatePaintSelection) != 0)
        TsObjectInputCancelMessages(this, TsM_internal);
    if (getstate(kTsImageStateMagnify) != 0)
        TsObjectInputCancelMessages(this, TsM_internal2);
    if (Tsmagimage == this)
        Tsmagimage = nullptr;
    // The paint globals never name a destroyed image.
    if (Tseditingimage == this)
        Tseditingimage = nullptr;
    if (Tsactiveimage == this)
        Tsactiveimage = nullptr;
    // Gives back the one reference the image holds; copies of this image hold their own and keep
    // the rep alive.
    if (m_rep != nullptr)
        m_rep->Release();
    TsImageFreeCompressedBitmap(m_compressed);
    if (m_filename != nullptr)
        TsValueRelease(m_filename);
    freeheld();
}

TsControl *TsImage::clone(bool p_attach, uint16_t p_position, bool p_invisible)
{
    TsImage *t_copy = new TsImage(*this);
    if (t_copy == nullptr)
        return nullptr;
    if (p_attach)
        t_copy->attach(p_position, p_invisible);
    return t_copy;
}

TsControl *TsImageCreateControl()
{
    return new TsImage();
}

// Frees the held colours, names and pattern ids and resets their counts, so it can run again at
// once without effect. It treats the arrays as owned: while save has them pointing at the
// control's own arrays it must not be called.
void TsImage::freeheld()
{
    for (uint32_t i = 0; m_held_names != nullptr && i < m_held_count; i++)
        if (m_held_names[i] != nullptr)
            TsValueRelease(m_held_names[i]);
    TsMemoryDeleteArray(m_held_names);
    TsMemoryDeleteArray(m_held_colors);
    TsMemoryDeleteArray(m_held_patterns);
    m_held_names = nullptr;
    m_held_colors = nullptr;
    m_held_patterns = nullptr;
    m_held_count = 0;
    m_held_flags = 0;
    m_held_pattern_count = 0;
    m_have_held = false;
}

// [SECTION] Data

bool TsImage::setcompressedbitmap(const TsImageCompressedBitmap *p_compressed)
{
    // Removing the data also clears the bits that describe it. The keep mask 0xffb07fff leaves out
    // 0x004f8000: the compression bits, the file name bit, the no-black bit and the true colour
    // bit. The data size and repeat count bits are outside that set and stay.
    if (p_compressed == nullptr)
    {
        setrep(nullptr);
        TsImageFreeCompressedBitmap(m_compressed);
        m_compressed = nullptr;
        m_flags &= kTsImageDataFlagsKeep;
        return true;
    }
    // The new rep and the copy of the data are both made before any member changes, so each
    // failure path can return with the image as it was.
    TsImageRep *t_rep = nullptr;
    bool t_made = false;
    switch (p_compressed->compression)
    {
    case kTsImageCompressionMetafile:
        t_made = p_compressed->data != nullptr && TsImageRepGetVector(p_compressed->data, p_compressed->size, t_rep);
        break;
    case kTsImageCompressionGIF:
    case kTsImageCompressionJPEG:
    case kTsImageCompressionPNG:
        t_made = p_compressed->data != nullptr && TsImageRepGetResident(p_compressed->data, p_compressed->size, t_rep);
        break;
    // Run-length data is described by several fields (planes, colours, mask, size), so its rep is
    // made from the whole record; the other kinds need just their bytes.
    case kTsImageCompressionRLE:
        t_made = TsImageRepGetCompressed(p_compressed, t_rep);
        break;
    default:
        return false;
    }
    TsImageCompressedBitmap *t_copy = nullptr;
    // When no rep was made the copy is not tried. When the copy fails, the rep made above is the
    // one thing to give back.
    if (!t_made || !TsImageCopyCompressedBitmap(p_compressed, t_copy))
    {
        if (t_rep != nullptr)
            t_rep->Release();
        return false;
    }
    setrep(t_rep);
    // The current rep keeps its own reference from setrep; this drops the one obtained above.
    t_rep->Release();
    TsImageFreeCompressedBitmap(m_compressed);
    m_compressed = t_copy;
    m_flags &= kTsImageDataFlagsKeep;
    // The compression value is itself the set of flag bits: loaddata gets it back by masking the
    // flags with kTsImageFlagCompressionMask.
    m_flags |= p_compressed->compression;
    // Run-length data without a colour table holds direct colours. The bit tells loaddata to read
    // one block, where a colour count of 0 to 8 without it would mean one plane per colour.
    if (p_compressed->compression == kTsImageCompressionRLE && p_compressed->color_count == 0)
        m_flags |= kTsImageFlagTrueColorRLE;
    // Stored data replaces a referenced file. The file name bit went with the mask above, and the
    // name has to go with it.
    if (m_filename != nullptr)
    {
        TsValueRelease(m_filename);
        m_filename = nullptr;
    }
    return true;
}

void TsImage::getgeometry(uint32_t &r_width, uint32_t &r_height) const
{
    // Both conditions are needed: with crop-resize on but no edge being dragged, the rep's own
    // size is still the answer. During the drag the control's rectangle changes while the pixels
    // do not, hence the saved size.
    if (getstate(kTsImageStateCropResize) != 0 && getstate(kTsImageStateSizing) != 0)
    {
        r_width = m_saved_width;
        r_height = m_saved_height;
        return;
    }
    if (getsourcegeometry(r_width, r_height))
        return;
    r_width = m_rect.width;
    r_height = m_rect.height;
}

bool TsImage::getsourcegeometry(uint32_t &r_width, uint32_t &r_height) const
{
    return m_rep != nullptr && m_rep->GetGeometry(r_width, r_height);
}

uint32_t TsImage::getcompression() const
{
    return m_rep != nullptr ? m_rep->GetDataCompression() : 0;
}

// Locks the frame at scale 1.0, copies it, and unlocks it whether or not the copy succeeded. The
// bitmap handed back is the caller's and does not depend on the lock.
bool TsImage::decodebitmap(TsImageBitmap *&r_bitmap) const
{
    if (m_rep == nullptr)
        return false;
    uint32_t t_count = m_rep->GetFrameCount();
    // A frame number outside the rep's range falls back to 0. With 5 frames, 3 gives frame 3 while
    // 7 or -1 gives frame 0; a rep of one frame gives 0 for any number.
    uint32_t t_index = t_count > 1 && m_current_frame > 0 && uint32_t(m_current_frame) < t_count ? uint32_t(m_current_frame) : 0;
    TsBitmapFrame *t_frame = nullptr;
    if (!m_rep->LockBitmapFrame(t_index, 1.0, t_frame))
        return false;
    bool t_ok = t_frame->image != nullptr && TsImageCopyBitmap(t_frame->image, r_bitmap);
    m_rep->UnlockBitmapFrame(t_index, t_frame);
    return t_ok;
}

// [SECTION] The record

// A counted block: its unsigned 32-bit size, then that many bytes. A size
// beyond what the file still holds is refused before anything is made.
static IO_stat TsImageReadBlock(TsSystemFileHandle *p_handle, uint8_t *&r_bytes, uint32_t &r_size)
{
    // The results are cleared first, so a caller that frees its record after a failure finds null
    // here and not a stale pointer.
    r_bytes = nullptr;
    r_size = 0;
    uint32_t t_size;
    IO_stat t_stat = IO_read_uint4(t_size, p_handle);
    // A size of 0 is a valid empty block: the status is normal and the bytes stay null.
    // TsImageWriteBlock writes missing data this way.
    if (t_stat != IO_NORMAL || t_size == 0)
        return t_stat;
    int64_t t_total = TsS_fsize(p_handle);
    int64_t t_at = TsS_tell(p_handle);
    // With a file of 5000 bytes read up to 4200, a size of 1000 is refused because 800 remain.
    // When the length or the position is negative the check is passed over and a short read is
    // caught below.
    if (t_total >= 0 && t_at >= 0 && int64_t(t_size) > t_total - t_at)
        return IO_ERROR;
    void *t_block = nullptr;
    if (!TsMemoryAllocate(t_size, t_block))
        return IO_ERROR;
    t_stat = IO_read(t_block, t_size, p_handle);
    if (t_stat != IO_NORMAL)
    {
        TsMemoryDeallocate(t_block);
        return IO_ERROR;
    }
    r_bytes = static_cast<uint8_t *>(t_block);
    r_size = t_size;
    return IO_NORMAL;
}

// Null bytes are written as a size of 0 whatever [p_size] says, so the reader finds a complete
// block. The mask in save depends on this.
static IO_stat TsImageWriteBlock(TsSystemFileHandle *p_handle, const uint8_t *p_bytes, uint32_t p_size)
{
    IO_stat t_stat = IO_write_uint4(p_bytes != nullptr ? p_size : 0, p_handle);
    if (t_stat == IO_NORMAL && p_bytes != nullptr && p_size != 0)
        t_stat = IO_write(p_bytes, 1, p_size, p_handle);
    return t_stat;
}

// Writes the type byte, the common record with its extension block, the data or file name, the hot
// spot, the angle and the property sets; load reads in the same order. The control's colours,
// flags, ink and opacity are swapped for the duration of the common record and put back before any
// error is returned.
IO_stat TsImage::save(TsSystemFileHandle *p_handle, uint32_t p_part, bool p_force_ext)
{
    // Edited pixels are stored as the image's data first.
    if (isediting())
        finishediting();
    IO_stat t_stat = IO_write_uint1(kTsObjectRecordImage, p_handle);
    if (t_stat != IO_NORMAL)
        return t_stat;

    // The common record carries the data's colour table; the control's own
    // colours go into the extension block.
    uint32_t t_old_flags = m_flags;
    uint8_t t_old_ink = m_ink;
    uint8_t t_old_opacity = m_opacity;
    TsColor *t_own_colors = m_colors;
    TsStringRef *t_own_names = m_color_names;
    TsPatternEntry *t_own_patterns = m_patterns;
    uint16_t t_own_count = m_color_count, t_own_bits = m_color_bits, t_own_pattern_count = m_pattern_count;
    // Stored data alone is reason enough to set the control's colours aside, even if there are
    // none, since the colour fields of the common record then belong to the data.
    bool t_held = t_own_count != 0 || t_own_pattern_count != 0 || m_compressed != nullptr;
    TsStringRef *t_temp_names = nullptr;
    // Arrays still owned from an earlier load are freed before the same members are pointed at
    // arrays they do not own.
    freeheld();
    if (t_held)
    {
        m_have_held = true;
        // The extension writes from the control's own arrays through these.
        m_held_count = t_own_count;
        m_held_flags = t_own_bits;
        m_held_pattern_count = t_own_pattern_count;
        m_colors = nullptr;
        m_color_names = nullptr;
        m_patterns = nullptr;
        m_color_count = 0;
        m_color_bits = 0;
        m_pattern_count = 0;
        // The control's colour count has 16 bits, so a larger table cannot be put in its place.
        if (m_compressed != nullptr && m_compressed->color_count != 0 && m_compressed->color_count <= 65535)
        {
            void *t_block = nullptr;
            // The common record expects a name array beside the colours. After a failure here the
            // base save is skipped, but the restoring steps below still run.
            if (!TsMemoryNewArray(m_compressed->color_count, sizeof(TsStringRef), t_block))
                t_stat = IO_ERROR;
            else
            {
                t_temp_names = static_cast<TsStringRef *>(t_block);
                // The table is lent, not copied: it still belongs to m_compressed, and m_colors is
                // set back before this method returns.
                m_colors = m_compressed->colors;
                m_color_names = t_temp_names;
                m_color_count = uint16_t(m_compressed->color_count);
                // One low bit is set per colour, up to seven: 3 colours give 0x0007, and 16 or 256
                // colours give 0x007f.
                m_color_bits = kTsImageColorMasks[m_color_count < 7 ? m_color_count : 7];
            }
        }
    }
    // The size is written beside the data when it differs from the control's rectangle; without
    // this bit loaddata takes the size of the rectangle.
    if (m_compressed != nullptr && m_compressed->width != 0 &&
        (m_compressed->width != m_rect.width || m_compressed->height != m_rect.height))
        m_flags |= kTsImageFlagDataSize;
    // Older records carry the opacity in the ink byte. An opacity of 30 gives level 70 and ink 30
    // | 0x80 = 0x9e, which load turns back into 30; an opacity of 50 is written as ink 18. The
    // opacity field itself is then written as 100.
    if (Tsstackfileversion < kTsImageVersionOldInk && m_ink == kTsImageInkBlend)
    {
        uint32_t t_level = 100 - m_opacity;
        m_ink = t_level == 50 ? kTsImageInkOldBlend : uint8_t((100 - t_level) | 0x80);
        m_opacity = 100;
    }
    // The mask is kTsImageDataFlagsKeep with the file name bit kept: a record that names a file
    // claims no compression, true colour or missing black.
    if ((m_flags & kTsImageFlagHasFileName) != 0)
        m_flags &= 0xffb17fff;
    // Colours held aside need the extension block to come back.
    m_held_colors = reinterpret_cast<TsColor *>(t_own_colors);
    m_held_names = t_own_names;
    // Patterns need a separate pointer because the held array stores bare ids, while the control's
    // own entries are structures from which extendedsave takes the id.
    m_saving_patterns = t_own_patterns;
    // The extension block is required as soon as something is stored there alone: a resize quality
    // other than 0, the colours set aside, or a centre rectangle.
    if (t_stat == IO_NORMAL)
        t_stat = TsControl::save(p_handle, p_part,
                                 p_force_ext || m_resize_quality != 0 || m_have_held || hascenterrect());
    // Back to the control's own colours.
    m_held_colors = nullptr;
    // These pointers were borrowed. Left in place, the next freeheld would free the control's own
    // colours and names.
    m_held_names = nullptr;
    m_saving_patterns = nullptr;
    m_held_count = 0;
    m_held_pattern_count = 0;
    m_have_held = false;
    m_colors = t_own_colors;
    m_color_names = t_own_names;
    m_patterns = t_own_patterns;
    m_color_count = t_own_count;
    m_color_bits = t_own_bits;
    m_pattern_count = t_own_pattern_count;
    TsMemoryDeleteArray(t_temp_names);
    // The flags as written are remembered because the reader decides from them what follows; the
    // parts below must agree with them and not with the restored flags.
    uint32_t t_written_flags = m_flags;
    m_flags = t_old_flags;
    m_ink = t_old_ink;
    m_opacity = t_old_opacity;
    if (t_stat != IO_NORMAL)
        return t_stat;

    if ((t_written_flags & kTsImageFlagHasFileName) != 0)
        t_stat = IO_write_stringref_new(m_filename != nullptr ? m_filename : kTsEmptyString,
                                        Tsstackfileversion >= kTsImageVersionUnicode, 2, p_handle);
    else if (m_compressed != nullptr)
    {
        const TsImageCompressedBitmap *c = m_compressed;
        // Separate planes are written for run-length data that has planes and no single byte
        // block. Data with neither still writes one empty block, since the reader expects one.
        if (c->data != nullptr || c->compression != kTsImageCompressionRLE || c->planes == nullptr)
        {
            if ((m_flags & kTsImageFlagRepeatCount) != 0)
                t_stat = IO_write_int2(m_repeat_count, p_handle);
            if (t_stat == IO_NORMAL)
                t_stat = TsImageWriteBlock(p_handle, c->data, c->size);
        }
        else
        {
            // No count is written before the planes: the reader takes it from the colour count of
            // the common record.
            for (uint32_t i = 0; t_stat == IO_NORMAL && i < c->color_count; i++)
                t_stat = TsImageWriteBlock(p_handle, c->planes[i], c->plane_sizes[i]);
        }
        // The mask block is written for each kind of data, empty when the data is not run-length
        // coded, because loaddata reads one in both of its branches.
        if (t_stat == IO_NORMAL)
            t_stat = TsImageWriteBlock(p_handle, c->compression == kTsImageCompressionRLE ? c->mask : nullptr,
                                       c->mask_size);
        if (t_stat == IO_NORMAL && (t_written_flags & kTsImageFlagDataSize) != 0)
        {
            t_stat = IO_write_uint2(uint16_t(c->width), p_handle);
            if (t_stat == IO_NORMAL)
                t_stat = IO_write_uint2(uint16_t(c->height), p_handle);
        }
    }
    if (t_stat == IO_NORMAL)
        t_stat = IO_write_uint2(uint16_t(m_xhot), p_handle);
    if (t_stat == IO_NORMAL)
        t_stat = IO_write_uint2(uint16_t(m_yhot), p_handle);
    if (t_stat == IO_NORMAL && (m_flags & kTsImageFlagAngle) != 0)
        t_stat = IO_write_uint2(m_angle, p_handle);
    if (t_stat == IO_NORMAL)
        t_stat = savepropsets(p_handle);
    return t_stat;
}

// Builds a temporary record from the stream and installs it through setcompressedbitmap. It
// depends on the flags, colours and rectangle already read by the common record, so it has to run
// after that and before load discards the data's colours.
IO_stat TsImage::loaddata(TsSystemFileHandle *p_handle, uint32_t p_version)
{
    TsImageCompressedBitmap *t_record = nullptr;
    if (!TsImageCreateCompressedBitmap(m_flags & kTsImageFlagCompressionMask, t_record))
        return IO_ERROR;
    IO_stat t_stat = IO_NORMAL;
    // With at most 8 colours and neither a compression bit nor the true colour bit, the data is
    // one block per colour; otherwise it is a single block, preceded by the repeat count if its
    // flag is set.
    bool t_planes = m_color_count <= 8 && (m_flags & (kTsImageFlagCompressionMask | kTsImageFlagTrueColorRLE)) == 0;
    if (t_planes)
    {
        void *t_planes_block = nullptr, *t_sizes_block = nullptr;
        if (m_color_count != 0)
        {
            if (!TsMemoryNewArray(m_color_count, sizeof(uint8_t *), t_planes_block) ||
                !TsMemoryNewArray(m_color_count, sizeof(uint32_t), t_sizes_block))
            {
                TsMemoryDeleteArray(t_planes_block);
                TsImageFreeCompressedBitmap(t_record);
                return IO_ERROR;
            }
            t_record->planes = static_cast<uint8_t **>(t_planes_block);
            t_record->plane_sizes = static_cast<uint32_t *>(t_sizes_block);
        }
        // The plane arrays are freed by the record only with a colour count.
        t_record->color_count = m_color_count;
        for (uint32_t i = 0; t_stat == IO_NORMAL && i < m_color_count; i++)
            t_stat = TsImageReadBlock(p_handle, t_record->planes[i], t_record->plane_sizes[i]);
    }
    else
    {
        // This value stands when the record has no repeat count.
        m_repeat_count = -1;
        if ((m_flags & kTsImageFlagRepeatCount) != 0)
            t_stat = IO_read_int2(m_repeat_count, p_handle);
        if (t_stat == IO_NORMAL)
            t_stat = TsImageReadBlock(p_handle, t_record->data, t_record->size);
        // The bit is set when a table of 16 or 256 colours has no entry with red, green and blue
        // all 0. setcompressedbitmap clears it again, and it survives because the flags are put
        // back after the install.
        if (t_stat == IO_NORMAL && p_version == kTsImageVersionNoBlack && (m_color_count == 16 || m_color_count == 256))
        {
            bool t_black = false;
            for (uint32_t i = 0; i < m_color_count; i++)
                if (m_colors[i].red == 0 && m_colors[i].green == 0 && m_colors[i].blue == 0)
                    t_black = true;
            if (!t_black)
                m_flags |= kTsImageFlagNoBlack;
        }
    }
    // The record gets its own copy of the colour table, as load frees the control's arrays once
    // the data is in.
    if (t_stat == IO_NORMAL && t_record->compression == kTsImageCompressionRLE && m_color_count != 0 &&
        (m_flags & kTsImageFlagTrueColorRLE) == 0)
    {
        void *t_copy = nullptr;
        if (!TsMemoryAllocateCopy(m_colors, sizeof(TsColor) * m_color_count, t_copy))
            t_stat = IO_ERROR;
        else
        {
            t_record->colors = static_cast<TsColor *>(t_copy);
            t_record->color_count = m_color_count;
        }
    }
    if (t_stat == IO_NORMAL)
        t_stat = TsImageReadBlock(p_handle, t_record->mask, t_record->mask_size);
    // The control's size is the default; a size stored with the data replaces it when the flag
    // says one follows.
    t_record->width = m_rect.width;
    t_record->height = m_rect.height;
    if (t_stat == IO_NORMAL && (m_flags & kTsImageFlagDataSize) != 0)
    {
        uint16_t t_width, t_height;
        t_stat = IO_read_uint2(t_width, p_handle);
        if (t_stat == IO_NORMAL)
            t_stat = IO_read_uint2(t_height, p_handle);
        if (t_stat == IO_NORMAL)
        {
            t_record->width = t_width;
            t_record->height = t_height;
        }
    }
    if (t_stat == IO_NORMAL)
    {
        // The data flags as read describe the data: kept over the install.
        // Data of no known compression is dropped, and its flags with it, so
        // that the record written later claims no data it does not hold.
        uint32_t t_flags = m_flags;
        if (setcompressedbitmap(t_record))
            m_flags = (m_flags & kTsImageDataFlagsKeep) | (t_flags & ~kTsImageDataFlagsKeep);
        else
            m_flags &= kTsImageDataFlagsKeep;
    }
    // Freed on success too, because setcompressedbitmap made its own copy.
    TsImageFreeCompressedBitmap(t_record);
    return t_stat;
}

IO_stat TsImage::load(TsSystemFileHandle *p_handle, uint32_t p_version)
{
    // Cleared beforehand, since a record without the image's part of the extension sets no value.
    m_resize_quality = 0;
    freeheld();
    // This fills m_colors with the colours of the common record, while extendedload puts the
    // control's own colours into the held members. Both sets stay until the data has been read.
    IO_stat t_stat = TsObject::load(p_handle, p_version);
    if (t_stat != IO_NORMAL)
        return t_stat;
    if (p_version < kTsImageVersionOldInk && (m_ink & 0x80) != 0)
    {
        // The low seven bits are the opacity: ink 0x9e gives 0x1e, which is 30, and the ink
        // becomes the blend ink.
        m_opacity = uint8_t(100 - (100 - (m_ink & 0x7f)));
        m_ink = kTsImageInkBlend;
    }
    if ((m_flags & kTsImageFlagHasFileName) != 0)
    {
        TsStringRef t_name = nullptr;
        t_stat = IO_read_stringref_new(t_name, p_version >= kTsImageVersionUnicode, 2, p_handle);
        if (t_stat != IO_NORMAL)
            return t_stat;
        // A name that gives no file now is kept: the image is tried again
        // when it opens, once its stack's file is known.
        (void)setfilename(t_name);
        if (t_name != nullptr)
            TsValueRelease(t_name);
    }
    else if (m_color_count != 0 || (m_flags & (kTsImageFlagCompressionMask | kTsImageFlagTrueColorRLE)) != 0)
    {
        // Data follows if the common record has colours or a flag that names a kind of data;
        // otherwise the hot spot comes next.
        t_stat = loaddata(p_handle, p_version);
        if (t_stat != IO_NORMAL)
            return t_stat;
    }
    t_stat = IO_read_int2(m_xhot, p_handle);
    if (t_stat == IO_NORMAL)
        t_stat = IO_read_int2(m_yhot, p_handle);
    if (t_stat == IO_NORMAL && (m_flags & kTsImageFlagAngle) != 0)
        t_stat = IO_read_uint2(m_angle, p_handle);
    if (t_stat != IO_NORMAL)
        return t_stat;

    // The colours of the common record were the data's table; the control's
    // own came in the extension block.
    for (uint32_t i = 0; m_color_names != nullptr && i < m_color_count; i++)
        if (m_color_names[i] != nullptr)
            TsValueRelease(m_color_names[i]);
    TsMemoryDeleteArray(m_color_names);
    TsMemoryDeleteArray(m_colors);
    TsMemoryDeleteArray(m_patterns);
    m_color_names = nullptr;
    m_colors = nullptr;
    m_patterns = nullptr;
    m_color_count = 0;
    m_color_bits = 0;
    m_pattern_count = 0;
    if (m_have_held)
    {
        void *t_block = nullptr;
        // The extension stores pattern ids, so entries are made here and given their ids. If they
        // cannot be allocated the control is left without patterns and loading goes on.
        if (m_held_pattern_count != 0 && TsMemoryNewArray(m_held_pattern_count, sizeof(TsPatternEntry), t_block))
        {
            m_patterns = static_cast<TsPatternEntry *>(t_block);
            for (uint32_t i = 0; i < m_held_pattern_count; i++)
                m_patterns[i].id = m_held_patterns[i];
            m_pattern_count = m_held_pattern_count;
        }
        // Ownership of the colours and names passes to the control. Clearing the held pointers
        // afterwards keeps the freeheld below from freeing them; the pattern ids were copied and
        // are freed there.
        m_colors = m_held_colors;
        m_color_names = m_held_names;
        m_color_count = m_held_count;
        m_color_bits = m_held_flags;
        m_held_colors = nullptr;
        m_held_names = nullptr;
        m_held_count = 0;
    }
    freeheld();
    return loadpropsets(p_handle, p_version);
}

// Writes the resize quality, a tag with flags and a byte length, then the parts the flags
// announce: 4 for the colours and patterns, 8 for the centre rectangle. The length is worked out
// before anything is written, so a change to a part must change its measure too.
IO_stat TsImage::extendedsave(TsObjectOutputStream &p_stream, uint32_t p_part)
{
    bool t_unicode = Tsstackfileversion >= kTsImageVersionUnicode;
    bool t_colors = m_have_held;
    uint32_t t_flags = 0, t_length = 0;
    if (t_colors)
    {
        t_flags |= 4;
        // Six bytes a colour, 4 for the colour count and bits, 4 for each pattern id and 2 for
        // their count. Two colours and one pattern take 12 + 4 + 4 + 2 = 22 bytes, to which the
        // names are added.
        t_length += 6 * m_held_count + 4 + 4 * m_held_pattern_count + 2;
        for (uint32_t i = 0; i < m_held_count; i++)
            t_length += TsObjectOutputStream::MeasureStringRefNew(
                m_held_names != nullptr && m_held_names[i] != nullptr ? m_held_names[i] : kTsEmptyString, t_unicode);
    }
    if (hascenterrect())
    {
        t_flags |= 8;
        t_length += 8;
    }
    IO_stat t_stat = p_stream.WriteU8(m_resize_quality);
    // The tag is written even when no part follows, with flags and length 0.
    if (t_stat == IO_NORMAL)
        t_stat = p_stream.WriteTag(t_flags, t_length);
    if (t_colors)
    {
        // Written from the control's own arrays, set aside during the save.
        const TsColor *t_own = m_held_colors;
        if (t_stat == IO_NORMAL)
            t_stat = p_stream.WriteU16(m_held_count);
        if (t_stat == IO_NORMAL)
            t_stat = p_stream.WriteU16(m_held_flags);
        for (uint32_t i = 0; t_stat == IO_NORMAL && i < m_held_count; i++)
            t_stat = p_stream.WriteColor(t_own[i]);
        for (uint32_t i = 0; t_stat == IO_NORMAL && i < m_held_count; i++)
            t_stat = p_stream.WriteStringRefNew(
                m_held_names != nullptr && m_held_names[i] != nullptr ? m_held_names[i] : kTsEmptyString, t_unicode);
        if (t_stat == IO_NORMAL)
            t_stat = p_stream.WriteU16(m_held_pattern_count);
        for (uint32_t i = 0; t_stat == IO_NORMAL && i < m_held_pattern_count; i++)
            t_stat = p_stream.WriteU32(m_saving_patterns != nullptr ? m_saving_patterns[i].id : 0);
    }
    if (t_stat == IO_NORMAL && hascenterrect())
    {
        t_stat = p_stream.WriteU16(uint16_t(m_center_x));
        if (t_stat == IO_NORMAL)
            t_stat = p_stream.WriteU16(uint16_t(m_center_y));
        if (t_stat == IO_NORMAL)
            t_stat = p_stream.WriteU16(m_center_width);
        if (t_stat == IO_NORMAL)
            t_stat = p_stream.WriteU16(m_center_height);
    }
    if (t_stat == IO_NORMAL)
        t_stat = TsObject::extendedsave(p_stream, p_part);
    return t_stat;
}

// Reads what extendedsave wrote and passes the remaining byte count to the base class. Colours go
// to the held members, not to the control, because the common record's table is still needed by
// loaddata. Arrays filled before an error stay owned there for freeheld.
IO_stat TsImage::extendedload(TsObjectInputStream &p_stream, uint32_t p_version, uint32_t p_remaining)
{
    if (p_remaining == 0)
        return TsObject::extendedload(p_stream, p_version, p_remaining);
    IO_stat t_stat = p_stream.ReadU8(m_resize_quality);
    if (t_stat != IO_NORMAL)
        return t_stat;
    p_remaining -= 1;
    if (p_remaining != 0)
    {
        uint32_t t_flags = 0, t_length = 0, t_header = 0;
        t_stat = p_stream.ReadTag(t_flags, t_length, t_header);
        if (t_stat != IO_NORMAL)
            return t_stat;
        // The sum is made in 64 bits, so a length near the 32-bit limit cannot wrap round and pass
        // as small.
        if (uint64_t(t_length) + t_header > p_remaining)
            return IO_ERROR;
        // The parts are measured from here: the remaining count is later lowered by the whole
        // block, so reading must resume at its end even if some of it was not read.
        p_stream.Mark();
        bool t_unicode = p_version >= kTsImageVersionUnicode;
        if ((t_flags & 4) != 0)
        {
            freeheld();
            m_have_held = true;
            uint16_t t_count = 0;
            t_stat = p_stream.ReadU16(t_count);
            if (t_stat == IO_NORMAL)
                t_stat = p_stream.ReadU16(m_held_flags);
            // Six bytes a colour at least: a count beyond the block is a lie.
            if (t_stat == IO_NORMAL && uint64_t(t_count) * 6 > t_length)
                t_stat = IO_ERROR;
            void *t_colors = nullptr, *t_names = nullptr;
            if (t_stat == IO_NORMAL && t_count != 0)
            {
                if (!TsMemoryNewArray(t_count, sizeof(TsColor), t_colors) ||
                    !TsMemoryNewArray(t_count, sizeof(TsStringRef), t_names))
                {
                    TsMemoryDeleteArray(t_colors);
                    t_stat = IO_ERROR;
                }
                else
                {
                    m_held_colors = static_cast<TsColor *>(t_colors);
                    m_held_names = static_cast<TsStringRef *>(t_names);
                    // The count is set once both arrays exist, so the loops here and in freeheld
                    // do not index an array that was not made.
                    m_held_count = t_count;
                }
            }
            for (uint32_t i = 0; t_stat == IO_NORMAL && i < m_held_count; i++)
                t_stat = p_stream.ReadColor(m_held_colors[i]);
            for (uint32_t i = 0; t_stat == IO_NORMAL && i < m_held_count; i++)
            {
                TsStringRef t_name = nullptr;
                t_stat = p_stream.ReadStringRefNew(t_name, t_unicode);
                // An unnamed colour is written as an empty string and becomes null again here.
                if (t_stat == IO_NORMAL && t_name != nullptr && TsStringIsEmpty(t_name))
                {
                    TsValueRelease(t_name);
                    t_name = nullptr;
                }
                m_held_names[i] = t_name;
            }
            uint16_t t_patterns = 0;
            if (t_stat == IO_NORMAL)
                t_stat = p_stream.ReadU16(t_patterns);
            // Four bytes a pattern id: 100 patterns in a block of 300 bytes are refused before an
            // array is made.
            if (t_stat == IO_NORMAL && uint64_t(t_patterns) * 4 > t_length)
                t_stat = IO_ERROR;
            if (t_stat == IO_NORMAL && t_patterns != 0)
            {
                void *t_block = nullptr;
                if (!TsMemoryNewArray(t_patterns, sizeof(uint32_t), t_block))
                    t_stat = IO_ERROR;
                else
                {
                    m_held_patterns = static_cast<uint32_t *>(t_block);
                    m_held_pattern_count = t_patterns;
                }
            }
            for (uint32_t i = 0; t_stat == IO_NORMAL && i < m_held_pattern_count; i++)
                t_stat = p_stream.ReadU32(m_held_patterns[i]);
        }
        if (t_stat == IO_NORMAL && (t_flags & 8) != 0)
        {
            uint16_t t_x = 0, t_y = 0;
            t_stat = p_stream.ReadU16(t_x);
            if (t_stat == IO_NORMAL)
                t_stat = p_stream.ReadU16(t_y);
            if (t_stat == IO_NORMAL)
                t_stat = p_stream.ReadU16(m_center_width);
            if (t_stat == IO_NORMAL)
                t_stat = p_stream.ReadU16(m_center_height);
            // The position is stored as unsigned bits and read back as signed: -5 is written as
            // 65531 and becomes -5 again.
            m_center_x = int16_t(t_x);
            m_center_y = int16_t(t_y);
        }
        if (t_stat == IO_NORMAL)
            t_stat = p_stream.Skip(t_length);
        if (t_stat != IO_NORMAL)
            return t_stat;
        p_remaining -= t_length + t_header;
    }
    return TsObject::extendedload(p_stream, p_version, p_remaining);
}
