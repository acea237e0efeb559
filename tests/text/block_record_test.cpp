// The block record (tags 13 and 27): records written by hand from the
// record layout read field by field in each format, blocks written back
// byte for byte, what writing drops or changes by version, and damaged
// records that must fail without reading past their bytes.

#include "objects/logical_font_table.h"
#include "objects/object_globals.h"
#include "objects/stack_file_io.h"
#include "text/block.h"

#include "tests/support/allocation_sweep.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

// Drives TsBlock::load and TsBlock::save with bytes that Record assembles in the order they lie in
// a stack file. A typical test fills a Record, hands it to Load, which takes off the tag and calls
// load, then asks the block's getters for the result or passes the block to Save and compares
// bytes. Extended records need two Records, because the length of the attribute area stands before
// the area itself. The logical font table and Tsstackfileversion are global state, so the fixture
// sets them up and puts them back around each test. A block loaded from format 7000 must pass
// through HalveUnicodeRange before it is saved, since load keeps byte positions and save doubles
// them.
typedef std::vector<uint8_t> Bytes;

// Big-endian record bytes, built field by field.
struct Record
{
    // Public so that an extended record can take the length and contents of a separately built
    // attribute area.
    Bytes bytes;
    Record &u8(uint8_t v)
    {
        bytes.push_back(v);
        return *this;
    }
    Record &u16(uint16_t v)
    {
        // High byte first: 0x0855 is stored as 08 55. The second cast keeps only the low eight
        // bits.
        bytes.push_back(uint8_t(v >> 8));
        bytes.push_back(uint8_t(v));
        return *this;
    }
    Record &u32(uint32_t v)
    {
        u16(uint16_t(v >> 16));
        return u16(uint16_t(v));
    }
    // The string form of format 7000: a compact length and UTF-8 bytes.
    Record &utf8(const std::string &s)
    {
        // The length counts UTF-8 bytes, not characters: "m\xC3\xA9ta" has four characters but is
        // written with length 5. Nothing terminates the string.
        u16(uint16_t(s.size()));
        bytes.insert(bytes.end(), s.begin(), s.end());
        return *this;
    }
    // The legacy form: a 2-byte length counting a terminating zero.
    Record &legacy(const std::string &s)
    {
        // An empty string is the length 0 alone, with no terminator byte. By contrast "go" becomes
        // 00 03, the two letters and a zero.
        if (s.empty())
            return u16(0);
        u16(uint16_t(s.size() + 1));
        bytes.insert(bytes.end(), s.begin(), s.end());
        return u8(0);
    }
};

// Gives a null reference a visible text of its own, so that a comparison can tell a missing string
// from an empty one. The converted characters belong to the caller and are freed here once they
// are copied.
std::string Text(TsStringRef p_string)
{
    if (p_string == nullptr)
        return "<null>";
    char *t_chars = nullptr;
    EXPECT_TRUE(TsStringConvertToUTF8String(p_string, t_chars));
    std::string t_text(t_chars != nullptr ? t_chars : "");
    TsMemoryDeallocate(t_chars);
    return t_text;
}

std::string Text(TsNameRef p_name)
{
    return p_name != nullptr ? Text(TsNameGetString(p_name)) : "<null>";
}

class BlockRecordTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The table outlives a single test, so it is emptied first; otherwise the two lookups
        // below might not get indices 0 and 1, which the records name by number.
        TsLogicalFontTableFinish();
        // Entry 0: courier 12 bold; entry 1: times 18 plain (both as runs
        // enter them, Unicode).
        m_courier = TsNAME("Courier");
        m_times = TsNAME("Times");
        // A lookup enters a font the table lacks, so the order of these two calls decides the
        // indices.
        TsLogicalFontTableLookupEntry(m_courier, 0x0855, 12, true, true);
        TsLogicalFontTableLookupEntry(m_times, 0x0055, 18, true, true);
    }
    void TearDown() override
    {
        // Save changes this global as well; resetting it here keeps a test from passing its
        // version on to the next one.
        Tsstackfileversion = 7000;
        TsLogicalFontTableFinish();
        // The handles are closed while m_blocks still exists, because the fixture's members are
        // destroyed only after TearDown.
        for (TsSystemFileHandle *t_handle : m_handles)
            TsS_close(t_handle);
    }

    // Reads one record from [p_bytes] (tag included) into [x_block]; the
    // whole record must be consumed.
    IO_stat Load(TsBlock &x_block, const Bytes &p_bytes, uint32_t p_version)
    {
        // The copy keeps the bytes alive for as long as the handle is open. When m_blocks grows,
        // the inner vectors are moved, so their data stays at the address given to an earlier
        // handle.
        m_blocks.push_back(p_bytes);
        m_blocks.back().push_back(0xEE); // a byte that belongs to the next record
        // The buffer's address is taken only after the extra byte is appended, since push_back can
        // reallocate it.
        TsSystemFileHandle *t_in = TsS_fakeopen(m_blocks.back().data(), uint32_t(m_blocks.back().size()));
        m_handles.push_back(t_in);
        uint8_t t_tag = 0;
        EXPECT_EQ(IO_read_uint1(t_tag, t_in), IO_NORMAL);
        // load starts behind the tag and learns of it only through the last argument; a tag other
        // than kTsBlockTagExtended is read as a plain record.
        IO_stat t_stat = x_block.load(t_in, p_version, t_tag == kTsBlockTagExtended);
        if (t_stat == IO_NORMAL)
        {
            // The buffer is one byte longer than the record, so reading one byte too many shows up
            // as a position past p_bytes.size() and not as a failed read. After an error the
            // position is not checked.
            EXPECT_EQ(TsS_tell(t_in), int64_t(p_bytes.size())) << "the record was not read exactly";
        }
        return t_stat;
    }

    // What the paragraph reader does with a record of format 7000 and
    // later: its byte positions become code units.
    static void HalveUnicodeRange(TsBlock &x_block, uint32_t p_version)
    {
        // The division drops a remainder, so the stored byte positions must be even: 12 and 20
        // become 6 and 10, which save doubles again.
        if (p_version >= 7000)
            x_block.SetRange(x_block.GetOffset() / 2, x_block.GetLength() / 2);
    }

    // Returns the whole written record, tag included. Failures are reported with EXPECT because an
    // ASSERT can only be used in a function that returns void.
    Bytes Save(TsBlock &p_block, uint32_t p_version)
    {
        // save takes its format from this global, not from an argument, so it must be set before
        // the call and is put back to 7000 afterwards.
        Tsstackfileversion = p_version;
        TsSystemFileHandle *t_out = TsS_fakeopenwrite();
        m_handles.push_back(t_out);
        EXPECT_EQ(p_block.save(t_out, 0), IO_NORMAL);
        Tsstackfileversion = 7000;
        const uint8_t *t_data = static_cast<const uint8_t *>(t_out->GetFilePointer());
        // The bytes are copied out because the handle that holds them is closed in TearDown.
        return Bytes(t_data, t_data + TsS_fsize(t_out));
    }

    TsNameRef m_courier = nullptr, m_times = nullptr;
    // Backing bytes of the input handles; they must stay untouched until the handles are closed.
    std::vector<Bytes> m_blocks;
    std::vector<TsSystemFileHandle *> m_handles;
};

TEST_F(BlockRecordTest, StoredFontBitsAllSetGiveNoFontAttributesThoughAnIndexFollows)
{
    TsBlock t_block;
    Record r;
    // Bit 0x8 says that a font index follows, and the three bits of 0x7000000 are stored inverted.
    // The index 0 is still consumed, but with all three set none of its values is taken, and the
    // word 0x27000008 shrinks to 0x20000000.
    r.u8(13).u32(0x20000000 | 0x7000000 | 0x8).u16(0).u16(6).u16(10);
    ASSERT_EQ(Load(t_block, r.bytes, 7000), IO_NORMAL);
    EXPECT_EQ(t_block.getflags(), 0x20000000u);
    EXPECT_FALSE(t_block.hasfontattrs());
    EXPECT_EQ(t_block.getattrs(), nullptr) << "no attribute is left, so no record";
    // Stored as they are; the paragraph halves them.
    EXPECT_EQ(t_block.GetOffset(), 6);
    EXPECT_EQ(t_block.GetLength(), 10);
}

TEST_F(BlockRecordTest, EachClearStoredFontBitTakesThatValueOfTheEntry)
{
    struct Case
    {
        uint32_t stored_font_bits; // of 0x7000000, as stored (set = not set)
        bool name, size, style;
    } kCases[] = {
        {0x6000000, true, false, false},
        {0x5000000, false, true, false},
        {0x3000000, false, false, true},
        {0x0000000, true, true, true},
    };
    for (const Case &c : kCases)
    {
        TsBlock t_block;
        Record r;
        // Index 0 is the courier entry. With stored bits 0x6000000 only 0x1000000 is clear, which
        // selects the name; a clear 0x2000000 selects the size and a clear 0x4000000 the style.
        r.u8(13).u32(0x20000000 | 0x8 | c.stored_font_bits).u16(0).u16(0).u16(4);
        ASSERT_EQ(Load(t_block, r.bytes, 7000), IO_NORMAL);
        TsNameRef t_name = nullptr;
        uint16_t t_size = 0, t_style = 0;
        EXPECT_EQ(t_block.gettextfont(t_name), c.name);
        EXPECT_EQ(t_block.gettextsize(t_size), c.size);
        EXPECT_EQ(t_block.gettextstyle(t_style), c.style);
        if (c.name)
        {
            EXPECT_EQ(t_name, m_courier);
        }
        if (c.size)
        {
            EXPECT_EQ(t_size, 12);
        }
        if (c.style)
        {
            EXPECT_EQ(t_style, 0x0855);
        }
        // The index bit describes the record and not the block, so it does not survive loading.
        EXPECT_EQ(t_block.getflags() & 0x8, 0u);
    }
}

TEST_F(BlockRecordTest, AFontIndexOutsideTheTableGivesTheDefaultEntry)
{
    TsBlock t_block;
    Record r;
    // The table has two entries, so 77 matches none of them. Only the name bit is clear, which
    // makes the name the one value taken from the entry.
    r.u8(13).u32(0x20000000 | 0x8 | 0x6000000).u16(77).u16(0).u16(2);
    ASSERT_EQ(Load(t_block, r.bytes, 7000), IO_NORMAL);
    TsNameRef t_name = nullptr;
    ASSERT_TRUE(t_block.gettextfont(t_name));
    EXPECT_EQ(Text(t_name), "helvetica");
}

TEST_F(BlockRecordTest, AnInlineFontBeforeFormat1301SetsAllThreeFontAttributes)
{
    TsBlock t_block;
    Record r;
    // In this format bit 0x8 announces the font itself, in the order name, size, style, where
    // later formats have an index. The stored font bits are zero here, and the range is read as it
    // stands.
    r.u8(13).u32(0x8).legacy("Geneva").u16(9).u16(0x0255).u16(3).u16(5);
    ASSERT_EQ(Load(t_block, r.bytes, 1300), IO_NORMAL);
    TsNameRef t_name = nullptr;
    uint16_t t_size = 0, t_style = 0;
    ASSERT_TRUE(t_block.gettextfont(t_name));
    ASSERT_TRUE(t_block.gettextsize(t_size));
    ASSERT_TRUE(t_block.gettextstyle(t_style));
    EXPECT_EQ(Text(t_name), "Geneva");
    EXPECT_EQ(t_size, 9);
    EXPECT_EQ(t_style, 0x0255);
    EXPECT_EQ(t_block.GetOffset(), 3);
    EXPECT_EQ(t_block.GetLength(), 5);
}

TEST_F(BlockRecordTest, AnInlineFontNameIsTakenByItsLengthNotItsTerminator)
{
    // The byte where the terminator belongs is not zero: the name is the
    // two characters the length gives, nothing read beyond them.
    TsBlock t_block;
    Record r;
    // Length 3 covers two characters and the terminator's place. That third byte is still
    // consumed, so the size 9 is read from the right position.
    r.u8(13).u32(0x8).u16(3).u8('G').u8('e').u8('x').u16(9).u16(0x55).u16(0).u16(1);
    ASSERT_EQ(Load(t_block, r.bytes, 1300), IO_NORMAL);
    TsNameRef t_name = nullptr;
    ASSERT_TRUE(t_block.gettextfont(t_name));
    EXPECT_EQ(Text(t_name), "Ge");
}

TEST_F(BlockRecordTest, EveryOptionalAttributeOfFormat7000ReadsInRecordOrder)
{
    TsBlock t_block;
    Record r;
    r.u8(27);
    Record a;
    // The attribute data must follow in the fixed record order, which is not the numeric order of
    // the flag bits: shift (0x10000) comes after back colour (0x20000), and metadata (0x8000)
    // comes last.
    a.u32(0x20000000 | 0x8 | 0x7000000 | 0x4000 | 0x20000 | 0x10000 | 0x200000 | 0x400000 | 0x8000 | 0x800000)
        .u16(1)
        .u16(0xFFFF).u16(0x8000).u16(0x0101) // text colour
        .u16(0x1111).u16(0x2222).u16(0x3333) // back colour
        .u16(uint16_t(-3))                   // shift
        .utf8("http://a")                    // link text
        .utf8("17")                          // image source
        .utf8("m\xC3\xA9ta");                // metadata
    // The length covers the flags through the metadata, here 4 + 2 + 6 + 6 + 2 + 10 + 4 + 7 = 41
    // bytes. The tag, the length itself and the closing offset and size are not counted.
    r.u16(uint16_t(a.bytes.size()));
    r.bytes.insert(r.bytes.end(), a.bytes.begin(), a.bytes.end());
    r.u16(8).u16(4);
    ASSERT_EQ(Load(t_block, r.bytes, 7000), IO_NORMAL);
    const TsColor *t_color = nullptr;
    ASSERT_TRUE(t_block.getcolor(t_color));
    EXPECT_EQ(t_color->red, 0xFFFF);
    EXPECT_EQ(t_color->green, 0x8000);
    EXPECT_EQ(t_color->blue, 0x0101);
    ASSERT_TRUE(t_block.getbackcolor(t_color));
    EXPECT_EQ(t_color->red, 0x1111);
    EXPECT_EQ(t_color->blue, 0x3333);
    int16_t t_shift = 0;
    ASSERT_TRUE(t_block.getshift(t_shift));
    // Stored as 0xFFFD, so the two bytes have to be taken as a signed value.
    EXPECT_EQ(t_shift, -3);
    EXPECT_EQ(Text(t_block.getlinktext()), "http://a");
    EXPECT_EQ(Text(t_block.getimagesource()), "17");
    EXPECT_EQ(Text(t_block.getmetadata()), "m\xC3\xA9ta");
    EXPECT_FALSE(t_block.getflag(kTsBlockFlagFlagged)) << "flagged is never read";
    EXPECT_FALSE(t_block.hasfontattrs());
    EXPECT_EQ(t_block.GetOffset(), 8);
    EXPECT_EQ(t_block.GetLength(), 4);
}

TEST_F(BlockRecordTest, ATag13RecordNeverGivesMetadataWhateverItsFlagsSay)
{
    TsBlock t_block;
    Record r;
    // Bit 0x8000 is set but no string follows. Were one expected, the offset 2 would be taken for
    // its length and the rest of the record would be read out of step.
    r.u8(13).u32(0x20000000 | 0x8 | 0x7000000 | 0x8000).u16(0).u16(2).u16(6);
    ASSERT_EQ(Load(t_block, r.bytes, 7000), IO_NORMAL);
    EXPECT_FALSE(t_block.getflag(kTsBlockFlagHasMetadata));
    EXPECT_EQ(t_block.getmetadata(), kTsEmptyString);
    EXPECT_EQ(t_block.GetOffset(), 2);
}

TEST_F(BlockRecordTest, AnExtendedRecordStepsOverAttributeDataItDoesNotKnow)
{
    TsBlock t_block;
    Record a;
    // The area is 12 bytes long, of which the flags, index and metadata use 9. The last three must
    // be skipped by means of the area's length, or the offset would be read from them.
    a.u32(0x20000000 | 0x8 | 0x7000000 | 0x8000).u16(0).utf8("x").u8(1).u8(2).u8(3);
    Record r;
    r.u8(27).u16(uint16_t(a.bytes.size()));
    r.bytes.insert(r.bytes.end(), a.bytes.begin(), a.bytes.end());
    r.u16(0).u16(14);
    ASSERT_EQ(Load(t_block, r.bytes, 7000), IO_NORMAL);
    EXPECT_EQ(Text(t_block.getmetadata()), "x");
    EXPECT_EQ(t_block.GetLength(), 14);
}

TEST_F(BlockRecordTest, ColourNamesOfOldRecordsAreReadAndDropped)
{
    // Format 2700: a text colour name (bit 0x40000) and a back colour name
    // (bit 0x100000); both bits are gone after reading.
    {
        TsBlock t_block;
        Record r;
        r.u8(13).u32(0x4000 | 0x40000 | 0x20000 | 0x100000);
        r.u16(1).u16(2).u16(3).legacy("red").u16(4).u16(5).u16(6).legacy("blue").u16(0).u16(3);
        ASSERT_EQ(Load(t_block, r.bytes, 2700), IO_NORMAL);
        // The word 0x164000 comes back as 0x24000: the colours stay and the bits for their names
        // go, so a later save does not announce names that the block no longer holds.
        EXPECT_EQ(t_block.getflags(), 0x4000u | 0x20000u);
        const TsColor *t_color = nullptr;
        ASSERT_TRUE(t_block.getbackcolor(t_color));
        EXPECT_EQ(t_color->green, 5);
        EXPECT_EQ(t_block.GetLength(), 3);
    }
    // Before format 2000 a back colour always has its name, even without
    // bit 0x100000; from 2000 it has none without the bit.
    {
        TsBlock t_block;
        Record r;
        // A reader that skipped the name would take its length, 5, for the offset, so the two
        // range checks prove that the name was consumed.
        r.u8(13).u32(0x20000).u16(7).u16(8).u16(9).legacy("gray").u16(1).u16(2);
        ASSERT_EQ(Load(t_block, r.bytes, 1900), IO_NORMAL);
        EXPECT_EQ(t_block.GetOffset(), 1);
        EXPECT_EQ(t_block.GetLength(), 2);
    }
    {
        TsBlock t_block;
        Record r;
        r.u8(13).u32(0x20000).u16(7).u16(8).u16(9).u16(1).u16(2);
        // The same flags as in format 1900, but the range follows the colour directly; a reader
        // that expected a name would take the offset 1 for its length.
        ASSERT_EQ(Load(t_block, r.bytes, 2000), IO_NORMAL);
        EXPECT_EQ(t_block.GetOffset(), 1);
        EXPECT_EQ(t_block.GetLength(), 2);
    }
}

TEST_F(BlockRecordTest, StringsBeforeFormat7000AreNativeWithATerminator)
{
    TsBlock t_block;
    Record r;
    // The empty image source is the length 0 alone, and the offset follows at once.
    r.u8(13).u32(0x200000 | 0x400000).legacy("go").legacy("").u16(0).u16(1);
    ASSERT_EQ(Load(t_block, r.bytes, 2700), IO_NORMAL);
    EXPECT_EQ(Text(t_block.getlinktext()), "go");
    // An attribute that is present but empty gives an empty string and not null.
    ASSERT_NE(t_block.getimagesource(), nullptr);
    EXPECT_EQ(Text(t_block.getimagesource()), "");
}

TEST_F(BlockRecordTest, HandMadeRecordsWriteBackByteForByte)
{
    struct Case
    {
        const char *what;
        uint32_t version;
        Record record;
    };
    std::vector<Case> t_cases;
    {
        Record r;
        r.u8(13).u32(0x20000000 | 0x8 | 0x7000000).u16(1).u16(12).u16(20);
        // No entry is the (missing) field's font: the last index.
        t_cases.push_back({"plain unicode run", 7000, r});
    }
    {
        Record r;
        // With the font bits clear the block takes all three values from entry 0, so writing finds
        // that same entry again and stores index 0.
        r.u8(13).u32(0x20000000 | 0x8).u16(0).u16(0).u16(8);
        t_cases.push_back({"run with all three font attributes of entry 0", 7000, r});
    }
    {
        Record r;
        r.u8(13).u32(0x20000000 | 0x8 | 0x4000 | 0x10000 | 0x200000).u16(1);
        r.u16(0xFF00).u16(0).u16(0).u16(2).utf8("here").u16(2).u16(6);
        t_cases.push_back({"colour, shift and link in the new string form", 7000, r});
    }
    {
        Record a;
        a.u32(0x20000000 | 0x8 | 0x20000 | 0x400000 | 0x8000).u16(1).u16(1).u16(2).u16(3).utf8("logo").utf8("tag");
        Record r;
        r.u8(27).u16(uint16_t(a.bytes.size()));
        r.bytes.insert(r.bytes.end(), a.bytes.begin(), a.bytes.end());
        r.u16(0).u16(2);
        t_cases.push_back({"extended record with metadata", 7000, r});
    }
    {
        Record r;
        // Neither the unicode bit nor bit 0x8 is set, so no index stands between the flags and the
        // link text.
        r.u8(13).u32(0x200000).legacy("old").u16(5).u16(3);
        t_cases.push_back({"native run of format 2700, no font index", 2700, r});
    }
    {
        Record a;
        // The block sets only the size (18, of entry 1): the index maps the
        // field's font with that size, which no entry is, so the last index.
        a.u32(0x8000 | 0x10000 | 0x8 | 0x5000000).u16(1).u16(uint16_t(-1)).legacy("md");
        Record r;
        r.u8(27).u16(uint16_t(a.bytes.size()));
        r.bytes.insert(r.bytes.end(), a.bytes.begin(), a.bytes.end());
        r.u16(1).u16(1);
        t_cases.push_back({"extended record of format 5500", 5500, r});
    }
    for (Case &c : t_cases)
    {
        SCOPED_TRACE(c.what);
        TsBlock t_block;
        ASSERT_EQ(Load(t_block, c.record.bytes, c.version), IO_NORMAL);
        // Changes only the format 7000 cases; the older ones store their range as it is.
        HalveUnicodeRange(t_block, c.version);
        Bytes t_written = Save(t_block, c.version);
        EXPECT_EQ(t_written, c.record.bytes);
    }
}

TEST_F(BlockRecordTest, WritingByVersion)
{
    TsExecContext t_ctxt;
    TsBlock t_block;
    // In code units: format 7000 writes 6 and 10 for this range, the older formats 3 and 5.
    t_block.SetRange(3, 5);
    TsStringRef t_meta = nullptr;
    ASSERT_TRUE(TsStringCreateWithCString("note", t_meta));
    t_block.SetMetadata(t_ctxt, t_meta);
    // The saves below still write the text after the test has given up its own reference.
    TsValueRelease(t_meta);
    t_block.setflag(true, kTsBlockFlagFlagged | kTsBlockFlagVisited);

    // From 5500 metadata makes the record extended; index and size are
    // doubled from 7000; flagged and visited are never written.
    Bytes t_7000 = Save(t_block, 7000);
    Record a7;
    // The block has no font of its own, so all three inverted bits are set and the index is the
    // table's last, 1.
    a7.u32(0x20000000 | 0x8 | 0x7000000 | 0x8000).u16(1).utf8("note");
    Record e7;
    e7.u8(27).u16(uint16_t(a7.bytes.size()));
    e7.bytes.insert(e7.bytes.end(), a7.bytes.begin(), a7.bytes.end());
    e7.u16(6).u16(10);
    EXPECT_EQ(t_7000, e7.bytes);

    // Before 7000 a run of native text stores index and size as they are,
    // and with neither font attributes nor unicode writes no font index.
    Bytes t_5500 = Save(t_block, 5500);
    Record a5;
    // Without bit 0x8 the inverted font bits stay zero as well. The text takes 2 + 5 bytes,
    // terminator included, which makes the area 11 bytes long.
    a5.u32(0x8000).legacy("note");
    Record e5;
    e5.u8(27).u16(uint16_t(a5.bytes.size()));
    e5.bytes.insert(e5.bytes.end(), a5.bytes.begin(), a5.bytes.end());
    e5.u16(3).u16(5);
    EXPECT_EQ(t_5500, e5.bytes);

    // Before 5500 the metadata is dropped and the record is a plain one.
    Bytes t_5400 = Save(t_block, 5400);
    Record e4;
    // Bit 0x8000 has to go together with the text, as a tag 13 record has no place for metadata.
    e4.u8(13).u32(0).u16(3).u16(5);
    EXPECT_EQ(t_5400, e4.bytes);

    EXPECT_TRUE(t_block.getflag(kTsBlockFlagFlagged)) << "the block's own word is left as it was";
}

TEST_F(BlockRecordTest, ALoadedRecordAndItsCopyWriteTheSameBytes)
{
    Record a;
    a.u32(0x20000000 | 0x8 | 0x4000 | 0x200000 | 0x8000).u16(0).u16(9).u16(8).u16(7).utf8("l").utf8("m");
    Record r;
    r.u8(27).u16(uint16_t(a.bytes.size()));
    r.bytes.insert(r.bytes.end(), a.bytes.begin(), a.bytes.end());
    r.u16(4).u16(4);
    TsBlock t_block;
    ASSERT_EQ(Load(t_block, r.bytes, 7000), IO_NORMAL);
    HalveUnicodeRange(t_block, 7000);
    TsBlock t_copy(t_block);
    EXPECT_EQ(Save(t_copy, 7000), r.bytes);
    // The attributes must match by value even though the two blocks hold separate records.
    EXPECT_TRUE(t_copy.sameatts(&t_block, false));
    EXPECT_NE(t_copy.getattrs(), t_block.getattrs()) << "a deep copy";
}

TEST_F(BlockRecordTest, EveryCutOfARecordFailsWithoutReadingPastIt)
{
    Record a;
    a.u32(0x20000000 | 0x8 | 0x4000 | 0x20000 | 0x10000 | 0x200000 | 0x400000 | 0x8000)
        .u16(0)
        .u16(1).u16(2).u16(3)
        .u16(4).u16(5).u16(6)
        .u16(7)
        .utf8("link")
        .utf8("img")
        .utf8("meta");
    Record r;
    r.u8(27).u16(uint16_t(a.bytes.size()));
    r.bytes.insert(r.bytes.end(), a.bytes.begin(), a.bytes.end());
    r.u16(0).u16(2);
    // The full record has 44 bytes, so the cuts run from 1 to 43. Starting at 1 leaves the tag
    // readable, and the whole record, which would load, is left out.
    for (size_t t_cut = 1; t_cut < r.bytes.size(); t_cut++)
    {
        // Holds exactly the cut bytes, without the extra byte that Load appends, while the stored
        // area length still claims all 37 bytes.
        Bytes t_bytes(r.bytes.begin(), r.bytes.begin() + t_cut);
        TsSystemFileHandle *t_in = TsS_fakeopen(t_bytes.data(), uint32_t(t_bytes.size()));
        uint8_t t_tag;
        ASSERT_EQ(IO_read_uint1(t_tag, t_in), IO_NORMAL);
        // A new block for each cut, so its destructor also runs on attributes that were only
        // partly read.
        TsBlock t_block;
        EXPECT_NE(t_block.load(t_in, 7000, true), IO_NORMAL) << "cut at " << t_cut;
        EXPECT_LE(TsS_tell(t_in), int64_t(t_cut));
        TsS_close(t_in);
    }
}

TEST_F(BlockRecordTest, AnAttributeLengthShorterThanTheAttributesIsAnError)
{
    Record r;
    // Length 4 covers the flags alone, while the index and the metadata they announce need another
    // 12 bytes. The bytes are all there, so only the check against the area's length can make this
    // fail.
    r.u8(27).u16(4).u32(0x20000000 | 0x8 | 0x7000000 | 0x8000).u16(0).utf8("metadata").u16(0).u16(2);
    TsBlock t_block;
    EXPECT_EQ(Load(t_block, r.bytes, 7000), IO_ERROR);
}

} // namespace

namespace
{

TEST_F(BlockRecordTest, EveryAllocationFailureWhileReadingAndWritingLeavesNothingBehind)
{
    Record a;
    a.u32(0x20000000 | 0x8 | 0x4000 | 0x20000 | 0x10000 | 0x200000 | 0x400000 | 0x8000)
        .u16(0)
        .u16(1).u16(2).u16(3)
        .u16(4).u16(5).u16(6)
        .u16(7)
        .utf8("a link text")
        .utf8("an image")
        .utf8("some metadata");
    Record r;
    r.u8(27).u16(uint16_t(a.bytes.size()));
    r.bytes.insert(r.bytes.end(), a.bytes.begin(), a.bytes.end());
    r.u16(0).u16(2);
    Bytes t_bytes = r.bytes;
    // Must return false when an allocation fails and must release what it obtained on either path,
    // since the sweep runs it again and again.
    auto t_work = [&]() {
        TsSystemFileHandle *t_in = TsS_fakeopen(t_bytes.data(), uint32_t(t_bytes.size()));
        if (t_in == nullptr)
            return false;
        uint8_t t_tag = 0;
        TsBlock *t_block = new TsBlock;
        // The order matters: the null check comes before the handle is read, and load runs only
        // once the tag has been taken off.
        bool t_ok = t_block != nullptr && IO_read_uint1(t_tag, t_in) == IO_NORMAL &&
                    t_block->load(t_in, 7000, true) == IO_NORMAL;
        TsS_close(t_in);
        if (t_ok)
        {
            TsBlock *t_copy = new TsBlock(*t_block);
            // The copy is split, so t_block stays whole for the save below. The split-off part is
            // a block of its own and is deleted separately.
            TsBlock *t_rest = t_copy != nullptr ? t_copy->split(1) : nullptr;
            t_ok = t_rest != nullptr;
            TsSystemFileHandle *t_out = TsS_fakeopenwrite();
            t_ok = t_ok && t_out != nullptr && t_block->save(t_out, 0) == IO_NORMAL;
            // The output may have been opened even though the split failed, so it is closed
            // regardless of t_ok.
            if (t_out != nullptr)
                TsS_close(t_out);
            // Either pointer may be null after a failure, which delete accepts.
            delete t_rest;
            delete t_copy;
        }
        delete t_block;
        return t_ok;
    };
    // A first run grows the shared tables (interned strings) once.
    ASSERT_TRUE(t_work());
    ts_test::SweepAllocationFailures("block record", false, t_work);
}

} // namespace

namespace
{

TEST_F(BlockRecordTest, TheFontTableWalkEntersARunsOwnFontAsUnicode)
{
    TsBlockInstallHooks();
    // Drops the two entries made by SetUp, so that the visited run's font becomes entry 0 and the
    // size check can expect exactly one.
    TsLogicalFontTableFinish();
    TsBlock t_block;
    TsExecContext t_ctxt;
    TsStringRef t_font = nullptr;
    ASSERT_TRUE(TsStringCreateWithCString("Courier", t_font));
    t_block.SetTextFont(t_ctxt, t_font);
    TsValueRelease(t_font);
    uint32_t t_size = 9;
    t_block.SetTextSize(t_ctxt, &t_size);
    TsLogicalFontTableBuildVisitor t_visitor(0);
    // The run sets only a name and a size, so the style of the new entry is looked up below but
    // not checked.
    EXPECT_TRUE(t_visitor.OnBlock(&t_block));
    ASSERT_EQ(TsLogicalFontTableGetSize(), 1u);
    TsNameRef t_name = nullptr;
    uint16_t t_style = 0, t_entry_size = 0;
    bool t_unicode = false;
    TsLogicalFontTableLookup(0, t_name, t_style, t_entry_size, t_unicode);
    EXPECT_EQ(Text(t_name), "Courier");
    EXPECT_EQ(t_entry_size, 9);
    EXPECT_TRUE(t_unicode);
    // Writing the run names that entry.
    Bytes t_bytes = Save(t_block, 7000);
    // Tag, four flag bytes and a two-byte index make 7 bytes, so the index lies at positions 5 and
    // 6. The length is asserted first because the checks below index the vector directly.
    ASSERT_GE(t_bytes.size(), 7u);
    EXPECT_EQ(t_bytes[5], 0);
    EXPECT_EQ(t_bytes[6], 0);
}

} // namespace
