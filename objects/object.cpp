// The object base: construction and destruction, identity and the text
// forms of names and ids, the script with its on-demand handler list, and
// running one handler of the object in a fresh execution context.

#include "objects/object.h"

#include "script/error_codes.h"
#include "script/errors.h"
#include "script/globals.h"
#include "script/handlerlist.h"
#include "script/machine_stack.h"
#include "script/parameter.h"

constexpr uint32_t kTsObjectDefaultFlags = 0x960; // showBorder, opaque, threeD, visible
// At most this many nested handler runs, always, on top of the machine-stack
// checks: runaway recursion ends in an error rather than a stack overflow
// even where the stack cannot be measured (no start-up recorded its base).
constexpr uint32_t kTsObjectRunDepthLimit = 2000;
static uint32_t s_run_depth = 0;

void *TsObject::operator new(size_t p_size) noexcept
{
    void *t_block;
    return TsMemoryNew(p_size, t_block) ? t_block : nullptr;
}

void TsObject::operator delete(void *p_block) noexcept
{
    TsMemoryDelete(p_block);
}

TsObject::TsObject()
    : m_id(0), m_parent(nullptr), m_name(TsValueRetain(kTsEmptyName)), m_flags(kTsObjectDefaultFlags),
      m_script(TsValueRetain(kTsEmptyString)), m_handlers(nullptr), m_props(nullptr), m_state(0), m_handler_bits(0),
      m_script_depth(0)
{
}

TsObject::~TsObject()
{
    if (Tserrorptr == this)
        Tserrorptr = nullptr;
    delete m_handlers;
    TsValueRelease(m_name);
    TsValueRelease(m_script);
    deletepropsets();
}

// [SECTION] Identity

void TsObject::setname(TsNameRef p_name)
{
    TsNameRef t_old = m_name;
    m_name = TsValueRetain(p_name);
    TsValueRelease(t_old);
}

bool TsObject::hasname(TsNameRef p_name) const
{
    return TsNameIsEqualTo(m_name, p_name, kTsUnicodeCompareOptionCaseless);
}

const char *TsObject::gettypestring() const
{
    return "control";
}

TsObject *TsObject::getstack()
{
    // Above the top of the owner chain the default stack answers; there is
    // none until stacks exist.
    return m_parent != nullptr ? m_parent->getstack() : nullptr;
}

void TsObject::setstate(bool p_on, uint32_t p_mask)
{
    if (p_on)
        m_state |= p_mask;
    else
        m_state &= ~p_mask;
}

bool TsObject::names(uint32_t p_which, TsValueRef &r_value)
{
    TsStringRef t_string = nullptr;
    const char *t_type = gettypestring();
    bool t_empty = TsNameIsEmpty(m_name);
    switch (p_which)
    {
    case kTsPropertyName:
    case kTsPropertyAbbrevName:
        if (t_empty)
            return names(kTsPropertyAbbrevId, r_value);
        if (!TsStringFormat(t_string, "%s \"%@\"", t_type, m_name))
            return false;
        break;
    case kTsPropertyShortName:
        if (t_empty)
            return names(kTsPropertyAbbrevId, r_value);
        if (!TsStringCopy(TsNameGetString(m_name), t_string))
            return false;
        break;
    case kTsPropertyId:
    case kTsPropertyShortId:
        if (!TsStringFormat(t_string, "%u", m_id))
            return false;
        break;
    case kTsPropertyAbbrevId:
        if (!TsStringFormat(t_string, "%s id %d", t_type, int32_t(m_id)))
            return false;
        break;
    case kTsPropertyLongName:
        return names_long(t_empty, r_value);
    case kTsPropertyLongId:
        return names_long(true, r_value);
    default:
        return false;
    }
    r_value = t_string;
    return true;
}

bool TsObject::names_long(bool p_long_id, TsValueRef &r_value)
{
    const char *t_type = gettypestring();
    TsStringRef t_string = nullptr;
    if (m_parent == nullptr)
    {
        // An object without an owner is a template: "the templateButton".
        char t_first = t_type[0];
        if (t_first >= 'a' && t_first <= 'z')
            t_first = char(t_first - 'a' + 'A');
        if (!TsStringFormat(t_string, "the template%c%s", t_first, t_type + 1))
            return false;
        r_value = t_string;
        return true;
    }

    TsValueRef t_owner = nullptr;
    if (!m_parent->names(p_long_id ? kTsPropertyLongId : kTsPropertyLongName, t_owner))
        return false;
    if (gettype() == kTsObjectTypeGroup && m_parent->gettype() == kTsObjectTypeStack)
        t_type = "bkgnd";
    bool t_done = p_long_id ? TsStringFormat(t_string, "%s id %d of %@", t_type, int32_t(m_id), t_owner)
                            : TsStringFormat(t_string, "%s \"%@\" of %@", t_type, m_name, t_owner);
    TsValueRelease(t_owner);
    if (!t_done)
        return false;
    r_value = t_string;
    return true;
}

// [SECTION] Script and handler list

void TsObject::setscript(TsStringRef p_script)
{
    TsStringRef t_old = m_script;
    m_script = TsValueRetain(p_script);
    TsValueRelease(t_old);
    m_handler_bits = 0;
    // A list whose handlers are running stays until they end; the next
    // forced parse replaces it.
    if (m_script_depth == 0)
    {
        delete m_handlers;
        m_handlers = nullptr;
    }
}

// Whether the parsed script handles the message [p_name]: a public message
// handler, or a "before" or "after" handler of that name.
static bool TsObjectListHandles(TsHandlerlist *p_list, const char *p_name)
{
    TsNameRef t_name = TsNAME(p_name);
    TsHandler *t_handler = nullptr;
    if (p_list->findhandler(HT_MESSAGE, t_name, t_handler) == ES_NORMAL && !t_handler->isprivate())
        return true;
    return p_list->findhandler(HT_BEFORE, t_name, t_handler) == ES_NORMAL ||
           p_list->findhandler(HT_AFTER, t_name, t_handler) == ES_NORMAL;
}

bool TsObject::parsescript(bool p_report, bool p_force)
{
    if (!p_force && (m_handler_bits & kTsHandlerBitParseFailed) != 0)
        return false;
    if (TsStringIsEmpty(m_script) || m_parent == nullptr)
    {
        m_handler_bits = 0;
        return true;
    }
    if (!p_force && m_handlers != nullptr)
        return true;
    // Parsing again resets the list, which must not happen under handlers
    // of it that are still running.
    if (m_handlers != nullptr && m_script_depth != 0)
        return false;

    // (Pending "idle" messages are cancelled here once the pending-message
    // queue exists.)
    m_handler_bits = 0;
    if (m_handlers == nullptr)
    {
        m_handlers = new TsHandlerlist;
        if (m_handlers == nullptr)
            return false;
    }
    if (!m_handlers->parse(this, m_script))
    {
        m_handler_bits |= kTsHandlerBitParseFailed;
        // The failed list goes before the report, so that the report's own
        // delivery never looks into it.
        delete m_handlers;
        m_handlers = nullptr;
        if (p_report)
        {
            TsValueRef t_long_id = nullptr;
            if (names(kTsPropertyLongId, t_long_id))
                Tsperror->add(kTsParseErrorObject, 0, 0, t_long_id);
            TsValueRelease(t_long_id);
            TsStringRef t_text = nullptr;
            bool t_have_text = Tsperror->copyasstringref(t_text);
            Tsperror->clear();
            if (t_have_text)
                message_with_valueref_args(TsNAME("scriptParsingError"), t_text);
            TsValueRelease(t_text);
        }
        return false;
    }

    static const struct
    {
        uint8_t bit;
        const char *name;
    } kMessages[] = {
        {kTsHandlerBitIdle, "idle"},
        {kTsHandlerBitMouseWithin, "mouseWithin"},
        {kTsHandlerBitMouseStillDown, "mouseStillDown"},
        {kTsHandlerBitOpenControl, "openControl"},
        {kTsHandlerBitPreOpenControl, "preOpenControl"},
        {kTsHandlerBitResizeControl, "resizeControl"},
        {kTsHandlerBitCloseControl, "closeControl"},
    };
    for (const auto &t_message : kMessages)
        if (TsObjectListHandles(m_handlers, t_message.name))
            m_handler_bits |= t_message.bit;
    // (An open object with an idle handler is sent "idle" from here once the
    // pending-message queue exists.)
    return true;
}

TsHandler *TsObject::findhandler(Handler_type p_type, TsNameRef p_name)
{
    if (m_handlers == nullptr && !parsescript(false, false))
        return nullptr;
    if (m_handlers == nullptr)
        return nullptr;
    TsHandler *t_handler = nullptr;
    if (m_handlers->findhandler(p_type, p_name, t_handler) != ES_NORMAL)
        return nullptr;
    return t_handler;
}

// [SECTION] Running a handler

Exec_stat TsObject::exechandler(TsHandler *p_handler, TsParameter *p_params)
{
    // The limit counts from the main loop's base, or from the top of the
    // thread's stack when no base was recorded; the stack's room is checked
    // whatever the setting.
    if ((Tscheckstack && TsScriptStackInUse(Tsstackbottom) > Tsrecursionlimit) || s_run_depth >= kTsObjectRunDepthLimit ||
        !TsScriptStackHasRoom())
    {
        Tseerror->add(kTsExecErrorRecursion, 0, 0);
        Tserrorptr = this;
        return ES_ERROR;
    }
    // (The message watcher, "messageHandled", is told here once it exists.)

    // (At 255 running handlers, scripts stop being freed on close once
    // closing frees them.)
    m_script_depth++;
    s_run_depth++;
    TsExecContext t_ctxt(this, m_handlers, p_handler);
    t_ctxt.SetExecStat(ES_NORMAL);
    // (A debugger trace of this object's stack is switched on for the run
    // here once the debugger exists.)
    Exec_stat t_stat = p_handler->exec(t_ctxt, p_params);
    s_run_depth--;

    // (A handler from an included file will name its file index, 728,
    // instead, once handlers record one.)
    if (t_stat == ES_ERROR)
    {
        TsValueRef t_long_id = nullptr;
        if (names(kTsPropertyLongId, t_long_id))
            Tseerror->add(kTsExecErrorObject, 0, 0, t_long_id);
        TsValueRelease(t_long_id);
    }
    m_script_depth--;
    return t_stat;
}
