// The template objects: one of each creatable kind after start-up, each
// without an owner and named as a template, found by its type code, and
// put back fresh by a reset, and all gone again after shut-down, also when
// memory runs out while they are made.

#include "support.h"

#include "objects/card.h"
#include "objects/group.h"
#include "objects/object.h"
#include "objects/stack.h"
#include "objects/control.h"
#include "objects/control_kinds.h"
#include "objects/templates.h"
#include "script/property_codes.h"
#include "tests/support/allocation_sweep.h"

using namespace objects_test;

namespace
{

// Each test makes its own templates, and this fixture takes them away again whatever the test left
// behind. Some tests have already freed them by then, so the teardown relies on freeing being
// repeatable.
class TemplatesTest : public ObjectsTest
{
protected:
    void TearDown() override
    {
        // Runs before the base teardown, which clears the globals; the templates are reached
        // through globals such as Tstemplatestack.
        TsObjectsFreeTemplates();
        ObjectsTest::TearDown();
    }
};

// The long name of [p_object].
std::string LongName(TsObject *p_object)
{
    // The name arrives as a reference this function must release, so its text is copied into a
    // std::string first. A failed lookup returns "<failed>", which matches no expected name and so
    // shows up in the caller's comparison.
    TsValueRef t_value = nullptr;
    if (!p_object->names(kTsPropertyLongName, t_value))
        return "<failed>";
    std::string t_text = ts_test::Text(static_cast<TsStringRef>(t_value));
    TsValueRelease(t_value);
    return t_text;
}

TEST_F(TemplatesTest, EveryKindHasATemplateOfItsTypeWithoutAnOwner)
{
    ASSERT_TRUE(TsObjectsCreateTemplates());
    const struct
    {
        uint32_t type;
        // Differs from the requested type in one row: asking for a background yields a template
        // whose own type is group.
        uint32_t made;    // the template's own type
        const char *name; // its long name
    } kKinds[] = {
        {kTsObjectTypeCard, kTsObjectTypeCard, "the templateCard"},
        {kTsObjectTypeGroup, kTsObjectTypeGroup, "the templateGroup"},
        {kTsObjectTypeBackground, kTsObjectTypeGroup, "the templateGroup"},
        {kTsObjectTypeButton, kTsObjectTypeButton, "the templateButton"},
        {kTsObjectTypeField, kTsObjectTypeField, "the templateField"},
        {kTsObjectTypeImage, kTsObjectTypeImage, "the templateImage"},
        {kTsObjectTypeGraphic, kTsObjectTypeGraphic, "the templateGraphic"},
        {kTsObjectTypeScrollbar, kTsObjectTypeScrollbar, "the templateScrollbar"},
        {kTsObjectTypePlayer, kTsObjectTypePlayer, "the templatePlayer"},
        {kTsObjectTypeEPS, kTsObjectTypeEPS, "the templateEPS"},
    };
    for (const auto &t_kind : kKinds)
    {
        // The group and background rows share a long name, so a failure traced as "the
        // templateGroup" can come from either.
        SCOPED_TRACE(t_kind.name);
        TsObject *t_template = TsObjectsGetTemplate(t_kind.type);
        // Asserted rather than expected, because the checks below dereference the pointer.
        ASSERT_NE(t_template, nullptr);
        EXPECT_EQ(t_template->gettype(), t_kind.made);
        EXPECT_EQ(t_template->getparent(), nullptr);
        EXPECT_EQ(t_template->getopencount(), 0u);
        EXPECT_EQ(LongName(t_template), t_kind.name);
    }
    ASSERT_NE(Tstemplatestack, nullptr);
    EXPECT_EQ(TsObjectsGetTemplate(kTsObjectTypeStack), Tstemplatestack);
    EXPECT_EQ(Tstemplatestack->getparent(), nullptr);
    EXPECT_EQ(Tstemplatestack->getcards(), nullptr);
    // A kind without a template gives null, not some default object; the video clip below does the
    // same.
    EXPECT_EQ(TsObjectsGetTemplate(kTsObjectTypeMagnify), nullptr);
    ASSERT_NE(Tstemplateaudioclip, nullptr);
    EXPECT_EQ(TsObjectsGetTemplate(kTsObjectTypeAudioClip), Tstemplateaudioclip);
    EXPECT_EQ(Tstemplateaudioclip->gettype(), kTsObjectTypeAudioClip);
    EXPECT_EQ(Tstemplateaudioclip->getparent(), nullptr);
    EXPECT_EQ(TsObjectsGetTemplate(kTsObjectTypeVideoClip), nullptr);
    ASSERT_NE(Tscopystring, nullptr);
    EXPECT_EQ(ts_test::Text(Tscopystring), "Copy of ");
}

TEST_F(TemplatesTest, FreeingLeavesNoneAndMayBeRepeated)
{
    ASSERT_TRUE(TsObjectsCreateTemplates());
    TsObjectsFreeTemplates();
    EXPECT_EQ(Tstemplatestack, nullptr);
    EXPECT_EQ(Tstemplatecard, nullptr);
    EXPECT_EQ(Tstemplatebutton, nullptr);
    EXPECT_EQ(Tscopystring, nullptr);
    EXPECT_EQ(TsObjectsGetTemplate(kTsObjectTypeField), nullptr);
    // The second call finds the globals already null and must cope with that. Creating again
    // afterwards shows that freeing leaves a state to start from.
    TsObjectsFreeTemplates();
    ASSERT_TRUE(TsObjectsCreateTemplates());
    EXPECT_NE(TsObjectsGetTemplate(kTsObjectTypeField), nullptr);
}

TEST_F(TemplatesTest, AResetPutsAFreshTemplateInPlaceAndQueuesTheOldOne)
{
    ASSERT_TRUE(TsObjectsCreateTemplates());
    // Kept only to compare addresses. The old button waits in the deletion queue while its
    // successor is made, so the new one cannot reuse its address.
    TsControl *t_old = Tstemplatebutton;
    t_old->setname_cstring("shaped");
    ASSERT_TRUE(TsObjectsResetTemplate(kTsObjectTypeButton));
    ASSERT_NE(Tstemplatebutton, t_old);
    EXPECT_EQ(Tstemplatebutton->gettype(), kTsObjectTypeButton);
    // "shaped" was set on the old button, so an empty name shows that nothing carried over.
    EXPECT_TRUE(TsNameIsEmpty(Tstemplatebutton->getname()));
    EXPECT_TRUE(TsObjectsResetTemplate(kTsObjectTypeBackground));
    EXPECT_TRUE(TsObjectsResetTemplate(kTsObjectTypeStack));
    EXPECT_TRUE(TsObjectsResetTemplate(kTsObjectTypeAudioClip));
    // The two kinds that have no template refuse a reset.
    EXPECT_FALSE(TsObjectsResetTemplate(kTsObjectTypeVideoClip));
    EXPECT_FALSE(TsObjectsResetTemplate(kTsObjectTypeMagnify));
    // The old templates go with the deletion queue.
    (void)TsObjectFreeDeleted();
}

#if TS_ALLOCATION_FAILURES

TEST_F(TemplatesTest, AFailingAllocationMakesNoneAndLeavesNothing)
{
    ts_test::SweepAllocationFailures("templates", true, [] {
        bool t_made = TsObjectsCreateTemplates();
        // Both flags are taken before the templates are freed below, since freeing nulls these
        // globals.
        bool t_all = Tstemplatestack != nullptr && Tstemplatefield != nullptr && Tscopystring != nullptr;
        bool t_none = Tstemplatestack == nullptr && Tstemplatefield == nullptr && Tscopystring == nullptr;
        if (!t_made)
            EXPECT_TRUE(t_none);
        // Called after a failed creation too, so every run of the sweep starts without templates.
        TsObjectsFreeTemplates();
        // A creation that reports success with one of the three globals still null counts as a
        // failed run.
        return t_made && t_all;
    });
}

#endif

} // namespace
