// The resolvers no statement calls yet: the home stack, stacks named by a
// value (stack-file data, an id, a name, a whole reference), the optional
// resolvers that give no object instead of an error (and leave the stack's
// card filters cleared), and the stack with an optional background.

#include "../../objects/stack_support.h"

#include "interface/exec_interface_resolvers.h"
#include "interface/object_resolvers.h"
#include "script/variable.h"

using namespace stack_test;

namespace
{

// The fixture's stack joins the dispatcher's list and that dispatcher becomes the global one, so
// resolvers that start from Tsdispatcher or from a name can reach it. Tsresult and Tseerror are
// global too; tests that read them after several calls reset them by hand.
class StackResolversTest : public StackFixture
{
protected:
    void SetUp() override
    {
        StackFixture::SetUp();
        m_dispatch->appendstack(m_stack);
        Tsdispatcher = m_dispatch;
    }
    void TearDown() override
    {
        // HomeStack may have set the global to null already, so the stack is taken out through
        // m_dispatch. Both steps come before the base TearDown, while the fixture's objects can
        // still be used.
        Tsdispatcher = nullptr;
        m_dispatch->removestack(m_stack);
        StackFixture::TearDown();
    }

    // The returned reference stays owned by m_values; callers must not release it.
    TsValueRef Value(const std::string &p_text)
    {
        m_values.push_back(Text(p_text));
        return m_values.back();
    }
    std::string Result() { return ValueText(Tsresult->getvalueref()); }
    // The number of cards the stack counts now (its filters applied).
    uint32_t CountedCards()
    {
        // With the fixture's three cards, 3 means no filter is set and 1 means only the card
        // holding the second background counts. Counting leaves the filter in place, so a lookup
        // that follows still feels it.
        uint32_t t_count = 0;
        m_stack->count(kTsObjectTypeCard, 0, nullptr, t_count);
        return t_count;
    }
    std::string ErrorNumber()
    {
        std::string t_errors = ErrorText(Tseerror);
        // Keeps the text before the first comma. An empty error list has no comma, find gives npos
        // and the whole empty text comes back, which is why the tables write "" for no error.
        return t_errors.substr(0, t_errors.find(','));
    }
    void TearDownValues()
    {
        for (TsValueRef t_value : m_values)
            TsValueRelease(t_value);
        m_values.clear();
    }
    // Runs after TearDown, so values given to resolvers or to Tsresult keep their reference for
    // the whole test.
    ~StackResolversTest() override { TearDownValues(); }

    std::vector<TsValueRef> m_values;
};

TEST_F(StackResolversTest, StackFileDataIsTheCurrentMagicOrTheLegacyHeader)
{
    // The first row has nine characters and passes, the second has eight and fails. The third has
    // twelve, so only its letter case can be what refuses it.
    struct Case
    {
        const char *text;
        bool binary;
    } const kCases[] = {
        {"ZOTH7000x", true},
        {"ZOTH7000", false},     // too short to hold a stack
        {"zoth7000xxxx", false}, // the magic is exact
        {"#!/bin/sh\n# Tessarin 2.4 stack\n", true},
        {"main", false},
        {"", false},
    };
    for (const Case &t_case : kCases)
        EXPECT_EQ(TsInterfaceIsBinaryStack(static_cast<TsStringRef>(Value(t_case.text))), t_case.binary)
            << t_case.text;
}

TEST_F(StackResolversTest, HomeStack)
{
    TsExecContext m_ctxt;
    // The part id starts at 7 so that the 0 checked below must have been written by the resolver.
    TsObjectPtr t_found = {nullptr, 7};
    TsInterfaceEvalHomeStackAsObject(m_ctxt, t_found);
    EXPECT_EQ(t_found.object, m_stack);
    EXPECT_EQ(t_found.part_id, 0u);

    // The old text shows that a successful optional lookup empties the result instead of leaving
    // it alone.
    Tsresult->setvalueref(Value("old"));
    TsInterfaceEvalHomeStackAsOptionalObject(m_ctxt, t_found);
    EXPECT_EQ(t_found.object, m_stack);
    EXPECT_EQ(Result(), "");

    // Without a dispatcher there is no home stack: the optional form answers with a null object,
    // the plain form raises error 92.
    Tsdispatcher = nullptr;
    TsInterfaceEvalHomeStackAsOptionalObject(m_ctxt, t_found);
    EXPECT_EQ(t_found.object, nullptr);
    TsInterfaceEvalHomeStackAsObject(m_ctxt, t_found);
    EXPECT_EQ(m_ctxt.GetExecStat(), ES_ERROR);
    EXPECT_EQ(ErrorNumber(), "92");
}

TEST_F(StackResolversTest, StackByValue)
{
    // A stack is found by id through its alternate id.
    {
        TsExecContext t_ctxt;
        m_stack->SetAltId(t_ctxt, 77);
    }
    // The last row gets 91 and not the 69 of an unknown name, so text starting with the magic is
    // not looked up as a name.
    struct Case
    {
        std::string value;
        TsObject *object;
        const char *error;
    } const kCases[] = {
        {"77", m_stack, ""},
        {"main", m_stack, ""},
        {"card \"two\"", m_cards[1], ""},         // a whole reference
        {"nothing of that name", nullptr, "69"},
        {"ZOTH7000 cut short", nullptr, "91"},   // stack data that reads as no stack
    };
    for (const Case &t_case : kCases)
    {
        // The error list is global; without this the last row could read the 69 left by the row
        // before it.
        Tseerror->clear();
        TsExecContext t_ctxt;
        TsObjectPtr t_found = {nullptr, 5};
        TsInterfaceEvalStackByValue(t_ctxt, Value(t_case.value), t_found);
        EXPECT_EQ(t_found.object, t_case.object) << t_case.value;
        EXPECT_EQ(ErrorNumber(), t_case.error) << t_case.value;
    }
}

TEST_F(StackResolversTest, OptionalStackOrCardByValueReportsInTheResult)
{
    // A readable reference to a missing card leaves the result empty, while "(" reports "no such
    // card". No row may put the context in error.
    struct Case
    {
        std::string value;
        TsObject *object;
        const char *result;
    } const kCases[] = {
        {"main", m_stack, ""},
        {"card 3 and more", m_cards[2], ""}, // the text may go on after the reference
        {"card 9", nullptr, ""},             // a reference to nothing
        {"ZOTH7000 cut short", nullptr, "can't build stack from string"},
        {"(", nullptr, "no such card"},
    };
    for (const Case &t_case : kCases)
    {
        Tseerror->clear();
        Tsresult->setvalueref(Value("old"));
        TsExecContext t_ctxt;
        TsObjectPtr t_found = {nullptr, 5};
        TsInterfaceEvalOptionalStackOrCardByValue(t_ctxt, Value(t_case.value), t_found);
        EXPECT_EQ(t_found.object, t_case.object) << t_case.value;
        EXPECT_EQ(Result(), t_case.result) << t_case.value;
        EXPECT_NE(t_ctxt.GetExecStat(), ES_ERROR) << t_case.value;
    }
}

TEST_F(StackResolversTest, OptionalCardsGiveNoObjectAndClearTheFilters)
{
    TsExecContext m_ctxt;
    // Part 4 marks the parent: a card that is found brings its own id as part, a failed lookup
    // hands back the parent's 4.
    TsObjectPtr t_stack = {m_stack, 4};
    TsObjectPtr t_found = {nullptr, 0};
    TsNameRef t_two = Name("two"), t_window = Name("window"), t_capital = Name("Window");

    TsInterfaceEvalCardOfOptionalStackByName(m_ctxt, t_stack, false, t_two, t_found);
    EXPECT_EQ(t_found.object, m_cards[1]);
    EXPECT_EQ(t_found.part_id, m_cards[1]->getid());
    // "window" exactly is the current card; another case is a card name.
    TsInterfaceEvalCardOfOptionalStackByName(m_ctxt, t_stack, false, t_window, t_found);
    EXPECT_EQ(t_found.object, m_cards[0]);
    TsInterfaceEvalCardOfOptionalStackByName(m_ctxt, t_stack, false, t_capital, t_found);
    EXPECT_EQ(t_found.object, nullptr);
    EXPECT_EQ(t_found.part_id, 4u);

    // A marked lookup that finds nothing, and one under a background
    // filter, leave both filters cleared.
    TsInterfaceEvalCardOfOptionalStackByOrdinal(m_ctxt, t_stack, true, 11, t_found);
    EXPECT_EQ(t_found.object, nullptr);
    EXPECT_EQ(CountedCards(), 3);
    TsObjectPtr t_filtered = {nullptr, 0};
    // This call leaves its filter set on the returned stack, so the count drops to 1. The card
    // lookup after it works under that filter and then clears it.
    TsInterfaceEvalOptionalStackWithBackgroundById(m_ctxt, t_stack, m_background2->getid(), t_filtered);
    EXPECT_EQ(t_filtered.object, m_stack);
    EXPECT_EQ(CountedCards(), 1);
    TsInterfaceEvalCardOfOptionalStackById(m_ctxt, t_stack, false, m_cards[2]->getid(), t_found);
    EXPECT_EQ(t_found.object, nullptr); // card 3 does not hold B2
    EXPECT_EQ(CountedCards(), 3);
    // A background that is not there sets no filter.
    TsInterfaceEvalOptionalStackWithBackgroundById(m_ctxt, t_stack, 99999, t_filtered);
    EXPECT_EQ(t_filtered.object, m_stack);
    EXPECT_EQ(CountedCards(), 3);

    // A null parent is passed on as no object with its part id, 6, and without an error.
    TsObjectPtr t_none = {nullptr, 6};
    TsInterfaceEvalThisCardOfOptionalStack(m_ctxt, t_none, t_found);
    EXPECT_EQ(t_found.object, nullptr);
    EXPECT_EQ(t_found.part_id, 6u);
    EXPECT_NE(m_ctxt.GetExecStat(), ES_ERROR);
    TsValueRelease(t_two);
    TsValueRelease(t_window);
    TsValueRelease(t_capital);
}

TEST_F(StackResolversTest, OptionalStacks)
{
    TsExecContext m_ctxt;
    TsObjectPtr t_found = {nullptr, 0};
    TsNameRef t_main = Name("main"), t_other = Name("other");
    // The starting object may be a card; the stack is still found, and the part id 3 comes from
    // the starting object.
    TsInterfaceEvalStackOfOptionalStackByName(m_ctxt, {m_cards[0], 3}, t_main, t_found);
    EXPECT_EQ(t_found.object, m_stack);
    EXPECT_EQ(t_found.part_id, 3u);
    TsInterfaceEvalSubstackOfOptionalStackByName(m_ctxt, {m_stack, 3}, t_other, t_found);
    EXPECT_EQ(t_found.object, nullptr);
    // The id is a real one, so the null parent alone makes this find nothing.
    TsInterfaceEvalStackOfOptionalStackById(m_ctxt, {nullptr, 2}, m_stack->getid(), t_found);
    EXPECT_EQ(t_found.object, nullptr);
    EXPECT_EQ(t_found.part_id, 2u);
    Tsresult->setvalueref(Value("old"));
    TsInterfaceEvalDefaultStackAsOptionalObject(m_ctxt, t_found);
    EXPECT_EQ(t_found.object, m_stack);
    EXPECT_EQ(Result(), "");
    TsInterfaceEvalHelpStackAsOptionalObject(m_ctxt, t_found);
    EXPECT_EQ(t_found.object, nullptr);
    EXPECT_NE(m_ctxt.GetExecStat(), ES_ERROR);
    TsValueRelease(t_main);
    TsValueRelease(t_other);
}

TEST_F(StackResolversTest, StackWithOptionalBackground)
{
    TsExecContext m_ctxt;
    TsObjectPtr t_found = {nullptr, 0};
    // A group used as background resolves to its stack, keeps part 9 and sets the filter, hence
    // the count of 1.
    TsInterfaceEvalStackWithOptionalBackground(m_ctxt, {m_background2, 9}, t_found);
    EXPECT_EQ(t_found.object, m_stack);
    EXPECT_EQ(t_found.part_id, 9u);
    EXPECT_EQ(CountedCards(), 1);
    // The resolver leaves the filter set; it is cleared here so that the final count of 3 shows
    // that neither of the next two calls sets one.
    m_stack->clearbackground();
    TsInterfaceEvalStackWithOptionalBackground(m_ctxt, {m_cards[1], 9}, t_found);
    EXPECT_EQ(t_found.object, m_stack);
    EXPECT_EQ(t_found.part_id, 0u);
    // An object that is neither background nor card comes back unchanged, part id included,
    // whereas the card above became its stack with part 0.
    TsInterfaceEvalStackWithOptionalBackground(m_ctxt, {m_ok, 9}, t_found);
    EXPECT_EQ(t_found.object, m_ok);
    EXPECT_EQ(t_found.part_id, 9u);
    EXPECT_EQ(CountedCards(), 3);
}

} // namespace
