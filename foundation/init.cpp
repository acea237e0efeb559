// Start-up and shut-down of the whole foundation library, in the fixed order
// that lets each step use the shared values made by the steps before it.

#include "foundation/foundation-private.h"

bool TsInitialize()
{
    return __TsUnicodeInitialize() &&
           __TsValueInitialize() &&
           __TsStringInitialize() &&
           __TsNameInitialize() &&
           __TsArrayInitialize() &&
           __TsListInitialize() &&
           __TsSetInitialize() &&
           __TsDataInitialize() &&
           __TsLocaleInitialize();
}

// The reverse of start-up, except that data stops after strings rather
// than before them.
void TsFinalize()
{
    __TsLocaleFinalize();
    __TsSetFinalize();
    __TsListFinalize();
    __TsArrayFinalize();
    __TsNameFinalize();
    __TsStringFinalize();
    __TsDataFinalize();
    __TsValueFinalize();
    __TsUnicodeFinalize();
}
