// An image shown in a field's text, over the headless backend: the field
// registers with the image when its text opens the image, hears when the
// image's pixels change and stays registered, and when the image goes its
// text forgets it and lays out again without it.

#include "tests/support/desktop_engine.h"

#include "images/image_control.h"
#include "objects/card.h"
#include "text/block.h"
#include "text/field.h"
#include "text/paragraph.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

const char *const kScript = R"(script "FieldImage"
global gLog
on openStack
  create image "pic"
  set the rect of image "pic" to 0,0,20,30
  put empty into tData
  repeat 600 times
    put numToByte(255) & numToByte(255) & numToByte(0) & numToByte(0) after tData
  end repeat
  set the imageData of image "pic" to tData
  create field "f"
  set the rect of field "f" to 0,0,180,80
  put "ab" into field "f"
  set the imageSource of char 1 of field "f" to the id of image "pic"
end openStack
on report
  put "" & the formattedWidth of char 1 of field "f" into gLog
end report
)";

} // namespace

class FieldImageTest : public ts_test::DesktopEngineTest
{
protected:
    void SetUp() override
    {
        m_stack = OpenInWindow(kScript, "field_image_test", TsRectangle{100, 120, 200, 100}, false);
        ASSERT_NE(m_stack, nullptr);
    }

    std::string Report()
    {
        m_stack->message(TsNAME("report"), nullptr);
        Drain();
        return ts_test::GlobalText("gLog");
    }

    TsStack *m_stack = nullptr;
};

TEST_F(FieldImageTest, TheFieldHearsOfTheImageAndForgetsItWhenItGoes)
{
    TsAutoStringRef t_pic, t_f;
    ASSERT_TRUE(TsStringCreateWithCString("pic", t_pic.Out()));
    ASSERT_TRUE(TsStringCreateWithCString("f", t_f.Out()));
    auto *t_image = static_cast<TsImage *>(m_stack->getobjname(kTsObjectTypeImage, t_pic.Get()));
    auto *t_field = static_cast<TsField *>(m_stack->getobjname(kTsObjectTypeField, t_f.Get()));
    ASSERT_NE(t_image, nullptr);
    ASSERT_NE(t_field, nullptr);
    ASSERT_NE(t_field->getparagraphs(), nullptr);
    TsBlock *t_block = t_field->getparagraphs()->getblocks();
    ASSERT_NE(t_block, nullptr);
    ASSERT_EQ(t_block->getimage(), t_image);
    // The image's width is the first character's.
    EXPECT_EQ(Report(), "20");

    // A change of pixels keeps the field registered: a second change still
    // reaches it, and it still shows the image.
    t_image->flip(true);
    t_image->flip(true);
    EXPECT_EQ(t_block->getimage(), t_image);

    // The image going (as its destruction tells): the text forgets it and
    // the character is measured as the letter it is (this harness loads no
    // fonts, so as nothing wide), no longer as the image.
    t_image->notifyneeds(true);
    t_block = t_field->getparagraphs()->getblocks();
    EXPECT_EQ(t_block->getimage(), nullptr);
    EXPECT_NE(Report(), "20");
}
