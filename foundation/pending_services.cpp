// Start-up hooks and value-type hooks of foundation services that are not
// built yet. Each service removes its entries from here when it arrives.

#include "foundation/foundation-private.h"

bool __TsUnicodeInitialize() { return true; }
void __TsUnicodeFinalize() {}
bool __TsLocaleInitialize() { return true; }
void __TsLocaleFinalize() {}
const char *__TsLocaleGetIdentifier(TsLocaleRef) { return ""; }

bool __TsArrayInitialize() { return true; }
void __TsArrayFinalize() {}
bool __TsListInitialize() { return true; }
void __TsListFinalize() {}
bool __TsSetInitialize() { return true; }
void __TsSetFinalize() {}
bool __TsDataInitialize() { return true; }
void __TsDataFinalize() {}

void __TsDataDestroy(TsDataRef) {}
void __TsArrayDestroy(TsArrayRef) {}
void __TsListDestroy(TsListRef) {}
void __TsSetDestroy(TsSetRef) {}
uint32_t __TsDataHash(TsDataRef) { return 0; }
uint32_t __TsArrayHash(TsArrayRef) { return 0; }
uint32_t __TsListHash(TsListRef) { return 0; }
uint32_t __TsSetHash(TsSetRef) { return 0; }
bool __TsDataIsEqualTo(TsDataRef, TsDataRef) { return false; }
bool __TsArrayIsEqualTo(TsArrayRef, TsArrayRef) { return false; }
bool __TsListIsEqualTo(TsListRef, TsListRef) { return false; }
bool __TsSetIsEqualTo(TsSetRef, TsSetRef) { return false; }
bool __TsDataImmutableCopy(TsDataRef p_data, bool p_release, TsDataRef &r_copy)
{
    r_copy = p_release ? p_data : TsValueRetain(p_data);
    return true;
}
bool __TsArrayImmutableCopy(TsArrayRef p_array, bool p_release, TsArrayRef &r_copy)
{
    r_copy = p_release ? p_array : TsValueRetain(p_array);
    return true;
}
bool __TsListImmutableCopy(TsListRef p_list, bool p_release, TsListRef &r_copy)
{
    r_copy = p_release ? p_list : TsValueRetain(p_list);
    return true;
}
bool __TsSetImmutableCopy(TsSetRef p_set, bool p_release, TsSetRef &r_copy)
{
    r_copy = p_release ? p_set : TsValueRetain(p_set);
    return true;
}
bool __TsSetCopyDescription(TsSetRef, TsStringRef &) { return false; }
