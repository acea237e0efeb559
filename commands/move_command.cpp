// The move command: an object moved between two points or along a list of
// points, over a time or at the move speed, waiting for the move to end
// (with or without messages) or leaving it running; and the beep command.

#include "commands/commands.h"
#include "commands/command_parse.h"

#include "functions/chunk.h"
#include "interface/exec_interface.h"
#include "interface/exec_interface_moves.h"
#include "script/error_codes.h"
#include "script/exec_context.h"
#include "script/geometry.h"
#include "script/keywords.h"
#include "script/statement.h"
#include "script/statement_codes.h"
#include "script/tokenizer.h"

using namespace TsCommandParse;

namespace
{

// beep [count]: a count that does not parse is left for what follows.
class TsBeep : public TsStatement
{
public:
    ~TsBeep() override { delete m_count; }

    Parse_status parse(TsScriptPoint &sp) override
    {
        initpoint(sp);
        // Kept so the script point can go back to just after "beep" when no count follows.
        TsScriptPoint t_before(sp);
        if (sp.parseexp(false, true, m_count) != kParseStatusNormal)
        {
            // A failed parse may leave part of an expression behind. It is dropped and the pointer
            // cleared, since a null m_count is how exec_ctxt knows to beep once.
            delete m_count;
            m_count = nullptr;
            sp = t_before;
        }
        return kParseStatusNormal;
    }

    void exec_ctxt(TsExecContext &ctxt) override
    {
        uint32_t t_count = 1;
        // Without a count the value is 1. A count that was written but does not convert to an
        // unsigned number raises the error and nothing sounds.
        if (!ctxt.EvalOptionalExprAsUInt(m_count, 1, kTsExecErrorBeepCount, t_count))
            return;
        TsInterfaceExecBeep(ctxt, t_count);
    }

private:
    TsExpression *m_count = nullptr;
};

// Parsing stores the object, the optional start, the destination and the options; m_from then
// decides how the destination is read. With a start both ends are single points, and without one
// the destination is text holding a list of points.
class TsMove : public TsStatement
{
public:
    ~TsMove() override
    {
        delete m_object;
        delete m_from;
        delete m_to;
        delete m_duration;
    }

    Parse_status parse(TsScriptPoint &sp) override
    {
        initpoint(sp);
        m_object = new TsChunk(false);
        if (m_object == nullptr || m_object->parse(sp, false) != kParseStatusNormal)
            return Fail(sp, kTsParseErrorMoveObject);
        // The start is parsed only when "from" was read, so leaving it out is no error and keeps
        // m_from null.
        if (sp.skip_token(factor_table, kTokenTypeFrom) == kParseStatusNormal &&
            sp.parseexp(false, true, m_from) != kParseStatusNormal)
            return Fail(sp, kTsParseErrorMoveStart);
        // "to", or "rel" / "relative" for a path relative to the object.
        Char_class t_class;
        const LT *t_row = nullptr;
        // The row itself is needed here, not just a match on its type, because its code tells "to"
        // from the relative words.
        if (sp.next(t_class) != kParseStatusNormal || sp.lookup(factor_table, t_row) != kParseStatusNormal ||
            t_row->type != kTokenTypeTo)
            return Fail(sp, kTsParseErrorMoveTo);
        m_relative = t_row->code == kPrepositionTypeRelative;
        if (sp.parseexp(false, true, m_to) != kParseStatusNormal)
            return Fail(sp, kTsParseErrorMoveDestination);
        // Without a duration m_duration stays null; a failure is passed on with no further error
        // added.
        if (gettime(sp, m_duration, m_unit) != kParseStatusNormal)
            return kParseStatusError;
        // One "without" takes one word, so a statement can switch off either the messages or the
        // waiting, but not both.
        if (sp.skip_token(sugar_table, kTokenTypePreposition, kPrepositionTypeWithout) == kParseStatusNormal)
        {
            if (SkipWord(sp, "messages"))
                m_messages = false;
            else if (SkipWord(sp, "waiting"))
                m_waiting = false;
            else
                return Fail(sp, kTsParseErrorMoveWithout);
        }
        return kParseStatusNormal;
    }

    void exec_ctxt(TsExecContext &ctxt) override
    {
        TsObject *t_object = nullptr;
        uint32_t t_part = 0;
        if (!m_object->getobj(ctxt, t_object, t_part, true) || t_object == nullptr)
        {
            ctxt.LegacyThrow(kTsExecErrorMoveObject);
            return;
        }
        double t_duration = 0.0;
        // A missing duration is passed on as 0.0, so the interface sees the same value as for a
        // written zero.
        if (!ctxt.EvalOptionalExprAsDouble(m_duration, 0.0, kTsExecErrorMoveDuration, t_duration))
            return;
        // Between two points the relative flag is not passed on; it counts only for the list form
        // below.
        if (m_from != nullptr)
        {
            TsPoint t_to, t_from;
            if (!ctxt.EvalExprAsPoint(m_to, kTsExecErrorMoveDestination, t_to) ||
                !ctxt.EvalExprAsPoint(m_from, kTsExecErrorMoveStart, t_from))
                return;
            TsInterfaceExecMoveObjectBetween(ctxt, t_object, t_from, t_to, t_duration, m_unit, m_waiting,
                                             m_messages);
            return;
        }
        TsAutoStringRef t_text;
        if (!ctxt.EvalExprAsStringRef(m_to, kTsExecErrorMoveDestination, t_text.Out()))
            return;
        TsPoint *t_points = nullptr;
        uint32_t t_count = 0;
        // The array is filled by this call but belongs to this method, which frees it on both
        // paths, even when parsing fails.
        if (!TsU_parsepoints(t_points, t_count, t_text.Get()))
        {
            TsMemoryDeleteArray(t_points);
            ctxt.LegacyThrow(kTsExecErrorMovePoints);
            return;
        }
        TsInterfaceExecMoveObjectAlong(ctxt, t_object, t_points, t_count, m_relative, t_duration, m_unit,
                                       m_waiting, m_messages);
        // Freed as soon as the call returns, also when the move is left running, so the pointer
        // must not be relied on after that call.
        TsMemoryDeleteArray(t_points);
    }

private:
    TsChunk *m_object = nullptr;
    TsExpression *m_from = nullptr;
    TsExpression *m_to = nullptr;
    TsExpression *m_duration = nullptr;
    uint16_t m_unit = 232; // ticks, as gettime gives them by default
    // The three flags start at the plain form of the command: absolute points, messages sent, and
    // the script waiting.
    bool m_relative = false;
    bool m_messages = true;
    bool m_waiting = true;
};

} // namespace

// The caller owns the statement. Codes other than beep and move give null.
TsStatement *TsCommandsCreateMove(uint16_t p_code)
{
    if (p_code == kTsStatementBeep)
        return new TsBeep;
    return p_code == kTsStatementMove ? new TsMove : nullptr;
}
