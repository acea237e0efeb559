// The system transition effects: absent on this platform, so registering
// and unregistering them has nothing to do.

#include "rendering/core_image.h"

void TsCoreImageRegister()
{
}

void TsCoreImageUnregister()
{
}
