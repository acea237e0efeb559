// The editable image rep: the premultiplied bitmap an image control is
// painted on, with its paint selection (a rectangle that can be dragged,
// lifted into a bitmap of its own, stamped, flipped, rotated and replaced by
// a pasted bitmap), one undo bitmap, and the paint tools' gestures that the
// control's mouse events drive (paint_tools.cpp).

#ifndef TS_IMAGES_PAINT_REP_H
#define TS_IMAGES_PAINT_REP_H

#include "images/image_rep.h"
#include "objects/undo_record.h"
#include "script/geometry_types.h"

class TsImage;
class TsContext;
class TsObject;
struct TsPattern;

// The image last painted on (main thread; cleared when it finishes editing
// and when the brush or pen colour changes).
extern TsObject *Tseditingimage;
// A script-driven drag is in progress: the rubber-band snapshot is kept
// between gestures and the marquee is not drawn. False unless a drag sets it.
extern bool Tsdragging;

// Bits of the rep's state.
enum : uint32_t
{
    kTsPaintStateDrawing = 1,      // a tool's gesture is in progress
    kTsPaintStateSelection = 2,    // there is a paint selection
    kTsPaintStateLifted = 4,       // the selection's pixels are in the selection bitmap
    kTsPaintStateDragging = 8,     // the selection is being dragged
};

// Modifier bits the tools read (Tsmodifierstate).
enum : uint16_t
{
    kTsPaintModifierShift = 1,   // constrain: square shapes, snapped angles
    kTsPaintModifierCommand = 2, // a selection drag moves a copy
    kTsPaintModifierOption = 4,  // strokes take the brush paint
};

class TsMutableImageRep : public TsImageRep
{
public:
    // Copies [p_bitmap] (premultiplied) and takes [p_owner]'s rectangle; the
    // copy failing leaves the rep without pixels (isvalid answers false).
    TsMutableImageRep(TsImage *p_owner, const TsImageBitmap *p_bitmap);
    ~TsMutableImageRep() override;

    // Whether the pixels were copied.
    bool isvalid() const { return m_bitmap != nullptr; }

    uint32_t GetType() override { return kTsImageRepTypeMutable; }
    uint32_t GetDataCompression() override { return 0; }
    uint32_t GetFrameCount() override { return 1; }
    // An unpremultiplied copy of the bitmap; index 0 only.
    bool LockBitmapFrame(uint32_t p_index, double p_density, TsBitmapFrame *&r_frame) override;
    void UnlockBitmapFrame(uint32_t p_index, TsBitmapFrame *p_frame) override;
    // An image over the bitmap's own pixels (not copied): it must be
    // unlocked before the bitmap changes. Index 0 only.
    bool LockImageFrame(uint32_t p_index, double p_density, TsGImageFrame &r_frame) override;
    void UnlockImageFrame(uint32_t p_index, TsGImageFrame &p_frame) override;
    bool GetGeometry(uint32_t &r_width, uint32_t &r_height) override;

    // The edited pixels, premultiplied; owned by the rep.
    const TsImageBitmap *getbitmap() const { return m_bitmap; }
    // The undo bitmap, or null.
    const TsImageBitmap *getundobitmap() const { return m_undo_bitmap; }
    uint32_t getpaintstate() const { return m_state; }
    // The selection rectangle in bitmap coordinates.
    const TsRectangle &getselrect() const { return m_sel_rect; }

    // Frees the shared vertex list.
    static void shutdown();
    // The owner's rectangle changed to [p_rect] (card coordinates).
    void owner_rect_changed(const TsRectangle &p_rect) { m_owner_rect = p_rect; }

    // [SECTION] Events: each answers whether it handled the event.
    bool image_mfocus(int32_t p_x, int32_t p_y);
    bool image_mdown(uint16_t p_which);
    bool image_mup(uint16_t p_which);
    bool image_doubledown(uint16_t p_which);
    bool image_doubleup(uint16_t p_which);
    // Ends the gesture when one is in progress.
    void canceldraw();
    // Draws the lifted selection and the marquee into [p_context].
    void drawsel(TsContext *p_context);

    // [SECTION] Selection
    bool has_selection() const { return (m_state & kTsPaintStateSelection) != 0; }
    // An unpremultiplied copy of the selection (the whole bitmap without
    // one); false on memory failure.
    [[nodiscard]] bool copy_selection(TsImageBitmap *&r_bitmap);
    // Clears the selection's pixels.
    void cutoutsel();
    // Selects the whole bitmap.
    void selimage();
    // Composites a lifted selection and drops the selection.
    void endsel();
    void flipsel(bool p_horizontal);
    // Rotates the selection, or the whole bitmap without one, by
    // [p_angle] degrees; false when nothing opaque is left or memory runs
    // out.
    bool rotatesel(int32_t p_angle);
    // Makes a copy of the straight [p_bitmap] the lifted selection.
    void pasteimage(const TsImageBitmap *p_bitmap);
    // Cuts the bitmap to its opaque bounds and moves the owner to match.
    void croptoopaque();
    // The opaque bounds of the bitmap above [p_threshold], card coordinates.
    TsRectangle getopaqueregion(uint8_t p_threshold);
    // Swaps the bitmap and the undo bitmap.
    void image_undo(Ustruct *p_undo);
    void image_freeundo(Ustruct *p_undo);

    // [SECTION] Paint tools (paint_tools.cpp)
    void startdraw();
    void continuedraw();
    void enddraw();
    // Fills [r_mask] (8-bit alpha, the bitmap's size) from ([p_x], [p_y])
    // over the 4-connected pixels of exactly [p_colour].
    static void bucket_fill(const TsImageBitmap *p_bitmap, uint32_t p_colour, TsGRaster &x_mask, int32_t p_x, int32_t p_y);

    // Shared by all editable reps: one gesture at a time.
    static bool erasing;     // the gesture was started with button 3
    static uint32_t oldtool; // the tool to return to when a select-all or paste selection ends; 0 for none

private:
    // The undo state of a gesture's start: an undo record of the paint
    // kind and a copy of the bitmap.
    void saveundo();
    void redrawbitmaprect(const TsRectangle &p_rect);
    void redrawcardrect(const TsRectangle &p_rect);
    void redrawall();
    // Card coordinates to bitmap coordinates and back.
    TsRectangle tobitmap(const TsRectangle &p_rect) const;
    TsRectangle tocard(const TsRectangle &p_rect) const;
    int32_t bitmapx(int32_t p_x) const { return p_x - m_owner_rect.x; }
    int32_t bitmapy(int32_t p_y) const { return p_y - m_owner_rect.y; }
    // The selection bitmap composited over the bitmap at the selection rectangle.
    void stampsel();
    void startseldrag();
    void startselect();
    void continueselect();
    void endselect();
    uint32_t currenttool() const;
    // The tool helpers of paint_tools.cpp.
    void startrub();
    TsRectangle continuerub(bool p_line_mode);
    void endrub();
    TsRectangle drawbrush(uint32_t p_tool);
    void drawbucket();
    TsRectangle drawline(bool p_centred);
    TsRectangle drawoval();
    TsRectangle drawshape(uint32_t p_tool);
    TsRectangle drawreg();
    TsRectangle drawpencil();
    void startcurve();
    void continuecurve();
    void endcurve();
    void polygonclick(uint16_t p_which);
    // Paints (or with [p_erase] clears) through the mask, within [p_area]
    // (bitmap coordinates) when given.
    void paintmask(bool p_erase, const TsRectangle *p_area = nullptr);
    void put_brush(int32_t p_x, int32_t p_y, TsGImageRef p_brush);
    void draw_path(TsGPathRef p_path);
    void fill_path(TsGPathRef p_path);
    void stroke_path(TsGPathRef p_path);

    TsImage *m_owner;
    TsBitmapFrame m_bitmap_frame{};          // handed out by LockBitmapFrame
    TsImageBitmap *m_bitmap = nullptr;       // owned, premultiplied
    TsImageBitmap *m_sel_bitmap = nullptr;   // owned, the lifted selection, premultiplied
    TsImageBitmap *m_undo_bitmap = nullptr;  // owned, the bitmap before the last edit
    TsImageBitmap *m_snapshot = nullptr;     // owned, the bitmap when the current shape began
    TsGRaster m_mask{};                      // coverage of brush, eraser, spray and bucket
    TsRectangle m_owner_rect{};              // card coordinates
    TsRectangle m_sel_rect{};                // bitmap coordinates
    uint32_t m_state = 0;
    int16_t m_mouse_x = 0, m_mouse_y = 0;    // card coordinates
    int16_t m_start_x = 0, m_start_y = 0;    // card coordinates

    static TsRectangle s_newrect;     // the shape rectangle, bitmap coordinates
    static TsPoint *s_points;         // the vertex list of curves and polygons, card coordinates
    static uint32_t s_npoints;        // its capacity
    static uint32_t s_polypoints;     // vertices in it
};

#endif
