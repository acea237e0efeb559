// A button's label drawn again after what it is drawn from changes (its
// text, font, size, style, alignment, place, the stack's scale): through the whole
// engine in a headless window, the window's pixels equal those of a new
// button made with the change from the start, drawn after the text caches
// of the graphics library were dropped. The labels' shaped glyphs and
// coverage masks are kept between draws: a key that missed any of these
// would show the old label.

#include "graphics/graphics.h"
#include "objects/redraw.h"
#include "startup/font_list.h"
#include "tests/support/desktop_engine.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace
{
struct LabelChange
{
    const char *name;
    const char *statement; // run on button "A" after its first draw
};

const LabelChange kChanges[] = {
    {"Label", R"(set the label of button "A" to "Beta")"},
    {"SameLengthLabel", R"(set the label of button "A" to "Alpho")"},
    {"Font", R"(set the textFont of button "A" to "DejaVu Serif")"},
    {"Size", R"(set the textSize of button "A" to 17)"},
    {"Style", R"(set the textStyle of button "A" to "bold")"},
    {"Align", R"(set the textAlign of button "A" to "left")"},
    {"Scale", R"(set the scaleFactor of this stack to 2)"},
    {"Moved", R"(set the left of button "A" to 31)"},
};

std::string Script(const LabelChange &p_change)
{
    return std::string(R"(script "Labels"
on openStack
  if there is a button "A" then exit openStack
  makeButton
end openStack
on makeButton
  create button "A"
  set the rect of button "A" to 20,20,180,64
  set the textFont of button "A" to "DejaVu Sans"
  set the textSize of button "A" to 12
  set the label of button "A" to "Alpha"
end makeButton
on again
  hide button "A"
  show button "A"
end again
on change
  )") + p_change.statement + R"(
end change
on fresh
  delete button "A"
  set the scaleFactor of this stack to 1
  makeButton
  )" + p_change.statement + R"(
end fresh
)";
}

class LabelRedrawTest : public ts_test::DesktopEngineTest, public ::testing::WithParamInterface<LabelChange>
{
protected:
    void SetUp() override
    {
        ts_test::StartFoundation();
        ASSERT_TRUE(TsGraphicsInitialize());
        m_graphics = true;
        // Labels are measured and drawn in the graphics library's fonts, as
        // the engine program gives them.
        TsFontlistSetServices(&kTsFontlistGraphicsServices);
        StartEngine(Script(GetParam()).c_str(), "label_redraw_test");
        if (HasFatalFailure())
            return;
        m_stack = Load();
        ASSERT_NE(m_stack, nullptr);
        m_stack->setrectangle(TsRectangle{100, 120, 400, 300});
        m_stack->open();
        ASSERT_NE(m_stack->getwindow(), nullptr);
        Update();
    }

    void TearDown() override
    {
        ts_test::DesktopEngineTest::TearDown();
        TsFontlistSetServices(nullptr);
        if (m_graphics)
            TsGraphicsFinalize();
    }

    static void Update()
    {
        for (int i = 0; i < 20; i++)
        {
            TsRedrawDoUpdateScreen();
            Drain();
        }
    }

    // The window's pixels, without their alpha bytes, row by row.
    std::vector<uint32_t> Pixels()
    {
        TsGRaster t_pixels;
        std::vector<uint32_t> t_all;
        if (!TsPlatformHeadlessGetWindowPixels(m_stack->getwindow(), t_pixels))
            return t_all;
        for (uint32_t y = 0; y < t_pixels.height; y++)
        {
            const uint8_t *t_row = static_cast<const uint8_t *>(t_pixels.pixels) + size_t(y) * t_pixels.stride;
            for (uint32_t x = 0; x < t_pixels.width; x++)
                t_all.push_back(reinterpret_cast<const uint32_t *>(t_row)[x] & 0x00FFFFFF);
        }
        return t_all;
    }

    void Send(const char *p_message)
    {
        m_stack->message(TsNAME(p_message), nullptr);
        Update();
    }

    TsStack *m_stack = nullptr;
    bool m_graphics = false;
};

// The number of pixels where [p_a] and [p_b] differ (all when their sizes do).
size_t Differences(const std::vector<uint32_t> &p_a, const std::vector<uint32_t> &p_b)
{
    if (p_a.size() != p_b.size())
        return std::max(p_a.size(), p_b.size());
    size_t t_count = 0;
    for (size_t i = 0; i < p_a.size(); i++)
        t_count += p_a[i] != p_b[i];
    return t_count;
}

TEST_P(LabelRedrawTest, TheChangedLabelEqualsAFreshButtonsLabel)
{
    Send("again");
    std::vector<uint32_t> t_first = Pixels();
    ASSERT_FALSE(t_first.empty());
    // The label is drawn: the button's inside holds pixels of more than its
    // face's colour.
    TsGRaster t_raster;
    ASSERT_TRUE(TsPlatformHeadlessGetWindowPixels(m_stack->getwindow(), t_raster));
    std::set<uint32_t> t_inside;
    for (uint32_t y = 26; y < 58; y++)
        for (uint32_t x = 26; x < 174; x++)
            t_inside.insert(t_first[y * t_raster.width + x]);
    EXPECT_GT(t_inside.size(), 2u);
    // Drawn twice alike: the second draw comes from the kept masks.
    Send("again");
    EXPECT_EQ(Differences(Pixels(), t_first), 0u);

    Send("change");
    std::vector<uint32_t> t_changed = Pixels();
    // The change shows.
    EXPECT_GT(Differences(t_changed, t_first), 0u);

    // The same button made afresh with the change, drawn with no kept text.
    TsGraphicsCompact();
    Send("fresh");
    std::vector<uint32_t> t_fresh = Pixels();
    EXPECT_EQ(Differences(t_changed, t_fresh), 0u);
}

INSTANTIATE_TEST_SUITE_P(Changes, LabelRedrawTest, ::testing::ValuesIn(kChanges),
                         [](const ::testing::TestParamInfo<LabelChange> &p_info) { return std::string(p_info.param.name); });
} // namespace
