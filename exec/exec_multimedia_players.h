// The Multimedia module's players: starting, stepping, pausing and
// stopping player controls, and video clips and movie files played in
// temporary players made from the template player.

#ifndef TS_EXEC_MULTIMEDIA_PLAYERS_H
#define TS_EXEC_MULTIMEDIA_PLAYERS_H

#include "foundation/foundation.h"
#include "script/exec_context.h"
#include "script/geometry_types.h"

class TsObject;
class TsStack;
class TsPlayer;

// The play command's operation codes.
enum TsMultimediaPlayOperation : int32_t
{
    kTsMultimediaPlayNone = 0,
    kTsMultimediaPlayBack = 2,
    kTsMultimediaPlayForward = 3,
    kTsMultimediaPlayPause = 6,
    kTsMultimediaPlayResume = 8,
    kTsMultimediaPlayStop = 10,
};

// start player: plays the player control [p_player] from where it is.
void TsMultimediaExecStartPlayer(TsExecContext &ctxt, TsObject *p_player);
// stop playing [p_object]: a temporary clip player stops (and goes), any
// other player pauses; any other object stops the sound.
void TsMultimediaExecStopPlayingObject(TsExecContext &ctxt, TsObject *p_object);
// play [operation] player: the player [p_text] (by [p_kind]: 27 id, else
// number or name) of the current card of [p_stack] (the default stack when
// null), among the background's with [p_background].
void TsMultimediaExecPlayPlayerOperation(TsExecContext &ctxt, TsStack *p_stack, int32_t p_kind, TsStringRef p_text,
                                         bool p_background, int32_t p_operation);
// play videoclip: a video clip of the stack, else a movie file of that
// path, else the data of that URL, in a temporary player on the current
// card, centred at [p_location] when given; a temporary player already
// playing that clip resumes.
void TsMultimediaExecPlayVideoClip(TsExecContext &ctxt, TsStack *p_stack, int32_t p_kind, TsStringRef p_clip,
                                   bool p_looping, const TsPoint *p_location, TsStringRef p_options);
// prepare videoclip: the same, loaded into a hidden player that does not
// start.
void TsMultimediaExecPrepareVideoClip(TsExecContext &ctxt, TsStack *p_stack, int32_t p_kind, TsStringRef p_clip,
                                      bool p_looping, const TsPoint *p_location, TsStringRef p_options);
// play [operation] videoclip x: the operation on the temporary player of x;
// without a clip, on the newest temporary player.
void TsMultimediaExecPlayVideoOperation(TsExecContext &ctxt, TsStack *p_stack, int32_t p_kind, TsStringRef p_clip,
                                        int32_t p_operation);
void TsMultimediaExecPlayLastVideoOperation(TsExecContext &ctxt, int32_t p_operation);
// The temporary clip player of [p_clip] (by id: its alternate id; else by
// name), or null.
TsPlayer *TsMultimediaExecGetClip(TsStringRef p_clip, int32_t p_kind);
// The names of the temporary clip players, one a line; empty for none.
[[nodiscard]] bool TsMultimediaListMovies(TsStringRef &r_list);

#endif
