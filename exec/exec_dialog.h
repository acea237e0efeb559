// The exec-layer Dialog module: the answer and ask dialogs and the colour
// dialog's custom colours. Dialogs are dialog stacks of the project ("Answer
// Dialog", "Ask Dialog", "File Selector", "Color Chooser") opened modally
// over a request left in the dialog data; the file, folder and colour
// choosers use the system's dialogs instead when the platform offers them
// (Tsdialogsystemhooks) and the systemFileSelector or systemColorSelector
// is set. A missing dialog stack shows nothing and leaves the request as
// the reply.

#ifndef TS_EXEC_DIALOG_H
#define TS_EXEC_DIALOG_H

#include "foundation/foundation.h"
#include "script/exec_context.h"

#include "script/geometry_types.h"
#include "exec/hooks.h"

// The dialog types of answer and ask, as the ask keyword table codes them;
// the first 15 have names the dialog stacks are told.
constexpr uint32_t kTsDialogTypePlain = 0;
constexpr uint32_t kTsDialogTypeClear = 1;
constexpr uint32_t kTsDialogTypeColor = 2;
constexpr uint32_t kTsDialogTypeEffect = 3;
constexpr uint32_t kTsDialogTypeError = 4;
constexpr uint32_t kTsDialogTypeFile = 5;
constexpr uint32_t kTsDialogTypeFolder = 6;
constexpr uint32_t kTsDialogTypeInformation = 7;
constexpr uint32_t kTsDialogTypePassword = 8;
constexpr uint32_t kTsDialogTypePrinter = 9;
constexpr uint32_t kTsDialogTypeProgram = 10;
constexpr uint32_t kTsDialogTypeQuestion = 11;
constexpr uint32_t kTsDialogTypeRecord = 12;
constexpr uint32_t kTsDialogTypeTitled = 13;
constexpr uint32_t kTsDialogTypeWarning = 14;
constexpr uint32_t kTsDialogTypeNamedCount = 15; // types below this have a name
constexpr uint32_t kTsDialogTypeFiles = 16;      // answer files: several files
constexpr uint32_t kTsDialogTypePageSetup = 21;  // answer page setup

// The name dialog stacks are told for [p_type]; null for a type without one.
const char *TsDialogTypeName(uint32_t p_type);

// [SECTION] Dialog stacks

// Stores "answer <dialog>" followed, per argument, by a NUL and the
// argument's text (a NUL alone for a null one) into the dialog data, looks
// [p_stack] up from the running object's stack and, when it exists, opens
// it modally (over its parent, the default stack when open, else the top
// stack) until it closes; the trace flag is off meanwhile. [r_reply] (a new
// reference) is the dialog data as text afterwards: the request itself
// when no such stack exists. False, with the status error and no error
// number, when the request cannot be stored, the stack cannot be opened
// (a pre-open or open handler failed) or the reply is no text.
bool TsDialogExecCustomAnswerDialog(TsExecContext &ctxt, TsNameRef p_stack, TsNameRef p_dialog, bool p_sheet,
                                    const TsStringRef *p_args, uindex_t p_count, TsStringRef &r_reply);
// As TsDialogExecCustomAnswerDialog with "ask <dialog>"; [r_cancelled] is
// true exactly when the reply is one NUL character.
bool TsDialogExecCustomAskDialog(TsExecContext &ctxt, TsNameRef p_stack, TsNameRef p_dialog, bool p_sheet,
                                 const TsStringRef *p_args, uindex_t p_count, bool &r_cancelled,
                                 TsStringRef &r_reply);

// [SECTION] answer

// The colour chooser ("Color Chooser", dialog "color", title and initial
// colour text "r,g,b"): an empty reply is cancelled ("it" empty, the result
// "Cancel"), any other goes into "it" with an empty result. [p_initial]
// may be null.
void TsDialogExecAnswerColor(TsExecContext &ctxt, const TsColor *p_initial, TsStringRef p_title, bool p_sheet);
// The open-file chooser, as TsDialogExecAnswerFileWithFilter without a
// filter.
void TsDialogExecAnswerFile(TsExecContext &ctxt, bool p_several, TsStringRef p_prompt, TsStringRef p_initial,
                            TsStringRef p_title, bool p_sheet);
// The open-file chooser: kTsExecErrorSecureDisk when secure mode bars the
// disk; else "File Selector" as dialog "files" ([p_several]) or "file" with
// title, prompt, filter, initial file and an absent fifth argument. A reply
// goes into "it" with an empty result; an empty reply gives "it" empty and
// the result "Cancel". Null strings are absent arguments.
void TsDialogExecAnswerFileWithFilter(TsExecContext &ctxt, bool p_several, TsStringRef p_prompt,
                                      TsStringRef p_initial, TsStringRef p_filter, TsStringRef p_title,
                                      bool p_sheet);
// As TsDialogExecAnswerFileWithFilter with the type entries (each given
// type split at line feeds) joined by line feeds as the fifth argument and
// no filter.
void TsDialogExecAnswerFileWithTypes(TsExecContext &ctxt, bool p_several, TsStringRef p_prompt,
                                     TsStringRef p_initial, const TsStringRef *p_types, uindex_t p_type_count,
                                     TsStringRef p_title, bool p_sheet);
// The folder chooser: as TsDialogExecAnswerFileWithFilter with dialog
// "folders" or "folder" and four arguments: title, prompt, absent, initial.
void TsDialogExecAnswerFolder(TsExecContext &ctxt, bool p_several, TsStringRef p_prompt, TsStringRef p_initial,
                              TsStringRef p_title, bool p_sheet);
// A message with buttons: "Answer Dialog" as the dialog named by [p_type]
// with title, prompt, the buttons joined by line feeds and "true" when the
// prompt does not read left to right ("false" otherwise). A non-empty reply
// goes into "it" with an empty result; an empty one gives "it" empty and
// the result "Cancel". A type without a name is refused with an unnumbered
// error.
void TsDialogExecAnswerNotify(TsExecContext &ctxt, uint32_t p_type, TsStringRef p_prompt,
                              const TsStringRef *p_buttons, uindex_t p_button_count, TsStringRef p_title,
                              bool p_sheet);

// [SECTION] ask

// A one-line question: "Ask Dialog" as the dialog named by [p_type] with
// title, prompt, default answer and the direction flag; cancelled gives
// "it" empty and the result "Cancel", otherwise "it" is the reply and the
// result empty. The hint flag is not passed on. A type without a name is
// refused with an unnumbered error.
void TsDialogExecAskQuestion(TsExecContext &ctxt, uint32_t p_type, TsStringRef p_prompt, TsStringRef p_default,
                             bool p_hint, TsStringRef p_title, bool p_sheet);
// A password question: as TsDialogExecAskQuestion with title, prompt and
// default answer, as dialog "clear" ([p_clear]) or "password".
void TsDialogExecAskPassword(TsExecContext &ctxt, bool p_clear, TsStringRef p_prompt, TsStringRef p_default,
                             bool p_hint, TsStringRef p_title, bool p_sheet);
// The save-file chooser, as TsDialogExecAskFileWithFilter without a filter.
void TsDialogExecAskFile(TsExecContext &ctxt, TsStringRef p_prompt, TsStringRef p_initial, TsStringRef p_title,
                         bool p_sheet);
// The save-file chooser: kTsExecErrorSecureDisk when secure mode bars the
// disk; else "File Selector" for ask as dialog "file" with title, prompt,
// filter, initial file and an absent fifth argument. Cancelled: "it" empty
// and the result "Cancel"; else "it" is the path and the result empty.
void TsDialogExecAskFileWithFilter(TsExecContext &ctxt, TsStringRef p_prompt, TsStringRef p_initial,
                                   TsStringRef p_filter, TsStringRef p_title, bool p_sheet);
// As TsDialogExecAskFileWithFilter with the type entries as the fifth
// argument and no filter.
void TsDialogExecAskFileWithTypes(TsExecContext &ctxt, TsStringRef p_prompt, TsStringRef p_initial,
                                  const TsStringRef *p_types, uindex_t p_type_count, TsStringRef p_title,
                                  bool p_sheet);

// [SECTION] The colorDialogColors property

// The custom colours of the colour dialog, "red,green,blue" each (empty
// for an unset one). This platform's colour dialog keeps none, so the list
// reads empty; setting parses up to 16 colours (stopping at the first text
// that is no colour, without an error) and hands them to a dialog that
// ignores them.
void TsDialogGetColorDialogColors(TsExecContext &ctxt, uindex_t &r_count, TsStringRef *&r_colors);
void TsDialogSetColorDialogColors(TsExecContext &ctxt, uindex_t p_count, const TsStringRef *p_colors);

#endif
