// The hooks of the start-up floor: what X_open and X_close ask of the
// floors above start-up (the Interface module's start and end) and of a
// program that brings its own stacks. Plain function pointers, null until
// set; who sets each and when is said with it. The stacks start-up reads,
// opens and saves are the objects floor's, called directly. The hooks
// start-up sets on the floors below are installed by TsStartupInstallHooks.

#ifndef TS_STARTUP_HOOKS_H
#define TS_STARTUP_HOOKS_H

#include "foundation/foundation.h"
#include "script/geometry_types.h"

class TsExecContext;

// Installs every hook start-up answers for the floors below it (the
// screen's services to the script and objects floors, the dispatcher's
// services to stacks and to the objects' input handling): called once by
// TsEngineInstallHooks (commands/engine_hooks.cpp) before X_init, and by
// the test programs that run start-up without the floors above.
void TsStartupInstallHooks();

// The interface layer's start and end (TsInterfaceInitialize and
// TsInterfaceFinalize). Start-up sits below that layer, so the engine
// program (engine/main.cpp) installs them before X_init; X_open runs the first once the screen exists,
// X_close the second before anything is taken down. Null runs nothing.
typedef void (*TsStartupInterfaceHook)(TsExecContext &ctxt);
extern TsStartupInterfaceHook TsStartupInterfaceInitialize;
extern TsStartupInterfaceHook TsStartupInterfaceFinalize;

// Run by X_open in place of the dispatcher's start-up when set (by a
// program that brings its own stacks); answers 0 for success.
typedef uint32_t (*TsStartupHook)();
extern TsStartupHook TsStartupProjectHook;

// Makes the screen of a run with a user interface: set by the engine
// program (engine/main.cpp) before X_init; X_open calls it unless "-ui" was
// given. It answers the screen, or null after saying on standard error that
// no display could be opened, and X_open then goes on without a user
// interface on the bare screen. Null: the bare screen always.
class TsUIDC;
typedef TsUIDC *(*TsStartupScreenHook)();
extern TsStartupScreenHook TsStartupCreateScreen;

// Pastes image file data [p_data] into [p_image], the image being edited,
// as a floating paint selection; false when nothing could be pasted. Set by
// the engine's hooks (commands/engine_hooks.cpp) at start; the
// dispatcher's paste calls it while an image shows a paint selection.
// Null: such a paste goes on as one of objects.
class TsObject;
typedef bool (*TsStartupPasteImageHook)(TsObject *p_image, TsDataRef p_data);
extern TsStartupPasteImageHook TsStartupPasteImage;

// Pastes the clipboard's text into [p_field], the active field, as styled
// paragraphs (styles, else any text the clipboard converts); false when the
// clipboard offers none. Set by the engine's hooks (commands/engine_hooks.cpp)
// at start; null: the paste goes on as one of images or objects.
typedef bool (*TsStartupPasteTextHook)(TsObject *p_field);
extern TsStartupPasteTextHook TsStartupPasteText;

// A new image made from the image template holding image file data
// [p_data], not yet placed; null when the data makes no image. Set by the
// engine's hooks at start; the dispatcher's paste of a clipboard holding an
// image alone calls it. Null: such a clipboard pastes nothing.
typedef TsObject *(*TsStartupNewImageHook)(TsDataRef p_data);
extern TsStartupNewImageHook TsStartupNewImage;

// A drop on one of the engine's windows with drag action [p_action]: text
// for a field under a text drag ([p_dest]), from [p_source]; true when the
// field took the drop (it has then heard "dragDrop"). Set by the engine's
// hooks at start; null or false: "dragDrop" goes to the destination.
typedef bool (*TsStartupDropTextHook)(TsObject *p_source, TsObject *p_dest, int32_t p_action);
extern TsStartupDropTextHook TsStartupDropText;

// The drag globals the pasteboard module holds (the drag action, the
// allowed actions, the drag image's id and offset), reached through
// pointers the engine's hooks set at start; null: none (no drag starts).
// The field code's part of a drop: whether [p_source] is a field whose
// selection the drag carries, giving that selection [r_start, r_end);
// deleting that range after a move; and a field's drop-target state ended
// ([p_object] any object: nothing when it is no field).
class TsPasteboard;
struct TsStartupDragHooks
{
    int32_t *action;
    uint32_t *allowed;
    uint32_t *image_id;
    TsPoint *image_offset;
    bool (*textsource)(TsObject *p_source, int32_t &r_start, int32_t &r_end);
    void (*deletetext)(TsObject *p_source, int32_t p_start, int32_t p_end);
    void (*enddroptarget)(TsObject *p_object);
};
extern TsStartupDragHooks Tsstartupdraghooks;

// What the font cache (startup/font_list.h) asks of the platform, set by
// the engine program (engine/main.cpp) through TsFontlistSetServices before
// X_init. Names are UTF-8, NUL-ended.
struct TsFontlistServices
{
    // A font of the family [p_name] at [p_size] points with the traits
    // asked for, and its ascent and descent in points; false when none can
    // be had with those traits.
    bool (*create)(const char *p_name, uint16_t p_size, bool p_bold, bool p_italic, void *&r_font, double &r_ascent,
                   double &r_descent);
    // Frees a font [create] made.
    void (*release)(void *p_font);
};

// Installs [p_services] (kept, not copied; null removes them). Fonts made
// before keep the services they were made with.
void TsFontlistSetServices(const TsFontlistServices *p_services);

#endif
