// The registries' lookups and housekeeping. A process that has ended stays
// listed while it still has unread output, so a script can read it to the
// end after the process exits.

#include "objects/registries.h"

#include <cstring>

TsSocket **Tssockets = nullptr;
uint16_t Tsnsockets = 0;
double Tsmaxwait = 60.0;
double Tssockettimeout = 10.0;

bool IO_findstream(const _Streamnode *p_entries, uint16_t p_count, TsNameRef p_name, uint16_t &r_index)
{
    if (p_name == nullptr)
        return false;
    for (uint16_t i = p_count; i > 0; i--)
        if (p_entries[i - 1].name == p_name)
        {
            r_index = uint16_t(i - 1);
            return true;
        }
    return false;
}

bool IO_findfile(TsNameRef p_name, uint16_t &r_index)
{
    return IO_findstream(Tsfiles, Tsnfiles, p_name, r_index);
}

bool IO_closefile(TsNameRef p_name)
{
    uint16_t t_index = 0;
    if (!IO_findfile(p_name, t_index))
        return false;
    _Streamnode &t_entry = Tsfiles[t_index];
    // A file open for update has one handle both ways.
    if (t_entry.ihandle != nullptr)
        TsS_close(t_entry.ihandle);
    else if (t_entry.ohandle != nullptr)
        TsS_close(t_entry.ohandle);
    TsValueRelease(t_entry.name);
    memmove(&Tsfiles[t_index], &Tsfiles[t_index + 1], sizeof(_Streamnode) * (Tsnfiles - t_index - 1));
    Tsnfiles--;
    return true;
}

bool IO_findprocess(TsNameRef p_name, uint16_t &r_index)
{
    IO_cleanprocesses();
    return IO_findstream(Tsprocesses, Tsnprocesses, p_name, r_index);
}

uint16_t IO_cleanprocesses()
{
    TsS_checkprocesses();
    uint16_t i = 0;
    while (i < Tsnprocesses)
    {
        _Streamnode &t_entry = Tsprocesses[i];
        // Output a script has begun to read is read to the end once a read
        // has met the end (that read answers "eof"); output nobody read is
        // at its end once nothing is left in it.
        bool t_unread = t_entry.ihandle != nullptr &&
                        (t_entry.read_from ? !t_entry.ihandle->IsExhausted() : !TsS_eof(t_entry.ihandle));
        if (t_entry.pid != 0 || t_unread)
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

// Until the first socket opens the table is empty: nothing to purge, time
// out, close or destroy, and the next wake-up is the longest wait.
const TsSocketTableHooks *Tssockethooks = nullptr;

double IO_cleansockets(double p_now)
{
    if (Tssockethooks != nullptr)
        return Tssockethooks->clean(p_now);
    return p_now + Tsmaxwait;
}

bool IO_findsocket(TsNameRef p_name, uint16_t &r_index)
{
    IO_cleansockets(TsS_time());
    return Tssockethooks != nullptr && Tssockethooks->find(p_name, r_index);
}

void IO_freeobject(TsObject *p_object)
{
    IO_cleansockets(TsS_time());
    if (Tssockethooks != nullptr)
        Tssockethooks->freeobject(p_object);
}

void IO_destroysockets()
{
    if (Tssockethooks != nullptr)
        Tssockethooks->destroyall();
}
