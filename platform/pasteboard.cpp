// The platform pasteboard handles: the reference count and the free
// functions over the backend's operations (the system clipboard, the drag
// pasteboard), and the drag-and-drop entry.

#include "platform/platform-private.h"

// Keeps the list free of duplicates with a linear search, so flavors stay in the order they were
// first added. A flavor already present counts as success.
bool TsPlatformFlavorListAdd(TsPlatformPasteboardFlavor *&x_flavors, uindex_t &x_count, TsPlatformPasteboardFlavor p_flavor)
{
    for (uindex_t i = 0; i < x_count; i++)
        if (x_flavors[i] == p_flavor)
            return true;
    // The resize works on a copy of the count, so x_count still names the free slot: with two
    // flavors the array grows to three, index 2 is written and x_count becomes 3. If it fails,
    // x_count is unchanged.
    uindex_t t_count = x_count;
    if (!TsMemoryResizeArray(t_count + 1, x_flavors, t_count))
        return false;
    x_flavors[x_count++] = p_flavor;
    return true;
}

// With no backend installed this answers false and leaves r_pasteboard untouched.
bool TsPlatformGetClipboard(TsPlatformPasteboardRef &r_pasteboard)
{
    const TsPlatformBackend *t_backend = TsPlatformGetBackend();
    return t_backend != nullptr && t_backend->create_clipboard(r_pasteboard);
}

bool TsPlatformGetDragboard(TsPlatformPasteboardRef &r_pasteboard)
{
    const TsPlatformBackend *t_backend = TsPlatformGetBackend();
    return t_backend != nullptr && t_backend->create_dragboard(r_pasteboard);
}

bool TsPlatformHasSelection()
{
    const TsPlatformBackend *t_backend = TsPlatformGetBackend();
    // The selection entry is null in a backend without one, so it is tested here and before the
    // call below; the clipboard and dragboard entries are called untested.
    return t_backend != nullptr && t_backend->create_selection != nullptr;
}

bool TsPlatformGetSelection(TsPlatformPasteboardRef &r_pasteboard)
{
    const TsPlatformBackend *t_backend = TsPlatformGetBackend();
    return t_backend != nullptr && t_backend->create_selection != nullptr && t_backend->create_selection(r_pasteboard);
}

void TsPlatformPasteboardRetain(TsPlatformPasteboardRef p_pasteboard)
{
    p_pasteboard->references += 1;
}

void TsPlatformPasteboardRelease(TsPlatformPasteboardRef p_pasteboard)
{
    // The last release hands the handle to the backend's destroy, after which the caller must not
    // use it.
    if (--p_pasteboard->references == 0)
        p_pasteboard->destroy(p_pasteboard);
}

uint32_t TsPlatformPasteboardGetGeneration(TsPlatformPasteboardRef p_pasteboard)
{
    return p_pasteboard->get_generation(p_pasteboard);
}

void TsPlatformPasteboardClear(TsPlatformPasteboardRef p_pasteboard)
{
    p_pasteboard->clear(p_pasteboard);
}

bool TsPlatformPasteboardQuery(TsPlatformPasteboardRef p_pasteboard, TsPlatformPasteboardFlavor *&r_flavors, uindex_t &r_count)
{
    // Cleared first, so a query that fails without setting them leaves an empty list.
    r_flavors = nullptr;
    r_count = 0;
    return p_pasteboard->query(p_pasteboard, r_flavors, r_count);
}

bool TsPlatformPasteboardFetch(TsPlatformPasteboardRef p_pasteboard, TsPlatformPasteboardFlavor p_flavor, void *&r_bytes, size_t &r_length)
{
    return p_pasteboard->fetch(p_pasteboard, p_flavor, r_bytes, r_length);
}

bool TsPlatformPasteboardStore(TsPlatformPasteboardRef p_pasteboard, const TsPlatformPasteboardFlavor *p_flavors, uindex_t p_count, void *p_handle)
{
    return p_pasteboard->store(p_pasteboard, p_flavors, p_count, p_handle);
}

void TsPlatformDoDragDrop(TsPlatformWindowRef p_window, uint32_t p_allowed, const TsGRaster *p_image, const TsPoint *p_image_offset, TsPlatformDragOperation &r_operation)
{
    // Set before the early return, so that without a backend the caller reads no operation.
    r_operation = kTsPlatformDragOperationNone;
    const TsPlatformBackend *t_backend = TsPlatformGetBackend();
    if (t_backend == nullptr)
        return;
    // Must precede the drag, so the tracker holds no pressed button or mouse window while it runs.
    TsPlatformMouseReleaseForModal();
    bool t_image = p_image != nullptr && t_backend->set_drag_image != nullptr;
    if (t_image)
        t_backend->set_drag_image(p_image, p_image_offset != nullptr ? *p_image_offset : TsPoint{0, 0});
    t_backend->do_drag_drop(p_window, p_allowed, r_operation);
    // An image left set would also appear under the next drag, even one started without an image.
    if (t_image)
        t_backend->set_drag_image(nullptr, TsPoint{0, 0});
}
