// The open-process table: one entry per child process, shell command or
// launched application, with its pipes as file handles. The system layer
// starts, checks and kills the processes; scripts read and write the pipes.

#ifndef TS_OBJECTS_PROCESSES_H
#define TS_OBJECTS_PROCESSES_H

#include "foundation/foundation.h"
#include "system/system.h"

#include <cstdint>

// One entry of the open-file and open-process tables.
struct _Streamnode
{
    TsNameRef name;
    uint32_t mode;                  // the open mode
    TsSystemFileHandle *ihandle;    // output of the process, or null
    TsSystemFileHandle *ohandle;    // input of the process, or null
    int32_t pid;                    // 0 once ended, -1 when the fork failed
    uint8_t sn[8];                  // process serial number of a launched application
    int32_t retcode;                // exit status once ended
};

// Main thread only.
extern _Streamnode *Tsprocesses;
extern uint16_t Tsnprocesses;

#endif
