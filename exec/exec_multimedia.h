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
// No media library, player or recorder exists on this platform: the
// queries answer what they answer with none of them.

// The media version of the template player: empty, there is no media library.
void TsMultimediaEvalQTVersion(TsExecContext &ctxt, TsStringRef &r_version);
// The available visual effects: none.
void TsMultimediaEvalQTEffects(TsExecContext &ctxt, TsStringRef &r_effects);
// The recorder's compressors, one "name,code" a line: none without a recorder.
void TsMultimediaEvalRecordCompressionTypes(TsExecContext &ctxt, TsStringRef &r_types);
// The recorder's input level: 0 without a recorder.
void TsMultimediaEvalRecordLoudness(TsExecContext &ctxt, int32_t &r_loudness);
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

// Where sounds play: 0 external, 1 internal (the default), kept here for
// the template clip.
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
