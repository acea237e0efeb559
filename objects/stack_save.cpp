// Saving a stack under its own or a new file name: the "saveStackRequest"
// message that lets a script take the save over, then the dispatcher's
// stack-file writer for the main stack.

#include "objects/stack.h"

#include "objects/card.h"
#include "objects/names.h"

IO_stat TsStack::saveas(TsStringRef p_path)
{
    // A handler that does not pass the request has saved (or refused) for
    // itself.
    if (m_curcard != nullptr)
    {
        Exec_stat t_stat = m_curcard->message(TsM_save_stack_request);
        if (t_stat != ES_PASS && t_stat != ES_NOT_HANDLED)
            return IO_NORMAL;
    }
    if (TsStackDispatcher.savestack == nullptr)
        return IO_ERROR;
    return TsStackDispatcher.savestack(getmainstack(), p_path);
}
