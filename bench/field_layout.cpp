// A field of 1 MB of text in 20,000 paragraphs (words of a fixed random
// draw, 20 to 84 characters a paragraph, some wrapping) on a 1024x768 card:
// laid out from scratch; the whole text set and laid out; one character put
// into the middle by a card script (`put "x" after char N of field "f"`,
// the chunk path into the field's own replace) and laid out again; and the
// field scrolled by a page and its rectangle redrawn into a window surface,
// through the drawing context and through the stack's tile cache.

#include "bench/engine_scope.h"
#include "graphics/graphics.h"
#include "objects/card.h"
#include "objects/names.h"
#include "objects/object_value_types.h"
#include "objects/stack.h"
#include "rendering/stack_surface.h"
#include "script/parameter.h"
#include "startup/dispatch.h"
#include "startup/font_list.h"
#include "text/field.h"
#include "text/paragraph.h"

#include <random>
#include <string>
#include <vector>

namespace
{
EngineScope s_scope;

constexpr uint32_t kWidth = 1024, kHeight = 768;
constexpr int kParagraphs = 20000;
constexpr int16_t kFieldX = 20, kFieldY = 20;
constexpr uint16_t kFieldWidth = 480, kFieldHeight = 700;

class Surface : public TsStackSurface
{
public:
    Surface() : pixels(size_t(kWidth) * kHeight, 0) {}
    bool LockGraphics(const TsGIntegerRectangle &p_area, TsGContextRef &r_context, TsGRaster &r_raster) override
    {
        if (!TsGContextCreateWithPixels(kWidth, kHeight, kWidth * 4, pixels.data(), false, r_context))
            return false;
        TsGContextClipToRect(r_context, TsGRectangleMake(float(p_area.x), float(p_area.y), float(p_area.width),
                                                         float(p_area.height)));
        r_raster = TsGRaster{kTsGRasterFormatNone, kWidth, kHeight, kWidth * 4, pixels.data()};
        return true;
    }
    void UnlockGraphics(const TsGIntegerRectangle &, TsGContextRef p_context, TsGRaster &) override
    {
        TsGContextRelease(p_context);
    }
    bool LockPixels(const TsGIntegerRectangle &p_area, TsGRaster &r_raster, TsGIntegerRectangle &r_locked) override
    {
        r_locked = p_area;
        r_raster = TsGRaster{kTsGRasterFormatNone, p_area.width, p_area.height, kWidth * 4,
                             &pixels[size_t(p_area.y) * kWidth + size_t(p_area.x)]};
        return true;
    }
    void UnlockPixels(const TsGIntegerRectangle &, TsGRaster &) override {}
    bool LockTarget(TsStackSurfaceTargetType, void *&) override { return false; }
    void UnlockTarget() override {}
    bool Composite(const TsGRectangle &, TsGImageRef, const TsGRectangle &, float, TsGBlendMode) override
    {
        return false;
    }
    std::vector<uint32_t> pixels;
};

// 20,000 lines of words drawn from a fixed seed, about 1 MB in all.
std::string MegabyteOfText()
{
    static const char *const kWords[] = {"the",   "field",  "holds", "text",    "of",     "many",    "lines",
                                         "which", "wrap",   "at",    "spaces",  "and",    "are",     "laid",
                                         "out",   "once",   "a",     "card",    "stack",  "button",  "script",
                                         "while", "typing", "into",  "middle",  "page",   "scrolls", "down",
                                         "quick", "brown",  "fox",   "jumps",   "over",   "lazy",    "dog"};
    std::mt19937 t_random(38);
    std::string t_text;
    t_text.reserve(1100000);
    for (int i = 0; i < kParagraphs; i++)
    {
        size_t t_target = 20 + t_random() % 65, t_start = t_text.size();
        while (t_text.size() - t_start < t_target)
        {
            if (t_text.size() != t_start)
                t_text += ' ';
            t_text += kWords[t_random() % (sizeof(kWords) / sizeof(kWords[0]))];
        }
        t_text += '\n';
    }
    t_text.pop_back();
    return t_text;
}

void SetColour(TsObject *p_object, uint32_t p_slot, uint32_t p_rgb)
{
    TsColor t_rgb = {};
    t_rgb.pixel = 0xFF000000u | p_rgb;
    t_rgb.red = uint16_t(((p_rgb >> 16) & 0xFF) * 257);
    t_rgb.green = uint16_t(((p_rgb >> 8) & 0xFF) * 257);
    t_rgb.blue = uint16_t((p_rgb & 0xFF) * 257);
    t_rgb.flags = 7;
    TsExecContext t_ctxt;
    TsInterfaceNamedColor t_color = {nullptr, t_rgb};
    p_object->SetColor(t_ctxt, p_slot, t_color);
}

const char *kScript = "on insertOne pWhere\n"
                      "  put \"x\" after char pWhere of field \"f\"\n"
                      "end insertOne\n"
                      "on deleteOne pWhere\n"
                      "  delete char pWhere of field \"f\"\n"
                      "end deleteOne\n";

struct Card
{
    Card()
    {
        BENCH_CHECK(TsGraphicsInitialize());
        // Text is measured and drawn in the graphics library's fonts, as the
        // engine program gives them.
        TsFontlistSetServices(&kTsFontlistGraphicsServices);
        if (Tsdispatcher == nullptr)
            Tsdispatcher = new TsDispatch;
        TsU_initialize_names();
        stack = new TsStack;
        stack->setflag(true, kTsObjectFlagVisible);
        stack->setrect(TsRectangle{0, 0, uint16_t(kWidth), uint16_t(kHeight)});
        card = new TsCard;
        card->setid(stack->newid());
        stack->appendcard(card);
        TsStringRef t_script = nullptr;
        BENCH_CHECK(TsStringCreateWithCString(kScript, t_script));
        card->setscript(t_script);
        TsValueRelease(t_script);
        field = new TsField;
        field->setid(stack->newid());
        field->setname_cstring("f");
        field->setflag(true, kTsObjectFlagOpaque | kTsObjectFlagShowBorder);
        field->TsObject::setrect(TsRectangle{kFieldX, kFieldY, kFieldWidth, kFieldHeight});
        stack->appendcontrol(field);
        field->setparent(stack);
        card->newcontrol(field);
        stack->open();
        Tsdefaultstackptr = stack;
        // DejaVu Sans at 12, the font the Pango peer lays the text out in.
        TsExecContext t_ctxt;
        TsStringRef t_font = nullptr;
        BENCH_CHECK(TsStringCreateWithCString("DejaVu Sans", t_font));
        field->SetTextFont(t_ctxt, t_font);
        TsValueRelease(t_font);
        uint32_t t_size = 12;
        field->SetTextSize(t_ctxt, &t_size);
        // Black text on white.
        SetColour(field, 0, 0x000000);
        SetColour(field, 1, 0xFFFFFF);
        std::string t_bytes = MegabyteOfText();
        BENCH_CHECK(TsStringCreateWithNativeChars(reinterpret_cast<const char_t *>(t_bytes.data()),
                                                  uindex_t(t_bytes.size()), text));
        BENCH_CHECK(field->settext(0, text, false));
    }
    TsStack *stack;
    TsCard *card;
    TsField *field;
    TsStringRef text = nullptr;
};

Card &TheCard()
{
    static Card s_card;
    return s_card;
}

void Redraw(TsStack *p_stack, Surface &p_surface, const TsGIntegerRectangle &p_area)
{
    TsGRegionRef t_region = nullptr;
    BENCH_CHECK(TsGRegionCreate(t_region) && TsGRegionSetRect(t_region, p_area));
    p_stack->view_surface_redrawwindow(&p_surface, t_region);
    TsGRegionDestroy(t_region);
}

void BM_FieldLaidOutFromScratch(benchmark::State &state)
{
    Card &t_card = TheCard();
    for (auto _ : state)
        t_card.field->do_recompute(true);
    state.counters["height"] = t_card.field->gettextheight_laid();
    state.counters["layoutwidth"] = t_card.field->getlayoutwidth();
    double t_lines = 0;
    TsParagraph *t_pg = t_card.field->getparagraphs();
    do
    {
        t_lines += t_pg->countlines();
        t_pg = t_pg->next();
    } while (t_pg != t_card.field->getparagraphs());
    state.counters["lines"] = t_lines;
    state.counters["bytes"] = double(TsStringGetLength(t_card.text));
}
BENCHMARK(BM_FieldLaidOutFromScratch)->Unit(benchmark::kMillisecond);

void BM_FieldTextSetAndLaidOut(benchmark::State &state)
{
    Card &t_card = TheCard();
    for (auto _ : state)
        BENCH_CHECK(t_card.field->settext(0, t_card.text, false));
}
BENCHMARK(BM_FieldTextSetAndLaidOut)->Unit(benchmark::kMillisecond);

Exec_stat Send(TsCard *p_card, const char *p_message, int32_t p_where)
{
    TsParameter t_param;
    t_param.setn_argument(p_where);
    return p_card->message(TsNAME(p_message), &t_param, true, true, false);
}

// One character put after the middle character by the card's script, the
// field laid out again; every other pass takes it out again so that the
// text stays the same size.
void BM_FieldCharPutIntoTheMiddle(benchmark::State &state)
{
    Card &t_card = TheCard();
    int32_t t_middle = int32_t(TsStringGetLength(t_card.text) / 2);
    bool t_insert = true;
    for (auto _ : state)
    {
        if (Send(t_card.card, t_insert ? "insertOne" : "deleteOne", t_insert ? t_middle : t_middle + 1) != ES_NORMAL)
        {
            state.SkipWithError("the put failed");
            return;
        }
        t_insert = !t_insert;
    }
    if (!t_insert)
        Send(t_card.card, "deleteOne", t_middle + 1);
}
BENCHMARK(BM_FieldCharPutIntoTheMiddle)->Unit(benchmark::kMicrosecond);

// The same through the field's own replace of a range, as a script's put
// ends in, without the chunk's read of the whole text before it: the new
// character goes in, its paragraph is laid out again and the others'
// measures are summed.
void BM_FieldCharReplacedInTheMiddle(benchmark::State &state)
{
    Card &t_card = TheCard();
    int32_t t_middle = int32_t(TsStringGetLength(t_card.text) / 2);
    TsAutoStringRef t_x;
    BENCH_CHECK(TsStringCreateWithCString("x", t_x.Out()));
    bool t_insert = true;
    for (auto _ : state)
    {
        bool t_done = t_insert ? t_card.field->settextindex(0, t_middle, t_middle, t_x.Get(), false)
                               : t_card.field->settextindex(0, t_middle, t_middle + 1, kTsEmptyString, false);
        if (!t_done)
        {
            state.SkipWithError("the replace failed");
            return;
        }
        t_insert = !t_insert;
    }
    if (!t_insert)
        BENCH_CHECK(t_card.field->settextindex(0, t_middle, t_middle + 1, kTsEmptyString, false));
}
BENCHMARK(BM_FieldCharReplacedInTheMiddle)->Unit(benchmark::kMicrosecond);

// Scrolled a page down (a page up at the end, and so on) and the field's
// rectangle redrawn.
void ScrollByPages(benchmark::State &state, TsTileCacheCompositorType p_compositor)
{
    Card &t_card = TheCard();
    t_card.stack->view_setcompositortype(p_compositor);
    Surface t_surface;
    TsField *t_field = t_card.field;
    const TsRectangle t_rect = t_field->getrect();
    const TsGIntegerRectangle t_area{t_rect.x, t_rect.y, t_rect.width, t_rect.height};
    if (p_compositor != kTsTileCacheCompositorTypeNone)
        t_card.stack->view_updatetilecache();
    Redraw(t_card.stack, t_surface, t_area);
    int32_t t_page = int32_t(t_rect.height) - 20;
    int32_t t_direction = 1;
    for (auto _ : state)
    {
        int32_t t_before = t_field->gettexty();
        t_field->vscroll(t_direction * t_page, true);
        if (t_field->gettexty() == t_before)
        {
            t_direction = -t_direction;
            t_field->vscroll(t_direction * t_page, true);
        }
        if (p_compositor != kTsTileCacheCompositorTypeNone)
            t_card.stack->view_updatetilecache();
        Redraw(t_card.stack, t_surface, t_area);
    }
    if (p_compositor != kTsTileCacheCompositorTypeNone && !TsTileCacheIsValid(t_card.stack->view_gettilecache()))
        state.SkipWithError("the tile cache failed");
    // The field's pixels that differ from its top left one: the text drawn.
    uint32_t t_back = t_surface.pixels[size_t(t_rect.y + 4) * kWidth + size_t(t_rect.x + 4)];
    size_t t_ink = 0;
    for (int32_t y = t_rect.y; y < t_rect.y + t_rect.height; y++)
        for (int32_t x = t_rect.x; x < t_rect.x + t_rect.width; x++)
            t_ink += t_surface.pixels[size_t(y) * kWidth + size_t(x)] != t_back;
    state.counters["inked"] = double(t_ink);
    if (getenv("FPERF_DUMP") != nullptr)
    {
        // Pages at fixed scrolls, to compare the pixels of two builds.
        const int32_t kScrolls[] = {0, 1, 68000, 183333, 350000};
        for (int32_t t_scroll : kScrolls)
        {
            t_field->vscroll(t_scroll - t_field->gettexty(), true);
            if (p_compositor != kTsTileCacheCompositorTypeNone)
                t_card.stack->view_updatetilecache();
            Redraw(t_card.stack, t_surface, t_area);
            char t_name[64];
            snprintf(t_name, sizeof(t_name), "/tmp/fperf/page_%d_%d.ppm", int(p_compositor), int(t_scroll));
            FILE *t_file = fopen(t_name, "wb");
            if (t_file == nullptr)
                continue;
            fprintf(t_file, "P6 %u %u 255\n", kWidth, kHeight);
            for (uint32_t p : t_surface.pixels)
            {
                unsigned char c[3] = {uint8_t(p >> 16), uint8_t(p >> 8), uint8_t(p)};
                fwrite(c, 1, 3, t_file);
            }
            fclose(t_file);
        }
        FILE *f = fopen("/tmp/fperf/dump.ppm", "wb");
        fprintf(f, "P6 %u %u 255\n", kWidth, kHeight);
        for (uint32_t p : t_surface.pixels)
        {
            unsigned char c[3] = {uint8_t(p >> 16), uint8_t(p >> 8), uint8_t(p)};
            fwrite(c, 1, 3, f);
        }
        fclose(f);
    }
    t_card.stack->view_setcompositortype(kTsTileCacheCompositorTypeNone);
}

void BM_FieldScrolledAPageAndRedrawn(benchmark::State &state)
{
    ScrollByPages(state, kTsTileCacheCompositorTypeNone);
}
BENCHMARK(BM_FieldScrolledAPageAndRedrawn)->Unit(benchmark::kMillisecond);

void BM_FieldScrolledAPageThroughTheTileCache(benchmark::State &state)
{
    ScrollByPages(state, kTsTileCacheCompositorTypeSoftware);
}
BENCHMARK(BM_FieldScrolledAPageThroughTheTileCache)->Unit(benchmark::kMillisecond);

} // namespace
