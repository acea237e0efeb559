// The functions over files, folders, processes and the registry, over
// hosts, sockets and URLs, over the clock and the calendar, and over the
// clipboard and drag and drop: each a template class bound to one evaluator
// of the Files, Network, DateTime or Pasteboard module.

#include "functions/functions_internal.h"

#include "exec/exec_datetime.h"
#include "exec/exec_files.h"
#include "exec/exec_network.h"
#include "exec/exec_pasteboard.h"
#include "script/function_codes.h"
#include "functions/function_templates.h"

namespace
{

// A name operand or result, handled as the string ones are.
struct TsFileFunctionNameType
{
    typedef TsNameRef Storage;
    static bool Evaluate(TsExecContext &ctxt, TsExpression *p_expression, Exec_errors p_error, TsNameRef &r_value)
    {
        return ctxt.EvalExprAsNameRef(p_expression, p_error, r_value);
    }
    static void Release(TsNameRef p_value) { TsValueRelease(p_value); }
    static void Store(TsNameRef p_value, TsExecValue &r_value)
    {
        r_value.nameref_value = p_value;
        r_value.type = kTsExecValueTypeNameRef;
    }
};

// A boolean result.
struct TsFileFunctionBoolType
{
    typedef bool Storage;
    static void Store(bool p_value, TsExecValue &r_value)
    {
        r_value.bool_value = p_value;
        r_value.type = kTsExecValueTypeBool;
    }
};

// [SECTION] Without operands

class TsCachedUrls : public TsConstantFunctionCtxt<TsFunctionStringType, TsNetworkEvalCachedUrls>
{
};
class TsClipboard : public TsConstantFunctionCtxt<TsFileFunctionNameType, TsPasteboardEvalClipboard>
{
};
class TsDate : public TsConstantFunctionCtxt<TsFunctionStringType, TsDateTimeEvalDate>
{
};
class TsDateFormat : public TsConstantFunctionCtxt<TsFunctionStringType, TsDateTimeEvalDateFormat>
{
};
class TsDirectories : public TsConstantFunctionCtxt<TsFunctionStringType, TsFilesEvalDirectories>
{
};
class TsDiskSpace : public TsConstantFunctionCtxt<TsFunctionDoubleType, TsFilesEvalDiskSpace>
{
};
class TsDNSServers : public TsConstantFunctionCtxt<TsFunctionStringType, TsNetworkEvalDNSServers>
{
};
class TsDragDestination : public TsConstantFunctionCtxt<TsFunctionStringType, TsPasteboardEvalDragDestination>
{
};
class TsDragSource : public TsConstantFunctionCtxt<TsFunctionStringType, TsPasteboardEvalDragSource>
{
};
class TsDropChunk : public TsConstantFunctionCtxt<TsFunctionStringType, TsPasteboardEvalDropChunk>
{
};
class TsTheFiles : public TsConstantFunctionCtxt<TsFunctionStringType, TsFilesEvalFiles>
{
};
class TsHostName : public TsConstantFunctionCtxt<TsFunctionStringType, TsNetworkEvalHostName>
{
};
class TsMillisecs : public TsConstantFunctionCtxt<TsFunctionDoubleType, TsDateTimeEvalMilliseconds>
{
};
class TsMonthNames : public TsConstantFunctionCtxt<TsFunctionStringType, TsDateTimeEvalMonthNames>
{
};
class TsOpenFiles : public TsConstantFunctionCtxt<TsFunctionStringType, TsFilesEvalOpenFiles>
{
};
class TsOpenProcesses : public TsConstantFunctionCtxt<TsFunctionStringType, TsFilesEvalOpenProcesses>
{
};
class TsOpenProcessIds : public TsConstantFunctionCtxt<TsFunctionStringType, TsFilesEvalOpenProcessesIds>
{
};
class TsOpenSockets : public TsConstantFunctionCtxt<TsFunctionStringType, TsNetworkEvalOpenSockets>
{
};
class TsPid : public TsConstantFunctionCtxt<TsFunctionIntegerType, TsFilesEvalProcessId>
{
};
class TsSeconds : public TsConstantFunctionCtxt<TsFunctionDoubleType, TsDateTimeEvalSeconds>
{
};
class TsTempName : public TsConstantFunctionCtxt<TsFunctionStringType, TsFilesEvalTempName>
{
};
class TsTicks : public TsConstantFunctionCtxt<TsFunctionDoubleType, TsDateTimeEvalTicks>
{
};
class TsTheTime : public TsConstantFunctionCtxt<TsFunctionStringType, TsDateTimeEvalTime>
{
};
class TsWeekDayNames : public TsConstantFunctionCtxt<TsFunctionStringType, TsDateTimeEvalWeekDayNames>
{
};

// [SECTION] Of one operand

class TsAliasReference
    : public TsUnaryFunctionCtxt<TsFunctionStringType, TsFunctionStringType, TsFilesEvalAliasReference,
                                 kTsExecErrorAliasReference, kTsParseErrorAliasReference>
{
};
class TsDeleteRegistry : public TsUnaryFunctionCtxt<TsFunctionStringType, TsFileFunctionBoolType, TsFilesEvalDeleteRegistry,
                                                    kTsExecErrorRegistry, kTsParseErrorRegistry>
{
};
class TsHostAddress : public TsUnaryFunctionCtxt<TsFileFunctionNameType, TsFunctionStringType, TsNetworkEvalHostAddress,
                                                 kTsExecErrorHostAddress, kTsParseErrorHostAddress>
{
};
class TsHostAtoN : public TsUnaryFunctionCtxt<TsFunctionStringType, TsFunctionStringType, TsNetworkEvalHostAddressToName,
                                              kTsExecErrorHostAddressToName, kTsParseErrorHostAddressToName>
{
};
class TsListRegistry : public TsUnaryFunctionCtxt<TsFunctionStringType, TsFunctionStringType, TsFilesEvalListRegistry,
                                                  kTsExecErrorRegistry, kTsParseErrorRegistry>
{
};
class TsLongFilePath : public TsUnaryFunctionCtxt<TsFunctionStringType, TsFunctionStringType, TsFilesEvalLongFilePath,
                                                  kTsExecErrorLongFilePath, kTsParseErrorLongFilePath>
{
};
class TsPeerAddress : public TsUnaryFunctionCtxt<TsFileFunctionNameType, TsFunctionStringType, TsNetworkEvalPeerAddress,
                                                 kTsExecErrorHostAddress, kTsParseErrorPeerAddress>
{
};
class TsShell : public TsUnaryFunctionCtxt<TsFunctionStringType, TsFunctionStringType, TsFilesEvalShell, kTsExecErrorShell,
                                           kTsParseErrorShell>
{
};
class TsShortFilePath : public TsUnaryFunctionCtxt<TsFunctionStringType, TsFunctionStringType, TsFilesEvalShortFilePath,
                                                   kTsExecErrorShortFilePath, kTsParseErrorShortFilePath>
{
};
class TsSpecialFolderPath
    : public TsUnaryFunctionCtxt<TsFunctionStringType, TsFunctionStringType, TsFilesEvalSpecialFolderPath,
                                 kTsExecErrorSpecialFolderPath, kTsParseErrorSpecialFolderPath>
{
};
class TsUrlStatus : public TsUnaryFunctionCtxt<TsFunctionStringType, TsFunctionStringType, TsNetworkEvalUrlStatus,
                                               kTsExecErrorUrlStatus, kTsParseErrorUrlStatus>
{
};

} // namespace

TsExpression *TsFunctionsCreateFiles(uint16_t p_code)
{
    switch (p_code)
    {
    case kTsFunctionCachedUrls: return new TsCachedUrls;
    case kTsFunctionClipboard: return new TsClipboard;
    case kTsFunctionDate: return new TsDate;
    case kTsFunctionDateFormat: return new TsDateFormat;
    case kTsFunctionDirectories: return new TsDirectories;
    case kTsFunctionDiskSpace: return new TsDiskSpace;
    case kTsFunctionDNSServers: return new TsDNSServers;
    case kTsFunctionDragDestination: return new TsDragDestination;
    case kTsFunctionDragSource: return new TsDragSource;
    case kTsFunctionDropChunk: return new TsDropChunk;
    case kTsFunctionFiles: return new TsTheFiles;
    case kTsFunctionHostName: return new TsHostName;
    case kTsFunctionMilliseconds: return new TsMillisecs;
    case kTsFunctionMonthNames: return new TsMonthNames;
    case kTsFunctionOpenFiles: return new TsOpenFiles;
    case kTsFunctionOpenProcesses: return new TsOpenProcesses;
    case kTsFunctionOpenProcessIds: return new TsOpenProcessIds;
    case kTsFunctionOpenSockets: return new TsOpenSockets;
    case kTsFunctionProcessId: return new TsPid;
    case kTsFunctionSeconds: return new TsSeconds;
    case kTsFunctionTempName: return new TsTempName;
    case kTsFunctionTicks: return new TsTicks;
    case kTsFunctionTime: return new TsTheTime;
    case kTsFunctionWeekDayNames: return new TsWeekDayNames;
    case kTsFunctionAliasReference: return new TsAliasReference;
    case kTsFunctionDeleteRegistry: return new TsDeleteRegistry;
    case kTsFunctionHostAddress: return new TsHostAddress;
    case kTsFunctionHostAddressToName: return new TsHostAtoN;
    case kTsFunctionListRegistry: return new TsListRegistry;
    case kTsFunctionLongFilePath: return new TsLongFilePath;
    case kTsFunctionPeerAddress: return new TsPeerAddress;
    case kTsFunctionShell: return new TsShell;
    case kTsFunctionShortFilePath: return new TsShortFilePath;
    case kTsFunctionSpecialFolderPath: return new TsSpecialFolderPath;
    case kTsFunctionUrlStatus: return new TsUrlStatus;
    default: return nullptr;
    }
}
