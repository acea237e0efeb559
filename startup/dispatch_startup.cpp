// The dispatcher's start-up: the project is found (the "__PROJECT" section
// of the engine's own file, else the ".dat" file beside it), its capsule
// inflated and checked section by section, its main stack loaded; the stack
// hears "startUp" on its current card and is then opened.

#include "startup/dispatch.h"

#include "objects/card.h"
#include "objects/names.h"
#include "objects/stack.h"
#include "script/globals.h"
#include "script/variable.h"
#include "startup/capsule.h"
#include "startup/project.h"

#include <cctype>
#include <cerrno>
#include <cstring>
#include <strings.h>

// The stack state bit set while "startUp" is being sent.
constexpr uint32_t kTsStackStateSendingStartup = 0x4000000;

static void TsStartupSetResult(const char *p_text)
{
    if (Tsresult != nullptr)
        Tsresult->sets(reinterpret_cast<const char_t *>(p_text), uindex_t(strlen(p_text)));
}

static bool TsStartupResultIsEmpty()
{
    return Tsresult == nullptr || Tsresult->isclear() || TsValueIsEmpty(Tsresult->getvalueref());
}

// [SECTION] Why a project does not start
// Start-up's own texts (those of the section callback, "installer
// corrupted") come first; what is known of the cause follows after ": ".
// The project is named in the reasons as [p_where]: "the project file
// PATH" or "the embedded project".

// The result becomes the text made of [p_format] with [p_where] and the
// C string [p_detail] (each used when the format asks for it).
static void TsStartupSetReason(const char *p_format, TsStringRef p_where, const char *p_detail = "")
{
    TsAutoStringRef t_text;
    if (Tsresult != nullptr && TsStringFormat(t_text.Out(), p_format, p_where, p_detail))
        Tsresult->setvalueref(t_text.Get());
    else
        TsStartupSetResult(p_format);
}

// Puts [p_reason] (a format over [p_where]) after the text already in the
// result, or alone when the result is empty.
static void TsStartupAddReason(const char *p_reason, TsStringRef p_where)
{
    TsAutoStringRef t_reason, t_text;
    if (!TsStringFormat(t_reason.Out(), p_reason, p_where))
        return;
    TsValueRef t_value = Tsresult != nullptr ? Tsresult->getvalueref() : nullptr;
    if (TsStartupResultIsEmpty() || TsValueGetTypeCode(t_value) != kTsValueTypeCodeString)
        t_text.Reset(TsValueRetain(t_reason.Get()));
    else if (!TsStringFormat(t_text.Out(), "%@: %@", static_cast<TsStringRef>(t_value), t_reason.Get()))
        return;
    if (Tsresult != nullptr)
        Tsresult->setvalueref(t_text.Get());
}

// The reader's fault as a format over the project's name.
static const char *TsStartupCapsuleReason(TsCapsuleError p_error)
{
    switch (p_error)
    {
    case kTsCapsuleErrorNone:
        return nullptr;
    case kTsCapsuleErrorNoMemory:
        return "out of memory";
    case kTsCapsuleErrorReadFailed:
        return "%@ cannot be read";
    case kTsCapsuleErrorNotDeflate:
        return "%@ does not inflate: it is no project capsule, or a damaged one";
    case kTsCapsuleErrorCutShort:
        return "%@ is cut short";
    case kTsCapsuleErrorDataAfterEnd:
        return "%@ has data after its end";
    case kTsCapsuleErrorUnfinished:
        return "%@ is incomplete";
    }
    return nullptr;
}

// Whether the [p_count] bytes at [p_bytes] begin as a stack file does:
// "ZOTH" and four version characters, or the older text header's marker at
// the start of a line of its first 255 bytes.
static bool TsStartupLooksLikeStackFile(const uint8_t *p_bytes, uint32_t p_count)
{
    if (p_count >= 8 && memcmp(p_bytes, "ZOTH", 4) == 0)
    {
        for (int i = 4; i < 8; i++)
            if (!isalnum(p_bytes[i]))
                return false;
        return true;
    }
    static const char kMarker[] = "\n# Tessarin ";
    uint32_t t_length = p_count < 255 ? p_count : 255;
    const void *t_zero = memchr(p_bytes, 0, t_length);
    if (t_zero != nullptr)
        t_length = uint32_t(static_cast<const uint8_t *>(t_zero) - p_bytes);
    for (uint32_t p = 0; p + sizeof(kMarker) - 1 <= t_length; p++)
        if (strncasecmp(reinterpret_cast<const char *>(p_bytes + p), kMarker, sizeof(kMarker) - 1) == 0)
            return true;
    return false;
}

static const char kTsStartupStackFileReason[] =
    "%@ is a stack file, not a project capsule (tools/make_capsule.py packs a stack file into one)";

// The first bytes of a project, kept to say what it is when it fails.
struct TsStartupHead
{
    uint8_t bytes[255];
    uint32_t count;
};

// Checks that the side file [p_native] can be opened and is not empty,
// keeping its first bytes in [r_head]; false with the reason in the result
// when not.
static bool TsStartupCheckSideFile(TsStringRef p_native, TsStringRef p_where, TsStartupHead &r_head)
{
    TsSystemFileHandle *t_file = Tssystem != nullptr ? Tssystem->OpenFile(p_native, kTsOpenModeRead, false) : nullptr;
    if (t_file == nullptr)
    {
        int t_errno = Tssystem != nullptr ? Tssystem->GetErrno() : 0;
        if (t_errno == ENOENT)
            TsStartupSetReason("no project: the engine embeds none, and %@ does not exist", p_where);
        else
            TsStartupSetReason("%@ cannot be opened: %s", p_where, t_errno != 0 ? strerror(t_errno) : "unknown error");
        return false;
    }
    int64_t t_size = TsS_fsize(t_file);
    uint32_t t_count = t_size > 0 ? uint32_t(t_size < int64_t(sizeof(r_head.bytes)) ? t_size : int64_t(sizeof(r_head.bytes))) : 0;
    bool t_read = t_count == 0 || TsS_readfixed(r_head.bytes, t_count, t_file) == IO_NORMAL;
    TsS_close(t_file);
    r_head.count = t_read ? t_count : 0;
    if (t_size == 0)
        TsStartupSetReason("%@ is empty", p_where);
    else if (t_size < 0 || !t_read)
        TsStartupSetReason("%@ cannot be read", p_where);
    else
        return true;
    return false;
}

// Reads the [p_length] bytes of a section into a new block. A section of
// up to kWholeLimit bytes is inflated straight into one block made at once:
// a large block is a mapping of its own in huge pages, which the kernel maps
// only as the bytes arrive (so a length the data does not back costs address
// space alone), and it faults in 2 MB at a time rather than 4 KB. A section
// of half a megabyte or more asks for at least the size from which a table
// is given huge pages: one huge page costs less than the 4 KB faults of that
// many bytes. A longer section's block grows as bytes arrive, a megabyte at
// a time.
static bool TsStartupReadSection(TsSystemFileHandle *p_stream, uint32_t p_length, uint8_t *&r_bytes, uint32_t &r_count)
{
    constexpr uint32_t kWholeLimit = 64u << 20;
    constexpr uint32_t kHugeFrom = 512u << 10;
    constexpr uint32_t kHugeTable = 1u << 20; // half a huge page
    if (p_length != 0 && p_length <= kWholeLimit)
    {
        uint8_t *t_whole = nullptr;
        uint32_t t_room = p_length >= kHugeFrom && p_length < kHugeTable ? kHugeTable : p_length;
        if (!TsMemoryNewTable(t_room, t_whole))
            return false;
        if (TsS_readfixed(t_whole, p_length, p_stream) != IO_NORMAL)
        {
            TsMemoryDeleteArray(t_whole);
            return false;
        }
        r_bytes = t_whole;
        r_count = p_length;
        return true;
    }
    constexpr uint32_t kPiece = 1u << 20;
    uint8_t *t_bytes = nullptr;
    uint32_t t_count = 0;
    while (t_count < p_length)
    {
        uint32_t t_piece = p_length - t_count < kPiece ? p_length - t_count : kPiece;
        void *t_grown = nullptr;
        if (!TsMemoryReallocate(t_bytes, size_t(t_count) + t_piece, t_grown))
        {
            TsMemoryDeallocate(t_bytes);
            return false;
        }
        t_bytes = static_cast<uint8_t *>(t_grown);
        if (TsS_readfixed(t_bytes + t_count, t_piece, p_stream) != IO_NORMAL)
        {
            TsMemoryDeallocate(t_bytes);
            return false;
        }
        t_count += t_piece;
    }
    r_bytes = t_bytes;
    r_count = t_count;
    return true;
}

bool TsStandaloneCapsuleCallback(void *p_context, const uint8_t p_digest[16], uint32_t p_type, uint32_t p_length,
                                 TsSystemFileHandle *p_stream)
{
    TsStartupContext *t_context = static_cast<TsStartupContext *>(p_context);
    if (t_context->epilogue_seen)
    {
        TsStartupSetResult("unexpected data encountered");
        return false;
    }
    switch (p_type)
    {
    case kTsCapsuleSectionTypeEpilogue:
        t_context->epilogue_seen = true;
        return true;
    case kTsCapsuleSectionTypePrologue:
    {
        uint8_t t_byte = 0;
        if (TsS_readfixed(&t_byte, 1, p_stream) != IO_NORMAL)
        {
            TsStartupSetResult("failed to read project prologue");
            return false;
        }
        return true;
    }
    case kTsCapsuleSectionTypeDigest:
    {
        uint8_t t_digest[16];
        if (TsS_readfixed(t_digest, 16, p_stream) != IO_NORMAL)
        {
            TsStartupSetResult("failed to read project checksum");
            return false;
        }
        if (memcmp(t_digest, p_digest, 16) != 0)
        {
            TsStartupSetResult("project checksum mismatch");
            return false;
        }
        return true;
    }
    case kTsCapsuleSectionTypeMainStack:
    {
        // The stack record is read from memory: its reader looks back at
        // what it read, which the inflating stream cannot do, and small reads
        // from memory are much cheaper than from the inflater.
        // The bytes of a large stack are hashed on another thread while the
        // stack loads; a small one is hashed as it is read, in less time than
        // starting a thread takes.
        constexpr uint32_t kHashBesideFrom = 32u << 10;
        uint8_t *t_bytes = nullptr;
        uint32_t t_count = 0;
        TsObject *t_stack = nullptr;
        bool t_held = p_length >= kHashBesideFrom && t_context->capsule != nullptr &&
                      TsCapsuleDigestHold(t_context->capsule);
        bool t_read = TsStartupReadSection(p_stream, p_length, t_bytes, t_count);
        if (t_read && t_held)
            t_read = TsCapsuleDigestRelease(t_context->capsule, t_bytes, t_count);
        TsSystemFileHandle *t_memory = t_read ? TsS_fakeopen(t_bytes, t_count) : nullptr;
        bool t_loaded = t_memory != nullptr && Tsdispatcher != nullptr &&
                        Tsdispatcher->readstartupstack(t_memory, t_stack) == IO_NORMAL;
        if (t_memory != nullptr)
            TsS_close(t_memory);
        if (t_held)
            TsCapsuleDigestWait(t_context->capsule);
        TsMemoryDeallocate(t_bytes);
        if (!t_loaded)
        {
            TsStartupSetResult("failed to read project stack");
            return false;
        }
        t_context->stack = t_stack;
        return true;
    }
    default:
        TsStartupSetResult("unrecognized section encountered");
        return false;
    }
}

void send_startup_message(bool)
{
    TsObject *t_stack = Tsdefaultstackptr;
    TsCard *t_card = TsDispatchCurrentCard(t_stack);
    if (t_card == nullptr)
        return;
    // A reference of our own, to know afterwards whether a handler deleted
    // the stack; without one (no memory to make it) the stack is not
    // marked, since it could not be unmarked safely.
    TsObjectHandle *t_handle = t_stack->gethandle();
    if (t_handle != nullptr)
        t_stack->setstate(true, kTsStackStateSendingStartup);
    t_card->message(TsM_start_up, nullptr, true, false, false);
    if (t_handle == nullptr)
        return;
    if (t_handle->Exists())
        t_stack->setstate(false, kTsStackStateSendingStartup);
    t_handle->Release();
}

IO_stat TsDispatch::startupfrom(const uint8_t *p_bytes, uint32_t p_length, TsStringRef p_side_file)
{
    // The project as the reasons name it.
    TsAutoStringRef t_where, t_path;
    if (p_side_file != nullptr && TsS_pathfromnative(p_side_file, t_path.Out()))
    {
        if (!TsStringFormat(t_where.Out(), "the project file %@", t_path.Get()))
            return IO_ERROR;
    }
    else if (!TsStringCreateWithCString(p_side_file != nullptr ? "the project file" : "the embedded project",
                                        t_where.Out()))
        return IO_ERROR;
    TsStartupHead t_head{{}, 0};
    if (p_side_file != nullptr && !TsStartupCheckSideFile(p_side_file, t_where, t_head))
        return IO_ERROR;
    if (p_side_file == nullptr)
    {
        t_head.count = p_length < sizeof(t_head.bytes) ? p_length : uint32_t(sizeof(t_head.bytes));
        if (t_head.count != 0)
            memcpy(t_head.bytes, p_bytes, t_head.count);
    }

    TsStartupContext t_context{nullptr, false};
    TsCapsule *t_capsule = nullptr;
    if (!TsCapsuleOpen(TsStandaloneCapsuleCallback, &t_context, t_capsule))
    {
        TsStartupSetResult("out of memory");
        return IO_ERROR;
    }
    t_context.capsule = t_capsule;
    bool t_filled = p_side_file != nullptr ? TsCapsuleFillFromFile(t_capsule, p_side_file, 0, true)
                                           : TsCapsuleFillNoCopy(t_capsule, p_bytes, p_length, true);
    if (!t_filled)
    {
        TsCapsuleClose(t_capsule);
        TsStartupSetReason("%@ cannot be read", t_where);
        return IO_ERROR;
    }
    if (!TsCapsuleProcess(t_capsule))
    {
        // A section the callback refused keeps its text; a fault of the
        // data follows it, or says all when the callback said nothing.
        const char *t_reason = TsStartupCapsuleReason(TsCapsuleGetError(t_capsule));
        TsCapsuleClose(t_capsule);
        // A stack file given in place of a capsule inflates to nonsense, or
        // not at all: that it is a stack file says more. (It is looked for
        // only now, so that no capsule is ever taken for one.)
        if (TsStartupLooksLikeStackFile(t_head.bytes, t_head.count))
            TsStartupSetReason(kTsStartupStackFileReason, t_where);
        else if (t_reason != nullptr)
            TsStartupAddReason(t_reason, t_where);
        else if (TsStartupResultIsEmpty())
            TsStartupSetReason("%@ is damaged", t_where);
        return IO_ERROR;
    }
    TsCapsuleClose(t_capsule);

    TsObject *t_stack = t_context.stack;
    if (t_stack == nullptr || !ismainstack(t_stack))
    {
        if (TsStartupLooksLikeStackFile(t_head.bytes, t_head.count))
            TsStartupSetReason(kTsStartupStackFileReason, t_where);
        else
            TsStartupSetResult("project holds no main stack");
        return IO_ERROR;
    }
    TsStack *t_main = TsStackFromObject(t_stack);
    if (TsDispatchCurrentCard(t_main) == nullptr)
    {
        TsStartupSetResult("project main stack has no card");
        return IO_ERROR;
    }
    Tsstaticdefaultstackptr = t_stack;
    Tsdefaultstackptr = t_stack;
    t_main->extraopen(false);

    send_startup_message(false);
    // A "startUp" handler that quits keeps the stack from opening.
    if (!Tsquit && ismainstack(t_stack))
        t_stack->open();
    return IO_NORMAL;
}

IO_stat TsDispatch::startup()
{
    TsStringRef t_cmd = Tscmd != nullptr ? Tscmd : kTsEmptyString;
    TsValueRelease(m_startdir);
    m_startdir = nullptr;
    TsS_getcurdir(m_startdir);
    TsValueRelease(m_enginedir);
    m_enginedir = nullptr;
    uindex_t t_slash = 0;
    if (!TsStringLastIndexOfChar(t_cmd, '/', TsStringGetLength(t_cmd), kTsUnicodeCompareOptionExact, t_slash) ||
        !TsStringCopySubstring(t_cmd, TsRangeMake(0, t_slash), m_enginedir))
        m_enginedir = TsValueRetain(kTsEmptyString);

    // The running executable's own file holds the project section.
    TsAutoStringRef t_self;
    TsProject t_project{nullptr, nullptr, 0, false, nullptr};
    if (!TsStringCreateWithCString("/proc/self/exe", t_self.Out()) || !TsProjectLocate(t_self.Get(), t_project))
    {
        TsStartupSetResult("installer corrupted");
        TsAutoStringRef t_none;
        if (t_project.fault != nullptr && TsStringCreateWithCString("", t_none.Out()))
            TsStartupAddReason(t_project.fault, t_none);
        return IO_ERROR;
    }
    IO_stat t_stat;
    if (t_project.side_file)
    {
        TsAutoStringRef t_side, t_native;
        if (!TsStringFormat(t_side.Out(), "%@.dat", t_cmd) || !TsS_pathtonative(t_side.Get(), t_native.Out()))
        {
            TsStartupSetResult("out of memory");
            return IO_ERROR;
        }
        t_stat = startupfrom(nullptr, 0, t_native.Get());
    }
    else
        t_stat = startupfrom(t_project.data, t_project.length, nullptr);
    TsProjectRelease(t_project);
    return t_stat;
}
