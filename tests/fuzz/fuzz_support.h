// Start-up shared by the fuzz targets: the foundation, the system object,
// the error lists and the script variables, created once per process, and a
// screen whose abort key trips after a budget of checks so that runs of
// fuzzed loops end.

#ifndef TS_TESTS_FUZZ_SUPPORT_H
#define TS_TESTS_FUZZ_SUPPORT_H

#include <csignal>
#include <cstdlib>
#include <cstring>

#include "foundation/foundation.h"
#include "commands/engine_hooks.h"
#include "script/control.h"
#include "script/errors.h"
#include "script/expression_parser.h"
#include "script/globals.h"
#include "script/variable.h"
#include "startup/clear_globals.h"
#include "startup/uidc.h"
#include "system/system.h"

namespace fuzz_support
{

// The abort key reads as held once [m_budget] checks have passed: every
// repeat loop checks it on each pass (Tsabortkeyperiod is 1 here), so a
// fuzzed loop stops.
class BudgetScreen : public TsUIDC
{
public:
    bool wait(double p_duration, bool p_dispatch, bool p_anyevent) override { return false; }
    bool abortkey() override { return m_checks++ >= m_budget; }
    void reset(unsigned p_budget)
    {
        m_checks = 0;
        m_budget = p_budget;
    }

private:
    unsigned m_checks = 0;
    unsigned m_budget = 0;
};

inline BudgetScreen *s_screen = nullptr;

inline void Start()
{
    if (kTsEmptyString != nullptr)
        return;
    // The fuzzer's own handlers of crashes, time-outs and interrupts stay in
    // place of those the system object installs, so that a crash or a slow
    // input is reported and saved as the fuzzer does it.
    static const int s_fuzzer_signals[] = {SIGABRT, SIGALRM, SIGSEGV, SIGBUS,  SIGILL,  SIGFPE,
                                           SIGINT,  SIGTERM, SIGXFSZ, SIGUSR1, SIGUSR2};
    struct sigaction t_saved[sizeof(s_fuzzer_signals) / sizeof(s_fuzzer_signals[0])];
    for (size_t i = 0; i < sizeof(s_fuzzer_signals) / sizeof(s_fuzzer_signals[0]); i++)
        sigaction(s_fuzzer_signals[i], nullptr, &t_saved[i]);
    if (!TsInitialize() || !TsS_init())
        abort();
    for (size_t i = 0; i < sizeof(s_fuzzer_signals) / sizeof(s_fuzzer_signals[0]); i++)
        sigaction(s_fuzzer_signals[i], &t_saved[i], nullptr);
    TsEngineInstallHooks();
    X_clear_globals();
    if (!TsErrorListsCreate() || !TsVariable::createwithname(TsNAME("result"), Tsresult) ||
        !TsVariable::createwithname(TsNAME("msg"), Tsmb) || !TsVariable::createwithname(TsNAME("each"), Tseach))
        abort();
    s_screen = new BudgetScreen;
    Tsscreen = s_screen;
    Tsabortkeyperiod = 1;
}

// Clears what one input leaves in the process-wide script state.
inline void Reset()
{
    Tsperror->clear();
    Tseerror->clear();
    Tserrorlock = 0;
    Tsexitall = false;
    Tstrylock = 0;
    Tsexplicitvariables = false;
    Tsresult->clear();
}

} // namespace fuzz_support

#endif
