// Gradient fill records: defaults at a rectangle, copies, the ramp text read
// and written (offsets, alpha, clamping, order, the stop limit, malformed
// numbers), the stored form by hand and through streams, and the script
// view one key at a time and as a whole array.

#include "controls/gradient.h"

#include "graphic_support.h"
#include "objects/object_stream.h"
#include "script/error_codes.h"

#include <cstdio>

using namespace controls_test;

namespace
{

// Holds one record, m_record, which starts null, and puts text through the calls that parse,
// print, set and read it. Parse and Unparse work on bare ramps and leave the record alone; SetKey
// and GetKey act on m_record, so what one key sets is there for the next call in the same test. A
// test either makes the record with TsGradientFillInit or lets the first accepted key make it, and
// TearDown frees whatever is left.
class GradientTest : public GraphicTest
{
protected:
    void TearDown() override
    {
        // A test may end with no record, because none was made or because setting an empty value
        // removed it.
        if (m_record != nullptr)
            TsGradientFillFree(m_record);
        GraphicTest::TearDown();
    }
    // Parses [p_text] into a fresh ramp; the stops as "offset:AARRGGBB".
    std::string Parse(const std::string &p_text, bool &r_ok)
    {
        TsGradientFillStop *t_ramp = nullptr;
        uint8_t t_length = 0;
        TsStringRef t_text = String(p_text);
        r_ok = TsGradientFillRampParse(t_ramp, t_length, t_text);
        TsValueRelease(t_text);
        std::string t_out;
        // The stops are listed whatever r_ok says, since a failed parse still hands back the stops
        // it read.
        for (uint32_t i = 0; i < t_length; i++)
        {
            char t_stop[32];
            snprintf(t_stop, sizeof(t_stop), "%s%u:%08X", i == 0 ? "" : " ", t_ramp[i].offset, t_ramp[i].colour);
            t_out += t_stop;
        }
        // The array belongs to the caller after a failed parse too, so it is released on both
        // outcomes.
        TsMemoryDeleteArray(t_ramp);
        return t_out;
    }
    std::string Unparse(const TsGradientFillStop *p_ramp, uint8_t p_length)
    {
        TsStringRef t_text = nullptr;
        // An EXPECT, because the ASSERT forms return without a value and cannot be used in a
        // function that returns a string.
        EXPECT_TRUE(TsGradientFillRampUnparse(p_ramp, p_length, t_text));
        std::string t_result = ts_test::Text(t_text);
        TsValueRelease(t_text);
        return t_result;
    }
    // Sets one key from text; the call's answer, the context's error state
    // and the dirty flag.
    bool SetKey(const std::string &p_key, const std::string &p_value, bool &r_dirty, bool &r_error)
    {
        // A new context for each call, so that r_error tells of this key only and not of an
        // earlier one.
        TsExecContext t_ctxt;
        TsExecValue t_value = {};
        t_value.stringref_value = String(p_value);
        t_value.type = kTsExecValueTypeStringRef;
        TsNameRef t_key = Name(p_key);
        r_dirty = false;
        // The record goes in by reference: when m_record is null, an accepted key makes one from
        // this 80 by 40 rectangle. The answer and the error state are separate results, as a bad
        // enum value answers true with an error set, while a malformed ramp answers false.
        bool t_ok = TsGradientFillSetElement(t_ctxt, m_record, t_key, {0, 0, 80, 40}, t_value, r_dirty);
        r_error = t_ctxt.HasError();
        TsValueRelease(t_key);
        return t_ok;
    }
    std::string GetKey(const std::string &p_key)
    {
        TsExecContext t_ctxt;
        TsExecValue t_value = {};
        TsNameRef t_key = Name(p_key);
        bool t_ok = TsGradientFillGetElement(t_ctxt, m_record, t_key, t_value);
        TsValueRelease(t_key);
        // A marker of its own keeps a failed read apart from a key that reads as empty text.
        if (!t_ok)
            return "(fails)";
        TsStringRef t_text = nullptr;
        // The conversion uses up t_value, which leaves only the converted text to release here.
        TsExecTypeConvertAndReleaseAlways(t_ctxt, t_value.type, &t_value, kTsExecValueTypeStringRef, &t_text);
        std::string t_result = ts_test::Text(t_text);
        TsValueRelease(t_text);
        return t_result;
    }

    TsGradientFill *m_record = nullptr;
};

TEST_F(GradientTest, DefaultsAtARectangle)
{
    // Odd sizes, so that the halves and eighths checked below have fractions to drop.
    ASSERT_TRUE(TsGradientFillInit(m_record, {10, 20, 81, 41}));
    EXPECT_EQ(TsGradientFillGetKind(*m_record), kTsGradientFillKindLinear);
    EXPECT_EQ(TsGradientFillGetQuality(*m_record), 0u);
    EXPECT_FALSE(TsGradientFillGetMirror(*m_record));
    EXPECT_FALSE(TsGradientFillGetWrap(*m_record));
    EXPECT_EQ(TsGradientFillGetRepeat(*m_record), 1u);
    // An ASSERT, since the lines after it index both stops.
    ASSERT_EQ(m_record->ramp_length, 2);
    EXPECT_EQ(m_record->ramp[0].offset, 0u);
    EXPECT_EQ(m_record->ramp[0].colour, 0xFFFFFFFFu);
    EXPECT_EQ(m_record->ramp[1].offset, 65535u);
    // Halves and eighths of the unsigned sizes, by integer division.
    EXPECT_EQ(m_record->origin.x, 10 + 40);
    EXPECT_EQ(m_record->origin.y, 20 + 20);
    // Seven eighths of the width 81 is 70.875, cut to 70; below, seven eighths of the height 41 is
    // 35.875, cut to 35.
    EXPECT_EQ(m_record->primary.x, 10 + 70);
    EXPECT_EQ(m_record->primary.y, 20 + 20);
    EXPECT_EQ(m_record->secondary.x, 10 + 40);
    EXPECT_EQ(m_record->secondary.y, 20 + 35);
    // -32768 marks a memo that holds no origin yet; a copy goes back to this value.
    EXPECT_EQ(m_record->old_origin.x, -32768);
    // 3 bytes for flags, repeat and stop count, 3 points of 4 bytes, and 2 stops of 6 bytes: 3 +
    // 12 + 12 = 27.
    EXPECT_EQ(TsGradientFillMeasure(m_record), 27u);
    uint32_t t_size = 0;
    uint8_t *t_bytes = TsGradientFillSerialize(m_record, t_size);
    ASSERT_NE(t_bytes, nullptr);
    EXPECT_EQ(t_size, 27u);
    // The kind sits in the high four bits, so linear is 3; quality, mirror and wrap are all 0 in
    // the low four.
    EXPECT_EQ(t_bytes[0], 0x30);
    TsMemoryDeallocate(t_bytes);
}

TEST_F(GradientTest, CopiesEverythingButTheMemo)
{
    ASSERT_TRUE(TsGradientFillInit(m_record, {0, 0, 64, 64}));
    TsGradientFillSetKind(*m_record, kTsGradientFillKindSpiral);
    TsGradientFillSetMirror(*m_record, true);
    TsGradientFillSetRepeat(*m_record, 7);
    // Any value other than the initial one will do: it shows that the copy resets the memo instead
    // of taking it over.
    m_record->old_origin = {3, 4};
    TsGradientFill *t_copy = TsGradientFillCopy(m_record);
    ASSERT_NE(t_copy, nullptr);
    EXPECT_EQ(t_copy->flags, m_record->flags);
    EXPECT_EQ(t_copy->ramp_length, 2);
    // The copy needs a ramp array of its own, because both records are freed separately.
    EXPECT_NE(t_copy->ramp, m_record->ramp);
    EXPECT_EQ(t_copy->ramp[1].colour, m_record->ramp[1].colour);
    EXPECT_EQ(t_copy->old_origin.x, -32768);
    TsGradientFillFree(t_copy);
    EXPECT_EQ(TsGradientFillCopy(nullptr), nullptr);
}

TEST_F(GradientTest, RampTextParses)
{
    // Offsets are scaled by 65535 and rounded: 0.25 gives 16383.75 and reads as 16384, while 0.5
    // gives 32767.5 and reads as 32767. Offsets outside 0 to 1 are clamped to the ends, and a stop
    // without a fourth number is opaque.
    struct Case
    {
        const char *text;
        const char *stops;
        bool ok;
    } const kCases[] = {
        {"0,255,0,0\n1,0,0,255", "0:FFFF0000 65535:FF0000FF", true},
        {"0.5,1,2,3,128", "32767:80010203", true},
        {"0.25,0,0,0", "16384:FF000000", true},
        {"-0.5,1,1,1\n1.5,2,2,2", "0:FF010101 65535:FF020202", true},
        // Channels clamp to 0 to 255.
        {"0,300,-5,256,999", "0:FFFF00FF", true},
        // Stops in falling order are sorted.
        {"1,3,3,3\n0.5,2,2,2\n0,1,1,1", "0:FF010101 32767:FF020202 65535:FF030303", true},
        {"", "", true},
        // Text between stops up to a sign or digit is passed over.
        {"0,1,2,3\n;; 1,4,5,6", "0:FF010203 65535:FF040506", true},
        {"0 , 1 , 2 , 3\n1,4,5,6", "0:FF010203 65535:FF040506", true},
        // A word in place of a number reads as 0 (alpha too, since the
        // reading stays after a comma) and fails the parse; the next stop
        // starts at the digits after it, and its missing numbers are 0.
        {"0,abc,0,0", "0:00000000 0:FF000000", false},
        // A carriage return alone ends no stop: the next line's offset is
        // taken as alpha, and what follows as the next stop.
        {"0,1,2,3\r1,4,5,6", "0:01010203 65535:FF050600", false},
    };
    for (const Case &c : kCases)
    {
        bool t_ok = false;
        EXPECT_EQ(Parse(c.text, t_ok), c.stops) << c.text;
        EXPECT_EQ(t_ok, c.ok) << c.text;
    }
}

TEST_F(GradientTest, ANumberRunningIntoLettersIsReadAgainUpToTheStopLimit)
{
    // The reading stays before a malformed number, and the next stop starts
    // at its digit again: the limit of 255 stops ends the reading.
    bool t_ok = true;
    // No number of the stop can be read, so each one is 0, alpha included, and the position never
    // gets past the 0.5. Without the limit the same stop would be read again for ever.
    std::string t_stops = Parse("0.5x,1,2,3", t_ok);
    EXPECT_FALSE(t_ok);
    // Each printed stop has one colon, so counting colons counts stops.
    EXPECT_EQ(std::count(t_stops.begin(), t_stops.end(), ':'), 255);
    EXPECT_EQ(t_stops.substr(0, 11), "0:00000000 ");
}

TEST_F(GradientTest, RampTextKeepsTheFirst255Stops)
{
    std::string t_text;
    // More stops than the 8-bit ramp length can hold; the surplus is dropped and the parse still
    // succeeds.
    for (int i = 0; i < 300; i++)
        t_text += "0.5," + std::to_string(i % 256) + ",0,0\n";
    bool t_ok = false;
    std::string t_stops = Parse(t_text, t_ok);
    EXPECT_TRUE(t_ok);
    EXPECT_EQ(std::count(t_stops.begin(), t_stops.end(), ':'), 255);
}

TEST_F(GradientTest, RampTextPrintsFiveDecimalsAndAlphaOnlyWhenNotOpaque)
{
    // 32768 / 65535 is 0.5000076, printed as 0.50001 and not 0.50000, which would read back as
    // 32767. Alpha 0x80 prints as a fourth number, 128, and alpha 0xFF is left out.
    const TsGradientFillStop t_ramp[3] = {{0, 0xFFFF0000, 0, 0}, {32768, 0x80010203, 0, 0}, {65535, 0xFF0000FF, 0, 0}};
    EXPECT_EQ(Unparse(t_ramp, 3), "0.00000,255,0,0\n0.50001,1,2,3,128\n1.00000,0,0,255");
    EXPECT_EQ(Unparse(t_ramp, 0), "");
}

TEST_F(GradientTest, EveryOffsetReadsBackUnchanged)
{
    // Neighbouring offsets lie 1 / 65535, about 0.000015, apart, which is wider than the last of
    // five decimals, so each offset can have a text of its own.
    for (uint32_t t_offset = 0; t_offset <= 65535; t_offset++)
    {
        char t_text[32];
        // The added term is just under half of the last decimal, so %.5f rounds up while 0 and 1
        // still print as 0.00000 and 1.00000. Offset 32767 becomes 0.4999974, prints as 0.50000
        // and reads back as 32767.
        snprintf(t_text, sizeof(t_text), "%.5f,0,0,0", t_offset * (1.0 / 65535.0) + 4.999999873689376e-6);
        bool t_ok = false;
        // An ASSERT ends the loop at the first mismatch instead of reporting up to 65536 of them.
        ASSERT_EQ(Parse(t_text, t_ok), std::to_string(t_offset) + ":FF000000") << t_text;
    }
}

TEST_F(GradientTest, StoredFormByHandAndBack)
{
    ASSERT_TRUE(TsGradientFillInit(m_record, {0, 0, 10, 10}));
    TsGradientFillSetKind(*m_record, kTsGradientFillKindDiamond);
    TsGradientFillSetQuality(*m_record, 1);
    TsGradientFillSetWrap(*m_record, true);
    TsGradientFillSetRepeat(*m_record, 9);
    // Negative values and both ends of the 16-bit range, to check the sign through the stored
    // form.
    m_record->origin = {-2, 3};
    m_record->primary = {400, -500};
    m_record->secondary = {-32768, 32767};
    m_record->ramp[0] = {0x1234, 0x80ABCDEF, 0, 0};
    // The array still has room for the two default stops; the length alone decides how many are
    // stored.
    m_record->ramp_length = 1;
    uint32_t t_size = 0;
    uint8_t *t_bytes = TsGradientFillSerialize(m_record, t_size);
    ASSERT_NE(t_bytes, nullptr);
    // 21 bytes: 3 + 3 x 4 + 6. Numbers are stored high byte first in two's complement, so -2 is FF
    // FE and -500 is FE 0C.
    const Bytes t_expected = {
        0x65,       // kind 6 << 4, quality 1 << 2, wrap
        9,          // repeat
        1,          // stops
        0xFF, 0xFE, 0x00, 0x03,  // origin
        0x01, 0x90, 0xFE, 0x0C,  // primary
        0x80, 0x00, 0x7F, 0xFF,  // secondary
        0x12, 0x34, 0x80, 0xAB, 0xCD, 0xEF, // stop: offset, colour
    };
    EXPECT_EQ(Bytes(t_bytes, t_bytes + t_size), t_expected);

    TsGradientFill *t_back = nullptr;
    ASSERT_TRUE(TsGradientFillInit(t_back, {0, 0, 1, 1}));
    uint32_t t_read = 0;
    // One byte short must fail and leave the two default stops in place.
    EXPECT_FALSE(TsGradientFillUnserialize(t_back, t_bytes, t_size - 1, t_read));
    EXPECT_EQ(t_back->ramp_length, 2);
    ASSERT_TRUE(TsGradientFillUnserialize(t_back, t_bytes, t_size, t_read));
    EXPECT_EQ(t_read, t_size);
    EXPECT_EQ(t_back->flags, m_record->flags);
    EXPECT_EQ(t_back->origin.x, -2);
    EXPECT_EQ(t_back->primary.y, -500);
    EXPECT_EQ(t_back->secondary.x, -32768);
    ASSERT_EQ(t_back->ramp_length, 1);
    EXPECT_EQ(t_back->ramp[0].offset, 0x1234u);
    EXPECT_EQ(t_back->ramp[0].colour, 0x80ABCDEFu);

    // The same bytes through the object streams.
    TsSystemFileHandle *t_out = TsS_fakeopenwrite();
    {
        // The inner block ends the stream's life before the buffer is taken from the handle.
        TsObjectOutputStream t_stream(t_out);
        EXPECT_EQ(TsGradientFillSerialize(m_record, t_stream), IO_NORMAL);
        EXPECT_EQ(t_stream.Flush(true), IO_NORMAL);
    }
    void *t_buffer = nullptr;
    size_t t_length = 0;
    // The buffer passes to the test here, which is why it outlives the closed handle and is
    // deallocated at the end.
    ASSERT_TRUE(t_out->TakeBuffer(t_buffer, t_length));
    TsS_close(t_out);
    EXPECT_EQ(Bytes(static_cast<uint8_t *>(t_buffer), static_cast<uint8_t *>(t_buffer) + t_length), t_expected);
    // Every length from 0 to the full 21 bytes is tried, and only the full one may read as normal.
    for (uint32_t t_cut = 0; t_cut <= t_length; t_cut++)
    {
        TsGradientFill *t_streamed = nullptr;
        ASSERT_TRUE(TsGradientFillInit(t_streamed, {0, 0, 1, 1}));
        // The handle reads from t_buffer without taking it over, since each round opens the same
        // buffer again.
        TsSystemFileHandle *t_in = TsS_fakeopen(t_buffer, uint32_t(t_cut));
        {
            TsObjectInputStream t_stream(t_in, t_cut, true);
            IO_stat t_stat = TsGradientFillUnserialize(t_streamed, t_stream);
            EXPECT_EQ(t_stat == IO_NORMAL, t_cut == t_length) << t_cut;
            if (t_stat == IO_NORMAL)
                EXPECT_EQ(t_streamed->ramp[0].colour, 0x80ABCDEFu);
        }
        TsS_close(t_in);
        TsGradientFillFree(t_streamed);
    }
    TsMemoryDeallocate(t_buffer);
    TsMemoryDeallocate(t_bytes);
    TsGradientFillFree(t_back);
}

TEST_F(GradientTest, NoRecordReadsEmptyAndUnknownKeysFail)
{
    // Known keys read as empty without a record, and in any letter case; an unknown key fails even
    // then and reports its name with error 664.
    EXPECT_EQ(GetKey("type"), "");
    EXPECT_EQ(GetKey("RAMP"), "");
    EXPECT_EQ(GetKey("colour"), "(fails)");
    EXPECT_EQ(TakeErrors(), "664,0,0,colour");
    TsExecContext t_ctxt;
    TsExecValue t_value = {};
    ASSERT_TRUE(TsGradientFillGetProperties(t_ctxt, nullptr, t_value));
    EXPECT_EQ(t_value.type, kTsExecValueTypeArrayRef);
    EXPECT_TRUE(TsArrayIsEmpty(t_value.arrayref_value));
    TsExecTypeRelease(t_value);
}

TEST_F(GradientTest, KeysSetOneAtATime)
{
    bool t_dirty = false, t_error = false;
    // The first key makes the record at the rectangle.
    EXPECT_TRUE(SetKey("to", "5,6", t_dirty, t_error));
    EXPECT_TRUE(t_dirty);
    ASSERT_NE(m_record, nullptr);
    EXPECT_EQ(GetKey("to"), "5,6");
    // The keys that were not set have the rectangle's defaults: half of 80 by 40 is 40,20.
    EXPECT_EQ(GetKey("from"), "40,20");
    EXPECT_EQ(GetKey("type"), "linear");

    // A bad value counts as handled, so ok stays true, but it sets the error and keeps the old
    // value. Repeat is clamped to 1 to 255 without an error.
    struct Case
    {
        const char *key, *value, *reads;
        bool ok, error;
    } const kCases[] = {
        {"type", "RADIAL", "radial", true, false},
        {"type", "none", "none", true, false},
        {"type", "0", "none", true, false},
        {"type", "conical", "conical", true, false},
        {"type", "sideways", "conical", true, true},
        {"type", "", "conical", true, true},
        {"quality", "good", "good", true, false},
        {"repeat", "0", "1", true, false},
        {"repeat", "300", "255", true, false},
        {"repeat", "12", "12", true, false},
        {"mirror", "true", "true", true, false},
        {"mirror", "maybe", "true", true, true},
        {"wrap", "true", "true", true, false},
        {"via", "-7,8", "-7,8", true, false},
        {"via", "nowhere", "-7,8", true, true},
    };
    // The rows share one record and depend on their order: "sideways" reads back as conical
    // because an earlier row set that.
    for (const Case &c : kCases)
    {
        EXPECT_EQ(SetKey(c.key, c.value, t_dirty, t_error), c.ok) << c.key << " " << c.value;
        EXPECT_EQ(t_error, c.error) << c.key << " " << c.value;
        EXPECT_EQ(GetKey(c.key), c.reads) << c.key << " " << c.value;
    }
    // The failing rows have left their errors here.
    Tseerror->clear();

    EXPECT_TRUE(SetKey("ramp", "0,255,0,0\n1,0,0,255,128", t_dirty, t_error));
    EXPECT_EQ(GetKey("ramp"), "0.00000,255,0,0\n1.00000,0,0,255,128");
    // A ramp that does not parse keeps what was read, and fails.
    EXPECT_FALSE(SetKey("ramp", "0,red,0,0", t_dirty, t_error));
    // The ramp was replaced although the call failed, so the change still has to be flagged.
    EXPECT_TRUE(t_dirty);
    EXPECT_EQ(GetKey("ramp"), "0.00000,0,0,0,0\n0.00000,0,0,0");
    EXPECT_TRUE(SetKey("ramp", "", t_dirty, t_error));
    EXPECT_EQ(m_record->ramp_length, 0);
    EXPECT_EQ(GetKey("ramp"), "");
}

TEST_F(GradientTest, AMalformedRampOnNoRecordMakesNone)
{
    bool t_dirty = false, t_error = false;
    // Unlike a bad ramp on an existing record, which keeps the stops it read, this one leaves no
    // record behind.
    EXPECT_FALSE(SetKey("ramp", "x,1,2,3", t_dirty, t_error));
    EXPECT_EQ(m_record, nullptr);
    // Only the error code is compared, not the rest of the entry.
    EXPECT_EQ(TakeErrors().substr(0, 4), "661,");
    EXPECT_FALSE(SetKey("shade", "1", t_dirty, t_error));
    EXPECT_EQ(m_record, nullptr);
    EXPECT_EQ(TakeErrors(), "664,0,0,shade");
}

TEST_F(GradientTest, TheWholeArraySetsItsKeysAndEmptyRemoves)
{
    ASSERT_TRUE(TsGradientFillInit(m_record, {0, 0, 80, 40}));
    TsArrayRef t_array = nullptr;
    ASSERT_TRUE(TsArrayCreateMutable(t_array));
    TsNameRef t_type = Name("Type"), t_repeat = Name("repeat"), t_mirror = Name("mirror"), t_other = Name("other");
    TsStringRef t_spiral = String("spiral"), t_three = String("3"), t_bad = String("perhaps");
    ASSERT_TRUE(TsArrayStoreValue(t_array, false, t_type, t_spiral));
    ASSERT_TRUE(TsArrayStoreValue(t_array, false, t_repeat, t_three));
    // In a whole array a value that does not convert is passed over without an error, and so is
    // the unknown key stored next; SetKey reports both. Mirror therefore stays false below.
    ASSERT_TRUE(TsArrayStoreValue(t_array, false, t_mirror, t_bad));
    ASSERT_TRUE(TsArrayStoreValue(t_array, false, t_other, t_bad));
    TsExecContext t_ctxt;
    TsExecValue t_value = {};
    t_value.arrayref_value = t_array;
    t_value.type = kTsExecValueTypeArrayRef;
    bool t_dirty = false;
    ASSERT_TRUE(TsGradientFillSetProperties(t_ctxt, m_record, {0, 0, 80, 40}, t_value, t_dirty));
    EXPECT_FALSE(t_ctxt.HasError());
    EXPECT_EQ(TakeErrors(), "");
    EXPECT_TRUE(t_dirty);
    EXPECT_EQ(TsGradientFillGetKind(*m_record), kTsGradientFillKindSpiral);
    EXPECT_EQ(TsGradientFillGetRepeat(*m_record), 3u);
    EXPECT_FALSE(TsGradientFillGetMirror(*m_record));

    // The array read back holds the nine keys.
    TsExecValue t_whole = {};
    ASSERT_TRUE(TsGradientFillGetProperties(t_ctxt, m_record, t_whole));
    // type, quality, repeat, mirror, wrap, ramp, from, to and via.
    EXPECT_EQ(TsArrayGetCount(t_whole.arrayref_value), 9u);
    TsValueRef t_element = nullptr;
    // The element still belongs to the array: it is read before t_whole is released and is not
    // released itself.
    ASSERT_TRUE(TsArrayFetchValue(t_whole.arrayref_value, false, t_type, t_element));
    EXPECT_EQ(ts_test::Text(static_cast<TsStringRef>(t_element)), "spiral");
    TsExecTypeRelease(t_whole);

    TsExecValue t_empty = {};
    // Retained because the value's reference goes with the call, as the array's did above.
    t_empty.stringref_value = TsValueRetain(kTsEmptyString);
    t_empty.type = kTsExecValueTypeStringRef;
    // Cleared so that the flag checked below can only come from the removal.
    t_dirty = false;
    ASSERT_TRUE(TsGradientFillSetProperties(t_ctxt, m_record, {0, 0, 80, 40}, t_empty, t_dirty));
    EXPECT_EQ(m_record, nullptr);
    EXPECT_TRUE(t_dirty);
    // The array is not in this list, as its reference went with t_value. The casts give names and
    // strings the one type the braced list needs.
    for (TsValueRef v : {(TsValueRef)t_type, (TsValueRef)t_repeat, (TsValueRef)t_mirror, (TsValueRef)t_other,
                         (TsValueRef)t_spiral, (TsValueRef)t_three, (TsValueRef)t_bad})
        TsValueRelease(v);
}

} // namespace
