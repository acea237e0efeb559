// The project capsule reader: a raw-deflate stream whose decompressed bytes
// are tagged, four-byte-aligned sections, checked by a running MD5 digest.
// Input is queued as blocks (borrowed bytes or the rest of a file); each
// section reaches the caller's section callback as a read-only stream with
// the digest of everything before it. The reader knows nothing of what a
// section means: interpreting them (the prologue, the main stack, the
// digest, the epilogue) is the callback's job.
//
// Decompressed section form: a big-endian header word H; when bit 31 is
// clear, type = (H >> 24) & 0x7F and length = H & 0xFFFFFF; when it is set,
// a second word H2 follows, type = ((H >> 24) & 0x7F) | ((H2 >> 8) << 7) and
// length = (H & 0xFFFFFF) | ((H2 & 0xFF) << 24). The body follows, then 0
// to 3 bytes of padding to a multiple of four.
// Compressed input: whole four-byte units; the last four bytes are never
// given to the decompressor, so the deflate stream ends before them.

#ifndef TS_STARTUP_CAPSULE_H
#define TS_STARTUP_CAPSULE_H

#include "foundation/foundation.h"

#include <cstdint>

class TsSystemFileHandle;

enum TsCapsuleSectionType : uint32_t
{
    kTsCapsuleSectionTypeEpilogue = 0,
    kTsCapsuleSectionTypePrologue = 1,
    kTsCapsuleSectionTypeDigest = 2,
    kTsCapsuleSectionTypeMainStack = 3,
};

// Receives one section: [p_digest] is the MD5 of the decompressed bytes up
// to the end of the previous section (zeros before the first), [p_stream] a
// read-only handle at the start of the body of [p_length] bytes, valid for
// the call only. What the callback leaves unread is skipped. False stops
// processing with an error.
typedef bool (*TsCapsuleCallback)(void *p_context, const uint8_t p_digest[16], uint32_t p_type, uint32_t p_length,
                                  TsSystemFileHandle *p_stream);

struct TsCapsule;

// A new reader handing sections to [p_callback] with [p_context].
[[nodiscard]] bool TsCapsuleOpen(TsCapsuleCallback p_callback, void *p_context, TsCapsule *&r_capsule);
// Frees [p_capsule] with its queued blocks (closing their files); null is ignored.
void TsCapsuleClose(TsCapsule *p_capsule);
// Queues [p_length] bytes at [p_bytes] by reference: they must outlive the
// capsule. [p_finished] says whether more input will follow.
[[nodiscard]] bool TsCapsuleFillNoCopy(TsCapsule *p_capsule, const void *p_bytes, uint32_t p_length, bool p_finished);
// Queues the file at [p_native_path] from [p_offset] to its end; the block
// owns the open file. False when the file cannot be opened or is shorter
// than [p_offset].
bool TsCapsuleFillFromFile(TsCapsule *p_capsule, TsStringRef p_native_path, uint64_t p_offset, bool p_finished);
// Delivers every section of the queued input, which must be complete (the
// last fill finished). False on a decompression or read failure, a callback
// that answers false, a section cut short, or input left over. After false
// the capsule may only be closed.
bool TsCapsuleProcess(TsCapsule *p_capsule);

// What went wrong with the capsule's data: the first fault the reader met,
// kept until the capsule is closed. A callback that answers false leaves
// it as it was, so that a section the callback could not read because the
// data ended or would not inflate still shows that cause.
enum TsCapsuleError : uint32_t
{
    kTsCapsuleErrorNone = 0,
    kTsCapsuleErrorNoMemory,
    kTsCapsuleErrorReadFailed,  // a queued file could not be read
    kTsCapsuleErrorNotDeflate,  // the bytes are no deflate stream, or a damaged one
    kTsCapsuleErrorCutShort,    // the data ends inside a section or before the stream ends
    kTsCapsuleErrorDataAfterEnd, // input is left after the end of the stream
    kTsCapsuleErrorUnfinished,  // processing was asked for before the last fill
};
TsCapsuleError TsCapsuleGetError(const TsCapsule *p_capsule);

// [SECTION] Hashing beside the callback
// A callback that reads a large body whole and then works through it can
// have that body hashed on another thread meanwhile. After
// TsCapsuleDigestHold the bytes the section delivers are counted, not
// hashed; the callback reads them into one block of its own and hands that
// block to TsCapsuleDigestRelease, which hashes it beside the caller (at
// once when no thread can be had), and calls TsCapsuleDigestWait before it
// changes or frees the block. Every later read waits for the hashing first,
// so the digest is the one hashing as the bytes arrive gives. A section
// whose held bytes were not handed over whole fails processing.

// Starts holding; false when already holding.
bool TsCapsuleDigestHold(TsCapsule *p_capsule);
// Hands over the [p_length] bytes at [p_bytes] read since the hold, which
// must stay unchanged until TsCapsuleDigestWait; false (and the section
// fails) when they are not as many as were read, or nothing is held.
bool TsCapsuleDigestRelease(TsCapsule *p_capsule, const uint8_t *p_bytes, uint64_t p_length);
// Returns once the bytes handed over are hashed.
void TsCapsuleDigestWait(TsCapsule *p_capsule);

#endif
