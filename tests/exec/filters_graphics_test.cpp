// Base64 against Python's encoder (vectors below made with base64.b64encode
// over bytes (i * 7 + 3) mod 256, wrapped at 72), the decoder's tolerance,
// and the Graphics module's colour, point, rectangle and within tests.

#include "support.h"

#include "exec/exec_filters.h"
#include "exec/exec_graphics.h"

using namespace exec_test;

namespace
{

// Checks Base64 in both directions and the text and geometry tests of the Graphics module, each
// from a small table of cases. Pattern produces the bytes to encode and Bytes turns decoded data
// into a string for comparison. The encoder test feeds its own output back to the decoder, line
// breaks included, while a second test gives the decoder irregular text. The Graphics tests need
// nothing beyond the base fixture.
class FiltersTest : public ExecTest
{
protected:
    TsDataRef Pattern(uindex_t p_count)
    {
        std::vector<byte_t> t_bytes(p_count);
        // The values begin 3, 10, 17 and wrap after 255: index 36 gives 255 and index 37 gives 262
        // - 256 = 6. Since 7 is odd, no value repeats within 256 bytes, so a misplaced byte would
        // show.
        for (uindex_t i = 0; i < p_count; i++)
            t_bytes[i] = byte_t((i * 7 + 3) % 256);
        TsDataRef t_data = nullptr;
        EXPECT_TRUE(TsDataCreateWithBytes(t_bytes.data(), p_count, t_data));
        return Keep(t_data);
    }
    std::string Bytes(TsDataRef p_data)
    {
        return std::string(reinterpret_cast<const char *>(TsDataGetBytePtr(p_data)), TsDataGetLength(p_data));
    }
};

TEST_F(FiltersTest, Base64EncodesAsPythonDoesWithLinesOf72)
{
    // One full line: 54 bytes make 72 characters. The line break comes as soon as a line is full,
    // so 54 bytes already end in one. Byte 55 is (54 * 7 + 3) mod 256 = 125, which encodes as
    // "fQ==" on the next line.
    const std::string t_line = "AwoRGB8mLTQ7QklQV15lbHN6gYiPlp2kq7K5wMfO1dzj6vH4/wYNFBsiKTA3PkVMU1phaG92";
    const struct
    {
        uindex_t count;
        std::string text;
    } t_cases[] = {
        {0, ""}, {1, "Aw=="}, {2, "Awo="}, {3, "AwoR"}, {54, t_line + "\n"}, {55, t_line + "\nfQ=="},
    };
    for (const auto &t_case : t_cases)
    {
        SCOPED_TRACE(t_case.count);
        TsDataRef t_data = Pattern(t_case.count);
        TsAutoStringRef t_text;
        ASSERT_TRUE(TsFiltersBase64Encode(t_data, t_text.Out()));
        EXPECT_EQ(Text(t_text), t_case.text);
        TsAutoValueRef<__TsData> t_back;
        ASSERT_TRUE(TsFiltersBase64Decode(t_text, t_back.Out()));
        EXPECT_EQ(Bytes(t_back.Get()), Bytes(t_data));
    }
}

TEST_F(FiltersTest, Base64DecodeSkipsNoiseAndStopsAtPadding)
{
    // Each character carries six bits, and only whole bytes are given out: "YWJ" has 18 bits and
    // yields two bytes, while "Y" has six and yields none. Decoding ends at the first "=", so the
    // "YWJj" behind it is ignored.
    const struct
    {
        const char *text;
        std::string bytes;
    } t_cases[] = {
        {"YWJj", "abc"}, {"YW\nJ j", "abc"}, {"YWJ", "ab"}, {"YQ==YWJj", "a"}, {"Y", ""}, {"", ""}, {"*!@", ""},
    };
    for (const auto &t_case : t_cases)
    {
        TsAutoValueRef<__TsData> t_data;
        // The decoder must report success for every row, since irregular text only shortens the
        // output.
        ASSERT_TRUE(TsFiltersBase64Decode(Str(t_case.text), t_data.Out())) << t_case.text;
        EXPECT_EQ(Bytes(t_data.Get()), t_case.bytes) << t_case.text;
    }
}

class GraphicsTest : public ExecTest
{
};

TEST_F(GraphicsTest, ColourPointAndRectangleTexts)
{
    TsExecContext ctxt;
    const struct
    {
        const char *text;
        // No text here counts as more than one kind. Among the number lists, two numbers make a
        // point, three a colour and four a rectangle; a colour may also be given by name.
        bool color, point, rectangle;
    } t_cases[] = {
        {"255,0,0", true, false, false},
        {"red", true, false, false},
        {"10,20", false, true, false},
        {"1,2,3,4", false, false, true},
        {"hello", false, false, false},
        {"", false, false, false},
    };
    for (const auto &t_case : t_cases)
    {
        SCOPED_TRACE(t_case.text);
        // Both outputs start as the wrong answer, so a call that writes nothing is noticed.
        bool t_is = !t_case.color, t_is_not = t_case.color;
        TsGraphicsEvalIsAColor(ctxt, Str(t_case.text), t_is);
        TsGraphicsEvalIsNotAColor(ctxt, Str(t_case.text), t_is_not);
        EXPECT_EQ(t_is, t_case.color);
        EXPECT_EQ(t_is_not, !t_case.color);
        TsGraphicsEvalIsAPoint(ctxt, Str(t_case.text), t_is);
        EXPECT_EQ(t_is, t_case.point);
        TsGraphicsEvalIsARectangle(ctxt, Str(t_case.text), t_is);
        EXPECT_EQ(t_is, t_case.rectangle);
    }
    EXPECT_EQ(ctxt.GetExecStat(), ES_NORMAL);
}

TEST_F(GraphicsTest, WithinIncludesTheTopLeftEdgeOnly)
{
    TsExecContext ctxt;
    // Left 10, top 20, width 5 and height 5, so x from 10 to 14 and y from 20 to 24 are inside. 10
    // + 5 = 15 is the first x outside, and 25 the first y.
    const TsRectangle t_rect = {10, 20, 5, 5};
    const struct
    {
        TsPoint point;
        bool within;
    } t_cases[] = {{{10, 20}, true}, {{14, 24}, true}, {{15, 24}, false}, {{14, 25}, false}, {{9, 20}, false}};
    for (const auto &t_case : t_cases)
    {
        // The two calls must give opposite answers, and each output starts as the one it must not
        // keep.
        bool t_within = !t_case.within, t_not = t_case.within;
        TsGraphicsEvalIsWithin(ctxt, t_case.point, t_rect, t_within);
        TsGraphicsEvalIsNotWithin(ctxt, t_case.point, t_rect, t_not);
        EXPECT_EQ(t_within, t_case.within) << t_case.point.x << "," << t_case.point.y;
        EXPECT_EQ(t_not, !t_case.within);
    }
}

} // namespace
