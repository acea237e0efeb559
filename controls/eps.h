// The EPS control: a legacy control that holds an Encapsulated PostScript
// document (its text, a prolog, scale factors, the bounding box's extents
// and the offsets of its pages) and an optional preview image. The engine
// has no PostScript interpreter: the control draws its background, its
// border and, while moved or resized, a dashed cross.

#ifndef TS_CONTROLS_EPS_H
#define TS_CONTROLS_EPS_H

#include "objects/control.h"

class TsObjectInputStream;
class TsObjectOutputStream;

// Bits of the object flags word that belong to EPS controls.
enum : uint32_t
{
    kTsEPSFlagPreview = 0x4000, // the record carries a preview image
    kTsEPSFlagNew = 0x8000,     // set on every new control
    kTsEPSFlagScales = 0x10000, // the vertical scale is stored apart
};

class TsEPS : public TsControl
{
public:
    TsEPS();
    TsEPS(const TsEPS &p_source);
    // Frees the texts, the page offsets and the preview image.
    ~TsEPS() override;

    uint32_t gettype() const override { return kTsObjectTypeEPS; }
    const char *gettypestring() const override { return "EPS"; }
    TsControl *clone(bool p_attach, uint16_t p_position, bool p_invisible) override;
    bool mdown(uint16_t p_which) override;
    bool mup(uint16_t p_which, bool p_release) override;
    // A new size recomputes the scales; a move alone keeps them.
    void setrect(const TsRectangle &p_rect) override;
    void draw(TsContext *p_context, const TsRectangle &p_dirty, bool p_isoffscreen, bool p_isexternal) override;

    IO_stat save(TsSystemFileHandle *p_handle, uint32_t p_part, bool p_force_ext) override;
    IO_stat load(TsSystemFileHandle *p_handle, uint32_t p_version) override;
    IO_stat extendedsave(TsObjectOutputStream &p_stream, uint32_t p_part) override;
    IO_stat extendedload(TsObjectInputStream &p_stream, uint32_t p_version, uint32_t p_remaining) override;

    // Reads the PostScript file open as [p_handle] (its name [p_path]) into
    // the control, named after the path's last component, with its extents,
    // pages and size; false, changing nothing, when the file cannot be read.
    [[nodiscard]] bool import(TsStringRef p_path, TsSystemFileHandle *p_handle);
    // Takes [p_size] bytes of PostScript text as the document: cuts out the
    // PostScript part of a DOS EPS file, removes a preview block, and reads
    // the bounding box and the page comments.
    [[nodiscard]] bool settext(const uint8_t *p_bytes, uint32_t p_size);
    // Recomputes the scales from the rectangle.
    void resetscale();

    const uint8_t *getpostscript() const { return m_postscript; }
    uint32_t getpostscriptsize() const { return m_postscript_size; }
    const char *getprolog() const { return m_prolog; }
    double getxscale() const { return m_xscale; }
    double getyscale() const { return m_yscale; }
    int16_t getangle() const { return m_angle; }
    int16_t getxoffset() const { return m_xoffset; }
    int16_t getyoffset() const { return m_yoffset; }
    uint16_t getxextent() const { return m_xextent; }
    uint16_t getyextent() const { return m_yextent; }
    uint16_t getcurrentpage() const { return m_currentpage; }
    uint16_t getpagecount() const { return m_pagecount; }
    const uint32_t *getpageoffsets() const { return m_pageoffsets; }
    TsControl *getpreview() const { return m_image; }

    // Points per screen pixel, horizontally and vertically.
    static double xf;
    static double yf;

private:
    // The extents and pages from the text; the DOS header and preview cut.
    void setextents();
    // The rectangle's size from the extents and scales.
    void setsizefromextents();
    void freepages();

    uint32_t m_postscript_size;
    uint8_t *m_postscript; // owned, NUL-terminated
    char *m_prolog;        // owned, NUL-terminated; null when empty
    double m_xscale;
    double m_yscale;
    int16_t m_angle;
    int16_t m_xoffset;
    int16_t m_yoffset;
    uint16_t m_xextent;
    uint16_t m_yextent;
    uint16_t m_currentpage;
    uint16_t m_pagecount;
    uint32_t *m_pageoffsets; // owned, m_pagecount entries
    TsControl *m_image;      // the preview image, owned; null when none
};

// A new EPS control, for the objects floor's factory.
TsControl *TsEPSCreateControl();

#endif
