// Video clips' movies: reading the movie, its frame rate and scale from the
// record, and writing the movie into a temporary file a player opens.

#include "objects/control_kinds.h"

#include "objects/stack_file_io.h"
#include "system/system.h"

#include <cstring>

#include <unistd.h>

namespace
{
constexpr uint32_t kFrameRateFlag = 0x4000;
constexpr uint32_t kScaleFlag = 0x8000;
constexpr uint32_t kDontRefreshFlag = 0x10000;

uint32_t Big32(const uint8_t *p)
{
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
}
} // namespace

bool TsOpaqueClip::getvideo(Video &r_video) const
{
    if (m_type != kTsObjectTypeVideoClip || m_body == nullptr || m_body_length < 4)
        return false;
    uint32_t t_size = Big32(m_body);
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
        r_video.frame_rate = int16_t(uint16_t(m_body[t_at] << 8 | m_body[t_at + 1]));
        t_at += 2;
    }
    if ((m_flags & kScaleFlag) != 0)
    {
        if (m_body_length - t_at < 4)
            return false;
        r_video.scale = int32_t(Big32(m_body + t_at)) / 65535.0;
    }
    return true;
}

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
        ssize_t t_count = write(t_fd, t_bytes, t_left);
        if (t_count <= 0)
            break;
        t_bytes += t_count;
        t_left -= size_t(t_count);
    }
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

bool TsOpaqueClip::importvideo(TsStringRef p_path, TsSystemFileHandle *p_file)
{
    if (m_type != kTsObjectTypeVideoClip)
        return false;
    int64_t t_file_size = TsS_fsize(p_file);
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
    m_flags &= ~(kFrameRateFlag | kScaleFlag);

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
