// The representations over data not yet decoded: resident file bytes, the
// stored run-length form, metafiles, referenced files and URLs, and the
// factories that share a referenced rep by its name.

#include "images/bmp.h"
#include "images/image_rep_kinds.h"
#include "system/system.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

// Builds image data in memory, hands it to the rep factories and checks what each rep reports
// before and after its frames are decoded. A rep is asked for its type, compression, frame count
// and size, then a frame is locked, its pixels are compared and it is unlocked under the same
// index. Source buffers may be freed as soon as the factory returns, so a rep has to live on its
// own bytes. The URL test swaps a global fetch hook and puts it back at its end.
typedef std::vector<uint8_t> Bytes;

// Each character adds six bits at the bottom of t_bits, and a byte is taken whenever eight are
// waiting. For "Bg", values 1 and 32 make 96; shifted right by 4 that is the byte 6, and the four
// bits left over are dropped at the end.
Bytes Decode64(const char *p_text)
{
    static const std::string kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    Bytes t_out;
    uint32_t t_bits = 0;
    int t_count = 0;
    for (const char *p = p_text; *p != '\0' && *p != '='; p++)
    {
        // The position in the alphabet is the value. A character outside it would set all the
        // bits, so the text must hold no spaces or line breaks.
        t_bits = (t_bits << 6) | uint32_t(kAlphabet.find(*p));
        t_count += 6;
        if (t_count >= 8)
        {
            t_count -= 8;
            // Bits already used stay in t_bits and the cast cuts them off, so no masking is
            // needed.
            t_out.push_back(uint8_t(t_bits >> t_count));
        }
    }
    return t_out;
}

// A GIF of 2 x 2 pixels, three frames of 60 ms: red, green, blue (PIL).
const char *const kAnimatedGif =
    "R0lGODlhAgACAIEAAP8AAAAAAAAAAAAAACH/C05FVFNDQVBFMi4wAwEAAAAh+QQEBgAAACwAAAAAAgACAAAIBgABCAQQEAAh+QQEBgAAACwAAAAAAgACAIEA/"
    "wAAAAAAAAAAAAAIBgABCAQQEAAh+QQEBgAAACwAAAAAAgACAIEAAP8AAAAAAAAAAAAIBgABCAQQEAA7";

TEST(ImageRepKinds, AResidentGifCountsItsFramesBeforeDrawingAndKeepsTheirScales)
{
    Bytes t_gif = Decode64(kAnimatedGif);
    TsImageRep *t_rep = nullptr;
    ASSERT_TRUE(TsImageRepGetResident(t_gif.data(), uint32_t(t_gif.size()), t_rep));
    EXPECT_EQ(t_rep->GetType(), uint32_t(kTsImageRepTypeResident));
    EXPECT_EQ(t_rep->GetDataCompression(), uint32_t(kTsImageCompressionGIF));
    // Asked before any lock, so the count must come from the bytes and not from decoded frames.
    EXPECT_EQ(t_rep->GetFrameCount(), 3u);
    uint32_t t_width = 0, t_height = 0;
    ASSERT_TRUE(t_rep->GetGeometry(t_width, t_height));
    EXPECT_EQ(t_width, 2u);
    EXPECT_EQ(t_height, 2u);
    const uint32_t kColours[3] = {0xffff0000, 0xff00ff00, 0xff0000ff};
    for (uint32_t i = 0; i < 3; i++)
    {
        TsBitmapFrame *t_frame = nullptr;
        ASSERT_TRUE(t_rep->LockBitmapFrame(i, 1.0, t_frame)) << i;
        EXPECT_EQ(t_frame->duration, 60u);
        EXPECT_EQ(t_frame->x_scale, 1.0f);
        // Index 3 is the last of the 2 x 2 pixels, so the frame must be decoded to its end.
        EXPECT_EQ(t_frame->image->pixels[3], kColours[i]) << i;
        t_rep->UnlockBitmapFrame(i, t_frame);
    }
    t_rep->Release();
}

TEST(ImageRepKinds, AResidentBmpHasNoStoredCompressionBeforeOrAfterLoading)
{
    TsImageBitmap *t_bitmap = nullptr;
    ASSERT_TRUE(TsImageBitmapCreate(3, 2, t_bitmap));
    TsImageBitmapSet(t_bitmap, 0xff102030);
    TsSystemFileHandle *t_out = TsS_fakeopenwrite();
    uint32_t t_written = 0;
    ASSERT_TRUE(TsImageEncodeBMP(t_bitmap, t_out, t_written));
    TsImageFreeBitmap(t_bitmap);
    void *t_buffer = nullptr;
    size_t t_length = 0;
    // Closing hands the written bytes to the test, which then has to free them.
    ASSERT_EQ(TsS_closetakingbuffer(t_out, t_buffer, t_length), IO_NORMAL);
    TsImageRep *t_rep = nullptr;
    ASSERT_TRUE(TsImageRepGetResident(t_buffer, uint32_t(t_length), t_rep));
    // Freed before the first decode, so the lock below works only if the rep kept a copy.
    TsMemoryDeallocate(t_buffer);
    EXPECT_EQ(t_rep->GetDataCompression(), 0u);
    TsBitmapFrame *t_frame = nullptr;
    ASSERT_TRUE(t_rep->LockBitmapFrame(0, 1.0, t_frame));
    EXPECT_EQ(t_frame->image->width, 3u);
    EXPECT_EQ(t_frame->image->pixels[0], 0xff102030u);
    EXPECT_EQ(t_frame->x_scale, 1.0f);
    t_rep->UnlockBitmapFrame(0, t_frame);
    // Asked again because the lock has decoded the file by now, and that must not change the
    // answer.
    EXPECT_EQ(t_rep->GetDataCompression(), 0u);
    EXPECT_EQ(t_rep->GetFrameCount(), 1u);
    t_rep->Release();
}

TEST(ImageRepKinds, DataThatIsNoImageGivesNoGeometryAndNoFrames)
{
    const uint8_t kJunk[] = {'n', 'o', 't', ' ', 'a', 'n', ' ', 'i', 'm', 'a', 'g', 'e'};
    // A GIF header and logical screen with no image in it.
    const uint8_t kEmptyGif[] = {'G', 'I', 'F', '8', '9', 'a', 2, 0, 2, 0, 0, 0, 0, ';'};
    for (const Bytes &t_data : {Bytes(kJunk, kJunk + sizeof(kJunk)), Bytes(kEmptyGif, kEmptyGif + sizeof(kEmptyGif))})
    {
        TsImageRep *t_rep = nullptr;
        // Creating the rep succeeds even for junk: the bytes are not judged until a frame is
        // wanted.
        ASSERT_TRUE(TsImageRepGetResident(t_data.data(), uint32_t(t_data.size()), t_rep));
        TsBitmapFrame *t_frame = nullptr;
        EXPECT_FALSE(t_rep->LockBitmapFrame(0, 1.0, t_frame));
        TsGImageFrame t_image{};
        EXPECT_FALSE(t_rep->LockImageFrame(0, 1.0, t_image));
        t_rep->Release();
    }
}

TEST(ImageRepKinds, ACompressedRepReportsTheStoredSizeAndDecodesOneFrame)
{
    TsImageBitmap *t_bitmap = nullptr;
    ASSERT_TRUE(TsImageBitmapCreate(5, 4, t_bitmap));
    TsImageBitmapSet(t_bitmap, 0xff00ff00);
    TsImageCompressedBitmap *t_record = nullptr;
    ASSERT_TRUE(TsImageCompressRLE(t_bitmap, t_record));
    TsImageFreeBitmap(t_bitmap);
    // The rep reports the size stored in the record, so it is set before the rep is made.
    t_record->width = 5;
    t_record->height = 4;
    TsImageRep *t_rep = nullptr;
    ASSERT_TRUE(TsImageRepGetCompressed(t_record, t_rep));
    TsImageFreeCompressedBitmap(t_record);
    EXPECT_EQ(t_rep->GetType(), uint32_t(kTsImageRepTypeCompressed));
    // The run-length form is internal and is not reported as a file compression.
    EXPECT_EQ(t_rep->GetDataCompression(), 0u);
    EXPECT_EQ(t_rep->GetFrameCount(), 1u);
    uint32_t t_width = 0, t_height = 0;
    ASSERT_TRUE(t_rep->GetGeometry(t_width, t_height));
    EXPECT_EQ(t_width, 5u);
    EXPECT_EQ(t_height, 4u);
    TsBitmapFrame *t_frame = nullptr;
    ASSERT_TRUE(t_rep->LockBitmapFrame(0, 1.0, t_frame));
    // The last of the 5 x 4 pixels, so the runs must fill the whole picture.
    EXPECT_EQ(t_frame->image->pixels[19], 0xff00ff00u);
    t_rep->UnlockBitmapFrame(0, t_frame);
    t_rep->Release();
}

TEST(ImageRepKinds, AVectorRepMeasuresItsMetafileAndGivesNoFrames)
{
    // A placeable Windows metafile: key, handle, box 0,0 to 2880,1440 at
    // 1440 units an inch (2 by 1 inches), reserved, checksum, then padding.
    Bytes t_wmf = {0xd7, 0xcd, 0xc6, 0x9a, 0, 0, 0, 0, 0, 0, 0x40, 0x0b, 0xa0, 0x05, 0xa0, 0x05, 0, 0, 0, 0, 0, 0};
    // The 22 header bytes are all that is measured. The checksum word is 0, which does not match
    // the other words, and the size must come out all the same.
    t_wmf.resize(64, 0);
    TsImageRep *t_rep = nullptr;
    ASSERT_TRUE(TsImageRepGetVector(t_wmf.data(), uint32_t(t_wmf.size()), t_rep));
    EXPECT_EQ(t_rep->GetType(), uint32_t(kTsImageRepTypeVector));
    EXPECT_EQ(t_rep->GetDataCompression(), uint32_t(kTsImageCompressionMetafile));
    EXPECT_EQ(t_rep->GetFrameCount(), 1u);
    uint32_t t_width = 0, t_height = 0;
    ASSERT_TRUE(t_rep->GetGeometry(t_width, t_height));
    // 2880 / 1440 is 2 inches, and at 72 pixels an inch that is 144; the height is 1 inch, so 72.
    EXPECT_EQ(t_width, 144u);
    EXPECT_EQ(t_height, 72u);
    TsGImageFrame t_frame{};
    // The frame count is 1, yet locking that frame fails, so a count above 0 does not promise
    // pixels.
    EXPECT_FALSE(t_rep->LockImageFrame(0, 1.0, t_frame));
    t_rep->Release();
}

// Kept outside the test because the hook is a plain function and receives nothing but the URL and
// the result.
int s_fetches = 0;
Bytes s_served;

bool CountingFetch(TsStringRef, TsDataRef &r_data)
{
    // Counted before the outcome is known, so failed fetches count too. Empty s_served makes the
    // fetch fail.
    s_fetches++;
    return !s_served.empty() && TsDataCreateWithBytes(s_served.data(), uindex_t(s_served.size()), r_data);
}

TEST(ImageRepKinds, AReferencedUrlIsFetchedOnceAndServedFromTheKeptBytes)
{
    // The hook is global, so the old one is kept and set again in the last line for tests that run
    // later.
    TsImageFetchUrlHook t_old = Tsimagefetchurlhook;
    Tsimagefetchurlhook = CountingFetch;
    s_fetches = 0;
    s_served = Decode64(kAnimatedGif);
    TsStringRef t_url = nullptr;
    ASSERT_TRUE(TsStringCreateWithCString("http://example.invalid/rep-kinds-anim.gif", t_url));
    TsImageRep *t_rep = nullptr, *t_again = nullptr;
    ASSERT_TRUE(TsImageRepGetReferenced(t_url, t_rep));
    ASSERT_TRUE(TsImageRepGetReferenced(t_url, t_again));
    // The same name gives the same rep, but each call adds a reference, hence the two releases
    // below.
    EXPECT_EQ(t_rep, t_again);
    EXPECT_EQ(t_rep->GetType(), uint32_t(kTsImageRepTypeReferenced));
    EXPECT_EQ(t_rep->GetFrameCount(), 3u);
    EXPECT_EQ(t_rep->GetDataCompression(), uint32_t(kTsImageCompressionGIF));
    TsBitmapFrame *t_frame = nullptr;
    ASSERT_TRUE(t_rep->LockBitmapFrame(2, 1.0, t_frame));
    EXPECT_EQ(t_frame->image->pixels[0], 0xff0000ffu);
    t_rep->UnlockBitmapFrame(2, t_frame);
    // The count, the compression and the decoded frame all needed the bytes, and one fetch served
    // them.
    EXPECT_EQ(s_fetches, 1);
    t_again->Release();
    t_rep->Release();

    // A fetch that fails is not tried again by the same rep.
    s_fetches = 0;
    s_served.clear();
    TsStringRef t_missing = nullptr;
    ASSERT_TRUE(TsStringCreateWithCString("http://example.invalid/rep-kinds-missing.gif", t_missing));
    // The rep is created although its data cannot be had; the failure shows in the answers below.
    ASSERT_TRUE(TsImageRepGetReferenced(t_missing, t_rep));
    EXPECT_EQ(t_rep->GetFrameCount(), 0u);
    EXPECT_EQ(t_rep->GetDataCompression(), 0u);
    uint32_t t_width, t_height;
    EXPECT_FALSE(t_rep->GetGeometry(t_width, t_height));
    // Three questions needed the data, so the rep must remember the failure as well as it would
    // the bytes.
    EXPECT_EQ(s_fetches, 1);
    t_rep->Release();
    TsValueRelease(t_missing);
    TsValueRelease(t_url);
    Tsimagefetchurlhook = t_old;
}

} // namespace
