// Handlers: header and body parsing, the declarations and name lookups the
// statements inside use, and the run: binding the arguments, installing
// fresh live variables (saved and restored around nested runs) and running
// the statements one by one.
//
// [SECTION] Run frames
// [SECTION] Construction
// [SECTION] Parsing
// [SECTION] Declarations and lookups
// [SECTION] Variable references
// [SECTION] Running
// [SECTION] Text in the handler's scope and name lists

#include "script/handler.h"
#include "script/handler_frame.h"

#include <cfloat>
#include <cstring>

#include "script/container.h"
#include "script/control.h"
#include "script/error_codes.h"
#include "script/expression_parser.h"
#include "script/errors.h"
#include "script/expression.h"
#include "script/hooks.h"
#include "script/globals.h"
#include "script/handler_call.h"
#include "script/handlerlist.h"
#include "script/machine_stack.h"
#include "script/numeric_functions.h"
#include "script/parameter.h"
#include "script/statement.h"
#include "script/variable.h"
#include "script/varref.h"

// [SECTION] Run frames

static void TsHandlerFramePairDelete(TsContainer *p_pair)
{
    if (p_pair == nullptr)
        return;
    // The variable is fetched before the container goes, since the container is the way to reach
    // it. The two are freed separately.
    TsVariable *t_variable = p_pair->getvariable();
    delete p_pair;
    delete t_variable;
}

void TsHandlerFrameDelete(TsHandlerFrame *p_frame)
{
    // The loops run over the rooms, not over what the last run used, because a frame keeps its
    // pairs and variables between runs. The containers in slots are not freed through that table:
    // each is one of the pairs or belongs to a caller.
    for (uint16_t i = 0; i < p_frame->slot_room; i++)
        TsHandlerFramePairDelete(p_frame->pairs[i]);
    for (uint16_t i = 0; i < p_frame->var_room; i++)
        delete p_frame->vars[i];
    TsMemoryDeleteArray(p_frame->slots);
    TsMemoryDeleteArray(p_frame->refs);
    TsMemoryDeleteArray(p_frame->pairs);
    TsMemoryDeleteArray(p_frame->vars);
    TsMemoryDelete(p_frame);
}

// Gives [x_frame] room for [p_count] slots; the new entries are empty.
static bool TsHandlerFrameEnsureSlots(TsHandlerFrame &x_frame, uint16_t p_count)
{
    // Slot tables only grow; a frame used for a smaller call keeps its larger room.
    if (p_count <= x_frame.slot_room)
        return true;
    // The resize works on copies of the pointer and the room. The pointer is written back at once,
    // but slot_room stays as it was, since the other two tables must start from the same old room.
    void *t_block = x_frame.slots;
    uindex_t t_room = x_frame.slot_room;
    bool t_done = TsMemoryResizeArray(p_count, sizeof(TsContainer *), t_block, t_room);
    x_frame.slots = static_cast<TsContainer **>(t_block);
    if (t_done)
    {
        t_block = x_frame.refs;
        t_room = x_frame.slot_room;
        t_done = TsMemoryResizeArray(p_count, sizeof(bool), t_block, t_room);
        x_frame.refs = static_cast<bool *>(t_block);
    }
    if (t_done)
    {
        t_block = x_frame.pairs;
        t_room = x_frame.slot_room;
        t_done = TsMemoryResizeArray(p_count, sizeof(TsContainer *), t_block, t_room);
        x_frame.pairs = static_cast<TsContainer **>(t_block);
    }
    // Each table grown so far is merely longer than the room says.
    if (t_done)
        x_frame.slot_room = p_count;
    return t_done;
}

// Gives [x_frame] exactly [p_count] local entries, so that a "do" that
// declares a local can append to the table as the run's own: extra
// variables are freed, new entries are empty.
bool TsHandlerFrameFitVars(TsHandlerFrame &x_frame, uint16_t p_count)
{
    // Shrinking leaves the block alone: the extra variables are freed, their entries emptied and
    // the recorded room lowered.
    if (p_count < x_frame.var_room)
    {
        for (uint16_t i = p_count; i < x_frame.var_room; i++)
        {
            delete x_frame.vars[i];
            x_frame.vars[i] = nullptr;
        }
        x_frame.var_room = p_count;
        return true;
    }
    if (p_count == x_frame.var_room)
        return true;
    void *t_block = x_frame.vars;
    uindex_t t_room = x_frame.var_room;
    // On failure var_room keeps its old value, so the frame can still be freed or given back.
    if (!TsMemoryResizeArray(p_count, sizeof(TsVariable *), t_block, t_room))
        return false;
    x_frame.vars = static_cast<TsVariable **>(t_block);
    x_frame.var_room = p_count;
    return true;
}

// The frame's variable [x_variable] for a slot or local named [p_name],
// emptied: the one it holds when it has that name, else a new one.
bool TsHandlerFrameVariable(TsVariable *&x_variable, TsNameRef p_name)
{
    // The names are compared as references. A mismatch merely costs a new variable, while a match
    // spares the allocation on repeated runs.
    if (x_variable != nullptr && x_variable->getname() == p_name)
    {
        x_variable->reset();
        return true;
    }
    // The entry is emptied right after the delete, so a failed creation leaves null and not a
    // pointer to a freed variable.
    delete x_variable;
    x_variable = nullptr;
    return TsVariable::createwithname(p_name, x_variable);
}

// Slot [p_index]'s new container of [x_frame], with an empty variable named
// [p_name], in place of the one it had; null when memory runs out.
__attribute__((noinline)) TsContainer *TsHandlerFrameNewPair(TsHandlerFrame &x_frame, uint16_t p_index,
                                                                    TsNameRef p_name)
{
    // A reference into the table, so that the delete, the reset to null and the new container all
    // act on the frame's own entry.
    TsContainer *&t_pair = x_frame.pairs[p_index];
    TsHandlerFramePairDelete(t_pair);
    t_pair = nullptr;
    TsVariable *t_variable = nullptr;
    if (!TsVariable::createwithname(p_name, t_variable))
        return nullptr;
    if (!TsContainer::createwithvariable(t_variable, t_pair))
    {
        // No container took the variable, so it has to be freed here.
        delete t_variable;
        t_pair = nullptr;
        return nullptr;
    }
    return t_pair;
}

// [SECTION] Construction

void *TsHandler::operator new(size_t p_size) noexcept
{
    // The operator is noexcept, so when it returns null the new expression yields null without
    // running the constructor. Callers have to test the result.
    void *t_block;
    return TsMemoryNew(p_size, t_block) ? t_block : nullptr;
}

void TsHandler::operator delete(void *p_block) noexcept
{
    TsMemoryDelete(p_block);
}

// Every pointer starts null and every count 0, so the destructor can run after a parse that
// stopped at any point. m_binds_into_frame starts true and is only ever cleared while parsing.
TsHandler::TsHandler(Handler_type p_type, bool p_is_private)
    : m_handler_list(nullptr), m_statements(nullptr), m_live_vars(nullptr), m_globals(nullptr), m_live_params(nullptr),
      m_live_param_refs(nullptr), m_vars(nullptr), m_params(nullptr), m_vars_capacity(0), m_params_capacity(0),
      m_globals_capacity(0), m_constants_capacity(0),
      m_constants(nullptr), m_nglobals(0),
      m_npassedparams(0), m_nslots(0), m_nvars(0), m_nparams(0), m_nconstants(0), m_executing(0), m_first_line(0),
      m_last_line(0), m_name(nullptr), m_is_property(false), m_is_array(false), m_is_private(p_is_private),
      m_has_reference_param(false), m_may_pass(false), m_binds_into_frame(true), m_type(p_type), m_it(nullptr), m_spare_frames(nullptr), m_nspare_frames(0),
      m_numeric_state(kTsHandlerNumericUnknown), m_numeric(nullptr)
{
}

TsHandler::~TsHandler()
{
    TsNumericFunctionDelete(m_numeric);
    deletestatements(m_statements);
    for (uint16_t i = 0; i < m_nvars; i++)
    {
        // The table holds its own references to the name and the initial value, taken in newvar.
        TsValueRelease(m_vars[i].name);
        TsValueRelease(m_vars[i].initial);
    }
    TsMemoryDeleteArray(m_vars);
    for (uint16_t i = 0; i < m_nparams; i++)
        TsValueRelease(m_params[i].name);
    TsMemoryDeleteArray(m_params);
    for (uint16_t i = 0; i < m_nconstants; i++)
    {
        TsValueRelease(m_constants[i].name);
        TsValueRelease(m_constants[i].value);
    }
    TsMemoryDeleteArray(m_constants);
    // Only the table of pointers goes; the global variables belong to the engine and outlive the
    // handler.
    TsMemoryDeleteArray(m_globals);
    delete m_it;
    TsValueRelease(m_name);
    // Next is read before the frame that holds it is freed.
    while (m_spare_frames != nullptr)
    {
        TsHandlerFrame *t_next = m_spare_frames->next;
        TsHandlerFrameDelete(m_spare_frames);
        m_spare_frames = t_next;
    }
}

// [SECTION] Parsing

// True when the current token is a word of [p_table] of type [p_type]
// (kTokenTypeNone: any type).
static bool TsHandlerTokenIs(TsScriptPoint &sp, Script_point p_table, Token_type p_type)
{
    const LT *t_row;
    // The row is read only after a successful lookup, because a failed one need not set it.
    return sp.lookup(p_table, t_row) == kParseStatusNormal && (p_type == kTokenTypeNone || t_row->type == p_type);
}

TsStatement *TsHandlerNewStatementForToken(TsScriptPoint &sp, Char_class p_type, bool &r_not_statement)
{
    // The flag tells the caller why null came back: true when the word is in the command table but
    // cannot begin a statement, false for the other failures. A statement that is returned belongs
    // to the caller.
    r_not_statement = false;
    // Every statement of a body starts here, so structures nested in
    // structures end here when the stack has no room for another level.
    if (!TsScriptStackHasRoom())
    {
        Tsperror->add(kTsParseErrorNestingTooDeep, sp);
        return nullptr;
    }
    const LT *t_row;
    // The command table is asked first, so a word in it is never taken for the name of a handler.
    if (sp.lookup(command_table, t_row) == kParseStatusNormal)
    {
        if (t_row->type != kTokenTypeCommand)
        {
            r_not_statement = true;
            return nullptr;
        }
        return TsScriptNewStatement(t_row->code);
    }
    if (p_type != kCharClassIdentifier)
        return nullptr;
    // Any other identifier becomes a call by name. Whether such a handler exists is not checked
    // here.
    return new TsComref(sp.gettoken_nameref());
}

bool TsHandlerParseStatement(TsScriptPoint &sp, TsStatement *p_statement)
{
    // Two tests are needed: a statement may report a normal end although the scanner met text it
    // could not read.
    return p_statement->parse(sp) == kParseStatusNormal && !sp.scanfailed();
}

Parse_status TsHandler::parse(TsScriptPoint &sp, bool p_is_property)
{
    // The header is read first (name, optional key, parameters), then "it" is set up, then the
    // body is parsed. On any error the parts made so far stay in the handler, and its destructor
    // frees them.
    m_first_line = sp.getline();
    m_handler_list = sp.gethandlerlist();
    m_is_property = p_is_property;
    // Property handlers always take the general binding in exec, which knows how to leave out the
    // key.
    m_binds_into_frame = m_binds_into_frame && !p_is_property;

    Char_class t_type;
    if (sp.next(t_type) != kParseStatusNormal)
    {
        Tsperror->add(kTsParseErrorHandlerNoName, sp);
        return kParseStatusError;
    }
    const LT *t_row;
    // Every word of the command table is refused as a name, whatever its type, but of the factor
    // table only the functions are.
    if (t_type != kCharClassIdentifier || TsHandlerTokenIs(sp, command_table, kTokenTypeNone) ||
        (sp.lookup(factor_table, t_row) == kParseStatusNormal && t_row->type == kTokenTypeFunction))
    {
        Tsperror->add(kTsParseErrorHandlerBadName, sp);
        return kParseStatusError;
    }
    // The handler keeps its own reference, as the token changes with the next read.
    m_name = TsValueRetain(sp.gettoken_nameref());

    if (m_is_property)
    {
        if (sp.next(t_type) == kParseStatusNormal)
        {
            // The key in brackets becomes the first parameter, ahead of the ones after it; exec
            // relies on that when it decides whether to bind the first argument. Any other token
            // is put back for the parameter loop.
            if (t_type == kCharClassLeftBracket)
            {
                if (sp.next(t_type) != kParseStatusNormal || t_type != kCharClassIdentifier)
                {
                    Tsperror->add(kTsParseErrorHandlerBadParam, sp);
                    return kParseStatusError;
                }
                if (newparam(sp) != kParseStatusNormal)
                    return kParseStatusError;
                if (sp.next(t_type) != kParseStatusNormal || t_type != kCharClassRightBracket)
                {
                    Tsperror->add(kTsParseErrorHandlerBadParam, sp);
                    return kParseStatusError;
                }
                m_is_array = true;
            }
            else
                sp.backup();
        }
    }

    bool t_it_is_param = false;
    for (;;)
    {
        Parse_status t_status = sp.next(t_type);
        if (t_status == kParseStatusError)
        {
            Tsperror->add(kTsParseErrorHandlerBadParam, sp);
            return kParseStatusError;
        }
        // Neither an error nor a token: the header has ended.
        if (t_status != kParseStatusNormal)
            break;
        // Separators are merely skipped, so "a b" and "a,,b" both declare two parameters.
        if (t_type == kCharClassSeparator)
            continue;
        bool t_is_constant = false;
        // A name that already stands for a constant or a factor word is refused, since inside the
        // body it would be ambiguous.
        if (t_type == kCharClassIdentifier && !TsHandlerTokenIs(sp, factor_table, kTokenTypeNone))
        {
            const char *t_value;
            t_is_constant = sp.lookupconstantvalue(t_value);
        }
        // "@name" reads as an identifier whose first character is "@".
        if (t_type != kCharClassIdentifier || TsHandlerTokenIs(sp, factor_table, kTokenTypeNone) || t_is_constant)
        {
            Tsperror->add(kTsParseErrorHandlerBadParam, sp);
            return kParseStatusError;
        }
        if (newparam(sp) != kParseStatusNormal)
            return kParseStatusError;
        // The parameter just added is the last one, and its stored name has lost any leading "@",
        // so "@it" is caught too. m_it then refers to the parameter's slot and no local "it" is
        // made.
        if (TsNameIsEqualToCString(m_params[m_nparams - 1].name, "it", kTsUnicodeCompareOptionCaseless))
        {
            t_it_is_param = true;
            m_it = TsVarrefNewForHandler(this, m_nparams - 1, true);
            if (m_it == nullptr)
                return kParseStatusError;
        }
    }

    // Otherwise "it" becomes local 0, declared before anything in the body. It gets an initial
    // value, because without one it would be an unquoted literal that reads as its own name.
    if (!t_it_is_param)
    {
        TsVarref *t_it = nullptr;
        TsNameRef t_it_name = TsNAME("it");
        if (t_it_name == nullptr || newvar(t_it_name, kTsEmptyName, t_it) != kParseStatusNormal)
            return kParseStatusError;
        m_it = t_it;
    }
    if (sp.skip_eol() != kParseStatusNormal)
    {
        Tsperror->add(kTsParseErrorHandlerHeaderEnds, sp);
        return kParseStatusError;
    }
    // From here on names in the script resolve through this handler, so it is set only once the
    // parameters and "it" exist.
    sp.sethandler(this);
    return parsebody(sp);
}

Parse_status TsHandler::parsebody(TsScriptPoint &sp)
{
    // The last statement is remembered so that each new one is linked at the end, in source order,
    // without walking the list.
    TsStatement *t_last = nullptr;
    for (;;)
    {
        Char_class t_type;
        Parse_status t_status = sp.next(t_type);
        if (t_status == kParseStatusEndOfLine)
        {
            // Blank lines between statements end up here and are passed over.
            if (sp.skip_eol() != kParseStatusNormal)
            {
                Tsperror->add(kTsParseErrorHandlerBadEol, sp);
                return kParseStatusError;
            }
            continue;
        }
        // The text ran out before the closing line, or a token could not be read.
        if (t_status != kParseStatusNormal)
        {
            Tsperror->add(kTsParseErrorHandlerNoEnd, sp);
            return kParseStatusError;
        }

        const LT *t_row;
        if (sp.lookup(command_table, t_row) == kParseStatusNormal && t_row->type == kTokenTypeEnd)
        {
            if (sp.next(t_type) != kParseStatusNormal)
            {
                Tsperror->add(kTsParseErrorHandlerEndAlone, sp);
                return kParseStatusError;
            }
            // The name after "end" must be the handler's own; this catches a missing "end" before
            // the next handler swallows the error.
            if (!TsScriptNameIs(sp.gettoken_nameref(), m_name))
            {
                Tsperror->add(kTsParseErrorHandlerBadEnd, sp);
                return kParseStatusError;
            }
            m_last_line = sp.getline();
            // The result is not looked at, so a handler whose closing line is the last of the text
            // parses as well.
            sp.skip_eol();
            return kParseStatusNormal;
        }

        bool t_not_statement;
        TsStatement *t_statement = TsHandlerNewStatementForToken(sp, t_type, t_not_statement);
        if (t_statement == nullptr)
        {
            // Three cases: a command-table word that cannot begin a statement, an identifier for
            // which no statement could be made, and a token that is no identifier.
            Tsperror->add(t_not_statement ? kTsParseErrorHandlerNotCommand
                                          : t_type == kCharClassIdentifier ? kTsParseErrorHandlerBadStatement
                                                                           : kTsParseErrorHandlerNoEnd,
                          sp);
            return kParseStatusError;
        }
        if (!TsHandlerParseStatement(sp, t_statement))
        {
            Tsperror->add(kTsParseErrorHandlerBadStatement, sp);
            // The failed statement is not linked yet, so nobody else would free it. Those before
            // it hang on m_statements and go with the handler.
            delete t_statement;
            return kParseStatusError;
        }
        if (t_last == nullptr)
            m_statements = t_statement;
        else
            t_last->setnext(t_statement);
        t_last = t_statement;
    }
}

// [SECTION] Declarations and lookups

Parse_status TsHandler::newparam(TsScriptPoint &sp)
{
    TsStringRef t_text = sp.gettoken_stringref();
    // The mark is part of the token: "@x" gives the name "x" and a by-reference parameter.
    bool t_is_reference = TsStringGetLength(t_text) > 0 && TsStringGetCharAtIndex(t_text, 0) == '@';
    TsAutoNameRef t_name;
    if (t_is_reference)
    {
        TsAutoStringRef t_rest;
        if (!TsStringCopySubstring(t_text, TsRangeMake(1, TsStringGetLength(t_text) - 1), t_rest.Out()) ||
            !TsNameCreate(t_rest, t_name.Out()))
            return kParseStatusError;
    }
    else
        t_name.Reset(TsValueRetain(sp.gettoken_nameref()));

    uint32_t t_other = m_param_names.find(t_name);
    // The index may hold a position that is no longer valid, so the count and the stored name are
    // both checked. The name is compared without its "@", so "x, @x" counts as a duplicate.
    if (t_other < m_nparams && TsScriptNameIs(m_params[t_other].name, t_name))
    {
        Tsperror->add(kTsParseErrorHandlerDuplicateParam, sp);
        return kParseStatusError;
    }
    TsHandlerParamInfo t_info = {t_name.Get(), t_is_reference};
    // The index is stored first, with the position the entry is about to take. If the append then
    // fails, that position equals m_nparams and every lookup rejects it.
    if (!m_param_names.store(t_name, m_nparams) || !TsScriptArrayAppend(m_params, m_nparams, m_params_capacity, t_info))
        return kParseStatusError;
    // The table now owns the reference, so the automatic one lets go of it. On the failure paths
    // above it is released automatically.
    t_name.Take();
    if (t_is_reference)
    {
        // One by-reference parameter is enough to send all calls through the general binding, as
        // its slot must hold the caller's container.
        m_has_reference_param = true;
        m_binds_into_frame = false;
    }
    return kParseStatusNormal;
}

// A live local named [p_name] holding [p_initial], or its own name as an
// unquoted literal when there is none.
static TsVariable *TsHandlerNewLiveVar(TsNameRef p_name, TsValueRef p_initial)
{
    TsVariable *t_variable;
    if (!TsVariable::createwithname(p_name, t_variable))
        return nullptr;
    bool t_done = p_initial != nullptr ? t_variable->setvalueref(p_initial) : t_variable->setuql();
    // A variable that could not take its first value is of no use and is freed at once.
    if (!t_done)
    {
        delete t_variable;
        return nullptr;
    }
    return t_variable;
}

Parse_status TsHandler::newvar(TsNameRef p_name, TsValueRef p_initial, TsVarref *&r_varref)
{
    // The position is noted before the append raises m_nvars; the reference made at the end needs
    // it.
    uint16_t t_index = m_nvars;
    if (m_executing > 0)
    {
        // A "do" declares while the handler runs: the live locals grow too.
        TsVariable *t_variable = TsHandlerNewLiveVar(p_name, p_initial);
        if (t_variable == nullptr)
            return kParseStatusError;
        // The append raises the count it is given, so it gets a copy. m_nvars may rise only once,
        // when the declaration itself is added below.
        uint16_t t_live_count = m_nvars;
        if (!TsScriptArrayAppend(m_live_vars, t_live_count, t_variable))
        {
            delete t_variable;
            return kParseStatusError;
        }
    }
    // The declaration takes its own references to both values; if it cannot be stored they are
    // released again.
    TsHandlerVarInfo t_info = {TsValueRetain(p_name), p_initial != nullptr ? TsValueRetain(p_initial) : nullptr};
    if (!m_var_names.store(p_name, m_nvars) || !TsScriptArrayAppend(m_vars, m_nvars, m_vars_capacity, t_info))
    {
        TsValueRelease(t_info.name);
        TsValueRelease(t_info.initial);
        return kParseStatusError;
    }
    // The reference carries the handler and a position, not a variable, so the same parsed
    // statement works with whatever variables the current run has installed.
    r_varref = TsVarrefNewForHandler(this, t_index, false);
    return r_varref != nullptr ? kParseStatusNormal : kParseStatusError;
}

void TsHandler::newconstant(TsNameRef p_name, TsValueRef p_value)
{
    TsScriptConstantsAdd(m_constants, m_nconstants, m_constants_capacity, m_constant_names, p_name, p_value);
}

bool TsHandler::newglobal(TsNameRef p_name)
{
    return TsScriptGlobalsAdd(m_globals, m_nglobals, m_globals_capacity, m_global_names, p_name);
}

Parse_status TsHandler::findvar(TsNameRef p_name, TsVarref *&r_varref)
{
    // Locals and parameters have one name each, found through their index;
    // a position the index still holds for a local that a "do" added and
    // its run removed fails the check and counts as absent.
    uint32_t t_var = m_var_names.find(p_name);
    // Locals are searched first, then parameters, the handler's declared globals, names that begin
    // with "$", and last the handler list. An earlier match hides a later one.
    if (t_var < m_nvars && TsScriptNameIs(m_vars[t_var].name, p_name))
    {
        r_varref = TsVarrefNewForHandler(this, uint16_t(t_var), false);
        return r_varref != nullptr ? kParseStatusNormal : kParseStatusError;
    }
    uint32_t t_param = m_param_names.find(p_name);
    if (t_param < m_nparams && TsScriptNameIs(m_params[t_param].name, p_name))
    {
        r_varref = TsVarrefNewForHandler(this, uint16_t(t_param), true);
        return r_varref != nullptr ? kParseStatusNormal : kParseStatusError;
    }
    uint32_t t_global = TsScriptGlobalsFind(m_globals, m_nglobals, m_global_names, p_name);
    if (t_global != TsScriptNameIndex::kAbsent)
    {
        // A global is one variable for all runs, so the reference points straight at it.
        r_varref = TsVarrefNewForVariable(m_globals[t_global]);
        return r_varref != nullptr ? kParseStatusNormal : kParseStatusError;
    }
    // Such a name always means a global, which is made here if it does not exist yet. The search
    // therefore never reaches the script locals of the handler list.
    if (TsNameGetCharAtIndex(p_name, 0) == '$')
    {
        TsVariable *t_global;
        if (!TsVariable::ensureglobal(p_name, t_global))
            return kParseStatusError;
        r_varref = TsVarrefNewForVariable(t_global);
        return r_varref != nullptr ? kParseStatusNormal : kParseStatusError;
    }
    if (m_handler_list != nullptr)
        return m_handler_list->findvar(p_name, true, r_varref);
    // Only a handler without a list gets here; the callers decide whether to declare the name.
    return kParseStatusNoMatch;
}

Parse_status TsHandler::findconstant(TsNameRef p_name, TsExpression *&r_expression)
{
    uint32_t t_constant = TsScriptConstantsFind(m_constants, m_nconstants, m_constant_names, p_name);
    // A constant of the handler hides one of the same name in the handler list.
    if (t_constant != TsScriptNameIndex::kAbsent)
    {
        r_expression = new TsConstant(m_constants[t_constant].value, DBL_MAX);
        return r_expression != nullptr ? kParseStatusNormal : kParseStatusError;
    }
    if (m_handler_list != nullptr)
        return m_handler_list->findconstant(p_name, r_expression);
    return kParseStatusNoMatch;
}

// [SECTION] Variable references

TsVarref *TsVarrefNewForHandler(TsHandler *p_handler, uint16_t p_index, bool p_is_param)
{
    // The position counts in the parameters when [p_is_param] is set, else in the locals; the two
    // are numbered apart.
    return new TsVarref(p_handler, p_index, p_is_param);
}

// One flag for all handlers, not one for each run.
bool TsHandler::gotpass = false;

TsVarref *TsVarrefNewForVariable(TsVariable *p_variable)
{
    return new TsVarref(p_variable);
}

// [SECTION] Running

bool TsHandler::getparam(TsExecContext &ctxt, uint16_t p_index, TsValueRef &r_value)
{
    // Numbers start at 1 for the values, so number 1 reads slot 0, and number 0 gives the
    // handler's name. In every branch the caller receives a value of its own to release.
    if (p_index == 0)
    {
        r_value = TsValueRetain(m_name);
        return true;
    }
    // Asking past the last slot, or while nothing is running, is no error and gives the empty
    // string.
    if (p_index > m_nslots || m_live_params == nullptr)
    {
        r_value = TsValueRetain(kTsEmptyString);
        return true;
    }
    return m_live_params[p_index - 1]->eval(ctxt, r_value);
}

TsHandlerFrame *TsHandler::takeframe(uint16_t p_slots)
{
    // A frame in use is off the spare list, so a handler that calls itself gets a different frame
    // at each level.
    TsHandlerFrame *t_frame = m_spare_frames;
    if (t_frame != nullptr)
    {
        m_spare_frames = t_frame->next;
        m_nspare_frames--;
    }
    else
    {
        // No constructor runs for a frame: its tables and rooms are read below without being set,
        // so the code counts on a zeroed block.
        void *t_block = nullptr;
        if (!TsMemoryNew(sizeof(TsHandlerFrame), t_block))
            return nullptr;
        t_frame = static_cast<TsHandlerFrame *>(t_block);
    }
    // Set on every take, because a spare frame still carries the values of its last run.
    t_frame->next = nullptr;
    t_frame->fresh_vars = 0;
    t_frame->unbound = 0;
    // The slots may have more room than asked for, but the locals must match m_nvars exactly.
    if (!TsHandlerFrameEnsureSlots(*t_frame, p_slots) || !TsHandlerFrameFitVars(*t_frame, m_nvars))
    {
        // Zero slots and zero locals: nothing has been bound yet.
        giveframe(t_frame, 0, 0);
        return nullptr;
    }
    return t_frame;
}

Exec_stat TsHandler::exec(TsExecContext &ctxt, TsParameter *p_arguments)
{
    // 1. Count the arguments; a property handler without a key parameter
    // does not bind the key.
    uint32_t t_passed = 0;
    for (TsParameter *t_arg = p_arguments; t_arg != nullptr; t_arg = t_arg->getnext())
        t_passed++;
    // Slot numbers have 16 bits. Arguments past the limit are neither evaluated nor bound.
    if (t_passed > UINT16_MAX)
        t_passed = UINT16_MAX;
    TsParameter *t_first_bound = p_arguments;
    if (m_is_property && !m_is_array && t_first_bound != nullptr)
        t_first_bound = t_first_bound->getnext();
    // With two parameters and three arguments there are three slots, the last without a name. With
    // three parameters and one argument the other two slots still exist and start empty.
    uint16_t t_slot_count = m_nparams > t_passed ? m_nparams : static_cast<uint16_t>(t_passed);

    // The frame is taken before the arguments are evaluated. An argument that calls this same
    // handler therefore works in another frame and leaves these slots alone.
    TsHandlerFrame *t_frame = takeframefor(t_slot_count);
    if (t_frame == nullptr)
    {
        ctxt.SetExecStat(ES_ERROR);
        return ES_ERROR;
    }

    // 2. Bind each slot: the caller's container for a by-reference
    // parameter, else the frame's own variable given the argument's value.
    TsParameter *t_arg = t_first_bound;
    for (uint16_t i = 0; i < t_slot_count; i++)
    {
        bool t_is_param = i < m_nparams;
        bool t_by_reference = t_is_param && m_params[i].is_reference;
        TsNameRef t_name = t_is_param ? m_params[i].name : kTsEmptyName;
        TsContainer *t_container = nullptr;
        // Marks the slots whose container belongs to the caller. An omitted by-reference argument
        // does not count as one.
        t_frame->refs[i] = t_arg != nullptr && t_by_reference;
        if (t_arg != nullptr && t_by_reference)
            t_container = t_arg->eval_argument_container();
        else if (t_arg != nullptr)
        {
            TsExecValue t_value = {};
            // Given a type up front, so that the release below has something valid to look at even
            // when the evaluation fails.
            t_value.type = kTsExecValueTypeNone;
            t_arg->eval_argument_ctxt(ctxt, t_value);
            if (!ctxt.HasError())
                t_container = TsHandlerFramePair(*t_frame, i, t_name);
            if (t_container != nullptr && !t_container->getvariable()->give_value(ctxt, t_value))
            {
                // The variable stays in the frame for later runs, so a half-given value is
                // cleared. The null container then leads to the shared error exit.
                t_container->getvariable()->reset();
                t_container = nullptr;
            }
            // Reached after success and failure alike, so the argument's value cannot leak.
            TsExecTypeRelease(t_value);
        }
        else if (!t_by_reference)
            t_container = TsHandlerFramePair(*t_frame, i, t_name);

        t_frame->slots[i] = t_container;
        // Null comes from a failed evaluation, an argument that gives no container, a by-reference
        // parameter with no argument, or lack of memory. An omitted by-value parameter does not
        // end here: it gets an empty variable.
        if (t_container == nullptr)
        {
            // Only the slots before this one are bound, so [i] is the count to clear; no locals
            // are set up yet.
            giveframe(t_frame, i, 0);
            // The error is placed at the handler's header. The test keeps a line of 0 from going
            // below zero.
            ctxt.SetLineAndColumn(m_first_line > 0 ? m_first_line - 1 : 0, 1);
            ctxt.LegacyThrow(kTsExecErrorHandlerBinding, m_name);
            return ES_ERROR;
        }
        // A parameter named "it" is the handler's it: m_it refers to its
        // slot from the parse on.
        if (t_arg != nullptr)
            t_arg = t_arg->getnext();
    }
    // From here the frame belongs to the run, which gets both the number of slots and the number
    // of arguments passed.
    return runframe(ctxt, t_frame, t_slot_count, t_passed, nullptr, false);
}

__attribute__((noinline)) bool TsHandler::growframevars(TsExecContext &ctxt, TsHandlerFrame *p_frame,
                                                         uint16_t p_slot_count)
{
    p_frame->fresh_vars = 0;
    if (TsHandlerFrameFitVars(*p_frame, m_nvars))
        return true;
    // The fit failed, so the frame may have fewer local entries than the handler has locals; the
    // smaller number keeps the clearing inside the table.
    giveframe(p_frame, p_slot_count, p_frame->var_room < m_nvars ? p_frame->var_room : m_nvars);
    ctxt.SetExecStat(ES_ERROR);
    return false;
}

__attribute__((noinline)) void TsHandler::droprunlocals(TsHandlerFrame *p_frame, uint16_t p_nvars, uint16_t p_nconstants)
{
    // Undoes what "do" declared during a run. With 3 locals at the start and 2 added, entries 3
    // and 4 go, along with the names and initial values held for them.
    for (uint16_t i = p_nvars; i < m_nvars; i++)
    {
        delete p_frame->vars[i];
        p_frame->vars[i] = nullptr;
        TsValueRelease(m_vars[i].name);
        TsValueRelease(m_vars[i].initial);
    }
    for (uint16_t i = p_nconstants; i < m_nconstants; i++)
    {
        TsValueRelease(m_constants[i].name);
        TsValueRelease(m_constants[i].value);
    }
    // Lowered last, as the loops above need the old counts. The name indexes keep their stale
    // positions, which findvar refuses because they are no longer below m_nvars.
    m_nvars = p_nvars;
    m_nconstants = p_nconstants;
}

// The rare end of a run bound by bindarguments that passed or did not
// handle: the owners are given the values its slots hold.
__attribute__((noinline)) void TsHandler::passonvalues(TsExecContext &ctxt, TsHandlerFrame *p_frame, TsParameter *p_passon)
{
    uint16_t i = 0;
    // Owners and slots are walked side by side and the shorter one ends the loop.
    for (TsParameter *t_param = p_passon; t_param != nullptr && i < m_nslots; t_param = t_param->getnext(), i++)
    {
        TsExecValue t_value = {};
        t_value.type = kTsExecValueTypeNone;
        // A slot without a container passes on a value of type none.
        if (p_frame->slots[i] != nullptr)
            p_frame->slots[i]->eval_ctxt(ctxt, t_value);
        // The value is handed over: unlike in exec, no release follows.
        t_param->give_exec_argument(t_value);
    }
}

// [SECTION] Text in the handler's scope and name lists

bool TsHandler::parseevaltext(TsExecContext &ctxt, TsStringRef p_text, TsExpression *&r_expression)
{
    TsScriptPoint sp(ctxt.GetObject(), m_handler_list, p_text);
    // With the handler set, the text can use its locals, parameters and constants by name.
    sp.sethandler(this);
    // Null before the parse, so that the delete on failure is harmless when no tree was made.
    r_expression = nullptr;
    // The expression must use up the whole text: "2 3" parses a 2, then finds another token and
    // fails. The finished tree for the 2 is freed in that case.
    bool t_parsed = sp.parseexp(false, true, r_expression) == kParseStatusNormal && sp.nexttoken() == kParseStatusEndOfFile;
    if (!t_parsed)
    {
        delete r_expression;
        r_expression = nullptr;
        ctxt.SetExecStat(ES_ERROR);
    }
    return t_parsed;
}

bool TsHandler::eval(TsExecContext &ctxt, TsStringRef p_text, TsValueRef &r_value)
{
    TsExpression *t_expression;
    if (!parseevaltext(ctxt, p_text, t_expression))
        return false;
    // The tree lives for this one evaluation and is freed whether or not it succeeded.
    bool t_done = ctxt.EvalExprAsValueRef(t_expression, kTsExecErrorEval, r_value);
    delete t_expression;
    return t_done;
}

bool TsHandler::eval_ctxt(TsExecContext &ctxt, TsStringRef p_text, TsExecValue &r_value)
{
    TsExpression *t_expression;
    if (!parseevaltext(ctxt, p_text, t_expression))
        return false;
    // As in eval, but the result stays an exec value.
    bool t_done = ctxt.EvaluateExpression(t_expression, kTsExecErrorEval, r_value);
    delete t_expression;
    return t_done;
}

void TsHandler::doscript(TsExecContext &ctxt, TsStringRef p_text, uint16_t p_line, uint16_t p_column)
{
    TsScriptPoint sp(ctxt.GetObject(), m_handler_list, p_text);
    sp.sethandler(this);
    // Variables need no declaration inside a "do", whatever the setting. The flag is global, so it
    // is put back as soon as the parse ends; the loop leaves by break only, never by return.
    bool t_saved_explicit = Tsexplicitvariables;
    Tsexplicitvariables = false;

    TsStatement *t_first = nullptr, *t_last = nullptr;
    Exec_errors t_error = 0;
    bool t_token_hint = false;
    // The whole text is parsed before anything runs, so a mistake in the last statement keeps the
    // first from having any effect.
    while (t_error == 0)
    {
        Char_class t_type;
        Parse_status t_status = sp.next(t_type);
        if (t_status == kParseStatusEndOfFile)
            break;
        if (t_status == kParseStatusEndOfLine)
        {
            Parse_status t_skip = sp.skip_eol();
            if (t_skip == kParseStatusEndOfFile)
                break;
            // The continue below goes back to the loop's condition, which then ends the parse.
            if (t_skip != kParseStatusNormal)
                t_error = kTsExecErrorDoEol;
            continue;
        }
        if (t_status != kParseStatusNormal || t_type != kCharClassIdentifier)
        {
            t_error = kTsExecErrorDoNotIdentifier;
            // The error entry will show the token at fault instead of the whole text.
            t_token_hint = true;
            break;
        }
        bool t_not_statement;
        TsStatement *t_statement = TsHandlerNewStatementForToken(sp, t_type, t_not_statement);
        if (t_statement == nullptr)
        {
            t_error = kTsExecErrorDoNotStatement;
            t_token_hint = true;
            break;
        }
        if (!TsHandlerParseStatement(sp, t_statement))
        {
            // Not linked yet, so the clean-up of the list below would miss it.
            delete t_statement;
            t_error = kTsExecErrorDoStatement;
            break;
        }
        if (t_last == nullptr)
            t_first = t_statement;
        else
            t_last->setnext(t_statement);
        t_last = t_statement;
    }
    Tsexplicitvariables = t_saved_explicit;

    if (t_error != 0)
    {
        // The position is the one the caller gave, not a place inside the text.
        Tseerror->add(t_error, p_line, p_column, t_token_hint ? static_cast<TsValueRef>(sp.gettoken_stringref()) : p_text);
        deletestatements(t_first);
        ctxt.SetExecStat(ES_ERROR);
        return;
    }

    // The caller's status is left alone unless a statement fails.
    TsExecContext t_copy(ctxt);
    for (TsStatement *t_statement = t_first; t_statement != nullptr; t_statement = t_statement->getnext())
    {
        // Positions within the text go to the copy only, so the caller's own line and column
        // survive.
        t_copy.SetLineAndColumn(t_statement->getline(), t_statement->getcolumn());
        // The copy starts with whatever status the caller had, which must not be mistaken for the
        // statement's result.
        t_copy.SetExecStat(ES_NORMAL);
        t_statement->exec_ctxt(t_copy);
        Exec_stat t_stat = t_copy.GetExecStat();
        if (t_stat == ES_ERROR)
        {
            // Adds an entry that names the "do" text, after any the statement itself made.
            Tseerror->add(kTsExecErrorDoFailed, p_line, p_column, p_text);
            ctxt.SetExecStat(ES_ERROR);
            break;
        }
        // Any other status ends the text early but stays in the copy, so the caller does not see
        // it.
        if (t_stat != ES_NORMAL || Tsexitall)
            break;
    }
    deletestatements(t_first);
    // Asked once after the run, even when a statement failed; an abort turns a successful "do"
    // into an error. The hook is optional.
    if (Tsscripthooks.abort_key != nullptr && Tsscripthooks.abort_key())
    {
        Tseerror->add(kTsExecErrorDoAborted, p_line, p_column, p_text);
        ctxt.SetExecStat(ES_ERROR);
    }
}

bool TsHandler::getparamnames(TsStringRef &r_list)
{
    // The list is built aside and copied out at the end, so [r_list] is not written when an append
    // fails. The other name lists work the same way.
    TsAutoStringRef t_list;
    if (!TsStringCreateMutable(0, t_list.Out()))
        return false;
    for (uint16_t i = 0; i < m_nparams; i++)
        if (!TsHandlerlistAppendName(t_list, m_params[i].name, ','))
            return false;
    return TsStringCopy(t_list, r_list);
}

bool TsHandler::getvariablenames(TsStringRef &r_list)
{
    TsAutoStringRef t_list;
    if (!TsStringCreateMutable(0, t_list.Out()))
        return false;
    // Holds "it" as its first name unless that is a parameter, and during a run also the locals a
    // "do" has added.
    for (uint16_t i = 0; i < m_nvars; i++)
        if (!TsHandlerlistAppendName(t_list, m_vars[i].name, ','))
            return false;
    return TsStringCopy(t_list, r_list);
}

bool TsHandler::getglobalnames(TsStringRef &r_list)
{
    TsAutoStringRef t_list;
    if (!TsStringCreateMutable(0, t_list.Out()))
        return false;
    for (uint16_t i = 0; i < m_nglobals; i++)
        if (!TsHandlerlistAppendName(t_list, m_globals[i]->getname(), ','))
            return false;
    for (uint16_t i = 0; m_handler_list != nullptr && i < m_handler_list->getnglobals(); i++)
    {
        TsVariable *t_global = m_handler_list->getglobal(i);
        bool t_own = false;
        // The handler and its list may both declare the same global. They then hold the same
        // variable, so comparing pointers is enough to list it once.
        for (uint16_t j = 0; j < m_nglobals && !t_own; j++)
            t_own = m_globals[j] == t_global;
        if (!t_own && !TsHandlerlistAppendName(t_list, t_global->getname(), ','))
            return false;
    }
    return TsStringCopy(t_list, r_list);
}

bool TsHandler::getvarnames(bool p_include_globals, TsStringRef &r_list)
{
    TsAutoStringRef t_list, t_part;
    if (!TsStringCreateMutable(0, t_list.Out()))
        return false;
    if (!getparamnames(t_part.Out()) || !TsStringAppend(t_list, t_part) || !TsStringAppendNativeChar(t_list, '\n'))
        return false;
    if (!getvariablenames(t_part.Out()) || !TsStringAppend(t_list, t_part) || !TsStringAppendNativeChar(t_list, '\n'))
        return false;
    if (m_handler_list != nullptr && !m_handler_list->getlocalnames(t_part.Out()))
        return false;
    // Without a handler list [t_part] still holds the locals from above, so the append needs the
    // same test or they would appear twice.
    if (m_handler_list != nullptr && !TsStringAppend(t_list, t_part))
        return false;
    if (p_include_globals &&
        (!TsStringAppendNativeChar(t_list, '\n') || !getglobalnames(t_part.Out()) || !TsStringAppend(t_list, t_part)))
        return false;
    return TsStringCopy(t_list, r_list);
}
