// The exec-layer Multimedia module: so far the global properties of sound
// recording and movie playback settings.

#ifndef TS_EXEC_MULTIMEDIA_H
#define TS_EXEC_MULTIMEDIA_H

#include "foundation/foundation.h"
#include "script/exec_context.h"

// 13 aiff, 14 wave, 15 ulaw, 16 movie; stored unchanged.
void TsMultimediaGetRecordFormat(TsExecContext &ctxt, int32_t &r_value);
void TsMultimediaSetRecordFormat(TsExecContext &ctxt, int32_t p_value);
// Four-character codes: the setter keeps the first four characters.
void TsMultimediaGetRecordCompression(TsExecContext &ctxt, TsStringRef &r_value);
void TsMultimediaSetRecordCompression(TsExecContext &ctxt, TsStringRef p_value);
void TsMultimediaGetRecordInput(TsExecContext &ctxt, TsStringRef &r_value);
void TsMultimediaSetRecordInput(TsExecContext &ctxt, TsStringRef p_value);
// 8 up to 8, else 16.
void TsMultimediaGetRecordSampleSize(TsExecContext &ctxt, uint32_t &r_value);
void TsMultimediaSetRecordSampleSize(TsExecContext &ctxt, uint32_t p_value);
// 1 below 2, else 2.
void TsMultimediaGetRecordChannels(TsExecContext &ctxt, uint32_t &r_value);
void TsMultimediaSetRecordChannels(TsExecContext &ctxt, uint32_t p_value);
// kHz, snapped to the nearest of 8, 11.025, 12, 22.05, 24, 32, 44.1 and 48.
void TsMultimediaGetRecordRate(TsExecContext &ctxt, double &r_value);
void TsMultimediaSetRecordRate(TsExecContext &ctxt, double p_value);
// At least 1.
void TsMultimediaGetQtIdleRate(TsExecContext &ctxt, uint32_t &r_value);
void TsMultimediaSetQtIdleRate(TsExecContext &ctxt, uint32_t p_value);
void TsMultimediaGetDontUseQt(TsExecContext &ctxt, bool &r_value);
void TsMultimediaSetDontUseQt(TsExecContext &ctxt, bool p_value);
void TsMultimediaGetDontUseQtEffects(TsExecContext &ctxt, bool &r_value);
void TsMultimediaSetDontUseQtEffects(TsExecContext &ctxt, bool p_value);
// Whether a recording runs; setting false stops one, true does nothing.
void TsMultimediaGetRecording(TsExecContext &ctxt, bool &r_value);
void TsMultimediaSetRecording(TsExecContext &ctxt, bool p_value);

#endif
