// The browser helper's traffic with its host web view on a private Xvfb
// display: the round trip of an execute-script request from the view to
// the page and back, and page script calling an installed handler 10,000
// times until the view has received every call.

#include "../../tests/browser-helper/web_host.h"
#include "../bench_check.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace
{

webhost::Host &TheHost()
{
    static std::unique_ptr<webhost::Host> s_host;
    if (s_host == nullptr)
    {
        std::string t_error;
        if (!webhost::StartDisplay(t_error))
        {
            fprintf(stderr, "no display: %s\n", t_error.c_str());
            abort();
        }
        s_host = std::make_unique<webhost::Host>(TS_WEBEXTENSIONS_DIR);
        BENCH_CHECK(s_host->Load("file:///nothing", "<html><head><title>Bench</title></head><body></body></html>"));
    }
    return *s_host;
}

void BM_ExecuteScriptRoundTrip(benchmark::State &state)
{
    webhost::Host &t_host = TheHost();
    webhost::Reply t_reply;
    for (auto _ : state)
    {
        BENCH_CHECK(t_host.Request("cefbrowser_request_execute_script", g_variant_new("(s)", "6 * 7"), t_reply));
        BENCH_CHECK(t_reply.Integer() == 42);
    }
}
BENCHMARK(BM_ExecuteScriptRoundTrip)->Unit(benchmark::kMicrosecond);

void BM_TenThousandHandlerCalls(benchmark::State &state)
{
    webhost::Host &t_host = TheHost();
    t_host.Send("cebrowser_request_enable_js_handler", g_variant_new("(sb)", "tick", TRUE));
    webhost::Reply t_reply;
    for (auto _ : state)
    {
        t_host.ClearCalls();
        BENCH_CHECK(t_host.Request("cefbrowser_request_execute_script",
                                   g_variant_new("(s)", "for (var i = 0; i < 10000; i++) wendRake.tick(i, 'x'); 1"), t_reply));
        BENCH_CHECK(t_reply.Integer() == 1);
        BENCH_CHECK(webhost::SpinUntil([&] { return t_host.CallCount() >= 10000; }, 60));
    }
    state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(BM_TenThousandHandlerCalls)->Unit(benchmark::kMillisecond)->UseRealTime();

}
