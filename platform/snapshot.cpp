// Screen snapshots over the backend's capture: of a rectangle of the
// screen, of one of our windows or a part of it, of the area the user drags
// out, and the screen interface's choice between them.

#include "platform/platform-private.h"

bool TsPlatformScreenSnapshot(TsRectangle p_area, const TsPoint *p_size, TsGRaster &r_bitmap)
{
    const TsPlatformBackend *t_backend = TsPlatformGetBackend();
    if (t_backend == nullptr || p_area.width == 0 || p_area.height == 0)
        return false;
    return t_backend->capture_screen(p_area, p_size, r_bitmap);
}

bool TsPlatformScreenSnapshotOfWindow(uint32_t p_id, const TsPoint *p_size, TsGRaster &r_bitmap)
{
    TsPlatformWindowRef t_window = nullptr;
    if (!TsPlatformGetWindowWithId(p_id, t_window))
        return false;
    TsRectangle t_content;
    TsPlatformGetWindowContentRect(t_window, t_content);
    return TsPlatformScreenSnapshotOfWindowArea(p_id, TsRectangle{0, 0, t_content.width, t_content.height}, p_size,
                                                r_bitmap);
}

bool TsPlatformScreenSnapshotOfWindowArea(uint32_t p_id, TsRectangle p_area, const TsPoint *p_size, TsGRaster &r_bitmap)
{
    const TsPlatformBackend *t_backend = TsPlatformGetBackend();
    TsPlatformWindowRef t_window = nullptr;
    if (t_backend == nullptr || !TsPlatformGetWindowWithId(p_id, t_window) || !TsPlatformIsWindowVisible(t_window) ||
        p_area.width == 0 || p_area.height == 0)
        return false;
    // What the engine drew last must be on the screen first.
    TsPlatformUpdateWindow(t_window);
    return t_backend->capture_window(t_window, p_area, p_size, r_bitmap);
}

bool TsPlatformScreenSnapshotOfUserArea(const TsPoint *p_size, TsGRaster &r_bitmap)
{
    // The user drags the area out; a backend without a screen to drag on
    // (headless) and a cancelled drag give no picture.
    const TsPlatformBackend *t_backend = TsPlatformGetBackend();
    TsRectangle t_area = {0, 0, 0, 0};
    if (t_backend == nullptr || t_backend->track_screen_area == nullptr || !t_backend->track_screen_area(t_area))
        return false;
    // An empty drag takes the whole first display.
    if ((t_area.width == 0 || t_area.height == 0) && !TsPlatformGetScreenViewport(0, t_area))
        return false;
    return TsPlatformScreenSnapshot(t_area, p_size, r_bitmap);
}

bool TsPlatformScreenSnapshotFor(TsRectangle p_area, uint32_t p_id, const TsPoint *p_size, TsGRaster &r_bitmap)
{
    if (p_id != 0)
        return p_area.width != 0 && p_area.height != 0 ? TsPlatformScreenSnapshotOfWindowArea(p_id, p_area, p_size, r_bitmap)
                                                       : TsPlatformScreenSnapshotOfWindow(p_id, p_size, r_bitmap);
    return p_area.width != 0 && p_area.height != 0 ? TsPlatformScreenSnapshot(p_area, p_size, r_bitmap)
                                                   : TsPlatformScreenSnapshotOfUserArea(p_size, r_bitmap);
}
