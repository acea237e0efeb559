// Handlers and calls of script handlers: headers and their errors,
// parameters by value and by reference, it, recursion with fresh locals,
// private handlers, function results and the errors of calls that no
// handler takes.

#include "../handler_support.h"

using namespace handler_test;

namespace
{

// Each test parses a small script into a Script and checks its parse errors or the text that a
// call of one handler gives back. An error entry reads number, line, position and sometimes a
// name; entries are joined by line breaks with the cause first and the callers' entries after it.
// Most tests go through call or run, while the last two work on the TsHandler itself for eval,
// doscript and the name lists. Those two also own the values they are handed, and the eval test
// must reset the context's status and the shared error lists between its steps.
class HandlerTest : public ScriptTest
{
};

TEST_F(HandlerTest, HeaderParameters)
{
    // Commas and blanks both part parameters and an empty place adds none, so "a,,b c" declares a,
    // b and c, and b has index 1.
    Script t_script("on foo a,,b c\nend foo\non bar a b\nend bar\ngetprop p[k]\nend p\n");
    ASSERT_TRUE(t_script.parsed()) << t_script.parseerrors();
    // The lookup ignores case: "FOO" finds the handler declared as foo.
    TsHandler *t_foo = t_script.find(HT_MESSAGE, "FOO");
    ASSERT_NE(t_foo, nullptr);
    ASSERT_EQ(t_foo->getparamcount(), 3);
    EXPECT_TRUE(TsNameIsEqualToCString(t_foo->getparaminfo(1).name, "b", kTsUnicodeCompareOptionCaseless));
    EXPECT_EQ(t_script.find(HT_MESSAGE, "bar")->getparamcount(), 2);
    TsHandler *t_getprop = t_script.find(HT_GETPROP, "p");
    ASSERT_NE(t_getprop, nullptr);
    EXPECT_TRUE(t_getprop->isarray());
    EXPECT_EQ(t_getprop->getparamcount(), 1);
}

TEST_F(HandlerTest, HeaderErrors)
{
    struct Case
    {
        const char *script;
        // Compared as a prefix of the error text, so only the first entry's number and, where
        // given, its line are pinned. The closing comma keeps a short number from matching a
        // longer one.
        const char *errors;
    } const t_cases[] = {
        {"on\n", "175,1,"},
        {"on put\nend put\n", "169,1,"},
        {"on abs\nend abs\n", "169,1,"},
        {"on foo text\nend foo\n", "170,1,"},
        {"on foo a, a\nend foo\n", "493,1,"},
        {"on foo", "171,1,"},
        {"on foo\nend bar\n", "167,2,"},
        {"on foo\nend\n", "174,2,"},
        {"on foo\nput 1 at x\n", "302,2,"},
        {"on foo\nput 1\n", "173,3,"},
        {"on foo\n5\nend foo\n", "173,2,"},
        {"on foo\non bar\nend bar\n", "166,2,"},
        {"on foo\n", "173,"},
        {"private getprop p\nend p\n", "165,1,"},
    };
    for (const auto &t_case : t_cases)
    {
        Script t_script(t_case.script);
        EXPECT_FALSE(t_script.parsed()) << t_case.script;
        EXPECT_EQ(t_script.parseerrors().substr(0, strlen(t_case.errors)), t_case.errors)
            << t_case.script << "\n gave " << t_script.parseerrors();
    }
}

TEST_F(HandlerTest, FunctionCallsAndResults)
{
    // The blank before the parenthesis in h does not stop "total (3, 4)" from being a call.
    Script t_script("function total a, b\nreturn a + b\nend total\n"
                    "function f\nreturn total(1, 2) * 10\nend f\n"
                    "function g\nreturn missing(1)\nend g\n"
                    "function h\nreturn total (3, 4)\nend h\n"
                    "function noreturn\nend noreturn\n"
                    "function k\nreturn \"[\" & noreturn() & \"]\"\nend k\n");
    ASSERT_TRUE(t_script.parsed()) << t_script.parseerrors();
    EXPECT_EQ(t_script.call("f"), "30");
    EXPECT_EQ(t_script.call("g"), "error ES_ERROR: 219,8,8,missing\n511,8,8\n241,8,1,g");
    EXPECT_EQ(t_script.call("h"), "7");
    // A function that ends without a return yields empty, not an error, so the brackets close up.
    EXPECT_EQ(t_script.call("k"), "[]");
}

TEST_F(HandlerTest, CommandCalls)
{
    Script t_script("on doit x\nexit doit\nend doit\n"
                    "function f\ndoit 1\nreturn \"done\"\nend f\n"
                    "function g\nnothere 1, 2\nreturn \"done\"\nend g\n"
                    "on passes\npass passes\nend passes\n"
                    "function p\npasses\nreturn \"went on\"\nend p\n");
    ASSERT_TRUE(t_script.parsed()) << t_script.parseerrors();
    // "exit doit" ends only the called handler, and normally: f goes on to its return.
    EXPECT_EQ(t_script.call("f"), "done");
    EXPECT_EQ(t_script.call("g"), "error ES_ERROR: 573,9,1,nothere\n241,9,1,g");
    // A passed message finds no further handler: not handled.
    EXPECT_EQ(t_script.call("p"), "error ES_ERROR: 573,16,1,passes\n241,16,1,p");
}

TEST_F(HandlerTest, CommandArgumentErrorsAtParse)
{
    Script t_script("on m\ndoIt 1,\nend m\n");
    EXPECT_FALSE(t_script.parsed());
    EXPECT_EQ(t_script.parseerrors().substr(0, 4), "394,");
    // Searching with the leading line break matches 395 only as the number of a later entry, so
    // the argument's own error must come before the command's.
    EXPECT_NE(t_script.parseerrors().find("\n395,"), std::string::npos);
}

TEST_F(HandlerTest, PrivateHandlersAreCalledDirectlyAndCannotPass)
{
    Script t_script("private function twice x\nreturn x * 2\nend twice\n"
                    "function f\nreturn twice(21)\nend f\n");
    ASSERT_TRUE(t_script.parsed()) << t_script.parseerrors();
    // A private function sits in the same table as the others and is found by the same lookup;
    // only its flag differs.
    TsHandler *t_handler = t_script.find(HT_FUNCTION, "twice");
    ASSERT_NE(t_handler, nullptr);
    EXPECT_TRUE(t_handler->isprivate());
    EXPECT_EQ(t_script.call("f"), "42");
}

TEST_F(HandlerTest, RecursionSeesFreshLocalsAndParameters)
{
    Script t_script("function fact n\nlocal keep\nif n <= 1 then return 1\nreturn n * fact(n - 1)\nend fact\n"
                    "function fib n\nif n < 2 then return n\nreturn fib(n - 1) + fib(n - 2)\nend fib\n"
                                        "function keepsn n\nif n > 0 then return keepsn(n - 1) & n\nreturn \"\"\nend keepsn\n");
    ASSERT_TRUE(t_script.parsed()) << t_script.parseerrors();
    EXPECT_EQ(t_script.call("fact", {"10"}), "3628800");
    EXPECT_EQ(t_script.call("fib", {"15"}), "610");
    // n is read here after the inner call has returned. With its own n in every call, the calls
    // append 1, 2, 3, 4 and 5 to the innermost empty string; one n shared by all of them would
    // have been left at 0 and give "00000".
    EXPECT_EQ(t_script.call("keepsn", {"5"}), "12345");
}

TEST_F(HandlerTest, RunawayRecursionEndsWithAnError)
{
    Script t_script("function descend n\nreturn descend(n + 1)\nend descend\n");
    ASSERT_TRUE(t_script.parsed());
    std::string t_outcome = t_script.call("descend", {"0"});
    // The prefix is 16 characters of status text plus "2,0,". The rest is left out, since the
    // calls being unwound may add entries of their own.
    EXPECT_EQ(t_outcome.substr(0, 20), "error ES_ERROR: 2,0,");
    // Every context pushed on the way down must be taken off again while the error unwinds, or
    // later scripts would start on a stale call stack.
    EXPECT_EQ(Tsnexecutioncontexts, 0);
    EXPECT_EQ(TsECptr, nullptr);
}

TEST_F(HandlerTest, ParamsBeyondTheDeclaredOnesAndMissingOnes)
{
    Script t_script("function f a, b\nreturn \"[\" & a & \"|\" & b & \"]\"\nend f\n");
    ASSERT_TRUE(t_script.parsed());
    // A missing argument reads as empty, and an extra one is ignored by the named parameters;
    // neither is an error.
    EXPECT_EQ(t_script.call("f", {"x"}), "[x|]");
    EXPECT_EQ(t_script.call("f", {"x", "y", "z"}), "[x|y]");
    TsHandler *t_handler = t_script.find(HT_FUNCTION, "f");
    // Back at 0 once both calls have returned.
    EXPECT_EQ(t_handler->getexecuting(), 0);
}

TEST_F(HandlerTest, ByReferenceParameterNeedsAContainer)
{
    Script t_script("on setit @x\nend setit\nfunction f\nsetit\nend f\nfunction g\nsetit 5\nend g\n"
                    "function h\nlocal v = 3\nsetit v\nreturn v\nend h\n");
    ASSERT_TRUE(t_script.parsed()) << t_script.parseerrors();
    EXPECT_EQ(t_script.call("f"), "error ES_ERROR: 242,0,1,setit\n573,4,1,setit\n241,4,1,f");
    EXPECT_EQ(t_script.call("g"), "error ES_ERROR: 242,0,1,setit\n573,7,1,setit\n241,7,1,g");
    // setit has an empty body, so passing v by reference leaves its 3 untouched.
    EXPECT_EQ(t_script.call("h"), "3");
}

TEST_F(HandlerTest, ByReferenceParameterReadsTheCallersVariable)
{
    Script t_script("function peek @x\nreturn x & \"!\"\nend peek\n"
                    "function f\nlocal v = \"seen\"\nreturn peek(v)\nend f\n");
    ASSERT_TRUE(t_script.parsed()) << t_script.parseerrors();
    EXPECT_EQ(t_script.call("f"), "seen!");
}

TEST_F(HandlerTest, ItIsALocalOrTheParameterNamedIt)
{
    Script t_script("function f\nreturn \"[\" & it & \"]\"\nend f\nfunction g it\nreturn it\nend g\n");
    ASSERT_TRUE(t_script.parsed()) << t_script.parseerrors();
    // Nothing has set it here, so it reads as an empty local and not as its own name, unlike the
    // undeclared words in the next test.
    EXPECT_EQ(t_script.call("f"), "[]");
    EXPECT_EQ(t_script.call("g", {"param"}), "param");
}

TEST_F(HandlerTest, UnquotedLiteralsAndImplicitLocals)
{
    Script t_script("function f\nreturn hello & \" \" & World\nend f\n");
    ASSERT_TRUE(t_script.parsed());
    // A name that was never declared or set evaluates to its own spelling, with the case kept.
    EXPECT_EQ(t_script.call("f"), "hello World");
}

TEST_F(HandlerTest, GetpropWithoutKeyParameterCountsTheKey)
{
    Script t_script("getprop p a\nreturn a\nend p\n");
    ASSERT_TRUE(t_script.parsed()) << t_script.parseerrors();
    TsHandler *t_handler = t_script.find(HT_GETPROP, "p");
    ASSERT_NE(t_handler, nullptr);
    // The first argument, the property key, is not bound to a.
    RunOutcome t_outcome = t_script.run("p", {"key", "value"}, HT_GETPROP);
    EXPECT_EQ(t_outcome.status, ES_NORMAL);
    EXPECT_EQ(t_outcome.result, "value");
}

TEST_F(HandlerTest, ErrorPositionsInsideStructures)
{
    Script t_script("function f\n  if true then\n    return 1 / 0\n  end if\nend f\n");
    ASSERT_TRUE(t_script.parsed());
    EXPECT_EQ(t_script.call("f"), "error ES_ERROR: 379,3,1\n511,3,1\n253,3,1\n241,2,1,f");
}

} // namespace

namespace
{

TEST_F(HandlerTest, EvalAndDoscriptInTheHandlersScope)
{
    Script t_script("constant kTen = 10\nfunction f a, b\nlocal l\nglobal gG\nreturn a\nend f\n");
    ASSERT_TRUE(t_script.parsed()) << t_script.parseerrors();
    TsHandler *t_handler = t_script.find(HT_FUNCTION, "f");
    // The context ties the list and the handler together without running the handler, so that
    // names such as kTen can be resolved in its scope.
    TsExecContext t_ctxt(nullptr, t_script.list(), t_handler);

    TsValueRef t_value = nullptr;
    ASSERT_TRUE(t_handler->eval(t_ctxt, TsSTR("kTen * 2 + 1"), t_value));
    EXPECT_EQ(ValueText(t_value), "21");
    // eval hands over a reference that the caller must release.
    TsValueRelease(t_value);
    EXPECT_FALSE(t_handler->eval(t_ctxt, TsSTR("1 +"), t_value));
    EXPECT_EQ(t_ctxt.GetExecStat(), ES_ERROR);
    // The context keeps the error status of the failed eval, so it is put back before the next
    // step.
    t_ctxt.SetExecStat(ES_NORMAL);
    // The text must be one whole expression: "1" alone would do, but the 2 left over makes it
    // fail.
    EXPECT_FALSE(t_handler->eval(t_ctxt, TsSTR("1 2"), t_value));
    t_ctxt.SetExecStat(ES_NORMAL);
    Tsperror->clear();

    // The two numbers are the position reported for errors in the text; they come back as 3,4 in
    // the entries below.
    t_handler->doscript(t_ctxt, TsSTR("return kTen\n"), 3, 4);
    // A return inside the text ends it with a normal status and leaves the value in Tsresult.
    EXPECT_EQ(t_ctxt.GetExecStat(), ES_NORMAL);
    TsValueRef t_result = nullptr;
    ASSERT_TRUE(Tsresult->copyasvalueref(t_result));
    EXPECT_EQ(ValueText(t_result), "10");
    TsValueRelease(t_result);

    Tseerror->clear();
    t_handler->doscript(t_ctxt, TsSTR("return 1 / 0"), 3, 4);
    EXPECT_EQ(t_ctxt.GetExecStat(), ES_ERROR);
    // Takes the text after the last line break, which is the entry doscript adds itself: the
    // caller's position and the script text. With a single entry rfind gives npos, and adding 1
    // wraps to 0, so the whole text is compared.
    EXPECT_EQ(ErrorText(Tseerror).substr(ErrorText(Tseerror).rfind('\n') + 1), "162,3,4,return 1 / 0");

    Tseerror->clear();
    t_ctxt.SetExecStat(ES_NORMAL);
    t_handler->doscript(t_ctxt, TsSTR("else"), 3, 4);
    // Text that does not parse is reported in the execution error list too, here as a single
    // entry.
    EXPECT_EQ(ErrorText(Tseerror), "167,3,4,else");
    Tseerror->clear();
    t_handler->doscript(t_ctxt, TsSTR("5"), 3, 4);
    EXPECT_EQ(ErrorText(Tseerror), "166,3,4,5");
    Tseerror->clear();
    t_handler->doscript(t_ctxt, TsSTR("exit repeat"), 3, 4);
    // An "exit repeat" outside any loop adds no execution error.
    EXPECT_EQ(ErrorText(Tseerror), "");
    Tsperror->clear();
}

TEST_F(HandlerTest, NameLists)
{
    Script t_script("local sOne, sTwo\nglobal gScript\nfunction f a, b\nlocal l\nglobal gG\nreturn a\nend f\n");
    ASSERT_TRUE(t_script.parsed()) << t_script.parseerrors();
    TsHandler *t_handler = t_script.find(HT_FUNCTION, "f");
    TsStringRef t_list = nullptr;
    ASSERT_TRUE(t_handler->getparamnames(t_list));
    EXPECT_EQ(TextOf(t_list), "a,b");
    // Each getter hands over a new string, which must be released before t_list is used for the
    // next one.
    TsValueRelease(t_list);
    ASSERT_TRUE(t_handler->getvariablenames(t_list));
    // it is listed although the script never declares it, ahead of the declared local.
    EXPECT_EQ(TextOf(t_list), "it,l");
    TsValueRelease(t_list);
    ASSERT_TRUE(t_handler->getglobalnames(t_list));
    // The handler's own globals come before those declared at script level.
    EXPECT_EQ(TextOf(t_list), "gG,gScript");
    TsValueRelease(t_list);
    ASSERT_TRUE(t_handler->getvarnames(true, t_list));
    // One line per kind: parameters, locals, script locals, globals.
    EXPECT_EQ(TextOf(t_list), "a,b\nit,l\nsOne,sTwo\ngG,gScript");
    TsValueRelease(t_list);
}

} // namespace
