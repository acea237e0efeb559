// A card drawn in its stack's window through the headless backend: the
// window's pixels show the card background and an opaque coloured group,
// the same with the stack's tile cache and without it, and a change
// reaches the window at the next screen update.

#include "images/image_control.h"
#include "interface/exec_interface.h"
#include "interface/exec_interface_images.h"
#include "objects/card.h"
#include "objects/group.h"
#include "objects/object_value_types.h"
#include "objects/redraw.h"
#include "objects/stack.h"
#include "platform/headless/headless.h"
#include "platform/platform-private.h"
#include "platform/screen_dc.h"
#include "script/exec_context.h"
#include "startup/dispatch.h"
#include "startup/hooks.h"
#include "startup/lifecycle.h"
#include "startup/uidc.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <unistd.h>

namespace
{

// Multiplying by 257 spreads an 8-bit channel over 16 bits so that both ends are reached: 0xFF
// becomes 0xFFFF and 0x80 becomes 0x8080. The packed pixel holds the 8-bit channels under an
// opaque alpha byte.
TsColor Rgb(uint8_t r, uint8_t g, uint8_t b)
{
    TsColor t_color = {};
    t_color.pixel = 0xFF000000u | uint32_t(r) << 16 | uint32_t(g) << 8 | b;
    t_color.red = uint16_t(r * 257);
    t_color.green = uint16_t(g * 257);
    t_color.blue = uint16_t(b * 257);
    t_color.flags = 7;
    return t_color;
}

// The colour is passed by value with a null name, so no colour name has to be looked up.
void SetBack(TsObject *p_object, const TsColor &p_color)
{
    TsExecContext t_ctxt;
    TsInterfaceNamedColor t_color = {nullptr, p_color};
    p_object->SetColor(t_ctxt, 1, t_color);
}

class CardWindowTest : public ::testing::Test
{
protected:
    // The backend, the screen and both start-up hooks are in place before X_init runs. At a screen
    // scale of 1.0 one card unit is one window pixel, which the coordinates in most checks count
    // on.
    void SetUp() override
    {
        ts_test::StartFoundation();
        ASSERT_TRUE(TsPlatformSetBackend(TsPlatformHeadlessGetBackend()));
        TsPlatformHeadlessSetScreen(TsRectangle{0, 0, 1024, 768}, TsRectangle{0, 0, 1024, 768}, 1.0f);
        TsStartupCreateScreen = []() { return TsCreateScreenDC(); };
        TsStartupProjectHook = []() -> uint32_t { return 0; };
        char t_arg0[] = "/opt/engine";
        char *t_argv[] = {t_arg0, nullptr};
        char *t_env[] = {nullptr};
        ASSERT_TRUE(X_init(1, t_argv, t_env));
        // The process id keeps test processes that run at the same time from sharing a stack file.
        m_path = "/tmp/card_window_test_" + std::to_string(getpid()) + ".ts";
        // The stream is a temporary that closes at the end of this statement, so the whole file is
        // on disk before Build loads it.
        std::ofstream(m_path) << "script \"Cards\"\non openStack\nend openStack\n";
    }

    void TearDown() override
    {
        unlink(m_path.c_str());
        // The engine is closed while its hooks and backend are still set; they are taken away only
        // afterwards.
        X_close();
        TsStartupCreateScreen = nullptr;
        TsStartupProjectHook = nullptr;
        ASSERT_TRUE(TsPlatformSetBackend(nullptr));
    }

    // A white card of 60 x 40 with a red opaque group at (10, 5, 20, 10).
    TsStack *Build()
    {
        TsAutoStringRef t_path;
        EXPECT_TRUE(TsStringCreateWithBytes(reinterpret_cast<const uint8_t *>(m_path.data()), uindex_t(m_path.size()),
                                            kTsStringEncodingUTF8, false, t_path.Out()));
        TsObject *t_object = nullptr;
        EXPECT_EQ(Tsdispatcher->loadfile(t_path.Get(), t_object), IO_NORMAL);
        TsStack *t_stack = TsStackFromObject(t_object);
        // Callers get null when the file gave no stack or a stack without a card, and must check
        // for it before using the result or m_group.
        if (t_stack == nullptr || t_stack->getcards() == nullptr)
            return nullptr;
        t_stack->setflag(true, kTsObjectFlagVisible);
        t_stack->setrectangle(TsRectangle{100, 100, 60, 40});
        SetBack(t_stack->getcards(), Rgb(0xFF, 0xFF, 0xFF));
        // A new card shows its 3-D border; this one is plain to its edges.
        t_stack->getcards()->setflag(false, kTsObjectFlagShowBorder);
        m_group = new TsGroup;
        m_group->setid(t_stack->newid());
        m_group->setflag(false, kTsObjectFlagShowBorder);
        m_group->setflag(true, kTsObjectFlagOpaque);
        // The qualified name calls the TsObject version directly and so passes by any override in
        // the group. The stack is not open yet, so nothing on screen has to follow; a later move
        // in an open window goes through layer_setrect.
        m_group->TsObject::setrect(TsRectangle{10, 5, 20, 10});
        SetBack(m_group, Rgb(0xFF, 0x00, 0x00));
        // The group joins the stack's controls and gets the stack as parent before the card takes
        // it as a layer.
        t_stack->appendcontrol(m_group);
        m_group->setparent(t_stack);
        t_stack->getcards()->newcontrol(m_group);
        return t_stack;
    }

    // The window's pixel at (x, y), without its alpha byte.
    static uint32_t Pixel(TsStack *p_stack, uint32_t x, uint32_t y)
    {
        TsGRaster t_pixels;
        // The value returned on failure has a nonzero top byte, while a real pixel has that byte
        // masked off. It can therefore never equal an expected colour, and a missing window or a
        // point outside it fails the check.
        if (!TsPlatformHeadlessGetWindowPixels(p_stack->getwindow(), t_pixels) || x >= t_pixels.width ||
            y >= t_pixels.height)
            return 0xDEADBEEF;
        // Rows are stepped in bytes by the stride, which need not equal width times four.
        const uint8_t *t_row = static_cast<const uint8_t *>(t_pixels.pixels) + size_t(y) * t_pixels.stride;
        return reinterpret_cast<const uint32_t *>(t_row)[x] & 0x00FFFFFF;
    }

    static void Update()
    {
        TsRedrawDoUpdateScreen();
        // At most 20 waits are made, so events that keep causing new ones cannot hang the test.
        // The loop ends early once the queue is empty.
        for (int i = 0; i < 20 && TsPlatformHeadlessGetPendingEventCount() != 0; i++)
            TsPlatformWaitForEvent(0.0, false);
    }

    std::string m_path;
    // Set by Build and replaced at each call, so it refers to the group of the latest pass.
    TsGroup *m_group = nullptr;
};

} // namespace

// On the 60 by 40 card a border of 2 takes columns 0 and 1 on the left and 58 and 59 on the right.
// The probes sit on both sides of each edge: at y 5 column 1 is white and column 2 is the group's
// red; at y 20 column 58 is black and column 57 is the card's green.
TEST_F(CardWindowTest, TheCardsBorderShowsDrawnAndThroughTheTileCache)
{
    // A new card's border: the raised bevel of width 2 (Motif look), top
    // white and bottom black by default, in front of the card's layers.
    for (bool t_cached : {false, true})
    {
        SCOPED_TRACE(t_cached ? "through the tile cache" : "drawn directly");
        TsStack *t_stack = Build();
        ASSERT_NE(t_stack, nullptr);
        // Green replaces the white from Build, which could not be told from the white part of the
        // bevel.
        SetBack(t_stack->getcards(), Rgb(0x00, 0xFF, 0x00));
        t_stack->getcards()->setflag(true, kTsObjectFlagShowBorder | kTsObjectFlag3D);
        // The group is moved into the corner so that it lies under the border. White at (1, 5)
        // then shows that the border is drawn in front of it.
        m_group->TsObject::setrect(TsRectangle{0, 0, 20, 10});
        // The compositor type is chosen before the window opens. The direct pass comes first
        // because nothing in the loop sets the type back.
        if (t_cached)
            t_stack->view_setcompositortype(kTsTileCacheCompositorTypeSoftware);
        t_stack->open();
        ASSERT_NE(t_stack->getwindow(), nullptr);
        Update();
        EXPECT_EQ(Pixel(t_stack, 0, 0), 0xFFFFFFu);
        EXPECT_EQ(Pixel(t_stack, 1, 5), 0xFFFFFFu);
        EXPECT_EQ(Pixel(t_stack, 2, 5), 0xFF0000u);
        EXPECT_EQ(Pixel(t_stack, 30, 1), 0xFFFFFFu);
        EXPECT_EQ(Pixel(t_stack, 30, 2), 0x00FF00u);
        EXPECT_EQ(Pixel(t_stack, 59, 39), 0x000000u);
        EXPECT_EQ(Pixel(t_stack, 58, 20), 0x000000u);
        EXPECT_EQ(Pixel(t_stack, 57, 20), 0x00FF00u);
        t_stack->close();
    }
}

// Writes [p_pixel] into the window's own pixels at (x, y): a mark only a
// window made anew (and drawn afresh) loses.
static void Mark(TsStack *p_stack, uint32_t x, uint32_t y, uint32_t p_pixel)
{
    TsGRaster t_pixels;
    // A failed ASSERT leaves only this function, not the test that called it; the failure is still
    // recorded.
    ASSERT_TRUE(TsPlatformHeadlessGetWindowPixels(p_stack->getwindow(), t_pixels));
    uint8_t *t_row = static_cast<uint8_t *>(t_pixels.pixels) + size_t(y) * t_pixels.stride;
    reinterpret_cast<uint32_t *>(t_row)[x] = p_pixel;
}

TEST_F(CardWindowTest, PixelScalingChangesMakeTheWindowsAnew)
{
    TsStack *t_stack = Build();
    ASSERT_NE(t_stack, nullptr);
    t_stack->open();
    ASSERT_NE(t_stack->getwindow(), nullptr);
    Update();
    TsExecContext t_ctxt;
    bool t_use = false;
    TsInterfaceGetUsePixelScaling(t_ctxt, t_use);
    EXPECT_TRUE(t_use);

    // Switching to the setting in force makes nothing anew.
    Mark(t_stack, 50, 30, 0xFF123456u);
    // The mark at (50, 30) lies on plain card, away from the group at 10..29 by 5..14. If the
    // window were made again the pixel would come back white, so a mark that survives shows that
    // the same pixels are still in use.
    TsInterfaceSetUsePixelScaling(t_ctxt, true);
    EXPECT_EQ(t_ctxt.GetExecStat(), ES_NORMAL);
    Update();
    EXPECT_EQ(Pixel(t_stack, 50, 30), 0x123456u);

    // Off, then on: each time the window is made again and drawn afresh.
    for (bool t_value : {false, true})
    {
        SCOPED_TRACE(t_value ? "on" : "off");
        // Marked again in each pass, because the remade window has lost the mark from before.
        Mark(t_stack, 50, 30, 0xFF123456u);
        TsInterfaceSetUsePixelScaling(t_ctxt, t_value);
        EXPECT_EQ(t_ctxt.GetExecStat(), ES_NORMAL);
        TsInterfaceGetUsePixelScaling(t_ctxt, t_use);
        EXPECT_EQ(t_use, t_value);
        double t_scale = 0;
        TsInterfaceGetPixelScale(t_ctxt, t_scale);
        // The scale stays 1.0 with the setting on or off, since SetUp gave the screen a scale of
        // 1.0. Only the remade window shows that the switch did something.
        EXPECT_EQ(t_scale, 1.0);
        ASSERT_NE(t_stack->getwindow(), nullptr);
        EXPECT_TRUE(TsPlatformIsWindowVisible(t_stack->getwindow()));
        Update();
        // White here means that the mark is gone, and red at the group's corner means that the new
        // window has been drawn and is not merely blank.
        EXPECT_EQ(Pixel(t_stack, 50, 30), 0xFFFFFFu);
        EXPECT_EQ(Pixel(t_stack, 10, 5), 0xFF0000u);
    }

    // The scale itself is the platform's to set.
    TsInterfaceSetPixelScale(t_ctxt, 2.0);
    EXPECT_EQ(t_ctxt.GetExecStat(), ES_ERROR);
    t_stack->close();
}

TEST_F(CardWindowTest, TheScreensPixelScalesComeFromTheScreen)
{
    TsPlatformHeadlessSetScreen(TsRectangle{0, 0, 800, 600}, TsRectangle{0, 20, 800, 580}, 2.0f);
    // As when the platform reports the screens changed.
    bool t_changed = false;
    Tsscreen->updatedisplayinfo(t_changed);
    TsExecContext t_ctxt;
    double t_scale = 0;
    TsInterfaceGetScreenPixelScale(t_ctxt, t_scale);
    EXPECT_EQ(t_scale, 2.0);
    uindex_t t_count = 0;
    double *t_scales = nullptr;
    TsInterfaceGetScreenPixelScales(t_ctxt, t_count, t_scales);
    // The count is asserted before the first element is read, so a null or empty list stops the
    // test here.
    ASSERT_EQ(t_count, 1u);
    EXPECT_EQ(t_scales[0], 2.0);
    // The array is handed over to the caller, who must free it.
    TsMemoryDeleteArray(t_scales);
}

TEST_F(CardWindowTest, TheWindowShowsTheCardScaledAndFittedFullScreen)
{
    // The direct pass has to be first: the cached pass sets the software compositor, and nothing
    // turns it off again.
    for (bool t_cached : {false, true})
    {
        SCOPED_TRACE(t_cached ? "through the tile cache" : "drawn directly");
        TsStack *t_stack = Build();
        ASSERT_NE(t_stack, nullptr);
        if (t_cached)
            t_stack->view_setcompositortype(kTsTileCacheCompositorTypeSoftware);
        t_stack->open();
        ASSERT_NE(t_stack->getwindow(), nullptr);
        TsExecContext t_ctxt;

        // Twice the size: the group (10, 5, 20, 10) covers window pixels
        // 20 to 59 across and 10 to 29 down.
        t_stack->SetScaleFactor(t_ctxt, 2.0);
        Update();
        TsGRaster t_pixels;
        ASSERT_TRUE(TsPlatformHeadlessGetWindowPixels(t_stack->getwindow(), t_pixels));
        EXPECT_EQ(t_pixels.width, 120u);
        EXPECT_EQ(t_pixels.height, 80u);
        // The probes straddle the edges of the doubled group. Its left edge is 10 * 2 = 20, so 19
        // is still card; its last column is (10 + 20) * 2 - 1 = 59, so 60 is card again. Row 30 is
        // the first one below it.
        EXPECT_EQ(Pixel(t_stack, 19, 15), 0xFFFFFFu);
        EXPECT_EQ(Pixel(t_stack, 20, 10), 0xFF0000u);
        EXPECT_EQ(Pixel(t_stack, 59, 29), 0xFF0000u);
        EXPECT_EQ(Pixel(t_stack, 60, 29), 0xFFFFFFu);
        EXPECT_EQ(Pixel(t_stack, 40, 30), 0xFFFFFFu);

        // Letterbox on the 1024 x 768 display: the scale is 1024 / 60, the
        // card 682.67 pixels tall between black bands of 42.67 above and
        // below; the group from 170.67 to 512 across and 128 to 298.67 down.
        t_stack->SetScaleFactor(t_ctxt, 1.0);
        // The mode is set before full screen is switched on. Letterboxing takes the smaller of
        // 1024 / 60 = 17.07 and 768 / 40 = 19.2, so the width fills the display and the bands fall
        // above and below.
        t_stack->SetFullscreenMode(t_ctxt, 3);
        t_stack->SetFullscreen(t_ctxt, true);
        Update();
        // The pixels are fetched again because the window has a new size; the raster from before
        // describes the 120 by 80 one.
        ASSERT_TRUE(TsPlatformHeadlessGetWindowPixels(t_stack->getwindow(), t_pixels));
        EXPECT_EQ(t_pixels.width, 1024u);
        EXPECT_EQ(t_pixels.height, 768u);
        // The card runs from y 42.67 to 725.33, so rows 10 and 760 are in the bands and rows 60
        // and 700 on the card. The probes at 168 and 514 stay about two pixels clear of the
        // group's edges at 170.67 and 512, where scaling may blend colours.
        EXPECT_EQ(Pixel(t_stack, 500, 10), 0x000000u);
        EXPECT_EQ(Pixel(t_stack, 500, 760), 0x000000u);
        EXPECT_EQ(Pixel(t_stack, 500, 60), 0xFFFFFFu);
        EXPECT_EQ(Pixel(t_stack, 700, 700), 0xFFFFFFu);
        EXPECT_EQ(Pixel(t_stack, 300, 200), 0xFF0000u);
        EXPECT_EQ(Pixel(t_stack, 168, 200), 0xFFFFFFu);
        EXPECT_EQ(Pixel(t_stack, 514, 200), 0xFFFFFFu);
        // The file read again next time gives this same stack.
        t_stack->SetFullscreen(t_ctxt, false);
        t_stack->close();
    }
}

TEST_F(CardWindowTest, ASnapshotOfTheWindowIsTheCardAsItShows)
{
    TsStack *t_stack = Build();
    ASSERT_NE(t_stack, nullptr);
    t_stack->open();
    ASSERT_NE(t_stack->getwindow(), nullptr);
    Update();
    // The import is given no target, so the default stack is set to this one; the new image is
    // then looked for on its current card.
    Tsdefaultstackptr = t_stack;
    TsExecContext t_ctxt;
    uint32_t t_id = 0;
    t_stack->GetWindowId(t_ctxt, t_id);
    TsAutoStringRef t_window;
    // The import takes the window as text, so the numeric id is written out in decimal.
    ASSERT_TRUE(TsStringFormat(t_window.Out(), "%u", t_id));

    // The window's area (5, 0) to (30, 20): the group's red from window x 10.
    TsRectangle t_area = {5, 0, 25, 20};
    TsInterfaceExecImportSnapshotOfStack(t_ctxt, t_window, nullptr, &t_area, nullptr);
    EXPECT_EQ(t_ctxt.GetExecStat(), ES_NORMAL);
    TsObjptr *t_layers = t_stack->getcurcard()->getlayers();
    ASSERT_NE(t_layers, nullptr);
    // The layers form a ring, so the one before the first is the last, which is the frontmost. The
    // new image is expected there, in front of the group.
    TsControl *t_image = t_layers->prev()->getref();
    ASSERT_NE(t_image, nullptr);
    ASSERT_EQ(t_image->gettype(), uint32_t(kTsObjectTypeImage));
    EXPECT_EQ(t_image->getrect().width, 25);
    EXPECT_EQ(t_image->getrect().height, 20);
    TsDataRef t_data = nullptr;
    static_cast<TsImage *>(t_image)->GetImageData(t_ctxt, t_data);
    ASSERT_NE(t_data, nullptr);
    // Four bytes a pixel with no padding between rows: 25 * 20 * 4 = 2000. The lookup below
    // depends on this.
    ASSERT_EQ(TsDataGetLength(t_data), 25u * 20u * 4u);
    // Reads one pixel as 0xRRGGBB. Red, green and blue are bytes 1 to 3 of the pixel; byte 0 is
    // left out.
    auto t_at = [&](uint32_t x, uint32_t y) {
        const uint8_t *t_pixel = TsDataGetBytePtr(t_data) + (size_t(y) * 25 + x) * 4;
        return uint32_t(t_pixel[1]) << 16 | uint32_t(t_pixel[2]) << 8 | t_pixel[3];
    };
    // The image begins at window x 5, so image x is window x less 5 and y is unchanged. The
    // group's columns 10 to 29 become 5 to 24 and its rows stay 5 to 14, which puts (4, 5) just
    // left of it and (24, 15) just below.
    EXPECT_EQ(t_at(4, 5), 0xFFFFFFu);
    EXPECT_EQ(t_at(5, 5), 0xFF0000u);
    EXPECT_EQ(t_at(24, 14), 0xFF0000u);
    EXPECT_EQ(t_at(24, 15), 0xFFFFFFu);
    TsValueRelease(t_data);

    // A window number no stack has makes nothing; one that is no number is
    // kTsExecErrorImportOperand.
    TsAutoStringRef t_other;
    ASSERT_TRUE(TsStringCreateWithCString("999999", t_other.Out()));
    TsInterfaceExecImportSnapshotOfStack(t_ctxt, t_other, nullptr, nullptr, nullptr);
    EXPECT_EQ(t_ctxt.GetExecStat(), ES_NORMAL);
    // The frontmost layer is still the first image, so the unknown number added nothing, and the
    // state checked above shows that it raised no error either.
    EXPECT_EQ(t_stack->getcurcard()->getlayers()->prev()->getref(), t_image);
    ASSERT_TRUE(TsStringCreateWithCString("front", t_other.Out()));
    TsInterfaceExecImportSnapshotOfStack(t_ctxt, t_other, nullptr, nullptr, nullptr);
    EXPECT_EQ(t_ctxt.GetExecStat(), ES_ERROR);
    t_stack->close();
}

// The group covers columns 10 to 29 and rows 5 to 14. The checks take its first and last pixel,
// the one diagonally past its corner, and both far corners of the card.
TEST_F(CardWindowTest, TheWindowShowsTheCardAndItsLayers)
{
    for (bool t_cached : {false, true})
    {
        SCOPED_TRACE(t_cached ? "through the tile cache" : "drawn directly");
        TsStack *t_stack = Build();
        ASSERT_NE(t_stack, nullptr);
        if (t_cached)
            t_stack->view_setcompositortype(kTsTileCacheCompositorTypeSoftware);
        t_stack->open();
        ASSERT_NE(t_stack->getwindow(), nullptr);
        Update();
        EXPECT_EQ(Pixel(t_stack, 0, 0), 0xFFFFFFu);
        EXPECT_EQ(Pixel(t_stack, 10, 5), 0xFF0000u);
        EXPECT_EQ(Pixel(t_stack, 29, 14), 0xFF0000u);
        EXPECT_EQ(Pixel(t_stack, 30, 15), 0xFFFFFFu);
        EXPECT_EQ(Pixel(t_stack, 59, 39), 0xFFFFFFu);
        // Right pixels alone would not show that the cache was used, so its validity is checked as
        // well.
        if (t_cached)
            EXPECT_TRUE(TsTileCacheIsValid(t_stack->view_gettilecache()));

        // Restyled and moved: shown at the next update.
        SetBack(m_group, Rgb(0x00, 0x00, 0xFF));
        // The window is open now, so the move goes through layer_setrect, and both the place left
        // and the place taken must be redrawn.
        m_group->layer_setrect(TsRectangle{30, 20, 20, 10}, false);
        Update();
        // The old corner must show the card again, and the new rectangle is blue from (30, 20) to
        // (49, 29), which is 30 + 20 - 1 across and 20 + 10 - 1 down.
        EXPECT_EQ(Pixel(t_stack, 10, 5), 0xFFFFFFu);
        EXPECT_EQ(Pixel(t_stack, 30, 20), 0x0000FFu);
        EXPECT_EQ(Pixel(t_stack, 49, 29), 0x0000FFu);
        t_stack->close();
    }
}
