// Exec values and conversions: every source tag converted to every target
// tag (a table of what each gives, failures included), the conversions of
// foundation values the context offers, the number cache of texts, and the
// arithmetic destination form.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <string>

#include "script/exec_context.h"
#include "startup/clear_globals.h"
#include "startup/uidc.h"

#include "../foundation_support.h"

using namespace script_test;

namespace
{

// The screen interface the colour conversions ask; the context's
// conversions add no error entries, which the fixture checks.
class ExecValueTest : public ErrorListsTest
{
protected:
    // Without a screen no text is a colour, so the colour columns of the tables depend on this
    // pointer. The screen is a member of the fixture and so lives as long as the test.
    void SetUp() override
    {
        ErrorListsTest::SetUp();
        Tsscreen = &m_screen;
    }
    void TearDown() override
    {
        // Looked at before the base class tears down, so an entry added by any conversion fails
        // the test, even if the test itself checked just the status.
        EXPECT_TRUE(Tseerror->isempty());
        ErrorListsTest::TearDown();
    }

    // A text describing an exec value: the tag's short name and the value.
    std::string Describe(TsExecValueType p_type, const TsExecValue &p_value)
    {
        // Room for the longest form, a rectangle: even with full 32-bit numbers it takes 5 + 11 +
        // 1 + 11 + 1 + 10 + 1 + 10 = 50 characters and the closing zero.
        char t_buffer[64];
        switch (p_type)
        {
        case kTsExecValueTypeNone:
            return "none";
        case kTsExecValueTypeArrayRef:
            // The count is enough to tell an array that kept its element, "array:1", from the
            // empty one that other values turn into, "array:0".
            return "array:" + std::to_string(TsArrayGetCount(p_value.arrayref_value));
        case kTsExecValueTypeDataRef:
            // Data has no closing zero, so the length has to be passed along with the pointer.
            return "data:" + std::string(reinterpret_cast<const char *>(TsDataGetBytePtr(p_value.dataref_value)),
                                         TsDataGetLength(p_value.dataref_value));
        case kTsExecValueTypeValueRef:
        case kTsExecValueTypeBooleanRef:
        case kTsExecValueTypeStringRef:
        case kTsExecValueTypeNameRef:
        case kTsExecValueTypeNumberRef:
        {
            // Indexed by the tag itself, so the order must follow the tag numbers: "bool:" is 2,
            // "name:" is 4, "num:" is 7. The gaps at 0, 5 and 6 belong to none, data and array,
            // which return above.
            static const char *const s_names[] = {"", "any:", "bool:", "str:", "name:", "", "", "num:"};
            // A context of its own with the default number format, so the description does not
            // depend on the settings or status of the context under test.
            TsExecContext ctxt;
            TsAutoStringRef t_text;
            EXPECT_TRUE(ctxt.ConvertToString(p_value.valueref_value, t_text.Out()));
            return s_names[p_type] + Text(t_text);
        }
        case kTsExecValueTypeUInt:
            snprintf(t_buffer, sizeof(t_buffer), "u:%u", p_value.uint_value);
            break;
        case kTsExecValueTypeInt:
            snprintf(t_buffer, sizeof(t_buffer), "i:%d", p_value.int_value);
            break;
        case kTsExecValueTypeBool:
            snprintf(t_buffer, sizeof(t_buffer), "b:%d", p_value.bool_value ? 1 : 0);
            break;
        case kTsExecValueTypeDouble:
            // 17 significant digits tell every double apart, so the tables show the exact value:
            // 2.7 reads 2.7000000000000002.
            snprintf(t_buffer, sizeof(t_buffer), "d:%.17g", p_value.double_value);
            break;
        case kTsExecValueTypeFloat:
            // Nine significant digits do the same for a float: 12.7 held as a float reads
            // 12.6999998.
            snprintf(t_buffer, sizeof(t_buffer), "f:%.9g", double(p_value.float_value));
            break;
        case kTsExecValueTypeChar:
            // Shows the character's code, so 'A' reads "c:65" and an empty text, which gives
            // character 0, stays visible as "c:0".
            snprintf(t_buffer, sizeof(t_buffer), "c:%d", p_value.char_value);
            break;
        case kTsExecValueTypePoint:
            snprintf(t_buffer, sizeof(t_buffer), "pt:%d,%d", p_value.point_value.x, p_value.point_value.y);
            break;
        case kTsExecValueTypeColor:
            snprintf(t_buffer, sizeof(t_buffer), "col:%u,%u,%u", p_value.color_value.red, p_value.color_value.green,
                     p_value.color_value.blue);
            break;
        case kTsExecValueTypeRectangle:
            snprintf(t_buffer, sizeof(t_buffer), "rect:%d,%d,%u,%u", p_value.rectangle_value.x, p_value.rectangle_value.y,
                     p_value.rectangle_value.width, p_value.rectangle_value.height);
            break;
        }
        return t_buffer;
    }

    // Converts a fresh [p_make]d value to [p_to]: its description, or
    // "FAIL" when the context ended in error.
    std::string Convert(const std::function<TsExecValue()> &p_make, TsExecValueType p_to)
    {
        TsExecContext ctxt;
        // Made anew for each call, because the conversion releases its source whether it succeeds
        // or not. That is also why the source is not released here.
        TsExecValue t_source = p_make();
        TsExecValue t_result;
        // Targets differ in size and may fill just the first bytes of the value; zeroing keeps the
        // others defined.
        memset(&t_result, 0, sizeof(t_result));
        // The forms of a value share the same storage, so the address of valueref_value serves as
        // the address of whichever form the tag names.
        TsExecTypeConvertAndReleaseAlways(ctxt, t_source.type, &t_source.valueref_value, p_to, &t_result.valueref_value);
        if (ctxt.HasError())
            return "FAIL";
        // The conversion writes the value alone. The tag has to be set by hand before
        // TsExecTypeRelease, which goes by it to decide whether there is a reference to release.
        t_result.type = p_to;
        std::string t_text = Describe(p_to, t_result);
        TsExecTypeRelease(t_result);
        return t_text;
    }

    TsUIDC m_screen;
};

// Takes over the caller's reference: a new value is passed as it is, a shared constant such as
// kTsTrue has to be retained first. The tag follows from the kind of value.
TsExecValue MakeRef(TsValueRef p_value)
{
    TsExecValue t_value;
    memset(&t_value, 0, sizeof(t_value));
    TsExecTypeSetValueRef(t_value, p_value);
    return t_value;
}

// The string has no number cached in it yet. This matters for the integer targets, where a text
// such as "12.7" is rounded to 13 but a cached number would be cut to 12.
TsExecValue MakeString(const char *p_text)
{
    return MakeRef(Native(p_text));
}

// The type of the argument must be exactly the one that the tag stands for, since the bytes are
// copied without conversion. Hence the callers write uint32_t(7), char_t('A') or 1.5f; a plain 1
// under the double tag would be read as a different number.
template <typename T>
TsExecValue MakeScalar(TsExecValueType p_type, T p_value)
{
    TsExecValue t_value;
    memset(&t_value, 0, sizeof(t_value));
    memcpy(&t_value.valueref_value, &p_value, sizeof(p_value));
    t_value.type = p_type;
    return t_value;
}

} // namespace

// 17 sources times 17 targets give 289 conversions. Failures are part of the table, so a
// conversion that starts to succeed is noticed just like one that stops working.
TEST_F(ExecValueTest, EveryTagConvertsToEveryTagAsTheTableSays)
{
    struct Row
    {
        const char *source;
        // A function rather than a value, as each of the 17 conversions of a row uses up its
        // source.
        std::function<TsExecValue()> make;
        // Results for the targets 0 to 16.
        const char *expected[17];
    };
    // Some columns follow one rule: none comes only from none, the any, string, name and data
    // targets take every source, and the array target gives an empty array for all but an array.
    // Signed and unsigned integers exchange their bits: 4000000000 becomes 4000000000 - 4294967296
    // = -294967296, and -3 becomes 4294967293.
    const Row t_rows[] = {
        {"none", [] { return MakeScalar(kTsExecValueTypeNone, (TsValueRef) nullptr); },
         {"none", "any:", "FAIL", "str:", "name:", "data:", "array:0", "num:0", "u:0", "i:0", "FAIL", "d:0", "FAIL", "c:0",
          "FAIL", "FAIL", "FAIL"}},
        {"list", [] {
             // A list has no tag of its own and travels under the general one. It converts to a
             // character through its text: "1" has the code 49.
             TsListRef t_list;
             EXPECT_TRUE(TsListCreateMutable(',', t_list));
             EXPECT_TRUE(TsListAppendCString(t_list, "1"));
             return MakeRef(t_list);
         },
         {"FAIL", "any:1", "FAIL", "str:1", "name:1", "data:1", "array:0", "FAIL", "FAIL", "FAIL", "FAIL", "FAIL", "FAIL",
          "c:49", "FAIL", "col:65535,65535,65535", "FAIL"}},
        {"true", [] { return MakeRef(TsValueRetain(kTsTrue)); },
         {"FAIL", "any:true", "bool:true", "str:true", "name:true", "data:true", "array:0", "FAIL", "FAIL", "FAIL", "b:1",
          "FAIL", "FAIL", "FAIL", "FAIL", "FAIL", "FAIL"}},
        {"string 12.7", [] { return MakeString("12.7"); },
         {"FAIL", "any:12.7", "FAIL", "str:12.7", "name:12.7", "data:12.7", "array:0", "num:12.7", "u:13", "i:13", "FAIL",
          "d:12.699999999999999", "f:12.6999998", "FAIL", "FAIL", "FAIL", "FAIL"}},
        {"name 42", [] { return MakeRef(TsValueRetain(TsNAME("42"))); },
         {"FAIL", "any:42", "FAIL", "str:42", "name:42", "data:42", "array:0", "num:42", "u:42", "i:42", "FAIL", "d:42",
          "f:42", "FAIL", "FAIL", "col:52428,65535,0", "FAIL"}},
        {"data 7", [] {
             // The single byte is the character '7': the number targets read the text as 7, while
             // the character target gives its code, 55.
             TsDataRef t_data;
             EXPECT_TRUE(TsDataCreateWithBytes(reinterpret_cast<const byte_t *>("7"), 1, t_data));
             return MakeRef(t_data);
         },
         {"FAIL", "any:7", "FAIL", "str:7", "name:7", "data:7", "array:0", "num:7", "u:7", "i:7", "FAIL", "d:7", "FAIL",
          "c:55", "FAIL", "col:65535,52428,65535", "FAIL"}},
        {"array", [] {
             // Just the array target keeps the element. The text targets give an empty text
             // instead of failing, and the number targets fail.
             TsArrayRef t_array;
             EXPECT_TRUE(TsArrayCreateMutable(t_array));
             EXPECT_TRUE(TsArrayStoreValue(t_array, false, TsNAME("k"), kTsTrue));
             return MakeRef(t_array);
         },
         {"FAIL", "any:", "FAIL", "str:", "name:", "data:", "array:1", "FAIL", "FAIL", "FAIL", "FAIL", "FAIL", "FAIL", "c:0",
          "FAIL", "FAIL", "FAIL"}},
        {"number 2.5", [] {
             // A number value is rounded for the integer targets, 2.5 to 3, whereas the plain
             // double and float rows are cut: 2.7 gives 2 and 1.5 gives 1.
             TsNumberRef t_number;
             EXPECT_TRUE(TsNumberCreateWithReal(2.5, t_number));
             return MakeRef(t_number);
         },
         {"FAIL", "any:2.5", "FAIL", "str:2.5", "name:2.5", "data:2.5", "array:0", "num:2.5", "u:3", "i:3", "FAIL", "d:2.5",
          "FAIL", "FAIL", "FAIL", "FAIL", "FAIL"}},
        {"unsigned", [] { return MakeScalar(kTsExecValueTypeUInt, uint32_t(4000000000u)); },
         {"FAIL", "any:4000000000", "FAIL", "str:4000000000", "name:4000000000", "data:4000000000", "array:0",
          "num:4000000000", "u:4000000000", "i:-294967296", "FAIL", "d:4000000000", "f:4e+09", "FAIL", "FAIL", "FAIL",
          "FAIL"}},
        {"integer", [] { return MakeScalar(kTsExecValueTypeInt, int32_t(-3)); },
         {"FAIL", "any:-3", "FAIL", "str:-3", "name:-3", "data:-3", "array:0", "num:-3", "u:4294967293", "i:-3", "FAIL",
          "d:-3", "f:-3", "FAIL", "FAIL", "col:65535,65535,65535", "FAIL"}},
        {"bool", [] { return MakeScalar(kTsExecValueTypeBool, true); },
         {"FAIL", "any:true", "bool:true", "str:true", "name:true", "data:true", "array:0", "FAIL", "FAIL", "FAIL", "b:1",
          "FAIL", "FAIL", "FAIL", "FAIL", "FAIL", "FAIL"}},
        {"double", [] { return MakeScalar(kTsExecValueTypeDouble, 2.7); },
         {"FAIL", "any:2.7", "FAIL", "str:2.7", "name:2.7", "data:2.7", "array:0", "num:2.7", "u:2", "i:2", "FAIL",
          "d:2.7000000000000002", "f:2.70000005", "FAIL", "FAIL", "FAIL", "FAIL"}},
        {"float", [] { return MakeScalar(kTsExecValueTypeFloat, 1.5f); },
         {"FAIL", "any:1.5", "FAIL", "str:1.5", "name:1.5", "data:1.5", "array:0", "num:1.5", "u:1", "i:1", "FAIL", "d:1.5",
          "f:1.5", "FAIL", "FAIL", "FAIL", "FAIL"}},
        {"char", [] { return MakeScalar(kTsExecValueTypeChar, char_t('A')); },
         {"FAIL", "any:A", "FAIL", "str:A", "name:A", "data:A", "array:0", "FAIL", "FAIL", "FAIL", "FAIL", "FAIL", "FAIL",
          "c:65", "FAIL", "FAIL", "FAIL"}},
        {"point", [] { return MakeScalar(kTsExecValueTypePoint, TsPoint{3, 4}); },
         {"FAIL", "any:3,4", "FAIL", "str:3,4", "name:3,4", "data:3,4", "array:0", "FAIL", "FAIL", "FAIL", "FAIL", "FAIL",
          "FAIL", "FAIL", "pt:3,4", "FAIL", "FAIL"}},
        {"colour", [] { return MakeScalar(kTsExecValueTypeColor, TsColor{0, 0xff00, 0x8000, 0x0100, 0}); },
         {"FAIL", "any:255,128,1", "FAIL", "str:255,128,1", "name:255,128,1", "data:255,128,1", "array:0", "FAIL", "FAIL",
          "FAIL", "FAIL", "FAIL", "FAIL", "FAIL", "FAIL", "col:65280,32768,256", "FAIL"}},
        {"rectangle", [] { return MakeScalar(kTsExecValueTypeRectangle, TsRectangle{10, 20, 30, 40}); },
         {"FAIL", "any:10,20,40,60", "FAIL", "str:10,20,40,60", "name:10,20,40,60", "data:10,20,40,60", "array:0", "FAIL",
          "FAIL", "FAIL", "FAIL", "FAIL", "FAIL", "FAIL", "FAIL", "FAIL", "rect:10,20,30,40"}},
    };
    // The text of a rectangle holds its edges, not its size: 10,20 with 30 by 40 reads
    // "10,20,40,60". The text of a colour holds the high byte of each channel: 0xff00, 0x8000 and
    // 0x0100 read "255,128,1".
    for (const Row &t_row : t_rows)
        for (uint32_t t_to = 0; t_to <= 16; t_to++)
            EXPECT_EQ(Convert(t_row.make, TsExecValueType(t_to)), t_row.expected[t_to]) << t_row.source << " to tag " << t_to;
}

TEST_F(ExecValueTest, TextsConvertToTheFormsTheyRead)
{
    // A rectangle is read as left, top, right, bottom: "10,20,70,90" is 60 wide and 70 high, and
    // "10,20,5,5", whose far edges lie before the near ones, gets the least size of 1 by 1. Spaces
    // around a comma are accepted, but a point with a comma left over at the end is not.
    struct Case
    {
        // An empty text is 0 as a number and character 0 as a character, but it is not a boolean.
        // Boolean words match whatever their case, and "yes" is none of them.
        const char *text;
        TsExecValueType to;
        // Texts are rounded, with halves going away from zero: "-2.5" gives -3 as a signed
        // integer. As an unsigned one it gives 0 and does not wrap, and "4294967295.4" rounds to
        // the largest value.
        const char *expected;
    } const t_cases[] = {
        {"10,20,5,5", kTsExecValueTypeRectangle, "rect:10,20,1,1"},
        {"10,20,70,90", kTsExecValueTypeRectangle, "rect:10,20,60,70"},
        {"", kTsExecValueTypeUInt, "u:0"},
        {"", kTsExecValueTypeBool, "FAIL"},
        {"", kTsExecValueTypeChar, "c:0"},
        {"TRUE", kTsExecValueTypeBool, "b:1"},
        {"False", kTsExecValueTypeBool, "b:0"},
        {"yes", kTsExecValueTypeBool, "FAIL"},
        {"False", kTsExecValueTypeBooleanRef, "bool:false"},
        {"255,128,1", kTsExecValueTypeColor, "col:65535,32896,257"},
        {"navy", kTsExecValueTypeColor, "col:0,0,32896"},
        {"3 , 4", kTsExecValueTypePoint, "pt:3,4"},
        {"3,4,", kTsExecValueTypePoint, "FAIL"},
        {"abc", kTsExecValueTypeDouble, "FAIL"},
        {"abc", kTsExecValueTypeNumberRef, "FAIL"},
        {"0x10", kTsExecValueTypeInt, "i:16"},
        {"-2.5", kTsExecValueTypeInt, "i:-3"},
        {"-2.5", kTsExecValueTypeUInt, "u:0"},
        {"4294967295.4", kTsExecValueTypeUInt, "u:4294967295"},
        {"1e3", kTsExecValueTypeFloat, "f:1000"},
    };
    // Capturing t_case by reference is enough, since Convert calls the function before it returns.
    for (const Case &t_case : t_cases)
        EXPECT_EQ(Convert([&] { return MakeString(t_case.text); }, t_case.to), t_case.expected) << t_case.text;
}

// Unlike texts, plain number forms are cut towards zero, not rounded, and never fail here, not
// even when the value is out of range.
TEST_F(ExecValueTest, NumberFormsConvertDirectly)
{
    // -2.7 is cut to -2, which then wraps: 4294967296 - 2 = 4294967294.
    EXPECT_EQ(Convert([] { return MakeScalar(kTsExecValueTypeDouble, -2.7); }, kTsExecValueTypeUInt), "u:4294967294");
    EXPECT_EQ(Convert([] { return MakeScalar(kTsExecValueTypeDouble, -2.7); }, kTsExecValueTypeInt), "i:-2");
    // Too large a value gives the smallest signed integer, and so does the NaN below.
    EXPECT_EQ(Convert([] { return MakeScalar(kTsExecValueTypeDouble, 1e20); }, kTsExecValueTypeInt), "i:-2147483648");
    EXPECT_EQ(Convert([] { return MakeScalar(kTsExecValueTypeDouble, double(NAN)); }, kTsExecValueTypeInt), "i:-2147483648");
    EXPECT_EQ(Convert([] { return MakeScalar(kTsExecValueTypeDouble, 1e20); }, kTsExecValueTypeUInt), "u:0");
    // Values beyond 32 bits wrap: 6000000000 - 4294967296 = 1705032704. The 1e20 above does not
    // fit into 64 bits either and gives 0.
    EXPECT_EQ(Convert([] { return MakeScalar(kTsExecValueTypeDouble, 6e9); }, kTsExecValueTypeUInt), "u:1705032704");
    EXPECT_EQ(Convert([] { return MakeScalar(kTsExecValueTypeInt, int32_t(-1)); }, kTsExecValueTypeUInt), "u:4294967295");
    EXPECT_EQ(Convert([] { return MakeScalar(kTsExecValueTypeUInt, uint32_t(7)); }, kTsExecValueTypeDouble), "d:7");
}

TEST_F(ExecValueTest, ANullReferenceOfTagNoneIsReleased)
{
    // Null gets the tag none, yet the exec value still holds a reference to it. Copying and
    // releasing therefore have to treat this tag with care, although it does not count as a
    // reference tag.
    TsExecValue t_value = MakeRef(TsValueRetain(kTsNull));
    EXPECT_EQ(t_value.type, kTsExecValueTypeNone);
    EXPECT_EQ(Convert([] { return MakeRef(TsValueRetain(kTsNull)); }, kTsExecValueTypeStringRef), "str:");
    TsExecValue t_copy;
    TsExecTypeCopy(t_value, t_copy);
    // The copy has a reference of its own, so releasing it first must leave t_value intact for its
    // own release.
    TsExecTypeRelease(t_copy);
    TsExecTypeRelease(t_value);
    EXPECT_EQ(t_value.type, kTsExecValueTypeNone);
    // A release leaves tag none and a null pointer behind, so the value no longer refers to what
    // it gave up.
    EXPECT_EQ(t_value.valueref_value, nullptr);
}

TEST_F(ExecValueTest, ValuesGetTheTagOfTheirKind)
{
    TsExecValue t_value;
    TsExecTypeSetValueRef(t_value, TsValueRetain(kTsTrue));
    EXPECT_EQ(t_value.type, kTsExecValueTypeBooleanRef);
    TsExecTypeRelease(t_value);
    TsExecTypeSetValueRef(t_value, TsValueRetain(kTsEmptyArray));
    EXPECT_EQ(t_value.type, kTsExecValueTypeArrayRef);
    TsExecTypeRelease(t_value);
    // Lists have no tag of their own and get the general one for references.
    TsExecTypeSetValueRef(t_value, TsValueRetain(kTsEmptyList));
    EXPECT_EQ(t_value.type, kTsExecValueTypeValueRef);
    TsExecTypeRelease(t_value);
    // Tags 1 to 7 hold references. None, tag 0, is not among them, even though it may hold a
    // reference to null.
    for (uint32_t t_tag = 0; t_tag <= 16; t_tag++)
        EXPECT_EQ(TsExecTypeIsValueRef(TsExecValueType(t_tag)), t_tag >= 1 && t_tag <= 7) << t_tag;
}

// [SECTION] Conversions of foundation values

TEST_F(ExecValueTest, ANumbersTextReadsBackAsTheNumberItCameFrom)
{
    TsExecContext ctxt;
    TsAutoNumberRef t_third;
    ASSERT_TRUE(TsNumberCreateWithReal(1.0 / 3, t_third.Out()));
    TsAutoStringRef t_text;
    ASSERT_TRUE(ctxt.ConvertToString(t_third, t_text.Out()));
    EXPECT_EQ(Text(t_text), "0.333333");
    double t_back;
    // Parsing "0.333333" could not give exactly 1.0 / 3. The text must carry the number it was
    // made from, and that number is what comes back.
    ASSERT_TRUE(ctxt.ConvertToReal(t_text, t_back));
    EXPECT_EQ(t_back, 1.0 / 3);

    // Whole numbers give their digits whatever the number format.
    ctxt.SetNumberFormat(5, 2, 2);
    TsAutoNumberRef t_five;
    ASSERT_TRUE(TsNumberCreateWithInteger(5, t_five.Out()));
    TsAutoStringRef t_five_text;
    ASSERT_TRUE(ctxt.ConvertToString(t_five, t_five_text.Out()));
    EXPECT_EQ(Text(t_five_text), "5");
    // The same number gives a new text under the new format: five characters with two decimals,
    // "00.33". The text made earlier with six decimals has no influence on it.
    TsAutoStringRef t_formatted;
    ASSERT_TRUE(ctxt.ConvertToString(t_third, t_formatted.Out()));
    EXPECT_EQ(Text(t_formatted), "00.33");
}

TEST_F(ExecValueTest, ParsedTextsCacheTheirNumberUnlessOctalsAreConverted)
{
    TsExecContext ctxt;
    double t_cached;

    // With octals off, a leading zero means nothing and "017" is 17.
    TsAutoStringRef t_decimal(Native("017"));
    int32_t t_integer;
    ASSERT_TRUE(ctxt.ConvertToInteger(t_decimal, t_integer));
    EXPECT_EQ(t_integer, 17);
    // Returns a number already stored in the string, so success here proves that the conversion
    // above cached it.
    ASSERT_TRUE(TsStringGetNumericValue(t_decimal, t_cached));
    EXPECT_EQ(t_cached, 17);

    ctxt.SetConvertOctals(true);
    // A second string with the same characters, because t_decimal already carries its number and
    // would not be parsed again.
    TsAutoStringRef t_octal(Native("017"));
    ASSERT_TRUE(ctxt.ConvertToInteger(t_octal, t_integer));
    // Read in base eight: 1 * 8 + 7 = 15.
    EXPECT_EQ(t_integer, 15);
    // The octal reading must stay out of the cache. A cached number wins over the text, so a
    // stored 15 would also reach contexts with octals off, for which "017" is 17.
    EXPECT_FALSE(TsStringGetNumericValue(t_octal, t_cached));

    // The cached number wins over the text.
    ASSERT_TRUE(ctxt.ConvertToInteger(t_decimal, t_integer));
    // Octals are still on, so parsing the text now would give 15; the 17 can only come from the
    // cache.
    EXPECT_EQ(t_integer, 17);
}

// Follows one string through three conversions. The integer target depends on whether a number is
// cached: 2.7 gives 3 at first and 2 afterwards.
TEST_F(ExecValueTest, ACachedNumberIsTruncatedAnUncachedTextRounded)
{
    TsExecValue t_source = MakeString("2.7");
    // A second reference, since the first conversion releases the one in t_source and the string
    // is still needed.
    TsStringRef t_text = TsValueRetain(t_source.stringref_value);
    TsExecContext ctxt;
    int32_t t_integer = 0;
    TsExecTypeConvertAndReleaseAlways(ctxt, kTsExecValueTypeStringRef, &t_source.valueref_value, kTsExecValueTypeInt, &t_integer);
    EXPECT_EQ(t_integer, 3);
    double t_cached;
    ASSERT_TRUE(TsStringGetNumericValue(t_text, t_cached));
    EXPECT_EQ(t_cached, 2.7);

    // The next conversion uses up one reference and the last one the other, so the string is not
    // released again at the end.
    TsValueRetain(t_text);
    TsExecTypeConvertAndReleaseAlways(ctxt, kTsExecValueTypeStringRef, &t_text, kTsExecValueTypeInt, &t_integer);
    // The first conversion left 2.7 in the cache, so it is now treated like a plain double and cut
    // to 2.
    EXPECT_EQ(t_integer, 2);
    double t_real = 0;
    // A double target takes the cached number as it is.
    TsExecTypeConvertAndReleaseAlways(ctxt, kTsExecValueTypeStringRef, &t_text, kTsExecValueTypeDouble, &t_real);
    EXPECT_EQ(t_real, 2.7);
    EXPECT_FALSE(ctxt.HasError());
}

TEST_F(ExecValueTest, BooleansNumbersAndArraysFromValues)
{
    TsExecContext ctxt;
    // Being a boolean and being a number are separate questions: "TRUE" is just a boolean, "1e3"
    // just a number, "yes" neither. An empty text counts as the number 0, and the spaces around
    // "12" are ignored.
    struct Case
    {
        const char *text;
        int boolean; // 1 true, 0 false, -1 fails
        bool number;
        double value;
    } const t_cases[] = {
        {"TRUE", 1, false, 0}, {"False", 0, false, 0}, {"yes", -1, false, 0}, {"", -1, true, 0},
        {"abc", -1, false, 0}, {" 12 ", -1, true, 12}, {"1e3", -1, true, 1000},
    };
    for (const Case &t_case : t_cases)
    {
        TsAutoStringRef t_text(Native(t_case.text));
        TsAutoValueRef<__TsBoolean> t_boolean;
        bool t_converted = ctxt.ConvertToBoolean(t_text, t_boolean.Out());
        EXPECT_EQ(t_converted, t_case.boolean >= 0) << t_case.text;
        if (t_converted)
        {
            // There are two shared boolean constants, so comparing pointers is enough.
            EXPECT_EQ(t_boolean.Get(), t_case.boolean == 1 ? kTsTrue : kTsFalse) << t_case.text;
        }
        // None of the expected values is -1, so an output that was never written cannot pass for a
        // result.
        double t_real = -1;
        EXPECT_EQ(ctxt.ConvertToReal(t_text, t_real), t_case.number) << t_case.text;
        if (t_case.number)
        {
            EXPECT_EQ(t_real, t_case.value) << t_case.text;
        }
    }
    TsAutoValueRef<__TsBoolean> t_boolean;
    // Null is no boolean, but below it converts to the number 0; true, in turn, is no number.
    EXPECT_FALSE(ctxt.ConvertToBoolean(kTsNull, t_boolean.Out()));
    TsAutoNumberRef t_number;
    EXPECT_FALSE(ctxt.ConvertToNumber(kTsTrue, t_number.Out()));
    ASSERT_TRUE(ctxt.ConvertToNumber(kTsNull, t_number.Out()));
    EXPECT_EQ(TsNumberFetchAsReal(t_number), 0);

    TsArrayRef t_array;
    ASSERT_TRUE(TsArrayCreateMutable(t_array));
    ASSERT_TRUE(TsArrayStoreValue(t_array, false, TsNAME("a"), kTsTrue));
    // Takes over the reference from the creation, so the array is released however the test ends
    // from here on.
    TsAutoValueRef<__TsArray> t_owned(t_array);
    TsAutoStringRef t_array_text;
    // An array converts successfully to an empty text, in contrast to the set at the end, for
    // which the conversion itself fails.
    ASSERT_TRUE(ctxt.ConvertToString(t_array, t_array_text.Out()));
    EXPECT_EQ(Text(t_array_text), "");
    TsAutoValueRef<__TsArray> t_result;
    ASSERT_TRUE(ctxt.ConvertToArray(t_array, t_result.Out(), true));
    // A value that is an array already comes back as the same object, not as a copy.
    EXPECT_EQ(t_result.Get(), t_array);

    TsAutoStringRef t_word(Native("word")), t_empty(Native(""));
    // The last argument decides about texts that are not empty: with true "word" fails, with false
    // it becomes the empty array. An empty text gives the empty array even with true.
    EXPECT_FALSE(ctxt.ConvertToArray(t_word, t_result.Out(), true));
    ASSERT_TRUE(ctxt.ConvertToArray(t_word, t_result.Out(), false));
    EXPECT_EQ(t_result.Get(), kTsEmptyArray);
    ASSERT_TRUE(ctxt.ConvertToArray(t_empty, t_result.Out(), true));
    EXPECT_EQ(t_result.Get(), kTsEmptyArray);

    // A set has no text form.
    TsAutoStringRef t_set_text;
    EXPECT_FALSE(ctxt.ConvertToString(kTsEmptySet, t_set_text.Out()));
}

TEST_F(ExecValueTest, RectanglesPointsAndColoursFromText)
{
    TsExecContext ctxt;
    TsAutoStringRef t_rect_text(Native("10,20,5,5"));
    TsRectangle t_rect;
    // The right edge 5 lies before the left edge 10, and the bottom 5 above the top 20, so both
    // sizes are raised to 1.
    ASSERT_TRUE(ctxt.ConvertToLegacyRectangle(t_rect_text, t_rect));
    EXPECT_EQ(t_rect.width, 1);
    EXPECT_EQ(t_rect.height, 1);
    bool t_converted;
    ASSERT_TRUE(ctxt.TryToConvertToLegacyRectangle(t_rect_text, t_converted, t_rect));
    EXPECT_TRUE(t_converted);
    EXPECT_EQ(t_rect.x, 10);
    EXPECT_EQ(t_rect.y, 20);
    // This form does not raise the size to 1. The differences wrap in 16 bits: 5 - 10 = -5 gives
    // 65536 - 5 = 65531, and 5 - 20 = -15 gives 65521 for the height.
    EXPECT_EQ(t_rect.width, 65531);
    EXPECT_EQ(t_rect.height, 65521);

    TsAutoStringRef t_bad(Native("1,2,3"));
    EXPECT_FALSE(ctxt.ConvertToLegacyRectangle(t_bad, t_rect));
    // The Try forms answer twice: the return value stays true when the text merely does not fit,
    // and t_converted tells whether it did. The plain form above returns false for the same text.
    EXPECT_TRUE(ctxt.TryToConvertToLegacyRectangle(t_bad, t_converted, t_rect));
    EXPECT_FALSE(t_converted);

    TsPoint t_point;
    EXPECT_TRUE(ctxt.TryToConvertToLegacyPoint(t_bad, t_converted, t_point));
    EXPECT_FALSE(t_converted);

    TsColor t_color = {};
    // Three numbers are neither a rectangle nor a point, but they are a colour, so the same text
    // succeeds here.
    EXPECT_TRUE(ctxt.TryToConvertToLegacyColor(t_bad, t_converted, t_color));
    EXPECT_TRUE(t_converted);
    // Channels are stretched from 8 to 16 bits by the factor 257, which maps 255 to 65535 and 3 to
    // 771. Formatting the colour goes back to "1,2,3".
    EXPECT_EQ(t_color.blue, 3 * 257);
    TsAutoStringRef t_color_text;
    ASSERT_TRUE(ctxt.FormatLegacyColor(t_color, t_color_text.Out()));
    EXPECT_EQ(Text(t_color_text), "1,2,3");

    // Without a screen interface nothing is a colour.
    Tsscreen = nullptr;
    EXPECT_TRUE(ctxt.TryToConvertToLegacyColor(t_bad, t_converted, t_color));
    EXPECT_FALSE(t_converted);

    double t_real;
    TsAutoStringRef t_word(Native("word"));
    EXPECT_TRUE(ctxt.TryToConvertToReal(t_word, t_converted, t_real));
    EXPECT_FALSE(t_converted);
    uint32_t t_unsigned;
    TsAutoStringRef t_negative(Native("-4"));
    EXPECT_TRUE(ctxt.TryToConvertToUnsignedInteger(t_negative, t_converted, t_unsigned));
    // A negative text counts as converted and gives 0, unlike a plain negative integer, which
    // wraps when it is made unsigned.
    EXPECT_TRUE(t_converted);
    EXPECT_EQ(t_unsigned, 0u);

    TsAutoStringRef t_formatted;
    // The largest unsigned value: taken as signed, it would read "-1".
    ASSERT_TRUE(ctxt.FormatUnsignedInteger(4294967295u, t_formatted.Out()));
    EXPECT_EQ(Text(t_formatted), "4294967295");
    ASSERT_TRUE(ctxt.FormatReal(2.5, t_formatted.Out()));
    EXPECT_EQ(Text(t_formatted), "2.5");
}

TEST_F(ExecValueTest, ArrayElementsConvertLikeValues)
{
    TsExecContext ctxt;
    TsArrayRef t_array;
    ASSERT_TRUE(TsArrayCreateMutable(t_array));
    TsAutoValueRef<__TsArray> t_owned(t_array);
    TsAutoStringRef t_seven(Native("7.5")), t_flag(Native("TRUE"));
    // Stored under "Width" with a capital, so that the lookups below can tell an exact match from
    // one that ignores case.
    ASSERT_TRUE(TsArrayStoreValue(t_array, false, TsNAME("Width"), t_seven));
    ASSERT_TRUE(TsArrayStoreValue(t_array, false, TsNAME("flag"), t_flag));

    int32_t t_integer;
    EXPECT_TRUE(ctxt.CopyElementAsInteger(t_array, TsNAME("width"), false, t_integer));
    // "7.5" is rounded to 8, the same as any text converted to an integer.
    EXPECT_EQ(t_integer, 8);
    // With true the key must match in case as well, so "width" does not find "Width".
    EXPECT_FALSE(ctxt.CopyElementAsInteger(t_array, TsNAME("width"), true, t_integer));
    uint32_t t_unsigned;
    EXPECT_TRUE(ctxt.CopyElementAsUnsignedInteger(t_array, TsNAME("Width"), true, t_unsigned));
    EXPECT_EQ(t_unsigned, 8u);
    TsAutoValueRef<__TsBoolean> t_boolean;
    EXPECT_TRUE(ctxt.CopyElementAsBoolean(t_array, TsNAME("FLAG"), false, t_boolean.Out()));
    EXPECT_EQ(t_boolean.Get(), kTsTrue);
    TsAutoStringRef t_text;
    EXPECT_TRUE(ctxt.CopyElementAsString(t_array, TsNAME("flag"), false, t_text.Out()));
    // The text comes back as it was stored, not in the lower-case form that a boolean value would
    // give.
    EXPECT_EQ(Text(t_text), "TRUE");
    EXPECT_FALSE(ctxt.CopyElementAsString(t_array, TsNAME("missing"), false, t_text.Out()));
    // This element exists, but "7.5" is not a boolean. A missing key and an unfit value therefore
    // look the same to the caller.
    EXPECT_FALSE(ctxt.CopyElementAsBoolean(t_array, TsNAME("width"), false, t_boolean.Out()));
}

TEST_F(ExecValueTest, ArithmeticDestinationsBecomeNumbersOrArrays)
{
    struct Row
    {
        const char *source;
        std::function<TsExecValue()> make;
        bool ok;
        // Describes the value after the call. In the rows that fail it is the source unchanged,
        // which shows that a failed conversion does not touch it.
        const char *expected;
    };
    // Whatever counts as a number becomes a double, whichever form it had; none and the empty
    // string become 0, and the empty list becomes an empty array. A character is refused even if
    // it is a digit: '1' stays "c:49".
    const Row t_rows[] = {
        {"none", [] { return MakeScalar(kTsExecValueTypeNone, (TsValueRef) nullptr); }, true, "d:0"},
        {"string 4", [] { return MakeString("4"); }, true, "d:4"},
        {"empty string", [] { return MakeString(""); }, true, "d:0"},
        {"word", [] { return MakeString("word"); }, false, "str:word"},
        {"true", [] { return MakeRef(TsValueRetain(kTsTrue)); }, false, "bool:true"},
        {"empty list", [] { return MakeRef(TsValueRetain(kTsEmptyList)); }, true, "array:0"},
        {"array", [] {
             TsArrayRef t_array;
             EXPECT_TRUE(TsArrayCreateMutable(t_array));
             EXPECT_TRUE(TsArrayStoreValue(t_array, false, TsNAME("k"), kTsTrue));
             // Tagged as a general reference on purpose, where MakeRef would choose the array tag.
             // The conversion has to look at the value itself and correct the tag, as "array:1"
             // shows.
             TsExecValue t_value = MakeScalar(kTsExecValueTypeValueRef, TsValueRef(t_array));
             return t_value;
         },
         true, "array:1"},
        {"unsigned", [] { return MakeScalar(kTsExecValueTypeUInt, uint32_t(9)); }, true, "d:9"},
        {"integer", [] { return MakeScalar(kTsExecValueTypeInt, int32_t(-9)); }, true, "d:-9"},
        {"float", [] { return MakeScalar(kTsExecValueTypeFloat, 0.5f); }, true, "d:0.5"},
        {"double", [] { return MakeScalar(kTsExecValueTypeDouble, 0.25); }, true, "d:0.25"},
        {"bool", [] { return MakeScalar(kTsExecValueTypeBool, true); }, false, "b:1"},
        {"char", [] { return MakeScalar(kTsExecValueTypeChar, char_t('1')); }, false, "c:49"},
        {"point", [] { return MakeScalar(kTsExecValueTypePoint, TsPoint{1, 2}); }, false, "pt:1,2"},
        {"colour", [] { return MakeScalar(kTsExecValueTypeColor, TsColor{0, 1, 2, 3, 0}); }, false, "col:1,2,3"},
        {"rectangle", [] { return MakeScalar(kTsExecValueTypeRectangle, TsRectangle{1, 2, 3, 4}); }, false, "rect:1,2,3,4"},
    };
    for (const Row &t_row : t_rows)
    {
        TsExecContext ctxt;
        TsExecValue t_value = t_row.make();
        // Works in place: both the tag and the value of t_value may be different afterwards.
        EXPECT_EQ(ctxt.ConvertToNumberOrArray(t_value), t_row.ok) << t_row.source;
        EXPECT_EQ(Describe(t_value.type, t_value), t_row.expected) << t_row.source;
        // Failure is reported by the return value alone and the context's status stays as it was,
        // so raising an error is left to the caller.
        EXPECT_FALSE(ctxt.HasError()) << t_row.source;
        // The value belongs to the test on success and on failure alike, so it is released in both
        // cases.
        TsExecTypeRelease(t_value);
    }
}

TEST_F(ExecValueTest, AContextLeftInErrorMakesNothingOfAValue)
{
    // The first two count as errors and block the conversion. ES_PASS does not, so that round must
    // give the text "12" as usual.
    const Exec_stat t_stats[] = {ES_NOT_HANDLED, ES_NOT_FOUND, ES_PASS};
    for (Exec_stat t_stat : t_stats)
    {
        TsExecContext ctxt;
        ctxt.SetExecStat(t_stat);
        TsExecValue t_source = MakeScalar(kTsExecValueTypeInt, int32_t(12));
        TsStringRef t_result = nullptr;
        TsExecTypeConvertAndReleaseAlways(ctxt, t_source.type, &t_source.valueref_value, kTsExecValueTypeStringRef, &t_result);
        // The conversion must not replace a status that was there before, neither by ES_ERROR nor
        // by ES_NORMAL.
        EXPECT_EQ(ctxt.GetExecStat(), t_stat);
        if (t_stat == ES_PASS)
        {
            ASSERT_NE(t_result, nullptr);
            EXPECT_EQ(Text(t_result), "12");
        }
        else
        {
            EXPECT_EQ(t_result, nullptr);
        }
        // In the two blocked rounds t_result is still null here, so the release has to accept
        // null.
        TsValueRelease(t_result);
    }
}
