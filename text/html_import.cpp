// HTML to field paragraphs: a single forgiving pass over the engine's own
// dialect and ordinary HTML. Known tags change the style stack, the list
// levels or the paragraph; unknown tags are skipped with their content
// kept; text becomes style runs of the paragraphs being built.

#include "text/text_exchange.h"

#include "objects/object.h"
#include "startup/uidc.h"
#include "text/html_entities.h"
#include "text/paragraph.h"

#include <cstring>

namespace
{

// Tag ids: below kHtmlInlineTag block tags, from it inline tags.
enum HtmlTagId : uint32_t
{
    kTagNone = 0,
    kTagP = 1, kTagLi, kTagH1, kTagH2, kTagH3, kTagH4, kTagH5, kTagH6, kTagBlockquote, kTagDt, kTagDd, kTagBr,
    kTagHr, kTagOl, kTagUl, kTagPre,
    kTagA = 18, kTagImg, kTagFont, kTagB, kTagI, kTagU, kTagStrike, kTagCondensed, kTagExpanded, kTagBox,
    kTagThreeDBox, kTagSub, kTagSup, kTagSpan, kTagTitle, kTagHead, kTagMeta, kTagHtml, kTagBody, kTagAddress,
    kTagBig, kTagCaption, kTagCite, kTagCode, kTagDef, kTagEm, kTagSmall, kTagStrong, kTagVar, kTagTable, kTagTd,
    kTagTh, kTagTr, kTagTt,
};
constexpr uint32_t kHtmlInlineTag = 17;

struct NamedId
{
    const char *name;
    uint32_t id;
};

const NamedId s_import_html_tag_strings[] = {
    {"p", kTagP}, {"li", kTagLi}, {"h1", kTagH1}, {"h2", kTagH2}, {"h3", kTagH3}, {"h4", kTagH4}, {"h5", kTagH5},
    {"h6", kTagH6}, {"blockquote", kTagBlockquote}, {"dt", kTagDt}, {"dd", kTagDd}, {"br", kTagBr}, {"hr", kTagHr},
    {"ol", kTagOl}, {"ul", kTagUl}, {"pre", kTagPre}, {"a", kTagA}, {"img", kTagImg}, {"font", kTagFont},
    {"b", kTagB}, {"i", kTagI}, {"u", kTagU}, {"strike", kTagStrike}, {"condensed", kTagCondensed},
    {"expanded", kTagExpanded}, {"box", kTagBox}, {"threedbox", kTagThreeDBox}, {"sub", kTagSub},
    {"sup", kTagSup}, {"span", kTagSpan}, {"title", kTagTitle}, {"head", kTagHead}, {"meta", kTagMeta},
    {"html", kTagHtml}, {"body", kTagBody}, {"address", kTagAddress}, {"big", kTagBig}, {"caption", kTagCaption},
    {"cite", kTagCite}, {"code", kTagCode}, {"def", kTagDef}, {"em", kTagEm}, {"small", kTagSmall},
    {"strong", kTagStrong}, {"var", kTagVar}, {"table", kTagTable}, {"td", kTagTd}, {"th", kTagTh},
    {"tr", kTagTr}, {"tt", kTagTt},
};

enum HtmlAttrId : uint32_t
{
    kAttrShift, kAttrFace, kAttrSize, kAttrColor, kAttrBgcolor, kAttrHref, kAttrName, kAttrMetadata, kAttrAlign,
    kAttrFirstindent, kAttrListindent, kAttrLeftindent, kAttrRightindent, kAttrSpaceabove, kAttrSpacebelow,
    kAttrTabstops, kAttrBorderwidth, kAttrBordercolor, kAttrPadding, kAttrHgrid, kAttrNohgrid, kAttrVgrid,
    kAttrNovgrid, kAttrWrap, kAttrNowrap, kAttrHidden, kAttrSrc, kAttrChar, kAttrType, kAttrValue, kAttrStart,
    kAttrCharset, kAttrContent,
};

const char *const s_import_html_attr_strings[] = {
    "shift", "face", "size", "color", "bgcolor", "href", "name", "metadata", "align", "firstindent", "listindent",
    "leftindent", "rightindent", "spaceabove", "spacebelow", "tabstops", "borderwidth", "bordercolor", "padding",
    "hgrid", "nohgrid", "vgrid", "novgrid", "wrap", "nowrap", "hidden", "src", "char", "type", "value", "start",
    "charset", "content",
};
constexpr uint32_t kAttrCount = sizeof(s_import_html_attr_strings) / sizeof(s_import_html_attr_strings[0]);

// Heading sizes and styles, h1 to h6.
const uint16_t s_heading_sizes[6] = {34, 24, 18, 14, 12, 10};
const uint16_t s_heading_styles[6] = {0x57, 0x57, 0x57, 0x57, 0x157, 0x57};

constexpr uint32_t kMaxListDepth = 16;
// An entity name lies within this many characters after the ampersand.
constexpr uint32_t kEntityNameLimit = 17;

bool CaselessEqual(const char *p_name, uint32_t p_length, const char *p_entry)
{
    uint32_t t_length = uint32_t(strlen(p_entry));
    if (t_length != p_length)
        return false;
    for (uint32_t i = 0; i < p_length; i++)
    {
        char c = p_name[i];
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
        if (c != p_entry[i])
            return false;
    }
    return true;
}

// Whether [p_text] holds the lower-case word [p_word] in any case.
bool CaselessFind(const char *p_text, const char *p_word)
{
    size_t t_length = strlen(p_word);
    for (size_t t_left = strlen(p_text); t_left >= t_length; t_left--, p_text++)
        if (CaselessEqual(p_text, uint32_t(t_length), p_word))
            return true;
    return false;
}

uint32_t LookupTag(const char *p_name, uint32_t p_length)
{
    for (const NamedId &t_entry : s_import_html_tag_strings)
        if (CaselessEqual(p_name, p_length, t_entry.name))
            return t_entry.id;
    return kTagNone;
}

int32_t LookupAttr(const char *p_name, uint32_t p_length)
{
    for (uint32_t i = 0; i < kAttrCount; i++)
        if (CaselessEqual(p_name, p_length, s_import_html_attr_strings[i]))
            return int32_t(i);
    return -1;
}

// A growable byte buffer through the foundation's memory functions.
struct ByteBuffer
{
    uint8_t *bytes = nullptr;
    uint32_t length = 0;
    uint32_t capacity = 0;

    bool Reserve(uint64_t p_more)
    {
        uint64_t t_needed = uint64_t(length) + p_more;
        if (t_needed <= capacity)
            return true;
        if (t_needed > 0x7FFFFFF0u)
            return false;
        uint64_t t_capacity = (t_needed + 4095) & ~uint64_t(4095);
        void *t_block = bytes;
        if (!TsMemoryReallocate(t_block, size_t(t_capacity), t_block))
            return false;
        bytes = static_cast<uint8_t *>(t_block);
        capacity = uint32_t(t_capacity);
        return true;
    }
    bool Append(const void *p_bytes, uint32_t p_count)
    {
        if (!Reserve(p_count))
            return false;
        memcpy(bytes + length, p_bytes, p_count);
        length += p_count;
        return true;
    }
    void Free()
    {
        TsMemoryDeallocate(bytes);
        bytes = nullptr;
        length = capacity = 0;
    }
};

// One parsed attribute value: native bytes, NUL-terminated.
struct TagAttr
{
    bool present;
    bool has_value;
    uint32_t order; // later attributes of a tag have larger orders
    ByteBuffer value;
    const char *Text() const { return value.bytes != nullptr ? reinterpret_cast<const char *>(value.bytes) : ""; }
};

struct ParsedTag
{
    uint32_t id;
    bool closing;
    TagAttr attrs[kAttrCount];
};

struct StyleEntry
{
    uint32_t tag;
    TsFieldCharacterStyle style;
};

struct ListLevel
{
    uint8_t style;
    uint32_t tag;
    int32_t start;
};

void RetainStyle(TsFieldCharacterStyle &x_style)
{
    if (x_style.link_text != nullptr)
        TsValueRetain(x_style.link_text);
    if (x_style.image_source != nullptr)
        TsValueRetain(x_style.image_source);
    if (x_style.metadata != nullptr)
        TsValueRetain(x_style.metadata);
    if (x_style.text_font != nullptr)
        TsValueRetain(x_style.text_font);
}

void ReleaseStyle(TsFieldCharacterStyle &x_style)
{
    if (x_style.link_text != nullptr)
        TsValueRelease(x_style.link_text);
    if (x_style.image_source != nullptr)
        TsValueRelease(x_style.image_source);
    if (x_style.metadata != nullptr)
        TsValueRelease(x_style.metadata);
    if (x_style.text_font != nullptr)
        TsValueRelease(x_style.text_font);
    memset(&x_style, 0, sizeof(x_style));
}

void SetString(TsStringRef &x_slot, TsStringRef p_value)
{
    if (x_slot != nullptr)
        TsValueRelease(x_slot);
    x_slot = p_value;
}

bool SameString(TsStringRef a, TsStringRef b)
{
    if (a == b)
        return true;
    if (a == nullptr || b == nullptr)
        return false;
    return TsStringIsEqualTo(a, b, kTsUnicodeCompareOptionExact);
}

bool SameStyle(const TsFieldCharacterStyle &a, const TsFieldCharacterStyle &b)
{
    uint16_t f = a.flags;
    if (f != b.flags)
        return false;
    return ((f & kTsFieldCharacterStyleHasTextColor) == 0 || a.text_color == b.text_color) &&
           ((f & kTsFieldCharacterStyleHasBackgroundColor) == 0 || a.background_color == b.background_color) &&
           SameString(a.link_text, b.link_text) && SameString(a.image_source, b.image_source) &&
           SameString(a.metadata, b.metadata) && a.text_font == b.text_font &&
           ((f & kTsFieldCharacterStyleHasTextStyle) == 0 || a.text_style == b.text_style) &&
           ((f & kTsFieldCharacterStyleHasTextSize) == 0 || a.text_size == b.text_size) &&
           ((f & kTsFieldCharacterStyleHasTextShift) == 0 || a.text_shift == b.text_shift);
}

// The leading integer of a value ("12px" reads 12); false without digits.
bool ReadInteger(const char *p_text, int64_t &r_value)
{
    const char *s = p_text;
    while (*s == ' ' || *s == '\t')
        s++;
    bool t_negative = false;
    if (*s == '+' || *s == '-')
        t_negative = *s++ == '-';
    if (*s < '0' || *s > '9')
        return false;
    int64_t t_value = 0;
    while (*s >= '0' && *s <= '9')
    {
        if (t_value < 100000000000LL)
            t_value = t_value * 10 + (*s - '0');
        s++;
    }
    r_value = t_negative ? -t_value : t_value;
    return true;
}

int64_t Clamp(int64_t p_value, int64_t p_low, int64_t p_high)
{
    return p_value < p_low ? p_low : p_value > p_high ? p_high : p_value;
}

bool ParseColor(const char *p_text, uint32_t &r_pixel)
{
    TsStringRef t_string = nullptr;
    if (!TsStringCreateWithCString(p_text, t_string))
        return false;
    TsColor t_color = {};
    bool t_ok = TsUIDC::parsecolor(t_string, t_color);
    TsValueRelease(t_string);
    if (!t_ok)
        return false;
    TsUIDC::alloccolor(t_color);
    r_pixel = t_color.pixel;
    return true;
}

struct HtmlImport
{
    TsField *field;
    TsParagraph *paragraphs;
    TsFieldCharacterStyle pending_style;
    StyleEntry *stack;
    uint32_t stack_count; // entries in use, the base entry included
    uint32_t stack_capacity;
    bool needs_paragraph;
    bool utf8;
    bool utf8_fixed; // the input came as UTF-8 text: meta tags change nothing
    bool tags_seen;  // a known tag has been read
    bool preformatted;
    bool failed;
    uint32_t list_depth;
    ListLevel lists[kMaxListDepth + 1];
    bool in_item;
    int32_t item_value;
    uint32_t item_paragraphs;
    ByteBuffer pending;
    bool pending_unicode;

    TsFieldCharacterStyle &Top() { return stack[stack_count - 1].style; }
};

bool Push(HtmlImport &x, uint32_t p_tag)
{
    if (x.stack_count == x.stack_capacity)
    {
        uint64_t t_capacity = uint64_t(x.stack_capacity) * 2;
        if (t_capacity * sizeof(StyleEntry) > 0x7FFFFFF0u)
            return false;
        void *t_block = x.stack;
        if (!TsMemoryReallocate(t_block, size_t(t_capacity * sizeof(StyleEntry)), t_block))
            return false;
        x.stack = static_cast<StyleEntry *>(t_block);
        x.stack_capacity = uint32_t(t_capacity);
    }
    StyleEntry &t_entry = x.stack[x.stack_count];
    t_entry.tag = p_tag;
    t_entry.style = x.Top();
    RetainStyle(t_entry.style);
    x.stack_count++;
    return true;
}

void Pop(HtmlImport &x)
{
    if (x.stack_count <= 1)
        return;
    x.stack_count--;
    ReleaseStyle(x.stack[x.stack_count].style);
}

void PopInline(HtmlImport &x)
{
    while (x.stack_count > 1 && x.stack[x.stack_count - 1].tag >= kHtmlInlineTag)
        Pop(x);
}

TsParagraph *LastParagraph(HtmlImport &x)
{
    return x.paragraphs != nullptr ? x.paragraphs->prev() : nullptr;
}

void Begin(HtmlImport &x, const TsFieldParagraphStyle *p_style)
{
    TsFieldParagraphStyle t_style;
    if (p_style != nullptr)
        t_style = *p_style;
    else
        memset(&t_style, 0, sizeof(t_style));
    if (x.list_depth > 0)
    {
        const ListLevel &t_level = x.lists[x.list_depth];
        uint32_t t_list_style = x.in_item && x.item_paragraphs > 0 ? uint32_t(kTsParagraphListStyleSkip) : t_level.style;
        t_style.flags |= kTsFieldParagraphStyleHasListStyle;
        t_style.flags = (t_style.flags & ~uint32_t(kTsFieldParagraphStyleListStyleMask)) |
                        (t_list_style << kTsFieldParagraphStyleListStyleShift);
        t_style.flags = TsFieldParagraphStylePackListDepth(t_style.flags, x.list_depth);
        int32_t t_index = 0;
        if (x.in_item && x.item_value != 0)
            t_index = x.item_value;
        else if (x.lists[x.list_depth].start != 0)
        {
            t_index = x.lists[x.list_depth].start;
            x.lists[x.list_depth].start = 0;
        }
        if (t_index > 0)
        {
            t_style.flags |= kTsFieldParagraphStyleHasListIndex;
            t_style.list_index = uint16_t(Clamp(t_index, 1, 65535));
        }
        if (x.in_item)
            x.item_paragraphs++;
    }
    if (!TsFieldImportParagraph(x.field, x.paragraphs, &t_style))
        x.failed = true;
    x.needs_paragraph = false;
}

void FlushChars(HtmlImport &x)
{
    if (x.pending.length != 0)
    {
        if (x.needs_paragraph)
            Begin(x, nullptr);
        TsParagraph *t_paragraph = LastParagraph(x);
        if (t_paragraph != nullptr)
        {
            uint32_t t_count = x.pending_unicode ? x.pending.length / 2 : x.pending.length;
            if (!TsFieldImportBlock(t_paragraph, x.pending_style, x.pending.bytes, t_count, x.pending_unicode))
                x.failed = true;
        }
    }
    ReleaseStyle(x.pending_style);
    x.pending_style = x.Top();
    RetainStyle(x.pending_style);
    x.pending.length = 0;
    x.pending_unicode = false;
}

void EndParagraph(HtmlImport &x)
{
    if (!x.needs_paragraph || x.pending.length != 0)
    {
        FlushChars(x);
        PopInline(x);
        x.needs_paragraph = true;
    }
}

bool Dropping(const HtmlImport &x)
{
    return x.list_depth > 0 && !x.in_item;
}

// Makes the buffer ready for text of the given kind in the top style.
void PrepareFor(HtmlImport &x, bool p_unicode)
{
    TsFieldCharacterStyle &t_top = x.Top();
    if (x.pending.length != 0 &&
        (!SameStyle(x.pending_style, t_top) || x.pending_style.image_source != nullptr ||
         t_top.image_source != nullptr || x.pending_unicode != p_unicode))
    {
        FlushChars(x);
        x.pending_unicode = p_unicode;
    }
    else if (x.pending.length == 0)
    {
        if (!SameStyle(x.pending_style, t_top))
        {
            ReleaseStyle(x.pending_style);
            x.pending_style = t_top;
            RetainStyle(x.pending_style);
        }
        x.pending_unicode = p_unicode;
    }
}

void AddNative(HtmlImport &x, const char *p_bytes, uint32_t p_count)
{
    if (Dropping(x) || p_count == 0)
        return;
    PrepareFor(x, false);
    if (!x.pending.Append(p_bytes, p_count))
        return; // the text being added is dropped
}

void AddUnit(HtmlImport &x, unichar_t p_unit)
{
    PrepareFor(x, true);
    x.pending.Append(&p_unit, sizeof(p_unit));
}

void AppendUnicodeChar(HtmlImport &x, uint32_t p_codepoint)
{
    if (Dropping(x))
        return;
    if (p_codepoint > 0xFFFF)
    {
        p_codepoint -= 0x10000;
        AddUnit(x, unichar_t(0xD800 + (p_codepoint >> 10)));
        AddUnit(x, unichar_t(0xDC00 + (p_codepoint & 0x3FF)));
        return;
    }
    char_t t_native;
    if (p_codepoint < 128)
    {
        char t_char = char(p_codepoint);
        AddNative(x, &t_char, 1);
    }
    else if (TsUnicodeMapToNativeSingleton_MacRoman(p_codepoint, t_native))
    {
        char t_char = char(t_native);
        AddNative(x, &t_char, 1);
    }
    else
        AddUnit(x, unichar_t(p_codepoint));
}

// Adds UTF-8 bytes, all of 0x80 or above, decoded.
void AddUTF8(HtmlImport &x, const char *p_bytes, uint32_t p_count)
{
    if (Dropping(x))
        return;
    uint32_t i = 0;
    while (i < p_count)
    {
        uint8_t b = uint8_t(p_bytes[i]);
        uint32_t t_need = b >= 0xF0 && b < 0xF8 ? 3 : b >= 0xE0 ? 2 : b >= 0xC2 && b < 0xE0 ? 1 : 0;
        if (b >= 0xF8)
            t_need = 0;
        uint32_t t_cp = t_need == 3 ? b & 0x07 : t_need == 2 ? b & 0x0F : b & 0x1F;
        bool t_good = t_need != 0;
        for (uint32_t k = 1; t_good && k <= t_need; k++)
        {
            if (i + k >= p_count)
            {
                t_good = false;
                break;
            }
            uint8_t c = uint8_t(p_bytes[i + k]);
            if ((c & 0xC0) != 0x80)
                t_good = false;
            else
                t_cp = (t_cp << 6) | (c & 0x3F);
        }
        if (t_good && ((t_need == 2 && t_cp < 0x800) || (t_need == 3 && (t_cp < 0x10000 || t_cp > 0x10FFFF)) ||
                       (t_cp >= 0xD800 && t_cp < 0xE000)))
            t_good = false;
        if (!t_good)
        {
            AppendUnicodeChar(x, 0xFFFD);
            i += 1;
            continue;
        }
        AppendUnicodeChar(x, t_cp);
        i += t_need + 1;
    }
}

// The code point of the entity at [p_pos] (just after "&"); [r_end] just
// after its ";". False when it is not one.
bool ParseEntity(const char *p_pos, const char *p_end, uint32_t &r_codepoint, const char *&r_end)
{
    const char *t_semicolon = nullptr;
    for (const char *s = p_pos; s < p_end && s < p_pos + kEntityNameLimit; s++)
        if (*s == ';')
        {
            t_semicolon = s;
            break;
        }
    if (t_semicolon == nullptr || t_semicolon == p_pos)
        return false;
    uint32_t t_length = uint32_t(t_semicolon - p_pos);
    r_end = t_semicolon + 1;
    if (p_pos[0] == '#')
    {
        bool t_hex = t_length > 1 && p_pos[1] == 'x';
        const char *s = p_pos + (t_hex ? 2 : 1);
        if (s == t_semicolon)
            return false;
        uint64_t t_value = 0;
        for (; s < t_semicolon; s++)
        {
            int d;
            if (*s >= '0' && *s <= '9')
                d = *s - '0';
            else if (t_hex && *s >= 'a' && *s <= 'f')
                d = *s - 'a' + 10;
            else if (t_hex && *s >= 'A' && *s <= 'F')
                d = *s - 'A' + 10;
            else
                return false;
            t_value = t_value * (t_hex ? 16 : 10) + uint64_t(d);
            if (t_value > 0x10FFFF)
                return false;
        }
        // No character: NUL and lone surrogate halves are not text.
        if (t_value == 0 || (t_value >= 0xD800 && t_value < 0xE000))
            return false;
        if (t_value >= 128 && t_value <= 159)
            t_value = TsUnicodeMapFromNativeSingleton_Windows1252(char_t(t_value));
        r_codepoint = uint32_t(t_value);
        return true;
    }
    return TsHtmlEntityFindCodepoint(p_pos, t_length, r_codepoint);
}

bool IsSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f';
}

// Adds one character to an attribute value in the native encoding.
void AppendValueCodepoint(ByteBuffer &x_value, uint32_t p_codepoint)
{
    char_t t_native = '?';
    if (p_codepoint < 128)
        t_native = char_t(p_codepoint);
    else if (!TsUnicodeMapToNativeSingleton_MacRoman(p_codepoint, t_native))
        t_native = '?';
    x_value.Append(&t_native, 1);
}

// Reads a tag from just after "<"; [r_pos] after it. False when the input
// ends inside it (the tag is then dropped).
bool ParseTag(HtmlImport &x, const char *p_pos, const char *p_end, ParsedTag &r_tag, const char *&r_pos)
{
    const char *s = p_pos;
    r_tag.closing = false;
    if (s < p_end && *s == '/')
    {
        r_tag.closing = true;
        s++;
    }
    const char *t_name = s;
    while (s < p_end && !IsSpace(*s) && *s != '>')
        s++;
    if (s >= p_end)
        return false;
    r_tag.id = LookupTag(t_name, uint32_t(s - t_name));
    uint32_t t_order = 1;
    while (true)
    {
        while (s < p_end && IsSpace(*s))
            s++;
        if (s >= p_end)
            return false;
        if (*s == '>')
        {
            r_pos = s + 1;
            return true;
        }
        if (*s == '/' && s + 1 < p_end && s[1] == '>')
        {
            r_pos = s + 2;
            return true;
        }
        const char *t_attr = s;
        while (s < p_end && !IsSpace(*s) && *s != '=' && *s != '>')
            s++;
        if (s >= p_end)
            return false;
        uint32_t t_attr_length = uint32_t(s - t_attr);
        if (t_attr_length == 0)
        {
            // A stray "=": skip it.
            s++;
            continue;
        }
        int32_t t_id = LookupAttr(t_attr, t_attr_length);
        TagAttr *t_slot = t_id >= 0 ? &r_tag.attrs[t_id] : nullptr;
        if (t_slot != nullptr)
        {
            t_slot->present = true;
            t_slot->has_value = false;
            t_slot->order = t_order++;
            t_slot->value.length = 0;
        }
        while (s < p_end && IsSpace(*s))
            s++;
        if (s >= p_end)
            return false;
        if (*s != '=')
            continue;
        s++;
        while (s < p_end && IsSpace(*s))
            s++;
        if (s >= p_end)
            return false;
        char t_quote = 0;
        if (*s == '"' || *s == '\'')
            t_quote = *s++;
        ByteBuffer t_scratch;
        ByteBuffer &t_value = t_slot != nullptr ? t_slot->value : t_scratch;
        while (true)
        {
            if (s >= p_end)
            {
                t_scratch.Free();
                return false;
            }
            if (t_quote != 0 ? *s == t_quote : (IsSpace(*s) || *s == '>'))
                break;
            if (*s == '&')
            {
                uint32_t t_cp;
                const char *t_after;
                if (ParseEntity(s + 1, p_end, t_cp, t_after))
                {
                    AppendValueCodepoint(t_value, t_cp);
                    s = t_after;
                }
                else
                {
                    t_value.Append("&", 1);
                    s++;
                }
                continue;
            }
            uint8_t b = uint8_t(*s);
            if (b >= 0x80 && x.utf8)
            {
                // One UTF-8 sequence as one native character.
                uint32_t t_need = b >= 0xF0 ? 3 : b >= 0xE0 ? 2 : b >= 0xC0 ? 1 : 0;
                uint32_t t_cp = t_need == 3 ? b & 0x07 : t_need == 2 ? b & 0x0F : b & 0x1F;
                const char *t_next = s + 1;
                for (uint32_t k = 0; k < t_need && t_next < p_end && (uint8_t(*t_next) & 0xC0) == 0x80; k++, t_next++)
                    t_cp = (t_cp << 6) | (uint8_t(*t_next) & 0x3F);
                AppendValueCodepoint(t_value, t_need == 0 ? 0xFFFD : t_cp);
                s = t_next;
                continue;
            }
            t_value.Append(s, 1);
            s++;
        }
        if (t_quote != 0)
            s++;
        t_value.Append("", 1);
        t_value.length -= 1; // the terminator stays past the length
        if (t_slot != nullptr)
            t_slot->has_value = true;
        t_scratch.Free();
    }
}

void SetLinkBit(TsFieldCharacterStyle &x_style)
{
    if ((x_style.flags & kTsFieldCharacterStyleHasTextStyle) == 0)
    {
        x_style.flags |= kTsFieldCharacterStyleHasTextStyle;
        x_style.text_style = kTsTextStylePlain;
    }
    x_style.text_style |= kTsTextStyleLink;
}

void ChangeTextStyle(TsFieldCharacterStyle &x_style, uint16_t p_clear, uint16_t p_set)
{
    if ((x_style.flags & kTsFieldCharacterStyleHasTextStyle) == 0)
    {
        x_style.flags |= kTsFieldCharacterStyleHasTextStyle;
        x_style.text_style = kTsTextStylePlain;
    }
    x_style.text_style = uint16_t((x_style.text_style & ~p_clear) | p_set);
}

bool MakeString(const TagAttr &p_attr, TsStringRef &r_string)
{
    return TsStringCreateWithNativeChars(p_attr.value.bytes, p_attr.value.length, r_string);
}

void ChangeStyle(HtmlImport &x, const ParsedTag &p_tag)
{
    if (!Push(x, p_tag.id))
        return;
    TsFieldCharacterStyle &s = x.Top();
    const TagAttr *a = p_tag.attrs;
    switch (p_tag.id)
    {
    case kTagA:
    {
        // The last of href and name in the tag gives the link text.
        const TagAttr &t_href_attr = a[kAttrHref];
        const TagAttr &t_name_attr = a[kAttrName];
        const TagAttr *t_chosen = nullptr;
        if (t_href_attr.has_value)
            t_chosen = &t_href_attr;
        if (t_name_attr.has_value && (t_chosen == nullptr || t_name_attr.order > t_chosen->order))
            t_chosen = &t_name_attr;
        TsStringRef t_link = nullptr;
        if (t_chosen != nullptr && !MakeString(*t_chosen, t_link))
            t_link = nullptr;
        bool t_href = t_href_attr.has_value;
        if (t_link != nullptr)
        {
            SetString(s.link_text, t_link);
            s.flags |= kTsFieldCharacterStyleHasLinkText;
        }
        if (t_href || t_link == nullptr)
            SetLinkBit(s);
        break;
    }
    case kTagFont:
    {
        if (a[kAttrFace].present && a[kAttrFace].has_value)
        {
            TsNameRef t_name = nullptr;
            if (TsNameCreateWithNativeChars(a[kAttrFace].value.bytes, a[kAttrFace].value.length, t_name))
            {
                if (s.text_font != nullptr)
                    TsValueRelease(s.text_font);
                s.text_font = t_name;
                s.flags |= kTsFieldCharacterStyleHasTextFont;
            }
        }
        uint32_t t_pixel;
        if (a[kAttrColor].has_value && ParseColor(a[kAttrColor].Text(), t_pixel))
        {
            s.text_color = t_pixel;
            s.flags |= kTsFieldCharacterStyleHasTextColor;
        }
        if (a[kAttrBgcolor].has_value && ParseColor(a[kAttrBgcolor].Text(), t_pixel))
        {
            s.background_color = t_pixel;
            s.flags |= kTsFieldCharacterStyleHasBackgroundColor;
        }
        int64_t t_size;
        if (a[kAttrSize].has_value && ReadInteger(a[kAttrSize].Text(), t_size) && t_size != 0)
        {
            const char *t_text = a[kAttrSize].Text();
            while (*t_text == ' ' || *t_text == '\t')
                t_text++;
            if (*t_text == '+' || *t_text == '-')
            {
                // Relative sizes beyond the table take its ends.
                static const uint16_t s_relative[7] = {8, 10, 12, 0, 17, 20, 25};
                t_size = s_relative[Clamp(t_size, -3, 3) + 3];
            }
            s.text_size = uint16_t(Clamp(t_size, 1, 65535));
            s.flags |= kTsFieldCharacterStyleHasTextSize;
        }
        break;
    }
    case kTagB:
    case kTagStrong:
        ChangeTextStyle(s, kTsTextStyleWeightMask | kTsTextStyleWidthMask,
                        kTsTextStyleWeightBold | (kTsTextStyleWidthNormal << 4));
        break;
    case kTagI:
    case kTagEm:
        ChangeTextStyle(s, 0, kTsTextStyleItalic);
        break;
    case kTagU:
        ChangeTextStyle(s, 0, kTsTextStyleUnderline);
        break;
    case kTagStrike:
        ChangeTextStyle(s, 0, kTsTextStyleStrikeout);
        break;
    case kTagCondensed:
        ChangeTextStyle(s, kTsTextStyleWidthMask, kTsTextStyleWidthCondensed << 4);
        break;
    case kTagExpanded:
        ChangeTextStyle(s, kTsTextStyleWidthMask, kTsTextStyleWidthExpanded << 4);
        break;
    case kTagBox:
        ChangeTextStyle(s, 0, kTsTextStyleBox);
        break;
    case kTagThreeDBox:
        ChangeTextStyle(s, 0, kTsTextStyleThreeDBox);
        break;
    case kTagSub:
    case kTagSup:
    {
        int64_t t_shift = p_tag.id == kTagSub ? 4 : -4;
        if (a[kAttrShift].has_value)
            ReadInteger(a[kAttrShift].Text(), t_shift);
        s.text_shift = int16_t(Clamp(t_shift, -32768, 32767));
        s.flags |= kTsFieldCharacterStyleHasTextShift;
        break;
    }
    case kTagSpan:
        if (a[kAttrMetadata].has_value)
        {
            TsStringRef t_metadata = nullptr;
            if (MakeString(a[kAttrMetadata], t_metadata))
            {
                SetString(s.metadata, t_metadata);
                s.flags |= kTsFieldCharacterStyleHasMetadata;
            }
        }
        break;
    default:
        break;
    }
}

void CloseInline(HtmlImport &x, uint32_t p_tag)
{
    while (x.stack_count > 1 && x.stack[x.stack_count - 1].tag >= kHtmlInlineTag)
    {
        uint32_t t_tag = x.stack[x.stack_count - 1].tag;
        Pop(x);
        if (t_tag == p_tag)
            break;
    }
}

bool ReadNumberAttr(const TagAttr &p_attr, int64_t p_low, int64_t p_high, int64_t &r_value)
{
    if (!p_attr.has_value || !ReadInteger(p_attr.Text(), r_value))
        return false;
    r_value = Clamp(r_value, p_low, p_high);
    return true;
}

// The paragraph style of a "p" tag's attributes. Tab stops are allocated
// in [x_tabs], metadata in [x_metadata]; the caller frees both.
void ParagraphStyleFromAttrs(const ParsedTag &p_tag, TsFieldParagraphStyle &r_style, uint16_t *&x_tabs,
                             TsStringRef &x_metadata)
{
    memset(&r_style, 0, sizeof(r_style));
    const TagAttr *a = p_tag.attrs;
    uint32_t t_pixel;
    if (a[kAttrBgcolor].has_value && ParseColor(a[kAttrBgcolor].Text(), t_pixel))
    {
        r_style.flags |= kTsFieldParagraphStyleHasBackgroundColor;
        r_style.background_color = t_pixel;
    }
    if (a[kAttrBordercolor].has_value && ParseColor(a[kAttrBordercolor].Text(), t_pixel))
    {
        r_style.flags |= kTsFieldParagraphStyleHasBorderColor;
        r_style.border_color = t_pixel;
    }
    if (a[kAttrAlign].has_value)
    {
        static const char *const s_aligns[4] = {"left", "center", "right", "justify"};
        for (uint32_t i = 0; i < 4; i++)
            if (CaselessEqual(a[kAttrAlign].Text(), a[kAttrAlign].value.length, s_aligns[i]))
            {
                r_style.flags |= kTsFieldParagraphStyleHasTextAlign | (i << kTsFieldParagraphStyleTextAlignShift);
                break;
            }
    }
    // A numeric attribute within its field's range sets the field and its flag.
    auto t_number16 = [&](const TagAttr &p_attr, uint32_t p_flag, int16_t &x_field) {
        int64_t v;
        if (ReadNumberAttr(p_attr, -32768, 32767, v))
        {
            r_style.flags |= p_flag;
            x_field = int16_t(v);
        }
    };
    auto t_number8 = [&](const TagAttr &p_attr, uint32_t p_flag, uint8_t &x_field) {
        int64_t v;
        if (ReadNumberAttr(p_attr, 0, 255, v))
        {
            r_style.flags |= p_flag;
            x_field = uint8_t(v);
        }
    };
    t_number16(a[kAttrFirstindent], kTsFieldParagraphStyleHasFirstIndent, r_style.first_indent);
    t_number16(a[kAttrListindent], kTsFieldParagraphStyleHasListIndent, r_style.list_indent);
    t_number16(a[kAttrLeftindent], kTsFieldParagraphStyleHasLeftIndent, r_style.left_indent);
    t_number16(a[kAttrRightindent], kTsFieldParagraphStyleHasRightIndent, r_style.right_indent);
    t_number16(a[kAttrSpaceabove], kTsFieldParagraphStyleHasSpaceAbove, r_style.space_above);
    t_number16(a[kAttrSpacebelow], kTsFieldParagraphStyleHasSpaceBelow, r_style.space_below);
    t_number8(a[kAttrBorderwidth], kTsFieldParagraphStyleHasBorderWidth, r_style.border_width);
    t_number8(a[kAttrPadding], kTsFieldParagraphStyleHasPadding, r_style.padding);
    if (a[kAttrTabstops].has_value)
    {
        // Comma-separated positions; any item that is not a number drops
        // the attribute.
        const char *t_text = a[kAttrTabstops].Text();
        uint32_t t_count = 0;
        bool t_good = true;
        for (const char *s = t_text; *s != '\0'; s++)
            if (*s == ',')
                t_count++;
        t_count += 1;
        if (t_count > 65535)
            t_good = false;
        void *t_block = nullptr;
        if (t_good && TsMemoryNewArray(t_count, sizeof(uint16_t), t_block))
        {
            uint16_t *t_stops = static_cast<uint16_t *>(t_block);
            const char *s = t_text;
            uint32_t n = 0;
            while (t_good && n < t_count)
            {
                int64_t t_value;
                if (!ReadInteger(s, t_value) || t_value < 0)
                    t_good = false;
                else
                    t_stops[n++] = uint16_t(Clamp(t_value, 0, 65535));
                while (*s != '\0' && *s != ',')
                    s++;
                if (*s == ',')
                    s++;
            }
            if (t_good && !(t_count == 1 && *t_text == '\0'))
            {
                r_style.flags |= kTsFieldParagraphStyleHasTabStops;
                r_style.tab_stop_count = uint16_t(n);
                r_style.tab_stops = t_stops;
                x_tabs = t_stops;
            }
            else
                TsMemoryDeleteArray(t_stops);
        }
    }
    if (a[kAttrMetadata].has_value && a[kAttrMetadata].value.length != 0)
    {
        TsStringRef t_metadata = nullptr;
        if (MakeString(a[kAttrMetadata], t_metadata))
        {
            r_style.flags |= kTsFieldParagraphStyleHasMetadata;
            r_style.metadata = t_metadata;
            x_metadata = t_metadata;
        }
    }
    if (a[kAttrHgrid].present)
        r_style.flags |= kTsFieldParagraphStyleHasHGrid | kTsFieldParagraphStyleHGrid;
    else if (a[kAttrNohgrid].present)
        r_style.flags |= kTsFieldParagraphStyleHasHGrid;
    if (a[kAttrVgrid].present)
        r_style.flags |= kTsFieldParagraphStyleHasVGrid | kTsFieldParagraphStyleVGrid;
    else if (a[kAttrNovgrid].present)
        r_style.flags |= kTsFieldParagraphStyleHasVGrid;
    if (a[kAttrNowrap].present)
        r_style.flags |= kTsFieldParagraphStyleHasDontWrap | kTsFieldParagraphStyleDontWrap;
    else if (a[kAttrWrap].present)
        r_style.flags |= kTsFieldParagraphStyleHasDontWrap;
    if (a[kAttrHidden].present)
        r_style.flags |= kTsFieldParagraphStyleHidden;
}

void ActOnTag(HtmlImport &x, const ParsedTag &p_tag)
{
    const TagAttr *a = p_tag.attrs;
    switch (p_tag.id)
    {
    case kTagA: case kTagFont: case kTagB: case kTagStrong: case kTagI: case kTagEm: case kTagU: case kTagStrike:
    case kTagCondensed: case kTagExpanded: case kTagBox: case kTagThreeDBox: case kTagSub: case kTagSup:
    case kTagSpan:
        if (p_tag.closing)
            CloseInline(x, p_tag.id);
        else
            ChangeStyle(x, p_tag);
        break;
    case kTagP:
        EndParagraph(x);
        if (!p_tag.closing && !Dropping(x))
        {
            TsFieldParagraphStyle t_style;
            uint16_t *t_tabs = nullptr;
            TsStringRef t_metadata = nullptr;
            ParagraphStyleFromAttrs(p_tag, t_style, t_tabs, t_metadata);
            Begin(x, &t_style);
            TsMemoryDeleteArray(t_tabs);
            if (t_metadata != nullptr)
                TsValueRelease(t_metadata);
        }
        break;
    case kTagH1: case kTagH2: case kTagH3: case kTagH4: case kTagH5: case kTagH6: case kTagBlockquote: case kTagDt:
    case kTagDd:
        EndParagraph(x);
        if (!p_tag.closing)
        {
            Begin(x, nullptr);
            if (Push(x, p_tag.id) && p_tag.id >= kTagH1 && p_tag.id <= kTagH6)
            {
                TsFieldCharacterStyle &s = x.Top();
                s.flags |= kTsFieldCharacterStyleHasTextSize | kTsFieldCharacterStyleHasTextStyle;
                s.text_size = s_heading_sizes[p_tag.id - kTagH1];
                s.text_style = s_heading_styles[p_tag.id - kTagH1];
            }
        }
        else
        {
            bool t_present = false;
            for (uint32_t i = 1; i < x.stack_count; i++)
                if (x.stack[i].tag == p_tag.id)
                    t_present = true;
            while (x.stack_count > 1)
            {
                uint32_t t_tag = x.stack[x.stack_count - 1].tag;
                Pop(x);
                if (t_tag == p_tag.id)
                    break;
            }
            (void)t_present;
        }
        break;
    case kTagBr:
    case kTagHr:
        if (!p_tag.closing)
        {
            FlushChars(x);
            TsParagraph *t_previous = LastParagraph(x);
            Begin(x, nullptr);
            TsParagraph *t_new = LastParagraph(x);
            if (t_previous != nullptr && t_new != nullptr && t_new != t_previous)
            {
                t_new->copyattrs(*t_previous);
                if (t_previous->getliststyle() != 0)
                    t_new->setliststyle(kTsParagraphListStyleSkip);
                t_new->setlistindex(0);
                t_new->cleanattrs();
            }
        }
        break;
    case kTagOl:
    case kTagUl:
        EndParagraph(x);
        if (!p_tag.closing)
        {
            if (x.list_depth < kMaxListDepth)
            {
                uint32_t t_style = p_tag.id == kTagOl ? kTsParagraphListStyleDecimal : kTsParagraphListStyleDisc;
                if (a[kAttrType].has_value)
                {
                    static const char *const s_types[9] = {"", "disc", "circle", "square", "1", "a", "A", "i", "I"};
                    for (uint32_t i = 0; i < 9; i++)
                        if (strcmp(a[kAttrType].Text(), s_types[i]) == 0)
                        {
                            t_style = i;
                            break;
                        }
                }
                int64_t t_start = 0;
                ReadNumberAttr(a[kAttrStart], 0, 65535, t_start);
                x.list_depth++;
                x.lists[x.list_depth].style = uint8_t(t_style);
                x.lists[x.list_depth].tag = p_tag.id;
                x.lists[x.list_depth].start = int32_t(t_start);
                x.in_item = false;
                x.item_paragraphs = 0;
            }
        }
        else
        {
            x.in_item = false;
            while (x.list_depth > 0)
            {
                uint32_t t_tag = x.lists[x.list_depth].tag;
                x.list_depth--;
                if (t_tag == p_tag.id)
                    break;
            }
        }
        break;
    case kTagLi:
        EndParagraph(x);
        if (!p_tag.closing)
        {
            x.in_item = true;
            int64_t t_value = 0;
            ReadNumberAttr(a[kAttrValue], 0, 65535, t_value);
            x.item_value = int32_t(t_value);
            x.item_paragraphs = 0;
        }
        else
            x.in_item = false;
        break;
    case kTagPre:
        if (!p_tag.closing)
        {
            x.preformatted = true;
            Push(x, kTagPre);
        }
        else
        {
            x.preformatted = false;
            PopInline(x);
        }
        break;
    case kTagImg:
        if (!p_tag.closing && Push(x, kTagImg))
        {
            TsFieldCharacterStyle &s = x.Top();
            TsStringRef t_source = nullptr;
            if (a[kAttrSrc].has_value && MakeString(a[kAttrSrc], t_source))
            {
                SetString(s.image_source, t_source);
                s.flags |= kTsFieldCharacterStyleHasImageSource;
            }
            char t_char = ' ';
            if (a[kAttrChar].has_value && a[kAttrChar].value.length != 0)
                t_char = a[kAttrChar].Text()[0];
            if (!Dropping(x))
            {
                // An image character in its own run, even when the byte is
                // one of the native set's upper half.
                AddNative(x, &t_char, 1);
            }
            while (x.stack_count > 1)
            {
                uint32_t t_tag = x.stack[x.stack_count - 1].tag;
                Pop(x);
                if (t_tag == kTagImg)
                    break;
            }
        }
        break;
    case kTagMeta:
        if (!p_tag.closing && !x.utf8_fixed)
        {
            // Only a meta tag that names a character set changes the
            // decoding: the other meta tags of a page (a generator's name,
            // a description, a date) leave it as it was.
            bool t_names_charset = a[kAttrCharset].has_value ||
                                   (a[kAttrContent].has_value && CaselessFind(a[kAttrContent].Text(), "charset"));
            bool t_utf8 = false;
            if (a[kAttrCharset].has_value && strstr(a[kAttrCharset].Text(), "utf-8") != nullptr)
                t_utf8 = true;
            if (a[kAttrContent].has_value && strstr(a[kAttrContent].Text(), "utf-8") != nullptr)
                t_utf8 = true;
            if (t_names_charset)
                x.utf8 = t_utf8;
        }
        break;
    default:
        break;
    }
}

void FreeTag(ParsedTag &x_tag)
{
    for (TagAttr &t_attr : x_tag.attrs)
    {
        t_attr.value.Free();
        t_attr.present = t_attr.has_value = false;
    }
}

// A line end given as a character reference: inside "pre" it ends the
// paragraph, elsewhere it adds one space after pending text.
void EntityLineEnd(HtmlImport &x)
{
    if (x.preformatted)
    {
        if (!x.needs_paragraph || x.pending.length != 0)
        {
            FlushChars(x);
            while (x.stack_count > 1)
                Pop(x);
        }
        Begin(x, nullptr);
    }
    else if (x.pending.length != 0 && !Dropping(x))
        AddNative(x, " ", 1);
}

// Whether the pending characters end with a space, so that a line end
// after them adds none.
bool PendingEndsWithSpace(const HtmlImport &x)
{
    if (x.pending.length == 0)
        return false;
    if (!x.pending_unicode)
        return x.pending.bytes[x.pending.length - 1] == ' ';
    unichar_t t_last;
    memcpy(&t_last, x.pending.bytes + x.pending.length - sizeof(unichar_t), sizeof(unichar_t));
    return t_last == ' ';
}

// The id of the tag whose name starts at [p_name] (after "<" or "</").
uint32_t TagAt(const char *p_name, const char *p_end)
{
    const char *s = p_name;
    while (s < p_end && !IsSpace(*s) && *s != '>' && *s != '/')
        s++;
    return LookupTag(p_name, uint32_t(s - p_name));
}

// Whether a line end just before [p_pos] ends the text of its paragraph:
// it comes before a block tag, or before closing inline tags that reach a
// block tag, a line end or the end of the input before any text.
// A line end between two words that a closing inline tag separates is
// the space between them.
bool LineEndEndsText(const char *p_pos, const char *p_end)
{
    const char *s = p_pos;
    while (s + 1 < p_end && s[0] == '<' && s[1] == '/')
    {
        uint32_t t_id = TagAt(s + 2, p_end);
        if (t_id != kTagNone && t_id < kHtmlInlineTag)
            return true;
        const char *t_close = static_cast<const char *>(memchr(s, '>', size_t(p_end - s)));
        if (t_close == nullptr)
            return true;
        s = t_close + 1;
    }
    if (s >= p_end || *s == '\r' || *s == '\n')
        return true;
    if (*s == '<' && s + 1 < p_end && s[1] != ' ')
    {
        uint32_t t_id = TagAt(s + 1, p_end);
        return t_id != kTagNone && t_id < kHtmlInlineTag;
    }
    return false;
}

// The name of an element whose content is not text ("style", "script")
// when an opening tag of one starts at [p_name], else null.
const char *RawContentTag(const char *p_name, const char *p_end)
{
    static const char *const s_names[2] = {"style", "script"};
    const char *s = p_name;
    while (s < p_end && !IsSpace(*s) && *s != '>' && *s != '/')
        s++;
    for (const char *t_name : s_names)
        if (CaselessEqual(p_name, uint32_t(s - p_name), t_name))
            return t_name;
    return nullptr;
}

// The position after the closing tag of [p_name] from [p_pos] on, or the
// end of the input when it is not closed.
const char *SkipRawContent(const char *p_pos, const char *p_end, const char *p_name)
{
    uint32_t t_length = uint32_t(strlen(p_name));
    for (const char *s = p_pos; s + 2 + t_length <= p_end; s++)
    {
        if (s[0] != '<' || s[1] != '/' || !CaselessEqual(s + 2, t_length, p_name))
            continue;
        const char *t_after = s + 2 + t_length;
        if (t_after < p_end && !IsSpace(*t_after) && *t_after != '>')
            continue;
        const char *t_close = static_cast<const char *>(memchr(t_after, '>', size_t(p_end - t_after)));
        return t_close != nullptr ? t_close + 1 : p_end;
    }
    return p_end;
}

void Scan(HtmlImport &x, const char *p_input, uint32_t p_count)
{
    const char *s = p_input;
    const char *t_end = p_input + p_count;
    // Line ends are ignored first in the input and after a known opening tag.
    bool t_ignore_line_end = true;
    ParsedTag t_tag{};
    while (s < t_end && !x.failed)
    {
        char c = *s;
        if (c == '\r' || c == '\n')
        {
            do
            {
                if (*s == '\r' && s + 1 < t_end && s[1] == '\n')
                    s += 2;
                else
                    s += 1;
            } while (!x.preformatted && s < t_end && (*s == '\r' || *s == '\n' || *s == ' ' || *s == '\t'));
            // Outside "pre" the spaces and tabs around line ends (the
            // indentation of wrapped lines) belong to the line end.
            bool t_ignored = t_ignore_line_end || s >= t_end ||
                             (x.preformatted ? s + 1 < t_end && s[0] == '<' && s[1] == '/' : LineEndEndsText(s, t_end));
            if (t_ignored)
                continue;
            if (x.preformatted)
            {
                if (!x.needs_paragraph || x.pending.length != 0)
                {
                    FlushChars(x);
                    while (x.stack_count > 1)
                        Pop(x);
                }
                Begin(x, nullptr);
            }
            else if (x.pending.length != 0 && !Dropping(x) && !PendingEndsWithSpace(x))
                AddNative(x, " ", 1);
            continue;
        }
        if ((c == '&' || c == '<') && s + 1 < t_end && s[1] != ' ')
        {
            if (c == '&')
            {
                uint32_t t_cp;
                const char *t_after;
                if (ParseEntity(s + 1, t_end, t_cp, t_after))
                {
                    // A line feed or paragraph separator never goes into a
                    // paragraph's text: it is a line end of the input.
                    if (t_cp == 0x0A || t_cp == 0x2029)
                        EntityLineEnd(x);
                    else
                        AppendUnicodeChar(x, t_cp);
                    s = t_after;
                }
                else
                {
                    AddNative(x, "&", 1);
                    s++;
                }
                t_ignore_line_end = false;
                continue;
            }
            const char *t_raw = s[1] != '/' ? RawContentTag(s + 1, t_end) : nullptr;
            const char *t_after;
            bool t_whole = ParseTag(x, s + 1, t_end, t_tag, t_after);
            if (!t_whole)
            {
                FreeTag(t_tag);
                break;
            }
            s = t_after;
            if (t_raw != nullptr)
            {
                // A style sheet or a script is not text of the page.
                FreeTag(t_tag);
                s = SkipRawContent(s, t_end, t_raw);
                continue;
            }
            if (t_tag.id != kTagNone)
                x.tags_seen = true;
            if (t_tag.id != kTagNone)
            {
                ActOnTag(x, t_tag);
                t_ignore_line_end = !t_tag.closing;
            }
            FreeTag(t_tag);
            continue;
        }
        // Text up to the next line end, or "&" or "<" before a non-space.
        const char *t_text = s;
        s++;
        while (s < t_end && *s != '\r' && *s != '\n' &&
               !((*s == '&' || *s == '<') && s + 1 < t_end && s[1] != ' '))
            s++;
        if (x.tags_seen && x.needs_paragraph && x.pending.length == 0 && !x.preformatted)
        {
            // White space between the blocks of a page (the indentation
            // other programs write) begins no paragraph.
            while (t_text < s && (*t_text == ' ' || *t_text == '\t'))
                t_text++;
            if (t_text == s)
                continue;
        }
        t_ignore_line_end = false;
        if (!x.utf8)
        {
            AddNative(x, t_text, uint32_t(s - t_text));
            continue;
        }
        const char *r = t_text;
        while (r < s)
        {
            const char *t_run = r;
            bool t_high = uint8_t(*r) >= 0x80;
            while (r < s && (uint8_t(*r) >= 0x80) == t_high)
                r++;
            if (t_high)
                AddUTF8(x, t_run, uint32_t(r - t_run));
            else
                AddNative(x, t_run, uint32_t(r - t_run));
        }
    }
    FreeTag(t_tag);
}

} // namespace

TsParagraph *TsFieldImportHtml(TsField *p_owner, const char *p_bytes, uint32_t p_count, bool p_utf8)
{
    HtmlImport x{};
    x.field = p_owner;
    x.needs_paragraph = true;
    x.utf8 = p_utf8;
    x.utf8_fixed = p_utf8;
    void *t_block = nullptr;
    if (!TsMemoryAllocate(16 * sizeof(StyleEntry), t_block))
        return nullptr;
    x.stack = static_cast<StyleEntry *>(t_block);
    x.stack_capacity = 16;
    memset(&x.stack[0], 0, sizeof(StyleEntry));
    x.stack_count = 1; // the base entry: tag 0, the empty style

    if (p_bytes != nullptr)
        Scan(x, p_bytes, p_count);

    FlushChars(x);
    PopInline(x);
    while (x.stack_count > 1)
        Pop(x);
    ReleaseStyle(x.pending_style);
    x.pending.Free();
    TsMemoryDeallocate(x.stack);
    if (x.failed)
    {
        TsFieldFreeParagraphList(x.paragraphs);
        return nullptr;
    }
    if (x.paragraphs == nullptr && !TsFieldImportParagraph(p_owner, x.paragraphs, nullptr))
        return nullptr;
    return x.paragraphs;
}

TsParagraph *TsFieldImportHtmlValue(TsField *p_owner, TsValueRef p_value)
{
    if (p_value != nullptr)
    {
        TsValueTypeCode t_type = TsValueGetTypeCode(p_value);
        if (t_type == kTsValueTypeCodeString || t_type == kTsValueTypeCodeName)
        {
            TsStringRef t_string = t_type == kTsValueTypeCodeName ? TsNameGetString(static_cast<TsNameRef>(p_value))
                                                                  : static_cast<TsStringRef>(p_value);
            if (TsStringIsNative(t_string))
            {
                uindex_t t_length = 0;
                const char_t *t_chars = TsStringGetNativeCharPtrAndLength(t_string, t_length);
                return TsFieldImportHtml(p_owner, reinterpret_cast<const char *>(t_chars), t_length, false);
            }
            char *t_utf8 = nullptr;
            uindex_t t_count = 0;
            if (!TsStringConvertToUTF8(t_string, t_utf8, t_count))
                return nullptr;
            TsParagraph *t_result = TsFieldImportHtml(p_owner, t_utf8, t_count, true);
            TsMemoryDeallocate(t_utf8);
            return t_result;
        }
        if (t_type == kTsValueTypeCodeData)
        {
            TsDataRef t_data = static_cast<TsDataRef>(p_value);
            return TsFieldImportHtml(p_owner, reinterpret_cast<const char *>(TsDataGetBytePtr(t_data)),
                                     TsDataGetLength(t_data), false);
        }
    }
    return TsFieldImportHtml(p_owner, nullptr, 0, false);
}
