// Linked into every benchmark program: installs every floor's hooks before
// the benchmarks run, as the engine's programs do before start-up.

#include "commands/engine_hooks.h"

[[maybe_unused]] static const bool s_engine_hooks_installed = (TsEngineInstallHooks(), true);
