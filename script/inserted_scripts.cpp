// The front- and back-script rings: inserting, marking removed, the walk a
// message takes through them and the clean-up between main-loop turns.

#include "script/inserted_scripts.h"

#include "script/globals.h"
#include "script/hooks.h"

// Keeps two circular doubly linked rings of script entries, each reached through a head pointer.
// Inserting links a fresh entry at the head, while removing or forgetting an object only sets a
// mark, so a walk standing on an entry can still follow its links. The walk skips marked entries
// and stops at the first status other than pass or not handled. Unlinking and freeing happen only
// in the clean-up, which must not run while a walk is in progress, as the walk reads the entry's
// next pointer after the handler returns.
TsObjectList *Tsfrontscripts = nullptr;
TsObjectList *Tsbackscripts = nullptr;

static TsObjectList *TsInsertedFind(TsObjectList *p_list, TsObject *p_object)
{
    if (p_list == nullptr)
        return nullptr;
    TsObjectList *t_entry = p_list;
    do
    {
        // Marked entries don't count as found, so an object removed and inserted again before the
        // clean-up gets a new entry beside its old one.
        if (t_entry->object == p_object && t_entry->removed == 0)
            return t_entry;
        t_entry = t_entry->next;
    } while (t_entry != p_list);
    return nullptr;
}

static void TsInsertedUnlink(TsObjectList *&x_list, TsObjectList *p_entry)
{
    TsMessagePathChanged();
    if (p_entry->next == p_entry)
        x_list = nullptr;
    else
    {
        // The head moves on before the neighbours are joined, so the caller's pointer never stays
        // on the entry about to be freed.
        if (x_list == p_entry)
            x_list = p_entry->next;
        p_entry->prev->next = p_entry->next;
        p_entry->next->prev = p_entry->prev;
    }
    p_entry->next = p_entry->prev = p_entry;
}

static void TsInsertedLinkAtHead(TsObjectList *&x_list, TsObjectList *p_entry)
{
    TsMessagePathChanged();
    if (x_list == nullptr)
        p_entry->next = p_entry->prev = p_entry;
    else
    {
        // The old head's prev is the tail, so the new entry goes between tail and head. With A, B
        // in the ring, C gets next A and prev B, and the ring reads C, A, B. The tail's next must
        // be set before the old head's prev is overwritten, since the tail is reached through it.
        p_entry->next = x_list;
        p_entry->prev = x_list->prev;
        x_list->prev->next = p_entry;
        x_list->prev = p_entry;
    }
    x_list = p_entry;
}

bool TsU_insertscript(TsObjectList *&x_list, TsObject *p_object)
{
    TsObjectList *t_entry = TsInsertedFind(x_list, p_object);
    if (t_entry != nullptr)
    {
        // Moving an entry a walk may be on would change the walk; a fresh
        // entry at the head does not.
        t_entry->removed = 1;
    }
    void *t_block = nullptr;
    if (!TsMemoryNew(sizeof(TsObjectList), t_block))
        return false;
    t_entry = static_cast<TsObjectList *>(t_block);
    t_entry->object = p_object;
    t_entry->removed = 0;
    TsInsertedLinkAtHead(x_list, t_entry);
    return true;
}

bool TsU_removescript(TsObjectList *&x_list, TsObject *p_object)
{
    TsObjectList *t_entry = TsInsertedFind(x_list, p_object);
    if (t_entry == nullptr)
        return false;
    t_entry->removed = 1;
    return true;
}

static void TsInsertedForget(TsObjectList *p_list, TsObject *p_object)
{
    if (p_list == nullptr)
        return;
    TsObjectList *t_entry = p_list;
    do
    {
        // There is no early exit and no test of the mark: one object can have a marked entry and a
        // live one, and both must drop the pointer.
        if (t_entry->object == p_object)
        {
            t_entry->removed = 1;
            t_entry->object = nullptr;
        }
        t_entry = t_entry->next;
    } while (t_entry != p_list);
}

void TsU_markinsertedremoved(TsObject *p_object)
{
    TsInsertedForget(Tsfrontscripts, p_object);
    TsInsertedForget(Tsbackscripts, p_object);
}

// The walk of one ring: each live entry's object handles the message with no
// passing object, with the dynamic path on while a dynamic card is set.
static Exec_stat TsInsertedWalk(TsObjectList *const &p_list, Handler_type p_type, TsNameRef p_name, TsParameter *p_params)
{
    if (p_list == nullptr)
        return ES_NOT_HANDLED;
    Exec_stat t_result = ES_NOT_HANDLED;
    TsObjectList *t_entry = p_list;
    for (;;)
    {
        if (t_entry->removed == 0 && t_entry->object != nullptr)
        {
            bool t_old_dynamic = Tsdynamicpath;
            Tsdynamicpath = Tsdynamiccard != nullptr;
            Exec_stat t_stat = Tsscripthooks.object_handle != nullptr
                                   ? Tsscripthooks.object_handle(t_entry->object, p_type, p_name, p_params, nullptr)
                                   : ES_NOT_HANDLED;
            Tsdynamicpath = t_old_dynamic;
            if (t_stat != ES_PASS && t_stat != ES_NOT_HANDLED)
                return t_stat;
            // A pass outlasts later entries that don't handle the message: pass then not handled
            // gives pass, and so does not handled then pass.
            t_result = (t_result == ES_PASS && t_stat == ES_NOT_HANDLED) ? ES_PASS : t_stat;
        }
        // A handler may have changed the ring: the head is read again. The
        // entry itself stays linked (entries are only marked) until the
        // clean-up.
        t_entry = t_entry->next;
        // An entry inserted at the head during the walk isn't offered this message. If C goes in
        // while A of A, B runs, the walk goes A, B, then meets C as the new head and stops.
        if (p_list == nullptr || t_entry == p_list)
            break;
    }
    return t_result;
}

Exec_stat TsU_dofrontscripts(Handler_type p_type, TsNameRef p_name, TsParameter *p_params)
{
    return TsInsertedWalk(Tsfrontscripts, p_type, p_name, p_params);
}

Exec_stat TsU_dobackscripts(Handler_type p_type, TsNameRef p_name, TsParameter *p_params)
{
    return TsInsertedWalk(Tsbackscripts, p_type, p_name, p_params);
}

static void TsInsertedClean(TsObjectList *&x_list)
{
    for (;;)
    {
        // Each search starts again from the current head, because the last unlink may have moved
        // it or emptied the ring.
        TsObjectList *t_found = nullptr;
        if (x_list != nullptr)
        {
            TsObjectList *t_entry = x_list;
            do
            {
                if (t_entry->removed != 0)
                {
                    t_found = t_entry;
                    break;
                }
                t_entry = t_entry->next;
            } while (t_entry != x_list);
        }
        if (t_found == nullptr)
            return;
        TsInsertedUnlink(x_list, t_found);
        TsMemoryDelete(t_found);
    }
}

void TsU_cleaninserted()
{
    TsInsertedClean(Tsbackscripts);
    TsInsertedClean(Tsfrontscripts);
}

static void TsInsertedMarkAll(TsObjectList *p_list)
{
    if (p_list == nullptr)
        return;
    TsObjectList *t_entry = p_list;
    do
    {
        t_entry->removed = 1;
        t_entry = t_entry->next;
    } while (t_entry != p_list);
}

void TsU_releaseinserted()
{
    TsInsertedMarkAll(Tsbackscripts);
    TsInsertedMarkAll(Tsfrontscripts);
    TsU_cleaninserted();
}
