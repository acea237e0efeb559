// The Files module's registry queries and settings and its resource-fork
// operations. This platform has neither service: the system layer answers
// "not supported" for the registry, and the resource operations answer the
// same themselves, so every call ends with that text in the result.

#include "exec/exec_files.h"

#include "script/error_codes.h"
#include "script/exec_context.h"
#include "system/system.h"

namespace
{
// The error text of a registry call into the result, or the result cleared;
// true when there was one.
bool RegistryError(TsExecContext &ctxt, TsStringRef p_error)
{
    if (p_error != nullptr && !TsStringIsEmpty(p_error))
    {
        ctxt.SetTheResultToValue(p_error);
        return true;
    }
    ctxt.SetTheResultToEmpty();
    return false;
}

bool RegistryAllowed(TsExecContext &ctxt, uint32_t p_bit)
{
    if ((Tssecuremode & p_bit) == 0)
        return true;
    ctxt.LegacyThrow(kTsExecErrorSecureRegistry);
    return false;
}

void QueryRegistry(TsExecContext &ctxt, TsStringRef p_key, TsStringRef *r_type, TsValueRef &r_value)
{
    r_value = nullptr;
    if (!RegistryAllowed(ctxt, kTsSecureModeRegistryRead))
        return;
    TsValueRef t_value = nullptr;
    TsStringRef t_type = nullptr, t_error = nullptr;
    bool t_called = TsS_query_registry(p_key, t_value, t_type, t_error);
    if (!t_called || RegistryError(ctxt, t_error) || t_value == nullptr)
    {
        TsValueRelease(t_value);
        TsValueRelease(t_type);
        t_value = TsValueRetain(kTsEmptyString);
        t_type = TsValueRetain(kTsEmptyString);
    }
    TsValueRelease(t_error);
    if (t_type == nullptr)
        t_type = TsValueRetain(kTsEmptyString);
    r_value = t_value;
    if (r_type != nullptr)
        *r_type = t_type;
    else
        TsValueRelease(t_type);
}

void SetRegistry(TsExecContext &ctxt, TsStringRef p_key, TsValueRef p_value, TsStringRef p_type, bool &r_set)
{
    r_set = false;
    if (!RegistryAllowed(ctxt, kTsSecureModeRegistryWrite))
        return;
    // Every type name converts to 0 here: the value is passed as it is.
    if (p_type != nullptr)
        (void)TsS_registry_type_from_string(p_type);
    TsStringRef t_error = nullptr;
    bool t_called = TsS_set_registry(p_key, p_value, p_type, t_error);
    r_set = t_called && !RegistryError(ctxt, t_error);
    TsValueRelease(t_error);
}

// The resource operations: the disk check, then the answer of a system
// without resource forks.
void ResourceOperation(TsExecContext &ctxt, TsStringRef &r_value)
{
    r_value = nullptr;
    if (!ctxt.EnsureDiskAccessIsAllowed())
        return;
    ctxt.SetTheResultToStaticCString("not supported");
    r_value = TsValueRetain(kTsEmptyString);
}
} // namespace

void TsFilesEvalQueryRegistry(TsExecContext &ctxt, TsStringRef p_key, TsValueRef &r_value)
{
    QueryRegistry(ctxt, p_key, nullptr, r_value);
}

void TsFilesEvalQueryRegistryWithType(TsExecContext &ctxt, TsStringRef p_key, TsStringRef &r_type,
                                      TsValueRef &r_value)
{
    r_type = nullptr;
    QueryRegistry(ctxt, p_key, &r_type, r_value);
}

void TsFilesEvalSetRegistry(TsExecContext &ctxt, TsStringRef p_key, TsValueRef p_value, bool &r_set)
{
    SetRegistry(ctxt, p_key, p_value, nullptr, r_set);
}

void TsFilesEvalSetRegistryWithType(TsExecContext &ctxt, TsStringRef p_key, TsValueRef p_value, TsStringRef p_type,
                                    bool &r_set)
{
    SetRegistry(ctxt, p_key, p_value, p_type, r_set);
}

void TsFilesEvalGetResource(TsExecContext &ctxt, TsStringRef, TsStringRef, TsStringRef, TsStringRef &r_value)
{
    ResourceOperation(ctxt, r_value);
}

void TsFilesEvalGetResources(TsExecContext &ctxt, TsStringRef, TsStringRef &r_value)
{
    ResourceOperation(ctxt, r_value);
}

void TsFilesEvalGetResourcesWithType(TsExecContext &ctxt, TsStringRef, TsStringRef, TsStringRef &r_value)
{
    ResourceOperation(ctxt, r_value);
}

void TsFilesEvalSetResource(TsExecContext &ctxt, TsStringRef, TsStringRef, TsStringRef, TsStringRef, TsStringRef,
                            TsStringRef, TsStringRef &r_value)
{
    ResourceOperation(ctxt, r_value);
}

void TsFilesEvalCopyResource(TsExecContext &ctxt, TsStringRef, TsStringRef, TsStringRef, TsStringRef,
                             TsStringRef &r_value)
{
    ResourceOperation(ctxt, r_value);
}

void TsFilesEvalCopyResourceWithNewId(TsExecContext &ctxt, TsStringRef, TsStringRef, TsStringRef, TsStringRef,
                                      TsStringRef, TsStringRef &r_value)
{
    ResourceOperation(ctxt, r_value);
}

void TsFilesEvalDeleteResource(TsExecContext &ctxt, TsStringRef, TsStringRef, TsStringRef, TsStringRef &r_value)
{
    ResourceOperation(ctxt, r_value);
}
