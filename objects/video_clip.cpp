// Video clips' movies: reading the movie, its frame rate and scale from the
// record, and writing the movie into a temporary file a player opens.

#include "objects/control_kinds.h"

#include "system/system.h"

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
