// The tooltip stack: the tip of the control under the pointer, a timer
// that opens its window after the tooltip delay and one that closes it
// after the tooltip time, and its size from the tip's lines measured in the
// tooltip font. The tip's own drawing (its back colour, lines and border)
// is not built yet: its window shows what the stack's redraw draws.

#include "objects/tooltip.h"

#include "graphics/graphics.h"
#include "objects/card.h"
#include "objects/hooks.h"
#include "objects/input_events.h"
#include "objects/names.h"
#include "objects/object_globals.h"
#include "objects/templates.h"

#include <string>

TsTooltip *Tstooltip = nullptr;
uint32_t Tstooltime = 5000;
const char *Tsttfont = "Helvetica";
uint32_t Tsttsize = 12;

namespace
{
// The stack state bit of a shown tip.
constexpr uint32_t kTsTooltipStateShown = 0x8000;
// The width added to each line, and the height between lines.
constexpr int32_t kTsTooltipLinePadding = 8;
constexpr int32_t kTsTooltipLineGap = 3;

uint32_t TooltipDelay()
{
    return Tsobjectinputsettings.tooltip_delay != nullptr ? *Tsobjectinputsettings.tooltip_delay : 500;
}

// The UTF-8 of [p_text].
std::string Utf8Of(TsStringRef p_text)
{
    std::string t_result;
    uindex_t t_length = TsStringGetLength(p_text);
    unichar_t *t_chars = nullptr;
    if (!TsMemoryNewArray(t_length + 1, t_chars))
        return t_result;
    TsStringGetChars(p_text, TsRangeMake(0, t_length), t_chars);
    uindex_t t_size = TsUnicodeCharsMapToUTF8(t_chars, t_length, nullptr, 0);
    t_result.resize(t_size);
    TsUnicodeCharsMapToUTF8(t_chars, t_length, &t_result[0], t_size);
    TsMemoryDeleteArray(t_chars);
    return t_result;
}
} // namespace

TsTooltip::TsTooltip() : m_tip(TsValueRetain(kTsEmptyString)), m_mousex(0), m_mousey(0), m_card(nullptr)
{
    setname_cstring("Tool Tip");
    allowmessages(false);
    TsCard *t_card = Tstemplatecard != nullptr ? new TsCard(*Tstemplatecard) : new TsCard;
    t_card->setid(newid());
    t_card->allowmessages(false);
    appendcard(t_card);
}

TsTooltip::~TsTooltip()
{
    TsValueRelease(m_tip);
}

bool TsTooltip::isshown() const
{
    return getstate(kTsTooltipStateShown) != 0;
}

void TsTooltip::mousemove(int32_t p_x, int32_t p_y, TsCard *p_card)
{
    TsObjectInputCancelMessages(this, nullptr);
    m_mousex = int16_t(p_x);
    m_mousey = int16_t(p_y);
    m_card = p_card;
    if (TsStringIsEmpty(m_tip))
        return;
    if (getopencount() != 0)
        TsObjectInputAddTimer(this, TsM_internal2, Tstooltime);
    else if (!isshown() && TooltipDelay() != 0)
        TsObjectInputAddTimer(this, TsM_internal, TooltipDelay());
}

void TsTooltip::settip(TsStringRef p_tip)
{
    if (p_tip == nullptr || TsStringIsEmpty(p_tip))
    {
        cleartip();
        return;
    }
    if (TsStringIsEqualTo(p_tip, m_tip, kTsUnicodeCompareOptionExact))
        return;
    TsStringRef t_old = m_tip;
    m_tip = TsValueRetain(p_tip);
    TsValueRelease(t_old);
    setstate(false, kTsTooltipStateShown);
    if (getopencount() != 0 && getstate(kTsStackStateClosing) == 0)
    {
        close();
        opentip();
    }
    else if (TooltipDelay() != 0)
        TsObjectInputAddTimer(this, TsM_internal, TooltipDelay());
}

void TsTooltip::cleartip()
{
    if (!TsStringIsEmpty(m_tip))
    {
        setstate(false, kTsTooltipStateShown);
        if (getopencount() != 0 && getstate(kTsStackStateClosing) == 0)
            close();
        TsObjectInputCancelMessages(this, nullptr);
    }
    TsStringRef t_old = m_tip;
    m_tip = TsValueRetain(kTsEmptyString);
    TsValueRelease(t_old);
}

void TsTooltip::closetip()
{
    TsObjectInputCancelMessages(this, nullptr);
    if (getopencount() != 0)
        close();
}

void TsTooltip::clearmatch(TsCard *p_card)
{
    if (m_card == p_card)
        m_card = nullptr;
}

void TsTooltip::timer(TsNameRef p_name, TsParameter *)
{
    if (TsNameIsEqualTo(p_name, TsM_internal, kTsUnicodeCompareOptionCaseless))
        opentip();
    else if (getopencount() != 0)
        close();
}

void TsTooltip::opentip()
{
    if (TsStringIsEmpty(m_tip) || m_card == nullptr)
        return;
    TsStack *t_stack = m_card->getcardstack();
    if (t_stack == nullptr)
        return;
    if (t_stack->getmode() != kTsStackModePalette && t_stack->getstate(kTsObjectStateFocused) == 0 &&
        Tsfocusedstackptr != t_stack)
        return;

    // The anchor: 16 by 16 at the pointer, on the screen.
    const TsRectangle &t_origin = t_stack->getrect();
    TsRectangle t_anchor = {int16_t(t_origin.x + m_mousex), int16_t(t_origin.y + m_mousey), 16, 16};
    TsStack *t_main = t_stack->getmainstack();
    if (t_main != nullptr && t_main->getparent() != nullptr)
        setparent(t_main->getparent());
    setsizelimits(1, 1, 65535, 65535);

    // Each line as wide as it measures plus the padding; the lines stacked.
    int32_t t_width = 0, t_height = 0;
    std::string t_text = Utf8Of(m_tip);
    size_t t_start = 0;
    for (;;)
    {
        size_t t_end = t_text.find('\n', t_start);
        std::string t_line = t_text.substr(t_start, t_end == std::string::npos ? std::string::npos : t_end - t_start);
        double t_advance = 0, t_ascent = 0, t_descent = 0;
        if (!TsGMeasureTextInFamily(t_line.c_str(), Tsttfont, Tsttsize, false, false, t_advance, t_ascent, t_descent))
            t_advance = t_ascent = t_descent = 0;
        int32_t t_line_width = int32_t(t_advance + 0.5) + kTsTooltipLinePadding;
        if (t_line_width > t_width)
            t_width = t_line_width;
        t_height += int32_t(t_ascent + 0.5) + int32_t(t_descent + 0.5) + kTsTooltipLineGap;
        if (t_end == std::string::npos)
            break;
        t_start = t_end + 1;
    }
    m_rect.width = uint16_t(t_width > 65535 ? 65535 : t_width);
    m_rect.height = uint16_t(t_height > 65535 ? 65535 : t_height);
    openrect(t_anchor, kTsStackModeTooltip, nullptr, 0, 0);
    setstate(true, kTsTooltipStateShown);
}

void TsTooltipCreate()
{
    if (Tstooltip == nullptr)
        Tstooltip = new TsTooltip;
}

void TsTooltipDestroy()
{
    if (Tstooltip != nullptr)
    {
        TsTooltip *t_tip = Tstooltip;
        Tstooltip = nullptr;
        t_tip->destroy();
    }
}
