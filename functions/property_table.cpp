// The global property table: every global property of the language, one
// row each, bound to the exec layer's accessor through a thunk. Row order
// is behaviour (the first matching row answers), so the rows stay in this
// order. A row whose service is absent still has its accessors: they
// answer as the absent service does (an empty list, a failed store, a
// result), never with a silent success.

#include "functions/property_table.h"

#include "exec/engine.h"
#include "exec/exec_datetime.h"
#include "exec/exec_debugging.h"
#include "exec/exec_dialog.h"
#include "exec/exec_files.h"
#include "exec/exec_graphics.h"
#include "exec/exec_legacy.h"
#include "exec/exec_math.h"
#include "exec/exec_multimedia.h"
#include "exec/exec_network.h"
#include "exec/exec_pasteboard.h"
#include "exec/exec_printing.h"
#include "exec/exec_security.h"
#include "exec/exec_server.h"
#include "exec/exec_text_fonts.h"
#include "interface/exec_interface.h"

const TsPropertyInfo kTsPropertyInfoTable[] = {
    {9, false, 1, nullptr, TS_PROPERTY_GETTER(bool, TsEngineGetCaseSensitive), TS_PROPERTY_SETTER(bool, TsEngineSetCaseSensitive), false, false, 0}, // casesensitive
    {10, false, 1, nullptr, TS_PROPERTY_GETTER(bool, TsEngineGetFormSensitive), TS_PROPERTY_SETTER(bool, TsEngineSetFormSensitive), false, false, 0}, // formsensitive
    {11, false, 2, nullptr, TS_PROPERTY_GETTER(int32_t, TsEngineGetCenturyCutOff), TS_PROPERTY_SETTER(int32_t, TsEngineSetCenturyCutOff), false, false, 0}, // centurycutoff
    {12, false, 1, nullptr, TS_PROPERTY_GETTER(bool, TsEngineGetConvertOctals), TS_PROPERTY_SETTER(bool, TsEngineSetConvertOctals), false, false, 0}, // convertoctals
    {13, false, 11, nullptr, TS_PROPERTY_GETTER(TsStringRef, TsEngineGetItemDelimiter), TS_PROPERTY_SETTER(TsStringRef, TsEngineSetItemDelimiter), false, false, 0}, // itemdelimiter
    {14, false, 11, nullptr, TS_PROPERTY_GETTER(TsStringRef, TsEngineGetColumnDelimiter), TS_PROPERTY_SETTER(TsStringRef, TsEngineSetColumnDelimiter), false, false, 0}, // columndelimiter
    {16, false, 11, nullptr, TS_PROPERTY_GETTER(TsStringRef, TsEngineGetRowDelimiter), TS_PROPERTY_SETTER(TsStringRef, TsEngineSetRowDelimiter), false, false, 0}, // rowdelimiter
    {15, false, 11, nullptr, TS_PROPERTY_GETTER(TsStringRef, TsEngineGetLineDelimiter), TS_PROPERTY_SETTER(TsStringRef, TsEngineSetLineDelimiter), false, false, 0}, // linedelimiter
    {18, false, 1, nullptr, TS_PROPERTY_GETTER(bool, TsEngineGetWholeMatches), TS_PROPERTY_SETTER(bool, TsEngineSetWholeMatches), false, false, 0}, // wholematches
    {19, false, 1, nullptr, TS_PROPERTY_GETTER(bool, TsEngineGetUseSystemDate), TS_PROPERTY_SETTER(bool, TsEngineSetUseSystemDate), false, false, 0}, // usesystemdate
    {20, false, 1, nullptr, TS_PROPERTY_GETTER(bool, TsEngineGetUseUnicode), TS_PROPERTY_SETTER(bool, TsEngineSetUseUnicode), false, false, 0}, // useunicode
    {17, false, 23, &kTsEngineNumberFormatTypeInfo, TS_PROPERTY_RECORD_GETTER(TsEngineNumberFormat, TsEngineGetNumberFormat), TS_PROPERTY_RECORD_SETTER(TsEngineNumberFormat, TsEngineSetNumberFormat), false, false, 0}, // numberformat
    {97, false, 21, &kTsPrintingPrinterFeaturesTypeInfo, TS_PROPERTY_GETTER(uint32_t, TsPrintingGetPrintDeviceFeatures), nullptr, false, false, 0}, // printerfeatures
    {96, false, 23, &kTsPrintingPrintDeviceOutputTypeInfo, TS_PROPERTY_RECORD_GETTER(TsPrintingPrintDeviceOutput, TsPrintingGetPrintDeviceOutput), TS_PROPERTY_RECORD_SETTER(TsPrintingPrintDeviceOutput, TsPrintingSetPrintDeviceOutput), false, false, 0}, // printeroutput
    {100, false, 22, &kTsPrintingPrinterOrientationTypeInfo, TS_PROPERTY_GETTER(int32_t, TsPrintingGetPrintPageOrientation), TS_PROPERTY_SETTER(int32_t, TsPrintingSetPrintPageOrientation), false, false, 0}, // printpaperorientation
    {108, false, 23, &kTsPrintingPrinterPageRangeTypeInfo, TS_PROPERTY_RECORD_GETTER(TsPrintingPrinterPageRange, TsPrintingGetPrintJobRanges), TS_PROPERTY_RECORD_SETTER(TsPrintingPrinterPageRange, TsPrintingSetPrintJobRanges), false, false, 0}, // printranges
    {99, false, 16, nullptr, TS_PROPERTY_INTEGERS_GETTER(TsPrintingGetPrintPageSize), TS_PROPERTY_INTEGERS_SETTER(TsPrintingSetPrintPageSize), false, false, 0}, // printpapersize
    {101, false, 9, nullptr, TS_PROPERTY_GETTER(double, TsPrintingGetPrintPageScale), TS_PROPERTY_SETTER(double, TsPrintingSetPrintPageScale), false, false, 0}, // printpaperscale
    {102, false, 14, nullptr, TS_PROPERTY_GETTER(TsRectangle, TsPrintingGetPrintPageRectangle), nullptr, false, false, 0}, // printpaperrect
    {103, false, 11, nullptr, TS_PROPERTY_GETTER(TsStringRef, TsPrintingGetPrintJobName), TS_PROPERTY_SETTER(TsStringRef, TsPrintingSetPrintJobName), false, false, 0}, // printtitle
    {105, false, 2, nullptr, TS_PROPERTY_GETTER(int32_t, TsPrintingGetPrintJobCopies), TS_PROPERTY_SETTER(int32_t, TsPrintingSetPrintJobCopies), false, false, 0}, // printcopies
    {106, false, 1, nullptr, TS_PROPERTY_GETTER(bool, TsPrintingGetPrintJobCollate), TS_PROPERTY_SETTER(bool, TsPrintingSetPrintJobCollate), false, false, 0}, // printcollate
    {104, false, 1, nullptr, TS_PROPERTY_GETTER(bool, TsPrintingGetPrintJobColor), TS_PROPERTY_SETTER(bool, TsPrintingSetPrintJobColor), false, false, 0}, // printcolors
    {107, false, 22, &kTsPrintingPrintJobDuplexTypeInfo, TS_PROPERTY_GETTER(int32_t, TsPrintingGetPrintJobDuplex), TS_PROPERTY_SETTER(int32_t, TsPrintingSetPrintJobDuplex), false, false, 0}, // printduplex
    {109, false, 26, nullptr, TS_PROPERTY_GETTER(int32_t *, TsPrintingGetPrintJobPage), nullptr, false, false, 0}, // printpagenumber
    {98, false, 14, nullptr, TS_PROPERTY_GETTER(TsRectangle, TsPrintingGetPrintDeviceRectangle), nullptr, false, false, 0}, // printrect
    {95, false, 12, nullptr, TS_PROPERTY_GETTER(TsDataRef, TsPrintingGetPrintDeviceSettings), TS_PROPERTY_SETTER(TsDataRef, TsPrintingSetPrintDeviceSettings), false, false, 0}, // printersettings
    {94, false, 11, nullptr, TS_PROPERTY_GETTER(TsStringRef, TsPrintingGetPrintDeviceName), TS_PROPERTY_SETTER(TsStringRef, TsPrintingSetPrintDeviceName), false, false, 0}, // printername
    {87, false, 11, nullptr, TS_PROPERTY_GETTER(TsStringRef, TsPrintingGetPrintFontTable), TS_PROPERTY_SETTER(TsStringRef, TsPrintingSetPrintFontTable), false, false, 0}, // printfonttable
    {89, false, 16, nullptr, TS_PROPERTY_INTEGERS_GETTER(TsPrintingGetPrintGutters), TS_PROPERTY_INTEGERS_SETTER(TsPrintingSetPrintGutters), false, false, 0}, // printgutters
    {90, false, 17, nullptr, TS_PROPERTY_INTEGERS_GETTER(TsPrintingGetPrintMargins), TS_PROPERTY_INTEGERS_SETTER(TsPrintingSetPrintMargins), false, false, 0}, // printmargins
    {92, false, 1, nullptr, TS_PROPERTY_GETTER(bool, TsPrintingGetPrintRowsFirst), TS_PROPERTY_SETTER(bool, TsPrintingSetPrintRowsFirst), false, false, 0}, // printrowsfirst
    {93, false, 9, nullptr, TS_PROPERTY_GETTER(double, TsPrintingGetPrintScale), TS_PROPERTY_SETTER(double, TsPrintingSetPrintScale), false, false, 0}, // printscale
    {86, false, 11, nullptr, TS_PROPERTY_GETTER(TsStringRef, TsPrintingGetPrintCommand), TS_PROPERTY_SETTER(TsStringRef, TsPrintingSetPrintCommand), false, false, 0}, // printcommand
    {91, false, 1, nullptr, TS_PROPERTY_GETTER(bool, TsPrintingGetPrintRotated), TS_PROPERTY_SETTER(bool, TsPrintingSetPrintRotated), false, false, 0}, // printrotated
    {88, false, 1, nullptr, TS_PROPERTY_GETTER(bool, TsPrintingGetPrintCardBorders), TS_PROPERTY_SETTER(bool, TsPrintingSetPrintCardBorders), false, false, 0}, // printcardborders
    {85, false, 11, nullptr, TS_PROPERTY_GETTER(TsStringRef, TsPrintingGetPrinterNames), nullptr, false, false, 0}, // availableprinters
    {195, false, 22, &kTsServerErrorModeTypeInfo, TS_PROPERTY_GETTER(int32_t, TsServerGetErrorMode), TS_PROPERTY_SETTER(int32_t, TsServerSetErrorMode), false, false, 0}, // errormode
    {201, false, 22, &kTsServerOutputLineEndingsTypeInfo, TS_PROPERTY_GETTER(int32_t, TsServerGetOutputLineEnding), TS_PROPERTY_SETTER(int32_t, TsServerSetOutputLineEnding), false, false, 0}, // outputlineendings
    {200, false, 22, &kTsServerOutputTextEncodingTypeInfo, TS_PROPERTY_GETTER(int32_t, TsServerGetOutputTextEncoding), TS_PROPERTY_SETTER(int32_t, TsServerSetOutputTextEncoding), false, false, 0}, // outputtextencoding
    {202, false, 11, nullptr, TS_PROPERTY_GETTER(TsStringRef, TsServerGetSessionSavePath), TS_PROPERTY_SETTER(TsStringRef, TsServerSetSessionSavePath), false, false, 0}, // sessionsavepath
    {203, false, 8, nullptr, TS_PROPERTY_GETTER(uint32_t, TsServerGetSessionLifetime), TS_PROPERTY_SETTER(uint32_t, TsServerSetSessionLifetime), false, false, 0}, // sessionlifetime
    {204, false, 11, nullptr, TS_PROPERTY_GETTER(TsStringRef, TsServerGetSessionCookieName), TS_PROPERTY_SETTER(TsStringRef, TsServerSetSessionCookieName), false, false, 0}, // sessioncookiename
    {205, false, 11, nullptr, TS_PROPERTY_GETTER(TsStringRef, TsServerGetSessionId), TS_PROPERTY_SETTER(TsStringRef, TsServerSetSessionId), false, false, 0}, // sessionid
    {206, false, 11, nullptr, TS_PROPERTY_GETTER(TsStringRef, TsEngineGetScriptExecutionErrors), nullptr, false, false, 0}, // scriptexecutionerrors
    {207, false, 11, nullptr, TS_PROPERTY_GETTER(TsStringRef, TsEngineGetScriptParsingErrors), nullptr, false, false, 0}, // scriptparsingerrors
    {612, false, 5, nullptr, TS_PROPERTY_GETTER(uint32_t, TsLegacyGetZotRuntimeBehaviour), TS_PROPERTY_SETTER(uint32_t, TsLegacySetZotRuntimeBehaviour), false, false, 0}, // zotruntimebehaviour
    {124, false, 11, nullptr, TS_PROPERTY_GETTER(TsStringRef, TsLegacyGetHcImportStat), TS_PROPERTY_SETTER(TsStringRef, TsLegacySetHcImportStat), false, false, 0}, // hcimportstat
    {125, false, 11, nullptr, TS_PROPERTY_GETTER(TsStringRef, TsLegacyGetScriptTextFont), TS_PROPERTY_SETTER(TsStringRef, TsLegacySetScriptTextFont), false, false, 0}, // scripttextfont
    {126, false, 5, nullptr, TS_PROPERTY_GETTER(uint32_t, TsLegacyGetScriptTextSize), TS_PROPERTY_SETTER(uint32_t, TsLegacySetScriptTextSize), false, false, 0}, // scripttextsize
    {115, false, 0, nullptr, TS_PROPERTY_GETTER(TsValueRef, TsInterfaceGetDialogData), TS_PROPERTY_SETTER(TsValueRef, TsInterfaceSetDialogData), false, false, 0}, // dialogdata
    {127, false, 22, &kTsInterfaceLookAndFeelTypeInfo, TS_PROPERTY_GETTER(int32_t, TsInterfaceGetLookAndFeel), TS_PROPERTY_SETTER(int32_t, TsInterfaceSetLookAndFeel), false, false, 0}, // lookandfeel
    {128, false, 15, nullptr, TS_PROPERTY_GETTER(TsPoint, TsInterfaceGetScreenMouseLoc), TS_PROPERTY_SETTER(TsPoint, TsInterfaceSetScreenMouseLoc), false, false, 0}, // screenmouseloc
    {133, false, 23, &kTsInterfaceBackdropTypeInfo, TS_PROPERTY_RECORD_GETTER(TsInterfaceBackdrop, TsInterfaceGetBackdrop), TS_PROPERTY_RECORD_SETTER(TsInterfaceBackdrop, TsInterfaceSetBackdrop), false, false, 0}, // backdrop
    {132, false, 1, nullptr, TS_PROPERTY_GETTER(bool, TsInterfaceGetBufferImages), TS_PROPERTY_SETTER(bool, TsInterfaceSetBufferImages), false, false, 0}, // bufferhiddenimages
    {138, false, 1, nullptr, TS_PROPERTY_GETTER(bool, TsInterfaceGetSystemFileSelector), TS_PROPERTY_SETTER(bool, TsInterfaceSetSystemFileSelector), false, false, 0}, // systemfileselector
    {139, false, 1, nullptr, TS_PROPERTY_GETTER(bool, TsInterfaceGetSystemColorSelector), TS_PROPERTY_SETTER(bool, TsInterfaceSetSystemColorSelector), false, false, 0}, // systemcolorselector
    {140, false, 1, nullptr, TS_PROPERTY_GETTER(bool, TsInterfaceGetSystemPrintSelector), TS_PROPERTY_SETTER(bool, TsInterfaceSetSystemPrintSelector), false, false, 0}, // systemprintselector
    {130, false, 5, nullptr, TS_PROPERTY_GETTER(uint32_t, TsFilesGetUMask), TS_PROPERTY_SETTER(uint32_t, TsFilesSetUMask), false, false, 0}, // umask
    {141, false, 11, nullptr, TS_PROPERTY_GETTER(TsStringRef, TsFilesGetFileType), TS_PROPERTY_SETTER(TsStringRef, TsFilesSetFileType), false, false, 0}, // filetype
    {135, false, 1, nullptr, TS_PROPERTY_GETTER(bool, TsEngineGetAllowInterrupts), TS_PROPERTY_SETTER(bool, TsEngineSetAllowInterrupts), false, false, 0}, // allowinterrupts
    {136, false, 1, nullptr, TS_PROPERTY_GETTER(bool, TsEngineGetExplicitVariables), TS_PROPERTY_SETTER(bool, TsEngineSetExplicitVariables), false, false, 0}, // explicitvariables
    {137, false, 1, nullptr, TS_PROPERTY_GETTER(bool, TsEngineGetPreserveVariables), TS_PROPERTY_SETTER(bool, TsEngineSetPreserveVariables), false, false, 0}, // preservevariables
    {180, false, 5, nullptr, TS_PROPERTY_GETTER(uint32_t, TsMultimediaGetRecordSampleSize), TS_PROPERTY_SETTER(uint32_t, TsMultimediaSetRecordSampleSize), false, false, 0}, // recordsamplesize
    {178, false, 9, nullptr, TS_PROPERTY_GETTER(double, TsMultimediaGetRecordRate), TS_PROPERTY_SETTER(double, TsMultimediaSetRecordRate), false, false, 0}, // recordrate
    {179, false, 5, nullptr, TS_PROPERTY_GETTER(uint32_t, TsMultimediaGetRecordChannels), TS_PROPERTY_SETTER(uint32_t, TsMultimediaSetRecordChannels), false, false, 0}, // recordchannels
    {182, false, 22, &kTsMultimediaRecordFormatTypeInfo, TS_PROPERTY_GETTER(int32_t, TsMultimediaGetRecordFormat), TS_PROPERTY_SETTER(int32_t, TsMultimediaSetRecordFormat), false, false, 0}, // recordformat
    {181, false, 11, nullptr, TS_PROPERTY_GETTER(TsStringRef, TsMultimediaGetRecordCompression), TS_PROPERTY_SETTER(TsStringRef, TsMultimediaSetRecordCompression), false, false, 0}, // recordcompression
    {183, false, 11, nullptr, TS_PROPERTY_GETTER(TsStringRef, TsMultimediaGetRecordInput), TS_PROPERTY_SETTER(TsStringRef, TsMultimediaSetRecordInput), false, false, 0}, // recordinput
    {120, false, 22, &kTsPasteboardDragActionTypeInfo, TS_PROPERTY_GETTER(int32_t, TsPasteboardGetDragAction), TS_PROPERTY_SETTER(int32_t, TsPasteboardSetDragAction), false, false, 0}, // dragaction
    {116, false, 1, nullptr, TS_PROPERTY_GETTER(bool, TsPasteboardGetAcceptDrop), TS_PROPERTY_SETTER(bool, TsPasteboardSetAcceptDrop), false, false, 0}, // acceptdrop
    {121, false, 8, nullptr, TS_PROPERTY_GETTER(uint32_t, TsPasteboardGetDragImage), TS_PROPERTY_SETTER(uint32_t, TsPasteboardSetDragImage), false, false, 0}, // dragimage
    {122, false, 31, nullptr, TS_PROPERTY_GETTER(TsPoint *, TsPasteboardGetDragImageOffset), TS_PROPERTY_SETTER(TsPoint *, TsPasteboardSetDragImageOffset), false, false, 0}, // dragimageoffset
    {117, false, 21, &kTsPasteboardAllowableDragActionsTypeInfo, TS_PROPERTY_GETTER(uint32_t, TsPasteboardGetAllowableDragActions), TS_PROPERTY_SETTER(uint32_t, TsPasteboardSetAllowableDragActions), false, false, 0}, // allowabledragactions
    {189, false, 1, nullptr, TS_PROPERTY_GETTER(bool, TsInterfaceGetAllowInlineInput), TS_PROPERTY_SETTER(bool, TsInterfaceSetAllowInlineInput), false, false, 0}, // allowinlineinput
    {119, false, 5, nullptr, TS_PROPERTY_GETTER(uint32_t, TsInterfaceGetDragDelta), TS_PROPERTY_SETTER(uint32_t, TsInterfaceSetDragDelta), false, false, 0}, // dragdelta
    {142, false, 11, nullptr, TS_PROPERTY_GETTER(TsStringRef, TsInterfaceGetStackFileType), TS_PROPERTY_SETTER(TsStringRef, TsInterfaceSetStackFileType), false, false, 0}, // stackfiletype
    {196, false, 11, nullptr, TS_PROPERTY_GETTER(TsStringRef, TsInterfaceGetIconMenu), TS_PROPERTY_SETTER(TsStringRef, TsInterfaceSetIconMenu), false, false, 0}, // iconmenu
    {197, false, 8, nullptr, TS_PROPERTY_GETTER(uint32_t, TsInterfaceGetStatusIcon), TS_PROPERTY_SETTER(uint32_t, TsInterfaceSetStatusIcon), false, false, 0}, // statusicon
    {199, false, 11, nullptr, TS_PROPERTY_GETTER(TsStringRef, TsInterfaceGetStatusIconToolTip), TS_PROPERTY_SETTER(TsStringRef, TsInterfaceSetStatusIconToolTip), false, false, 0}, // statusicontooltip
    {198, false, 11, nullptr, TS_PROPERTY_GETTER(TsStringRef, TsInterfaceGetStatusIconMenu), TS_PROPERTY_SETTER(TsStringRef, TsInterfaceSetStatusIconMenu), false, false, 0}, // statusiconmenu
    {194, false, 22, &kTsInterfaceProcessTypeTypeInfo, TS_PROPERTY_GETTER(int32_t, TsInterfaceGetProcessType), TS_PROPERTY_SETTER(int32_t, TsInterfaceSetProcessType), false, false, 0}, // processtype
    {617, false, 8, nullptr, TS_PROPERTY_GETTER(uint32_t, TsEngineGetStackLimit), TS_PROPERTY_SETTER(uint32_t, TsEngineSetStackLimit), true, false, 0}, // stacklimit
    {617, true, 8, nullptr, TS_PROPERTY_GETTER(uint32_t, TsEngineGetEffectiveStackLimit), nullptr, true, false, 0}, // stacklimit
    {209, false, 8, nullptr, TS_PROPERTY_GETTER(uint32_t, TsGraphicsGetImageCacheLimit), TS_PROPERTY_SETTER(uint32_t, TsGraphicsSetImageCacheLimit), false, false, 0}, // imagecachelimit
    {210, false, 8, nullptr, TS_PROPERTY_GETTER(uint32_t, TsGraphicsGetImageCacheUsage), nullptr, false, false, 0}, // imagecacheusage
    {627, false, 1, nullptr, TS_PROPERTY_GETTER(bool, TsNetworkGetAllowDatagramBroadcasts), TS_PROPERTY_SETTER(bool, TsNetworkSetAllowDatagramBroadcasts), false, false, 0}, // allowdatagrambroadcasts
    {278, false, 0, nullptr, TS_PROPERTY_GETTER(TsValueRef, TsInterfaceGetBrushBackColor), TS_PROPERTY_SETTER(TsValueRef, TsInterfaceSetBrushBackColor), false, false, 0}, // fillback
    {289, false, 0, nullptr, TS_PROPERTY_GETTER(TsValueRef, TsInterfaceGetPenBackColor), TS_PROPERTY_SETTER(TsValueRef, TsInterfaceSetPenBackColor), false, false, 0}, // penback
    {276, false, 23, &kTsInterfaceNamedColorTypeInfo, TS_PROPERTY_RECORD_GETTER(TsInterfaceNamedColor, TsInterfaceGetBrushColor), TS_PROPERTY_RECORD_SETTER(TsInterfaceNamedColor, TsInterfaceSetBrushColor), false, false, 0}, // brushcolor
    {287, false, 23, &kTsInterfaceNamedColorTypeInfo, TS_PROPERTY_RECORD_GETTER(TsInterfaceNamedColor, TsInterfaceGetPenColor), TS_PROPERTY_RECORD_SETTER(TsInterfaceNamedColor, TsInterfaceSetPenColor), false, false, 0}, // pencolor
    {277, false, 5, nullptr, TS_PROPERTY_GETTER(uint32_t, TsInterfaceGetBrushPattern), TS_PROPERTY_SETTER(uint32_t, TsInterfaceSetBrushPattern), false, false, 0}, // brushpattern
    {288, false, 5, nullptr, TS_PROPERTY_GETTER(uint32_t, TsInterfaceGetPenPattern), TS_PROPERTY_SETTER(uint32_t, TsInterfaceSetPenPattern), false, false, 0}, // penpattern
    {281, false, 1, nullptr, TS_PROPERTY_GETTER(bool, TsInterfaceGetFilled), TS_PROPERTY_SETTER(bool, TsInterfaceSetFilled), false, false, 0}, // filled
    {291, false, 5, nullptr, TS_PROPERTY_GETTER(uint32_t, TsInterfaceGetPolySides), TS_PROPERTY_SETTER(uint32_t, TsInterfaceSetPolySides), false, false, 0}, // polysides
    {284, false, 5, nullptr, TS_PROPERTY_GETTER(uint32_t, TsInterfaceGetLineSize), TS_PROPERTY_SETTER(uint32_t, TsInterfaceSetLineSize), false, false, 0}, // linesize
    {150, false, 5, nullptr, TS_PROPERTY_GETTER(uint32_t, TsInterfaceGetLineSize), TS_PROPERTY_SETTER(uint32_t, TsInterfaceSetLineSize), false, false, 0}, // penwidth
    {151, false, 5, nullptr, TS_PROPERTY_GETTER(uint32_t, TsInterfaceGetLineSize), TS_PROPERTY_SETTER(uint32_t, TsInterfaceSetLineSize), false, false, 0}, // penheight
    {520, false, 5, nullptr, TS_PROPERTY_GETTER(uint32_t, TsInterfaceGetRoundRadius), TS_PROPERTY_SETTER(uint32_t, TsInterfaceSetRoundRadius), false, false, 0}, // roundradius
    {518, false, 5, nullptr, TS_PROPERTY_GETTER(uint32_t, TsInterfaceGetStartAngle), TS_PROPERTY_SETTER(uint32_t, TsInterfaceSetStartAngle), false, false, 0}, // startangle
    {519, false, 5, nullptr, TS_PROPERTY_GETTER(uint32_t, TsInterfaceGetArcAngle), TS_PROPERTY_SETTER(uint32_t, TsInterfaceSetArcAngle), false, false, 0}, // arcangle
    {294, false, 1, nullptr, TS_PROPERTY_GETTER(bool, TsInterfaceGetRoundEnds), TS_PROPERTY_SETTER(bool, TsInterfaceSetRoundEnds), false, false, 0}, // roundends
    {526, false, 40, nullptr, TS_PROPERTY_LIST_GETTER(uint32_t, uindex_t, TsInterfaceGetDashes), TS_PROPERTY_LIST_SETTER(uint32_t, uindex_t, TsInterfaceSetDashes), false, false, 0}, // dashes
    {25, false, 1, nullptr, TS_PROPERTY_GETTER(bool, TsInterfaceGetEditBackground), TS_PROPERTY_SETTER(bool, TsInterfaceSetEditBackground), false, false, 0}, // editbackground
    {35, false, 1, nullptr, TS_PROPERTY_GETTER(bool, TsInterfaceGetLockScreen), TS_PROPERTY_SETTER(bool, TsInterfaceSetLockScreen), false, false, 0}, // lockscreen
    {327, false, 11, nullptr, TS_PROPERTY_GETTER(TsStringRef, TsInterfaceGetRecentCards), nullptr, false, false, 0}, // recentcards
    {328, false, 11, nullptr, TS_PROPERTY_GETTER(TsStringRef, TsInterfaceGetRecentNames), nullptr, false, false, 0}, // recentnames
    {295, false, 0, nullptr, TS_PROPERTY_GETTER(TsValueRef, TsLegacyGetTextAlign), nullptr, false, false, 0}, // textalign
    {296, false, 0, nullptr, TS_PROPERTY_GETTER(TsValueRef, TsLegacyGetTextFont), TS_PROPERTY_SETTER(TsValueRef, TsLegacySetTextFont), false, false, 0}, // textfont
    {297, false, 0, nullptr, TS_PROPERTY_GETTER(TsValueRef, TsLegacyGetTextHeight), TS_PROPERTY_SETTER(TsValueRef, TsLegacySetTextHeight), false, false, 0}, // textheight
    {298, false, 0, nullptr, TS_PROPERTY_GETTER(TsValueRef, TsLegacyGetTextSize), TS_PROPERTY_SETTER(TsValueRef, TsLegacySetTextSize), false, false, 0}, // textsize
    {654, false, 0, nullptr, TS_PROPERTY_GETTER(TsValueRef, TsLegacyGetTextStyle), TS_PROPERTY_SETTER(TsValueRef, TsLegacySetTextStyle), false, false, 0}, // textstyle
    {110, false, 0, nullptr, TS_PROPERTY_GETTER(TsValueRef, TsLegacyGetTextAlign), TS_PROPERTY_SETTER(TsValueRef, TsLegacySetTextAlign), false, false, 0}, // printtextalign
    {111, false, 0, nullptr, TS_PROPERTY_GETTER(TsValueRef, TsLegacyGetTextFont), TS_PROPERTY_SETTER(TsValueRef, TsLegacySetTextFont), false, false, 0}, // printtextfont
    {112, false, 0, nullptr, TS_PROPERTY_GETTER(TsValueRef, TsLegacyGetTextHeight), TS_PROPERTY_SETTER(TsValueRef, TsLegacySetTextHeight), false, false, 0}, // printtextheight
    {113, false, 0, nullptr, TS_PROPERTY_GETTER(TsValueRef, TsLegacyGetTextSize), TS_PROPERTY_SETTER(TsValueRef, TsLegacySetTextSize), false, false, 0}, // printtextsize
    {114, false, 0, nullptr, TS_PROPERTY_GETTER(TsValueRef, TsLegacyGetTextStyle), TS_PROPERTY_SETTER(TsValueRef, TsLegacySetTextStyle), false, false, 0}, // printtextstyle
    {42, false, 22, &kTsInterfacePlayDestinationTypeInfo, TS_PROPERTY_GETTER(int32_t, TsMultimediaGetPlayDestination), TS_PROPERTY_SETTER(int32_t, TsMultimediaSetPlayDestination), false, false, 0}, // playdestination
    {41, false, 5, nullptr, TS_PROPERTY_GETTER(uint32_t, TsMultimediaGetPlayLoudness), TS_PROPERTY_SETTER(uint32_t, TsMultimediaSetPlayLoudness), false, false, 0}, // playloudness
    {27, false, 11, nullptr, TS_PROPERTY_GETTER(TsStringRef, TsLegacyGetStackFiles), TS_PROPERTY_SETTER(TsStringRef, TsLegacySetStackFiles), false, false, 0}, // stackfiles
    {366, false, 11, nullptr, TS_PROPERTY_GETTER(TsStringRef, TsLegacyGetMenuBar), TS_PROPERTY_SETTER(TsStringRef, TsLegacySetMenuBar), false, false, 0}, // menubar
    {147, false, 1, nullptr, TS_PROPERTY_GETTER(bool, TsLegacyGetEditMenus), TS_PROPERTY_SETTER(bool, TsLegacySetEditMenus), false, false, 0}, // editmenus
    {131, false, 11, nullptr, TS_PROPERTY_GETTER(TsStringRef, TsLegacyGetBufferMode), TS_PROPERTY_SETTER(TsStringRef, TsLegacySetBufferMode), false, false, 0}, // buffermode
    {134, false, 1, nullptr, TS_PROPERTY_GETTER(bool, TsLegacyGetMultiEffect), TS_PROPERTY_SETTER(bool, TsLegacySetMultiEffect), false, false, 0}, // multieffect
    {309, false, 5, nullptr, TS_PROPERTY_GETTER(uint32_t, TsLegacyGetUserLevel), TS_PROPERTY_SETTER(uint32_t, TsLegacySetUserLevel), false, false, 0}, // userlevel
    {315, false, 1, nullptr, TS_PROPERTY_GETTER(bool, TsLegacyGetUserModify), TS_PROPERTY_SETTER(bool, TsLegacySetUserModify), false, false, 0}, // usermodify
    {162, false, 23, &kTsInterfaceNamedColorTypeInfo, TS_PROPERTY_RECORD_GETTER(TsInterfaceNamedColor, TsInterfaceGetAccentColor), TS_PROPERTY_RECORD_SETTER(TsInterfaceNamedColor, TsInterfaceSetAccentColor), false, false, 0}, // accentcolor
    {239, false, 23, &kTsInterfaceNamedColorTypeInfo, TS_PROPERTY_RECORD_GETTER(TsInterfaceNamedColor, TsInterfaceGetHiliteColor), TS_PROPERTY_RECORD_SETTER(TsInterfaceNamedColor, TsInterfaceSetHiliteColor), false, false, 0}, // hilitecolor
    {165, false, 22, &kTsInterfacePaintCompressionTypeInfo, TS_PROPERTY_GETTER(int32_t, TsInterfaceGetPaintCompression), TS_PROPERTY_SETTER(int32_t, TsInterfaceSetPaintCompression), false, false, 0}, // paintcompression
    {173, false, 23, &kTsInterfaceNamedColorTypeInfo, TS_PROPERTY_RECORD_GETTER(TsInterfaceNamedColor, TsInterfaceGetLinkColor), TS_PROPERTY_RECORD_SETTER(TsInterfaceNamedColor, TsInterfaceSetLinkColor), false, false, 0}, // linkcolor
    {174, false, 23, &kTsInterfaceNamedColorTypeInfo, TS_PROPERTY_RECORD_GETTER(TsInterfaceNamedColor, TsInterfaceGetLinkHiliteColor), TS_PROPERTY_RECORD_SETTER(TsInterfaceNamedColor, TsInterfaceSetLinkHiliteColor), false, false, 0}, // linkhilitecolor
    {175, false, 23, &kTsInterfaceNamedColorTypeInfo, TS_PROPERTY_RECORD_GETTER(TsInterfaceNamedColor, TsInterfaceGetLinkVisitedColor), TS_PROPERTY_RECORD_SETTER(TsInterfaceNamedColor, TsInterfaceSetLinkVisitedColor), false, false, 0}, // linkvisitedcolor
    {176, false, 1, nullptr, TS_PROPERTY_GETTER(bool, TsInterfaceGetUnderlineLinks), TS_PROPERTY_SETTER(bool, TsInterfaceSetUnderlineLinks), false, false, 0}, // underlinelinks
    {169, false, 1, nullptr, TS_PROPERTY_GETTER(bool, TsInterfaceGetSelectGroupedControls), TS_PROPERTY_SETTER(bool, TsInterfaceSetSelectGroupedControls), false, false, 0}, // selectgroupedcontrols
    {467, false, 8, nullptr, TS_PROPERTY_GETTER(uint32_t, TsInterfaceGetIcon), TS_PROPERTY_SETTER(uint32_t, TsInterfaceSetIcon), false, false, 0}, // icon
    {158, false, 1, nullptr, TS_PROPERTY_GETTER(bool, TsInterfaceGetShowInvisibles), TS_PROPERTY_SETTER(bool, TsInterfaceSetShowInvisibles), false, false, 0}, // showinvisibles
    {613, false, 11, nullptr, TS_PROPERTY_GETTER(TsStringRef, TsNetworkGetUrlResponse), nullptr, false, false, 0}, // urlresponse
    {155, false, 11, nullptr, TS_PROPERTY_GETTER(TsStringRef, TsNetworkGetFtpProxy), TS_PROPERTY_SETTER(TsStringRef, TsNetworkSetFtpProxy), false, false, 0}, // ftpproxy
    {157, false, 11, nullptr, TS_PROPERTY_GETTER(TsStringRef, TsNetworkGetHttpProxy), TS_PROPERTY_SETTER(TsStringRef, TsNetworkSetHttpProxy), false, false, 0}, // httpproxy
    {156, false, 11, nullptr, TS_PROPERTY_GETTER(TsStringRef, TsNetworkGetHttpHeaders), TS_PROPERTY_SETTER(TsStringRef, TsNetworkSetHttpHeaders), false, false, 0}, // httpheaders
    {159, false, 9, nullptr, TS_PROPERTY_GETTER(double, TsNetworkGetSocketTimeout), TS_PROPERTY_SETTER(double, TsNetworkSetSocketTimeout), false, false, 0}, // sockettimeoutinterval
    {144, false, 1, nullptr, TS_PROPERTY_GETTER(bool, TsEngineGetSecureMode), TS_PROPERTY_SETTER(bool, TsEngineSetSecureMode), false, false, 0}, // securemode
    {616, false, 21, &kTsEngineSecurityCategoriesTypeInfo, TS_PROPERTY_GETTER(uint32_t, TsEngineGetSecurityCategories), nullptr, false, false, 0}, // securitycategories
    {615, false, 21, &kTsEngineSecurityCategoriesTypeInfo, TS_PROPERTY_GETTER(uint32_t, TsEngineGetSecurityPermissions), TS_PROPERTY_SETTER(uint32_t, TsEngineSetSecurityPermissions), false, false, 0}, // securitypermissions
    {145, false, 11, nullptr, TS_PROPERTY_GETTER(TsStringRef, TsFilesGetSerialControlString), TS_PROPERTY_SETTER(TsStringRef, TsFilesSetSerialControlString), false, false, 0}, // serialcontrolstring
    {154, false, 1, nullptr, TS_PROPERTY_GETTER(bool, TsFilesGetHideConsoleWindows), TS_PROPERTY_SETTER(bool, TsFilesSetHideConsoleWindows), false, false, 0}, // hideconsolewindows
    {160, false, 3, nullptr, TS_PROPERTY_GETTER(int32_t, TsMathGetRandomSeed), TS_PROPERTY_SETTER(int32_t, TsMathSetRandomSeed), false, false, 0}, // randomseed
    {29, false, 1, nullptr, TS_PROPERTY_GETTER(bool, TsInterfaceGetLockCursor), TS_PROPERTY_SETTER(bool, TsInterfaceSetLockCursor), false, false, 0}, // lockcursor
    {30, false, 1, nullptr, TS_PROPERTY_GETTER(bool, TsInterfaceGetLockErrors), TS_PROPERTY_SETTER(bool, TsInterfaceSetLockErrors), false, false, 0}, // lockerrordialogs
    {31, false, 1, nullptr, TS_PROPERTY_GETTER(bool, TsInterfaceGetLockMenus), TS_PROPERTY_SETTER(bool, TsInterfaceSetLockMenus), false, false, 0}, // lockmenus
    {32, false, 1, nullptr, TS_PROPERTY_GETTER(bool, TsInterfaceGetLockMessages), TS_PROPERTY_SETTER(bool, TsInterfaceSetLockMessages), false, false, 0}, // lockmessages
    {33, false, 1, nullptr, TS_PROPERTY_GETTER(bool, TsInterfaceGetLockMoves), TS_PROPERTY_SETTER(bool, TsInterfaceSetLockMoves), false, false, 0}, // lockmoves
    {34, false, 1, nullptr, TS_PROPERTY_GETTER(bool, TsInterfaceGetLockRecent), TS_PROPERTY_SETTER(bool, TsInterfaceSetLockRecent), false, false, 0}, // lockrecent
    {161, false, 34, nullptr, TS_PROPERTY_GETTER(TsNameRef, TsInterfaceGetDefaultMenubar), TS_PROPERTY_SETTER(TsNameRef, TsInterfaceSetDefaultMenubar), false, false, 0}, // defaultmenubar
    {143, false, 23, &kTsInterfaceStackFileVersionTypeInfo, TS_PROPERTY_RECORD_GETTER(TsInterfaceStackFileVersion, TsInterfaceGetStackFileVersion), TS_PROPERTY_RECORD_SETTER(TsInterfaceStackFileVersion, TsInterfaceSetStackFileVersion), false, false, 0}, // stackfileversion
    {26, false, 11, nullptr, TS_PROPERTY_GETTER(TsStringRef, TsInterfaceGetDefaultStack), TS_PROPERTY_SETTER(TsStringRef, TsInterfaceSetDefaultStack), false, false, 0}, // defaultstack
    {22, false, 8, nullptr, TS_PROPERTY_GETTER(uint32_t, TsInterfaceGetDefaultCursor), TS_PROPERTY_SETTER(uint32_t, TsInterfaceSetDefaultCursor), false, false, 0}, // defaultcursor
    {21, false, 8, nullptr, TS_PROPERTY_GETTER(uint32_t, TsInterfaceGetCursor), TS_PROPERTY_SETTER(uint32_t, TsInterfaceSetCursor), false, false, 0}, // cursor
    {44, false, 1, nullptr, TS_PROPERTY_GETTER(bool, TsDateTimeGetTwelveTime), TS_PROPERTY_SETTER(bool, TsDateTimeSetTwelveTime), false, false, 0}, // twelvehourtime
    {192, false, 5, nullptr, TS_PROPERTY_GETTER(uint32_t, TsMultimediaGetQtIdleRate), TS_PROPERTY_SETTER(uint32_t, TsMultimediaSetQtIdleRate), false, false, 0}, // qtidlerate
    {57, false, 1, nullptr, TS_PROPERTY_GETTER(bool, TsMultimediaGetDontUseQt), TS_PROPERTY_SETTER(bool, TsMultimediaSetDontUseQt), false, false, 0}, // dontuseqt
    {58, false, 1, nullptr, TS_PROPERTY_GETTER(bool, TsMultimediaGetDontUseQtEffects), TS_PROPERTY_SETTER(bool, TsMultimediaSetDontUseQtEffects), false, false, 0}, // dontuseqteffects
    {50, false, 5, nullptr, TS_PROPERTY_GETTER(uint32_t, TsEngineGetRecursionLimit), TS_PROPERTY_SETTER(uint32_t, TsEngineSetRecursionLimit), false, false, 0}, // recursionlimit
    {46, false, 5, nullptr, TS_PROPERTY_GETTER(uint32_t, TsInterfaceGetIdleRate), TS_PROPERTY_SETTER(uint32_t, TsInterfaceSetIdleRate), false, false, 0}, // idlerate
    {47, false, 5, nullptr, TS_PROPERTY_GETTER(uint32_t, TsInterfaceGetIdleTicks), TS_PROPERTY_SETTER(uint32_t, TsInterfaceSetIdleTicks), false, false, 0}, // idleticks
    {49, false, 5, nullptr, TS_PROPERTY_GETTER(uint32_t, TsInterfaceGetBlinkRate), TS_PROPERTY_SETTER(uint32_t, TsInterfaceSetBlinkRate), false, false, 0}, // blinkrate
    {51, false, 5, nullptr, TS_PROPERTY_GETTER(uint32_t, TsInterfaceGetRepeatRate), TS_PROPERTY_SETTER(uint32_t, TsInterfaceSetRepeatRate), false, false, 0}, // repeatrate
    {52, false, 5, nullptr, TS_PROPERTY_GETTER(uint32_t, TsInterfaceGetRepeatDelay), TS_PROPERTY_SETTER(uint32_t, TsInterfaceSetRepeatDelay), false, false, 0}, // repeatdelay
    {53, false, 5, nullptr, TS_PROPERTY_GETTER(uint32_t, TsInterfaceGetTypeRate), TS_PROPERTY_SETTER(uint32_t, TsInterfaceSetTypeRate), false, false, 0}, // typingrate
    {54, false, 5, nullptr, TS_PROPERTY_GETTER(uint32_t, TsInterfaceGetSyncRate), TS_PROPERTY_SETTER(uint32_t, TsInterfaceSetSyncRate), false, false, 0}, // syncrate
    {55, false, 5, nullptr, TS_PROPERTY_GETTER(uint32_t, TsInterfaceGetEffectRate), TS_PROPERTY_SETTER(uint32_t, TsInterfaceSetEffectRate), false, false, 0}, // effectrate
    {60, false, 5, nullptr, TS_PROPERTY_GETTER(uint32_t, TsInterfaceGetDoubleDelta), TS_PROPERTY_SETTER(uint32_t, TsInterfaceSetDoubleDelta), false, false, 0}, // doubleclickdelta
    {59, false, 5, nullptr, TS_PROPERTY_GETTER(uint32_t, TsInterfaceGetDoubleTime), TS_PROPERTY_SETTER(uint32_t, TsInterfaceSetDoubleTime), false, false, 0}, // doubleclickinterval
    {365, false, 5, nullptr, TS_PROPERTY_GETTER(uint32_t, TsInterfaceGetTooltipDelay), TS_PROPERTY_SETTER(uint32_t, TsInterfaceSetTooltipDelay), false, false, 0}, // tooltipdelay
    {61, false, 1, nullptr, TS_PROPERTY_GETTER(bool, TsLegacyGetLongWindowTitles), TS_PROPERTY_SETTER(bool, TsLegacySetLongWindowTitles), false, false, 0}, // longwindowtitles
    {62, false, 1, nullptr, TS_PROPERTY_GETTER(bool, TsLegacyGetBlindTyping), TS_PROPERTY_SETTER(bool, TsLegacySetBlindTyping), false, false, 0}, // blindtyping
    {63, false, 1, nullptr, TS_PROPERTY_GETTER(bool, TsLegacyGetPowerKeys), TS_PROPERTY_SETTER(bool, TsLegacySetPowerKeys), false, false, 0}, // powerkeys
    {65, false, 1, nullptr, TS_PROPERTY_GETTER(bool, TsLegacyGetTextArrows), TS_PROPERTY_SETTER(bool, TsLegacySetTextArrows), false, false, 0}, // textarrows
    {68, false, 1, nullptr, TS_PROPERTY_GETTER(bool, TsLegacyGetNoPixmaps), TS_PROPERTY_SETTER(bool, TsLegacySetNoPixmaps), false, false, 0}, // screennopixmaps
    {70, false, 1, nullptr, TS_PROPERTY_GETTER(bool, TsLegacyGetLowResolutionTimers), TS_PROPERTY_SETTER(bool, TsLegacySetLowResolutionTimers), false, false, 0}, // lowresolutiontimers
    {67, false, 11, nullptr, TS_PROPERTY_GETTER(TsStringRef, TsLegacyGetColormap), TS_PROPERTY_SETTER(TsStringRef, TsLegacySetColormap), false, false, 0}, // colormap
    {64, false, 1, nullptr, TS_PROPERTY_GETTER(bool, TsInterfaceGetNavigationArrows), TS_PROPERTY_SETTER(bool, TsInterfaceSetNavigationArrows), false, false, 0}, // navigationarrows
    {66, false, 5, nullptr, TS_PROPERTY_GETTER(uint32_t, TsInterfaceGetExtendKey), TS_PROPERTY_SETTER(uint32_t, TsInterfaceSetExtendKey), false, false, 0}, // extendkey
    {69, false, 1, nullptr, TS_PROPERTY_GETTER(bool, TsInterfaceGetPointerFocus), TS_PROPERTY_SETTER(bool, TsInterfaceSetPointerFocus), false, false, 0}, // pointerfocus
    {166, false, 1, nullptr, TS_PROPERTY_GETTER(bool, TsInterfaceGetEmacsKeyBindings), TS_PROPERTY_SETTER(bool, TsInterfaceSetEmacsKeyBindings), false, false, 0}, // emacskeybindings
    {71, false, 1, nullptr, TS_PROPERTY_GETTER(bool, TsInterfaceGetRaiseMenus), TS_PROPERTY_SETTER(bool, TsInterfaceSetRaiseMenus), false, false, 0}, // raisemenus
    {72, false, 1, nullptr, TS_PROPERTY_GETTER(bool, TsInterfaceGetActivatePalettes), TS_PROPERTY_SETTER(bool, TsInterfaceSetActivatePalettes), false, false, 0}, // activatepalettes
    {73, false, 1, nullptr, TS_PROPERTY_GETTER(bool, TsInterfaceGetHidePalettes), TS_PROPERTY_SETTER(bool, TsInterfaceSetHidePalettes), false, false, 0}, // hidepalettes
    {74, false, 1, nullptr, TS_PROPERTY_GETTER(bool, TsInterfaceGetRaisePalettes), TS_PROPERTY_SETTER(bool, TsInterfaceSetRaisePalettes), false, false, 0}, // raisepalettes
    {193, false, 1, nullptr, TS_PROPERTY_GETTER(bool, TsInterfaceGetRaiseWindows), TS_PROPERTY_SETTER(bool, TsInterfaceSetRaiseWindows), false, false, 0}, // raisewindows
    {191, false, 1, nullptr, TS_PROPERTY_GETTER(bool, TsInterfaceGetHideBackdrop), TS_PROPERTY_SETTER(bool, TsInterfaceSetHideBackdrop), false, false, 0}, // hidebackdrop
    {56, false, 1, nullptr, TS_PROPERTY_GETTER(bool, TsInterfaceGetDontUseNavigationServices), TS_PROPERTY_SETTER(bool, TsInterfaceSetDontUseNavigationServices), false, false, 0}, // dontusens
    {75, false, 1, nullptr, TS_PROPERTY_GETTER(bool, TsInterfaceGetProportionalThumbs), TS_PROPERTY_SETTER(bool, TsInterfaceSetProportionalThumbs), false, false, 0}, // proportionalthumbs
    {76, false, 1, nullptr, TS_PROPERTY_GETTER(bool, TsInterfaceGetSharedMemory), TS_PROPERTY_SETTER(bool, TsInterfaceSetSharedMemory), false, false, 0}, // screensharedmemory
    {129, false, 9, nullptr, TS_PROPERTY_GETTER(double, TsInterfaceGetScreenGamma), TS_PROPERTY_SETTER(double, TsInterfaceSetScreenGamma), false, false, 0}, // screengamma
    {171, false, 22, &kTsInterfaceSelectionModeTypeInfo, TS_PROPERTY_GETTER(int32_t, TsInterfaceGetSelectionMode), TS_PROPERTY_SETTER(int32_t, TsInterfaceSetSelectionMode), false, false, 0}, // selectionmode
    {170, false, 23, &kTsInterfaceNamedColorTypeInfo, TS_PROPERTY_RECORD_GETTER(TsInterfaceNamedColor, TsInterfaceGetSelectionHandleColor), TS_PROPERTY_RECORD_SETTER(TsInterfaceNamedColor, TsInterfaceSetSelectionHandleColor), false, false, 0}, // selectionhandlecolor
    {172, false, 14, nullptr, TS_PROPERTY_GETTER(TsRectangle, TsInterfaceGetWindowBoundingRect), TS_PROPERTY_SETTER(TsRectangle, TsInterfaceSetWindowBoundingRect), false, false, 0}, // windowboundingrect
    {163, false, 5, nullptr, TS_PROPERTY_GETTER(uint32_t, TsInterfaceGetJpegQuality), TS_PROPERTY_SETTER(uint32_t, TsInterfaceSetJpegQuality), false, false, 0}, // jpegquality
    {168, false, 1, nullptr, TS_PROPERTY_GETTER(bool, TsInterfaceGetRelayerGroupedControls), TS_PROPERTY_SETTER(bool, TsInterfaceSetRelayerGroupedControls), false, false, 0}, // relayergroupedcontrols
    {77, false, 1, nullptr, TS_PROPERTY_GETTER(bool, TsLegacyGetVcSharedMemory), TS_PROPERTY_SETTER(bool, TsLegacySetVcSharedMemory), false, false, 0}, // screenvcsharedmemory
    {78, false, 11, nullptr, TS_PROPERTY_GETTER(TsStringRef, TsLegacyGetVcPlayer), TS_PROPERTY_SETTER(TsStringRef, TsLegacySetVcPlayer), false, false, 0}, // vcplayer
    {167, false, 5, nullptr, TS_PROPERTY_GETTER(uint32_t, TsLegacyGetSoundChannel), TS_PROPERTY_SETTER(uint32_t, TsLegacySetSoundChannel), false, false, 0}, // soundchannel
    {285, false, 1, nullptr, TS_PROPERTY_GETTER(bool, TsLegacyGetMultiple), TS_PROPERTY_SETTER(bool, TsLegacySetMultiple), false, false, 0}, // multiple
    {286, false, 5, nullptr, TS_PROPERTY_GETTER(uint32_t, TsLegacyGetMultiSpace), TS_PROPERTY_SETTER(uint32_t, TsLegacySetMultiSpace), false, false, 0}, // multispace
    {211, false, 11, nullptr, TS_PROPERTY_GETTER(TsStringRef, TsEngineGetAddress), nullptr, false, false, 0}, // address
    {212, false, 11, nullptr, TS_PROPERTY_GETTER(TsStringRef, TsEngineGetStacksInUse), nullptr, false, false, 0}, // stacksinuse
    {214, false, 35, nullptr, TS_PROPERTY_LIST_GETTER(TsStringRef, uindex_t, TsTextGetFontfilesInUse), nullptr, false, false, 0}, // fontfilesinuse
    {84, false, 11, nullptr, TS_PROPERTY_GETTER(TsStringRef, TsFilesGetShellCommand), TS_PROPERTY_SETTER(TsStringRef, TsFilesSetShellCommand), false, false, 0}, // shellcommand
    {43, false, 11, nullptr, TS_PROPERTY_GETTER(TsStringRef, TsFilesGetCurrentFolder), TS_PROPERTY_SETTER(TsStringRef, TsFilesSetCurrentFolder), false, false, 0}, // defaultfolder
    {619, false, 11, nullptr, TS_PROPERTY_GETTER(TsStringRef, TsFilesGetEngineFolder), nullptr, false, false, 0}, // engine
    {623, false, 11, nullptr, TS_PROPERTY_GETTER(TsStringRef, TsFilesGetHomeFolder), nullptr, false, false, 0}, // home
    {621, false, 11, nullptr, TS_PROPERTY_GETTER(TsStringRef, TsFilesGetDocumentsFolder), nullptr, false, false, 0}, // documents
    {622, false, 11, nullptr, TS_PROPERTY_GETTER(TsStringRef, TsFilesGetDesktopFolder), nullptr, false, false, 0}, // desktop
    {620, false, 11, nullptr, TS_PROPERTY_GETTER(TsStringRef, TsFilesGetTemporaryFolder), nullptr, false, false, 0}, // temporary
    {177, false, 1, nullptr, TS_PROPERTY_GETTER(bool, TsMultimediaGetRecording), TS_PROPERTY_SETTER(bool, TsMultimediaSetRecording), false, false, 0}, // recording
    {190, false, 11, nullptr, TS_PROPERTY_GETTER(TsStringRef, TsSecurityGetSslCertificates), TS_PROPERTY_SETTER(TsStringRef, TsSecuritySetSslCertificates), false, false, 0}, // sslcertificates
    {79, false, 1, nullptr, TS_PROPERTY_GETTER(bool, TsDebuggingGetTraceAbort), TS_PROPERTY_SETTER(bool, TsDebuggingSetTraceAbort), false, false, 0}, // traceabort
    {80, false, 5, nullptr, TS_PROPERTY_GETTER(uint32_t, TsDebuggingGetTraceDelay), TS_PROPERTY_SETTER(uint32_t, TsDebuggingSetTraceDelay), false, false, 0}, // tracedelay
    {81, false, 1, nullptr, TS_PROPERTY_GETTER(bool, TsDebuggingGetTraceReturn), TS_PROPERTY_SETTER(bool, TsDebuggingSetTraceReturn), false, false, 0}, // tracereturn
    {82, false, 11, nullptr, TS_PROPERTY_GETTER(TsStringRef, TsDebuggingGetTraceStack), TS_PROPERTY_SETTER(TsStringRef, TsDebuggingSetTraceStack), false, false, 0}, // tracestack
    {83, false, 5, nullptr, TS_PROPERTY_GETTER(uint32_t, TsDebuggingGetTraceUntil), TS_PROPERTY_SETTER(uint32_t, TsDebuggingSetTraceUntil), false, false, 0}, // traceuntil
    {187, false, 1, nullptr, TS_PROPERTY_GETTER(bool, TsDebuggingGetMessageMessages), TS_PROPERTY_SETTER(bool, TsDebuggingSetMessageMessages), false, false, 0}, // messagemessages
    {279, false, 1, nullptr, TS_PROPERTY_GETTER(bool, TsInterfaceGetCentered), TS_PROPERTY_SETTER(bool, TsInterfaceSetCentered), false, false, 0}, // centered
    {282, false, 1, nullptr, TS_PROPERTY_GETTER(bool, TsInterfaceGetGrid), TS_PROPERTY_SETTER(bool, TsInterfaceSetGrid), false, false, 0}, // grid
    {283, false, 5, nullptr, TS_PROPERTY_GETTER(uint32_t, TsInterfaceGetGridSize), TS_PROPERTY_SETTER(uint32_t, TsInterfaceSetGridSize), false, false, 0}, // gridsize
    {292, false, 5, nullptr, TS_PROPERTY_GETTER(uint32_t, TsInterfaceGetSlices), TS_PROPERTY_SETTER(uint32_t, TsInterfaceSetSlices), false, false, 0}, // slices
    {37, false, 2, nullptr, TS_PROPERTY_GETTER(int32_t, TsInterfaceGetBeepLoudness), TS_PROPERTY_SETTER(int32_t, TsInterfaceSetBeepLoudness), false, false, 0}, // beeploudness
    {38, false, 2, nullptr, TS_PROPERTY_GETTER(int32_t, TsInterfaceGetBeepPitch), TS_PROPERTY_SETTER(int32_t, TsInterfaceSetBeepPitch), false, false, 0}, // beeppitch
    {39, false, 2, nullptr, TS_PROPERTY_GETTER(int32_t, TsInterfaceGetBeepDuration), TS_PROPERTY_SETTER(int32_t, TsInterfaceSetBeepDuration), false, false, 0}, // beepduration
    {40, false, 11, nullptr, TS_PROPERTY_GETTER(TsStringRef, TsInterfaceGetBeepSound), TS_PROPERTY_SETTER(TsStringRef, TsInterfaceSetBeepSound), false, false, 0}, // beepsound
    {146, false, 11, nullptr, TS_PROPERTY_GETTER(TsStringRef, TsInterfaceGetTool), TS_PROPERTY_SETTER(TsStringRef, TsInterfaceSetTool), false, false, 0}, // tool
    {275, false, 5, nullptr, TS_PROPERTY_GETTER(uint32_t, TsInterfaceGetBrush), TS_PROPERTY_SETTER(uint32_t, TsInterfaceSetBrush), false, false, 0}, // brush
    {280, false, 5, nullptr, TS_PROPERTY_GETTER(uint32_t, TsInterfaceGetEraser), TS_PROPERTY_SETTER(uint32_t, TsInterfaceSetEraser), false, false, 0}, // eraser
    {293, false, 5, nullptr, TS_PROPERTY_GETTER(uint32_t, TsInterfaceGetSpray), TS_PROPERTY_SETTER(uint32_t, TsInterfaceSetSpray), false, false, 0}, // spray
    {208, false, 11, nullptr, TS_PROPERTY_GETTER(TsStringRef, TsNetworkGetDefaultNetworkInterface), TS_PROPERTY_SETTER(TsStringRef, TsNetworkSetDefaultNetworkInterface), false, false, 0}, // defaultnetworkinterface
    {213, false, 11, nullptr, TS_PROPERTY_GETTER(TsStringRef, TsNetworkGetNetworkInterfaces), nullptr, false, false, 0}, // networkinterfaces
    {185, false, 11, nullptr, TS_PROPERTY_GETTER(TsStringRef, TsDebuggingGetDebugContext), TS_PROPERTY_SETTER(TsStringRef, TsDebuggingSetDebugContext), false, false, 0}, // debugcontext
    {186, false, 11, nullptr, TS_PROPERTY_GETTER(TsStringRef, TsDebuggingGetExecutionContexts), nullptr, false, false, 0}, // executioncontexts
    {184, false, 11, nullptr, TS_PROPERTY_GETTER(TsStringRef, TsDebuggingGetBreakpoints), TS_PROPERTY_SETTER(TsStringRef, TsDebuggingSetBreakpoints), false, false, 0}, // breakpoints
    {188, false, 11, nullptr, TS_PROPERTY_GETTER(TsStringRef, TsDebuggingGetWatchedVariables), TS_PROPERTY_SETTER(TsStringRef, TsDebuggingSetWatchedVariables), false, false, 0}, // watchedvariables
    {123, false, 0, nullptr, TS_PROPERTY_ARRAY_GETTER(TsValueRef, TsPasteboardGetClipboardData), TS_PROPERTY_ARRAY_SETTER(TsValueRef, TsPasteboardSetClipboardData), false, true, 0}, // clipboarddata
    {118, false, 0, nullptr, TS_PROPERTY_ARRAY_GETTER(TsValueRef, TsPasteboardGetDragData), TS_PROPERTY_ARRAY_SETTER(TsValueRef, TsPasteboardSetDragData), false, true, 0}, // dragdata
    {123, false, 0, nullptr, TS_PROPERTY_GETTER(TsValueRef, TsPasteboardGetClipboardTextData), TS_PROPERTY_SETTER(TsValueRef, TsPasteboardSetClipboardTextData), false, false, 0}, // clipboarddata
    {118, false, 0, nullptr, TS_PROPERTY_GETTER(TsValueRef, TsPasteboardGetDragTextData), TS_PROPERTY_SETTER(TsValueRef, TsPasteboardSetDragTextData), false, false, 0}, // dragdata
    {632, false, 35, nullptr, TS_PROPERTY_LIST_GETTER(TsStringRef, uindex_t, TsDialogGetColorDialogColors), TS_PROPERTY_LIST_SETTER(TsStringRef, uindex_t, TsDialogSetColorDialogColors), false, false, 0}, // colordialogcolors
    {633, false, 9, nullptr, TS_PROPERTY_GETTER(double, TsInterfaceGetPixelScale), TS_PROPERTY_SETTER(double, TsInterfaceSetPixelScale), false, false, 0}, // pixelscale
    {634, false, 9, nullptr, TS_PROPERTY_GETTER(double, TsInterfaceGetSystemPixelScale), nullptr, false, false, 0}, // systempixelscale
    {24, false, 5, nullptr, TS_PROPERTY_GETTER(uint32_t, TsInterfaceGetMoveSpeed), TS_PROPERTY_SETTER(uint32_t, TsInterfaceSetMoveSpeed), false, false, 0}, // movespeed
    {23, false, 5, nullptr, TS_PROPERTY_GETTER(uint32_t, TsInterfaceGetDragSpeed), TS_PROPERTY_SETTER(uint32_t, TsInterfaceSetDragSpeed), false, false, 0}, // dragspeed
    {635, false, 1, nullptr, TS_PROPERTY_GETTER(bool, TsInterfaceGetUsePixelScaling), TS_PROPERTY_SETTER(bool, TsInterfaceSetUsePixelScaling), false, false, 0}, // usepixelscaling
    {636, false, 9, nullptr, TS_PROPERTY_GETTER(double, TsInterfaceGetScreenPixelScale), nullptr, false, false, 0}, // screenpixelscale
    {637, false, 38, nullptr, TS_PROPERTY_LIST_GETTER(double, uindex_t, TsInterfaceGetScreenPixelScales), nullptr, false, false, 0}, // screenpixelscales
};

const uint32_t kTsPropertyInfoTableSize = sizeof(kTsPropertyInfoTable) / sizeof(kTsPropertyInfoTable[0]);

// The syntax class of each global property id: G global only, K global
// with an optional key, T tool, B global unless "of" follows.
const TsPropertySyntaxClassRow kTsPropertySyntaxClasses[] = {
    {9, kTsPropertySyntaxGlobal},
    {10, kTsPropertySyntaxGlobal},
    {11, kTsPropertySyntaxGlobal},
    {12, kTsPropertySyntaxGlobal},
    {13, kTsPropertySyntaxGlobal},
    {14, kTsPropertySyntaxGlobal},
    {15, kTsPropertySyntaxGlobal},
    {16, kTsPropertySyntaxGlobal},
    {17, kTsPropertySyntaxGlobalOrObject},
    {18, kTsPropertySyntaxGlobal},
    {19, kTsPropertySyntaxGlobal},
    {20, kTsPropertySyntaxGlobal},
    {21, kTsPropertySyntaxGlobal},
    {22, kTsPropertySyntaxGlobal},
    {23, kTsPropertySyntaxGlobal},
    {24, kTsPropertySyntaxGlobal},
    {25, kTsPropertySyntaxGlobalOrObject},
    {26, kTsPropertySyntaxGlobal},
    {27, kTsPropertySyntaxGlobalOrObject},
    {28, kTsPropertySyntaxGlobal},
    {29, kTsPropertySyntaxGlobal},
    {30, kTsPropertySyntaxGlobal},
    {31, kTsPropertySyntaxGlobal},
    {32, kTsPropertySyntaxGlobal},
    {33, kTsPropertySyntaxGlobal},
    {34, kTsPropertySyntaxGlobal},
    {35, kTsPropertySyntaxGlobalOrObject},
    {37, kTsPropertySyntaxGlobal},
    {38, kTsPropertySyntaxGlobal},
    {39, kTsPropertySyntaxGlobal},
    {40, kTsPropertySyntaxGlobal},
    {41, kTsPropertySyntaxGlobalOrObject},
    {42, kTsPropertySyntaxGlobalOrObject},
    {43, kTsPropertySyntaxGlobal},
    {44, kTsPropertySyntaxGlobal},
    {45, kTsPropertySyntaxGlobal},
    {46, kTsPropertySyntaxGlobal},
    {47, kTsPropertySyntaxGlobal},
    {49, kTsPropertySyntaxGlobal},
    {50, kTsPropertySyntaxGlobal},
    {51, kTsPropertySyntaxGlobal},
    {52, kTsPropertySyntaxGlobal},
    {53, kTsPropertySyntaxGlobal},
    {54, kTsPropertySyntaxGlobal},
    {55, kTsPropertySyntaxGlobal},
    {56, kTsPropertySyntaxGlobal},
    {57, kTsPropertySyntaxGlobal},
    {58, kTsPropertySyntaxGlobal},
    {59, kTsPropertySyntaxGlobal},
    {60, kTsPropertySyntaxGlobal},
    {61, kTsPropertySyntaxGlobal},
    {62, kTsPropertySyntaxGlobal},
    {63, kTsPropertySyntaxGlobal},
    {64, kTsPropertySyntaxGlobal},
    {65, kTsPropertySyntaxGlobal},
    {66, kTsPropertySyntaxGlobal},
    {67, kTsPropertySyntaxGlobal},
    {68, kTsPropertySyntaxGlobal},
    {69, kTsPropertySyntaxGlobal},
    {70, kTsPropertySyntaxGlobal},
    {71, kTsPropertySyntaxGlobal},
    {72, kTsPropertySyntaxGlobal},
    {73, kTsPropertySyntaxGlobal},
    {74, kTsPropertySyntaxGlobal},
    {75, kTsPropertySyntaxGlobal},
    {76, kTsPropertySyntaxGlobal},
    {77, kTsPropertySyntaxGlobal},
    {78, kTsPropertySyntaxGlobal},
    {79, kTsPropertySyntaxGlobal},
    {80, kTsPropertySyntaxGlobal},
    {81, kTsPropertySyntaxGlobal},
    {82, kTsPropertySyntaxGlobal},
    {83, kTsPropertySyntaxGlobal},
    {84, kTsPropertySyntaxGlobal},
    {85, kTsPropertySyntaxGlobal},
    {86, kTsPropertySyntaxGlobal},
    {87, kTsPropertySyntaxGlobal},
    {88, kTsPropertySyntaxGlobal},
    {89, kTsPropertySyntaxGlobal},
    {90, kTsPropertySyntaxGlobal},
    {91, kTsPropertySyntaxGlobal},
    {92, kTsPropertySyntaxGlobal},
    {93, kTsPropertySyntaxGlobal},
    {94, kTsPropertySyntaxGlobal},
    {95, kTsPropertySyntaxGlobal},
    {96, kTsPropertySyntaxGlobal},
    {97, kTsPropertySyntaxGlobal},
    {98, kTsPropertySyntaxGlobal},
    {99, kTsPropertySyntaxGlobal},
    {100, kTsPropertySyntaxGlobal},
    {101, kTsPropertySyntaxGlobal},
    {102, kTsPropertySyntaxGlobal},
    {103, kTsPropertySyntaxGlobal},
    {104, kTsPropertySyntaxGlobal},
    {105, kTsPropertySyntaxGlobal},
    {106, kTsPropertySyntaxGlobal},
    {107, kTsPropertySyntaxGlobal},
    {108, kTsPropertySyntaxGlobal},
    {109, kTsPropertySyntaxGlobal},
    {110, kTsPropertySyntaxGlobal},
    {111, kTsPropertySyntaxGlobal},
    {112, kTsPropertySyntaxGlobal},
    {113, kTsPropertySyntaxGlobal},
    {114, kTsPropertySyntaxGlobal},
    {115, kTsPropertySyntaxGlobal},
    {116, kTsPropertySyntaxGlobal},
    {117, kTsPropertySyntaxGlobal},
    {118, kTsPropertySyntaxGlobalKeyed},
    {119, kTsPropertySyntaxGlobal},
    {120, kTsPropertySyntaxGlobal},
    {121, kTsPropertySyntaxGlobal},
    {122, kTsPropertySyntaxGlobal},
    {123, kTsPropertySyntaxGlobalKeyed},
    {124, kTsPropertySyntaxGlobal},
    {125, kTsPropertySyntaxGlobal},
    {126, kTsPropertySyntaxGlobal},
    {127, kTsPropertySyntaxGlobal},
    {128, kTsPropertySyntaxGlobal},
    {129, kTsPropertySyntaxGlobal},
    {130, kTsPropertySyntaxGlobal},
    {131, kTsPropertySyntaxGlobal},
    {132, kTsPropertySyntaxGlobal},
    {133, kTsPropertySyntaxGlobal},
    {134, kTsPropertySyntaxGlobal},
    {135, kTsPropertySyntaxGlobal},
    {136, kTsPropertySyntaxGlobal},
    {137, kTsPropertySyntaxGlobal},
    {138, kTsPropertySyntaxGlobal},
    {139, kTsPropertySyntaxGlobal},
    {140, kTsPropertySyntaxGlobal},
    {141, kTsPropertySyntaxGlobal},
    {142, kTsPropertySyntaxGlobal},
    {143, kTsPropertySyntaxGlobal},
    {144, kTsPropertySyntaxGlobal},
    {145, kTsPropertySyntaxGlobal},
    {146, kTsPropertySyntaxTool},
    {147, kTsPropertySyntaxGlobalOrObject},
    {148, kTsPropertySyntaxGlobal},
    {149, kTsPropertySyntaxGlobal},
    {150, kTsPropertySyntaxGlobalOrObject},
    {151, kTsPropertySyntaxGlobalOrObject},
    {152, kTsPropertySyntaxGlobal},
    {153, kTsPropertySyntaxGlobal},
    {154, kTsPropertySyntaxGlobal},
    {155, kTsPropertySyntaxGlobal},
    {156, kTsPropertySyntaxGlobal},
    {157, kTsPropertySyntaxGlobal},
    {158, kTsPropertySyntaxGlobal},
    {159, kTsPropertySyntaxGlobal},
    {160, kTsPropertySyntaxGlobal},
    {161, kTsPropertySyntaxGlobal},
    {162, kTsPropertySyntaxGlobalOrObject},
    {163, kTsPropertySyntaxGlobal},
    {165, kTsPropertySyntaxGlobalOrObject},
    {166, kTsPropertySyntaxGlobal},
    {167, kTsPropertySyntaxGlobal},
    {168, kTsPropertySyntaxGlobal},
    {169, kTsPropertySyntaxGlobalOrObject},
    {170, kTsPropertySyntaxGlobal},
    {171, kTsPropertySyntaxGlobal},
    {172, kTsPropertySyntaxGlobal},
    {173, kTsPropertySyntaxGlobalOrObject},
    {174, kTsPropertySyntaxGlobalOrObject},
    {175, kTsPropertySyntaxGlobalOrObject},
    {176, kTsPropertySyntaxGlobalOrObject},
    {177, kTsPropertySyntaxGlobal},
    {178, kTsPropertySyntaxGlobal},
    {179, kTsPropertySyntaxGlobal},
    {180, kTsPropertySyntaxGlobal},
    {181, kTsPropertySyntaxGlobal},
    {182, kTsPropertySyntaxGlobal},
    {183, kTsPropertySyntaxGlobal},
    {184, kTsPropertySyntaxGlobal},
    {185, kTsPropertySyntaxGlobal},
    {186, kTsPropertySyntaxGlobal},
    {187, kTsPropertySyntaxGlobal},
    {188, kTsPropertySyntaxGlobal},
    {189, kTsPropertySyntaxGlobal},
    {190, kTsPropertySyntaxGlobal},
    {191, kTsPropertySyntaxGlobal},
    {192, kTsPropertySyntaxGlobal},
    {193, kTsPropertySyntaxGlobal},
    {194, kTsPropertySyntaxGlobal},
    {195, kTsPropertySyntaxGlobal},
    {196, kTsPropertySyntaxGlobal},
    {197, kTsPropertySyntaxGlobal},
    {198, kTsPropertySyntaxGlobal},
    {199, kTsPropertySyntaxGlobal},
    {200, kTsPropertySyntaxGlobal},
    {201, kTsPropertySyntaxGlobal},
    {202, kTsPropertySyntaxGlobal},
    {203, kTsPropertySyntaxGlobal},
    {204, kTsPropertySyntaxGlobal},
    {205, kTsPropertySyntaxGlobal},
    {206, kTsPropertySyntaxGlobal},
    {207, kTsPropertySyntaxGlobal},
    {208, kTsPropertySyntaxGlobal},
    {209, kTsPropertySyntaxGlobal},
    {210, kTsPropertySyntaxGlobal},
    {211, kTsPropertySyntaxGlobal},
    {212, kTsPropertySyntaxGlobal},
    {213, kTsPropertySyntaxGlobal},
    {214, kTsPropertySyntaxGlobal},
    {239, kTsPropertySyntaxGlobalOrObject},
    {275, kTsPropertySyntaxGlobal},
    {276, kTsPropertySyntaxGlobalOrObject},
    {277, kTsPropertySyntaxGlobalOrObject},
    {278, kTsPropertySyntaxGlobalOrObject},
    {279, kTsPropertySyntaxGlobal},
    {280, kTsPropertySyntaxGlobal},
    {281, kTsPropertySyntaxGlobalOrObject},
    {282, kTsPropertySyntaxGlobal},
    {283, kTsPropertySyntaxGlobal},
    {284, kTsPropertySyntaxGlobalOrObject},
    {285, kTsPropertySyntaxGlobal},
    {286, kTsPropertySyntaxGlobal},
    {287, kTsPropertySyntaxGlobalOrObject},
    {288, kTsPropertySyntaxGlobalOrObject},
    {289, kTsPropertySyntaxGlobalOrObject},
    {291, kTsPropertySyntaxGlobalOrObject},
    {292, kTsPropertySyntaxGlobal},
    {293, kTsPropertySyntaxGlobal},
    {294, kTsPropertySyntaxGlobalOrObject},
    {295, kTsPropertySyntaxGlobalOrObject},
    {296, kTsPropertySyntaxGlobalOrObject},
    {297, kTsPropertySyntaxGlobalOrObject},
    {298, kTsPropertySyntaxGlobalOrObject},
    {309, kTsPropertySyntaxGlobal},
    {315, kTsPropertySyntaxGlobal},
    {327, kTsPropertySyntaxGlobalOrObject},
    {328, kTsPropertySyntaxGlobalOrObject},
    {365, kTsPropertySyntaxGlobal},
    {366, kTsPropertySyntaxGlobalOrObject},
    {467, kTsPropertySyntaxGlobalOrObject},
    {518, kTsPropertySyntaxGlobalOrObject},
    {519, kTsPropertySyntaxGlobalOrObject},
    {520, kTsPropertySyntaxGlobalOrObject},
    {526, kTsPropertySyntaxGlobalOrObject},
    {581, kTsPropertySyntaxGlobal},
    {612, kTsPropertySyntaxGlobal},
    {613, kTsPropertySyntaxGlobal},
    {615, kTsPropertySyntaxGlobal},
    {616, kTsPropertySyntaxGlobal},
    {617, kTsPropertySyntaxGlobal},
    {619, kTsPropertySyntaxGlobal},
    {620, kTsPropertySyntaxGlobal},
    {621, kTsPropertySyntaxGlobal},
    {622, kTsPropertySyntaxGlobal},
    {623, kTsPropertySyntaxGlobal},
    {627, kTsPropertySyntaxGlobal},
    {632, kTsPropertySyntaxGlobal},
    {633, kTsPropertySyntaxGlobal},
    {634, kTsPropertySyntaxGlobal},
    {635, kTsPropertySyntaxGlobal},
    {636, kTsPropertySyntaxGlobal},
    {637, kTsPropertySyntaxGlobal},
    {654, kTsPropertySyntaxGlobalOrObject},
};

const uint32_t kTsPropertySyntaxClassCount = sizeof(kTsPropertySyntaxClasses) / sizeof(kTsPropertySyntaxClasses[0]);

// [SECTION] Property forms of functions

namespace
{
// The adjective "long", and the function keywords that take adjectives (as
// the property reference's parser reads them).
constexpr uint32_t kPropLong = 3;
constexpr uint32_t kFuncDate = 47;
constexpr uint32_t kFuncDateFormat = 48;
constexpr uint32_t kFuncFolders = 51;
constexpr uint32_t kFuncFiles = 67;
constexpr uint32_t kFuncMilliseconds = 125;
constexpr uint32_t kFuncMonthNames = 127;
constexpr uint32_t kFuncScreenRect = 182;
constexpr uint32_t kFuncSeconds = 187;
constexpr uint32_t kFuncTicks = 232;
constexpr uint32_t kFuncTime = 233;
constexpr uint32_t kFuncWeekDayNames = 250;
} // namespace

void TsPropertyEvalFunctionForm(TsExecContext &ctxt, uint16_t p_function, uint32_t p_which, bool p_effective,
                                TsExecValue &r_value)
{
    TsExecValue t_value = {};
    t_value.type = kTsExecValueTypeNone;
    int32_t t_form = int32_t(p_which);
    bool t_long = p_which % 1000 == kPropLong;
    switch (p_function)
    {
    case kFuncDate:
        TsDateTimeGetDate(ctxt, t_form, t_value.stringref_value);
        t_value.type = kTsExecValueTypeStringRef;
        break;
    case kFuncDateFormat:
        TsDateTimeGetDateFormat(ctxt, t_form, t_value.stringref_value);
        t_value.type = kTsExecValueTypeStringRef;
        break;
    case kFuncTime:
        TsDateTimeGetTime(ctxt, t_form, t_value.stringref_value);
        t_value.type = kTsExecValueTypeStringRef;
        break;
    case kFuncMonthNames:
        TsDateTimeGetMonthNames(ctxt, t_form, t_value.stringref_value);
        t_value.type = kTsExecValueTypeStringRef;
        break;
    case kFuncWeekDayNames:
        TsDateTimeGetWeekDayNames(ctxt, t_form, t_value.stringref_value);
        t_value.type = kTsExecValueTypeStringRef;
        break;
    case kFuncFolders:
        if (p_which == kPropLong)
            TsFilesGetDetailedFolders(ctxt, t_value.stringref_value);
        else
            TsFilesGetFolders(ctxt, t_value.stringref_value);
        t_value.type = kTsExecValueTypeStringRef;
        break;
    case kFuncFiles:
        if (p_which == kPropLong)
            TsFilesGetDetailedFiles(ctxt, t_value.stringref_value);
        else
            TsFilesGetFiles(ctxt, t_value.stringref_value);
        t_value.type = kTsExecValueTypeStringRef;
        break;
    case kFuncMilliseconds:
        if (p_which == kPropLong)
            TsDateTimeGetLongMilliseconds(ctxt, t_value.double_value);
        else
            TsDateTimeGetMilliseconds(ctxt, t_value.double_value);
        t_value.type = kTsExecValueTypeDouble;
        break;
    case kFuncSeconds:
        if (p_which == kPropLong)
            TsDateTimeGetLongSeconds(ctxt, t_value.double_value);
        else
            TsDateTimeGetSeconds(ctxt, t_value.double_value);
        t_value.type = kTsExecValueTypeDouble;
        break;
    case kFuncTicks:
        if (p_which == kPropLong)
            TsDateTimeGetLongTicks(ctxt, t_value.double_value);
        else
            TsDateTimeGetTicks(ctxt, t_value.double_value);
        t_value.type = kTsExecValueTypeDouble;
        break;
    case kFuncScreenRect:
        if (t_long)
        {
            TsInterfaceGetScreenRects(ctxt, p_which >= 1000, p_effective, t_value.stringref_value);
            t_value.type = kTsExecValueTypeStringRef;
        }
        else
        {
            TsInterfaceGetScreenRect(ctxt, p_which >= 1000, p_effective, t_value.rectangle_value);
            t_value.type = kTsExecValueTypeRectangle;
        }
        break;
    default:
        ctxt.LegacyThrow(kTsExecErrorPropertyGet);
        return;
    }
    if (ctxt.HasError())
    {
        if (t_value.type == kTsExecValueTypeStringRef)
            TsValueRelease(t_value.stringref_value);
        return;
    }
    if (t_value.type == kTsExecValueTypeStringRef && t_value.stringref_value == nullptr)
        t_value.stringref_value = TsValueRetain(kTsEmptyString);
    r_value = t_value;
}
