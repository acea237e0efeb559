// The engine, files and date-time globals of start-up with their load-time
// defaults; X_clear_globals sets the same values again.

#include "startup/engine_globals.h"

// Gives the engine's shared settings their one definition and first value. Each initialiser is a
// constant, so the values are in place before any dynamic initialisation, in whatever order the
// source files are linked.
bool Tsallowinterrupts = true;
// Asked-for and in-force sizes start equal, at 1024 * 1024 = 1048576, so no change is pending at
// load.
uint32_t Tspendingstacklimit = 1048576;
uint32_t Tsstacklimit = 1048576;
bool Tsnofiles = false;
int32_t Tsretcode = 0;
bool Tsquitisexplicit = false;

TsStringRef Tsfiletype = nullptr;
TsStringRef Tsstackfiletype = nullptr;
TsStringRef Tsserialcontrolsettings = nullptr;
bool Tshidewindows = false;
bool Tsmmap = true;

bool Tstwelvetime = true;

uint16_t Tsuserlevel = 8;
bool Tsusermodify = true;
bool Tslongwindowtitles = false;
bool Tsblindtyping = true;
bool Tspowerkeys = true;
bool Tstextarrows = true;
bool Tsnopixmaps = false;
bool Tslowrestimers = false;
bool Tsvcshm = false;
TsStringRef Tsvcplayer = nullptr;
uint16_t Tssoundchannel = 0;
bool Tsmultiple = false;
uint16_t Tsmultispace = 1;
TsStringRef Tsscriptfont = nullptr;
uint16_t Tsscriptsize = 0;
TsStringRef Tshcstat = nullptr;
uint32_t Tsruntimebehaviour = 0;
bool Tslockcolormap = false;

uint32_t Tsrecordformat = 13;
uint16_t Tsrecordchannels = 1;
uint16_t Tsrecordsamplesize = 8;
// In kHz: 22.05 is 22050 samples a second, which with one 8-bit channel makes 22050 bytes a second
// uncompressed.
double Tsrecordrate = 22.05;
// The trailing space is the code's fourth character; with the zero byte it fills all five.
char Tsrecordcompression[5] = "raw ";
char Tsrecordinput[5] = "dflt";
bool Tsrecording = false;
uint32_t Tsqtidlerate = 50;
bool TsdontuseQT = false;
bool TsdontuseQTeffects = false;

TsStringRef Tsftpproxyhost = nullptr;
uint16_t Tsftpproxyport = 0;
TsStringRef Tshttpheaders = nullptr;
char *Tsdefaultnetworkinterface = nullptr;
bool Tsallowdatagrambroadcasts = false;
char *Tssslcertificates = nullptr;

TsVariable *Tsurlresult = nullptr;
TsVariable *Tsdialogdata = nullptr;
// Array and count change together: null goes with 0.
TsStringRef *Tsstacknames = nullptr;
uint16_t Tsnstacks = 0;
