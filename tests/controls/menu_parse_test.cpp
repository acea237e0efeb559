// The menu text parser: the lines of the menu text Parts' examples as a
// table (labels, switches, mnemonics, accelerators, key names, tags and
// depths in each menu mode), the key-name table both ways, and texts that
// are large, deep or broken.

#include "controls/menu_parse.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

// Gives a string as text that gtest can compare and print. A null string becomes "<null>", so a
// label or tag that was not set shows up as a mismatch and is not taken for an empty one. If the
// conversion leaves no characters, the failure is recorded and the result is "".
std::string Text(TsStringRef p_string)
{
    if (p_string == nullptr)
        return "<null>";
    char *t_chars = nullptr;
    EXPECT_TRUE(TsStringConvertToCString(p_string, t_chars));
    std::string t_text(t_chars != nullptr ? t_chars : "");
    // The converted characters belong to the caller; they are freed only after t_text has copied
    // them.
    TsMemoryDeallocate(t_chars);
    return t_text;
}

// One menu item copied out of the parser, so that it can be compared after the callback has
// returned. The test table fills it by position: a change in the order of the fields must be made
// in each row too.
struct Parsed
{
    uint32_t depth;
    std::string label;
    uint8_t flags;
    // Either a character with its case kept ('q' from "Quit/cmd q") or the code of a named key
    // (0xFFBE from "Help/f1"); 0 when there is none.
    uint32_t key;
    // The key's name as the line spells it ("Escape"), empty for a single character.
    std::string key_name;
    uint8_t modifiers;
    // The mnemonic's place in the label counted from 1, after the mark is taken out: "S&ave" gives
    // "Save" and 2. 0 means no mnemonic.
    uint32_t mnemonic;
    // Equals the label when the line gives no tag of its own.
    std::string tag;
};

class Collect : public IParseMenuCallback
{
public:
    bool ProcessItem(TsMenuItem *p_item) override
    {
        // A null key name is normal for an item without a named key and is kept as "", while a
        // null label or tag would read "<null>".
        items.push_back({p_item->depth, Text(p_item->label), p_item->flags, p_item->key,
                         p_item->key_name != nullptr ? Text(p_item->key_name) : "", p_item->modifiers,
                         p_item->mnemonic, Text(p_item->tag)});
        return true;
    }
    bool End(bool p_has_tags) override
    {
        // Lets Parse check that the parser reported the end, which it must do even for a text
        // without items.
        ended = true;
        has_tags = p_has_tags;
        return true;
    }
    std::vector<Parsed> items;
    bool ended = false;
    bool has_tags = false;
};

// Runs the parser over p_text and returns its items in order. Each call also checks that parsing
// succeeded and that End was reached, so tests that look only at the number of items still cover
// both. r_has_tags may be null.
std::vector<Parsed> Parse(const char *p_text, uint8_t p_mode, bool *r_has_tags = nullptr)
{
    TsStringRef t_text = nullptr;
    EXPECT_TRUE(TsStringCreateWithCString(p_text, t_text));
    Collect t_collect;
    EXPECT_TRUE(TsParseMenuString(t_text, &t_collect, p_mode));
    TsValueRelease(t_text);
    EXPECT_TRUE(t_collect.ended);
    if (r_has_tags != nullptr)
        *r_has_tags = t_collect.has_tags;
    return t_collect.items;
}

constexpr uint8_t kPulldown = 7, kPopup = 8, kOption = 9, kComboBox = 11;
constexpr uint8_t D = kTsMenuItemDisabled, R = kTsMenuItemRadio, M = kTsMenuItemMarked;
// As the rows show, "^" and "cmd" both give C, "ctrl" gives K and "alt" gives O. A lone character
// such as "/O" gets C by itself, "/@1" has no modifier, and a named key such as "f1" gets none
// either.
constexpr uint8_t S = kTsMenuModifierShift, C = kTsMenuModifierCommand, O = kTsMenuModifierOption,
                  K = kTsMenuModifierControl;

// A single line of menu text, without a line end, since the test expects exactly one item from it.
struct LineCase
{
    const char *line;
    uint8_t mode;
    Parsed expected;
};

TEST(MenuParse, EachLineReadsAsTheMenuTextRulesSay)
{
    const LineCase t_cases[] = {
        // Accelerators: only tabbed and pulldown menus read them.
        {"Open/O", kPulldown, {0, "Open", 0, 'O', "", C, 0, "Open"}},
        {"Open/O", kPopup, {0, "Open", 0, 0, "", 0, 0, "Open"}},
        {"Open/O", kOption, {0, "Open/O", 0, 0, "", 0, 0, "Open/O"}},
        {"Open/O|file_open", kPulldown, {0, "Open", 0, 'O', "", C, 0, "file_open"}},
        {"Open|file_open", kPulldown, {0, "Open|file_open", 0, 0, "", 0, 0, "Open|file_open"}},
        {"Save/shift ^S", kPulldown, {0, "Save", 0, 'S', "", S | C, 0, "Save"}},
        {"Quit/cmd q", kPulldown, {0, "Quit", 0, 'q', "", C, 0, "Quit"}},
        {"x/@1", kPulldown, {0, "x", 0, '1', "", 0, 0, "x"}},
        {"Help/f1", kPulldown, {0, "Help", 0, 0xFFBE, "f1", 0, 0, "Help"}},
        {"Go/alt ctrl G", kPulldown, {0, "Go", 0, 'G', "", O | K, 0, "Go"}},
        {"Bad/nokey", kPulldown, {0, "Bad", 0, 0, "", 0, 0, "Bad"}},
        {"Esc/Escape", kPulldown, {0, "Esc", 0, 0xFF1B, "Escape", 0, 0, "Esc"}},
        // Switches.
        {"(Disabled", kPulldown, {0, "Disabled", D, 0, "", 0, 0, "Disabled"}},
        {"((Paren", kPulldown, {0, "(Paren", 0, 0, "", 0, 0, "(Paren"}},
        {"!cChecked", kPulldown, {0, "Checked", M, 0, "", 0, 0, "Checked"}},
        {"!rRadio", kPulldown, {0, "Radio", R | M, 0, "", 0, 0, "Radio"}},
        {"!uRadio", kPulldown, {0, "Radio", R, 0, "", 0, 0, "Radio"}},
        {"!nPlain", kPulldown, {0, "Plain", 0, 0, "", 0, 0, "Plain"}},
        {"!!Bang", kPulldown, {0, "!Bang", 0, 0, "", 0, 0, "!Bang"}},
        {"!c", kPulldown, {0, "!c", 0, 0, "", 0, 0, "!c"}},
        {"!", kPulldown, {0, "!", 0, 0, "", 0, 0, "!"}},
        {"(!cBoth", kPulldown, {0, "Both", D | M, 0, "", 0, 0, "Both"}},
        {"!cX", kOption, {0, "!cX", 0, 0, "", 0, 0, "!cX"}},
        // Depth: the first run of tabs, not in option and combo-box menus.
        {"\tSub", kPulldown, {1, "Sub", 0, 0, "", 0, 0, "Sub"}},
        {"\t\t\tDeep", kPulldown, {3, "Deep", 0, 0, "", 0, 0, "Deep"}},
        {"\tSub", kOption, {0, "\tSub", 0, 0, "", 0, 0, "\tSub"}},
        {"\tSub", kComboBox, {0, "\tSub", 0, 0, "", 0, 0, "\tSub"}},
        // Mnemonics and escapes.
        {"S&ave", kPulldown, {0, "Save", 0, 0, "", 0, 2, "Save"}},
        {"A&&B", kPulldown, {0, "A&B", 0, 0, "", 0, 0, "A&B"}},
        {"AB&", kPulldown, {0, "AB&", 0, 0, "", 0, 0, "AB&"}},
        {"&A&B", kPulldown, {0, "A&B", 0, 0, "", 0, 1, "A&B"}},
        {"S&ave", kOption, {0, "S&ave", 0, 0, "", 0, 0, "S&ave"}},
        {"a\\/b", kPulldown, {0, "a/b", 0, 0, "", 0, 0, "a/b"}},
        {"a//b", kPulldown, {0, "a/b", 0, 0, "", 0, 0, "a/b"}},
        {"end\\", kPulldown, {0, "end", 0, 0, "", 0, 0, "end"}},
        // Empty lines and separators.
        {"-", kPulldown, {0, "-", 0, 0, "", 0, 0, "-"}},
    };
    for (const LineCase &t_case : t_cases)
    {
        std::vector<Parsed> t_items = Parse(t_case.line, t_case.mode);
        // Stops before t_items[0] is read from an empty list. The trace is not set yet, so the
        // line is added to the message here.
        ASSERT_EQ(t_items.size(), 1u) << t_case.line;
        const Parsed &t_got = t_items[0];
        const Parsed &t_want = t_case.expected;
        SCOPED_TRACE(std::string(t_case.line) + " mode " + std::to_string(t_case.mode));
        EXPECT_EQ(t_got.depth, t_want.depth);
        EXPECT_EQ(t_got.label, t_want.label);
        EXPECT_EQ(t_got.flags, t_want.flags);
        EXPECT_EQ(t_got.key, t_want.key);
        EXPECT_EQ(t_got.key_name, t_want.key_name);
        EXPECT_EQ(t_got.modifiers, t_want.modifiers);
        EXPECT_EQ(t_got.mnemonic, t_want.mnemonic);
        EXPECT_EQ(t_got.tag, t_want.tag);
    }
}

TEST(MenuParse, TheTextSplitsAtLineEndsAndReportsTags)
{
    bool t_tags = false;
    std::vector<Parsed> t_items = Parse("Red\n\tGreen\nBlue\n", kPulldown, &t_tags);
    // Three line ends make four items: the text after the last one counts as an empty line.
    ASSERT_EQ(t_items.size(), 4u);
    EXPECT_EQ(t_items[0].label, "Red");
    EXPECT_EQ(t_items[1].depth, 1u);
    EXPECT_EQ(t_items[2].label, "Blue");
    EXPECT_EQ(t_items[3].label, "");
    EXPECT_EQ(t_items[3].tag, "");
    // The flag is set although no line has a "|"; the texts below, without any label, leave it
    // false.
    EXPECT_TRUE(t_tags);
    // t_tags is still true from the call above, so the next check also shows that End passes a
    // fresh value.
    EXPECT_TRUE(Parse("", kPulldown, &t_tags).empty());
    EXPECT_FALSE(t_tags);
    EXPECT_EQ(Parse("\n", kPulldown, &t_tags).size(), 2u);
    EXPECT_FALSE(t_tags);
}

TEST(MenuParse, KeyNamesLookUpBothWaysAndTheFirstRowWins)
{
    struct Case
    {
        const char *name;
        uint32_t code;
    };
    // "F11" and "l1" share the code 0xFFC8. An unknown name and an empty one both give 0.
    const Case t_cases[] = {{"f1", 0xFFBE}, {"F11", 0xFFC8}, {"l1", 0xFFC8}, {"r13", 0xFFDE}, {"help", 0x1004FF6A},
                            {"space", 0x20}, {"PgUp", 0xFF55}, {"kp_enter", 0xFF8D}, {"nothing", 0}, {"", 0}};
    for (const Case &t_case : t_cases)
    {
        TsStringRef t_name = nullptr;
        ASSERT_TRUE(TsStringCreateWithCString(t_case.name, t_name));
        EXPECT_EQ(TsLookupAcceleratorKeysym(t_name), t_case.code) << t_case.name;
        TsValueRelease(t_name);
    }
    // Where names share a code, the reverse lookup gives one of them: 0xFFC8 gives "f11", not
    // "l1", and 0xFF55 gives "page_up" though "PgUp" finds it too.
    EXPECT_STREQ(TsLookupAcceleratorName(0xFFC8), "f11");
    EXPECT_STREQ(TsLookupAcceleratorName(0xFFDE), "r13");
    EXPECT_STREQ(TsLookupAcceleratorName(0xFF55), "page_up");
    EXPECT_STREQ(TsLookupAcceleratorName(0xFF8D), "kp_enter");
    // 0x41 is the plain character A, which has no key name.
    EXPECT_EQ(TsLookupAcceleratorName(0x41), nullptr);
}

TEST(MenuParse, LargeDeepAndBrokenTextsParseWhatTheyCan)
{
    // 100,000 lines, 1,000 levels of tabs, unbalanced marks and lone
    // switches at the ends of lines.
    std::string t_big;
    for (int i = 0; i < 100000; i++)
        t_big += "It&em/" + std::to_string(i % 10) + "\n";
    std::vector<Parsed> t_items = Parse(t_big.c_str(), kPulldown);
    // One more than the lines written, for the empty line after the last line end.
    EXPECT_EQ(t_items.size(), 100001u);
    EXPECT_EQ(t_items[5].key, uint32_t('5'));

    std::string t_deep(1000, '\t');
    t_deep += "Bottom";
    t_items = Parse(t_deep.c_str(), kPulldown);
    ASSERT_EQ(t_items.size(), 1u);
    // 1000 does not fit in 8 bits; a depth cut to a byte would read 232.
    EXPECT_EQ(t_items[0].depth, 1000u);

    const char *t_broken[] = {"/", "//", "(", "((", "(((", "!", "!!", "&", "&&", "|", "a/|", "a/b|", "\\",
                              "a/shift", "a/^", "a/@", "/|tag", "((!c", "!r(x/@@@@@@@@"};
    // Only the count is checked, along with the success and the end that Parse checks: a malformed
    // line must still give one item, whatever that holds.
    for (const char *t_line : t_broken)
        EXPECT_EQ(Parse(t_line, kPulldown).size(), 1u) << t_line;
}

} // namespace

// Each label is escaped by TsMenuTextAppendLabel and parsed again. The append is not told the menu
// mode, so the same escaped form has to read back in all three modes tried.
TEST(MenuParse, EscapedLabelsReadBackAsThemselves)
{
    const char *const t_labels[] = {"Plain",      "Save/Open", "Rock & Roll", "!c not a mark", "(not disabled",
                                    "-",          "-dash",     "a|b|c",       "back\\slash",   "\ttabbed",
                                    "two\nlines", "x",         "!",           "((",            "trailing\\"};
    // Matched to t_labels by index, so both lists must keep the same length and order. Only
    // "two\nlines" differs: its line end comes back as a space, as a real one would split the
    // item.
    const char *const t_expected[] = {"Plain",      "Save/Open", "Rock & Roll", "!c not a mark", "(not disabled",
                                      "-",          "-dash",     "a|b|c",       "back\\slash",   "\ttabbed",
                                      "two lines",  "x",         "!",           "((",            "trailing\\"};
    for (uint8_t t_mode : {kPulldown, kPopup, kComboBox})
        for (size_t i = 0; i < sizeof(t_labels) / sizeof(t_labels[0]); i++)
        {
            SCOPED_TRACE(std::string(t_labels[i]) + " in mode " + std::to_string(t_mode));
            TsStringRef t_label = nullptr, t_text = nullptr;
            ASSERT_TRUE(TsStringCreateWithCString(t_labels[i], t_label));
            ASSERT_TRUE(TsStringCreateMutable(0, t_text));
            ASSERT_TRUE(TsMenuTextAppendLabel(t_text, t_label));
            Collect t_collect;
            EXPECT_TRUE(TsParseMenuString(t_text, &t_collect, t_mode));
            ASSERT_EQ(t_collect.items.size(), 1u);
            EXPECT_EQ(t_collect.items[0].label, t_expected[i]);
            // No character of the label may act as markup: the tab of "\ttabbed" adds no depth,
            // the "(" of "(not disabled" sets no flag, the "/" of "Save/Open" gives no key and the
            // "&" of "Rock & Roll" no mnemonic.
            EXPECT_EQ(t_collect.items[0].depth, 0u);
            EXPECT_EQ(t_collect.items[0].flags, 0);
            EXPECT_EQ(t_collect.items[0].key, 0u);
            EXPECT_EQ(t_collect.items[0].mnemonic, 0u);
            TsValueRelease(t_label);
            TsValueRelease(t_text);
        }
}
