// The Interface module's global properties. Most read or store one engine
// global; the rest apply their clamps, go through the screen-update lock or
// the screen interface or the default stack, or refuse what needs images,
// patterns or cursors, which do not exist yet (those say so where they
// refuse).
//
// [SECTION] Module state
// [SECTION] Plain settings
// [SECTION] Settings with rules
// [SECTION] Stacks, menus and objects
// [SECTION] Paint tools and colours

#include "interface/exec_interface.h"
#include "interface/exec_interface_queries.h"

#include "controls/button.h"
#include "controls/theme.h"
#include "images/image_control.h"
#include "images/paint_rep.h"
#include "objects/card_list.h"
#include "objects/object_globals.h"
#include "objects/pixel_scale.h"
#include "objects/redraw.h"
#include "objects/stack.h"
#include "objects/stack_list.h"
#include "objects/stack_window.h"
#include "rendering/pattern.h"
#include "script/debugger.h"
#include "script/error_codes.h"
#include "script/tools.h"
#include "script/variable.h"
#include "script/hooks.h"
#include "startup/dispatch.h"
#include "startup/engine_globals.h"
#include "startup/interface_globals.h"
#include "startup/uidc.h"
#include "system/system.h"
#include "exec/exec_settings.h"

#include <cstring>

// [SECTION] Module state

static uint32_t s_icon = 0;
// The string slots each own one reference. They are null until TsInterfaceInitialize puts the
// empty string in them, and TsInterfaceFinalize takes them back to null.
static TsStringRef s_icon_menu = nullptr;
static uint32_t s_status_icon = 0;
static TsStringRef s_status_icon_menu = nullptr;
static TsStringRef s_status_icon_tooltip = nullptr;
// The backdrop setting as last given; the pattern object made for it is kept apart, below. The
// name counts as a reference only while the kind is colour, so code that copies the record must
// look at the kind before it retains the name.
static TsInterfaceBackdrop s_backdrop = {kTsInterfaceBackdropNone, {nullptr}, {}};
// The pattern the backdrop shows, one use of the pattern list, or null.
static TsPattern *s_backdrop_pattern = nullptr;
// The screen's beep sound choice; null until one is made.
static TsStringRef s_beep_sound = nullptr;

// Puts a new string in a slot that owns its reference. A null value is stored as the empty string,
// so the slot is not null afterwards. The new value is retained before the old one is released, so
// giving a slot the string it already holds does not drop the last reference.
static void TsInterfaceReplaceString(TsStringRef &x_slot, TsStringRef p_value)
{
    TsStringRef t_old = x_slot;
    x_slot = TsValueRetain(p_value != nullptr ? p_value : kTsEmptyString);
    TsValueRelease(t_old);
}

// The brush (id 108), eraser (102) and spray (134) shapes from the images
// of those ids, where a stack has them; otherwise none.
static void TsInterfaceMakePaintShapes()
{
    // This runs before the createbrush calls below; shutdownbrushes in TsInterfaceFinalize is its
    // other half.
    TsImage::initbrushes();
    const struct
    {
        uint32_t id;
        uint32_t property;
    } kShapes[] = {{108, kTsPaintShapeBrush}, {102, kTsPaintShapeEraser}, {134, kTsPaintShapeSpray}};
    for (const auto &t_shape : kShapes)
    {
        // The dispatcher may not be there yet. A shape whose image is not found is passed over in
        // silence here, while TsInterfaceSetPaintShape throws for the same case.
        TsObject *t_found = Tsdispatcher != nullptr ? Tsdispatcher->getobjid(kTsObjectTypeImage, t_shape.id) : nullptr;
        if (t_found != nullptr && t_found->gettype() == kTsObjectTypeImage)
            static_cast<TsImage *>(t_found)->createbrush(t_shape.property);
    }
}

// Brings the module to its starting values. The string slots go through TsInterfaceReplaceString
// and the backdrop through its free function, so what an earlier run left in them is released and
// not just overwritten.
void TsInterfaceInitialize(TsExecContext &ctxt)
{
    // The native widget theme, where the platform draws one.
    TsThemeStart();
    // The debugger's breakpoint and watch lists name objects as scripts do.
    Tsscripthooks.resolve_object = TsInterfaceTryToResolveObject;
    s_icon = 0;
    s_status_icon = 0;
    TsInterfaceReplaceString(s_icon_menu, kTsEmptyString);
    TsInterfaceReplaceString(s_status_icon_menu, kTsEmptyString);
    TsInterfaceReplaceString(s_status_icon_tooltip, kTsEmptyString);
    TsInterfaceBackdropFree(ctxt, &s_backdrop);
    TsInterfaceMakePaintShapes();
}

// Releases what the module holds. Each slot is set to null right after its release, so that a
// later TsInterfaceInitialize, which releases the old value of a slot, does not release the same
// string twice.
void TsInterfaceFinalize(TsExecContext &ctxt)
{
    TsImage::shutdownbrushes();

    TsThemeStop();
    TsButtonFreeMacRadios();
    TsValueRelease(s_icon_menu);
    s_icon_menu = nullptr;
    TsValueRelease(s_status_icon_menu);
    s_status_icon_menu = nullptr;
    TsValueRelease(s_status_icon_tooltip);
    s_status_icon_tooltip = nullptr;
    TsInterfaceBackdropFree(ctxt, &s_backdrop);
    // The screen lets go of the pattern before it goes.
    if (s_backdrop_pattern != nullptr && Tsscreen != nullptr)
    {
        // White, with each 16-bit channel at its full 0xFFFF; TsInterfaceSetBackdrop gives the
        // screen the same colour when the backdrop is none.
        TsColor t_white = {0, 0xFFFF, 0xFFFF, 0xFFFF, 7};
        Tsscreen->configurebackdrop(t_white, nullptr, nullptr);
    }
    // The pattern can be handed back only while the pattern list exists. The pointer is cleared in
    // either case, so nothing uses it after this.
    if (s_backdrop_pattern != nullptr && Tspatternlist != nullptr)
        Tspatternlist->freepat(s_backdrop_pattern);
    s_backdrop_pattern = nullptr;
    TsValueRelease(s_beep_sound);
    s_beep_sound = nullptr;
}

// [SECTION] Plain settings

#define TS_INTERFACE_PLAIN_PROPERTY(m_name, m_type, m_global, m_stored)                                             \
    void TsInterfaceGet##m_name(TsExecContext &ctxt, m_type &r_value) { r_value = m_type(m_global); }                \
    void TsInterfaceSet##m_name(TsExecContext &ctxt, m_type p_value) { m_global = m_stored(p_value); }

// Each use makes a getter and a setter for one global. The setter converts to the stored type
// first: the uint16_t settings keep the low 16 bits, so 65541 is stored as 5, while the bool
// settings take the value as it is. No setter made this way redraws or tells the screen; a setting
// that needs this is written out by hand, as HidePalettes and RaiseWindows are.
TS_INTERFACE_PLAIN_PROPERTY(BufferImages, bool, Tsbufferimages, bool)
TS_INTERFACE_PLAIN_PROPERTY(SystemFileSelector, bool, TssystemFS, bool)
TS_INTERFACE_PLAIN_PROPERTY(SystemColorSelector, bool, TssystemCS, bool)
TS_INTERFACE_PLAIN_PROPERTY(SystemPrintSelector, bool, TssystemPS, bool)
TS_INTERFACE_PLAIN_PROPERTY(AllowInlineInput, bool, Tsinlineinput, bool)
TS_INTERFACE_PLAIN_PROPERTY(DragDelta, uint32_t, Tsdragdelta, uint16_t)
TS_INTERFACE_PLAIN_PROPERTY(SelectGroupedControls, bool, Tsselectgrouped, bool)
TS_INTERFACE_PLAIN_PROPERTY(RelayerGroupedControls, bool, Tsrelayergrouped, bool)
TS_INTERFACE_PLAIN_PROPERTY(LockMessages, bool, Tslockmessages, bool)
TS_INTERFACE_PLAIN_PROPERTY(LockRecent, bool, Tslockrecent, bool)
TS_INTERFACE_PLAIN_PROPERTY(DragSpeed, uint32_t, Tsdragspeed, uint16_t)
TS_INTERFACE_PLAIN_PROPERTY(MoveSpeed, uint32_t, Tsmovespeed, uint16_t)
TS_INTERFACE_PLAIN_PROPERTY(RepeatDelay, uint32_t, Tsrepeatdelay, uint16_t)
TS_INTERFACE_PLAIN_PROPERTY(TypeRate, uint32_t, Tstyperate, uint16_t)
TS_INTERFACE_PLAIN_PROPERTY(EffectRate, uint32_t, Tseffectrate, uint16_t)
TS_INTERFACE_PLAIN_PROPERTY(DoubleDelta, uint32_t, Tsdoubledelta, uint16_t)
TS_INTERFACE_PLAIN_PROPERTY(DoubleTime, uint32_t, Tsdoubletime, uint16_t)
TS_INTERFACE_PLAIN_PROPERTY(TooltipDelay, uint32_t, Tstooltipdelay, uint16_t)
TS_INTERFACE_PLAIN_PROPERTY(NavigationArrows, bool, Tsnavigationarrows, bool)
TS_INTERFACE_PLAIN_PROPERTY(ExtendKey, uint32_t, Tsextendkey, uint16_t)
TS_INTERFACE_PLAIN_PROPERTY(PointerFocus, bool, Tspointerfocus, bool)
TS_INTERFACE_PLAIN_PROPERTY(EmacsKeyBindings, bool, Tsemacskeys, bool)
TS_INTERFACE_PLAIN_PROPERTY(RaiseMenus, bool, Tsraisemenus, bool)
TS_INTERFACE_PLAIN_PROPERTY(ActivatePalettes, bool, Tsactivatepalettes, bool)
void TsInterfaceGetHidePalettes(TsExecContext &ctxt, bool &r_value)
{
    r_value = Tshidepalettes;
}

// Open palettes' windows follow the setting.
void TsInterfaceSetHidePalettes(TsExecContext &ctxt, bool p_value)
{
    // The global is stored before the windows are told, so code that reads it during their update
    // finds the new value.
    Tshidepalettes = p_value;
    TsStackWindowsHidePalettesChanged(p_value);
}
TS_INTERFACE_PLAIN_PROPERTY(RaisePalettes, bool, Tsraisepalettes, bool)
void TsInterfaceGetRaiseWindows(TsExecContext &ctxt, bool &r_value)
{
    r_value = Tsraisewindows;
}

void TsInterfaceSetRaiseWindows(TsExecContext &ctxt, bool p_value)
{
    // The flag is kept even with no screen. With one, the screen is told after the store, so it
    // can read the new value while it applies it.
    Tsraisewindows = p_value;
    if (Tsscreen != nullptr)
        Tsscreen->enactraisewindows();
}

TS_INTERFACE_PLAIN_PROPERTY(HideBackdrop, bool, Tshidebackdrop, bool)
TS_INTERFACE_PLAIN_PROPERTY(DontUseNavigationServices, bool, TsdontuseNS, bool)
TS_INTERFACE_PLAIN_PROPERTY(SharedMemory, bool, Tsshm, bool)
TS_INTERFACE_PLAIN_PROPERTY(ScreenGamma, double, Tsgamma, double)
TS_INTERFACE_PLAIN_PROPERTY(WindowBoundingRect, TsRectangle, Tswbr, TsRectangle)
TS_INTERFACE_PLAIN_PROPERTY(Filled, bool, Tsfilled, bool)
TS_INTERFACE_PLAIN_PROPERTY(LineSize, uint32_t, Tslinesize, uint16_t)
TS_INTERFACE_PLAIN_PROPERTY(RoundRadius, uint32_t, Tsroundradius, uint16_t)
TS_INTERFACE_PLAIN_PROPERTY(RoundEnds, bool, Tsroundends, bool)
TS_INTERFACE_PLAIN_PROPERTY(Centered, bool, Tscentered, bool)
TS_INTERFACE_PLAIN_PROPERTY(Grid, bool, Tsgrid, bool)
TS_INTERFACE_PLAIN_PROPERTY(PaintCompression, int32_t, Tspaintcompression, uint16_t)

#undef TS_INTERFACE_PLAIN_PROPERTY

void TsInterfaceGetSelectionMode(TsExecContext &ctxt, int32_t &r_value)
{
    // The engine keeps a bool, while the property is a number: any value but 0 is stored as true
    // and reads back as 1, so setting 5 gives 1.
    r_value = Tsselectintersect ? 1 : 0;
}

void TsInterfaceSetSelectionMode(TsExecContext &ctxt, int32_t p_value)
{
    Tsselectintersect = p_value != 0;
}

// [SECTION] Settings with rules

void TsInterfaceGetIdleRate(TsExecContext &ctxt, uint32_t &r_value)
{
    r_value = TsidleRate;
}

void TsInterfaceSetIdleRate(TsExecContext &ctxt, uint32_t p_value)
{
    // Zero is raised to 1, and TsInterfaceSetIdleTicks keeps the same floor, so neither setter can
    // store a rate of zero.
    TsidleRate = p_value != 0 ? p_value : 1;
}

void TsInterfaceGetIdleTicks(TsExecContext &ctxt, uint32_t &r_value)
{
    // Turns the rate from milliseconds into ticks of a sixtieth of a second, rounding down: 200
    // gives 200 * 60 / 1000 = 12, and 10 gives 0. The product is made in 64 bits, so a large rate
    // cannot overflow it.
    r_value = uint32_t(uint64_t(TsidleRate) * 60 / 1000);
}

void TsInterfaceSetIdleTicks(TsExecContext &ctxt, uint32_t p_value)
{
    // Unsigned 32-bit arithmetic, as the setting has always been computed.
    uint32_t t_rate = p_value * 1000 / 60;
    // The other direction: 12 ticks give 12 * 1000 / 60 = 200 milliseconds. Zero ticks give a rate
    // of 0, which is stored as 1.
    TsidleRate = t_rate != 0 ? t_rate : 1;
}

// The shared floor of the blink rate, repeat rate, sync rate and grid size: a request of 0 becomes
// 1, and 500 stays 500.
static uint16_t TsInterfaceAtLeastOne(uint32_t p_value)
{
    return p_value != 0 ? uint16_t(p_value) : 1;
}

void TsInterfaceGetBlinkRate(TsExecContext &ctxt, uint32_t &r_value)
{
    r_value = Tsblinkrate;
}

void TsInterfaceSetBlinkRate(TsExecContext &ctxt, uint32_t p_value)
{
    Tsblinkrate = TsInterfaceAtLeastOne(p_value);
}

void TsInterfaceGetRepeatRate(TsExecContext &ctxt, uint32_t &r_value)
{
    r_value = Tsrepeatrate;
}

void TsInterfaceSetRepeatRate(TsExecContext &ctxt, uint32_t p_value)
{
    Tsrepeatrate = TsInterfaceAtLeastOne(p_value);
}

void TsInterfaceGetSyncRate(TsExecContext &ctxt, uint32_t &r_value)
{
    r_value = Tssyncrate;
}

void TsInterfaceSetSyncRate(TsExecContext &ctxt, uint32_t p_value)
{
    Tssyncrate = TsInterfaceAtLeastOne(p_value);
}

void TsInterfaceGetLockScreen(TsExecContext &ctxt, bool &r_value)
{
    // The lock has no global in this file. The redraw code owns it, so the getter asks there and
    // sees locks that were taken by other means than this property.
    r_value = TsRedrawIsScreenLocked();
}

void TsInterfaceSetLockScreen(TsExecContext &ctxt, bool p_value)
{
    // Each set makes a call to the redraw code, even when the value is the one already read.
    // Clearing the property uses the unlock that goes with effects, not a bare release.
    if (p_value)
        TsRedrawLockScreen();
    else
        TsRedrawUnlockScreenWithEffects();
}

void TsInterfaceGetLockMoves(TsExecContext &ctxt, bool &r_value)
{
    // The screen interface holds this state. With no screen the property reads false and a set is
    // dropped without an error.
    r_value = Tsscreen != nullptr && Tsscreen->getlockmoves();
}

void TsInterfaceSetLockMoves(TsExecContext &ctxt, bool p_value)
{
    if (Tsscreen != nullptr)
        Tsscreen->setlockmoves(p_value);
}

void TsInterfaceGetLockMenus(TsExecContext &ctxt, bool &r_value)
{
    r_value = Tslockmenus;
}

void TsInterfaceSetLockMenus(TsExecContext &ctxt, bool p_value)
{
    // The flag must be stored before the menu bar is updated, so that the update works from the
    // new value, whether the menus are being locked or unlocked.
    Tslockmenus = p_value;
    if (Tsscreen != nullptr)
        Tsscreen->updatemenubar(true);
}

void TsInterfaceGetLockCursor(TsExecContext &ctxt, bool &r_value)
{
    r_value = Tslockcursor;
}

void TsInterfaceSetLockCursor(TsExecContext &ctxt, bool p_value)
{
    // Unlocking shows the cursor chosen for the object's stack again.
    Tslockcursor = p_value;
    if (p_value)
        return;
    // The context may have no object, and the object may have no stack. Then no stack cursor is
    // reset, but the screen is still told of the unlock.
    TsObject *t_object = ctxt.GetObject();
    TsStack *t_stack = t_object != nullptr ? TsStackFromObject(t_object->getstack()) : nullptr;
    if (t_stack != nullptr)
        t_stack->resetcursor(true);
    if (Tsscreen != nullptr)
        Tsscreen->cursorunlocked();
}

void TsInterfaceGetLockErrors(TsExecContext &ctxt, bool &r_value)
{
    r_value = Tslockerrors;
}

void TsInterfaceSetLockErrors(TsExecContext &ctxt, bool p_value)
{
    // The object of the running context is recorded next to the flag, on clearing as well as on
    // setting, so the pointer names the last object that changed the property. It may be null.
    Tserrorlockptr = ctxt.GetObject();
    Tslockerrors = p_value;
}

void TsInterfaceGetShowInvisibles(TsExecContext &ctxt, bool &r_value)
{
    r_value = Tsshowinvisibles;
}

void TsInterfaceSetShowInvisibles(TsExecContext &ctxt, bool p_value)
{
    Tsshowinvisibles = p_value;
    // What is drawn depends on this flag, so the whole screen is marked for redraw; without that,
    // the old picture would stay until something else changed.
    TsRedrawDirtyScreen();
}

void TsInterfaceGetProportionalThumbs(TsExecContext &ctxt, bool &r_value)
{
    r_value = Tsproportionalthumbs;
}

void TsInterfaceSetProportionalThumbs(TsExecContext &ctxt, bool p_value)
{
    // The native theme sizes its own thumbs.
    if (TsThemeIsNative())
        return;
    // Reached only without a native theme. Under one, the set returns above with no error, and the
    // getter goes on giving the value stored before.
    Tsproportionalthumbs = p_value;
    TsRedrawDirtyScreen();
}

void TsInterfaceGetLookAndFeel(TsExecContext &ctxt, int32_t &r_value)
{
    r_value = TsThemeGetLook();
}

void TsInterfaceSetLookAndFeel(TsExecContext &ctxt, int32_t p_value)
{
    // The active field gives up the keyboard focus while the look changes
    // and takes it back after.
    TsObject *t_field = Tsactivefield;
    if (t_field != nullptr)
        t_field->kunfocus();
    // The redraw is asked for only when the theme reports success, so a look it does not take
    // costs no repaint.
    if (TsThemeSetLook(uint16_t(p_value)))
        TsRedrawDirtyScreen();
    // The active field is read again because giving up the focus can change it. The old pointer is
    // only compared here, and is followed only if it is still the active field.
    if (t_field != nullptr && Tsactivefield == t_field)
        t_field->kfocus();
}

void TsInterfaceGetDialogData(TsExecContext &ctxt, TsValueRef &r_value)
{
    // A missing variable and a failed copy both read as empty, without an error. The setter is
    // stricter and reports an error in the same two cases.
    if (Tsdialogdata == nullptr || !Tsdialogdata->copyasvalueref(r_value))
        r_value = TsValueRetain(static_cast<TsValueRef>(kTsEmptyString));
}

void TsInterfaceSetDialogData(TsExecContext &ctxt, TsValueRef p_value)
{
    if (Tsdialogdata == nullptr || !Tsdialogdata->setvalueref(p_value))
        ctxt.SetExecStat(ES_ERROR);
}

void TsInterfaceGetStackFileType(TsExecContext &ctxt, TsStringRef &r_value)
{
    TsExecCopySettingString(Tsstackfiletype, r_value);
}

void TsInterfaceSetStackFileType(TsExecContext &ctxt, TsStringRef p_value)
{
    // The copy is made before the old value is released, so when the copy fails the setting still
    // holds its earlier string.
    TsStringRef t_copy = nullptr;
    if (!TsStringCopy(p_value, t_copy))
    {
        ctxt.SetExecStat(ES_ERROR);
        return;
    }
    TsValueRelease(Tsstackfiletype);
    Tsstackfiletype = t_copy;
}

void TsInterfaceGetStackFileVersion(TsExecContext &ctxt, TsInterfaceStackFileVersion &r_value)
{
    r_value.version = Tsstackfileversion;
}

void TsInterfaceSetStackFileVersion(TsExecContext &ctxt, const TsInterfaceStackFileVersion &p_value)
{
    Tsstackfileversion = p_value.version;
}

void TsInterfaceGetIcon(TsExecContext &ctxt, uint32_t &r_value)
{
    r_value = s_icon;
}

void TsInterfaceSetIcon(TsExecContext &ctxt, uint32_t p_value)
{
    s_icon = p_value;
}

void TsInterfaceGetIconMenu(TsExecContext &ctxt, TsStringRef &r_value)
{
    TsExecCopySettingString(s_icon_menu, r_value);
}

void TsInterfaceSetIconMenu(TsExecContext &ctxt, TsStringRef p_value)
{
    // The slot is replaced first and then passed to the screen, so the screen is given a string
    // even when the value was null: the empty one.
    TsInterfaceReplaceString(s_icon_menu, p_value);
    if (Tsscreen != nullptr)
        Tsscreen->seticonmenu(s_icon_menu);
}

void TsInterfaceGetStatusIcon(TsExecContext &ctxt, uint32_t &r_value)
{
    r_value = s_status_icon;
}

void TsInterfaceSetStatusIcon(TsExecContext &ctxt, uint32_t p_value)
{
    s_status_icon = p_value;
}

void TsInterfaceGetStatusIconToolTip(TsExecContext &ctxt, TsStringRef &r_value)
{
    TsExecCopySettingString(s_status_icon_tooltip, r_value);
}

void TsInterfaceSetStatusIconToolTip(TsExecContext &ctxt, TsStringRef p_value)
{
    TsInterfaceReplaceString(s_status_icon_tooltip, p_value);
}

void TsInterfaceGetStatusIconMenu(TsExecContext &ctxt, TsStringRef &r_value)
{
    TsExecCopySettingString(s_status_icon_menu, r_value);
}

void TsInterfaceSetStatusIconMenu(TsExecContext &ctxt, TsStringRef p_value)
{
    TsInterfaceReplaceString(s_status_icon_menu, p_value);
}

void TsInterfaceGetProcessType(TsExecContext &ctxt, int32_t &r_value)
{
    // Unlike the screen, the system object is used here without a null test, so it must exist
    // before this property is read or set. The result is 1 for a foreground process and 0
    // otherwise.
    r_value = Tssystem->ProcessTypeIsForeground() ? 1 : 0;
}

void TsInterfaceSetProcessType(TsExecContext &ctxt, int32_t p_value)
{
    // Any value but 0 asks for the foreground type. A change the system refuses is thrown as an
    // error, not ignored.
    if (!Tssystem->ChangeProcessType(p_value != 0))
        ctxt.LegacyThrow(kTsExecErrorProcessType);
}

// The standard cursors are made by the screen interface when it opens;
// ids up to 28 choose one of them, an empty slot changing nothing. Ids
// above 28 name images, which become the cursor; id 29 with no such image
// is the arrow. Setting busy as the cursor steps through the eight busy
// cursors 16 to 23.
static TsImage *TsInterfaceResolveCursorImage(TsExecContext &ctxt, uint32_t p_id);

// Finds the cursor first and writes the globals only at the end. A thrown error or an empty slot
// therefore leaves the cursor and its id as they were. The flag p_default picks which pair is
// written: the default cursor and its id, or the current ones.
static void TsInterfaceChooseCursor(TsExecContext &ctxt, uint32_t p_id, bool p_default)
{
    TsPlatformCursorRef t_cursor = nullptr;
    if (p_id < kTsStandardCursorCount)
    {
        // Id 6 is the busy cursor, and each set moves it one step. With Tsbusycount at 7 the id
        // becomes 23 and the count wraps to 0, so the next set gives 16. The cursor property then
        // reads back 23, not 6. As a default cursor, id 6 is taken as it stands and does not step.
        if (!p_default && p_id == 6)
        {
            p_id = 16 + Tsbusycount;
            Tsbusycount = (Tsbusycount + 1) % 8;
        }
        t_cursor = Tscursors[p_id];
    }
    else if (TsImage *t_image = TsInterfaceResolveCursorImage(ctxt, p_id))
        t_cursor = t_image->getcursor(p_default);
    else if (p_id == 29)
        t_cursor = Tscursors[1];
    else
    {
        ctxt.LegacyThrow(kTsExecErrorNoCursorImage);
        return;
    }
    if (t_cursor == nullptr)
        return;
    // Each cursor and its id are written together, so that the id a script reads belongs to the
    // cursor in use.
    if (p_default)
    {
        Tsdefaultcursor = t_cursor;
        Tsdefaultcursorid = p_id;
    }
    else
    {
        Tscursor = t_cursor;
        Tscursorid = p_id;
    }
    // The stack under the pointer shows it, else the default stack.
    TsStack *t_stack = TsStackFromObject(Tsmousestackptr);
    if (t_stack == nullptr)
        t_stack = TsStackFromObject(Tsdefaultstackptr);
    if (t_stack != nullptr)
        t_stack->resetcursor(true);
}

void TsInterfaceGetCursor(TsExecContext &ctxt, uint32_t &r_value)
{
    r_value = Tscursorid;
}

void TsInterfaceSetCursor(TsExecContext &ctxt, uint32_t p_value)
{
    TsInterfaceChooseCursor(ctxt, p_value, false);
}

void TsInterfaceGetDefaultCursor(TsExecContext &ctxt, uint32_t &r_value)
{
    r_value = Tsdefaultcursorid;
}

void TsInterfaceSetDefaultCursor(TsExecContext &ctxt, uint32_t p_value)
{
    TsInterfaceChooseCursor(ctxt, p_value, true);
}

void TsInterfaceGetBeepLoudness(TsExecContext &ctxt, int32_t &r_value)
{
    // A fixed answer, whatever a script has set before; pitch and duration likewise read as fixed
    // numbers, 1440 and 500.
    r_value = 100;
}

void TsInterfaceSetBeepLoudness(TsExecContext &ctxt, int32_t p_value)
{
    // Ignored: the screen keeps no beep settings (its setbeep does nothing).
}

void TsInterfaceGetBeepPitch(TsExecContext &ctxt, int32_t &r_value)
{
    r_value = 1440;
}

void TsInterfaceSetBeepPitch(TsExecContext &ctxt, int32_t p_value)
{
    // Ignored: the screen keeps no beep settings (its setbeep does nothing).
}

void TsInterfaceGetBeepDuration(TsExecContext &ctxt, int32_t &r_value)
{
    r_value = 500;
}

void TsInterfaceSetBeepDuration(TsExecContext &ctxt, int32_t p_value)
{
    // Ignored: the screen keeps no beep settings (its setbeep does nothing).
}

void TsInterfaceGetPixelScale(TsExecContext &ctxt, double &r_value)
{
    r_value = TsResGetPixelScale();
}

void TsInterfaceSetPixelScale(TsExecContext &ctxt, double p_value)
{
    // The value is checked before the platform, so a scale of zero or less gives its own error
    // even where the scale cannot be changed at all. Neither error changes the scale.
    if (p_value <= 0.0)
    {
        ctxt.LegacyThrow(kTsExecErrorPixelScaleNotPositive);
        return;
    }
    if (!TsResPlatformCanSetPixelScale())
    {
        ctxt.LegacyThrow(kTsExecErrorPixelScaleFixed);
        return;
    }
    // The scale is kept as a float, so a value such as 1.1 reads back with float precision.
    TsResSetPixelScale(float(p_value));
}

void TsInterfaceGetSystemPixelScale(TsExecContext &ctxt, double &r_value)
{
    // A constant, not a measurement. The scale of the main display comes from
    // TsInterfaceGetScreenPixelScale.
    r_value = 1.0;
}

void TsInterfaceGetUsePixelScaling(TsExecContext &ctxt, bool &r_value)
{
    r_value = TsResGetUsePixelScaling();
}

void TsInterfaceSetUsePixelScaling(TsExecContext &ctxt, bool p_value)
{
    // A platform with a fixed choice throws for any set, even for one that repeats the present
    // value.
    if (!TsResPlatformCanChangePixelScaling())
    {
        ctxt.LegacyThrow(kTsExecErrorPixelScalingFixed);
        return;
    }
    TsResSetUsePixelScaling(p_value);
}

void TsInterfaceGetScreenPixelScale(TsExecContext &ctxt, double &r_value)
{
    // The main display's; 1 when the screen lists none.
    uindex_t t_count = 0;
    double *t_scales = nullptr;
    if (!TsResListScreenPixelScales(false, t_count, t_scales))
    {
        ctxt.SetExecStat(ES_ERROR);
        return;
    }
    // The first entry has to be read before the array is deleted. The listing can succeed with a
    // count of zero, which is why the count is tested before the array is read.
    r_value = t_count != 0 ? t_scales[0] : 1.0;
    TsMemoryDeleteArray(t_scales);
}

void TsInterfaceGetScreenRect(TsExecContext &ctxt, bool p_working, bool p_effective, TsRectangle &r_rectangle)
{
    // The first display the screen interface lists; none without one.
    r_rectangle = {0, 0, 0, 0};
    // The display list belongs to the screen interface, so it is read here and not freed. The
    // result was zeroed beforehand, so with no screen or no display the caller gets 0,0,0,0.
    const TsDisplay *t_displays = nullptr;
    uindex_t t_count = Tsscreen != nullptr ? Tsscreen->getdisplays(t_displays, p_effective) : 0;
    if (t_displays != nullptr && t_count > 0)
        r_rectangle = p_working ? t_displays[0].workarea : t_displays[0].viewport;
}

void TsInterfaceGetScreenRects(TsExecContext &ctxt, bool p_working, bool p_effective, TsStringRef &r_value)
{
    // The query that evaluates one screen rectangle also makes the list; the true passed between
    // the two flags is the one thing this property adds to them.
    TsInterfaceEvalScreenRect(ctxt, p_working, true, p_effective, r_value);
}

// [SECTION] Stacks, menus and objects

bool TsInterfaceTryToResolveObject(TsExecContext &ctxt, TsStringRef p_text, TsObject *&r_object)
{
    // The resolver also gives a part number, which these callers have no use for, so it ends here.
    uint32_t t_part = 0;
    return TsScriptChunkResolveText(ctxt, p_text, r_object, t_part);
}

// The default stack when it is one, else null.
static TsStack *TsInterfaceDefaultStack()
{
    return TsStackFromObject(Tsdefaultstackptr);
}

void TsInterfaceGetDefaultStack(TsExecContext &ctxt, TsStringRef &r_value)
{
    // The short name, so that the text read sets the property back.
    TsValueRef t_name = nullptr;
    if (Tsdefaultstackptr == nullptr)
    {
        r_value = TsValueRetain(kTsEmptyString);
        return;
    }
    // The name is fetched as a value and then made into a string; the second step runs only if the
    // first worked. The release below is reached on success and on failure.
    if (!Tsdefaultstackptr->names(kTsPropertyShortName, t_name) || !ctxt.ConvertToString(t_name, r_value))
        ctxt.SetExecStat(ES_ERROR);
    TsValueRelease(t_name);
}

void TsInterfaceSetDefaultStack(TsExecContext &ctxt, TsStringRef p_value)
{
    TsNameRef t_name = nullptr;
    if (!TsNameCreate(p_value, t_name))
    {
        ctxt.SetExecStat(ES_ERROR);
        return;
    }
    // Substacks of the default stack's main stack are found first, then the
    // dispatcher's stacks and files.
    TsStack *t_default = TsInterfaceDefaultStack();
    TsStack *t_stack = nullptr;
    if (t_default != nullptr)
        t_stack = t_default->findstackname(t_name);
    else if (TsStackDispatcher.findstackname != nullptr)
        t_stack = TsStackDispatcher.findstackname(t_name);
    // The name is needed only for the search. Releasing it before the result is tested covers both
    // ways out of the function.
    TsValueRelease(t_name);
    if (t_stack == nullptr)
    {
        // Thrown before either global is written, so a name that finds no stack leaves the old
        // default stack in place.
        ctxt.LegacyThrow(kTsExecErrorNoDefaultStack);
        return;
    }
    // The static one survives the end of the running message.
    Tsdefaultstackptr = t_stack;
    Tsstaticdefaultstackptr = t_stack;
}

void TsInterfaceGetDefaultMenubar(TsExecContext &ctxt, TsNameRef &r_value)
{
    // The object model forgets the group when it goes.
    TsObject *t_group = Tsdefaultmenubar;
    if (t_group == nullptr)
    {
        r_value = TsValueRetain(kTsEmptyName);
        return;
    }
    TsValueRef t_long = nullptr;
    TsStringRef t_text = nullptr;
    // Each step runs only if the one before it worked. Both references start as null, so the same
    // two releases at the end fit however far the chain came.
    if (!t_group->names(kTsPropertyLongName, t_long) || !ctxt.ConvertToString(t_long, t_text) ||
        !TsNameCreate(t_text, r_value))
        ctxt.SetExecStat(ES_ERROR);
    TsValueRelease(t_text);
    TsValueRelease(t_long);
}

void TsInterfaceSetDefaultMenubar(TsExecContext &ctxt, TsNameRef p_value)
{
    // A group of that name in the default stack, else any reference that
    // names a group.
    TsObject *t_group = nullptr;
    // With no default stack this search is skipped and the general reference lookup below is all
    // that is tried.
    TsStack *t_default = TsInterfaceDefaultStack();
    if (t_default != nullptr)
        t_group = t_default->getobjname(kTsObjectTypeGroup, TsNameGetString(p_value));
    if (t_group == nullptr)
    {
        TsObject *t_object = nullptr;
        // A reference that names nothing reports no error of its own.
        if (TsInterfaceTryToResolveObject(ctxt, TsNameGetString(p_value), t_object) && t_object != nullptr &&
            t_object->gettype() == kTsObjectTypeGroup)
            t_group = t_object;
    }
    if (t_group == nullptr)
    {
        ctxt.LegacyThrow(kTsExecErrorNoMenubarGroup);
        return;
    }
    // The pointer is stored without taking a reference. The menu bar is updated only after the
    // store, so it is built from the new group.
    Tsdefaultmenubar = t_group;
    if (Tsscreen != nullptr)
        Tsscreen->updatemenubar(false);
}

void TsInterfaceGetEditBackground(TsExecContext &ctxt, bool &r_value)
{
    // Set first, because with no default stack nothing else writes the result. The property
    // belongs to that stack, and a set without one is dropped silently.
    r_value = false;
    TsStack *t_stack = TsInterfaceDefaultStack();
    if (t_stack != nullptr)
        t_stack->GetEditBackground(ctxt, r_value);
}

void TsInterfaceSetEditBackground(TsExecContext &ctxt, bool p_value)
{
    TsStack *t_stack = TsInterfaceDefaultStack();
    if (t_stack != nullptr)
        t_stack->SetEditBackground(ctxt, p_value);
}

// The long ids or the short names of the recent cards, the newest first.
static void TsInterfaceGetRecent(TsExecContext &ctxt, bool p_short, TsStringRef &r_value)
{
    // Starts as null, so that a failing GetRecent leaves a known value next to the error. With no
    // list of recent cards the result is empty text and no error.
    r_value = nullptr;
    if (Tsrecent == nullptr)
    {
        r_value = TsValueRetain(kTsEmptyString);
        return;
    }
    if (!Tsrecent->GetRecent(ctxt, nullptr, p_short, r_value))
        ctxt.SetExecStat(ES_ERROR);
}

void TsInterfaceGetRecentCards(TsExecContext &ctxt, TsStringRef &r_value)
{
    TsInterfaceGetRecent(ctxt, false, r_value);
}

void TsInterfaceGetRecentNames(TsExecContext &ctxt, TsStringRef &r_value)
{
    TsInterfaceGetRecent(ctxt, true, r_value);
}

// [SECTION] Paint tools and colours

void TsInterfaceGetBrushBackColor(TsExecContext &ctxt, TsValueRef &r_value)
{
    // Reads as empty after any set, since the setter stores nothing; the pen's back colour behaves
    // the same way.
    r_value = TsValueRetain(static_cast<TsValueRef>(kTsEmptyString));
}

void TsInterfaceSetBrushBackColor(TsExecContext &ctxt, TsValueRef p_value)
{
    // Ignored: the fill back colour is kept by no one.
}

void TsInterfaceGetPenBackColor(TsExecContext &ctxt, TsValueRef &r_value)
{
    r_value = TsValueRetain(static_cast<TsValueRef>(kTsEmptyString));
}

void TsInterfaceSetPenBackColor(TsExecContext &ctxt, TsValueRef p_value)
{
    // Ignored: the pen back colour is kept by no one.
}

// The caller gets its own reference to the name and must release it. A colour without a name gives
// null, which keeps it apart from one whose name is empty.
static void TsInterfaceGetColor(const TsColor &p_color, TsStringRef p_name, TsInterfaceNamedColor &r_value)
{
    r_value.color = p_color;
    r_value.name = p_name != nullptr ? TsValueRetain(p_name) : nullptr;
}

// Stores the record's colour and a retained copy of its name.
static void TsInterfaceSetColor(TsColor &x_color, TsStringRef &x_name, const TsInterfaceNamedColor &p_value)
{
    // The old name is released only after the new one is retained, so a record that carries the
    // slot's own string can be stored without losing it. Null stays null here, unlike in
    // TsInterfaceReplaceString.
    TsStringRef t_old = x_name;
    x_name = p_value.name != nullptr ? TsValueRetain(p_value.name) : nullptr;
    TsValueRelease(t_old);
    x_color = p_value.color;
}

// A paint colour also gets its pixel value: opaque, then the high bytes.
// It replaces the paint's pattern.
static void TsInterfaceSetPaintColor(TsColor &x_color, TsStringRef &x_name, TsPattern *&x_pattern,
                                     const TsInterfaceNamedColor &p_value)
{
    // The image being painted takes the new settings from scratch.
    Tseditingimage = nullptr;
    // A paint has either a pattern or a colour in force, so the pattern must go when a colour is
    // set. TsInterfaceSetPaintPattern releases through the same function.
    TsStartupReleasePaintPattern(x_pattern);
    TsInterfaceSetColor(x_color, x_name, p_value);
    // Must follow TsInterfaceSetColor, which overwrites the whole colour with the record's, pixel
    // value included. Red 0xFFFF, green 0x8000 and blue 0 have the high bytes FF, 80 and 00, which
    // gives 0xFFFF8000.
    x_color.pixel = 0xFF000000u | uint32_t(x_color.red >> 8) << 16 | uint32_t(x_color.green >> 8) << 8 |
                    uint32_t(x_color.blue >> 8);
}

void TsInterfaceGetBrushColor(TsExecContext &ctxt, TsInterfaceNamedColor &r_value)
{
    TsInterfaceGetColor(Tsbrushcolor, Tsbrushcolorname, r_value);
}

void TsInterfaceSetBrushColor(TsExecContext &ctxt, const TsInterfaceNamedColor &p_value)
{
    TsInterfaceSetPaintColor(Tsbrushcolor, Tsbrushcolorname, Tsbrushpattern, p_value);
}

void TsInterfaceGetPenColor(TsExecContext &ctxt, TsInterfaceNamedColor &r_value)
{
    TsInterfaceGetColor(Tspencolor, Tspencolorname, r_value);
}

void TsInterfaceSetPenColor(TsExecContext &ctxt, const TsInterfaceNamedColor &p_value)
{
    TsInterfaceSetPaintColor(Tspencolor, Tspencolorname, Tspenpattern, p_value);
}

void TsInterfaceGetAccentColor(TsExecContext &ctxt, TsInterfaceNamedColor &r_value)
{
    TsInterfaceGetColor(Tsaccentcolor, Tsaccentcolorname, r_value);
}

void TsInterfaceSetAccentColor(TsExecContext &ctxt, const TsInterfaceNamedColor &p_value)
{
    // Just the colour and its name are stored, as for the hilite colour: no pixel value is worked
    // out as for a paint, and no redraw is asked for.
    TsInterfaceSetColor(Tsaccentcolor, Tsaccentcolorname, p_value);
}

void TsInterfaceGetHiliteColor(TsExecContext &ctxt, TsInterfaceNamedColor &r_value)
{
    TsInterfaceGetColor(Tshilitecolor, Tshilitecolorname, r_value);
}

void TsInterfaceSetHiliteColor(TsExecContext &ctxt, const TsInterfaceNamedColor &p_value)
{
    TsInterfaceSetColor(Tshilitecolor, Tshilitecolorname, p_value);
}

void TsInterfaceGetSelectionHandleColor(TsExecContext &ctxt, TsInterfaceNamedColor &r_value)
{
    TsInterfaceGetColor(Tsselectioncolor, Tsselectioncolorname, r_value);
}

void TsInterfaceSetSelectionHandleColor(TsExecContext &ctxt, const TsInterfaceNamedColor &p_value)
{
    // The selected objects are redrawn once selections exist.
    TsInterfaceSetColor(Tsselectioncolor, Tsselectioncolorname, p_value);
}

void TsInterfaceGetLinkColor(TsExecContext &ctxt, TsInterfaceNamedColor &r_value)
{
    TsInterfaceGetColor(Tslinkatts.color, Tslinkatts.colorname, r_value);
}

void TsInterfaceSetLinkColor(TsExecContext &ctxt, const TsInterfaceNamedColor &p_value)
{
    TsInterfaceSetColor(Tslinkatts.color, Tslinkatts.colorname, p_value);
    // Links already on the screen were drawn in the old colour, so the screen is marked for
    // redraw. The other link colours and the underline setting do the same.
    TsRedrawDirtyScreen();
}

void TsInterfaceGetLinkHiliteColor(TsExecContext &ctxt, TsInterfaceNamedColor &r_value)
{
    TsInterfaceGetColor(Tslinkatts.hilitecolor, Tslinkatts.hilitecolorname, r_value);
}

void TsInterfaceSetLinkHiliteColor(TsExecContext &ctxt, const TsInterfaceNamedColor &p_value)
{
    TsInterfaceSetColor(Tslinkatts.hilitecolor, Tslinkatts.hilitecolorname, p_value);
    TsRedrawDirtyScreen();
}

void TsInterfaceGetLinkVisitedColor(TsExecContext &ctxt, TsInterfaceNamedColor &r_value)
{
    TsInterfaceGetColor(Tslinkatts.visitedcolor, Tslinkatts.visitedcolorname, r_value);
}

void TsInterfaceSetLinkVisitedColor(TsExecContext &ctxt, const TsInterfaceNamedColor &p_value)
{
    TsInterfaceSetColor(Tslinkatts.visitedcolor, Tslinkatts.visitedcolorname, p_value);
    TsRedrawDirtyScreen();
}

void TsInterfaceGetUnderlineLinks(TsExecContext &ctxt, bool &r_value)
{
    r_value = Tslinkatts.underline;
}

void TsInterfaceSetUnderlineLinks(TsExecContext &ctxt, bool p_value)
{
    Tslinkatts.underline = p_value;
    TsRedrawDirtyScreen();
}

// Gives the number a script sees for a stored pattern id. Ids 137 to 299 read as 1 to 163, so 141
// reads as 5; ids outside that range are given unchanged.
static uint32_t TsInterfacePatternNumber(uint16_t p_id)
{
    return p_id > 136 && p_id <= 299 ? p_id - 136u : p_id;
}

// The way from a script's number to an image id: numbers up to 299 have 136 added and higher ones
// are taken as ids. Pattern 5 becomes id 141, which TsInterfacePatternNumber turns back into 5.
static uint16_t TsInterfacePatternId(uint32_t p_number)
{
    return uint16_t(p_number <= 299 ? p_number + 136 : p_number);
}

void TsInterfaceGetBrushPattern(TsExecContext &ctxt, uint32_t &r_value)
{
    r_value = TsInterfacePatternNumber(Tsbrushpmid);
}

// The pattern of image [x_id] (stored whether found or not) becomes the
// paint's [x_pattern] in place of its colour; false when there is none.
static bool TsInterfaceSetPaintPattern(TsExecContext &ctxt, uint16_t &x_id, TsPattern *&x_pattern, uint32_t p_value)
{
    x_id = TsInterfacePatternId(p_value);
    // The image is looked for from the object of the running script; with none, the default stack
    // takes its place, and that may be null too.
    TsObject *t_object = ctxt.GetObject() != nullptr ? ctxt.GetObject() : Tsdefaultstackptr;
    TsPattern *t_pattern = Tspatternlist != nullptr ? Tspatternlist->allocpat(x_id, t_object) : nullptr;
    // Leaves before the paint is touched, so the old pattern or colour stays in use. The callers
    // each throw their own error on false.
    if (t_pattern == nullptr)
        return false;
    Tseditingimage = nullptr;
    // The old pattern is given up only after the new one has been allocated. The new one is then
    // owned by the paint until a colour or another pattern replaces it.
    TsStartupReleasePaintPattern(x_pattern);
    x_pattern = t_pattern;
    return true;
}

void TsInterfaceSetBrushPattern(TsExecContext &ctxt, uint32_t p_value)
{
    if (!TsInterfaceSetPaintPattern(ctxt, Tsbrushpmid, Tsbrushpattern, p_value))
        ctxt.LegacyThrow(kTsExecErrorNoBrushPattern);
}

void TsInterfaceGetPenPattern(TsExecContext &ctxt, uint32_t &r_value)
{
    r_value = TsInterfacePatternNumber(Tspenpmid);
}

void TsInterfaceSetPenPattern(TsExecContext &ctxt, uint32_t p_value)
{
    if (!TsInterfaceSetPaintPattern(ctxt, Tspenpmid, Tspenpattern, p_value))
        ctxt.LegacyThrow(kTsExecErrorNoPenPattern);
}

// The script's number for a shape image: up to id 135 it is the id less 100, so the standard ids
// 108, 102 and 134 read as 8, 2 and 34. Ids from 136 on read as themselves.
static uint32_t TsInterfaceShapeNumber(uint16_t p_id)
{
    return p_id > 135 ? p_id : p_id - 100u;
}

void TsInterfaceGetBrush(TsExecContext &ctxt, uint32_t &r_value)
{
    r_value = TsInterfaceShapeNumber(Tsbrush);
}

// The image control of [p_id] as the context's object finds it: in its
// stack, else wherever the dispatcher finds it; null when there is none.
static TsImage *TsInterfaceResolveImage(TsExecContext &ctxt, uint32_t p_id)
{
    // A context without an object searches from the default stack. If that is missing as well, the
    // stack search is skipped and the dispatcher alone is asked.
    TsObject *t_object = ctxt.GetObject() != nullptr ? ctxt.GetObject() : Tsdefaultstackptr;
    TsStack *t_stack = t_object != nullptr ? TsStackFromObject(t_object->getstack()) : nullptr;
    TsObject *t_found = t_stack != nullptr ? t_stack->getobjid(kTsObjectTypeImage, p_id) : nullptr;
    if (t_found == nullptr && Tsdispatcher != nullptr)
        t_found = Tsdispatcher->getobjid(kTsObjectTypeImage, p_id);
    // The type is checked here even though an image was asked for, because the cast itself would
    // not notice another kind of object.
    return t_found != nullptr && t_found->gettype() == kTsObjectTypeImage ? static_cast<TsImage *>(t_found) : nullptr;
}

// The image [p_id] made the current (or default) cursor, and the running
// stack's window shows it; an id that names no image is an error.
static TsImage *TsInterfaceResolveCursorImage(TsExecContext &ctxt, uint32_t p_id)
{
    // An id that does not fit in 16 bits is turned away before the search and gives null, which
    // TsInterfaceChooseCursor treats like an image that is not there.
    return p_id <= 65535 ? TsInterfaceResolveImage(ctxt, p_id) : nullptr;
}

// A shape number n is the image id n + 100 up to 135, else the id itself;
// the image becomes the shape of [p_property] and the stack's cursor is
// made again. Without such an image nothing changes.
static void TsInterfaceSetPaintShape(TsExecContext &ctxt, uint16_t &x_id, uint32_t p_property, uint32_t p_value)
{
    // Brush 8 is image 108, while 200 is image 200. The sum is made in 32 bits and checked against
    // 65535 before the search, so the narrowing to 16 bits further down loses nothing.
    uint32_t t_id = p_value <= 135 ? p_value + 100 : p_value;
    TsImage *t_image = t_id <= 65535 ? TsInterfaceResolveImage(ctxt, t_id) : nullptr;
    if (t_image == nullptr)
    {
        ctxt.LegacyThrow(kTsExecErrorNoBrushImage);
        return;
    }
    x_id = uint16_t(t_id);
    // The shape is rebuilt before the cursor is reset, so a cursor that shows the shape is made
    // from the new image. The id is stored only once the image is found, whereas a pattern id is
    // stored either way.
    t_image->createbrush(p_property);
    TsObject *t_object = ctxt.GetObject();
    TsStack *t_stack = t_object != nullptr ? TsStackFromObject(t_object->getstack()) : nullptr;
    if (t_stack != nullptr)
        t_stack->resetcursor(true);
}

void TsInterfaceSetBrush(TsExecContext &ctxt, uint32_t p_value)
{
    TsInterfaceSetPaintShape(ctxt, Tsbrush, kTsPaintShapeBrush, p_value);
}

void TsInterfaceGetEraser(TsExecContext &ctxt, uint32_t &r_value)
{
    r_value = TsInterfaceShapeNumber(Tseraser);
}

void TsInterfaceSetEraser(TsExecContext &ctxt, uint32_t p_value)
{
    TsInterfaceSetPaintShape(ctxt, Tseraser, kTsPaintShapeEraser, p_value);
}

void TsInterfaceGetSpray(TsExecContext &ctxt, uint32_t &r_value)
{
    r_value = TsInterfaceShapeNumber(Tsspray);
}

void TsInterfaceSetSpray(TsExecContext &ctxt, uint32_t p_value)
{
    TsInterfaceSetPaintShape(ctxt, Tsspray, kTsPaintShapeSpray, p_value);
}

void TsInterfaceGetPolySides(TsExecContext &ctxt, uint32_t &r_value)
{
    r_value = Tspolysides;
}

void TsInterfaceSetPolySides(TsExecContext &ctxt, uint32_t p_value)
{
    // The screen limits the points of a polygon (the bare screen to one).
    const uint32_t t_max_points = Tsscreen != nullptr ? Tsscreen->getmaxpoints() : 1;
    // The upper limit is applied first and the floor of 3 last, so the floor wins. Without a
    // screen the limit is 1, and a request of 8 goes to 1 and then to 3.
    uint32_t t_sides = p_value < t_max_points ? p_value : t_max_points;
    Tspolysides = uint16_t(t_sides < 3 ? 3 : t_sides);
}

void TsInterfaceGetStartAngle(TsExecContext &ctxt, uint32_t &r_value)
{
    r_value = Tsstartangle;
}

void TsInterfaceSetStartAngle(TsExecContext &ctxt, uint32_t p_value)
{
    // Angles wrap to 0 to 359, so 360 is stored as 0 and 450 as 90.
    Tsstartangle = uint16_t(p_value % 360);
}

void TsInterfaceGetArcAngle(TsExecContext &ctxt, uint32_t &r_value)
{
    r_value = Tsarcangle;
}

void TsInterfaceSetArcAngle(TsExecContext &ctxt, uint32_t p_value)
{
    // The divisor is 361 and not 360, so that a full circle of 360 can be stored; with 360 it
    // would turn into an empty arc of 0. A request of 361 gives 0.
    Tsarcangle = uint16_t(p_value % 361);
}

void TsInterfaceGetGridSize(TsExecContext &ctxt, uint32_t &r_value)
{
    r_value = Tsgridsize;
}

void TsInterfaceSetGridSize(TsExecContext &ctxt, uint32_t p_value)
{
    Tsgridsize = TsInterfaceAtLeastOne(p_value);
}

void TsInterfaceGetSlices(TsExecContext &ctxt, uint32_t &r_value)
{
    r_value = Tsslices;
}

void TsInterfaceSetSlices(TsExecContext &ctxt, uint32_t p_value)
{
    // Requests of 0 and 1 both become 2.
    Tsslices = uint16_t(p_value < 2 ? 2 : p_value);
}

void TsInterfaceGetJpegQuality(TsExecContext &ctxt, uint32_t &r_value)
{
    r_value = Tsjpegquality;
}

void TsInterfaceSetJpegQuality(TsExecContext &ctxt, uint32_t p_value)
{
    // Values over 100 are brought down to 100, so 250 is stored as 100; 0 is allowed.
    Tsjpegquality = uint16_t(p_value > 100 ? 100 : p_value);
}

void TsInterfaceGetDashes(TsExecContext &ctxt, uindex_t &r_count, uint32_t *&r_elements)
{
    // Both results are set first, so an empty pattern and a failed allocation leave a count of 0
    // and a null array.
    r_count = 0;
    r_elements = nullptr;
    if (Tsndashes == 0)
        return;
    uint32_t *t_elements = nullptr;
    if (!TsMemoryNewArray(Tsndashes, t_elements))
    {
        ctxt.SetExecStat(ES_ERROR);
        return;
    }
    // The dashes are kept as bytes and handed out as 32-bit numbers, so they are widened one by
    // one instead of copied as a block.
    for (uint16_t i = 0; i < Tsndashes; i++)
        t_elements[i] = Tsdashes[i];
    r_count = Tsndashes;
    r_elements = t_elements;
}

void TsInterfaceSetDashes(TsExecContext &ctxt, uindex_t p_count, const uint32_t *p_elements)
{
    // The sum only has to show whether some dash is longer than 0. It is 64 bits wide so that a
    // long list cannot wrap it back to zero.
    uint64_t t_sum = 0;
    for (uindex_t i = 0; i < p_count; i++)
    {
        // A dash is stored in one byte, so 255 is the longest. One longer dash refuses the whole
        // list, and the old pattern stays.
        if (p_elements[i] > 255)
        {
            ctxt.LegacyThrow(kTsExecErrorDashTooLong);
            return;
        }
        t_sum += p_elements[i];
    }
    uint8_t *t_dashes = nullptr;
    uint16_t t_count = 0;
    // The count is held in 16 bits; a longer list cannot be a dash pattern.
    if (p_count > UINT16_MAX)
    {
        ctxt.LegacyThrow(kTsExecErrorDashTooLong);
        return;
    }
    // An empty list and a list of zeros both skip this block, which leaves a null pointer and a
    // count of 0 and so clears the dashes. The list 4,2 gets two bytes and a count of 2.
    if (p_count > 0 && t_sum > 0)
    {
        void *t_block = nullptr;
        if (!TsMemoryAllocate(p_count, t_block))
        {
            ctxt.SetExecStat(ES_ERROR);
            return;
        }
        t_dashes = static_cast<uint8_t *>(t_block);
        for (uindex_t i = 0; i < p_count; i++)
            t_dashes[i] = uint8_t(p_elements[i]);
        t_count = uint16_t(p_count);
    }
    // The old bytes are freed only here, after the last point that can fail, so an error above
    // keeps the earlier pattern whole. The pointer and the count must change together, because
    // TsInterfaceGetDashes reads as many bytes as the count says.
    TsMemoryDeallocate(Tsdashes);
    Tsdashes = t_dashes;
    Tsndashes = t_count;
}

// [SECTION] Backdrop, pointer, beep sound, tool and display scales

static bool TsInterfaceBackdropIsEqualTo(const TsInterfaceBackdrop &p_left, const TsInterfaceBackdrop &p_right)
{
    // Only backdrops of the same kind are compared further, because the kind decides which members
    // of the record have a meaning: the pattern number for one, the name and the colour for the
    // other.
    if (p_left.kind != p_right.kind)
        return false;
    switch (p_left.kind)
    {
    case kTsInterfaceBackdropPattern:
        return p_left.pattern == p_right.pattern;
    case kTsInterfaceBackdropColor:
    {
        TsInterfaceNamedColor t_left = {p_left.name, p_left.color};
        TsInterfaceNamedColor t_right = {p_right.name, p_right.color};
        return TsInterfaceNamedColorIsEqualTo(t_left, t_right);
    }
    // A kind with neither a pattern nor a colour has nothing more to compare, so two such
    // backdrops are equal.
    default:
        return true;
    }
}

void TsInterfaceGetBackdrop(TsExecContext &ctxt, TsInterfaceBackdrop &r_value)
{
    // The record is copied whole, which does not count the name as a new reference. The retain
    // that follows gives the caller a name of its own to release.
    r_value = s_backdrop;
    if (r_value.kind == kTsInterfaceBackdropColor && r_value.name != nullptr)
        TsValueRetain(r_value.name);
}

void TsInterfaceSetBackdrop(TsExecContext &ctxt, const TsInterfaceBackdrop &p_value)
{
    // Setting the same backdrop again ends here, so the pattern is not freed and allocated anew
    // and the screen is not configured again.
    if (TsInterfaceBackdropIsEqualTo(s_backdrop, p_value))
        return;
    TsInterfaceBackdropFree(ctxt, &s_backdrop);
    s_backdrop = p_value;
    // The assignment above copied the name without retaining it. This makes the module an owner,
    // which the later TsInterfaceBackdropFree relies on.
    if (s_backdrop.kind == kTsInterfaceBackdropColor && s_backdrop.name != nullptr)
        TsValueRetain(s_backdrop.name);
    if (ctxt.HasError())
        return;
    // The pattern the backdrop had goes back to the pattern list.
    if (s_backdrop_pattern != nullptr && Tspatternlist != nullptr)
        Tspatternlist->freepat(s_backdrop_pattern);
    s_backdrop_pattern = nullptr;
    // With no screen the setting is remembered and can be read back, but no pattern is allocated
    // for it.
    if (Tsscreen == nullptr)
        return;
    switch (s_backdrop.kind)
    {
    case kTsInterfaceBackdropPattern:
    {
        // The pattern may come back null, or there may be no list. The screen is then configured
        // with black and no pattern, and no error is raised.
        if (Tspatternlist != nullptr)
            s_backdrop_pattern = Tspatternlist->allocpat(s_backdrop.pattern, ctxt.GetObject());
        TsColor t_black = {};
        Tsscreen->configurebackdrop(t_black, s_backdrop_pattern, nullptr);
        Tsscreen->enablebackdrop(false);
        break;
    }
    case kTsInterfaceBackdropColor:
        Tsscreen->configurebackdrop(s_backdrop.color, nullptr, nullptr);
        Tsscreen->enablebackdrop(false);
        break;
    default:
    {
        // For no backdrop the screen's backdrop is turned off first and then put back to plain
        // white, so no earlier colour or pattern stays configured.
        Tsscreen->disablebackdrop(false);
        TsColor t_white = {0, 0xFFFF, 0xFFFF, 0xFFFF, 7};
        Tsscreen->configurebackdrop(t_white, nullptr, nullptr);
        break;
    }
    }
}

void TsInterfaceGetScreenMouseLoc(TsExecContext &ctxt, TsPoint &r_value)
{
    // The bare screen has no pointer and leaves 0,0.
    int16_t t_x = 0, t_y = 0;
    // The coordinates start at zero, and querymouse writes them if there is a screen; without one
    // the result is 0,0.
    if (Tsscreen != nullptr)
        Tsscreen->querymouse(t_x, t_y);
    r_value = {t_x, t_y};
}

void TsInterfaceSetScreenMouseLoc(TsExecContext &ctxt, TsPoint p_value)
{
    if (Tsscreen != nullptr)
        Tsscreen->setmouse(p_value.x, p_value.y);
}

void TsInterfaceGetBeepSound(TsExecContext &ctxt, TsStringRef &r_value)
{
    // The name is made on the first read and then kept, so until a script sets one the property
    // reads "system".
    if (s_beep_sound == nullptr && !TsStringCreateWithCString("system", s_beep_sound))
    {
        // The sound cannot be had: it reads empty.
        r_value = TsValueRetain(kTsEmptyString);
        return;
    }
    r_value = TsValueRetain(s_beep_sound);
}

void TsInterfaceSetBeepSound(TsExecContext &ctxt, TsStringRef p_value)
{
    // Two names are accepted, in any mix of cases. The text is stored as given, so "System" reads
    // back as "System". Any other text sets the error state and leaves the old choice.
    if (!TsStringIsEqualToCString(p_value, "internal", kTsUnicodeCompareOptionCaseless) &&
        !TsStringIsEqualToCString(p_value, "system", kTsUnicodeCompareOptionCaseless))
    {
        ctxt.SetExecStat(ES_ERROR);
        return;
    }
    TsInterfaceReplaceString(s_beep_sound, p_value);
}

void TsInterfaceGetTool(TsExecContext &ctxt, TsStringRef &r_value)
{
    // The bound keeps the index inside the table of names; a tool number past its end reads as the
    // undefined tool. A table entry "pencil" would give the text "pencil tool".
    const char *t_name = Tscurtool < kTsToolCount ? Tstoolnames[Tscurtool] : Tstoolnames[T_UNDEFINED];
    if (!TsStringFormat(r_value, "%s tool", t_name))
        ctxt.SetExecStat(ES_ERROR);
}

void TsInterfaceSetTool(TsExecContext &ctxt, TsStringRef p_value)
{
    // The text is matched to a tool by the shared chooser, which gets the context and so can
    // report a bad name itself.
    TsU_choose_tool(ctxt, p_value, T_UNDEFINED);
}

void TsInterfaceGetScreenPixelScales(TsExecContext &ctxt, uindex_t &r_count, double *&r_scales)
{
    // The count and the array go straight to the caller, who must free the array;
    // TsInterfaceGetScreenPixelScale does this for its own list with TsMemoryDeleteArray.
    if (!TsResListScreenPixelScales(true, r_count, r_scales))
        ctxt.SetExecStat(ES_ERROR);
}
