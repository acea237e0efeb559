/* A test external of interface version 1: handlers over external
 * variables, the typed conversions of Store, Fetch and Append, the context,
 * objects, script and main-thread functions of the interface record. */

#include "exec/externals_abi.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

/* Answers the engine's calls through the interface record that TsExternalInitialize stores, so no
   handler may run before that. A handler reads its arguments with variable_fetch, writes its
   answer into p_result and returns true, or false to report a failure with the answer as its text.
   Most report the raw error codes as text and still return true, so that a script can compare
   them. Text and Answer carry strings between external variables and C. The two counters record
   how often the engine started and ended the library. */
static const TsExternalInterface *s_engine = NULL;
static int s_initializes = 0;
static int s_finalizes = 0;

/* The text of [p_variable] as a new UTF-8 string, or "(error N)". */
static char *Text(TsExternalVariableRef p_variable)
{
    char *t_text = NULL;
    /* The string from a UTF-8 fetch belongs to the caller. The error text below is allocated too,
       so callers free the return value in either case. */
    TsExternalError t_error = s_engine->variable_fetch(p_variable, kTsExternalValueTypeUTF8String, &t_text);
    if (t_error != kTsExternalErrorNone)
    {
        /* "(error " and ")" with ten digits and the terminator take 19 bytes, so 32 is enough. */
        t_text = malloc(32);
        snprintf(t_text, 32, "(error %u)", t_error);
    }
    return t_text;
}

/* Store takes the address of the value, and for a string the value is the pointer, hence &p_text.
   Returning true lets a handler end with "return Answer(...)". */
static bool Answer(TsExternalVariableRef p_result, const char *p_text)
{
    s_engine->variable_store(p_result, kTsExternalValueTypeUTF8String, &p_text);
    return true;
}

/* yEcho a, b ...: the arguments' texts joined by "|". */
static bool YEcho(TsExternalVariableRef *p_args, uint32_t p_count, TsExternalVariableRef p_result)
{
    /* Without arguments nothing is appended and the result stays as the engine passed it. */
    for (uint32_t i = 0; i < p_count; i++)
    {
        if (i != 0)
        {
            const char *t_bar = "|";
            s_engine->variable_append(p_result, kTsExternalValueTypeUTF8String, &t_bar);
        }
        /* For the variable type the reference itself is passed, not its address as with the bar
           above. */
        s_engine->variable_append(p_result, kTsExternalValueTypeVariable, p_args[i]);
    }
    return true;
}

/* yAdd(a, b): the sum of two integers, or a failure naming the code. */
static bool YAdd(TsExternalVariableRef *p_args, uint32_t p_count, TsExternalVariableRef p_result)
{
    int32_t t_sum = 0;
    for (uint32_t i = 0; i < p_count; i++)
    {
        int32_t t_value = 0;
        TsExternalError t_error = s_engine->variable_fetch(p_args[i], kTsExternalValueTypeInteger, &t_value);
        if (t_error != kTsExternalErrorNone)
        {
            char t_text[64];
            /* Arguments are numbered from one: if the second of two is no integer, the text begins
               "yAdd: argument 2". */
            snprintf(t_text, sizeof t_text, "yAdd: argument %u gives error %u", i + 1, t_error);
            Answer(p_result, t_text);
            /* The text must be in the result before this return, as it is the message of the
               failure. */
            return false;
        }
        t_sum += t_value;
    }
    /* With no arguments this stores 0. */
    s_engine->variable_store(p_result, kTsExternalValueTypeInteger, &t_sum);
    return true;
}

/* ySetArg x: the argument becomes "changed by ySetArg". */
static bool YSetArg(TsExternalVariableRef *p_args, uint32_t p_count, TsExternalVariableRef p_result)
{
    const char *t_text = "changed by ySetArg";
    /* A call without an argument changes nothing and still succeeds. */
    if (p_count > 0)
        s_engine->variable_store(p_args[0], kTsExternalValueTypeUTF8String, &t_text);
    return true;
}

static bool YFail(TsExternalVariableRef *p_args, uint32_t p_count, TsExternalVariableRef p_result)
{
    /* Answer returns true, so the negation stores the text and reports a failure in one line. */
    return !Answer(p_result, "yFail went wrong");
}

/* yIt(): puts "set by yIt" into it; answers whether "it" was there. */
static bool YIt(TsExternalVariableRef *p_args, uint32_t p_count, TsExternalVariableRef p_result)
{
    TsExternalVariableRef t_it = NULL;
    /* If the query fails t_it stays NULL, and the test below then skips the store and answers "no
       it". The reference is borrowed, so it is not released here. */
    s_engine->context_query(4, &t_it);
    const char *t_text = "set by yIt";
    Answer(p_result, t_it != NULL && s_engine->variable_store(t_it, kTsExternalValueTypeUTF8String, &t_text) == 0
                         ? "it set" : "no it");
    return true;
}

/* yFetch(value, type [, options]): fetches the value as that type; "ok" and
 * the value, or "error" and the code. */
static bool YFetch(TsExternalVariableRef *p_args, uint32_t p_count, TsExternalVariableRef p_result)
{
    uint32_t t_type = 0, t_options = 0;
    /* Value and type must both be given; only the options may be left out, and they are then 0. */
    s_engine->variable_fetch(p_args[1], kTsExternalValueTypeCardinal, &t_type);
    if (p_count > 2)
        s_engine->variable_fetch(p_args[2], kTsExternalValueTypeCardinal, &t_options);
    char t_text[512];
    /* The fetch writes a value whose size depends on the requested type, so one block of storage
       has a member for each type that is printed. */
    union
    {
        uint8_t boolean;
        int32_t integer;
        uint32_t cardinal;
        double real;
        const char *string;
        TsExternalData data;
        uint16_t *units;
    } t_value;
    memset(&t_value, 0, sizeof t_value);
    /* Type and options travel in one number. The switch below looks at the type alone, so options
       do not change which member is read. */
    TsExternalError t_error = s_engine->variable_fetch(p_args[0], t_type | t_options, &t_value);
    if (t_error != kTsExternalErrorNone)
        snprintf(t_text, sizeof t_text, "error %u", t_error);
    else
        switch (t_type)
        {
            case kTsExternalValueTypeBoolean:
                snprintf(t_text, sizeof t_text, "ok %s", t_value.boolean ? "true" : "false");
                break;
            case kTsExternalValueTypeInteger:
                snprintf(t_text, sizeof t_text, "ok %d", t_value.integer);
                break;
            case kTsExternalValueTypeCardinal:
                snprintf(t_text, sizeof t_text, "ok %u", t_value.cardinal);
                break;
            case kTsExternalValueTypeReal:
                snprintf(t_text, sizeof t_text, "ok %g", t_value.real);
                break;
            case kTsExternalValueTypeNativeString:
                /* A native string is borrowed from the variable and not freed, unlike the UTF-8
                   and UTF-16 strings below, which are copies this handler owns. */
                snprintf(t_text, sizeof t_text, "ok %s", t_value.string);
                break;
            case kTsExternalValueTypeNativeData:
                snprintf(t_text, sizeof t_text, "ok %u bytes", t_value.data.length);
                break;
            case kTsExternalValueTypeUTF8String:
                snprintf(t_text, sizeof t_text, "ok %s", t_value.string);
                free((void *)t_value.string);
                break;
            case kTsExternalValueTypeUTF16String:
            {
                size_t t_count = 0;
                /* Counts units up to the terminating zero. The text "é€" gives "ok 2 units first
                   233", since its first unit is E9. */
                while (t_value.units[t_count] != 0)
                    t_count++;
                snprintf(t_text, sizeof t_text, "ok %zu units first %u", t_count, t_count ? t_value.units[0] : 0);
                free(t_value.units);
                break;
            }
            default:
                /* Types without a case above report just that the fetch succeeded. */
                snprintf(t_text, sizeof t_text, "ok");
                break;
        }
    return Answer(p_result, t_text);
}

/* yVariables(): the variable functions on the library's own variables. */
static bool YVariables(TsExternalVariableRef *p_args, uint32_t p_count, TsExternalVariableRef p_result)
{
    char t_out[1024];
    TsExternalVariableRef t_a = NULL, t_b = NULL;
    /* Each creation gives this handler one reference, which the last two releases give back. */
    s_engine->variable_create(&t_a);
    s_engine->variable_create(&t_b);
    const char *t_text_a = "a", *t_text_b = "b";
    s_engine->variable_store(t_a, kTsExternalValueTypeUTF8String, &t_text_a);
    s_engine->variable_store(t_b, kTsExternalValueTypeUTF8String, &t_text_b);
    /* The variables keep their handles and trade their values, so after a successful exchange t_a
       reads "b" and t_b reads "a". */
    uint32_t t_exchange = s_engine->variable_exchange(t_a, t_b);
    char *t_after_a = Text(t_a), *t_after_b = Text(t_b);
    snprintf(t_out, sizeof t_out, "exchange %u: %s %s", t_exchange, t_after_a, t_after_b);
    free(t_after_a);
    free(t_after_b);

    /* Two extra references, there to show in the count queried next. The two releases after the
       report undo them, and t_a lives on. */
    s_engine->variable_retain(t_a);
    s_engine->variable_retain(t_a);
    uint32_t t_count = 0;
    s_engine->variable_query(t_a, 4, &t_count);
    /* Stays 99 in the report if the query writes nothing. The same question is put here to the
       result variable, which the engine owns, for comparison with t_a. */
    uint32_t t_reference_count = 99;
    TsExternalVariableRef t_result = NULL;
    s_engine->context_query(3, &t_result);
    s_engine->variable_query(t_result, 4, &t_reference_count);
    snprintf(t_out + strlen(t_out), sizeof t_out - strlen(t_out), "; counts %u %u", t_count, t_reference_count);
    s_engine->variable_release(t_a);
    s_engine->variable_release(t_a);

    int32_t t_number = 5;
    double t_real = 2.5;
    uint8_t t_bool = 1;
    /* Three calls with type numbers that have no name here; what counts is the code each returns.
       C does not fix the order in which they run, so none may rely on another. */
    snprintf(t_out + strlen(t_out), sizeof t_out - strlen(t_out), "; store 11 %u fetch 27 %u append 23 %u",
             s_engine->variable_store(t_a, 11, &t_number), s_engine->variable_fetch(t_a, 27, &t_number),
             s_engine->variable_append(t_a, 23, &t_number));
    /* Drops whatever the calls above left in t_a, so the appended text starts empty. */
    s_engine->variable_clear(t_a);
    s_engine->variable_append(t_a, kTsExternalValueTypeInteger, &t_number);
    s_engine->variable_append(t_a, kTsExternalValueTypeBoolean, &t_bool);
    s_engine->variable_append(t_a, kTsExternalValueTypeReal, &t_real);
    /* Above the largest signed value, 2147483647. Read as signed it would be -294967296, so the
       text shows whether it was kept unsigned. */
    uint32_t t_cardinal = 4000000000u;
    s_engine->variable_append(t_a, kTsExternalValueTypeCardinal, &t_cardinal);
    char *t_appended = Text(t_a);
    snprintf(t_out + strlen(t_out), sizeof t_out - strlen(t_out), "; appended %s", t_appended);
    free(t_appended);

    /* A NUL inside fails as a native string but not as native data. */
    TsExternalData t_with_nul = {"x\0y", 3};
    /* The length of three counts the x, the NUL and the y. */
    s_engine->variable_store(t_a, kTsExternalValueTypeNativeData, &t_with_nul);
    const char *t_string = NULL;
    TsExternalData t_data = {NULL, 0};
    /* Both fetches read the same value, so the two codes differ only through the type asked for;
       the length reported after them shows whether the NUL and the y survived. */
    uint32_t t_as_string = s_engine->variable_fetch(t_a, kTsExternalValueTypeNativeString, &t_string);
    uint32_t t_as_data = s_engine->variable_fetch(t_a, kTsExternalValueTypeNativeData, &t_data);
    snprintf(t_out + strlen(t_out), sizeof t_out - strlen(t_out), "; nul %u %u %u", t_as_string, t_as_data,
             t_data.length);

    bool t_flag = false;
    s_engine->variable_query(t_a, 1, &t_flag);
    /* Starts as true although t_a holds three bytes, so that a 0 in the report proves the query
       wrote its answer. */
    bool t_empty = true;
    s_engine->variable_query(t_a, 7, &t_empty);
    snprintf(t_out + strlen(t_out), sizeof t_out - strlen(t_out), "; temporary %d empty %d query 8 %u", t_flag,
             t_empty, s_engine->variable_query(t_a, 8, &t_flag));
    /* First no variable and then no value pointer, to show the codes for both. The key count is
       asked of a variable that holds plain data. */
    snprintf(t_out + strlen(t_out), sizeof t_out - strlen(t_out), "; null %u %u; keys %u",
             s_engine->variable_store(NULL, 1, &t_bool), s_engine->variable_store(t_a, 1, NULL),
             s_engine->variable_count_keys(t_a, &t_count));
    /* These give back the creation references; neither variable may be used after this. */
    s_engine->variable_release(t_a);
    s_engine->variable_release(t_b);
    return Answer(p_result, t_out);
}

/* yArgs x, y: what kind of variable each argument is. */
static bool YArgs(TsExternalVariableRef *p_args, uint32_t p_count, TsExternalVariableRef p_result)
{
    /* Starts as an empty string because the loop appends at strlen, and without arguments it is
       the answer. */
    char t_out[256] = "";
    for (uint32_t i = 0; i < p_count; i++)
    {
        bool t_transient = false;
        /* Shows as 9 if the query gives no kind. */
        uint32_t t_kind = 9;
        s_engine->variable_query(p_args[i], 2, &t_transient);
        s_engine->variable_query(p_args[i], 3, &t_kind);
        snprintf(t_out + strlen(t_out), sizeof t_out - strlen(t_out), "%s%s kind %u", i == 0 ? "" : ", ",
                 t_transient ? "transient" : "reference", t_kind);
    }
    return Answer(p_result, t_out);
}

/* yEval(expression) and yExec statements. */
static bool YEval(TsExternalVariableRef *p_args, uint32_t p_count, TsExternalVariableRef p_result)
{
    char *t_expression = Text(p_args[0]);
    TsExternalVariableRef t_value = NULL;
    /* The value goes into a variable of the handler's own, so a failed evaluation leaves nothing
       in p_result for the error text to mix with. */
    s_engine->variable_create(&t_value);
    TsExternalError t_error = s_engine->context_evaluate(t_expression, 0, NULL, 0, t_value);
    free(t_expression);
    /* Swapping saves a copy: p_result gets the value and t_value takes the old result, which goes
       with the release below. */
    if (t_error == kTsExternalErrorNone)
        s_engine->variable_exchange(p_result, t_value);
    else
    {
        char t_text[32];
        snprintf(t_text, sizeof t_text, "error %u", t_error);
        Answer(p_result, t_text);
    }
    s_engine->variable_release(t_value);
    /* A failed evaluation is an answer too, so the script sees the code and not an error. */
    return true;
}

static bool YExec(TsExternalVariableRef *p_args, uint32_t p_count, TsExternalVariableRef p_result)
{
    char *t_statements = Text(p_args[0]);
    /* The statements may change the caller's state, but the answer is the code alone, and the
       handler itself does not fail. */
    TsExternalError t_error = s_engine->context_execute(t_statements, 0, NULL, 0);
    free(t_statements);
    char t_text[32];
    snprintf(t_text, sizeof t_text, "executed %u", t_error);
    return Answer(p_result, t_text);
}

/* yQuery(tag): a context query's code and, for the delimiters and
 * settings, its answer. */
static bool YQuery(TsExternalVariableRef *p_args, uint32_t p_count, TsExternalVariableRef p_result)
{
    uint32_t t_tag = 0;
    s_engine->variable_fetch(p_args[0], kTsExternalValueTypeCardinal, &t_tag);
    union
    {
        bool flag;
        char character;
        uint16_t *units;
        TsExternalObjectRef object;
        TsExternalVariableRef variable;
    } t_answer;
    /* Zeroed so that a query that writes less than the whole union leaves defined bytes behind it. */
    memset(&t_answer, 0, sizeof t_answer);
    TsExternalError t_error = s_engine->context_query(t_tag, &t_answer);
    char t_text[64];
    /* The tag decides which member of the union was written, so the branches must match the tags
       exactly. Tags without a branch of their own report only success. */
    if (t_error != kTsExternalErrorNone)
        snprintf(t_text, sizeof t_text, "code %u", t_error);
    else if (t_tag == 5 || t_tag == 6 || t_tag == 14)
        snprintf(t_text, sizeof t_text, "code 0 %s", t_answer.flag ? "true" : "false");
    else if (t_tag >= 8 && t_tag <= 11)
        snprintf(t_text, sizeof t_text, "code 0 [%c]", t_answer.character);
    else if (t_tag >= 15 && t_tag <= 18)
    {
        /* Just the first unit is shown. The string is a copy owned by the caller and is freed
           next. */
        snprintf(t_text, sizeof t_text, "code 0 unit %u", t_answer.units[0]);
        free(t_answer.units);
    }
    else if (t_tag == 1 || t_tag == 2 || t_tag == 12 || t_tag == 13)
    {
        bool t_exists = false;
        /* An object from a query comes with a reference of its own, which is released once its
           existence has been asked. */
        s_engine->object_exists(t_answer.object, &t_exists);
        snprintf(t_text, sizeof t_text, "code 0 object %s", t_exists ? "exists" : "gone");
        s_engine->object_release(t_answer.object);
    }
    else
        snprintf(t_text, sizeof t_text, "code 0");
    return Answer(p_result, t_text);
}

static int s_callback_runs = 0;
static void Callback(void *p_context)
{
    s_callback_runs++;
}

/* yMain(options): the code of running a callback on the main thread, and
 * whether it ran before the call returned. */
static bool YMain(TsExternalVariableRef *p_args, uint32_t p_count, TsExternalVariableRef p_result)
{
    uint32_t t_options = 0;
    s_engine->variable_fetch(p_args[0], kTsExternalValueTypeCardinal, &t_options);
    /* The difference counts the runs during this call alone: 1 if the callback ran before the
       return, 0 if it was put off, even when it runs later. */
    int t_before = s_callback_runs;
    TsExternalError t_error = s_engine->engine_run_on_main_thread(Callback, NULL, t_options);
    char t_text[64];
    snprintf(t_text, sizeof t_text, "code %u ran %d", t_error, s_callback_runs - t_before);
    return Answer(p_result, t_text);
}

/* ySend(reference, message, argument): resolves the object, sends it the
 * command, and answers the codes and the dispatch status. */
static bool YSend(TsExternalVariableRef *p_args, uint32_t p_count, TsExternalVariableRef p_result)
{
    char *t_reference = Text(p_args[0]);
    char *t_message = Text(p_args[1]);
    TsExternalObjectRef t_object = NULL;
    TsExternalError t_resolve = s_engine->object_resolve(t_reference, &t_object);
    /* The 99s mark steps that were not reached: a reference that does not resolve gives "dispatch
       99 status 99". */
    uint32_t t_status = 99;
    TsExternalError t_dispatch = 99;
    if (t_resolve == kTsExternalErrorNone)
    {
        /* The arguments after the message are passed on as they are, without copying. With a
           reference and a message alone the count is 0. */
        t_dispatch = s_engine->object_dispatch(t_object, 0, t_message, p_args + 2, p_count - 2, &t_status);
        /* Released inside the branch, because there is an object to release only when it was
           resolved. */
        s_engine->object_release(t_object);
    }
    free(t_reference);
    free(t_message);
    char t_text[64];
    snprintf(t_text, sizeof t_text, "resolve %u dispatch %u status %u", t_resolve, t_dispatch, t_status);
    return Answer(p_result, t_text);
}

/* yProp(reference, name [, key]): the property of the object, or the code;
 * with a fourth argument the property is set to it first. */
static bool YProp(TsExternalVariableRef *p_args, uint32_t p_count, TsExternalVariableRef p_result)
{
    char *t_reference = Text(p_args[0]);
    char *t_name = Text(p_args[1]);
    char *t_key = p_count > 2 ? Text(p_args[2]) : NULL;
    /* An empty key counts as no key, so that a value to set can be given for a property without
       one: reference, name, "" and value. */
    if (t_key != NULL && t_key[0] == '\0')
    {
        free(t_key);
        t_key = NULL;
    }
    TsExternalObjectRef t_object = NULL;
    TsExternalError t_error = s_engine->object_resolve(t_reference, &t_object);
    /* Each step runs only while t_error is still clear, so the first failure is the one reported.
       The read after a set returns the property as the object now has it. */
    if (t_error == kTsExternalErrorNone && p_count > 3)
        t_error = s_engine->object_set(t_object, 0, t_name, t_key, p_args[3]);
    if (t_error == kTsExternalErrorNone)
        t_error = s_engine->object_get(t_object, 0, t_name, t_key, p_result);
    /* t_object is still NULL when the reference did not resolve. */
    if (t_object != NULL)
        s_engine->object_release(t_object);
    free(t_reference);
    free(t_name);
    /* free accepts NULL, so a missing key needs no test. */
    free(t_key);
    if (t_error != kTsExternalErrorNone)
    {
        /* The code replaces the value as the answer, and the handler returns true all the same. */
        char t_text[32];
        snprintf(t_text, sizeof t_text, "error %u", t_error);
        Answer(p_result, t_text);
    }
    return true;
}

static bool YState(TsExternalVariableRef *p_args, uint32_t p_count, TsExternalVariableRef p_result)
{
    char t_text[64];
    double t_scale = 0;
    /* The query fills a double, and its code is reported beside the value, so an untouched 0 can
       be told from a real answer. */
    uint32_t t_query = s_engine->interface_query(2, &t_scale);
    snprintf(t_text, sizeof t_text, "version %u initializes %d finalizes %d scale %u %g", s_engine->version,
             s_initializes, s_finalizes, t_query, t_scale);
    return Answer(p_result, t_text);
}

/* The counterpart of xShared in ext_v0, listed here under XSHARED; the text tells which library
   was called. */
static bool YShared(TsExternalVariableRef *p_args, uint32_t p_count, TsExternalVariableRef p_result)
{
    return Answer(p_result, "xShared of ext_v1");
}

/* yOverRelease x: releases its argument and its result more often than it
 * holds them, which a library must not do; the engine's call variables
 * survive it. */
static bool YOverRelease(TsExternalVariableRef *p_args, uint32_t p_count, TsExternalVariableRef p_result)
{
    for (uint32_t i = 0; i < p_count; i++)
    {
        /* Neither release matches a retain in this handler. */
        s_engine->variable_release(p_args[i]);
        s_engine->variable_release(p_args[i]);
    }
    s_engine->variable_release(p_result);
    TsExternalVariableRef t_it = NULL;
    /* "it" is only borrowed from the context, so this release is one too many as well. */
    s_engine->context_query(4, &t_it);
    s_engine->variable_release(t_it);
    /* Writing to p_result after its release shows that the variable is still usable. */
    return Answer(p_result, "released too often");
}

/* Rows described above as commands carry 1 and functions carry 2; yThree alone carries 3 and
   shares its handler with yState. yEcho and yecho differ only in case, as XSHARED does from the
   row in ext_v0, which tests how names are matched. The row with NULL ends the table and must stay
   last. */
static const TsExternalV1Row s_rows[] = {
    {1, "yOverRelease", YOverRelease},
    {1, "yEcho", YEcho},
    {2, "yAdd", YAdd},
    {1, "ySetArg", YSetArg},
    {1, "yFail", YFail},
    {2, "yIt", YIt},
    {2, "yFetch", YFetch},
    {2, "yVariables", YVariables},
    {2, "yArgs", YArgs},
    {2, "yEval", YEval},
    {1, "yExec", YExec},
    {2, "yQuery", YQuery},
    {2, "yMain", YMain},
    {2, "ySend", YSend},
    {2, "yProp", YProp},
    {2, "yState", YState},
    {3, "yThree", YState},
    {2, "XSHARED", YShared},
    {1, "yecho", YEcho},
    {0, NULL, NULL},
};

static const TsExternalV1Description s_description = {0, 0, "ext_v1", s_rows};

/* The description and its rows are static, so the pointer stays good while the library is loaded. */
const TsExternalV1Description *TsExternalDescribe(void)
{
    return &s_description;
}

bool TsExternalInitialize(const TsExternalInterface *p_interface)
{
    /* The handlers reach the engine only through this pointer, so it is set before anything else
       happens. */
    s_engine = p_interface;
    s_initializes++;
    /* Returning true accepts the load; ext_reenter shows an initialiser whose answer depends on a
       call to the engine. */
    return true;
}

void TsExternalFinalize(void)
{
    /* Only counts. s_engine keeps its value until the next initialisation sets it again. */
    s_finalizes++;
}

/* Also exported, so that version 1 is seen to win over version 0. */
void getXtable(void)
{
}

/* For the unit tests, which load this library beside the engine's records:
 * how often the engine initialised and finalised it. */
int TsTestExternalInitializeCount(void)
{
    /* Neither counter is set back, so a second load of a library that stayed in memory goes on
       from the earlier number. */
    return s_initializes;
}

int TsTestExternalFinalizeCount(void)
{
    return s_finalizes;
}
