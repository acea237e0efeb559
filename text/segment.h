// Segments: the part of a laid-out line between two tab positions. A
// segment holds a range of the line's blocks, is aligned in its tab column
// on its own, decides where an over-long line wraps, puts right-to-left
// runs in display order, answers where its content starts and ends, and
// draws its blocks with box edges and the dashed underline of flagged text.

#ifndef TS_TEXT_SEGMENT_H
#define TS_TEXT_SEGMENT_H

#include "foundation/foundation.h"
#include "objects/dllist.h"

#include <cstdint>
#include <new>

class TsBlock;
class TsLine;
class TsContext;

// Alignment of a segment in its column.
enum : uint8_t
{
    kTsSegmentAlignLeft = 0,
    kTsSegmentAlignCenter = 1,
    kTsSegmentAlignRight = 2,
};

class TsSegment : public TsDLlist
{
public:
    // An empty segment of [p_line], its padding the paragraph's horizontal
    // padding when the paragraph shows vertical grid lines, else 0.
    explicit TsSegment(TsLine *p_line);
    // An empty segment of [p_other]'s line with its alignment and padding.
    explicit TsSegment(const TsSegment *p_other);
    ~TsSegment() override;
    TsSegment(const TsSegment &) = delete;
    TsSegment &operator=(const TsSegment &) = delete;
    // Segments are allocated through the foundation's memory functions.
    static void *operator new(size_t p_size) noexcept;
    static void *operator new(size_t p_size, const std::nothrow_t &) noexcept;
    static void operator delete(void *p_block) noexcept;

    TsSegment *next() const { return static_cast<TsSegment *>(TsDLlist::next()); }
    TsSegment *prev() const { return static_cast<TsSegment *>(TsDLlist::prev()); }

    // The segment covers [p_first] to [p_last], each recording the segment.
    void AddBlockRange(TsBlock *p_first, TsBlock *p_last);
    // The summed width of the blocks, measured once and kept.
    float GetContentLength();
    float GetContentHeight() const { return 0; }
    // Wraps the segment into [p_width]: the new line holding the rest of
    // the line, or null when the segment fits.
    TsLine *Fit(float p_width);
    // Orders the blocks for display (rule L2 of the bidirectional
    // algorithm over whole blocks), gives each its origin and display index
    // and raises the line's ascent and descent.
    void ResolveDisplayOrder();
    // Where the content starts and ends, in line coordinates.
    float GetLeftEdge();
    float GetRightEdge();
    // Draws the blocks at [p_x], baseline [p_y], with the selection
    // [p_start, p_end) and [p_style] for blocks without a style of their own.
    void Draw(TsContext *p_context, float p_x, int16_t p_y, int32_t p_start, int32_t p_end, TsStringRef p_text,
              uint16_t p_style);

    TsLine *GetLine() const { return m_line; }
    void SetLine(TsLine *p_line) { m_line = p_line; }
    TsBlock *GetFirstBlock() const { return m_front; }
    TsBlock *GetLastBlock() const { return m_back; }
    void SetLastBlock(TsBlock *p_block) { m_back = p_block; }
    TsBlock *GetFirstVisualBlock() const { return m_visual_front; }
    TsBlock *GetLastVisualBlock() const { return m_visual_back; }
    int16_t GetLeft() const { return m_left; }
    int16_t GetRight() const { return m_right; }
    int16_t GetWidth() const { return int16_t(m_right - m_left); }
    void SetRange(int16_t p_left, int16_t p_right)
    {
        m_left = p_left;
        m_right = p_right;
    }
    uint8_t GetAlignment() const { return m_alignment; }
    void SetAlignment(uint8_t p_alignment) { m_alignment = p_alignment; }
    uint16_t GetPadding() const { return m_padding; }
    // Forgets the content length.
    void ResetContentLength() { m_content_length = 0; }

private:
    // Whether the owning paragraph shows vertical grid lines.
    bool HasVGrid() const;

    TsLine *m_line;
    TsBlock *m_front;        // first block in text order
    TsBlock *m_back;         // last block in text order, included
    TsBlock *m_visual_front; // first block in display order
    TsBlock *m_visual_back;  // last block in display order
    int16_t m_left;          // column start, from the line's origin
    int16_t m_right;         // column end
    float m_content_length;  // 0 until measured
    uint16_t m_padding;      // cell padding under vertical grid lines
    uint8_t m_alignment;
};

#endif
