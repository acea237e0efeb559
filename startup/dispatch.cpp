// The dispatcher: its main-stack ring, the lookups across the main stacks,
// and the end of the message path.

#include "startup/dispatch.h"

#include "objects/card.h"
#include "objects/names.h"
#include "objects/stack.h"
#include "script/debugger.h"
#include "script/error_codes.h"
#include "script/errors.h"
#include "script/globals.h"
#include "script/inserted_scripts.h"
#include "startup/engine_globals.h"
#include "startup/mode_hooks.h"
#include "startup/stack_files_list.h"
#include "startup/startup.h"

#include <initializer_list>

TsDispatch *Tsdispatcher = nullptr;
TsObject *Tsstaticdefaultstackptr = nullptr;
TsObject **Tsusing = nullptr;
uint16_t Tsnusing = 0;

// [SECTION] Library stacks in use

bool TsDispatchRemoveUsing(TsObject *p_stack)
{
    for (uint16_t i = 0; i < Tsnusing; i++)
        if (Tsusing[i] == p_stack)
        {
            for (uint16_t j = i + 1; j < Tsnusing; j++)
                Tsusing[j - 1] = Tsusing[j];
            Tsnusing--;
            return true;
        }
    return false;
}

bool TsDispatchAddUsing(TsObject *p_stack)
{
    TsDispatchRemoveUsing(p_stack);
    // The count is 16 bits: a list that full takes no more.
    if (Tsnusing == UINT16_MAX)
        return false;
    // The array is sized to the count it holds.
    uindex_t t_count = Tsnusing;
    if (!TsMemoryResizeArray(t_count + 1, Tsusing, t_count))
        return false;
    Tsusing[Tsnusing++] = p_stack;
    return true;
}

void TsDispatchClearUsing()
{
    TsMemoryDeleteArray(Tsusing);
    Tsusing = nullptr;
    Tsnusing = 0;
}

static void TsDispatchStackGone(TsObject *p_stack)
{
    TsDispatchRemoveUsing(p_stack);
    if (Tsdispatcher != nullptr)
        Tsdispatcher->forgetstack(p_stack);
    // A script may have made any stack, a substack too, the default stack
    // that each turn starts from: it falls back to the home stack.
    if (p_stack == Tsstaticdefaultstackptr)
    {
        TsObject *t_home = Tsdispatcher != nullptr ? Tsdispatcher->gethome() : nullptr;
        Tsstaticdefaultstackptr = t_home != p_stack ? t_home : nullptr;
    }
}

// [SECTION] Construction

void TsDispatchInstallStackHooks()
{
    Tsstackgonehook = TsDispatchStackGone;
}

TsDispatch::TsDispatch()
{
    setflag(false, 0xffffffffu);
    setname_cstring("dispatch");
    // The engine's text attributes, which every stack inherits.
    setfontattrs(kTsFontAttrsName | kTsFontAttrsSize | kTsFontAttrsStyle, TsNAME("Helvetica Neue"), 11,
                 kTsObjectDefaultTextStyle);
}

TsDispatch::~TsDispatch()
{
    // The home stack goes last.
    while (m_stacks != nullptr)
    {
        TsDLlist *t_head = m_stacks;
        TsObject *t_last = static_cast<TsObject *>(m_stacks->prev());
        t_last->remove(t_head);
        m_stacks = static_cast<TsObject *>(t_head);
        t_last->destroy();
    }
    m_panels.clear();
    m_transients.clear();
    if (m_menu != nullptr)
        m_menu->Release();
    delete m_fonts;
    TsValueRelease(m_startdir);
    TsValueRelease(m_enginedir);
}

// [SECTION] Main stacks

bool TsDispatch::ismainstack(TsObject *p_stack) const
{
    if (m_stacks == nullptr || p_stack == nullptr)
        return false;
    const TsDLlist *t_node = m_stacks;
    do
    {
        if (t_node == p_stack)
            return true;
        t_node = t_node->next();
    } while (t_node != m_stacks);
    return false;
}

void TsDispatch::appendstack(TsObject *p_stack)
{
    TsDLlist *t_head = m_stacks;
    p_stack->appendto(t_head);
    m_stacks = static_cast<TsObject *>(t_head);
}

void TsDispatch::removestack(TsObject *p_stack)
{
    if (!ismainstack(p_stack))
        return;
    TsDLlist *t_head = m_stacks;
    p_stack->remove(t_head);
    m_stacks = static_cast<TsObject *>(t_head);
}

void TsDispatch::destroystack(TsObject *p_stack, bool p_remove)
{
    if (p_remove)
        removestack(p_stack);
    if (p_stack == Tsstaticdefaultstackptr)
        Tsstaticdefaultstackptr = gethome();
    if (p_stack == Tsdefaultstackptr)
        Tsdefaultstackptr = Tsstaticdefaultstackptr;
    if (p_stack == Tsmodehomestack)
        Tsmodehomestack = nullptr;
    bool t_old_lock = Tslockmessages;
    Tslockmessages = true;
    p_stack->destroy();
    Tslockmessages = t_old_lock;
}

bool TsDispatch::getmainstacknames(TsListRef &r_list)
{
    TsAutoValueRef<__TsList> t_list;
    if (!TsListCreateMutable('\n', t_list.Out()))
        return false;
    if (m_stacks != nullptr)
    {
        TsDLlist *t_node = m_stacks;
        do
        {
            TsAutoValue t_name;
            if (!static_cast<TsObject *>(t_node)->names(kTsPropertyShortName, t_name.Out()) ||
                !TsListAppend(t_list.Get(), t_name.Get()))
                return false;
            t_node = t_node->next();
        } while (t_node != m_stacks);
    }
    return TsListCopy(t_list.Get(), r_list);
}

// Calls [p_find] on each main stack in ring order; the first answer wins.
template <typename Find> static TsObject *TsDispatchFirst(TsObject *p_ring, Find p_find)
{
    if (p_ring == nullptr)
        return nullptr;
    TsDLlist *t_node = p_ring;
    do
    {
        TsObject *t_found = p_find(static_cast<TsObject *>(t_node));
        if (t_found != nullptr)
            return t_found;
        t_node = t_node->next();
    } while (t_node != p_ring);
    return nullptr;
}

// The characters a stack name may hold that are no good in a file name.
static bool TsDispatchIsUnsafeFileChar(unichar_t p_char)
{
    switch (p_char)
    {
    case '\r': case '\n': case '\t': case ' ': case '*': case '?': case '<': case '>': case '/': case '\\':
    case '(': case ')': case '[': case ']': case '{': case '}': case '|': case '\'': case '`': case '"':
        return true;
    default:
        return false;
    }
}

TsObject *TsDispatch::findstackname(TsStringRef p_name)
{
    if (p_name == nullptr || TsStringIsEmpty(p_name))
        return nullptr;
    TsAutoNameRef t_name;
    if (!TsNameCreate(p_name, t_name.Out()))
        return nullptr;
    TsObject *t_found = TsDispatchFirst(gethome(), [&](TsObject *s) -> TsObject * {
        TsStack *t_stack = TsStackFromObject(s);
        return t_stack != nullptr ? t_stack->findsubstackname(t_name.Get()) : nullptr;
    });
    if (t_found != nullptr)
        return t_found;
    // A stack named in a main stack's stack-file list is loaded from there.
    t_found = TsDispatchFirst(gethome(), [&](TsObject *s) -> TsObject * {
        TsStack *t_stack = TsStackFromObject(s);
        TsAutoStringRef t_path;
        if (t_stack == nullptr ||
            !TsStackFilesGetPath(t_stack->getstackfiles(), t_stack->getfilename(), p_name, t_path.Out()) ||
            TsStringIsEmpty(t_path.Get()))
            return nullptr;
        TsObject *t_loaded = nullptr;
        if (loadfile(t_path.Get(), t_loaded, s) != IO_NORMAL)
            return nullptr;
        TsStack *t_loaded_stack = TsStackFromObject(t_loaded);
        TsObject *t_sub = t_loaded_stack != nullptr ? t_loaded_stack->findsubstackname(t_name.Get()) : nullptr;
        return t_sub != nullptr ? t_sub : t_loaded;
    });
    if (t_found != nullptr)
        return t_found;

    TsObject *t_stack = nullptr;
    if (loadfile(p_name, t_stack) == IO_NORMAL)
        return t_stack;

    // The name lower-cased, with what a file name should not hold made "_",
    // and the two stack-file extensions.
    TsAutoStringRef t_lower, t_mended;
    if (!TsStringMutableCopy(p_name, t_lower.Out()) || !TsStringLowercase(t_lower.Get(), kTsLocaleBasic) ||
        !TsStringCreateMutable(0, t_mended.Out()))
        return nullptr;
    for (uindex_t i = 0; i < TsStringGetLength(t_lower.Get()); i++)
    {
        unichar_t t_char = TsStringGetCharAtIndex(t_lower.Get(), i);
        if (!TsStringAppendChar(t_mended.Get(), TsDispatchIsUnsafeFileChar(t_char) ? unichar_t('_') : t_char))
            return nullptr;
    }
    for (const char *t_extension : {"%@.ts", "%@.zot"})
    {
        TsAutoStringRef t_file;
        if (TsStringFormat(t_file.Out(), t_extension, t_mended.Get()) && loadfile(t_file.Get(), t_stack) == IO_NORMAL)
            return t_stack;
    }
    return nullptr;
}

TsObject *TsDispatch::findstackid(uint32_t p_id)
{
    if (p_id == 0)
        return nullptr;
    return TsDispatchFirst(gethome(), [&](TsObject *s) -> TsObject * {
        TsStack *t_stack = TsStackFromObject(s);
        return t_stack != nullptr ? t_stack->findsubstackid(p_id) : nullptr;
    });
}

TsObject *TsDispatch::getobjid(uint32_t p_type, uint32_t p_id)
{
    return TsDispatchFirst(gethome(), [&](TsObject *s) -> TsObject * {
        TsStack *t_stack = TsStackFromObject(s);
        return t_stack != nullptr ? t_stack->getsubstackobjid(p_type, p_id) : nullptr;
    });
}

TsObject *TsDispatch::getobjname(uint32_t p_type, TsStringRef p_name)
{
    // Only the main stacks are searched: a name read from a stack file (an
    // icon, a pattern) is never taken as a URL to fetch.
    TsAutoNameRef t_name;
    if (!TsNameCreate(p_name, t_name.Out()))
        return nullptr;
    return TsDispatchFirst(gethome(), [&](TsObject *s) -> TsObject * {
        TsStack *t_stack = TsStackFromObject(s);
        return t_stack != nullptr ? t_stack->getsubstackobjname(p_type, t_name.Get()) : nullptr;
    });
}

// [SECTION] The end of the message path

// Bytes of machine stack in use since the main loop recorded its base.
static uintptr_t TsDispatchStackInUse()
{
    if (Tsstackbottom == 0)
        return 0;
    char t_marker = 0;
    uintptr_t t_here = reinterpret_cast<uintptr_t>(&t_marker);
    return t_here > Tsstackbottom ? t_here - Tsstackbottom : Tsstackbottom - t_here;
}

Exec_stat TsDispatch::handle(Handler_type p_type, TsNameRef p_name, TsParameter *p_params, TsObject *)
{
    if (Tscheckstack && TsDispatchStackInUse() > Tsrecursionlimit)
    {
        Tseerror->add(kTsExecErrorRecursion, 0, 0);
        Tserrorptr = gethome() != nullptr ? gethome() : Tsdefaultstackptr;
        return ES_ERROR;
    }
    // A pass by any library stack or back script makes the message passed.
    bool t_passed = false;
    for (uint16_t i = Tsnusing; i > 0; i--)
    {
        // A handler may have stopped using library stacks meanwhile.
        if (i > Tsnusing)
            continue;
        Exec_stat t_stat = Tsusing[i - 1]->handle(p_type, p_name, p_params, nullptr);
        if (t_stat == ES_PASS)
            t_passed = true;
        else if (t_stat != ES_NOT_HANDLED)
            return t_stat;
    }
    Exec_stat t_back = TsU_dobackscripts(p_type, p_name, p_params);
    if (t_back == ES_PASS)
        t_passed = true;
    else if (t_back != ES_NOT_HANDLED)
        return t_back;
    if (Tsmessagemessages && !t_passed && Tstargetptr != nullptr)
        Tstargetptr->sendmessage(p_type, p_name, false);
    return t_passed ? ES_PASS : ES_NOT_HANDLED;
}

// [SECTION] Shut-down message

TsCard *TsDispatchCurrentCard(TsObject *p_stack)
{
    TsStack *t_stack = TsStackFromObject(p_stack);
    if (t_stack == nullptr)
        return nullptr;
    return t_stack->getcurcard() != nullptr ? t_stack->getcurcard() : t_stack->getcards();
}

uint32_t TsStartupSendShutdownMessage(bool p_request)
{
    TsCard *t_card = TsDispatchCurrentCard(Tsdefaultstackptr);
    if (t_card == nullptr)
        return ES_NOT_HANDLED;
    return t_card->message(p_request ? TsM_shut_down_request : TsM_shut_down, nullptr, true, true, false);
}
