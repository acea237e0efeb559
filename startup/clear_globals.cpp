// The defaults of the engine globals, set again by X_clear_globals. Each
// subsystem's globals are listed in its own group. Left alone: what a
// subsystem's own start-up creates and its shut-down frees (the system
// object and its tables, the name constants, the global, msg, each and result
// variables, the process table) and the hooks the layers install for one
// another (installed once, by TsEngineInstallHooks).

#include "startup/clear_globals.h"
#include "startup/dispatch.h"

#include "objects/error_report.h"
#include "objects/object.h"
#include "objects/object_globals.h"
#include "objects/pixel_scale.h"
#include "objects/stack_file_io.h"
#include "objects/stack_list.h"
#include "objects/redraw.h"
#include "script/control.h"
#include "script/debugger.h"
#include "script/expression_parser.h"
#include "script/globals.h"
#include "script/tools.h"
#include "startup/engine_globals.h"
#include "startup/interface_globals.h"
#include "startup/startup.h"
#include "startup/uidc.h"
#include "system/system.h"

#include <cstring>

void TsStartupReleaseSettingStrings()
{
    TsValueRelease(Tsfiletype);
    Tsfiletype = nullptr;
    TsValueRelease(Tsstackfiletype);
    Tsstackfiletype = nullptr;
    TsValueRelease(Tsserialcontrolsettings);
    Tsserialcontrolsettings = nullptr;
    TsValueRelease(Tsvcplayer);
    Tsvcplayer = nullptr;
    TsValueRelease(Tsscriptfont);
    Tsscriptfont = nullptr;
    TsValueRelease(Tshcstat);
    Tshcstat = nullptr;
    TsValueRelease(Tsftpproxyhost);
    Tsftpproxyhost = nullptr;
    TsValueRelease(Tshttpheaders);
    Tshttpheaders = nullptr;
    TsMemoryDeallocate(Tsdefaultnetworkinterface);
    Tsdefaultnetworkinterface = nullptr;
    TsMemoryDeallocate(Tssslcertificates);
    Tssslcertificates = nullptr;
}

void X_clear_globals()
{
    // Script layer: the error lists and their lock.
    Tsperror = nullptr;
    Tseerror = nullptr;
    Tserrorlock = 0;
    Tserrorptr = nullptr;
    Tsrandomseed = 0;
    // Control flow and parsing.
    Tsexitall = false;
    Tstrylock = 0;
    Tsexplicitvariables = false;
    // The debugger's switches and the stack of running execution contexts.
    Tstrace = false;
    Tsnbreakpoints = 0;
    memset(Tsexecutioncontexts, 0, sizeof(Tsexecutioncontexts));
    Tsnexecutioncontexts = 0;
    TsECptr = nullptr;
    // The machine-stack base; X_init records it again.
    Tsstackbottom = 0;
    // The message path and the transient properties of the script layer.
    Tsdynamiccard = nullptr;
    Tsdynamicpath = false;
    Tswatchcursor = false;
    Tsinterrupt = false;
    Tscurtool = T_BROWSE;
    Tsoldtool = T_BROWSE;
    // The debugger's state (its lists are freed by X_close).
    Tstracedelay = 0;
    Tstraceuntil = 0xFFFF;
    Tstracestackptr = nullptr;
    Tstracewindow = nullptr;
    Tstracedobject = nullptr;
    Tstracereturn = true;
    Tstraceabort = false;
    Tsdebugcontext = 0xFFFF;

    // Object model.
    Tsdefaultstackptr = nullptr;
    Tsstaticdefaultstackptr = nullptr;
    TsDispatchClearUsing();
    Tstargetptr = nullptr;
    Tsfreescripts = true;
    Tsmessagemessages = false;
    Tsfocuswidth = 2;
    Tsminsize = 8;
    Tscloneoffset = 32;
    Tsobjectpropertieschanged = false;
    Tsdragdest = nullptr;
    Tsdropfield = nullptr;
    Tsdragsource = nullptr;
    Tsfoundfield = nullptr;
    Tsclickstackptr = nullptr;
    Tsmousestackptr = nullptr;
    Tsfocusedstackptr = nullptr;
    Tsdragtargetptr = nullptr;
    Tsmousex = Tsmousey = 0;
    Tsclicklocx = Tsclicklocy = 0;
    Tsbuttonstate = 0;
    Tseventtime = 0;
    Tsclickfield = nullptr;
    Tsactivefield = nullptr;
    Tsactiveimage = nullptr;
    Tsgroupedobjectoffset = {0, 0};
    Tsmodifierstate = 0;
    Tsmenubar = nullptr;
    Tsdefaultmenubar = nullptr;
    Tsmenuobjectptr = nullptr;
    Tsmenupoppedup = false;
    TsObjectNoteOpenMenu(nullptr, nullptr);

    // System layer.
    Tssecuremode = 0;

    // Start-up flags the system layer reads. (Tscmd is an owned string that
    // start-up sets itself.)
    Tsnoui = false;
    Tsquit = false;
    Tsabortscript = false;
    Tsalarm = false;
    Tssiguser1 = 0;
    Tssiguser2 = 0;
    Tsshellfd = -1;
    Tsshutdownmessagehook = nullptr;
    Tsrunendhook = nullptr;
    TsSignalsResetEnding();

    // The settings' strings are the globals' own.
    TsStartupReleaseSettingStrings();

    // Engine, files and date-time settings. Tsstacklimit and
    // Tspendingstacklimit keep their values for the life of the process.
    Tsallowinterrupts = true;
    Tspreservevariables = false;
    Tsrecursionlimit = 400000;
    Tscheckstack = true;
    Tsnofiles = false;
    Tsretcode = 0;
    Tsquitisexplicit = false;
    Tsscripterrorreported = false;
    TsObjectErrorReportReset();
    Tsmaxwait = 60.0;
    Tshidewindows = false;
    Tsmmap = true;
    Tstwelvetime = true;

    // Legacy settings.
    Tsuserlevel = 8;
    Tsusermodify = true;
    Tslongwindowtitles = false;
    Tsblindtyping = true;
    Tspowerkeys = true;
    Tstextarrows = true;
    Tsnopixmaps = false;
    Tslowrestimers = false;
    Tsvcshm = false;
    Tssoundchannel = 0;
    Tsmultiple = false;
    Tsmultispace = 1;
    Tsscriptsize = 0;
    Tsruntimebehaviour = 0;
    Tslockcolormap = false;

    // Sound recording and movies.
    Tsrecordformat = 13;
    Tsrecordchannels = 1;
    Tsrecordsamplesize = 8;
    Tsrecordrate = 22.05;
    memcpy(Tsrecordcompression, "raw ", 5);
    memcpy(Tsrecordinput, "dflt", 5);
    Tsrecording = false;
    Tsqtidlerate = 50;
    TsdontuseQT = false;
    TsdontuseQTeffects = false;

    // Network settings.
    Tsftpproxyport = 0;
    Tssockettimeout = 10.0;
    Tsallowdatagrambroadcasts = false;

    // Start-up state made by X_open and X_init and freed by X_close.
    Tsurlresult = nullptr;
    Tsdialogdata = nullptr;
    Tsstacknames = nullptr;
    Tsnstacks = 0;

    // Object layer.
    Tstranslatechars = 0;

    // Interface settings, paint tools, colours and cursors.
    TsStartupResetInterfaceGlobals();

    // Screen updates.
    TsRedrawResetState();

    // Screen interface.
    Tsscreen = nullptr;
    TsResClearPixelScaling();
}
