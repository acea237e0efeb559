// The field's property table and its accessors: the flags, margins and
// indent, scrolling and scrollbars, list behaviour, the cursor movement and
// text direction, the text of a card in its forms, the label, hilited
// lines, tab stops, widths and alignments, and the object setters the
// field overrides to lay its text out again.

#include "text/field.h"

#include "objects/card_data.h"
#include "objects/object_globals.h"
#include "objects/rings.h"
#include "script/error_codes.h"
#include "script/property_codes.h"
#include "text/paragraph.h"
#include "text/field_chunk_thunks.h"

#include <vector>

// [SECTION] Row thunks

template <typename A, void (TsField::*F)(TsExecContext &, A &)>
static void TsFieldGetThunk(TsExecContext &ctxt, void *p_target, typename TsPropertyOut<A>::type r_value)
{
    (static_cast<TsField *>(static_cast<TsObjectPtr *>(p_target)->object)->*F)(ctxt, TsPropertyOut<A>::get(r_value));
}

// Counterpart of TsFieldGetThunk for writing. The method is a template argument, so each property
// gets its own plain function and no method pointer has to be stored in the row. The static_cast
// from the target's object to TsField is unchecked: a row using this thunk may only be reached
// with a field as its target.
template <typename A, void (TsField::*F)(TsExecContext &, A)>
static void TsFieldSetThunk(TsExecContext &ctxt, void *p_target, typename TsPropertyIn<A>::type p_value)
{
    (static_cast<TsField *>(static_cast<TsObjectPtr *>(p_target)->object)->*F)(ctxt, TsPropertyIn<A>::get(p_value));
}

// Variant for properties that depend on a card: the target's part_id is handed on as the method's
// second argument. GetText uses it this way to find the text of the card asked for, where the
// plain thunk would lose the id.
template <typename A, void (TsField::*F)(TsExecContext &, uint32_t, A &)>
static void TsFieldPartGetThunk(TsExecContext &ctxt, void *p_target, typename TsPropertyOut<A>::type r_value)
{
    TsObjectPtr *t_target = static_cast<TsObjectPtr *>(p_target);
    (static_cast<TsField *>(t_target->object)->*F)(ctxt, t_target->part_id, TsPropertyOut<A>::get(r_value));
}

// Writes through the same part_id as TsFieldPartGetThunk, so a row that pairs the two reads and
// writes the text of the same card.
template <typename A, void (TsField::*F)(TsExecContext &, uint32_t, A)>
static void TsFieldPartSetThunk(TsExecContext &ctxt, void *p_target, typename TsPropertyIn<A>::type p_value)
{
    TsObjectPtr *t_target = static_cast<TsObjectPtr *>(p_target);
    (static_cast<TsField *>(t_target->object)->*F)(ctxt, t_target->part_id, TsPropertyIn<A>::get(p_value));
}

// The cast to TsPropertyThunk drops the real signature, so the compiler can't check that a row's
// property type fits m_type. Whoever adds or changes a row has to keep the two in step, since
// calling a function through the wrong signature is undefined behaviour.
#define TS_FIELD_GETTER(m_type, m_method)                                                                          \
    reinterpret_cast<TsPropertyThunk>(&TsFieldGetThunk<m_type, &TsField::m_method>)
#define TS_FIELD_SETTER(m_type, m_method)                                                                          \
    reinterpret_cast<TsPropertyThunk>(&TsFieldSetThunk<m_type, &TsField::m_method>)
// For methods that take a part id after the context. A method without that parameter doesn't match
// the template and fails to compile here, so a mix-up of the plain and part macros shows at build
// time.
#define TS_FIELD_PART_GETTER(m_type, m_method)                                                                     \
    reinterpret_cast<TsPropertyThunk>(&TsFieldPartGetThunk<m_type, &TsField::m_method>)
#define TS_FIELD_PART_SETTER(m_type, m_method)                                                                     \
    reinterpret_cast<TsPropertyThunk>(&TsFieldPartSetThunk<m_type, &TsField::m_method>)

// [SECTION] Type information

static const TsExecEnumTypeElementInfo kTsFieldStyleElements[] = {
    {"scrolling", kTsFieldStyleScrolling, false},     {"rectangle", kTsFieldStyleRectangle, false},
    {"transparent", kTsFieldStyleTransparent, false}, {"shadow", kTsFieldStyleShadow, false},
    {"opaque", kTsFieldStyleOpaque, false},
};
// The 5 is written by hand and has to equal the number of entries in kTsFieldStyleElements. A name
// added to the array without raising it would lie outside the stated count.
const TsExecEnumTypeInfo kTsInterfaceFieldStyleTypeInfo = {"Interface.FieldStyle", 5, kTsFieldStyleElements};

static const TsExecEnumTypeElementInfo kTsFieldCursorMovementElements[] = {
    {"default", kTsFieldCursorMovementDefault, false},
    {"visual", kTsFieldCursorMovementVisual, false},
    {"logical", kTsFieldCursorMovementLogical, false},
};
// The 3 must follow the length of kTsFieldCursorMovementElements, as with the style names above.
const TsExecEnumTypeInfo kTsInterfaceFieldCursorMovementTypeInfo = {"Interface.FieldCursorMovement", 3,
                                                                    kTsFieldCursorMovementElements};

static const TsExecEnumTypeElementInfo kTsFieldTextDirectionElements[] = {
    {"auto", kTsFieldTextDirectionAuto, false},
    {"ltr", kTsFieldTextDirectionLTR, false},
    {"rtl", kTsFieldTextDirectionRTL, false},
};
// Again a hand-kept count, here of kTsFieldTextDirectionElements.
const TsExecEnumTypeInfo kTsInterfaceTextDirectionTypeInfo = {"Interface.TextDirection", 3,
                                                              kTsFieldTextDirectionElements};

// Tab alignments: "left" 0, "center" 1, "right" 2, and "justify" 3 (read,
// never set).
static const char *const kTsFieldTabAlignNames[] = {"left", "center", "right", "justify"};

// Turns a comma-separated list of names into an array of codes: "left,right" becomes count 2 with
// {0, 2}. Case is ignored but spaces are not trimmed, so "left, right" fails on " right". One bad
// item fails the whole list. Empty text is valid and means no alignments.
static void TsInterfaceFieldTabAlignmentsParse(TsExecContext &ctxt, TsStringRef p_text, void *r_record)
{
    TsInterfaceFieldTabAlignments &r_value = *static_cast<TsInterfaceFieldTabAlignments *>(r_record);
    // The record is made empty before anything can fail, so the error returns from a bad item
    // leave a count of 0 and a null array.
    r_value.count = 0;
    r_value.alignments = nullptr;
    uindex_t t_length = TsStringGetLength(p_text);
    if (t_length == 0)
        return;
    std::vector<int32_t> t_values;
    uindex_t t_from = 0;
    for (;;)
    {
        // Finds the end of the item that starts at t_from: the next comma, or the end of the text.
        // Two commas in a row give an empty item, which matches no name and is refused below.
        uindex_t t_end = t_from;
        while (t_end < t_length && TsStringGetCharAtIndex(p_text, t_end) != ',')
            t_end++;
        TsStringRef t_item = nullptr;
        if (!TsStringCopySubstring(p_text, TsRangeMake(t_from, t_end - t_from), t_item))
        {
            ctxt.SetExecStat(ES_ERROR);
            return;
        }
        int32_t t_value = -1;
        // Stops at 3, before "justify", because that name may be written out but not read in.
        for (int32_t i = 0; i < 3; i++)
            if (TsStringIsEqualToCString(t_item, kTsFieldTabAlignNames[i], kTsUnicodeCompareOptionCaseless))
                t_value = i;
        // Released before the result is tested, so the error path and the normal path both let go
        // of the item.
        TsValueRelease(t_item);
        if (t_value < 0)
        {
            ctxt.SetExecStat(ES_ERROR);
            return;
        }
        t_values.push_back(t_value);
        // The last item ends at the text's length. With "left," the first item ends at 4 while the
        // length is 5, so the loop goes round once more, finds an empty item and fails: a trailing
        // comma is an error.
        if (t_end >= t_length)
            break;
        t_from = t_end + 1;
    }
    // The codes are gathered in a vector first because the number of items isn't known until the
    // text has been walked. At least one item has been stored by this point.
    if (!TsMemoryNewArray(uindex_t(t_values.size()), r_value.alignments))
    {
        ctxt.SetExecStat(ES_ERROR);
        return;
    }
    for (size_t i = 0; i < t_values.size(); i++)
        r_value.alignments[i] = t_values[i];
    // The count is set last, so a failed allocation above still leaves it at 0.
    r_value.count = uindex_t(t_values.size());
}

// Reverse of the parser: {0, 2} becomes "left,right", and a count of 0 gives an empty string. It
// also accepts 3, written as "justify", which the parser would not take back.
static void TsInterfaceFieldTabAlignmentsFormat(TsExecContext &ctxt, const void *p_record, TsStringRef &r_text)
{
    const TsInterfaceFieldTabAlignments &t_value = *static_cast<const TsInterfaceFieldTabAlignments *>(p_record);
    TsStringRef t_text = nullptr;
    if (!TsStringCreateMutable(0, t_text))
    {
        ctxt.SetExecStat(ES_ERROR);
        return;
    }
    for (uindex_t i = 0; i < t_value.count; i++)
    {
        int32_t t_align = t_value.alignments[i];
        // The range test must come before the append, as the code is used as an index into the
        // four names. Only the first item goes without a leading comma.
        if (t_align < 0 || t_align > 3 ||
            !TsStringAppendFormat(t_text, i == 0 ? "%s" : ",%s", kTsFieldTabAlignNames[t_align]))
        {
            // The half-built text is dropped here, so r_text is not assigned when an item fails.
            TsValueRelease(t_text);
            ctxt.SetExecStat(ES_ERROR);
            return;
        }
    }
    if (!TsStringCopyAndRelease(t_text, r_text))
        ctxt.SetExecStat(ES_ERROR);
}

static void TsInterfaceFieldTabAlignmentsFree(TsExecContext &, void *p_record)
{
    TsInterfaceFieldTabAlignments &x_value = *static_cast<TsInterfaceFieldTabAlignments *>(p_record);
    // Frees the array made by the parser or by GetTabAlignments, then puts the record back to the
    // empty state the parser starts from, so no stale pointer or count stays behind.
    TsMemoryDeleteArray(x_value.alignments);
    x_value.alignments = nullptr;
    x_value.count = 0;
}

// Ties the record's size to the functions that read, write and free it. They take the record as an
// untyped pointer, so the size and all three functions have to refer to the same struct.
const TsExecCustomTypeInfo kTsInterfaceFieldTabAlignmentsTypeInfo = {
    "Interface.FieldTabAlignments", sizeof(TsInterfaceFieldTabAlignments), TsInterfaceFieldTabAlignmentsParse,
    TsInterfaceFieldTabAlignmentsFormat, TsInterfaceFieldTabAlignmentsFree};

// [SECTION] The table

template <typename A, void (TsField::*F)(TsExecContext &, uindex_t &, A *&)>
static void TsFieldListGetThunk(TsExecContext &ctxt, void *p_target, uindex_t &r_count, A *&r_values)
{
    (static_cast<TsField *>(static_cast<TsObjectPtr *>(p_target)->object)->*F)(ctxt, r_count, r_values);
}

// List values travel as a count and a plain array instead of one value, so these thunks need no
// TsPropertyIn or TsPropertyOut conversion. The array is const: a setter has to copy what it wants
// to keep, as settabstops does.
template <typename A, void (TsField::*F)(TsExecContext &, uindex_t, const A *)>
static void TsFieldListSetThunk(TsExecContext &ctxt, void *p_target, uindex_t p_count, const A *p_values)
{
    (static_cast<TsField *>(static_cast<TsObjectPtr *>(p_target)->object)->*F)(ctxt, p_count, p_values);
}

// Same unchecked cast as TS_FIELD_GETTER. m_type is the element type, so a list of unsigned
// numbers uses uint32_t even where the field itself stores 16-bit values, as it does for tab
// stops.
#define TS_FIELD_LIST_GETTER(m_type, m_method)                                                                     \
    reinterpret_cast<TsPropertyThunk>(&TsFieldListGetThunk<m_type, &TsField::m_method>)
#define TS_FIELD_LIST_SETTER(m_type, m_method)                                                                     \
    reinterpret_cast<TsPropertyThunk>(&TsFieldListSetThunk<m_type, &TsField::m_method>)
// Builds a whole row from one name by pasting Get and Set in front of it, so a property using this
// macro needs both methods with exactly matching names. A read-only flag has to be written out as
// a full row.
#define TS_FIELD_BOOL(m_id, m_name)                                                                                \
    {m_id, false, kTsPropertyTypeBool, nullptr, TS_FIELD_GETTER(bool, Get##m_name), TS_FIELD_SETTER(bool, Set##m_name), false, false, 0}

// The rows of the field and of a card's text.
const TsPropertyInfo TsField::kProperties[] = {
    TS_FIELD_BOOL(kTsPropertyAutoTab, AutoTab),
    TS_FIELD_BOOL(kTsPropertyDontSearch, DontSearch),
    TS_FIELD_BOOL(kTsPropertyDontWrap, DontWrap),
    TS_FIELD_BOOL(kTsPropertyFixedLineHeight, FixedHeight),
    TS_FIELD_BOOL(kTsPropertyLockText, LockText),
    TS_FIELD_BOOL(kTsPropertySharedText, SharedText),
    TS_FIELD_BOOL(kTsPropertyShowLines, ShowLines),
    TS_FIELD_BOOL(kTsPropertyHGrid, HGrid),
    TS_FIELD_BOOL(kTsPropertyVGrid, VGrid),
    {kTsPropertyStyle, false, kTsPropertyTypeEnum, &kTsInterfaceFieldStyleTypeInfo, TS_FIELD_GETTER(int32_t, GetStyle), TS_FIELD_SETTER(int32_t, SetStyle), false, false, 0},
    TS_FIELD_BOOL(kTsPropertyAutoHilite, AutoHilite),
    TS_FIELD_BOOL(kTsPropertyAutoArm, AutoArm),
    {kTsPropertyFirstIndent, false, kTsPropertyTypeInt16, nullptr, TS_FIELD_GETTER(int32_t, GetFirstIndent), TS_FIELD_SETTER(int32_t, SetFirstIndent), false, false, 0},
    TS_FIELD_BOOL(kTsPropertyWideMargins, WideMargins),
    {kTsPropertyHScroll, false, kTsPropertyTypeInt32, nullptr, TS_FIELD_GETTER(int32_t, GetHScroll), TS_FIELD_SETTER(int32_t, SetHScroll), false, false, 0},
    {kTsPropertyVScroll, false, kTsPropertyTypeInt32, nullptr, TS_FIELD_GETTER(int32_t, GetVScroll), TS_FIELD_SETTER(int32_t, SetVScroll), false, false, 0},
    TS_FIELD_BOOL(kTsPropertyHScrollbar, HScrollbar),
    TS_FIELD_BOOL(kTsPropertyVScrollbar, VScrollbar),
    {kTsPropertyScrollbarWidth, false, kTsPropertyTypeUInt16, nullptr, TS_FIELD_GETTER(uint32_t, GetScrollbarWidth), TS_FIELD_SETTER(uint32_t, SetScrollbarWidth), false, false, 0},
    {kTsPropertyFormattedWidth, false, kTsPropertyTypeInt16, nullptr, TS_FIELD_GETTER(int32_t, GetFormattedWidth), nullptr, false, false, 0},
    {kTsPropertyFormattedHeight, false, kTsPropertyTypeInt16, nullptr, TS_FIELD_GETTER(int32_t, GetFormattedHeight), nullptr, false, false, 0},
    TS_FIELD_BOOL(kTsPropertyListBehavior, ListBehavior),
    TS_FIELD_BOOL(kTsPropertyMultipleHilites, MultipleHilites),
    TS_FIELD_BOOL(kTsPropertyNoncontiguousHilites, NoncontiguousHilites),
    {kTsPropertyCursorMovement, false, kTsPropertyTypeEnum, &kTsInterfaceFieldCursorMovementTypeInfo, TS_FIELD_GETTER(int32_t, GetCursorMovement), TS_FIELD_SETTER(int32_t, SetCursorMovement), false, false, 0},
    {kTsPropertyTextDirection, false, kTsPropertyTypeEnum, &kTsInterfaceTextDirectionTypeInfo, TS_FIELD_GETTER(int32_t, GetTextDirection), TS_FIELD_SETTER(int32_t, SetTextDirection), false, false, 0},
    {kTsPropertyText, false, kTsPropertyTypeString, nullptr, TS_FIELD_PART_GETTER(TsStringRef, GetText), TS_FIELD_PART_SETTER(TsStringRef, SetText), false, false, 0},
    {kTsPropertyUnicodeText, false, kTsPropertyTypeBinaryString, nullptr, TS_FIELD_PART_GETTER(TsDataRef, GetUnicodeText), TS_FIELD_PART_SETTER(TsDataRef, SetUnicodeText), false, false, 0},
    {kTsPropertyHtmlText, false, kTsPropertyTypeAny, nullptr, TS_FIELD_PART_GETTER(TsValueRef, GetHtmlText), TS_FIELD_PART_SETTER(TsValueRef, SetHtmlText), true, false, 0},
    {kTsPropertyHtmlText, true, kTsPropertyTypeAny, nullptr, TS_FIELD_PART_GETTER(TsValueRef, GetEffectiveHtmlText), nullptr, true, false, 0},
    {kTsPropertyRtfText, false, kTsPropertyTypeString, nullptr, TS_FIELD_PART_GETTER(TsStringRef, GetRtfText), TS_FIELD_PART_SETTER(TsStringRef, SetRtfText), false, false, 0},
    {kTsPropertyStyledText, false, kTsPropertyTypeArray, nullptr, TS_FIELD_PART_GETTER(TsArrayRef, GetStyledText), TS_FIELD_PART_SETTER(TsArrayRef, SetStyledText), true, false, 0},
    {kTsPropertyStyledText, true, kTsPropertyTypeArray, nullptr, TS_FIELD_PART_GETTER(TsArrayRef, GetEffectiveStyledText), nullptr, true, false, 0},
    {kTsPropertyFormattedStyledText, false, kTsPropertyTypeArray, nullptr, TS_FIELD_PART_GETTER(TsArrayRef, GetFormattedStyledText), nullptr, true, false, 0},
    {kTsPropertyFormattedStyledText, true, kTsPropertyTypeArray, nullptr, TS_FIELD_PART_GETTER(TsArrayRef, GetEffectiveFormattedStyledText), nullptr, true, false, 0},
    {kTsPropertyPlainText, false, kTsPropertyTypeString, nullptr, TS_FIELD_PART_GETTER(TsStringRef, GetPlainText), nullptr, false, false, 0},
    {kTsPropertyUnicodePlainText, false, kTsPropertyTypeBinaryString, nullptr, TS_FIELD_PART_GETTER(TsDataRef, GetUnicodePlainText), nullptr, false, false, 0},
    {kTsPropertyFormattedText, false, kTsPropertyTypeString, nullptr, TS_FIELD_PART_GETTER(TsStringRef, GetFormattedText), TS_FIELD_PART_SETTER(TsStringRef, SetFormattedText), false, false, 0},
    {kTsPropertyUnicodeFormattedText, false, kTsPropertyTypeBinaryString, nullptr, TS_FIELD_PART_GETTER(TsDataRef, GetUnicodeFormattedText), TS_FIELD_PART_SETTER(TsDataRef, SetUnicodeFormattedText), false, false, 0},
    {kTsPropertyLabel, false, kTsPropertyTypeString, nullptr, TS_FIELD_GETTER(TsStringRef, GetLabel), TS_FIELD_SETTER(TsStringRef, SetLabel), false, false, 0},
    TS_FIELD_BOOL(kTsPropertyToggleHilites, ToggleHilite),
    TS_FIELD_BOOL(kTsPropertyThreeDHilite, ThreeDHilite),
    {kTsPropertyEncoding, false, kTsPropertyTypeEnum, &kTsInterfaceEncodingTypeInfo, TS_FIELD_PART_GETTER(int32_t, GetEncoding), nullptr, false, false, 0},
    {kTsPropertyHilitedLines, false, kTsPropertyTypeItemsOfUInt, nullptr, TS_FIELD_LIST_GETTER(uint32_t, GetHilitedLines), TS_FIELD_LIST_SETTER(uint32_t, SetHilitedLines), false, false, 0},
    {kTsPropertyTabStops, false, kTsPropertyTypeItemsOfUInt, nullptr, TS_FIELD_LIST_GETTER(uint32_t, GetTabStops), TS_FIELD_LIST_SETTER(uint32_t, SetTabStops), false, false, 0},
    {kTsPropertyTabAlign, false, kTsPropertyTypeCustom, &kTsInterfaceFieldTabAlignmentsTypeInfo, TS_FIELD_GETTER(TsInterfaceFieldTabAlignments, GetTabAlignments), TS_FIELD_SETTER(const TsInterfaceFieldTabAlignments &, SetTabAlignments), false, false, 0},
    {kTsPropertyTabWidths, false, kTsPropertyTypeItemsOfUInt, nullptr, TS_FIELD_LIST_GETTER(uint32_t, GetTabWidths), TS_FIELD_LIST_SETTER(uint32_t, SetTabWidths), false, false, 0},
    {kTsPropertyTextAlign, false, kTsPropertyTypeOptionalEnum, &kTsInterfaceTextAlignTypeInfo, TS_FIELD_GETTER(int32_t *, GetTextAlign), TS_FIELD_SETTER(int32_t *, SetTextAlign), true, false, 0},
    {kTsPropertyTextAlign, true, kTsPropertyTypeEnum, &kTsInterfaceTextAlignTypeInfo, TS_FIELD_GETTER(int32_t, GetEffectiveTextAlign), nullptr, true, false, 0},
    {kTsPropertyFlaggedRanges, false, kTsPropertyTypeCustom, &kTsInterfaceFieldRangesTypeInfo, TS_FIELD_PART_GETTER(TsInterfaceFieldRanges, GetFlaggedRanges), TS_FIELD_PART_SETTER(const TsInterfaceFieldRanges &, SetFlaggedRanges), false, false, 0},
    {kTsPropertyPageHeights, false, kTsPropertyTypeLinesOfUInt, nullptr, TS_FIELD_LIST_GETTER(uint32_t, GetPageHeights), nullptr, false, false, 0},
    {kTsPropertyPageRanges, false, kTsPropertyTypeCustom, &kTsInterfaceFieldRangesTypeInfo, TS_FIELD_GETTER(TsInterfaceFieldRanges, GetPageRanges), nullptr, false, false, 0},
#include "text/field_chunk_rows.inc"
};

// Chains the field's rows to those of TsControl. The count is taken from the array itself, so rows
// that come in through field_chunk_rows.inc are included without a number to maintain.
const TsPropertyTable TsField::kPropertyTable = {&TsControl::kPropertyTable,
                                                 sizeof(kProperties) / sizeof(kProperties[0]), kProperties};

// [SECTION] Flags

// Sets or clears [p_flag]; true when it changed.
static bool TsFieldChangeFlag(uint32_t &x_flags, uint32_t p_flag, bool p_value)
{
    // The old flags are kept so the result tells a real change from a repeated setting. Callers
    // use it to skip a costly layout when a script sets a property to the value it already has.
    uint32_t t_old = x_flags;
    if (p_value)
        x_flags |= p_flag;
    else
        x_flags &= ~p_flag;
    return t_old != x_flags;
}

// For flags that need nothing beyond the bit itself. The result of TsFieldChangeFlag is ignored,
// and no layout or redraw follows. A flag that affects how the text looks needs its own setter,
// like SetFixedHeight below.
#define TS_FIELD_PLAIN_FLAG(m_name, m_flag)                                                                       \
    void TsField::Get##m_name(TsExecContext &, bool &r_value) { r_value = (m_flags & (m_flag)) != 0; }             \
    void TsField::Set##m_name(TsExecContext &, bool p_value) { TsFieldChangeFlag(m_flags, (m_flag), p_value); }

TS_FIELD_PLAIN_FLAG(AutoTab, kTsFieldFlagAutoTab)
TS_FIELD_PLAIN_FLAG(DontSearch, kTsFieldFlagDontSearch)
TS_FIELD_PLAIN_FLAG(MultipleHilites, kTsFieldFlagMultipleHilites)
TS_FIELD_PLAIN_FLAG(NoncontiguousHilites, kTsFieldFlagNoncontiguousHilites)
TS_FIELD_PLAIN_FLAG(ToggleHilite, kTsFieldFlagToggleHilites)
TS_FIELD_PLAIN_FLAG(AutoArm, kTsFieldFlagAutoArm)

void TsField::GetAutoHilite(TsExecContext &, bool &r_value)
{
    // The bit is stored the other way round: set means automatic hiliting is off. A field with no
    // flags set therefore reads as true.
    r_value = (m_flags & kTsFieldFlagNoAutoHilite) == 0;
}

void TsField::SetAutoHilite(TsExecContext &, bool p_value)
{
    // Negated to match the getter: setting true clears the bit.
    TsFieldChangeFlag(m_flags, kTsFieldFlagNoAutoHilite, !p_value);
}

// Full layout for changes that affect the lines. True asks for the present scroll position again
// afterwards; false goes back to the start of the text, as the setters for text alignment, tab
// alignments and text direction do.
void TsField::relayout(bool p_keep_scroll)
{
    if (p_keep_scroll)
        relayoutto(m_textx, m_texty);
    else
        relayoutto(0, 0);
}

// The full sequence: recompute, reset the paragraphs, restore the scroll, update the scrollbars,
// redraw. Each step works on what the earlier ones produced, so the order matters.
void TsField::relayoutto(int32_t p_x, int32_t p_y)
{
    // A closed field is left alone. Setters store their value before they call this, so the new
    // value is already in place without any layout.
    if (m_open_count == 0)
        return;
    int32_t t_x = p_x, t_y = p_y;
    do_recompute(true);
    resetparagraphs();
    // SetHScroll passes hscroll a distance, not a position. Passing the wanted position here
    // therefore lands on it only if the offset is back at 0 after the steps above. Keep this in
    // mind when moving the scroll calls or changing resetparagraphs.
    hscroll(t_x, false);
    vscroll(t_y, false);
    resetscrollbars(false);
    layer_redrawall();
}

// Cheaper than relayout: do_recompute gets false and the paragraphs are not reset. Use it only
// where the change leaves the paragraphs' own layout valid.
void TsField::lightrelayout()
{
    if (m_open_count == 0)
        return;
    do_recompute(false);
    // A distance of 0, so the field is not asked to move from where it is scrolled.
    hscroll(0, false);
    vscroll(0, false);
    resetscrollbars(false);
    layer_redrawall();
}

void TsField::GetFixedHeight(TsExecContext &, bool &r_value)
{
    r_value = (m_flags & kTsFieldFlagFixedHeight) != 0;
}

void TsField::SetFixedHeight(TsExecContext &, bool p_value)
{
    // The layout runs only when the bit really flipped, and it keeps the reader's place in the
    // text.
    if (TsFieldChangeFlag(m_flags, kTsFieldFlagFixedHeight, p_value))
        relayout(true);
}

void TsField::GetHGrid(TsExecContext &, bool &r_value)
{
    r_value = (m_flags & kTsFieldFlagHGridBit) != 0;
}

void TsField::SetHGrid(TsExecContext &, bool p_value)
{
    if (TsFieldChangeFlag(m_flags, kTsFieldFlagHGridBit, p_value))
        relayout(true);
}

void TsField::GetDontWrap(TsExecContext &, bool &r_value)
{
    r_value = (m_flags & kTsFieldFlagDontWrapBit) != 0;
}

void TsField::SetDontWrap(TsExecContext &, bool p_value)
{
    // The change is noted before the no-wrap bit may be forced back on. Setting false on a list
    // field whose bit was set thus counts as a change and lays out again, although the flags end
    // up as they were.
    bool t_changed = TsFieldChangeFlag(m_flags, kTsFieldFlagDontWrapBit, p_value);
    // List fields and vertical grids never wrap.
    if ((m_flags & (kTsFieldFlagListBehavior | kTsFieldFlagVGridBit)) != 0)
        m_flags |= kTsFieldFlagDontWrapBit;
    if (t_changed)
        relayout(true);
}

void TsField::GetVGrid(TsExecContext &, bool &r_value)
{
    r_value = (m_flags & kTsFieldFlagVGridBit) != 0;
}

void TsField::SetVGrid(TsExecContext &, bool p_value)
{
    bool t_changed = TsFieldChangeFlag(m_flags, kTsFieldFlagVGridBit, p_value);
    // Turning the grid on also turns wrapping off. Turning it off does not undo that: the no-wrap
    // bit stays set until SetDontWrap clears it.
    if ((m_flags & kTsFieldFlagVGridBit) != 0)
        m_flags |= kTsFieldFlagDontWrapBit;
    if (t_changed)
        relayout(true);
}

void TsField::GetShowLines(TsExecContext &, bool &r_value)
{
    r_value = (m_flags & kTsFieldFlagShowLines) != 0;
}

void TsField::SetShowLines(TsExecContext &, bool p_value)
{
    // The lines are drawn in addition to the text, so the light layout is enough here, whereas
    // SetHGrid asks for a full one.
    if (TsFieldChangeFlag(m_flags, kTsFieldFlagShowLines, p_value))
        lightrelayout();
}

void TsField::GetThreeDHilite(TsExecContext &, bool &r_value)
{
    r_value = (m_flags & kTsFieldFlagThreeDHilite) != 0;
}

void TsField::SetThreeDHilite(TsExecContext &, bool p_value)
{
    if (TsFieldChangeFlag(m_flags, kTsFieldFlagThreeDHilite, p_value))
        lightrelayout();
}

// Common path for locking the text and for switching traversal, which differ only in the bit. It
// works out the new flags first, then deals with the focus and the scrollbars, and redraws last.
void TsField::locktraversal(uint32_t p_bit, bool p_value)
{
    uint32_t t_flags = p_value ? (m_flags | p_bit) : (m_flags & ~p_bit);
    bool t_list = (m_flags & kTsFieldFlagListBehavior) != 0;
    // A list field stays locked whichever bit is being changed. Setting lockText to false on one
    // clears the bit above and puts it straight back here.
    if (t_list)
        t_flags |= kTsFieldFlagLockText;
    // Unchanged flags end the work early for ordinary fields only. A list field goes through the
    // steps below even then.
    if (t_flags == m_flags && !t_list)
        return;
    m_flags = t_flags;
    // Tested after the new flags are stored: a field that has the keyboard focus and may no longer
    // be reached by traversal gives up its selection. Locking the text alone doesn't trigger this
    // while traversal stays on.
    if ((m_state & kTsFieldStateKeyboardFocus) != 0 && (m_flags & kTsObjectFlagTraversalOn) == 0)
        unselect(true, true);
    // The bars are separate controls with flags of their own. Traversal is cleared on them each
    // time, whatever the field's own setting, so they don't become stops of their own. Either bar
    // may be missing.
    for (TsControl *t_bar : {m_hscrollbar, m_vscrollbar})
        if (t_bar != nullptr)
            t_bar->setflag(false, kTsObjectFlagTraversalOn);
    lightrelayout();
}

void TsField::GetLockText(TsExecContext &, bool &r_value)
{
    r_value = (m_flags & kTsFieldFlagLockText) != 0;
}

void TsField::SetLockText(TsExecContext &, bool p_value)
{
    locktraversal(kTsFieldFlagLockText, p_value);
}

void TsField::SetTraversalOn(TsExecContext &, bool p_value)
{
    locktraversal(kTsObjectFlagTraversalOn, p_value);
}

// Tells whether one text is shared by the cards (record id 0) or each card has its own, as
// SetSharedText below selects.
void TsField::GetSharedText(TsExecContext &, bool &r_value)
{
    r_value = (m_flags & kTsFieldFlagSharedText) != 0;
}

void TsField::SetSharedText(TsExecContext &, bool p_value)
{
    // The record of the text shown now, before the flag changes.
    TsCdata *t_old = m_open_count != 0 ? m_fdata : nullptr;
    // The flag change stands first in the condition on purpose: it has to happen even for a closed
    // field, and || skips whatever follows a true operand. Moving the open test in front would
    // leave a closed field's flag unset.
    if (!TsFieldChangeFlag(m_flags, kTsFieldFlagSharedText, p_value) || m_open_count == 0 || t_old == nullptr)
        return;
    // The text on display stays: the record now current takes it, the one
    // current before takes what that record held.
    uint32_t t_id = p_value ? 0 : currentcardid();
    // Looks up the record the text now belongs to: id 0 when it becomes shared, the current card's
    // id when it stops being shared. A null result, or the record already in use, means there is
    // nothing to exchange.
    TsCdata *t_new = getcarddata(m_fdata, t_id, true);
    if (t_new == nullptr || t_new == t_old)
        return;
    // The new record's paragraphs are fetched before they are replaced, and may be null. Both
    // assignments are needed: with only the second, the old and the new record would hold the same
    // paragraphs and the text held before would be lost.
    TsParagraph *t_held = static_cast<TsParagraph *>(t_new->getparagraphs(this));
    t_old->setparagraphs(t_held);
    t_new->setparagraphs(m_paragraphs);
    // Moves the new record to the place just before the one at m_fdata. This setter itself takes
    // m_fdata as the record of the text on display, so the order in this ring carries meaning and
    // the move must not be dropped.
    TsRingRemove(m_fdata, t_new);
    TsRingInsertBefore(m_fdata, t_new, m_fdata);
    relayout(true);
}

// The style isn't stored but worked out from the flags, so changing a border or scrollbar property
// can change what is read here. The order of the tests decides: a vertical scrollbar wins over
// everything, and shadow is tested before rectangle because SetStyle gives the shadow style a
// border as well.
void TsField::GetStyle(TsExecContext &, int32_t &r_style)
{
    if ((m_flags & kTsFieldFlagVScrollbar) != 0)
        r_style = kTsFieldStyleScrolling;
    else if ((m_flags & kTsObjectFlagOpaque) == 0)
        r_style = kTsFieldStyleTransparent;
    else if ((m_flags & kTsObjectFlagShadow) != 0)
        r_style = kTsFieldStyleShadow;
    else if ((m_flags & kTsObjectFlagShowBorder) != 0)
        r_style = kTsFieldStyleRectangle;
    else
        r_style = kTsFieldStyleOpaque;
}

void TsField::SetStyle(TsExecContext &ctxt, int32_t p_style)
{
    // Kept so the end of the method can compare all flags at once. Setting rectangle on a plain
    // rectangle field clears its bits and sets them again, compares equal, and causes no layout.
    uint32_t t_old = m_flags;
    // Clears the three bits that tell the styles apart, so each case only has to add its own. The
    // 3D bit is not among them and stays as it was.
    m_flags &= ~(kTsObjectFlagShowBorder | kTsObjectFlagOpaque | kTsObjectFlagShadow);
    if (p_style != kTsFieldStyleScrolling)
    {
        // setsbprop reports a change through this variable, but it isn't read here; the comparison
        // of the flags at the end decides.
        bool t_changed = false;
        // Each style but scrolling removes both scrollbars, the horizontal one included.
        if ((m_flags & kTsFieldFlagHScrollbar) != 0)
            setsbprop(kTsPropertyHScrollbar, false, m_textx, m_texty, m_scrollbarwidth, m_hscrollbar, m_vscrollbar,
                      t_changed);
        if ((m_flags & kTsFieldFlagVScrollbar) != 0)
            setsbprop(kTsPropertyVScrollbar, false, m_textx, m_texty, m_scrollbarwidth, m_hscrollbar, m_vscrollbar,
                      t_changed);
        switch (p_style)
        {
        case kTsFieldStyleOpaque:
            m_flags |= kTsObjectFlagOpaque;
            break;
        case kTsFieldStyleShadow:
            m_flags |= kTsObjectFlagShowBorder | kTsObjectFlagOpaque | kTsObjectFlagShadow;
            break;
        // Transparent means the opaque bit stays clear, as GetStyle tests. The 3D bit is switched
        // on here and no other style clears it again.
        case kTsFieldStyleTransparent:
            m_flags |= kTsObjectFlag3D;
            break;
        case kTsFieldStyleRectangle:
            m_flags |= kTsObjectFlagShowBorder | kTsObjectFlagOpaque;
            break;
        // An unknown value leaves the three bits clear, which GetStyle then reports as transparent
        // once the vertical scrollbar is gone.
        default:
            break;
        }
    }
    else
    {
        bool t_changed = false;
        // Adds the vertical bar only when there is none, so an existing one is kept. The
        // horizontal bar isn't touched, unlike in the other branch.
        if (m_vscrollbar == nullptr)
            setsbprop(kTsPropertyVScrollbar, true, m_textx, m_texty, m_scrollbarwidth, m_hscrollbar, m_vscrollbar,
                      t_changed);
        m_flags |= kTsObjectFlagShowBorder | kTsObjectFlagOpaque;
    }
    if (m_flags != t_old)
    {
        // The layer attributes are marked for recomputing because opacity and shadow may have
        // changed. The bars get their places next, and the text is laid out last, once the space
        // around it is settled.
        m_layer_attrs |= kTsLayerAttrsRecompute;
        setsbrects();
        relayout(true);
    }
}

void TsField::GetFirstIndent(TsExecContext &, int32_t &r_indent)
{
    r_indent = m_indent;
}

void TsField::SetFirstIndent(TsExecContext &, int32_t p_indent)
{
    // Stored in 16 bits, matching the property's Int16 row; code that calls this directly must
    // stay in that range. There is no test for an unchanged value, so each call does a light
    // layout.
    m_indent = int16_t(p_indent);
    lightrelayout();
}

void TsField::GetWideMargins(TsExecContext &, bool &r_value)
{
    // Judged by the left margin alone. A left margin set by hand to widemargin or more also reads
    // as true.
    r_value = m_left_margin >= widemargin;
}

void TsField::SetWideMargins(TsExecContext &, bool p_value)
{
    int16_t t_margin = p_value ? widemargin : narrowmargin;
    // Compares only the left margin. If it already has the wanted value, the other three are left
    // as they are, even where they differ. Otherwise all four are overwritten, including margins
    // set one by one.
    if (m_left_margin == t_margin)
        return;
    m_left_margin = m_right_margin = m_top_margin = m_bottom_margin = t_margin;
    lightrelayout();
}

void TsField::GetHScroll(TsExecContext &, int32_t &r_scroll)
{
    r_scroll = m_textx;
}

void TsField::SetHScroll(TsExecContext &, int32_t p_scroll)
{
    // A closed field has no layout to scroll within, so the position is just stored, with negative
    // values taken as 0. No upper limit is applied at this point.
    if (m_open_count == 0)
    {
        m_textx = p_scroll < 0 ? 0 : p_scroll;
        return;
    }
    // hscroll expects a distance: with the text at 40 and 100 asked for, it gets 60. The
    // subtraction is done in 64 bits so that extreme values can't overflow the signed 32-bit range
    // while it is worked out.
    hscroll(int32_t(int64_t(p_scroll) - m_textx), true);
    resetscrollbars(true);
}

void TsField::GetVScroll(TsExecContext &, int32_t &r_scroll)
{
    r_scroll = m_texty;
}

void TsField::SetVScroll(TsExecContext &, int32_t p_scroll)
{
    // As for the horizontal scroll: stored for later while closed, with only the lower limit
    // applied.
    if (m_open_count == 0)
    {
        m_texty = p_scroll < 0 ? 0 : p_scroll;
        return;
    }
    // The difference from the present position, taken in 64 bits for the same reason as in
    // SetHScroll.
    vscroll(int32_t(int64_t(p_scroll) - m_texty), true);
    resetscrollbars(true);
}

void TsField::GetHScrollbar(TsExecContext &, bool &r_value)
{
    r_value = (m_flags & kTsFieldFlagHScrollbar) != 0;
}

void TsField::SetHScrollbar(TsExecContext &, bool p_value)
{
    // Filled in by setsbprop. When the bar was already in the wanted state, nothing is placed,
    // laid out or redrawn.
    bool t_changed = false;
    setsbprop(kTsPropertyHScrollbar, p_value, m_textx, m_texty, m_scrollbarwidth, m_hscrollbar, m_vscrollbar,
              t_changed);
    if (!t_changed)
        return;
    setsbrects();
    lightrelayout();
}

void TsField::GetVScrollbar(TsExecContext &, bool &r_value)
{
    r_value = (m_flags & kTsFieldFlagVScrollbar) != 0;
}

void TsField::SetVScrollbar(TsExecContext &, bool p_value)
{
    bool t_changed = false;
    setsbprop(kTsPropertyVScrollbar, p_value, m_textx, m_texty, m_scrollbarwidth, m_hscrollbar, m_vscrollbar,
              t_changed);
    if (!t_changed)
        return;
    // The saved scroll of each card is kept only with a vertical bar.
    if (m_vscrollbar == nullptr)
        m_vscrolls.clear();
    // Bars first, then a full layout that keeps the scroll. A vertical bar takes width from the
    // lines, as GetFormattedWidth reckons with too, while the horizontal bar's setter makes do
    // with lightrelayout.
    setsbrects();
    relayout(true);
}

void TsField::GetScrollbarWidth(TsExecContext &, uint32_t &r_width)
{
    r_width = m_scrollbarwidth;
}

void TsField::SetScrollbarWidth(TsExecContext &, uint32_t p_width)
{
    // Limited before it is narrowed: 70000 becomes 65535, whereas a bare cast to 16 bits would
    // wrap round to 4464.
    uint16_t t_width = uint16_t(p_width > 0xFFFF ? 0xFFFF : p_width);
    if (t_width == m_scrollbarwidth)
        return;
    m_scrollbarwidth = t_width;
    setsbrects();
    relayout(true);
}

// The width the field would need to show its text without cutting it off. A closed field has no
// layout to measure and reports 0.
void TsField::GetFormattedWidth(TsExecContext &, int32_t &r_width)
{
    r_width = 0;
    if (m_open_count == 0)
        return;
    // Must come before m_textwidth is read, so that a layout which stopped early is completed and
    // the figure covers the whole text.
    finishcutshortlayout();
    // Adds to the text width what the field's rectangle has beyond its inner width, plus the side
    // margins. With a text width of 300, a rectangle 200 wide, an inner width of 180 and margins
    // of 8, the result is 300 - 180 + 200 + 8 + 8 = 336.
    int32_t t_width = int32_t(m_textwidth) - getfwidth() + int32_t(m_rect.width) + m_left_margin + m_right_margin;
    // Only for wrapping text beside a vertical bar, the bar's own width is taken off again: a bar
    // 16 wide turns the 336 above into 320.
    if ((m_flags & kTsFieldFlagVScrollbar) != 0 && (m_flags & kTsFieldFlagDontWrapBit) == 0 && m_vscrollbar != nullptr)
        t_width -= m_vscrollbar->getrect().width;
    r_width = t_width;
}

void TsField::GetFormattedHeight(TsExecContext &, int32_t &r_height)
{
    r_height = 0;
    if (m_open_count == 0)
        return;
    // Needed here as well, since m_textheight would otherwise cover only the part laid out so far.
    finishcutshortlayout();
    // Built like the width. Text 500 high in a rectangle 100 high, with an inner height of 90 and
    // margins of 8, gives 500 + 100 - 6 - 90 + 8 + 8 = 520.
    r_height = m_textheight + int32_t(m_rect.height) - 6 - getfheight() + m_top_margin + m_bottom_margin;
}

void TsField::GetListBehavior(TsExecContext &, bool &r_value)
{
    r_value = (m_flags & kTsFieldFlagListBehavior) != 0;
}

void TsField::SetListBehavior(TsExecContext &, bool p_value)
{
    // Clears the hilites while the flag still has its old value, and does so even when the flag
    // turns out not to change: setting the property again on an open list field drops its selected
    // lines.
    if (m_open_count != 0)
        clearhilites();
    if (!TsFieldChangeFlag(m_flags, kTsFieldFlagListBehavior, p_value))
        return;
    // A list needs unwrapped, locked text. Both bits stay set when list behaviour is switched off,
    // so a script has to reset them itself.
    if (p_value)
        m_flags |= kTsFieldFlagDontWrapBit | kTsFieldFlagLockText;
    relayout(true);
}

// Numbers the paragraphs from 1 and returns those that are hilited: with the second and fourth of
// four hilited, the result is {2, 4}. It walks the ring twice, first to size the array and then to
// fill it.
void TsField::GetHilitedLines(TsExecContext &ctxt, uindex_t &r_count, uint32_t *&r_lines)
{
    r_count = 0;
    r_lines = nullptr;
    // Closed fields and fields that aren't lists give an empty result, not an error.
    if (m_open_count == 0 || m_paragraphs == nullptr || (m_flags & kTsFieldFlagListBehavior) == 0)
        return;
    uindex_t t_count = 0;
    TsParagraph *t_pg = m_paragraphs;
    // The paragraphs form a ring without an end marker. A do loop is needed because the walk both
    // starts and stops at m_paragraphs; a while loop with the same test would end before the first
    // one.
    do
    {
        if (t_pg->gethilite())
            t_count++;
        t_pg = t_pg->next();
    } while (t_pg != m_paragraphs);
    if (t_count == 0)
        return;
    if (!TsMemoryNewArray(t_count, r_lines))
    {
        ctxt.SetExecStat(ES_ERROR);
        return;
    }
    uint32_t t_line = 1;
    t_pg = m_paragraphs;
    do
    {
        // r_count doubles as the write position and ends equal to t_count, provided no hilite
        // changes between the two walks.
        if (t_pg->gethilite())
            r_lines[r_count++] = t_line;
        t_line++;
        t_pg = t_pg->next();
    } while (t_pg != m_paragraphs);
}

void TsField::SetHilitedLines(TsExecContext &, uindex_t p_count, const uint32_t *p_lines)
{
    // Ignored without an error outside an open list field, in line with what the getter reports
    // there.
    if (m_open_count == 0 || (m_flags & kTsFieldFlagListBehavior) == 0)
        return;
    sethilitedlines(p_lines, uint32_t(p_count), true);
    lightrelayout();
}

void TsField::GetLabel(TsExecContext &, TsStringRef &r_label)
{
    // Hands out a retained reference, so the caller has to release it. A label that was never set
    // is given as the empty string, which spares callers a null test.
    r_label = TsValueRetain(m_label != nullptr ? m_label : kTsEmptyString);
}

void TsField::SetLabel(TsExecContext &, TsStringRef p_label)
{
    // The new label is retained before the old one is released. If both are the same string, the
    // other order could free it before it is stored again.
    TsStringRef t_label = TsValueRetain(p_label != nullptr ? p_label : kTsEmptyString);
    if (m_label != nullptr)
        TsValueRelease(m_label);
    m_label = t_label;
}

void TsField::GetEncoding(TsExecContext &, uint32_t, int32_t &r_encoding)
{
    // 0 native, 1 unicode, 2 mixed.
    r_encoding = 0;
    // With no paragraphs in place the answer is native. The part id is ignored: the paragraphs
    // looked at are those in m_paragraphs, whichever card was asked for.
    if (m_paragraphs == nullptr)
        return;
    TsParagraph *t_pg = m_paragraphs;
    int32_t t_first = TsStringIsNative(t_pg->GetInternalStringRef()) ? 0 : 1;
    r_encoding = t_first;
    // Compares each paragraph with the first and stops at the first that differs: native, native,
    // unicode ends at the third with 2. With a single paragraph, next() leads straight back to the
    // start and the loop body never runs.
    for (t_pg = t_pg->next(); t_pg != m_paragraphs; t_pg = t_pg->next())
        if ((TsStringIsNative(t_pg->GetInternalStringRef()) ? 0 : 1) != t_first)
        {
            r_encoding = 2;
            return;
        }
}

// The value is written through the pointer the caller supplies, which must not be null. The
// pointer itself is never cleared, so although the property is optional, a field reports an
// alignment each time.
void TsField::GetTextAlign(TsExecContext &, int32_t *&r_align)
{
    *r_align = int32_t(m_flags & kTsFieldFlagAlignMask);
}

void TsField::SetTextAlign(TsExecContext &, int32_t *p_align)
{
    // The old bits have to go first, or they would mix with the new value through the |= below. A
    // null pointer just leaves them clear, which is the same as setting 0.
    m_flags &= ~kTsFieldFlagAlignMask;
    if (p_align != nullptr)
        m_flags |= uint32_t(*p_align) & kTsFieldFlagAlignMask;
    // Runs without a test for change and returns the scroll to the start, as lines may now sit
    // elsewhere across the field.
    relayout(false);
}

void TsField::GetEffectiveTextAlign(TsExecContext &, int32_t &r_align)
{
    r_align = int32_t(m_flags & kTsFieldFlagAlignMask);
}

// [SECTION] Tabs

void TsField::settabstops(const uint32_t *p_values, uindex_t p_count, bool p_widths)
{
    // The old stops are dropped first. With no values, or when the allocation below fails, the
    // field ends up without tabs; this relies on freetabs leaving m_ntabs at 0, which the flag
    // update further down reads.
    freetabs();
    if (p_count != 0)
    {
        uint16_t *t_tabs = new (std::nothrow) uint16_t[p_count];
        if (t_tabs != nullptr)
        {
            uint32_t t_previous = 0;
            for (uindex_t i = 0; i < p_count; i++)
            {
                // Widths become running positions; a stop smaller than the
                // one before is taken relative to it.
                uint32_t t_value = p_values[i];
                // Widths 100, 50, 70 become stops at 100, 150 and 220. Given as stops, 100, 200,
                // 50 becomes 100, 200, 250, because 50 is less than the 200 before it. The sum is
                // held in 64 bits and then limited to 65535, so the stops never run backwards.
                uint64_t t_stop = t_value;
                if (i != 0 && (p_widths || t_value < t_previous))
                    t_stop += t_previous;
                t_previous = uint32_t(t_stop > 0xFFFF ? 0xFFFF : t_stop);
                t_tabs[i] = uint16_t(t_previous);
            }
            m_tabs = t_tabs;
            // The count has only 16 bits as well, so values beyond the first 65535 are not
            // counted.
            m_ntabs = uint16_t(p_count > 0xFFFF ? 0xFFFF : p_count);
        }
    }
    // Keeps the flag in step with the list, so it is set exactly when there are stops.
    setflag(m_ntabs != 0, kTsFieldFlagHasTabs);
    relayout(true);
}

void TsField::GetTabStops(TsExecContext &ctxt, uindex_t &r_count, uint32_t *&r_stops)
{
    r_count = 0;
    r_stops = nullptr;
    if (m_ntabs == 0)
        return;
    // The stops are held in 16 bits, but the property deals in 32-bit lists, so they are copied
    // one by one into a new array that passes to the caller. The count is set after the copy and
    // stays 0 if the allocation fails.
    if (!TsMemoryNewArray(m_ntabs, r_stops))
    {
        ctxt.SetExecStat(ES_ERROR);
        return;
    }
    for (uint16_t i = 0; i < m_ntabs; i++)
        r_stops[i] = m_tabs[i];
    r_count = m_ntabs;
}

// A stop or width of 65536 or more is refused and the stops stay.
static bool TabValuesFit(TsExecContext &ctxt, uindex_t p_count, const uint32_t *p_values)
{
    // The whole list is checked before settabstops frees the old one, which is what lets a refused
    // list leave the stops alone. Only single values are tested: widths that are each small enough
    // can still add up past 65535, and settabstops limits those.
    for (uindex_t i = 0; i < p_count; i++)
        if (p_values[i] > 0xFFFF)
        {
            ctxt.LegacyThrow(kTsExecErrorPropertyRange);
            return false;
        }
    return true;
}

void TsField::SetTabStops(TsExecContext &ctxt, uindex_t p_count, const uint32_t *p_stops)
{
    if (TabValuesFit(ctxt, p_count, p_stops))
        settabstops(p_stops, p_count, false);
}

void TsField::GetTabWidths(TsExecContext &ctxt, uindex_t &r_count, uint32_t *&r_widths)
{
    GetTabStops(ctxt, r_count, r_widths);
    // Turns positions back into widths from the end, so that each step still finds a position, not
    // a width, in the entry before it: 100, 150, 220 gives 70, then 50, and the first stays 100.
    // Equal stops, such as several limited to 65535, give 0. With no stops the loop doesn't run.
    for (uindex_t i = r_count; i > 1; i--)
        r_widths[i - 1] = r_widths[i - 1] >= r_widths[i - 2] ? r_widths[i - 1] - r_widths[i - 2] : 0;
}

void TsField::SetTabWidths(TsExecContext &ctxt, uindex_t p_count, const uint32_t *p_widths)
{
    if (TabValuesFit(ctxt, p_count, p_widths))
        settabstops(p_widths, p_count, true);
}

void TsField::GetTabAlignments(TsExecContext &ctxt, TsInterfaceFieldTabAlignments &r_alignments)
{
    r_alignments.count = 0;
    r_alignments.alignments = nullptr;
    if (m_nalignments == 0 || m_alignments == nullptr)
        return;
    // Gives the caller its own copy, which TsInterfaceFieldTabAlignmentsFree later releases. The
    // field's array must not be handed out itself, since SetTabAlignments deletes it.
    if (!TsMemoryNewArray(m_nalignments, r_alignments.alignments))
    {
        ctxt.SetExecStat(ES_ERROR);
        return;
    }
    for (uint16_t i = 0; i < m_nalignments; i++)
        r_alignments.alignments[i] = m_alignments[i];
    r_alignments.count = m_nalignments;
}

void TsField::SetTabAlignments(TsExecContext &, const TsInterfaceFieldTabAlignments &p_alignments)
{
    // Pointer and count are reset right after the delete, so an empty list or a failed allocation
    // leaves a consistent state without alignments.
    delete[] m_alignments;
    m_alignments = nullptr;
    m_nalignments = 0;
    // Limited because m_nalignments holds 16 bits; alignments past that are dropped.
    uindex_t t_count = p_alignments.count > 0xFFFF ? 0xFFFF : p_alignments.count;
    if (t_count != 0 && p_alignments.alignments != nullptr)
    {
        m_alignments = new (std::nothrow) int32_t[t_count];
        if (m_alignments != nullptr)
        {
            for (uindex_t i = 0; i < t_count; i++)
                m_alignments[i] = p_alignments.alignments[i];
            m_nalignments = uint16_t(t_count);
        }
    }
    // Starts again at the top left, while a change of the stops themselves keeps the scroll.
    relayout(false);
}

// [SECTION] Text of a card

void TsField::GetText(TsExecContext &ctxt, uint32_t p_part, TsStringRef &r_text)
{
    // The reference that gettextofpart returns passes on to the caller, who has to release it.
    // Null stands for failure, not for empty text.
    r_text = gettextofpart(p_part);
    if (r_text == nullptr)
        ctxt.SetExecStat(ES_ERROR);
}

void TsField::SetText(TsExecContext &ctxt, uint32_t p_part, TsStringRef p_text)
{
    if (!settext(p_part, p_text, false))
        ctxt.SetExecStat(ES_ERROR);
}

void TsField::GetUnicodeText(TsExecContext &ctxt, uint32_t p_part, TsDataRef &r_text)
{
    TsStringRef t_text = gettextofpart(p_part);
    // The null test comes first, so a failed fetch never reaches the encoder. Both failures end in
    // the same error.
    if (t_text == nullptr || !TsStringEncode(t_text, kTsStringEncodingUTF16, false, r_text))
        ctxt.SetExecStat(ES_ERROR);
    // Here the string is only a step on the way to the bytes, so it is released whether or not the
    // encoding worked.
    if (t_text != nullptr)
        TsValueRelease(t_text);
}

void TsField::SetUnicodeText(TsExecContext &ctxt, uint32_t p_part, TsDataRef p_text)
{
    TsStringRef t_text = nullptr;
    // Decodes the bytes as UTF-16 and then takes the same path as SetText. If decoding fails, the
    // card's text isn't touched.
    if (!TsStringDecode(p_text, kTsStringEncodingUTF16, false, t_text))
    {
        ctxt.SetExecStat(ES_ERROR);
        return;
    }
    if (!settext(p_part, t_text, false))
        ctxt.SetExecStat(ES_ERROR);
    // Reached after success and failure of settext alike, so the decoded string is let go either
    // way.
    TsValueRelease(t_text);
}

// [SECTION] Object setters the field overrides

// After a setter that changes how the text lays out: lay out again and
// redraw.
#define TS_FIELD_RELAYOUT() relayout(true)

void TsField::SetTextHeight(TsExecContext &ctxt, uint32_t *p_height)
{
    // The inherited setter stores the value first. The layout has to come second, or it would
    // still work with the old height.
    TsControl::SetTextHeight(ctxt, p_height);
    TS_FIELD_RELAYOUT();
}

void TsField::SetTextFont(TsExecContext &ctxt, TsStringRef p_font)
{
    TsControl::SetTextFont(ctxt, p_font);
    // The font in use was made from the old settings, so it is released once the new ones are
    // stored. An open field then works out its fonts again before the layout measures any text.
    // SetTextSize and SetTextStyle need the same order.
    releasefont();
    if (m_open_count != 0)
        recomputefonts(nullptr);
    TS_FIELD_RELAYOUT();
}

void TsField::SetTextSize(TsExecContext &ctxt, uint32_t *p_size)
{
    TsControl::SetTextSize(ctxt, p_size);
    releasefont();
    if (m_open_count != 0)
        recomputefonts(nullptr);
    TS_FIELD_RELAYOUT();
}

void TsField::SetTextStyle(TsExecContext &ctxt, const TsInterfaceTextStyle &p_style)
{
    TsControl::SetTextStyle(ctxt, p_style);
    releasefont();
    // A closed field skips this, as relayout does. Its old font has still been released above, so
    // it can't be used with the new style.
    if (m_open_count != 0)
        recomputefonts(nullptr);
    TS_FIELD_RELAYOUT();
}

void TsField::SetShowBorder(TsExecContext &ctxt, bool p_value)
{
    TsControl::SetShowBorder(ctxt, p_value);
    // A border takes room inside the field, so the bars are placed anew before the text is laid
    // out. SetBorderWidth and SetShadow follow the same steps.
    setsbrects();
    TS_FIELD_RELAYOUT();
}

void TsField::SetBorderWidth(TsExecContext &ctxt, uint32_t p_width)
{
    TsControl::SetBorderWidth(ctxt, p_width);
    setsbrects();
    TS_FIELD_RELAYOUT();
}

void TsField::SetOpaque(TsExecContext &ctxt, bool p_value)
{
    TsControl::SetOpaque(ctxt, p_value);
    TS_FIELD_RELAYOUT();
}

void TsField::SetShadow(TsExecContext &ctxt, const TsInterfaceShadow &p_shadow)
{
    TsControl::SetShadow(ctxt, p_shadow);
    setsbrects();
    TS_FIELD_RELAYOUT();
}

void TsField::Set3D(TsExecContext &ctxt, bool p_value)
{
    TsControl::Set3D(ctxt, p_value);
    // The bars copy their look from the field's flags, so this must run after the inherited setter
    // has changed them.
    updatescrollbars();
    TS_FIELD_RELAYOUT();
}

void TsField::SetEnabled(TsExecContext &ctxt, uint32_t p_part, bool p_value)
{
    TsControl::SetEnabled(ctxt, p_part, p_value);
    // Passes the new state on to the bars, which would otherwise still look and act as before.
    // SetDisabled does the same.
    updatescrollbars();
    TS_FIELD_RELAYOUT();
}

void TsField::SetDisabled(TsExecContext &ctxt, uint32_t p_part, bool p_value)
{
    TsControl::SetDisabled(ctxt, p_part, p_value);
    updatescrollbars();
    TS_FIELD_RELAYOUT();
}

// Copies the 3D, opaque and disabled bits from the field to whichever bars exist. It reads
// m_flags, so call it after changing them. It only sets flags; redrawing is left to the caller's
// layout.
void TsField::updatescrollbars()
{
    for (TsControl *t_bar : {m_hscrollbar, m_vscrollbar})
        if (t_bar != nullptr)
        {
            t_bar->setflag((m_flags & kTsObjectFlag3D) != 0, kTsObjectFlag3D);
            t_bar->setflag((m_flags & kTsObjectFlagOpaque) != 0, kTsObjectFlagOpaque);
            t_bar->setflag((m_flags & kTsObjectFlagDisabled) != 0, kTsObjectFlagDisabled);
        }
}

void TsField::SetWidth(TsExecContext &ctxt, uint32_t p_width)
{
    TsControl::SetWidth(ctxt, p_width);
    // The bars have to follow the field's new size. No layout is requested here, unlike in the
    // border and margin setters; the other size and rectangle setters below are built the same
    // way.
    setsbrects();
}

void TsField::SetEffectiveWidth(TsExecContext &ctxt, uint32_t p_width)
{
    TsControl::SetEffectiveWidth(ctxt, p_width);
    setsbrects();
}

void TsField::SetHeight(TsExecContext &ctxt, uint32_t p_height)
{
    TsControl::SetHeight(ctxt, p_height);
    setsbrects();
}

void TsField::SetEffectiveHeight(TsExecContext &ctxt, uint32_t p_height)
{
    TsControl::SetEffectiveHeight(ctxt, p_height);
    setsbrects();
}

void TsField::SetRectangle(TsExecContext &ctxt, TsRectangle p_rect)
{
    TsControl::SetRectangle(ctxt, p_rect);
    setsbrects();
}

void TsField::SetEffectiveRectangle(TsExecContext &ctxt, TsRectangle p_rect)
{
    TsControl::SetEffectiveRectangle(ctxt, p_rect);
    setsbrects();
}

void TsField::SetLeftMargin(TsExecContext &ctxt, int32_t p_margin)
{
    TsControl::SetLeftMargin(ctxt, p_margin);
    // Margins change the space the lines have, so the text is laid out again in full with its
    // scroll kept. The bars don't move, which is why setsbrects isn't called in any of the margin
    // setters.
    TS_FIELD_RELAYOUT();
}

void TsField::SetRightMargin(TsExecContext &ctxt, int32_t p_margin)
{
    TsControl::SetRightMargin(ctxt, p_margin);
    TS_FIELD_RELAYOUT();
}

void TsField::SetTopMargin(TsExecContext &ctxt, int32_t p_margin)
{
    TsControl::SetTopMargin(ctxt, p_margin);
    TS_FIELD_RELAYOUT();
}

void TsField::SetBottomMargin(TsExecContext &ctxt, int32_t p_margin)
{
    TsControl::SetBottomMargin(ctxt, p_margin);
    TS_FIELD_RELAYOUT();
}

void TsField::SetMargins(TsExecContext &ctxt, const TsInterfaceMargins &p_margins)
{
    TsControl::SetMargins(ctxt, p_margins);
    TS_FIELD_RELAYOUT();
}


// [SECTION] Cursor movement and text direction

void TsField::GetCursorMovement(TsExecContext &ctxt, int32_t &r_movement)
{
    r_movement = m_cursor_movement;
}

void TsField::SetCursorMovement(TsExecContext &ctxt, int32_t p_movement)
{
    // Only stored: it affects how the caret moves, not how the text is laid out, so nothing is
    // laid out or redrawn.
    m_cursor_movement = p_movement;
}

void TsField::GetTextDirection(TsExecContext &ctxt, int32_t &r_direction)
{
    r_direction = m_text_direction;
}

void TsField::SetTextDirection(TsExecContext &ctxt, int32_t p_direction)
{
    // Without this test, setting the same direction again would mark every paragraph and throw the
    // scroll back to the start.
    if (p_direction == m_text_direction)
        return;
    m_text_direction = p_direction;
    // Every paragraph resolves its directions again.
    if (m_paragraphs != nullptr)
    {
        // The marks have to be set before relayout runs. They are set on a closed field too if it
        // has paragraphs; relayout returns at once there.
        TsParagraph *t_pg = m_paragraphs;
        do
        {
            t_pg->setneedslayout();
            t_pg = t_pg->next();
        } while (t_pg != m_paragraphs);
    }
    relayout(false);
}
