// Helpers of the paragraph tests: memory handles over byte vectors, the
// bytes a writing handle collected, paragraphs made from UTF-16 text, and
// the stack-file version restored after each test.

#ifndef TS_TESTS_TEXT_PARAGRAPH_SUPPORT_H
#define TS_TESTS_TEXT_PARAGRAPH_SUPPORT_H

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "foundation/foundation.h"
#include "objects/logical_font_table.h"
#include "objects/object_globals.h"
#include "objects/stack_file_io.h"
#include "system/system.h"
#include "text/block.h"
#include "text/paragraph.h"

namespace paragraph_test
{

typedef std::vector<uint8_t> Bytes;

class ParagraphTest : public ::testing::Test
{
protected:
    void TearDown() override
    {
        for (TsSystemFileHandle *t_handle : m_handles)
            TsS_close(t_handle);
        Tsstackfileversion = 7000;
        Tstranslatechars = 0;
        TsLogicalFontTableFinish();
    }

    // A read-only handle over a copy of [p_bytes] kept for the test.
    TsSystemFileHandle *Reader(const Bytes &p_bytes)
    {
        m_blocks.push_back(p_bytes);
        TsSystemFileHandle *t_handle = TsS_fakeopen(m_blocks.back().data(), uint32_t(m_blocks.back().size()));
        m_handles.push_back(t_handle);
        return t_handle;
    }
    TsSystemFileHandle *Writer()
    {
        TsSystemFileHandle *t_handle = TsS_fakeopenwrite();
        m_handles.push_back(t_handle);
        return t_handle;
    }
    static Bytes Written(TsSystemFileHandle *p_handle)
    {
        const uint8_t *t_data = static_cast<const uint8_t *>(p_handle->GetFilePointer());
        return Bytes(t_data, t_data + TsS_fsize(p_handle));
    }

    std::deque<Bytes> m_blocks; // a deque keeps earlier buffers in place
    std::vector<TsSystemFileHandle *> m_handles;
};

// Big-endian record bytes, built field by field.
struct Record
{
    Bytes bytes;
    Record &u8(uint8_t v)
    {
        bytes.push_back(v);
        return *this;
    }
    Record &u16(uint16_t v)
    {
        bytes.push_back(uint8_t(v >> 8));
        bytes.push_back(uint8_t(v));
        return *this;
    }
    Record &u32(uint32_t v)
    {
        u16(uint16_t(v >> 16));
        return u16(uint16_t(v));
    }
    Record &raw(const std::string &s)
    {
        bytes.insert(bytes.end(), s.begin(), s.end());
        return *this;
    }
    // The string form of format 7000: a compact length and UTF-8 bytes.
    Record &utf8(const std::string &s)
    {
        u16(uint16_t(s.size()));
        return raw(s);
    }
    // The legacy form: a 2-byte length counting a terminating zero.
    Record &legacy(const std::string &s)
    {
        if (s.empty())
            return u16(0);
        u16(uint16_t(s.size() + 1));
        raw(s);
        return u8(0);
    }
    Record &append(const Record &r)
    {
        bytes.insert(bytes.end(), r.bytes.begin(), r.bytes.end());
        return *this;
    }
};

// A string of UTF-16 text; stored natively when it can be unless [p_wide].
inline TsStringRef MakeText(const std::u16string &p_text)
{
    TsStringRef t_string = nullptr;
    EXPECT_TRUE(TsStringCreateWithChars(p_text.data(), uindex_t(p_text.size()), t_string));
    return t_string;
}

inline std::u16string TextOf(TsStringRef p_string)
{
    std::u16string t_text;
    for (uindex_t i = 0; i < TsStringGetLength(p_string); i++)
        t_text += char16_t(TsStringGetCharAtIndex(p_string, i));
    return t_text;
}

// The (offset, length) of every block of [p_paragraph] in ring order.
inline std::vector<std::pair<int32_t, int32_t>> BlockRanges(const TsParagraph &p_paragraph)
{
    std::vector<std::pair<int32_t, int32_t>> t_ranges;
    TsBlock *t_block = p_paragraph.getblocks();
    if (t_block == nullptr)
        return t_ranges;
    do
    {
        t_ranges.emplace_back(t_block->GetOffset(), t_block->GetLength());
        t_block = t_block->next();
    } while (t_block != p_paragraph.getblocks());
    return t_ranges;
}

} // namespace paragraph_test

#endif
