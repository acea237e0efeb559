// What scripts write to the standard streams without a user interface: put
// with no container shows the message box's text on the standard output
// (with a line end added when it has none), write to stdout and stderr
// writes the text as it is.

#include "../handler_support.h"

#include "system/system.h"

using namespace handler_test;

namespace
{

class StandardStreamsTest : public ScriptTest
{
protected:
    void SetUp() override
    {
        ScriptTest::SetUp();
        m_old_noui = Tsnoui;
        Tsnoui = true;
    }
    void TearDown() override
    {
        Tsnoui = m_old_noui;
        ScriptTest::TearDown();
    }
    bool m_old_noui = false;
};

TEST_F(StandardStreamsTest, PutAndWriteReachTheirStreams)
{
    Script t_script("on test\n"
                    "  put \"shown\"\n"
                    "  put \"two\" & return & \"lines\" & return\n"
                    "  write \"raw\" & return & \"text\" to stdout\n"
                    "  write \"to the error stream\" to stderr\n"
                    "  put the result into tResult\n"
                    "  write \"[\" & tResult & \"]\" to stdout\n"
                    "end test\n");
    ASSERT_TRUE(t_script.parsed()) << t_script.parseerrors();
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    RunOutcome t_outcome = t_script.run("test", {}, HT_MESSAGE);
    std::string t_err = testing::internal::GetCapturedStderr();
    std::string t_out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(t_outcome.status, ES_NORMAL) << t_outcome.errors;
    EXPECT_EQ(t_out, "shown\ntwo\nlines\nraw\ntext[]");
    EXPECT_EQ(t_err, "to the error stream");
}

} // namespace
