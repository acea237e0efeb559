// Video clips' movies: reading the movie, its frame rate and scale from the
// record, writing the movie into a temporary file a player opens, importing
// a movie file, and the video clip's property rows.

#include "objects/control_kinds.h"

#include "objects/stack_file_io.h"
#include "script/property_codes.h"
#include "system/system.h"

#include <cstring>

#include <unistd.h>

namespace
{
// Bits of the clip's flags. The first two say which optional fields follow the movie in the body,
// frame rate before scale, so they must change together with the body. The third stands alone and
// has no bytes there.
constexpr uint32_t kFrameRateFlag = 0x4000;
constexpr uint32_t kScaleFlag = 0x8000;
constexpr uint32_t kDontRefreshFlag = 0x10000;

uint32_t Big32(const uint8_t *p)
{
    // The bytes are widened before the shift, so that a top byte of 0x80 or more does not run into
    // the sign of an int. The bytes 0, 0, 1, 2 give 258.
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
}
} // namespace

// Splits the body into its parts: four bytes of size, the movie, then the fields the flags
// announce. The data pointer leads into the body and lasts only until the body is replaced. After
// a false return [r_video] may be partly filled.
bool TsOpaqueClip::getvideo(Video &r_video) const
{
    if (m_type != kTsObjectTypeVideoClip || m_body == nullptr || m_body_length < 4)
        return false;
    uint32_t t_size = Big32(m_body);
    // Written as a subtraction, which cannot wrap after the length test above, whereas adding 4 to
    // a huge size could.
    if (t_size > m_body_length - 4)
        return false;
    r_video.data = m_body + 4;
    r_video.size = t_size;
    r_video.frame_rate = 0;
    r_video.scale = 1.0;
    r_video.dontrefresh = (m_flags & kDontRefreshFlag) != 0;
    uint32_t t_at = 4 + t_size;
    if ((m_flags & kFrameRateFlag) != 0)
    {
        if (m_body_length - t_at < 2)
            return false;
        // The two bytes are joined first and then read as signed: 0xFF, 0xFE is -2.
        r_video.frame_rate = int16_t(uint16_t(m_body[t_at] << 8 | m_body[t_at + 1]));
        t_at += 2;
    }
    if ((m_flags & kScaleFlag) != 0)
    {
        if (m_body_length - t_at < 4)
            return false;
        // A signed word in which 65535 stands for 1, so 32767 reads as just under 0.5.
        r_video.scale = int32_t(Big32(m_body + t_at)) / 65535.0;
    }
    return true;
}

// Writes the movie to a new temporary file. On success the caller receives the path and the file
// stays in place; on failure the file is removed and the path released.
bool TsOpaqueClip::getfile(TsStringRef &r_path) const
{
    Video t_video;
    if (!getvideo(t_video) || t_video.size == 0)
        return false;
    TsStringRef t_path = nullptr;
    int t_fd = TsS_tmpfile(t_path);
    if (t_fd < 0)
        return false;
    const uint8_t *t_bytes = t_video.data;
    size_t t_left = t_video.size;
    while (t_left > 0)
    {
        // write may take fewer bytes than it is offered, so the loop carries on from where the
        // last call stopped.
        ssize_t t_count = write(t_fd, t_bytes, t_left);
        if (t_count <= 0)
            break;
        t_bytes += t_count;
        t_left -= size_t(t_count);
    }
    // The close counts as well, because a write error may be reported only then. It comes first in
    // the condition so that the descriptor is closed even when bytes are left over.
    bool t_ok = ::close(t_fd) == 0 && t_left == 0;
    if (!t_ok)
    {
        (void)TsS_unlink(t_path);
        TsValueRelease(t_path);
        return false;
    }
    r_path = t_path;
    return true;
}

// Replaces the movie by the content of [p_file] and names the clip after the file. The old body
// stays until the new one has been read in full, so a failed import changes nothing.
bool TsOpaqueClip::importvideo(TsStringRef p_path, TsSystemFileHandle *p_file)
{
    if (m_type != kTsObjectTypeVideoClip)
        return false;
    int64_t t_file_size = TsS_fsize(p_file);
    // Leaves room for the four bytes of size, so that the body's whole length still fits 32 bits.
    if (t_file_size <= 0 || t_file_size > int64_t(UINT32_MAX - 4))
        return false;
    uint32_t t_length = uint32_t(t_file_size);
    void *t_block = nullptr;
    if (!TsMemoryAllocate(size_t(t_length) + 4, t_block))
        return false;
    uint8_t *t_bytes = static_cast<uint8_t *>(t_block);
    uint32_t t_read = 0;
    IO_stat t_stat = TsS_seek_set(p_file, 0);
    if (t_stat == IO_NORMAL)
        t_stat = TsS_readall(t_bytes + 4, t_length, p_file, t_read);
    // Reaching the end of the file is no failure here, as the read asks for all of it; the byte
    // count decides.
    if ((t_stat != IO_NORMAL && t_stat != IO_EOF) || t_read != t_length)
    {
        TsMemoryDeallocate(t_block);
        return false;
    }
    // The record's form: the size, the bytes; no frame rate, no scale.
    t_bytes[0] = uint8_t(t_length >> 24);
    t_bytes[1] = uint8_t(t_length >> 16);
    t_bytes[2] = uint8_t(t_length >> 8);
    t_bytes[3] = uint8_t(t_length);
    TsMemoryDeallocate(m_body);
    m_body = t_bytes;
    m_body_length = t_length + 4;
    // The new body ends with the movie. With either flag left set, getvideo would look for fields
    // that are not there and fail.
    m_flags &= ~(kFrameRateFlag | kScaleFlag);

    // The name is the part after the last slash: in "/a/clip.mov" the slash is at 2, so 8
    // characters are taken from 3. A path without a slash is used whole. If no name can be made,
    // the movie is still imported and the old name stays.
    uindex_t t_slash = 0;
    TsAutoStringRef t_leaf;
    bool t_named = TsStringLastIndexOfChar(p_path, '/', TsStringGetLength(p_path), kTsUnicodeCompareOptionExact, t_slash)
                       ? TsStringCopySubstring(p_path, TsRangeMake(t_slash + 1, TsStringGetLength(p_path) - t_slash - 1),
                                               t_leaf.Out())
                       : TsStringCopy(p_path, t_leaf.Out());
    TsNameRef t_name = nullptr;
    if (t_named && TsNameCreate(t_leaf.Get(), t_name))
    {
        setname(t_name);
        TsValueRelease(t_name);
    }
    return true;
}

// Builds a new body from the parts. The flags decide whether rate and scale are written, so
// callers set them first; a value whose flag is clear is ignored.
bool TsOpaqueClip::setvideo(const uint8_t *p_data, uint32_t p_size, int16_t p_frame_rate, double p_scale)
{
    bool t_rate = (m_flags & kFrameRateFlag) != 0;
    bool t_scale = (m_flags & kScaleFlag) != 0;
    // Summed in 64 bits so that the limit test sees the true length. A movie of 10 bytes with both
    // fields takes 4 + 10 + 2 + 4 = 20.
    uint64_t t_length = 4 + uint64_t(p_size) + (t_rate ? 2 : 0) + (t_scale ? 4 : 0);
    if (t_length > UINT32_MAX)
        return false;
    void *t_block = nullptr;
    if (!TsMemoryAllocate(size_t(t_length), t_block))
        return false;
    uint8_t *t_bytes = static_cast<uint8_t *>(t_block);
    t_bytes[0] = uint8_t(p_size >> 24);
    t_bytes[1] = uint8_t(p_size >> 16);
    t_bytes[2] = uint8_t(p_size >> 8);
    t_bytes[3] = uint8_t(p_size);
    // An empty movie may come with a null pointer, which memcpy must not be given.
    if (p_size != 0)
        memcpy(t_bytes + 4, p_data, p_size);
    uint32_t t_at = 4 + p_size;
    if (t_rate)
    {
        t_bytes[t_at] = uint8_t(uint16_t(p_frame_rate) >> 8);
        t_bytes[t_at + 1] = uint8_t(p_frame_rate);
        t_at += 2;
    }
    if (t_scale)
    {
        // 65535 is 1: the scale truncated toward zero.
        double t_value = p_scale * 65535.0;
        // Converting a double outside the range of int32_t is undefined, so large values stop at
        // the limits and a NaN, the one value unequal to itself, becomes 0. A scale of 0.5 gives
        // 32767.5 and is stored as 32767.
        int32_t t_word = !(t_value == t_value) ? 0
                         : t_value >= 2147483647.0 ? INT32_MAX
                         : t_value <= -2147483648.0 ? INT32_MIN
                                                    : int32_t(t_value);
        uint32_t t_bits = uint32_t(t_word);
        t_bytes[t_at] = uint8_t(t_bits >> 24);
        t_bytes[t_at + 1] = uint8_t(t_bits >> 16);
        t_bytes[t_at + 2] = uint8_t(t_bits >> 8);
        t_bytes[t_at + 3] = uint8_t(t_bits);
    }
    // Freed only after the copy, because [p_data] may point into this very body: the rate and
    // scale setters pass the movie that getvideo found there.
    TsMemoryDeallocate(m_body);
    m_body = t_bytes;
    m_body_length = uint32_t(t_length);
    return true;
}

namespace
{
// Turns a property call into a call of the clip's method [F]. The target's object is cast without
// a check, so these thunks belong only in the table of clips.
template <typename A, void (TsOpaqueClip::*F)(TsExecContext &, A &)>
void TsVideoClipGetThunk(TsExecContext &ctxt, void *p_target, typename TsPropertyOut<A>::type r_value)
{
    (static_cast<TsOpaqueClip *>(static_cast<TsObjectPtr *>(p_target)->object)->*F)(ctxt,
                                                                                      TsPropertyOut<A>::get(r_value));
}

template <typename A, void (TsOpaqueClip::*F)(TsExecContext &, A)>
void TsVideoClipSetThunk(TsExecContext &ctxt, void *p_target, typename TsPropertyIn<A>::type p_value)
{
    (static_cast<TsOpaqueClip *>(static_cast<TsObjectPtr *>(p_target)->object)->*F)(ctxt,
                                                                                      TsPropertyIn<A>::get(p_value));
}

// The movie as the record holds it, or an empty one for a clip without.
TsOpaqueClip::Video VideoOf(const TsOpaqueClip *p_clip)
{
    TsOpaqueClip::Video t_video;
    if (!p_clip->getvideo(t_video))
        t_video = TsOpaqueClip::Video{nullptr, 0, 0, 1.0, false};
    return t_video;
}
} // namespace

// The cast hides the thunk's value type from the compiler, so nothing checks that the type named
// in a row agrees with the row's property type.
#define TS_VIDEO_CLIP_GETTER(m_type, m_method)                                                                     \
    reinterpret_cast<TsPropertyThunk>(&TsVideoClipGetThunk<m_type, &TsOpaqueClip::m_method>)
#define TS_VIDEO_CLIP_SETTER(m_type, m_method)                                                                     \
    reinterpret_cast<TsPropertyThunk>(&TsVideoClipSetThunk<m_type, &TsOpaqueClip::m_method>)

const TsPropertyInfo TsOpaqueClip::kVideoClipProperties[] = {
    {kTsPropertyDontRefresh, false, kTsPropertyTypeBool, nullptr, TS_VIDEO_CLIP_GETTER(bool, GetVideoDontRefresh), TS_VIDEO_CLIP_SETTER(bool, SetVideoDontRefresh), false, false, 0},
    {kTsPropertyFrameRate, false, kTsPropertyTypeOptionalInt16, nullptr, TS_VIDEO_CLIP_GETTER(int32_t *, GetVideoFrameRate), TS_VIDEO_CLIP_SETTER(int32_t *, SetVideoFrameRate), false, false, 0},
    {kTsPropertyScale, false, kTsPropertyTypeDouble, nullptr, TS_VIDEO_CLIP_GETTER(double, GetVideoScale), TS_VIDEO_CLIP_SETTER(double, SetVideoScale), false, false, 0},
    {kTsPropertySize, false, kTsPropertyTypeInt16, nullptr, TS_VIDEO_CLIP_GETTER(int32_t, GetVideoSize), nullptr, false, false, 0},
    {kTsPropertyText, false, kTsPropertyTypeString, nullptr, TS_VIDEO_CLIP_GETTER(TsStringRef, GetVideoText), TS_VIDEO_CLIP_SETTER(TsStringRef, SetVideoText), false, false, 0},
};

// The row count is taken from the array itself, so a row can be added above without a change here.
const TsPropertyTable TsOpaqueClip::kVideoClipPropertyTable = {
    &TsObject::kPropertyTable, sizeof(kVideoClipProperties) / sizeof(kVideoClipProperties[0]), kVideoClipProperties};

void TsOpaqueClip::GetVideoDontRefresh(TsExecContext &, bool &r_value)
{
    r_value = (m_flags & kDontRefreshFlag) != 0;
}

// Only the flag changes; the body holds nothing for it and is not rebuilt.
void TsOpaqueClip::SetVideoDontRefresh(TsExecContext &, bool p_value)
{
    (void)changeflag(p_value, kDontRefreshFlag);
}

// A clip without a rate answers with a null pointer. Otherwise the rate goes to the place [r_rate]
// already points to, which the caller provides.
void TsOpaqueClip::GetVideoFrameRate(TsExecContext &, int32_t *&r_rate)
{
    Video t_video = VideoOf(this);
    if ((m_flags & kFrameRateFlag) == 0)
        r_rate = nullptr;
    else
        *r_rate = t_video.frame_rate;
}

void TsOpaqueClip::SetVideoFrameRate(TsExecContext &ctxt, int32_t *p_rate)
{
    // Taken before the flags change: getvideo reads the body by the flags, and with the new ones
    // it would misread the old body.
    Video t_video = VideoOf(this);
    uint32_t t_old = m_flags;
    if (p_rate != nullptr)
        m_flags |= kFrameRateFlag;
    else
        m_flags &= ~kFrameRateFlag;
    if (!setvideo(t_video.data, t_video.size, p_rate != nullptr ? int16_t(*p_rate) : 0, t_video.scale))
    {
        // The body was not replaced, so the flags must go back to describing it.
        m_flags = t_old;
        ctxt.SetExecStat(ES_ERROR);
    }
}

void TsOpaqueClip::GetVideoScale(TsExecContext &, double &r_scale)
{
    r_scale = VideoOf(this).scale;
}

void TsOpaqueClip::SetVideoScale(TsExecContext &ctxt, double p_scale)
{
    // As for the frame rate, the parts are read under the old flags and written under the new
    // ones. A clip without a movie gets a body with size 0 and the scale.
    Video t_video = VideoOf(this);
    uint32_t t_old = m_flags;
    m_flags |= kScaleFlag;
    if (!setvideo(t_video.data, t_video.size, t_video.frame_rate, p_scale))
    {
        m_flags = t_old;
        ctxt.SetExecStat(ES_ERROR);
    }
}

void TsOpaqueClip::GetVideoSize(TsExecContext &, int32_t &r_size)
{
    uint32_t t_size = VideoOf(this).size;
    // The size is unsigned in the record but signed as a property, so anything beyond INT32_MAX is
    // reported as INT32_MAX.
    r_size = t_size > uint32_t(INT32_MAX) ? INT32_MAX : int32_t(t_size);
}

void TsOpaqueClip::GetVideoText(TsExecContext &ctxt, TsStringRef &r_text)
{
    // The movie's bytes are given as native characters, one for each byte.
    Video t_video = VideoOf(this);
    if (!TsStringCreateWithNativeChars(reinterpret_cast<const char_t *>(t_video.data), t_video.size, r_text))
        ctxt.SetExecStat(ES_ERROR);
}

void TsOpaqueClip::SetVideoText(TsExecContext &ctxt, TsStringRef p_text)
{
    char_t *t_chars = nullptr;
    uindex_t t_count = 0;
    if (!TsStringConvertToNative(p_text, t_chars, t_count))
    {
        ctxt.SetExecStat(ES_ERROR);
        return;
    }
    // The flags stay as they are, so the present rate and scale are carried over into the new
    // body.
    Video t_video = VideoOf(this);
    if (!setvideo(reinterpret_cast<const uint8_t *>(t_chars), uint32_t(t_count), t_video.frame_rate, t_video.scale))
        ctxt.SetExecStat(ES_ERROR);
    // setvideo has copied the characters or failed; the buffer is still ours either way.
    TsMemoryDeallocate(t_chars);
}
