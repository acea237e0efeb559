// Helpers of the block and segment tests: strings, a paragraph of given
// text cut into blocks, DejaVu Sans fonts, and HarfBuzz's own widths of the
// same font file (hb-shape) as the independent measure.

#ifndef TS_TESTS_TEXT_BLOCK_SUPPORT_H
#define TS_TESTS_TEXT_BLOCK_SUPPORT_H

#include "text/block.h"
#include "text/font.h"
#include "text/line.h"
#include "text/paragraph.h"
#include "text/segment.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace block_test
{

inline TsStringRef Units(const std::u16string &p_units)
{
    TsStringRef t_string = nullptr;
    EXPECT_TRUE(TsStringCreateWithChars(reinterpret_cast<const unichar_t *>(p_units.data()), uindex_t(p_units.size()),
                                        t_string));
    return t_string;
}

inline TsStringRef Str(const char *p_text)
{
    TsStringRef t_string = nullptr;
    EXPECT_TRUE(TsStringCreateWithCString(p_text, t_string));
    return t_string;
}

inline std::string FontFile(const char *p_family)
{
    std::string t_command = std::string("fc-match -f '%{file}' '") + p_family + "' 2>/dev/null";
    FILE *t_pipe = popen(t_command.c_str(), "r");
    if (t_pipe == nullptr)
        return "";
    char t_buffer[512];
    std::string t_path;
    while (fgets(t_buffer, sizeof(t_buffer), t_pipe) != nullptr)
        t_path += t_buffer;
    pclose(t_pipe);
    return t_path;
}

// The advance of [p_utf8] in [p_file] at [p_size] points as hb-shape gives
// it; negative when hb-shape cannot be run.
inline double ShapedWidth(const std::string &p_file, const std::string &p_utf8, int p_size)
{
    std::string t_command = "hb-shape --no-glyph-names --no-clusters --font-size=" + std::to_string(p_size * 100) +
                            " '" + p_file + "' '" + p_utf8 + "' 2>/dev/null";
    FILE *t_pipe = popen(t_command.c_str(), "r");
    if (t_pipe == nullptr)
        return -1;
    std::string t_output;
    char t_buffer[4096];
    while (fgets(t_buffer, sizeof(t_buffer), t_pipe) != nullptr)
        t_output += t_buffer;
    if (pclose(t_pipe) != 0 || t_output.empty())
        return -1;
    double t_total = 0;
    for (size_t t_plus = t_output.find('+'); t_plus != std::string::npos; t_plus = t_output.find('+', t_plus + 1))
        t_total += std::atof(t_output.c_str() + t_plus + 1);
    return t_total / 100.0;
}

// A paragraph of [p_text] whose blocks end at [p_cuts] (offsets inside the
// text, ascending), opened with DejaVu Sans at 12 points when [p_open].
class TestParagraph
{
public:
    TestParagraph(const std::u16string &p_text, std::vector<int32_t> p_cuts = {}, bool p_open = true)
    {
        TsStringRef t_text = Units(p_text);
        EXPECT_TRUE(paragraph.settext(t_text));
        TsValueRelease(t_text);
        TsNameRef t_name = nullptr;
        EXPECT_TRUE(TsNameCreateWithCString("DejaVu Sans", t_name));
        EXPECT_TRUE(TsFontCreate(t_name, 0, 12, font));
        TsValueRelease(t_name);
        TsBlock *t_block = paragraph.getblocks();
        for (int32_t t_cut : p_cuts)
            t_block = t_block->split(t_cut);
        if (p_open)
            paragraph.open(font);
    }
    ~TestParagraph()
    {
        // The segments and lines a test made go before the paragraph.
        TsSegment *t_segments = paragraph.getsegments();
        while (t_segments != nullptr)
        {
            TsDLlist *t_list = t_segments;
            TsSegment *t_segment = static_cast<TsSegment *>(t_segments->remove(t_list));
            t_segments = static_cast<TsSegment *>(t_list);
            delete t_segment;
        }
        paragraph.setsegments(nullptr);
        for (TsLine *t_line : lines)
            delete t_line;
        while (paragraph.isopen())
            paragraph.close();
        TsFontRelease(font);
    }
    TsBlock *block(int32_t p_index)
    {
        TsBlock *t_block = paragraph.getblocks();
        while (p_index-- > 0)
            t_block = t_block->next();
        return t_block;
    }
    int32_t count()
    {
        int32_t n = 0;
        TsBlock *t_block = paragraph.getblocks();
        do
        {
            n++;
            t_block = t_block->next();
        } while (t_block != paragraph.getblocks());
        return n;
    }

    TsParagraph paragraph;
    TsFont *font = nullptr;
    std::vector<TsLine *> lines;
};

class FontedTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_file = FontFile("DejaVu Sans");
        if (m_file.find("DejaVuSans.ttf") == std::string::npos)
            GTEST_SKIP() << "DejaVu Sans is not installed";
    }
    // HarfBuzz's width of [p_utf8] at 12 points; skips without hb-shape.
    double Shaped(const std::string &p_utf8)
    {
        double t_width = ShapedWidth(m_file, p_utf8, 12);
        if (t_width < 0)
            ADD_FAILURE() << "hb-shape could not shape " << p_utf8;
        return t_width;
    }
    bool HaveShaper() { return ShapedWidth(m_file, "a", 12) > 0; }

    std::string m_file;
};

} // namespace block_test

#endif
