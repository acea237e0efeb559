// The property table of stacks, searched before the object's: the stack's
// identity and structure (number, file name, main stack, substacks, cards
// and groups), its flags, its window style, decorations, sizes and title,
// its stack-file list and externals, the full-screen and view settings it
// keeps, and the object properties a stack refuses. No stack has a window
// here, so what a setting would change on the screen is only stored.
//
// [SECTION] Value types
// [SECTION] Row thunks and the table
// [SECTION] Identity and structure
// [SECTION] Flags
// [SECTION] Window style and decorations
// [SECTION] Sizes, title, icon and window state
// [SECTION] Files, externals and menus
// [SECTION] Colours and patterns

#include "objects/stack.h"

#include "objects/hooks.h"

#include "objects/card_list.h"

#include "objects/card.h"
#include "objects/group.h"
#include "objects/names.h"
#include "objects/object_value_types.h"
#include "objects/redraw.h"
#include "objects/rings.h"
#include "objects/stack_list.h"
#include "objects/stack_window.h"
#include "script/error_codes.h"
#include "script/exec_context.h"
#include "script/number_format.h"
#include "script/parent_script.h"
#include "system/system.h"

#include <cstring>

// [SECTION] Value types

// Window modes by style name; the first element of a value is what reads.
static const TsExecEnumTypeElementInfo kTsInterfaceStackStyleElements[] = {
    {"modeless", 3, false}, {"palette", 4, false}, {"shadow", 4, false}, {"roundrect", 4, false},
    {"modal", 5, false},    {"dialog", 5, false},  {"movable", 5, false}, {"sheet", 6, false},
    {"drawer", 13, true},   {"toplevel", 1, false},
};
// The 10 is the number of elements and must follow the table above. Several words share one mode:
// "dialog" and "movable" set 5 just as "modal" does, and 5 then reads back as "modal", the first
// element with that value.
const TsExecEnumTypeInfo kTsInterfaceStackStyleTypeInfo = {"Interface.StackStyle", 10, kTsInterfaceStackStyleElements};

// These words are for reading only: the charset row of the property table has no setter.
// GetCharset gives 0 when the stack's other-charset state is set and 1 otherwise.
static const TsExecEnumTypeElementInfo kTsInterfaceCharsetElements[] = {{"ISO", 0, true}, {"MacOS", 1, true}};
const TsExecEnumTypeInfo kTsInterfaceCharsetTypeInfo = {"Interface.Charset", 2, kTsInterfaceCharsetElements};

// "opengl" is a request, not a compositor of its own: SetCompositorType turns its 3 into 5 or 4
// before anything is stored, so a set that succeeds leaves one of the other values behind.
static const TsExecEnumTypeElementInfo kTsInterfaceCompositorTypeElements[] = {
    {"", 0, false},         {"none", 0, true},           {"Software", 1, false},       {"CoreGraphics", 2, false},
    {"opengl", 3, false},   {"Static OpenGL", 4, false}, {"Dynamic OpenGL", 5, false},
};
const TsExecEnumTypeInfo kTsInterfaceCompositorTypeTypeInfo = {"Interface.CompositorType", 7,
                                                               kTsInterfaceCompositorTypeElements};

// The chosen value is kept in eight bits by SetFullscreenMode, so an element added here needs a
// value from 0 to 255.
static const TsExecEnumTypeElementInfo kTsInterfaceStackFullscreenModeElements[] = {
    {"", 1, false},        {"exactfit", 2, false}, {"letterbox", 3, false}, {"noborder", 4, false},
    {"noscale", 5, false}, {"showAll", 6, false},  {"", 0, true},
};
const TsExecEnumTypeInfo kTsInterfaceStackFullscreenModeTypeInfo = {"Interface.StackFullscreenMode", 7,
                                                                    kTsInterfaceStackFullscreenModeElements};

// The decoration words in the order they are written, with the bits each
// adds when parsed (a window part brings the title bar with it).
struct TsStackDecorationWord
{
    // Matched without regard to case when parsed, and written exactly as spelt here.
    const char *word;
    uint16_t bit;  // the bit the word names when written
    uint16_t adds; // the bits it sets when read
};

// "menu" alone sets the title and menu bits, and so is written back as "title,menu". A bit with no
// row here, such as those for live resizing and for a window shape, does not appear in the text.
static const TsStackDecorationWord kTsStackDecorationWords[] = {
    {"title", kTsStackDecorationTitle, kTsStackDecorationTitle},
    {"menu", kTsStackDecorationMenu, kTsStackDecorationTitle | kTsStackDecorationMenu},
    {"minimize", kTsStackDecorationMinimize, kTsStackDecorationTitle | kTsStackDecorationMinimize},
    {"maximize", kTsStackDecorationMaximize, kTsStackDecorationTitle | kTsStackDecorationMaximize},
    {"close", kTsStackDecorationClose, kTsStackDecorationTitle | kTsStackDecorationClose},
    {"metal", kTsStackDecorationMetal, kTsStackDecorationMetal},
    {"system", kTsStackDecorationUtility, kTsStackDecorationUtility},
    {"noshadow", kTsStackDecorationNoShadow, kTsStackDecorationNoShadow},
    {"forcetaskbar", kTsStackDecorationForceTaskBar, kTsStackDecorationForceTaskBar},
};

// Tries three forms in turn: the word "default", a whole number, then a list of words. When the
// list fails, the record is left marked as having decorations but with no bits, so the caller has
// to look at the context's error before using it.
static void TsInterfaceDecorationParse(TsExecContext &ctxt, TsStringRef p_text, void *r_record)
{
    TsInterfaceDecoration &r_value = *static_cast<TsInterfaceDecoration *>(r_record);
    r_value = {false, 0};
    if (TsStringIsEqualToCString(p_text, "default", kTsUnicodeCompareOptionCaseless))
        return;
    r_value.has_decorations = true;
    uint16_t t_number = 0;
    // A number is taken as the decoration bits themselves. The extra number bit remembers that
    // they came as digits, so that the formatter writes digits back instead of words.
    if (TsU_stoui2(p_text, t_number))
    {
        r_value.decorations = uint16_t(t_number | kTsStackDecorationNumber);
        return;
    }
    // Items separated by commas; leading white space is skipped, trailing
    // is not; a comma at the very end ends the list.
    uindex_t t_length = TsStringGetLength(p_text);
    // The scan keeps t_start at the beginning of the next item. For "title, menu" the first item
    // is characters 0 to 4, the space at 6 is skipped, the second item is 7 to 10, and t_start
    // ends at 12, past the length of 11.
    uindex_t t_start = 0;
    uint16_t t_bits = 0;
    while (t_start < t_length)
    {
        while (t_start < t_length && (TsStringGetCharAtIndex(p_text, t_start) == ' ' ||
                                      TsStringGetCharAtIndex(p_text, t_start) == '\t'))
            t_start++;
        if (t_start == t_length)
            break;
        uindex_t t_end = t_length;
        uindex_t t_comma = 0;
        if (TsStringFirstIndexOfChar(p_text, ',', t_start, kTsUnicodeCompareOptionExact, t_comma))
            t_end = t_comma;
        // An item may turn out empty, and an empty item matches no word: "title,,close" is
        // refused, while "title," is accepted because the scan has already reached the end of the
        // text.
        TsAutoStringRef t_item;
        if (!TsStringCopySubstring(p_text, TsRangeMake(t_start, t_end - t_start), t_item.Out()))
        {
            ctxt.SetExecStat(ES_ERROR);
            return;
        }
        bool t_found = false;
        for (const TsStackDecorationWord &t_word : kTsStackDecorationWords)
            if (TsStringIsEqualToCString(t_item.Get(), t_word.word, kTsUnicodeCompareOptionCaseless))
            {
                // The bits are gathered with OR, so the order of the words and any repeats make no
                // difference.
                t_bits |= t_word.adds;
                t_found = true;
                break;
            }
        if (!t_found)
        {
            // One unknown word refuses the whole list: the bits gathered so far are dropped, since
            // they reach the record only after the loop.
            ctxt.LegacyThrow(kTsExecErrorBadDecoration);
            return;
        }
        // When the last item ran to the end of the text this is one more than the length, which is
        // why the loop tests with "less than" and not with "not equal".
        t_start = t_end + 1;
    }
    r_value.decorations = t_bits;
}

// The reverse of the parser, choosing between the same three forms. The number bit is tested
// before the words because a raw number may also contain bits that have words of their own.
static void TsInterfaceDecorationFormat(TsExecContext &ctxt, const void *p_record, TsStringRef &r_text)
{
    const TsInterfaceDecoration &t_value = *static_cast<const TsInterfaceDecoration *>(p_record);
    bool t_done;
    if (!t_value.has_decorations)
        t_done = TsStringCreateWithCString("default", r_text);
    else if ((t_value.decorations & kTsStackDecorationNumber) != 0)
        t_done = TsStringFormat(r_text, "%u", unsigned(t_value.decorations & ~kTsStackDecorationNumber));
    else
    {
        // The list object puts the commas between the words. They come out in the order of the
        // table, whatever order they were typed in.
        TsAutoValueRef<__TsList> t_list;
        t_done = TsListCreateMutable(',', t_list.Out());
        for (const TsStackDecorationWord &t_word : kTsStackDecorationWords)
            if (t_done && (t_value.decorations & t_word.bit) != 0)
                t_done = TsListAppendFormat(t_list.Get(), "%s", t_word.word);
        t_done = t_done && TsListCopyAsString(t_list.Get(), r_text);
    }
    // The three forms share this one exit: whichever allocation failed, the context is marked as
    // failed.
    if (!t_done)
        ctxt.SetExecStat(ES_ERROR);
}

static void TsInterfaceDecorationFree(TsExecContext &, void *)
{
    // Nothing to free: the record holds plain values.
}

// The size and the three functions describe one record type between them. The functions receive it
// as an untyped pointer, so if the record type is ever replaced, all four have to change together.
const TsExecCustomTypeInfo kTsInterfaceDecorationTypeInfo = {"Interface.Decoration", sizeof(TsInterfaceDecoration),
                                                             TsInterfaceDecorationParse, TsInterfaceDecorationFormat,
                                                             TsInterfaceDecorationFree};

// [SECTION] Row thunks and the table

template <typename A, void (TsStack::*F)(TsExecContext &, A &)>
static void TsStackGetThunk(TsExecContext &ctxt, void *p_target, typename TsPropertyOut<A>::type r_value)
{
    (static_cast<TsStack *>(static_cast<TsObjectPtr *>(p_target)->object)->*F)(ctxt, TsPropertyOut<A>::get(r_value));
}

// The target is cast to a stack without a check, so these thunks may only stand in the table of
// stacks. The method is a template argument, which gives each row a plain function pointer of its
// own. TsPropertyIn converts between the way the table passes a value and the way the method takes
// it.
template <typename A, void (TsStack::*F)(TsExecContext &, A)>
static void TsStackSetThunk(TsExecContext &ctxt, void *p_target, typename TsPropertyIn<A>::type p_value)
{
    (static_cast<TsStack *>(static_cast<TsObjectPtr *>(p_target)->object)->*F)(ctxt, TsPropertyIn<A>::get(p_value));
}

// For properties that read as a list. The method itself allocates the array and hands it back with
// its count, as GetCardIds and GetCardNames do.
template <typename A, void (TsStack::*F)(TsExecContext &, uindex_t &, A *&)>
static void TsStackListGetThunk(TsExecContext &ctxt, void *p_target, uindex_t &r_count, A *&r_values)
{
    (static_cast<TsStack *>(static_cast<TsObjectPtr *>(p_target)->object)->*F)(ctxt, r_count, r_values);
}

// Custom values travel as records.
static void TsStackGetDecorationsThunk(TsExecContext &ctxt, void *p_target, void *r_record)
{
    // The record behind the untyped pointer has the layout named by the type info of the
    // decorations row. Nothing checks this when the program runs.
    static_cast<TsStack *>(static_cast<TsObjectPtr *>(p_target)->object)
        ->GetDecorations(ctxt, *static_cast<TsInterfaceDecoration *>(r_record));
}

static void TsStackSetDecorationsThunk(TsExecContext &ctxt, void *p_target, const void *p_record)
{
    static_cast<TsStack *>(static_cast<TsObjectPtr *>(p_target)->object)
        ->SetDecorations(ctxt, *static_cast<const TsInterfaceDecoration *>(p_record));
}

// Colours travel as named-colour records, so the rows that use this thunk must carry the
// named-colour type info.
template <void (TsStack::*F)(TsExecContext &, TsInterfaceNamedColor &)>
static void TsStackGetColorThunk(TsExecContext &ctxt, void *p_target, void *r_record)
{
    (static_cast<TsStack *>(static_cast<TsObjectPtr *>(p_target)->object)->*F)(
        ctxt, *static_cast<TsInterfaceNamedColor *>(r_record));
}

template <void (TsStack::*F)(TsExecContext &, const TsInterfaceNamedColor &)>
static void TsStackSetColorThunk(TsExecContext &ctxt, void *p_target, const void *p_record)
{
    (static_cast<TsStack *>(static_cast<TsObjectPtr *>(p_target)->object)->*F)(
        ctxt, *static_cast<const TsInterfaceNamedColor *>(p_record));
}

// The cast hides the real signature of the thunk from the compiler. The property type written in a
// row must therefore agree with the type given to the macro: a row with the wrong pair would still
// build, and then be called with arguments of the wrong kind.
#define TS_STACK_COLOR_GETTER(m_method) reinterpret_cast<TsPropertyThunk>(&TsStackGetColorThunk<&TsStack::m_method>)
#define TS_STACK_COLOR_SETTER(m_method) reinterpret_cast<TsPropertyThunk>(&TsStackSetColorThunk<&TsStack::m_method>)
#define TS_STACK_GETTER(m_type, m_method) reinterpret_cast<TsPropertyThunk>(&TsStackGetThunk<m_type, &TsStack::m_method>)
#define TS_STACK_SETTER(m_type, m_method) reinterpret_cast<TsPropertyThunk>(&TsStackSetThunk<m_type, &TsStack::m_method>)
#define TS_STACK_LIST_GETTER(m_type, m_method)                                                                     \
    reinterpret_cast<TsPropertyThunk>(&TsStackListGetThunk<m_type, &TsStack::m_method>)
// The name is pasted after Get and Set, so a stack needs both methods before it can have such a
// row. Properties that cannot be set have their rows written out or use the read-only macro.
#define TS_STACK_BOOL(m_id, m_name)                                                                                \
    {m_id, false, kTsPropertyTypeBool, nullptr, TS_STACK_GETTER(bool, Get##m_name), TS_STACK_SETTER(bool, Set##m_name), false, false, 0}
// The property type is sixteen bits wide, but the value travels as a uint32_t. The setters of the
// window's size limits narrow it themselves.
#define TS_STACK_UINT16(m_id, m_name)                                                                              \
    {m_id, false, kTsPropertyTypeUInt16, nullptr, TS_STACK_GETTER(uint32_t, Get##m_name), TS_STACK_SETTER(uint32_t, Set##m_name), false, false, 0}
// A null setter is what makes a row read-only.
#define TS_STACK_STRING_RO(m_id, m_type, m_name)                                                                   \
    {m_id, false, m_type, nullptr, TS_STACK_GETTER(TsStringRef, Get##m_name), nullptr, false, false, 0}
// With neither getter nor setter the property is still found here, so the search does not go on to
// the object's table, where it would have been answered.
#define TS_STACK_REFUSED(m_id) {m_id, false, kTsPropertyTypeAny, nullptr, nullptr, nullptr, false, false, 0}

// The second field tells the plain form of a property from its effective form, which has a row of
// its own with no setter. Both rows of such a pair carry true in the seventh field. When two rows
// have the same id and form, the first one answers.
const TsPropertyInfo TsStack::kProperties[] = {
    TS_STACK_BOOL(304, Fullscreen),
    {kTsPropertyNumber, false, kTsPropertyTypeUInt16, nullptr, TS_STACK_GETTER(uint32_t, GetNumber), nullptr, false, false, 0},
    {kTsPropertyLayer, false, kTsPropertyTypeInt16, nullptr, TS_STACK_GETTER(int32_t, GetLayer), nullptr, false, false, 0},
    {kTsPropertyFileName, false, kTsPropertyTypeOptionalString, nullptr, TS_STACK_GETTER(TsStringRef, GetFileName), TS_STACK_SETTER(TsStringRef, SetFileName), true, false, 0},
    {kTsPropertyFileName, true, kTsPropertyTypeOptionalString, nullptr, TS_STACK_GETTER(TsStringRef, GetEffectiveFileName), nullptr, true, false, 0},
    TS_STACK_BOOL(308, SaveCompressed),
    TS_STACK_BOOL(310, CantAbort),
    TS_STACK_BOOL(312, CantDelete),
    {kTsPropertyStyle, false, kTsPropertyTypeEnum, &kTsInterfaceStackStyleTypeInfo, TS_STACK_GETTER(int32_t, GetStyle), TS_STACK_SETTER(int32_t, SetStyle), false, false, 0},
    TS_STACK_BOOL(314, CantModify),
    // cantPeek: no script word names it, and nothing keeps it.
    TS_STACK_REFUSED(311),
    TS_STACK_BOOL(339, DestroyStack),
    TS_STACK_BOOL(340, DestroyWindow),
    TS_STACK_BOOL(350, DynamicPaths),
    TS_STACK_BOOL(341, AlwaysBuffer),
    {kTsPropertyLabel, false, kTsPropertyTypeString, nullptr, TS_STACK_GETTER(TsStringRef, GetLabel), TS_STACK_SETTER(TsStringRef, SetLabel), false, false, 0},
    {kTsPropertyUnicodeLabel, false, kTsPropertyTypeBinaryString, nullptr, TS_STACK_GETTER(TsDataRef, GetUnicodeLabel), TS_STACK_SETTER(TsDataRef, SetUnicodeLabel), false, false, 0},
    TS_STACK_BOOL(317, CloseBox),
    TS_STACK_BOOL(320, ZoomBox),
    TS_STACK_BOOL(318, Draggable),
    TS_STACK_BOOL(375, CollapseBox),
    TS_STACK_BOOL(372, LiveResizing),
    TS_STACK_BOOL(371, SystemWindow),
    TS_STACK_BOOL(370, Metal),
    TS_STACK_BOOL(264, Shadow),
    TS_STACK_BOOL(319, Resizable),
    TS_STACK_BOOL(374, ZoomBox),     // maximizeBox
    TS_STACK_BOOL(373, CollapseBox), // minimizeBox
    TS_STACK_UINT16(321, MinWidth),
    TS_STACK_UINT16(323, MaxWidth),
    TS_STACK_UINT16(322, MinHeight),
    TS_STACK_UINT16(324, MaxHeight),
    TS_STACK_STRING_RO(328, kTsPropertyTypeString, RecentNames),
    TS_STACK_STRING_RO(327, kTsPropertyTypeString, RecentCards),
    TS_STACK_BOOL(325, Iconic),
    TS_STACK_BOOL(326, StartUpIconic),
    TS_STACK_UINT16(467, Icon),
    TS_STACK_STRING_RO(354, kTsPropertyTypeOptionalString, Owner),
    {kTsPropertyMainStack, false, kTsPropertyTypeString, nullptr, TS_STACK_GETTER(TsStringRef, GetMainStack), TS_STACK_SETTER(TsStringRef, SetMainStack), false, false, 0},
    {kTsPropertySubstacks, false, kTsPropertyTypeOptionalString, nullptr, TS_STACK_GETTER(TsStringRef, GetSubstacks), TS_STACK_SETTER(TsStringRef, SetSubstacks), false, false, 0},
    TS_STACK_STRING_RO(332, kTsPropertyTypeString, BackgroundNames),
    TS_STACK_STRING_RO(331, kTsPropertyTypeString, BackgroundIds),
    TS_STACK_STRING_RO(405, kTsPropertyTypeString, SharedGroupNames),
    TS_STACK_STRING_RO(404, kTsPropertyTypeString, SharedGroupIds),
    {kTsPropertyCardIds, false, kTsPropertyTypeLinesOfUInt, nullptr, TS_STACK_LIST_GETTER(uint32_t, GetCardIds), nullptr, false, false, 0},
    {kTsPropertyCardNames, false, kTsPropertyTypeLinesOfString, nullptr, TS_STACK_LIST_GETTER(TsStringRef, GetCardNames), nullptr, false, false, 0},
    // (Editing a background is not built: the stack only reads it.)
    {kTsPropertyEditBackground, false, kTsPropertyTypeBool, nullptr, TS_STACK_GETTER(bool, GetEditBackground), TS_STACK_SETTER(bool, SetEditBackground), false, false, 0},
    {kTsPropertyExternals, false, kTsPropertyTypeString, nullptr, TS_STACK_GETTER(TsStringRef, GetExternals), TS_STACK_SETTER(TsStringRef, SetExternals), false, false, 0},
    TS_STACK_STRING_RO(337, kTsPropertyTypeOptionalString, ExternalCommands),
    TS_STACK_STRING_RO(338, kTsPropertyTypeOptionalString, ExternalFunctions),
    TS_STACK_STRING_RO(336, kTsPropertyTypeOptionalString, ExternalPackages),
    {kTsPropertyMode, false, kTsPropertyTypeInt16, nullptr, TS_STACK_GETTER(int32_t, GetMode), nullptr, false, false, 0},
    TS_STACK_BOOL(345, WmPlace),
    {kTsPropertyWindowId, false, kTsPropertyTypeUInt16, nullptr, TS_STACK_GETTER(uint32_t, GetWindowId), nullptr, false, false, 0},
    {kTsPropertyPixmapId, false, kTsPropertyTypeUInt16, nullptr, TS_STACK_GETTER(uint32_t, GetPixmapId), nullptr, false, false, 0},
    TS_STACK_BOOL(348, HcAddressing),
    {kTsPropertyHcStack, false, kTsPropertyTypeBool, nullptr, TS_STACK_GETTER(bool, GetHcStack), nullptr, false, false, 0},
    {kTsPropertySize, false, kTsPropertyTypeUInt16, nullptr, TS_STACK_GETTER(uint32_t, GetSize), nullptr, false, false, 0},
    {kTsPropertyFreeSize, false, kTsPropertyTypeUInt16, nullptr, TS_STACK_GETTER(uint32_t, GetFreeSize), nullptr, false, false, 0},
    TS_STACK_BOOL(35, LockScreen),
    {kTsPropertyStackFiles, false, kTsPropertyTypeString, nullptr, TS_STACK_GETTER(TsStringRef, GetStackFiles), TS_STACK_SETTER(TsStringRef, SetStackFiles), false, false, 0},
    {kTsPropertyMenuBar, false, kTsPropertyTypeString, nullptr, TS_STACK_GETTER(TsStringRef, GetMenuBar), TS_STACK_SETTER(TsStringRef, SetMenuBar), false, false, 0},
    TS_STACK_BOOL(147, EditMenus),
    {kTsPropertyVScroll, false, kTsPropertyTypeInt32, nullptr, TS_STACK_GETTER(int32_t, GetVScroll), nullptr, false, false, 0},
    {kTsPropertyCharset, false, kTsPropertyTypeEnum, &kTsInterfaceCharsetTypeInfo, TS_STACK_GETTER(int32_t, GetCharset), nullptr, false, false, 0},
    TS_STACK_BOOL(368, FormatForPrinting),
    {kTsPropertyLinkColor, false, kTsPropertyTypeCustom, &kTsInterfaceNamedColorTypeInfo, TS_STACK_COLOR_GETTER(GetLinkColor), TS_STACK_COLOR_SETTER(SetLinkColor), true, false, 0},
    {kTsPropertyLinkColor, true, kTsPropertyTypeCustom, &kTsInterfaceNamedColorTypeInfo, TS_STACK_COLOR_GETTER(GetEffectiveLinkColor), nullptr, true, false, 0},
    {kTsPropertyLinkHiliteColor, false, kTsPropertyTypeCustom, &kTsInterfaceNamedColorTypeInfo, TS_STACK_COLOR_GETTER(GetLinkHiliteColor), TS_STACK_COLOR_SETTER(SetLinkHiliteColor), true, false, 0},
    {kTsPropertyLinkHiliteColor, true, kTsPropertyTypeCustom, &kTsInterfaceNamedColorTypeInfo, TS_STACK_COLOR_GETTER(GetEffectiveLinkHiliteColor), nullptr, true, false, 0},
    {kTsPropertyLinkVisitedColor, false, kTsPropertyTypeCustom, &kTsInterfaceNamedColorTypeInfo, TS_STACK_COLOR_GETTER(GetLinkVisitedColor), TS_STACK_COLOR_SETTER(SetLinkVisitedColor), true, false, 0},
    {kTsPropertyLinkVisitedColor, true, kTsPropertyTypeCustom, &kTsInterfaceNamedColorTypeInfo, TS_STACK_COLOR_GETTER(GetEffectiveLinkVisitedColor), nullptr, true, false, 0},
    {kTsPropertyUnderlineLinks, false, kTsPropertyTypeOptionalBool, nullptr, TS_STACK_GETTER(bool *, GetUnderlineLinks), TS_STACK_SETTER(bool *, SetUnderlineLinks), true, false, 0},
    {kTsPropertyUnderlineLinks, true, kTsPropertyTypeBool, nullptr, TS_STACK_GETTER(bool, GetEffectiveUnderlineLinks), nullptr, true, false, 0},
    {kTsPropertyWindowShape, false, kTsPropertyTypeUInt32, nullptr, TS_STACK_GETTER(uint32_t, GetWindowShape), TS_STACK_SETTER(uint32_t, SetWindowShape), false, false, 0},
    {kTsPropertyScreen, false, kTsPropertyTypeInt16, nullptr, TS_STACK_GETTER(int32_t, GetScreen), nullptr, false, false, 0},
    {kTsPropertyCurrentCard, false, kTsPropertyTypeOptionalString, nullptr, TS_STACK_GETTER(TsStringRef, GetCurrentCard), TS_STACK_SETTER(TsStringRef, SetCurrentCard), false, false, 0},
    TS_STACK_BOOL(381, ModifiedMark),
    {kTsPropertyAcceleratedRendering, false, kTsPropertyTypeBool, nullptr, TS_STACK_GETTER(bool, GetAcceleratedRendering), TS_STACK_SETTER(bool, SetAcceleratedRendering), false, false, 0},
    {kTsPropertyCompositorType, false, kTsPropertyTypeEnum, &kTsInterfaceCompositorTypeTypeInfo, TS_STACK_GETTER(int32_t, GetCompositorType), TS_STACK_SETTER(int32_t, SetCompositorType), false, false, 0},
    {kTsPropertyCompositorCacheLimit, false, kTsPropertyTypeOptionalUInt32, nullptr, TS_STACK_GETTER(uint32_t *, GetCompositorCacheLimit), TS_STACK_SETTER(uint32_t *, SetCompositorCacheLimit), false, false, 0},
    {kTsPropertyCompositorTileSize, false, kTsPropertyTypeOptionalUInt32, nullptr, TS_STACK_GETTER(uint32_t *, GetCompositorTileSize), TS_STACK_SETTER(uint32_t *, SetCompositorTileSize), false, false, 0},
    {kTsPropertyDeferScreenUpdates, false, kTsPropertyTypeBool, nullptr, TS_STACK_GETTER(bool, GetDeferScreenUpdates), TS_STACK_SETTER(bool, SetDeferScreenUpdates), true, false, 0},
    {kTsPropertyDeferScreenUpdates, true, kTsPropertyTypeBool, nullptr, TS_STACK_GETTER(bool, GetEffectiveDeferScreenUpdates), nullptr, true, false, 0},
    TS_STACK_BOOL(48, IgnoreMouseEvents),
    {kTsPropertyDecorations, false, kTsPropertyTypeCustom, &kTsInterfaceDecorationTypeInfo, reinterpret_cast<TsPropertyThunk>(&TsStackGetDecorationsThunk), reinterpret_cast<TsPropertyThunk>(&TsStackSetDecorationsThunk), false, false, 0},
    // Object properties a stack refuses, read or set.
    TS_STACK_REFUSED(225), // showBorder
    TS_STACK_REFUSED(273), // borderWidth
    TS_STACK_REFUSED(260), // enabled
    TS_STACK_REFUSED(259), // disabled
    TS_STACK_REFUSED(266), // threeD
    TS_STACK_REFUSED(258), // lockLocation
    TS_STACK_REFUSED(363), // tooltip
    TS_STACK_REFUSED(364), // unicodeTooltip
    TS_STACK_REFUSED(452), // layer: never reached, the row above answers
    {kTsPropertyFullscreenMode, false, kTsPropertyTypeEnum, &kTsInterfaceStackFullscreenModeTypeInfo, TS_STACK_GETTER(int32_t, GetFullscreenMode), TS_STACK_SETTER(int32_t, SetFullscreenMode), false, false, 0},
    {kTsPropertyScaleFactor, false, kTsPropertyTypeDouble, nullptr, TS_STACK_GETTER(double, GetScaleFactor), TS_STACK_SETTER(double, SetScaleFactor), false, false, 0},
};

// The first field names the table to search next, that of the object, when no row here matches.
// The row count comes from the array's size and needs no upkeep.
const TsPropertyTable TsStack::kPropertyTable = {&TsObject::kPropertyTable,
                                                 sizeof(TsStack::kProperties) / sizeof(TsStack::kProperties[0]),
                                                 TsStack::kProperties};

// Adding or removing a row stops the build until this number is changed with it.
static_assert(sizeof(TsStack::kProperties) / sizeof(TsStack::kProperties[0]) == 97,
              "the stack's table keeps its 97 rows in order");

// [SECTION] Identity and structure

void TsStack::SetName(TsExecContext &ctxt, TsStringRef p_name)
{
    // A comma would split the stack's name out of the references and lists
    // that carry it.
    TsAutoStringRef t_name;
    // A null name is treated like an empty one, and both end up as "Untitled" below, so the stack
    // is not left without a name.
    TsStringRef t_source = p_name != nullptr ? p_name : kTsEmptyString;
    uindex_t t_length = TsStringGetLength(t_source);
    bool t_done = true;
    if (t_length == 0)
        t_done = TsStringCreateWithCString("Untitled", t_name.Out());
    else
    {
        // The characters are changed in a scratch copy, which leaves the caller's string alone.
        // One character replaces another, so the length stays the same: "Plan,May" becomes
        // "Plan_May".
        unichar_t *t_chars = nullptr;
        t_done = TsMemoryNewArray(t_length, t_chars);
        if (t_done)
        {
            TsStringGetChars(t_source, TsRangeMake(0, t_length), t_chars);
            for (uindex_t i = 0; i < t_length; i++)
                if (t_chars[i] == ',')
                    t_chars[i] = '_';
            t_done = TsStringCreateWithChars(t_chars, t_length, t_name.Out());
            // Freed whether or not the new string could be made; the result is already in t_done.
            TsMemoryDeleteArray(t_chars);
        }
    }
    if (!t_done)
    {
        ctxt.SetExecStat(ES_ERROR);
        return;
    }
    // The old name is kept alive with a reference of its own, because the call below replaces it
    // and it is still needed for the comparison.
    TsNameRef t_old = TsValueRetain(getname());
    TsObject::SetName(ctxt, t_name.Get());
    if (!ctxt.HasError() && (m_extendedstate & kTsStackExtendedHasBehaviors) != 0 &&
        !TsNameIsEqualTo(t_old, getname(), kTsUnicodeCompareOptionCaseless))
    {
        // Reached only when the name changed by more than its case and the stack is marked as
        // having behaviours. The mark is cleared with the flush, so a later rename does not flush
        // again unless the mark has been set anew.
        TsParentScript::FlushStack(this);
        m_extendedstate &= ~kTsStackExtendedHasBehaviors;
    }
    TsValueRelease(t_old);
    // An untitled stack's window shows its name.
    dirtywindowname();
}

// The id can only go up. With an id of 1005, asking for 1004 is an error, asking for 1005 does
// nothing and sends nothing, and asking for 1010 stores it and sends idChanged with 1005 and 1010.
void TsStack::SetId(TsExecContext &ctxt, uint32_t p_id)
{
    if (p_id < m_id)
    {
        ctxt.LegacyThrow(kTsExecErrorStackIdTooLow);
        return;
    }
    if (p_id == m_id)
        return;
    uint32_t t_old = m_id;
    m_id = p_id;
    // Sent after the new id is stored, so a handler that asks for the stack's id already gets the
    // new one.
    message_with_args(TsNAME("idChanged"), int32_t(t_old), int32_t(p_id));
}

// Copies [p_string] into [r_value], or fails the context.
static void TsStackCopyOut(TsExecContext &ctxt, TsStringRef p_string, TsStringRef &r_value)
{
    // A null source is copied as the empty string. The getters that use this therefore hand back a
    // string of their own unless the copy fails.
    if (!TsStringCopy(p_string != nullptr ? p_string : kTsEmptyString, r_value))
        ctxt.SetExecStat(ES_ERROR);
}

// Main stacks answer 0. A substack answers its place among its main stack's substacks, counted
// from 1, so the second one in the ring answers 2.
void TsStack::GetNumber(TsExecContext &, uint32_t &r_number)
{
    r_number = 0;
    if (m_parent == nullptr || ismainstack())
        return;
    // This cast holds only because main stacks have returned above: the parent of a substack is
    // its main stack, while a main stack may have the home stack as its parent, as SetMainStack
    // arranges.
    TsStack *t_main = static_cast<TsStack *>(m_parent);
    uint32_t t_index = 0;
    TsStack *t_stack = t_main->m_substacks;
    do
    {
        t_index++;
        if (t_stack == this)
        {
            r_number = t_index;
            return;
        }
        // The substacks form a ring with no null at its end, so the walk stops on coming back to
        // the first one.
        t_stack = TsRingNext(t_stack);
    } while (t_stack != t_main->m_substacks);
}

void TsStack::GetLayer(TsExecContext &, int32_t &r_layer)
{
    r_layer = 0;
}

void TsStack::GetFileName(TsExecContext &ctxt, TsStringRef &r_name)
{
    TsStackCopyOut(ctxt, m_filename, r_name);
}

void TsStack::SetFileName(TsExecContext &ctxt, TsStringRef p_name)
{
    // Only a main stack has a file of its own to name. A substack's file is found through its main
    // stack, which is what GetEffectiveFileName reads.
    if (!ismainstack())
    {
        ctxt.LegacyThrow(kTsExecErrorStackNotMainStack);
        return;
    }
    // Stored as a path made plain: doubled slashes, "." and "folder/.."
    // collapsed. Nothing moves on disk.
    TsAutoStringRef t_path;
    if (!TsU_fix_path(p_name != nullptr ? p_name : kTsEmptyString, t_path.Out()))
    {
        ctxt.SetExecStat(ES_ERROR);
        return;
    }
    // The path is stored only once it has been made plain, so a failure above leaves the old file
    // name in place.
    setfilename(t_path.Get());
}

void TsStack::GetEffectiveFileName(TsExecContext &ctxt, TsStringRef &r_name)
{
    TsStackCopyOut(ctxt, getmainstack()->m_filename, r_name);
}

void TsStack::GetOwner(TsExecContext &ctxt, TsStringRef &r_owner)
{
    // Left null for a main stack: the row is of an optional type, and null stands for no owner.
    // For a substack the owner is the long id of its main stack.
    r_owner = nullptr;
    if (m_parent == nullptr || ismainstack())
        return;
    m_parent->GetLongId(ctxt, r_owner);
}

void TsStack::GetMainStack(TsExecContext &ctxt, TsStringRef &r_name)
{
    TsStackCopyOut(ctxt, TsNameGetString(getmainstack()->getname()), r_name);
}

void TsStack::GetSubstacks(TsExecContext &ctxt, TsStringRef &r_list)
{
    TsAutoValueRef<__TsList> t_list;
    // A stack without substacks gives an empty list, not an error. The null test comes before the
    // loop because the do loop looks at its first stack before it tests anything.
    bool t_done = TsListCreateMutable('\n', t_list.Out());
    if (t_done && m_substacks != nullptr)
    {
        TsStack *t_stack = m_substacks;
        do
        {
            t_done = TsListAppend(t_list.Get(), TsNameGetString(t_stack->getname()));
            t_stack = TsRingNext(t_stack);
        } while (t_done && t_stack != m_substacks);
    }
    if (!t_done || !TsListCopyAsString(t_list.Get(), r_list))
        ctxt.SetExecStat(ES_ERROR);
}

// Finds the stack named, refuses the moves that cannot be made, takes this stack out of its old
// place, puts it in the new one and then sends the message. Naming the stack itself is how a
// substack becomes a main stack.
void TsStack::SetMainStack(TsExecContext &ctxt, TsStringRef p_name)
{
    TsStack *t_found = nullptr;
    TsNameRef t_name = nullptr;
    if (!TsNameCreate(p_name != nullptr ? p_name : kTsEmptyString, t_name))
    {
        ctxt.SetExecStat(ES_ERROR);
        return;
    }
    // The dispatcher's functions may be null. Without this one no name is found, and the call ends
    // in the "no main stack" error below.
    if (TsStackDispatcher.findstackname != nullptr)
        t_found = TsStackDispatcher.findstackname(t_name);
    // Released before the first refusal, so none of the exits below has to think of it.
    TsValueRelease(t_name);
    if (t_found == nullptr)
    {
        ctxt.LegacyThrow(kTsExecErrorNoMainStack);
        return;
    }
    // The stack itself is let through even when it is a substack now, since that is the request to
    // become a main stack. Any other target must already be one, which keeps substacks one level
    // deep.
    if (t_found != this && !t_found->ismainstack())
    {
        ctxt.LegacyThrow(kTsExecErrorStackNotMainStack);
        return;
    }
    TsStack *t_home = TsStackDispatcher.gethome != nullptr ? TsStackDispatcher.gethome() : nullptr;
    // A stack with substacks of its own cannot become one.
    if (m_parent == nullptr || this == t_home || (m_substacks != nullptr && t_found != this))
    {
        ctxt.LegacyThrow(kTsExecErrorCantChangeMainStack);
        return;
    }
    // Already where it is asked to be: nothing moves.
    bool t_main = ismainstack();
    // Covers both cases, a main stack naming itself and a substack naming the main stack it
    // already has. No message is sent either.
    if ((t_found == this && t_main) || (!t_main && t_found == m_parent))
        return;

    TsStack *t_old_main;
    // The stack leaves its old place before it joins the new one, so that it is never in two at
    // once: main stacks are listed by the dispatcher, substacks in the ring of their main stack.
    if (t_main)
    {
        if (TsStackDispatcher.removestack != nullptr)
            TsStackDispatcher.removestack(this);
        // A main stack counts as its own old main stack, so the message carries its own name as
        // the old one.
        t_old_main = this;
    }
    else
    {
        t_old_main = static_cast<TsStack *>(m_parent);
        t_old_main->removesubstack(this);
    }
    if (t_found == this)
    {
        if (TsStackDispatcher.appendstack != nullptr)
            TsStackDispatcher.appendstack(this);
        // A main stack hangs from the home stack, or from nothing when the dispatcher gives none.
        setparent(t_home);
    }
    else
        t_found->appendsubstack(this);
    // The old main stack's name is read now: a main stack that became a
    // substack is still named as it was.
    message_with_valueref_args(TsM_main_stack_changed, TsNameGetString(t_old_main->getname()),
                               TsNameGetString(t_found->getname()));
}

// Rebuilds the ring of substacks in the order of the lines. A line naming a present substack moves
// it over, a line naming another known stack brings in a copy of that stack, and the substacks
// left over at the end are scheduled for deletion.
void TsStack::SetSubstacks(TsExecContext &ctxt, TsStringRef p_list)
{
    if (!ismainstack())
    {
        ctxt.LegacyThrow(kTsExecErrorStackNotMainStack);
        return;
    }
    // The old ring is detached and drained as its stacks find their place in the new one. Whatever
    // is still in t_old after the loop was not named.
    TsStack *t_old = m_substacks;
    // Noted now, because t_old will be empty by the time the answer is needed.
    bool t_had = t_old != nullptr;
    m_substacks = nullptr;
    TsStringRef t_text = p_list != nullptr ? p_list : kTsEmptyString;
    uindex_t t_length = TsStringGetLength(t_text);
    uindex_t t_start = 0;
    bool t_failed = false;
    while (t_start < t_length && !t_failed)
    {
        uindex_t t_end = t_length;
        uindex_t t_newline = 0;
        if (TsStringFirstIndexOfChar(t_text, '\n', t_start, kTsUnicodeCompareOptionExact, t_newline))
            t_end = t_newline;
        // Empty lines are skipped, so a return at the end of the list does no harm.
        if (t_end > t_start)
        {
            TsAutoStringRef t_line;
            TsNameRef t_name = nullptr;
            if (!TsStringCopySubstring(t_text, TsRangeMake(t_start, t_end - t_start), t_line.Out()) ||
                !TsNameCreate(t_line.Get(), t_name))
            {
                t_failed = true;
                break;
            }
            // A substack that stays moves into its place.
            TsStack *t_stack = nullptr;
            if (t_old != nullptr)
            {
                // Only the old ring is searched here. A substack named twice has left it after the
                // first time, so its second line goes to the dispatcher's search below like any
                // other name.
                TsStack *t_each = t_old;
                do
                {
                    if (t_each->findname(kTsObjectTypeStack, t_name) != nullptr)
                    {
                        t_stack = t_each;
                        break;
                    }
                    t_each = TsRingNext(t_each);
                } while (t_each != t_old);
            }
            // For a substack that stays, the old main stack is this one, and its message names
            // this stack as both the old and the new. A copied stack gets its old main stack's
            // name below.
            TsNameRef t_old_main = getname();
            if (t_stack != nullptr)
                TsRingRemove(t_old, t_stack);
            else
            {
                TsStack *t_source = TsStackDispatcher.findstackname != nullptr ? TsStackDispatcher.findstackname(t_name)
                                                                              : nullptr;
                // An unknown name raises the error but does not set t_failed. The lines after it
                // are still read, and t_stack stays null, so nothing is added for this line.
                if (t_source == nullptr)
                    ctxt.LegacyThrow(kTsExecErrorNoSubstack);
                else
                {
                    // The stack found elsewhere is copied, not moved: the source keeps its place,
                    // and the copy joins this stack.
                    t_stack = new TsStack(*t_source);
                    if (t_stack == nullptr)
                        t_failed = true;
                    else
                        t_old_main = t_source->ismainstack() ? t_stack->getname() : t_source->getmainstack()->getname();
                }
            }
            TsValueRelease(t_name);
            if (t_stack != nullptr)
            {
                // The stack is put in the ring and given its parent before the message goes out,
                // so that its handler already finds it under its new main stack.
                TsRingAppend(m_substacks, t_stack);
                t_stack->setparent(this);
                t_stack->message_with_valueref_args(TsM_main_stack_changed, TsNameGetString(t_old_main),
                                                    TsNameGetString(getname()));
            }
        }
        t_start = t_end + 1;
    }
    if (t_failed)
    {
        // Nothing is lost when the list could not be read to its end: the
        // substacks not reached stay, after the others.
        while (t_old != nullptr)
        {
            TsStack *t_stack = t_old;
            // Removing the first stack moves t_old on to the next, and to null after the last,
            // which ends the loop. It also leaves the deletion loop below with nothing to do after
            // a failure.
            TsRingRemove(t_old, t_stack);
            TsRingAppend(m_substacks, t_stack);
        }
        // Set only after the ring is whole again, so the stack is left consistent for whoever
        // handles the error.
        ctxt.SetExecStat(ES_ERROR);
    }
    // The substacks not named go through the deletion queue, so that one
    // whose handler is running now is not freed under it.
    while (t_old != nullptr)
    {
        TsStack *t_stack = t_old;
        TsRingRemove(t_old, t_stack);
        t_stack->scheduledelete();
    }
    // Only the step between having substacks and having none matters: going from none to two calls
    // extraopen once, going from two to none calls extraclose once, and going from two to three
    // calls neither.
    if (t_had && m_substacks == nullptr)
        extraclose(true);
    else if (!t_had && m_substacks != nullptr)
        extraopen(true);
    TsRedrawDirtyScreen();
}

// One line per group of the stack's controls (all of them while a
// background is edited) that [p_shared] or not being a background keeps:
// its short name or its id.
static void TsStackGroupList(TsExecContext &ctxt, TsControl *p_controls, bool p_shared, bool p_names,
                             TsStringRef &r_list)
{
    TsAutoValueRef<__TsList> t_list;
    bool t_done = TsListCreateMutable('\n', t_list.Out());
    if (t_done && p_controls != nullptr)
    {
        TsControl *t_control = p_controls;
        do
        {
            uint32_t t_flags = t_control->getflags();
            // The type is tested first because the two flags belong to groups. A shared list wants
            // the shared flag set, while a background list wants the group-only flag clear, so one
            // group can appear in both.
            bool t_keep = t_control->gettype() == kTsObjectTypeGroup &&
                          (p_shared ? (t_flags & kTsGroupFlagShared) != 0 : (t_flags & kTsGroupFlagGroupOnly) == 0);
            if (t_keep)
            {
                if (p_names)
                {
                    // The name may fail in the context instead of through a result, so both are
                    // looked at before the loop goes on.
                    TsAutoStringRef t_name;
                    t_control->GetShortName(ctxt, t_name.Out());
                    t_done = !ctxt.HasError() && TsListAppend(t_list.Get(), t_name.Get());
                }
                else
                    t_done = TsListAppendFormat(t_list.Get(), "%d", int32_t(t_control->getid()));
            }
            t_control = TsRingNext(t_control);
        } while (t_done && t_control != p_controls);
    }
    if (!t_done || !TsListCopyAsString(t_list.Get(), r_list))
        ctxt.SetExecStat(ES_ERROR);
}

void TsStack::GetBackgroundNames(TsExecContext &ctxt, TsStringRef &r_list)
{
    // While a group is being edited the stack's own controls are set aside in m_savecontrols, and
    // m_controls does not stand for them. The three getters that follow make the same choice.
    TsStackGroupList(ctxt, m_editing != nullptr ? m_savecontrols : m_controls, false, true, r_list);
}

void TsStack::GetBackgroundIds(TsExecContext &ctxt, TsStringRef &r_list)
{
    TsStackGroupList(ctxt, m_editing != nullptr ? m_savecontrols : m_controls, false, false, r_list);
}

void TsStack::GetSharedGroupNames(TsExecContext &ctxt, TsStringRef &r_list)
{
    TsStackGroupList(ctxt, m_editing != nullptr ? m_savecontrols : m_controls, true, true, r_list);
}

void TsStack::GetSharedGroupIds(TsExecContext &ctxt, TsStringRef &r_list)
{
    TsStackGroupList(ctxt, m_editing != nullptr ? m_savecontrols : m_controls, true, false, r_list);
}

// The number of cards in the stack's ring.
static uindex_t TsStackCardCount(TsCard *p_cards)
{
    // Cards form a ring, so the count ends on coming back to the first card. The null test before
    // the loop is what makes a stack without cards count 0.
    uindex_t t_count = 0;
    if (p_cards == nullptr)
        return 0;
    TsCard *t_card = p_cards;
    do
    {
        t_count++;
        t_card = t_card->next();
    } while (t_card != p_cards);
    return t_count;
}

void TsStack::GetCardIds(TsExecContext &ctxt, uindex_t &r_count, uint32_t *&r_ids)
{
    // Both results are cleared first, so that an early return hands back a valid empty list.
    r_count = 0;
    r_ids = nullptr;
    // The ring is walked twice, once to size the array and once to fill it. It must not change in
    // between, or the fill would no longer match the size.
    uindex_t t_count = TsStackCardCount(m_cards);
    if (t_count == 0)
        return;
    uint32_t *t_ids = nullptr;
    if (!TsMemoryNewArray(t_count, t_ids))
    {
        ctxt.SetExecStat(ES_ERROR);
        return;
    }
    TsCard *t_card = m_cards;
    for (uindex_t i = 0; i < t_count; i++, t_card = t_card->next())
        t_ids[i] = t_card->getid();
    // Handed over only when filled; from here on the caller has the array.
    r_count = t_count;
    r_ids = t_ids;
}

void TsStack::GetCardNames(TsExecContext &ctxt, uindex_t &r_count, TsStringRef *&r_names)
{
    r_count = 0;
    r_names = nullptr;
    uindex_t t_count = TsStackCardCount(m_cards);
    if (t_count == 0)
        return;
    TsStringRef *t_names = nullptr;
    if (!TsMemoryNewArray(t_count, t_names))
    {
        ctxt.SetExecStat(ES_ERROR);
        return;
    }
    // The count handed back covers the names made so far, so a failure
    // frees exactly those.
    TsCard *t_card = m_cards;
    uindex_t t_made = 0;
    for (; t_made < t_count; t_made++, t_card = t_card->next())
    {
        t_card->GetShortName(ctxt, t_names[t_made]);
        // The break skips the increment, so when the third card fails the count handed back is 2
        // and the unfinished entry is left out of it.
        if (ctxt.HasError())
            break;
    }
    r_count = t_made;
    r_names = t_names;
}

void TsStack::GetCurrentCard(TsExecContext &ctxt, TsStringRef &r_name)
{
    // Stays null, the empty value of an optional property, when the stack has no current card.
    r_name = nullptr;
    if (m_curcard != nullptr)
        m_curcard->GetShortName(ctxt, r_name);
}

void TsStack::SetCurrentCard(TsExecContext &ctxt, TsStringRef p_card)
{
    if (m_cards == nullptr)
        return;
    TsCard *t_card = getchild(kChunkTermExpression, p_card != nullptr ? p_card : kTsEmptyString, kTsObjectTypeCard);
    // A card that cannot be found is passed over without an error of its own, and the current card
    // stays as it was.
    if (t_card != nullptr)
        setcard(t_card, false, false);
}

void TsStack::GetRecentNames(TsExecContext &ctxt, TsStringRef &r_list)
{
    r_list = nullptr;
    // Having no list of recent cards at all reads as empty text, not as a failure. GetRecentCards
    // below does the same and differs only in the flag that asks for cards instead of names.
    if (Tsrecent == nullptr)
        TsStackCopyOut(ctxt, kTsEmptyString, r_list);
    else if (!Tsrecent->GetRecent(ctxt, this, true, r_list))
        ctxt.SetExecStat(ES_ERROR);
}

void TsStack::GetRecentCards(TsExecContext &ctxt, TsStringRef &r_list)
{
    r_list = nullptr;
    if (Tsrecent == nullptr)
        TsStackCopyOut(ctxt, kTsEmptyString, r_list);
    else if (!Tsrecent->GetRecent(ctxt, this, false, r_list))
        ctxt.SetExecStat(ES_ERROR);
}

void TsStack::GetEditBackground(TsExecContext &, bool &r_value)
{
    r_value = m_editing != nullptr;
}

// [SECTION] Flags

#define TS_STACK_FLAG_ACCESSORS(m_name, m_bit)                                                                     \
    void TsStack::Get##m_name(TsExecContext &, bool &r_value) { r_value = (m_flags & (m_bit)) != 0; }              \
    void TsStack::Set##m_name(TsExecContext &, bool p_value) { changeflag(p_value, (m_bit)); }

// Each line makes a getter that tests one bit of m_flags and a setter that changes it, with no
// further effect. Flags whose change has to reach an open window, such as cantModify and
// resizable, have setters written out by hand instead.
TS_STACK_FLAG_ACCESSORS(CantAbort, kTsStackFlagCantAbort)
TS_STACK_FLAG_ACCESSORS(CantDelete, kTsStackFlagCantDelete)
TS_STACK_FLAG_ACCESSORS(DestroyStack, kTsStackFlagDestroyStack)
TS_STACK_FLAG_ACCESSORS(DestroyWindow, kTsStackFlagDestroyWindow)
TS_STACK_FLAG_ACCESSORS(DynamicPaths, kTsStackFlagDynamicPaths)
TS_STACK_FLAG_ACCESSORS(AlwaysBuffer, kTsStackFlagAlwaysBuffer)
TS_STACK_FLAG_ACCESSORS(HcAddressing, kTsStackFlagHcAddressing)
TS_STACK_FLAG_ACCESSORS(FormatForPrinting, kTsStackFlagFormatForPrinting)
TS_STACK_FLAG_ACCESSORS(WmPlace, kTsStackFlagWmPlace)
TS_STACK_FLAG_ACCESSORS(StartUpIconic, kTsStackFlagStartUpIconic)

#undef TS_STACK_FLAG_ACCESSORS

void TsStack::GetHcStack(TsExecContext &, bool &r_value)
{
    r_value = hcstack();
}

void TsStack::GetCantModify(TsExecContext &, bool &r_value)
{
    // Asks islocked(), the same test by which resolvemode opens a top-level stack in its locked
    // mode, and not the flag alone.
    r_value = islocked();
}

void TsStack::SetCantModify(TsExecContext &, bool p_value)
{
    // There is nothing more to do when the flag already had this value, or when the stack is
    // closed: the next open picks the right mode in resolvemode.
    if (!changeflag(p_value, kTsStackFlagCantModify) || m_open_count == 0)
        return;
    // An open document window shows whether it can be changed in its mode.
    if (m_mode == kTsStackModeTopLevel || m_mode == kTsStackModeTopLevel + 1)
        m_mode = p_value ? kTsStackModeTopLevel + 1 : kTsStackModeTopLevel;
    if (Tsstacks != nullptr)
        Tsstacks->top(this);
}

void TsStack::GetSaveCompressed(TsExecContext &, bool &r_value)
{
    r_value = true;
}

void TsStack::SetSaveCompressed(TsExecContext &, bool)
{
    // Ignored: stacks are always saved compressed.
}

void TsStack::GetSize(TsExecContext &, uint32_t &r_size)
{
    // A fixed figure, not a measurement; the free size below is likewise always 0.
    r_size = 10000;
}

void TsStack::GetFreeSize(TsExecContext &, uint32_t &r_size)
{
    r_size = 0;
}

void TsStack::GetCharset(TsExecContext &, int32_t &r_value)
{
    // The numbers are those of the charset table: 0 is "ISO" and 1 is "MacOS".
    r_value = getstate(kTsStackStateOtherCharset) != 0 ? 0 : 1;
}

void TsStack::GetLockScreen(TsExecContext &, bool &r_value)
{
    // The lock belongs to the screen and not to this stack, so at any moment all stacks read the
    // same value.
    r_value = TsRedrawIsScreenLocked();
}

void TsStack::SetLockScreen(TsExecContext &, bool p_value)
{
    // No stack is passed to either call: setting the property on one stack locks or unlocks
    // drawing for all of them.
    if (p_value)
        TsRedrawLockScreen();
    else
        TsRedrawUnlockScreenWithEffects();
}

// [SECTION] Window style and decorations

void TsStack::GetStyle(TsExecContext &, int32_t &r_mode)
{
    // The style field holds the window mode less 2, so 1 to 4 read as modes 3 to 6: a stored 2
    // reads as 4, a palette. A field of 0, or one above 4, reads as top-level.
    uint32_t t_style = m_flags & kTsStackFlagStyle;
    r_mode = t_style >= 1 && t_style <= 4 ? int32_t(t_style + 2) : int32_t(kTsStackModeTopLevel);
}

void TsStack::SetStyle(TsExecContext &, int32_t p_mode)
{
    // The field is cleared first because the values below are added with OR. Top-level, and any
    // mode not listed, leaves it at 0.
    m_flags &= ~kTsStackFlagStyle;
    switch (p_mode)
    {
    case 3: // modeless
        m_flags |= 1;
        break;
    case 4: // palette
        m_flags |= 2;
        break;
    case 5: // modal
    case 6: // sheet
        // Sheets are stored like modal dialogs, so a stack set to "sheet" reads back as mode 5,
        // "modal".
        m_flags |= 3;
        break;
    default:
        break;
    }
    // Opened again, the window takes its mode from the style.
    if (m_open_count != 0)
    {
        // The same rule as in GetStyle: an open stack set to modal has 3 in the field and takes
        // mode 5. Its window is made again only when it was built for a different mode, which
        // m_windowmode remembers.
        uint32_t t_style = m_flags & kTsStackFlagStyle;
        m_mode = t_style != 0 ? t_style + 2 : kTsStackModeTopLevel;
        if (m_window != nullptr && m_mode != m_windowmode)
            reopenwindow();
    }
}

void TsStack::GetMode(TsExecContext &, int32_t &r_mode)
{
    // 0 for a closed stack and 12 for a minimised one are made up for the reader and are not
    // stored. m_mode keeps the real mode, so the right one is there when the window is restored.
    if (m_open_count == 0)
        r_mode = 0;
    else if (getstate(kTsStackStateIconic) != 0)
        r_mode = 12;
    else
        r_mode = int32_t(m_mode);
}

bool TsStack::getdecoration(uint16_t p_bit) const
{
    // While the decorations are not explicit every bit reads as off, whatever m_decorations still
    // holds.
    return (m_flags & kTsStackFlagDecorations) != 0 && (m_decorations & p_bit) != 0;
}

void TsStack::setdecoration(uint16_t p_bit, bool p_on)
{
    // Made explicit, the decorations start as the standard frame.
    if ((m_flags & kTsStackFlagDecorations) == 0)
        m_decorations = kTsStackDecorationTitle | kTsStackDecorationMenu | kTsStackDecorationMinimize |
                        kTsStackDecorationMaximize | kTsStackDecorationClose;
    // The first change turns the implied frame into a stored one. Switching off the close box of a
    // stack with default decorations leaves title, menu, minimise and maximise set, where starting
    // from 0 would have lost them all.
    m_flags |= kTsStackFlagDecorations;
    if (p_on)
        m_decorations |= p_bit;
    else
        m_decorations &= uint16_t(~p_bit);
}

// These properties are each one bit of the decorations, not a flag of the stack, so setting any of
// them makes the decorations explicit through setdecoration.
#define TS_STACK_DECORATION_ACCESSORS(m_name, m_bit)                                                               \
    void TsStack::Get##m_name(TsExecContext &, bool &r_value) { r_value = getdecoration(m_bit); }                  \
    void TsStack::Set##m_name(TsExecContext &, bool p_value) { setdecoration(m_bit, p_value); }

TS_STACK_DECORATION_ACCESSORS(CloseBox, kTsStackDecorationClose)
TS_STACK_DECORATION_ACCESSORS(ZoomBox, kTsStackDecorationMaximize)
TS_STACK_DECORATION_ACCESSORS(CollapseBox, kTsStackDecorationMinimize)
TS_STACK_DECORATION_ACCESSORS(LiveResizing, kTsStackDecorationLiveResizing)
TS_STACK_DECORATION_ACCESSORS(SystemWindow, kTsStackDecorationUtility)
TS_STACK_DECORATION_ACCESSORS(Metal, kTsStackDecorationMetal)

#undef TS_STACK_DECORATION_ACCESSORS

void TsStack::GetDraggable(TsExecContext &, bool &r_value)
{
    r_value = getdecoration(kTsStackDecorationTitle);
}

void TsStack::SetDraggable(TsExecContext &, bool)
{
    // The decorations become explicit; no bit changes.
    bool t_title = (m_flags & kTsStackFlagDecorations) == 0 || (m_decorations & kTsStackDecorationTitle) != 0;
    setdecoration(kTsStackDecorationTitle, t_title);
}

void TsStack::GetShadow(TsExecContext &, bool &r_value)
{
    // The stored bit means "no shadow", so the sense is turned round here and in the setter.
    // Default decorations count as having a shadow.
    r_value = (m_flags & kTsStackFlagDecorations) == 0 || (m_decorations & kTsStackDecorationNoShadow) == 0;
}

void TsStack::SetShadow(TsExecContext &, bool p_value)
{
    setdecoration(kTsStackDecorationNoShadow, !p_value);
}

void TsStack::GetResizable(TsExecContext &, bool &r_value)
{
    r_value = (m_flags & kTsStackFlagResizable) != 0;
}

void TsStack::SetResizable(TsExecContext &, bool p_value)
{
    // changeflag tells whether the value really changed, which saves making the window again for
    // nothing.
    if (changeflag(p_value, kTsStackFlagResizable) && m_open_count != 0)
        reopenwindow();
}

void TsStack::GetDecorations(TsExecContext &, TsInterfaceDecoration &r_value)
{
    // The bits are handed out as they are even when they do not apply; the formatter looks at
    // has_decorations first and then writes "default".
    r_value.has_decorations = (m_flags & kTsStackFlagDecorations) != 0;
    r_value.decorations = m_decorations;
}

void TsStack::SetDecorations(TsExecContext &, const TsInterfaceDecoration &p_value)
{
    changeflag(p_value.has_decorations, kTsStackFlagDecorations);
    // For "default" the parser gives 0, so no old bits stay behind the cleared flag.
    m_decorations = p_value.decorations;
    // The window is made again with its new frame.
    if (m_open_count != 0)
        reopenwindow();
}

void TsStack::GetWindowShape(TsExecContext &, uint32_t &r_id)
{
    r_id = m_windowshapeid;
}

void TsStack::SetWindowShape(TsExecContext &, uint32_t p_id)
{
    m_windowshapeid = p_id;
    // Asked before the decorations change, since what matters is whether the present window was
    // made with a shape. The hook may be null, which counts as no shape.
    bool t_shaped = m_window != nullptr && Tsstackwindowhooks.haswindowshape != nullptr &&
                    Tsstackwindowhooks.haswindowshape(m_window);
    if (p_id != 0)
    {
        // A shaped window keeps only its shadow choice of the decorations.
        m_decorations = uint16_t((m_decorations & kTsStackDecorationNoShadow) | kTsStackDecorationShape);
        // The flag goes with the bits: without it getdecoration would ignore them.
        m_flags |= kTsStackFlagDecorations;
        // A window already shaped takes the new shape as it is.
        if (t_shaped && Tsstackwindowhooks.reloadwindowshape != nullptr &&
            Tsstackwindowhooks.reloadwindowshape(this, m_window))
            return;
    }
    else
    {
        // An id of 0 removes the shape and also makes the decorations implicit again, so the stack
        // goes back to the default frame and not to the one it had before the shape.
        m_decorations &= uint16_t(~kTsStackDecorationShape);
        m_flags &= ~kTsStackFlagDecorations;
    }
    // The window is made again with its new frame and shape.
    if (m_open_count != 0)
        reopenwindow();
}

// [SECTION] Sizes, title, icon and window state

void TsStack::GetMinWidth(TsExecContext &, uint32_t &r_value)
{
    r_value = m_minwidth;
}

void TsStack::SetMinWidth(TsExecContext &, uint32_t p_value)
{
    // The limit set last wins, and the other one gives way. With a maximum of 400, setting the
    // minimum to 500 raises the maximum to 500 too, so the minimum does not end up above the
    // maximum.
    m_minwidth = uint16_t(p_value);
    if (m_maxwidth < m_minwidth)
        m_maxwidth = m_minwidth;
}

void TsStack::GetMaxWidth(TsExecContext &, uint32_t &r_value)
{
    r_value = m_maxwidth;
}

void TsStack::SetMaxWidth(TsExecContext &, uint32_t p_value)
{
    // The same rule from the other side: with a minimum of 500, setting the maximum to 300 lowers
    // the minimum to 300.
    m_maxwidth = uint16_t(p_value);
    if (m_minwidth > m_maxwidth)
        m_minwidth = m_maxwidth;
}

void TsStack::GetMinHeight(TsExecContext &, uint32_t &r_value)
{
    r_value = m_minheight;
}

void TsStack::SetMinHeight(TsExecContext &, uint32_t p_value)
{
    // Heights follow the rule of the widths, the limit set last pulling the other one along.
    m_minheight = uint16_t(p_value);
    if (m_maxheight < m_minheight)
        m_maxheight = m_minheight;
}

void TsStack::GetMaxHeight(TsExecContext &, uint32_t &r_value)
{
    r_value = m_maxheight;
}

void TsStack::SetMaxHeight(TsExecContext &, uint32_t p_value)
{
    m_maxheight = uint16_t(p_value);
    if (m_minheight > m_maxheight)
        m_minheight = m_maxheight;
}

void TsStack::GetLabel(TsExecContext &ctxt, TsStringRef &r_label)
{
    TsStackCopyOut(ctxt, m_title, r_label);
}

void TsStack::SetLabel(TsExecContext &, TsStringRef p_label)
{
    // A null label is stored as an empty title. The window's name is marked for renewal afterwards
    // because it depends on the title.
    settitle(p_label != nullptr ? p_label : kTsEmptyString);
    dirtywindowname();
}

void TsStack::GetUnicodeLabel(TsExecContext &ctxt, TsDataRef &r_label)
{
    if (!TsStringEncode(m_title, kTsStringEncodingUTF16, false, r_label))
        ctxt.SetExecStat(ES_ERROR);
}

// An odd last byte is no code unit and is dropped.
void TsStack::SetUnicodeLabel(TsExecContext &ctxt, TsDataRef p_label)
{
    TsStringRef t_title = nullptr;
    // The title is replaced only after the bytes have been decoded, so a failure leaves the old
    // one standing.
    if (!TsStringDecode(p_label != nullptr ? p_label : kTsEmptyData, kTsStringEncodingUTF16, false, t_title))
    {
        ctxt.SetExecStat(ES_ERROR);
        return;
    }
    settitle(t_title);
    TsValueRelease(t_title);
    dirtywindowname();
}

void TsStack::GetIconic(TsExecContext &, bool &r_value)
{
    r_value = getstate(kTsStackStateIconic) != 0;
}

void TsStack::SetIconic(TsExecContext &, bool p_value)
{
    // A shown window is minimised or restored; the iconic state and its
    // message follow when the window system reports it.
    if (m_window != nullptr && m_open_count != 0 && Tsstackwindowhooks.isvisible(m_window))
    {
        if (p_value)
            Tsstackwindowhooks.iconify(m_window);
        else
            Tsstackwindowhooks.uniconify(m_window);
        return;
    }
    // Without a shown window no report will come from the window system, so the state is changed
    // here directly. It decides what GetMode answers once the stack is open.
    changestate(p_value, kTsStackStateIconic);
}

void TsStack::GetIcon(TsExecContext &, uint32_t &r_id)
{
    r_id = m_iconid;
}

void TsStack::SetIcon(TsExecContext &, uint32_t p_id)
{
    if (m_open_count != 0)
        m_iconid = p_id;
}

void TsStack::GetScreen(TsExecContext &ctxt, int32_t &r_screen)
{
    // The first display is 1; without any display, 0.
    uint32_t t_index = 0;
    // The hook finds the display nearest to the stack's rectangle and counts from 0, so an index
    // of 1 is reported as screen 2.
    if (Tsobjectnearestdisplayhook == nullptr || !Tsobjectnearestdisplayhook(m_rect, t_index))
        r_screen = 0;
    else
        r_screen = int32_t(t_index + 1);
}

void TsStack::GetWindowId(TsExecContext &, uint32_t &r_id)
{
    // 0 stands for no window, as in a stack that was never opened on a screen.
    r_id = m_window != nullptr ? Tsstackwindowhooks.getid(m_window) : 0;
}

void TsStack::GetPixmapId(TsExecContext &, uint32_t &r_id)
{
    r_id = 0;
}

void TsStack::GetModifiedMark(TsExecContext &, bool &r_value)
{
    r_value = (m_extendedstate & kTsStackExtendedModifiedMark) != 0;
}

void TsStack::SetModifiedMark(TsExecContext &, bool p_value)
{
    changeextendedstate(p_value, kTsStackExtendedModifiedMark);
    // Called after the state has changed, so that the window is brought in line with the new value
    // and not the old one.
    syncwindowflags();
}

void TsStack::GetIgnoreMouseEvents(TsExecContext &, bool &r_value)
{
    r_value = (m_extendedstate & kTsStackExtendedIgnoreMouseEvents) != 0;
}

void TsStack::SetIgnoreMouseEvents(TsExecContext &, bool p_value)
{
    changeextendedstate(p_value, kTsStackExtendedIgnoreMouseEvents);
    syncwindowflags();
}

void TsStack::GetFullscreen(TsExecContext &, bool &r_value)
{
    r_value = (m_extendedstate & kTsStackExtendedFullscreen) != 0;
}

void TsStack::SetFullscreen(TsExecContext &, bool p_value)
{
    // Leaving early also protects m_old_rect, which a repeated set would otherwise write again
    // while the stack is already full-screen.
    if (p_value == ((m_extendedstate & kTsStackExtendedFullscreen) != 0))
        return;
    // The rectangle to come back to.
    TsRectangle t_own = view_ownstackrect();
    // Taken before the state changes, because the stack's own rectangle and the one it covers can
    // differ once it is full-screen.
    m_old_rect = t_own;
    changeextendedstate(p_value, kTsStackExtendedFullscreen);
    // The window covers the display, or goes back to the stack's rectangle;
    // the view's transform changes with it. In the mode "" the stack takes
    // the display's size, and its own again after.
    bool t_position_set = m_positionset;
    // setrect is used here only to fit the stack again. The note of whether a position was set is
    // saved before it and put back after it, so this move does not count as one.
    setrect(t_own);
    m_positionset = t_position_set;
    setgeom();
    if (m_open_count != 0)
        view_dirty_all();
}

void TsStack::GetFullscreenMode(TsExecContext &, int32_t &r_mode)
{
    r_mode = m_fullscreenmode;
}

void TsStack::SetFullscreenMode(TsExecContext &, int32_t p_mode)
{
    if (m_fullscreenmode == uint8_t(p_mode))
        return;
    // Read under the old mode, before the new one can change which rectangle the stack occupies.
    TsRectangle t_own = view_ownstackrect();
    m_fullscreenmode = uint8_t(p_mode);
    // A full-screen stack is fitted into its display anew: in the mode ""
    // it takes the display's size, in the others its own.
    if (view_getfullscreen())
    {
        // As in SetFullscreen, fitting the stack again must not count as a position given to it.
        bool t_position_set = m_positionset;
        setrect(t_own);
        m_positionset = t_position_set;
    }
    if (m_open_count != 0 && view_getfullscreen())
        view_dirty_all();
}

void TsStack::GetScaleFactor(TsExecContext &, double &r_scale)
{
    r_scale = m_scalefactor;
}

void TsStack::SetScaleFactor(TsExecContext &ctxt, double p_scale)
{
    // Also refuses a value that is not a number.
    if (!(p_scale > 0.0))
    {
        ctxt.LegacyThrow(kTsExecErrorScaleFactorNotPositive);
        return;
    }
    // Compared in the precision that is kept: 1.00000001 rounds to the float 1.0, so setting it on
    // a stack at scale 1 changes nothing and draws nothing.
    if (m_scalefactor == float(p_scale))
        return;
    m_scalefactor = float(p_scale);
    setgeom();
    // The window's shape is made again at the new scale; false when the
    // image gives no shape, and the window then keeps its frame.
    if (m_window != nullptr && Tsstackwindowhooks.haswindowshape != nullptr &&
        Tsstackwindowhooks.haswindowshape(m_window) && Tsstackwindowhooks.reloadwindowshape != nullptr)
        (void)Tsstackwindowhooks.reloadwindowshape(this, m_window);
    if (m_open_count != 0)
        view_dirty_all();
}

void TsStack::GetDeferScreenUpdates(TsExecContext &, bool &r_value)
{
    r_value = m_deferupdates;
}

void TsStack::SetDeferScreenUpdates(TsExecContext &, bool p_value)
{
    m_deferupdates = p_value;
}

void TsStack::GetEffectiveDeferScreenUpdates(TsExecContext &, bool &r_value)
{
    // The stored wish counts only while accelerated rendering is on. The plain property keeps
    // reading as it was set.
    r_value = m_deferupdates && view_getacceleratedrendering();
}

// [SECTION] The tile cache

void TsStack::GetAcceleratedRendering(TsExecContext &, bool &r_value)
{
    r_value = view_getacceleratedrendering();
}

void TsStack::SetAcceleratedRendering(TsExecContext &, bool p_value)
{
    view_setacceleratedrendering(p_value);
}

void TsStack::GetCompositorType(TsExecContext &, int32_t &r_type)
{
    r_type = int32_t(view_getcompositortype());
}

// The compositor of "opengl": the dynamic one when it is supported.
constexpr int32_t kTsStackCompositorOpenGL = 3;
// These repeat the numbers of the compositor word table, where 4 is the static and 5 the dynamic
// variant, and must stay equal to them.
constexpr int32_t kTsStackCompositorStaticOpenGL = 4;
constexpr int32_t kTsStackCompositorDynamicOpenGL = 5;

void TsStack::SetCompositorType(TsExecContext &ctxt, int32_t p_type)
{
    // Settled before the support test, so the compositor chosen here is tested like one named
    // outright: if neither variant is supported, "opengl" is refused.
    if (p_type == kTsStackCompositorOpenGL)
        p_type = TsTileCacheSupportsCompositor(TsTileCacheCompositorType(kTsStackCompositorDynamicOpenGL))
                     ? kTsStackCompositorDynamicOpenGL
                     : kTsStackCompositorStaticOpenGL;
    if (p_type < 0 || !TsTileCacheSupportsCompositor(TsTileCacheCompositorType(p_type)))
    {
        ctxt.LegacyThrow(kTsExecErrorCompositorType);
        return;
    }
    view_setcompositortype(TsTileCacheCompositorType(p_type));
}

void TsStack::GetCompositorCacheLimit(TsExecContext &, uint32_t *&r_value)
{
    // For optional numbers the caller provides the storage and r_value points at it. Writing
    // through it gives a value, while setting the pointer itself to null gives the empty value,
    // used here when there is no accelerated rendering.
    if (view_getacceleratedrendering())
        *r_value = view_getcompositorcachelimit();
    else
        r_value = nullptr;
}

void TsStack::SetCompositorCacheLimit(TsExecContext &ctxt, uint32_t *p_value)
{
    // Null is how setting the property to empty arrives. There is no default to go back to, so it
    // is refused.
    if (p_value == nullptr)
    {
        ctxt.LegacyThrow(kTsExecErrorCompositorEmpty);
        return;
    }
    view_setcompositorcachelimit(*p_value);
}

void TsStack::GetCompositorTileSize(TsExecContext &, uint32_t *&r_value)
{
    if (view_getacceleratedrendering())
        *r_value = view_getcompositortilesize();
    else
        r_value = nullptr;
}

void TsStack::SetCompositorTileSize(TsExecContext &ctxt, uint32_t *p_value)
{
    if (p_value == nullptr)
    {
        ctxt.LegacyThrow(kTsExecErrorCompositorEmpty);
        return;
    }
    // Checked here so that a size the view cannot use is reported to the script and does not reach
    // it.
    if (!view_isvalidcompositortilesize(*p_value))
    {
        ctxt.LegacyThrow(kTsExecErrorCompositorTileSize);
        return;
    }
    view_setcompositortilesize(*p_value);
}

// [SECTION] Files, externals and menus

void TsStack::GetStackFiles(TsExecContext &ctxt, TsStringRef &r_value)
{
    TsStackCopyOut(ctxt, m_stackfiles, r_value);
}

void TsStack::SetStackFiles(TsExecContext &ctxt, TsStringRef p_value)
{
    // Each line a stack name, a comma and a path; lines without a comma or
    // with no path are dropped.
    TsStringRef t_text = p_value != nullptr ? p_value : kTsEmptyString;
    TsAutoValueRef<__TsList> t_list;
    if (!TsListCreateMutable('\n', t_list.Out()))
    {
        ctxt.SetExecStat(ES_ERROR);
        return;
    }
    uindex_t t_length = TsStringGetLength(t_text);
    uindex_t t_start = 0;
    // Counts the lines kept. Only whether it is 0 matters, for the flag at the end.
    uindex_t t_kept = 0;
    while (t_start < t_length)
    {
        uindex_t t_end = t_length;
        uindex_t t_newline = 0;
        if (TsStringFirstIndexOfChar(t_text, '\n', t_start, kTsUnicodeCompareOptionExact, t_newline))
            t_end = t_newline;
        uindex_t t_comma = 0;
        // The comma must lie inside the line and have something after it. "Tools,a.x" has its
        // comma at 5 and its end at 9 and is kept; "Tools," ends at 6, right after the comma, and
        // is dropped.
        if (t_end > t_start &&
            TsStringFirstIndexOfCharInRange(t_text, ',', TsRangeMake(t_start, t_end - t_start),
                                            kTsUnicodeCompareOptionExact, t_comma) &&
            t_comma + 1 < t_end)
        {
            TsAutoStringRef t_line;
            if (!TsStringCopySubstring(t_text, TsRangeMake(t_start, t_end - t_start), t_line.Out()) ||
                !TsListAppend(t_list.Get(), t_line.Get()))
            {
                // Returning here leaves the stack's old list as it was, since the new one is
                // stored only when complete.
                ctxt.SetExecStat(ES_ERROR);
                return;
            }
            t_kept++;
        }
        t_start = t_end + 1;
    }
    TsAutoStringRef t_files;
    if (!TsListCopyAsString(t_list.Get(), t_files.Out()))
    {
        ctxt.SetExecStat(ES_ERROR);
        return;
    }
    setstackfiles(t_files.Get());
    // The flag decides whether the list is written with the stack.
    changeflag(t_kept != 0, kTsStackFlagStackFiles);
}

void TsStack::GetExternals(TsExecContext &ctxt, TsStringRef &r_value)
{
    TsStackCopyOut(ctxt, m_externals, r_value);
}

void TsStack::SetExternals(TsExecContext &, TsStringRef p_value)
{
    setexternals(p_value != nullptr ? p_value : kTsEmptyString);
}

// (The lists of the loaded externals are kept with them, in stack_externals.cpp.)

void TsStack::GetMenuBar(TsExecContext &ctxt, TsStringRef &r_value)
{
    TsStackCopyOut(ctxt, TsNameGetString(m_menubar), r_value);
}

void TsStack::SetMenuBar(TsExecContext &ctxt, TsStringRef p_value)
{
    TsNameRef t_name = nullptr;
    if (!TsNameCreate(p_value != nullptr ? p_value : kTsEmptyString, t_name))
    {
        ctxt.SetExecStat(ES_ERROR);
        return;
    }
    // Compared without regard to case, so setting "main" over "Main" changes nothing and keeps the
    // old spelling.
    if (!TsNameIsEqualTo(t_name, m_menubar, kTsUnicodeCompareOptionCaseless))
    {
        setmenubar(t_name);
        // The flag follows the name: on while a menu bar is named, off when the name is empty.
        changeflag(!TsNameIsEmpty(t_name), kTsStackFlagMenuBar);
        if (m_open_count != 0)
            updatemenubar();
    }
    // The name made above is released on both paths, whether it was taken over or found equal.
    TsValueRelease(t_name);
}

void TsStack::GetEditMenus(TsExecContext &, bool &r_value)
{
    r_value = getstate(kTsStackStateEditMenus) != 0;
}

void TsStack::SetEditMenus(TsExecContext &, bool p_value)
{
    changestate(p_value, kTsStackStateEditMenus);
}

void TsStack::GetVScroll(TsExecContext &, int32_t &r_value)
{
    r_value = m_scroll;
}

// [SECTION] Colours and patterns

// The slot is set as on any object; then every open stack is drawn again,
// since its substacks and everything in them may inherit the slot.
#define TS_STACK_SLOT_SETTERS(m_slot_name)                                                                         \
    void TsStack::Set##m_slot_name##Color(TsExecContext &ctxt, const TsInterfaceNamedColor &p_color)              \
    {                                                                                                              \
        TsObject::Set##m_slot_name##Color(ctxt, p_color);                                                          \
        if (!ctxt.HasError())                                                                                      \
            TsRedrawDirtyScreen();                                                                                 \
    }                                                                                                              \
    void TsStack::Set##m_slot_name##Pixel(TsExecContext &ctxt, uint32_t *p_pixel)                                 \
    {                                                                                                              \
        TsObject::Set##m_slot_name##Pixel(ctxt, p_pixel);                                                          \
        if (!ctxt.HasError())                                                                                      \
            TsRedrawDirtyScreen();                                                                                 \
    }                                                                                                              \
    void TsStack::Set##m_slot_name##Pattern(TsExecContext &ctxt, uint32_t *p_id)                                  \
    {                                                                                                              \
        TsObject::Set##m_slot_name##Pattern(ctxt, p_id);                                                           \
        if (!ctxt.HasError())                                                                                      \
            TsRedrawDirtyScreen();                                                                                 \
    }
// Each line makes the colour, pixel and pattern setters of one slot. The screen is marked for
// drawing only when the object's setter raised no error. The Shadow slot is the colour of that
// name and has nothing to do with SetShadow, which changes a window decoration.
TS_STACK_SLOT_SETTERS(Fore)
TS_STACK_SLOT_SETTERS(Back)
TS_STACK_SLOT_SETTERS(Hilite)
TS_STACK_SLOT_SETTERS(Border)
TS_STACK_SLOT_SETTERS(Top)
TS_STACK_SLOT_SETTERS(Bottom)
TS_STACK_SLOT_SETTERS(Shadow)
TS_STACK_SLOT_SETTERS(Focus)
#undef TS_STACK_SLOT_SETTERS

// [SECTION] Link colours

void (*Tsstackgloballinkattshook)(TsLinkAtts &r_atts) = nullptr;

// The engine's link colours: what the hook gives, else those it starts with.
static TsLinkAtts TsStackGlobalLinkAtts()
{
    // The hook receives a record already filled in, so it may change only some of the fields. The
    // names in the result are borrowed: no reference is taken here, and whoever keeps them has to
    // take one.
    TsLinkAtts t_atts = {{0, 0, 0, 0xEFBE, 0}, nullptr, {0, 0xFFFF, 0, 0, 0}, nullptr,
                         {0, 0x5144, 0x1861, 0x8038, 0}, nullptr, 1};
    if (Tsstackgloballinkattshook != nullptr)
        Tsstackgloballinkattshook(t_atts);
    return t_atts;
}

// Gives the stack a link record of its own the first time one is needed, filled with the engine's
// present values. Returns null when memory runs out, and the callers must test for it.
TsLinkAtts *TsStack::ensurelinkatts()
{
    if (m_linkatts != nullptr)
        return m_linkatts;
    void *t_block = nullptr;
    if (!TsMemoryNew(sizeof(TsLinkAtts), t_block))
        return nullptr;
    TsLinkAtts *t_atts = static_cast<TsLinkAtts *>(t_block);
    *t_atts = TsStackGlobalLinkAtts();
    // Copying the record copied only the pointers to the names, so each name gets a reference that
    // belongs to the stack's record.
    for (TsStringRef *t_name : {&t_atts->colorname, &t_atts->hilitecolorname, &t_atts->visitedcolorname})
        if (*t_name != nullptr)
            TsValueRetain(*t_name);
    // Attached last, when the record is complete, so the stack never points at a half-filled one.
    m_linkatts = t_atts;
    return t_atts;
}

// Which of the three colours of a link record a property names.
enum TsStackLinkSlot
{
    kTsStackLinkSlotColor,
    kTsStackLinkSlotHilite,
    kTsStackLinkSlotVisited,
};

// Hands back pointers into the record itself, so that one selection serves both reading and
// writing. They are good only as long as the record lives.
static void TsStackLinkSlotOf(TsLinkAtts &p_atts, TsStackLinkSlot p_slot, TsColor *&r_color, TsStringRef *&r_name)
{
    switch (p_slot)
    {
    case kTsStackLinkSlotColor:
        r_color = &p_atts.color;
        r_name = &p_atts.colorname;
        break;
    case kTsStackLinkSlotHilite:
        r_color = &p_atts.hilitecolor;
        r_name = &p_atts.hilitecolorname;
        break;
    default:
        r_color = &p_atts.visitedcolor;
        r_name = &p_atts.visitedcolorname;
        break;
    }
}

static void TsStackGetLinkSlot(TsLinkAtts *p_atts, TsStackLinkSlot p_slot, TsInterfaceNamedColor &r_value)
{
    // The name tells three cases apart: empty for no link record at all, null for a colour that
    // was given without a name, and text for a named colour. In the first case the colour field is
    // not filled in.
    if (p_atts == nullptr)
    {
        // No colour of the stack's own: a present, empty name.
        r_value.name = TsValueRetain(kTsEmptyString);
        return;
    }
    TsColor *t_color;
    TsStringRef *t_name;
    TsStackLinkSlotOf(*p_atts, p_slot, t_color, t_name);
    r_value.color = *t_color;
    // The reference is taken for the caller, who may hold the value longer than the record keeps
    // this name.
    r_value.name = *t_name != nullptr ? TsValueRetain(*t_name) : nullptr;
}

static void TsStackGetEffectiveLinkSlot(TsLinkAtts *p_atts, TsStackLinkSlot p_slot, TsInterfaceNamedColor &r_value)
{
    // The engine's record is a local copy. That is enough, because the call below copies the
    // colour and takes its own reference to the name before this function returns.
    TsLinkAtts t_global = TsStackGlobalLinkAtts();
    TsStackGetLinkSlot(p_atts != nullptr ? p_atts : &t_global, p_slot, r_value);
}

static void TsStackSetLinkSlot(TsExecContext &ctxt, TsStack *p_stack, TsStackLinkSlot p_slot,
                               const TsInterfaceNamedColor &p_value)
{
    // An empty name drops the link record as a whole: the other two colours and the underline go
    // with the slot named here. A null name is different and means a colour with no name.
    if (p_value.name != nullptr && TsStringIsEmpty(p_value.name))
    {
        p_stack->setlinkatts(nullptr);
        return;
    }
    // Setting one colour on a stack without a record first copies in all of the engine's values.
    // From then on the other colours and the underline are the stack's own too and no longer
    // follow the engine's.
    TsLinkAtts *t_atts = p_stack->ensurelinkatts();
    if (t_atts == nullptr)
    {
        ctxt.SetExecStat(ES_ERROR);
        return;
    }
    TsColor *t_color;
    TsStringRef *t_name;
    TsStackLinkSlotOf(*t_atts, p_slot, t_color, t_name);
    // The new name is retained before the old one is released, which matters when both are the
    // same string: released first, it could be gone before it was taken.
    TsStringRef t_old = *t_name;
    *t_name = p_value.name != nullptr ? TsValueRetain(p_value.name) : nullptr;
    TsValueRelease(t_old);
    *t_color = p_value.color;
}

void TsStack::GetLinkColor(TsExecContext &, TsInterfaceNamedColor &r_color)
{
    TsStackGetLinkSlot(m_linkatts, kTsStackLinkSlotColor, r_color);
}

void TsStack::SetLinkColor(TsExecContext &ctxt, const TsInterfaceNamedColor &p_color)
{
    TsStackSetLinkSlot(ctxt, this, kTsStackLinkSlotColor, p_color);
}

void TsStack::GetEffectiveLinkColor(TsExecContext &, TsInterfaceNamedColor &r_color)
{
    // Where the plain getter reports that the stack has no colour of its own, this one answers
    // with the engine's.
    TsStackGetEffectiveLinkSlot(m_linkatts, kTsStackLinkSlotColor, r_color);
}

void TsStack::GetLinkHiliteColor(TsExecContext &, TsInterfaceNamedColor &r_color)
{
    TsStackGetLinkSlot(m_linkatts, kTsStackLinkSlotHilite, r_color);
}

void TsStack::SetLinkHiliteColor(TsExecContext &ctxt, const TsInterfaceNamedColor &p_color)
{
    TsStackSetLinkSlot(ctxt, this, kTsStackLinkSlotHilite, p_color);
}

void TsStack::GetEffectiveLinkHiliteColor(TsExecContext &, TsInterfaceNamedColor &r_color)
{
    TsStackGetEffectiveLinkSlot(m_linkatts, kTsStackLinkSlotHilite, r_color);
}

void TsStack::GetLinkVisitedColor(TsExecContext &, TsInterfaceNamedColor &r_color)
{
    TsStackGetLinkSlot(m_linkatts, kTsStackLinkSlotVisited, r_color);
}

void TsStack::SetLinkVisitedColor(TsExecContext &ctxt, const TsInterfaceNamedColor &p_color)
{
    TsStackSetLinkSlot(ctxt, this, kTsStackLinkSlotVisited, p_color);
}

void TsStack::GetEffectiveLinkVisitedColor(TsExecContext &, TsInterfaceNamedColor &r_color)
{
    TsStackGetEffectiveLinkSlot(m_linkatts, kTsStackLinkSlotVisited, r_color);
}

void TsStack::GetUnderlineLinks(TsExecContext &, bool *&r_value)
{
    // A null pointer says that the stack has no setting of its own; otherwise the value goes into
    // the storage the caller provided.
    if (m_linkatts == nullptr)
        r_value = nullptr;
    else
        *r_value = m_linkatts->underline == 1;
}

void TsStack::SetUnderlineLinks(TsExecContext &ctxt, bool *p_value)
{
    if (p_value == nullptr)
    {
        // The underline shares its record with the link colours, so emptying it gives up the
        // stack's own link colours as well.
        setlinkatts(nullptr);
        return;
    }
    // As with the colours, the first setting copies the engine's link colours into the stack along
    // with the underline.
    TsLinkAtts *t_atts = ensurelinkatts();
    if (t_atts == nullptr)
    {
        ctxt.SetExecStat(ES_ERROR);
        return;
    }
    // Stored as exactly 1 or 0, because the getters test for 1.
    t_atts->underline = *p_value ? 1 : 0;
}

void TsStack::GetEffectiveUnderlineLinks(TsExecContext &, bool &r_value)
{
    // The stack's own setting wins when it has a record; the engine's values are asked for only
    // when it has none.
    r_value = m_linkatts != nullptr ? m_linkatts->underline == 1 : TsStackGlobalLinkAtts().underline == 1;
}
