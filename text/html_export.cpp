// Field text as HTML: the export walker's callback that writes the engine's
// HTML dialect (paragraphs with their attributes, nested lists, and one tag
// per kind of character style, opened in a fixed order and closed as runs
// change), and the escaper of text and attribute values.

#include "text/text_exchange.h"

#include "text/html_entities.h"
#include "text/paragraph.h"

#include <cstdio>
#include <cstring>

namespace
{

// Tag kinds in the order they open.
enum HtmlTag : uint32_t
{
    // The order also fixes the layout of the name table and the slot arrays. Tags opened for one
    // run nest in this order, with a and span outermost.
    kHtmlTagA,
    kHtmlTagSpan,
    kHtmlTagI,
    kHtmlTagB,
    kHtmlTagStrike,
    kHtmlTagU,
    kHtmlTagSup,
    kHtmlTagSub,
    kHtmlTagCondensed,
    kHtmlTagExpanded,
    kHtmlTagThreeDBox,
    kHtmlTagBox,
    kHtmlTagFont,
    kHtmlTagCount,
};

const char *const s_export_html_tag_strings[kHtmlTagCount] = {
    "a", "span", "i", "b", "strike", "u", "sup", "sub", "condensed", "expanded", "threedbox", "box", "font",
};

// By paragraph list style; the skip style (9) has no type of its own.
const char *const s_export_html_list_types[10] = {"", "disc", "circle", "square", "1", "a", "A", "i", "I", ""};

const char *const s_text_align_strings[4] = {"left", "center", "right", "justify"};

constexpr uint32_t kMaxListDepth = 16;

enum HtmlEscape
{
    kHtmlEscapeAttribute = 1,
    kHtmlEscapeElement = 2,
};

// What one tag kind says, either as the next run wants it or as it stands open. Fields a kind does
// not use stay zero, so SameSlot can compare all kinds alike. The borrowed strings must live until
// the tag closes, since later runs are compared against them.
struct TagSlot
{
    bool present;
    bool link;            // "a": href when set, name otherwise
    bool has_color;       // "font"
    bool has_background;  // "font"
    TsStringRef text;     // "a" link text, "span" metadata; borrowed
    TsNameRef face;       // "font"; borrowed
    int32_t value;        // "sup"/"sub" shift, "font" size
    uint32_t color;
    uint32_t background;
};

bool SameString(TsStringRef a, TsStringRef b)
{
    if (a == b)
        return true;
    if (a == nullptr || b == nullptr)
        return false;
    return TsStringIsEqualTo(a, b, kTsUnicodeCompareOptionExact);
}

// Decides whether an open tag can carry on into the next run. Two absent slots match whatever else
// they hold, and a colour counts when its flag is set. Names are compared by pointer, strings by
// content.
bool SameSlot(const TagSlot &a, const TagSlot &b)
{
    if (a.present != b.present)
        return false;
    if (!a.present)
        return true;
    return a.link == b.link && a.has_color == b.has_color && a.has_background == b.has_background &&
           SameString(a.text, b.text) && a.face == b.face && a.value == b.value &&
           (!a.has_color || a.color == b.color) && (!a.has_background || a.background == b.background);
}

// The state carried through one export walk. ParagraphBegin keeps the open lists in step, Run the
// character tags, and ParagraphEnd closes the tags, and the lists too after the last paragraph. An
// entry of current is filled when its kind goes on the stack and zeroed when it comes off, so the
// two must change together.
struct HtmlExport
{
    TsStringRef buffer;
    bool effective;
    // Set by the first append that fails and never cleared, so callers need not test each append;
    // TsFieldExportHtml looks at it once, after the walk.
    bool failed;
    uint32_t list_depth;
    uint8_t list_styles[kMaxListDepth + 1];
    TagSlot current[kHtmlTagCount];
    // Each kind is open at most once, so the stack holds every kind.
    uint32_t stack[kHtmlTagCount];
    uint32_t stack_count;
};

void Append(HtmlExport &x, const char *p_text)
{
    if (!x.failed && !TsStringAppendNativeChars(x.buffer, reinterpret_cast<const char_t *>(p_text), uindex_t(strlen(p_text))))
        x.failed = true;
}

// The longest result is an indent or border width attribute with an eleven-character number, 26
// characters in all. A longer attribute name needs a new count, as snprintf would cut off the
// closing quote.
void AppendFormat(HtmlExport &x, const char *p_format, int32_t p_value)
{
    char t_text[32];
    snprintf(t_text, sizeof(t_text), p_format, p_value);
    Append(x, t_text);
}

// Strings of unbounded length do not belong here: the result is cut at 63 characters, and nothing
// is escaped.
void AppendWithString(HtmlExport &x, const char *p_format, const char *p_value)
{
    char t_text[64];
    snprintf(t_text, sizeof(t_text), p_format, p_value);
    Append(x, t_text);
}

// Returns a static buffer that the next call overwrites, so the result must be used at once. The
// top byte of the pixel is ignored: 0x00FF8000 gives #FF8000.
const char *HexColor(uint32_t p_pixel)
{
    static char s_color[8];
    snprintf(s_color, sizeof(s_color), "#%02X%02X%02X", (p_pixel >> 16) & 0xFF, (p_pixel >> 8) & 0xFF, p_pixel & 0xFF);
    return s_color;
}

// Ordinary characters gather in t_chunk and go out together; the others become entities, so what
// is written is plain ASCII. An end past the string is pulled back to its length.
void EmitText(HtmlExport &x, TsStringRef p_text, TsRange p_range, HtmlEscape p_escape)
{
    if (p_text == nullptr)
        return;
    uindex_t t_end = p_range.offset + p_range.length;
    uindex_t t_length = TsStringGetLength(p_text);
    if (t_end > t_length)
        t_end = t_length;
    // Printable ASCII goes out in stretches.
    uindex_t t_plain_start = p_range.offset;
    char_t t_chunk[256];
    uindex_t t_chunk_count = 0;
    auto flush = [&]() {
        if (t_chunk_count != 0 && !x.failed && !TsStringAppendNativeChars(x.buffer, t_chunk, t_chunk_count))
            x.failed = true;
        t_chunk_count = 0;
    };
    (void)t_plain_start;
    for (uindex_t i = p_range.offset; i < t_end && !x.failed; i++)
    {
        uint32_t t_cp = TsStringGetCharAtIndex(p_text, i);
        // A surrogate pair counts as one character, so D83D DE00 becomes 128512 and the second
        // unit is skipped. The low half must lie inside the range; a half without its partner is
        // written as its own number.
        if (t_cp >= 0xD800 && t_cp < 0xDC00 && i + 1 < t_end)
        {
            uint32_t t_low = TsStringGetCharAtIndex(p_text, i + 1);
            if (t_low >= 0xDC00 && t_low < 0xE000)
            {
                t_cp = TsStringSurrogatesToCodepoint(unichar_t(t_cp), unichar_t(t_low));
                i++;
            }
        }
        const char *t_escape = nullptr;
        char t_numeric[24];
        if (t_cp >= 256)
        {
            // The bounds are the first and last entries of the symbol table, so other values skip
            // the search. 8364 becomes the euro entity, while 257 has no name and is written by
            // number.
            const char *t_name = t_cp >= 338 && t_cp <= 9830 ? TsHtmlEntityFindName(t_cp) : nullptr;
            if (t_name != nullptr)
                snprintf(t_numeric, sizeof(t_numeric), "&%s;", t_name);
            else
                snprintf(t_numeric, sizeof(t_numeric), "&#%u;", t_cp);
            t_escape = t_numeric;
        }
        else if (t_cp >= 160)
        {
            snprintf(t_numeric, sizeof(t_numeric), "&%s;", kTsHtmlLatin1Entities[t_cp - 160]);
            t_escape = t_numeric;
        }
        else if (t_cp == '"' && p_escape == kHtmlEscapeAttribute)
            t_escape = "&quot;";
        else if (t_cp == '&' && p_escape == kHtmlEscapeElement)
            t_escape = "&amp;";
        else if (t_cp == '<' && p_escape == kHtmlEscapeElement)
            t_escape = "&lt;";
        else if (t_cp == '>' && p_escape == kHtmlEscapeElement)
            t_escape = "&gt;";
        else if (t_cp < 32 || t_cp > 126)
        {
            snprintf(t_numeric, sizeof(t_numeric), "&#%u;", t_cp);
            t_escape = t_numeric;
        }
        if (t_escape == nullptr)
        {
            t_chunk[t_chunk_count++] = char_t(t_cp);
            if (t_chunk_count == sizeof(t_chunk))
                flush();
            continue;
        }
        // The gathered characters precede this one, so they must reach the buffer first.
        flush();
        Append(x, t_escape);
    }
    flush();
}

void EmitWholeString(HtmlExport &x, TsStringRef p_text, HtmlEscape p_escape)
{
    if (p_text != nullptr)
        EmitText(x, p_text, TsRangeMake(0, TsStringGetLength(p_text)), p_escape);
}

// The test on the stored style must agree with the one that opens the list, or the closing tag
// would not match. No item is closed here: ParagraphBegin ends an item before it opens a deeper
// list, so nested lists lie between items and not inside them. The depth must be above zero.
void CloseListLevel(HtmlExport &x)
{
    Append(x, x.list_styles[x.list_depth] < kTsParagraphListStyleDecimal ? "</ul>" : "</ol>");
    x.list_depth -= 1;
}

// Needs a non-empty stack. Clearing the slot makes the kind count as absent, which is how Run
// later sees that a tag closed on the way to another must be opened again.
void PopTag(HtmlExport &x)
{
    uint32_t t_kind = x.stack[--x.stack_count];
    AppendWithString(x, "</%s>", s_export_html_tag_strings[t_kind]);
    memset(&x.current[t_kind], 0, sizeof(TagSlot));
}

bool IsOpen(const HtmlExport &x, uint32_t p_kind)
{
    for (uint32_t i = 0; i < x.stack_count; i++)
        if (x.stack[i] == p_kind)
            return true;
    return false;
}

void ParagraphBegin(HtmlExport &x, const TsFieldExportEventData &p_data)
{
    const TsFieldParagraphStyle &s = p_data.paragraph_style;
    // L is the list style, D the depth and V the item number. They stay 0 outside a list, and a
    // style of 0 also cancels the depth.
    uint32_t L = 0, D = 0, V = 0;
    if (p_data.has_paragraph_style && (s.flags & kTsFieldParagraphStyleHasListStyle) != 0)
    {
        L = (s.flags & kTsFieldParagraphStyleListStyleMask) >> kTsFieldParagraphStyleListStyleShift;
        D = TsFieldParagraphStyleListDepth(s.flags);
        if (L == 0)
            D = 0;
        if ((s.flags & kTsFieldParagraphStyleHasListIndex) != 0)
            V = s.list_index;
    }

    if (x.list_depth > 0)
    {
        // The previous item is left open until now because a paragraph of the skip style at the
        // same depth carries it on. In the other cases the item ends here, before deeper levels
        // are closed.
        if (!(x.list_depth == D && L == kTsParagraphListStyleSkip))
            Append(x, "</li>\n");
        while (x.list_depth > D)
            CloseListLevel(x);
    }
    if (D > 0)
    {
        // A change of style at the same depth needs a new list: closing one level here makes the
        // loop below open one again. Going from disc to circle at depth 2 ends the inner list and
        // starts another, with depth 1 untouched.
        if (x.list_depth == D && L != kTsParagraphListStyleSkip && x.list_styles[D] != L)
            CloseListLevel(x);
        // Opens a list for each missing level, all in the style of this paragraph: a first
        // paragraph at depth 3 opens three.
        while (x.list_depth < D)
        {
            x.list_styles[x.list_depth + 1] = uint8_t(L);
            // A list style past the table (from a damaged record) names no type.
            AppendWithString(x, L < kTsParagraphListStyleDecimal ? "<ul type=\"%s\">\n" : "<ol type=\"%s\">\n",
                             L < 10 ? s_export_html_list_types[L] : "");
            x.list_depth += 1;
        }
        if (L != kTsParagraphListStyleSkip)
        {
            if (V != 0)
                AppendFormat(x, "<li value=\"%d\">", int32_t(V));
            else
                Append(x, "<li>\n");
        }
    }

    if (!x.effective && !p_data.has_paragraph_style)
    {
        Append(x, "<p>");
        return;
    }
    // With e set, the attributes tested with it are written even if the paragraph does not set
    // them. Metadata, list indent, background colour and hidden still depend on their own flags.
    bool e = x.effective;
    uint32_t f = s.flags;
    Append(x, "<p");
    if ((f & kTsFieldParagraphStyleHasMetadata) != 0)
    {
        Append(x, " metadata=\"");
        EmitWholeString(x, s.metadata, kHtmlEscapeAttribute);
        Append(x, "\"");
    }
    if (e || (f & kTsFieldParagraphStyleHasTextAlign) != 0)
        AppendWithString(x, " align=\"%s\"",
                         s_text_align_strings[(f & kTsFieldParagraphStyleTextAlignMask) >> kTsFieldParagraphStyleTextAlignShift]);
    if ((f & kTsFieldParagraphStyleHasListIndent) != 0)
        AppendFormat(x, " listindent=\"%d\"", s.list_indent);
    else if (e || (f & kTsFieldParagraphStyleHasFirstIndent) != 0)
        AppendFormat(x, " firstindent=\"%d\"", s.first_indent);
    if (e || (f & kTsFieldParagraphStyleHasLeftIndent) != 0)
        AppendFormat(x, " leftindent=\"%d\"", s.left_indent);
    if (e || (f & kTsFieldParagraphStyleHasRightIndent) != 0)
        AppendFormat(x, " rightindent=\"%d\"", s.right_indent);
    if (e || (f & kTsFieldParagraphStyleHasSpaceAbove) != 0)
        AppendFormat(x, " spaceabove=\"%d\"", s.space_above);
    if (e || (f & kTsFieldParagraphStyleHasSpaceBelow) != 0)
        AppendFormat(x, " spacebelow=\"%d\"", s.space_below);
    if (e || (f & kTsFieldParagraphStyleHasTabStops) != 0)
    {
        Append(x, " tabstops=\"");
        // The comma goes before the second and later stops, as in 50,100. Without stops, effective
        // mode writes an empty value.
        for (uint32_t i = 0; i < s.tab_stop_count && s.tab_stops != nullptr; i++)
            AppendFormat(x, i == 0 ? "%d" : ",%d", s.tab_stops[i]);
        Append(x, "\"");
    }
    if ((f & kTsFieldParagraphStyleHasBackgroundColor) != 0)
        AppendWithString(x, " bgcolor=\"%s\"", HexColor(s.background_color));
    if (e || (f & kTsFieldParagraphStyleHasBorderWidth) != 0)
        AppendFormat(x, " borderwidth=\"%d\"", s.border_width);
    if (e || (f & kTsFieldParagraphStyleHasBorderColor) != 0)
        AppendWithString(x, " bordercolor=\"%s\"", HexColor(s.border_color));
    if (e || (f & kTsFieldParagraphStyleHasPadding) != 0)
        AppendFormat(x, " padding=\"%d\"", s.padding);
    if (e || (f & kTsFieldParagraphStyleHasHGrid) != 0)
        Append(x, (f & kTsFieldParagraphStyleHGrid) != 0 ? " hgrid" : " nohgrid");
    if (e || (f & kTsFieldParagraphStyleHasVGrid) != 0)
        Append(x, (f & kTsFieldParagraphStyleVGrid) != 0 ? " vgrid" : " novgrid");
    if (e || (f & kTsFieldParagraphStyleHasDontWrap) != 0)
        Append(x, (f & kTsFieldParagraphStyleDontWrap) != 0 ? " nowrap" : " wrap");
    if ((f & kTsFieldParagraphStyleHidden) != 0)
        Append(x, " hidden");
    Append(x, ">");
}

// Works out the tags this run wants, closes the open ones that differ, opens what is missing and
// then writes the content. Neighbouring runs that want the same tags therefore share them.
void Run(HtmlExport &x, const TsFieldExportEventData &p_data)
{
    TagSlot t_wanted[kHtmlTagCount];
    memset(t_wanted, 0, sizeof(t_wanted));
    const TsFieldCharacterStyle &c = p_data.character_style;
    bool e = x.effective;
    if (e || p_data.has_character_style)
    {
        // Setting all bits makes the flag tests on f pass in effective mode. The background test
        // reads c.flags instead, so a background is written just where the style has one.
        uint16_t f = e ? 0xFFFF : c.flags;
        if ((f & kTsFieldCharacterStyleHasTextStyle) != 0)
        {
            uint16_t t_style = c.text_style;
            t_wanted[kHtmlTagI].present = (t_style & (kTsTextStyleItalic | kTsTextStyleOblique)) != 0;
            t_wanted[kHtmlTagB].present = (t_style & kTsTextStyleWeightMask) == kTsTextStyleWeightBold;
            t_wanted[kHtmlTagStrike].present = (t_style & kTsTextStyleStrikeout) != 0;
            t_wanted[kHtmlTagU].present = (t_style & kTsTextStyleUnderline) != 0;
            t_wanted[kHtmlTagCondensed].present = (t_style & kTsTextStyleWidthMask) >> 4 == kTsTextStyleWidthCondensed;
            t_wanted[kHtmlTagExpanded].present = (t_style & kTsTextStyleWidthMask) >> 4 == kTsTextStyleWidthExpanded;
            t_wanted[kHtmlTagThreeDBox].present = (t_style & kTsTextStyleThreeDBox) != 0;
            t_wanted[kHtmlTagBox].present = (t_style & kTsTextStyleBox) != 0;
        }
        if ((f & kTsFieldCharacterStyleHasTextShift) != 0)
        {
            // The sign picks the tag, so at most one of the two is wanted, and the signed number
            // is kept: -4 gives sup with a shift of -4.
            TagSlot &t_slot = t_wanted[c.text_shift < 0 ? kHtmlTagSup : kHtmlTagSub];
            t_slot.present = true;
            t_slot.value = c.text_shift;
        }
        // One tag carries face, size and both colours, so a change in any of them closes it and
        // opens a new one with the full set.
        TagSlot &t_font = t_wanted[kHtmlTagFont];
        if ((f & kTsFieldCharacterStyleHasTextColor) != 0)
        {
            t_font.present = t_font.has_color = true;
            t_font.color = c.text_color;
        }
        if ((c.flags & kTsFieldCharacterStyleHasBackgroundColor) != 0)
        {
            t_font.present = t_font.has_background = true;
            t_font.background = c.background_color;
        }
        if ((f & kTsFieldCharacterStyleHasTextFont) != 0 && c.text_font != nullptr && !TsNameIsEmpty(c.text_font))
        {
            t_font.present = true;
            t_font.face = c.text_font;
        }
        if ((f & kTsFieldCharacterStyleHasTextSize) != 0 && c.text_size != 0)
        {
            t_font.present = true;
            t_font.value = c.text_size;
        }
        // With the link style the link text is written as an href, without it as a name. The style
        // without text gives a bare tag.
        bool t_link_style = (f & kTsFieldCharacterStyleHasTextStyle) != 0 && (c.text_style & kTsTextStyleLink) != 0;
        if ((f & kTsFieldCharacterStyleHasLinkText) != 0 && c.link_text != nullptr && !TsStringIsEmpty(c.link_text))
        {
            t_wanted[kHtmlTagA].present = true;
            t_wanted[kHtmlTagA].text = c.link_text;
            t_wanted[kHtmlTagA].link = t_link_style;
        }
        else if (t_link_style)
            t_wanted[kHtmlTagA].present = true;
        if ((f & kTsFieldCharacterStyleHasMetadata) != 0 && c.metadata != nullptr && !TsStringIsEmpty(c.metadata))
        {
            t_wanted[kHtmlTagSpan].present = true;
            t_wanted[kHtmlTagSpan].text = c.metadata;
        }
    }

    // Closing comes before opening so that tags nest. With b, u and font open and the next run
    // dropping u, font and u are popped and b stays; the loop below then opens font again if it is
    // still wanted.
    for (uint32_t k = 0; k < kHtmlTagCount; k++)
    {
        if (SameSlot(t_wanted[k], x.current[k]) || !IsOpen(x, k))
            continue;
        // A changed link or metadata tag clears the whole stack, so its replacement opens outside
        // the other styles and not within them.
        if (k == kHtmlTagA || k == kHtmlTagSpan)
            while (x.stack_count > 0)
                PopTag(x);
        else
            while (x.stack_count > 0)
            {
                uint32_t t_top = x.stack[x.stack_count - 1];
                PopTag(x);
                if (t_top == k)
                    break;
            }
    }
    for (uint32_t k = 0; k < kHtmlTagCount; k++)
    {
        // A wanted kind that does not match is closed by now, so it goes on the stack once and the
        // stack cannot overflow.
        if (SameSlot(t_wanted[k], x.current[k]) || !t_wanted[k].present)
            continue;
        x.current[k] = t_wanted[k];
        x.stack[x.stack_count++] = k;
        const TagSlot &t_slot = t_wanted[k];
        switch (k)
        {
        case kHtmlTagA:
            if (t_slot.text != nullptr)
            {
                Append(x, t_slot.link ? "<a href=\"" : "<a name=\"");
                EmitWholeString(x, t_slot.text, kHtmlEscapeAttribute);
                Append(x, "\">");
            }
            else
                Append(x, "<a>");
            break;
        case kHtmlTagSpan:
            Append(x, "<span metadata=\"");
            EmitWholeString(x, t_slot.text, kHtmlEscapeAttribute);
            Append(x, "\">");
            break;
        case kHtmlTagSup:
        case kHtmlTagSub:
        {
            char t_text[48];
            snprintf(t_text, sizeof(t_text), "<%s shift=\"%d\">", s_export_html_tag_strings[k], t_slot.value);
            Append(x, t_text);
            break;
        }
        case kHtmlTagFont:
            Append(x, "<font");
            if (t_slot.face != nullptr)
            {
                Append(x, " face=\"");
                if (!x.failed && !TsStringAppend(x.buffer, TsNameGetString(t_slot.face)))
                    x.failed = true;
                Append(x, "\"");
            }
            if (t_slot.value != 0)
                AppendFormat(x, " size=\"%d\"", t_slot.value);
            if (t_slot.has_color)
                AppendWithString(x, " color=\"%s\"", HexColor(t_slot.color));
            if (t_slot.has_background)
                AppendWithString(x, " bgcolor=\"%s\"", HexColor(t_slot.background));
            Append(x, ">");
            break;
        default:
            AppendWithString(x, "<%s>", s_export_html_tag_strings[k]);
            break;
        }
    }

    // An image stands in for the run's text, which is kept in the char attribute and therefore
    // escaped as an attribute value.
    bool t_image = (e || (c.flags & kTsFieldCharacterStyleHasImageSource) != 0) && c.image_source != nullptr &&
                   !TsStringIsEmpty(c.image_source);
    if (t_image)
    {
        Append(x, "<img src=\"");
        EmitWholeString(x, c.image_source, kHtmlEscapeAttribute);
        Append(x, "\" char=\"");
        EmitText(x, p_data.text, p_data.range, kHtmlEscapeAttribute);
        Append(x, "\">");
    }
    else
        EmitText(x, p_data.text, p_data.range, kHtmlEscapeElement);
}

void ParagraphEnd(HtmlExport &x, const TsFieldExportEventData &p_data)
{
    while (x.stack_count > 0)
        PopTag(x);
    // Outside a list the output ends right at the closing tag, with no newline. Within a list, no
    // following paragraph will close the item and its levels, so that is done below.
    if (p_data.is_last_paragraph && x.list_depth == 0)
    {
        Append(x, "</p>");
        return;
    }
    Append(x, "</p>\n");
    if (p_data.is_last_paragraph)
    {
        Append(x, "</li>\n");
        while (x.list_depth > 0)
            CloseListLevel(x);
    }
}

// Both kinds of run go to the same code, since EmitText reads either by character index. The
// result is true even after a failed append, and later appends then do nothing.
bool EmitParagraphs(void *p_context, TsFieldExportEventType p_event, const TsFieldExportEventData &p_data)
{
    HtmlExport &x = *static_cast<HtmlExport *>(p_context);
    switch (p_event)
    {
    case kTsFieldExportEventParagraphBegin:
        ParagraphBegin(x, p_data);
        break;
    case kTsFieldExportEventParagraphEnd:
        ParagraphEnd(x, p_data);
        break;
    case kTsFieldExportEventNativeRun:
    case kTsFieldExportEventUnicodeRun:
        Run(x, p_data);
        break;
    default:
        break;
    }
    return true;
}

} // namespace

bool TsFieldExportHtml(TsParagraph *p_first, int32_t p_start, int32_t p_finish, bool p_effective,
                       const TsFieldExportDefaults *p_defaults, TsDataRef &r_html)
{
    HtmlExport t_export;
    // Zero is the starting state the writers count on: no failure, no open list, an empty tag
    // stack and absent slots.
    memset(&t_export, 0, sizeof(t_export));
    t_export.effective = p_effective;
    if (!TsStringCreateMutable(0, t_export.buffer))
        return false;
    uint32_t t_flags = kTsFieldExportParagraphEvents | kTsFieldExportRunEvents | kTsFieldExportParagraphAttributes |
                       kTsFieldExportCharacterAttributes;
    if (p_effective)
        t_flags |= kTsFieldExportEffectiveAttributes;
    TsFieldExportWalk(t_flags, p_first, p_start, p_finish, p_defaults, EmitParagraphs, &t_export);
    if (t_export.failed)
    {
        TsValueRelease(t_export.buffer);
        return false;
    }
    // Unlike the failure path, this one has no release of its own, since the call is handed the
    // buffer to encode and release.
    return TsStringEncodeAndRelease(t_export.buffer, kTsStringEncodingNative, false, r_html);
}
