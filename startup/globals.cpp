// The hooks X_open runs in place of the dispatcher's start-up, for programs
// that bring their own stacks (null runs the dispatcher's), and to make the
// screen of a run with a user interface (null: the bare screen).

#include "startup/lifecycle.h"

TsStartupHook TsStartupProjectHook = nullptr;
TsStartupScreenHook TsStartupCreateScreen = nullptr;
TsStartupPasteImageHook TsStartupPasteImage = nullptr;
TsStartupPasteTextHook TsStartupPasteText = nullptr;
TsStartupDropTextHook TsStartupDropText = nullptr;
TsStartupNewImageHook TsStartupNewImage = nullptr;
TsStartupDragHooks Tsstartupdraghooks = {};
