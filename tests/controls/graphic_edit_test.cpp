// The edit tools under the pointer: a vertex of the polygon tool dragged
// (both ends of a closed run together), the gradient tool's origin, primary
// and secondary points dragged with and without Shift.

#include "controls/graphic.h"

#include "graphic_support.h"
#include "objects/card.h"
#include "objects/object_globals.h"
#include "objects/stack.h"
#include "objects/stack_list.h"

using namespace controls_test;

namespace
{

class GraphicEditTest : public GraphicTest
{
protected:
    void SetUp() override
    {
        GraphicTest::SetUp();
        m_stack = new TsStack;
        m_card = new TsCard;
        m_card->setparent(m_stack);
        m_card->setrect({0, 0, 200, 200});
        m_graphic = new TsGraphic;
        m_graphic->setparent(m_card);
        m_graphic->setrect({0, 0, 100, 100});
    }
    void TearDown() override
    {
        Tsmodifierstate = 0;
        delete m_graphic;
        m_card->destroy();
        m_stack->destroy();
        GraphicTest::TearDown();
    }
    // A press at ([p_x], [p_y]), a move to ([p_to_x], [p_to_y]) and the release.
    void Drag(int32_t p_x, int32_t p_y, int32_t p_to_x, int32_t p_to_y)
    {
        m_graphic->mfocus(p_x, p_y);
        EXPECT_TRUE(m_graphic->mdown(1));
        EXPECT_TRUE(m_graphic->mfocus(p_to_x, p_to_y));
        EXPECT_TRUE(m_graphic->mup(1, false));
    }
    std::string Points() { return GetText(*m_graphic, kTsPropertyPoints); }

    TsStack *m_stack = nullptr;
    TsCard *m_card = nullptr;
    TsGraphic *m_graphic = nullptr;
};

TEST_F(GraphicEditTest, APolygonVertexFollowsTheDrag)
{
    ASSERT_TRUE(SetText(*m_graphic, kTsPropertyStyle, "polygon"));
    ASSERT_TRUE(SetText(*m_graphic, kTsPropertyPoints, "20,20\n80,20\n50,70"));
    ASSERT_TRUE(SetText(*m_graphic, kTsPropertyEditMode, "polygon"));
    TsEditTool *t_tool = m_graphic->getedittool();
    ASSERT_NE(t_tool, nullptr);
    EXPECT_EQ(t_tool->handle_under_point(81, 22), 1);
    EXPECT_EQ(t_tool->handle_under_point(60, 60), -1);
    // A press 1 right of the vertex keeps that offset while dragging.
    Drag(81, 20, 91, 40);
    EXPECT_EQ(Points(), "20,20\n90,40\n50,70");
    EXPECT_EQ(GetText(*m_graphic, kTsPropertyRectangle), "19,19,91,71");
}

TEST_F(GraphicEditTest, BothEndsOfAClosedRunMoveTogether)
{
    ASSERT_TRUE(SetText(*m_graphic, kTsPropertyStyle, "polygon"));
    ASSERT_TRUE(SetText(*m_graphic, kTsPropertyPoints, "20,20\n80,20\n50,70\n20,20"));
    ASSERT_TRUE(SetText(*m_graphic, kTsPropertyEditMode, "polygon"));
    Drag(20, 20, 10, 30);
    EXPECT_EQ(Points(), "10,30\n80,20\n50,70\n10,30");
}

TEST_F(GraphicEditTest, GradientPointsDragWithAndWithoutShift)
{
    ASSERT_TRUE(SetText(*m_graphic, kTsPropertyFillGradient, "linear", "type"));
    ASSERT_TRUE(SetText(*m_graphic, kTsPropertyFillGradient, "50,50", "from"));
    ASSERT_TRUE(SetText(*m_graphic, kTsPropertyFillGradient, "80,50", "to"));
    ASSERT_TRUE(SetText(*m_graphic, kTsPropertyFillGradient, "50,70", "via"));
    ASSERT_TRUE(SetText(*m_graphic, kTsPropertyEditMode, "fillgradient"));
    auto t_points = [&] {
        return GetText(*m_graphic, kTsPropertyFillGradient, "from") + " " +
               GetText(*m_graphic, kTsPropertyFillGradient, "to") + " " +
               GetText(*m_graphic, kTsPropertyFillGradient, "via");
    };
    // The origin moves the whole gradient.
    Drag(50, 50, 55, 45);
    EXPECT_EQ(t_points(), "55,45 85,45 55,65");
    // With Shift only the origin.
    Tsmodifierstate = 1;
    Drag(55, 45, 50, 50);
    EXPECT_EQ(t_points(), "50,50 85,45 55,65");
    Tsmodifierstate = 0;
    // Reset, then turn the primary point a quarter turn: the secondary
    // turns with it about the origin, a = (30, 0), b = (0, 20).
    ASSERT_TRUE(SetText(*m_graphic, kTsPropertyFillGradient, "80,50", "to"));
    ASSERT_TRUE(SetText(*m_graphic, kTsPropertyFillGradient, "50,70", "via"));
    Drag(80, 50, 50, 80);
    EXPECT_EQ(t_points(), "50,50 50,80 30,50");
    // With Shift the secondary stays.
    Tsmodifierstate = 1;
    Drag(50, 80, 50, 90);
    EXPECT_EQ(t_points(), "50,50 50,90 30,50");
    Tsmodifierstate = 0;
    // The secondary point alone.
    Drag(30, 50, 20, 40);
    EXPECT_EQ(t_points(), "50,50 50,90 20,40");
}

TEST_F(GraphicEditTest, AGradientDragMarksAWatchedGraphic)
{
    ASSERT_TRUE(SetText(*m_graphic, kTsPropertyFillGradient, "linear", "type"));
    ASSERT_TRUE(SetText(*m_graphic, kTsPropertyFillGradient, "50,50", "from"));
    ASSERT_TRUE(SetText(*m_graphic, kTsPropertyEditMode, "fillgradient"));
    // Unwatched: no mark, the global untouched.
    Tsobjectpropertieschanged = false;
    Drag(50, 50, 55, 45);
    EXPECT_EQ(m_graphic->getauxflags() & 0x30, 0);
    EXPECT_FALSE(Tsobjectpropertieschanged);
    // Watched: the press sets 0x10, the release 0x20, each the global.
    m_graphic->setauxflags(true, kTsObjectAuxFlagReportsChanges);
    m_graphic->mfocus(55, 45);
    EXPECT_TRUE(m_graphic->mdown(1));
    EXPECT_EQ(m_graphic->getauxflags() & 0x30, 0x10);
    EXPECT_TRUE(Tsobjectpropertieschanged);
    Tsobjectpropertieschanged = false;
    EXPECT_TRUE(m_graphic->mup(1, false));
    EXPECT_EQ(m_graphic->getauxflags() & 0x30, 0x30);
    EXPECT_TRUE(Tsobjectpropertieschanged);
    Tsobjectpropertieschanged = false;
}

} // namespace
