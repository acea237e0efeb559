// The do command and the value function run text in the scope of the
// running handler, record their context while they run, and report a
// failing value with 618.

#include "support.h"

#include "exec/engine.h"
#include "script/control.h"
#include "script/globals.h"
#include "script/handler.h"
#include "script/handlerlist.h"
#include "script/variable.h"

using namespace exec_test;

namespace
{

// Runs short texts through the engine's evaluation calls and reads the outcome from the context's
// status, the value handed back and the error code. The fixture parses a one-function script for
// each test; the contexts point at its list and handler, so they must end before TearDown deletes
// the list, as locals of the test bodies do. The function itself is never called: it only gives a
// context a running handler.
class EngineEvaluationTest : public ExecTest
{
protected:
    void SetUp() override
    {
        ExecTest::SetUp();
        m_list = new TsHandlerlist;
        ASSERT_TRUE(m_list->parse(nullptr, Str("function f\n  return 1\nend f\n")));
        m_list->findhandler(HT_FUNCTION, Name("f"), m_handler);
        ASSERT_NE(m_handler, nullptr);
    }
    void TearDown() override
    {
        delete m_list;
        ExecTest::TearDown();
    }
    TsHandlerlist *m_list = nullptr;
    TsHandler *m_handler = nullptr;
};

TEST_F(EngineEvaluationTest, ValueEvaluatesInTheHandlersScope)
{
    TsExecContext ctxt(nullptr, m_list, m_handler);
    TsAutoValue t_value;
    // Multiplication binds tighter: 3 * 4 is 12, plus 2 is 14. Working left to right would give
    // 20.
    TsEngineEvalValue(ctxt, Str("2 + 3 * 4"), t_value.Out());
    ASSERT_EQ(ctxt.GetExecStat(), ES_NORMAL);
    TsAutoStringRef t_text;
    ASSERT_TRUE(ctxt.ConvertToString(t_value, t_text.Out()));
    EXPECT_EQ(Text(t_text), "14");

    TsEngineEvalValue(ctxt, Str(""), t_value.Out());
    EXPECT_TRUE(TsValueIsEmpty(t_value));
    EXPECT_EQ(LastErrorCode(), 0);
}

TEST_F(EngineEvaluationTest, FailingValueIs618)
{
    TsExecContext ctxt(nullptr, m_list, m_handler);
    TsAutoValue t_value;
    // The counter is global, so it must come back down before the second half, which checks the
    // error code without the lock.
    Tserrorlock++;
    TsEngineEvalValue(ctxt, Str("2 +"), t_value.Out());
    Tserrorlock--;
    EXPECT_EQ(ctxt.GetExecStat(), ES_ERROR);
    EXPECT_EQ(t_value.Get(), nullptr);

    // A fresh context, since the first is already in ES_ERROR and would meet the status check by
    // itself.
    TsExecContext t_plain(nullptr, m_list, m_handler);
    TsEngineEvalValue(t_plain, Str("2 +"), t_value.Out());
    EXPECT_EQ(t_plain.GetExecStat(), ES_ERROR);
    EXPECT_EQ(LastErrorCode(), 618);
}

TEST_F(EngineEvaluationTest, ValueWithObjectEvaluatesInACopy)
{
    TsExecContext ctxt(nullptr, m_list, m_handler);
    // Kept in a local because the check at the end compares references, not text.
    TsStringRef t_semicolon = Str(";");
    ctxt.SetItemDelimiter(t_semicolon);
    struct
    {
        TsExecContext *context;
        const char *text;
        const char *expected;
    } const t_cases[] = {
        {&ctxt, "2 + 3 * 4", "14"},
        {&ctxt, "7 div 2", "3"},
        {&ctxt, "", ""},
    };
    for (const auto &t_case : t_cases)
    {
        SCOPED_TRACE(t_case.text);
        TsAutoValue t_value;
        TsEngineEvalValueWithObject(*t_case.context, Str(t_case.text), nullptr, t_value.Out());
        ASSERT_EQ(t_case.context->GetExecStat(), ES_NORMAL);
        TsAutoStringRef t_text;
        ASSERT_TRUE(ctxt.ConvertToString(t_value, t_text.Out()));
        EXPECT_EQ(Text(t_text), t_case.expected);
        EXPECT_EQ(LastErrorCode(), 0);
    }
    // Only the copy's status comes back: the caller's settings and running
    // script stay.
    EXPECT_EQ(ctxt.GetItemDelimiter(), t_semicolon);
    EXPECT_EQ(ctxt.GetHandler(), m_handler);
}

TEST_F(EngineEvaluationTest, FailingValueWithObjectIs618OnTheCaller)
{
    const char *const t_texts[] = {"2 +", "1 + 1 junk"};
    for (const char *t_text : t_texts)
    {
        SCOPED_TRACE(t_text);
        // Without clearing the shared log, the second text could pass on the entry left by the
        // first.
        Tseerror->clear();
        TsExecContext ctxt(nullptr, m_list, m_handler);
        // The caller's position must turn up in the log after the code, as 618,12,3 with a closing
        // comma that keeps column 3 from matching 31.
        ctxt.SetLineAndColumn(12, 3);
        TsAutoValue t_value;
        TsEngineEvalValueWithObject(ctxt, Str(t_text), nullptr, t_value.Out());
        EXPECT_EQ(ctxt.GetExecStat(), ES_ERROR);
        EXPECT_EQ(t_value.Get(), nullptr);
        EXPECT_EQ(LastErrorCode(), 618);
        EXPECT_NE(ExecutionErrors().find("618,12,3,"), std::string::npos) << ExecutionErrors();
    }
    // With no handler running there is no scope to evaluate in.
    TsExecContext t_listed(nullptr, m_list), t_bare;
    // The first context has a list but no handler, the second has neither. The text 1 is a valid
    // expression, so the failure comes from the context.
    for (TsExecContext *t_context : {&t_listed, &t_bare})
    {
        Tseerror->clear();
        TsAutoValue t_value;
        TsEngineEvalValueWithObject(*t_context, Str("1"), nullptr, t_value.Out());
        EXPECT_EQ(t_context->GetExecStat(), ES_ERROR);
        EXPECT_EQ(LastErrorCode(), 618);
    }
}

TEST_F(EngineEvaluationTest, DoRunsStatementsAndUnrecordsItsContext)
{
    TsExecContext ctxt(nullptr, m_list, m_handler);
    // A context left recorded after the run would make the later count one higher.
    uint16_t t_before = Tsnexecutioncontexts;
    TsEngineExecDo(ctxt, Str("global gEngineDoTest"), 3, 5);
    EXPECT_EQ(ctxt.GetExecStat(), ES_NORMAL);
    EXPECT_NE(TsVariable::lookupglobal_cstring("gEngineDoTest"), nullptr);
    EXPECT_EQ(Tsnexecutioncontexts, t_before);

    // With no script running there is nowhere to run the text.
    TsExecContext t_bare;
    TsEngineExecDo(t_bare, Str("global gOther"), 1, 1);
    EXPECT_EQ(t_bare.GetExecStat(), ES_ERROR);
}

} // namespace
