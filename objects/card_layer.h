// TsObjptr, one layer of a card: it names a control or group of the card's
// stack by id and remembers the control once resolved, so that one group
// (a background) can appear on many cards while existing once in the stack.

#ifndef TS_OBJECTS_CARD_LAYER_H
#define TS_OBJECTS_CARD_LAYER_H

#include "objects/object.h"
#include "system/system.h"

class TsControl;

// The record tag of a layer entry inside a card record.
constexpr uint8_t kTsObjectRecordLayerEntry = 7;

class TsObjptr : public TsDLlist
{
public:
    TsObjptr() : m_id(0), m_ref(nullptr), m_parent(nullptr), m_epoch(0) {}
    ~TsObjptr() override = default;

    static void *operator new(size_t p_size) noexcept;
    static void operator delete(void *p_block) noexcept;

    TsObjptr *next() const { return static_cast<TsObjptr *>(TsDLlist::next()); }
    TsObjptr *prev() const { return static_cast<TsObjptr *>(TsDLlist::prev()); }

    // The control, resolved through the owning card's stack on first need
    // (an id that resolves to nothing is tried again next time).
    TsControl *getref();
    // The control if already resolved; no lookup.
    TsControl *peekref() const { return current() ? m_ref : nullptr; }
    uint32_t getid() const { return m_id; }
    // Stores [p_id] and forgets the reference.
    void setid(uint32_t p_id);
    // Refers to [p_control] and takes over its id.
    void setref(TsControl *p_control);
    void clearref() { m_ref = nullptr; }
    // A resolved control stays resolved under the new card.
    void setparent(TsObject *p_card);
    TsObject *getparent() const { return m_parent; }

    // Visits the control; an entry that resolves to nothing answers true.
    bool visit(TsVisitStyle p_style, uint32_t p_part, TsObjectVisitor *p_visitor);
    // The tag byte and the id.
    IO_stat save(TsSystemFileHandle *p_handle, uint32_t p_part);
    // The id (the caller has read the tag).
    IO_stat load(TsSystemFileHandle *p_handle);

private:
    // Whether m_ref is resolved and the card has not forgotten it since
    // (TsCard::clear moves the card's count on).
    bool current() const;
    uint64_t parentepoch() const;

    uint32_t m_id;
    TsControl *m_ref;   // not owned
    TsObject *m_parent; // the card; not owned
    uint64_t m_epoch;   // the card's count when m_ref was resolved
};

#endif
