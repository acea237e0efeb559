// The exec-layer Multimedia module: the global properties of sound
// recording and movie playback settings, and the playing of audio clips.

#ifndef TS_EXEC_MULTIMEDIA_H
#define TS_EXEC_MULTIMEDIA_H

#include "foundation/foundation.h"
#include "script/exec_context.h"
#include "script/property_info.h"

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

// [SECTION] Media queries
// This system has no media-framework transition effects: the queries about
// them answer as they do without that framework.

// The media framework's version: "0.0", there is none.
void TsMultimediaEvalQTVersion(TsExecContext &ctxt, TsStringRef &r_version);
// The media framework's visual effects: none (empty).
void TsMultimediaEvalQTEffects(TsExecContext &ctxt, TsStringRef &r_effects);
// The recorder's compressions, one "name,code" a line (the code as its
// four characters), made the recorder when there is none yet: empty, with
// the result set, when sound cannot be recorded here.
void TsMultimediaEvalRecordCompressionTypes(TsExecContext &ctxt, TsStringRef &r_types);
// The recorder's input level 0 to 100, rounded down: 0 without a recorder
// or a recording.
void TsMultimediaEvalRecordLoudness(TsExecContext &ctxt, int32_t &r_loudness);

// [SECTION] Recording (exec/multimedia_recording.cpp)

// Records into the file [p_path] (resolved) with the record settings,
// after any recording before it has stopped and been kept. Secure mode must
// allow private data (kTsExecErrorSecurePrivacy). A recording that cannot
// start leaves its reason in the result, and the statement goes on.
void TsMultimediaExecRecord(TsExecContext &ctxt, TsStringRef p_path);
// Pause, resume and stop act on the recording when there is one.
void TsMultimediaExecRecordPause(TsExecContext &ctxt);
void TsMultimediaExecRecordResume(TsExecContext &ctxt);
void TsMultimediaExecStopRecording(TsExecContext &ctxt);
// The recorder's settings dialog: there is none here, so the result says
// "can't open dialog" (or why there is no recorder) and "it" is left.
void TsMultimediaExecAnswerRecord(TsExecContext &ctxt);
// The media framework's effect chooser: there is none, so nothing is
// chosen; the result is empty and "it" is left.
void TsMultimediaExecAnswerEffect(TsExecContext &ctxt);
// The names of the playing clip players, one a line, after the due messages
// have run; "done" with none playing.
void TsMultimediaEvalMovie(TsExecContext &ctxt, TsStringRef &r_movies);
// The playing audio clip's name, else "done".
void TsMultimediaEvalSound(TsExecContext &ctxt, TsStringRef &r_sound);
// The system's media command interface's reply; an error reply gives empty
// and puts its text into the result, else the result is emptied.
void TsMultimediaEvalMCISendString(TsExecContext &ctxt, TsStringRef p_command, TsStringRef &r_reply);

// The record format's names: "aiff" 13, "wave" 14, "ulaw" 15, "movie" 16.
extern const TsExecEnumTypeInfo kTsMultimediaRecordFormatTypeInfo;

// Where sounds play: 0 external, 1 internal (the default), the
// templateAudioClip's.
void TsMultimediaGetPlayDestination(TsExecContext &ctxt, int32_t &r_value);
void TsMultimediaSetPlayDestination(TsExecContext &ctxt, int32_t p_value);
// The play volume, 0 to 100 (above 100 is kept to 100): the system's output
// volume, which reads as 100 without a sound server.
void TsMultimediaGetPlayLoudness(TsExecContext &ctxt, uint32_t &r_value);
void TsMultimediaSetPlayLoudness(TsExecContext &ctxt, uint32_t p_value);

// [SECTION] Audio clips

class TsStack;
// Stops the sound being played (play stop, stop playing).
void TsMultimediaExecPlayStopAudio(TsExecContext &ctxt);
void TsMultimediaExecStopPlaying(TsExecContext &ctxt);
// Plays the audio clip [p_clip] of [p_stack] (the default stack when null),
// found by [p_kind] (27 by id, 28 by number or name, or an ordinal) or by
// name; else the file or URL of that name through a clip made only to play
// it: "no data in audioClip" when there is none, "error reading audioClip"
// (failing the statement) when it is no sound file.
void TsMultimediaExecPlayAudioClip(TsExecContext &ctxt, TsStack *p_stack, int32_t p_kind, TsStringRef p_clip,
                                   bool p_looping);

#endif
