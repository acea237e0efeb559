// The headless backend: windows over pixel buffers, a queue of injected
// events dispatched one per platform wait, an eventfd that wakes the wait
// from any thread, a clock that runs or stands until advanced, and an
// in-memory clipboard whose engine-offered data is resolved on demand.

#include "platform/headless/headless.h"
#include "platform/platform-private.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <ctime>
#include <deque>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>
#include <vector>

namespace
{
// [SECTION] State

enum EventType
{
    kEventMouseMove,
    kEventMouseButton,
    kEventMouseScroll,
    kEventModifiers,
    kEventKey,
    kEventCompose,
    kEventCloseRequest,
    kEventReshape,
    kEventFocus,
    kEventIconify,
    kEventDragEnter,
    kEventDragMove,
    kEventDragLeave,
    kEventDragDrop,
};

// One struct serves every event type, so the fields change meaning with it: button holds a button
// number, the modifier mask for kEventModifiers or the allowed operations for kEventDragEnter, and
// flag means pressed, committed or iconified. Copies are shallow. The window reference and the
// text travel with the value, so exactly one copy may reach FreeEvent.
struct Event
{
    EventType type;
    TsPlatformWindow *window; // one reference, or null
    TsPoint point;
    uint32_t button;
    bool flag;
    double dx, dy;
    uint32_t keysym, plain;
    TsRectangle rect;
    char *text; // owned
};

// Filled at the back by Enqueue and emptied from the front. The injectors write the remaining
// fields through back() straight after Enqueue, so nothing may be queued between the two steps. No
// lock protects the queue.
std::deque<Event> s_events;
int s_wake_fd = -1;
bool s_manual_clock = false;
// The reading of the clock while it is manual, in seconds since s_clock_origin.
double s_manual_time = 0.0;
// The monotonic reading that counts as time zero; it shifts when a manual clock starts running
// again.
double s_clock_origin = 0.0;
// The clock in milliseconds when the latest event was taken off the queue, not when it was
// injected.
uint32_t s_event_time = 0;
TsRectangle s_viewport = {0, 0, 1024, 768};
TsRectangle s_workarea = {0, 0, 1024, 768};
float s_scale = 1.0f;
uint16_t s_title_height = 22;
TsPoint s_pointer = {0, 0};
TsPlatformWindow *s_focus = nullptr; // not retained; cleared by the window's destructor
uindex_t s_beeps = 0;
uint32_t s_cursor = 1;
// Starts at 1 because an id of 0 marks a window that is not realized yet.
uint32_t s_next_id = 1;
// Keys held down, by their plain keysyms, as injected.
std::vector<uint32_t> s_keys_down;
// Whether screen snapshots read the windows' pixels (off: no screen can be
// read, as under a window system that lets no client read it).
bool s_screen_readable = false;

double MonotonicNow()
{
    struct timespec t_now;
    clock_gettime(CLOCK_MONOTONIC, &t_now);
    return double(t_now.tv_sec) + double(t_now.tv_nsec) / 1e9;
}

// Seconds since the origin. A manual clock returns its stored value, so two readings are equal
// unless something advanced it between them.
double Now()
{
    return s_manual_clock ? s_manual_time : MonotonicNow() - s_clock_origin;
}

// Gives back what Enqueue took: the window reference and the text copy. The fields are not
// cleared, so it must run once per event.
void FreeEvent(Event &p_event)
{
    if (p_event.window != nullptr)
        p_event.window->Release();
    TsMemoryDeleteArray(p_event.text);
}

// Holds a reference to the window while the event waits, so a window closed in the meantime is
// still there when its event is dispatched. The text is copied, so the caller may free its own at
// once.
void Enqueue(EventType p_type, TsPlatformWindow *p_window, const char *p_text = nullptr)
{
    Event t_event = {};
    t_event.type = p_type;
    t_event.window = p_window;
    if (p_window != nullptr)
        p_window->Retain();
    if (p_text != nullptr)
    {
        // The terminator is copied too, since dispatch measures the text with strlen.
        size_t t_length = strlen(p_text);
        if (TsMemoryNewArray(uindex_t(t_length + 1), t_event.text))
            memcpy(t_event.text, p_text, t_length + 1);
    }
    s_events.push_back(t_event);
}

// [SECTION] Windows

class TsHeadlessWindow : public TsPlatformWindow
{
public:
    TsHeadlessWindow() : m_pixels{kTsGRasterFormatARGB, 0, 0, 0, nullptr}, m_id(0), m_parent(nullptr), m_modal(false) {}
    // s_focus holds no reference, so it must be cleared here or it would point at freed memory.
    // The parent is still set only when a sheet goes away without having been hidden.
    ~TsHeadlessWindow() override
    {
        if (s_focus == this)
            s_focus = nullptr;
        if (m_parent != nullptr)
            m_parent->Release();
        TsMemoryDeallocate(m_pixels.pixels);
    }

    // Hands out a raster over the window's own buffer, not a copy. It is good until the next
    // SizeBuffer that changes the size, or until the window is destroyed, and the caller must not
    // free it. Fails while there is no buffer.
    bool GetPixels(TsGRaster &r_pixels) const
    {
        if (m_pixels.pixels == nullptr)
            return false;
        r_pixels = m_pixels;
        return true;
    }

protected:
    // Keeps the pixel buffer the size of the content, white where new.
    void SizeBuffer()
    {
        const TsRectangle &t_rect = GetContentRect();
        // An unchanged size keeps the buffer and its pixels, so this can be called before every
        // update at no cost.
        if (m_pixels.pixels != nullptr && m_pixels.width == t_rect.width && m_pixels.height == t_rect.height)
            return;
        void *t_pixels = nullptr;
        size_t t_size = size_t(t_rect.width) * t_rect.height * 4;
        // When the allocation fails the old buffer stays, with its old size. Code that touches the
        // pixels must therefore clip to the size in m_pixels and not to the content rectangle.
        // DoUpdate tries again.
        if (t_size != 0 && !TsMemoryAllocate(t_size, t_pixels))
            return;
        if (t_pixels != nullptr)
            memset(t_pixels, 0xff, t_size);
        // The strides differ when the width changes, so the overlap is copied row by row. Growing
        // from 100x50 to 120x60 allocates 28800 bytes of white and copies 50 rows of 400 bytes
        // into the top left corner.
        for (uint32_t y = 0; y < std::min<uint32_t>(t_rect.height, m_pixels.height); y++)
            memcpy(static_cast<uint8_t *>(t_pixels) + size_t(y) * t_rect.width * 4,
                   static_cast<uint8_t *>(m_pixels.pixels) + size_t(y) * m_pixels.stride,
                   size_t(std::min<uint32_t>(t_rect.width, m_pixels.width)) * 4);
        TsMemoryDeallocate(m_pixels.pixels);
        m_pixels = TsGRaster{kTsGRasterFormatARGB, t_rect.width, t_rect.height, uint32_t(t_rect.width) * 4, t_pixels};
    }

    // The id is given once and kept; a second call changes nothing. A size set before this point
    // needs no handling of its own, because the buffer is first made here from the current content
    // rectangle.
    void DoRealize() override
    {
        if (m_id != 0)
            return;
        m_id = s_next_id++;
        SizeBuffer();
    }

    void DoSynchronize() override
    {
        if (m_id != 0 && (GetChanges() & kTsPlatformWindowChangeContentRect) != 0)
            SizeBuffer();
    }

    bool DoSetProperty(TsPlatformWindowProperty p_property, TsPlatformPropertyType p_type, const void *p_value) override
    {
        return false;
    }

    // Only the system id is answered, written as a uint32_t. Asking for it realizes the window
    // first when it has no id yet.
    bool DoGetProperty(TsPlatformWindowProperty p_property, TsPlatformPropertyType p_type, void *r_value) override
    {
        if (p_property != kTsPlatformWindowPropertySystemId)
            return false;
        if (m_id == 0)
            RealizeAndNotify();
        *static_cast<uint32_t *>(r_value) = m_id;
        return true;
    }

    // Pop-ups and tool tips take no focus when shown or when asked to focus. An injected focus
    // event is not tested against this.
    bool CanBecomeKey() const
    {
        return GetStyle() != kTsPlatformWindowStylePopUp && GetStyle() != kTsPlatformWindowStyleToolTip;
    }

    // Focus is only queued here. The window learns of it when the event is dispatched, and
    // dispatch drops the event if the window has been hidden by then.
    void DoShow() override
    {
        if (GetStyle() == kTsPlatformWindowStyleDialog)
        {
            m_modal = true;
            TsPlatformBeginModalSession(this);
        }
        if (GetStyle() == kTsPlatformWindowStylePopUp)
            SetPopupOpen(true);
        if (CanBecomeKey())
            Enqueue(kEventFocus, this);
    }

    void DoClosePopup() override {}

    void DoShowAsSheet(TsPlatformWindow *p_parent) override
    {
        // One sheet a window: a second is refused.
        TsHeadlessWindow *t_parent = static_cast<TsHeadlessWindow *>(p_parent);
        if (t_parent->m_has_sheet)
        {
            // A refused sheet leaves m_parent null and takes no reference, so a later DoHide on it
            // cannot clear the mark that belongs to the first sheet.
            ClearVisible();
            TsPlatformCallbackSendWindowClose(this);
            return;
        }
        t_parent->m_has_sheet = true;
        // The sheet keeps its parent alive until DoHide or the destructor releases it.
        p_parent->Retain();
        m_parent = p_parent;
        if (CanBecomeKey())
            Enqueue(kEventFocus, this);
    }

    // Undoes whatever DoShow or DoShowAsSheet set up, going by m_parent and m_modal, so one body
    // serves every style and a second call finds nothing left to undo.
    void DoHide() override
    {
        SetPopupOpen(false);
        if (m_parent != nullptr)
        {
            // The mark must be cleared before the release, which may destroy the parent.
            static_cast<TsHeadlessWindow *>(m_parent)->m_has_sheet = false;
            m_parent->Release();
            m_parent = nullptr;
        }
        if (m_modal)
        {
            m_modal = false;
            TsPlatformEndModalSession(this);
        }
        // Losing focus goes through the queue as well: an event without a window clears s_focus
        // and sends the unfocus. Until it is dispatched s_focus still names this hidden window. No
        // other window is chosen to take over.
        if (s_focus == this)
            Enqueue(kEventFocus, nullptr);
    }

    void DoFocus() override
    {
        if (CanBecomeKey())
            Enqueue(kEventFocus, this);
    }

    void DoRaise() override {}

    void DoUpdate() override
    {
        // The content may have changed size since the last update, so the buffer is fitted before
        // anything is drawn.
        SizeBuffer();
        if (m_pixels.pixels == nullptr)
            return;
        TsRegionRef t_region = GetDirtyRegion();
        // The engine draws into a pass surface; its back buffer then lands
        // in the window's pixels.
        TsPlatformSurface t_surface(this, t_region, 1.0f);
        // No event is dispatched while the engine draws.
        bool t_was_enabled = TsPlatformIsEventCheckingEnabled();
        TsPlatformDisableEventChecking();
        HandleRedraw(&t_surface, t_region);
        // Checking is turned back on only if it was on before, so a caller that had disabled it
        // finds it still disabled.
        if (t_was_enabled)
            TsPlatformEnableEventChecking();
        TsGRaster t_buffer;
        TsGIntegerRectangle t_bounds;
        if (!t_surface.GetBackBuffer(t_buffer, t_bounds))
            return;
        for (uint32_t y = 0; y < t_buffer.height; y++)
        {
            // The buffer's origin is in window coordinates and may be negative, hence the signed
            // 64-bit sum. With an origin of -3, rows 0 to 2 are skipped and row 3 lands in row 0
            // of the window.
            int64_t t_y = int64_t(t_bounds.y) + y;
            if (t_y < 0 || t_y >= m_pixels.height)
                continue;
            const uint32_t *t_from = reinterpret_cast<const uint32_t *>(static_cast<const uint8_t *>(t_buffer.pixels) + size_t(y) * t_buffer.stride);
            uint32_t *t_to = reinterpret_cast<uint32_t *>(static_cast<uint8_t *>(m_pixels.pixels) + size_t(t_y) * m_pixels.stride);
            for (uint32_t x = 0; x < t_buffer.width; x++)
            {
                int64_t t_x = int64_t(t_bounds.x) + x;
                // The buffer is a rectangle but the dirty region may be a smaller shape. Points
                // outside the region keep the pixels they had.
                if (t_x < 0 || t_x >= m_pixels.width || !TsGRegionContainsPoint(t_region, int32_t(t_x), int32_t(t_y)))
                    continue;
                // An opaque buffer's alpha byte means nothing: opaque.
                t_to[t_x] = t_buffer.format == kTsGRasterFormatNone ? (t_from[x] | 0xff000000) : t_from[x];
            }
        }
    }

    // The iconified state does not change here; it follows when the queued event is dispatched,
    // just as for an injected one.
    void DoIconify() override { Enqueue(kEventIconify, this)->flag = true; }
    void DoUniconify() override { Enqueue(kEventIconify, this)->flag = false; }
    void DoConfigureTextInput(bool p_enabled) override {}
    void DoResetTextInput() override {}

    // The frame is the content grown upwards by the title bar, with no side or bottom borders.
    // With a title of 22, content at y 100 and height 150 gives a frame at y 78 and height 172.
    // Without a title decoration the two are equal.
    void DoMapContentRectToFrameRect(TsRectangle p_content, TsRectangle &r_frame) override
    {
        uint16_t t_title = HasDecoration(kTsPlatformWindowDecorationTitle) ? s_title_height : 0;
        r_frame = TsRectangle{p_content.x, int16_t(p_content.y - t_title), p_content.width, uint16_t(p_content.height + t_title)};
    }

    // The inverse of the mapping above: a frame at y 78 and height 172 gives content at y 100 and
    // height 150. A frame no taller than the title bar gives height 0 where the unsigned
    // subtraction would wrap to a huge one.
    void DoMapFrameRectToContentRect(TsRectangle p_frame, TsRectangle &r_content) override
    {
        uint16_t t_title = HasDecoration(kTsPlatformWindowDecorationTitle) ? s_title_height : 0;
        uint16_t t_height = p_frame.height > t_title ? uint16_t(p_frame.height - t_title) : 0;
        r_content = TsRectangle{p_frame.x, int16_t(p_frame.y + t_title), p_frame.width, t_height};
    }

private:
    // Hides the function of the same name inside the class and returns the queued event, so that a
    // caller can fill in further fields. The pointer is good only while the event is still in the
    // queue.
    static Event *Enqueue(EventType p_type, TsPlatformWindow *p_window)
    {
        ::Enqueue(p_type, p_window);
        return &s_events.back();
    }

    TsGRaster m_pixels;
    uint32_t m_id;
    TsPlatformWindow *m_parent; // the sheet's parent, one reference
    // Set while this window has a modal session open, so that DoHide ends it exactly once.
    bool m_modal;
    // Kept on the parent but written by its sheet: set when the sheet is shown, cleared when it is
    // hidden.
    bool m_has_sheet = false;
};

// [SECTION] Clipboard and dragboard

// The contents of the clipboard, or of the current drag.
struct Clipboard
{
    // Goes up whenever the contents change, so a holder can compare two readings to see whether
    // what it read is out of date.
    uint32_t generation;
    // Either data another application put there, flavour by flavour ...
    struct Item
    {
        TsPlatformPasteboardFlavor flavor;
        void *bytes;
        size_t length;
    };
    Item *items;
    uindex_t item_count;
    // ... or what the engine offered, resolved when asked for.
    TsPlatformPasteboardFlavor *offered;
    uindex_t offered_count;
    void *handle;
    TsPlatformPasteboard *owner; // the handle the engine stored through; not retained
};
Clipboard s_clipboard = {1, nullptr, 0, nullptr, 0, nullptr, nullptr};
Clipboard s_dragboard = {1, nullptr, 0, nullptr, 0, nullptr, nullptr};

// A pasteboard handle over one of the two.
struct HeadlessPasteboard
{
    // Must stay the first member: Store and PasteboardDestroy cast the engine's pointer to this
    // field back to the whole struct.
    TsPlatformPasteboard base;
    Clipboard *store;
};

// Only for handles made by CreateStorePasteboard, since the cast is not checked.
Clipboard &Store(TsPlatformPasteboard *p_pasteboard)
{
    return *reinterpret_cast<HeadlessPasteboard *>(p_pasteboard)->store;
}

// Frees the copied items and both lists. The engine's handle is only forgotten, not freed. The
// generation goes up even when the store was empty already.
void ClipboardEmpty(Clipboard &x_store)
{
    for (uindex_t i = 0; i < x_store.item_count; i++)
        TsMemoryDeallocate(x_store.items[i].bytes);
    TsMemoryDeleteArray(x_store.items);
    TsMemoryDeleteArray(x_store.offered);
    x_store.items = nullptr;
    x_store.item_count = 0;
    x_store.offered = nullptr;
    x_store.offered_count = 0;
    x_store.handle = nullptr;
    x_store.owner = nullptr;
    x_store.generation += 1;
}

// Frees the handle alone; the store and its contents live on. The owner is not retained, so it is
// cleared here if it is this handle, or the store would keep a dangling pointer.
void PasteboardDestroy(TsPlatformPasteboard *p_pasteboard)
{
    Clipboard &t_store = Store(p_pasteboard);
    if (t_store.owner == p_pasteboard)
        t_store.owner = nullptr;
    TsMemoryDelete(reinterpret_cast<HeadlessPasteboard *>(p_pasteboard));
}

uint32_t PasteboardGetGeneration(TsPlatformPasteboard *p_pasteboard)
{
    return Store(p_pasteboard).generation;
}

void PasteboardClear(TsPlatformPasteboard *p_pasteboard)
{
    ClipboardEmpty(Store(p_pasteboard));
}

// Appends to the caller's list, copied items first and then the offers. It lists flavours only and
// resolves no data.
bool PasteboardQuery(TsPlatformPasteboard *p_pasteboard, TsPlatformPasteboardFlavor *&r_flavors, uindex_t &r_count)
{
    Clipboard &t_store = Store(p_pasteboard);
    for (uindex_t i = 0; i < t_store.item_count; i++)
        if (!TsPlatformFlavorListAdd(r_flavors, r_count, t_store.items[i].flavor))
            return false;
    for (uindex_t i = 0; i < t_store.offered_count; i++)
        if (!TsPlatformFlavorListAdd(r_flavors, r_count, t_store.offered[i]))
            return false;
    return true;
}

// Copied items are searched before offers, so they win when a flavour is in both lists. On success
// the caller owns the bytes: a fresh copy of an item, or the buffer the engine's callback
// produced.
bool ClipboardRead(Clipboard &p_store, TsPlatformPasteboardFlavor p_flavor, void *&r_bytes, size_t &r_length)
{
    for (uindex_t i = 0; i < p_store.item_count; i++)
        if (p_store.items[i].flavor == p_flavor)
        {
            r_length = p_store.items[i].length;
            return TsMemoryAllocateCopy(p_store.items[i].bytes, r_length, r_bytes);
        }
    for (uindex_t i = 0; i < p_store.offered_count; i++)
        if (p_store.offered[i] == p_flavor)
        {
            void *t_data = nullptr;
            size_t t_size = 0;
            // The answer is not kept, so each read of an offered flavour asks the engine again.
            TsPlatformCallbackSendPasteboardResolve(p_store.owner, p_flavor, p_store.handle, t_data, t_size);
            if (t_data == nullptr)
                return false;
            r_bytes = t_data;
            r_length = t_size;
            return true;
        }
    return false;
}

bool PasteboardFetch(TsPlatformPasteboard *p_pasteboard, TsPlatformPasteboardFlavor p_flavor, void *&r_bytes, size_t &r_length)
{
    return ClipboardRead(Store(p_pasteboard), p_flavor, r_bytes, r_length);
}

// Nothing is cleared first, so items and earlier offers stay until PasteboardClear. The generation
// goes up once per successful store, however many flavours it adds.
bool PasteboardStore(TsPlatformPasteboard *p_pasteboard, const TsPlatformPasteboardFlavor *p_flavors, uindex_t p_count, void *p_handle)
{
    // Each store adds an offer; the handle of the latest answers for all.
    Clipboard &t_store = Store(p_pasteboard);
    for (uindex_t i = 0; i < p_count; i++)
        if (!TsPlatformFlavorListAdd(t_store.offered, t_store.offered_count, p_flavors[i]))
            return false;
    t_store.handle = p_handle;
    t_store.owner = p_pasteboard;
    t_store.generation += 1;
    return true;
}

// Several handles can be open on one store, and all of them see the same contents. The caller owns
// the new handle; for a drag, DragEnd gives it back.
bool CreateStorePasteboard(Clipboard *p_store, TsPlatformPasteboard *&r_pasteboard)
{
    HeadlessPasteboard *t_pasteboard = nullptr;
    if (!TsMemoryNew(t_pasteboard))
        return false;
    // Filled by position, so the functions must stay in the order in which TsPlatformPasteboard
    // declares them.
    t_pasteboard->base = TsPlatformPasteboard{1, PasteboardDestroy, PasteboardGetGeneration, PasteboardClear,
                                              PasteboardQuery, PasteboardFetch, PasteboardStore};
    t_pasteboard->store = p_store;
    r_pasteboard = &t_pasteboard->base;
    return true;
}

bool CreatePasteboard(TsPlatformPasteboard *&r_pasteboard)
{
    return CreateStorePasteboard(&s_clipboard, r_pasteboard);
}

bool CreateDragboard(TsPlatformPasteboard *&r_pasteboard)
{
    return CreateStorePasteboard(&s_dragboard, r_pasteboard);
}

// Sets [store] to hold [bytes] in [flavor] alone.
bool ClipboardSet(Clipboard &x_store, TsPlatformPasteboardFlavor p_flavor, const void *p_bytes, size_t p_length)
{
    // Emptying comes before the allocations, so a failure leaves the store empty and not with its
    // former contents. This is also the step that raises the generation.
    ClipboardEmpty(x_store);
    Clipboard::Item *t_items = nullptr;
    if (!TsMemoryNewArray(1, t_items))
        return false;
    void *t_copy = nullptr;
    if (!TsMemoryAllocateCopy(p_bytes, p_length, t_copy))
    {
        TsMemoryDeleteArray(t_items);
        return false;
    }
    t_items[0] = Clipboard::Item{p_flavor, t_copy, p_length};
    x_store.items = t_items;
    x_store.item_count = 1;
    return true;
}

// [SECTION] Drags from another application

struct Drag
{
    // True from the start of a drag until DragEnd. Another drag is refused meanwhile, whether it
    // comes from the queue or from DoDragDrop. The window below may be null while this is true:
    // the drag is then over none.
    bool active;
    uint32_t allowed;                  // the operations the source allows
    TsPlatformWindow *window;          // the window the drag is over; one reference
    TsPlatformPasteboard *pasteboard;  // the dragboard handle given to the engine
    TsPlatformDragOperation operation; // what the window last answered
};
Drag s_drag = {false, 0, nullptr, nullptr, kTsPlatformDragOperationNone};
// The outcome of the latest drop, kept after the drag has ended. DragDropHere resets it; a drag
// that leaves or is cancelled does not.
TsPlatformDragOperation s_drop_operation = kTsPlatformDragOperationNone;
bool s_drop_accepted = false;

// The image of the drag under way, as given (size and pointer offset).
struct DragImage
{
    bool set;
    uint32_t width, height;
    TsPoint offset;
};
// The image as last set, and the one DoDragDrop noted when it began. The second can still be asked
// for after the first has changed.
DragImage s_drag_image = {false, 0, 0, {0, 0}};
DragImage s_last_drag_image = {false, 0, 0, {0, 0}};

// Only the size and the offset are kept, never the pixels, so the raster need not outlive the
// call. A null image clears the record.
void SetDragImage(const TsGRaster *p_image, TsPoint p_offset)
{
    s_drag_image = p_image != nullptr ? DragImage{true, p_image->width, p_image->height, p_offset}
                                      : DragImage{false, 0, 0, {0, 0}};
}


// The operation the engine chose, if the source allows it.
TsPlatformDragOperation Allowed(TsPlatformDragOperation p_operation)
{
    // Operations are bits of the allowed mask. An answer that shares no bit with it counts as
    // none, and a drop there is then not offered.
    return (s_drag.allowed & p_operation) != 0 ? p_operation : kTsPlatformDragOperationNone;
}

// Does nothing when the drag is over no window. The window is taken out of s_drag before its
// handler runs, so a nested call finds none and cannot send a second leave; the reference is held
// until the handler returns.
void DragLeaveWindow()
{
    if (s_drag.window == nullptr)
        return;
    TsPlatformWindow *t_window = s_drag.window;
    s_drag.window = nullptr;
    t_window->HandleDragLeave();
    t_window->Release();
    s_drag.operation = kTsPlatformDragOperationNone;
}

// Sends the leave to the old window before the enter to the new one. A window just entered also
// gets a move for the same point, because the enter carries no location.
void DragMoveTo(TsPoint p_point)
{
    TsPlatformWindow *t_window = nullptr;
    TsPlatformGetWindowAtPoint(p_point, t_window);
    if (t_window != s_drag.window)
    {
        DragLeaveWindow();
        if (t_window != nullptr)
        {
            t_window->Retain();
            s_drag.window = t_window;
            TsPlatformDragOperation t_operation = kTsPlatformDragOperationNone;
            t_window->HandleDragEnter(s_drag.pasteboard, t_operation);
            s_drag.operation = Allowed(t_operation);
        }
    }
    if (s_drag.window == nullptr)
        return;
    TsPoint t_location;
    s_drag.window->MapPointFromScreenToWindow(p_point, t_location);
    // Starts from the last answer, so a window that leaves the parameter untouched keeps the
    // operation it chose before.
    TsPlatformDragOperation t_operation = s_drag.operation;
    s_drag.window->HandleDragMove(t_location, t_operation);
    s_drag.operation = Allowed(t_operation);
}

// Does not deal with s_drag.window: callers must already have left, dropped on or released it.
// Emptying the board also discards what the engine offered for this drag.
void DragEnd()
{
    if (s_drag.pasteboard != nullptr)
        TsPlatformPasteboardRelease(s_drag.pasteboard);
    s_drag.pasteboard = nullptr;
    s_drag.active = false;
    ClipboardEmpty(s_dragboard);
}

// The drag drops where it is: a window that answered no operation is not
// offered the drop.
void DragDropHere()
{
    s_drop_operation = kTsPlatformDragOperationNone;
    s_drop_accepted = false;
    if (s_drag.window != nullptr && s_drag.operation != kTsPlatformDragOperationNone)
    {
        TsPlatformWindow *t_window = s_drag.window;
        // Cleared first so that no leave follows the drop. The reference moves to the local and is
        // released after the handler.
        s_drag.window = nullptr;
        bool t_accepted = false;
        t_window->HandleDragDrop(t_accepted);
        s_drop_accepted = t_accepted;
        // An operation counts only if the window accepted the drop; otherwise the result is none,
        // whatever the window answered while the drag moved.
        s_drop_operation = t_accepted ? s_drag.operation : kTsPlatformDragOperationNone;
        t_window->Release();
    }
    else
        DragLeaveWindow();
}

// [SECTION] Dispatch

void DispatchEvent(Event &p_event)
{
    switch (p_event.type)
    {
    case kEventMouseMove:
        // Stored before the handlers run, so that GetMousePosition already gives the new position
        // inside them.
        s_pointer = p_event.point;
        TsPlatformMouseHandleMove(p_event.point);
        break;
    case kEventMouseButton:
        if (p_event.flag)
            (void)TsPlatformPopupsHandlePress(s_pointer); // whether it closed a pop-up, the press goes on
        // The move is repeated before the button so that the press goes by what is under the
        // pointer now: a pop-up may just have closed, or TakeClick may have moved the pointer
        // without a move event.
        TsPlatformMouseHandleMove(s_pointer);
        TsPlatformMouseHandlePress(p_event.button, p_event.flag);
        break;
    case kEventMouseScroll:
        TsPlatformMouseHandleScroll(p_event.dx, p_event.dy);
        break;
    case kEventModifiers:
        // The button field carries the modifier mask here.
        TsPlatformMouseHandleModifiersChanged(p_event.button);
        break;
    case kEventKey:
    {
        // Keys go to whichever window has focus at dispatch, not at injection, and are dropped
        // when none has.
        TsPlatformWindow *t_window = s_focus;
        if (t_window == nullptr)
            break;
        uint32_t t_code;
        codepoint_t t_mapped, t_raw;
        TsPlatformKeyMap(p_event.keysym, p_event.plain, TsPlatformGetModifiersState(), t_code, t_mapped, t_raw);
        if (p_event.flag)
        {
            // Sent for each press, before it is decided whether the key becomes text or a key
            // press.
            TsPlatformCallbackSendRawKeyDown(t_window, t_code, t_mapped, t_raw);
            // With text input on, a key that types text commits it through
            // the input method instead of being a key press.
            if (t_window->IsTextInputActive() && p_event.text != nullptr && p_event.text[0] != '\0')
            {
                unichar_t *t_chars = nullptr;
                uindex_t t_count = 0;
                if (!TsPlatformUTF8ToChars(p_event.text, strlen(p_event.text), t_chars, t_count))
                    break;
                // Starting with no marked range means the selection is replaced unless the engine
                // reports a composition under way.
                TsRange t_marked = {kTsPlatformNoRangeOffset, 0}, t_selected = {0, 0};
                TsPlatformCallbackSendTextInputQueryTextRanges(t_window, t_marked, t_selected);
                TsRange t_replace = t_marked.offset != kTsPlatformNoRangeOffset ? t_marked : t_selected;
                // The caret goes right after the new text: two characters replacing a range at
                // offset 5 with length 3 leave it at 7. The final false commits the text instead
                // of leaving it marked.
                TsPlatformCallbackSendTextInputInsertText(t_window, t_chars, t_count, t_replace,
                                                          TsRange{t_replace.offset + t_count, 0}, false);
                TsMemoryDeleteArray(t_chars);
                break;
            }
            t_window->HandleKeyDown(t_code, t_mapped, t_raw);
        }
        else
            t_window->HandleKeyUp(t_code, t_mapped, t_raw);
        break;
    }
    case kEventCompose:
    {
        TsPlatformWindow *t_window = s_focus;
        if (t_window == nullptr || !t_window->IsTextInputActive())
            break;
        unichar_t *t_chars = nullptr;
        uindex_t t_count = 0;
        // Missing text counts as empty. The marked range, or the selection when there is none, is
        // then replaced by nothing.
        const char *t_text = p_event.text != nullptr ? p_event.text : "";
        if (!TsPlatformUTF8ToChars(t_text, strlen(t_text), t_chars, t_count))
            break;
        TsRange t_marked = {kTsPlatformNoRangeOffset, 0}, t_selected = {0, 0};
        TsPlatformCallbackSendTextInputQueryTextRanges(t_window, t_marked, t_selected);
        TsRange t_replace = t_marked.offset != kTsPlatformNoRangeOffset ? t_marked : t_selected;
        TsRange t_selection = {t_replace.offset + t_count, 0};
        // Text that is not a commit stays marked, so the next compose event finds it as the marked
        // range and replaces it instead of adding to it.
        TsPlatformCallbackSendTextInputInsertText(t_window, t_chars, t_count, t_replace, t_selection, !p_event.flag);
        TsMemoryDeleteArray(t_chars);
        break;
    }
    case kEventCloseRequest:
        p_event.window->HandleCloseRequest();
        break;
    case kEventReshape:
    {
        // The engine may constrain a user resize.
        TsPoint t_size = {int16_t(p_event.rect.width), int16_t(p_event.rect.height)};
        // Starts as the size asked for, which therefore stands if the engine sets no other. Only
        // the size can be constrained; the position is used as injected.
        TsPoint t_constrained = t_size;
        TsPlatformCallbackSendWindowConstrain(p_event.window, t_size, t_constrained);
        TsRectangle t_rect = p_event.rect;
        t_rect.width = uint16_t(t_constrained.x);
        t_rect.height = uint16_t(t_constrained.y);
        p_event.window->HandleReshape(t_rect);
        break;
    }
    case kEventFocus:
    {
        TsPlatformWindow *t_window = p_event.window;
        // A window hidden after its focus event was queued must not gain focus. An event without a
        // window passes this test and clears the focus.
        if (t_window != nullptr && !t_window->IsVisible())
            break;
        if (t_window == s_focus)
            break;
        TsPlatformWindow *t_old = s_focus;
        // Switched before either handler runs, so both already see the new focus, and the old
        // window hears of the change before the new one.
        s_focus = t_window;
        if (t_old != nullptr)
            t_old->HandleUnfocus();
        if (t_window != nullptr)
            t_window->HandleFocus();
        break;
    }
    case kEventDragEnter:
        // The drag's data was put on the dragboard at injection; this only opens a handle on it
        // for the engine.
        if (s_drag.active || !CreateDragboard(s_drag.pasteboard))
            break;
        s_drag.active = true;
        s_drag.allowed = p_event.button;
        DragMoveTo(p_event.point);
        break;
    case kEventDragMove:
        if (s_drag.active)
            DragMoveTo(p_event.point);
        break;
    case kEventDragLeave:
        if (!s_drag.active)
            break;
        DragLeaveWindow();
        DragEnd();
        break;
    case kEventDragDrop:
    {
        if (!s_drag.active)
            break;
        DragDropHere();
        DragEnd();
        break;
    }
    case kEventIconify:
        // A request for the state the window is already in is ignored, so the engine gets no
        // repeated notice.
        if (p_event.flag && !p_event.window->IsIconified())
            p_event.window->HandleIconify();
        else if (!p_event.flag && p_event.window->IsIconified())
            p_event.window->HandleUniconify();
        break;
    }
}

// [SECTION] Backend operations

bool Initialize()
{
    // Non-blocking is essential: DrainWake reads until a read fails, and on a blocking descriptor
    // that last read would hang.
    s_wake_fd = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    if (s_wake_fd == -1)
        return false;
    s_clock_origin = MonotonicNow();
    s_drag_image = s_last_drag_image = DragImage{false, 0, 0, {0, 0}};
    s_manual_time = 0.0;
    s_manual_clock = false;
    s_focus = nullptr;
    s_pointer = TsPoint{0, 0};
    s_beeps = 0;
    s_cursor = 1;
    s_screen_readable = false;
    return true;
}

// Frees the queued events with their window references. A drag still active is dropped without
// telling its window.
void Finalize()
{
    while (!s_events.empty())
    {
        FreeEvent(s_events.front());
        s_events.pop_front();
    }
    if (s_drag.active)
    {
        if (s_drag.window != nullptr)
            s_drag.window->Release();
        s_drag.window = nullptr;
        DragEnd();
    }
    ClipboardEmpty(s_clipboard);
    ClipboardEmpty(s_dragboard);
    s_keys_down.clear();
    close(s_wake_fd);
    // PostWake tests for -1, so a wake posted after this point does not write to a closed
    // descriptor.
    s_wake_fd = -1;
}

bool CreateWindow(TsPlatformWindow *&r_window)
{
    // The window's own allocation: operator new, as for every subclass.
    TsHeadlessWindow *t_window = new (std::nothrow) TsHeadlessWindow();
    if (t_window == nullptr)
        return false;
    r_window = t_window;
    return true;
}

void DrainWake()
{
    uint64_t t_value;
    // One read takes the whole eventfd counter and sets it to zero: after five posts the first
    // read returns 5 and the second fails, which ends the loop.
    while (read(s_wake_fd, &t_value, sizeof(t_value)) > 0)
        ;
}

// Returns true only when it dispatched an injected event, at most one per call. A blocking wait
// leaves the queue alone even if it holds events, and goes straight to polling.
bool WaitForEvent(double p_duration, bool p_blocking)
{
    if (!p_blocking && !s_events.empty())
    {
        Event t_event = s_events.front();
        // Taken off before dispatch, so a handler that waits again gets the next event and not
        // this one a second time.
        s_events.pop_front();
        // Goes through 64 bits because converting a double that does not fit into 32 is undefined.
        // The result wraps after about 49.7 days.
        s_event_time = uint32_t(uint64_t(Now() * 1000.0));
        DispatchEvent(t_event);
        FreeEvent(t_event);
        return true;
    }
    struct pollfd t_fd = {s_wake_fd, POLLIN, 0};
    bool t_engine = false;
    double t_start = Now();
    // With a manual clock the poll has no timeout, so a wait of any length returns at once.
    int t_ready = TsPlatformPollWithEngine(&t_fd, 1, s_manual_clock ? 0.0 : p_duration, t_engine);
    if (t_ready > 0)
        DrainWake();
    // A manual clock jumps over a wait that found nothing to do.
    if (s_manual_clock && t_ready == 0 && !t_engine)
        s_manual_time = t_start + p_duration;
    return false;
}

// Counts each PostWake, including those made while there is no descriptor to write to. Initialize
// does not reset it.
uindex_t s_wakes = 0;

void PostWake()
{
    s_wakes += 1;
    uint64_t t_one = 1;
    if (s_wake_fd != -1)
        (void)!write(s_wake_fd, &t_one, sizeof(t_one)); // a full pipe already wakes the loop
}

double GetTime()
{
    return Now();
}

uint32_t GetEventTime()
{
    return s_event_time;
}

void GetMousePosition(TsPoint &r_point)
{
    r_point = s_pointer;
}

// Only queues a move: GetMousePosition gives the old position until that event is dispatched.
void SetMousePosition(TsPoint p_point)
{
    TsPlatformHeadlessInjectMouseMove(p_point);
}

// The mask has 1 for button presses, 2 for button releases, 4 for key presses and 8 for key
// releases. A mask of 5 drops presses of both sorts and keeps their releases. Other events stay,
// in order, and s_keys_down is untouched.
void FlushEvents(uint32_t p_mask)
{
    std::deque<Event> t_kept;
    for (Event &t_event : s_events)
    {
        bool t_drop = (t_event.type == kEventMouseButton && (p_mask & (t_event.flag ? 1 : 2)) != 0) ||
                      (t_event.type == kEventKey && (p_mask & (t_event.flag ? 4 : 8)) != 0);
        if (t_drop)
            FreeEvent(t_event);
        else
            t_kept.push_back(t_event);
    }
    // The kept events were copied shallowly, so their references and text now belong to the new
    // queue. The old copies must go without FreeEvent.
    s_events.swap(t_kept);
}

void Beep()
{
    s_beeps += 1;
}

uindex_t GetScreenCount()
{
    return 1;
}

bool GetScreenRects(uindex_t p_index, TsRectangle &r_viewport, TsRectangle &r_workarea, float &r_scale)
{
    if (p_index != 0)
        return false;
    r_viewport = s_viewport;
    r_workarea = s_workarea;
    r_scale = s_scale;
    return true;
}

uint32_t GetDoubleClickInterval()
{
    return 500;
}

uint32_t GetCaretBlinkInterval()
{
    return 500;
}

void ShowCursor(TsPlatformCursor *p_cursor)
{
    // Recorded as 0 for no cursor, the kind for a standard one and 0x100 for the rest, to be read
    // back through TsPlatformHeadlessGetShownCursor.
    s_cursor = p_cursor == nullptr ? 0 : (p_cursor->standard ? uint32_t(p_cursor->kind) : 0x100);
}

void DoDragDrop(TsPlatformWindow *p_window, uint32_t p_allowed, TsPlatformDragOperation &r_operation)
{
    // Noted before the checks below, so even a drag that is refused records its image.
    s_last_drag_image = s_drag_image;
    // The engine's own drag follows the injected input queued behind the
    // press: pointer moves carry it over the windows (which get the drag
    // callbacks, the dragboard holding what the engine offered), a button
    // release drops it where it is, Escape cancels it. When the queued
    // input runs out first, the drag is cancelled: no other application
    // takes it.
    r_operation = kTsPlatformDragOperationNone;
    if (s_drag.active || !CreateStorePasteboard(&s_dragboard, s_drag.pasteboard))
        return;
    s_drag.active = true;
    s_drag.allowed = p_allowed;
    s_drag.operation = kTsPlatformDragOperationNone;
    // The window already under the pointer gets its enter before any queued input is read.
    DragMoveTo(s_pointer);
    bool t_ended = false;
    while (!t_ended && !s_events.empty())
    {
        // Events are taken here and not through WaitForEvent, so that moves, buttons and keys
        // steer the drag and do not reach the windows as ordinary input.
        Event t_event = s_events.front();
        s_events.pop_front();
        s_event_time = uint32_t(uint64_t(Now() * 1000.0));
        switch (t_event.type)
        {
        case kEventMouseMove:
            s_pointer = t_event.point;
            DragMoveTo(s_pointer);
            break;
        case kEventMouseButton:
            // The release of any button ends the drag; further presses are swallowed. The result
            // stays none unless the window accepts the drop.
            if (!t_event.flag)
            {
                DragDropHere();
                r_operation = s_drop_operation;
                t_ended = true;
            }
            break;
        case kEventKey:
            if (t_event.flag && t_event.keysym == 0xFF1B)
            {
                DragLeaveWindow();
                t_ended = true;
            }
            break;
        case kEventModifiers:
            TsPlatformMouseHandleModifiersChanged(t_event.button);
            // The pointer has not moved, but repeating the move lets the window choose another
            // operation for the new modifiers.
            DragMoveTo(s_pointer);
            break;
        default:
            DispatchEvent(t_event);
            break;
        }
        FreeEvent(t_event);
    }
    // The window must be left before DragEnd, which does not release it.
    if (!t_ended)
        DragLeaveWindow();
    DragEnd();
}

// With a readable screen, the screen as the windows show it: a black
// desktop, and over it the shown windows' pixels from the back to the
// front, each brought up to date first; stretched (nearest pixel) to
// [p_size] when given. Otherwise there is no window system to read from.
bool CaptureScreen(TsRectangle p_area, const TsPoint *p_size, TsGRaster &r_raster)
{
    if (!s_screen_readable || p_area.width == 0 || p_area.height == 0)
        return false;
    // The list is complete before the first update, so the walk through the window order is over
    // by the time the engine starts drawing.
    std::vector<TsHeadlessWindow *> t_windows;
    for (TsPlatformWindow *t_window = TsPlatformWindow::GetFirstInOrder(); t_window != nullptr;
         t_window = t_window->GetNextInOrder())
        if (t_window->IsRealized() && t_window->IsVisible() && !t_window->IsIconified())
            t_windows.push_back(static_cast<TsHeadlessWindow *>(t_window));
    for (TsHeadlessWindow *t_window : t_windows)
        TsPlatformUpdateWindow(t_window);
    std::vector<uint32_t> t_screen(size_t(p_area.width) * p_area.height, 0xff000000u);
    // The order starts with the front window, so it is walked in reverse and nearer windows
    // overwrite farther ones. Pixels replace what is below them; nothing is blended.
    for (auto t_it = t_windows.rbegin(); t_it != t_windows.rend(); ++t_it)
    {
        TsGRaster t_pixels;
        if (!(*t_it)->GetPixels(t_pixels))
            continue;
        const TsRectangle &t_content = (*t_it)->GetContentRect();
        for (uint32_t y = 0; y < p_area.height; y++)
        {
            // From screen to window coordinates, signed so that points above the window come out
            // negative. For an area at y 100 and a window at y 120, rows 0 to 19 miss it and row
            // 20 is its row 0.
            int64_t t_wy = int64_t(p_area.y) + y - t_content.y;
            if (t_wy < 0 || t_wy >= t_pixels.height)
                continue;
            const uint32_t *t_row = reinterpret_cast<const uint32_t *>(static_cast<const uint8_t *>(t_pixels.pixels) + size_t(t_wy) * t_pixels.stride);
            for (uint32_t x = 0; x < p_area.width; x++)
            {
                int64_t t_wx = int64_t(p_area.x) + x - t_content.x;
                if (t_wx >= 0 && t_wx < t_pixels.width)
                    t_screen[size_t(y) * p_area.width + x] = t_row[t_wx];
            }
        }
    }
    uint32_t t_width = p_area.width, t_height = p_area.height;
    if (p_size != nullptr)
    {
        if (p_size->x <= 0 || p_size->y <= 0)
            return false;
        t_width = uint32_t(p_size->x);
        t_height = uint32_t(p_size->y);
    }
    void *t_out = nullptr;
    if (!TsMemoryAllocate(size_t(t_width) * t_height * 4, t_out))
        return false;
    uint32_t *t_to = static_cast<uint32_t *>(t_out);
    // Maps each output pixel back to a source pixel, rounding down. Going from 4 columns to 2
    // takes columns 0 and 2; going from 2 to 4 takes 0, 0, 1, 1. The products are 64-bit so that
    // large sizes do not overflow.
    for (uint32_t y = 0; y < t_height; y++)
        for (uint32_t x = 0; x < t_width; x++)
            t_to[size_t(y) * t_width + x] = t_screen[size_t(uint64_t(y) * p_area.height / t_height) * p_area.width +
                                                     size_t(uint64_t(x) * p_area.width / t_width)];
    // The pixels are a fresh allocation that passes to the caller.
    r_raster = TsGRaster{kTsGRasterFormatARGB, t_width, t_height, t_width * 4, t_out};
    return true;
}

// Not supported, even when the screen is readable; the raster is left untouched.
bool CaptureWindow(TsPlatformWindow *p_window, TsRectangle p_area, const TsPoint *p_size, TsGRaster &r_raster)
{
    return false;
}

bool GetKeysDown(uint32_t *&r_keys, uindex_t &r_count)
{
    std::vector<uint32_t> t_sorted = s_keys_down;
    std::sort(t_sorted.begin(), t_sorted.end());
    // One element more than needed, so that the allocation is not empty when no key is down. The
    // count leaves it out.
    if (!TsMemoryNewArray(uindex_t(t_sorted.size() + 1), r_keys))
        return false;
    std::copy(t_sorted.begin(), t_sorted.end(), r_keys);
    r_count = uindex_t(t_sorted.size());
    return true;
}

// Takes a complete click out of the queue before it is dispatched. The press and its release must
// both be waiting; otherwise it returns false and changes nothing.
bool TakeClick(uint32_t p_button, TsPoint &r_position)
{
    // The engine's 1 left, 2 middle, 3 right; 0 any.
    auto t_matches = [p_button](const Event &p_event) {
        // Events number the buttons from 0, hence the minus one: a request for 3 matches an event
        // with 2.
        return p_event.type == kEventMouseButton && p_event.flag && (p_button == 0 || p_event.button == p_button - 1);
    };
    size_t t_down = 0;
    while (t_down < s_events.size() && !t_matches(s_events[t_down]))
        t_down += 1;
    if (t_down == s_events.size())
        return false;
    uint32_t t_which = s_events[t_down].button;
    // Without a queued move before the press, the click starts where the pointer already is.
    TsPoint t_position = s_pointer;
    for (size_t i = 0; i < t_down; i++)
        if (s_events[i].type == kEventMouseMove)
            t_position = s_events[i].point;
    size_t t_up = t_down + 1;
    while (t_up < s_events.size() &&
           !(s_events[t_up].type == kEventMouseButton && !s_events[t_up].flag && s_events[t_up].button == t_which))
    {
        if (s_events[t_up].type == kEventMouseMove)
            t_position = s_events[t_up].point;
        t_up += 1;
    }
    if (t_up == s_events.size())
        return false;
    // The press, the release and the motion before the release go; the
    // pointer ends where the release was.
    std::deque<Event> t_kept;
    for (size_t i = 0; i < s_events.size(); i++)
    {
        // From move A, press, key, move B, release, move C, the key and move C stay queued, in
        // that order, and the click is reported at B.
        bool t_drop = i == t_down || i == t_up || (i < t_up && s_events[i].type == kEventMouseMove);
        if (t_drop)
            FreeEvent(s_events[i]);
        else
            t_kept.push_back(s_events[i]);
    }
    s_events.swap(t_kept);
    s_pointer = t_position;
    r_position = t_position;
    return true;
}

// Atomic so that it can be set from another thread while the engine runs. Relaxed order is enough,
// as no other data is published through it. It is independent of s_keys_down.
std::atomic<bool> s_abort_keys_down{false};

bool AbortKeysDown()
{
    return s_abort_keys_down.load(std::memory_order_relaxed);
}

// Filled by position, so an entry must sit exactly where TsPlatformBackend declares it; a null
// holds the place of an operation not provided.
const TsPlatformBackend s_backend = {
    "headless",         Initialize,     Finalize,         CreateWindow,   WaitForEvent,
    PostWake,           GetTime,        GetEventTime,     GetMousePosition, SetMousePosition,
    FlushEvents,        Beep,           GetScreenCount,   GetScreenRects, GetDoubleClickInterval,
    GetCaretBlinkInterval, ShowCursor,  CreatePasteboard, CreateDragboard,  DoDragDrop,
    GetKeysDown,        TakeClick,      AbortKeysDown,
    CaptureScreen,      CaptureWindow,
    // No system dialogs: the engine's own dialog stacks stand in.
    nullptr,            nullptr,        nullptr,          nullptr,
    // Menus answered by the headless menu model, no screen area to drag
    // out, no selection pasteboard; drag images are noted.
    nullptr,            nullptr,        nullptr,          nullptr,
    nullptr,            SetDragImage,
};
}

// [SECTION] Public functions

const TsPlatformBackend *TsPlatformHeadlessGetBackend()
{
    return &s_backend;
}

// Time stays continuous both ways. Stopping freezes the current reading. Starting again moves the
// origin: a manual 12.0 at a monotonic 500.0 gives an origin of 488.0, so the clock goes on from
// 12.0.
void TsPlatformHeadlessSetManualClock(bool p_manual)
{
    // Needed when the clock is already manual: going on would overwrite the manual time with the
    // running clock's and lose every advance made.
    if (p_manual == s_manual_clock)
        return;
    if (p_manual)
        s_manual_time = MonotonicNow() - s_clock_origin;
    else
        s_clock_origin = MonotonicNow() - s_manual_time;
    s_manual_clock = p_manual;
}

// Ignored while the clock runs, and for zero or negative steps, so it cannot turn time back.
void TsPlatformHeadlessAdvanceClock(double p_seconds)
{
    if (s_manual_clock && p_seconds > 0.0)
        s_manual_time += p_seconds;
}

// Seen at the next GetScreenRects; no event is queued to announce the change.
void TsPlatformHeadlessSetScreen(TsRectangle p_viewport, TsRectangle p_workarea, float p_scale)
{
    s_viewport = p_viewport;
    s_workarea = p_workarea;
    s_scale = p_scale;
}

void TsPlatformHeadlessSetScreenReadable(bool p_readable)
{
    s_screen_readable = p_readable;
}

void TsPlatformHeadlessSetTitleBarHeight(uint16_t p_height)
{
    s_title_height = p_height;
}

void TsPlatformHeadlessInjectMouseMove(TsPoint p_point)
{
    Enqueue(kEventMouseMove, nullptr);
    s_events.back().point = p_point;
}

// Buttons count from 0 here, while the engine's own numbers, as in TakeClick, count from 1.
void TsPlatformHeadlessInjectMouseButton(uint32_t p_button, bool p_pressed)
{
    Enqueue(kEventMouseButton, nullptr);
    s_events.back().button = p_button;
    s_events.back().flag = p_pressed;
}

void TsPlatformHeadlessInjectMouseScroll(double p_dx, double p_dy)
{
    Enqueue(kEventMouseScroll, nullptr);
    s_events.back().dx = p_dx;
    s_events.back().dy = p_dy;
}

// Takes effect when dispatched. Keys are mapped with the modifiers of that moment, so inject the
// modifiers before the key they should apply to.
void TsPlatformHeadlessInjectModifiers(uint32_t p_modifiers)
{
    Enqueue(kEventModifiers, nullptr);
    s_events.back().button = p_modifiers;
}

void TsPlatformHeadlessInjectKey(uint32_t p_keysym, uint32_t p_plain, bool p_pressed, const char *p_text)
{
    // The keyboard's state changes when the key does, before the event is
    // delivered.
    auto t_found = std::find(s_keys_down.begin(), s_keys_down.end(), p_plain);
    // Going by the plain keysym lets a release match its press even if the modifiers changed in
    // between. A repeated press adds no second entry here, though it still queues an event.
    if (p_pressed && t_found == s_keys_down.end())
        s_keys_down.push_back(p_plain);
    else if (!p_pressed && t_found != s_keys_down.end())
        s_keys_down.erase(t_found);
    Enqueue(kEventKey, nullptr, p_text);
    s_events.back().keysym = p_keysym;
    s_events.back().plain = p_plain;
    s_events.back().flag = p_pressed;
}

// Acts only if the focused window has text input on at dispatch. Without the commit the text stays
// marked.
void TsPlatformHeadlessInjectCompose(const char *p_text, bool p_commit)
{
    Enqueue(kEventCompose, nullptr, p_text);
    s_events.back().flag = p_commit;
}

// The window must not be null, since dispatch calls it untested. The same holds for the reshape
// and iconify injectors.
void TsPlatformHeadlessInjectCloseRequest(TsPlatformWindowRef p_window)
{
    Enqueue(kEventCloseRequest, p_window);
}

// The rectangle is that of the content, without the title bar, and the engine may still change its
// size at dispatch.
void TsPlatformHeadlessInjectReshape(TsPlatformWindowRef p_window, TsRectangle p_content)
{
    Enqueue(kEventReshape, p_window);
    s_events.back().rect = p_content;
}

// A null window takes the focus away from whichever has it.
void TsPlatformHeadlessInjectFocus(TsPlatformWindowRef p_window)
{
    Enqueue(kEventFocus, p_window);
}

void TsPlatformHeadlessInjectIconify(TsPlatformWindowRef p_window, bool p_iconified)
{
    Enqueue(kEventIconify, p_window);
    s_events.back().flag = p_iconified;
}

uindex_t TsPlatformHeadlessGetPendingEventCount()
{
    return uindex_t(s_events.size());
}

// The window must come from this backend, as the cast is unchecked. The raster shares the window's
// buffer and shows the last update; nothing is redrawn for it.
bool TsPlatformHeadlessGetWindowPixels(TsPlatformWindowRef p_window, TsGRaster &r_pixels)
{
    return static_cast<TsHeadlessWindow *>(p_window)->GetPixels(r_pixels);
}

// No reference is added, so a caller that keeps the window must retain it.
TsPlatformWindowRef TsPlatformHeadlessGetFocusedWindow()
{
    return s_focus;
}

uindex_t TsPlatformHeadlessGetBeepCount()
{
    return s_beeps;
}

void TsPlatformHeadlessSetAbortKeysDown(bool p_down)
{
    s_abort_keys_down.store(p_down, std::memory_order_relaxed);
}

uindex_t TsPlatformHeadlessGetWakeCount()
{
    return s_wakes;
}

uint32_t TsPlatformHeadlessGetShownCursor()
{
    return s_cursor;
}

// Replaces everything on the clipboard, including what the engine offered.
bool TsPlatformHeadlessSetClipboardData(TsPlatformPasteboardFlavor p_flavor, const void *p_bytes, size_t p_length)
{
    return ClipboardSet(s_clipboard, p_flavor, p_bytes, p_length);
}

// Adds a flavour beside those already there, or replaces the data of the same one. The engine's
// offers stay, but ClipboardRead prefers the item added here.
bool TsPlatformHeadlessAddClipboardData(TsPlatformPasteboardFlavor p_flavor, const void *p_bytes, size_t p_length)
{
    Clipboard &t_store = s_clipboard;
    void *t_copy = nullptr;
    // The copy is made before anything is touched, so if it fails the clipboard is as it was.
    if (!TsMemoryAllocateCopy(p_bytes, p_length, t_copy))
        return false;
    for (uindex_t i = 0; i < t_store.item_count; i++)
        if (t_store.items[i].flavor == p_flavor)
        {
            TsMemoryDeallocate(t_store.items[i].bytes);
            t_store.items[i] = Clipboard::Item{p_flavor, t_copy, p_length};
            t_store.generation += 1;
            return true;
        }
    uindex_t t_size = t_store.item_count;
    if (!TsMemoryResizeArray(t_store.item_count + 1, t_store.items, t_size))
    {
        TsMemoryDeallocate(t_copy);
        return false;
    }
    // The count goes up only once the array has grown, so a failed resize does not leave an
    // unfilled item within it.
    t_store.items[t_store.item_count++] = Clipboard::Item{p_flavor, t_copy, p_length};
    t_store.generation += 1;
    return true;
}

// Reads as another application would: a flavour the engine only offered is resolved by calling the
// engine during this call.
bool TsPlatformHeadlessGetClipboardData(TsPlatformPasteboardFlavor p_flavor, void *&r_bytes, size_t &r_length)
{
    return ClipboardRead(s_clipboard, p_flavor, r_bytes, r_length);
}

// The board is filled now but the enter waits in the queue. Inject a new drag only after the
// previous one has ended, because DragEnd empties the board.
bool TsPlatformHeadlessInjectDragEnter(TsPoint p_point, uint32_t p_allowed, TsPlatformPasteboardFlavor p_flavor, const void *p_bytes, size_t p_length)
{
    // The drag's data is on its board from the moment the drag begins.
    if (!ClipboardSet(s_dragboard, p_flavor, p_bytes, p_length))
        return false;
    Enqueue(kEventDragEnter, nullptr);
    s_events.back().point = p_point;
    s_events.back().button = p_allowed;
    return true;
}

void TsPlatformHeadlessInjectDragMove(TsPoint p_point)
{
    Enqueue(kEventDragMove, nullptr);
    s_events.back().point = p_point;
}

void TsPlatformHeadlessInjectDragLeave()
{
    Enqueue(kEventDragLeave, nullptr);
}

void TsPlatformHeadlessInjectDragDrop()
{
    Enqueue(kEventDragDrop, nullptr);
}

// Meaningful once the drop has been dispatched. It covers the engine's own drags too, since both
// end in DragDropHere.
void TsPlatformHeadlessGetDropResult(TsPlatformDragOperation &r_operation, bool &r_accepted)
{
    r_operation = s_drop_operation;
    r_accepted = s_drop_accepted;
}

// Describes the image the latest DoDragDrop started with. Returns false when there was none, with
// the size and offset at zero.
bool TsPlatformHeadlessGetLastDragImage(uint32_t &r_width, uint32_t &r_height, TsPoint &r_offset)
{
    r_width = s_last_drag_image.width;
    r_height = s_last_drag_image.height;
    r_offset = s_last_drag_image.offset;
    return s_last_drag_image.set;
}
