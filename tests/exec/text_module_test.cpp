// The Text module over the graphics library's font services: the family
// list holds the installed DejaVu fonts, styles follow a family's faces,
// measuring answers in each form and fails on a mode of no form; with no
// services installed nothing is known and nothing can be measured.

#include "support.h"

#include "exec/exec_text.h"
#include "graphics/graphics.h"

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

    std::string Measure(const char *p_text, const char *p_mode, bool &r_failed)
    {
        TsExecContext ctxt;
        TsStringRef t_result = nullptr;
        TsTextEvalMeasureText(ctxt, nullptr, Str(p_text), p_mode == nullptr ? nullptr : Str(p_mode), false, t_result);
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
