// Until the card, group, stack and control records are written: their classes' save
// and load are the common object record alone, so that these classes can
// already be saved and read back as objects. The class records replace
// these definitions (this file goes with the first of them).

#include "objects/card.h"
#include "objects/control_kinds.h"
#include "objects/group.h"
#include "objects/stack.h"

IO_stat TsCard::save(TsSystemFileHandle *p_handle, uint32_t p_part, bool p_force_ext)
{
    return TsObject::save(p_handle, p_part, p_force_ext);
}

IO_stat TsCard::load(TsSystemFileHandle *p_handle, uint32_t p_version)
{
    return TsObject::load(p_handle, p_version);
}

IO_stat TsGroup::save(TsSystemFileHandle *p_handle, uint32_t p_part, bool p_force_ext)
{
    return TsObject::save(p_handle, p_part, p_force_ext);
}

IO_stat TsGroup::load(TsSystemFileHandle *p_handle, uint32_t p_version)
{
    return TsObject::load(p_handle, p_version);
}

IO_stat TsStack::save(TsSystemFileHandle *p_handle, uint32_t p_part, bool p_force_ext)
{
    return TsObject::save(p_handle, p_part, p_force_ext);
}

IO_stat TsOpaqueControl::save(TsSystemFileHandle *p_handle, uint32_t p_part, bool p_force_ext)
{
    return TsObject::save(p_handle, p_part, p_force_ext);
}

IO_stat TsOpaqueControl::load(TsSystemFileHandle *p_handle, uint32_t p_version)
{
    return TsObject::load(p_handle, p_version);
}
