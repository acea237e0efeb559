// A button's icon: the image of its id found in the button's stack and
// drawn centred in the content area (the rectangle less the margins), its
// pixels where the image's pixels are; placed by its gravity; the icon for
// the hilite state; and a button whose image went away drawing without it.

#include "controls/button.h"

#include "images/image_control.h"
#include "objects/card.h"
#include "objects/object_globals.h"
#include "objects/stack.h"
#include "rendering_support.h"
#include "script/exec_context.h"
#include "support.h"

#include <gtest/gtest.h>

namespace
{

constexpr uint32_t kWhite = 0xFFFFFFFF;
// The icon's pixels, row by row: 3 wide, 2 high.
constexpr uint32_t kIcon[6] = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFF00, 0xFF00FFFF, 0xFFFF00FF};
constexpr uint32_t kHilite[6] = {0xFF102030, 0xFF102030, 0xFF102030, 0xFF102030, 0xFF102030, 0xFF102030};

class ButtonIconTest : public controls_test::ControlsTest
{
protected:
    void SetUp() override
    {
        ControlsTest::SetUp();
        m_stack = new TsStack;
        m_card = new TsCard;
        m_card->setparent(m_stack);
        m_card->setrect({0, 0, 40, 30});
        m_button = new TsButton;
        m_button->setparent(m_card);
        m_button->setrect({0, 0, 40, 30});
        m_button->setflag(false, kTsButtonFlagShowName);
        m_button->setflag(false, kTsButtonFlagThreeD);
        m_button->setflag(false, kTsButtonFlagShowBorder);
        m_button->setflag(false, kTsButtonFlagOpaque);
        m_button->setflag(false, kTsButtonFlagHiliteFill);
        m_button->setflag(false, kTsButtonFlagHiliteBorder);
    }
    void TearDown() override
    {
        while (m_button->getopencount() != 0)
            m_button->close();
        delete m_button;
        for (TsImage *t_image : m_images)
            if (t_image != nullptr)
            {
                m_stack->removecontrol(t_image);
                delete t_image;
            }
        m_card->destroy();
        m_stack->destroy();
        ControlsTest::TearDown();
    }
    // A hidden image of id [p_id] in the stack showing [p_pixels] (3 × 2).
    TsImage *MakeImage(uint32_t p_id, const uint32_t *p_pixels)
    {
        TsImage *t_image = new TsImage;
        t_image->setid(p_id);
        t_image->setparent(m_stack);
        t_image->setrect({100, 100, 3, 2});
        EXPECT_TRUE(TsImageSetControlPixels(t_image, p_pixels, 3, 2, 0, 0));
        m_stack->appendcontrol(t_image);
        m_images.push_back(t_image);
        return t_image;
    }
    void SetIcon(TsButtonIcon p_slot, uint32_t p_id)
    {
        TsExecContext t_ctxt;
        TsInterfaceButtonIcon t_icon{};
        t_icon.kind = 0;
        t_icon.id = p_id;
        m_button->SetIconOf(t_ctxt, p_slot, t_icon);
    }
    // Draws the button on white; expects [p_pixels] (3 × 2) with its top
    // left at ([p_x], [p_y]) and white everywhere else.
    void ExpectDrawn(const uint32_t *p_pixels, int32_t p_x, int32_t p_y)
    {
        TsTestCanvas t_canvas(40, 30, kWhite);
        m_button->draw(t_canvas.context, {0, 0, 40, 30}, false, false);
        for (int32_t y = 0; y < 30; y++)
            for (int32_t x = 0; x < 40; x++)
            {
                bool t_inside = p_pixels != nullptr && x >= p_x && x < p_x + 3 && y >= p_y && y < p_y + 2;
                uint32_t t_want = t_inside ? p_pixels[(y - p_y) * 3 + (x - p_x)] : kWhite;
                ASSERT_EQ(t_canvas.pixel(uint32_t(x), uint32_t(y)), t_want) << "at " << x << "," << y;
            }
    }

    TsStack *m_stack = nullptr;
    TsCard *m_card = nullptr;
    TsButton *m_button = nullptr;
    std::vector<TsImage *> m_images;
};

TEST_F(ButtonIconTest, TheIconIsDrawnCentredInTheContentArea)
{
    MakeImage(1001, kIcon);
    SetIcon(kTsButtonIconIcon, 1001);
    m_button->open();
    // Equal margins: the centre is (20, 15), the 3 × 2 image starts at
    // (20 - 3 / 2, 15 - 2 / 2).
    ExpectDrawn(kIcon, 19, 14);
    // Margins 2 left, 10 right, 4 top, 6 bottom: centre (2 + 28 / 2,
    // 4 + 20 / 2) = (16, 14).
    TsExecContext t_ctxt;
    m_button->SetLeftMargin(t_ctxt, 2);
    m_button->SetRightMargin(t_ctxt, 10);
    m_button->SetTopMargin(t_ctxt, 4);
    m_button->SetBottomMargin(t_ctxt, 6);
    ExpectDrawn(kIcon, 15, 13);
}

TEST_F(ButtonIconTest, TheHiliteIconShowsWhileHilited)
{
    MakeImage(1001, kIcon);
    MakeImage(1002, kHilite);
    SetIcon(kTsButtonIconIcon, 1001);
    SetIcon(kTsButtonIconHilite, 1002);
    m_button->open();
    ExpectDrawn(kIcon, 19, 14);
    m_button->resethilite(0, 1);
    ExpectDrawn(kHilite, 19, 14);
    m_button->resethilite(0, 0);
    ExpectDrawn(kIcon, 19, 14);
}

TEST_F(ButtonIconTest, AnIdWithNoImageDrawsNoIcon)
{
    SetIcon(kTsButtonIconIcon, 4242);
    m_button->open();
    ExpectDrawn(nullptr, 0, 0);
}

TEST_F(ButtonIconTest, AButtonWhoseImageWasDeletedDrawsWithoutIt)
{
    TsImage *t_image = MakeImage(1001, kIcon);
    SetIcon(kTsButtonIconIcon, 1001);
    m_button->open();
    ExpectDrawn(kIcon, 19, 14);
    // The image leaves the stack and is freed: the button must not touch it.
    m_stack->removecontrol(t_image);
    m_images[0] = nullptr;
    delete t_image;
    ExpectDrawn(nullptr, 0, 0);
    m_button->reseticon();
    ExpectDrawn(nullptr, 0, 0);
    // A new image of the same id is found again.
    MakeImage(1001, kHilite);
    ExpectDrawn(kHilite, 19, 14);
}

// The gravity box is the rectangle less the margins and the border width.
TEST_F(ButtonIconTest, GravityPlacesTheIconInTheBoxLessMarginsAndBorder)
{
    MakeImage(1001, kIcon);
    SetIcon(kTsButtonIconIcon, 1001);
    TsExecContext t_ctxt;
    m_button->SetLeftMargin(t_ctxt, 2);
    m_button->SetRightMargin(t_ctxt, 2);
    m_button->SetTopMargin(t_ctxt, 2);
    m_button->SetBottomMargin(t_ctxt, 2);
    m_button->open();
    int32_t bw = int32_t(m_button->getborderwidth());
    // Box: x 2 + bw, width 36 - 2 bw; y 2 + bw, height 26 - 2 bw.
    m_button->SetIconGravity(t_ctxt, 8); // bottomRight
    ExpectDrawn(kIcon, 2 + bw + (36 - 2 * bw) - 3, 2 + bw + (26 - 2 * bw) - 2);
    m_button->SetIconGravity(t_ctxt, 2); // top
    ExpectDrawn(kIcon, 2 + bw + (36 - 2 * bw) / 2 - 1, 2 + bw);
    m_button->SetIconGravity(t_ctxt, 5); // topLeft
    ExpectDrawn(kIcon, 2 + bw, 2 + bw);
    // resize: scaled to fill the box, its corner pixels at the box's corners.
    m_button->SetIconGravity(t_ctxt, 10);
    TsTestCanvas t_canvas(40, 30, kWhite);
    m_button->draw(t_canvas.context, {0, 0, 40, 30}, false, false);
    EXPECT_EQ(t_canvas.pixel(uint32_t(2 + bw + 1), uint32_t(2 + bw + 1)), kIcon[0]);
    EXPECT_EQ(t_canvas.pixel(uint32_t(37 - bw - 2), uint32_t(27 - bw - 2)), kIcon[5]);
    EXPECT_EQ(t_canvas.pixel(uint32_t(2 + bw - 1), uint32_t(2 + bw - 1)), kWhite);
    EXPECT_EQ(t_canvas.pixel(uint32_t(37 - bw + 1), uint32_t(27 - bw + 1)), kWhite);
}

} // namespace
