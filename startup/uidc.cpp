// The screen interface base: its colour parsing over the 256-colour palette,
// the "#" hexadecimal forms and the named-colour table, and the Tsscreen
// global.

#include "startup/uidc.h"
#include "rendering/printer.h"
#include "startup/dispatch.h"

#include "objects/object_value_types.h"
#include "objects/visual_effects.h"
#include "script/globals.h"
#include "startup/interface_globals.h"
#include "script/native_text.h"
#include "script/number_format.h"

#include <algorithm>
#include <new>
#include <cstring>

// Defines the screen base's hooks, colour code and display cache, and the global that holds the
// current screen. The script and object layers reach the screen through small static hooks, which
// look at Tsscreen on each call and fall back to a fixed answer while it is null. Colour texts go
// through parsecolor, which tries numbers first and hands what does not start with one to
// lookupcolor. Display queries share one file-wide cache filled by getdisplays from the platform
// calls a derived screen overrides, so list pointers are borrowed and die when that cache is
// cleared.
TsUIDC *Tsscreen = nullptr;

// The script layer's view of the screen: whatever screen Tsscreen holds.
static bool TsUIDCAbortKeyHook()
{
    return Tsscreen != nullptr && Tsscreen->abortkey();
}

static bool TsUIDCParseColorHook(TsStringRef p_text, TsColor &r_color)
{
    // Without a screen this reports failure and leaves r_color as it was.
    return Tsscreen != nullptr && Tsscreen->parsecolor(p_text, r_color);
}

// The object model's colour parser: the screen's, which needs no screen.
static bool TsUIDCParseNamedColorHook(TsStringRef p_text, TsColor &r_color, TsStringRef *r_name)
{
    return TsUIDC::parsecolor(p_text, r_color, r_name);
}


// The effect rate visual effects are timed by.
static uint16_t TsUIDCEffectRateHook()
{
    return Tseffectrate;
}

// The stacks' screen property: the display nearest to a rectangle.
static bool TsUIDCNearestDisplayHook(const TsRectangle &p_rect, uint32_t &r_index)
{
    // The display is borrowed from the cache, so its index is copied out here and the pointer is
    // not kept.
    const TsDisplay *t_display = Tsscreen != nullptr ? Tsscreen->getnearestdisplay(p_rect) : nullptr;
    if (t_display == nullptr)
        return false;
    r_index = t_display->index;
    return true;
}

static bool TsUIDCGetLockMovesHook()
{
    return Tsscreen != nullptr && Tsscreen->getlockmoves();
}

static void TsUIDCSetLockMovesHook(bool p_lock)
{
    if (Tsscreen != nullptr)
        Tsscreen->setlockmoves(p_lock);
}

static bool TsUIDCWaitHook(double p_seconds, bool p_dispatch, bool p_anyevent)
{
    // No screen answers true, the same as "the engine is quitting", so a caller looping on the
    // wait leaves its loop instead of spinning.
    return Tsscreen == nullptr || Tsscreen->wait(p_seconds, p_dispatch, p_anyevent);
}

static void TsUIDCDelayMessageHook(TsObject *p_object, TsNameRef p_name, TsStringRef p_first, TsStringRef p_second)
{
    if (Tsscreen != nullptr)
        Tsscreen->delaymessage(p_object, p_name, p_first, p_second);
}

static void TsUIDCCancelMessagesHook(TsObject *p_object, TsNameRef p_name)
{
    if (Tsscreen != nullptr)
        Tsscreen->cancelmessageobject(p_object, p_name);
}

static void TsUIDCScheduleIdleHook(TsObject *p_object)
{
    // The rate is read on each call and passed as a delay in milliseconds; this queues a single
    // message, not a repeating one.
    if (Tsscreen != nullptr)
        Tsscreen->addtimer(p_object, TsNAME("idle"), TsidleRate);
}

// Each hook answers for whatever screen Tsscreen holds, as nothing when
// there is none, so they are installed once, before any screen is made.
void TsUIDCInstallHooks()
{
    Tsscripthooks.abort_key = TsUIDCAbortKeyHook;
    Tsscripthooks.parse_color = TsUIDCParseColorHook;
    Tsscripthooks.get_lock_moves = TsUIDCGetLockMovesHook;
    Tsscripthooks.set_lock_moves = TsUIDCSetLockMovesHook;
    Tsscripthooks.delay_message = TsUIDCDelayMessageHook;
    Tsscripthooks.cancel_messages = TsUIDCCancelMessagesHook;
    Tsscripthooks.schedule_idle = TsUIDCScheduleIdleHook;
    Tsobjectparsecolorhook = TsUIDCParseNamedColorHook;
    Tsstackeffecthooks.effectrate = TsUIDCEffectRateHook;
    Tsobjectnearestdisplayhook = TsUIDCNearestDisplayHook;
}

// The event wait's callers tell a missing wait (no screen was ever made:
// the debugger stops, a visual effect runs on) from a wait that answers
// that the engine quits, so the wait is installed once the screen exists.
void TsUIDCInstallWaitHook()
{
    Tsscripthooks.wait = TsUIDCWaitHook;
}

TsUIDC::TsUIDC() = default;

TsUIDC::~TsUIDC()
{
    // Records set aside are merged first so that the loop below frees them with the rest. Those
    // that found no room to merge stay aside for freelate, which is why it is still needed
    // afterwards.
    settlepending();
    // Freeing from the end; the loop ends because freepending lowers m_npending.
    while (m_npending != 0)
        freepending(m_npending - 1);
    TsMemoryDeleteArray(m_pending);
    freelate();
    freemoves();
    while (m_runloop_actions != nullptr)
    {
        // The link is read before the node is freed, since it lives inside the node.
        _TsRunloopAction *t_next = m_runloop_actions->next;
        TsMemoryDelete(m_runloop_actions);
        m_runloop_actions = t_next;
    }
}

// [SECTION] Palette of colour numbers

// The classic 8-bit system palette: the 6x6x6 cube of the levels ff, cc, 99,
// 66, 33, 00 (red slowest) without its final black, then ten-step ramps of
// red, green, blue and grey, then black.
static void TsUIDCGetPaletteEntry(uint32_t p_index, uint8_t &r_red, uint8_t &r_green, uint8_t &r_blue)
{
    // The ramps leave out the multiples of 0x33 (cc, 99, 66, 33), which the cube already supplies.
    static const uint8_t s_ramp[10] = {0xee, 0xdd, 0xbb, 0xaa, 0x88, 0x77, 0x55, 0x44, 0x22, 0x11};
    // Black is the starting value: the single-colour ramps rely on it for their other two
    // channels, and index 255 or above falls through with it.
    r_red = r_green = r_blue = 0;
    // The cube stops at 215, not 216, because its last entry would be the black kept for index
    // 255. Index 37 gives red 0xff - 0x33 = cc, green ff (37 / 6 % 6 is 0) and blue cc.
    if (p_index < 215)
    {
        r_red = uint8_t(0xff - 0x33 * (p_index / 36));
        r_green = uint8_t(0xff - 0x33 * (p_index / 6 % 6));
        r_blue = uint8_t(0xff - 0x33 * (p_index % 6));
    }
    else if (p_index < 255)
    {
        // Tens choose the ramp and units the level: index 226 is 11 past the cube, so ramp 1
        // (green) at level 1, giving 00dd00.
        uint8_t t_level = s_ramp[(p_index - 215) % 10];
        switch ((p_index - 215) / 10)
        {
        case 0:
            r_red = t_level;
            break;
        case 1:
            r_green = t_level;
            break;
        case 2:
            r_blue = t_level;
            break;
        default:
            r_red = r_green = r_blue = t_level;
            break;
        }
    }
}

// [SECTION] Colour texts

static bool TsUIDCHexDigit(char_t p_char, uint32_t &r_value)
{
    // Upper-case letters are refused here, so the caller must lower-case the text first, as
    // lookupcolor does.
    if (p_char >= '0' && p_char <= '9')
        r_value = uint32_t(p_char - '0');
    else if (p_char >= 'a' && p_char <= 'f')
        r_value = uint32_t(p_char - 'a' + 10);
    else
        return false;
    return true;
}

// Widens a value of [p_digits] hex digits to 16 bits by repeating its bits
// (f gives ffff, 12 gives 1212, abc gives abca).
static uint16_t TsUIDCWidenChannel(uint32_t p_value, int p_digits)
{
    uint32_t t_result = 0;
    int t_bits = 4 * p_digits;
    // Copies are placed from the top bit down, and a negative shift keeps just the leading bits of
    // the last one. For abc the shifts are 4 and -8: abc0 | a = abca. One digit takes shifts 12,
    // 8, 4 and 0; four digits take shift 0 alone.
    for (int t_shift = 16 - t_bits; t_shift > -t_bits; t_shift -= t_bits)
        t_result |= t_shift >= 0 ? p_value << t_shift : p_value >> -t_shift;
    return uint16_t(t_result);
}

// Colour texts longer than this, white space removed, match nothing.
static constexpr uindex_t kTsColorTextMaximum = 64;

bool TsUIDC::lookupcolor(TsStringRef p_text, TsColor &r_color)
{
    // A lower-cased copy without white space; "#" forms keep theirs, which
    // then fails the digit test as any other stray character does.
    TsNativeText t_text(p_text);
    // One place more than the maximum, for the terminating zero the name comparison stops at.
    char_t t_key[kTsColorTextMaximum + 1];
    uindex_t t_length = 0;
    bool t_hex = t_text.Length() != 0 && t_text.Chars()[0] == '#';
    for (uindex_t i = 0; i < t_text.Length(); i++)
    {
        char_t t_char = t_text.Chars()[i];
        if (!t_hex && (t_char == ' ' || (t_char >= '\t' && t_char <= '\r')))
            continue;
        // An overlong text fails outright; cutting it short could make it match a name it does not
        // spell.
        if (t_length == kTsColorTextMaximum)
            return false;
        t_key[t_length++] = TsNativeCharLowercase(t_char);
    }
    t_key[t_length] = 0;

    if (t_hex)
    {
        // One "#" plus three channels of 1, 2, 3 or 4 digits; other lengths cannot be split
        // evenly.
        if (t_length != 4 && t_length != 7 && t_length != 10 && t_length != 13)
            return false;
        int t_digits = int(t_length - 1) / 3;
        uint16_t t_channels[3];
        for (int c = 0; c < 3; c++)
        {
            uint32_t t_value = 0;
            for (int d = 0; d < t_digits; d++)
            {
                uint32_t t_digit;
                // Channel c starts c * t_digits places after the "#". In "#12ab34" with two digits
                // a channel, green starts at place 3 and reads ab, which widens to abab.
                if (!TsUIDCHexDigit(t_key[1 + c * t_digits + d], t_digit))
                    return false;
                t_value = t_value << 4 | t_digit;
            }
            t_channels[c] = TsUIDCWidenChannel(t_value, t_digits);
        }
        r_color.red = t_channels[0];
        r_color.green = t_channels[1];
        r_color.blue = t_channels[2];
        r_color.flags = 7;
        return true;
    }

    // Binary search over the half-open range t_low to t_high. It depends on the table staying in
    // ascending caseless order and on kTsNamedColorCount matching it; a misplaced row may never be
    // found.
    uindex_t t_low = 0, t_high = kTsNamedColorCount;
    while (t_low < t_high)
    {
        uindex_t t_middle = t_low + (t_high - t_low) / 2;
        const char *t_name = kTsNamedColors[t_middle].name;
        int t_order = 0;
        for (uindex_t i = 0;; i++)
        {
            int t_left = t_key[i];
            // Table names may be spelled with capitals, so they are lower-cased here to compare
            // with the key, which already is.
            int t_right = TsNativeCharLowercase(char_t(t_name[i]));
            // Stops at the first difference or at a zero both share, so neither text is read past
            // its end and a prefix sorts before the longer name.
            if (t_left != t_right || t_left == 0)
            {
                t_order = t_left - t_right;
                break;
            }
        }
        if (t_order == 0)
        {
            const TsNamedColor &t_row = kTsNamedColors[t_middle];
            // Multiplying by 257 (0x101) repeats the byte in both halves: 0x80 becomes 0x8080 and
            // 0xff becomes 0xffff, so full intensity stays full.
            r_color.red = uint16_t(t_row.red * 257);
            r_color.green = uint16_t(t_row.green * 257);
            r_color.blue = uint16_t(t_row.blue * 257);
            r_color.flags = 7;
            return true;
        }
        if (t_order < 0)
            t_high = t_middle;
        else
            t_low = t_middle + 1;
    }
    return false;
}

bool TsUIDC::parsecolor(TsStringRef p_text, TsColor &r_color, TsStringRef *r_name)
{
    // The old value is released before anything is parsed, so the variable must be initialised on
    // entry, and it ends up null when parsing fails.
    if (r_name != nullptr)
    {
        TsValueRelease(*r_name);
        *r_name = nullptr;
    }

    TsNativeText t_text(p_text);
    const char_t *s = t_text.Chars();
    uint32_t l = t_text.Length();
    bool t_done;
    // Each read moves s and l past what it consumed. Failure on the first one means the text does
    // not start with a number, so the whole of p_text is tried as a "#" form or a name.
    int32_t t_red = TsU_strtol(s, l, ',', t_done);
    if (!t_done)
    {
        if (!lookupcolor(p_text, r_color))
            return false;
        if (r_name != nullptr)
            *r_name = TsValueRetain(p_text);
        return true;
    }

    int32_t t_green = TsU_strtol(s, l, ',', t_done);
    if (!t_done)
    {
        // Text left over after a lone number, rather than a second number, makes the whole text
        // invalid.
        if (l != 0)
            return false;
        // A palette number: 1 (or less) to 256.
        int16_t t_number = int16_t(t_red);
        // Larger numbers take the last entry: 300 becomes 256, then index 255, which is black.
        if (t_number > 256)
            t_number = 256;
        uint32_t t_index = t_number <= 1 ? 0 : uint32_t(t_number - 1);
        uint8_t r, g, b;
        TsUIDCGetPaletteEntry(t_index, r, g, b);
        r_color.red = uint16_t(r * 257);
        r_color.green = uint16_t(g * 257);
        r_color.blue = uint16_t(b * 257);
        // The flags are left as the caller had them here and for triplets; the "#" and name forms
        // set them to 7.
        return true;
    }

    int32_t t_blue = TsU_strtol(s, l, ',', t_done);
    // A third number must be there and must end the text, so "1,2" and "1,2,3,4" both fail.
    if (!t_done || l != 0)
        return false;
    // Channels outside 0 to 255 wrap in 16 bits.
    r_color.red = uint16_t(uint32_t(t_red) * 257);
    // Converting to unsigned before multiplying keeps overflow and negative input well defined.
    // For 256 the product is 65792, of which the low 16 bits, 256, are stored.
    r_color.green = uint16_t(uint32_t(t_green) * 257);
    r_color.blue = uint16_t(uint32_t(t_blue) * 257);
    return true;
}

bool TsUIDC::parsecolor(TsStringRef p_text, TsColor &r_color)
{
    return parsecolor(p_text, r_color, nullptr);
}

// [SECTION] Displays

namespace
{

// The display list of every screen, in the form it was asked in.
TsDisplay *s_displays = nullptr; // owned
// Zero also means "nothing cached", which makes getdisplays ask the platform.
uindex_t s_display_count = 0;
bool s_displays_effective = false;

// updatedisplayinfo uses this to detect change; the pixel scales are compared exactly, so the
// slightest difference counts.
bool TsDisplayIsEqual(const TsDisplay &p_left, const TsDisplay &p_right)
{
    auto t_same = [](const TsRectangle &a, const TsRectangle &b) {
        return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
    };
    return p_left.index == p_right.index && t_same(p_left.viewport, p_right.viewport) &&
           t_same(p_left.workarea, p_right.workarea) && p_left.pixelscale == p_right.pixelscale;
}

// The area [p_left] and [p_right] share, 0 when they do not meet.
int64_t TsRectangleOverlap(const TsRectangle &p_left, const TsRectangle &p_right)
{
    // Edges are summed in 64 bits so that a far-off or huge rectangle does not overflow. Squares
    // of side 100 at (0,0) and (50,50) share 50 to 100 on both axes, an area of 2500; rectangles
    // that merely touch give 0.
    int64_t t_left = std::max<int64_t>(p_left.x, p_right.x);
    int64_t t_top = std::max<int64_t>(p_left.y, p_right.y);
    int64_t t_right = std::min<int64_t>(int64_t(p_left.x) + p_left.width, int64_t(p_right.x) + p_right.width);
    int64_t t_bottom = std::min<int64_t>(int64_t(p_left.y) + p_left.height, int64_t(p_right.y) + p_right.height);
    return t_right > t_left && t_bottom > t_top ? (t_right - t_left) * (t_bottom - t_top) : 0;
}

} // namespace

void TsUIDC::cleardisplayinfocache()
{
    // Pointers handed out earlier by getdisplays or getnearestdisplay are dangling after this.
    TsMemoryDeleteArray(s_displays);
    s_displays = nullptr;
    s_display_count = 0;
}

uindex_t TsUIDC::getdisplays(const TsDisplay *&r_displays, bool p_effective)
{
    // On a screen whose display information may not be cached this empties the list on every call,
    // so a borrowed list lasts only until the next display query.
    if (p_effective != s_displays_effective || !platform_displayinfocacheable())
        cleardisplayinfocache();
    if (s_display_count == 0)
    {
        TsDisplay *t_displays = nullptr;
        uindex_t t_count = 0;
        if (platform_getdisplays(p_effective, t_displays, t_count) && t_displays != nullptr)
        {
            s_displays = t_displays;
            s_display_count = t_count;
        }
        else
            TsMemoryDeleteArray(t_displays);
        // Recorded even when the platform gave nothing, since updatedisplayinfo asks again in this
        // form.
        s_displays_effective = p_effective;
    }
    r_displays = s_displays;
    return s_display_count;
}

void TsUIDC::updatedisplayinfo(bool &r_changed)
{
    TsDisplay *t_displays = nullptr;
    uindex_t t_count = 0;
    // A failed query counts as an empty list, so losing all displays is reported as a change if
    // some were cached.
    if (!platform_getdisplays(s_displays_effective, t_displays, t_count) || t_displays == nullptr)
    {
        TsMemoryDeleteArray(t_displays);
        t_displays = nullptr;
        t_count = 0;
    }
    // The counts are compared first: the loop runs only when they are equal, which keeps its index
    // inside the cached list.
    r_changed = t_count != s_display_count;
    for (uindex_t i = 0; !r_changed && i < t_count; i++)
        r_changed = !TsDisplayIsEqual(t_displays[i], s_displays[i]);
    // The old list may go only now, after the comparison has read it; the cache then owns the new
    // array.
    cleardisplayinfocache();
    s_displays = t_displays;
    s_display_count = t_count;
}

const TsDisplay *TsUIDC::getnearestdisplay(const TsRectangle &p_rect)
{
    const TsDisplay *t_displays = nullptr;
    // Asks for the plain form, so a cached effective list is dropped and pointers into it become
    // invalid.
    uindex_t t_count = getdisplays(t_displays, false);
    if (t_count == 0)
        return nullptr;
    const TsDisplay *t_best_overlap = nullptr, *t_best_distance = nullptr;
    int64_t t_most_area = 0, t_least_distance = 0;
    int64_t t_cx = int64_t(p_rect.x) + p_rect.width / 2, t_cy = int64_t(p_rect.y) + p_rect.height / 2;
    for (uindex_t i = 0; i < t_count; i++)
    {
        const TsRectangle &t_area = t_displays[i].workarea;
        int64_t t_overlap = TsRectangleOverlap(p_rect, t_area);
        // The strict test keeps the first display on equal areas and never picks one with no
        // overlap.
        if (t_overlap > t_most_area)
        {
            t_most_area = t_overlap;
            t_best_overlap = &t_displays[i];
        }
        int64_t t_dx = int64_t(t_area.x) + t_area.width / 2 - t_cx;
        int64_t t_dy = int64_t(t_area.y) + t_area.height / 2 - t_cy;
        // The squared distance orders the displays just as the true distance would, without a
        // square root.
        int64_t t_distance = t_dx * t_dx + t_dy * t_dy;
        if (t_best_distance == nullptr || t_distance < t_least_distance)
        {
            t_least_distance = t_distance;
            t_best_distance = &t_displays[i];
        }
    }
    // Distance decides only when the rectangle overlaps no working area, for example a window
    // wholly off screen.
    return t_best_overlap != nullptr ? t_best_overlap : t_best_distance;
}

bool TsUIDC::getmaxdisplayscale(float &r_scale)
{
    const TsDisplay *t_displays = nullptr;
    uindex_t t_count = getdisplays(t_displays, false);
    // Starts from the first display rather than from 1, so a lone display of scale 0.75 gives
    // 0.75.
    r_scale = t_count == 0 ? 1.0f : t_displays[0].pixelscale;
    for (uindex_t i = 1; i < t_count; i++)
        r_scale = std::max(r_scale, t_displays[i].pixelscale);
    return true;
}

// [SECTION] The standard colour map

void TsUIDC::getpaletteentry(uint32_t p_index, TsColor &r_color)
{
    // These ten entries and the ten in kLast sit at the two ends of the map, around the cube and
    // the greys. This order is not that of the colour numbers parsecolor reads: entry 0 is black
    // here but white there.
    static const uint32_t kFirst[10] = {0x000000, 0x800000, 0x008000, 0x808000, 0x000080,
                                        0x800080, 0x008080, 0xc0c0c0, 0xc0dcc0, 0xa6caf0};
    static const uint32_t kLast[10] = {0xfff6f0, 0xa0a0a4, 0x808080, 0xff0000, 0x00ff00,
                                       0xffff00, 0x0000ff, 0xff00ff, 0x00ffff, 0xffffff};
    uint32_t t_pixel = 0;
    if (p_index < 10)
        t_pixel = kFirst[p_index];
    else if (p_index < 226)
    {
        // The 6 x 6 x 6 cube, blue fastest.
        uint32_t t_cube = p_index - 10;
        // Levels rise with the index: entry 47 is cube place 37, so red 1, green 0, blue 1, giving
        // 330033. Place 215, entry 225, is white.
        t_pixel = (t_cube / 36) * 0x33 << 16 | (t_cube / 6 % 6) * 0x33 << 8 | (t_cube % 6) * 0x33;
    }
    else if (p_index < 246)
    {
        // Twenty greys in steps of 12, from 16 at entry 226 to 244 at entry 245; no level exceeds
        // a byte, so the shifts below do not overlap.
        uint32_t t_level = 16 + 12 * (p_index - 226);
        t_pixel = t_level << 16 | t_level << 8 | t_level;
    }
    else if (p_index < 256)
        t_pixel = kLast[p_index - 246];
    r_color.pixel = t_pixel;
    querycolor(r_color);
}

void TsUIDC::querycolor(TsColor &x_color)
{
    // The top byte of the pixel is ignored, so an opaque pixel from alloccolor reads back the same
    // as one without it.
    x_color.red = uint16_t(((x_color.pixel >> 16) & 0xff) * 257);
    x_color.green = uint16_t(((x_color.pixel >> 8) & 0xff) * 257);
    x_color.blue = uint16_t((x_color.pixel & 0xff) * 257);
}

void TsUIDC::alloccolor(TsColor &x_color)
{
    // Only the high byte of each channel survives: 0xabab comes back unchanged through querycolor,
    // but 0x1234 comes back as 0x1212.
    x_color.pixel = 0xff000000u | uint32_t(x_color.red >> 8) << 16 | uint32_t(x_color.green >> 8) << 8 |
                    uint32_t(x_color.blue >> 8);
}

TsPrinter *TsUIDC::createprinter()
{
    // Null when memory runs out, because the allocation does not throw; callers must check.
    return new (std::nothrow) TsNullPrinter();
}

bool TsUIDC::listprinters(TsStringRef &r_list)
{
    // Retained because the caller receives a reference of its own to release, even to the shared
    // empty text.
    r_list = TsValueRetain(kTsEmptyString);
    return true;
}
