// The payload archive reader over the caller's bytes: the end record found
// from the back, the central directory read into an item list, items
// inflated through one 64 KiB buffer. Every offset, length and count read
// from the archive is checked against the bytes that are there, in 64-bit
// arithmetic, before it is used.

#include "startup/mini_zip.h"

#include "system/system.h"

#include <zlib.h>

#include <csignal>
#include <cstring>
#include <pthread.h>
#include <sys/mman.h>

namespace
{

constexpr uint32_t kEndRecordSignature = 0x06054b50;
constexpr uint32_t kEntrySignature = 0x02014b50;
constexpr uint32_t kLocalHeaderSignature = 0x04034b50;
constexpr uint64_t kEndRecordSize = 22;
constexpr uint64_t kEntrySize = 46;
constexpr uint64_t kLocalHeaderSize = 30;
// An end record is believed only when its entry count would fit its
// directory at the least an entry can take: its fixed part and an empty
// name.
constexpr uint64_t kEntrySizeEstimate = kEntrySize;
constexpr uint32_t kInflateChunk = 65536;
// Inflating into a block of the item's size, the stretch made between two
// checks (and taken into the CRC-32 while still cached).
constexpr uint32_t kInflateBlockChunk = 262144;
// Two items extracted together are inflated on two threads when both are at
// least this large; below it a thread costs more than it saves.
constexpr uint32_t kHelperThreshold = 1 << 20;
// Deflate cannot expand by more than 1032 to 1 (a 258-byte match in two
// bits); an item claiming more than that of its compressed bytes is refused
// before a block of its size is allocated.
constexpr uint64_t kDeflateMaxRatio = 1032;
constexpr uint64_t kDeflateSlack = 4096;

// General-purpose flag bit 11: the entry's name is UTF-8 rather than the
// native character set.
constexpr uint32_t kFlagUTF8Name = 0x0800;

constexpr uint32_t kMethodStored = 0;
constexpr uint32_t kMethodDeflated = 8;

TsMiniZipError s_minizip_error = kTsMiniZipErrorNone;

uint16_t ReadUInt16(const uint8_t *p_bytes)
{
    return uint16_t(p_bytes[0] | (p_bytes[1] << 8));
}

uint32_t ReadUInt32(const uint8_t *p_bytes)
{
    return uint32_t(p_bytes[0]) | (uint32_t(p_bytes[1]) << 8) | (uint32_t(p_bytes[2]) << 16) |
           (uint32_t(p_bytes[3]) << 24);
}

void FreeArchive(TsMiniZip *p_archive)
{
    for (uint32_t i = 0; i < p_archive->item_count; i++)
        TsValueRelease(p_archive->items[i].name);
    TsMemoryDeleteArray(p_archive->items);
    TsMemoryDelete(p_archive);
}

// The offset of the last acceptable end record, searching back from the end.
bool FindEndRecord(const uint8_t *p_data, uint64_t p_size, uint64_t &r_offset)
{
    if (p_size < kEndRecordSize)
        return false;
    for (uint64_t p = p_size - kEndRecordSize + 1; p-- > 0;)
    {
        const uint8_t *t_record = p_data + p;
        if (ReadUInt32(t_record) != kEndRecordSignature)
            continue;
        uint64_t t_entries_on_disk = ReadUInt16(t_record + 8);
        uint64_t t_total_entries = ReadUInt16(t_record + 10);
        uint64_t t_directory_size = ReadUInt32(t_record + 12);
        uint64_t t_directory_offset = ReadUInt32(t_record + 16);
        uint64_t t_comment_length = ReadUInt16(t_record + 20);
        if (p + kEndRecordSize + t_comment_length <= p_size && t_directory_offset < p &&
            t_directory_size < p_size && t_entries_on_disk <= t_total_entries &&
            t_entries_on_disk * kEntrySizeEstimate <= t_directory_size)
        {
            r_offset = p;
            return true;
        }
    }
    return false;
}

// Reads the directory entries of the end record at [p_end] into [x_archive].
bool ReadDirectory(TsMiniZip *x_archive, uint64_t p_end)
{
    const uint8_t *t_record = x_archive->data + p_end;
    uint32_t t_entries_on_disk = ReadUInt16(t_record + 8);
    uint32_t t_total_entries = ReadUInt16(t_record + 10);
    uint64_t t_directory_offset = ReadUInt32(t_record + 16);

    if (!TsMemoryNewArray(t_total_entries, x_archive->items))
        return TsMiniZipThrow(kTsMiniZipErrorOutOfMemory);

    uint64_t q = t_directory_offset;
    for (uint32_t i = 0; i < t_entries_on_disk; i++)
    {
        // Each entry, fixed part and variable fields, lies before the end record.
        if (q + kEntrySize > p_end)
            return TsMiniZipThrow(kTsMiniZipErrorEntryTruncated);
        const uint8_t *t_entry = x_archive->data + q;
        if (ReadUInt32(t_entry) != kEntrySignature)
            return TsMiniZipThrow(kTsMiniZipErrorBadEntrySignature);
        uint64_t t_name_length = ReadUInt16(t_entry + 28);
        uint64_t t_extra_length = ReadUInt16(t_entry + 30);
        uint64_t t_comment_length = ReadUInt16(t_entry + 32);
        uint64_t t_entry_length = kEntrySize + t_name_length + t_extra_length + t_comment_length;
        if (q + t_entry_length > p_end)
            return TsMiniZipThrow(kTsMiniZipErrorEntryFieldsTruncated);

        TsMiniZipItem t_item;
        t_item.compression_method = ReadUInt16(t_entry + 10);
        t_item.crc32 = ReadUInt32(t_entry + 16);
        t_item.compressed_size = ReadUInt32(t_entry + 20);
        t_item.uncompressed_size = ReadUInt32(t_entry + 24);
        t_item.local_header_offset = ReadUInt32(t_entry + 42);
        // Items and their data come before the central directory.
        if (t_item.local_header_offset > t_directory_offset || t_item.compressed_size > t_directory_offset)
            return TsMiniZipThrow(kTsMiniZipErrorEntryOutOfRange);
        bool t_named = (ReadUInt16(t_entry + 8) & kFlagUTF8Name) != 0
                           ? TsStringCreateWithBytes(t_entry + kEntrySize, uindex_t(t_name_length),
                                                     kTsStringEncodingUTF8, false, t_item.name)
                           : TsStringCreateWithNativeChars(t_entry + kEntrySize, uindex_t(t_name_length), t_item.name);
        if (!t_named)
            return TsMiniZipThrow(kTsMiniZipErrorOutOfMemory);
        x_archive->items[x_archive->item_count++] = t_item;
        q += t_entry_length;
    }
    return true;
}

// The first item named exactly [p_name], else the first named so caselessly:
// of two items whose names differ only in case each can be had.
bool FindItem(TsMiniZip *p_archive, TsStringRef p_name, const TsMiniZipItem *&r_item)
{
    for (uint32_t i = 0; i < p_archive->item_count; i++)
        if (TsStringIsEqualTo(p_archive->items[i].name, p_name, kTsUnicodeCompareOptionExact))
        {
            r_item = &p_archive->items[i];
            return true;
        }
    for (uint32_t i = 0; i < p_archive->item_count; i++)
        if (TsStringIsEqualTo(p_archive->items[i].name, p_name, kTsUnicodeCompareOptionCaseless))
        {
            r_item = &p_archive->items[i];
            return true;
        }
    return TsMiniZipThrow(kTsMiniZipErrorItemNotFound);
}

// Checks [p_item]'s local header and finds its data, which must lie whole in
// the archive (the compressed bytes, and for a stored item its uncompressed
// size as well) and be in a form we decode to the size the entry gives.
bool LocateItemData(TsMiniZip *p_archive, const TsMiniZipItem &p_item, const uint8_t *&r_data)
{
    uint64_t t_header = p_item.local_header_offset;
    if (t_header + kLocalHeaderSize > p_archive->data_size ||
        ReadUInt32(p_archive->data + t_header) != kLocalHeaderSignature)
        return TsMiniZipThrow(kTsMiniZipErrorBadLocalHeader);
    uint64_t t_name_length = ReadUInt16(p_archive->data + t_header + 26);
    uint64_t t_extra_length = ReadUInt16(p_archive->data + t_header + 28);
    uint64_t t_data = t_header + kLocalHeaderSize + t_name_length + t_extra_length;
    if (t_data + p_item.compressed_size > p_archive->data_size)
        return TsMiniZipThrow(kTsMiniZipErrorDataOutOfRange);
    if (p_item.compression_method == kMethodStored && t_data + p_item.uncompressed_size > p_archive->data_size)
        return TsMiniZipThrow(kTsMiniZipErrorDataOutOfRange);
    // Installing nothing in place of an item we cannot decode would be a
    // silent loss: it is a failure.
    if (p_item.compression_method != kMethodStored && p_item.compression_method != kMethodDeflated)
        return TsMiniZipThrow(kTsMiniZipErrorUnsupportedMethod);
    // A size the stream cannot reach fails before anything is delivered or
    // a block of that size is allocated.
    if (p_item.compression_method == kMethodDeflated &&
        p_item.uncompressed_size > p_item.compressed_size * kDeflateMaxRatio + kDeflateSlack)
        return TsMiniZipThrow(kTsMiniZipErrorDecompressionFailed);
    r_data = p_archive->data + t_data;
    return true;
}

// Inflates [p_item]'s [p_data] through one 64 KiB buffer handed chunk by
// chunk to [p_callback]. Between chunks it stops when the run is being
// ended.
bool ExtractDeflated(const TsMiniZipItem &p_item, const uint8_t *p_data, TsMiniZipExtractCallback p_callback,
                     void *p_context)
{
    void *t_buffer;
    if (!TsMemoryAllocate(kInflateChunk, t_buffer))
        return TsMiniZipThrow(kTsMiniZipErrorOutOfMemory);

    z_stream t_stream;
    memset(&t_stream, 0, sizeof(t_stream));
    if (inflateInit2(&t_stream, -MAX_WBITS) != Z_OK)
    {
        TsMemoryDeallocate(t_buffer);
        return TsMiniZipThrow(kTsMiniZipErrorDecompressionFailed);
    }
    t_stream.next_in = const_cast<Bytef *>(p_data);
    t_stream.avail_in = p_item.compressed_size;

    bool t_success = true;
    bool t_ended = false;
    uLong t_crc = crc32(0L, Z_NULL, 0);
    uint64_t t_delivered = 0;
    while (t_success && !t_ended)
    {
        if (TsMiniZipStopRequested())
        {
            t_success = TsMiniZipThrow(kTsMiniZipErrorStopped);
            break;
        }
        t_stream.next_out = static_cast<Bytef *>(t_buffer);
        t_stream.avail_out = kInflateChunk;
        int t_status = inflate(&t_stream, Z_SYNC_FLUSH);
        if (t_status != Z_OK && t_status != Z_STREAM_END)
        {
            // Among these: input used up before the stream's end (Z_BUF_ERROR).
            t_success = TsMiniZipThrow(kTsMiniZipErrorDecompressionFailed);
            break;
        }
        t_ended = t_status == Z_STREAM_END;
        uint32_t t_count = kInflateChunk - t_stream.avail_out;
        if (t_count == 0)
            continue;
        // The sink is promised at most the directory's size in all.
        if (t_delivered + t_count > p_item.uncompressed_size)
        {
            t_success = TsMiniZipThrow(kTsMiniZipErrorDecompressionFailed);
            break;
        }
        if (!p_callback(p_context, t_buffer, t_count, uint32_t(t_delivered), p_item.uncompressed_size))
        {
            t_success = false;
            break;
        }
        t_crc = crc32(t_crc, static_cast<const Bytef *>(t_buffer), t_count);
        t_delivered += t_count;
    }
    inflateEnd(&t_stream);
    TsMemoryDeallocate(t_buffer);

    if (!t_success)
        return false;
    if (t_crc != p_item.crc32)
        return TsMiniZipThrow(kTsMiniZipErrorChecksumMismatch);
    if (t_delivered != p_item.uncompressed_size)
        return TsMiniZipThrow(kTsMiniZipErrorDecompressionFailed);
    return true;
}

// Inflates [p_item]'s [p_data] straight into [p_block] of the item's size,
// each stretch taken into the CRC-32 while it is still in the cache; the
// error, or none. Allocates nothing through the engine and records no error
// itself, so that it may run on a helper thread. Between stretches it stops
// when the run is being ended.
TsMiniZipError InflateIntoBlock(const TsMiniZipItem &p_item, const uint8_t *p_data, uint8_t *p_block)
{
    z_stream t_stream;
    memset(&t_stream, 0, sizeof(t_stream));
    if (inflateInit2(&t_stream, -MAX_WBITS) != Z_OK)
        return kTsMiniZipErrorDecompressionFailed;
    t_stream.next_in = const_cast<Bytef *>(p_data);
    t_stream.avail_in = p_item.compressed_size;

    TsMiniZipError t_error = kTsMiniZipErrorNone;
    uLong t_crc = crc32(0L, Z_NULL, 0);
    uint64_t t_delivered = 0;
    for (bool t_ended = false; !t_ended;)
    {
        if (TsMiniZipStopRequested())
        {
            t_error = kTsMiniZipErrorStopped;
            break;
        }
        // A stream that would give more than the item's size finds no room
        // for it and fails (Z_BUF_ERROR, or no progress at all).
        uint64_t t_left = p_item.uncompressed_size - t_delivered;
        uint32_t t_room = uint32_t(t_left < kInflateBlockChunk ? t_left : kInflateBlockChunk);
        uint8_t t_spare;
        t_stream.next_out = t_room > 0 ? p_block + t_delivered : &t_spare;
        t_stream.avail_out = t_room > 0 ? t_room : 1;
        int t_status = inflate(&t_stream, Z_SYNC_FLUSH);
        uint32_t t_count = (t_room > 0 ? t_room : 1) - t_stream.avail_out;
        if ((t_status != Z_OK && t_status != Z_STREAM_END) || (t_room == 0 && t_count != 0) ||
            (t_status == Z_OK && t_count == 0 && t_stream.avail_in == 0))
        {
            t_error = kTsMiniZipErrorDecompressionFailed;
            break;
        }
        t_ended = t_status == Z_STREAM_END;
        if (t_room == 0)
            continue;
        t_crc = crc32(t_crc, p_block + t_delivered, t_count);
        t_delivered += t_count;
    }
    inflateEnd(&t_stream);
    if (t_error != kTsMiniZipErrorNone)
        return t_error;
    if (t_crc != p_item.crc32)
        return kTsMiniZipErrorChecksumMismatch;
    if (t_delivered != p_item.uncompressed_size)
        return kTsMiniZipErrorDecompressionFailed;
    return kTsMiniZipErrorNone;
}

bool ExtractFoundItem(TsMiniZip *p_archive, const TsMiniZipItem &p_item, TsMiniZipExtractCallback p_callback,
                      void *p_context)
{
    const uint8_t *t_data;
    if (!LocateItemData(p_archive, p_item, t_data))
        return false;
    switch (p_item.compression_method)
    {
    case kMethodDeflated:
        return ExtractDeflated(p_item, t_data, p_callback, p_context);
    case kMethodStored:
    {
        uLong t_crc = crc32(crc32(0L, Z_NULL, 0), t_data, p_item.uncompressed_size);
        bool t_accepted = p_callback(p_context, t_data, p_item.uncompressed_size, 0, p_item.uncompressed_size);
        if (t_crc != p_item.crc32)
            return TsMiniZipThrow(kTsMiniZipErrorChecksumMismatch);
        return t_accepted;
    }
    default:
        return TsMiniZipThrow(kTsMiniZipErrorUnsupportedMethod);
    }
}

// One item being extracted into a block of its size.
struct BlockExtraction
{
    const TsMiniZipItem *item = nullptr;
    const uint8_t *data = nullptr; // the item's data in the archive
    uint8_t *block = nullptr;      // the item's size; owned until handed back
    TsMiniZipError error = kTsMiniZipErrorNone;
};

// Asks the system to back a large new block with huge pages where it can,
// before it is first touched: a block of a hundred megabytes then takes
// fifty faults rather than twenty-five thousand. Only advice; nothing
// changes when it is not taken.
void BlockAdviseLarge(uint8_t *p_block, uint64_t p_size)
{
    const uintptr_t t_huge = uintptr_t(2) << 20;
    if (p_size < 2 * t_huge)
        return;
    uintptr_t t_start = (reinterpret_cast<uintptr_t>(p_block) + t_huge - 1) & ~(t_huge - 1);
    uintptr_t t_end = (reinterpret_cast<uintptr_t>(p_block) + p_size) & ~(t_huge - 1);
    if (t_end > t_start)
        madvise(reinterpret_cast<void *>(t_start), t_end - t_start, MADV_HUGEPAGE);
}

// Finds the item named [p_name], checks where its data lies and allocates
// its block into [r_extraction]; false with nothing allocated on failure.
bool BlockExtractionPrepare(TsMiniZip *p_archive, TsStringRef p_name, BlockExtraction &r_extraction)
{
    if (!FindItem(p_archive, p_name, r_extraction.item))
        return false;
    // The block's size comes from the archive: it must be one the item's
    // data can fill before it is allocated.
    if (!LocateItemData(p_archive, *r_extraction.item, r_extraction.data))
        return false;
    void *t_block;
    if (!TsMemoryAllocate(r_extraction.item->uncompressed_size, t_block))
        return TsMiniZipThrow(kTsMiniZipErrorOutOfMemory);
    r_extraction.block = static_cast<uint8_t *>(t_block);
    BlockAdviseLarge(r_extraction.block, r_extraction.item->uncompressed_size);
    return true;
}

// Fills the prepared block: the item inflated, or its stored bytes copied;
// the CRC-32 checked either way. The error, or none; nothing recorded.
TsMiniZipError BlockExtractionFill(const BlockExtraction &p_extraction)
{
    const TsMiniZipItem &t_item = *p_extraction.item;
    if (t_item.compression_method == kMethodDeflated)
        return InflateIntoBlock(t_item, p_extraction.data, p_extraction.block);
    if (t_item.uncompressed_size != 0)
        memcpy(p_extraction.block, p_extraction.data, t_item.uncompressed_size);
    if (crc32(crc32(0L, Z_NULL, 0), p_extraction.block, t_item.uncompressed_size) != t_item.crc32)
        return kTsMiniZipErrorChecksumMismatch;
    return kTsMiniZipErrorNone;
}

void *BlockExtractionThread(void *p_extraction)
{
    BlockExtraction *t_extraction = static_cast<BlockExtraction *>(p_extraction);
    t_extraction->error = BlockExtractionFill(*t_extraction);
    return nullptr;
}

} // namespace

bool TsMiniZipStopRequested()
{
    // Also read on the helper thread; the signal handlers store the flag
    // with single-byte atomic stores.
    return TsSignalsTerminationPending() || __atomic_load_n(&Tsabortscript, __ATOMIC_RELAXED);
}

bool TsMiniZipThrow(TsMiniZipError p_error)
{
    s_minizip_error = p_error;
    return false;
}

const char *TsMiniZipDescribeError(TsMiniZipError p_error)
{
    switch (p_error)
    {
    case kTsMiniZipErrorNone:
        return nullptr;
    case kTsMiniZipErrorOutOfMemory:
        return "out of memory";
    case kTsMiniZipErrorEmptyArchive:
        return "the payload is empty";
    case kTsMiniZipErrorNoEndRecord:
        return "the payload is no zip archive (it has no directory)";
    case kTsMiniZipErrorEntryTruncated:
    case kTsMiniZipErrorBadEntrySignature:
    case kTsMiniZipErrorEntryFieldsTruncated:
    case kTsMiniZipErrorEntryOutOfRange:
        return "the payload's directory is damaged";
    case kTsMiniZipErrorItemNotFound:
        return "the payload has no item of that name";
    case kTsMiniZipErrorBadLocalHeader:
        return "the item's header is damaged";
    case kTsMiniZipErrorDataOutOfRange:
        return "the item's data lies beyond the end of the payload";
    case kTsMiniZipErrorChecksumMismatch:
        return "the item's CRC-32 does not match its data (the payload is damaged)";
    case kTsMiniZipErrorDecompressionFailed:
        return "the item's data does not inflate (the payload is damaged)";
    case kTsMiniZipErrorUnsupportedMethod:
        return "the item is neither stored nor deflated";
    case kTsMiniZipErrorStopped:
        return "stopped: the run is ending";
    }
    return "unknown error";
}

TsMiniZipError TsMiniZipCatch()
{
    return s_minizip_error;
}

bool TsMiniZipOpen(const void *p_data, size_t p_size, TsMiniZip *&r_archive)
{
    TsMiniZip *t_archive;
    if (!TsMemoryNew(t_archive))
        return TsMiniZipThrow(kTsMiniZipErrorOutOfMemory);
    if (p_size == 0)
    {
        FreeArchive(t_archive);
        return TsMiniZipThrow(kTsMiniZipErrorEmptyArchive);
    }
    // Offsets and sizes in the archive are 32-bit: a larger block is not one.
    uint64_t t_end;
    if (uint64_t(p_size) > UINT32_MAX || !FindEndRecord(static_cast<const uint8_t *>(p_data), p_size, t_end))
    {
        FreeArchive(t_archive);
        return TsMiniZipThrow(kTsMiniZipErrorNoEndRecord);
    }
    t_archive->data = static_cast<const uint8_t *>(p_data);
    t_archive->data_size = uint32_t(p_size);
    if (!ReadDirectory(t_archive, t_end))
    {
        FreeArchive(t_archive);
        return false;
    }
    r_archive = t_archive;
    return true;
}

void TsMiniZipClose(TsMiniZip *p_archive)
{
    if (p_archive != nullptr)
        FreeArchive(p_archive);
}

bool TsMiniZipListItems(TsMiniZip *p_archive, TsMiniZipListCallback p_callback, void *p_context)
{
    for (uint32_t i = 0; i < p_archive->item_count; i++)
        if (!p_callback(p_context, p_archive->items[i].name))
            return false;
    return true;
}

bool TsMiniZipDescribeItem(TsMiniZip *p_archive, TsStringRef p_name, TsMiniZipItemInfo &r_info)
{
    const TsMiniZipItem *t_item = nullptr;
    if (!FindItem(p_archive, p_name, t_item))
        return false;
    r_info.checksum = t_item->crc32;
    r_info.compressed_size = t_item->compressed_size;
    r_info.uncompressed_size = t_item->uncompressed_size;
    r_info.attributes = 0;
    return true;
}

bool TsMiniZipExtractItem(TsMiniZip *p_archive, TsStringRef p_name, TsMiniZipExtractCallback p_callback,
                          void *p_context)
{
    const TsMiniZipItem *t_item = nullptr;
    if (!FindItem(p_archive, p_name, t_item))
        return false;
    return ExtractFoundItem(p_archive, *t_item, p_callback, p_context);
}

bool TsMiniZipExtractItemToMemory(TsMiniZip *p_archive, TsStringRef p_name, void *&r_bytes, uint32_t &r_size)
{
    BlockExtraction t_extraction;
    if (!BlockExtractionPrepare(p_archive, p_name, t_extraction))
        return false;
    TsMiniZipError t_error = BlockExtractionFill(t_extraction);
    if (t_error != kTsMiniZipErrorNone)
    {
        TsMemoryDeallocate(t_extraction.block);
        return TsMiniZipThrow(t_error);
    }
    r_bytes = t_extraction.block;
    r_size = t_extraction.item->uncompressed_size;
    return true;
}

bool TsMiniZipExtractItemsToMemory(TsMiniZip *p_archive, TsStringRef p_first, TsStringRef p_second, void *&r_first,
                                   uint32_t &r_first_size, void *&r_second, uint32_t &r_second_size)
{
    BlockExtraction t_first, t_second;
    if (!BlockExtractionPrepare(p_archive, p_first, t_first))
        return false;
    if (!BlockExtractionPrepare(p_archive, p_second, t_second))
    {
        TsMemoryDeallocate(t_first.block);
        return false;
    }
    // The second is inflated on a helper thread while this one inflates the
    // first, when it is worth a thread. The helper blocks every signal, so
    // that they all still reach the main thread, and touches nothing but its
    // own extraction.
    bool t_helped = false;
    pthread_t t_helper;
    if (t_second.item->compression_method == kMethodDeflated && t_second.item->uncompressed_size >= kHelperThreshold &&
        t_first.item->uncompressed_size >= kHelperThreshold)
    {
        pthread_attr_t t_attributes;
        sigset_t t_all, t_kept;
        sigfillset(&t_all);
        if (pthread_attr_init(&t_attributes) == 0)
        {
            pthread_attr_setstacksize(&t_attributes, size_t(256) << 10);
            if (pthread_sigmask(SIG_SETMASK, &t_all, &t_kept) == 0)
            {
                t_helped = pthread_create(&t_helper, &t_attributes, BlockExtractionThread, &t_second) == 0;
                pthread_sigmask(SIG_SETMASK, &t_kept, nullptr);
            }
            pthread_attr_destroy(&t_attributes);
        }
    }
    TsMiniZipError t_first_error = BlockExtractionFill(t_first);
    if (t_helped)
        pthread_join(t_helper, nullptr);
    else
        t_second.error = BlockExtractionFill(t_second);
    TsMiniZipError t_error = t_first_error != kTsMiniZipErrorNone ? t_first_error : t_second.error;
    if (t_error != kTsMiniZipErrorNone)
    {
        TsMemoryDeallocate(t_first.block);
        TsMemoryDeallocate(t_second.block);
        return TsMiniZipThrow(t_error);
    }
    r_first = t_first.block;
    r_first_size = t_first.item->uncompressed_size;
    r_second = t_second.block;
    r_second_size = t_second.item->uncompressed_size;
    return true;
}
