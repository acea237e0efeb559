// A control's bitmap effects in a headless window when a neighbour lying in
// their reach changes: only that neighbour's area is drawn again (through
// the tile cache or directly), and the window must show what a redraw of
// the whole card shows.

#include "objects/bitmap_effects.h"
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
#include <vector>

namespace
{

// Draws coloured blocks in a small stack and compares two pictures of the window pixel by pixel.
// SetUp writes a stub stack file that Build loads afresh for every combination of scene, drawing
// path and scale, and Build leaves the block to change in m_neighbour for the test. Each change
// reaches the window only through Update, so a picture taken by Pixels is meaningful only after
// it. The picture of the partial redraw has to be taken before the whole redraw, which paints over
// the same window.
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

void SetBack(TsObject *p_object, const TsColor &p_color)
{
    TsExecContext t_ctxt;
    TsInterfaceNamedColor t_color = {nullptr, p_color};
    p_object->SetColor(t_ctxt, 1, t_color);
}

// One effect's words: colour 0xAARRGGBB; size and angle in the settings
// word (filter box3pass); distance in the offset word.
TsBitmapEffect Effect(uint32_t p_color, uint32_t p_size, uint32_t p_angle, uint32_t p_distance)
{
    // The fields are joined without masking, so a size must stay below 1 << 16 or it runs into the
    // angle's bits. Size 4 at angle 0 gives 48 | 512, which is 0x230.
    return TsBitmapEffect{p_color, 3u << 4 | p_size << 7 | p_angle << 23, p_distance};
}

// Each neighbour lies inside the effect's reach but clear of the group, which spans x 20 to 40.
// The fringe scene's covers x 52 to 55, just short of the shadow's end at 56; the glow's covers x
// 14 to 18, starting where the glow does.
struct Scene
{
    const char *name;
    // Bit i selects slot i of the effects record, so 0x04 fills effects[2].
    uint32_t flags;
    TsBitmapEffect effect;
    // The neighbour that changes, in card coordinates.
    TsRectangle neighbour;
};

// The group with the effects is (20, 10, 20, 20). A drop shadow of size 4
// at angle 0, distance 12, lies from x 28 to 56; an outer glow of size 6
// reaches 6 round the group.
const Scene kScenes[] = {
    {"a drop shadow's hard part", 0x01, Effect(0xFF0000FFu, 4, 0, 12), {44, 14, 6, 6}},
    {"a drop shadow's blurred fringe", 0x01, Effect(0xFF0000FFu, 4, 0, 12), {52, 12, 3, 16}},
    {"an outer glow", 0x04, Effect(0xFF0000FFu, 6, 0, 0), {14, 12, 4, 8}},
};

class EffectWindowRedrawTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ts_test::StartFoundation();
        ASSERT_TRUE(TsPlatformSetBackend(TsPlatformHeadlessGetBackend()));
        TsPlatformHeadlessSetScreen(TsRectangle{0, 0, 1024, 768}, TsRectangle{0, 0, 1024, 768}, 1.0f);
        TsStartupCreateScreen = []() { return TsCreateScreenDC(); };
        TsStartupProjectHook = []() -> uint32_t { return 0; };
        // A writable array, because argv holds char * and cannot point at a string literal.
        char t_arg0[] = "/opt/engine";
        char *t_argv[] = {t_arg0, nullptr};
        char *t_env[] = {nullptr};
        ASSERT_TRUE(X_init(1, t_argv, t_env));
        // The process id keeps test processes running at the same time from sharing a file. The
        // file stays until TearDown, since Build loads it twelve times (3 scenes, 2 drawing paths,
        // 2 scales).
        m_path = "/tmp/effect_window_redraw_test_" + std::to_string(getpid()) + ".ts";
        std::ofstream(m_path) << "script \"Effects\"\non openStack\nend openStack\n";
    }

    void TearDown() override
    {
        unlink(m_path.c_str());
        X_close();
        TsStartupCreateScreen = nullptr;
        TsStartupProjectHook = nullptr;
        ASSERT_TRUE(TsPlatformSetBackend(nullptr));
    }

    TsGroup *AddGroup(TsStack *p_stack, const TsRectangle &p_rect, const TsColor &p_back)
    {
        TsGroup *t_group = new TsGroup;
        t_group->setid(p_stack->newid());
        t_group->setflag(false, kTsObjectFlagShowBorder);
        t_group->setflag(true, kTsObjectFlagOpaque);
        // The qualified name calls TsObject's own setrect, passing by any override in TsGroup.
        t_group->TsObject::setrect(p_rect);
        SetBack(t_group, p_back);
        p_stack->appendcontrol(t_group);
        t_group->setparent(p_stack);
        p_stack->getcards()->newcontrol(t_group);
        return t_group;
    }

    // A white card of 80 x 50 with a red group carrying the scene's effect
    // and, above it, the green neighbour.
    TsStack *Build(const Scene &p_scene)
    {
        TsAutoStringRef t_path;
        // Failures here use EXPECT, as ASSERT can only be used in a function returning void; the
        // caller checks the returned stack for null instead.
        EXPECT_TRUE(TsStringCreateWithBytes(reinterpret_cast<const uint8_t *>(m_path.data()), uindex_t(m_path.size()),
                                            kTsStringEncodingUTF8, false, t_path.Out()));
        TsObject *t_object = nullptr;
        EXPECT_EQ(Tsdispatcher->loadfile(t_path.Get(), t_object), IO_NORMAL);
        TsStack *t_stack = TsStackFromObject(t_object);
        if (t_stack == nullptr || t_stack->getcards() == nullptr)
            return nullptr;
        t_stack->setflag(true, kTsObjectFlagVisible);
        t_stack->setrectangle(TsRectangle{100, 100, 80, 50});
        // White marks a place where nothing is drawn, which the test relies on when it looks for
        // the effect.
        SetBack(t_stack->getcards(), Rgb(0xFF, 0xFF, 0xFF));
        t_stack->getcards()->setflag(false, kTsObjectFlagShowBorder);
        TsGroup *t_group = AddGroup(t_stack, TsRectangle{20, 10, 20, 20}, Rgb(0xFF, 0x00, 0x00));
        TsBitmapEffects t_record = {};
        t_record.flags = p_scene.flags;
        for (uint32_t i = 0; i < kTsBitmapEffectTypeCount; i++)
            if ((p_scene.flags & (1u << i)) != 0)
                t_record.effects[i] = p_scene.effect;
        // t_record ends with this function, so the group is given the copy.
        TsBitmapEffects *t_effects = nullptr;
        EXPECT_TRUE(TsBitmapEffectsCopy(&t_record, t_effects));
        t_group->setbitmapeffects(t_effects);
        m_neighbour = AddGroup(t_stack, p_scene.neighbour, Rgb(0x00, 0xFF, 0x00));
        return t_stack;
    }

    static std::vector<uint32_t> Pixels(TsStack *p_stack)
    {
        std::vector<uint32_t> t_result;
        TsGRaster t_pixels;
        if (!TsPlatformHeadlessGetWindowPixels(p_stack->getwindow(), t_pixels))
            return t_result;
        for (uint32_t y = 0; y < t_pixels.height; y++)
        {
            // The stride counts bytes, so the row is found through a byte pointer. Any padding is
            // dropped, which puts pixel (x, y) at y * width + x in the result.
            const uint32_t *t_row = reinterpret_cast<const uint32_t *>(static_cast<const uint8_t *>(t_pixels.pixels) +
                                                                       size_t(y) * t_pixels.stride);
            t_result.insert(t_result.end(), t_row, t_row + t_pixels.width);
        }
        return t_result;
    }

    static void Update()
    {
        TsRedrawDoUpdateScreen();
        // Handling an event may queue another, so the loop stops after 20 rather than running on
        // for ever.
        for (int i = 0; i < 20 && TsPlatformHeadlessGetPendingEventCount() != 0; i++)
            TsPlatformWaitForEvent(0.0, false);
    }

    std::string m_path;
    // Replaced by each Build, so it refers to the stack built last; the fixture never deletes it.
    TsGroup *m_neighbour = nullptr;
};

} // namespace

TEST_F(EffectWindowRedrawTest, ANeighbourChangingInAnEffectsReachLeavesTheEffectAsAWholeRedrawDraws)
{
    for (const Scene &t_scene : kScenes)
        for (bool t_cached : {false, true})
            for (double t_scale : {1.0, 2.0})
            {
                SCOPED_TRACE(std::string(t_scene.name) + (t_cached ? ", tile cache" : ", direct") +
                             (t_scale == 2.0 ? ", scale 2" : ", scale 1"));
                TsStack *t_stack = Build(t_scene);
                ASSERT_NE(t_stack, nullptr);
                if (t_cached)
                    t_stack->view_setcompositortype(kTsTileCacheCompositorTypeSoftware);
                t_stack->open();
                ASSERT_NE(t_stack->getwindow(), nullptr);
                TsExecContext t_ctxt;
                t_stack->SetScaleFactor(t_ctxt, t_scale);
                // Paints the whole card at the new scale first. Without this the neighbour's
                // change would be drawn as part of that first full picture, and no partial redraw
                // would be tested.
                Update();

                // The neighbour turns transparent: only its area is drawn
                // again, and the effect shows through it.
                m_neighbour->setflag(false, kTsObjectFlagOpaque);
                m_neighbour->layer_redrawall();
                Update();
                std::vector<uint32_t> t_part = Pixels(t_stack);
                t_stack->dirtyall();
                Update();
                std::vector<uint32_t> t_whole = Pixels(t_stack);
                // Two failed reads would both be empty and compare equal, so an empty picture has
                // to fail here.
                ASSERT_FALSE(t_whole.empty());
                ASSERT_EQ(t_part.size(), t_whole.size());
                // 80 is the stack width set in Build; the two must change together.
                uint32_t t_width = uint32_t(80 * t_scale);
                // Something of the effect shows where the neighbour was.
                const TsRectangle &n = t_scene.neighbour;
                // For the first scene the middle is (47, 17): index 17 * 80 + 47 = 1407 at scale
                // 1, and 34 * 160 + 94 = 5534 at scale 2.
                size_t t_middle = size_t((n.y + n.height / 2) * t_scale) * t_width + size_t((n.x + n.width / 2) * t_scale);
                // White would mean the effect is missing there, and green that the neighbour is
                // still drawn; in either case two equal pictures would prove nothing.
                EXPECT_NE(t_whole[t_middle], 0xFFFFFFFFu);
                EXPECT_NE(t_whole[t_middle], 0xFF00FF00u);
                uint32_t t_wrong = 0;
                size_t t_first = 0;
                // The count goes up only where the pixels differ, and the test against 0 keeps the
                // first such index. With no difference t_first stays 0.
                for (size_t i = 0; i < t_whole.size(); i++)
                    if (t_part[i] != t_whole[i] && t_wrong++ == 0)
                        t_first = i;
                EXPECT_EQ(t_wrong, 0u) << "first at (" << t_first % t_width << ", " << t_first / t_width << "): "
                                       << std::hex << t_part[t_first] << " for " << t_whole[t_first];
                t_stack->close();
            }
}
