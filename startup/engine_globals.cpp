// The engine, files and date-time globals of start-up with their load-time
// defaults; X_clear_globals sets the same values again.

#include "startup/engine_globals.h"

bool Tsallowinterrupts = true;
bool Tspreservevariables = false;
uint32_t Tspendingstacklimit = 1048576;
uint32_t Tsstacklimit = 1048576;
uint32_t Tsrecursionlimit = 400000;
bool Tscheckstack = true;
uintptr_t Tsstackbottom = 0;
bool Tsnofiles = false;
int32_t Tsretcode = 0;
double Tsmaxwait = 60.0;

TsStringRef Tsfiletype = nullptr;
TsStringRef Tsstackfiletype = nullptr;
TsStringRef Tsserialcontrolsettings = nullptr;
bool Tshidewindows = false;
bool Tsmmap = true;

bool Tstwelvetime = true;

TsVariable *Tsurlresult = nullptr;
TsVariable *Tsdialogdata = nullptr;
TsStringRef *Tsstacknames = nullptr;
uint16_t Tsnstacks = 0;
