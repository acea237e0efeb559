/* The binary interface between the engine and external libraries, in plain
 * C so that libraries can include it: the tables and records of interface
 * version 0 (strings throughout) and version 1 (external variables and the
 * interface record), with the entry points each library exports. */

#ifndef TS_EXEC_EXTERNALS_ABI_H
#define TS_EXEC_EXTERNALS_ABI_H

#include <stdbool.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* [SECTION] Version 0 */

/* A handler: (arguments, count, out result, out pass flag, out error flag).
 * The library sets all three outputs; the result is a string it allocated
 * (freed with its release function) or null; with the error flag set the
 * result is the error text. */
typedef void (*TsExternalV0Handler)(char **p_args, int p_count, char **r_result, int *r_pass, int *r_error);

/* One row of the handler table; the table ends at the first row whose name
 * is the empty string. The type's first letter is 'C' for a command, any
 * other (only 'F' can be called) for a function; a lower-case letter means
 * that the call's strings are UTF-8, an upper-case one native. */
typedef struct TsExternalV0Row
{
    const char *name;
    const char *type;
    void *reserved_1; /* not read by the engine */
    TsExternalV0Handler handler;
    void *reserved_2; /* not read by the engine */
} TsExternalV0Row;

/* An engine callback: three string arguments and a status out. */
typedef char *(*TsExternalV0Callback)(const char *p_arg_1, const char *p_arg_2, const char *p_arg_3, int *r_status);
/* Frees a block: the engine's (for strings the callbacks return) or the
 * library's (for the result strings of its handlers). */
typedef void (*TsExternalV0Release)(void *p_block);
/* A security check: true allows. */
typedef bool (*TsExternalV0SecurityCheck)(const char *p_text);

/* Number of entries of the callback table and of the security table. */
#define TS_EXTERNAL_V0_CALLBACK_COUNT 52
#define TS_EXTERNAL_V0_SECURITY_COUNT 6

/* Status values of the callbacks. */
#define TS_EXTERNAL_V0_STATUS_OK 0
#define TS_EXTERNAL_V0_STATUS_FAILED 1
#define TS_EXTERNAL_V0_STATUS_OTHER 2 /* the statements ended neither normally nor in error */

/* The value record of the variable callbacks with a length. */
typedef struct TsExternalV0Value
{
    char *buffer;
    uint32_t length;
} TsExternalV0Value;

/* The array record of the array callbacks. */
typedef struct TsExternalV0Array
{
    uint32_t count;              /* in and out */
    TsExternalV0Value *values;   /* may be null when reading */
    char **keys;
} TsExternalV0Array;

/* The rectangle record of the rectangle callbacks. */
typedef struct TsExternalV0Rectangle
{
    int32_t x, y, width, height;
} TsExternalV0Rectangle;

/* Entry points: getXtable is required, the others optional. */
typedef void (*TsExternalV0GetXtable)(TsExternalV0Callback *p_callbacks, TsExternalV0Release p_engine_release,
                                      const char **r_name, TsExternalV0Row **r_table,
                                      TsExternalV0Release *r_release);
typedef void (*TsExternalV0SetInterfaceVersion)(uint32_t p_revision);
typedef void (*TsExternalV0ConfigureSecurity)(TsExternalV0SecurityCheck *p_checks);
typedef void (*TsExternalV0Shutdown)(void);

/* [SECTION] Version 1 */

typedef struct TsExternalVariable *TsExternalVariableRef;
typedef struct TsExternalObject *TsExternalObjectRef;
typedef uint32_t TsExternalError;

/* A handler: (arguments, count, result variable) → true for success. */
typedef bool (*TsExternalV1Handler)(TsExternalVariableRef *p_args, uint32_t p_count, TsExternalVariableRef p_result);

/* One row of the handler array; the array ends at the first row of type 0. */
typedef struct TsExternalV1Row
{
    uint32_t type; /* 1 command, 2 function */
    const char *name;
    TsExternalV1Handler handler;
} TsExternalV1Row;

/* The record TsExternalDescribe answers. */
typedef struct TsExternalV1Description
{
    uint32_t reserved_1; /* not read by the engine */
    uint32_t reserved_2; /* not read by the engine */
    const char *name;
    const TsExternalV1Row *handlers;
} TsExternalV1Description;

/* The interface record handed to TsExternalInitialize: the version word,
 * then the functions in this order. */
#define TS_EXTERNAL_INTERFACE_VERSION 5

typedef struct TsExternalInterface
{
    uint32_t version;
    TsExternalError (*engine_run_on_main_thread)(void (*p_callback)(void *), void *p_context, uint32_t p_options);
    TsExternalError (*context_query)(uint32_t p_tag, void *r_answer);
    TsExternalError (*variable_create)(TsExternalVariableRef *r_variable);
    TsExternalError (*variable_retain)(TsExternalVariableRef p_variable);
    TsExternalError (*variable_release)(TsExternalVariableRef p_variable);
    TsExternalError (*variable_query)(TsExternalVariableRef p_variable, uint32_t p_tag, void *r_answer);
    TsExternalError (*variable_clear)(TsExternalVariableRef p_variable);
    TsExternalError (*variable_exchange)(TsExternalVariableRef p_left, TsExternalVariableRef p_right);
    TsExternalError (*variable_store)(TsExternalVariableRef p_variable, uint32_t p_type, void *p_value);
    TsExternalError (*variable_fetch)(TsExternalVariableRef p_variable, uint32_t p_type, void *r_value);
    TsExternalError (*variable_append)(TsExternalVariableRef p_variable, uint32_t p_type, void *p_value);
    TsExternalError (*variable_prepend)(TsExternalVariableRef p_variable, uint32_t p_type, void *p_value);
    TsExternalError (*variable_edit)(TsExternalVariableRef p_variable, uint32_t p_options, uint32_t p_length,
                                     void **x_pointer, uint32_t *x_length);
    TsExternalError (*variable_count_keys)(TsExternalVariableRef p_variable, uint32_t *r_count);
    TsExternalError (*variable_iterate_keys)(TsExternalVariableRef p_variable, uintptr_t *x_iterator,
                                             uint32_t p_options, void *r_key, TsExternalVariableRef *r_element);
    TsExternalError (*variable_remove_key)(TsExternalVariableRef p_variable, uint32_t p_options, void *p_key);
    TsExternalError (*variable_lookup_key)(TsExternalVariableRef p_variable, uint32_t p_options, void *p_key,
                                           bool p_ensure, TsExternalVariableRef *r_element);
    TsExternalError (*object_resolve)(const char *p_reference, TsExternalObjectRef *r_object);
    TsExternalError (*object_exists)(TsExternalObjectRef p_object, bool *r_exists);
    TsExternalError (*object_retain)(TsExternalObjectRef p_object);
    TsExternalError (*object_release)(TsExternalObjectRef p_object);
    TsExternalError (*object_dispatch)(TsExternalObjectRef p_object, uint32_t p_type, const char *p_message,
                                       TsExternalVariableRef *p_args, uint32_t p_count, uint32_t *r_status);
    TsExternalError (*wait_run)(void *p_unused, uint32_t p_options);
    TsExternalError (*wait_break)(void *p_unused, uint32_t p_options);
    TsExternalError (*object_get)(TsExternalObjectRef p_object, uint32_t p_options, const char *p_name,
                                  const char *p_key, TsExternalVariableRef p_value);
    TsExternalError (*object_set)(TsExternalObjectRef p_object, uint32_t p_options, const char *p_name,
                                  const char *p_key, TsExternalVariableRef p_value);
    TsExternalError (*interface_query)(uint32_t p_tag, void *r_answer);
    TsExternalError (*object_update)(TsExternalObjectRef p_object, uint32_t p_options, void *p_rectangle);
    TsExternalError (*context_evaluate)(const char *p_expression, uint32_t p_options, TsExternalVariableRef *p_binds,
                                        uint32_t p_bind_count, TsExternalVariableRef p_result);
    TsExternalError (*context_execute)(const char *p_statements, uint32_t p_options, TsExternalVariableRef *p_binds,
                                       uint32_t p_bind_count);
} TsExternalInterface;

/* Entry points: TsExternalDescribe is required, the others optional. */
typedef const TsExternalV1Description *(*TsExternalV1Describe)(void);
typedef bool (*TsExternalV1Initialize)(const TsExternalInterface *p_interface);
typedef void (*TsExternalV1Finalize)(void);

/* Result codes of the interface functions. */
enum
{
    kTsExternalErrorNone = 0,
    kTsExternalErrorOutOfMemory = 1,
    kTsExternalErrorNotSupported = 2,
    kTsExternalErrorNoVariable = 3,
    kTsExternalErrorNoValue = 4,
    kTsExternalErrorInvalidValueType = 8,
    kTsExternalErrorNotABoolean = 9,
    kTsExternalErrorNotANumber = 10,
    kTsExternalErrorNotAnInteger = 11,
    kTsExternalErrorNotAString = 12,
    kTsExternalErrorNotACString = 13,
    kTsExternalErrorNumericOverflow = 16,
    kTsExternalErrorInvalidObject = 18,
    kTsExternalErrorInvalidVariableQuery = 19,
    kTsExternalErrorInvalidContextQuery = 20,
    kTsExternalErrorNoObject = 23,
    kTsExternalErrorNoObjectReference = 24,
    kTsExternalErrorNoObjectMessage = 25,
    kTsExternalErrorNoObjectArguments = 26,
    kTsExternalErrorMalformedObjectChunk = 27,
    kTsExternalErrorObjectDoesNotExist = 29,
    kTsExternalErrorNoDefaultStack = 30,
    kTsExternalErrorAborted = 32,
    kTsExternalErrorExited = 33,
    kTsExternalErrorNoObjectProperty = 34,
    kTsExternalErrorNoObjectPropertyValue = 35,
    kTsExternalErrorInvalidInterfaceQuery = 36,
    kTsExternalErrorNotASequence = 40,
    kTsExternalErrorNotAnArrayKey = 41,
};

/* Value types of the type word's bits 0-7 (Store, Fetch, Append). */
enum
{
    kTsExternalValueTypeVariable = 0,
    kTsExternalValueTypeBoolean = 1,
    kTsExternalValueTypeInteger = 2,
    kTsExternalValueTypeCardinal = 3,
    kTsExternalValueTypeReal = 4,
    kTsExternalValueTypeNativeData = 5,
    kTsExternalValueTypeNativeString = 6,
    kTsExternalValueTypeUTF8Data = 7,
    kTsExternalValueTypeUTF8String = 8,
    kTsExternalValueTypeUTF16Data = 9,
    kTsExternalValueTypeUTF16String = 10,
    kTsExternalValueTypeLastObject = 26, /* 17 to 26: Foundation objects, not on this platform */
};

/* Number format (bits 26-27) and octal reading (bits 28-29) of the type word. */
#define TS_EXTERNAL_NUMBER_FORMAT_MASK 0x0C000000u
#define TS_EXTERNAL_NUMBER_FORMAT_DECIMAL 0x04000000u    /* "%f" */
#define TS_EXTERNAL_NUMBER_FORMAT_SCIENTIFIC 0x08000000u /* "%e" */
#define TS_EXTERNAL_NUMBER_FORMAT_COMPACT 0x0C000000u    /* "%0.16g" */
#define TS_EXTERNAL_OCTAL_MASK 0x30000000u
#define TS_EXTERNAL_OCTAL_ON 0x10000000u

/* The text and data records of Store and Fetch (types 5, 7 and 9). */
typedef struct TsExternalData
{
    const void *buffer;
    uint32_t length; /* bytes, or 16-bit units for UTF-16 */
} TsExternalData;

#ifdef __cplusplus
}
#endif

#endif
