// Helpers of the text exchange tests: paragraph lists built run by run
// with character styles, their texts and runs read back, and styles
// written out field by field.

#ifndef TS_TESTS_TEXT_EXCHANGE_SUPPORT_H
#define TS_TESTS_TEXT_EXCHANGE_SUPPORT_H

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/foundation.h"
#include "text/block.h"
#include "text/paragraph.h"
#include "text/text_exchange.h"

namespace exchange_test
{

// A character style with only the given presence bits' values.
struct CharStyle
{
    // Starts value-initialised with no presence bit set. Each setter below adds its own bit
    // together with its value, so a field that was not set stays zero and unflagged. The setters
    // return the same object, so CharStyle().Style(0x57).Size(12) sets two bits on one style.
    TsFieldCharacterStyle style{};
    CharStyle &Style(uint16_t p_style)
    {
        style.flags |= kTsFieldCharacterStyleHasTextStyle;
        style.text_style = p_style;
        return *this;
    }
    CharStyle &Color(uint32_t p_pixel)
    {
        style.flags |= kTsFieldCharacterStyleHasTextColor;
        style.text_color = p_pixel;
        return *this;
    }
    CharStyle &Back(uint32_t p_pixel)
    {
        style.flags |= kTsFieldCharacterStyleHasBackgroundColor;
        style.background_color = p_pixel;
        return *this;
    }
    CharStyle &Size(uint16_t p_size)
    {
        style.flags |= kTsFieldCharacterStyleHasTextSize;
        style.text_size = p_size;
        return *this;
    }
    CharStyle &Shift(int16_t p_shift)
    {
        style.flags |= kTsFieldCharacterStyleHasTextShift;
        style.text_shift = p_shift;
        return *this;
    }
    CharStyle &Font(const char *p_name)
    {
        style.flags |= kTsFieldCharacterStyleHasTextFont;
        style.text_font = TsNAME(p_name);
        return *this;
    }
    CharStyle &Link(const char *p_text)
    {
        style.flags |= kTsFieldCharacterStyleHasLinkText;
        style.link_text = TsSTR(p_text);
        return *this;
    }
    CharStyle &Image(const char *p_source)
    {
        style.flags |= kTsFieldCharacterStyleHasImageSource;
        style.image_source = TsSTR(p_source);
        return *this;
    }
    CharStyle &Metadata(const char *p_text)
    {
        style.flags |= kTsFieldCharacterStyleHasMetadata;
        style.metadata = TsSTR(p_text);
        return *this;
    }
};

// A paragraph list built in order; freed with the builder.
class ListBuilder
{
public:
    // After Take has handed the list over, m_list is null and the caller's list is out of the
    // destructor's reach.
    ~ListBuilder() { TsFieldFreeParagraphList(m_list); }
    ListBuilder &Paragraph(const TsFieldParagraphStyle *p_style = nullptr)
    {
        // m_list is null before the first paragraph and is filled in by the import; Run depends on
        // that. EXPECT is used rather than ASSERT because an ASSERT can only return from a void
        // function, and this one returns the builder for chaining.
        EXPECT_TRUE(TsFieldImportParagraph(nullptr, m_list, p_style));
        return *this;
    }
    ListBuilder &ListItem(uint32_t p_style, uint32_t p_depth, uint16_t p_index = 0)
    {
        TsFieldParagraphStyle t_style{};
        t_style.flags = kTsFieldParagraphStyleHasListStyle | (p_style << kTsFieldParagraphStyleListStyleShift);
        // The depth is packed into flags that already hold the list style, so the style has to be
        // written first.
        t_style.flags = TsFieldParagraphStylePackListDepth(t_style.flags, p_depth);
        // An index of 0 means that the item carries no number of its own and leaves its numbering
        // to the list. An explicit index of 0 therefore can't be built with this helper.
        if (p_index != 0)
        {
            t_style.flags |= kTsFieldParagraphStyleHasListIndex;
            t_style.list_index = p_index;
        }
        return Paragraph(&t_style);
    }
    // UTF-8 text as a run of the last paragraph.
    ListBuilder &Run(const char *p_utf8, const CharStyle &p_style = CharStyle())
    {
        std::vector<unichar_t> t_units = Units(p_utf8);
        // The list is a ring, so the paragraph before the head is the last one added. At least one
        // Paragraph or ListItem call must come first, since m_list is null until then.
        EXPECT_TRUE(TsFieldImportBlock(m_list->prev(), p_style.style, t_units.data(), uint32_t(t_units.size()), true));
        return *this;
    }
    // The builder keeps ownership, so the pointer is good only while the builder lives and Take
    // has not been called.
    TsParagraph *List() const { return m_list; }
    // Passes ownership to the caller, who frees the list with TsFieldFreeParagraphList. The
    // builder is empty again afterwards, and a further Paragraph call starts a new list.
    TsParagraph *Take()
    {
        TsParagraph *t_list = m_list;
        m_list = nullptr;
        return t_list;
    }

    static std::vector<unichar_t> Units(const char *p_utf8)
    {
        uindex_t t_length = uindex_t(strlen(p_utf8));
        // The first call has no buffer and only counts the units; the second fills a vector of
        // exactly that size. The length comes from strlen, so a text ends at its first NUL.
        uindex_t t_count = TsUnicodeCharsMapFromUTF8(p_utf8, t_length, nullptr, 0);
        std::vector<unichar_t> t_units(t_count);
        if (t_count != 0)
            TsUnicodeCharsMapFromUTF8(p_utf8, t_length, t_units.data(), t_count);
        return t_units;
    }

private:
    TsParagraph *m_list = nullptr;
};

// The UTF-8 of a string.
inline std::string Utf8(TsStringRef p_string)
{
    char *t_utf8 = nullptr;
    uindex_t t_count = 0;
    // A null string and a failed conversion both read as empty text, so a test that expects ""
    // can't tell them apart.
    if (p_string == nullptr || !TsStringConvertToUTF8(p_string, t_utf8, t_count))
        return std::string();
    // Copied by count before the buffer is freed, so a NUL inside the text is kept.
    std::string t_result(t_utf8, t_count);
    TsMemoryDeallocate(t_utf8);
    return t_result;
}

inline std::vector<TsParagraph *> Paragraphs(TsParagraph *p_list)
{
    std::vector<TsParagraph *> t_result;
    if (p_list == nullptr)
        return t_result;
    // The last paragraph's next is the first, so the walk ends on coming back to its start. The
    // test stands at the bottom because a list of one paragraph is already back there after one
    // step.
    TsParagraph *p = p_list;
    do
    {
        t_result.push_back(p);
        p = p->next();
    } while (p != p_list);
    return t_result;
}

inline std::string Text(TsParagraph *p_paragraph)
{
    return Utf8(p_paragraph->GetInternalStringRef());
}

// The texts of every paragraph.
inline std::vector<std::string> Texts(TsParagraph *p_list)
{
    std::vector<std::string> t_result;
    for (TsParagraph *p : Paragraphs(p_list))
        t_result.push_back(Text(p));
    return t_result;
}

// One run of a paragraph: its text and its character style.
struct RunInfo
{
    std::string text;
    TsFieldCharacterStyle style;
};

// The non-empty blocks of a paragraph after merging equal neighbours.
inline std::vector<RunInfo> Runs(TsParagraph *p_paragraph)
{
    std::vector<RunInfo> t_result;
    // This changes the paragraph itself, not a copy. It must run before getblocks, as merging can
    // alter the ring of blocks walked below.
    p_paragraph->defrag();
    TsBlock *t_head = p_paragraph->getblocks();
    if (t_head == nullptr)
        return t_result;
    TsBlock *b = t_head;
    do
    {
        // Blocks of no length are left out, so an empty paragraph gives no runs at all.
        if (b->GetLength() != 0)
        {
            RunInfo t_run;
            TsStringRef t_piece = nullptr;
            EXPECT_TRUE(TsStringCopySubstring(p_paragraph->GetInternalStringRef(),
                                              TsRangeMake(uindex_t(b->GetOffset()), uindex_t(b->GetLength())), t_piece));
            t_run.text = Utf8(t_piece);
            TsValueRelease(t_piece);
            // Cleared first so that whatever the block does not export reads as zero, with no
            // presence bit.
            t_run.style = TsFieldCharacterStyle{};
            b->exportattrs(t_run.style);
            t_result.push_back(t_run);
        }
        b = b->next();
    } while (b != t_head);
    return t_result;
}

inline TsFieldParagraphStyle ParagraphStyle(TsParagraph *p_paragraph)
{
    TsFieldParagraphStyle t_style{};
    p_paragraph->exportattrs(t_style);
    return t_style;
}

inline std::string DataText(TsDataRef p_data)
{
    // The bytes are taken by length, as data need not end in a NUL.
    return std::string(reinterpret_cast<const char *>(TsDataGetBytePtr(p_data)), TsDataGetLength(p_data));
}

} // namespace exchange_test

#endif
