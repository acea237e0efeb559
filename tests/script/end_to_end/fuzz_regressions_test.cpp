// Faults the fuzz targets (tests/fuzz) found in the script parser and
// runner, each kept as a tiny script that once went wrong.

#include "../handler_support.h"

using namespace handler_test;

namespace
{

class ScriptFuzzRegressionTest : public ScriptTest
{
};

// A try with two "finally" lines: the second used to restart the finally
// part, dropping (and leaking) the statements of the first.
TEST_F(ScriptFuzzRegressionTest, SecondFinallyKeepsTheFirstFinallysStatements)
{
    // The loop of the first finally part leaves its counter at 5.
    Script t_script("function f\nlocal x = 0\ntry\n"
                    "finally\nrepeat with x = 5 to 5\nend repeat\n"
                    "finally\nrepeat with y = 1 to 1\nend repeat\n"
                    "end try\nreturn x\nend f\n");
    ASSERT_TRUE(t_script.parsed()) << t_script.parseerrors();
    EXPECT_EQ(t_script.call("f"), "5");
}

} // namespace
