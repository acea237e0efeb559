// The keyed blob dictionary: its "QDCT" form byte for byte, the order of
// entries over round trips, the checksum against zlib's Adler-32 where they
// agree and where the form's own arithmetic wraps, and forms that are cut,
// mistagged or damaged.

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include <zlib.h>

#include "script/dictionary.h"

namespace
{

constexpr uint32_t Key(const char p_code[5])
{
    return uint32_t(uint8_t(p_code[0])) << 24 | uint32_t(uint8_t(p_code[1])) << 16 | uint32_t(uint8_t(p_code[2])) << 8 |
           uint8_t(p_code[3]);
}

std::string Pickled(const TsDictionary &p_dictionary)
{
    void *t_buffer = nullptr;
    uint32_t t_size = 0;
    EXPECT_TRUE(p_dictionary.Pickle(t_buffer, t_size));
    std::string t_bytes(static_cast<const char *>(t_buffer), t_size);
    TsMemoryDeallocate(t_buffer);
    return t_bytes;
}

std::string Blob(const TsDictionary &p_dictionary, const char *p_key)
{
    TsString t_value;
    if (!p_dictionary.Get(Key(p_key), t_value))
        return "<none>";
    return std::string(t_value.getstring(), t_value.getlength());
}

uint32_t BigEndian(const std::string &p_bytes, size_t p_offset)
{
    return uint32_t(uint8_t(p_bytes[p_offset])) << 24 | uint32_t(uint8_t(p_bytes[p_offset + 1])) << 16 |
           uint32_t(uint8_t(p_bytes[p_offset + 2])) << 8 | uint8_t(p_bytes[p_offset + 3]);
}

void PutBigEndian(std::string &x_bytes, size_t p_offset, uint32_t p_value)
{
    for (int i = 0; i < 4; i++)
        x_bytes[p_offset + i] = char(p_value >> (24 - 8 * i));
}

TEST(Dictionary, FormIsLaidOutNewestFirstWithPadding)
{
    TsDictionary t_dictionary;
    ASSERT_TRUE(t_dictionary.Set(Key("AAAA"), TsString("hello", 5)));
    ASSERT_TRUE(t_dictionary.Set(Key("BBBB"), TsString("xy", 2)));
    std::string t_form = Pickled(t_dictionary);
    const std::string t_expected = std::string("QDCT") +
                                   std::string("\0\0\0\x28", 4) +                      // 12 + 12 + 16 bytes
                                   std::string(4, '?') +                               // checksum, below
                                   std::string("BBBB\0\0\0\x02xy\0\0", 12) +           // newest first
                                   std::string("AAAA\0\0\0\x05hello\0\0\0", 16);       // 5 bytes take 8
    ASSERT_EQ(t_form.size(), t_expected.size());
    EXPECT_EQ(t_form.substr(0, 8), t_expected.substr(0, 8));
    EXPECT_EQ(t_form.substr(12), t_expected.substr(12));
    EXPECT_EQ(BigEndian(t_form, 8), adler32(1, reinterpret_cast<const Bytef *>(t_form.data() + 12), uInt(t_form.size() - 12)));

    // Read back, the order reverses; the form stays valid both ways.
    TsDictionary t_copy;
    ASSERT_TRUE(t_copy.Unpickle(t_form.data(), uint32_t(t_form.size())));
    std::string t_again = Pickled(t_copy);
    EXPECT_EQ(t_again.substr(12, 4), "AAAA");
    EXPECT_EQ(Blob(t_copy, "AAAA"), "hello");
    EXPECT_EQ(Blob(t_copy, "BBBB"), "xy");
    TsDictionary t_third;
    ASSERT_TRUE(t_third.Unpickle(t_again.data(), uint32_t(t_again.size())));
    EXPECT_EQ(Pickled(t_third), t_form);
}

TEST(Dictionary, SetReplacesAndGetBorrows)
{
    TsDictionary t_dictionary;
    EXPECT_EQ(t_dictionary.Find(Key("PRNT")), nullptr);
    EXPECT_EQ(Blob(t_dictionary, "PRNT"), "<none>");
    ASSERT_TRUE(t_dictionary.Set(Key("PRNT"), TsString("first", 5)));
    ASSERT_TRUE(t_dictionary.Set(Key("PRNT"), TsString("", 0)));
    EXPECT_EQ(Blob(t_dictionary, "PRNT"), "");
    ASSERT_TRUE(t_dictionary.Set(Key("PRNT"), TsString("second", 6)));
    EXPECT_EQ(Blob(t_dictionary, "PRNT"), "second");
    EXPECT_EQ(Pickled(t_dictionary).size(), 12u + 8u + 8u);
    // An empty dictionary is the header alone, its checksum that of nothing.
    TsDictionary t_empty;
    EXPECT_EQ(Pickled(t_empty), std::string("QDCT\0\0\0\x0c\0\0\0\x01", 12));
}

TEST(Dictionary, ChecksumWrapsAsTheFormDoes)
{
    std::string t_short(1000, '\xff');
    EXPECT_EQ(TsDictionary::Checksum(t_short.data(), uint32_t(t_short.size())),
              adler32(1, reinterpret_cast<const Bytef *>(t_short.data()), uInt(t_short.size())));
    // Past a few thousand bytes the second sum wraps between reductions,
    // which zlib's Adler-32 never lets happen.
    std::string t_long(100000, '\xff');
    EXPECT_EQ(TsDictionary::Checksum(t_long.data(), uint32_t(t_long.size())), 0x1063302cu);
    EXPECT_NE(TsDictionary::Checksum(t_long.data(), uint32_t(t_long.size())),
              adler32(1, reinterpret_cast<const Bytef *>(t_long.data()), uInt(t_long.size())));
}

TEST(Dictionary, DamagedFormsAreRefused)
{
    TsDictionary t_source;
    ASSERT_TRUE(t_source.Set(Key("AAAA"), TsString("one", 3)));
    ASSERT_TRUE(t_source.Set(Key("BBBB"), TsString("two!", 4)));
    std::string t_form = Pickled(t_source);

    // Refused whole: the dictionary keeps what it had.
    std::vector<std::string> t_refused;
    t_refused.push_back(t_form.substr(0, 11));
    std::string t_tag = t_form;
    t_tag[0] = 'X';
    t_refused.push_back(t_tag);
    std::string t_size = t_form;
    PutBigEndian(t_size, 4, uint32_t(t_form.size() + 1));
    t_refused.push_back(t_size);
    std::string t_sum = t_form;
    PutBigEndian(t_sum, 8, BigEndian(t_form, 8) + 1);
    t_refused.push_back(t_sum);
    t_refused.push_back(t_form.substr(0, t_form.size() - 4)); // the size no longer matches
    for (const auto &t_bytes : t_refused)
    {
        TsDictionary t_dictionary;
        ASSERT_TRUE(t_dictionary.Set(Key("KEEP"), TsString("k", 1)));
        EXPECT_FALSE(t_dictionary.Unpickle(t_bytes.data(), uint32_t(t_bytes.size())));
        EXPECT_EQ(Pickled(t_dictionary).size(), 12u + 12u);
    }

    // An entry whose length runs past the form, with size and checksum made
    // consistent: the entries before it stay, nothing is read past the end.
    std::string t_long = t_form;
    PutBigEndian(t_long, 12 + 12 + 4, 0xFFFFFFF0u); // the second entry, AAAA
    PutBigEndian(t_long, 8, TsDictionary::Checksum(t_long.data() + 12, uint32_t(t_long.size() - 12)));
    TsDictionary t_partial;
    EXPECT_FALSE(t_partial.Unpickle(t_long.data(), uint32_t(t_long.size())));
    EXPECT_EQ(Blob(t_partial, "BBBB"), "two!");
    EXPECT_EQ(Blob(t_partial, "AAAA"), "<none>");

    // A stray tail too short for an entry header.
    std::string t_tail = t_form + std::string(4, '\0');
    PutBigEndian(t_tail, 4, uint32_t(t_tail.size()));
    PutBigEndian(t_tail, 8, TsDictionary::Checksum(t_tail.data() + 12, uint32_t(t_tail.size() - 12)));
    TsDictionary t_tailed;
    EXPECT_FALSE(t_tailed.Unpickle(t_tail.data(), uint32_t(t_tail.size())));

    // Exactly the header with the checksum of nothing: accepted, adds nothing.
    TsDictionary t_none;
    EXPECT_TRUE(t_none.Unpickle("QDCT\0\0\0\x0c\0\0\0\x01", 12));
    EXPECT_EQ(Pickled(t_none).size(), 12u);
}

} // namespace
