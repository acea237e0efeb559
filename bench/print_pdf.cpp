// A stack of 100 cards of 400x300, each with 50 controls (bordered and
// plain coloured groups), printed whole to a PDF file through the custom
// printer and its PDF printer plug-in (beside this program): each card
// recorded into the printer's meta context, laid out four to a page, its
// marks handed to the plug-in as drawing records, and the file written and
// renamed.

#include "bench/engine_scope.h"
#include "objects/card.h"
#include "objects/group.h"
#include "objects/names.h"
#include "objects/object_value_types.h"
#include "objects/stack.h"
#include "rendering/custom_printer.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

namespace
{

// Builds one stack on the first call of TheStack and keeps it for the rest of the run, so that
// building it stays outside the timed loop. BM_PrintStackToPdf makes a new printer in each
// iteration and walks the cards in order: it asks the printer for a layout, starts a page when
// told to and passes DrawCard as the callback that draws the card into the context the printer
// supplies. The iterations write to the same path, and the size of the file left by the last one
// is reported as a counter.
EngineScope s_scope;

constexpr int kCards = 100, kControls = 50;

void SetBack(TsObject *p_object, uint32_t p_rgb)
{
    TsColor t_rgb = {};
    t_rgb.pixel = 0xFF000000u | p_rgb;
    // Multiplying by 257 repeats the byte in both halves of the 16-bit channel, so 0xF0 becomes
    // 0xF0F0 and 255 becomes 65535, the full range.
    t_rgb.red = uint16_t(((p_rgb >> 16) & 0xFF) * 257);
    t_rgb.green = uint16_t(((p_rgb >> 8) & 0xFF) * 257);
    t_rgb.blue = uint16_t((p_rgb & 0xFF) * 257);
    t_rgb.flags = 7;
    TsExecContext t_ctxt;
    TsInterfaceNamedColor t_color = {nullptr, t_rgb};
    p_object->SetColor(t_ctxt, 1, t_color);
}

struct Stack
{
    Stack()
    {
        TsU_initialize_names();
        stack = new TsStack;
        stack->setflag(true, kTsObjectFlagVisible);
        stack->setrect(TsRectangle{0, 0, 400, 300});
        for (int c = 0; c < kCards; c++)
        {
            TsCard *t_card = new TsCard;
            t_card->setid(stack->newid());
            stack->appendcard(t_card);
            SetBack(t_card, 0xF0F0E0);
            // 10 x 5 controls of 34 x 50 pixels with gaps.
            for (int i = 0; i < kControls; i++)
            {
                TsGroup *t_group = new TsGroup;
                t_group->setid(stack->newid());
                t_group->setflag(i % 2 == 0, kTsObjectFlagShowBorder);
                t_group->setflag(true, kTsObjectFlagOpaque);
                // Columns step by 39 and rows by 58: control 49 is in column 9, row 4, at (355,
                // 236), and ends at (389, 286), inside the 400x300 card. The qualified call runs
                // TsObject's own setrect even if TsGroup overrides it.
                t_group->TsObject::setrect(TsRectangle{int16_t(4 + (i % 10) * 39), int16_t(4 + (i / 10) * 58), 34, 50});
                // The unsigned factor makes the product wrap instead of overflowing. Because it is
                // odd, the low 24 bits differ for all 5,000 groups: index 0 gives 0x000000, index
                // 1 gives 0x3779B1.
                SetBack(t_group, uint32_t((c * kControls + i) * 2654435761u) & 0xFFFFFF);
                stack->appendcontrol(t_group);
                t_group->setparent(stack);
                t_card->newcontrol(t_group);
            }
        }
        stack->open();
    }
    TsStack *stack;
};

Stack &TheStack()
{
    static Stack s_stack;
    return s_stack;
}

void DrawCard(void *p_state, TsContext *p_context, const TsRectangle &p_source)
{
    // The state pointer is the card given as the last argument of Print, so that argument must be
    // a TsCard pointer for this cast to hold.
    static_cast<TsCard *>(p_state)->draw(p_context, p_source, true);
}

void BM_PrintStackToPdf(benchmark::State &state)
{
    Stack &t_stack = TheStack();
    // A writable array, because mkdtemp replaces the X characters in place with the name it chose.
    char t_folder[] = "/tmp/bench-print-XXXXXX";
    BENCH_CHECK(mkdtemp(t_folder) != nullptr);
    std::string t_path = std::string(t_folder) + "/cards.pdf";
    TsStringRef t_device = nullptr, t_file = nullptr;
    BENCH_CHECK(TsStringCreateWithCString("pdf", t_device) && TsStringCreateWithCString(t_path.c_str(), t_file));
    // The plug-in is found beside the running program.
    if (Tscmd == nullptr)
    {
        char t_self[4096];
        // readlink adds no terminator, so one byte is held back for the one written below.
        ssize_t t_length = readlink("/proc/self/exe", t_self, sizeof(t_self) - 1);
        BENCH_CHECK(t_length > 0);
        t_self[t_length] = '\0';
        BENCH_CHECK(TsStringCreateWithCString(t_self, Tscmd));
    }
    for (auto _ : state)
    {
        TsPrinter *t_printer = nullptr;
        BENCH_CHECK(TsCustomPrinterCreate(t_device, t_file, nullptr, t_printer));
        t_printer->layout_scale = 0.5;
        (void)t_printer->Open(false, t_device);
        TsCard *t_card = t_stack.stack->getcards();
        for (int c = 0; c < kCards; c++, t_card = t_card->next())
        {
            t_stack.stack->setcard(t_card, false, false);
            TsRectangle t_source{0, 0, 400, 300}, t_destination;
            if (t_printer->CalculateLayout(t_source, t_destination))
                t_printer->NewPage();
            t_printer->Print(t_source, t_destination, DrawCard, t_card);
        }
        const char *t_outcome = t_printer->Close();
        BENCH_CHECK(t_outcome == nullptr);
        delete t_printer;
    }
    FILE *t_stream = fopen(t_path.c_str(), "rb");
    BENCH_CHECK(t_stream != nullptr);
    fseek(t_stream, 0, SEEK_END);
    state.counters["bytes"] = double(ftell(t_stream));
    fclose(t_stream);
    state.counters["cards"] = kCards;
    TsValueRelease(t_device);
    TsValueRelease(t_file);
    // The file goes first, since rmdir removes only an empty folder.
    unlink(t_path.c_str());
    rmdir(t_folder);
}
BENCHMARK(BM_PrintStackToPdf)->Unit(benchmark::kMillisecond);

} // namespace
