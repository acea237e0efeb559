// The dispatcher's font cache: entries made on the first request for a
// name, size and style, each with its platform font (through the installed
// font services) and the ascent and descent text is laid out with.

#include "startup/font_list.h"

#include "foundation/foundation-unicode.h"
#include "graphics/graphics.h"
#include "objects/object.h"

#include <cmath>
#include <cstring>
#include <new>

static const TsFontlistServices *s_font_services = nullptr;

static bool TsFontlistGraphicsCreate(const char *p_name, uint16_t p_size, bool p_bold, bool p_italic, void *&r_font,
                                     double &r_ascent, double &r_descent)
{
    TsGPlatformFontRef t_font = nullptr;
    if (!TsGPlatformFontCreate(p_name, p_bold, p_italic, float(p_size), t_font))
        return false;
    float t_ascent = 0, t_descent = 0, t_leading = 0;
    TsGPlatformFontGetMetrics(t_font, t_ascent, t_descent, t_leading);
    r_font = t_font;
    r_ascent = t_ascent;
    r_descent = t_descent;
    return true;
}

static void TsFontlistGraphicsRelease(void *p_font)
{
    TsGPlatformFontRelease(static_cast<TsGPlatformFontRef>(p_font));
}

const TsFontlistServices kTsFontlistGraphicsServices = {TsFontlistGraphicsCreate, TsFontlistGraphicsRelease};

void TsFontlistSetServices(const TsFontlistServices *p_services)
{
    s_font_services = p_services;
}

// Weights of 6 (demibold) and above are drawn bold; bit 8 is italic
// (oblique is not asked of the platform).
constexpr uint16_t kTsFontStyleWeightMask = 0x000F;
constexpr uint16_t kTsFontStyleBoldWeight = 6;
constexpr uint16_t kTsFontStyleItalic = 0x0100;

// Families that old stacks name and that go by another name now; tried
// when the platform has no font of the name asked for.
static const struct
{
    const char *name;
    const char *replacement;
} kTsFontSubstitutes[] = {
    {"Charter", "Courier"}, {"Clean", "Courier"}, {"fixed", "Chicago"}, {"Helvetica", "Geneva"},
    {"Lucida", "Courier"}, {"LucidaBright", "Courier"}, {"LucidaTypewriter", "Courier"},
    {"MS Sans Serif", "Geneva"}, {"New Century Schoolbook", "Times"}, {"System", "Charcoal"},
    {"terminal", "Courier"},
};

// Asks the platform for [p_family] with the traits, then with fewer of
// them (bold alone, italic alone), then plain.
static bool TsFontnodeCreatePlatformFont(const TsFontlistServices *p_services, const char *p_family, uint16_t p_size,
                                         bool p_bold, bool p_italic, void *&r_font, double &r_ascent, double &r_descent)
{
    const struct
    {
        bool ask;
        bool bold;
        bool italic;
    } t_tries[] = {{p_bold && p_italic, true, true}, {p_bold, true, false}, {p_italic, false, true}, {true, false, false}};
    for (const auto &t_try : t_tries)
        if (t_try.ask && p_services->create(p_family, p_size, t_try.bold, t_try.italic, r_font, r_ascent, r_descent))
            return true;
    return false;
}

TsFontnode::TsFontnode(TsNameRef p_name, uint16_t p_size, uint16_t p_style)
    : m_name(TsValueRetain(p_name)), m_size(p_size), m_style(p_style), m_font{nullptr, p_size, 0, 0},
      m_services(s_font_services)
{
    // The lines the layout uses follow from the size; the platform's own
    // metrics only add a pixel to the ascent when they need more room.
    m_font.ascent = int32_t(p_size) - 1;
    m_font.descent = int32_t(p_size / 7) + 1;
    if (m_services == nullptr || m_services->create == nullptr)
        return;

    // The family is the name up to its first comma (a character set may
    // follow).
    TsStringRef t_name = TsNameGetString(p_name);
    uindex_t t_comma = 0;
    if (!TsStringFirstIndexOfChar(t_name, ',', 0, kTsUnicodeCompareOptionExact, t_comma))
        t_comma = TsStringGetLength(t_name);
    TsAutoStringRef t_family;
    char *t_utf8 = nullptr;
    if (!TsStringCopySubstring(t_name, TsRangeMake(0, t_comma), t_family.Out()) ||
        !TsStringConvertToUTF8String(t_family.Get(), t_utf8))
        return;

    bool t_bold = (p_style & kTsFontStyleWeightMask) >= kTsFontStyleBoldWeight;
    bool t_italic = (p_style & kTsFontStyleItalic) != 0;
    double t_ascent = 0, t_descent = 0;
    void *t_font = nullptr;
    bool t_made = TsFontnodeCreatePlatformFont(m_services, t_utf8, p_size, t_bold, t_italic, t_font, t_ascent, t_descent);
    if (!t_made)
    {
        // The whole name, exactly as the table has it.
        char *t_whole = nullptr;
        if (TsStringConvertToUTF8String(t_name, t_whole))
        {
            for (const auto &t_row : kTsFontSubstitutes)
                if (std::strcmp(t_whole, t_row.name) == 0)
                {
                    t_made = TsFontnodeCreatePlatformFont(m_services, t_row.replacement, p_size, t_bold, t_italic,
                                                          t_font, t_ascent, t_descent);
                    break;
                }
            TsMemoryDeallocate(t_whole);
        }
    }
    TsMemoryDeallocate(t_utf8);
    if (!t_made)
        return;
    m_font.font = t_font;
    if (std::ceil(t_ascent) + std::ceil(t_descent) > double(p_size))
        m_font.ascent++;
}

TsFontnode::~TsFontnode()
{
    if (m_font.font != nullptr && m_services != nullptr && m_services->release != nullptr)
        m_services->release(m_font.font);
    TsValueRelease(m_name);
}

TsFontStruct *TsFontnode::getfont(TsNameRef p_name, uint16_t p_size, uint16_t p_style)
{
    if (!TsNameIsEqualTo(p_name, m_name))
        return nullptr;
    if (p_size != 0 && (p_size != m_size || p_style != m_style))
        return nullptr;
    return &m_font;
}

TsFontlist::~TsFontlist()
{
    while (m_fonts != nullptr)
        delete static_cast<TsFontnode *>(m_fonts->remove(m_fonts));
}

TsFontStruct *TsFontlist::getfont(TsNameRef p_name, uint16_t &x_size, uint16_t p_style, bool p_printer)
{
    if (p_name == nullptr)
        return nullptr;
    if (m_fonts != nullptr)
    {
        TsDLlist *t_node = m_fonts;
        do
        {
            TsFontnode *t_font = static_cast<TsFontnode *>(t_node);
            TsFontStruct *t_struct = t_font->getfont(p_name, x_size, p_style);
            if (t_struct != nullptr)
            {
                x_size = t_font->getsize();
                return t_struct;
            }
            t_node = t_node->next();
        } while (t_node != m_fonts);
    }
    // No font is made at no size: a request of size 0 with nothing cached
    // takes the engine's default size.
    if (x_size == 0)
        x_size = kTsObjectDefaultTextSize;
    TsFontnode *t_new = new (std::nothrow) TsFontnode(p_name, x_size, p_style);
    if (t_new == nullptr)
        return nullptr;
    t_new->appendto(m_fonts);
    return t_new->getfontstruct();
}

bool TsFontlist::getfontstructinfo(TsNameRef &r_name, uint16_t &r_size, uint16_t &r_style, TsFontStruct *p_font) const
{
    if (m_fonts == nullptr)
        return false;
    TsDLlist *t_node = m_fonts;
    do
    {
        TsFontnode *t_font = static_cast<TsFontnode *>(t_node);
        if (t_font->getfontstruct() == p_font)
        {
            r_name = t_font->getname();
            r_size = t_font->getsize();
            r_style = t_font->getstyle();
            return true;
        }
        t_node = t_node->next();
    } while (t_node != m_fonts);
    return false;
}

uint32_t TsFontlist::count() const
{
    uint32_t t_count = 0;
    if (m_fonts != nullptr)
    {
        TsDLlist *t_node = m_fonts;
        do
        {
            t_count++;
            t_node = t_node->next();
        } while (t_node != m_fonts);
    }
    return t_count;
}
