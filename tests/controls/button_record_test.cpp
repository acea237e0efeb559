// The button's stack-file record: a hand-made record read field by field
// and written back byte for byte, the menu mode's stored form, the default
// margins, the card data records and the byte that ends them, copies, the
// extended block's hover icon and gravity, the icon ids of old files, and
// records cut short.

#include "controls/button.h"

#include "objects/card_data.h"
#include "objects/object_globals.h"
#include "objects/stack_file_io.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{

typedef std::vector<uint8_t> Bytes;

Bytes Take(TsSystemFileHandle *p_out)
{
    void *t_buffer = nullptr;
    size_t t_length = 0;
    EXPECT_TRUE(p_out->TakeBuffer(t_buffer, t_length));
    Bytes t_bytes(static_cast<uint8_t *>(t_buffer), static_cast<uint8_t *>(t_buffer) + t_length);
    TsMemoryDeallocate(t_buffer);
    TsS_close(p_out);
    return t_bytes;
}

// What [p_button] writes as its record, tag first, for part [p_part].
Bytes Save(TsButton &p_button, uint32_t p_part = 0)
{
    TsSystemFileHandle *t_out = TsS_fakeopenwrite();
    EXPECT_EQ(p_button.save(t_out, p_part, false), IO_NORMAL);
    return Take(t_out);
}

// Reads [p_bytes] (tag first) with [p_follow] after it; the status and in
// [r_end] where reading stopped.
IO_stat Load(TsButton &x_button, const Bytes &p_bytes, uint8_t p_follow = 2, int64_t *r_end = nullptr)
{
    EXPECT_EQ(p_bytes.at(0), 8);
    Bytes t_file(p_bytes.begin() + 1, p_bytes.end());
    t_file.push_back(p_follow);
    TsSystemFileHandle *t_in = TsS_fakeopen(t_file.data(), uint32_t(t_file.size()));
    IO_stat t_stat = x_button.load(t_in, Tsstackfileversion);
    if (r_end != nullptr)
        *r_end = TsS_tell(t_in);
    TsS_close(t_in);
    return t_stat;
}

// The tag and common object record of [p_bytes].
Bytes Common(const Bytes &p_bytes)
{
    TsButton t_scratch;
    Bytes t_file(p_bytes.begin() + 1, p_bytes.end());
    TsSystemFileHandle *t_in = TsS_fakeopen(t_file.data(), uint32_t(t_file.size()));
    EXPECT_EQ(t_scratch.TsObject::load(t_in, Tsstackfileversion), IO_NORMAL);
    size_t t_length = size_t(TsS_tell(t_in)) + 1;
    TsS_close(t_in);
    return Bytes(p_bytes.begin(), p_bytes.begin() + t_length);
}

void PutU16(Bytes &x_bytes, uint16_t p_value)
{
    x_bytes.push_back(uint8_t(p_value >> 8));
    x_bytes.push_back(uint8_t(p_value));
}

void PutU32(Bytes &x_bytes, uint32_t p_value)
{
    PutU16(x_bytes, uint16_t(p_value >> 16));
    PutU16(x_bytes, uint16_t(p_value));
}

// A string in the record's form (the string primitive of the version written).
void PutString(Bytes &x_bytes, const char *p_text)
{
    TsStringRef t_string = nullptr;
    ASSERT_TRUE(TsStringCreateWithCString(p_text, t_string));
    TsSystemFileHandle *t_out = TsS_fakeopenwrite();
    ASSERT_EQ(IO_write_stringref_new(t_string, true, 2, t_out), IO_NORMAL);
    TsValueRelease(t_string);
    Bytes t_bytes = Take(t_out);
    x_bytes.insert(x_bytes.end(), t_bytes.begin(), t_bytes.end());
}

// An empty string in the legacy form of files before 7000.
void PutEmptyLegacyString(Bytes &x_bytes)
{
    TsSystemFileHandle *t_out = TsS_fakeopenwrite();
    ASSERT_EQ(IO_write_stringref_legacy(kTsEmptyString, false, 2, t_out), IO_NORMAL);
    Bytes t_bytes = Take(t_out);
    x_bytes.insert(x_bytes.end(), t_bytes.begin(), t_bytes.end());
}

std::string Text(TsStringRef p_string)
{
    char *t_chars = nullptr;
    EXPECT_TRUE(TsStringConvertToCString(p_string, t_chars));
    std::string t_text(t_chars != nullptr ? t_chars : "");
    TsMemoryDeallocate(t_chars);
    return t_text;
}

TEST(ButtonRecord, ANewButtonIsAStandardTraversableSharedAutoHiliteButton)
{
    TsButton t_button;
    TsExecContext t_ctxt;
    int32_t t_style = -1;
    t_button.GetStyle(t_ctxt, t_style);
    EXPECT_EQ(t_style, 0); // "standard"
    uint32_t t_flags = t_button.getflags();
    EXPECT_NE(t_flags & kTsButtonFlagTraversalOn, 0u);
    EXPECT_NE(t_flags & kTsButtonFlagAutoHilite, 0u);
    EXPECT_NE(t_flags & kTsButtonFlagSharedHilite, 0u);
    EXPECT_NE(t_flags & kTsButtonFlagShowName, 0u);
    EXPECT_NE(t_flags & kTsButtonFlagHiliteFill, 0u);
    EXPECT_EQ(t_flags & kTsButtonFlagAutoArm, 0u);
    EXPECT_EQ(t_button.getmenuhistory(), 1);
    uint32_t t_value = 0;
    t_button.GetMenuButton(t_ctxt, t_value);
    EXPECT_EQ(t_value, 1u);
    uint32_t t_lines = 0, *t_place = &t_lines;
    t_button.GetMenuLines(t_ctxt, t_place);
    EXPECT_EQ(t_lines, 5u);
    TsStringRef t_label = nullptr;
    t_button.GetLabel(t_ctxt, t_label);
    EXPECT_EQ(Text(t_label), "");
    TsValueRelease(t_label);
}

TEST(ButtonRecord, AHandMadeRecordReadsFieldByFieldAndWritesBackTheSameBytes)
{
    // A button whose flags say it has a label, menu text, menu lines and
    // margins of its own; its common record as the object base writes it.
    TsButton t_shape;
    t_shape.setflag(true, kTsButtonFlagHasLabel | kTsButtonFlagHasMenuText | kTsButtonFlagHasMenuLines |
                              kTsButtonFlagHasLabelWidth);
    t_shape.setflag(false, kTsButtonFlagSharedHilite);
    TsExecContext t_shape_ctxt;
    t_shape.SetMargins(t_shape_ctxt, TsInterfaceMargins{true, 1, -3, 2, 4});
    Bytes t_record = Common(Save(t_shape));
    PutString(t_record, "Choose");     // label
    PutU16(t_record, 40);              // label width
    PutU16(t_record, 1);               // left margin
    PutU16(t_record, 2);               // right margin
    PutU16(t_record, uint16_t(-3));    // top margin (signed)
    PutU16(t_record, 4);               // bottom margin
    PutString(t_record, "");           // menu name
    PutString(t_record, "Red\nBlue");  // menu text
    t_record.push_back(0x32);          // family 3, menu button 2
    t_record.push_back(6);             // menu mode 7 (pulldown) stored as 6; no history for it
    PutU16(t_record, 9);               // menu lines
    PutString(t_record, "Ctrl+Q");     // accelerator text
    PutU16(t_record, 'Q');             // accelerator key
    t_record.push_back(8);             // modifiers: control
    t_record.push_back(2);             // mnemonic
    t_record.push_back(9);             // card data: tag, card 1001, hilited
    PutU32(t_record, 1001);
    t_record.push_back(1);
    t_record.push_back(9);             // card 1002, a non-zero byte reads as set
    PutU32(t_record, 1002);
    t_record.push_back(7);

    TsButton t_button;
    int64_t t_end = 0;
    ASSERT_EQ(Load(t_button, t_record, 2, &t_end), IO_NORMAL);
    // The byte after the card data is left to the next reader.
    EXPECT_EQ(t_end, int64_t(t_record.size() - 1));

    TsExecContext t_ctxt;
    TsStringRef t_string = nullptr;
    t_button.GetLabel(t_ctxt, t_string);
    EXPECT_EQ(Text(t_string), "Choose");
    TsValueRelease(t_string);
    t_button.GetText(t_ctxt, t_string);
    EXPECT_EQ(Text(t_string), "Red\nBlue");
    TsValueRelease(t_string);
    t_button.GetAcceleratorText(t_ctxt, t_string);
    EXPECT_EQ(Text(t_string), "Ctrl+Q");
    TsValueRelease(t_string);
    uint32_t t_value = 0;
    t_button.GetLabelWidth(t_ctxt, t_value);
    EXPECT_EQ(t_value, 40u);
    t_button.GetFamily(t_ctxt, t_value);
    EXPECT_EQ(t_value, 3u);
    t_button.GetMenuButton(t_ctxt, t_value);
    EXPECT_EQ(t_value, 2u);
    EXPECT_EQ(t_button.getmenumode(), kTsButtonMenuPulldown);
    uint32_t t_lines = 0, *t_place = &t_lines;
    t_button.GetMenuLines(t_ctxt, t_place);
    EXPECT_EQ(t_lines, 9u);
    EXPECT_EQ(t_button.getaccelkey(), 'Q');
    EXPECT_EQ(t_button.getaccelmods(), 8);
    EXPECT_EQ(t_button.getmnemonic(), 2);
    EXPECT_EQ(t_button.getleftmargin(), 1);
    EXPECT_EQ(t_button.getrightmargin(), 2);
    EXPECT_EQ(t_button.gettopmargin(), -3);
    EXPECT_EQ(t_button.getbottommargin(), 4);
    EXPECT_TRUE(t_button.peekhilite(1001));
    EXPECT_TRUE(t_button.peekhilite(1002));
    EXPECT_FALSE(t_button.peekhilite(1003));

    // Written back: the same bytes, except that the second card record
    // stores its hilite as 1.
    Bytes t_expected(t_record);
    t_expected.back() = 1;
    EXPECT_EQ(Save(t_button), t_expected);
}

TEST(ButtonRecord, MenuModesAboveFiveAreStoredOneLower)
{
    struct Case
    {
        uint8_t stored;
        uint8_t mode;
    };
    const Case t_cases[] = {{0, 0}, {1, 1}, {5, 5}, {6, 7}, {7, 8}, {8, 9}, {9, 10}, {10, 11}};
    TsButton t_shape;
    Bytes t_common = Common(Save(t_shape));
    for (const Case &t_case : t_cases)
    {
        Bytes t_record(t_common);
        PutString(t_record, ""); // menu name; margins are the default ones
        t_record.push_back(0x01);
        t_record.push_back(t_case.stored);
        PutString(t_record, "");
        PutU16(t_record, 0);
        t_record.push_back(0);
        t_record.push_back(0);
        TsButton t_button;
        ASSERT_EQ(Load(t_button, t_record), IO_NORMAL) << int(t_case.stored);
        EXPECT_EQ(t_button.getmenumode(), t_case.mode) << int(t_case.stored);
        EXPECT_EQ(Save(t_button), t_record) << int(t_case.stored);
    }
}

TEST(ButtonRecord, MenuHistoryIsWrittenOnlyForTabbedAndOptionButtonsWithAMenu)
{
    TsExecContext t_ctxt;
    struct Case
    {
        int32_t mode;
        const char *text;
        bool history;
    };
    const Case t_cases[] = {{1, "a\nb", true}, {9, "a\nb", true}, {7, "a\nb", false}, {8, "a\nb", false},
                            {1, "", false},    {9, "", false}};
    for (const Case &t_case : t_cases)
    {
        TsButton t_button;
        t_button.SetMenuMode(t_ctxt, t_case.mode);
        TsStringRef t_text = nullptr;
        ASSERT_TRUE(TsStringCreateWithCString(t_case.text, t_text));
        t_button.SetText(t_ctxt, t_text);
        TsValueRelease(t_text);
        Bytes t_plain = Save(t_button);
        TsButton t_loaded;
        ASSERT_EQ(Load(t_loaded, t_plain), IO_NORMAL);
        EXPECT_EQ(Save(t_loaded), t_plain);
        // The history's two bytes are there exactly when expected: a
        // history of 2 shows in the record only then.
        t_button.SetMenuHistory(t_ctxt, 2);
        Bytes t_with = Save(t_button);
        EXPECT_EQ(t_with != t_plain, t_case.history) << t_case.mode << " " << t_case.text;
        EXPECT_EQ(t_with.size(), t_plain.size()) << t_case.mode;
    }
}

TEST(ButtonRecord, DefaultMarginsAreLeftOutAndOwnMarginsKept)
{
    TsExecContext t_ctxt;
    // Default margins with the flag clear are still left out: the reader
    // would set the flag, and the next record would differ.
    TsButton t_button;
    t_button.setflag(false, kTsButtonFlagDefaultMargins);
    Bytes t_default = Save(t_button);
    EXPECT_NE(t_button.getflags() & kTsButtonFlagDefaultMargins, 0u);
    TsButton t_loaded;
    ASSERT_EQ(Load(t_loaded, t_default), IO_NORMAL);
    EXPECT_EQ(Save(t_loaded), t_default);

    // Margins of its own: eight bytes more, read back the same.
    t_button.SetMargins(t_ctxt, TsInterfaceMargins{true, 1, 2, 3, 4});
    Bytes t_own = Save(t_button);
    EXPECT_EQ(t_own.size(), t_default.size() + 8);
    TsButton t_own_loaded;
    ASSERT_EQ(Load(t_own_loaded, t_own), IO_NORMAL);
    EXPECT_EQ(t_own_loaded.gettopmargin(), 2);
    EXPECT_EQ(Save(t_own_loaded), t_own);

    // Back to the default: left out again.
    t_button.SetMargins(t_ctxt, TsInterfaceMargins{false, 4, 0, 0, 0});
    EXPECT_EQ(Save(t_button), t_default);
}

TEST(ButtonRecord, OneCardsCopyWritesOnlyThatCardUnderIdZeroAndNothingWhenShared)
{
    TsButton t_button;
    t_button.setflag(false, kTsButtonFlagSharedHilite);
    t_button.getbptr(1001)->setset(true);
    t_button.getbptr(1002)->setset(false);
    Bytes t_whole = Save(t_button);
    Bytes t_common = Common(t_whole);
    Bytes t_part = Save(t_button, 1001);
    // The part's record ends with card 1001's data alone, under id 0.
    Bytes t_tail(t_part.end() - 6, t_part.end());
    EXPECT_EQ(t_tail, (Bytes{9, 0, 0, 0, 0, 1}));
    EXPECT_EQ(t_part.size() + 6, t_whole.size());

    t_button.setflag(true, kTsButtonFlagSharedHilite);
    Bytes t_shared_part = Save(t_button, 1001);
    EXPECT_EQ(t_shared_part.size() + 12, t_whole.size());
}

TEST(ButtonRecord, ACopyKeepsIconsHilitesLabelMenuAndAcceleratorButNotGravity)
{
    TsExecContext t_ctxt;
    TsButton t_button;
    TsInterfaceButtonIcon t_icon = {0, 1234, nullptr};
    t_button.SetIcon(t_ctxt, t_icon);
    t_icon.id = 77;
    t_button.SetHoverIcon(t_ctxt, t_icon);
    t_button.SetIconGravity(t_ctxt, 9);
    TsStringRef t_text = nullptr;
    ASSERT_TRUE(TsStringCreateWithCString("Go", t_text));
    t_button.SetLabel(t_ctxt, t_text);
    t_button.SetText(t_ctxt, t_text);
    TsValueRelease(t_text);
    t_button.SetFamily(t_ctxt, 4);
    t_button.getbptr(0)->setset(true);

    TsButton t_copy(t_button);
    EXPECT_EQ(t_copy.geticonid(kTsButtonIconIcon), 1234u);
    EXPECT_EQ(t_copy.geticonid(kTsButtonIconHover), 77u);
    int32_t t_gravity = -1;
    t_copy.GetIconGravity(t_ctxt, t_gravity);
    EXPECT_EQ(t_gravity, 0);
    EXPECT_TRUE(t_copy.peekhilite(0));
    EXPECT_EQ(Text(t_copy.getlabeltext()), "Go");
    EXPECT_EQ(Text(t_copy.getmenustring()), "Go");
    EXPECT_EQ(t_copy.getfamily(), 4);
}

TEST(ButtonRecord, AHoverIconAndGravityTravelInTheExtendedBlock)
{
    TsExecContext t_ctxt;
    TsButton t_button;
    TsInterfaceButtonIcon t_icon = {0, 4242, nullptr};
    t_button.SetHoverIcon(t_ctxt, t_icon);
    t_button.SetIconGravity(t_ctxt, 5);
    Bytes t_bytes = Save(t_button);
    TsButton t_loaded;
    ASSERT_EQ(Load(t_loaded, t_bytes), IO_NORMAL);
    EXPECT_EQ(t_loaded.geticonid(kTsButtonIconHover), 4242u);
    int32_t t_gravity = 0;
    t_loaded.GetIconGravity(t_ctxt, t_gravity);
    EXPECT_EQ(t_gravity, 5);
    EXPECT_EQ(Save(t_loaded), t_bytes);
}

TEST(ButtonRecord, AnExtendedBlockWithoutAHoverIconMakesNoIcons)
{
    // Gravity alone: the block carries a hover id of 0, which must not turn
    // into five zero icon ids in the next record.
    TsExecContext t_ctxt;
    TsButton t_button;
    t_button.SetIconGravity(t_ctxt, 3);
    Bytes t_bytes = Save(t_button);
    TsButton t_loaded;
    ASSERT_EQ(Load(t_loaded, t_bytes), IO_NORMAL);
    EXPECT_EQ(t_loaded.getflags() & kTsButtonFlagHasIcons, 0u);
    EXPECT_EQ(Save(t_loaded), t_bytes);
}

TEST(ButtonRecord, EveryCutOfARecordFailsWithoutCrashing)
{
    TsExecContext t_ctxt;
    TsButton t_button;
    TsStringRef t_text = nullptr;
    ASSERT_TRUE(TsStringCreateWithCString("One\nTwo", t_text));
    t_button.SetLabel(t_ctxt, t_text);
    t_button.SetText(t_ctxt, t_text);
    TsValueRelease(t_text);
    TsInterfaceButtonIcon t_icon = {0, 9, nullptr};
    t_button.SetIcon(t_ctxt, t_icon);
    t_button.getbptr(0)->setset(true);
    Bytes t_bytes = Save(t_button);
    for (size_t t_cut = 1; t_cut < t_bytes.size(); t_cut++)
    {
        Bytes t_short(t_bytes.begin() + 1, t_bytes.begin() + t_cut);
        TsSystemFileHandle *t_in = TsS_fakeopen(t_short.data(), uint32_t(t_short.size()));
        TsButton t_loaded;
        EXPECT_NE(t_loaded.load(t_in, Tsstackfileversion), IO_NORMAL) << t_cut;
        TsS_close(t_in);
    }
}

} // namespace

// Files of version 2300 or older keep the icon id always and the hilite id
// only with the has-icons flag; the record written for them is read back
// field for field and written again to the same bytes.
TEST(ButtonRecord, AnOldFileKeepsTheIconIdAlwaysAndTheHiliteIdWithTheIconsFlag)
{
    struct Case
    {
        bool icons_flag; // the has-icons flag in the record read
        uint32_t icon;
        uint32_t hilite;
        bool has_icons; // what the reader makes of them
    };
    const Case kCases[] = {
        {false, 0, 0, false},         // no icons: the icon id is still there, as 0
        {false, 1005, 0, true},       // an icon id without the flag makes an icon record
        {true, 1005, 1006, true},     // both ids
        {true, 0, 0, false},          // the flag with two zero ids: no icons
    };
    uint32_t t_saved_version = Tsstackfileversion;
    Tsstackfileversion = 1400;
    for (const Case &t_case : kCases)
    {
        // The common record of a plain button: no label, default margins;
        // not traversable, so that an old file's rectangle is read as it is.
        TsButton t_shape;
        t_shape.setflag(false, kTsButtonFlagTraversalOn);
        Bytes t_record = Common(Save(t_shape));
        if (t_case.icons_flag)
        {
            // The flags word follows the tag, id and empty legacy name.
            t_record[7] |= uint8_t(kTsButtonFlagHasIcons >> 24);
        }
        PutU32(t_record, t_case.icon);           // icon id
        if (t_case.icons_flag)
            PutU32(t_record, t_case.hilite);     // hilite icon id
        Bytes t_tail;
        PutEmptyLegacyString(t_tail);            // menu name
        t_tail.push_back(0x01);                  // family 0, menu button 1
        t_tail.push_back(0);                     // menu mode 0
        PutEmptyLegacyString(t_tail);            // accelerator text
        PutU16(t_tail, 0);                       // accelerator key
        t_tail.push_back(0);                     // modifiers
        t_tail.push_back(0);                     // mnemonic
        t_record.insert(t_record.end(), t_tail.begin(), t_tail.end());

        TsButton t_button;
        int64_t t_end = 0;
        ASSERT_EQ(Load(t_button, t_record, 2, &t_end), IO_NORMAL) << t_case.icon;
        EXPECT_EQ(t_end, int64_t(t_record.size() - 1)) << t_case.icon;
        EXPECT_EQ((t_button.getflags() & kTsButtonFlagHasIcons) != 0, t_case.has_icons) << t_case.icon;
        EXPECT_EQ(t_button.geticonid(kTsButtonIconIcon), t_case.icon);
        EXPECT_EQ(t_button.geticonid(kTsButtonIconHilite), t_case.hilite);

        // Written in the same version, read back to the same ids, and
        // written again to the same bytes.
        Bytes t_first = Save(t_button);
        TsButton t_again;
        ASSERT_EQ(Load(t_again, t_first, 2, &t_end), IO_NORMAL) << t_case.icon;
        EXPECT_EQ(t_end, int64_t(t_first.size() - 1)) << t_case.icon;
        EXPECT_EQ(t_again.geticonid(kTsButtonIconIcon), t_case.icon);
        EXPECT_EQ(t_again.geticonid(kTsButtonIconHilite), t_case.hilite);
        EXPECT_EQ(Save(t_again), t_first) << t_case.icon;
        if (t_case.icons_flag == t_case.has_icons)
            EXPECT_EQ(t_first, t_record) << t_case.icon;
    }
    Tsstackfileversion = t_saved_version;
}
