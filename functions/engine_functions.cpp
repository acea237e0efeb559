// The functions that ask the engine about itself, the legacy queries kept
// for older scripts and the media queries, bound to the Engine, Scripting,
// Legacy and Multimedia modules' evaluators.

#include "functions/functions_internal.h"

#include "exec/exec_engine_queries.h"
#include "exec/exec_legacy.h"
#include "exec/exec_multimedia.h"
#include "exec/exec_scripting.h"
#include "script/function_codes.h"
#include "functions/function_templates.h"

// [SECTION] Engine facts, names and the result

class TsVersion : public TsConstantFunctionCtxt<TsFunctionNameType, TsEngineEvalVersion>
{
};

class TsBuildNumber : public TsConstantFunctionCtxt<TsFunctionIntegerType, TsEngineEvalBuildNumber>
{
};

class TsPlatform : public TsConstantFunctionCtxt<TsFunctionNameType, TsEngineEvalPlatform>
{
};

class TsEnvironment : public TsConstantFunctionCtxt<TsFunctionNameType, TsEngineEvalEnvironment>
{
};

class TsMachine : public TsConstantFunctionCtxt<TsFunctionStringType, TsEngineEvalMachine>
{
};

class TsProcessor : public TsConstantFunctionCtxt<TsFunctionNameType, TsEngineEvalProcessor>
{
};

class TsSystemVersion : public TsConstantFunctionCtxt<TsFunctionStringType, TsEngineEvalSystemVersion>
{
};

class TsSysError : public TsConstantFunctionCtxt<TsFunctionUnsignedType, TsEngineEvalSysError>
{
};

class TsInterrupt : public TsConstantFunctionCtxt<TsFunctionBooleanType, TsEngineEvalInterrupt>
{
};

class TsCommandNames : public TsConstantFunctionCtxt<TsFunctionStringType, TsEngineEvalCommandNames>
{
};

class TsConstantNames : public TsConstantFunctionCtxt<TsFunctionStringType, TsEngineEvalConstantNames>
{
};

class TsFunctionNames : public TsConstantFunctionCtxt<TsFunctionStringType, TsEngineEvalFunctionNames>
{
};

class TsPropertyNames : public TsConstantFunctionCtxt<TsFunctionStringType, TsEngineEvalPropertyNames>
{
};

class TsGlobals : public TsConstantFunctionCtxt<TsFunctionStringType, TsEngineEvalGlobalNames>
{
};

class TsPendingMessages : public TsConstantFunctionCtxt<TsFunctionStringType, TsEngineEvalPendingMessages>
{
};

// The result keeps its kind: a number stays a number, an array an array.
class TsTheResult : public TsConstantFunctionCtxt<TsFunctionAnyValueType, TsEngineEvalResult>
{
};

class TsParam : public TsUnaryFunctionCtxt<TsFunctionIntegerType, TsFunctionAnyValueType, TsEngineEvalParam,
                                           kTsExecErrorParamOperand, kTsParseErrorParam>
{
};

class TsAlternateLanguages : public TsConstantFunctionCtxt<TsFunctionStringType, TsScriptingEvalAlternateLanguages>
{
};

// [SECTION] Legacy queries

class TsHeapSpace : public TsConstantFunctionCtxt<TsFunctionIntegerType, TsLegacyEvalHeapSpace>
{
};

class TsStackSpace : public TsConstantFunctionCtxt<TsFunctionIntegerType, TsLegacyEvalStackSpace>
{
};

class TsMenus : public TsConstantFunctionCtxt<TsFunctionStringType, TsLegacyEvalMenus>
{
};

class TsMenuObject : public TsConstantFunctionCtxt<TsFunctionStringType, TsLegacyEvalMenuObject>
{
};

class TsScreenType : public TsConstantFunctionCtxt<TsFunctionNameType, TsLegacyEvalScreenType>
{
};

class TsScreenVendor : public TsConstantFunctionCtxt<TsFunctionNameType, TsLegacyEvalScreenVendor>
{
};

class TsHasMemory : public TsUnaryFunctionCtxt<TsFunctionUnsignedType, TsFunctionBooleanType, TsLegacyEvalHasMemory,
                                               kTsExecErrorHasMemoryOperand, kTsParseErrorHasMemory>
{
};

// Whether the text is a number is the evaluator's decision.
class TsIsNumber : public TsUnaryFunctionCtxt<TsFunctionStringType, TsFunctionBooleanType, TsLegacyEvalIsNumber,
                                              kTsExecErrorIsNumberOperand, kTsParseErrorIsNumber>
{
};

// [SECTION] Media queries

class TsQTVersion : public TsConstantFunctionCtxt<TsFunctionStringType, TsMultimediaEvalQTVersion>
{
};

class TsQTEffects : public TsConstantFunctionCtxt<TsFunctionStringType, TsMultimediaEvalQTEffects>
{
};

class TsRecordCompressionTypes
    : public TsConstantFunctionCtxt<TsFunctionStringType, TsMultimediaEvalRecordCompressionTypes>
{
};

class TsRecordLoudness : public TsConstantFunctionCtxt<TsFunctionIntegerType, TsMultimediaEvalRecordLoudness>
{
};

class TsMovie : public TsConstantFunctionCtxt<TsFunctionStringType, TsMultimediaEvalMovie>
{
};

class TsSound : public TsConstantFunctionCtxt<TsFunctionStringType, TsMultimediaEvalSound>
{
};

TsExpression *TsFunctionsCreateEngine(uint16_t p_code)
{
    switch (p_code)
    {
    case kTsFunctionVersion:
        return new TsVersion;
    case kTsFunctionBuildNumber:
        return new TsBuildNumber;
    case kTsFunctionPlatform:
        return new TsPlatform;
    case kTsFunctionEnvironment:
        return new TsEnvironment;
    case kTsFunctionMachine:
        return new TsMachine;
    case kTsFunctionProcessor:
        return new TsProcessor;
    case kTsFunctionSystemVersion:
        return new TsSystemVersion;
    case kTsFunctionSysError:
        return new TsSysError;
    case kTsFunctionInterrupt:
        return new TsInterrupt;
    case kTsFunctionCommandNames:
        return new TsCommandNames;
    case kTsFunctionConstantNames:
        return new TsConstantNames;
    case kTsFunctionFunctionNames:
        return new TsFunctionNames;
    case kTsFunctionPropertyNames:
        return new TsPropertyNames;
    case kTsFunctionGlobalNames:
        return new TsGlobals;
    case kTsFunctionPendingMessages:
        return new TsPendingMessages;
    case kTsFunctionResult:
        return new TsTheResult;
    case kTsFunctionParam:
        return new TsParam;
    case kTsFunctionAlternateLanguages:
        return new TsAlternateLanguages;
    case kTsFunctionHeapSpace:
        return new TsHeapSpace;
    case kTsFunctionStackSpace:
        return new TsStackSpace;
    case kTsFunctionMenus:
        return new TsMenus;
    case kTsFunctionMenuObject:
        return new TsMenuObject;
    case kTsFunctionScreenType:
        return new TsScreenType;
    case kTsFunctionScreenVendor:
        return new TsScreenVendor;
    case kTsFunctionHasMemory:
        return new TsHasMemory;
    case kTsFunctionIsNumber:
        return new TsIsNumber;
    case kTsFunctionQTVersion:
        return new TsQTVersion;
    case kTsFunctionQTEffects:
        return new TsQTEffects;
    case kTsFunctionRecordCompressionTypes:
        return new TsRecordCompressionTypes;
    case kTsFunctionRecordLoudness:
        return new TsRecordLoudness;
    case kTsFunctionMovie:
        return new TsMovie;
    case kTsFunctionSound:
        return new TsSound;
    default:
        return nullptr;
    }
}
