// Density-mapped and resampled reps: the scaled-file labels and file-name
// splitting, finding each member of a family of files on disk, choosing the
// member that suits a density, and copying another rep's frames at a fixed
// size.

#include "images/density_rep.h"

#include "images/scale.h"

#include <new>

// [SECTION] Scaled-file labels

namespace
{
// Serves one picture at several densities from a family of similarly named files, and makes
// fixed-size copies of other reps. A plain name is split, each scale of the table is looked up,
// and the files found become the sources of one density-mapped rep; a labelled name leads to a
// single referenced rep. Both kinds are shared through the rep cache. The density-mapped rep picks
// a source for each request and passes the work on, while its geometry stays that of the density
// 1.0 pick. The resampled rep locks its source's bitmap frames one by one, then scales and flips
// copies.
const char *const s_ultra_low_labels[] = {"@ultra-low"};
const char *const s_extra_low_labels[] = {"@extra-low"};
const char *const s_low_labels[] = {"@low"};
const char *const s_medium_labels[] = {"@medium", ""};
const char *const s_high_labels[] = {"@high"};
const char *const s_extra_high_labels[] = {"@extra-high", "@2x"};
const char *const s_ultra_high_labels[] = {"@ultra-high"};

struct ScaleLabels
{
    float scale;
    const char *const *labels; // the canonical label first
    uint32_t count;
};

// In ascending order of scale; a family's members are sought in this order.
const ScaleLabels s_image_scale_labels[] = {
    {0.25f, s_ultra_low_labels, 1}, {0.5f, s_extra_low_labels, 1}, {0.75f, s_low_labels, 1},
    {1.0f, s_medium_labels, 2},     {1.5f, s_high_labels, 1},      {2.0f, s_extra_high_labels, 2},
    {4.0f, s_ultra_high_labels, 1},
};

// Exact float comparison works because the table's scales, such as 0.75 and 1.5, have exact binary
// forms. A scale outside the table, say 3.0, gives null and not the nearest row.
const ScaleLabels *RowForScale(float p_scale)
{
    for (const ScaleLabels &t_row : s_image_scale_labels)
        if (t_row.scale == p_scale)
            return &t_row;
    return nullptr;
}

// [p_base] + [p_label] + [p_extension] as a new string.
bool BuildName(TsStringRef p_base, const char *p_label, TsStringRef p_extension, TsStringRef &r_name)
{
    return TsStringFormat(r_name, "%@%s%@", p_base, p_label, p_extension);
}
} // namespace

// Labels of one row are aliases, so @extra-high and @2x both give 2.0. When nothing matches,
// r_scale is left as it was.
bool TsImageGetScaleForLabel(TsStringRef p_label, float &r_scale)
{
    for (const ScaleLabels &t_row : s_image_scale_labels)
        for (uint32_t i = 0; i < t_row.count; i++)
            if (TsStringIsEqualToCString(p_label, t_row.labels[i], kTsUnicodeCompareOptionExact))
            {
                r_scale = t_row.scale;
                return true;
            }
    return false;
}

// The array handed back is the static table's own, so the caller must not free it.
bool TsImageGetLabelsForScale(float p_scale, const char *const *&r_labels, uint32_t &r_count)
{
    const ScaleLabels *t_row = RowForScale(p_scale);
    if (t_row == nullptr)
        return false;
    r_labels = t_row->labels;
    r_count = t_row->count;
    return true;
}

bool TsImageSplitScaledFilename(TsStringRef p_file_name, TsStringRef &r_base, TsStringRef &r_extension, bool &r_has_label,
                                float &r_scale)
{
    uindex_t t_length = p_file_name != nullptr ? TsStringGetLength(p_file_name) : 0;
    if (t_length == 0)
        return false;
    // The name part begins after the last slash; its extension at the first
    // dot of the name part.
    uindex_t t_name = 0;
    // The index runs one past the character tested, so the unsigned count can stop at 0 without
    // wrapping, and on a match it is already the position after the slash.
    for (uindex_t i = t_length; i > 0; i--)
        if (TsStringGetCharAtIndex(p_file_name, i - 1) == '/')
        {
            t_name = i;
            break;
        }
    uindex_t t_extension = t_length;
    for (uindex_t i = t_name; i < t_length; i++)
        if (TsStringGetCharAtIndex(p_file_name, i) == '.')
        {
            t_extension = i;
            break;
        }
    // A label is the text from the last "@" of the name to the extension.
    uindex_t t_base_end = t_extension;
    bool t_has_label = false;
    float t_scale = 1.0f;
    for (uindex_t i = t_extension; i > t_name; i--)
        if (TsStringGetCharAtIndex(p_file_name, i - 1) == '@')
        {
            TsStringRef t_label = nullptr;
            if (!TsStringCopySubstring(p_file_name, TsRangeMake(i - 1, t_extension - (i - 1)), t_label))
                return false;
            t_has_label = TsImageGetScaleForLabel(t_label, t_scale);
            TsValueRelease(t_label);
            if (t_has_label)
                t_base_end = i - 1;
            else
                t_scale = 1.0f;
            break;
        }
    TsStringRef t_base = nullptr, t_ext = nullptr;
    if (!TsStringCopySubstring(p_file_name, TsRangeMake(0, t_base_end), t_base))
        return false;
    if (!TsStringCopySubstring(p_file_name, TsRangeMake(t_extension, t_length - t_extension), t_ext))
    {
        TsValueRelease(t_base);
        return false;
    }
    // The results are assigned once both copies exist, so a failed call leaves the caller nothing
    // to release.
    r_base = t_base;
    r_extension = t_ext;
    r_has_label = t_has_label;
    r_scale = t_scale;
    return true;
}

// [SECTION] Factories

bool TsImageRepGetReferencedWithScale(TsStringRef p_base, TsStringRef p_extension, float p_scale, TsImageRep *&r_rep)
{
    // True with a null r_rep means that no file of this scale exists; false means an unknown scale
    // or a failed creation. Callers have to test both.
    const ScaleLabels *t_row = RowForScale(p_scale);
    if (t_row == nullptr)
        return false;
    TsStringRef t_canonical = nullptr;
    if (!BuildName(p_base, t_row->labels[0], p_extension, t_canonical))
        return false;
    r_rep = nullptr;
    bool t_ok = true;
    TsCachedImageRep *t_found = nullptr;
    if (TsCachedImageRep::FindWithKey(t_canonical, t_found))
        r_rep = t_found->Retain();
    else
    {
        // The canonical name, then each further label: the first file that
        // exists is read, cached under the canonical name.
        for (uint32_t i = 0; t_ok && r_rep == nullptr && i < t_row->count; i++)
        {
            TsStringRef t_name = nullptr;
            if (i == 0)
                t_name = TsValueRetain(t_canonical);
            else if (!BuildName(p_base, t_row->labels[i], p_extension, t_name))
            {
                t_ok = false;
                break;
            }
            if (TsS_exists(t_name, true))
            {
                TsReferencedImageRep *t_rep = new (std::nothrow) TsReferencedImageRep(t_name, t_canonical);
                if (t_rep == nullptr)
                    t_ok = false;
                else
                {
                    TsCachedImageRep::AddRep(t_rep);
                    r_rep = t_rep->Retain();
                }
            }
            TsValueRelease(t_name);
        }
    }
    TsValueRelease(t_canonical);
    return t_ok;
}

// Gives back the list's reference to each rep, then the array. A null list is accepted, which is
// what an empty family leaves.
void TsImageFreeScaledRepList(TsImageScaledRep *p_list, uint32_t p_count)
{
    if (p_list == nullptr)
        return;
    for (uint32_t i = 0; i < p_count; i++)
        if (p_list[i].rep != nullptr)
            p_list[i].rep->Release();
    TsMemoryDeleteArray(p_list);
}

bool TsImageGetScaledFiles(TsStringRef p_base, TsStringRef p_extension, TsImageScaledRep *&r_list, uint32_t &r_count)
{
    TsImageScaledRep *t_list = nullptr;
    uindex_t t_count = 0;
    for (const ScaleLabels &t_row : s_image_scale_labels)
    {
        TsImageRep *t_rep = nullptr;
        if (!TsImageRepGetReferencedWithScale(p_base, p_extension, t_row.scale, t_rep))
        {
            TsImageFreeScaledRepList(t_list, uint32_t(t_count));
            return false;
        }
        if (t_rep == nullptr)
            continue;
        uindex_t t_size = t_count;
        if (!TsMemoryResizeArray(t_size + 1, t_list, t_size))
        {
            t_rep->Release();
            TsImageFreeScaledRepList(t_list, uint32_t(t_count));
            return false;
        }
        // The reference obtained from the lookup moves into the list, so it is not released here.
        t_list[t_count++] = TsImageScaledRep{t_rep, t_row.scale};
    }
    r_list = t_list;
    r_count = uint32_t(t_count);
    return true;
}

// The new rep retains each source itself, so the caller still owns and frees p_list. If an add
// fails, deleting the rep releases the sources already added; the rep enters the cache only when
// complete.
bool TsImageRepCreateDensityMapped(TsStringRef p_file_name, const TsImageScaledRep *p_list, uint32_t p_count, TsImageRep *&r_rep)
{
    TsDensityMappedImageRep *t_rep = new (std::nothrow) TsDensityMappedImageRep(p_file_name);
    if (t_rep == nullptr)
        return false;
    for (uint32_t i = 0; i < p_count; i++)
        if (!t_rep->AddImageSourceWithDensity(p_list[i].rep, p_list[i].scale))
        {
            delete t_rep;
            return false;
        }
    TsCachedImageRep::AddRep(t_rep);
    r_rep = t_rep->Retain();
    return true;
}

// Also returns true with a null r_rep when no member is found. A labelled name does not fall back
// to files of other scales.
bool TsImageRepGetDensityMapped(TsStringRef p_file_name, TsImageRep *&r_rep)
{
    TsStringRef t_base = nullptr, t_extension = nullptr;
    bool t_has_label = false;
    float t_scale = 1.0f;
    if (!TsImageSplitScaledFilename(p_file_name, t_base, t_extension, t_has_label, t_scale))
        return false;
    bool t_ok = true;
    r_rep = nullptr;
    TsCachedImageRep *t_found = nullptr;
    if (t_has_label)
        // A labelled name is that one file.
        t_ok = TsImageRepGetReferencedWithScale(t_base, t_extension, t_scale, r_rep);
    else if (TsCachedImageRep::FindWithKey(p_file_name, t_found))
        r_rep = t_found->Retain();
    else
    {
        // The family is cached under the plain name and its 1.0 member under the @medium name, so
        // for star.png the two are separate cache entries.
        TsImageScaledRep *t_list = nullptr;
        uint32_t t_count = 0;
        t_ok = TsImageGetScaledFiles(t_base, t_extension, t_list, t_count);
        if (t_ok && t_count != 0)
            t_ok = TsImageRepCreateDensityMapped(p_file_name, t_list, t_count, r_rep);
        // This is needed after success as well, since the density-mapped rep holds references of
        // its own. After a failed search the list is still null.
        TsImageFreeScaledRepList(t_list, t_count);
    }
    TsValueRelease(t_base);
    TsValueRelease(t_extension);
    return t_ok;
}

// [SECTION] The density-mapped rep

TsDensityMappedImageRep::TsDensityMappedImageRep(TsStringRef p_search_key) : m_search_key(TsValueRetain(p_search_key)) {}

TsDensityMappedImageRep::~TsDensityMappedImageRep()
{
    for (uint32_t i = 0; i < m_source_count; i++)
        m_sources[i]->Release();
    TsMemoryDeleteArray(m_sources);
    TsMemoryDeleteArray(m_densities);
    TsValueRelease(m_search_key);
}

// The two arrays run in parallel and m_source_count rises last. If the second resize fails, the
// first array merely has a spare slot beyond the count, which the loops and the destructor do not
// reach.
bool TsDensityMappedImageRep::AddImageSourceWithDensity(TsImageRep *p_rep, float p_density)
{
    if (p_rep == nullptr)
        return false;
    uindex_t t_size = m_source_count;
    if (!TsMemoryResizeArray(t_size + 1, m_sources, t_size))
        return false;
    t_size = m_source_count;
    if (!TsMemoryResizeArray(t_size + 1, m_densities, t_size))
        return false;
    m_sources[m_source_count] = p_rep->Retain();
    m_densities[m_source_count] = p_density;
    m_source_count++;
    return true;
}

bool TsDensityMappedImageRep::GetBestMatch(double p_density, uint32_t &r_index)
{
    if (m_source_count == 0)
        return false;
    uint32_t t_best = 0;
    for (uint32_t i = 1; i < m_source_count; i++)
    {
        double d = m_densities[i], b = m_densities[t_best];
        // Up while the chosen one is below the target; down while it is
        // above it and the candidate still reaches it.
        if (p_density > b && d > b)
            t_best = i;
        else if (b > p_density && d < b && d >= p_density)
            t_best = i;
    }
    r_index = t_best;
    return true;
}

// Without a requested density the 1.0 pick answers, here and for the frame count; a rep with no
// sources gives 0.
uint32_t TsDensityMappedImageRep::GetDataCompression()
{
    uint32_t t_index = 0;
    return GetBestMatch(1.0, t_index) ? m_sources[t_index]->GetDataCompression() : 0;
}

uint32_t TsDensityMappedImageRep::GetFrameCount()
{
    uint32_t t_index = 0;
    return GetBestMatch(1.0, t_index) ? m_sources[t_index]->GetFrameCount() : 0;
}

// Reports the size in density 1.0 units: if the pick is a 200 by 100 file of density 2.0, the
// result is 100 by 50. Fractions are cut off, so a width of 101 gives 50, and a tiny image can
// come out as 0, which the lock methods refuse.
bool TsDensityMappedImageRep::GetGeometry(uint32_t &r_width, uint32_t &r_height)
{
    uint32_t t_index = 0;
    uint32_t t_width = 0, t_height = 0;
    if (!GetBestMatch(1.0, t_index) || !m_sources[t_index]->GetGeometry(t_width, t_height))
        return false;
    float t_density = m_densities[t_index];
    r_width = uint32_t(float(t_width) / t_density);
    r_height = uint32_t(float(t_height) / t_density);
    return true;
}

bool TsDensityMappedImageRep::LockImageFrame(uint32_t p_index, double p_density, TsGImageFrame &r_frame)
{
    uint32_t t_index = 0, t_width = 0, t_height = 0;
    if (!GetBestMatch(p_density, t_index) || !GetGeometry(t_width, t_height) || t_width == 0 || t_height == 0)
        return false;
    if (!m_sources[t_index]->LockImageFrame(p_index, p_density, r_frame))
        return false;
    // The scale is measured against the reported geometry, not taken from the label. With a 1.0
    // source 100 wide and a 2.0 source 201 wide, a lock at 2.0 gives 2.01, so the frame fills the
    // reported size exactly.
    r_frame.x_scale = float(TsGImageGetWidth(r_frame.image)) / float(t_width);
    r_frame.y_scale = float(TsGImageGetHeight(r_frame.image)) / float(t_height);
    MoveRepToHead(this);
    return true;
}

void TsDensityMappedImageRep::UnlockImageFrame(uint32_t p_index, TsGImageFrame &p_frame)
{
    if (p_frame.image != nullptr)
        TsGImageRelease(p_frame.image);
    p_frame.image = nullptr;
}

bool TsDensityMappedImageRep::LockBitmapFrame(uint32_t p_index, double p_density, TsBitmapFrame *&r_frame)
{
    uint32_t t_index = 0, t_width = 0, t_height = 0;
    // One bitmap frame can be locked at a time; a second request fails until the first is
    // unlocked.
    if (m_bitmap_frame_locked || !GetBestMatch(p_density, t_index) || !GetGeometry(t_width, t_height) || t_width == 0 ||
        t_height == 0)
        return false;
    TsBitmapFrame *t_frame = nullptr;
    if (!m_sources[t_index]->LockBitmapFrame(p_index, p_density, t_frame))
        return false;
    m_bitmap_frame_locked = true;
    // The unlock is not told the density, so the chosen source has to be remembered for the frame
    // to go back to the rep it came from.
    m_locked_source = t_index;
    if (t_frame->image != nullptr)
    {
        t_frame->x_scale = float(t_frame->image->width) / float(t_width);
        t_frame->y_scale = float(t_frame->image->height) / float(t_height);
    }
    r_frame = t_frame;
    return true;
}

void TsDensityMappedImageRep::UnlockBitmapFrame(uint32_t p_index, TsBitmapFrame *p_frame)
{
    if (!m_bitmap_frame_locked)
        return;
    m_bitmap_frame_locked = false;
    m_sources[m_locked_source]->UnlockBitmapFrame(p_index, p_frame);
}

// [SECTION] The resampled rep

TsResampledImageRep::TsResampledImageRep(uint32_t p_width, uint32_t p_height, bool p_flip_horizontal, bool p_flip_vertical,
                                         TsImageRep *p_source)
    : m_target_width(p_width), m_target_height(p_height), m_flip_horizontal(p_flip_horizontal),
      m_flip_vertical(p_flip_vertical), m_source(p_source->Retain())
{
}

TsResampledImageRep::~TsResampledImageRep()
{
    m_source->Release();
}

// The source is compared by identity: a different rep with the same picture does not match.
bool TsResampledImageRep::Matches(uint32_t p_width, uint32_t p_height, bool p_flip_horizontal, bool p_flip_vertical,
                                  const TsImageRep *p_source) const
{
    return p_width == m_target_width && p_height == m_target_height && p_flip_horizontal == m_flip_horizontal &&
           p_flip_vertical == m_flip_vertical && p_source == m_source;
}

bool TsResampledImageRep::CalculateGeometry(uint32_t &r_width, uint32_t &r_height)
{
    r_width = m_target_width;
    r_height = m_target_height;
    return true;
}

// Builds each frame from the source's bitmap: scaled to the target size first, then flipped in
// place, with the duration carried over. A source that is empty or has no frames fails, which also
// keeps the ratios below from dividing by zero.
bool TsResampledImageRep::LoadImageFrames(TsBitmapFrame *&r_frames, uint32_t &r_count, bool &r_premultiplied)
{
    uint32_t t_width = 0, t_height = 0;
    if (!m_source->GetGeometry(t_width, t_height) || t_width == 0 || t_height == 0)
        return false;
    uint32_t t_count = m_source->GetFrameCount();
    if (t_count == 0)
        return false;
    TsBitmapFrame *t_frames = nullptr;
    if (!TsMemoryNewArray(t_count, t_frames))
        return false;
    // The source's frames as dense as the copy needs.
    float t_xs = float(m_target_width) / float(t_width), t_ys = float(m_target_height) / float(t_height);
    // The larger ratio decides, so that neither direction lacks detail: from 100 by 100 to 200 by
    // 50 the ratios are 2.0 and 0.5, and the source is asked for density 2.0.
    double t_density = t_xs > t_ys ? t_xs : t_ys;
    bool t_ok = true;
    for (uint32_t i = 0; t_ok && i < t_count; i++)
    {
        TsBitmapFrame *t_source = nullptr;
        if (!m_source->LockBitmapFrame(i, t_density, t_source))
        {
            t_ok = false;
            break;
        }
        t_frames[i].duration = t_source->duration;
        t_ok = t_source->image != nullptr &&
               TsImageScaleBitmap(t_source->image, m_target_width, m_target_height, kTsImageScaleQualitySpline, t_frames[i].image);
        if (t_ok)
            TsImageFlipBitmapInPlace(t_frames[i].image, m_flip_horizontal, m_flip_vertical);
        // Runs after a failed scaling too, because the loop tests t_ok only at its next turn;
        // otherwise the source frame would stay locked.
        m_source->UnlockBitmapFrame(i, t_source);
    }
    if (!t_ok)
    {
        TsImageFreeFrames(t_frames, t_count);
        return false;
    }
    // Scales of 0: the frames have the size they are drawn at.
    r_frames = t_frames;
    r_count = t_count;
    r_premultiplied = false;
    return true;
}
