// The image control: a control that holds one image, as a file it names or
// as stored data (run-length coded pixels, or the bytes of a GIF, JPEG, PNG
// or metafile), with its hot spot, angle, repeat count, resize quality and
// centre rectangle; its record in stack files and its property table; the
// representation it shows, its animation, transform and drawing.

#ifndef TS_IMAGES_IMAGE_CONTROL_H
#define TS_IMAGES_IMAGE_CONTROL_H

#include "graphics/graphics.h"
#include "images/rle.h"
#include "objects/control.h"
#include "images/hooks.h"

class TsObjectInputStream;
class TsObjectOutputStream;
class TsImageRep;
class TsMutableImageRep;

// Bits of the object flags word that belong to images.
enum : uint32_t
{
    kTsImageFlagDontDither = 0x00004000,
    kTsImageFlagTrueColorRLE = 0x00008000,
    kTsImageFlagHasFileName = 0x00010000,
    kTsImageFlagCompressionMask = 0x00460000,
    kTsImageFlagNoBlack = 0x00080000,
    kTsImageFlagRepeatCount = 0x00100000,
    kTsImageFlagPalindrome = 0x00200000,
    kTsImageFlagDataSize = 0x00800000,
    kTsImageFlagAlwaysBuffer = 0x01000000,
    kTsImageFlagConstantMask = 0x02000000,
    kTsImageFlagAngle = 0x04000000,
    kTsImageFlagLockLocation = 0x08000000,
    // Cleared whenever the data is replaced.
    kTsImageDataFlagsKeep = 0xffb07fff,
};

// Bits of the object state word that belong to images.
enum : uint32_t
{
    kTsImageStateCropResize = 0x00400000,
    kTsImageStateMoveNotSize = 0x00200000, // a press on a size handle moves the image instead
    kTsImageStateSizing = 0x00000f00,
    kTsImageStateBackwards = 0x01000000,  // the animation runs backwards
    kTsImageStateStartAnimation = 0x02000000, // queue the animation timer at the next draw
    kTsImageStatePaintSelection = 0x00040000, // a paint selection is shown: the timer marches its ants
};

// The paint shapes an image can become, by the property that sets them.
enum : uint32_t
{
    kTsPaintShapeBrush = 275,
    kTsPaintShapeEraser = 280,
    kTsPaintShapeSpray = 293,
};

// The phase (0 to 7) of the dashes of a paint selection's marquee.
extern uint8_t TsImagePaintDashOffset;
// Whether [p_tool] paints on images: brush, bucket, curve, eraser, lasso,
// line, oval, pencil, polygon, rectangle, regular polygon, rounded
// rectangle, select, spray and text.
bool TsImageIsPaintTool(uint32_t p_tool);

// Whether [p_path] begins with "/" or ":" (false for null).
bool TsPathIsAbsolute(TsStringRef p_path);
// Whether [p_path] begins, ignoring case, with "http://", "https://" or "ftp://".
bool TsPathIsRemoteURL(TsStringRef p_path);
// The rep for [p_name] ("file:" and "binfile:" prefixes dropped): a URL's,
// an absolute path's, or a relative path's beside [p_stack]'s file, else
// in the current folder; false when no file is found. A new reference.
[[nodiscard]] bool TsImageGetFileRepForStackContext(TsStringRef p_name, TsObject *p_stack, TsImageRep *&r_rep);

// One object that shows an image, kept by a reference of its handle.
struct TsImageNeed
{
    TsObjectHandle *object;
    TsImageNeed *next;
};

class TsImage : public TsControl
{
public:
    TsImage();
    TsImage(const TsImage &p_source);
    ~TsImage() override;
    // Deleted, the objects that show it are told at once: it is destroyed
    // only later, and they are drawn again without it now.
    bool del() override;

    uint32_t gettype() const override { return kTsObjectTypeImage; }
    const char *gettypestring() const override { return "image"; }
    const TsPropertyTable *getpropertytable() const override { return &kPropertyTable; }
    TsControl *clone(bool p_attach, uint16_t p_position, bool p_invisible) override;
    void draw(TsContext *p_context, const TsRectangle &p_dirty, bool p_isolated, bool p_sprite) override;
    void open() override;
    void close() override;
    void timer(TsNameRef p_name, TsParameter *p_params) override;
    void setrect(const TsRectangle &p_rect) override;
    bool maskrect(const TsRectangle &p_rect) override;
    void SetVisible(TsExecContext &ctxt, uint32_t p_part, bool p_value) override;
    void SetInvisible(TsExecContext &ctxt, uint32_t p_part, bool p_value) override;
    // The pointer under each tool (image_edit.cpp): paint tools paint on an
    // editable copy of the pixels.
    bool mfocus(int32_t p_x, int32_t p_y) override;
    bool mdown(uint16_t p_which) override;
    bool mup(uint16_t p_which, bool p_release) override;
    bool doubledown(uint16_t p_which) override;
    bool doubleup(uint16_t p_which) override;
    // The control's selection, shown in the magnifier too (magnifier.cpp).
    void select() override;
    void deselect() override;
    // Paint undo records go to the editable rep, others to the control.
    void undo(Ustruct *p_undo) override;
    void freeundo(Ustruct *p_undo) override;

    IO_stat save(TsSystemFileHandle *p_handle, uint32_t p_part, bool p_force_ext) override;
    IO_stat load(TsSystemFileHandle *p_handle, uint32_t p_version) override;
    IO_stat extendedsave(TsObjectOutputStream &p_stream, uint32_t p_part) override;
    IO_stat extendedload(TsObjectInputStream &p_stream, uint32_t p_version, uint32_t p_remaining) override;

    // The stored data, owned by the image; null when it has none.
    const TsImageCompressedBitmap *getcompressed() const { return m_compressed; }
    // Replaces the data with a copy of [p_compressed] (null removes it),
    // setting the data flags that describe it and making the rep that shows
    // it. False, changing nothing, for a compression of no known kind or
    // memory failure.
    [[nodiscard]] bool setcompressedbitmap(const TsImageCompressedBitmap *p_compressed);
    // Compresses [p_bitmap] for storage and installs it; with [p_resize]
    // (and lock location clear) the control takes the new size.
    [[nodiscard]] bool setbitmap(const TsImageBitmap *p_bitmap, bool p_resize);
    // The referenced file's name, or null.
    TsStringRef getfilename() const { return m_filename; }
    // Makes the image reference [p_name] relative to its stack, or with the
    // empty name removes its data; false when a non-empty name gives no
    // rep (the name is kept).
    bool setfilename(TsStringRef p_name);
    // Makes [p_rep] (may be null) the current rep.
    void setrep(TsImageRep *p_rep);

    // [SECTION] Objects that show the image

    // Registers [p_object] to be told when the pixels change; listed once,
    // the latest at the head. Entries of deleted objects are dropped.
    void addneed(TsObject *p_object);
    // Tells each registered object that still exists (through
    // Tsimageneedhook); those that answer false, and all with
    // [p_deleting], are dropped.
    void notifyneeds(bool p_deleting);
    TsImageRep *getrep() const { return m_rep; }
    // Decodes the current frame into a new straight bitmap at its own size;
    // false without a rep or when it cannot be decoded.
    [[nodiscard]] bool decodebitmap(TsImageBitmap *&r_bitmap) const;
    // The current frame rendered through the transform at the control's
    // size, straight colour; false without a rep or on failure.
    [[nodiscard]] bool copybitmap(TsImageBitmap *&r_bitmap);
    // The image's pixel size: during a crop-resize the saved size, else
    // the rep's, else the control's.
    void getgeometry(uint32_t &r_width, uint32_t &r_height) const;
    // The rep's size before any transform; false without a rep.
    bool getsourcegeometry(uint32_t &r_width, uint32_t &r_height) const;
    // The current rep's data compression, 0 without a rep.
    uint32_t getcompression() const;
    // Fits the control to its rep after new content, keeping its centre.
    void resetimage();
    // Imports the image file on [p_stream] ([p_name] names the control
    // when it has no name); 0 on success, 2 on failure.
    IO_stat import(TsStringRef p_name, TsSystemFileHandle *p_stream, TsSystemFileHandle *p_mask_stream);
    // Counted use of the decoded image.
    void openimage();
    void closeimage();
    // Shows frame [p_index] (from 0), clamped to the rep's frames.
    void setframe(int32_t p_index);
    // Moves the animation one frame.
    void advanceframe();
    // Decodes frame 0 at the device scale ahead of drawing (nothing
    // without a rep).
    void prepareimage();
    int16_t getcurrentframe() const { return m_current_frame; }
    // Toggles a flip, recomputes the transform and redraws.
    void flip(bool p_horizontal);
    // Recomputes the transform for the current size, angle and flips.
    void apply_transform();
    // Crops the pixels to [p_rect] (card coordinates): the control takes
    // the rectangle, pixels outside the old image transparent. Nothing
    // without pixels or with metafile data. False, the image unchanged, on
    // memory failure.
    [[nodiscard]] bool crop(const TsRectangle &p_rect);
    // Ends a crop-resize: the pixels the resized control shows by the
    // dragged edges (compute_gravity) become the image, pixels beyond the
    // old image transparent.
    void cropresized();
    // During a crop-resize: where the image's pixels show, [r_rect] (card
    // coordinates), and the offset into them of its top-left, [r_x], [r_y].
    // A dragged left (top) edge keeps the right (bottom) of the image in
    // place; otherwise the left (top) is kept.
    void compute_gravity(TsRectangle &r_rect, int32_t &r_x, int32_t &r_y) const;
    // Flips the pixels (an image referencing a file through its transform).
    // False, the image unchanged, on memory failure.
    [[nodiscard]] bool flipimage(bool p_horizontal);
    // Turns the pixels by [p_angle] degrees counter-clockwise; the control
    // takes the turned picture's opaque bounds around its centre (or keeps
    // its size with lock location); a wholly transparent picture stays as
    // it is. False, the image unchanged, on memory failure.
    [[nodiscard]] bool rotateimage(int32_t p_angle);
    // [SECTION] Painting (image_edit.cpp)
    // Whether the current rep is an editable rep; that rep, or null.
    bool isediting() const;
    TsMutableImageRep *geteditrep() const;
    // Makes the current rep editable (the pixels as shown, angle 0); false
    // for an image referencing a file or on memory failure.
    [[nodiscard]] bool convert_to_mutable();
    // Stores the edited pixels as the image's data and ends editing.
    void finishediting();
    // Ends editing of an open or edited image, and the crop-resize state.
    void recompress();
    void endsel();
    void canceldraw();
    // Paint-selection commands; each makes the image editable first.
    void selimage();
    void flipsel(bool p_horizontal);
    bool rotatesel(int32_t p_angle);
    // [p_other]'s pixels become a floating selection.
    void pasteimage(TsImage *p_other);
    // Clears the paint selection's pixels (nothing unless editing).
    void delimage();
    // A straight copy of the paint selection (the whole bitmap without
    // one); false unless editing.
    [[nodiscard]] bool copyselection(TsImageBitmap *&r_bitmap);
    // (image_edit_clipboard.cpp) The image's data for the clipboard, after
    // editing ends: stored GIF, JPEG, PNG or metafile bytes as they are,
    // else the pixels as PNG; false without a rep or on failure.
    [[nodiscard]] bool getclipboardtext(TsDataRef &r_data);
    // Puts the paint selection while editing (else getclipboardtext) on
    // the clipboard as image data; false when nothing was stored.
    [[nodiscard]] bool copyimage();
    // copyimage, then the selection's pixels are cleared.
    [[nodiscard]] bool cutimage();
    // Called by the editable rep: [p_rect] (card coordinates) shows new
    // pixels; the pixels' rectangle became [p_rect].
    void invalidate_rep(const TsRectangle &p_rect);
    void sourcerectchanged(const TsRectangle &p_rect);

    // [SECTION] Magnifier (magnifier.cpp)
    // Magnifies this image around ([p_x], [p_y]) (image coordinates) in the
    // "Magnify" stack; nothing without that stack.
    void startmag(int32_t p_x, int32_t p_y);
    // Ends magnifying, closing the "Magnify" stack with [p_close].
    void endmag(bool p_close);
    // The magnified area, relative to the image's top-left.
    const TsRectangle &getmagrect() const { return m_magrect; }
    // Draws the striped frame round the magnified area.
    void drawmagrect(TsContext *p_context);
    // Asks the magnifier to redraw what shows [p_rect] (card coordinates).
    void magredrawdest(const TsRectangle &p_rect);
    // Draws [p_rect] of the magnified view (magnifier coordinates).
    void magredrawrect(TsContext *p_context, const TsRectangle &p_rect);
    // The pointer in the magnifier, at magnifier coordinates.
    bool magmfocus(int32_t p_x, int32_t p_y);
    bool magmdown(uint16_t p_which);
    // The dropper's press in the magnifier: the colour shown there becomes
    // the pen (or brush) colour and the card hears "colorChanged".
    void magpickcolor();
    bool magmup(uint16_t p_which);
    bool magdoubledown(uint16_t p_which);
    bool magdoubleup(uint16_t p_which);
    // A paint-tool press: starts dragging the frame when it is on it, or
    // with the command key toggles magnifying; true when it took the press.
    bool magpress(uint32_t p_tool);
    // The frame's tick ("internal2").
    void magtimer();
    // Moves the dragged frame with the pointer at ([p_x], [p_y]).
    void magdrag(int32_t p_x, int32_t p_y);
    void GetMagnify(TsExecContext &ctxt, bool &r_value);
    void SetMagnify(TsExecContext &ctxt, bool p_value);

    // [SECTION] Cursors (image_cursor.cpp)
    // The pixels a cursor made from the image shows, premultiplied, with
    // its hot spot: scaled (nearest neighbour) to fit [p_max_size] when
    // larger, the hot spot with it. False without pixels.
    [[nodiscard]] bool cursorbitmap(uint32_t p_max_size, TsImageBitmap *&r_bitmap, int32_t &r_xhot, int32_t &r_yhot);
    // A new cursor from the image through the screen; null when none is made.
    struct __TsPlatformCursor *createcursor();
    // The image becomes the current cursor (Tscursor), or with [p_default]
    // the default cursor (Tsdefaultcursor), replacing the one an image made
    // before; the new cursor, or null.
    struct __TsPlatformCursor *getcursor(bool p_default);

    // [SECTION] Patterns (image_pattern.cpp)
    // A new fill pattern (count 1, the caller's) of the image's current rep
    // through its transform, or a transparent one of the control's size
    // without a rep; false, with none, on memory failure.
    [[nodiscard]] bool createpattern(struct TsPattern *&r_pattern);

    // [SECTION] Paint shapes (brushes.cpp)
    // Drops the brush, spray and eraser shapes (start-up and shut-down).
    static void initbrushes();
    static void shutdownbrushes();
    // A copy of frame 0 as a graphics image; false without a rep, with
    // metafile data or on failure.
    [[nodiscard]] bool decompressbrush(TsGImageRef &r_image);
    // Makes this image, with its hot spot, the shape of [p_property]
    // (kTsPaintShapeBrush, kTsPaintShapeEraser, kTsPaintShapeSpray).
    void createbrush(uint32_t p_property);
    // The shape [p_tool] stamps (brush, eraser, spray), a new reference;
    // false for other tools and for a shape not made.
    static bool getbrush(uint32_t p_tool, TsGImageRef &r_image, int32_t &r_xhot, int32_t &r_yhot);

    bool hastransform() const { return m_has_transform; }
    const TsGAffineTransform &gettransform() const { return m_transform; }

    int16_t getxhot() const { return m_xhot; }
    void sethotspot(int16_t p_x, int16_t p_y)
    {
        m_xhot = p_x;
        m_yhot = p_y;
    }
    int16_t getyhot() const { return m_yhot; }
    uint16_t getangle() const { return m_angle; }
    int16_t getrepeatcount() const { return m_repeat_count; }
    uint8_t getresizequality() const { return m_resize_quality; }
    bool hascenterrect() const { return m_center_x != -32768; }

    // [SECTION] Property accessors
    void GetHotSpot(TsExecContext &ctxt, TsPoint &r_value);
    void SetHotSpot(TsExecContext &ctxt, TsPoint p_value);
    void GetXHot(TsExecContext &ctxt, int32_t &r_value);
    void SetXHot(TsExecContext &ctxt, int32_t p_value);
    void GetYHot(TsExecContext &ctxt, int32_t &r_value);
    void SetYHot(TsExecContext &ctxt, int32_t p_value);
    void GetFileName(TsExecContext &ctxt, TsStringRef &r_value);
    void SetFileName(TsExecContext &ctxt, TsStringRef p_value);
    void GetSize(TsExecContext &ctxt, uint32_t &r_value);
    void GetFormattedWidth(TsExecContext &ctxt, int32_t &r_value);
    void GetFormattedHeight(TsExecContext &ctxt, int32_t &r_value);
    void GetAngle(TsExecContext &ctxt, int32_t &r_value);
    void SetAngle(TsExecContext &ctxt, int32_t p_value);
    void GetRepeatCount(TsExecContext &ctxt, int32_t &r_value);
    void SetRepeatCount(TsExecContext &ctxt, int32_t p_value);
    void GetDontDither(TsExecContext &ctxt, bool &r_value);
    void SetDontDither(TsExecContext &ctxt, bool p_value);
    void GetText(TsExecContext &ctxt, TsDataRef &r_value);
    void SetText(TsExecContext &ctxt, TsDataRef p_value);
    void GetImageData(TsExecContext &ctxt, TsDataRef &r_value);
    void SetImageData(TsExecContext &ctxt, TsDataRef p_value);
    void GetMaskData(TsExecContext &ctxt, TsDataRef &r_value);
    void SetMaskData(TsExecContext &ctxt, TsDataRef p_value);
    void GetAlphaData(TsExecContext &ctxt, TsDataRef &r_value);
    void SetAlphaData(TsExecContext &ctxt, TsDataRef p_value);
    void GetCurrentFrame(TsExecContext &ctxt, uint32_t &r_value);
    void SetCurrentFrame(TsExecContext &ctxt, uint32_t p_value);
    void GetFrameCount(TsExecContext &ctxt, int32_t &r_value);
    void GetPalindromeFrames(TsExecContext &ctxt, bool &r_value);
    void SetPalindromeFrames(TsExecContext &ctxt, bool p_value);
    void GetConstantMask(TsExecContext &ctxt, bool &r_value);
    void SetConstantMask(TsExecContext &ctxt, bool p_value);
    void GetPixmapId(TsExecContext &ctxt, uint32_t *&r_value);
    void SetPixmapId(TsExecContext &ctxt, uint32_t *p_value);
    void GetCenterRectangle(TsExecContext &ctxt, TsRectangle *&r_value);
    void SetCenterRectangle(TsExecContext &ctxt, TsRectangle *p_value);
    void GetAlwaysBuffer(TsExecContext &ctxt, bool &r_value);
    void SetAlwaysBuffer(TsExecContext &ctxt, bool p_value);
    void GetResizeQuality(TsExecContext &ctxt, int32_t &r_value);
    void SetResizeQuality(TsExecContext &ctxt, int32_t p_value);
    void GetPaintCompression(TsExecContext &ctxt, int32_t &r_value);

    static const TsPropertyInfo kProperties[];
    static const TsPropertyTable kPropertyTable;
    static const TsExecEnumTypeInfo kResizeQualityTypeInfo;
    static const TsExecEnumTypeInfo kPaintCompressionTypeInfo;

private:
    IO_stat savedata(TsSystemFileHandle *p_handle);
    IO_stat loaddata(TsSystemFileHandle *p_handle, uint32_t p_version);
    void freeheld();
    // The per-pixel planes: 4 bytes a pixel, the mask or the alpha.
    void getpixelbytes(TsExecContext &ctxt, uint32_t p_which, TsDataRef &r_value);
    // Replaces the pixels, the mask or the alpha of the image at its size.
    void setpixelbytes(TsExecContext &ctxt, uint32_t p_which, TsDataRef p_value);
    void rotate_transform(int32_t p_angle);
    void resize_transform();
    void flip_transform();
    // Draws the source rectangle of the image into the destination one.
    void drawme(TsContext *p_context, int32_t p_sx, int32_t p_sy, uint32_t p_sw, uint32_t p_sh, int32_t p_dx, int32_t p_dy,
                uint32_t p_dw, uint32_t p_dh);
    void drawplaceholder(TsContext *p_context, const TsRectangle &p_rect);
    // Keeps the control's centre while it takes the size [p_width] × [p_height].
    void fitcentred(uint32_t p_width, uint32_t p_height);
    void startanimation();
    // Stores [p_bitmap] as the pixels of a control at [p_rect]; false, the
    // control unchanged, when they cannot be stored.
    [[nodiscard]] bool replacepixels(TsImageBitmap *p_bitmap, const TsRectangle &p_rect);
    // Queues the next animation timer after the current frame's duration.
    void restartanimation();
    // After a visibility change: a hidden image that is not buffered gives
    // up its decoded use, one shown again runs its animation again.
    void visibilitychanged(bool p_was_visible);
    float getdevicescale();
    // Advances the marquee of a shown paint selection; false without one.
    bool marchants();

    TsImageNeed *m_needs = nullptr;                  // owned list, newest first
    TsImageCompressedBitmap *m_compressed = nullptr; // owned, the stored data the record writes
    TsImageRep *m_rep = nullptr;                     // one reference held
    TsStringRef m_filename = nullptr;                // owned
    uint32_t m_image_open = 0;                       // openimage calls not matched by closeimage
    bool m_has_transform = false;
    TsGAffineTransform m_transform{};
    uint8_t m_flip = 0;                              // bit 0 horizontal, bit 1 vertical
    bool m_timer_pending = false;                    // an animation timer message is queued
    int16_t m_repeats_left = 0;
    uint32_t m_saved_width = 0, m_saved_height = 0;  // the size when a crop-resize started
    TsRectangle m_magrect{0, 0, 0, 0};               // the magnified area, relative to the image
    int32_t m_mag_start_x = 0, m_mag_start_y = 0;    // the pointer when the frame's drag last moved it
    int16_t m_xhot = 1;
    int16_t m_yhot = 1;
    uint16_t m_angle = 0;
    int16_t m_current_frame = 0;
    int16_t m_repeat_count = 0;
    uint8_t m_resize_quality = 0;
    int16_t m_center_x = -32768;
    int16_t m_center_y = -32768;
    uint16_t m_center_width = 65535;
    uint16_t m_center_height = 65535;

    // The control's own colours as the extension block holds them while
    // the common record carries the data's colour table.
    bool m_have_held = false;
    uint16_t m_held_count = 0;
    uint16_t m_held_flags = 0;
    TsColor *m_held_colors = nullptr;      // owned
    TsStringRef *m_held_names = nullptr;   // owned, m_held_count entries
    uint16_t m_held_pattern_count = 0;
    uint32_t *m_held_patterns = nullptr;   // owned pattern ids
    const TsPatternEntry *m_saving_patterns = nullptr; // the control's own, while a save runs
};

// The filter a resize quality draws with: 0 normal (none), 1 good
// (medium), 2 best (high); larger values as normal.
TsGImageFilter TsImageResizeQualityToFilter(uint8_t p_quality);
// Gives the patterns their list, their image lookup, the pattern of an
// image and the operations of image reps: the engine's start-up.
void TsImageInstallPatternHooks();

// The largest side of a cursor made from an image, in pixels (32 unless
// the screen sets another).
extern uint32_t Tscursormaxsize;

// [p_bitmap] (straight colour) encoded as PNG without metadata; false,
// with nothing made, when encoding fails.
[[nodiscard]] bool TsImageCreateClipboardData(const TsImageBitmap *p_bitmap, TsDataRef &r_data);

// Pastes the image file data [p_data] into [p_image] (an image control) as
// a floating paint selection: start-up's paste hook. False when it is no
// image or the data shows no image.
bool TsImagePasteIntoEdited(TsObject *p_image, TsDataRef p_data);

// A new empty image control, for the objects floor's factory.
TsControl *TsImageCreateControl();
// Gives [p_image] (an image control) the [p_width] × [p_height] straight
// pixels as its stored data, compressed without dithering, and the hot
// spot: the objects floor's pixel hook. False, leaving it as it was, when
// it is no image or the pixels cannot be stored.
bool TsImageSetControlPixels(TsControl *p_image, const uint32_t *p_pixels, uint32_t p_width, uint32_t p_height, int16_t p_xhot,
                             int16_t p_yhot);

#endif
