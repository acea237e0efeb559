// The install of every hook the lower floors declare (script/hooks.h and
// the hooks of the objects, startup and exec floors that the engine's
// programs rely on). Every program that runs scripts calls
// TsEngineInstallHooks once, first thing, before X_init.

#ifndef TS_COMMANDS_ENGINE_HOOKS_H
#define TS_COMMANDS_ENGINE_HOOKS_H

// Sets the entries of Tsscripthooks that the functions and commands floor
// answers (the syntax factories, the chunk expressions, the global property
// table) and those of the exec floor.
void TsFunctionsInstallHooks();

// Installs every floor's hooks: TsObjectsInstallHooks, then
// TsStartupInstallHooks, then TsFunctionsInstallHooks, then the hooks of
// the objects, images, text and start-up floors the floors above answer,
// and the environment's command hook of the statement factory
// (Tsnewcommandhook). Calling it again changes nothing.
void TsEngineInstallHooks();

#endif
