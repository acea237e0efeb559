// The engine's pasteboards and transfer data: the ten transfer types, the
// pasteboard interface every holder of transfer data implements (the
// in-process one here, the system's in the platform layer), and the
// transfer-data base that locks one pasteboard for reading, converts
// between the types on the way out and collects writes in a batch.

#ifndef TS_OBJECTS_PASTEBOARD_H
#define TS_OBJECTS_PASTEBOARD_H

#include "foundation/foundation.h"

#include <new>
#include "objects/hooks.h"

enum TsTransferType : uint32_t
{
    kTsTransferTypeNone = 0,
    kTsTransferTypeText = 1,       // native 8-bit text bytes
    kTsTransferTypeUnicode = 2,    // UTF-16 in host order
    kTsTransferTypeStyles = 3,     // a pickle of one styled-text object
    kTsTransferTypeStyledText = 4, // as stored
    kTsTransferTypeRTF = 5,        // RTF text as native bytes
    kTsTransferTypeHTML = 6,       // HTML text
    kTsTransferTypeImage = 7,      // image file data
    kTsTransferTypeFiles = 8,      // file paths, one a line
    kTsTransferTypePrivate = 9,    // any data of the application
    kTsTransferTypeObjects = 10,   // a pickle of objects
};

// [SECTION] Pasteboards

// A reference-counted holder of transfer data; Release frees it at zero.
// Pasteboards live in the foundation's memory: make them with
// new (std::nothrow).
class TsPasteboard
{
public:
    virtual ~TsPasteboard() = default;
    static void *operator new(size_t p_size, const std::nothrow_t &) noexcept;
    static void operator delete(void *p_block) noexcept;

    virtual TsPasteboard *Retain() = 0;
    virtual void Release() = 0;
    // The types on offer, in order; the array stays the pasteboard's.
    [[nodiscard]] virtual bool Query(const TsTransferType *&r_types, uindex_t &r_count) = 0;
    // The data of [type], a new reference; false when it is not on offer
    // or cannot be had.
    [[nodiscard]] virtual bool Fetch(TsTransferType p_type, TsValueRef &r_data) = 0;
};

// The in-process pasteboard: entries in the order their types were first
// stored, each type once.
class TsLocalPasteboard : public TsPasteboard
{
public:
    TsLocalPasteboard() = default;
    ~TsLocalPasteboard() override;

    TsPasteboard *Retain() override;
    void Release() override;
    bool Query(const TsTransferType *&r_types, uindex_t &r_count) override;
    bool Fetch(TsTransferType p_type, TsValueRef &r_data) override;

    bool Find(TsTransferType p_type, uindex_t &r_index) const;
    // Stores [value] (retained) under [type] after normalising it: text or
    // unicode given as a string or name is kept as UTF-16 (type unicode);
    // rtf and html are kept as styles. An entry of the type is replaced.
    // False when the value cannot be normalised or the arrays cannot grow.
    [[nodiscard]] bool Store(TsTransferType p_type, TsValueRef p_value);

private:
    uint32_t m_references = 1;
    uindex_t m_count = 0;
    TsTransferType *m_types = nullptr; // owned
    TsValueRef *m_values = nullptr;    // owned, one reference each
};

// [SECTION] Transfer data

// The clipboard's, the selection's or a drag's data: one pasteboard locked
// while it is read, writes collected in a local batch pasteboard and handed
// to the subclass's Set as a whole.
class TsTransferData
{
public:
    TsTransferData() = default;
    virtual ~TsTransferData();
    TsTransferData(const TsTransferData &) = delete;
    TsTransferData &operator=(const TsTransferData &) = delete;

    // Picks the pasteboard to read (the batch while one is open, else Get)
    // at the first level; false, and not locked, when there is none.
    [[nodiscard]] bool Lock();
    void Unlock();
    // The locked pasteboard's types.
    [[nodiscard]] bool Query(const TsTransferType *&r_types, uindex_t &r_count);
    // Whether [type] is on offer, or with [conversions] can be made from
    // what is.
    bool Contains(TsTransferType p_type, bool p_conversions);
    bool HasText() { return Contains(kTsTransferTypeText, true); }
    bool HasImage() { return Contains(kTsTransferTypeImage, true); }
    bool HasFiles() { return Contains(kTsTransferTypeFiles, true); }
    bool HasPrivate() { return Contains(kTsTransferTypePrivate, true); }
    bool HasObjects() { return Contains(kTsTransferTypeObjects, true); }
    // The value in [type] (a new reference) from the first type on offer
    // that is it or converts to it.
    [[nodiscard]] bool Fetch(TsTransferType p_type, TsValueRef &r_value);

    void Open();
    // Stores into the batch (opening and closing a level around it).
    [[nodiscard]] bool Store(TsTransferType p_type, TsValueRef p_value);
    // Ends a level; the last publishes the batch through Set.
    [[nodiscard]] bool Close();

    // Whether a value of [present] can be turned into [wanted].
    static bool HasTypeConversion(TsTransferType p_present, TsTransferType p_wanted);
    // The type of a key name (caseless), 0 for none.
    static TsTransferType StringToType(TsStringRef p_name);
    // The key name of [type], the empty string outside 1 to 10 (borrowed).
    static TsStringRef TypeToString(TsTransferType p_type);

protected:
    // The pasteboard to read, a new reference; null when unavailable.
    virtual TsPasteboard *Get() = 0;
    // Publishes [pasteboard]; false when that fails.
    virtual bool Set(TsPasteboard *p_pasteboard) = 0;

private:
    uint32_t m_lock_count = 0;
    TsPasteboard *m_locked = nullptr;       // one reference while locked
    uint32_t m_batch_depth = 0;
    TsLocalPasteboard *m_batch = nullptr;   // one reference while a batch is open
};

#endif
