// The tooltip: a small stack of its own that shows the tooltip of the
// control under the pointer, opened near the pointer after the tooltip
// delay and closed after the tooltip time or when the pointer leaves.

#ifndef TS_OBJECTS_TOOLTIP_H
#define TS_OBJECTS_TOOLTIP_H

#include "objects/stack.h"

// The window mode of the tooltip's stack.
constexpr uint32_t kTsStackModeTooltip = 14;

class TsTooltip : public TsStack
{
public:
    // "Tool Tip", its messages blocked, with one card (a copy of the
    // template card when there is one) whose messages are blocked too.
    TsTooltip();
    ~TsTooltip() override;

    // The pointer moved to ([p_x], [p_y]) over [p_card]: the pending
    // opening or closing starts again.
    void mousemove(int32_t p_x, int32_t p_y, TsCard *p_card);
    // A new tip: an empty one clears it; a shown tip is shown again at once.
    void settip(TsStringRef p_tip);
    void cleartip();
    // Closes the tip window (the tip stays set).
    void closetip();
    // [p_card] goes: the tooltip forgets it when it is the one remembered.
    void clearmatch(TsCard *p_card);
    // Opens the tip window near the pointer, sized to the tip's lines.
    void opentip();
    // "internal" opens the tip, any other timer closes it.
    void timer(TsNameRef p_name, TsParameter *p_params) override;

    TsStringRef gettip() const { return m_tip; }
    TsCard *getcard() const { return m_card; }
    // Whether the tip window was opened and not closed since.
    bool isshown() const;

private:
    TsStringRef m_tip;  // owned; empty for no tip
    int16_t m_mousex;   // in the coordinates of the card's stack
    int16_t m_mousey;
    TsCard *m_card;     // borrowed: the card the pointer is over
};

// The one tooltip, made at start-up; null before and after.
extern TsTooltip *Tstooltip;
// Makes Tstooltip; frees it again.
void TsTooltipCreate();
void TsTooltipDestroy();

// How long a tip stays (milliseconds), the font family and size of its
// text; the delay before it opens is the interface's (the tooltipDelay
// property). Defaults 5000, "Helvetica", 12. Main thread.
extern uint32_t Tstooltime;
extern const char *Tsttfont;
extern uint32_t Tsttsize;

#endif
