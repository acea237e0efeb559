// The payload archive reader over the caller's bytes: the end record found
// from the back, the central directory read into an item list, items
// inflated through one 64 KiB buffer. Every offset, length and count read
// from the archive is checked against the bytes that are there, in 64-bit
// arithmetic, before it is used.

#include "startup/mini_zip.h"

#include <zlib.h>

#include <cstring>

namespace
{

constexpr uint32_t kEndRecordSignature = 0x06054b50;
constexpr uint32_t kEntrySignature = 0x02014b50;
constexpr uint32_t kLocalHeaderSignature = 0x04034b50;
constexpr uint64_t kEndRecordSize = 22;
constexpr uint64_t kEntrySize = 46;
constexpr uint64_t kLocalHeaderSize = 30;
// An end record is believed only when its entry count would fit its
// directory at this many bytes an entry.
constexpr uint64_t kEntrySizeEstimate = 48;
constexpr uint32_t kInflateChunk = 65536;
// Deflate cannot expand by more than 1032 to 1 (a 258-byte match in two
// bits); an item claiming more than that of its compressed bytes is refused
// before a block of its size is allocated.
constexpr uint64_t kDeflateMaxRatio = 1032;
constexpr uint64_t kDeflateSlack = 4096;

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
        if (!TsStringCreateWithNativeChars(t_entry + kEntrySize, uindex_t(t_name_length), t_item.name))
            return TsMiniZipThrow(kTsMiniZipErrorOutOfMemory);
        x_archive->items[x_archive->item_count++] = t_item;
        q += t_entry_length;
    }
    return true;
}

// The first item named [p_name], caselessly.
bool FindItem(TsMiniZip *p_archive, TsStringRef p_name, const TsMiniZipItem *&r_item)
{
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

struct MemorySink
{
    uint8_t *block;
    uint32_t size;
};

bool MemorySinkAppend(void *p_context, const void *p_bytes, uint32_t p_length, uint32_t p_offset, uint32_t p_total)
{
    MemorySink *t_sink = static_cast<MemorySink *>(p_context);
    if (uint64_t(p_offset) + p_length > t_sink->size)
        return false;
    if (p_length != 0)
        memcpy(t_sink->block + p_offset, p_bytes, p_length);
    return true;
}

} // namespace

bool TsMiniZipThrow(TsMiniZipError p_error)
{
    s_minizip_error = p_error;
    return false;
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
    const TsMiniZipItem *t_item = nullptr;
    if (!FindItem(p_archive, p_name, t_item))
        return false;
    // The block's size comes from the archive: it must be one the item's
    // data can fill before it is allocated.
    const uint8_t *t_data;
    if (!LocateItemData(p_archive, *t_item, t_data))
        return false;

    MemorySink t_sink;
    t_sink.size = t_item->uncompressed_size;
    void *t_block;
    if (!TsMemoryAllocate(t_sink.size, t_block))
        return TsMiniZipThrow(kTsMiniZipErrorOutOfMemory);
    t_sink.block = static_cast<uint8_t *>(t_block);
    if (!ExtractFoundItem(p_archive, *t_item, MemorySinkAppend, &t_sink))
    {
        TsMemoryDeallocate(t_block);
        return false;
    }
    r_bytes = t_block;
    r_size = t_sink.size;
    return true;
}
