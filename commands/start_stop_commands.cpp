// start, stop, library and release: long-running states switched on and
// off. Library stacks (start using, stop using) run through the Engine
// module and font files through the Text module; the other states parse and
// check their objects; background editing goes to the Interface module,
// players and recording to the Multimedia module.

#include "commands/command_parse.h"
#include "commands/commands.h"
#include "exec/exec_multimedia.h"
#include "exec/exec_multimedia_players.h"

#include "exec/engine.h"
#include "exec/exec_text_fonts.h"
#include "exec/not_supported.h"
#include "functions/chunk.h"
#include "interface/exec_interface_moves.h"
#include "interface/exec_interface_objects.h"
#include "objects/object.h"
#include "script/error_codes.h"
#include "script/exec_context.h"
#include "script/expression_parser.h"
#include "script/keyword_codes.h"
#include "script/keywords.h"
#include "script/statement_codes.h"
#include "system/system.h"

using TsCommandParse::Fail;
using TsCommandParse::SkipWord;

namespace
{

// The states of the start sub-table.
enum TsStartState : uint16_t
{
    kTsStateNone = 0,
    kTsStateDrag = kTsStartWordDrag,
    kTsStateEditing = kTsStartWordEditing,
    kTsStateMoving = kTsStartWordMoving,
    kTsStatePlayer = kTsStartWordPlayer, // "me" and "player"
    kTsStatePlaying = kTsStartWordPlaying,
    kTsStateRecording = kTsStartWordRecording,
    kTsStateSession = kTsStartWordSession,
    kTsStateUsing = kTsStartWordUsing, // "using" and "library"
};

// Whether the next word starts a stack object ("stack", "project",
// "window", their short forms, "this", "current"); nothing is consumed.
bool NextIsStackObject(TsScriptPoint &sp)
{
    static const char *const kWords[] = {"stack", "project", "proj", "window", "wd", "this", "current"};
    Char_class t_class;
    if (sp.next(t_class) != kParseStatusNormal)
        return false;
    bool t_is = false;
    if (t_class == kCharClassIdentifier)
        for (const char *t_word : kWords)
            if (sp.token_is_cstring(t_word))
                t_is = true;
    sp.backup();
    return t_is;
}

// The state word: [r_state] stays none when there is no word; false when
// the word is not a state.
bool ReadState(TsScriptPoint &sp, uint16_t &r_state, bool &r_missing)
{
    r_missing = false;
    Char_class t_class;
    if (sp.next(t_class) != kParseStatusNormal)
    {
        r_missing = true;
        return false;
    }
    const LT *t_row = nullptr;
    if (t_class != kCharClassIdentifier || sp.lookup(start_table, t_row) != kParseStatusNormal)
        return false;
    r_state = t_row->code;
    return true;
}

// The common part of start and stop: the object chunk, the stack name or
// the font path of their state.
class TsStartStop : public TsStatement
{
public:
    ~TsStartStop() override
    {
        delete m_object;
        delete m_stack_name;
        delete m_font_path;
    }

protected:
    // "using": a stack object, "font file" path ["globally"], or a stack
    // name expression.
    Parse_status parseusing(TsScriptPoint &sp, bool p_globally)
    {
        if (NextIsStackObject(sp))
            return parseobject(sp, kTsParseErrorStartObject);
        if (SkipWord(sp, "font"))
        {
            if (!SkipWord(sp, "file") || sp.parseexp(false, true, m_font_path) != kParseStatusNormal)
                return Fail(sp, kTsParseErrorStartObject);
            if (p_globally && SkipWord(sp, "globally"))
                m_globally = true;
            return kParseStatusNormal;
        }
        if (sp.parseexp(false, true, m_stack_name) != kParseStatusNormal)
            return Fail(sp, kTsParseErrorStartObject);
        return kParseStatusNormal;
    }

    Parse_status parseobject(TsScriptPoint &sp, Parse_errors p_error)
    {
        m_object = new TsChunk(false);
        if (m_object == nullptr || m_object->parse(sp, false) != kParseStatusNormal)
            return Fail(sp, p_error);
        return kParseStatusNormal;
    }

    // The object the chunk names; [p_error] when it names none (a chunk
    // that is absent gives null and no error).
    bool resolve(TsExecContext &ctxt, Exec_errors p_error, TsObject *&r_object)
    {
        r_object = nullptr;
        if (m_object == nullptr)
            return true;
        uint32_t t_part = 0;
        if (!m_object->getobj(ctxt, r_object, t_part, true) || r_object == nullptr)
        {
            ctxt.LegacyThrow(p_error);
            return false;
        }
        return true;
    }

    // The font path evaluated into [r_path]: false with the path's error
    // raised when it does not evaluate.
    bool evalfontpath(TsExecContext &ctxt, TsStringRef &r_path)
    {
        return ctxt.EvalExprAsStringRef(m_font_path, kTsExecErrorStartFontPath, r_path);
    }

    uint16_t m_state = kTsStateNone;
    TsChunk *m_object = nullptr;
    TsExpression *m_stack_name = nullptr;
    TsExpression *m_font_path = nullptr;
    bool m_globally = false;
};

class TsStart : public TsStartStop
{
public:
    explicit TsStart(bool p_library = false)
    {
        if (p_library)
            m_state = kTsStateUsing;
    }

    Parse_status parse(TsScriptPoint &sp) override
    {
        initpoint(sp);
        if (m_state != kTsStateUsing)
        {
            bool t_missing = false;
            if (!ReadState(sp, m_state, t_missing))
                return Fail(sp, t_missing ? kTsParseErrorStartNoState : kTsParseErrorStartState);
        }
        switch (m_state)
        {
        case kTsStateSession:
            return kParseStatusNormal;
        case kTsStatePlayer:
            // "me" and "player" begin the object themselves.
            sp.backup();
            return parseobject(sp, kTsParseErrorStartObject);
        case kTsStateUsing:
            return parseusing(sp, true);
        default:
            return parseobject(sp, kTsParseErrorStartObject);
        }
    }

    void exec_ctxt(TsExecContext &ctxt) override
    {
        if (m_state == kTsStateSession)
        {
            ctxt.LegacyThrow(kTsExecErrorStartSession);
            return;
        }
        if (m_state == kTsStateUsing && m_font_path != nullptr)
        {
            if ((Tssecuremode & kTsSecureModeDisk) != 0)
            {
                ctxt.LegacyThrow(kTsExecErrorSecureDisk);
                return;
            }
            TsAutoStringRef t_path;
            if (!evalfontpath(ctxt, t_path.Out()))
                return;
            TsTextExecStartUsingFont(ctxt, t_path, m_globally);
            return;
        }
        if (m_state == kTsStateUsing && m_object == nullptr)
        {
            TsAutoStringRef t_name;
            if (!ctxt.EvalExprAsStringRef(m_stack_name, kTsExecErrorStartObject, t_name.Out()))
                return;
            TsEngineExecStartUsingStackByName(ctxt, t_name);
            return;
        }
        TsObject *t_object = nullptr;
        if (!resolve(ctxt, kTsExecErrorStartObject, t_object))
            return;
        if (m_state == kTsStateUsing)
        {
            if (t_object->gettype() != kTsObjectTypeStack)
            {
                ctxt.LegacyThrow(kTsExecErrorStartObject);
                return;
            }
            TsEngineExecStartUsingStack(ctxt, t_object);
            return;
        }
        // A player starts playing and a group is edited, whatever the state
        // word.
        if (t_object->gettype() == kTsObjectTypePlayer)
            TsMultimediaExecStartPlayer(ctxt, t_object);
        else if (t_object->gettype() == kTsObjectTypeGroup)
            TsInterfaceExecStartEditingGroup(ctxt, t_object);
        else
            ctxt.LegacyThrow(kTsExecErrorStartKind);
    }
};

class TsStop : public TsStartStop
{
public:
    Parse_status parse(TsScriptPoint &sp) override
    {
        initpoint(sp);
        bool t_missing = false;
        if (!ReadState(sp, m_state, t_missing))
            return Fail(sp, t_missing ? kTsParseErrorStopNoState : kTsParseErrorStopState);
        switch (m_state)
        {
        case kTsStateRecording:
        case kTsStateSession:
            return kParseStatusNormal;
        case kTsStateUsing:
            return parseusing(sp, false);
        case kTsStatePlayer:
            sp.backup();
            break;
        default:
            break;
        }
        // The object is tried; "stop editing" may go without one.
        TsScriptPoint t_saved(sp);
        TsChunk *t_chunk = new TsChunk(false);
        if (t_chunk == nullptr)
            return kParseStatusError;
        Tserrorlock++;
        Parse_status t_status = t_chunk->parse(sp, false);
        Tserrorlock--;
        if (t_status == kParseStatusNormal)
        {
            m_object = t_chunk;
            return kParseStatusNormal;
        }
        delete t_chunk;
        if (m_state != kTsStateEditing)
            return Fail(sp, kTsParseErrorStopObject);
        sp = t_saved;
        return kParseStatusNormal;
    }

    void exec_ctxt(TsExecContext &ctxt) override
    {
        if (m_state == kTsStateSession)
        {
            ctxt.LegacyThrow(kTsExecErrorStartSession);
            return;
        }
        if (m_state == kTsStateUsing)
        {
            if (m_font_path != nullptr)
            {
                TsAutoStringRef t_path;
                if (!evalfontpath(ctxt, t_path.Out()))
                    return;
                TsTextExecStopUsingFont(ctxt, t_path);
                return;
            }
            if (m_object == nullptr)
            {
                TsAutoStringRef t_name;
                if (!ctxt.EvalExprAsStringRef(m_stack_name, kTsExecErrorStopObject, t_name.Out()))
                    return;
                TsEngineExecStopUsingStackByName(ctxt, t_name);
                return;
            }
        }
        if (m_state == kTsStateRecording)
        {
            TsMultimediaExecStopRecording(ctxt);
            return;
        }
        TsObject *t_object = nullptr;
        if (!resolve(ctxt, kTsExecErrorStopObject, t_object))
            return;
        switch (m_state)
        {
        case kTsStateUsing:
            if (t_object->gettype() != kTsObjectTypeStack)
            {
                ctxt.LegacyThrow(kTsExecErrorStopObject);
                return;
            }
            TsEngineExecStopUsingStack(ctxt, t_object);
            return;
        case kTsStateEditing:
            if (t_object == nullptr)
                TsInterfaceExecStopEditingDefaultStack(ctxt);
            else if (t_object->gettype() != kTsObjectTypeGroup)
                ctxt.LegacyThrow(kTsExecErrorStopEditingKind);
            else
                TsInterfaceExecStopEditingGroup(ctxt, t_object);
            return;
        case kTsStateMoving:
            TsInterfaceExecStopMovingObject(ctxt, t_object);
            return;
        case kTsStatePlaying:
        case kTsStatePlayer:
            // A player stops (a temporary one) or pauses; any other object
            // stops the sound.
            if (t_object == nullptr)
                TsMultimediaExecStopPlaying(ctxt);
            else
                TsMultimediaExecStopPlayingObject(ctxt, t_object);
            return;
        default:
            // A drag stops by itself.
            return;
        }
    }
};

} // namespace

TsStatement *TsStartStopCommandsCreate(uint16_t p_code)
{
    switch (p_code)
    {
    case kTsStatementLibrary:
        return new TsStart(true);
    case kTsStatementStart:
        return new TsStart;
    case kTsStatementStop:
        return new TsStop;
    default:
        return nullptr;
    }
}
