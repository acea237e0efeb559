// The Engine module's local properties: each reads or writes one field of
// the execution context, so a handler's settings end with its run.

#include "exec/engine.h"

#include "script/number_format.h"

void TsEngineGetCaseSensitive(TsExecContext &ctxt, bool &r_value)
{
    r_value = ctxt.GetCaseSensitive();
}

void TsEngineSetCaseSensitive(TsExecContext &ctxt, bool p_value)
{
    ctxt.SetCaseSensitive(p_value);
}

void TsEngineGetFormSensitive(TsExecContext &ctxt, bool &r_value)
{
    r_value = ctxt.GetFormSensitive();
}

void TsEngineSetFormSensitive(TsExecContext &ctxt, bool p_value)
{
    ctxt.SetFormSensitive(p_value);
}

void TsEngineGetConvertOctals(TsExecContext &ctxt, bool &r_value)
{
    r_value = ctxt.GetConvertOctals();
}

void TsEngineSetConvertOctals(TsExecContext &ctxt, bool p_value)
{
    ctxt.SetConvertOctals(p_value);
}

void TsEngineGetWholeMatches(TsExecContext &ctxt, bool &r_value)
{
    r_value = ctxt.GetWholeMatches();
}

void TsEngineSetWholeMatches(TsExecContext &ctxt, bool p_value)
{
    ctxt.SetWholeMatches(p_value);
}

void TsEngineGetUseSystemDate(TsExecContext &ctxt, bool &r_value)
{
    r_value = ctxt.GetUseSystemDate();
}

void TsEngineSetUseSystemDate(TsExecContext &ctxt, bool p_value)
{
    ctxt.SetUseSystemDate(p_value);
}

void TsEngineGetUseUnicode(TsExecContext &ctxt, bool &r_value)
{
    r_value = ctxt.GetUseUnicode();
}

void TsEngineSetUseUnicode(TsExecContext &ctxt, bool p_value)
{
    ctxt.SetUseUnicode(p_value);
}

void TsEngineGetCenturyCutOff(TsExecContext &ctxt, int32_t &r_value)
{
    r_value = ctxt.GetCutOff();
}

void TsEngineSetCenturyCutOff(TsExecContext &ctxt, int32_t p_value)
{
    ctxt.SetCutOff(uint16_t(p_value));
}

void TsEngineGetItemDelimiter(TsExecContext &ctxt, TsStringRef &r_value)
{
    r_value = TsValueRetain(ctxt.GetItemDelimiter());
}

void TsEngineSetItemDelimiter(TsExecContext &ctxt, TsStringRef p_value)
{
    ctxt.SetItemDelimiter(p_value);
}

void TsEngineGetColumnDelimiter(TsExecContext &ctxt, TsStringRef &r_value)
{
    r_value = TsValueRetain(ctxt.GetColumnDelimiter());
}

void TsEngineSetColumnDelimiter(TsExecContext &ctxt, TsStringRef p_value)
{
    ctxt.SetColumnDelimiter(p_value);
}

void TsEngineGetLineDelimiter(TsExecContext &ctxt, TsStringRef &r_value)
{
    r_value = TsValueRetain(ctxt.GetLineDelimiter());
}

void TsEngineSetLineDelimiter(TsExecContext &ctxt, TsStringRef p_value)
{
    ctxt.SetLineDelimiter(p_value);
}

void TsEngineGetRowDelimiter(TsExecContext &ctxt, TsStringRef &r_value)
{
    r_value = TsValueRetain(ctxt.GetRowDelimiter());
}

void TsEngineSetRowDelimiter(TsExecContext &ctxt, TsStringRef p_value)
{
    ctxt.SetRowDelimiter(p_value);
}

void TsEngineGetNumberFormat(TsExecContext &ctxt, TsEngineNumberFormat &r_value)
{
    r_value.width = ctxt.GetNumberFormatWidth();
    r_value.trailing = ctxt.GetNumberFormatTrailing();
    r_value.force = ctxt.GetNumberFormatForce();
}

void TsEngineSetNumberFormat(TsExecContext &ctxt, const TsEngineNumberFormat &p_value)
{
    ctxt.SetNumberFormat(p_value.width, p_value.trailing, p_value.force);
}

// [SECTION] The number format's text form

static void TsEngineNumberFormatParse(TsExecContext &ctxt, TsStringRef p_string, void *r_record)
{
    TsEngineNumberFormat *t_format = static_cast<TsEngineNumberFormat *>(r_record);
    TsU_setnumberformat(p_string, t_format->width, t_format->trailing, t_format->force);
}

static void TsEngineNumberFormatFormat(TsExecContext &ctxt, const void *p_record, TsStringRef &r_string)
{
    const TsEngineNumberFormat *t_format = static_cast<const TsEngineNumberFormat *>(p_record);
    if (!TsU_getnumberformat(t_format->width, t_format->trailing, t_format->force, r_string))
        ctxt.SetExecStat(ES_ERROR);
}

static void TsEngineNumberFormatFree(TsExecContext &ctxt, void *p_record)
{
    // Nothing to free: the record holds plain values.
}

const TsExecCustomTypeInfo kTsEngineNumberFormatTypeInfo = {
    "Engine.NumberFormat", sizeof(TsEngineNumberFormat), TsEngineNumberFormatParse, TsEngineNumberFormatFormat,
    TsEngineNumberFormatFree};
