// The Legacy module: obsolete commands and functions that old scripts still
// call, and the global properties they still set and read, stored in engine
// globals or answered with the fixed values they always had.

#include "exec/exec_legacy.h"

#include <cstring>

#include "exec/exec_settings.h"
#include "objects/card.h"
#include "objects/hc_import.h"
#include "objects/object.h"
#include "objects/object_globals.h"
#include "objects/stack.h"
#include "script/error_codes.h"
#include "startup/dispatch.h"
#include "startup/engine_globals.h"
#include "system/system.h"


// [SECTION] Helpers

static void TsLegacyEmptyValue(TsValueRef &r_value)
{
    r_value = TsValueRetain(static_cast<TsValueRef>(kTsEmptyString));
}

// [SECTION] Stored values

void TsLegacyGetZotRuntimeBehaviour(TsExecContext &ctxt, uint32_t &r_value)
{
    r_value = Tsruntimebehaviour;
}

void TsLegacySetZotRuntimeBehaviour(TsExecContext &ctxt, uint32_t p_value)
{
    Tsruntimebehaviour = p_value;
}

void TsLegacyGetHcImportStat(TsExecContext &ctxt, TsStringRef &r_value)
{
    TsExecCopySettingString(Tshcstat, r_value);
}

void TsLegacySetHcImportStat(TsExecContext &ctxt, TsStringRef p_value)
{
    TsExecStoreSettingString(ctxt, Tshcstat, p_value);
}

void TsLegacyGetScriptTextFont(TsExecContext &ctxt, TsStringRef &r_value)
{
    TsExecCopySettingString(Tsscriptfont, r_value);
}

void TsLegacySetScriptTextFont(TsExecContext &ctxt, TsStringRef p_value)
{
    TsExecStoreSettingString(ctxt, Tsscriptfont, p_value);
}

void TsLegacyGetScriptTextSize(TsExecContext &ctxt, uint32_t &r_value)
{
    r_value = Tsscriptsize;
}

void TsLegacySetScriptTextSize(TsExecContext &ctxt, uint32_t p_value)
{
    Tsscriptsize = uint16_t(p_value);
}

#define TS_LEGACY_STORED(m_name, m_type, m_global, m_stored)                                                         \
    void TsLegacyGet##m_name(TsExecContext &ctxt, m_type &r_value) { r_value = m_type(m_global); }                   \
    void TsLegacySet##m_name(TsExecContext &ctxt, m_type p_value) { m_global = m_stored(p_value); }

TS_LEGACY_STORED(UserLevel, uint32_t, Tsuserlevel, uint16_t)
TS_LEGACY_STORED(LongWindowTitles, bool, Tslongwindowtitles, bool)
TS_LEGACY_STORED(BlindTyping, bool, Tsblindtyping, bool)
TS_LEGACY_STORED(PowerKeys, bool, Tspowerkeys, bool)
TS_LEGACY_STORED(TextArrows, bool, Tstextarrows, bool)
TS_LEGACY_STORED(NoPixmaps, bool, Tsnopixmaps, bool)
TS_LEGACY_STORED(LowResolutionTimers, bool, Tslowrestimers, bool)
TS_LEGACY_STORED(VcSharedMemory, bool, Tsvcshm, bool)
TS_LEGACY_STORED(SoundChannel, uint32_t, Tssoundchannel, uint16_t)
TS_LEGACY_STORED(Multiple, bool, Tsmultiple, bool)
TS_LEGACY_STORED(MultiSpace, uint32_t, Tsmultispace, uint16_t)

#undef TS_LEGACY_STORED

void TsLegacyGetVcPlayer(TsExecContext &ctxt, TsStringRef &r_value)
{
    TsExecCopySettingString(Tsvcplayer, r_value);
}

void TsLegacySetVcPlayer(TsExecContext &ctxt, TsStringRef p_value)
{
    TsExecStoreSettingString(ctxt, Tsvcplayer, p_value);
}

// [SECTION] Fixed values

void TsLegacyGetStackFiles(TsExecContext &ctxt, TsStringRef &r_value)
{
    r_value = TsValueRetain(kTsEmptyString);
}

void TsLegacySetStackFiles(TsExecContext &ctxt, TsStringRef p_value)
{
    // Ignored: the property keeps its fixed value.
}

void TsLegacyGetMenuBar(TsExecContext &ctxt, TsStringRef &r_value)
{
    // Menu bars are groups on stacks; with no stacks there is none.
    r_value = TsValueRetain(kTsEmptyString);
}

void TsLegacySetMenuBar(TsExecContext &ctxt, TsStringRef p_value)
{
    // Ignored: the property keeps its fixed value.
}

void TsLegacyGetEditMenus(TsExecContext &ctxt, bool &r_value)
{
    r_value = true;
}

void TsLegacySetEditMenus(TsExecContext &ctxt, bool p_value)
{
    // Ignored: the property keeps its fixed value.
}

void TsLegacyGetTextAlign(TsExecContext &ctxt, TsValueRef &r_value)
{
    TsLegacyEmptyValue(r_value);
}

void TsLegacySetTextAlign(TsExecContext &ctxt, TsValueRef p_value)
{
    // Ignored: the property keeps its fixed value.
}

void TsLegacyGetTextFont(TsExecContext &ctxt, TsValueRef &r_value)
{
    TsLegacyEmptyValue(r_value);
}

void TsLegacySetTextFont(TsExecContext &ctxt, TsValueRef p_value)
{
    // Ignored: the property keeps its fixed value.
}

void TsLegacyGetTextHeight(TsExecContext &ctxt, TsValueRef &r_value)
{
    TsLegacyEmptyValue(r_value);
}

void TsLegacySetTextHeight(TsExecContext &ctxt, TsValueRef p_value)
{
    // Ignored: the property keeps its fixed value.
}

void TsLegacyGetTextSize(TsExecContext &ctxt, TsValueRef &r_value)
{
    TsLegacyEmptyValue(r_value);
}

void TsLegacySetTextSize(TsExecContext &ctxt, TsValueRef p_value)
{
    // Ignored: the property keeps its fixed value.
}

void TsLegacyGetTextStyle(TsExecContext &ctxt, TsValueRef &r_value)
{
    TsLegacyEmptyValue(r_value);
}

void TsLegacySetTextStyle(TsExecContext &ctxt, TsValueRef p_value)
{
    // Ignored: the property keeps its fixed value.
}

void TsLegacyGetBufferMode(TsExecContext &ctxt, TsStringRef &r_value)
{
    TsExecCopySettingCString(ctxt, "millions", r_value);
}

void TsLegacySetBufferMode(TsExecContext &ctxt, TsStringRef p_value)
{
    // Ignored: the property keeps its fixed value.
}

void TsLegacyGetMultiEffect(TsExecContext &ctxt, bool &r_value)
{
    r_value = false;
}

void TsLegacySetMultiEffect(TsExecContext &ctxt, bool p_value)
{
    // Ignored: the property keeps its fixed value.
}

void TsLegacyGetColormap(TsExecContext &ctxt, TsStringRef &r_value)
{
    TsExecCopySettingCString(ctxt, "fixed", r_value);
}

void TsLegacySetColormap(TsExecContext &ctxt, TsStringRef p_value)
{
    // Ignored: the property keeps its fixed value.
}

void TsLegacyGetUserModify(TsExecContext &ctxt, bool &r_value)
{
    r_value = Tsusermodify;
}

void TsLegacySetUserModify(TsExecContext &ctxt, bool p_value)
{
    Tsusermodify = true;
}

// [SECTION] doMenu

namespace
{
struct TsLegacyMenuScript
{
    const char *item;
    const char *script;
};
}

// Later lines of a script follow a line feed and 32 spaces, as they always
// have.
#define TS_LEGACY_NEXT_LINE "\n                                "

static const TsLegacyMenuScript kTsLegacyMenuScripts[] = {
    {"new stack...", "create stack" TS_LEGACY_NEXT_LINE "set the mainStack of the topStack to \"Home\"" TS_LEGACY_NEXT_LINE
                     "modal \"Stack Properties\""},
    {"open stack...", "answer file \"Choose a stack to open...\"" TS_LEGACY_NEXT_LINE "if it is not empty then" TS_LEGACY_NEXT_LINE
                      "set the cursor to watch" TS_LEGACY_NEXT_LINE "topLevel it" TS_LEGACY_NEXT_LINE "end if"},
    {"close stack", "close this stack"},
    {"compact stack", "compact stack"},
    {"print card", "print this card"},
    {"print stack...", "print this stack"},
    {"quit hypercard", "quit"},
    {"quit", "quit"},
    {"undo", "undo"},
    {"cut", "cut"},
    {"copy", "copy"},
    {"paste", "paste"},
    {"new card", "create card"},
    {"delete card", "delete this card"},
    {"cut card", "cut this card"},
    {"copy card", "copy this card"},
    {"background", "edit background"},
    {"back", "go back"},
    {"home", "go home"},
    {"help", "help"},
    {"recent", "go recent"},
    {"first", "go to first card"},
    {"prev", "go to prev card"},
    {"next", "go to next card"},
    {"last", "go to last card"},
    {"find...", "modeless \"Find\""},
    {"message", "modeless \"Message Box\""},
    {"bring closer", "set the layer of the selobj to the layer of the selobj+1"},
    {"send farther", "set the layer of the selobj to the layer of the selobj-1"},
    {"new button", "create button"},
    {"new field", "create field"},
    {"new background", "create background"},
};

const char *TsLegacyDoMenuScript(TsStringRef p_item)
{
    for (size_t i = sizeof(kTsLegacyMenuScripts) / sizeof(kTsLegacyMenuScripts[0]); i > 0; i--)
        if (TsStringIsEqualToCString(p_item, kTsLegacyMenuScripts[i - 1].item, kTsUnicodeCompareOptionCaseless))
            return kTsLegacyMenuScripts[i - 1].script;
    return nullptr;
}

void TsLegacyExecDoMenu(TsExecContext &ctxt, TsStringRef p_item)
{
    const char *t_script = TsLegacyDoMenuScript(p_item);
    if (t_script == nullptr)
    {
        TsAutoStringRef t_text;
        static const char kPrefix[] = "doMenu \"";
        static const char kSuffix[] = "\" not implemented";
        if (!TsStringCreateMutable(0, t_text.Out()) ||
            !TsStringAppendNativeChars(t_text, reinterpret_cast<const char_t *>(kPrefix), sizeof(kPrefix) - 1) ||
            !TsStringAppend(t_text, p_item) ||
            !TsStringAppendNativeChars(t_text, reinterpret_cast<const char_t *>(kSuffix), sizeof(kSuffix) - 1))
        {
            ctxt.SetExecStat(ES_ERROR);
            return;
        }
        ctxt.SetTheResultToValue(t_text.Get());
        return;
    }
    // Without a running object there is no script to run the item in.
    TsObject *t_object = ctxt.GetObject();
    if (t_object == nullptr)
        return;
    TsAutoStringRef t_text;
    if (!TsStringCreateWithCString(t_script, t_text.Out()))
    {
        ctxt.SetExecStat(ES_ERROR);
        return;
    }
    t_object->domess(t_text);
}

// [SECTION] Other commands and functions

void TsLegacyExecDoInBrowser(TsExecContext &ctxt, TsStringRef p_script)
{
    ctxt.LegacyThrow(kTsExecErrorDoInBrowser);
}

void TsLegacyExecCompactStack(TsExecContext &ctxt, TsObject *p_stack)
{
    static_cast<TsStack *>(p_stack)->compact();
}

// [SECTION] Button families and text heights

void TsLegacyEvalSelectedButtonOf(TsExecContext &ctxt, bool p_background, int32_t p_family, TsObject *p_object,
                                  TsStringRef &r_text)
{
    TsCard *t_card = nullptr;
    if (p_object != nullptr && p_object->gettype() == kTsObjectTypeStack)
        t_card = static_cast<TsStack *>(p_object)->getcurcard();
    else if (p_object != nullptr && p_object->gettype() == kTsObjectTypeCard)
        t_card = static_cast<TsCard *>(p_object);
    else
    {
        ctxt.LegacyThrow(kTsExecErrorSelectedButtonObject);
        return;
    }
    // A stack without cards has no card to answer.
    if (t_card == nullptr || !t_card->selectedbutton(p_family, p_background, r_text))
        ctxt.SetExecStat(ES_ERROR);
}

void TsLegacyEvalSelectedButton(TsExecContext &ctxt, bool p_background, int32_t p_family, TsStringRef &r_text)
{
    TsLegacyEvalSelectedButtonOf(ctxt, p_background, p_family, Tsdefaultstackptr, r_text);
}

void TsLegacyEvalTextHeightSum(TsExecContext &ctxt, TsObject *p_object, int32_t &r_height)
{
    // The object's formatted height, as its property answers it. No object
    // serves that property until fields are laid out, so the read fails
    // (kTsExecErrorNoGetProperty) rather than giving a height that is not the object's own.
    TsExecValue t_value;
    memset(&t_value, 0, sizeof(t_value));
    if (!p_object->getprop(ctxt, 0, kTsPropertyFormattedHeight, kTsEmptyName, false, t_value))
    {
        ctxt.SetExecStat(ES_ERROR);
        return;
    }
    int32_t t_height = 0;
    TsExecTypeConvertAndReleaseAlways(ctxt, t_value.type, &t_value, kTsExecValueTypeInt, &t_height);
    if (!ctxt.HasError())
        r_height = t_height;
}

void TsLegacyExecLockColormap(TsExecContext &ctxt)
{
    Tslockcolormap = true;
}

void TsLegacyExecUnlockColormap(TsExecContext &ctxt)
{
    Tslockcolormap = false;
}

// [SECTION] Imports

static TsSystemFileHandle *TsLegacyImportOpen(TsExecContext &ctxt, TsStringRef p_path)
{
    if (!ctxt.EnsureDiskAccessIsAllowed())
        return nullptr;
    TsSystemFileHandle *t_file = TsS_open(p_path, kTsOpenModeRead, false, false, 0);
    if (t_file == nullptr)
        ctxt.LegacyThrow(kTsExecErrorImportOpen);
    return t_file;
}

void TsLegacyExecImportEps(TsExecContext &ctxt, TsStringRef p_path)
{
    TsSystemFileHandle *t_file = TsLegacyImportOpen(ctxt, p_path);
    if (t_file == nullptr)
        return;
    // EPS has no converter here: the opened file does not import, and
    // nothing is created.
    t_file->Close();
    ctxt.LegacyThrow(kTsExecErrorImportFailed);
}

void TsLegacyExecImportHypercardStack(TsExecContext &ctxt, TsStringRef p_path)
{
    TsSystemFileHandle *t_file = TsLegacyImportOpen(ctxt, p_path);
    if (t_file == nullptr)
        return;
    TsStack *t_stack = nullptr;
    TsStringRef t_log = nullptr;
    IO_stat t_stat = TsHcImport(p_path, t_file, t_stack, t_log);
    t_file->Close();
    TsValueRelease(Tshcstat);
    Tshcstat = t_log;
    if (t_stat != IO_NORMAL || t_stack == nullptr || Tsdispatcher == nullptr)
    {
        if (t_stack != nullptr)
            t_stack->destroy();
        ctxt.LegacyThrow(kTsExecErrorImportFailed);
        return;
    }
    // The converted stack becomes a main stack of its file and opens.
    TsObject *t_home = Tsdispatcher->gethome();
    t_stack->setparent(t_home != nullptr ? t_home : Tsdispatcher);
    t_stack->setfilename(p_path);
    Tsdispatcher->appendstack(t_stack);
    t_stack->extraopen(false);
    t_stack->open();
    TsHcOpenImportStatus(t_stack, Tshcstat);
}

// The memory readings old scripts guarded themselves with.
static constexpr int32_t kTsLegacyMemorySpace = 1000000;

void TsLegacyEvalHasMemory(TsExecContext &ctxt, uint32_t p_bytes, bool &r_result)
{
    r_result = true;
}

void TsLegacyEvalHeapSpace(TsExecContext &ctxt, int32_t &r_bytes)
{
    r_bytes = kTsLegacyMemorySpace;
}

void TsLegacyEvalStackSpace(TsExecContext &ctxt, int32_t &r_bytes)
{
    r_bytes = kTsLegacyMemorySpace;
}

void TsLegacyEvalIsNumber(TsExecContext &ctxt, TsStringRef p_text, bool &r_result)
{
    double t_number = 0.0;
    r_result = ctxt.ConvertToReal(p_text, t_number);
}

void TsLegacyEvalMenus(TsExecContext &ctxt, TsStringRef &r_menus)
{
    r_menus = TsValueRetain(kTsEmptyString);
}

void TsLegacyEvalScreenType(TsExecContext &ctxt, TsNameRef &r_name)
{
    // A screen here is true colour; with no user interface there is none
    // and the class reads as grey scale.
    if (!TsNameCreateWithCString(Tsnoui ? "GrayScale" : "DirectColor", r_name))
        ctxt.SetExecStat(ES_ERROR);
}

void TsLegacyEvalScreenVendor(TsExecContext &ctxt, TsNameRef &r_name)
{
    r_name = TsValueRetain(kTsEmptyName);
}

void TsLegacyEvalMenuObject(TsExecContext &ctxt, TsStringRef &r_object)
{
    r_object = nullptr;
    if (Tsmenuobjectptr != nullptr)
        Tsmenuobjectptr->GetName(ctxt, r_object);
    if (r_object == nullptr)
        r_object = TsValueRetain(kTsEmptyString);
}
