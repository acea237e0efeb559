// Variables and containers: boxing on read, whole-value and key-path
// stores, appending and replacing as text or data, removal, the process
// environment behind "$" globals, unquoted literals and the global list.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "script/container.h"
#include "script/exec_context.h"
#include "script/variable.h"
#include "system/system.h"

namespace
{

// Started before the fixture's members, since the context needs the
// foundation's shared strings.
struct FoundationStarted
{
    // The shared empty string is null until the foundation has started, so it serves as the mark
    // of a first run: later fixtures in the same process skip the call. EXPECT is used because a
    // fatal ASSERT returns from its function with a value, which a constructor cannot do; SetUp
    // repeats the check fatally.
    FoundationStarted()
    {
        if (kTsEmptyString == nullptr)
            EXPECT_TRUE(TsInitialize());
    }
};

// FoundationStarted is a base and not a member because C++ constructs bases before members. As a
// member declared after m_ctxt it would run too late.
class VariableTest : public ::testing::Test, protected FoundationStarted
{
protected:
    void SetUp() override
    {
        ASSERT_NE(kTsEmptyString, nullptr);
        // The system object is global to the process, so the first test that finds none makes it
        // and later ones use the same one.
        if (Tssystem == nullptr)
        {
            ASSERT_TRUE(TsS_init());
        }
        // Each test gets its own empty variable. The mixed case of the name matters: one test
        // compares it without regard to case, another expects it back exactly as "tVar".
        ASSERT_TRUE(TsVariable::createwithname(TsNAME("tVar"), m_variable));
    }
    // Tests must not delete m_variable themselves. If SetUp stopped early it is still null, and
    // deleting null does nothing.
    void TearDown() override { delete m_variable; }

    // The text of [p_value].
    std::string Text(TsValueRef p_value)
    {
        TsStringRef t_string = nullptr;
        if (!m_ctxt.ConvertToString(p_value, t_string))
            return "<no text>";
        std::string t_text(TsStringGetCString(t_string));
        // The characters belong to t_string, so they are copied into t_text before this reference
        // is given up.
        TsValueRelease(t_string);
        return t_text;
    }

    // With no path this reads the whole variable, with one it reads the element the keys lead to.
    // eval hands over a reference that is released here once its text is taken.
    std::string Text(const TsNameRef *p_path = nullptr, uindex_t p_count = 0)
    {
        TsValueRef t_value = nullptr;
        EXPECT_TRUE(m_variable->eval(m_ctxt, p_path, p_count, t_value));
        std::string t_text = Text(t_value);
        TsValueRelease(t_value);
        return t_text;
    }

    // The caller owns the string returned. The tests put it in a TsAutoStringRef or move it into
    // an exec value, so that it is released once.
    static TsStringRef String(const char *p_text)
    {
        TsStringRef t_string = nullptr;
        EXPECT_TRUE(TsStringCreateWithCString(p_text, t_string));
        return t_string;
    }

    TsExecContext m_ctxt;
    TsVariable *m_variable = nullptr;
};

} // namespace

TEST_F(VariableTest, NewVariableHoldsNothing)
{
    EXPECT_TRUE(m_variable->isclear());
    EXPECT_EQ(Text(), "");
    EXPECT_TRUE(TsNameIsEqualToCString(m_variable->getname(), "tvar", kTsUnicodeCompareOptionCaseless));
}

TEST_F(VariableTest, NumbersStayUnboxedUntilAsked)
{
    m_variable->setnvalue(1.0 / 3.0);
    TsExecValue t_value = {};
    m_variable->eval_ctxt(m_ctxt, t_value);
    EXPECT_EQ(t_value.type, kTsExecValueTypeDouble);
    // Exact comparison is right here: the same double must come back, with no trip through text,
    // which would leave only 0.333333.
    EXPECT_EQ(t_value.double_value, 1.0 / 3.0);

    // Reading as a value boxes the number in place.
    TsValueRef t_boxed = m_variable->getvalueref();
    EXPECT_EQ(TsValueGetTypeCode(t_boxed), kTsValueTypeCodeNumber);
    EXPECT_EQ(TsNumberFetchAsReal(static_cast<TsNumberRef>(t_boxed)), 1.0 / 3.0);

    // Appending text turns the number into its text first.
    TsAutoStringRef t_x(String("x"));
    // The text has six decimals, so the appended "x" gives "0.333333x" and the further digits of
    // 1/3 are gone from the variable.
    ASSERT_TRUE(m_variable->set(m_ctxt, t_x, kTsVariableSettingStyleAfter));
    EXPECT_EQ(Text(), "0.333333x");
}

TEST_F(VariableTest, KeyPathStores)
{
    TsAutoStringRef t_abc(String("abc")), t_one(String("1"));
    ASSERT_TRUE(m_variable->set(m_ctxt, t_abc));
    TsNameRef t_k = TsNAME("k");
    // The variable holds the text "abc" at this point. Storing under a key discards that text and
    // puts an array in its place, which is why the count below is 1.
    ASSERT_TRUE(m_variable->set(m_ctxt, t_one, &t_k, 1, kTsVariableSettingStyleReplace));
    EXPECT_TRUE(m_variable->isarray());
    EXPECT_EQ(TsArrayGetCount(static_cast<TsArrayRef>(m_variable->getvalueref())), 1u);
    EXPECT_EQ(Text(&t_k, 1), "1");
    // Keys are caseless unless the context says otherwise.
    TsNameRef t_upper = TsNAME("K");
    EXPECT_EQ(Text(&t_upper, 1), "1");
    m_ctxt.SetCaseSensitive(true);
    EXPECT_EQ(Text(&t_upper, 1), "");
    m_ctxt.SetCaseSensitive(false);

    // Nested arrays are made on the way.
    TsVariable *t_other;
    ASSERT_TRUE(TsVariable::createwithname(TsNAME("b"), t_other));
    TsNameRef t_path[2] = {TsNAME("x"), TsNAME("y")};
    ASSERT_TRUE(t_other->set(m_ctxt, t_one, t_path, 2, kTsVariableSettingStyleReplace));
    TsValueRef t_inner;
    // t_inner is not released here, and it is looked at only while t_other still holds the outer
    // array.
    ASSERT_TRUE(TsArrayFetchValue(static_cast<TsArrayRef>(t_other->getvalueref()), false, TsNAME("x"), t_inner));
    EXPECT_EQ(TsValueGetTypeCode(t_inner), kTsValueTypeCodeArray);
    // Text() reads m_variable, not t_other: an array, here the one with the single key "k",
    // converts to empty text rather than failing.
    EXPECT_EQ(Text(), "");
    delete t_other;
}

TEST_F(VariableTest, ElementsOfTextAreEmpty)
{
    TsAutoStringRef t_abc(String("abc"));
    ASSERT_TRUE(m_variable->set(m_ctxt, t_abc));
    TsNameRef t_k = TsNAME("k");
    EXPECT_EQ(Text(&t_k, 1), "");
    // Removing an element of a variable that holds text leaves the text.
    EXPECT_TRUE(m_variable->remove(m_ctxt, &t_k, 1));
    EXPECT_EQ(Text(), "abc");
    EXPECT_TRUE(m_variable->remove(m_ctxt));
    EXPECT_TRUE(m_variable->isclear());
}

TEST_F(VariableTest, AppendPrependReplaceAndDeleteAsText)
{
    TsAutoStringRef t_mid(String("mid")), t_a(String("<")), t_b(String(">")), t_z(String("Z"));
    ASSERT_TRUE(m_variable->set(m_ctxt, t_mid, kTsVariableSettingStyleAfter));
    ASSERT_TRUE(m_variable->set(m_ctxt, t_a, kTsVariableSettingStyleBefore));
    ASSERT_TRUE(m_variable->set(m_ctxt, t_b, kTsVariableSettingStyleAfter));
    EXPECT_EQ(Text(), "<mid>");
    // A range is an offset from 0 and a length: (1, 3) of "<mid>" covers "mid", so "Z" leaves
    // "<Z>". The deletion of (0, 1) then takes the "<".
    ASSERT_TRUE(m_variable->replace(m_ctxt, t_z, TsRangeMake(1, 3)));
    EXPECT_EQ(Text(), "<Z>");
    ASSERT_TRUE(m_variable->deleterange(m_ctxt, TsRangeMake(0, 1)));
    EXPECT_EQ(Text(), "Z>");

    // The same on an element.
    TsNameRef t_k = TsNAME("k");
    // The variable still holds the text "Z>", so this append first turns it into an array. The
    // element does not exist yet and counts as empty, which leaves just "mid".
    ASSERT_TRUE(m_variable->set(m_ctxt, t_mid, &t_k, 1, kTsVariableSettingStyleAfter));
    ASSERT_TRUE(m_variable->set(m_ctxt, t_a, &t_k, 1, kTsVariableSettingStyleBefore));
    EXPECT_EQ(Text(&t_k, 1), "<mid");
    // Offset 1, length 1 of "<mid" is the "m", hence "<id".
    ASSERT_TRUE(m_variable->deleterange(m_ctxt, TsRangeMake(1, 1), &t_k, 1));
    EXPECT_EQ(Text(&t_k, 1), "<id");
}

TEST_F(VariableTest, AppendingDataKeepsData)
{
    // A zero byte comes first, so code that took the bytes for a C string would lose all of them
    // and the length checks below would fail.
    static const byte_t s_bytes[] = {0x00, 0xFF, 0x41};
    TsDataRef t_data;
    ASSERT_TRUE(TsDataCreateWithBytes(s_bytes, 3, t_data));
    TsAutoValue t_data_owner(t_data);
    ASSERT_TRUE(m_variable->set(m_ctxt, t_data));
    // Data appended to data stays data: 3 + 3 bytes give a length of 6, with no conversion to text
    // between.
    ASSERT_TRUE(m_variable->set(m_ctxt, t_data, kTsVariableSettingStyleAfter));
    TsValueRef t_value = m_variable->getvalueref();
    ASSERT_EQ(TsValueGetTypeCode(t_value), kTsValueTypeCodeData);
    EXPECT_EQ(TsDataGetLength(static_cast<TsDataRef>(t_value)), 6u);

    // Text that needs more than native characters takes data as text.
    static const unichar_t s_wide[] = {0x0416};
    TsStringRef t_wide;
    ASSERT_TRUE(TsStringCreateWithChars(s_wide, 1, t_wide));
    TsAutoStringRef t_wide_owner(t_wide);
    ASSERT_TRUE(m_variable->set(m_ctxt, t_wide));
    // Each byte becomes one character when data joins text, so the length is 1 + 3 = 4.
    ASSERT_TRUE(m_variable->set(m_ctxt, t_data, kTsVariableSettingStyleAfter));
    t_value = m_variable->getvalueref();
    ASSERT_EQ(TsValueGetTypeCode(t_value), kTsValueTypeCodeString);
    EXPECT_EQ(TsStringGetLength(static_cast<TsStringRef>(t_value)), 4u);
}

TEST_F(VariableTest, GiveValueTakesOverTheExecValue)
{
    TsExecValue t_value = {};
    t_value.type = kTsExecValueTypeInt;
    t_value.int_value = 42;
    ASSERT_TRUE(m_variable->give_value(m_ctxt, t_value));
    TsExecValue t_held = {};
    m_variable->eval_ctxt(m_ctxt, t_held);
    EXPECT_EQ(t_held.type, kTsExecValueTypeInt);
    EXPECT_EQ(t_held.int_value, 42);

    TsExecValue t_string = {};
    // The reference made by String moves into t_string, and give_value then takes it over. The
    // type None afterwards shows that nothing is left here to release.
    TsExecTypeSetValueRef(t_string, String("tail"));
    // The held integer 42 becomes text before the append, giving "42tail".
    ASSERT_TRUE(m_variable->give_value(m_ctxt, t_string, kTsVariableSettingStyleAfter));
    EXPECT_EQ(t_string.type, kTsExecValueTypeNone);
    EXPECT_EQ(Text(), "42tail");

    TsNameRef t_k = TsNAME("k");
    TsExecValue t_number = {};
    t_number.type = kTsExecValueTypeDouble;
    t_number.double_value = 2.5;
    // Storing under a key replaces the text "42tail" with an array, and the double reads back from
    // the element as "2.5".
    ASSERT_TRUE(m_variable->give_value(m_ctxt, t_number, &t_k, 1, kTsVariableSettingStyleReplace));
    EXPECT_EQ(Text(&t_k, 1), "2.5");
}

TEST_F(VariableTest, UnquotedLiterals)
{
    // An unquoted literal stands for its own name, so the variable reads as "tVar" in the case it
    // was created with. clearuql takes that value away again, and the variable is clear rather
    // than holding empty text.
    ASSERT_TRUE(m_variable->setuql());
    EXPECT_TRUE(m_variable->isuql());
    EXPECT_EQ(Text(), "tVar");
    m_variable->clearuql();
    EXPECT_FALSE(m_variable->isuql());
    EXPECT_TRUE(m_variable->isclear());

    // A literal that was given another value keeps it.
    ASSERT_TRUE(m_variable->setuql());
    TsAutoStringRef t_value(String("v"));
    m_variable->clearuql();
    ASSERT_TRUE(m_variable->set(m_ctxt, t_value));
    EXPECT_EQ(Text(), "v");
}

TEST_F(VariableTest, GlobalsAndTheEnvironment)
{
    // The environment must be set up before ensureglobal, because the value is taken over when the
    // global is made. The second name is unset so that a value left from outside cannot satisfy
    // the checks on writing.
    setenv("TS_VARIABLE_TEST", "from outside", 1);
    unsetenv("TS_VARIABLE_TEST_NEW");

    TsVariable *t_global;
    ASSERT_TRUE(TsVariable::ensureglobal(TsNAME("$TS_VARIABLE_TEST"), t_global));
    EXPECT_TRUE(t_global->isglobal());
    EXPECT_TRUE(t_global->isenvironment());
    EXPECT_EQ(Text(t_global->getvalueref()), "from outside");
    // A later change of the environment by other means is not seen.
    setenv("TS_VARIABLE_TEST", "changed", 1);
    EXPECT_EQ(Text(t_global->getvalueref()), "from outside");

    TsVariable *t_again;
    // Global names are caseless, so the other spelling finds the existing variable instead of
    // making a second one. The lookup by C string also finds it, but answers null for an unknown
    // name and makes nothing.
    ASSERT_TRUE(TsVariable::ensureglobal(TsNAME("$ts_variable_test"), t_again));
    EXPECT_EQ(t_again, t_global);
    EXPECT_EQ(TsVariable::lookupglobal_cstring("$TS_VARIABLE_TEST"), t_global);
    EXPECT_EQ(TsVariable::lookupglobal_cstring("tsNoSuchGlobalAnywhere"), nullptr);

    TsVariable *t_new;
    ASSERT_TRUE(TsVariable::ensureglobal(TsNAME("$TS_VARIABLE_TEST_NEW"), t_new));
    TsAutoStringRef t_value(String("written"));
    // Writing goes the other way: a store into a "$" global also sets the process environment, and
    // removing the global's value unsets it there.
    ASSERT_TRUE(t_new->set(m_ctxt, t_value));
    ASSERT_NE(getenv("TS_VARIABLE_TEST_NEW"), nullptr);
    EXPECT_STREQ(getenv("TS_VARIABLE_TEST_NEW"), "written");
    EXPECT_TRUE(t_new->remove(m_ctxt));
    EXPECT_EQ(getenv("TS_VARIABLE_TEST_NEW"), nullptr);

    // "$1" and "$#" never reach the environment.
    TsVariable *t_argument;
    ASSERT_TRUE(TsVariable::ensureglobal(TsNAME("$1"), t_argument));
    ASSERT_TRUE(t_argument->set(m_ctxt, t_value));
    EXPECT_EQ(getenv("1"), nullptr);
    // The environment outlives the test, so the name is taken out again. The other name went with
    // the remove above.
    unsetenv("TS_VARIABLE_TEST");
}

TEST_F(VariableTest, Containers)
{
    TsAutoStringRef t_abc(String("abc")), t_one(String("1"));
    ASSERT_TRUE(m_variable->set(m_ctxt, t_abc));

    TsNameRef *t_path;
    ASSERT_TRUE(TsMemoryNewArray(2, t_path));
    // The path array and the retained names pass to the container: the test neither frees the
    // array nor releases the names after createwithpath.
    t_path[0] = TsValueRetain(TsNAME("k1"));
    t_path[1] = TsValueRetain(TsNAME("k2"));
    TsContainer *t_container;
    ASSERT_TRUE(TsContainer::createwithpath(m_variable, t_path, 2, t_container));

    TsValueRef t_value;
    ASSERT_TRUE(t_container->eval(m_ctxt, t_value));
    EXPECT_EQ(Text(t_value), "");
    // eval hands over a reference that must be released, while the result of get_valueref is used
    // without releasing it.
    TsValueRelease(t_value);
    EXPECT_EQ(Text(t_container->get_valueref()), "");

    // Storing through the container turns the text "abc" into nested arrays, k1 holding k2, just
    // as a store with a key path does.
    ASSERT_TRUE(t_container->set(m_ctxt, t_one));
    EXPECT_TRUE(m_variable->isarray());
    EXPECT_EQ(Text(t_container->get_valueref()), "1");
    TsExecValue t_exec = {};
    t_container->eval_ctxt(m_ctxt, t_exec);
    EXPECT_EQ(t_exec.type, kTsExecValueTypeValueRef);
    TsExecTypeRelease(t_exec);
    delete t_container;

    // A container of the whole variable reads its exec value.
    TsContainer *t_whole;
    ASSERT_TRUE(TsContainer::createwithvariable(m_variable, t_whole));
    // With no path the store replaces the whole variable, so the nested arrays give way to "abc".
    // Deleting a container leaves its variable alone; TearDown still deletes that.
    ASSERT_TRUE(t_whole->set_valueref(t_abc));
    EXPECT_EQ(Text(t_whole->get_valueref()), "abc");
    delete t_whole;
}
