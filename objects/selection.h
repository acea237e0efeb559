// The selection list: the objects selected by script or with the pointer
// tool, one list for the whole engine, kept in selection order, and the
// editing operations on a selection: copying and cutting through a pickle
// on the clipboard, deleting with undo, and grouping.

#ifndef TS_OBJECTS_SELECTION_H
#define TS_OBJECTS_SELECTION_H

#include "foundation/foundation.h"
#include "objects/dllist.h"

class TsExecContext;
class TsObject;
class TsTransferData;

// One selected object: making the node selects its object, deleting it
// deselects the object unless it was cleared first.
class TsSelnode : public TsDLlist
{
public:
    explicit TsSelnode(TsObject *p_object);
    ~TsSelnode() override;
    static void *operator new(size_t p_size) noexcept;
    static void operator delete(void *p_block) noexcept;

    TsSelnode *next() const { return static_cast<TsSelnode *>(TsDLlist::next()); }
    TsObject *getobject() const { return m_object; }
    void clearobject() { m_object = nullptr; }

private:
    TsObject *m_object; // not owned
};

class TsSellist
{
public:
    TsSellist() = default;
    ~TsSellist();
    TsSellist(const TsSellist &) = delete;
    TsSellist &operator=(const TsSellist &) = delete;

    // Deselects everything and drops the undo state, unless locked; with
    // [p_message] the object selected last hears "selectedObjectChanged".
    void clear(bool p_message);
    // The first selected object, none when nothing is.
    TsObject *getfirst();
    // The long ids of the selected objects, one a line, into [r_ids].
    [[nodiscard]] bool getids(TsExecContext &ctxt, TsStringRef &r_ids);
    // Moves [p_object]'s node to the head.
    void top(TsObject *p_object);
    // The selection becomes [p_object] alone (unless locked).
    void replace(TsObject *p_object);
    // Selects [p_object] too: an object of another stack than the first, or
    // anything after a card or stack, starts the selection anew (unless
    // locked). With [p_message] the object hears "selectedObjectChanged".
    void add(TsObject *p_object, bool p_message);
    // Deselects [p_object] (nothing when it is not selected).
    void remove(TsObject *p_object, bool p_message);
    // Orders the selection by layer on the current card of the first
    // selected object's stack.
    void sort();
    uint32_t count() const;
    bool isselected(TsObject *p_object) const;
    // The selected objects onto [p_clipboard] as one legacy pickle (a lone
    // image also as its image data); with [p_cut] they are then deleted.
    // False for an empty selection; a pickle that cannot be made or a
    // clipboard that takes nothing puts "can't write to clipboard" into the
    // result and cuts nothing.
    bool clipboard(TsExecContext &ctxt, TsTransferData *p_clipboard, bool p_cut);
    // Deletes the selected objects, each control's layer kept for undo;
    // false for an empty selection.
    bool del();
    // The selected controls, all of one owner and none a background, made
    // the children of a new group (the one the last ungroup kept, else a
    // copy of the template group) in the owner's place; the selection
    // becomes the group. An empty selection, or one that starts with no
    // control, changes nothing and answers true; a background among them
    // adds kTsExecErrorGroupBackground, owners that differ
    // kTsExecErrorGroupDifferentCards, and answer false.
    bool group(uint16_t p_line, uint16_t p_position);
    // Copies of the selected objects, in layer order, become the
    // selection; the copy of [p_object] is answered (null when none).
    TsObject *clone(TsObject *p_object);
    // Moving the selection with the pointer (control_edit_moves.cpp): the
    // move starts at ([p_x], [p_y]), cloning the selection first when it
    // really moves and [p_clone]; each step moves every selected control by
    // the first one's grid-snapped delta; the end records the undo and
    // answers whether anything moved.
    void startmove(int16_t p_x, int16_t p_y, bool p_clone);
    void continuemove(int16_t p_x, int16_t p_y);
    bool endmove();
    // While set, clear, replace and add keep what is selected.
    void setlocked(bool p_locked) { m_locked = p_locked; }
    bool islocked() const { return m_locked; }
    // Forgets [p_object] as it is destroyed, without messages.
    void forget(TsObject *p_object);

private:
    TsSelnode *find(TsObject *p_object) const;
    void deleteall();

    TsSelnode *m_objects = nullptr; // owned ring, selection order
    bool m_locked = false;
    bool m_clone_on_move = false; // a move duplicates the selection when it starts
    int16_t m_start_x = 0;        // where the move started
    int16_t m_start_y = 0;
    int16_t m_last_x = 0;         // where the objects were last moved to
    int16_t m_last_y = 0;
};

class TsControl;
class TsGroup;

// Groups set aside by ungrouping, the last first, for the next group to
// reuse (a ring; null when none waits).
extern TsGroup *Tssavegroupptr;

// Makes [p_controls] ([p_count], bottom layer first, all children of
// [p_owner], a card or a group) the children of a new group in their
// owner, at the layer of the lowest of them: the group the last ungroup
// kept, else a copy of the template group. Null, changing nothing, when
// there is no owner or no group can be had.
TsGroup *TsGroupMakeFrom(TsControl **p_controls, uindex_t p_count, TsObject *p_owner);
// Dissolves [p_group], which lies on a card, into that card's controls,
// which become the selection; the emptied group waits in Tssavegroupptr.
// False, changing nothing but the selection, when it is not on a card.
bool TsSelectionUngroup(TsGroup *p_group);

// The engine's selection; lives for the whole run.
extern TsSellist *const Tsselected;

#endif
