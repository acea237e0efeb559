// The Multimedia module's players: start player, stop playing a player,
// the play command's operations on players, and video clips and movie
// files played in temporary players cloned from the template player.

#include "exec/exec_multimedia_players.h"

#include "controls/player.h"
#include "exec/exec_multimedia.h"
#include "exec/exec_url.h"
#include "objects/audio_clip.h"
#include "objects/card.h"
#include "objects/control_kinds.h"
#include "objects/names.h"
#include "objects/stack.h"
#include "objects/templates.h"
#include "script/chunk_terms.h"
#include "script/error_codes.h"
#include "script/number_format.h"
#include "system/system.h"

#include <cstring>
#include <unistd.h>

namespace
{
TsStack *StackOrDefault(TsStack *p_stack)
{
    return p_stack != nullptr ? p_stack : TsStackFromObject(Tsdefaultstackptr);
}

// A temporary player resumes; one that cannot is stopped (and goes).
void Resume(TsPlayer *p_player)
{
    if (!p_player->playpause(false) && p_player->isdisposable())
        p_player->playstop();
}

// The operation [p_operation] on [p_player]; null: "videoClip is not
// playing" in the result.
void Operate(TsExecContext &ctxt, TsPlayer *p_player, int32_t p_operation)
{
    if (p_player == nullptr)
    {
        ctxt.SetTheResultToStaticCString("videoClip is not playing");
        return;
    }
    bool t_visible = true;
    if ((p_player->getflags() & kTsObjectFlagVisible) == 0)
        p_player->SetVisible(ctxt, 0, t_visible);
    switch (p_operation)
    {
    case kTsMultimediaPlayNone:
    case kTsMultimediaPlayResume:
        Resume(p_player);
        break;
    case kTsMultimediaPlayBack:
        p_player->playstepback();
        break;
    case kTsMultimediaPlayForward:
        p_player->playstepforward();
        break;
    case kTsMultimediaPlayPause:
        p_player->playpause(true);
        break;
    case kTsMultimediaPlayStop:
        if (p_player->isdisposable())
            p_player->playstop();
        else
            p_player->playpause(true);
        break;
    default:
        break;
    }
}

// Loads the clip into a new temporary player on the current card and, for
// play, starts it.
void LoadVideoClip(TsExecContext &ctxt, TsStack *p_stack, int32_t p_kind, TsStringRef p_clip, bool p_looping,
                   const TsPoint *p_location, bool p_prepare_only)
{
    TsStack *t_stack = StackOrDefault(p_stack);
    if (t_stack == nullptr || t_stack->getcurcard() == nullptr || Tstemplateplayer == nullptr)
    {
        ctxt.LegacyThrow(kTsExecErrorPlayClip);
        return;
    }
    // The clip of the stack, else a file of that path, else the data of
    // that URL (or the text itself when it is long): a movie file to play.
    TsObject *t_found = t_stack->getAV(uint32_t(p_kind), p_clip, kTsObjectTypeVideoClip);
    if (t_found == nullptr)
        t_found = t_stack->getobjname(kTsObjectTypeVideoClip, p_clip);
    TsOpaqueClip *t_clip = t_found != nullptr && t_found->gettype() == kTsObjectTypeVideoClip
                               ? static_cast<TsOpaqueClip *>(t_found)
                               : nullptr;
    TsAutoStringRef t_file;
    TsNameRef t_name = nullptr;
    bool t_temporary = false;
    double t_scale = 1.0;
    bool t_dontrefresh = false;
    if (t_clip != nullptr)
    {
        TsOpaqueClip::Video t_video;
        if (!t_clip->getvideo(t_video) || !t_clip->getfile(t_file.Out()))
        {
            ctxt.SetTheResultToStaticCString("no data in videoClip");
            return;
        }
        t_temporary = true;
        t_scale = t_video.scale;
        t_dontrefresh = t_video.dontrefresh;
        t_name = TsValueRetain(t_clip->getname());
    }
    else if (TsStringGetLength(p_clip) <= 4095 && TsS_exists(p_clip, true))
    {
        t_file.Reset(TsValueRetain(p_clip));
        if (!TsNameCreate(p_clip, t_name))
            return;
    }
    else
    {
        TsDataRef t_data = nullptr;
        if (TsStringGetLength(p_clip) > 4095)
        {
            if (!TsStringEncode(p_clip, kTsStringEncodingNative, false, t_data))
                return;
        }
        else
        {
            TsAutoValue t_fetched;
            TsU_geturl(ctxt, p_clip, t_fetched.Out());
            if (t_fetched.Get() == nullptr || !ctxt.ConvertToData(t_fetched.Get(), t_data))
                t_data = nullptr;
            ctxt.SetExecStat(ES_NORMAL);
        }
        if (t_data == nullptr || TsDataGetLength(t_data) == 0)
        {
            TsValueRelease(t_data);
            ctxt.SetTheResultToStaticCString("no data in videoClip");
            return;
        }
        TsStringRef t_path = nullptr;
        int t_fd = TsS_tmpfile(t_path);
        if (t_fd < 0)
        {
            TsValueRelease(t_data);
            ctxt.SetTheResultToStaticCString("error opening temp file");
            return;
        }
        const uint8_t *t_bytes = TsDataGetBytePtr(t_data);
        size_t t_left = TsDataGetLength(t_data);
        bool t_written = true;
        while (t_left > 0)
        {
            ssize_t t_count = write(t_fd, t_bytes, t_left);
            if (t_count <= 0)
            {
                t_written = false;
                break;
            }
            t_bytes += t_count;
            t_left -= size_t(t_count);
        }
        close(t_fd);
        TsValueRelease(t_data);
        if (!t_written)
        {
            (void)TsS_unlink(t_path); // a temporary file already gone is what is wanted
            TsValueRelease(t_path);
            ctxt.SetTheResultToStaticCString("error writing videoClip");
            return;
        }
        t_file.Reset(t_path);
        t_temporary = true;
        if (!TsNameCreate(p_clip, t_name))
            return;
    }

    TsControl *t_copy = Tstemplateplayer->clone(false, 0, false);
    if (t_copy == nullptr || t_copy->gettype() != kTsObjectTypePlayer)
    {
        delete t_copy;
        TsValueRelease(t_name);
        if (t_temporary)
            (void)TsS_unlink(t_file); // likewise
        ctxt.LegacyThrow(kTsExecErrorPlayClip);
        return;
    }
    TsPlayer *t_player = static_cast<TsPlayer *>(t_copy);
    t_player->setflag(false, kTsObjectFlagShowBorder);
    t_player->setflag(p_looping, kTsPlayerFlagLooping);
    t_player->setflag(t_dontrefresh, kTsPlayerFlagDontRefresh);
    t_player->setscale(t_scale);
    t_player->setfilename(t_file, t_temporary);
    t_player->setname(t_name);
    TsValueRelease(t_name);
    if (p_location != nullptr)
    {
        TsRectangle t_rect = t_player->getrect();
        t_rect.x = int16_t(p_location->x - t_rect.width / 2);
        t_rect.y = int16_t(p_location->y - t_rect.height / 2);
        t_player->setrect(t_rect);
    }
    t_player->setparent(t_stack->getcurcard());
    // Placed on an open card, the player is opened with it.
    t_player->attach(kTsAttachPositionCenter, p_prepare_only);
    if (t_player->getopencount() == 0)
        t_player->open();
    bool t_ok = p_prepare_only ? t_player->prepare() : t_player->playstart();
    if (!t_ok)
        t_player->playstop();
}
} // namespace

void TsMultimediaExecStartPlayer(TsExecContext &ctxt, TsObject *p_player)
{
    if (p_player == nullptr || p_player->gettype() != kTsObjectTypePlayer)
        return;
    static_cast<TsPlayer *>(p_player)->playstart();
}

void TsMultimediaExecStopPlayingObject(TsExecContext &ctxt, TsObject *p_object)
{
    if (p_object == nullptr || p_object->gettype() != kTsObjectTypePlayer)
    {
        TsMultimediaExecStopPlaying(ctxt);
        return;
    }
    TsPlayer *t_player = static_cast<TsPlayer *>(p_object);
    if (t_player->isdisposable())
        t_player->playstop();
    else
        t_player->playpause(true);
}

void TsMultimediaExecPlayPlayerOperation(TsExecContext &ctxt, TsStack *p_stack, int32_t p_kind, TsStringRef p_text,
                                         bool p_background, int32_t p_operation)
{
    TsStack *t_stack = StackOrDefault(p_stack);
    TsCard *t_card = t_stack != nullptr ? t_stack->getcurcard() : nullptr;
    TsControl *t_control = nullptr;
    if (t_card != nullptr)
        t_control = t_card->getchild(uint32_t(p_kind), p_text, kTsObjectTypePlayer,
                                     p_background ? kChunkTermBackground : kChunkTermCard);
    Operate(ctxt, t_control != nullptr && t_control->gettype() == kTsObjectTypePlayer
                      ? static_cast<TsPlayer *>(t_control)
                      : nullptr,
            p_operation);
}

TsPlayer *TsMultimediaExecGetClip(TsStringRef p_clip, int32_t p_kind)
{
    if (p_kind == kChunkTermId)
    {
        uint32_t t_id = 0;
        if (!TsU_stoui4(p_clip, t_id))
            return nullptr;
        for (TsPlayer *t_player = TsPlayer::players; t_player != nullptr; t_player = t_player->getnextplayer())
            if (t_player->isclipplayer() && t_player->getaltid() == t_id)
                return t_player;
        return nullptr;
    }
    if (p_kind != kChunkTermExpression)
        return nullptr;
    TsNameRef t_name = TsNameLookup(p_clip);
    if (t_name == nullptr)
        return nullptr;
    for (TsPlayer *t_player = TsPlayer::players; t_player != nullptr; t_player = t_player->getnextplayer())
        if (t_player->isclipplayer() && t_player->getname() != nullptr &&
            TsNameIsEqualTo(t_player->getname(), t_name, kTsUnicodeCompareOptionCaseless))
            return t_player;
    return nullptr;
}

void TsMultimediaExecPlayVideoClip(TsExecContext &ctxt, TsStack *p_stack, int32_t p_kind, TsStringRef p_clip,
                                   bool p_looping, const TsPoint *p_location, TsStringRef)
{
    TsPlayer *t_player = TsMultimediaExecGetClip(p_clip, p_kind);
    if (t_player != nullptr)
    {
        bool t_visible = true;
        if ((t_player->getflags() & kTsObjectFlagVisible) == 0)
            t_player->SetVisible(ctxt, 0, t_visible);
        Resume(t_player);
        return;
    }
    LoadVideoClip(ctxt, p_stack, p_kind, p_clip, p_looping, p_location, false);
}

void TsMultimediaExecPrepareVideoClip(TsExecContext &ctxt, TsStack *p_stack, int32_t p_kind, TsStringRef p_clip,
                                      bool p_looping, const TsPoint *p_location, TsStringRef)
{
    LoadVideoClip(ctxt, p_stack, p_kind, p_clip, p_looping, p_location, true);
}

void TsMultimediaExecPlayVideoOperation(TsExecContext &ctxt, TsStack *, int32_t p_kind, TsStringRef p_clip,
                                        int32_t p_operation)
{
    Operate(ctxt, TsMultimediaExecGetClip(p_clip, p_kind), p_operation);
}

void TsMultimediaExecPlayLastVideoOperation(TsExecContext &ctxt, int32_t p_operation)
{
    // The newest temporary player is the first of the list.
    TsPlayer *t_player = TsPlayer::players;
    while (t_player != nullptr && !t_player->isclipplayer())
        t_player = t_player->getnextplayer();
    Operate(ctxt, t_player, p_operation);
}

bool TsMultimediaListMovies(TsStringRef &r_list)
{
    TsStringRef t_list = nullptr;
    if (!TsStringCreateMutable(0, t_list))
        return false;
    bool t_first = true;
    for (TsPlayer *t_player = TsPlayer::players; t_player != nullptr; t_player = t_player->getnextplayer())
    {
        if (!t_player->isclipplayer() || t_player->getname() == nullptr)
            continue;
        if (!TsStringAppendFormat(t_list, t_first ? "%@" : "\n%@", TsNameGetString(t_player->getname())))
        {
            TsValueRelease(t_list);
            return false;
        }
        t_first = false;
    }
    r_list = t_list;
    return true;
}
