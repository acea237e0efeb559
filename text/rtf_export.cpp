// Field text as RTF: a first walk collects the font, colour and list
// tables, a second writes the header and one RTF paragraph per field
// paragraph with its indents, spacing, border, background and list
// numbering, and the runs with their character formatting, hyperlink,
// anchor and metadata fields and background groups.

#include "text/text_exchange.h"

#include "foundation/foundation-growable.h"
#include "objects/object.h"
#include "text/paragraph.h"

#include <cstdio>
#include <cstring>

namespace
{

// List depth is capped at this level (0-based) in list combinations.
constexpr uint32_t kMaxListLevel = 8;
// Level 0 is the paragraph's base; each level above it belongs to a link
// field, a metadata field or a background group, in that order.
constexpr uint32_t kLevelCount = 4;

// A table of the fonts, colours or lists a document uses, each once, kept
// under 2 GB as the reader's arrays are; false from an addition that could
// not be stored.
template <typename T> struct Table : TsGrowableArray<T>
{
    Table() : TsGrowableArray<T>(0x7FFFFFF0u / sizeof(T)) {}
    uint32_t count() const { return uint32_t(this->Count()); }
    // Appends [p_value] unless the table holds it already.
    [[nodiscard]] bool Add(const T &p_value) { return Find(p_value) != kAbsent || this->Push(p_value); }
    // Keeps duplicates, for the tables where position matters: list combinations are numbered by
    // it, and the paragraph lists hold one entry for each paragraph.
    [[nodiscard]] bool Append(const T &p_value) { return this->Push(p_value); }
    // The position of [p_value]; 0 when it is absent.
    uint32_t Index(const T &p_value) const
    {
        uint32_t t_index = Find(p_value);
        return t_index != kAbsent ? t_index : 0;
    }

private:
    static constexpr uint32_t kAbsent = UINT32_MAX;
    uint32_t Find(const T &p_value) const
    {
        for (uint32_t i = 0; i < count(); i++)
            if ((*this)[i] == p_value)
                return i;
        return kAbsent;
    }
};

// Formatting bits of a run, compared by exclusive or to find what changed. kCharLinkStyle writes
// no formatting; it decides whether link text becomes a hyperlink or an anchor.
enum : uint32_t
{
    kCharItalic = 0x01,
    kCharBold = 0x02,
    kCharStrikeout = 0x04,
    kCharUnderline = 0x08,
    kCharLowered = 0x10,
    kCharRaised = 0x20,
    kCharLinkStyle = 0x40,
};

// A run's formatting with font and colours as 0-based positions in the export's tables. Two of
// these are compared to write only what differs.
struct CharStyle
{
    uint32_t flags;
    uint32_t font;
    uint32_t size; // half-points
    uint32_t color;
    int32_t background; // -1 none
    TsStringRef link_text; // borrowed; null for none
    TsStringRef metadata;  // borrowed; null for none
};

// The kind tells how many braces close the level: a field has its own group and a result group
// inside it, a background has one.
enum LevelKind
{
    kLevelBase,
    kLevelField,
    kLevelBackground,
};

// An open RTF group with the formatting last written inside it. A reader goes back to the outer
// formatting when a group closes, so dropping the level gives back the matching record.
struct Level
{
    CharStyle style;
    LevelKind kind;
    bool is_link; // a link or anchor field
};

// State shared by both walks: the first fills the tables, the second reads them and writes to
// [buffer]. [failed] stays set once set, and is looked at for the result only at the end.
struct RtfExport
{
    Table<TsNameRef> fonts;
    Table<uint32_t> colors;
    Table<uint32_t> lists;
    Table<uint32_t> paragraph_lists;
    TsStringRef buffer;
    bool failed;
    CharStyle list_text_style;
    bool have_list_text_style;
    Level levels[kLevelCount];
    uint32_t level;
    uint32_t paragraph_index;
    uint32_t combination; // the list combination being built
};

uint32_t RGB(uint32_t p_pixel)
{
    // The top byte is dropped, so that pixels differing only there share one colour entry.
    return p_pixel & 0xFFFFFF;
}

bool HasText(TsStringRef p_string)
{
    return p_string != nullptr && !TsStringIsEmpty(p_string);
}

// Null and empty count as the same absence; two present strings must match exactly.
bool SameOptional(TsStringRef a, TsStringRef b)
{
    bool t_a = HasText(a), t_b = HasText(b);
    if (!t_a || !t_b)
        return t_a == t_b;
    return a == b || TsStringIsEqualTo(a, b, kTsUnicodeCompareOptionExact);
}

// Does nothing after a failure, so callers can go on without testing. The text goes in as it is,
// so anything from the document has to pass through EmitNativeBytes() instead.
void Append(RtfExport &x, const char *p_text)
{
    if (!x.failed &&
        !TsStringAppendNativeChars(x.buffer, reinterpret_cast<const char_t *>(p_text), uindex_t(strlen(p_text))))
        x.failed = true;
}

// [p_format] must take exactly one int, and its result has to fit 47 characters.
void AppendFormat(RtfExport &x, const char *p_format, int32_t p_value)
{
    char t_text[48];
    snprintf(t_text, sizeof(t_text), p_format, p_value);
    Append(x, t_text);
}

// No font and no colour chosen yet: the first run names both, even when
// they are the first entries of their tables.
constexpr uint32_t kNoIndex = 0xFFFFFFFF;

void InitialStyle(CharStyle &r_style)
{
    // The size of 0 likewise makes the first run write its own size.
    memset(&r_style, 0, sizeof(r_style));
    r_style.font = kNoIndex;
    r_style.color = kNoIndex;
    r_style.background = -1;
}

void FetchCharStyle(const RtfExport &x, CharStyle &r_style, const TsFieldCharacterStyle &c)
{
    InitialStyle(r_style);
    uint16_t s = c.text_style;
    if ((s & (kTsTextStyleItalic | kTsTextStyleOblique)) != 0)
        r_style.flags |= kCharItalic;
    if ((s & kTsTextStyleWeightMask) == kTsTextStyleWeightBold)
        r_style.flags |= kCharBold;
    if ((s & kTsTextStyleStrikeout) != 0)
        r_style.flags |= kCharStrikeout;
    if ((s & kTsTextStyleUnderline) != 0)
        r_style.flags |= kCharUnderline;
    // A positive shift is below the baseline, a negative one above.
    if (c.text_shift > 0)
        r_style.flags |= kCharLowered;
    if (c.text_shift < 0)
        r_style.flags |= kCharRaised;
    if ((s & kTsTextStyleLink) != 0)
        r_style.flags |= kCharLinkStyle;
    r_style.font = c.text_font != nullptr ? x.fonts.Index(c.text_font) : kNoIndex;
    // RTF counts font sizes in half-points, so 12 becomes 24.
    r_style.size = uint32_t(c.text_size) * 2;
    r_style.color = x.colors.Index(RGB(c.text_color));
    if ((c.flags & kTsFieldCharacterStyleHasBackgroundColor) != 0)
        r_style.background = int32_t(x.colors.Index(RGB(c.background_color)));
    // Empty strings become null, so that later code can test for null alone.
    r_style.link_text = HasText(c.link_text) ? c.link_text : nullptr;
    r_style.metadata = HasText(c.metadata) ? c.metadata : nullptr;
}

// Writes the controls that lead from style [o] to style [n], and nothing where they agree. The
// caller has to record [n] as current if later text continues from it.
void EmitCharStyleChanges(RtfExport &x, const CharStyle &o, const CharStyle &n)
{
    uint32_t d = o.flags ^ n.flags;
    if ((d & kCharItalic) != 0)
        Append(x, (n.flags & kCharItalic) != 0 ? "\\i " : "\\i0 ");
    if ((d & kCharBold) != 0)
        Append(x, (n.flags & kCharBold) != 0 ? "\\b " : "\\b0 ");
    if ((d & kCharStrikeout) != 0)
        Append(x, (n.flags & kCharStrikeout) != 0 ? "\\strike " : "\\strike0 ");
    if ((d & kCharUnderline) != 0)
        Append(x, (n.flags & kCharUnderline) != 0 ? "\\ul " : "\\ul0 ");
    // Handled as a pair, since one control ends both; going straight from lowered to raised needs
    // only the new one.
    if ((d & (kCharLowered | kCharRaised)) != 0)
        Append(x, (n.flags & kCharLowered) != 0 ? "\\sub " : (n.flags & kCharRaised) != 0 ? "\\super " : "\\nosupersub ");
    if (o.font != n.font && n.font != kNoIndex)
        AppendFormat(x, "\\f%d ", int32_t(n.font));
    if (o.size != n.size)
        AppendFormat(x, "\\fs%d ", int32_t(n.size));
    // The colour table starts with an empty entry, so position 0 here is colour 1 in RTF.
    if (o.color != n.color)
        AppendFormat(x, "\\cf%d ", int32_t(n.color + 1));
    // A background that ends writes nothing here: Run() closes the group that carried it.
    if (o.background != n.background && n.background >= 0)
    {
        char t_text[48];
        snprintf(t_text, sizeof(t_text), "\\cb%d\\chcbpat%d ", n.background + 1, n.background + 1);
        Append(x, t_text);
    }
}

void EmitNativeBytes(RtfExport &x, const char_t *p_bytes, uindex_t p_count)
{
    uindex_t i = 0;
    while (i < p_count && !x.failed)
    {
        uindex_t t_start = i;
        // Plain characters are gathered and appended in one go; the rest are written one by one.
        // The text a{b comes out as a\'7Bb.
        while (i < p_count && p_bytes[i] >= 0x20 && p_bytes[i] <= 0x7F && p_bytes[i] != '\\' && p_bytes[i] != '{' &&
               p_bytes[i] != '}')
            i++;
        if (i > t_start && !TsStringAppendNativeChars(x.buffer, p_bytes + t_start, i - t_start))
            x.failed = true;
        if (i >= p_count)
            break;
        // A vertical tab is a line break inside the paragraph.
        if (p_bytes[i] == 0x0B)
            Append(x, "\\line ");
        else
        {
            char t_text[8];
            snprintf(t_text, sizeof(t_text), "\\'%02X", unsigned(p_bytes[i]));
            Append(x, t_text);
        }
        i++;
    }
}

// Names and field arguments in the native encoding with the structure
// characters escaped, so that a brace or backslash in a font name or a link
// cannot end a group early.
void AppendEscaped(RtfExport &x, TsStringRef p_string)
{
    if (p_string == nullptr)
        return;
    char_t *t_native = nullptr;
    uindex_t t_count = 0;
    if (!TsStringConvertToNative(p_string, t_native, t_count))
    {
        x.failed = true;
        return;
    }
    EmitNativeBytes(x, t_native, t_count);
    TsMemoryDeallocate(t_native);
}

void EmitText(RtfExport &x, TsStringRef p_text, TsRange p_range)
{
    // A range reaching past the text is cut to its length.
    uindex_t t_end = p_range.offset + p_range.length;
    if (t_end > TsStringGetLength(p_text))
        t_end = TsStringGetLength(p_text);
    // Gathers native characters so that they are appended in bulk.
    char_t t_chunk[256];
    uindex_t t_count = 0;
    for (uindex_t i = p_range.offset; i < t_end && !x.failed; i++)
    {
        char_t t_native;
        unichar_t t_unit = TsStringGetCharAtIndex(p_text, i);
        if (TsUnicodeCharMapToNative(t_unit, t_native))
        {
            t_chunk[t_count++] = t_native;
            if (t_count == sizeof(t_chunk))
            {
                EmitNativeBytes(x, t_chunk, t_count);
                t_count = 0;
            }
            continue;
        }
        // The gathered characters come before this one and have to be written first, or the text
        // would change its order.
        EmitNativeBytes(x, t_chunk, t_count);
        t_count = 0;
        char t_text[16];
        snprintf(t_text, sizeof(t_text), "\\u%u?", unsigned(t_unit));
        Append(x, t_text);
    }
    EmitNativeBytes(x, t_chunk, t_count);
}

// [SECTION] First walk

uint32_t ParagraphListStyle(const TsFieldExportEventData &p_data, uint32_t &r_level)
{
    const TsFieldParagraphStyle &s = p_data.paragraph_style;
    r_level = 0;
    if ((s.flags & kTsFieldParagraphStyleHasListStyle) == 0)
        return 0;
    uint32_t t_style = (s.flags & kTsFieldParagraphStyleListStyleMask) >> kTsFieldParagraphStyleListStyleShift;
    // Depth counts from 1 and levels from 0. The cap matches the room in a combination, which
    // holds levels 0 to 8.
    r_level = TsFieldParagraphStyleListDepth(s.flags) - 1;
    if (r_level > kMaxListLevel)
        r_level = kMaxListLevel;
    return t_style;
}

// A combination packs a list into 32 bits: the number of levels in the low four, then three bits
// for each level's style less one. Level 8 ends at bit 30. A disc at level 0 with a circle at
// level 1 is 2 | 1 << 7, or 0x82.
uint32_t CombinationLevels(uint32_t c)
{
    return c & 0xF;
}

uint32_t CombinationStyle(uint32_t c, uint32_t k)
{
    return (c >> (4 + 3 * k)) & 0x7;
}

// Clears the level's old bits first, and leaves the level count to the caller.
uint32_t CombinationSet(uint32_t c, uint32_t k, uint32_t p_style_minus_one)
{
    c &= ~(0x7u << (4 + 3 * k));
    return c | (p_style_minus_one << (4 + 3 * k));
}

bool BuildTables(void *p_context, TsFieldExportEventType p_event, const TsFieldExportEventData &p_data)
{
    RtfExport &x = *static_cast<RtfExport *>(p_context);
    if (p_event == kTsFieldExportEventNativeRun || p_event == kTsFieldExportEventUnicodeRun)
    {
        const TsFieldCharacterStyle &c = p_data.character_style;
        if (c.text_font != nullptr)
            x.failed |= !x.fonts.Add(c.text_font);
        x.failed |= !x.colors.Add(RGB(c.text_color));
        if ((c.flags & kTsFieldCharacterStyleHasBackgroundColor) != 0)
            x.failed |= !x.colors.Add(RGB(c.background_color));
        return true;
    }
    if (p_event != kTsFieldExportEventParagraphBegin)
        return true;
    const TsFieldParagraphStyle &s = p_data.paragraph_style;
    // Entered even when the border has no width; ParagraphBegin() looks it up only for a visible
    // one.
    x.failed |= !x.colors.Add(RGB(s.border_color));
    if ((s.flags & kTsFieldParagraphStyleHasBackgroundColor) != 0)
        x.failed |= !x.colors.Add(RGB(s.background_color));
    uint32_t t_level;
    uint32_t L = ParagraphListStyle(p_data, t_level);
    // Carries over from paragraph to paragraph, so that neighbouring list paragraphs grow one
    // combination.
    uint32_t &c = x.combination;
    // A paragraph outside any list ends the running combination, so a list after it gets a new
    // number.
    if (L == 0)
    {
        if (c != 0)
        {
            x.failed |= !x.lists.Append(c);
            c = 0;
        }
    }
    else if (L != kTsParagraphListStyleSkip)
    {
        // A deeper level extends the list. Levels jumped over keep zero bits, which read back as
        // the disc style.
        if (CombinationLevels(c) < t_level + 1)
            c = CombinationSet((c & ~0xFu) | (t_level + 1), t_level, L - 1);
        else if (CombinationStyle(c, t_level) != L - 1)
        {
            // The same level with another style ends the list and starts a new one, with the
            // levels below it back at zero bits.
            x.failed |= !x.lists.Append(c);
            c = CombinationSet(t_level + 1, t_level, L - 1);
        }
    }
    // The running combination will be stored next, so its 1-based number is the count plus one;
    // this has to follow the appends above. Two disc paragraphs, a plain one and a decimal one
    // give 1, 1, 0, 2.
    x.failed |= !x.paragraph_lists.Append(L != 0 ? x.lists.count() + 1 : 0);
    return true;
}

// [SECTION] Second walk

void PushLevel(RtfExport &x, LevelKind p_kind, bool p_link)
{
    if (x.level + 1 >= kLevelCount)
        return;
    // A new group inherits the formatting around it, so its record starts as a copy.
    x.levels[x.level + 1] = x.levels[x.level];
    x.level++;
    x.levels[x.level].kind = p_kind;
    x.levels[x.level].is_link = p_link;
}

void PopLevel(RtfExport &x)
{
    if (x.level == 0)
        return;
    // A field closes its result group and then the field itself.
    Append(x, x.levels[x.level].kind == kLevelField ? "}}" : "}");
    x.level--;
}

void EmitListTables(RtfExport &x)
{
    // Comparing with the initial style writes the list text's formatting nearly in full, as
    // nothing is inherited inside a list level.
    CharStyle t_initial;
    InitialStyle(t_initial);
    static const char *const s_markers[3] = {"disc", "circle", "square"};
    static const int32_t s_bullets[3] = {8226, 9702, 9642};
    // levelnfc by list style minus 4: decimal, lower latin, upper latin,
    // lower roman, upper roman.
    static const int32_t s_number_formats[5] = {0, 4, 3, 2, 1};
    Append(x, "{\\*\\listtable");
    // Counts from 1 to agree with the numbers BuildTables() gave the paragraphs.
    for (uint32_t n = 1; n <= x.lists.count(); n++)
    {
        uint32_t c = x.lists[n - 1];
        Append(x, "{\\list\n");
        for (uint32_t k = 0; k < CombinationLevels(c) && k <= kMaxListLevel; k++)
        {
            // Undoes the less one of the packed form.
            uint32_t t_style = CombinationStyle(c, k) + 1;
            char t_text[256];
            if (t_style <= kTsParagraphListStyleSquare)
                snprintf(t_text, sizeof(t_text),
                         "{\\listlevel\\levelnfc23\\leveljc0\\levelstartat1\\levelfollow0{\\*\\levelmarker \\{%s\\}}"
                         "{\\leveltext\\'01\\u%d.;}{\\levelnumbers;}",
                         s_markers[t_style - 1], s_bullets[t_style - 1]);
            else
                snprintf(t_text, sizeof(t_text),
                         "{\\listlevel\\levelnfc%d\\leveljc0\\levelstartat1\\levelfollow0{\\leveltext\\'02\\'%02X.;}"
                         "{\\levelnumbers\\'01;}",
                         t_style - kTsParagraphListStyleDecimal < 5 ? s_number_formats[t_style - kTsParagraphListStyleDecimal]
                                                                    : 0,
                         unsigned(k));
            Append(x, t_text);
            EmitCharStyleChanges(x, t_initial, x.list_text_style);
            Append(x, "}\n");
        }
        AppendFormat(x, "\\listid%d}\n", int32_t(n));
    }
    Append(x, "}\n");
    Append(x, "{\\*\\listoverridetable");
    // One override for each list under the same number, so that a paragraph's list number serves
    // directly as its \ls value.
    for (uint32_t n = 1; n <= x.lists.count(); n++)
    {
        char t_text[96];
        snprintf(t_text, sizeof(t_text), "{\\listoverride\\listid%u\\listoverridecount0\\ls%u}\n", n, n);
        Append(x, t_text);
    }
    Append(x, "}\n");
}

void EmitHeader(RtfExport &x)
{
    Append(x, "{\\rtf1\\mac ");
    if (x.fonts.count() != 0)
    {
        Append(x, "{\\fonttbl");
        // A font's number is its position in the table, the same value the runs write after \f.
        for (uint32_t i = 0; i < x.fonts.count(); i++)
        {
            AppendFormat(x, "{\\f%d\\fnil \\fcharset77 ", int32_t(i));
            AppendEscaped(x, TsNameGetString(x.fonts[i]));
            Append(x, ";}");
        }
        Append(x, "}\n");
    }
    if (x.colors.count() != 0)
    {
        // The lone semicolon is entry 0, the reader's default colour; the collected colours follow
        // from 1.
        Append(x, "{\\colortbl;");
        for (uint32_t i = 0; i < x.colors.count(); i++)
        {
            uint32_t t_color = x.colors[i];
            char t_text[64];
            snprintf(t_text, sizeof(t_text), "\\red%u\\green%u\\blue%u;", (t_color >> 16) & 0xFF, (t_color >> 8) & 0xFF,
                     t_color & 0xFF);
            Append(x, t_text);
        }
        Append(x, "}\n");
    }
    // Written after the other two tables, because the list levels refer to fonts and colours by
    // number.
    if (x.lists.count() != 0)
        EmitListTables(x);
}

void ParagraphBegin(RtfExport &x, const TsFieldExportEventData &p_data)
{
    // The first paragraph's character style serves for all list labels. It has to be set before
    // the header, whose list tables use it.
    if (!x.have_list_text_style)
    {
        FetchCharStyle(x, x.list_text_style, p_data.character_style);
        x.have_list_text_style = true;
    }
    // \par stands between paragraphs, so the last one is not followed by an empty paragraph.
    if (x.paragraph_index == 0)
        EmitHeader(x);
    else
        Append(x, "\\par ");
    // Resets the paragraph formatting, so nothing carries over from the one before and values of
    // zero below can be left out.
    Append(x, "\\pard ");
    const TsFieldParagraphStyle &s = p_data.paragraph_style;
    if ((s.flags & kTsFieldParagraphStyleHasBackgroundColor) != 0)
        AppendFormat(x, "\\cbpat%d ", int32_t(x.colors.Index(RGB(s.background_color)) + 1));
    if (s.border_width != 0)
    {
        char t_text[96];
        // RTF measures in twentieths of a point, so a width of 2 is written as 40; the indents and
        // spacing below are scaled alike.
        snprintf(t_text, sizeof(t_text), "\\box\\brdrw%d\\brdrcf%d\\brdsp%d ", s.border_width * 20,
                 int32_t(x.colors.Index(RGB(s.border_color)) + 1), s.padding * 20);
        Append(x, t_text);
    }
    uint32_t t_level;
    uint32_t L = ParagraphListStyle(p_data, t_level);
    int32_t t_first, t_left;
    if (L == 0)
    {
        t_first = s.first_indent;
        t_left = s.left_indent;
    }
    else if ((s.flags & kTsFieldParagraphStyleHasListIndent) != 0)
    {
        t_left = s.left_indent + int32_t(t_level + 1) * s.list_indent;
        t_first = -(s.list_indent < 0 ? -s.list_indent : s.list_indent);
    }
    else
    {
        // Without a list indent the size of the first indent is used, with its sign made negative
        // so that the label still hangs.
        t_left = s.left_indent;
        t_first = -(s.first_indent < 0 ? -s.first_indent : s.first_indent);
    }
    if (t_first != 0)
        AppendFormat(x, "\\fi%d ", t_first * 20);
    if (t_left != 0)
        AppendFormat(x, "\\li%d ", t_left * 20);
    if (s.right_indent != 0)
        AppendFormat(x, "\\ri%d ", s.right_indent * 20);
    // Found by position, which works because both walks visit the same paragraphs in the same
    // order.
    uint32_t t_list_id = x.paragraph_index < x.paragraph_lists.count() ? x.paragraph_lists[x.paragraph_index] : 0;
    if (t_list_id != 0)
    {
        // A tab stop at the hanging width, so the text after the label lines up with the lines
        // below: a first indent of -20 gives \tx400.
        AppendFormat(x, "\\tx%d", -t_first * 20);
        AppendFormat(x, "\\ls%d", int32_t(t_list_id));
        AppendFormat(x, "\\ilvl%d", int32_t(t_level));
        // The label as ordinary text, for readers that do not number lists themselves.
        Append(x, "{\\listtext\\tab");
        // The formatting ends with this group, so the base level's record stays unchanged.
        EmitCharStyleChanges(x, x.levels[0].style, x.list_text_style);
        if (L >= kTsParagraphListStyleDisc && L <= kTsParagraphListStyleSquare)
        {
            static const int32_t s_bullets[3] = {8226, 9702, 9642};
            AppendFormat(x, "\\u%d.\\tab}", s_bullets[L - 1]);
        }
        else if (L >= kTsParagraphListStyleDecimal && L <= kTsParagraphListStyleUpperRoman)
        {
            char t_buffer[kTsParagraphListLabelBufferSize];
            const char *t_label = nullptr;
            uint32_t t_length = 0;
            // Returns the label as a pointer with a length, so it is appended by length and not as
            // a terminated string.
            TsParagraph::formatliststyleindex(L, p_data.paragraph_number, t_buffer, t_label, t_length);
            Append(x, " ");
            if (!x.failed &&
                !TsStringAppendNativeChars(x.buffer, reinterpret_cast<const char_t *>(t_label), t_length))
                x.failed = true;
            Append(x, "\\tab}");
        }
        else
            Append(x, "\\tab}");
    }
    uint32_t t_align = (s.flags & kTsFieldParagraphStyleTextAlignMask) >> kTsFieldParagraphStyleTextAlignShift;
    // Other values write nothing, as \pard has already set left alignment.
    if (t_align == 1)
        Append(x, "\\qc ");
    else if (t_align == 2)
        Append(x, "\\qr ");
    if (s.space_above != 0)
        AppendFormat(x, "\\sb%d ", s.space_above * 20);
    if (s.space_below != 0)
        AppendFormat(x, "\\sa%d ", s.space_below * 20);
    // Moved on last, since the header test and the list lookup above use this paragraph's
    // position.
    x.paragraph_index++;
}

// Opens and closes groups in a fixed nesting, link outside, then metadata, then background; after
// that it writes the formatting changes and the text.
void Run(RtfExport &x, const TsFieldExportEventData &p_data)
{
    CharStyle N;
    FetchCharStyle(x, N, p_data.character_style);
    if (!SameOptional(N.link_text, x.levels[x.level].style.link_text))
    {
        // The link is the outermost group, so a change of link closes all the others too.
        while (x.level > 0)
            PopLevel(x);
        if (N.link_text != nullptr)
        {
            Append(x, (N.flags & kCharLinkStyle) != 0 ? "{\\field{\\*\\fldinst HYPERLINK \""
                                                       : "{\\field{\\*\\fldinst WDANCHOR \"");
            AppendEscaped(x, N.link_text);
            Append(x, "\"}{\\fldrslt ");
            PushLevel(x, kLevelField, true);
        }
    }
    if (!SameOptional(N.metadata, x.levels[x.level].style.metadata))
    {
        // Stops at a link level: new metadata inside the same link leaves that link open.
        while (x.level > 0 && !x.levels[x.level].is_link)
            PopLevel(x);
        if (N.metadata != nullptr)
        {
            Append(x, "{\\field{\\*\\fldinst WDMETADATA \"");
            AppendEscaped(x, N.metadata);
            Append(x, "\"}{\\fldrslt ");
            PushLevel(x, kLevelField, false);
        }
    }
    // Read after the steps above, which may have changed the current level.
    int32_t t_current_background = x.levels[x.level].style.background;
    if (N.background != t_current_background)
    {
        // A background that ends closes its group. One that begins opens a group, and a change
        // between two colours stays in the open group, where the new colour is simply written.
        if (N.background < 0)
        {
            if (x.levels[x.level].kind == kLevelBackground)
                PopLevel(x);
        }
        else if (t_current_background < 0)
        {
            Append(x, "{");
            PushLevel(x, kLevelBackground, false);
        }
    }
    // Compared with the innermost open level, whose record is what the reader now has. When a bold
    // link ends before plain text, closing its group already restores the plain style and no \b0
    // is needed.
    EmitCharStyleChanges(x, x.levels[x.level].style, N);
    x.levels[x.level].style = N;
    EmitText(x, p_data.text, p_data.range);
}

bool EmitParagraphs(void *p_context, TsFieldExportEventType p_event, const TsFieldExportEventData &p_data)
{
    RtfExport &x = *static_cast<RtfExport *>(p_context);
    switch (p_event)
    {
    case kTsFieldExportEventParagraphBegin:
        ParagraphBegin(x, p_data);
        break;
    case kTsFieldExportEventNativeRun:
    case kTsFieldExportEventUnicodeRun:
        Run(x, p_data);
        break;
    case kTsFieldExportEventParagraphEnd:
        // No group may stay open across a paragraph break, so a link that goes on in the next
        // paragraph is opened again there.
        while (x.level > 0)
            PopLevel(x);
        // A bare newline is not text in RTF; it only breaks up the output.
        if (!p_data.is_last_paragraph)
            Append(x, "\n");
        break;
    default:
        break;
    }
    return true;
}

// Gives the second walk its starting point: no formatting written yet, and a paragraph index of 0,
// which makes the first paragraph write the header.
void ResetLevels(RtfExport &x)
{
    for (Level &t_level : x.levels)
    {
        InitialStyle(t_level.style);
        t_level.kind = kLevelBase;
        t_level.is_link = false;
    }
    x.level = 0;
    x.paragraph_index = 0;
}

} // namespace

// Walks the same range twice, because the header with its complete tables has to stand before the
// first text that refers to them. On failure it returns false.
bool TsFieldExportRtf(TsParagraph *p_first, int32_t p_start, int32_t p_finish, const TsFieldExportDefaults *p_defaults,
                      TsStringRef &r_rtf)
{
    RtfExport x{};
    if (!TsStringCreateMutable(0, x.buffer))
        return false;
    TsFieldExportWalk(0x75, p_first, p_start, p_finish, p_defaults, BuildTables, &x);
    // A list that runs to the last paragraph was not ended by a plain one. It has to be stored
    // before the second walk, since its paragraphs already carry its number.
    if (x.combination != 0)
        x.failed |= !x.lists.Append(x.combination);
    ResetLevels(x);
    TsFieldExportWalk(0x7D, p_first, p_start, p_finish, p_defaults, EmitParagraphs, &x);
    // A range that gives no paragraph still makes a whole document.
    if (x.paragraph_index == 0)
        EmitHeader(x);
    // Closes the group that the header opened.
    Append(x, "\n}");
    x.fonts.Reset();
    x.colors.Reset();
    x.lists.Reset();
    x.paragraph_lists.Reset();
    if (x.failed)
    {
        TsValueRelease(x.buffer);
        return false;
    }
    return TsStringCopyAndRelease(x.buffer, r_rtf);
}
