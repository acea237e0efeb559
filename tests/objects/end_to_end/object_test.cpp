// The object base over a small tree (a top object, an owner, a child):
// message path order and statuses, handler runs that fail (kTsExecErrorObject) or recurse
// too deep (kTsExecErrorRecursion), the parse-failure report, custom properties with and
// without getProp and setProp handlers, name forms, and text run or
// evaluated in an object's context.

#include "../../script/handler_support.h"

#include <chrono>
#include <csignal>
#include <thread>

#include <unistd.h>

#include "objects/object.h"
#include "script/control.h"
#include "script/hooks.h"
#include "startup/engine_globals.h"
#include "startup/interface_globals.h"
#include "startup/startup.h"

using namespace handler_test;

namespace
{

TsStringRef NewString(const std::string &p_text)
{
    TsStringRef t_string = nullptr;
    EXPECT_TRUE(TsStringCreateWithNativeChars(reinterpret_cast<const char_t *>(p_text.data()), p_text.size(), t_string));
    return t_string;
}

void SetScript(TsObject *p_object, const std::string &p_text)
{
    TsStringRef t_text = NewString(p_text);
    p_object->setscript(t_text);
    TsValueRelease(t_text);
}

std::string ExecValueText(TsExecValue &x_value)
{
    TsExecContext t_ctxt;
    TsValueRef t_value = nullptr;
    TsExecTypeConvertAndReleaseAlways(t_ctxt, x_value.type, &x_value, kTsExecValueTypeValueRef, &t_value);
    std::string t_text = ValueText(t_value);
    TsValueRelease(t_value);
    return t_text;
}

std::string ResultText()
{
    TsValueRef t_value = nullptr;
    if (!Tsresult->copyasvalueref(t_value))
        return "<no result>";
    std::string t_text = ValueText(t_value);
    TsValueRelease(t_value);
    return t_text;
}

class ObjectTest : public ScriptTest
{
protected:
    void SetUp() override
    {
        ScriptTest::SetUp();
        // Made here: an object needs the foundation started.
        m_top = new TsObject;
        m_owner = new TsObject;
        m_child = new TsObject;
        m_top->setid(1);
        m_owner->setid(2);
        m_owner->setparent(m_top);
        m_child->setid(3);
        m_child->setparent(m_owner);
        Tserrorptr = nullptr;
    }
    void TearDown() override
    {
        Tserrorptr = nullptr;
        Tslockmessages = false;
        Tsnoui = false;
        delete m_child;
        delete m_owner;
        delete m_top;
        ScriptTest::TearDown();
    }

    Exec_stat Send(TsObject &p_object, const char *p_name, bool p_send = false)
    {
        return p_object.message(TsNAME(p_name), nullptr, true, p_send, false);
    }

    TsObject *m_top = nullptr, *m_owner = nullptr, *m_child = nullptr;
};

const char *kChildScript = "on childOnly\nreturn \"c\"\nend childOnly\n"
                           "on both\nreturn \"child\"\nend both\n"
                           "on passed\npass passed\nend passed\n"
                           "on passedAlone\npass passedAlone\nend passedAlone\n"
                           "on fails\nreturn 1 + \"x\"\nend fails\n"
                           "private on hidden\nend hidden\n"
                           "on callsOwner\nownerOnly\nend callsOwner\n"
                           "on callsNobody\nnobody\nend callsNobody\n";
const char *kOwnerScript = "on ownerOnly\nreturn \"o\"\nend ownerOnly\n"
                           "on both\nreturn \"owner\"\nend both\n"
                           "on passed\nreturn \"owner took it\"\nend passed\n"
                           "on hidden\nend hidden\n";

TEST_F(ObjectTest, MessagePathOrderAndStatuses)
{
    SetScript(m_child, kChildScript);
    SetScript(m_owner, kOwnerScript);
    const struct
    {
        const char *message;
        Exec_stat status;
    } kCases[] = {
        {"childOnly", ES_NORMAL},   // the child's own handler
        {"ownerOnly", ES_NORMAL},   // not in the child: the owner's
        {"both", ES_NORMAL},        // the child's comes first
        {"passed", ES_NORMAL},      // passed by the child, taken by the owner
        {"passedAlone", ES_PASS},   // passed, and nobody above takes it
        {"nowhere", ES_NOT_HANDLED},
        {"fails", ES_ERROR},
        {"hidden", ES_NORMAL},      // a private handler is off the path: the owner's runs
        {"callsOwner", ES_NORMAL},  // a call inside the child reaches the owner
        {"callsNobody", ES_ERROR},  // 573
    };
    for (const auto &t_case : kCases)
    {
        Tseerror->clear();
        Tserrorptr = nullptr;
        EXPECT_EQ(Send(*m_child, t_case.message), t_case.status) << t_case.message;
    }

    // Which handler answered is in the result while the message is sent.
    const struct
    {
        const char *message;
        const char *result;
    } kResults[] = {{"both", "child"}, {"passed", "owner took it"}, {"ownerOnly", "o"}};
    for (const auto &t_case : kResults)
    {
        EXPECT_EQ(Send(*m_child, t_case.message, true), ES_NORMAL);
        EXPECT_EQ(ResultText(), t_case.result) << t_case.message;
    }
    // A message not sent by the send command clears the result.
    EXPECT_EQ(Send(*m_child, "both"), ES_NORMAL);
    EXPECT_EQ(ResultText(), "");

    // Without a passing object the owner is not asked.
    EXPECT_EQ(m_child->handle(HT_MESSAGE, TsNAME("ownerOnly"), nullptr, nullptr), ES_NOT_HANDLED);
    EXPECT_EQ(m_child->handle(HT_MESSAGE, TsNAME("ownerOnly"), nullptr, m_child), ES_NORMAL);
}

TEST_F(ObjectTest, ErrorsRecordTheObjectAndTheCall)
{
    SetScript(m_child, kChildScript);
    SetScript(m_owner, kOwnerScript);
    // Without a user interface the errors stay in the list (a dialog would
    // take them).
    Tsnoui = true;
    EXPECT_EQ(Send(*m_child, "callsNobody"), ES_ERROR);
    EXPECT_EQ(ErrorText(Tseerror), "573,22,1,nobody\n241,22,1,callsNobody\n"
                                   "353,0,0,control id 3 of control id 2 of the templateControl");
    EXPECT_EQ(Tserrorptr, m_child);
    EXPECT_EQ(Tsnexecutioncontexts, 0);
    EXPECT_EQ(m_child->getscriptdepth(), 0u);
}

TEST_F(ObjectTest, MessagesAreRefused)
{
    SetScript(m_child, kChildScript);
    SetScript(m_top, kOwnerScript);
    // A template (no owner) gets no message, and its script is not parsed.
    EXPECT_EQ(Send(*m_top, "both"), ES_NOT_HANDLED);
    EXPECT_EQ(m_top->gethandlers(), nullptr);

    m_child->setstate(true, kTsObjectStateNoMessages);
    EXPECT_EQ(Send(*m_child, "childOnly"), ES_NOT_HANDLED);
    m_child->setstate(false, kTsObjectStateNoMessages);
    Tslockmessages = true;
    EXPECT_EQ(Send(*m_child, "childOnly"), ES_NOT_HANDLED);
    Tslockmessages = false;
    Tsexitall = true;
    EXPECT_EQ(Send(*m_child, "childOnly"), ES_NOT_HANDLED);
    Tsexitall = false;
    EXPECT_EQ(Send(*m_child, "childOnly"), ES_NORMAL);
}

TEST_F(ObjectTest, FailedHandlerRunAddsTheLongId)
{
    SetScript(m_child, "function f\nreturn 1 + \"x\"\nend f\nfunction g\nreturn 2\nend g\n");
    TsHandler *t_handler = m_child->findhandler(HT_FUNCTION, TsNAME("f"));
    ASSERT_NE(t_handler, nullptr);
    EXPECT_EQ(m_child->exechandler(t_handler, nullptr), ES_ERROR);
    std::string t_errors = ErrorText(Tseerror);
    const std::string t_last = "\n353,0,0,control id 3 of control id 2 of the templateControl";
    ASSERT_GE(t_errors.size(), t_last.size());
    EXPECT_EQ(t_errors.substr(t_errors.size() - t_last.size()), t_last);

    Tseerror->clear();
    EXPECT_EQ(m_child->exechandler(m_child->findhandler(HT_FUNCTION, TsNAME("g")), nullptr), ES_NORMAL);
    EXPECT_TRUE(Tseerror->isempty());
    EXPECT_EQ(ResultText(), "2");
}

TEST_F(ObjectTest, StackCheckStopsARunBeforeItStarts)
{
    SetScript(m_child, "function descend n\nreturn descend(n + 1)\nend descend\nfunction g\nreturn 2\nend g\n");
    uintptr_t t_old_bottom = Tsstackbottom;
    uint32_t t_old_limit = Tsrecursionlimit;
    char t_marker = 0;
    Tsstackbottom = reinterpret_cast<uintptr_t>(&t_marker);

    // Already beyond the limit: kTsExecErrorRecursion at (0, 0), nothing runs.
    Tsrecursionlimit = 0;
    Tsresult->clear();
    EXPECT_EQ(m_child->exechandler(m_child->findhandler(HT_FUNCTION, TsNAME("g")), nullptr), ES_ERROR);
    EXPECT_EQ(ErrorText(Tseerror), "2,0,0");
    EXPECT_EQ(Tserrorptr, m_child);
    EXPECT_EQ(ResultText(), "");

    // Runaway recursion ends with kTsExecErrorRecursion once the stack in use passes the
    // limit, and everything unwinds.
    Tseerror->clear();
    Tsrecursionlimit = 200000;
    EXPECT_EQ(m_child->exechandler(m_child->findhandler(HT_FUNCTION, TsNAME("descend")), nullptr), ES_ERROR);
    EXPECT_EQ(ErrorText(Tseerror).substr(0, 6), "2,0,0\n");
    EXPECT_EQ(m_child->getscriptdepth(), 0u);
    EXPECT_EQ(Tsnexecutioncontexts, 0);
    EXPECT_EQ(TsECptr, nullptr);

    Tsstackbottom = t_old_bottom;
    Tsrecursionlimit = t_old_limit;
}

// A function that only computes with numbers runs in its compact form,
// which must still answer what the usual run answers when the run has to
// stop: a SIGTERM arriving in the middle of a long recursion ends it at
// once, as after "exit to top", and a held abort key fails the call with
// kTsExecErrorCallAbort.
const char *kNumericScript = "private function fib n\nif n < 2 then return n\nreturn fib(n - 1) + fib(n - 2)\nend fib\n"
                             "function f\nreturn fib(45 + 0)\nend f\n"
                             "function small\nreturn fib(15 + 0)\nend small\n";

TEST_F(ObjectTest, ASigtermStopsALongNumericRecursion)
{
    SetScript(m_child, kNumericScript);
    Tsresult->clear();
    EXPECT_EQ(m_child->exechandler(m_child->findhandler(HT_FUNCTION, TsNAME("small")), nullptr), ES_NORMAL);
    EXPECT_EQ(ResultText(), "610");

    Tsquit = false;
    Tsexitall = false;
    pid_t t_self = getpid();
    std::thread t_signaller([t_self] {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        kill(t_self, SIGTERM);
    });
    auto t_start = std::chrono::steady_clock::now();
    Exec_stat t_stat = m_child->exechandler(m_child->findhandler(HT_FUNCTION, TsNAME("f")), nullptr);
    double t_seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t_start).count();
    t_signaller.join();
    EXPECT_EQ(t_stat, ES_NORMAL);
    EXPECT_TRUE(Tsquit);
    EXPECT_TRUE(Tseerror->isempty()) << ErrorText(Tseerror);
    EXPECT_FALSE(TsSignalsTerminationPending());
    // fib(45) takes minutes: the run ended with the signal.
    EXPECT_LT(t_seconds, 5.0);
    EXPECT_EQ(Tsnexecutioncontexts, 0);
    EXPECT_EQ(m_child->getscriptdepth(), 0u);
    Tsquit = false;
    Tsexitall = false;
}

TEST_F(ObjectTest, AHeldAbortKeyStopsANumericRecursion)
{
    SetScript(m_child, kNumericScript);
    auto t_saved_hook = Tsscripthooks.abort_key;
    uint32_t t_saved_period = Tsabortkeyperiod;
    static unsigned s_looks;
    s_looks = 0;
    Tsscripthooks.abort_key = [] { return ++s_looks > 0; };
    Tsabortkeyperiod = 1000;
    Exec_stat t_stat = m_child->exechandler(m_child->findhandler(HT_FUNCTION, TsNAME("f")), nullptr);
    Tsscripthooks.abort_key = t_saved_hook;
    Tsabortkeyperiod = t_saved_period;
    EXPECT_EQ(t_stat, ES_ERROR);
    EXPECT_EQ(ErrorText(Tseerror).substr(0, 4), "240,");
    EXPECT_GE(s_looks, 1u);
    EXPECT_EQ(Tsnexecutioncontexts, 0);
    EXPECT_EQ(m_child->getscriptdepth(), 0u);
}

TEST_F(ObjectTest, ParseFailureIsReportedOnceThroughScriptParsingError)
{
    // The owner turns the report into an error carrying its argument, which
    // stays in the list without a user interface.
    Tsnoui = true;
    SetScript(m_owner, "on scriptParsingError pErrors\nthrow pErrors\nend scriptParsingError\n");
    SetScript(m_child, "on broken\nreturn (1\nend broken\n");
    EXPECT_EQ(Send(*m_child, "broken"), ES_NOT_HANDLED);
    std::string t_report = ErrorText(Tseerror);
    const std::string t_last = "\n1,0,0,control id 3 of control id 2 of the templateControl";
    ASSERT_GT(t_report.size(), t_last.size());
    EXPECT_EQ(t_report.substr(t_report.size() - t_last.size()), t_last);
    EXPECT_TRUE(Tsperror->isempty());
    EXPECT_NE(m_child->gethandlerbits() & kTsHandlerBitParseFailed, 0);
    EXPECT_EQ(m_child->gethandlers(), nullptr);

    // Known not to parse: no second report until the script changes.
    Tseerror->clear();
    EXPECT_EQ(Send(*m_child, "broken"), ES_NOT_HANDLED);
    EXPECT_TRUE(Tseerror->isempty());
    EXPECT_EQ(m_child->findhandler(HT_MESSAGE, TsNAME("broken")), nullptr);

    // Without reporting, the errors stay in the parse error list.
    EXPECT_FALSE(m_child->parsescript(false, true));
    EXPECT_FALSE(Tsperror->isempty());
    Tsperror->clear();

    SetScript(m_child, "on broken\nreturn \"fixed\"\nend broken\n");
    EXPECT_EQ(Send(*m_child, "broken", true), ES_NORMAL);
    EXPECT_EQ(ResultText(), "fixed");
}

TEST_F(ObjectTest, HandlerBitsFollowTheScript)
{
    SetScript(m_child, "on idle\nend idle\nbefore mouseWithin\nend mouseWithin\nprivate on closeControl\nend closeControl\n");
    ASSERT_TRUE(m_child->parsescript(false, false));
    EXPECT_EQ(m_child->gethandlerbits(), kTsHandlerBitIdle | kTsHandlerBitMouseWithin);
}

TEST_F(ObjectTest, CustomPropertiesWithoutHandlersAreStored)
{
    TsExecContext t_ctxt;
    EXPECT_TRUE(TsNameIsEmpty(m_child->getdefaultpropsetname()));
    TsExecValue t_value = {};
    ASSERT_TRUE(m_child->getcustomprop(t_ctxt, kTsEmptyName, TsNAME("uMissing"), t_value));
    EXPECT_EQ(t_value.type, kTsExecValueTypeStringRef);
    EXPECT_EQ(ExecValueText(t_value), "");
    TsObjectPropertySet *t_set = nullptr;
    EXPECT_FALSE(m_child->findpropset(kTsEmptyName, false, t_set)); // a read creates no set

    const struct
    {
        const char *set;
        const char *prop;
        const char *value;
    } kCases[] = {{"", "uColour", "red"}, {"uSettings", "width", "12"}, {"USETTINGS", "Height", "7"}};
    for (const auto &t_case : kCases)
    {
        TsExecValue t_new = {};
        t_new.stringref_value = NewString(t_case.value);
        t_new.type = kTsExecValueTypeStringRef;
        EXPECT_TRUE(m_child->setcustomprop(t_ctxt, TsNAME(t_case.set), TsNAME(t_case.prop), t_new));
    }
    for (const auto &t_case : kCases)
    {
        TsExecValue t_read = {};
        ASSERT_TRUE(m_child->getcustomprop(t_ctxt, TsNAME(t_case.set), TsNAME(t_case.prop), t_read));
        EXPECT_EQ(ExecValueText(t_read), t_case.value) << t_case.prop;
    }
    // The empty-named set came first and stays current; set names compare
    // caselessly, so both keyed properties are in one set.
    EXPECT_TRUE(TsNameIsEmpty(m_child->getdefaultpropsetname()));
    ASSERT_TRUE(m_child->findpropset(TsNAME("uSettings"), false, t_set));
    EXPECT_EQ(t_set->getnext(), nullptr);
}

TEST_F(ObjectTest, CustomPropertiesThroughGetPropAndSetProp)
{
    SetScript(m_child, "getProp uTwice\nreturn \"twice\"\nend uTwice\n"
                        "setProp uLocked pValue\nend uLocked\n"
                        "setProp uPassed pValue\npass uPassed\nend uPassed\n"
                        "setProp uBroken pValue\nreturn 1 + \"x\"\nend uBroken\n");
    // A keyed property of a set is the set's message with the key.
    SetScript(m_owner, "getProp uSet[pKey]\nreturn \"owner \" & pKey\nend uSet\n");
    TsExecContext t_ctxt;

    TsExecValue t_value = {};
    ASSERT_TRUE(m_child->getcustomprop(t_ctxt, kTsEmptyName, TsNAME("uTwice"), t_value));
    EXPECT_EQ(t_value.type, kTsExecValueTypeValueRef);
    EXPECT_EQ(ExecValueText(t_value), "twice");
    ASSERT_TRUE(m_child->getcustomprop(t_ctxt, TsNAME("uSet"), TsNAME("depth"), t_value));
    EXPECT_EQ(ExecValueText(t_value), "owner depth");

    const struct
    {
        const char *prop;
        bool answer;
        const char *stored;
    } kSets[] = {{"uLocked", true, ""}, {"uPassed", true, "new"}, {"uBroken", false, ""}};
    for (const auto &t_case : kSets)
    {
        TsExecValue t_new = {};
        t_new.stringref_value = NewString("new");
        t_new.type = kTsExecValueTypeStringRef;
        EXPECT_EQ(m_child->setcustomprop(t_ctxt, kTsEmptyName, TsNAME(t_case.prop), t_new), t_case.answer) << t_case.prop;
        TsObjectPropertySet *t_set = nullptr;
        TsValueRef t_stored = nullptr;
        std::string t_text;
        if (m_child->findpropset(kTsEmptyName, false, t_set) && t_set->fetchelement(t_ctxt, TsNAME(t_case.prop), t_stored))
            t_text = ValueText(t_stored);
        TsValueRelease(t_stored);
        EXPECT_EQ(t_text, t_case.stored) << t_case.prop;
    }

    // Locked messages reach no handler: the stored value answers.
    Tslockmessages = true;
    ASSERT_TRUE(m_child->getcustomprop(t_ctxt, kTsEmptyName, TsNAME("uTwice"), t_value));
    EXPECT_EQ(ExecValueText(t_value), "");
    Tslockmessages = false;
    EXPECT_EQ(Tsnexecutioncontexts, 0);
}

TEST_F(ObjectTest, TablePropertiesWithoutAnAccessorAreRefused)
{
    // The hilite is a property of buttons: a bare object has no row for it.
    TsExecContext t_ctxt;
    TsExecValue t_value = {};
    EXPECT_FALSE(m_child->getprop(t_ctxt, 0, kTsPropertyHilite, nullptr, false, t_value));
    EXPECT_EQ(ErrorText(Tseerror), "348,0,0");
    Tseerror->clear();
    t_value.stringref_value = NewString("x");
    t_value.type = kTsExecValueTypeStringRef;
    EXPECT_FALSE(m_child->setprop(t_ctxt, 0, kTsPropertyHilite, nullptr, false, t_value));
    EXPECT_EQ(ErrorText(Tseerror), "361,0,0");
    EXPECT_EQ(t_ctxt.GetExecStat(), ES_NORMAL);
}

TEST_F(ObjectTest, TheNameIsATableProperty)
{
    TsExecContext t_ctxt;
    TsExecValue t_value = {};
    t_value.stringref_value = NewString("Go");
    t_value.type = kTsExecValueTypeStringRef;
    EXPECT_TRUE(m_child->setprop(t_ctxt, 0, kTsPropertyName, nullptr, false, t_value));
    EXPECT_TRUE(m_child->getprop(t_ctxt, 0, kTsPropertyShortName, nullptr, false, t_value));
    TsStringRef t_name = nullptr;
    TsExecTypeConvertAndReleaseAlways(t_ctxt, t_value.type, &t_value, kTsExecValueTypeStringRef, &t_name);
    EXPECT_EQ(ts_test::Text(t_name), "Go");
    TsValueRelease(t_name);
    EXPECT_EQ(ErrorText(Tseerror), "");
}

TEST_F(ObjectTest, NameAndIdForms)
{
    m_child->setid(5);
    const struct
    {
        uint32_t which;
        const char *unnamed;
        const char *named;
    } kCases[] = {
        {kTsPropertyName, "control id 5", "control \"Go\""},
        {kTsPropertyShortName, "control id 5", "Go"},
        {kTsPropertyAbbrevName, "control id 5", "control \"Go\""},
        {kTsPropertyId, "5", "5"},
        {kTsPropertyShortId, "5", "5"},
        {kTsPropertyAbbrevId, "control id 5", "control id 5"},
        {kTsPropertyLongId, "control id 5 of control id 2 of the templateControl",
         "control id 5 of control id 2 of the templateControl"},
        {kTsPropertyLongName, "control id 5 of control id 2 of the templateControl",
         "control \"Go\" of control id 2 of the templateControl"},
    };
    for (int t_named = 0; t_named < 2; t_named++)
    {
        if (t_named)
            m_child->setname(TsNAME("Go"));
        for (const auto &t_case : kCases)
        {
            TsValueRef t_value = nullptr;
            ASSERT_TRUE(m_child->names(t_case.which, t_value)) << t_case.which;
            EXPECT_EQ(ValueText(t_value), t_named ? t_case.named : t_case.unnamed) << t_case.which;
            TsValueRelease(t_value);
        }
    }
    TsValueRef t_value = nullptr;
    EXPECT_FALSE(m_child->names(214, t_value));
    EXPECT_FALSE(m_child->names(223, t_value));
    EXPECT_TRUE(m_child->hasname(TsNAME("gO")));
}

// Without a user interface an uncaught error is reported on the standard
// error stream: the line that says where, then every entry of the error
// list with its number, its description, its place, its hint and the
// object whose script it is; once, however many messages it ends.
TEST_F(ObjectTest, WithoutUserInterfaceAFailedMessageReportsEveryEntryOnce)
{
    SetScript(m_child, "on mouseUp\n  return 1 + \"x\"\nend mouseUp\n");
    bool t_old_noui = Tsnoui;
    TsStringRef t_old_cmd = Tscmd;
    Tsnoui = true;
    Tscmd = NewString("/usr/bin/engine");
    TsValueRef t_name = nullptr;
    ASSERT_TRUE(m_child->names(kTsPropertyLongName, t_name));
    std::string t_object = ValueText(t_name);
    TsValueRelease(t_name);
    const std::string t_expected =
        "/usr/bin/engine: Script execution error at line 2, column 1\n"
        "  error 395, line 2, column 1: \"+\": the right operand; in " + t_object + "\n"
        "  error 511, line 2, column 1: return: the value or the URL result fails; in " + t_object + "\n"
        "  error 241, line 2, column 1: a handler: a statement fails (hint: the handler); hint: mouseUp; in " +
        t_object + "\n"
        "  error 353, line 0, column 0: a handler of an object fails (hint: the object); hint: control id 3 of "
        "control id 2 of the templateControl; in " + t_object + "\n";
    testing::internal::CaptureStderr();
    EXPECT_EQ(Send(*m_child, "mouseUp"), ES_ERROR);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), t_expected);
    EXPECT_TRUE(Tseerror->isreported());

    // A message that ends in the error already reported says nothing more;
    // the next message from the top reports its own error again.
    testing::internal::CaptureStderr();
    EXPECT_EQ(Send(*m_owner, "mouseUp"), ES_NOT_HANDLED);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    SetScript(m_child, "on mouseUp\n  return 1 + \"x\"\nend mouseUp\non relay\n  dispatch \"mouseUp\"\nend relay\n");
    testing::internal::CaptureStderr();
    EXPECT_EQ(Send(*m_child, "relay"), ES_ERROR);
    std::string t_relayed = testing::internal::GetCapturedStderr();
    // One report, the dispatch's own entries after the inner ones.
    EXPECT_EQ(t_relayed.substr(0, t_expected.size()), t_expected);
    EXPECT_EQ(t_relayed.find("Script execution error", t_expected.size()), std::string::npos) << t_relayed;
    EXPECT_NE(t_relayed.find("\n  error 675, line 5, column 1: dispatch: "), std::string::npos) << t_relayed;

    // Inside a try nothing is printed.
    Tseerror->clear();
    Tstrylock = 1;
    testing::internal::CaptureStderr();
    EXPECT_EQ(Send(*m_child, "mouseUp"), ES_ERROR);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    Tstrylock = 0;
    TsValueRelease(Tscmd);
    Tscmd = t_old_cmd;
    Tsnoui = t_old_noui;
}

TEST_F(ObjectTest, TextRunAndEvaluatedInTheObjectsContext)
{
    SetScript(m_owner, kOwnerScript);
    SetScript(m_child, kChildScript);
    TsStringRef t_text = NewString("both\nreturn \"done\"");
    EXPECT_TRUE(m_child->domess(t_text));
    EXPECT_EQ(ResultText(), "done");
    TsValueRelease(t_text);

    // A failing run clears its errors; a text that does not parse adds none.
    t_text = NewString("nobody");
    EXPECT_FALSE(m_child->domess(t_text));
    EXPECT_TRUE(Tseerror->isempty());
    TsValueRelease(t_text);
    t_text = NewString("return (1");
    EXPECT_FALSE(m_child->domess(t_text));
    EXPECT_TRUE(Tsperror->isempty());
    TsValueRelease(t_text);

    TsExecContext t_ctxt;
    TsValueRef t_value = nullptr;
    t_text = NewString("ownerTwiceOf(4) + 1");
    SetScript(m_owner, "function ownerTwiceOf n\nreturn n * 2\nend ownerTwiceOf\n");
    m_child->eval(t_ctxt, t_text, t_value);
    EXPECT_EQ(t_ctxt.GetExecStat(), ES_NORMAL);
    EXPECT_EQ(ValueText(t_value), "9");
    EXPECT_EQ(t_ctxt.GetObject(), nullptr);
    TsValueRelease(t_value);
    TsValueRelease(t_text);

    t_text = NewString("1 +");
    m_child->eval(t_ctxt, t_text, t_value);
    EXPECT_EQ(t_ctxt.GetExecStat(), ES_ERROR);
    EXPECT_EQ(ValueText(t_value), "Error parsing expression\n");
    TsValueRelease(t_value);
    TsValueRelease(t_text);
    Tsperror->clear();
}

} // namespace
