// The system transition effects: absent on this platform, so registering
// and unregistering them has nothing to do.

#include "rendering/core_image.h"

void TsCoreImageRegister()
{
    // Nothing to register: this platform has no Core Image transitions.
}

void TsCoreImageUnregister()
{
    // Nothing to unregister: none were registered.
}
