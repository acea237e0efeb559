// TsStacklist, a ring of stacks the list does not own. Two exist while the
// engine runs: Tsstacks, the stacks whose windows are open with the
// front-most first (it decides the top stack), and Tstodestroy, the stacks
// the main loop destroys between two events.

#ifndef TS_OBJECTS_STACK_LIST_H
#define TS_OBJECTS_STACK_LIST_H

#include "foundation/foundation.h"
#include "objects/dllist.h"

class TsExecContext;
class TsStack;

// One entry of a stack list; it points at its stack and owns nothing.
class TsStacknode : public TsDLlist
{
public:
    explicit TsStacknode(TsStack *p_stack) : m_stack(p_stack) {}
    TsStack *getstack() const { return m_stack; }

private:
    TsStack *m_stack;
};

class TsStacklist
{
public:
    TsStacklist() = default;
    ~TsStacklist();
    TsStacklist(const TsStacklist &) = delete;
    TsStacklist &operator=(const TsStacklist &) = delete;

    // Appends [p_stack]; for the open stacks it then comes to the front and
    // the top stack is worked out again. False when memory runs out.
    bool add(TsStack *p_stack);
    // Brings [p_stack] (when listed) to the front and works out the top stack.
    void top(TsStack *p_stack);
    // Takes the first entry of [p_stack] out (nothing when there is none);
    // for the open stacks the top stack is worked out again.
    void remove(TsStack *p_stack);
    // Whether [p_stack] has an entry.
    bool contains(TsStack *p_stack) const;
    bool isempty() const { return m_stacks == nullptr; }
    // The number of entries.
    uint32_t count() const;
    // Empties the list from the front, handing each stack to the dispatcher
    // to be destroyed, with messages locked for the whole run.
    void destroy();
    // Closes the front stack until none is left (closing takes a stack out).
    void closeall();
    // The [p_index]-th stack from the front (0 and 1 are the front-most);
    // null past the end, and for a menu or a transient stack of the
    // dispatcher.
    TsStack *getstack(uint32_t p_index) const;
    // The [p_which] property of each listed stack, front first, one a line,
    // skipping menus and transient stacks. False when a read fails.
    bool stackprops(TsExecContext &ctxt, uint32_t p_which, TsStringRef &r_list) const;

private:
    // Makes Tstopstackptr the front-most stack of the lowest window mode
    // from 1 to 15 (null when none), when this list is Tsstacks.
    void settopstack() const;
    TsStacknode *find(TsStack *p_stack) const;

    TsDLlist *m_stacks = nullptr; // head is the front-most; nodes owned
};

// The stacks open in windows, front-most first; made by X_open, freed by
// X_close. Main thread only.
extern TsStacklist *Tsstacks;
// The stacks the main loop is to destroy; made and freed with Tsstacks.
extern TsStacklist *Tstodestroy;
// The top stack: worked out by Tsstacks whenever it changes; null when no
// stack of a window mode is open.
extern TsStack *Tstopstackptr;

// The property code of a stack's file name.
constexpr uint32_t kTsPropertyFileName = 307;

#endif
