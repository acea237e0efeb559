// The Graphics module's operator tests: colours through the screen's colour
// parser, points and rectangles through the integer list readers, and
// point-in-rectangle.

#include "exec/exec_graphics.h"
#include "images/image_control.h"
#include "images/image_rep.h"
#include "images/magnifier.h"
#include "images/paint_rep.h"
#include "objects/object_globals.h"

#include "script/number_format.h"
#include "script/globals.h"
#include "startup/engine_globals.h"
#include "startup/interface_globals.h"
#include "startup/uidc.h"

static bool TsGraphicsIsAColor(TsExecContext &ctxt, TsValueRef p_value)
{
    TsAutoStringRef t_text;
    if (!ctxt.ConvertToString(p_value, t_text.Out()))
        return false;
    // Colour parsing needs no screen of its own; before start-up makes one,
    // the base parser answers the same.
    static TsUIDC s_parser;
    TsUIDC *t_screen = Tsscreen != nullptr ? Tsscreen : &s_parser;
    TsColor t_color;
    return t_screen->parsecolor(t_text, t_color);
}

static bool TsGraphicsIsAPoint(TsExecContext &ctxt, TsValueRef p_value)
{
    TsAutoStringRef t_text;
    int16_t t_x, t_y;
    return ctxt.ConvertToString(p_value, t_text.Out()) && TsU_stoi2x2(t_text, t_x, t_y);
}

static bool TsGraphicsIsARectangle(TsExecContext &ctxt, TsValueRef p_value)
{
    TsAutoStringRef t_text;
    int16_t t_left, t_top, t_right, t_bottom;
    return ctxt.ConvertToString(p_value, t_text.Out()) && TsU_stoi2x4(t_text, t_left, t_top, t_right, t_bottom);
}

static bool TsGraphicsIsWithin(TsPoint p_point, TsRectangle p_rectangle)
{
    int32_t t_x = p_point.x, t_y = p_point.y;
    return t_x >= p_rectangle.x && t_x < int32_t(p_rectangle.x) + p_rectangle.width && t_y >= p_rectangle.y &&
           t_y < int32_t(p_rectangle.y) + p_rectangle.height;
}

void TsGraphicsEvalIsAColor(TsExecContext &ctxt, TsValueRef p_value, bool &r_result)
{
    r_result = TsGraphicsIsAColor(ctxt, p_value);
}

void TsGraphicsEvalIsNotAColor(TsExecContext &ctxt, TsValueRef p_value, bool &r_result)
{
    r_result = !TsGraphicsIsAColor(ctxt, p_value);
}

void TsGraphicsEvalIsAPoint(TsExecContext &ctxt, TsValueRef p_value, bool &r_result)
{
    r_result = TsGraphicsIsAPoint(ctxt, p_value);
}

void TsGraphicsEvalIsNotAPoint(TsExecContext &ctxt, TsValueRef p_value, bool &r_result)
{
    r_result = !TsGraphicsIsAPoint(ctxt, p_value);
}

void TsGraphicsEvalIsARectangle(TsExecContext &ctxt, TsValueRef p_value, bool &r_result)
{
    r_result = TsGraphicsIsARectangle(ctxt, p_value);
}

void TsGraphicsEvalIsNotARectangle(TsExecContext &ctxt, TsValueRef p_value, bool &r_result)
{
    r_result = !TsGraphicsIsARectangle(ctxt, p_value);
}

void TsGraphicsEvalIsWithin(TsExecContext &ctxt, TsPoint p_point, TsRectangle p_rectangle, bool &r_result)
{
    r_result = TsGraphicsIsWithin(p_point, p_rectangle);
}

void TsGraphicsEvalIsNotWithin(TsExecContext &ctxt, TsPoint p_point, TsRectangle p_rectangle, bool &r_result)
{
    r_result = !TsGraphicsIsWithin(p_point, p_rectangle);
}

// [SECTION] Image cache

// The budget and the bytes charged of the image reps' frame cache.
void TsGraphicsGetImageCacheLimit(TsExecContext &ctxt, uint32_t &r_value)
{
    r_value = TsCachedImageRep::s_cache_limit;
}

void TsGraphicsSetImageCacheLimit(TsExecContext &ctxt, uint32_t p_value)
{
    TsCachedImageRep::s_cache_limit = p_value;
}

void TsGraphicsGetImageCacheUsage(TsExecContext &ctxt, uint32_t &r_value)
{
    r_value = TsCachedImageRep::s_cache_size;
}

// [SECTION] Reset paint

void TsGraphicsExecResetPaint(TsExecContext &ctxt)
{
    (void)ctxt;
    // An image being edited keeps its edits and stops being edited. The
    // shapes are kept as image ids, 100 above their numbers; the patterns
    // go back to none, as at start-up.
    if (Tseditingimage != nullptr && Tseditingimage->gettype() == kTsObjectTypeImage &&
        Tseditingimage->getpropertytable() == &TsImage::kPropertyTable)
        static_cast<TsImage *>(Tseditingimage)->finishediting();
    Tseditingimage = nullptr;
    Tsmagnification = 8;
    Tsbrush = 100 + 8;
    Tsspray = 100 + 31;
    Tseraser = 100 + 2;
    Tscentered = false;
    Tsfilled = false;
    Tsgrid = false;
    Tsgridsize = 8;
    Tslinesize = 1;
    Tsmultiple = false;
    Tsmultispace = 1;
    Tspolysides = 4;
    Tsroundends = false;
    Tsslices = 16;
    Tspenpmid = 136;
    Tsbrushpmid = 136;
    TsStartupReleasePaintPattern(Tspenpattern);
    TsStartupReleasePaintPattern(Tsbrushpattern);
    Tspencolor = {0xFF000000u, 0, 0, 0, 0};
    TsValueRelease(Tspencolorname);
    Tspencolorname = nullptr;
    Tsbrushcolor = {0xFFFFFFFFu, 65535, 65535, 65535, 0};
    TsValueRelease(Tsbrushcolorname);
    Tsbrushcolorname = nullptr;
}
