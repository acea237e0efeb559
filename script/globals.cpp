// Definitions of the script layer's engine globals, with their defaults
// (which X_clear_globals sets again at start-up).

#include "script/globals.h"

TsError *Tsperror = nullptr;
TsError *Tseerror = nullptr;
uint16_t Tserrorlock = 0;
TsObject *Tserrorptr = nullptr;
// Never set back (X_clear_globals leaves it): a call site may hold any
// serial given before.
uint64_t Tsmessagepathserial = 1;
TsVariable *Tsglobals = nullptr;
TsVariable *Tsmb = nullptr;
TsVariable *Tseach = nullptr;
TsVariable *Tsresult = nullptr;
int32_t Tsrandomseed = 0;

uint32_t Tsabortkeyperiod = kTsAbortKeyPeriodDefault;

bool Tspreservevariables = false;
uint32_t Tsrecursionlimit = 400000;
bool Tscheckstack = true;
uintptr_t Tsstackbottom = 0;
bool Tslockerrors = false;
bool Tslockmessages = false;
TsObject *Tsdynamiccard = nullptr;
bool Tsdynamicpath = false;
bool Tswatchcursor = false;
bool Tsinterrupt = false;
bool Tslockrecent = false;
TsObject *Tserrorlockptr = nullptr;
uint16_t Tsdragspeed = 0;
bool Tsgrid = true;
uint16_t Tsgridsize = 4;
