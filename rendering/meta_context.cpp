// The recording context: marks in an arena of 4 KB blocks, state records
// shared by the marks drawn without a change, the group tree, and the
// replay that hands each mark to the device or composites it into a raster
// with what lies beneath it.
//
// [SECTION] Arena and records
// [SECTION] State
// [SECTION] Groups
// [SECTION] Drawing
// [SECTION] Replay

#include "rendering/meta_context.h"

#include "rendering/graphics_context.h"
#include "rendering/hooks.h"
#include "rendering/legacy_path.h"
#include "rendering/pattern.h"
#include "script/geometry.h"

#include <cmath>
#include <cstring>
#include <initializer_list>

// [SECTION] Arena and records

struct TsMetaContext::Block
{
    // The block filled before this one. Only the newest block is allocated from; the destructor
    // follows this chain to free them.
    Block *previous;
    uint8_t *cursor;
    size_t free;
};

// An entry in the stack of open groups, innermost first. Nodes are allocated singly and deleted by
// end, while the group marks they point to are in the arena and stay for the replay.
struct TsMetaContext::GroupNode
{
    GroupNode *next;
    uint32_t nesting;   // begins that opened no group of their own
    TsGroupMark *group;
};

static constexpr size_t kTsMetaContextBlockSize = 4096;

// Hands out zeroed memory from the newest block and adds a block when the request does not fit.
// Nothing is freed singly. Marks and records rely on the zeroing for their null links and empty
// counts. A request for 0 bytes also gets a pointer, which path_mark needs for a path without
// points.
void *TsMetaContext::allocate(size_t p_size)
{
    // Every request keeps 8-byte alignment: marks and records hold pointers
    // and doubles, and follow strings and byte copies in the same block.
    p_size = (p_size + 7) & ~size_t(7);
    if (m_arena == nullptr || m_arena->free < p_size)
    {
        // A new block holds the request and its header; what the old block
        // had left is abandoned.
        size_t t_header = (sizeof(Block) + 7) & ~size_t(7);
        // Rounds up to whole multiples of the block size. With a header of 24 bytes, a request for
        // 5000 takes 8192 bytes and leaves 3168 free for later requests.
        size_t t_size = (p_size + t_header + kTsMetaContextBlockSize - 1) / kTsMetaContextBlockSize * kTsMetaContextBlockSize;
        void *t_memory = nullptr;
        // On failure the old block stays current, so a smaller request may still fit in it.
        if (!TsMemoryAllocate(t_size, t_memory))
            return nullptr;
        Block *t_block = static_cast<Block *>(t_memory);
        t_block->previous = m_arena;
        t_block->cursor = static_cast<uint8_t *>(t_memory) + t_header;
        t_block->free = t_size - t_header;
        m_arena = t_block;
    }
    void *t_result = m_arena->cursor;
    m_arena->cursor += p_size;
    m_arena->free -= p_size;
    memset(t_result, 0, p_size);
    return t_result;
}

// Makes a fresh record with default values the current stroke. Earlier records are reached only
// through the marks that use them; they own nothing outside the arena, so no list of them is kept.
TsMarkStroke *TsMetaContext::new_stroke()
{
    TsMarkStroke *t_stroke = static_cast<TsMarkStroke *>(allocate(sizeof(TsMarkStroke)));
    if (t_stroke == nullptr)
        return nullptr;
    t_stroke->cap = kTsContextCapStyleButt;
    t_stroke->join = kTsContextJoinStyleBevel;
    t_stroke->miter_limit = 10.0;
    m_stroke = t_stroke;
    m_stroke_used = false;
    return t_stroke;
}

// Puts a fresh black record at the head of x_list, which is both the current fill and the list of
// those made before. The destructor needs the older ones because each may hold a pattern
// reference.
TsMarkFill *TsMetaContext::new_fill(TsMarkFill *&x_list)
{
    TsMarkFill *t_fill = static_cast<TsMarkFill *>(allocate(sizeof(TsMarkFill)));
    if (t_fill == nullptr)
        return nullptr;
    t_fill->colour = getblack();
    t_fill->next = x_list;
    x_list = t_fill;
    return t_fill;
}

TsMetaContext::TsMetaContext(const TsRectangle &p_rect)
    : m_clip(p_rect), m_function(kTsContextInkSrcCopy), m_opacity(255), m_stroke(nullptr), m_fill(nullptr), m_background(nullptr),
      m_images(nullptr), m_stroke_used(false), m_fill_used(false), m_background_used(false), m_groups(nullptr), m_clips(nullptr),
      m_clip_capacity(0), m_clip_count(0), m_arena(nullptr)
{
    // Opens the root group. No group is open yet, so its mark has no parent, and its clip is
    // p_rect, which clearclip goes back to while no inner group is open.
    begin(true);
}

TsMetaContext::~TsMetaContext()
{
    // Each call takes off one nesting count or one node, so groups left open are unwound
    // completely.
    while (m_groups != nullptr)
        end();
    // Patterns and images are released before the blocks are freed, because the lists that lead to
    // them are stored in those blocks.
    for (TsMarkFill *t_list : {m_fill, m_background})
        for (TsMarkFill *t_fill = t_list; t_fill != nullptr; t_fill = t_fill->next)
            TsPatternRelease(t_fill->pattern);
    for (TsImageMark *t_image = m_images; t_image != nullptr; t_image = t_image->next_image)
        TsGImageRelease(t_image->descriptor.image);
    TsMemoryDeleteArray(m_clips);
    while (m_arena != nullptr)
    {
        // Read first, as the link lies in the block about to be freed.
        Block *t_previous = m_arena->previous;
        TsMemoryDeallocate(m_arena);
        m_arena = t_previous;
    }
}

// Makes a zeroed mark, gives it the current state and appends it to the innermost open group.
// p_size must be the size of the mark type that p_kind stands for, since callers cast the result.
// An outline asks for a stroke and also gets the fill, which holds its colour; a filled mark gets
// the fill alone.
TsMark *TsMetaContext::new_mark(uint32_t p_kind, size_t p_size, bool p_stroke, bool p_fill)
{
    TsMark *t_mark = static_cast<TsMark *>(allocate(p_size));
    if (t_mark == nullptr)
        return nullptr;
    t_mark->kind = p_kind;
    if (p_stroke && m_stroke == nullptr)
        (void)new_stroke(); // none: the mark goes without a stroke record
    if ((p_stroke || p_fill) && m_fill == nullptr)
    {
        (void)new_fill(m_fill); // likewise
        m_fill_used = false;
    }
    if (p_stroke)
    {
        t_mark->stroke = m_stroke;
        // A mark now refers to the record, so the next change of state must make a new one or it
        // would alter what is already recorded.
        m_stroke_used = true;
    }
    if (p_stroke || p_fill)
    {
        t_mark->fill = m_fill;
        m_fill_used = true;
    }
    // The clip is copied by value, so later clip changes do not reach this mark.
    t_mark->clip = m_clip;
    // With no group open, as when the constructor makes the root, the mark is linked to nothing.
    if (m_groups != nullptr)
    {
        TsGroupMark *t_group = m_groups->group;
        // Appending at the end keeps the marks in drawing order, which is the order the replay
        // walks them in.
        t_mark->previous = t_group->last;
        if (t_group->last != nullptr)
            t_group->last->next = t_mark;
        else
            t_group->first = t_mark;
        t_group->last = t_mark;
    }
    return t_mark;
}

// The stack starts with the innermost group, so the root is its last node. composite begins there
// because what lies beneath a mark can belong to any of the groups around it.
TsGroupMark *TsMetaContext::getroot() const
{
    const GroupNode *t_node = m_groups;
    while (t_node != nullptr && t_node->next != nullptr)
        t_node = t_node->next;
    return t_node != nullptr ? t_node->group : nullptr;
}

// [SECTION] State

void TsMetaContext::save()
{
    // The stack holds clips only: restore brings back no colour, stroke or fill.
    if (m_clip_count == m_clip_capacity)
    {
        uindex_t t_capacity = m_clip_capacity;
        if (!TsMemoryResizeArray(m_clip_capacity + 1, m_clips, t_capacity))
            return; // the restore that follows then finds nothing to pop
        m_clip_capacity = t_capacity;
    }
    m_clips[m_clip_count++] = m_clip;
}

void TsMetaContext::restore()
{
    // A restore with nothing saved leaves the clip as it is.
    if (m_clip_count != 0)
        m_clip = m_clips[--m_clip_count];
}

void TsMetaContext::cliprect(const TsRectangle &p_rect)
{
    // An intersection can only shrink the clip; restore or clearclip is needed to widen it.
    m_clip = TsU_intersect_rect(m_clip, p_rect);
}

void TsMetaContext::clearclip()
{
    // Goes back to the clip in force when the innermost group was opened. A begin that was only
    // counted has no clip of its own, so the group around it supplies one.
    if (m_groups != nullptr)
        m_clip = m_groups->group->clip;
}

// Answers a record that may be written to: the current one while no mark uses it, otherwise a
// fresh one. Several settings made before a drawing call can thus share one record.
TsMarkStroke *TsMetaContext::changestroke()
{
    if (m_stroke == nullptr || m_stroke_used)
        return new_stroke();
    return m_stroke;
}

// Works like changestroke for either fill list. x_in_use must be the flag that belongs to x_list,
// as it tells whether a mark refers to the head of that list.
TsMarkFill *TsMetaContext::changefill(TsMarkFill *&x_list, bool &x_in_use)
{
    if (x_list == nullptr || x_in_use)
    {
        TsMarkFill *t_fill = new_fill(x_list);
        x_in_use = false;
        return t_fill;
    }
    return x_list;
}

static bool TsMetaContextSameColour(const TsColor &a, const TsColor &b)
{
    return a.red == b.red && a.green == b.green && a.blue == b.blue;
}

void TsMetaContext::setforeground(const TsColor &p_color)
{
    // Setting the same colour again keeps the record, so marks drawn in a row in one colour share
    // it.
    if (m_fill != nullptr && TsMetaContextSameColour(m_fill->colour, p_color))
        return;
    TsMarkFill *t_fill = changefill(m_fill, m_fill_used);
    if (t_fill != nullptr)
        t_fill->colour = p_color;
}

void TsMetaContext::setbackground(const TsColor &p_color)
{
    // The background has a list and a flag of its own, because only text drawn with a background
    // refers to it.
    if (m_background != nullptr && TsMetaContextSameColour(m_background->colour, p_color))
        return;
    TsMarkFill *t_fill = changefill(m_background, m_background_used);
    if (t_fill != nullptr)
        t_fill->colour = p_color;
}

void TsMetaContext::setfillstyle(uint16_t p_style, TsPattern *p_pattern, int16_t p_x, int16_t p_y)
{
    if (m_fill != nullptr && m_fill->style == p_style && m_fill->pattern == p_pattern && m_fill->x == p_x && m_fill->y == p_y)
        return;
    TsMarkFill *t_fill = changefill(m_fill, m_fill_used);
    if (t_fill == nullptr)
        return;
    TsPatternRelease(t_fill->pattern);
    // A tiled fill needs a pattern. Without one the record is set to solid with no offset; other
    // styles are kept as given, even with a null pattern.
    if (p_style != kTsContextFillStyleTiled || p_pattern != nullptr)
    {
        t_fill->style = p_style;
        // The record has its own reference, so the pattern lasts until the replay; the destructor
        // gives it back.
        t_fill->pattern = p_pattern != nullptr ? TsPatternRetain(p_pattern) : nullptr;
        t_fill->x = p_x;
        t_fill->y = p_y;
    }
    else
    {
        t_fill->style = kTsContextFillStyleSolid;
        t_fill->pattern = nullptr;
        t_fill->x = t_fill->y = 0;
    }
}

void TsMetaContext::getfillstyle(uint16_t &r_style, TsPattern *&r_pattern, int16_t &r_x, int16_t &r_y)
{
    if (m_fill == nullptr)
    {
        r_style = kTsContextFillStyleSolid;
        r_pattern = nullptr;
        r_x = r_y = 0;
        return;
    }
    r_style = m_fill->style;
    // No reference is added for the caller, who must retain the pattern to keep it.
    r_pattern = m_fill->pattern;
    r_x = m_fill->x;
    r_y = m_fill->y;
}

void TsMetaContext::setgradient(const TsGradientFill *p_gradient)
{
    // The gradient is compared and kept as a pointer, neither copied nor counted, so it must stay
    // valid and unchanged until the recording has been replayed.
    if (m_fill != nullptr && m_fill->gradient == p_gradient)
        return;
    TsMarkFill *t_fill = changefill(m_fill, m_fill_used);
    if (t_fill != nullptr)
        t_fill->gradient = p_gradient;
}

void TsMetaContext::setlineatts(uint16_t p_width, uint16_t p_style, uint16_t p_cap, uint16_t p_join)
{
    if (m_stroke != nullptr && m_stroke->width == p_width && m_stroke->style == p_style && m_stroke->cap == p_cap &&
        m_stroke->join == p_join)
        return;
    TsMarkStroke *t_stroke = changestroke();
    if (t_stroke == nullptr)
        return;
    t_stroke->width = p_width;
    t_stroke->style = p_style;
    t_stroke->cap = p_cap;
    t_stroke->join = p_join;
}

void TsMetaContext::getlineatts(uint16_t &r_width, uint16_t &r_style, uint16_t &r_cap, uint16_t &r_join)
{
    // These are the values a fresh record from new_stroke has, so a caller reads the same defaults
    // before and after the first record is made.
    if (m_stroke == nullptr)
    {
        r_width = 0;
        r_style = 0;
        r_cap = kTsContextCapStyleButt;
        r_join = kTsContextJoinStyleBevel;
        return;
    }
    r_width = m_stroke->width;
    r_style = m_stroke->style;
    r_cap = m_stroke->cap;
    r_join = m_stroke->join;
}

void TsMetaContext::setmiterlimit(double p_limit)
{
    if (m_stroke != nullptr && m_stroke->miter_limit == p_limit)
        return;
    TsMarkStroke *t_stroke = changestroke();
    if (t_stroke != nullptr)
        t_stroke->miter_limit = p_limit;
}

void TsMetaContext::getmiterlimit(double &r_limit)
{
    r_limit = m_stroke != nullptr ? m_stroke->miter_limit : 0.0;
}

// Makes no comparison first, unlike the other stroke setters, so a call after a stroked mark
// starts a new record even for the same dashes.
void TsMetaContext::setdashes(uint16_t p_offset, const uint8_t *p_dashes, uint16_t p_count)
{
    TsMarkStroke *t_stroke = changestroke();
    if (t_stroke == nullptr)
        return;
    t_stroke->dash_offset = p_offset;
    // Cleared before the copy, so a count of 0 or a failed allocation leaves an undashed stroke,
    // not a count without bytes.
    t_stroke->dash_count = 0;
    t_stroke->dashes = nullptr;
    if (p_count == 0)
        return;
    uint8_t *t_copy = static_cast<uint8_t *>(allocate(p_count));
    if (t_copy == nullptr)
        return; // the stroke goes without dashes
    memcpy(t_copy, p_dashes, p_count);
    t_stroke->dashes = t_copy;
    t_stroke->dash_count = p_count;
}

const TsColor &TsMetaContext::getblack() const
{
    return TsContextGetStandardColor(kTsContextStandardColorBlack);
}

const TsColor &TsMetaContext::getwhite() const
{
    return TsContextGetStandardColor(kTsContextStandardColorWhite);
}

const TsColor &TsMetaContext::getgray() const
{
    return TsContextGetStandardColor(kTsContextStandardColorGray);
}

const TsColor &TsMetaContext::getbg() const
{
    return TsContextGetStandardColor(kTsContextStandardColorBackground);
}

// [SECTION] Groups

void TsMetaContext::begin(bool p_overlay)
{
    // A separate group is needed only where it could change the result. At full opacity, with copy
    // or source-over ink and no effects on the group around it, the begin is merely counted and
    // the matching end takes the count off.
    bool t_plain_ink = m_function == kTsContextInkSrcCopy || m_function == kTsContextInkBlendSrcOver;
    if (!p_overlay && m_opacity == 255 && t_plain_ink && m_groups != nullptr && m_groups->group->effects == nullptr)
    {
        m_groups->nesting++;
        return;
    }
    GroupNode *t_node = nullptr;
    // The mark is made before the new node is pushed, so it becomes a child of the group around it
    // and takes the clip in force now.
    TsGroupMark *t_group = static_cast<TsGroupMark *>(new_mark(kTsMarkKindGroup, sizeof(TsGroupMark), false, false));
    if (t_group == nullptr || !TsMemoryNew(t_node))
    {
        // The group degrades to a nesting count of the innermost one (the
        // mark, if made, stays an empty group).
        if (m_groups != nullptr)
            m_groups->nesting++;
        return;
    }
    // Ink and opacity are recorded here for the group as a whole; other marks carry neither.
    t_group->opacity = m_opacity;
    t_group->ink = m_function;
    t_node->group = t_group;
    t_node->next = m_groups;
    m_groups = t_node;
}

// Opens a group whose content gets bitmap effects. False means that no area is visible and nothing
// was opened, so the caller must not call end.
bool TsMetaContext::begin_with_effects(const TsBitmapEffects *p_effects, const TsRectangle &p_rect)
{
    TsRectangle t_clip = Tscontextbitmapeffectscliphook != nullptr ? Tscontextbitmapeffectscliphook(p_effects, p_rect, m_clip)
                                                                   : TsU_intersect_rect(p_rect, m_clip);
    if (t_clip.width == 0 || t_clip.height == 0)
        return false;
    GroupNode *t_before = m_groups;
    begin(true);
    // Only a newly pushed node may take the effects. When begin fell back to counting, m_groups is
    // still the group around it, which they would wrongly change.
    if (m_groups != t_before && m_groups->nesting == 0)
    {
        m_groups->group->effects = p_effects;
        m_groups->group->effect_rect = p_rect;
        // Set after begin, so the group's own mark keeps the outer clip and only the marks inside
        // get the effects clip.
        m_clip = t_clip;
    }
    return true;
}

// Closes what the latest begin opened. Counted begins come off first because they lie inside the
// node's group. Removing the node leaves the group mark in its parent for the replay, and a call
// with no group open does nothing.
void TsMetaContext::end()
{
    if (m_groups == nullptr)
        return;
    if (m_groups->nesting != 0)
    {
        m_groups->nesting--;
        return;
    }
    GroupNode *t_node = m_groups;
    m_groups = t_node->next;
    TsMemoryDelete(t_node);
}

// [SECTION] Drawing

void TsMetaContext::drawline(int16_t p_x1, int16_t p_y1, int16_t p_x2, int16_t p_y2)
{
    TsLineMark *t_mark = static_cast<TsLineMark *>(new_mark(kTsMarkKindLine, sizeof(TsLineMark), true, false));
    if (t_mark == nullptr)
        return;
    t_mark->x1 = p_x1;
    t_mark->y1 = p_y1;
    t_mark->x2 = p_x2;
    t_mark->y2 = p_y2;
}

void TsMetaContext::drawsegments(const TsLineSegment *p_segments, uint16_t p_count)
{
    // The line marks share the current stroke and fill records, so a long list adds no further
    // state.
    for (uint16_t i = 0; i < p_count; i++)
        drawline(p_segments[i].x1, p_segments[i].y1, p_segments[i].x2, p_segments[i].y2);
}

void TsMetaContext::drawlines(const TsPoint *p_points, uint16_t p_count, bool p_closed)
{
    TsPolygonMark *t_mark = static_cast<TsPolygonMark *>(new_mark(kTsMarkKindPolygon, sizeof(TsPolygonMark), true, false));
    if (t_mark == nullptr)
        return;
    t_mark->closed = p_closed;
    t_mark->points = static_cast<TsPoint *>(allocate(sizeof(TsPoint) * p_count));
    if (t_mark->points != nullptr)
    {
        memcpy(t_mark->points, p_points, sizeof(TsPoint) * p_count);
        // Set only once the points are in place, so a failed allocation leaves an empty polygon
        // instead of a count without points.
        t_mark->count = p_count;
    }
}

// Uses the same mark kind as drawlines but asks new_mark for a fill only; the missing stroke is
// what makes the replay fill the polygon.
void TsMetaContext::fillpolygon(const TsPoint *p_points, uint16_t p_count)
{
    TsPolygonMark *t_mark = static_cast<TsPolygonMark *>(new_mark(kTsMarkKindPolygon, sizeof(TsPolygonMark), false, true));
    if (t_mark == nullptr)
        return;
    t_mark->closed = true;
    t_mark->points = static_cast<TsPoint *>(allocate(sizeof(TsPoint) * p_count));
    if (t_mark->points != nullptr)
    {
        memcpy(t_mark->points, p_points, sizeof(TsPoint) * p_count);
        t_mark->count = p_count;
    }
}

void TsMetaContext::drawtext(float p_x, int16_t p_y, TsStringRef p_string, TsFont *p_font, bool p_image, TsDrawTextBreaking p_breaking,
                             TsDrawTextDirection p_direction)
{
    drawtext_substring(p_x, p_y, p_string, TsRangeMake(0, TsStringGetLength(p_string)), p_font, p_image, p_breaking, p_direction);
}

void TsMetaContext::drawtext_substring(float p_x, int16_t p_y, TsStringRef p_string, TsRange p_range, TsFont *p_font, bool p_image,
                                       TsDrawTextBreaking p_breaking, TsDrawTextDirection p_direction)
{
    uindex_t t_length = TsStringGetLength(p_string);
    if (p_string == nullptr || p_range.length == 0 || p_range.offset >= t_length)
        return;
    // Written as a subtraction so that offset plus length cannot overflow; the offset is below
    // t_length by now. Offset 8 and length 10 in a string of 12 give a length of 4.
    if (p_range.length > t_length - p_range.offset)
        p_range.length = t_length - p_range.offset;
    TsTextMark *t_mark = static_cast<TsTextMark *>(new_mark(kTsMarkKindText, sizeof(TsTextMark), false, true));
    if (t_mark == nullptr)
        return;
    t_mark->font = p_font;
    // The fraction is dropped towards zero: 10.7 becomes 10 and -0.5 becomes 0.
    t_mark->x = int16_t(std::trunc(p_x));
    t_mark->y = p_y;
    // The replay paints a background only if the mark has this record. When no background colour
    // has been set, the text goes without one even if p_image is true.
    if (p_image && m_background != nullptr)
    {
        t_mark->background = m_background;
        m_background_used = true;
    }
    // The count is held to 16 bits: of 70,000 characters the first 65,535 are kept, where a plain
    // cast would keep 4,464.
    uint16_t t_count = uint16_t(p_range.length > 65535 ? 65535 : p_range.length);
    // The characters are copied in the width the string has, and the flag lets the replay build
    // the same kind of string from them.
    t_mark->unicode = !TsStringIsNative(p_string);
    if (t_mark->unicode)
    {
        const unichar_t *t_chars = TsStringGetCharPtr(p_string);
        t_mark->chars = allocate(sizeof(unichar_t) * t_count);
        if (t_mark->chars != nullptr && t_chars != nullptr)
        {
            memcpy(t_mark->chars, t_chars + p_range.offset, sizeof(unichar_t) * t_count);
            t_mark->count = t_count;
        }
    }
    else
    {
        const char_t *t_chars = TsStringGetNativeCharPtr(p_string);
        t_mark->chars = allocate(t_count);
        if (t_mark->chars != nullptr && t_chars != nullptr)
        {
            memcpy(t_mark->chars, t_chars + p_range.offset, t_count);
            t_mark->count = t_count;
        }
    }
}

// Serves plain and rounded rectangles. Kind and size must agree, because the rounded callers cast
// the result to the larger mark to store the radius.
TsRectangleMark *TsMetaContext::rectangle_mark(uint32_t p_kind, size_t p_size, const TsRectangle &p_rect, bool p_outline, bool p_inside)
{
    TsRectangleMark *t_mark = static_cast<TsRectangleMark *>(new_mark(p_kind, p_size, p_outline, !p_outline));
    if (t_mark == nullptr)
        return nullptr;
    t_mark->rectangle = p_rect;
    // Read after new_mark, which makes a stroke record for an outline that has none. The replay
    // only asks whether an outline's inset is non-zero, and passes false for fills.
    t_mark->inset = p_inside && m_stroke != nullptr ? m_stroke->width : 0;
    return t_mark;
}

void TsMetaContext::drawrect(const TsRectangle &p_rect, bool p_inside)
{
    rectangle_mark(kTsMarkKindRectangle, sizeof(TsRectangleMark), p_rect, true, p_inside);
}

void TsMetaContext::fillrect(const TsRectangle &p_rect, bool p_inside)
{
    rectangle_mark(kTsMarkKindRectangle, sizeof(TsRectangleMark), p_rect, false, p_inside);
}

void TsMetaContext::fillrects(const TsRectangle *p_rects, uint16_t p_count)
{
    for (uint16_t i = 0; i < p_count; i++)
        rectangle_mark(kTsMarkKindRectangle, sizeof(TsRectangleMark), p_rects[i], false, false);
}

void TsMetaContext::drawroundrect(const TsRectangle &p_rect, uint16_t p_radius, bool p_inside)
{
    TsRectangleMark *t_mark = rectangle_mark(kTsMarkKindRoundRectangle, sizeof(TsRoundRectangleMark), p_rect, true, p_inside);
    if (t_mark != nullptr)
        static_cast<TsRoundRectangleMark *>(t_mark)->radius = p_radius;
}

void TsMetaContext::fillroundrect(const TsRectangle &p_rect, uint16_t p_radius, bool p_inside)
{
    TsRectangleMark *t_mark = rectangle_mark(kTsMarkKindRoundRectangle, sizeof(TsRoundRectangleMark), p_rect, false, p_inside);
    if (t_mark != nullptr)
        static_cast<TsRoundRectangleMark *>(t_mark)->radius = p_radius;
}

// Records outlined arcs, outlined segments and filled arcs as one kind of mark. In the replay a
// missing stroke means a fill; among outlines, bit 0 of the flags tells a segment from an arc.
void TsMetaContext::arc_mark(const TsRectangle &p_rect, uint16_t p_start, uint16_t p_angle, bool p_outline, bool p_segment,
                             bool p_inside)
{
    TsArcMark *t_mark = static_cast<TsArcMark *>(new_mark(kTsMarkKindArc, sizeof(TsArcMark), p_outline, !p_outline));
    if (t_mark == nullptr)
        return;
    t_mark->rectangle = p_rect;
    t_mark->inset = p_inside && m_stroke != nullptr ? m_stroke->width : 0;
    t_mark->start = p_start;
    t_mark->angle = p_angle;
    t_mark->flags = p_segment ? 1 : 0;
}

void TsMetaContext::drawarc(const TsRectangle &p_rect, uint16_t p_start, uint16_t p_angle, bool p_inside)
{
    arc_mark(p_rect, p_start, p_angle, true, false, p_inside);
}

void TsMetaContext::drawsegment(const TsRectangle &p_rect, uint16_t p_start, uint16_t p_angle, bool p_inside)
{
    arc_mark(p_rect, p_start, p_angle, true, true, p_inside);
}

void TsMetaContext::fillarc(const TsRectangle &p_rect, uint16_t p_start, uint16_t p_angle, bool p_inside)
{
    arc_mark(p_rect, p_start, p_angle, false, true, p_inside);
}

// Copies the path's contents into the arena without retaining the path. The caller can release it
// straight after the call, which also lets the shape constructors hand the same path out again.
void TsMetaContext::path_mark(TsPath *p_path, bool p_outline, bool p_evenodd)
{
    if (p_path == nullptr)
        return;
    TsPathMark *t_mark = static_cast<TsPathMark *>(new_mark(kTsMarkKindPath, sizeof(TsPathMark), p_outline, !p_outline));
    if (t_mark == nullptr)
        return;
    t_mark->evenodd = p_evenodd;
    uint32_t t_commands = 0, t_points = 0;
    p_path->get_lengths(t_commands, t_points);
    // The count from get_lengths includes the end byte, so the end is copied too. On the replay
    // create_path adds another after it, which does no harm because readers stop at the first.
    t_mark->commands = static_cast<uint8_t *>(allocate(t_commands));
    // A point takes 8 bytes, two 32-bit coordinates. A path with no points asks for 0 bytes and
    // still gets a pointer, so it is not mistaken for a failure below.
    t_mark->coordinates = static_cast<int32_t *>(allocate(size_t(t_points) * 8));
    if (t_mark->commands == nullptr || t_mark->coordinates == nullptr)
        return; // an empty path
    memcpy(t_mark->commands, p_path->getcommands(), t_commands);
    memcpy(t_mark->coordinates, p_path->getcoordinates(), size_t(t_points) * 8);
    // The counts are set last, so a failed allocation above leaves them at 0.
    t_mark->command_count = t_commands;
    t_mark->point_count = t_points;
}

void TsMetaContext::drawpath(TsPath *p_path)
{
    path_mark(p_path, true, false);
}

void TsMetaContext::fillpath(TsPath *p_path, bool p_evenodd)
{
    path_mark(p_path, false, p_evenodd);
}

void TsMetaContext::drawpict(const uint8_t *p_data, uint32_t p_length, bool p_embed, const TsRectangle &p_drect,
                             const TsRectangle &p_crect)
{
    TsPictureMark *t_mark = static_cast<TsPictureMark *>(new_mark(kTsMarkKindPicture, sizeof(TsPictureMark), false, false));
    if (t_mark == nullptr)
        return;
    t_mark->second = p_crect;
    t_mark->first = p_drect;
    t_mark->embedded = p_embed;
    // Only the pointer is kept for a picture that is not embedded, so p_data must stay valid until
    // the recording has been replayed. An embedded one is copied below; if that fails, the mark
    // has no data and a length of 0.
    if (!p_embed)
    {
        t_mark->data = p_data;
        t_mark->length = p_length;
        return;
    }
    uint8_t *t_copy = static_cast<uint8_t *>(allocate(p_length));
    if (t_copy != nullptr)
    {
        memcpy(t_copy, p_data, p_length);
        t_mark->data = t_copy;
        t_mark->length = p_length;
    }
}

void TsMetaContext::drawimage(const TsImageDescriptor &p_image, int16_t p_sx, int16_t p_sy, uint16_t p_sw, uint16_t p_sh, int16_t p_dx,
                              int16_t p_dy)
{
    if (p_image.image == nullptr)
        return;
    // Image marks have no ink or opacity of their own. Anything but an opaque image copied at full
    // opacity therefore gets a group around it to carry them.
    bool t_group = !(TsGImageIsOpaque(p_image.image) && m_function == kTsContextInkSrcCopy && m_opacity == 255);
    TsRectangle t_saved = m_clip;
    // Narrowed before begin, so that the group and the image mark both get the area the image
    // covers as their clip. composite takes its bounds from that clip, which keeps the raster
    // small.
    m_clip = TsU_intersect_rect(TsRectangle{p_dx, p_dy, p_sw, p_sh}, m_clip);
    if (t_group)
        begin(true);
    TsImageMark *t_mark = static_cast<TsImageMark *>(new_mark(kTsMarkKindImage, sizeof(TsImageMark), false, false));
    if (t_mark != nullptr)
    {
        t_mark->descriptor = p_image;
        // The encoded bytes belong to the drawing object, which may change
        // or go before the recording is replayed: the mark keeps its own.
        t_mark->descriptor.data = nullptr;
        t_mark->descriptor.data_size = 0;
        t_mark->descriptor.data_kind = kTsImageDataKindNone;
        if (p_image.data != nullptr && p_image.data_size != 0 && p_image.data_kind != kTsImageDataKindNone)
        {
            void *t_copy = allocate(p_image.data_size);
            if (t_copy != nullptr)
            {
                memcpy(t_copy, p_image.data, p_image.data_size);
                t_mark->descriptor.data = t_copy;
                t_mark->descriptor.data_size = p_image.data_size;
                t_mark->descriptor.data_kind = p_image.data_kind;
            }
        }
        // Balanced in the destructor, which finds the mark through m_images however deep its group
        // lies.
        TsGImageRetain(p_image.image);
        t_mark->sx = p_sx;
        t_mark->sy = p_sy;
        t_mark->sw = p_sw;
        t_mark->sh = p_sh;
        t_mark->dx = p_dx;
        t_mark->dy = p_dy;
        t_mark->next_image = m_images;
        m_images = t_mark;
    }
    // Needed even when no image mark could be made, since begin has already opened or counted a
    // group.
    if (t_group)
        end();
    m_clip = t_saved;
}

void TsMetaContext::drawlink(TsStringRef p_link, const TsRectangle &p_region)
{
    TsLinkMark *t_mark = static_cast<TsLinkMark *>(new_mark(kTsMarkKindLink, sizeof(TsLinkMark), false, false));
    if (t_mark == nullptr)
        return;
    t_mark->rectangle = p_region;
    uindex_t t_length = 0;
    // Native text can be copied as it is; any other string is converted to a C string first.
    const char_t *t_chars = p_link != nullptr && TsStringIsNative(p_link) ? TsStringGetNativeCharPtrAndLength(p_link, t_length) : nullptr;
    char *t_copy = nullptr;
    if (t_chars != nullptr)
    {
        // One byte more than the text. allocate has zeroed it, so the copy is terminated without a
        // further write.
        t_copy = static_cast<char *>(allocate(t_length + 1));
        if (t_copy != nullptr)
            memcpy(t_copy, t_chars, t_length);
    }
    else if (p_link != nullptr)
    {
        char *t_native = nullptr;
        if (TsStringConvertToCString(p_link, t_native))
        {
            size_t t_size = strlen(t_native);
            t_copy = static_cast<char *>(allocate(t_size + 1));
            if (t_copy != nullptr)
                memcpy(t_copy, t_native, t_size);
            TsMemoryDeallocate(t_native);
        }
    }
    // Null when there is no link, when the conversion failed or when memory ran out.
    t_mark->text = t_copy;
}

void TsMetaContext::drawtheme(uint32_t p_type, const TsThemeDrawInfo *p_info)
{
    begin(true);
    TsThemeMark *t_mark = static_cast<TsThemeMark *>(new_mark(kTsMarkKindTheme, sizeof(TsThemeMark), false, false));
    if (t_mark != nullptr)
    {
        t_mark->type = p_type;
        // The size of the theme data is known only through the hook. Without the hook the size is
        // 0, info stays null and the replay skips the mark.
        uint32_t t_size = Tscontextthemedrawinfosizehook != nullptr ? Tscontextthemedrawinfosizehook() : 0;
        if (t_size != 0 && p_info != nullptr)
        {
            t_mark->info = static_cast<TsThemeDrawInfo *>(allocate(t_size));
            if (t_mark->info != nullptr)
                memcpy(t_mark->info, p_info, t_size);
        }
    }
    end();
}

// Makes an image with its own copy of the context's pixels, so that it can outlive the context.
// The intermediate image is released whether or not the copy worked; on success the caller has
// r_image to release.
bool TsMetaContextCopyPixels(TsGContextRef p_context, TsGImageRef &r_image)
{
    TsGImageRef t_shared = nullptr;
    if (!TsGContextCopyImage(p_context, t_shared))
        return false;
    TsGRaster t_raster;
    bool t_copied = TsGImageGetRaster(t_shared, t_raster) && TsGImageCreateWithRaster(t_raster, kTsGPixelOwnershipTypeCopy, r_image);
    TsGImageRelease(t_shared);
    return t_copied;
}

// Lends the caller a raster the size of the clip, to be drawn on in the recording's coordinates.
// After true, unlockgcontext must follow to take the saved clip off the stack; after false nothing
// is left to undo.
bool TsMetaContext::lockgcontext(TsGContextRef &r_gcontext)
{
    save();
    if (m_clip.width == 0 || m_clip.height == 0 || !TsGContextCreate(m_clip.width, m_clip.height, true, r_gcontext))
    {
        restore();
        return false;
    }
    // For a clip of 100 by 50 at (20, 30), the recording's point (20, 30) lands on the raster's
    // (0, 0).
    TsGContextTranslateCTM(r_gcontext, -float(m_clip.x), -float(m_clip.y));
    return true;
}

void TsMetaContext::unlockgcontext(TsGContextRef p_gcontext)
{
    // Comes first because the clip saved by lockgcontext gives the raster's size and position,
    // which place the image below.
    restore();
    TsGImageRef t_image = nullptr;
    bool t_copied = TsMetaContextCopyPixels(p_gcontext, t_image);
    // Released on either outcome; if the pixels could not be copied, the drawing is left out.
    TsGContextRelease(p_gcontext);
    if (!t_copied)
        return;
    TsImageDescriptor t_descriptor{};
    t_descriptor.image = t_image;
    t_descriptor.x_scale = t_descriptor.y_scale = 1;
    t_descriptor.filter = kTsGImageFilterNone;
    drawimage(t_descriptor, 0, 0, m_clip.width, m_clip.height, m_clip.x, m_clip.y);
    // The image mark has retained the image by now, so this reference is no longer needed.
    TsGImageRelease(t_image);
}

// [SECTION] Replay

void TsMetaContext::execute()
{
    // The innermost open group is the root once each begin has had its end, so the replay expects
    // balanced calls.
    if (m_groups != nullptr)
        executegroup(m_groups->group);
}

void TsMetaContext::executegroup(TsGroupMark *p_group)
{
    // Marks are replayed in the order they were drawn, so later ones cover earlier ones.
    for (TsMark *t_mark = p_group->first; t_mark != nullptr; t_mark = t_mark->next)
    {
        if (candomark(t_mark))
            domark(t_mark);
        else
            composite(t_mark);
    }
}

void TsMetaContext::composite(TsMark *p_mark)
{
    TsRectangle t_bounds = p_mark->clip;
    // A group with effects is measured by the bounds of its effects instead of its clip; without
    // the hook these are the rectangle given to begin_with_effects.
    if (p_mark->kind == kTsMarkKindGroup && static_cast<TsGroupMark *>(p_mark)->effects != nullptr)
    {
        TsGroupMark *t_group = static_cast<TsGroupMark *>(p_mark);
        t_bounds = Tscontextbitmapeffectsboundshook != nullptr ? Tscontextbitmapeffectsboundshook(t_group->effects, t_group->effect_rect)
                                                               : t_group->effect_rect;
    }
    // Leaves before begincomposite, so there is no endcomposite to call.
    if (t_bounds.width == 0 || t_bounds.height == 0)
        return;
    TsGContextRef t_raster = nullptr;
    if (!begincomposite(t_bounds, t_raster))
    {
        // endcomposite is called even when begincomposite failed, with false to tell the two cases
        // apart.
        endcomposite(false);
        return;
    }
    {
        // The inner scope destroys this context before endcomposite is called for the raster it
        // draws on.
        TsGraphicsContext t_context(t_raster);
        t_context.setprintmode();
        // Everything up to and including the mark, so that the raster shows
        // what lies beneath it as well.
        TsGroupMark *t_root = getroot();
        for (TsMark *t_mark = t_root != nullptr ? t_root->first : nullptr; t_mark != nullptr; t_mark = t_mark->next)
        {
            // A group mark changes ink and opacity, and one whose effects leave nothing visible
            // returns with them still set. Each top-level mark therefore starts from copy ink at
            // full opacity.
            t_context.setfunction(kTsContextInkSrcCopy);
            t_context.setopacity(255);
            // True means that p_mark was reached, perhaps deep inside this group. Marks after it
            // lie above it and must not show in the raster.
            if (mark_indirect(&t_context, t_mark, p_mark, t_bounds))
                break;
            if (t_mark == p_mark)
                break;
        }
    }
    endcomposite(true);
}

// Replays one mark into p_context, going down into groups, and answers true once p_stop has been
// reached. That answer passes up through the groups around it and ends the walk. p_clip is the
// area handed down, which each level narrows by the mark's own clip.
bool TsMetaContext::mark_indirect(TsContext *p_context, TsMark *p_mark, TsMark *p_stop, const TsRectangle &p_clip)
{
    TsRectangle r = TsU_intersect_rect(p_mark->clip, p_clip);
    bool t_reached = p_mark == p_stop;
    // Nothing would show, but reaching the stop must still be reported or the walk would go on
    // past it.
    if (r.width == 0 || r.height == 0)
        return t_reached;
    if (p_mark->kind == kTsMarkKindGroup)
    {
        TsGroupMark *t_group = static_cast<TsGroupMark *>(p_mark);
        // The group's opacity and ink are set before it is opened, so that they apply to it as a
        // whole, and reset once it is open, or the children would be affected by them a second
        // time.
        p_context->setopacity(t_group->opacity);
        p_context->setfunction(t_group->ink);
        p_context->setclip(r);
        if (t_group->effects != nullptr)
        {
            // No group was opened, so the children are skipped and end must not be called.
            if (!p_context->begin_with_effects(t_group->effects, t_group->effect_rect))
                return t_reached;
        }
        else
            p_context->begin(true);
        p_context->setopacity(255);
        p_context->setfunction(kTsContextInkSrcCopy);
        for (TsMark *t_child = t_group->first; t_child != nullptr; t_child = t_child->next)
            if (mark_indirect(p_context, t_child, p_stop, r))
            {
                // Leaves only the loop: the group opened above still has to be closed by the end
                // below.
                t_reached = true;
                break;
            }
        p_context->end();
        return t_reached;
    }

    if (p_mark->stroke != nullptr)
    {
        if (p_mark->stroke->dash_count != 0)
            p_context->setdashes(p_mark->stroke->dash_offset, p_mark->stroke->dashes, p_mark->stroke->dash_count);
        p_context->setlineatts(p_mark->stroke->width, p_mark->stroke->style, p_mark->stroke->cap, p_mark->stroke->join);
        p_context->setmiterlimit(p_mark->stroke->miter_limit);
    }
    if (p_mark->fill != nullptr)
    {
        p_context->setforeground(p_mark->fill->colour);
        p_context->setfillstyle(p_mark->fill->style, p_mark->fill->pattern, p_mark->fill->x, p_mark->fill->y);
        p_context->setgradient(p_mark->fill->gradient);
        // Only fills with a gradient are antialiased.
        p_context->setquality(p_mark->fill->gradient != nullptr ? kTsContextQualityAntialiased : kTsContextQualityPlain);
    }
    else
        p_context->setquality(kTsContextQualityPlain);
    p_context->setclip(r);
    // new_mark gives a stroke record to outlines only, so its presence chooses between the draw
    // and fill calls below.
    bool t_outline = p_mark->stroke != nullptr;
    switch (p_mark->kind)
    {
    case kTsMarkKindLine:
    {
        TsLineMark *t = static_cast<TsLineMark *>(p_mark);
        p_context->drawline(t->x1, t->y1, t->x2, t->y2);
        break;
    }
    case kTsMarkKindPolygon:
    {
        TsPolygonMark *t = static_cast<TsPolygonMark *>(p_mark);
        if (t_outline)
            p_context->drawlines(t->points, t->count, false);
        else
            p_context->fillpolygon(t->points, t->count);
        break;
    }
    case kTsMarkKindText:
    {
        TsTextMark *t = static_cast<TsTextMark *>(p_mark);
        // The record's presence stands for the p_image flag of the original call and is passed on
        // as such below.
        if (t->background != nullptr)
            p_context->setbackground(t->background->colour);
        TsStringRef t_string = nullptr;
        // Rebuilds the string in the form it was recorded in, native or Unicode; it exists only
        // for this drawing call.
        bool t_made = t->unicode ? TsStringCreateWithChars(static_cast<const unichar_t *>(t->chars), t->count, t_string)
                                 : TsStringCreateWithNativeChars(static_cast<const char_t *>(t->chars), t->count, t_string);
        if (t_made)
        {
            p_context->drawtext(t->x, t->y, t_string, t->font, t->background != nullptr, kTsDrawTextBreakingAuto, kTsDrawTextDirectionLTR);
            TsValueRelease(t_string);
        }
        break;
    }
    case kTsMarkKindRectangle:
    {
        TsRectangleMark *t = static_cast<TsRectangleMark *>(p_mark);
        if (t_outline)
            p_context->drawrect(t->rectangle, t->inset != 0);
        else
            p_context->fillrect(t->rectangle, false);
        break;
    }
    case kTsMarkKindRoundRectangle:
    {
        TsRoundRectangleMark *t = static_cast<TsRoundRectangleMark *>(p_mark);
        if (t_outline)
            p_context->drawroundrect(t->rectangle, t->radius, t->inset != 0);
        else
            p_context->fillroundrect(t->rectangle, t->radius, false);
        break;
    }
    case kTsMarkKindArc:
    {
        TsArcMark *t = static_cast<TsArcMark *>(p_mark);
        if (!t_outline)
            p_context->fillarc(t->rectangle, t->start, t->angle, false);
        else if ((t->flags & 1) != 0)
            p_context->drawsegment(t->rectangle, t->start, t->angle, t->inset != 0);
        else
            p_context->drawarc(t->rectangle, t->start, t->angle, t->inset != 0);
        break;
    }
    case kTsMarkKindImage:
    {
        TsImageMark *t = static_cast<TsImageMark *>(p_mark);
        p_context->drawimage(t->descriptor, t->sx, t->sy, t->sw, t->sh, t->dx, t->dy);
        break;
    }
    case kTsMarkKindPicture:
    {
        TsPictureMark *t = static_cast<TsPictureMark *>(p_mark);
        // Passed as not embedded whatever the mark says, because t->data already points to the
        // bytes to draw.
        p_context->drawpict(t->data, t->length, false, t->first, t->second);
        break;
    }
    case kTsMarkKindTheme:
    {
        TsThemeMark *t = static_cast<TsThemeMark *>(p_mark);
        if (t->info != nullptr)
            p_context->drawtheme(t->type, t->info);
        break;
    }
    case kTsMarkKindPath:
    {
        TsPathMark *t = static_cast<TsPathMark *>(p_mark);
        // Null commands mean that their copy could not be allocated, so there is nothing to draw.
        if (t->commands == nullptr)
            break;
        // A temporary path holding copies of the recorded arrays. It does not come from a shape
        // slot, and the release below gives up this function's reference.
        TsPath *t_path = TsPath::create_path(t->commands, t->command_count, t->coordinates, t->point_count);
        if (t_path == nullptr)
            break;
        if (t_outline)
            p_context->drawpath(t_path);
        else
            p_context->fillpath(t_path, t->evenodd);
        t_path->release();
        break;
    }
    default:
        // Links and reserved marks draw nothing here: the devices place links.
        break;
    }
    return t_reached;
}
