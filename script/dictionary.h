// TsDictionary: a small map from four-character keys to byte blobs with a
// checksummed serialised form tagged "QDCT". The printer keeps its saved
// settings in one and hands the form to scripts, which may give it back
// later, so the form is read back exactly and checked before it is trusted.

#ifndef TS_SCRIPT_DICTIONARY_H
#define TS_SCRIPT_DICTIONARY_H

#include "foundation/foundation.h"
#include "foundation/foundation-array.h"

class TsDictionary
{
public:
    struct Entry
    {
        Entry *next;
        uint32_t key;     // four-character code; its big-endian bytes spell it
        char *buffer;     // the dictionary's own copy of the blob
        uint32_t length;  // blob length in bytes
    };

    TsDictionary() = default;
    TsDictionary(const TsDictionary &) = delete;
    TsDictionary &operator=(const TsDictionary &) = delete;
    ~TsDictionary();

    // Gives [p_key] a copy of [p_value]: in place of an existing key's blob,
    // else as a new entry at the head. False, with nothing changed, when
    // memory runs out.
    bool Set(uint32_t p_key, const TsString &p_value);
    // A borrowed view of [p_key]'s blob, valid until the entry changes or the
    // dictionary goes; false when the key is absent.
    bool Get(uint32_t p_key, TsString &r_value) const;
    // The first entry with [p_key], or null.
    Entry *Find(uint32_t p_key) const;

    // The serialised form in a new block the caller frees with
    // TsMemoryDeallocate; false when it cannot be allocated or would pass
    // 4 GiB.
    bool Pickle(void *&r_buffer, uint32_t &r_size) const;
    // Adds the entries of the serialised form [p_buffer]; false for a form
    // that is short, mistagged, of another size or with a wrong checksum
    // (nothing changes), or whose entries run past it (the entries before
    // the fault stay).
    bool Unpickle(const void *p_buffer, uint32_t p_size);

    // The form's checksum: Adler-32 arithmetic with the sums reduced only
    // when they come near 2^32, so long blobs wrap exactly as stored forms
    // expect.
    static uint32_t Checksum(const void *p_bytes, uint32_t p_length);

private:
    Entry *m_entries = nullptr; // most recently added first
};

#endif
