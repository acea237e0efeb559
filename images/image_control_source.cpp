// Where an image control's pixels come from and how it keeps them current:
// the rep it shows (a file or URL, stored data, a bitmap), file names
// resolved against the stack, the open count that decides when frames are
// decoded, importing files, and the animation of multi-frame images by the
// engine's "internal" timer.

#include "images/image_control.h"

#include "images/density_rep.h"
#include "images/image_import.h"
#include "images/image_rep_kinds.h"
#include "images/magnifier.h"
#include "objects/input_events.h"
#include "objects/names.h"
#include "objects/stack.h"
#include "rendering/thread_pool.h"
#include "startup/interface_globals.h"

// [SECTION] File names

bool TsPathIsAbsolute(TsStringRef p_path)
{
    // A null or empty path counts as relative, so the first character is read only where there is
    // one.
    if (p_path == nullptr || TsStringIsEmpty(p_path))
        return false;
    // A leading ':' counts like a leading '/': such a name goes straight to the file lookup and is
    // resolved against no folder.
    unichar_t t_first = TsStringGetCharAtIndex(p_path, 0);
    return t_first == '/' || t_first == ':';
}

bool TsPathIsRemoteURL(TsStringRef p_path)
{
    // The schemes match in either case. A name taken as remote here becomes a referenced rep and
    // is not looked for on disk.
    return p_path != nullptr && (TsStringBeginsWithCString(p_path, "http://", kTsUnicodeCompareOptionCaseless) ||
                                 TsStringBeginsWithCString(p_path, "https://", kTsUnicodeCompareOptionCaseless) ||
                                 TsStringBeginsWithCString(p_path, "ftp://", kTsUnicodeCompareOptionCaseless));
}

// The rep of the local file [p_path] and the files of its other densities:
// [r_rep] null (and true) when no file of the family is there.
static bool TsImageRepForLocalFile(TsStringRef p_path, TsImageRep *&r_rep)
{
    r_rep = nullptr;
    return TsImageRepGetDensityMapped(p_path, r_rep);
}

// Finds the rep for [p_name], as setfilename and open need it; on true the caller releases
// [r_rep]. An empty name or a failed copy leaves [r_rep] unwritten, so callers set it to null
// beforehand.
bool TsImageGetFileRepForStackContext(TsStringRef p_name, TsObject *p_stack, TsImageRep *&r_rep)
{
    TsStringRef t_name = nullptr;
    uindex_t t_skip = 0;
    // The prefix is cut by its length: "file:pics/a.png" has 15 characters, so 10 are copied from
    // index 5 and "pics/a.png" remains. A name without a prefix is copied whole.
    if (TsStringBeginsWithCString(p_name, "file:", kTsUnicodeCompareOptionCaseless))
        t_skip = 5;
    else if (TsStringBeginsWithCString(p_name, "binfile:", kTsUnicodeCompareOptionCaseless))
        t_skip = 8;
    if (!TsStringCopySubstring(p_name, TsRangeMake(t_skip, TsStringGetLength(p_name) - t_skip), t_name))
        return false;
    bool t_found = false;
    if (TsStringIsEmpty(t_name))
        t_found = false;
    else if (TsPathIsRemoteURL(t_name))
        t_found = TsImageRepGetReferenced(t_name, r_rep);
    else if (TsPathIsAbsolute(t_name))
        t_found = TsImageRepForLocalFile(t_name, r_rep) && r_rep != nullptr;
    else
    {
        // Against the stack's file first; only when no file of the family
        // is there, against the current folder.
        TsStack *t_stack = dynamic_cast<TsStack *>(p_stack);
        TsStringRef t_resolved = nullptr;
        // Tells a lookup that failed from one that merely found no file. After a failure it is
        // false and the current folder is not tried.
        bool t_searched = true;
        if (t_stack != nullptr && t_stack->resolve_relative_path(t_name, t_resolved))
        {
            t_searched = TsImageRepForLocalFile(t_resolved, r_rep);
            t_found = t_searched && r_rep != nullptr;
            TsValueRelease(t_resolved);
        }
        // Also reached when [p_stack] is null or no TsStack, or when its path could not be
        // resolved: t_searched is then still true.
        if (!t_found && t_searched && TsS_resolvepath(t_name, t_resolved))
        {
            t_found = TsImageRepForLocalFile(t_resolved, r_rep) && r_rep != nullptr;
            TsValueRelease(t_resolved);
        }
    }
    TsValueRelease(t_name);
    return t_found;
}

// [SECTION] The rep

void TsImage::setrep(TsImageRep *p_rep)
{
    // Setting the same rep again keeps the transform and tells no one.
    if (p_rep == m_rep)
        return;
    // The image takes a reference of its own, so callers such as open and convert_to_mutable still
    // release theirs.
    if (p_rep != nullptr)
        p_rep->Retain();
    if (m_rep != nullptr)
        m_rep->Release();
    m_rep = p_rep;
    m_has_transform = false;
    // The index may lie past the end of the new rep. setframe brings it into range, or back to 0
    // when there are fewer than two frames.
    if (m_current_frame != 0)
        setframe(m_current_frame);
    notifyneeds(false);
}

// [SECTION] Objects that show the image

bool (*Tsimageneedhook)(TsObject *p_need, TsObject *p_image, bool p_deleting) = nullptr;

// Registers [p_object] to be told by notifyneeds. The same walk drops entries whose object is gone
// and merges duplicates, and the object's one entry then goes to the head of the list.
void TsImage::addneed(TsObject *p_object)
{
    if (p_object == nullptr)
        return;
    TsImageNeed **t_link = &m_needs;
    TsImageNeed *t_found = nullptr;
    while (*t_link != nullptr)
    {
        // t_link is the link that leads to this entry, so removing the head needs no special case.
        // After a removal it stays put, as it already leads to the next entry.
        TsImageNeed *t_entry = *t_link;
        if (!t_entry->object->Exists() || t_entry->object->Get() == p_object)
        {
            *t_link = t_entry->next;
            // The first live match is unlinked but kept for reuse below. Later matches and entries
            // of dead objects are released and deleted.
            if (t_entry->object->Exists() && t_found == nullptr)
            {
                t_found = t_entry;
                continue;
            }
            t_entry->object->Release();
            TsMemoryDelete(t_entry);
            continue;
        }
        t_link = &t_entry->next;
    }
    if (t_found == nullptr)
    {
        if (!TsMemoryNew(t_found))
            return;
        // The entry holds a handle and not a plain pointer, so that Exists can tell later whether
        // the object is gone.
        t_found->object = p_object->gethandle();
        if (t_found->object == nullptr)
        {
            TsMemoryDelete(t_found);
            return;
        }
    }
    t_found->next = m_needs;
    m_needs = t_found;
}

void TsImage::notifyneeds(bool p_deleting)
{
    // The magnifier shows the image too.
    if (!p_deleting && getstate(kTsImageStateMagnify) != 0 && Tsmagimage == this)
        magredrawdest(m_rect);
    // The list is taken first: an object told may register again.
    TsImageNeed *t_entry = m_needs;
    m_needs = nullptr;
    TsImageNeed *t_kept = nullptr;
    TsImageNeed **t_kept_tail = &t_kept;
    while (t_entry != nullptr)
    {
        // Read now, because the entry is relinked or deleted below.
        TsImageNeed *t_next = t_entry->next;
        bool t_keep = false;
        // An entry stays when its object exists and the hook is set and returns true. While the
        // image is being deleted the hook is still called, but its answer keeps nothing.
        if (t_entry->object->Exists() && Tsimageneedhook != nullptr)
            t_keep = Tsimageneedhook(t_entry->object->Get(), this, p_deleting) && !p_deleting;
        if (t_keep)
        {
            t_entry->next = nullptr;
            *t_kept_tail = t_entry;
            t_kept_tail = &t_entry->next;
        }
        else
        {
            t_entry->object->Release();
            TsMemoryDelete(t_entry);
        }
        t_entry = t_next;
    }
    // Those kept come first, then any added while telling.
    *t_kept_tail = m_needs;
    // An object that registered again while being told, and was also kept, is now listed twice;
    // the next addneed for it merges the two.
    m_needs = t_kept;
}

bool TsImage::setfilename(TsStringRef p_name)
{
    // Without a name the rep, the stored data and the name all go, and with m_filename null open
    // has no file to try again.
    if (p_name == nullptr || TsStringIsEmpty(p_name))
    {
        setrep(nullptr);
        TsImageFreeCompressedBitmap(m_compressed);
        m_compressed = nullptr;
        m_flags &= kTsImageDataFlagsKeep;
        if (m_filename != nullptr)
            TsValueRelease(m_filename);
        m_filename = nullptr;
        return true;
    }
    TsImageRep *t_rep = nullptr;
    bool t_found = TsImageGetFileRepForStackContext(p_name, getstack(), t_rep);
    // When no file is found the rep is cleared, so the pixels of an earlier source do not stay
    // under the new name.
    setrep(t_found ? t_rep : nullptr);
    // setrep holds its own reference by now; this drops the one the lookup gave.
    if (t_rep != nullptr)
        t_rep->Release();
    TsImageFreeCompressedBitmap(m_compressed);
    m_compressed = nullptr;
    m_flags &= kTsImageDataFlagsKeep;
    // Set even when no file was found: open uses it, together with the missing rep, to decide on
    // another try.
    m_flags |= kTsImageFlagHasFileName;
    TsStringRef t_old = m_filename;
    // Retained before the old name is released, since [p_name] may be the very string m_filename
    // holds.
    m_filename = TsValueRetain(p_name);
    if (t_old != nullptr)
        TsValueRelease(t_old);
    return t_found;
}

bool TsImage::setbitmap(const TsImageBitmap *p_bitmap, bool p_resize)
{
    TsImageCompressedBitmap *t_compressed = nullptr;
    if (!TsImageCompress(p_bitmap, (m_flags & kTsImageFlagDontDither) == 0, t_compressed))
        return false;
    bool t_ok = setcompressedbitmap(t_compressed);
    TsImageFreeCompressedBitmap(t_compressed);
    if (!t_ok)
        return false;
    // The angle belonged to the old pixels; the new ones are shown unturned.
    m_angle = 0;
    m_flags &= ~kTsImageFlagAngle;
    uint32_t t_width, t_height;
    if (p_resize && (m_flags & kTsImageFlagLockLocation) == 0 && getsourcegeometry(t_width, t_height))
    {
        // The top left corner stays where it is, while fitcentred keeps the centre. The cap is the
        // largest value a 16-bit side can hold.
        m_rect.width = uint16_t(t_width > 65535 ? 65535 : t_width);
        m_rect.height = uint16_t(t_height > 65535 ? 65535 : t_height);
    }
    return true;
}

float TsImage::getdevicescale()
{
    return 1.0f;
}

void TsImage::fitcentred(uint32_t p_width, uint32_t p_height)
{
    // Capped before the comparison: 70000 becomes 65535 and then matches a rect already that wide,
    // so nothing is moved or redrawn.
    if (p_width > 65535)
        p_width = 65535;
    if (p_height > 65535)
        p_height = 65535;
    if ((p_width == m_rect.width && p_height == m_rect.height) || (m_flags & kTsImageFlagLockLocation) != 0)
        return;
    // Kept because layer_rectchanged is told the rect from before the change.
    TsRectangle t_old = m_rect;
    // Halves rounded towards minus infinity.
    int32_t t_dx = (int32_t(t_old.width) - int32_t(p_width)) >> 1;
    // From height 10 to 13 the difference is -3, which shifts to -2: the top edge moves up 2 and
    // the bottom edge down 1. A division would give -1.
    int32_t t_dy = (int32_t(t_old.height) - int32_t(p_height)) >> 1;
    m_rect.x = int16_t(m_rect.x + t_dx);
    m_rect.y = int16_t(m_rect.y + t_dy);
    m_rect.width = uint16_t(p_width);
    m_rect.height = uint16_t(p_height);
    if (m_parent != nullptr)
        layer_rectchanged(t_old, true);
}

// Asks for the animation without queuing a timer here: it resets the repeats and sets a state bit.
// A rep with fewer than two frames is left alone.
void TsImage::startanimation()
{
    if (m_rep == nullptr || m_rep->GetFrameCount() < 2)
        return;
    // -1 means no limit: advanceframe counts down only from above 0, and the timer stops only at
    // exactly 0.
    if ((m_flags & kTsImageFlagRepeatCount) != 0)
        m_repeats_left = m_repeat_count;
    else
        m_repeat_count = m_repeats_left = -1;
    setstate(true, kTsImageStateStartAnimation);
}

void TsImage::resetimage()
{
    uint32_t t_width, t_height;
    if (m_rep != nullptr)
    {
        getgeometry(t_width, t_height);
        fitcentred(t_width, t_height);
        startanimation();
    }
    if (m_parent != nullptr)
        layer_redrawall();
}

// Makes the image read from the streams this control's stored data. Once the read has worked, an
// unnamed control may be given a name even if the result is IO_ERROR, as naming does not wait for
// the pixels to be installed.
IO_stat TsImage::import(TsStringRef p_name, TsSystemFileHandle *p_stream, TsSystemFileHandle *p_mask_stream)
{
    uint32_t t_xhot = 1, t_yhot = 1;
    TsStringRef t_file_name = nullptr;
    TsImageCompressedBitmap *t_compressed = nullptr;
    TsImageBitmap *t_bitmap = nullptr;
    if (!TsImageImport(p_stream, p_mask_stream, t_xhot, t_yhot, t_file_name, t_compressed, t_bitmap))
        return IO_ERROR;
    // The reader's compressed data is preferred to its bitmap. setbitmap is told not to resize,
    // because the size is set below for both cases.
    bool t_installed = t_compressed != nullptr ? setcompressedbitmap(t_compressed) : setbitmap(t_bitmap, false);
    TsImageFreeCompressedBitmap(t_compressed);
    if (t_bitmap != nullptr)
        TsImageFreeBitmap(t_bitmap);
    uint32_t t_width = 0, t_height = 0;
    bool t_sized = t_installed && getsourcegeometry(t_width, t_height);
    if (t_sized)
    {
        // The hot spot is held in signed 16 bits: 40000 is stored as 32767 instead of wrapping to
        // a negative number.
        m_xhot = int16_t(t_xhot > 32767 ? 32767 : t_xhot);
        m_yhot = int16_t(t_yhot > 32767 ? 32767 : t_yhot);
        if ((m_flags & kTsImageFlagLockLocation) == 0)
        {
            m_rect.width = uint16_t(t_width > 65535 ? 65535 : t_width);
            m_rect.height = uint16_t(t_height > 65535 ? 65535 : t_height);
        }
        startanimation();
    }
    // A name the control already has is kept. Otherwise the reader's file name comes first, then
    // the last part of [p_name].
    if (m_name == nullptr || TsNameIsEmpty(m_name))
    {
        TsStringRef t_given = nullptr;
        if (t_file_name != nullptr && !TsStringIsEmpty(t_file_name))
            t_given = TsValueRetain(t_file_name);
        else if (p_name != nullptr && !TsStringIsEmpty(p_name))
        {
            uindex_t t_slash;
            uindex_t t_length = TsStringGetLength(p_name);
            if (TsStringLastIndexOfChar(p_name, '/', t_length, kTsUnicodeCompareOptionExact, t_slash))
            {
                // For "images/a.png" the slash is at 6 and the length is 12, so 5 characters from
                // index 7 give "a.png".
                if (!TsStringCopySubstring(p_name, TsRangeMake(t_slash + 1, t_length - t_slash - 1), t_given))
                    t_given = nullptr;
            }
            else
                t_given = TsValueRetain(p_name);
        }
        TsNameRef t_as_name = nullptr;
        if (t_given != nullptr && TsNameCreate(t_given, t_as_name))
        {
            setname(t_as_name);
            TsValueRelease(t_as_name);
        }
        if (t_given != nullptr)
            TsValueRelease(t_given);
    }
    if (t_file_name != nullptr)
        TsValueRelease(t_file_name);
    return t_sized ? IO_NORMAL : IO_ERROR;
}

// [SECTION] Opening and closing

void TsImage::open()
{
    TsControl::open();
    // The work below belongs to the first open; later ones just add to the count.
    if (getopencount() != 1)
        return;
    // A file name that gave no file when it was read is tried again now
    // that the stack's own file is known.
    if (m_rep == nullptr && (m_flags & kTsImageFlagHasFileName) != 0 && m_filename != nullptr)
    {
        TsImageRep *t_rep = nullptr;
        if (TsImageGetFileRepForStackContext(m_filename, getstack(), t_rep))
        {
            setrep(t_rep);
            t_rep->Release();
        }
    }
    // openimage asks for the animation itself once the geometry is known, so the other branch has
    // to do it on its own.
    if (Tsbufferimages || (m_flags & kTsImageFlagAlwaysBuffer) != 0)
        openimage();
    else
    {
        // Opening clears the transient state: an animation asked for before
        // is asked for again, to start at the first draw.
        startanimation();
    }
}

void TsImage::close()
{
    // Tested before TsControl::close runs, while a count of 1 still means that this is the last
    // close.
    if (getopencount() == 1 && m_image_open != 0)
        closeimage();
    // A closed image does not go on animating: its timer would run for as
    // long as the engine does.
    if (getopencount() == 1 && m_timer_pending)
    {
        // closeimage does the same when the image was open. This covers a timer queued without
        // openimage, as restartanimation can do.
        TsObjectInputCancelMessages(this, TsM_internal);
        m_timer_pending = false;
    }
    TsControl::close();
}

void TsImage::openimage()
{
    uint32_t t_width, t_height;
    // The count goes up even when the geometry cannot be read, so closeimage still has something
    // to take back. Nested opens skip the rest.
    if (m_image_open++ != 0 || !getsourcegeometry(t_width, t_height))
        return;
    fitcentred(t_width, t_height);
    apply_transform();
    if (Tsbufferimages || (m_flags & kTsImageFlagAlwaysBuffer) != 0)
    {
        // Nothing reads this frame: locking it makes the rep produce frame 0 now, at opening.
        TsGImageFrame t_frame{};
        if (m_rep->LockImageFrame(0, getdevicescale(), t_frame))
            m_rep->UnlockImageFrame(0, t_frame);
    }
    startanimation();
}

void TsImage::closeimage()
{
    // visibilitychanged calls this without a matching openimage, so a count of 0 must be accepted
    // and not taken below zero.
    if (m_image_open == 0)
        return;
    TsObjectInputCancelMessages(this, TsM_internal);
    // Cleared along with the cancelled message; left set, it would keep TsImageQueueFrameTimer
    // from queuing another.
    m_timer_pending = false;
    m_image_open--;
}

// [SECTION] Animation

void TsImage::setframe(int32_t p_index)
{
    TsObject *t_stack = getstack();
    if (t_stack != nullptr && t_stack->getstate(0x20000000) != 0)
        return;
    uint32_t t_count = m_rep != nullptr ? m_rep->GetFrameCount() : 0;
    if (t_count < 2)
    {
        m_current_frame = 0;
        return;
    }
    // With 5 frames, -3 becomes 0 and 9 becomes 4.
    int32_t t_index = p_index < 0 ? 0 : p_index >= int32_t(t_count) ? int32_t(t_count) - 1 : p_index;
    if (t_index == m_current_frame)
        return;
    m_current_frame = int16_t(t_index);
    notifyneeds(false);
    if (m_parent != nullptr)
        layer_redrawall();
}

void TsImage::advanceframe()
{
    uint32_t t_count = m_rep != nullptr ? m_rep->GetFrameCount() : 0;
    if (t_count < 2)
        return;
    bool t_backwards = getstate(kTsImageStateBackwards) != 0;
    int32_t t_next = m_current_frame + (t_backwards ? -1 : 1);
    if (t_next < 0 || t_next >= int32_t(t_count))
    {
        // Counted each time an end is passed. With 3 frames and 2 repeats the frames run 0, 1, 2,
        // 0, 1, 2; the second pass of the end leaves 0 and frame 2 stays shown.
        if (m_repeats_left > 0)
            m_repeats_left--;
        if (m_repeats_left == 0)
            return;
        if ((m_flags & kTsImageFlagPalindrome) != 0)
        {
            setstate(!t_backwards, kTsImageStateBackwards);
            // The end frame is not shown twice. With 4 frames, going forwards from 3 leads to 2,
            // and going backwards from 0 leads to 1.
            t_next = t_backwards ? 1 : int32_t(t_count) - 2;
        }
        else
            t_next = t_backwards ? int32_t(t_count) - 1 : 0;
    }
    setframe(t_next);
}

// Queues the next "internal" after the duration of frame [p_index].
static void TsImageQueueFrameTimer(TsImage *p_image, TsImageRep *p_rep, uint32_t p_index, bool &x_pending)
{
    TsGImageFrame t_frame{};
    uint32_t t_duration = 0;
    // Locked just to read the duration. If the lock fails, the duration stays 0 and the timer is
    // queued without delay.
    if (p_rep->LockImageFrame(p_index, 1.0, t_frame))
    {
        t_duration = t_frame.duration;
        p_rep->UnlockImageFrame(p_index, t_frame);
    }
    // Test and set happen under one lock, so that of two callers arriving together one alone
    // queues. Two timers at once would advance the frames too fast.
    TsThreadMutexLock(Tsanimationmutex);
    bool t_queue = !x_pending;
    x_pending = true;
    TsThreadMutexUnlock(Tsanimationmutex);
    if (t_queue)
        TsObjectInputAddTimer(p_image, TsM_internal, t_duration);
}

// Goes on from the current frame and leaves the repeats as they are, so an animation that has used
// them up stops again at the next timer.
void TsImage::restartanimation()
{
    if (m_rep != nullptr && m_rep->GetFrameCount() >= 2)
        TsImageQueueFrameTimer(this, m_rep, uint32_t(m_current_frame), m_timer_pending);
}

void TsImage::timer(TsNameRef p_name, TsParameter *p_params)
{
    if (TsM_internal2 != nullptr && TsNameIsEqualTo(p_name, TsM_internal2, kTsUnicodeCompareOptionCaseless))
    {
        magtimer();
        return;
    }
    if (!TsNameIsEqualTo(p_name, TsM_internal, kTsUnicodeCompareOptionCaseless))
    {
        TsControl::timer(p_name, p_params);
        return;
    }
    // The marching ants run on the same message. While a selection is shown they use it up and
    // queue the next one, and the frames do not advance.
    if (marchants())
        return;
    // This message has arrived, so it is no longer pending. Clearing comes before the early
    // return, or restartanimation could not queue a new one later.
    m_timer_pending = false;
    // A hidden image lets its timer run out here; visibilitychanged starts it again when the image
    // is shown.
    if (!isvisible() || getopencount() == 0 || m_repeats_left == 0 || m_rep == nullptr || m_rep->GetFrameCount() < 2)
        return;
    advanceframe();
    // advanceframe may just have used up the last repeat.
    if (m_repeats_left == 0)
        return;
    TsImageQueueFrameTimer(this, m_rep, uint32_t(m_current_frame), m_timer_pending);
}

// [SECTION] Pixels from the object model

bool TsImageSetControlPixels(TsControl *p_image, const uint32_t *p_pixels, uint32_t p_width, uint32_t p_height, int16_t p_xhot,
                             int16_t p_yhot)
{
    // The cast below rests on this test: the property table's address identifies the control as a
    // TsImage.
    if (p_image == nullptr || p_image->getpropertytable() != &TsImage::kPropertyTable)
        return false;
    TsImage *t_image = static_cast<TsImage *>(p_image);
    TsImageBitmap *t_bitmap = nullptr;
    // The rows are packed at 4 bytes a pixel without padding: a width of 10 gives a stride of 40.
    if (!TsImageBitmapCreateWithPixels(p_pixels, p_width * 4, p_width, p_height, t_bitmap))
        return false;
    TsImageBitmapCheckTransparency(t_bitmap);
    TsImageCompressedBitmap *t_compressed = nullptr;
    bool t_ok = TsImageCompress(t_bitmap, false, t_compressed);
    TsImageFreeBitmap(t_bitmap);
    if (!t_ok)
        return false;
    t_ok = t_image->setcompressedbitmap(t_compressed);
    TsImageFreeCompressedBitmap(t_compressed);
    if (t_ok)
        t_image->sethotspot(p_xhot, p_yhot);
    return t_ok;
}

// [SECTION] Visibility

void TsImage::visibilitychanged(bool p_was_visible)
{
    bool t_visible = isvisible();
    // Without buffering, a hidden image gives up its open count; buffered images keep theirs.
    if (!Tsbufferimages && (m_flags & kTsImageFlagAlwaysBuffer) == 0 && !t_visible && m_rep != nullptr)
        closeimage();
    if (t_visible && !p_was_visible)
        restartanimation();
}

void TsImage::SetVisible(TsExecContext &ctxt, uint32_t p_part, bool p_value)
{
    // Read before the base method changes it, so that visibilitychanged can tell a real change
    // from a repeated call.
    bool t_was_visible = isvisible();
    TsControl::SetVisible(ctxt, p_part, p_value);
    visibilitychanged(t_was_visible);
}

void TsImage::SetInvisible(TsExecContext &ctxt, uint32_t p_part, bool p_value)
{
    bool t_was_visible = isvisible();
    TsControl::SetInvisible(ctxt, p_part, p_value);
    visibilitychanged(t_was_visible);
}
