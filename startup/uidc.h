// The screen interface base TsUIDC, so far with what the script layer asks
// of it: colour parsing (red,green,blue triplets, palette numbers, "#" hex
// forms and colour names), the headless wait, the abort key and the
// lock-moves setting, the screen, pointer and keyboard queries as the bare
// screen answers them, the display list and the standard colour map. The
// one instance lives in Tsscreen.

#ifndef TS_STARTUP_UIDC_H
#define TS_STARTUP_UIDC_H

#include "foundation/foundation.h"
#include "objects/dllist.h"
#include "script/geometry_types.h"

struct TsGRaster;

class TsExecContext;
class TsObject;
struct TsPattern;
class TsPasteboard;
class TsPlatformWindow;
class TsObjectHandle;
class TsParameter;
class TsPrinter;

// The screen feature of a selection pasteboard (the X11 PRIMARY selection),
// whose text a middle click pastes.
constexpr uint32_t kTsUIDCFeatureSelectionPasteboard = 5;
// The screen feature of the system's printer and page setup dialogs.
constexpr uint32_t kTsUIDCFeaturePrintDialogs = 3;

// A message queued for an object: sent when its time comes by the wait.
struct TsPendingMessage
{
    TsObjectHandle *object; // a reference held; the object may go first
    TsNameRef name;         // owned
    TsParameter *params;    // owned chain of ready values
    double time;            // engine time it falls due at
    uint32_t id;            // 0 for an object's own timer, else the message's number
};

// An action that plug-ins ask to run at every turn of the wait.
struct _TsRunloopAction
{
    void (*callback)(void *p_context);
    void *context;
    _TsRunloopAction *next;
};

// One moving object of the screen's move list: its path, the segment it is
// on and the timing of that segment.
class TsMovingList : public TsDLlist
{
public:
    TsMovingList() = default;
    ~TsMovingList() override;

    TsObjectHandle *object = nullptr; // the moving object, by a reference of its handle
    TsPoint *points = nullptr;         // the path; owned
    uint16_t lastpoint = 0;            // number of points minus 1
    uint16_t segment = 0;              // the path point the current segment starts at
    int16_t endx = 0, endy = 0;        // left and top centred on the segment's end point
    double dx = 0.0, dy = 0.0;         // the segment's end point minus its start
    double starttime = 0.0;            // when the current segment started
    double duration = 0.0;             // seconds the current segment takes
    double speed = 0.0;                // pixels per second along the whole path
    bool waiting = false;              // a script waits for it: no "moveStopped"
};

// One display: its number, its whole rectangle, the part windows may use
// (without menu and task bars) and its pixel scale.
struct TsDisplay
{
    uint32_t index;
    TsRectangle viewport;
    TsRectangle workarea;
    float pixelscale;
};

// A host function of a script environment: called with the argument texts
// (native, NUL-terminated) and their count, it answers a new NUL-terminated
// text allocated with TsMemoryAllocate, which the environment frees, or
// null for no result.
typedef char *(*TsScriptEnvironmentCallback)(const char *const *p_arguments, unsigned int p_count);

// A script environment of the screen: a program in another language run on
// the engine's behalf, whose global functions the engine then calls.
class TsScriptEnvironment
{
public:
    virtual void Retain() = 0;
    // The last release frees the environment.
    virtual void Release() = 0;
    // Makes [p_callback] a global function [p_name] of programs run later.
    virtual bool Define(const char *p_name, TsScriptEnvironmentCallback p_callback) = 0;
    // Runs the program: [r_result] is a new empty text (TsMemoryDeallocate)
    // on success, null on failure.
    virtual void Run(const char *p_script, char *&r_result) = 0;
    // The answer of the program's global function [p_name] as a new text
    // (TsMemoryDeallocate), or null when the call fails.
    virtual char *Call(const char *p_name, const char *const *p_arguments, unsigned int p_count) = 0;

protected:
    virtual ~TsScriptEnvironment() = default;
};

class TsUIDC
{
public:
    TsUIDC();
    virtual ~TsUIDC();
    TsUIDC(const TsUIDC &) = delete;
    TsUIDC &operator=(const TsUIDC &) = delete;

    // Looks [p_text] up as a "#" hexadecimal colour (1 to 4 digits a channel)
    // or, white space removed, as a colour name in any letter case. Sets the
    // channels and the flags (7), never the pixel.
    static bool lookupcolor(TsStringRef p_text, TsColor &r_color);
    // Reads "r,g,b" (each 0 to 255, times 257), a palette number (1 to 256) or
    // a colour name as lookupcolor does.
    static bool parsecolor(TsStringRef p_text, TsColor &r_color);
    // The same; for a colour name, [r_name] (when given) receives a new
    // reference to the text; otherwise it is released and cleared.
    static bool parsecolor(TsStringRef p_text, TsColor &r_color, TsStringRef *r_name);

    // Waits up to [p_duration] seconds (negative counts as 0), waking for
    // signals and, with [p_anyevent], returning at the first input that
    // arrives. True when the wait ended because the engine is quitting.
    // [p_dispatch] asks for events to be dispatched (there are none to
    // dispatch without a user interface).
    virtual bool wait(double p_duration, bool p_dispatch, bool p_anyevent);
    // Whether the abort key combination is held: never, without a keyboard.
    virtual bool abortkey();

    bool getlockmoves() const { return m_lockmoves; }
    // Nothing when [p_lock] is unchanged; locking records the time, and
    // unlocking resumes the moves where they were.
    void setlockmoves(bool p_lock);
    // Starts moving [p_object] along [p_points] (taken over; [p_count] of
    // them, at least 2) in [x_duration] seconds, or at the move speed when
    // it is 0 (the duration that takes is handed back). A move the object
    // already had ends without a message; the object is centred on the
    // first point at once.
    void addmove(TsObject *p_object, TsPoint *p_points, uint16_t p_count, double &x_duration, bool p_waiting);
    // Ends the move of [p_object] (nothing when it has none) without a
    // message; with [p_finish] the object is centred on the path's end.
    void stopmove(TsObject *p_object, bool p_finish);
    // One step of every move at [p_now]; [x_eventtime] becomes the time of
    // the next step. Moves that end send "moveStopped" (queued while
    // messages are locked) unless a script waits for them.
    void handlemoves(double p_now, double &x_eventtime);
    // The long ids of the moving objects, one a line, in the order the moves
    // started; false when one cannot be made.
    bool listmoves(TsExecContext &ctxt, TsStringRef &r_list);
    // The scripts' queued messages, one a line: number, time, name and the
    // target's long id; false when a line cannot be made.
    bool listmessages(TsExecContext &ctxt, TsStringRef &r_list);
    // Ends a wait that sleeps, from any thread.
    void pingwait();
    // Queues [p_name] for [p_object] now, with the non-null strings as its
    // arguments (the second only with a first; the way errors reach
    // "errorDialog"). False, with nothing queued and no number used up, when
    // the message or one of its arguments cannot be made.
    bool delaymessage(TsObject *p_object, TsNameRef p_name, TsStringRef p_first = nullptr,
                      TsStringRef p_second = nullptr);
    // Queues [p_name] for [p_object] after [p_delay] milliseconds, with no
    // arguments (the timers of objects, such as "idle").
    void addtimer(TsObject *p_object, TsNameRef p_name, uint32_t p_delay);
    // Queues a script's message for [p_object] at engine time [p_time] with
    // the next message number, taking over [p_params].
    virtual void addmessage(TsObject *p_object, TsNameRef p_name, double p_time, TsParameter *p_params);
    // A script's message queued as addmessage does, with the number put
    // into the result; false (nothing queued, no number taken, [p_params]
    // left to the caller) when the queue is full or cannot grow, or the
    // number cannot be put into the result.
    bool addusermessage(TsObject *p_object, TsNameRef p_name, double p_time, TsParameter *p_params);
    // Drops the first queued message numbered [p_id]; nothing when none is.
    void cancelmessageid(uint32_t p_id);
    // Sends the first queued message that is due, the transient properties
    // saved, reset and restored around it; true when one was sent.
    bool handlepending();
    // One step of the queue at [x_now]: without [p_dispatch] only the
    // objects' own timers are sent, and a due "idle" timer is put back by
    // the idle rate. [x_eventtime] is lowered to when the next step is due.
    bool handlepending(double &x_now, double &x_eventtime, bool p_dispatch);
    // Drops the queued messages of [p_object] (of [p_name] only, when given).
    void cancelmessageobject(TsObject *p_object, TsNameRef p_name = nullptr);
    // Sends "signal" with "1" to the current card of the default stack for
    // every SIGUSR1 received and not yet delivered, then "2" for SIGUSR2.
    void siguser();
    uindex_t getpendingcount() const { return m_npending + m_nlate; }
    // Whether a record other than an object's "idle" timer is queued: idle
    // timers recur for as long as their objects are open, so on their own
    // they bring nothing a run without windows could wait for.
    bool haspendingwork() const;
    // Whether an object is moving (its "moveStopped" is still to come).
    bool hasmoves() const { return m_moving != nullptr; }
    // Whether a window of an open or iconified stack can receive events:
    // never on the bare screen, which makes no windows.
    virtual bool haseventwindows() { return false; }
    const TsPendingMessage &getpending(uindex_t p_index) const
    {
        settlepending();
        return m_pending[m_pending_first + p_index];
    }

    // Most messages a script may have waiting at once.
    static constexpr uindex_t kMaxUserMessages = 65536;

    // Registers [p_callback] to run with [p_context] at every turn of the
    // wait, newest first; [r_handle] unregisters it. False when out of memory.
    bool AddRunloopAction(void (*p_callback)(void *), void *p_context, _TsRunloopAction *&r_handle);
    // Nothing for an unknown or null handle.
    void RemoveRunloopAction(_TsRunloopAction *p_handle);
    bool HasRunloopActions() const { return m_runloop_actions != nullptr; }
    // Runs every action; an action may remove itself.
    void DoRunloopActions();

    // [SECTION] Screen, pointer and keyboard queries
    // What the bare screen interface answers; a screen with displays, a
    // pointer and a keyboard overrides them.

    // Bits per pixel of the screen.
    virtual uint16_t getdepth() { return 0; }
    // The most points a drawn polygon may have: the bare screen draws one.
    virtual uint32_t getmaxpoints() { return 1; }
    // Rings the bell: the bare screen has none.
    virtual void beep() {}
    // The display's name, borrowed.
    virtual TsNameRef getdisplayname() { return kTsEmptyName; }
    // The displays ([p_effective]: in the effective, scaled form), borrowed
    // until the cache is next refilled; their count. The list is kept for
    // every screen and asked of the platform again when the form asked
    // differs or the platform's answer may not be kept.
    uindex_t getdisplays(const TsDisplay *&r_displays, bool p_effective);
    static void cleardisplayinfocache();
    // Asks the platform again in the cached form; [r_changed] tells whether
    // the count or any display differs. The cache takes the new list.
    void updatedisplayinfo(bool &r_changed);
    // The plain display whose working area overlaps [p_rect] most (the first
    // on equal areas), else the one whose centre is nearest; null with none.
    const TsDisplay *getnearestdisplay(const TsRectangle &p_rect);
    // The largest pixel scale of the plain displays; 1 with none.
    bool getmaxdisplayscale(float &r_scale);
    // What the platform knows of its displays: the bare screen has none.
    // [r_displays] is a new array (TsMemoryNewArray) the cache takes.
    virtual bool platform_displayinfocacheable() { return false; }
    virtual bool platform_getdisplays(bool p_effective, TsDisplay *&r_displays, uindex_t &r_count)
    {
        r_displays = nullptr;
        r_count = 0;
        return false;
    }

    // Entry [p_index] of the standard 256-colour map (pixel 0 past it), the
    // channels from its bytes.
    static void getpaletteentry(uint32_t p_index, TsColor &r_color);
    // The channels from the pixel's bytes; the pixel (opaque) from the
    // channels' high bytes.
    static void querycolor(TsColor &x_color);
    static void alloccolor(TsColor &x_color);
    // The pointer's position on the screen; unchanged without a pointer.
    virtual void querymouse(int16_t &r_x, int16_t &r_y) {}
    // Moves the pointer to ([p_x], [p_y]) on the screen; nothing without a
    // pointer.
    virtual void setmouse(int16_t p_x, int16_t p_y) {}
    // The modifier keys held: 1 shift, 2 command, 4 option, 8 control,
    // 0x80 caps lock.
    virtual uint16_t querymods() { return 0; }
    // Whether mouse button [p_button] (0 any) is down, or has been clicked;
    // [r_abort] tells the user aborted the query.
    virtual bool getmouse(uint16_t p_button, bool &r_abort)
    {
        r_abort = false;
        return false;
    }
    virtual bool getmouseclick(uint16_t p_button, bool &r_abort)
    {
        r_abort = false;
        return false;
    }
    // The key codes held down, one an item, into [r_list] (new, empty
    // without a keyboard); false when it cannot be made.
    virtual bool getkeysdown(TsStringRef &r_list)
    {
        r_list = TsValueRetain(kTsEmptyString);
        return true;
    }
    // Drops the pending events of a kind (0 all, 1 mouse down ... 9 system).
    virtual void flushevents(uint16_t p_kind) {} // the bare screen queues no events
    // The pointer's events go to [p_window] until ungrabpointer, outside it
    // and with no button held too; the bare screen has no pointer.
    virtual void grabpointer(TsPlatformWindow *p_window) {}
    virtual void ungrabpointer() {}
    // The eyedropper (uidc_dropper.cpp): the colour of the screen pixel at
    // [p_x], [p_y] of [p_window]'s content (of the screen when null). With
    // [r_color] the colour goes there, black when the screen cannot be read;
    // without, it becomes the pen colour, or the brush colour while the
    // command key is held, and a colour that cannot be read leaves both as
    // they were. False when nothing could be read.
    bool dropper(TsPlatformWindow *p_window, int16_t p_x, int16_t p_y, TsColor *r_color);
    // A cursor of the premultiplied pixels [p_raster] with its hot spot at
    // ([p_xhot], [p_yhot]); false, with none made, without a screen that
    // makes cursors. The caller frees it with freeimagecursor.
    virtual bool createimagecursor(const TsGRaster &p_raster, int32_t p_xhot, int32_t p_yhot,
                                   struct __TsPlatformCursor *&r_cursor)
    {
        r_cursor = nullptr;
        return false;
    }
    virtual void freeimagecursor(struct __TsPlatformCursor *p_cursor) {}
    // What the screen shows: with window number [p_window] (0 for none),
    // [p_rect] of that window's content, all of it when [p_rect] is empty;
    // without one, [p_rect] of the screen, or an area the user chooses when
    // empty; stretched to [p_size] when given. [r_bitmap] gets new
    // premultiplied pixels (TsMemoryDeallocate); false, and [r_bitmap] as it
    // was, when there is no picture. The bare screen has none.
    virtual bool snapshot(const TsRectangle &p_rect, uint32_t p_window, TsStringRef p_display, const TsPoint *p_size,
                          TsGRaster &r_bitmap)
    {
        return false;
    }

    // Rebuilds the menus of the menu bar group in use (the default one when
    // none is set); [p_force] rebuilds unchanged menus too.
    virtual void updatemenubar(bool p_force);
    // Pops up the menu made from [p_text] (parsed in menu mode [p_mode],
    // titled [p_title]) at [p_location] (screen coordinates), its item
    // [p_align] (0-based; -1 none) at the location, and waits until it
    // closes. True when an item was chosen: the index of its top-level item
    // in [r_index], the path of tags to it joined by "|" in [r_pick] and
    // that top-level item's title in [r_title] (new references). The bare
    // screen shows no menus: false.
    virtual bool popupmenu(TsStringRef p_text, uint8_t p_mode, TsStringRef p_title, TsPoint p_location,
                           int32_t p_align, uint16_t &r_index, TsStringRef &r_pick, TsStringRef &r_title)
    {
        return false;
    }
    // The icon menu becomes the menu of [p_text]; the bare screen has none.
    virtual void seticonmenu(TsStringRef p_text) {}
    // Show or hide the menu bar and the task bar: the bare screen has
    // neither, so they do nothing.
    virtual void showmenu() {}
    virtual void hidemenu() {}
    virtual void showtaskbar() {}
    virtual void hidetaskbar() {}

    // [SECTION] The backdrop
    // A window behind the stacks' windows, filled with a colour or a
    // pattern, whose clicks send "mouseDownInBackdrop" and
    // "mouseUpInBackdrop". The bare screen shows none.

    virtual void enablebackdrop(bool p_hard) {}
    virtual void disablebackdrop(bool p_hard) {}
    // The backdrop is filled with [p_pattern] (borrowed; null for none) or
    // else with [p_color]; [p_image] is not used.
    virtual void configurebackdrop(const TsColor &p_color, TsPattern *p_pattern, TsObject *p_image) {}
    // After the raiseWindows setting changed.
    virtual void enactraisewindows() {}

    // After the cursor lock was released: the pointer shows the cursor of
    // what it is over again. The bare screen shows no pointer.
    virtual void cursorunlocked() {}

    // [SECTION] Clipboard
    // The bare screen has no system clipboard: it owns none, hands none out
    // and takes none.

    // Whether the pasteboard last given to setclipboard is still the
    // system's clipboard.
    virtual bool ownsclipboard() { return false; }
    // Puts [p_pasteboard] on the system clipboard; false when that fails.
    virtual bool setclipboard(TsPasteboard *p_pasteboard) { return false; }
    // The system clipboard as a pasteboard, a new reference; null when it
    // cannot be reached.
    virtual TsPasteboard *getclipboard() { return nullptr; }

    // [SECTION] Drag source and the selection pasteboard
    // The bare screen runs no drags and has no selection pasteboard.

    // Runs a drag of [p_pasteboard] out of [p_window] with the drag actions
    // [p_allowed] (move 1, copy 2, link 4) and the image [p_image] (none:
    // null) at [p_offset]; returns when the drag has ended, with the action
    // the drop chose (0: none or cancelled). Drops on the engine's own
    // windows are handled meanwhile.
    virtual int32_t dodragdrop(TsPlatformWindow *p_window, TsPasteboard *p_pasteboard, uint32_t p_allowed,
                               TsObject *p_image, const TsPoint *p_offset)
    {
        return 0;
    }
    // Whether the screen has feature [p_feature]; the one asked for is
    // kTsUIDCFeatureSelectionPasteboard.
    virtual bool hasfeature(uint32_t p_feature) { return false; }

    // A new system printer, not yet initialised, owned by the caller: the
    // bare screen's is a null printer, whose jobs fail.
    virtual TsPrinter *createprinter();
    // The names of the system's printers, one a line, into [r_list]; the
    // bare screen knows none (the empty text). False when the text cannot
    // be made.
    virtual bool listprinters(TsStringRef &r_list);

    // A new script environment for [p_language] with one reference, or null
    // when the screen has none (the bare screen never has).
    virtual TsScriptEnvironment *createscriptenvironment(const char *p_language) { return nullptr; }
    // The selection pasteboard: whether the pasteboard last set is still
    // it; sets it ([p_pasteboard] null: gives it up), false when that fails;
    // reads it (a new reference, null when it cannot be reached).
    virtual bool ownsselection() { return false; }
    virtual bool setselection(TsPasteboard *p_pasteboard) { return false; }
    virtual TsPasteboard *getselection() { return nullptr; }

private:
    void freepending(uindex_t p_index);
    // Takes the record at [p_index] out of the queue without freeing it.
    void removepending(uindex_t p_index);
    TsPendingMessage &pendingat(uindex_t p_index) { return m_pending[m_pending_first + p_index]; }
    bool doaddmessage(TsObject *p_object, TsNameRef p_name, double p_time, uint32_t p_id, TsParameter *p_params);
    // Merges the records queued out of order since the last read into the
    // queue; nothing when there are none. The queue holds the same records
    // before and after, so readers that only look may settle it.
    void settlepending() const;
    void mergelate() const;
    // Frees the records still aside (there was no room to merge them) and
    // the side array.
    void freelate();
    TsMovingList *findmove(TsObject *p_object) const;
    // Takes [p_entry] out of the move list; with [p_head_to_previous] a head
    // entry hands the head to the entry before it.
    void unlinkmove(TsMovingList *p_entry, bool p_head_to_previous);
    void freemoves();

    // The queue is settled lazily (see settlepending), hence mutable.
    mutable TsPendingMessage *m_pending = nullptr; // owned, in order of time
    mutable uindex_t m_pending_first = 0; // where the live records begin
    mutable uindex_t m_npending = 0;
    mutable uindex_t m_pending_size = 0;
    // Records queued since the last read whose place lies deep inside the
    // queue, in the order they were queued; all of them came after every
    // record of m_pending.
    mutable TsPendingMessage *m_late = nullptr; // owned
    mutable uindex_t m_nlate = 0;
    mutable uindex_t m_late_size = 0;
    _TsRunloopAction *m_runloop_actions = nullptr; // owned, newest first
    uint32_t m_messageid = 0; // numbers handed out so far; never reset
    TsDLlist *m_moving = nullptr; // the move list, in the order the moves started; owned
    bool m_lockmoves = false;
    double m_locktime = 0.0; // when moves were locked
};

// The screen interface, created at start-up; null before. Main thread only.
extern TsUIDC *Tsscreen;

// Installs the screen's services for the floors below (the script floor's
// abort key, colours, lockMoves, wait and message queue; the objects'
// colour names, effect rate and nearest display), each answering for
// whatever screen Tsscreen holds: TsStartupInstallHooks calls it.
void TsUIDCInstallHooks();
// Installs the script floor's event wait (Tsscripthooks.wait), over
// whatever screen Tsscreen holds: X_init calls it once it has made the
// screen, since the wait's callers take a missing wait for "no screen yet".
void TsUIDCInstallWaitHook();

// One row of the named-colour table.
struct TsNamedColor
{
    const char *name;
    uint8_t red;
    uint8_t green;
    uint8_t blue;
};
constexpr uindex_t kTsNamedColorCount = 552;
// In ascending caseless order of the name.
extern const TsNamedColor kTsNamedColors[kTsNamedColorCount];

#endif
