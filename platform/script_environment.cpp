// The platform script environment over JavaScriptCore's GLib API. The
// library is bound by name on first use, so an engine on a machine without
// it still runs: creating an environment then fails ("not supported").
// Host functions are variadic JavaScript functions whose arguments arrive
// as text; program text goes to JavaScript as UTF-8 made from MacRoman and
// comes back to MacRoman, "?" for what MacRoman lacks.

#include "platform/script_environment.h"

#include "foundation/foundation.h"
#include "platform/screen_dc.h"

#include <cstring>
#include <dlfcn.h>
#include <csignal>
#include <cstdlib>
#include <new>
#include <string>

namespace
{

// The few GLib and JavaScriptCore types the environment handles, opaque
// but for GLib's public pointer array.
struct JSCContext;
struct JSCValue;
struct JSCException;
// Mirrors the start of GLib's GPtrArray, through which the library hands over a variadic call's
// arguments. The order and types of these two fields must match GLib's, since the pointer is
// simply read as this type.
struct GPtrArrayView
{
    void **pdata;
    unsigned int len;
};
typedef unsigned long GType;

// The entry points that BindJavaScriptCore looks up by name. The compiler cannot check these
// signatures against the library, so a wrong parameter or return type here shows itself only when
// the pointer is called.
struct JscLibrary
{
    JSCContext *(*context_new)();
    JSCValue *(*context_evaluate)(JSCContext *, const char *, long);
    int (*context_check_syntax)(JSCContext *, const char *, long, int, const char *, unsigned, JSCException **);
    JSCException *(*context_get_exception)(JSCContext *);
    void (*context_clear_exception)(JSCContext *);
    JSCContext *(*context_get_current)();
    void (*context_set_value)(JSCContext *, const char *, JSCValue *);
    JSCValue *(*context_get_value)(JSCContext *, const char *);
    JSCValue *(*value_new_function_variadic)(JSCContext *, const char *, void (*)(), void *, void (*)(void *), GType);
    JSCValue *(*value_new_string)(JSCContext *, const char *);
    JSCValue *(*value_new_undefined)(JSCContext *);
    char *(*value_to_string)(JSCValue *);
    int (*value_is_function)(JSCValue *);
    int (*value_is_object)(JSCValue *);
    JSCValue *(*value_function_callv)(JSCValue *, unsigned, JSCValue **);
    GType (*value_get_type)();
    void (*object_unref)(void *);
    void (*free)(void *);
};

// Filled by BindJavaScriptCore; its pointers may be called only once s_jsc_state is 1. An
// environment exists only after that, so functions that are given one need not check.
JscLibrary s_jsc;
// 0: not tried, 1: bound, -1: cannot be had.
int s_jsc_state = 0;

// Loads the library and fills s_jsc on the first call; later calls answer from s_jsc_state without
// trying again.
bool BindJavaScriptCore()
{
    if (s_jsc_state != 0)
        return s_jsc_state > 0;
    // Set before the attempt, so each early return below leaves the failure on record and a
    // missing library is not searched for again.
    s_jsc_state = -1;
    // JavaScriptCore stops its threads for garbage collection with a signal,
    // SIGUSR1 unless told otherwise; the engine has that one for scripts'
    // "signal" message, so the collector gets a real-time signal instead.
    std::string t_signal = std::to_string(SIGRTMIN + 6);
    // This must come before dlopen, so that the library finds the variable when it starts up. The
    // last argument 0 keeps a value already in the environment. SIGRTMIN is read at run time:
    // where it is 34, the text is "40".
    setenv("JSC_SIGNAL_FOR_GC", t_signal.c_str(), 0);
    // RTLD_NOW makes unresolved symbols fail here rather than in the middle of a call, and
    // RTLD_LOCAL keeps the library's symbols out of the lookups of libraries loaded later.
    void *t_handle = dlopen("libjavascriptcoregtk-4.1.so.0", RTLD_NOW | RTLD_LOCAL);
    if (t_handle == nullptr)
        return false;
    // Pairs each symbol with the address of its pointer in s_jsc. A new member of JscLibrary needs
    // a line here too, or it stays null.
    struct Entry
    {
        const char *name;
        void **slot;
    } t_entries[] = {
        {"jsc_context_new", reinterpret_cast<void **>(&s_jsc.context_new)},
        {"jsc_context_evaluate", reinterpret_cast<void **>(&s_jsc.context_evaluate)},
        {"jsc_context_check_syntax", reinterpret_cast<void **>(&s_jsc.context_check_syntax)},
        {"jsc_context_get_exception", reinterpret_cast<void **>(&s_jsc.context_get_exception)},
        {"jsc_context_clear_exception", reinterpret_cast<void **>(&s_jsc.context_clear_exception)},
        {"jsc_context_get_current", reinterpret_cast<void **>(&s_jsc.context_get_current)},
        {"jsc_context_set_value", reinterpret_cast<void **>(&s_jsc.context_set_value)},
        {"jsc_context_get_value", reinterpret_cast<void **>(&s_jsc.context_get_value)},
        {"jsc_value_new_function_variadic", reinterpret_cast<void **>(&s_jsc.value_new_function_variadic)},
        {"jsc_value_new_string", reinterpret_cast<void **>(&s_jsc.value_new_string)},
        {"jsc_value_new_undefined", reinterpret_cast<void **>(&s_jsc.value_new_undefined)},
        {"jsc_value_to_string", reinterpret_cast<void **>(&s_jsc.value_to_string)},
        {"jsc_value_is_function", reinterpret_cast<void **>(&s_jsc.value_is_function)},
        {"jsc_value_is_object", reinterpret_cast<void **>(&s_jsc.value_is_object)},
        {"jsc_value_function_callv", reinterpret_cast<void **>(&s_jsc.value_function_callv)},
        {"jsc_value_get_type", reinterpret_cast<void **>(&s_jsc.value_get_type)},
        // GLib's, found through the library's own dependencies.
        {"g_object_unref", reinterpret_cast<void **>(&s_jsc.object_unref)},
        {"g_free", reinterpret_cast<void **>(&s_jsc.free)},
    };
    for (const Entry &t_entry : t_entries)
    {
        *t_entry.slot = dlsym(t_handle, t_entry.name);
        // One missing symbol fails the whole binding. Pointers already stored then refer to a
        // closed library, but the state of -1 keeps environments from being made and so keeps them
        // from being used.
        if (*t_entry.slot == nullptr)
        {
            dlclose(t_handle);
            return false;
        }
    }
    s_jsc_state = 1;
    return true;
}

// [p_size] zero bytes freed with TsMemoryDeallocate.
bool AllocateZeroed(size_t p_size, void *&r_block)
{
    if (!TsMemoryAllocate(p_size, r_block))
        return false;
    // Callers rely on the zeros: a null entry in an argument array means "not made yet" to the
    // cleanup loops, and a zeroed environment has no context and no functions.
    memset(r_block, 0, p_size);
    return true;
}

// Native text as a new UTF-8 text (TsMemoryDeallocate), or null.
char *NativeToUTF8(const char *p_text)
{
    TsStringRef t_string = nullptr;
    if (!TsStringCreateWithBytes(reinterpret_cast<const uint8_t *>(p_text), uindex_t(strlen(p_text)),
                                 kTsStringEncodingMacRoman, false, t_string))
        return nullptr;
    uint8_t *t_bytes = nullptr;
    uindex_t t_count = 0;
    bool t_done = TsStringConvertToBytes(t_string, kTsStringEncodingUTF8, false, t_bytes, t_count);
    TsValueRelease(t_string);
    if (!t_done)
        return nullptr;
    // The conversion gives counted bytes, so they are copied into a block with room for a
    // terminator. The MacRoman byte 0x8E (é) becomes the two bytes C3 A9, and the block takes
    // three.
    void *t_block = nullptr;
    if (!TsMemoryAllocate(size_t(t_count) + 1, t_block))
    {
        TsMemoryDeallocate(t_bytes);
        return nullptr;
    }
    memcpy(t_block, t_bytes, t_count);
    static_cast<char *>(t_block)[t_count] = '\0';
    TsMemoryDeallocate(t_bytes);
    return static_cast<char *>(t_block);
}

// UTF-8 text as a new native text (TsMemoryDeallocate), "?" for
// characters native text lacks; null on failure.
char *UTF8ToNative(const char *p_text)
{
    TsStringRef t_string = nullptr;
    if (!TsStringCreateWithBytes(reinterpret_cast<const uint8_t *>(p_text), uindex_t(strlen(p_text)),
                                 kTsStringEncodingUTF8, false, t_string))
        return nullptr;
    char_t *t_chars = nullptr;
    uindex_t t_count = 0;
    bool t_done = TsStringConvertToNative(t_string, t_chars, t_count);
    TsValueRelease(t_string);
    if (!t_done)
        return nullptr;
    // The native characters are counted as well and get their terminator here. The two UTF-8 bytes
    // C3 A9 come back as the single byte 0x8E, in a block of two.
    void *t_block = nullptr;
    if (!TsMemoryAllocate(size_t(t_count) + 1, t_block))
    {
        TsMemoryDeallocate(t_chars);
        return nullptr;
    }
    memcpy(t_block, t_chars, t_count);
    static_cast<char *>(t_block)[t_count] = '\0';
    TsMemoryDeallocate(t_chars);
    return static_cast<char *>(t_block);
}

// A script value as a new native text, or null (a value whose conversion
// throws, for one).
char *ValueToNative(JSCContext *p_context, JSCValue *p_value)
{
    char *t_utf8 = s_jsc.value_to_string(p_value);
    // Converting an object can run its own toString, which may throw. The exception is cleared
    // here so that it is not still pending for the next check on this context.
    if (s_jsc.context_get_exception(p_context) != nullptr)
    {
        s_jsc.context_clear_exception(p_context);
        s_jsc.free(t_utf8);
        return nullptr;
    }
    if (t_utf8 == nullptr)
        return nullptr;
    // The library's text belongs to GLib and goes back through its free, while the text returned
    // comes from TsMemoryAllocate. The two allocators must not be mixed.
    char *t_native = UTF8ToNative(t_utf8);
    s_jsc.free(t_utf8);
    return t_native;
}

// A one-byte block holding just the terminator. Run needs an allocated text because null means
// failure there, and the receiver can free it like any other result.
char *EmptyText()
{
    void *t_block = nullptr;
    if (!TsMemoryAllocate(1, t_block))
        return nullptr;
    static_cast<char *>(t_block)[0] = '\0';
    return static_cast<char *>(t_block);
}

// The name is an owned copy in native text; it is converted to UTF-8 again at each run.
struct HostFunction
{
    char *name;
    TsScriptEnvironmentCallback callback;
};

} // namespace

// Made as zeroed memory and not by a constructor, so its members must stay plain data for which
// zero is a valid start. The context is null until a program has run successfully; the functions
// are kept apart from it because each run installs them in a new context.
struct TsPlatformScriptEnvironment
{
    unsigned int references;
    JSCContext *context;
    HostFunction *functions;
    unsigned int function_count;
};

namespace
{

// A program's call of a host function: the arguments as text to the
// callback, its answer back as a string (undefined for none, or when an
// argument cannot become text).
JSCValue *InvokeHostFunction(GPtrArrayView *p_args, void *p_callback)
{
    // The callback travels as the function's user data, so this one function serves every host
    // function. Run makes the matching cast the other way.
    TsScriptEnvironmentCallback t_callback = reinterpret_cast<TsScriptEnvironmentCallback>(p_callback);
    JSCContext *t_context = s_jsc.context_get_current();
    unsigned int t_count = p_args != nullptr ? p_args->len : 0;
    void *t_block = nullptr;
    // The extra entry keeps the block from being empty for a call without arguments and leaves a
    // null after the last text: two arguments take three entries.
    if (!AllocateZeroed(sizeof(char *) * (t_count + 1), t_block))
        return s_jsc.value_new_undefined(t_context);
    char **t_texts = static_cast<char **>(t_block);
    bool t_converted = true;
    // Stops at the first argument that cannot be converted. The entries after it stay null, and
    // the callback is then not called at all.
    for (unsigned int i = 0; i < t_count && t_converted; i++)
    {
        t_texts[i] = ValueToNative(t_context, static_cast<JSCValue *>(p_args->pdata[i]));
        t_converted = t_texts[i] != nullptr;
    }
    JSCValue *t_result = nullptr;
    if (t_converted)
    {
        // The callback borrows the texts, which are freed below, but its answer passes to this
        // function and is freed here. It must therefore come from the TsMemory allocator.
        char *t_answer = t_callback(t_texts, t_count);
        if (t_answer != nullptr)
        {
            char *t_utf8 = NativeToUTF8(t_answer);
            if (t_utf8 != nullptr)
                t_result = s_jsc.value_new_string(t_context, t_utf8);
            TsMemoryDeallocate(t_utf8);
            TsMemoryDeallocate(t_answer);
        }
    }
    for (unsigned int i = 0; i < t_count; i++)
        TsMemoryDeallocate(t_texts[i]);
    TsMemoryDeallocate(t_texts);
    // The program gets a value in every case; a failed conversion of the answer looks to it like a
    // callback that gave none.
    return t_result != nullptr ? t_result : s_jsc.value_new_undefined(t_context);
}

} // namespace

// The library is bound before anything is allocated, so a failure leaves r_environment null and
// nothing to free.
bool TsPlatformScriptEnvironmentCreate(const char *p_language, TsPlatformScriptEnvironment *&r_environment)
{
    r_environment = nullptr;
    if (!BindJavaScriptCore())
        return false;
    void *t_block = nullptr;
    if (!AllocateZeroed(sizeof(TsPlatformScriptEnvironment), t_block))
        return false;
    r_environment = static_cast<TsPlatformScriptEnvironment *>(t_block);
    r_environment->references = 1;
    return true;
}

void TsPlatformScriptEnvironmentRetain(TsPlatformScriptEnvironment *p_environment)
{
    p_environment->references++;
}

void TsPlatformScriptEnvironmentRelease(TsPlatformScriptEnvironment *p_environment)
{
    // Null is accepted and ignored. The count is a plain integer without locking.
    if (p_environment == nullptr || --p_environment->references != 0)
        return;
    for (unsigned int i = 0; i < p_environment->function_count; i++)
        TsMemoryDeallocate(p_environment->functions[i].name);
    TsMemoryDeallocate(p_environment->functions);
    if (p_environment->context != nullptr)
        s_jsc.object_unref(p_environment->context);
    TsMemoryDeallocate(p_environment);
}

// Copies the name and grows the table by one entry. With two functions present, room is made for
// three and the new one goes to index 2. Names are not compared: when one is defined twice, both
// entries stay, and the later one wins because Run sets them in order.
bool TsPlatformScriptEnvironmentDefine(TsPlatformScriptEnvironment *p_environment, const char *p_name,
                                       TsScriptEnvironmentCallback p_callback)
{
    char *t_name = nullptr;
    if (!TsCStringClone(p_name, t_name))
        return false;
    void *t_grown = nullptr;
    if (!TsMemoryReallocate(p_environment->functions, sizeof(HostFunction) * (p_environment->function_count + 1), t_grown))
    {
        TsMemoryDeallocate(t_name);
        return false;
    }
    // The table pointer is replaced only after the growth succeeded, and the count rises only once
    // the entry is in place, so a failed call leaves the environment's functions as they were.
    p_environment->functions = static_cast<HostFunction *>(t_grown);
    p_environment->functions[p_environment->function_count++] = HostFunction{t_name, p_callback};
    return true;
}

// Builds a fresh context, checks the program, installs the host functions and evaluates it.
// t_ready carries success from step to step, and the new context replaces the old one only at the
// end. Globals of an earlier program are thus gone after a successful run, while a failed run
// leaves that program callable.
void TsPlatformScriptEnvironmentRun(TsPlatformScriptEnvironment *p_environment, const char *p_script, char *&r_result)
{
    r_result = nullptr;
    char *t_script = NativeToUTF8(p_script);
    if (t_script == nullptr)
        return;
    JSCContext *t_context = s_jsc.context_new();
    bool t_ready = t_context != nullptr;
    // Syntax mode 0 is a script; answer 0 is no error.
    JSCException *t_syntax = nullptr;
    // Checking first keeps a malformed program apart from one that throws: the first fails the
    // run, the second does not. The length -1 means the text ends at its terminator.
    if (t_ready && s_jsc.context_check_syntax(t_context, t_script, -1, 0, nullptr, 0, &t_syntax) != 0)
        t_ready = false;
    if (t_syntax != nullptr)
        s_jsc.object_unref(t_syntax);
    for (unsigned int i = 0; t_ready && i < p_environment->function_count; i++)
    {
        // Functions are set before the program is evaluated, so its top-level code can already
        // call them. One defined after this run is not seen until the next.
        char *t_name = NativeToUTF8(p_environment->functions[i].name);
        JSCValue *t_function =
            t_name != nullptr ? s_jsc.value_new_function_variadic(
                                    t_context, t_name, reinterpret_cast<void (*)()>(InvokeHostFunction),
                                    reinterpret_cast<void *>(p_environment->functions[i].callback), nullptr, s_jsc.value_get_type())
                              : nullptr;
        if (t_function != nullptr)
        {
            s_jsc.context_set_value(t_context, t_name, t_function);
            // The context holds its own reference to the function once it is set, so the local one
            // is dropped.
            s_jsc.object_unref(t_function);
        }
        TsMemoryDeallocate(t_name);
        t_ready = t_function != nullptr;
    }
    if (t_ready)
    {
        // Until this returns, the environment still holds the previous context. A host function
        // that uses Call during the evaluation reaches the previous program, or none on a first
        // run.
        JSCValue *t_value = s_jsc.context_evaluate(t_context, t_script, -1);
        if (t_value != nullptr)
            s_jsc.object_unref(t_value);
        // A program that throws halfway still counts as run, and functions it declared can be
        // called. Clearing the exception keeps Call from taking it for one of its own.
        s_jsc.context_clear_exception(t_context);
        r_result = EmptyText();
        t_ready = r_result != nullptr;
    }
    // From here exactly one owner remains: either the environment takes over the new context and
    // drops its old one, or the new context is released.
    if (t_ready)
    {
        if (p_environment->context != nullptr)
            s_jsc.object_unref(p_environment->context);
        p_environment->context = t_context;
    }
    else if (t_context != nullptr)
        s_jsc.object_unref(t_context);
    TsMemoryDeallocate(t_script);
}

void TsPlatformScriptEnvironmentCall(TsPlatformScriptEnvironment *p_environment, const char *p_name,
                                     const char *const *p_arguments, unsigned int p_count, char *&r_result)
{
    r_result = nullptr;
    JSCContext *t_context = p_environment->context;
    if (t_context == nullptr)
        return;
    char *t_name = NativeToUTF8(p_name);
    // A name the program lacks gives an undefined value rather than null, which is why the type is
    // tested below before the call.
    JSCValue *t_function = t_name != nullptr ? s_jsc.context_get_value(t_context, t_name) : nullptr;
    TsMemoryDeallocate(t_name);
    if (t_function == nullptr)
        return;
    void *t_block = nullptr;
    // The array is allocated last, so it stays null when the value is no function, and the cleanup
    // loop tests for that. The extra entry keeps the size above zero when p_count is 0.
    bool t_ready = s_jsc.value_is_object(t_function) && s_jsc.value_is_function(t_function) && AllocateZeroed(sizeof(JSCValue *) * (p_count + 1), t_block);
    JSCValue **t_args = static_cast<JSCValue **>(t_block);
    for (unsigned int i = 0; t_ready && i < p_count; i++)
    {
        char *t_utf8 = NativeToUTF8(p_arguments[i]);
        t_args[i] = t_utf8 != nullptr ? s_jsc.value_new_string(t_context, t_utf8) : nullptr;
        TsMemoryDeallocate(t_utf8);
        // An argument that cannot be converted cancels the call; the arguments made before it are
        // released below.
        t_ready = t_args[i] != nullptr;
    }
    if (t_ready)
    {
        // A function that throws answers null.
        JSCValue *t_value = s_jsc.value_function_callv(t_function, p_count, t_args);
        // The exception is tested before the value is read, so a throwing function is not mistaken
        // for one that answered undefined. ValueToNative makes its own check, because turning the
        // answer into text can throw as well.
        if (s_jsc.context_get_exception(t_context) != nullptr)
            s_jsc.context_clear_exception(t_context);
        else if (t_value != nullptr)
            r_result = ValueToNative(t_context, t_value);
        if (t_value != nullptr)
            s_jsc.object_unref(t_value);
    }
    for (unsigned int i = 0; t_args != nullptr && i < p_count; i++)
        if (t_args[i] != nullptr)
            s_jsc.object_unref(t_args[i]);
    TsMemoryDeallocate(t_args);
    s_jsc.object_unref(t_function);
}

void TsSystemScriptEnvironment::Retain()
{
    m_references++;
}

// The object starts with one reference, so its creator's single Release deletes it unless Retain
// was called. It must live on the heap, and it must not be touched after the last Release.
void TsSystemScriptEnvironment::Release()
{
    if (--m_references == 0)
        delete this;
}

TsSystemScriptEnvironment::~TsSystemScriptEnvironment()
{
    // Gives back the reference the constructor took over; the constructor does not retain, so the
    // two balance.
    TsPlatformScriptEnvironmentRelease(m_environment);
}

bool TsSystemScriptEnvironment::Define(const char *p_name, TsScriptEnvironmentCallback p_callback)
{
    return TsPlatformScriptEnvironmentDefine(m_environment, p_name, p_callback);
}

void TsSystemScriptEnvironment::Run(const char *p_script, char *&r_result)
{
    TsPlatformScriptEnvironmentRun(m_environment, p_script, r_result);
}

// The answer passes to the caller, who frees it with TsMemoryDeallocate. Null stands for a failed
// call, while a function that answers an empty string gives an allocated empty text.
char *TsSystemScriptEnvironment::Call(const char *p_name, const char *const *p_arguments, unsigned int p_count)
{
    char *t_result = nullptr;
    TsPlatformScriptEnvironmentCall(m_environment, p_name, p_arguments, p_count, t_result);
    return t_result;
}

TsScriptEnvironment *TsScreenDC::createscriptenvironment(const char *p_language)
{
    TsPlatformScriptEnvironment *t_environment = nullptr;
    if (!TsPlatformScriptEnvironmentCreate(p_language, t_environment))
        return nullptr;
    // The new object takes over the environment's single reference, so none is released here. The
    // caller owns the object and ends it with Release.
    return new (std::nothrow) TsSystemScriptEnvironment(t_environment);
}
