// Engine globals of start-up behind the interface properties: rates and
// delays, the lock flags, window and palette behaviour, paint-tool settings,
// the engine-wide colours and the cursors. All live on the main thread and
// get their defaults from X_clear_globals.

#ifndef TS_STARTUP_INTERFACE_GLOBALS_H
#define TS_STARTUP_INTERFACE_GLOBALS_H

#include "foundation/foundation.h"
#include "script/geometry_types.h"
// The error and message locks are the script layer's globals.
#include "script/globals.h"
// The look, showInvisibles, relayerGroupedControls and the stack file
// version are the object model's.
#include "objects/object_globals.h"

#include <cstdint>

class TsObject;

// [SECTION] Rates and delays (milliseconds unless said)

extern uint32_t TsidleRate;
extern uint16_t Tsblinkrate;
extern uint16_t Tsrepeatrate;
extern uint16_t Tsrepeatdelay;
extern uint16_t Tstyperate;
extern uint16_t Tssyncrate;
extern uint16_t Tseffectrate;
extern uint16_t Tsmovespeed;
extern uint16_t Tstooltipdelay;
extern uint16_t Tsdoubletime;
extern uint16_t Tsdoubledelta; // pixels between the clicks of a double click
extern uint16_t Tsdragdelta;   // pixels that start a drag

// [SECTION] Locks

extern bool Tslockcursor;
extern bool Tslockmenus;
// (Tslockrecent and Tserrorlockptr are transient properties, kept with the
// script layer's globals.)

// (Tsgrid and Tsgridsize, the grid the geometry helpers snap to, and
// Tsdragspeed are kept with the script layer's globals.)

// [SECTION] Windows, palettes, input and the screen

extern bool Tspointerfocus;
extern bool Tsemacskeys;
extern bool Tsraisemenus;
extern bool Tsactivatepalettes;
extern bool Tshidepalettes;
extern bool Tsraisepalettes;
extern bool Tsraisewindows;
extern bool Tshidebackdrop;
extern bool TsdontuseNS;
extern bool Tsproportionalthumbs;
extern bool Tsshm;
extern bool Tsnavigationarrows;
extern bool Tsinlineinput;
extern uint16_t Tsextendkey;
extern bool TssystemFS; // the system's file, colour and print dialogs are used
extern bool TssystemCS;
extern bool TssystemPS;
extern bool Tsbufferimages;
extern bool Tsselectgrouped;
extern bool Tsselectintersect; // selection by intersection, else by surrounding
extern double Tsgamma;
extern TsRectangle Tswbr; // the window bounding rectangle
extern uint16_t Tsiconicstacks; // stacks shown as icons; the main loop keeps running while any is
extern uint16_t Tswaitdepth;    // how many engine waits are running, one inside another

// [SECTION] Paint tools

extern uint16_t Tsbrush;  // image ids of the brush shapes
extern uint16_t Tseraser;
extern uint16_t Tsspray;
extern uint16_t Tsbrushpmid; // pattern ids
extern uint16_t Tspenpmid;
// The patterns the brush and pen paint with in place of their colours, or
// null: each holds one use of the pattern list (Tspatternlist).
extern struct TsPattern *Tsbrushpattern;
extern struct TsPattern *Tspenpattern;
// Gives [x_pattern]'s use back to the pattern list and clears it.
void TsStartupReleasePaintPattern(struct TsPattern *&x_pattern);
extern uint16_t Tsroundradius;
extern uint16_t Tsstartangle;
extern uint16_t Tsarcangle;
extern uint16_t Tspolysides;
extern uint16_t Tsslices;
extern uint16_t Tslinesize;
extern uint16_t Tsjpegquality;
extern uint16_t Tspaintcompression;
extern bool Tscentered;
extern bool Tsfilled;
extern bool Tsroundends;
// The dash lengths (owned, TsMemoryAllocate) and their count; none when 0.
extern uint8_t *Tsdashes;
extern uint16_t Tsndashes;

// [SECTION] Colours
// Each name is owned by its global (null when the colour was not named).

extern TsColor Tspencolor;
extern TsStringRef Tspencolorname;
extern TsColor Tsbrushcolor;
extern TsStringRef Tsbrushcolorname;
extern TsColor Tsaccentcolor;
extern TsStringRef Tsaccentcolorname;
extern TsColor Tshilitecolor;
extern TsStringRef Tshilitecolorname;
extern TsColor Tsselectioncolor;
extern TsStringRef Tsselectioncolorname;

// The link style.
struct Linkatts
{
    TsColor color;
    TsStringRef colorname;
    TsColor hilitecolor;
    TsStringRef hilitecolorname;
    TsColor visitedcolor;
    TsStringRef visitedcolorname;
    bool underline;
};
extern Linkatts Tslinkatts;

// [SECTION] Cursors

extern uint32_t Tscursorid;
extern uint32_t Tsdefaultcursorid;
extern uint16_t Tsbusycount; // which of the eight busy cursors comes next

// A cursor the screen made; opaque here. The bare screen makes none, so
// every cursor below stays null without a user interface.
typedef struct __TsPlatformCursor *TsPlatformCursorRef;
// The standard cursors by index (0 none, 1 pointer tool, 8 browse, 9
// I-beam, 14 watch ...), made and freed by the screen.
constexpr uint32_t kTsStandardCursorCount = 29;
extern TsPlatformCursorRef Tscursors[kTsStandardCursorCount];
// The cursor a script chose (null for none) and the default cursor of the
// browse tool a script chose (null for none).
extern TsPlatformCursorRef Tscursor;
extern TsPlatformCursorRef Tsdefaultcursor;

// Sets every global above to its default, releasing the owned names and
// dashes. Part of X_clear_globals.
void TsStartupResetInterfaceGlobals();

#endif
