// The open-process registry's housekeeping: a process that has ended stays
// listed while it still has unread output, so a script can read it to the
// end after the process exits.

#include "objects/registries.h"

#include <cstring>

TsSocket **Tssockets = nullptr;
uint16_t Tsnsockets = 0;

uint16_t IO_cleanprocesses()
{
    TsS_checkprocesses();
    uint16_t i = 0;
    while (i < Tsnprocesses)
    {
        _Streamnode &t_entry = Tsprocesses[i];
        if (t_entry.pid != 0 || (t_entry.ihandle != nullptr && !TsS_eof(t_entry.ihandle)))
        {
            i++;
            continue;
        }
        // A handle used both ways is closed once.
        if (t_entry.ihandle != nullptr)
            TsS_close(t_entry.ihandle);
        if (t_entry.ohandle != nullptr && t_entry.ohandle != t_entry.ihandle)
            TsS_close(t_entry.ohandle);
        TsValueRelease(t_entry.name);
        memmove(&Tsprocesses[i], &Tsprocesses[i + 1], sizeof(_Streamnode) * (Tsnprocesses - i - 1));
        Tsnprocesses--;
    }
    return Tsnprocesses;
}
