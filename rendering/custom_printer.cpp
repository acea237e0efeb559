// The custom printer over the PDF printer plug-in: loading the plug-in, the
// text layout that turns text into glyph runs, the meta context that turns
// marks into the plug-in's drawing records, the device of one job and the
// printer.
//
// [SECTION] Plug-in
// [SECTION] Text layout
// [SECTION] Meta context
// [SECTION] Device
// [SECTION] Printer

#include "rendering/custom_printer.h"

#include "rendering/hooks.h"
#include "rendering/legacy_path.h"
#include "rendering/meta_context.h"
#include "rendering/pattern.h"
#include "rendering/zotpdfprinter/zotpdfprinter.h"
#include "system/system.h"

#include <cmath>
#include <cstring>
#include <new>
#include <string>
#include <vector>

// [SECTION] Plug-in

namespace
{

// Prints by handing a job's marks to a plug-in library that is loaded once and remembered here.
// TsCustomPrinterCreate makes a printer that owns one plug-in device; each job wraps that device
// in a TsCustomPrinterDevice, which opens the document, its pages as they are needed, and closes
// or abandons them. Drawing is first recorded: Begin hands out a TsCustomMetaContext, and End
// replays its marks as paths, glyph runs, images, links and groups, with a raster for marks the
// plug-in cannot take. A failure during replay is latched in the context, then in the job, so that
// later steps are refused.
TsSysModuleHandle s_plugin = nullptr;
TsCustomPrinterCreateFunction s_plugin_create = nullptr;
bool s_plugin_tried = false;

void *TsCustomPrinterResolve(TsSysModuleHandle p_module, const char *p_name)
{
    TsAutoStringRef t_symbol;
    if (!TsStringCreateWithCString(p_name, t_symbol.Out()))
        return nullptr;
    return TsS_resolvemodulesymbol(p_module, t_symbol);
}

// Loads the plug-in from the engine's folder, once: its creation function,
// or null when the library, one of its entry points or its interface
// version is not the one this engine was built with.
TsCustomPrinterCreateFunction TsCustomPrinterLoadPlugin()
{
    // The flag is set before the first attempt, so a failed load is remembered too: later calls
    // answer null without touching the disk again.
    if (s_plugin_tried)
        return s_plugin_create;
    s_plugin_tried = true;
    if (Tscmd == nullptr || Tssystem == nullptr)
        return nullptr;
    char *t_engine = nullptr;
    if (!TsStringConvertToUTF8String(Tscmd, t_engine))
        return nullptr;
    std::string t_path(t_engine);
    TsMemoryDeallocate(t_engine);
    // Keeps the path up to and including its last slash and puts the library's name after it:
    // "/opt/app/engine" becomes "/opt/app/" plus the name.
    size_t t_slash = t_path.rfind('/');
    if (t_slash == std::string::npos)
        return nullptr; // the engine's folder is not known: nothing is loaded from elsewhere
    t_path.resize(t_slash + 1);
    t_path += TS_CUSTOM_PRINTER_LIBRARY_NAME;
    TsAutoStringRef t_library;
    if (!TsStringCreateWithBytes(reinterpret_cast<const uint8_t *>(t_path.data()), uindex_t(t_path.size()), kTsStringEncodingUTF8,
                                 false, t_library.Out()))
        return nullptr;
    TsSysModuleHandle t_module = TsS_loadmodule(t_library);
    if (t_module == nullptr)
        return nullptr;
    auto t_version = reinterpret_cast<TsCustomPrinterVersionFunction>(TsCustomPrinterResolve(t_module, TS_CUSTOM_PRINTER_VERSION_SYMBOL));
    auto t_create = reinterpret_cast<TsCustomPrinterCreateFunction>(TsCustomPrinterResolve(t_module, TS_CUSTOM_PRINTER_CREATE_SYMBOL));
    // The version is asked for only when both entry points were found. On a mismatch the library
    // is unloaded again and neither static is set, so no pointer into it remains.
    if (t_version == nullptr || t_create == nullptr || t_version() != kTsCustomPrinterInterfaceVersion)
    {
        Tssystem->UnloadModule(t_module);
        return nullptr;
    }
    s_plugin = t_module;
    s_plugin_create = t_create;
    return t_create;
}

// [SECTION] Text layout

// The fonts the glyph runs of a job used, each with the record the plug-in
// is given for it: equal fonts reach the plug-in as one record while the
// cache lives.
struct TsTextLayoutFont
{
    // The list is searched from its newest entry. The reference on the font keeps its address from
    // being reused for another font, which matters because entries are matched by that address.
    TsTextLayoutFont *next;
    TsGPlatformFontRef font; // one reference
    float size;
    TsCustomPrinterPlatformFont record;
};

TsTextLayoutFont *s_layout_fonts = nullptr;

bool TsTextLayoutInitialize()
{
    return true;
}

// Empties the whole cache. Records handed out by TsTextLayoutFindFont live inside the entries, so
// none may be used after this.
void TsTextLayoutFinalize()
{
    while (s_layout_fonts != nullptr)
    {
        TsTextLayoutFont *t_entry = s_layout_fonts;
        s_layout_fonts = t_entry->next;
        TsGPlatformFontRelease(t_entry->font);
        delete t_entry;
    }
}

// The cached record of [p_font] at [p_size]; null when it cannot be had.
const TsCustomPrinterPlatformFont *TsTextLayoutFindFont(TsGPlatformFontRef p_font, float p_size)
{
    // The size is part of the match: one font printed at 12 and at 14 gets two entries, each with
    // its own record.
    for (TsTextLayoutFont *t_entry = s_layout_fonts; t_entry != nullptr; t_entry = t_entry->next)
        if (t_entry->font == p_font && t_entry->size == p_size)
            return &t_entry->record;
    const char *t_file = nullptr;
    uint32_t t_index = 0;
    // A font for which no file can be had gets no record, and the text callback then treats the
    // run as failed.
    if (!TsGPlatformFontGetFile(p_font, t_file, t_index))
        return nullptr;
    TsTextLayoutFont *t_entry = new (std::nothrow) TsTextLayoutFont{s_layout_fonts, TsGPlatformFontRetain(p_font), p_size, {t_file, t_index}};
    if (t_entry == nullptr)
    {
        TsGPlatformFontRelease(p_font);
        return nullptr;
    }
    s_layout_fonts = t_entry;
    return &t_entry->record;
}

// [SECTION] Meta context

// An engine blend ink's code for the plug-in, or -1 for an ink without one.
int32_t TsCustomPrinterBlendModeOf(uint8_t p_ink)
{
    // Plain copying counts as source-over. The other codes are counted from blendSrc, 27, so the
    // plug-in's blend modes must keep the engine's order: blendSrcOver, 29, gives 2 and
    // blendExclusion, 49, gives 22. blendClear, 26, lies below the range and gives -1.
    if (p_ink == kTsContextInkSrcCopy)
        return kTsCustomPrinterBlendModeSrcOver;
    if (p_ink >= kTsContextInkBlendSrc && p_ink <= kTsContextInkBlendExclusion)
        return int32_t(p_ink) - kTsContextInkBlendSrc;
    return -1;
}

// The plug-in's gradient kind of an engine gradient kind, or 0.
uint32_t TsCustomPrinterGradientKindOf(uint16_t p_kind)
{
    // The engine's kinds 3 to 9 become 1 to 7, so linear, 3, gives 1 and sqrt XY, 9, gives 7. Kind
    // 0 and the unused codes 1 and 2 give 0, which candomark takes as not printable.
    return p_kind >= kTsGradientFillKindLinear && p_kind <= kTsGradientFillKindSqrtXY ? uint32_t(p_kind) - 2 : 0;
}

// The kinds that are painted with the mark's fill record, and so are judged by their paint in
// candomark. Images, groups and links are judged one by one there.
bool TsCustomPrinterMarkIsShape(uint32_t p_kind)
{
    switch (p_kind)
    {
    case kTsMarkKindLine:
    case kTsMarkKindPolygon:
    case kTsMarkKindText:
    case kTsMarkKindRectangle:
    case kTsMarkKindRoundRectangle:
    case kTsMarkKindArc:
    case kTsMarkKindPath:
        return true;
    default:
        return false;
    }
}

// [p_text] (UTF-16) as UTF-8, with for each byte the cluster entry of the
// unit its character starts at.
void TsCustomPrinterUTF8WithClusters(const uint16_t *p_units, const uint16_t *p_clusters, uint32_t p_count, std::string &r_text,
                                     std::vector<uint32_t> &r_clusters)
{
    for (uint32_t i = 0; i < p_count; i++)
    {
        uint32_t t_char = p_units[i];
        // Read before a surrogate pair moves the index on, so both halves go by the cluster of the
        // first.
        uint32_t t_cluster = p_clusters[i];
        // A high surrogate followed by a low one is joined and uses up two units: 0xD83D and
        // 0xDE00 give 0x10000 + 0xF400 + 0x200 = 0x1F600. A high one at the end of the run has no
        // partner and becomes the replacement character.
        if (t_char >= 0xD800 && t_char < 0xDC00 && i + 1 < p_count && p_units[i + 1] >= 0xDC00 && p_units[i + 1] < 0xE000)
            t_char = 0x10000 + ((t_char - 0xD800) << 10) + (p_units[++i] - 0xDC00);
        else if (t_char >= 0xD800 && t_char < 0xE000)
            t_char = 0xFFFD; // a lone surrogate
        char t_bytes[4];
        size_t t_length;
        if (t_char < 0x80)
            t_bytes[0] = char(t_char), t_length = 1;
        else if (t_char < 0x800)
            t_bytes[0] = char(0xC0 | (t_char >> 6)), t_bytes[1] = char(0x80 | (t_char & 0x3F)), t_length = 2;
        else if (t_char < 0x10000)
            t_bytes[0] = char(0xE0 | (t_char >> 12)), t_bytes[1] = char(0x80 | ((t_char >> 6) & 0x3F)),
            t_bytes[2] = char(0x80 | (t_char & 0x3F)), t_length = 3;
        else
            t_bytes[0] = char(0xF0 | (t_char >> 18)), t_bytes[1] = char(0x80 | ((t_char >> 12) & 0x3F)),
            t_bytes[2] = char(0x80 | ((t_char >> 6) & 0x3F)), t_bytes[3] = char(0x80 | (t_char & 0x3F)), t_length = 4;
        r_text.append(t_bytes, t_length);
        // One cluster entry per byte, so both outputs grow by the same length. The character 0xE9
        // becomes the bytes C3 A9 and its cluster is stored twice.
        r_clusters.insert(r_clusters.end(), t_length, t_cluster);
    }
}

} // namespace

// The composite rasters' resolution over the page's.
static constexpr int32_t kTsCustomCompositeScale = 4;

// A path in the plug-in's codes, built in card coordinates.
struct Trace
{
    // Holds no end code: shape adds that to its own copy, so a trace can still be extended until
    // it is drawn.
    std::vector<uint32_t> commands;
    // Two numbers for each point, x before y, in the order in which the commands use them up.
    std::vector<double> coordinates;

    void point(double x, double y)
    {
        coordinates.push_back(x);
        coordinates.push_back(y);
    }
    void move(double x, double y)
    {
        commands.push_back(kTsCustomPrinterPathCommandMove);
        point(x, y);
    }
    void line(double x, double y)
    {
        commands.push_back(kTsCustomPrinterPathCommandLine);
        point(x, y);
    }
    void close() { commands.push_back(kTsCustomPrinterPathCommandClose); }

    // Appends the legacy path [p_path], each coordinate taken to pixels by
    // [p_unit], then moved from ([p_x0], [p_y0]) scaled by [p_sx], [p_sy]
    // to ([p_x1], [p_y1]). False when the path is malformed.
    template <typename Unit>
    bool add(const TsPath *p_path, Unit p_unit, double p_x0 = 0, double p_y0 = 0, double p_sx = 1, double p_sy = 1, double p_x1 = 0,
             double p_y1 = 0)
    {
        // Both tables are indexed by the legacy command code, so their order has to follow it:
        // end, move, line, cubic, quad, close. kPoints says how many points each one uses.
        static const uint32_t kCommands[] = {kTsCustomPrinterPathCommandEnd,  kTsCustomPrinterPathCommandMove,
                                             kTsCustomPrinterPathCommandLine, kTsCustomPrinterPathCommandCubic,
                                             kTsCustomPrinterPathCommandQuad, kTsCustomPrinterPathCommandClose};
        static const uint32_t kPoints[] = {0, 1, 1, 3, 2, 0};
        uint32_t t_command_count = 0, t_point_count = 0, t_used = 0;
        p_path->get_lengths(t_command_count, t_point_count);
        const uint8_t *t_codes = p_path->getcommands();
        const int32_t *t_xy = p_path->getcoordinates();
        for (uint32_t i = 0; i < t_command_count; i++)
        {
            uint8_t t_code = t_codes[i];
            // An end code finishes the path even when more commands follow, and it is not copied.
            if (t_code == kTsPathCommandEnd)
                return true;
            // Unknown codes and commands that need more points than are left are turned away
            // before either array is read further. What was traced so far stays in the object, so
            // a caller must drop the trace on false.
            if (t_code > kTsPathCommandClose || t_used + kPoints[t_code] > t_point_count)
                return false;
            commands.push_back(kCommands[t_code]);
            // Each point is measured from ([p_x0], [p_y0]), scaled and set down from ([p_x1],
            // [p_y1]). With x0 = 10, sx = 0.99 and x1 = 10.5, a point at 110 goes to 10.5 + 100 *
            // 0.99 = 109.5.
            for (uint32_t k = 0; k < kPoints[t_code]; k++, t_used++)
                point(p_x1 + (p_unit(t_xy[2 * t_used]) - p_x0) * p_sx, p_y1 + (p_unit(t_xy[2 * t_used + 1]) - p_y0) * p_sy);
        }
        return true;
    }
};

// Records what an object draws on a card rectangle and replays it onto the page. candomark decides
// whether a mark can go to the plug-in as a record, and domark sends it. begincomposite and
// endcomposite wrap a raster that stands in for the others. All of them share the mapping and clip
// that render sets up, and m_failed, which stops further work after the first failure.
class TsCustomMetaContext : public TsMetaContext
{
public:
    TsCustomMetaContext(const TsRectangle &p_rect, TsCustomPrintingDevice *p_device)
        : TsMetaContext(p_rect), m_device(p_device)
    {
    }
    ~TsCustomMetaContext() override { TsGContextRelease(m_composite); }

    // Replays the recording of [p_source] (card coordinates) into
    // [p_destination] of the page, clipped to [p_page]. False when the
    // drawing failed.
    bool render(const TsPrinterRectangle &p_source, const TsPrinterRectangle &p_destination, const TsPrinterRectangle &p_page)
    {
        m_failed = false;
        double t_sw = p_source.right - p_source.left, t_sh = p_source.bottom - p_source.top;
        // An empty source has nothing to print and counts as success. Written as a negation, the
        // test also catches sizes that are not numbers, and it keeps the divisions below from
        // dividing by zero.
        if (!(t_sw > 0 && t_sh > 0))
            return true;
        // From here a page position is scale times card position plus offset. A source from 10 to
        // 110 printed at 50 to 250 has scale 2 and offset 50 - 2 * 10 = 30, so 10 lands on 50 and
        // 110 on 250.
        m_scale_x = (p_destination.right - p_destination.left) / t_sw;
        m_scale_y = (p_destination.bottom - p_destination.top) / t_sh;
        m_offset_x = p_destination.left - m_scale_x * p_source.left;
        m_offset_y = p_destination.top - m_scale_y * p_source.top;
        // The clip is kept in page coordinates, unlike the marks, which stay in card coordinates
        // until the plug-in applies the transform.
        m_clip = TsCustomPrinterRectangle{p_page.left, p_page.top, p_page.right, p_page.bottom};
        // What lies outside the part of the card printed stays off the page.
        TsCustomPrinterRectangle t_destination{p_destination.left, p_destination.top, p_destination.right, p_destination.bottom};
        m_clip = intersect(m_clip, t_destination);
        execute();
        return !m_failed;
    }

protected:
    bool candomark(TsMark *p_mark) override
    {
        if (m_failed)
            return true; // domark then skips it
        if (TsCustomPrinterMarkIsShape(p_mark->kind))
        {
            TsMarkFill *t_fill = p_mark->fill;
            // A mark without a fill can be sent as it is, as make_paint gives it a solid paint.
            if (t_fill == nullptr)
                return true;
            TsCustomPrinterPaint t_paint{};
            // The gradient is looked at before the style, in the same order as in make_paint, so
            // the paint asked about is the one later sent. Stops and transform are left out of the
            // question.
            if (t_fill->gradient != nullptr)
            {
                // The kind, and how the ramp repeats, which a device may not
                // draw for every kind.
                t_paint.type = kTsCustomPrinterPaintTypeGradient;
                t_paint.gradient.kind = TsCustomPrinterGradientKindOf(TsGradientFillGetKind(*t_fill->gradient));
                t_paint.gradient.mirror = TsGradientFillGetMirror(*t_fill->gradient);
                t_paint.gradient.wrap = TsGradientFillGetWrap(*t_fill->gradient);
                t_paint.gradient.repeat = TsGradientFillGetRepeat(*t_fill->gradient);
                return t_paint.gradient.kind != 0 && m_device->CanRenderPaint(t_paint);
            }
            if (t_fill->style == kTsContextFillStyleTiled)
            {
                t_paint.type = kTsCustomPrinterPaintTypePattern;
                // The pattern is not locked at this point, so its format is not known. The
                // question is asked for a pattern with alpha, and make_paint fills in the type it
                // finds.
                t_paint.pattern.image.type = kTsCustomPrinterImageTypeAlpha;
                return m_device->CanRenderPaint(t_paint);
            }
            // Stipples have no paint of the plug-in: drawn as paint of no
            // type they would vanish, so they go through the raster.
            return t_fill->style != kTsContextFillStyleStippled && t_fill->style != kTsContextFillStyleOpaqueStippled;
        }
        switch (p_mark->kind)
        {
        case kTsMarkKindImage:
        {
            TsImageMark *t_image = static_cast<TsImageMark *>(p_mark);
            // Opaque images need no question. A mark without an image is accepted as well, and
            // doimagemark then draws nothing for it.
            if (t_image->descriptor.image == nullptr || TsGImageIsOpaque(t_image->descriptor.image))
                return true;
            TsCustomPrinterImage t_record{};
            // Partly transparent pixels need alpha; an image whose pixels are each fully on or
            // fully off can be printed with a mask, which a device may support when it has no
            // alpha.
            t_record.type = TsGImageHasPartialTransparency(t_image->descriptor.image) ? kTsCustomPrinterImageTypeAlpha
                                                                                       : kTsCustomPrinterImageTypeMasked;
            return m_device->CanRenderImage(t_record);
        }
        case kTsMarkKindGroup:
        {
            TsGroupMark *t_group = static_cast<TsGroupMark *>(p_mark);
            // The records of the plug-in used here have no place for bitmap effects, so a group
            // with effects goes through the raster as a whole.
            if (t_group->effects != nullptr)
                return false;
            int32_t t_mode = TsCustomPrinterBlendModeOf(t_group->ink);
            // dogroupmark turns the mode into an unsigned code, so an ink that gives -1 has to be
            // refused here.
            if (t_mode < 0)
                return false;
            // The clip is left empty, since the question concerns the blend mode and the opacity.
            TsCustomPrinterGroup t_record{uint32_t(t_mode), t_group->opacity / 255.0, {}};
            return m_device->CanRenderGroup(t_record);
        }
        case kTsMarkKindLink:
            return true;
        default:
            // Pictures, reserved and theme marks go through the raster.
            return false;
        }
    }

    void domark(TsMark *p_mark) override
    {
        // Once a step has failed the rest of the recording is passed over, as the job is going to
        // fail anyway.
        if (m_failed)
            return;
        switch (p_mark->kind)
        {
        case kTsMarkKindLine:
        {
            TsLineMark *t_line = static_cast<TsLineMark *>(p_mark);
            Trace t_trace;
            // Half a pixel is added so that the line runs through pixel centres: from (10, 5) to
            // (20, 5) it is traced from (10.5, 5.5) to (20.5, 5.5).
            t_trace.move(t_line->x1 + 0.5, t_line->y1 + 0.5);
            t_trace.line(t_line->x2 + 0.5, t_line->y2 + 0.5);
            shape(p_mark, t_trace);
            break;
        }
        case kTsMarkKindPolygon:
        {
            TsPolygonMark *t_polygon = static_cast<TsPolygonMark *>(p_mark);
            if (t_polygon->points == nullptr || t_polygon->count == 0)
                break;
            // Outlines through the pixels' centres, fills a quarter pixel in,
            // as the screen draws them.
            bool t_outline = p_mark->stroke != nullptr;
            double t_shift = t_outline ? 0.5 : 0.25;
            Trace t_trace;
            for (uint16_t i = 0; i < t_polygon->count; i++)
            {
                double x = t_polygon->points[i].x + t_shift, y = t_polygon->points[i].y + t_shift;
                if (i == 0)
                    t_trace.move(x, y);
                else
                    t_trace.line(x, y);
            }
            // A single point would leave a lone move with nothing to stroke, so a line of 1/128
            // pixel is added to give the stroke a length.
            if (t_polygon->count == 1)
                t_trace.line(t_polygon->points[0].x + t_shift + 1.0 / 128, t_polygon->points[0].y + t_shift); // a dot
            // Fills are closed whatever the mark says; an outline is closed only when the mark
            // asks for it.
            if (t_polygon->closed || !t_outline)
                t_trace.close();
            shape(p_mark, t_trace);
            break;
        }
        case kTsMarkKindRectangle:
        {
            TsRectangleMark *t_mark = static_cast<TsRectangleMark *>(p_mark);
            double x, y, w, h;
            // A rectangle that the inset leaves empty draws nothing and is not a failure.
            if (!inset(p_mark, t_mark->rectangle, t_mark->inset, x, y, w, h))
                break;
            Trace t_trace;
            t_trace.move(x, y);
            t_trace.line(x + w, y);
            t_trace.line(x + w, y + h);
            t_trace.line(x, y + h);
            t_trace.close();
            shape(p_mark, t_trace);
            break;
        }
        case kTsMarkKindRoundRectangle:
        {
            TsRoundRectangleMark *t_mark = static_cast<TsRoundRectangleMark *>(p_mark);
            // The recorded radius is halved for the path maker: 16 in the mark gives 8 here. The
            // path is made on the full rectangle, and legacy_shape shrinks it onto the inset one
            // and releases it.
            legacy_shape(p_mark, t_mark->rectangle, t_mark->inset,
                         TsPath::create_rounded_rectangle(t_mark->rectangle, uint16_t(t_mark->radius / 2), false));
            break;
        }
        case kTsMarkKindArc:
        {
            TsArcMark *t_mark = static_cast<TsArcMark *>(p_mark);
            // Filled arcs are pies, outlines segments only when marked so.
            bool t_segment = (t_mark->flags & 1) != 0 || p_mark->stroke == nullptr;
            legacy_shape(p_mark, t_mark->rectangle, t_mark->inset,
                         t_segment ? TsPath::create_segment(t_mark->rectangle, t_mark->start, t_mark->angle, false)
                                   : TsPath::create_arc(t_mark->rectangle, t_mark->start, t_mark->angle, false));
            break;
        }
        case kTsMarkKindPath:
        {
            TsPathMark *t_mark = static_cast<TsPathMark *>(p_mark);
            if (t_mark->commands == nullptr || t_mark->command_count == 0)
                break;
            TsPath *t_path = TsPath::create_path(t_mark->commands, t_mark->command_count, t_mark->coordinates, t_mark->point_count);
            Trace t_trace;
            // Coordinates on the half-pixel grid, as the screen takes them.
            bool t_traced = t_path != nullptr && t_trace.add(t_path, [](int32_t v) { return (v >> 7) * 0.5; });
            // The trace holds its own copy of the points, so the path can go before the drawing,
            // on success and on failure alike.
            TsPathRelease(t_path);
            if (!t_traced)
            {
                m_failed = true;
                break;
            }
            shape(p_mark, t_trace, t_mark->evenodd);
            break;
        }
        case kTsMarkKindText:
            dotextmark(static_cast<TsTextMark *>(p_mark));
            break;
        case kTsMarkKindImage:
            doimagemark(static_cast<TsImageMark *>(p_mark));
            break;
        case kTsMarkKindLink:
            dolinkmark(static_cast<TsLinkMark *>(p_mark));
            break;
        case kTsMarkKindGroup:
            dogroupmark(static_cast<TsGroupMark *>(p_mark));
            break;
        default:
            break;
        }
    }

    bool begincomposite(const TsRectangle &p_rect, TsGContextRef &r_context) override
    {
        // Computed in 64 bits so that the product below cannot wrap.
        uint64_t t_width = uint64_t(p_rect.width) * kTsCustomCompositeScale, t_height = uint64_t(p_rect.height) * kTsCustomCompositeScale;
        // At most 2^26 raster pixels, counted at four times the resolution both ways. A card area
        // of 2048 by 2048 gives 8192 by 8192, exactly the limit, and is accepted; one more column
        // is refused and fails the rendering.
        if (t_width * t_height > (uint64_t(1) << 26) || !TsGContextCreate(uint32_t(t_width), uint32_t(t_height), true, m_composite))
        {
            m_composite = nullptr;
            m_failed = true;
            return false;
        }
        // Scaling comes first, then the shift, so a card position x lands at 4 * (x - p_rect.x):
        // with the area at 100, position 110 is drawn at pixel 40.
        TsGContextScaleCTM(m_composite, float(kTsCustomCompositeScale), float(kTsCustomCompositeScale));
        TsGContextTranslateCTM(m_composite, -float(p_rect.x), -float(p_rect.y));
        m_composite_rect = p_rect;
        // The caller borrows the context; m_composite keeps the reference until endcomposite or
        // the destructor lets it go.
        r_context = m_composite;
        return true;
    }

    void endcomposite(bool p_drawn) override
    {
        if (!p_drawn || m_composite == nullptr)
            return;
        TsGImageRef t_image = nullptr;
        // The pixels are taken as an image of their own, so the drawing context can be released
        // before the image is sent.
        bool t_copied = TsMetaContextCopyPixels(m_composite, t_image);
        TsGContextRelease(m_composite);
        m_composite = nullptr;
        TsGRaster t_raster;
        if (!t_copied || !TsGImageGetRaster(t_image, t_raster))
        {
            TsGImageRelease(t_image);
            m_failed = true;
            return;
        }
        // No identity is given, as these pixels exist for this one call.
        TsCustomPrinterImage t_record{kTsCustomPrinterImageTypeAlpha, nullptr, t_raster.width, t_raster.height, t_raster.pixels,
                                      uint64_t(t_raster.height) * t_raster.stride};
        const double t_scale = kTsCustomCompositeScale;
        // One raster pixel covers a quarter of a card pixel. At a page scale of 2 that is 0.5 page
        // units, so an area 100 wide, 400 raster pixels, spans 200 on the page.
        TsCustomPrinterTransform t_transform{m_scale_x / t_scale, 0, 0, m_scale_y / t_scale, m_scale_x * m_composite_rect.x + m_offset_x,
                                             m_scale_y * m_composite_rect.y + m_offset_y};
        if (!m_device->DrawImage(t_record, t_transform, compute_clip(m_composite_rect)))
            m_failed = true;
        // Released after DrawImage, because the record points straight at the image's pixels.
        TsGImageRelease(t_image);
    }

private:
    // The common part of two rectangles. When they do not meet, the result has its left beyond its
    // right or its top beyond its bottom; it is not turned into an empty rectangle here.
    static TsCustomPrinterRectangle intersect(const TsCustomPrinterRectangle &a, const TsCustomPrinterRectangle &b)
    {
        return TsCustomPrinterRectangle{std::fmax(a.left, b.left), std::fmax(a.top, b.top), std::fmin(a.right, b.right),
                                        std::fmin(a.bottom, b.bottom)};
    }

    // The rectangle a shape of [p_rect] is traced on, as the screen insets
    // it: an outline runs through the middle of its line (half a pixel in
    // for a hairline, half the line's width in when drawn inside), a fill
    // drawn inside stops at the middle of the line. False when it is empty.
    static bool inset(const TsMark *p_mark, const TsRectangle &p_rect, uint16_t p_inset, double &r_x, double &r_y, double &r_w,
                      double &r_h)
    {
        double t_margin;
        // For an outline [p_inset] acts as a yes or no and the margin comes from the line's width;
        // for a fill it is an amount and half of it is used. A rectangle 100 wide with an inside
        // line of 4 has a margin of 2 and is traced 96 wide. A hairline gives 0.5 and 99.
        if (p_mark->stroke != nullptr)
            t_margin = p_mark->stroke->width == 0 ? 0.5 : (p_inset != 0 ? p_mark->stroke->width / 2.0 : 0);
        else
            t_margin = p_inset / 2.0;
        r_x = p_rect.x + t_margin;
        r_y = p_rect.y + t_margin;
        // Both margins are taken off, and a negative size is raised to 0, which the return value
        // reports as empty.
        r_w = std::fmax(0, p_rect.width - 2 * t_margin);
        r_h = std::fmax(0, p_rect.height - 2 * t_margin);
        return r_w > 0 && r_h > 0;
    }

    // A legacy shape path made over [p_rect] (released here) moved onto the
    // inset rectangle, then filled or stroked.
    void legacy_shape(TsMark *p_mark, const TsRectangle &p_rect, uint16_t p_inset, TsPath *p_path)
    {
        double x, y, w, h;
        // A null path means that it could not be made, and that fails the rendering.
        if (p_path == nullptr)
        {
            m_failed = true;
            return;
        }
        // The zero sizes are tested first, since the scales below divide by them. An empty shape
        // is skipped without failing, but its path still has to be released.
        if (p_rect.width == 0 || p_rect.height == 0 || !inset(p_mark, p_rect, p_inset, x, y, w, h))
        {
            TsPathRelease(p_path);
            return;
        }
        // Squeezes the shape evenly onto the inset rectangle. A hairline on a rectangle at 10, 100
        // wide, has x = 10.5 and a scale of 99 / 100, so the edges at 10 and 110 move to 10.5 and
        // 109.5.
        double t_sx = w / p_rect.width, t_sy = h / p_rect.height;
        Trace t_trace;
        bool t_traced = t_trace.add(p_path, [](int32_t v) { return v / 256.0; }, p_rect.x, p_rect.y, t_sx, t_sy, x, y);
        TsPathRelease(p_path);
        if (!t_traced)
        {
            m_failed = true;
            return;
        }
        shape(p_mark, t_trace);
    }

    TsCustomPrinterTransform device_transform() const
    {
        // The six numbers are the factors of x and y for x', then those for y', then the two
        // offsets. Paths are sent in card coordinates together with this mapping, while their clip
        // is already in page coordinates.
        return TsCustomPrinterTransform{m_scale_x, 0, 0, m_scale_y, m_offset_x, m_offset_y};
    }

    // [p_rect] (card coordinates) on the page, within the device clip.
    TsCustomPrinterRectangle compute_clip(const TsRectangle &p_rect) const
    {
        // With scale 2 and offset 30, a rectangle at 10 that is 20 wide spans 50 to 90 on the
        // page. The corners are sorted before the intersection, as a negative scale would swap
        // them.
        double t_left = m_scale_x * p_rect.x + m_offset_x, t_top = m_scale_y * p_rect.y + m_offset_y;
        double t_right = m_scale_x * (p_rect.x + p_rect.width) + m_offset_x, t_bottom = m_scale_y * (p_rect.y + p_rect.height) + m_offset_y;
        return intersect(TsCustomPrinterRectangle{std::fmin(t_left, t_right), std::fmin(t_top, t_bottom), std::fmax(t_left, t_right),
                                                  std::fmax(t_top, t_bottom)},
                         m_clip);
    }

    // The paint of [p_fill]; false when a pattern cannot be locked. A
    // locked pattern image is given back through unlock_paint.
    bool make_paint(const TsMarkFill *p_fill, TsCustomPrinterPaint &r_paint, std::vector<TsCustomPrinterGradientStop> &r_stops)
    {
        r_paint = TsCustomPrinterPaint{};
        // Cleared at the start, so that unlock_paint has nothing to give back for a paint that
        // locks no pattern.
        m_locked_pattern = nullptr;
        m_locked_image = nullptr;
        if (p_fill == nullptr)
        {
            r_paint.type = kTsCustomPrinterPaintTypeSolid; // the defaults' black
            return true;
        }
        if (p_fill->gradient != nullptr)
        {
            const TsGradientFill &t_gradient = *p_fill->gradient;
            TsCustomPrinterGradientPaint &t_paint = r_paint.gradient;
            r_paint.type = kTsCustomPrinterPaintTypeGradient;
            t_paint.kind = TsCustomPrinterGradientKindOf(TsGradientFillGetKind(t_gradient));
            t_paint.mirror = TsGradientFillGetMirror(t_gradient);
            t_paint.wrap = TsGradientFillGetWrap(t_gradient);
            t_paint.repeat = TsGradientFillGetRepeat(t_gradient);
            for (uint32_t i = 0; t_gradient.ramp != nullptr && i < t_gradient.ramp_length; i++)
            {
                // Channels become fractions of 1: 0x80FF0000 is red 1, green 0, blue 0 with an
                // alpha of 128 / 255, about 0.5. An offset of 65535 is the end of the ramp, 1.
                uint32_t t_colour = t_gradient.ramp[i].colour; // straight 0xAARRGGBB
                r_stops.push_back(TsCustomPrinterGradientStop{((t_colour >> 16) & 0xFF) / 255.0, ((t_colour >> 8) & 0xFF) / 255.0,
                                                              (t_colour & 0xFF) / 255.0, (t_colour >> 24) / 255.0,
                                                              t_gradient.ramp[i].offset / 65535.0});
            }
            t_paint.stop_count = uint32_t(r_stops.size());
            // The paint points into [r_stops], so the address is taken after the last push_back,
            // which may move the storage, and the vector has to outlive the paint.
            t_paint.stops = r_stops.data();
            // Maps the unit square onto the gradient's three points: (0, 0) to the origin, (1, 0)
            // to the primary and (0, 1) to the secondary point. With the origin (10, 20), primary
            // (110, 20) and secondary (10, 70) the numbers are 100, 0, 0, 50, 10, 20.
            t_paint.transform = TsCustomPrinterTransform{double(t_gradient.primary.x - t_gradient.origin.x),
                                                         double(t_gradient.secondary.x - t_gradient.origin.x),
                                                         double(t_gradient.primary.y - t_gradient.origin.y),
                                                         double(t_gradient.secondary.y - t_gradient.origin.y),
                                                         double(t_gradient.origin.x),
                                                         double(t_gradient.origin.y)};
            return true;
        }
        if (p_fill->style == kTsContextFillStyleTiled && p_fill->pattern != nullptr)
        {
            TsGImageRef t_image = nullptr;
            TsGAffineTransform t_transform;
            TsGRaster t_raster;
            // Locked for the identity transform, because the card-to-page mapping reaches the
            // plug-in separately, with the path.
            if (!TsPatternLockForContextTransform(p_fill->pattern, TsGAffineTransformMakeIdentity(), t_image, t_transform))
                return false;
            // Noted before the raster is asked for, so that a failure there still leaves
            // unlock_paint the lock to give back.
            m_locked_pattern = p_fill->pattern;
            m_locked_image = t_image;
            if (!TsGImageGetRaster(t_image, t_raster))
                return false;
            r_paint.type = kTsCustomPrinterPaintTypePattern;
            TsCustomPrinterImage &t_record = r_paint.pattern.image;
            t_record.type = t_raster.format == kTsGRasterFormatNone   ? kTsCustomPrinterImageTypeOpaque
                            : t_raster.format == kTsGRasterFormatARGB ? kTsCustomPrinterImageTypeAlpha
                                                                      : kTsCustomPrinterImageTypeUnknown;
            t_record.identity = p_fill->pattern;
            t_record.width = t_raster.width;
            t_record.height = t_raster.height;
            t_record.data = t_raster.pixels;
            t_record.data_size = uint64_t(t_raster.height) * t_raster.stride;
            // The graphics transform stores a, b, c, d by columns and the plug-in's by rows, hence
            // b and c change places. The anchor of the fill is added to the offset, so that the
            // tiles start there.
            r_paint.pattern.transform = TsCustomPrinterTransform{t_transform.a,      t_transform.c,      t_transform.b, t_transform.d,
                                                                 t_transform.tx + p_fill->x, t_transform.ty + p_fill->y};
            return true;
        }
        if (p_fill->style == kTsContextFillStyleSolid)
        {
            r_paint.type = kTsCustomPrinterPaintTypeSolid;
            // Full intensity, 0xFFFF, becomes 1, and 0x8080 becomes 32896 / 65535, about 0.502.
            r_paint.solid = TsCustomPrinterSolidPaint{p_fill->colour.red / 65535.0, p_fill->colour.green / 65535.0,
                                                      p_fill->colour.blue / 65535.0};
            return true;
        }
        r_paint.type = kTsCustomPrinterPaintTypeNone;
        return true;
    }

    // Ends what make_paint began and can be called for paints without a pattern. It must come
    // after the device call, since a pattern paint points at the locked pixels. The members have
    // room for one lock, so paints cannot be nested.
    void unlock_paint()
    {
        if (m_locked_pattern != nullptr)
            TsPatternUnlock(m_locked_pattern, m_locked_image);
        m_locked_pattern = nullptr;
        m_locked_image = nullptr;
    }

    // Fills or strokes [p_trace] with the mark's state.
    void shape(TsMark *p_mark, const Trace &p_trace, bool p_evenodd = false)
    {
        // The trace is const, so the end code that closes the command list goes onto a copy.
        std::vector<uint32_t> t_commands = p_trace.commands;
        t_commands.push_back(kTsCustomPrinterPathCommandEnd);
        const std::vector<double> &t_coordinates = p_trace.coordinates;
        TsCustomPrinterPath t_path{t_commands.data(), t_coordinates.empty() ? nullptr : t_coordinates.data()};
        TsCustomPrinterPaint t_paint;
        std::vector<TsCustomPrinterGradientStop> t_stops;
        // make_paint may have locked the pattern before it failed, so the lock is given back on
        // this way out too.
        if (!make_paint(p_mark->fill, t_paint, t_stops))
        {
            unlock_paint();
            m_failed = true;
            return;
        }
        TsCustomPrinterRectangle t_clip = compute_clip(p_mark->clip);
        bool t_done;
        if (p_mark->stroke != nullptr)
        {
            const TsMarkStroke &t_mark_stroke = *p_mark->stroke;
            TsCustomPrinterStroke t_stroke{};
            std::vector<double> t_dashes;
            // Width 0 means a one-pixel line. Its cap, join and miter limit are fixed and the
            // mark's own are passed over, while the dashes below still apply.
            if (t_mark_stroke.width == 0)
            {
                t_stroke.thickness = 1;
                t_stroke.cap = kTsCustomPrinterCapButt;
                t_stroke.join = kTsCustomPrinterJoinMiter;
                t_stroke.miter_limit = 10;
            }
            else
            {
                t_stroke.thickness = t_mark_stroke.width;
                // The low two bits hold the caps 1 to 3 and the arrows are 4 and 8: a round cap
                // with an end arrow is 2 + 8 = 10, and 10 & 3 gives 2 again.
                uint16_t t_cap = t_mark_stroke.cap & 3; // the arrow bits are not the line's
                t_stroke.cap = t_cap == kTsContextCapStyleButt    ? kTsCustomPrinterCapButt
                               : t_cap == kTsContextCapStyleRound ? kTsCustomPrinterCapRound
                                                                  : kTsCustomPrinterCapSquare;
                t_stroke.join = t_mark_stroke.join == kTsContextJoinStyleBevel   ? kTsCustomPrinterJoinBevel
                                : t_mark_stroke.join == kTsContextJoinStyleRound ? kTsCustomPrinterJoinRound
                                                                                 : kTsCustomPrinterJoinMiter;
                t_stroke.miter_limit = t_mark_stroke.miter_limit;
            }
            if (t_mark_stroke.dash_count != 0 && t_mark_stroke.dashes != nullptr)
            {
                // The lengths are widened to the numbers that the plug-in's stroke takes. The
                // vector is declared outside this block because the stroke points at it until
                // StrokePath returns.
                for (uint16_t i = 0; i < t_mark_stroke.dash_count; i++)
                    t_dashes.push_back(t_mark_stroke.dashes[i]);
                t_stroke.dash_count = t_mark_stroke.dash_count;
                t_stroke.dash_offset = t_mark_stroke.dash_offset;
                t_stroke.dashes = t_dashes.data();
            }
            t_done = m_device->StrokePath(t_path, t_stroke, t_paint, device_transform(), t_clip);
        }
        else
            t_done = m_device->FillPath(t_path, p_evenodd, t_paint, device_transform(), t_clip);
        // Comes after the device has drawn and before the result is looked at, so that it runs in
        // both cases.
        unlock_paint();
        if (!t_done)
            m_failed = true;
    }

    // What the layout callback needs for each run of one text mark. The paint is pointed at, not
    // copied, so it has to live until the layout call returns, which it does as a local of
    // dotextmark.
    struct TextState
    {
        TsCustomMetaContext *context;
        const TsCustomPrinterPaint *paint;
        TsCustomPrinterTransform transform;
        TsCustomPrinterRectangle clip;
        TsGPlatformFontRef font;
        float size;
        bool failed;
    };

    static bool dotextmark_callback(void *p_state, const TsGTextRun &p_run)
    {
        TextState &t_state = *static_cast<TextState *>(p_state);
        // After a failure no more runs are drawn; the false answer tells the layout so.
        if (t_state.failed)
            return false;
        std::string t_text;
        std::vector<uint32_t> t_clusters;
        // The plug-in gets the text as UTF-8 beside the glyphs, with one cluster entry per byte,
        // which ties the bytes to the glyphs that show them.
        TsCustomPrinterUTF8WithClusters(p_run.chars, p_run.clusters, p_run.char_count, t_text, t_clusters);
        const TsCustomPrinterPlatformFont *t_font = TsTextLayoutFindFont(t_state.font, t_state.size);
        // The glyph array is handed over by a cast, without copying. This checks the size alone;
        // the fields have to keep the same order and types as well.
        static_assert(sizeof(TsGTextRunGlyph) == sizeof(TsCustomPrinterGlyph), "glyph records agree");
        if (t_font == nullptr ||
            !t_state.context->m_device->DrawGlyphs(reinterpret_cast<const TsCustomPrinterGlyph *>(p_run.glyphs), p_run.glyph_count,
                                                   t_text.data(), uint32_t(t_text.size()), t_clusters.data(),
                                                   TsCustomPrinterFont{t_state.size, t_font}, *t_state.paint, t_state.transform,
                                                   t_state.clip))
            t_state.failed = true;
        return !t_state.failed;
    }

    void dotextmark(TsTextMark *p_mark)
    {
        // Without characters, or without a hook to find the platform font, there is nothing to lay
        // out, and the mark is skipped without failing the page.
        if (p_mark->chars == nullptr || p_mark->count == 0 || Tscontextplatformfonthook == nullptr)
            return;
        TsGPlatformFontRef t_font = nullptr;
        float t_size = 0;
        if (!Tscontextplatformfonthook(p_mark->font, t_font, t_size))
            return; // a font without a face shows nothing, as on the screen
        TsAutoStringRef t_string;
        // The characters are kept in one of two encodings, told by the mark's flag. Either way
        // they become a string, from which UTF-16 units are taken for the layout. The string must
        // stay alive during the layout, as the units belong to it.
        bool t_made = p_mark->unicode ? TsStringCreateWithChars(static_cast<const unichar_t *>(p_mark->chars), p_mark->count, t_string.Out())
                                      : TsStringCreateWithNativeChars(static_cast<const char_t *>(p_mark->chars), p_mark->count,
                                                                      t_string.Out());
        const unichar_t *t_units = t_made ? TsStringGetCharPtr(t_string) : nullptr;
        if (t_units == nullptr)
        {
            m_failed = true;
            return;
        }
        // The fill record's colour, whatever its fill style.
        TsCustomPrinterPaint t_paint{};
        t_paint.type = kTsCustomPrinterPaintTypeSolid;
        if (p_mark->fill != nullptr)
            t_paint.solid = TsCustomPrinterSolidPaint{p_mark->fill->colour.red / 65535.0, p_mark->fill->colour.green / 65535.0,
                                                      p_mark->fill->colour.blue / 65535.0};
        // The mark's position is folded into the offset, so glyph positions count from the text's
        // own origin: at scale 2 and offset 30, text at x = 10 starts at 50 on the page.
        TextState t_state{this,
                          &t_paint,
                          TsCustomPrinterTransform{m_scale_x, 0, 0, m_scale_y, m_scale_x * p_mark->x + m_offset_x,
                                                   m_scale_y * p_mark->y + m_offset_y},
                          compute_clip(p_mark->clip),
                          t_font,
                          t_size,
                          false};
        // The flag in the state is tested as well as the layout's own answer, so a run that could
        // not be drawn fails the page whatever the layout returns.
        if (!TsGPlatformFontLayout(t_font, reinterpret_cast<const uint16_t *>(t_units), TsStringGetLength(t_string), dotextmark_callback,
                                   &t_state) ||
            t_state.failed)
            m_failed = true;
    }

    void doimagemark(TsImageMark *p_mark)
    {
        const TsImageDescriptor &t_descriptor = p_mark->descriptor;
        if (t_descriptor.image == nullptr)
            return;
        TsCustomPrinterImage t_record{};
        // The size is that of the decoded image, also when the compressed bytes are sent in its
        // place.
        t_record.width = TsGImageGetWidth(t_descriptor.image);
        t_record.height = TsGImageGetHeight(t_descriptor.image);
        bool t_compressed = false;
        // Attached compressed data is preferred when the device takes its kind, which saves
        // sending the decoded pixels. If the device declines, the block below sets the type anew
        // and sends the raster.
        if (t_descriptor.data != nullptr && t_descriptor.data_size != 0 && t_descriptor.data_kind != kTsImageDataKindNone)
        {
            t_record.type = t_descriptor.data_kind == kTsImageDataKindPNG   ? kTsCustomPrinterImageTypePNG
                            : t_descriptor.data_kind == kTsImageDataKindGIF ? kTsCustomPrinterImageTypeGIF
                                                                            : kTsCustomPrinterImageTypeJPEG;
            if (m_device->CanRenderImage(t_record))
            {
                t_record.identity = t_descriptor.data;
                t_record.data = t_descriptor.data;
                t_record.data_size = t_descriptor.data_size;
                t_compressed = true;
            }
        }
        if (!t_compressed)
        {
            TsGRaster t_raster;
            if (!TsGImageGetRaster(t_descriptor.image, t_raster) || t_raster.format == kTsGRasterFormatA8)
                return; // an alpha-only image has no pixels to print
            t_record.type = TsGImageIsOpaque(t_descriptor.image)                 ? kTsCustomPrinterImageTypeOpaque
                            : TsGImageHasPartialTransparency(t_descriptor.image) ? kTsCustomPrinterImageTypeAlpha
                                                                                 : kTsCustomPrinterImageTypeMasked;
            // The identity is the address of what is sent: the image here, the compressed bytes
            // above.
            t_record.identity = t_descriptor.image;
            t_record.data = t_raster.pixels;
            t_record.data_size = uint64_t(t_raster.height) * t_raster.stride;
        }
        // Image pixels to logical units (the image's density), then the
        // descriptor's transform, then to the destination on the card, then
        // to the page.
        double t_xs = t_descriptor.x_scale != 0 ? t_descriptor.x_scale : 1, t_ys = t_descriptor.y_scale != 0 ? t_descriptor.y_scale : 1;
        // A density of 2 halves the image: 200 pixels become 100 logical units. The zero test
        // above keeps these divisions defined.
        double a = 1 / t_xs, b = 0, c = 0, d = 1 / t_ys, tx = 0, ty = 0; // x' = a x + c y + tx, y' = b x + d y + ty
        if ((t_descriptor.flags & kTsImageDescriptorHasTransform) != 0)
        {
            const TsGAffineTransform &m = t_descriptor.transform;
            // Puts the descriptor's transform after the density scaling. The results go into new
            // variables because each formula still needs the old values of the others.
            double na = m.a * a + m.c * b, nb = m.b * a + m.d * b, nc = m.a * c + m.c * d, nd = m.b * c + m.d * d;
            double ntx = m.a * tx + m.c * ty + m.tx, nty = m.b * tx + m.d * ty + m.ty;
            a = na, b = nb, c = nc, d = nd, tx = ntx, ty = nty;
        }
        // Moves the source point onto the destination: with sx = 10 and dx = 50 the shift is 40,
        // so logical position 10 lands on 50.
        tx += double(p_mark->dx) - p_mark->sx;
        ty += double(p_mark->dy) - p_mark->sy;
        // The page scale multiplies whole rows: the x scale the numbers that make x', and the y
        // scale those that make y'. That keeps rotated images right when the two scales differ.
        TsCustomPrinterTransform t_transform{m_scale_x * a, m_scale_x * c, m_scale_y * b, m_scale_y * d, m_scale_x * tx + m_offset_x,
                                             m_scale_y * ty + m_offset_y};
        if (!m_device->DrawImage(t_record, t_transform, compute_clip(p_mark->clip)))
            m_failed = true;
    }

    void dolinkmark(TsLinkMark *p_mark)
    {
        if (p_mark->text == nullptr)
            return;
        // The link's area is mapped to the page and cut to the printed part, but not to the clip
        // of the mark.
        if (!m_device->CreateLink(compute_clip(p_mark->rectangle), p_mark->text, kTsPrinterLinkTypeUnspecified))
            m_failed = true;
    }

    void dogroupmark(TsGroupMark *p_mark)
    {
        int32_t t_mode = TsCustomPrinterBlendModeOf(p_mark->ink);
        // A fully opaque source-over group looks the same without a layer, so its marks are
        // replayed directly and the plug-in sees no group.
        if (p_mark->opacity == 255 && t_mode == kTsCustomPrinterBlendModeSrcOver)
        {
            executegroup(p_mark);
            return;
        }
        TsCustomPrinterGroup t_group{uint32_t(t_mode), p_mark->opacity / 255.0, compute_clip(p_mark->clip)};
        if (!m_device->BeginGroup(t_group))
        {
            m_failed = true;
            return;
        }
        // A mark that fails inside only sets m_failed, so EndGroup is still reached and every
        // opened group is closed.
        executegroup(p_mark);
        if (!m_device->EndGroup())
            m_failed = true;
    }

    // Borrowed: the printer owns the device, and it outlives the recording.
    TsCustomPrintingDevice *m_device;
    double m_scale_x = 1, m_scale_y = 1, m_offset_x = 0, m_offset_y = 0;
    TsCustomPrinterRectangle m_clip{};
    // Stays set until render starts again, so one failed mark is enough to make the whole replay
    // answer false.
    bool m_failed = false;
    // The card area covered by m_composite, kept so that endcomposite can place and clip the
    // finished raster.
    TsRectangle m_composite_rect{0, 0, 0, 0};
    TsGContextRef m_composite = nullptr; // between begincomposite and endcomposite
    // The pattern and its locked image, held from make_paint to unlock_paint and null otherwise.
    TsPattern *m_locked_pattern = nullptr;
    TsGImageRef m_locked_image = nullptr;
};

// [SECTION] Device

class TsCustomPrinterDevice final : public TsPrinterDevice
{
public:
    TsCustomPrinterDevice(TsPrinter *p_printer, TsCustomPrintingDevice *p_device) : m_printer(p_printer), m_device(p_device) {}
    // Drops the fonts of the job. The cache is shared by the whole file, so it must not be in use
    // by another job at that moment.
    ~TsCustomPrinterDevice() { TsTextLayoutFinalize(); }

    TsPrinterResult Start(TsStringRef p_title, TsArrayRef p_options)
    {
        if (!TsTextLayoutInitialize())
            return kTsPrinterResultError;
        TsTextLayoutFinalize(); // the fonts of the job before are not this one's
        // Success is 0, so the declaration doubles as the test: a cancelled or failed job leaves
        // here with its code. The other steps of the job begin the same way.
        if (TsPrinterResult t_state = State())
            return t_state;
        char *t_title = nullptr, *t_location = nullptr;
        std::vector<char *> t_keys, t_values;
        // A missing title is sent as empty text. A missing output location is no error and stays
        // null.
        bool t_converted = TsStringConvertToUTF8String(p_title != nullptr ? p_title : kTsEmptyString, t_title) &&
                           (m_printer->GetDeviceOutputLocation() == nullptr ||
                            TsStringConvertToUTF8String(m_printer->GetDeviceOutputLocation(), t_location));
        struct Options
        {
            std::vector<char *> *keys, *values;
        } t_options{&t_keys, &t_values};
        if (t_converted && p_options != nullptr)
            t_converted = TsArrayApply(
                p_options,
                [](void *p_context, TsArrayRef, TsNameRef p_key, TsValueRef p_value) -> bool {
                    Options &t_lists = *static_cast<Options *>(p_context);
                    TsValueTypeCode t_type = TsValueGetTypeCode(p_value);
                    // Options have to be strings or names. Any other type stops the walk, and the
                    // job does not start.
                    if (t_type != kTsValueTypeCodeString && t_type != kTsValueTypeCodeName)
                        return false;
                    TsStringRef t_text = t_type == kTsValueTypeCodeName ? TsNameGetString(static_cast<TsNameRef>(p_value))
                                                                        : static_cast<TsStringRef>(p_value);
                    char *t_key = nullptr, *t_value = nullptr;
                    if (!TsStringConvertToUTF8String(TsNameGetString(p_key), t_key) || !TsStringConvertToUTF8String(t_text, t_value))
                    {
                        TsMemoryDeallocate(t_key);
                        return false;
                    }
                    // Key and value are added together and only after both have converted, so the
                    // two lists stay the same length and an index means one option.
                    t_lists.keys->push_back(t_key);
                    t_lists.values->push_back(t_value);
                    return true;
                },
                &t_options);
        TsPrinterResult t_result = kTsPrinterResultFailed;
        if (t_converted)
        {
            // Points at the converted strings, which are freed right after BeginDocument returns,
            // whether or not it worked.
            TsCustomPrinterDocument t_document{t_title, t_location, uint32_t(t_keys.size()), t_keys.data(), t_values.data()};
            if (m_device->BeginDocument(t_document))
                t_result = kTsPrinterResultSuccess;
        }
        TsMemoryDeallocate(t_title);
        TsMemoryDeallocate(t_location);
        for (char *t_key : t_keys)
            TsMemoryDeallocate(t_key);
        for (char *t_value : t_values)
            TsMemoryDeallocate(t_value);
        m_page_open = false;
        // Remembers whether a document is open, so that Finish has something to abandon only if
        // one was begun.
        m_begun = t_result == kTsPrinterResultSuccess;
        return Result(t_result);
    }

    // Ends the job: the open page and the document, or, when the job was
    // cancelled or failed, nothing (a failed document is abandoned, so that
    // no file of it is left).
    TsPrinterResult Finish()
    {
        // Cancel has already abandoned the document, so there is nothing left to close.
        if (m_cancelled)
            return kTsPrinterResultCancel;
        if (m_failed || m_device->GetError() != nullptr)
        {
            if (m_begun)
                m_device->AbortDocument();
            return kTsPrinterResultFailed;
        }
        // A page is still open here when something was drawn after the last Show. It has to be
        // ended before the document.
        if (m_page_open && !m_device->EndPage())
        {
            m_device->AbortDocument();
            return kTsPrinterResultFailed;
        }
        m_page_open = false;
        m_begun = false;
        if (!m_device->EndDocument())
        {
            m_device->AbortDocument();
            return kTsPrinterResultFailed;
        }
        return kTsPrinterResultSuccess;
    }

    const char *Error() override { return m_device->GetError(); }

    // Abandons the document at once. From then on State answers cancelled to each further step,
    // and Finish returns without calling the plug-in.
    TsPrinterResult Cancel() override
    {
        m_device->AbortDocument();
        m_begun = false;
        m_cancelled = true;
        return kTsPrinterResultCancel;
    }

    TsPrinterResult Show() override
    {
        if (TsPrinterResult t_state = State())
            return t_state;
        // OpenPage comes first so that showing without any drawing still prints a blank page.
        // Clearing the flag afterwards makes the next step begin a new page.
        if (!OpenPage() || !m_device->EndPage())
            return Result(kTsPrinterResultFailed);
        m_page_open = false;
        return kTsPrinterResultSuccess;
    }

    TsPrinterResult Begin(const TsPrinterRectangle &p_source, const TsPrinterRectangle &p_destination, TsContext *&r_context) override
    {
        r_context = nullptr;
        if (TsPrinterResult t_state = State())
            return t_state;
        // The page is opened before anything is drawn, so that the replay in End has a page to go
        // to.
        if (!OpenPage())
            return Result(kTsPrinterResultFailed);
        // The recording covers whole pixels, rounded outwards: a source from 10.4 to 50.2 starts
        // at 10 and is 51 - 10 = 41 wide. The exact source is kept aside for the mapping.
        double t_left = floor(p_source.left), t_top = floor(p_source.top);
        // Limits values to the range of the 16-bit fields, because converting a number beyond it
        // is undefined.
        auto t_size = [](double v) { return uint16_t(v < 0 ? 0 : v > 65535 ? 65535 : v); };
        auto t_origin = [](double v) { return int16_t(v < -32768 ? -32768 : v > 32767 ? 32767 : v); };
        TsRectangle t_rect{t_origin(t_left), t_origin(t_top), t_size(ceil(p_source.right) - t_left), t_size(ceil(p_source.bottom) - t_top)};
        TsCustomMetaContext *t_context = new (std::nothrow) TsCustomMetaContext(t_rect, m_device);
        if (t_context == nullptr)
            return Result(kTsPrinterResultFailed);
        // Kept until End, which does the actual rendering. There is one set of them, so each Begin
        // needs its End before the next Begin.
        m_source = p_source;
        m_destination = p_destination;
        TsRectangle t_page = m_printer->GetPageRectangle();
        m_page = TsPrinterRectangle{double(t_page.x), double(t_page.y), double(t_page.x + t_page.width), double(t_page.y + t_page.height)};
        r_context = t_context;
        return kTsPrinterResultSuccess;
    }

    TsPrinterResult End(TsContext *p_context) override
    {
        // The context must be one that Begin of this class handed out. It is deleted here in every
        // case, also when the job has been cancelled or has failed, so the caller may not use it
        // afterwards.
        TsCustomMetaContext *t_context = static_cast<TsCustomMetaContext *>(p_context);
        TsPrinterResult t_state = State();
        // The recording is replayed only if the job is still in order; otherwise it is thrown away
        // unseen.
        bool t_drawn = t_state == kTsPrinterResultSuccess && t_context->render(m_source, m_destination, m_page);
        delete t_context;
        if (t_state != kTsPrinterResultSuccess)
            return t_state;
        return t_drawn ? Result(kTsPrinterResultSuccess) : Result(kTsPrinterResultFailed);
    }

    TsPrinterResult Anchor(const char *p_name, double p_x, double p_y) override
    {
        if (TsPrinterResult t_state = State())
            return t_state;
        // Opens a page first, so that the anchor belongs to one even if nothing has been drawn.
        // The point is passed on in page coordinates, without the mapping of a recording.
        if (!OpenPage() || !m_device->CreateAnchor(TsCustomPrinterPoint{p_x, p_y}, p_name))
            return Result(kTsPrinterResultFailed);
        return kTsPrinterResultSuccess;
    }

    TsPrinterResult Link(const char *p_target, const TsPrinterRectangle &p_area, TsPrinterLinkType p_type) override
    {
        if (TsPrinterResult t_state = State())
            return t_state;
        // The area is given in page coordinates and goes on as it is, without the clipping that
        // link marks get.
        if (!OpenPage() ||
            !m_device->CreateLink(TsCustomPrinterRectangle{p_area.left, p_area.top, p_area.right, p_area.bottom}, p_target, uint32_t(p_type)))
            return Result(kTsPrinterResultFailed);
        return kTsPrinterResultSuccess;
    }

    TsPrinterResult Bookmark(const char *p_title, double p_x, double p_y, int32_t p_depth, bool p_closed) override
    {
        if (TsPrinterResult t_state = State())
            return t_state;
        // A negative depth counts as the top level, 0, as the plug-in takes an unsigned number.
        if (!OpenPage() || !m_device->CreateBookmark(TsCustomPrinterPoint{p_x, p_y}, p_title, p_depth < 0 ? 0 : uint32_t(p_depth), p_closed))
            return Result(kTsPrinterResultFailed);
        return kTsPrinterResultSuccess;
    }

private:
    // 2 once cancelled, 3 once the plug-in reports an error, else 0.
    TsPrinterResult State()
    {
        // Cancelling is tested first, so a cancelled job answers cancelled even if an error was
        // recorded too.
        if (m_cancelled)
            return kTsPrinterResultCancel;
        if (m_failed || m_device->GetError() != nullptr)
            return kTsPrinterResultFailed;
        return kTsPrinterResultSuccess;
    }

    // Passes a result through and latches a failure on the way, so that State refuses all later
    // steps and Finish abandons the document.
    TsPrinterResult Result(TsPrinterResult p_result)
    {
        if (p_result == kTsPrinterResultFailed)
            m_failed = true;
        return p_result;
    }

    // Begins a page when none is open: the printer's page size, turned for
    // landscape, at its page scale.
    bool OpenPage()
    {
        // Pages open on demand, so each drawing step can call this and several steps share one
        // page.
        if (m_page_open)
            return true;
        TsPrinterOrientation t_orientation = m_printer->page_orientation;
        // Both landscape directions swap the sides: a page of 595 by 842 is begun as 842 by 595.
        bool t_turned = t_orientation == kTsPrinterOrientationLandscape || t_orientation == kTsPrinterOrientationReverseLandscape;
        TsCustomPrinterPage t_page{double(t_turned ? m_printer->page_height : m_printer->page_width),
                                   double(t_turned ? m_printer->page_width : m_printer->page_height), m_printer->page_scale};
        if (!m_device->BeginPage(t_page))
            return false;
        m_page_open = true;
        return true;
    }

    TsPrinter *m_printer;
    TsCustomPrintingDevice *m_device; // the printer's
    bool m_cancelled = false;
    bool m_failed = false; // a step answered 3
    bool m_begun = false;  // a document is open on the plug-in
    // Set by OpenPage and cleared when Show or Finish has ended the page.
    bool m_page_open = false;
    TsPrinterRectangle m_page{}, m_source{}, m_destination{};
};

// [SECTION] Printer

class TsCustomPrinter : public TsPrinter
{
public:
    TsCustomPrinter(TsStringRef p_name, TsCustomPrintingDevice *p_device) : m_name(TsValueRetain(p_name)), m_device(p_device) {}
    // Finalize is called here rather than left to the base class, because the overrides of this
    // class are out of reach once its destructor has finished.
    ~TsCustomPrinter() override
    {
        m_device->Destroy();
        Finalize();
        TsValueRelease(m_name);
        TsValueRelease(m_options);
    }

    // The whole device area equals the page rectangle, as this printer has no unprintable border
    // of its own.
    void SetPageRectangle() { SetDeviceRectangle(GetPageRectangle()); }
    void SetDeviceOptions(TsArrayRef p_options)
    {
        TsValueRelease(m_options);
        m_options = p_options != nullptr ? TsValueRetain(p_options) : nullptr;
    }

protected:
    void DoInitialize() override {} // Nothing to set up: the document opens with the job.
    void DoFinalize() override {}   // Nothing to tear down: the device goes with the printer.
    void DoResync() override {}     // The page rectangle was set when the printer was made.
    // The printer answers to its own name alone, in any letter case, and cannot be turned into
    // another one.
    bool DoReset(TsStringRef p_name) override { return TsStringIsEqualTo(p_name, m_name, kTsUnicodeCompareOptionCaseless); }
    // There are no settings to restore, so nothing but missing or empty data is accepted. This
    // matches DoFetchSettings, which gives out none.
    bool DoResetSettings(TsDataRef p_settings) override { return p_settings == nullptr || TsDataGetLength(p_settings) == 0; }
    void DoFetchName(TsStringRef &r_name) override
    {
        // Falls back to an empty string, so the caller gets a reference to release even if the
        // copy fails.
        if (!TsStringCopy(m_name, r_name))
            r_name = TsValueRetain(kTsEmptyString);
    }
    void DoFetchSettings(void *&r_bytes, uindex_t &r_size) override
    {
        r_bytes = nullptr;
        r_size = 0;
    }

    TsPrinterResult DoBeginPrint(TsStringRef p_job_name, TsPrinterDevice *&r_device) override
    {
        r_device = nullptr;
        TsCustomPrinterDevice *t_device = new (std::nothrow) TsCustomPrinterDevice(this, m_device);
        if (t_device == nullptr)
            return kTsPrinterResultFailed;
        // A job that cannot start is deleted at once and [r_device] stays null, so there is
        // nothing for DoEndPrint to finish. The plug-in's device belongs to the printer and is
        // used again for the next job.
        TsPrinterResult t_result = t_device->Start(p_job_name, m_options);
        if (t_result != kTsPrinterResultSuccess)
        {
            delete t_device;
            return t_result;
        }
        r_device = t_device;
        return kTsPrinterResultSuccess;
    }

    TsPrinterResult DoEndPrint(TsPrinterDevice *p_device) override
    {
        TsCustomPrinterDevice *t_device = static_cast<TsCustomPrinterDevice *>(p_device);
        // The answer of Finish decides the job's result; the wrapper goes either way, and its
        // fonts with it.
        TsPrinterResult t_result = t_device->Finish();
        delete t_device;
        return t_result;
    }

private:
    TsStringRef m_name;
    TsCustomPrintingDevice *m_device; // owned: destroyed with the printer
    TsArrayRef m_options = nullptr;   // one reference, or null
};

bool TsCustomPrinterCreate(TsStringRef p_device, TsStringRef p_path, TsArrayRef p_options, TsPrinter *&r_printer)
{
    r_printer = nullptr;
    // Any other device name is answered with false before the plug-in is touched, so the library
    // is loaded only when this printer is asked for.
    if (p_device == nullptr || !TsStringIsEqualToCString(p_device, kTsCustomPrinterDeviceName, kTsUnicodeCompareOptionCaseless))
        return false;
    TsCustomPrinterCreateFunction t_create = TsCustomPrinterLoadPlugin();
    if (t_create == nullptr)
        return false;
    TsCustomPrintingDevice *t_device = t_create();
    if (t_device == nullptr)
        return false;
    TsAutoStringRef t_name;
    if (!TsStringCreateWithCString(kTsCustomPrinterDeviceName, t_name.Out()))
    {
        // No printer owns the device yet, so each early exit must destroy it by hand. Once the
        // printer is made, its destructor does so.
        t_device->Destroy();
        return false;
    }
    TsCustomPrinter *t_printer = new (std::nothrow) TsCustomPrinter(t_name, t_device);
    if (t_printer == nullptr)
    {
        t_device->Destroy();
        return false;
    }
    t_printer->Initialize();
    TsStringRef t_result = nullptr;
    // The name that comes back is not needed, so its reference is dropped.
    if (t_printer->SetDeviceName(t_name, t_result))
        TsValueRelease(t_result);
    t_printer->SetDeviceOutput(kTsPrinterOutputTypeFile, p_path);
    t_printer->SetDeviceOptions(p_options);
    // The new printer starts with the page setup of the current one: size, orientation, margins,
    // scale and layout.
    TsPrinter *t_current = TsPrinterGetCurrent();
    t_printer->page_width = t_current->page_width;
    t_printer->page_height = t_current->page_height;
    t_printer->page_orientation = t_current->page_orientation;
    t_printer->margin_left = t_current->margin_left;
    t_printer->margin_top = t_current->margin_top;
    t_printer->margin_right = t_current->margin_right;
    t_printer->margin_bottom = t_current->margin_bottom;
    t_printer->page_scale = t_current->page_scale;
    t_printer->layout_show_borders = t_current->layout_show_borders;
    t_printer->layout_row_spacing = t_current->layout_row_spacing;
    t_printer->layout_column_spacing = t_current->layout_column_spacing;
    t_printer->layout_rows_first = t_current->layout_rows_first;
    t_printer->layout_scale = t_current->layout_scale;
    // Done after the page setup has been copied, so that the rectangle reflects it. DoResync does
    // nothing, so a later change would need this call again.
    t_printer->SetPageRectangle();
    r_printer = t_printer;
    return true;
}
