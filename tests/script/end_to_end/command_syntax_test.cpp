// The syntax of the script control and message commands and of the value
// function: each malformed statement records its own parse error number,
// and the forms they accept parse, with what follows left for the handler.

#include "../handler_support.h"

using namespace handler_test;

namespace
{

// Adds nothing to ScriptTest; it gives these tests a suite name of their own. They go through
// ParseErrors, which only parses, so forms such as "quit" or "wait for messages" are not carried
// out.
class CommandSyntaxTest : public ScriptTest
{
};

// The numbers of the parse errors of a one-statement handler, each followed
// by a space; "" when it parses.
std::string ParseErrors(const std::string &p_statement)
{
    // The error list is shared by the whole process, so it is emptied before the parse to keep
    // entries of an earlier statement out, and again once the text has been copied.
    Tsperror->clear();
    Script t_script("on test\n" + p_statement + "\nend test\n");
    // The list is read only when the script failed to parse, so "" means that the whole handler
    // was accepted.
    std::string t_errors = t_script.parsed() ? "" : t_script.parseerrors();
    Tsperror->clear();
    std::string t_numbers;
    // Keeps the digits before the first comma of each line and adds a space. Two entries starting
    // "84," and "241," become "84 241 ", and the closing space lets callers search for a number
    // with its end marked.
    for (size_t t_start = 0; t_start < t_errors.size();)
    {
        size_t t_end = t_errors.find('\n', t_start);
        // The last entry may have no newline after it, and then runs to the end of the text.
        if (t_end == std::string::npos)
            t_end = t_errors.size();
        t_numbers += t_errors.substr(t_start, t_errors.find(',', t_start) - t_start) + " ";
        t_start = t_end + 1;
    }
    return t_numbers;
}

// The number tells which part of a statement is missing or wrong. For insert, 201 means the script
// of an object was not read, 199 that "into" or its like is absent, and 200 that the place after
// it is missing or unknown. For start, a bare word gives 390, an unknown one 389, and a known form
// without its operand 388. A change that moves a check to another step shows up here as a
// different number.
TEST_F(CommandSyntaxTest, MalformedStatementsRecordTheirNumbers)
{
    const struct
    {
        const char *statement;
        // One number that must be among those recorded. Others may stand beside it, since an inner
        // expression and the handler around the statement can record theirs too.
        const char *error;
    } t_cases[] = {
        {"do", "83"},
        {"do \"x\" in nowhere", "481"},
        {"do \"x\" as", "84"},
        {"debugdo", "83"},
        {"wait", "450"},
        {"wait until", "449"},
        {"wait for", "449"},
        {"include", "514"},
        {"require", "514"},
        {"assert", "538"},
        {"send", "369"},
        {"send \"m\" to", "371"},
        {"send \"m\" to program", "371"},
        {"send \"m\" to program \"p\" with", "370"},
        {"send \"m\" to me in", "392"},
        {"call", "369"},
        {"dispatch", "478"},
        {"dispatch \"m\" to", "480"},
        {"dispatch \"m\" with 1,", "479"},
        {"insert the script me into front", "201"},
        {"insert script", "201"},
        {"insert the script of me front", "199"},
        {"insert the script of me into", "200"},
        {"insert the script of me into middle", "200"},
        {"cancel", "30"},
        {"start", "390"},
        {"start flying", "389"},
        {"start using", "388"},
        {"start using font", "388"},
        {"start using font \"f.ttf\"", "388"},
        {"start using stack", "388"},
        {"start editing", "388"},
        {"library", "388"},
        {"stop", "403"},
        {"stop flying", "402"},
        {"stop playing", "401"},
        {"stop moving", "401"},
        {"stop using", "388"},
        {"release", "403"},
        {"send \"m\" to owner me", "297"},
        {"put unicode header \"x\"", "302"},
        {"put unicode binary \"x\"", "302"},
        {"put secure \"x\"", "302"},
        {"put httponly content \"x\"", "302"},
        {"put cookie", "301"},
        {"put cookie \"a\" for", "301"},
        {"put cookie \"a\" with \"b\" until", "301"},
        {"put new header", "301"},
        {"put content", "301"},
        {"edit", "94"},
        {"edit the nothing of me", "94"},
        {"edit the script me", "93"},
        {"edit the script of", "95"},
        {"edit the script of me at", "536"},
        {"send \"m\" to the owner of", "290"},
        {"send \"m\" to the mouseControl(1)", "36"},
    };
    // The space after the number keeps a longer one from matching at its front: looking for "30 "
    // does not find "301 ". The message after the check parses the statement again, but it is
    // evaluated only when the check fails.
    for (const auto &t_case : t_cases)
        EXPECT_NE(ParseErrors(t_case.statement).find(std::string(t_case.error) + " "), std::string::npos)
            << t_case.statement << ": " << ParseErrors(t_case.statement);
}

// Guards the optional words, synonyms and abbreviations of each command. Because the statement is
// wrapped in a handler, an empty result also proves that the command consumed its whole line: a
// word left over would be an error of the handler.
TEST_F(CommandSyntaxTest, AcceptedFormsParse)
{
    // Bare words such as x and tName are accepted as expressions here, since the parse takes place
    // inside a handler.
    const char *const t_forms[] = {
        "do \"x\"",
        "do \"x\" in caller",
        "do \"x\" in browser",
        "do \"x\" as \"applescript\"",
        "debugdo \"x\" in caller",
        "wait 2",
        "wait 2 ticks",
        "wait 2 tick",
        "wait 100 millisecs",
        "wait 1 millisecond with messages",
        "wait 2 seconds",
        "wait 2 secs",
        "wait 1 sec with",
        "wait until true",
        "wait while false with messages",
        "wait for messages",
        "wait with messages",
        "wait each 5",
        "quit",
        "quit 3",
        "include \"f\"",
        "assert true",
        "assert false 1 = 2",
        "assert success 1",
        "assert failure x",
        "assert failure", // the kind word is then the condition
        "breakpoint",
        "send \"m\"",
        "send \"m\" to me",
        "send \"m\" of me",
        "send \"m\" on me",
        "send \"m\" to me in 5",
        "send \"m\" to me in 5 ticks",
        "send \"m\" to me in 1 second",
        "send \"m\" to me in 10 milliseconds",
        "send \"m\" to program \"p\"",
        "send \"m\" to application \"p\" with \"miscdosc\" without reply",
        "send \"m\" to process \"p\" with reply",
        "send \"m\" to program \"p\" without reply waiting",
        "call \"m\" of me",
        "dispatch \"m\"",
        "dispatch function \"m\" to me with 1, 2",
        "dispatch command \"m\" with x",
        "dispatch on \"m\"",
        "insert the script of me into front",
        "insert script of me onto back",
        "cancel 3",
        "cancel printing",
        "start using stack \"Lib\"",
        "start using this stack",
        "start using \"Lib\"",
        "start using tName & \"x\"",
        "start using font file \"f.ttf\" globally",
        "library stack \"Lib\"",
        "library \"Lib\"",
        "start session",
        "start editing group 1",
        "start playing player 1",
        "start player 1",
        "start me",
        "stop using stack \"Lib\"",
        "stop using \"Lib\"",
        "stop using font file \"f.ttf\"",
        "release library \"Lib\"",
        "release using stack \"Lib\"",
        "stop editing",
        "stop editing group 1",
        "stop recording",
        "stop session",
        "stop me",
        "stop player 1",
        "stop playing player 1",
        "send \"m\" to this me",
        "send \"m\" to the owner of the owner of me",
        "send \"m\" to owner of me",
        "send \"m\" to button 1 of the target",
        "send \"m\" to the focusedObject()",
        "send \"m\" to card button 1 of card 2",
        "send \"m\" to bg fld \"x\" of background 1",
        "send \"m\" to audioClip 1",
        "put header \"X: 1\"",
        "put new header \"X: 1\"",
        "put unicode content \"x\"",
        "put unicode markup \"x\"",
        "put binary \"x\"",
        "put cookie \"a\" with \"b\"",
        "edit the script of me",
        "edit script of button 1 at 5",
        "edit the name on me",
        "put secure httponly cookie \"a\" for \"/\" on \"h\" with \"b\" until 5",
    };
    for (const char *t_form : t_forms)
        EXPECT_EQ(ParseErrors(t_form), "") << t_form;
}

TEST_F(CommandSyntaxTest, AnExitCodeThatDoesNotParseIsLeftToTheHandler)
{
    // quit never fails to parse: what follows is the handler's to read.
    std::string t_errors = ParseErrors("quit )");
    // Something must be recorded, because the ")" that quit leaves behind cannot be read as the
    // next part of the handler.
    EXPECT_NE(t_errors, "");
    // The search matches the end of a number, so it rules out 0 itself and any other number whose
    // last digit is 0.
    EXPECT_EQ(t_errors.find("0 "), std::string::npos) << t_errors;
}

// The function form takes one or two parameters in parentheses, the form after "the" takes one
// after "of". Each way of breaking the list has its number: 440 with nothing inside, 124 without
// the opening parenthesis, 125 when a second value follows without a comma, and 441 when the comma
// has nothing after it.
TEST_F(CommandSyntaxTest, ValueFunctionForms)
{
    EXPECT_EQ(ParseErrors("get value(\"1\")"), "");
    EXPECT_EQ(ParseErrors("get value(\"1\", me)"), "");
    EXPECT_EQ(ParseErrors("get the value of \"1\""), "");
    EXPECT_NE(ParseErrors("get value()").find("440 "), std::string::npos) << ParseErrors("get value()");
    EXPECT_NE(ParseErrors("get value \"1\"").find("124 "), std::string::npos);
    EXPECT_NE(ParseErrors("get value(\"1\" \"2\")").find("125 "), std::string::npos);
    EXPECT_NE(ParseErrors("get value(\"1\", )").find("441 "), std::string::npos);
}

} // namespace

// Stands outside the unnamed namespace, yet can use CommandSyntaxTest and ParseErrors, because
// names from such a namespace are visible through the rest of the same source file.
TEST_F(CommandSyntaxTest, CreateFormsAndTheirErrors)
{
    // Failures and accepted forms share one table so that near neighbours can be compared. "create
    // script only stack \"lib\"" parses, but adding "in group 1" to that form gives 67. An alias
    // fails with 69 without a name, 68 when "to" is missing, and 66 when nothing follows "to" or
    // "to file".
    const struct
    {
        const char *statement;
        const char *error; // "" when it parses
    } t_cases[] = {
        {"create", "71"},
        {"create \"button\"", "70"},
        {"create nosuchword", "70"},
        {"create audioclip \"a\"", "67"},
        {"create script stack \"a\"", "67"},
        {"create script only \"a\"", "67"},
        {"create script only stack \"a\" in group 1", "67"},
        {"create folder", "69"},
        {"create alias", "69"},
        {"create alias \"a\" \"b\"", "68"},
        {"create alias \"a\" to", "66"},
        {"create alias \"a\" to file", "66"},
        {"create button \"a\" in", "65"},
        {"create stack \"s\" with", "65"},
        {"create folder \"/tmp/x\"", ""},
        {"new directory \"/tmp/x\" & \"/y\"", ""},
        {"create alias \"a\" to \"b\"", ""},
        {"create alias \"a\" to file \"b\"", ""},
        {"create alias \"a\" to folder \"b\"", ""},
        {"create alias \"a\" to directory \"b\"", ""},
        {"create button", ""},
        {"create btn \"OK\"", ""},
        {"create invisible field", ""},
        {"create hidden fld \"f\" in group 1", ""},
        {"create inv graphic", ""},
        {"create button \"b\" in group \"g\"", ""},
        {"create menu \"File\"", ""},
        {"create card \"c\"", ""},
        {"create cd", ""},
        {"create bg", ""},
        {"create stack \"s\" with group 1", ""},
        {"create stack \"s\" in stack \"main\"", ""},
        {"create script only stack \"lib\"", ""},
        {"new scrollbar", ""},
        {"create player \"p\"", ""},
        {"create image", ""},
        {"create eps", ""},
    };
    for (const auto &t_case : t_cases)
    {
        // Parsed once and kept, since both branches and the failure message need the result.
        std::string t_errors = ParseErrors(t_case.statement);
        // An accepted form must leave the list entirely empty. For the others a space is put
        // before the list as well as after the number, so only a whole number matches: " 65 " is
        // found in " 65 241 " but not in " 165 ".
        if (*t_case.error == '\0')
            EXPECT_EQ(t_errors, "") << t_case.statement;
        else
            EXPECT_NE((" " + t_errors).find(std::string(" ") + t_case.error + " "), std::string::npos)
                << t_case.statement << ": " << t_errors;
    }
}
