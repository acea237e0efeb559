// The binary templates: encoding against Python's struct on a table of
// templates (tests/data/filters/binary.tsv, see gen_filters.py), decoding
// that table back, then the template language's edges, its errors and
// short data.

#include "filters_support.h"
#include "support.h"

#include <cmath>
#include <fstream>
#include <sstream>

#include "exec/exec_filters.h"
#include "script/error_codes.h"

using namespace exec_test;

namespace
{

// Turns each encode or decode call into one short string, so that a whole table of templates can
// be checked by comparing texts. Encode gives hex and Decode gives the slots with the produced
// count, while both give "error N" when the context reports a failure. The first test reads its
// rows from a data file and sends most of them through both directions; the others hold their
// cases in local tables. The last test calls the template reader directly, one entry at a time.
class BinaryTemplateTest : public ExecTest
{
protected:
    // The length is passed explicitly, so zero bytes inside the string are kept as data.
    TsDataRef Bytes(const std::string &p_bytes)
    {
        TsDataRef t_data = nullptr;
        EXPECT_TRUE(TsDataCreateWithBytes(reinterpret_cast<const byte_t *>(p_bytes.data()), uindex_t(p_bytes.size()), t_data));
        return Keep(t_data);
    }

    // The hex of the encoded bytes, or "error N" (N 0 for the status alone).
    std::string Encode(const char *p_template, std::vector<TsValueRef> p_values)
    {
        // Without this a code left by an earlier case would be reported. "u{klingon}" expects
        // "error 0" although the row before it raised 49.
        Tseerror->clear();
        TsExecContext ctxt;
        TsAutoValueRef<__TsData> t_data;
        TsFiltersEvalBinaryEncode(ctxt, Str(p_template), p_values.data(), uindex_t(p_values.size()), t_data.Out());
        if (ctxt.HasError())
            return "error " + std::to_string(LastErrorCode());
        return Hex(std::string(reinterpret_cast<const char *>(TsDataGetBytePtr(t_data.Get())), TsDataGetLength(t_data.Get())));
    }
    // Turns each text into a string value and passes the list to the overload above, so numeric
    // templates are also tested on numbers given as text.
    std::string Encode(const char *p_template, std::vector<const char *> p_texts)
    {
        std::vector<TsValueRef> t_values;
        for (const char *t_text : p_texts)
            t_values.push_back(Str(t_text));
        return Encode(p_template, t_values);
    }

    // The slots as text joined by "|" ("-" for an empty one, "n" numbers
    // through their real value), then ";" and the produced count; or
    // "error N".
    std::string Decode(const char *p_template, const std::string &p_bytes, uindex_t p_slots)
    {
        Tseerror->clear();
        TsExecContext ctxt;
        // The slots start out null, so one the decoder never fills shows up as "-".
        std::vector<TsValueRef> t_slots(p_slots, nullptr);
        uindex_t t_produced = 0;
        TsFiltersEvalBinaryDecode(ctxt, Str(p_template), Bytes(p_bytes), t_slots.data(), p_slots, t_produced);
        std::string t_text;
        for (uindex_t i = 0; i < p_slots; i++)
        {
            if (i > 0)
                t_text += "|";
            TsValueRef t_value = t_slots[i];
            if (t_value == nullptr)
                t_text += "-";
            else if (TsValueGetTypeCode(t_value) == kTsValueTypeCodeNumber)
            {
                std::ostringstream t_number;
                // Seventeen significant digits are enough to tell any two doubles apart, yet short
                // values still print briefly: 258 as "258" and 1.5 as "1.5".
                t_number.precision(17);
                t_number << TsNumberFetchAsReal(TsNumberRef(t_value));
                t_text += t_number.str();
            }
            else
                t_text += Text(TsStringRef(t_value));
            if (t_value != nullptr)
                TsValueRelease(t_value);
        }
        // The error is looked at only after the loop, so values decoded before the failing entry
        // have already been released.
        if (ctxt.HasError())
            return "error " + std::to_string(LastErrorCode());
        return t_text + ";" + std::to_string(t_produced);
    }
};

TEST_F(BinaryTemplateTest, EncodesAndDecodesAsPythonsStruct)
{
    std::ifstream t_file(std::string(TS_TEST_DATA_DIR) + "/filters/binary.tsv");
    ASSERT_TRUE(t_file.good());
    std::string t_line;
    int t_rows = 0;
    while (std::getline(t_file, t_line))
    {
        std::stringstream t_stream(t_line);
        std::string t_template, t_values, t_hex;
        // A row has three tab-separated columns: the template, its values joined by "|", and the
        // expected bytes in hex.
        std::getline(t_stream, t_template, '\t');
        std::getline(t_stream, t_values, '\t');
        std::getline(t_stream, t_hex, '\t');
        SCOPED_TRACE(t_template);
        std::vector<std::string> t_texts;
        std::stringstream t_split(t_values);
        for (std::string t_value; std::getline(t_split, t_value, '|');)
            t_texts.push_back(t_value);
        std::vector<TsValueRef> t_refs;
        for (const auto &t_text : t_texts)
            t_refs.push_back(Str(t_text.c_str()));
        EXPECT_EQ(Encode(t_template.c_str(), t_refs), t_hex);
        t_rows++;

        // Decoding gives the values back, as numbers or text.
        if (t_template[0] == 'x' || t_template[0] == 'A' || t_template == "a2" || t_template == "a5")
            continue;
        // Templates starting with x or A, and a2 and a5, do not get this far. x writes zeros
        // whatever its value was, and fitting text to a fixed width can lose part of it, as "a1"
        // does with "ab".
        TsExecContext ctxt;
        // One slot for each value, so the produced count must equal the number of texts in the
        // row.
        std::vector<TsValueRef> t_slots(t_texts.size(), nullptr);
        uindex_t t_produced = 0;
        TsFiltersEvalBinaryDecode(ctxt, Str(t_template.c_str()), Bytes(Unhex(t_hex)), t_slots.data(),
                                  uindex_t(t_slots.size()), t_produced);
        EXPECT_FALSE(ctxt.HasError());
        EXPECT_EQ(t_produced, t_texts.size());
        for (size_t i = 0; i < t_slots.size(); i++)
        {
            // This has to stop the test, because the lines below use the slot's value.
            ASSERT_NE(t_slots[i], nullptr);
            // Numbers are compared by value and not by spelling, since the table's text may write
            // the same number differently.
            if (TsValueGetTypeCode(t_slots[i]) == kTsValueTypeCodeNumber)
            {
                // A float field gives back the value rounded to single precision.
                double t_expected = std::stod(t_texts[i]);
                if (t_template[0] == 'f')
                    t_expected = double(float(t_expected));
                EXPECT_EQ(TsNumberFetchAsReal(TsNumberRef(t_slots[i])), t_expected);
            }
            else
                EXPECT_EQ(Text(TsStringRef(t_slots[i])), t_texts[i]);
            TsValueRelease(t_slots[i]);
        }
    }
    // Guards against an empty or shortened table, with which the loop would pass having checked
    // little or nothing.
    EXPECT_GE(t_rows, 60);
}

// Covers what a count means for each kind of letter. For a, A, u and U it is the field's width in
// bytes, so "u{UTF-16LE}5" writes four bytes for "ab" and one of padding. For H and B it counts
// digits, and for C it counts values, so C2 takes two. Lower-case a and u pad with zeros,
// upper-case A and U with spaces.
TEST_F(BinaryTemplateTest, EncodingEdges)
{
    // H puts the first hex digit in the high half of the byte and h in the low half, so "4a6"
    // gives 4a 60 or a4 06. B fills bits from the top and b from the bottom, so "101" gives a0 or
    // 05. Numbers lose their fraction and then keep their low bits: 256.7 becomes 256, whose low
    // byte is 00.
    const struct
    {
        const char *format;
        // Even c0 uses up a value though it writes nothing, which is why "c0x2" needs two values
        // and fails with one.
        std::vector<const char *> values;
        // Error 50 means that the values ran out. Error 49 covers a value that does not suit its
        // letter, such as the digit 2 for B, and a letter that is not known. An unusable encoding
        // name sets the status without a code.
        const char *result;
    } t_cases[] = {
        {"a5", {"ab"}, "6162000000"},
        {"A5", {"ab"}, "6162202020"},
        {"a1", {"ab"}, "61"},
        {"H*", {"4a6"}, "4a60"},
        {"h*", {"4a6"}, "a406"},
        {"B8", {"101"}, "a0"},
        {"b8", {"101"}, "05"},
        {"B12", {"111100001111"}, "f0f0"},
        {"B16", {"1"}, "8000"},
        {"n", {"65535"}, "ffff"},
        {"N", {"-1"}, "ffffffff"},
        {"C", {"256.7"}, "00"},
        {"c", {"-1.9"}, "ff"},
        {"u5", {"ab"}, "6162000000"},
        {"U5", {"ab"}, "6162202020"},
        {"u{UTF-16LE}5", {"ab"}, "6100620000"},
        {"U{utf_16be}6", {"a"}, "006100200020"},
        {"u{utf8}3", {"a\xc3\xa9"}, "610000"}, // the second character takes three bytes
        {"u{utf8}*", {"ab"}, "6162"},
        {"U{utf8}*", {"ab"}, "6162"},      // "*" writes the text and no spaces
        {"A*", {"ab "}, "616220"},
        {"c0x2", {"1", "2"}, "0000"},
        {"c0x2", {"1"}, "error 50"},
        {"", {"1"}, ""},
        {"x*", {"abc"}, "000000"},
        {"b*h*", {"", ""}, ""}, // empty digit texts reserve nothing (found by fuzzing)
        {"C2", {"1", "2"}, "0102"},
        {"C2", {"1"}, "error 50"},
        {"C", {}, "error 50"},
        {"C", {"abc"}, "error 49"},
        {"B4", {"1021"}, "error 49"},
        {"H2", {"4g"}, "error 49"},
        {"@", {"1"}, "error 49"},
        {"q", {"1"}, "error 49"},
        {"u{klingon}", {"a"}, "error 0"},
        {"u{utf8", {"a"}, "error 0"},
    };
    for (const auto &t_case : t_cases)
        EXPECT_EQ(Encode(t_case.format, t_case.values), t_case.result) << t_case.format;
}

TEST_F(BinaryTemplateTest, OutOfRangeNumbersAreClampedNotUndefined)
{
    const struct
    {
        const char *format, *value, *result;
    } t_cases[] = {
        {"i", "4294967295", "ffffff7f"},   // past the signed range: its top
        {"i", "-1e300", "00000080"},
        {"N", "1e20", "7fffffff"},
        {"I", "4294967296", "00000000"},   // low 32 bits of a 64-bit whole number
        {"I", "1e300", "ffffffff"},        // the 64-bit top, low bits
        {"M", "-1", "ffffffff"},
        {"C", "1e300", "ff"},
        {"n", "-1e300", "0000"},
        {"i", "nan", "00000000"},          // not a number: 0
        {"f", "1e300", "0000807f"},        // beyond float: infinity
        {"f", "-1e300", "000080ff"},
    };
    for (const auto &t_case : t_cases)
        EXPECT_EQ(Encode(t_case.format, {t_case.value}), t_case.result) << t_case.format << " " << t_case.value;
    // Passes a real number value that is not a number, where the table above passes the text
    // "nan".
    TsNumberRef t_nan = Num(std::nan(""));
    EXPECT_EQ(Encode("i", std::vector<TsValueRef>{t_nan}), "00000000");
    // Only the size is checked, eight bytes or sixteen hex digits, because a NaN has many valid
    // bit patterns.
    EXPECT_EQ(Encode("d", std::vector<TsValueRef>{t_nan}).size(), 16u);
}

// Too little data is not an error: the entry's slot stays empty and is not counted. After "a4"
// fails on "abc" the position has not moved, so the C that follows reads 97. The u entries are
// more lenient and decode whatever is left.
TEST_F(BinaryTemplateTest, DecodingEdgesAndShortData)
{
    // n is signed and m unsigned, so ff ff reads as -1 or 65535. n takes the high byte first and s
    // the low one, so 01 02 reads as 258 or 513. b9 needs two bytes for its ninth bit and finds
    // only one.
    const struct
    {
        const char *format;
        // Kept as std::string because some rows contain zero bytes. Those rows give the length
        // explicitly, since a plain literal would end at the first zero.
        std::string bytes;
        // Running out of slots is an error, unlike running out of data. With one slot, C2 gives 47
        // because its count asks for two, and CC gives 45 when its second entry finds none left. x
        // takes up a slot too, but C0 does not.
        uindex_t slots;
        const char *result;
    } t_cases[] = {
        {"n", "\x01\x02", 1, "258;1"},
        {"s", "\x01\x02", 1, "513;1"},
        {"n", "\xff\xff", 1, "-1;1"},
        {"m", "\xff\xff", 1, "65535;1"},
        {"A*", std::string("ab  \0", 5), 1, "ab;1"},
        {"a*", "abc", 1, "abc;1"},
        {"i", "abc", 1, "-;0"},
        {"a4C", "abc", 2, "-|97;1"},
        {"x2C", "abc", 2, "-|99;2"},
        {"C2", "ab", 1, "error 47"},
        {"CC", "ab", 1, "error 45"},
        {"C2", "a", 2, "97|-;1"},
        {"C0C", "ab", 1, "97;1"},
        {"B*", "\xa0", 1, "10100000;1"},
        {"b*", "\xa0", 1, "00000101;1"},
        {"b9", "\xa0", 1, "-;0"},
        {"B3", "\xa0", 1, "101;1"},         // a partial byte: its highest bits
        {"b3", "\x05", 1, "101;1"},         // its lowest bits
        {"A3C", std::string("a \0b", 4), 2, "a|98;2"},      // the position still passes the whole field
        {"n2", std::string("\x00\x01\xff\xfe", 4), 2, "1|-2;2"},
        {"H3", "\x4a\x60", 1, "4a6;1"},
        {"h*", "\xa4\x06", 1, "4a60;1"},
        {"h5", "\xa4\x06", 1, "-;0"},
        {"q", "a", 1, "error 46"},
        {"C", "", 1, "-;0"},
        {"u*", "abc", 1, "abc;1"},
        {"u9", "abc", 1, "abc;1"},           // a count past the data decodes what is there
        {"U{UTF-16LE}*", std::string("a\0 \0 \0", 6), 1, "a;1"},
        {"u{utf16le}3C", std::string("a\0b", 3), 2, "a|-;1"}, // an odd UTF-16 count
        {"x*C", "abc", 2, "-|-;1"},
        {"x9", "abc", 0, ";0"},
        {"d", "1234567", 1, "-;0"},
        {"f", std::string("\0\0\xc0\x3f", 4), 1, "1.5;1"},
        {"u{nothing}", "a", 1, "error 0"},
    };
    for (const auto &t_case : t_cases)
        EXPECT_EQ(Decode(t_case.format, t_case.bytes, t_case.slots), t_case.result) << t_case.format;

    // No data at all.
    TsExecContext ctxt;
    TsValueRef t_slot = nullptr;
    // Starts at a value the call could not leave by chance, so the final check proves that the
    // count is reset even on failure.
    uindex_t t_produced = 7;
    TsFiltersEvalBinaryDecode(ctxt, Str("C"), nullptr, &t_slot, 1, t_produced);
    EXPECT_TRUE(ctxt.HasError());
    EXPECT_EQ(LastErrorCode(), kTsExecErrorBinaryDecodeData);
    EXPECT_EQ(t_produced, 0u);
}

TEST_F(BinaryTemplateTest, TemplateEntriesReadLetterEncodingAndCount)
{
    // Four entries without separators, ending at positions 10, 12, 24 and 25. Each call reads one
    // entry and moves t_position to the start of the next.
    const char *t_text = "a{UTF-8}12C*x99999999999B";
    const char_t *t_chars = reinterpret_cast<const char_t *>(t_text);
    uindex_t t_length = uindex_t(strlen(t_text));
    uindex_t t_position = 0;
    TsBinaryTemplateEntry t_entry;
    ASSERT_TRUE(TsU_gettemplate(t_chars, t_length, t_position, t_entry));
    EXPECT_EQ(t_entry.letter, 'a');
    EXPECT_EQ(t_entry.encoding, kTsStringEncodingUTF8);
    EXPECT_EQ(t_entry.count, 12u);
    ASSERT_TRUE(TsU_gettemplate(t_chars, t_length, t_position, t_entry));
    EXPECT_TRUE(t_entry.all);
    // The largest 32-bit value stands for "*", which is why a written count must stop one below
    // it: 99999999999 becomes 4294967294.
    EXPECT_EQ(t_entry.count, UINT32_MAX);
    ASSERT_TRUE(TsU_gettemplate(t_chars, t_length, t_position, t_entry));
    EXPECT_EQ(t_entry.count, UINT32_MAX - 1); // saturates short of "*"
    EXPECT_FALSE(t_entry.all);
    ASSERT_TRUE(TsU_gettemplate(t_chars, t_length, t_position, t_entry));
    EXPECT_EQ(t_entry.letter, 'B');
    // An entry with no count behaves as if 1 had been written.
    EXPECT_EQ(t_entry.count, 1u);
    EXPECT_EQ(t_position, t_length);
}

} // namespace
