// JPEG: the loader over libjpeg (stream source manager, error manager,
// Adobe and EXIF markers, CMYK conversion, orientation) and the baseline
// writer with its stream destination manager.
//
// This build's screen interface makes no colour transforms, so embedded
// ICC profiles are not applied and not assembled: CMYK data always takes
// the plain conversion.

#include "images/image_codecs.h"
#include "images/image_loader.h"
#include "startup/interface_globals.h"

#include <cstdio>
#include <jerror.h>
#include <jpeglib.h>

#include <csetjmp>
#include <cstring>
#include <new>

// The most the library may allocate for one image, and the most scans a
// progressive file may have: past either the read fails rather than
// taking unbounded memory or time.
static constexpr long kTsJPEGMaxMemory = 1L << 30;
// jpg_Tsprogress compares the running scan number with this, so a file of exactly 1000 scans still
// decodes and the 1001st raises an error.
static constexpr int kTsJPEGMaxScans = 1000;
// Shared by the source buffer and the destination buffer, so both directions move stream data in
// blocks of 4096 bytes.
static constexpr uint32_t kTsJPEGBufferSize = 4096;

// [SECTION] Error manager

struct TsJPEGErrorManager
{
    // Must stay the first member: the library holds only a pointer to this part, and
    // jpg_Tserr_exit casts that pointer back to the whole structure to find jump.
    jpeg_error_mgr base;
    jmp_buf jump;
};

// The library requires that its error exit never returns. This one jumps to the setjmp armed last
// on the same manager, so any function that calls into the library must have armed its own while
// its frame is still live.
static void jpg_Tserr_exit(j_common_ptr p_info)
{
    longjmp(reinterpret_cast<TsJPEGErrorManager *>(p_info->err)->jump, 1);
}

// Warnings and traces are not written to the standard error stream.
static void jpg_Tsoutput_message(j_common_ptr)
{
}

// Must run before the create call of a library object, since creation itself can already raise an
// error.
static void jpg_Tssetup_error(TsJPEGErrorManager &x_error)
{
    // Fills every handler with the library's default, so the two replacements have to come after
    // it.
    jpeg_std_error(&x_error.base);
    x_error.base.error_exit = jpg_Tserr_exit;
    x_error.base.output_message = jpg_Tsoutput_message;
}

// A progressive file of endless scans is refused.
static void jpg_Tsprogress(j_common_ptr p_info)
{
    // The library calls this as work proceeds. The is_decompressor test must come first, because
    // only a decompressor has the scan counter that the cast reaches.
    if (p_info->is_decompressor && reinterpret_cast<j_decompress_ptr>(p_info)->input_scan_number > kTsJPEGMaxScans)
        ERREXIT(p_info, JERR_BAD_SCAN_SCRIPT);
}

// [SECTION] Stream source manager

struct TsJPEGSrcManager
{
    // First member for the same reason as in the error manager: the callbacks cast the library's
    // src pointer to this type.
    jpeg_source_mgr base;
    // Borrowed: TsJPEGFreeSrcManager frees the buffer and the manager but leaves the stream open.
    TsSystemFileHandle *stream;
    JOCTET *buffer; // kTsJPEGBufferSize bytes
};

static void srcmgr_init_source(j_decompress_ptr p_info)
{
    // An empty buffer makes the library call srcmgr_fill_input_buffer for its first byte.
    p_info->src->bytes_in_buffer = 0;
}

static boolean srcmgr_fill_input_buffer(j_decompress_ptr p_info)
{
    TsJPEGSrcManager *t_src = reinterpret_cast<TsJPEGSrcManager *>(p_info->src);
    uint32_t t_count = 0;
    // A short read is normal at the end of the stream. With 100 bytes left, t_count is 100 and the
    // library is told of just those; the next call, which reads none, raises the error.
    IO_stat t_stat = TsS_readall(t_src->buffer, kTsJPEGBufferSize, t_src->stream, t_count);
    // A read that fails or brings nothing ends the image: never stale bytes.
    if (t_stat == IO_ERROR || t_count == 0)
        ERREXIT(p_info, JERR_FILE_READ);
    t_src->base.next_input_byte = t_src->buffer;
    t_src->base.bytes_in_buffer = t_count;
    // TRUE says that data is ready. FALSE would mean suspension, which the callers here do not
    // handle.
    return TRUE;
}

// Used by the library to pass over marker data it does not want. The skip first uses up what is
// buffered and then seeks over the remainder, without reading it.
static void srcmgr_skip_input_data(j_decompress_ptr p_info, long p_count)
{
    if (p_count <= 0)
        return;
    TsJPEGSrcManager *t_src = reinterpret_cast<TsJPEGSrcManager *>(p_info->src);
    // With 1000 bytes buffered and a skip of 5000, 1000 come from the buffer and the seek covers
    // 4000. The buffer is then empty, so the next access refills it from the new position.
    size_t t_from_buffer = size_t(p_count) < t_src->base.bytes_in_buffer ? size_t(p_count) : t_src->base.bytes_in_buffer;
    t_src->base.next_input_byte += t_from_buffer;
    t_src->base.bytes_in_buffer -= t_from_buffer;
    long t_rest = p_count - long(t_from_buffer);
    if (t_rest > 0 && TsS_seek_cur(t_src->stream, t_rest) != IO_NORMAL)
        ERREXIT(p_info, JERR_FILE_READ);
}

static void srcmgr_term_source(j_decompress_ptr)
{
}

// Allocates the manager and its buffer together or not at all: when the buffer fails, the manager
// is freed and r_manager is left as it was.
static bool TsJPEGCreateSrcManager(TsSystemFileHandle *p_stream, TsJPEGSrcManager *&r_manager)
{
    TsJPEGSrcManager *t_manager;
    if (!TsMemoryNew(t_manager))
        return false;
    void *t_buffer;
    if (!TsMemoryAllocate(kTsJPEGBufferSize, t_buffer))
    {
        TsMemoryDelete(t_manager);
        return false;
    }
    t_manager->buffer = static_cast<JOCTET *>(t_buffer);
    t_manager->stream = p_stream;
    t_manager->base.init_source = srcmgr_init_source;
    t_manager->base.fill_input_buffer = srcmgr_fill_input_buffer;
    t_manager->base.skip_input_data = srcmgr_skip_input_data;
    // The library's own recovery for damaged restart markers, which works through the callbacks
    // above.
    t_manager->base.resync_to_restart = jpeg_resync_to_restart;
    t_manager->base.term_source = srcmgr_term_source;
    r_manager = t_manager;
    return true;
}

static void TsJPEGFreeSrcManager(TsJPEGSrcManager *p_manager)
{
    // Null is expected: the loader's destructor runs this even if the header was never read or the
    // manager could not be allocated.
    if (p_manager == nullptr)
        return;
    TsMemoryDeallocate(p_manager->buffer);
    TsMemoryDelete(p_manager);
}

// [SECTION] Markers

static uint32_t exif_read16(const uint8_t *p, bool p_big)
{
    // The bytes 00 2A give 42 when p_big is set, and 2A 00 give 42 when it is not. The caller must
    // have checked that two bytes are there.
    return p_big ? uint32_t(p[0]) << 8 | p[1] : uint32_t(p[1]) << 8 | p[0];
}

// Built from two 16-bit halves: the half at p is the high one in big-endian data and the low one
// otherwise.
static uint32_t exif_read32(const uint8_t *p, bool p_big)
{
    return p_big ? exif_read16(p, true) << 16 | exif_read16(p + 2, true) : exif_read16(p + 2, false) << 16 | exif_read16(p, false);
}

// The orientation tag (274) of the first directory of an EXIF block; 0 when
// any check fails. Every offset is checked against the block before it is read.
static uint32_t jpeg_exif_orientation(const uint8_t *p_data, uint32_t p_length)
{
    // 14 is the six-byte signature plus the eight-byte TIFF header, so the fixed reads at t_tiff
    // up to byte 7 stay inside the block.
    if (p_length < 14 || memcmp(p_data, "Exif\0\0", 6) != 0)
        return 0;
    // Offsets within the block count from the TIFF header and not from the signature, hence the
    // separate base and length.
    const uint8_t *t_tiff = p_data + 6;
    uint64_t t_tiff_length = p_length - 6;
    bool t_big;
    if (memcmp(t_tiff, "MM", 2) == 0)
        t_big = true;
    else if (memcmp(t_tiff, "II", 2) == 0)
        t_big = false;
    else
        return 0;
    if (exif_read16(t_tiff + 2, t_big) != 42)
        return 0;
    // Held in 64 bits so that adding to an offset near 0xFFFFFFFF cannot wrap round and pass the
    // checks below.
    uint64_t t_offset = exif_read32(t_tiff + 4, t_big);
    if (t_offset + 2 > t_tiff_length)
        return 0;
    uint64_t t_count = exif_read16(t_tiff + t_offset, t_big);
    // A directory is a two-byte count followed by 12-byte entries. At offset 8 with 3 entries it
    // ends at 8 + 2 + 36 = 46, which must not exceed the TIFF length; after this the loop needs no
    // checks of its own.
    if (t_count < 1 || t_offset + 2 + 12 * t_count > t_tiff_length)
        return 0;
    for (uint64_t i = 0; i < t_count; i++)
    {
        const uint8_t *t_entry = t_tiff + t_offset + 2 + 12 * i;
        // The value field starts 8 bytes into an entry, and a 16-bit value occupies its first two
        // bytes in either byte order. The number is returned unranged; bitmap_apply_orientation
        // ignores what it does not know.
        if (exif_read16(t_entry, t_big) == 274)
            return exif_read16(t_entry + 8, t_big);
    }
    return 0;
}

// [SECTION] Orientation

static void bitmap_mirror_horizontal(TsImageBitmap *p_bitmap)
{
    // Swaps pixels in place, row by row. Halving the width leaves the middle pixel of an odd row
    // where it is.
    for (uint32_t y = 0; y < p_bitmap->height; y++)
    {
        uint32_t *t_row = reinterpret_cast<uint32_t *>(reinterpret_cast<uint8_t *>(p_bitmap->pixels) + size_t(y) * p_bitmap->stride);
        for (uint32_t x = 0; x < p_bitmap->width / 2; x++)
        {
            uint32_t t_pixel = t_row[x];
            t_row[x] = t_row[p_bitmap->width - 1 - x];
            t_row[p_bitmap->width - 1 - x] = t_pixel;
        }
    }
}

static void bitmap_mirror_vertical(TsImageBitmap *p_bitmap)
{
    uint8_t *t_pixels = reinterpret_cast<uint8_t *>(p_bitmap->pixels);
    // Exchanges the top and bottom rows moving inwards; with an odd height the middle row stays
    // put. No second block is needed, so this cannot fail.
    for (uint32_t y = 0; y < p_bitmap->height / 2; y++)
    {
        uint32_t *t_top = reinterpret_cast<uint32_t *>(t_pixels + size_t(y) * p_bitmap->stride);
        uint32_t *t_bottom = reinterpret_cast<uint32_t *>(t_pixels + size_t(p_bitmap->height - 1 - y) * p_bitmap->stride);
        for (uint32_t x = 0; x < p_bitmap->width; x++)
        {
            uint32_t t_pixel = t_top[x];
            t_top[x] = t_bottom[x];
            t_bottom[x] = t_pixel;
        }
    }
}

// Pixel (x, y) becomes (y, x); the bitmap keeps its orientation when the
// new block cannot be had.
static void bitmap_transpose(TsImageBitmap *p_bitmap)
{
    void *t_block;
    // Width and height trade places, so the result cannot be built in place unless the image is
    // square; a new block is used for every size.
    if (!TsMemoryAllocate(size_t(p_bitmap->width) * p_bitmap->height * 4, t_block))
        return;
    uint32_t *t_new = static_cast<uint32_t *>(t_block);
    uint32_t t_new_width = p_bitmap->height;
    for (uint32_t y = 0; y < p_bitmap->height; y++)
    {
        const uint32_t *t_row = reinterpret_cast<const uint32_t *>(reinterpret_cast<uint8_t *>(p_bitmap->pixels) + size_t(y) * p_bitmap->stride);
        // In a 3 by 2 bitmap the new rows are 2 pixels wide, and pixel (2, 1) goes to index 2 × 2
        // + 1 = 5, the last of the six.
        for (uint32_t x = 0; x < p_bitmap->width; x++)
            t_new[size_t(x) * t_new_width + y] = t_row[x];
    }
    // The old pixels are freed only once the copy is complete. The bitmap then owns the new block,
    // whose rows are packed without padding, so the stride must change along with the dimensions.
    TsMemoryDeallocate(p_bitmap->pixels);
    p_bitmap->pixels = t_new;
    p_bitmap->height = p_bitmap->width;
    p_bitmap->width = t_new_width;
    p_bitmap->stride = t_new_width * 4;
}

// Builds the eight EXIF orientations from two mirrors and a transpose. 0, 1 and values above 8
// leave the bitmap alone; 5 to 8 include the transpose, matching the swapped size that LoadHeader
// reports for them.
static void bitmap_apply_orientation(TsImageBitmap *p_bitmap, uint32_t p_orientation)
{
    switch (p_orientation)
    {
    case 2:
        bitmap_mirror_horizontal(p_bitmap);
        break;
    case 3:
        bitmap_mirror_horizontal(p_bitmap);
        bitmap_mirror_vertical(p_bitmap);
        break;
    case 4:
        bitmap_mirror_vertical(p_bitmap);
        break;
    case 5:
        bitmap_transpose(p_bitmap);
        break;
    // Mirroring vertically takes (x, y) to (x, height - 1 - y), and the transpose makes that
    // (height - 1 - y, x): a quarter turn clockwise. The order matters, as transposing first would
    // turn the image the other way.
    case 6:
        bitmap_mirror_vertical(p_bitmap);
        bitmap_transpose(p_bitmap);
        break;
    case 7:
        bitmap_mirror_horizontal(p_bitmap);
        bitmap_mirror_vertical(p_bitmap);
        bitmap_transpose(p_bitmap);
        break;
    case 8:
        bitmap_mirror_horizontal(p_bitmap);
        bitmap_transpose(p_bitmap);
        break;
    default:
        break;
    }
}

// [SECTION] Loader

class TsJPEGImageLoader : public TsImageLoader
{
public:
    explicit TsJPEGImageLoader(TsSystemFileHandle *p_stream) : TsImageLoader(p_stream) {}
    ~TsJPEGImageLoader() override
    {
        // The library object may be destroyed only after it has been created. Partly finished work
        // from LoadHeader or DecodeFrames is also cleaned up here, since destroying the object
        // releases all memory the library took for it.
        if (m_created)
            jpeg_destroy_decompress(&m_info);
        TsJPEGFreeSrcManager(m_src);
    }
    TsImageLoaderFormat GetFormat() override { return kTsImageFormatJPEG; }

protected:
    bool LoadHeader(uint32_t &r_width, uint32_t &r_height, uint32_t &r_xhot, uint32_t &r_yhot, TsStringRef &r_name, uint32_t &r_frame_count) override;
    // A decode that failed has consumed the stream: asked again, it fails
    // at once rather than decoding from wherever the stream was left.
    bool LoadFrames(TsBitmapFrame *&r_frames, uint32_t &r_count) override
    {
        if (m_decode_failed)
            return false;
        m_decode_failed = !DecodeFrames(r_frames, r_count);
        return !m_decode_failed;
    }
    // Continues on the object that LoadHeader left with its header read, so it depends on that
    // call having succeeded. r_frames and r_count are set only on success.
    bool DecodeFrames(TsBitmapFrame *&r_frames, uint32_t &r_count);

private:
    bool m_decode_failed = false;
    // Kept between LoadHeader and DecodeFrames. It holds pointers to m_error, m_progress and the
    // base of m_src, which must therefore live as long as it does.
    jpeg_decompress_struct m_info;
    TsJPEGErrorManager m_error;
    jpeg_progress_mgr m_progress;
    bool m_created = false;
    TsJPEGSrcManager *m_src = nullptr;
    // As found in the EXIF block, or 0 when there is none; used for the reported size and again
    // after decoding.
    uint32_t m_orientation = 0;
    // Set when a CMYK file carries an Adobe marker, whose samples are taken as complemented.
    bool m_adobe = false;
};

bool TsJPEGImageLoader::LoadHeader(uint32_t &r_width, uint32_t &r_height, uint32_t &r_xhot, uint32_t &r_yhot, TsStringRef &r_name, uint32_t &r_frame_count)
{
    jpg_Tssetup_error(m_error);
    m_info.err = &m_error.base;
    // Any library error below lands here. Nothing is released at this point, because the
    // destructor handles whatever had been set up.
    if (setjmp(m_error.jump))
        return false;
    // Creation clears the structure apart from its error pointer, so the memory limit, progress
    // monitor and source have to be set afterwards.
    jpeg_CreateDecompress(&m_info, JPEG_LIB_VERSION, sizeof(jpeg_decompress_struct));
    m_created = true;
    m_info.mem->max_memory_to_use = kTsJPEGMaxMemory;
    m_progress.progress_monitor = jpg_Tsprogress;
    m_info.progress = &m_progress;
    if (!TsJPEGCreateSrcManager(m_stream, m_src))
        return false;
    m_info.src = &m_src->base;
    // Markers are kept only if asked for before the header is read; otherwise both marker loops
    // below would find an empty list.
    jpeg_save_markers(&m_info, JPEG_APP0 + 14, 256);
    jpeg_save_markers(&m_info, JPEG_APP0 + 1, 0xFFFF);
    // TRUE demands an actual image: a stream holding only tables raises an error instead of
    // returning.
    jpeg_read_header(&m_info, TRUE);

    // The library can turn YCCK into CMYK but not into BGRA, so both four-channel kinds are
    // decoded to CMYK and converted by DecodeFrames.
    if (m_info.jpeg_color_space == JCS_CMYK || m_info.jpeg_color_space == JCS_YCCK)
    {
        m_info.out_color_space = JCS_CMYK;
        for (jpeg_saved_marker_ptr t_marker = m_info.marker_list; t_marker != nullptr; t_marker = t_marker->next)
            if (t_marker->marker == JPEG_APP0 + 14 && t_marker->data_length >= 12 && memcmp(t_marker->data, "Adobe", 5) == 0)
                m_adobe = true;
    }
    else
        // Blue, green, red and an opaque alpha byte: the bitmap's own layout,
        // so that rows decode in place.
        m_info.out_color_space = JCS_EXT_BGRA;
    // Gives the output size without starting the decompression, so that the header can be reported
    // first.
    jpeg_calc_output_dimensions(&m_info);

    // Only the first APP1 marker is looked at.
    for (jpeg_saved_marker_ptr t_marker = m_info.marker_list; t_marker != nullptr; t_marker = t_marker->next)
        if (t_marker->marker == JPEG_APP0 + 1)
        {
            m_orientation = jpeg_exif_orientation(t_marker->data, t_marker->data_length);
            break;
        }

    // Orientations 5 to 8 transpose the pixels. A file stored as 4000 by 3000 with orientation 6
    // is reported as 3000 by 4000, the size the bitmap has once DecodeFrames is done.
    bool t_swap = m_orientation >= 5 && m_orientation <= 8;
    r_width = t_swap ? m_info.output_height : m_info.output_width;
    r_height = t_swap ? m_info.output_width : m_info.output_height;
    r_xhot = 0;
    r_yhot = 0;
    r_name = TsValueRetain(kTsEmptyString);
    r_frame_count = 1;
    return true;
}

bool TsJPEGImageLoader::DecodeFrames(TsBitmapFrame *&r_frames, uint32_t &r_count)
{
    // Both pointers change after setjmp and are read after a jump back; without volatile their
    // values would then be indeterminate.
    TsBitmapFrame *volatile t_frame = nullptr;
    uint8_t *volatile t_row_buffer = nullptr;
    // Armed afresh because the jump point set in LoadHeader died when that function returned.
    if (setjmp(m_error.jump))
    {
        // The frame is in place before the first library call, so it exists whenever this runs;
        // the row buffer may still be null.
        TsImageFreeFrames(t_frame, 1);
        TsMemoryDeallocate(t_row_buffer);
        return false;
    }
    // The bitmap first: a size beyond what a bitmap may hold fails before the
    // library allocates for it.
    TsBitmapFrame *t_new_frame;
    if (!TsMemoryNewArray(1, t_new_frame))
        return false;
    t_frame = t_new_frame;
    // Uses the stored size, not the swapped one, since rows arrive in stored order and the
    // orientation is applied at the end.
    if (!TsImageBitmapCreate(m_info.output_width, m_info.output_height, t_new_frame->image))
    {
        TsImageFreeFrames(t_frame, 1);
        return false;
    }
    TsImageBitmap *t_bitmap = t_new_frame->image;
    jpeg_start_decompress(&m_info);
    bool t_cmyk = m_info.out_color_space == JCS_CMYK;
    if (t_cmyk)
    {
        void *t_block;
        // One row of four-byte CMYK samples; this output cannot be written to the bitmap directly.
        if (!TsMemoryAllocate(size_t(m_info.output_width) * m_info.output_components, t_block))
        {
            TsImageFreeFrames(t_frame, 1);
            return false;
        }
        t_row_buffer = static_cast<uint8_t *>(t_block);
    }
    while (m_info.output_scanline < m_info.output_height)
    {
        // The library advances output_scanline as it delivers rows, so the loop needs no counter
        // and copes with calls that return fewer rows than were asked for.
        uint32_t y = m_info.output_scanline;
        uint32_t *t_row = reinterpret_cast<uint32_t *>(reinterpret_cast<uint8_t *>(t_bitmap->pixels) + size_t(y) * t_bitmap->stride);
        if (!t_cmyk)
        {
            // Several rows a call straight into the bitmap: the library hands
            // out as many as one pass of its upsampler makes.
            JSAMPROW t_rows[16];
            // Keeps the row pointers inside the bitmap: at row 96 of 100 only 4 are offered.
            uint32_t t_wanted = m_info.output_height - y < 16 ? m_info.output_height - y : 16;
            for (uint32_t i = 0; i < t_wanted; i++)
                t_rows[i] = reinterpret_cast<JSAMPROW>(t_row) + size_t(i) * t_bitmap->stride;
            jpeg_read_scanlines(&m_info, t_rows, t_wanted);
            continue;
        }
        JSAMPROW t_sample_row = t_row_buffer;
        jpeg_read_scanlines(&m_info, &t_sample_row, 1);
        // C in bits 0-7, M 8-15, Y 16-23, K 24-31, complemented for Adobe
        // files; then k = 255 − K and each channel (255 − C) × k / 255.
        const uint8_t *t_in = t_row_buffer;
        uint32_t t_flip = m_adobe ? 0xFF : 0;
        for (uint32_t x = 0; x < m_info.output_width; x++, t_in += 4)
        {
            // In an Adobe file the samples 255, 128, 0, 255 become c = 0, m = 127, ye = 255 and k
            // = 255, giving red 255, green 128, blue 0 and the pixel 0xFFFF8000.
            uint32_t c = t_in[0] ^ t_flip, m = t_in[1] ^ t_flip, ye = t_in[2] ^ t_flip, k = 255 - (t_in[3] ^ t_flip);
            uint32_t t_red = (255 - c) * k / 255, t_green = (255 - m) * k / 255, t_blue = (255 - ye) * k / 255;
            t_row[x] = 0xFF000000 | t_red << 16 | t_green << 8 | t_blue;
        }
    }
    // Requires that all rows have been read. It can still raise an error, so the row buffer stays
    // reachable until it returns.
    jpeg_finish_decompress(&m_info);
    TsMemoryDeallocate(t_row_buffer);
    t_row_buffer = nullptr;
    // Runs last because a transpose replaces the pixel block and dimensions that the row loop
    // relies on.
    bitmap_apply_orientation(t_bitmap, m_orientation);
    // Ownership of the frame passes to the caller.
    r_frames = t_frame;
    r_count = 1;
    return true;
}

// Reads nothing from the stream; a bad file shows up only when the header is loaded.
bool TsImageLoaderCreateForJPEGStream(TsSystemFileHandle *p_stream, TsImageLoader *&r_loader)
{
    r_loader = new (std::nothrow) TsJPEGImageLoader(p_stream);
    return r_loader != nullptr;
}

// [SECTION] Stream destination manager and writer

struct TsJPEGDestManager
{
    // First member, so that the callbacks can cast the library's dest pointer to the whole
    // structure.
    jpeg_destination_mgr base;
    TsSystemFileHandle *stream;
    // Bytes handed to the stream so far, not those still waiting in the buffer.
    uint32_t byte_count;
    JOCTET buffer[kTsJPEGBufferSize];
};

static void destmgr_init_destination(j_compress_ptr p_info)
{
    TsJPEGDestManager *t_dest = reinterpret_cast<TsJPEGDestManager *>(p_info->dest);
    t_dest->base.next_output_byte = t_dest->buffer;
    t_dest->base.free_in_buffer = kTsJPEGBufferSize;
}

static boolean destmgr_empty_output_buffer(j_compress_ptr p_info)
{
    TsJPEGDestManager *t_dest = reinterpret_cast<TsJPEGDestManager *>(p_info->dest);
    // The library calls this when the buffer is full and expects all of it to be written, whatever
    // free_in_buffer says at that moment.
    if (TsS_write(t_dest->buffer, 1, kTsJPEGBufferSize, t_dest->stream) != IO_NORMAL)
        ERREXIT(p_info, JERR_FILE_WRITE);
    t_dest->byte_count += kTsJPEGBufferSize;
    t_dest->base.next_output_byte = t_dest->buffer;
    t_dest->base.free_in_buffer = kTsJPEGBufferSize;
    return TRUE;
}

static void destmgr_term_destination(j_compress_ptr p_info)
{
    TsJPEGDestManager *t_dest = reinterpret_cast<TsJPEGDestManager *>(p_info->dest);
    // The last block is usually partial: with 1000 bytes still free, 3096 are written. The library
    // calls this from jpeg_finish_compress.
    uint32_t t_count = kTsJPEGBufferSize - uint32_t(t_dest->base.free_in_buffer);
    if (t_count == 0)
        return;
    if (TsS_write(t_dest->buffer, 1, t_count, t_dest->stream) != IO_NORMAL)
        ERREXIT(p_info, JERR_FILE_WRITE);
    t_dest->byte_count += t_count;
}

// Compresses the bitmap row by row into the stream. r_bytes_written is set only on success; after
// a failure the stream may already hold some full buffers.
bool TsImageEncodeJPEG(const TsImageBitmap *p_bitmap, const TsImageMetadata *p_metadata, TsSystemFileHandle *p_stream, uint32_t &r_bytes_written)
{
    TsJPEGDestManager *t_dest;
    if (!TsMemoryNew(t_dest))
        return false;
    t_dest->stream = p_stream;
    t_dest->base.init_destination = destmgr_init_destination;
    t_dest->base.empty_output_buffer = destmgr_empty_output_buffer;
    t_dest->base.term_destination = destmgr_term_destination;

    jpeg_compress_struct t_info;
    TsJPEGErrorManager t_error;
    jpg_Tssetup_error(t_error);
    t_info.err = &t_error.base;
    // Volatile because it changes after setjmp and is read on both the normal path and the error
    // path.
    volatile bool t_success = false;
    if (setjmp(t_error.jump) == 0)
    {
        jpeg_CreateCompress(&t_info, JPEG_LIB_VERSION, sizeof(jpeg_compress_struct));
        t_info.dest = &t_dest->base;
        t_info.image_width = p_bitmap->width;
        t_info.image_height = p_bitmap->height;
        // The bitmap's rows as they are: blue, green, red and an ignored byte
        // give the same coefficients as red, green, blue rows.
        t_info.input_components = 4;
        // Must be set before jpeg_set_defaults, which chooses the file's colour space from it.
        t_info.in_color_space = JCS_EXT_BGRX;
        jpeg_set_defaults(&t_info);
        // TRUE limits the quantisation values to what baseline decoders accept. It follows the
        // defaults, which would otherwise overwrite the tables.
        jpeg_set_quality(&t_info, Tsjpegquality, TRUE);
        if (p_metadata != nullptr && (p_metadata->flags & kTsImageMetadataHasDensity) != 0)
        {
            double t_density = p_metadata->density;
            // The range test keeps the conversion to an integer defined and also turns a NaN into
            // 0. A result of 0 keeps the library's default density.
            uint16_t t_dots = t_density >= 1.0 && t_density < 4294967296.0 ? uint16_t(uint32_t(t_density)) : 0;
            if (t_dots != 0)
            {
                // Unit 1 means dots per inch.
                t_info.density_unit = 1;
                t_info.X_density = t_dots;
                t_info.Y_density = t_dots;
            }
        }
        jpeg_start_compress(&t_info, TRUE);
        while (t_info.next_scanline < t_info.image_height)
        {
            JSAMPROW t_row = reinterpret_cast<JSAMPROW>(p_bitmap->pixels) + size_t(t_info.next_scanline) * p_bitmap->stride;
            jpeg_write_scanlines(&t_info, &t_row, 1);
        }
        jpeg_finish_compress(&t_info);
        // Reached only after jpeg_finish_compress has flushed the last buffer, so a failed final
        // write counts as a failure too.
        t_success = true;
    }
    // Both paths meet here. The byte count is then copied out before the manager that holds it is
    // deleted.
    jpeg_destroy_compress(&t_info);
    uint32_t t_count = t_dest->byte_count;
    TsMemoryDelete(t_dest);
    if (!t_success)
        return false;
    r_bytes_written = t_count;
    return true;
}

// [SECTION] Size of JPEG data in memory

static void memsrc_init_source(j_decompress_ptr)
{
}

// The whole data is the one buffer: asking for more is an error.
static boolean memsrc_fill_input_buffer(j_decompress_ptr p_info)
{
    // Does not return: it jumps to the setjmp in TsImageValidateJpeg. The return only satisfies
    // the signature.
    ERREXIT(p_info, JERR_INPUT_EOF);
    return FALSE;
}

static void memsrc_skip_input_data(j_decompress_ptr p_info, long p_count)
{
    if (p_count <= 0)
        return;
    // The comparison is made unsigned, which is sound because negative counts have already gone.
    // Unlike the stream version there is nothing to seek in, so a skip beyond the data is an
    // error.
    if (size_t(p_count) > p_info->src->bytes_in_buffer)
        ERREXIT(p_info, JERR_INPUT_EOF);
    p_info->src->next_input_byte += p_count;
    p_info->src->bytes_in_buffer -= size_t(p_count);
}

static void memsrc_term_source(j_decompress_ptr)
{
}

// Reads the header alone and decodes no pixels. The size is the stored one, with no EXIF
// orientation applied, and the results are written only on success.
bool TsImageValidateJpeg(const void *p_data, uint32_t p_length, uint16_t &r_width, uint16_t &r_height)
{
    jpeg_decompress_struct t_info;
    TsJPEGErrorManager t_error;
    jpeg_source_mgr t_source;
    jpg_Tssetup_error(t_error);
    t_info.err = &t_error.base;
    // Tells the error path whether there is an object to destroy; volatile since it changes after
    // setjmp.
    volatile bool t_created = false;
    if (setjmp(t_error.jump))
    {
        if (t_created)
            jpeg_destroy_decompress(&t_info);
        return false;
    }
    jpeg_CreateDecompress(&t_info, JPEG_LIB_VERSION, sizeof(jpeg_decompress_struct));
    t_created = true;
    t_info.mem->max_memory_to_use = kTsJPEGMaxMemory;
    t_source.next_input_byte = static_cast<const JOCTET *>(p_data);
    t_source.bytes_in_buffer = p_length;
    t_source.init_source = memsrc_init_source;
    t_source.fill_input_buffer = memsrc_fill_input_buffer;
    t_source.skip_input_data = memsrc_skip_input_data;
    t_source.resync_to_restart = jpeg_resync_to_restart;
    t_source.term_source = memsrc_term_source;
    t_info.src = &t_source;
    jpeg_read_header(&t_info, TRUE);
    t_info.out_color_space = JCS_RGB;
    jpeg_calc_output_dimensions(&t_info);
    uint32_t t_width = t_info.output_width, t_height = t_info.output_height;
    jpeg_destroy_decompress(&t_info);
    // Tested before narrowing, so that a larger size is refused instead of being cut to 16 bits.
    if (t_width > 0xFFFF || t_height > 0xFFFF)
        return false;
    r_width = uint16_t(t_width);
    r_height = uint16_t(t_height);
    return true;
}
