// The do command and the value function run text in the scope of the
// running handler, record their context while they run, and report a
// failing value with 618.

#include "../support.h"

#include "exec/engine.h"
#include "objects/object.h"
#include "script/control.h"
#include "script/globals.h"
#include "script/handler.h"
#include "script/handlerlist.h"
#include "script/inserted_scripts.h"
#include "script/variable.h"

using namespace exec_test;

namespace
{

// Gives the tests a parsed script with one function, so a context can be made that looks like a
// running handler. Contexts made without the list and handler show what happens when no script
// runs.
class EngineEvaluationTest : public ExecTest
{
protected:
    void SetUp() override
    {
        ExecTest::SetUp();
        // An object evaluates by returning the value into the result.
        ASSERT_TRUE(TsVariable::create(m_result));
        Tsresult = m_result;
        m_list = new TsHandlerlist;
        ASSERT_TRUE(m_list->parse(nullptr, Str("function f\n  return 1\nend f\n")));
        // The handler belongs to the list, so TearDown deletes the list alone.
        m_list->findhandler(HT_FUNCTION, Name("f"), m_handler);
        ASSERT_NE(m_handler, nullptr);
    }
    void TearDown() override
    {
        delete m_list;
        // Cleared before the variable goes, so the global never points at a deleted one.
        Tsresult = nullptr;
        delete m_result;
        ExecTest::TearDown();
    }
    TsVariable *m_result = nullptr;
    TsHandlerlist *m_list = nullptr;
    TsHandler *m_handler = nullptr;
};

// Precedence holds inside the evaluated text: 3 * 4 is taken first and 2 added, giving 14.
TEST_F(EngineEvaluationTest, ValueEvaluatesInTheHandlersScope)
{
    TsExecContext ctxt(nullptr, m_list, m_handler);
    TsAutoValue t_value;
    TsEngineEvalValue(ctxt, Str("2 + 3 * 4"), t_value.Out());
    ASSERT_EQ(ctxt.GetExecStat(), ES_NORMAL);
    TsAutoStringRef t_text;
    ASSERT_TRUE(ctxt.ConvertToString(t_value, t_text.Out()));
    EXPECT_EQ(Text(t_text), "14");

    // An empty text is not a failure: it gives an empty value and records no error.
    TsEngineEvalValue(ctxt, Str(""), t_value.Out());
    EXPECT_TRUE(TsValueIsEmpty(t_value));
    EXPECT_EQ(LastErrorCode(), 0);
}

// The same broken expression is evaluated with the error lock held and then without it. The status
// and the null value come out alike in both runs.
TEST_F(EngineEvaluationTest, FailingValueIs618)
{
    TsExecContext ctxt(nullptr, m_list, m_handler);
    TsAutoValue t_value;
    // The lock is a counter, so it is raised and lowered in pairs around the call.
    Tserrorlock++;
    TsEngineEvalValue(ctxt, Str("2 +"), t_value.Out());
    Tserrorlock--;
    EXPECT_EQ(ctxt.GetExecStat(), ES_ERROR);
    EXPECT_EQ(t_value.Get(), nullptr);

    // A new context, because the first one already holds the error status and could not show a
    // second failure.
    TsExecContext t_plain(nullptr, m_list, m_handler);
    TsEngineEvalValue(t_plain, Str("2 +"), t_value.Out());
    EXPECT_EQ(t_plain.GetExecStat(), ES_ERROR);
    EXPECT_EQ(LastErrorCode(), 618);
}

// The evaluation runs in a copy of the caller's context with the object as its own. The table
// checks the values, and the lines after it check that nothing of the copy leaks back.
TEST_F(EngineEvaluationTest, ValueWithObjectEvaluatesInACopy)
{
    TsObject *t_object = new TsObject;
    ASSERT_NE(t_object, nullptr);
    TsExecContext t_running(nullptr, m_list, m_handler), t_bare;
    TsStringRef t_semicolon = Str(";");
    // Gives the caller a setting that can be recognised afterwards, as the same string is looked
    // for at the end.
    t_running.SetItemDelimiter(t_semicolon);
    struct
    {
        TsExecContext *context;
        const char *text;
        const char *expected;
    } const t_cases[] = {
        {&t_running, "2 + 3 * 4", "14"},
        // The object needs no handler of the caller to evaluate in.
        {&t_bare, "7 div 2", "3"},
        {&t_running, "", ""},
    };
    for (const auto &t_case : t_cases)
    {
        SCOPED_TRACE(t_case.text);
        TsAutoValue t_value;
        TsEngineEvalValueWithObject(*t_case.context, Str(t_case.text), t_object, t_value.Out());
        ASSERT_EQ(t_case.context->GetExecStat(), ES_NORMAL);
        TsAutoStringRef t_text;
        // Converted with the bare context, so the reading of the value does not lean on the
        // caller's settings.
        ASSERT_TRUE(t_bare.ConvertToString(t_value, t_text.Out()));
        EXPECT_EQ(Text(t_text), t_case.expected);
        EXPECT_EQ(LastErrorCode(), 0);
    }
    // Only the copy's status comes back: the caller's settings and running
    // script stay.
    EXPECT_EQ(t_running.GetItemDelimiter(), t_semicolon);
    EXPECT_EQ(t_running.GetHandler(), m_handler);
    EXPECT_EQ(t_running.GetHandlerList(), m_list);
    // The caller had no object at the start, so finding one here would mean the evaluation had
    // switched the caller's own context.
    EXPECT_EQ(t_running.GetObject(), nullptr);
    delete t_object;
}

// An expression that does not parse and a missing object both end in the same way for the caller:
// error status, no value and code 618.
TEST_F(EngineEvaluationTest, FailingValueWithObjectIs618OnTheCaller)
{
    TsObject *t_object = new TsObject;
    ASSERT_NE(t_object, nullptr);
    struct
    {
        TsObject *object;
        const char *text;
    } const t_cases[] = {
        {t_object, "2 +"},
        {t_object, "(1 + 2"},
        // No object to evaluate in.
        {nullptr, "1"},
    };
    for (const auto &t_case : t_cases)
    {
        SCOPED_TRACE(t_case.text);
        // The error list is shared, so it is emptied for each row; a 618 from the row before would
        // satisfy the check otherwise.
        Tseerror->clear();
        TsExecContext ctxt(nullptr, m_list, m_handler);
        // This position must come back in the record as "618,12,3,", which shows that the error is
        // placed in the caller's line and not inside the evaluated text.
        ctxt.SetLineAndColumn(12, 3);
        TsAutoValue t_value;
        TsEngineEvalValueWithObject(ctxt, Str(t_case.text), t_case.object, t_value.Out());
        EXPECT_EQ(ctxt.GetExecStat(), ES_ERROR);
        EXPECT_EQ(t_value.Get(), nullptr);
        EXPECT_EQ(LastErrorCode(), 618);
        EXPECT_NE(ExecutionErrors().find("618,12,3,"), std::string::npos) << ExecutionErrors();
    }
    delete t_object;
}

TEST_F(EngineEvaluationTest, DoRunsStatementsAndUnrecordsItsContext)
{
    TsExecContext ctxt(nullptr, m_list, m_handler);
    // The running text's context is counted here while it runs, so the number has to be the same
    // again afterwards.
    uint16_t t_before = Tsnexecutioncontexts;
    TsEngineExecDo(ctxt, Str("global gEngineDoTest"), 3, 5);
    EXPECT_EQ(ctxt.GetExecStat(), ES_NORMAL);
    // Finding the global shows that the statement was carried out and not just parsed.
    EXPECT_NE(TsVariable::lookupglobal_cstring("gEngineDoTest"), nullptr);
    EXPECT_EQ(Tsnexecutioncontexts, t_before);

    // With no script running there is nowhere to run the text.
    TsExecContext t_bare;
    TsEngineExecDo(t_bare, Str("global gOther"), 1, 1);
    EXPECT_EQ(t_bare.GetExecStat(), ES_ERROR);
}

} // namespace

namespace
{

// The questions differ in how they take a missing handler: the parameters are simply empty, while
// their count is an error.
TEST_F(EngineEvaluationTest, ParametersWithNoHandlerRunning)
{
    TsExecContext t_bare;
    TsStringRef t_params = nullptr;
    TsEngineEvalParams(t_bare, t_params);
    EXPECT_NE(t_bare.GetExecStat(), ES_ERROR);
    // An empty string is returned and not null, and the caller has to release it.
    ASSERT_NE(t_params, nullptr);
    EXPECT_TRUE(TsStringIsEmpty(t_params));
    TsValueRelease(t_params);

    // Starts at a count that cannot occur, so the check below sees that a failing call leaves it
    // alone.
    int32_t t_count = -1;
    TsEngineEvalParamCount(t_bare, t_count);
    EXPECT_EQ(t_bare.GetExecStat(), ES_ERROR);
    EXPECT_EQ(LastErrorCode(), 849);
    EXPECT_EQ(t_count, -1);

    // Without a handler the script's names answer; without a list nothing.
    TsExecContext t_script(nullptr, m_list, nullptr);
    TsStringRef t_names = nullptr;
    TsEngineEvalLocalNames(t_script, t_names);
    EXPECT_NE(t_script.GetExecStat(), ES_ERROR);
    ASSERT_NE(t_names, nullptr);
    TsValueRelease(t_names);
    // Another bare context, since t_bare has held an error status from the parameter count on.
    TsExecContext t_none;
    TsEngineEvalVariableNames(t_none, t_names);
    ASSERT_NE(t_names, nullptr);
    EXPECT_TRUE(TsStringIsEmpty(t_names));
    TsValueRelease(t_names);
}

} // namespace

namespace
{

// The scripts are inserted directly into the global lists, then read through the functions that
// scripts use. The expected text is built from ids asked of the objects, so it does not rest on
// how an id is worded.
TEST_F(EngineEvaluationTest, InsertedScriptsListLongIdsNewestFirst)
{
    TsObject *t_first = new TsObject, *t_second = new TsObject;
    TsExecContext ctxt;
    TsStringRef t_first_id = nullptr, t_second_id = nullptr;
    t_first->GetLongId(ctxt, t_first_id);
    t_second->GetLongId(ctxt, t_second_id);
    ASSERT_TRUE(TsU_insertscript(Tsfrontscripts, t_first));
    // Inserted after t_first, so it comes ahead of it in the front scripts.
    ASSERT_TRUE(TsU_insertscript(Tsfrontscripts, t_second));
    ASSERT_TRUE(TsU_insertscript(Tsbackscripts, t_first));
    // The back scripts are filled and emptied again, so the empty text expected below also covers
    // a removed entry.
    ASSERT_TRUE(TsU_removescript(Tsbackscripts, t_first));

    TsStringRef t_front = nullptr, t_back = nullptr;
    TsEngineEvalFrontScripts(ctxt, t_front);
    TsEngineEvalBackScripts(ctxt, t_back);
    EXPECT_NE(ctxt.GetExecStat(), ES_ERROR);
    ASSERT_NE(t_front, nullptr);
    ASSERT_NE(t_back, nullptr);
    TsStringRef t_expected = nullptr;
    // Works on a copy, so that t_second_id stays as it was: the newer id, a newline, then the
    // older id.
    ASSERT_TRUE(TsStringMutableCopy(t_second_id, t_expected));
    ASSERT_TRUE(TsStringAppendNativeChar(t_expected, '\n') && TsStringAppend(t_expected, t_first_id));
    EXPECT_TRUE(TsStringIsEqualTo(t_front, t_expected, kTsUnicodeCompareOptionExact));
    EXPECT_TRUE(TsStringIsEmpty(t_back));

    // The lists refer to the objects, so they are released before the objects are deleted.
    TsU_releaseinserted();
    for (TsStringRef t_string : {t_front, t_back, t_expected, t_first_id, t_second_id})
        TsValueRelease(t_string);
    delete t_first;
    delete t_second;
}

} // namespace

namespace
{

// Asks twice, without a target and then with one, because no target has to give an empty string
// and not null or an error.
TEST_F(EngineEvaluationTest, TargetNamesTheObjectTheMessageWasSentTo)
{
    TsExecContext ctxt;
    TsStringRef t_target = nullptr, t_contents = nullptr, t_name = nullptr;
    TsEngineEvalTarget(ctxt, t_target);
    ASSERT_NE(t_target, nullptr);
    EXPECT_TRUE(TsStringIsEmpty(t_target));
    TsValueRelease(t_target);

    TsObject *t_object = new TsObject;
    t_object->GetName(ctxt, t_name);
    TsObject *t_saved = Tstargetptr;
    Tstargetptr = t_object;
    TsEngineEvalTarget(ctxt, t_target);
    TsEngineEvalTargetContents(ctxt, t_contents);
    // Put back before the checks: a failing ASSERT leaves the test at once, and the global would
    // keep pointing at this test's object.
    Tstargetptr = t_saved;
    EXPECT_NE(ctxt.GetExecStat(), ES_ERROR);
    ASSERT_NE(t_name, nullptr);
    ASSERT_NE(t_target, nullptr);
    ASSERT_NE(t_contents, nullptr);
    // Without this, two empty strings would pass the comparison with the name.
    EXPECT_FALSE(TsStringIsEmpty(t_target));
    EXPECT_TRUE(TsStringIsEqualTo(t_target, t_name, kTsUnicodeCompareOptionExact));
    EXPECT_TRUE(TsStringIsEqualTo(t_contents, t_name, kTsUnicodeCompareOptionExact));
    for (TsStringRef t_string : {t_target, t_contents, t_name})
        TsValueRelease(t_string);
    delete t_object;
}

} // namespace
