// merge: "[[expression]]" and "<?script?>" segments evaluated in the running
// handler's scope, failing segments left as written, unclosed openers kept.

#include "../support.h"

#include "exec/exec_strings.h"
#include "script/globals.h"
#include "script/handler.h"
#include "script/handlerlist.h"
#include "script/variable.h"

using namespace exec_test;

namespace
{
class StringsMergeTest : public ExecTest
{
protected:
    void SetUp() override
    {
        ExecTest::SetUp();
        ASSERT_TRUE(TsVariable::create(m_result));
        Tsresult = m_result;
        m_list = new TsHandlerlist;
        ASSERT_TRUE(m_list->parse(nullptr, Str("function f\n  return 1\nend f\n")));
        m_list->findhandler(HT_FUNCTION, Name("f"), m_handler);
        ASSERT_NE(m_handler, nullptr);
    }
    void TearDown() override
    {
        delete m_list;
        Tsresult = nullptr;
        delete m_result;
        ExecTest::TearDown();
    }
    TsVariable *m_result = nullptr;
    TsHandlerlist *m_list = nullptr;
    TsHandler *m_handler = nullptr;
};
} // namespace

TEST_F(StringsMergeTest, SegmentsAreEvaluated)
{
    struct Case
    {
        const char *text, *merged;
    } const t_cases[] = {
        {"[[1+1]] and <?return 3?>", "2 and 3"},
        {"a [[2 +]] b", "a [[2 +]] b"},
        {"[[]]x<??>", "x"},
        {"[[ [1] ]]", "[[ [1] ]]"},
        {"open [[1 and <? never", "open [[1 and <? never"},
        {"[[\"[[1]]\"]]!", "[[1]]!"},
        {"", ""},
        {"no segments", "no segments"},
    };
    for (const Case &t_case : t_cases)
    {
        TsExecContext ctxt(nullptr, m_list, m_handler);
        TsAutoStringRef t_merged;
        TsStringsEvalMerge(ctxt, Str(t_case.text), t_merged.Out());
        ASSERT_FALSE(ctxt.HasError()) << t_case.text;
        EXPECT_EQ(Text(t_merged), t_case.merged) << t_case.text;
    }
}
