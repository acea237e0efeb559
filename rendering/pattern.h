// Patterns: shared, counted tiles that objects fill with in place of a
// colour (an image, or an image representation giving frames at several
// densities, with the transform from tile pixels to user space), and the
// process-wide list that gives all the users of one image one pattern.

#ifndef TS_RENDERING_PATTERN_H
#define TS_RENDERING_PATTERN_H

#include "graphics/graphics.h"

#include <cstdint>

class TsImageRep;
class TsObject;

struct TsPattern
{
    TsImageRep *image_rep;                // one reference held, or null
    TsGAffineTransform transform;         // tile pixels (frame pixels at density 1) to user space
    TsGImageFilter filter;
    TsGImageRef image;                    // one reference held, or null; a pattern has an image or a representation
    TsGImageRef cached_image;             // the last frame rendered with the rotation or skew baked in
    TsGAffineTransform cached_transform;
    float cached_x_scale, cached_y_scale; // the scales of the frame the cached image was made from
    uint32_t references;                  // changed atomically: tiles may render on the pool's worker
};

// A pattern holding a copy of [p_raster] as its image, mapped by
// scale([p_scale], [p_scale]); false, with nothing made, when memory runs out
// or the raster is malformed.
[[nodiscard]] bool TsPatternCreate(const TsGRaster &p_raster, float p_scale, TsGImageFilter p_filter, TsPattern *&r_pattern);
// A pattern over the representation [p_rep] (retained through the images
// subsystem's hooks) with [p_transform] and [p_filter].
[[nodiscard]] bool TsPatternCreate(TsImageRep *p_rep, const TsGAffineTransform &p_transform, TsGImageFilter p_filter,
                                   TsPattern *&r_pattern);
TsPattern *TsPatternRetain(TsPattern *p_pattern);
// Drops a reference; the last releases the images and the representation.
void TsPatternRelease(TsPattern *p_pattern);
// True only for an image pattern whose image is opaque.
bool TsPatternIsOpaque(TsPattern *p_pattern);
// The tile's size in user space: each side the ceiling of the bounding box
// of the image (or the representation's geometry) mapped by the transform.
bool TsPatternGetGeometry(TsPattern *p_pattern, uint32_t &r_width, uint32_t &r_height);
bool TsPatternGetFilter(TsPattern *p_pattern, TsGImageFilter &r_filter);
// The image to paint with under the context transform [p_transform] (one
// reference for [r_image], given back through TsPatternUnlock) and the
// transform from its pixels to user space. False when there is no pattern
// or no frame can be had.
[[nodiscard]] bool TsPatternLockForContextTransform(TsPattern *p_pattern, const TsGAffineTransform &p_transform,
                                                    TsGImageRef &r_image, TsGAffineTransform &r_transform);
void TsPatternUnlock(TsPattern *p_pattern, TsGImageRef p_image);

// One image used as a pattern: the image object (borrowed), its pattern and
// how many object properties use it. Nodes form a circular list.
class TsImageListNode
{
public:
    explicit TsImageListNode(TsObject *p_image);
    // Releases the pattern; the node must be out of any list.
    virtual ~TsImageListNode();
    TsImageListNode(const TsImageListNode &) = delete;
    TsImageListNode &operator=(const TsImageListNode &) = delete;

    // False when [p_image] is not this node's; otherwise makes the pattern
    // on first use, counts the use and answers the pattern (null when the
    // image made none).
    bool allocimage(TsObject *p_image, TsPattern *&r_pattern);
    // False when [p_pattern] is not this node's; otherwise uncounts a use.
    bool freeimage(TsPattern *p_pattern);
    bool unreferenced() const { return m_use_count == 0; }

    TsImageListNode *next() const { return m_next; }
    TsImageListNode *prev() const { return m_prev; }
    // Puts this lone node at the tail of the ring headed by [x_head].
    void appendto(TsImageListNode *&x_head);
    // Unlinks this node from the ring headed by [x_head].
    void remove(TsImageListNode *&x_head);

private:
    TsImageListNode *m_next;
    TsImageListNode *m_prev;
    TsObject *m_image;
    TsPattern *m_pattern;
    uint32_t m_use_count;
};

// The patterns of image objects, one node per image in use; main thread only.
class TsImageList
{
public:
    TsImageList() : m_head(nullptr) {}
    ~TsImageList();
    TsImageList(const TsImageList &) = delete;
    TsImageList &operator=(const TsImageList &) = delete;

    // The pattern of the image [p_id] names for [p_object] (borrowed), or
    // null when no image is found or the image makes none; counts a use.
    TsPattern *allocpat(uint32_t p_id, TsObject *p_object);
    // Uncounts the use of [x_pattern] and clears it; the last use frees the
    // node and its pattern. Nothing changes for a pattern not in the list.
    void freepat(TsPattern *&x_pattern);

    // The head node, for inspection; null when empty.
    TsImageListNode *gethead() const { return m_head; }

private:
    TsImageListNode *m_head;
};

// The process's pattern list: made at start-up, destroyed at shut-down.
extern TsImageList *Tspatternlist;

#endif
