// Externals interface version 0: everything crosses as NUL-terminated
// strings. The library describes its handlers in a table of rows, the engine
// calls a handler with its arguments as strings, and the library reaches
// back through a table of callbacks (globals, variables, arrays, script) and
// a table of security checks.
//
// Index
// [SECTION] Strings handed across
// [SECTION] Callbacks
// [SECTION] Callback and security tables
// [SECTION] The record

#include "exec/externals.h"
#include "exec/externals_abi.h"

#include "objects/card.h"
#include "objects/object_globals.h"
#include "objects/stack.h"
#include "script/control.h"
#include "script/error_codes.h"
#include "script/errors.h"
#include "script/globals.h"
#include "script/handler.h"
#include "script/parameter.h"
#include "script/variable.h"
#include "script/varref.h"
#include "startup/interface_globals.h"
#include "startup/uidc.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

// [SECTION] Strings handed across

// Blocks a library frees with the engine's release function, or that the
// engine frees for it, come from the C allocator: the library sees them as
// plain malloc blocks.
static char *TsExternalV0CopyBytes(const char *p_bytes, size_t p_length)
{
    // The extra byte makes room for the terminator and keeps the request above zero, so a null
    // here means only that memory ran out, never that the text was empty.
    char *t_copy = static_cast<char *>(malloc(p_length + 1));
    if (t_copy == nullptr)
        return nullptr;
    // An empty text may come with a null source pointer, which memcpy must not be given even for
    // zero bytes.
    if (p_length != 0)
        memcpy(t_copy, p_bytes, p_length);
    // The terminator is not counted in the length. A text with a NUL inside keeps all its bytes,
    // but a library that reads it as a plain C string sees only the part before that NUL.
    t_copy[p_length] = '\0';
    return t_copy;
}

// Prepare hands this function to the library through getXtable. It has to stay the partner of the
// malloc in TsExternalV0CopyBytes: if one side moves to another allocator, the other must follow.
// A null block is accepted, as free ignores it.
static void TsExternalV0EngineRelease(void *p_block)
{
    free(p_block);
}

// The text of [p_text], read as UTF-8 or native characters.
static bool TsExternalV0TextFromArgument(const char *p_text, bool p_utf8, TsStringRef &r_text)
{
    // A null argument counts as the empty text, so callers need no test of their own. The length
    // comes from strlen, so the text ends at the first NUL.
    if (p_text == nullptr)
        p_text = "";
    if (p_utf8)
        return TsStringCreateWithBytes(reinterpret_cast<const uint8_t *>(p_text), uindex_t(strlen(p_text)),
                                       kTsStringEncodingUTF8, false, r_text);
    return TsStringCreateWithNativeChars(reinterpret_cast<const char_t *>(p_text), uindex_t(strlen(p_text)), r_text);
}

// Converts in two steps: the Foundation conversion fills a block of its own allocator, then the
// bytes are copied into a C block that the library can free. [p_normalise] matters only for native
// output; the UTF-8 branch does not look at it. On success the caller owns [r_bytes], which is
// non-null even for an empty text.
static bool TsExternalV0BytesFromText(TsStringRef p_text, bool p_utf8, bool p_normalise, char *&r_bytes,
                                      uindex_t &r_length)
{
    char *t_bytes = nullptr;
    uindex_t t_length = 0;
    if (p_utf8)
    {
        if (!TsStringConvertToUTF8(p_text, t_bytes, t_length))
            return false;
    }
    else
    {
        char_t *t_chars = nullptr;
        bool t_done = p_normalise ? TsStringNormalizeAndConvertToNative(p_text, t_chars, t_length)
                                  : TsStringConvertToNative(p_text, t_chars, t_length);
        if (!t_done)
            return false;
        t_bytes = reinterpret_cast<char *>(t_chars);
    }
    r_bytes = TsExternalV0CopyBytes(t_bytes, t_length);
    // The Foundation block goes back to its own allocator whether or not the copy succeeded. It
    // must never reach the library, whose release function ends in free.
    TsMemoryDeallocate(t_bytes);
    r_length = t_length;
    return r_bytes != nullptr;
}

// A new C block holding [p_text] (UTF-8, or native in composed form), or null.
static char *TsExternalV0StringFromText(TsStringRef p_text, bool p_utf8, bool p_normalise = true)
{
    // Both stay unset when the conversion fails, so they are read only after it answers true. The
    // length is dropped here: this form serves receivers that look for the terminator.
    char *t_bytes;
    uindex_t t_length;
    if (!TsExternalV0BytesFromText(p_text, p_utf8, p_normalise, t_bytes, t_length))
        return nullptr;
    return t_bytes;
}

// The pool of the innermost handler call: the strings of the array callbacks,
// freed by the engine when the call ends.
struct TsExternalAllocPool
{
    uint32_t count;
    char **strings; // C blocks
};
// Points at a pool on the stack frame of the running TsExternalV0::Handle, and is null outside
// such a call. Handle saves the old pointer and puts it back, so that nested calls each have their
// own pool.
static TsExternalAllocPool *s_external_alloc_pool = nullptr;

// Takes ownership of [p_string] only when it answers true; on false the string still belongs to
// the caller.
static bool TsExternalAddAllocatedString(TsExternalAllocPool *p_pool, char *p_string)
{
    // The array grows by one slot for each string. The answer goes into a local first because a
    // failed realloc leaves the old block alive: writing null straight into the pool would lose
    // the strings already kept there.
    char **t_strings = static_cast<char **>(realloc(p_pool->strings, (size_t(p_pool->count) + 1) * sizeof(char *)));
    if (t_strings == nullptr)
        return false;
    p_pool->strings = t_strings;
    p_pool->strings[p_pool->count++] = p_string;
    return true;
}

// Frees the strings before the array that lists them, then leaves the pool empty, so a second call
// on the same pool does nothing.
static void TsExternalDeallocatePool(TsExternalAllocPool *p_pool)
{
    for (uint32_t i = 0; i < p_pool->count; i++)
        free(p_pool->strings[i]);
    free(p_pool->strings);
    p_pool->strings = nullptr;
    p_pool->count = 0;
}

// Keeps [p_string] for the engine to free: in the current pool, or, outside
// any handler call, hands it to the library (which frees it with the
// engine's release function).
static bool TsExternalV0Pool(char *p_string)
{
    if (s_external_alloc_pool == nullptr)
        return true;
    if (TsExternalAddAllocatedString(s_external_alloc_pool, p_string))
        return true;
    // The string is freed here on failure, so a caller that gets false must neither free it nor
    // hand it out.
    free(p_string);
    return false;
}

// [SECTION] Callbacks

static char *TsExternalV0Fail(int *r_status)
{
    // A library may pass no status pointer. The null answer lets a callback fail in a single
    // return statement, but null alone does not mean failure: the setters also answer null when
    // they succeed, and only the status tells the two apart.
    if (r_status != nullptr)
        *r_status = TS_EXTERNAL_V0_STATUS_FAILED;
    return nullptr;
}

static void TsExternalV0Succeed(int *r_status)
{
    if (r_status != nullptr)
        *r_status = TS_EXTERNAL_V0_STATUS_OK;
}

// Runs [p_text] on the current card of the default stack with the stack
// depth check off.
static char *TsExternalV0CardMessage(const char *p_text, bool p_utf8, int *r_status)
{
    TsAutoStringRef t_text;
    TsStack *t_stack = TsStackFromObject(Tsdefaultstackptr);
    // The order of the tests matters: the stack must exist before its current card is asked for,
    // and the text is decoded only once there is a card to run it.
    if (t_stack == nullptr || t_stack->getcurcard() == nullptr ||
        !TsExternalV0TextFromArgument(p_text, p_utf8, t_text.Out()))
        return TsExternalV0Fail(r_status);
    // The old setting is saved rather than assumed to be true. If the statements reach another
    // external that sends a card message of its own, the inner call finds the check off and must
    // leave it off for the rest of the outer one.
    bool t_old_check = Tscheckstack;
    Tscheckstack = false;
    bool t_done = t_stack->getcurcard()->domess(t_text);
    Tscheckstack = t_old_check;
    // domess tells only whether the statements ended normally.
    if (r_status != nullptr)
        *r_status = t_done ? TS_EXTERNAL_V0_STATUS_OK : TS_EXTERNAL_V0_STATUS_FAILED;
    return nullptr;
}

// Evaluates the expression through the handler that is running now, so it fails when no script
// handler is active. On success the answer is a C block that the library frees with the engine's
// release function.
static char *TsExternalV0EvalExpression(const char *p_text, bool p_utf8, int *r_status)
{
    TsExecContext *t_ctxt = TsECptr;
    TsAutoStringRef t_text;
    if (t_ctxt == nullptr || t_ctxt->GetHandler() == nullptr || !TsExternalV0TextFromArgument(p_text, p_utf8, t_text.Out()))
        return TsExternalV0Fail(r_status);
    // The evaluation runs on a copy of the context, and it is the copy that is asked for an error
    // afterwards. The running handler goes on with its own context.
    TsExecContext t_ctxt_copy(*t_ctxt);
    TsAutoValue t_value;
    bool t_done = t_ctxt->GetHandler()->eval(t_ctxt_copy, t_text, t_value.Out());
    TsAutoStringRef t_string;
    if (!t_done || t_ctxt_copy.HasError() || !t_ctxt_copy.ConvertToString(t_value, t_string.Out()))
    {
        // The failure is reported to the library through the status alone. Without this clear, the
        // entries of the failed evaluation would stay in the error list after the callback had
        // already answered.
        Tseerror->clear();
        return TsExternalV0Fail(r_status);
    }
    // The value's characters as they are, not brought to composed form.
    char *t_result = TsExternalV0StringFromText(t_string, p_utf8, false);
    if (t_result == nullptr)
        return TsExternalV0Fail(r_status);
    TsExternalV0Succeed(r_status);
    return t_result;
}

static char *TsExternalV0GetGlobal(const char *p_name, bool p_utf8, int *r_status)
{
    TsAutoStringRef t_text;
    TsAutoNameRef t_name;
    if (!TsExternalV0TextFromArgument(p_name, p_utf8, t_text.Out()) || !TsNameCreate(t_text, t_name.Out()))
        return TsExternalV0Fail(r_status);
    TsVariable *t_global = TsVariable::lookupglobal(t_name);
    // A fresh context does the conversion, so reading a global needs no running handler, unlike
    // the callbacks for local variables, which depend on TsECptr.
    TsExecContext t_ctxt;
    TsAutoStringRef t_value;
    if (t_global == nullptr || !t_ctxt.ConvertToString(t_global->getvalueref(), t_value.Out()))
        return TsExternalV0Fail(r_status);
    char *t_result = TsExternalV0StringFromText(t_value, p_utf8);
    if (t_result == nullptr)
        return TsExternalV0Fail(r_status);
    TsExternalV0Succeed(r_status);
    return t_result;
}

static char *TsExternalV0SetGlobal(const char *p_name, const char *p_value, bool p_utf8, int *r_status)
{
    TsAutoStringRef t_text, t_value;
    TsAutoNameRef t_name;
    TsVariable *t_global = nullptr;
    // The chain stops at the first failure. Name and value are both decoded before the global is
    // looked up or changed, so bad text leaves it as it was. Unlike the getter, which fails when
    // lookupglobal finds nothing, this goes through ensureglobal.
    if (!TsExternalV0TextFromArgument(p_name, p_utf8, t_text.Out()) || !TsNameCreate(t_text, t_name.Out()) ||
        !TsExternalV0TextFromArgument(p_value, p_utf8, t_value.Out()) ||
        !TsVariable::ensureglobal(t_name, t_global) || !t_global->setvalueref(t_value))
        return TsExternalV0Fail(r_status);
    TsExternalV0Succeed(r_status);
    return nullptr;
}

// The variable [p_name] of the running handler, as a reference the caller
// deletes; null without a running handler or such a variable.
static TsVarref *TsExternalV0FindVariable(const char *p_name, bool p_utf8)
{
    TsExecContext *t_ctxt = TsECptr;
    TsAutoStringRef t_text;
    TsAutoNameRef t_name;
    if (t_ctxt == nullptr || !TsExternalV0TextFromArgument(p_name, p_utf8, t_text.Out()) ||
        !TsNameCreate(t_text, t_name.Out()))
        return nullptr;
    TsVarref *t_found = nullptr;
    if (!t_ctxt->FindVar(t_name, t_found))
        return nullptr;
    return t_found;
}

// The value of [p_ref], or of its element [p_key] when that is not empty.
static bool TsExternalV0ReadVariable(TsVarref *p_ref, const char *p_key, bool p_utf8, TsValueRef &r_value)
{
    // TsECptr is used without a test because [p_ref] comes from TsExternalV0FindVariable, which
    // answers null when there is no context. A new caller must keep that order.
    TsExecContext &t_ctxt = *TsECptr;
    TsVariable *t_variable = p_ref->evalvar(t_ctxt);
    if (t_variable == nullptr)
        return false;
    // A null key and an empty key mean the same, the whole variable, so an element whose key is
    // the empty text cannot be addressed through this path.
    if (p_key == nullptr || *p_key == '\0')
        return t_variable->eval(t_ctxt, r_value);
    TsAutoStringRef t_key_text;
    TsAutoNameRef t_key;
    if (!TsExternalV0TextFromArgument(p_key, p_utf8, t_key_text.Out()) || !TsNameCreate(t_key_text, t_key.Out()))
        return false;
    // The path has exactly one step. The whole key text names one element of the variable itself,
    // and an element of a nested array is not reached, whatever the key contains.
    TsArrayKey t_path = TsArrayKeyFromName(t_key);
    return t_variable->eval(t_ctxt, &t_path, 1, r_value);
}

// The writing partner of TsExternalV0ReadVariable, with the same rules: TsECptr must be set, and a
// null or empty key replaces the whole value. With a key, only that element is set.
static bool TsExternalV0WriteVariable(TsVarref *p_ref, const char *p_key, bool p_utf8, TsStringRef p_value)
{
    TsExecContext &t_ctxt = *TsECptr;
    TsVariable *t_variable = p_ref->evalvar(t_ctxt);
    if (t_variable == nullptr)
        return false;
    if (p_key == nullptr || *p_key == '\0')
        return t_variable->set(t_ctxt, p_value);
    TsAutoStringRef t_key_text;
    TsAutoNameRef t_key;
    if (!TsExternalV0TextFromArgument(p_key, p_utf8, t_key_text.Out()) || !TsNameCreate(t_key_text, t_key.Out()))
        return false;
    return t_variable->setelement(t_ctxt, p_value, TsArrayKeyFromName(t_key), kTsVariableSettingStyleReplace);
}

static char *TsExternalV0GetVariable(const char *p_name, bool p_utf8, int *r_status)
{
    TsVarref *t_ref = TsExternalV0FindVariable(p_name, p_utf8);
    if (t_ref == nullptr)
        return TsExternalV0Fail(r_status);
    TsAutoValue t_value;
    TsAutoStringRef t_text;
    bool t_done = TsExternalV0ReadVariable(t_ref, nullptr, p_utf8, t_value.Out()) &&
                  TsECptr->ConvertToString(t_value, t_text.Out());
    // The reference is deleted at one point that success and failure share, before any return,
    // because TsExternalV0FindVariable passes its ownership to the caller.
    delete t_ref;
    char *t_result = t_done ? TsExternalV0StringFromText(t_text, p_utf8) : nullptr;
    if (t_result == nullptr)
        return TsExternalV0Fail(r_status);
    TsExternalV0Succeed(r_status);
    return t_result;
}

static char *TsExternalV0SetVariable(const char *p_name, const char *p_value, bool p_utf8, int *r_status)
{
    TsVarref *t_ref = TsExternalV0FindVariable(p_name, p_utf8);
    TsAutoStringRef t_value;
    // The null test comes first in the chain, so a missing variable skips both the decoding and
    // the write. The delete below needs no test, as deleting null has no effect.
    bool t_done = t_ref != nullptr && TsExternalV0TextFromArgument(p_value, p_utf8, t_value.Out()) &&
                  TsExternalV0WriteVariable(t_ref, nullptr, p_utf8, t_value);
    delete t_ref;
    if (!t_done)
        return TsExternalV0Fail(r_status);
    TsExternalV0Succeed(r_status);
    return nullptr;
}

// How a callback with a value record reads and writes its bytes.
enum TsExternalV0ValueForm
{
    kTsExternalV0ValueFormNative, // one byte a native character
    kTsExternalV0ValueFormUTF8,   // UTF-8 bytes
};

// Two encodings are at work: [p_utf8] governs the name and the key, [p_form] the bytes of the
// value. Entry 44, for example, takes a UTF-8 name but gives the value as native bytes. The record
// is filled only on success; a failure leaves it untouched.
static char *TsExternalV0GetVariableEx(const char *p_name, const char *p_key, TsExternalV0Value *r_value, bool p_utf8,
                                       TsExternalV0ValueForm p_form, int *r_status)
{
    if (r_value == nullptr)
        return TsExternalV0Fail(r_status);
    TsVarref *t_ref = TsExternalV0FindVariable(p_name, p_utf8);
    if (t_ref == nullptr)
        return TsExternalV0Fail(r_status);
    TsAutoValue t_value;
    TsAutoStringRef t_text;
    bool t_done = TsExternalV0ReadVariable(t_ref, p_key, p_utf8, t_value.Out()) &&
                  TsECptr->ConvertToString(t_value, t_text.Out());
    delete t_ref;
    char *t_bytes = nullptr;
    uindex_t t_length = 0;
    if (!t_done || !TsExternalV0BytesFromText(t_text, p_form == kTsExternalV0ValueFormUTF8, true, t_bytes, t_length))
        return TsExternalV0Fail(r_status);
    // This block is not put in the pool, unlike the strings of the array callbacks. It outlives
    // the handler call, and the library must free it with the engine's release function. An empty
    // value gives length 0 with a non-null buffer.
    r_value->buffer = t_bytes;
    r_value->length = uint32_t(t_length);
    TsExternalV0Succeed(r_status);
    return nullptr;
}

static char *TsExternalV0SetVariableEx(const char *p_name, const char *p_key, TsExternalV0Value *p_value, bool p_utf8,
                                       TsExternalV0ValueForm p_form, int *r_status)
{
    // A null buffer is accepted only with length 0, which stores the empty text. The length is
    // taken from the record and not from a terminator, so the value may contain NUL bytes.
    if (p_value == nullptr || (p_value->buffer == nullptr && p_value->length != 0))
        return TsExternalV0Fail(r_status);
    TsVarref *t_ref = TsExternalV0FindVariable(p_name, p_utf8);
    TsAutoStringRef t_value;
    bool t_made = p_form == kTsExternalV0ValueFormUTF8
                      ? TsStringCreateWithBytes(reinterpret_cast<const uint8_t *>(p_value->buffer), p_value->length,
                                                kTsStringEncodingUTF8, false, t_value.Out())
                      : TsStringCreateWithNativeChars(reinterpret_cast<const char_t *>(p_value->buffer), p_value->length,
                                                      t_value.Out());
    // The write happens only when both the variable was found and the value was made. The value is
    // built even without a variable, which is harmless, as its holder drops it on return.
    bool t_done = t_ref != nullptr && t_made && TsExternalV0WriteVariable(t_ref, p_key, p_utf8, t_value);
    delete t_ref;
    if (!t_done)
        return TsExternalV0Fail(r_status);
    TsExternalV0Succeed(r_status);
    return nullptr;
}

// Meant to be called twice. With a count of 0 it only stores the number of elements, so that the
// library can allocate its arrays; with a count above 0 it fills them. The keys array is then
// required, while a null values array asks for the keys alone.
static char *TsExternalV0GetArray(const char *p_name, TsExternalV0Array *x_array, bool p_utf8_keys,
                                  TsExternalV0ValueForm p_form, int *r_status)
{
    if (x_array == nullptr)
        return TsExternalV0Fail(r_status);
    TsVarref *t_ref = TsExternalV0FindVariable(p_name, p_utf8_keys);
    if (t_ref == nullptr)
        return TsExternalV0Fail(r_status);
    TsVariable *t_variable = t_ref->evalvar(*TsECptr);
    delete t_ref;
    if (t_variable == nullptr)
        return TsExternalV0Fail(r_status);
    // Success is stored early so that the plain returns below need no further step. Each later
    // failure overwrites it through TsExternalV0Fail.
    TsExternalV0Succeed(r_status);
    TsValueRef t_whole = t_variable->getvalueref();
    if (TsValueGetTypeCode(t_whole) != kTsValueTypeCodeArray)
        return nullptr;
    TsArrayRef t_array = static_cast<TsArrayRef>(t_whole);
    uint32_t t_elements = uint32_t(TsArrayGetCount(t_array));
    if (x_array->count == 0)
    {
        x_array->count = t_elements;
        return nullptr;
    }
    if (x_array->keys == nullptr)
        return TsExternalV0Fail(r_status);
    // The smaller of the two numbers wins, and the library reads it back from the record. With
    // room for 3 and 5 elements in the array, 3 are given and the count stays 3; with room for 8,
    // 5 are given and the count becomes 5.
    uint32_t t_count = x_array->count < t_elements ? x_array->count : t_elements;
    x_array->count = t_count;
    uintptr_t t_position = 0;
    TsNameRef t_key;
    TsValueRef t_element;
    TsExecContext t_ctxt;
    for (uint32_t i = 0; i < t_count && TsArrayIterate(t_array, t_position, t_key, t_element); i++)
    {
        char *t_key_bytes = TsExternalV0StringFromText(TsNameGetString(t_key), p_utf8_keys);
        // Keys and values stored in earlier turns are not undone here. Within a handler call they
        // already belong to the pool and are freed when the handler returns.
        if (t_key_bytes == nullptr || !TsExternalV0Pool(t_key_bytes))
            return TsExternalV0Fail(r_status);
        // Within a handler call this pointer is good only until the handler returns, and the pool
        // frees it. The library must copy what it wants to keep and must not free the string
        // itself. Outside such a call the string is the library's to free.
        x_array->keys[i] = t_key_bytes;
        if (x_array->values == nullptr)
            continue;
        // An element that is no text gives the empty text.
        TsAutoStringRef t_text;
        if (!t_ctxt.ConvertToString(t_element, t_text.Out()))
        {
            // One context serves the whole loop, so the failed conversion must be forgotten before
            // the next element is converted with it.
            t_ctxt.IgnoreLastError();
            t_text.Reset(TsValueRetain(kTsEmptyString));
        }
        char *t_bytes = nullptr;
        uindex_t t_length = 0;
        if (!TsExternalV0BytesFromText(t_text, p_form == kTsExternalV0ValueFormUTF8, true, t_bytes, t_length) ||
            !TsExternalV0Pool(t_bytes))
            return TsExternalV0Fail(r_status);
        x_array->values[i].buffer = t_bytes;
        x_array->values[i].length = uint32_t(t_length);
    }
    return nullptr;
}

// Replaces the whole content of the variable with the elements of the record. A null values array
// is accepted only with a count of 0, which simply empties the variable.
static char *TsExternalV0SetArray(const char *p_name, const TsExternalV0Array *p_array, bool p_utf8_keys,
                                  TsExternalV0ValueForm p_form, int *r_status)
{
    if (p_array == nullptr || (p_array->values == nullptr && p_array->count != 0))
        return TsExternalV0Fail(r_status);
    TsVarref *t_ref = TsExternalV0FindVariable(p_name, p_utf8_keys);
    if (t_ref == nullptr)
        return TsExternalV0Fail(r_status);
    TsExecContext &t_ctxt = *TsECptr;
    TsVariable *t_variable = t_ref->evalvar(t_ctxt);
    delete t_ref;
    if (t_variable == nullptr)
        return TsExternalV0Fail(r_status);
    // The old content goes only after the record and the variable have been checked. From here on
    // elements are set one at a time, so a failure at a later element leaves those before it in
    // the variable.
    t_variable->clear();
    for (uint32_t i = 0; i < p_array->count; i++)
    {
        TsAutoStringRef t_key_text;
        bool t_made;
        // A missing key is replaced by the element's position counted from 1. The keys "a", null,
        // "c" give the elements "a", "2" and "c", and a null keys array gives "1", "2", "3".
        if (p_array->keys != nullptr && p_array->keys[i] != nullptr)
            t_made = TsExternalV0TextFromArgument(p_array->keys[i], p_utf8_keys, t_key_text.Out());
        else
            t_made = TsStringFormat(t_key_text.Out(), "%d", int(i + 1));
        TsAutoNameRef t_key;
        TsAutoStringRef t_value;
        const TsExternalV0Value &t_element = p_array->values[i];
        if (t_made && (t_element.buffer != nullptr || t_element.length == 0))
            t_made = p_form == kTsExternalV0ValueFormUTF8
                         ? TsStringCreateWithBytes(reinterpret_cast<const uint8_t *>(t_element.buffer), t_element.length,
                                                   kTsStringEncodingUTF8, false, t_value.Out())
                         : TsStringCreateWithNativeChars(reinterpret_cast<const char_t *>(t_element.buffer),
                                                         t_element.length, t_value.Out());
        else
            t_made = false;
        // The value and the key must both be made before the variable is touched. When two entries
        // have the same key, the later one replaces the earlier.
        if (!t_made || !TsNameCreate(t_key_text, t_key.Out()) ||
            !t_variable->setelement(t_ctxt, t_value, TsArrayKeyFromName(t_key), kTsVariableSettingStyleReplace))
            return TsExternalV0Fail(r_status);
    }
    TsExternalV0Succeed(r_status);
    return nullptr;
}

// What the screen interface offers the library: actions run at every turn
// of the wait, and the wait itself.
static char *TsExternalV0AddRunloopAction(const char *p_callback, const char *p_context, const char *p_handle,
                                          int *r_status)
{
    // The three string parameters carry other things here: the function to call, an opaque context
    // passed on to it, and the address where the new handle is stored. The context may be null;
    // the other two may not.
    if (Tsscreen == nullptr || p_callback == nullptr || p_handle == nullptr)
        return TsExternalV0Fail(r_status);
    _TsRunloopAction *t_handle = nullptr;
    void (*t_callback)(void *) = reinterpret_cast<void (*)(void *)>(const_cast<char *>(p_callback));
    if (!Tsscreen->AddRunloopAction(t_callback, const_cast<char *>(p_context), t_handle))
        return TsExternalV0Fail(r_status);
    *reinterpret_cast<_TsRunloopAction **>(const_cast<char *>(p_handle)) = t_handle;
    TsExternalV0Succeed(r_status);
    return nullptr;
}

// Takes the handle itself as its first argument, not the address of one as when adding. It answers
// success without a screen too, since no action could have been added then.
static char *TsExternalV0RemoveRunloopAction(const char *p_handle, const char *, const char *, int *r_status)
{
    if (Tsscreen != nullptr)
        Tsscreen->RemoveRunloopAction(reinterpret_cast<_TsRunloopAction *>(const_cast<char *>(p_handle)));
    TsExternalV0Succeed(r_status);
    return nullptr;
}

// All three arguments are ignored. Without a screen there is nothing to wait for, and the callback
// answers success at once.
static char *TsExternalV0RunloopWait(const char *, const char *, const char *, int *r_status)
{
    // An interrupted wait is still a turn of the loop, all the external asked for.
    if (Tsscreen != nullptr)
        (void)Tsscreen->wait(60.0, true, true);
    TsExternalV0Succeed(r_status);
    return nullptr;
}

// [p_rate] is an integer passed in place of a pointer and must never be read as text. Only its low
// 32 bits are kept.
static char *TsExternalV0SetIdleRate(const char *p_rate, const char *, const char *, int *)
{
    // The argument carries the number itself.
    TsidleRate = uint32_t(reinterpret_cast<uintptr_t>(p_rate));
    return nullptr;
}

// The entries this engine does not carry out (the default stack's idle
// function, fields, images and window rectangles) answer failure.
static char *TsExternalV0NotSupported(const char *, const char *, const char *, int *r_status)
{
    return TsExternalV0Fail(r_status);
}

// Gives each entry the exact signature of TsExternalV0Callback. The body is an expression that
// uses the macro's own parameter names, p_arg_1 to p_arg_3 and r_status, so renaming them here
// breaks every use below. The casts to void keep unused arguments from raising warnings.
#define TS_V0_CALLBACK(name, body)                                                                                     \
    static char *name(const char *p_arg_1, const char *p_arg_2, const char *p_arg_3, int *r_status)                    \
    {                                                                                                                  \
        (void)p_arg_1;                                                                                                 \
        (void)p_arg_2;                                                                                                 \
        (void)p_arg_3;                                                                                                 \
        return body;                                                                                                   \
    }

// Each native entry and its UTF-8 twin share one implementation and differ in the flag. The Ex
// entries take name, key and record; the array entries take name and record and ignore the second
// argument. The Binary entries pair UTF-8 names with native value bytes, the Text entries use
// UTF-8 for both.
TS_V0_CALLBACK(TsExternalV0CbCardMessage, TsExternalV0CardMessage(p_arg_1, false, r_status))
TS_V0_CALLBACK(TsExternalV0CbEvalExpr, TsExternalV0EvalExpression(p_arg_1, false, r_status))
TS_V0_CALLBACK(TsExternalV0CbGetGlobal, TsExternalV0GetGlobal(p_arg_1, false, r_status))
TS_V0_CALLBACK(TsExternalV0CbSetGlobal, TsExternalV0SetGlobal(p_arg_1, p_arg_2, false, r_status))
TS_V0_CALLBACK(TsExternalV0CbGetVariable, TsExternalV0GetVariable(p_arg_1, false, r_status))
TS_V0_CALLBACK(TsExternalV0CbSetVariable, TsExternalV0SetVariable(p_arg_1, p_arg_2, false, r_status))
TS_V0_CALLBACK(TsExternalV0CbGetVariableEx,
               TsExternalV0GetVariableEx(p_arg_1, p_arg_2, (TsExternalV0Value *)p_arg_3, false,
                                         kTsExternalV0ValueFormNative, r_status))
TS_V0_CALLBACK(TsExternalV0CbSetVariableEx,
               TsExternalV0SetVariableEx(p_arg_1, p_arg_2, (TsExternalV0Value *)p_arg_3, false,
                                         kTsExternalV0ValueFormNative, r_status))
TS_V0_CALLBACK(TsExternalV0CbGetArray,
               TsExternalV0GetArray(p_arg_1, (TsExternalV0Array *)p_arg_3, false, kTsExternalV0ValueFormNative, r_status))
TS_V0_CALLBACK(TsExternalV0CbSetArray,
               TsExternalV0SetArray(p_arg_1, (const TsExternalV0Array *)p_arg_3, false, kTsExternalV0ValueFormNative,
                                    r_status))
TS_V0_CALLBACK(TsExternalV0CbCardMessageUTF8, TsExternalV0CardMessage(p_arg_1, true, r_status))
TS_V0_CALLBACK(TsExternalV0CbEvalExprUTF8, TsExternalV0EvalExpression(p_arg_1, true, r_status))
TS_V0_CALLBACK(TsExternalV0CbGetGlobalUTF8, TsExternalV0GetGlobal(p_arg_1, true, r_status))
TS_V0_CALLBACK(TsExternalV0CbSetGlobalUTF8, TsExternalV0SetGlobal(p_arg_1, p_arg_2, true, r_status))
TS_V0_CALLBACK(TsExternalV0CbGetVariableUTF8, TsExternalV0GetVariable(p_arg_1, true, r_status))
TS_V0_CALLBACK(TsExternalV0CbSetVariableUTF8, TsExternalV0SetVariable(p_arg_1, p_arg_2, true, r_status))
TS_V0_CALLBACK(TsExternalV0CbGetVariableExUTF8Text,
               TsExternalV0GetVariableEx(p_arg_1, p_arg_2, (TsExternalV0Value *)p_arg_3, true,
                                         kTsExternalV0ValueFormUTF8, r_status))
TS_V0_CALLBACK(TsExternalV0CbGetVariableExUTF8Binary,
               TsExternalV0GetVariableEx(p_arg_1, p_arg_2, (TsExternalV0Value *)p_arg_3, true,
                                         kTsExternalV0ValueFormNative, r_status))
TS_V0_CALLBACK(TsExternalV0CbSetVariableExUTF8Text,
               TsExternalV0SetVariableEx(p_arg_1, p_arg_2, (TsExternalV0Value *)p_arg_3, true,
                                         kTsExternalV0ValueFormUTF8, r_status))
TS_V0_CALLBACK(TsExternalV0CbSetVariableExUTF8Binary,
               TsExternalV0SetVariableEx(p_arg_1, p_arg_2, (TsExternalV0Value *)p_arg_3, true,
                                         kTsExternalV0ValueFormNative, r_status))
TS_V0_CALLBACK(TsExternalV0CbGetArrayUTF8Text,
               TsExternalV0GetArray(p_arg_1, (TsExternalV0Array *)p_arg_3, true, kTsExternalV0ValueFormUTF8, r_status))
TS_V0_CALLBACK(TsExternalV0CbGetArrayUTF8Binary,
               TsExternalV0GetArray(p_arg_1, (TsExternalV0Array *)p_arg_3, true, kTsExternalV0ValueFormNative, r_status))
TS_V0_CALLBACK(TsExternalV0CbSetArrayUTF8Text,
               TsExternalV0SetArray(p_arg_1, (const TsExternalV0Array *)p_arg_3, true, kTsExternalV0ValueFormUTF8,
                                    r_status))
TS_V0_CALLBACK(TsExternalV0CbSetArrayUTF8Binary,
               TsExternalV0SetArray(p_arg_1, (const TsExternalV0Array *)p_arg_3, true, kTsExternalV0ValueFormNative,
                                    r_status))

// [SECTION] Callback and security tables

// Tscbs: entries 1 and 51 are empty; entry 0 (the idle function), the field
// and image entries (8 to 16, 32 to 40) and the rectangle entries (26, 27)
// answer failure.
static TsExternalV0Callback Tscbs[TS_EXTERNAL_V0_CALLBACK_COUNT] = {
    TsExternalV0NotSupported,        // 0 set_idle_func
    nullptr,                         // 1
    TsExternalV0SetIdleRate,         // 2 set_idle_rate
    TsExternalV0CbCardMessage,       // 3 card_message
    TsExternalV0CbCardMessage,       // 4 ts_message
    TsExternalV0CbEvalExpr,          // 5 eval_expr
    TsExternalV0CbGetGlobal,         // 6 get_global
    TsExternalV0CbSetGlobal,         // 7 set_global
    TsExternalV0NotSupported,        // 8 get_field_by_name
    TsExternalV0NotSupported,        // 9 get_field_by_num
    TsExternalV0NotSupported,        // 10 get_field_by_id
    TsExternalV0NotSupported,        // 11 set_field_by_name
    TsExternalV0NotSupported,        // 12 set_field_by_num
    TsExternalV0NotSupported,        // 13 set_field_by_id
    TsExternalV0NotSupported,        // 14 show_image_by_name
    TsExternalV0NotSupported,        // 15 show_image_by_num
    TsExternalV0NotSupported,        // 16 show_image_by_id
    TsExternalV0CbGetVariable,       // 17 get_variable
    TsExternalV0CbSetVariable,       // 18 set_variable
    TsExternalV0CbGetVariableEx,     // 19 get_variable_ex
    TsExternalV0CbSetVariableEx,     // 20 set_variable_ex
    TsExternalV0CbGetArray,          // 21 get_array
    TsExternalV0CbSetArray,          // 22 set_array
    TsExternalV0AddRunloopAction,    // 23 add_runloop_action
    TsExternalV0RemoveRunloopAction, // 24 remove_runloop_action
    TsExternalV0RunloopWait,         // 25 runloop_wait
    TsExternalV0NotSupported,        // 26 stack_to_window_rect
    TsExternalV0NotSupported,        // 27 window_to_stack_rect
    TsExternalV0CbCardMessageUTF8,   // 28 card_message_utf8
    TsExternalV0CbEvalExprUTF8,      // 29 eval_expr_utf8
    TsExternalV0CbGetGlobalUTF8,     // 30 get_global_utf8
    TsExternalV0CbSetGlobalUTF8,     // 31 set_global_utf8
    TsExternalV0NotSupported,        // 32 get_field_by_name_utf8
    TsExternalV0NotSupported,        // 33 get_field_by_num_utf8
    TsExternalV0NotSupported,        // 34 get_field_by_id_utf8
    TsExternalV0NotSupported,        // 35 set_field_by_name_utf8
    TsExternalV0NotSupported,        // 36 set_field_by_num_utf8
    TsExternalV0NotSupported,        // 37 set_field_by_id_utf8
    TsExternalV0NotSupported,        // 38 show_image_by_name_utf8
    TsExternalV0NotSupported,        // 39 show_image_by_num_utf8
    TsExternalV0NotSupported,        // 40 show_image_by_id_utf8
    TsExternalV0CbGetVariableUTF8,   // 41 get_variable_utf8
    TsExternalV0CbSetVariableUTF8,   // 42 set_variable_utf8
    TsExternalV0CbGetVariableExUTF8Text,   // 43 get_variable_ex_utf8_text
    TsExternalV0CbGetVariableExUTF8Binary, // 44 get_variable_ex_utf8_binary
    TsExternalV0CbSetVariableExUTF8Text,   // 45 set_variable_ex_utf8_text
    TsExternalV0CbSetVariableExUTF8Binary, // 46 set_variable_ex_utf8_binary
    TsExternalV0CbGetArrayUTF8Text,        // 47 get_array_utf8_text
    TsExternalV0CbGetArrayUTF8Binary,      // 48 get_array_utf8_binary
    TsExternalV0CbSetArrayUTF8Text,        // 49 set_array_utf8_text
    TsExternalV0CbSetArrayUTF8Binary,      // 50 set_array_utf8_binary
    nullptr,                               // 51
};

// The path is not looked at: the answer depends on the secure mode alone and is the same for every
// file.
static bool TsExternalV0CanAccessFile(const char *)
{
    return TsSecureModeCanAccessDisk();
}

static bool TsExternalV0CanAccessHost(const char *)
{
    // No host is allowed by domain in this environment once network
    // access is barred.
    return TsSecureModeCanAccessNetwork();
}

static bool TsExternalV0CanAccessLibrary(const char *)
{
    // A library runs only where externals were allowed; once secure mode
    // bars them it may load no further library either.
    return TsSecureModeCanAccessExternal();
}

// The three checks appear twice in the same order: entries 0 and 3 are for files, 1 and 4 for
// hosts, 2 and 5 for libraries. None of them reads its text argument, so the encoding in which a
// library passes it makes no difference.
static TsExternalV0SecurityCheck Tssecuritycbs[TS_EXTERNAL_V0_SECURITY_COUNT] = {
    TsExternalV0CanAccessFile, TsExternalV0CanAccessHost, TsExternalV0CanAccessLibrary,
    TsExternalV0CanAccessFile, TsExternalV0CanAccessHost, TsExternalV0CanAccessLibrary,
};

// [SECTION] The record

namespace
{

// Everything depends on Prepare, which fetches the library's table and counts its rows. Until then
// the name is empty, no handler is listed and Handle answers ES_NOT_HANDLED. The name and the rows
// stay in the library's memory, so they can be used only while the library is loaded.
class TsExternalV0 : public TsExternal
{
public:
    TsExternalV0() : m_name(nullptr), m_table(nullptr), m_release(nullptr), m_shutdown(nullptr), m_row_count(0) {}

    const char *GetName() const override { return m_name != nullptr ? m_name : ""; }

    Handler_type GetHandlerType(uint32_t p_index) const override
    {
        // Any letter other than C, in either case, is listed as a function, and so is an index out
        // of range. Handle is stricter and runs a function only when its letter is F.
        return TypeLetter(p_index) == 'C' ? HT_MESSAGE : HT_FUNCTION;
    }

    bool ListHandlers(TsExternalListHandlersCallback p_callback, void *p_context) override
    {
        // The UTF-8 rows sorted by name, so that each native row finds its
        // namesake in logarithmic time however long the table.
        uint32_t *t_utf8_rows = nullptr;
        uint32_t t_utf8_count = 0;
        // The first pass counts the UTF-8 rows so that the array can be allocated at its exact
        // size; the second fills it with their row numbers.
        for (uint32_t i = 0; i < m_row_count; i++)
            t_utf8_count += IsUTF8Row(i) ? 1 : 0;
        if (!TsMemoryNewArray(t_utf8_count, t_utf8_rows))
            return false;
        for (uint32_t i = 0, j = 0; i < m_row_count; i++)
            if (IsUTF8Row(i))
                t_utf8_rows[j++] = i;
        // Compares row numbers by the names they stand for, so the search below can look up a
        // native row directly by its number. strcmp tells cases apart: "Open" and "open" count as
        // two different handlers.
        auto t_by_name = [this](uint32_t p_left, uint32_t p_right) {
            return strcmp(m_table[p_left].name, m_table[p_right].name) < 0;
        };
        // The binary search needs this order, and both must use the same comparison.
        std::sort(t_utf8_rows, t_utf8_rows + t_utf8_count, t_by_name);
        bool t_going = true;
        // Reports rows in table order under their own index, which is what Handle expects back.
        // With the rows "open" of type C, "open" of type c and "shut" of type F, row 0 is skipped
        // and rows 1 and 2 are reported. The loop ends early when the callback answers false.
        for (uint32_t i = 0; i < m_row_count && t_going; i++)
        {
            const char *t_name = m_table[i].name;
            char t_letter = RawTypeLetter(i);
            // A native row gives way to a UTF-8 row of exactly the same name.
            if (t_letter >= 'A' && t_letter <= 'Z' &&
                std::binary_search(t_utf8_rows, t_utf8_rows + t_utf8_count, i, t_by_name))
                continue;
            t_going = p_callback(p_context, GetHandlerType(i), t_name, i);
        }
        TsMemoryDeleteArray(t_utf8_rows);
        // False means that the callback stopped the listing or, from the return above, that memory
        // ran out.
        return t_going;
    }

    Exec_stat Handle(TsObject *p_object, Handler_type p_type, uint32_t p_index, TsParameter *p_params) override;

    // Resolves the entry points and takes over the library's table. Only getXtable is required;
    // without it the library is refused before any of its functions has been called.
    bool Prepare() override
    {
        auto t_set_version = reinterpret_cast<TsExternalV0SetInterfaceVersion>(ResolveSymbol("setExternalInterfaceVersion"));
        auto t_get_table = reinterpret_cast<TsExternalV0GetXtable>(ResolveSymbol("getXtable"));
        auto t_configure = reinterpret_cast<TsExternalV0ConfigureSecurity>(ResolveSymbol("configureSecurity"));
        m_shutdown = reinterpret_cast<TsExternalV0Shutdown>(ResolveSymbol("shutdownXtable"));
        if (t_get_table == nullptr)
            return false;
        // The revision is announced before getXtable, so the library already knows it when it
        // hands over its table.
        if (t_set_version != nullptr)
            t_set_version(2);
        // The callback table is static, so the library may keep the pointer as long as it is
        // loaded. The three outputs go straight into the members; an output the library leaves
        // alone stays null from the constructor, and the other methods allow for that.
        t_get_table(Tscbs, TsExternalV0EngineRelease, &m_name, &m_table, &m_release);
        if (t_configure != nullptr)
            t_configure(Tssecuritycbs);
        // Must follow getXtable, as it walks the table received there. All later bounds checks
        // rest on this count.
        CountRows();
        return true;
    }

    // Nothing is left to do at this point: a version-0 library has no start function of its own,
    // and Prepare has already exchanged the tables.
    bool Initialize() override { return true; }

    void Finalize() override
    {
        // Null when the library does not export shutdownXtable, or when Prepare has not run.
        if (m_shutdown != nullptr)
            m_shutdown();
    }

private:
    // The rows end at the first empty name; a table is read no further than
    // the handler limit, and a row without a name or type ends it too.
    void CountRows()
    {
        // Set before the null test, so a library that gives no table has zero rows.
        m_row_count = 0;
        if (m_table == nullptr)
            return;
        // The limit is tested before the row is read, and the name pointer before its first
        // character. A table with the names "open", "shut" and "" counts 2 rows.
        while (m_row_count < kTsExternalHandlerLimit && m_table[m_row_count].name != nullptr &&
               m_table[m_row_count].name[0] != '\0' && m_table[m_row_count].type != nullptr)
            m_row_count++;
    }

    // Out of range gives NUL, which is neither an upper-case nor a lower-case letter, so callers
    // need no bounds check. An empty type string gives the same.
    char RawTypeLetter(uint32_t p_index) const { return p_index < m_row_count ? m_table[p_index].type[0] : '\0'; }

    char TypeLetter(uint32_t p_index) const
    {
        char t_letter = RawTypeLetter(p_index);
        // Folds case by plain ASCII arithmetic, independent of the locale: 'f' becomes 'F', and
        // anything outside a to z is returned as it is.
        return (t_letter >= 'a' && t_letter <= 'z') ? char(t_letter - 'a' + 'A') : t_letter;
    }

    bool IsUTF8Row(uint32_t p_index) const
    {
        char t_letter = RawTypeLetter(p_index);
        return t_letter >= 'a' && t_letter <= 'z';
    }

    const char *m_name;              // the library's, set by getXtable
    TsExternalV0Row *m_table;        // the library's rows
    TsExternalV0Release m_release;   // frees the strings the handlers return; may be absent
    TsExternalV0Shutdown m_shutdown; // optional shutdownXtable
    uint32_t m_row_count;            // rows before the end row, bounded
};

// Turns the parameters into C strings, calls the library's function, then turns its outputs into
// the engine's result or an error entry. ES_NOT_HANDLED means the row does not fit the call and
// nothing was evaluated; ES_ERROR covers failed arguments, lack of memory and an error the handler
// reported.
Exec_stat TsExternalV0::Handle(TsObject *p_object, Handler_type p_type, uint32_t p_index, TsParameter *p_params)
{
    if (p_index >= m_row_count || m_table[p_index].handler == nullptr)
        return ES_NOT_HANDLED;
    char t_letter = TypeLetter(p_index);
    // Only HT_FUNCTION asks for a function; every other handler type is treated as a command.
    if ((p_type == HT_FUNCTION && t_letter != 'F') || (p_type != HT_FUNCTION && t_letter != 'C'))
        return ES_NOT_HANDLED;
    bool t_utf8 = RawTypeLetter(p_index) >= 'a' && RawTypeLetter(p_index) <= 'z';

    TsExecContext t_ctxt(p_object);
    uint32_t t_count = 0;
    for (TsParameter *t_param = p_params; t_param != nullptr; t_param = t_param->getnext())
        t_count++;
    // One slot more than needed keeps the request above zero when there are no parameters and
    // leaves a null after the last argument: two parameters give three slots. The zero fill
    // matters for cleaning up after a failure, too.
    char **t_args = static_cast<char **>(calloc(t_count + 1, sizeof(char *)));
    if (t_args == nullptr)
        return ES_ERROR;
    bool t_made = true;
    uint32_t t_index = 0;
    for (TsParameter *t_param = p_params; t_param != nullptr && t_made; t_param = t_param->getnext())
    {
        TsAutoValue t_value;
        TsAutoStringRef t_text;
        // Parameters are evaluated in order, and the first failure ends the loop, so later
        // parameters are not evaluated at all.
        t_made = t_param->eval_argument(t_ctxt, t_value.Out()) && t_ctxt.ConvertToString(t_value, t_text.Out());
        if (t_made)
        {
            t_args[t_index] = TsExternalV0StringFromText(t_text, t_utf8);
            t_made = t_args[t_index] != nullptr;
            // Advances even when the copy failed. The clean-up below then meets a null entry,
            // which free ignores.
            t_index++;
        }
    }
    if (!t_made)
    {
        for (uint32_t i = 0; i < t_index; i++)
            free(t_args[i]);
        free(t_args);
        return ES_ERROR;
    }

    // A handler can run script through the callbacks, and that script can call another external.
    // Saving the pointer lets the inner call have its own pool without freeing strings the outer
    // handler is still using.
    TsExternalAllocPool *t_saved_pool = s_external_alloc_pool;
    TsExternalAllocPool t_pool = {0, nullptr};
    s_external_alloc_pool = &t_pool;
    char *t_result = nullptr;
    // Both flags start at 0 and the result at null, so a handler that sets none of them counts as
    // a normal call with an empty result.
    int t_pass = 0;
    int t_error = 0;
    // The argument strings stay the engine's. The handler must leave the pointers in the array as
    // they are, because the loop at the end frees whatever they hold.
    m_table[p_index].handler(t_args, int(t_count), &t_result, &t_pass, &t_error);
    // The pool goes before the result is read, so the result may not be a string obtained from an
    // array callback; it must be a block of the library's own. The outer pool is restored only
    // after this one has been emptied.
    TsExternalDeallocatePool(&t_pool);
    s_external_alloc_pool = t_saved_pool;

    // The pass flag does not stop the result from being stored, but an error below overrides it.
    Exec_stat t_stat = t_pass != 0 ? ES_PASS : ES_NORMAL;
    if (t_error != 0)
    {
        TsAutoStringRef t_text;
        // When the error text cannot be decoded an empty one takes its place, so the error is
        // still recorded.
        if (!TsExternalV0TextFromArgument(t_result, t_utf8, t_text.Out()))
            t_text.Reset(TsValueRetain(kTsEmptyString));
        Tseerror->add(kTsExecErrorExternal, 0, 0, t_text);
        t_stat = ES_ERROR;
    }
    else if (t_result != nullptr)
    {
        TsAutoStringRef t_text;
        if (!TsExternalV0TextFromArgument(t_result, t_utf8, t_text.Out()) || !Tsresult->setvalueref(t_text))
            t_stat = ES_ERROR;
    }
    else
        Tsresult->clear();
    // Released only now, after the text has been turned into a string of the engine's. The
    // library's own function does it, since the block came from the library's allocator; without
    // such a function the block is left alone.
    if (t_result != nullptr && m_release != nullptr)
        m_release(t_result);
    // A null result is released too after an error.
    else if (t_error != 0 && m_release != nullptr)
        m_release(nullptr);

    // Every entry up to the count was filled, as a failed argument has already returned above.
    // They are freed only after the handler has finished with them, whatever status it gave.
    for (uint32_t i = 0; i < t_count; i++)
        free(t_args[i]);
    free(t_args);
    return t_stat;
}

} // namespace

TsExternal *TsExternalCreateV0()
{
    return new TsExternalV0();
}
