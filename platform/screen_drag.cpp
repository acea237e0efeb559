// The screen's drag source and selection pasteboard: an engine drag runs
// through the platform's dragboard (system_pasteboard.cpp), and the
// selection pasteboard is the backend's, when it has one.

#include "platform/screen_dc.h"

#include "platform/platform-private.h"
#include "platform/system_pasteboard.h"

int32_t TsScreenDC::dodragdrop(TsPlatformWindow *p_window, TsPasteboard *p_pasteboard, uint32_t p_allowed,
                               TsObject *p_image, const TsPoint *p_offset)
{
    if (p_pasteboard == nullptr)
        return 0;
    // (No drag image is drawn: the pointer shows the drag.)
    (void)p_image;
    return int32_t(TsSystemDragboardDoDragDrop(p_window, p_pasteboard, p_allowed, nullptr, p_offset));
}

bool TsScreenDC::hasfeature(uint32_t p_feature)
{
    return p_feature == kTsUIDCFeatureSelectionPasteboard && TsPlatformHasSelection();
}

bool TsScreenDC::ownsselection()
{
    return TsSystemSelectionIsOwned();
}

bool TsScreenDC::setselection(TsPasteboard *p_pasteboard)
{
    return TsSystemSelectionSet(p_pasteboard);
}

TsPasteboard *TsScreenDC::getselection()
{
    return TsSystemSelectionGet();
}
