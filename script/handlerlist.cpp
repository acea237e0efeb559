// Handler lists: parsing a whole script line by line into handlers and
// script-level declarations, the sorted handler tables and their binary
// search, and the script-level name lookups.

#include "script/handlerlist.h"

#include <cfloat>
#include <cstdlib>

#include "script/error_codes.h"
#include "script/errors.h"
#include "script/expression.h"
#include "script/hooks.h"
#include "script/globals.h"
#include "script/statement.h"
#include "script/variable.h"
#include "script/varref.h"

// Turns a script into one handler table per type plus script-level locals, globals and constants,
// and answers lookups by name. A parse empties the list, walks the script, stores each handler or
// declaration as it meets it, and sorts the handler tables at the end. Handler lookups depend on
// that sort, while declarations are found through name indexes that hold array positions. Statics
// carry the old locals across a parse so that new declarations can claim them. Changing the
// handler tables takes a new serial and drops the remembered lookup.
TsVariable **TsHandlerlist::s_old_variables = nullptr;
// Is 0 outside a preserving parse, so the range test in newvar fails then and the null array is
// not read.
uint32_t TsHandlerlist::s_old_variable_count = 0;
TsScriptNameIndex TsHandlerlist::s_old_variable_names;

void *TsHandlerlist::operator new(size_t p_size) noexcept
{
    void *t_block;
    return TsMemoryNew(p_size, t_block) ? t_block : nullptr;
}

void TsHandlerlist::operator delete(void *p_block) noexcept
{
    TsMemoryDelete(p_block);
}

TsHandlerlist::TsHandlerlist()
    : m_object(nullptr), m_vars(nullptr), m_globals(nullptr), m_constants(nullptr), m_nglobals(0), m_nconstants(0),
      m_nvars(0), m_var_inits(nullptr), m_var_table(nullptr), m_vars_last(nullptr), m_var_inits_capacity(0),
      m_var_table_capacity(0), m_globals_capacity(0), m_constants_capacity(0), m_serial(0),
      m_last_name(nullptr), m_last_handler(nullptr), m_last_type(HT_UNDEFINED)
{
    newserial();
    for (auto &t_table : m_handlers)
        t_table = {0, 0, nullptr};
}

TsHandlerlist::~TsHandlerlist()
{
    reset();
    TsValueRelease(m_last_name);
}

// A list's serial is the next serial of what calls reach: a new or changed
// list changes what calls reach.
void TsHandlerlist::newserial()
{
    // The path serial is moved on first and read after; read before, this list would keep a number
    // from an earlier state.
    TsMessagePathChanged();
    m_serial = Tsmessagepathserial;
    // The remembered answer goes with the old serial: its handler may be about to be deleted, and
    // a remembered miss may no longer be one.
    TsValueRelease(m_last_name);
    m_last_name = nullptr;
    m_last_handler = nullptr;
}

// Empties the tables, declarations and indexes so that the list can be filled again; m_object is
// left as it was.
void TsHandlerlist::reset()
{
    newserial();
    for (auto &t_table : m_handlers)
    {
        for (uint32_t i = 0; i < t_table.count; i++)
            delete t_table.items[i];
        TsMemoryDeleteArray(t_table.items);
        t_table = {0, 0, nullptr};
    }
    for (auto &t_names : m_handler_names)
        t_names.clear();
    // The next variable is read before the current one is deleted. m_var_table lists the same
    // variables, so only its block is freed below.
    while (m_vars != nullptr)
    {
        TsVariable *t_next = m_vars->getnext();
        delete m_vars;
        m_vars = t_next;
    }
    // m_nvars is the length of m_var_inits, so it is cleared only after this loop.
    for (uint16_t i = 0; i < m_nvars; i++)
        TsValueRelease(m_var_inits[i]);
    TsMemoryDeleteArray(m_var_inits);
    m_var_inits = nullptr;
    m_var_inits_capacity = 0;
    TsMemoryDeleteArray(m_var_table);
    m_var_table = nullptr;
    m_var_table_capacity = 0;
    m_vars_last = nullptr;
    m_var_names.clear();
    m_nvars = 0;
    TsMemoryDeleteArray(m_globals);
    m_globals = nullptr;
    m_nglobals = 0;
    m_globals_capacity = 0;
    m_global_names.clear();
    for (uint16_t i = 0; i < m_nconstants; i++)
    {
        TsValueRelease(m_constants[i].name);
        TsValueRelease(m_constants[i].value);
    }
    TsMemoryDeleteArray(m_constants);
    m_constants = nullptr;
    m_nconstants = 0;
    m_constants_capacity = 0;
    m_constant_names.clear();
}

// [SECTION] Parsing

bool TsHandlerlist::addhandler(TsHandler *p_handler)
{
    // Takes ownership of p_handler on every path: it ends up in a table or is deleted here, so the
    // caller must not delete it, even on failure.
    newserial();
    TsHandlerArray &t_table = m_handlers[p_handler->gettype() - 1];
    TsScriptNameIndex &t_names = m_handler_names[p_handler->gettype() - 1];
    // The first handler of a name and type wins; later ones are dropped.
    uint32_t t_first = t_names.find(p_handler->getname());
    if (t_first < t_table.count && TsScriptNameIs(t_table.items[t_first]->getname(), p_handler->getname()))
    {
        // A repeat is no error: of two message handlers with the same name, the second is freed
        // and parsing goes on.
        delete p_handler;
        return true;
    }
    // The position stored is the count before the append. Should the append fail, the index entry
    // points at the count itself, which the range test above rejects.
    if (!t_names.store(p_handler->getname(), t_table.count) ||
        !TsScriptArrayAppend(t_table.items, t_table.count, t_table.capacity, p_handler))
    {
        delete p_handler;
        return false;
    }
    return true;
}

bool TsHandlerlist::parse(TsObject *p_object, TsStringRef p_script)
{
    if (!Tsperror->isempty())
        Tsperror->clear();

    // Keep the script locals aside, in order, for the declarations to take
    // over by name.
    if (Tspreservevariables && m_vars != nullptr)
    {
        uint32_t t_count = 0;
        for (TsVariable *t_var = m_vars; t_var != nullptr; t_var = t_var->getnext())
            t_count++;
        void *t_block = nullptr;
        // If this allocation fails, the locals stay on m_vars, reset deletes them, and the parse
        // goes on without their values.
        if (TsMemoryNewArray(t_count, sizeof(TsVariable *), t_block))
        {
            s_old_variables = static_cast<TsVariable **>(t_block);
            s_old_variable_count = t_count;
            uint32_t i = 0;
            for (TsVariable *t_var = m_vars; t_var != nullptr; i++)
            {
                TsVariable *t_next = t_var->getnext();
                // Cut loose from its old followers, so that a claimed variable can go at the end
                // of the new chain. With old locals a, b, c and a new script declaring c then a,
                // the chain becomes c, a, and b is deleted after the parse.
                t_var->setnext(nullptr);
                s_old_variables[i] = t_var;
                // Without its index entry a variable is only not kept.
                s_old_variable_names.store(t_var->getname(), i);
                t_var = t_next;
            }
            // Hides the saved variables from reset, which deletes whatever is on m_vars.
            m_vars = nullptr;
        }
    }

    reset();
    m_object = p_object;
    TsScriptPoint sp(p_object, this, p_script);
    bool t_parsed = parselines(sp);

    // Script locals no longer declared go.
    for (uint32_t i = 0; i < s_old_variable_count; i++)
        delete s_old_variables[i];
    TsMemoryDeleteArray(s_old_variables);
    s_old_variables = nullptr;
    s_old_variable_count = 0;
    s_old_variable_names.clear();

    // Once sorted, the tables are searched by halves instead.
    for (auto &t_names : m_handler_names)
        t_names.clear();
    // searchhandler halves the table by key and could miss handlers in an unsorted one; a failed
    // list stays unsorted.
    if (t_parsed)
        sort();
    // A look made while the tables were still unsorted is not kept.
    newserial();
    return t_parsed;
}

bool TsHandlerlist::parselines(TsScriptPoint &sp)
{
    // Each turn takes the next token and treats it as a line end, a declaration, a handler, or
    // text to pass over. Running out of script at this level is success.
    for (;;)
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
            if (t_skip != kParseStatusNormal)
            {
                Tsperror->add(kTsParseErrorScriptEol, sp);
                return false;
            }
            continue;
        }
        if (t_status != kParseStatusNormal)
        {
            Tsperror->add(kTsParseErrorScriptScanner, sp);
            return false;
        }

        const LT *t_row;
        if (t_type != kCharClassIdentifier || sp.lookup(handler_table, t_row) != kParseStatusNormal)
        {
            // Text between handlers is ignored.
            if (sp.skip_eol() != kParseStatusNormal)
                break;
            continue;
        }

        if (t_row->type == kTokenTypeDeclaration)
        {
            // A declaration at this level belongs to the script, so the script point names no
            // handler while it is parsed.
            sp.sethandler(nullptr);
            // The node serves only for parsing and is deleted on success too. A null one, as when
            // no syntax factory is installed, counts as a failed declaration.
            TsStatement *t_declaration = TsScriptNewStatement(t_row->code);
            bool t_parsed = t_declaration != nullptr && TsHandlerParseStatement(sp, t_declaration);
            delete t_declaration;
            if (!t_parsed)
            {
                Tsperror->add(kTsParseErrorScriptDeclaration, sp);
                return false;
            }
            continue;
        }

        bool t_private = t_row->code == HT_PRIVATE;
        // The word after the private one replaces t_row, so the type read below is that of the
        // handler itself. Only message and function handlers may be private; a private HT_GETPROP
        // is an error.
        if (t_private)
        {
            if (sp.next(t_type) != kParseStatusNormal || sp.lookup(handler_table, t_row) != kParseStatusNormal ||
                t_row->type != kTokenTypeHandler || (t_row->code != HT_MESSAGE && t_row->code != HT_FUNCTION))
            {
                Tsperror->add(kTsParseErrorScriptHandler, sp);
                return false;
            }
        }
        Handler_type t_handler_type = static_cast<Handler_type>(t_row->code);
        TsHandler *t_handler = new TsHandler(t_handler_type, t_private);
        if (t_handler == nullptr)
            return false;
        Parse_status t_parsed = t_handler->parse(sp, t_handler_type == HT_GETPROP || t_handler_type == HT_SETPROP);
        // Done before the failure branch deletes the handler, so that sp is not left naming it.
        sp.sethandler(nullptr);
        if (t_parsed != kParseStatusNormal)
        {
            delete t_handler;
            Tsperror->add(kTsParseErrorScriptHandler, sp);
            return false;
        }
        if (!addhandler(t_handler))
            return false;
    }
    return true;
}

// Handlers are ordered by the identity of their names' caseless keys: any
// fixed total order serves the binary search.
static int TsHandlerlistCompareKeys(const void *p_left, const void *p_right)
{
    uintptr_t t_left = reinterpret_cast<uintptr_t>(TsNameGetCaselessSearchKey((*static_cast<TsHandler *const *>(p_left))->getname()));
    uintptr_t t_right = reinterpret_cast<uintptr_t>(TsNameGetCaselessSearchKey((*static_cast<TsHandler *const *>(p_right))->getname()));
    // Compared rather than subtracted: the difference of two uintptr_t values need not fit the int
    // that qsort expects.
    return t_left < t_right ? -1 : (t_left > t_right ? 1 : 0);
}

void TsHandlerlist::sort()
{
    for (auto &t_table : m_handlers)
        if (t_table.count > 1)
            qsort(t_table.items, t_table.count, sizeof(TsHandler *), TsHandlerlistCompareKeys);
}

Exec_stat TsHandlerlist::findhandler(Handler_type p_type, TsNameRef p_name, TsHandler *&r_handler)
{
    r_handler = nullptr;
    if (p_type < HT_MESSAGE || p_type > HT_MAX)
        return ES_NOT_FOUND;
    // Names are compared by pointer, so a different pointer just falls through to the search. A
    // null handler kept here is a remembered miss.
    if (p_name == m_last_name && p_type == m_last_type)
    {
        r_handler = m_last_handler;
        return r_handler != nullptr ? ES_NORMAL : ES_NOT_FOUND;
    }
    Exec_stat t_stat = searchhandler(p_type, p_name, r_handler);
    if (p_name == nullptr)
        return t_stat;
    // Retained before the release, since both can be the same name when only the type differs.
    // Holding the reference also keeps the address from being reused for another name, which the
    // pointer comparison relies on.
    TsValueRetain(p_name);
    TsValueRelease(m_last_name);
    m_last_name = p_name;
    m_last_type = p_type;
    m_last_handler = r_handler;
    return t_stat;
}

Exec_stat TsHandlerlist::searchhandler(Handler_type p_type, TsNameRef p_name, TsHandler *&r_handler)
{
    const TsHandlerArray &t_table = m_handlers[p_type - 1];
    uintptr_t t_key = reinterpret_cast<uintptr_t>(TsNameGetCaselessSearchKey(p_name));
    // A match, if there is one, lies from t_low up to but not including t_high. With five handlers
    // the first probe is 2; a smaller key there moves t_low to 3, and the next probe is 3 + (5 -
    // 3) / 2 = 4.
    uint32_t t_low = 0, t_high = t_table.count;
    while (t_low < t_high)
    {
        uint32_t t_mid = t_low + (t_high - t_low) / 2;
        uintptr_t t_mid_key = reinterpret_cast<uintptr_t>(TsNameGetCaselessSearchKey(t_table.items[t_mid]->getname()));
        if (t_mid_key == t_key)
        {
            r_handler = t_table.items[t_mid];
            return ES_NORMAL;
        }
        if (t_mid_key < t_key)
            t_low = t_mid + 1;
        else
            t_high = t_mid;
    }
    return ES_NOT_FOUND;
}

// [SECTION] Script-level declarations and lookups

Parse_status TsHandlerlist::newvar(TsNameRef p_name, TsValueRef p_initial, TsVarref *&r_varref, bool p_initialise)
{
    // A plain declaration takes over the variable of the previous parse, so
    // its value survives; one with a value starts afresh.
    TsVariable *t_variable = nullptr;
    uint32_t t_old = p_initialise ? TsScriptNameIndex::kAbsent : s_old_variable_names.find(p_name);
    if (t_old < s_old_variable_count && s_old_variables[t_old] != nullptr &&
        TsScriptNameIs(s_old_variables[t_old]->getname(), p_name))
    {
        t_variable = s_old_variables[t_old];
        // Clearing the slot hands over ownership: parse deletes whatever is still in the slots
        // when it ends. It also keeps a second declaration from claiming the same variable.
        s_old_variables[t_old] = nullptr;
    }
    if (t_variable == nullptr && !TsVariable::createwithname(p_name, t_variable))
        return kParseStatusError;
    if (p_initialise)
    {
        bool t_done = p_initial != nullptr ? t_variable->setvalueref(p_initial) : t_variable->setuql();
        if (!t_done)
        {
            delete t_variable;
            return kParseStatusError;
        }
    }
    TsValueRef t_init = p_initial != nullptr ? TsValueRetain(p_initial) : nullptr;
    // Two copies, because each append advances the count it is given while m_nvars must stay put
    // until all three steps succeed. For a third local, with m_nvars at 2, both copies become 3
    // and the index stores position 2. On failure the unchanged m_nvars keeps reset from releasing
    // an initial value already released below.
    uint16_t t_count = m_nvars, t_table_count = m_nvars;
    if (!TsScriptArrayAppend(m_var_inits, t_count, m_var_inits_capacity, t_init) ||
        !TsScriptArrayAppend(m_var_table, t_table_count, m_var_table_capacity, t_variable) ||
        !m_var_names.store(p_name, m_nvars))
    {
        TsValueRelease(t_init);
        delete t_variable;
        return kParseStatusError;
    }
    // From here the chain owns the variable, so the failure below must not delete it.
    if (m_vars == nullptr)
        m_vars = t_variable;
    else
        m_vars_last->setnext(t_variable);
    m_vars_last = t_variable;
    m_nvars = t_count;
    r_varref = TsVarrefNewForVariable(t_variable);
    if (r_varref == nullptr)
        return kParseStatusError;
    // A behaviour's handler reads the running object's copy instead.
    r_varref->setbehaviourlocal(uint16_t(t_count - 1));
    return kParseStatusNormal;
}

Parse_status TsHandlerlist::findvar(TsNameRef p_name, bool p_skip_uql, TsVarref *&r_varref)
{
    // A script has one local of each name.
    TsVariable *t_found = nullptr;
    uint32_t t_var = m_var_names.find(p_name);
    // Passing over a local that still holds its own name lets a script global or special name of
    // the same spelling be found instead.
    if (t_var < m_nvars && TsScriptNameIs(m_var_table[t_var]->getname(), p_name) &&
        !(p_skip_uql && m_var_table[t_var]->isuql()))
    {
        // A behaviour's handler reads the running object's copy instead.
        r_varref = TsVarrefNewForVariable(m_var_table[t_var]);
        if (r_varref == nullptr)
            return kParseStatusError;
        r_varref->setbehaviourlocal(uint16_t(t_var));
        return kParseStatusNormal;
    }
    // The first source that answers wins: script globals, then msg and each, then $ names. A
    // script global named msg is therefore found before Tsmb.
    if (t_found == nullptr)
    {
        uint32_t t_global = TsScriptGlobalsFind(m_globals, m_nglobals, m_global_names, p_name);
        if (t_global != TsScriptNameIndex::kAbsent)
            t_found = m_globals[t_global];
    }
    if (t_found == nullptr && TsNameIsEqualToCString(p_name, "msg", kTsUnicodeCompareOptionCaseless))
        t_found = Tsmb;
    if (t_found == nullptr && TsNameIsEqualToCString(p_name, "each", kTsUnicodeCompareOptionCaseless))
        t_found = Tseach;
    // A $ name needs no declaration: $x gets its variable here, and a failure to supply one is an
    // error, not a missing match.
    if (t_found == nullptr && TsNameGetCharAtIndex(p_name, 0) == '$')
    {
        if (!TsVariable::ensureglobal(p_name, t_found))
            return kParseStatusError;
    }
    if (t_found == nullptr)
        return kParseStatusNoMatch;
    r_varref = TsVarrefNewForVariable(t_found);
    return r_varref != nullptr ? kParseStatusNormal : kParseStatusError;
}

TsVariable *TsHandlerlist::getscriptlocal(uint16_t p_index) const
{
    return p_index < m_nvars && m_var_table != nullptr ? m_var_table[p_index] : nullptr;
}

TsValueRef TsHandlerlist::getscriptlocalinit(uint16_t p_index) const
{
    return p_index < m_nvars && m_var_inits != nullptr ? m_var_inits[p_index] : nullptr;
}

Parse_status TsHandlerlist::findconstant(TsNameRef p_name, TsExpression *&r_expression)
{
    uint32_t t_constant = TsScriptConstantsFind(m_constants, m_nconstants, m_constant_names, p_name);
    if (t_constant != TsScriptNameIndex::kAbsent)
    {
        r_expression = new TsConstant(m_constants[t_constant].value, DBL_MAX);
        return r_expression != nullptr ? kParseStatusNormal : kParseStatusError;
    }
    return kParseStatusNoMatch;
}

void TsHandlerlist::newconstant(TsNameRef p_name, TsValueRef p_value)
{
    TsScriptConstantsAdd(m_constants, m_nconstants, m_constants_capacity, m_constant_names, p_name, p_value);
}

bool TsHandlerlist::newglobal(TsNameRef p_name)
{
    return TsScriptGlobalsAdd(m_globals, m_nglobals, m_globals_capacity, m_global_names, p_name);
}

// [SECTION] Declarations shared with handlers

void TsScriptConstantsAdd(TsScriptConstant *&x_constants, uint16_t &x_count, uint16_t &x_capacity,
                          TsScriptNameIndex &x_names, TsNameRef p_name, TsValueRef p_value)
{
    // The stored entry owns both references; they are released here only when it could not be
    // added.
    TsScriptConstant t_constant = {TsValueRetain(p_name), TsValueRetain(p_value)};
    uint16_t t_position = x_count;
    if (!x_names.store(p_name, t_position) || !TsScriptArrayAppend(x_constants, x_count, x_capacity, t_constant))
    {
        TsValueRelease(t_constant.name);
        TsValueRelease(t_constant.value);
    }
}

// Positions an index holds past the count, or for another name, are left
// over from declarations since dropped: they count as absent.
uint32_t TsScriptConstantsFind(const TsScriptConstant *p_constants, uint16_t p_count, const TsScriptNameIndex &p_names,
                               TsNameRef p_name)
{
    uint32_t t_position = p_names.find(p_name);
    if (t_position < p_count && TsScriptNameIs(p_constants[t_position].name, p_name))
        return t_position;
    return TsScriptNameIndex::kAbsent;
}

bool TsScriptGlobalsAdd(TsVariable **&x_globals, uint16_t &x_count, uint16_t &x_capacity, TsScriptNameIndex &x_names,
                        TsNameRef p_name)
{
    // Declaring the same global again succeeds without a second entry, so getglobalnames lists it
    // once.
    if (TsScriptGlobalsFind(x_globals, x_count, x_names, p_name) != TsScriptNameIndex::kAbsent)
        return true;
    TsVariable *t_global;
    if (!TsVariable::ensureglobal(p_name, t_global))
        return false;
    // The index takes the count as it stands, then the append advances it: with two globals
    // present, the third is stored at position 2.
    return x_names.store(p_name, x_count) && TsScriptArrayAppend(x_globals, x_count, x_capacity, t_global);
}

uint32_t TsScriptGlobalsFind(TsVariable *const *p_globals, uint16_t p_count, const TsScriptNameIndex &p_names,
                             TsNameRef p_name)
{
    uint32_t t_position = p_names.find(p_name);
    if (t_position < p_count && TsScriptNameIs(p_globals[t_position]->getname(), p_name))
        return t_position;
    return TsScriptNameIndex::kAbsent;
}

// [SECTION] Name lists and text without a handler

bool TsHandlerlistAppendName(TsStringRef x_list, TsNameRef p_name, char p_separator)
{
    // The separator depends on the list's own text: adding b to "a" with a comma gives "a,b",
    // while an empty list becomes just "b".
    if (!TsStringIsEmpty(x_list) && !TsStringAppendNativeChar(x_list, static_cast<char_t>(p_separator)))
        return false;
    return TsStringAppend(x_list, TsNameGetString(p_name));
}

bool TsHandlerlist::getlocalnames(TsStringRef &r_list)
{
    // The names are gathered in a separate mutable string, so r_list is not touched until the
    // whole list is built.
    TsAutoStringRef t_list;
    if (!TsStringCreateMutable(0, t_list.Out()))
        return false;
    for (TsVariable *t_var = m_vars; t_var != nullptr; t_var = t_var->getnext())
        if (!TsHandlerlistAppendName(t_list, t_var->getname(), ','))
            return false;
    return TsStringCopy(t_list, r_list);
}

bool TsHandlerlist::getglobalnames(TsStringRef &r_list)
{
    TsAutoStringRef t_list;
    if (!TsStringCreateMutable(0, t_list.Out()))
        return false;
    for (uint16_t i = 0; i < m_nglobals; i++)
        if (!TsHandlerlistAppendName(t_list, m_globals[i]->getname(), ','))
            return false;
    return TsStringCopy(t_list, r_list);
}

bool TsHandlerlist::eval(TsExecContext &ctxt, TsStringRef p_text, TsValueRef &r_value)
{
    // r_value is left alone, so the caller must go by the false result and the status.
    ctxt.SetExecStat(ES_ERROR);
    return false;
}

void TsHandlerlist::doscript(TsExecContext &ctxt, TsStringRef p_text, uint16_t p_line, uint16_t p_column)
{
    ctxt.SetExecStat(ES_ERROR);
}
