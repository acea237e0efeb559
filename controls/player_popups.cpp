// The controller bar's volume and rate pop-ups: their stacks, made once and
// kept for every player, opened as pop-up windows beside the bar and as the
// dispatcher's open menu; their parts and hit test, the loudness and rate
// the pointer gives, the mouse and keys, closing, and their own drawing.

#include "controls/player_popups.h"

#include "graphics/graphics.h"
#include "objects/card.h"
#include "objects/input_events.h"
#include "objects/names.h"
#include "objects/object_globals.h"
#include "objects/templates.h"
#include "rendering/context.h"
#include "startup/dispatch.h"

#include <algorithm>
#include <cmath>
#include <new>

namespace
{
TsPlayerVolumePopup *s_volume_popup = nullptr;
TsPlayerRatePopup *s_rate_popup = nullptr;

// The size of each pop-up, and how far above the content rectangle's bottom
// the volume pop-up starts: its 80 rows end just above the 26-row bar.
constexpr int32_t kVolumeWidth = 26;
constexpr int32_t kVolumeHeight = 80;
constexpr int32_t kVolumeRise = 107;
constexpr int32_t kRateWidth = 52;
constexpr int32_t kRateHeight = 26;

// The inner shadow of both wells: black at alpha 0x38, packed ARGB.
constexpr uint32_t kWellShadowColour = 0x38000000;
// Grey 0x38 of the wells' inner line.
constexpr float kWellGrey = 0x38 / 255.0f;
// The selectors' three stops: grey 0xB7, white, grey.
constexpr uint32_t kSelectorColours[] = {0xFFB7B7B7, 0xFFFFFFFF, 0xFFB7B7B7};
constexpr float kSelectorStops[] = {0.0f, 0.5f, 1.0f};

bool In(const TsRectangle &p_rect, int32_t p_x, int32_t p_y)
{
    return p_x >= p_rect.x && p_x < p_rect.x + int32_t(p_rect.width) && p_y >= p_rect.y &&
           p_y < p_rect.y + int32_t(p_rect.height);
}

TsRectangle Rect(int64_t p_x, int64_t p_y, int64_t p_width, int64_t p_height)
{
    return TsRectangle{int16_t(p_x), int16_t(p_y), uint16_t(p_width < 0 ? 0 : p_width),
                       uint16_t(p_height < 0 ? 0 : p_height)};
}

void SetFill(TsGContextRef p_gcontext, const TsColor &p_color)
{
    TsGContextSetFillRGBAColor(p_gcontext, p_color.red / 65535.0f, p_color.green / 65535.0f, p_color.blue / 65535.0f,
                               1.0f);
}

void FillRounded(TsGContextRef p_gcontext, float p_x, float p_y, float p_width, float p_height, float p_radius)
{
    TsGContextBeginPath(p_gcontext);
    TsGContextAddRoundedRectangle(p_gcontext, TsGRectangleMake(p_x, p_y, p_width, p_height),
                                  TsGSizeMake(p_radius, p_radius));
    TsGContextFill(p_gcontext);
}

// A black rounded well inside a layer with an inner shadow of
// [p_dx], [p_dy], then its grey inner line.
void DrawWell(TsGContextRef p_gcontext, const TsGRectangle &p_well, float p_dx, float p_dy,
              const TsGRectangle &p_line)
{
    TsGBitmapEffects t_effects{};
    t_effects.flags = 0x04;
    t_effects.inner_shadow.colour = kWellShadowColour;
    t_effects.inner_shadow.x_offset = p_dx;
    t_effects.inner_shadow.y_offset = p_dy;
    TsGContextSetFillRGBAColor(p_gcontext, 0, 0, 0, 1);
    TsGContextBeginPath(p_gcontext);
    TsGContextAddRoundedRectangle(p_gcontext, p_well, TsGSizeMake(30, 30));
    TsGContextBeginWithEffects(p_gcontext, p_well, t_effects);
    TsGContextFill(p_gcontext);
    TsGContextSetFillRGBAColor(p_gcontext, kWellGrey, kWellGrey, kWellGrey, 1);
    FillRounded(p_gcontext, p_line.x, p_line.y, p_line.width, p_line.height, 10);
    TsGContextEnd(p_gcontext);
}

// A shaded disc of [p_radius] at [p_centre]: grey at its top and bottom,
// white across its middle.
void DrawSelector(TsGContextRef p_gcontext, float p_cx, float p_cy, float p_radius)
{
    float t_diameter = 2 * p_radius;
    // The gradient's axis runs from the disc's bottom up to its top.
    TsGAffineTransform t_transform = {0, -t_diameter, -t_diameter, 0, p_cx, p_cy + p_radius};
    TsGContextSetFillGradient(p_gcontext, kTsGGradientFunctionLinear, kSelectorStops, kSelectorColours, 3, false,
                              false, 1, t_transform, TsGImageFilter(0));
    TsGContextBeginPath(p_gcontext);
    TsGContextAddArc(p_gcontext, TsGPointMake(p_cx, p_cy), TsGSizeMake(t_diameter, t_diameter), 0, 0, 360);
    TsGContextFill(p_gcontext);
}
} // namespace

// Counts an event handler running on a pop-up, so that a pop-up whose last
// player a script deleted meanwhile goes only once the handler is over.
class TsPlayerPopupBusy
{
public:
    explicit TsPlayerPopupBusy(TsPlayerPopup *p_popup) : m_popup(p_popup) { m_popup->m_busy++; }
    ~TsPlayerPopupBusy()
    {
        if (--m_popup->m_busy == 0 && m_popup->m_doomed)
            m_popup->destroy();
    }
    TsPlayerPopupBusy(const TsPlayerPopupBusy &) = delete;
    TsPlayerPopupBusy &operator=(const TsPlayerPopupBusy &) = delete;

private:
    TsPlayerPopup *m_popup;
};

// [SECTION] The shared stack

TsPlayerPopup::TsPlayerPopup(const char *p_name, int32_t p_initial_grab)
    : m_player(nullptr), m_content_rect{0, 0, 0, 0}, m_grabbed_part(p_initial_grab), m_pressed(false), m_busy(0),
      m_doomed(false)
{
    setname_cstring(p_name);
    allowmessages(false);
    // Short of memory for its card the pop-up is not whole: the getters
    // below delete it.
    TsCard *t_card = Tstemplatecard != nullptr ? new TsCard(*Tstemplatecard) : new TsCard;
    if (t_card != nullptr)
    {
        t_card->setid(newid());
        t_card->allowmessages(false);
        appendcard(t_card);
    }
    setsizelimits(1, 1, 65535, 65535);
    if (Tsdispatcher != nullptr)
    {
        setparent(Tsdispatcher);
        (void)Tsdispatcher->add_transient_stack(this); // short of memory, listed when it opens
    }
}

TsPlayerPopup::~TsPlayerPopup()
{
    // The base's destructor would close the stack without this class's
    // part of the closing.
    while (getopencount() != 0)
        close();
    if (s_volume_popup == this)
        s_volume_popup = nullptr;
    if (s_rate_popup == this)
        s_rate_popup = nullptr;
    if (Tsdispatcher != nullptr)
        Tsdispatcher->remove_transient_stack(this);
}

void TsPlayerPopup::destroywhenidle()
{
    if (m_busy != 0)
        m_doomed = true;
    else
        destroy();
}

void TsPlayerPopup::openpopup(TsPlayer *p_player)
{
    if (p_player == nullptr || getopencount() != 0)
        return;
    // Unlisted as transient, the pop-up would open as one more window among
    // the stacks: short of memory for it, the pop-up does not open.
    if (Tsdispatcher != nullptr && !Tsdispatcher->is_transient_stack(this) && !Tsdispatcher->add_transient_stack(this))
        return;
    TsStack *t_stack = TsStackFromObject(p_player->getstack());
    if (t_stack == nullptr)
        return;
    TsRectangle t_rect = placement(p_player->getactiverect());
    // On the screen: the card's point within its stack's window.
    const TsRectangle &t_window = t_stack->getrect();
    int32_t t_x = int32_t(t_window.x) + t_rect.x;
    int32_t t_y = int32_t(t_window.y) + t_rect.y - t_stack->getscroll();
    t_rect.x = int16_t(std::clamp<int32_t>(t_x, INT16_MIN, INT16_MAX));
    t_rect.y = int16_t(std::clamp<int32_t>(t_y, INT16_MIN, INT16_MAX));
    m_player = p_player;
    m_content_rect = TsRectangle{0, 0, t_rect.width, t_rect.height};
    m_pressed = false;
    // Where it opens without a window too.
    m_rect = t_rect;
    if (Tsdispatcher != nullptr)
        Tsdispatcher->addmenu(this);
    openrect(t_rect, kTsStackModePopup, nullptr, 1, 0);
    dirtyall();
}

void TsPlayerPopup::forgetplayer(TsPlayer *p_player)
{
    if (m_player != p_player)
        return;
    if (getopencount() != 0)
        close();
    m_player = nullptr;
}

void TsPlayerPopup::close()
{
    if (getopencount() == 0)
        return;
    TsPlayerPopupBusy t_busy(this);
    m_pressed = false;
    TsStack::close();
    if (Tsdispatcher != nullptr && Tsdispatcher->getmenu() == this)
        Tsdispatcher->removemenu();
    if (m_player != nullptr)
        m_player->popupclosed();
}

void TsPlayerPopup::closemenu(bool, bool)
{
    TsPlayerPopupBusy t_busy(this);
    // A press outside the pop-up on the volume button that opened it only
    // closes it: the button is not pressed a second time.
    if (m_player != nullptr && Tsmousestackptr != nullptr && Tsmousestackptr == m_player->getstack())
    {
        TsRectangle t_bar = m_player->getcontrollerrect();
        if (In(TsRectangle{t_bar.x, t_bar.y, kTsPlayerControllerHeight, kTsPlayerControllerHeight}, Tsmousex,
               Tsmousey))
            m_player->notevolumepopupclosedbypress();
    }
    close();
}

void TsPlayerPopup::pointer(int32_t &r_x, int32_t &r_y) const
{
    // The pointer's position is in the coordinates of the stack whose
    // window reported it.
    r_x = Tsmousex;
    r_y = Tsmousey;
    TsStack *t_from = TsStackFromObject(Tsmousestackptr);
    if (t_from != nullptr && t_from != this)
        t_from->translatecoords(this, r_x, r_y);
}

void TsPlayerPopup::changed()
{
    if (m_player != nullptr)
        m_player->layer_redrawall();
    dirtyall();
}

bool TsPlayerPopup::mfocus(int32_t, int32_t)
{
    TsPlayerPopupBusy t_busy(this);
    if (m_player == nullptr || getopencount() == 0)
        return true;
    int32_t x, y;
    pointer(x, y);
    if (m_grabbed_part == int32_t(selectorpart()))
        apply(x, y);
    return true;
}

bool TsPlayerPopup::mdown(uint16_t p_which)
{
    TsPlayerPopupBusy t_busy(this);
    if (m_player == nullptr || getopencount() == 0)
        return true;
    int32_t x, y;
    pointer(x, y);
    if (!In(m_content_rect, x, y))
    {
        // A press outside the pop-up that the window system did not take
        // closes it.
        close();
        return true;
    }
    if (p_which != 1)
        return true;
    m_pressed = true;
    TsControllerPart t_part = partat(x, y);
    if (t_part == selectorpart())
        m_grabbed_part = int32_t(t_part);
    else if (applies(t_part))
        apply(x, y);
    return true;
}

bool TsPlayerPopup::mup(uint16_t p_which, bool p_release)
{
    TsPlayerPopupBusy t_busy(this);
    if (m_player == nullptr)
        return true;
    // The release of the press that opened the pop-up ends that press on
    // the player, which hears its "mouseUp".
    if (m_player->getstate(kTsObjectStatePressed) != 0)
    {
        TsStack *t_stack = TsStackFromObject(m_player->getstack());
        if (t_stack != nullptr)
            t_stack->mup(p_which, p_release);
        if (m_player != nullptr && m_player->getstate(kTsObjectStatePressed) != 0)
            m_player->mup(p_which, p_release);
    }
    if (m_player == nullptr || p_which != 1)
        return true;
    bool t_pressed = m_pressed;
    m_pressed = false;
    if (t_pressed)
        released();
    m_grabbed_part = 0;
    // Dragging set the value: the release of a press made in the pop-up
    // closes it.
    if (t_pressed && getopencount() != 0)
        close();
    return true;
}

bool TsPlayerPopup::kdown(TsStringRef, uint32_t p_key)
{
    TsPlayerPopupBusy t_busy(this);
    if (p_key != kTsKeyEscape)
        return false;
    close();
    return true;
}

void TsPlayerPopup::render(TsContext *p_context, const TsRectangle &p_rect)
{
    if (m_player == nullptr)
        return;
    p_context->save();
    p_context->cliprect(p_rect);
    TsGContextRef g = nullptr;
    if (p_context->lockgcontext(g))
    {
        TsGContextSave(g);
        // The shapes are placed by the whole pop-up, whatever part of it is
        // being redrawn.
        drawcontent(g, m_content_rect);
        TsGContextRestore(g);
        p_context->unlockgcontext(g);
    }
    p_context->restore();
}

// [SECTION] The volume pop-up

TsPlayerVolumePopup::TsPlayerVolumePopup() : TsPlayerPopup("Player Volume", 0) {}

TsRectangle TsPlayerVolumePopup::placement(const TsRectangle &p_content)
{
    return Rect(p_content.x, int32_t(p_content.y) + p_content.height - kVolumeRise, kVolumeWidth, kVolumeHeight);
}

int32_t TsPlayerVolumePopup::selectortop(const TsRectangle &p_rect)
{
    int32_t W = p_rect.width, H = p_rect.height;
    int32_t e = (W - 5) / 2, c = H - 2 * e;
    int32_t t_loudness = m_player != nullptr ? m_player->getloudness() : 0;
    return p_rect.y + H - e - W / 2 - (c - W / 2) * t_loudness / 100;
}

TsRectangle TsPlayerVolumePopup::partrect(TsControllerPart p_part)
{
    const TsRectangle &R = m_content_rect;
    int32_t W = R.width, H = R.height;
    int32_t e = (W - 5) / 2, c = H - 2 * e;
    switch (p_part)
    {
    case kTsControllerPartVolumeSelector:
        return Rect(R.x + W / 4, selectortop(R), W / 2, W / 2);
    case kTsControllerPartVolumeWell:
        return Rect(R.x + e, R.y + e, 5, c);
    case kTsControllerPartVolumeBar:
        return R;
    default:
        return Rect(0, 0, 0, 0);
    }
}

TsControllerPart TsPlayerVolumePopup::partat(int32_t p_x, int32_t p_y)
{
    for (TsControllerPart t_part :
         {kTsControllerPartVolumeSelector, kTsControllerPartVolumeWell, kTsControllerPartVolumeBar})
        if (In(partrect(t_part), p_x, p_y))
            return t_part;
    return kTsControllerPartNone;
}

bool TsPlayerVolumePopup::applies(TsControllerPart p_part) const
{
    return p_part == kTsControllerPartVolumeBar || p_part == kTsControllerPartVolumeWell;
}

int32_t TsPlayerVolumePopup::loudnessat(int32_t p_y) const
{
    const TsRectangle &R = m_content_rect;
    int32_t W = R.width, H = R.height;
    int32_t e = (W - 5) / 2, c = H - 2 * e;
    if (c <= 0)
        return 0;
    int32_t v = (c - p_y + R.y + e) * 100 / c;
    return std::clamp(v, 0, 100);
}

void TsPlayerVolumePopup::apply(int32_t, int32_t p_y)
{
    if (m_player == nullptr)
        return;
    int32_t v = loudnessat(p_y);
    (void)m_player->getloudness(); // refreshes the player's loudness from the platform first
    m_player->updateloudness(uint16_t(v));
    m_player->setloudness();
    changed();
}

void TsPlayerVolumePopup::drawControllerVolumeWellButton(TsGContextRef p_gcontext, const TsRectangle &p_rect)
{
    int32_t W = p_rect.width, H = p_rect.height;
    int32_t e = (W - 5) / 2, c = H - 2 * e;
    float x = p_rect.x, y = p_rect.y;
    DrawWell(p_gcontext, TsGRectangleMake(x + e, y + e, 5, float(c)), -1, -1,
             TsGRectangleMake(x + e + 3, y + e + 1, 2, float(c - 2)));
}

void TsPlayerVolumePopup::drawControllerVolumeAreaButton(TsGContextRef p_gcontext, const TsRectangle &p_rect)
{
    if (m_player == nullptr)
        return;
    int32_t W = p_rect.width, H = p_rect.height;
    int32_t e = (W - 5) / 2, c = H - 2 * e;
    // From just below the selector's top down to just above the well's
    // bottom.
    int32_t t_top = selectortop(p_rect) + 2;
    int32_t t_bottom = p_rect.y + e + c - 2;
    if (t_bottom <= t_top)
        return;
    SetFill(p_gcontext, m_player->getcontrollermaincolor());
    FillRounded(p_gcontext, float(p_rect.x + e + 1), float(t_top), 3, float(t_bottom - t_top), 30);
}

void TsPlayerVolumePopup::drawControllerVolumeSelectorButton(TsGContextRef p_gcontext, const TsRectangle &p_rect)
{
    float t_side = float(p_rect.width / 2);
    float t_left = float(p_rect.x + p_rect.width / 4);
    float t_top = float(selectortop(p_rect));
    DrawSelector(p_gcontext, t_left + t_side / 2, t_top + t_side / 2, 0.7f * t_side);
}

void TsPlayerVolumePopup::drawcontent(TsGContextRef g, const TsRectangle &p_rect)
{
    SetFill(g, m_player->getcontrollerbackcolor());
    TsGContextBeginPath(g);
    TsGContextAddRectangle(g, TsGRectangleMake(p_rect.x, p_rect.y, p_rect.width, p_rect.height));
    TsGContextFill(g);
    TsGContextSetShouldAntialias(g, true);
    drawControllerVolumeWellButton(g, p_rect);
    drawControllerVolumeAreaButton(g, p_rect);
    drawControllerVolumeSelectorButton(g, p_rect);
}

// [SECTION] The rate pop-up

// The first release after the pop-up is made ends the press that opened it
// and sends no "playRateChanged".
TsPlayerRatePopup::TsPlayerRatePopup() : TsPlayerPopup("Player Rate", -1) {}

TsRectangle TsPlayerRatePopup::placement(const TsRectangle &p_content)
{
    // Each opening starts as a new pop-up does: the release of the press
    // that opened it is no change of rate.
    m_grabbed_part = -1;
    return Rect(int32_t(p_content.x) + p_content.width - kRateWidth,
                int32_t(p_content.y) + p_content.height - kRateHeight, kRateWidth, kRateHeight);
}

int32_t TsPlayerRatePopup::selectorleft(int32_t p_x)
{
    const TsRectangle &R = m_content_rect;
    int32_t W = R.width, H = R.height;
    int32_t h = ((W - 10) & ~1) / 2;
    double r = m_player != nullptr ? m_player->getplayrate() : 0.0;
    float t_left = float(p_x) + 5.0f + float(h) - float(H) / 4.0f + (float(h) - float(H) / 8.0f) * float(r) / 3.0f;
    return int32_t(t_left);
}

TsRectangle TsPlayerRatePopup::partrect(TsControllerPart p_part)
{
    const TsRectangle &R = m_content_rect;
    int32_t W = R.width, H = R.height;
    switch (p_part)
    {
    case kTsControllerPartRateSelector:
        return Rect(selectorleft(R.x), R.y + H / 4, H / 2, H / 2);
    case kTsControllerPartRateWell:
        return Rect(R.x + 5, R.y + 10, W - 10, H - 20);
    case kTsControllerPartRateBar:
        return R;
    default:
        return Rect(0, 0, 0, 0);
    }
}

TsControllerPart TsPlayerRatePopup::partat(int32_t p_x, int32_t p_y)
{
    for (TsControllerPart t_part : {kTsControllerPartRateSelector, kTsControllerPartRateWell, kTsControllerPartRateBar})
        if (In(partrect(t_part), p_x, p_y))
            return t_part;
    return kTsControllerPartNone;
}

bool TsPlayerRatePopup::applies(TsControllerPart p_part) const
{
    return p_part == kTsControllerPartRateWell || p_part == kTsControllerPartRateBar;
}

double TsPlayerRatePopup::rateat(int32_t p_x) const
{
    const TsRectangle &R = m_content_rect;
    int32_t h = ((int32_t(R.width) - 10) & ~1) / 2;
    if (h <= 0)
        return 0.0;
    float q = float(p_x - (R.x + 5 + h)) * 3.0f / float(h);
    if (q < -3.0f)
        return -3.0;
    if (q > 3.0f)
        return 3.0;
    return double(q);
}

void TsPlayerRatePopup::apply(int32_t p_x, int32_t)
{
    if (m_player == nullptr)
        return;
    m_player->updateplayrate(rateat(p_x));
    m_player->setplayrate();
    changed();
}

void TsPlayerRatePopup::released()
{
    if (m_player != nullptr)
        m_player->timer(TsM_play_rate_changed, nullptr);
}

void TsPlayerRatePopup::drawControllerRateWellButton(TsGContextRef p_gcontext, const TsRectangle &p_rect)
{
    int32_t W = p_rect.width, H = p_rect.height;
    float x = p_rect.x, y = p_rect.y;
    int32_t f = W - 10 < 5 ? 1 : (W - 10) / 5;
    float t_dx = floorf(-0.5735764f * float(f) + 0.5f);
    float t_dy = floorf(-0.8191520f * float(f) + 0.5f);
    DrawWell(p_gcontext, TsGRectangleMake(x + 5, y + 10, float(W - 10), float(H - 20)), t_dx, t_dy,
             TsGRectangleMake(x + 6, y + H - 12, float(W - 12), 2));
}

void TsPlayerRatePopup::drawControllerRateSelectorButton(TsGContextRef p_gcontext, const TsRectangle &p_rect)
{
    float H = p_rect.height;
    float t_left = float(selectorleft(p_rect.x));
    DrawSelector(p_gcontext, t_left + H / 4, p_rect.y + H / 2, 0.7f * H / 2);
}

void TsPlayerRatePopup::drawcontent(TsGContextRef g, const TsRectangle &p_rect)
{
    SetFill(g, m_player->getcontrollermaincolor());
    TsGContextBeginPath(g);
    TsGContextAddRectangle(g, TsGRectangleMake(p_rect.x, p_rect.y, p_rect.width, p_rect.height));
    TsGContextFill(g);
    TsGContextSetShouldAntialias(g, true);
    drawControllerRateWellButton(g, p_rect);
    drawControllerRateSelectorButton(g, p_rect);
}

// [SECTION] Making and forgetting

namespace
{
// [p_popup] when it was made whole, else null with what was made deleted.
template <typename Popup>
Popup *TsPlayerPopupIfWhole(Popup *p_popup)
{
    if (p_popup != nullptr && p_popup->getcards() == nullptr)
    {
        delete p_popup;
        return nullptr;
    }
    return p_popup;
}
} // namespace

TsPlayerVolumePopup *TsPlayerGetVolumePopup()
{
    if (s_volume_popup == nullptr)
        s_volume_popup = TsPlayerPopupIfWhole(new TsPlayerVolumePopup());
    return s_volume_popup;
}

TsPlayerRatePopup *TsPlayerGetRatePopup()
{
    if (s_rate_popup == nullptr)
        s_rate_popup = TsPlayerPopupIfWhole(new TsPlayerRatePopup());
    return s_rate_popup;
}

void TsPlayerPopupsClose(TsPlayer *p_player)
{
    for (TsPlayerPopup *t_popup : {static_cast<TsPlayerPopup *>(s_volume_popup), static_cast<TsPlayerPopup *>(s_rate_popup)})
        if (t_popup != nullptr && t_popup->getplayer() == p_player && t_popup->getopencount() != 0)
            t_popup->close();
}

void TsPlayerPopupsForget(TsPlayer *p_player, bool p_last)
{
    for (TsPlayerPopup *t_popup : {static_cast<TsPlayerPopup *>(s_volume_popup), static_cast<TsPlayerPopup *>(s_rate_popup)})
        if (t_popup != nullptr)
            t_popup->forgetplayer(p_player);
    if (!p_last)
        return;
    // The pointers are cleared by the destructors, or at once for a pop-up
    // whose handler is still running.
    TsPlayerPopup *t_volume = s_volume_popup, *t_rate = s_rate_popup;
    s_volume_popup = nullptr;
    s_rate_popup = nullptr;
    if (t_volume != nullptr)
        t_volume->destroywhenidle();
    if (t_rate != nullptr)
        t_rate->destroywhenidle();
}
