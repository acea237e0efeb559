// The play command: audio clips, video clips and players through the
// Multimedia module. The record command: sound recording through it too.

#include "commands/command_parse.h"
#include "commands/commands.h"
#include "exec/exec_multimedia.h"
#include "exec/exec_multimedia_players.h"
#include "exec/not_supported.h"
#include "objects/object.h"
#include "objects/stack.h"
#include "functions/chunk.h"
#include "script/chunk_terms.h"
#include "script/error_codes.h"
#include "script/exec_context.h"
#include "script/expression_parser.h"
#include "script/statement_codes.h"

using namespace TsCommandParse;

namespace
{
// "play [step [forward] [back]] [pause] [resume] [stop] [audioclip | ac]
// [videoclip | vc] [background | bg | bkgnd] [card | cd] [player] [id]
// [url] clip [(of | on) stack] [looping]", then for a video clip [at
// location] [options options], else [tempo tempo] [expression]; "play
// video file". The optional words come in that order, each at most once.
// The prepare command reads the same words: its video clip is loaded into
// a hidden player in place of being played.
class TsPlay : public TsStatement
{
public:
    explicit TsPlay(bool p_prepare) : m_prepare(p_prepare) {}
    ~TsPlay() override
    {
        delete m_clip;
        delete m_tempo;
        delete m_location;
        delete m_options;
        delete m_extra;
        delete m_stack;
    }

    Parse_status parse(TsScriptPoint &sp) override
    {
        initpoint(sp);
        if (SkipWord(sp, "video"))
        {
            m_video = true;
            if (sp.parseexp(false, true, m_clip) != kParseStatusNormal)
                return Fail(sp, kTsParseErrorPlayClip);
            return kParseStatusNormal;
        }
        if (SkipWord(sp, "step"))
        {
            m_video = true;
            m_step_forward = SkipWord(sp, "forward");
            m_step_back = SkipWord(sp, "back");
        }
        m_pause = SkipWord(sp, "pause");
        m_resume = SkipWord(sp, "resume");
        m_stop = SkipWord(sp, "stop");
        if (SkipWord(sp, "audioclip") || SkipWord(sp, "ac"))
            m_audio = true;
        if (SkipWord(sp, "videoclip") || SkipWord(sp, "vc"))
            m_video = true;
        if (SkipWord(sp, "background") || SkipWord(sp, "bg") || SkipWord(sp, "bkgnd"))
            m_background = true;
        (void)(SkipWord(sp, "card") || SkipWord(sp, "cd")); // optional words
        m_player = SkipWord(sp, "player");
        if (SkipWord(sp, "id"))
            m_kind = kChunkTermId;
        if (m_stop && !m_video && !m_player)
        {
            m_audio = true;
            return kParseStatusNormal;
        }
        if (!m_audio && !m_video && !m_player)
            m_audio = true;
        (void)SkipWord(sp, "url"); // an optional word
        TsScriptPoint t_before(sp);
        Tserrorlock++;
        Parse_status t_status = sp.parseexp(false, true, m_clip);
        Tserrorlock--;
        if (t_status != kParseStatusNormal)
        {
            delete m_clip;
            m_clip = nullptr;
            if (m_step_forward || m_step_back || m_stop)
            {
                sp = t_before;
                return kParseStatusNormal;
            }
            return Fail(sp, kTsParseErrorPlayClip);
        }
        if (SkipWord(sp, "of") || SkipWord(sp, "on"))
        {
            m_stack = new TsChunk(false);
            if (m_stack == nullptr || m_stack->parse(sp, false) != kParseStatusNormal)
                return Fail(sp, kTsParseErrorPlayStack);
        }
        m_looping = SkipWord(sp, "looping");
        if (m_video)
        {
            if (SkipWord(sp, "at") && sp.parseexp(false, true, m_location) != kParseStatusNormal)
                return Fail(sp, kTsParseErrorPlayLocation);
            if (SkipWord(sp, "options") && sp.parseexp(false, true, m_options) != kParseStatusNormal)
                return Fail(sp, kTsParseErrorPlayOptions);
            return kParseStatusNormal;
        }
        if (SkipWord(sp, "tempo") && sp.parseexp(false, true, m_tempo) != kParseStatusNormal)
            return Fail(sp, kTsParseErrorPlayTempo);
        // One more expression (the notes of a tune) is read and kept, and
        // like the tempo never evaluated.
        TsScriptPoint t_before_extra(sp);
        Tserrorlock++;
        t_status = sp.parseexp(false, true, m_extra);
        Tserrorlock--;
        if (t_status != kParseStatusNormal)
        {
            delete m_extra;
            m_extra = nullptr;
            sp = t_before_extra;
        }
        return kParseStatusNormal;
    }

    void exec_ctxt(TsExecContext &ctxt) override
    {
        ctxt.SetTheResultToEmpty();
        if (m_clip == nullptr)
        {
            if (m_video)
                TsMultimediaExecPlayLastVideoOperation(ctxt, operation(true));
            else
                TsMultimediaExecStopPlaying(ctxt);
            return;
        }
        TsStack *t_stack = nullptr;
        if (m_stack != nullptr)
        {
            TsObject *t_object = nullptr;
            uint32_t t_part = 0;
            if (!m_stack->getobj(ctxt, t_object, t_part, true) || t_object == nullptr ||
                t_object->gettype() != kTsObjectTypeStack)
            {
                ctxt.LegacyThrow(kTsExecErrorPlayClip);
                return;
            }
            t_stack = static_cast<TsStack *>(t_object);
        }
        TsAutoStringRef t_clip;
        if (!ctxt.EvalExprAsStringRef(m_clip, kTsExecErrorPlayClip, t_clip.Out()))
            return;
        if (m_player)
        {
            TsMultimediaExecPlayPlayerOperation(ctxt, t_stack, int32_t(m_kind), t_clip, m_background,
                                                operation(false));
            return;
        }
        if (m_video)
        {
            execvideo(ctxt, t_stack, t_clip);
            return;
        }
        TsMultimediaExecPlayAudioClip(ctxt, t_stack, int32_t(m_kind), t_clip, m_looping);
    }

private:
    // The operation the words give: for a player pause, forward, back,
    // stop, resume, else play; for the last video clip forward, back,
    // pause, stop, resume, else play.
    int32_t operation(bool p_last_video) const
    {
        if (!p_last_video && m_pause)
            return kTsMultimediaPlayPause;
        if (m_step_forward)
            return kTsMultimediaPlayForward;
        if (m_step_back)
            return kTsMultimediaPlayBack;
        if (m_pause)
            return kTsMultimediaPlayPause;
        if (m_stop)
            return kTsMultimediaPlayStop;
        if (m_resume)
            return kTsMultimediaPlayResume;
        return kTsMultimediaPlayNone;
    }

    // A video clip: an operation on the one playing, else play or prepare
    // it at the location with the options.
    void execvideo(TsExecContext &ctxt, TsStack *p_stack, TsStringRef p_clip)
    {
        int32_t t_operation = operation(false);
        if (t_operation != kTsMultimediaPlayNone)
        {
            TsMultimediaExecPlayVideoOperation(ctxt, p_stack, int32_t(m_kind), p_clip, t_operation);
            return;
        }
        TsPoint t_point = {0, 0};
        TsPoint *t_location = &t_point;
        if (!ctxt.EvalOptionalExprAsPoint(m_location, nullptr, kTsExecErrorPlayLocation, t_location))
            return;
        TsAutoStringRef t_options;
        if (m_options != nullptr &&
            !ctxt.EvalOptionalExprAsNullableStringRef(m_options, kTsExecErrorPlayOptions, t_options.Out()))
            return;
        if (m_prepare)
            TsMultimediaExecPrepareVideoClip(ctxt, p_stack, int32_t(m_kind), p_clip, m_looping, t_location,
                                             t_options);
        else
            TsMultimediaExecPlayVideoClip(ctxt, p_stack, int32_t(m_kind), p_clip, m_looping, t_location, t_options);
    }

    TsExpression *m_clip = nullptr;
    TsExpression *m_tempo = nullptr;
    TsExpression *m_location = nullptr;
    TsExpression *m_options = nullptr;
    TsExpression *m_extra = nullptr;
    TsChunk *m_stack = nullptr;
    uint32_t m_kind = kChunkTermExpression;
    bool m_audio = false;
    bool m_video = false;
    bool m_player = false;
    bool m_pause = false;
    bool m_resume = false;
    bool m_stop = false;
    bool m_step_forward = false;
    bool m_step_back = false;
    bool m_looping = false;
    bool m_background = false;
    bool m_prepare;
};

// "record pause", "record resume", "record [sound] [file] file".
class TsRecord : public TsStatement
{
public:
    ~TsRecord() override { delete m_file; }

    Parse_status parse(TsScriptPoint &sp) override
    {
        initpoint(sp);
        if (SkipWord(sp, "pause"))
        {
            m_pause = true;
            return kParseStatusNormal;
        }
        if (SkipWord(sp, "resume"))
            return kParseStatusNormal;
        (void)SkipWord(sp, "sound"); // an optional word
        (void)SkipWord(sp, "file"); // an optional word
        if (sp.parseexp(false, true, m_file) != kParseStatusNormal)
            return Fail(sp, kTsParseErrorRecordFile);
        return kParseStatusNormal;
    }

    void exec_ctxt(TsExecContext &ctxt) override
    {
        if (m_file == nullptr)
        {
            if (m_pause)
                TsMultimediaExecRecordPause(ctxt);
            else
                TsMultimediaExecRecordResume(ctxt);
            return;
        }
        TsAutoStringRef t_file;
        if (!ctxt.EvalExprAsStringRef(m_file, kTsExecErrorRecordFile, t_file.Out()))
            return;
        TsMultimediaExecRecord(ctxt, t_file);
    }

private:
    TsExpression *m_file = nullptr;
    bool m_pause = false;
};
} // namespace

TsStatement *TsCommandsCreateMedia(uint16_t p_code)
{
    switch (p_code)
    {
    case kTsStatementPlay: return new TsPlay(false);
    case kTsStatementRecord: return new TsRecord;
    default: return nullptr;
    }
}

TsStatement *TsCommandsCreatePrepareClip()
{
    return new TsPlay(true);
}
