// Setting the htmlText of a field to 1 MB of styled HTML (paragraphs of
// words in bold, italic, underlined, coloured, sized and linked runs, with
// character references), into a field that is not open (the import alone)
// and into an open one (laid out as well), beside Python's html.parser
// tokenising the same bytes (bench/html_peer.py, the best of five in one
// process, through Debian's /usr/bin/python3).

#include "bench/bench_check.h"
#include "bench/engine_scope.h"
#include "graphics/graphics.h"
#include "objects/card.h"
#include "objects/names.h"
#include "objects/stack.h"
#include "startup/dispatch.h"
#include "startup/font_list.h"
#include "text/field.h"
#include "text/paragraph.h"

#include <cstdio>
#include <random>
#include <string>

namespace
{
EngineScope s_scope;

// About 1 MB of paragraphs, each of words with styled runs among them.
std::string MegabyteOfHtml()
{
    static const char *const kWords[] = {"the",  "field", "holds", "styled", "text",  "of",   "many",  "runs",
                                         "bold", "and",   "some",  "links",  "a",     "card", "stack", "colour",
                                         "size", "caf&eacute;", "&amp;", "&lt;tag&gt;", "&#233;t&#233;", "na&iuml;ve"};
    static const char *const kOpen[] = {"<b>", "<i>", "<u>", "<font color=\"#CC2200\">", "<font size=\"4\">",
                                        "<a href=\"http://example.com/page\">", "<font face=\"DejaVu Serif\">",
                                        "<strike>", "<sub>", "<sup>"};
    static const char *const kClose[] = {"</b>", "</i>", "</u>", "</font>", "</font>",
                                         "</a>", "</font>", "</strike>", "</sub>", "</sup>"};
    constexpr size_t kWordCount = sizeof(kWords) / sizeof(kWords[0]);
    constexpr size_t kStyleCount = sizeof(kOpen) / sizeof(kOpen[0]);
    std::mt19937 t_random(52);
    std::string t_html = "<html><head><title>bench</title></head><body>\n";
    while (t_html.size() < 1000000)
    {
        t_html += "<p>";
        int t_words = 8 + int(t_random() % 12);
        for (int i = 0; i < t_words; i++)
        {
            if (i != 0)
                t_html += ' ';
            if (t_random() % 4 == 0)
            {
                size_t t_style = t_random() % kStyleCount;
                t_html += kOpen[t_style];
                t_html += kWords[t_random() % kWordCount];
                t_html += ' ';
                t_html += kWords[t_random() % kWordCount];
                t_html += kClose[t_style];
            }
            else
                t_html += kWords[t_random() % kWordCount];
        }
        t_html += "</p>\n";
    }
    t_html += "</body></html>\n";
    return t_html;
}

struct Setup
{
    Setup()
    {
        BENCH_CHECK(TsGraphicsInitialize());
        // Text is measured and drawn in the graphics library's fonts, as the
        // engine program gives them.
        TsFontlistSetServices(&kTsFontlistGraphicsServices);
        if (Tsdispatcher == nullptr)
            Tsdispatcher = new TsDispatch;
        TsU_initialize_names();
        html = MegabyteOfHtml();
        BENCH_CHECK(TsDataCreateWithBytes(reinterpret_cast<const byte_t *>(html.data()), uindex_t(html.size()), data));
        path = "/tmp/bench_html_text.html";
        FILE *t_file = fopen(path.c_str(), "wb");
        BENCH_CHECK(t_file != nullptr && fwrite(html.data(), 1, html.size(), t_file) == html.size());
        fclose(t_file);
        stack = new TsStack;
        stack->setflag(true, kTsObjectFlagVisible);
        stack->setrect(TsRectangle{0, 0, 1024, 768});
        card = new TsCard;
        card->setid(stack->newid());
        stack->appendcard(card);
        for (int i = 0; i < 2; i++)
        {
            TsField *t_field = new TsField;
            t_field->setid(stack->newid());
            t_field->TsObject::setrect(TsRectangle{20, 20, 480, 700});
            stack->appendcontrol(t_field);
            t_field->setparent(stack);
            fields[i] = t_field;
        }
        // The second field is on the card and opens with the stack; the
        // first is on no card and stays closed.
        card->newcontrol(fields[1]);
        stack->open();
        Tsdefaultstackptr = stack;
    }
    std::string html;
    std::string path;
    TsDataRef data = nullptr;
    TsStack *stack = nullptr;
    TsCard *card = nullptr;
    TsField *fields[2] = {nullptr, nullptr};
};

Setup &TheSetup()
{
    static Setup s_setup;
    return s_setup;
}

// The argument: 0 the closed field, 1 the open one.
void BM_HtmlTextSet(benchmark::State &state)
{
    Setup &t_setup = TheSetup();
    TsField *t_field = t_setup.fields[state.range(0)];
    for (auto _ : state)
        BENCH_CHECK(t_field->sethtml(0, t_setup.data));
    uindex_t t_paragraphs = 0;
    TsParagraph *t_list = t_field->resolveparagraphs(0);
    if (t_list != nullptr)
    {
        TsParagraph *t_pg = t_list;
        do
        {
            t_paragraphs++;
            t_pg = t_pg->next();
        } while (t_pg != t_list);
    }
    state.counters["bytes"] = double(t_setup.html.size());
    state.counters["paragraphs"] = double(t_paragraphs);
    state.SetLabel(state.range(0) == 0 ? "closed field" : "open field, laid out");
}
BENCHMARK(BM_HtmlTextSet)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_PythonHtmlParserPeer(benchmark::State &state)
{
    Setup &t_setup = TheSetup();
    std::string t_command = "/usr/bin/python3 " TS_SOURCE_DIR "/bench/html_peer.py " + t_setup.path;
    double t_tags = 0;
    for (auto _ : state)
    {
        FILE *t_pipe = popen(t_command.c_str(), "r");
        BENCH_CHECK(t_pipe != nullptr);
        double t_seconds = 0;
        BENCH_CHECK(fscanf(t_pipe, "%lf %lf", &t_seconds, &t_tags) == 2);
        pclose(t_pipe);
        state.SetIterationTime(t_seconds);
    }
    state.counters["tags"] = t_tags;
}
BENCHMARK(BM_PythonHtmlParserPeer)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

} // namespace
