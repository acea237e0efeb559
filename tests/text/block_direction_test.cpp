// A right-to-left run measures as HarfBuzz shapes it, in its own direction
// (Arabic joins and ligates), so that the text after it starts where the
// run's drawing ends: the font's measure in each direction and a laid-out
// block of Arabic, against hb-shape on the same font file. Measuring leaves
// a native text native (its storage decides how it is saved).

#include "block_support.h"

#include "text/block.h"
#include "text/font.h"
#include "text/paragraph.h"

using namespace block_test;

namespace
{

class BlockDirectionTest : public FontedTest
{
};

TEST_F(BlockDirectionTest, ArabicMeasuresAsShapedRightToLeft)
{
    if (IsSkipped() || !HaveShaper())
        GTEST_FAIL() << "hb-shape is not installed";
    // "salaam": seen, lam-alef (one ligature) and meem.
    const std::u16string kArabic = u"\u0633\u0644\u0627\u0645";
    const char *kArabicUtf8 = "\xd8\xb3\xd9\x84\xd8\xa7\xd9\x85";
    double t_expected = Shaped(kArabicUtf8);
    ASSERT_GT(t_expected, 0);

    TestParagraph p(kArabic);
    TsStringRef t_text = p.paragraph.GetInternalStringRef();
    const TsGAffineTransform t_identity = TsGAffineTransformMakeIdentity();
    EXPECT_NEAR(TsFontMeasureTextSubstringFloat(p.font, t_text, TsRangeMake(0, 4), t_identity, true), t_expected,
                0.05);

    // The paragraph's block is right to left once its levels are resolved,
    // and its width is the shaped one.
    p.paragraph.resolvetextdirections();
    TsBlock *t_block = p.block(0);
    ASSERT_TRUE(t_block->is_rtl());
    EXPECT_NEAR(t_block->getwidth(nullptr, 0), t_expected, 0.05);
}

TEST_F(BlockDirectionTest, MeasuringLeavesNativeTextNative)
{
    if (IsSkipped() || !HaveShaper())
        GTEST_FAIL() << "hb-shape is not installed";
    TestParagraph p(u"plain words here", {6});
    TsStringRef t_text = p.paragraph.GetInternalStringRef();
    ASSERT_TRUE(TsStringIsNative(t_text));
    EXPECT_NEAR(p.block(0)->getwidth(nullptr, 0), Shaped("plain "), 0.05);
    EXPECT_NEAR(p.block(1)->getwidth(nullptr, 0), Shaped("words here"), 0.15);
    const TsGAffineTransform t_identity = TsGAffineTransformMakeIdentity();
    EXPECT_NEAR(TsFontMeasureTextSubstringFloat(p.font, t_text, TsRangeMake(6, 5), t_identity), Shaped("words"),
                0.05);
    EXPECT_TRUE(TsStringIsNative(p.paragraph.GetInternalStringRef()));
}

} // namespace
