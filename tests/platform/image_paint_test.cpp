// Painting on an image through the headless seam: the pointer pressed,
// dragged and released over a card in a window reaches the image under
// each paint tool, and the image's pixels (read back as its imageData)
// show what the tool drew; undo through the undo list puts them back.

#include "../objects/stack_support.h"
#include "tests/support/dispatched_stack.h"
#include "tests/support/stack_window.h"

#include "images/image_control.h"
#include "images/paint_rep.h"
#include "objects/input_events.h"
#include "objects/object_globals.h"
#include "objects/stack_list.h"
#include "objects/undo_list.h"
#include "platform/headless/headless.h"
#include "platform/input_handlers.h"
#include "platform/platform.h"
#include "platform/system_pasteboard.h"
#include "exec/exec_pasteboard.h"
#include "startup/hooks.h"
#include "startup/transfer_data.h"
#include "startup/uidc.h"
#include "script/globals.h"
#include "startup/interface_globals.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace stack_test;

namespace
{
// A screen whose clipboard is the headless system clipboard.
class ClipboardScreen : public TsUIDC
{
public:
    bool ownsclipboard() override { return TsSystemClipboardIsOwned(); }
    bool setclipboard(TsPasteboard *p_pasteboard) override { return TsSystemClipboardSet(p_pasteboard); }
    TsPasteboard *getclipboard() override { return TsSystemClipboardGet(); }
};
} // namespace

class ImagePaintSeamTest : public ScriptTest
{
protected:
    void SetUp() override
    {
        ScriptTest::SetUp();
        if (TsM_close_card == nullptr)
            TsU_initialize_names();
        ASSERT_TRUE(TsGBlendModesInitialize());
        ASSERT_TRUE(TsPlatformSetBackend(TsPlatformHeadlessGetBackend()));
        TsPlatformHeadlessSetManualClock(true);
        Tsdoubletime = 250;
        Tsdoubledelta = 4;
        Tsdragdelta = 4;
        Tscurtool = T_BROWSE;
        TsDispatchInstallInputHooks();
        Tsmodifierstate = 0;
        Tsbuttonstate = 0;
        Tsgrid = false;
        Tsfilled = true;
        Tslinesize = 0;
        Tsbrushcolor = TsColor{0, 0, 0, 65535, 0};

        m_world.Create(TsRectangle{100, 100, 200, 100});
        m_stack = m_world.Stack();
        m_card = m_world.Card();
        // A white 10 × 8 image at 20,30 on the card: 120,130 on the screen.
        m_image = new TsImage;
        m_image->setid(m_stack->newid());
        m_image->setname_cstring("canvas");
        std::vector<uint32_t> t_white(10 * 8, 0xFFFFFFFF);
        ASSERT_TRUE(TsImageSetControlPixels(m_image, t_white.data(), 10, 8, 0, 0));
        m_image->setrect(TsRectangle{20, 30, 10, 8});
        m_stack->appendcontrol(m_image);
        m_image->setparent(m_stack);
        m_card->newcontrol(m_image);
        m_stack->open();

        ASSERT_TRUE(test_support::StackWindow::Open(m_stack, TsRectangle{100, 100, 200, 100},
                                                     [](TsPlatformHandlers &x_handlers) { x_handlers.pasteboard_resolve = TsSystemPasteboardHandleResolve; }));
        TsPlatformHeadlessInjectMouseMove(TsPoint{0, 0});
        Pump();
    }

    void TearDown() override
    {
        TsPlatformHeadlessInjectMouseMove(TsPoint{0, 0});
        Pump();
        TsSystemClipboardReset();
        test_support::StackWindow::Close();
        Tsundos->freestate();
        Tsactiveimage = nullptr;
        Tseditingimage = nullptr;
        m_world.Destroy();
        Tsmodifierstate = 0;
        Tsbuttonstate = 0;
        Tscurtool = T_BROWSE;
        Tsgrid = true;
        Tsfilled = false;
        ScriptTest::TearDown();
    }

    void Pump()
    {
        while (TsPlatformHeadlessGetPendingEventCount() != 0)
            TsPlatformWaitForEvent(0, false);
    }

    // A press at the first screen point, moves to the others, a release.
    void Drag(const std::vector<TsPoint> &p_points)
    {
        TsPlatformHeadlessAdvanceClock(1000);
        TsPlatformHeadlessInjectMouseMove(p_points[0]);
        TsPlatformHeadlessInjectMouseButton(0, true);
        for (size_t i = 1; i < p_points.size(); i++)
            TsPlatformHeadlessInjectMouseMove(p_points[i]);
        TsPlatformHeadlessInjectMouseButton(0, false);
        Pump();
    }

    // The imageData of [p_image] (the canvas by default) as rows of its
    // width: '.' white, '#' the brush's blue, '_' transparent, '?' other.
    std::string Picture(TsImage *p_image = nullptr)
    {
        TsImage *t_image = p_image != nullptr ? p_image : m_image;
        uint32_t t_width = t_image->getrect().width, t_height = t_image->getrect().height;
        TsExecContext t_ctxt;
        TsDataRef t_data = nullptr;
        t_image->GetImageData(t_ctxt, t_data);
        EXPECT_NE(t_data, nullptr);
        std::string t_out;
        if (t_data == nullptr)
            return t_out;
        const uint8_t *t_bytes = TsDataGetBytePtr(t_data);
        uindex_t t_length = TsDataGetLength(t_data);
        EXPECT_EQ(t_length, t_width * t_height * 4u);
        for (uindex_t i = 0; i + 3 < t_length; i += 4)
        {
            // Each pixel is its alpha byte, then red, green and blue.
            bool t_opaque = t_bytes[i] == 255;
            bool t_white = t_opaque && t_bytes[i + 1] == 255 && t_bytes[i + 2] == 255 && t_bytes[i + 3] == 255;
            bool t_blue = t_opaque && t_bytes[i + 1] == 0 && t_bytes[i + 2] == 0 && t_bytes[i + 3] == 255;
            t_out += t_white ? '.' : (t_blue ? '#' : (t_bytes[i] == 0 ? '_' : '?'));
            if ((i / 4 + 1) % t_width == 0)
                t_out += '\n';
        }
        TsValueRelease(t_data);
        return t_out;
    }

    test_support::DispatchedStack<RecordingDispatch> m_world;
    TsStack *m_stack = nullptr;
    TsCard *m_card = nullptr;
    TsImage *m_image = nullptr;
};

TEST_F(ImagePaintSeamTest, ARectangleDraggedOverTheImageIsPaintedIntoItsPixels)
{
    Tscurtool = T_RECTANGLE;
    // Card 22,31 to 25,34: bitmap 2,1 to 5,4.
    Drag({{122, 131}, {124, 133}, {125, 134}});
    EXPECT_TRUE(m_image->isediting());
    EXPECT_EQ(Picture(), "..........\n"
                         "..####....\n"
                         "..####....\n"
                         "..####....\n"
                         "..####....\n"
                         "..........\n"
                         "..........\n"
                         "..........\n");
    ASSERT_TRUE(Tsundos->undo());
    EXPECT_EQ(Picture(), "..........\n..........\n..........\n..........\n"
                         "..........\n..........\n..........\n..........\n");
}

// The bucket fills the white region it is clicked in; a drag that begins
// outside the image leaves it alone.
TEST_F(ImagePaintSeamTest, TheBucketFillsWhereItIsClicked)
{
    Tscurtool = T_BUCKET;
    Drag({{105, 105}, {125, 134}});
    EXPECT_FALSE(m_image->isediting());
    Drag({{125, 134}});
    EXPECT_EQ(Picture(), "##########\n##########\n##########\n##########\n"
                         "##########\n##########\n##########\n##########\n");
}

// The paint selection copied goes to the clipboard as PNG data of its own
// pixels; cut clears them in the image; paste floats them back.
TEST_F(ImagePaintSeamTest, CutAndPasteMoveThePaintSelectionThroughTheClipboard)
{
    ClipboardScreen t_screen;
    TsUIDC *t_old = Tsscreen;
    Tsscreen = &t_screen;
    Tscurtool = T_RECTANGLE;
    Drag({{122, 131}, {123, 132}}); // bitmap 2,1 to 3,2
    Tscurtool = T_SELECT;
    Drag({{121, 130}, {123, 132}}); // the selection: bitmap 1,0 to 3,2
    ASSERT_EQ(Tsactiveimage, m_image);
    TsExecContext t_ctxt;
    TsPasteboardExecCut(t_ctxt);
    EXPECT_EQ(t_ctxt.GetExecStat(), ES_NORMAL);
    TsValueRef t_value = nullptr;
    ASSERT_TRUE(Tsclipboarddata->Fetch(kTsTransferTypeImage, t_value));
    ASSERT_EQ(TsValueGetTypeCode(t_value), kTsValueTypeCodeData);
    TsDataRef t_png = static_cast<TsDataRef>(t_value);
    ASSERT_GE(TsDataGetLength(t_png), 8u);
    EXPECT_EQ(memcmp(TsDataGetBytePtr(t_png), "\x89PNG\r\n\x1a\n", 8), 0);
    // Read back through an image of its own.
    TsImage t_pasted;
    t_pasted.SetText(t_ctxt, t_png);
    TsValueRelease(t_value);
    t_pasted.resetimage();
    EXPECT_EQ(Picture(&t_pasted), "...\n.##\n.##\n");
    // The cut selection's pixels are transparent now.
    EXPECT_EQ(Picture(), ".___......\n"
                         ".___......\n"
                         ".___......\n"
                         "..........\n"
                         "..........\n"
                         "..........\n"
                         "..........\n"
                         "..........\n");
    // Pasted back, the pixels float centred on the selection until it ends.
    TsStartupPasteImage = TsImagePasteIntoEdited;
    TsPasteboardExecPaste(t_ctxt);
    TsStartupPasteImage = nullptr;
    ASSERT_TRUE(m_image->geteditrep()->has_selection());
    EXPECT_NE(m_image->geteditrep()->getpaintstate() & kTsPaintStateLifted, 0u);
    m_image->endsel();
    EXPECT_EQ(Picture(), "..........\n"
                         "..##......\n"
                         "..##......\n"
                         "..........\n"
                         "..........\n"
                         "..........\n"
                         "..........\n"
                         "..........\n");
    Tsscreen = t_old;
}

// The middle button (engine button 2) sends mouseDown "2" to the image
// whatever the tool, and paints nothing; under browse a click sends
// mouseDown and mouseUp with button 1.
TEST_F(ImagePaintSeamTest, ButtonTwoSendsMouseDownUnderAnyTool)
{
    SetScriptText(m_image, "on mouseDown p\nnote \"down \" & p\nend mouseDown\n"
                           "on mouseUp p\nnote \"up \" & p\nend mouseUp\n");
    const uint32_t kTools[] = {T_PENCIL, T_BRUSH, T_SELECT, T_BROWSE};
    for (uint32_t t_tool : kTools)
    {
        SCOPED_TRACE(t_tool);
        Tscurtool = t_tool;
        Trace().clear();
        TsPlatformHeadlessAdvanceClock(1000);
        TsPlatformHeadlessInjectMouseMove(TsPoint{124, 133});
        TsPlatformHeadlessInjectMouseButton(1, true);
        TsPlatformHeadlessInjectMouseButton(1, false);
        Pump();
        std::vector<std::string> t_noted;
        for (const std::string &t_entry : Trace())
            if (t_entry.compare(0, 5, "down ") == 0)
                t_noted.push_back(t_entry);
        EXPECT_EQ(t_noted, std::vector<std::string>{"down 2"});
        EXPECT_FALSE(m_image->isediting());
    }
    Tscurtool = T_BROWSE;
    Trace().clear();
    Drag({{124, 133}});
    std::vector<std::string> t_expected = {"down 1", "up 1"};
    std::vector<std::string> t_noted;
    for (const std::string &t_entry : Trace())
        if (t_entry.compare(0, 5, "down ") == 0 || t_entry.compare(0, 3, "up ") == 0)
            t_noted.push_back(t_entry);
    EXPECT_EQ(t_noted, t_expected);
}
