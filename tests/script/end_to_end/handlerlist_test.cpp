// Handler lists: scripts of loose text, duplicate handlers, one table per
// handler type, private handlers, script-level declarations and "$"
// globals, and a failing handler failing the whole script.

#include "../handler_support.h"

#include "startup/engine_globals.h"

using namespace handler_test;

namespace
{

// Whole scripts are parsed into handler lists, and the tests check which handlers land in which
// table, what script-level declarations leave behind and how errors are stacked. Most tests use a
// Script with a list of its own. The last one parses several texts into a single TsHandlerlist
// through Reparse, because values can only be carried over within one list. It also switches the
// global Tspreservevariables, which has to be off again when it ends.
class HandlerlistTest : public ScriptTest
{
};

TEST_F(HandlerlistTest, CommentsAndLooseTextParseIntoAnEmptyList)
{
    Script t_script("-- a comment\nsome loose text here\n# another\n\n/* block */\n");
    EXPECT_TRUE(t_script.parsed()) << t_script.parseerrors();
    // HT_MAX is itself a handler type, so the loop includes it.
    for (int t_type = HT_MESSAGE; t_type <= HT_MAX; t_type++)
        EXPECT_EQ(t_script.list()->gethandlercount(static_cast<Handler_type>(t_type)), 0u);
}

TEST_F(HandlerlistTest, FirstOfTwoHandlersOfOneNameWins)
{
    Script t_script("function f\nreturn 1\nend f\nfunction F\nreturn 2\nend F\n");
    ASSERT_TRUE(t_script.parsed());
    // Names ignore case, so F is a second f. It is dropped without a parse error and does not
    // count.
    EXPECT_EQ(t_script.list()->gethandlercount(HT_FUNCTION), 1u);
    EXPECT_EQ(t_script.call("f"), "1");
}

TEST_F(HandlerlistTest, OneTablePerType)
{
    // Each name is used twice under different types: mouseUp as message and function, x as getprop
    // and setprop, b as before and after. If types shared a table, one of each pair would be lost
    // as a duplicate and a count would fall to 0.
    Script t_script("on mouseUp\nend mouseUp\nfunction mouseUp\nend mouseUp\ngetprop x\nend x\nsetprop x\nend x\n"
                    "before b\nend b\nafter b\nend b\n");
    ASSERT_TRUE(t_script.parsed()) << t_script.parseerrors();
    for (int t_type = HT_MESSAGE; t_type <= HT_MAX; t_type++)
        EXPECT_EQ(t_script.list()->gethandlercount(static_cast<Handler_type>(t_type)), 1u) << t_type;
    EXPECT_NE(t_script.find(HT_SETPROP, "X"), nullptr);
    EXPECT_EQ(t_script.find(HT_SETPROP, "y"), nullptr);
}

TEST_F(HandlerlistTest, ManyHandlersAreFoundByBinarySearch)
{
    std::string t_text;
    for (int i = 0; i < 200; i++)
        t_text += "function h" + std::to_string(i) + "\nreturn " + std::to_string(i) + "\nend h" + std::to_string(i) + "\n";
    Script t_script(t_text);
    ASSERT_TRUE(t_script.parsed());
    // Samples every seventh name, h0 to h196, in upper case so that the search must also ignore
    // case.
    for (int i = 0; i < 200; i += 7)
        EXPECT_EQ(t_script.call(("H" + std::to_string(i)).c_str()), std::to_string(i));
    TsHandler *t_none = nullptr;
    // One past the last name, h199: the search reports not found and leaves the out pointer null.
    EXPECT_EQ(t_script.list()->findhandler(HT_FUNCTION, TsNAME("h200"), t_none), ES_NOT_FOUND);
    EXPECT_EQ(t_none, nullptr);
}

TEST_F(HandlerlistTest, PrivateNeedsAMessageOrFunctionHandler)
{
    // "command" is accepted after private just as "on" is.
    Script t_ok("private function f\nend f\nprivate on m\nend m\nprivate command c\nend c\n");
    EXPECT_TRUE(t_ok.parsed()) << t_ok.parseerrors();
    Script t_bad("private local x\n");
    EXPECT_FALSE(t_bad.parsed());
    EXPECT_EQ(t_bad.parseerrors().substr(0, 4), "165,");
}

TEST_F(HandlerlistTest, ScriptDeclarations)
{
    Script t_script("local sCount = 5, sName\nconstant kMax = 10\nglobal gThing\n"
                    "function f\nreturn sCount + kMax & \"[\" & sName & gThing & \"]\"\nend f\n"
                    "function g\nreturn $HOME is not empty\nend g\n");
    ASSERT_TRUE(t_script.parsed()) << t_script.parseerrors();
    // Only sCount and sName count; the constant is kept apart from the script locals.
    EXPECT_EQ(t_script.list()->getnvars(), 2);
    // Reading $HOME inside g adds nothing to the script's declared globals.
    EXPECT_EQ(t_script.list()->getnglobals(), 1);
    // The sum is taken before the joining: 5 + 10 is 15, then the brackets around two variables
    // that are still empty.
    EXPECT_EQ(t_script.call("f"), "15[]");
    EXPECT_EQ(t_script.call("g"), "true");
}

TEST_F(HandlerlistTest, BadScriptDeclarationFails)
{
    Script t_script("constant c\n");
    EXPECT_FALSE(t_script.parsed());
    // The whole text is compared: the declaration's own error first, then the script-level 172 on
    // top of it.
    EXPECT_EQ(t_script.parseerrors(), "57,1,1\n172,1,1");
}

TEST_F(HandlerlistTest, AnErrorInTheThirdHandlerFailsTheScript)
{
    Script t_script("on a\nend a\non b\nend b\non c\nif\nend c\n");
    EXPECT_FALSE(t_script.parsed());
    std::string t_errors = t_script.parseerrors();
    EXPECT_EQ(t_errors.substr(0, 4), "114,");
    // Picks the last entry, added after the handler's own errors. The two good handlers before it
    // do not save the parse.
    EXPECT_EQ(t_errors.substr(t_errors.rfind('\n') + 1, 4), "165,");
}

TEST_F(HandlerlistTest, ParsingAgainClearsTheErrors)
{
    { Script t_bad("on a\n"); EXPECT_FALSE(t_bad.parsed()); }
    // The first Script is gone by now, so any error text seen here could only be left over from
    // its parse.
    Script t_good("on a\nend a\n");
    EXPECT_TRUE(t_good.parsed());
    EXPECT_EQ(t_good.parseerrors(), "");
}

} // namespace

namespace
{

// Parses [p_text] into [p_list] again and answers its function f.
std::string Reparse(TsHandlerlist &p_list, const char *p_text)
{
    TsStringRef t_text = nullptr;
    EXPECT_TRUE(TsStringCreateWithCString(p_text, t_text));
    bool t_parsed = p_list.parse(nullptr, t_text);
    // Released before the result is looked at, so that the early returns below leak nothing.
    TsValueRelease(t_text);
    // The answers in angle brackets differ from anything the scripts here return, so a failed step
    // shows up by name in the comparison.
    if (!t_parsed)
        return "<parse failed>";
    TsHandler *t_handler = nullptr;
    if (p_list.findhandler(HT_FUNCTION, TsNAME("f"), t_handler) != ES_NORMAL)
        return "<no f>";
    TsExecContext t_ctxt(nullptr, &p_list, t_handler);
    if (t_handler->exec(t_ctxt, nullptr) != ES_NORMAL)
        return "<failed>";
    TsValueRef t_result = nullptr;
    // Tsresult is shared by all runs, so its value is copied out as text before another script can
    // replace it.
    std::string t_value = Tsresult->copyasvalueref(t_result) ? ValueText(t_result) : "<no result>";
    TsValueRelease(t_result);
    return t_value;
}

TEST_F(HandlerlistTest, PreservedScriptLocalsKeepTheirValuesAcrossAReparse)
{
    // One list for all four parses; the old values are taken from it.
    TsHandlerlist t_list;
    EXPECT_EQ(Reparse(t_list, "local gCount = 5, gOther = 1\nfunction f\nreturn gCount\nend f\n"), "5");
    Tspreservevariables = true;
    // Declared without a value, gCount keeps the 5 of the parse before, though gOther has gone
    // from the text.
    EXPECT_EQ(Reparse(t_list, "local gCount\nfunction f\nreturn \"[\" & gCount & \"]\"\nend f\n"), "[5]");
    // A value given in the declaration wins over the kept one.
    EXPECT_EQ(Reparse(t_list, "local gCount = 0\nfunction f\nreturn gCount\nend f\n"), "0");
    Tspreservevariables = false;
    // With the flag off the old value is dropped: empty, not the 0 of the parse before.
    EXPECT_EQ(Reparse(t_list, "local gCount\nfunction f\nreturn \"[\" & gCount & \"]\"\nend f\n"), "[]");
    // The variables set aside for a reparse must not outlive it.
    EXPECT_EQ(TsHandlerlist::s_old_variables, nullptr);
}

} // namespace
