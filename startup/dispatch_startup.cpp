// The dispatcher's start-up: the project is found (the "__PROJECT" section
// of the engine's own file, else the ".dat" file beside it), its capsule
// inflated and checked section by section, its main stack loaded; the stack
// hears "startUp" on its current card and is then opened.

#include "startup/dispatch.h"

#include "objects/names.h"
#include "script/globals.h"
#include "script/variable.h"
#include "startup/capsule.h"
#include "startup/project.h"
#include "startup/stack_ops.h"

#include <cstring>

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

// Reads the [p_length] bytes of a section into a new block. The block
// grows as bytes arrive, so a length the data does not back costs nothing.
static bool TsStartupReadSection(TsSystemFileHandle *p_stream, uint32_t p_length, uint8_t *&r_bytes, uint32_t &r_count)
{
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
    if (t_stack == nullptr || Tsstartupstackops->getcurcard == nullptr)
        return;
    TsObject *t_card = Tsstartupstackops->getcurcard(t_stack);
    if (t_card == nullptr)
        return;
    TsObjectHandle *t_handle = t_stack->gethandle(); // a reference of our own
    t_stack->setstate(true, kTsStackStateSendingStartup);
    t_card->message(TsM_start_up, nullptr, true, false, false);
    // A handler may have deleted the stack.
    if (t_handle->Exists())
        t_stack->setstate(false, kTsStackStateSendingStartup);
    t_handle->Release();
}

IO_stat TsDispatch::startupfrom(const uint8_t *p_bytes, uint32_t p_length, TsStringRef p_side_file)
{
    TsStartupContext t_context{nullptr, false};
    TsCapsule *t_capsule = nullptr;
    if (!TsCapsuleOpen(TsStandaloneCapsuleCallback, &t_context, t_capsule))
        return IO_ERROR;
    t_context.capsule = t_capsule;
    bool t_filled = p_side_file != nullptr ? TsCapsuleFillFromFile(t_capsule, p_side_file, 0, true)
                                           : TsCapsuleFillNoCopy(t_capsule, p_bytes, p_length, true);
    if (!t_filled)
    {
        TsCapsuleClose(t_capsule);
        if (TsStartupResultIsEmpty())
            TsStartupSetResult("installer corrupted");
        return IO_ERROR;
    }
    if (!TsCapsuleProcess(t_capsule))
    {
        TsCapsuleClose(t_capsule);
        // A damaged stream leaves no text of its own.
        if (TsStartupResultIsEmpty())
            TsStartupSetResult("installer corrupted");
        return IO_ERROR;
    }
    TsCapsuleClose(t_capsule);

    TsObject *t_stack = t_context.stack;
    if (t_stack == nullptr || !ismainstack(t_stack))
    {
        TsStartupSetResult("project holds no main stack");
        return IO_ERROR;
    }
    if (Tsstartupstackops->getcurcard == nullptr || Tsstartupstackops->getcurcard(t_stack) == nullptr)
    {
        TsStartupSetResult("project main stack has no card");
        return IO_ERROR;
    }
    Tsstaticdefaultstackptr = t_stack;
    Tsdefaultstackptr = t_stack;
    if (Tsstartupstackops->extraopen != nullptr)
        Tsstartupstackops->extraopen(t_stack, false);

    send_startup_message(false);
    // A "startUp" handler that quits keeps the stack from opening.
    if (!Tsquit && ismainstack(t_stack) && Tsstartupstackops->open != nullptr)
        Tsstartupstackops->open(t_stack);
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
    TsProject t_project;
    if (!TsStringCreateWithCString("/proc/self/exe", t_self.Out()) || !TsProjectLocate(t_self.Get(), t_project))
    {
        TsStartupSetResult("installer corrupted");
        return IO_ERROR;
    }
    IO_stat t_stat;
    if (t_project.side_file)
    {
        TsAutoStringRef t_side, t_native;
        if (!TsStringFormat(t_side.Out(), "%@.dat", t_cmd) || !TsS_pathtonative(t_side.Get(), t_native.Out()))
            return IO_ERROR;
        t_stat = startupfrom(nullptr, 0, t_native.Get());
    }
    else
        t_stat = startupfrom(t_project.data, t_project.length, nullptr);
    TsProjectRelease(t_project);
    return t_stat;
}
