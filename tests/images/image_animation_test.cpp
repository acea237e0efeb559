// The image control's animation and transform: the order frames are shown
// in by repeat count and palindrome, frame indexes clamped, the "internal"
// timer queued by the first draw, and the rectangle that rotation gives.

#include "images/image_control.h"

#include "images/image_rep_kinds.h"
#include "objects/hooks.h"
#include "objects/names.h"
#include "script/exec_context.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

// A GIF of 2 x 2 pixels, three frames of 60 ms: red, green, blue (PIL).
const char *const kAnimatedGif =
    "R0lGODlhAgACAIEAAP8AAAAAAAAAAAAAACH/C05FVFNDQVBFMi4wAwEAAAAh+QQEBgAAACwAAAAAAgACAAAIBgABCAQQEAAh+QQEBgAAACwAAAAAAgACAIEA/"
    "wAAAAAAAAAAAAAIBgABCAQQEAAh+QQEBgAAACwAAAAAAgACAIEAAP8AAAAAAAAAAAAIBgABCAQQEAA7";

std::vector<uint8_t> Decode64(const char *p_text)
{
    static const std::string kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::vector<uint8_t> t_out;
    uint32_t t_bits = 0;
    int t_count = 0;
    for (const char *p = p_text; *p != '\0' && *p != '='; p++)
    {
        t_bits = (t_bits << 6) | uint32_t(kAlphabet.find(*p));
        t_count += 6;
        if (t_count >= 8)
        {
            t_count -= 8;
            t_out.push_back(uint8_t(t_bits >> t_count));
        }
    }
    return t_out;
}

// Installs [p_bytes] as the image's stored data of [p_compression].
void SetData(TsImage &x_image, const std::vector<uint8_t> &p_bytes, uint32_t p_compression)
{
    TsImageCompressedBitmap *t_record = nullptr;
    ASSERT_TRUE(TsImageCreateCompressedBitmap(p_compression, t_record));
    void *t_copy = nullptr;
    ASSERT_TRUE(TsMemoryAllocateCopy(p_bytes.data(), p_bytes.size(), t_copy));
    t_record->data = static_cast<uint8_t *>(t_copy);
    t_record->size = uint32_t(p_bytes.size());
    ASSERT_TRUE(x_image.setcompressedbitmap(t_record));
    TsImageFreeCompressedBitmap(t_record);
}

struct SequenceCase
{
    const char *name;
    bool palindrome;
    int32_t repeat_count;
    const char *frames; // the frames shown, from 0, until the animation stops (or 12 steps)
};

TEST(ImageAnimation, FramesFollowTheRepeatCountAndPalindrome)
{
    const SequenceCase kCases[] = {
        {"twice forwards", false, 2, "0 1 2 0 1 2"},
        {"palindrome twice", true, 2, "0 1 2 1 0"},
        {"palindrome three times", true, 3, "0 1 2 1 0 1 2"},
        {"once", false, 1, "0 1 2"},
        {"forever", false, -1, "0 1 2 0 1 2 0 1 2 0 1 2 0"},
        {"forever back and forth", true, -1, "0 1 2 1 0 1 2 1 0 1 2 1 0"},
    };
    std::vector<uint8_t> t_gif = Decode64(kAnimatedGif);
    for (const SequenceCase &t_case : kCases)
    {
        TsImage t_image;
        SetData(t_image, t_gif, kTsImageCompressionGIF);
        TsExecContext ctxt;
        t_image.SetPalindromeFrames(ctxt, t_case.palindrome);
        t_image.SetRepeatCount(ctxt, t_case.repeat_count);
        std::string t_shown = std::to_string(t_image.getcurrentframe());
        for (int i = 0; i < 12; i++)
        {
            int16_t t_before = t_image.getcurrentframe();
            t_image.advanceframe();
            if (t_image.getcurrentframe() == t_before)
                break;
            t_shown += " " + std::to_string(t_image.getcurrentframe());
        }
        EXPECT_EQ(t_shown, t_case.frames) << t_case.name;
    }
}

TEST(ImageAnimation, FrameIndexesAreClampedAndASingleFrameStaysAtZero)
{
    TsImage t_image;
    SetData(t_image, Decode64(kAnimatedGif), kTsImageCompressionGIF);
    t_image.setframe(-5);
    EXPECT_EQ(t_image.getcurrentframe(), 0);
    t_image.setframe(99);
    EXPECT_EQ(t_image.getcurrentframe(), 2);
    TsExecContext ctxt;
    uint32_t t_current = 0;
    t_image.GetCurrentFrame(ctxt, t_current);
    EXPECT_EQ(t_current, 3u);
    int32_t t_count = 0;
    t_image.GetFrameCount(ctxt, t_count);
    EXPECT_EQ(t_count, 3);

    // A 1 x 1 PNG (PIL): a single frame.
    TsImage t_still;
    SetData(t_still, Decode64("iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR4nGP4z8DwHwAFAAH/iZk9HQAAAABJRU5ErkJggg=="),
            kTsImageCompressionPNG);
    t_still.setframe(4);
    EXPECT_EQ(t_still.getcurrentframe(), 0);
    t_still.GetFrameCount(ctxt, t_count);
    EXPECT_EQ(t_count, 0);
}

struct QueuedTimer
{
    TsObject *object;
    uint32_t delay;
};
std::vector<QueuedTimer> s_timers;

void RecordTimer(TsObject *p_object, TsNameRef p_name, uint32_t p_delay)
{
    if (TsNameIsEqualTo(p_name, TsM_internal, kTsUnicodeCompareOptionCaseless))
        s_timers.push_back({p_object, p_delay});
}

int s_cancels = 0;

void RecordCancel(TsObject *, TsNameRef p_name)
{
    if (p_name != nullptr && TsNameIsEqualTo(p_name, TsM_internal, kTsUnicodeCompareOptionCaseless))
        s_cancels++;
}

TEST(ImageAnimation, TheTimerMovesOneFrameAndQueuesTheNextAfterItsDuration)
{
    if (TsM_internal == nullptr)
        ASSERT_TRUE(TsNameCreateWithCString("internal", TsM_internal));
    auto t_old = Tsobjectinputhooks.addtimer;
    auto t_old_cancel = Tsobjectinputhooks.cancelmessages;
    Tsobjectinputhooks.addtimer = RecordTimer;
    Tsobjectinputhooks.cancelmessages = RecordCancel;
    s_timers.clear();
    s_cancels = 0;
    {
        TsImage t_image;
        t_image.setflag(true, kTsObjectFlagVisible);
        SetData(t_image, Decode64(kAnimatedGif), kTsImageCompressionGIF);
        // A closed image's timer does nothing.
        t_image.timer(TsM_internal, nullptr);
        EXPECT_EQ(t_image.getcurrentframe(), 0);
        TsExecContext ctxt;
        t_image.SetRepeatCount(ctxt, 1);
        t_image.open();
        // Each timer shows the next frame and asks again after its 60 ms;
        // the turn that uses up the count stops.
        for (int i = 1; i <= 2; i++)
        {
            t_image.timer(TsM_internal, nullptr);
            EXPECT_EQ(t_image.getcurrentframe(), i);
            ASSERT_EQ(s_timers.size(), size_t(i));
            EXPECT_EQ(s_timers.back().object, &t_image);
            EXPECT_EQ(s_timers.back().delay, 60u);
        }
        t_image.timer(TsM_internal, nullptr);
        EXPECT_EQ(t_image.getcurrentframe(), 2);
        EXPECT_EQ(s_timers.size(), 2u);

        // A new repeat count on the open image moves on a frame (to the
        // first after the last) and runs it again until the image closes,
        // which takes its queued timer away.
        t_image.SetRepeatCount(ctxt, -1);
        EXPECT_EQ(t_image.getcurrentframe(), 0);
        EXPECT_EQ(s_timers.size(), 3u);
        t_image.close();
        EXPECT_EQ(s_cancels, 1);
    }
    Tsobjectinputhooks.addtimer = t_old;
    Tsobjectinputhooks.cancelmessages = t_old_cancel;
}

struct RotationCase
{
    TsRectangle rect;   // the control, at the image's own size unless lock location
    uint32_t width, height; // the image
    bool lock;
    int32_t angle;
    TsRectangle expected;
};

TEST(ImageAnimation, RotationSizesTheControlAroundItsCentre)
{
    // W = ceil(h |sin| + w |cos|), H = ceil(h |cos| + w |sin|); x moves by
    // (old width - W) >> 1, one more from an odd width to an even one.
    const RotationCase kCases[] = {
        {{10, 20, 100, 50}, 100, 50, false, 90, {35, -5, 50, 100}},
        {{10, 20, 101, 50}, 101, 50, false, 90, {36, -6, 50, 101}},
        {{10, 20, 100, 50}, 100, 50, false, 45, {6, -9, 107, 107}},
        {{10, 20, 40, 30}, 100, 50, true, 90, {10, 20, 40, 30}},
        {{10, 20, 100, 50}, 100, 50, false, 180, {10, 20, 100, 50}},
    };
    for (const RotationCase &t_case : kCases)
    {
        TsImageBitmap *t_bitmap = nullptr;
        ASSERT_TRUE(TsImageBitmapCreate(t_case.width, t_case.height, t_bitmap));
        TsImageBitmapSet(t_bitmap, 0xff336699);
        TsImage t_image;
        t_image.setrect(t_case.rect);
        if (t_case.lock)
            t_image.setflag(true, kTsImageFlagLockLocation);
        ASSERT_TRUE(t_image.setbitmap(t_bitmap, false));
        TsImageFreeBitmap(t_bitmap);
        TsExecContext ctxt;
        t_image.SetAngle(ctxt, t_case.angle);
        const TsRectangle &r = t_image.getrect();
        EXPECT_EQ(r.x, t_case.expected.x) << t_case.angle;
        EXPECT_EQ(r.y, t_case.expected.y) << t_case.angle;
        EXPECT_EQ(r.width, t_case.expected.width) << t_case.angle;
        EXPECT_EQ(r.height, t_case.expected.height) << t_case.angle;
        if (!t_case.lock)
        {
            t_image.SetAngle(ctxt, 0);
            EXPECT_EQ(t_image.getrect().width, t_case.width);
            EXPECT_EQ(t_image.getrect().height, t_case.height);
        }
    }
}

} // namespace
