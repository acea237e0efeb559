// The socket layer of exec/sockets.h: the table, the poll source the event
// wait drives, the SSL handshakes and transfer over network/ssl.h, the
// worker-thread resolver, the read rule, the read and write queues and the
// housekeeping of closed and silent sockets.

#include "exec/sockets.h"

#include "network/ssl.h"
#include "objects/object.h"
#include "objects/registries.h"
#include "script/exec_context.h"
#include "script/globals.h"
#include "script/parameter.h"
#include "script/variable.h"
#include "startup/engine_globals.h"
#include "startup/notify.h"
#include "startup/uidc.h"
#include "system/system.h"

#include <algorithm>
#include <arpa/inet.h>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <new>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <pthread.h>
#include <string>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>
#include <vector>

namespace
{

enum SocketResolve
{
    kResolveNone = 0,
    kResolveResolving = 1,
    kResolveResolved = 2,
    kResolveClosedWhileResolving = 3,
    kResolveFailed = 4,
};

struct SocketRead : TsSocketReadRequest
{
    double deadline = 0.0;
    TsObjectHandle *object = nullptr;
    TsNameRef message = nullptr;

    ~SocketRead()
    {
        if (object != nullptr)
            object->Release();
        TsValueRelease(message);
    }
};

struct SocketWrite
{
    TsGrowableArray<char> data;
    size_t done = 0;
    double deadline = 0.0;
    TsObjectHandle *object = nullptr;
    TsNameRef message = nullptr;

    ~SocketWrite()
    {
        if (object != nullptr)
            object->Release();
        TsValueRelease(message);
    }
};

// The error of a socket that ran out of memory, and of one whose error text
// could not be kept.
const char kOutOfMemory[] = "Out of memory";

// The socket records come from the foundation's allocator, so that a test
// build can fail them as it fails the queues they join.
template <typename T> T *SocketNew()
{
    void *t_block = nullptr;
    if (!TsMemoryAllocate(sizeof(T), t_block))
        return nullptr;
    return new (t_block) T;
}

template <typename T> void SocketDelete(T *p_record)
{
    if (p_record == nullptr)
        return;
    p_record->~T();
    TsMemoryDeallocate(p_record);
}

} // namespace

class TsSocket
{
public:
    TsNameRef name = nullptr;
    bool closing = false;
    bool waiting = false;
    bool datagram = false;
    bool accepting = false;
    bool readadded = false;
    bool activity = false;
    bool connected = false;
    bool shared = false;
    // "socketClosed" is posted once at most.
    bool closed_posted = false;
    int resolvestate = kResolveNone;
    TsObjectHandle *object = nullptr;
    TsNameRef message = nullptr;
    TsGrowableArray<SocketRead *> reads;   // head first; each owned
    TsGrowableArray<SocketWrite *> writes; // head first; each owned
    // Unread bytes are store[head, tail); the store past tail is room for the
    // next receive, never cleared first. A foundation block.
    char *store = nullptr;
    size_t capacity = 0;
    size_t head = 0;
    size_t tail = 0;
    bool has_error = false;
    TsGrowableArray<char> error; // zero-terminated; empty when the text could not be kept
    double deadline = 0.0;
    int fd = -1;
    struct sockaddr_in address = {};
    // SSL: the socket speaks it ([secure]), checks the peer's certificate
    // ([verify]) against [endhost] (or the host of its name), as the server
    // side when it was accepted. [ssl] lives while the descriptor does;
    // [ssl_want] is the readiness (POLLIN or POLLOUT) its last step waits for.
    bool secure = false;
    bool verify = false;
    bool server_side = false;
    std::string endhost;
    TsSslSession *ssl = nullptr;
    short ssl_want = 0;
    // The peer ended its stream while writes were queued: nothing more is
    // read, and the descriptor stays open until they are sent.
    bool peer_ended = false;
    // Tells this socket from a later one made at the same address, for a
    // resolution that completes after its socket went (at shut-down).
    uint64_t serial = NextSerial();

    static uint64_t NextSerial()
    {
        static uint64_t s_serial = 0;
        return ++s_serial;
    }

    // Whether the stream from the peer has ended.
    bool ended() const { return fd < 0 || peer_ended; }

    size_t buffered() const { return tail - head; }
    const char *bytes() const { return store + head; }
    void consume(size_t p_count)
    {
        head += p_count;
        if (head >= tail)
            head = tail = 0;
    }
    void discard() { head = tail = 0; }

    // Room for [p_want] bytes after the unread ones, nullptr when no memory
    // could be had; the bytes received there are kept by [received]. The
    // unread bytes move to the front only when fewer than those consumed
    // before them, else the store doubles: each byte moves a bounded number
    // of times.
    char *room(size_t p_want)
    {
        if (capacity - tail >= p_want)
            return store + tail;
        size_t t_unread = buffered();
        if (head >= t_unread && capacity - t_unread >= p_want)
        {
            memmove(store, store + head, t_unread);
            head = 0;
            tail = t_unread;
            return store + tail;
        }
        // Never much past what the buffer's limit lets a socket hold.
        size_t t_capacity =
            std::min(std::max(capacity * 2, t_unread + p_want), std::max(kTsSocketBufferLimit, t_unread + p_want));
        void *t_store = nullptr;
        if (!TsMemoryAllocate(t_capacity, t_store))
            return nullptr;
        if (t_unread != 0)
            memcpy(t_store, store + head, t_unread);
        TsMemoryDeallocate(store);
        store = static_cast<char *>(t_store);
        capacity = t_capacity;
        head = 0;
        tail = t_unread;
        return store + tail;
    }
    void received(size_t p_count) { tail += p_count; }

    bool established() const { return ssl != nullptr && TsSslSessionIsEstablished(ssl); }

    // Ends the SSL session and closes the descriptor (unless shared).
    void closefd()
    {
        if (ssl != nullptr)
            TsSslSessionDestroy(ssl);
        ssl = nullptr;
        ssl_want = 0;
        if (fd >= 0 && !shared)
            close(fd);
        fd = -1;
    }

    ~TsSocket()
    {
        for (SocketRead *t_read : reads)
            SocketDelete(t_read);
        for (SocketWrite *t_write : writes)
            SocketDelete(t_write);
        closefd();
        TsMemoryDeallocate(store);
        if (object != nullptr)
            object->Release();
        TsValueRelease(message);
        TsValueRelease(name);
    }
};

// [SECTION] The table

static TsGrowableArray<TsSocket *> s_table;

static void SocketsInstall();

static void SocketsSync()
{
    Tssockets = s_table.IsEmpty() ? nullptr : s_table.Data();
    Tsnsockets = uint16_t(s_table.Count());
}

static bool SocketsAdd(TsSocket *p_socket)
{
    if (s_table.Count() >= 65535 || !s_table.Push(p_socket))
        return false;
    SocketsSync();
    SocketsInstall();
    return true;
}

TsSocket *TsSocketFind(TsNameRef p_name)
{
    IO_cleansockets(TsS_time());
    for (TsSocket *t_socket : s_table)
        if (!t_socket->closing && TsNameIsEqualTo(t_socket->name, p_name, kTsUnicodeCompareOptionCaseless))
            return t_socket;
    return nullptr;
}

TsNameRef TsSocketGetName(const TsSocket *p_socket)
{
    return p_socket->name;
}

bool TsSocketIsClosing(const TsSocket *p_socket)
{
    return p_socket->closing;
}

bool TsSocketIsDatagram(const TsSocket *p_socket)
{
    return p_socket->datagram;
}

bool TsSocketIsAccepting(const TsSocket *p_socket)
{
    return p_socket->accepting;
}

// [SECTION] Messages

// Posts [p_message] to the object of [p_handle] now, with [p_count]
// arguments; false, nothing posted, when its arguments could not be made
// (a message never goes with some of them missing). Nothing to post to is
// no failure.
static bool SocketPost(TsObjectHandle *p_handle, TsNameRef p_message, TsValueRef *p_args, int p_count)
{
    TsObject *t_object = p_handle != nullptr ? p_handle->Get() : nullptr;
    if (t_object == nullptr || p_message == nullptr || Tsscreen == nullptr)
        return true;
    TsParameter *t_params = nullptr;
    for (int i = p_count - 1; i >= 0; i--)
    {
        TsParameter *t_param = new TsParameter;
        if (t_param == nullptr)
        {
            while (t_params != nullptr)
            {
                TsParameter *t_next = t_params->getnext();
                delete t_params;
                t_params = t_next;
            }
            return false;
        }
        t_param->setvalueref_argument(p_args[i]);
        t_param->setnext(t_params);
        t_params = t_param;
    }
    Tsscreen->addmessage(t_object, p_message, TsS_time(), t_params);
    return true;
}

static void SocketPostName(TsSocket *p_socket, TsObjectHandle *p_handle, TsNameRef p_message)
{
    TsValueRef t_args[1] = {TsNameGetString(p_socket->name)};
    SocketPost(p_handle, p_message, t_args, 1);
    p_socket->activity = true;
}

static void SocketPostClosed(TsSocket *p_socket)
{
    if (p_socket->closed_posted || p_socket->closing)
        return;
    p_socket->closed_posted = true;
    SocketPostName(p_socket, p_socket->object, TsNAME("socketClosed"));
}

// The text of the error that closed [p_socket].
static const char *SocketErrorText(const TsSocket *p_socket)
{
    return p_socket->error.IsEmpty() ? kOutOfMemory : p_socket->error.Data();
}

// Closes the descriptor; unless a blocking read or write waits on the socket,
// posts "socketError" with its error, or "socketClosed" when it has none and
// nothing is buffered. Queued reads stay for what is buffered.
static void SocketDoClose(TsSocket *p_socket)
{
    for (SocketWrite *t_write : p_socket->writes)
        SocketDelete(t_write);
    p_socket->writes.Clear();
    p_socket->closefd();
    if (p_socket->waiting || p_socket->closing)
        return;
    if (p_socket->has_error)
    {
        TsAutoStringRef t_error;
        if (!TsStringCreateWithCString(SocketErrorText(p_socket), t_error.Out()))
            return;
        TsValueRef t_args[2] = {TsNameGetString(p_socket->name), t_error.Get()};
        SocketPost(p_socket->object, TsNAME("socketError"), t_args, 2);
        p_socket->activity = true;
    }
    else if (p_socket->buffered() == 0)
        SocketPostClosed(p_socket);
}

static void SocketFail(TsSocket *p_socket, const char *p_error)
{
    p_socket->has_error = true;
    p_socket->error.Clear();
    // A text that cannot be kept leaves the error empty, which reads as
    // "Out of memory".
    if (!p_socket->error.Append(p_error, strlen(p_error) + 1))
        p_socket->error.Clear();
    SocketDoClose(p_socket);
}

static void SocketFailErrno(TsSocket *p_socket, const char *p_format, int p_errno)
{
    char t_text[64];
    snprintf(t_text, sizeof(t_text), p_format, p_errno);
    SocketFail(p_socket, t_text);
}

// [SECTION] Reads

bool TsSocketReadIsDone(TsSocketReadRequest &x_read, const char *p_bytes, size_t p_count, bool p_ended, bool p_failed,
                        size_t &r_size, bool &r_eof)
{
    bool t_ended = p_ended && !p_failed;
    r_eof = false;
    if (x_read.has_until && x_read.until.IsEmpty())
    {
        r_size = p_count;
        r_eof = p_ended;
        return true;
    }
    if (x_read.has_until && x_read.until[0] == '\x04')
    {
        if (!t_ended)
            return false;
        r_size = p_count;
        r_eof = true;
        return true;
    }
    if (x_read.has_until)
    {
        size_t t_length = x_read.until.Count();
        // Only the bytes not searched yet, and the delimiter's length less
        // one before them, can hold a new occurrence.
        size_t t_from = x_read.searched >= t_length ? x_read.searched - (t_length - 1) : 0;
        if (p_count >= t_length && t_from <= p_count - t_length)
        {
            const void *t_found = memmem(p_bytes + t_from, p_count - t_from, x_read.until.Data(), t_length);
            if (t_found != nullptr)
            {
                r_size = size_t(static_cast<const char *>(t_found) - p_bytes) + t_length;
                return true;
            }
        }
        x_read.searched = p_count;
    }
    else if (x_read.size != 0)
    {
        if (p_count >= x_read.size)
        {
            r_size = x_read.size;
            return true;
        }
    }
    else
    {
        // A count of 0 takes what is there, at least one byte.
        if (p_count == 0)
            return false;
        r_size = p_count;
        r_eof = p_ended;
        return true;
    }
    if (!t_ended)
        return false;
    r_size = p_count;
    r_eof = true;
    return true;
}

size_t TsSocketReadHandedOut(const TsSocketReadRequest &p_read, const char *p_bytes, size_t p_size, size_t p_least)
{
    if (p_read.has_until && p_read.until.Count() == 1 && p_read.until[0] == '\n' && p_size >= p_least && p_size > 0 && p_bytes[p_size - 1] == '\r')
        return p_size - 1;
    return p_size;
}

// Whether the head read is satisfied by the socket's buffer.
static bool SocketReadDone(TsSocket *p_socket, SocketRead *p_read, size_t &r_size, bool &r_eof)
{
    return TsSocketReadIsDone(*p_read, p_socket->bytes(), p_socket->buffered(), p_socket->ended(), p_socket->has_error,
                              r_size, r_eof);
}

static size_t SocketHandedOut(const TsSocket *p_socket, const SocketRead *p_read, size_t p_size, size_t p_least)
{
    return TsSocketReadHandedOut(*p_read, p_socket->bytes(), p_size, p_least);
}

static void SocketCheckLimit(TsSocket *p_socket)
{
    if (p_socket->fd >= 0 && !p_socket->reads.IsEmpty() && p_socket->buffered() >= kTsSocketBufferLimit)
        SocketFail(p_socket, kOutOfMemory);
}

static void SocketProcessReadQueue(TsSocket *p_socket)
{
    if (p_socket->waiting)
        return;
    while (!p_socket->reads.IsEmpty())
    {
        SocketRead *t_read = p_socket->reads.First();
        size_t t_size = 0;
        bool t_eof = false;
        if (!SocketReadDone(p_socket, t_read, t_size, t_eof))
            break;
        size_t t_out = SocketHandedOut(p_socket, t_read, t_size, 2);
        TsAutoStringRef t_data;
        bool t_posted = TsStringCreateWithNativeChars(reinterpret_cast<const char_t *>(p_socket->bytes()),
                                                      uindex_t(t_out), t_data.Out());
        if (t_posted)
        {
            TsValueRef t_args[2] = {TsNameGetString(p_socket->name), t_data.Get()};
            t_posted = SocketPost(t_read->object, t_read->message, t_args, 2);
        }
        // Bytes that cannot be handed out stay unread, and the socket fails
        // as when its buffer cannot grow.
        if (!t_posted)
        {
            SocketFail(p_socket, kOutOfMemory);
            return;
        }
        p_socket->consume(t_size);
        p_socket->reads.Remove(0);
        SocketDelete(t_read);
        p_socket->activity = true;
        if (t_eof && p_socket->buffered() == 0)
            break;
    }
    if (p_socket->buffered() == 0 && p_socket->ended() && !p_socket->has_error)
        SocketPostClosed(p_socket);
    SocketCheckLimit(p_socket);
}

static void SocketSslStart(TsSocket *p_socket);

// Takes the connections waiting on a listening socket (a few a turn): each
// becomes a connected socket of the same object, named by the peer's
// address and port, announced by the listening socket's message.
static void SocketAcceptSome(TsSocket *p_socket)
{
    for (int t_turn = 0; t_turn < 64; t_turn++)
    {
        struct sockaddr_in t_peer = {};
        socklen_t t_length = sizeof(t_peer);
        int t_fd = accept4(p_socket->fd, reinterpret_cast<struct sockaddr *>(&t_peer), &t_length,
                           SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (t_fd < 0)
            return;
        int t_on = 1;
        setsockopt(t_fd, IPPROTO_TCP, TCP_NODELAY, &t_on, sizeof(t_on));
        char t_address[INET_ADDRSTRLEN] = "";
        inet_ntop(AF_INET, &t_peer.sin_addr, t_address, sizeof(t_address));
        char t_text[INET_ADDRSTRLEN + 8];
        snprintf(t_text, sizeof(t_text), "%s:%u", t_address, unsigned(ntohs(t_peer.sin_port)));
        TsSocket *t_socket = SocketNew<TsSocket>();
        if (t_socket == nullptr ||
            !TsNameCreateWithNativeChars(reinterpret_cast<const char_t *>(t_text), uindex_t(strlen(t_text)),
                                         t_socket->name) ||
            !SocketsAdd(t_socket))
        {
            SocketDelete(t_socket);
            close(t_fd);
            continue;
        }
        t_socket->fd = t_fd;
        t_socket->connected = true;
        t_socket->address = t_peer;
        t_socket->object = p_socket->object != nullptr ? p_socket->object->Retain() : nullptr;
        t_socket->deadline = TsS_time() + Tssockettimeout;
        // A connection to a secure listener starts its server handshake at
        // once.
        t_socket->secure = p_socket->secure;
        t_socket->verify = p_socket->verify;
        t_socket->server_side = true;
        // The connection is announced before its handshake can fail, so
        // that its "socketError" never comes first.
        TsValueRef t_args[2] = {TsNameGetString(t_socket->name), TsNameGetString(p_socket->name)};
        SocketPost(p_socket->object, p_socket->message, t_args, 2);
        p_socket->activity = true;
        if (t_socket->secure)
            SocketSslStart(t_socket);
    }
}

// Reads what the descriptor holds, up to the buffer's limit and a few
// blocks a turn, then serves the read queue.
// Receives the datagrams waiting (a few a turn): each is announced by the
// socket's message with the sender's "address:port", the bytes and the
// socket's name; a listening socket keeps an entry for each new sender,
// which sends through its descriptor. Without a message they are dropped.
static void SocketReadDatagrams(TsSocket *p_socket)
{
    for (int t_turn = 0; t_turn < 64 && p_socket->fd >= 0; t_turn++)
    {
        int t_waiting = 0;
        if (ioctl(p_socket->fd, FIONREAD, &t_waiting) != 0 || t_waiting < 0)
            t_waiting = 0;
        TsGrowableArray<char> t_data;
        if (t_data.Extend(size_t(t_waiting) + 1) == nullptr)
        {
            SocketFail(p_socket, kOutOfMemory);
            break;
        }
        struct sockaddr_in t_peer = {};
        socklen_t t_length = sizeof(t_peer);
        ssize_t t_count = recvfrom(p_socket->fd, t_data.Data(), t_data.Count(), MSG_TRUNC,
                                   reinterpret_cast<struct sockaddr *>(&t_peer), &t_length);
        if (t_count < 0)
        {
            if (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR && !p_socket->readadded)
                SocketFailErrno(p_socket, "Error %d reading socket", errno);
            break;
        }
        t_data.Truncate(size_t(t_count));
        if (p_socket->message == nullptr)
            continue;
        char t_address[INET_ADDRSTRLEN] = "";
        inet_ntop(AF_INET, &t_peer.sin_addr, t_address, sizeof(t_address));
        char t_text[INET_ADDRSTRLEN + 8];
        snprintf(t_text, sizeof(t_text), "%s:%u", t_address, unsigned(ntohs(t_peer.sin_port)));
        TsAutoStringRef t_sender, t_bytes;
        if (!TsStringCreateWithNativeChars(reinterpret_cast<const char_t *>(t_text), uindex_t(strlen(t_text)),
                                           t_sender.Out()) ||
            !TsStringCreateWithNativeChars(reinterpret_cast<const char_t *>(t_data.Data()), uindex_t(t_data.Count()),
                                           t_bytes.Out()))
            continue;
        if (p_socket->accepting)
        {
            bool t_known = false;
            for (TsSocket *t_other : s_table)
                if (t_other->shared && t_other->fd == p_socket->fd &&
                    TsStringIsEqualTo(TsNameGetString(t_other->name), t_sender, kTsUnicodeCompareOptionCaseless))
                    t_known = true;
            if (!t_known)
            {
                TsSocket *t_entry = SocketNew<TsSocket>();
                if (t_entry != nullptr && TsNameCreate(t_sender, t_entry->name) && SocketsAdd(t_entry))
                {
                    t_entry->fd = p_socket->fd;
                    t_entry->datagram = true;
                    t_entry->connected = true;
                    t_entry->shared = true;
                    t_entry->address = t_peer;
                    t_entry->object = p_socket->object != nullptr ? p_socket->object->Retain() : nullptr;
                    t_entry->deadline = TsS_time() + Tssockettimeout;
                }
                else
                    SocketDelete(t_entry);
            }
        }
        TsValueRef t_args[3] = {t_sender.Get(), t_bytes.Get(), TsNameGetString(p_socket->name)};
        SocketPost(p_socket->object, p_socket->message, t_args, 3);
        p_socket->activity = true;
    }
    p_socket->readadded = false;
}

static void SocketSslStep(TsSocket *p_socket);

// The peer ended its stream. Writes already queued are still sent (the
// peer may be waiting for them with only its own side closed); the
// descriptor closes once they are out, or at once when there are none.
static void SocketPeerEnded(TsSocket *p_socket)
{
    if (p_socket->writes.IsEmpty() || p_socket->secure)
    {
        SocketDoClose(p_socket);
        return;
    }
    p_socket->peer_ended = true;
    if (!p_socket->waiting && !p_socket->closing && p_socket->buffered() == 0)
        SocketPostClosed(p_socket);
}

// Reads what the session has decrypted, a few records a turn; bytes left
// inside the session are read on the next turn of the poll.
static void SocketReadSecure(TsSocket *p_socket)
{
    constexpr size_t kBlock = 65536;
    for (int t_turn = 0; t_turn < 64 && p_socket->fd >= 0; t_turn++)
    {
        size_t t_room = kTsSocketBufferLimit - std::min(kTsSocketBufferLimit, p_socket->buffered());
        if (t_room == 0)
            break;
        size_t t_want = std::min(kBlock, t_room);
        char *t_space = p_socket->room(t_want);
        if (t_space == nullptr)
        {
            SocketFail(p_socket, kOutOfMemory);
            break;
        }
        size_t t_count = 0;
        std::string t_error;
        TsSslStatus t_status = TsSslSessionRead(p_socket->ssl, t_space, t_want, t_count, t_error);
        p_socket->received(t_count);
        if (t_status == kTsSslStatusDone)
        {
            p_socket->ssl_want = 0;
            if (!p_socket->reads.IsEmpty())
                p_socket->reads.First()->deadline = TsS_time() + Tssockettimeout;
            continue;
        }
        if (t_status == kTsSslStatusWantRead || t_status == kTsSslStatusWantWrite)
        {
            p_socket->ssl_want = t_status == kTsSslStatusWantWrite ? POLLOUT : 0;
            break;
        }
        if (t_status == kTsSslStatusEnded)
            SocketDoClose(p_socket);
        else
            SocketFail(p_socket, t_error.c_str());
        break;
    }
}

static void SocketReadSome(TsSocket *p_socket)
{
    if (p_socket->datagram)
    {
        SocketReadDatagrams(p_socket);
        return;
    }
    if (p_socket->accepting)
    {
        SocketAcceptSome(p_socket);
        return;
    }
    if (p_socket->secure)
    {
        if (p_socket->established())
            SocketReadSecure(p_socket);
        else
        {
            SocketSslStep(p_socket);
            return;
        }
        p_socket->readadded = false;
        SocketProcessReadQueue(p_socket);
        return;
    }
    constexpr size_t kBlock = 64 * 1024;
    for (int t_turn = 0; t_turn < 16 && p_socket->fd >= 0; t_turn++)
    {
        size_t t_room = kTsSocketBufferLimit - std::min(kTsSocketBufferLimit, p_socket->buffered());
        if (t_room == 0)
            break;
        size_t t_want = std::min(kBlock, t_room);
        char *t_space = p_socket->room(t_want);
        if (t_space == nullptr)
        {
            SocketFail(p_socket, kOutOfMemory);
            break;
        }
        ssize_t t_count = recv(p_socket->fd, t_space, t_want, 0);
        int t_errno = errno;
        if (t_count > 0)
            p_socket->received(size_t(t_count));
        if (t_count > 0)
        {
            if (!p_socket->reads.IsEmpty())
                p_socket->reads.First()->deadline = TsS_time() + Tssockettimeout;
            if (size_t(t_count) < t_want)
                break;
            continue;
        }
        if (t_count < 0 && (t_errno == EAGAIN || t_errno == EWOULDBLOCK || t_errno == EINTR))
            break;
        if (t_count < 0 && p_socket->readadded)
            break;
        if (t_count == 0)
            SocketPeerEnded(p_socket);
        else
            SocketFailErrno(p_socket, "Error %d reading socket", t_errno);
        break;
    }
    p_socket->readadded = false;
    SocketProcessReadQueue(p_socket);
}

// [SECTION] Writes

static void SocketWriteSome(TsSocket *p_socket);

// The host a secure socket's peer must be: the end host name, else the
// socket's name; cut at its first ":", else at its first "|".
static std::string SocketCheckHost(const TsSocket *p_socket);

// Starts the SSL session of a connected secure socket and its first
// handshake step; a session that cannot start fails the socket.
static void SocketSslStart(TsSocket *p_socket)
{
    if (p_socket->ssl != nullptr || p_socket->fd < 0)
        return;
    std::string t_host = SocketCheckHost(p_socket);
    std::string t_error;
    if (!TsSslSessionCreate(p_socket->fd, p_socket->server_side, p_socket->verify, Tssslcertificates,
                            p_socket->server_side ? nullptr : t_host.c_str(), p_socket->ssl, t_error))
    {
        SocketFail(p_socket, t_error.c_str());
        return;
    }
    SocketSslStep(p_socket);
}

// One step of the handshake; once it completes, the queued writes go out
// and what the peer sent is read.
static void SocketSslStep(TsSocket *p_socket)
{
    if (p_socket->ssl == nullptr)
        return;
    std::string t_host = p_socket->verify ? SocketCheckHost(p_socket) : std::string();
    std::string t_error;
    TsSslStatus t_status = TsSslSessionHandshake(p_socket->ssl, p_socket->verify ? t_host.c_str() : nullptr, t_error);
    switch (t_status)
    {
    case kTsSslStatusDone:
        p_socket->ssl_want = 0;
        p_socket->activity = true;
        p_socket->deadline = TsS_time() + Tssockettimeout;
        SocketWriteSome(p_socket);
        if (p_socket->fd >= 0)
        {
            SocketReadSecure(p_socket);
            p_socket->readadded = false;
            SocketProcessReadQueue(p_socket);
        }
        break;
    case kTsSslStatusWantRead:
        p_socket->ssl_want = POLLIN;
        break;
    case kTsSslStatusWantWrite:
        p_socket->ssl_want = POLLOUT;
        break;
    default:
        SocketFail(p_socket, t_error.empty() ? "SSL handshake failed" : t_error.c_str());
        break;
    }
}

static void SocketConnected(TsSocket *p_socket)
{
    int t_error = 0;
    socklen_t t_length = sizeof(t_error);
    if (getsockopt(p_socket->fd, SOL_SOCKET, SO_ERROR, &t_error, &t_length) != 0)
        t_error = errno;
    if (t_error != 0)
    {
        SocketFail(p_socket, "can't connect to host");
        return;
    }
    p_socket->connected = true;
    p_socket->deadline = TsS_time() + Tssockettimeout;
    if (p_socket->message != nullptr)
    {
        TsNameRef t_message = p_socket->message;
        p_socket->message = nullptr;
        SocketPostName(p_socket, p_socket->object, t_message);
        TsValueRelease(t_message);
    }
    if (p_socket->secure)
        SocketSslStart(p_socket);
}

// Sends what it can of [p_write]; false when the socket failed (and closed).
static bool SocketSendSome(TsSocket *p_socket, SocketWrite *p_write)
{
    const char *t_bytes = p_write->data.Data() + p_write->done;
    size_t t_length = p_write->data.Count() - p_write->done;
    if (p_socket->secure)
    {
        size_t t_count = 0;
        std::string t_error;
        TsSslStatus t_status = TsSslSessionWrite(p_socket->ssl, t_bytes, t_length, t_count, t_error);
        if (t_status == kTsSslStatusWantRead || t_status == kTsSslStatusWantWrite)
            return true;
        if (t_status != kTsSslStatusDone)
        {
            SocketFail(p_socket, t_error.empty() ? "socket closed" : t_error.c_str());
            return false;
        }
        p_write->done += t_count;
        p_write->deadline = TsS_time() + Tssockettimeout;
        return true;
    }
    ssize_t t_count = send(p_socket->fd, t_bytes, t_length, MSG_NOSIGNAL);
    if (t_count < 0)
    {
        if (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)
            return true;
        SocketFailErrno(p_socket, "Error %d on socket", errno);
        return false;
    }
    p_write->done += size_t(t_count);
    p_write->deadline = TsS_time() + Tssockettimeout;
    return true;
}

static void SocketWriteSome(TsSocket *p_socket)
{
    if (p_socket->fd < 0)
        return;
    if (!p_socket->connected)
    {
        SocketConnected(p_socket);
        if (!p_socket->connected)
            return;
    }
    // A secure socket's writes wait for its handshake.
    if (p_socket->secure && !p_socket->established())
        return;
    while (!p_socket->writes.IsEmpty() && p_socket->fd >= 0)
    {
        SocketWrite *t_write = p_socket->writes.First();
        if (t_write->done < t_write->data.Count())
        {
            size_t t_before = t_write->done;
            if (!SocketSendSome(p_socket, t_write))
                return;
            if (t_write->done == t_before)
                break;
        }
        if (t_write->done < t_write->data.Count() || t_write->message == nullptr)
            break;
        p_socket->writes.Remove(0);
        SocketPostName(p_socket, t_write->object, t_write->message);
        SocketDelete(t_write);
    }
    // A socket the script closed goes silently once its writes are out.
    if ((p_socket->closing || p_socket->peer_ended) && p_socket->writes.IsEmpty() && p_socket->fd >= 0)
        p_socket->closefd();
}

// [SECTION] The poll

static TsGrowableArray<TsSocket *> s_polled;

static short SocketEvents(const TsSocket *p_socket)
{
    if (p_socket->fd < 0 || p_socket->resolvestate == kResolveResolving || p_socket->resolvestate == kResolveFailed)
        return 0;
    // A handshake waits for what its last step asked.
    if (p_socket->connected && p_socket->secure && !p_socket->accepting && !p_socket->established())
        return p_socket->ssl_want != 0 ? p_socket->ssl_want : short(POLLIN);
    short t_events = p_socket->ssl_want;
    if (p_socket->accepting || (p_socket->connected && !p_socket->closing && !p_socket->shared && !p_socket->peer_ended &&
                                p_socket->buffered() < kTsSocketBufferLimit))
        t_events |= POLLIN;
    if (!p_socket->connected || !p_socket->writes.IsEmpty())
        t_events |= POLLOUT;
    return t_events;
}

static bool SocketHasSslPending(const TsSocket *p_socket)
{
    return p_socket->fd >= 0 && p_socket->established() && !p_socket->closing &&
           p_socket->buffered() < kTsSocketBufferLimit && TsSslSessionHasPending(p_socket->ssl);
}

static size_t SocketsPollCount()
{
    return s_table.Count();
}

static size_t SocketsPollGather(struct pollfd *p_fds, size_t p_capacity, double &x_delay)
{
    s_polled.Clear();
    for (TsSocket *t_socket : s_table)
    {
        if (t_socket->activity)
        {
            t_socket->activity = false;
            x_delay = 0.0;
        }
        // Bytes already decrypted show in no readiness of the descriptor.
        if (SocketHasSslPending(t_socket))
            x_delay = 0.0;
        short t_events = SocketEvents(t_socket);
        // A socket the list cannot take this turn is polled on the next.
        if (t_events == 0 || s_polled.Count() == p_capacity || !s_polled.Push(t_socket))
            continue;
        p_fds[s_polled.Count() - 1] = {t_socket->fd, t_events, 0};
    }
    return s_polled.Count();
}

static bool SocketsPollHandle(const struct pollfd *p_fds, size_t p_count)
{
    bool t_handled = false;
    for (size_t i = 0; i < p_count && i < s_polled.Count(); i++)
    {
        short t_revents = p_fds[i].revents;
        TsSocket *t_socket = s_polled[i];
        if (t_socket->fd != p_fds[i].fd)
            continue;
        if (t_revents == 0 && SocketHasSslPending(t_socket))
            t_revents = POLLIN;
        if (t_revents == 0)
            continue;
        t_handled = true;
        if ((t_revents & POLLNVAL) != 0)
        {
            if (!t_socket->waiting)
                SocketFail(t_socket, "select error");
            continue;
        }
        if (!t_socket->connected)
        {
            SocketWriteSome(t_socket);
            continue;
        }
        if (t_socket->secure && !t_socket->accepting && !t_socket->established())
        {
            if (t_socket->ssl == nullptr)
                SocketSslStart(t_socket);
            else
                SocketSslStep(t_socket);
            continue;
        }
        // A secure read that waits for the descriptor to take bytes goes on
        // when it does.
        if (t_socket->secure && t_socket->ssl_want == POLLOUT && (t_revents & POLLOUT) != 0)
            t_revents |= POLLIN;
        // An error or a hang-up shows in what the read finds.
        if ((t_revents & (POLLIN | POLLERR | POLLHUP)) != 0 && !t_socket->shared && !t_socket->peer_ended)
            SocketReadSome(t_socket);
        if ((t_revents & (POLLOUT | POLLERR | POLLHUP)) != 0 && t_socket->fd >= 0 && !t_socket->writes.IsEmpty())
            SocketWriteSome(t_socket);
    }
    // A socket that closed ends the wait, so that the loop sees the table
    // as it now is.
    for (TsSocket *t_socket : s_polled)
        if (t_socket->fd < 0)
            t_handled = true;
    s_polled.Clear();
    return t_handled;
}

static const TsSPollSource kSocketsPollSource = {SocketsPollCount, SocketsPollGather, SocketsPollHandle};

// [SECTION] Housekeeping

static double SocketsClean(double p_now)
{
    double t_next = p_now + Tsmaxwait;
    size_t t_kept = 0;
    for (size_t i = 0; i < s_table.Count(); i++)
    {
        TsSocket *t_socket = s_table[i];
        // Bytes left behind an error can complete no read that waits.
        bool t_dead = t_socket->fd < 0 && !t_socket->waiting && t_socket->resolvestate != kResolveResolving &&
                      (t_socket->buffered() == 0 || t_socket->closing || t_socket->has_error);
        if (t_dead)
        {
            SocketDelete(t_socket);
            continue;
        }
        s_table[t_kept++] = t_socket;
        if (t_socket->waiting || t_socket->accepting || t_socket->fd < 0)
            continue;
        // Each pending step (the connect, the oldest read, the oldest write)
        // that has waited its time makes the socket late and starts a new wait.
        bool t_late = false;
        auto t_check = [&](double &x_deadline) {
            if (p_now >= x_deadline)
            {
                t_late = true;
                x_deadline = p_now + Tssockettimeout;
            }
            t_next = std::min(t_next, x_deadline);
        };
        if (!t_socket->connected && t_socket->resolvestate != kResolveResolving)
            t_check(t_socket->deadline);
        if (!t_socket->reads.IsEmpty())
            t_check(t_socket->reads.First()->deadline);
        if (!t_socket->writes.IsEmpty())
            t_check(t_socket->writes.First()->deadline);
        // A socket the script closed has nobody left to tell: writes its
        // peer stopped taking are given up and the descriptor closes.
        if (t_late && t_socket->closing)
        {
            for (SocketWrite *t_write : t_socket->writes)
                SocketDelete(t_write);
            t_socket->writes.Clear();
            t_socket->closefd();
            // The wait this runs in ends, so that the loop sees the socket
            // leave the table.
            TsNotifyPing(false);
            continue;
        }
        if (t_late)
            SocketPostName(t_socket, t_socket->object, TsNAME("socketTimeout"));
    }
    if (t_kept != s_table.Count())
    {
        s_table.Truncate(t_kept);
        SocketsSync();
    }
    return t_next;
}

static bool SocketsFindIndex(TsNameRef p_name, uint16_t &r_index)
{
    for (size_t i = 0; i < s_table.Count(); i++)
        if (TsNameIsEqualTo(s_table[i]->name, p_name, kTsUnicodeCompareOptionCaseless))
        {
            r_index = uint16_t(i);
            return true;
        }
    return false;
}

static void SocketsFreeObject(TsObject *p_object)
{
    for (TsSocket *t_socket : s_table)
        if (t_socket->object != nullptr && t_socket->object->Get() == p_object && t_socket->fd >= 0)
            SocketDoClose(t_socket);
}

static void SocketsDestroyAll();

static const TsSocketTableHooks kSocketTableHooks = {SocketsClean, SocketsFindIndex, SocketsFreeObject,
                                                     SocketsDestroyAll};

static void SocketsInstall()
{
    TsSPollSocketSource = &kSocketsPollSource;
    Tssockethooks = &kSocketTableHooks;
}

// [SECTION] Host names

namespace
{
const struct
{
    const char *name;
    uint16_t port;
} kServices[] = {
#include "exec/socket_services.inc"
};

// One resolution on a worker thread. The socket pointer is touched on the
// main thread only: the housekeeping keeps a resolving socket.
struct ResolveRequest
{
    std::string host;
    bool succeeded = false;
    struct in_addr address = {};
    bool blocking = false;
    // Set by the worker as its last touch of a blocking request, which its
    // waiter then frees.
    std::atomic<bool> done{false};
    TsSocket *socket = nullptr;
    uint64_t serial = 0; // the socket's, to know it is still there
};
} // namespace

// Splits "host:port|label" into its host and port: the port a number (its
// low 16 bits) or a service name, 80 without one. False with the result
// "not a valid port" for an unknown service.
static bool SocketSplitName(TsExecContext &ctxt, const std::string &p_text, std::string &r_host, uint16_t &r_port)
{
    std::string t_text = p_text.substr(0, p_text.find('|'));
    size_t t_colon = t_text.find(':');
    r_host = t_text.substr(0, t_colon);
    r_port = 80;
    if (t_colon == std::string::npos)
        return true;
    std::string t_port = t_text.substr(t_colon + 1);
    if (!t_port.empty() && t_port.find_first_not_of("0123456789") == std::string::npos)
    {
        unsigned long t_value = 0;
        for (char c : t_port)
            t_value = (t_value * 10 + unsigned(c - '0')) & 0xFFFFFFFFu;
        r_port = uint16_t(t_value & 0xFFFF);
        return true;
    }
    for (const auto &t_service : kServices)
        if (t_port == t_service.name)
        {
            r_port = t_service.port;
            return true;
        }
    ctxt.SetTheResultToStaticCString("not a valid port");
    return false;
}

static void SocketConnect(TsSocket *p_socket);

static void ResolveComplete(void *p_context)
{
    ResolveRequest *t_request = static_cast<ResolveRequest *>(p_context);
    TsSocket *t_socket = t_request->socket;
    // The socket may have gone (at shut-down) while its host resolved.
    bool t_present = false;
    for (TsSocket *t_entry : s_table)
        if (t_entry == t_socket && t_entry->serial == t_request->serial)
            t_present = true;
    if (!t_present)
    {
        delete t_request;
        return;
    }
    if (t_socket->resolvestate == kResolveClosedWhileResolving || t_socket->closing)
        t_socket->resolvestate = kResolveClosedWhileResolving;
    else if (t_request->succeeded)
    {
        t_socket->address.sin_addr = t_request->address;
        SocketConnect(t_socket);
    }
    else
    {
        t_socket->resolvestate = kResolveFailed;
        SocketFail(t_socket, "can't resolve hostname");
    }
    delete t_request;
}

// A completion that could not be handed over: the socket stays resolving
// for good (as it would wait for a resolver that never answers), and the
// request is freed here, where nothing else touches it.
static void ResolveLost(ResolveRequest *p_request)
{
    delete p_request;
}

static void *ResolveWorker(void *p_context)
{
    ResolveRequest *t_request = static_cast<ResolveRequest *>(p_context);
    struct addrinfo t_hints = {};
    t_hints.ai_family = AF_INET;
    t_hints.ai_socktype = SOCK_STREAM;
    struct addrinfo *t_list = nullptr;
    if (getaddrinfo(t_request->host.c_str(), nullptr, &t_hints, &t_list) == 0 && t_list != nullptr)
    {
        t_request->succeeded = true;
        t_request->address = reinterpret_cast<struct sockaddr_in *>(t_list->ai_addr)->sin_addr;
    }
    if (t_list != nullptr)
        freeaddrinfo(t_list);
    if (t_request->blocking)
    {
        t_request->done.store(true);
        TsNotifyPing(false);
    }
    else if (!TsNotifyPush(ResolveComplete, t_request, false, false, true))
        ResolveLost(t_request);
    return nullptr;
}

// Runs [p_worker] over [p_request] on a detached thread of its own; false
// when no thread could be started.
static bool StartDetachedWorker(void *(*p_worker)(void *), void *p_request)
{
    pthread_attr_t t_attributes;
    if (pthread_attr_init(&t_attributes) != 0)
        return false;
    pthread_attr_setdetachstate(&t_attributes, PTHREAD_CREATE_DETACHED);
    pthread_t t_thread;
    bool t_started = pthread_create(&t_thread, &t_attributes, p_worker, p_request) == 0;
    pthread_attr_destroy(&t_attributes);
    return t_started;
}

static bool ResolveStart(ResolveRequest *p_request)
{
    return StartDetachedWorker(ResolveWorker, p_request);
}

// Resolves [p_host] while the loop keeps turning; numeric addresses at once.
static bool ResolveBlocking(const std::string &p_host, struct in_addr &r_address)
{
    if (inet_pton(AF_INET, p_host.c_str(), &r_address) == 1)
        return true;
    ResolveRequest *t_request = new (std::nothrow) ResolveRequest;
    if (t_request == nullptr)
        return false;
    t_request->host = p_host;
    t_request->blocking = true;
    if (!ResolveStart(t_request))
    {
        delete t_request;
        return false;
    }
    // The loop turns in short steps: the worker's wake-up may find no wait.
    while (!t_request->done.load())
        if (Tsscreen != nullptr)
            Tsscreen->wait(0.05, false, true);
        else
            usleep(10000);
    bool t_ok = t_request->succeeded;
    r_address = t_request->address;
    delete t_request;
    return t_ok;
}

// [SECTION] Opening and closing

static void SocketConnect(TsSocket *p_socket)
{
    p_socket->resolvestate = kResolveResolved;
    if (Tsdefaultnetworkinterface != nullptr && *Tsdefaultnetworkinterface != '\0')
    {
        struct sockaddr_in t_local = {};
        t_local.sin_family = AF_INET;
        if (inet_pton(AF_INET, Tsdefaultnetworkinterface, &t_local.sin_addr) != 1)
        {
            SocketFail(p_socket, "can't resolve network interface");
            return;
        }
        if (bind(p_socket->fd, reinterpret_cast<struct sockaddr *>(&t_local), sizeof(t_local)) != 0)
        {
            SocketFail(p_socket, "can't bind to network interface address");
            return;
        }
    }
    if (connect(p_socket->fd, reinterpret_cast<struct sockaddr *>(&p_socket->address), sizeof(p_socket->address)) != 0 &&
        errno != EINPROGRESS && errno != EINTR)
        SocketFail(p_socket, "can't connect to host");
}

// The native text of [p_name] into [r_text]; false when memory runs out.
static bool NameText(TsNameRef p_name, std::string &r_text)
{
    char_t *t_chars = nullptr;
    uindex_t t_count = 0;
    if (!TsStringConvertToNative(TsNameGetString(p_name), t_chars, t_count))
        return false;
    r_text.assign(reinterpret_cast<const char *>(t_chars), t_count);
    TsMemoryDeallocate(t_chars);
    return true;
}

// A host that cannot be had is empty, which no certificate names.
static std::string SocketCheckHost(const TsSocket *p_socket)
{
    std::string t_text = p_socket->endhost;
    if (t_text.empty() && !NameText(p_socket->name, t_text))
        return std::string();
    size_t t_cut = t_text.find(':');
    if (t_cut == std::string::npos)
        t_cut = t_text.find('|');
    return t_text.substr(0, t_cut);
}

TsSocket *TsSocketOpen(TsExecContext &ctxt, TsNameRef p_name, TsObject *p_object, TsNameRef p_message, bool p_datagram,
                       bool p_secure, bool p_verify, TsNameRef p_end_host)
{
    std::string t_host, t_name;
    uint16_t t_port = 0;
    // The name that cannot be read is a record that cannot be made.
    if (!NameText(p_name, t_name))
    {
        ctxt.SetTheResultToStaticCString("can't create socket");
        return nullptr;
    }
    if (!SocketSplitName(ctxt, t_name, t_host, t_port))
        return nullptr;
    bool t_numeric = false;
    struct in_addr t_address = {};
    if (inet_pton(AF_INET, t_host.c_str(), &t_address) == 1)
        t_numeric = true;
    else if (p_message == nullptr || TsNameIsEmpty(p_message))
    {
        if (!ResolveBlocking(t_host, t_address))
        {
            ctxt.SetTheResultToStaticCString("can't resolve hostname");
            return nullptr;
        }
        t_numeric = true;
    }
    int t_fd = socket(AF_INET, (p_datagram ? SOCK_DGRAM : SOCK_STREAM) | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (t_fd < 0)
    {
        ctxt.SetTheResultToStaticCString("can't create socket");
        return nullptr;
    }
    int t_on = 1;
    if (!p_datagram)
        setsockopt(t_fd, IPPROTO_TCP, TCP_NODELAY, &t_on, sizeof(t_on));
    TsSocket *t_socket = SocketNew<TsSocket>();
    if (t_socket == nullptr)
    {
        close(t_fd);
        ctxt.SetTheResultToStaticCString("can't create socket");
        return nullptr;
    }
    t_socket->fd = t_fd;
    // Datagram sockets are connected from the start; their message is the
    // one each datagram that arrives is announced by.
    t_socket->datagram = p_datagram;
    t_socket->connected = p_datagram;
    t_socket->secure = p_secure && !p_datagram;
    t_socket->verify = p_verify;
    // The peer is checked against the end host asked for or not at all.
    if (p_verify && p_end_host != nullptr && !NameText(p_end_host, t_socket->endhost))
    {
        SocketDelete(t_socket);
        ctxt.SetTheResultToStaticCString("can't create socket");
        return nullptr;
    }
    t_socket->name = TsValueRetain(p_name);
    if (p_message != nullptr && !TsNameIsEmpty(p_message))
        t_socket->message = TsValueRetain(p_message);
    t_socket->object = p_object != nullptr ? p_object->gethandle() : nullptr;
    // A socket whose messages could reach no one is not made.
    if (p_object != nullptr && t_socket->object == nullptr)
    {
        SocketDelete(t_socket);
        ctxt.SetTheResultToStaticCString("can't create socket");
        return nullptr;
    }
    t_socket->deadline = TsS_time() + Tssockettimeout;
    t_socket->address.sin_family = AF_INET;
    t_socket->address.sin_port = htons(t_port);
    if (!SocketsAdd(t_socket))
    {
        SocketDelete(t_socket);
        ctxt.SetTheResultToStaticCString("can't create socket");
        return nullptr;
    }
    if (t_numeric)
    {
        t_socket->address.sin_addr = t_address;
        SocketConnect(t_socket);
        if (t_socket->message == nullptr && t_socket->has_error)
        {
            // Opened without a message: the failure is the open's.
            ctxt.SetTheResultToStaticCString("can't connect to host");
            t_socket->closing = true;
            return nullptr;
        }
        return t_socket;
    }
    ResolveRequest *t_request = new (std::nothrow) ResolveRequest;
    if (t_request != nullptr)
    {
        t_request->host = t_host;
        t_request->socket = t_socket;
        t_socket->resolvestate = kResolveResolving;
        t_request->serial = t_socket->serial;
        if (ResolveStart(t_request))
            return t_socket;
        delete t_request;
    }
    t_socket->resolvestate = kResolveNone;
    t_socket->closing = true;
    close(t_socket->fd);
    t_socket->fd = -1;
    ctxt.SetTheResultToStaticCString("can't resolve hostname");
    return nullptr;
}

TsSocket *TsSocketAccept(TsExecContext &ctxt, uint16_t p_port, TsObject *p_object, TsNameRef p_message, bool p_datagram,
                         bool p_secure, bool p_verify)
{
    int t_fd = socket(AF_INET, (p_datagram ? SOCK_DGRAM : SOCK_STREAM) | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (t_fd < 0)
    {
        ctxt.SetTheResultToStaticCString("can't create socket");
        return nullptr;
    }
    int t_on = 1;
    setsockopt(t_fd, SOL_SOCKET, SO_REUSEADDR, &t_on, sizeof(t_on));
    struct sockaddr_in t_address = {};
    t_address.sin_family = AF_INET;
    t_address.sin_port = htons(p_port);
    t_address.sin_addr.s_addr = htonl(INADDR_ANY);
    if (bind(t_fd, reinterpret_cast<struct sockaddr *>(&t_address), sizeof(t_address)) != 0 ||
        (!p_datagram && listen(t_fd, 128) != 0))
    {
        close(t_fd);
        ctxt.SetTheResultToStaticCString("Error binding socket");
        return nullptr;
    }
    char t_text[8];
    snprintf(t_text, sizeof(t_text), "%u", unsigned(p_port));
    TsSocket *t_socket = SocketNew<TsSocket>();
    if (t_socket == nullptr ||
        !TsNameCreateWithNativeChars(reinterpret_cast<const char_t *>(t_text), uindex_t(strlen(t_text)), t_socket->name))
    {
        SocketDelete(t_socket);
        close(t_fd);
        ctxt.SetTheResultToStaticCString("can't create socket");
        return nullptr;
    }
    t_socket->fd = t_fd;
    t_socket->datagram = p_datagram;
    t_socket->secure = p_secure && !p_datagram;
    t_socket->verify = p_verify;
    t_socket->accepting = true;
    t_socket->connected = true;
    t_socket->address = t_address;
    if (p_message != nullptr && !TsNameIsEmpty(p_message))
        t_socket->message = TsValueRetain(p_message);
    t_socket->object = p_object != nullptr ? p_object->gethandle() : nullptr;
    // A socket whose messages could reach no one is not made.
    if (p_object != nullptr && t_socket->object == nullptr)
    {
        SocketDelete(t_socket);
        ctxt.SetTheResultToStaticCString("can't create socket");
        return nullptr;
    }
    t_socket->deadline = TsS_time() + Tssockettimeout;
    if (!SocketsAdd(t_socket))
    {
        SocketDelete(t_socket);
        ctxt.SetTheResultToStaticCString("can't create socket");
        return nullptr;
    }
    return t_socket;
}

void TsSocketClose(TsSocket *p_socket)
{
    for (SocketRead *t_read : p_socket->reads)
        SocketDelete(t_read);
    p_socket->reads.Clear();
    p_socket->discard();
    // A socket whose host is still resolving stays resolving, so that the
    // housekeeping keeps it for the worker's completion, which finds it
    // closing and ends the resolution silently.
    p_socket->closing = true;
    if (p_socket->datagram && p_socket->accepting)
        for (TsSocket *t_other : s_table)
            if (t_other->shared && t_other->fd == p_socket->fd)
                t_other->fd = -1;
    // Queued writes are still sent, once the connection completes when it
    // has not yet; those waiting for an SSL handshake are lost with it, and
    // so are those of a socket whose host has not resolved (it connects to
    // nothing now).
    if (p_socket->writes.IsEmpty() || (p_socket->secure && !p_socket->established()) ||
        p_socket->resolvestate == kResolveResolving)
    {
        for (SocketWrite *t_write : p_socket->writes)
            SocketDelete(t_write);
        p_socket->writes.Clear();
        p_socket->closefd();
    }
    SocketsClean(TsS_time());
}

bool TsSocketSecure(TsSocket *p_socket, bool p_verify, TsNameRef p_end_host)
{
    if (p_socket->datagram || p_socket->accepting)
        return false;
    if (p_socket->secure)
        return true;
    p_socket->secure = true;
    p_socket->verify = p_verify;
    // The peer is checked against the end host asked for, or the socket
    // fails.
    if (p_verify && p_end_host != nullptr && !NameText(p_end_host, p_socket->endhost))
    {
        SocketFail(p_socket, kOutOfMemory);
        return true;
    }
    if (p_socket->connected && p_socket->fd >= 0)
        SocketSslStart(p_socket);
    return true;
}

static void SocketsDestroyAll()
{
    while (!s_table.IsEmpty())
    {
        TsSocket *t_socket = s_table.Last();
        s_table.Truncate(s_table.Count() - 1);
        SocketDelete(t_socket);
    }
    s_table.Reset();
    s_polled.Reset();
    SocketsSync();
}

// [SECTION] Reads and writes from script

// A read or write [p_socket] could not queue for want of memory fails the
// socket with "Out of memory". A blocking caller has it as its result and,
// as for any error of a blocking read or write, no "socketError" is posted
// for it; a caller with a message hears of it by "socketError".
static void SocketFailRequest(TsExecContext &ctxt, TsSocket *p_socket, bool p_blocking)
{
    bool t_waiting = p_socket->waiting;
    p_socket->waiting = t_waiting || p_blocking;
    SocketFail(p_socket, kOutOfMemory);
    p_socket->waiting = t_waiting;
    if (p_blocking)
        ctxt.SetTheResultToStaticCString(kOutOfMemory);
}

// Waits a step with the loop turning; true when the wait was aborted.
static bool SocketWaitStep()
{
    if (Tsscreen == nullptr)
        return true;
    return Tsscreen->wait(0.25, false, true);
}

// Takes [p_entry] out of [x_queue]; false when it was no longer there.
template <typename T> static bool SocketUnqueue(TsGrowableArray<T *> &x_queue, T *p_entry)
{
    return x_queue.RemoveItem(p_entry);
}

// Sets the result of a blocking read or write: the socket's error text
// [p_error], else the word [p_failure], else empty; true for empty. An
// error text that cannot be made gives "Out of memory", never an empty
// result that would read as success.
static bool SocketSetWaitResult(TsExecContext &ctxt, const char *p_error, const char *p_failure)
{
    if (p_error != nullptr)
    {
        TsAutoStringRef t_text;
        if (TsStringCreateWithCString(p_error, t_text.Out()))
            ctxt.SetTheResultToValue(t_text);
        else
            ctxt.SetTheResultToStaticCString(kOutOfMemory);
        return false;
    }
    if (p_failure != nullptr)
    {
        ctxt.SetTheResultToStaticCString(p_failure);
        return false;
    }
    ctxt.SetTheResultToEmpty();
    return true;
}

void TsSocketRead(TsExecContext &ctxt, TsSocket *p_socket, uint32_t p_count, bool p_has_until, const char *p_until,
                  size_t p_until_length, TsNameRef p_message, TsStringRef &r_data)
{
    r_data = nullptr;
    if (p_socket->datagram)
    {
        // Datagrams arrive as messages: this one, to the running object.
        TsObject *t_object = ctxt.GetObject();
        TsValueRelease(p_socket->message);
        p_socket->message = TsValueRetain(p_message);
        if (p_socket->object != nullptr)
            p_socket->object->Release();
        p_socket->object = t_object != nullptr ? t_object->gethandle() : nullptr;
        return;
    }
    if (p_socket->accepting)
    {
        ctxt.SetTheResultToStaticCString("can't read from this socket");
        return;
    }
    bool t_blocking = p_message == nullptr || TsNameIsEmpty(p_message);
    SocketRead *t_read = SocketNew<SocketRead>();
    if (t_read == nullptr || (p_has_until && p_until != nullptr && !t_read->until.Append(p_until, p_until_length)) ||
        !p_socket->reads.Push(t_read))
    {
        SocketDelete(t_read);
        SocketFailRequest(ctxt, p_socket, t_blocking);
        return;
    }
    t_read->size = p_count;
    t_read->has_until = p_has_until;
    t_read->deadline = TsS_time() + Tssockettimeout;
    TsObject *t_object = ctxt.GetObject();
    t_read->object = t_object != nullptr ? t_object->gethandle() : nullptr;
    if (!t_blocking)
        t_read->message = TsValueRetain(p_message);
    if (!t_blocking)
    {
        p_socket->readadded = true;
        SocketProcessReadQueue(p_socket);
        ctxt.SetTheResultToEmpty();
        return;
    }

    p_socket->waiting = true;
    const char *t_failure = nullptr;
    const char *t_error = nullptr;
    for (;;)
    {
        size_t t_size = 0;
        bool t_eof = false;
        if (!p_socket->reads.IsEmpty() && p_socket->reads.First() == t_read && SocketReadDone(p_socket, t_read, t_size, t_eof))
        {
            size_t t_out = SocketHandedOut(p_socket, t_read, t_size, 1);
            // Bytes that cannot be handed out stay unread, and the socket
            // fails as when its buffer cannot grow.
            if (!TsStringCreateWithNativeChars(reinterpret_cast<const char_t *>(p_socket->bytes()), uindex_t(t_out),
                                               r_data))
            {
                SocketFail(p_socket, kOutOfMemory);
                t_error = SocketErrorText(p_socket);
                break;
            }
            p_socket->consume(t_size);
            if (t_eof)
                t_failure = "eof";
            break;
        }
        if (p_socket->has_error)
        {
            t_error = SocketErrorText(p_socket);
            break;
        }
        if (p_socket->ended())
        {
            t_failure = "eof";
            break;
        }
        if (TsS_time() > t_read->deadline)
        {
            t_failure = "timeout";
            break;
        }
        if (p_socket->buffered() >= kTsSocketBufferLimit)
        {
            t_error = kOutOfMemory;
            break;
        }
        if (SocketWaitStep())
        {
            t_failure = "interrupted";
            break;
        }
    }
    // What takes a read out of the queue frees it, as for writes.
    if (SocketUnqueue(p_socket->reads, t_read))
        SocketDelete(t_read);
    p_socket->waiting = false;
    (void)SocketSetWaitResult(ctxt, t_error, t_failure); // the result says how the read ended
    // Reads queued behind this one may be ready now.
    SocketProcessReadQueue(p_socket);
}

void TsSocketWrite(TsExecContext &ctxt, TsSocket *p_socket, const char_t *p_data, size_t p_length, TsObject *p_object,
                   TsNameRef p_message)
{
    if (p_socket->datagram)
    {
        int t_broadcast = Tsallowdatagrambroadcasts ? 1 : 0;
        ssize_t t_sent = -1;
        if (p_socket->fd >= 0)
        {
            setsockopt(p_socket->fd, SOL_SOCKET, SO_BROADCAST, &t_broadcast, sizeof(t_broadcast));
            t_sent = p_socket->shared ? sendto(p_socket->fd, p_data, p_length, 0,
                                               reinterpret_cast<const struct sockaddr *>(&p_socket->address),
                                               sizeof(p_socket->address))
                                      : send(p_socket->fd, p_data, p_length, 0);
        }
        if (t_sent < 0)
        {
            ctxt.SetTheResultToStaticCString("error sending datagram");
            return;
        }
        if (p_message != nullptr && !TsNameIsEmpty(p_message))
        {
            TsObjectHandle *t_handle = p_object != nullptr ? p_object->gethandle() : nullptr;
            SocketPostName(p_socket, t_handle, p_message);
            if (t_handle != nullptr)
                t_handle->Release();
        }
        return;
    }
    // Bytes for a stream that has closed would never go anywhere.
    if (p_socket->fd < 0)
    {
        ctxt.SetTheResultToStaticCString("socket closed");
        return;
    }
    bool t_blocking = p_message == nullptr || TsNameIsEmpty(p_message);
    SocketWrite *t_write = SocketNew<SocketWrite>();
    if (t_write == nullptr || !t_write->data.Append(reinterpret_cast<const char *>(p_data), p_length) ||
        !p_socket->writes.Push(t_write))
    {
        SocketDelete(t_write);
        SocketFailRequest(ctxt, p_socket, t_blocking);
        return;
    }
    t_write->deadline = TsS_time() + Tssockettimeout;
    t_write->object = p_object != nullptr ? p_object->gethandle() : nullptr;
    if (!t_blocking)
        t_write->message = TsValueRetain(p_message);
    if (!t_blocking)
    {
        if (p_socket->connected)
            SocketWriteSome(p_socket);
        return;
    }

    p_socket->waiting = true;
    if (p_socket->connected)
        SocketWriteSome(p_socket);
    const char *t_failure = nullptr;
    const char *t_error = nullptr;
    for (;;)
    {
        if (p_socket->has_error)
        {
            t_error = SocketErrorText(p_socket);
            break;
        }
        if (p_socket->fd < 0)
        {
            t_failure = "socket closed";
            break;
        }
        if (!p_socket->writes.IsEmpty() && p_socket->writes.First() == t_write && t_write->done == t_write->data.Count())
            break;
        if (TsS_time() > t_write->deadline)
        {
            t_failure = "timeout";
            break;
        }
        if (SocketWaitStep())
        {
            t_failure = "interrupted";
            break;
        }
    }
    // A write that closed its socket was freed with the queue.
    if (SocketUnqueue(p_socket->writes, t_write))
        SocketDelete(t_write);
    p_socket->waiting = false;
    // What was queued behind a write that went out goes on.
    if (SocketSetWaitResult(ctxt, t_error, t_failure))
        SocketWriteSome(p_socket);
}

// [SECTION] Host names and addresses

namespace
{
// One lookup of every address of a host, or of the name of an address, on
// a worker thread. A blocking one is freed by its waiter once the worker set
// done; another by its completion on the main thread.
struct LookupRequest
{
    std::string host;
    bool reverse = false;
    bool succeeded = false;
    std::vector<std::string> addresses;
    std::string name;
    bool blocking = false;
    std::atomic<bool> done{false};
    // For a lookup that posts its answer.
    TsObjectHandle *object = nullptr;
    TsNameRef message = nullptr;
    TsStringRef id = nullptr;

    ~LookupRequest()
    {
        if (object != nullptr)
            object->Release();
        TsValueRelease(message);
        TsValueRelease(id);
    }
};
} // namespace

static void LookupPost(void *p_context)
{
    LookupRequest *t_request = static_cast<LookupRequest *>(p_context);
    // The lookup counted since it started ends on the main thread, here, so
    // the loop never sees it neither counted nor queued.
    TsNotifyExpect(false);
    std::string t_joined;
    for (size_t i = 0; i < t_request->addresses.size(); i++)
        t_joined += (i == 0 ? "" : "\n") + t_request->addresses[i];
    TsAutoStringRef t_list;
    TsObject *t_object = t_request->object != nullptr ? t_request->object->Get() : nullptr;
    if (t_object != nullptr && Tsscreen != nullptr &&
        TsStringCreateWithNativeChars(reinterpret_cast<const char_t *>(t_joined.data()), uindex_t(t_joined.size()),
                                      t_list.Out()))
        Tsscreen->delaymessage(t_object, t_request->message, t_request->id, t_list);
    delete t_request;
}

static void *LookupWorker(void *p_context)
{
    LookupRequest *t_request = static_cast<LookupRequest *>(p_context);
    if (t_request->reverse)
    {
        struct sockaddr_in t_address = {};
        t_address.sin_family = AF_INET;
        char t_name[256];
        if (inet_pton(AF_INET, t_request->host.c_str(), &t_address.sin_addr) == 1 &&
            getnameinfo(reinterpret_cast<struct sockaddr *>(&t_address), sizeof(t_address), t_name, sizeof(t_name),
                        nullptr, 0, 0) == 0)
        {
            t_request->succeeded = true;
            t_request->name = t_name;
        }
    }
    else
    {
        struct addrinfo t_hints = {};
        t_hints.ai_family = AF_INET;
        t_hints.ai_socktype = SOCK_STREAM;
        struct addrinfo *t_list = nullptr;
        if (getaddrinfo(t_request->host.c_str(), nullptr, &t_hints, &t_list) == 0)
        {
            t_request->succeeded = true;
            for (struct addrinfo *t_entry = t_list; t_entry != nullptr; t_entry = t_entry->ai_next)
            {
                char t_text[INET_ADDRSTRLEN] = "";
                inet_ntop(AF_INET, &reinterpret_cast<struct sockaddr_in *>(t_entry->ai_addr)->sin_addr, t_text,
                          sizeof(t_text));
                t_request->addresses.push_back(t_text);
            }
        }
        if (t_list != nullptr)
            freeaddrinfo(t_list);
    }
    if (t_request->blocking)
    {
        t_request->done.store(true);
        TsNotifyPing(false);
    }
    else if (!TsNotifyPush(LookupPost, t_request, false, false, true))
    {
        // Nothing will come: the count ends here, and the wait is woken to
        // see it.
        delete t_request;
        TsNotifyExpect(false);
        TsNotifyPing(false);
    }
    return nullptr;
}

// A lookup that answers by message keeps the engine running until its
// message is queued.
static bool LookupStart(LookupRequest *p_request)
{
    bool t_counted = !p_request->blocking;
    if (t_counted)
        TsNotifyExpect(true);
    if (StartDetachedWorker(LookupWorker, p_request))
        return true;
    if (t_counted)
        TsNotifyExpect(false);
    return false;
}

// Runs [p_request] on a worker while the loop turns; false when it could
// not start (the request is freed either way by the caller).
static bool LookupBlocking(LookupRequest *p_request)
{
    p_request->blocking = true;
    if (!LookupStart(p_request))
        return false;
    while (!p_request->done.load())
        if (Tsscreen != nullptr)
            Tsscreen->wait(0.05, false, true);
        else
            usleep(10000);
    return p_request->succeeded;
}

std::string TsSocketHostOfId(const std::string &p_id)
{
    std::string t_text = p_id.substr(0, p_id.find('|'));
    return t_text.substr(0, t_text.find(':'));
}

bool TsSocketResolveAll(const std::string &p_host, std::vector<std::string> &r_addresses)
{
    LookupRequest *t_request = new (std::nothrow) LookupRequest;
    if (t_request == nullptr)
        return false;
    t_request->host = p_host;
    bool t_ok = LookupBlocking(t_request);
    r_addresses = t_request->addresses;
    // A request whose worker never started is freed here too.
    delete t_request;
    return t_ok;
}

bool TsSocketResolveAllLater(const std::string &p_host, TsStringRef p_id, TsObject *p_object, TsNameRef p_message)
{
    LookupRequest *t_request = new (std::nothrow) LookupRequest;
    if (t_request == nullptr)
        return false;
    t_request->host = p_host;
    t_request->object = p_object != nullptr ? p_object->gethandle() : nullptr;
    if (p_object != nullptr && t_request->object == nullptr)
    {
        delete t_request;
        return false;
    }
    t_request->message = TsValueRetain(p_message);
    t_request->id = TsValueRetain(p_id);
    if (!LookupStart(t_request))
    {
        delete t_request;
        return false;
    }
    return true;
}

bool TsSocketAddressToName(const std::string &p_host, std::string &r_name)
{
    struct in_addr t_address;
    if (inet_pton(AF_INET, p_host.c_str(), &t_address) != 1)
    {
        // A host name: its first address, then that address's name.
        std::vector<std::string> t_addresses;
        if (!TsSocketResolveAll(p_host, t_addresses) || t_addresses.empty())
            return false;
        return TsSocketAddressToName(t_addresses[0], r_name);
    }
    LookupRequest *t_request = new (std::nothrow) LookupRequest;
    if (t_request == nullptr)
        return false;
    t_request->host = p_host;
    t_request->reverse = true;
    bool t_ok = LookupBlocking(t_request);
    r_name = t_request->name;
    delete t_request;
    return t_ok;
}

static bool SocketAddressText(int p_fd, bool p_peer, std::string &r_text)
{
    if (p_fd < 0)
        return false;
    struct sockaddr_in t_address = {};
    socklen_t t_length = sizeof(t_address);
    int t_got = p_peer ? getpeername(p_fd, reinterpret_cast<struct sockaddr *>(&t_address), &t_length)
                       : getsockname(p_fd, reinterpret_cast<struct sockaddr *>(&t_address), &t_length);
    if (t_got != 0 || t_address.sin_family != AF_INET)
        return false;
    char t_text[INET_ADDRSTRLEN] = "";
    inet_ntop(AF_INET, &t_address.sin_addr, t_text, sizeof(t_text));
    r_text = std::string(t_text) + ":" + std::to_string(ntohs(t_address.sin_port));
    return true;
}

bool TsSocketLocalAddress(const TsSocket *p_socket, std::string &r_text)
{
    return SocketAddressText(p_socket->fd, false, r_text);
}

bool TsSocketPeerAddress(const TsSocket *p_socket, std::string &r_text)
{
    return SocketAddressText(p_socket->fd, true, r_text);
}
