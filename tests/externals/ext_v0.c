/* A test external of interface version 0: commands and functions over
 * strings, the callbacks the engine offers, the security checks, and the
 * rows that share a name. */

#include "exec/externals_abi.h"

#include <ctype.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

/* Gives the engine a table of handlers that work on C strings, and keeps what the engine passes in
   so that the handlers can call back. getXtable, setExternalInterfaceVersion and configureSecurity
   fill the statics below, so they have to run before a handler that reads them. Handlers that call
   back write the statuses and values they get into one line of text, which is their answer.
   Answers are allocated with malloc, and the engine frees them through the ReleaseResult function
   it is handed with the table. */
static TsExternalV0Callback *s_callbacks = NULL;
static TsExternalV0Release s_engine_release = NULL;
static TsExternalV0SecurityCheck *s_security = NULL;
static unsigned s_interface_revision = 0;
static int s_shutdowns = 0;

/* Answers end up in free, so a literal or a local buffer has to be copied to the heap before it is
   handed out. */
static char *Copy(const char *p_text)
{
    char *t_copy = malloc(strlen(p_text) + 1);
    strcpy(t_copy, p_text);
    return t_copy;
}

/* Hands p_result over to the engine, so it must come from malloc and the handler must not touch it
   afterwards. */
static void Succeed(char **r_result, int *r_pass, int *r_error, char *p_result)
{
    *r_result = p_result;
    *r_pass = 0;
    *r_error = 0;
}

/* xHello: "hello" and the arguments joined by commas. */
static void XHello(char **p_args, int p_count, char **r_result, int *r_pass, int *r_error)
{
    /* Eight bytes cover "hello" and the terminator; an argument adds its length and one separator.
       For "a" and "bc" that is 8 + 2 + 3 = 13, enough for "hello a,bc" with its terminator, which
       takes 11. */
    size_t t_size = 8;
    for (int i = 0; i < p_count; i++)
        t_size += strlen(p_args[i]) + 1;
    char *t_text = malloc(t_size);
    strcpy(t_text, "hello");
    for (int i = 0; i < p_count; i++)
    {
        strcat(t_text, i == 0 ? " " : ",");
        strcat(t_text, p_args[i]);
    }
    Succeed(r_result, r_pass, r_error, t_text);
}

/* xUpper(text): the text in capitals, byte by byte (a native row). */
static void XUpper(char **p_args, int p_count, char **r_result, int *r_pass, int *r_error)
{
    char *t_text = Copy(p_count > 0 ? p_args[0] : "");
    /* toupper is undefined for negative values other than EOF, hence the cast for bytes above 127. */
    for (char *t_at = t_text; *t_at != '\0'; t_at++)
        *t_at = (char)toupper((unsigned char)*t_at);
    Succeed(r_result, r_pass, r_error, t_text);
}

/* xBytes(text): the byte values of the argument, so that the encoding the
 * engine chose shows. */
static void XBytes(char **p_args, int p_count, char **r_result, int *r_pass, int *r_error)
{
    const char *t_text = p_count > 0 ? p_args[0] : "";
    /* A byte needs at most three digits and a space, so four per byte plus the terminator. "AB"
       gives "65 66", six bytes of the nine. */
    char *t_out = malloc(strlen(t_text) * 4 + 1);
    t_out[0] = '\0';
    /* Read as unsigned char so that a byte such as E9 prints as 233 and not as a negative number. */
    for (const unsigned char *t_at = (const unsigned char *)t_text; *t_at != 0; t_at++)
        sprintf(t_out + strlen(t_out), "%s%u", t_at == (const unsigned char *)t_text ? "" : " ", *t_at);
    Succeed(r_result, r_pass, r_error, t_out);
}

/* Serves both xDup and xOnlyNative; for xDup the text shows which of the two rows of that name was
   taken. */
static void XDupNative(char **p_args, int p_count, char **r_result, int *r_pass, int *r_error)
{
    Succeed(r_result, r_pass, r_error, Copy("native row"));
}

static void XDupUTF8(char **p_args, int p_count, char **r_result, int *r_pass, int *r_error)
{
    Succeed(r_result, r_pass, r_error, Copy("utf-8 row"));
}

static void XFail(char **p_args, int p_count, char **r_result, int *r_pass, int *r_error)
{
    *r_result = Copy("xFail went wrong");
    *r_pass = 0;
    *r_error = 1;
}

/* Fails without any text, the counterpart to XFail: the engine gets NULL as the result together
   with the error flag. */
static void XFailEmpty(char **p_args, int p_count, char **r_result, int *r_pass, int *r_error)
{
    *r_result = NULL;
    *r_pass = 0;
    *r_error = 1;
}

/* Sets a result and asks for the message to be passed on in the same answer, with no error. */
static void XPass(char **p_args, int p_count, char **r_result, int *r_pass, int *r_error)
{
    *r_result = Copy("passed on");
    *r_pass = 1;
    *r_error = 0;
}

/* ext_v1 has a row of this name in other letter case; the text tells which library answered. */
static void XShared(char **p_args, int p_count, char **r_result, int *r_pass, int *r_error)
{
    Succeed(r_result, r_pass, r_error, Copy("xShared of ext_v0"));
}

/* xVars: reads tVar, writes it back with "!" added, reads element "k" of
 * tArr and sets element "n", evaluates "6 * 7", reads and sets the global
 * gShared and reads a variable that does not exist; the statuses and
 * values in one line. */
static void XVars(char **p_args, int p_count, char **r_result, int *r_pass, int *r_error)
{
    char t_out[1024];
    /* Minus one appears in the report if the first callback does not write a status. */
    int t_status = -1;
    char *t_value = s_callbacks[41]("tVar", NULL, NULL, &t_status);
    snprintf(t_out, sizeof t_out, "get %d %s", t_status, t_value != NULL ? t_value : "(null)");
    /* The new value is built before the old text is released, because it is copied from it. A
       missing value counts as empty, which makes the new one "!". */
    char t_new[256];
    snprintf(t_new, sizeof t_new, "%s!", t_value != NULL ? t_value : "");
    s_engine_release(t_value);
    s_callbacks[42]("tVar", t_new, NULL, &t_status);
    /* Each further part is written at the current end with the room that is left, so a long report
       is cut off and stays terminated. */
    snprintf(t_out + strlen(t_out), sizeof t_out - strlen(t_out), "; set %d", t_status);

    TsExternalV0Value t_element = {NULL, 0};
    /* This callback fills a record with pointer and length, passed through a parameter declared as
       const char pointer; the cast is part of the interface. */
    s_callbacks[43]("tArr", "k", (const char *)&t_element, &t_status);
    /* The precision limits the text to its stated length, so no terminator is relied on. */
    snprintf(t_out + strlen(t_out), sizeof t_out - strlen(t_out), "; element %d %.*s", t_status, (int)t_element.length,
             t_element.buffer != NULL ? t_element.buffer : "");
    s_engine_release(t_element.buffer);
    TsExternalV0Value t_set = {"new", 3};
    s_callbacks[45]("tArr", "n", (const char *)&t_set, &t_status);
    snprintf(t_out + strlen(t_out), sizeof t_out - strlen(t_out), "; set element %d", t_status);

    char *t_sum = s_callbacks[29]("6 * 7", NULL, NULL, &t_status);
    snprintf(t_out + strlen(t_out), sizeof t_out - strlen(t_out), "; eval %d %s", t_status, t_sum != NULL ? t_sum : "(null)");
    s_engine_release(t_sum);
    char *t_bad = s_callbacks[29]("6 *", NULL, NULL, &t_status);
    snprintf(t_out + strlen(t_out), sizeof t_out - strlen(t_out), "; bad eval %d %s", t_status, t_bad != NULL ? t_bad : "(null)");

    char *t_global = s_callbacks[30]("gShared", NULL, NULL, &t_status);
    snprintf(t_out + strlen(t_out), sizeof t_out - strlen(t_out), "; global %d %s", t_status, t_global != NULL ? t_global : "(null)");
    s_engine_release(t_global);
    /* The write goes to gMade, while gShared above is only read. */
    s_callbacks[31]("gMade", "made by xVars", NULL, &t_status);
    snprintf(t_out + strlen(t_out), sizeof t_out - strlen(t_out), "; set global %d", t_status);
    char *t_none = s_callbacks[41]("tNoSuchVariable", NULL, NULL, &t_status);
    snprintf(t_out + strlen(t_out), sizeof t_out - strlen(t_out), "; missing %d %s", t_status, t_none != NULL ? t_none : "(null)");
    char *t_field = s_callbacks[32]("Field 1", "true", NULL, &t_status);
    snprintf(t_out + strlen(t_out), sizeof t_out - strlen(t_out), "; field %d %s", t_status, t_field != NULL ? t_field : "(null)");
    Succeed(r_result, r_pass, r_error, Copy(t_out));
}

/* xArrays: fills tArr from three values without keys, then reads its count
 * and then up to five keys (sorted here, since the order is the engine's). */
static int CompareStrings(const void *p_left, const void *p_right)
{
    /* qsort passes pointers to the elements, and the elements are themselves char pointers, hence
       the double step. */
    return strcmp(*(char *const *)p_left, *(char *const *)p_right);
}

static void XArrays(char **p_args, int p_count, char **r_result, int *r_pass, int *r_error)
{
    char t_out[512];
    int t_status = -1;
    TsExternalV0Value t_values[3] = {{"a", 1}, {"b", 1}, {"c", 1}};
    /* A count of three with no key array: the values go in without names. */
    TsExternalV0Array t_array = {3, t_values, NULL};
    s_callbacks[49]("tArr", NULL, (const char *)&t_array, &t_status);
    snprintf(t_out, sizeof t_out, "set %d", t_status);

    /* With no arrays to fill, the call asks just for the number of elements, which comes back in
       count. */
    TsExternalV0Array t_count = {0, NULL, NULL};
    s_callbacks[47]("tArr", NULL, (const char *)&t_count, &t_status);
    snprintf(t_out + strlen(t_out), sizeof t_out - strlen(t_out), "; count %d %u", t_status, t_count.count);

    char *t_keys[5] = {NULL};
    TsExternalV0Value t_read[5];
    /* The count goes in as the room in both arrays and is read afterwards as the number filled in.
       With three elements the sort and the loop touch three keys and leave the other two alone. */
    TsExternalV0Array t_five = {5, t_read, t_keys};
    s_callbacks[47]("tArr", NULL, (const char *)&t_five, &t_status);
    qsort(t_keys, t_five.count, sizeof(char *), CompareStrings);
    snprintf(t_out + strlen(t_out), sizeof t_out - strlen(t_out), "; read %d %u", t_status, t_five.count);
    for (unsigned i = 0; i < t_five.count; i++)
        snprintf(t_out + strlen(t_out), sizeof t_out - strlen(t_out), " %s", t_keys[i]);
    Succeed(r_result, r_pass, r_error, Copy(t_out));
}

/* xMessage(statements): runs them on the current card; the status. */
static void XMessage(char **p_args, int p_count, char **r_result, int *r_pass, int *r_error)
{
    int t_status = -1;
    s_callbacks[28](p_count > 0 ? p_args[0] : "", NULL, NULL, &t_status);
    char t_out[32];
    snprintf(t_out, sizeof t_out, "status %d", t_status);
    Succeed(r_result, r_pass, r_error, Copy(t_out));
}

/* xSecurity: what the security checks answer. */
static void XSecurity(char **p_args, int p_count, char **r_result, int *r_pass, int *r_error)
{
    char t_out[64];
    /* The conditionals turn whatever non-zero answer a check gives into 1, so the text is the same
       for each kind of yes. */
    snprintf(t_out, sizeof t_out, "file %d host %d library %d", s_security[3]("/tmp/x") ? 1 : 0,
             s_security[4]("example.com") ? 1 : 0, s_security[5]("/tmp/x.so") ? 1 : 0);
    Succeed(r_result, r_pass, r_error, Copy(t_out));
}

/* xState: the interface revision given and the shutdowns so far. */
static void XState(char **p_args, int p_count, char **r_result, int *r_pass, int *r_error)
{
    char t_out[64];
    snprintf(t_out, sizeof t_out, "revision %u shutdowns %d", s_interface_revision, s_shutdowns);
    Succeed(r_result, r_pass, r_error, Copy(t_out));
}

/* The letter gives kind and encoding: C for commands and F for functions, capital for native text
   and small for UTF-8. xDup stands here once in each encoding. The row with the empty name ends
   the table and must stay last. */
static TsExternalV0Row s_rows[] = {
    {"xHello", "c", NULL, XHello, NULL},
    {"xUpper", "F", NULL, XUpper, NULL},
    {"xBytesNative", "F", NULL, XBytes, NULL},
    {"xBytesUTF8", "f", NULL, XBytes, NULL},
    {"xDup", "C", NULL, XDupNative, NULL},
    {"xDup", "c", NULL, XDupUTF8, NULL},
    {"xOnlyNative", "C", NULL, XDupNative, NULL},
    {"xFail", "c", NULL, XFail, NULL},
    {"xFailEmpty", "c", NULL, XFailEmpty, NULL},
    {"xPass", "c", NULL, XPass, NULL},
    {"xShared", "f", NULL, XShared, NULL},
    {"xVars", "c", NULL, XVars, NULL},
    {"xArrays", "c", NULL, XArrays, NULL},
    {"xMessage", "c", NULL, XMessage, NULL},
    {"xSecurity", "f", NULL, XSecurity, NULL},
    {"xState", "f", NULL, XState, NULL},
    {"", "", NULL, NULL, NULL},
};

/* Allocation and release both happen in this library, so they use the same C runtime. */
static void ReleaseResult(void *p_block)
{
    free(p_block);
}

void setExternalInterfaceVersion(unsigned p_revision)
{
    s_interface_revision = p_revision;
}

void getXtable(TsExternalV0Callback *p_callbacks, TsExternalV0Release p_engine_release, const char **r_name,
               TsExternalV0Row **r_table, TsExternalV0Release *r_release)
{
    /* Both pointers are kept because the handlers use them long after this call returns. */
    s_callbacks = p_callbacks;
    s_engine_release = p_engine_release;
    *r_name = "ext_v0";
    *r_table = s_rows;
    *r_release = ReleaseResult;
}

void configureSecurity(TsExternalV0SecurityCheck *p_checks)
{
    /* Only the pointer is stored; xSecurity calls through it later. */
    s_security = p_checks;
}

void shutdownXtable(void)
{
    /* Never set back, so the count covers the whole time the library stays loaded. */
    s_shutdowns++;
}

/* For the unit tests: how often the engine shut the library down. */
int TsTestExternalFinalizeCount(void)
{
    return s_shutdowns;
}
