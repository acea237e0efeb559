// Run frames of handlers: the storage of one run, kept by the handler
// between runs, and the inline half of a run, with the calls that bind
// their arguments straight into a frame (TsHandler::bindarguments; the
// object's bracket, callframe, is the call runner's, in
// objects/handler_calls.cpp), so that the call runner makes such a call
// without a machine frame of the handler's own. For handler.cpp and the call
// runner only.

#ifndef TS_SCRIPT_HANDLER_FRAME_H
#define TS_SCRIPT_HANDLER_FRAME_H

#include "script/container.h"
#include "script/control.h"
#include "script/globals.h"
#include "script/handler.h"
#include "script/parameter.h"
#include "script/variable.h"
#include "script/varref.h"

// The binding and the run of a call bound into its run's frame are inline
// in the call runner, so that a recursion takes one machine frame a level.
// Under the address sanitizer every local whose address is taken keeps a
// slot of its own with red zones around it, and the joined frame would be
// several times larger than the separate ones: there each stays a call of
// its own.
#if defined(__SANITIZE_ADDRESS__)
#define TS_HANDLER_CALL_INLINE __attribute__((noinline)) inline
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TS_HANDLER_CALL_INLINE __attribute__((noinline)) inline
#else
#define TS_HANDLER_CALL_INLINE __attribute__((always_inline)) inline
#endif
#else
#define TS_HANDLER_CALL_INLINE __attribute__((always_inline)) inline
#endif

// The storage of one run: what each slot is bound to, each by-value slot's
// own container and variable, and the table of live locals with their
// variables. A finished run hands its frame back to its handler, emptied,
// so that the next run (every call of a recursion above all) makes no
// variables of its own.
struct TsHandlerFrame
{
    TsHandlerFrame *next; // the next spare frame of the handler
    TsContainer **slots;  // slot_room entries: the container each slot is bound to
    bool *refs;           // slot_room entries: the slot is bound to a caller's container
    TsContainer **pairs;  // slot_room entries: the frame's own container of the slot with its variable, or null
    TsVariable **vars;    // var_room entries (the live locals table while a run has it), or null
    uint16_t slot_room;
    uint16_t var_room;
    // The number of locals that the run which gave the frame back left
    // holding their initial values, when that was all of them; else 0. A
    // spare frame is not touched until it is taken again.
    uint16_t fresh_vars;
    // Slots a call bound with bindarguments that its run binds when it
    // starts, one bit each: a caller's container still to be read (its
    // refs entry set, the container the frame's own until then), or a slot
    // whose binding failed (null).
    uint16_t unbound;
};

// Spare frames a handler keeps: as many as the runs a recursion hands back
// before it calls again, which is as deep as the recursion goes. A tree
// recursion a few dozen levels deep (a divide-and-conquer, a walk of nested
// groups) climbs back and descends again over and over: with fewer spares
// every descent below the kept ones made and freed its frames again. A
// deeper one does not leave all of its frames behind.
constexpr uint16_t kTsHandlerSpareFrameLimit = 32;

// Frees [p_frame] with every variable it holds.
void TsHandlerFrameDelete(TsHandlerFrame *p_frame);
// Gives [x_frame] exactly [p_count] local entries, so that a "do" that
// declares a local can append to the table as the run's own: extra
// variables are freed, new entries are empty.
bool TsHandlerFrameFitVars(TsHandlerFrame &x_frame, uint16_t p_count);
// The frame's variable [x_variable] for a slot or local named [p_name],
// emptied: the one it holds when it has that name, else a new one.
bool TsHandlerFrameVariable(TsVariable *&x_variable, TsNameRef p_name);
// Slot [p_index]'s new container of [x_frame], with an empty variable named
// [p_name], in place of the one it had; null when memory runs out.
TsContainer *TsHandlerFrameNewPair(TsHandlerFrame &x_frame, uint16_t p_index, TsNameRef p_name);

// Whether [p_variable] is the local [p_info] describes as a run makes it:
// its name, holding only its initial value when that is a name.
inline bool TsHandlerLocalIsFresh(const TsVariable *p_variable, const TsHandlerVarInfo &p_info)
{
    return p_variable->getname() == p_info.name && p_info.initial != nullptr &&
           TsValueGetTypeCode(p_info.initial) == kTsValueTypeCodeName &&
           p_variable->holdsonlyname(static_cast<TsNameRef>(p_info.initial));
}

// The frame's own container for slot [p_index], with an empty variable
// named [p_name]; null when memory runs out. A frame's pairs are empty
// while no run binds them (giveframe, and every failed binding, empties
// what a run bound). Inline: a recursion finds the pair of that name there
// already.
inline TsContainer *TsHandlerFramePair(TsHandlerFrame &x_frame, uint16_t p_index, TsNameRef p_name)
{
    TsContainer *t_pair = x_frame.pairs[p_index];
    if (t_pair != nullptr && t_pair->getvariable()->getname() == p_name)
        return t_pair;
    return TsHandlerFrameNewPair(x_frame, p_index, p_name);
}

// A spare frame that fits as it is, as a recursion's mostly does, is taken
// here; takeframe grows or makes one.
__attribute__((always_inline)) inline TsHandlerFrame *TsHandler::takeframefor(uint16_t p_slots)
{
    TsHandlerFrame *t_frame = m_spare_frames;
    if (t_frame != nullptr && p_slots <= t_frame->slot_room && m_nvars == t_frame->var_room)
    {
        m_spare_frames = t_frame->next;
        m_nspare_frames--;
        t_frame->next = nullptr;
        return t_frame;
    }
    return takeframe(p_slots);
}

// Inline: every run ends with it, and its loops are short.
__attribute__((always_inline)) inline void TsHandler::giveframe(TsHandlerFrame *p_frame, uint16_t p_slots, uint16_t p_vars)
{
    for (uint16_t i = 0; i < p_slots; i++)
        if (!p_frame->refs[i] && p_frame->slots[i] != nullptr)
            p_frame->slots[i]->getvariable()->reset();
    // A local that holds its initial name, as the implicit it of most runs
    // does, is left as it is: the next run would give it just that again.
    uint16_t t_fresh = p_vars;
    for (uint16_t i = 0; i < p_vars; i++)
        if (p_frame->vars[i] == nullptr)
            t_fresh = 0;
        else if (!TsHandlerLocalIsFresh(p_frame->vars[i], m_vars[i]))
        {
            p_frame->vars[i]->reset();
            t_fresh = 0;
        }
    p_frame->fresh_vars = t_fresh;
    if (m_nspare_frames >= kTsHandlerSpareFrameLimit)
    {
        TsHandlerFrameDelete(p_frame);
        return;
    }
    p_frame->next = m_spare_frames;
    m_spare_frames = p_frame;
    m_nspare_frames++;
}

__attribute__((always_inline)) inline Exec_stat TsHandler::runframe(TsExecContext &ctxt, TsHandlerFrame *t_frame,
                                                                    uint16_t t_slot_count, uint32_t t_passed,
                                                                    TsParameter *p_passon, bool p_room_known)
{
    // A watch's condition, evaluated by this handler while the call bound
    // its arguments, can declare locals: the table grows to them first.
    if (__builtin_expect(t_frame->var_room != m_nvars, 0) && !growframevars(ctxt, t_frame, t_slot_count))
        return ES_ERROR;

    // 3. Make the live locals, last first, each holding its initial value or
    // its own name as an unquoted literal: nothing to do when the last run
    // left every one of them so.
    for (uint16_t i = t_frame->fresh_vars == m_nvars ? 0 : m_nvars; i > 0; i--)
    {
        TsVariable *&t_variable = t_frame->vars[i - 1];
        if (t_variable != nullptr && TsHandlerLocalIsFresh(t_variable, m_vars[i - 1]))
            continue;
        bool t_made = TsHandlerFrameVariable(t_variable, m_vars[i - 1].name);
        if (t_made)
            t_made = m_vars[i - 1].initial != nullptr ? t_variable->setvalueref(m_vars[i - 1].initial) : t_variable->setuql();
        if (!t_made)
        {
            giveframe(t_frame, t_slot_count, m_nvars);
            ctxt.SetExecStat(ES_ERROR);
            return ES_ERROR;
        }
    }

    // Save the run in progress and install this one's.
    TsVariable **t_saved_vars = m_live_vars;
    TsContainer **t_saved_params = m_live_params;
    bool *t_saved_refs = m_live_param_refs;
    uint16_t t_saved_slots = m_nslots;
    uint16_t t_saved_passed = m_npassedparams;
    uint16_t t_saved_nvars = m_nvars;
    uint16_t t_saved_nconstants = m_nconstants;
    m_live_vars = t_frame->vars;
    m_live_params = t_slot_count != 0 ? t_frame->slots : nullptr;
    m_live_param_refs = t_slot_count != 0 ? t_frame->refs : nullptr;
    m_nslots = t_slot_count;
    m_npassedparams = static_cast<uint16_t>(t_passed);

    // 4. to 7. Run.
    m_executing++;
    if (Tsresult != nullptr)
        Tsresult->clear();
    Exec_stat t_stat = TsKeywordsExecuteHandlerStatements(ctxt, m_statements, m_first_line, m_name, p_room_known);
    if (t_stat == ES_RETURN_HANDLER)
        t_stat = ES_NORMAL;
    if (!Tsexitall && TsDebuggerIsActive())
        TsB_trace(ctxt, m_last_line, 0);
    if (p_passon != nullptr && __builtin_expect(t_stat == ES_PASS || t_stat == ES_NOT_HANDLED, 0))
        passonvalues(ctxt, t_frame, p_passon);

    // 8. Free this run's variables and restore the one it interrupted. A
    // "do" may have grown the locals table: the frame takes it back as it is
    // now, without the locals that "do" declared, which go with the run.
    m_executing--;
    t_frame->vars = m_live_vars;
    if (__builtin_expect(m_nvars != t_saved_nvars || m_nconstants != t_saved_nconstants, 0))
        droprunlocals(t_frame, t_saved_nvars, t_saved_nconstants);
    giveframe(t_frame, t_slot_count, t_saved_nvars);
    m_live_vars = t_saved_vars;
    m_live_params = t_saved_params;
    m_live_param_refs = t_saved_refs;
    m_nslots = t_saved_slots;
    m_npassedparams = t_saved_passed;
    return t_stat;
}

__attribute__((always_inline)) inline Exec_stat TsHandler::execframe(TsExecContext &ctxt, TsHandlerFrame *p_frame,
                                                                     uint16_t p_passed, TsParameter *p_passon)
{
    uint16_t t_slot_count = m_nparams > p_passed ? m_nparams : p_passed;
    // The locals table is as long as the call found it (only a run's own
    // "do" grows it, for that run).
    if (__builtin_expect(p_frame->var_room != m_nvars, 0))
    {
        p_frame->fresh_vars = 0;
        if (!TsHandlerFrameFitVars(*p_frame, m_nvars))
        {
            dropframe(p_frame, p_passed);
            ctxt.SetExecStat(ES_ERROR);
            return ES_ERROR;
        }
    }

    // 2. What the call left to bind: the containers arguments named, read
    // now as exec reads them, and the parameters no argument was passed
    // for, each an empty variable.
    if (__builtin_expect(p_frame->unbound != 0 || p_passed < m_nparams, 0))
    {
        uint16_t t_bound = p_passed;
        bool t_failed = false;
        for (uint16_t i = 0; i < p_passed && !t_failed; i++)
        {
            if ((p_frame->unbound & (1u << i)) == 0)
                continue;
            TsContainer *t_container = nullptr;
            if (p_frame->refs[i])
            {
                TsContainer *t_argument = p_frame->slots[i];
                TsExecValue t_value = {};
                t_value.type = kTsExecValueTypeNone;
                t_argument->eval_ctxt(ctxt, t_value);
                delete t_argument;
                p_frame->slots[i] = nullptr;
                p_frame->refs[i] = false;
                p_frame->unbound &= uint16_t(~(1u << i));
                if (!ctxt.HasError())
                    t_container = TsHandlerFramePair(*p_frame, i, i < m_nparams ? m_params[i].name : kTsEmptyName);
                if (t_container != nullptr && !t_container->getvariable()->give_value(ctxt, t_value))
                {
                    t_container->getvariable()->reset();
                    t_container = nullptr;
                }
                TsExecTypeRelease(t_value);
                p_frame->slots[i] = t_container;
            }
            t_failed = t_container == nullptr;
        }
        for (uint16_t i = p_passed; i < t_slot_count && !t_failed; i++)
        {
            TsContainer *t_container = TsHandlerFramePair(*p_frame, i, m_params[i].name);
            p_frame->refs[i] = false;
            p_frame->slots[i] = t_container;
            t_bound = i + 1;
            t_failed = t_container == nullptr;
        }
        if (t_failed)
        {
            dropframe(p_frame, t_bound);
            ctxt.SetLineAndColumn(m_first_line > 0 ? m_first_line - 1 : 0, 1);
            ctxt.LegacyThrow(kTsExecErrorHandlerBinding, m_name);
            return ES_ERROR;
        }
    }
    // The object's bracket has just found the stack's room enough in this
    // machine frame: the body's runner need not ask again.
    return runframe(ctxt, p_frame, t_slot_count, p_passed, p_passon, true);
}

TS_HANDLER_CALL_INLINE TsHandlerFrame *TsHandler::bindarguments(TsExecContext &ctxt, TsParameter *p_arguments, uint16_t p_count,
                                         uint16_t p_error)
{
    TS_ASSERT(p_count <= 16);
    uint16_t t_slot_count = m_nparams > p_count ? m_nparams : p_count;
    TsHandlerFrame *t_frame = takeframefor(t_slot_count);
    if (t_frame == nullptr)
        return nullptr;
    t_frame->unbound = 0;
    uint16_t i = 0;
    for (TsParameter *t_param = p_arguments; t_param != nullptr; t_param = t_param->getnext(), i++)
    {
        TsContainer *t_container = nullptr;
        if (t_param->maynamecontainer() && t_param->evalcontainer(ctxt, t_container))
        {
            t_frame->slots[i] = t_container;
            t_frame->refs[i] = true;
            t_frame->unbound |= uint16_t(1u << i);
            continue;
        }
        // The expression's value, else kTsExecErrorPassedValue and then the call's own error.
        TsExecValue t_value = {};
        t_value.type = kTsExecValueTypeNone;
        if (!TsExpressionEvalArgument(ctxt, t_param->getexp(), p_error, t_value))
        {
            TsExecTypeRelease(t_value);
            dropframe(t_frame, i);
            return nullptr;
        }
        TsContainer *t_pair = TsHandlerFramePair(*t_frame, i, i < m_nparams ? m_params[i].name : kTsEmptyName);
        // give_value takes the value over whether it succeeds or not.
        if (t_pair == nullptr)
            TsExecTypeRelease(t_value);
        else if (!t_pair->getvariable()->give_value(ctxt, t_value))
        {
            t_pair->getvariable()->reset();
            t_pair = nullptr;
        }
        // A slot left null fails when the run binds.
        t_frame->slots[i] = t_pair;
        t_frame->refs[i] = false;
        if (t_pair == nullptr)
            t_frame->unbound |= uint16_t(1u << i);
    }
    return t_frame;
}

inline void TsHandler::dropframe(TsHandlerFrame *p_frame, uint16_t p_passed)
{
    for (uint16_t i = 0; i < p_passed; i++)
        if ((p_frame->unbound & (1u << i)) != 0 && p_frame->refs[i])
        {
            delete p_frame->slots[i];
            p_frame->slots[i] = nullptr;
        }
    p_frame->unbound = 0;
    giveframe(p_frame, p_passed, 0);
}

#endif
