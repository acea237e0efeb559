// Rotating an image while one allocation fails: the command either turns
// the picture or leaves it as it was with the error status, never reports
// success for a turn that did not happen, and leaves no block behind.

#include "support.h"

#include "exec/exec_graphics.h"
#include "images/image_control.h"
#include "objects/object_globals.h"

#include <string>

using namespace exec_test;

namespace
{

#if TS_ALLOCATION_FAILURES

// A 4 x 3 opaque image at (10, 10): a quarter turn makes it 3 wide and 4
// high about the same centre.
TsImage *NewImage()
{
    static const uint32_t kPixels[12] = {0xFF010203, 0xFF040506, 0xFF070809, 0xFF0A0B0C,
                                         0xFF102030, 0xFF405060, 0xFF708090, 0xFFA0B0C0,
                                         0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFF00};
    TsImage *t_image = new TsImage;
    t_image->setrect(TsRectangle{10, 10, 4, 3});
    EXPECT_TRUE(TsImageSetControlPixels(t_image, kPixels, 4, 3, 0, 0));
    return t_image;
}

class GraphicsImagesAllocationTest : public ExecTest
{
};

// Rotates a fresh image ([p_selection]: as the active image's selection)
// with allocation [p_failing] of the turn failing (0: none); [r_count] is
// the number of allocations the turn made.
void RotateWithFailure(bool p_selection, uint64_t p_failing, uint64_t &r_count)
{
    TsImage *t_image = NewImage();
    TsRectangle t_before = t_image->getrect();
    TsExecContext t_ctxt;
    ASSERT_TRUE(TsMemorySetFailingAllocation(p_failing));
    if (p_selection)
    {
        Tsactiveimage = t_image;
        TsGraphicsExecRotateSelection(t_ctxt, 90);
        Tsactiveimage = nullptr;
    }
    else
        TsGraphicsExecRotateImage(t_ctxt, t_image, 90);
    r_count = TsMemoryGetAllocationCount();
    ASSERT_TRUE(TsMemorySetFailingAllocation(0));
    TsRectangle t_after = t_image->getrect();
    if (t_ctxt.HasError())
    {
        EXPECT_NE(p_failing, 0u);
        EXPECT_EQ(t_after.x, t_before.x);
        EXPECT_EQ(t_after.width, t_before.width);
        EXPECT_EQ(t_after.height, t_before.height);
    }
    else
    {
        EXPECT_EQ(t_after.width, 3);
        EXPECT_EQ(t_after.height, 4);
    }
    delete t_image;
}

TEST_F(GraphicsImagesAllocationTest, ARotationThatCannotBeMadeIsAnErrorAndChangesNothing)
{
    for (bool t_selection : {false, true})
    {
        SCOPED_TRACE(t_selection ? "the selection" : "the image");
        int64_t t_live = TsMemoryGetLiveBlockCount();
        uint64_t t_count = 0;
        RotateWithFailure(t_selection, 0, t_count);
        ASSERT_GT(t_count, 0u);
        for (uint64_t i = 1; i <= t_count; i++)
        {
            SCOPED_TRACE("allocation " + std::to_string(i));
            uint64_t t_ignored = 0;
            RotateWithFailure(t_selection, i, t_ignored);
        }
        EXPECT_EQ(TsMemoryGetLiveBlockCount(), t_live);
    }
}

TEST_F(GraphicsImagesAllocationTest, AWhollyTransparentImageTurnsIntoItself)
{
    static const uint32_t kClear[4] = {0, 0, 0, 0};
    TsImage *t_image = new TsImage;
    t_image->setrect(TsRectangle{0, 0, 2, 2});
    ASSERT_TRUE(TsImageSetControlPixels(t_image, kClear, 2, 2, 0, 0));
    TsExecContext t_ctxt;
    TsGraphicsExecRotateImage(t_ctxt, t_image, 45);
    EXPECT_FALSE(t_ctxt.HasError());
    EXPECT_EQ(t_image->getrect().width, 2);
    delete t_image;
}

#endif

} // namespace
