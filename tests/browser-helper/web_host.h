// A small host of the browser helper over a WebKitWebView: a private Xvfb
// display, a window with a web view whose web process loads the helper
// extension, page loading, requests sent as user messages with their
// replies awaited (with a time limit, and abandoned through a cancellable),
// the handler calls the page sends, and a loopback HTTP server for pages.

#ifndef TS_TESTS_BROWSER_HELPER_WEB_HOST_H
#define TS_TESTS_BROWSER_HELPER_WEB_HOST_H

#include "../platform/xvfb.h"

#include <gtk/gtk.h>
#include <libsoup/soup.h>
#include <webkit2/webkit2.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace webhost
{

// The display and GTK, once per program. GTK holds the display until the
// program exits, so the server is never stopped: it ends with the program's
// connection.
inline bool StartDisplay(std::string &r_error)
{
    static xvfb::Server *s_server = nullptr;
    static bool s_started = false;
    if (s_started)
        return true;
    s_server = new xvfb::Server;
    if (!s_server->Start(r_error, true))
        return false;
    setenv("DISPLAY", s_server->Display().c_str(), 1);
    unsetenv("WAYLAND_DISPLAY");
    // No GPU here: WebKit draws in software.
    setenv("WEBKIT_DISABLE_COMPOSITING_MODE", "1", 1);
    setenv("WEBKIT_DISABLE_DMABUF_RENDERER", "1", 1);
    if (!gtk_init_check(nullptr, nullptr))
    {
        r_error = "GTK could not open the display";
        return false;
    }
    s_started = true;
    return true;
}

// Turns the main loop until [p_done] answers true or [p_seconds] pass;
// answers [p_done]'s last answer.
inline bool SpinUntil(const std::function<bool()> &p_done, double p_seconds = 20.0)
{
    auto t_deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(p_seconds);
    while (!p_done())
    {
        if (std::chrono::steady_clock::now() > t_deadline)
            return p_done();
        g_main_context_iteration(nullptr, FALSE);
        if (!p_done())
            g_usleep(200);
    }
    return true;
}

// A reply to a request: arrived (or an error), the reply's name and its
// parameters.
struct Reply
{
    bool arrived = false;
    bool error = false;
    GQuark error_domain = 0;
    int error_code = 0;
    std::string name;
    GVariant *parameters = nullptr;

    Reply() = default;
    Reply(const Reply &) = delete;
    Reply &operator=(const Reply &) = delete;
    ~Reply() { Clear(); }
    void Clear()
    {
        if (parameters != nullptr)
            g_variant_unref(parameters);
        parameters = nullptr;
        arrived = error = false;
        name.clear();
    }
    // The format of the parameters ("(bi)", "(bs)"), or "" without any.
    std::string Format() const { return parameters != nullptr ? g_variant_get_type_string(parameters) : ""; }
    bool Success() const
    {
        gboolean t_flag = FALSE;
        if (parameters != nullptr && g_variant_n_children(parameters) > 0)
            g_variant_get_child(parameters, 0, "b", &t_flag);
        return t_flag;
    }
    std::string Text() const
    {
        if (Format() != "(bs)")
            return "<not text>";
        const char *t_text = nullptr;
        g_variant_get_child(parameters, 1, "&s", &t_text);
        return t_text;
    }
    int Integer() const
    {
        gint32 t_value = 0;
        if (Format() == "(bi)")
            g_variant_get_child(parameters, 1, "i", &t_value);
        return t_value;
    }
};

class Host
{
public:
    explicit Host(const std::string &p_extensions)
    {
        m_context = webkit_web_context_new();
        webkit_web_context_set_web_extensions_directory(m_context, p_extensions.c_str());
        webkit_web_context_set_cache_model(m_context, WEBKIT_CACHE_MODEL_DOCUMENT_VIEWER);
        m_view = WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", m_context, nullptr));
        g_object_ref_sink(m_view);
        m_window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
        gtk_window_set_default_size(GTK_WINDOW(m_window), 400, 300);
        gtk_container_add(GTK_CONTAINER(m_window), GTK_WIDGET(m_view));
        gtk_widget_show_all(m_window);
        g_signal_connect(m_view, "load-changed", G_CALLBACK(OnLoadChanged), this);
        g_signal_connect(m_view, "user-message-received", G_CALLBACK(OnUserMessage), this);
        g_signal_connect(m_view, "web-process-terminated", G_CALLBACK(OnTerminated), this);
    }
    ~Host()
    {
        for (GVariant *t_call : m_calls)
            g_variant_unref(t_call);
        gtk_widget_destroy(m_window);
        g_object_unref(m_view);
        g_object_unref(m_context);
        // Lets the web process go.
        SpinUntil([] { return false; }, 0.05);
    }

    WebKitWebView *View() { return m_view; }

    // Loads [p_uri] (or [p_html] with [p_uri] as its base) and waits for the
    // load to finish.
    bool Load(const std::string &p_uri, const char *p_html = nullptr)
    {
        m_loaded = false;
        if (p_html != nullptr)
            webkit_web_view_load_html(m_view, p_html, p_uri.c_str());
        else
            webkit_web_view_load_uri(m_view, p_uri.c_str());
        return SpinUntil([this] { return m_loaded; });
    }

    // Sends [p_name] with [p_parameters] (floating, or null) and waits for
    // the reply into [r_reply]; false when none came within [p_seconds].
    bool Request(const char *p_name, GVariant *p_parameters, Reply &r_reply, double p_seconds = 20.0,
                 GCancellable *p_cancellable = nullptr)
    {
        Start(p_name, p_parameters, r_reply, p_cancellable);
        return SpinUntil([&] { return r_reply.arrived; }, p_seconds);
    }

    // Sends the request and answers at once; the reply lands in [r_reply].
    // Cancelling [p_cancellable] abandons the request at once: [r_reply]
    // gets the cancelled error and a late reply is dropped.
    void Start(const char *p_name, GVariant *p_parameters, Reply &r_reply, GCancellable *p_cancellable = nullptr)
    {
        r_reply.Clear();
        Pending *t_pending = new Pending{&r_reply, p_cancellable, 0};
        if (p_cancellable != nullptr)
        {
            g_object_ref(p_cancellable);
            t_pending->handler = g_cancellable_connect(p_cancellable, G_CALLBACK(OnCancelled), t_pending, nullptr);
        }
        webkit_web_view_send_message_to_page(m_view, webkit_user_message_new(p_name, p_parameters), p_cancellable,
                                             OnReply, t_pending);
    }

    // Sends a message for which no reply is awaited.
    void Send(const char *p_name, GVariant *p_parameters)
    {
        webkit_web_view_send_message_to_page(m_view, webkit_user_message_new(p_name, p_parameters), nullptr, nullptr,
                                             nullptr);
    }

    // The handler calls received so far, each as its list of strings.
    std::vector<std::vector<std::string>> Calls() const
    {
        std::vector<std::vector<std::string>> t_calls;
        for (GVariant *t_call : m_calls)
        {
            std::vector<std::string> t_strings;
            for (gsize i = 0; i < g_variant_n_children(t_call); i++)
            {
                GVariant *t_child = g_variant_get_child_value(t_call, i);
                t_strings.push_back(g_variant_is_of_type(t_child, G_VARIANT_TYPE_STRING)
                                        ? g_variant_get_string(t_child, nullptr)
                                        : std::string("<") + g_variant_get_type_string(t_child) + ">");
                g_variant_unref(t_child);
            }
            t_calls.push_back(t_strings);
        }
        return t_calls;
    }
    size_t CallCount() const { return m_calls.size(); }
    void ClearCalls()
    {
        for (GVariant *t_call : m_calls)
            g_variant_unref(t_call);
        m_calls.clear();
    }
    // Names of the messages from the page that were not handler calls.
    const std::vector<std::string> &OtherMessages() const { return m_other; }
    bool Terminated() const { return m_terminated; }

    // Ends the web process (a page stuck in a script) and waits until the
    // view has seen it go.
    bool EndWebProcess()
    {
        m_terminated = false;
        webkit_web_view_terminate_web_process(m_view);
        return SpinUntil([this] { return m_terminated; });
    }

private:
    struct Pending
    {
        Reply *reply; // null once abandoned
        GCancellable *cancellable;
        gulong handler;
    };

    static void OnCancelled(GCancellable *, gpointer p_data)
    {
        Pending *t_pending = static_cast<Pending *>(p_data);
        if (t_pending->reply == nullptr)
            return;
        t_pending->reply->Clear();
        t_pending->reply->arrived = true;
        t_pending->reply->error = true;
        t_pending->reply->error_domain = G_IO_ERROR;
        t_pending->reply->error_code = G_IO_ERROR_CANCELLED;
        t_pending->reply = nullptr;
    }

    static void OnReply(GObject *p_view, GAsyncResult *p_result, gpointer p_data)
    {
        Pending *t_pending = static_cast<Pending *>(p_data);
        Reply *t_target = t_pending->reply;
        if (t_pending->cancellable != nullptr)
        {
            // Called from this callback, the disconnection cannot deadlock.
            g_cancellable_disconnect(t_pending->cancellable, t_pending->handler);
            g_object_unref(t_pending->cancellable);
        }
        delete t_pending;
        GError *t_error = nullptr;
        WebKitUserMessage *t_message =
            webkit_web_view_send_message_to_page_finish(WEBKIT_WEB_VIEW(p_view), p_result, &t_error);
        if (t_target == nullptr)
        {
            if (t_error != nullptr)
                g_error_free(t_error);
            if (t_message != nullptr)
                g_object_unref(t_message);
            return;
        }
        Reply &t_reply = *t_target;
        t_reply.arrived = true;
        if (t_message == nullptr)
        {
            t_reply.error = true;
            t_reply.error_domain = t_error != nullptr ? t_error->domain : 0;
            t_reply.error_code = t_error != nullptr ? t_error->code : 0;
            if (t_error != nullptr)
                g_error_free(t_error);
            return;
        }
        t_reply.name = webkit_user_message_get_name(t_message);
        GVariant *t_parameters = webkit_user_message_get_parameters(t_message);
        t_reply.parameters = t_parameters != nullptr ? g_variant_ref(t_parameters) : nullptr;
        g_object_unref(t_message);
    }

    static void OnLoadChanged(WebKitWebView *, WebKitLoadEvent p_event, gpointer p_host)
    {
        if (p_event == WEBKIT_LOAD_FINISHED)
            static_cast<Host *>(p_host)->m_loaded = true;
    }

    static gboolean OnUserMessage(WebKitWebView *, WebKitUserMessage *p_message, gpointer p_host)
    {
        Host *t_host = static_cast<Host *>(p_host);
        if (strcmp(webkit_user_message_get_name(p_message), "cefbrowser_js_handler") != 0)
        {
            t_host->m_other.push_back(webkit_user_message_get_name(p_message));
            return FALSE;
        }
        GVariant *t_parameters = webkit_user_message_get_parameters(p_message);
        t_host->m_calls.push_back(t_parameters != nullptr ? g_variant_ref(t_parameters) : g_variant_ref_sink(g_variant_new("()")));
        return TRUE;
    }

    static void OnTerminated(WebKitWebView *, WebKitWebProcessTerminationReason, gpointer p_host)
    {
        static_cast<Host *>(p_host)->m_terminated = true;
    }

    WebKitWebContext *m_context = nullptr;
    WebKitWebView *m_view = nullptr;
    GtkWidget *m_window = nullptr;
    bool m_loaded = false;
    bool m_terminated = false;
    std::vector<GVariant *> m_calls;
    std::vector<std::string> m_other;
};

// A loopback HTTP server of fixed pages, by path.
class PageServer
{
public:
    explicit PageServer(std::map<std::string, std::string> p_pages) : m_pages(std::move(p_pages))
    {
        m_server = soup_server_new(nullptr, nullptr);
        soup_server_add_handler(m_server, nullptr, OnRequest, this, nullptr);
        GError *t_error = nullptr;
        if (soup_server_listen_local(m_server, 0, SOUP_SERVER_LISTEN_IPV4_ONLY, &t_error))
        {
            GSList *t_uris = soup_server_get_uris(m_server);
            if (t_uris != nullptr)
            {
                char *t_text = g_uri_to_string(static_cast<GUri *>(t_uris->data));
                m_base = t_text;
                g_free(t_text);
            }
            g_slist_free_full(t_uris, reinterpret_cast<GDestroyNotify>(g_uri_unref));
        }
        if (t_error != nullptr)
            g_error_free(t_error);
    }
    ~PageServer() { g_object_unref(m_server); }

    // "http://127.0.0.1:PORT/", or "" when the server could not listen.
    const std::string &Base() const { return m_base; }

private:
    static void OnRequest(SoupServer *, SoupServerMessage *p_message, const char *p_path, GHashTable *,
                          gpointer p_server)
    {
        PageServer *t_server = static_cast<PageServer *>(p_server);
        auto t_page = t_server->m_pages.find(p_path);
        if (t_page == t_server->m_pages.end())
        {
            soup_server_message_set_status(p_message, 404, nullptr);
            return;
        }
        soup_server_message_set_status(p_message, 200, nullptr);
        soup_server_message_set_response(p_message, "text/html", SOUP_MEMORY_COPY, t_page->second.data(),
                                         t_page->second.size());
    }

    SoupServer *m_server = nullptr;
    std::string m_base;
    std::map<std::string, std::string> m_pages;
};

}

#endif
