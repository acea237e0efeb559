// The Engine module's global properties kept in engine globals: the error
// text tables, interrupts, explicit and preserved variables, the stack and recursion
// limits, secure mode and its permissions, the address and the libraries.

#include "exec/engine.h"

#include "script/expression_parser.h"
#include "startup/engine_globals.h"
#include "system/system.h"

void TsEngineGetScriptExecutionErrors(TsExecContext &ctxt, TsStringRef &r_value)
{
    r_value = TsValueRetain(kTsEmptyString);
}

void TsEngineGetScriptParsingErrors(TsExecContext &ctxt, TsStringRef &r_value)
{
    r_value = TsValueRetain(kTsEmptyString);
}

void TsEngineGetAllowInterrupts(TsExecContext &ctxt, bool &r_value)
{
    r_value = Tsallowinterrupts;
}

void TsEngineSetAllowInterrupts(TsExecContext &ctxt, bool p_value)
{
    Tsallowinterrupts = p_value;
}

void TsEngineGetExplicitVariables(TsExecContext &ctxt, bool &r_value)
{
    r_value = Tsexplicitvariables;
}

void TsEngineSetExplicitVariables(TsExecContext &ctxt, bool p_value)
{
    Tsexplicitvariables = p_value;
}

void TsEngineGetPreserveVariables(TsExecContext &ctxt, bool &r_value)
{
    r_value = Tspreservevariables;
}

void TsEngineSetPreserveVariables(TsExecContext &ctxt, bool p_value)
{
    Tspreservevariables = p_value;
}

void TsEngineGetStackLimit(TsExecContext &ctxt, uint32_t &r_value)
{
    r_value = Tspendingstacklimit;
}

void TsEngineSetStackLimit(TsExecContext &ctxt, uint32_t p_value)
{
    Tspendingstacklimit = p_value;
}

void TsEngineGetEffectiveStackLimit(TsExecContext &ctxt, uint32_t &r_value)
{
    r_value = Tsstacklimit;
}

void TsEngineGetSecureMode(TsExecContext &ctxt, bool &r_value)
{
    r_value = Tssecuremode == kTsSecureModeAll;
}

void TsEngineSetSecureMode(TsExecContext &ctxt, bool p_value)
{
    // Secure mode cannot be left: false turns it on as well.
    Tsnofiles = true;
    Tssecuremode = kTsSecureModeAll;
}

void TsEngineGetSecurityCategories(TsExecContext &ctxt, uint32_t &r_value)
{
    r_value = kTsSecureModeAll;
}

void TsEngineGetSecurityPermissions(TsExecContext &ctxt, uint32_t &r_value)
{
    r_value = Tssecuremode;
}

void TsEngineSetSecurityPermissions(TsExecContext &ctxt, uint32_t p_value)
{
    Tssecuremode |= ~p_value & kTsSecureModeAll;
}

void TsEngineGetRecursionLimit(TsExecContext &ctxt, uint32_t &r_value)
{
    r_value = Tsrecursionlimit;
}

void TsEngineSetRecursionLimit(TsExecContext &ctxt, uint32_t p_value)
{
    // The depth of the machine stack in use since start-up recorded its base;
    // without a base (start-up not run) none is in use.
    int t_marker = 0;
    uint64_t t_depth = 0;
    if (Tsstackbottom != 0)
    {
        uintptr_t t_here = reinterpret_cast<uintptr_t>(&t_marker);
        t_depth = t_here > Tsstackbottom ? t_here - Tsstackbottom : Tsstackbottom - t_here;
    }
    uint64_t t_floor = t_depth * 3;
    if (t_floor > UINT32_MAX)
        t_floor = UINT32_MAX;
    Tsrecursionlimit = p_value > t_floor ? p_value : uint32_t(t_floor);
}

void TsEngineGetAddress(TsExecContext &ctxt, TsStringRef &r_value)
{
    if (!TsS_getaddress(r_value))
        ctxt.SetExecStat(ES_ERROR);
}

// [SECTION] Security category names

static const TsExecSetTypeElementInfo kTsEngineSecurityCategoriesElements[] = {
    {"disk", 0},     {"network", 1}, {"process", 2},     {"registryRead", 3}, {"registryWrite", 4},
    {"printing", 5}, {"privacy", 6}, {"applescript", 7}, {"doalternate", 8},  {"external", 9},
};
const TsExecSetTypeInfo kTsEngineSecurityCategoriesTypeInfo = {"Engine.SecurityCategories", 10,
                                                                kTsEngineSecurityCategoriesElements};
