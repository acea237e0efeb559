// The Network module's host-name resolution (over the socket layer's
// resolver) and proxy lookup by a proxy auto-configuration script, run in a
// script environment of the screen.

#include "exec/exec_network.h"
#include "exec/sockets.h"

#include "script/exec_context.h"
#include "startup/uidc.h"

#include <cstring>
#include <string>
#include <unistd.h>
#include <vector>

// With no message the addresses come back at once as one string. With a message the value is the
// empty string and only the start of the lookup is reported in the result. When access is denied
// or the host does not convert, r_value stays null.
void TsNetworkEvalHostNameToAddress(TsExecContext &ctxt, TsStringRef p_host, TsNameRef p_message, TsStringRef &r_value)
{
    r_value = nullptr;
    if (!ctxt.EnsureNetworkAccessIsAllowed())
        return;
    char_t *t_chars = nullptr;
    uindex_t t_count = 0;
    if (!TsStringConvertToNative(p_host, t_chars, t_count))
    {
        ctxt.SetExecStat(ES_ERROR);
        return;
    }
    // The bytes are copied into a string of their own, so the native buffer can be freed right
    // after. An empty host is treated below as an invalid address and never reaches the resolver.
    std::string t_host = TsSocketHostOfId(std::string(reinterpret_cast<const char *>(t_chars), t_count));
    TsMemoryDeallocate(t_chars);
    // Set early so that both the message path and the failed lookup return a valid string. The
    // path that has addresses must release it again before storing the list.
    r_value = TsValueRetain(kTsEmptyString);
    if (p_message != nullptr && !TsNameIsEmpty(p_message))
    {
        // The answer comes later, as the message with the id and the list.
        if (t_host.empty() || !TsSocketResolveAllLater(t_host, p_host, ctxt.GetObject(), p_message))
            ctxt.SetTheResultToStaticCString("invalid host address");
        else
            ctxt.SetTheResultToEmpty();
        return;
    }
    std::vector<std::string> t_addresses;
    if (t_host.empty() || !TsSocketResolveAll(t_host, t_addresses))
    {
        ctxt.SetTheResultToStaticCString("invalid host address");
        return;
    }
    std::string t_joined;
    // The linefeed goes before each address but the first, so two addresses "a" and "b" give
    // "a\nb" with nothing trailing.
    for (size_t i = 0; i < t_addresses.size(); i++)
        t_joined += (i == 0 ? "" : "\n") + t_addresses[i];
    // The empty string's reference is given back and the pointer cleared, so that a failed
    // creation does not leave r_value pointing at a string this function no longer holds.
    TsValueRelease(r_value);
    r_value = nullptr;
    ctxt.SetTheResultToEmpty();
    if (!TsStringCreateWithNativeChars(reinterpret_cast<const char_t *>(t_joined.data()), uindex_t(t_joined.size()), r_value))
        ctxt.SetExecStat(ES_ERROR);
}

namespace
{

// The proxy auto-configuration environment in force, or null.
TsScriptEnvironment *s_pac_environment = nullptr;

// A new text (TsMemoryAllocate) holding [p_text], or null.
char *NewText(const std::string &p_text)
{
    // One byte more than the length, because the copy below takes the terminator along with the
    // text.
    void *t_block = nullptr;
    if (!TsMemoryAllocate(p_text.size() + 1, t_block))
        return nullptr;
    memcpy(t_block, p_text.c_str(), p_text.size() + 1);
    return static_cast<char *>(t_block);
}

// __dnsResolve(host): the host's first address, or nothing.
char *PacDnsResolve(const char *const *p_arguments, unsigned int p_count)
{
    std::vector<std::string> t_addresses;
    // The count is tested first, so the argument array is not read when the script passes no host.
    if (p_count < 1 || !TsSocketResolveAll(p_arguments[0], t_addresses) || t_addresses.empty())
        return nullptr;
    return NewText(t_addresses[0]);
}

// __myIpAddress(): the first address of this machine's name, or nothing.
char *PacMyIpAddress(const char *const *p_arguments, unsigned int p_count)
{
    char t_name[256];
    if (gethostname(t_name, sizeof(t_name)) != 0)
        return nullptr;
    // gethostname may leave a cut name without a terminator, and the name is used as a C string
    // next.
    t_name[sizeof(t_name) - 1] = '\0';
    std::vector<std::string> t_addresses;
    if (!TsSocketResolveAll(t_name, t_addresses) || t_addresses.empty())
        return nullptr;
    return NewText(t_addresses[0]);
}

// Clearing the pointer after the release makes a second call do nothing and lets the lookup see
// that no script is in force.
void DiscardPacEnvironment()
{
    if (s_pac_environment != nullptr)
        s_pac_environment->Release();
    s_pac_environment = nullptr;
}

// [p_string] as a native byte string; false when it cannot be converted.
bool NativeText(TsStringRef p_string, std::string &r_text)
{
    // r_text is written only after a successful conversion; on failure the caller's string keeps
    // its old content.
    char_t *t_chars = nullptr;
    uindex_t t_count = 0;
    if (!TsStringConvertToNative(p_string, t_chars, t_count))
        return false;
    r_text.assign(reinterpret_cast<const char *>(t_chars), t_count);
    TsMemoryDeallocate(t_chars);
    return true;
}

} // namespace

// Uses the environment that an earlier call with a script left in force. Without one, or when an
// argument does not convert or the script gives no answer, the value is the empty string and no
// error is raised.
void TsNetworkEvalHTTPProxyForURL(TsExecContext &ctxt, TsStringRef p_url, TsStringRef p_host, TsStringRef &r_value)
{
    r_value = nullptr;
    std::string t_url, t_host;
    char *t_answer = nullptr;
    if (s_pac_environment != nullptr && NativeText(p_url, t_url) && NativeText(p_host, t_host))
    {
        // These pointers borrow from t_url and t_host, which must stay unchanged until the call
        // returns.
        const char *t_arguments[] = {t_url.c_str(), t_host.c_str()};
        t_answer = s_pac_environment->Call("__FindProxyForURL", t_arguments, 2);
    }
    if (t_answer == nullptr)
    {
        r_value = TsValueRetain(kTsEmptyString);
        return;
    }
    if (!TsStringCreateWithNativeChars(reinterpret_cast<const char_t *>(t_answer), uindex_t(strlen(t_answer)), r_value))
    {
        r_value = nullptr;
        ctxt.SetExecStat(ES_ERROR);
    }
    TsMemoryDeallocate(t_answer);
}

// Replaces the environment on each call, then answers through the plain lookup. An environment
// that is kept also serves later lookups made without a script; an empty script just drops the old
// one, so the answer is empty.
void TsNetworkEvalHTTPProxyForURLWithPAC(TsExecContext &ctxt, TsStringRef p_url, TsStringRef p_host,
                                         TsStringRef p_script, TsStringRef &r_value)
{
    DiscardPacEnvironment();
    std::string t_script;
    if (!TsStringIsEmpty(p_script) && Tsscreen != nullptr && NativeText(p_script, t_script))
    {
        s_pac_environment = Tsscreen->createscriptenvironment("javascript");
        bool t_kept = false;
        // Both helpers are defined before the script runs, so its top-level code can already call
        // them. The environment is kept only when the run hands back a result; otherwise it is
        // discarded and the lookup below finds none.
        if (s_pac_environment != nullptr && s_pac_environment->Define("__dnsResolve", PacDnsResolve) &&
            s_pac_environment->Define("__myIpAddress", PacMyIpAddress))
        {
            char *t_result = nullptr;
            s_pac_environment->Run(t_script.c_str(), t_result);
            t_kept = t_result != nullptr;
            TsMemoryDeallocate(t_result);
        }
        if (!t_kept)
            DiscardPacEnvironment();
    }
    TsNetworkEvalHTTPProxyForURL(ctxt, p_url, p_host, r_value);
}
