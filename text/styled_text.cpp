// Styled-text arrays: field text as a sequence of paragraph arrays, each
// with its style array, metadata and runs (text with a run style array),
// written through the export walker, and paragraphs built back from such
// an array, forgiving of missing and ill-typed elements.

#include "text/text_exchange.h"

#include "objects/object_value_types.h"
#include "script/exec_context.h"
#include "startup/uidc.h"
#include "text/block.h"
#include "text/paragraph.h"
#include "text/paragraph_field.h"

#include <cstdio>
#include <cstring>

namespace
{

// The position of a word is its alignment code, so the order is fixed: StoreParagraphStyle indexes
// the table with the code taken from the style flags, and TsParagraph::fetchattrs turns a matched
// word back into its position. Code 2 is written as "right", and "right" is read as 2. Reordering
// the words would change the meaning of arrays already written.
const char *const s_text_align_words[4] = {"left", "center", "right", "justify"};

// Styled-text arrays nest paragraph sequences; deeper nesting is ignored so
// that a hostile array cannot exhaust the machine stack.
constexpr uint32_t kMaxSequenceNesting = 64;

// [SECTION] Export

struct StyledExport
{
    // Asks for nearly complete style arrays: most keys are then written even where the paragraph
    // or run has no setting of its own. The same choice is passed to the walker as
    // kTsFieldExportEffectiveAttributes.
    bool effective;
    // Sticky: once set it stays set. ExportStyledText then answers false, and
    // TsFieldExportStyledText drops the whole result instead of returning part of it.
    bool failed;
    TsArrayRef result;
    // The index last used. It starts at 0 and is raised at paragraph begin, so the first paragraph
    // is stored at 1.
    index_t paragraph_index;
    // Owned here between the begin and end events of a paragraph, null otherwise. If the walk ends
    // in between, TsFieldExportStyledText releases it, as it does runs and run.
    TsArrayRef paragraph;
    TsArrayRef runs;
    index_t run_index;
    // The run being built. It stays open after its own event so that a following line break can
    // still be added to its text; StoreCurrentRun puts it into runs when the next run or the
    // paragraph end arrives.
    TsArrayRef run;
};

// Takes over the caller's reference to p_value whether or not the store succeeds. A null p_value
// means that its maker failed, which is why calls such as Integer() and CString() can be passed
// straight in without a check of their own.
void Store(StyledExport &x, TsArrayRef p_array, const char *p_key, TsValueRef p_value)
{
    if (p_value == nullptr)
    {
        x.failed = true;
        return;
    }
    if (!TsArrayStoreValue(p_array, false, TsNAME(p_key), p_value))
        x.failed = true;
    TsValueRelease(p_value);
}

// Gives a new reference, or null on failure, which Store turns into the failed mark. CString and
// Color follow the same rule.
TsValueRef Integer(int32_t p_value)
{
    TsNumberRef t_number = nullptr;
    if (!TsNumberCreateWithInteger(p_value, t_number))
        return nullptr;
    return t_number;
}

TsValueRef CString(const char *p_text)
{
    TsStringRef t_string = nullptr;
    if (!TsStringCreateWithCString(p_text, t_string))
        return nullptr;
    return t_string;
}

TsValueRef Color(uint32_t p_pixel)
{
    char t_text[16];
    // Takes red from bits 16 to 23, green from 8 to 15 and blue from 0 to 7, so 0xFF8000 becomes
    // "255,128,0". The longest result, "255,255,255", needs 12 bytes with its terminator and fits
    // the buffer.
    snprintf(t_text, sizeof(t_text), "%u,%u,%u", (p_pixel >> 16) & 0xFF, (p_pixel >> 8) & 0xFF, p_pixel & 0xFF);
    return CString(t_text);
}

TsValueRef Boolean(bool p_value)
{
    // The constants are shared, so a reference is added here for Store to release.
    return TsValueRetain(p_value ? kTsTrue : kTsFalse);
}

TsValueRef Retained(TsStringRef p_string)
{
    // A null string becomes the empty string, so this never signals failure for a missing value.
    // Callers that want the key left out must test for null first, as StoreRunStyle does for links
    // and images.
    return TsValueRetain(p_string != nullptr ? p_string : kTsEmptyString);
}

// Builds the "style" array of the current paragraph. Keys guarded by "e ||" appear in effective
// mode whatever their flag says; the list keys and the background colour depend on their own flags
// in both modes, so their absence still tells the reader that nothing is set.
void StoreParagraphStyle(StyledExport &x, const TsFieldParagraphStyle &s)
{
    TsArrayRef t_style = nullptr;
    if (!TsArrayCreateMutable(t_style))
    {
        x.failed = true;
        return;
    }
    bool e = x.effective;
    uint32_t f = s.flags;
    // In effective mode the alignment bits are read even when the flag that marks them as set is
    // clear, so they must hold a valid code in that case too.
    if (e || (f & kTsFieldParagraphStyleHasTextAlign) != 0)
        Store(x, t_style, "textAlign",
              CString(s_text_align_words[(f & kTsFieldParagraphStyleTextAlignMask) >> kTsFieldParagraphStyleTextAlignShift]));
    uint32_t t_list_style = (f & kTsFieldParagraphStyleListStyleMask) >> kTsFieldParagraphStyleListStyleShift;
    // List style 0 counts as no list: the style, depth and list indent keys are then all left out,
    // even if the flag is set.
    if ((f & kTsFieldParagraphStyleHasListStyle) != 0 && t_list_style != 0)
    {
        Store(x, t_style, "listStyle", CString(TsParagraphListStyleToWord(t_list_style)));
        Store(x, t_style, "listDepth", Integer(int32_t(TsFieldParagraphStyleListDepth(f))));
        if ((f & kTsFieldParagraphStyleHasListIndent) != 0)
            Store(x, t_style, "listIndent", Integer(s.list_indent));
    }
    // The list indent flag suppresses firstIndent, in effective mode as well. An array therefore
    // does not carry both keys, which matters because fetchattrs would apply one after the other.
    if ((f & kTsFieldParagraphStyleHasListIndent) == 0 && (e || (f & kTsFieldParagraphStyleHasFirstIndent) != 0))
        Store(x, t_style, "firstIndent", Integer(s.first_indent));
    if (e || (f & kTsFieldParagraphStyleHasLeftIndent) != 0)
        Store(x, t_style, "leftIndent", Integer(s.left_indent));
    if (e || (f & kTsFieldParagraphStyleHasRightIndent) != 0)
        Store(x, t_style, "rightIndent", Integer(s.right_indent));
    if (e || (f & kTsFieldParagraphStyleHasSpaceAbove) != 0)
        Store(x, t_style, "spaceAbove", Integer(s.space_above));
    if (e || (f & kTsFieldParagraphStyleHasSpaceBelow) != 0)
        Store(x, t_style, "spaceBelow", Integer(s.space_below));
    if ((f & kTsFieldParagraphStyleHasListIndex) != 0)
        Store(x, t_style, "listIndex", Integer(s.list_index));
    // Stops are joined with commas, so 10 and 20 give "10,20". In effective mode a paragraph
    // without stops gets an empty string, which fetchattrs reads as no usable list and leaves the
    // stops alone.
    if (e || (f & kTsFieldParagraphStyleHasTabStops) != 0)
    {
        TsStringRef t_stops = nullptr;
        if (!TsStringCreateMutable(0, t_stops))
            x.failed = true;
        else
        {
            // The pointer is tested along with the count because effective mode comes here without
            // the tab stop flag being set.
            for (uint32_t i = 0; i < s.tab_stop_count && s.tab_stops != nullptr; i++)
                if (!TsStringAppendFormat(t_stops, i == 0 ? "%u" : ",%u", uint32_t(s.tab_stops[i])))
                    x.failed = true;
            TsStringRef t_copy = nullptr;
            if (TsStringCopyAndRelease(t_stops, t_copy))
                Store(x, t_style, "tabStops", t_copy);
            else
            {
                // A failed copy leaves the mutable string with us, so it has to be released here.
                TsValueRelease(t_stops);
                x.failed = true;
            }
        }
    }
    if ((f & kTsFieldParagraphStyleHasBackgroundColor) != 0)
        Store(x, t_style, "backgroundColor", Color(s.background_color));
    if (e || (f & kTsFieldParagraphStyleHasBorderColor) != 0)
        Store(x, t_style, "borderColor", Color(s.border_color));
    if (e || (f & kTsFieldParagraphStyleHasBorderWidth) != 0)
        Store(x, t_style, "borderWidth", Integer(s.border_width));
    if (e || (f & kTsFieldParagraphStyleHasPadding) != 0)
        Store(x, t_style, "padding", Integer(s.padding));
    // Two separate bits are involved: one says that the setting is present, the other holds its
    // value. A grid explicitly turned off is therefore written as false, while one that was not
    // set is left out unless effective mode asks for it. The vertical grid and dontWrap work the
    // same way.
    if (e || (f & kTsFieldParagraphStyleHasHGrid) != 0)
        Store(x, t_style, "hGrid", Boolean((f & kTsFieldParagraphStyleHGrid) != 0));
    if (e || (f & kTsFieldParagraphStyleHasVGrid) != 0)
        Store(x, t_style, "vGrid", Boolean((f & kTsFieldParagraphStyleVGrid) != 0));
    if (e || (f & kTsFieldParagraphStyleHasDontWrap) != 0)
        Store(x, t_style, "dontWrap", Boolean((f & kTsFieldParagraphStyleDontWrap) != 0));
    // Store takes over t_style, so it is not released here. The array is stored even if no key was
    // added.
    Store(x, x.paragraph, "style", t_style);
}

// Writes into x.run, so the run must already have been created. As with paragraphs, background
// colour, link, image and shift depend on their own flags even in effective mode.
void StoreRunStyle(StyledExport &x, const TsFieldCharacterStyle &c)
{
    TsArrayRef t_style = nullptr;
    if (!TsArrayCreateMutable(t_style))
    {
        x.failed = true;
        return;
    }
    bool e = x.effective;
    uint16_t f = c.flags;
    if (e || (f & kTsFieldCharacterStyleHasTextColor) != 0)
        Store(x, t_style, "textColor", Color(c.text_color));
    if ((f & kTsFieldCharacterStyleHasBackgroundColor) != 0)
        Store(x, t_style, "backgroundColor", Color(c.background_color));
    // The null test keeps the key out altogether; without it Retained would write an empty link.
    // The font below differs: a null font is written as an empty string.
    if ((f & kTsFieldCharacterStyleHasLinkText) != 0 && c.link_text != nullptr)
        Store(x, t_style, "linkText", Retained(c.link_text));
    if ((f & kTsFieldCharacterStyleHasImageSource) != 0 && c.image_source != nullptr)
        Store(x, t_style, "imageSource", Retained(c.image_source));
    if (e || (f & kTsFieldCharacterStyleHasTextFont) != 0)
        Store(x, t_style, "textFont", Retained(c.text_font != nullptr ? TsNameGetString(c.text_font) : nullptr));
    if (e || (f & kTsFieldCharacterStyleHasTextStyle) != 0)
    {
        // The style bits are turned into their text form, which AppendBlock parses back. If
        // formatting leaves t_text null, Store marks the export as failed.
        TsExecContext t_ctxt;
        TsInterfaceTextStyle t_record = {c.text_style};
        TsStringRef t_text = nullptr;
        TsInterfaceTextStyleFormat(t_ctxt, &t_record, t_text);
        Store(x, t_style, "textStyle", t_text);
    }
    if (e || (f & kTsFieldCharacterStyleHasTextSize) != 0)
        Store(x, t_style, "textSize", Integer(c.text_size));
    if ((f & kTsFieldCharacterStyleHasTextShift) != 0)
        Store(x, t_style, "textShift", Integer(c.text_shift));
    Store(x, x.run, "style", t_style);
}

// Does nothing when no run is open, so it can be called before the first run of a paragraph and at
// the end of a paragraph without runs.
void StoreCurrentRun(StyledExport &x)
{
    if (x.run == nullptr)
        return;
    // run_index was already raised when the run was created, so it is the run's own 1-based
    // position.
    if (!TsArrayStoreValueAtIndex(x.runs, x.run_index, x.run))
        x.failed = true;
    TsValueRelease(x.run);
    // Cleared so that the next line break opens a new run and the cleanup in
    // TsFieldExportStyledText does not release this one again.
    x.run = nullptr;
}

// Walker callback, with p_context pointing to the StyledExport. It relies on events in the order
// paragraph begin, then runs and line breaks, then paragraph end, since the arrays made at begin
// are filled by the middle events and handed over at the end.
bool ExportStyledText(void *p_context, TsFieldExportEventType p_event, const TsFieldExportEventData &p_data)
{
    StyledExport &x = *static_cast<StyledExport *>(p_context);
    switch (p_event)
    {
    case kTsFieldExportEventParagraphBegin:
        x.paragraph_index++;
        // If only the second array fails, the first stays in x and is released by
        // TsFieldExportStyledText after the walk.
        if (!TsArrayCreateMutable(x.paragraph) || !TsArrayCreateMutable(x.runs))
        {
            x.failed = true;
            return false;
        }
        if (p_data.has_paragraph_style || x.effective)
            StoreParagraphStyle(x, p_data.paragraph_style);
        // Metadata and the hidden mark are stored beside "style", not inside it. AppendParagraph
        // likewise takes metadata apart from the style array.
        if (p_data.has_paragraph_style && (p_data.paragraph_style.flags & kTsFieldParagraphStyleHasMetadata) != 0)
            Store(x, x.paragraph, "metadata", Retained(p_data.paragraph_style.metadata));
        // Only the hidden state is recorded; a visible paragraph has no such key.
        if ((p_data.paragraph_style.flags & kTsFieldParagraphStyleHidden) != 0)
            Store(x, x.paragraph, "hidden", Boolean(true));
        // Run numbering starts again in each paragraph; the index is raised before use, so the
        // first run is 1.
        x.run_index = 0;
        x.run = nullptr;
        break;
    case kTsFieldExportEventNativeRun:
    case kTsFieldExportEventUnicodeRun:
    {
        // The previous run must be stored before x.run is overwritten, or its text would be lost
        // and its reference leaked.
        StoreCurrentRun(x);
        x.run_index++;
        if (!TsArrayCreateMutable(x.run))
        {
            x.failed = true;
            return false;
        }
        TsStringRef t_text = nullptr;
        // Native and Unicode runs are handled alike, because the substring is taken from the
        // string itself and not from its bytes.
        if (!TsStringCopySubstring(p_data.text, p_data.range, t_text))
            x.failed = true;
        else
            Store(x, x.run, "text", t_text);
        const TsFieldCharacterStyle &c = p_data.character_style;
        if (p_data.has_character_style && (c.flags & kTsFieldCharacterStyleHasMetadata) != 0 && c.metadata != nullptr)
            Store(x, x.run, "metadata", Retained(c.metadata));
        if (p_data.has_character_style || x.effective)
            StoreRunStyle(x, c);
        break;
    }
    case kTsFieldExportEventLineBreak:
    {
        // A line break may come before the paragraph has a run. A run without a style is then
        // opened to hold it, and a later run event stores it as a run of its own.
        if (x.run == nullptr)
        {
            x.run_index++;
            if (!TsArrayCreateMutable(x.run))
            {
                x.failed = true;
                return false;
            }
        }
        TsValueRef t_value = nullptr;
        TsStringRef t_text = nullptr;
        if (TsArrayFetchValue(x.run, false, TsNAME("text"), t_value) &&
            TsValueGetTypeCode(t_value) == kTsValueTypeCodeString)
        {
            // The stored text is extended through a mutable copy, which then replaces it under the
            // same key. A run "ab" followed by two line breaks ends as "ab" with two 0x0B
            // characters.
            if (!TsStringMutableCopy(static_cast<TsStringRef>(t_value), t_text))
                t_text = nullptr;
        }
        else if (!TsStringCreateMutable(1, t_text))
            t_text = nullptr;
        TsStringRef t_done = nullptr;
        // A line break within a paragraph is written as 0x0B rather than a newline, because
        // ParseBlockArray starts a new paragraph at each '\n' and would split the text there.
        if (t_text == nullptr || !TsStringAppendNativeChar(t_text, 0x0B) || !TsStringCopyAndRelease(t_text, t_done))
        {
            if (t_text != nullptr)
                TsValueRelease(t_text);
            x.failed = true;
        }
        else
            Store(x, x.run, "text", t_done);
        break;
    }
    case kTsFieldExportEventParagraphEnd:
        // The last run has to go in before runs is handed to the paragraph, because Store gives up
        // our reference to runs.
        StoreCurrentRun(x);
        Store(x, x.paragraph, "runs", x.runs);
        // Store released the reference, so the pointer is cleared to keep the final cleanup from
        // releasing it a second time.
        x.runs = nullptr;
        if (!TsArrayStoreValueAtIndex(x.result, x.paragraph_index, x.paragraph))
            x.failed = true;
        TsValueRelease(x.paragraph);
        x.paragraph = nullptr;
        break;
    }
    // Store only sets the mark, so a failure anywhere in the event is reported here.
    return !x.failed;
}

// [SECTION] Build

struct StyledBuild
{
    // The field for which TsFieldImportParagraph makes the new paragraphs; fetchattrs uses this
    // struct without one.
    TsField *owner;
    // Head of a circular list, null until the first paragraph exists. list->prev() is therefore
    // the last paragraph, to which new runs are added.
    TsParagraph *list;
    // Shared by the conversions. Each helper that fails to convert calls IgnoreLastError, so that
    // one bad element does not show up as an error in a later step such as the textStyle parse.
    TsExecContext ctxt;
};

bool FetchElement(TsArrayRef p_array, const char *p_key, TsValueRef &r_value)
{
    // The value still belongs to the array: callers use it without releasing it.
    return TsArrayFetchValue(p_array, false, TsNAME(p_key), r_value);
}

bool IsArray(TsValueRef p_value)
{
    return p_value != nullptr && TsValueGetTypeCode(p_value) == kTsValueTypeCodeArray;
}

// Numbers and booleans fall to the default and count as present, so 0 and false are real settings,
// while an empty string means that nothing was given.
bool IsEmptyValue(TsValueRef p_value)
{
    if (p_value == nullptr)
        return true;
    switch (TsValueGetTypeCode(p_value))
    {
    case kTsValueTypeCodeNull:
        return true;
    case kTsValueTypeCodeString:
        return TsStringIsEmpty(static_cast<TsStringRef>(p_value));
    case kTsValueTypeCodeName:
        return TsNameIsEmpty(static_cast<TsNameRef>(p_value));
    case kTsValueTypeCodeArray:
        return TsArrayIsEmpty(static_cast<TsArrayRef>(p_value));
    case kTsValueTypeCodeData:
        return TsDataIsEmpty(static_cast<TsDataRef>(p_value));
    default:
        return false;
    }
}

// A string of the element; false when it is missing or does not convert.
bool FetchString(StyledBuild &x, TsArrayRef p_array, const char *p_key, TsStringRef &r_string)
{
    TsValueRef t_value = nullptr;
    // Arrays are refused before conversion. An empty string is accepted, unlike in FetchInteger
    // and FetchBoolean, so callers see the difference between empty and missing. On success the
    // caller must release r_string.
    if (!FetchElement(p_array, p_key, t_value) || IsArray(t_value))
        return false;
    if (!x.ctxt.ConvertToString(t_value, r_string))
    {
        x.ctxt.IgnoreLastError();
        return false;
    }
    return true;
}

// Converts through a real, limits it to the 32-bit range and cuts off the fraction: 12.9 gives 12,
// -3.7 gives -3 and 3000000000 gives 2147483647. On false r_value is left as it was.
bool FetchInteger(StyledBuild &x, TsArrayRef p_array, const char *p_key, int32_t &r_value)
{
    TsValueRef t_value = nullptr;
    if (!FetchElement(p_array, p_key, t_value) || IsArray(t_value) || IsEmptyValue(t_value))
        return false;
    double t_real;
    if (!x.ctxt.ConvertToReal(t_value, t_real))
    {
        x.ctxt.IgnoreLastError();
        return false;
    }
    // Only NaN differs from itself. Both limits below would let it through, and casting it to an
    // integer is undefined.
    if (t_real != t_real)
        return false;
    // The limits must come before the cast, which is undefined for a real outside the integer
    // range.
    if (t_real < -2147483648.0)
        t_real = -2147483648.0;
    if (t_real > 2147483647.0)
        t_real = 2147483647.0;
    r_value = int32_t(t_real);
    return true;
}

bool FetchBoolean(StyledBuild &x, TsArrayRef p_array, const char *p_key, bool &r_value)
{
    TsValueRef t_value = nullptr;
    if (!FetchElement(p_array, p_key, t_value) || IsArray(t_value) || IsEmptyValue(t_value))
        return false;
    TsBooleanRef t_boolean = nullptr;
    if (!x.ctxt.ConvertToBoolean(t_value, t_boolean))
    {
        x.ctxt.IgnoreLastError();
        return false;
    }
    r_value = t_boolean == kTsTrue;
    TsValueRelease(t_boolean);
    return true;
}

} // namespace

// Null, empty or unreadable text gives false and leaves r_pixel untouched. The pixel is read only
// after alloccolor has run.
bool TsFieldStyledTextParseColor(TsStringRef p_text, uint32_t &r_pixel)
{
    if (p_text == nullptr || TsStringIsEmpty(p_text))
        return false;
    TsColor t_color = {};
    if (!TsUIDC::parsecolor(p_text, t_color))
        return false;
    TsUIDC::alloccolor(t_color);
    r_pixel = t_color.pixel;
    return true;
}

namespace
{

// copy_element_as_color_if_non_empty: the element as a colour.
bool FetchColor(StyledBuild &x, TsArrayRef p_array, const char *p_key, TsColor &r_color)
{
    TsStringRef t_text = nullptr;
    if (!FetchString(x, p_array, p_key, t_text))
        return false;
    // An empty string is not a colour, so false is returned and the caller leaves the attribute
    // alone. On success alloccolor has already run, and callers can use r_color.pixel directly.
    bool t_ok = !TsStringIsEmpty(t_text) && TsUIDC::parsecolor(t_text, r_color);
    TsValueRelease(t_text);
    if (t_ok)
        TsUIDC::alloccolor(r_color);
    return t_ok;
}

TsParagraph *AppendParagraph(StyledBuild &x, TsArrayRef p_style, TsStringRef p_metadata, bool p_copy_previous)
{
    // Must be fetched before the import, since afterwards prev() is the new paragraph.
    TsParagraph *t_previous = x.list != nullptr ? x.list->prev() : nullptr;
    if (!TsFieldImportParagraph(x.owner, x.list, nullptr))
        return nullptr;
    TsParagraph *t_paragraph = x.list->prev();
    if (p_style != nullptr)
        t_paragraph->fetchattrs(p_style);
    if (p_metadata != nullptr)
        t_paragraph->setmetadata(p_metadata);
    // Copying applies only when neither style nor metadata is given. ParseBlockArray asks for it
    // when a newline splits a run, so that "a\nb" gives two paragraphs with the same attributes.
    if (p_style == nullptr && p_metadata == nullptr && p_copy_previous && t_previous != nullptr)
    {
        t_paragraph->copyattrs(*t_previous);
        // The list number belongs to the first paragraph only; copying it would repeat the same
        // number after each newline.
        t_paragraph->setlistindex(0);
    }
    t_paragraph->cleanattrs();
    return t_paragraph;
}

void AppendBlock(StyledBuild &x, TsParagraph *p_paragraph, TsArrayRef p_style, TsStringRef p_text,
                 TsStringRef p_metadata)
{
    // Empty text makes no block, so the style and metadata of an empty run have no effect. The
    // empty pieces around newlines rely on this.
    if (TsStringIsEmpty(p_text))
        return;
    TsBlock *t_block = p_paragraph->AppendText(p_text);
    if (t_block == nullptr)
        return;
    if (p_metadata != nullptr)
        t_block->SetMetadata(x.ctxt, p_metadata);
    if (p_style == nullptr)
        return;
    TsColor t_color = {};
    if (FetchColor(x, p_style, "textColor", t_color))
        t_block->setcolor(&t_color);
    if (FetchColor(x, p_style, "backgroundColor", t_color))
        t_block->setbackcolor(&t_color);
    int32_t t_integer;
    // The shift is limited to the 16-bit range before the cast: 40000 becomes 32767 instead of
    // wrapping to a negative value.
    if (FetchInteger(x, p_style, "textShift", t_integer))
        t_block->setshift(int16_t(t_integer < -32768 ? -32768 : t_integer > 32767 ? 32767 : t_integer));
    TsStringRef t_text = nullptr;
    if (FetchString(x, p_style, "textFont", t_text))
    {
        // Only the part before the first comma is used as the font, so "Serif,Bold" gives "Serif".
        // If the substring cannot be made, the full text is kept. The loop has to stop after the
        // cut, because t_length belongs to the old string.
        uindex_t t_length = TsStringGetLength(t_text);
        for (uindex_t i = 0; i < t_length; i++)
            if (TsStringGetCharAtIndex(t_text, i) == ',')
            {
                TsStringRef t_cut = nullptr;
                if (TsStringCopySubstring(t_text, TsRangeMake(0, i), t_cut))
                {
                    TsValueRelease(t_text);
                    t_text = t_cut;
                }
                break;
            }
        t_block->SetTextFont(x.ctxt, t_text);
        TsValueRelease(t_text);
    }
    if (FetchInteger(x, p_style, "textSize", t_integer))
    {
        // Limited to 0 to 65535, so a negative size becomes 0 instead of a huge unsigned number.
        uint32_t t_size = uint32_t(t_integer < 0 ? 0 : t_integer > 65535 ? 65535 : t_integer);
        t_block->SetTextSize(x.ctxt, &t_size);
    }
    if (FetchString(x, p_style, "textStyle", t_text))
    {
        TsInterfaceTextStyle t_record = {0};
        TsInterfaceTextStyleParse(x.ctxt, t_text, &t_record);
        // The style is applied only when no error is pending after the parse; otherwise the block
        // keeps the style it has. The error is then dropped so that the import goes on.
        if (!x.ctxt.HasError())
            t_block->SetTextStyle(x.ctxt, t_record.style);
        x.ctxt.IgnoreLastError();
        TsValueRelease(t_text);
    }
    if (FetchString(x, p_style, "linkText", t_text))
    {
        t_block->SetLinktext(x.ctxt, t_text);
        TsValueRelease(t_text);
    }
    if (FetchString(x, p_style, "imageSource", t_text))
    {
        t_block->SetImageSource(x.ctxt, t_text);
        TsValueRelease(t_text);
    }
}

// Accepts one run or a sequence of runs, and flattens nested sequences in order. Text goes into
// the last paragraph of x.list, so the caller must have made one. An empty array is treated as a
// run without text and adds nothing.
void ParseBlockArray(StyledBuild &x, TsArrayRef p_array, uint32_t p_depth)
{
    if (TsArrayIsSequence(p_array) && !TsArrayIsEmpty(p_array))
    {
        // Callers start at 0, so sequences at depths 0 to 63 are followed and one at depth 64 is
        // skipped.
        if (p_depth >= kMaxSequenceNesting)
            return;
        for (index_t i = 1; i <= index_t(TsArrayGetCount(p_array)); i++)
        {
            TsValueRef t_element = nullptr;
            if (!TsArrayFetchValueAtIndex(p_array, i, t_element))
                continue;
            TsArrayRef t_run = nullptr;
            // An element that does not convert is skipped and the rest are still read. The
            // converted array is a reference of ours, released after the call.
            if (!x.ctxt.ConvertToArray(t_element, t_run))
            {
                x.ctxt.IgnoreLastError();
                continue;
            }
            ParseBlockArray(x, t_run, p_depth + 1);
            TsValueRelease(t_run);
        }
        return;
    }
    TsValueRef t_value = nullptr;
    TsArrayRef t_style = nullptr;
    // Anything that converts to an array will do as a run style. If it does not convert, the text
    // is still added, without a style.
    if (FetchElement(p_array, "style", t_value) && !IsEmptyValue(t_value))
        if (!x.ctxt.ConvertToArray(t_value, t_style))
        {
            x.ctxt.IgnoreLastError();
            t_style = nullptr;
        }
    TsStringRef t_metadata = nullptr;
    if (FetchElement(p_array, "metadata", t_value) && !IsEmptyValue(t_value) && !FetchString(x, p_array, "metadata", t_metadata))
        t_metadata = nullptr;
    TsStringRef t_text = nullptr;
    // "text" wins when it holds a usable value; "unicodeText" is looked at only when "text" is
    // missing, empty or an array.
    bool t_have_text = FetchElement(p_array, "text", t_value) && !IsEmptyValue(t_value) && !IsArray(t_value);
    if (t_have_text)
        t_have_text = FetchString(x, p_array, "text", t_text);
    else if (FetchElement(p_array, "unicodeText", t_value) && !IsEmptyValue(t_value) && !IsArray(t_value))
        t_have_text = FetchString(x, p_array, "unicodeText", t_text);
    if (t_have_text && x.list != nullptr)
    {
        uindex_t t_length = TsStringGetLength(t_text);
        uindex_t t_from = 0;
        TsParagraph *t_paragraph = x.list->prev();
        // Runs one step past the end so that the last piece is added as well. For "ab\ncd" it adds
        // "ab" at i = 2, starts a paragraph, sets t_from to 3 and adds "cd" at i = 5. A newline at
        // the very end leaves an empty paragraph after it.
        for (uindex_t i = 0; i <= t_length; i++)
        {
            if (i < t_length && TsStringGetCharAtIndex(t_text, i) != '\n')
                continue;
            TsStringRef t_piece = nullptr;
            if (TsStringCopySubstring(t_text, TsRangeMake(t_from, i - t_from), t_piece))
            {
                AppendBlock(x, t_paragraph, t_style, t_piece, t_metadata);
                TsValueRelease(t_piece);
            }
            if (i < t_length)
            {
                TsParagraph *t_next = AppendParagraph(x, nullptr, nullptr, true);
                // Without a new paragraph the rest of the text is dropped, but the releases below
                // still have to run.
                if (t_next == nullptr)
                    break;
                t_paragraph = t_next;
            }
            t_from = i + 1;
        }
    }
    if (t_text != nullptr)
        TsValueRelease(t_text);
    if (t_metadata != nullptr)
        TsValueRelease(t_metadata);
    if (t_style != nullptr)
        TsValueRelease(t_style);
}

// An element may be a nested sequence, a paragraph array with "runs", or a loose run. Loose runs
// in a row share one paragraph, and a loose run after a paragraph array starts a new one: run,
// run, paragraph array, run gives three paragraphs.
void ParseStyledTextArray(StyledBuild &x, TsArrayRef p_array, bool p_new_paragraph, uint32_t p_depth)
{
    // A nested call receives the current value but does not pass its changes back, so the flag of
    // this level stays as it was before the nested sequence.
    bool t_new_paragraph = p_new_paragraph;
    for (index_t i = 1; i <= index_t(TsArrayGetCount(p_array)); i++)
    {
        TsValueRef t_element = nullptr;
        if (!TsArrayFetchValueAtIndex(p_array, i, t_element) || !IsArray(t_element))
            continue;
        TsArrayRef t_array = static_cast<TsArrayRef>(t_element);
        if (TsArrayIsSequence(t_array) && !TsArrayIsEmpty(t_array))
        {
            if (p_depth < kMaxSequenceNesting)
                ParseStyledTextArray(x, t_array, t_new_paragraph, p_depth + 1);
            continue;
        }
        TsValueRef t_runs = nullptr;
        bool t_has_runs = FetchElement(t_array, "runs", t_runs) && t_runs != nullptr;
        if (t_has_runs)
        {
            // A sequence, an empty array or an empty value counts as runs, the last two giving a
            // paragraph without text. With anything else, such as a non-empty string, the whole
            // element is skipped.
            bool t_paragraph = IsArray(t_runs)
                                   ? (TsArrayIsEmpty(static_cast<TsArrayRef>(t_runs)) ||
                                      TsArrayIsSequence(static_cast<TsArrayRef>(t_runs)))
                                   : IsEmptyValue(t_runs);
            if (!t_paragraph)
                continue;
            TsValueRef t_style_value = nullptr;
            TsArrayRef t_style = nullptr;
            // This style is borrowed from the array and must not be released, unlike t_metadata,
            // which FetchString returns as a reference of ours.
            if (FetchElement(t_array, "style", t_style_value) && IsArray(t_style_value))
                t_style = static_cast<TsArrayRef>(t_style_value);
            TsStringRef t_metadata = nullptr;
            TsValueRef t_metadata_value = nullptr;
            if (FetchElement(t_array, "metadata", t_metadata_value) && !FetchString(x, t_array, "metadata", t_metadata))
                t_metadata = nullptr;
            // Passes false because a paragraph array describes itself: without a style it does not
            // inherit from the paragraph before.
            TsParagraph *t_paragraph_made = AppendParagraph(x, t_style, t_metadata, false);
            if (t_metadata != nullptr)
                TsValueRelease(t_metadata);
            if (t_paragraph_made == nullptr)
                return;
            if (IsArray(t_runs))
            {
                TsArrayRef t_run_list = static_cast<TsArrayRef>(t_runs);
                for (index_t r = 1; r <= index_t(TsArrayGetCount(t_run_list)); r++)
                {
                    TsValueRef t_run = nullptr;
                    // Unlike ParseBlockArray, this list takes only elements that already are
                    // arrays. Nesting is counted afresh from 0 for each run.
                    if (TsArrayFetchValueAtIndex(t_run_list, r, t_run) && IsArray(t_run))
                        ParseBlockArray(x, static_cast<TsArrayRef>(t_run), 0);
                }
            }
            t_new_paragraph = true;
            continue;
        }
        // The test of x.list covers a flag that is false while no paragraph exists, since
        // ParseBlockArray ignores text when the list is null.
        if (t_new_paragraph || x.list == nullptr)
        {
            if (AppendParagraph(x, nullptr, nullptr, false) == nullptr)
                return;
            t_new_paragraph = false;
        }
        ParseBlockArray(x, t_array, 0);
    }
}

} // namespace

// Exports the range into r_array and returns false if any step failed. The array is built by
// ExportStyledText during the walk.
bool TsFieldExportStyledText(TsParagraph *p_first, int32_t p_start, int32_t p_finish, bool p_formatted,
                             bool p_effective, const TsFieldExportDefaults *p_defaults, TsArrayRef &r_array)
{
    StyledExport x;
    // The zeroing matters: the cleanup after the walk tests the pointers, and both indexes must
    // start at 0 for the numbering to begin at 1.
    memset(&x, 0, sizeof(x));
    x.effective = p_effective;
    if (!TsArrayCreateMutable(x.result))
        return false;
    uint32_t t_flags = kTsFieldExportParagraphEvents | kTsFieldExportRunEvents | kTsFieldExportParagraphAttributes |
                       kTsFieldExportCharacterAttributes;
    if (p_formatted)
        t_flags |= kTsFieldExportLineEvents;
    if (p_effective)
        t_flags |= kTsFieldExportEffectiveAttributes;
    // Success is judged by x.failed after the walk, not by a result of the call.
    TsFieldExportWalk(t_flags, p_first, p_start, p_finish, p_defaults, ExportStyledText, &x);
    // These three are set only if the walk stopped inside a paragraph; the paragraph end event
    // clears them.
    if (x.run != nullptr)
        TsValueRelease(x.run);
    if (x.runs != nullptr)
        TsValueRelease(x.runs);
    if (x.paragraph != nullptr)
        TsValueRelease(x.paragraph);
    if (x.failed)
    {
        TsValueRelease(x.result);
        return false;
    }
    return TsArrayCopyAndRelease(x.result, r_array);
}

// Returns a circular paragraph list for the caller, or null when the value is not a sequence or no
// element in it gave a paragraph. If a paragraph cannot be made partway, the ones built so far are
// still returned.
TsParagraph *TsFieldImportStyledText(TsField *p_owner, TsArrayRef p_array)
{
    if (p_array == nullptr || !TsArrayIsSequence(p_array))
        return nullptr;
    StyledBuild x;
    x.owner = p_owner;
    x.list = nullptr;
    ParseStyledTextArray(x, p_array, true, 0);
    return x.list;
}

// [SECTION] Paragraph attributes from a style array

void TsParagraph::fetchattrs(TsArrayRef p_array)
{
    // Only the context is used here; the fetch helpers do not touch owner or list. An attribute
    // whose element is missing or unreadable is left as it is.
    StyledBuild x;
    x.owner = nullptr;
    x.list = nullptr;
    TsStringRef t_text = nullptr;
    int32_t t_integer;
    bool t_boolean;

    // textAlign and listStyle are written as words and read as words or
    // as their numbers.
    if (FetchString(x, p_array, "textAlign", t_text))
    {
        // 4 stands for no match, as valid codes are 0 to 3. Words are compared without regard to
        // case, then the value is tried as a number, so "Right" and 2 both give code 2.
        uint32_t t_align = 4;
        for (uint32_t i = 0; i < 4; i++)
            if (TsStringIsEqualToCString(t_text, s_text_align_words[i], kTsUnicodeCompareOptionCaseless))
                t_align = i;
        TsValueRelease(t_text);
        if (t_align == 4 && FetchInteger(x, p_array, "textAlign", t_integer) && t_integer >= 0 && t_integer <= 3)
            t_align = uint32_t(t_integer);
        if (t_align < 4)
        {
            // The setter takes the field-flag form of the code.
            uint32_t t_flags = t_align << kTsFieldFlagTextAlignShift;
            SetTextAlign(x.ctxt, &t_flags);
        }
    }
    if (FetchString(x, p_array, "listStyle", t_text))
    {
        uint32_t t_style = 0;
        bool t_known = TsParagraphListStyleFromWord(t_text, t_style);
        TsValueRelease(t_text);
        // The number is tried only when the word is unknown, and one outside 0 to
        // kTsParagraphListStyleSkip leaves the list style alone.
        if (!t_known && FetchInteger(x, p_array, "listStyle", t_integer) && t_integer >= 0 &&
            t_integer <= kTsParagraphListStyleSkip)
        {
            t_style = uint32_t(t_integer);
            t_known = true;
        }
        if (t_known)
            SetListStyle(x.ctxt, &t_style);
    }
    if (FetchInteger(x, p_array, "listDepth", t_integer))
    {
        // The depth is limited to 1 to 16, so 0 becomes 1 and 40 becomes 16.
        uint32_t t_depth = uint32_t(t_integer < 1 ? 1 : t_integer > 16 ? 16 : t_integer);
        SetListDepth(x.ctxt, &t_depth);
    }
    if (FetchInteger(x, p_array, "listIndent", t_integer))
        SetListIndent(x.ctxt, &t_integer);
    if (FetchInteger(x, p_array, "firstIndent", t_integer))
        SetFirstIndent(x.ctxt, &t_integer);
    if (FetchInteger(x, p_array, "leftIndent", t_integer))
        SetLeftIndent(x.ctxt, &t_integer);
    if (FetchInteger(x, p_array, "rightIndent", t_integer))
        SetRightIndent(x.ctxt, &t_integer);
    if (FetchInteger(x, p_array, "spaceAbove", t_integer))
        SetSpaceAbove(x.ctxt, &t_integer);
    if (FetchInteger(x, p_array, "spaceBelow", t_integer))
        SetSpaceBelow(x.ctxt, &t_integer);
    // A list index of 0 or less is ignored, not raised to 1.
    if (FetchInteger(x, p_array, "listIndex", t_integer) && t_integer > 0)
    {
        uint32_t t_index = uint32_t(t_integer);
        SetListIndex(x.ctxt, &t_index);
    }
    if (FetchString(x, p_array, "tabStops", t_text))
    {
        // Comma-separated positions; a list with an item that is not a
        // number is ignored.
        uindex_t t_length = TsStringGetLength(t_text);
        uint16_t t_stops[256];
        uint16_t t_count = 0;
        // An empty string is no list at all, so existing tab stops are kept instead of being
        // cleared.
        bool t_good = t_length != 0;
        uindex_t t_from = 0;
        // Goes one step past the end to read the last item. For "10,20" it parses two characters
        // at offset 0 when i is 2, and two at offset 3 when i is 5.
        for (uindex_t i = 0; i <= t_length && t_good; i++)
        {
            if (i < t_length && TsStringGetCharAtIndex(t_text, i) != ',')
                continue;
            TsNumberRef t_number = nullptr;
            // More than 256 items reject the whole list, like a bad number does; the setter is not
            // given a partial one.
            if (t_count == 256 || !TsNumberParseOffset(t_text, t_from, i - t_from, t_number))
                t_good = false;
            else
            {
                double t_value = TsNumberFetchAsReal(t_number);
                TsValueRelease(t_number);
                // Written as a negated range test so that NaN is rejected too. Fractions are cut
                // off: 12.7 becomes 12.
                if (!(t_value >= 0 && t_value <= 65535))
                    t_good = false;
                else
                    t_stops[t_count++] = uint16_t(t_value);
            }
            t_from = i + 1;
        }
        TsValueRelease(t_text);
        if (t_good)
            SetTabStops(x.ctxt, t_stops, t_count, false);
    }
    TsColor t_color = {};
    if (FetchColor(x, p_array, "backgroundColor", t_color))
    {
        uint32_t t_pixel = t_color.pixel;
        SetBackColor(x.ctxt, &t_pixel);
    }
    if (FetchColor(x, p_array, "borderColor", t_color))
    {
        uint32_t t_pixel = t_color.pixel;
        SetBorderColor(x.ctxt, &t_pixel);
    }
    if (FetchInteger(x, p_array, "borderWidth", t_integer))
    {
        // Limited to 0 to 255, so 300 becomes 255; padding below has the same range.
        uint32_t t_width = uint32_t(t_integer < 0 ? 0 : t_integer > 255 ? 255 : t_integer);
        SetBorderWidth(x.ctxt, &t_width);
    }
    if (FetchInteger(x, p_array, "padding", t_integer))
    {
        uint32_t t_padding = uint32_t(t_integer < 0 ? 0 : t_integer > 255 ? 255 : t_integer);
        SetPadding(x.ctxt, &t_padding);
    }
    // The setter is called for false as well, so an array can turn a setting off explicitly; only
    // a missing or empty element leaves it alone.
    if (FetchBoolean(x, p_array, "hGrid", t_boolean))
        SetHGrid(x.ctxt, &t_boolean);
    if (FetchBoolean(x, p_array, "vGrid", t_boolean))
        SetVGrid(x.ctxt, &t_boolean);
    if (FetchBoolean(x, p_array, "dontWrap", t_boolean))
        SetDontWrap(x.ctxt, &t_boolean);
}
