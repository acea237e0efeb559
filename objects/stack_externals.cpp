// A stack's externals: loading the libraries its externals property lists
// into its handler list, freeing the list, and the properties that read it.
// A line names a library by absolute path, or by a plain relative path
// taken from the folder of the stack's file (the engine's folder for a
// stack without a file); nothing else picks the path that is loaded.

#include "network/external.h"
#include "objects/stack.h"
#include "system/system.h"

// [SECTION] Paths

// Whether [p_line] is a relative path that stays inside its folder: no "~"
// at its start and no empty, "." or ".." component.
static bool TsStackExternalIsPlainRelative(TsStringRef p_line)
{
    uindex_t t_length = TsStringGetLength(p_line);
    if (t_length == 0 || TsStringGetCharAtIndex(p_line, 0) == '~')
        return false;
    uindex_t t_start = 0;
    while (t_start <= t_length)
    {
        uindex_t t_end = t_start;
        while (t_end < t_length && TsStringGetCharAtIndex(p_line, t_end) != '/')
            t_end++;
        uindex_t t_size = t_end - t_start;
        if (t_size == 0)
            return false;
        if (t_size <= 2 && TsStringGetCharAtIndex(p_line, t_start) == '.' &&
            (t_size == 1 || TsStringGetCharAtIndex(p_line, t_start + 1) == '.'))
            return false;
        t_start = t_end + 1;
    }
    return true;
}

// The folder part of [p_path]: up to, not including, its last "/"; false
// when it has none.
static bool TsStackExternalFolderOf(TsStringRef p_path, TsStringRef &r_folder)
{
    uindex_t t_slash;
    if (p_path == nullptr ||
        !TsStringLastIndexOfChar(p_path, '/', TsStringGetLength(p_path), kTsUnicodeCompareOptionExact, t_slash))
        return false;
    return TsStringCopySubstring(p_path, TsRangeMake(0, t_slash), r_folder);
}

// The absolute path [p_line] names for [p_stack], or false when it names
// none: an absolute line stands as it is (the system layer loads only an
// absolute path that is already resolved); a plain relative one is taken
// from the stack's folder.
static bool TsStackExternalResolve(TsStack *p_stack, TsStringRef p_line, TsStringRef &r_path)
{
    if (TsStringGetLength(p_line) != 0 && TsStringGetCharAtIndex(p_line, 0) == '/')
        return TsStringCopy(p_line, r_path);
    if (!TsStackExternalIsPlainRelative(p_line))
        return false;
    TsAutoStringRef t_folder;
    TsStringRef t_file = p_stack->getmainstack()->getfilename();
    bool t_found = t_file != nullptr && TsStringGetLength(t_file) != 0 && TsStringGetCharAtIndex(t_file, 0) == '/' &&
                   TsStackExternalFolderOf(t_file, t_folder.Out());
    if (!t_found)
        t_found = Tscmd != nullptr && TsStringGetLength(Tscmd) != 0 && TsStringGetCharAtIndex(Tscmd, 0) == '/' &&
                  TsStackExternalFolderOf(Tscmd, t_folder.Out());
    if (!t_found)
        return false;
    return TsStringFormat(r_path, "%@/%@", t_folder.Get(), p_line);
}

// [SECTION] Loading and freeing

// The stack whose externals are being loaded: a library that sends it a
// message while it initialises must not start a second load of the list.
static TsStack *s_loading_externals = nullptr;

void TsStack::loadexternals()
{
    if (m_externals == nullptr || TsStringGetLength(m_externals) == 0 || m_externalhandlers != nullptr ||
        s_loading_externals == this || !TsSecureModeCanAccessExternal())
        return;
    TsExternalHandlerList *t_list = new TsExternalHandlerList();
    if (t_list == nullptr)
        return;
    TsStack *t_outer = s_loading_externals;
    s_loading_externals = this;
    uindex_t t_length = TsStringGetLength(m_externals);
    uindex_t t_start = 0;
    while (t_start < t_length)
    {
        uindex_t t_end;
        if (!TsStringFirstIndexOfChar(m_externals, '\n', t_start, kTsUnicodeCompareOptionExact, t_end))
            t_end = t_length;
        TsAutoStringRef t_line, t_path;
        // A line that fails is passed over.
        if (t_end > t_start && TsStringCopySubstring(m_externals, TsRangeMake(t_start, t_end - t_start), t_line.Out()) &&
            TsStackExternalResolve(this, t_line, t_path.Out()))
            (void)t_list->Load(t_path);
        t_start = t_end + 1;
    }
    s_loading_externals = t_outer;
    if (t_list->IsEmpty())
        delete t_list;
    else
        m_externalhandlers = t_list;
}

void TsStack::unloadexternals()
{
    TsExternalHandlerList *t_list = m_externalhandlers;
    m_externalhandlers = nullptr;
    delete t_list;
}

// [SECTION] Properties

void TsStack::GetExternalCommands(TsExecContext &ctxt, TsStringRef &r_value)
{
    r_value = nullptr;
    if (m_externalhandlers != nullptr && !m_externalhandlers->ListHandlers(HT_MESSAGE, r_value))
        ctxt.SetExecStat(ES_ERROR);
}

void TsStack::GetExternalFunctions(TsExecContext &ctxt, TsStringRef &r_value)
{
    r_value = nullptr;
    if (m_externalhandlers != nullptr && !m_externalhandlers->ListHandlers(HT_FUNCTION, r_value))
        ctxt.SetExecStat(ES_ERROR);
}

void TsStack::GetExternalPackages(TsExecContext &ctxt, TsStringRef &r_value)
{
    r_value = nullptr;
    if (m_externalhandlers != nullptr && !m_externalhandlers->ListExternals(r_value))
        ctxt.SetExecStat(ES_ERROR);
}
