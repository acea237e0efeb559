// The interface-related engine globals with their defaults, and their reset.

#include "startup/interface_globals.h"
#include "objects/hooks.h"
#include "rendering/pattern.h"

#include <cstring>

// Defines the start-up layer's interface settings with their defaults, and one reset that puts
// them back. The defaults stand twice, in the initialisers and in TsStartupResetInterfaceGlobals,
// so a change to one needs the same change in the other. Plain values are simply overwritten,
// while patterns, dashes and colour names are given back before their pointers are cleared. The
// reset also sets several globals that are defined in other layers.
uint32_t TsidleRate = 200;
uint16_t Tsblinkrate = 600;
uint16_t Tsrepeatrate = 50;
uint16_t Tsrepeatdelay = 250;
uint16_t Tstyperate = 100;
uint16_t Tssyncrate = 20;
uint16_t Tseffectrate = 2000;
uint16_t Tsmovespeed = 200;
uint16_t Tstooltipdelay = 500;
uint16_t Tsdoubletime = 250;
uint16_t Tsdoubledelta = 4;
uint16_t Tsdragdelta = 4;

bool Tslockcursor = false;
bool Tslockmenus = false;

bool Tspointerfocus = true;
bool Tsemacskeys = false;
bool Tsraisemenus = true;
bool Tsactivatepalettes = true;
bool Tshidepalettes = true;
bool Tsraisepalettes = true;
bool Tsraisewindows = false;
bool Tshidebackdrop = false;
bool TsdontuseNS = false;
bool Tsproportionalthumbs = true;
bool Tsshm = false;
bool Tsnavigationarrows = true;
bool Tsinlineinput = true;
uint16_t Tsextendkey = 5;
bool TssystemFS = true;
bool TssystemCS = true;
bool TssystemPS = true;
bool Tsbufferimages = false;
bool Tsselectgrouped = false;
bool Tsselectintersect = true;
double Tsgamma = 1.7;
TsRectangle Tswbr = {0, 0, 0, 0};
// TsStartupHasWorkLeft reads this count; it keeps the main loop going only while the screen also
// has windows that can receive events.
uint16_t Tsiconicstacks = 0;
uint16_t Tswaitdepth = 0;

uint16_t Tsbrush = 108;
uint16_t Tseraser = 102;
uint16_t Tsspray = 134;
uint16_t Tsbrushpmid = 136;
uint16_t Tspenpmid = 136;
TsPattern *Tsbrushpattern = nullptr;
TsPattern *Tspenpattern = nullptr;

// Taking the pointer by reference lets the caller's global be cleared here, so a second call finds
// null and gives nothing back twice. Without a pattern list the pointer is only dropped.
void TsStartupReleasePaintPattern(TsPattern *&x_pattern)
{
    if (x_pattern != nullptr && Tspatternlist != nullptr)
        Tspatternlist->freepat(x_pattern);
    x_pattern = nullptr;
}
uint16_t Tsroundradius = 15;
uint16_t Tsstartangle = 0;
uint16_t Tsarcangle = 360;
uint16_t Tspolysides = 4;
uint16_t Tsslices = 16;
uint16_t Tslinesize = 0;
uint16_t Tsjpegquality = 100;
uint16_t Tspaintcompression = 6;
bool Tscentered = false;
bool Tsfilled = false;
bool Tsroundends = false;
uint8_t *Tsdashes = nullptr;
uint16_t Tsndashes = 0;

// Black ink on a white fill until a script says otherwise.
TsColor Tspencolor = {0xFF000000u, 0, 0, 0, 0};
TsStringRef Tspencolorname = nullptr;
TsColor Tsbrushcolor = {0xFFFFFFFFu, 65535, 65535, 65535, 0};
TsStringRef Tsbrushcolorname = nullptr;
TsColor Tsaccentcolor = {};
TsStringRef Tsaccentcolorname = nullptr;
// Channels are 16 bits wide: 0x8080 is 128 * 257, the 8-bit level 128 widened, so this is a
// half-strength blue.
TsColor Tshilitecolor = {0, 0, 0, 0x8080, 0};
TsStringRef Tshilitecolorname = nullptr;
TsColor Tsselectioncolor = {};
TsStringRef Tsselectioncolorname = nullptr;

// The values follow the field order of Linkatts: link, highlight and visited colour, each with a
// null name after it, then underline.
Linkatts Tslinkatts = {{0, 0, 0, 0xEFBE, 0}, nullptr, {0, 0xFFFF, 0, 0, 0}, nullptr, {0, 0x5144, 0x1861, 0x8038, 0}, nullptr, true};

uint32_t Tscursorid = 0;
uint32_t Tsdefaultcursorid = 0;
TsPlatformCursorRef Tscursors[kTsStandardCursorCount] = {};
TsPlatformCursorRef Tscursor = nullptr;
TsPlatformCursorRef Tsdefaultcursor = nullptr;
uint16_t Tsbusycount = 0;

// Gives up the global's own reference and nulls it, so that a repeated reset does not release the
// same string again.
static void TsStartupResetName(TsStringRef &x_name)
{
    TsValueRelease(x_name);
    x_name = nullptr;
}

void TsStartupResetInterfaceGlobals()
{
    TsidleRate = 200;
    Tsblinkrate = 600;
    Tsrepeatrate = 50;
    Tsrepeatdelay = 250;
    Tstyperate = 100;
    Tssyncrate = 20;
    Tseffectrate = 2000;
    Tsmovespeed = 200;
    Tsdragspeed = 0;
    Tstooltipdelay = 500;
    Tsdoubletime = 250;
    Tsdoubledelta = 4;
    Tsdragdelta = 4;

    Tslockcursor = false;
    Tslockerrors = false;
    Tslockmenus = false;
    Tslockmessages = false;
    Tslockrecent = false;
    Tserrorlockptr = nullptr;

    Tspointerfocus = true;
    Tsemacskeys = false;
    Tsraisemenus = true;
    Tsactivatepalettes = true;
    Tshidepalettes = true;
    Tsraisepalettes = true;
    Tsraisewindows = false;
    Tshidebackdrop = false;
    TsdontuseNS = false;
    Tsproportionalthumbs = true;
    Tsshm = false;
    Tsnavigationarrows = true;
    Tsinlineinput = true;
    Tsextendkey = 5;
    TssystemFS = true;
    TssystemCS = true;
    TssystemPS = true;
    Tsbufferimages = false;
    Tsshowinvisibles = false;
    Tsselectgrouped = false;
    Tsrelayergrouped = false;
    Tsselectintersect = true;
    // X_init resets before it calls X_open, which then sets 2.2, so this value does not last
    // through a normal start.
    Tsgamma = 1.7;
    Tswbr = {0, 0, 0, 0};
    Tslook = 2;
    Tsnativetheme = false;
    Tsstackfileversion = 7000;
    Tsiconicstacks = 0;
    Tswaitdepth = 0;

    Tsbrush = 108;
    Tseraser = 102;
    Tsspray = 134;
    Tsbrushpmid = 136;
    Tspenpmid = 136;
    TsStartupReleasePaintPattern(Tsbrushpattern);
    TsStartupReleasePaintPattern(Tspenpattern);
    Tsroundradius = 15;
    Tsstartangle = 0;
    Tsarcangle = 360;
    Tspolysides = 4;
    Tsslices = 16;
    Tsgridsize = 4;
    Tslinesize = 0;
    Tsjpegquality = 100;
    Tspaintcompression = 6;
    Tsgrid = true;
    Tscentered = false;
    Tsfilled = false;
    Tsroundends = false;
    // Pointer and count change together, since a count left above 0 would describe freed memory.
    TsMemoryDeallocate(Tsdashes);
    Tsdashes = nullptr;
    Tsndashes = 0;

    Tspencolor = {0xFF000000u, 0, 0, 0, 0};
    TsStartupResetName(Tspencolorname);
    Tsbrushcolor = {0xFFFFFFFFu, 65535, 65535, 65535, 0};
    TsStartupResetName(Tsbrushcolorname);
    Tsaccentcolor = {};
    TsStartupResetName(Tsaccentcolorname);
    Tshilitecolor = {0, 0, 0, 0x8080, 0};
    TsStartupResetName(Tshilitecolorname);
    // These point at the globals themselves, so a later change to either colour is seen through
    // the pointer without setting it again.
    Tsobjectaccentcolor = &Tsaccentcolor;
    Tsobjecthilitecolor = &Tshilitecolor;
    Tsselectioncolor = {};
    TsStartupResetName(Tsselectioncolorname);
    // The three names must go before the assignment below, which overwrites their pointers and
    // would lose the references.
    TsStartupResetName(Tslinkatts.colorname);
    TsStartupResetName(Tslinkatts.hilitecolorname);
    TsStartupResetName(Tslinkatts.visitedcolorname);
    Tslinkatts = {{0, 0, 0, 0xEFBE, 0}, nullptr, {0, 0xFFFF, 0, 0, 0}, nullptr, {0, 0x5144, 0x1861, 0x8038, 0}, nullptr, true};

    Tscursorid = 0;
    Tsdefaultcursorid = 0;
    Tsbusycount = 0;
    // The handles are only forgotten here, not freed, because the screen makes and frees the
    // cursors.
    for (TsPlatformCursorRef &x_cursor : Tscursors)
        x_cursor = nullptr;
    Tscursor = nullptr;
    Tsdefaultcursor = nullptr;
}
