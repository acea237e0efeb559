// The Interface module's image transfer: snapshots into new images,
// importing images and clips from files, exporting snapshots and images in
// a format, and the palette settings of an export.

#ifndef TS_INTERFACE_EXEC_INTERFACE_IMAGES_H
#define TS_INTERFACE_EXEC_INTERFACE_IMAGES_H

#include "foundation/foundation.h"
#include "script/geometry_types.h"

#include <cstdint>

class TsExecContext;
class TsObject;
struct TsImagePaletteSettings;

// The palette of an export: type 0 web-safe, 2 optimal (with a colour
// count), 3 custom (an owned array of colours).
struct TsInterfaceImagePaletteSettings
{
    uint32_t type = 0;
    uint32_t count = 0;
    TsColor *colors = nullptr;
};

void TsInterfaceMakeWebSafeImagePaletteSettings(TsExecContext &ctxt, TsInterfaceImagePaletteSettings &r_settings);
// [p_count] null for 256; a count outside 1 to 256 is kTsExecErrorExportColorCount.
void TsInterfaceMakeOptimalImagePaletteSettings(TsExecContext &ctxt, const uint32_t *p_count,
                                                TsInterfaceImagePaletteSettings &r_settings);
// No colours is kTsExecErrorExportPaletteColors.
void TsInterfaceMakeCustomImagePaletteSettings(TsExecContext &ctxt, const TsColor *p_colors, uindex_t p_count,
                                               TsInterfaceImagePaletteSettings &r_settings);
void TsInterfaceImagePaletteSettingsFree(TsInterfaceImagePaletteSettings &x_settings);
// The colours of a list, one a line (each as the screen parses colours);
// false when a line is no colour.
[[nodiscard]] bool TsImageParseColourList(TsStringRef p_text, TsColor *&r_colors, uindex_t &r_count);

// [SECTION] Import
// An object's snapshot becomes a new image centred on the default stack's
// card (none is kTsExecErrorImportSnapshotNone, a stack that cannot be
// modified kTsExecErrorImportLocked). A snapshot of the screen or of a
// stack's window (by its number; one that is no number is
// kTsExecErrorImportOperand) is what the screen shows; a window of our own
// stacks that the screen gives no picture of is the engine's drawing of its
// card; no picture makes nothing. No clip decoder exists yet: a clip file
// that opens does not import (kTsExecErrorImportFailed). An image file
// becomes a new image, the template's clone, centred in [p_target] (the
// current card when none); a file that is no image is
// kTsExecErrorImportFailed, a locked stack kTsExecErrorImportLocked.

void TsInterfaceExecImportSnapshotOfScreen(TsExecContext &ctxt, const TsRectangle *p_rect, const TsPoint *p_size);
void TsInterfaceExecImportSnapshotOfStack(TsExecContext &ctxt, TsStringRef p_stack, TsStringRef p_display,
                                          const TsRectangle *p_rect, const TsPoint *p_size);
void TsInterfaceExecImportSnapshotOfObject(TsExecContext &ctxt, TsObject *p_object, const TsRectangle *p_rect,
                                           bool p_with_effects, const TsPoint *p_size);
void TsInterfaceExecImportImage(TsExecContext &ctxt, TsStringRef p_file, TsStringRef p_mask_file, TsObject *p_target);
void TsInterfaceExecImportAudioClip(TsExecContext &ctxt, TsStringRef p_file);
void TsInterfaceExecImportVideoClip(TsExecContext &ctxt, TsStringRef p_file);

// [SECTION] Export
// What to export and how; [p_object] none for the image being edited.
struct TsInterfaceExportRequest
{
    uint32_t format = 0;
    const TsInterfaceImagePaletteSettings *palette = nullptr;
    TsArrayRef metadata = nullptr;
    TsStringRef file = nullptr;      // none: into data
    TsStringRef mask_file = nullptr;
};

// The image subsystem's palette settings for [p_request]'s palette clause:
// the web-safe palette, optimal with its count, or the given colours (the
// colours stay the request's); false without a clause.
bool TsInterfaceGetImagePaletteSettings(const TsInterfaceExportRequest &p_request, TsImagePaletteSettings &r_settings);

// Snapshots: of the screen ([p_stack] none), of a stack's window (by its
// number, pictured as for import), or of an object ([p_object]). Data forms
// answer [r_data] (none when there is no bitmap); file forms need disk
// access. The picture is written through the export dispatch (PNG when no
// format is named), quantised to the palette asked for. No picture of the
// screen or window, or a window number that is none, is
// kTsExecErrorExportOperand; no picture of an object, a failed encoding or
// write kTsExecErrorExportStore; a file that does not open
// kTsExecErrorExportOpen.
void TsInterfaceExecExportSnapshot(TsExecContext &ctxt, TsStringRef p_stack, TsStringRef p_display,
                                   TsObject *p_object, const TsRectangle *p_rect, bool p_with_effects,
                                   const TsPoint *p_size, const TsInterfaceExportRequest &p_request,
                                   TsDataRef &r_data);
void TsInterfaceExecExportImage(TsExecContext &ctxt, TsObject *p_object, const TsInterfaceExportRequest &p_request,
                                TsDataRef &r_data);

#endif
