// Lines: one laid-out line of a field paragraph. A line covers a run of its
// paragraph's blocks, is cut at tabs into segments (a stretch of the
// paragraph's one segment ring), places each segment at its tab stop,
// wraps when it is too wide, and answers cursor positions and the index
// under an x position. A line owns neither its blocks nor its segments.

#ifndef TS_TEXT_LINE_H
#define TS_TEXT_LINE_H

#include "foundation/foundation.h"
#include "objects/dllist.h"

#include <cstdint>
#include <new>

class TsBlock;
class TsContext;
class TsParagraph;
class TsSegment;

class TsLine : public TsDLlist
{
public:
    // A lone line of [p_paragraph], every other member zero.
    explicit TsLine(TsParagraph *p_paragraph);
    ~TsLine() override;
    TsLine(const TsLine &) = delete;
    TsLine &operator=(const TsLine &) = delete;
    // Lines are allocated through the foundation's memory functions.
    static void *operator new(size_t p_size) noexcept;
    static void *operator new(size_t p_size, const std::nothrow_t &) noexcept;
    static void operator delete(void *p_block) noexcept;

    TsLine *next() const { return static_cast<TsLine *>(TsDLlist::next()); }
    TsLine *prev() const { return static_cast<TsLine *>(TsDLlist::prev()); }

    // The line covers [p_first] to the paragraph's last block, cut into
    // segments; without [p_wrapping] each segment resolves its display
    // order at once.
    void appendall(TsBlock *p_first, bool p_wrapping);
    // Cuts the line's blocks into segments at tab characters.
    void SegmentLine();
    // The line takes the segments [p_first] to [p_last] (from a wrap).
    void appendsegments(TsSegment *p_first, TsSegment *p_last);
    void ResolveDisplayOrder();
    // Raises the ascent and descent to [p_block]'s.
    void setscents(TsBlock *p_block);

    // Lays the line out without wrapping.
    void NoFlowLayout();
    // Lays the line out wrapping at [p_max_width]: the next line, or null.
    TsLine *Fit(float p_max_width);
    TsLine *DoLayout(bool p_wrapping, float p_max_width);
    int16_t CalculateTabPosition(uint32_t p_segment_index, int16_t p_x);
    uint8_t CalculateTabAlignment(uint32_t p_segment_index);

    // Draws each segment at [p_x], baseline [p_y].
    void draw(TsContext *p_context, int16_t p_x, int16_t p_y, int32_t p_start, int32_t p_end, TsStringRef p_text,
              uint16_t p_style);

    float GetCursorXPrimary(int32_t p_index, bool p_affinity);
    float GetCursorXSecondary(int32_t p_index, bool p_affinity);
    float GetCursorXHelper(int32_t p_index, bool p_after);
    int32_t GetCursorIndex(int32_t p_x, bool p_char_mode, bool p_affinity);

    uint16_t getdirtywidth() const { return uint16_t(int32_t(m_dirtywidth)); }
    void clean() { m_dirtywidth = 0; }
    void makedirty() { m_dirtywidth = m_width < 1 ? 1 : m_width; }
    void GetRange(int32_t &r_offset, int32_t &r_length) const;
    // The width rounded up.
    uint16_t getwidth() const;
    float getwidthfloat() const { return m_width; }
    void setwidth(float p_width) { m_width = p_width; }
    uint16_t getheight() const { return uint16_t(m_ascent + m_descent); }
    uint16_t getascent() const { return m_ascent; }
    uint16_t getdescent() const { return m_descent; }
    void setascentdescent(uint16_t p_ascent, uint16_t p_descent)
    {
        m_ascent = p_ascent;
        m_descent = p_descent;
    }
    int16_t getalignmentoffset() const { return m_alignment_offset; }

    TsParagraph *getparent() const { return m_paragraph; }
    TsBlock *GetFirstBlock() const { return m_firstblock; }
    TsBlock *GetLastBlock() const { return m_lastblock; }
    void SetLastBlock(TsBlock *p_block) { m_lastblock = p_block; }
    TsSegment *GetFirstSegment() const { return m_firstsegment; }
    TsSegment *GetLastSegment() const { return m_lastsegment; }
    void SetLastSegment(TsSegment *p_segment) { m_lastsegment = p_segment; }

private:
    TsParagraph *m_paragraph;
    TsBlock *m_firstblock;     // text order, included
    TsBlock *m_lastblock;      // text order, included
    TsSegment *m_firstsegment; // in the paragraph's segment ring, included
    TsSegment *m_lastsegment;
    float m_width;             // the sum of the segments' columns
    uint16_t m_ascent;
    uint16_t m_descent;
    float m_dirtywidth;        // 0 when clean
    int16_t m_alignment_offset;
};

#endif
