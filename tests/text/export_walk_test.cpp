// The export walker: the events of ranges and paragraphs, runs merged by
// equal attributes, list numbering across the range start and between
// lists, and the raw and plain text exports and the plain text import.

#include "exchange_support.h"

using namespace exchange_test;

namespace
{

// The largest int32_t, used as a finish that lies beyond the end of every list here.
constexpr int32_t kWhole = 2147483647;

struct Event
{
    // The walker's event type, except that Record stores 3 for native and Unicode runs alike, so
    // the tests need not know which encoding a run was sent in.
    uint32_t type;
    std::string text;
    uint32_t number;
    bool has_style;
};

// The walker's callback. The context must be the vector that Walk passes in, and each event is
// copied into it because the tests look at the events after the walk has ended.
bool Record(void *p_context, TsFieldExportEventType p_event, const TsFieldExportEventData &p_data)
{
    std::vector<Event> &x = *static_cast<std::vector<Event> *>(p_context);
    Event e{p_event, "", p_data.paragraph_number, p_data.has_character_style};
    // Only run events have their text range read; the others keep an empty text.
    if (p_event == kTsFieldExportEventNativeRun || p_event == kTsFieldExportEventUnicodeRun)
    {
        TsStringRef t_piece = nullptr;
        EXPECT_TRUE(TsStringCopySubstring(p_data.text, p_data.range, t_piece));
        e.text = Utf8(t_piece);
        TsValueRelease(t_piece);
        e.type = 3;
    }
    x.push_back(e);
    return true;
}

std::vector<Event> Walk(TsParagraph *p_list, uint32_t p_flags, int32_t p_start, int32_t p_finish)
{
    std::vector<Event> t_events;
    EXPECT_TRUE(TsFieldExportWalk(p_flags, p_list, p_start, p_finish, nullptr, Record, &t_events));
    return t_events;
}

std::string Plain(TsParagraph *p_list, int32_t p_start = 0, int32_t p_finish = kWhole)
{
    TsStringRef t_text = nullptr;
    EXPECT_TRUE(TsFieldExportPlainText(p_list, p_start, p_finish, t_text));
    std::string t_result = Utf8(t_text);
    TsValueRelease(t_text);
    return t_result;
}

TEST(ExportWalk, RunsMergeOnlyWithEqualAttributes)
{
    ListBuilder b;
    b.Paragraph().Run("a").Run("b").Run("c", CharStyle().Style(0x57)).Run("d", CharStyle().Style(0x57));
    std::vector<Event> t_events = Walk(b.List(), 0x25, 0, kWhole);
    // The four events are the paragraph's begin, "ab", "cd" and the paragraph's end. The second
    // walk drops flag 0x20, and with it the split between the styled and unstyled text, which
    // leaves three.
    ASSERT_EQ(t_events.size(), 4u);
    EXPECT_EQ(t_events[1].text, "ab");
    EXPECT_FALSE(t_events[1].has_style);
    EXPECT_EQ(t_events[2].text, "cd");
    EXPECT_TRUE(t_events[2].has_style);
    // Without character styles every block of the paragraph is one run.
    t_events = Walk(b.List(), 0x05, 0, kWhole);
    ASSERT_EQ(t_events.size(), 3u);
    EXPECT_EQ(t_events[1].text, "abcd");
}

TEST(ExportWalk, RangesAndEmptyParagraphs)
{
    ListBuilder b;
    b.Paragraph().Run("abc").Paragraph().Paragraph().Run("xyz");
    // A paragraph's end counts as one position: "abc" is 0 to 2 with its end at 3, the empty
    // paragraph is at 4 and "xyz" starts at 5. The range 1 to 6 so takes "bc", the whole empty
    // paragraph and "x". Each of the three paragraphs sends a begin and an end, and two of them
    // send a run: eight events.
    std::vector<Event> t_events = Walk(b.List(), 0x05, 1, 6);
    // "bc", the empty paragraph's begin and end, then "x".
    ASSERT_EQ(t_events.size(), 8u);
    EXPECT_EQ(t_events[1].text, "bc");
    EXPECT_EQ(t_events[3].type, 0u);
    EXPECT_EQ(t_events[4].type, 1u);
    EXPECT_EQ(t_events[6].text, "x");
    // An empty range on a paragraph without attributes sends nothing.
    EXPECT_TRUE(Walk(b.List(), 0x05, 2, 2).empty());
}

TEST(ExportWalk, TextOfTwoParagraphs)
{
    ListBuilder b;
    b.Paragraph().Run("a").Paragraph().Run("b");
    TsStringRef t_text = nullptr;
    ASSERT_TRUE(TsFieldExportText(b.List(), 0, kWhole, t_text));
    // The newline stands between paragraphs; none follows the last.
    EXPECT_EQ(Utf8(t_text), "a\nb");
    TsValueRelease(t_text);
}

TEST(ExportWalk, PlainTextLabelsAndNumbers)
{
    ListBuilder b;
    b.ListItem(4, 1).Run("one").ListItem(4, 1).Run("two").ListItem(4, 1).Run("three");
    b.ListItem(4, 2).Run("deep").ListItem(1, 1).Run("dot").ListItem(8, 1).Run("roman").ListItem(8, 1, 9).Run("nine");
    b.Paragraph().Run("end");
    // The label follows the item's style, and each depth beyond the first adds a leading tab. The
    // last list item has an explicit index of 9, so it is labelled IX although only one Roman item
    // comes before it.
    EXPECT_EQ(Plain(b.List()), "1.\tone\n2.\ttwo\n3.\tthree\n\t1.\tdeep\n\xE2\x80\xA2\tdot\nI.\troman\nIX.\tnine\nend");
    // From the third item the numbers go on from the paragraphs before it.
    int32_t t_third = 4 + 4;
    // "one" and "two" take three characters and a paragraph end each, so the third item starts at
    // 8, and 8 to 13 covers just "three".
    EXPECT_EQ(Plain(b.List(), t_third, t_third + 5), "3.\tthree");
}

TEST(ExportWalk, ListNumbersRestart)
{
    ListBuilder b;
    b.ListItem(4, 1).Run("a").ListItem(4, 1).Run("b").ListItem(5, 1).Run("c").ListItem(4, 2).Run("d");
    b.ListItem(5, 1).Run("e").ListItem(4, 2).Run("f");
    std::vector<Event> t_events = Walk(b.List(), 0x09, 0, kWhole);
    std::vector<uint32_t> t_numbers;
    for (const Event &e : t_events)
        if (e.type == 0)
            t_numbers.push_back(e.number);
    // "c" restarts at 1 because its style differs from that of "b". "d" opens a deeper list at 1,
    // yet "e" goes on to 2, since a deeper item does not end the list around it. "f" is at 1 again
    // because "e" closed the deeper list that "d" was in.
    EXPECT_EQ(t_numbers, (std::vector<uint32_t>{1, 2, 1, 1, 2, 1}));
}

TEST(ExportWalk, PlainTextImport)
{
    struct Case
    {
        const char *text;
        // One paragraph more than there are newlines, so empty text still gives one empty
        // paragraph. A carriage return is no separator and stays in the text.
        std::vector<std::string> paragraphs;
    } t_cases[] = {
        {"", {""}},
        {"a\nb", {"a", "b"}},
        {"a\n", {"a", ""}},
        {"a\r\nb", {"a\r", "b"}},
        {"\n\n", {"", "", ""}},
    };
    for (const Case &c : t_cases)
    {
        TsStringRef t_string = nullptr;
        ASSERT_TRUE(TsStringCreateWithCString(c.text, t_string));
        TsParagraph *t_list = TsFieldTextToParagraphs(nullptr, t_string);
        TsValueRelease(t_string);
        // The list is read after the string was released, so the paragraphs may not rely on the
        // caller's reference.
        EXPECT_EQ(Texts(t_list), c.paragraphs) << c.text;
        TsFieldFreeParagraphList(t_list);
    }
}

} // namespace
