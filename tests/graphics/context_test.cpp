// Graphics contexts: creation limits, the validity rule, the state stack,
// clips by rectangle, path and region, and the current transform.

#include "graphics/graphics-private.h"

#include "context_support.h"

#include <cmath>

using GraphicsContext = DrawingTest;

// Exercises a graphics context through its public calls and checks the outcome in three ways: the
// pixels written to the fixture's buffer, the bounds and validity the context reports, and, for
// state and ownership, its private fields. The fixture gives each test a cleared 16 by 16 context
// with alpha, and calling Make again starts over with fresh pixels and default state. Most checks
// fill the whole canvas after setting a clip or transform and count the nonzero pixels, which
// works because the default fill is opaque black and not a zero word.
TEST_F(GraphicsContext, NewContextHasTheDefaultState)
{
    EXPECT_TRUE(TsGContextIsValid(context));
    const __TsGContextState *t_state = context->state;
    EXPECT_EQ(t_state->opacity, 1.0f);
    EXPECT_EQ(t_state->blend_mode, 2);
    EXPECT_FALSE(t_state->should_antialias);
    EXPECT_EQ(t_state->fill_colour, 0xFF000000u);
    EXPECT_EQ(t_state->stroke_colour, 0xFF000000u);
    EXPECT_EQ(t_state->stroke_attr.width, 0.0f);
    EXPECT_TRUE(TsGAffineTransformIsIdentity(TsGContextGetDeviceTransform(context)));
    TsGRectangle t_clip = TsGContextGetDeviceClipBounds(context);
    EXPECT_EQ(t_clip.width, 16);
    EXPECT_EQ(t_clip.height, 16);
}

TEST_F(GraphicsContext, CreationRefusesBadSizesAndStrides)
{
    TsGContextRef t_context = nullptr;
    // At four pixels high this would need only 640000 bytes, so it is the width that is refused
    // and not the memory.
    EXPECT_FALSE(TsGContextCreate(40000, 4, true, t_context));
    // 30000 × 30000 × 4 bytes is past 2 GiB.
    EXPECT_FALSE(TsGContextCreate(30000, 30000, true, t_context));
    uint32_t t_pixels[8];
    // Two pixels need a stride of at least 8 bytes, so 4 is too short. The next call's 10 is long
    // enough but is not a whole number of four-byte pixels.
    EXPECT_FALSE(TsGContextCreateWithPixels(2, 2, 4, t_pixels, true, t_context));
    EXPECT_FALSE(TsGContextCreateWithPixels(2, 2, 10, t_pixels, true, t_context));
    EXPECT_FALSE(TsGContextCreateWithPixels(2, 2, 8, nullptr, true, t_context));
    // A refused creation must leave the caller's reference as it was, so that nothing is released
    // by mistake later.
    EXPECT_EQ(t_context, nullptr);

    // A context of no pixels is made and draws nothing.
    ASSERT_TRUE(TsGContextCreate(0, 0, true, t_context));
    TsGContextAddRectangle(t_context, {0, 0, 10, 10});
    TsGContextFill(t_context);
    EXPECT_TRUE(TsGContextIsValid(t_context));
    TsGContextRelease(t_context);

    ASSERT_TRUE(TsGContextCreate(64, 64, false, t_context));
    // Retain hands back the same context with one more reference, which is why two releases
    // follow. Releasing null must do nothing.
    EXPECT_EQ(TsGContextRetain(t_context), t_context);
    TsGContextRelease(t_context);
    TsGContextRelease(t_context);
    TsGContextRelease(nullptr);
    EXPECT_FALSE(TsGContextIsValid(nullptr));
}

TEST_F(GraphicsContext, AContextWithAlphaStartsTransparent)
{
    // Made and dropped twice, with ink left behind the first time: the
    // second context's pixels are most likely the first one's block again.
    for (int t_round = 0; t_round < 2; t_round++)
    {
        TsGContextRef t_context = nullptr;
        ASSERT_TRUE(TsGContextCreate(100, 80, true, t_context));
        TsGImageRef t_image = nullptr;
        ASSERT_TRUE(TsGContextCopyImage(t_context, t_image));
        uint32_t t_nonzero = 0;
        for (uint32_t y = 0; y < 80; y += 3)
            for (uint32_t x = 0; x < 100; x += 3)
            {
                // Starts nonzero so that a read which succeeded without storing a pixel would be
                // counted as ink.
                uint32_t t_pixel = 1;
                ASSERT_TRUE(TsGImageGetPixel(t_image, x, y, t_pixel));
                t_nonzero += t_pixel != 0;
            }
        EXPECT_EQ(t_nonzero, 0u);
        TsGImageRelease(t_image);
        // Opaque red over the whole canvas makes every sampled pixel nonzero, so a reused block
        // that was not cleared would show in the second round.
        TsGContextSetFillRGBAColor(t_context, 1, 0, 0, 1);
        TsGContextAddRectangle(t_context, {0, 0, 100, 80});
        TsGContextFill(t_context);
        TsGContextRelease(t_context);
    }
}

TEST_F(GraphicsContext, UnpremultipliedRasterIsDrawnIntoACopy)
{
    uint32_t t_pixels[4] = {0x80FF0000, 0x80FF0000, 0x80FF0000, 0x80FF0000};
    TsGRaster t_raster{kTsGRasterFormatUnpremultipliedARGB, 2, 2, 8, t_pixels};
    TsGContextRef t_context = nullptr;
    ASSERT_TRUE(TsGContextCreateWithRaster(t_raster, t_context));
    TsGContextAddRectangle(t_context, {0, 0, 2, 2});
    TsGContextFill(t_context);
    // The fill went to the context's own copy, so the caller's words keep their value. The same
    // array can then serve the premultiplied raster below, which is drawn in place.
    EXPECT_EQ(t_pixels[0], 0x80FF0000u);
    TsGContextRelease(t_context);

    TsGRaster t_premultiplied{kTsGRasterFormatARGB, 2, 2, 8, t_pixels};
    ASSERT_TRUE(TsGContextCreateWithRaster(t_premultiplied, t_context));
    TsGContextAddRectangle(t_context, {0, 0, 2, 2});
    TsGContextFill(t_context);
    EXPECT_EQ(t_pixels[3], 0xFF000000u);
    TsGContextRelease(t_context);
}

TEST_F(GraphicsContext, RestoreReturnsColourAndTransform)
{
    TsGContextSetFillRGBAColor(context, 1, 0, 0, 1);
    TsGContextSave(context);
    TsGContextSetFillRGBAColor(context, 0, 0, 1, 1);
    TsGContextTranslateCTM(context, 8, 8);
    TsGContextRestore(context);
    EXPECT_TRUE(TsGContextIsValid(context));
    FillRect({0, 0, 2, 2});
    EXPECT_EQ(At(0, 0), 0xFFFF0000u);
    // Had the translation by 8 outlived the restore, the 2 by 2 rectangle would have covered (8,
    // 8) to (9, 9).
    EXPECT_EQ(At(9, 9), 0u);
}

TEST_F(GraphicsContext, UnbalancedRestoreInvalidatesAndStopsDrawing)
{
    // No state has been saved, so there is nothing to return to. The context turns invalid for
    // good, and later calls on it must be harmless.
    TsGContextRestore(context);
    EXPECT_FALSE(TsGContextIsValid(context));
    FillRect({0, 0, 16, 16});
    EXPECT_EQ(CountCovered(), 0);
    // Nothing brings it back.
    TsGContextSave(context);
    TsGContextRestore(context);
    EXPECT_FALSE(TsGContextIsValid(context));
}

TEST_F(GraphicsContext, OpacityIsClamped)
{
    TsGContextSetOpacity(context, 1.5f);
    EXPECT_EQ(context->state->opacity, 1.0f);
    TsGContextSetOpacity(context, -0.5f);
    EXPECT_EQ(context->state->opacity, 0.0f);
    // NaN fails every ordered comparison, so a clamp has to be written to send it to 0 instead of
    // letting it through.
    TsGContextSetOpacity(context, NAN);
    EXPECT_EQ(context->state->opacity, 0.0f);
}

TEST_F(GraphicsContext, ColourComponentsTruncateAndClamp)
{
    TsGContextSetFillRGBAColor(context, 1, 0.5f, 0, 1);
    // 0.5 * 255 is 127.5, which truncates to 0x7F; rounding would give 0x80.
    EXPECT_EQ(context->state->fill_colour, 0xFFFF7F00u);
    TsGContextSetFillRGBAColor(context, 2, -1, NAN, 0.5f);
    // Values above 1 become FF, while negative ones and NaN become 0. The stored colour is not
    // premultiplied, as red stays FF beside an alpha of 7F.
    EXPECT_EQ(context->state->fill_colour, 0x7FFF0000u);
}

TEST_F(GraphicsContext, RectangleClipsIntersectAndReplace)
{
    TsGContextClipToRect(context, {2, 2, 10, 10});
    TsGContextClipToRect(context, {6, 0, 10, 4});
    TsGRectangle t_bounds = TsGContextGetDeviceClipBounds(context);
    // The clips span x 2 to 12 and 6 to 16, y 2 to 12 and 0 to 4. What they share is x 6 to 12 and
    // y 2 to 4, or 12 pixels.
    EXPECT_EQ(t_bounds.x, 6);
    EXPECT_EQ(t_bounds.y, 2);
    EXPECT_EQ(t_bounds.width, 6);
    EXPECT_EQ(t_bounds.height, 2);
    FillRect({0, 0, 16, 16});
    EXPECT_EQ(CountCovered(), 12);
    EXPECT_NE(At(6, 2), 0u);
    EXPECT_EQ(At(5, 2), 0u);

    TsGContextSetClipToRect(context, {0, 14, 16, 2});
    FillRect({0, 0, 16, 16});
    // The new clip lies wholly outside the old one. Intersecting would have added nothing, whereas
    // replacing adds two rows of 16.
    EXPECT_EQ(CountCovered(), 12 + 32);

    // A mirrored rectangle clips to the area it spans.
    Make(16, 16);
    TsGContextClipToRect(context, {8, 8, -4, -4});
    FillRect({0, 0, 16, 16});
    EXPECT_EQ(CountCovered(), 16);
    EXPECT_NE(At(4, 4), 0u);
}

TEST_F(GraphicsContext, SaveAndRestoreTheClip)
{
    TsGContextSave(context);
    TsGContextClipToRect(context, {0, 0, 1, 1});
    TsGContextRestore(context);
    FillRect({0, 0, 16, 16});
    EXPECT_EQ(CountCovered(), 256);
}

TEST_F(GraphicsContext, RegionClipsUnderIdentityAndScale)
{
    TsGRegionRef t_region;
    ASSERT_TRUE(TsGRegionCreate(t_region));
    EXPECT_TRUE(TsGRegionAddRect(t_region, {1, 1, 2, 2}));
    EXPECT_TRUE(TsGRegionAddRect(t_region, {5, 1, 1, 1}));

    TsGContextSave(context);
    TsGContextClipToRegion(context, t_region);
    FillRect({0, 0, 16, 16});
    // Four pixels from the first rectangle and one from the second. Clipping to the region's
    // bounding box instead would also colour (4, 1), which lies in the gap.
    EXPECT_EQ(CountCovered(), 5);
    EXPECT_NE(At(5, 1), 0u);
    EXPECT_EQ(At(4, 1), 0u);
    TsGContextRestore(context);

    Make(16, 16);
    TsGContextScaleCTM(context, 2, 2);
    TsGContextClipToRegion(context, t_region);
    // The clip was mapped to the device when it was set, so resetting the transform does not move
    // it.
    TsGContextResetCTM(context);
    FillRect({0, 0, 16, 16});
    // Doubling turns the rectangles into 4 by 4 and 2 by 2 pixels, 16 + 4 in all. The second
    // covers x 10 to 12 and y 2 to 4, so (11, 3) is its last pixel and (12, 2) is just outside.
    EXPECT_EQ(CountCovered(), 20);
    EXPECT_NE(At(11, 3), 0u);
    EXPECT_EQ(At(12, 2), 0u);

    // A device region replaces the clip.
    TsGContextSetClipToDeviceRegion(context, t_region);
    TsGContextSetFillRGBAColor(context, 1, 1, 1, 1);
    FillRect({0, 0, 16, 16});
    // The scaled clip began at (2, 2), so white at (1, 1) can only come from the device region
    // having replaced it.
    EXPECT_EQ(At(1, 1), 0xFFFFFFFFu);
    TsGContextClipToDeviceRegion(context, nullptr);
    EXPECT_TRUE(TsGContextIsValid(context));
    TsGRegionDestroy(t_region);
}

TEST_F(GraphicsContext, ClipBoundsInUserSpace)
{
    TsGContextClipToRect(context, {4, 4, 8, 8});
    TsGContextScaleCTM(context, 2, 2);
    TsGRectangle t_bounds = TsGContextGetClipBounds(context);
    // The device clip from 4 to 12 is taken back through the scale of 2, which gives 2 to 6 in
    // user space.
    EXPECT_FLOAT_EQ(t_bounds.x, 2);
    EXPECT_FLOAT_EQ(t_bounds.width, 4);

    // A zero scale has no inverse, so no user-space rectangle exists and the bounds must come back
    // as all zeros, not as infinities or NaN.
    TsGContextScaleCTM(context, 0, 0);
    t_bounds = TsGContextGetClipBounds(context);
    EXPECT_EQ(t_bounds.x, 0);
    EXPECT_EQ(t_bounds.y, 0);
    EXPECT_EQ(t_bounds.width, 0);
    EXPECT_EQ(t_bounds.height, 0);
}

TEST_F(GraphicsContext, SingularTransformsDrawNothingAndStayValid)
{
    TsGContextScaleCTM(context, 0, 1);
    FillRect({0, 0, 8, 8});
    TsGContextSetStrokeWidth(context, 2);
    TsGContextAddLine(context, {0, 0}, {8, 8});
    TsGContextStroke(context);
    // Clipping under a transform that cannot be inverted must not invalidate the context either.
    TsGContextClipToRect(context, {0, 0, 4, 4});
    EXPECT_TRUE(TsGContextIsValid(context));
    EXPECT_EQ(CountCovered(), 0);

    // Non-finite transforms are refused the same way.
    Make(16, 16);
    TsGContextScaleCTM(context, INFINITY, 1);
    FillRect({0, 0, 8, 8});
    EXPECT_TRUE(TsGContextIsValid(context));
    EXPECT_EQ(CountCovered(), 0);
}

TEST_F(GraphicsContext, ReleaseWithSavedStatesFreesPaints)
{
    uint32_t t_pixel = 0xFFFFFFFF;
    TsGRaster t_raster{kTsGRasterFormatARGB, 1, 1, 4, &t_pixel};
    TsGImageRef t_image;
    ASSERT_TRUE(TsGImageCreateWithRaster(t_raster, t_image));
    float t_dashes[2] = {2, 1};
    TsGContextSetFillPattern(context, t_image, TsGAffineTransformMakeIdentity(), kTsGImageFilterNone);
    TsGContextSetStrokeDashes(context, 0, t_dashes, 2);
    TsGContextSave(context);
    TsGContextSave(context);
    // Set after both saves, so only the current state holds the stroke pattern, while the fill
    // pattern and dashes were set earlier and are shared with the saved states.
    TsGContextSetStrokePattern(context, t_image, TsGAffineTransformMakeIdentity(), kTsGImageFilterNone);
    // The path is left unfilled on purpose, so that the release also meets a context with a path
    // still under construction.
    TsGContextBeginPath(context);
    TsGContextAddRectangle(context, {0, 0, 1, 1});
    // Ours and one per pattern; the fill pattern is shared by the three states.
    EXPECT_EQ(t_image->references.load(), 3);
    EXPECT_EQ(context->state->fill_pattern->references, 3);
    TsGContextRelease(context);
    // TearDown releases the context again, so the pointer has to be cleared to avoid a second
    // release of the same object.
    context = nullptr;
    EXPECT_EQ(t_image->references.load(), 1);
    TsGImageRelease(t_image);
}

TEST_F(GraphicsContext, NestedRectangleClipsStayOneStep)
{
    for (int i = 0; i < 1000; i++)
        TsGContextClipToRect(context, {float(i % 4), 1, 15, 15});
    const TsGClipEntry *t_clip = context->layer->canvas->clip;
    ASSERT_NE(t_clip, nullptr);
    // Each new rectangle is merged into the existing entry. If every call added a step, this loop
    // would leave a chain of 1000.
    EXPECT_EQ(t_clip->previous, nullptr);
    FillRect({0, 0, 16, 16});
    EXPECT_EQ(CountCovered(), 12 * 15); // x from 3 to 15, y from 1 to 16
    EXPECT_EQ(At(2, 1), 0u);
    EXPECT_NE(At(3, 1), 0u);

    // Saved clips keep their own steps.
    Make(16, 16);
    TsGContextClipToRect(context, {0, 0, 8, 16});
    TsGContextSave(context);
    TsGContextClipToRect(context, {4, 0, 8, 16});
    TsGContextRestore(context);
    FillRect({0, 0, 16, 16});
    // Merging the inner clip into the saved entry would leave x 4 to 8 after the restore, and 64
    // pixels instead of 128.
    EXPECT_EQ(CountCovered(), 8 * 16);
}
