// The exec-layer Engine module: so far the getters and setters of the local
// properties that live in the execution context (comparison and conversion
// flags, century cutoff, chunk delimiters, number format).

#ifndef TS_EXEC_ENGINE_H
#define TS_EXEC_ENGINE_H

#include "foundation/foundation.h"
#include "script/exec_context.h"

// The numberFormat setting: the context's three counts.
struct TsEngineNumberFormat
{
    uint16_t width;
    uint16_t trailing;
    uint16_t force;
};

void TsEngineGetCaseSensitive(TsExecContext &ctxt, bool &r_value);
void TsEngineSetCaseSensitive(TsExecContext &ctxt, bool p_value);
void TsEngineGetFormSensitive(TsExecContext &ctxt, bool &r_value);
void TsEngineSetFormSensitive(TsExecContext &ctxt, bool p_value);
void TsEngineGetConvertOctals(TsExecContext &ctxt, bool &r_value);
void TsEngineSetConvertOctals(TsExecContext &ctxt, bool p_value);
void TsEngineGetWholeMatches(TsExecContext &ctxt, bool &r_value);
void TsEngineSetWholeMatches(TsExecContext &ctxt, bool p_value);
void TsEngineGetUseSystemDate(TsExecContext &ctxt, bool &r_value);
void TsEngineSetUseSystemDate(TsExecContext &ctxt, bool p_value);
void TsEngineGetUseUnicode(TsExecContext &ctxt, bool &r_value);
void TsEngineSetUseUnicode(TsExecContext &ctxt, bool p_value);

// The cutoff as an integer; the setter keeps the low 16 bits.
void TsEngineGetCenturyCutOff(TsExecContext &ctxt, int32_t &r_value);
void TsEngineSetCenturyCutOff(TsExecContext &ctxt, int32_t p_value);

// The getters answer a new reference; the setters retain the new string and
// release the old one.
void TsEngineGetItemDelimiter(TsExecContext &ctxt, TsStringRef &r_value);
void TsEngineSetItemDelimiter(TsExecContext &ctxt, TsStringRef p_value);
void TsEngineGetColumnDelimiter(TsExecContext &ctxt, TsStringRef &r_value);
void TsEngineSetColumnDelimiter(TsExecContext &ctxt, TsStringRef p_value);
void TsEngineGetLineDelimiter(TsExecContext &ctxt, TsStringRef &r_value);
void TsEngineSetLineDelimiter(TsExecContext &ctxt, TsStringRef p_value);
void TsEngineGetRowDelimiter(TsExecContext &ctxt, TsStringRef &r_value);
void TsEngineSetRowDelimiter(TsExecContext &ctxt, TsStringRef p_value);

void TsEngineGetNumberFormat(TsExecContext &ctxt, TsEngineNumberFormat &r_value);
void TsEngineSetNumberFormat(TsExecContext &ctxt, const TsEngineNumberFormat &p_value);

#endif
