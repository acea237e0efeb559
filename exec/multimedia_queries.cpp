// The Multimedia module's queries: the media framework of transition
// effects, which this system lacks, the movies (the temporary clip
// players) and the sound playing, and the media command interface of the
// system layer, which has none either.

#include "exec/exec_multimedia.h"
#include "exec/exec_multimedia_players.h"

#include "objects/audio_clip.h"
#include "script/exec_context.h"
#include "startup/uidc.h"
#include "system/system.h"

namespace
{
void SetToCString(TsExecContext &ctxt, const char *p_text, TsStringRef &r_string)
{
    if (!TsStringCreateWithCString(p_text, r_string))
    {
        r_string = nullptr;
        ctxt.SetExecStat(ES_ERROR);
    }
}
} // namespace

void TsMultimediaEvalQTVersion(TsExecContext &ctxt, TsStringRef &r_version)
{
    SetToCString(ctxt, "0.0", r_version);
}

void TsMultimediaEvalQTEffects(TsExecContext &ctxt, TsStringRef &r_effects)
{
    r_effects = TsValueRetain(kTsEmptyString);
}

void TsMultimediaEvalMovie(TsExecContext &ctxt, TsStringRef &r_movies)
{
    // The messages due by now run first, as a script polling the movies in
    // a loop expects its timers to be served.
    if (Tsscreen != nullptr)
    {
        double t_now = TsS_time();
        double t_next = t_now;
        Tsscreen->handlepending(t_now, t_next, true);
    }
    TsStringRef t_list = nullptr;
    if (!TsMultimediaListMovies(t_list))
    {
        ctxt.SetExecStat(ES_ERROR);
        return;
    }
    if (!TsStringIsEmpty(t_list))
    {
        r_movies = t_list;
        return;
    }
    TsValueRelease(t_list);
    SetToCString(ctxt, "done", r_movies);
}

void TsMultimediaEvalSound(TsExecContext &ctxt, TsStringRef &r_sound)
{
    if (Tsacptr != nullptr && TsU_play())
    {
        TsNameRef t_name = Tsacptr->getname();
        r_sound = TsValueRetain(t_name != nullptr ? TsNameGetString(t_name) : kTsEmptyString);
        return;
    }
    SetToCString(ctxt, "done", r_sound);
}

void TsMultimediaEvalMCISendString(TsExecContext &ctxt, TsStringRef p_command, TsStringRef &r_reply)
{
    TsStringRef t_reply = nullptr;
    bool t_error = false;
    if (!TsS_mcisendstring(p_command, t_reply, t_error))
    {
        TsValueRelease(t_reply);
        r_reply = nullptr;
        ctxt.SetExecStat(ES_ERROR);
        return;
    }
    if (t_error)
    {
        ctxt.SetTheResultToValue(t_reply);
        TsValueRelease(t_reply);
        r_reply = TsValueRetain(kTsEmptyString);
        return;
    }
    ctxt.SetTheResultToEmpty();
    r_reply = t_reply;
}
