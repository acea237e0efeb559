// The drawing floor's hook variables, each null until its owner installs it
// (rendering/hooks.h says who and when).

#include "rendering/hooks.h"

// Gives the hook pointers declared in the header their single storage, shared by installers and
// callers; null is a constant initialiser, so it is in place before any global's constructor runs
// and cannot overwrite a hook installed that early.
TsPatternResolveImageHook Tspatternresolveimagehook = nullptr;
TsContextReadBitmapEffectsHook Tscontextreadbitmapeffectshook = nullptr;
TsContextBitmapEffectsBoundsHook Tscontextbitmapeffectsboundshook = nullptr;
TsContextBitmapEffectsClipHook Tscontextbitmapeffectscliphook = nullptr;
TsPatternCreateForImageHook Tspatterncreateforimagehook = nullptr;
// A struct, not a pointer: the empty braces null each member, so callers must test the member they
// need.
TsImageRepHooks Tsimagerephooks = {};
TsContextStandardColorHook Tscontextstandardcolorhook = nullptr;
TsContextMeasureTextHook Tscontextmeasuretexthook = nullptr;
TsContextFontMetricsHook Tscontextfontmetricshook = nullptr;
TsContextDrawTextHook Tscontextdrawtexthook = nullptr;
TsContextPlatformFontHook Tscontextplatformfonthook = nullptr;
TsContextThemeDrawHook Tscontextthemedrawhook = nullptr;
TsContextThemeDrawInfoSizeHook Tscontextthemedrawinfosizehook = nullptr;
TsPrinterRunDialogHook Tsprinterrundialoghook = nullptr;
