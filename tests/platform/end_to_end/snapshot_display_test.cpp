// A snapshot of a stack's window names the display it is on: the screen's
// own display (or none) gives the window's picture as a new image; any
// other display gives no picture, and nothing is made, rather than this
// display's window passed off as that one's.

#include "script/parameter.h"
#include "tests/support/desktop_engine.h"

#include <gtest/gtest.h>

namespace
{
const char *const kScript = R"(script "Snapshots"
global gLog
on openStack
  set the backgroundColor of this card to "0,0,255"
end openStack
on snap pDisplay
  put the windowId of this stack into tWindow
  try
    if pDisplay is empty then
      import snapshot from stack tWindow
    else
      import snapshot from stack tWindow of display pDisplay
    end if
  catch e
    put "error" && item 1 of line 1 of e & return after gLog
  end try
  put the number of images & return after gLog
end snap
)";

class SnapshotDisplayTest : public ts_test::DesktopEngineTest
{
protected:
    void SetUp() override
    {
        m_stack = OpenInWindow(kScript, "snapshot_display_test", TsRectangle{100, 100, 80, 60}, false);
        ASSERT_NE(m_stack, nullptr);
    }

    void Snap(const char *p_display)
    {
        TsAutoStringRef t_text;
        ASSERT_TRUE(TsStringCreateWithCString(p_display, t_text.Out()));
        TsParameter t_parameter;
        t_parameter.setvalueref_argument(t_text.Get());
        m_stack->message(TsNAME("snap"), &t_parameter);
        Drain();
    }

    TsStack *m_stack = nullptr;
};
} // namespace

TEST_F(SnapshotDisplayTest, OnlyTheScreensOwnDisplayGivesAPicture)
{
    Snap("elsewhere:9");
    EXPECT_EQ(ts_test::GlobalText("gLog"), "0\n");
    Snap("");
    Snap("local Linux");
    EXPECT_EQ(ts_test::GlobalText("gLog"), "0\n1\n2\n");
}
