// The stacks in use: a stack started again moves to the newest place, the
// list reads newest first, and a stack destroyed while in use leaves the
// list (the message path walks it). What scripts see of start and stop
// using is in tests/scripts/library_stacks.cases.

#include "support.h"

#include "exec/engine.h"
#include "objects/stack.h"
#include "startup/dispatch.h"

using namespace exec_test;

namespace
{

class EngineUsingTest : public ExecTest
{
protected:
    void SetUp() override
    {
        ExecTest::SetUp();
        m_dispatch = new TsDispatch;
    }
    void TearDown() override
    {
        delete m_dispatch;
        ExecTest::TearDown();
    }
    TsStack *NewStack(const char *p_name)
    {
        TsStack *t_stack = new TsStack;
        t_stack->setname_cstring(p_name);
        return t_stack;
    }
    std::string InUse()
    {
        TsExecContext ctxt;
        TsAutoStringRef t_text;
        TsEngineGetStacksInUse(ctxt, t_text.Out());
        return Text(t_text);
    }
    TsDispatch *m_dispatch = nullptr;
};

TEST_F(EngineUsingTest, NewestFirstAndADestroyedStackLeavesTheList)
{
    TsStack *t_a = NewStack("A");
    TsStack *t_b = NewStack("B");
    ASSERT_TRUE(TsDispatchAddUsing(t_a));
    ASSERT_TRUE(TsDispatchAddUsing(t_b));
    EXPECT_EQ(InUse(), "B\nA");
    ASSERT_TRUE(TsDispatchAddUsing(t_a));
    EXPECT_EQ(InUse(), "A\nB");
    EXPECT_EQ(Tsnusing, 2);

    delete t_a;
    EXPECT_EQ(InUse(), "B");
    EXPECT_FALSE(TsDispatchRemoveUsing(t_a));
    EXPECT_TRUE(TsDispatchRemoveUsing(t_b));
    EXPECT_EQ(InUse(), "");
    delete t_b;
}

} // namespace
