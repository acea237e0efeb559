// The clipboard data over the screen interface's clipboard operations and
// the drag data over the pasteboards of a drag in and a drag out.

#include "startup/transfer_data.h"

#include "startup/dispatch.h"
#include "startup/uidc.h"

#include <new>

// Made once and never destroyed: the values they may still hold at exit
// must not be released after the foundation has shut down.
alignas(TsClipboardData) static unsigned char s_clipboard_data[sizeof(TsClipboardData)];
alignas(TsDragData) static unsigned char s_drag_data[sizeof(TsDragData)];
TsClipboardData *const Tsclipboarddata = new (s_clipboard_data) TsClipboardData();
TsDragData *const Tsdragdata = new (s_drag_data) TsDragData();
alignas(TsSelectionData) static unsigned char s_selection_data[sizeof(TsSelectionData)];
TsSelectionData *const Tsselectiondata = new (s_selection_data) TsSelectionData();

// [SECTION] Clipboard

TsClipboardData::~TsClipboardData()
{
    if (m_published != nullptr)
        m_published->Release();
}

TsPasteboard *TsClipboardData::Get()
{
    if (Tsscreen == nullptr)
        return nullptr;
    if (m_published != nullptr && Tsscreen->ownsclipboard())
        return m_published->Retain();
    return Tsscreen->getclipboard();
}

bool TsClipboardData::Set(TsPasteboard *p_pasteboard)
{
    if (m_published != nullptr)
    {
        m_published->Release();
        m_published = nullptr;
    }
    if (Tsscreen == nullptr || !Tsscreen->setclipboard(p_pasteboard))
        return false;
    m_published = p_pasteboard->Retain();
    return true;
}

// [SECTION] Selection pasteboard

TsSelectionData::~TsSelectionData()
{
    if (m_published != nullptr)
        m_published->Release();
}

TsPasteboard *TsSelectionData::Get()
{
    if (Tsscreen == nullptr)
        return nullptr;
    if (m_published != nullptr && Tsscreen->ownsselection())
        return m_published->Retain();
    return Tsscreen->getselection();
}

bool TsSelectionData::Set(TsPasteboard *p_pasteboard)
{
    if (m_published != nullptr)
    {
        m_published->Release();
        m_published = nullptr;
    }
    if (Tsscreen == nullptr || !Tsscreen->setselection(p_pasteboard))
        return false;
    m_published = p_pasteboard->Retain();
    return true;
}

void TsSelectionData::Relinquish()
{
    if (m_published == nullptr)
        return;
    m_published->Release();
    m_published = nullptr;
    if (Tsscreen != nullptr)
        (void)Tsscreen->setselection(nullptr); // the offer is forgotten either way; no script waits on it
}

// [SECTION] Drags

TsDragData::~TsDragData()
{
    ResetTarget();
    ResetSource();
}

void TsDragData::SetTarget(TsPasteboard *p_pasteboard)
{
    if (p_pasteboard != nullptr)
        p_pasteboard->Retain();
    ResetTarget();
    m_target = p_pasteboard;
}

void TsDragData::ResetTarget()
{
    if (m_target != nullptr)
        m_target->Release();
    m_target = nullptr;
}

void TsDragData::ResetSource()
{
    if (m_source != nullptr)
        m_source->Release();
    m_source = nullptr;
}

TsPasteboard *TsDragData::Get()
{
    TsPasteboard *t_pasteboard = Tsdispatcher != nullptr && Tsdispatcher->isdragtarget() ? m_target : m_source;
    return t_pasteboard != nullptr ? t_pasteboard->Retain() : nullptr;
}

bool TsDragData::Set(TsPasteboard *p_pasteboard)
{
    p_pasteboard->Retain();
    ResetSource();
    m_source = p_pasteboard;
    return true;
}
