// Linked into the test programs that run scripts: installs every floor's
// hooks before the first test, as the engine's programs do before start-up.

#include "commands/engine_hooks.h"

[[maybe_unused]] static const bool s_engine_hooks_installed = (TsEngineInstallHooks(), true);
