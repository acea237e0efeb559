// The dispatcher's services beyond the main stacks and the message path:
// its property table (the text and colour defaults at the top of every
// inheritance chain), the open menu, the panel and transient stacks and the
// lookup by window id over them, the font cache, the standard cursors and
// pasting the clipboard.

#include "startup/dispatch.h"

#include "objects/card.h"
#include "objects/object_globals.h"
#include "objects/object_value_types.h"
#include "objects/stack.h"
#include "objects/stack_list.h"
#include "objects/hooks.h"
#include "objects/pickle.h"
#include "objects/rings.h"
#include "objects/selection.h"
#include "startup/transfer_data.h"
#include "script/tools.h"
#include "startup/hooks.h"
#include "startup/interface_globals.h"

#include <initializer_list>
#include <new>

// [SECTION] Property table

// Each row reaches its accessor through the dispatcher behind the object
// pointer.
template <typename A, void (TsDispatch::*F)(TsExecContext &, A &)>
static void TsDispatchGetThunk(TsExecContext &ctxt, void *p_target, typename TsPropertyOut<A>::type r_value)
{
    (static_cast<TsDispatch *>(static_cast<TsObjectPtr *>(p_target)->object)->*F)(ctxt, TsPropertyOut<A>::get(r_value));
}

// The cast erases the accessor's value type so that getters of different types fit one table. The
// compiler can then no longer check a row: its property type and its accessor type must be kept in
// step by hand, or the caller would pass storage of the wrong kind.
#define TS_DISPATCH_GETTER(m_type, m_method)                                                                         \
    reinterpret_cast<TsPropertyThunk>(&TsDispatchGetThunk<m_type, &TsDispatch::m_method>)

// Every row answers the plain and the effective form alike and has no
// setter.
#define TS_DISPATCH_ROW(m_id, m_type, m_info, m_accessor_type, m_method)                                             \
    {m_id, false, m_type, m_info, TS_DISPATCH_GETTER(m_accessor_type, m_method), nullptr, false, false, 0}

// Properties with the same default share one accessor, as the eight pattern rows do with
// GetDefaultPattern, so a change to an accessor reaches every row that names it. To give one
// property its own default, add an accessor and point its row there.
const TsPropertyInfo TsDispatch::kProperties[] = {
    TS_DISPATCH_ROW(kTsPropertyTextFont, kTsPropertyTypeString, nullptr, TsStringRef, GetDefaultTextFont),
    TS_DISPATCH_ROW(kTsPropertyTextSize, kTsPropertyTypeUInt32, nullptr, uint32_t, GetDefaultTextSize),
    TS_DISPATCH_ROW(kTsPropertyTextAlign, kTsPropertyTypeEnum, &kTsInterfaceTextAlignTypeInfo, int32_t, GetDefaultTextAlign),
    TS_DISPATCH_ROW(kTsPropertyTextStyle, kTsPropertyTypeCustom, &kTsInterfaceTextStyleTypeInfo, TsInterfaceTextStyle, GetDefaultTextStyle),
    TS_DISPATCH_ROW(kTsPropertyTextHeight, kTsPropertyTypeUInt32, nullptr, uint32_t, GetDefaultTextHeight),
    TS_DISPATCH_ROW(kTsPropertyForegroundPixel, kTsPropertyTypeUInt32, nullptr, uint32_t, GetDefaultForePixel),
    TS_DISPATCH_ROW(kTsPropertyBackgroundPixel, kTsPropertyTypeUInt32, nullptr, uint32_t, GetDefaultBackPixel),
    TS_DISPATCH_ROW(kTsPropertyHilitePixel, kTsPropertyTypeUInt32, nullptr, uint32_t, GetDefaultForePixel),
    TS_DISPATCH_ROW(kTsPropertyFourthPixel, kTsPropertyTypeUInt32, nullptr, uint32_t, GetDefaultForePixel),
    TS_DISPATCH_ROW(kTsPropertyTopPixel, kTsPropertyTypeUInt32, nullptr, uint32_t, GetDefaultTopPixel),
    TS_DISPATCH_ROW(kTsPropertyBottomPixel, kTsPropertyTypeUInt32, nullptr, uint32_t, GetDefaultForePixel),
    TS_DISPATCH_ROW(kTsPropertyShadowPixel, kTsPropertyTypeUInt32, nullptr, uint32_t, GetDefaultForePixel),
    TS_DISPATCH_ROW(kTsPropertyFocusPixel, kTsPropertyTypeUInt32, nullptr, uint32_t, GetDefaultForePixel),
    TS_DISPATCH_ROW(kTsPropertyForegroundColor, kTsPropertyTypeCustom, &kTsInterfaceNamedColorTypeInfo, TsInterfaceNamedColor, GetDefaultForeColor),
    TS_DISPATCH_ROW(kTsPropertyBackgroundColor, kTsPropertyTypeCustom, &kTsInterfaceNamedColorTypeInfo, TsInterfaceNamedColor, GetDefaultBackColor),
    TS_DISPATCH_ROW(kTsPropertyHiliteColor, kTsPropertyTypeCustom, &kTsInterfaceNamedColorTypeInfo, TsInterfaceNamedColor, GetDefaultBackColor),
    TS_DISPATCH_ROW(kTsPropertyBorderColor, kTsPropertyTypeCustom, &kTsInterfaceNamedColorTypeInfo, TsInterfaceNamedColor, GetDefaultForeColor),
    TS_DISPATCH_ROW(kTsPropertyTopColor, kTsPropertyTypeCustom, &kTsInterfaceNamedColorTypeInfo, TsInterfaceNamedColor, GetDefaultForeColor),
    TS_DISPATCH_ROW(kTsPropertyBottomColor, kTsPropertyTypeCustom, &kTsInterfaceNamedColorTypeInfo, TsInterfaceNamedColor, GetDefaultForeColor),
    TS_DISPATCH_ROW(kTsPropertyShadowColor, kTsPropertyTypeCustom, &kTsInterfaceNamedColorTypeInfo, TsInterfaceNamedColor, GetDefaultForeColor),
    TS_DISPATCH_ROW(kTsPropertyFocusColor, kTsPropertyTypeCustom, &kTsInterfaceNamedColorTypeInfo, TsInterfaceNamedColor, GetDefaultForeColor),
    TS_DISPATCH_ROW(kTsPropertyForegroundPattern, kTsPropertyTypeOptionalUInt32, nullptr, uint32_t *, GetDefaultPattern),
    TS_DISPATCH_ROW(kTsPropertyBackgroundPattern, kTsPropertyTypeOptionalUInt32, nullptr, uint32_t *, GetDefaultPattern),
    TS_DISPATCH_ROW(kTsPropertyHilitePattern, kTsPropertyTypeOptionalUInt32, nullptr, uint32_t *, GetDefaultPattern),
    TS_DISPATCH_ROW(kTsPropertyBorderPattern, kTsPropertyTypeOptionalUInt32, nullptr, uint32_t *, GetDefaultPattern),
    TS_DISPATCH_ROW(kTsPropertyTopPattern, kTsPropertyTypeOptionalUInt32, nullptr, uint32_t *, GetDefaultPattern),
    TS_DISPATCH_ROW(kTsPropertyBottomPattern, kTsPropertyTypeOptionalUInt32, nullptr, uint32_t *, GetDefaultPattern),
    TS_DISPATCH_ROW(kTsPropertyShadowPattern, kTsPropertyTypeOptionalUInt32, nullptr, uint32_t *, GetDefaultPattern),
    TS_DISPATCH_ROW(kTsPropertyFocusPattern, kTsPropertyTypeOptionalUInt32, nullptr, uint32_t *, GetDefaultPattern),
};

// Chained to the table of TsObject, which holds the properties not listed here. The row count is
// worked out from the array, so a new row needs no change in this place.
const TsPropertyTable TsDispatch::kPropertyTable = {&TsObject::kPropertyTable,
                                                    sizeof(TsDispatch::kProperties) / sizeof(TsDispatch::kProperties[0]),
                                                    TsDispatch::kProperties};

// [SECTION] Text and colour defaults

// The line height of the default text (14 points).
constexpr uint32_t kTsDispatchDefaultTextHeight = 18;
// The screen's black, background and white pixels. The bare screen has no
// palette of its own: black is black and the background white.
constexpr uint32_t kTsDispatchBlackPixel = 0x000000;
constexpr uint32_t kTsDispatchBackgroundPixel = 0xFFFFFF;
constexpr uint32_t kTsDispatchWhitePixel = 0xFFFFFF;
// Keeps the low 24 bits of a pixel. The three values above already fit, so today the mask changes
// none of them; it matters only if one is given higher bits.
constexpr uint32_t kTsDispatchPixelMask = 0xFFFFFF;

// The named colour [p_white] ("white") or black, with its channels.
static void TsDispatchNamedColor(TsExecContext &ctxt, bool p_white, TsInterfaceNamedColor &r_color)
{
    // The channels are 16 bits wide, so full intensity is 0xFFFF and not 0xFF. The same level goes
    // into all three, which gives white or black and nothing between.
    uint16_t t_level = p_white ? 0xFFFF : 0;
    r_color.color = TsColor{0, t_level, t_level, t_level, 7};
    // The caller receives the new name as its own reference. If it cannot be made, the channels
    // are already filled in but the error is set on the context, so the colour must not be used by
    // its name.
    if (!TsStringCreateWithCString(p_white ? "white" : "black", r_color.name))
        ctxt.SetExecStat(ES_ERROR);
}

// Answers a colour by property number, outside the table. The choice of black or white repeats
// that of the colour rows in kProperties, so a default changed in one must be changed in the
// other. The unnamed flag plays no part.
void TsDispatch::GetColor(TsExecContext &ctxt, uint32_t p_which, bool, TsInterfaceNamedColor &r_color)
{
    switch (p_which)
    {
    case kTsPropertyForegroundColor:
    case kTsPropertyBorderColor:
    case kTsPropertyTopColor:
    case kTsPropertyBottomColor:
    case kTsPropertyShadowColor:
    case kTsPropertyFocusColor:
        TsDispatchNamedColor(ctxt, false, r_color);
        return;
    case kTsPropertyBackgroundColor: case kTsPropertyHiliteColor:
        TsDispatchNamedColor(ctxt, true, r_color);
        return;
    // A property that is no colour of this object is not an error: it gets a zeroed colour and an
    // empty name. The name is retained because the other branches also hand over a reference, and
    // the caller can release it without knowing which branch ran.
    default:
        r_color.color = TsColor{};
        r_color.name = TsValueRetain(kTsEmptyString);
        return;
    }
}

void TsDispatch::GetDefaultTextFont(TsExecContext &ctxt, TsStringRef &r_font)
{
    if (!TsStringCreateWithCString(kTsObjectDefaultTextFont, r_font))
        ctxt.SetExecStat(ES_ERROR);
}

void TsDispatch::GetDefaultTextSize(TsExecContext &, uint32_t &r_size)
{
    r_size = kTsObjectDefaultTextSize;
}

void TsDispatch::GetDefaultTextAlign(TsExecContext &, int32_t &r_align)
{
    r_align = 0; // left
}

void TsDispatch::GetDefaultTextStyle(TsExecContext &, TsInterfaceTextStyle &r_style)
{
    r_style.style = kTsObjectDefaultTextStyle;
}

void TsDispatch::GetDefaultTextHeight(TsExecContext &, uint32_t &r_height)
{
    r_height = kTsDispatchDefaultTextHeight;
}

void TsDispatch::GetDefaultForePixel(TsExecContext &, uint32_t &r_pixel)
{
    r_pixel = kTsDispatchBlackPixel & kTsDispatchPixelMask;
}

void TsDispatch::GetDefaultBackPixel(TsExecContext &, uint32_t &r_pixel)
{
    r_pixel = kTsDispatchBackgroundPixel & kTsDispatchPixelMask;
}

void TsDispatch::GetDefaultTopPixel(TsExecContext &, uint32_t &r_pixel)
{
    r_pixel = kTsDispatchWhitePixel & kTsDispatchPixelMask;
}

void TsDispatch::GetDefaultForeColor(TsExecContext &ctxt, TsInterfaceNamedColor &r_color)
{
    TsDispatchNamedColor(ctxt, false, r_color);
}

void TsDispatch::GetDefaultBackColor(TsExecContext &ctxt, TsInterfaceNamedColor &r_color)
{
    TsDispatchNamedColor(ctxt, true, r_color);
}

void TsDispatch::GetDefaultPattern(TsExecContext &, uint32_t *&r_pattern)
{
    // The pattern properties are optional numbers passed by pointer, and null stands for "none". A
    // pointer to 0 would instead mean a pattern whose number is 0.
    r_pattern = nullptr;
}

// [SECTION] Stack rings

bool TsDispatch::StackRing::contains(TsObject *p_stack) const
{
    // Compares addresses only and never looks inside the stack, so a null or unknown pointer
    // simply gives false.
    for (uindex_t i = 0; i < count; i++)
        if (stacks[i] == p_stack)
            return true;
    return false;
}

bool TsDispatch::StackRing::append(TsObject *p_stack)
{
    // The resize works on a copy of the count. The ring's own count moves only once the new slot
    // is filled, so after a failure the ring still describes the entries it had.
    uindex_t t_count = count;
    if (!TsMemoryResizeArray(t_count + 1, stacks, t_count))
        return false;
    // No check for duplicates is made: a stack appended twice takes two slots, and remove takes
    // out only the first of them. Callers that need a single entry can ask contains beforehand.
    stacks[count++] = p_stack;
    return true;
}

void TsDispatch::StackRing::remove(TsObject *p_stack)
{
    for (uindex_t i = 0; i < count; i++)
        if (stacks[i] == p_stack)
        {
            // Closes the gap by shifting, which keeps the order of the rest: removing A from A, B,
            // C leaves B, C and a count of 2. The array itself is not shrunk here; the next append
            // resizes it to the count plus one.
            for (uindex_t j = i + 1; j < count; j++)
                stacks[j - 1] = stacks[j];
            count--;
            return;
        }
}

void TsDispatch::StackRing::clear()
{
    // Frees the array of pointers, not the stacks, which the ring does not own. With the pointer
    // and count reset the ring is empty and can be appended to again.
    TsMemoryDeleteArray(stacks);
    stacks = nullptr;
    count = 0;
}

TsObject *TsDispatch::findstackwindowid(uint32_t p_window)
{
    // 0 means "no window". It is turned away before the search so that it cannot match a stack
    // that has no window open.
    if (p_window == 0)
        return nullptr;
    auto t_find = [p_window](TsObject *p_stack) -> TsObject * {
        TsStack *t_stack = TsStackFromObject(p_stack);
        return t_stack != nullptr ? t_stack->findstackwindowid(p_window) : nullptr;
    };
    // The main stacks form a circular list with m_stacks as its head, so the walk ends on
    // returning to the head. The loop tests at its end and would follow a null head, hence the
    // check before it.
    if (m_stacks != nullptr)
    {
        TsDLlist *t_node = m_stacks;
        do
        {
            TsObject *t_found = t_find(static_cast<TsObject *>(t_node));
            if (t_found != nullptr)
                return t_found;
            t_node = t_node->next();
        } while (t_node != m_stacks);
    }
    // Panels and transient stacks are kept outside the main list and have to be searched
    // separately. They come after it, so a main stack, or one found through it, wins if an id were
    // to match twice.
    for (const StackRing *t_ring : {&m_panels, &m_transients})
        for (uindex_t i = 0; i < t_ring->count; i++)
        {
            TsObject *t_found = t_find(t_ring->stacks[i]);
            if (t_found != nullptr)
                return t_found;
        }
    return nullptr;
}

// Passes the callback on to each main stack, which applies it to its own children. A false from
// any of them ends the walk at once and is handed back; true means that the walk ran to its end,
// also when there are no stacks. Panels and transient stacks are not visited.
bool TsDispatch::foreachchildstack(TsObject *, bool (*p_callback)(TsStack *p_stack, void *p_context), void *p_context)
{
    if (m_stacks == nullptr)
        return true;
    TsDLlist *t_node = m_stacks;
    do
    {
        TsStack *t_stack = TsStackFromObject(static_cast<TsObject *>(t_node));
        if (t_stack != nullptr && !t_stack->foreachchildstack(p_callback, p_context))
            return false;
        t_node = t_node->next();
    } while (t_node != m_stacks);
    return true;
}

// [SECTION] Menus, panels and transient stacks

void TsDispatch::addmenu(TsObject *p_object)
{
    // Only one menu is held at a time, so the handle of the previous one is given back first. A
    // null object therefore has the same effect as removemenu. While a menu is held, the key and
    // pointer entry points send their input to it instead of the window's stack.
    if (m_menu != nullptr)
        m_menu->Release();
    m_menu = p_object != nullptr ? p_object->gethandle() : nullptr;
    if (p_object == nullptr)
        return;
    // The card under the menu lets go of the mouse: the menu has it now.
    TsCard *t_card = TsDispatchCurrentCard(p_object->getstack());
    if (t_card != nullptr)
        t_card->clearmousegrabbed();
}

void TsDispatch::removemenu()
{
    // Only lets go of the handle; the menu itself is not told to close, which is the work of
    // closemenus. Clearing the pointer afterwards makes a second call harmless.
    if (m_menu != nullptr)
        m_menu->Release();
    m_menu = nullptr;
}

TsObject *TsDispatch::getmenu() const
{
    return m_menu != nullptr ? m_menu->Get() : nullptr;
}

void TsDispatch::closemenus()
{
    TsObject *t_menu = getmenu();
    // The handle is not dropped here. That is left to removemenu, which the objects' code can
    // reach through its input hook.
    if (t_menu != nullptr)
        t_menu->closemenu(true, true);
}

bool TsDispatch::appendpanel(TsObject *p_stack)
{
    // False means that there was no memory for the entry and the panel is not in the ring, so a
    // lookup by window id will not find it there.
    return m_panels.append(p_stack);
}

void TsDispatch::removepanel(TsObject *p_stack)
{
    m_panels.remove(p_stack);
}

bool TsDispatch::is_transient_stack(TsObject *p_stack) const
{
    return m_transients.contains(p_stack);
}

bool TsDispatch::add_transient_stack(TsObject *p_stack)
{
    return m_transients.append(p_stack);
}

void TsDispatch::remove_transient_stack(TsObject *p_stack)
{
    m_transients.remove(p_stack);
}

void TsDispatch::forgetstack(TsObject *p_stack)
{
    // Both rings hold plain pointers, so a stack that goes away must leave both, or
    // findstackwindowid would later follow a pointer to a deleted object. Removing a stack that is
    // in neither ring does nothing.
    m_panels.remove(p_stack);
    m_transients.remove(p_stack);
}

// [SECTION] Fonts and cursors

TsFontStruct *TsDispatch::loadfont(TsNameRef p_name, uint16_t &x_size, uint16_t p_style, bool p_printer)
{
    // The font list is made at the first request, and again at the first one after flushfonts.
    // Null is returned if it cannot be made. The size is passed on by reference, so a caller
    // should read it again after the call.
    if (m_fonts == nullptr)
    {
        m_fonts = new (std::nothrow) TsFontlist;
        if (m_fonts == nullptr)
            return nullptr;
    }
    return m_fonts->getfont(p_name, x_size, p_style, p_printer);
}

void TsDispatch::flushfonts()
{
    delete m_fonts;
    m_fonts = nullptr;
}

void TsDispatch::clearcursors()
{
    // The current cursor is forgotten only if it is one of the standard ones; a cursor from
    // elsewhere stays current. One match is enough, since the pointer is null from then on.
    if (Tscursor != nullptr)
        for (TsPlatformCursorRef t_cursor : Tscursors)
            if (t_cursor == Tscursor)
            {
                Tscursor = nullptr;
                break;
            }
    Tsdefaultcursor = nullptr;
    if (m_stacks == nullptr)
        return;
    TsDLlist *t_node = m_stacks;
    do
    {
        TsStack *t_stack = TsStackFromObject(static_cast<TsObject *>(t_node));
        if (t_stack != nullptr)
            t_stack->clearcursor();
        t_node = t_node->next();
    } while (t_node != m_stacks);
}

// [SECTION] Paste

bool TsDispatch::dopaste(TsObject *&r_object, bool p_force)
{
    // Cleared first because the text and edited-image pastes below succeed without setting it. A
    // true result therefore does not promise an object; callers must test r_object as well.
    r_object = nullptr;
    // Text goes into the active field.
    if (Tsactivefield != nullptr && TsStartupPasteText != nullptr && TsStartupPasteText(Tsactivefield))
        return true;
    // An image on the clipboard goes into the image being edited.
    if (Tsactiveimage != nullptr && TsStartupPasteImage != nullptr && Tsclipboarddata->Lock())
    {
        bool t_has_image = Tsclipboarddata->Contains(kTsTransferTypeImage, true);
        TsValueRef t_data = nullptr;
        // The fetched value is a reference of our own, so the clipboard can be unlocked before the
        // image is pasted. It has to be released on every path, also when it turns out not to be
        // data.
        bool t_fetched = t_has_image && Tsclipboarddata->Fetch(kTsTransferTypeImage, t_data);
        Tsclipboarddata->Unlock();
        // Once the clipboard holds an image, the outcome is settled here. A failed fetch or paste
        // returns false and does not go on to make a new image object further down; only a
        // clipboard without an image falls through.
        if (t_has_image)
        {
            bool t_pasted = t_fetched && TsValueGetTypeCode(t_data) == kTsValueTypeCodeData &&
                            TsStartupPasteImage(Tsactiveimage, static_cast<TsDataRef>(t_data));
            if (t_data != nullptr)
                TsValueRelease(t_data);
            return t_pasted;
        }
    }
    if (Tsdefaultstackptr == nullptr)
        return false;
    // Objects land only under the pointer tool unless forced.
    if (!p_force)
    {
        TsStack *t_default = TsStackFromObject(Tsdefaultstackptr);
        // The tool is that of the default stack, or the global one when there is no such stack.
        // With any tool but the pointer nothing is pasted and the clipboard is not touched.
        uint32_t t_tool = t_default != nullptr ? t_default->gettool(nullptr) : Tscurtool;
        if (t_tool != T_POINTER)
            return false;
    }
    TsStack *t_stack = TsStackFromObject(Tsdefaultstackptr);
    // The order matters: without a stack the lock is never taken, so this return owes no unlock.
    // From here to the Unlock below there must be no other return, or the clipboard would stay
    // locked.
    if (t_stack == nullptr || !Tsclipboarddata->Lock())
        return false;
    TsObject *t_objects = nullptr;
    // Objects take precedence over an image when the clipboard offers both. The choice rests on
    // what it contains, not on what can be fetched, so if the objects fail to unpickle the image
    // is not tried.
    if (Tsclipboarddata->Contains(kTsTransferTypeObjects, false))
    {
        TsValueRef t_pickle = nullptr;
        if (Tsclipboarddata->Fetch(kTsTransferTypeObjects, t_pickle))
        {
            // The type is checked before the cast, since a fetched value need not be data.
            // Anything else leaves t_objects null, which ends in false below.
            if (TsValueGetTypeCode(t_pickle) == kTsValueTypeCodeData)
                t_objects = TsObject::unpickle(static_cast<TsDataRef>(t_pickle), t_stack);
            TsValueRelease(t_pickle);
        }
    }
    // An image alone on the clipboard becomes a new image made from the
    // image template.
    else if (TsStartupNewImage != nullptr && Tsclipboarddata->Contains(kTsTransferTypeImage, true))
    {
        TsValueRef t_data = nullptr;
        if (Tsclipboarddata->Fetch(kTsTransferTypeImage, t_data))
        {
            if (TsValueGetTypeCode(t_data) == kTsValueTypeCodeData)
                t_objects = TsStartupNewImage(static_cast<TsDataRef>(t_data));
            TsValueRelease(t_data);
        }
    }
    Tsclipboarddata->Unlock();
    if (t_objects == nullptr)
        return false;
    // The old selection is dropped only now that there is something to paste, so a paste that
    // fails earlier leaves it as it was.
    Tsselected->clear(false);
    while (t_objects != nullptr)
    {
        TsObject *t_object = t_objects;
        // Unlinks the head of the ring and moves t_objects on to the next object, or to null after
        // the last, which ends the loop. It must come before paste, which puts the object into a
        // place of its own.
        TsRingRemove(t_objects, t_object);
        t_object->paste();
        // A behaviour that cannot be bound (its chain loops or runs too
        // deep) leaves the object without it: the object is pasted all the same.
        (void)t_object->resolveparentscript();
        // Having a parent is the sign that paste found a place. An object without one belongs to
        // nobody and is deleted here. r_object ends as the last one placed: of three objects of
        // which only the third fails, it is the second.
        if (t_object->getparent() != nullptr)
            r_object = t_object;
        else
            TsPickleDeleteObject(t_object);
    }
    // Objects that found no place (no card of an editable stack open to
    // take them) are not pasted.
    return r_object != nullptr;
}
