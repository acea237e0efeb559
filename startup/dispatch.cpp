// The dispatcher's end of the message path.

#include "startup/dispatch.h"

#include "script/debugger.h"
#include "script/error_codes.h"
#include "script/errors.h"
#include "script/globals.h"
#include "script/inserted_scripts.h"
#include "startup/engine_globals.h"

TsDispatch *Tsdispatcher = nullptr;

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
        // (The home stack is the error object once stacks exist.)
        Tserrorptr = Tsdefaultstackptr;
        return ES_ERROR;
    }
    // (The library stacks in use are offered the message first, newest
    // first, once stacks exist; their passes count as the back scripts'.)
    Exec_stat t_stat = TsU_dobackscripts(p_type, p_name, p_params);
    if (t_stat != ES_PASS && t_stat != ES_NOT_HANDLED)
        return t_stat;
    if (Tsmessagemessages && t_stat != ES_PASS && Tstargetptr != nullptr)
        Tstargetptr->sendmessage(p_type, p_name, false);
    return t_stat;
}
