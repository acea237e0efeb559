// The start-up globals that the system layer needs, with their load-time
// defaults, and the shut-down message hook. With no stacks yet there is no
// card to ask, so every shut-down message goes unhandled.

#include "startup/startup.h"

TsStringRef Tscmd = nullptr;
bool Tsnoui = false;
bool Tsquit = false;
bool Tsabortscript = false;
bool Tsalarm = false;
uint16_t Tssiguser1 = 0;
uint16_t Tssiguser2 = 0;
int32_t Tsshellfd = -1;

uint32_t TsStartupSendShutdownMessage(bool p_request)
{
    return 10;
}
