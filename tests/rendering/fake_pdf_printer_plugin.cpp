// Stand-ins for the PDF printer plug-in, built from this one file in three
// forms for the custom printer's tests:
// - TS_FAKE_PLUGIN_RECORDING: a printing device that renders nothing and
//   writes one line per operation it is called with (and what it was
//   given) to the file named by $TS_FAKE_PLUGIN_LOG; with
//   $TS_FAKE_PLUGIN_FAIL naming an operation, that operation answers false
//   and the device reports an error from then on;
// - TS_FAKE_PLUGIN_WRONG_VERSION: the right entry points, but another
//   interface version (its creation function must never be called);
// - TS_FAKE_PLUGIN_NO_CREATE: the version alone, no creation function.

#include "rendering/zotpdfprinter/zotpdfprinter.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>

// C linkage keeps the entry points' names unmangled, so a loader can look them up as plain
// strings, and default visibility exports them even from a build that hides its symbols.
#define TS_EXPORT extern "C" __attribute__((visibility("default")))

#if defined(TS_FAKE_PLUGIN_RECORDING)

namespace
{

// Fills the caller's buffer and hands the same buffer back, so a call can stand directly among the
// arguments of Log. Longer text is cut at p_size.
const char *PaintText(const TsCustomPrinterPaint &p_paint, char *r_text, size_t p_size)
{
    switch (p_paint.type)
    {
    case kTsCustomPrinterPaintTypeSolid:
        snprintf(r_text, p_size, "solid(%.3f,%.3f,%.3f)", p_paint.solid.red, p_paint.solid.green, p_paint.solid.blue);
        break;
    case kTsCustomPrinterPaintTypePattern:
        snprintf(r_text, p_size, "pattern(%u,%ux%u)", p_paint.pattern.image.type, p_paint.pattern.image.width,
                 p_paint.pattern.image.height);
        break;
    case kTsCustomPrinterPaintTypeGradient:
        snprintf(r_text, p_size, "gradient(%u,%u stops)", p_paint.gradient.kind, p_paint.gradient.stop_count);
        break;
    default:
        snprintf(r_text, p_size, "none");
        break;
    }
    return r_text;
}

// Each document, page or drawing operation with a result logs its line first and then returns
// Answer, so one made to fail still appears in the log. The CanRender queries do not go through
// Answer and cannot be made to fail.
class RecordingDevice final : public TsCustomPrintingDevice
{
public:
    void Destroy() override
    {
        Log("Destroy");
        // The object comes from new in TsCustomPrinterCreate, so it frees itself here. Nothing may
        // touch it afterwards, so the line is logged first.
        delete this;
    }
    bool CanRenderPaint(const TsCustomPrinterPaint &p_paint) override
    {
        Log("CanRenderPaint type=%u kind=%u", p_paint.type, p_paint.type == kTsCustomPrinterPaintTypeGradient ? p_paint.gradient.kind : 0);
        return true;
    }
    bool CanRenderImage(const TsCustomPrinterImage &p_image) override
    {
        Log("CanRenderImage type=%u", p_image.type);
        return p_image.type != kTsCustomPrinterImageTypeGIF;
    }
    bool CanRenderGroup(const TsCustomPrinterGroup &p_group) override
    {
        Log("CanRenderGroup mode=%u opacity=%.3f", p_group.blend_mode, p_group.opacity);
        return true;
    }
    // Null until an operation has failed. The text is a string literal, so the caller has nothing
    // to free.
    const char *GetError() override { return m_error; }
    bool BeginDocument(const TsCustomPrinterDocument &p_document) override
    {
        std::string t_options;
        // Pairs are joined with semicolons, with none before the first: options a=1 and b=2 read
        // "a=1;b=2". No options leave the field empty.
        for (uint32_t i = 0; i < p_document.option_count; i++)
            t_options += std::string(i ? ";" : "") + p_document.option_keys[i] + "=" + p_document.option_values[i];
        Log("BeginDocument title=%s location=%s options=%s", p_document.title, p_document.location ? p_document.location : "(none)",
            t_options.c_str());
        return Answer("BeginDocument");
    }
    void AbortDocument() override { Log("AbortDocument"); }
    bool EndDocument() override
    {
        Log("EndDocument");
        return Answer("EndDocument");
    }
    bool BeginPage(const TsCustomPrinterPage &p_page) override
    {
        Log("BeginPage %.1fx%.1f scale=%.2f", p_page.width, p_page.height, p_page.scale);
        return Answer("BeginPage");
    }
    bool EndPage() override
    {
        Log("EndPage");
        return Answer("EndPage");
    }
    bool BeginGroup(const TsCustomPrinterGroup &p_group) override
    {
        Log("BeginGroup mode=%u opacity=%.3f", p_group.blend_mode, p_group.opacity);
        return Answer("BeginGroup");
    }
    bool EndGroup() override
    {
        Log("EndGroup");
        return Answer("EndGroup");
    }
    bool FillPath(const TsCustomPrinterPath &p_path, bool p_evenodd, const TsCustomPrinterPaint &p_paint,
                  const TsCustomPrinterTransform &p_transform, const TsCustomPrinterRectangle &p_clip) override
    {
        char t_paint[96];
        // The string Bounds returns is a temporary that lives until the end of this full
        // expression, so its c_str stays valid while Log runs.
        Log("FillPath evenodd=%d paint=%s bounds=%s", p_evenodd, PaintText(p_paint, t_paint, sizeof(t_paint)), Bounds(p_path, p_transform).c_str());
        return Answer("FillPath");
    }
    bool StrokePath(const TsCustomPrinterPath &p_path, const TsCustomPrinterStroke &p_stroke, const TsCustomPrinterPaint &p_paint,
                    const TsCustomPrinterTransform &p_transform, const TsCustomPrinterRectangle &p_clip) override
    {
        char t_paint[96];
        Log("StrokePath thickness=%.1f cap=%u join=%u dashes=%u paint=%s bounds=%s", p_stroke.thickness, p_stroke.cap, p_stroke.join,
            p_stroke.dash_count, PaintText(p_paint, t_paint, sizeof(t_paint)), Bounds(p_path, p_transform).c_str());
        return Answer("StrokePath");
    }
    bool DrawImage(const TsCustomPrinterImage &p_image, const TsCustomPrinterTransform &p_transform,
                   const TsCustomPrinterRectangle &p_clip) override
    {
        Log("DrawImage type=%u size=%ux%u bytes=%llu", p_image.type, p_image.width, p_image.height, (unsigned long long)p_image.data_size);
        return Answer("DrawImage");
    }
    bool DrawGlyphs(const TsCustomPrinterGlyph *p_glyphs, uint32_t p_glyph_count, const char *p_text, uint32_t p_text_length,
                    const uint32_t *p_clusters, const TsCustomPrinterFont &p_font, const TsCustomPrinterPaint &p_paint,
                    const TsCustomPrinterTransform &p_transform, const TsCustomPrinterRectangle &p_clip) override
    {
        char t_paint[96];
        // The clusters must cover every byte, point at glyphs of the run and
        // run one way: up for a run left to right, down for one right to left.
        bool t_clusters_sound = p_clusters != nullptr || p_text_length == 0;
        // The first and last clusters decide the direction: 0,1,2 is rising, 2,1,0 falling, and
        // equal ends count as rising. The test of t_clusters_sound comes first so that a null
        // array is not read.
        bool t_falling = t_clusters_sound && p_text_length > 1 && p_clusters[0] > p_clusters[p_text_length - 1];
        // The loop ends at the first bad entry. Neighbours may be equal, as when two bytes share a
        // glyph: 0,0,1 is sound, while 0,2,1 is bad because it turns back.
        for (uint32_t i = 0; t_clusters_sound && i < p_text_length; i++)
            t_clusters_sound = p_clusters[i] < p_glyph_count &&
                               (i == 0 || (t_falling ? p_clusters[i] <= p_clusters[i - 1] : p_clusters[i] >= p_clusters[i - 1]));
        // The precision takes the byte count, so p_text needs no terminating zero.
        Log("DrawGlyphs text=%.*s glyphs=%u clusters=%s size=%.0f font=%s paint=%s", int(p_text_length), p_text, p_glyph_count,
            t_clusters_sound ? "sound" : "bad", p_font.size, p_font.font != nullptr && p_font.font->file != nullptr ? "file" : "none",
            PaintText(p_paint, t_paint, sizeof(t_paint)));
        return Answer("DrawGlyphs");
    }
    bool CreateAnchor(const TsCustomPrinterPoint &p_position, const char *p_name) override
    {
        Log("CreateAnchor %s at %.1f,%.1f", p_name, p_position.x, p_position.y);
        return Answer("CreateAnchor");
    }
    bool CreateLink(const TsCustomPrinterRectangle &p_area, const char *p_target, uint32_t p_type) override
    {
        Log("CreateLink %s type=%u rect=%.1f,%.1f,%.1f,%.1f", p_target, p_type, p_area.left, p_area.top, p_area.right, p_area.bottom);
        return Answer("CreateLink");
    }
    bool CreateBookmark(const TsCustomPrinterPoint &p_position, const char *p_title, uint32_t p_depth, bool p_closed) override
    {
        Log("CreateBookmark %s depth=%u closed=%d at %.1f,%.1f", p_title, p_depth, p_closed, p_position.x, p_position.y);
        return Answer("CreateBookmark");
    }

private:
    ~RecordingDevice() = default;

    void Log(const char *p_format, ...) __attribute__((format(printf, 2, 3)))
    {
        // Looked up on each call, so the log can be switched between operations. Without the
        // variable nothing is written, yet the operations answer as usual.
        const char *t_path = getenv("TS_FAKE_PLUGIN_LOG");
        if (t_path == nullptr)
            return;
        // Opened for appending and closed again for each line, so every finished operation is
        // already in the file if the process dies later. Nothing here empties an old log.
        FILE *t_file = fopen(t_path, "a");
        if (t_file == nullptr)
            return;
        va_list t_args;
        va_start(t_args, p_format);
        vfprintf(t_file, p_format, t_args);
        va_end(t_args);
        fputc('\n', t_file);
        fclose(t_file);
    }

    // The failure sticks. With the variable naming BeginPage, BeginDocument answers true,
    // BeginPage false, and EndPage and EndDocument after it false too, because m_error is never
    // cleared. The name must match exactly.
    bool Answer(const char *p_operation)
    {
        const char *t_fail = getenv("TS_FAKE_PLUGIN_FAIL");
        if (t_fail != nullptr && strcmp(t_fail, p_operation) == 0)
            m_error = "the stand-in failed as asked";
        return m_error == nullptr;
    }

    // The path's points on the page: left, top, right, bottom.
    static std::string Bounds(const TsCustomPrinterPath &p_path, const TsCustomPrinterTransform &t)
    {
        // Inverted extremes, so the first point replaces all four.
        double l = 1e300, tp = 1e300, r = -1e300, b = -1e300;
        const double *xy = p_path.coordinates;
        // Indexed by the command's value: how many coordinate pairs it takes. Command 4 consumes
        // three pairs, commands 0 and 1 none.
        static const unsigned kPoints[] = {0, 0, 1, 1, 3, 2};
        // Ends at the end command or after 100000 commands, whichever is first. A command of 6 or
        // more is beyond kPoints and takes no pairs.
        for (uint32_t i = 0; p_path.commands[i] != kTsCustomPrinterPathCommandEnd && i < 100000; i++)
            for (unsigned k = 0; p_path.commands[i] < 6 && k < kPoints[p_path.commands[i]]; k++, xy += 2)
            {
                // The affine map by hand: with xx and yy 2, xy and yx 0, x0 10 and y0 0, the point
                // (3, 4) lands at (16, 8). Every pair counts, a curve's control points included.
                double x = t.xx * xy[0] + t.xy * xy[1] + t.x0, y = t.yx * xy[0] + t.yy * xy[1] + t.y0;
                l = x < l ? x : l, r = x > r ? x : r, tp = y < tp ? y : tp, b = y > b ? y : b;
            }
        char t_text[128];
        snprintf(t_text, sizeof(t_text), "%.2f,%.2f,%.2f,%.2f", l, tp, r, b);
        return t_text;
    }

    const char *m_error = nullptr;
};

} // namespace

TS_EXPORT uint32_t TsCustomPrinterInterfaceVersion()
{
    return kTsCustomPrinterInterfaceVersion;
}

TS_EXPORT TsCustomPrintingDevice *TsCustomPrinterCreate()
{
    // A failed allocation gives null instead of an exception crossing the C interface. The caller
    // owns the device and gives it up through Destroy.
    return new (std::nothrow) RecordingDevice();
}

#elif defined(TS_FAKE_PLUGIN_WRONG_VERSION)

TS_EXPORT uint32_t TsCustomPrinterInterfaceVersion()
{
    return kTsCustomPrinterInterfaceVersion + 1000;
}

// The symbol exists, so a refusal can only come from the version; a host that skips that check
// ends here at once.
TS_EXPORT TsCustomPrintingDevice *TsCustomPrinterCreate()
{
    // A device of another interface: calling into it would crash.
    abort();
}

#elif defined(TS_FAKE_PLUGIN_NO_CREATE)

// The version matches, so a host gets past that check and then finds no TsCustomPrinterCreate to
// look up.
TS_EXPORT uint32_t TsCustomPrinterInterfaceVersion()
{
    return kTsCustomPrinterInterfaceVersion;
}

#endif
