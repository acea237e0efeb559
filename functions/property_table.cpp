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
#include "script/function_codes.h"
#include "script/property_codes.h"

// Binds script property ids to the exec-layer calls that read and store them, records the syntax
// each id accepts, and evaluates functions written in a property form, such as the long files. The
// two tables are constant data, each followed by its row count so that other code can walk it. The
// evaluator does not consult the tables: it switches on the function code, lets one getter write
// into a local value, tags that value with its type, and hands it to the caller only when the
// context holds no error. Nothing here keeps state between calls; failures travel through the
// context.
const TsPropertyInfo kTsPropertyInfoTable[] = {
    {kTsPropertyCaseSensitive, false, kTsPropertyTypeBool, nullptr, TS_PROPERTY_GETTER(bool, TsEngineGetCaseSensitive), TS_PROPERTY_SETTER(bool, TsEngineSetCaseSensitive), false, false, 0}, // casesensitive
    {kTsPropertyFormSensitive, false, kTsPropertyTypeBool, nullptr, TS_PROPERTY_GETTER(bool, TsEngineGetFormSensitive), TS_PROPERTY_SETTER(bool, TsEngineSetFormSensitive), false, false, 0}, // formsensitive
    {kTsPropertyCenturyCutOff, false, kTsPropertyTypeInt16, nullptr, TS_PROPERTY_GETTER(int32_t, TsEngineGetCenturyCutOff), TS_PROPERTY_SETTER(int32_t, TsEngineSetCenturyCutOff), false, false, 0}, // centurycutoff
    {kTsPropertyConvertOctals, false, kTsPropertyTypeBool, nullptr, TS_PROPERTY_GETTER(bool, TsEngineGetConvertOctals), TS_PROPERTY_SETTER(bool, TsEngineSetConvertOctals), false, false, 0}, // convertoctals
    {kTsPropertyItemDelimiter, false, kTsPropertyTypeString, nullptr, TS_PROPERTY_GETTER(TsStringRef, TsEngineGetItemDelimiter), TS_PROPERTY_SETTER(TsStringRef, TsEngineSetItemDelimiter), false, false, 0}, // itemdelimiter
    {kTsPropertyColumnDelimiter, false, kTsPropertyTypeString, nullptr, TS_PROPERTY_GETTER(TsStringRef, TsEngineGetColumnDelimiter), TS_PROPERTY_SETTER(TsStringRef, TsEngineSetColumnDelimiter), false, false, 0}, // columndelimiter
    {kTsPropertyRowDelimiter, false, kTsPropertyTypeString, nullptr, TS_PROPERTY_GETTER(TsStringRef, TsEngineGetRowDelimiter), TS_PROPERTY_SETTER(TsStringRef, TsEngineSetRowDelimiter), false, false, 0}, // rowdelimiter
    {kTsPropertyLineDelimiter, false, kTsPropertyTypeString, nullptr, TS_PROPERTY_GETTER(TsStringRef, TsEngineGetLineDelimiter), TS_PROPERTY_SETTER(TsStringRef, TsEngineSetLineDelimiter), false, false, 0}, // linedelimiter
    {kTsPropertyWholeMatches, false, kTsPropertyTypeBool, nullptr, TS_PROPERTY_GETTER(bool, TsEngineGetWholeMatches), TS_PROPERTY_SETTER(bool, TsEngineSetWholeMatches), false, false, 0}, // wholematches
    {kTsPropertyUseSystemDate, false, kTsPropertyTypeBool, nullptr, TS_PROPERTY_GETTER(bool, TsEngineGetUseSystemDate), TS_PROPERTY_SETTER(bool, TsEngineSetUseSystemDate), false, false, 0}, // usesystemdate
    {kTsPropertyUseUnicode, false, kTsPropertyTypeBool, nullptr, TS_PROPERTY_GETTER(bool, TsEngineGetUseUnicode), TS_PROPERTY_SETTER(bool, TsEngineSetUseUnicode), false, false, 0}, // useunicode
    {kTsPropertyNumberFormat, false, kTsPropertyTypeCustom, &kTsEngineNumberFormatTypeInfo, TS_PROPERTY_RECORD_GETTER(TsEngineNumberFormat, TsEngineGetNumberFormat), TS_PROPERTY_RECORD_SETTER(TsEngineNumberFormat, TsEngineSetNumberFormat), false, false, 0}, // numberformat
    {kTsPropertyPrinterFeatures, false, kTsPropertyTypeSet, &kTsPrintingPrinterFeaturesTypeInfo, TS_PROPERTY_GETTER(uint32_t, TsPrintingGetPrintDeviceFeatures), nullptr, false, false, 0}, // printerfeatures
    {kTsPropertyPrinterOutput, false, kTsPropertyTypeCustom, &kTsPrintingPrintDeviceOutputTypeInfo, TS_PROPERTY_RECORD_GETTER(TsPrintingPrintDeviceOutput, TsPrintingGetPrintDeviceOutput), TS_PROPERTY_RECORD_SETTER(TsPrintingPrintDeviceOutput, TsPrintingSetPrintDeviceOutput), false, false, 0}, // printeroutput
    {kTsPropertyPrintPaperOrientation, false, kTsPropertyTypeEnum, &kTsPrintingPrinterOrientationTypeInfo, TS_PROPERTY_GETTER(int32_t, TsPrintingGetPrintPageOrientation), TS_PROPERTY_SETTER(int32_t, TsPrintingSetPrintPageOrientation), false, false, 0}, // printpaperorientation
    {kTsPropertyPrintRanges, false, kTsPropertyTypeCustom, &kTsPrintingPrinterPageRangeTypeInfo, TS_PROPERTY_RECORD_GETTER(TsPrintingPrinterPageRange, TsPrintingGetPrintJobRanges), TS_PROPERTY_RECORD_SETTER(TsPrintingPrinterPageRange, TsPrintingSetPrintJobRanges), false, false, 0}, // printranges
    {kTsPropertyPrintPaperSize, false, kTsPropertyTypeInt16X2, nullptr, TS_PROPERTY_INTEGERS_GETTER(TsPrintingGetPrintPageSize), TS_PROPERTY_INTEGERS_SETTER(TsPrintingSetPrintPageSize), false, false, 0}, // printpapersize
    {kTsPropertyPrintPaperScale, false, kTsPropertyTypeDouble, nullptr, TS_PROPERTY_GETTER(double, TsPrintingGetPrintPageScale), TS_PROPERTY_SETTER(double, TsPrintingSetPrintPageScale), false, false, 0}, // printpaperscale
    {kTsPropertyPrintPaperRectangle, false, kTsPropertyTypeRectangle, nullptr, TS_PROPERTY_GETTER(TsRectangle, TsPrintingGetPrintPageRectangle), nullptr, false, false, 0}, // printpaperrect
    {kTsPropertyPrintTitle, false, kTsPropertyTypeString, nullptr, TS_PROPERTY_GETTER(TsStringRef, TsPrintingGetPrintJobName), TS_PROPERTY_SETTER(TsStringRef, TsPrintingSetPrintJobName), false, false, 0}, // printtitle
    {kTsPropertyPrintCopies, false, kTsPropertyTypeInt16, nullptr, TS_PROPERTY_GETTER(int32_t, TsPrintingGetPrintJobCopies), TS_PROPERTY_SETTER(int32_t, TsPrintingSetPrintJobCopies), false, false, 0}, // printcopies
    {kTsPropertyPrintCollate, false, kTsPropertyTypeBool, nullptr, TS_PROPERTY_GETTER(bool, TsPrintingGetPrintJobCollate), TS_PROPERTY_SETTER(bool, TsPrintingSetPrintJobCollate), false, false, 0}, // printcollate
    {kTsPropertyPrintColors, false, kTsPropertyTypeBool, nullptr, TS_PROPERTY_GETTER(bool, TsPrintingGetPrintJobColor), TS_PROPERTY_SETTER(bool, TsPrintingSetPrintJobColor), false, false, 0}, // printcolors
    {kTsPropertyPrintDuplex, false, kTsPropertyTypeEnum, &kTsPrintingPrintJobDuplexTypeInfo, TS_PROPERTY_GETTER(int32_t, TsPrintingGetPrintJobDuplex), TS_PROPERTY_SETTER(int32_t, TsPrintingSetPrintJobDuplex), false, false, 0}, // printduplex
    {kTsPropertyPrintPageNumber, false, kTsPropertyTypeOptionalInt16, nullptr, TS_PROPERTY_GETTER(int32_t *, TsPrintingGetPrintJobPage), nullptr, false, false, 0}, // printpagenumber
    {kTsPropertyPrintRectangle, false, kTsPropertyTypeRectangle, nullptr, TS_PROPERTY_GETTER(TsRectangle, TsPrintingGetPrintDeviceRectangle), nullptr, false, false, 0}, // printrect
    {kTsPropertyPrinterSettings, false, kTsPropertyTypeBinaryString, nullptr, TS_PROPERTY_GETTER(TsDataRef, TsPrintingGetPrintDeviceSettings), TS_PROPERTY_SETTER(TsDataRef, TsPrintingSetPrintDeviceSettings), false, false, 0}, // printersettings
    {kTsPropertyPrinterName, false, kTsPropertyTypeString, nullptr, TS_PROPERTY_GETTER(TsStringRef, TsPrintingGetPrintDeviceName), TS_PROPERTY_SETTER(TsStringRef, TsPrintingSetPrintDeviceName), false, false, 0}, // printername
    {kTsPropertyPrintFontTable, false, kTsPropertyTypeString, nullptr, TS_PROPERTY_GETTER(TsStringRef, TsPrintingGetPrintFontTable), TS_PROPERTY_SETTER(TsStringRef, TsPrintingSetPrintFontTable), false, false, 0}, // printfonttable
    {kTsPropertyPrintGutters, false, kTsPropertyTypeInt16X2, nullptr, TS_PROPERTY_INTEGERS_GETTER(TsPrintingGetPrintGutters), TS_PROPERTY_INTEGERS_SETTER(TsPrintingSetPrintGutters), false, false, 0}, // printgutters
    {kTsPropertyPrintMargins, false, kTsPropertyTypeInt16X4, nullptr, TS_PROPERTY_INTEGERS_GETTER(TsPrintingGetPrintMargins), TS_PROPERTY_INTEGERS_SETTER(TsPrintingSetPrintMargins), false, false, 0}, // printmargins
    {kTsPropertyPrintRowsFirst, false, kTsPropertyTypeBool, nullptr, TS_PROPERTY_GETTER(bool, TsPrintingGetPrintRowsFirst), TS_PROPERTY_SETTER(bool, TsPrintingSetPrintRowsFirst), false, false, 0}, // printrowsfirst
    {kTsPropertyPrintScale, false, kTsPropertyTypeDouble, nullptr, TS_PROPERTY_GETTER(double, TsPrintingGetPrintScale), TS_PROPERTY_SETTER(double, TsPrintingSetPrintScale), false, false, 0}, // printscale
    {kTsPropertyPrintCommand, false, kTsPropertyTypeString, nullptr, TS_PROPERTY_GETTER(TsStringRef, TsPrintingGetPrintCommand), TS_PROPERTY_SETTER(TsStringRef, TsPrintingSetPrintCommand), false, false, 0}, // printcommand
    {kTsPropertyPrintRotated, false, kTsPropertyTypeBool, nullptr, TS_PROPERTY_GETTER(bool, TsPrintingGetPrintRotated), TS_PROPERTY_SETTER(bool, TsPrintingSetPrintRotated), false, false, 0}, // printrotated
    {kTsPropertyPrintCardBorders, false, kTsPropertyTypeBool, nullptr, TS_PROPERTY_GETTER(bool, TsPrintingGetPrintCardBorders), TS_PROPERTY_SETTER(bool, TsPrintingSetPrintCardBorders), false, false, 0}, // printcardborders
    {kTsPropertyAvailablePrinters, false, kTsPropertyTypeString, nullptr, TS_PROPERTY_GETTER(TsStringRef, TsPrintingGetPrinterNames), nullptr, false, false, 0}, // availableprinters
    {kTsPropertyErrorMode, false, kTsPropertyTypeEnum, &kTsServerErrorModeTypeInfo, TS_PROPERTY_GETTER(int32_t, TsServerGetErrorMode), TS_PROPERTY_SETTER(int32_t, TsServerSetErrorMode), false, false, 0}, // errormode
    {kTsPropertyOutputLineEndings, false, kTsPropertyTypeEnum, &kTsServerOutputLineEndingsTypeInfo, TS_PROPERTY_GETTER(int32_t, TsServerGetOutputLineEnding), TS_PROPERTY_SETTER(int32_t, TsServerSetOutputLineEnding), false, false, 0}, // outputlineendings
    {kTsPropertyOutputTextEncoding, false, kTsPropertyTypeEnum, &kTsServerOutputTextEncodingTypeInfo, TS_PROPERTY_GETTER(int32_t, TsServerGetOutputTextEncoding), TS_PROPERTY_SETTER(int32_t, TsServerSetOutputTextEncoding), false, false, 0}, // outputtextencoding
    {kTsPropertySessionSavePath, false, kTsPropertyTypeString, nullptr, TS_PROPERTY_GETTER(TsStringRef, TsServerGetSessionSavePath), TS_PROPERTY_SETTER(TsStringRef, TsServerSetSessionSavePath), false, false, 0}, // sessionsavepath
    {kTsPropertySessionLifetime, false, kTsPropertyTypeUInt32, nullptr, TS_PROPERTY_GETTER(uint32_t, TsServerGetSessionLifetime), TS_PROPERTY_SETTER(uint32_t, TsServerSetSessionLifetime), false, false, 0}, // sessionlifetime
    {kTsPropertySessionCookieName, false, kTsPropertyTypeString, nullptr, TS_PROPERTY_GETTER(TsStringRef, TsServerGetSessionCookieName), TS_PROPERTY_SETTER(TsStringRef, TsServerSetSessionCookieName), false, false, 0}, // sessioncookiename
    {kTsPropertySessionId, false, kTsPropertyTypeString, nullptr, TS_PROPERTY_GETTER(TsStringRef, TsServerGetSessionId), TS_PROPERTY_SETTER(TsStringRef, TsServerSetSessionId), false, false, 0}, // sessionid
    {kTsPropertyScriptExecutionErrors, false, kTsPropertyTypeString, nullptr, TS_PROPERTY_GETTER(TsStringRef, TsEngineGetScriptExecutionErrors), nullptr, false, false, 0}, // scriptexecutionerrors
    {kTsPropertyScriptParsingErrors, false, kTsPropertyTypeString, nullptr, TS_PROPERTY_GETTER(TsStringRef, TsEngineGetScriptParsingErrors), nullptr, false, false, 0}, // scriptparsingerrors
    {kTsPropertyZotRuntimeBehaviour, false, kTsPropertyTypeUInt16, nullptr, TS_PROPERTY_GETTER(uint32_t, TsLegacyGetZotRuntimeBehaviour), TS_PROPERTY_SETTER(uint32_t, TsLegacySetZotRuntimeBehaviour), false, false, 0}, // zotruntimebehaviour
    {kTsPropertyHcImportStat, false, kTsPropertyTypeString, nullptr, TS_PROPERTY_GETTER(TsStringRef, TsLegacyGetHcImportStat), TS_PROPERTY_SETTER(TsStringRef, TsLegacySetHcImportStat), false, false, 0}, // hcimportstat
    {kTsPropertyScriptTextFont, false, kTsPropertyTypeString, nullptr, TS_PROPERTY_GETTER(TsStringRef, TsLegacyGetScriptTextFont), TS_PROPERTY_SETTER(TsStringRef, TsLegacySetScriptTextFont), false, false, 0}, // scripttextfont
    {kTsPropertyScriptTextSize, false, kTsPropertyTypeUInt16, nullptr, TS_PROPERTY_GETTER(uint32_t, TsLegacyGetScriptTextSize), TS_PROPERTY_SETTER(uint32_t, TsLegacySetScriptTextSize), false, false, 0}, // scripttextsize
    {kTsPropertyDialogData, false, kTsPropertyTypeAny, nullptr, TS_PROPERTY_GETTER(TsValueRef, TsInterfaceGetDialogData), TS_PROPERTY_SETTER(TsValueRef, TsInterfaceSetDialogData), false, false, 0}, // dialogdata
    {kTsPropertyLookAndFeel, false, kTsPropertyTypeEnum, &kTsInterfaceLookAndFeelTypeInfo, TS_PROPERTY_GETTER(int32_t, TsInterfaceGetLookAndFeel), TS_PROPERTY_SETTER(int32_t, TsInterfaceSetLookAndFeel), false, false, 0}, // lookandfeel
    {kTsPropertyScreenMouseLoc, false, kTsPropertyTypePoint, nullptr, TS_PROPERTY_GETTER(TsPoint, TsInterfaceGetScreenMouseLoc), TS_PROPERTY_SETTER(TsPoint, TsInterfaceSetScreenMouseLoc), false, false, 0}, // screenmouseloc
    {kTsPropertyBackdrop, false, kTsPropertyTypeCustom, &kTsInterfaceBackdropTypeInfo, TS_PROPERTY_RECORD_GETTER(TsInterfaceBackdrop, TsInterfaceGetBackdrop), TS_PROPERTY_RECORD_SETTER(TsInterfaceBackdrop, TsInterfaceSetBackdrop), false, false, 0}, // backdrop
    {kTsPropertyBufferHiddenImages, false, kTsPropertyTypeBool, nullptr, TS_PROPERTY_GETTER(bool, TsInterfaceGetBufferImages), TS_PROPERTY_SETTER(bool, TsInterfaceSetBufferImages), false, false, 0}, // bufferhiddenimages
    {kTsPropertySystemFileSelector, false, kTsPropertyTypeBool, nullptr, TS_PROPERTY_GETTER(bool, TsInterfaceGetSystemFileSelector), TS_PROPERTY_SETTER(bool, TsInterfaceSetSystemFileSelector), false, false, 0}, // systemfileselector
    {kTsPropertySystemColorSelector, false, kTsPropertyTypeBool, nullptr, TS_PROPERTY_GETTER(bool, TsInterfaceGetSystemColorSelector), TS_PROPERTY_SETTER(bool, TsInterfaceSetSystemColorSelector), false, false, 0}, // systemcolorselector
    {kTsPropertySystemPrintSelector, false, kTsPropertyTypeBool, nullptr, TS_PROPERTY_GETTER(bool, TsInterfaceGetSystemPrintSelector), TS_PROPERTY_SETTER(bool, TsInterfaceSetSystemPrintSelector), false, false, 0}, // systemprintselector
    {kTsPropertyUMask, false, kTsPropertyTypeUInt16, nullptr, TS_PROPERTY_GETTER(uint32_t, TsFilesGetUMask), TS_PROPERTY_SETTER(uint32_t, TsFilesSetUMask), false, false, 0}, // umask
    {kTsPropertyFileType, false, kTsPropertyTypeString, nullptr, TS_PROPERTY_GETTER(TsStringRef, TsFilesGetFileType), TS_PROPERTY_SETTER(TsStringRef, TsFilesSetFileType), false, false, 0}, // filetype
    {kTsPropertyAllowInterrupts, false, kTsPropertyTypeBool, nullptr, TS_PROPERTY_GETTER(bool, TsEngineGetAllowInterrupts), TS_PROPERTY_SETTER(bool, TsEngineSetAllowInterrupts), false, false, 0}, // allowinterrupts
    {kTsPropertyExplicitVariables, false, kTsPropertyTypeBool, nullptr, TS_PROPERTY_GETTER(bool, TsEngineGetExplicitVariables), TS_PROPERTY_SETTER(bool, TsEngineSetExplicitVariables), false, false, 0}, // explicitvariables
    {kTsPropertyPreserveVariables, false, kTsPropertyTypeBool, nullptr, TS_PROPERTY_GETTER(bool, TsEngineGetPreserveVariables), TS_PROPERTY_SETTER(bool, TsEngineSetPreserveVariables), false, false, 0}, // preservevariables
    {kTsPropertyRecordSampleSize, false, kTsPropertyTypeUInt16, nullptr, TS_PROPERTY_GETTER(uint32_t, TsMultimediaGetRecordSampleSize), TS_PROPERTY_SETTER(uint32_t, TsMultimediaSetRecordSampleSize), false, false, 0}, // recordsamplesize
    {kTsPropertyRecordRate, false, kTsPropertyTypeDouble, nullptr, TS_PROPERTY_GETTER(double, TsMultimediaGetRecordRate), TS_PROPERTY_SETTER(double, TsMultimediaSetRecordRate), false, false, 0}, // recordrate
    {kTsPropertyRecordChannels, false, kTsPropertyTypeUInt16, nullptr, TS_PROPERTY_GETTER(uint32_t, TsMultimediaGetRecordChannels), TS_PROPERTY_SETTER(uint32_t, TsMultimediaSetRecordChannels), false, false, 0}, // recordchannels
    {kTsPropertyRecordFormat, false, kTsPropertyTypeEnum, &kTsMultimediaRecordFormatTypeInfo, TS_PROPERTY_GETTER(int32_t, TsMultimediaGetRecordFormat), TS_PROPERTY_SETTER(int32_t, TsMultimediaSetRecordFormat), false, false, 0}, // recordformat
    {kTsPropertyRecordCompression, false, kTsPropertyTypeString, nullptr, TS_PROPERTY_GETTER(TsStringRef, TsMultimediaGetRecordCompression), TS_PROPERTY_SETTER(TsStringRef, TsMultimediaSetRecordCompression), false, false, 0}, // recordcompression
    {kTsPropertyRecordInput, false, kTsPropertyTypeString, nullptr, TS_PROPERTY_GETTER(TsStringRef, TsMultimediaGetRecordInput), TS_PROPERTY_SETTER(TsStringRef, TsMultimediaSetRecordInput), false, false, 0}, // recordinput
    {kTsPropertyDragAction, false, kTsPropertyTypeEnum, &kTsPasteboardDragActionTypeInfo, TS_PROPERTY_GETTER(int32_t, TsPasteboardGetDragAction), TS_PROPERTY_SETTER(int32_t, TsPasteboardSetDragAction), false, false, 0}, // dragaction
    {kTsPropertyAcceptDrop, false, kTsPropertyTypeBool, nullptr, TS_PROPERTY_GETTER(bool, TsPasteboardGetAcceptDrop), TS_PROPERTY_SETTER(bool, TsPasteboardSetAcceptDrop), false, false, 0}, // acceptdrop
    {kTsPropertyDragImage, false, kTsPropertyTypeUInt32, nullptr, TS_PROPERTY_GETTER(uint32_t, TsPasteboardGetDragImage), TS_PROPERTY_SETTER(uint32_t, TsPasteboardSetDragImage), false, false, 0}, // dragimage
    {kTsPropertyDragImageOffset, false, kTsPropertyTypeOptionalPoint, nullptr, TS_PROPERTY_GETTER(TsPoint *, TsPasteboardGetDragImageOffset), TS_PROPERTY_SETTER(TsPoint *, TsPasteboardSetDragImageOffset), false, false, 0}, // dragimageoffset
    {kTsPropertyAllowableDragActions, false, kTsPropertyTypeSet, &kTsPasteboardAllowableDragActionsTypeInfo, TS_PROPERTY_GETTER(uint32_t, TsPasteboardGetAllowableDragActions), TS_PROPERTY_SETTER(uint32_t, TsPasteboardSetAllowableDragActions), false, false, 0}, // allowabledragactions
    {kTsPropertyAllowInlineInput, false, kTsPropertyTypeBool, nullptr, TS_PROPERTY_GETTER(bool, TsInterfaceGetAllowInlineInput), TS_PROPERTY_SETTER(bool, TsInterfaceSetAllowInlineInput), false, false, 0}, // allowinlineinput
    {kTsPropertyDragDelta, false, kTsPropertyTypeUInt16, nullptr, TS_PROPERTY_GETTER(uint32_t, TsInterfaceGetDragDelta), TS_PROPERTY_SETTER(uint32_t, TsInterfaceSetDragDelta), false, false, 0}, // dragdelta
    {kTsPropertyStackFileType, false, kTsPropertyTypeString, nullptr, TS_PROPERTY_GETTER(TsStringRef, TsInterfaceGetStackFileType), TS_PROPERTY_SETTER(TsStringRef, TsInterfaceSetStackFileType), false, false, 0}, // stackfiletype
    {kTsPropertyIconMenu, false, kTsPropertyTypeString, nullptr, TS_PROPERTY_GETTER(TsStringRef, TsInterfaceGetIconMenu), TS_PROPERTY_SETTER(TsStringRef, TsInterfaceSetIconMenu), false, false, 0}, // iconmenu
    {kTsPropertyStatusIcon, false, kTsPropertyTypeUInt32, nullptr, TS_PROPERTY_GETTER(uint32_t, TsInterfaceGetStatusIcon), TS_PROPERTY_SETTER(uint32_t, TsInterfaceSetStatusIcon), false, false, 0}, // statusicon
    {kTsPropertyStatusIconToolTip, false, kTsPropertyTypeString, nullptr, TS_PROPERTY_GETTER(TsStringRef, TsInterfaceGetStatusIconToolTip), TS_PROPERTY_SETTER(TsStringRef, TsInterfaceSetStatusIconToolTip), false, false, 0}, // statusicontooltip
    {kTsPropertyStatusIconMenu, false, kTsPropertyTypeString, nullptr, TS_PROPERTY_GETTER(TsStringRef, TsInterfaceGetStatusIconMenu), TS_PROPERTY_SETTER(TsStringRef, TsInterfaceSetStatusIconMenu), false, false, 0}, // statusiconmenu
    {kTsPropertyProcessType, false, kTsPropertyTypeEnum, &kTsInterfaceProcessTypeTypeInfo, TS_PROPERTY_GETTER(int32_t, TsInterfaceGetProcessType), TS_PROPERTY_SETTER(int32_t, TsInterfaceSetProcessType), false, false, 0}, // processtype
    {kTsPropertyStackLimit, false, kTsPropertyTypeUInt32, nullptr, TS_PROPERTY_GETTER(uint32_t, TsEngineGetStackLimit), TS_PROPERTY_SETTER(uint32_t, TsEngineSetStackLimit), true, false, 0}, // stacklimit
    {kTsPropertyStackLimit, true, kTsPropertyTypeUInt32, nullptr, TS_PROPERTY_GETTER(uint32_t, TsEngineGetEffectiveStackLimit), nullptr, true, false, 0}, // stacklimit
    {kTsPropertyImageCacheLimit, false, kTsPropertyTypeUInt32, nullptr, TS_PROPERTY_GETTER(uint32_t, TsGraphicsGetImageCacheLimit), TS_PROPERTY_SETTER(uint32_t, TsGraphicsSetImageCacheLimit), false, false, 0}, // imagecachelimit
    {kTsPropertyImageCacheUsage, false, kTsPropertyTypeUInt32, nullptr, TS_PROPERTY_GETTER(uint32_t, TsGraphicsGetImageCacheUsage), nullptr, false, false, 0}, // imagecacheusage
    {kTsPropertyAllowDatagramBroadcasts, false, kTsPropertyTypeBool, nullptr, TS_PROPERTY_GETTER(bool, TsNetworkGetAllowDatagramBroadcasts), TS_PROPERTY_SETTER(bool, TsNetworkSetAllowDatagramBroadcasts), false, false, 0}, // allowdatagrambroadcasts
    {kTsPropertyFillBack, false, kTsPropertyTypeAny, nullptr, TS_PROPERTY_GETTER(TsValueRef, TsInterfaceGetBrushBackColor), TS_PROPERTY_SETTER(TsValueRef, TsInterfaceSetBrushBackColor), false, false, 0}, // fillback
    {kTsPropertyPenBack, false, kTsPropertyTypeAny, nullptr, TS_PROPERTY_GETTER(TsValueRef, TsInterfaceGetPenBackColor), TS_PROPERTY_SETTER(TsValueRef, TsInterfaceSetPenBackColor), false, false, 0}, // penback
    {kTsPropertyBrushColor, false, kTsPropertyTypeCustom, &kTsInterfaceNamedColorTypeInfo, TS_PROPERTY_RECORD_GETTER(TsInterfaceNamedColor, TsInterfaceGetBrushColor), TS_PROPERTY_RECORD_SETTER(TsInterfaceNamedColor, TsInterfaceSetBrushColor), false, false, 0}, // brushcolor
    {kTsPropertyPenColor, false, kTsPropertyTypeCustom, &kTsInterfaceNamedColorTypeInfo, TS_PROPERTY_RECORD_GETTER(TsInterfaceNamedColor, TsInterfaceGetPenColor), TS_PROPERTY_RECORD_SETTER(TsInterfaceNamedColor, TsInterfaceSetPenColor), false, false, 0}, // pencolor
    {kTsPropertyBrushPattern, false, kTsPropertyTypeUInt16, nullptr, TS_PROPERTY_GETTER(uint32_t, TsInterfaceGetBrushPattern), TS_PROPERTY_SETTER(uint32_t, TsInterfaceSetBrushPattern), false, false, 0}, // brushpattern
    {kTsPropertyPenPattern, false, kTsPropertyTypeUInt16, nullptr, TS_PROPERTY_GETTER(uint32_t, TsInterfaceGetPenPattern), TS_PROPERTY_SETTER(uint32_t, TsInterfaceSetPenPattern), false, false, 0}, // penpattern
    {kTsPropertyShowFill, false, kTsPropertyTypeBool, nullptr, TS_PROPERTY_GETTER(bool, TsInterfaceGetFilled), TS_PROPERTY_SETTER(bool, TsInterfaceSetFilled), false, false, 0}, // filled
    {kTsPropertyPolySides, false, kTsPropertyTypeUInt16, nullptr, TS_PROPERTY_GETTER(uint32_t, TsInterfaceGetPolySides), TS_PROPERTY_SETTER(uint32_t, TsInterfaceSetPolySides), false, false, 0}, // polysides
    {kTsPropertyLineSize, false, kTsPropertyTypeUInt16, nullptr, TS_PROPERTY_GETTER(uint32_t, TsInterfaceGetLineSize), TS_PROPERTY_SETTER(uint32_t, TsInterfaceSetLineSize), false, false, 0}, // linesize
    {kTsPropertyPenWidth, false, kTsPropertyTypeUInt16, nullptr, TS_PROPERTY_GETTER(uint32_t, TsInterfaceGetLineSize), TS_PROPERTY_SETTER(uint32_t, TsInterfaceSetLineSize), false, false, 0}, // penwidth
    {kTsPropertyPenHeight, false, kTsPropertyTypeUInt16, nullptr, TS_PROPERTY_GETTER(uint32_t, TsInterfaceGetLineSize), TS_PROPERTY_SETTER(uint32_t, TsInterfaceSetLineSize), false, false, 0}, // penheight
    {kTsPropertyRoundHeight, false, kTsPropertyTypeUInt16, nullptr, TS_PROPERTY_GETTER(uint32_t, TsInterfaceGetRoundRadius), TS_PROPERTY_SETTER(uint32_t, TsInterfaceSetRoundRadius), false, false, 0}, // roundradius
    {kTsPropertyStartAngle, false, kTsPropertyTypeUInt16, nullptr, TS_PROPERTY_GETTER(uint32_t, TsInterfaceGetStartAngle), TS_PROPERTY_SETTER(uint32_t, TsInterfaceSetStartAngle), false, false, 0}, // startangle
    {kTsPropertyArcAngle, false, kTsPropertyTypeUInt16, nullptr, TS_PROPERTY_GETTER(uint32_t, TsInterfaceGetArcAngle), TS_PROPERTY_SETTER(uint32_t, TsInterfaceSetArcAngle), false, false, 0}, // arcangle
    {kTsPropertyRoundEnds, false, kTsPropertyTypeBool, nullptr, TS_PROPERTY_GETTER(bool, TsInterfaceGetRoundEnds), TS_PROPERTY_SETTER(bool, TsInterfaceSetRoundEnds), false, false, 0}, // roundends
    {kTsPropertyDashes, false, kTsPropertyTypeItemsOfUInt, nullptr, TS_PROPERTY_LIST_GETTER(uint32_t, uindex_t, TsInterfaceGetDashes), TS_PROPERTY_LIST_SETTER(uint32_t, uindex_t, TsInterfaceSetDashes), false, false, 0}, // dashes
    {kTsPropertyEditBackground, false, kTsPropertyTypeBool, nullptr, TS_PROPERTY_GETTER(bool, TsInterfaceGetEditBackground), TS_PROPERTY_SETTER(bool, TsInterfaceSetEditBackground), false, false, 0}, // editbackground
    {kTsPropertyLockScreen, false, kTsPropertyTypeBool, nullptr, TS_PROPERTY_GETTER(bool, TsInterfaceGetLockScreen), TS_PROPERTY_SETTER(bool, TsInterfaceSetLockScreen), false, false, 0}, // lockscreen
    {kTsPropertyRecentCards, false, kTsPropertyTypeString, nullptr, TS_PROPERTY_GETTER(TsStringRef, TsInterfaceGetRecentCards), nullptr, false, false, 0}, // recentcards
    {kTsPropertyRecentNames, false, kTsPropertyTypeString, nullptr, TS_PROPERTY_GETTER(TsStringRef, TsInterfaceGetRecentNames), nullptr, false, false, 0}, // recentnames
    {kTsPropertyTextAlign, false, kTsPropertyTypeAny, nullptr, TS_PROPERTY_GETTER(TsValueRef, TsLegacyGetTextAlign), nullptr, false, false, 0}, // textalign
    {kTsPropertyTextFont, false, kTsPropertyTypeAny, nullptr, TS_PROPERTY_GETTER(TsValueRef, TsLegacyGetTextFont), TS_PROPERTY_SETTER(TsValueRef, TsLegacySetTextFont), false, false, 0}, // textfont
    {kTsPropertyTextHeight, false, kTsPropertyTypeAny, nullptr, TS_PROPERTY_GETTER(TsValueRef, TsLegacyGetTextHeight), TS_PROPERTY_SETTER(TsValueRef, TsLegacySetTextHeight), false, false, 0}, // textheight
    {kTsPropertyTextSize, false, kTsPropertyTypeAny, nullptr, TS_PROPERTY_GETTER(TsValueRef, TsLegacyGetTextSize), TS_PROPERTY_SETTER(TsValueRef, TsLegacySetTextSize), false, false, 0}, // textsize
    {kTsPropertyTextStyle, false, kTsPropertyTypeAny, nullptr, TS_PROPERTY_GETTER(TsValueRef, TsLegacyGetTextStyle), TS_PROPERTY_SETTER(TsValueRef, TsLegacySetTextStyle), false, false, 0}, // textstyle
    {kTsPropertyPrintTextAlign, false, kTsPropertyTypeAny, nullptr, TS_PROPERTY_GETTER(TsValueRef, TsLegacyGetTextAlign), TS_PROPERTY_SETTER(TsValueRef, TsLegacySetTextAlign), false, false, 0}, // printtextalign
    {kTsPropertyPrintTextFont, false, kTsPropertyTypeAny, nullptr, TS_PROPERTY_GETTER(TsValueRef, TsLegacyGetTextFont), TS_PROPERTY_SETTER(TsValueRef, TsLegacySetTextFont), false, false, 0}, // printtextfont
    {kTsPropertyPrintTextHeight, false, kTsPropertyTypeAny, nullptr, TS_PROPERTY_GETTER(TsValueRef, TsLegacyGetTextHeight), TS_PROPERTY_SETTER(TsValueRef, TsLegacySetTextHeight), false, false, 0}, // printtextheight
    {kTsPropertyPrintTextSize, false, kTsPropertyTypeAny, nullptr, TS_PROPERTY_GETTER(TsValueRef, TsLegacyGetTextSize), TS_PROPERTY_SETTER(TsValueRef, TsLegacySetTextSize), false, false, 0}, // printtextsize
    {kTsPropertyPrintTextStyle, false, kTsPropertyTypeAny, nullptr, TS_PROPERTY_GETTER(TsValueRef, TsLegacyGetTextStyle), TS_PROPERTY_SETTER(TsValueRef, TsLegacySetTextStyle), false, false, 0}, // printtextstyle
    {kTsPropertyPlayDestination, false, kTsPropertyTypeEnum, &kTsInterfacePlayDestinationTypeInfo, TS_PROPERTY_GETTER(int32_t, TsMultimediaGetPlayDestination), TS_PROPERTY_SETTER(int32_t, TsMultimediaSetPlayDestination), false, false, 0}, // playdestination
    {kTsPropertyPlayLoudness, false, kTsPropertyTypeUInt16, nullptr, TS_PROPERTY_GETTER(uint32_t, TsMultimediaGetPlayLoudness), TS_PROPERTY_SETTER(uint32_t, TsMultimediaSetPlayLoudness), false, false, 0}, // playloudness
    {kTsPropertyStackFiles, false, kTsPropertyTypeString, nullptr, TS_PROPERTY_GETTER(TsStringRef, TsLegacyGetStackFiles), TS_PROPERTY_SETTER(TsStringRef, TsLegacySetStackFiles), false, false, 0}, // stackfiles
    {kTsPropertyMenuBar, false, kTsPropertyTypeString, nullptr, TS_PROPERTY_GETTER(TsStringRef, TsLegacyGetMenuBar), TS_PROPERTY_SETTER(TsStringRef, TsLegacySetMenuBar), false, false, 0}, // menubar
    {kTsPropertyEditMenus, false, kTsPropertyTypeBool, nullptr, TS_PROPERTY_GETTER(bool, TsLegacyGetEditMenus), TS_PROPERTY_SETTER(bool, TsLegacySetEditMenus), false, false, 0}, // editmenus
    {kTsPropertyBufferMode, false, kTsPropertyTypeString, nullptr, TS_PROPERTY_GETTER(TsStringRef, TsLegacyGetBufferMode), TS_PROPERTY_SETTER(TsStringRef, TsLegacySetBufferMode), false, false, 0}, // buffermode
    {kTsPropertyMultiEffect, false, kTsPropertyTypeBool, nullptr, TS_PROPERTY_GETTER(bool, TsLegacyGetMultiEffect), TS_PROPERTY_SETTER(bool, TsLegacySetMultiEffect), false, false, 0}, // multieffect
    {kTsPropertyUserLevel, false, kTsPropertyTypeUInt16, nullptr, TS_PROPERTY_GETTER(uint32_t, TsLegacyGetUserLevel), TS_PROPERTY_SETTER(uint32_t, TsLegacySetUserLevel), false, false, 0}, // userlevel
    {kTsPropertyUserModify, false, kTsPropertyTypeBool, nullptr, TS_PROPERTY_GETTER(bool, TsLegacyGetUserModify), TS_PROPERTY_SETTER(bool, TsLegacySetUserModify), false, false, 0}, // usermodify
    {kTsPropertyAccentColor, false, kTsPropertyTypeCustom, &kTsInterfaceNamedColorTypeInfo, TS_PROPERTY_RECORD_GETTER(TsInterfaceNamedColor, TsInterfaceGetAccentColor), TS_PROPERTY_RECORD_SETTER(TsInterfaceNamedColor, TsInterfaceSetAccentColor), false, false, 0}, // accentcolor
    {kTsPropertyHiliteColor, false, kTsPropertyTypeCustom, &kTsInterfaceNamedColorTypeInfo, TS_PROPERTY_RECORD_GETTER(TsInterfaceNamedColor, TsInterfaceGetHiliteColor), TS_PROPERTY_RECORD_SETTER(TsInterfaceNamedColor, TsInterfaceSetHiliteColor), false, false, 0}, // hilitecolor
    {kTsPropertyPaintCompression, false, kTsPropertyTypeEnum, &kTsInterfacePaintCompressionTypeInfo, TS_PROPERTY_GETTER(int32_t, TsInterfaceGetPaintCompression), TS_PROPERTY_SETTER(int32_t, TsInterfaceSetPaintCompression), false, false, 0}, // paintcompression
    {kTsPropertyLinkColor, false, kTsPropertyTypeCustom, &kTsInterfaceNamedColorTypeInfo, TS_PROPERTY_RECORD_GETTER(TsInterfaceNamedColor, TsInterfaceGetLinkColor), TS_PROPERTY_RECORD_SETTER(TsInterfaceNamedColor, TsInterfaceSetLinkColor), false, false, 0}, // linkcolor
    {kTsPropertyLinkHiliteColor, false, kTsPropertyTypeCustom, &kTsInterfaceNamedColorTypeInfo, TS_PROPERTY_RECORD_GETTER(TsInterfaceNamedColor, TsInterfaceGetLinkHiliteColor), TS_PROPERTY_RECORD_SETTER(TsInterfaceNamedColor, TsInterfaceSetLinkHiliteColor), false, false, 0}, // linkhilitecolor
    {kTsPropertyLinkVisitedColor, false, kTsPropertyTypeCustom, &kTsInterfaceNamedColorTypeInfo, TS_PROPERTY_RECORD_GETTER(TsInterfaceNamedColor, TsInterfaceGetLinkVisitedColor), TS_PROPERTY_RECORD_SETTER(TsInterfaceNamedColor, TsInterfaceSetLinkVisitedColor), false, false, 0}, // linkvisitedcolor
    {kTsPropertyUnderlineLinks, false, kTsPropertyTypeBool, nullptr, TS_PROPERTY_GETTER(bool, TsInterfaceGetUnderlineLinks), TS_PROPERTY_SETTER(bool, TsInterfaceSetUnderlineLinks), false, false, 0}, // underlinelinks
    {kTsPropertySelectGroupedControls, false, kTsPropertyTypeBool, nullptr, TS_PROPERTY_GETTER(bool, TsInterfaceGetSelectGroupedControls), TS_PROPERTY_SETTER(bool, TsInterfaceSetSelectGroupedControls), false, false, 0}, // selectgroupedcontrols
    {kTsPropertyIcon, false, kTsPropertyTypeUInt32, nullptr, TS_PROPERTY_GETTER(uint32_t, TsInterfaceGetIcon), TS_PROPERTY_SETTER(uint32_t, TsInterfaceSetIcon), false, false, 0}, // icon
    {kTsPropertyShowInvisibles, false, kTsPropertyTypeBool, nullptr, TS_PROPERTY_GETTER(bool, TsInterfaceGetShowInvisibles), TS_PROPERTY_SETTER(bool, TsInterfaceSetShowInvisibles), false, false, 0}, // showinvisibles
    {kTsPropertyUrlResponse, false, kTsPropertyTypeString, nullptr, TS_PROPERTY_GETTER(TsStringRef, TsNetworkGetUrlResponse), nullptr, false, false, 0}, // urlresponse
    {kTsPropertyFtpProxy, false, kTsPropertyTypeString, nullptr, TS_PROPERTY_GETTER(TsStringRef, TsNetworkGetFtpProxy), TS_PROPERTY_SETTER(TsStringRef, TsNetworkSetFtpProxy), false, false, 0}, // ftpproxy
    {kTsPropertyHttpProxy, false, kTsPropertyTypeString, nullptr, TS_PROPERTY_GETTER(TsStringRef, TsNetworkGetHttpProxy), TS_PROPERTY_SETTER(TsStringRef, TsNetworkSetHttpProxy), false, false, 0}, // httpproxy
    {kTsPropertyHttpHeaders, false, kTsPropertyTypeString, nullptr, TS_PROPERTY_GETTER(TsStringRef, TsNetworkGetHttpHeaders), TS_PROPERTY_SETTER(TsStringRef, TsNetworkSetHttpHeaders), false, false, 0}, // httpheaders
    {kTsPropertySocketTimeoutInterval, false, kTsPropertyTypeDouble, nullptr, TS_PROPERTY_GETTER(double, TsNetworkGetSocketTimeout), TS_PROPERTY_SETTER(double, TsNetworkSetSocketTimeout), false, false, 0}, // sockettimeoutinterval
    {kTsPropertySecureMode, false, kTsPropertyTypeBool, nullptr, TS_PROPERTY_GETTER(bool, TsEngineGetSecureMode), TS_PROPERTY_SETTER(bool, TsEngineSetSecureMode), false, false, 0}, // securemode
    {kTsPropertySecurityCategories, false, kTsPropertyTypeSet, &kTsEngineSecurityCategoriesTypeInfo, TS_PROPERTY_GETTER(uint32_t, TsEngineGetSecurityCategories), nullptr, false, false, 0}, // securitycategories
    {kTsPropertySecurityPermissions, false, kTsPropertyTypeSet, &kTsEngineSecurityCategoriesTypeInfo, TS_PROPERTY_GETTER(uint32_t, TsEngineGetSecurityPermissions), TS_PROPERTY_SETTER(uint32_t, TsEngineSetSecurityPermissions), false, false, 0}, // securitypermissions
    {kTsPropertySerialControlString, false, kTsPropertyTypeString, nullptr, TS_PROPERTY_GETTER(TsStringRef, TsFilesGetSerialControlString), TS_PROPERTY_SETTER(TsStringRef, TsFilesSetSerialControlString), false, false, 0}, // serialcontrolstring
    {kTsPropertyHideConsoleWindows, false, kTsPropertyTypeBool, nullptr, TS_PROPERTY_GETTER(bool, TsFilesGetHideConsoleWindows), TS_PROPERTY_SETTER(bool, TsFilesSetHideConsoleWindows), false, false, 0}, // hideconsolewindows
    {kTsPropertyRandomSeed, false, kTsPropertyTypeInt32, nullptr, TS_PROPERTY_GETTER(int32_t, TsMathGetRandomSeed), TS_PROPERTY_SETTER(int32_t, TsMathSetRandomSeed), false, false, 0}, // randomseed
    {kTsPropertyLockCursor, false, kTsPropertyTypeBool, nullptr, TS_PROPERTY_GETTER(bool, TsInterfaceGetLockCursor), TS_PROPERTY_SETTER(bool, TsInterfaceSetLockCursor), false, false, 0}, // lockcursor
    {kTsPropertyLockErrorDialogs, false, kTsPropertyTypeBool, nullptr, TS_PROPERTY_GETTER(bool, TsInterfaceGetLockErrors), TS_PROPERTY_SETTER(bool, TsInterfaceSetLockErrors), false, false, 0}, // lockerrordialogs
    {kTsPropertyLockMenus, false, kTsPropertyTypeBool, nullptr, TS_PROPERTY_GETTER(bool, TsInterfaceGetLockMenus), TS_PROPERTY_SETTER(bool, TsInterfaceSetLockMenus), false, false, 0}, // lockmenus
    {kTsPropertyLockMessages, false, kTsPropertyTypeBool, nullptr, TS_PROPERTY_GETTER(bool, TsInterfaceGetLockMessages), TS_PROPERTY_SETTER(bool, TsInterfaceSetLockMessages), false, false, 0}, // lockmessages
    {kTsPropertyLockMoves, false, kTsPropertyTypeBool, nullptr, TS_PROPERTY_GETTER(bool, TsInterfaceGetLockMoves), TS_PROPERTY_SETTER(bool, TsInterfaceSetLockMoves), false, false, 0}, // lockmoves
    {kTsPropertyLockRecent, false, kTsPropertyTypeBool, nullptr, TS_PROPERTY_GETTER(bool, TsInterfaceGetLockRecent), TS_PROPERTY_SETTER(bool, TsInterfaceSetLockRecent), false, false, 0}, // lockrecent
    {kTsPropertyDefaultMenubar, false, kTsPropertyTypeName, nullptr, TS_PROPERTY_GETTER(TsNameRef, TsInterfaceGetDefaultMenubar), TS_PROPERTY_SETTER(TsNameRef, TsInterfaceSetDefaultMenubar), false, false, 0}, // defaultmenubar
    {kTsPropertyStackFileVersion, false, kTsPropertyTypeCustom, &kTsInterfaceStackFileVersionTypeInfo, TS_PROPERTY_RECORD_GETTER(TsInterfaceStackFileVersion, TsInterfaceGetStackFileVersion), TS_PROPERTY_RECORD_SETTER(TsInterfaceStackFileVersion, TsInterfaceSetStackFileVersion), false, false, 0}, // stackfileversion
    {kTsPropertyDefaultStack, false, kTsPropertyTypeString, nullptr, TS_PROPERTY_GETTER(TsStringRef, TsInterfaceGetDefaultStack), TS_PROPERTY_SETTER(TsStringRef, TsInterfaceSetDefaultStack), false, false, 0}, // defaultstack
    {kTsPropertyDefaultCursor, false, kTsPropertyTypeUInt32, nullptr, TS_PROPERTY_GETTER(uint32_t, TsInterfaceGetDefaultCursor), TS_PROPERTY_SETTER(uint32_t, TsInterfaceSetDefaultCursor), false, false, 0}, // defaultcursor
    {kTsPropertyCursor, false, kTsPropertyTypeUInt32, nullptr, TS_PROPERTY_GETTER(uint32_t, TsInterfaceGetCursor), TS_PROPERTY_SETTER(uint32_t, TsInterfaceSetCursor), false, false, 0}, // cursor
    {kTsPropertyTwelveHourTime, false, kTsPropertyTypeBool, nullptr, TS_PROPERTY_GETTER(bool, TsDateTimeGetTwelveTime), TS_PROPERTY_SETTER(bool, TsDateTimeSetTwelveTime), false, false, 0}, // twelvehourtime
    {kTsPropertyQTIdleRate, false, kTsPropertyTypeUInt16, nullptr, TS_PROPERTY_GETTER(uint32_t, TsMultimediaGetQtIdleRate), TS_PROPERTY_SETTER(uint32_t, TsMultimediaSetQtIdleRate), false, false, 0}, // qtidlerate
    {kTsPropertyDontUseQT, false, kTsPropertyTypeBool, nullptr, TS_PROPERTY_GETTER(bool, TsMultimediaGetDontUseQt), TS_PROPERTY_SETTER(bool, TsMultimediaSetDontUseQt), false, false, 0}, // dontuseqt
    {kTsPropertyDontUseQTEffects, false, kTsPropertyTypeBool, nullptr, TS_PROPERTY_GETTER(bool, TsMultimediaGetDontUseQtEffects), TS_PROPERTY_SETTER(bool, TsMultimediaSetDontUseQtEffects), false, false, 0}, // dontuseqteffects
    {kTsPropertyRecursionLimit, false, kTsPropertyTypeUInt16, nullptr, TS_PROPERTY_GETTER(uint32_t, TsEngineGetRecursionLimit), TS_PROPERTY_SETTER(uint32_t, TsEngineSetRecursionLimit), false, false, 0}, // recursionlimit
    {kTsPropertyIdleRate, false, kTsPropertyTypeUInt16, nullptr, TS_PROPERTY_GETTER(uint32_t, TsInterfaceGetIdleRate), TS_PROPERTY_SETTER(uint32_t, TsInterfaceSetIdleRate), false, false, 0}, // idlerate
    {kTsPropertyIdleTicks, false, kTsPropertyTypeUInt16, nullptr, TS_PROPERTY_GETTER(uint32_t, TsInterfaceGetIdleTicks), TS_PROPERTY_SETTER(uint32_t, TsInterfaceSetIdleTicks), false, false, 0}, // idleticks
    {kTsPropertyBlinkRate, false, kTsPropertyTypeUInt16, nullptr, TS_PROPERTY_GETTER(uint32_t, TsInterfaceGetBlinkRate), TS_PROPERTY_SETTER(uint32_t, TsInterfaceSetBlinkRate), false, false, 0}, // blinkrate
    {kTsPropertyRepeatRate, false, kTsPropertyTypeUInt16, nullptr, TS_PROPERTY_GETTER(uint32_t, TsInterfaceGetRepeatRate), TS_PROPERTY_SETTER(uint32_t, TsInterfaceSetRepeatRate), false, false, 0}, // repeatrate
    {kTsPropertyRepeatDelay, false, kTsPropertyTypeUInt16, nullptr, TS_PROPERTY_GETTER(uint32_t, TsInterfaceGetRepeatDelay), TS_PROPERTY_SETTER(uint32_t, TsInterfaceSetRepeatDelay), false, false, 0}, // repeatdelay
    {kTsPropertyTypingRate, false, kTsPropertyTypeUInt16, nullptr, TS_PROPERTY_GETTER(uint32_t, TsInterfaceGetTypeRate), TS_PROPERTY_SETTER(uint32_t, TsInterfaceSetTypeRate), false, false, 0}, // typingrate
    {kTsPropertySyncRate, false, kTsPropertyTypeUInt16, nullptr, TS_PROPERTY_GETTER(uint32_t, TsInterfaceGetSyncRate), TS_PROPERTY_SETTER(uint32_t, TsInterfaceSetSyncRate), false, false, 0}, // syncrate
    {kTsPropertyEffectRate, false, kTsPropertyTypeUInt16, nullptr, TS_PROPERTY_GETTER(uint32_t, TsInterfaceGetEffectRate), TS_PROPERTY_SETTER(uint32_t, TsInterfaceSetEffectRate), false, false, 0}, // effectrate
    {kTsPropertyDoubleClickDelta, false, kTsPropertyTypeUInt16, nullptr, TS_PROPERTY_GETTER(uint32_t, TsInterfaceGetDoubleDelta), TS_PROPERTY_SETTER(uint32_t, TsInterfaceSetDoubleDelta), false, false, 0}, // doubleclickdelta
    {kTsPropertyDoubleClickInterval, false, kTsPropertyTypeUInt16, nullptr, TS_PROPERTY_GETTER(uint32_t, TsInterfaceGetDoubleTime), TS_PROPERTY_SETTER(uint32_t, TsInterfaceSetDoubleTime), false, false, 0}, // doubleclickinterval
    {kTsPropertyTooltipDelay, false, kTsPropertyTypeUInt16, nullptr, TS_PROPERTY_GETTER(uint32_t, TsInterfaceGetTooltipDelay), TS_PROPERTY_SETTER(uint32_t, TsInterfaceSetTooltipDelay), false, false, 0}, // tooltipdelay
    {kTsPropertyLongWindowTitles, false, kTsPropertyTypeBool, nullptr, TS_PROPERTY_GETTER(bool, TsLegacyGetLongWindowTitles), TS_PROPERTY_SETTER(bool, TsLegacySetLongWindowTitles), false, false, 0}, // longwindowtitles
    {kTsPropertyBlindTyping, false, kTsPropertyTypeBool, nullptr, TS_PROPERTY_GETTER(bool, TsLegacyGetBlindTyping), TS_PROPERTY_SETTER(bool, TsLegacySetBlindTyping), false, false, 0}, // blindtyping
    {kTsPropertyPowerKeys, false, kTsPropertyTypeBool, nullptr, TS_PROPERTY_GETTER(bool, TsLegacyGetPowerKeys), TS_PROPERTY_SETTER(bool, TsLegacySetPowerKeys), false, false, 0}, // powerkeys
    {kTsPropertyTextArrows, false, kTsPropertyTypeBool, nullptr, TS_PROPERTY_GETTER(bool, TsLegacyGetTextArrows), TS_PROPERTY_SETTER(bool, TsLegacySetTextArrows), false, false, 0}, // textarrows
    {kTsPropertyScreenNoPixmaps, false, kTsPropertyTypeBool, nullptr, TS_PROPERTY_GETTER(bool, TsLegacyGetNoPixmaps), TS_PROPERTY_SETTER(bool, TsLegacySetNoPixmaps), false, false, 0}, // screennopixmaps
    {kTsPropertyLowResolutionTimers, false, kTsPropertyTypeBool, nullptr, TS_PROPERTY_GETTER(bool, TsLegacyGetLowResolutionTimers), TS_PROPERTY_SETTER(bool, TsLegacySetLowResolutionTimers), false, false, 0}, // lowresolutiontimers
    {kTsPropertyColormap, false, kTsPropertyTypeString, nullptr, TS_PROPERTY_GETTER(TsStringRef, TsLegacyGetColormap), TS_PROPERTY_SETTER(TsStringRef, TsLegacySetColormap), false, false, 0}, // colormap
    {kTsPropertyNavigationArrows, false, kTsPropertyTypeBool, nullptr, TS_PROPERTY_GETTER(bool, TsInterfaceGetNavigationArrows), TS_PROPERTY_SETTER(bool, TsInterfaceSetNavigationArrows), false, false, 0}, // navigationarrows
    {kTsPropertyExtendKey, false, kTsPropertyTypeUInt16, nullptr, TS_PROPERTY_GETTER(uint32_t, TsInterfaceGetExtendKey), TS_PROPERTY_SETTER(uint32_t, TsInterfaceSetExtendKey), false, false, 0}, // extendkey
    {kTsPropertyPointerFocus, false, kTsPropertyTypeBool, nullptr, TS_PROPERTY_GETTER(bool, TsInterfaceGetPointerFocus), TS_PROPERTY_SETTER(bool, TsInterfaceSetPointerFocus), false, false, 0}, // pointerfocus
    {kTsPropertyEmacsKeyBindings, false, kTsPropertyTypeBool, nullptr, TS_PROPERTY_GETTER(bool, TsInterfaceGetEmacsKeyBindings), TS_PROPERTY_SETTER(bool, TsInterfaceSetEmacsKeyBindings), false, false, 0}, // emacskeybindings
    {kTsPropertyRaiseMenus, false, kTsPropertyTypeBool, nullptr, TS_PROPERTY_GETTER(bool, TsInterfaceGetRaiseMenus), TS_PROPERTY_SETTER(bool, TsInterfaceSetRaiseMenus), false, false, 0}, // raisemenus
    {kTsPropertyActivatePalettes, false, kTsPropertyTypeBool, nullptr, TS_PROPERTY_GETTER(bool, TsInterfaceGetActivatePalettes), TS_PROPERTY_SETTER(bool, TsInterfaceSetActivatePalettes), false, false, 0}, // activatepalettes
    {kTsPropertyHidePalettes, false, kTsPropertyTypeBool, nullptr, TS_PROPERTY_GETTER(bool, TsInterfaceGetHidePalettes), TS_PROPERTY_SETTER(bool, TsInterfaceSetHidePalettes), false, false, 0}, // hidepalettes
    {kTsPropertyRaisePalettes, false, kTsPropertyTypeBool, nullptr, TS_PROPERTY_GETTER(bool, TsInterfaceGetRaisePalettes), TS_PROPERTY_SETTER(bool, TsInterfaceSetRaisePalettes), false, false, 0}, // raisepalettes
    {kTsPropertyRaiseWindows, false, kTsPropertyTypeBool, nullptr, TS_PROPERTY_GETTER(bool, TsInterfaceGetRaiseWindows), TS_PROPERTY_SETTER(bool, TsInterfaceSetRaiseWindows), false, false, 0}, // raisewindows
    {kTsPropertyHideBackdrop, false, kTsPropertyTypeBool, nullptr, TS_PROPERTY_GETTER(bool, TsInterfaceGetHideBackdrop), TS_PROPERTY_SETTER(bool, TsInterfaceSetHideBackdrop), false, false, 0}, // hidebackdrop
    {kTsPropertyDontUseNS, false, kTsPropertyTypeBool, nullptr, TS_PROPERTY_GETTER(bool, TsInterfaceGetDontUseNavigationServices), TS_PROPERTY_SETTER(bool, TsInterfaceSetDontUseNavigationServices), false, false, 0}, // dontusens
    {kTsPropertyProportionalThumbs, false, kTsPropertyTypeBool, nullptr, TS_PROPERTY_GETTER(bool, TsInterfaceGetProportionalThumbs), TS_PROPERTY_SETTER(bool, TsInterfaceSetProportionalThumbs), false, false, 0}, // proportionalthumbs
    {kTsPropertyScreenSharedMemory, false, kTsPropertyTypeBool, nullptr, TS_PROPERTY_GETTER(bool, TsInterfaceGetSharedMemory), TS_PROPERTY_SETTER(bool, TsInterfaceSetSharedMemory), false, false, 0}, // screensharedmemory
    {kTsPropertyScreenGamma, false, kTsPropertyTypeDouble, nullptr, TS_PROPERTY_GETTER(double, TsInterfaceGetScreenGamma), TS_PROPERTY_SETTER(double, TsInterfaceSetScreenGamma), false, false, 0}, // screengamma
    {kTsPropertySelectionMode, false, kTsPropertyTypeEnum, &kTsInterfaceSelectionModeTypeInfo, TS_PROPERTY_GETTER(int32_t, TsInterfaceGetSelectionMode), TS_PROPERTY_SETTER(int32_t, TsInterfaceSetSelectionMode), false, false, 0}, // selectionmode
    {kTsPropertySelectionHandleColor, false, kTsPropertyTypeCustom, &kTsInterfaceNamedColorTypeInfo, TS_PROPERTY_RECORD_GETTER(TsInterfaceNamedColor, TsInterfaceGetSelectionHandleColor), TS_PROPERTY_RECORD_SETTER(TsInterfaceNamedColor, TsInterfaceSetSelectionHandleColor), false, false, 0}, // selectionhandlecolor
    {kTsPropertyWindowBoundingRect, false, kTsPropertyTypeRectangle, nullptr, TS_PROPERTY_GETTER(TsRectangle, TsInterfaceGetWindowBoundingRect), TS_PROPERTY_SETTER(TsRectangle, TsInterfaceSetWindowBoundingRect), false, false, 0}, // windowboundingrect
    {kTsPropertyJpegQuality, false, kTsPropertyTypeUInt16, nullptr, TS_PROPERTY_GETTER(uint32_t, TsInterfaceGetJpegQuality), TS_PROPERTY_SETTER(uint32_t, TsInterfaceSetJpegQuality), false, false, 0}, // jpegquality
    {kTsPropertyRelayerGroupedControls, false, kTsPropertyTypeBool, nullptr, TS_PROPERTY_GETTER(bool, TsInterfaceGetRelayerGroupedControls), TS_PROPERTY_SETTER(bool, TsInterfaceSetRelayerGroupedControls), false, false, 0}, // relayergroupedcontrols
    {kTsPropertyScreenVCSharedMemory, false, kTsPropertyTypeBool, nullptr, TS_PROPERTY_GETTER(bool, TsLegacyGetVcSharedMemory), TS_PROPERTY_SETTER(bool, TsLegacySetVcSharedMemory), false, false, 0}, // screenvcsharedmemory
    {kTsPropertyVideoClipPlayer, false, kTsPropertyTypeString, nullptr, TS_PROPERTY_GETTER(TsStringRef, TsLegacyGetVcPlayer), TS_PROPERTY_SETTER(TsStringRef, TsLegacySetVcPlayer), false, false, 0}, // vcplayer
    {kTsPropertySoundChannel, false, kTsPropertyTypeUInt16, nullptr, TS_PROPERTY_GETTER(uint32_t, TsLegacyGetSoundChannel), TS_PROPERTY_SETTER(uint32_t, TsLegacySetSoundChannel), false, false, 0}, // soundchannel
    {kTsPropertyMultiple, false, kTsPropertyTypeBool, nullptr, TS_PROPERTY_GETTER(bool, TsLegacyGetMultiple), TS_PROPERTY_SETTER(bool, TsLegacySetMultiple), false, false, 0}, // multiple
    {kTsPropertyMultiSpace, false, kTsPropertyTypeUInt16, nullptr, TS_PROPERTY_GETTER(uint32_t, TsLegacyGetMultiSpace), TS_PROPERTY_SETTER(uint32_t, TsLegacySetMultiSpace), false, false, 0}, // multispace
    {kTsPropertyAddress, false, kTsPropertyTypeString, nullptr, TS_PROPERTY_GETTER(TsStringRef, TsEngineGetAddress), nullptr, false, false, 0}, // address
    {kTsPropertyStacksInUse, false, kTsPropertyTypeString, nullptr, TS_PROPERTY_GETTER(TsStringRef, TsEngineGetStacksInUse), nullptr, false, false, 0}, // stacksinuse
    {kTsPropertyFontFilesInUse, false, kTsPropertyTypeLinesOfString, nullptr, TS_PROPERTY_LIST_GETTER(TsStringRef, uindex_t, TsTextGetFontfilesInUse), nullptr, false, false, 0}, // fontfilesinuse
    {kTsPropertyShellCommand, false, kTsPropertyTypeString, nullptr, TS_PROPERTY_GETTER(TsStringRef, TsFilesGetShellCommand), TS_PROPERTY_SETTER(TsStringRef, TsFilesSetShellCommand), false, false, 0}, // shellcommand
    {kTsPropertyDefaultFolder, false, kTsPropertyTypeString, nullptr, TS_PROPERTY_GETTER(TsStringRef, TsFilesGetCurrentFolder), TS_PROPERTY_SETTER(TsStringRef, TsFilesSetCurrentFolder), false, false, 0}, // defaultfolder
    {kTsPropertyEngine, false, kTsPropertyTypeString, nullptr, TS_PROPERTY_GETTER(TsStringRef, TsFilesGetEngineFolder), nullptr, false, false, 0}, // engine
    {kTsPropertyHome, false, kTsPropertyTypeString, nullptr, TS_PROPERTY_GETTER(TsStringRef, TsFilesGetHomeFolder), nullptr, false, false, 0}, // home
    {kTsPropertyDocuments, false, kTsPropertyTypeString, nullptr, TS_PROPERTY_GETTER(TsStringRef, TsFilesGetDocumentsFolder), nullptr, false, false, 0}, // documents
    {kTsPropertyDesktop, false, kTsPropertyTypeString, nullptr, TS_PROPERTY_GETTER(TsStringRef, TsFilesGetDesktopFolder), nullptr, false, false, 0}, // desktop
    {kTsPropertyTemporary, false, kTsPropertyTypeString, nullptr, TS_PROPERTY_GETTER(TsStringRef, TsFilesGetTemporaryFolder), nullptr, false, false, 0}, // temporary
    {kTsPropertyRecording, false, kTsPropertyTypeBool, nullptr, TS_PROPERTY_GETTER(bool, TsMultimediaGetRecording), TS_PROPERTY_SETTER(bool, TsMultimediaSetRecording), false, false, 0}, // recording
    {kTsPropertySslCertificates, false, kTsPropertyTypeString, nullptr, TS_PROPERTY_GETTER(TsStringRef, TsSecurityGetSslCertificates), TS_PROPERTY_SETTER(TsStringRef, TsSecuritySetSslCertificates), false, false, 0}, // sslcertificates
    {kTsPropertyTraceAbort, false, kTsPropertyTypeBool, nullptr, TS_PROPERTY_GETTER(bool, TsDebuggingGetTraceAbort), TS_PROPERTY_SETTER(bool, TsDebuggingSetTraceAbort), false, false, 0}, // traceabort
    {kTsPropertyTraceDelay, false, kTsPropertyTypeUInt16, nullptr, TS_PROPERTY_GETTER(uint32_t, TsDebuggingGetTraceDelay), TS_PROPERTY_SETTER(uint32_t, TsDebuggingSetTraceDelay), false, false, 0}, // tracedelay
    {kTsPropertyTraceReturn, false, kTsPropertyTypeBool, nullptr, TS_PROPERTY_GETTER(bool, TsDebuggingGetTraceReturn), TS_PROPERTY_SETTER(bool, TsDebuggingSetTraceReturn), false, false, 0}, // tracereturn
    {kTsPropertyTraceStack, false, kTsPropertyTypeString, nullptr, TS_PROPERTY_GETTER(TsStringRef, TsDebuggingGetTraceStack), TS_PROPERTY_SETTER(TsStringRef, TsDebuggingSetTraceStack), false, false, 0}, // tracestack
    {kTsPropertyTraceUntil, false, kTsPropertyTypeUInt16, nullptr, TS_PROPERTY_GETTER(uint32_t, TsDebuggingGetTraceUntil), TS_PROPERTY_SETTER(uint32_t, TsDebuggingSetTraceUntil), false, false, 0}, // traceuntil
    {kTsPropertyMessageMessages, false, kTsPropertyTypeBool, nullptr, TS_PROPERTY_GETTER(bool, TsDebuggingGetMessageMessages), TS_PROPERTY_SETTER(bool, TsDebuggingSetMessageMessages), false, false, 0}, // messagemessages
    {kTsPropertyCentered, false, kTsPropertyTypeBool, nullptr, TS_PROPERTY_GETTER(bool, TsInterfaceGetCentered), TS_PROPERTY_SETTER(bool, TsInterfaceSetCentered), false, false, 0}, // centered
    {kTsPropertyGrid, false, kTsPropertyTypeBool, nullptr, TS_PROPERTY_GETTER(bool, TsInterfaceGetGrid), TS_PROPERTY_SETTER(bool, TsInterfaceSetGrid), false, false, 0}, // grid
    {kTsPropertyGridSize, false, kTsPropertyTypeUInt16, nullptr, TS_PROPERTY_GETTER(uint32_t, TsInterfaceGetGridSize), TS_PROPERTY_SETTER(uint32_t, TsInterfaceSetGridSize), false, false, 0}, // gridsize
    {kTsPropertySlices, false, kTsPropertyTypeUInt16, nullptr, TS_PROPERTY_GETTER(uint32_t, TsInterfaceGetSlices), TS_PROPERTY_SETTER(uint32_t, TsInterfaceSetSlices), false, false, 0}, // slices
    {kTsPropertyBeepLoudness, false, kTsPropertyTypeInt16, nullptr, TS_PROPERTY_GETTER(int32_t, TsInterfaceGetBeepLoudness), TS_PROPERTY_SETTER(int32_t, TsInterfaceSetBeepLoudness), false, false, 0}, // beeploudness
    {kTsPropertyBeepPitch, false, kTsPropertyTypeInt16, nullptr, TS_PROPERTY_GETTER(int32_t, TsInterfaceGetBeepPitch), TS_PROPERTY_SETTER(int32_t, TsInterfaceSetBeepPitch), false, false, 0}, // beeppitch
    {kTsPropertyBeepDuration, false, kTsPropertyTypeInt16, nullptr, TS_PROPERTY_GETTER(int32_t, TsInterfaceGetBeepDuration), TS_PROPERTY_SETTER(int32_t, TsInterfaceSetBeepDuration), false, false, 0}, // beepduration
    {kTsPropertyBeepSound, false, kTsPropertyTypeString, nullptr, TS_PROPERTY_GETTER(TsStringRef, TsInterfaceGetBeepSound), TS_PROPERTY_SETTER(TsStringRef, TsInterfaceSetBeepSound), false, false, 0}, // beepsound
    {kTsPropertyTool, false, kTsPropertyTypeString, nullptr, TS_PROPERTY_GETTER(TsStringRef, TsInterfaceGetTool), TS_PROPERTY_SETTER(TsStringRef, TsInterfaceSetTool), false, false, 0}, // tool
    {kTsPropertyBrush, false, kTsPropertyTypeUInt16, nullptr, TS_PROPERTY_GETTER(uint32_t, TsInterfaceGetBrush), TS_PROPERTY_SETTER(uint32_t, TsInterfaceSetBrush), false, false, 0}, // brush
    {kTsPropertyEraser, false, kTsPropertyTypeUInt16, nullptr, TS_PROPERTY_GETTER(uint32_t, TsInterfaceGetEraser), TS_PROPERTY_SETTER(uint32_t, TsInterfaceSetEraser), false, false, 0}, // eraser
    {kTsPropertySpray, false, kTsPropertyTypeUInt16, nullptr, TS_PROPERTY_GETTER(uint32_t, TsInterfaceGetSpray), TS_PROPERTY_SETTER(uint32_t, TsInterfaceSetSpray), false, false, 0}, // spray
    {kTsPropertyDefaultNetworkInterface, false, kTsPropertyTypeString, nullptr, TS_PROPERTY_GETTER(TsStringRef, TsNetworkGetDefaultNetworkInterface), TS_PROPERTY_SETTER(TsStringRef, TsNetworkSetDefaultNetworkInterface), false, false, 0}, // defaultnetworkinterface
    {kTsPropertyNetworkInterfaces, false, kTsPropertyTypeString, nullptr, TS_PROPERTY_GETTER(TsStringRef, TsNetworkGetNetworkInterfaces), nullptr, false, false, 0}, // networkinterfaces
    {kTsPropertyDebugContext, false, kTsPropertyTypeString, nullptr, TS_PROPERTY_GETTER(TsStringRef, TsDebuggingGetDebugContext), TS_PROPERTY_SETTER(TsStringRef, TsDebuggingSetDebugContext), false, false, 0}, // debugcontext
    {kTsPropertyExecutionContexts, false, kTsPropertyTypeString, nullptr, TS_PROPERTY_GETTER(TsStringRef, TsDebuggingGetExecutionContexts), nullptr, false, false, 0}, // executioncontexts
    {kTsPropertyBreakpoints, false, kTsPropertyTypeString, nullptr, TS_PROPERTY_GETTER(TsStringRef, TsDebuggingGetBreakpoints), TS_PROPERTY_SETTER(TsStringRef, TsDebuggingSetBreakpoints), false, false, 0}, // breakpoints
    {kTsPropertyWatchedVariables, false, kTsPropertyTypeString, nullptr, TS_PROPERTY_GETTER(TsStringRef, TsDebuggingGetWatchedVariables), TS_PROPERTY_SETTER(TsStringRef, TsDebuggingSetWatchedVariables), false, false, 0}, // watchedvariables
    {kTsPropertyClipboardData, false, kTsPropertyTypeAny, nullptr, TS_PROPERTY_ARRAY_GETTER(TsValueRef, TsPasteboardGetClipboardData), TS_PROPERTY_ARRAY_SETTER(TsValueRef, TsPasteboardSetClipboardData), false, true, 0}, // clipboarddata
    {kTsPropertyDragData, false, kTsPropertyTypeAny, nullptr, TS_PROPERTY_ARRAY_GETTER(TsValueRef, TsPasteboardGetDragData), TS_PROPERTY_ARRAY_SETTER(TsValueRef, TsPasteboardSetDragData), false, true, 0}, // dragdata
    {kTsPropertyClipboardData, false, kTsPropertyTypeAny, nullptr, TS_PROPERTY_GETTER(TsValueRef, TsPasteboardGetClipboardTextData), TS_PROPERTY_SETTER(TsValueRef, TsPasteboardSetClipboardTextData), false, false, 0}, // clipboarddata
    {kTsPropertyDragData, false, kTsPropertyTypeAny, nullptr, TS_PROPERTY_GETTER(TsValueRef, TsPasteboardGetDragTextData), TS_PROPERTY_SETTER(TsValueRef, TsPasteboardSetDragTextData), false, false, 0}, // dragdata
    {kTsPropertyColorDialogColors, false, kTsPropertyTypeLinesOfString, nullptr, TS_PROPERTY_LIST_GETTER(TsStringRef, uindex_t, TsDialogGetColorDialogColors), TS_PROPERTY_LIST_SETTER(TsStringRef, uindex_t, TsDialogSetColorDialogColors), false, false, 0}, // colordialogcolors
    {kTsPropertyPixelScale, false, kTsPropertyTypeDouble, nullptr, TS_PROPERTY_GETTER(double, TsInterfaceGetPixelScale), TS_PROPERTY_SETTER(double, TsInterfaceSetPixelScale), false, false, 0}, // pixelscale
    {kTsPropertySystemPixelScale, false, kTsPropertyTypeDouble, nullptr, TS_PROPERTY_GETTER(double, TsInterfaceGetSystemPixelScale), nullptr, false, false, 0}, // systempixelscale
    {kTsPropertyMoveSpeed, false, kTsPropertyTypeUInt16, nullptr, TS_PROPERTY_GETTER(uint32_t, TsInterfaceGetMoveSpeed), TS_PROPERTY_SETTER(uint32_t, TsInterfaceSetMoveSpeed), false, false, 0}, // movespeed
    {kTsPropertyDragSpeed, false, kTsPropertyTypeUInt16, nullptr, TS_PROPERTY_GETTER(uint32_t, TsInterfaceGetDragSpeed), TS_PROPERTY_SETTER(uint32_t, TsInterfaceSetDragSpeed), false, false, 0}, // dragspeed
    {kTsPropertyUsePixelScaling, false, kTsPropertyTypeBool, nullptr, TS_PROPERTY_GETTER(bool, TsInterfaceGetUsePixelScaling), TS_PROPERTY_SETTER(bool, TsInterfaceSetUsePixelScaling), false, false, 0}, // usepixelscaling
    {kTsPropertyScreenPixelScale, false, kTsPropertyTypeDouble, nullptr, TS_PROPERTY_GETTER(double, TsInterfaceGetScreenPixelScale), nullptr, false, false, 0}, // screenpixelscale
    {kTsPropertyScreenPixelScales, false, kTsPropertyTypeLinesOfDouble, nullptr, TS_PROPERTY_LIST_GETTER(double, uindex_t, TsInterfaceGetScreenPixelScales), nullptr, false, false, 0}, // screenpixelscales
};

// The count is of rows, not of distinct properties: stacklimit, clipboarddata and dragdata take
// two rows each. It is worked out here because sizeof needs the complete array, and code that sees
// just a declaration without a bound cannot compute it. Adding or removing a row changes the count
// by itself, so no number has to be kept in step by hand.
const uint32_t kTsPropertyInfoTableSize = sizeof(kTsPropertyInfoTable) / sizeof(kTsPropertyInfoTable[0]);

// The syntax class of each global property id: G global only, K global
// with an optional key, T tool, B global unless "of" follows.
const TsPropertySyntaxClassRow kTsPropertySyntaxClasses[] = {
    {kTsPropertyCaseSensitive, kTsPropertySyntaxGlobal},
    {kTsPropertyFormSensitive, kTsPropertySyntaxGlobal},
    {kTsPropertyCenturyCutOff, kTsPropertySyntaxGlobal},
    {kTsPropertyConvertOctals, kTsPropertySyntaxGlobal},
    {kTsPropertyItemDelimiter, kTsPropertySyntaxGlobal},
    {kTsPropertyColumnDelimiter, kTsPropertySyntaxGlobal},
    {kTsPropertyLineDelimiter, kTsPropertySyntaxGlobal},
    {kTsPropertyRowDelimiter, kTsPropertySyntaxGlobal},
    {kTsPropertyNumberFormat, kTsPropertySyntaxGlobalOrObject},
    {kTsPropertyWholeMatches, kTsPropertySyntaxGlobal},
    {kTsPropertyUseSystemDate, kTsPropertySyntaxGlobal},
    {kTsPropertyUseUnicode, kTsPropertySyntaxGlobal},
    {kTsPropertyCursor, kTsPropertySyntaxGlobal},
    {kTsPropertyDefaultCursor, kTsPropertySyntaxGlobal},
    {kTsPropertyDragSpeed, kTsPropertySyntaxGlobal},
    {kTsPropertyMoveSpeed, kTsPropertySyntaxGlobal},
    {kTsPropertyEditBackground, kTsPropertySyntaxGlobalOrObject},
    {kTsPropertyDefaultStack, kTsPropertySyntaxGlobal},
    {kTsPropertyStackFiles, kTsPropertySyntaxGlobalOrObject},
    {kTsPropertyLockColormap, kTsPropertySyntaxGlobal},
    {kTsPropertyLockCursor, kTsPropertySyntaxGlobal},
    {kTsPropertyLockErrorDialogs, kTsPropertySyntaxGlobal},
    {kTsPropertyLockMenus, kTsPropertySyntaxGlobal},
    {kTsPropertyLockMessages, kTsPropertySyntaxGlobal},
    {kTsPropertyLockMoves, kTsPropertySyntaxGlobal},
    {kTsPropertyLockRecent, kTsPropertySyntaxGlobal},
    {kTsPropertyLockScreen, kTsPropertySyntaxGlobalOrObject},
    {kTsPropertyBeepLoudness, kTsPropertySyntaxGlobal},
    {kTsPropertyBeepPitch, kTsPropertySyntaxGlobal},
    {kTsPropertyBeepDuration, kTsPropertySyntaxGlobal},
    {kTsPropertyBeepSound, kTsPropertySyntaxGlobal},
    {kTsPropertyPlayLoudness, kTsPropertySyntaxGlobalOrObject},
    {kTsPropertyPlayDestination, kTsPropertySyntaxGlobalOrObject},
    {kTsPropertyDefaultFolder, kTsPropertySyntaxGlobal},
    {kTsPropertyTwelveHourTime, kTsPropertySyntaxGlobal},
    {kTsPropertyPrivateColors, kTsPropertySyntaxGlobal},
    {kTsPropertyIdleRate, kTsPropertySyntaxGlobal},
    {kTsPropertyIdleTicks, kTsPropertySyntaxGlobal},
    {kTsPropertyBlinkRate, kTsPropertySyntaxGlobal},
    {kTsPropertyRecursionLimit, kTsPropertySyntaxGlobal},
    {kTsPropertyRepeatRate, kTsPropertySyntaxGlobal},
    {kTsPropertyRepeatDelay, kTsPropertySyntaxGlobal},
    {kTsPropertyTypingRate, kTsPropertySyntaxGlobal},
    {kTsPropertySyncRate, kTsPropertySyntaxGlobal},
    {kTsPropertyEffectRate, kTsPropertySyntaxGlobal},
    {kTsPropertyDontUseNS, kTsPropertySyntaxGlobal},
    {kTsPropertyDontUseQT, kTsPropertySyntaxGlobal},
    {kTsPropertyDontUseQTEffects, kTsPropertySyntaxGlobal},
    {kTsPropertyDoubleClickInterval, kTsPropertySyntaxGlobal},
    {kTsPropertyDoubleClickDelta, kTsPropertySyntaxGlobal},
    {kTsPropertyLongWindowTitles, kTsPropertySyntaxGlobal},
    {kTsPropertyBlindTyping, kTsPropertySyntaxGlobal},
    {kTsPropertyPowerKeys, kTsPropertySyntaxGlobal},
    {kTsPropertyNavigationArrows, kTsPropertySyntaxGlobal},
    {kTsPropertyTextArrows, kTsPropertySyntaxGlobal},
    {kTsPropertyExtendKey, kTsPropertySyntaxGlobal},
    {kTsPropertyColormap, kTsPropertySyntaxGlobal},
    {kTsPropertyScreenNoPixmaps, kTsPropertySyntaxGlobal},
    {kTsPropertyPointerFocus, kTsPropertySyntaxGlobal},
    {kTsPropertyLowResolutionTimers, kTsPropertySyntaxGlobal},
    {kTsPropertyRaiseMenus, kTsPropertySyntaxGlobal},
    {kTsPropertyActivatePalettes, kTsPropertySyntaxGlobal},
    {kTsPropertyHidePalettes, kTsPropertySyntaxGlobal},
    {kTsPropertyRaisePalettes, kTsPropertySyntaxGlobal},
    {kTsPropertyProportionalThumbs, kTsPropertySyntaxGlobal},
    {kTsPropertyScreenSharedMemory, kTsPropertySyntaxGlobal},
    {kTsPropertyScreenVCSharedMemory, kTsPropertySyntaxGlobal},
    {kTsPropertyVideoClipPlayer, kTsPropertySyntaxGlobal},
    {kTsPropertyTraceAbort, kTsPropertySyntaxGlobal},
    {kTsPropertyTraceDelay, kTsPropertySyntaxGlobal},
    {kTsPropertyTraceReturn, kTsPropertySyntaxGlobal},
    {kTsPropertyTraceStack, kTsPropertySyntaxGlobal},
    {kTsPropertyTraceUntil, kTsPropertySyntaxGlobal},
    {kTsPropertyShellCommand, kTsPropertySyntaxGlobal},
    {kTsPropertyAvailablePrinters, kTsPropertySyntaxGlobal},
    {kTsPropertyPrintCommand, kTsPropertySyntaxGlobal},
    {kTsPropertyPrintFontTable, kTsPropertySyntaxGlobal},
    {kTsPropertyPrintCardBorders, kTsPropertySyntaxGlobal},
    {kTsPropertyPrintGutters, kTsPropertySyntaxGlobal},
    {kTsPropertyPrintMargins, kTsPropertySyntaxGlobal},
    {kTsPropertyPrintRotated, kTsPropertySyntaxGlobal},
    {kTsPropertyPrintRowsFirst, kTsPropertySyntaxGlobal},
    {kTsPropertyPrintScale, kTsPropertySyntaxGlobal},
    {kTsPropertyPrinterName, kTsPropertySyntaxGlobal},
    {kTsPropertyPrinterSettings, kTsPropertySyntaxGlobal},
    {kTsPropertyPrinterOutput, kTsPropertySyntaxGlobal},
    {kTsPropertyPrinterFeatures, kTsPropertySyntaxGlobal},
    {kTsPropertyPrintRectangle, kTsPropertySyntaxGlobal},
    {kTsPropertyPrintPaperSize, kTsPropertySyntaxGlobal},
    {kTsPropertyPrintPaperOrientation, kTsPropertySyntaxGlobal},
    {kTsPropertyPrintPaperScale, kTsPropertySyntaxGlobal},
    {kTsPropertyPrintPaperRectangle, kTsPropertySyntaxGlobal},
    {kTsPropertyPrintTitle, kTsPropertySyntaxGlobal},
    {kTsPropertyPrintColors, kTsPropertySyntaxGlobal},
    {kTsPropertyPrintCopies, kTsPropertySyntaxGlobal},
    {kTsPropertyPrintCollate, kTsPropertySyntaxGlobal},
    {kTsPropertyPrintDuplex, kTsPropertySyntaxGlobal},
    {kTsPropertyPrintRanges, kTsPropertySyntaxGlobal},
    {kTsPropertyPrintPageNumber, kTsPropertySyntaxGlobal},
    {kTsPropertyPrintTextAlign, kTsPropertySyntaxGlobal},
    {kTsPropertyPrintTextFont, kTsPropertySyntaxGlobal},
    {kTsPropertyPrintTextHeight, kTsPropertySyntaxGlobal},
    {kTsPropertyPrintTextSize, kTsPropertySyntaxGlobal},
    {kTsPropertyPrintTextStyle, kTsPropertySyntaxGlobal},
    {kTsPropertyDialogData, kTsPropertySyntaxGlobal},
    {kTsPropertyAcceptDrop, kTsPropertySyntaxGlobal},
    {kTsPropertyAllowableDragActions, kTsPropertySyntaxGlobal},
    {kTsPropertyDragData, kTsPropertySyntaxGlobalKeyed},
    {kTsPropertyDragDelta, kTsPropertySyntaxGlobal},
    {kTsPropertyDragAction, kTsPropertySyntaxGlobal},
    {kTsPropertyDragImage, kTsPropertySyntaxGlobal},
    {kTsPropertyDragImageOffset, kTsPropertySyntaxGlobal},
    {kTsPropertyClipboardData, kTsPropertySyntaxGlobalKeyed},
    {kTsPropertyHcImportStat, kTsPropertySyntaxGlobal},
    {kTsPropertyScriptTextFont, kTsPropertySyntaxGlobal},
    {kTsPropertyScriptTextSize, kTsPropertySyntaxGlobal},
    {kTsPropertyLookAndFeel, kTsPropertySyntaxGlobal},
    {kTsPropertyScreenMouseLoc, kTsPropertySyntaxGlobal},
    {kTsPropertyScreenGamma, kTsPropertySyntaxGlobal},
    {kTsPropertyUMask, kTsPropertySyntaxGlobal},
    {kTsPropertyBufferMode, kTsPropertySyntaxGlobal},
    {kTsPropertyBufferHiddenImages, kTsPropertySyntaxGlobal},
    {kTsPropertyBackdrop, kTsPropertySyntaxGlobal},
    {kTsPropertyMultiEffect, kTsPropertySyntaxGlobal},
    {kTsPropertyAllowInterrupts, kTsPropertySyntaxGlobal},
    {kTsPropertyExplicitVariables, kTsPropertySyntaxGlobal},
    {kTsPropertyPreserveVariables, kTsPropertySyntaxGlobal},
    {kTsPropertySystemFileSelector, kTsPropertySyntaxGlobal},
    {kTsPropertySystemColorSelector, kTsPropertySyntaxGlobal},
    {kTsPropertySystemPrintSelector, kTsPropertySyntaxGlobal},
    {kTsPropertyFileType, kTsPropertySyntaxGlobal},
    {kTsPropertyStackFileType, kTsPropertySyntaxGlobal},
    {kTsPropertyStackFileVersion, kTsPropertySyntaxGlobal},
    {kTsPropertySecureMode, kTsPropertySyntaxGlobal},
    {kTsPropertySerialControlString, kTsPropertySyntaxGlobal},
    {kTsPropertyTool, kTsPropertySyntaxTool},
    {kTsPropertyEditMenus, kTsPropertySyntaxGlobalOrObject},
    {kTsPropertyEditScripts, kTsPropertySyntaxGlobal},
    {kTsPropertyColorWorld, kTsPropertySyntaxGlobal},
    {kTsPropertyPenWidth, kTsPropertySyntaxGlobalOrObject},
    {kTsPropertyPenHeight, kTsPropertySyntaxGlobalOrObject},
    {kTsPropertyAllowKeyInField, kTsPropertySyntaxGlobal},
    {kTsPropertyRemapColor, kTsPropertySyntaxGlobal},
    {kTsPropertyHideConsoleWindows, kTsPropertySyntaxGlobal},
    {kTsPropertyFtpProxy, kTsPropertySyntaxGlobal},
    {kTsPropertyHttpHeaders, kTsPropertySyntaxGlobal},
    {kTsPropertyHttpProxy, kTsPropertySyntaxGlobal},
    {kTsPropertyShowInvisibles, kTsPropertySyntaxGlobal},
    {kTsPropertySocketTimeoutInterval, kTsPropertySyntaxGlobal},
    {kTsPropertyRandomSeed, kTsPropertySyntaxGlobal},
    {kTsPropertyDefaultMenubar, kTsPropertySyntaxGlobal},
    {kTsPropertyAccentColor, kTsPropertySyntaxGlobalOrObject},
    {kTsPropertyJpegQuality, kTsPropertySyntaxGlobal},
    {kTsPropertyPaintCompression, kTsPropertySyntaxGlobalOrObject},
    {kTsPropertyEmacsKeyBindings, kTsPropertySyntaxGlobal},
    {kTsPropertySoundChannel, kTsPropertySyntaxGlobal},
    {kTsPropertyRelayerGroupedControls, kTsPropertySyntaxGlobal},
    {kTsPropertySelectGroupedControls, kTsPropertySyntaxGlobalOrObject},
    {kTsPropertySelectionHandleColor, kTsPropertySyntaxGlobal},
    {kTsPropertySelectionMode, kTsPropertySyntaxGlobal},
    {kTsPropertyWindowBoundingRect, kTsPropertySyntaxGlobal},
    {kTsPropertyLinkColor, kTsPropertySyntaxGlobalOrObject},
    {kTsPropertyLinkHiliteColor, kTsPropertySyntaxGlobalOrObject},
    {kTsPropertyLinkVisitedColor, kTsPropertySyntaxGlobalOrObject},
    {kTsPropertyUnderlineLinks, kTsPropertySyntaxGlobalOrObject},
    {kTsPropertyRecording, kTsPropertySyntaxGlobal},
    {kTsPropertyRecordRate, kTsPropertySyntaxGlobal},
    {kTsPropertyRecordChannels, kTsPropertySyntaxGlobal},
    {kTsPropertyRecordSampleSize, kTsPropertySyntaxGlobal},
    {kTsPropertyRecordCompression, kTsPropertySyntaxGlobal},
    {kTsPropertyRecordFormat, kTsPropertySyntaxGlobal},
    {kTsPropertyRecordInput, kTsPropertySyntaxGlobal},
    {kTsPropertyBreakpoints, kTsPropertySyntaxGlobal},
    {kTsPropertyDebugContext, kTsPropertySyntaxGlobal},
    {kTsPropertyExecutionContexts, kTsPropertySyntaxGlobal},
    {kTsPropertyMessageMessages, kTsPropertySyntaxGlobal},
    {kTsPropertyWatchedVariables, kTsPropertySyntaxGlobal},
    {kTsPropertyAllowInlineInput, kTsPropertySyntaxGlobal},
    {kTsPropertySslCertificates, kTsPropertySyntaxGlobal},
    {kTsPropertyHideBackdrop, kTsPropertySyntaxGlobal},
    {kTsPropertyQTIdleRate, kTsPropertySyntaxGlobal},
    {kTsPropertyRaiseWindows, kTsPropertySyntaxGlobal},
    {kTsPropertyProcessType, kTsPropertySyntaxGlobal},
    {kTsPropertyErrorMode, kTsPropertySyntaxGlobal},
    {kTsPropertyIconMenu, kTsPropertySyntaxGlobal},
    {kTsPropertyStatusIcon, kTsPropertySyntaxGlobal},
    {kTsPropertyStatusIconMenu, kTsPropertySyntaxGlobal},
    {kTsPropertyStatusIconToolTip, kTsPropertySyntaxGlobal},
    {kTsPropertyOutputTextEncoding, kTsPropertySyntaxGlobal},
    {kTsPropertyOutputLineEndings, kTsPropertySyntaxGlobal},
    {kTsPropertySessionSavePath, kTsPropertySyntaxGlobal},
    {kTsPropertySessionLifetime, kTsPropertySyntaxGlobal},
    {kTsPropertySessionCookieName, kTsPropertySyntaxGlobal},
    {kTsPropertySessionId, kTsPropertySyntaxGlobal},
    {kTsPropertyScriptExecutionErrors, kTsPropertySyntaxGlobal},
    {kTsPropertyScriptParsingErrors, kTsPropertySyntaxGlobal},
    {kTsPropertyDefaultNetworkInterface, kTsPropertySyntaxGlobal},
    {kTsPropertyImageCacheLimit, kTsPropertySyntaxGlobal},
    {kTsPropertyImageCacheUsage, kTsPropertySyntaxGlobal},
    {kTsPropertyAddress, kTsPropertySyntaxGlobal},
    {kTsPropertyStacksInUse, kTsPropertySyntaxGlobal},
    {kTsPropertyNetworkInterfaces, kTsPropertySyntaxGlobal},
    {kTsPropertyFontFilesInUse, kTsPropertySyntaxGlobal},
    {kTsPropertyHiliteColor, kTsPropertySyntaxGlobalOrObject},
    {kTsPropertyBrush, kTsPropertySyntaxGlobal},
    {kTsPropertyBrushColor, kTsPropertySyntaxGlobalOrObject},
    {kTsPropertyBrushPattern, kTsPropertySyntaxGlobalOrObject},
    {kTsPropertyFillBack, kTsPropertySyntaxGlobalOrObject},
    {kTsPropertyCentered, kTsPropertySyntaxGlobal},
    {kTsPropertyEraser, kTsPropertySyntaxGlobal},
    {kTsPropertyShowFill, kTsPropertySyntaxGlobalOrObject},
    {kTsPropertyGrid, kTsPropertySyntaxGlobal},
    {kTsPropertyGridSize, kTsPropertySyntaxGlobal},
    {kTsPropertyLineSize, kTsPropertySyntaxGlobalOrObject},
    {kTsPropertyMultiple, kTsPropertySyntaxGlobal},
    {kTsPropertyMultiSpace, kTsPropertySyntaxGlobal},
    {kTsPropertyPenColor, kTsPropertySyntaxGlobalOrObject},
    {kTsPropertyPenPattern, kTsPropertySyntaxGlobalOrObject},
    {kTsPropertyPenBack, kTsPropertySyntaxGlobalOrObject},
    {kTsPropertyPolySides, kTsPropertySyntaxGlobalOrObject},
    {kTsPropertySlices, kTsPropertySyntaxGlobal},
    {kTsPropertySpray, kTsPropertySyntaxGlobal},
    {kTsPropertyRoundEnds, kTsPropertySyntaxGlobalOrObject},
    {kTsPropertyTextAlign, kTsPropertySyntaxGlobalOrObject},
    {kTsPropertyTextFont, kTsPropertySyntaxGlobalOrObject},
    {kTsPropertyTextHeight, kTsPropertySyntaxGlobalOrObject},
    {kTsPropertyTextSize, kTsPropertySyntaxGlobalOrObject},
    {kTsPropertyUserLevel, kTsPropertySyntaxGlobal},
    {kTsPropertyUserModify, kTsPropertySyntaxGlobal},
    {kTsPropertyRecentCards, kTsPropertySyntaxGlobalOrObject},
    {kTsPropertyRecentNames, kTsPropertySyntaxGlobalOrObject},
    {kTsPropertyTooltipDelay, kTsPropertySyntaxGlobal},
    {kTsPropertyMenuBar, kTsPropertySyntaxGlobalOrObject},
    {kTsPropertyIcon, kTsPropertySyntaxGlobalOrObject},
    {kTsPropertyStartAngle, kTsPropertySyntaxGlobalOrObject},
    {kTsPropertyArcAngle, kTsPropertySyntaxGlobalOrObject},
    {kTsPropertyRoundHeight, kTsPropertySyntaxGlobalOrObject},
    {kTsPropertyDashes, kTsPropertySyntaxGlobalOrObject},
    {kTsPropertyAllowFieldRedraw, kTsPropertySyntaxGlobal},
    {kTsPropertyZotRuntimeBehaviour, kTsPropertySyntaxGlobal},
    {kTsPropertyUrlResponse, kTsPropertySyntaxGlobal},
    {kTsPropertySecurityPermissions, kTsPropertySyntaxGlobal},
    {kTsPropertySecurityCategories, kTsPropertySyntaxGlobal},
    {kTsPropertyStackLimit, kTsPropertySyntaxGlobal},
    {kTsPropertyEngine, kTsPropertySyntaxGlobal},
    {kTsPropertyTemporary, kTsPropertySyntaxGlobal},
    {kTsPropertyDocuments, kTsPropertySyntaxGlobal},
    {kTsPropertyDesktop, kTsPropertySyntaxGlobal},
    {kTsPropertyHome, kTsPropertySyntaxGlobal},
    {kTsPropertyAllowDatagramBroadcasts, kTsPropertySyntaxGlobal},
    {kTsPropertyColorDialogColors, kTsPropertySyntaxGlobal},
    {kTsPropertyPixelScale, kTsPropertySyntaxGlobal},
    {kTsPropertySystemPixelScale, kTsPropertySyntaxGlobal},
    {kTsPropertyUsePixelScaling, kTsPropertySyntaxGlobal},
    {kTsPropertyScreenPixelScale, kTsPropertySyntaxGlobal},
    {kTsPropertyScreenPixelScales, kTsPropertySyntaxGlobal},
    {kTsPropertyTextStyle, kTsPropertySyntaxGlobalOrObject},
};

// The letters in the table's comment stand for the class names: G is kTsPropertySyntaxGlobal, K is
// kTsPropertySyntaxGlobalKeyed, T is kTsPropertySyntaxTool and B is
// kTsPropertySyntaxGlobalOrObject. The K rows are clipboarddata and dragdata, the same two ids
// that have array accessors above, and tool is the one T row. Keep those pairs together: a keyed
// property needs both the K class and an array row.
const uint32_t kTsPropertySyntaxClassCount = sizeof(kTsPropertySyntaxClasses) / sizeof(kTsPropertySyntaxClasses[0]);

// [SECTION] Property forms of functions

void TsPropertyEvalFunctionForm(TsExecContext &ctxt, uint16_t p_function, uint32_t p_which, bool p_effective,
                                TsExecValue &r_value)
{
    // Getters write into this local value, not into r_value, so a failed evaluation leaves the
    // caller's value exactly as it was. The caller therefore has to ask the context whether the
    // call worked; r_value alone does not tell. The empty initialiser matters as well: the end of
    // the function compares the string field with null, and without an initialiser that test could
    // read an indeterminate pointer when a getter stores nothing.
    TsExecValue t_value = {};
    // None means that no field of the value has been filled yet. Each case that calls a getter
    // replaces it with the type of the field that getter wrote, and the code after the switch
    // relies on this tag to decide whether there is a string to release or to replace. A new case
    // that forgets to set the type would deliver a value marked as empty, and a string stored in
    // it would never be released here.
    t_value.type = kTsExecValueTypeNone;
    // The date, time and name getters take the form as a signed number, so it is converted once
    // for all of them. The whole of p_which is passed on, with nothing stripped: a p_which of 1000
    // + n reaches them as 1000 + n, not as n. Reading that number is left to the getter. The
    // conversion keeps the value for anything up to 2147483647.
    int32_t t_form = int32_t(p_which);
    // For the screen rectangle the number carries two facts: the remainder by 1000 is the form,
    // and reaching 1000 at all is a separate flag. With L for kTsPropertyLong, both L and 1000 + L
    // give true here, while 1000 + L + 1 gives false. The match can succeed just while
    // kTsPropertyLong itself is below 1000. The screen rectangle case is the one user of this
    // result; the other cases with a long variant compare p_which as a whole.
    bool t_long = p_which % 1000 == kTsPropertyLong;
    // Each case does the same three things: call one getter with the field that suits its result,
    // set the type to match that field, and break to the shared checks below. No case looks at the
    // context's error state itself, so a new case needs no error handling of its own as long as it
    // keeps to this pattern. The p_effective argument matters to the screen rectangle alone and is
    // ignored everywhere else.
    switch (p_function)
    {
    // Date, date format, time, month names and weekday names are handled alike: there is no choice
    // of getter by form here, because the form is an argument of the getter. A further form for
    // one of them is therefore a matter for the date and time module and needs no change in this
    // switch.
    case kTsFunctionDate:
        // The string field is handed over as the place for the result. From here on the local
        // value owns the reference the getter puts there, until it is either released after an
        // error or passed to the caller by the copy at the end.
        TsDateTimeGetDate(ctxt, t_form, t_value.stringref_value);
        // The type is set whether or not the getter succeeded. That is deliberate in effect: if
        // the getter stored a string and also recorded an error, the String tag is what makes the
        // error path below release it. Setting the type only on success would lose that reference.
        t_value.type = kTsExecValueTypeStringRef;
        // Leaving out a break in these string cases would do more than give the wrong answer: the
        // next getter would write its string over the first one, and the reference to the first
        // would be lost without a release.
        break;
    case kTsFunctionDateFormat:
        // The form has to be the same number the date case passes for the same wording, since a
        // script would expect the long date format to describe the long date. Both cases use
        // t_form unchanged, which keeps the two in step.
        TsDateTimeGetDateFormat(ctxt, t_form, t_value.stringref_value);
        t_value.type = kTsExecValueTypeStringRef;
        break;
    case kTsFunctionTime:
        // The form is not checked before the call, here or in the neighbouring cases. A form the
        // getter does not accept can be reported just through the context, and the shared error
        // check after the switch then keeps the result from the caller.
        TsDateTimeGetTime(ctxt, t_form, t_value.stringref_value);
        t_value.type = kTsExecValueTypeStringRef;
        break;
    case kTsFunctionMonthNames:
        // The result is one string holding the names, not a list value, so it follows the string
        // rules of the tail: a null string without an error turns into the empty string, and an
        // error discards whatever was stored.
        TsDateTimeGetMonthNames(ctxt, t_form, t_value.stringref_value);
        t_value.type = kTsExecValueTypeStringRef;
        break;
    case kTsFunctionWeekDayNames:
        // The call matches the month names case argument for argument, with the form again
        // deciding which variant of the names is wanted. Changing how the form is passed in one of
        // the two would make the same adjective mean different things for months and weekdays.
        TsDateTimeGetWeekDayNames(ctxt, t_form, t_value.stringref_value);
        t_value.type = kTsExecValueTypeStringRef;
        break;
    // Here the form selects between two separate getters instead of being passed down, because
    // neither folder getter takes a form. Whatever detail the long form adds comes entirely from
    // the detailed getter.
    case kTsFunctionDirectories:
        // The test is on the whole number, not on t_long, so just the exact value kTsPropertyLong
        // picks the detailed list. With L for that value, L gives the detailed folders, while 1000
        // + L and every other form give the plain list. An unknown form is thus not an error here;
        // it falls back to the plain answer.
        if (p_which == kTsPropertyLong)
            TsFilesGetDetailedFolders(ctxt, t_value.stringref_value);
        else
            TsFilesGetFolders(ctxt, t_value.stringref_value);
        // One assignment serves both branches, since both getters fill the string field. A variant
        // that returned another kind of value would need its type set inside its own branch, as
        // the screen rectangle case does.
        t_value.type = kTsExecValueTypeStringRef;
        break;
    // Files mirror the folders case: the same test, the same two kinds of getter and the same
    // string result. Keeping the two cases parallel means that long asks for detail in both and
    // that any other form gives the plain list in both.
    case kTsFunctionFiles:
        // Neither getter is given a folder, so the caller of this function cannot choose one
        // through its arguments; p_which decides about detail and nothing else.
        if (p_which == kTsPropertyLong)
            TsFilesGetDetailedFiles(ctxt, t_value.stringref_value);
        else
            TsFilesGetFiles(ctxt, t_value.stringref_value);
        // Both lists come back as text in a single string. A getter that stores nothing and
        // records no error still leads to a proper value, because the tail puts the empty string
        // in place of null.
        t_value.type = kTsExecValueTypeStringRef;
        break;
    // The three clock functions return a number, so they fill the double field and skip the string
    // handling after the switch. Formatting that number as text is not done here: the caller
    // receives the double itself.
    case kTsFunctionMilliseconds:
        // The long variant has its own getter, and any other form, short included, gets the
        // ordinary one. Both write the same double field, so callers see the same type whichever
        // is chosen and cannot tell from the type which getter ran.
        if (p_which == kTsPropertyLong)
            TsDateTimeGetLongMilliseconds(ctxt, t_value.double_value);
        else
            TsDateTimeGetMilliseconds(ctxt, t_value.double_value);
        // A double owns nothing. If the getter failed, the error path can drop the value without a
        // release, and the null check before the final copy does not apply to it. Tagging this
        // value as a string by mistake would make the tail treat the bits of a number as a
        // reference.
        t_value.type = kTsExecValueTypeDouble;
        break;
    // Seconds follow the milliseconds case with their own pair of getters. The value is asked for
    // directly and not derived from the milliseconds here, so any rounding or fraction is settled
    // inside the seconds getters.
    case kTsFunctionSeconds:
        // The comparison is again with the whole of p_which. A number of 1000 or more that ends in
        // the long form takes the plain getter here, although the same number counts as long for
        // the screen rectangle.
        if (p_which == kTsPropertyLong)
            TsDateTimeGetLongSeconds(ctxt, t_value.double_value);
        else
            TsDateTimeGetSeconds(ctxt, t_value.double_value);
        // The double type applies to the plain variant as well as to the long one. A caller that
        // expects an integer type for plain seconds has to convert the double, since this function
        // never reports an integer type.
        t_value.type = kTsExecValueTypeDouble;
        break;
    // Ticks complete the group of numeric cases. As with the other two, the p_effective argument
    // has no influence, so asking for an effective form gives the same answer as asking without
    // it.
    case kTsFunctionTicks:
        // The pair of getters differs just in the long variant's function; the out argument and
        // the error handling are shared. If a third variant were added, the final else would still
        // catch all forms not named, so a new test has to come before it.
        if (p_which == kTsPropertyLong)
            TsDateTimeGetLongTicks(ctxt, t_value.double_value);
        else
            TsDateTimeGetTicks(ctxt, t_value.double_value);
        // The type must be set for both branches before the break, because the final copy
        // transfers the type along with the field, and the type is how the caller knows which
        // field to read.
        t_value.type = kTsExecValueTypeDouble;
        break;
    // This is the one case whose result type depends on the form, and the one that uses both the
    // thousands part of p_which and p_effective. Callers cannot assume a rectangle for this
    // function; they have to look at the type in r_value.
    case kTsFunctionScreenRect:
        // The remainder test is needed here because p_which may also carry the thousands part.
        // Comparing p_which directly with kTsPropertyLong would send 1000 + kTsPropertyLong to the
        // single-rectangle branch and lose the long form.
        if (t_long)
        {
            // The first flag is taken from p_which and the second from p_effective, so the two are
            // independent and four combinations are possible. With L for kTsPropertyLong, L passes
            // false and 1000 + L passes true as the first flag, while both reach this getter. The
            // order of the two bool arguments matters: the compiler would accept them swapped
            // without complaint.
            TsInterfaceGetScreenRects(ctxt, p_which >= 1000, p_effective, t_value.stringref_value);
            // Several rectangles do not fit the single rectangle field, so the long form answers
            // with text. The type is set inside the branch because the other branch fills a
            // different field; moving it below the if would mislabel one of the two results.
            t_value.type = kTsExecValueTypeStringRef;
        }
        else
        {
            // The single rectangle takes the same two flags in the same order as the long form, so
            // a given combination of flags asks about the same area in both. For example, a
            // p_which of exactly 1000 passes true as the first flag, and 999 passes false.
            TsInterfaceGetScreenRect(ctxt, p_which >= 1000, p_effective, t_value.rectangle_value);
            // A rectangle is stored by value in the result, so like a double it needs no release
            // after an error and no replacement for null. It is handed over as numbers; turning it
            // into text is up to whoever uses the value.
            t_value.type = kTsExecValueTypeRectangle;
        }
        // Both branches meet here with their types already set, so the shared tail needs no
        // knowledge of which one ran: the tag tells it whether there is a string to look after.
        break;
    // A function code without a property form ends here. When a function gains such a form, its
    // code needs a case above; until then, evaluating it reports an error and does not quietly
    // give an empty value.
    default:
        // The error goes through the context like the getters' own errors, so the caller has one
        // way to notice a failure, whether the function code was unknown or the getter could not
        // answer.
        ctxt.LegacyThrow(kTsExecErrorPropertyGet);
        // The return leaves at once and not through the tail, since no getter has run: the local
        // value is still typed None and owns nothing to release. A break would make the outcome
        // depend on the error check below, and if that check did not stop it, a value typed None
        // would be copied to the caller.
        return;
    }
    // This one check covers all the getters above, none of which has its result tested at the
    // call. It asks about the context as a whole, not about the last call, so a context that
    // already held an error on entry also ends here, even if the getter delivered a value.
    if (ctxt.HasError())
    {
        // A getter may have stored a string before it recorded its error, and the caller will not
        // receive it, so the reference is given up here. The type decides: doubles and rectangles
        // hold no reference and must not be passed to the release. A new result type that does own
        // one needs its own release at this point.
        if (t_value.type == kTsExecValueTypeStringRef)
            TsValueRelease(t_value.stringref_value);
        // Nothing has been written to r_value on this path. A caller that prepared a default there
        // still has it, and a caller that did not must not read the value after seeing the error.
        return;
    }
    // A getter may leave its string null without recording an error. Callers are spared that case:
    // a successful string result is never null. The shared empty string is retained first because
    // the caller will own one reference to the result, exactly as with a string made by a getter;
    // storing the constant without the retain would let the caller's release drop a reference that
    // was never taken.
    if (t_value.type == kTsExecValueTypeStringRef && t_value.stringref_value == nullptr)
        t_value.stringref_value = TsValueRetain(kTsEmptyString);
    // The copy hands the string reference, if there is one, to the caller, who must release it;
    // the local value is not released as well, since that would give up the same reference twice.
    // The assignment replaces what r_value held without releasing it, so r_value should not own
    // anything on entry. This is the single place where the caller's value changes, and it is
    // reached just with a type other than None and no error on the context.
    r_value = t_value;
}
