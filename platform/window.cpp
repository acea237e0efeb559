// The platform window base: the whole window state (style, title,
// decorations, content rectangle, mask, cursor, visibility, dirty region),
// the show/hide/focus rules, attachments, the event entry points the
// backends call, and the TsPlatform*Window free functions over it.

#include "platform/platform-private.h"

#include <cstring>

// Holds the state that windows share whatever the backend, and leaves the native work to the Do
// hooks. Requests come in through the free functions, which update the state and call a hook.
// Events travel the other way: the backend calls a Handle method, which records any state change
// and passes the event to the engine's callbacks. Properties are offered to a hook first, and the
// stored fields serve only when it declines. Every constructed window sits on one linked list
// starting here, front first; showing or raising a window reorders it, and a visible backdrop is
// then put back at the end.
TsPlatformWindow *TsPlatformWindow::s_first = nullptr;

// The creator owns the first reference. Nothing native exists yet: the state bits are zero, so the
// first Show realizes the window.
TsPlatformWindow::TsPlatformWindow()
    : m_references(1), m_attachments(nullptr), m_attachment_count(0), m_changes(0),
      m_style(kTsPlatformWindowStyleDocument), m_title(nullptr), m_mask(nullptr), m_opacity(1.0f),
      m_content{0, 0, 0, 0}, m_cursor(nullptr), m_decorations(0), m_dirty(nullptr), m_state(0), m_next(s_first)
{
    // A window without a dirty region drops its invalidations; the region
    // operations accept null.
    if (!TsRegionCreate(m_dirty))
        m_dirty = nullptr;
    // With m_next already set to the old head, this puts the new window at the front of the list,
    // even though it is still hidden.
    s_first = this;
}

TsPlatformWindow::~TsPlatformWindow()
{
    // The list and the mouse code hold plain pointers without a reference, so both must drop this
    // window before its memory goes.
    Unlink();
    TsPlatformMouseForgetWindow(this);
    if (m_title != nullptr)
        TsValueRelease(m_title);
    // No null test is needed here, unlike for the title and cursor, because the mask release
    // accepts null.
    TsPlatformWindowMaskRelease(m_mask);
    if (m_cursor != nullptr)
        TsPlatformReleaseCursor(m_cursor);
    // Only the records are freed. No attachment callback runs here, so an object that needs the
    // final false call must be detached earlier.
    TsMemoryDeleteArray(m_attachments);
    TsRegionDestroy(m_dirty);
}

// Because it is noexcept, returning null makes the new expression give null without running the
// constructor, so callers must test the result.
void *TsPlatformWindow::operator new(size_t p_size, const std::nothrow_t &) noexcept
{
    void *t_block = nullptr;
    return TsMemoryAllocate(p_size, t_block) ? t_block : nullptr;
}

// Must stay paired with the operator new above: the block came from TsMemoryAllocate, not from the
// C++ heap.
void TsPlatformWindow::operator delete(void *p_block) noexcept
{
    TsMemoryDeallocate(p_block);
}

// Walks the links rather than the windows, so removing the head needs no special case: t_link is
// then the address of s_first itself. A window that is not on the list is left alone.
void TsPlatformWindow::Unlink()
{
    for (TsPlatformWindow **t_link = &s_first; *t_link != nullptr; t_link = &(*t_link)->m_next)
        if (*t_link == this)
        {
            *t_link = m_next;
            m_next = nullptr;
            return;
        }
}

// Changes only the engine's order; the native stacking is changed by DoShow or DoRaise in the
// callers.
void TsPlatformWindow::MoveToFront()
{
    Unlink();
    m_next = s_first;
    s_first = this;
}

// Moves the window to the end of the list, then does the same natively. Unlinking comes first so
// that the walk to the end cannot meet this window and link it to itself.
void TsPlatformWindow::SyncAsBackdrop()
{
    Unlink();
    TsPlatformWindow **t_link = &s_first;
    while (*t_link != nullptr)
        t_link = &(*t_link)->m_next;
    *t_link = this;
    m_next = nullptr;
    // Before realization there is no native window to lower, so only the list order changes; Show
    // calls this again once the window exists.
    if (IsRealized())
        DoLowerBehindOthers();
}

namespace
{
// The backdrop window, one reference held, or null.
TsPlatformWindow *s_backdrop = nullptr;

// Run after another window comes to the front, to keep the backdrop behind it. A hidden backdrop
// is left where it is until it is shown.
void SyncBackdrop()
{
    if (s_backdrop != nullptr && s_backdrop->IsVisible())
        s_backdrop->SyncAsBackdrop();
}
}

// Null removes the backdrop; the old one then loses its special treatment but keeps its current
// place in the order.
void TsPlatformConfigureBackdrop(TsPlatformWindowRef p_window)
{
    // The new window is retained before the old one is released: configuring the same window
    // again, with the backdrop holding its last reference, would otherwise destroy it.
    if (p_window != nullptr)
        p_window->Retain();
    if (s_backdrop != nullptr)
        s_backdrop->Release();
    s_backdrop = p_window;
    SyncBackdrop();
}

bool TsPlatformIsBackdrop(TsPlatformWindowRef p_window)
{
    // The null test matters when no backdrop is set: s_backdrop is then null too, and a null
    // window would compare equal.
    return p_window != nullptr && p_window == s_backdrop;
}

void TsPlatformWindow::Retain()
{
    m_references += 1;
}

// May destroy the window, so a caller must not touch it afterwards unless it holds another
// reference. The count is a plain integer without a lock, so references must not be changed from
// several threads at once.
void TsPlatformWindow::Release()
{
    if (--m_references == 0)
        delete this;
}

// [SECTION] Show, hide, focus

void TsPlatformWindow::RealizeAndNotify()
{
    // The bit is set before the hook and the callbacks, so code they run already sees the window
    // as realized.
    m_state |= kTsPlatformWindowStateRealized;
    DoRealize();
    // Attached objects are told only after DoRealize, when the native window they may depend on
    // has been made.
    for (uint32_t i = 0; i < m_attachment_count; i++)
        m_attachments[i].callback(m_attachments[i].object, true);
}

// Realizes on first use only; Hide leaves the realized bit set, so a later Show goes straight to
// DoShow.
void TsPlatformWindow::Show()
{
    if (IsVisible())
        return;
    if (!IsRealized())
        RealizeAndNotify();
    m_state |= kTsPlatformWindowStateVisible;
    MoveToFront();
    DoShow();
    // Any other window coming to the front means the backdrop must be pushed back again; the
    // backdrop itself, just moved to the front above, goes straight to the end.
    if (s_backdrop != this)
        SyncBackdrop();
    else
        SyncAsBackdrop();
}

void TsPlatformWindow::ShowAsSheet(TsPlatformWindow *p_parent)
{
    if (IsVisible())
        return;
    // A sheet needs a visible parent with an ordinary style. The two comparisons accept every
    // style from Document to Utility in the enumeration's order, so reordering those constants
    // would change which parents qualify.
    if (p_parent == nullptr || !p_parent->IsVisible() || p_parent->m_style < kTsPlatformWindowStyleDocument ||
        p_parent->m_style > kTsPlatformWindowStyleUtility)
    {
        // The method returns nothing, so this close callback is how the engine learns that the
        // sheet was refused. The window has been neither realized nor marked visible.
        TsPlatformCallbackSendWindowClose(this);
        return;
    }
    RealizeAndNotify();
    m_state |= kTsPlatformWindowStateVisible;
    MoveToFront();
    DoShowAsSheet(p_parent);
}

void TsPlatformWindow::Hide()
{
    if (!IsVisible())
        return;
    // Cleared before the hook, so a nested Hide returns at once and invalidations made meanwhile
    // are dropped.
    m_state &= ~kTsPlatformWindowStateVisible;
    DoHide();
    // Told last, when IsVisible already answers false for this window.
    TsPlatformMouseHandleWindowHidden();
}

void TsPlatformWindow::Focus()
{
    if (!IsVisible() || IsFocused())
        return;
    DoFocus();
    // Set here without waiting for the backend's event, so a second Focus returns early. The focus
    // callback and the application's activation come from HandleFocus, not from here.
    m_state |= kTsPlatformWindowStateFocused;
}

// Unlike Show, does nothing for a hidden window: it never makes one visible.
void TsPlatformWindow::Raise()
{
    if (!IsVisible())
        return;
    MoveToFront();
    DoRaise();
    if (s_backdrop != this)
        SyncBackdrop();
    else
        SyncAsBackdrop();
}

// Sends no callback itself; the engine is told when the backend reports the change through
// HandleIconify. The bit is set in both places, which does no harm.
void TsPlatformWindow::Iconify()
{
    if (!IsVisible() || IsIconified())
        return;
    DoIconify();
    m_state |= kTsPlatformWindowStateIconified;
}

void TsPlatformWindow::Uniconify()
{
    if (!IsVisible() || !IsIconified())
        return;
    DoUniconify();
    m_state &= ~kTsPlatformWindowStateIconified;
}

void TsPlatformWindow::CancelPopup()
{
    if (!m_popup_open)
        return;
    // Cleared before the popup is closed, so a nested call during closing returns at the test
    // above and the cancel callback is sent once.
    m_popup_open = false;
    DoClosePopup();
    TsPlatformCallbackSendWindowCancel(this);
}

// [SECTION] Text input, invalidation

void TsPlatformWindow::ConfigureTextInput(bool p_enabled)
{
    // The hook runs only on a real change, so enabling twice does not restart the input method.
    if (IsTextInputActive() == p_enabled)
        return;
    if (p_enabled)
        m_state |= kTsPlatformWindowStateTextInput;
    else
        m_state &= ~kTsPlatformWindowStateTextInput;
    DoConfigureTextInput(p_enabled);
}

void TsPlatformWindow::ResetTextInput()
{
    if (IsTextInputActive())
        DoResetTextInput();
}

// Takes window coordinates, with 0,0 at the content's top left. A null region means the whole
// content: for content 300 by 200 placed at 50,80 the rectangle added is 0,0,300,200.
void TsPlatformWindow::Invalidate(TsRegionRef p_region)
{
    if (!IsVisible() || m_dirty == nullptr)
        return;
    TsRectangle t_whole = {0, 0, m_content.width, m_content.height};
    bool t_added = p_region != nullptr ? TsRegionAddRegion(m_dirty, p_region) : TsRegionIncludeRect(m_dirty, t_whole);
    // A union short of memory leaves the region broken, as empty, which
    // would lose what was already dirty too: the whole window is drawn
    // instead, one rectangle, which the region holds without more memory.
    if (!t_added)
        (void)TsRegionSetRect(m_dirty, t_whole); // one rectangle cannot run short
}

void TsPlatformWindow::Update()
{
    if (!IsVisible() || m_dirty == nullptr || TsRegionIsEmpty(m_dirty))
        return;
    // The dirty region is emptied only after the hook returns, so it still describes what to draw
    // while DoUpdate runs.
    DoUpdate();
    (void)TsRegionSetEmpty(m_dirty); // a region left dirty is only drawn again
}

// [SECTION] Properties

void TsPlatformWindow::SetProperty(TsPlatformWindowProperty p_property, TsPlatformPropertyType p_type, const void *p_value)
{
    // When the hook answers true the backend has dealt with the property: nothing is stored here
    // and no synchronisation follows.
    if (DoSetProperty(p_property, p_type, p_value))
        return;

    // Ties a yes/no property to the decoration bit that stores it and the change bit that reports
    // it.
    struct BoolProperty
    {
        TsPlatformWindowProperty property;
        uint16_t decoration;
        uint16_t change;
    };
    // A new yes/no property needs only a row here, provided both of its bits fit in 16 bits; the
    // default case below finds it by searching.
    static const BoolProperty s_bools[] = {
        {kTsPlatformWindowPropertyHasTitleWidget, kTsPlatformWindowDecorationTitle, kTsPlatformWindowChangeHasTitleWidget},
        {kTsPlatformWindowPropertyHasCloseWidget, kTsPlatformWindowDecorationClose, kTsPlatformWindowChangeHasCloseWidget},
        {kTsPlatformWindowPropertyHasCollapseWidget, kTsPlatformWindowDecorationCollapse, kTsPlatformWindowChangeHasCollapseWidget},
        {kTsPlatformWindowPropertyHasZoomWidget, kTsPlatformWindowDecorationZoom, kTsPlatformWindowChangeHasZoomWidget},
        {kTsPlatformWindowPropertyHasSizeWidget, kTsPlatformWindowDecorationSize, kTsPlatformWindowChangeHasSizeWidget},
        {kTsPlatformWindowPropertyHasShadow, kTsPlatformWindowDecorationShadow, kTsPlatformWindowChangeHasShadow},
        {kTsPlatformWindowPropertyHasModifiedMark, kTsPlatformWindowDecorationModifiedMark, kTsPlatformWindowChangeHasModifiedMark},
        {kTsPlatformWindowPropertyUseLiveResizing, kTsPlatformWindowDecorationLiveResizing, kTsPlatformWindowChangeUseLiveResizing},
        {kTsPlatformWindowPropertyHideOnSuspend, kTsPlatformWindowDecorationHideOnSuspend, kTsPlatformWindowChangeHideOnSuspend},
        {kTsPlatformWindowPropertyIgnoreMouseEvents, kTsPlatformWindowDecorationIgnoreMouseEvents, kTsPlatformWindowChangeIgnoreMouseEvents},
    };

    switch (p_property)
    {
    case kTsPlatformWindowPropertyTitle:
    {
        // p_value is the address of the value, not the value: for a string, a pointer to the
        // string reference. The type must match the property, since the casts below check nothing.
        TsStringRef t_title = *static_cast<const TsStringRef *>(p_value);
        // Retained before the old title is released, so setting the title the window already has
        // cannot free it in between. The mask and cursor cases keep the same order.
        if (t_title != nullptr)
            TsValueRetain(t_title);
        if (m_title != nullptr)
            TsValueRelease(m_title);
        m_title = t_title;
        m_changes |= kTsPlatformWindowChangeTitle;
        break;
    }
    case kTsPlatformWindowPropertyStyle:
        m_style = *static_cast<const TsPlatformWindowStyle *>(p_value);
        m_changes |= kTsPlatformWindowChangeStyle;
        break;
    case kTsPlatformWindowPropertyOpacity:
        m_opacity = *static_cast<const float *>(p_value);
        m_changes |= kTsPlatformWindowChangeOpacity;
        break;
    case kTsPlatformWindowPropertyMask:
    {
        TsPlatformWindowMask *t_mask = *static_cast<TsPlatformWindowMask *const *>(p_value);
        TsPlatformWindowMaskRetain(t_mask);
        TsPlatformWindowMaskRelease(m_mask);
        m_mask = t_mask;
        m_changes |= kTsPlatformWindowChangeMask;
        break;
    }
    case kTsPlatformWindowPropertyFrameRect:
        // Only the content rectangle is stored. A frame is converted on the way in, and
        // GetProperty converts back, so the two cannot drift apart.
        DoMapFrameRectToContentRect(*static_cast<const TsRectangle *>(p_value), m_content);
        m_changes |= kTsPlatformWindowChangeContentRect;
        break;
    case kTsPlatformWindowPropertyContentRect:
        m_content = *static_cast<const TsRectangle *>(p_value);
        m_changes |= kTsPlatformWindowChangeContentRect;
        break;
    case kTsPlatformWindowPropertyCursor:
    {
        TsPlatformCursor *t_cursor = *static_cast<TsPlatformCursor *const *>(p_value);
        if (t_cursor != nullptr)
            TsPlatformRetainCursor(t_cursor);
        if (m_cursor != nullptr)
            TsPlatformReleaseCursor(m_cursor);
        m_cursor = t_cursor;
        m_changes |= kTsPlatformWindowChangeCursor;
        break;
    }
    case kTsPlatformWindowPropertySystemId:
        // Read only: nothing is stored, but the window still synchronises.
        break;
    default:
    {
        bool t_found = false;
        for (const BoolProperty &t_entry : s_bools)
            if (t_entry.property == p_property)
            {
                // Sets or clears just this row's bit. With title and close set, switching close
                // off leaves title alone.
                if (*static_cast<const bool *>(p_value))
                    m_decorations |= t_entry.decoration;
                else
                    m_decorations &= ~t_entry.decoration;
                m_changes |= t_entry.change;
                t_found = true;
                break;
            }
        // An id the window does not handle is ignored.
        if (!t_found)
            return;
        break;
    }
    }

    // m_changes tells the hook which properties to push to the native window. It is cleared
    // afterwards, so the next property set does not push this one again.
    DoSynchronize();
    m_changes = 0;
}

// Gives the hook first say, as SetProperty does. Few properties can be read back, so a caller
// should initialise its storage before asking.
void TsPlatformWindow::GetProperty(TsPlatformWindowProperty p_property, TsPlatformPropertyType p_type, void *r_value)
{
    if (DoGetProperty(p_property, p_type, r_value))
        return;
    switch (p_property)
    {
    case kTsPlatformWindowPropertyTitle:
        // The caller gets its own reference to the title and must release it; null comes back when
        // none is set.
        if (m_title != nullptr)
            TsValueRetain(m_title);
        *static_cast<TsStringRef *>(r_value) = m_title;
        break;
    case kTsPlatformWindowPropertyStyle:
        *static_cast<TsPlatformWindowStyle *>(r_value) = m_style;
        break;
    case kTsPlatformWindowPropertyFrameRect:
        DoMapContentRectToFrameRect(m_content, *static_cast<TsRectangle *>(r_value));
        break;
    case kTsPlatformWindowPropertyContentRect:
        *static_cast<TsRectangle *>(r_value) = m_content;
        break;
    case kTsPlatformWindowPropertyHasSizeWidget:
        *static_cast<bool *>(r_value) = HasDecoration(kTsPlatformWindowDecorationSize);
        break;
    // Handed out without a new reference, unlike the title: the caller must retain the cursor to
    // keep it beyond the next change.
    case kTsPlatformWindowPropertyCursor:
        *static_cast<TsPlatformCursor **>(r_value) = m_cursor;
        break;
    default:
        // Not readable: the caller's storage stays as it was.
        break;
    }
}

// Uses the content's origin, not the frame's. With content at 120,80 the screen point 500,300
// becomes 380,220. The result is narrowed to 16 bits, so it must fit that range.
void TsPlatformWindow::MapPointFromScreenToWindow(TsPoint p_screen, TsPoint &r_window) const
{
    r_window = TsPoint{int16_t(p_screen.x - m_content.x), int16_t(p_screen.y - m_content.y)};
}

// The exact inverse of the mapping above: 380,220 in a window with content at 120,80 gives 500,300
// again.
void TsPlatformWindow::MapPointFromWindowToScreen(TsPoint p_window, TsPoint &r_screen) const
{
    r_screen = TsPoint{int16_t(p_window.x + m_content.x), int16_t(p_window.y + m_content.y)};
}

// [SECTION] Attachments

bool TsPlatformWindow::AttachObject(void *p_object, TsPlatformWindowAttachmentCallback p_callback)
{
    uindex_t t_count = m_attachment_count;
    // The count goes up only once the record is stored, so when memory runs short the existing
    // attachments stay as they were.
    if (!TsMemoryResizeArray(t_count + 1, m_attachments, t_count))
        return false;
    m_attachments[m_attachment_count++] = Attachment{p_object, p_callback};
    if (IsVisible())
        p_callback(p_object, true);
    return true;
}

// Removes the first record for the object; one attached twice needs two calls, and an unknown
// object is ignored.
void TsPlatformWindow::DetachObject(void *p_object)
{
    for (uint32_t i = 0; i < m_attachment_count; i++)
        if (m_attachments[i].object == p_object)
        {
            if (IsRealized())
                m_attachments[i].callback(p_object, false);
            // Closes the gap and keeps the order of the rest: removing index 0 of 3 moves two
            // records down. The block is not shrunk here; the next AttachObject resizes it.
            memmove(m_attachments + i, m_attachments + i + 1, (m_attachment_count - i - 1) * sizeof(Attachment));
            m_attachment_count -= 1;
            return;
        }
}

// [SECTION] Event entry points

void TsPlatformWindow::HandleCloseRequest()
{
    // Only a request: the window stays visible and unchanged unless the engine acts on it.
    TsPlatformCallbackSendWindowCloseRequest(this);
}

void TsPlatformWindow::HandleRedraw(TsPlatformSurface *p_surface, TsRegionRef p_region)
{
    TsPlatformCallbackSendWindowRedraw(this, p_surface, p_region);
}

// The new rectangle is stored before the callback, so the engine reads the new size if it asks for
// it.
void TsPlatformWindow::HandleReshape(TsRectangle p_new_content)
{
    m_content = p_new_content;
    // The rectangle came from the platform, so there is nothing left to push back; a pending
    // change would send it round again.
    m_changes &= ~kTsPlatformWindowChangeContentRect;
    TsPlatformCallbackSendWindowReshape(this, p_new_content);
}

void TsPlatformWindow::HandleIconify()
{
    m_state |= kTsPlatformWindowStateIconified;
    TsPlatformCallbackSendWindowIconify(this);
}

void TsPlatformWindow::HandleUniconify()
{
    m_state &= ~kTsPlatformWindowStateIconified;
    TsPlatformCallbackSendWindowUniconify(this);
}

// The application is marked active before the window's callback, so a resume reaches the engine
// ahead of the focus that caused it.
void TsPlatformWindow::HandleFocus()
{
    m_state |= kTsPlatformWindowStateFocused;
    // The first of our windows to take the focus makes the application
    // active.
    TsPlatformApplicationNoteFocus(true);
    TsPlatformCallbackSendWindowFocus(this);
}

void TsPlatformWindow::HandleUnfocus()
{
    m_state &= ~kTsPlatformWindowStateFocused;
    TsPlatformCallbackSendWindowUnfocus(this);
    // This only asks for a later check, made once the platform wait has dispatched its events.
    // When focus passes from one engine window to another within that dispatch, the check finds
    // the second one focused and no suspend is sent.
    TsPlatformApplicationNoteFocus(false);
}

void TsPlatformWindow::HandleKeyDown(uint32_t p_key_code, codepoint_t p_mapped, codepoint_t p_raw)
{
    TsPlatformCallbackSendKeyDown(this, p_key_code, p_mapped, p_raw);
}

void TsPlatformWindow::HandleKeyUp(uint32_t p_key_code, codepoint_t p_mapped, codepoint_t p_raw)
{
    TsPlatformCallbackSendKeyUp(this, p_key_code, p_mapped, p_raw);
}

// The operation is passed through by reference with no default set here, so the backend must
// initialise it before calling.
void TsPlatformWindow::HandleDragEnter(TsPlatformPasteboard *p_pasteboard, TsPlatformDragOperation &r_operation)
{
    TsPlatformCallbackSendDragEnter(this, p_pasteboard, r_operation);
}

void TsPlatformWindow::HandleDragMove(TsPoint p_location, TsPlatformDragOperation &r_operation)
{
    TsPlatformCallbackSendDragMove(this, p_location, r_operation);
}

void TsPlatformWindow::HandleDragLeave()
{
    TsPlatformCallbackSendDragLeave(this);
}

void TsPlatformWindow::HandleDragDrop(bool &r_accepted)
{
    TsPlatformCallbackSendDragDrop(this, r_accepted);
}

// [SECTION] Free functions

bool TsPlatformCreateWindow(TsPlatformWindowRef &r_window)
{
    // Fails when no backend is set, and r_window is then left untouched.
    const TsPlatformBackend *t_backend = TsPlatformGetBackend();
    if (t_backend == nullptr)
        return false;
    return t_backend->create_window(r_window);
}

// Like the other wrappers that call straight into the window, expects a non-null window; only the
// backdrop functions accept null.
void TsPlatformRetainWindow(TsPlatformWindowRef p_window)
{
    p_window->Retain();
}

void TsPlatformReleaseWindow(TsPlatformWindowRef p_window)
{
    p_window->Release();
}

void TsPlatformShowWindow(TsPlatformWindowRef p_window)
{
    p_window->Show();
}

void TsPlatformShowWindowAsSheet(TsPlatformWindowRef p_window, TsPlatformWindowRef p_parent)
{
    p_window->ShowAsSheet(p_parent);
}

void TsPlatformHideWindow(TsPlatformWindowRef p_window)
{
    p_window->Hide();
}

void TsPlatformFocusWindow(TsPlatformWindowRef p_window)
{
    p_window->Focus();
}

void TsPlatformRaiseWindow(TsPlatformWindowRef p_window)
{
    p_window->Raise();
}

void TsPlatformIconifyWindow(TsPlatformWindowRef p_window)
{
    p_window->Iconify();
}

void TsPlatformUniconifyWindow(TsPlatformWindowRef p_window)
{
    p_window->Uniconify();
}

void TsPlatformUpdateWindow(TsPlatformWindowRef p_window)
{
    p_window->Update();
}

void TsPlatformInvalidateWindow(TsPlatformWindowRef p_window, TsRegionRef p_region)
{
    p_window->Invalidate(p_region);
}

void TsPlatformConfigureTextInputInWindow(TsPlatformWindowRef p_window, bool p_enabled)
{
    p_window->ConfigureTextInput(p_enabled);
}

void TsPlatformResetTextInputInWindow(TsPlatformWindowRef p_window)
{
    p_window->ResetTextInput();
}

bool TsPlatformIsWindowVisible(TsPlatformWindowRef p_window)
{
    return p_window->IsVisible();
}

void TsPlatformMapPointFromScreenToWindow(TsPlatformWindowRef p_window, TsPoint p_screen_point, TsPoint &r_window_point)
{
    p_window->MapPointFromScreenToWindow(p_screen_point, r_window_point);
}

void TsPlatformMapPointFromWindowToScreen(TsPlatformWindowRef p_window, TsPoint p_window_point, TsPoint &r_screen_point)
{
    p_window->MapPointFromWindowToScreen(p_window_point, r_screen_point);
}

void TsPlatformSetWindowProperty(TsPlatformWindowRef p_window, TsPlatformWindowProperty p_property, TsPlatformPropertyType p_type, const void *p_value)
{
    p_window->SetProperty(p_property, p_type, p_value);
}

void TsPlatformGetWindowProperty(TsPlatformWindowRef p_window, TsPlatformWindowProperty p_property, TsPlatformPropertyType p_type, void *r_value)
{
    p_window->GetProperty(p_property, p_type, r_value);
}

void TsPlatformSetWindowBoolProperty(TsPlatformWindowRef p_window, TsPlatformWindowProperty p_property, bool p_value)
{
    // The address of the parameter is passed, valid only during the call, so a DoSetProperty hook
    // must copy the value and not keep the pointer.
    p_window->SetProperty(p_property, kTsPlatformPropertyTypeBool, &p_value);
}

void TsPlatformSetWindowFloatProperty(TsPlatformWindowRef p_window, TsPlatformWindowProperty p_property, float p_value)
{
    p_window->SetProperty(p_property, kTsPlatformPropertyTypeFloat, &p_value);
}

void TsPlatformSetWindowContentRect(TsPlatformWindowRef p_window, TsRectangle p_rectangle)
{
    p_window->SetProperty(kTsPlatformWindowPropertyContentRect, kTsPlatformPropertyTypeRectangle, &p_rectangle);
}

void TsPlatformGetWindowContentRect(TsPlatformWindowRef p_window, TsRectangle &r_rectangle)
{
    p_window->GetProperty(kTsPlatformWindowPropertyContentRect, kTsPlatformPropertyTypeRectangle, &r_rectangle);
}

void TsPlatformSetWindowFrameRect(TsPlatformWindowRef p_window, TsRectangle p_rectangle)
{
    p_window->SetProperty(kTsPlatformWindowPropertyFrameRect, kTsPlatformPropertyTypeRectangle, &p_rectangle);
}

void TsPlatformGetWindowFrameRect(TsPlatformWindowRef p_window, TsRectangle &r_rectangle)
{
    p_window->GetProperty(kTsPlatformWindowPropertyFrameRect, kTsPlatformPropertyTypeRectangle, &r_rectangle);
}

void TsPlatformSwitchFocusToView(TsPlatformWindowRef p_window, uint32_t p_view_id)
{
    // No native views are embedded: the content takes the focus.
    p_window->Focus();
}

// [SECTION] Window masks

bool TsPlatformWindowMaskCreateWithAlphaAndRelease(uint32_t p_width, uint32_t p_height, uint32_t p_stride, void *p_alpha, TsPlatformWindowMaskRef &r_mask)
{
    // Takes over p_alpha whatever happens: on failure the block is freed here and r_mask is null,
    // so the caller must not free it in either case.
    r_mask = nullptr;
    TsPlatformWindowMask *t_mask = nullptr;
    // The mask holds one byte per pixel, so a row needs at least p_width bytes: width 100 with
    // stride 96 is refused, with stride 104 accepted.
    if (p_stride < p_width || !TsMemoryNew(t_mask))
    {
        TsMemoryDeallocate(p_alpha);
        return false;
    }
    t_mask->alpha = TsGRaster{kTsGRasterFormatA8, p_width, p_height, p_stride, p_alpha};
    // This reference is the caller's. Setting the mask on a window adds another, so the caller
    // still releases its own.
    t_mask->references = 1;
    r_mask = t_mask;
    return true;
}

void TsPlatformWindowMaskRetain(TsPlatformWindowMaskRef p_mask)
{
    if (p_mask != nullptr)
        p_mask->references += 1;
}

void TsPlatformWindowMaskRelease(TsPlatformWindowMaskRef p_mask)
{
    if (p_mask == nullptr || --p_mask->references != 0)
        return;
    // The pixels belong to the mask and go with its last reference, so they must come from the
    // allocator that TsMemoryDeallocate serves.
    TsMemoryDeallocate(p_mask->alpha.pixels);
    TsMemoryDelete(p_mask);
}
