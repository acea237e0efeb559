// The shut-down message hook. With no stacks yet there is no card to ask,
// so every shut-down message goes unhandled.

#include "startup/startup.h"

uint32_t TsStartupSendShutdownMessage(bool p_request)
{
    return 10;
}
