// The Dialog module: answer and ask through the project's dialog stacks,
// opened modally over a request left in the dialog data, the system's file,
// folder and colour choosers where the platform offers them, and the
// colour dialog's custom colours.

#include "exec/exec_dialog.h"

#include "objects/card.h"
#include "objects/names.h"
#include "objects/object.h"
#include "objects/stack.h"
#include "objects/stack_list.h"
#include "script/error_codes.h"
#include "script/run_flags.h"
#include "script/securemode_checks.h"
#include "script/variable.h"
#include "startup/engine_globals.h"
#include "startup/interface_globals.h"
#include "startup/uidc.h"
#include "system/system.h"

#include <cstdio>
#include <vector>

const TsDialogSystemHooks *Tsdialogsystemhooks = nullptr;

// [SECTION] Names

static const char *const s_dialog_types[kTsDialogTypeNamedCount] = {
    "plain",  "clear",       "color",    "effect",  "error",    "file",   "folder", "information",
    "password", "printer", "program", "question", "record", "titled", "warning",
};

// The longest the modal loop waits for an event at one time, in seconds.
static constexpr double kTsDialogWaitSeconds = 10.0;

const char *TsDialogTypeName(uint32_t p_type)
{
    return p_type < kTsDialogTypeNamedCount ? s_dialog_types[p_type] : nullptr;
}

// The result text of a cancelled dialog.
static const char *const kTsDialogCancel = "Cancel";

// [SECTION] Running a dialog stack

namespace
{

// Fails the statement without an error number.
void DialogFail(TsExecContext &ctxt)
{
    ctxt.SetExecStat(ES_ERROR);
}

// The request "<command> <dialog>" with each argument after a NUL.
bool DialogBuildRequest(const char *p_command, TsNameRef p_dialog, const TsStringRef *p_args, uindex_t p_count,
                        TsStringRef &r_request)
{
    TsAutoStringRef t_request;
    if (!TsStringFormat(t_request.Out(), "%s %@", p_command, TsNameGetString(p_dialog)))
        return false;
    TsAutoStringRef t_mutable;
    if (!TsStringMutableCopy(t_request, t_mutable.Out()))
        return false;
    for (uindex_t i = 0; i < p_count; i++)
        if (!TsStringAppendChar(t_mutable, 0) || (p_args[i] != nullptr && !TsStringAppend(t_mutable, p_args[i])))
            return false;
    return TsStringCopyAndRelease(t_mutable.Take(), r_request);
}

// Whether anything could still close a dialog left open: a pending message
// or timer, a move, a run-loop action, or a window that takes input.
// Without any, a modal loop would wait for ever.
bool DialogCanStillClose()
{
    if (Tsscreen == nullptr)
        return false;
    return Tsscreen->getpendingcount() != 0 || Tsscreen->hasmoves() || Tsscreen->HasRunloopActions() ||
           Tsscreen->haseventwindows();
}

// Opens [p_stack] as a modal dialog over [p_parent] (when given) with its
// open messages and waits until it has closed. A dialog that nothing can
// close any more (no input, nothing pending) is closed here, its dialog
// data as it was left. False when a pre-open or open handler failed.
bool DialogRunModal(TsStack *p_stack, TsStack *p_parent)
{
    TsObjectHandle *t_handle = p_stack->gethandle();
    if (t_handle == nullptr)
        return false;
    const TsRectangle &t_over = p_parent != nullptr ? p_parent->getrect() : p_stack->getrect();
    bool t_ok = p_stack->openrect(t_over, kTsStackModeModal, nullptr, 0, 0);
    auto t_is_open = [&]() {
        TsStack *t_stack = t_handle->Exists() ? TsStackFromObject(t_handle->Get()) : nullptr;
        return t_stack != nullptr && t_stack->getopencount() != 0 && t_stack->getmode() == kTsStackModeModal;
    };
    while (t_ok && t_is_open() && !Tsquit && DialogCanStillClose())
        if (Tsscreen->wait(kTsDialogWaitSeconds, true, true))
            break;
    if (t_is_open())
        TsStackFromObject(t_handle->Get())->close();
    if (t_handle->Exists())
        TsStackFromObject(t_handle->Get())->setmode(0);
    t_handle->Release();
    return t_ok;
}

// The dialog stack run shared by answer and ask.
bool DialogRunStack(TsExecContext &ctxt, const char *p_command, TsNameRef p_stack, TsNameRef p_dialog,
                    const TsStringRef *p_args, uindex_t p_count, TsStringRef &r_reply)
{
    TsAutoStringRef t_request;
    if (!DialogBuildRequest(p_command, p_dialog, p_args, p_count, t_request.Out()) || Tsdialogdata == nullptr ||
        !Tsdialogdata->setvalueref(t_request))
    {
        DialogFail(ctxt);
        return false;
    }
    TsObject *t_object = ctxt.GetObject();
    TsStack *t_here = t_object != nullptr ? TsStackFromObject(t_object->getstack()) : nullptr;
    TsStack *t_dialog = t_here != nullptr ? t_here->findstackname(p_stack) : nullptr;

    bool t_old_trace = Tstrace;
    Tstrace = false;
    bool t_ok = true;
    if (t_dialog != nullptr)
    {
        TsStack *t_default = TsStackFromObject(Tsdefaultstackptr);
        TsStack *t_parent = (t_default != nullptr && t_default->getopencount() != 0) || Tstopstackptr == nullptr
                                ? t_default
                                : Tstopstackptr;
        t_ok = DialogRunModal(t_dialog, t_parent);
    }
    Tstrace = t_old_trace;

    TsAutoValue t_data;
    TsAutoStringRef t_reply;
    if (!t_ok || !Tsdialogdata->copyasvalueref(t_data.Out()) || !ctxt.ConvertToString(t_data, t_reply.Out()))
    {
        DialogFail(ctxt);
        return false;
    }
    r_reply = t_reply.Take();
    return true;
}

// A name made from [p_text]; false when it cannot be made.
bool DialogName(const char *p_text, TsAutoNameRef &r_name)
{
    return TsNameCreateWithCString(p_text, r_name.Out());
}

// "it" and the result after a dialog: [p_reply] into "it" with an empty
// result, or, when [p_cancelled], "it" empty and the result "Cancel".
void DialogAnswer(TsExecContext &ctxt, TsStringRef p_reply, bool p_cancelled)
{
    if (p_cancelled)
    {
        ctxt.SetItToEmpty();
        ctxt.SetTheResultToStaticCString(kTsDialogCancel);
        return;
    }
    ctxt.SetItToValue(p_reply);
    ctxt.SetTheResultToEmpty();
}

// The dialog name of a message or question of [p_type]; a type without a
// name has no dialog and is refused.
bool DialogTypeName(TsExecContext &ctxt, uint32_t p_type, const char *p_command, TsAutoNameRef &r_name)
{
    const char *t_name = TsDialogTypeName(p_type);
    if (t_name == nullptr)
    {
        char t_text[64];
        snprintf(t_text, sizeof(t_text), "%s: no dialog of this type", p_command);
        TsAutoStringRef t_hint;
        if (TsStringCreateWithCString(t_text, t_hint.Out()))
            ctxt.LegacyThrow(kTsExecErrorUnnumbered, t_hint);
        else
            ctxt.LegacyThrow(kTsExecErrorUnnumbered);
        return false;
    }
    if (!DialogName(t_name, r_name))
    {
        DialogFail(ctxt);
        return false;
    }
    return true;
}

// "true" when [p_prompt] does not read left to right, else "false".
TsStringRef DialogDirectionFlag(TsStringRef p_prompt)
{
    bool t_ltr = p_prompt == nullptr || TsStringResolvesLeftToRight(p_prompt);
    return t_ltr ? kTsFalseString : kTsTrueString;
}

// The type entries: every given type split at line feeds, joined again by
// line feeds (each line one entry, in order).
bool DialogJoinTypes(const TsStringRef *p_types, uindex_t p_count, TsStringRef &r_joined)
{
    TsAutoStringRef t_joined;
    if (!TsStringCreateMutable(0, t_joined.Out()))
        return false;
    for (uindex_t i = 0; i < p_count; i++)
    {
        if (i != 0 && !TsStringAppendChar(t_joined, '\n'))
            return false;
        if (p_types[i] != nullptr && !TsStringAppend(t_joined, p_types[i]))
            return false;
    }
    return TsStringCopyAndRelease(t_joined.Take(), r_joined);
}

// The type entries as separate strings: every given type split at line
// feeds, each line one entry, in order.
bool DialogSplitTypes(const TsStringRef *p_types, uindex_t p_count, std::vector<TsAutoStringRef> &r_entries,
                      std::vector<TsStringRef> &r_refs)
{
    TsAutoStringRef t_joined;
    if (!DialogJoinTypes(p_types, p_count, t_joined.Out()))
        return false;
    if (p_count == 0)
        return true;
    uindex_t t_length = TsStringGetLength(t_joined), t_start = 0;
    std::vector<TsRange> t_ranges;
    for (;;)
    {
        uindex_t t_end = 0;
        if (!TsStringFirstIndexOfChar(t_joined, '\n', t_start, kTsUnicodeCompareOptionExact, t_end))
            t_end = t_length;
        t_ranges.push_back(TsRange{t_start, t_end - t_start});
        if (t_end >= t_length)
            break;
        t_start = t_end + 1;
    }
    r_entries = std::vector<TsAutoStringRef>(t_ranges.size());
    for (size_t i = 0; i < t_ranges.size(); i++)
    {
        if (!TsStringCopySubstring(t_joined, t_ranges[i], r_entries[i].Out()))
            return false;
        r_refs.push_back(r_entries[i]);
    }
    return true;
}

// The file and folder choosers of answer: "File Selector" as [p_dialog]
// with [p_args]; an empty reply is cancelled.
void DialogAnswerSelector(TsExecContext &ctxt, const char *p_dialog, const TsStringRef *p_args, uindex_t p_count)
{
    if (!ctxt.EnsureDiskAccessIsAllowed())
        return;
    TsAutoNameRef t_stack, t_dialog;
    if (!DialogName("File Selector", t_stack) || !DialogName(p_dialog, t_dialog))
    {
        DialogFail(ctxt);
        return;
    }
    TsAutoStringRef t_reply;
    if (!TsDialogExecCustomAnswerDialog(ctxt, t_stack, t_dialog, false, p_args, p_count, t_reply.Out()))
        return;
    DialogAnswer(ctxt, t_reply, TsStringIsEmpty(t_reply));
}

// The save-file chooser of ask: "File Selector" for ask as dialog "file".
void DialogAskSelector(TsExecContext &ctxt, const TsStringRef *p_args, uindex_t p_count)
{
    if (!ctxt.EnsureDiskAccessIsAllowed())
        return;
    TsAutoNameRef t_stack, t_dialog;
    if (!DialogName("File Selector", t_stack) || !DialogName("file", t_dialog))
    {
        DialogFail(ctxt);
        return;
    }
    bool t_cancelled = false;
    TsAutoStringRef t_reply;
    if (!TsDialogExecCustomAskDialog(ctxt, t_stack, t_dialog, false, p_args, p_count, t_cancelled, t_reply.Out()))
        return;
    DialogAnswer(ctxt, t_reply, t_cancelled);
}

// A question of ask: "Ask Dialog" as [p_dialog] with [p_args].
void DialogAskQuestion(TsExecContext &ctxt, TsNameRef p_dialog, bool p_sheet, const TsStringRef *p_args,
                       uindex_t p_count)
{
    TsAutoNameRef t_stack;
    if (!DialogName("Ask Dialog", t_stack))
    {
        DialogFail(ctxt);
        return;
    }
    bool t_cancelled = false;
    TsAutoStringRef t_reply;
    if (!TsDialogExecCustomAskDialog(ctxt, t_stack, p_dialog, p_sheet, p_args, p_count, t_cancelled,
                                     t_reply.Out()))
        return;
    DialogAnswer(ctxt, t_reply, t_cancelled);
}

// The system's file and folder choosers when they are to be used.
const TsDialogSystemHooks *DialogSystemFiles()
{
    const TsDialogSystemHooks *t_hooks = Tsdialogsystemhooks;
    return TssystemFS && t_hooks != nullptr && t_hooks->has_file_dialogs() ? t_hooks : nullptr;
}

// The options word of a system chooser.
uint32_t DialogSystemOptions(bool p_sheet, bool p_several)
{
    return (p_sheet ? 0x01 : 0) | (p_several ? 0x02 : 0);
}

// "it" and the result after a system chooser: the paths and the chosen
// type (or an empty result), or, with no paths, "it" empty and "Cancel".
// Takes over both references.
void DialogAnswerSystem(TsExecContext &ctxt, TsStringRef p_paths, TsStringRef p_type)
{
    TsAutoStringRef t_paths(p_paths), t_type(p_type);
    if (t_paths == nullptr)
    {
        DialogAnswer(ctxt, nullptr, true);
        return;
    }
    ctxt.SetItToValue(t_paths);
    if (t_type != nullptr)
        ctxt.SetTheResultToValue(t_type);
    else
        ctxt.SetTheResultToEmpty();
}

} // namespace

bool TsDialogExecCustomAnswerDialog(TsExecContext &ctxt, TsNameRef p_stack, TsNameRef p_dialog, bool p_sheet,
                                    const TsStringRef *p_args, uindex_t p_count, TsStringRef &r_reply)
{
    // Without windows no stack can be a sheet: the dialog is modal.
    (void)p_sheet;
    return DialogRunStack(ctxt, "answer", p_stack, p_dialog, p_args, p_count, r_reply);
}

bool TsDialogExecCustomAskDialog(TsExecContext &ctxt, TsNameRef p_stack, TsNameRef p_dialog, bool p_sheet,
                                 const TsStringRef *p_args, uindex_t p_count, bool &r_cancelled,
                                 TsStringRef &r_reply)
{
    (void)p_sheet;
    if (!DialogRunStack(ctxt, "ask", p_stack, p_dialog, p_args, p_count, r_reply))
        return false;
    r_cancelled = TsStringGetLength(r_reply) == 1 && TsStringGetCharAtIndex(r_reply, 0) == 0;
    return true;
}

// [SECTION] answer

void TsDialogExecAnswerColor(TsExecContext &ctxt, const TsColor *p_initial, TsStringRef p_title, bool p_sheet)
{
    const TsDialogSystemHooks *t_hooks = Tsdialogsystemhooks;
    if (TssystemCS && t_hooks != nullptr && t_hooks->has_color_dialog())
    {
        bool t_chosen = false;
        TsColor t_color = {};
        if (!t_hooks->answer_color(p_title, p_initial != nullptr ? *p_initial : Tspencolor, p_sheet, t_chosen,
                                   t_color))
        {
            DialogFail(ctxt);
            return;
        }
        if (!t_chosen)
        {
            DialogAnswer(ctxt, nullptr, true);
            return;
        }
        TsAutoStringRef t_text;
        if (!TsStringFormat(t_text.Out(), "%d,%d,%d", t_color.red >> 8, t_color.green >> 8, t_color.blue >> 8))
        {
            DialogFail(ctxt);
            return;
        }
        DialogAnswer(ctxt, t_text, false);
        return;
    }
    TsAutoStringRef t_initial;
    bool t_made = p_initial != nullptr ? TsStringFormat(t_initial.Out(), "%d,%d,%d", p_initial->red >> 8,
                                                        p_initial->green >> 8, p_initial->blue >> 8)
                                       : TsStringCopy(kTsEmptyString, t_initial.Out());
    TsAutoNameRef t_stack, t_dialog;
    if (!t_made || !DialogName("Color Chooser", t_stack) || !DialogName("color", t_dialog))
    {
        DialogFail(ctxt);
        return;
    }
    TsStringRef t_args[2] = {p_title, t_initial};
    TsAutoStringRef t_reply;
    if (!TsDialogExecCustomAnswerDialog(ctxt, t_stack, t_dialog, p_sheet, t_args, 2, t_reply.Out()))
        return;
    DialogAnswer(ctxt, t_reply, TsStringIsEmpty(t_reply));
}

void TsDialogExecAnswerFile(TsExecContext &ctxt, bool p_several, TsStringRef p_prompt, TsStringRef p_initial,
                            TsStringRef p_title, bool p_sheet)
{
    TsDialogExecAnswerFileWithFilter(ctxt, p_several, p_prompt, p_initial, nullptr, p_title, p_sheet);
}

void TsDialogExecAnswerFileWithFilter(TsExecContext &ctxt, bool p_several, TsStringRef p_prompt,
                                      TsStringRef p_initial, TsStringRef p_filter, TsStringRef p_title,
                                      bool p_sheet)
{
    if (const TsDialogSystemHooks *t_hooks = DialogSystemFiles())
    {
        if (!ctxt.EnsureDiskAccessIsAllowed())
            return;
        TsStringRef t_paths = nullptr, t_type = nullptr;
        t_hooks->answer_file(p_title, p_prompt, p_filter, p_initial, DialogSystemOptions(p_sheet, p_several), t_paths,
                             t_type);
        DialogAnswerSystem(ctxt, t_paths, t_type);
        return;
    }
    TsStringRef t_args[5] = {p_title, p_prompt, p_filter, p_initial, nullptr};
    DialogAnswerSelector(ctxt, p_several ? "files" : "file", t_args, 5);
}

void TsDialogExecAnswerFileWithTypes(TsExecContext &ctxt, bool p_several, TsStringRef p_prompt,
                                     TsStringRef p_initial, const TsStringRef *p_types, uindex_t p_type_count,
                                     TsStringRef p_title, bool p_sheet)
{
    if (const TsDialogSystemHooks *t_hooks = DialogSystemFiles())
    {
        if (!ctxt.EnsureDiskAccessIsAllowed())
            return;
        std::vector<TsAutoStringRef> t_entries;
        std::vector<TsStringRef> t_refs;
        if (!DialogSplitTypes(p_types, p_type_count, t_entries, t_refs))
        {
            DialogFail(ctxt);
            return;
        }
        TsStringRef t_paths = nullptr, t_type = nullptr;
        t_hooks->answer_file_with_types(p_title, p_prompt, t_refs.data(), uindex_t(t_refs.size()), p_initial,
                                        DialogSystemOptions(p_sheet, p_several), t_paths, t_type);
        DialogAnswerSystem(ctxt, t_paths, t_type);
        return;
    }
    TsAutoStringRef t_types;
    if (!DialogJoinTypes(p_types, p_type_count, t_types.Out()))
    {
        DialogFail(ctxt);
        return;
    }
    TsStringRef t_args[5] = {p_title, p_prompt, nullptr, p_initial, t_types};
    DialogAnswerSelector(ctxt, p_several ? "files" : "file", t_args, 5);
}

void TsDialogExecAnswerFolder(TsExecContext &ctxt, bool p_several, TsStringRef p_prompt, TsStringRef p_initial,
                              TsStringRef p_title, bool p_sheet)
{
    if (const TsDialogSystemHooks *t_hooks = DialogSystemFiles())
    {
        if (!ctxt.EnsureDiskAccessIsAllowed())
            return;
        TsStringRef t_folder = nullptr, t_type = nullptr;
        t_hooks->answer_folder(p_title, p_prompt, p_initial, DialogSystemOptions(p_sheet, p_several), t_folder,
                               t_type);
        DialogAnswerSystem(ctxt, t_folder, t_type);
        return;
    }
    TsStringRef t_args[4] = {p_title, p_prompt, nullptr, p_initial};
    DialogAnswerSelector(ctxt, p_several ? "folders" : "folder", t_args, 4);
}

void TsDialogExecAnswerNotify(TsExecContext &ctxt, uint32_t p_type, TsStringRef p_prompt,
                              const TsStringRef *p_buttons, uindex_t p_button_count, TsStringRef p_title,
                              bool p_sheet)
{
    TsAutoNameRef t_stack, t_dialog;
    if (!DialogTypeName(ctxt, p_type, "answer", t_dialog))
        return;
    TsAutoStringRef t_buttons;
    if (!DialogName("Answer Dialog", t_stack) || !DialogJoinTypes(p_buttons, p_button_count, t_buttons.Out()))
    {
        DialogFail(ctxt);
        return;
    }
    TsStringRef t_args[4] = {p_title, p_prompt, t_buttons, DialogDirectionFlag(p_prompt)};
    TsAutoStringRef t_reply;
    if (!TsDialogExecCustomAnswerDialog(ctxt, t_stack, t_dialog, p_sheet, t_args, 4, t_reply.Out()))
        return;
    DialogAnswer(ctxt, t_reply, TsStringIsEmpty(t_reply));
}

// [SECTION] ask

void TsDialogExecAskQuestion(TsExecContext &ctxt, uint32_t p_type, TsStringRef p_prompt, TsStringRef p_default,
                             bool p_hint, TsStringRef p_title, bool p_sheet)
{
    (void)p_hint;
    TsAutoNameRef t_dialog;
    if (!DialogTypeName(ctxt, p_type, "ask", t_dialog))
        return;
    TsStringRef t_args[4] = {p_title, p_prompt, p_default, DialogDirectionFlag(p_prompt)};
    DialogAskQuestion(ctxt, t_dialog, p_sheet, t_args, 4);
}

void TsDialogExecAskPassword(TsExecContext &ctxt, bool p_clear, TsStringRef p_prompt, TsStringRef p_default,
                             bool p_hint, TsStringRef p_title, bool p_sheet)
{
    (void)p_hint;
    TsAutoNameRef t_dialog;
    if (!DialogName(p_clear ? "clear" : "password", t_dialog))
    {
        DialogFail(ctxt);
        return;
    }
    TsStringRef t_args[3] = {p_title, p_prompt, p_default};
    DialogAskQuestion(ctxt, t_dialog, p_sheet, t_args, 3);
}

void TsDialogExecAskFile(TsExecContext &ctxt, TsStringRef p_prompt, TsStringRef p_initial, TsStringRef p_title,
                         bool p_sheet)
{
    TsDialogExecAskFileWithFilter(ctxt, p_prompt, p_initial, nullptr, p_title, p_sheet);
}

void TsDialogExecAskFileWithFilter(TsExecContext &ctxt, TsStringRef p_prompt, TsStringRef p_initial,
                                   TsStringRef p_filter, TsStringRef p_title, bool p_sheet)
{
    if (const TsDialogSystemHooks *t_hooks = DialogSystemFiles())
    {
        if (!ctxt.EnsureDiskAccessIsAllowed())
            return;
        TsStringRef t_path = nullptr, t_type = nullptr;
        t_hooks->ask_file(p_title, p_prompt, p_filter, p_initial, DialogSystemOptions(p_sheet, false), t_path, t_type);
        DialogAnswerSystem(ctxt, t_path, t_type);
        return;
    }
    TsStringRef t_args[5] = {p_title, p_prompt, p_filter, p_initial, nullptr};
    DialogAskSelector(ctxt, t_args, 5);
}

void TsDialogExecAskFileWithTypes(TsExecContext &ctxt, TsStringRef p_prompt, TsStringRef p_initial,
                                  const TsStringRef *p_types, uindex_t p_type_count, TsStringRef p_title,
                                  bool p_sheet)
{
    if (const TsDialogSystemHooks *t_hooks = DialogSystemFiles())
    {
        if (!ctxt.EnsureDiskAccessIsAllowed())
            return;
        std::vector<TsAutoStringRef> t_entries;
        std::vector<TsStringRef> t_refs;
        if (!DialogSplitTypes(p_types, p_type_count, t_entries, t_refs))
        {
            DialogFail(ctxt);
            return;
        }
        TsStringRef t_path = nullptr, t_type = nullptr;
        t_hooks->ask_file_with_types(p_title, p_prompt, t_refs.data(), uindex_t(t_refs.size()), p_initial,
                                     DialogSystemOptions(p_sheet, false), t_path, t_type);
        DialogAnswerSystem(ctxt, t_path, t_type);
        return;
    }
    TsAutoStringRef t_types;
    if (!DialogJoinTypes(p_types, p_type_count, t_types.Out()))
    {
        DialogFail(ctxt);
        return;
    }
    TsStringRef t_args[5] = {p_title, p_prompt, nullptr, p_initial, t_types};
    DialogAskSelector(ctxt, t_args, 5);
}

// [SECTION] The colorDialogColors property

// The colour dialog holds 16 custom colours.
static constexpr uindex_t kTsDialogCustomColorCount = 16;

void TsDialogGetColorDialogColors(TsExecContext &ctxt, uindex_t &r_count, TsStringRef *&r_colors)
{
    // The platform's colour dialog keeps no custom colours.
    r_count = 0;
    r_colors = nullptr;
}

void TsDialogSetColorDialogColors(TsExecContext &ctxt, uindex_t p_count, const TsStringRef *p_colors)
{
    static TsUIDC s_parser; // colour parsing before start-up makes a screen
    TsUIDC *t_screen = Tsscreen != nullptr ? Tsscreen : &s_parser;
    TsColor t_colors[kTsDialogCustomColorCount] = {};
    bool t_set[kTsDialogCustomColorCount] = {};
    for (uindex_t i = 0; i < kTsDialogCustomColorCount && i < p_count; i++)
    {
        if (p_colors[i] == nullptr || TsStringGetLength(p_colors[i]) == 0)
            continue;
        if (!t_screen->parsecolor(p_colors[i], t_colors[i]))
            break;
        t_set[i] = true;
    }
    // The platform's colour dialog ignores the colours it is given.
    (void)t_set;
}
