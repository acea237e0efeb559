// The stack's window and geometry: the window made through the window
// system's table (objects/stack_window.h), shown, hidden, titled and
// minimised; the stack's rectangle kept in step between scripts, the window
// and the current card, with "resizeStack" and "moveStack"; the placing of
// a stack as it opens and the loop of a modal one.

#include "objects/stack.h"

#include "objects/card.h"
#include "objects/group.h"
#include "objects/names.h"
#include "objects/redraw.h"
#include "objects/stack_list.h"
#include "objects/stack_window.h"
#include "script/globals.h"
#include "system/system.h"

#include <cmath>

TsStackWindowHooks Tsstackwindowhooks = {};

// [SECTION] The window

bool TsStack::realize()
{
    if (m_window == nullptr && !Tsnoui && TsStackWindowsAvailable())
    {
        TsPlatformWindow *t_window = nullptr;
        if (!Tsstackwindowhooks.realize(this, getviewrect(), t_window))
            return false;
        m_window = t_window;
        m_windowmode = m_mode;
        syncwindowflags();
    }
    loadexternals();
    return true;
}

void TsStack::destroywindow()
{
    if (m_window == nullptr)
        return;
    TsPlatformWindow *t_window = m_window;
    m_window = nullptr;
    // (A stack outliving the screen that made its window has nothing left
    // to give it back to.)
    if (Tsstackwindowhooks.destroy != nullptr)
        Tsstackwindowhooks.destroy(t_window);
    TsValueRelease(m_titlestring);
    m_titlestring = nullptr;
    m_positionset = false;
}

void TsStack::reopenwindow()
{
    if (m_window == nullptr)
        return;
    bool t_shown = Tsstackwindowhooks.isvisible(m_window);
    destroywindow();
    uint32_t t_style = userlevel();
    if (t_style != 0 && m_open_count != 0)
        m_mode = t_style + 2;
    if (!realize())
        return;
    dirtywindowname();
    if (t_shown)
        openwindow();
}

void TsStack::openwindow()
{
    if (m_window == nullptr)
        return;
    TsPlatformWindow *t_parent = nullptr;
    if (m_mode == kTsStackModeSheet)
    {
        TsStack *t_stack = getparentstack();
        if (t_stack != nullptr && t_stack->getopencount() != 0)
            t_parent = t_stack->getwindow();
    }
    Tsstackwindowhooks.show(m_window, t_parent);
    Tsstackwindowhooks.invalidate(m_window, nullptr);
}

void TsStack::closewindow()
{
    if (m_window != nullptr)
        Tsstackwindowhooks.hide(m_window);
}

// An open stack's window shows exactly while the stack is visible.
static void TsStackSyncWindowVisibility(TsStack *p_stack)
{
    if (p_stack->getopencount() == 0 || p_stack->getwindow() == nullptr)
        return;
    if (p_stack->isvisible())
        p_stack->openwindow();
    else
        p_stack->closewindow();
}

void TsStack::SetVisible(TsExecContext &ctxt, uint32_t p_part, bool p_value)
{
    TsObject::SetVisible(ctxt, p_part, p_value);
    TsStackSyncWindowVisibility(this);
}

void TsStack::SetBlendLevel(TsExecContext &ctxt, uint32_t p_level)
{
    m_old_blendlevel = m_opacity;
    TsObject::SetBlendLevel(ctxt, p_level);
    TsRedrawScheduleUpdateForStack(this);
}

void TsStack::SetInvisible(TsExecContext &ctxt, uint32_t p_part, bool p_value)
{
    TsObject::SetInvisible(ctxt, p_part, p_value);
    TsStackSyncWindowVisibility(this);
}

void TsStack::syncwindowflags()
{
    if (m_window == nullptr)
        return;
    // The opacity level (100 - blendLevel) is a percentage of full
    // opacity, in steps of 1/255.
    uint32_t t_level = m_opacity <= 100 ? m_opacity : 100;
    Tsstackwindowhooks.setopacity(m_window, float(t_level * 255 / 100) / 255.0f);
    Tsstackwindowhooks.setmodifiedmark(m_window, (m_extendedstate & kTsStackExtendedModifiedMark) != 0);
    Tsstackwindowhooks.setignoremouseevents(m_window, (m_extendedstate & kTsStackExtendedIgnoreMouseEvents) != 0);
}

TsStack *TsStack::findstackwindowid(uint32_t p_id)
{
    if (p_id == 0)
        return nullptr;
    if (m_window != nullptr && Tsstackwindowhooks.getid(m_window) == p_id)
        return this;
    TsStack *t_sub = m_substacks;
    if (t_sub != nullptr)
        do
        {
            if (t_sub->m_window != nullptr && Tsstackwindowhooks.getid(t_sub->m_window) == p_id)
                return t_sub;
            t_sub = static_cast<TsStack *>(t_sub->next());
        } while (t_sub != m_substacks);
    return nullptr;
}

TsStack *TsStack::getparentstack()
{
    if (m_parentstack == nullptr)
        return nullptr;
    if (!m_parentstack->Exists())
    {
        m_parentstack->Release();
        m_parentstack = nullptr;
        return nullptr;
    }
    return TsStackFromObject(m_parentstack->Get());
}

void TsStack::setparentstack(TsStack *p_stack)
{
    if (getparentstack() == p_stack)
        return;
    if (m_parentstack != nullptr)
        m_parentstack->Release();
    m_parentstack = p_stack != nullptr ? p_stack->gethandle() : nullptr;
}

void TsStackWindowsHidePalettesChanged(bool p_hide)
{
    if (Tsstacks == nullptr || Tsstackwindowhooks.sethideonsuspend == nullptr)
        return;
    uint32_t t_count = Tsstacks->count();
    for (uint32_t i = 1; i <= t_count; i++)
    {
        TsStack *t_stack = Tsstacks->getstack(i);
        if (t_stack != nullptr && t_stack->getwindow() != nullptr)
            Tsstackwindowhooks.sethideonsuspend(t_stack->getwindow(),
                                                p_hide && t_stack->getmode() == kTsStackModePalette);
    }
}

// [SECTION] The title

void TsStack::setwindowname()
{
    if (m_open_count == 0 || m_window == nullptr)
        return;
    TsStringRef t_base = m_title != nullptr && TsStringGetLength(m_title) != 0 ? m_title : TsNameGetString(getname());
    bool t_untitled = m_title == nullptr || TsStringGetLength(m_title) == 0;
    // The number of the current card among the cards counted.
    uint32_t t_number = 0, t_cards = 0;
    if (m_cards != nullptr)
    {
        bool t_marked = getstate(kTsStackStateMarked) != 0;
        TsCard *t_card = m_cards;
        bool t_past = false;
        do
        {
            t_cards++;
            if (!t_past && t_card->countme(m_backgroundid, t_marked))
                t_number++;
            if (t_card == m_curcard)
                t_past = true;
            t_card = static_cast<TsCard *>(t_card->next());
        } while (t_card != m_cards);
    }
    TsAutoStringRef t_text;
    bool t_made;
    if (m_editing != nullptr)
        t_made = TsStringFormat(t_text.Out(), "%@ (background \"%@\")", t_base, TsNameGetString(m_editing->getname()));
    else if (t_untitled && m_mode == kTsStackModeTopLevel)
        t_made = t_cards == 1 ? TsStringFormat(t_text.Out(), "%@ *", t_base)
                              : TsStringFormat(t_text.Out(), "%@ (%u) *", t_base, t_number);
    else if (t_untitled && m_mode == kTsStackModeTopLevelLocked && t_cards > 1)
        t_made = TsStringFormat(t_text.Out(), "%@ (%u)", t_base, t_number);
    else
        t_made = TsStringCopy(t_base, t_text.Out());
    if (!t_made)
        return;
    if (m_titlestring != nullptr && TsStringIsEqualTo(m_titlestring, t_text.Get(), kTsUnicodeCompareOptionExact))
        return;
    TsValueRelease(m_titlestring);
    m_titlestring = TsValueRetain(t_text.Get());
    Tsstackwindowhooks.settitle(m_window, m_titlestring);
}

void TsStack::dirtywindowname()
{
    TsValueRelease(m_titlestring);
    m_titlestring = nullptr;
    // No deferred update pass applies titles: the window takes it now.
    setwindowname();
}

// [SECTION] Geometry

TsRectangle TsStack::constrainstackrect(const TsRectangle &p_rect) const
{
    TsRectangle t_rect = p_rect;
    // A resizable stack keeps to the sizes its window may take, whoever
    // asks: a script's size is held to them as the user's is.
    if ((m_flags & kTsStackFlagResizable) != 0)
    {
        if (t_rect.width < m_minwidth)
            t_rect.width = m_minwidth;
        if (t_rect.height < m_minheight)
            t_rect.height = m_minheight;
        if (t_rect.width > m_maxwidth)
            t_rect.width = m_maxwidth;
        if (t_rect.height > m_maxheight)
            t_rect.height = m_maxheight;
    }
    return t_rect;
}

void TsStack::constrain(TsPoint p_proposed, TsPoint &r_size) const
{
    int32_t t_width = p_proposed.x < m_minwidth ? m_minwidth : p_proposed.x;
    int32_t t_height = p_proposed.y < m_minheight ? m_minheight : p_proposed.y;
    if (t_width > m_maxwidth)
        t_width = m_maxwidth;
    if (t_height > m_maxheight)
        t_height = m_maxheight;
    r_size = TsPoint{int16_t(t_width > 32767 ? 32767 : t_width), int16_t(t_height > 32767 ? 32767 : t_height)};
}

TsRectangle TsStack::getviewrect() const
{
    TsRectangle t_view = m_rect;
    if ((m_extendedstate & kTsStackExtendedFullscreen) != 0 && Tsstackwindowhooks.getfullscreenrect != nullptr)
    {
        TsRectangle t_full;
        if (Tsstackwindowhooks.getfullscreenrect(m_rect, t_full))
            return t_full;
    }
    double t_scale = m_scalefactor > 0.0f ? m_scalefactor : 1.0;
    if (t_scale != 1.0)
    {
        // The scaled rectangle, its edges rounded half away from zero.
        auto t_round = [](double p_value) { return std::round(p_value); };
        double t_left = t_round(m_rect.x * t_scale), t_top = t_round(m_rect.y * t_scale);
        double t_right = t_round((m_rect.x + m_rect.width) * t_scale);
        double t_bottom = t_round((m_rect.y + m_rect.height) * t_scale);
        auto t_clamp16 = [](double p_value) { return p_value < -32768 ? -32768 : p_value > 32767 ? 32767 : p_value; };
        auto t_clampu16 = [](double p_value) { return p_value < 0 ? 0 : p_value > 65535 ? 65535 : p_value; };
        t_view.x = int16_t(t_clamp16(t_left));
        t_view.y = int16_t(t_clamp16(t_top));
        t_view.width = uint16_t(t_clampu16(t_right - t_left));
        t_view.height = uint16_t(t_clampu16(t_bottom - t_top));
    }
    return t_view;
}

void TsStack::setrect(const TsRectangle &p_rect)
{
    TsRectangle t_rect = constrainstackrect(p_rect);
    // While full-screen the rectangle asked for is the one the stack comes
    // back to; the stack itself takes the full-screen rectangle.
    bool t_fullscreen = view_getfullscreen();
    const TsRectangle &t_was = t_fullscreen ? m_old_rect : m_rect;
    if (t_rect.x != t_was.x || t_rect.y != t_was.y)
        m_positionset = true;
    uint16_t t_old_width = m_rect.width, t_old_height = m_rect.height;
    if (t_fullscreen || m_open_count != 0)
        m_old_rect = t_rect;
    m_rect = view_fullscreenstackrect(t_rect);
    if (m_open_count != 0 && m_window != nullptr)
    {
        // Under a locked screen the window keeps its place and its picture
        // until the screen is unlocked.
        if ((TsRedrawIsScreenLocked() || !TsRedrawIsScreenUpdateEnabled()) && (m_flags & kTsObjectFlagVisible) != 0)
        {
            m_view_need_geometry = true;
            view_updatetilecacheviewport();
            TsRedrawScheduleUpdateForStack(this);
        }
        else
            setgeom();
    }
    // A closed stack's card takes the stack's size when it opens.
    if (m_open_count != 0 && m_curcard != nullptr)
        resize(t_old_width, t_old_height);
}

void TsStack::setgeom()
{
    m_view_need_geometry = false;
    if (Tsnoui || m_open_count == 0 || m_window == nullptr)
        return;
    // The tile cache covers the view as it now is.
    view_updatetilecacheviewport();
    TsRectangle t_view = getviewrect();
    TsRectangle t_now;
    Tsstackwindowhooks.getcontentrect(m_window, t_now);
    if (t_now.x == t_view.x && t_now.y == t_view.y && t_now.width == t_view.width && t_now.height == t_view.height)
        return;
    // The reshape the window reports for this change is the stack's own.
    m_configuring = true;
    Tsstackwindowhooks.setcontentrect(m_window, t_view);
    m_configuring = false;
    Tsstackwindowhooks.invalidate(m_window, nullptr);
}

void TsStack::resize(uint16_t p_old_width, uint16_t p_old_height)
{
    if (m_curcard == nullptr)
        return;
    TsRedrawLockScreen();
    TsRectangle t_card = m_curcard->getrect();
    uint16_t t_height = uint16_t(m_rect.height + m_scroll);
    if (t_card.width != m_rect.width || t_card.height != t_height)
    {
        // The card's layer viewport marks the uncovered strips dirty, so a
        // window drawn from its tile cache paints them too.
        m_curcard->layer_setviewport(0, 0, m_rect.width, t_height);
        TsAutoNumberRef t_sizes[4];
        int32_t t_values[4] = {int32_t(m_rect.width), int32_t(t_height), int32_t(p_old_width), int32_t(p_old_height)};
        bool t_made = true;
        for (int i = 0; i < 4 && t_made; i++)
            t_made = TsNumberCreateWithInteger(t_values[i], t_sizes[i].Out());
        if (t_made)
            m_curcard->message_with_valueref_args(TsM_resize_stack, t_sizes[0].Get(), t_sizes[1].Get(),
                                                  t_sizes[2].Get(), t_sizes[3].Get());
    }
    TsRedrawUnlockScreen();
    if (Tsredrawupdatescreenneeded)
        TsRedrawDoUpdateScreen();
}

void TsStack::configure(bool p_user)
{
    if (m_window == nullptr || m_open_count == 0 || m_configuring || TsRedrawIsScreenLocked())
        return;
    TsRectangle t_window;
    Tsstackwindowhooks.getcontentrect(m_window, t_window);
    // A full-screen window keeps the stack's own rectangle.
    if ((m_extendedstate & kTsStackExtendedFullscreen) != 0)
        return;
    // Back through the scale factor to stack coordinates.
    double t_scale = m_scalefactor > 0.0f ? m_scalefactor : 1.0;
    TsRectangle t_new = t_window;
    if (t_scale != 1.0)
    {
        t_new.x = int16_t(std::floor(t_window.x / t_scale));
        t_new.y = int16_t(std::floor(t_window.y / t_scale));
        t_new.width = uint16_t(std::ceil((t_window.x + t_window.width) / t_scale) - t_new.x);
        t_new.height = uint16_t(std::ceil((t_window.y + t_window.height) / t_scale) - t_new.y);
    }
    // A window held to its largest size for a larger stack keeps the
    // stack's size.
    TsRectangle t_view = getviewrect();
    auto t_held = [](uint16_t p_window, uint16_t p_view) {
        return p_window == kTsStackWindowMaximumSize && p_view > kTsStackWindowMaximumSize;
    };
    if (t_held(t_window.width, t_view.width))
        t_new.width = m_rect.width;
    if (t_held(t_window.height, t_view.height))
        t_new.height = m_rect.height;
    TsObjectHandle *t_self = gethandle();
    if (t_self == nullptr)
        return;
    if (t_new.width != 0 && t_new.height != 0 && (t_new.width != m_rect.width || t_new.height != m_rect.height))
    {
        uint16_t t_old_width = m_rect.width, t_old_height = m_rect.height;
        m_rect.width = t_new.width;
        m_rect.height = t_new.height;
        m_old_rect = m_rect;
        // The tile cache covers the window as the user left it.
        view_updatetilecacheviewport();
        resize(t_old_width, uint16_t(t_old_height + m_scroll));
    }
    if (t_self->Exists() && (t_new.x != -1 || t_new.y != -1) && (t_new.x != m_rect.x || t_new.y != m_rect.y))
    {
        m_rect.x = t_new.x;
        m_rect.y = t_new.y;
        m_old_rect = m_rect;
        if (p_user)
        {
            m_positionset = true;
            if (m_curcard != nullptr)
                m_curcard->message_with_args(TsM_move_stack, m_rect.x, m_rect.y);
        }
    }
    // (Sheets and drawers are windows of their own here, which the window
    // system does not move with their parent: they have nothing to follow.)
    t_self->Release();
}

// [SECTION] Minimising

void TsStack::iconify()
{
    if (getstate(kTsStackStateIconic) != 0)
        return;
    setstate(true, kTsStackStateIconic);
    if (m_curcard != nullptr)
        m_curcard->message(TsM_iconify_stack);
}

void TsStack::uniconify()
{
    if (getstate(kTsStackStateIconic) == 0)
        return;
    setstate(false, kTsStackStateIconic);
    if (Tsstacks != nullptr && Tsstacks->contains(this))
        Tsstacks->top(this);
    if (m_curcard != nullptr)
        m_curcard->message(TsM_uniconify_stack);
    if (m_window != nullptr)
        Tsstackwindowhooks.invalidate(m_window, nullptr);
    dirtywindowname();
}

// [SECTION] Opening

void TsStack::placeforopen(const TsRectangle &p_rect, uint32_t p_mode, uint16_t p_position)
{
    TsRectangle t_rect = m_rect;
    TsStack *t_parent = getparentstack();
    switch (p_mode)
    {
    case kTsStackModeModal:
    case kTsStackModeSheet:
    case 15:
        // Centred on the rectangle asked for, halves rounded down.
        t_rect.x = int16_t(p_rect.x + (int32_t(p_rect.width) - int32_t(t_rect.width)) / 2);
        t_rect.y = int16_t(p_rect.y + (int32_t(p_rect.height) - int32_t(t_rect.height)) / 2);
        break;
    case kTsStackModeDrawer:
        // Beside the parent's window, as wide (below or above it) or as
        // tall (at its sides) as it at most, clear of its frame by 25 or 18.
        // No window system here attaches drawers itself, so they are placed
        // whatever the look.
        if (t_parent != nullptr)
        {
            const TsRectangle &t_beside = t_parent->getrect();
            int32_t t_left = t_beside.x, t_top = t_beside.y;
            int32_t t_width = t_beside.width, t_height = t_beside.height;
            if (p_position == 8 || p_position == 7)
            {
                if (t_rect.width > t_width)
                    t_rect.width = uint16_t(t_width);
                t_rect.x = int16_t(t_left + (t_width - int32_t(t_rect.width)) / 2);
                t_rect.y = int16_t(p_position == 8 ? t_top + t_height + 25 : t_top - 25 - int32_t(t_rect.height));
            }
            else
            {
                if (t_rect.height > t_height)
                    t_rect.height = uint16_t(t_height);
                t_rect.y = int16_t(t_top + (t_height - int32_t(t_rect.height)) / 2);
                t_rect.x = int16_t(p_position == 5 ? t_left + t_width + 18 : t_left - 18 - int32_t(t_rect.width));
            }
        }
        break;
    case kTsStackModePulldown:
    case kTsStackModePopup:
    case kTsStackModeOption:
    case kTsStackModeCascade:
    case kTsStackModeCombo:
        // Beside what it belongs to, fitted on the display; kept there.
        placemenu(p_rect, p_mode, p_position, t_rect);
        m_rect = t_rect;
        return;
    default:
        break;
    }
    // Kept on the screen unless formatted for printing or placed by a
    // script or the user.
    if (!m_positionset && (m_flags & kTsStackFlagFormatForPrinting) == 0 && Tsstackwindowhooks.boundrect != nullptr)
    {
        bool t_title = (m_flags & kTsStackFlagDecorations) == 0 || (m_decorations & kTsStackDecorationTitle) != 0;
        Tsstackwindowhooks.boundrect(t_rect, t_title, p_mode);
    }
    m_rect = t_rect;
}

void TsStack::runmodal()
{
    if (m_window == nullptr || Tsstackwindowhooks.modalwait == nullptr)
        return;
    TsObjectHandle *t_self = gethandle();
    if (t_self == nullptr)
        return;
    while (t_self->Exists() && m_open_count != 0 && (m_mode == kTsStackModeModal || m_mode == kTsStackModeSheet) &&
           !Tsquit)
        Tsstackwindowhooks.modalwait(10.0);
    if (Tsquit)
        Tsabortscript = false;
    t_self->Release();
}
