// Linked into the test programs of the floors from start-up up to the
// exec modules, which run without the syntax floors: installs start-up's
// hooks and the objects' drawing hooks before the first test, as
// TsEngineInstallHooks does in the engine's programs.

#include "objects/bitmap_effects.h"
#include "startup/hooks.h"

static bool TsTestInstallStartupHooks()
{
    TsBitmapEffectsInstallHooks();
    TsStartupInstallHooks();
    return true;
}

[[maybe_unused]] static const bool s_startup_hooks_installed = TsTestInstallStartupHooks();
