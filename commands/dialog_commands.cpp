// The dialog commands: answer (a message with buttons, or the file, folder,
// colour, effect, recording, printer and page setup choosers) and ask (a
// question, a password, or a file to save to). Each parses its clauses once
// and runs one operation of the Dialog module, which sets "it" and the
// result.

#include "commands/commands.h"
#include "commands/command_parse.h"

#include "exec/exec_dialog.h"
#include "exec/exec_multimedia.h"
#include "exec/exec_printing.h"
#include "exec/not_supported.h"
#include "foundation/foundation.h"
#include "script/error_codes.h"
#include "script/exec_context.h"
#include "script/expression.h"
#include "script/keyword_codes.h"
#include "script/keywords.h"
#include "script/statement_codes.h"
#include "script/tokenizer.h"
#include "system/system.h"

namespace
{
using TsCommandParse::Fail;
using TsCommandParse::SkipWord;

// [SECTION] Shared clauses

// A growing array of pointers in the foundation's memory; it frees the
// block, not what the pointers name.
template <typename T>
struct TsDialogList
{
    T *items = nullptr;
    uindex_t count = 0;

    TsDialogList() = default;
    TsDialogList(const TsDialogList &) = delete;
    TsDialogList &operator=(const TsDialogList &) = delete;
    ~TsDialogList() { TsMemoryDeleteArray(items); }

    [[nodiscard]] bool push(T p_item)
    {
        void *t_block = items;
        uindex_t t_count = count;
        if (!TsMemoryResizeArray(count + 1, sizeof(T), t_block, t_count))
            return false;
        items = static_cast<T *>(t_block);
        count = t_count;
        items[count - 1] = p_item;
        return true;
    }
    bool empty() const { return count == 0; }
};

// The operands a dialog command may hold; which are used depends on the
// dialog type.
struct TsDialogOperands
{
    TsExpression *prompt = nullptr;  // the prompt (every form but colour and the choosers without one)
    TsExpression *initial = nullptr; // the initial file or folder, the default answer, or the initial colour
    TsExpression *filter = nullptr;  // the file filter
    TsDialogList<TsExpression *> list; // the buttons, or the file types

    ~TsDialogOperands()
    {
        delete prompt;
        delete initial;
        delete filter;
        for (uindex_t i = 0; i < list.count; i++)
            delete list.items[i];
    }
};

// Parses one expression (one operand when [p_single]) into [r_exp];
// [p_error] when it does not parse.
Parse_status ParseOperand(TsScriptPoint &sp, bool p_single, TsExpression *&r_exp, Parse_errors p_error)
{
    if (sp.parseexp(p_single, true, r_exp) != kParseStatusNormal)
        return Fail(sp, p_error);
    return kParseStatusNormal;
}

// Reads the next token as a word of the dialog-type table: its code, or
// false (the token left unread) when it is none.
bool ParseDialogWord(TsScriptPoint &sp, uint32_t &r_code)
{
    Char_class t_class;
    if (sp.next(t_class) != kParseStatusNormal)
        return false;
    const LT *t_row = nullptr;
    if (sp.lookup(ask_table, t_row) == kParseStatusNormal && t_row != nullptr)
    {
        r_code = t_row->code;
        return true;
    }
    sp.backup();
    return false;
}

// The file clause of answer and ask: prompt, then "with" an initial file,
// then "with" "filter" and a filter or "with" "type" and types joined by
// "or" "type(s)"; for answer also "of type" and a filter.
Parse_status ParseFileClause(TsScriptPoint &sp, TsDialogOperands &x_operands, bool p_answer)
{
    Parse_errors t_error = p_answer ? kTsParseErrorAnswerOperand : kTsParseErrorAskOperand;
    if (ParseOperand(sp, false, x_operands.prompt, p_answer ? kTsParseErrorAnswerOperand : kTsParseErrorAskPrompt) !=
        kParseStatusNormal)
        return kParseStatusError;
    bool t_with = SkipWord(sp, "with");
    if (t_with)
    {
        // "with filter" and "with type" give no initial file.
        if (SkipWord(sp, "filter") || SkipWord(sp, "type"))
        {
            sp.backup();
            sp.backup();
        }
        else if (ParseOperand(sp, false, x_operands.initial, t_error) != kParseStatusNormal)
            return kParseStatusError;
        t_with = false;
    }
    if (SkipWord(sp, "with"))
    {
        if (SkipWord(sp, "filter"))
            return ParseOperand(sp, false, x_operands.filter, t_error);
        if (!SkipWord(sp, "type"))
            return Fail(sp, t_error);
        for (;;)
        {
            TsExpression *t_type = nullptr;
            Parse_status t_stat = ParseOperand(sp, true, t_type, t_error);
            if (!x_operands.list.push(t_type))
            {
                delete t_type;
                return kParseStatusError;
            }
            if (t_stat != kParseStatusNormal)
                return kParseStatusError;
            if (!SkipWord(sp, "or"))
                break;
            // An "or" without "type" after it ends the list.
            if (!SkipWord(sp, "type") && !SkipWord(sp, "types"))
                break;
        }
        return kParseStatusNormal;
    }
    if (p_answer && (SkipWord(sp, "of") || SkipWord(sp, "on")))
    {
        if (!SkipWord(sp, "type"))
            return Fail(sp, t_error);
        return ParseOperand(sp, false, x_operands.filter, t_error);
    }
    return kParseStatusNormal;
}

// The closing clauses of both: "titled" and a title, then "as" "sheet".
Parse_status ParseTitleAndSheet(TsScriptPoint &sp, TsExpression *&r_title, bool &r_sheet)
{
    if (SkipWord(sp, "titled") && ParseOperand(sp, false, r_title, kTsParseErrorAnswerTitle) != kParseStatusNormal)
        return kParseStatusError;
    if (SkipWord(sp, "as"))
    {
        if (!SkipWord(sp, "sheet"))
            return Fail(sp, kTsParseErrorAnswerOperand);
        r_sheet = true;
    }
    return kParseStatusNormal;
}

// Evaluates [p_exps] as strings into [r_values] (new references); false
// after raising [p_error].
// The strings of a statement's list, released with it.
struct TsDialogStrings : TsDialogList<TsStringRef>
{
    ~TsDialogStrings()
    {
        for (uindex_t i = 0; i < count; i++)
            TsValueRelease(items[i]);
    }
};

bool EvalStrings(TsExecContext &ctxt, const TsDialogList<TsExpression *> &p_exps, Exec_errors p_error,
                 TsDialogStrings &r_values)
{
    for (uindex_t i = 0; i < p_exps.count; i++)
    {
        TsStringRef t_value = nullptr;
        if (!ctxt.EvalExprAsStringRef(p_exps.items[i], p_error, t_value))
            return false;
        if (!r_values.push(t_value))
        {
            TsValueRelease(t_value);
            ctxt.SetExecStat(ES_ERROR);
            return false;
        }
    }
    return true;
}

// An initial file or folder made absolute; kTsExecErrorFilterPiece (the
// number filter shares) when it cannot be. An absent one stays absent.
bool ResolveInitial(TsExecContext &ctxt, TsAutoStringRef &x_path)
{
    if (x_path.Get() == nullptr)
        return true;
    TsAutoStringRef t_resolved;
    if (!TsS_resolvepath(x_path, t_resolved.Out()))
    {
        ctxt.LegacyThrow(kTsExecErrorFilterPiece);
        return false;
    }
    x_path.Reset(t_resolved.Take());
    return true;
}

// [SECTION] answer

class TsAnswer : public TsStatement
{
public:
    ~TsAnswer() override { delete m_title; }

    Parse_status parse(TsScriptPoint &sp) override
    {
        initpoint(sp);
        uint32_t t_code = kTsDialogTypePlain;
        if (ParseDialogWord(sp, t_code))
        {
            if (t_code == kTsAskWordPage)
            {
                if (!SkipWord(sp, "setup"))
                    return Fail(sp, kTsParseErrorAnswerPage);
                t_code = kTsDialogTypePageSetup;
            }
            // The words that name no dialog of answer.
            else if (t_code == kTsAskWordSheet || t_code == kTsAskWordTypes || t_code == kTsAskWordSetup ||
                     t_code == kTsAskWordHint)
                return Fail(sp, kTsParseErrorAnswerOperand);
            m_type = t_code;
        }
        Parse_status t_stat = kParseStatusNormal;
        switch (m_type)
        {
        case kTsDialogTypeColor:
            if (SkipWord(sp, "with"))
                t_stat = ParseOperand(sp, false, m_operands.initial, kTsParseErrorAnswerOperand);
            break;
        case kTsDialogTypeEffect:
        case kTsDialogTypePrinter:
        case kTsDialogTypeRecord:
        case kTsDialogTypePageSetup:
            break;
        case kTsDialogTypeFile:
        case kTsDialogTypeFiles:
            t_stat = ParseFileClause(sp, m_operands, true);
            break;
        case kTsDialogTypeFolder:
            t_stat = ParseOperand(sp, false, m_operands.prompt, kTsParseErrorAnswerOperand);
            if (t_stat == kParseStatusNormal && SkipWord(sp, "with"))
                t_stat = ParseOperand(sp, false, m_operands.initial, kTsParseErrorAnswerOperand);
            break;
        default:
            t_stat = parsemessage(sp);
            break;
        }
        if (t_stat != kParseStatusNormal)
            return kParseStatusError;
        return ParseTitleAndSheet(sp, m_title, m_sheet);
    }

    void exec_ctxt(TsExecContext &ctxt) override
    {
        TsAutoStringRef t_title;
        if (!ctxt.EvalOptionalExprAsStringRef(m_title, kTsEmptyString, kTsExecErrorAnswerTitle, t_title.Out()))
            return;
        switch (m_type)
        {
        case kTsDialogTypeColor: execcolor(ctxt, t_title); return;
        case kTsDialogTypeEffect: TsMultimediaExecAnswerEffect(ctxt); return;
        case kTsDialogTypeRecord: TsMultimediaExecAnswerRecord(ctxt); return;
        case kTsDialogTypePrinter: TsPrintingExecAnswerPrinter(ctxt, m_sheet); return;
        case kTsDialogTypePageSetup: TsPrintingExecAnswerPageSetup(ctxt, m_sheet); return;
        case kTsDialogTypeFile:
        case kTsDialogTypeFiles: execfile(ctxt, t_title); return;
        case kTsDialogTypeFolder: execfolder(ctxt, t_title); return;
        default: execmessage(ctxt, t_title); return;
        }
    }

private:
    // The message clause: a prompt, then "with" and buttons joined by "or"
    // or "and", each one operand.
    Parse_status parsemessage(TsScriptPoint &sp)
    {
        if (ParseOperand(sp, false, m_operands.prompt, kTsParseErrorAnswerOperand) != kParseStatusNormal)
            return kParseStatusError;
        if (!SkipWord(sp, "with"))
            return kParseStatusNormal;
        do
        {
            TsExpression *t_button = nullptr;
            Parse_status t_stat = ParseOperand(sp, true, t_button, kTsParseErrorAnswerOperand);
            if (!m_operands.list.push(t_button))
            {
                delete t_button;
                return kParseStatusError;
            }
            if (t_stat != kParseStatusNormal)
                return kParseStatusError;
        } while (SkipWord(sp, "or") || SkipWord(sp, "and"));
        return kParseStatusNormal;
    }

    void execcolor(TsExecContext &ctxt, TsStringRef p_title)
    {
        // An initial value that is no colour is recorded and dropped.
        TsColor t_storage;
        TsColor *t_initial = &t_storage;
        if (!ctxt.TryToEvalOptionalExprAsColor(m_operands.initial, nullptr, kTsExecErrorAnswerFileOperand, t_initial))
            return;
        TsDialogExecAnswerColor(ctxt, t_initial, p_title, m_sheet);
    }

    void execfile(TsExecContext &ctxt, TsStringRef p_title)
    {
        TsAutoStringRef t_prompt, t_initial, t_filter;
        if (!ctxt.EvalOptionalExprAsStringRef(m_operands.prompt, kTsEmptyString, kTsExecErrorAnswerFileOperand,
                                              t_prompt.Out()) ||
            !ctxt.EvalOptionalExprAsNullableStringRef(m_operands.initial, kTsExecErrorAnswerFileOperand,
                                                      t_initial.Out()) ||
            !ctxt.EvalOptionalExprAsStringRef(m_operands.filter, kTsEmptyString, kTsExecErrorAnswerFileOperand,
                                              t_filter.Out()))
            return;
        TsDialogStrings t_types;
        bool t_ok = EvalStrings(ctxt, m_operands.list, kTsExecErrorAnswerFileOperand, t_types) &&
                    ResolveInitial(ctxt, t_initial);
        bool t_several = m_type == kTsDialogTypeFiles;
        if (t_ok && !t_types.empty())
            TsDialogExecAnswerFileWithTypes(ctxt, t_several, t_prompt, t_initial, t_types.items,
                                            t_types.count, p_title, m_sheet);
        else if (t_ok)
            TsDialogExecAnswerFileWithFilter(ctxt, t_several, t_prompt, t_initial, t_filter, p_title, m_sheet);
    }

    void execfolder(TsExecContext &ctxt, TsStringRef p_title)
    {
        TsAutoStringRef t_prompt, t_initial;
        if (!ctxt.EvalOptionalExprAsNullableStringRef(m_operands.prompt, kTsExecErrorAnswerFileOperand,
                                                      t_prompt.Out()) ||
            !ctxt.EvalOptionalExprAsNullableStringRef(m_operands.initial, kTsExecErrorAnswerFileOperand,
                                                      t_initial.Out()) ||
            !ResolveInitial(ctxt, t_initial))
            return;
        TsDialogExecAnswerFolder(ctxt, false, t_prompt, t_initial, p_title, m_sheet);
    }

    void execmessage(TsExecContext &ctxt, TsStringRef p_title)
    {
        TsAutoStringRef t_prompt;
        if (!ctxt.EvalOptionalExprAsNullableStringRef(m_operands.prompt, kTsExecErrorAnswerPrompt, t_prompt.Out()))
            return;
        TsDialogStrings t_buttons;
        if (EvalStrings(ctxt, m_operands.list, kTsExecErrorAnswerPrompt, t_buttons))
            TsDialogExecAnswerNotify(ctxt, m_type, t_prompt, t_buttons.items, t_buttons.count, p_title,
                                     m_sheet);
    }

    uint32_t m_type = kTsDialogTypePlain;
    TsExpression *m_title = nullptr;
    bool m_sheet = false;
    TsDialogOperands m_operands;
};

// [SECTION] ask

class TsAsk : public TsStatement
{
public:
    ~TsAsk() override { delete m_title; }

    Parse_status parse(TsScriptPoint &sp) override
    {
        initpoint(sp);
        uint32_t t_code = kTsDialogTypePlain;
        if (ParseDialogWord(sp, t_code))
        {
            // The words that name no dialog of ask.
            if (TsDialogTypeName(t_code) == nullptr)
                return Fail(sp, kTsParseErrorAskPrompt);
            m_type = t_code;
        }
        Parse_status t_stat;
        switch (m_type)
        {
        case kTsDialogTypePlain:
        case kTsDialogTypeError:
        case kTsDialogTypeInformation:
        case kTsDialogTypeQuestion:
        case kTsDialogTypeWarning:
            t_stat = parsequestion(sp);
            break;
        case kTsDialogTypeFile:
            t_stat = ParseFileClause(sp, m_operands, false);
            break;
        case kTsDialogTypePassword:
            if (SkipWord(sp, "clear"))
                m_type = kTsDialogTypeClear;
            t_stat = parsequestion(sp);
            break;
        default:
            // Any other word starts the prompt; its type stays.
            sp.backup();
            t_stat = parsequestion(sp);
            break;
        }
        if (t_stat != kParseStatusNormal)
            return kParseStatusError;
        return ParseTitleAndSheet(sp, m_title, m_sheet);
    }

    void exec_ctxt(TsExecContext &ctxt) override
    {
        TsAutoStringRef t_title;
        if (!ctxt.EvalOptionalExprAsNullableStringRef(m_title, kTsExecErrorAnswerTitle, t_title.Out()))
            return;
        if (m_type == kTsDialogTypeFile)
        {
            execfile(ctxt, t_title);
            return;
        }
        TsAutoStringRef t_prompt, t_default;
        if (!ctxt.EvalOptionalExprAsNullableStringRef(m_operands.prompt, kTsExecErrorAskOperand, t_prompt.Out()) ||
            !ctxt.EvalOptionalExprAsNullableStringRef(m_operands.initial, kTsExecErrorAskOperand, t_default.Out()))
            return;
        if (m_type == kTsDialogTypeClear || m_type == kTsDialogTypePassword)
            TsDialogExecAskPassword(ctxt, m_type == kTsDialogTypeClear, t_prompt, t_default, m_hint, t_title,
                                    m_sheet);
        else
            TsDialogExecAskQuestion(ctxt, m_type, t_prompt, t_default, m_hint, t_title, m_sheet);
    }

private:
    // The question clause: a prompt, then "with", an optional "hint", and
    // the default answer.
    Parse_status parsequestion(TsScriptPoint &sp)
    {
        bool t_prompt_ok = sp.parseexp(false, true, m_operands.prompt) == kParseStatusNormal;
        if (SkipWord(sp, "with"))
        {
            m_hint = SkipWord(sp, "hint");
            if (sp.parseexp(false, true, m_operands.initial) != kParseStatusNormal)
                return Fail(sp, kTsParseErrorAskOperand);
        }
        if (!t_prompt_ok)
            return Fail(sp, kTsParseErrorAskPrompt);
        return kParseStatusNormal;
    }

    void execfile(TsExecContext &ctxt, TsStringRef p_title)
    {
        TsAutoStringRef t_prompt, t_initial, t_filter;
        if (!ctxt.EvalOptionalExprAsNullableStringRef(m_operands.prompt, kTsExecErrorAnswerFileOperand,
                                                      t_prompt.Out()) ||
            !ctxt.EvalOptionalExprAsNullableStringRef(m_operands.initial, kTsExecErrorAnswerFileOperand,
                                                      t_initial.Out()) ||
            !ctxt.EvalOptionalExprAsNullableStringRef(m_operands.filter, kTsExecErrorAnswerFileOperand,
                                                      t_filter.Out()) ||
            !ResolveInitial(ctxt, t_initial))
            return;
        TsDialogStrings t_types;
        if (EvalStrings(ctxt, m_operands.list, kTsExecErrorAnswerFileOperand, t_types))
        {
            if (!t_types.empty())
                TsDialogExecAskFileWithTypes(ctxt, t_prompt, t_initial, t_types.items, t_types.count,
                                             p_title, m_sheet);
            else if (t_filter.Get() != nullptr)
                TsDialogExecAskFileWithFilter(ctxt, t_prompt, t_initial, t_filter, p_title, m_sheet);
            else
                TsDialogExecAskFile(ctxt, t_prompt, t_initial, p_title, m_sheet);
        }
    }

    uint32_t m_type = kTsDialogTypePlain;
    TsExpression *m_title = nullptr;
    bool m_sheet = false;
    bool m_hint = false;
    TsDialogOperands m_operands;
};

} // namespace

TsStatement *TsCommandsCreateDialog(uint16_t p_code)
{
    switch (p_code)
    {
    case kTsStatementAnswer: return new TsAnswer;
    case kTsStatementAsk: return new TsAsk;
    default: return nullptr;
    }
}
