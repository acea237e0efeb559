// The engine's clipboard and drag data: transfer data over the screen
// interface's system clipboard, and over the pasteboards of a drag (the
// one being dropped here, the one this engine drags out). Both live for
// the whole run; main thread only.

#ifndef TS_STARTUP_TRANSFER_DATA_H
#define TS_STARTUP_TRANSFER_DATA_H

#include "objects/pasteboard.h"

class TsClipboardData : public TsTransferData
{
public:
    ~TsClipboardData() override;

protected:
    // The pasteboard last published while the screen still owns the
    // clipboard, else the screen's clipboard.
    TsPasteboard *Get() override;
    // Hands [pasteboard] to the screen's clipboard and holds it on success.
    bool Set(TsPasteboard *p_pasteboard) override;

private:
    TsPasteboard *m_published = nullptr; // one reference
};

// The selection pasteboard's data (X11's PRIMARY selection): the text a
// field selects is offered there, and a middle click reads it. Over a
// screen without a selection pasteboard nothing is stored or read.
class TsSelectionData : public TsTransferData
{
public:
    ~TsSelectionData() override;
    // Gives the selection pasteboard up when the engine's offer is still
    // on it (the field's selection went away).
    void Relinquish();

protected:
    TsPasteboard *Get() override;
    bool Set(TsPasteboard *p_pasteboard) override;

private:
    TsPasteboard *m_published = nullptr; // one reference
};

class TsDragData : public TsTransferData
{
public:
    ~TsDragData() override;

    // The pasteboard of a drag over one of our windows (null: none); held.
    void SetTarget(TsPasteboard *p_pasteboard);
    void ResetTarget();
    // The pasteboard this engine drags out, borrowed; null when none.
    TsPasteboard *GetSource() const { return m_source; }
    void ResetSource();

protected:
    // The target while the dispatcher is the drop target, else the source.
    TsPasteboard *Get() override;
    // Replaces the source; always true.
    bool Set(TsPasteboard *p_pasteboard) override;

private:
    TsPasteboard *m_target = nullptr; // one reference
    TsPasteboard *m_source = nullptr; // one reference
};

// The clipboard and the drag data of the run.
extern TsClipboardData *const Tsclipboarddata;
extern TsDragData *const Tsdragdata;
extern TsSelectionData *const Tsselectiondata;

#endif
