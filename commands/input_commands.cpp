// The commands of synthesized input and of the keyboard focus: click and
// drag (a mouse button, points and modifier keys), type (text and modifier
// keys), focus (on a control or on nothing) and grab; and the commands
// that answer or inspect Apple events, reply and request.

#include "commands/commands.h"
#include "commands/command_parse.h"

#include "exec/exec_scripting.h"
#include "functions/chunk.h"
#include "interface/exec_interface_input.h"
#include "objects/object.h"
#include "script/error_codes.h"
#include "script/exec_context.h"
#include "script/globals.h"
#include "script/keywords.h"
#include "script/statement.h"
#include "script/statement_codes.h"
#include "script/tokenizer.h"

using namespace TsCommandParse;

namespace
{
// The button of a click or drag: "button" and its number, after an
// optional "with". False with [p_error] recorded when the number does not
// parse.
bool ParseButton(TsScriptPoint &sp, Parse_errors p_error, TsExpression *&r_button)
{
    // A copy of the position, so that an optional "with" can be given back if no "button" follows
    // it.
    TsScriptPoint t_start(sp);
    SkipWord(sp, "with");
    if (!SkipWord(sp, "button"))
    {
        // No button: a "with" read belongs to nothing here.
        sp = t_start;
        // Success with r_button still null. The click and drag commands read that null as button 1
        // when they run.
        return true;
    }
    if (sp.parseexp(false, true, r_button) != kParseStatusNormal)
    {
        // The error is recorded here with the caller's own code, so callers return
        // kParseStatusError without calling Fail again.
        Fail(sp, p_error);
        return false;
    }
    return true;
}

// [with] modifier keys after the points or the text; none is normal.
Parse_status ParseModifiers(TsStatement &p_statement, TsScriptPoint &sp, uint16_t &x_mods)
{
    // Without "with" nothing more is read and x_mods keeps the 0 its member starts with.
    if (!SkipWord(sp, "with"))
        return kParseStatusNormal;
    return p_statement.getmods(sp, x_mods);
}

// A control the chunk names: a group, a field or any kind between.
bool IsControl(TsObject *p_object)
{
    // Rests on the numeric order of the object type constants: adding or moving a kind between
    // group and field changes what focus and grab accept. Null is refused first, so a lookup
    // result can be passed in untested.
    return p_object != nullptr && p_object->gettype() >= kTsObjectTypeGroup &&
           p_object->gettype() <= kTsObjectTypeField;
}

// click [with] [button number] at point [with modifiers]
class TsClickCmd : public TsStatement
{
public:
    ~TsClickCmd() override
    {
        delete m_button;
        delete m_location;
    }

    Parse_status parse(TsScriptPoint &sp) override
    {
        initpoint(sp);
        if (!ParseButton(sp, kTsParseErrorClickButton, m_button))
            return kParseStatusError;
        // Unlike the button, this word is required: "click at" and a point is the shortest form,
        // while "click button 2" with nothing after it fails here.
        if (!SkipWord(sp, "at"))
            return Fail(sp, kTsParseErrorClickAt);
        if (sp.parseexp(false, true, m_location) != kParseStatusNormal)
            return Fail(sp, kTsParseErrorClickPoint);
        return ParseModifiers(*this, sp, m_modifiers);
    }

    void exec_ctxt(TsExecContext &ctxt) override
    {
        uint32_t t_button = 1;
        TsPoint t_location;
        // The button comes first and the chain stops at the first failure, so the point is not
        // evaluated after a bad button. For a click with no button written, m_button is null and
        // t_button comes out as 1.
        if (!ctxt.EvalOptionalExprAsUInt(m_button, 1, kTsExecErrorClickButton, t_button) ||
            !ctxt.EvalExprAsPoint(m_location, kTsExecErrorClickPoint, t_location))
            return;
        TsInterfaceExecClickCmd(ctxt, t_button, t_location, m_modifiers);
    }

private:
    TsExpression *m_button = nullptr;
    TsExpression *m_location = nullptr;
    uint16_t m_modifiers = 0;
};

// drag [with] [button number] from point to point [with modifiers]
class TsDrag : public TsStatement
{
public:
    ~TsDrag() override
    {
        delete m_button;
        delete m_start;
        delete m_end;
    }

    Parse_status parse(TsScriptPoint &sp) override
    {
        initpoint(sp);
        if (!ParseButton(sp, kTsParseErrorDragButton, m_button))
            return kParseStatusError;
        // Both "from" and "to" are required and each has its own error, so a failed parse tells
        // which part of the drag was wrong.
        if (!SkipWord(sp, "from"))
            return Fail(sp, kTsParseErrorDragFrom);
        if (sp.parseexp(false, true, m_start) != kParseStatusNormal)
            return Fail(sp, kTsParseErrorDragStart);
        if (!SkipWord(sp, "to"))
            return Fail(sp, kTsParseErrorDragTo);
        if (sp.parseexp(false, true, m_end) != kParseStatusNormal)
            return Fail(sp, kTsParseErrorDragEnd);
        return ParseModifiers(*this, sp, m_modifiers);
    }

    void exec_ctxt(TsExecContext &ctxt) override
    {
        uint32_t t_button = 1;
        TsPoint t_start, t_end;
        // The button and both points are evaluated before anything is sent, so a bad end point
        // stops the command before a drag has begun.
        if (!ctxt.EvalOptionalExprAsUInt(m_button, 1, kTsExecErrorDragButton, t_button) ||
            !ctxt.EvalExprAsPoint(m_start, kTsExecErrorDragStart, t_start) ||
            !ctxt.EvalExprAsPoint(m_end, kTsExecErrorDragEnd, t_end))
            return;
        TsInterfaceExecDrag(ctxt, t_button, t_start, t_end, m_modifiers);
    }

private:
    TsExpression *m_button = nullptr;
    TsExpression *m_start = nullptr;
    TsExpression *m_end = nullptr;
    uint16_t m_modifiers = 0;
};

// type text [with modifiers]
class TsType : public TsStatement
{
public:
    ~TsType() override { delete m_text; }

    Parse_status parse(TsScriptPoint &sp) override
    {
        initpoint(sp);
        // The text is read first as a whole expression; only a "with" left after it introduces
        // modifier keys.
        if (sp.parseexp(false, true, m_text) != kParseStatusNormal)
            return Fail(sp, kTsParseErrorTypeText);
        return ParseModifiers(*this, sp, m_modifiers);
    }

    void exec_ctxt(TsExecContext &ctxt) override
    {
        TsAutoStringRef t_text;
        if (!ctxt.EvalExprAsStringRef(m_text, kTsExecErrorTypeText, t_text.Out()))
            return;
        TsInterfaceExecType(ctxt, t_text.Get(), m_modifiers);
    }

private:
    TsExpression *m_text = nullptr;
    uint16_t m_modifiers = 0;
};

// focus [on] (nothing | object)
class TsFocus : public TsStatement
{
public:
    ~TsFocus() override { delete m_object; }

    Parse_status parse(TsScriptPoint &sp) override
    {
        initpoint(sp);
        SkipWord(sp, "on");
        // Tested before a chunk is tried. It leaves m_object null, and that null is how exec_ctxt
        // knows to take the focus away.
        if (SkipWord(sp, "nothing"))
            return kParseStatusNormal;
        // Held by the member before it is parsed, so the destructor frees it if the parse fails.
        // That statement must not be run, since its m_object is no longer null but holds an
        // unfinished chunk.
        m_object = new TsChunk(false);
        if (m_object == nullptr || m_object->parse(sp, false) != kParseStatusNormal)
            return Fail(sp, kTsParseErrorFocusObject);
        return kParseStatusNormal;
    }

    void exec_ctxt(TsExecContext &ctxt) override
    {
        if (m_object == nullptr)
        {
            TsInterfaceExecFocusOnNothing(ctxt);
            return;
        }
        TsObject *t_object = nullptr;
        uint32_t t_part = 0;
        // A chunk that finds nothing and an object that is not a control, such as a stack, end in
        // the same error.
        if (!m_object->getobj(ctxt, t_object, t_part, true) || !IsControl(t_object))
        {
            ctxt.LegacyThrow(kTsExecErrorFocusNotControl);
            return;
        }
        TsInterfaceExecFocusOn(ctxt, t_object);
    }

private:
    TsChunk *m_object = nullptr;
};

// grab control [and control ...]: the first control follows the pointer.
class TsGrab : public TsStatement
{
public:
    ~TsGrab() override { clear(); }

    Parse_status parse(TsScriptPoint &sp) override
    {
        initpoint(sp);
        for (;;)
        {
            // Checked before a chunk is made, so the index below stays within 0 to 15. Sixteen
            // targets parse; an "and" after the sixteenth comes back here with m_count at 16 and
            // fails.
            if (m_count == kMaxTargets)
                return Fail(sp, kTsParseErrorGrabTarget);
            TsChunk *t_target = new TsChunk(false);
            if (t_target == nullptr)
                return Fail(sp, kTsParseErrorGrabTarget);
            // Counted before it is parsed, so clear also frees a target whose parse fails.
            m_targets[m_count++] = t_target;
            if (t_target->parse(sp, false) != kParseStatusNormal)
                return Fail(sp, kTsParseErrorGrabTarget);
            // Each "and" asks for one more target, so a trailing "and" with nothing after it is an
            // error. The first target without one ends the statement.
            if (!SkipWord(sp, "and"))
                return kParseStatusNormal;
        }
    }

    void exec_ctxt(TsExecContext &ctxt) override
    {
        TsObject *t_object = nullptr;
        uint32_t t_part = 0;
        // The count is tested first because m_targets[0] is null until a target has been read.
        if (m_count == 0 || !m_targets[0]->getobj(ctxt, t_object, t_part, true) || !IsControl(t_object))
        {
            ctxt.LegacyThrow(kTsExecErrorGrabNotControl);
            return;
        }
        TsInterfaceExecGrab(ctxt, t_object);
    }

private:
    // Only the first target is grabbed; the others are read and kept for
    // the syntax's sake, a few at most.
    static constexpr uindex_t kMaxTargets = 16;
    // Frees the first m_count entries, the only ones filled. Setting the count back to 0 keeps a
    // second call from deleting them again.
    void clear()
    {
        for (uindex_t i = 0; i < m_count; i++)
            delete m_targets[i];
        m_count = 0;
    }
    TsChunk *m_targets[kMaxTargets] = {};
    uindex_t m_count = 0;
};

// The word after "with" that reply and request skip.
void SkipWithWord(TsScriptPoint &sp)
{
    // Takes one word at most: the chain stops at the first match, and "new" is tried only when the
    // other four are absent. With none of them present nothing is read, and the expression follows
    // "with" directly.
    if (!SkipWord(sp, "callback") && !SkipWord(sp, "empty") && !SkipWord(sp, "keyword") &&
        !SkipWord(sp, "message"))
        SkipWord(sp, "new");
}

// reply [error | dialog | dialogs] text [with [keyword] keyword]
class TsReply : public TsStatement
{
public:
    ~TsReply() override
    {
        delete m_text;
        delete m_keyword;
    }

    Parse_status parse(TsScriptPoint &sp) override
    {
        initpoint(sp);
        // The three words mean the same here: each sets m_error, so "reply dialog" runs as "reply
        // error" does.
        if (SkipWord(sp, "error") || SkipWord(sp, "dialog") || SkipWord(sp, "dialogs"))
            m_error = true;
        if (sp.parseexp(false, true, m_text) != kParseStatusNormal)
            return Fail(sp, kTsParseErrorReplyText);
        // A keyword is accepted after the error form too, but exec_ctxt returns before it
        // evaluates one there.
        if (SkipWord(sp, "with"))
        {
            SkipWithWord(sp);
            if (sp.parseexp(false, true, m_keyword) != kParseStatusNormal)
                return Fail(sp, kTsParseErrorReplyKeyword);
        }
        return kParseStatusNormal;
    }

    void exec_ctxt(TsExecContext &ctxt) override
    {
        TsAutoStringRef t_text;
        if (!ctxt.EvalExprAsStringRef(m_text, kTsExecErrorReplyText, t_text.Out()))
            return;
        if (m_error)
        {
            TsScriptingExecReplyError(ctxt, t_text.Get());
            return;
        }
        TsAutoStringRef t_keyword;
        // The optional form is needed because m_keyword is null when no "with" was written.
        if (!ctxt.EvalOptionalExprAsNullableStringRef(m_keyword, kTsExecErrorReplyKeyword, t_keyword.Out()))
            return;
        TsScriptingExecReply(ctxt, t_text.Get(), t_keyword.Get());
    }

private:
    TsExpression *m_text = nullptr;
    TsExpression *m_keyword = nullptr;
    bool m_error = false;
};

// request (ae | appleevent) item [with [keyword] keyword];
// request question [from] [of] [program | application | process] program
class TsRequest : public TsStatement
{
public:
    ~TsRequest() override
    {
        delete m_question_or_keyword;
        delete m_program;
    }

    Parse_status parse(TsScriptPoint &sp) override
    {
        initpoint(sp);
        // This word alone picks the form. Without it the statement is a question to a program,
        // which must be named.
        if (SkipWord(sp, "ae") || SkipWord(sp, "appleevent"))
        {
            Char_class t_class;
            if (sp.next(t_class) != kParseStatusNormal)
                return Fail(sp, kTsParseErrorRequestNoItem);
            const LT *t_row = nullptr;
            // The item must be written as a plain word: a quoted one is refused before the lookup,
            // even if its text would match a row of ae_table.
            if (t_class == kCharClassQuote || sp.lookup(ae_table, t_row) != kParseStatusNormal || t_row == nullptr)
                return Fail(sp, kTsParseErrorRequestItem);
            // A code other than 0 also marks the statement as the Apple event form, so no row of
            // ae_table may carry 0. Such a row would send exec_ctxt to the program form with
            // m_program null.
            m_item = t_row->code;
            if (SkipWord(sp, "with"))
            {
                SkipWithWord(sp);
                if (sp.parseexp(false, true, m_question_or_keyword) != kParseStatusNormal)
                    return Fail(sp, kTsParseErrorRequestQuestion);
            }
            return kParseStatusNormal;
        }
        if (sp.parseexp(false, true, m_question_or_keyword) != kParseStatusNormal)
            return Fail(sp, kTsParseErrorRequestQuestion);
        // Each of these words is optional by itself, so "from", "of", "from of" or neither may
        // stand before the program.
        SkipWord(sp, "from");
        SkipWord(sp, "of");
        // At most one of the three kinds is skipped, and which one it was is not kept; the
        // program's name alone is passed on.
        if (!SkipWord(sp, "program") && !SkipWord(sp, "application"))
            SkipWord(sp, "process");
        if (sp.parseexp(false, true, m_program) != kParseStatusNormal)
            return Fail(sp, kTsParseErrorRequestProgram);
        return kParseStatusNormal;
    }

    void exec_ctxt(TsExecContext &ctxt) override
    {
        if (m_item != 0)
        {
            TsAutoStringRef t_keyword;
            // In this form the shared expression is the keyword, and it is null when no "with" was
            // written, hence the optional evaluation.
            if (!ctxt.EvalOptionalExprAsNullableStringRef(m_question_or_keyword, kTsExecErrorRequestKeyword,
                                                          t_keyword.Out()))
                return;
            TsScriptingExecRequestAppleEvent(ctxt, m_item, t_keyword.Get());
            return;
        }
        TsAutoStringRef t_question, t_program;
        // In the program form a successful parse has set both expressions, so both are evaluated
        // as required ones, the question first. Nothing is sent unless both succeed.
        if (!ctxt.EvalExprAsStringRef(m_question_or_keyword, kTsExecErrorRequestQuestion, t_question.Out()) ||
            !ctxt.EvalExprAsStringRef(m_program, kTsExecErrorRequestProgram, t_program.Out()))
            return;
        TsScriptingExecRequestFromProgram(ctxt, t_question.Get(), t_program.Get());
    }

private:
    // Its meaning follows m_item: the keyword, possibly null, when m_item is set, else the
    // question.
    TsExpression *m_question_or_keyword = nullptr;
    // Stays null in the Apple event form, which names no program.
    TsExpression *m_program = nullptr;
    uint16_t m_item = 0; // the Apple event item; 0 for the program form
};
} // namespace

// Gives a new statement, still to be parsed and owned by the caller, or null when the code is not
// one of these seven.
TsStatement *TsCommandsCreateInput(uint16_t p_code)
{
    switch (p_code)
    {
    case kTsStatementClick:
        return new TsClickCmd;
    case kTsStatementDrag:
        return new TsDrag;
    case kTsStatementType:
        return new TsType;
    case kTsStatementFocus:
        return new TsFocus;
    case kTsStatementGrab:
        return new TsGrab;
    case kTsStatementReply:
        return new TsReply;
    case kTsStatementRequest:
        return new TsRequest;
    default:
        return nullptr;
    }
}
