// The find, mark, unmark and sort commands. find searches the text of
// fields, mark and unmark set or clear the marked flag of cards, and sort
// reorders the lines or items of a container (or a field, or the cards of a
// stack). Their failures in find and mark never stop the handler; the
// Interface module does the work.

#include "commands/commands.h"
#include "commands/command_parse.h"

#include "functions/chunk.h"
#include "interface/exec_interface.h"
#include "objects/object.h"
#include "script/error_codes.h"
#include "script/errors.h"
#include "script/exec_context.h"
#include "script/globals.h"
#include "script/keyword_codes.h"
#include "script/keywords.h"
#include "script/statement.h"
#include "script/statement_codes.h"
#include "script/tokenizer.h"

namespace
{
using TsCommandParse::Fail;

// The units of a sort: chunk-type codes.
enum TsSortUnit : uint16_t
{
    kTsSortUnitCards = 45,
    kTsSortUnitMarkedCards = 46,
    // Stands for a statement that named no unit. finish() accepts it as long as there is a target,
    // so this value can reach the Interface calls as it is.
    kTsSortUnitNone = 58,
    kTsSortUnitLines = 59,
    kTsSortUnitItems = 62,
};


// An optional mode word of the find table into [x_mode].
void ParseFindMode(TsScriptPoint &sp, uint16_t &x_mode)
{
    Char_class t_class;
    if (sp.next(t_class) != kParseStatusNormal)
        return;
    const LT *t_row = nullptr;
    if (sp.lookup(find_table, t_row) == kParseStatusNormal)
        x_mode = t_row->code;
    else
        sp.backup();
}

// An optional "in" and a field chunk after it into [r_field].
Parse_status ParseInField(TsScriptPoint &sp, TsChunk *&r_field, Parse_errors p_error)
{
    if (sp.skip_token(factor_table, kTokenTypeIn) != kParseStatusNormal)
        return kParseStatusNormal;
    r_field = new TsChunk(false);
    if (r_field == nullptr)
        return kParseStatusError;
    if (r_field->parse(sp, false) != kParseStatusNormal)
        return Fail(sp, p_error);
    return kParseStatusNormal;
}

// [SECTION] find

class TsFind : public TsStatement
{
public:
    ~TsFind() override
    {
        // The statement owns both trees. Either may still be null if parsing stopped early, and
        // deleting null does nothing.
        delete m_text;
        delete m_field;
    }

    Parse_status parse(TsScriptPoint &sp) override
    {
        initpoint(sp);
        Char_class t_class;
        // Reads one token only to tell an empty find from a bad expression, since the two have
        // different error codes. The backup below gives the token back to ParseFindMode.
        if (sp.next(t_class) != kParseStatusNormal)
            return Fail(sp, kTsParseErrorFindNothing);
        sp.backup();
        ParseFindMode(sp, m_mode);
        if (sp.parseexp(false, true, m_text) != kParseStatusNormal)
            return Fail(sp, kTsParseErrorFindText);
        return ParseInField(sp, m_field, kTsParseErrorFindField);
    }

    void exec_ctxt(TsExecContext &ctxt) override
    {
        TsAutoStringRef t_text;
        // A text that cannot be evaluated leaves here, before the status is set below, so this
        // error is not covered by ES_NORMAL.
        if (!ctxt.EvalExprAsStringRef(m_text, kTsExecErrorFindText, t_text.Out()))
            return;
        TsInterfaceExecFind(ctxt, m_mode, t_text, m_field);
        // Must come after the Interface call, because it replaces whatever status the search left.
        ctxt.SetExecStat(ES_NORMAL);
    }

private:
    uint16_t m_mode = kTsFindWordNormal;
    TsExpression *m_text = nullptr;
    TsChunk *m_field = nullptr;
};

// [SECTION] mark and unmark

class TsMarking : public TsStatement
{
public:
    explicit TsMarking(bool p_mark) : m_mark(p_mark) {}
    ~TsMarking() override
    {
        delete m_where;
        delete m_text;
        delete m_field;
        delete m_card;
    }

    // Accepts four forms: a card chunk, "all cards", "cards where" with a condition, and "cards by
    // finding" with an optional mode, a text and an optional "in" field. The first token decides
    // between the chunk and the rest.
    Parse_status parse(TsScriptPoint &sp) override
    {
        initpoint(sp);
        Char_class t_class;
        if (sp.next(t_class) != kParseStatusNormal)
            return Fail(sp, kTsParseErrorMarkForm);
        const LT *t_row = nullptr;
        if (sp.lookup(mark_table, t_row) != kParseStatusNormal)
        {
            // A token outside mark_table belongs to the card chunk, so it is given back before the
            // chunk is parsed.
            sp.backup();
            m_card = new TsChunk(false);
            if (m_card == nullptr)
                return kParseStatusError;
            if (m_card->parse(sp, false) != kParseStatusNormal)
                return Fail(sp, kTsParseErrorMarkCard);
            return kParseStatusNormal;
        }
        if (t_row->code == kTsMarkWordAll)
        {
            if (sp.next(t_class) != kParseStatusNormal || sp.lookup(mark_table, t_row) != kParseStatusNormal ||
                t_row->code != kTsMarkWordCards)
                return Fail(sp, kTsParseErrorMarkForm);
            m_all = true;
            return kParseStatusNormal;
        }
        // The table also holds words that are valid only later, such as where, by and finding. One
        // of those in first place is refused here.
        if (t_row->code != kTsMarkWordCards)
            return Fail(sp, kTsParseErrorMarkForm);

        if (sp.next(t_class) != kParseStatusNormal)
            return Fail(sp, kTsParseErrorMarkCardsEnd);
        if (sp.lookup(mark_table, t_row) != kParseStatusNormal ||
            (t_row->code != kTsMarkWordWhere && t_row->code != kTsMarkWordBy))
            return Fail(sp, kTsParseErrorMarkCardsWord);
        if (t_row->code == kTsMarkWordWhere)
        {
            if (sp.parseexp(false, true, m_where) != kParseStatusNormal)
                return Fail(sp, kTsParseErrorMarkWhere);
            return kParseStatusNormal;
        }
        if (sp.next(t_class) != kParseStatusNormal || sp.lookup(mark_table, t_row) != kParseStatusNormal ||
            t_row->code != kTsMarkWordFinding)
            return Fail(sp, kTsParseErrorMarkFinding);
        // Checks that something follows "finding", so that a missing text gets its own error
        // rather than the one for a bad expression.
        if (sp.next(t_class) != kParseStatusNormal)
            return Fail(sp, kTsParseErrorMarkFindingEnd);
        sp.backup();
        ParseFindMode(sp, m_mode);
        if (sp.parseexp(false, true, m_text) != kParseStatusNormal)
            return Fail(sp, kTsParseErrorMarkText);
        return ParseInField(sp, m_field, kTsParseErrorMarkField);
    }

    void exec_ctxt(TsExecContext &ctxt) override
    {
        if (m_card != nullptr)
        {
            TsObject *t_object = nullptr;
            uint32_t t_part = 0;
            // The order of the tests matters: t_object is read only once getobj has succeeded. The
            // type test is needed because the chunk may name any kind of object.
            if (!m_card->getobj(ctxt, t_object, t_part, true) || t_object->gettype() != kTsObjectTypeCard)
            {
                ctxt.LegacyThrow(kTsExecErrorMarkNotCard);
                return;
            }
            if (m_mark)
                TsInterfaceExecMarkCard(ctxt, t_object, t_part);
            else
                TsInterfaceExecUnmarkCard(ctxt, t_object, t_part);
            return;
        }
        if (m_text != nullptr)
        {
            TsAutoStringRef t_text;
            if (!ctxt.EvalExprAsStringRef(m_text, kTsExecErrorMarkText, t_text.Out()))
                return;
            if (m_mark)
                TsInterfaceExecMarkFind(ctxt, m_mode, t_text, m_field);
            else
                TsInterfaceExecUnmarkFind(ctxt, m_mode, t_text, m_field);
        }
        else if (m_where != nullptr)
        {
            // The condition is handed over as an expression, not evaluated here, unlike the search
            // text above.
            if (m_mark)
                TsInterfaceExecMarkCardsConditional(ctxt, m_where);
            else
                TsInterfaceExecUnmarkCardsConditional(ctxt, m_where);
        }
        else if (m_mark)
            TsInterfaceExecMarkAllCards(ctxt);
        else
            TsInterfaceExecUnmarkAllCards(ctxt);
        ctxt.SetExecStat(ES_NORMAL);
    }

private:
    bool m_mark;
    bool m_all = false;
    uint16_t m_mode = kTsFindWordNormal;
    TsExpression *m_where = nullptr;
    TsExpression *m_text = nullptr;
    TsChunk *m_field = nullptr;
    TsChunk *m_card = nullptr;
};

class TsMarkCommand : public TsMarking
{
public:
    TsMarkCommand() : TsMarking(true) {}
};

class TsUnmark : public TsMarking
{
public:
    TsUnmark() : TsMarking(false) {}
};

// [SECTION] sort

class TsSort : public TsStatement
{
public:
    ~TsSort() override
    {
        delete m_target;
        delete m_by;
    }

    // Reads keywords in a loop, so unit, direction, format and target may come in different
    // orders, and a repeated one replaces the earlier. For "sort lines in field 1 descending",
    // lines sets m_unit to 59, in parses the field as target, descending sets m_direction, and the
    // loop ends when no token is left.
    Parse_status parse(TsScriptPoint &sp) override
    {
        initpoint(sp);
        bool t_marked = false;
        Char_class t_class;
        while (sp.next(t_class) == kParseStatusNormal)
        {
            const LT *t_row = nullptr;
            if (sp.lookup(sort_table, t_row) != kParseStatusNormal)
            {
                // A word of no sort keyword starts the target, or ends the
                // statement once there is one.
                sp.backup();
                if (m_target != nullptr)
                    break;
                if (parsetarget(sp) != kParseStatusNormal)
                    return kParseStatusError;
                continue;
            }
            switch (t_row->code)
            {
            case kTsSortWordIn:
                if (parsetarget(sp) != kParseStatusNormal)
                    return kParseStatusError;
                break;
            case kTsSortWordLines:
                m_unit = kTsSortUnitLines;
                break;
            case kTsSortWordItems:
                m_unit = kTsSortUnitItems;
                break;
            case kTsSortWordMarked:
                t_marked = true;
                break;
            case kTsSortWordCards:
                // "marked" counts only if it was read before "cards": "marked cards" gives 46,
                // while "cards" alone gives 45.
                m_unit = t_marked ? kTsSortUnitMarkedCards : kTsSortUnitCards;
                break;
            case kTsSortWordAscending:
            case kTsSortWordDescending:
                m_direction = t_row->code;
                break;
            case kTsSortWordBy:
                // With neither unit nor target, "sort by" and a key means the cards. If a target
                // was given, the unit stays as it is.
                if (m_unit == kTsSortUnitNone && m_target == nullptr)
                    m_unit = kTsSortUnitCards;
                if (sp.parseexp(false, true, m_by) != kParseStatusNormal)
                    return Fail(sp, kTsParseErrorSortKey);
                // The key ends the statement, so direction, format and target have to come before
                // "by".
                return finish(sp);
            default:
                // Every other word of sort_table is stored as the format without a check. A new
                // word in that table that is not a format needs its own case above.
                m_format = t_row->code;
                break;
            }
        }
        return finish(sp);
    }

    void exec_ctxt(TsExecContext &ctxt) override
    {
        bool t_ascending = m_direction == kTsSortWordAscending;
        TsObject *t_object = nullptr;
        uint32_t t_part = 0;
        if (m_target != nullptr && m_target->hasobjectlevels())
        {
            // Not finding an object is no failure here, since the target may be a plain container.
            // The lock is raised only around this lookup and must be lowered on both outcomes; the
            // error left by a failed lookup is dropped.
            Tserrorlock++;
            if (!m_target->getobj(ctxt, t_object, t_part, true))
            {
                t_object = nullptr;
                ctxt.IgnoreLastError();
            }
            Tserrorlock--;
        }
        // Works on a copy, because the statement can run again and m_unit must keep what was
        // parsed.
        uint16_t t_unit = m_unit;
        // This relies on the numeric order of the object type codes: for an object from group
        // upwards a card unit turns into lines, so the card branch below is not taken.
        if (t_object != nullptr && t_object->gettype() >= kTsObjectTypeGroup &&
            (t_unit == kTsSortUnitCards || t_unit == kTsSortUnitMarkedCards))
            t_unit = kTsSortUnitLines;

        // A target that names no object, or a button, is read as a
        // container.
        bool t_container = m_target != nullptr && (t_object == nullptr || t_object->gettype() == kTsObjectTypeButton);
        TsAutoStringRef t_text;
        if (t_container && !ctxt.EvalExprAsStringRef(m_target, kTsExecErrorSortValue, t_text.Out()))
            return;

        if (t_unit == kTsSortUnitCards || t_unit == kTsSortUnitMarkedCards)
        {
            // Any object inside a stack serves to name it. Without an object the stack is passed
            // as null.
            TsObject *t_stack = t_object != nullptr ? t_object->getstack() : nullptr;
            TsInterfaceExecSortCardsOfStack(ctxt, t_stack, t_ascending, m_format, m_by,
                                            t_unit == kTsSortUnitMarkedCards);
            return;
        }
        if (t_object != nullptr && t_object->gettype() != kTsObjectTypeButton)
        {
            // A field named as a whole sorts its own lines or items; any
            // other object, or a chunk of a field, cannot be sorted.
            if (t_object->gettype() != kTsObjectTypeField || m_target->hastextlevels())
            {
                ctxt.LegacyThrow(kTsExecErrorSortFailed);
                return;
            }
            TsInterfaceExecSortField(ctxt, t_object, t_part, t_unit, t_ascending, m_format, m_by);
            return;
        }

        // The text is still null when there was no target to read, so the sort is given an empty
        // string instead.
        if (t_text.Get() == nullptr)
            t_text.Reset(TsValueRetain(kTsEmptyString));
        // t_sorted goes into the call as the text to sort and holds the result afterwards. It has
        // its own reference, apart from the one t_text holds.
        TsStringRef t_sorted = TsValueRetain(t_text.Get());
        TsInterfaceExecSortContainer(ctxt, t_sorted, t_unit, t_ascending, m_format, m_by);
        TsAutoStringRef t_result(t_sorted);
        // After an error the container keeps its old contents. Without a target there is nowhere
        // to put the result.
        if (ctxt.HasError() || m_target == nullptr)
            return;
        m_target->set(ctxt, t_result, kPrepositionTypeInto);
    }

private:
    // Frees an earlier target first, since the loop in parse can get here more than once. This
    // chunk is built with true, unlike the field and card chunks above; it is also the only one
    // written to, through set in exec_ctxt.
    Parse_status parsetarget(TsScriptPoint &sp)
    {
        delete m_target;
        m_target = new TsChunk(true);
        if (m_target == nullptr)
            return kParseStatusError;
        if (m_target->parse(sp, false) != kParseStatusNormal)
            return Fail(sp, kTsParseErrorSortTarget);
        return kParseStatusNormal;
    }

    // Refuses a sort that names neither a target nor a unit, such as "sort descending". "sort
    // field 1" passes with m_unit still at kTsSortUnitNone.
    Parse_status finish(TsScriptPoint &sp)
    {
        if (m_target == nullptr && m_unit == kTsSortUnitNone)
            return Fail(sp, kTsParseErrorSortNothing);
        return kParseStatusNormal;
    }

    // The defaults below are what a plain sort uses: no unit, ascending, text format. m_by stays
    // null when no key was given.
    TsChunk *m_target = nullptr;
    TsExpression *m_by = nullptr;
    uint16_t m_unit = kTsSortUnitNone;
    uint16_t m_direction = kTsSortWordAscending;
    uint16_t m_format = kTsSortWordText;
};

} // namespace

// Returns a new, unparsed statement that the caller has to delete, or null for a code that is not
// one of these four commands.
TsStatement *TsCommandsCreateFindSort(uint16_t p_code)
{
    switch (p_code)
    {
    case kTsStatementFind: return new TsFind;
    case kTsStatementMark: return new TsMarkCommand;
    case kTsStatementSort: return new TsSort;
    case kTsStatementUnmark: return new TsUnmark;
    default: return nullptr;
    }
}
