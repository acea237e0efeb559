// Inserted scripts: the front scripts, offered every message before the
// object that receives it, and the back scripts, offered what no object
// took. Both are rings of TsObjectList entries; an entry is only marked
// removed while a message may walk its ring, and unlinked by
// TsU_cleaninserted between main-loop turns.

#ifndef TS_SCRIPT_INSERTED_SCRIPTS_H
#define TS_SCRIPT_INSERTED_SCRIPTS_H

#include "foundation/foundation.h"
#include "script/handler.h"

class TsObject;
class TsParameter;

struct TsObjectList
{
    TsObjectList *next;
    TsObjectList *prev;
    TsObject *object; // not owned; null once the object is gone
    uint8_t removed;  // marked for removal at the next clean-up
};

// The two rings (main thread); null when empty.
extern TsObjectList *Tsfrontscripts;
extern TsObjectList *Tsbackscripts;

// Inserts [p_object]'s script at the head of [x_list] (the front of the
// ring); an entry already there for it moves to the head instead. False when
// memory runs out.
bool TsU_insertscript(TsObjectList *&x_list, TsObject *p_object);
// Marks the entry of [p_object] in [x_list] as removed; false without one.
bool TsU_removescript(TsObjectList *&x_list, TsObject *p_object);
// Marks the entries of [p_object] in both rings as removed and forgets the
// object: called when the object goes.
void TsU_markinsertedremoved(TsObject *p_object);

// Offers the message to the front scripts in order: 10 when none takes it,
// 8 when one passed it and none took it, otherwise the first other status.
Exec_stat TsU_dofrontscripts(Handler_type p_type, TsNameRef p_name, TsParameter *p_params);
// The same walk over the back scripts (the dispatcher's last step).
Exec_stat TsU_dobackscripts(Handler_type p_type, TsNameRef p_name, TsParameter *p_params);
// Unlinks and frees every entry marked removed, back scripts first.
void TsU_cleaninserted();
// Shut-down: every entry is marked removed and freed.
void TsU_releaseinserted();

#endif
