// The one audio clip that plays at a time and the end of its playback.
// Main thread only.

#ifndef TS_OBJECTS_AUDIO_CLIP_H
#define TS_OBJECTS_AUDIO_CLIP_H

#include "objects/control_kinds.h"

// The audio clip being played, or null. It stays set after its sound ends
// until the end is noticed.
extern TsOpaqueClip *Tsacptr;

// Whether sounds can play on this system (the media module is there).
bool TsAudioClipIsSupported();
// Makes [p_clip] the current clip (the caller has stopped the one before).
void TsAudioClipSetCurrent(TsOpaqueClip *p_clip);
// True while the current clip still plays. Once it has ended: no current
// clip, "playStopped" with the clip's name to the current card of the stack
// that started it (once), and a clip made only to play a file is deleted.
bool TsU_play();
// Stops the current clip, then reports its end as TsU_play does.
void TsU_play_stop();
// How many milliseconds from now the current clip's end is next looked
// for: 16 while looping, else when it is due, at most a second ahead.
uint32_t TsAudioClipPollDelay();
class TsStack;
// Plays the sound of a visual effect: the audio clip [p_sound] of
// [p_stack], else the sound file of that path through a clip made only to
// play it. False when it is neither (nothing plays).
bool TsAudioClipPlaySound(TsStack *p_stack, TsStringRef p_sound);
// A clip being deleted: when it is the current one, its sound is stopped
// and there is no current clip.
void TsAudioClipForget(TsOpaqueClip *p_clip);

#endif
