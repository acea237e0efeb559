// The magnify control: a legacy control that shows the magnified view of
// the image being edited with the magnifier and passes the pointer to
// that image.

#ifndef TS_CONTROLS_MAGNIFY_H
#define TS_CONTROLS_MAGNIFY_H

#include "objects/control.h"

class TsObjectInputStream;
class TsObjectOutputStream;

class TsMagnify : public TsControl
{
public:
    TsMagnify();
    TsMagnify(const TsMagnify &p_source);
    // An open magnifier that goes stops being the engine's magnifier.
    ~TsMagnify() override;

    uint32_t gettype() const override { return kTsObjectTypeMagnify; }
    TsControl *clone(bool p_attach, uint16_t p_position, bool p_invisible) override;
    // Opening makes the control the engine's magnifier; closing ends that.
    void open() override;
    void close() override;
    bool kfocusnext(bool p_top) override { return false; }
    bool kfocusprev(bool p_bottom) override { return false; }
    bool mfocus(int32_t p_x, int32_t p_y) override;
    void munfocus() override;
    bool mdown(uint16_t p_which) override;
    bool mup(uint16_t p_which, bool p_release) override;
    bool doubledown(uint16_t p_which) override;
    bool doubleup(uint16_t p_which) override;
    void draw(TsContext *p_context, const TsRectangle &p_dirty, bool p_isoffscreen, bool p_isexternal) override;

    // The record is the common one alone: no fields, no property sets.
    IO_stat save(TsSystemFileHandle *p_handle, uint32_t p_part, bool p_force_ext) override;
    IO_stat load(TsSystemFileHandle *p_handle, uint32_t p_version) override;
    IO_stat extendedsave(TsObjectOutputStream &p_stream, uint32_t p_part) override;
    IO_stat extendedload(TsObjectInputStream &p_stream, uint32_t p_version, uint32_t p_remaining) override;

private:
    bool m_cursor_set; // the stack took the magnified image's cursor
};

// The open magnify control (at most one), or null. Main thread.
extern TsMagnify *Tsmagnifier;

// A new magnify control, for the objects floor's factory.
TsControl *TsMagnifyCreateControl();

#endif
