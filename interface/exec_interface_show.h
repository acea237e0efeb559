// The Interface module's show and hide (objects, with or without a visual
// effect, groups, cards one by one, the menu bar and the task bar), the
// lock and unlock operations (cursor, menus, moves, recent cards, the
// screen, also for and with a visual effect) and the making of visual
// effect descriptions for the effect queue.

#ifndef TS_INTERFACE_EXEC_INTERFACE_SHOW_H
#define TS_INTERFACE_EXEC_INTERFACE_SHOW_H

#include "foundation/foundation.h"
#include "script/exec_context.h"
#include "script/geometry_types.h"

class TsObject;
class TsStatement;

// [SECTION] Visual effect descriptions

// One named argument of an effect; both strings owned.
struct TsInterfaceVisualEffectArgument
{
    TsStringRef key;
    TsStringRef value;
};

// An effect as the visual effect statement describes it; the strings and the
// arguments are owned (free with TsInterfaceVisualEffectFree).
struct TsInterfaceVisualEffect
{
    TsStringRef name;
    TsStringRef sound; // the empty string when none
    TsInterfaceVisualEffectArgument *arguments;
    uindex_t argument_count;
    uint16_t type, direction, speed, image;
};

// The argument [p_key] with [p_value], "id " and [p_value] when [p_is_id].
// False (the context in error) when it cannot be made.
[[nodiscard]] bool TsInterfaceMakeVisualEffectArgument(TsExecContext &ctxt, TsStringRef p_value, TsStringRef p_key, bool p_is_id,
                                         TsInterfaceVisualEffectArgument &r_argument);
void TsInterfaceVisualEffectArgumentFree(TsExecContext &ctxt, TsInterfaceVisualEffectArgument &p_argument);
// The description of an effect, with copies of [p_name], [p_sound] (null for
// none) and the [p_count] arguments.
[[nodiscard]] bool TsInterfaceMakeVisualEffect(TsExecContext &ctxt, TsStringRef p_name, TsStringRef p_sound,
                                 const TsInterfaceVisualEffectArgument *p_arguments, uindex_t p_count, uint16_t p_type,
                                 uint16_t p_direction, uint16_t p_speed, uint16_t p_image,
                                 TsInterfaceVisualEffect &r_effect);
void TsInterfaceVisualEffectFree(TsExecContext &ctxt, TsInterfaceVisualEffect &p_effect);
// Appends the effect [p_effect] describes to the end of the effect queue.
void TsInterfaceExecVisualEffect(TsExecContext &ctxt, const TsInterfaceVisualEffect &p_effect);

// [SECTION] Show and hide

// Moves [p_object] to [p_location] (when given) for the card [p_part], then
// makes it visible; a refused location stops the show.
void TsInterfaceExecShowObject(TsExecContext &ctxt, TsObject *p_object, uint32_t p_part, const TsPoint *p_location);
// The same with [p_effect] (a visual effect statement) queued and played
// over the object (kTsExecErrorShowEffect when the effect fails); while the screen is locked
// the object is only shown, and nothing is queued.
void TsInterfaceExecShowObjectWithEffect(TsExecContext &ctxt, TsObject *p_object, uint32_t p_part,
                                         const TsPoint *p_location, TsStatement *p_effect);
void TsInterfaceExecHideObject(TsExecContext &ctxt, TsObject *p_object, uint32_t p_part);
// As the show with an effect, hiding (kTsExecErrorHideEffect when the effect fails).
void TsInterfaceExecHideObjectWithEffect(TsExecContext &ctxt, TsObject *p_object, uint32_t p_part,
                                         TsStatement *p_effect);
// Link text is underlined while groups show; every open stack is redrawn.
void TsInterfaceExecShowGroups(TsExecContext &ctxt);
void TsInterfaceExecHideGroups(TsExecContext &ctxt);
// The default stack goes through [p_count] cards one by one; all its
// cards, or all its marked cards.
void TsInterfaceExecShowCards(TsExecContext &ctxt, uint32_t p_count);
void TsInterfaceExecShowAllCards(TsExecContext &ctxt);
void TsInterfaceExecShowMarkedCards(TsExecContext &ctxt);
// Asked of the screen interface.
void TsInterfaceExecShowMenuBar(TsExecContext &ctxt);
void TsInterfaceExecHideMenuBar(TsExecContext &ctxt);
void TsInterfaceExecShowTaskBar(TsExecContext &ctxt);
void TsInterfaceExecHideTaskBar(TsExecContext &ctxt);

// [SECTION] Locks

void TsInterfaceExecLockCursor(TsExecContext &ctxt);
void TsInterfaceExecUnlockCursor(TsExecContext &ctxt);
// Unlocking rebuilds the menu bar.
void TsInterfaceExecLockMenus(TsExecContext &ctxt);
void TsInterfaceExecUnlockMenus(TsExecContext &ctxt);
// Locked moves stand still; unlocking resumes them where they were.
void TsInterfaceExecLockMoves(TsExecContext &ctxt);
void TsInterfaceExecUnlockMoves(TsExecContext &ctxt);
// The recent-card list takes no cards while locked.
void TsInterfaceExecLockRecent(TsExecContext &ctxt);
void TsInterfaceExecUnlockRecent(TsExecContext &ctxt);
// One lock level more; one less, playing the queued effects at the last.
void TsInterfaceExecLockScreen(TsExecContext &ctxt);
void TsInterfaceExecUnlockScreen(TsExecContext &ctxt);
// Locks the screen; the first lock records where the next effects play:
// [p_rect], or the default stack's current card when none is given.
void TsInterfaceExecLockScreenForEffect(TsExecContext &ctxt, const TsRectangle *p_rect);
// Queues [p_effect] (kTsExecErrorUnlockEffect when it fails) and unlocks the screen with effects.
void TsInterfaceExecUnlockScreenWithEffect(TsExecContext &ctxt, TsStatement *p_effect);

#endif
