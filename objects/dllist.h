// TsDLlist, the node of the engine's intrusive circular lists: objects,
// card layer entries, paragraphs and the deletion ring all link through it.
// A list is named by a pointer to its head node (null when empty); the node
// before the head is the tail. Every operation is constant time.

#ifndef TS_OBJECTS_DLLIST_H
#define TS_OBJECTS_DLLIST_H

class TsDLlist
{
public:
    TsDLlist() : m_next(this), m_prev(this) {}
    // Links the neighbours to each other; this node's own links stay.
    virtual ~TsDLlist();
    TsDLlist(const TsDLlist &) = delete;
    TsDLlist &operator=(const TsDLlist &) = delete;

    TsDLlist *next() const { return m_next; }
    TsDLlist *prev() const { return m_prev; }
    // Whether the node is alone (it belongs to no list).
    bool isalone() const { return m_next == this; }

    // Makes this node the head of [x_list]: unlinked and inserted before the
    // head; nothing when it already is the head.
    void totop(TsDLlist *&x_list);
    // Unlinks this node from [x_list] (the head moves on, or the list
    // empties) and makes it point at itself. Answers the node.
    TsDLlist *remove(TsDLlist *&x_list);
    // Splices this node, with the ring it heads, in front of the head of
    // [x_list] and makes it the head.
    void insertto(TsDLlist *&x_list);
    // The same splice at the tail; the head stays. Answers the node.
    TsDLlist *appendto(TsDLlist *&x_list);
    // Splices the ring headed by [p_node] in after this node. Answers it.
    TsDLlist *append(TsDLlist *p_node);
    // Exchanges the prev links of this node and [p_node] and repairs the two
    // next links: two nodes of one ring cut it in two, nodes of two rings
    // join them.
    void splitat(TsDLlist *p_node);

    // Called by a container when [p_object] leaves it; the base does nothing.
    virtual void removelink(class TsObject *p_object);

    // Counts every unlinking and splice of any list (wrapping): a walk
    // that calls out to scripts sees whether its list may have changed.
    static unsigned changes;

private:
    TsDLlist *m_next;
    TsDLlist *m_prev;
};

#endif
