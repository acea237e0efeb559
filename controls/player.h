// The player control: a movie or sound file (a path or a URL) played by a
// platform player inside a card, its frames drawn by the card's own drawing
// into the control's rectangle, with an optional controller bar of the
// engine's drawing along its bottom edge. The object, its record and media
// operations are player.cpp's, the property table player_properties.cpp's,
// the controller bar's geometry, pointer, keys and drawing player_draw.cpp's.

#ifndef TS_CONTROLS_PLAYER_H
#define TS_CONTROLS_PLAYER_H

#include "objects/control.h"
#include "objects/object_value_types.h"
#include "system/platform_player.h"

class TsObjectInputStream;
class TsObjectOutputStream;

// Bits of the object flags word that belong to players.
enum : uint32_t
{
    kTsPlayerFlagAlwaysBuffer = 0x00008000,
    kTsPlayerFlagDontRefresh = 0x00010000,
    kTsPlayerFlagShowController = 0x00020000,
    kTsPlayerFlagShowBadge = 0x00040000,
    kTsPlayerFlagLooping = 0x00080000,
    kTsPlayerFlagPlaySelection = 0x00100000,
    kTsPlayerFlagShowSelection = 0x00200000,
};

// The player's own use of the state word.
constexpr uint32_t kTsPlayerStatePrepared = 0x2000;
constexpr uint32_t kTsPlayerStatePaused = 0x8000;
constexpr uint32_t kTsPlayerStateTimeMessagePending = 0x40000;

// No selection end.
constexpr uint32_t kTsPlayerNoTime = 0xFFFFFFFF;
// The controller bar's height.
constexpr int32_t kTsPlayerControllerHeight = 26;

// The parts of the controller bar.
enum TsControllerPart : uint8_t
{
    kTsControllerPartNone = 0,
    kTsControllerPartVolumeButton = 1,
    kTsControllerPartVolumeBar = 2,
    kTsControllerPartVolumeWell = 3,
    kTsControllerPartVolumeSelector = 4,
    kTsControllerPartRateWell = 5,
    kTsControllerPartRateBar = 6,
    kTsControllerPartRateSelector = 7,
    kTsControllerPartPlay = 8,
    kTsControllerPartScrubBack = 9,
    kTsControllerPartScrubForward = 10,
    kTsControllerPartThumb = 11,
    kTsControllerPartWell = 12,
    kTsControllerPartSelectionStart = 13,
    kTsControllerPartSelectionFinish = 14,
    kTsControllerPartSelectedArea = 15,
    kTsControllerPartVolumeArea = 16,
    kTsControllerPartPlayedArea = 17,
    kTsControllerPartBufferedArea = 18,
};

// The pan, tilt and zoom limits: three minimum and maximum pairs.
struct TsPlayerConstraints
{
    float values[6];
};

struct TsPlayerCallback
{
    TsNameRef message;
    TsNameRef parameter;
    uint32_t time;
};

class TsPlayer : public TsControl
{
public:
    TsPlayer();
    TsPlayer(const TsPlayer &p_source);
    ~TsPlayer() override;

    // [SECTION] Object operations (player.cpp)

    uint32_t gettype() const override { return kTsObjectTypePlayer; }
    const char *gettypestring() const override;
    const TsPropertyTable *getpropertytable() const override { return &kPropertyTable; }
    TsControl *clone(bool p_attach, uint16_t p_position, bool p_invisible) override;
    // Prepares the movie and attaches it.
    void open() override;
    // The last close stops the movie and lets the platform player go.
    void close() override;
    // Stores the rectangle; the platform player gets the movie's part.
    void setrect(const TsRectangle &p_rect) override;
    void timer(TsNameRef p_name, TsParameter *p_params) override;

    IO_stat save(TsSystemFileHandle *p_handle, uint32_t p_part, bool p_force_ext) override;
    IO_stat load(TsSystemFileHandle *p_handle, uint32_t p_version) override;
    IO_stat extendedsave(TsObjectOutputStream &p_stream, uint32_t p_part) override;
    IO_stat extendedload(TsObjectInputStream &p_stream, uint32_t p_version, uint32_t p_remaining) override;

    // [SECTION] Pointer and keys (player_draw.cpp)

    bool kdown(TsStringRef p_text, uint32_t p_key) override;
    bool kup(TsStringRef p_text, uint32_t p_key) override { return false; }
    bool mfocus(int32_t p_x, int32_t p_y) override;
    void munfocus() override;
    bool mdown(uint16_t p_which) override;
    bool mup(uint16_t p_which, bool p_release) override;
    bool doubledown(uint16_t p_which) override;
    bool doubleup(uint16_t p_which) override;

    // [SECTION] Drawing (player_draw.cpp)

    void draw(TsContext *p_context, const TsRectangle &p_dirty, bool p_isoffscreen, bool p_isexternal) override;

    // [SECTION] Preparing and the movie's size (player.cpp)

    // Loads the movie into the platform player (made when there is none);
    // false when the player is not open or the movie could not be loaded
    // ("could not create movie reference" in the result).
    bool prepare();
    // Fits the control to the movie's natural size [p_size] (scaled); the
    // movie's rectangle.
    TsRectangle resize(const TsRectangle &p_size);
    // The rectangle less the border; its bottom 26 rows are the controller.
    TsRectangle getactiverect() const;
    TsRectangle getcontrollerrect() const;
    // The rectangle the movie shows in: the active one less the controller.
    TsRectangle getmovierect() const;
    bool hasmovie() const;
    bool isprepared() const { return getstate(kTsPlayerStatePrepared) != 0; }
    TsPlatformPlayerRef getplatformplayer() const { return m_platform_player; }

    // [SECTION] Media operations (player.cpp)

    uint32_t getduration();
    uint32_t gettimescale();
    uint32_t getmoviecurtime();
    uint32_t getmovieloadedtime();
    void setcurtime(uint32_t p_time, bool p_notify);
    void setselection(bool p_notify);
    void setlooping(bool p_on);
    void setplayrate();
    void updateplayrate(double p_rate);
    double getplayrate() const;
    void playselection(bool p_on);
    void editmovie(bool p_on);
    bool ispaused();
    uint16_t getloudness();
    // The player's loudness becomes [p_loudness] (0 .. 100); setloudness
    // gives it to the movie.
    void updateloudness(uint16_t p_loudness) { m_loudness = p_loudness; }
    void setloudness();
    bool playstart();
    bool playpause(bool p_pause);
    void playstepforward();
    void playstepback();
    // Stops and unprepares; a disposable player is deleted by it, and its
    // caller must not touch it afterwards. True when it was prepared.
    bool playstop();
    void shift_play();
    // Replaces [r_tracks] with the track list (id, media type, offset and
    // duration a line); an unprepared player leaves it as it was. False
    // only when memory runs out.
    [[nodiscard]] bool gettracks(TsStringRef &r_tracks);
    uint16_t gettrackcount();
    void getenabledtracks(uindex_t &r_count, uint32_t *&r_ids);
    bool setenabledtracks(TsStringRef p_text);
    uint32_t getmediatypes();
    TsRectangle getpreferredrect();
    void showcontroller(bool p_show);
    void syncbuffering(TsContext *p_context);
    void redrawcontroller();
    void setcallbacks(TsStringRef p_text);
    void SynchronizeUserCallbacks();
    void markerchanged(uint32_t p_time);
    void currenttimechanged();
    void moviefinished();
    // A temporary player the execution layer made to play a clip: it plays
    // [p_file] (when [p_temporary], a file deleted at the end) and deletes
    // itself when it stops.
    void setfilename(TsStringRef p_file, bool p_temporary);
    void freetmp();
    bool isdisposable() const { return m_disposable; }
    // A temporary clip player that has not yet stopped: stopped ones wait
    // for the main loop to delete them and count as gone.
    bool isclipplayer() const { return m_disposable && !m_destroying && isprepared(); }
    void setscale(double p_scale) { m_scale = p_scale; }

    // [SECTION] The controller bar (player_draw.cpp)

    TsRectangle getcontrollerpartrect(const TsRectangle &p_controller, TsControllerPart p_part);
    TsControllerPart hittestcontroller(int32_t p_x, int32_t p_y);

    // [SECTION] Property accessors (player_properties.cpp)

    void GetFileName(TsExecContext &ctxt, TsStringRef &r_name);
    void SetFileName(TsExecContext &ctxt, TsStringRef p_name);
    void GetDontRefresh(TsExecContext &ctxt, bool &r_value);
    void SetDontRefresh(TsExecContext &ctxt, bool p_value);
    void GetCurrentTime(TsExecContext &ctxt, uint32_t &r_time);
    void SetCurrentTime(TsExecContext &ctxt, uint32_t p_time);
    void GetLoadedTime(TsExecContext &ctxt, uint32_t &r_time);
    void GetDuration(TsExecContext &ctxt, uint32_t &r_duration);
    void GetLooping(TsExecContext &ctxt, bool &r_value);
    void SetLooping(TsExecContext &ctxt, bool p_value);
    void GetPaused(TsExecContext &ctxt, bool &r_value);
    void SetPaused(TsExecContext &ctxt, bool p_value);
    void GetAlwaysBuffer(TsExecContext &ctxt, bool &r_value);
    void SetAlwaysBuffer(TsExecContext &ctxt, bool p_value);
    void GetPlayRate(TsExecContext &ctxt, double &r_rate);
    void SetPlayRate(TsExecContext &ctxt, double p_rate);
    void GetStartTime(TsExecContext &ctxt, uint32_t *&r_time);
    void SetStartTime(TsExecContext &ctxt, uint32_t *p_time);
    void GetEndTime(TsExecContext &ctxt, uint32_t *&r_time);
    void SetEndTime(TsExecContext &ctxt, uint32_t *p_time);
    void GetShowBadge(TsExecContext &ctxt, bool &r_value);
    void SetShowBadge(TsExecContext &ctxt, bool p_value);
    void GetShowController(TsExecContext &ctxt, bool &r_value);
    void SetShowController(TsExecContext &ctxt, bool p_value);
    void GetPlaySelection(TsExecContext &ctxt, bool &r_value);
    void SetPlaySelection(TsExecContext &ctxt, bool p_value);
    void GetShowSelection(TsExecContext &ctxt, bool &r_value);
    void SetShowSelection(TsExecContext &ctxt, bool p_value);
    void GetCallbacks(TsExecContext &ctxt, TsStringRef &r_callbacks);
    void SetCallbacks(TsExecContext &ctxt, TsStringRef p_callbacks);
    void GetMovieControllerId(TsExecContext &ctxt, int32_t &r_id);
    void SetMovieControllerId(TsExecContext &ctxt, int32_t p_id);
    void GetMediaTypes(TsExecContext &ctxt, uint32_t &r_types);
    void GetCurrentNode(TsExecContext &ctxt, uint32_t &r_node);
    void SetCurrentNode(TsExecContext &ctxt, uint32_t p_node);
    void GetPan(TsExecContext &ctxt, double &r_pan);
    void SetPan(TsExecContext &ctxt, double p_pan);
    void GetTilt(TsExecContext &ctxt, double &r_tilt);
    void SetTilt(TsExecContext &ctxt, double p_tilt);
    void GetZoom(TsExecContext &ctxt, double &r_zoom);
    void SetZoom(TsExecContext &ctxt, double p_zoom);
    void GetTracks(TsExecContext &ctxt, TsStringRef &r_tracks);
    void GetTrackCount(TsExecContext &ctxt, uint32_t &r_count);
    void GetNodes(TsExecContext &ctxt, TsStringRef &r_nodes);
    void GetHotSpots(TsExecContext &ctxt, TsStringRef &r_spots);
    void GetConstraints(TsExecContext &ctxt, TsPlayerConstraints &r_constraints);
    void GetEnabledTracks(TsExecContext &ctxt, uindex_t &r_count, uint32_t *&r_tracks);
    void GetPlayLoudness(TsExecContext &ctxt, uint32_t &r_loudness);
    void SetPlayLoudness(TsExecContext &ctxt, uint32_t p_loudness);
    void GetTimeScale(TsExecContext &ctxt, uint32_t &r_scale);
    void GetFormattedHeight(TsExecContext &ctxt, int32_t &r_height);
    void GetFormattedWidth(TsExecContext &ctxt, int32_t &r_width);
    void GetStatus(TsExecContext &ctxt, int32_t &r_status);
    void GetPlayerForeColor(TsExecContext &ctxt, TsInterfaceNamedColor &r_color);
    void SetPlayerForeColor(TsExecContext &ctxt, const TsInterfaceNamedColor &p_color);
    void GetPlayerHiliteColor(TsExecContext &ctxt, TsInterfaceNamedColor &r_color);
    void SetPlayerHiliteColor(TsExecContext &ctxt, const TsInterfaceNamedColor &p_color);
    void SetShowBorder(TsExecContext &ctxt, bool p_value) override;
    void SetBorderWidth(TsExecContext &ctxt, uint32_t p_width) override;
    void SetVisible(TsExecContext &ctxt, uint32_t p_part, bool p_value) override;
    void SetInvisible(TsExecContext &ctxt, uint32_t p_part, bool p_value) override;

    static const TsPropertyInfo kProperties[];
    static const TsPropertyTable kPropertyTable;
    static const TsExecSetTypeInfo kMediaTypesTypeInfo;
    static const TsExecEnumTypeInfo kStatusTypeInfo;
    static const TsExecCustomTypeInfo kConstraintsTypeInfo;

    // [SECTION] Fields the drawing and the bar read

    uint32_t getstarttime() const { return m_starttime; }
    uint32_t getendtime() const { return m_endtime; }
    double getrate() const { return m_rate; }
    TsStringRef getfilename() const { return m_filename; }
    const TsColor &getcontrollerbackcolor() const { return m_controllerbackcolor; }
    const TsColor &getcontrollermaincolor() const { return m_controllermaincolor; }
    bool isvolumepopupopen() const { return m_volume_popup_open; }

    // [SECTION] The pop-ups (player_draw.cpp)

    // A pop-up of this player closed: the volume button shows it.
    void popupclosed();
    // The press that closed the volume pop-up was on the volume button:
    // that press does not open it again.
    void notevolumepopupclosedbypress() { m_volume_press_closed = true; }
    TsPlayer *getnextplayer() const { return m_listnext; }

    // The head of the list of every player.
    static TsPlayer *players;

private:
    void freecallbacks();
    void logframecounts();
    void attachplayer();
    void detachplayer();
    // Passes the movie's rectangle to the platform player.
    void sendrect();
    // Counts a playing movie as work to come, so that a run without a
    // user interface waits for its messages; and ends the count.
    void keepalive(bool p_playing);
    // Sends [p_message] through timer, as the movie's own messages go.
    void sendplayermessage(TsNameRef p_message);
    // A temporary clip player's end: off its card, deleted by the main
    // loop.
    void dispose();

    // The controller bar (player_draw.cpp).
    void handle_mdown(uint16_t p_which);
    void handle_shift_mdown(uint16_t p_which);
    void handle_mup(uint16_t p_which);
    void handle_mstilldown();
    void drawcontroller(TsContext *p_context);
    // Point [p_x], [p_y] on the well, as a movie time.
    uint32_t welltime(int32_t p_x);

    TsStringRef m_filename;  // owned
    TsStringRef m_callbacks; // owned
    TsPlayerCallback *m_callbacklist;
    uint32_t m_callbackcount;
    TsPlatformPlayerRef m_platform_player;
    TsPlayer *m_listnext;
    double m_scale;
    double m_rate;
    uint32_t m_starttime;
    uint32_t m_endtime;
    uint32_t m_lasttime;
    TsColor m_controllerbackcolor;
    TsColor m_controllermaincolor;
    TsColor m_controllerforecolor;
    uint16_t m_formattedwidth;
    uint16_t m_formattedheight;
    uint16_t m_loudness;
    TsControllerPart m_grabbedpart;
    bool m_disposable;
    bool m_tempfile;
    bool m_paused_before_scrub;
    bool m_pointer_in_part;
    bool m_volume_popup_open;
    bool m_volume_press_closed; // the press being handled closed the volume pop-up
    bool m_scrub_back_down;
    bool m_scrub_forward_down;
    bool m_extending_selection;
    bool m_attached;
    bool m_attach_pending;
    bool m_keeping_alive;
    bool m_destroying;
    bool m_closing; // the last close is stopping the movie
};

// A new player, for the objects floor's factory.
TsControl *TsPlayerCreateControl();
// Routes the platform players' events to their players on the main thread;
// at start-up.
void TsPlayerInstallHooks();

#endif
