// The browser helper: WebKit's web process loads this module as its
// extension. Its start is the helper's application creation: it takes the
// requests of its host (the view) as WebKit user messages, one per page,
// runs scripts and calls functions in the page's main frame, reads the
// page's title and selected text, and keeps the page object "wendRake" on
// the page's global object, whose functions the host installs and removes
// by name; a page call of one of them goes to the host as a message.
//
// The wire format, shared with the host: each message's parameters are a
// GVariant tuple read by position.
//   cefbrowser_request_execute_script    (s script)            -> cefbrowser_result
//   cefbrowser_request_call_script       (s expression, av)    -> cefbrowser_result
//   cefbrowser_request_get_seleted_text  ()                    -> cefbrowser_result
//   cefbrowser_request_get_title         ()                    -> cefbrowser_result
//   cebrowser_request_enable_js_handler  (s name, b enable)    -> no reply
//   cefbrowser_result                    (b success, i integer) or (b success, s text)
//   cefbrowser_js_handler                (s name, s arg1, ..., s argn), to the view
// The call-script list's entries are variants holding null (an empty
// maybe, of any type), a boolean (b), an integer (i), a double (d) or a
// string (s); any other entry fails the request. A reply travels as the
// reply to its request, so a host that abandons a request never sees it.

#include <webkit2/webkit-web-extension.h>

#include <cmath>
#include <cstdio>
#include <cstring>

namespace
{

const char kExecuteScript[] = "cefbrowser_request_execute_script";
const char kCallScript[] = "cefbrowser_request_call_script";
const char kGetSelectedText[] = "cefbrowser_request_get_seleted_text";
const char kGetTitle[] = "cefbrowser_request_get_title";
const char kEnableHandler[] = "cebrowser_request_enable_js_handler";
const char kResult[] = "cefbrowser_result";
const char kHandlerCall[] = "cefbrowser_js_handler";
const char kPageObject[] = "wendRake";

WebKitWebExtension *s_extension = nullptr;
// The world in which the title and the selection are read: page script
// cannot replace what its globals answer there.
WebKitScriptWorld *s_reading_world = nullptr;

// The main frame's script context in the page's own world, or null.
JSCContext *PageContext(WebKitWebPage *p_page)
{
    WebKitFrame *t_frame = webkit_web_page_get_main_frame(p_page);
    if (t_frame == nullptr)
        return nullptr;
    return webkit_frame_get_js_context(t_frame);
}

// Takes and clears the context's pending exception: true when there was one.
bool TakeException(JSCContext *p_context)
{
    if (jsc_context_get_exception(p_context) == nullptr)
        return false;
    jsc_context_clear_exception(p_context);
    return true;
}

// The value as text through the context's String function (a string is
// taken as it is); null when that fails. The caller frees the answer.
char *ConvertToString(JSCContext *p_context, JSCValue *p_value)
{
    if (jsc_value_is_string(p_value))
        return jsc_value_to_string(p_value);
    JSCValue *t_string = jsc_context_evaluate(p_context, "String", -1);
    char *t_text = nullptr;
    if (!TakeException(p_context) && jsc_value_is_function(t_string))
    {
        JSCValue *t_args[] = {p_value};
        JSCValue *t_converted = jsc_value_function_callv(t_string, 1, t_args);
        if (!TakeException(p_context) && t_converted != nullptr && jsc_value_is_string(t_converted))
            t_text = jsc_value_to_string(t_converted);
        if (t_converted != nullptr)
            g_object_unref(t_converted);
    }
    g_object_unref(t_string);
    return t_text;
}

// True when the value is a number the script engine holds as a 32-bit
// integer (negative zero is not one).
bool IsInteger(JSCValue *p_value, int32_t &r_integer)
{
    if (!jsc_value_is_number(p_value))
        return false;
    double t_number = jsc_value_to_double(p_value);
    if (!std::isfinite(t_number) || t_number != std::floor(t_number) || t_number < -2147483648.0 ||
        t_number > 2147483647.0 || (t_number == 0 && std::signbit(t_number)))
        return false;
    r_integer = int32_t(t_number);
    return true;
}

void SendReply(WebKitUserMessage *p_request, GVariant *p_parameters)
{
    webkit_user_message_send_reply(p_request, webkit_user_message_new(kResult, p_parameters));
}

void SendStringResult(WebKitUserMessage *p_request, bool p_success, const char *p_text)
{
    SendReply(p_request, g_variant_new("(bs)", gboolean(p_success), p_text != nullptr ? p_text : ""));
}

void SendIntResult(WebKitUserMessage *p_request, bool p_success, int32_t p_value)
{
    SendReply(p_request, g_variant_new("(bi)", gboolean(p_success), p_value));
}

// The request's string argument at [p_index], or null when the parameters
// are no tuple or the argument is missing or of another type.
const char *StringArgument(GVariant *p_parameters, gsize p_index)
{
    if (p_parameters == nullptr || !g_variant_is_of_type(p_parameters, G_VARIANT_TYPE_TUPLE) ||
        g_variant_n_children(p_parameters) <= p_index)
        return nullptr;
    GVariant *t_child = g_variant_get_child_value(p_parameters, p_index);
    const char *t_text = nullptr;
    if (g_variant_is_of_type(t_child, G_VARIANT_TYPE_STRING))
        t_text = g_variant_get_string(t_child, nullptr); // lives as long as the parameters
    g_variant_unref(t_child);
    return t_text;
}

void HandleExecuteScript(WebKitWebPage *p_page, WebKitUserMessage *p_request)
{
    const char *t_script = StringArgument(webkit_user_message_get_parameters(p_request), 0);
    JSCContext *t_context = t_script != nullptr ? PageContext(p_page) : nullptr;
    if (t_context == nullptr)
    {
        SendStringResult(p_request, false, "");
        return;
    }
    JSCValue *t_value = jsc_context_evaluate(t_context, t_script, -1);
    int32_t t_integer;
    if (TakeException(t_context) || t_value == nullptr)
        SendStringResult(p_request, false, "");
    else if (IsInteger(t_value, t_integer))
        SendIntResult(p_request, true, t_integer);
    else
    {
        char *t_text = ConvertToString(t_context, t_value);
        SendStringResult(p_request, t_text != nullptr, t_text != nullptr ? t_text : "");
        g_free(t_text);
    }
    if (t_value != nullptr)
        g_object_unref(t_value);
    g_object_unref(t_context);
}

// The script value of one call-script list entry, or null when its type is
// not one the list allows.
JSCValue *EntryToValue(JSCContext *p_context, GVariant *p_entry)
{
    GVariant *t_value = g_variant_get_variant(p_entry);
    JSCValue *t_script = nullptr;
    if (g_variant_is_of_type(t_value, G_VARIANT_TYPE_MAYBE))
    {
        GVariant *t_held = g_variant_get_maybe(t_value);
        if (t_held == nullptr)
            t_script = jsc_value_new_null(p_context);
        else
            g_variant_unref(t_held);
    }
    else if (g_variant_is_of_type(t_value, G_VARIANT_TYPE_BOOLEAN))
        t_script = jsc_value_new_boolean(p_context, g_variant_get_boolean(t_value));
    else if (g_variant_is_of_type(t_value, G_VARIANT_TYPE_INT32))
        t_script = jsc_value_new_number(p_context, g_variant_get_int32(t_value));
    else if (g_variant_is_of_type(t_value, G_VARIANT_TYPE_DOUBLE))
        t_script = jsc_value_new_number(p_context, g_variant_get_double(t_value));
    else if (g_variant_is_of_type(t_value, G_VARIANT_TYPE_STRING))
        t_script = jsc_value_new_string(p_context, g_variant_get_string(t_value, nullptr));
    g_variant_unref(t_value);
    return t_script;
}

void HandleCallScript(WebKitWebPage *p_page, WebKitUserMessage *p_request)
{
    GVariant *t_parameters = webkit_user_message_get_parameters(p_request);
    const char *t_expression = StringArgument(t_parameters, 0);
    GVariant *t_list = nullptr;
    if (t_expression != nullptr && g_variant_n_children(t_parameters) > 1)
    {
        t_list = g_variant_get_child_value(t_parameters, 1);
        if (!g_variant_is_of_type(t_list, G_VARIANT_TYPE("av")))
        {
            g_variant_unref(t_list);
            t_list = nullptr;
        }
    }
    JSCContext *t_context = t_list != nullptr ? PageContext(p_page) : nullptr;
    if (t_context == nullptr)
    {
        if (t_list != nullptr)
            g_variant_unref(t_list);
        SendStringResult(p_request, false, "");
        return;
    }

    bool t_success = false;
    char *t_text = nullptr;
    JSCValue *t_function = jsc_context_evaluate(t_context, t_expression, -1);
    gsize t_count = g_variant_n_children(t_list);
    JSCValue **t_args = g_new0(JSCValue *, t_count + 1);
    bool t_converted = true;
    for (gsize i = 0; i < t_count && t_converted; i++)
    {
        GVariant *t_entry = g_variant_get_child_value(t_list, i);
        t_args[i] = EntryToValue(t_context, t_entry);
        t_converted = t_args[i] != nullptr;
        g_variant_unref(t_entry);
    }
    if (!TakeException(t_context) && t_function != nullptr && t_converted && jsc_value_is_function(t_function))
    {
        JSCValue *t_result = jsc_value_function_callv(t_function, guint(t_count), t_args);
        if (!TakeException(t_context) && t_result != nullptr)
        {
            t_text = ConvertToString(t_context, t_result);
            t_success = t_text != nullptr;
        }
        if (t_result != nullptr)
            g_object_unref(t_result);
    }
    for (gsize i = 0; i < t_count; i++)
        if (t_args[i] != nullptr)
            g_object_unref(t_args[i]);
    g_free(t_args);
    if (t_function != nullptr)
        g_object_unref(t_function);
    g_variant_unref(t_list);
    g_object_unref(t_context);
    SendStringResult(p_request, t_success, t_success ? t_text : "");
    g_free(t_text);
}

// Evaluates [p_script] in the reading world of the main frame and answers
// its string value, or an empty text.
char *ReadInReadingWorld(WebKitWebPage *p_page, const char *p_script)
{
    WebKitFrame *t_frame = webkit_web_page_get_main_frame(p_page);
    JSCContext *t_context = t_frame != nullptr ? webkit_frame_get_js_context_for_script_world(t_frame, s_reading_world) : nullptr;
    if (t_context == nullptr)
        return g_strdup("");
    JSCValue *t_value = jsc_context_evaluate(t_context, p_script, -1);
    char *t_text = nullptr;
    if (!TakeException(t_context) && t_value != nullptr && jsc_value_is_string(t_value))
        t_text = jsc_value_to_string(t_value);
    if (t_value != nullptr)
        g_object_unref(t_value);
    g_object_unref(t_context);
    return t_text != nullptr ? t_text : g_strdup("");
}

void HandleGetTitle(WebKitWebPage *p_page, WebKitUserMessage *p_request)
{
    char *t_title = ReadInReadingWorld(p_page, "document.title");
    SendStringResult(p_request, true, t_title);
    g_free(t_title);
}

void HandleGetSelectedText(WebKitWebPage *p_page, WebKitUserMessage *p_request)
{
    // Only a selection that covers something is stored.
    char *t_text = ReadInReadingWorld(p_page, "(function () { var s = window.getSelection();"
                                              " return s !== null && s.rangeCount > 0 && !s.isCollapsed ? s.toString() : ''; })()");
    SendStringResult(p_request, true, t_text);
    g_free(t_text);
}

// The page object of the context: the global object's "wendRake" when it
// has one, else a new plain object set there read-only. Null on failure.
JSCValue *PageObject(JSCContext *p_context)
{
    JSCValue *t_global = jsc_context_get_global_object(p_context);
    JSCValue *t_object = nullptr;
    if (jsc_value_object_has_property(t_global, kPageObject))
        t_object = jsc_value_object_get_property(t_global, kPageObject);
    else
    {
        t_object = jsc_value_new_object(p_context, nullptr, nullptr);
        jsc_value_object_define_property_data(t_global, kPageObject,
                                              JSCValuePropertyFlags(JSC_VALUE_PROPERTY_CONFIGURABLE | JSC_VALUE_PROPERTY_ENUMERABLE),
                                              t_object);
    }
    g_object_unref(t_global);
    TakeException(p_context);
    if (t_object != nullptr && !jsc_value_is_object(t_object))
    {
        g_object_unref(t_object);
        t_object = nullptr;
    }
    return t_object;
}

// What stands behind one installed page function.
struct Handler
{
    char *name;
    guint64 page_id;
};

void FreeHandler(gpointer p_handler)
{
    Handler *t_handler = static_cast<Handler *>(p_handler);
    g_free(t_handler->name);
    g_free(t_handler);
}

// A page call of an installed function: its name and its arguments as text
// go to the view; the page gets null back.
JSCValue *CallHandler(GPtrArray *p_args, gpointer p_handler)
{
    Handler *t_handler = static_cast<Handler *>(p_handler);
    JSCContext *t_context = jsc_context_get_current();
    if (t_context == nullptr)
        return nullptr;
    GVariantBuilder t_builder;
    g_variant_builder_init(&t_builder, G_VARIANT_TYPE_TUPLE);
    g_variant_builder_add(&t_builder, "s", t_handler->name);
    bool t_converted = true;
    for (guint i = 0; i < p_args->len && t_converted; i++)
    {
        char *t_text = ConvertToString(t_context, static_cast<JSCValue *>(g_ptr_array_index(p_args, i)));
        t_converted = t_text != nullptr;
        if (t_converted)
            g_variant_builder_add(&t_builder, "s", t_text);
        g_free(t_text);
    }
    GVariant *t_parameters = g_variant_ref_sink(g_variant_builder_end(&t_builder));
    WebKitWebPage *t_page = webkit_web_extension_get_page(s_extension, t_handler->page_id);
    if (t_converted && t_page != nullptr)
        webkit_web_page_send_message_to_view(t_page, webkit_user_message_new(kHandlerCall, t_parameters), nullptr, nullptr,
                                             nullptr);
    g_variant_unref(t_parameters);
    return jsc_value_new_null(t_context);
}

void HandleEnableHandler(WebKitWebPage *p_page, WebKitUserMessage *p_request)
{
    GVariant *t_parameters = webkit_user_message_get_parameters(p_request);
    const char *t_name = StringArgument(t_parameters, 0);
    if (t_name == nullptr || g_variant_n_children(t_parameters) < 2)
        return;
    GVariant *t_flag = g_variant_get_child_value(t_parameters, 1);
    bool t_is_flag = g_variant_is_of_type(t_flag, G_VARIANT_TYPE_BOOLEAN);
    bool t_enable = t_is_flag && g_variant_get_boolean(t_flag);
    g_variant_unref(t_flag);
    if (!t_is_flag)
        return;
    JSCContext *t_context = PageContext(p_page);
    if (t_context == nullptr)
        return;
    JSCValue *t_object = PageObject(t_context);
    if (t_object != nullptr)
    {
        bool t_exists = jsc_value_object_has_property(t_object, t_name);
        if (t_enable && !t_exists)
        {
            Handler *t_handler = g_new0(Handler, 1);
            t_handler->name = g_strdup(t_name);
            t_handler->page_id = webkit_web_page_get_id(p_page);
            JSCValue *t_function = jsc_value_new_function_variadic(t_context, t_name, G_CALLBACK(CallHandler), t_handler,
                                                                   FreeHandler, JSC_TYPE_VALUE);
            jsc_value_object_set_property(t_object, t_name, t_function);
            g_object_unref(t_function);
        }
        else if (!t_enable && t_exists)
            jsc_value_object_delete_property(t_object, t_name);
        TakeException(t_context);
        g_object_unref(t_object);
    }
    g_object_unref(t_context);
}

// Serves the five requests by exact name, in the order of the wire format;
// any other message is left unhandled.
gboolean OnUserMessage(WebKitWebPage *p_page, WebKitUserMessage *p_message, gpointer)
{
    const char *t_name = webkit_user_message_get_name(p_message);
    if (strcmp(t_name, kExecuteScript) == 0)
        HandleExecuteScript(p_page, p_message);
    else if (strcmp(t_name, kCallScript) == 0)
        HandleCallScript(p_page, p_message);
    else if (strcmp(t_name, kGetSelectedText) == 0)
        HandleGetSelectedText(p_page, p_message);
    else if (strcmp(t_name, kGetTitle) == 0)
        HandleGetTitle(p_page, p_message);
    else if (strcmp(t_name, kEnableHandler) == 0)
        HandleEnableHandler(p_page, p_message);
    else
        return FALSE;
    return TRUE;
}

void OnPageCreated(WebKitWebExtension *, WebKitWebPage *p_page, gpointer)
{
    g_signal_connect(p_page, "user-message-received", G_CALLBACK(OnUserMessage), nullptr);
}

} // namespace

// The web process's entry into the module. Without WebKit's extension
// object there is nothing to serve: the helper says so on the standard
// output, which the web process shares with its host, and does not start.
extern "C" G_MODULE_EXPORT void webkit_web_extension_initialize(WebKitWebExtension *p_extension)
{
    if (p_extension == nullptr || !WEBKIT_IS_WEB_EXTENSION(p_extension))
    {
        printf("failed to load libcef library: %s", "libwebkit2gtk-4.1.so.0");
        fflush(stdout);
        return;
    }
    s_extension = p_extension;
    s_reading_world = webkit_script_world_new();
    g_signal_connect(p_extension, "page-created", G_CALLBACK(OnPageCreated), nullptr);
}
