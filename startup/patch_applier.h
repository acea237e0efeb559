// The binary patch applier: rebuilds a new file from a base file and a
// patch of (add, copy, seek) steps, over abstract input and output streams,
// and the memory input and file output streams the payload patch command
// reads and writes through.
//
// Patch form, every integer 32-bit signed big-endian, no signature:
//   header      control length K, difference length D, extra length E, new size N
//   control     floor(K / 4) integers, taken as triples (x, y, z)
//   difference  D bytes
//   extra       E bytes
// A triple makes x new bytes as difference bytes plus base bytes, copies y
// extra bytes, then moves the base position by z.

#ifndef TS_STARTUP_PATCH_APPLIER_H
#define TS_STARTUP_PATCH_APPLIER_H

#include <cstdint>

class TsSystemFileHandle;

class TsBsDiffInputStream
{
public:
    virtual ~TsBsDiffInputStream() = default;
    // The stream's whole size in bytes.
    virtual bool Measure(uint32_t &r_size) = 0;
    // Reads exactly [p_count] bytes into [p_buffer]; false when fewer remain.
    virtual bool ReadBytes(void *p_buffer, uint32_t p_count) = 0;
    // Reads a 32-bit big-endian integer.
    virtual bool ReadInt32(int32_t &r_value) = 0;
    // The next [p_count] bytes where they lie, read past; null when the
    // stream cannot lend them (or fewer remain), and the applier then reads
    // a copy. A stream over memory lends them, so that a large base or
    // block is not copied once more.
    virtual const uint8_t *BorrowBytes(uint32_t p_count) { return nullptr; }
};

class TsBsDiffOutputStream
{
public:
    virtual ~TsBsDiffOutputStream() = default;
    virtual bool Rewind() = 0;
    virtual bool WriteBytes(const void *p_bytes, uint32_t p_count) = 0;
    // Writes a 32-bit big-endian integer.
    virtual bool WriteInt32(int32_t p_value) = 0;
};

// Reads the caller's [p_bytes]; neither copied nor freed.
class TsBsDiffMemoryInputStream : public TsBsDiffInputStream
{
public:
    TsBsDiffMemoryInputStream(const void *p_bytes, uint32_t p_size);
    bool Measure(uint32_t &r_size) override;
    bool ReadBytes(void *p_buffer, uint32_t p_count) override;
    bool ReadInt32(int32_t &r_value) override;
    const uint8_t *BorrowBytes(uint32_t p_count) override;

private:
    const uint8_t *m_bytes;
    uint32_t m_size;
    uint32_t m_position;
};

// Writes to the caller's open [p_handle], which it does not close.
class TsBsDiffFileOutputStream : public TsBsDiffOutputStream
{
public:
    explicit TsBsDiffFileOutputStream(TsSystemFileHandle *p_handle);
    bool Rewind() override;
    bool WriteBytes(const void *p_bytes, uint32_t p_count) override;
    bool WriteInt32(int32_t p_value) override;

private:
    TsSystemFileHandle *m_handle;
};

// Applies the patch read from [p_patch] to the base read from [p_base] and
// writes the new file to [p_output], a chunk of 1 MiB at a time. Every step
// of the patch is checked before the first write: false, with nothing
// written, when the patch is malformed or does not fit its base, or a read
// or allocation fails. False too when a write fails or the run is being
// ended (TsMiniZipStopRequested, checked between chunks); what was written
// is then the caller's to discard.
bool TsBsDiffApply(TsBsDiffInputStream *p_patch, TsBsDiffInputStream *p_base, TsBsDiffOutputStream *p_output);

#endif
