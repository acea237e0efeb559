// The debugger's breakpoint and watch lists: their text forms, the lines
// they skip or stop at, and their entries cleared when the object they name
// is deleted; a failing statement reported to no debugger is not retried.

#include "../../script/handler_support.h"

#include <string>

#include "objects/object.h"
#include "script/control.h"
#include "script/debugger.h"
#include "startup/dispatch.h"
#include "startup/startup.h"

using namespace handler_test;

namespace
{

TsObject *g_first = nullptr;
TsObject *g_second = nullptr;

// Resolves the references "first", "second" and "button \"a,b\"" to the test
// objects.
bool ResolveTestObject(TsExecContext &, TsStringRef p_text, TsObject *&r_object)
{
    std::string t_text = TextOf(p_text);
    r_object = t_text == "first" ? g_first : (t_text == "second" || t_text == "button \"a,b\"") ? g_second : nullptr;
    return r_object != nullptr;
}

TsStringRef NewString(const std::string &p_text)
{
    TsStringRef t_string = nullptr;
    EXPECT_TRUE(TsStringCreateWithNativeChars(reinterpret_cast<const char_t *>(p_text.data()), p_text.size(), t_string));
    return t_string;
}

std::string Unparsed(bool (*p_unparse)(TsStringRef &))
{
    TsStringRef t_text = nullptr;
    if (!p_unparse(t_text))
        return "<failed>";
    std::string t_result = TextOf(t_text);
    TsValueRelease(t_text);
    return t_result;
}

class DebuggerTest : public ScriptTest
{
protected:
    void SetUp() override
    {
        ScriptTest::SetUp();
        m_top = new TsDispatch;
        g_first = new TsObject;
        g_first->setid(5);
        g_first->setparent(m_top);
        g_second = new TsObject;
        g_second->setid(6);
        g_second->setparent(m_top);
        Tsscripthooks.resolve_object = ResolveTestObject;
    }
    void TearDown() override
    {
        TsB_clearbreaks(nullptr);
        TsB_clearwatches(nullptr);
        Tsscripthooks.resolve_object = nullptr;
        delete g_first;
        delete g_second;
        g_first = g_second = nullptr;
        delete m_top;
        ScriptTest::TearDown();
    }

    bool Parse(bool (*p_parse)(TsExecContext &, TsStringRef), const std::string &p_text)
    {
        TsExecContext t_ctxt;
        TsStringRef t_text = NewString(p_text);
        bool t_done = p_parse(t_ctxt, t_text);
        TsValueRelease(t_text);
        return t_done;
    }

    TsDispatch *m_top = nullptr;
};

TEST_F(DebuggerTest, BreakpointLinesAreReadAndWrittenBack)
{
    const struct
    {
        const char *text;
        bool parsed;
        const char *listed;
    } kCases[] = {
        // The first comma outside quotes ends the reference.
        {"button \"a,b\",5", true, "control id 6 of the templateControl,5"},
        {"first,3,when x", true, "control id 5 of the templateControl,3,when x"},
        // Lines at or below 0 are skipped without error, as are lines
        // without a comma.
        {"first,0\nfirst,-3\nno comma here\nfirst,9", true, "control id 5 of the templateControl,9"},
        // A line that is not a number or an unknown object stops the parse;
        // what was read stays.
        {"first,2\nfirst,abc\nfirst,4", false, "control id 5 of the templateControl,2"},
        {"first,2\nnobody,4", false, "control id 5 of the templateControl,2"},
    };
    for (const auto &t_case : kCases)
    {
        EXPECT_EQ(Parse(TsB_parsebreaks, t_case.text), t_case.parsed) << t_case.text;
        EXPECT_EQ(Unparsed(TsB_unparsebreaks), t_case.listed) << t_case.text;
    }
}

TEST_F(DebuggerTest, BreakpointsAndWatchesGoWithTheirObject)
{
    ASSERT_TRUE(Parse(TsB_parsebreaks, "first,5,info\nbutton \"a,b\",7"));
    // Watch lines divide at their first three commas, quotes or not.
    ASSERT_TRUE(Parse(TsB_parsewatches, "first,h,v,c\n,,gGlobal,\nsecond,,x,x > 1"));
    // A watch of a global variable is kept but never listed.
    EXPECT_EQ(Tsnwatchedvars, 3);
    EXPECT_EQ(Unparsed(TsB_unparsewatches),
              "control id 5 of the templateControl,h,v,c\ncontrol id 6 of the templateControl,,x,x > 1");

    delete g_first;
    g_first = nullptr;
    // The slots stay, without their object; nothing names the freed one.
    EXPECT_EQ(Tsnbreakpoints, 2);
    EXPECT_EQ(Tsbreakpoints[0].object, nullptr);
    EXPECT_EQ(TextOf(Tsbreakpoints[0].info), "");
    EXPECT_EQ(Unparsed(TsB_unparsebreaks), "control id 6 of the templateControl,7");
    EXPECT_EQ(Tswatchedvars[0].object, nullptr);
    EXPECT_EQ(Unparsed(TsB_unparsewatches), "control id 6 of the templateControl,,x,x > 1");

    // A line with fewer than three commas stops the watch parse.
    EXPECT_FALSE(Parse(TsB_parsewatches, "second,h,v"));
    EXPECT_EQ(Tsnwatchedvars, 0);
}

TEST_F(DebuggerTest, AFailingStatementWithNoDebuggerRunsOnce)
{
    // A breakpoint makes the debugger active; nobody handles "traceError",
    // so the failing statement is reported once, not retried for ever, and
    // the error lock stays raised until the main loop resets it.
    ASSERT_TRUE(Parse(TsB_parsebreaks, "first,99"));
    TsStringRef t_script = NewString("function f\nreturn 1 + \"x\"\nend f\n");
    g_first->setscript(t_script);
    TsValueRelease(t_script);
    Tsnoui = true;
    EXPECT_EQ(g_first->handle(HT_FUNCTION, TsNAME("f"), nullptr, g_first), ES_ERROR);
    Tsnoui = false;
    EXPECT_EQ(Tserrorlock, 1);
}

TEST_F(DebuggerTest, MessageBoxWithoutUserInterfaceWritesStandardOutput)
{
    TsExecContext t_ctxt;
    bool t_old = Tsnoui;
    Tsnoui = true;
    testing::internal::CaptureStdout();
    TsStringRef t_hello = NewString("hello");
    TsB_setmsg(t_ctxt, t_hello);
    TsB_setmsg(t_ctxt, kTsEmptyString);
    TsValueRelease(t_hello);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "hello\n");
    Tsnoui = t_old;
}

} // namespace
