// Typed values over memory handles: the stored bytes of each kind, round
// trips of every kind, nested arrays and their depth limit, case-sensitive
// keys, values without a typed form, and one good record cut at every point
// and corrupted byte by byte.

#include "support.h"

#include "objects/typed_value.h"

#include <algorithm>
#include <cstring>
#include <functional>

using namespace objects_test;

namespace
{

// Deep equality: elements of arrays are compared by value, keys exactly.
bool SameValue(TsValueRef p_left, TsValueRef p_right)
{
    if (TsValueGetTypeCode(p_left) != TsValueGetTypeCode(p_right))
        return false;
    if (TsValueGetTypeCode(p_left) != kTsValueTypeCodeArray)
        return TsValueIsEqualTo(p_left, p_right);
    TsArrayRef t_left = static_cast<TsArrayRef>(p_left);
    TsArrayRef t_right = static_cast<TsArrayRef>(p_right);
    if (TsArrayGetCount(t_left) != TsArrayGetCount(t_right))
        return false;
    uintptr_t t_position = 0;
    TsNameRef t_key = nullptr;
    TsValueRef t_element = nullptr;
    while (TsArrayIterate(t_left, t_position, t_key, t_element))
    {
        TsValueRef t_other = nullptr;
        if (!TsArrayFetchValue(t_right, true, t_key, t_other) || !SameValue(t_element, t_other))
            return false;
    }
    return true;
}

class TypedValueTest : public ObjectsTest
{
protected:
    void TearDown() override
    {
        for (TsValueRef t_value : m_values)
            TsValueRelease(t_value);
        ObjectsTest::TearDown();
    }
    // Keeps [p_value] (a new reference) until the test ends.
    template <typename T>
    T *Keep(T *p_value)
    {
        m_values.push_back(p_value);
        return p_value;
    }
    TsValueRef Integer(int32_t p_value)
    {
        TsNumberRef t_number = nullptr;
        EXPECT_TRUE(TsNumberCreateWithInteger(p_value, t_number));
        return Keep(t_number);
    }
    TsValueRef Real(double p_value)
    {
        TsNumberRef t_number = nullptr;
        EXPECT_TRUE(TsNumberCreateWithReal(p_value, t_number));
        return Keep(t_number);
    }
    TsStringRef String(const char *p_text)
    {
        TsStringRef t_string = nullptr;
        EXPECT_TRUE(TsStringCreateWithCString(p_text, t_string));
        return Keep(t_string);
    }
    TsNameRef Name(const char *p_text)
    {
        TsNameRef t_name = nullptr;
        EXPECT_TRUE(TsNameCreateWithCString(p_text, t_name));
        return Keep(t_name);
    }
    TsValueRef Data(const Bytes &p_bytes)
    {
        TsDataRef t_data = nullptr;
        EXPECT_TRUE(TsDataCreateWithBytes(p_bytes.data(), uindex_t(p_bytes.size()), t_data));
        return Keep(t_data);
    }
    // An immutable array of [p_entries], keys stored case-sensitively.
    TsValueRef Array(const std::vector<std::pair<const char *, TsValueRef>> &p_entries)
    {
        TsArrayRef t_array = nullptr;
        EXPECT_TRUE(TsArrayCreateMutable(t_array));
        for (const auto &t_entry : p_entries)
            EXPECT_TRUE(TsArrayStoreValue(t_array, true, TsNAME(t_entry.first), t_entry.second));
        TsArrayRef t_copy = nullptr;
        EXPECT_TRUE(TsArrayCopyAndRelease(t_array, t_copy));
        return Keep(t_copy);
    }
    Bytes Write(TsValueRef p_value, IO_stat p_expected = IO_NORMAL)
    {
        TsSystemFileHandle *t_out = Writer();
        EXPECT_EQ(IO_write_valueref_new(p_value, t_out), p_expected);
        return Written(t_out);
    }
    // Reads one value from [p_bytes]; null (with the status) on failure,
    // and then nothing may have been handed out.
    TsValueRef Read(const Bytes &p_bytes, IO_stat &r_stat)
    {
        TsValueRef t_value = nullptr;
        r_stat = IO_read_valueref_new(t_value, Reader(p_bytes));
        if (r_stat != IO_NORMAL)
        {
            EXPECT_EQ(t_value, nullptr);
            return nullptr;
        }
        return Keep(t_value);
    }

    std::vector<TsValueRef> m_values;
};

TEST_F(TypedValueTest, EachKindHasItsBytesAndReadsBack)
{
    const unichar_t t_euro[] = {0x20AC};
    TsStringRef t_wide = nullptr;
    ASSERT_TRUE(TsStringCreateWithChars(t_euro, 1, t_wide));
    Keep(t_wide);

    struct Case
    {
        const char *what;
        TsValueRef value;
        Bytes bytes;
    };
    const Case t_cases[] = {
        {"null", kTsNull, {0x00}},
        {"false", kTsFalse, {0x01}},
        {"true", kTsTrue, {0x02}},
        {"integer 5", Integer(5), {0x03, 0x00, 0x00, 0x00, 0x05}},
        {"integer -1", Integer(-1), {0x03, 0xFF, 0xFF, 0xFF, 0xFF}},
        // The real keeps the host's byte order.
        {"real 0.5", Real(0.5), {0x04, 0, 0, 0, 0, 0, 0, 0xE0, 0x3F}},
        {"empty name", kTsEmptyName, {0x05}},
        {"name", Name("Ab"), {0x06, 0x00, 0x02, 'A', 'b'}},
        {"empty string", kTsEmptyString, {0x07}},
        {"string abc", String("abc"), {0x08, 0x00, 0x03, 'a', 'b', 'c'}},
        {"string beyond native", t_wide, {0x08, 0x00, 0x03, 0xE2, 0x82, 0xAC}},
        {"empty data", kTsEmptyData, {0x09}},
        {"data", Data({0x00, 0xFF}), {0x0A, 0x00, 0x00, 0x00, 0x02, 0x00, 0xFF}},
        {"empty array", kTsEmptyArray, {0x0B}},
        {"sequence", Array({{"1", kTsTrue}, {"2", kTsFalse}}), {0x0C, 0, 0, 0, 2, 0x02, 0x01}},
        {"keyed array", Array({{"x", kTsEmptyArray}}), {0x0D, 0, 0, 0, 1, 0x00, 0x01, 'x', 0x0B}},
    };
    for (const Case &t_case : t_cases)
    {
        SCOPED_TRACE(t_case.what);
        EXPECT_EQ(Write(t_case.value), t_case.bytes);
        IO_stat t_stat;
        TsValueRef t_read = Read(t_case.bytes, t_stat);
        ASSERT_EQ(t_stat, IO_NORMAL);
        EXPECT_EQ(TsValueGetTypeCode(t_read), TsValueGetTypeCode(t_case.value));
        EXPECT_TRUE(SameValue(t_read, t_case.value));
        // Written again, the bytes are the same.
        EXPECT_EQ(Write(t_read), t_case.bytes);
    }
}

TEST_F(TypedValueTest, ReadArraysAreImmutableAndKeepKeyCase)
{
    // Keys 2 and 3 are not a sequence; keys differing only in case stay two.
    TsValueRef t_values[] = {
        Array({{"2", kTsTrue}, {"3", kTsFalse}}),
        Array({{"a", Integer(1)}, {"A", Integer(2)}}),
    };
    for (TsValueRef t_value : t_values)
    {
        Bytes t_bytes = Write(t_value);
        EXPECT_EQ(t_bytes[0], kTsTypedValueKindArray);
        IO_stat t_stat;
        TsArrayRef t_read = static_cast<TsArrayRef>(Read(t_bytes, t_stat));
        ASSERT_EQ(t_stat, IO_NORMAL);
        EXPECT_FALSE(TsArrayIsMutable(t_read));
        EXPECT_EQ(TsArrayGetCount(t_read), 2u);
        uintptr_t t_position = 0;
        TsNameRef t_key = nullptr;
        TsValueRef t_element = nullptr;
        while (TsArrayIterate(static_cast<TsArrayRef>(t_value), t_position, t_key, t_element))
        {
            TsValueRef t_found = nullptr;
            ASSERT_TRUE(TsArrayFetchValue(t_read, true, t_key, t_found));
            EXPECT_TRUE(SameValue(t_found, t_element));
        }
    }

    // A repeated key keeps the last value.
    IO_stat t_stat;
    TsArrayRef t_read = static_cast<TsArrayRef>(
        Read({0x0D, 0, 0, 0, 2, 0x00, 0x01, 'k', 0x01, 0x00, 0x01, 'k', 0x02}, t_stat));
    ASSERT_EQ(t_stat, IO_NORMAL);
    EXPECT_EQ(TsArrayGetCount(t_read), 1u);
    TsValueRef t_found = nullptr;
    ASSERT_TRUE(TsArrayFetchValue(t_read, true, TsNAME("k"), t_found));
    EXPECT_EQ(t_found, kTsTrue);
}

TEST_F(TypedValueTest, SequenceKeysThatAreNotPlainIndicesStayKeyed)
{
    // "01" passes as index 1, but the index form would give it back as "1".
    TsValueRef t_value = Array({{"01", kTsTrue}});
    Bytes t_bytes = Write(t_value);
    EXPECT_EQ(t_bytes, (Bytes{0x0D, 0, 0, 0, 1, 0x00, 0x02, '0', '1', 0x02}));
}

TEST_F(TypedValueTest, NestedValuesRoundTrip)
{
    TsValueRef t_inner = Array({{"1", Real(-3.25)}, {"2", String("two")}, {"3", Data({1, 2, 3})}});
    TsValueRef t_value = Array({{"list", t_inner},
                                {"name", Name("N")},
                                {"n", Integer(INT32_MIN)},
                                {"none", kTsNull},
                                {"deep", Array({{"1", Array({{"k", kTsEmptyString}})}})}});
    Bytes t_bytes = Write(t_value);
    IO_stat t_stat;
    TsValueRef t_read = Read(t_bytes, t_stat);
    ASSERT_EQ(t_stat, IO_NORMAL);
    EXPECT_TRUE(SameValue(t_read, t_value));
    EXPECT_EQ(Write(t_read).size(), t_bytes.size());
}

TEST_F(TypedValueTest, NestingIsBoundedOnBothSides)
{
    // Arrays nested to the limit read and write; one more fails both ways.
    auto t_nest = [&](uint32_t p_depth) {
        TsValueRef t_value = kTsTrue;
        for (uint32_t i = 0; i < p_depth; i++)
            t_value = Array({{"1", t_value}});
        return t_value;
    };
    Bytes t_bytes = Write(t_nest(kTsTypedValueMaxDepth));
    IO_stat t_stat;
    EXPECT_NE(Read(t_bytes, t_stat), nullptr);
    Write(t_nest(kTsTypedValueMaxDepth + 1), IO_ERROR);

    // A hostile record nests a million arrays of one element.
    Bytes t_hostile;
    for (int i = 0; i < 1000000; i++)
        t_hostile.insert(t_hostile.end(), {0x0C, 0, 0, 0, 1});
    t_hostile.push_back(0x00);
    EXPECT_EQ(Read(t_hostile, t_stat), nullptr);
    EXPECT_EQ(t_stat, IO_ERROR);
}

TEST_F(TypedValueTest, ValuesWithoutATypedFormWriteNothing)
{
    TsListRef t_list = nullptr;
    ASSERT_TRUE(TsListCreateMutable(',', t_list));
    Keep(t_list);
    EXPECT_TRUE(Write(t_list, IO_ERROR).empty());
    EXPECT_TRUE(Write(kTsEmptySet, IO_ERROR).empty());
}

TEST_F(TypedValueTest, HostileCountsFailWithoutTakingTheirWord)
{
    const struct
    {
        const char *what;
        Bytes bytes;
    } t_cases[] = {
        {"kind beyond the table", {0x0E}},
        {"kind 255", {0xFF, 0x00}},
        {"data of 4 GB", {0x0A, 0xFF, 0xFF, 0xFF, 0xFF, 0x01}},
        {"string of 2 GB", {0x08, 0xFF, 0xFF, 0xFF, 0xFF, 'a'}},
        {"sequence of 4 billion", {0x0C, 0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x00}},
        {"keyed array of 2 billion", {0x0D, 0x7F, 0xFF, 0xFF, 0xFF, 0x00, 0x00, 0x00}},
        {"count one more than there is", {0x0C, 0, 0, 0, 3, 0x00, 0x00}},
        {"key cut short", {0x0D, 0, 0, 0, 1, 0x00, 0x05, 'a'}},
        {"element of a bad kind", {0x0C, 0, 0, 0, 2, 0x00, 0x20}},
        {"nothing", {}},
    };
    for (const auto &t_case : t_cases)
    {
        SCOPED_TRACE(t_case.what);
        IO_stat t_stat;
        EXPECT_EQ(Read(t_case.bytes, t_stat), nullptr);
        EXPECT_EQ(t_stat, IO_ERROR);
    }
}

TEST_F(TypedValueTest, OneRecordCutAndCorruptedFailsCleanly)
{
    TsValueRef t_value = Array({{"a", Array({{"1", Integer(7)}, {"2", Real(1.5)}})},
                                {"b", String("text")},
                                {"c", Data({9, 8, 7})},
                                {"d", Name("nm")},
                                {"e", kTsFalse}});
    const Bytes t_good = Write(t_value);
    ASSERT_GT(t_good.size(), 40u);

    // Every cut short of the whole record is an error: a typed value knows
    // its own end.
    for (size_t t_cut = 0; t_cut < t_good.size(); t_cut++)
    {
        IO_stat t_stat;
        EXPECT_EQ(Read(Bytes(t_good.begin(), t_good.begin() + t_cut), t_stat), nullptr) << t_cut;
        EXPECT_EQ(t_stat, IO_ERROR) << t_cut;
    }

    // Every byte flipped in turn (to its complement and to 0x80) reads as
    // an error or as some other well-formed value; either way the reader
    // stays inside the record and leaks nothing (the sanitizer build checks).
    int t_failures = 0;
    for (size_t t_at = 0; t_at < t_good.size(); t_at++)
        for (uint8_t t_flip : {uint8_t(0xFF), uint8_t(0x80)})
        {
            Bytes t_bad = t_good;
            t_bad[t_at] ^= t_flip;
            IO_stat t_stat;
            TsValueRef t_read = Read(t_bad, t_stat);
            if (t_read == nullptr)
            {
                EXPECT_EQ(t_stat, IO_ERROR);
                t_failures++;
            }
        }
    // Flips of kinds, counts and lengths must fail; only text bytes and
    // the real may change into other good values.
    EXPECT_GT(t_failures, int(t_good.size()) / 2);
}

// A handle that cannot tell its size: the reader goes by the bytes that
// arrive.
struct UnsizedSource
{
    Bytes bytes;
    size_t position = 0;
};

IO_stat UnsizedRead(void *p_context, void *p_buffer, uint32_t p_length, uint32_t &r_read)
{
    UnsizedSource &t_source = *static_cast<UnsizedSource *>(p_context);
    size_t t_count = std::min<size_t>(p_length, t_source.bytes.size() - t_source.position);
    memcpy(p_buffer, t_source.bytes.data() + t_source.position, t_count);
    t_source.position += t_count;
    r_read = uint32_t(t_count);
    return t_count == 0 && p_length != 0 ? IO_EOF : IO_NORMAL;
}

int64_t UnsizedTell(void *p_context)
{
    return int64_t(static_cast<UnsizedSource *>(p_context)->position);
}

TEST_F(TypedValueTest, HandlesWithoutASizeReadByTheBytesThere)
{
    static const TsFakeOpenCallbacks s_callbacks = {UnsizedRead, UnsizedTell, nullptr, nullptr};
    const Bytes t_good = Write(Array({{"k", String("value")}, {"n", Integer(3)}}));
    for (size_t t_cut : {t_good.size(), t_good.size() - 1, size_t(6)})
    {
        SCOPED_TRACE(t_cut);
        UnsizedSource t_source;
        t_source.bytes.assign(t_good.begin(), t_good.begin() + t_cut);
        TsSystemFileHandle *t_handle = TsS_fakeopencustom(&s_callbacks, &t_source);
        ASSERT_NE(t_handle, nullptr);
        TsValueRef t_value = nullptr;
        IO_stat t_stat = IO_read_valueref_new(t_value, t_handle);
        TsS_close(t_handle);
        EXPECT_EQ(t_stat, t_cut == t_good.size() ? IO_NORMAL : IO_ERROR);
        EXPECT_EQ(t_value != nullptr, t_stat == IO_NORMAL);
        TsValueRelease(t_value);
    }
}

} // namespace
