// The properties array's lists: for each object type the built-in
// properties its "properties" array holds, each under its keyword in mixed
// case. The key "name" reads the short name (the name itself for clips).

#include "objects/object.h"

static const TsPropertiesListEntry kTsStackPropertiesList[] = {
    {"altId", 223}, {"alwaysBuffer", 341}, {"backColor", 238}, {"backPattern", 247}, {"behavior", 614},
    {"blendLevel", 513}, {"borderColor", 240}, {"borderPattern", 249}, {"bottomColor", 242}, {"bottomPattern", 251},
    {"cantAbort", 310}, {"cantDelete", 312}, {"cantModify", 314}, {"decorations", 351}, {"destroyStack", 339},
    {"destroyWindow", 340}, {"dynamicPaths", 350}, {"editMenus", 147}, {"externals", 335}, {"fileName", 307},
    {"focusColor", 244}, {"focusPattern", 253}, {"foreColor", 237}, {"forePattern", 246}, {"formatForPrinting", 368},
    {"fullscreen", 304}, {"fullscreenmode", 305}, {"hcAddressing", 348}, {"hiliteColor", 239}, {"hilitePattern", 248},
    {"icon", 467}, {"iconic", 325}, {"id", 219}, {"linkColor", 173}, {"linkHiliteColor", 174},
    {"linkVisitedColor", 175}, {"liveResizing", 372}, {"maxHeight", 324}, {"maxWidth", 323}, {"menubar", 366},
    {"metal", 370}, {"minHeight", 322}, {"minWidth", 321}, {"name", 216}, {"rect", 262}, {"resizable", 319},
    {"scalefactor", 306}, {"shadow", 264}, {"shadowColor", 243}, {"shadowPattern", 252}, {"shadowOffset", 265},
    {"startUpIconic", 326}, {"style", 453}, {"stackFiles", 27}, {"systemWindow", 371}, {"textFont", 296},
    {"textSize", 298}, {"textStyle", 654}, {"title", 490}, {"topColor", 241}, {"topPattern", 250},
    {"underlineLinks", 176}, {"visible", 271}, {"windowManagerPlace", 345}, {"windowShape", 369},
};
static const TsPropertiesListEntry kTsCardPropertiesList[] = {
    {"altId", 223}, {"backColor", 238}, {"backPattern", 247}, {"behavior", 614}, {"borderColor", 240},
    {"borderPattern", 249}, {"borderWidth", 273}, {"bottomColor", 242}, {"bottomPattern", 251}, {"blendLevel", 513},
    {"cantDelete", 312}, {"defaultButton", 401}, {"dontSearch", 544}, {"focusColor", 244}, {"focusPattern", 253},
    {"foreColor", 237}, {"forePattern", 246}, {"hiliteColor", 239}, {"hilitePattern", 248}, {"id", 219}, {"ink", 290},
    {"layer", 452}, {"mark", 400}, {"name", 216}, {"shadowColor", 243}, {"shadowPattern", 252}, {"shadowOffset", 265},
    {"showBorder", 225}, {"textFont", 296}, {"textSize", 298}, {"textStyle", 654}, {"threeD", 266}, {"topColor", 241},
    {"topPattern", 250},
};
static const TsPropertiesListEntry kTsGroupPropertiesList[] = {
    {"altId", 223}, {"backColor", 238}, {"backPattern", 247}, {"backgroundBehavior", 394}, {"behavior", 614},
    {"blendLevel", 513}, {"borderColor", 240}, {"borderPattern", 249}, {"borderWidth", 273}, {"bottomColor", 242},
    {"bottomPattern", 251}, {"boundingRect", 395}, {"cantDelete", 312}, {"cantSelect", 313}, {"colorOverlay", 653},
    {"disabled", 259}, {"dontSearch", 544}, {"dropShadow", 649}, {"focusColor", 244}, {"focusPattern", 253},
    {"foreColor", 237}, {"forePattern", 246}, {"hiliteColor", 239}, {"hilitedButton", 389}, {"hilitePattern", 248},
    {"hScroll", 557}, {"hScrollbar", 559}, {"id", 219}, {"ink", 290}, {"innerGlow", 652}, {"innerShadow", 650},
    {"layer", 452}, {"layerMode", 618}, {"lockLoc", 258}, {"margins", 484}, {"name", 216}, {"outerGlow", 651},
    {"opaque", 261}, {"radioBehavior", 388}, {"rect", 262}, {"selectGroupedControls", 169}, {"scrollbarWidth", 563},
    {"shadowColor", 243}, {"shadowPattern", 252}, {"shadowOffset", 265}, {"sharedBehavior", 399}, {"showBorder", 225},
    {"showFocusBorder", 455}, {"showName", 473}, {"tabGroupBehavior", 387}, {"textFont", 296}, {"textSize", 298},
    {"textStyle", 654}, {"threeD", 266}, {"topColor", 241}, {"topPattern", 250}, {"traversalOn", 454},
    {"unboundedHScroll", 398}, {"unboundedVScroll", 397}, {"label", 490}, {"toolTip", 363}, {"visible", 271},
    {"vScroll", 558}, {"vScrollbar", 560},
};
static const TsPropertiesListEntry kTsButtonPropertiesList[] = {
    {"accelKey", 481}, {"accelMods", 482}, {"accelText", 479}, {"altId", 223}, {"armed", 462}, {"armedIcon", 464},
    {"armBorder", 458}, {"armFill", 459}, {"autoArm", 456}, {"autoHilite", 457}, {"backColor", 238},
    {"backPattern", 247}, {"behavior", 614}, {"blendLevel", 513}, {"borderColor", 240}, {"borderPattern", 249},
    {"borderWidth", 273}, {"bottomColor", 242}, {"bottomPattern", 251}, {"cantSelect", 313}, {"colorOverlay", 653},
    {"default", 489}, {"disabled", 259}, {"disabledIcon", 465}, {"dropShadow", 649}, {"family", 492},
    {"focusColor", 244}, {"focusPattern", 253}, {"foreColor", 237}, {"forePattern", 246}, {"hilited", 463},
    {"hiliteBorder", 460}, {"hiliteColor", 239}, {"hiliteFill", 461}, {"hiliteIcon", 466}, {"hilitePattern", 248},
    {"hoverIcon", 469}, {"icon", 467}, {"iconGravity", 641}, {"id", 219}, {"ink", 290}, {"innerGlow", 652},
    {"innerShadow", 650}, {"label", 490}, {"labelWidth", 491}, {"layer", 452}, {"layerMode", 618}, {"lockLoc", 258},
    {"margins", 484}, {"menuHistory", 475}, {"menuLines", 476}, {"menuMouseButton", 474}, {"menuMode", 477},
    {"menuName", 478}, {"mnemonic", 483}, {"name", 216}, {"outerGlow", 651}, {"opaque", 261}, {"rect", 262},
    {"shadow", 264}, {"shadowColor", 243}, {"shadowOffset", 265}, {"shadowPattern", 252}, {"sharedHilite", 470},
    {"showBorder", 225}, {"showFocusBorder", 455}, {"showHilite", 471}, {"showIcon", 472}, {"showName", 473},
    {"style", 453}, {"textAlign", 295}, {"textFont", 296}, {"textSize", 298}, {"textStyle", 654}, {"threeD", 266},
    {"titleWidth", 491}, {"topColor", 241}, {"topPattern", 250}, {"traversalOn", 454}, {"text", 565},
    {"toolTip", 363}, {"visible", 271}, {"visitedIcon", 468},
};
static const TsPropertiesListEntry kTsFieldPropertiesList[] = {
    {"altId", 223}, {"autoHilite", 457}, {"autoTab", 543}, {"backColor", 238}, {"backPattern", 247},
    {"behavior", 614}, {"blendLevel", 513}, {"borderColor", 240}, {"borderPattern", 249}, {"borderWidth", 273},
    {"bottomColor", 242}, {"bottomPattern", 251}, {"cantSelect", 313}, {"colorOverlay", 653}, {"cursorMovement", 638},
    {"disabled", 259}, {"dontSearch", 544}, {"dontWrap", 545}, {"dropShadow", 649}, {"firstIndent", 548},
    {"fixedLineHeight", 546}, {"focusColor", 244}, {"focusPattern", 253}, {"foreColor", 237}, {"forePattern", 246},
    {"hGrid", 582}, {"hiliteColor", 239}, {"hilitedLines", 577}, {"hilitePattern", 248}, {"hScroll", 557},
    {"hScrollbar", 559}, {"htmlText", 567}, {"id", 219}, {"ink", 290}, {"innerGlow", 652}, {"innerShadow", 650},
    {"layer", 452}, {"layerMode", 618}, {"listBehavior", 564}, {"lockLoc", 258}, {"lockText", 549}, {"margins", 484},
    {"multipleHilites", 575}, {"name", 216}, {"noncontiguousHilites", 576}, {"outerGlow", 651}, {"opaque", 261},
    {"rect", 262}, {"scrollbarWidth", 563}, {"shadow", 264}, {"shadowColor", 243}, {"shadowOffset", 265},
    {"shadowPattern", 252}, {"sharedText", 550}, {"showBorder", 225}, {"showFocusBorder", 455}, {"showLines", 551},
    {"style", 453}, {"tabStops", 578}, {"textAlign", 295}, {"textDirection", 639}, {"textFont", 296},
    {"textHeight", 297}, {"textSize", 298}, {"textStyle", 654}, {"threeD", 266}, {"threeDHilite", 580},
    {"toggleHilites", 579}, {"topColor", 241}, {"topPattern", 250}, {"toolTip", 363}, {"traversalOn", 454},
    {"vGrid", 583}, {"visible", 271}, {"vScroll", 558}, {"vScrollbar", 560},
};
static const TsPropertiesListEntry kTsImagePropertiesList[] = {
    {"altId", 223}, {"angle", 438}, {"alwaysBuffer", 341}, {"backColor", 238}, {"backPattern", 247},
    {"behavior", 614}, {"blendLevel", 513}, {"borderColor", 240}, {"borderPattern", 249}, {"borderWidth", 273},
    {"bottomColor", 242}, {"bottomPattern", 251}, {"cantSelect", 313}, {"centerRect", 640}, {"colorOverlay", 653},
    {"constantMask", 512}, {"currentFrame", 508}, {"disabled", 259}, {"dontDither", 507}, {"dropShadow", 649},
    {"fileName", 307}, {"focusColor", 244}, {"focusPattern", 253}, {"foreColor", 237}, {"forePattern", 246},
    {"hiliteColor", 239}, {"hilitePattern", 248}, {"hotSpot", 499}, {"id", 219}, {"ink", 290}, {"innerGlow", 652},
    {"innerShadow", 650}, {"layer", 452}, {"layerMode", 618}, {"lockLoc", 258}, {"name", 216}, {"outerGlow", 651},
    {"opaque", 261}, {"palindromeFrames", 511}, {"rect", 262}, {"repeatCount", 510}, {"resizeQuality", 514},
    {"shadowColor", 243}, {"shadowPattern", 252}, {"shadowOffset", 265}, {"showBorder", 225},
    {"showFocusBorder", 455}, {"text", 565}, {"threeD", 266}, {"topColor", 241}, {"topPattern", 250},
    {"traversalOn", 454}, {"toolTip", 363}, {"visible", 271}, {"xHot", 500}, {"yHot", 501},
};
static const TsPropertiesListEntry kTsGraphicPropertiesList[] = {
    {"altId", 223}, {"angle", 438}, {"antialiased", 529}, {"arcAngle", 519}, {"arrowSize", 521}, {"backColor", 238},
    {"backPattern", 247}, {"behavior", 614}, {"blendLevel", 513}, {"borderColor", 240}, {"borderPattern", 249},
    {"borderWidth", 273}, {"bottomColor", 242}, {"bottomPattern", 251}, {"cantSelect", 313}, {"colorOverlay", 653},
    {"dashes", 526}, {"disabled", 259}, {"dontResize", 515}, {"dropShadow", 649}, {"endArrow", 528}, {"filled", 281},
    {"focusColor", 244}, {"focusPattern", 253}, {"foreColor", 237}, {"forePattern", 246}, {"hiliteColor", 239},
    {"hilitePattern", 248}, {"id", 219}, {"ink", 290}, {"innerGlow", 652}, {"innerShadow", 650}, {"label", 490},
    {"layer", 452}, {"layerMode", 618}, {"lineSize", 284}, {"lockLoc", 258}, {"margins", 484}, {"markerDrawn", 522},
    {"markerFilled", 523}, {"markerPoints", 525}, {"name", 216}, {"points", 516}, {"polySides", 291},
    {"outerGlow", 651}, {"opaque", 261}, {"rect", 262}, {"roundEnds", 294}, {"roundRadius", 520},
    {"shadowColor", 243}, {"shadowPattern", 252}, {"shadowOffset", 265}, {"showBorder", 225},
    {"showFocusBorder", 455}, {"showName", 473}, {"startArrow", 527}, {"style", 453}, {"textFont", 296},
    {"textSize", 298}, {"textStyle", 654}, {"threeD", 266}, {"topColor", 241}, {"topPattern", 250},
    {"traversalOn", 454}, {"toolTip", 363}, {"visible", 271}, {"markerLineSize", 524}, {"startAngle", 518},
    {"fillRule", 530}, {"fillGradient", 647}, {"strokeGradient", 648}, {"editMode", 531}, {"capStyle", 532},
    {"joinStyle", 533}, {"miterLimit", 534},
};
static const TsPropertiesListEntry kTsScrollbarPropertiesList[] = {
    {"altId", 223}, {"backColor", 238}, {"backPattern", 247}, {"behavior", 614}, {"blendLevel", 513},
    {"borderColor", 240}, {"borderPattern", 249}, {"borderWidth", 273}, {"bottomColor", 242}, {"bottomPattern", 251},
    {"cantSelect", 313}, {"colorOverlay", 653}, {"disabled", 259}, {"dropShadow", 649}, {"endValue", 541},
    {"focusColor", 244}, {"focusPattern", 253}, {"foreColor", 237}, {"forePattern", 246}, {"hiliteColor", 239},
    {"hilitePattern", 248}, {"id", 219}, {"ink", 290}, {"innerGlow", 652}, {"innerShadow", 650}, {"layer", 452},
    {"layerMode", 618}, {"lineInc", 537}, {"lockLoc", 258}, {"name", 216}, {"numberFormat", 17}, {"outerGlow", 651},
    {"opaque", 261}, {"pageInc", 538}, {"rect", 262}, {"shadowColor", 243}, {"shadowPattern", 252},
    {"shadowOffset", 265}, {"showBorder", 225}, {"showFocusBorder", 455}, {"showValue", 542}, {"startValue", 540},
    {"style", 453}, {"textFont", 296}, {"textSize", 298}, {"textStyle", 654}, {"threeD", 266}, {"thumbPosition", 536},
    {"toolTip", 363}, {"topColor", 241}, {"topPattern", 250}, {"traversalOn", 454}, {"visible", 271},
    {"thumbSize", 535},
};
static const TsPropertiesListEntry kTsPlayerPropertiesList[] = {
    {"altId", 223}, {"alwaysBuffer", 341}, {"backColor", 238}, {"backPattern", 247}, {"behavior", 614},
    {"blendLevel", 513}, {"borderColor", 240}, {"borderPattern", 249}, {"borderWidth", 273}, {"bottomColor", 242},
    {"bottomPattern", 251}, {"callbacks", 408}, {"cantSelect", 313}, {"colorOverlay", 653}, {"disabled", 259},
    {"dropShadow", 649}, {"endTime", 418}, {"fileName", 307}, {"focusColor", 244}, {"focusPattern", 253},
    {"foreColor", 237}, {"forePattern", 246}, {"hiliteColor", 239}, {"hilitePattern", 248}, {"id", 219}, {"ink", 290},
    {"innerGlow", 652}, {"innerShadow", 650}, {"layer", 452}, {"layerMode", 618}, {"lockLoc", 258}, {"looping", 411},
    {"name", 216}, {"outerGlow", 651}, {"opaque", 261}, {"playRate", 412}, {"playSelection", 420}, {"rect", 262},
    {"shadowColor", 243}, {"shadowPattern", 252}, {"shadowOffset", 265}, {"showBadge", 413}, {"showBorder", 225},
    {"showController", 414}, {"showFocusBorder", 455}, {"showSelection", 421}, {"startTime", 417}, {"textFont", 296},
    {"textSize", 298}, {"textStyle", 654}, {"threeD", 266}, {"toolTip", 363}, {"topColor", 241}, {"topPattern", 250},
    {"traversalOn", 454}, {"visible", 271},
};
static const TsPropertiesListEntry kTsEpsPropertiesList[] = {
    {"altId", 223}, {"backColor", 238}, {"backPattern", 247}, {"behavior", 614}, {"blendLevel", 513},
    {"borderColor", 240}, {"borderPattern", 249}, {"borderWidth", 273}, {"bottomColor", 242}, {"bottomPattern", 251},
    {"boundingBox", 395}, {"cantSelect", 313}, {"currentPage", 450}, {"disabled", 259}, {"focusColor", 244},
    {"focusPattern", 253}, {"foreColor", 237}, {"forePattern", 246}, {"hiliteColor", 239}, {"hilitePattern", 248},
    {"id", 219}, {"ink", 290}, {"layer", 452}, {"lockLoc", 258}, {"name", 216}, {"opaque", 261}, {"pageCount", 451},
    {"postScript", 437}, {"prolog", 439}, {"rect", 262}, {"retainImage", 440}, {"retainPostScript", 441},
    {"scale", 442}, {"scaleIndependently", 443}, {"shadowColor", 243}, {"shadowPattern", 252}, {"showBorder", 225},
    {"showFocusBorder", 455}, {"threeD", 266}, {"toolTip", 363}, {"topColor", 241}, {"topPattern", 250},
    {"traversalOn", 454}, {"visible", 271}, {"xExtent", 448}, {"xOffset", 446}, {"xScale", 444}, {"yExtent", 449},
    {"yOffset", 447}, {"xScale", 444}, {"yScale", 445},
};
static const TsPropertiesListEntry kTsColorPalettePropertiesList[] = {
    {"name", 216}, {"id", 219}, {"selectedColor", 605}, {"rect", 262},
};
static const TsPropertiesListEntry kTsAudioClipPropertiesList[] = {
    {"altID", 223}, {"id", 219}, {"name", 215}, {"playLoudness", 41},
};
static const TsPropertiesListEntry kTsVideoClipPropertiesList[] = {
    {"altID", 223}, {"dontRefresh", 406}, {"frameRate", 407}, {"id", 219}, {"name", 215}, {"playLoudness", 41},
    {"scale", 442},
};

#define TS_PROPERTIES_LIST(m_type, m_list)                                                                         \
    case m_type:                                                                                                   \
        r_count = sizeof(m_list) / sizeof(m_list[0]);                                                              \
        return m_list

const TsPropertiesListEntry *TsObjectGetPropertiesList(uint32_t p_type, uint32_t &r_count)
{
    switch (p_type)
    {
        TS_PROPERTIES_LIST(kTsObjectTypeStack, kTsStackPropertiesList);
        TS_PROPERTIES_LIST(kTsObjectTypeCard, kTsCardPropertiesList);
        TS_PROPERTIES_LIST(kTsObjectTypeGroup, kTsGroupPropertiesList);
        TS_PROPERTIES_LIST(kTsObjectTypeButton, kTsButtonPropertiesList);
        TS_PROPERTIES_LIST(kTsObjectTypeField, kTsFieldPropertiesList);
        TS_PROPERTIES_LIST(kTsObjectTypeImage, kTsImagePropertiesList);
        TS_PROPERTIES_LIST(kTsObjectTypeGraphic, kTsGraphicPropertiesList);
        TS_PROPERTIES_LIST(kTsObjectTypeScrollbar, kTsScrollbarPropertiesList);
        TS_PROPERTIES_LIST(kTsObjectTypePlayer, kTsPlayerPropertiesList);
        TS_PROPERTIES_LIST(kTsObjectTypeEPS, kTsEpsPropertiesList);
        TS_PROPERTIES_LIST(kTsObjectTypeColorPalette, kTsColorPalettePropertiesList);
        TS_PROPERTIES_LIST(kTsObjectTypeAudioClip, kTsAudioClipPropertiesList);
        TS_PROPERTIES_LIST(kTsObjectTypeVideoClip, kTsVideoClipPropertiesList);
    default:
        r_count = 0;
        return nullptr;
    }
}
