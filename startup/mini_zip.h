// The payload archive reader: a zip archive that lies whole in memory, its
// items listed, described and extracted chunk by chunk with their CRC-32
// checked. Stored and raw-deflate items only; no writing, no multi-disk
// archives, no data descriptors (sizes and checksums come from the central
// directory).

#ifndef TS_STARTUP_MINI_ZIP_H
#define TS_STARTUP_MINI_ZIP_H

#include "foundation/foundation.h"

#include <cstddef>
#include <cstdint>

// Why the last archive operation failed; one process-wide code, kept until
// another failure replaces it.
enum TsMiniZipError : uint32_t
{
    kTsMiniZipErrorNone = 0,
    kTsMiniZipErrorOutOfMemory = 1,
    kTsMiniZipErrorEmptyArchive = 2,           // the block has size 0
    kTsMiniZipErrorNoEndRecord = 3,            // no acceptable end-of-central-directory record
    kTsMiniZipErrorEntryTruncated = 4,         // an entry's fixed part passes the end record
    kTsMiniZipErrorBadEntrySignature = 5,
    kTsMiniZipErrorEntryFieldsTruncated = 6,   // name, extra field or comment passes the end record
    kTsMiniZipErrorEntryOutOfRange = 7,        // local header offset or compressed size past the directory
    kTsMiniZipErrorItemNotFound = 8,
    kTsMiniZipErrorBadLocalHeader = 9,         // bad signature, or the header does not fit
    kTsMiniZipErrorDataOutOfRange = 10,        // the item's data does not lie within the archive
    kTsMiniZipErrorChecksumMismatch = 11,
    kTsMiniZipErrorDecompressionFailed = 12,   // zlib failed, or the stream's length is not the item's
    kTsMiniZipErrorUnsupportedMethod = 13,     // neither stored nor deflated
    kTsMiniZipErrorStopped = 14,               // the run is being ended: the extraction stopped between chunks
};

// One central-directory entry, in directory order.
struct TsMiniZipItem
{
    TsStringRef name;             // the entry's name bytes: UTF-8 when its flag bit 11 says so, else native text
    uint32_t compression_method;  // the entry's 16-bit method: 0 stored, 8 deflated
    uint32_t crc32;
    uint32_t compressed_size;
    uint32_t uncompressed_size;
    uint32_t local_header_offset;
};

// An open archive; owned by the caller of TsMiniZipOpen, freed by TsMiniZipClose.
struct TsMiniZip
{
    const uint8_t *data;  // the archive bytes, the caller's
    uint32_t data_size;
    uint32_t item_count;
    TsMiniZipItem *items; // room for the end record's total entry count
};

// What TsMiniZipDescribeItem answers.
struct TsMiniZipItemInfo
{
    uint32_t checksum;
    uint32_t compressed_size;
    uint32_t uncompressed_size;
    uint32_t attributes; // always 0
};

// Called once for each item name in directory order; false stops the listing.
typedef bool (*TsMiniZipListCallback)(void *p_context, TsStringRef p_item_name);
// Receives [p_length] uncompressed bytes of an item; [p_offset] counts the
// bytes delivered before them, [p_total] is the item's uncompressed size.
// False stops the extraction.
typedef bool (*TsMiniZipExtractCallback)(void *p_context, const void *p_bytes, uint32_t p_length, uint32_t p_offset, uint32_t p_total);

// Reads the central directory of the [p_size] bytes at [p_data] into a new
// archive [r_archive]. The bytes are not copied: they must outlive the
// archive. Nothing is handed back on failure.
bool TsMiniZipOpen(const void *p_data, size_t p_size, TsMiniZip *&r_archive);
// Frees [p_archive] (its names and item array, not the bytes); null is ignored.
void TsMiniZipClose(TsMiniZip *p_archive);

// Calls [p_callback] with [p_context] for every item; false as soon as the
// callback answers false.
bool TsMiniZipListItems(TsMiniZip *p_archive, TsMiniZipListCallback p_callback, void *p_context);
// The sizes and checksum of the item named [p_name]: the first named so
// exactly, else the first named so caselessly (as every lookup below).
bool TsMiniZipDescribeItem(TsMiniZip *p_archive, TsStringRef p_name, TsMiniZipItemInfo &r_info);
// Delivers the uncompressed bytes of the item named [p_name] to [p_callback]
// in chunks of at most 64 KiB, then checks their CRC-32. A sink that has had
// chunks is not told to undo them when the extraction fails later. Between
// chunks it stops (kTsMiniZipErrorStopped) when TsMiniZipStopRequested.
bool TsMiniZipExtractItem(TsMiniZip *p_archive, TsStringRef p_name, TsMiniZipExtractCallback p_callback, void *p_context);
// The whole item named [p_name] in a new block [r_bytes] of [r_size] bytes,
// freed by the caller with TsMemoryDeallocate. The item is inflated straight
// into the block; between stretches it stops (kTsMiniZipErrorStopped) when
// TsMiniZipStopRequested.
bool TsMiniZipExtractItemToMemory(TsMiniZip *p_archive, TsStringRef p_name, void *&r_bytes, uint32_t &r_size);

// True when the run is being ended (a termination signal waits for the main
// loop) or the running script is being aborted: long payload work stops
// between blocks.
bool TsMiniZipStopRequested();

// The two items named [p_first] and [p_second] in new blocks, as
// TsMiniZipExtractItemToMemory gives each; when both are large the second is
// inflated on a helper thread while the first is. On failure neither block
// is handed back and the first failure met is recorded.
bool TsMiniZipExtractItemsToMemory(TsMiniZip *p_archive, TsStringRef p_first, TsStringRef p_second, void *&r_first,
                                   uint32_t &r_first_size, void *&r_second, uint32_t &r_second_size);

// Records [p_error] as the last failure and answers false.
bool TsMiniZipThrow(TsMiniZipError p_error);
// The last failure recorded (not cleared by success).
TsMiniZipError TsMiniZipCatch();
// What [p_error] means, in a few words for a script's result; null for
// kTsMiniZipErrorNone.
const char *TsMiniZipDescribeError(TsMiniZipError p_error);

#endif
