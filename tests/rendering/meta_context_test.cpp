// The recording context of printing: marks share their state records until
// the state changes, groups are made only when they change the drawing,
// images needing an ink or opacity are wrapped in a group, and the replay
// hands drawable marks to the device and composites the others over their
// clip, skipping empty ones.

#include "rendering/legacy_path.h"
#include "rendering/meta_context.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

// A meta context whose device draws every mark kind but those listed in
// [refused], and logs what it was asked to do.
class LoggingMetaContext : public TsMetaContext
{
public:
    explicit LoggingMetaContext(const TsRectangle &p_rect) : TsMetaContext(p_rect) {}
    // Kinds listed here make candomark answer false; while the list is empty the device draws
    // every mark itself.
    std::vector<uint32_t> refused;
    std::vector<std::string> log;

protected:
    // The answer picks the mark's route in the replay: true leads to domark, false to
    // begincomposite and endcomposite.
    bool candomark(TsMark *p_mark) override
    {
        for (uint32_t t_kind : refused)
            if (t_kind == p_mark->kind)
                return false;
        return true;
    }
    void domark(TsMark *p_mark) override
    {
        // Logged before a group's children are replayed, so a group's entry comes ahead of theirs.
        log.push_back("draw " + std::to_string(p_mark->kind));
        if (p_mark->kind == kTsMarkKindGroup)
            executegroup(static_cast<TsGroupMark *>(p_mark));
    }
    // Makes a raster the size of the clip and lends it to the replay through r_context. m_raster
    // keeps the reference, which endcomposite gives back.
    bool begincomposite(const TsRectangle &p_rect, TsGContextRef &r_context) override
    {
        log.push_back("composite " + std::to_string(p_rect.x) + "," + std::to_string(p_rect.y) + "," + std::to_string(p_rect.width) +
                      "," + std::to_string(p_rect.height));
        // The comma expression runs only if the context was created, so r_context is left
        // untouched on failure and false is returned.
        return TsGContextCreate(p_rect.width, p_rect.height, true, m_raster) && (r_context = m_raster, true);
    }
    void endcomposite(bool p_drawn) override
    {
        // The two texts let a test tell a composite that was drawn from one that was given up.
        log.push_back(p_drawn ? "end composite" : "no composite");
        // The raster is released whether or not anything was drawn, since begincomposite makes a
        // new one each time.
        TsGContextRelease(m_raster);
        m_raster = nullptr;
    }

private:
    // Set only between begincomposite and endcomposite, so one composite must end before the next
    // begins.
    TsGContextRef m_raster = nullptr;
};

// The children of the root group, in order.
std::vector<TsMark *> RootMarks(TsMetaContext &p_context)
{
    // Follows the sibling links only, so a group counts as one mark and its children are not
    // listed. The pointers still belong to the context and must not outlive it.
    std::vector<TsMark *> t_marks;
    for (TsMark *t_mark = p_context.getroot()->first; t_mark != nullptr; t_mark = t_mark->next)
        t_marks.push_back(t_mark);
    return t_marks;
}

TsColor Colour(uint16_t p_red, uint16_t p_green, uint16_t p_blue)
{
    // The braces zero whatever other fields the colour has, so that two colours differ only in the
    // components given.
    TsColor t_colour{};
    t_colour.red = p_red;
    t_colour.green = p_green;
    t_colour.blue = p_blue;
    return t_colour;
}

const TsRectangle kArea{0, 0, 200, 100};

TEST(MetaContext, MarksDrawnWithoutAChangeShareOneFillAndAChangeKeepsTheOldColour)
{
    LoggingMetaContext t_context(kArea);
    t_context.setforeground(Colour(65535, 0, 0));
    t_context.fillrect(TsRectangle{0, 0, 10, 10});
    t_context.fillrect(TsRectangle{20, 0, 10, 10});
    // The first two marks already point at the red record, so this change must start a new one;
    // writing into the old record would turn them blue.
    t_context.setforeground(Colour(0, 0, 65535));
    t_context.fillrect(TsRectangle{40, 0, 10, 10});
    std::vector<TsMark *> t_marks = RootMarks(t_context);
    ASSERT_EQ(t_marks.size(), 3u);
    EXPECT_EQ(t_marks[0]->fill, t_marks[1]->fill);
    EXPECT_NE(t_marks[1]->fill, t_marks[2]->fill);
    EXPECT_EQ(t_marks[0]->fill->colour.red, 65535);
    EXPECT_EQ(t_marks[2]->fill->colour.blue, 65535);
    EXPECT_EQ(t_marks[2]->fill->colour.red, 0);
    EXPECT_EQ(t_marks[0]->stroke, nullptr); // filled marks carry no stroke
}

TEST(MetaContext, DashesAfterAnOutlineStartANewStrokeFromTheDefaults)
{
    LoggingMetaContext t_context(kArea);
    // Width 4 and the round cap differ from the defaults expected below, so any value carried over
    // into the second stroke would show.
    t_context.setlineatts(4, kTsContextLineStyleSolid, kTsContextCapStyleRound, kTsContextJoinStyleMiter);
    t_context.drawline(0, 0, 10, 10);
    const uint8_t t_dashes[] = {3, 2};
    // Offset 1, then two lengths, 3 and 2. The first line already uses the current stroke, so the
    // dashes need a record of their own.
    t_context.setdashes(1, t_dashes, 2);
    t_context.drawline(0, 5, 10, 5);
    std::vector<TsMark *> t_marks = RootMarks(t_context);
    ASSERT_EQ(t_marks.size(), 2u);
    ASSERT_NE(t_marks[0]->stroke, t_marks[1]->stroke);
    EXPECT_EQ(t_marks[0]->stroke->width, 4);
    const TsMarkStroke &t_new = *t_marks[1]->stroke;
    EXPECT_EQ(t_new.width, 0);
    EXPECT_EQ(t_new.style, 0);
    EXPECT_EQ(t_new.cap, kTsContextCapStyleButt);
    EXPECT_EQ(t_new.join, kTsContextJoinStyleBevel);
    ASSERT_EQ(t_new.dash_count, 2);
    EXPECT_EQ(t_new.dashes[0], 3);
    EXPECT_EQ(t_new.dashes[1], 2);
    EXPECT_EQ(t_new.dash_offset, 1);
}

TEST(MetaContext, AGroupIsRecordedOnlyWhenItChangesTheDrawing)
{
    LoggingMetaContext t_context(kArea);
    // Nothing has changed the state yet, so this begin and end leave no group and the rectangle
    // lands directly in the root.
    t_context.begin(false);
    t_context.fillrect(TsRectangle{0, 0, 10, 10});
    t_context.end();
    t_context.setopacity(128);
    t_context.begin(false);
    t_context.fillrect(TsRectangle{0, 0, 10, 10});
    t_context.end();
    std::vector<TsMark *> t_marks = RootMarks(t_context);
    ASSERT_EQ(t_marks.size(), 2u);
    EXPECT_EQ(t_marks[0]->kind, kTsMarkKindRectangle);
    ASSERT_EQ(t_marks[1]->kind, kTsMarkKindGroup);
    // The cast is valid only because the kind was asserted just above.
    TsGroupMark *t_group = static_cast<TsGroupMark *>(t_marks[1]);
    EXPECT_EQ(t_group->opacity, 128);
    ASSERT_NE(t_group->first, nullptr);
    EXPECT_EQ(t_group->first->kind, kTsMarkKindRectangle);
}

TEST(MetaContext, AnOpaqueImageIsOneMarkAndAnInkWrapsItInAGroup)
{
    TsGContextRef t_pixels = nullptr;
    ASSERT_TRUE(TsGContextCreate(8, 8, false, t_pixels));
    TsGImageRef t_image = nullptr;
    ASSERT_TRUE(TsGContextCopyImage(t_pixels, t_image));
    // The image is used after its source context is gone, so it must not depend on that context.
    TsGContextRelease(t_pixels);
    ASSERT_TRUE(TsGImageIsOpaque(t_image));
    TsImageDescriptor t_descriptor{};
    t_descriptor.image = t_image;
    t_descriptor.x_scale = t_descriptor.y_scale = 1;
    {
        // The inner block destroys the context, and its marks with it, while the test still holds
        // its own reference to the image.
        LoggingMetaContext t_context(kArea);
        t_context.drawimage(t_descriptor, 0, 0, 8, 8, 10, 10);
        t_context.setfunction(kTsContextInkBlendMultiply);
        t_context.drawimage(t_descriptor, 0, 0, 8, 8, 30, 10);
        std::vector<TsMark *> t_marks = RootMarks(t_context);
        ASSERT_EQ(t_marks.size(), 2u);
        EXPECT_EQ(t_marks[0]->kind, kTsMarkKindImage);
        // The image's clip is its area within the context's.
        EXPECT_EQ(t_marks[0]->clip.x, 10);
        // The image spans 10 to 18, well inside the 200 wide area, so its width of 8 is not cut.
        EXPECT_EQ(t_marks[0]->clip.width, 8);
        ASSERT_EQ(t_marks[1]->kind, kTsMarkKindGroup);
        // The ink is held by the group, with the image mark as its child.
        EXPECT_EQ(static_cast<TsGroupMark *>(t_marks[1])->ink, kTsContextInkBlendMultiply);
        EXPECT_EQ(static_cast<TsGroupMark *>(t_marks[1])->first->kind, kTsMarkKindImage);
    }
    // The marks held their own references, and gave them back.
    TsGImageRelease(t_image);
}

TEST(MetaContext, ReplayDrawsWhatTheDeviceCanAndCompositesTheRestOverTheirClipSkippingEmptyClips)
{
    LoggingMetaContext t_context(kArea);
    t_context.refused = {kTsMarkKindArc};
    t_context.fillrect(TsRectangle{0, 0, 10, 10});
    // This clip lies wholly within the 200 by 100 area, so it reaches begincomposite unchanged as
    // 5,6,30,40.
    t_context.cliprect(TsRectangle{5, 6, 30, 40});
    t_context.fillarc(TsRectangle{0, 0, 50, 50}, 0, 90);
    // With a width of 0 the second arc has nothing to cover, and the log must show no trace of it,
    // not even "no composite".
    t_context.setclip(TsRectangle{5, 6, 0, 40});
    t_context.fillarc(TsRectangle{0, 0, 50, 50}, 0, 90);
    t_context.execute();
    // The 4 is the numeric kind of the rectangle mark, so renumbering the kinds changes this text.
    // The composited arc has no "draw" entry because domark is never called for it.
    EXPECT_EQ(t_context.log, (std::vector<std::string>{"draw 4", "composite 5,6,30,40", "end composite"}));
}

TEST(MetaContext, MarksReplayThroughTheDrawingInterfaceWithTheirState)
{
    LoggingMetaContext t_context(kArea);
    TsPath *t_path = TsPath::create_rectangle(TsRectangle{1, 2, 30, 40}, false);
    ASSERT_NE(t_path, nullptr);
    t_context.setforeground(Colour(100, 200, 300));
    t_context.fillpath(t_path, true);
    t_context.drawpath(t_path);
    // Released before the replay, so the recorded marks must not rely on the caller's reference.
    t_path->release();
    // Replayed into a second recorder, the marks come out the same.
    LoggingMetaContext t_copy(kArea);
    // The second recorder serves as the drawing target, so each mark's state has to pass through
    // the ordinary setters and drawing calls to reach it. False is the expected answer for a mark
    // that was replayed.
    for (TsMark *t_mark : RootMarks(t_context))
        EXPECT_FALSE(TsMetaContext::mark_indirect(&t_copy, t_mark, nullptr, kArea));
    std::vector<TsMark *> t_marks = RootMarks(t_copy);
    ASSERT_EQ(t_marks.size(), 2u);
    TsPathMark *t_filled = static_cast<TsPathMark *>(t_marks[0]);
    ASSERT_EQ(t_filled->kind, kTsMarkKindPath);
    EXPECT_TRUE(t_filled->evenodd);
    // The fill and the outline of the same path stay distinct in the copy: the first mark has no
    // stroke, the second must have one.
    EXPECT_EQ(t_filled->stroke, nullptr);
    EXPECT_EQ(t_filled->fill->colour.green, 200);
    EXPECT_NE(t_marks[1]->stroke, nullptr);
    EXPECT_EQ(static_cast<TsPathMark *>(t_marks[0])->point_count, static_cast<TsPathMark *>(RootMarks(t_context)[0])->point_count);
}

} // namespace
