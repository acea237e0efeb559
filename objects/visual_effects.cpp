// The visual effect queue and its playing: each queued effect is animated
// in the stack's window from the picture kept before the change to the card
// drawn anew, through the window hooks. A stack without a window only
// empties the queue.

#include "objects/visual_effects.h"

#include "objects/audio_clip.h"
#include "objects/card.h"
#include "objects/hooks.h"
#include "objects/redraw.h"
#include "objects/stack.h"
#include "rendering/visual_effects.h"
#include "script/globals.h"
#include "script/hooks.h"
#include "startup/interface_globals.h"

#include <cmath>

TsEffectList *Tscur_effects = nullptr;
TsRectangle Tscur_effects_rect = {0, 0, 0, 0};
TsStackEffectHooks Tsstackeffecthooks = {};

void TsEffectListFree(TsEffectList *p_effect)
{
    if (p_effect == nullptr)
        return;
    TsValueRelease(p_effect->name);
    TsValueRelease(p_effect->sound);
    while (p_effect->arguments != nullptr)
    {
        TsEffectArgument *t_argument = p_effect->arguments;
        p_effect->arguments = t_argument->next;
        TsValueRelease(t_argument->key);
        TsValueRelease(t_argument->value);
        TsMemoryDelete(t_argument);
    }
    TsMemoryDelete(p_effect);
}

void TsEffectListFreeAll(TsEffectList *&x_list)
{
    while (x_list != nullptr)
    {
        TsEffectList *t_effect = x_list;
        x_list = t_effect->next;
        TsEffectListFree(t_effect);
    }
}

void TsEffectListAppend(TsEffectList *p_effect)
{
    p_effect->next = nullptr;
    TsEffectList **t_end = &Tscur_effects;
    while (*t_end != nullptr)
        t_end = &(*t_end)->next;
    *t_end = p_effect;
}

uindex_t TsEffectListCount()
{
    uindex_t t_count = 0;
    for (TsEffectList *t_effect = Tscur_effects; t_effect != nullptr; t_effect = t_effect->next)
        t_count++;
    return t_count;
}


namespace
{
// One frame drawn through the window update.
struct EffectFrame
{
    TsStack *stack;
    TsVisualEffectState state;
    TsGIntegerRectangle region;  // view coordinates
    uint8_t level, applied;      // blend levels: asked for and shown
    bool initial;
};

bool RenderFrame(TsGContextRef p_surface, void *p_frame)
{
    EffectFrame *t_frame = static_cast<EffectFrame *>(p_frame);
    if (t_frame->initial)
        return TsVisualEffectRenderInitial(p_surface, t_frame->state);
    return TsVisualEffectRenderStep(p_surface, t_frame->state);
}

void DrawFrame(void *p_frame, uint32_t p_time)
{
    EffectFrame *t_frame = static_cast<EffectFrame *>(p_frame);
    t_frame->state.time = p_time;
    t_frame->initial = false;
    // A frame the window could not take is drawn over by the next.
    if (Tsstackeffecthooks.window_update != nullptr)
        (void)Tsstackeffecthooks.window_update(t_frame->stack, t_frame->region, RenderFrame, t_frame);
    if (t_frame->level != t_frame->applied && Tsstackeffecthooks.window_setopacity != nullptr)
    {
        float t_opacity = (float(int(t_frame->level) - int(t_frame->applied)) * 255.0f * (float(p_time) / float(t_frame->state.duration)) +
                           float(t_frame->applied) * 255.0f) / 100.0f;
        Tsstackeffecthooks.window_setopacity(t_frame->stack, uint8_t(t_opacity), p_time == t_frame->state.duration ? t_frame->level : t_frame->applied);
    }
}

double ClockNow(void *)
{
    return TsS_time();
}

bool ClockWaitUntil(void *, double p_time)
{
    double t_remaining = p_time - TsS_time();
    if (t_remaining <= 0 || Tsscripthooks.wait == nullptr)
        return false;
    // No messages are dispatched; any event ends the wait early.
    return Tsscripthooks.wait(t_remaining, false, true);
}

// The effect rate while the screen interface has not said it.
constexpr uint16_t kDefaultEffectRate = 2000;

// The stack playing effects: one plays at a time.
TsStack *s_playing_stack = nullptr;

bool ParseColor(TsStringRef p_text, TsColor &r_color)
{
    return Tsobjectparsecolorhook != nullptr && Tsobjectparsecolorhook(p_text, r_color, nullptr);
}

// Image arguments name image objects of the default stack.
bool FindImage(TsStringRef p_text, TsGImageRef &r_image)
{
    TsStack *t_stack = TsStackFromObject(Tsdefaultstackptr);
    return t_stack != nullptr && Tsstackeffecthooks.findimage != nullptr && Tsstackeffecthooks.findimage(t_stack, p_text, r_image);
}

// The picture after the change, over the effect area [p_area] (backing
// pixels): a colour, or the current card, or its inverse.
bool MakeToImage(TsStack *p_stack, uint16_t p_destination, const TsGIntegerRectangle &p_area,
                 const TsGAffineTransform &p_device, const TsGRectangle &p_stack_area, TsGImageRef &r_image)
{
    // The context draws into pixels of its own, which the image copies.
    uint32_t *t_pixels = nullptr;
    if (p_area.width == 0 || p_area.height == 0 || !TsMemoryNewArray(uindex_t(p_area.width) * p_area.height, t_pixels))
        return false;
    TsGContextRef t_context;
    if (!TsGContextCreateWithPixels(p_area.width, p_area.height, p_area.width * 4, t_pixels, false, t_context))
    {
        TsMemoryDeleteArray(t_pixels);
        return false;
    }
    TsGContextTranslateCTM(t_context, -float(p_area.x), -float(p_area.y));
    TsGContextConcatCTM(t_context, p_device);
    TsGContextClipToRect(t_context, p_stack_area);
    auto t_fill = [&](float p_level, TsGBlendMode p_mode) {
        TsGContextSave(t_context);
        TsGContextSetBlendMode(t_context, p_mode);
        TsGContextSetFillRGBAColor(t_context, p_level, p_level, p_level, 1.0f);
        TsGContextAddRectangle(t_context, p_stack_area);
        TsGContextFill(t_context);
        TsGContextRestore(t_context);
    };
    switch (p_destination)
    {
    case kTsVisualWordBlack:
        t_fill(0.0f, kTsGBlendModeCopy);
        break;
    case kTsVisualWordGray:
        t_fill(0.5f, kTsGBlendModeCopy);
        break;
    case kTsVisualWordWhite:
        t_fill(1.0f, kTsGBlendModeCopy);
        break;
    case kTsVisualWordInverse:
        // Nothing drawn yet is white, so that a card that draws nothing
        // inverts to black.
        t_fill(1.0f, kTsGBlendModeCopy);
        if (Tsstackeffecthooks.card_draw != nullptr)
            Tsstackeffecthooks.card_draw(p_stack, t_context, p_stack_area);
        t_fill(1.0f, kTsGBlendModeDifference);
        break;
    default:
        t_fill(1.0f, kTsGBlendModeCopy);
        if (Tsstackeffecthooks.card_draw != nullptr)
            Tsstackeffecthooks.card_draw(p_stack, t_context, p_stack_area);
        break;
    }
    bool t_drawn = TsGContextIsValid(t_context);
    TsGContextRelease(t_context);
    TsGRaster t_raster{kTsGRasterFormatNone, p_area.width, p_area.height, p_area.width * 4, t_pixels};
    TsGImageRef t_image = nullptr;
    bool t_made = t_drawn && TsGImageCreateWithRaster(t_raster, kTsGPixelOwnershipTypeCopy, t_image);
    TsMemoryDeleteArray(t_pixels);
    if (!t_made)
        return false;
    r_image = t_image;
    return true;
}

// Where an effect over a rectangle of the card plays.
struct EffectGeometry
{
    TsGIntegerRectangle view;     // V: view coordinates, within the view
    TsGIntegerRectangle area;     // A: V in the backing store's pixels
    TsGAffineTransform device;    // card coordinates to backing pixels
    TsGRectangle stack_area;      // S: A back in card coordinates
    float height;                 // the backing store's height
};

// The card area below the scroll, within [p_rect]; then where it lies in
// the view, in the backing store's pixels and back in card coordinates.
EffectGeometry ComputeGeometry(const TsRectangle &p_card, int32_t p_scroll, const TsRectangle &p_rect, const TsStackEffectView &p_view)
{
    EffectGeometry g{};
    int32_t t_height = int32_t(p_card.height) - p_scroll;
    TsGRectangle t_card_area{float(p_card.x), float(int32_t(p_card.y) + p_scroll), float(p_card.width), float(t_height > 0 ? t_height : 0)};
    TsGRectangle t_r = TsGRectangleIntersection(t_card_area, TsGRectangle{float(p_rect.x), float(p_rect.y), float(p_rect.width), float(p_rect.height)});
    g.view = TsGIntegerRectangleIntersection(TsGRectangleGetBounds(TsGRectangleApplyAffineTransform(t_r, p_view.transform)),
                                             TsGIntegerRectangle{0, 0, p_view.width, p_view.height});
    float t_scale = p_view.scale > 0 ? p_view.scale : 1.0f;
    g.area = TsGRectangleGetBounds(TsGRectangle{g.view.x * t_scale, g.view.y * t_scale, g.view.width * t_scale, g.view.height * t_scale});
    g.device = TsGAffineTransformConcat(TsGAffineTransformMakeScale(t_scale, t_scale), p_view.transform);
    g.stack_area = TsGRectangleApplyAffineTransform(TsGRectangle{float(g.area.x), float(g.area.y), float(g.area.width), float(g.area.height)},
                                                    TsGAffineTransformInvert(g.device));
    g.height = floorf(t_scale * float(p_view.height));
    return g;
}
} // namespace

void TsStack::snapshotwindow(const TsRectangle &p_rect)
{
    // The kept picture goes first, whatever follows.
    if (Tsstackeffecthooks.snapshot_keep == nullptr)
        return;
    Tsstackeffecthooks.snapshot_keep(this, nullptr);
    TsStackEffectView t_view{};
    if (getopencount() == 0 || m_curcard == nullptr || Tsstackeffecthooks.view_geometry == nullptr ||
        !Tsstackeffecthooks.view_geometry(this, t_view))
        return;
    // The card as it is now, drawn over the part of the window an effect
    // over [p_rect] would play in.
    EffectGeometry t_geometry = ComputeGeometry(m_curcard->getrect(), m_scroll, p_rect, t_view);
    TsGImageRef t_image = nullptr;
    if (!MakeToImage(this, kTsVisualWordCard, t_geometry.area, t_geometry.device, t_geometry.stack_area, t_image))
        return;
    Tsstackeffecthooks.snapshot_keep(this, t_image);
    TsGImageRelease(t_image);
}

void TsStack::effectrect(const TsRectangle &p_rect, bool &r_abort)
{
    r_abort = false;
    // The queue is taken whatever happens next, so that a later change of
    // card does not play effects queued for this one.
    TsEffectList *t_effects = Tscur_effects;
    Tscur_effects = nullptr;

    TsStackEffectView t_view{};
    TsGImageRef t_from = nullptr;
    bool t_has_window = getopencount() != 0 && m_curcard != nullptr && s_playing_stack == nullptr &&
                        Tsstackeffecthooks.view_geometry != nullptr && Tsstackeffecthooks.view_geometry(this, t_view);
    if (t_has_window && Tsstackeffecthooks.snapshot_take != nullptr)
        t_from = Tsstackeffecthooks.snapshot_take(this);
    if (t_from == nullptr)
    {
        TsEffectListFreeAll(t_effects);
        return;
    }

    s_playing_stack = this;
    bool t_old_lockmessages = Tslockmessages;
    Tslockmessages = true;

    EffectGeometry t_geometry = ComputeGeometry(m_curcard->getrect(), m_scroll, p_rect, t_view);

    TsRedrawLockScreen();
    TsCoreImageResolvers t_resolvers{ParseColor, FindImage};
    TsVisualEffectClock t_clock{ClockNow, ClockWaitUntil, nullptr};
    uint8_t t_level = 0, t_applied = 0;
    while (t_effects != nullptr)
    {
        TsEffectList *t_effect = t_effects;
        t_effects = t_effect->next;
        if (Tsstackeffecthooks.blend_levels != nullptr)
            Tsstackeffecthooks.blend_levels(this, t_level, t_applied);
        else
            t_level = t_applied = 0;

        EffectFrame t_frame{};
        t_frame.stack = this;
        t_frame.region = t_geometry.view;
        t_frame.level = t_level;
        t_frame.applied = t_applied;
        t_frame.state.from = t_from;
        t_frame.state.type = t_effect->type;
        t_frame.state.direction = t_effect->direction;
        t_frame.state.area = t_geometry.area;
        t_frame.state.duration = TsVisualEffectGetDuration(Tsstackeffecthooks.effectrate != nullptr ? Tsstackeffecthooks.effectrate() : kDefaultEffectRate, t_effect->type, t_effect->speed);

        TsGImageRef t_to = nullptr;
        // A picture that cannot be made (out of memory) leaves the effect
        // to play as plain: the window shows the card at the next update.
        if (t_effect->type != kTsVisualWordPlain)
            (void)MakeToImage(this, t_effect->image, t_geometry.area, t_geometry.device, t_geometry.stack_area, t_to);
        t_frame.state.to = t_to;

        t_frame.initial = true;
        // A window that cannot be drawn shows the card at its next update.
        if (Tsstackeffecthooks.window_update != nullptr)
            (void)Tsstackeffecthooks.window_update(this, t_geometry.view, RenderFrame, &t_frame);

        // The effect's sound, an audio clip or a sound file, starts; the
        // engine waits the sync rate for it without dispatching. A sound
        // that is neither plays nothing and the effect plays on.
        if (t_effect->sound != nullptr && !TsStringIsEmpty(t_effect->sound) &&
            TsAudioClipPlaySound(this, t_effect->sound) && ClockWaitUntil(nullptr, TsS_time() + Tssyncrate / 1000.0))
            r_abort = true;

        // A name no keyword has is offered to the named transitions.
        bool t_named = false;
        if (t_effect->type == 0 && t_to != nullptr && t_effect->name != nullptr)
        {
            char *t_name = nullptr;
            if (TsStringConvertToCString(t_effect->name, t_name))
            {
                t_named = TsCoreImageEffectBegin(t_name, t_from, t_to, t_geometry.area, t_geometry.height, t_effect->arguments, t_resolvers);
                TsMemoryDelete(t_name);
            }
            if (t_named)
                t_frame.state.type = kTsVisualEffectTypeNamedTransition;
        }

        if (t_effect->type != kTsVisualWordPlain || t_level != t_applied)
            TsVisualEffectAnimate(t_frame.state.duration, t_clock, DrawFrame, &t_frame, r_abort);

        if (t_named)
            TsCoreImageEffectEnd();
        // The next effect starts from this one's last picture.
        TsGImageRelease(t_from);
        t_from = t_to;
        TsEffectListFree(t_effect);
    }

    if (Tsstackeffecthooks.snapshot_keep != nullptr)
        Tsstackeffecthooks.snapshot_keep(this, t_from);
    if (t_from != nullptr)
        TsGImageRelease(t_from);
    TsRedrawUnlockScreen();
    Tslockmessages = t_old_lockmessages;
    s_playing_stack = nullptr;
    if (Tsstackeffecthooks.blend_levels != nullptr && Tsstackeffecthooks.window_setopacity != nullptr && t_level != t_applied)
        Tsstackeffecthooks.window_setopacity(this, uint8_t(uint32_t(t_level) * 255 / 100), t_level);
    // The normal redraw replaces the effect's last picture.
    TsRedrawScheduleUpdateForStack(this);
}
