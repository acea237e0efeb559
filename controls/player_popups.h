// The controller bar's two pop-ups: the volume pop-up above a player's
// volume button and the rate pop-up over its scrub buttons. Each is a small
// stack of its own, opened as a pop-up window and as the dispatcher's open
// menu, that draws its own content in place of a card, follows the pointer
// itself and changes the player's loudness or play rate as it is dragged.
// One of each kind is made on first use and serves every player.

#ifndef TS_CONTROLS_PLAYER_POPUPS_H
#define TS_CONTROLS_PLAYER_POPUPS_H

#include "controls/player.h"
#include "objects/stack.h"

// What the two pop-ups share: the player served, the drawing area, the part
// being dragged, and the pointer and key handling that closes them.
class TsPlayerPopup : public TsStack
{
public:
    ~TsPlayerPopup() override;

    // Opens the pop-up for [p_player], at the place its kind gives beside
    // the player's controller bar, on the screen.
    void openpopup(TsPlayer *p_player);
    // The player served; null once that player is gone. Kept after closing.
    TsPlayer *getplayer() const { return m_player; }
    // [p_player] is going: the pop-up closes when it serves it, and forgets
    // it.
    void forgetplayer(TsPlayer *p_player);
    const TsRectangle &getcontentrect() const { return m_content_rect; }
    int32_t getgrabbedpart() const { return m_grabbed_part; }

    // The part of the pop-up at ([p_x], [p_y]) in its own coordinates, 0
    // for none.
    virtual TsControllerPart partat(int32_t p_x, int32_t p_y) = 0;
    // The rectangle of [p_part] in the pop-up's coordinates.
    virtual TsRectangle partrect(TsControllerPart p_part) = 0;

    void close() override;
    // The dispatcher closes its open menu (a press outside the pop-up).
    void closemenu(bool p_kill, bool p_disarm) override;
    bool mfocus(int32_t p_x, int32_t p_y) override;
    bool mdown(uint16_t p_which) override;
    bool mup(uint16_t p_which, bool p_release) override;
    // Escape closes the pop-up.
    bool kdown(TsStringRef p_text, uint32_t p_key) override;
    bool kup(TsStringRef p_text, uint32_t p_key) override { return false; }
    using TsStack::render;
    void render(TsContext *p_context, const TsRectangle &p_rect) override;

    // When the last player goes the pop-ups go too (at once, or as soon as
    // the pop-up's own event handling is over).
    void destroywhenidle();

protected:
    // [p_name]: "Player Volume" or "Player Rate"; no messages, one card
    // copied from the template card.
    TsPlayerPopup(const char *p_name, int32_t p_initial_grab);

    // The pop-up's rectangle on the card of [p_player]'s stack, from the
    // player's content rectangle.
    virtual TsRectangle placement(const TsRectangle &p_content) = 0;
    // The part a press grabs (the selector); other parts apply at once.
    virtual TsControllerPart selectorpart() const = 0;
    virtual bool applies(TsControllerPart p_part) const = 0;
    // Sets the player's value from the pointer at ([p_x], [p_y]).
    virtual void apply(int32_t p_x, int32_t p_y) = 0;
    // The release of a press made in the pop-up.
    virtual void released() {}
    // Draws the content into [p_gcontext], the area being [p_rect].
    virtual void drawcontent(TsGContextRef p_gcontext, const TsRectangle &p_rect) = 0;

    // After the player's value changed: the player and the pop-up redraw.
    void changed();
    // The pointer in the pop-up's coordinates.
    void pointer(int32_t &r_x, int32_t &r_y) const;

    TsPlayer *m_player;        // borrowed; forgotten when the player goes
    TsRectangle m_content_rect; // origin 0, 0 and the pop-up's size
    int32_t m_grabbed_part;     // the selector while dragged, 0 after a release
    bool m_pressed;             // a press made in the pop-up is held
    uint32_t m_busy;            // event handlers running on the pop-up
    bool m_doomed;              // to be destroyed when no handler runs
    friend class TsPlayerPopupBusy;
};

class TsPlayerVolumePopup : public TsPlayerPopup
{
public:
    TsPlayerVolumePopup();
    TsControllerPart partat(int32_t p_x, int32_t p_y) override;
    TsRectangle partrect(TsControllerPart p_part) override;
    // The loudness the pointer's [p_y] gives, 0 .. 100.
    int32_t loudnessat(int32_t p_y) const;

    static void drawControllerVolumeWellButton(TsGContextRef p_gcontext, const TsRectangle &p_rect);
    void drawControllerVolumeAreaButton(TsGContextRef p_gcontext, const TsRectangle &p_rect);
    void drawControllerVolumeSelectorButton(TsGContextRef p_gcontext, const TsRectangle &p_rect);

protected:
    TsRectangle placement(const TsRectangle &p_content) override;
    TsControllerPart selectorpart() const override { return kTsControllerPartVolumeSelector; }
    bool applies(TsControllerPart p_part) const override;
    void apply(int32_t p_x, int32_t p_y) override;
    void drawcontent(TsGContextRef p_gcontext, const TsRectangle &p_rect) override;

private:
    // The selector's top for the player's loudness, [p_rect] the area.
    int32_t selectortop(const TsRectangle &p_rect);
};

class TsPlayerRatePopup : public TsPlayerPopup
{
public:
    TsPlayerRatePopup();
    TsControllerPart partat(int32_t p_x, int32_t p_y) override;
    TsRectangle partrect(TsControllerPart p_part) override;
    // The rate the pointer's [p_x] gives, -3 .. 3.
    double rateat(int32_t p_x) const;

    static void drawControllerRateWellButton(TsGContextRef p_gcontext, const TsRectangle &p_rect);
    void drawControllerRateSelectorButton(TsGContextRef p_gcontext, const TsRectangle &p_rect);

protected:
    TsRectangle placement(const TsRectangle &p_content) override;
    TsControllerPart selectorpart() const override { return kTsControllerPartRateSelector; }
    bool applies(TsControllerPart p_part) const override;
    void apply(int32_t p_x, int32_t p_y) override;
    void released() override;
    void drawcontent(TsGContextRef p_gcontext, const TsRectangle &p_rect) override;

private:
    // The selector's left edge for the player's rate, [p_x] the area's left.
    int32_t selectorleft(int32_t p_x);
};

// The pop-ups, made on first use (null when memory ran out); they serve
// every player.
TsPlayerVolumePopup *TsPlayerGetVolumePopup();
TsPlayerRatePopup *TsPlayerGetRatePopup();
// [p_player] is going: a pop-up serving it closes and forgets it; with the
// last player the pop-ups go too.
void TsPlayerPopupsForget(TsPlayer *p_player, bool p_last);
// Closes a pop-up open for [p_player].
void TsPlayerPopupsClose(TsPlayer *p_player);

#endif
