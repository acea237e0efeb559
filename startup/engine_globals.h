// Engine globals of start-up behind the engine, files and date-time
// settings and the start-up state: limits of the script engine, secure file
// access, file types, serial settings, the twelve-hour clock, the result
// variables made at start-up and the command-line arguments. All live on the
// main thread and get their defaults from X_clear_globals.

#ifndef TS_STARTUP_ENGINE_GLOBALS_H
#define TS_STARTUP_ENGINE_GLOBALS_H

#include "foundation/foundation.h"
// Tsmaxwait and Tssockettimeout live with the registries that read them.
#include "objects/registries.h"
// The recursion limit, stack base and preserve-variables setting are the
// script layer's globals.
#include "script/globals.h"

#include <cstdint>

class TsVariable;

// [SECTION] Script engine

extern bool Tsallowinterrupts;       // the abort key may stop a script
extern uint32_t Tspendingstacklimit; // the stack size asked for; never reset
extern uint32_t Tsstacklimit;        // the stack size in force; never reset
extern bool Tsnofiles;               // file access turned off ("-f", secure mode)
extern int32_t Tsretcode;            // the process exit code X_close answers
extern bool Tsquitisexplicit;        // a script quit (not the last stack closing)

// [SECTION] Files

// Each string is owned by its global; null counts as empty.
extern TsStringRef Tsfiletype;              // creator and type of created files
extern TsStringRef Tsstackfiletype;         // creator and type of saved stacks
extern TsStringRef Tsserialcontrolsettings; // serial port settings
extern bool Tshidewindows;                  // hide the console windows of processes
extern bool Tsmmap;                         // files may be read memory-mapped

// [SECTION] Dates and times

extern bool Tstwelvetime; // the time is on the twelve-hour clock

// [SECTION] Legacy settings
// Kept so that old scripts can read back what they set; nothing else reads
// most of them.

extern uint16_t Tsuserlevel;
extern bool Tsusermodify;
extern bool Tslongwindowtitles;
extern bool Tsblindtyping;
extern bool Tspowerkeys;
extern bool Tstextarrows;
extern bool Tsnopixmaps;
extern bool Tslowrestimers;
extern bool Tsvcshm;
extern TsStringRef Tsvcplayer; // owned; null counts as empty
extern uint16_t Tssoundchannel;
extern bool Tsmultiple;
extern uint16_t Tsmultispace;
extern TsStringRef Tsscriptfont; // owned; null counts as empty
extern uint16_t Tsscriptsize;
extern TsStringRef Tshcstat; // the HyperCard import status; owned, null when none
extern uint32_t Tsruntimebehaviour;
extern bool Tslockcolormap; // set by lock colorMap; nothing reads it

// [SECTION] Sound recording and movies

extern uint32_t Tsrecordformat; // 13 aiff, 14 wave, 15 ulaw, 16 movie
extern uint16_t Tsrecordchannels;
extern uint16_t Tsrecordsamplesize;
extern double Tsrecordrate;           // kHz
extern char Tsrecordcompression[5];   // a four-character code and a zero byte
extern char Tsrecordinput[5];
extern bool Tsrecording;
extern uint32_t Tsqtidlerate;
extern bool TsdontuseQT;
extern bool TsdontuseQTeffects;

// [SECTION] Network settings

extern TsStringRef Tsftpproxyhost; // owned; null or empty when there is none
extern uint16_t Tsftpproxyport;
extern TsStringRef Tshttpheaders;  // owned; null counts as empty
// The address sockets bind to (owned, a NUL-terminated block), or none.
extern char *Tsdefaultnetworkinterface;
extern bool Tsallowdatagrambroadcasts;
// The certificate authorities SSL sockets trust (owned, a NUL-terminated
// block), or none.
extern char *Tssslcertificates;

// [SECTION] Start-up state

// The URL result and dialog data variables, made by X_open.
extern TsVariable *Tsurlresult;
extern TsVariable *Tsdialogdata;
// The command-line arguments made into "$0", "$1" ... (each a reference
// owned here), kept until X_close.
extern TsStringRef *Tsstacknames;
extern uint16_t Tsnstacks;

#endif
