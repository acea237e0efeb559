// The open-process table's storage; entries are added by the process
// functions of the system layer.

#include "objects/processes.h"

_Streamnode *Tsprocesses = nullptr;
uint16_t Tsnprocesses = 0;
