// The browser helper in WebKit's web process, driven by a host web view on
// a private Xvfb display: each request of the wire format and its reply,
// the page object and its handlers, unknown names, new pages, and bad
// input (missing or mistyped arguments, a script that never ends, a page
// that navigates away, 1 MB strings, odd handler names).

#include "web_host.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{

const char kPage[] = "file://" TS_TEST_SOURCE_DIR "/page.html";

class BrowserHelper : public ::testing::Test
{
protected:
    void SetUp() override
    {
        std::string t_error;
        ASSERT_TRUE(webhost::StartDisplay(t_error)) << t_error;
        m_host = std::make_unique<webhost::Host>(TS_WEBEXTENSIONS_DIR);
        ASSERT_TRUE(m_host->Load(kPage));
    }
    void TearDown() override { m_host.reset(); }

    // Runs [p_script] in the page and answers its reply.
    void Execute(const std::string &p_script, webhost::Reply &r_reply)
    {
        ASSERT_TRUE(m_host->Request("cefbrowser_request_execute_script", g_variant_new("(s)", p_script.c_str()), r_reply));
        ASSERT_FALSE(r_reply.error) << p_script;
        ASSERT_EQ(r_reply.name, "cefbrowser_result");
    }
    std::string ExecuteText(const std::string &p_script)
    {
        webhost::Reply t_reply;
        Execute(p_script, t_reply);
        return t_reply.Text();
    }
    void Enable(const char *p_name, bool p_enable)
    {
        m_host->Send("cebrowser_request_enable_js_handler", g_variant_new("(sb)", p_name, gboolean(p_enable)));
    }
    // Waits for [p_count] handler calls.
    bool WaitForCalls(size_t p_count)
    {
        return webhost::SpinUntil([&] { return m_host->CallCount() >= p_count; });
    }

    std::unique_ptr<webhost::Host> m_host;
};

// Execute script: integral values come back as integers, everything else
// as the text the page's String function gives; a failure as [false, ""].
TEST_F(BrowserHelper, ExecuteScriptAnswersIntegersAndText)
{
    struct Case
    {
        const char *script;
        const char *format;
        bool success;
        int integer;
        const char *text;
    } t_cases[] = {
        {"6 * 7", "(bi)", true, 42, nullptr},
        {"-5", "(bi)", true, -5, nullptr},
        {"'abc'", "(bs)", true, 0, "abc"},
        {"4.5", "(bs)", true, 0, "4.5"},
        {"2147483648", "(bs)", true, 0, "2147483648"},
        {"({})", "(bs)", true, 0, "[object Object]"},
        {"({ toString: function () { return 'an object'; } })", "(bs)", true, 0, "an object"},
        {"[1, 'b', null]", "(bs)", true, 0, "1,b,"},
        {"undefined", "(bs)", true, 0, "undefined"},
        {"null", "(bs)", true, 0, "null"},
        {"true", "(bs)", true, 0, "true"},
        {"throw new Error('boom')", "(bs)", false, 0, ""},
        {"1 +", "(bs)", false, 0, ""},
        {"no_such_variable", "(bs)", false, 0, ""},
        // The conversion to text itself fails.
        {"({ toString: function () { throw 1; }, valueOf: function () { throw 2; } })", "(bs)", false, 0, ""},
    };
    for (const Case &t_case : t_cases)
    {
        webhost::Reply t_reply;
        Execute(t_case.script, t_reply);
        EXPECT_EQ(t_reply.Format(), t_case.format) << t_case.script;
        EXPECT_EQ(t_reply.Success(), t_case.success) << t_case.script;
        if (t_case.text == nullptr)
            EXPECT_EQ(t_reply.Integer(), t_case.integer) << t_case.script;
        else
            EXPECT_EQ(t_reply.Text(), t_case.text) << t_case.script;
    }
    // A failure leaves no pending exception behind: the next script runs.
    EXPECT_EQ(ExecuteText("'after'"), "after");
}

// Call script: the expression's function called with no this object and
// the list's values (null, bool, int, double, string), its result as text.
TEST_F(BrowserHelper, CallScriptPassesEveryAllowedType)
{
    auto t_args = [](bool p_with_disallowed, const char *p_disallowed) {
        GVariantBuilder t_list;
        g_variant_builder_init(&t_list, G_VARIANT_TYPE("av"));
        g_variant_builder_add(&t_list, "v", g_variant_new_maybe(G_VARIANT_TYPE_STRING, nullptr));
        g_variant_builder_add(&t_list, "v", g_variant_new_boolean(TRUE));
        g_variant_builder_add(&t_list, "v", g_variant_new_int32(7));
        g_variant_builder_add(&t_list, "v", g_variant_new_double(2.5));
        g_variant_builder_add(&t_list, "v", g_variant_new_string("x"));
        if (p_with_disallowed)
            g_variant_builder_add(&t_list, "v", g_variant_new_parsed(p_disallowed));
        return g_variant_builder_end(&t_list);
    };
    webhost::Reply t_reply;
    ASSERT_TRUE(m_host->Request("cefbrowser_request_call_script", g_variant_new("(s@av)", "describe", t_args(false, nullptr)), t_reply));
    EXPECT_EQ(t_reply.name, "cefbrowser_result");
    EXPECT_TRUE(t_reply.Success());
    EXPECT_EQ(t_reply.Text(), "object:null|boolean:true|number:7|number:2.5|string:x");

    // A string method called with no this object works on the global object.
    ASSERT_TRUE(m_host->Request("cefbrowser_request_call_script",
                                g_variant_new("(s@av)", "document.title.concat", t_args(false, nullptr)), t_reply));
    EXPECT_TRUE(t_reply.Success());
    EXPECT_EQ(t_reply.Text(), "[object Window]nulltrue72.5x");

    // An integral result is text here.
    ASSERT_TRUE(m_host->Request("cefbrowser_request_call_script", g_variant_new("(s@av)", "answer", t_args(false, nullptr)), t_reply));
    EXPECT_EQ(t_reply.Format(), "(bs)");
    EXPECT_EQ(t_reply.Text(), "42");

    // A dictionary, a list, a 64-bit integer or a byte in the list fail the request.
    for (const char *t_bad : {"{'a': <1>}", "[1, 2]", "int64 5", "byte 3", "('a', 1)"})
    {
        ASSERT_TRUE(m_host->Request("cefbrowser_request_call_script", g_variant_new("(s@av)", "describe", t_args(true, t_bad)), t_reply));
        EXPECT_EQ(t_reply.name, "cefbrowser_result") << t_bad;
        EXPECT_FALSE(t_reply.Success()) << t_bad;
        EXPECT_EQ(t_reply.Text(), "") << t_bad;
    }
    // No function, a throwing function, a failing expression.
    for (const char *t_expression : {"document.title", "fails", "no_such_function", "1 +"})
    {
        ASSERT_TRUE(m_host->Request("cefbrowser_request_call_script", g_variant_new("(s@av)", t_expression, t_args(false, nullptr)), t_reply));
        EXPECT_FALSE(t_reply.Success()) << t_expression;
        EXPECT_EQ(t_reply.Text(), "") << t_expression;
    }
}

TEST_F(BrowserHelper, TitleAndSelectedText)
{
    webhost::Reply t_reply;
    ASSERT_TRUE(m_host->Request("cefbrowser_request_get_title", nullptr, t_reply));
    EXPECT_EQ(t_reply.name, "cefbrowser_result");
    EXPECT_TRUE(t_reply.Success());
    EXPECT_EQ(t_reply.Text(), "Helper page");

    // Nothing selected: true and empty.
    ASSERT_TRUE(m_host->Request("cefbrowser_request_get_seleted_text", nullptr, t_reply));
    EXPECT_TRUE(t_reply.Success());
    EXPECT_EQ(t_reply.Text(), "");

    // A scripted selection of the paragraph's middle words.
    EXPECT_EQ(ExecuteText("(function () { var t = document.getElementById('para').firstChild;"
                          " var r = document.createRange(); r.setStart(t, 5); r.setEnd(t, 19);"
                          " var s = window.getSelection(); s.removeAllRanges(); s.addRange(r); return 'done'; })()"),
              "done");
    ASSERT_TRUE(m_host->Request("cefbrowser_request_get_seleted_text", nullptr, t_reply));
    EXPECT_TRUE(t_reply.Success());
    EXPECT_EQ(t_reply.Text(), "selected words");

    // The page's own globals do not change what is read.
    EXPECT_EQ(ExecuteText("document.title = 'Changed'; window.getSelection = null; 'ok'"), "ok");
    ASSERT_TRUE(m_host->Request("cefbrowser_request_get_title", nullptr, t_reply));
    EXPECT_EQ(t_reply.Text(), "Changed");
    ASSERT_TRUE(m_host->Request("cefbrowser_request_get_seleted_text", nullptr, t_reply));
    EXPECT_EQ(t_reply.Text(), "selected words");
}

TEST_F(BrowserHelper, HandlersAreInstalledCalledAndRemovedByName)
{
    // No page object before the first handler.
    EXPECT_EQ(ExecuteText("typeof wendRake"), "undefined");
    Enable("name", true);
    Enable("name", true);
    EXPECT_EQ(ExecuteText("typeof wendRake.name"), "function");
    EXPECT_EQ(ExecuteText("Object.keys(wendRake).join(',')"), "name");

    // The page object is read-only on the global object.
    EXPECT_EQ(ExecuteText("wendRake = 5; typeof wendRake"), "object");

    EXPECT_EQ(ExecuteText("String(wendRake.name(1, 'x', true))"), "null");
    ASSERT_TRUE(WaitForCalls(1));
    EXPECT_EQ(m_host->Calls()[0], (std::vector<std::string>{"name", "1", "x", "true"}));

    // No arguments: only the name.
    EXPECT_EQ(ExecuteText("String(wendRake.name())"), "null");
    ASSERT_TRUE(WaitForCalls(2));
    EXPECT_EQ(m_host->Calls()[1], (std::vector<std::string>{"name"}));

    // An argument that cannot become text: nothing is sent, the page gets null.
    EXPECT_EQ(ExecuteText("String(wendRake.name({ toString: function () { throw 1; }, valueOf: function () { throw 1; } }))"), "null");
    EXPECT_EQ(ExecuteText("String(wendRake.name(null, 2.5))"), "null");
    ASSERT_TRUE(WaitForCalls(3));
    EXPECT_EQ(m_host->Calls()[2], (std::vector<std::string>{"name", "null", "2.5"}));

    // Disabled, it no longer exists; disabling an absent name does nothing.
    Enable("name", false);
    Enable("absent", false);
    EXPECT_EQ(ExecuteText("typeof wendRake.name"), "undefined");
    EXPECT_EQ(ExecuteText("typeof wendRake"), "object");
    EXPECT_FALSE(webhost::SpinUntil([&] { return m_host->CallCount() > 3; }, 0.3));
    EXPECT_TRUE(m_host->OtherMessages().empty());
}

// Names other than the five exact request names are left unhandled, which
// the view learns as WebKit's unhandled-message error.
TEST_F(BrowserHelper, UnknownNamesAreNotHandled)
{
    for (const char *t_name : {"cefbrowser_request_enable_js_handler", "cefbrowser_request_get_selected_text",
                               "CEFBROWSER_REQUEST_GET_TITLE", "cefbrowser_result", "cefbrowser_js_handler"})
    {
        webhost::Reply t_reply;
        ASSERT_TRUE(m_host->Request(t_name, g_variant_new("(sb)", "name", TRUE), t_reply)) << t_name;
        EXPECT_TRUE(t_reply.error) << t_name;
        EXPECT_EQ(t_reply.error_domain, WEBKIT_USER_MESSAGE_ERROR) << t_name;
        EXPECT_EQ(t_reply.error_code, WEBKIT_USER_MESSAGE_UNHANDLED_MESSAGE) << t_name;
    }
    EXPECT_EQ(ExecuteText("typeof wendRake"), "undefined");
}

// The page object belongs to the page: after a load there is none until a
// handler is enabled again.
TEST_F(BrowserHelper, ANewPageGetsANewPageObject)
{
    Enable("first", true);
    EXPECT_EQ(ExecuteText("wendRake.mark = 'old'; typeof wendRake.first"), "function");
    webhost::PageServer t_server(std::map<std::string, std::string>{{"/next.html", "<html><head><title>Next page</title></head><body>next</body></html>"}});
    ASSERT_FALSE(t_server.Base().empty());
    ASSERT_TRUE(m_host->Load(t_server.Base() + "next.html"));
    webhost::Reply t_reply;
    ASSERT_TRUE(m_host->Request("cefbrowser_request_get_title", nullptr, t_reply));
    EXPECT_EQ(t_reply.Text(), "Next page");
    EXPECT_EQ(ExecuteText("typeof wendRake"), "undefined");
    Enable("second", true);
    EXPECT_EQ(ExecuteText("Object.keys(wendRake).join(',')"), "second");
    EXPECT_EQ(ExecuteText("String(wendRake.second('y'))"), "null");
    ASSERT_TRUE(WaitForCalls(1));
    EXPECT_EQ(m_host->Calls()[0], (std::vector<std::string>{"second", "y"}));
}

// Missing or mistyped arguments: the failure reply, or nothing for the
// enable request; the page goes on.
TEST_F(BrowserHelper, MissingOrMistypedArgumentsFail)
{
    struct Case
    {
        const char *name;
        const char *parameters; // GVariant text, or null for none
    } t_cases[] = {
        {"cefbrowser_request_execute_script", nullptr},
        {"cefbrowser_request_execute_script", "()"},
        {"cefbrowser_request_execute_script", "(5,)"},
        {"cefbrowser_request_execute_script", "'6 * 7'"},
        {"cefbrowser_request_call_script", nullptr},
        {"cefbrowser_request_call_script", "('describe',)"},
        {"cefbrowser_request_call_script", "('describe', ['a'])"},
        {"cefbrowser_request_call_script", "(1, @av [])"},
    };
    for (const Case &t_case : t_cases)
    {
        webhost::Reply t_reply;
        GVariant *t_parameters = t_case.parameters != nullptr ? g_variant_new_parsed(t_case.parameters) : nullptr;
        ASSERT_TRUE(m_host->Request(t_case.name, t_parameters, t_reply)) << t_case.name;
        EXPECT_FALSE(t_reply.error) << t_case.name;
        EXPECT_EQ(t_reply.name, "cefbrowser_result") << t_case.name;
        EXPECT_EQ(t_reply.Format(), "(bs)") << t_case.name;
        EXPECT_FALSE(t_reply.Success()) << t_case.name;
        EXPECT_EQ(t_reply.Text(), "") << t_case.name;
    }
    // The title and selection requests ignore arguments.
    webhost::Reply t_reply;
    ASSERT_TRUE(m_host->Request("cefbrowser_request_get_title", g_variant_new_parsed("(1, 'x')"), t_reply));
    EXPECT_EQ(t_reply.Text(), "Helper page");
    for (const char *t_bad : {"('name',)", "('name', 1)", "(true, true)", "'name'"})
        m_host->Send("cebrowser_request_enable_js_handler", g_variant_new_parsed(t_bad));
    m_host->Send("cebrowser_request_enable_js_handler", nullptr);
    EXPECT_EQ(ExecuteText("typeof wendRake"), "undefined");
}

// A script that never ends: the host abandons its request and is not held;
// the stuck web process can then be ended and the view used again.
TEST_F(BrowserHelper, AScriptThatNeverEndsCanBeAbandoned)
{
    GCancellable *t_cancellable = g_cancellable_new();
    webhost::Reply t_reply;
    m_host->Start("cefbrowser_request_execute_script", g_variant_new("(s)", "while (true) {}"), t_reply, t_cancellable);
    EXPECT_FALSE(webhost::SpinUntil([&] { return t_reply.arrived; }, 0.5));
    auto t_start = std::chrono::steady_clock::now();
    g_cancellable_cancel(t_cancellable);
    ASSERT_TRUE(webhost::SpinUntil([&] { return t_reply.arrived; }, 5));
    EXPECT_LT(std::chrono::steady_clock::now() - t_start, std::chrono::seconds(2));
    EXPECT_TRUE(t_reply.error);
    EXPECT_EQ(t_reply.error_domain, G_IO_ERROR);
    EXPECT_EQ(t_reply.error_code, G_IO_ERROR_CANCELLED);
    g_object_unref(t_cancellable);

    ASSERT_TRUE(m_host->EndWebProcess());
    ASSERT_TRUE(m_host->Load(kPage));
    EXPECT_EQ(ExecuteText("'alive'"), "alive");
}

// A page that navigates away during a request: the request still answers
// (or fails as a message), and the next page serves requests.
TEST_F(BrowserHelper, APageThatNavigatesAwayDuringARequest)
{
    webhost::PageServer t_server(std::map<std::string, std::string>{{"/away.html", "<html><head><title>Away</title></head><body>away</body></html>"}});
    ASSERT_FALSE(t_server.Base().empty());
    webhost::Reply t_reply;
    std::string t_script = "location.href = '" + t_server.Base() + "away.html'; 7";
    Execute(t_script, t_reply);
    EXPECT_EQ(t_reply.Format(), "(bi)");
    EXPECT_EQ(t_reply.Integer(), 7);
    ASSERT_TRUE(webhost::SpinUntil([&] {
        webhost::Reply t_title;
        return m_host->Request("cefbrowser_request_get_title", nullptr, t_title) && t_title.Text() == "Away";
    }));

    // The host loads another page while a request is on its way.
    webhost::Reply t_pending;
    m_host->Start("cefbrowser_request_execute_script", g_variant_new("(s)", "for (var i = 0; i < 3e7; i++) {} 'slow'"), t_pending);
    ASSERT_TRUE(m_host->Load(kPage));
    ASSERT_TRUE(webhost::SpinUntil([&] { return t_pending.arrived; }));
    if (!t_pending.error)
    {
        EXPECT_EQ(t_pending.Text(), "slow");
    }
    EXPECT_FALSE(m_host->Terminated());
    EXPECT_EQ(ExecuteText("document.title"), "Helper page");
}

// 1 MB strings both ways: a script, a result and a handler argument.
TEST_F(BrowserHelper, MegabyteStringsBothWays)
{
    const size_t kSize = 1 << 20;
    std::string t_long(kSize, 'q');
    webhost::Reply t_reply;
    Execute("'" + t_long + "'.length", t_reply);
    EXPECT_EQ(t_reply.Integer(), int(kSize));
    std::string t_expected;
    for (size_t i = 0; i < kSize / 2; i++)
        t_expected += "ab";
    EXPECT_EQ(ExecuteText("'ab'.repeat(" + std::to_string(kSize / 2) + ")"), t_expected);
    Enable("big", true);
    EXPECT_EQ(ExecuteText("String(wendRake.big('z'.repeat(" + std::to_string(kSize) + ")))"), "null");
    ASSERT_TRUE(WaitForCalls(1));
    auto t_calls = m_host->Calls();
    ASSERT_EQ(t_calls[0].size(), 2u);
    EXPECT_EQ(t_calls[0][1], std::string(kSize, 'z'));
}

// Handler names with odd characters are names like any other.
TEST_F(BrowserHelper, OddHandlerNames)
{
    const char *t_names[] = {"a b.c", "quote'\"", "\xc3\xa9t\xc3\xa9", "", "__proto__x", "0"};
    for (const char *t_name : t_names)
        Enable(t_name, true);
    for (size_t i = 0; i < G_N_ELEMENTS(t_names); i++)
    {
        std::string t_quoted;
        for (const char *c = t_names[i]; *c != '\0'; c++)
            t_quoted += (*c == '"' || *c == '\\') ? std::string("\\") + *c : std::string(1, *c);
        EXPECT_EQ(ExecuteText("String(wendRake[\"" + t_quoted + "\"](" + std::to_string(i) + "))"), "null") << t_names[i];
        ASSERT_TRUE(WaitForCalls(i + 1));
        EXPECT_EQ(m_host->Calls()[i], (std::vector<std::string>{t_names[i], std::to_string(i)}));
    }
    for (const char *t_name : t_names)
        Enable(t_name, false);
    webhost::Reply t_reply;
    Execute("Object.keys(wendRake).length", t_reply);
    EXPECT_EQ(t_reply.Integer(), 0);
}

// The program form of the helper refuses to run outside WebKit.
TEST(BrowserHelperProgram, RunsOnlyAsTheExtension)
{
    std::string t_output;
    int t_status = xvfb::Run({TS_BROWSER_HELPER_PROGRAM}, [] { g_usleep(1000); }, t_output);
    EXPECT_EQ(t_status, 255);
    EXPECT_EQ(t_output, "");
}

}

namespace
{

// The resident size in kB of this program's web processes (its children
// named WebKitWebProcess), added up.
long WebProcessResidentKb()
{
    long t_total = 0;
    GDir *t_dir = g_dir_open("/proc", 0, nullptr);
    if (t_dir == nullptr)
        return -1;
    while (const char *t_name = g_dir_read_name(t_dir))
    {
        if (!g_ascii_isdigit(t_name[0]))
            continue;
        char *t_path = g_strdup_printf("/proc/%s/status", t_name);
        char *t_text = nullptr;
        if (g_file_get_contents(t_path, &t_text, nullptr, nullptr))
        {
            std::string t_status(t_text);
            auto Field = [&](const char *p_field) {
                size_t t_at = t_status.find(p_field);
                return t_at == std::string::npos ? std::string() : t_status.substr(t_at + strlen(p_field), t_status.find('\n', t_at) - t_at - strlen(p_field));
            };
            if (Field("Name:\t").find("WebKitWebProces") == 0 && atol(Field("PPid:\t").c_str()) == long(getpid()))
                t_total += atol(Field("VmRSS:").c_str());
        }
        g_free(t_text);
        g_free(t_path);
    }
    g_dir_close(t_dir);
    return t_total;
}

}

// Requests carrying a megabyte each way, repeated: the web process does
// not keep what they carried.
TEST_F(BrowserHelper, RepeatedLargeRequestsKeepNothing)
{
    Enable("big", true);
    std::string t_long(1 << 20, 'w');
    auto t_round = [&] {
        webhost::Reply t_reply;
        Execute("'v'.repeat(1 << 20)", t_reply);
        EXPECT_EQ(t_reply.Text().size(), size_t(1 << 20));
        GVariantBuilder t_list;
        g_variant_builder_init(&t_list, G_VARIANT_TYPE("av"));
        g_variant_builder_add(&t_list, "v", g_variant_new_string(t_long.c_str()));
        ASSERT_TRUE(m_host->Request("cefbrowser_request_call_script", g_variant_new("(s@av)", "String", g_variant_builder_end(&t_list)), t_reply));
        EXPECT_EQ(t_reply.Text().size(), t_long.size());
        EXPECT_EQ(ExecuteText("String(wendRake.big('u'.repeat(1 << 20)))"), "null");
    };
    for (int i = 0; i < 20; i++)
        t_round();
    ASSERT_TRUE(WaitForCalls(20));
    m_host->ClearCalls();
    long t_before = WebProcessResidentKb();
    ASSERT_GT(t_before, 0);
    for (int i = 0; i < 150; i++)
        t_round();
    ASSERT_TRUE(WaitForCalls(150));
    m_host->ClearCalls();
    // Lets the page's collector run.
    EXPECT_EQ(ExecuteText("typeof gc"), "undefined");
    long t_after = WebProcessResidentKb();
    // Each round moves well over 4 MB through the process: 150 rounds kept
    // would be 600 MB, and one megabyte a round 150 MB.
    EXPECT_LT(t_after - t_before, 64 * 1024) << t_before << " kB before, " << t_after << " kB after";
}
