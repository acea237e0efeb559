// Reps that stand in front of other reps: the density-mapped rep of a
// family of files drawn at different pixel densities (a base name with a
// label such as "@2x" before its extension), which hands out frames of the
// member best suited to the density drawn at; and the resampled rep, a copy
// of another rep's frames at a fixed size, flipped as asked. With the
// scaled-file labels and how file names are split and built from them.

#ifndef TS_IMAGES_DENSITY_REP_H
#define TS_IMAGES_DENSITY_REP_H

#include "images/image_rep_kinds.h"

// [SECTION] Scaled-file labels

// The scale of [p_label] ("@2x", "@high", "" ...), compared exactly; false
// when it is no label.
[[nodiscard]] bool TsImageGetScaleForLabel(TsStringRef p_label, float &r_scale);
// The labels of the scale [p_scale] (exactly), its canonical one first;
// false when no row has that scale.
[[nodiscard]] bool TsImageGetLabelsForScale(float p_scale, const char *const *&r_labels, uint32_t &r_count);
// Splits [p_file_name] into its base (before a label or the extension), its
// extension (from the first "." of the last part of the path, empty when
// none) and the scale its label gives (1 without one). False for an empty
// name or on memory failure; [r_base] and [r_extension] are new strings.
[[nodiscard]] bool TsImageSplitScaledFilename(TsStringRef p_file_name, TsStringRef &r_base, TsStringRef &r_extension,
                                              bool &r_has_label, float &r_scale);

// [SECTION] Factories
//
// Each rep handed out is a new reference the caller releases.

// One member of a family found on disk.
struct TsImageScaledRep
{
    TsImageRep *rep; // one reference
    float scale;
};

// The referenced rep of the file of scale [p_scale] of the family
// [p_base] + label + [p_extension]: the rep cached under the canonical
// name, else the first label's file that exists, cached under the
// canonical name. True with [r_rep] null when no such file exists; false
// for a scale no row has or on failure.
[[nodiscard]] bool TsImageRepGetReferencedWithScale(TsStringRef p_base, TsStringRef p_extension, float p_scale,
                                                    TsImageRep *&r_rep);
// Every member of the family found on disk, in the order of the scales
// (0.25 first); an empty list is a success. The list is freed with
// TsImageFreeScaledRepList.
[[nodiscard]] bool TsImageGetScaledFiles(TsStringRef p_base, TsStringRef p_extension, TsImageScaledRep *&r_list,
                                         uint32_t &r_count);
void TsImageFreeScaledRepList(TsImageScaledRep *p_list, uint32_t p_count);
// A new density-mapped rep of [p_list]'s members, found again by
// [p_file_name]; false when a member cannot be added.
[[nodiscard]] bool TsImageRepCreateDensityMapped(TsStringRef p_file_name, const TsImageScaledRep *p_list, uint32_t p_count,
                                                 TsImageRep *&r_rep);
// The rep for the local file [p_file_name]: a name with a label gives that
// one file's referenced rep; any other the family's density-mapped rep (the
// one made earlier for the name while it lives). True with [r_rep] null
// when no file of the family exists.
[[nodiscard]] bool TsImageRepGetDensityMapped(TsStringRef p_file_name, TsImageRep *&r_rep);

// [SECTION] Representations

class TsDensityMappedImageRep : public TsCachedImageRep
{
public:
    // Retains [p_search_key].
    explicit TsDensityMappedImageRep(TsStringRef p_search_key);
    ~TsDensityMappedImageRep() override;

    uint32_t GetType() override { return kTsImageRepTypeReferenced; }
    uint32_t GetDataCompression() override;
    uint32_t GetFrameCount() override;
    // The member's frame, its scales set to the frame's pixels per logical
    // pixel. One bitmap frame at a time is locked through the rep.
    bool LockBitmapFrame(uint32_t p_index, double p_density, TsBitmapFrame *&r_frame) override;
    void UnlockBitmapFrame(uint32_t p_index, TsBitmapFrame *p_frame) override;
    bool LockImageFrame(uint32_t p_index, double p_density, TsGImageFrame &r_frame) override;
    void UnlockImageFrame(uint32_t p_index, TsGImageFrame &p_frame) override;
    // The size of the member for density 1 divided by its density.
    bool GetGeometry(uint32_t &r_width, uint32_t &r_height) override;

    TsStringRef GetSearchKey() override { return m_search_key; }
    // The members are charged for their own frames.
    uint32_t GetFrameByteCount() override { return 0; }
    void ReleaseFrames() override {}

    // Adds [p_rep] (retained) as a member of density [p_density]; false for
    // no rep or on memory failure.
    [[nodiscard]] bool AddImageSourceWithDensity(TsImageRep *p_rep, float p_density);
    // The member for [p_density]: the smallest density not below it, else
    // the largest; the first listed of equal ones. False without members.
    [[nodiscard]] bool GetBestMatch(double p_density, uint32_t &r_index);

private:
    TsImageRep **m_sources = nullptr; // each retained
    float *m_densities = nullptr;
    uint32_t m_source_count = 0;
    bool m_bitmap_frame_locked = false;
    uint32_t m_locked_source = 0;
    TsStringRef m_search_key;
};

class TsResampledImageRep : public TsLoadableImageRep
{
public:
    // Retains [p_source].
    TsResampledImageRep(uint32_t p_width, uint32_t p_height, bool p_flip_horizontal, bool p_flip_vertical, TsImageRep *p_source);
    ~TsResampledImageRep() override;

    uint32_t GetType() override { return kTsImageRepTypeResampled; }
    uint32_t GetDataCompression() override { return m_source->GetDataCompression(); }
    uint32_t GetFrameCount() override { return m_source->GetFrameCount(); }

    // Whether the rep is the copy of [p_source] at that size with those
    // flips (the source compared by identity).
    bool Matches(uint32_t p_width, uint32_t p_height, bool p_flip_horizontal, bool p_flip_vertical, const TsImageRep *p_source) const;

protected:
    bool CalculateGeometry(uint32_t &r_width, uint32_t &r_height) override;
    bool LoadImageFrames(TsBitmapFrame *&r_frames, uint32_t &r_count, bool &r_premultiplied) override;

private:
    uint32_t m_target_width, m_target_height;
    bool m_flip_horizontal, m_flip_vertical;
    TsImageRep *m_source;
};

#endif
