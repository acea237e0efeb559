// The colour palette control: a legacy control that shows the screen's
// colour map as a grid of cells and lets the pointer pick one. It keeps
// no properties of its own; its record is the common one and its
// property sets.

#ifndef TS_CONTROLS_PALETTE_H
#define TS_CONTROLS_PALETTE_H

#include "objects/control.h"

class TsObjectInputStream;
class TsObjectOutputStream;

class TsColors : public TsControl
{
public:
    TsColors();
    // A copy starts with no colour picked.
    TsColors(const TsColors &p_source);

    uint32_t gettype() const override { return kTsObjectTypeColorPalette; }
    const char *gettypestring() const override { return "colorPalette"; }
    TsControl *clone(bool p_attach, uint16_t p_position, bool p_invisible) override;
    bool count(uint32_t p_type, TsObject *p_stop, uint32_t &x_num) override;
    bool mfocus(int32_t p_x, int32_t p_y) override;
    // Under the browse tool button 1 picks the cell under the pointer.
    bool mdown(uint16_t p_which) override;
    bool mup(uint16_t p_which, bool p_release) override;
    void draw(TsContext *p_context, const TsRectangle &p_dirty, bool p_isoffscreen, bool p_isexternal) override;

    IO_stat save(TsSystemFileHandle *p_handle, uint32_t p_part, bool p_force_ext) override;
    IO_stat load(TsSystemFileHandle *p_handle, uint32_t p_version) override;
    IO_stat extendedsave(TsObjectOutputStream &p_stream, uint32_t p_part) override;
    IO_stat extendedload(TsObjectInputStream &p_stream, uint32_t p_version, uint32_t p_remaining) override;

    // The pixel value of the colour last picked; its cells draw raised.
    uint32_t getselectedpixel() const { return m_selected_pixel; }
    // The grid's columns and rows for a screen of [p_depth] bits.
    static void getgrid(uint16_t p_depth, uint32_t &r_columns, uint32_t &r_rows);

private:
    uint16_t getscreendepth() const;

    uint32_t m_selected_pixel;
};

// A new colour palette, for the objects floor's factory.
TsControl *TsColorsCreateControl();

#endif
