// Start-up and shut-down for the parts of the engine that exist so far: the
// error lists, the result variables, the globals from the command line and
// the environment, the file-type settings and the bare screen interface.
// Stacks, the dispatcher, templates, themes and printers come with their own
// subsystems and join these sequences then.

#include "startup/lifecycle.h"
#include "startup/notify.h"

#include "network/external.h"
#include "network/crypt.h"
#include "objects/card_list.h"
#include "objects/control.h"
#include "objects/error_report.h"
#include "objects/logical_font_table.h"
#include "objects/names.h"
#include "objects/object.h"
#include "objects/pixel_scale.h"
#include "objects/redraw.h"
#include "rendering/printer.h"
#include "script/control.h"
#include "script/debugger.h"
#include "script/errors.h"
#include "script/exec_context.h"
#include "script/globals.h"
#include "script/inserted_scripts.h"
#include "script/parent_script.h"
#include "script/random.h"
#include "script/transient.h"
#include "script/variable.h"
#include "startup/clear_globals.h"
#include "objects/registries.h"
#include "objects/stack.h"
#include "objects/stack_list.h"
#include "objects/templates.h"
#include "objects/tooltip.h"
#include "objects/visual_effects.h"
#include "rendering/thread_pool.h"
#include "startup/dispatch.h"
#include "startup/engine_globals.h"
#include "startup/interface_globals.h"
#include "startup/mode_hooks.h"
#include "startup/project.h"
#include "startup/startup.h"
#include "startup/uidc.h"
#include "system/platform_sound.h"
#include "system/system.h"

#include <cctype>
#include <csignal>
#include <new>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

TsStartupInterfaceHook TsStartupInterfaceInitialize = nullptr;
TsStartupInterfaceHook TsStartupInterfaceFinalize = nullptr;

// The number of the next argument global.
static uint16_t s_argument_count = 0;

// The run ended by itself: nothing was left to run.
static bool s_ended_idle = false;

// X_init answered the command line itself (the usage text).
static bool s_answered = false;

// [SECTION] Argument and environment globals

void create_var(TsStringRef p_value)
{
    char t_text[16];
    snprintf(t_text, sizeof(t_text), "$%u", unsigned(s_argument_count));
    s_argument_count++;

    TsAutoNameRef t_name;
    TsVariable *t_variable = nullptr;
    if (!TsNameCreateWithCString(t_text, t_name.Out()) || !TsVariable::ensureglobal(t_name, t_variable))
        return;
    t_variable->setvalueref(p_value);

    void *t_block = nullptr;
    if (!TsMemoryReallocate(Tsstacknames, sizeof(TsStringRef) * (size_t(Tsnstacks) + 1), t_block))
        return;
    Tsstacknames = static_cast<TsStringRef *>(t_block);
    Tsstacknames[Tsnstacks++] = TsValueRetain(p_value);
}

static void TsStartupCreateArgumentVariable(const char *p_text)
{
    TsAutoStringRef t_value;
    if (TsStringCreateWithBytes(reinterpret_cast<const uint8_t *>(p_text), uindex_t(strlen(p_text)), kTsStringEncodingUTF8,
                                false, t_value.Out()))
        create_var(t_value);
}

// The global "$" followed by the name of the entry "name=value" of the
// environment, set to the value.
static void TsStartupCreateEnvironmentVariable(const char *p_entry)
{
    const char *t_equals = strchr(p_entry, '=');
    if (t_equals == nullptr)
        return;
    size_t t_name_length = size_t(t_equals - p_entry);
    char *t_name_text = nullptr;
    void *t_block = nullptr;
    if (!TsMemoryAllocate(t_name_length + 2, t_block))
        return;
    t_name_text = static_cast<char *>(t_block);
    t_name_text[0] = '$';
    memcpy(t_name_text + 1, p_entry, t_name_length);
    t_name_text[t_name_length + 1] = '\0';

    const char *t_value_text = t_equals + 1;
    // Any value but one beginning with 0 turns file access off.
    if (strcmp(t_name_text, "$TSNOFILES") == 0 && t_value_text[0] != '0')
    {
        Tsnofiles = true;
        Tssecuremode = kTsSecureModeAll;
    }

    // A new global takes the entry's value as it is made, rather than the
    // environment's read again.
    TsAutoNameRef t_name;
    TsAutoStringRef t_value;
    TsVariable *t_variable = nullptr;
    bool t_have_value =
        TsStringCreateWithBytes(reinterpret_cast<const uint8_t *>(t_value_text), uindex_t(strlen(t_value_text)),
                                kTsStringEncodingUTF8, false, t_value.Out());
    if (TsNameCreateWithCString(t_name_text, t_name.Out()) &&
        TsVariable::ensureglobal(t_name, t_variable, t_have_value ? t_value.Get() : nullptr) && t_have_value)
        t_variable->setvalueref(t_value);
    TsMemoryDeallocate(t_name_text);
}

// [SECTION] X_init

// A signal ends the run: every running handler stops, as after "exit to
// top" (the quit command does the same).
static void TsStartupEndRunForSignal(int p_signal)
{
    Tsexitall = true;
    Tstracestackptr = nullptr;
    Tstraceabort = true;
    Tstracereturn = true;
    if (p_signal == SIGINT)
        Tslockmessages = true;
}

// The last component of the engine path begins with "zot" (exact case).
static bool TsStartupEngineNameIsZot()
{
    if (Tscmd == nullptr)
        return false;
    uindex_t t_length = TsStringGetLength(Tscmd);
    uindex_t t_start = t_length;
    while (t_start > 0 && TsStringGetCharAtIndex(Tscmd, t_start - 1) != '/')
        t_start--;
    return t_length - t_start >= 3 && TsStringGetCharAtIndex(Tscmd, t_start) == 'z' &&
           TsStringGetCharAtIndex(Tscmd, t_start + 1) == 'o' && TsStringGetCharAtIndex(Tscmd, t_start + 2) == 't';
}

static bool TsStartupOptionIs(const char *p_argument, const char *p_short, const char *p_long)
{
    return strcmp(p_argument, p_short) == 0 || (p_long != nullptr && strcmp(p_argument, p_long) == 0);
}

static bool TsStartupIsUnsigned(const char *p_text)
{
    if (*p_text == '\0')
        return false;
    for (; *p_text != '\0'; p_text++)
        if (!isdigit(uint8_t(*p_text)))
            return false;
    return true;
}

// Whether the engine carries a project: a capsule in its own file, or the
// file beside it named like it with ".dat"; a program that brings its own
// stacks (TsStartupProjectHook) has one.
static bool TsStartupHasProject()
{
    if (TsStartupProjectHook != nullptr)
        return true;
    TsAutoStringRef t_self, t_side, t_native;
    if (!TsStringCreateWithCString("/proc/self/exe", t_self.Out()) ||
        !TsStringFormat(t_side.Out(), "%@.dat", Tscmd != nullptr ? Tscmd : kTsEmptyString) ||
        !TsS_pathtonative(t_side.Get(), t_native.Out()))
        return true;
    return TsProjectIsPresent(t_self.Get(), t_native.Get());
}

static void TsStartupPrintUsage(const char *p_engine)
{
    fprintf(stdout,
            "usage: %s [-ui] [-files] [-mmap] [-nopixmaps] [-display NAME] [-geometry GEOMETRY] [-visualid ID] "
            "[ARGUMENT ...]\n"
            "Runs the project embedded in the engine, or the file beside it named like the engine with \".dat\".\n"
            "  -u, -ui             no user interface: the message box writes to standard output\n"
            "  -f, -files          no file access (every secure-mode restriction)\n"
            "  -m, -mmap           files are read without memory mapping\n"
            "  -n, -nopixmaps      no off-screen pixmaps\n"
            "  -d, -display NAME   -g, -geometry GEOMETRY   -v, -visualid ID   taken with their value, no effect\n"
            "  -x, -xftoff   -s, -sharedoff   +s, +sharedon   -psn   accepted, no effect\n"
            "Every other argument reaches the project's scripts as $1, $2 ... ($# counts $0 too).\n",
            p_engine);
    fflush(stdout);
}

bool X_init_answered()
{
    return s_answered;
}

// Installs what the floors below ask of start-up: the screen's services
// (TsUIDCInstallHooks), the dispatcher's services to the objects' input
// handling and to stacks, the engine's link colours and the stop of a
// scripted move. Each answers for whatever screen and dispatcher exist at
// the time of the call, so they are installed once, before X_init.
void TsStartupInstallHooks()
{
    TsUIDCInstallHooks();
    TsDispatchInstallInputHooks();
    TsDispatchInstallStackHooks();
    // Stacks reach the dispatcher (above them) through these.
    TsStackDispatcher.getobjid = [](uint32_t p_type, uint32_t p_id) {
        return Tsdispatcher != nullptr ? Tsdispatcher->getobjid(p_type, p_id) : nullptr;
    };
    TsStackDispatcher.getobjname = [](uint32_t p_type, TsStringRef p_name) {
        return Tsdispatcher != nullptr ? Tsdispatcher->getobjname(p_type, p_name) : nullptr;
    };
    TsStackDispatcher.findstackname = [](TsNameRef p_name) {
        return Tsdispatcher != nullptr ? TsStackFromObject(Tsdispatcher->findstackname(TsNameGetString(p_name)))
                                       : nullptr;
    };
    TsStackDispatcher.findstackid = [](uint32_t p_id) {
        return Tsdispatcher != nullptr ? TsStackFromObject(Tsdispatcher->findstackid(p_id)) : nullptr;
    };
    TsStackDispatcher.destroystack = [](TsStack *p_stack) {
        if (Tsdispatcher != nullptr)
            Tsdispatcher->destroystack(p_stack, true);
    };
    TsStackDispatcher.is_transient_stack = [](TsStack *p_stack) {
        return Tsdispatcher != nullptr && Tsdispatcher->is_transient_stack(p_stack);
    };
    TsStackDispatcher.gethome = []() {
        return Tsdispatcher != nullptr ? TsStackFromObject(Tsdispatcher->gethome()) : nullptr;
    };
    // Stacks without link colours of their own use the engine's.
    Tsstackgloballinkattshook = [](TsLinkAtts &r_atts) {
        r_atts = {Tslinkatts.color, Tslinkatts.colorname, Tslinkatts.hilitecolor, Tslinkatts.hilitecolorname,
                  Tslinkatts.visitedcolor, Tslinkatts.visitedcolorname, uint8_t(Tslinkatts.underline ? 1 : 0)};
    };
    TsStackDispatcher.appendstack = [](TsStack *p_stack) {
        if (Tsdispatcher != nullptr)
            Tsdispatcher->appendstack(p_stack);
    };
    TsStackDispatcher.removestack = [](TsStack *p_stack) {
        if (Tsdispatcher != nullptr)
            Tsdispatcher->removestack(p_stack);
    };
    TsStackDispatcher.savestack = [](TsStack *p_stack, TsStringRef p_path) {
        return Tsdispatcher != nullptr ? Tsdispatcher->savestack(p_stack, p_path) : IO_ERROR;
    };

    // A control that goes stops its move where it stands.
    Tscontrolhooks.stopmove = [](TsObject *p_object) {
        if (Tsscreen != nullptr)
            Tsscreen->stopmove(p_object, false);
    };
}

bool X_init(int p_argc, char **p_argv, char **p_env)
{
    int t_stack_marker = 0;
    X_clear_globals();
    Tsstackbottom = reinterpret_cast<uintptr_t>(&t_stack_marker);
    Tsshutdownmessagehook = TsStartupSendShutdownMessage;
    Tsrunendhook = TsStartupEndRunForSignal;
    s_ended_idle = false;
    s_answered = false;
    s_argument_count = 0;
    if (Tssystem == nullptr && !TsS_init())
        return false;
    // The named transitions visual effects can play.
    TsCoreImageRegister();
    TsU_initialize_names();
    if (!TsLogicalFontTableInitialize())
        return false;

    const char *t_argv0 = p_argc > 0 && p_argv[0] != nullptr ? p_argv[0] : "";
    TsAutoStringRef t_given;
    if (!TsStringCreateWithBytes(reinterpret_cast<const uint8_t *>(t_argv0), uindex_t(strlen(t_argv0)),
                                 kTsStringEncodingUTF8, false, t_given.Out()))
        return false;
    // The engine's path: argv[0] resolved when it is a path; a bare name
    // (found on PATH) is the file the kernel ran.
    TsStringRef t_resolved = nullptr;
    TsValueRelease(Tscmd);
    Tscmd = nullptr;
    char t_self[4096];
    ssize_t t_self_length = strchr(t_argv0, '/') == nullptr ? readlink("/proc/self/exe", t_self, sizeof(t_self) - 1) : -1;
    TsAutoStringRef t_self_native;
    if (t_self_length > 0 &&
        TsStringCreateWithBytes(reinterpret_cast<const uint8_t *>(t_self), uindex_t(t_self_length),
                                kTsStringEncodingUTF8, false, t_self_native.Out()) &&
        TsS_pathfromnative(t_self_native.Get(), t_resolved))
        Tscmd = t_resolved;
    else if (TsS_resolvepath(t_given, t_resolved))
        Tscmd = t_resolved;
    else
        Tscmd = TsValueRetain(static_cast<TsStringRef>(t_given));

    // "$0" is the engine path as it was given, not the resolved one.
    create_var(t_given);

    const char *t_error = nullptr;
    bool t_help = false;
    for (int i = 1; i < p_argc && t_error == nullptr; i++)
    {
        const char *t_arg = p_argv[i];
        if (TsStartupOptionIs(t_arg, "-d", "-display"))
        {
            if (i + 1 >= p_argc || p_argv[i + 1][0] == '-')
                t_error = "%s: bad display name\n";
            else
                i++;
        }
        else if (TsStartupOptionIs(t_arg, "-f", "-files"))
        {
            Tsnofiles = true;
            Tssecuremode = kTsSecureModeAll;
        }
        else if (TsStartupOptionIs(t_arg, "-g", "-geometry"))
        {
            if (i + 1 >= p_argc)
                t_error = "%s: bad geometry\n";
            else
                i++;
        }
        else if (TsStartupOptionIs(t_arg, "-m", "-mmap"))
            Tsmmap = false;
        else if (TsStartupOptionIs(t_arg, "-n", "-nopixmaps"))
            Tsnopixmaps = true;
        else if (TsStartupOptionIs(t_arg, "-x", "-xftoff") || TsStartupOptionIs(t_arg, "-psn", nullptr) ||
                 TsStartupOptionIs(t_arg, "-s", "-sharedoff") || TsStartupOptionIs(t_arg, "+s", "+sharedon"))
            continue;
        else if (TsStartupOptionIs(t_arg, "-u", "-ui"))
            Tsnoui = true;
        else if (TsStartupOptionIs(t_arg, "-v", "-visualid"))
        {
            if (i + 1 >= p_argc || p_argv[i + 1][0] == '-' || !TsStartupIsUnsigned(p_argv[i + 1]))
                t_error = "%s: bad visual id\n";
            else
                i++;
        }
        else
        {
            if (strcmp(t_arg, "-h") == 0 || strcmp(t_arg, "--help") == 0)
                t_help = true;
            TsStartupCreateArgumentVariable(t_arg);
        }
    }
    if (t_error != nullptr)
    {
        // The engine path is wanted in UTF-8 only for the message.
        char *t_cmd_utf8 = nullptr;
        if (TsStringConvertToUTF8String(Tscmd, t_cmd_utf8))
            fprintf(stderr, t_error, t_cmd_utf8);
        TsMemoryDeallocate(t_cmd_utf8);
        return false;
    }

    // "-h" and "--help" reach a project's scripts like any argument; with no
    // project to run, the engine answers them itself.
    if (t_help && !TsStartupHasProject())
    {
        TsStartupPrintUsage(t_argv0);
        s_answered = true;
        return false;
    }

    TsAutoNameRef t_count_name;
    TsVariable *t_count = nullptr;
    if (TsNameCreateWithCString("$#", t_count_name.Out()) && TsVariable::ensureglobal(t_count_name, t_count))
        t_count->setnvalue(double(s_argument_count));

    // Stacks named on the command line are not loaded here: the arguments
    // only become variables and stay in Tsstacknames.
    return X_open(p_argc, p_argv, p_env);
}

// [SECTION] X_open

static bool TsStartupCreateNamedVariable(const char *p_name, TsVariable *&r_variable)
{
    TsAutoNameRef t_name;
    return TsNameCreateWithCString(p_name, t_name.Out()) && TsVariable::createwithname(t_name, r_variable);
}

static bool TsStartupEnsureGlobal(TsNameRef p_constant, const char *p_text, TsVariable *&r_variable)
{
    if (p_constant != nullptr)
        return TsVariable::ensureglobal(p_constant, r_variable);
    TsAutoNameRef t_name;
    return TsNameCreateWithCString(p_text, t_name.Out()) && TsVariable::ensureglobal(t_name, r_variable);
}

static void TsStartupReplaceString(TsStringRef &x_global, const char *p_text)
{
    TsStringRef t_string = nullptr;
    if (!TsStringCreateWithCString(p_text, t_string))
        return;
    TsValueRelease(x_global);
    x_global = t_string;
}

bool X_open(int p_argc, char **p_argv, char **p_env)
{
    if (!TsErrorListsCreate())
        return false;
    if (!TsStartupCreateNamedVariable("Tsresult", Tsresult) || !TsStartupCreateNamedVariable("Tsurlresult", Tsurlresult) ||
        !TsStartupCreateNamedVariable("Tsdialogdata", Tsdialogdata))
        return false;

    if (!TsStartupEnsureGlobal(TsN_msg, "msg", Tsmb) || !TsStartupEnsureGlobal(TsN_each, "each", Tseach))
        return false;
    Tsmb->setmessagebox();

    for (char **t_entry = p_env; t_entry != nullptr && *t_entry != nullptr; t_entry++)
        if (isupper(uint8_t((*t_entry)[0])))
            TsStartupCreateEnvironmentVariable(*t_entry);

    // The geometry tables and the random seed; the crypto library is bound
    // on first use.
    TsU_init();
    InitialiseSSL();

    // The engine's global mutexes, the thread pool's worker and the stack
    // tiles, which drawing may use from its first frame.
    if (!TsThreadCreateGlobalMutexes() || !TsThreadPoolInitialize() || !TsStackTileInitialize())
        return false;

    // The screen gamma PNG import and export use: that of the sRGB displays
    // image files are made for, so that a file's own gamma of 1/2.2 (or none)
    // leaves its colours as they are.
    Tsgamma = 2.2;

    TsStartupReplaceString(Tsfiletype, "ttxtTEXT");
    TsStartupReplaceString(Tsstackfiletype, TsStartupEngineNameIsZot() ? "TSRDTSTK" : "ZothRSTK");
    TsStartupReplaceString(Tsserialcontrolsettings, "baud=9600 parity=N data=8 stop=1");

    Tsstacks = new (std::nothrow) TsStacklist;
    Tstodestroy = new (std::nothrow) TsStacklist;
    if (Tsstacks == nullptr || Tstodestroy == nullptr)
        return false;
    Tsrecent = new (std::nothrow) TsCardlist;
    Tscstack = new (std::nothrow) TsCardlist;
    if (Tsrecent == nullptr || Tscstack == nullptr)
        return false;

    // New objects copy these; they exist before any stack is read.
    if (!TsObjectsCreateTemplates())
        return false;
    TsTooltipCreate();

    Tsdispatcher = new TsDispatch;
    if (Tsdispatcher == nullptr)
        return false;
    (void)TsResInitPixelScaling(); // answers whether pixels are scaled: no failure

    // A run with a user interface gets the desktop screen when a display
    // can be opened; otherwise (and with "-u") it runs on the bare screen
    // interface, as a run without one.
    Tsscreen = nullptr;
    if (!Tsnoui && TsStartupCreateScreen != nullptr)
    {
        Tsscreen = TsStartupCreateScreen();
        if (Tsscreen == nullptr)
            Tsnoui = true;
    }
    if (Tsscreen == nullptr)
        Tsscreen = new (std::nothrow) TsUIDC;
    if (Tsscreen == nullptr)
        return false;
    TsUIDCInstallWaitHook();
    // The screen's printer becomes the system printer: the printing
    // service's with a user interface, a null printer without one.
    TsPrinterSetSystem(Tsscreen->createprinter());
    // Worker threads hand work to the main thread with or without a user
    // interface, so the queue exists from here on.
    if (!TsNotifyInitialize())
        return false;

    if (TsStartupInterfaceInitialize != nullptr)
    {
        TsExecContext t_ctxt;
        TsStartupInterfaceInitialize(t_ctxt);
    }
    // Again, now that the screen exists (the answer says whether pixels are
    // scaled, not a failure).
    (void)TsResInitPixelScaling();

    Tsresult->clear();
    uint32_t t_stat = TsStartupProjectHook != nullptr ? TsStartupProjectHook() : Tsdispatcher->startup();
    return t_stat == IO_NORMAL;
}

// [SECTION] X_main_loop_iteration

// Whether a child the scripts read from still runs: its output is still
// coming, and ending the run would kill it.
static bool TsStartupHasProcessBeingRead()
{
    if (Tsnprocesses == 0)
        return false;
    TsS_checkprocesses();
    for (uint16_t i = 0; i < Tsnprocesses; i++)
        if (Tsprocesses[i].pid > 0 && Tsprocesses[i].ihandle != nullptr)
            return true;
    return false;
}

// Whether anything could still bring an event: a pending message or timer,
// a move under way, a callback handed over by another thread (or one a
// worker is still to hand over) or a run-loop action, an open socket, a
// running process opened for reading, or an open or iconified stack whose
// window can receive events. Without windows (the bare screen) open stacks
// bring none, so a run without a user interface ends when its scripts are
// done; the "idle" timers of open objects do not count, since nothing but
// themselves could ever follow them.
static bool TsStartupHasWorkLeft()
{
    // Sockets closed since the last wait leave the table first.
    if (Tsnsockets != 0)
        IO_cleansockets(TsS_time());
    // A lookup still resolving on a worker brings its message later.
    if (Tsnsockets != 0 || TsNotifyIsExpecting() || TsNotifyHasPending(true) || TsStartupHasProcessBeingRead())
        return true;
    if (Tsscreen == nullptr)
        return false;
    if (Tsscreen->haspendingwork() || Tsscreen->hasmoves() || Tsscreen->HasRunloopActions())
        return true;
    return (Tsiconicstacks != 0 || (Tsstacks != nullptr && !Tsstacks->isempty())) && Tsscreen->haseventwindows();
}

void X_main_loop_iteration()
{
    int t_stack_marker = 0;
    Tsstackbottom = reinterpret_cast<uintptr_t>(&t_stack_marker);

    if (!TsStartupHasWorkLeft())
    {
        TsStartupSendShutdownMessage(false);
        Tsquit = true;
        s_ended_idle = !Tsquitisexplicit;
        return;
    }

    if (Tsscreen != nullptr)
        Tsscreen->wait(Tsmaxwait, true, true);
    // The transient execution state of the turn ends with it.
    TsU_resetprops(true);
    if (Tsredrawupdatescreenneeded)
        TsRedrawDoUpdateScreen();
    Tsabortscript = false;
    // A trace ends with the turn: the first object the debugger was told
    // about hears "traceDone".
    if (Tstracedobject != nullptr)
    {
        TsObject *t_traced = Tstracedobject;
        Tstracedobject = nullptr;
        t_traced->message(TsNAME("traceDone"), nullptr, true, false, false);
    }
    TsObjectFreeDeleted();
    if (Tstodestroy != nullptr)
        Tstodestroy->destroy();
    TsU_cleaninserted();
    if (Tsscreen != nullptr)
        Tsscreen->siguser();
    // Whatever the handlers did, the next event starts from the default
    // stack of before.
    Tsdefaultstackptr = Tsstaticdefaultstackptr;
    TsS_alarm(0);
}

// [SECTION] X_close

// The exit status: 128 plus the number of a signal that ended the run;
// else the code of quit; else 1 when an uncaught script error was reported
// in a run that ended by itself; else 0.
static int TsStartupExitStatus()
{
    int t_signal = TsSignalsGetEndingSignal();
    if (t_signal != 0)
        return 128 + t_signal;
    if (Tsquitisexplicit)
        return Tsretcode;
    if (s_ended_idle && Tsscripterrorreported)
        return 1;
    return Tsretcode;
}

int X_close()
{
    // After an interrupt no script runs any more.
    if (TsSignalsGetEndingSignal() == SIGINT)
        Tslockmessages = true;
    // The backdrop goes first.
    if (Tsscreen != nullptr)
    {
        Tsscreen->disablebackdrop(false);
        Tsscreen->disablebackdrop(true);
    }
    if (TsStartupInterfaceFinalize != nullptr)
    {
        TsExecContext t_ctxt;
        TsStartupInterfaceFinalize(t_ctxt);
    }
    // The open stacks close with their messages while scripts still run.
    if (Tsstacks != nullptr)
        Tsstacks->closeall();
    // A print job still open on a file is abandoned: its file is not left
    // half written.
    TsPrintersFinalize();
    // No script message is sent from here on.
    Tslockmessages = true;
    // A recording ends whole: its file is finished and put in place.
    if (Tsrecorder != nullptr)
    {
        TsPlatformSoundRecorderStop(Tsrecorder);
        TsPlatformSoundRecorderRelease(Tsrecorder);
        Tsrecorder = nullptr;
        Tsrecording = false;
    }
    // Ends every child and empties the process table, closing each entry's
    // handles and releasing its name; only the table's block is left.
    TsS_killall();
    TsMemoryDeallocate(Tsprocesses);
    Tsprocesses = nullptr;
    Tsnprocesses = 0;

    // Every object still queued for deletion; none runs a handler now.
    TsObjectFreeDeleted();

    // Every file a script left open, by name, then the table.
    while (Tsnfiles != 0)
        if (!IO_closefile(Tsfiles[0].name))
            break;
    TsMemoryDeallocate(Tsfiles);
    Tsfiles = nullptr;
    Tsnfiles = 0;
    // Every socket still open, the last first: its peer sees the stream end.
    IO_destroysockets();

    delete Tsresult;
    Tsresult = nullptr;
    delete Tsurlresult;
    Tsurlresult = nullptr;
    delete Tsdialogdata;
    Tsdialogdata = nullptr;

    TsTooltipDestroy();
    if (Tsdispatcher != nullptr)
    {
        Tsdispatcher->destroy();
        Tsdispatcher = nullptr;
    }
    Tsmodehomestack = nullptr;
    TsObjectsFreeTemplates();
    delete Tstodestroy;
    Tstodestroy = nullptr;
    delete Tscstack;
    Tscstack = nullptr;
    delete Tsrecent;
    Tsrecent = nullptr;
    delete Tsstacks;
    Tsstacks = nullptr;
    Tstopstackptr = nullptr;

    // The debugger's lists and every inserted script: an entry whose object
    // is not gone is dropped too, so that nothing of the rings is left.
    TsB_clearwatches(nullptr);
    TsB_clearbreaks(nullptr);
    TsU_releaseinserted();
    // Visual effects queued and never played.
    TsEffectListFreeAll(Tscur_effects);

    // Every global variable, first to last; the message box and "each" are
    // among them.
    while (Tsglobals != nullptr)
    {
        TsVariable *t_next = Tsglobals->getnext();
        delete Tsglobals;
        Tsglobals = t_next;
    }
    Tsmb = nullptr;
    Tseach = nullptr;

    TsErrorListsDelete();

    TsStartupReleaseSettingStrings();

    // The records of the external libraries; no library is unloaded.
    TsExternal::Cleanup();
    ShutdownSSL();
    TsCoreImageUnregister();
    TsStackTileFinalize();
    TsThreadPoolFinalize();
    TsThreadDestroyGlobalMutexes();
    TsS_shutdown();

    delete Tsscreen;
    Tsscreen = nullptr;

    for (uint16_t i = 0; i < Tsnstacks; i++)
        TsValueRelease(Tsstacknames[i]);
    TsMemoryDeallocate(Tsstacknames);
    Tsstacknames = nullptr;
    Tsnstacks = 0;

    TsParentScript::Cleanup();
    TsLogicalFontTableFinalize();
    TsU_finalize_names();
    return TsStartupExitStatus();
}
