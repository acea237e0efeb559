// Patterns and the pattern list. A representation pattern picks, at each
// lock, the frame that suits the device scale; a rotated or skewed one keeps
// its last frame rendered with the rotation baked in, under the
// image-representation mutex that also guards the frame caches.

#include "rendering/pattern.h"

#include "rendering/hooks.h"
#include "rendering/thread_pool.h"

#include <algorithm>
#include <cmath>
#include <cstring>

// Makes counted patterns, hands out an image to paint with under a given transform, and keeps one
// pattern per image object for its users. A pattern made from a raster answers a lock with its own
// image; one over a representation borrows a frame through the hooks and, when rotated or skewed,
// renders and caches it. Either way the caller gets a counted image to give back through
// TsPatternUnlock. The list on top is a ring of nodes whose use counts are separate from the
// patterns' own references.
TsImageList *Tspatternlist = nullptr;


static bool TsPatternAllocate(TsPattern *&r_pattern)
{
    void *t_block = nullptr;
    if (!TsMemoryAllocate(sizeof(TsPattern), t_block))
        return false;
    // The zeros stand for no image, no representation and no cached frame; locking and measuring
    // choose their path by those nulls.
    memset(t_block, 0, sizeof(TsPattern));
    r_pattern = static_cast<TsPattern *>(t_block);
    r_pattern->references = 1;
    return true;
}

// [r_pattern] stays null until the very end, so a failure leaves the caller nothing to release.
// With [p_scale] 0.5 a raster 200 pixels wide covers 100 units of user space.
bool TsPatternCreate(const TsGRaster &p_raster, float p_scale, TsGImageFilter p_filter, TsPattern *&r_pattern)
{
    r_pattern = nullptr;
    TsPattern *t_pattern = nullptr;
    if (!TsPatternAllocate(t_pattern))
        return false;
    if (!TsGImageCreateWithRaster(p_raster, t_pattern->image))
    {
        TsMemoryDeallocate(t_pattern);
        return false;
    }
    t_pattern->transform = TsGAffineTransformMakeScale(p_scale, p_scale);
    t_pattern->filter = p_filter;
    r_pattern = t_pattern;
    return true;
}

bool TsPatternCreate(TsImageRep *p_rep, const TsGAffineTransform &p_transform, TsGImageFilter p_filter, TsPattern *&r_pattern)
{
    r_pattern = nullptr;
    TsPattern *t_pattern = nullptr;
    if (!TsPatternAllocate(t_pattern))
        return false;
    if (p_rep != nullptr && Tsimagerephooks.retain != nullptr)
        Tsimagerephooks.retain(p_rep);
    t_pattern->image_rep = p_rep;
    t_pattern->transform = p_transform;
    t_pattern->filter = p_filter;
    r_pattern = t_pattern;
    return true;
}

TsPattern *TsPatternRetain(TsPattern *p_pattern)
{
    if (p_pattern != nullptr)
        __atomic_fetch_add(&p_pattern->references, 1u, __ATOMIC_RELAXED);
    return p_pattern;
}

void TsPatternRelease(TsPattern *p_pattern)
{
    if (p_pattern == nullptr)
        return;
    // The count lives in the plain, zero-filled record; it changes atomically
    // because tiles may draw with the pattern on the pool's worker.
    if (__atomic_fetch_sub(&p_pattern->references, 1u, __ATOMIC_ACQ_REL) != 1)
        return;
    // The old count was 1, so no other holder is left and the cached image can go without the
    // mutex that guards it during a lock.
    TsGImageRelease(p_pattern->image);
    TsGImageRelease(p_pattern->cached_image);
    if (p_pattern->image_rep != nullptr && Tsimagerephooks.release != nullptr)
        Tsimagerephooks.release(p_pattern->image_rep);
    TsMemoryDeallocate(p_pattern);
}

bool TsPatternIsOpaque(TsPattern *p_pattern)
{
    return p_pattern != nullptr && p_pattern->image != nullptr && TsGImageIsOpaque(p_pattern->image);
}

bool TsPatternGetGeometry(TsPattern *p_pattern, uint32_t &r_width, uint32_t &r_height)
{
    if (p_pattern == nullptr)
        return false;
    uint32_t t_width, t_height;
    if (p_pattern->image != nullptr)
    {
        t_width = TsGImageGetWidth(p_pattern->image);
        t_height = TsGImageGetHeight(p_pattern->image);
    }
    else if (p_pattern->image_rep == nullptr || Tsimagerephooks.get_geometry == nullptr ||
             !Tsimagerephooks.get_geometry(p_pattern->image_rep, t_width, t_height))
        return false;
    TsGRectangle t_bounds =
        TsGRectangleApplyAffineTransform(TsGRectangleMake(0, 0, float(t_width), float(t_height)), p_pattern->transform);
    // A mirroring transform gives a negative side; its extent is the same.
    double t_w = std::ceil(std::fabs(double(t_bounds.width)));
    double t_h = std::ceil(std::fabs(double(t_bounds.height)));
    // Converting a double beyond the integer's range is undefined, so the size is compared first;
    // a NaN fails the comparison too and comes out as UINT32_MAX.
    r_width = t_w < 4294967295.0 ? uint32_t(t_w) : UINT32_MAX;
    r_height = t_h < 4294967295.0 ? uint32_t(t_h) : UINT32_MAX;
    return true;
}

bool TsPatternGetFilter(TsPattern *p_pattern, TsGImageFilter &r_filter)
{
    if (p_pattern == nullptr)
        return false;
    r_filter = p_pattern->filter;
    return true;
}

// Renders [p_image] through [p_transform] into a new image holding the
// transformed bounds, whose top-left corner becomes the new image's origin.
static bool TsPatternRenderTransformed(TsGImageRef p_image, const TsGAffineTransform &p_transform, TsGImageFilter p_filter,
                                       TsGImageRef &r_image)
{
    TsGRectangle t_bounds = TsGRectangleApplyAffineTransform(
        TsGRectangleMake(0, 0, float(TsGImageGetWidth(p_image)), float(TsGImageGetHeight(p_image))), p_transform);
    // Rotations by right angles leave rounding dust on the edges: snap
    // edges within 1/256 of a pixel before rounding outward.
    const float t_dust = 1.0f / 256;
    // A 100 by 50 frame turned by 90 degrees may span -50.00001 to 0.00001 across; moving both
    // edges in by 1/256 rounds that to -50 and 0, width 50 rather than 52. Sides of 1/64 or less
    // are left alone, as the inset could use them up.
    if (t_bounds.width > 4 * t_dust && t_bounds.height > 4 * t_dust)
        t_bounds = TsGRectangleMake(t_bounds.x + t_dust, t_bounds.y + t_dust, t_bounds.width - 2 * t_dust, t_bounds.height - 2 * t_dust);
    TsGIntegerRectangle t_pixels = TsGRectangleGetBounds(t_bounds);
    if (t_pixels.width == 0 || t_pixels.height == 0 || t_pixels.width > 32767 || t_pixels.height > 32767)
        return false;
    size_t t_stride = size_t(t_pixels.width) * 4;
    void *t_data = nullptr;
    if (!TsMemoryAllocate(t_stride * t_pixels.height, t_data))
        return false;
    // A turned frame does not cover the corners of its bounds, and those pixels have to stay
    // transparent.
    memset(t_data, 0, t_stride * t_pixels.height);
    TsGContextRef t_context = nullptr;
    if (!TsGContextCreateWithPixels(t_pixels.width, t_pixels.height, uint32_t(t_stride), t_data, true, t_context))
    {
        TsMemoryDeallocate(t_data);
        return false;
    }
    // Set before the transform so that it shifts the transformed result: bounds starting at -50
    // move right by 50, to pixel 0.
    TsGContextTranslateCTM(t_context, -float(t_pixels.x), -float(t_pixels.y));
    TsGContextConcatCTM(t_context, p_transform);
    TsGContextDrawImage(t_context, p_image,
                        TsGRectangleMake(0, 0, float(TsGImageGetWidth(p_image)), float(TsGImageGetHeight(p_image))), p_filter);
    bool t_drawn = TsGContextIsValid(t_context);
    TsGContextRelease(t_context);
    TsGRaster t_raster{kTsGRasterFormatARGB, t_pixels.width, t_pixels.height, uint32_t(t_stride), t_data};
    // On success the image takes over the pixel buffer; when drawing or image creation fails, the
    // buffer is still this function's to free.
    if (!t_drawn || !TsGImageCreateWithRasterAndRelease(t_raster, r_image))
    {
        TsMemoryDeallocate(t_data);
        return false;
    }
    return true;
}

bool TsPatternLockForContextTransform(TsPattern *p_pattern, const TsGAffineTransform &p_transform, TsGImageRef &r_image,
                                      TsGAffineTransform &r_transform)
{
    if (p_pattern == nullptr)
        return false;
    if (p_pattern->image != nullptr)
    {
        r_image = TsGImageRetain(p_pattern->image);
        r_transform = p_pattern->transform;
        return true;
    }
    if (p_pattern->image_rep == nullptr || Tsimagerephooks.lock_frame == nullptr)
        return false;

    // The density asked for follows the larger stretch: a pattern scaled by 0.5 under a context
    // scaled by 4 gives 2, and a plain 45 degree turn about 1.41.
    TsGAffineTransform t_device = TsGAffineTransformConcat(p_pattern->transform, p_transform);
    float t_density = std::max(std::fabs(t_device.a) + std::fabs(t_device.c), std::fabs(t_device.b) + std::fabs(t_device.d));
    TsImageRepFrame t_frame{};
    if (!Tsimagerephooks.lock_frame(p_pattern->image_rep, 0, t_density, t_frame))
        return false;
    // A scale of zero counts as 1, which keeps the divisions below defined. A frame with scales of
    // 2 gets [t_scale] 0.5.
    float t_x_scale = t_frame.x_scale != 0 ? t_frame.x_scale : 1;
    float t_y_scale = t_frame.y_scale != 0 ? t_frame.y_scale : 1;
    TsGAffineTransform t_scale = TsGAffineTransformMakeScale(1 / t_x_scale, 1 / t_y_scale);

    bool t_success = true;
    // Without rotation or skew the frame serves as it is: a pattern scale of 0.5 and a frame scale
    // of 2 give the frame itself with a scale of 0.25.
    if (p_pattern->transform.b == 0 && p_pattern->transform.c == 0)
    {
        r_image = TsGImageRetain(t_frame.image);
        r_transform = TsGAffineTransformConcat(p_pattern->transform, t_scale);
    }
    else
    {
        TsThreadMutexLock(Tsimagerepmutex);
        // The frame's scales are the whole key, because the functions here set the transform and
        // filter only at creation. The null test is needed since zeroed scales could match a frame
        // that reports zero.
        if (p_pattern->cached_image != nullptr && p_pattern->cached_x_scale == t_frame.x_scale &&
            p_pattern->cached_y_scale == t_frame.y_scale)
        {
            // The caller's reference is taken while the mutex is held; afterwards another lock may
            // replace the cached image and release it.
            r_image = TsGImageRetain(p_pattern->cached_image);
            r_transform = p_pattern->cached_transform;
        }
        else
        {
            TsGImageRelease(p_pattern->cached_image);
            // Cleared at once, so that a failed render leaves an empty cache and not a pointer to
            // the released image.
            p_pattern->cached_image = nullptr;
            // Undoing [t_scale] here keeps the frame's own density in the rendered image. With
            // both scales 2 and a 90 degree turn, a 100 by 50 frame becomes 50 by 100, not 25 by
            // 50.
            TsGAffineTransform t_rotation = TsGAffineTransformConcat(TsGAffineTransformInvert(t_scale),
                                                                     TsGAffineTransformConcat(p_pattern->transform, t_scale));
            TsGImageRef t_rendered = nullptr;
            if (TsPatternRenderTransformed(t_frame.image, t_rotation, p_pattern->filter, t_rendered))
            {
                p_pattern->cached_image = t_rendered;
                p_pattern->cached_transform = t_scale;
                p_pattern->cached_x_scale = t_frame.x_scale;
                p_pattern->cached_y_scale = t_frame.y_scale;
                r_image = TsGImageRetain(t_rendered);
                r_transform = t_scale;
            }
            else
                t_success = false;
        }
        TsThreadMutexUnlock(Tsimagerepmutex);
    }
    if (Tsimagerephooks.unlock_frame != nullptr)
        Tsimagerephooks.unlock_frame(p_pattern->image_rep, 0, t_frame);
    return t_success;
}

void TsPatternUnlock(TsPattern *p_pattern, TsGImageRef p_image)
{
    if (p_pattern == nullptr)
        return;
    TsGImageRelease(p_image);
}

// [SECTION] Pattern list

TsImageListNode::TsImageListNode(TsObject *p_image)
    : m_next(this), m_prev(this), m_image(p_image), m_pattern(nullptr), m_use_count(0)
{
}

TsImageListNode::~TsImageListNode()
{
    TsPatternRelease(m_pattern);
}

bool TsImageListNode::allocimage(TsObject *p_image, TsPattern *&r_pattern)
{
    if (p_image != m_image)
        return false;
    if (m_use_count == 0 && m_pattern == nullptr && Tspatterncreateforimagehook != nullptr)
    {
        TsPattern *t_pattern = nullptr;
        if (Tspatterncreateforimagehook(m_image, t_pattern))
            m_pattern = t_pattern;
    }
    // The pattern goes out without a reference of its own: the use count is what keeps the node,
    // and through it the pattern, alive.
    m_use_count++;
    r_pattern = m_pattern;
    return true;
}

bool TsImageListNode::freeimage(TsPattern *p_pattern)
{
    if (p_pattern != m_pattern)
        return false;
    // The test keeps the unsigned count from wrapping below zero. A node that reaches zero stays
    // in the ring until TsImageList::freepat takes it out.
    if (m_use_count > 0)
        m_use_count--;
    return true;
}

void TsImageListNode::appendto(TsImageListNode *&x_head)
{
    if (x_head == nullptr)
    {
        x_head = this;
        return;
    }
    // In a ring the head's previous node is the tail: adding C to A, B links it between B and A,
    // and the head stays A.
    TsImageListNode *t_tail = x_head->m_prev;
    m_prev = t_tail;
    m_next = x_head;
    t_tail->m_next = this;
    x_head->m_prev = this;
}

void TsImageListNode::remove(TsImageListNode *&x_head)
{
    if (x_head == this)
        x_head = m_next == this ? nullptr : m_next;
    m_prev->m_next = m_next;
    m_next->m_prev = m_prev;
    m_next = m_prev = this;
}

TsImageList::~TsImageList()
{
    // Nodes go whatever their use counts, so a borrowed pattern outlives the list only if it was
    // retained.
    while (m_head != nullptr)
    {
        TsImageListNode *t_node = m_head;
        t_node->remove(m_head);
        delete t_node;
    }
}

TsPattern *TsImageList::allocpat(uint32_t p_id, TsObject *p_object)
{
    if (Tspatternresolveimagehook == nullptr)
        return nullptr;
    // The search goes by the resolved object, so different ids or owners that lead to one image
    // share a node.
    TsObject *t_image = Tspatternresolveimagehook(p_object, p_id);
    if (t_image == nullptr)
        return nullptr;
    TsPattern *t_pattern = nullptr;
    TsImageListNode *t_node = m_head;
    if (t_node != nullptr)
        do
        {
            if (t_node->allocimage(t_image, t_pattern))
                return t_pattern;
            t_node = t_node->next();
        } while (t_node != m_head);
    t_node = new (std::nothrow) TsImageListNode(t_image);
    if (t_node == nullptr)
        return nullptr;
    t_node->appendto(m_head);
    (void)t_node->allocimage(t_image, t_pattern); // the node is this image's: it always takes it
    return t_pattern;
}

void TsImageList::freepat(TsPattern *&x_pattern)
{
    if (x_pattern == nullptr || m_head == nullptr)
        return;
    TsImageListNode *t_node = m_head;
    do
    {
        if (t_node->freeimage(x_pattern))
        {
            x_pattern = nullptr;
            if (t_node->unreferenced())
            {
                t_node->remove(m_head);
                delete t_node;
            }
            // The loop must stop here: after the delete, [t_node] can no longer be read for its
            // next link.
            return;
        }
        t_node = t_node->next();
    } while (t_node != m_head);
}
