// The exec-layer Legacy module: obsolete commands and functions that keep
// old scripts running (doMenu, fixed memory readings, the screen's class),
// and global properties that store values for old scripts to read back, or
// answer a fixed value and ignore what is set.

#ifndef TS_EXEC_LEGACY_H
#define TS_EXEC_LEGACY_H

#include "foundation/foundation.h"
#include "script/exec_context.h"

class TsObject;

// [SECTION] Commands and functions

// Runs the script of the menu item [p_item] (caseless) as the running
// object's script; an item with no script sets the result to
// doMenu "<item>" not implemented.
void TsLegacyExecDoMenu(TsExecContext &ctxt, TsStringRef p_item);
// The script doMenu runs for [p_item], borrowed; null when it has none.
const char *TsLegacyDoMenuScript(TsStringRef p_item);
// There is no browser to run a script in: kTsExecErrorDoInBrowser.
void TsLegacyExecDoInBrowser(TsExecContext &ctxt, TsStringRef p_script);
// The stack [p_stack] (a TsStack) drops the per-card data its controls
// keep for cards that no longer hold them, substacks too.
void TsLegacyExecCompactStack(TsExecContext &ctxt, TsObject *p_stack);
// Set and clear a flag nothing else reads.
void TsLegacyExecLockColormap(TsExecContext &ctxt);
void TsLegacyExecUnlockColormap(TsExecContext &ctxt);

// The imports check secure mode's disk bar (kTsExecErrorSecureDisk) and that the file opens
// (kTsExecErrorImportOpen); this engine has no converter for either format, so an opened file
// does not import (kTsExecErrorImportFailed).
void TsLegacyExecImportEps(TsExecContext &ctxt, TsStringRef p_path);
void TsLegacyExecImportHypercardStack(TsExecContext &ctxt, TsStringRef p_path);

void TsLegacyEvalHasMemory(TsExecContext &ctxt, uint32_t p_bytes, bool &r_result); // true
void TsLegacyEvalHeapSpace(TsExecContext &ctxt, int32_t &r_bytes);   // 1000000
void TsLegacyEvalStackSpace(TsExecContext &ctxt, int32_t &r_bytes);  // 1000000
// Whether the text converts to a number.
void TsLegacyEvalIsNumber(TsExecContext &ctxt, TsStringRef p_text, bool &r_result);
void TsLegacyEvalMenus(TsExecContext &ctxt, TsStringRef &r_menus); // empty
// The screen's visual class: "DirectColor", or "GrayScale" with no user
// interface.
void TsLegacyEvalScreenType(TsExecContext &ctxt, TsNameRef &r_name);
// No screen here names a vendor: empty.
void TsLegacyEvalScreenVendor(TsExecContext &ctxt, TsNameRef &r_name);
// The name of the object whose menu is open, else empty.
void TsLegacyEvalMenuObject(TsExecContext &ctxt, TsStringRef &r_object);
// The hilited button of radio family [p_family] on the default stack's
// current card, among its card buttons or, with [p_background], its
// background buttons: "card button N", "bkgnd button N", or empty.
void TsLegacyEvalSelectedButton(TsExecContext &ctxt, bool p_background, int32_t p_family, TsStringRef &r_text);
// The same on [p_object]: a card, or a stack standing for its current card;
// any other object is kTsExecErrorSelectedButtonObject.
void TsLegacyEvalSelectedButtonOf(TsExecContext &ctxt, bool p_background, int32_t p_family, TsObject *p_object,
                                  TsStringRef &r_text);
// [p_object]'s formatted height (its formattedHeight property); fields are
// not laid out in this build, so no object answers it yet and the read
// fails with the property layer's error (kTsExecErrorNoGetProperty).
void TsLegacyEvalTextHeightSum(TsExecContext &ctxt, TsObject *p_object, int32_t &r_height);

// [SECTION] Global properties

void TsLegacyGetZotRuntimeBehaviour(TsExecContext &ctxt, uint32_t &r_value);
void TsLegacySetZotRuntimeBehaviour(TsExecContext &ctxt, uint32_t p_value);
void TsLegacyGetHcImportStat(TsExecContext &ctxt, TsStringRef &r_value);
void TsLegacySetHcImportStat(TsExecContext &ctxt, TsStringRef p_value);
void TsLegacyGetScriptTextFont(TsExecContext &ctxt, TsStringRef &r_value);
void TsLegacySetScriptTextFont(TsExecContext &ctxt, TsStringRef p_value);
void TsLegacyGetScriptTextSize(TsExecContext &ctxt, uint32_t &r_value);
void TsLegacySetScriptTextSize(TsExecContext &ctxt, uint32_t p_value);

// Fixed readings; the setters ignore the value.
void TsLegacyGetStackFiles(TsExecContext &ctxt, TsStringRef &r_value); // empty
void TsLegacySetStackFiles(TsExecContext &ctxt, TsStringRef p_value);
void TsLegacyGetMenuBar(TsExecContext &ctxt, TsStringRef &r_value); // the menu bar group's long name
void TsLegacySetMenuBar(TsExecContext &ctxt, TsStringRef p_value);
void TsLegacyGetEditMenus(TsExecContext &ctxt, bool &r_value); // true
void TsLegacySetEditMenus(TsExecContext &ctxt, bool p_value);
// The text style properties, global and print forms: empty.
void TsLegacyGetTextAlign(TsExecContext &ctxt, TsValueRef &r_value);
void TsLegacySetTextAlign(TsExecContext &ctxt, TsValueRef p_value);
void TsLegacyGetTextFont(TsExecContext &ctxt, TsValueRef &r_value);
void TsLegacySetTextFont(TsExecContext &ctxt, TsValueRef p_value);
void TsLegacyGetTextHeight(TsExecContext &ctxt, TsValueRef &r_value);
void TsLegacySetTextHeight(TsExecContext &ctxt, TsValueRef p_value);
void TsLegacyGetTextSize(TsExecContext &ctxt, TsValueRef &r_value);
void TsLegacySetTextSize(TsExecContext &ctxt, TsValueRef p_value);
void TsLegacyGetTextStyle(TsExecContext &ctxt, TsValueRef &r_value);
void TsLegacySetTextStyle(TsExecContext &ctxt, TsValueRef p_value);
void TsLegacyGetBufferMode(TsExecContext &ctxt, TsStringRef &r_value); // "millions"
void TsLegacySetBufferMode(TsExecContext &ctxt, TsStringRef p_value);
void TsLegacyGetMultiEffect(TsExecContext &ctxt, bool &r_value); // false
void TsLegacySetMultiEffect(TsExecContext &ctxt, bool p_value);
void TsLegacyGetColormap(TsExecContext &ctxt, TsStringRef &r_value); // "fixed"
void TsLegacySetColormap(TsExecContext &ctxt, TsStringRef p_value);
// Always true: setting false is ignored.
void TsLegacyGetUserModify(TsExecContext &ctxt, bool &r_value);
void TsLegacySetUserModify(TsExecContext &ctxt, bool p_value);

// Stored settings.
void TsLegacyGetUserLevel(TsExecContext &ctxt, uint32_t &r_value);
void TsLegacySetUserLevel(TsExecContext &ctxt, uint32_t p_value);
void TsLegacyGetLongWindowTitles(TsExecContext &ctxt, bool &r_value);
void TsLegacySetLongWindowTitles(TsExecContext &ctxt, bool p_value);
void TsLegacyGetBlindTyping(TsExecContext &ctxt, bool &r_value);
void TsLegacySetBlindTyping(TsExecContext &ctxt, bool p_value);
void TsLegacyGetPowerKeys(TsExecContext &ctxt, bool &r_value);
void TsLegacySetPowerKeys(TsExecContext &ctxt, bool p_value);
void TsLegacyGetTextArrows(TsExecContext &ctxt, bool &r_value);
void TsLegacySetTextArrows(TsExecContext &ctxt, bool p_value);
void TsLegacyGetNoPixmaps(TsExecContext &ctxt, bool &r_value);
void TsLegacySetNoPixmaps(TsExecContext &ctxt, bool p_value);
void TsLegacyGetLowResolutionTimers(TsExecContext &ctxt, bool &r_value);
void TsLegacySetLowResolutionTimers(TsExecContext &ctxt, bool p_value);
void TsLegacyGetVcSharedMemory(TsExecContext &ctxt, bool &r_value);
void TsLegacySetVcSharedMemory(TsExecContext &ctxt, bool p_value);
void TsLegacyGetVcPlayer(TsExecContext &ctxt, TsStringRef &r_value);
void TsLegacySetVcPlayer(TsExecContext &ctxt, TsStringRef p_value);
void TsLegacyGetSoundChannel(TsExecContext &ctxt, uint32_t &r_value);
void TsLegacySetSoundChannel(TsExecContext &ctxt, uint32_t p_value);
void TsLegacyGetMultiple(TsExecContext &ctxt, bool &r_value);
void TsLegacySetMultiple(TsExecContext &ctxt, bool p_value);
void TsLegacyGetMultiSpace(TsExecContext &ctxt, uint32_t &r_value);
void TsLegacySetMultiSpace(TsExecContext &ctxt, uint32_t p_value);

#endif
