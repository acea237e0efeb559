// The undo list: the last editing action as one undo state per object it
// touched (a move, a resize, a deletion). Undo asks each object to reverse
// its state; undoing again redoes. One list serves the whole engine.

#ifndef TS_OBJECTS_UNDO_LIST_H
#define TS_OBJECTS_UNDO_LIST_H

#include "objects/dllist.h"
#include "objects/undo_record.h"

#include <cstddef>

class TsObject;

// One object and its state; the state is the node's.
class TsUndonode : public TsDLlist
{
public:
    TsUndonode(TsObject *p_object, const Ustruct &p_state) : m_object(p_object), m_state(p_state) {}
    ~TsUndonode() override = default;
    static void *operator new(size_t p_size) noexcept;
    static void operator delete(void *p_block) noexcept;

    TsUndonode *next() const { return static_cast<TsUndonode *>(TsDLlist::next()); }
    TsObject *getobject() const { return m_object; }
    Ustruct *getstate() { return &m_state; }
    void undo();

private:
    TsObject *m_object; // not owned, but for a deleted control kept for undo
    Ustruct m_state;
};

class TsUndolist
{
public:
    TsUndolist() = default;
    ~TsUndolist() { freestate(); }
    TsUndolist(const TsUndolist &) = delete;
    TsUndolist &operator=(const TsUndolist &) = delete;

    // Appends [p_state] for [p_object] and tells the object "undoChanged".
    void savestate(TsObject *p_object, const Ustruct &p_state);
    // Drops every state: a control deleted and kept for undo is destroyed
    // for good now.
    void freestate();
    // Drops the first state of [p_object], as the object is destroyed.
    void freeobject(TsObject *p_object);
    TsObject *getobject() const;
    Ustruct *getstate() const;
    // Reverses the last action (each object undoes its own state, and the
    // list turns round so that the next undo redoes); false when there is
    // nothing to undo.
    bool undo();

private:
    TsUndonode *m_nodes = nullptr; // owned ring, head first
    TsUndonode *m_done = nullptr;  // while undo runs, the nodes already undone
    bool m_undoing = false;        // while undo runs, the states are not dropped
};

// The engine's undo list; lives for the whole run.
extern TsUndolist *const Tsundos;

#endif
