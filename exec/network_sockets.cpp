// The Network module's sockets, host queries and URL queries. Stream client
// sockets (plain or SSL), listening and datagram sockets go to the socket
// layer (exec/sockets.h). The URL queries ask the running object's scripts,
// which is all they ever do.

#include "exec/exec_network.h"
#include "exec/exec_security.h"
#include "exec/exec_url.h"
#include "exec/exec_files.h"
#include "exec/sockets.h"

#include "objects/names.h"
#include "objects/object.h"
#include "objects/registries.h"
#include "script/error_codes.h"
#include "script/globals.h"
#include "script/parameter.h"
#include "script/variable.h"
#include "system/system.h"

#include <cstring>
#include <string>
#include <unistd.h>

// Shared by close, read, write and secure, so that an unknown name is reported in the same words,
// in the result and not as an execution error.
static void TsNetworkSocketNotOpen(TsExecContext &ctxt)
{
    ctxt.SetTheResultToStaticCString("socket is not open");
}

// Opening checks network access and that no socket of the name is open.
static void TsNetworkPerformOpenSocket(TsExecContext &ctxt, TsNameRef p_name, TsNameRef p_message, bool p_datagram,
                                       bool p_secure, bool p_verify, TsNameRef p_end_host)
{
    if (!ctxt.EnsureNetworkAccessIsAllowed())
        return;
    if (TsSocketFind(p_name) != nullptr)
    {
        ctxt.SetTheResultToStaticCString("socket is already open");
        return;
    }
    // Emptied before the open, because clearing it afterwards would wipe out whatever the socket
    // layer reports there.
    ctxt.SetTheResultToEmpty();
    TsSocketOpen(ctxt, p_name, ctxt.GetObject(), p_message, p_datagram, p_secure, p_verify, p_end_host);
}

// The three flags are datagram, secure and verify, in that order. All false asks for a plain
// stream socket.
void TsNetworkExecOpenSocket(TsExecContext &ctxt, TsNameRef p_name, TsNameRef p_message, TsNameRef p_end_host)
{
    TsNetworkPerformOpenSocket(ctxt, p_name, p_message, false, false, false, p_end_host);
}

// A stream socket with the secure flag set. This is the one form of opening in which the caller
// decides about verification.
void TsNetworkExecOpenSecureSocket(TsExecContext &ctxt, TsNameRef p_name, TsNameRef p_message, TsNameRef p_end_host,
                                   bool p_verify)
{
    TsNetworkPerformOpenSocket(ctxt, p_name, p_message, false, true, p_verify, p_end_host);
}

// Only the datagram flag is set; secure and verify stay false.
void TsNetworkExecOpenDatagramSocket(TsExecContext &ctxt, TsNameRef p_name, TsNameRef p_message, TsNameRef p_end_host)
{
    TsNetworkPerformOpenSocket(ctxt, p_name, p_message, true, false, false, p_end_host);
}

// The common part of the three accept commands. The result is emptied before the access check
// here, so a refused call does not leave an older result standing, whereas opening empties it only
// after its checks.
static void TsNetworkPerformAcceptConnections(TsExecContext &ctxt, uint16_t p_port, TsNameRef p_message, bool p_datagram,
                                              bool p_secure, bool p_verify)
{
    ctxt.SetTheResultToEmpty();
    if (!ctxt.EnsureNetworkAccessIsAllowed())
        return;
    TsSocketAccept(ctxt, p_port, ctxt.GetObject(), p_message, p_datagram, p_secure, p_verify);
}

// A plain stream listener: datagram, secure and verify are all false.
void TsNetworkExecAcceptConnectionsOnPort(TsExecContext &ctxt, uint16_t p_port, TsNameRef p_message)
{
    TsNetworkPerformAcceptConnections(ctxt, p_port, p_message, false, false, false);
}

void TsNetworkExecAcceptDatagramConnectionsOnPort(TsExecContext &ctxt, uint16_t p_port, TsNameRef p_message)
{
    TsNetworkPerformAcceptConnections(ctxt, p_port, p_message, true, false, false);
}

// The secure flag goes with a stream listener, and p_verify is handed on unchanged.
void TsNetworkExecAcceptSecureConnectionsOnPort(TsExecContext &ctxt, uint16_t p_port, TsNameRef p_message, bool p_verify)
{
    TsNetworkPerformAcceptConnections(ctxt, p_port, p_message, false, true, p_verify);
}

// The socket is looked up by name and the result is emptied only after the close call, so "socket
// is not open" is the one text this command itself can leave there.
void TsNetworkExecCloseSocket(TsExecContext &ctxt, TsNameRef p_name)
{
    TsSocket *t_socket = TsSocketFind(p_name);
    if (t_socket == nullptr)
    {
        TsNetworkSocketNotOpen(ctxt);
        return;
    }
    TsSocketClose(t_socket);
    ctxt.SetTheResultToEmpty();
}

// The common part of both read commands. Without a message the data read goes into the it
// variable; with one, it is left alone and p_message is handed to the socket layer.
static void TsNetworkReadFromSocket(TsExecContext &ctxt, TsNameRef p_name, uint32_t p_count, bool p_has_until,
                                    const char *p_until, size_t p_until_length, TsNameRef p_message)
{
    TsSocket *t_socket = TsSocketFind(p_name);
    if (t_socket == nullptr)
    {
        TsNetworkSocketNotOpen(ctxt);
        return;
    }
    // A null name and an empty name both count as no message.
    bool t_has_message = p_message != nullptr && !TsNameIsEmpty(p_message);
    // A datagram socket can be read only with a message. The check comes before the result is
    // emptied and before any reading, so a refused read takes nothing from the socket.
    if (TsSocketIsDatagram(t_socket) && !t_has_message)
    {
        ctxt.LegacyThrow(kTsExecErrorReadDatagram);
        return;
    }
    ctxt.SetTheResultToEmpty();
    TsAutoStringRef t_data;
    TsSocketRead(ctxt, t_socket, p_count, p_has_until, p_until, p_until_length, p_message, t_data.Out());
    // On an error the it variable keeps its old value. A read that succeeds but brings no string
    // sets it to the empty string, so a script does not see data from an earlier read.
    if (!t_has_message && ctxt.GetExecStat() != ES_ERROR)
        ctxt.SetItToValue(t_data.Get() != nullptr ? static_cast<TsValueRef>(t_data.Get()) : kTsEmptyString);
}

// The unit picks the delimiter: a space for words, a linefeed for lines, a comma for items. Other
// units have no delimiter.
void TsNetworkExecReadFromSocketFor(TsExecContext &ctxt, TsNameRef p_name, uint32_t p_count, int p_unit, TsNameRef p_message)
{
    // Words, lines and items are counted up to one delimiter.
    const char *t_until = p_unit == kTsFilesUnitWord ? " " : p_unit == kTsFilesUnitLine ? "\n"
                                                        : p_unit == kTsFilesUnitItem ? ","
                                                                                     : nullptr;
    // Reading 3 lines passes count 3 with "\n" and length 1. A unit without a delimiter passes the
    // count alone, with a null pointer, length 0 and p_has_until false.
    TsNetworkReadFromSocket(ctxt, p_name, p_count, t_until != nullptr, t_until, t_until != nullptr ? 1 : 0, p_message);
}

void TsNetworkExecReadFromSocketUntil(TsExecContext &ctxt, TsNameRef p_name, TsStringRef p_delimiter, TsNameRef p_message)
{
    // Without a delimiter the read is a count of 0: it takes what is there
    // once at least one byte is, and waits for that byte; an empty
    // delimiter takes what is there at once, even nothing. The delimiter
    // goes as native bytes.
    if (p_delimiter == nullptr)
    {
        TsNetworkReadFromSocket(ctxt, p_name, 0, false, nullptr, 0, p_message);
        return;
    }
    char_t *t_chars = nullptr;
    uindex_t t_count = 0;
    // The delimiter is converted before the socket is looked up, so a delimiter that does not
    // convert raises an error even when the socket is not open.
    if (!TsStringConvertToNative(p_delimiter, t_chars, t_count))
    {
        ctxt.SetExecStat(ES_ERROR);
        return;
    }
    // The flag is true even for a delimiter of length 0, which is how an empty delimiter is told
    // from none. The buffer is freed only after the read returns, as the call works on these very
    // bytes.
    TsNetworkReadFromSocket(ctxt, p_name, 0, true, reinterpret_cast<const char *>(t_chars), t_count, p_message);
    TsMemoryDeallocate(t_chars);
}

// The socket is looked up before the data is converted, so a write to an unknown name costs no
// conversion and leaves only the text in the result.
void TsNetworkExecWriteToSocket(TsExecContext &ctxt, TsNameRef p_name, TsStringRef p_data, TsNameRef p_message)
{
    TsSocket *t_socket = TsSocketFind(p_name);
    if (t_socket == nullptr)
    {
        TsNetworkSocketNotOpen(ctxt);
        return;
    }
    ctxt.SetTheResultToEmpty();
    char_t *t_chars = nullptr;
    uindex_t t_count = 0;
    // When the data does not convert, nothing is written; the result is already empty and the
    // status alone tells of the failure.
    if (!TsStringConvertToNative(p_data, t_chars, t_count))
    {
        ctxt.SetExecStat(ES_ERROR);
        return;
    }
    // The running object goes along with p_message. The native buffer belongs to this function and
    // is freed once the call returns.
    TsSocketWrite(ctxt, t_socket, t_chars, t_count, ctxt.GetObject(), p_message);
    TsMemoryDeallocate(t_chars);
}

// Answers the names of the sockets in the table, one to a line, leaving out those that are
// closing.
void TsNetworkEvalOpenSockets(TsExecContext &ctxt, TsStringRef &r_value)
{
    // Runs before the loop and not inside it, so that the table and its count are read only once
    // this call is done with them.
    IO_cleansockets(TsS_time());
    TsAutoValueRef<__TsList> t_list;
    if (!TsListCreateMutable('\n', t_list.Out()))
    {
        ctxt.SetExecStat(ES_ERROR);
        return;
    }
    // The closing test comes first, so the name of a closing socket is not appended. A failed
    // append ends the whole query with an error, so a partial list is never returned.
    for (uint16_t i = 0; i < Tsnsockets; i++)
        if (!TsSocketIsClosing(Tssockets[i]) && !TsListAppend(t_list.Get(), TsSocketGetName(Tssockets[i])))
        {
            ctxt.SetExecStat(ES_ERROR);
            return;
        }
    if (!TsListCopyAsString(t_list.Get(), r_value))
        ctxt.SetExecStat(ES_ERROR);
}

// The local or the peer address of an open socket, "address:port".
static void TsNetworkEvalSocketAddress(TsExecContext &ctxt, TsNameRef p_socket, bool p_peer, TsStringRef &r_value)
{
    TsSocket *t_socket = TsSocketFind(p_socket);
    std::string t_text;
    // An unknown name and a failed address query end the same way: the text "not an open socket"
    // becomes the value itself. The result and the status are not touched, so a caller has to
    // compare the value to notice.
    bool t_found = t_socket != nullptr &&
                   (p_peer ? TsSocketPeerAddress(t_socket, t_text) : TsSocketLocalAddress(t_socket, t_text));
    if (!t_found)
        t_text = "not an open socket";
    if (!TsStringCreateWithNativeChars(reinterpret_cast<const char_t *>(t_text.data()), uindex_t(t_text.size()), r_value))
        ctxt.SetExecStat(ES_ERROR);
}

// The local end of the connection; the false flag chooses it.
void TsNetworkEvalHostAddress(TsExecContext &ctxt, TsNameRef p_socket, TsStringRef &r_value)
{
    TsNetworkEvalSocketAddress(ctxt, p_socket, false, r_value);
}

// The remote end, chosen by the true flag.
void TsNetworkEvalPeerAddress(TsExecContext &ctxt, TsNameRef p_socket, TsStringRef &r_value)
{
    TsNetworkEvalSocketAddress(ctxt, p_socket, true, r_value);
}

void TsNetworkEvalHostName(TsExecContext &ctxt, TsStringRef &r_value)
{
    // Room for the longest host name and a terminator that gethostname may
    // leave out when it cuts the name.
    char t_name[257];
    // Only 256 of the 257 bytes are offered, so index 256 stays free for the terminator written
    // below.
    if (gethostname(t_name, 256) != 0)
    {
        ctxt.SetExecStat(ES_ERROR);
        return;
    }
    t_name[256] = '\0';
    if (!TsStringCreateWithNativeChars(reinterpret_cast<const char_t *>(t_name), uindex_t(strlen(t_name)), r_value))
        ctxt.SetExecStat(ES_ERROR);
}

// Turns an address back into a name. A failed lookup gives the empty string with a text in the
// result, while denied access or a failed conversion leaves r_value null.
void TsNetworkEvalHostAddressToName(TsExecContext &ctxt, TsStringRef p_address, TsStringRef &r_value)
{
    r_value = nullptr;
    if (!ctxt.EnsureNetworkAccessIsAllowed())
        return;
    char_t *t_chars = nullptr;
    uindex_t t_count = 0;
    if (!TsStringConvertToNative(p_address, t_chars, t_count))
    {
        ctxt.SetExecStat(ES_ERROR);
        return;
    }
    // The same reduction to a host as in the name-to-address query, so a socket id can be passed
    // here as well as a bare address.
    std::string t_host = TsSocketHostOfId(std::string(reinterpret_cast<const char *>(t_chars), t_count));
    TsMemoryDeallocate(t_chars);
    std::string t_name;
    if (t_host.empty() || !TsSocketAddressToName(t_host, t_name))
    {
        ctxt.SetTheResultToStaticCString("invalid host address");
        r_value = TsValueRetain(kTsEmptyString);
        return;
    }
    ctxt.SetTheResultToEmpty();
    if (!TsStringCreateWithNativeChars(reinterpret_cast<const char_t *>(t_name.data()), uindex_t(t_name.size()), r_value))
        ctxt.SetExecStat(ES_ERROR);
}

void TsNetworkEvalDNSServers(TsExecContext &ctxt, TsStringRef &r_value)
{
    if (!ctxt.EnsureNetworkAccessIsAllowed())
        return;
    TsAutoValueRef<__TsList> t_list;
    // A failed query and a missing list are both answered with the empty string and raise no
    // error.
    if (!TsS_getDNSservers(t_list.Out()) || t_list.Get() == nullptr)
    {
        r_value = TsValueRetain(kTsEmptyString);
        return;
    }
    if (!TsListCopyAsString(t_list, r_value))
        ctxt.SetExecStat(ES_ERROR);
}

// The result after the running object has been sent [p_message], as a
// string; an error in its handler sets the status to error. The message is
// sent as the send command sends, so that the handler's result is kept.
static void TsNetworkAskObject(TsExecContext &ctxt, TsNameRef p_message, TsValueRef p_argument, TsStringRef &r_value)
{
    // Emptied before sending, so that when no handler sets a result, an older one is not taken for
    // the answer when Tsresult is read below.
    ctxt.SetTheResultToEmpty();
    TsObject *t_object = ctxt.GetObject();
    if (t_object != nullptr && p_message != nullptr)
    {
        TsParameter *t_param = nullptr;
        if (p_argument != nullptr)
        {
            t_param = new TsParameter;
            if (t_param == nullptr)
            {
                ctxt.SetExecStat(ES_ERROR);
                return;
            }
            t_param->setvalueref_argument(p_argument);
        }
        // Only an error ends the query here. When the message is passed on or not handled, the
        // code goes on to read the result, which then gives the empty string. The parameter is
        // deleted straight after the send, so the error path does not leak it.
        Exec_stat t_stat = t_object->message(p_message, t_param, true, true);
        delete t_param;
        if (t_stat == ES_ERROR)
        {
            ctxt.SetExecStat(ES_ERROR);
            return;
        }
    }
    TsAutoValue t_result;
    // Without a Tsresult the value stays null and is answered as the empty string below.
    if (Tsresult != nullptr && !Tsresult->copyasvalueref(t_result.Out()))
    {
        ctxt.SetExecStat(ES_ERROR);
        return;
    }
    if (t_result.Get() == nullptr)
    {
        r_value = TsValueRetain(kTsEmptyString);
        return;
    }
    // A handler may return something other than a string, such as a number, so the value is
    // converted before it is handed out.
    if (!ctxt.ConvertToString(t_result, r_value))
        ctxt.SetExecStat(ES_ERROR);
}

// Sent without any parameter, since the null argument skips making one.
void TsNetworkEvalCachedUrls(TsExecContext &ctxt, TsStringRef &r_value)
{
    TsNetworkAskObject(ctxt, TsM_get_cached_urls, nullptr, r_value);
}

// The URL is the message's single parameter, and whatever the handler returns becomes the status
// text.
void TsNetworkEvalUrlStatus(TsExecContext &ctxt, TsStringRef p_url, TsStringRef &r_value)
{
    TsNetworkAskObject(ctxt, TsM_get_url_status, p_url, r_value);
}

// Whether [p_url] begins with [p_scheme] (caseless) and has more after it.
static bool TsNetworkUrlHasScheme(TsStringRef p_url, const char *p_scheme)
{
    uindex_t t_length = uindex_t(strlen(p_scheme));
    // The length must be greater, not equal: "file:" alone has 5 characters and does not match,
    // whereas "file:a" does. So the path cut off after the scheme is never empty.
    return TsStringGetLength(p_url) > t_length &&
           TsStringBeginsWithCString(p_url, p_scheme, kTsUnicodeCompareOptionCaseless);
}

// Chooses by scheme: file and binfile URLs are deleted on disk, resfile is refused, and other text
// must look like a URL before the running object's scripts are asked to delete it.
void TsNetworkExecDeleteUrl(TsExecContext &ctxt, TsStringRef p_url)
{
    // 5 and 8 are the lengths of the two prefixes, and 0 means that neither matched.
    uindex_t t_skip = TsNetworkUrlHasScheme(p_url, "file:") ? 5 : TsNetworkUrlHasScheme(p_url, "binfile:") ? 8 : 0;
    if (t_skip != 0)
    {
        // Disk access is needed only on this branch, as the other schemes do not touch the file
        // system here.
        if (!ctxt.EnsureDiskAccessIsAllowed())
            return;
        TsAutoStringRef t_path;
        // The range is a start and a length. For "binfile:a.txt", with 13 characters, it starts at
        // 8 and takes 5, which leaves "a.txt".
        if (!TsStringCopySubstring(p_url, TsRangeMake(t_skip, TsStringGetLength(p_url) - t_skip), t_path.Out()))
        {
            ctxt.SetExecStat(ES_ERROR);
            return;
        }
        // A true return means that the file was deleted, unlike the C unlink, which returns 0 for
        // success. A failure goes into the result and is not an execution error.
        if (TsS_unlink(t_path))
            ctxt.SetTheResultToEmpty();
        else
            ctxt.SetTheResultToStaticCString("can't delete that file");
        return;
    }
    if (TsNetworkUrlHasScheme(p_url, "resfile:"))
    {
        // Resource forks do not exist here.
        ctxt.SetTheResultToStaticCString("not supported");
        return;
    }
    if (!TsU_couldbeurl(p_url))
    {
        TsAutoStringRef t_text;
        if (!TsStringFormat(t_text.Out(), "invalid URL: %@", p_url))
            ctxt.SetExecStat(ES_ERROR);
        else
            ctxt.SetTheResultToValue(t_text);
        return;
    }
    // Scripts take the URL protocols; the system's own delete does nothing.
    TsObject *t_object = ctxt.GetObject();
    // With no object to ask, the command ends quietly and leaves the result as it was.
    if (t_object == nullptr || TsM_delete_url == nullptr)
        return;
    // The lock is lifted for this one send only. The earlier value is put back before the status
    // is looked at, so an error in the handler cannot leave it changed.
    bool t_lock = Tslockmessages;
    Tslockmessages = false;
    // Only an error counts. A message that no handler takes is ignored, so the command then does
    // nothing.
    Exec_stat t_stat = t_object->message_with_valueref_args(TsM_delete_url, p_url);
    Tslockmessages = t_lock;
    if (t_stat == ES_ERROR)
        ctxt.SetExecStat(ES_ERROR);
}

// Switches a socket that is already open over to SSL. Whatever reason the socket layer has to
// refuse, the script sees the same "not supported" in the result and no execution error.
void TsSecurityExecSecureSocket(TsExecContext &ctxt, TsNameRef p_name, bool p_verify, TsNameRef p_end_host)
{
    TsSocket *t_socket = TsSocketFind(p_name);
    if (t_socket == nullptr)
    {
        TsNetworkSocketNotOpen(ctxt);
        return;
    }
    // SSL runs over a stream: a datagram or listening socket cannot speak it.
    if (!TsSocketSecure(t_socket, p_verify, p_end_host))
    {
        ctxt.SetTheResultToStaticCString("not supported");
        return;
    }
    ctxt.SetTheResultToEmpty();
}
