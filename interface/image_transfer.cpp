// The Interface module's image transfer: the palette settings are made and
// checked, imports check secure mode and open their files, exports check
// secure mode. Snapshots of objects, of the screen and of windows become
// new images on the card or are exported; no clip decoder reads files, so
// a clip file that opens does not import.

#include "interface/exec_interface_images.h"

#include "graphics/graphics.h"
#include "images/image_bitmap.h"
#include "images/image_codecs.h"
#include "images/image_control.h"
#include "images/quantize_export.h"
#include "objects/card.h"
#include "objects/stack.h"
#include "objects/templates.h"
#include "objects/control.h"
#include "objects/control_kinds.h"
#include "objects/object.h"
#include "objects/object_globals.h"
#include "objects/stack.h"
#include "objects/templates.h"
#include "script/keyword_codes.h"
#include "script/error_codes.h"
#include "script/exec_context.h"
#include "script/geometry.h"
#include "startup/uidc.h"
#include "system/system.h"

#include <algorithm>

// [SECTION] Palettes

void TsInterfaceMakeWebSafeImagePaletteSettings(TsExecContext &ctxt, TsInterfaceImagePaletteSettings &r_settings)
{
    // TsInterfaceGetImagePaletteSettings treats each type other than 2 and 3 as the web-safe
    // palette, so cleared settings are enough here.
    r_settings = TsInterfaceImagePaletteSettings{};
}

void TsInterfaceMakeOptimalImagePaletteSettings(TsExecContext &ctxt, const uint32_t *p_count,
                                                TsInterfaceImagePaletteSettings &r_settings)
{
    // Cleared before the count is checked, so a refused count leaves the default settings rather
    // than those of an earlier call.
    r_settings = TsInterfaceImagePaletteSettings{};
    // No count asks for the full 256 colours. A count of 1 or 256 passes; 0 and 257 are thrown
    // with the offending number.
    uint32_t t_count = p_count != nullptr ? *p_count : 256;
    if (t_count < 1 || t_count > 256)
    {
        ctxt.LegacyThrow(kTsExecErrorExportColorCount, t_count);
        return;
    }
    // TsInterfaceGetImagePaletteSettings reads type 2 as the optimal palette and passes this count
    // on with it.
    r_settings.type = 2;
    r_settings.count = t_count;
}

void TsInterfaceMakeCustomImagePaletteSettings(TsExecContext &ctxt, const TsColor *p_colors, uindex_t p_count,
                                               TsInterfaceImagePaletteSettings &r_settings)
{
    r_settings = TsInterfaceImagePaletteSettings{};
    if (p_count == 0)
    {
        ctxt.LegacyThrow(kTsExecErrorExportPaletteColors);
        return;
    }
    // The settings get an array of their own, so they do not depend on the caller's colours
    // staying alive; TsInterfaceImagePaletteSettingsFree gives it back.
    if (!TsMemoryNewArray(p_count, r_settings.colors))
    {
        ctxt.SetExecStat(ES_ERROR);
        return;
    }
    for (uindex_t i = 0; i < p_count; i++)
        r_settings.colors[i] = p_colors[i];
    // The type and count are set only once the colours are in place, so a failed allocation never
    // leaves settings marked as custom.
    r_settings.type = 3;
    r_settings.count = p_count;
}

void TsInterfaceImagePaletteSettingsFree(TsInterfaceImagePaletteSettings &x_settings)
{
    TsMemoryDeleteArray(x_settings.colors);
    // Clearing after the delete leaves no pointer to the freed array, so the settings can be
    // filled again.
    x_settings = TsInterfaceImagePaletteSettings{};
}

// Reads one colour per line into an array that the caller then owns. Empty lines are skipped, so
// two colours with a blank line between them give a count of 2. One line that does not parse
// discards the whole list. Without a screen to parse names, or without a single colour, the result
// is false with a null array and a count of 0.
bool TsImageParseColourList(TsStringRef p_text, TsColor *&r_colors, uindex_t &r_count)
{
    r_colors = nullptr;
    r_count = 0;
    if (Tsscreen == nullptr)
        return false;
    uindex_t t_length = TsStringGetLength(p_text);
    uindex_t t_start = 0;
    uindex_t t_capacity = 0;
    while (t_start < t_length)
    {
        uindex_t t_end = t_start;
        while (t_end < t_length && TsStringGetCharAtIndex(p_text, t_end) != '\n')
            t_end++;
        if (t_end > t_start)
        {
            TsAutoStringRef t_line;
            TsColor t_color;
            // The tests run in order, so the array grows only for a line that has parsed. With
            // both numbers at 0 the first colour makes room for 16, and later growth doubles that
            // to 32, 64 and so on.
            if (!TsStringCopySubstring(p_text, TsRangeMake(t_start, t_end - t_start), t_line.Out()) ||
                !Tsscreen->parsecolor(t_line, t_color) ||
                (r_count == t_capacity &&
                 !TsMemoryResizeArray(t_capacity == 0 ? 16 : t_capacity * 2, r_colors, t_capacity)))
            {
                TsMemoryDeleteArray(r_colors);
                r_colors = nullptr;
                r_count = 0;
                return false;
            }
            r_colors[r_count++] = t_color;
        }
        // Steps over the newline. A last line without one ends at t_length, so the start becomes
        // t_length + 1 and the loop stops.
        t_start = t_end + 1;
    }
    return r_count > 0;
}

namespace
{
// Declared ahead of its body because the snapshot import below encodes its pixels through the same
// routine as the exports.
void ExportPixels(TsExecContext &ctxt, const TsObjectSnapshot &p_snapshot, const TsInterfaceExportRequest &p_request,
                  TsDataRef &r_data);
} // namespace

// [SECTION] Import

namespace
{
// Opens [p_path] for reading under the disk check; kTsExecErrorImportOpen when barred or when
// it does not open.
TsSystemFileHandle *OpenForImport(TsExecContext &ctxt, TsStringRef p_path)
{
    // The secure mode test comes before the open, so a barred import never touches the path. A
    // null path is handled below as a file that does not open.
    if ((Tssecuremode & kTsSecureModeDisk) != 0)
    {
        ctxt.LegacyThrow(kTsExecErrorImportOpen);
        return nullptr;
    }
    TsSystemFileHandle *t_file = p_path != nullptr ? TsS_open(p_path, kTsOpenModeRead, false, false, 0) : nullptr;
    if (t_file == nullptr)
        ctxt.LegacyThrow(kTsExecErrorImportOpen);
    return t_file;
}

void ImportFromFile(TsExecContext &ctxt, TsStringRef p_file, TsStringRef p_mask_file)
{
    TsSystemFileHandle *t_file = OpenForImport(ctxt, p_file);
    if (t_file == nullptr)
        return;
    TsSystemFileHandle *t_mask = nullptr;
    // OpenForImport has already thrown for the mask, so only the picture's own file is left to
    // close.
    if (p_mask_file != nullptr && (t_mask = OpenForImport(ctxt, p_mask_file)) == nullptr)
    {
        TsS_close(t_file);
        return;
    }
    // No decoder takes the stream in yet.
    ctxt.LegacyThrow(kTsExecErrorImportFailed);
    if (t_mask != nullptr)
        TsS_close(t_mask);
    TsS_close(t_file);
}
} // namespace

// Gives [p_png] to a clone of the image template of [p_width] by
// [p_height], placed centred on [p_stack]'s card.
static void TsInterfaceImportImageData(TsExecContext &ctxt, TsStack *p_stack, TsDataRef p_png, uint32_t p_width,
                                       uint32_t p_height)
{
    // A missing stack is accepted here and gives no card, which lets callers pass a null default
    // stack and still get an error thrown.
    TsCard *t_card = p_stack != nullptr ? p_stack->getcurcard() : nullptr;
    if (t_card == nullptr || Tstemplateimage == nullptr)
    {
        ctxt.LegacyThrow(kTsExecErrorImportSnapshotNone);
        return;
    }
    // A clone of the image template, centred on the card, holds the picture.
    Tstemplateimage->setparent(t_card);
    TsControl *t_control = Tstemplateimage->clone(false, kTsAttachPositionCenter, false);
    // The template is shared, so it has the card as its parent only while it is cloned. Resetting
    // it before the result is checked covers the failure path as well.
    Tstemplateimage->setparent(nullptr);
    TsImage *t_image = dynamic_cast<TsImage *>(t_control);
    if (t_image == nullptr)
    {
        if (t_control != nullptr)
            t_control->destroy();
        ctxt.LegacyThrow(kTsExecErrorImportSnapshotNone);
        return;
    }
    t_image->setparent(t_card);
    t_image->SetText(ctxt, p_png);
    // The size is set after the data, so the rectangle takes the snapshot's dimensions whatever
    // SetText did to it. Rectangle sides are 16 bits wide: a width of 70000 is held at 65535
    // instead of wrapping to 4464. The position is left to the centred attach below.
    t_image->setrect(TsRectangle{-1, -1, uint16_t(std::min<uint32_t>(p_width, UINT16_MAX)),
                                 uint16_t(std::min<uint32_t>(p_height, UINT16_MAX))});
    t_image->attach(kTsAttachPositionCenter, false);
}

// Encodes [p_snapshot] and imports it as a new image; frees its pixels.
static void TsInterfaceImportSnapshotPixels(TsExecContext &ctxt, TsStack *p_stack, TsObjectSnapshot &x_snapshot)
{
    TsDataRef t_png = nullptr;
    TsInterfaceExportRequest t_request;
    t_request.format = kTsExportWordPng;
    // The request names no file, so ExportPixels puts the encoded picture into t_png.
    ExportPixels(ctxt, x_snapshot, t_request, t_png);
    uint32_t t_width = x_snapshot.width, t_height = x_snapshot.height;
    // The pixels are freed whether or not the encoding worked, and the pointer is nulled because
    // the snapshot belongs to the caller, who must not free it again.
    TsMemoryDeallocate(x_snapshot.pixels);
    x_snapshot.pixels = nullptr;
    if (!ctxt.HasError() && t_png != nullptr)
        TsInterfaceImportImageData(ctxt, p_stack, t_png, t_width, t_height);
    TsValueRelease(t_png);
}

namespace
{
// The rectangle a snapshot without one passes: empty, so the whole window
// or (of the screen) an area the user chooses.
constexpr TsRectangle kTsSnapshotNoRect = {-32768, -32768, 0, 0};

// What the screen shows of window [p_window] (0: the screen) as a snapshot
// of premultiplied pixels; false when the screen gives no picture.
bool ScreenSnapshot(const TsRectangle *p_rect, uint32_t p_window, TsStringRef p_display, const TsPoint *p_size,
                    TsObjectSnapshot &r_snapshot)
{
    // On success the caller owns the new pixel array in r_snapshot; on failure r_snapshot is left
    // as it was.
    TsGRaster t_raster = {};
    if (Tsscreen == nullptr ||
        !Tsscreen->snapshot(p_rect != nullptr ? *p_rect : kTsSnapshotNoRect, p_window, p_display, p_size, t_raster))
        return false;
    bool t_made = false;
    uint32_t *t_pixels = nullptr;
    // A raster is copied only if it has pixels, an area and rows long enough for four bytes a
    // pixel. The width is widened to 64 bits first, as a width of 0x40000000 times 4 would wrap to
    // 0 in 32 bits and pass the stride test.
    if (t_raster.pixels != nullptr && t_raster.width != 0 && t_raster.height != 0 &&
        t_raster.stride >= uint64_t(t_raster.width) * 4 &&
        TsMemoryAllocate(size_t(t_raster.width) * t_raster.height * 4, reinterpret_cast<void *&>(t_pixels)))
    {
        for (uint32_t y = 0; y < t_raster.height; y++)
        {
            // Source rows are stepped by the stride, which may include padding, while the copy is
            // packed. With a width of 3 and a stride of 16, row 1 starts at byte 16 of the raster
            // but at pixel 3 of the copy.
            const uint32_t *t_row =
                reinterpret_cast<const uint32_t *>(static_cast<const uint8_t *>(t_raster.pixels) + size_t(y) * t_raster.stride);
            for (uint32_t x = 0; x < t_raster.width; x++)
                // An opaque raster's alpha byte means nothing.
                t_pixels[size_t(y) * t_raster.width + x] =
                    t_raster.format == kTsGRasterFormatNone ? (t_row[x] | 0xFF000000u) : t_row[x];
        }
        r_snapshot = TsObjectSnapshot{t_raster.width, t_raster.height, t_pixels};
        t_made = true;
    }
    // Reached with or without a copy, so the raster's own pixels are released on both paths.
    TsMemoryDeallocate(t_raster.pixels);
    return t_made;
}

// The window number [p_text] names; false when it is no unsigned integer.
bool WindowNumber(TsExecContext &ctxt, TsStringRef p_text, uint32_t &r_window)
{
    double t_window = 0;
    bool t_converted = false;
    // The range is tested before the cast, since converting a double outside the range of uint32_t
    // is undefined. Casting back then rejects fractions: 12.5 becomes 12, which differs.
    // 4294967295 is accepted and 4294967296 is not. Zero passes too, so callers that need a real
    // window must refuse it themselves.
    if (!ctxt.TryToConvertToReal(p_text, t_converted, t_window) || !t_converted || t_window < 0 ||
        t_window > UINT32_MAX || t_window != double(uint32_t(t_window)))
        return false;
    r_window = uint32_t(t_window);
    return true;
}

// The picture of window [p_window]: what the screen shows, else, for the
// window of one of our stacks, the engine's own drawing of its card over
// the window's area [p_rect] (window coordinates; all of it when empty).
bool WindowSnapshot(uint32_t p_window, TsStringRef p_display, const TsRectangle *p_rect, const TsPoint *p_size,
                    TsObjectSnapshot &r_snapshot)
{
    if (ScreenSnapshot(p_rect, p_window, p_display, p_size, r_snapshot))
        return true;
    // Our own drawing stands in only for our own display's windows.
    if (p_display != nullptr && !TsStringIsEmpty(p_display) &&
        (Tsscreen == nullptr ||
         !TsStringIsEqualTo(p_display, TsNameGetString(Tsscreen->getdisplayname()), kTsUnicodeCompareOptionCaseless)))
        return false;
    TsStack *t_default = TsStackFromObject(Tsdefaultstackptr);
    // The search starts from the default stack, so without one no window can be matched and the
    // engine has nothing to draw.
    TsStack *t_shown = t_default != nullptr ? t_default->findstackwindowid(p_window) : nullptr;
    TsCard *t_card = t_shown != nullptr && t_shown->getwindow() != nullptr ? t_shown->getcurcard() : nullptr;
    if (t_card == nullptr)
        return false;
    // The visible area is in the stack's coordinates; it is used whole unless a rectangle with an
    // area was passed.
    TsRectangle t_area = t_shown->getvisiblerect();
    if (p_rect != nullptr && p_rect->width != 0 && p_rect->height != 0)
    {
        // The device transform leads from the stack to its window, so its inverse brings the
        // rectangle back. If it only scales by 2, a window rectangle at 100,40 of 200 by 80
        // becomes one at 50,20 of 100 by 40.
        TsGAffineTransform t_view = t_shown->getdevicetransform();
        TsGIntegerRectangle t_bounds = TsGIntegerRectangleGetTransformedBounds(
            TsGIntegerRectangle{p_rect->x, p_rect->y, p_rect->width, p_rect->height}, TsGAffineTransformInvert(t_view));
        // Each value is limited to its 16-bit field before the cast, so a far-off rectangle cannot
        // wrap round into view. The intersection then keeps the drawing within what the window
        // shows.
        t_area = TsU_intersect_rect(t_area, TsRectangle{int16_t(std::clamp<int32_t>(t_bounds.x, INT16_MIN, INT16_MAX)),
                                                        int16_t(std::clamp<int32_t>(t_bounds.y, INT16_MIN, INT16_MAX)),
                                                        uint16_t(std::min<uint32_t>(t_bounds.width, UINT16_MAX)),
                                                        uint16_t(std::min<uint32_t>(t_bounds.height, UINT16_MAX))});
    }
    r_snapshot = TsObjectSnapshot{0, 0, nullptr};
    return t_card->snapshot(&t_area, p_size, 1.0f, false, r_snapshot);
}
} // namespace

void TsInterfaceExecImportSnapshotOfScreen(TsExecContext &ctxt, const TsRectangle *p_rect, const TsPoint *p_size)
{
    if (!ctxt.EnsurePrivacyIsAllowed())
        return;
    TsStack *t_target = TsStackFromObject(Tsdefaultstackptr);
    // Tested before the screen is read, so a locked stack costs no capture. A null default stack
    // passes and is refused later, when TsInterfaceImportImageData finds no card.
    if (t_target != nullptr && t_target->islocked())
    {
        ctxt.LegacyThrow(kTsExecErrorImportLocked);
        return;
    }
    // No picture from the screen makes nothing.
    TsObjectSnapshot t_snapshot = {0, 0, nullptr};
    if (!ScreenSnapshot(p_rect, 0, nullptr, p_size, t_snapshot))
        return;
    TsInterfaceImportSnapshotPixels(ctxt, t_target, t_snapshot);
}

void TsInterfaceExecImportSnapshotOfStack(TsExecContext &ctxt, TsStringRef p_stack, TsStringRef p_display,
                                          const TsRectangle *p_rect, const TsPoint *p_size)
{
    if (!ctxt.EnsurePrivacyIsAllowed())
        return;
    // The stack is named by its window number.
    uint32_t t_window = 0;
    if (!WindowNumber(ctxt, p_stack, t_window))
    {
        ctxt.LegacyThrow(kTsExecErrorImportOperand);
        return;
    }
    TsStack *t_target = TsStackFromObject(Tsdefaultstackptr);
    if (t_target != nullptr && t_target->islocked())
    {
        ctxt.LegacyThrow(kTsExecErrorImportLocked);
        return;
    }
    TsObjectSnapshot t_snapshot = {0, 0, nullptr};
    // Window 0 would make ScreenSnapshot picture the whole screen, so it is turned away first.
    // Neither case throws here, whereas TsInterfaceExecExportSnapshot reports both as a bad
    // operand.
    if (t_window == 0 || !WindowSnapshot(t_window, p_display, p_rect, p_size, t_snapshot))
        return;
    TsInterfaceImportSnapshotPixels(ctxt, t_target, t_snapshot);
}

void TsInterfaceExecImportSnapshotOfObject(TsExecContext &ctxt, TsObject *p_object, const TsRectangle *p_rect,
                                           bool p_with_effects, const TsPoint *p_size)
{
    TsStack *t_stack = TsStackFromObject(Tsdefaultstackptr);
    if (t_stack != nullptr && t_stack->islocked())
    {
        ctxt.LegacyThrow(kTsExecErrorImportLocked);
        return;
    }
    TsObjectSnapshot t_snapshot = {0, 0, nullptr};
    // An object that gives no picture is thrown as an error, unlike the screen and window imports,
    // which return quietly.
    if (p_object == nullptr || !p_object->snapshot(p_rect, p_size, 1.0f, p_with_effects, t_snapshot))
    {
        ctxt.LegacyThrow(kTsExecErrorImportSnapshotNone);
        return;
    }
    TsInterfaceImportSnapshotPixels(ctxt, t_stack, t_snapshot);
}

void TsInterfaceExecImportImage(TsExecContext &ctxt, TsStringRef p_file, TsStringRef p_mask_file, TsObject *p_target)
{
    // The code below needs a real stack for its cast and a template to clone. When either is
    // lacking, the files are still opened, so a bad path is reported as an open error and not as a
    // failed import.
    if (Tsdefaultstackptr == nullptr || Tsdefaultstackptr->gettype() != kTsObjectTypeStack || Tstemplateimage == nullptr)
    {
        ImportFromFile(ctxt, p_file, p_mask_file);
        return;
    }
    TsStack *t_stack = static_cast<TsStack *>(Tsdefaultstackptr);
    TsSystemFileHandle *t_file = OpenForImport(ctxt, p_file);
    if (t_file == nullptr)
        return;
    TsSystemFileHandle *t_mask = nullptr;
    if (p_mask_file != nullptr && (t_mask = OpenForImport(ctxt, p_mask_file)) == nullptr)
    {
        TsS_close(t_file);
        return;
    }
    // Without a target the image goes on the default stack's current card. That may be null, and
    // the test below refuses it with the same error as a locked stack.
    TsObject *t_parent = p_target != nullptr ? p_target : static_cast<TsObject *>(t_stack->getcurcard());
    if (t_stack->islocked() || t_parent == nullptr)
    {
        ctxt.LegacyThrow(kTsExecErrorImportLocked);
        if (t_mask != nullptr)
            TsS_close(t_mask);
        TsS_close(t_file);
        return;
    }
    // The new image is the template's clone, owned by the container.
    Tstemplateimage->setparent(t_parent);
    TsControl *t_control = Tstemplateimage->clone(false, 0, false);
    Tstemplateimage->setparent(nullptr);
    // The property table serves as the type test that makes the static cast valid; a clone with
    // another table is deleted instead.
    TsImage *t_image = t_control != nullptr && t_control->getpropertytable() == &TsImage::kPropertyTable
                           ? static_cast<TsImage *>(t_control)
                           : nullptr;
    if (t_image == nullptr)
    {
        delete t_control;
        ctxt.LegacyThrow(kTsExecErrorImportFailed);
    }
    else
    {
        t_image->setparent(t_parent);
        t_image->setflag(true, kTsImageFlagAlwaysBuffer);
        // The image is attached only after its import succeeds, so a failure can simply delete an
        // object that no card shows yet.
        if (t_image->import(p_file, t_file, t_mask) != IO_NORMAL)
        {
            delete t_image;
            ctxt.LegacyThrow(kTsExecErrorImportFailed);
        }
        else
            t_image->attach(kTsAttachPositionCenter, false);
    }
    // Success and failure meet here, so both handles are closed once; the import uses them without
    // taking them over.
    if (t_mask != nullptr)
        TsS_close(t_mask);
    TsS_close(t_file);
}

void TsInterfaceExecImportAudioClip(TsExecContext &ctxt, TsStringRef p_file)
{
    TsSystemFileHandle *t_file = OpenForImport(ctxt, p_file);
    if (t_file == nullptr)
        return;
    TsStack *t_stack = static_cast<TsStack *>(Tsdefaultstackptr);
    // A missing stack gets past this test and is refused only after the clip has been read, so an
    // unreadable file is reported as a failed import first. The video import refuses a missing
    // stack at once.
    if (t_stack != nullptr && t_stack->islocked())
    {
        TsS_close(t_file);
        ctxt.LegacyThrow(kTsExecErrorImportLocked);
        return;
    }
    TsOpaqueClip *t_clip = new TsOpaqueClip(kTsObjectTypeAudioClip);
    bool t_ok = t_clip != nullptr && t_clip->import(p_file, t_file);
    // Closed before the result is looked at, so none of the later exits has a file to deal with.
    TsS_close(t_file);
    if (!t_ok)
    {
        delete t_clip;
        ctxt.LegacyThrow(kTsExecErrorImportFailed);
        return;
    }
    // With no stack there is nowhere to keep it.
    if (t_stack == nullptr)
    {
        delete t_clip;
        ctxt.LegacyThrow(kTsExecErrorImportLocked);
        return;
    }
    // From here the stack keeps the clip; on each earlier exit it had to be deleted.
    t_stack->appendaclip(t_clip);
}

void TsInterfaceExecImportVideoClip(TsExecContext &ctxt, TsStringRef p_file)
{
    TsSystemFileHandle *t_file = OpenForImport(ctxt, p_file);
    if (t_file == nullptr)
        return;
    TsStack *t_stack = static_cast<TsStack *>(Tsdefaultstackptr);
    // Both refusals come before a clip is made, so only the file needs closing, and the append at
    // the end can rely on a stack.
    if (t_stack == nullptr || t_stack->islocked())
    {
        TsS_close(t_file);
        ctxt.LegacyThrow(kTsExecErrorImportLocked);
        return;
    }
    TsOpaqueClip *t_clip = new TsOpaqueClip(kTsObjectTypeVideoClip);
    bool t_ok = t_clip != nullptr && t_clip->importvideo(p_file, t_file);
    TsS_close(t_file);
    if (!t_ok)
    {
        delete t_clip;
        ctxt.LegacyThrow(kTsExecErrorImportFailed);
        return;
    }
    // Reached only with a clip that was read in full and a stack that is neither missing nor
    // locked.
    t_stack->appendvclip(t_clip);
}

// [SECTION] Export

namespace
{
// Writes [p_snapshot] in the request's format (PNG when none is named)
// through the export dispatch to its file, or into [r_data] without one,
// with the image template's dithering; its transparency goes to the mask
// file when one is named. A file that does not open is
// kTsExecErrorExportOpen, a failed encoding kTsExecErrorExportStore, and a
// file that was not written whole is removed.
void ExportPixels(TsExecContext &ctxt, const TsObjectSnapshot &p_snapshot, const TsInterfaceExportRequest &p_request,
                  TsDataRef &r_data)
{
    TsImageBitmap *t_bitmap = nullptr;
    if (!TsImageBitmapCreate(p_snapshot.width, p_snapshot.height, t_bitmap))
    {
        ctxt.LegacyThrow(kTsExecErrorExportStore);
        return;
    }
    // The encoders take straight colour.
    for (uint32_t y = 0; y < p_snapshot.height; y++)
        for (uint32_t x = 0; x < p_snapshot.width; x++)
        {
            // Snapshot rows are packed without padding, as ScreenSnapshot lays them out, so the
            // index needs only the width.
            uint32_t t_pixel = p_snapshot.pixels[size_t(y) * p_snapshot.width + x];
            uint32_t t_alpha = t_pixel >> 24;
            uint32_t t_straight = 0;
            // Full alpha leaves premultiplied and straight colour equal, so the pixel is copied as
            // it is. Zero alpha keeps t_straight at 0, which also avoids a division by zero.
            if (t_alpha == 255)
                t_straight = t_pixel;
            else if (t_alpha != 0)
            {
                // Undoes the premultiplication, with half the alpha added to round to nearest. At
                // alpha 128 a channel of 64 gives (16320 + 64) / 128 = 128. A channel larger than
                // its alpha would overshoot: 200 at alpha 100 gives 510, which is capped at 255 so
                // that it cannot spill into the next channel's bits.
                uint32_t t_red = std::min<uint32_t>(255, (((t_pixel >> 16) & 0xFF) * 255 + t_alpha / 2) / t_alpha);
                uint32_t t_green = std::min<uint32_t>(255, (((t_pixel >> 8) & 0xFF) * 255 + t_alpha / 2) / t_alpha);
                uint32_t t_blue = std::min<uint32_t>(255, ((t_pixel & 0xFF) * 255 + t_alpha / 2) / t_alpha);
                t_straight = t_alpha << 24 | t_red << 16 | t_green << 8 | t_blue;
            }
            TsImageBitmapSetPixel(t_bitmap, x, y, t_straight);
        }
    TsImageBitmapCheckTransparency(t_bitmap);

    TsSystemFileHandle *t_mask = nullptr;
    if (p_request.mask_file != nullptr &&
        (t_mask = TsS_open(p_request.mask_file, kTsOpenModeWrite, false, false, 0)) == nullptr)
    {
        TsImageFreeBitmap(t_bitmap);
        ctxt.LegacyThrow(kTsExecErrorExportOpen);
        return;
    }
    // Without a file the encoder writes to a stream in memory, whose bytes are collected into
    // r_data further down.
    TsSystemFileHandle *t_stream = p_request.file != nullptr ? TsS_open(p_request.file, kTsOpenModeWrite, false, false, 0)
                                                             : TsS_fakeopenwrite();
    if (t_stream == nullptr)
    {
        TsImageFreeBitmap(t_bitmap);
        if (t_mask != nullptr)
            TsS_close(t_mask);
        // Only a named file can fail to open; a memory stream that cannot be made counts as a
        // failure to store.
        ctxt.LegacyThrow(p_request.file != nullptr ? kTsExecErrorExportOpen : kTsExecErrorExportStore);
        return;
    }
    // The caller's request is const, so the default format is filled in on a copy. A format of 0
    // or the snapshot keyword both end up as PNG.
    TsInterfaceExportRequest t_request = p_request;
    if (t_request.format == kTsExportWordSnapshot || t_request.format == 0)
        t_request.format = kTsExportWordPng;
    TsImagePaletteSettings t_palette = {};
    bool t_has_palette = TsInterfaceGetImagePaletteSettings(t_request, t_palette);
    TsImageMetadata t_metadata;
    TsImageParseMetadata(t_request.metadata, t_metadata);
    // Snapshots dither as the image template does.
    bool t_dither = Tstemplateimage == nullptr || (Tstemplateimage->getflags() & kTsImageFlagDontDither) == 0;
    // A null palette tells the exporter that none was asked for. A custom palette without colours
    // also ends up here as null, because TsInterfaceGetImagePaletteSettings returns false for it.
    bool t_encoded = TsImageExport(t_bitmap, t_request.format, t_has_palette ? &t_palette : nullptr, t_dither, &t_metadata,
                                   t_stream, t_mask);
    TsImageFreeBitmap(t_bitmap);
    if (t_encoded && p_request.file == nullptr)
    {
        // The bytes belong to the stream, so they have to be turned into r_data before the stream
        // is closed below.
        const void *t_bytes = t_stream->GetFilePointer();
        t_encoded = TsDataCreateWithBytes(static_cast<const byte_t *>(t_bytes), uindex_t(TsS_fsize(t_stream)), r_data);
    }
    TsS_close(t_stream);
    if (t_mask != nullptr)
        TsS_close(t_mask);
    if (!t_encoded)
    {
        if (p_request.file != nullptr)
            (void)TsS_unlink(p_request.file); // best effort: the store error below reports the failure
        // The mask is removed on any failure, even when the picture itself was meant for r_data
        // and had no file.
        if (p_request.mask_file != nullptr)
            (void)TsS_unlink(p_request.mask_file); // best effort: the store error below reports the failure
        ctxt.LegacyThrow(kTsExecErrorExportStore);
    }
}
} // namespace

void TsInterfaceExecExportSnapshot(TsExecContext &ctxt, TsStringRef p_stack, TsStringRef p_display,
                                   TsObject *p_object, const TsRectangle *p_rect, bool p_with_effects,
                                   const TsPoint *p_size, const TsInterfaceExportRequest &p_request,
                                   TsDataRef &r_data)
{
    // Set first, so that each early return leaves the caller with null and not an old value.
    r_data = nullptr;
    // Only pictures of the screen or of a window need the privacy check; an object supplies its
    // own snapshot.
    if (p_object == nullptr && !ctxt.EnsurePrivacyIsAllowed())
        return;
    if (p_request.file != nullptr && !ctxt.EnsureDiskAccessIsAllowed())
        return;
    TsObjectSnapshot t_snapshot = {0, 0, nullptr};
    if (p_object == nullptr)
    {
        // The screen (no stack), or a stack's window by its number: no
        // number, or no picture, is kTsExecErrorExportOperand.
        uint32_t t_window = 0;
        // With no stack named, t_window stays 0 and selects the screen. A name that converts to 0
        // is refused, so a bad window number cannot turn into a picture of the whole screen.
        if (p_stack != nullptr && (!WindowNumber(ctxt, p_stack, t_window) || t_window == 0))
        {
            ctxt.LegacyThrow(kTsExecErrorExportOperand);
            return;
        }
        bool t_made = t_window != 0 ? WindowSnapshot(t_window, p_display, p_rect, p_size, t_snapshot)
                                    : ScreenSnapshot(p_rect, 0, p_display, p_size, t_snapshot);
        if (!t_made)
        {
            ctxt.LegacyThrow(kTsExecErrorExportOperand);
            return;
        }
    }
    else if (!p_object->snapshot(p_rect, p_size, 1.0f, p_with_effects, t_snapshot))
    {
        ctxt.LegacyThrow(kTsExecErrorExportStore);
        return;
    }
    ExportPixels(ctxt, t_snapshot, p_request, r_data);
    // ExportPixels only reads the snapshot, so its pixels are freed here whether the export worked
    // or threw.
    TsMemoryDeallocate(t_snapshot.pixels);
}
