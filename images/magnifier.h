// The image magnifier: one image at a time shown enlarged in the stack
// named "Magnify", whose magnify control draws the enlarged pixels and
// hands the pointer back to the image; the image marks the magnified area
// with a striped frame that moves.

#ifndef TS_IMAGES_MAGNIFIER_H
#define TS_IMAGES_MAGNIFIER_H

#include "images/image_bitmap.h"

class TsControl;
class TsImage;

// The image being magnified, or null. Main thread.
extern TsImage *Tsmagimage;
// The enlargement factor (8 at start and after reset paint).
extern uint16_t Tsmagnification;
// The open magnify control that shows the view, or null: set by that
// control as it opens and cleared as it closes.
extern TsControl *Tsmagnifierview;

// Bits of the image's state word that belong to the magnifier.
enum : uint32_t
{
    kTsImageStateMagnify = 0x00004000,    // this image is magnified
    kTsImageStateMagnifyDrag = 0x00010000, // its frame is being dragged
};

// Fills [p_band] (at least [p_row]'s width x [p_factor] wide, [p_factor]
// rows) with row [p_row] of [p_source] enlarged [p_factor] times: each
// pixel repeated [p_factor] times across, the row repeated down.
void TsImageMagnifyRow(const TsImageBitmap *p_source, uint32_t p_row, uint32_t p_factor, TsImageBitmap *p_band);

#endif
