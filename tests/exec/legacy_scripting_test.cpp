// The Legacy module's commands and functions, and the Scripting module over
// a system with no alternate languages or program events: the secure-mode
// and argument checks, their error numbers, and the "not supported" result.

#include "support.h"

#include "exec/exec_legacy.h"
#include "exec/exec_scripting.h"
#include "script/error_codes.h"
#include "script/variable.h"
#include "startup/engine_globals.h"

using namespace exec_test;

namespace
{

// Gives each test a result variable of its own, installed as the global Tsresult, where the
// commands leave messages such as "not supported". The tests also change the globals Tsnoui and
// Tssecuremode, which TearDown puts back so that no test affects the next.
class LegacyScriptingTest : public ExecTest
{
protected:
    void SetUp() override
    {
        // The base fixture goes first here and last in TearDown, so the variable is created and
        // deleted while the base set-up is in force.
        ExecTest::SetUp();
        ASSERT_TRUE(TsVariable::create(m_result));
        Tsresult = m_result;
        m_saved_noui = Tsnoui;
    }
    void TearDown() override
    {
        Tsnoui = m_saved_noui;
        // Set to 0 rather than to a saved value: the tests count on starting with no secure mode.
        Tssecuremode = 0;
        // Cleared before the delete, so the global does not point to a freed variable while the
        // base fixture shuts down.
        Tsresult = nullptr;
        delete m_result;
        ExecTest::TearDown();
    }
    // The result as text, converted in a context of its own so that the one under test is not
    // touched. A missing value and a failed conversion both give the empty string.
    std::string ResultText()
    {
        TsValueRef t_value = m_result->getvalueref();
        TsAutoStringRef t_text;
        TsExecContext ctxt;
        if (t_value == nullptr || !ctxt.ConvertToString(t_value, t_text.Out()))
            return "";
        return Text(t_text);
    }
    TsVariable *m_result = nullptr;
    bool m_saved_noui = false;
};

// Items are matched whole and without regard to case: "QUIT HYPERCARD" is found, while "Quitter"
// is not, although it begins with a known item. A null script in the table stands for an item that
// is not found.
TEST_F(LegacyScriptingTest, DoMenuFindsItemsCaselessly)
{
    const struct
    {
        const char *item;
        const char *script;
    } t_cases[] = {
        {"Quit", "quit"},
        {"QUIT HYPERCARD", "quit"},
        {"next", "go to next card"},
        {"Find...", "modeless \"Find\""},
        {"new background", "create background"},
        {"new stack...", "create stack\n                                set the mainStack of the topStack to \"Home\""
                         "\n                                modal \"Stack Properties\""},
        {"Quitter", nullptr},
        {"", nullptr},
    };
    for (const auto &t_case : t_cases)
    {
        SCOPED_TRACE(t_case.item);
        const char *t_script = TsLegacyDoMenuScript(Str(t_case.item));
        if (t_case.script == nullptr)
            EXPECT_EQ(t_script, nullptr);
        else
        {
            // Stops this test before a null script reaches the text comparison.
            ASSERT_NE(t_script, nullptr);
            EXPECT_STREQ(t_script, t_case.script);
        }
    }
}

// An unknown item is not an error. The only trace is the message in the result, which quotes the
// item as it was given.
TEST_F(LegacyScriptingTest, DoMenuOfAnUnknownItemSetsTheResultAndSucceeds)
{
    TsExecContext ctxt;
    TsLegacyExecDoMenu(ctxt, Str("Save As..."));
    EXPECT_FALSE(ctxt.HasError());
    EXPECT_EQ(ResultText(), "doMenu \"Save As...\" not implemented");
    EXPECT_EQ(LastErrorCode(), 0);
}

TEST_F(LegacyScriptingTest, FixedReadings)
{
    TsExecContext ctxt;
    int32_t t_space = 0;
    TsLegacyEvalHeapSpace(ctxt, t_space);
    EXPECT_EQ(t_space, 1000000);
    // Reset because both readings are the same number; otherwise the second check could pass on
    // the value left by the first.
    t_space = 0;
    TsLegacyEvalStackSpace(ctxt, t_space);
    EXPECT_EQ(t_space, 1000000);
    // The last amount is above the largest signed 32-bit number, 2147483647, so it would turn
    // negative if taken as signed.
    for (uint32_t t_bytes : {0u, 1u, 4000000000u})
    {
        bool t_has = false;
        TsLegacyEvalHasMemory(ctxt, t_bytes, t_has);
        EXPECT_TRUE(t_has) << t_bytes;
    }
    TsAutoStringRef t_text;
    TsLegacyEvalMenus(ctxt, t_text.Out());
    EXPECT_EQ(Text(t_text), "");
    TsLegacyEvalMenuObject(ctxt, t_text.Out());
    EXPECT_EQ(Text(t_text), "");
    EXPECT_FALSE(ctxt.HasError());
}

TEST_F(LegacyScriptingTest, IsNumber)
{
    const struct
    {
        const char *text;
        // Spaces around the number, an exponent and a 0x prefix are accepted. A comma or letters
        // after the digits make the whole text fail, so "12abc" is not read as 12.
        bool number;
    } t_cases[] = {{"12", true},  {"-3.5", true}, {"1e3", true},  {"0x1F", true},   {" 7 ", true},
                   // Empty converts to zero, unlike the "is a number" test.
                   {"", true},    {"abc", false}, {"1,2", false}, {"12abc", false}};
    TsExecContext ctxt;
    for (const auto &t_case : t_cases)
    {
        // Starts as the opposite of the expected answer, so a call that writes nothing fails the
        // check.
        bool t_result = !t_case.number;
        TsLegacyEvalIsNumber(ctxt, Str(t_case.text), t_result);
        EXPECT_EQ(t_result, t_case.number) << "\"" << t_case.text << "\"";
    }
    EXPECT_FALSE(ctxt.HasError());
}

TEST_F(LegacyScriptingTest, ScreenTypeFollowsTheUserInterface)
{
    TsExecContext ctxt;
    for (bool t_noui : {false, true})
    {
        // Changed directly in the global; TearDown restores the saved value even if an assertion
        // ends the test early.
        Tsnoui = t_noui;
        TsAutoNameRef t_name;
        TsLegacyEvalScreenType(ctxt, t_name.Out());
        ASSERT_NE(t_name.Get(), nullptr);
        EXPECT_EQ(Text(TsNameGetString(t_name)), t_noui ? "GrayScale" : "DirectColor");
    }
}

// The command fails even for a simple script and with no secure mode set, and records its own
// error number.
TEST_F(LegacyScriptingTest, DoInBrowserFailsWithItsError)
{
    TsExecContext ctxt;
    TsLegacyExecDoInBrowser(ctxt, Str("put 1"));
    EXPECT_TRUE(ctxt.HasError());
    EXPECT_EQ(LastErrorCode(), kTsExecErrorDoInBrowser);
}

// The last call leaves the flag false, so this global needs no restoring in TearDown.
TEST_F(LegacyScriptingTest, ColormapLockIsAFlag)
{
    TsExecContext ctxt;
    TsLegacyExecLockColormap(ctxt);
    EXPECT_TRUE(Tslockcolormap);
    TsLegacyExecUnlockColormap(ctxt);
    EXPECT_FALSE(Tslockcolormap);
}

TEST_F(LegacyScriptingTest, ImportsCheckSecureModeAndTheFile)
{
    // This test binary's own file exists and opens.
    const struct
    {
        // The first and last rows use the same file, so the secure mode alone changes the outcome:
        // the disk check refuses before the import is tried. The middle row cannot be opened, and
        // the last opens but is no valid import.
        const char *path;
        uint32_t secure_mode;
        int error;
    } t_cases[] = {
        {"/proc/self/exe", kTsSecureModeDisk, kTsExecErrorSecureDisk},
        {"/nonexistent/old.stack", 0, kTsExecErrorImportOpen},
        {"/proc/self/exe", 0, kTsExecErrorImportFailed},
    };
    // Both imports have the same signature, so one table runs against each through a function
    // pointer.
    for (void (*t_import)(TsExecContext &, TsStringRef) : {TsLegacyExecImportEps, TsLegacyExecImportHypercardStack})
        for (const auto &t_case : t_cases)
        {
            SCOPED_TRACE(t_case.path);
            Tssecuremode = t_case.secure_mode;
            // The error lists are made anew for each case, so that LastErrorCode cannot report the
            // number left by the case before.
            TsErrorListsDelete();
            ASSERT_TRUE(TsErrorListsCreate());
            TsExecContext ctxt;
            t_import(ctxt, Str(t_case.path));
            EXPECT_TRUE(ctxt.HasError());
            EXPECT_EQ(LastErrorCode(), t_case.error);
        }
}

TEST_F(LegacyScriptingTest, AlternateLanguagesAreNoneAndEmptyInSecureMode)
{
    for (uint32_t t_mode : {0u, uint32_t(kTsSecureModeDoAlternate)})
    {
        Tssecuremode = t_mode;
        TsExecContext ctxt;
        TsAutoStringRef t_languages;
        TsScriptingEvalAlternateLanguages(ctxt, t_languages.Out());
        // The answer has to be an empty string and not a missing one, and in secure mode too there
        // is no error, unlike with the command that runs a script.
        ASSERT_NE(t_languages.Get(), nullptr);
        EXPECT_EQ(Text(t_languages), "");
        EXPECT_FALSE(ctxt.HasError());
    }
}

TEST_F(LegacyScriptingTest, DoAsAlternateLanguage)
{
    {
        // The inner scope ends this context, and the second half starts with a new one that holds
        // no error.
        TsExecContext ctxt;
        TsScriptingExecDoAsAlternateLanguage(ctxt, Str("return 1"), Str("AppleScript"));
        EXPECT_FALSE(ctxt.HasError());
        EXPECT_EQ(ResultText(), "not supported");
    }
    Tssecuremode = kTsSecureModeDoAlternate;
    // Removes the "not supported" of the first half. The result must then stay empty, which shows
    // that the secure-mode check comes before the message is set.
    m_result->clear();
    TsExecContext ctxt;
    TsScriptingExecDoAsAlternateLanguage(ctxt, Str("return 1"), Str("AppleScript"));
    EXPECT_TRUE(ctxt.HasError());
    EXPECT_EQ(LastErrorCode(), kTsExecErrorSecureDoAlternate);
    EXPECT_EQ(ResultText(), "");
}

// The event type is checked first: the seven characters of "miscdos" give the message error even
// when processes are forbidden, and only a valid or absent type reaches the secure-mode check.
TEST_F(LegacyScriptingTest, SendToProgramChecksTheEventTypeBeforeSecureMode)
{
    const struct
    {
        // A given type must have exactly eight characters, so seven, nine and none at all are
        // refused. Null is different from empty: it means that no type was given and is accepted.
        const char *event_type; // null: none given
        uint32_t secure_mode;
        int error;
    } t_cases[] = {
        {nullptr, 0, 0},
        {"miscdosc", 0, 0},
        {"miscdos", 0, kTsExecErrorSendMessage},
        {"miscdosc!", 0, kTsExecErrorSendMessage},
        {"", 0, kTsExecErrorSendMessage},
        {"miscdos", kTsSecureModeProcess, kTsExecErrorSendMessage},
        {"miscdosc", kTsSecureModeProcess, kTsExecErrorSecureProcess},
        {nullptr, kTsSecureModeProcess, kTsExecErrorSecureProcess},
    };
    for (const auto &t_case : t_cases)
    {
        SCOPED_TRACE(t_case.event_type != nullptr ? t_case.event_type : "(none)");
        Tssecuremode = t_case.secure_mode;
        // The result and the error lists both outlast a case, so each is emptied before the next
        // one; the context is simply a new object.
        m_result->clear();
        TsErrorListsDelete();
        ASSERT_TRUE(TsErrorListsCreate());
        TsExecContext ctxt;
        TsScriptingExecSendToProgram(ctxt, Str("hello"), Str("Finder"),
                                     t_case.event_type != nullptr ? Str(t_case.event_type) : nullptr, true);
        EXPECT_EQ(ctxt.HasError(), t_case.error != 0);
        EXPECT_EQ(LastErrorCode(), t_case.error);
        // The message appears only when the command succeeds; after a failed check the result
        // stays as cleared.
        EXPECT_EQ(ResultText(), t_case.error == 0 ? "not supported" : "");
    }
}

TEST_F(LegacyScriptingTest, ReplyAndRequestAnswerNotSupported)
{
    TsExecContext ctxt;
    TsScriptingExecReply(ctxt, Str("done"), nullptr);
    EXPECT_EQ(ResultText(), "not supported");
    // Without this the second check could pass on the message left by the first command.
    m_result->clear();
    // Replying with an error is itself no error: the context and the error lists stay empty, as
    // after a plain reply.
    TsScriptingExecReplyError(ctxt, Str("failed"));
    EXPECT_EQ(ResultText(), "not supported");
    EXPECT_FALSE(ctxt.HasError());
    EXPECT_EQ(LastErrorCode(), 0);
}

} // namespace
