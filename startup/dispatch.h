// The dispatcher TsDispatch, the root of the object tree: it owns the main
// stacks (the first one loaded is the home stack), reads the project at
// start-up, turns stack files into main stacks and back, finds stacks by
// name and id across them, and is the last station of the message path:
// what no object handled is offered to the library stacks and the back
// scripts here.

#ifndef TS_STARTUP_DISPATCH_H
#define TS_STARTUP_DISPATCH_H

#include "objects/object.h"
#include "startup/font_list.h"
#include "system/system.h"

class TsPasteboard;
class TsStack;
struct TsCapsule;

class TsDispatch : public TsObject
{
public:
    TsDispatch();
    // Frees the main stacks from the last added to the first (the home stack
    // last), then the folders.
    ~TsDispatch() override;

    // The end of the message path: the recursion guard, the library stacks
    // in use (newest first), the back scripts (a pass by any of them makes
    // the message answer passed) and the message watcher's report of a
    // message nobody handled.
    Exec_stat handle(Handler_type p_type, TsNameRef p_name, TsParameter *p_params, TsObject *p_passing) override;
    TsObject *getstack() override { return Tsdefaultstackptr; }
    // The engine-wide text and colour defaults at the top of every
    // inheritance chain, read only.
    const TsPropertyTable *getpropertytable() const override { return &kPropertyTable; }

    // [SECTION] Main stacks

    // The first main stack, or null.
    TsObject *gethome() const { return m_stacks; }
    bool ismainstack(TsObject *p_stack) const;
    void appendstack(TsObject *p_stack);
    void removestack(TsObject *p_stack);
    // Deletes [p_stack] with messages locked, first unlinking it from the
    // ring when [p_remove]; the default stacks that named it fall back.
    void destroystack(TsObject *p_stack, bool p_remove);
    // The short names of the main stacks, one a line, in ring order.
    bool getmainstacknames(TsListRef &r_list);
    // Calls [p_callback] on the substacks of each main stack, in ring
    // order; the first false stops the walk and is answered (true for none).
    // [p_stack] is not used.
    bool foreachchildstack(TsObject *p_stack, bool (*p_callback)(TsStack *p_stack, void *p_context), void *p_context);
    // The main stack or substack named [p_name], else the stack the main
    // stacks' stack-file lists name, else a file of that name (or of the
    // name tidied, with ".ts" or ".zot") on the search path; null when none.
    TsObject *findstackname(TsStringRef p_name);
    TsObject *findstackid(uint32_t p_id);
    // The first object of [p_type] called [p_name] in any main stack; names
    // are never fetched as URLs.
    TsObject *getobjname(uint32_t p_type, TsStringRef p_name);
    TsObject *getobjid(uint32_t p_type, uint32_t p_id);

    // The stack or substack whose window has the id [p_window] among the
    // main stacks, then the panels, then the transient stacks; null for 0
    // or none.
    TsObject *findstackwindowid(uint32_t p_window);

    // [SECTION] Menus, panels and transient stacks

    // [p_object] (a button) has its menu open; the current card of its
    // stack lets go of the mouse.
    void addmenu(TsObject *p_object);
    void removemenu();
    // The object whose menu is open, or null (also once it is gone).
    TsObject *getmenu() const;
    // Closes the open menu, when there is one.
    void closemenus();
    // The panel stacks and the transient stacks (the tooltip's), kept in
    // the order added and not owned; false when memory runs out.
    bool appendpanel(TsObject *p_stack);
    void removepanel(TsObject *p_stack);
    bool is_transient_stack(TsObject *p_stack) const;
    bool add_transient_stack(TsObject *p_stack);
    void remove_transient_stack(TsObject *p_stack);
    // Drops [p_stack] from the panels and the transient stacks (it is going).
    void forgetstack(TsObject *p_stack);

    // Whether a drag started in one of the engine's windows, or is over
    // one; the window events set them (never without a user interface).
    bool isdragsource() const { return m_drag_source; }
    bool isdragtarget() const { return m_drag_target; }

    // [SECTION] Window input (dispatch_input.cpp)

    // The keyboard and pointer events of a window, given its stack (null
    // for a window of no stack) and points in that stack's coordinates;
    // an open menu takes them first. wkdown answers whether the key was
    // used (the option-key mnemonics of the open stacks last).
    bool wkdown(TsObject *p_stack, TsStringRef p_text, uint32_t p_key);
    void wkup(TsObject *p_stack, TsStringRef p_text, uint32_t p_key);
    void wmfocus_stack(TsObject *p_stack, int32_t p_x, int32_t p_y);
    // A press resets the drag defaults unless a drag of the engine's runs.
    void wmdown_stack(TsObject *p_stack, uint16_t p_button);
    void wmup_stack(TsObject *p_stack, uint16_t p_button);
    // A drag and drop over the window of [p_stack]: it enters with
    // [p_pasteboard] (the drag data's target; a drag of the engine's own
    // keeps its source), the stack taking the pointer; it moves (the stack follows it; a repeat of the
    // same point and modifiers is dropped), leaves, or drops (the
    // destination hears "dragDrop", the source "dragEnd").
    void wmdragenter(TsObject *p_stack, TsPasteboard *p_pasteboard);
    void wmdragmove(TsObject *p_stack, int32_t p_x, int32_t p_y);
    void wmdragleave(TsObject *p_stack);
    void wmdragdrop(TsObject *p_stack, int32_t p_action);
    // The pointer drags in the window: the stack's object under it may
    // answer "dragStart"; when it put something into the drag data, the
    // screen runs the drag of it (the engine's own windows taking drops
    // meanwhile) and the drag ends with dodrop(true).
    void wmdrag(TsObject *p_stack);
    // The drop of the drag under way on one of the engine's windows
    // ([p_source_side] false), or the end of the engine's own drag (true):
    // a drag that dropped nowhere here sends "dragEnd" to its source; a
    // drop sends "dragDrop" to the destination (a field under a text drag
    // takes the text), then "dragEnd" to the source, and a move that the
    // source lets pass deletes the dragged text from its field.
    void dodrop(bool p_source_side);

    // [SECTION] Fonts, cursors and the clipboard

    // The font description of [p_name] at [x_size] (0: whatever size is
    // cached) in the text-style word [p_style], from the font cache made on
    // first use; null when memory runs out. [p_printer] is not used.
    TsFontStruct *loadfont(TsNameRef p_name, uint16_t &x_size, uint16_t p_style, bool p_printer);
    // Drops the font cache; the next loadfont makes a new one.
    void flushfonts();
    TsFontlist *getfontlist() const { return m_fonts; }
    // Forgets every standard cursor the engine and the main stacks show,
    // before the screen frees and makes them again.
    void clearcursors();
    // Pastes the clipboard: its paragraphs into the active field, its image
    // into the image being edited, or (with the pointer tool, or [p_force])
    // its objects or image onto the default stack, [r_object] the last one
    // placed. False, changing nothing, when there is nothing to paste or the
    // clipboard cannot be reached.
    bool dopaste(TsObject *&r_object, bool p_force);

    // [SECTION] Text and colour defaults

    // The colour name at the top of the effective walk of [p_which]:
    // "black" for the fore, border, top, bottom, shadow and focus colours,
    // "white" for the back and hilite colours, empty for any other.
    void GetColor(TsExecContext &ctxt, uint32_t p_which, bool p_effective, TsInterfaceNamedColor &r_color);
    void GetDefaultTextFont(TsExecContext &ctxt, TsStringRef &r_font);
    void GetDefaultTextSize(TsExecContext &ctxt, uint32_t &r_size);
    void GetDefaultTextAlign(TsExecContext &ctxt, int32_t &r_align);
    void GetDefaultTextStyle(TsExecContext &ctxt, TsInterfaceTextStyle &r_style);
    void GetDefaultTextHeight(TsExecContext &ctxt, uint32_t &r_height);
    void GetDefaultForePixel(TsExecContext &ctxt, uint32_t &r_pixel);
    void GetDefaultBackPixel(TsExecContext &ctxt, uint32_t &r_pixel);
    void GetDefaultTopPixel(TsExecContext &ctxt, uint32_t &r_pixel);
    void GetDefaultForeColor(TsExecContext &ctxt, TsInterfaceNamedColor &r_color);
    void GetDefaultBackColor(TsExecContext &ctxt, TsInterfaceNamedColor &r_color);
    void GetDefaultPattern(TsExecContext &ctxt, uint32_t *&r_pattern);

    static const TsPropertyInfo kProperties[];
    static const TsPropertyTable kPropertyTable;

    // The folder the engine started in and the engine's own folder (both
    // set by startup); empty before.
    TsStringRef getstartdir() const { return m_startdir; }
    TsStringRef getenginedir() const { return m_enginedir; }

    // [SECTION] Start-up and stack files

    // Finds the project (the "__PROJECT" section of the engine's file, else
    // the ".dat" file beside it), checks it, loads its main stack, sends
    // "startUp" to its current card and opens it. 0, or 2 with the reason
    // in the result.
    IO_stat startup();
    // The same from the capsule bytes [p_bytes] (when [p_side_file] is null)
    // or the whole of the file [p_side_file] (native path).
    IO_stat startupfrom(const uint8_t *p_bytes, uint32_t p_length, TsStringRef p_side_file);
    // Reads the main stack of the project from [p_stream], a stack file; it
    // becomes the whole main-stack ring.
    IO_stat readstartupstack(TsSystemFileHandle *p_stream, TsObject *&r_stack);
    // Reads a stack file, a script-only stack or a script to run from
    // [p_stream] and registers the stack; [p_openpath] becomes its file name.
    IO_stat readfile(TsStringRef p_openpath, TsStringRef p_name, TsSystemFileHandle *p_stream, TsObject *&r_stack);
    IO_stat doreadfile(TsStringRef p_openpath, TsStringRef p_name, TsSystemFileHandle *p_stream, TsObject *&r_stack);
    // Finds the file [p_name] on the stack search path and reads it; 2
    // without a message when no file is found. [p_referrer] (may be null) is
    // the stack that asks: its folder is searched.
    IO_stat loadfile(TsStringRef p_name, TsObject *&r_stack, TsObject *p_referrer = nullptr);
    // Saves [p_stack] to [p_path] (its own file name when empty): a
    // script-only stack as its text, any other as a stack file, the old file
    // kept as a "~" backup until the new one is written.
    IO_stat savestack(TsObject *p_stack, TsStringRef p_path);

private:
    // Stacks kept by pointer in the order added; the stacks are not owned.
    struct StackRing
    {
        TsObject **stacks = nullptr; // owned array
        uindex_t count = 0;
        bool contains(TsObject *p_stack) const;
        bool append(TsObject *p_stack);
        void remove(TsObject *p_stack);
        void clear();
    };

    TsObject *m_stacks = nullptr;      // the main-stack ring (through the stacks' own links); owned
    TsFontlist *m_fonts = nullptr;     // made on the first loadfont; owned
    TsObjectHandle *m_menu = nullptr;  // the object whose menu is open; a weak handle, owned
    StackRing m_panels;
    TsStringRef m_startdir = nullptr;  // the current folder at start-up; owned
    TsStringRef m_enginedir = nullptr; // the folder of the engine; owned
    bool m_drag_source = false;
    bool m_drag_target = false;
    bool m_drag_end_sent = false;
    uint16_t m_drag_modifiers = 0; // the modifiers of the last drag move
    StackRing m_transients;
};

// The one dispatcher, made by X_open and freed by X_close; null outside.
extern TsDispatch *Tsdispatcher;

// The default stack between events: the main loop puts it back into
// Tsdefaultstackptr after each turn. Main thread.
extern TsObject *Tsstaticdefaultstackptr;

// The library stacks in use ("start using"), oldest first; the array is
// owned, the stacks are not. Main thread.
extern TsObject **Tsusing;
extern uint16_t Tsnusing;

// Installs what the objects' input handling asks of the screen and the
// dispatcher, and the interface settings it reads: TsStartupInstallHooks
// calls it.
void TsDispatchInstallInputHooks();
// Installs the objects' hook for a stack that goes (Tsstackgonehook), which
// answers for whatever dispatcher Tsdispatcher holds: TsStartupInstallHooks
// calls it.
void TsDispatchInstallStackHooks();

// Takes [p_stack] out of the stacks in use when it is there (the later ones
// move down); true when it was.
bool TsDispatchRemoveUsing(TsObject *p_stack);
// Takes [p_stack] out, then appends it as the newest; false when no memory.
[[nodiscard]] bool TsDispatchAddUsing(TsObject *p_stack);
// Empties the list and frees its array.
void TsDispatchClearUsing();

// Reads the header of a stack file from [p_stream]: "ZOTH" and four version
// characters (0-9, A-Z for 10 to 35, a-z for 36 to 61), or the legacy
// 255-byte text header. 0 with the version, 2 otherwise (with "stack was
// corrupted by a non-binary file transfer" in the result for a legacy header
// whose line feed follows a carriage return).
IO_stat readheader(TsSystemFileHandle *p_stream, uint32_t &r_version);

// The card the messages start-up and the main loop send to [p_stack] go
// to: its current card, else its first; null when it has none or is no
// stack.
class TsCard;
TsCard *TsDispatchCurrentCard(TsObject *p_stack);

// Sends "startUp" to the current card of the default stack, marking the
// stack while it runs.
void send_startup_message(bool p_unused = false);

// The section callback of the project capsule: a prologue, the main stack,
// the digest of everything before it, and the epilogue after which nothing
// may follow. [p_context] is a TsStartupContext.
struct TsStartupContext
{
    TsObject *stack;    // the main stack read so far, or null
    bool epilogue_seen;
    TsCapsule *capsule = nullptr; // the reader, to hash the main stack beside its loading; may be null
};
bool TsStandaloneCapsuleCallback(void *p_context, const uint8_t p_digest[16], uint32_t p_type, uint32_t p_length,
                                 TsSystemFileHandle *p_stream);

#endif
