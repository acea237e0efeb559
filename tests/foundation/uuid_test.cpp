// Random bytes and UUIDs: version 3 and 5 UUIDs against python3's uuid
// module (tests/data/uuids.tsv), random UUID bits and the text form.

#include "foundation/foundation.h"

#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>
#include <string>

namespace
{
// Checks UUIDs and random bytes. Name-based UUIDs are compared with reference rows from a data
// file, random ones by their fixed digits and by not repeating, and the parser with good and
// malformed text. Text turns a UUID into its 36 characters, which with the NUL fill the buffer, so
// the comparisons are made on the written form.
std::string Text(const TsUuid &p_uuid)
{
    char t_buffer[37];
    EXPECT_EQ(36u, TsUuidToCString(p_uuid, t_buffer));
    return t_buffer;
}

// Takes two digits per byte, so 6162 gives ab. Empty input gives an empty name, and an odd last
// digit is ignored.
std::string FromHex(const std::string &p_hex)
{
    std::string t_bytes;
    for (size_t i = 0; i + 1 < p_hex.size(); i += 2)
        t_bytes += char(std::stoi(p_hex.substr(i, 2), nullptr, 16));
    return t_bytes;
}
} // namespace

TEST(Uuid, NameBasedMatchPython)
{
    std::ifstream t_file(TS_TEST_DATA_DIR "/uuids.tsv");
    ASSERT_TRUE(t_file.is_open());
    std::string t_line;
    int t_rows = 0;
    while (std::getline(t_file, t_line))
    {
        // namespace, name as hex (may be empty), version 3, version 5
        std::string t_fields[4];
        std::istringstream t_stream(t_line);
        // An empty name leaves an empty field between two tabs and does not shift the versions
        // after it.
        for (auto &t_field : t_fields)
            std::getline(t_stream, t_field, '\t');
        TsUuid t_namespace;
        ASSERT_TRUE(TsUuidFromCString(t_fields[0].c_str(), t_namespace));
        std::string t_name = FromHex(t_fields[1]);
        TsString t_old(t_name.data(), uint32_t(t_name.size()));
        TsUuid t_v3, t_v5;
        TsUuidGenerateMD5(t_namespace, t_old, t_v3);
        TsUuidGenerateSHA1(t_namespace, t_old, t_v5);
        EXPECT_EQ(t_fields[2], Text(t_v3)) << t_line;
        EXPECT_EQ(t_fields[3], Text(t_v5)) << t_line;
        t_rows++;
    }
    // Without this count an empty or shortened file would pass, as the loop would check little or
    // nothing.
    EXPECT_EQ(24, t_rows);
}

TEST(Uuid, RandomUuidsCarryVersionAndVariant)
{
    std::set<std::string> t_seen;
    for (int i = 0; i < 200; i++)
    {
        TsUuid t_uuid;
        ASSERT_TRUE(TsUuidGenerateRandom(t_uuid));
        std::string t_text = Text(t_uuid);
        // Index 14 follows eight digits, a dash, four digits and a dash, and holds the version.
        // Index 19 holds the variant, whose top two bits are 10, which leaves 8, 9, a or b.
        EXPECT_EQ('4', t_text[14]);
        EXPECT_NE(std::string::npos, std::string("89ab").find(t_text[19])) << t_text;
        EXPECT_TRUE(t_seen.insert(t_text).second);
    }
}

TEST(Uuid, TextFormParsesStrictly)
{
    TsUuid t_uuid;
    ASSERT_TRUE(TsUuidFromCString("6BA7B810-9DAD-11D1-80B4-00C04FD430C8", t_uuid));
    EXPECT_EQ("6ba7b810-9dad-11d1-80b4-00c04fd430c8", Text(t_uuid));
    EXPECT_EQ(0x6ba7b810u, t_uuid.time_low);
    EXPECT_EQ(0x80, t_uuid.clock_seq_hi_and_variant);
    EXPECT_EQ(0xc8, t_uuid.node[5]);

    const char *kBad[] = {
        "6ba7b810-9dad-11d1-80b4-00c04fd430c",   // 35 characters
        "6ba7b810-9dad-11d1-80b4-00c04fd430c8a", // 37 characters
        "6ba7b810x9dad-11d1-80b4-00c04fd430c8",  // no dash at 8
        "6ba7b810-9dad-11d1-80b4-00c04fd430cg",  // not a digit
        "+ba7b810-9dad-11d1-80b4-00c04fd430c8",  // strtoul would take a sign
        "",
    };
    // A failed parse must leave the output as it was, so the last good value is compared byte for
    // byte after every bad text.
    TsUuid t_kept = t_uuid;
    for (const char *t_text : kBad)
    {
        EXPECT_FALSE(TsUuidFromCString(t_text, t_uuid)) << t_text;
        EXPECT_EQ(0, memcmp(&t_kept, &t_uuid, sizeof(TsUuid)));
    }
}

TEST(Uuid, RandomBytesOfAnyCount)
{
    TsDataRef t_data;
    // A count of zero succeeds with empty data.
    ASSERT_TRUE(TsS_random_bytes(0, t_data));
    EXPECT_TRUE(TsDataIsEmpty(t_data));
    TsValueRelease(t_data);
    ASSERT_TRUE(TsS_random_bytes(100000, t_data));
    EXPECT_EQ(100000u, TsDataGetLength(t_data));
    // A long run of zeros would mean the block was never filled.
    uindex_t t_zeros = 0;
    for (uindex_t i = 0; i < 100000; i++)
        t_zeros += TsDataGetByteAtIndex(t_data, i) == 0;
    // Random bytes would give about 100000 / 256, or 391 zeros, so the limit leaves wide room for
    // chance.
    EXPECT_LT(t_zeros, 1000u);
    TsValueRelease(t_data);
}
