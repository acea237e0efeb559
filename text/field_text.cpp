// A field's text on one card as a ring of paragraphs, for the per-card
// data records: the paragraph records read and written in order, rings
// copied, freed and made from legacy lines, and visited for the font table.

#include "text/field_text.h"

#include "objects/card_data.h"
#include "text/field.h"
#include "objects/stack_file_io.h"
#include "text/paragraph.h"

#include <cstring>

namespace
{

// The cast is unchecked, so a ring handed to these functions must hold nothing but paragraphs. A
// null ring stays null, which callers test for.
TsParagraph *RingHead(TsDLlist *p_ring)
{
    return static_cast<TsParagraph *>(p_ring);
}

// The field the paragraphs of [p_owner]'s data belong to; null for an
// owner of another kind.
TsField *FieldOf(TsObject *p_owner)
{
    return dynamic_cast<TsField *>(p_owner);
}

} // namespace

// Appends one paragraph for each tagged record until another byte turns up. Finding no record at
// all is a success with a null ring.
IO_stat TsFieldTextLoadParagraphs(TsSystemFileHandle *p_handle, TsObject *p_owner, uint32_t p_version,
                                  TsDLlist *&r_ring)
{
    TsDLlist *t_ring = nullptr;
    TsField *t_field = FieldOf(p_owner);
    for (;;)
    {
        uint8_t t_tag = 0;
        IO_stat t_stat = IO_read_uint1(t_tag, p_handle);
        // The byte belongs to whatever the caller reads next, so the position steps back by one.
        // The seek's status replaces the read's, so a failed seek also discards the ring.
        if (t_stat == IO_NORMAL && t_tag != kTsParagraphTag && t_tag != kTsParagraphTagWithAttrs)
            t_stat = TsS_seek_cur(p_handle, -1);
        else if (t_stat == IO_NORMAL)
        {
            TsParagraph *t_paragraph = new TsParagraph;
            if (t_paragraph == nullptr)
                t_stat = IO_ERROR;
            else
            {
                t_paragraph->setparent(t_field);
                t_stat = t_paragraph->load(p_handle, p_version, t_tag == kTsParagraphTagWithAttrs);
                if (t_stat == IO_NORMAL)
                {
                    t_paragraph->appendto(t_ring);
                    // Only a paragraph that loaded and joined the ring repeats the loop; any other
                    // outcome falls through to one of the returns below.
                    continue;
                }
                // This paragraph is not in the ring yet, so freeing the ring would miss it.
                delete t_paragraph;
            }
        }
        if (t_stat != IO_NORMAL)
        {
            TsFieldTextFreeParagraphs(t_ring);
            r_ring = nullptr;
            return t_stat;
        }
        r_ring = t_ring;
        return IO_NORMAL;
    }
}

IO_stat TsFieldTextSaveParagraphs(TsSystemFileHandle *p_handle, TsDLlist *p_ring, uint32_t p_part)
{
    TsParagraph *t_first = RingHead(p_ring);
    if (t_first == nullptr)
        return IO_NORMAL;
    TsParagraph *t_paragraph = t_first;
    // A ring has no end marker. Testing after the step lets a lone paragraph, whose next is
    // itself, be written once.
    do
    {
        IO_stat t_stat = t_paragraph->save(p_handle, p_part);
        if (t_stat != IO_NORMAL)
            return t_stat;
        t_paragraph = t_paragraph->next();
    } while (t_paragraph != t_first);
    return IO_NORMAL;
}

// A null ring copies to null and still returns true, so the result alone does not tell whether
// there are paragraphs.
bool TsFieldTextCopyParagraphs(TsDLlist *p_ring, TsDLlist *&r_copy)
{
    TsDLlist *t_copy = nullptr;
    TsParagraph *t_first = RingHead(p_ring);
    if (t_first != nullptr)
    {
        TsParagraph *t_paragraph = t_first;
        do
        {
            TsParagraph *t_new = new TsParagraph(*t_paragraph);
            if (t_new == nullptr)
            {
                TsFieldTextFreeParagraphs(t_copy);
                r_copy = nullptr;
                return false;
            }
            t_new->appendto(t_copy);
            t_paragraph = t_paragraph->next();
        } while (t_paragraph != t_first);
    }
    r_copy = t_copy;
    return true;
}

void TsFieldTextFreeParagraphs(TsDLlist *p_ring)
{
    while (p_ring != nullptr)
    {
        // Removal moves the head held in the parameter, until the last paragraph leaves it null.
        // The caller's own pointer is not updated and must not be used afterwards.
        TsParagraph *t_paragraph = static_cast<TsParagraph *>(p_ring->remove(p_ring));
        delete t_paragraph;
    }
}

// The text must be non-null and end in a zero byte. A line feed separates lines, so "a\n\nb" gives
// "a", an empty paragraph and "b", and "a\n" gives "a" and an empty one.
bool TsFieldTextParagraphsFromText(TsObject *p_owner, const char *p_text, TsDLlist *&r_ring)
{
    TsDLlist *t_ring = nullptr;
    TsField *t_field = FieldOf(p_owner);
    const char *t_line = p_text;
    for (;;)
    {
        const char *t_end = strchr(t_line, '\n');
        size_t t_length = t_end != nullptr ? size_t(t_end - t_line) : strlen(t_line);
        TsParagraph *t_paragraph = new TsParagraph;
        TsStringRef t_text = nullptr;
        bool t_ok = t_paragraph != nullptr &&
                    TsStringCreateWithNativeChars(reinterpret_cast<const char_t *>(t_line), uindex_t(t_length), t_text);
        if (t_ok)
            t_ok = t_paragraph->settext(t_text);
        // The local reference is given up here on both paths, before the failure branch can
        // return.
        TsValueRelease(t_text);
        if (!t_ok)
        {
            delete t_paragraph;
            TsFieldTextFreeParagraphs(t_ring);
            r_ring = nullptr;
            return false;
        }
        t_paragraph->setparent(t_field);
        t_paragraph->appendto(t_ring);
        // Tested after the append, so that the piece behind the last line feed is kept.
        if (t_end == nullptr)
            break;
        t_line = t_end + 1;
    }
    r_ring = t_ring;
    return true;
}

// Stops at the first paragraph whose visit returns false and passes that on; a null ring counts as
// true.
bool TsFieldTextVisitParagraphs(TsDLlist *p_ring, TsVisitStyle p_style, uint32_t p_part, TsObjectVisitor *p_visitor)
{
    TsParagraph *t_first = RingHead(p_ring);
    if (t_first == nullptr)
        return true;
    TsParagraph *t_paragraph = t_first;
    do
    {
        if (!t_paragraph->visit(p_style, p_part, p_visitor))
            return false;
        t_paragraph = t_paragraph->next();
    } while (t_paragraph != t_first);
    return true;
}

void TsFieldTextInstallHooks()
{
    // Static because the global keeps its address after this function returns. The entries are
    // matched by position, so their order must follow the hook structure's members.
    static TsCdataParagraphHooks s_hooks = {TsFieldTextLoadParagraphs, TsFieldTextSaveParagraphs,
                                            TsFieldTextCopyParagraphs, TsFieldTextFreeParagraphs,
                                            TsFieldTextParagraphsFromText, TsFieldTextVisitParagraphs};
    TsCdataParagraphs = &s_hooks;
}
