// The tools over the magnifier, over the headless backend: the dropper
// picks the colour shown under the pointer, in the magnified view or on the
// card, into the pen colour (the brush colour with the command key) and
// the card hears "colorChanged", and nothing is picked or said when the
// screen cannot be read; the view shows the cursor of the painting
// stack's tool; and the view follows the image's selection, both the
// control's (handles) and a paint selection's marquee, and its new pixels,
// compared with PIL's nearest-neighbour enlargement of what the card shows.

#include "controls/magnify.h"
#include "images/image_control.h"
#include "images/magnifier.h"
#include "images/paint_rep.h"
#include "objects/card.h"
#include "objects/input_events.h"
#include "objects/names.h"
#include "objects/redraw.h"
#include "script/parameter.h"
#include "startup/interface_globals.h"
#include "tests/images/image_peer.h"
#include "tests/support/desktop_engine.h"

#include <gtest/gtest.h>

#include <csignal>
#include <string>
#include <vector>

namespace
{

// Image "s" is 20 x 10 at (40, 40), "b" 100 x 100 at (100, 100); each
// pixel's red level is its column, its green level its row, blue 0. The
// card's own colour is 0,0,255.
const char *const kScript = R"(script "MagnifierTools"
global gLog
on openStack
  set the grid to false
  set the backgroundColor of this card to "0,0,255"
  create image "s"
  set the rect of image "s" to "40,40,60,50"
  fill "s", 20, 10
  create image "b"
  set the rect of image "b" to "100,100,200,200"
  fill "b", 100, 100
  create stack "Magnify"
  set the defaultStack to "MagnifierTools"
  put empty into gLog
end openStack
on fill pName, pWidth, pHeight
  put empty into t
  repeat with y = 0 to pHeight - 1
    repeat with x = 0 to pWidth - 1
      put numToByte(255) & numToByte(x) & numToByte(y) & numToByte(0) after t
    end repeat
  end repeat
  set the imageData of image pName to t
end fill
on colorChanged
  put "colorChanged" & return after gLog
end colorChanged
on magnify pName
  set the magnify of image pName to true
end magnify
on useTool pTool
  choose pTool
end useTool
on selectImage pName
  select image pName
end selectImage
on selectNothing
  select empty
end selectNothing
on invert pName
  put the imageData of image pName into t
  repeat with i = 2 to the number of bytes in t step 4
    put numToByte(255 - byteToNum(byte i of t)) into byte i of t
  end repeat
  set the imageData of image pName to t
end invert
on clearLog
  put empty into gLog
end clearLog
on colours
  put the penColor && "/" && the brushColor into gLog
end colours
)";

constexpr int kLeft = 100;
constexpr int kTop = 120;

// The PIL peer runs with the default child-signal handling, which the
// engine's own child handling replaces.
struct DefaultChildSignal
{
    DefaultChildSignal() : old(signal(SIGCHLD, SIG_DFL)) {}
    ~DefaultChildSignal() { signal(SIGCHLD, old); }
    void (*old)(int);
};

bool PeerAvailable()
{
    DefaultChildSignal t_default;
    return image_peer::PeerAvailable();
}

uint32_t PixelOf(const TsGRaster &p_raster, uint32_t x, uint32_t y)
{
    const uint8_t *t_row = static_cast<const uint8_t *>(p_raster.pixels) + size_t(y) * p_raster.stride;
    return reinterpret_cast<const uint32_t *>(t_row)[x];
}

} // namespace

class MagnifierToolsTest : public ts_test::DesktopEngineTest
{
protected:
    void SetUp() override
    {
        m_stack = OpenInWindow(kScript, "magnifier_tools_test", TsRectangle{kLeft, kTop, 400, 300}, false);
        ASSERT_NE(m_stack, nullptr);
        m_magnify = m_stack->findstackname(TsNAME("Magnify"));
        ASSERT_NE(m_magnify, nullptr);
        AddMagnifyControl();
        TsPlatformHeadlessSetScreenReadable(true);
    }

    void Send(const char *p_message, const char *p_argument = nullptr)
    {
        TsAutoStringRef t_text;
        TsParameter t_parameter;
        if (p_argument != nullptr)
        {
            ASSERT_TRUE(TsStringCreateWithCString(p_argument, t_text.Out()));
            t_parameter.setvalueref_argument(t_text.Get());
        }
        m_stack->message(TsNAME(p_message), p_argument != nullptr ? &t_parameter : nullptr);
        Drain();
    }

    std::string Log() { return ts_test::GlobalText("gLog"); }

    std::string Colours()
    {
        Send("colours");
        return Log();
    }

    void ClearLog() { Send("clearLog"); }
    void UseTool(const char *p_tool) { Send("useTool", p_tool); }

    // A magnify control covering the "Magnify" stack's card.
    void AddMagnifyControl()
    {
        TsCard *t_card = m_magnify->getcurcard() != nullptr ? m_magnify->getcurcard() : m_magnify->getcards();
        ASSERT_NE(t_card, nullptr);
        TsControl *t_control = TsMagnifyCreateControl();
        t_control->setparent(t_card);
        t_control->setrect(TsRectangle{0, 0, 256, 256});
        t_control->setflag(true, kTsObjectFlagVisible);
        t_control->attach(0, false);
        Drain();
    }

    // The windows show what the engine has drawn, as after a turn of its
    // main loop.
    void Present()
    {
        TsRedrawDoUpdateScreen();
        TsPlatformUpdateWindow(m_stack->getwindow());
        if (m_magnify->getwindow() != nullptr)
            TsPlatformUpdateWindow(m_magnify->getwindow());
    }

    // A move to (x, y) of [p_stack]'s window, a press and a release there.
    void MoveTo(TsStack *p_stack, int x, int y)
    {
        Present();
        const TsRectangle &t_rect = p_stack->getrect();
        TsPlatformHeadlessInjectMouseMove(TsPoint{int16_t(t_rect.x + x), int16_t(t_rect.y + y)});
        Drain();
    }
    void Click(TsStack *p_stack, int x, int y)
    {
        MoveTo(p_stack, x, y);
        TsPlatformHeadlessInjectMouseButton(0, true);
        Drain();
        TsPlatformHeadlessInjectMouseButton(0, false);
        Drain();
    }

    // What the window shows after its pending redraws, without asking for
    // any more.
    std::vector<uint32_t> Showing(TsStack *p_stack, uint32_t p_left, uint32_t p_top, uint32_t p_width, uint32_t p_height)
    {
        Present();
        TsGRaster t_raster{};
        std::vector<uint32_t> t_pixels;
        if (!TsPlatformHeadlessGetWindowPixels(p_stack->getwindow(), t_raster) || t_raster.width < p_left + p_width ||
            t_raster.height < p_top + p_height)
            return t_pixels;
        for (uint32_t y = 0; y < p_height; y++)
            for (uint32_t x = 0; x < p_width; x++)
                t_pixels.push_back(PixelOf(t_raster, p_left + x, p_top + y));
        return t_pixels;
    }

    // Checks that the view shows PIL's nearest-neighbour enlargement (8
    // times) of the card's 20 x 10 pixels at (40, 40), where image "s"
    // lies whole in the magnified area; gives the card's pixels.
    std::vector<uint32_t> ExpectViewEnlargesTheCard(const std::string &p_name)
    {
        std::vector<uint32_t> t_card = Showing(m_stack, 40, 40, 20, 10);
        std::vector<uint32_t> t_view = Showing(m_magnify, 0, 0, 160, 80);
        EXPECT_EQ(t_card.size(), 200u);
        EXPECT_EQ(t_view.size(), 160u * 80u);
        if (t_card.size() != 200u || t_view.size() != 160u * 80u)
            return t_card;
        image_peer::RGBA t_peer;
        DefaultChildSignal t_default;
        EXPECT_TRUE(image_peer::PeerResize(20, 10, t_card, 160, 80, "nearest", p_name, t_peer));
        if (t_peer.width != 160 || t_peer.height != 80)
            return t_card;
        // (The card's 2-pixel border lies over the view's edges.)
        for (uint32_t y = 2; y < 78; y++)
            for (uint32_t x = 2; x < 158; x++)
                if (t_view[size_t(y) * 160 + x] != t_peer.Pixel(x, y))
                {
                    ADD_FAILURE() << p_name << ": the view at " << x << "," << y << " shows " << std::hex
                                  << t_view[size_t(y) * 160 + x] << ", PIL's enlargement " << t_peer.Pixel(x, y);
                    return t_card;
                }
        return t_card;
    }

    TsStack *m_stack = nullptr;
    TsStack *m_magnify = nullptr;
};

TEST_F(MagnifierToolsTest, TheDropperInTheViewPicksTheMagnifiedPixelIntoThePenColour)
{
    UseTool("dropper");
    Send("magnify", "b");
    ASSERT_NE(Tsmagimage, nullptr);
    // The area is (34, 34, 32, 32) of b: view point (43, 58) shows b's
    // pixel (34 + 5, 34 + 7), red 39, green 41.
    ASSERT_EQ(Tsmagimage->getmagrect().x, 34);
    ClearLog();
    Click(m_magnify, 43, 58);
    EXPECT_EQ(Log(), "colorChanged\n");
    EXPECT_EQ(Colours(), "39,41,0 / 255,255,255");
    // With the command key the brush colour takes it: b's pixel (34 + 31,
    // 34 + 1).
    ClearLog();
    TsPlatformHeadlessInjectModifiers(2);
    Drain();
    Click(m_magnify, 250, 11);
    TsPlatformHeadlessInjectModifiers(0);
    Drain();
    EXPECT_EQ(Log(), "colorChanged\n");
    EXPECT_EQ(Colours(), "39,41,0 / 65,35,0");
    // Magnifying goes on.
    EXPECT_NE(Tsmagimage, nullptr);
}

TEST_F(MagnifierToolsTest, TheDropperOnTheCardPicksWhatTheWindowShows)
{
    UseTool("dropper");
    ClearLog();
    // Over image b at its pixel (7, 60), then over the bare card.
    Click(m_stack, 107, 160);
    EXPECT_EQ(Log(), "colorChanged\n");
    EXPECT_EQ(Colours(), "7,60,0 / 255,255,255");
    ClearLog();
    TsPlatformHeadlessInjectModifiers(2);
    Drain();
    Click(m_stack, 300, 20);
    TsPlatformHeadlessInjectModifiers(0);
    Drain();
    EXPECT_EQ(Log(), "colorChanged\n");
    EXPECT_EQ(Colours(), "7,60,0 / 0,0,255");
    // The image was only looked at: it is not being edited.
    EXPECT_EQ(Tseditingimage, nullptr);
}

TEST_F(MagnifierToolsTest, AScreenThatCannotBeReadPicksNothingAndSaysNothing)
{
    TsPlatformHeadlessSetScreenReadable(false);
    UseTool("dropper");
    Send("magnify", "b");
    ClearLog();
    Click(m_magnify, 43, 58);
    Click(m_stack, 107, 160);
    EXPECT_EQ(Log(), "");
    EXPECT_EQ(Colours(), "0,0,0 / 255,255,255");
}

TEST_F(MagnifierToolsTest, TheViewShowsThePaintToolsCursor)
{
    UseTool("pencil");
    Send("magnify", "b");
    ASSERT_NE(Tsmagimage, nullptr);
    ASSERT_NE(Tscursors[kTsCursorPencil], Tscursors[kTsCursorBrowse]);
    // Two moves inside the view: the palette keeps the pencil's cursor
    // rather than going back to its own browse cursor.
    for (int t_move = 0; t_move < 2; t_move++)
    {
        MoveTo(m_magnify, 40 + 10 * t_move, 40);
        TsPlatformCursorRef t_cursor = nullptr;
        TsPlatformGetWindowProperty(m_magnify->getwindow(), kTsPlatformWindowPropertyCursor, kTsPlatformPropertyTypeCursor,
                                    &t_cursor);
        EXPECT_EQ(t_cursor, Tscursors[kTsCursorPencil]) << "move " << t_move;
    }
    // Another tool, another cursor at the next move.
    UseTool("brush");
    MoveTo(m_magnify, 70, 40);
    TsPlatformCursorRef t_cursor = nullptr;
    TsPlatformGetWindowProperty(m_magnify->getwindow(), kTsPlatformWindowPropertyCursor, kTsPlatformPropertyTypeCursor,
                                &t_cursor);
    EXPECT_EQ(t_cursor, Tscursors[kTsCursorBrush]);
}

TEST_F(MagnifierToolsTest, SelectingAndDeselectingTheImageRefreshTheView)
{
    if (!PeerAvailable())
        GTEST_FAIL() << "no PIL peer";
    UseTool("pointer");
    Send("magnify", "s");
    ASSERT_NE(Tsmagimage, nullptr);
    ASSERT_EQ(Tsmagimage->getmagrect().width, 20);
    std::vector<uint32_t> t_plain = ExpectViewEnlargesTheCard("unselected");
    Send("selectImage", "s");
    ASSERT_NE(Tsmagimage, nullptr);
    std::vector<uint32_t> t_selected = ExpectViewEnlargesTheCard("selected");
    // The handles, in the selection colour (black), lie inside the image:
    // its top-right pixel (19, 0), red 19, is covered.
    ASSERT_EQ(t_plain.size(), 200u);
    ASSERT_EQ(t_selected.size(), 200u);
    EXPECT_EQ(t_plain[19], 0xFF130000u);
    EXPECT_EQ(t_selected[19], 0xFF000000u);
    Send("selectNothing");
    std::vector<uint32_t> t_again = ExpectViewEnlargesTheCard("deselected");
    EXPECT_EQ(t_again, t_plain);
}

TEST_F(MagnifierToolsTest, APaintSelectionMadeAndDroppedRefreshesTheView)
{
    if (!PeerAvailable())
        GTEST_FAIL() << "no PIL peer";
    UseTool("select");
    Send("magnify", "s");
    ASSERT_NE(Tsmagimage, nullptr);
    std::vector<uint32_t> t_plain = ExpectViewEnlargesTheCard("before");
    // A marquee from (3, 2) to (14, 8) of s.
    MoveTo(m_stack, 43, 42);
    TsPlatformHeadlessInjectMouseButton(0, true);
    Drain();
    MoveTo(m_stack, 50, 45);
    MoveTo(m_stack, 54, 48);
    TsPlatformHeadlessInjectMouseButton(0, false);
    Drain();
    std::vector<uint32_t> t_marquee = ExpectViewEnlargesTheCard("marquee");
    EXPECT_NE(t_marquee, t_plain);
    // A press outside the selection drops it.
    Click(m_stack, 58, 49);
    std::vector<uint32_t> t_dropped = ExpectViewEnlargesTheCard("dropped");
    EXPECT_EQ(t_dropped, t_plain);
}

TEST_F(MagnifierToolsTest, NewPixelsOfTheImageRefreshTheView)
{
    if (!PeerAvailable())
        GTEST_FAIL() << "no PIL peer";
    UseTool("pencil");
    Send("magnify", "s");
    ASSERT_NE(Tsmagimage, nullptr);
    std::vector<uint32_t> t_before = ExpectViewEnlargesTheCard("old-pixels");
    // Red becomes 255 less itself: column 0 is red 255.
    Send("invert", "s");
    std::vector<uint32_t> t_after = ExpectViewEnlargesTheCard("new-pixels");
    ASSERT_EQ(t_after.size(), 200u);
    EXPECT_EQ(t_after[0], 0xFFFF0000u);
    EXPECT_NE(t_after, t_before);
}
