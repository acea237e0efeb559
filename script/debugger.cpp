// The debugger's hooks: the messages sent to a debugger written in script
// (with the nested wait until it lets execution go on), the breakpoint and
// watch lists with their text forms, and the message box output.

#include "script/debugger.h"

#include <cstdio>
#include <initializer_list>

#include "script/control.h"
#include "script/error_codes.h"
#include "script/errors.h"
#include "script/globals.h"
#include "script/handler.h"
#include "script/number_format.h"
#include "script/parameter.h"
#include "script/parent_script.h"
#include "script/transient.h"
#include "script/variable.h"
#include "script/hooks.h"
#include "script/property_info.h"
#include "system/system.h"

// Execution reports end in TsB_message, which sends one message to the context's object and, if it
// was handled, blocks until Tstracereturn is set, the engine quits or the wait hook ends the loop.
// TsB_trace, TsB_break and TsB_error reach it through TsB_prepmessage, which adds the handler,
// line and column. The globals below carry the debugger's answer back: go on, abort, or trace at a
// given depth. Breakpoints and watches are arrays that parsing replaces whole; TsB_trace searches
// the breakpoints when it sends no "trace".
uint16_t Tstracedelay = 0;
uint16_t Tstraceuntil = 0xFFFF;
TsObject *Tstracestackptr = nullptr;
void *Tstracewindow = nullptr;
TsObject *Tstracedobject = nullptr;
// False only while a message is out: TsB_message clears it before sending, and the wait lasts
// until it is true again.
bool Tstracereturn = true;
bool Tstraceabort = false;
uint16_t Tsdebugcontext = 0xFFFF;
TsBreakpoint *Tsbreakpoints = nullptr;
TsWatchedVar *Tswatchedvars = nullptr;

// A report of an error is being made: a second one is declined.
static bool s_error_report_in_progress = false;
// The nested wait of a debugger message lasts at most this long a turn.
constexpr double kTsDebuggerWaitSeconds = 10.0;

// [SECTION] Messages

// A chain of ready-valued parameters, one per value; null values end it.
static TsParameter *TsBParams(std::initializer_list<TsValueRef> p_values)
{
    TsParameter *t_first = nullptr, *t_last = nullptr;
    for (TsValueRef t_value : p_values)
    {
        // Only the last value can be optional, then: with neither info nor error, TsB_prepmessage
        // sends three parameters, not four.
        if (t_value == nullptr)
            break;
        TsParameter *t_param = new TsParameter;
        if (t_param == nullptr)
            break;
        t_param->setvalueref_argument(t_value);
        if (t_last == nullptr)
            t_first = t_param;
        else
            t_last->setnext(t_param);
        t_last = t_param;
    }
    return t_first;
}

static void TsBFreeParams(TsParameter *p_params)
{
    while (p_params != nullptr)
    {
        TsParameter *t_next = p_params->getnext();
        delete p_params;
        p_params = t_next;
    }
}

// Saves the run state that the debugger's handlers would disturb, sends, waits, and puts the state
// back. The result is true for ES_NORMAL alone. An abort still returns true, since the message was
// handled, but leaves Tsexitall set.
bool TsB_message(TsExecContext &ctxt, TsNameRef p_message, TsParameter *p_params)
{
    TsObject *t_object = ctxt.GetObject();
    if (t_object == nullptr)
        return false;
    bool t_old_exitall = Tsexitall;
    TsSaveprops t_props;
    TsU_saveprops(t_props);
    TsU_resetprops(false);
    bool t_old_trace = Tstrace;
    // Off while the debugger's own handlers run; otherwise their lines could pass the test in
    // TsB_trace and send further messages from within this one.
    Tstrace = false;

    // (The trace window is the window of the trace stack, or of the object's
    // stack, once stacks have windows.)
    Tstracewindow = nullptr;
    TsVariable *t_old_result = Tsresult;
    TsVariable *t_debug_result = nullptr;
    TsAutoNameRef t_result_name;
    // The message gets a result variable of its own, so that its handlers do not overwrite the
    // debugged script's result. A non-null t_debug_result later tells that the swap must be
    // undone.
    if (TsNameCreateWithCString("Tsdebugresult", t_result_name.Out()) &&
        TsVariable::createwithname(t_result_name, t_debug_result))
        Tsresult = t_debug_result;
    // Both flags are reset before the send, since a handler may answer during the send itself; the
    // wait loop then does not run at all.
    Tstracereturn = false;
    Tstraceabort = false;
    bool t_old_check = Tscheckstack;
    Tscheckstack = false;

    bool t_aborted = false;
    Exec_stat t_stat = Tsscripthooks.object_message != nullptr
                           ? Tsscripthooks.object_message(t_object, p_message, p_params, true)
                           : ES_NOT_HANDLED;
    if (t_stat == ES_NORMAL)
    {
        Tscheckstack = t_old_check;
        // Handlers that run during a wait may change the properties, so each turn resets them. A
        // wait that returns false starts another turn; a missing hook ends the loop at once.
        while (!Tstracereturn && !Tsquit)
        {
            TsU_resetprops(true);
            if (Tsscripthooks.wait == nullptr || Tsscripthooks.wait(kTsDebuggerWaitSeconds, true, true))
                break;
        }
        if (Tstracedobject == nullptr)
            Tstracedobject = t_object;
        // An abort wins over further tracing. Without one, a set Tstracestackptr leaves Tstrace on
        // even if it was off before, so a script stopped at a breakpoint goes on with "trace"
        // messages.
        if (Tstraceabort)
        {
            Tstraceabort = false;
            t_aborted = true;
        }
        else if (Tstracestackptr != nullptr)
            t_old_trace = true;
    }

    Tscheckstack = t_old_check;
    Tstracewindow = nullptr;
    Tstracereturn = true;
    if (t_debug_result != nullptr)
    {
        Tsresult = t_old_result;
        delete t_debug_result;
    }
    TsU_restoreprops(t_props);
    Tstrace = t_old_trace;
    Tsexitall = t_aborted ? true : t_old_exitall;
    return t_stat == ES_NORMAL;
}

bool TsB_prepmessage(TsExecContext &ctxt, TsNameRef p_message, uint16_t p_line, uint16_t p_column, Exec_errors p_error,
                     TsStringRef p_info)
{
    bool t_handled = false;
    // The context is on top of the stack for the length of the message. At the limit the message
    // goes out without the push, and t_pushed keeps the pop in step.
    bool t_pushed = Tsnexecutioncontexts < kTsExecutionContextLimit;
    if (t_pushed)
    {
        ctxt.SetLineAndColumn(p_line, p_column);
        Tsexecutioncontexts[Tsnexecutioncontexts++] = &ctxt;
    }

    TsHandler *t_handler = ctxt.GetHandler();
    TsNameRef t_handler_name = t_handler != nullptr ? t_handler->getname() : kTsEmptyName;
    TsAutoNumberRef t_line, t_column;
    TsAutoStringRef t_fourth;
    bool t_made = TsNumberCreateWithInteger(p_line, t_line.Out()) && TsNumberCreateWithInteger(p_column, t_column.Out());
    if (p_error != 0)
    {
        // The error goes into Tseerror to be turned into text: its position, then the object's
        // long id if there is one. The text becomes the fourth parameter.
        Tseerror->add(p_error, p_line, p_column);
        TsValueRef t_long_id = nullptr;
        if (ctxt.GetObject() != nullptr && TsScriptObjectNames(ctxt.GetObject(), kTsPropertyLongId, t_long_id))
            Tseerror->add(kTsExecErrorObject, 0, 0, t_long_id);
        TsValueRelease(t_long_id);
        if (!Tseerror->copyasstringref(t_fourth.Out()))
            t_made = false;
    }
    else if (p_info != nullptr && !TsStringIsEmpty(p_info))
        t_fourth.Reset(TsValueRetain(p_info));

    if (t_made)
    {
        TsParameter *t_params = TsBParams({TsNameGetString(t_handler_name), t_line, t_column, t_fourth});
        t_handled = TsB_message(ctxt, p_message, t_params);
        TsBFreeParams(t_params);
    }
    // Cleared whether or not the message was sent or handled, so that the entries made for the
    // text do not stay behind.
    if (p_error != 0)
        Tseerror->clear();
    if (t_pushed)
        Tsnexecutioncontexts--;
    return t_handled;
}

void TsB_trace(TsExecContext &ctxt, uint16_t p_line, uint16_t p_column)
{
    // The depth is compared before TsB_prepmessage pushes its context. With Tstraceuntil at 2,
    // lines at depth 3 send no "trace" but still meet the breakpoints below; the next line at
    // depth 2 is reported.
    if (Tstrace && (Tstraceuntil == 0xFFFF || Tstraceuntil == Tsnexecutioncontexts))
    {
        // Reset before the send, so that a depth the debugger sets during the wait is kept for the
        // lines that follow.
        Tstraceuntil = 0xFFFF;
        TsB_prepmessage(ctxt, TsNAME("trace"), p_line, p_column, 0);
        return;
    }
    // The object whose script holds the line: a behaviour's button while its
    // handler runs.
    TsObject *t_running = ctxt.GetObject();
    if (ctxt.GetParentScript() != nullptr && ctxt.GetParentScript()->GetParent()->GetObject() != nullptr)
        t_running = ctxt.GetParentScript()->GetParent()->GetObject();
    for (uint16_t i = 0; i < Tsnbreakpoints; i++)
        if (Tsbreakpoints[i].object != nullptr && Tsbreakpoints[i].object == t_running && Tsbreakpoints[i].line == p_line)
        {
            // Retained for the length of the message, as a handler may clear or replace the
            // breakpoints meanwhile, which releases their info. The loop rereads the count and the
            // array on each turn, so it stays in range.
            TsAutoStringRef t_info(TsValueRetain(Tsbreakpoints[i].info));
            TsB_prepmessage(ctxt, TsNAME("traceBreak"), p_line, p_column, 0, t_info);
        }
}

void TsB_break(TsExecContext &ctxt, uint16_t p_line, uint16_t p_column)
{
    TsB_prepmessage(ctxt, TsNAME("traceBreak"), p_line, p_column, 0);
}

bool TsB_error(TsExecContext &ctxt, uint16_t p_line, uint16_t p_column, Exec_errors p_error)
{
    // A failure inside the debugger's own handling of "traceError" comes back here while the first
    // report waits; without this test reports could nest without end.
    if (s_error_report_in_progress)
        return false;
    s_error_report_in_progress = true;
    // Whether a debugger took the report decides whether the failing
    // statement runs again: without one it would fail again for ever.
    bool t_handled = TsB_prepmessage(ctxt, TsNAME("traceError"), p_line, p_column, p_error);
    Tserrorlock++;
    s_error_report_in_progress = false;
    return t_handled;
}

void TsB_done(TsExecContext &ctxt)
{
    TsB_message(ctxt, TsNAME("traceDone"), nullptr);
}

void TsB_setvalue(TsExecContext &ctxt, TsValueRef p_value, TsNameRef p_variable)
{
    bool t_pushed = Tsnexecutioncontexts < kTsExecutionContextLimit;
    if (t_pushed)
        Tsexecutioncontexts[Tsnexecutioncontexts++] = &ctxt;
    TsAutoNumberRef t_line;
    if (TsNumberCreateWithInteger(ctxt.GetLine(), t_line.Out()))
    {
        // A null value is sent as the empty string, since a null would end the chain and drop the
        // parameter.
        TsParameter *t_params =
            TsBParams({t_line, TsNameGetString(p_variable), p_value != nullptr ? p_value : kTsEmptyString});
        TsB_message(ctxt, TsNAME("updateVariable"), t_params);
        TsBFreeParams(t_params);
    }
    if (t_pushed)
        Tsnexecutioncontexts--;
}

void TsB_setmsg(TsExecContext &ctxt, TsStringRef p_text)
{
    // With windows the project's "Message Box" stack shows the text; without
    // one, as without a user interface, the standard output stream does.
    if (Tsnoui || Tsscripthooks.show_in_message_box == nullptr || !Tsscripthooks.show_in_message_box(ctxt, p_text))
    {
        // In the standard streams' encoding: UTF-8 under a UTF-8 locale.
        char *t_bytes = nullptr;
        uindex_t t_length = 0;
        if (!TsS_standardtextconvert(p_text, t_bytes, t_length))
            return;
        fwrite(t_bytes, 1, t_length, stdout);
        // The length test guards the index when the text is empty. Other text ends in a line feed
        // either way: "ok" gets one added, and text that already has one is left as it is.
        if (t_length != 0 && t_bytes[t_length - 1] != '\n')
            fputc('\n', stdout);
        fflush(stdout);
        TsMemoryDeallocate(t_bytes);
    }
}

// [SECTION] Breakpoints

void TsB_clearbreaks(TsObject *p_object)
{
    if (p_object == nullptr)
    {
        for (uint16_t i = 0; i < Tsnbreakpoints; i++)
            TsValueRelease(Tsbreakpoints[i].info);
        TsMemoryDeleteArray(Tsbreakpoints);
        Tsbreakpoints = nullptr;
        Tsnbreakpoints = 0;
        return;
    }
    for (uint16_t i = 0; i < Tsnbreakpoints; i++)
        if (Tsbreakpoints[i].object == p_object)
        {
            // A null object makes TsB_trace and TsB_unparsebreaks pass the slot over. The info
            // becomes the empty string, not null, so the slot still holds a reference for a full
            // clear to release.
            Tsbreakpoints[i].object = nullptr;
            TsValueRelease(Tsbreakpoints[i].info);
            Tsbreakpoints[i].info = TsValueRetain(kTsEmptyString);
        }
}

// The index of the first comma outside double quotes in [p_text] from
// [p_start], or the length when there is none.
static uindex_t TsBFindComma(TsStringRef p_text, uindex_t p_start, bool p_quotes)
{
    // Quotes count only with [p_quotes]. In button "a,b",12 a search from 0 then passes the comma
    // at 9 and returns 12; without it the result is 9.
    bool t_quoted = false;
    uindex_t t_length = TsStringGetLength(p_text);
    for (uindex_t i = p_start; i < t_length; i++)
    {
        unichar_t t_char = TsStringGetCharAtIndex(p_text, i);
        if (p_quotes && t_char == '"')
            t_quoted = !t_quoted;
        else if (t_char == ',' && !t_quoted)
            return i;
    }
    return t_length;
}

static bool TsBSubstring(TsStringRef p_text, uindex_t p_start, uindex_t p_end, TsStringRef &r_part)
{
    // An end at or before the start gives an empty part; the bare subtraction would wrap round, as
    // the indexes are unsigned.
    return TsStringCopySubstring(p_text, TsRangeMake(p_start, p_end > p_start ? p_end - p_start : 0), r_part);
}

// The next line of [p_text] from [x_start] (up to a line feed, which is
// passed over); false at the end of the text.
static bool TsBNextLine(TsStringRef p_text, uindex_t &x_start, TsStringRef &r_line)
{
    uindex_t t_length = TsStringGetLength(p_text);
    if (x_start >= t_length)
        return false;
    uindex_t t_end = x_start;
    while (t_end < t_length && TsStringGetCharAtIndex(p_text, t_end) != '\n')
        t_end++;
    bool t_done = TsBSubstring(p_text, x_start, t_end, r_line);
    // Text that ends in a line feed gives no extra empty line, but two line feeds in a row give an
    // empty line between them.
    x_start = t_end + 1;
    return t_done;
}

static bool TsBResolve(TsExecContext &ctxt, TsStringRef p_text, TsObject *&r_object)
{
    return Tsscripthooks.resolve_object != nullptr && Tsscripthooks.resolve_object(ctxt, p_text, r_object) &&
           r_object != nullptr;
}

// Replaces the old list and does not merge with it. On false, entries from the lines before the
// bad one stay in the list.
bool TsB_parsebreaks(TsExecContext &ctxt, TsStringRef p_text)
{
    TsB_clearbreaks(nullptr);
    uindex_t t_position = 0;
    for (;;)
    {
        TsAutoStringRef t_line;
        if (!TsBNextLine(p_text, t_position, t_line.Out()))
            break;
        uindex_t t_length = TsStringGetLength(t_line);
        uindex_t t_comma = TsBFindComma(t_line, 0, true);
        if (t_comma == t_length)
            continue;
        TsAutoStringRef t_reference, t_number, t_info;
        // Only the reference is searched with quotes in mind. For stack "A",12,a,b the commas are
        // at 9 and 12, so the number is 12 and the info is all the rest: a,b.
        uindex_t t_second = TsBFindComma(t_line, t_comma + 1, false);
        if (!TsBSubstring(t_line, 0, t_comma, t_reference.Out()) ||
            !TsBSubstring(t_line, t_comma + 1, t_second, t_number.Out()) ||
            !TsBSubstring(t_line, t_second < t_length ? t_second + 1 : t_length, t_length, t_info.Out()))
            return false;
        TsObject *t_object = nullptr;
        if (!TsBResolve(ctxt, t_reference, t_object))
            return false;
        int32_t t_value = 0;
        if (!TsU_strtol(t_number, t_value))
            return false;
        // Tested last, so a line number of 0 or less is skipped only when the reference resolves
        // and the number reads; otherwise the parse fails.
        if (t_value <= 0)
            continue;
        // The loops over the list use uint16_t indexes, so the count stops at 65535; further lines
        // are still checked but not kept.
        if (Tsnbreakpoints == 0xFFFF)
            continue;
        uindex_t t_size = Tsnbreakpoints;
        if (!TsMemoryResizeArray(t_size + 1, Tsbreakpoints, t_size))
            continue;
        Tsbreakpoints[Tsnbreakpoints].object = t_object;
        Tsbreakpoints[Tsnbreakpoints].line = uint32_t(t_value);
        Tsbreakpoints[Tsnbreakpoints].info = TsValueRetain(static_cast<TsStringRef>(t_info));
        Tsnbreakpoints++;
    }
    return true;
}

bool TsB_unparsebreaks(TsStringRef &r_text)
{
    TsAutoStringRef t_text;
    if (!TsStringCreateMutable(0, t_text.Out()))
        return false;
    bool t_first = true;
    for (uint16_t i = 0; i < Tsnbreakpoints; i++)
    {
        if (Tsbreakpoints[i].object == nullptr)
            continue;
        TsValueRef t_long_id = nullptr;
        if (!TsScriptObjectNames(Tsbreakpoints[i].object, kTsPropertyLongId, t_long_id))
            return false;
        bool t_done = (t_first || TsStringAppendChar(t_text, '\n')) &&
                      (TsStringIsEmpty(Tsbreakpoints[i].info)
                           ? TsStringAppendFormat(t_text, "%@,%u", t_long_id, Tsbreakpoints[i].line)
                           : TsStringAppendFormat(t_text, "%@,%u,%@", t_long_id, Tsbreakpoints[i].line,
                                                  Tsbreakpoints[i].info));
        TsValueRelease(t_long_id);
        if (!t_done)
            return false;
        t_first = false;
    }
    return TsStringCopy(t_text, r_text);
}

// [SECTION] Watches

static void TsBFreeWatch(TsWatchedVar &x_watch)
{
    // Releases what the watch owns. The object is a plain pointer and is left alone; the slot must
    // not be used again, as it still holds the released references.
    TsValueRelease(x_watch.handler);
    TsValueRelease(x_watch.variable);
    TsValueRelease(x_watch.condition);
}

void TsB_clearwatches(TsObject *p_object)
{
    if (p_object != nullptr)
    {
        for (uint16_t i = 0; i < Tsnwatchedvars; i++)
            if (Tswatchedvars[i].object == p_object)
                Tswatchedvars[i].object = nullptr;
        return;
    }
    for (uint16_t i = 0; i < Tsnwatchedvars; i++)
        TsBFreeWatch(Tswatchedvars[i]);
    TsMemoryDeleteArray(Tswatchedvars);
    Tswatchedvars = nullptr;
    Tsnwatchedvars = 0;
}

// Stricter than TsB_parsebreaks: a line with fewer than three commas, even an empty one, fails the
// parse. Watches read before it stay in the list.
bool TsB_parsewatches(TsExecContext &ctxt, TsStringRef p_text)
{
    TsB_clearwatches(nullptr);
    uindex_t t_position = 0;
    for (;;)
    {
        TsAutoStringRef t_line;
        if (!TsBNextLine(p_text, t_position, t_line.Out()))
            break;
        uindex_t t_length = TsStringGetLength(t_line);
        uindex_t t_c1 = TsBFindComma(t_line, 0, false);
        // A missing comma carries t_length through to t_c3, so the one test below catches every
        // short line.
        uindex_t t_c2 = t_c1 < t_length ? TsBFindComma(t_line, t_c1 + 1, false) : t_length;
        uindex_t t_c3 = t_c2 < t_length ? TsBFindComma(t_line, t_c2 + 1, false) : t_length;
        if (t_c3 == t_length)
            return false;
        TsAutoStringRef t_reference, t_handler, t_variable, t_condition;
        if (!TsBSubstring(t_line, 0, t_c1, t_reference.Out()) || !TsBSubstring(t_line, t_c1 + 1, t_c2, t_handler.Out()) ||
            !TsBSubstring(t_line, t_c2 + 1, t_c3, t_variable.Out()) ||
            !TsBSubstring(t_line, t_c3 + 1, t_length, t_condition.Out()))
            return false;
        TsObject *t_object = nullptr;
        // For ,,x, the commas are at 0, 1 and 3: the variable is x, the condition is empty and
        // t_object stays null. A handler with an empty reference still goes to the resolver.
        bool t_global = TsStringIsEmpty(t_reference) && TsStringIsEmpty(t_handler);
        if (!t_global && !TsBResolve(ctxt, t_reference, t_object))
            return false;
        if (Tsnwatchedvars == 0xFFFF)
            continue;
        TsAutoNameRef t_handler_name, t_variable_name;
        if (!TsNameCreate(t_variable, t_variable_name.Out()) ||
            (!TsStringIsEmpty(t_handler) && !TsNameCreate(t_handler, t_handler_name.Out())))
            continue;
        uindex_t t_size = Tsnwatchedvars;
        if (!TsMemoryResizeArray(t_size + 1, Tswatchedvars, t_size))
            continue;
        TsWatchedVar &t_watch = Tswatchedvars[Tsnwatchedvars++];
        t_watch.object = t_object;
        // Take hands the name to the list, which releases it in TsBFreeWatch. The condition is
        // retained instead, since its auto reference gives up its own at the end of the turn.
        t_watch.handler = t_handler_name.Take();
        t_watch.variable = t_variable_name.Take();
        t_watch.condition = TsValueRetain(static_cast<TsStringRef>(t_condition));
    }
    return true;
}

bool TsB_unparsewatches(TsStringRef &r_text)
{
    TsAutoStringRef t_text;
    if (!TsStringCreateMutable(0, t_text.Out()))
        return false;
    bool t_first = true;
    for (uint16_t i = 0; i < Tsnwatchedvars; i++)
    {
        const TsWatchedVar &t_watch = Tswatchedvars[i];
        if (t_watch.object == nullptr)
            continue;
        TsValueRef t_long_id = nullptr;
        if (!TsScriptObjectNames(t_watch.object, kTsPropertyLongId, t_long_id))
            return false;
        // A null handler is written as the empty name, which keeps the three commas that
        // TsB_parsewatches demands. The condition comes last, so commas in it survive being read
        // back.
        bool t_done = (t_first || TsStringAppendChar(t_text, '\n')) &&
                      TsStringAppendFormat(t_text, "%@,%@,%@,%@", t_long_id,
                                           t_watch.handler != nullptr ? t_watch.handler : kTsEmptyName,
                                           t_watch.variable, t_watch.condition);
        TsValueRelease(t_long_id);
        if (!t_done)
            return false;
        t_first = false;
    }
    return TsStringCopy(t_text, r_text);
}
