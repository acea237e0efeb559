// The player's drawing (the current frame, the controller bar, the
// border), the controller bar's part rectangles and hit test, and the
// player's pointer and key handling.

#include "controls/player.h"
#include "controls/control_layer.h"
#include "controls/player_popups.h"

#include "graphics/graphics.h"
#include "objects/input_events.h"
#include "objects/names.h"
#include "objects/object_globals.h"
#include "objects/stack.h"
#include "objects/stack_list.h"
#include "rendering/context.h"
#include "startup/interface_globals.h"
#include "startup/uidc.h"

#include <algorithm>
#include <cstring>

namespace
{
// These bits are tested against Tsmodifierstate one at a time, so several may be held at once.
// Shift selects the shifted press handler and key path; command and option change what a press on
// a scrub button does.
constexpr uint16_t kShift = 0x1;
constexpr uint16_t kCommand = 0x2;
constexpr uint16_t kOption = 0x4;

// Values of p_key that kdown compares against; they are the X11 keysyms for these keys.
constexpr uint32_t kKeyLeft = 0xFF51;
constexpr uint32_t kKeyRight = 0xFF53;
constexpr uint32_t kKeyReturn = 0xFF0D;

// The right and bottom edges are excluded, so neighbouring buttons never both claim a shared edge:
// with the controller at x 0, x 25 is the volume button and x 26 is the play button. An empty
// rectangle contains no point, so a part that has no room cannot be hit.
bool In(const TsRectangle &p_rect, int32_t p_x, int32_t p_y)
{
    return p_x >= p_rect.x && p_x < p_rect.x + int32_t(p_rect.width) && p_y >= p_rect.y &&
           p_y < p_rect.y + int32_t(p_rect.height);
}

// Takes 64-bit values so that callers can add and subtract freely before narrowing. A negative
// width would be stored as a large unsigned one (-1 becomes 65535) and IsEmpty would not catch it,
// so callers must put the smaller end first.
TsRectangle Rect(int64_t p_x, int64_t p_y, int64_t p_width, int64_t p_height)
{
    // The fields are 16 bits: truncated as they are stored.
    return TsRectangle{int16_t(p_x), int16_t(p_y), uint16_t(p_width), uint16_t(p_height)};
}

bool IsEmpty(const TsRectangle &p_rect)
{
    return p_rect.width == 0 || p_rect.height == 0;
}

// Multiplies before dividing, in 64 bits, so little precision is lost and the result rounds down:
// length 283, time 15000 of 60000 gives 70. An unknown (zero) duration gives 0 instead of a
// division by zero.
uint64_t Scale(uint64_t p_length, uint64_t p_time, uint64_t p_duration)
{
    return p_duration == 0 ? 0 : p_length * p_time / p_duration;
}

// Colour channels are 16 bits and become 0 to 1 here. The result is opaque, and the fill stays in
// force until the next change.
void SetFill(TsGContextRef p_gcontext, const TsColor &p_color)
{
    TsGContextSetFillRGBAColor(p_gcontext, p_color.red / 65535.0f, p_color.green / 65535.0f, p_color.blue / 65535.0f,
                               1.0f);
}

// Begins a new path, so a path still being built and not yet filled would be lost.
void FillRect(TsGContextRef p_gcontext, const TsRectangle &p_rect)
{
    TsGContextBeginPath(p_gcontext);
    TsGContextAddRectangle(p_gcontext, TsGRectangleMake(p_rect.x, p_rect.y, p_rect.width, p_rect.height));
    TsGContextFill(p_gcontext);
}

// Only adds to the current path. The caller begins the path and fills it, which lets several
// shapes share one fill.
void FillPolygon(TsGContextRef p_gcontext, const TsGPoint *p_points, uindex_t p_count)
{
    TsGContextAddPolygon(p_gcontext, p_points, p_count);
}

// A control without a stack counts as being under the browse tool, so presses are still handled as
// for a user.
uint32_t ToolFor(TsControl *p_control)
{
    TsStack *t_stack = TsStackFromObject(p_control->getstack());
    return t_stack != nullptr ? t_stack->gettool(p_control) : uint32_t(T_BROWSE);
}
} // namespace

// [SECTION] Geometry

TsRectangle TsPlayer::getcontrollerpartrect(const TsRectangle &p_controller, TsControllerPart p_part)
{
    // Drawing, hit testing and dragging all take their positions from here, so a change to a part
    // moves it in all of them. Sums are made in 64 bits and narrowed by Rect. Parts that do not
    // fit come back empty, and callers test for that.
    int64_t cx = p_controller.x, cy = p_controller.y, cw = p_controller.width;
    uint64_t D = getduration();
    uint64_t T = getmoviecurtime();
    TsRectangle W = {0, 0, 0, 0};
    // Buttons are 26 wide. From 156 up, the well lies between volume and play on the left and the
    // two scrub buttons on the right: width 400 gives a well of 296. From 78 to 155 the scrub
    // buttons go and the well takes the rest: width 100 gives 48. Below 78 there is no well.
    if (cw >= 156)
        W = Rect(cx + 52, cy, cw - 104, 26);
    else if (cw >= 78)
        W = Rect(cx + 52, cy, cw - 52, 26);
    // A marker is 13 wide and placed by its left edge, so the span leaves out that width and a
    // marker at the full duration ends at the well's right edge. A well of 296 has a span of 283.
    uint64_t tw = m_platform_player != nullptr ? 13 : 0;
    uint64_t t_span = W.width > tw ? W.width - tw : 0;
    switch (p_part)
    {
    case kTsControllerPartVolumeButton:
        return Rect(cx, cy, 26, 26);
    case kTsControllerPartVolumeBar:
        return Rect(cx, cy - 78, 26, 78);
    case kTsControllerPartVolumeWell:
        return Rect(cx + 10, cy - 68, 6, 58);
    case kTsControllerPartVolumeSelector:
        // The selector is 13 high and the volume well 58, which leaves 45 to travel. Loudness 0
        // puts its top at cy - 23, so it rests on the well's bottom at cy - 10; loudness 100 puts
        // it at cy - 68, the well's top.
        return Rect(cx + 6, cy - 23 - m_loudness * 45 / 100, 13, 13);
    case kTsControllerPartPlay:
        return Rect(cx + 26, cy, 26, 26);
    case kTsControllerPartScrubBack:
        return cw >= 156 ? Rect(cx + cw - 52, cy, 26, 26) : Rect(0, 0, 0, 0);
    case kTsControllerPartScrubForward:
        return cw >= 156 ? Rect(cx + cw - 26, cy, 26, 26) : Rect(0, 0, 0, 0);
    case kTsControllerPartThumb:
        // The thumb needs a platform player as well as a well; the selection markers below need
        // just the well.
        if (m_platform_player == nullptr || IsEmpty(W))
            return Rect(0, 0, 0, 0);
        return Rect(W.x + 2 + int64_t(Scale(W.width > 13 ? W.width - 13 : 0, T, D)), W.y, 13, W.height);
    case kTsControllerPartWell:
        return W;
    case kTsControllerPartSelectionStart:
        return IsEmpty(W) ? W : Rect(W.x + int64_t(Scale(t_span, m_starttime, D)), W.y, 13, W.height);
    case kTsControllerPartSelectionFinish:
        return IsEmpty(W) ? W : Rect(W.x + int64_t(Scale(t_span, m_endtime, D)), W.y, 13, W.height);
    case kTsControllerPartSelectedArea:
    {
        // Half a marker's width (6) is added, so the area runs between the middles of the two
        // markers. With span 283, duration 60000 and a selection of 10000 to 30000, a is 47 and b
        // is 141: the area starts 53 into the well and is 94 wide. This needs m_starttime not to
        // be after m_endtime. With no duration the whole span counts as selected.
        uint64_t a = D == 0 ? 0 : Scale(t_span, m_starttime, D);
        uint64_t b = D == 0 ? t_span : Scale(t_span, m_endtime, D);
        return Rect(W.x + int64_t(tw / 2 + a), W.y, int64_t(b) - int64_t(a), W.height);
    }
    case kTsControllerPartVolumeArea:
    {
        // Follows the selector, so the filled part moves with the loudness. At 50 the selector's
        // top is cy - 45, so the area starts at cy - 43 and is 35 high.
        TsRectangle S = getcontrollerpartrect(p_controller, kTsControllerPartVolumeSelector);
        return Rect(cx + 10, S.y + 2, 6, (cy - 10) - S.y);
    }
    case kTsControllerPartPlayedArea:
    {
        // Playback is shown from the selection's start when a non-empty selection is shown,
        // otherwise from 0. A current time of 0 counts as the start, and the time is held between
        // lo and hi, so b is never less than a: with a selection of 10000 to 30000, a time of 5000
        // gives zero width and 40000 fills up to 30000.
        uint64_t lo = 0, hi = D;
        if ((m_flags & kTsPlayerFlagShowSelection) != 0 && m_endtime != m_starttime)
            lo = m_starttime, hi = m_endtime;
        uint64_t t = T == 0 ? lo : T;
        t = std::min(std::max(t, lo), hi);
        uint64_t a = Scale(t_span, lo, D), b = Scale(t_span, t, D);
        return Rect(W.x + int64_t(tw / 2 + a), W.y, int64_t(b) - int64_t(a), W.height);
    }
    case kTsControllerPartBufferedArea:
    {
        // Without a movie the loaded time is 0, the width comes out 0 and drawcontroller skips the
        // bar.
        uint64_t L = hasmovie() ? getmovieloadedtime() : 0;
        return Rect(W.x + int64_t(tw / 2), W.y, int64_t(Scale(t_span, L, D)), W.height);
    }
    default:
        return Rect(0, 0, 0, 0);
    }
}

TsControllerPart TsPlayer::hittestcontroller(int32_t p_x, int32_t p_y)
{
    // The first match wins, so the order of the tests matters: the thumb and the selection markers
    // lie inside the well and can cover one another, and must be tried before it.
    TsRectangle C = getcontrollerrect();
    TsRectangle t_thumb = getcontrollerpartrect(C, kTsControllerPartThumb);
    TsRectangle t_start = getcontrollerpartrect(C, kTsControllerPartSelectionStart);
    TsRectangle t_finish = getcontrollerpartrect(C, kTsControllerPartSelectionFinish);
    // When the thumb covers a selection marker, this smaller area decides between them: inside it
    // the thumb is taken, elsewhere the marker, so both stay reachable. For a thumb at 100, 200 it
    // covers x 100 to 107 and y 207 to 217.
    TsRectangle t_grip = Rect(t_thumb.x, t_thumb.y + 7, 8, 11);
    bool t_selection = (m_flags & kTsPlayerFlagShowSelection) != 0 && m_starttime != kTsPlayerNoTime &&
                       m_endtime != kTsPlayerNoTime;
    // If both markers lie under the pointer the start is found first.
    if (In(t_thumb, p_x, p_y) && t_selection && In(t_start, p_x, p_y))
        return In(t_grip, p_x, p_y) ? kTsControllerPartThumb : kTsControllerPartSelectionStart;
    if (In(t_thumb, p_x, p_y) && t_selection && In(t_finish, p_x, p_y))
        return In(t_grip, p_x, p_y) ? kTsControllerPartThumb : kTsControllerPartSelectionFinish;
    if (In(Rect(C.x + 26, C.y, 26, 26), p_x, p_y))
        return kTsControllerPartPlay;
    if (In(Rect(C.x, C.y, 26, 26), p_x, p_y))
        return kTsControllerPartVolumeButton;
    if (C.width >= 156 && In(getcontrollerpartrect(C, kTsControllerPartScrubBack), p_x, p_y))
        return kTsControllerPartScrubBack;
    if (C.width >= 156 && In(getcontrollerpartrect(C, kTsControllerPartScrubForward), p_x, p_y))
        return kTsControllerPartScrubForward;
    if (In(t_thumb, p_x, p_y))
        return kTsControllerPartThumb;
    if (t_selection && In(t_start, p_x, p_y))
        return kTsControllerPartSelectionStart;
    if (t_selection && In(t_finish, p_x, p_y))
        return kTsControllerPartSelectionFinish;
    if (In(getcontrollerpartrect(C, kTsControllerPartWell), p_x, p_y))
        return kTsControllerPartWell;
    // The volume parts lie above the controller bar and exist for the pointer only while the
    // pop-up is open. They are nested, selector in well in bar, so the innermost is tried first.
    if (m_volume_popup_open)
    {
        if (In(getcontrollerpartrect(C, kTsControllerPartVolumeSelector), p_x, p_y))
            return kTsControllerPartVolumeSelector;
        if (In(getcontrollerpartrect(C, kTsControllerPartVolumeWell), p_x, p_y))
            return kTsControllerPartVolumeWell;
        if (In(Rect(C.x, C.y - 78, 26, 78), p_x, p_y))
            return kTsControllerPartVolumeBar;
    }
    return kTsControllerPartNone;
}

uint32_t TsPlayer::welltime(int32_t p_x)
{
    // Turns a pointer position into a movie time over the full width of the well. With the well at
    // 52, width 296 and duration 60000, x 200 gives 148 * 60000 / 296 = 30000. Positions left of
    // the well give 0 and those past its right end give the duration, so drags may leave the bar.
    TsRectangle W = getcontrollerpartrect(getcontrollerrect(), kTsControllerPartWell);
    // A controller too narrow for a well would otherwise divide by zero here.
    if (W.width == 0)
        return 0;
    int64_t t_offset = std::max<int64_t>(p_x, W.x) - W.x;
    uint64_t t_time = uint64_t(t_offset) * getduration() / W.width;
    return uint32_t(std::min<uint64_t>(t_time, getduration()));
}

// [SECTION] Pointer

bool TsPlayer::mdown(uint16_t p_which)
{
    // The pressed state set below marks a press in progress: mfocus drags only while it is set,
    // and mup ignores a release without it. A second button pressed meanwhile is refused here.
    if (getstate(kTsObjectStatePressed) != 0 || (m_flags & kTsObjectFlagDisabled) != 0)
        return false;
    if (getstate(kTsObjectStateMenuAttached) != 0)
        return TsObject::mdown(p_which);
    setstate(true, kTsObjectStatePressed);
    // Only the press that closed the volume pop-up may find this set.
    bool t_closed_by_press = m_volume_press_closed;
    // The flag is moved to a local and put back just for a browse press of button 1, right before
    // the handler. That happens after mouse_down is sent, so whatever the message does to the flag
    // is overwritten.
    m_volume_press_closed = false;
    TsStack *t_stack = TsStackFromObject(getstack());
    if ((m_flags & kTsObjectFlagTraversalOn) != 0 && getstate(kTsObjectStateFocused) == 0 && t_stack != nullptr)
        t_stack->kfocusset(this);
    // Buttons 2 and 3 send their message and never operate the controller.
    if (p_which == 2 || p_which == 3)
    {
        message_with_args(TsM_mouse_down, int32_t(p_which));
        return true;
    }
    if (p_which != 1)
        return true;
    switch (ToolFor(this))
    {
    case T_BROWSE:
        message_with_args(TsM_mouse_down, 1);
        m_volume_press_closed = t_closed_by_press;
        if ((Tsmodifierstate & kShift) != 0)
            handle_shift_mdown(p_which);
        else
            handle_mdown(p_which);
        // Asks for TsM_internal after the blink interval; mup cancels it.
        if (Tsscreen != nullptr)
            Tsscreen->addtimer(this, TsM_internal, Tsblinkrate);
        return true;
    case T_HELP:
        return true;
    // Under these tools a press starts an edit of the control, which mup finishes with end, and
    // pauses the movie. The argument of playpause is the paused state wanted, as the calls with
    // !ispaused() show.
    case T_POINTER:
    case T_PLAYER:
        start(true);
        playpause(true);
        return true;
    default:
        return false;
    }
}

void TsPlayer::handle_mdown(uint16_t)
{
    // Without a controller bar there are no parts to operate.
    if ((m_flags & kTsPlayerFlagShowController) == 0)
        return;
    // The press lands inside its part, so this starts true; mfocus keeps it current for the scrub
    // buttons.
    m_pointer_in_part = true;
    int32_t x = getlastmousex(), y = getlastmousey();
    TsRectangle C = getcontrollerrect();
    TsControllerPart t_part = hittestcontroller(x, y);
    switch (t_part)
    {
    case kTsControllerPartVolumeButton:
    {
        // A press that closed the pop-up on its way here leaves it closed.
        bool t_closed_by_press = m_volume_press_closed;
        m_volume_press_closed = false;
        if (t_closed_by_press && !m_volume_popup_open)
            break;
        // Flipped before the pop-up is opened or closed. popupclosed returns at once when it finds
        // the flag already false, so a call to it during the close below changes nothing.
        m_volume_popup_open = !m_volume_popup_open;
        layer_redrawrect(Rect(C.x, C.y - 78, 26, 78));
        layer_redrawrect(getcontrollerpartrect(C, kTsControllerPartVolumeButton));
        // The handle answers whether this player still exists after the pop-up calls, and Exists
        // is asked before members are touched again. Once it has been obtained, the path must
        // reach Release.
        TsObjectHandle *t_self = gethandle();
        if (t_self == nullptr)
            return;
        if (m_volume_popup_open)
        {
            TsPlayerVolumePopup *t_popup = TsPlayerGetVolumePopup();
            if (t_popup != nullptr)
                t_popup->openpopup(this);
            // A pop-up that did not open leaves the button as it was.
            if (t_self->Exists() && (t_popup == nullptr || t_popup->getopencount() == 0))
                m_volume_popup_open = false;
        }
        else
            TsPlayerPopupsClose(this);
        if (t_self->Exists())
            layer_redrawall();
        t_self->Release();
        break;
    }
    case kTsControllerPartVolumeBar:
    case kTsControllerPartVolumeWell:
        if (m_volume_popup_open)
        {
            TsRectangle V = getcontrollerpartrect(C, kTsControllerPartVolumeWell);
            // Measured upwards from the well's bottom: with V.y 100 and height 58, y 129 gives 29
            // * 100 / 58 = 50. The bar reaches 10 beyond the well at both ends, and a press there
            // is clamped to 0 or 100.
            int32_t t_level = (V.y + int32_t(V.height) - y) * 100 / int32_t(V.height);
            m_loudness = uint16_t(std::clamp(t_level, 0, 100));
            setloudness();
            layer_redrawall();
        }
        break;
    case kTsControllerPartVolumeSelector:
        // The press changes nothing by itself; mfocus sets the loudness as the pointer moves.
        m_grabbedpart = t_part;
        break;
    case kTsControllerPartPlay:
        // The rate goes back to normal when this press is about to start playback, not when it
        // pauses a playing movie. It is tested before the state changes below.
        if (!isprepared() || ispaused())
            m_rate = 1.0;
        if (!isprepared())
            playstart();
        else
            playpause(!ispaused());
        layer_redrawrect(getcontrollerpartrect(C, kTsControllerPartPlay));
        break;
    case kTsControllerPartScrubBack:
    case kTsControllerPartScrubForward:
    {
        bool t_forward = t_part == kTsControllerPartScrubForward;
        // Command plays at normal speed in the button's direction. It leaves before the part is
        // grabbed, so the release does not undo it. It is tested before option and wins when both
        // are held.
        if ((Tsmodifierstate & kCommand) != 0 && hasmovie())
        {
            double t_rate = t_forward ? 1.0 : -1.0;
            TsPlatformSetPlayerProperty(m_platform_player, kTsPlatformPlayerPropertyPlayRate, 6, &t_rate);
            break;
        }
        // Option jumps to the end or the beginning, again without grabbing the part.
        if ((Tsmodifierstate & kOption) != 0 && hasmovie())
        {
            setcurtime(t_forward ? getduration() : 0, true);
            break;
        }
        (t_forward ? m_scrub_forward_down : m_scrub_back_down) = true;
        // Must be read before the step below, which may change the paused state. handle_mup hands
        // it to playpause when the button is released.
        m_paused_before_scrub = ispaused();
        bool t_paused = ispaused();
        if (t_forward)
            playstepforward();
        else
            playstepback();
        if (!t_paused)
            playpause(!ispaused());
        // Grabbing the part lets handle_mstilldown run the movie while the button is held, and
        // tells handle_mup which button to let go.
        m_grabbedpart = t_part;
        layer_redrawrect(getcontrollerpartrect(C, t_part));
        break;
    }
    case kTsControllerPartThumb:
    case kTsControllerPartSelectionStart:
    case kTsControllerPartSelectionFinish:
        m_grabbedpart = t_part;
        break;
    case kTsControllerPartWell:
    {
        // A plain press in the well empties the selection by moving its end to its start.
        m_endtime = m_starttime;
        setselection(true);
        uint32_t t_time = welltime(x);
        // While just the selection is being played, the time may not fall before the selection's
        // start: with a start of 5000, a press at 2000 goes to 5000.
        if (!ispaused() && (m_flags & kTsPlayerFlagPlaySelection) != 0 && t_time < m_starttime)
            t_time = m_starttime;
        setcurtime(t_time, true);
        layer_redrawall();
        break;
    }
    default:
        break;
    }
}

void TsPlayer::handle_shift_mdown(uint16_t p_which)
{
    if ((m_flags & kTsPlayerFlagShowController) == 0)
        return;
    int32_t x = getlastmousex(), y = getlastmousey();
    TsControllerPart t_part = hittestcontroller(x, y);
    switch (t_part)
    {
    case kTsControllerPartPlay:
        // With no selection shown, shift has no special meaning here or in the well and the press
        // is handled as a plain one.
        if ((m_flags & kTsPlayerFlagShowSelection) != 0)
            shift_play();
        else
            handle_mdown(p_which);
        break;
    case kTsControllerPartThumb:
    case kTsControllerPartWell:
    {
        if ((m_flags & kTsPlayerFlagShowSelection) == 0)
        {
            handle_mdown(p_which);
            break;
        }
        uint32_t c = getmoviecurtime();
        // An unset or empty selection is first placed at the current time, so the press extends it
        // from there. At time 10000, a press at 25000 selects 10000 to 25000, and one at 4000
        // selects 4000 to 10000.
        bool t_was_empty = m_starttime == kTsPlayerNoTime || m_endtime == kTsPlayerNoTime || m_starttime == m_endtime;
        if (t_was_empty)
            m_starttime = m_endtime = c;
        uint32_t t = welltime(x);
        if (t_part == kTsControllerPartWell)
        {
            // The end nearer to the press moves and is grabbed for dragging. For 10000 to 30000
            // the middle is 20000, so 14000 moves the start and 26000 the end. The sum is made in
            // 64 bits because two 32-bit times can overflow.
            if (t <= uint32_t((uint64_t(m_starttime) + m_endtime) / 2))
                m_starttime = t, m_grabbedpart = kTsControllerPartSelectionStart;
            else
                m_endtime = t, m_grabbedpart = kTsControllerPartSelectionFinish;
        }
        else
        {
            TsRectangle t_thumb = getcontrollerpartrect(getcontrollerrect(), kTsControllerPartThumb);
            // On the thumb no time changes yet. Its left half (x below 106 for a thumb at 100)
            // grabs the start and the rest grabs the end, which then follow the pointer in mfocus.
            m_grabbedpart = x < t_thumb.x + t_thumb.width / 2 ? kTsControllerPartSelectionStart
                                                                : kTsControllerPartSelectionFinish;
        }
        // Keeps the start at or before the end; the selected area's width is computed as end minus
        // start and depends on it.
        if (m_starttime > m_endtime)
            std::swap(m_starttime, m_endtime);
        if (m_filename != nullptr && !TsStringIsEmpty(m_filename))
            setselection(true);
        redrawcontroller();
        break;
    }
    case kTsControllerPartScrubBack:
    case kTsControllerPartScrubForward:
    {
        // The handle is used as for the volume button: the player is redrawn only if it still
        // exists after the pop-up call.
        TsObjectHandle *t_self = gethandle();
        if (t_self == nullptr)
            return;
        TsPlayerRatePopup *t_popup = TsPlayerGetRatePopup();
        if (t_popup != nullptr)
            t_popup->openpopup(this);
        if (t_self->Exists())
            layer_redrawall();
        t_self->Release();
        break;
    }
    default:
        break;
    }
}

bool TsPlayer::mfocus(int32_t p_x, int32_t p_y)
{
    if ((m_flags & kTsObjectFlagVisible) == 0 && !Tsshowinvisibles)
        return false;
    // A disabled player turns the pointer away just under the browse tool; the other tools can
    // still reach it.
    if ((m_flags & kTsObjectFlagDisabled) != 0 && ToolFor(this) == T_BROWSE)
        return false;
    bool t_taken = TsControl::mfocus(p_x, p_y);
    // Dragging happens only during a press that mdown accepted, since m_grabbedpart belongs to
    // that press.
    if (!t_taken || getstate(kTsObjectStatePressed) == 0)
        return t_taken;
    TsRectangle C = getcontrollerrect();
    switch (m_grabbedpart)
    {
    case kTsControllerPartVolumeSelector:
        // C.y - 10 is the bottom of the 58-high volume well, so a pointer 29 above it gives 50.
        // Clamping lets the drag run past both ends.
        m_loudness = uint16_t(std::clamp(((C.y - 10) - p_y) * 100 / 58, 0, 100));
        setloudness();
        layer_redrawall();
        break;
    case kTsControllerPartScrubBack:
    case kTsControllerPartScrubForward:
        // Just records whether the pointer is still on the button; handle_mstilldown turns that
        // into a rate.
        m_pointer_in_part = In(getcontrollerpartrect(C, m_grabbedpart), p_x, p_y);
        break;
    case kTsControllerPartThumb:
        setcurtime(welltime(p_x), true);
        layer_redrawall();
        break;
    case kTsControllerPartSelectionStart:
    {
        uint32_t t = welltime(p_x);
        // The start stops at the end instead of passing it: with an end of 30000, dragging to
        // 35000 leaves the start at 30000. The other marker is held in the same way below.
        m_starttime = std::min(std::min(t, m_endtime), getduration());
        setselection(true);
        break;
    }
    case kTsControllerPartSelectionFinish:
    {
        uint32_t t = welltime(p_x);
        m_endtime = std::min(std::max(t, m_starttime), getduration());
        setselection(true);
        break;
    }
    default:
        break;
    }
    return t_taken;
}

void TsPlayer::handle_mstilldown()
{
    // Sets double speed in the held scrub button's direction, and 0 while the pointer has slid off
    // it, so moving off halts the movie and moving back resumes it. Other grabbed parts leave the
    // rate alone.
    if (!hasmovie())
        return;
    double t_rate;
    if (m_grabbedpart == kTsControllerPartScrubBack)
        t_rate = m_pointer_in_part ? -2.0 : 0.0;
    else if (m_grabbedpart == kTsControllerPartScrubForward)
        t_rate = m_pointer_in_part ? 2.0 : 0.0;
    else
        return;
    TsPlatformSetPlayerProperty(m_platform_player, kTsPlatformPlayerPropertyPlayRate, 6, &t_rate);
}

bool TsPlayer::mup(uint16_t p_which, bool p_release)
{
    // A release whose press was never accepted by mdown is ignored.
    if (getstate(kTsObjectStatePressed) == 0)
        return false;
    if (getstate(kTsObjectStateMenuAttached) != 0)
        return TsObject::mup(p_which, p_release);
    setstate(false, kTsObjectStatePressed);
    // A grabbed control only gives up the grab; no mouse_up message follows and handle_mup is not
    // run.
    if (getstate(kTsControlStateGrabbed) != 0)
    {
        ungrab(p_which);
        return true;
    }
    // Judged against the whole player, not the pressed part. p_release forces the mouse_release
    // message wherever the pointer is.
    bool t_inside = !p_release && In(m_rect, getlastmousex(), getlastmousey());
    if (p_which == 2 || p_which == 3)
    {
        message_with_args(t_inside ? TsM_mouse_up : TsM_mouse_release, int32_t(p_which));
        return true;
    }
    if (p_which != 1)
        return true;
    switch (ToolFor(this))
    {
    case T_BROWSE:
        message_with_args(t_inside ? TsM_mouse_up : TsM_mouse_release, 1);
        // Cancels the message that mdown scheduled, before handle_mup ends the drag.
        if (Tsscreen != nullptr)
            Tsscreen->cancelmessageobject(this, TsM_internal);
        handle_mup(p_which);
        return true;
    case T_HELP:
        help();
        return true;
    case T_POINTER:
    case T_PLAYER:
        // Finishes the edit that start began in mdown.
        end(true, p_release);
        return true;
    default:
        return false;
    }
}

void TsPlayer::popupclosed()
{
    // Nothing to redraw when the flag was already cleared, as handle_mdown does when it closes the
    // pop-up itself.
    if (!m_volume_popup_open)
        return;
    m_volume_popup_open = false;
    layer_redrawall();
}

void TsPlayer::handle_mup(uint16_t)
{
    // Ends the drag that the press began. The thumb and the volume selector need no step of their
    // own, since mfocus has already applied each move.
    switch (m_grabbedpart)
    {
    case kTsControllerPartSelectionStart:
    case kTsControllerPartSelectionFinish:
        setselection(true);
        redrawcontroller();
        break;
    case kTsControllerPartScrubForward:
        m_scrub_forward_down = false;
        // Returns to the paused state noted at the press: a movie that was paused before the scrub
        // is paused again, one that was playing goes on.
        playpause(m_paused_before_scrub);
        layer_redrawall();
        break;
    case kTsControllerPartScrubBack:
        m_scrub_back_down = false;
        playpause(m_paused_before_scrub);
        layer_redrawall();
        break;
    default:
        break;
    }
    // Cleared last, after the switch has used it; left set, the next press would drag this part
    // again in mfocus.
    m_grabbedpart = kTsControllerPartNone;
}

bool TsPlayer::doubledown(uint16_t p_which)
{
    // Double clicks away from the controller's parts go to the base class.
    if ((m_flags & kTsPlayerFlagShowController) == 0 ||
        hittestcontroller(getlastmousex(), getlastmousey()) == kTsControllerPartNone)
        return TsControl::doubledown(p_which);
    if (p_which != 1)
        return true;
    uint32_t t_tool = ToolFor(this);
    if (t_tool == T_POINTER)
        return TsControl::doubledown(p_which);
    // The second press of a quick pair works the controller like a first one, so fast clicks on a
    // scrub button each take a step. The handlers are called directly, without the message,
    // pressed state and timer of mdown.
    if (t_tool == T_BROWSE)
    {
        if ((Tsmodifierstate & kShift) != 0)
            handle_shift_mdown(p_which);
        else
            handle_mdown(p_which);
    }
    return true;
}

bool TsPlayer::doubleup(uint16_t p_which)
{
    // Applies the same tests as doubledown, so a release reaches handle_mup under the same tool
    // and button as its press.
    if ((m_flags & kTsPlayerFlagShowController) == 0 ||
        hittestcontroller(getlastmousex(), getlastmousey()) == kTsControllerPartNone)
        return TsControl::doubleup(p_which);
    if (p_which != 1)
        return true;
    uint32_t t_tool = ToolFor(this);
    if (t_tool == T_POINTER)
        return TsControl::doubleup(p_which);
    if (t_tool == T_BROWSE)
        handle_mup(p_which);
    return true;
}

void TsPlayer::munfocus()
{
    TsStack *t_stack = TsStackFromObject(getstack());
    if (t_stack != nullptr)
        t_stack->resetcursor(true);
    TsControl::munfocus();
}

bool TsPlayer::kdown(TsStringRef p_text, uint32_t p_key)
{
    // Shifted keys end here: they are not passed to TsObject::kdown, and space is the one that
    // acts, on a prepared player.
    if ((Tsmodifierstate & kShift) != 0)
    {
        if (isprepared() && p_key == 0x20)
            shift_play();
        redrawcontroller();
        return false;
    }
    if (isprepared())
    {
        if (p_key == kKeyLeft || p_key == kKeyRight)
        {
            // Read before the step, which may change the paused state.
            bool t_playing = !ispaused();
            if (p_key == kKeyLeft)
                playstepback();
            else
                playstepforward();
            if (t_playing)
                playpause(!ispaused());
        }
        else if (p_key == 0x20 || p_key == kKeyReturn)
            playpause(!ispaused());
        redrawcontroller();
    }
    // The key is passed on even when it has just worked the player, unless messages are turned
    // off. The result is false on every path, so the key is never reported as taken.
    if (getstate(kTsObjectStateNoMessages) == 0)
        TsObject::kdown(p_text, p_key);
    return false;
}

// [SECTION] Drawing

void TsPlayer::draw(TsContext *p_context, const TsRectangle &p_dirty, bool p_isoffscreen, bool p_isexternal)
{
    TsRectangle t_dirty = p_dirty;
    // When the layer does not begin there is nothing to draw and nothing to end.
    if (!TsControlLayerBegin(this, p_context, t_dirty, p_isoffscreen, p_isexternal))
        return;
    if (Tslook == 2 && getstate(kTsObjectStateFocused) != 0 && (m_extra_flags & kTsObjectExtraFlagNoFocusBorder) == 0)
        drawfocus(p_context, t_dirty);

    TsPlatformPlayerFrame t_frame;
    // A successful lock must be matched by the unlock below, whether or not an image could be
    // made. The border and controller are drawn even without a frame.
    if (hasmovie() && TsPlatformLockPlayerBitmap(m_platform_player, t_frame))
    {
        // The raster points straight at the locked pixels, so it is good only until the unlock.
        TsGRaster t_raster = {kTsGRasterFormatNone, t_frame.width, t_frame.height, t_frame.stride,
                              const_cast<void *>(t_frame.pixels)};
        TsGImageRef t_image = nullptr;
        // A recording keeps the pixels beyond the call: it gets a copy.
        bool t_made = p_context->gettype() == kTsContextTypePrinter ? TsGImageCreateWithRaster(t_raster, t_image)
                                                                    : TsGImageCreateWithRasterNoCopy(t_raster, t_image);
        if (t_made && t_image != nullptr)
        {
            TsRectangle t_movie = getmovierect();
            TsImageDescriptor t_descriptor{};
            // The smaller of frame and movie area is used in each direction, so a 640 by 480 frame
            // in a 320 by 240 area is drawn 320 by 240 and does not spill over.
            t_descriptor.image = t_image;
            p_context->drawimage(t_descriptor, 0, 0, uint16_t(std::min<uint32_t>(t_frame.width, t_movie.width)),
                                 uint16_t(std::min<uint32_t>(t_frame.height, t_movie.height)), t_movie.x, t_movie.y);
            // Released before the unlock, because the image may still refer to the locked pixels.
            TsGImageRelease(t_image);
        }
        TsPlatformUnlockPlayerBitmap(m_platform_player, t_frame);
    }
    // Drawn after the frame, so it lies over the movie; the border follows and covers the edges of
    // both.
    if ((m_flags & kTsPlayerFlagShowController) != 0)
        drawcontroller(p_context);
    if ((m_flags & kTsObjectFlagShowBorder) != 0)
    {
        if ((m_flags & kTsObjectFlag3D) != 0)
            draw3d(p_context, m_rect, 2, m_border_width);
        else
            drawborder(p_context, m_rect, m_border_width);
    }
    TsControlLayerEnd(p_context, p_isoffscreen);
    // Selection handles come after the layer has ended, so they are not part of it, and are left
    // out of offscreen drawing.
    if (!p_isoffscreen && getstate(kTsObjectStateSelected) != 0)
        drawselected(p_context);
}

void TsPlayer::drawcontroller(TsContext *p_context)
{
    // Later parts cover earlier ones: background, buttons, well, buffered bar, selection, played
    // bar, handles and finally the thumb. Positions come from getcontrollerpartrect, so what is
    // drawn matches what hittestcontroller finds.
    TsRectangle C = getcontrollerrect();
    float cx = C.x, cy = C.y;
    p_context->save();
    // One pixel is added on the left and top only: a 400-wide bar is cleared from C.x - 1 over 401
    // pixels and still ends at C.x + 400.
    p_context->cliprect(Rect(C.x - 1, C.y - 1, C.width + 1, 27));
    TsGContextRef g = nullptr;
    if (!p_context->lockgcontext(g))
    {
        // The state saved above must be restored even though nothing was drawn.
        p_context->restore();
        return;
    }
    TsGContextSave(g);
    SetFill(g, m_controllerbackcolor);
    FillRect(g, Rect(C.x - 1, C.y - 1, C.width + 1, 27));
    const TsColor kWhite = {0, 0xFFFF, 0xFFFF, 0xFFFF, 0};

    // The volume button.
    if (m_volume_popup_open)
    {
        SetFill(g, m_controllermaincolor);
        FillRect(g, Rect(C.x, C.y, 26, 26));
    }
    TsGContextSetShouldAntialias(g, true);
    SetFill(g, kWhite);
    TsGContextBeginPath(g);
    // The points are fractions of the 26-pixel button, such as 0.28 (7.28), 0.4 (10.4) and 0.5
    // (13).
    const TsGPoint t_speaker[] = {{cx + 7.28f, cy + 10.4f}, {cx + 7.28f, cy + 15.6f}, {cx + 10.4f, cy + 15.6f},
                                  {cx + 13, cy + 18.2f},     {cx + 13, cy + 7.8f},      {cx + 10.4f, cy + 10.4f}};
    FillPolygon(g, t_speaker, 6);
    TsGContextFill(g);
    uint16_t t_loudness = getloudness();
    TsGContextBeginPath(g);
    // One wave is added for each level passed: loudness 70 draws two, 30 or less draws none. They
    // share one path and one stroke.
    if (t_loudness > 30)
        TsGContextAddLine(g, TsGPointMake(cx + 15.6f, cy + 10.4f), TsGPointMake(cx + 15.6f, cy + 15.6f));
    if (t_loudness > 60)
        TsGContextAddLine(g, TsGPointMake(cx + 18.2f, cy + 9.1f), TsGPointMake(cx + 18.2f, cy + 16.9f));
    if (t_loudness > 95)
        TsGContextAddLine(g, TsGPointMake(cx + 20.8f, cy + 7.8f), TsGPointMake(cx + 20.8f, cy + 18.2f));
    TsGContextSetStrokeRGBAColor(g, 1, 1, 1, 1);
    TsGContextSetStrokeWidth(g, 1.3f);
    TsGContextStroke(g);

    // The play button: a pause sign while playing, else a triangle.
    float bx = cx + 26;
    TsGContextBeginPath(g);
    // The fill is still the white set for the speaker, since the stroke colour is separate.
    if (!ispaused())
    {
        TsGContextAddRectangle(g, TsGRectangleMake(bx + 7.8f, cy + 7.8f, 3.9f, 10.4f));
        TsGContextAddRectangle(g, TsGRectangleMake(bx + 14.3f, cy + 7.8f, 3.9f, 10.4f));
    }
    else
    {
        const TsGPoint t_triangle[] = {{bx + 9.1f, cy + 7.8f}, {bx + 9.1f, cy + 18.2f}, {bx + 17.68f, cy + 13}};
        FillPolygon(g, t_triangle, 3);
    }
    TsGContextFill(g);

    // The well, with its inner shadow.
    TsRectangle W = getcontrollerpartrect(C, kTsControllerPartWell);
    // The inner groove is W.width - 12 wide, so a width of 12 or less would leave nothing or a
    // negative size. At 13 the outer groove is 3 wide and the inner 1.
    if (!IsEmpty(W) && W.width > 12)
    {
        TsGBitmapEffects t_effects{};
        t_effects.flags = 0x04;
        t_effects.inner_shadow.colour = 0x38383838;
        t_effects.inner_shadow.y_offset = -1;
        TsGRectangle R = TsGRectangleMake(W.x + 4, W.y + 10, W.width - 10, 5);
        TsGContextSetFillRGBAColor(g, 0, 0, 0, 1);
        TsGContextBeginPath(g);
        TsGContextAddRoundedRectangle(g, R, TsGSizeMake(10, 10));
        // Both fills are made before the matching TsGContextEnd, so the effects apply to the
        // groove as a whole.
        TsGContextBeginWithEffects(g, R, t_effects);
        TsGContextFill(g);
        TsGContextSetFillRGBAColor(g, 56 / 255.0f, 56 / 255.0f, 56 / 255.0f, 1);
        TsGContextBeginPath(g);
        TsGContextAddRoundedRectangle(g, TsGRectangleMake(W.x + 5, W.y + 13, W.width - 12, 2), TsGSizeMake(10, 10));
        TsGContextFill(g);
        TsGContextEnd(g);
    }

    // The buffered area.
    TsRectangle r = getcontrollerpartrect(C, kTsControllerPartBufferedArea);
    if (!IsEmpty(r) && !IsEmpty(W))
    {
        TsGContextSetFillRGBAColor(g, 62 / 257.0f, 62 / 257.0f, 62 / 257.0f, 1);
        TsGContextBeginPath(g);
        // The bars are 3 high and start 11 down, inside the groove that starts 10 down and is 5
        // high, which leaves a pixel above and below.
        TsGContextAddRoundedRectangle(g, TsGRectangleMake(r.x - 1, r.y + 11, r.width, 3), TsGSizeMake(30, 30));
        TsGContextFill(g);
    }
    // Both times must be set and must differ, so an empty selection shows neither band nor
    // handles.
    bool t_selection = (m_flags & kTsPlayerFlagShowSelection) != 0 && m_endtime != m_starttime &&
                       m_starttime != kTsPlayerNoTime && m_endtime != kTsPlayerNoTime;
    if (t_selection && !IsEmpty(W))
    {
        r = getcontrollerpartrect(C, kTsControllerPartSelectedArea);
        if (!IsEmpty(r))
        {
            SetFill(g, m_controllerforecolor);
            FillRect(g, Rect(r.x, r.y + 11, r.width, 3));
        }
    }

    // The scrub buttons.
    const float s = 26;
    for (TsControllerPart t_part : {kTsControllerPartScrubForward, kTsControllerPartScrubBack})
    {
        r = getcontrollerpartrect(C, t_part);
        // Controllers narrower than 156 have no scrub buttons and get empty rectangles here.
        if (IsEmpty(r))
            continue;
        // Set by handle_mdown and cleared by handle_mup, so the highlight lasts as long as the
        // press.
        bool t_down = t_part == kTsControllerPartScrubForward ? m_scrub_forward_down : m_scrub_back_down;
        if (t_down)
        {
            SetFill(g, m_controllermaincolor);
            FillRect(g, r);
        }
        SetFill(g, kWhite);
        TsGContextBeginPath(g);
        if (t_part == kTsControllerPartScrubForward)
        {
            TsGContextAddRectangle(g, TsGRectangleMake(r.x + 0.3f * s, r.y + 0.3f * s, 0.15f * s, 0.4f * s));
            const TsGPoint t_arrow[] = {{r.x + 0.55f * s, r.y + 0.3f * s},
                                        {r.x + 0.55f * s, r.y + 0.7f * s},
                                        {r.x + 0.75f * s, r.y + 0.5f * s}};
            FillPolygon(g, t_arrow, 3);
        }
        else
        {
            const TsGPoint t_arrow[] = {{r.x + 0.2f * s, r.y + 0.5f * s},
                                        {r.x + 0.4f * s, r.y + 0.3f * s},
                                        {r.x + 0.4f * s, r.y + 0.7f * s}};
            FillPolygon(g, t_arrow, 3);
            TsGContextAddRectangle(g, TsGRectangleMake(r.x + 0.5f * s, r.y + 0.3f * s, 0.15f * s, 0.4f * s));
        }
        TsGContextFill(g);
    }

    // The played area.
    r = getcontrollerpartrect(C, kTsControllerPartPlayedArea);
    // Empty when playback stands at the start of its range, in which case no bar is drawn.
    // Otherwise it covers the selection band up to the current time.
    if (!IsEmpty(r) && !IsEmpty(W))
    {
        SetFill(g, m_controllermaincolor);
        TsGContextBeginPath(g);
        TsGContextAddRoundedRectangle(g, TsGRectangleMake(r.x - 1, r.y + 11, r.width, 3), TsGSizeMake(30, 30));
        TsGContextFill(g);
    }

    // The selection's handles.
    if (t_selection)
        for (TsControllerPart t_part : {kTsControllerPartSelectionStart, kTsControllerPartSelectionFinish})
        {
            r = getcontrollerpartrect(C, t_part);
            if (IsEmpty(r))
                continue;
            // Each handle is two pentagons whose tips point at each other. At a height of 26 the
            // tips lie 6.5 and about 19 down, clear of the groove at 10 to 15.
            float w = r.width, h = r.height;
            const TsGPoint t_top[] = {{r.x + 0.3f * w, r.y + 0.05f * h},
                                      {r.x + 0.7f * w, r.y + 0.05f * h},
                                      {r.x + 0.7f * w, r.y + 0.1f * h},
                                      {r.x + 0.5f * w, r.y + 0.25f * h},
                                      {r.x + 0.3f * w, r.y + 0.1f * h}};
            const TsGPoint t_bottom[] = {{r.x + 0.3f * w, r.y + 0.93f * h},
                                         {r.x + 0.7f * w, r.y + 0.93f * h},
                                         {r.x + 0.7f * w, r.y + 0.88f * h},
                                         {r.x + 0.5f * w, r.y + 0.73f * h},
                                         {r.x + 0.3f * w, r.y + 0.88f * h}};
            SetFill(g, kWhite);
            TsGContextBeginPath(g);
            FillPolygon(g, t_top, 5);
            FillPolygon(g, t_bottom, 5);
            TsGContextFill(g);
        }

    // The thumb: a shaded disc.
    r = getcontrollerpartrect(C, kTsControllerPartThumb);
    if (!IsEmpty(r))
    {
        const float t_stops[] = {0.0f, 0.5f, 1.0f};
        const uint32_t t_colours[] = {0xFFB7B7B7, 0xFFFFFFFF, 0xFFB7B7B7};
        // The gradient runs over 11 pixels from r.y + 18, so its white middle falls at r.y + 12.5,
        // the centre of the disc, with grey towards top and bottom. That centre, at r.x + 4, is
        // also the middle of the grip area in hittestcontroller, so the two should move together.
        TsGAffineTransform t_transform = {0, -11, -8, 0, float(r.x + 4), float(r.y + 18)};
        TsGContextSetFillGradient(g, kTsGGradientFunctionLinear, t_stops, t_colours, 3, false, false, 1, t_transform,
                                  TsGImageFilter(0));
        TsGContextBeginPath(g);
        TsGContextAddArc(g, TsGPointMake(r.x + 4, r.y + 12.5f), TsGSizeMake(9.6f, 8.8f), 0, 0, 360);
        TsGContextFill(g);
    }
    // Undone in the reverse order of the setup: the graphics state first, then the lock, then the
    // outer clip.
    TsGContextRestore(g);
    p_context->unlockgcontext(g);
    p_context->restore();
}
