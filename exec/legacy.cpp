// The Legacy module's global properties: obsolete settings that old scripts
// still set and read, stored in engine globals or answered with the fixed
// values they always had.

#include "exec/exec_legacy.h"

#include "startup/engine_globals.h"
#include "exec/exec_settings.h"

// [SECTION] Helpers

static void TsLegacyEmptyValue(TsValueRef &r_value)
{
    r_value = TsValueRetain(static_cast<TsValueRef>(kTsEmptyString));
}

// [SECTION] Stored values

void TsLegacyGetZotRuntimeBehaviour(TsExecContext &ctxt, uint32_t &r_value)
{
    r_value = Tsruntimebehaviour;
}

void TsLegacySetZotRuntimeBehaviour(TsExecContext &ctxt, uint32_t p_value)
{
    Tsruntimebehaviour = p_value;
}

void TsLegacyGetHcImportStat(TsExecContext &ctxt, TsStringRef &r_value)
{
    TsExecCopySettingString(Tshcstat, r_value);
}

void TsLegacySetHcImportStat(TsExecContext &ctxt, TsStringRef p_value)
{
    TsExecStoreSettingString(ctxt, Tshcstat, p_value);
}

void TsLegacyGetScriptTextFont(TsExecContext &ctxt, TsStringRef &r_value)
{
    TsExecCopySettingString(Tsscriptfont, r_value);
}

void TsLegacySetScriptTextFont(TsExecContext &ctxt, TsStringRef p_value)
{
    TsExecStoreSettingString(ctxt, Tsscriptfont, p_value);
}

void TsLegacyGetScriptTextSize(TsExecContext &ctxt, uint32_t &r_value)
{
    r_value = Tsscriptsize;
}

void TsLegacySetScriptTextSize(TsExecContext &ctxt, uint32_t p_value)
{
    Tsscriptsize = uint16_t(p_value);
}

#define TS_LEGACY_STORED(m_name, m_type, m_global, m_stored)                                                         \
    void TsLegacyGet##m_name(TsExecContext &ctxt, m_type &r_value) { r_value = m_type(m_global); }                   \
    void TsLegacySet##m_name(TsExecContext &ctxt, m_type p_value) { m_global = m_stored(p_value); }

TS_LEGACY_STORED(UserLevel, uint32_t, Tsuserlevel, uint16_t)
TS_LEGACY_STORED(LongWindowTitles, bool, Tslongwindowtitles, bool)
TS_LEGACY_STORED(BlindTyping, bool, Tsblindtyping, bool)
TS_LEGACY_STORED(PowerKeys, bool, Tspowerkeys, bool)
TS_LEGACY_STORED(TextArrows, bool, Tstextarrows, bool)
TS_LEGACY_STORED(NoPixmaps, bool, Tsnopixmaps, bool)
TS_LEGACY_STORED(LowResolutionTimers, bool, Tslowrestimers, bool)
TS_LEGACY_STORED(VcSharedMemory, bool, Tsvcshm, bool)
TS_LEGACY_STORED(SoundChannel, uint32_t, Tssoundchannel, uint16_t)
TS_LEGACY_STORED(Multiple, bool, Tsmultiple, bool)
TS_LEGACY_STORED(MultiSpace, uint32_t, Tsmultispace, uint16_t)

#undef TS_LEGACY_STORED

void TsLegacyGetVcPlayer(TsExecContext &ctxt, TsStringRef &r_value)
{
    TsExecCopySettingString(Tsvcplayer, r_value);
}

void TsLegacySetVcPlayer(TsExecContext &ctxt, TsStringRef p_value)
{
    TsExecStoreSettingString(ctxt, Tsvcplayer, p_value);
}

// [SECTION] Fixed values

void TsLegacyGetStackFiles(TsExecContext &ctxt, TsStringRef &r_value)
{
    r_value = TsValueRetain(kTsEmptyString);
}

void TsLegacySetStackFiles(TsExecContext &ctxt, TsStringRef p_value)
{
}

void TsLegacyGetMenuBar(TsExecContext &ctxt, TsStringRef &r_value)
{
    // Menu bars are groups on stacks; with no stacks there is none.
    r_value = TsValueRetain(kTsEmptyString);
}

void TsLegacySetMenuBar(TsExecContext &ctxt, TsStringRef p_value)
{
}

void TsLegacyGetEditMenus(TsExecContext &ctxt, bool &r_value)
{
    r_value = true;
}

void TsLegacySetEditMenus(TsExecContext &ctxt, bool p_value)
{
}

void TsLegacyGetTextAlign(TsExecContext &ctxt, TsValueRef &r_value)
{
    TsLegacyEmptyValue(r_value);
}

void TsLegacySetTextAlign(TsExecContext &ctxt, TsValueRef p_value)
{
}

void TsLegacyGetTextFont(TsExecContext &ctxt, TsValueRef &r_value)
{
    TsLegacyEmptyValue(r_value);
}

void TsLegacySetTextFont(TsExecContext &ctxt, TsValueRef p_value)
{
}

void TsLegacyGetTextHeight(TsExecContext &ctxt, TsValueRef &r_value)
{
    TsLegacyEmptyValue(r_value);
}

void TsLegacySetTextHeight(TsExecContext &ctxt, TsValueRef p_value)
{
}

void TsLegacyGetTextSize(TsExecContext &ctxt, TsValueRef &r_value)
{
    TsLegacyEmptyValue(r_value);
}

void TsLegacySetTextSize(TsExecContext &ctxt, TsValueRef p_value)
{
}

void TsLegacyGetTextStyle(TsExecContext &ctxt, TsValueRef &r_value)
{
    TsLegacyEmptyValue(r_value);
}

void TsLegacySetTextStyle(TsExecContext &ctxt, TsValueRef p_value)
{
}

void TsLegacyGetBufferMode(TsExecContext &ctxt, TsStringRef &r_value)
{
    TsExecCopySettingCString(ctxt, "millions", r_value);
}

void TsLegacySetBufferMode(TsExecContext &ctxt, TsStringRef p_value)
{
}

void TsLegacyGetMultiEffect(TsExecContext &ctxt, bool &r_value)
{
    r_value = false;
}

void TsLegacySetMultiEffect(TsExecContext &ctxt, bool p_value)
{
}

void TsLegacyGetColormap(TsExecContext &ctxt, TsStringRef &r_value)
{
    TsExecCopySettingCString(ctxt, "fixed", r_value);
}

void TsLegacySetColormap(TsExecContext &ctxt, TsStringRef p_value)
{
}

void TsLegacyGetUserModify(TsExecContext &ctxt, bool &r_value)
{
    r_value = Tsusermodify;
}

void TsLegacySetUserModify(TsExecContext &ctxt, bool p_value)
{
    Tsusermodify = true;
}
