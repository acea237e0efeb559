// Installs the hooks through which the lower floors call up: the syntax
// factories, the chunk expressions and the global property table for the
// script floor (answered here and in commands/), the exec modules' return
// forms, the objects floor's handler calls (TsObjectsInstallHooks), start-up's
// services to the floors below it (TsStartupInstallHooks), the
// drawing floor's text in the engine's fonts, the control kinds' factories
// and the environment's command hook.

#include "commands/engine_hooks.h"

#include "controls/button.h"
#include "controls/eps.h"
#include "controls/magnify.h"
#include "controls/palette.h"
#include "controls/player.h"
#include "controls/scrollbar.h"
#include "exec/exec_engine_values.h"
#include "exec/exec_pasteboard.h"
#include "exec/exec_network.h"
#include "exec/exec_url.h"
#include "exec/externals.h"
#include "functions/chunk.h"
#include "commands/statement_factory.h"
#include "functions/factories.h"
#include "functions/operators.h"
#include "functions/property_table.h"
#include "controls/graphic.h"
#include "images/image_control.h"
#include "images/image_rep_kinds.h"
#include "objects/handler_calls.h"
#include "objects/hooks.h"
#include "objects/pixel_scale.h"
#include "objects/selection.h"
#include "objects/stack.h"
#include "objects/stack_list.h"
#include "rendering/context.h"
#include "script/hooks.h"
#include "startup/hooks.h"
#include "startup/mode_hooks.h"
#include "startup/uidc.h"
#include "text/block.h"
#include "text/field.h"
#include "text/field_drop.h"
#include "text/field_find.h"
#include "text/field_text.h"
#include "text/font.h"
#include "text/styled_text_object.h"
#include "interface/exec_interface_editing.h"

// [SECTION] Chunk expressions

static bool TsFunctionsChunkCount(TsExecContext &ctxt, TsExpression *p_chunk, uint32_t p_type, uint32_t p_qualifier,
                                  uint32_t &r_count)
{
    // The cast is unchecked, so [p_chunk] must really be a TsChunk; any other expression class
    // here is undefined behaviour. The same holds for the other chunk functions below that take an
    // expression.
    return static_cast<TsChunk *>(p_chunk)->count(ctxt, p_type, p_qualifier, r_count);
}

static bool TsFunctionsChunkObjectForProperty(TsExecContext &ctxt, TsExpression *p_chunk, TsObject *&r_object,
                                              uint32_t &r_part)
{
    // This form reports only the object and its part; unlike TsFunctionsChunkObject it takes no
    // recursion flag.
    return static_cast<TsChunk *>(p_chunk)->getobjforprop(ctxt, r_object, r_part);
}

static bool TsFunctionsChunkObject(TsExecContext &ctxt, TsExpression *p_chunk, TsObject *&r_object, uint32_t &r_part,
                                   bool p_recursive)
{
    return static_cast<TsChunk *>(p_chunk)->getobj(ctxt, r_object, r_part, p_recursive);
}

static bool TsFunctionsChunkGetProperty(TsExecContext &ctxt, TsExpression *p_chunk, uint32_t p_which, TsNameRef p_index,
                                        bool p_effective, TsExecValue &r_value)
{
    // [p_index] and [p_effective] go through untouched, so the getprop of TsChunk alone decides
    // how an indexed or effective form is answered.
    return static_cast<TsChunk *>(p_chunk)->getprop(ctxt, p_which, p_index, p_effective, r_value);
}

static bool TsFunctionsChunkSetProperty(TsExecContext &ctxt, TsExpression *p_chunk, uint32_t p_which, TsNameRef p_index,
                                        bool p_effective, TsExecValue p_value)
{
    return static_cast<TsChunk *>(p_chunk)->setprop(ctxt, p_which, p_index, p_effective, p_value);
}

static bool TsFunctionsChunkResolveText(TsExecContext &ctxt, TsStringRef p_text, TsObject *&r_object, uint32_t &r_part)
{
    // There is no parsed chunk here: the reference is still text, so a static function of TsChunk
    // resolves it.
    return TsChunk::resolvetext(ctxt, p_text, r_object, r_part);
}

// The object model sets behaviours from references through this.
static bool TsFunctionsChunkResolveReference(TsExecContext &ctxt, TsStringRef p_text, TsObject *&r_object)
{
    // The object hook's signature has no room for a part, so the part that resolvetext reports is
    // dropped and the caller gets the object alone.
    uint32_t t_part = 0;
    return TsChunk::resolvetext(ctxt, p_text, r_object, t_part);
}

static bool TsFunctionsChunkResolveValue(TsExecContext &ctxt, TsStringRef p_text, bool p_strict_end, TsObject *&r_object,
                                         uint32_t &r_part, bool &r_parse_failed)
{
    // [r_parse_failed] is a second outcome beside the return value, which lets the caller tell
    // text that did not parse from other failures.
    return TsChunk::resolvevalue(ctxt, p_text, p_strict_end, r_object, r_part, r_parse_failed);
}

// [SECTION] Control kinds

// The scrollbar, colour palette, magnifier and EPS controls of the controls
// floor, by type; null for any other type.
static TsControl *TsEngineCreateSmallControl(uint32_t p_type)
{
    switch (p_type)
    {
    case kTsObjectTypeScrollbar:
        return TsScrollbarCreateControl();
    case kTsObjectTypeColorPalette:
        return TsColorsCreateControl();
    case kTsObjectTypeMagnify:
        return TsMagnifyCreateControl();
    case kTsObjectTypeEPS:
        return TsEPSCreateControl();
    // Players come through this hook as well, though they also have an install call of their own
    // in TsEngineInstallHooks.
    case kTsObjectTypePlayer:
        return TsPlayerCreateControl();
    default:
        return nullptr;
    }
}

// [SECTION] Text in an object's own font

// [p_object]'s font: the one it holds while open, else one of its
// effective attributes; the caller releases it.
static TsFont *TsEngineObjectFont(TsObject *p_object)
{
    // A font the object holds is retained before it is returned. Both ways out then hand over a
    // reference of the caller's own, and the callers can release the font without asking where it
    // came from.
    if (TsFont *t_held = p_object->fetchfont())
        return TsFontRetain(t_held);
    TsNameRef t_name = nullptr;
    uint16_t t_size = 0, t_style = 0;
    // A closed object holds no font, so one is built from its name, size and style. The text style
    // must pass through TsFontStyleFromTextStyle first, because TsFontCreate takes font style
    // flags.
    p_object->getfontattsnew(t_name, t_size, t_style);
    TsFont *t_font = nullptr;
    if (!TsFontCreate(t_name, TsFontStyleFromTextStyle(t_style), t_size, t_font))
        return nullptr;
    return t_font;
}

static void TsEngineObjectFontMetrics(TsObject *p_object, int32_t &r_ascent, int32_t &r_descent)
{
    // Ascent and descent are read before the release, since this reference may be the last one on
    // a font built just for the call.
    TsFont *t_font = TsEngineObjectFont(p_object);
    r_ascent = TsFontGetAscent(t_font);
    r_descent = TsFontGetDescent(t_font);
    TsFontRelease(t_font);
}

static int32_t TsEngineObjectMeasureText(TsObject *p_object, TsStringRef p_text)
{
    TsFont *t_font = TsEngineObjectFont(p_object);
    // Without a font the width is 0, so a caller adding up widths still gets a usable number.
    if (t_font == nullptr)
        return 0;
    TsStack *t_stack = TsStackFromObject(p_object->getstack());
    // Text is measured under the device transform of the object's stack. An object that has no
    // stack yet is measured with the identity transform, that is, unscaled.
    TsGAffineTransform t_transform = t_stack != nullptr ? t_stack->getdevicetransform() : TsGAffineTransformMakeIdentity();
    int32_t t_width = TsFontMeasureText(t_font, p_text, t_transform);
    TsFontRelease(t_font);
    return t_width;
}

static void TsEngineObjectDrawText(TsObject *p_object, TsContext *p_context, int16_t p_x, int16_t p_y, TsStringRef p_text)
{
    TsFont *t_font = TsEngineObjectFont(p_object);
    // With no font nothing is drawn, which matches the width of 0 that TsEngineObjectMeasureText
    // gives for the same object.
    if (t_font == nullptr)
        return;
    p_context->drawtext(p_x, p_y, p_text, t_font, false, kTsDrawTextBreakingNone, kTsDrawTextDirectionLTR);
    TsFontRelease(t_font);
}

// The fonts objects map while open.
static TsFont *TsEngineFontCreate(TsNameRef p_name, uint16_t p_style, uint16_t p_size, bool p_printer)
{
    // The printer flag is merged into the style bits: with [p_printer] false the value added is 0
    // and the flags are the converted style alone.
    uint32_t t_flags = TsFontStyleFromTextStyle(p_style) | (p_printer ? uint32_t(kTsFontFlagPrinterMetrics) : 0u);
    TsFont *t_font = nullptr;
    // The null test comes first, so TsFontCreate is not called without a name. On success the
    // reference in [t_font] passes to the caller, who gives it back through the release entry of
    // Tsobjectfonthooks.
    if (p_name == nullptr || !TsFontCreate(p_name, t_flags, p_size, t_font))
        return nullptr;
    return t_font;
}

static int32_t TsEngineFontMeasure(TsFont *p_font, TsObject *p_object, TsStringRef p_text)
{
    // Same choice of transform as in TsEngineObjectMeasureText, but the font is the caller's and
    // is not released here.
    TsStack *t_stack = TsStackFromObject(p_object->getstack());
    TsGAffineTransform t_transform = t_stack != nullptr ? t_stack->getdevicetransform() : TsGAffineTransformMakeIdentity();
    return TsFontMeasureText(p_font, p_text, t_transform);
}

static void TsEngineFontMetrics(TsFont *p_font, int32_t &r_ascent, int32_t &r_descent)
{
    // The font is borrowed from the caller and must not be null; both numbers come from that one
    // font.
    r_ascent = TsFontGetAscent(p_font);
    r_descent = TsFontGetDescent(p_font);
}

// [SECTION] The screens' pixel scales

static uindex_t TsEngineDisplayCount()
{
    const TsDisplay *t_displays = nullptr;
    // Before the screen object exists the count is 0, so a loop over the displays simply does
    // nothing.
    return Tsscreen != nullptr ? Tsscreen->getdisplays(t_displays, false) : 0;
}

static float TsEngineDisplayScale(uindex_t p_index)
{
    const TsDisplay *t_displays = nullptr;
    // The list is fetched again on each call, so the index is checked against the present displays
    // and not against an earlier count.
    uindex_t t_count = Tsscreen != nullptr ? Tsscreen->getdisplays(t_displays, false) : 0;
    // An index at or past the count gives a scale of 1. With two displays, 0 and 1 read the list
    // and 2 gives 1.0. With no screen the count is 0, so the null list is not touched.
    return p_index < t_count ? t_displays[p_index].pixelscale : 1.0f;
}

// [SECTION] Install

void TsFunctionsInstallHooks()
{
    Tsscripthooks.new_statement = TsN_new_statement;
    Tsscripthooks.new_function = TsN_new_function;
    Tsscripthooks.new_chunk = TsN_new_chunk;
    Tsscripthooks.new_operator = TsN_new_operator;
    Tsscripthooks.new_item = TsItemNew;
    Tsscripthooks.chunk_count = TsFunctionsChunkCount;
    Tsscripthooks.chunk_object_for_property = TsFunctionsChunkObjectForProperty;
    Tsscripthooks.chunk_object = TsFunctionsChunkObject;
    Tsscripthooks.chunk_get_property = TsFunctionsChunkGetProperty;
    Tsscripthooks.chunk_set_property = TsFunctionsChunkSetProperty;
    Tsscripthooks.chunk_resolve_text = TsFunctionsChunkResolveText;
    Tsscripthooks.chunk_resolve_value = TsFunctionsChunkResolveValue;
    Tsobjectresolvereferencehook = TsFunctionsChunkResolveReference;
    // The table and its size describe the same array and must be set together, as must the syntax
    // classes and their count below; a size from another table would send a search past the end.
    Tsscripthooks.property_table = kTsPropertyInfoTable;
    Tsscripthooks.property_table_size = kTsPropertyInfoTableSize;
    Tsscripthooks.property_syntax_classes = kTsPropertySyntaxClasses;
    Tsscripthooks.property_syntax_class_count = kTsPropertySyntaxClassCount;
    Tsscripthooks.eval_function_property = TsPropertyEvalFunctionForm;
    Tsscripthooks.return_value_and_url_result = TsNetworkExecReturnValueAndUrlResult;
    Tsscripthooks.return_value_and_url_result_from_var = TsNetworkExecReturnValueAndUrlResultFromVar;
    Tsscripthooks.show_in_message_box = TsIdeShowInMessageBoxStack;
    TsExternalsInstall();
}

// An image's URL fetched in a fresh context on the default stack; a fetch
// that failed or gave nothing gives no data.
static bool TsEngineFetchImageUrl(TsStringRef p_url, TsDataRef &r_data)
{
    // The context is local, so an error raised by the fetch stays in it and is read through
    // HasError below; the caller only sees false.
    TsExecContext ctxt(Tsdefaultstackptr);
    TsValueRef t_value = nullptr;
    TsU_geturl(ctxt, p_url, t_value);
    // The order of the tests matters: the conversion runs only when the fetch raised no error and
    // produced a value.
    bool t_ok = !ctxt.HasError() && t_value != nullptr && ctxt.ConvertToData(t_value, r_data);
    if (t_value != nullptr)
        TsValueRelease(t_value);
    // Empty data counts as a failed fetch. The reference just gained is released and [r_data] set
    // to null, so a caller that gets false holds nothing it would have to release.
    if (t_ok && TsDataGetLength(r_data) == 0)
    {
        TsValueRelease(r_data);
        r_data = nullptr;
        t_ok = false;
    }
    return t_ok;
}

// The field's scrollbars are the controls floor's scrollbars.
static TsScrollbar *TsEngineFieldScrollbar(TsControl *p_bar)
{
    // The cast gives null for a null control and for any control that is not a scrollbar, and the
    // hooks below then do nothing.
    return dynamic_cast<TsScrollbar *>(p_bar);
}

static void TsEngineInstallFieldScrollbarHooks()
{
    Tsfieldscrollbarhooks.embed = [](TsControl *p_bar) {
        if (TsScrollbar *t_bar = TsEngineFieldScrollbar(p_bar))
            t_bar->setembedded();
    };
    Tsfieldscrollbarhooks.link = [](TsControl *p_bar, TsControl *p_control) {
        if (TsScrollbar *t_bar = TsEngineFieldScrollbar(p_bar))
            t_bar->link(p_control);
    };
    // The position starts at 0, which is what a control that is not a scrollbar reports.
    Tsfieldscrollbarhooks.getthumb = [](TsControl *p_bar) {
        double t_position = 0;
        if (TsScrollbar *t_bar = TsEngineFieldScrollbar(p_bar))
            t_bar->getthumb(t_position);
        return t_position;
    };
    Tsfieldscrollbarhooks.setthumb = [](TsControl *p_bar, double p_position, double p_size, double p_line,
                                        double p_end) {
        if (TsScrollbar *t_bar = TsEngineFieldScrollbar(p_bar))
            t_bar->setthumb(p_position, p_size, p_line, p_end);
    };
    Tsfieldscrollbarhooks.movethumb = [](TsControl *p_bar, double p_position) {
        if (TsScrollbar *t_bar = TsEngineFieldScrollbar(p_bar))
            t_bar->movethumb(p_position);
    };
    Tsfieldscrollbarhooks.setborderwidth = [](TsControl *p_bar, uint8_t p_width) {
        if (TsScrollbar *t_bar = TsEngineFieldScrollbar(p_bar))
            t_bar->setborderwidth(p_width);
    };
}

// A group's scrollbars share the thumb operations of a field's.
static void TsEngineInstallGroupScrollbarHooks()
{
    // These copy the present values of the field hooks, so the field hooks must be installed
    // first. Only the three thumb operations are shared; embed, link and setborderwidth are not
    // copied.
    Tsgroupscrollbarhooks.getthumb = Tsfieldscrollbarhooks.getthumb;
    Tsgroupscrollbarhooks.setthumb = Tsfieldscrollbarhooks.setthumb;
    Tsgroupscrollbarhooks.movethumb = Tsfieldscrollbarhooks.movethumb;
}

// An image's change reaches the button showing it as an icon or the field
// showing it in its text.
static bool TsEngineImageNeed(TsObject *p_need, TsObject *p_image, bool p_deleting)
{
    // Anything that is not a field, a null [p_need] included, goes on to the button's function.
    if (p_need != nullptr && p_need->gettype() == kTsObjectTypeField)
        return TsFieldImageChanged(p_need, p_image, p_deleting);
    return TsButtonImageChanged(p_need, p_image, p_deleting);
}

void TsEngineInstallHooks()
{
    TsObjectsInstallHooks();
    TsStartupInstallHooks();
    TsFunctionsInstallHooks();
    Tsobjectcreateimagehook = TsImageCreateControl;
    Tsimagefetchurlhook = TsEngineFetchImageUrl;
    Tsobjectsetimagepixelshook = TsImageSetControlPixels;
    TsImageInstallPatternHooks();
    TsStartupPasteImage = TsImagePasteIntoEdited;
    Tsobjectcreatesmallcontrolhook = TsEngineCreateSmallControl;
    TsPlayerInstallHooks();

    Tsobjectfontmetricshook = TsEngineObjectFontMetrics;
    Tsobjectmeasuretexthook = TsEngineObjectMeasureText;
    // The functions are matched to the members of TsObjectFontHooks by position: create, retain,
    // release, printer test, measure, metrics. A change in the order of that struct needs the same
    // change here.
    Tsobjectfonthooks = TsObjectFontHooks{TsEngineFontCreate, TsFontRetain, TsFontRelease, TsFontHasPrinterMetrics,
                                          TsEngineFontMeasure, TsEngineFontMetrics};
    Tsobjectdrawtexthook = TsEngineObjectDrawText;
    Tsresdisplaycounthook = TsEngineDisplayCount;
    Tsresdisplayscalehook = TsEngineDisplayScale;
    Tsobjectcreatebuttonhook = TsButtonCreateControl;
    Tsobjectcreatefieldhook = TsFieldCreateControl;
    TsEngineInstallFieldScrollbarHooks();
    // Must stay after TsEngineInstallFieldScrollbarHooks, whose entries it copies; run earlier it
    // would copy them before they are set.
    TsEngineInstallGroupScrollbarHooks();
    Tsstacklistactivatehook = TsButtonActivateFromKey;
    Tsimageneedhook = TsEngineImageNeed;
    Tsobjectcreategraphichook = TsGraphicCreateControl;
    TsFontInstallContextHooks();
    TsBlockInstallHooks();
    TsFieldTextInstallHooks();
    TsFieldFindInstallHooks();
    Tsnewcommandhook = TsModeNewCommand;
    TsStyledTextInstallHooks();
    // A target that is not a field gives null from the cast, and the paste then reports false
    // without touching the clipboard.
    TsStartupPasteText = [](TsObject *p_field) {
        TsField *t_field = dynamic_cast<TsField *>(p_field);
        return t_field != nullptr && TsFieldPasteFromClipboard(t_field);
    };
    TsStartupNewImage = TsInterfaceNewImageFromData;
    TsStartupDropText = TsFieldDispatchDrop;
    TsFieldDragInstallHooks();
    // Start-up gets the addresses of the drag variables and not their values, so it works on the
    // same state as the rest of the engine and sees later changes.
    Tsstartupdraghooks.action = &Tsdragaction;
    Tsstartupdraghooks.allowed = &Tsallowabledragactions;
    Tsstartupdraghooks.image_id = &Tsdragimageid;
    Tsstartupdraghooks.image_offset = &Tsdragimageoffset;
}
