// Shared helpers of the codec, scaling and run-length tests: bitmaps from
// pixel lists, memory streams, and the independent PIL peer (pil_peer.py
// under Debian's /usr/bin/python3) that decodes, writes and resizes images.

#ifndef TS_TESTS_IMAGES_IMAGE_PEER_H
#define TS_TESTS_IMAGES_IMAGE_PEER_H

#include "images/image_bitmap.h"
#include "system/system.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>
#include <vector>

namespace image_peer
{

// Holds sole ownership of one bitmap and frees it at scope end. Copying is deleted because two
// holders would free the same bitmap twice. Don't free a bitmap that has been handed to a holder.
struct Bitmap
{
    TsImageBitmap *bitmap = nullptr;
    Bitmap() = default;
    explicit Bitmap(TsImageBitmap *p_bitmap) : bitmap(p_bitmap) {}
    Bitmap(const Bitmap &) = delete;
    Bitmap &operator=(const Bitmap &) = delete;
    ~Bitmap() { TsImageFreeBitmap(bitmap); }
    TsImageBitmap *operator->() const { return bitmap; }
    // The stride counts bytes and a pixel takes four, so stride / 4 is the step from row to row in
    // pixels, padding included. Nothing checks the range: x and y must lie inside the bitmap.
    uint32_t At(uint32_t x, uint32_t y) const { return bitmap->pixels[size_t(y) * (bitmap->stride / 4) + x]; }
};

// Takes tightly packed rows of w * 4 bytes, so the list must hold at least w * h values, each
// 0xAARRGGBB. The caller owns the result, usually by putting it straight into a Bitmap.
inline TsImageBitmap *Make(uint32_t w, uint32_t h, const std::vector<uint32_t> &pixels)
{
    TsImageBitmap *b = nullptr;
    EXPECT_TRUE(TsImageBitmapCreateWithPixels(pixels.data(), w * 4, w, h, b));
    // EXPECT_TRUE records a failure but doesn't stop the function, so b can still be null here.
    if (b != nullptr)
        TsImageBitmapCheckTransparency(b);
    return b;
}

// Copies row by row and leaves out any padding at the row ends, so the result compares directly
// with the packed list given to Make.
inline std::vector<uint32_t> Pixels(const TsImageBitmap *b)
{
    std::vector<uint32_t> t_out;
    for (uint32_t y = 0; y < b->height; y++)
        for (uint32_t x = 0; x < b->width; x++)
            t_out.push_back(b->pixels[size_t(y) * (b->stride / 4) + x]);
    return t_out;
}

// A smooth test picture: low-frequency waves in each channel.
inline std::vector<uint32_t> SmoothPicture(uint32_t w, uint32_t h, bool p_alpha = false)
{
    std::vector<uint32_t> t_pixels;
    for (uint32_t y = 0; y < h; y++)
        for (uint32_t x = 0; x < w; x++)
        {
            // The wave runs from 0 to 255, so the truncated value fits its byte and can't spill
            // into the next channel when shifted.
            uint32_t r = uint32_t(127.5 + 127.5 * __builtin_sin(x * 0.11 + y * 0.03));
            uint32_t g = uint32_t(127.5 + 127.5 * __builtin_cos(y * 0.09 - x * 0.02));
            // A triangle wave without a jump: with v = (3x + 2y) % 256, v = 127 gives 254, v = 128
            // gives 255 and v = 255 gives 1.
            uint32_t b = (x * 3 + y * 2) % 256 < 128 ? (x * 3 + y * 2) % 256 * 2 : 511 - (x * 3 + y * 2) % 256 * 2;
            // Alpha falls from 255 at the top left corner to 0 where x + y is 255, then starts
            // again at 255.
            uint32_t a = p_alpha ? 255 - (x + y) % 256 : 255;
            t_pixels.push_back(a << 24 | r << 16 | g << 8 | b);
        }
    return t_pixels;
}

// A memory stream over [bytes] (which must outlive it).
struct Stream
{
    TsSystemFileHandle *handle;
    explicit Stream(const std::vector<uint8_t> &bytes) : handle(TsS_fakeopen(bytes.data(), uint32_t(bytes.size()))) {}
    Stream() : handle(TsS_fakeopenwrite()) {}
    ~Stream()
    {
        if (handle != nullptr)
            TsS_close(handle);
    }
    // The bytes written to a write stream; the stream is closed.
    std::vector<uint8_t> Take()
    {
        void *t_block = nullptr;
        size_t t_length = 0;
        EXPECT_EQ(TsS_closetakingbuffer(handle, t_block, t_length), IO_NORMAL);
        // Taking the buffer has closed the stream, so the handle is cleared to keep the destructor
        // from closing it again. Take can therefore be called once.
        handle = nullptr;
        // Copied out before the block, which now belongs to this function, is released.
        std::vector<uint8_t> t_bytes(static_cast<uint8_t *>(t_block), static_cast<uint8_t *>(t_block) + t_length);
        TsMemoryDeallocate(t_block);
        return t_bytes;
    }
};

inline std::vector<uint8_t> Bytes(const std::string &p_text)
{
    return std::vector<uint8_t>(p_text.begin(), p_text.end());
}

// [SECTION] The PIL peer

inline const char *PeerScript()
{
    return TS_SOURCE_DIR "/tests/images/pil_peer.py";
}

inline bool PeerAvailable()
{
    // -1 means not yet tried. The answer is kept because each probe starts a Python process.
    static int s_available = -1;
    if (s_available < 0)
        s_available = access("/usr/bin/python3", X_OK) == 0 &&
                      system("/usr/bin/python3 -c 'import PIL' >/dev/null 2>&1") == 0;
    return s_available == 1;
}

// A fresh path in the test's own temporary folder.
inline std::string TempPath(const std::string &p_name)
{
    // Made on the first call and kept for the whole process, so the same name gives the same path
    // again and a later write replaces the earlier file.
    static std::string s_folder;
    if (s_folder.empty())
    {
        // mkdtemp writes the folder's real name over the X's, so this must be a writable array and
        // not a pointer to a literal.
        char t_template[] = "/tmp/ts-image-tests-XXXXXX";
        const char *t_made = mkdtemp(t_template);
        s_folder = t_made != nullptr ? t_made : "/tmp";
    }
    return s_folder + "/" + p_name;
}

inline void WriteFile(const std::string &p_path, const std::vector<uint8_t> &p_bytes)
{
    std::ofstream t_file(p_path, std::ios::binary);
    t_file.write(reinterpret_cast<const char *>(p_bytes.data()), std::streamsize(p_bytes.size()));
}

// A file that can't be opened gives an empty vector, which ReadRaw and PeerEncode both turn into a
// failure.
inline std::vector<uint8_t> ReadFile(const std::string &p_path)
{
    std::ifstream t_file(p_path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(t_file), std::istreambuf_iterator<char>());
}

// The peer's pictures, kept in byte order R, G, B, A with no row padding. Pixel repacks one as
// 0xAARRGGBB, so it compares directly with Bitmap::At.
struct RGBA
{
    uint32_t width = 0, height = 0;
    std::vector<uint8_t> bytes; // R, G, B, A per pixel
    uint32_t Pixel(uint32_t x, uint32_t y) const
    {
        const uint8_t *p = &bytes[(size_t(y) * width + x) * 4];
        return uint32_t(p[3]) << 24 | uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2];
    }
};

// The raw form shared with the peer script: width and height as four bytes each, lowest byte
// first, then R, G, B, A per pixel. A width of 29 is written 1D 00 00 00.
inline void WriteRaw(const std::string &p_path, uint32_t w, uint32_t h, const std::vector<uint32_t> &p_pixels)
{
    std::vector<uint8_t> t_bytes(8);
    for (int i = 0; i < 4; i++)
    {
        t_bytes[i] = uint8_t(w >> (8 * i));
        t_bytes[4 + i] = uint8_t(h >> (8 * i));
    }
    for (uint32_t p : p_pixels)
    {
        t_bytes.push_back(uint8_t(p >> 16));
        t_bytes.push_back(uint8_t(p >> 8));
        t_bytes.push_back(uint8_t(p));
        t_bytes.push_back(uint8_t(p >> 24));
    }
    WriteFile(p_path, t_bytes);
}

inline bool ReadRaw(const std::string &p_path, RGBA &r_image)
{
    std::vector<uint8_t> t_bytes = ReadFile(p_path);
    if (t_bytes.size() < 8)
        return false;
    // The top byte is made unsigned before the shift, since a value of 128 or more moved up 24
    // bits doesn't fit a signed int.
    r_image.width = uint32_t(t_bytes[0] | t_bytes[1] << 8 | t_bytes[2] << 16 | uint32_t(t_bytes[3]) << 24);
    r_image.height = uint32_t(t_bytes[4] | t_bytes[5] << 8 | t_bytes[6] << 16 | uint32_t(t_bytes[7]) << 24);
    r_image.bytes.assign(t_bytes.begin() + 8, t_bytes.end());
    // The data must match the size in the header exactly, so a cut or overlong file fails. r_image
    // has been changed by then even when the result is false.
    return r_image.bytes.size() == size_t(r_image.width) * r_image.height * 4;
}

// The shell splits the arguments at spaces, so paths and names passed in must contain none.
// Success is an exit status of 0; the script's error output is dropped.
inline bool RunPeer(const std::string &p_arguments)
{
    std::string t_command = std::string("/usr/bin/python3 ") + PeerScript() + " " + p_arguments + " 2>/dev/null";
    return system(t_command.c_str()) == 0;
}

// PIL's decoding of [p_bytes] (an image file).
inline bool PeerDecode(const std::vector<uint8_t> &p_bytes, const std::string &p_name, RGBA &r_image)
{
    std::string t_in = TempPath(p_name), t_out = TempPath(p_name + ".raw");
    WriteFile(t_in, p_bytes);
    // The output is read only after the script succeeds, so a file left by an earlier call of the
    // same name isn't taken for this result.
    return RunPeer("decode " + t_in + " " + t_out) && ReadRaw(t_out, r_image);
}

// The file PIL writes of the picture in [p_mode] and [p_format].
inline bool PeerEncode(uint32_t w, uint32_t h, const std::vector<uint32_t> &p_pixels, const std::string &p_mode,
                       const std::string &p_format, const std::string &p_name, std::vector<uint8_t> &r_file)
{
    std::string t_in = TempPath(p_name + ".in.raw"), t_out = TempPath(p_name);
    WriteRaw(t_in, w, h, p_pixels);
    if (!RunPeer("encode " + t_in + " " + p_mode + " " + p_format + " " + t_out))
        return false;
    r_file = ReadFile(t_out);
    return !r_file.empty();
}

// w and h describe the source pixels, p_width and p_height the wanted size. p_filter is a filter
// name the script knows, such as "nearest".
inline bool PeerResize(uint32_t w, uint32_t h, const std::vector<uint32_t> &p_pixels, uint32_t p_width, uint32_t p_height,
                       const std::string &p_filter, const std::string &p_name, RGBA &r_image)
{
    std::string t_in = TempPath(p_name + ".in.raw"), t_out = TempPath(p_name + ".out.raw");
    WriteRaw(t_in, w, h, p_pixels);
    return RunPeer("resize " + t_in + " " + std::to_string(p_width) + " " + std::to_string(p_height) + " " + p_filter +
                   " " + t_out) &&
           ReadRaw(t_out, r_image);
}

} // namespace image_peer

#endif
