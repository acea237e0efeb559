// TsFontlist, the dispatcher's cache of platform font descriptions: one
// entry per font name, size and text style asked for, each holding the
// platform's font and the ascent and descent the text layout uses. The
// platform fonts come from the font services the graphics layer installs
// (the engine program does); without them a description has no platform
// font and its metrics follow from the size alone.

#ifndef TS_STARTUP_FONT_LIST_H
#define TS_STARTUP_FONT_LIST_H

#include "foundation/foundation.h"
#include "objects/dllist.h"
#include "startup/hooks.h"

// The font services of the graphics library's platform fonts (fontconfig
// and FreeType), as the engine program installs them.
extern const TsFontlistServices kTsFontlistGraphicsServices;

// A platform font description: the font (null when the platform gave
// none) at its size with the ascent and descent lines are laid out by.
struct TsFontStruct
{
    void *font;
    uint16_t size;
    int32_t ascent;
    int32_t descent;
};

// One cache entry: a name, size and text-style word with its description.
class TsFontnode : public TsDLlist
{
public:
    // Makes the description of [p_name] (a name and, after a comma, a
    // character set) at [p_size] in [p_style].
    TsFontnode(TsNameRef p_name, uint16_t p_size, uint16_t p_style);
    ~TsFontnode() override;

    // The description when this entry is the one asked for: the name equal
    // whatever its case, and the same size and style unless [p_size] is 0.
    TsFontStruct *getfont(TsNameRef p_name, uint16_t p_size, uint16_t p_style);
    TsNameRef getname() const { return m_name; }
    uint16_t getsize() const { return m_size; }
    uint16_t getstyle() const { return m_style; }
    TsFontStruct *getfontstruct() { return &m_font; }

private:
    TsNameRef m_name;  // owned
    uint16_t m_size;
    uint16_t m_style;  // text-style word
    TsFontStruct m_font;
    const TsFontlistServices *m_services; // the services that made the font
};

class TsFontlist
{
public:
    TsFontlist() = default;
    ~TsFontlist();
    TsFontlist(const TsFontlist &) = delete;
    TsFontlist &operator=(const TsFontlist &) = delete;

    // The description of [p_name] at [x_size] in the text-style word
    // [p_style], made and cached on a miss. A size of 0 takes the first
    // entry of that name whatever its size and style (and one at the
    // default size when there is none); [x_size] becomes the entry's size.
    // Null when memory runs out. [p_printer] is not used.
    TsFontStruct *getfont(TsNameRef p_name, uint16_t &x_size, uint16_t p_style, bool p_printer);
    // The name, size and style of the entry that owns [p_font]; false when
    // none does.
    bool getfontstructinfo(TsNameRef &r_name, uint16_t &r_size, uint16_t &r_style, TsFontStruct *p_font) const;
    // The number of entries.
    uint32_t count() const;

private:
    TsDLlist *m_fonts = nullptr; // in the order made; owned
};

#endif
