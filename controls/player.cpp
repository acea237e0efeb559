// The player control: its fields and copies, the list of every player,
// opening and closing, preparing the movie and fitting the control to it,
// the media operations over the platform player, the callbacks text and its
// markers, the platform player's events and the player's record (tag 23).

#include "controls/player.h"
#include "controls/player_popups.h"

#include "objects/card.h"
#include "objects/names.h"
#include "objects/object_globals.h"
#include "objects/stack.h"
#include "objects/stack_file_io.h"
#include "objects/stack_list.h"
#include "script/number_format.h"
#include "script/parameter.h"
#include "script/variable.h"
#include "startup/interface_globals.h"
#include "startup/notify.h"
#include "startup/uidc.h"
#include "system/system.h"

#include <cctype>
#include <cstdio>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <new>
#include <vector>

// Runs a movie inside a control by driving a platform player, which open() creates through
// prepare() and then attaches, and which the last close() releases. Playback calls change the
// platform player first and then bring the paused state, the script messages and the controller
// strip into line. Events come back through OnPlayerEvent() and DeliverEvent(), which search this
// list for the control that still holds the platform player. Both constructors push onto the head
// of the list and the destructor unlinks, so it holds the players that are alive.
TsPlayer *TsPlayer::players = nullptr;

namespace
{
constexpr uint8_t kPlayerRecordTag = 23;
// From this version on the two strings of the record use the Unicode form. save() tests the
// version being written and load() the version being read, so the two must agree on this limit.
constexpr uint32_t kVersionUnicode = 7000;

// The rate as the record holds it: a fraction of ten in 32 bits.
int32_t RateToRecord(double p_rate)
{
    // Rate 1.0 becomes 214748364 and 10.0 becomes 2147483647. The fraction is cut off, so a rate
    // read back by load() can differ very slightly from the one saved.
    double t_value = p_rate / 10.0 * 2147483647.0;
    // The negated comparison also catches not-a-number, which fails every ordering test; it is
    // stored as 0, and other values here as INT32_MIN. Converting an out-of-range double to
    // int32_t would be undefined.
    if (!(t_value > -2147483648.0))
        return t_value != t_value ? 0 : INT32_MIN;
    if (t_value > 2147483647.0)
        return INT32_MAX;
    return int32_t(t_value);
}

bool IsSpace(char p_char)
{
    // The cast matters: bytes of multi-byte UTF-8 characters can be negative as char, and
    // isspace() is undefined for such values.
    return isspace(static_cast<unsigned char>(p_char)) != 0;
}

bool HasUrlScheme(TsStringRef p_name)
{
    static const char *const kSchemes[] = {"https:", "http:", "ftp:", "file:", "rtsp:"};
    for (const char *t_scheme : kSchemes)
    {
        TsStringRef t_prefix = nullptr;
        if (!TsStringCreateWithCString(t_scheme, t_prefix))
            continue;
        bool t_match = TsStringBeginsWith(p_name, t_prefix, kTsUnicodeCompareOptionCaseless);
        TsValueRelease(t_prefix);
        if (t_match)
            return true;
    }
    return false;
}

void SetResult(const char *p_text)
{
    // A result short of memory stays empty: the failure it names still happened.
    if (Tsresult != nullptr)
        (void)Tsresult->sets(reinterpret_cast<const char_t *>(p_text), uindex_t(strlen(p_text)));
}

TsStack *StackOf(TsObject *p_object)
{
    return TsStackFromObject(p_object->getstack());
}
} // namespace

// [SECTION] Lifetime

TsPlayer::TsPlayer()
    : m_filename(TsValueRetain(kTsEmptyString)), m_callbacks(TsValueRetain(kTsEmptyString)), m_callbacklist(nullptr),
      m_callbackcount(0), m_platform_player(nullptr), m_listnext(nullptr), m_scale(1.0), m_rate(1.0),
      m_starttime(kTsPlayerNoTime), m_endtime(kTsPlayerNoTime), m_lasttime(0), m_formattedwidth(0),
      m_formattedheight(0), m_loudness(100), m_grabbedpart(kTsControllerPartNone), m_disposable(false),
      m_tempfile(false), m_paused_before_scrub(true), m_pointer_in_part(false), m_volume_popup_open(false),
      m_volume_press_closed(false), m_scrub_back_down(false), m_scrub_forward_down(false),
      m_extending_selection(false), m_attached(false), m_attach_pending(false), m_keeping_alive(false), m_destroying(false), m_closing(false)
{
    m_controllerbackcolor = TsColor{0, 0x2222, 0x2222, 0x2222, 0};
    m_controllermaincolor = TsColor{0, 0xA8A8, 0x0101, 0xFFFF, 0};
    m_controllerforecolor = TsColor{0, 0x2B2B, 0x2B2B, 0x2B2B, 0};
    m_flags |= kTsObjectFlagTraversalOn;
    m_rect.width = 128;
    m_rect.height = 128;
    m_listnext = players;
    players = this;
}

TsPlayer::TsPlayer(const TsPlayer &p_source)
    : TsControl(p_source), m_filename(TsValueRetain(p_source.m_filename)),
      m_callbacks(TsValueRetain(p_source.m_callbacks)), m_callbacklist(nullptr), m_callbackcount(0),
      m_platform_player(nullptr), m_listnext(nullptr), m_scale(1.0), m_rate(p_source.m_rate),
      m_starttime(p_source.m_starttime), m_endtime(p_source.m_endtime), m_lasttime(p_source.m_lasttime),
      m_controllerbackcolor(p_source.m_controllerbackcolor), m_controllermaincolor(p_source.m_controllermaincolor),
      m_controllerforecolor(p_source.m_controllerforecolor), m_formattedwidth(0), m_formattedheight(0),
      m_loudness(p_source.m_loudness), m_grabbedpart(kTsControllerPartNone), m_disposable(false), m_tempfile(false),
      m_paused_before_scrub(true), m_pointer_in_part(false), m_volume_popup_open(false), m_volume_press_closed(false),
      m_scrub_back_down(false),
      m_scrub_forward_down(false), m_extending_selection(false), m_attached(false), m_attach_pending(false),
      m_keeping_alive(false), m_destroying(false), m_closing(false)
{
    // A copy is not prepared, whatever the source was.
    m_state &= ~(kTsPlayerStatePrepared | kTsPlayerStatePaused | kTsPlayerStateTimeMessagePending);
    // The copy has to link itself just as a new player does, or events for its platform player
    // would find no owner.
    m_listnext = players;
    players = this;
}

TsPlayer::~TsPlayer()
{
    // The stops below must not delete this player a second time.
    m_destroying = true;
    // A player may be open more than once. The close that brings the count to zero also stops
    // playback and lets the platform player go.
    while (getopencount() != 0)
        close();
    playstop();
    keepalive(false);
    // Messages still queued refer to this object, so they are cancelled before it is gone.
    if (Tsscreen != nullptr)
        Tsscreen->cancelmessageobject(this);
    // Walks the links rather than the nodes, so the head and a middle entry are unlinked by the
    // same assignment.
    for (TsPlayer **t_link = &players; *t_link != nullptr; t_link = &(*t_link)->m_listnext)
        if (*t_link == this)
        {
            *t_link = m_listnext;
            break;
        }
    // The pop-ups serve players: one serving this one lets it go, and the
    // last player takes them with it.
    TsPlayerPopupsForget(this, players == nullptr);
    // Must come before the release, because the counts are read from the platform player. If
    // close() already released it the pointer is null and no second line is written.
    logframecounts();
    TsPlatformPlayerRelease(m_platform_player);
    m_platform_player = nullptr;
    TsValueRelease(m_filename);
    TsValueRelease(m_callbacks);
    freecallbacks();
}

const char *TsPlayer::gettypestring() const
{
    return Tsplayerstring;
}

// The copy shares the source's strings but has no platform player; it gets its own when it is
// opened. Without p_attach it is returned belonging to no card.
TsControl *TsPlayer::clone(bool p_attach, uint16_t p_position, bool p_invisible)
{
    TsPlayer *t_copy = new TsPlayer(*this);
    if (t_copy != nullptr && p_attach)
        t_copy->attach(p_position, p_invisible);
    return t_copy;
}

TsControl *TsPlayerCreateControl()
{
    return new TsPlayer();
}

// Entries up to m_callbackcount own their two names, so the count must include finished entries
// only. The list is left null and empty, which lets this be called again.
void TsPlayer::freecallbacks()
{
    for (uint32_t i = 0; i < m_callbackcount; i++)
    {
        TsValueRelease(m_callbacklist[i].message);
        TsValueRelease(m_callbacklist[i].parameter);
    }
    delete[] m_callbacklist;
    m_callbacklist = nullptr;
    m_callbackcount = 0;
}

// [SECTION] Opening, closing and the window

void TsPlayer::open()
{
    // The order is needed: prepare() refuses while the open count is zero, and attachplayer() acts
    // only on the pending mark that prepare() leaves.
    TsControl::open();
    prepare();
    attachplayer();
}

void TsPlayer::close()
{
    // The base class lowers the open count first. With two opens, the first close leaves the movie
    // playing and the second one stops and releases it.
    TsControl::close();
    if (getopencount() == 0)
    {
        // Tells playstop() that the card is in the middle of closing its controls, so a disposable
        // player is removed by a later message and not at once.
        m_closing = true;
        playstop();
        m_closing = false;
    }
    TsPlayerPopupsClose(this);
    m_volume_popup_open = false;
    if (m_platform_player != nullptr && getopencount() == 0)
    {
        // Often a repeat, since playstop() has already detached a prepared player; a player that
        // was never fully prepared gets past that method early and is cleaned up here. The
        // keepalive(false) below covers the same case.
        detachplayer();
        logframecounts();
        TsPlatformPlayerRelease(m_platform_player);
        m_platform_player = nullptr;
        keepalive(false);
    }
}

// Acts once per pending mark, so repeated calls do not attach twice.
void TsPlayer::attachplayer()
{
    if (m_platform_player == nullptr || !m_attach_pending || m_attached)
        return;
    TsStack *t_stack = StackOf(this);
    // The host is the window of the stack, or this object itself when there is no stack.
    TsPlatformAttachPlayer(m_platform_player, t_stack != nullptr ? static_cast<void *>(t_stack->getwindow()) : this);
    m_attached = true;
    m_attach_pending = false;
}

void TsPlayer::detachplayer()
{
    if (m_platform_player != nullptr && m_attached)
        TsPlatformDetachPlayer(m_platform_player);
    // Cleared even without a platform player, so the mark cannot outlive what it describes.
    m_attached = false;
}

// The benchmarks read how many frames a movie decoded and how many the
// card drew: with the setting TS_PLAYER_FRAME_COUNTS naming a file, each
// player adds a line "decoded drawn" to it when it lets its movie go.
void TsPlayer::logframecounts()
{
    const char *t_path = getenv("TS_PLAYER_FRAME_COUNTS");
    if (m_platform_player == nullptr || t_path == nullptr || *t_path == '\0')
        return;
    uint64_t t_decoded = 0, t_shown = 0;
    TsPlatformGetPlayerFrameCounts(m_platform_player, t_decoded, t_shown);
    FILE *t_file = fopen(t_path, "a");
    if (t_file == nullptr)
        return;
    fprintf(t_file, "%llu %llu\n", static_cast<unsigned long long>(t_decoded), static_cast<unsigned long long>(t_shown));
    fclose(t_file);
}

// [SECTION] Geometry

TsRectangle TsPlayer::getactiverect() const
{
    TsRectangle t_rect = m_rect;
    if ((m_flags & kTsObjectFlagShowBorder) != 0)
    {
        int32_t t_border = m_border_width;
        int32_t t_width = int32_t(t_rect.width) - 2 * t_border;
        int32_t t_height = int32_t(t_rect.height) - 2 * t_border;
        t_rect.x = int16_t(t_rect.x + t_border);
        t_rect.y = int16_t(t_rect.y + t_border);
        t_rect.width = uint16_t(t_width > 0 ? t_width : 0);
        t_rect.height = uint16_t(t_height > 0 ? t_height : 0);
    }
    return t_rect;
}

// The strip lies along the bottom of the content area, inside the border. Its height is fixed and
// does not shrink with the control.
TsRectangle TsPlayer::getcontrollerrect() const
{
    TsRectangle t_content = getactiverect();
    return TsRectangle{t_content.x, int16_t(t_content.y + int32_t(t_content.height) - kTsPlayerControllerHeight),
                       t_content.width, uint16_t(kTsPlayerControllerHeight)};
}

// What remains of the content above the controller strip. A control shorter than the strip leaves
// a movie height of 0.
TsRectangle TsPlayer::getmovierect() const
{
    TsRectangle t_rect = getactiverect();
    if ((m_flags & kTsPlayerFlagShowController) != 0)
        t_rect.height = uint16_t(t_rect.height > kTsPlayerControllerHeight ? t_rect.height - kTsPlayerControllerHeight : 0);
    return t_rect;
}

// Both tests are needed: prepare() creates the platform player before it looks at the name, so one
// can exist with nothing loaded.
bool TsPlayer::hasmovie() const
{
    return m_platform_player != nullptr && m_filename != nullptr && !TsStringIsEmpty(m_filename);
}

void TsPlayer::sendrect()
{
    if (m_platform_player == nullptr)
        return;
    TsRectangle t_rect = getmovierect();
    TsPlatformSetPlayerProperty(m_platform_player, kTsPlatformPlayerPropertyRect, 7, &t_rect);
}

// The platform player has its own rectangle, so each change of place or size made here must be
// passed on. Nothing is redrawn.
void TsPlayer::setrect(const TsRectangle &p_rect)
{
    m_rect = p_rect;
    sendrect();
}

// Fits the control to a movie of p_size times the scale, keeping its centre, and returns the
// content rectangle without the border. An old x of 100 with width 128 and a movie 320 wide puts
// the new x at 100 + 64 - 160 = 4. The platform player is not told; callers do that through
// sendrect() or setrect().
TsRectangle TsPlayer::resize(const TsRectangle &p_size)
{
    m_formattedwidth = p_size.width;
    m_formattedheight = p_size.height;
    TsRectangle t_old = m_rect;
    TsRectangle t_result;
    // A locked control keeps its rectangle, but the movie's own size has already been noted above
    // for getpreferredrect().
    if ((m_flags & kTsObjectFlagLockLocation) != 0)
        return getactiverect();
    // A movie without height, such as sound alone, keeps the old width and place and becomes as
    // high as the controller strip.
    if (p_size.height == 0)
    {
        m_rect.height = uint16_t(kTsPlayerControllerHeight);
        t_result = m_rect;
    }
    else
    {
        int32_t t_width = int32_t(p_size.width * m_scale);
        int32_t t_height = int32_t(p_size.height * m_scale);
        if ((m_flags & kTsPlayerFlagShowController) != 0)
            t_height += kTsPlayerControllerHeight;
        // Rectangles hold 16-bit places, so a large scale is stopped at 32767 before the casts.
        t_width = t_width < 0 ? 0 : (t_width > 32767 ? 32767 : t_width);
        t_height = t_height < 0 ? 0 : (t_height > 32767 ? 32767 : t_height);
        t_result.width = uint16_t(t_width);
        t_result.height = uint16_t(t_height);
        t_result.x = int16_t(t_old.x + t_old.width / 2 - (t_width & ~1) / 2);
        t_result.y = int16_t(t_old.y + t_old.height / 2 - (t_height & ~1) / 2);
        m_rect = t_result;
        // The border is added around the result only after t_result was taken, which is why
        // setenabledtracks() has to add it again to what it gets back.
        if ((m_flags & kTsObjectFlagShowBorder) != 0)
        {
            m_rect.x = int16_t(m_rect.x - m_border_width);
            m_rect.y = int16_t(m_rect.y - m_border_width);
            m_rect.width = uint16_t(m_rect.width + 2 * m_border_width);
            m_rect.height = uint16_t(m_rect.height + 2 * m_border_width);
        }
    }
    // The old rectangle is passed along so the area the control leaves can be repainted too. A
    // closed control has nothing on screen to update.
    if (memcmp(&t_old, &m_rect, sizeof(TsRectangle)) != 0 && getopencount() != 0)
        layer_rectchanged(t_old, true);
    return t_result;
}

// [SECTION] Preparing

bool TsPlayer::prepare()
{
    // Only a full preparation sets the mark again. When the player is already prepared this leaves
    // it clear, so playstart() sets it itself if an attachment is needed.
    m_attach_pending = false;
    if (isprepared())
        return true;
    if (getopencount() == 0)
        return false;
    if (m_platform_player == nullptr && !TsPlatformCreatePlayer(m_platform_player))
    {
        m_platform_player = nullptr;
        return false;
    }
    TsStringRef t_name = m_filename != nullptr ? m_filename : kTsEmptyString;
    TsPlatformSetPlayerProperty(m_platform_player,
                                HasUrlScheme(t_name) ? kTsPlatformPlayerPropertyURL : kTsPlatformPlayerPropertyFilename,
                                9, &t_name);
    // An empty name is no failure, yet the player is not marked prepared; callers that need a
    // movie must test the name or isprepared().
    if (TsStringIsEmpty(t_name))
        return true;

    TsRectangle t_size = {0, 0, 0, 0};
    TsPlatformGetPlayerProperty(m_platform_player, kTsPlatformPlayerPropertyMovieRect, 7, &t_size);
    // Both sizes zero is taken as a movie that did not load. A zero height alone goes on, and
    // resize() treats it separately.
    if (t_size.width == 0 && t_size.height == 0)
    {
        SetResult("could not create movie reference");
        return false;
    }
    // resize() changes only the control's own rectangle, so sendrect() must follow it to place the
    // movie.
    resize(t_size);
    sendrect();

    // Restores the last known position. A time given to setcurtime() before there was a movie
    // takes effect here.
    TsPlatformSetPlayerProperty(m_platform_player, kTsPlatformPlayerPropertyCurrentTime, 4, &m_lasttime);
    bool t_flag = (m_flags & kTsPlayerFlagLooping) != 0;
    TsPlatformSetPlayerProperty(m_platform_player, kTsPlatformPlayerPropertyLoop, 1, &t_flag);
    t_flag = (m_flags & kTsPlayerFlagShowSelection) != 0;
    TsPlatformSetPlayerProperty(m_platform_player, kTsPlatformPlayerPropertyEditable, 1, &t_flag);
    // A prepared movie starts at rest, so the rate is zeroed to match the paused state set at the
    // end. setselection(false) then passes on the stored selection without telling the script.
    m_rate = 0.0;
    setselection(false);
    t_flag = (m_flags & kTsPlayerFlagPlaySelection) != 0;
    TsPlatformSetPlayerProperty(m_platform_player, kTsPlatformPlayerPropertyPlaySelection, 1, &t_flag);
    SynchronizeUserCallbacks();
    t_flag = (m_flags & kTsPlayerFlagAlwaysBuffer) != 0;
    TsPlatformSetPlayerProperty(m_platform_player, kTsPlatformPlayerPropertyOffscreen, 1, &t_flag);
    t_flag = (m_flags & kTsObjectFlagVisible) != 0;
    TsPlatformSetPlayerProperty(m_platform_player, kTsPlatformPlayerPropertyVisible, 1, &t_flag);

    // The movie has changed, so an earlier attachment is dropped and a new one marked as due;
    // open() or playstart() carries it out.
    detachplayer();
    m_attach_pending = true;
    layer_redrawall();
    // Works before the prepared state is set because setloudness() also accepts a player that
    // merely has a movie.
    setloudness();

    // The result is cleared before the load error is asked for, so an old message cannot be taken
    // for this movie's. With a load error the result is set, but the player still becomes prepared
    // and the method returns true.
    if (Tsresult != nullptr)
        Tsresult->clear();
    bool t_error = false;
    TsPlatformGetPlayerProperty(m_platform_player, kTsPlatformPlayerPropertyLoadError, 1, &t_error);
    if (t_error)
        SetResult("could not create movie reference");
    setstate(true, kTsPlayerStatePrepared | kTsPlayerStatePaused);
    return true;
}

// Marks the player as made for one clip: playstop() will then remove it, and save() writes no
// record for it. With p_temporary the file itself is deleted by freetmp() when playing stops.
void TsPlayer::setfilename(TsStringRef p_file, bool p_temporary)
{
    TsValueRelease(m_filename);
    m_filename = TsValueRetain(p_file != nullptr ? p_file : kTsEmptyString);
    m_tempfile = p_temporary;
    m_disposable = true;
}

void TsPlayer::freetmp()
{
    if (!m_tempfile)
        return;
    if (m_filename != nullptr)
        (void)TsS_unlink(m_filename); // a temporary file already gone is what is wanted
    // The name goes with the file, so hasmovie() is false from here on; clearing the mark keeps a
    // later call from unlinking again.
    TsValueRelease(m_filename);
    m_filename = TsValueRetain(kTsEmptyString);
    m_tempfile = false;
}

// [SECTION] Times and the selection

uint32_t TsPlayer::getduration()
{
    uint32_t t_value = 0;
    if (hasmovie())
        TsPlatformGetPlayerProperty(m_platform_player, kTsPlatformPlayerPropertyDuration, 4, &t_value);
    return t_value;
}

// Gives 0 without a movie, so a caller that divides by it must allow for that.
uint32_t TsPlayer::gettimescale()
{
    uint32_t t_value = 0;
    if (hasmovie())
        TsPlatformGetPlayerProperty(m_platform_player, kTsPlatformPlayerPropertyTimescale, 4, &t_value);
    return t_value;
}

uint32_t TsPlayer::getmoviecurtime()
{
    uint32_t t_value = 0;
    if (hasmovie())
        TsPlatformGetPlayerProperty(m_platform_player, kTsPlatformPlayerPropertyCurrentTime, 4, &t_value);
    return t_value;
}

uint32_t TsPlayer::getmovieloadedtime()
{
    uint32_t t_value = 0;
    if (hasmovie())
        TsPlatformGetPlayerProperty(m_platform_player, kTsPlatformPlayerPropertyLoadedTime, 4, &t_value);
    return t_value;
}

void TsPlayer::setcurtime(uint32_t p_time, bool p_notify)
{
    // Stored even without a movie, so that prepare() can start from this time later.
    m_lasttime = p_time;
    if (!hasmovie())
        return;
    TsPlatformSetPlayerProperty(m_platform_player, kTsPlatformPlayerPropertyCurrentTime, 4, &p_time);
    if (p_notify)
        currenttimechanged();
}

void TsPlayer::setselection(bool p_notify)
{
    if (!hasmovie())
        return;
    uint32_t t_start = 0, t_finish = 0;
    TsPlatformGetPlayerProperty(m_platform_player, kTsPlatformPlayerPropertyStartTime, 4, &t_start);
    TsPlatformGetPlayerProperty(m_platform_player, kTsPlatformPlayerPropertyFinishTime, 4, &t_finish);
    // A selection needs both ends; if either is missing the platform player gets 0 to 0.
    bool t_none = m_starttime == kTsPlayerNoTime || m_endtime == kTsPlayerNoTime;
    uint32_t t_new_start = t_none ? 0 : m_starttime;
    uint32_t t_new_finish = t_none ? 0 : m_endtime;
    // Comparing with what the platform player already has keeps an unchanged selection from
    // sending a message or redrawing.
    if (t_start != t_new_start || t_finish != t_new_finish)
    {
        // The finish first, then the start: the platform keeps the start
        // at or before the finish.
        uint32_t t_zero = 0;
        // The start goes to 0 first so that the old start cannot get in the way of the new finish.
        // Going from 100..200 to 10..50, a finish of 50 would otherwise lie before the start of
        // 100.
        TsPlatformSetPlayerProperty(m_platform_player, kTsPlatformPlayerPropertyStartTime, 4, &t_zero);
        TsPlatformSetPlayerProperty(m_platform_player, kTsPlatformPlayerPropertyFinishTime, 4, &t_new_finish);
        TsPlatformSetPlayerProperty(m_platform_player, kTsPlatformPlayerPropertyStartTime, 4, &t_new_start);
        if (p_notify)
            sendplayermessage(TsM_selection_changed);
        redrawcontroller();
    }
    // While a selection is being extended playback has to run past its end, so the play-selection
    // setting is left as playpause() put it.
    if (!m_extending_selection)
        playselection((m_flags & kTsPlayerFlagPlaySelection) != 0);
}

// Changes the platform player alone and not the object's flag; prepare() sets the property again
// from the flag. editmovie() and setlooping() work the same way.
void TsPlayer::playselection(bool p_on)
{
    if (hasmovie())
        TsPlatformSetPlayerProperty(m_platform_player, kTsPlatformPlayerPropertyPlaySelection, 1, &p_on);
}

void TsPlayer::editmovie(bool p_on)
{
    if (hasmovie())
        TsPlatformSetPlayerProperty(m_platform_player, kTsPlatformPlayerPropertyEditable, 1, &p_on);
}

void TsPlayer::setlooping(bool p_on)
{
    if (hasmovie())
        TsPlatformSetPlayerProperty(m_platform_player, kTsPlatformPlayerPropertyLoop, 1, &p_on);
}

// [SECTION] Rate and volume

double TsPlayer::getplayrate() const
{
    return m_rate < -3.0 ? -3.0 : (m_rate > 3.0 ? 3.0 : m_rate);
}

// Records a rate without acting on it; setplayrate() is what hands it to the platform player.
void TsPlayer::updateplayrate(double p_rate)
{
    m_rate = p_rate < -3.0 ? -3.0 : (p_rate > 3.0 ? 3.0 : p_rate);
}

void TsPlayer::setplayrate()
{
    // A rate beyond what a movie plays at is kept to -3 .. 3; not a number
    // is no rate.
    if (m_rate != m_rate)
        m_rate = 0.0;
    double t_rate = getplayrate();
    if (hasmovie())
    {
        // The rate is set as a property in either case, but a start is asked for only when it is
        // not zero.
        TsPlatformSetPlayerProperty(m_platform_player, kTsPlatformPlayerPropertyPlayRate, 6, &t_rate);
        if (t_rate != 0.0)
            TsPlatformStartPlayer(m_platform_player, t_rate);
    }
    if (t_rate != 0.0)
    {
        // The old paused state must be read before it is changed: the message goes out only on a
        // real change, so moving from rate 1 to rate 2 sends none.
        if (getstate(kTsPlayerStatePaused) != 0)
            sendplayermessage(TsM_play_started);
        setstate(false, kTsPlayerStatePaused);
    }
    else
    {
        if (getstate(kTsPlayerStatePaused) == 0)
            sendplayermessage(TsM_play_paused);
        setstate(true, kTsPlayerStatePaused);
    }
    // Asks the platform player whether it runs instead of trusting the requested rate, since a
    // start may not have taken effect.
    keepalive(hasmovie() && TsPlatformPlayerIsPlaying(m_platform_player));
    if ((m_flags & kTsPlayerFlagShowController) != 0)
        redrawcontroller();
}

uint16_t TsPlayer::getloudness()
{
    // A prepared player answers with the platform's current volume and stores it; otherwise the
    // last stored value is returned.
    if (isprepared() && m_platform_player != nullptr)
        TsPlatformGetPlayerProperty(m_platform_player, kTsPlatformPlayerPropertyVolume, 2, &m_loudness);
    return m_loudness;
}

void TsPlayer::setloudness()
{
    if (m_platform_player != nullptr && (isprepared() || hasmovie()))
        TsPlatformSetPlayerProperty(m_platform_player, kTsPlatformPlayerPropertyVolume, 2, &m_loudness);
}

// [SECTION] Playback

bool TsPlayer::ispaused()
{
    // No movie counts as paused, so callers can use this without testing hasmovie() first.
    return !hasmovie() || !TsPlatformPlayerIsPlaying(m_platform_player);
}

void TsPlayer::keepalive(bool p_playing)
{
    // Passes on changes only, so a player reports one start of playing and one end, however often
    // the playback methods call this.
    if (p_playing == m_keeping_alive)
        return;
    m_keeping_alive = p_playing;
    TsNotifyExpect(p_playing);
}

void TsPlayer::sendplayermessage(TsNameRef p_message)
{
    // Calls timer() directly, so the state changes made there happen before this returns. Messages
    // put on the screen's queue run later.
    timer(p_message, nullptr);
}

bool TsPlayer::playstart()
{
    // prepare() also returns true for an empty name, so the name is tested separately.
    if (!prepare() || m_filename == nullptr || TsStringIsEmpty(m_filename))
        return false;
    // playstop() detaches the movie, and prepare() clears the pending mark, so it is set here
    // before attachplayer() is called.
    if (m_platform_player != nullptr && !m_attached)
    {
        m_attach_pending = true;
        attachplayer();
    }
    playpause(false);
    return true;
}

bool TsPlayer::playpause(bool p_pause)
{
    if (!isprepared())
        return false;
    // A pause ends the extending of a selection; it is cleared before the setselection() that
    // follows in currenttimechanged(), which can then restore the play-selection setting.
    if (p_pause)
        m_extending_selection = false;
    if (m_platform_player == nullptr)
        return false;
    if (!p_pause)
    {
        // While a selection is extended, playback must not stop at its old end.
        playselection((m_flags & kTsPlayerFlagPlaySelection) != 0 && !m_extending_selection);
        // Resuming goes to normal speed, whatever rate was in use before the pause.
        m_rate = 1.0;
        TsPlatformStartPlayer(m_platform_player, 1.0);
        if (getstate(kTsPlayerStatePaused) != 0)
            sendplayermessage(TsM_play_started);
    }
    else
    {
        // The platform player is stopped before the message, so a handler finds the movie already
        // at rest. The state test again limits the message to a real change.
        TsPlatformStopPlayer(m_platform_player);
        m_rate = 0.0;
        if (getstate(kTsPlayerStatePaused) == 0)
            sendplayermessage(TsM_play_paused);
    }
    setstate(p_pause, kTsPlayerStatePaused);
    keepalive(!p_pause && TsPlatformPlayerIsPlaying(m_platform_player));
    if ((m_flags & kTsPlayerFlagShowController) != 0)
        redrawcontroller();
    return true;
}

// Steps leave the rate and the paused state alone, and do nothing until the player is prepared.
// The same holds for playstepback().
void TsPlayer::playstepforward()
{
    if (isprepared() && m_platform_player != nullptr)
        TsPlatformStepPlayer(m_platform_player, 1);
}

void TsPlayer::playstepback()
{
    if (isprepared() && m_platform_player != nullptr)
        TsPlatformStepPlayer(m_platform_player, -1);
}

bool TsPlayer::playstop()
{
    // Reset even when nothing was prepared, so getpreferredrect() then reports 0 by 0.
    m_formattedwidth = m_formattedheight = 0;
    if (!isprepared())
        return false;
    // Cleared before the work below, so a nested call, such as dispose() closing the control and
    // coming back here, returns at the test above.
    setstate(false, kTsPlayerStatePrepared | kTsPlayerStatePaused);
    m_lasttime = 0;
    m_extending_selection = false;
    if (m_platform_player != nullptr)
    {
        TsPlatformStopPlayer(m_platform_player);
        detachplayer();
    }
    keepalive(false);
    if ((m_flags & kTsPlayerFlagShowController) != 0)
        redrawcontroller();
    // Comes after the stop and detach, so the temporary file is deleted once playback no longer
    // needs it.
    freetmp();
    // m_destroying keeps the destructor and dispose() itself from starting a second removal.
    if (m_disposable && !m_destroying)
    {
        // While its card closes its controls the player cannot leave the
        // card: it goes from the message queue instead.
        if (m_closing && Tsscreen != nullptr)
            Tsscreen->delaymessage(this, TsM_internal2);
        else
            dispose();
    }
    return true;
}

void TsPlayer::dispose()
{
    // A player made to play a clip ends with its playing: it leaves its
    // card and is deleted once the current message has run.
    m_destroying = true;
    // Cancelled first so that no queued message, including the delayed removal, reaches a player
    // already on its way out.
    if (Tsscreen != nullptr)
        Tsscreen->cancelmessageobject(this);
    // Each close may call playstop(), which does not dispose again because m_destroying is now
    // set.
    while (getopencount() != 0)
        close();
    TsObject *t_parent = getparent();
    if (t_parent != nullptr && t_parent->gettype() == kTsObjectTypeCard)
    {
        // False only when the card no longer lists the player.
        (void)static_cast<TsCard *>(t_parent)->removecontrol(this, true);
        // The stack has its own record of the control, so leaving the card is not enough.
        if (TsStack *t_owner = TsStackFromObject(t_parent->getstack()))
            t_owner->removecontrol(this);
    }
    // Deletion is deferred because callers such as playstop() and timer() are still running
    // methods of this object.
    scheduledelete();
}

// Toggles playback while the selection grows with it. When playing starts, currenttimechanged()
// moves the ends as time passes; when this call pauses it, the end is set to where the movie
// stopped.
void TsPlayer::shift_play()
{
    m_extending_selection = true;
    uint32_t t_time = getmoviecurtime();
    // Without a usable selection, a new empty one begins at the current time, which is read before
    // playback is toggled.
    if (m_starttime == m_endtime || m_starttime == kTsPlayerNoTime || m_endtime == kTsPlayerNoTime)
        m_starttime = m_endtime = t_time;
    if (m_filename == nullptr || TsStringIsEmpty(m_filename))
        return;
    if (!isprepared() || ispaused())
        m_rate = 1.0;
    if (!isprepared())
        playstart();
    else
        playpause(!ispaused());
    TsRectangle t_controller = getcontrollerrect();
    layer_redrawrect(TsRectangle{int16_t(t_controller.x + 26), t_controller.y, 26, 26});
    if (ispaused())
        m_endtime = getmoviecurtime();
    setselection(true);
}

// [SECTION] Tracks and media

bool TsPlayer::gettracks(TsStringRef &r_tracks)
{
    // An unprepared player is no failure: true is returned and r_tracks is left as the caller
    // passed it.
    if (!isprepared() || m_platform_player == nullptr)
        return true;
    uint32_t t_count = 0;
    TsPlatformCountPlayerTracks(m_platform_player, t_count);
    TsStringRef t_list = nullptr;
    if (!TsStringCreateMutable(0, t_list))
        return false;
    for (uint32_t i = 0; i < t_count; i++)
    {
        uint32_t t_id = 0, t_offset = 0, t_duration = 0;
        TsStringRef t_type = nullptr;
        TsPlatformGetPlayerTrackProperty(m_platform_player, i, kTsPlatformPlayerTrackPropertyId, 4, &t_id);
        TsPlatformGetPlayerTrackProperty(m_platform_player, i, kTsPlatformPlayerTrackPropertyMediaTypeName, 9, &t_type);
        TsPlatformGetPlayerTrackProperty(m_platform_player, i, kTsPlatformPlayerTrackPropertyOffset, 4, &t_offset);
        TsPlatformGetPlayerTrackProperty(m_platform_player, i, kTsPlatformPlayerTrackPropertyDuration, 4, &t_duration);
        // Each line reads id, media type, offset, duration, for example "3,video,0,600". The line
        // feed comes before every line but the first, so the text does not end with one.
        bool t_ok = TsStringAppendFormat(t_list, i == 0 ? "%u,%@,%u,%u" : "\n%u,%@,%u,%u", t_id,
                                         t_type != nullptr ? t_type : kTsEmptyString, t_offset, t_duration);
        // Released before the result is checked, so the failure path does not leak it.
        TsValueRelease(t_type);
        if (!t_ok)
        {
            TsValueRelease(t_list);
            return false;
        }
    }
    // The caller's old string is replaced only now, when the whole list has been built; a failure
    // leaves it intact.
    TsValueRelease(r_tracks);
    r_tracks = t_list;
    return true;
}

uint16_t TsPlayer::gettrackcount()
{
    uint32_t t_count = 0;
    if (m_platform_player != nullptr)
        TsPlatformCountPlayerTracks(m_platform_player, t_count);
    // Stopped at 65535, as the plain cast would turn 65536 into 0.
    return uint16_t(t_count > 65535 ? 65535 : t_count);
}

// On success the caller owns r_ids and must free it with TsMemoryDeallocate. With no enabled
// track, or when memory runs out, it gets a count of 0 and null.
void TsPlayer::getenabledtracks(uindex_t &r_count, uint32_t *&r_ids)
{
    r_count = 0;
    r_ids = nullptr;
    if (m_platform_player == nullptr)
        return;
    uint32_t t_count = 0;
    TsPlatformCountPlayerTracks(m_platform_player, t_count);
    if (t_count == 0)
        return;
    void *t_block = nullptr;
    // Sized for all tracks, as the number enabled is not known until they have been asked one by
    // one.
    if (!TsMemoryAllocate(sizeof(uint32_t) * t_count, t_block))
        return;
    uint32_t *t_ids = static_cast<uint32_t *>(t_block);
    uindex_t t_enabled = 0;
    for (uint32_t i = 0; i < t_count; i++)
    {
        bool t_on = false;
        TsPlatformGetPlayerTrackProperty(m_platform_player, i, kTsPlatformPlayerTrackPropertyEnabled, 1, &t_on);
        if (!t_on)
            continue;
        uint32_t t_id = 0;
        TsPlatformGetPlayerTrackProperty(m_platform_player, i, kTsPlatformPlayerTrackPropertyId, 4, &t_id);
        t_ids[t_enabled++] = t_id;
    }
    if (t_enabled == 0)
    {
        TsMemoryDeallocate(t_block);
        return;
    }
    r_count = t_enabled;
    r_ids = t_ids;
}

// With the lines "2", "x" and "3", track 2 ends enabled, the others disabled, and the result is
// false: reading stops at the bad line, but the choice made up to there is applied.
bool TsPlayer::setenabledtracks(TsStringRef p_text)
{
    if (!isprepared() || m_platform_player == nullptr)
        return true;
    // The ids of the lines up to the first that is no number or names no
    // track; those tracks end enabled, every other disabled.
    uint32_t t_count = 0;
    TsPlatformCountPlayerTracks(m_platform_player, t_count);
    std::vector<bool> t_wanted(t_count, false);
    bool t_good = true;
    uindex_t t_length = TsStringGetLength(p_text);
    for (uindex_t t_start = 0; t_start < t_length && t_good;)
    {
        uindex_t t_end = t_start;
        while (t_end < t_length && TsStringGetCharAtIndex(p_text, t_end) != '\n')
            t_end++;
        // Blank lines are passed over and do not count as bad ids.
        if (t_end > t_start)
        {
            TsStringRef t_line = nullptr;
            if (!TsStringCopySubstring(p_text, TsRangeMake(t_start, t_end - t_start), t_line))
                return false;
            uint32_t t_id = 0;
            bool t_number = TsU_stoui4(t_line, t_id);
            TsValueRelease(t_line);
            uint32_t t_index = 0;
            // The index is checked against the count taken earlier because it is used to address
            // t_wanted.
            if (t_number && TsPlatformFindPlayerTrackWithId(m_platform_player, t_id, t_index) && t_index < t_count)
                t_wanted[t_index] = true;
            else
                t_good = false;
        }
        t_start = t_end + 1;
    }
    // Each track set once, to what it ends as: the movie switches its
    // streams only to the final choice.
    for (uint32_t i = 0; i < t_count; i++)
    {
        // std::vector<bool> packs its bits and gives no address of a real bool, so the value is
        // copied out for the property call.
        bool t_on = t_wanted[i];
        TsPlatformSetPlayerTrackProperty(m_platform_player, i, kTsPlatformPlayerTrackPropertyEnabled, 1, &t_on);
    }
    if (!t_good)
        return false;
    // The choice of tracks can change the movie's size, so the control is fitted to it again.
    TsRectangle t_size = {0, 0, 0, 0};
    TsPlatformGetPlayerProperty(m_platform_player, kTsPlatformPlayerPropertyMovieRect, 7, &t_size);
    TsRectangle t_rect = resize(t_size);
    // resize() returns the content without the border. For a locked 100-wide control with a border
    // of 4 it returns 92, and adding 8 gives back the 100 that setrect() needs.
    if ((m_flags & kTsObjectFlagShowBorder) != 0)
        t_rect = TsRectangle{int16_t(t_rect.x - m_border_width), int16_t(t_rect.y - m_border_width),
                             uint16_t(t_rect.width + 2 * m_border_width), uint16_t(t_rect.height + 2 * m_border_width)};
    setrect(t_rect);
    layer_redrawall();
    return true;
}

uint32_t TsPlayer::getmediatypes()
{
    uint32_t t_types = 0;
    if (m_platform_player != nullptr)
        TsPlatformGetPlayerProperty(m_platform_player, kTsPlatformPlayerPropertyMediaTypes, 18, &t_types);
    return t_types;
}

TsRectangle TsPlayer::getpreferredrect()
{
    TsRectangle t_rect = {0, 0, 0, 0};
    // Unprepared, the size last given to resize() is all there is; playstop() sets it to 0 by 0.
    if (!isprepared())
        return TsRectangle{0, 0, m_formattedwidth, m_formattedheight};
    if (m_platform_player != nullptr)
        TsPlatformGetPlayerProperty(m_platform_player, kTsPlatformPlayerPropertyMovieRect, 7, &t_rect);
    return t_rect;
}

// Adds or takes the strip's height at the bottom so the movie area keeps its size. The flag that
// shows the controller is not changed here, and without a platform player the rectangle stays as
// it is.
void TsPlayer::showcontroller(bool p_show)
{
    if (m_platform_player == nullptr)
        return;
    TsRectangle t_rect = m_rect;
    if (p_show)
        t_rect.height = uint16_t(t_rect.height + kTsPlayerControllerHeight);
    else
        t_rect.height = uint16_t(t_rect.height > kTsPlayerControllerHeight ? t_rect.height - kTsPlayerControllerHeight : 0);
    layer_setrect(t_rect, true);
}

void TsPlayer::syncbuffering(TsContext *)
{
    // The engine draws every frame itself here: the platform player always
    // renders offscreen.
    bool t_on = true;
    if (m_platform_player != nullptr)
        TsPlatformSetPlayerProperty(m_platform_player, kTsPlatformPlayerPropertyOffscreen, 1, &t_on);
}

void TsPlayer::redrawcontroller()
{
    if ((m_flags & kTsPlayerFlagShowController) != 0 && getopencount() != 0)
        layer_redrawrect(getcontrollerrect());
}

// [SECTION] Callbacks and markers

void TsPlayer::setcallbacks(TsStringRef p_text)
{
    TsStringRef t_old = m_callbacks;
    // The new string is retained before the old one is released, so setting the same string again
    // is harmless.
    m_callbacks = TsValueRetain(p_text != nullptr ? p_text : kTsEmptyString);
    TsValueRelease(t_old);
    SynchronizeUserCallbacks();
}

// Turns the text into entries and hands their times to the platform player as markers. "600,moved
// fast lane" gives time 600, message "moved" and parameter "fast lane"; "600,moved" gives the time
// text "600" as its parameter.
void TsPlayer::SynchronizeUserCallbacks()
{
    if (m_callbacks == nullptr || TsStringIsEmpty(m_callbacks) || m_platform_player == nullptr)
        return;
    freecallbacks();
    char *t_text = nullptr;
    uindex_t t_length = 0;
    if (!TsStringConvertToUTF8(m_callbacks, t_text, t_length))
        return;
    // One entry a line with a comma: the lines at most.
    uindex_t t_lines = 1;
    // Counting line feeds gives an upper bound, so the array can be allocated once and the loop
    // below stay within it.
    for (uindex_t i = 0; i < t_length; i++)
        if (t_text[i] == '\n')
            t_lines++;
    m_callbacklist = new TsPlayerCallback[t_lines];
    if (m_callbacklist == nullptr)
    {
        TsMemoryDeallocate(t_text);
        return;
    }
    uindex_t p = 0;
    while (p < t_length && m_callbackcount < t_lines)
    {
        const char *t_comma = static_cast<const char *>(memchr(t_text + p, ',', t_length - p));
        if (t_comma == nullptr)
            break;
        uindex_t c = uindex_t(t_comma - t_text);
        const char *t_feed = static_cast<const char *>(memchr(t_text + c, '\n', t_length - c));
        uindex_t e = t_feed != nullptr ? uindex_t(t_feed - t_text) : t_length;

        TsPlayerCallback &t_entry = m_callbacklist[m_callbackcount];
        TsStringRef t_time_text = nullptr;
        if (!TsStringCreateWithBytes(reinterpret_cast<const uint8_t *>(t_text + p), c - p, kTsStringEncodingUTF8,
                                     false, t_time_text))
            break;
        double t_number = 0;
        // Text that is no number, a negative time, or one too large for 32 bits becomes 0. The
        // range is tested before the cast, which would be undefined outside it.
        t_entry.time = TsU_stor8(t_time_text, t_number, false) && t_number >= 0 && t_number < 4294967296.0
                           ? uint32_t(t_number)
                           : 0;
        uindex_t m = c + 1;
        while (m < e && IsSpace(t_text[m]))
            m++;
        uindex_t m_end = m;
        while (m_end < e && !IsSpace(t_text[m_end]))
            m_end++;
        TsStringRef t_message_text = nullptr;
        TsStringRef t_parameter_text = nullptr;
        bool t_ok = TsStringCreateWithBytes(reinterpret_cast<const uint8_t *>(t_text + m), m_end - m,
                                            kTsStringEncodingUTF8, false, t_message_text);
        // The parameter starts after exactly one white-space character and runs to the end of the
        // line, so further spaces belong to it.
        if (t_ok && m_end < e)
            t_ok = TsStringCreateWithBytes(reinterpret_cast<const uint8_t *>(t_text + m_end + 1), e - m_end - 1,
                                           kTsStringEncodingUTF8, false, t_parameter_text);
        else if (t_ok)
            t_parameter_text = TsValueRetain(t_time_text);
        // Both names are nulled first, so that if the first creation fails the release below does
        // not work on an unset value.
        t_entry.message = nullptr;
        t_entry.parameter = nullptr;
        if (t_ok)
            t_ok = TsNameCreate(t_message_text, t_entry.message) && TsNameCreate(t_parameter_text, t_entry.parameter);
        TsValueRelease(t_time_text);
        TsValueRelease(t_message_text);
        TsValueRelease(t_parameter_text);
        // Parsing ends here, keeping the entries finished so far. The broken one is not counted,
        // so freecallbacks() will not release its names a second time.
        if (!t_ok)
        {
            TsValueRelease(t_entry.message);
            TsValueRelease(t_entry.parameter);
            break;
        }
        m_callbackcount++;
        p = e + 1;
    }
    TsMemoryDeallocate(t_text);
    if (m_filename != nullptr && !TsStringIsEmpty(m_filename))
    {
        // At least one element is allocated, so a list without entries still sends a marker set
        // with a count of 0.
        uint32_t *t_times = new (std::nothrow) uint32_t[m_callbackcount != 0 ? m_callbackcount : 1];
        if (t_times == nullptr)
            return;
        for (uint32_t i = 0; i < m_callbackcount; i++)
            t_times[i] = m_callbacklist[i].time;
        struct
        {
            const uint32_t *times;
            uint32_t count;
        } t_markers = {t_times, m_callbackcount};
        TsPlatformSetPlayerProperty(m_platform_player, kTsPlatformPlayerPropertyMarkers, 21, &t_markers);
        delete[] t_times;
    }
}

void TsPlayer::markerchanged(uint32_t p_time)
{
    if (Tsscreen == nullptr)
        return;
    // Several entries may share a time; each one queues its own message, in list order, with no
    // delay.
    for (uint32_t i = 0; i < m_callbackcount; i++)
    {
        if (m_callbacklist[i].time != p_time)
            continue;
        TsParameter *t_param = new TsParameter;
        if (t_param == nullptr)
            continue;
        t_param->setvalueref_argument(m_callbacklist[i].parameter);
        Tsscreen->addmessage(this, m_callbacklist[i].message, 0.0, t_param);
    }
}

void TsPlayer::currenttimechanged()
{
    if (m_extending_selection)
    {
        // When bit 0x1 of the modifier state is no longer set, playback pauses. That also clears
        // m_extending_selection, so the setselection() below brings back the normal play-selection
        // setting.
        if ((Tsmodifierstate & 0x1) == 0)
            playpause(true);
        uint32_t t_time = getmoviecurtime();
        uint32_t t_end = m_endtime;
        // With a selection of 100..200, time 150 moves the start to 150 and time 250 moves the end
        // to 250. A time at or before the start changes neither.
        if (t_time < t_end && t_time > m_starttime)
            m_starttime = t_time;
        if (t_time > t_end)
            m_endtime = t_time;
        setselection(true);
    }
    redrawcontroller();
    // One message waits at a time, however many time events arrive. timer() clears the mark when
    // the message runs and puts the then current time in it.
    if (getstate(kTsPlayerStateTimeMessagePending) == 0 && Tsscreen != nullptr)
    {
        setstate(true, kTsPlayerStateTimeMessagePending);
        TsParameter *t_param = new TsParameter;
        if (t_param == nullptr)
            return;
        t_param->setn_argument(getmoviecurtime());
        Tsscreen->addmessage(this, TsM_current_time_changed, 0.0, t_param);
    }
}

void TsPlayer::moviefinished()
{
    m_rate = 0.0;
    keepalive(false);
    // The message is delayed, so the paused state and the end of a disposable player follow later,
    // in timer().
    if (Tsscreen != nullptr)
        Tsscreen->delaymessage(this, TsM_play_stopped);
}

// [SECTION] Messages

void TsPlayer::timer(TsNameRef p_name, TsParameter *p_params)
{
    if (TsNameIsEqualTo(p_name, TsM_play_started, kTsUnicodeCompareOptionCaseless))
    {
        setstate(false, kTsPlayerStatePaused);
        redrawcontroller();
    }
    else if (TsNameIsEqualTo(p_name, TsM_play_stopped, kTsUnicodeCompareOptionCaseless))
    {
        setstate(true, kTsPlayerStatePaused);
        redrawcontroller();
        m_extending_selection = false;
        // A clip player ends here: playstop() disposes of it, and the message is not passed on.
        if (m_disposable)
        {
            playstop();
            return;
        }
    }
    else if (TsNameIsEqualTo(p_name, TsM_play_paused, kTsUnicodeCompareOptionCaseless))
    {
        setstate(true, kTsPlayerStatePaused);
        redrawcontroller();
        m_extending_selection = false;
    }
    else if (TsNameIsEqualTo(p_name, TsM_current_time_changed, kTsUnicodeCompareOptionCaseless))
    {
        if (p_params != nullptr)
        {
            // Cleared before the message is passed on, so a time change during its handling can
            // queue the next one. The argument is refreshed because the movie may have moved on
            // since it was queued.
            setstate(false, kTsPlayerStateTimeMessagePending);
            p_params->setn_argument(getmoviecurtime());
        }
    }
    else if (TsNameIsEqualTo(p_name, TsM_internal2, kTsUnicodeCompareOptionCaseless) && m_disposable)
    {
        // The removal put off by playstop() while the card was closing.
        if (!m_destroying)
            dispose();
        return;
    }
    else if (TsNameIsEqualTo(p_name, TsM_internal, kTsUnicodeCompareOptionCaseless))
    {
        handle_mstilldown();
        // Each run sets the next one, so the repeat goes on until the message is cancelled.
        if (Tsscreen != nullptr)
            Tsscreen->addtimer(this, TsM_internal, Tsblinkrate);
        return;
    }
    TsControl::timer(p_name, p_params);
}

// [SECTION] Platform events
// The module's threads hand each event to the main thread, where the
// player that owns the platform player (if it still exists) takes it.

namespace
{
// Allocated by OnPlayerEvent() and freed by DeliverEvent() once queued. The serial tells the
// platform player that sent the event from a later one at the same address.
struct PlayerEvent
{
    TsPlatformPlayerRef player;
    uint64_t serial;
    uint32_t event;
    uint32_t value;
};

TsPlayer *FindPlayer(TsPlatformPlayerRef p_player, uint64_t p_serial)
{
    // The pointers are compared before the serial is read: p_player may have been released while
    // the event waited, and it is looked into only if a live control still holds it.
    for (TsPlayer *t_player = TsPlayer::players; t_player != nullptr; t_player = t_player->getnextplayer())
        if (t_player->getplatformplayer() == p_player && TsPlatformPlayerGetSerial(p_player) == p_serial)
            return t_player;
    return nullptr;
}

void DeliverEvent(void *p_context)
{
    PlayerEvent *t_event = static_cast<PlayerEvent *>(p_context);
    TsPlayer *t_player = FindPlayer(t_event->player, t_event->serial);
    if (t_player != nullptr)
    {
        switch (t_event->event)
        {
        case kTsPlatformPlayerEventFrameChanged:
            // Only an open control is on screen, so the redraw is skipped for a closed one.
            if (t_player->getopencount() != 0)
                t_player->layer_redrawall();
            break;
        case kTsPlatformPlayerEventMarkerChanged:
            t_player->markerchanged(t_event->value);
            break;
        case kTsPlatformPlayerEventCurrentTimeChanged:
            t_player->currenttimechanged();
            break;
        case kTsPlatformPlayerEventFinished:
            if (t_player->getopencount() != 0)
                t_player->layer_redrawall();
            t_player->moviefinished();
            break;
        case kTsPlatformPlayerEventBufferUpdated:
            t_player->redrawcontroller();
            if (t_player->getopencount() != 0)
                t_player->layer_redrawall();
            break;
        default:
            break;
        }
    }
    // Freed whether or not an owner was found; an event for a player that is gone is simply
    // dropped.
    delete t_event;
}

void OnPlayerEvent(TsPlatformPlayerRef p_player, uint64_t p_serial, uint32_t p_event, uint32_t p_value)
{
    PlayerEvent *t_event = new (std::nothrow) PlayerEvent{p_player, p_serial, p_event, p_value};
    // Without memory the event is lost rather than an exception being thrown out of the platform's
    // callback.
    if (t_event == nullptr)
        return;
    // New frames and buffering only redraw, at any wait; the others may
    // lead to script messages, so they wait for a wait that sends them.
    bool t_safe = p_event != kTsPlatformPlayerEventFrameChanged && p_event != kTsPlatformPlayerEventBufferUpdated;
    // If the push fails the event still belongs to this function, which has to free it.
    if (!TsNotifyPush(DeliverEvent, t_event, false, t_safe, true))
        delete t_event;
}
} // namespace

// Until this has run, platform events do not reach the players, so it belongs in start-up before a
// movie plays.
void TsPlayerInstallHooks()
{
    TsPlatformPlayerSetEventHandler(OnPlayerEvent);
}

// [SECTION] The record

IO_stat TsPlayer::save(TsSystemFileHandle *p_handle, uint32_t p_part, bool p_force_ext)
{
    // A clip player is temporary, so it leaves no trace in the file and reports success.
    if (m_disposable)
        return IO_NORMAL;
    bool t_unicode = Tsstackfileversion >= kVersionUnicode;
    // The order of the fields is the file format and must match load(): tag, common record, file
    // name, start, end, rate, callbacks, property sets.
    IO_stat t_stat = IO_write_uint1(kPlayerRecordTag, p_handle);
    if (t_stat == IO_NORMAL)
        t_stat = TsObject::save(p_handle, p_part, p_force_ext);
    if (t_stat == IO_NORMAL)
        t_stat = IO_write_stringref_new(m_filename != nullptr ? m_filename : kTsEmptyString, t_unicode, 2, p_handle);
    if (t_stat == IO_NORMAL)
        t_stat = IO_write_uint4(m_starttime, p_handle);
    if (t_stat == IO_NORMAL)
        t_stat = IO_write_uint4(m_endtime, p_handle);
    if (t_stat == IO_NORMAL)
        t_stat = IO_write_int4(RateToRecord(m_rate), p_handle);
    if (t_stat == IO_NORMAL)
        t_stat = IO_write_stringref_new(m_callbacks != nullptr ? m_callbacks : kTsEmptyString, t_unicode, 2, p_handle);
    if (t_stat == IO_NORMAL)
        t_stat = savepropsets(p_handle);
    return t_stat;
}

// Starts after the tag byte, which must already have been read. On an error the fields read so far
// keep their new values and the rest are untouched.
IO_stat TsPlayer::load(TsSystemFileHandle *p_handle, uint32_t p_version)
{
    IO_stat t_stat = TsObject::load(p_handle, p_version);
    if (t_stat != IO_NORMAL)
        return t_stat;
    bool t_unicode = p_version >= kVersionUnicode;
    TsStringRef t_name = nullptr;
    if ((t_stat = IO_read_stringref_new(t_name, t_unicode, 2, p_handle)) != IO_NORMAL)
        return t_stat;
    // The old name is released only after the new one was read, so a failed read leaves the player
    // with a valid string. The callbacks below follow the same pattern.
    TsValueRelease(m_filename);
    m_filename = t_name;
    if ((t_stat = IO_read_uint4(m_starttime, p_handle)) != IO_NORMAL)
        return t_stat;
    if ((t_stat = IO_read_uint4(m_endtime, p_handle)) != IO_NORMAL)
        return t_stat;
    int32_t t_rate = 0;
    if ((t_stat = IO_read_int4(t_rate, p_handle)) != IO_NORMAL)
        return t_stat;
    // The reverse of RateToRecord(): 214748364 gives a rate just under 1.0.
    m_rate = t_rate * 10.0 / 2147483647.0;
    TsStringRef t_callbacks = nullptr;
    if ((t_stat = IO_read_stringref_new(t_callbacks, t_unicode, 2, p_handle)) != IO_NORMAL)
        return t_stat;
    TsValueRelease(m_callbacks);
    m_callbacks = t_callbacks;
    return loadpropsets(p_handle, p_version);
}

IO_stat TsPlayer::extendedsave(TsObjectOutputStream &p_stream, uint32_t p_part)
{
    return defaultextendedsave(p_stream, p_part);
}

IO_stat TsPlayer::extendedload(TsObjectInputStream &p_stream, uint32_t p_version, uint32_t p_remaining)
{
    return defaultextendedload(p_stream, p_version, p_remaining);
}
