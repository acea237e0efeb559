// The platform script environment: a JavaScript program run over
// JavaScriptCore's GLib API (libjavascriptcoregtk-4.1, loaded on first use),
// whose global functions the engine then calls, with host functions of the
// engine defined in it by name. Values cross as native (MacRoman) text;
// characters JavaScript has that MacRoman lacks come back as "?".

#ifndef TS_PLATFORM_SCRIPT_ENVIRONMENT_H
#define TS_PLATFORM_SCRIPT_ENVIRONMENT_H

#include "startup/uidc.h"

struct TsPlatformScriptEnvironment;

// Binds JavaScriptCore on first use (it stays bound) and makes a new, empty
// environment with one reference; false when the library or one of its
// entry points cannot be had. The language is not examined.
[[nodiscard]] bool TsPlatformScriptEnvironmentCreate(const char *p_language, TsPlatformScriptEnvironment *&r_environment);
void TsPlatformScriptEnvironmentRetain(TsPlatformScriptEnvironment *p_environment);
// The last release frees the names, the functions and the context.
void TsPlatformScriptEnvironmentRelease(TsPlatformScriptEnvironment *p_environment);
// Appends a host function; a program run afterwards sees it as a global
// function of that name. False when the table cannot grow.
[[nodiscard]] bool TsPlatformScriptEnvironmentDefine(TsPlatformScriptEnvironment *p_environment, const char *p_name,
                                                     TsScriptEnvironmentCallback p_callback);
// Runs the program: [r_result] is a new empty string on success and null
// when the text cannot be converted, its syntax is wrong or a host function
// cannot be set. Exceptions while it runs are discarded.
void TsPlatformScriptEnvironmentRun(TsPlatformScriptEnvironment *p_environment, const char *p_script, char *&r_result);
// Calls the program's global function [p_name] with the texts; [r_result]
// is its answer as a new string (TsMemoryDeallocate) or null when there is
// no program, no such function, or the call throws.
void TsPlatformScriptEnvironmentCall(TsPlatformScriptEnvironment *p_environment, const char *p_name,
                                     const char *const *p_arguments, unsigned int p_count, char *&r_result);

// The engine's script environment object over a platform environment
// (the desktop screen's createscriptenvironment).
class TsSystemScriptEnvironment : public TsScriptEnvironment
{
public:
    explicit TsSystemScriptEnvironment(TsPlatformScriptEnvironment *p_environment) : m_environment(p_environment) {}
    void Retain() override;
    void Release() override;
    bool Define(const char *p_name, TsScriptEnvironmentCallback p_callback) override;
    void Run(const char *p_script, char *&r_result) override;
    char *Call(const char *p_name, const char *const *p_arguments, unsigned int p_count) override;

private:
    ~TsSystemScriptEnvironment();
    unsigned int m_references = 1;
    TsPlatformScriptEnvironment *m_environment;
};

#endif
