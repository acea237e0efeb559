// The Text module over the graphics library's font services: the family
// list holds the installed DejaVu fonts, styles follow a family's faces,
// measuring answers in each form and fails on a mode of no form, in the
// font, size and style an object sets or inherits from its owners; with no
// services installed nothing is known and nothing can be measured.

#include "support.h"

#include "exec/exec_text.h"
#include "graphics/graphics.h"
#include "objects/control_kinds.h"
#include "objects/object_value_types.h"
#include "objects/stack.h"

using namespace exec_test;

namespace
{

const TsTextFontServices kGraphicsFonts = {TsGFontListEnumerateFamilies, TsGFontListGetFaces, TsGMeasureTextInFamily};

class TextModuleTest : public ExecTest
{
protected:
    void SetUp() override
    {
        ExecTest::SetUp();
        ASSERT_TRUE(TsGraphicsInitialize());
        TsTextSetFontServices(&kGraphicsFonts);
    }
    void TearDown() override
    {
        TsTextSetFontServices(nullptr);
        // Fontconfig's configuration goes with the library, so that nothing
        // of it is left behind.
        TsGraphicsFinalize();
        ExecTest::TearDown();
    }

    std::string Measure(const char *p_text, const char *p_mode, bool &r_failed, TsObject *p_object = nullptr)
    {
        TsExecContext ctxt;
        TsStringRef t_result = nullptr;
        TsTextEvalMeasureText(ctxt, p_object, Str(p_text), p_mode == nullptr ? nullptr : Str(p_mode), false, t_result);
        r_failed = ctxt.GetExecStat() == ES_ERROR;
        std::string t_text = t_result != nullptr ? Text(t_result) : std::string();
        TsValueRelease(t_result);
        return t_text;
    }
};

TEST_F(TextModuleTest, FontNamesListTheInstalledFamiliesOneALine)
{
    TsExecContext ctxt;
    TsStringRef t_names = nullptr;
    TsTextEvalFontNames(ctxt, Str(""), t_names);
    ASSERT_NE(t_names, nullptr);
    std::string t_list = "\n" + Text(t_names) + "\n";
    TsValueRelease(t_names);
    EXPECT_NE(t_list.find("\nDejaVu Sans\n"), std::string::npos) << t_list;
}

TEST_F(TextModuleTest, FontStylesFollowTheFamilysFaces)
{
    const struct
    {
        const char *name;
        const char *styles;
    } t_cases[] = {
        {"DejaVu Sans", "plain\nbold\nitalic\nbold-italic"},
        {"DejaVu Sans,Bold", "plain\nbold\nitalic\nbold-italic"}, // cut at the comma
        {"No Such Family Of Tests", ""},
    };
    for (const auto &t_case : t_cases)
    {
        TsExecContext ctxt;
        TsStringRef t_styles = nullptr;
        TsTextEvalFontStyles(ctxt, Str(t_case.name), 12, t_styles);
        ASSERT_NE(t_styles, nullptr) << t_case.name;
        EXPECT_EQ(Text(t_styles), t_case.styles) << t_case.name;
        TsValueRelease(t_styles);
    }
}

TEST_F(TextModuleTest, MeasureTextInEachForm)
{
    bool t_failed = false;
    int t_width = std::stoi(Measure("Hello", nullptr, t_failed));
    EXPECT_FALSE(t_failed);
    EXPECT_GT(t_width, 10);
    EXPECT_EQ(Measure("Hello", "WIDTH", t_failed), std::to_string(t_width));
    std::string t_size = Measure("Hello", "size", t_failed);
    EXPECT_EQ(t_size.substr(0, t_size.find(',')), std::to_string(t_width));
    // An empty text in bounds mode is 0 wide: left 0, top above the
    // baseline, right 0.
    std::string t_bounds = Measure("", "bounds", t_failed);
    EXPECT_FALSE(t_failed);
    EXPECT_EQ(t_bounds.substr(0, 2), "0,");
    EXPECT_NE(t_bounds.find(",-"), std::string::npos) << t_bounds;
    EXPECT_NE(t_bounds.find(",0,"), std::string::npos) << t_bounds;
    EXPECT_GT(std::stoi(Measure("WWWW", nullptr, t_failed)), std::stoi(Measure("i", nullptr, t_failed)));
    Measure("Hello", "height", t_failed);
    EXPECT_TRUE(t_failed);
}

TEST_F(TextModuleTest, ObjectsMeasureInTheFontTheyInherit)
{
    // A button on a stack: the stack names a monospaced font at 24 points.
    TsStack *t_stack = new TsStack;
    TsOpaqueButton *t_button = new TsOpaqueButton;
    t_button->setparent(t_stack);
    TsNameRef t_mono = nullptr;
    ASSERT_TRUE(TsNameCreateWithCString("DejaVu Sans Mono", t_mono));
    ASSERT_TRUE(t_stack->setfontattrs(kTsFontAttrsName | kTsFontAttrsSize, t_mono, 24, 0));
    TsValueRelease(t_mono);

    bool t_failed = false;
    auto t_width = [&](const char *p_text, TsObject *p_object) {
        return std::stoi(Measure(p_text, nullptr, t_failed, p_object));
    };
    // Every character of a monospaced font is as wide as any other.
    EXPECT_EQ(t_width("iiii", t_button), t_width("WWWW", t_button));
    int t_at_24 = t_width("iiii", t_button);
    // The button's own size wins over the stack's; the font still comes
    // from the stack.
    ASSERT_TRUE(t_button->setfontattrs(kTsFontAttrsSize, nullptr, 12, 0));
    int t_at_12 = t_width("iiii", t_button);
    EXPECT_EQ(t_width("iiii", t_button), t_width("WWWW", t_button));
    EXPECT_NEAR(t_at_24, 2 * t_at_12, 2);
    // Bold measures in the family's bold face, wider in a proportional
    // family.
    TsNameRef t_sans = nullptr;
    ASSERT_TRUE(TsNameCreateWithCString("DejaVu Sans", t_sans));
    ASSERT_TRUE(t_button->setfontattrs(kTsFontAttrsName, t_sans, 0, 0));
    TsValueRelease(t_sans);
    EXPECT_NE(t_width("iiii", t_button), t_width("WWWW", t_button));
    int t_plain = t_width("Hello", t_button);
    ASSERT_TRUE(t_button->setfontattrs(kTsFontAttrsStyle, nullptr, 0, kTsTextStyleWeightBold));
    EXPECT_GT(t_width("Hello", t_button), t_plain);
    EXPECT_FALSE(t_failed);
    t_button->setparent(nullptr);
    delete t_button;
    t_stack->destroy();
    TsObjectFreeDeleted();
}

TEST_F(TextModuleTest, WithoutServicesNothingIsKnown)
{
    TsTextSetFontServices(nullptr);
    TsExecContext ctxt;
    TsStringRef t_names = nullptr, t_styles = nullptr;
    TsTextEvalFontNames(ctxt, Str(""), t_names);
    TsTextEvalFontStyles(ctxt, Str("DejaVu Sans"), 12, t_styles);
    EXPECT_EQ(Text(t_names), "");
    EXPECT_EQ(Text(t_styles), "");
    TsValueRelease(t_names);
    TsValueRelease(t_styles);
    bool t_failed = false;
    Measure("Hello", nullptr, t_failed);
    EXPECT_TRUE(t_failed);
}

} // namespace
