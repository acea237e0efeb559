// Object references of scripts resolved level by level: stacks, cards by
// ordinal, name and id, cards of a background, groups and controls of a
// card or a group, ids found anywhere in the stack, and the error number
// each level raises when it finds nothing.

#include "../stack_support.h"

#include "tests/support/test_support.h"

#include "objects/object_globals.h"

namespace
{

using namespace stack_test;

class ObjectResolversTest : public StackFixture
{
protected:
    // Runs "note <p_expression>" in a handler of the stack: the noted text,
    // or the first execution error's number.
    std::string Resolve(const std::string &p_expression)
    {
        Trace().clear();
        Tseerror->clear();
        SetScriptText(m_stack, "on probe\nnote " + p_expression + "\nend probe\n");
        TsNameRef t_probe = Name("probe");
        TsHandler *t_handler = m_stack->findhandler(HT_MESSAGE, t_probe);
        TsValueRelease(t_probe);
        if (t_handler == nullptr)
            return "no handler";
        Exec_stat t_status = m_stack->exechandler(t_handler, nullptr);
        if (t_status == ES_ERROR)
        {
            std::string t_errors = ts_test::ExecutionErrors();
            return "error " + t_errors.substr(0, t_errors.find(','));
        }
        return TraceText();
    }
};

TEST_F(ObjectResolversTest, ReferencesFindTheirObject)
{
    std::string t_ok_id = std::to_string(m_ok->getid());
    std::string t_field_id = std::to_string(m_field->getid());
    struct Case
    {
        std::string expression;
        std::string noted;
    } const kCases[] = {
        {"the short name of button \"OK\"", "OK"},
        {"the short name of this card", "one"},
        {"the short name of card 2", "two"},
        {"the short name of last card", "three"},
        {"the short name of card \"three\" of stack \"main\"", "three"},
        {"the short name of this stack", "main"},
        {"the short name of button id " + t_ok_id, "OK"},
        {"the short name of button \"inner\" of group \"G1\"", "inner"},
        {"the short name of field \"F\" of group \"N\" of background \"B\"", "F"},
        {"the short name of card 2 of background \"B\"", "two"},
        {"the short name of background \"B2\"", "B2"},
        // An id the card does not hold is found anywhere in the stack.
        {"the short name of field id " + t_field_id + " of card 2", "F"},
        {"the short name of button \"bb\" of card \"three\"", "bb"},
    };
    for (const Case &t_case : kCases)
        EXPECT_EQ(Resolve(t_case.expression), t_case.noted) << t_case.expression;
}

TEST_F(ObjectResolversTest, EachLevelRaisesItsErrorWhenNothingIsFound)
{
    struct Case
    {
        const char *expression;
        const char *noted;
    } const kCases[] = {
        {"the name of button \"nope\"", "error 89"},
        {"the name of card \"nope\"", "error 88"},
        {"the name of card 9", "error 88"},
        {"the name of stack \"nope\"", "error 91"},
        {"the name of group \"nope\"", "error 87"},
        {"the name of background 7", "error 87"},
        {"the name of button id \"x\"", "error 89"},
    };
    for (const Case &t_case : kCases)
        EXPECT_EQ(Resolve(t_case.expression), t_case.noted) << t_case.expression;
}

TEST_F(ObjectResolversTest, CardAndBackgroundQualifiersChooseTheLayer)
{
    struct Case
    {
        const char *expression;
        const char *noted;
    } const kCases[] = {
        {"the short name of card button 1", "OK"},
        {"the short name of bg button 1", "bb"},
        {"the short name of background button \"bb\"", "bb"},
        {"the short name of button \"bb\"", "bb"},
        {"the short name of card button \"bb\"", "error 89"},
        {"the short name of bg button \"OK\"", "error 89"},
        {"the short name of bkgnd field \"F\" of card 2", "F"},
        {"the short name of card field \"F\" of card 2", "error 89"},
        {"the short name of card button 1 of card 2", "error 89"},
    };
    for (const Case &t_case : kCases)
        EXPECT_EQ(Resolve(t_case.expression), t_case.noted) << t_case.expression;
}

TEST_F(ObjectResolversTest, SpecialObjectsStartTheReference)
{
    // Nothing is under the pointer of the mouse stack: no object (kTsExecErrorNoObject); the
    // focus is on no control: the focused object is the current card.
    Tsmousestackptr = m_stack;
    EXPECT_EQ(Resolve("the short name of the mouseControl"), "error 92");
    Tsmousestackptr = nullptr;
    EXPECT_EQ(Resolve("the short name of the mouseStack"), "error 92");
    EXPECT_EQ(Resolve("the short name of the focusedObject"), "one");
    EXPECT_EQ(Resolve("the short name of card 2 of the owner of this card"), "two");
    EXPECT_EQ(Resolve("the short name of the owner of button \"OK\""), "one");
    EXPECT_EQ(Resolve("the short name of me"), "main");
    Tsfoundfield = m_field;
    EXPECT_EQ(Resolve("the short name of the foundField"), "F");
    Tsfoundfield = nullptr;
}

TEST_F(ObjectResolversTest, ABackgroundFilterIsClearedAfterTheCardLookup)
{
    EXPECT_EQ(Resolve("the short name of card 1 of background \"B2\""), "one");
    // Card 2 of every card again, not of the cards holding B2.
    EXPECT_EQ(Resolve("the short name of card 2"), "two");
    EXPECT_EQ(Resolve("the short name of card 2 of background \"B2\""), "error 88");
    EXPECT_EQ(Resolve("the short name of card 3"), "three");
}

} // namespace

namespace
{

using namespace stack_test;

TEST_F(ObjectResolversTest, AValueNamingAnObjectIsResolvedWithoutRunningIt)
{
    struct Case
    {
        const char *expression;
        const char *noted;
    } const kCases[] = {
        {"the short name of (\"button id \" & the id of button \"OK\" & \" of card id \" & the id of card 1)", "OK"},
        {"the short name of (\"card \" & quote & \"two\" & quote & \" of stack \" & quote & \"main\" & quote)", "two"},
        {"the short name of (\"field id \" & the id of field \"F\" & \" of card 3\")", "F"},
        {"the short name of \"button nope\"", "error 69"},
        // A selector that is no literal is never evaluated.
        {"the short name of \"button (the short name of card 2)\"", "error 69"},
        {"the short name of \"button 1 and more\"", "error 69"},
    };
    for (const Case &t_case : kCases)
        EXPECT_EQ(Resolve(t_case.expression), t_case.noted) << t_case.expression;
}

TEST_F(ObjectResolversTest, CountsCountInTheObjectNamed)
{
    struct Case
    {
        const char *expression;
        const char *noted;
    } const kCases[] = {
        {"the number of cards", "3"},
        {"the number of cards of this stack", "3"},
        // Groups and controls count into the groups they hold.
        {"the number of groups of card 1", "4"},
        {"the number of buttons of group \"G1\"", "1"},
        {"the number of controls of card 2", "4"},
        {"the number of marked cards", "0"},
        {"the number of backgrounds", "3"},
        // Not a count: the number property of the button, its ordinal.
        {"the number of button 1", "1"},
    };
    for (const Case &t_case : kCases)
        EXPECT_EQ(Resolve(t_case.expression), t_case.noted) << t_case.expression;
    m_cards[1]->setmark(true);
    EXPECT_EQ(Resolve("the number of marked cards"), "1");
}

} // namespace
