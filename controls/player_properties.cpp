// The player's property table and accessors: the file, the playing state
// and times, the selection, the rate and loudness, the controller and
// badge, the callbacks, the tracks and media types, the panorama view, the
// controller's colours, and the common setters that must reach the
// platform player.

#include "controls/player.h"

#include "objects/names.h"
#include "script/error_codes.h"

#include <cmath>
#include <cstdio>
#include <cstring>

// [SECTION] Row thunks

template <typename A, void (TsPlayer::*F)(TsExecContext &, A &)>
static void TsPlayerGetThunk(TsExecContext &ctxt, void *p_target, typename TsPropertyOut<A>::type r_value)
{
    (static_cast<TsPlayer *>(static_cast<TsObjectPtr *>(p_target)->object)->*F)(ctxt, TsPropertyOut<A>::get(r_value));
}

// The method is a template argument, so each table row gets its own plain function with no method
// pointer to store. The target arrives as an untyped pointer that must point at a TsObjectPtr
// whose object is a TsPlayer; the cast is unchecked, so these rows may be run on players alone.
template <typename A, void (TsPlayer::*F)(TsExecContext &, A)>
static void TsPlayerSetThunk(TsExecContext &ctxt, void *p_target, typename TsPropertyIn<A>::type p_value)
{
    (static_cast<TsPlayer *>(static_cast<TsObjectPtr *>(p_target)->object)->*F)(ctxt, TsPropertyIn<A>::get(p_value));
}

// List properties hand back two results, a count and an array pointer, so they need this separate
// shape. Both references go straight to the player's method, which must fill them in together.
template <typename A, void (TsPlayer::*F)(TsExecContext &, uindex_t &, A *&)>
static void TsPlayerGetListThunk(TsExecContext &ctxt, void *p_target, uindex_t &r_count, A *&r_values)
{
    (static_cast<TsPlayer *>(static_cast<TsObjectPtr *>(p_target)->object)->*F)(ctxt, r_count, r_values);
}

// The cast erases the thunk's real signature. The compiler still checks m_type against the method,
// but not against the kTsPropertyType in the same row, so that pairing has to be kept by hand. The
// pairs are not always of equal width: CurrentNode and PlayLoudness are kTsPropertyTypeUInt16 rows
// whose accessors take a uint32_t.
#define TS_PLAYER_GETTER(m_type, m_method)                                                                         \
    reinterpret_cast<TsPropertyThunk>(&TsPlayerGetThunk<m_type, &TsPlayer::m_method>)
// For a setter m_type is the exact parameter type, including any reference or pointer: the colour
// rows pass const TsInterfaceNamedColor &, the optional times pass uint32_t *.
#define TS_PLAYER_SETTER(m_type, m_method)                                                                         \
    reinterpret_cast<TsPropertyThunk>(&TsPlayerSetThunk<m_type, &TsPlayer::m_method>)
// Here m_type is the type of one element, not of the array: uint32_t gives a method that takes a
// uint32_t *&.
#define TS_PLAYER_LIST_GETTER(m_type, m_method)                                                                    \
    reinterpret_cast<TsPropertyThunk>(&TsPlayerGetListThunk<m_type, &TsPlayer::m_method>)

// [SECTION] Value types

static const TsExecSetTypeElementInfo kTsPlayerMediaTypesElements[] = {
    {"video", 0}, {"audio", 1}, {"text", 2}, {"qtvr", 3}, {"sprite", 4}, {"flash", 4},
};
const TsExecSetTypeInfo TsPlayer::kMediaTypesTypeInfo = {"Interface.MediaTypes", 6, kTsPlayerMediaTypesElements};

// The numbers are what GetStatus returns, so the two must change together. It yields 1, 2 or 3;
// the empty entry 0 is never its result.
static const TsExecEnumTypeElementInfo kTsPlayerStatusElements[] = {
    {"", 0, true}, {"loading", 1, true}, {"playing", 2, true}, {"paused", 3, true},
};
const TsExecEnumTypeInfo TsPlayer::kStatusTypeInfo = {"Interface.PlayerStatus", 4, kTsPlayerStatusElements};

// The constraints are read only: the parse and free do nothing.
static void TsPlayerConstraintsParse(TsExecContext &, TsStringRef, void *) {}

// Writes the six floats as three lines of two, so 0, 360, -90, 90, 5, 60 starts with the line
// "0.000000,360.000000". The order is that of the values array. If the text cannot be built, the
// error goes to the script through the context.
static void TsPlayerConstraintsFormat(TsExecContext &ctxt, const void *p_record, TsStringRef &r_text)
{
    const float *t_values = static_cast<const TsPlayerConstraints *>(p_record)->values;
    if (!TsStringFormat(r_text, "%f,%f\n%f,%f\n%f,%f", double(t_values[0]), double(t_values[1]),
                        double(t_values[2]), double(t_values[3]), double(t_values[4]), double(t_values[5])))
        ctxt.SetExecStat(ES_ERROR);
}

static void TsPlayerConstraintsFree(TsExecContext &, void *) {}

// The size must stay that of TsPlayerConstraints, the record GetConstraints fills and the format
// function reads. The property's row has no setter.
const TsExecCustomTypeInfo TsPlayer::kConstraintsTypeInfo = {"Multimedia.QTVRConstraints", sizeof(TsPlayerConstraints),
                                                             TsPlayerConstraintsParse, TsPlayerConstraintsFormat,
                                                             TsPlayerConstraintsFree};

// [SECTION] The table

const TsPropertyInfo TsPlayer::kProperties[] = {
    {kTsPropertyFileName, false, kTsPropertyTypeOptionalString, nullptr, TS_PLAYER_GETTER(TsStringRef, GetFileName), TS_PLAYER_SETTER(TsStringRef, SetFileName), false, false, 0},
    {kTsPropertyDontRefresh, false, kTsPropertyTypeBool, nullptr, TS_PLAYER_GETTER(bool, GetDontRefresh), TS_PLAYER_SETTER(bool, SetDontRefresh), false, false, 0},
    {kTsPropertyCurrentTime, false, kTsPropertyTypeUInt32, nullptr, TS_PLAYER_GETTER(uint32_t, GetCurrentTime), TS_PLAYER_SETTER(uint32_t, SetCurrentTime), false, false, 0},
    {kTsPropertyLoadedTime, false, kTsPropertyTypeUInt32, nullptr, TS_PLAYER_GETTER(uint32_t, GetLoadedTime), nullptr, false, false, 0},
    {kTsPropertyDuration, false, kTsPropertyTypeUInt32, nullptr, TS_PLAYER_GETTER(uint32_t, GetDuration), nullptr, false, false, 0},
    {kTsPropertyLooping, false, kTsPropertyTypeBool, nullptr, TS_PLAYER_GETTER(bool, GetLooping), TS_PLAYER_SETTER(bool, SetLooping), false, false, 0},
    {kTsPropertyPaused, false, kTsPropertyTypeBool, nullptr, TS_PLAYER_GETTER(bool, GetPaused), TS_PLAYER_SETTER(bool, SetPaused), false, false, 0},
    {kTsPropertyAlwaysBuffer, false, kTsPropertyTypeBool, nullptr, TS_PLAYER_GETTER(bool, GetAlwaysBuffer), TS_PLAYER_SETTER(bool, SetAlwaysBuffer), false, false, 0},
    {kTsPropertyPlayRate, false, kTsPropertyTypeDouble, nullptr, TS_PLAYER_GETTER(double, GetPlayRate), TS_PLAYER_SETTER(double, SetPlayRate), false, false, 0},
    {kTsPropertyStartTime, false, kTsPropertyTypeOptionalUInt32, nullptr, TS_PLAYER_GETTER(uint32_t *, GetStartTime), TS_PLAYER_SETTER(uint32_t *, SetStartTime), false, false, 0},
    {kTsPropertyEndTime, false, kTsPropertyTypeOptionalUInt32, nullptr, TS_PLAYER_GETTER(uint32_t *, GetEndTime), TS_PLAYER_SETTER(uint32_t *, SetEndTime), false, false, 0},
    {kTsPropertyShowBadge, false, kTsPropertyTypeBool, nullptr, TS_PLAYER_GETTER(bool, GetShowBadge), TS_PLAYER_SETTER(bool, SetShowBadge), false, false, 0},
    {kTsPropertyShowController, false, kTsPropertyTypeBool, nullptr, TS_PLAYER_GETTER(bool, GetShowController), TS_PLAYER_SETTER(bool, SetShowController), false, false, 0},
    {kTsPropertyPlaySelection, false, kTsPropertyTypeBool, nullptr, TS_PLAYER_GETTER(bool, GetPlaySelection), TS_PLAYER_SETTER(bool, SetPlaySelection), false, false, 0},
    {kTsPropertyShowSelection, false, kTsPropertyTypeBool, nullptr, TS_PLAYER_GETTER(bool, GetShowSelection), TS_PLAYER_SETTER(bool, SetShowSelection), false, false, 0},
    {kTsPropertyCallbacks, false, kTsPropertyTypeString, nullptr, TS_PLAYER_GETTER(TsStringRef, GetCallbacks), TS_PLAYER_SETTER(TsStringRef, SetCallbacks), false, false, 0},
    {kTsPropertyMovieControllerId, false, kTsPropertyTypeInt32, nullptr, TS_PLAYER_GETTER(int32_t, GetMovieControllerId), TS_PLAYER_SETTER(int32_t, SetMovieControllerId), false, false, 0},
    {kTsPropertyMediaTypes, false, kTsPropertyTypeSet, &TsPlayer::kMediaTypesTypeInfo, TS_PLAYER_GETTER(uint32_t, GetMediaTypes), nullptr, false, false, 0},
    {kTsPropertyCurrentNode, false, kTsPropertyTypeUInt16, nullptr, TS_PLAYER_GETTER(uint32_t, GetCurrentNode), TS_PLAYER_SETTER(uint32_t, SetCurrentNode), false, false, 0},
    {kTsPropertyPan, false, kTsPropertyTypeDouble, nullptr, TS_PLAYER_GETTER(double, GetPan), TS_PLAYER_SETTER(double, SetPan), false, false, 0},
    {kTsPropertyTilt, false, kTsPropertyTypeDouble, nullptr, TS_PLAYER_GETTER(double, GetTilt), TS_PLAYER_SETTER(double, SetTilt), false, false, 0},
    {kTsPropertyZoom, false, kTsPropertyTypeDouble, nullptr, TS_PLAYER_GETTER(double, GetZoom), TS_PLAYER_SETTER(double, SetZoom), false, false, 0},
    {kTsPropertyTracks, false, kTsPropertyTypeString, nullptr, TS_PLAYER_GETTER(TsStringRef, GetTracks), nullptr, false, false, 0},
    {kTsPropertyTrackCount, false, kTsPropertyTypeUInt32, nullptr, TS_PLAYER_GETTER(uint32_t, GetTrackCount), nullptr, false, false, 0},
    {kTsPropertyNodes, false, kTsPropertyTypeString, nullptr, TS_PLAYER_GETTER(TsStringRef, GetNodes), nullptr, false, false, 0},
    {kTsPropertyHotSpots, false, kTsPropertyTypeString, nullptr, TS_PLAYER_GETTER(TsStringRef, GetHotSpots), nullptr, false, false, 0},
    {kTsPropertyConstraints, false, kTsPropertyTypeCustom, &TsPlayer::kConstraintsTypeInfo, TS_PLAYER_GETTER(TsPlayerConstraints, GetConstraints), nullptr, false, false, 0},
    {kTsPropertyEnabledTracks, false, kTsPropertyTypeLinesOfUInt, nullptr, TS_PLAYER_LIST_GETTER(uint32_t, GetEnabledTracks), nullptr, false, false, 0},
    {kTsPropertyPlayLoudness, false, kTsPropertyTypeUInt16, nullptr, TS_PLAYER_GETTER(uint32_t, GetPlayLoudness), TS_PLAYER_SETTER(uint32_t, SetPlayLoudness), false, false, 0},
    {kTsPropertyTimeScale, false, kTsPropertyTypeUInt32, nullptr, TS_PLAYER_GETTER(uint32_t, GetTimeScale), nullptr, false, false, 0},
    {kTsPropertyForegroundColor, false, kTsPropertyTypeCustom, &kTsInterfaceNamedColorTypeInfo, TS_PLAYER_GETTER(TsInterfaceNamedColor, GetPlayerForeColor), TS_PLAYER_SETTER(const TsInterfaceNamedColor &, SetPlayerForeColor), false, false, 0},
    {kTsPropertyHiliteColor, false, kTsPropertyTypeCustom, &kTsInterfaceNamedColorTypeInfo, TS_PLAYER_GETTER(TsInterfaceNamedColor, GetPlayerHiliteColor), TS_PLAYER_SETTER(const TsInterfaceNamedColor &, SetPlayerHiliteColor), false, false, 0},
    {kTsPropertyFormattedHeight, false, kTsPropertyTypeInt32, nullptr, TS_PLAYER_GETTER(int32_t, GetFormattedHeight), nullptr, false, false, 0},
    {kTsPropertyFormattedWidth, false, kTsPropertyTypeInt32, nullptr, TS_PLAYER_GETTER(int32_t, GetFormattedWidth), nullptr, false, false, 0},
    {kTsPropertyStatus, false, kTsPropertyTypeEnum, &TsPlayer::kStatusTypeInfo, TS_PLAYER_GETTER(int32_t, GetStatus), nullptr, false, false, 0},
};

// Links to the control's table as the parent, so the player's rows stand in front of the common
// ones. The count is worked out from the array, so a row can be added without changing a number
// here.
const TsPropertyTable TsPlayer::kPropertyTable = {&TsControl::kPropertyTable,
                                                  sizeof(TsPlayer::kProperties) / sizeof(TsPlayer::kProperties[0]),
                                                  TsPlayer::kProperties};

// [SECTION] Accessors

namespace
{
// A closed or hidden player has nothing on screen to refresh, so setters can call this without
// checking first.
void RedrawPlayer(TsPlayer *p_player)
{
    if (p_player->getopencount() != 0 && (p_player->getflags() & kTsObjectFlagVisible) != 0)
        p_player->layer_redrawall();
}

// Tells whether the flag word really changed, which lets setters skip work for a value already in
// force. With flags 5, turning on bit 4 returns false and leaves 5; turning on bit 2 gives 7 and
// returns true.
bool ChangeFlag(uint32_t &x_flags, uint32_t p_bit, bool p_on)
{
    uint32_t t_old = x_flags;
    if (p_on)
        x_flags |= p_bit;
    else
        x_flags &= ~p_bit;
    return t_old != x_flags;
}
} // namespace

// A missing name and an empty one both read as null, the "no value" of an optional string.
// Otherwise the caller receives its own reference and must release it.
void TsPlayer::GetFileName(TsExecContext &, TsStringRef &r_name)
{
    r_name = m_filename != nullptr && !TsStringIsEmpty(m_filename) ? TsValueRetain(m_filename) : nullptr;
}

void TsPlayer::SetFileName(TsExecContext &, TsStringRef p_name)
{
    // Setting the same name again must not stop or rewind a movie that is in use, so it ends here.
    // The comparison is exact, so a change of case alone counts as a new file. A null name never
    // matches and goes through the full change.
    if (m_filename != nullptr && p_name != nullptr && TsStringIsEqualTo(m_filename, p_name, kTsUnicodeCompareOptionExact))
        return;
    // Playback stops while the old name is still in place, before anything of the old movie is
    // replaced.
    playstop();
    // The selection was measured in the old movie's times and means nothing in the next one.
    m_starttime = m_endtime = kTsPlayerNoTime;
    // Releasing before retaining is sound because a new name that is the same string object has
    // already returned above as equal.
    TsValueRelease(m_filename);
    // Null is stored as the empty string, so after this call the field holds a string in every
    // case. prepare takes no argument and relies on the name being set by now.
    m_filename = TsValueRetain(p_name != nullptr ? p_name : kTsEmptyString);
    prepare();
    // prepare may leave no platform player, and attaching is wanted only if a request for it is
    // still waiting.
    if (m_platform_player != nullptr && m_attach_pending)
        attachplayer();
    RedrawPlayer(this);
}

void TsPlayer::GetDontRefresh(TsExecContext &, bool &r_value)
{
    r_value = (m_flags & kTsPlayerFlagDontRefresh) != 0;
}

void TsPlayer::SetDontRefresh(TsExecContext &, bool p_value)
{
    if (ChangeFlag(m_flags, kTsPlayerFlagDontRefresh, p_value))
        RedrawPlayer(this);
}

void TsPlayer::GetCurrentTime(TsExecContext &, uint32_t &r_time)
{
    r_time = getmoviecurtime();
}

// The time goes on as given; no range is applied here.
void TsPlayer::SetCurrentTime(TsExecContext &, uint32_t p_time)
{
    setcurtime(p_time, false);
    RedrawPlayer(this);
}

void TsPlayer::GetLoadedTime(TsExecContext &, uint32_t &r_time)
{
    r_time = getmovieloadedtime();
}

void TsPlayer::GetDuration(TsExecContext &, uint32_t &r_duration)
{
    r_duration = getduration();
}

void TsPlayer::GetLooping(TsExecContext &, bool &r_value)
{
    r_value = (m_flags & kTsPlayerFlagLooping) != 0;
}

// The flag is changed first, and an unchanged value returns before the movie or the screen is
// touched.
void TsPlayer::SetLooping(TsExecContext &, bool p_value)
{
    if (!ChangeFlag(m_flags, kTsPlayerFlagLooping, p_value))
        return;
    setlooping(p_value);
    RedrawPlayer(this);
}

void TsPlayer::GetPaused(TsExecContext &, bool &r_value)
{
    r_value = ispaused();
}

// True pauses and false plays. There is no flag to compare here: GetPaused asks ispaused for the
// state instead of reading a stored value.
void TsPlayer::SetPaused(TsExecContext &, bool p_value)
{
    playpause(p_value);
}

void TsPlayer::GetAlwaysBuffer(TsExecContext &, bool &r_value)
{
    r_value = (m_flags & kTsPlayerFlagAlwaysBuffer) != 0;
}

void TsPlayer::SetAlwaysBuffer(TsExecContext &, bool p_value)
{
    // On an open player even an unchanged value syncs the buffering again. On a closed one only a
    // real change does, and the redraw then does nothing.
    if (ChangeFlag(m_flags, kTsPlayerFlagAlwaysBuffer, p_value) || getopencount() != 0)
    {
        syncbuffering(nullptr);
        RedrawPlayer(this);
    }
}

void TsPlayer::GetPlayRate(TsExecContext &, double &r_rate)
{
    r_rate = m_rate;
}

void TsPlayer::SetPlayRate(TsExecContext &, double p_rate)
{
    // setplayrate takes no argument, so the member must hold the new rate before the call. Zero
    // and negative rates are stored as they come, and GetPlayRate returns this member, not what
    // the platform reports.
    m_rate = p_rate;
    setplayrate();
}

// The caller passes in a pointer to its own storage. An unset time sets that pointer to null; a
// set one is written through it, so the pointer must be valid on entry.
void TsPlayer::GetStartTime(TsExecContext &, uint32_t *&r_time)
{
    if (m_starttime == kTsPlayerNoTime)
        r_time = nullptr;
    else
        *r_time = m_starttime;
}

// Null clears both ends, since a selection with one end has no meaning here. Otherwise an unset
// end becomes the duration, and an end before the start is pulled up to it. In a movie of 1000,
// start 200 alone gives 200 to 1000; with an existing end of 150 it gives 200 to 200.
void TsPlayer::SetStartTime(TsExecContext &, uint32_t *p_time)
{
    if (p_time == nullptr)
        m_starttime = m_endtime = kTsPlayerNoTime;
    else
    {
        m_starttime = *p_time;
        if (m_endtime == kTsPlayerNoTime)
            m_endtime = getduration();
        // This check comes after the end is filled in, so it also covers a start past the
        // duration: start 1500 in a movie of 1000 gives 1500 to 1500.
        if (m_starttime > m_endtime)
            m_endtime = m_starttime;
    }
    setselection(false);
}

void TsPlayer::GetEndTime(TsExecContext &, uint32_t *&r_time)
{
    if (m_endtime == kTsPlayerNoTime)
        r_time = nullptr;
    else
        *r_time = m_endtime;
}

// The mirror of SetStartTime: an unset start becomes 0, and the end just given wins over a later
// start. With a selection of 400 to 900, setting the end to 250 gives 250 to 250. Null clears both
// ends.
void TsPlayer::SetEndTime(TsExecContext &, uint32_t *p_time)
{
    if (p_time == nullptr)
        m_starttime = m_endtime = kTsPlayerNoTime;
    else
    {
        m_endtime = *p_time;
        if (m_starttime == kTsPlayerNoTime)
            m_starttime = 0;
        if (m_starttime > m_endtime)
            m_starttime = m_endtime;
    }
    setselection(false);
}

void TsPlayer::GetShowBadge(TsExecContext &, bool &r_value)
{
    r_value = (m_flags & kTsPlayerFlagShowBadge) != 0;
}

void TsPlayer::SetShowBadge(TsExecContext &, bool p_value)
{
    // While the player always buffers, the request is dropped without an error and the badge flag
    // keeps its earlier value.
    if ((m_flags & kTsPlayerFlagAlwaysBuffer) != 0)
        return;
    if (ChangeFlag(m_flags, kTsPlayerFlagShowBadge, p_value))
        RedrawPlayer(this);
}

void TsPlayer::GetShowController(TsExecContext &, bool &r_value)
{
    r_value = (m_flags & kTsPlayerFlagShowController) != 0;
}

void TsPlayer::SetShowController(TsExecContext &, bool p_value)
{
    if (!ChangeFlag(m_flags, kTsPlayerFlagShowController, p_value))
        return;
    // A hidden player only records the flag; its controller must not appear on its own. The flags
    // of the object and of the player share one word, m_flags.
    if ((m_flags & kTsObjectFlagVisible) != 0)
        showcontroller(p_value);
    // Sent whether or not the player is visible, because the controller's presence affects the
    // room left for the movie.
    sendrect();
    RedrawPlayer(this);
}

void TsPlayer::GetPlaySelection(TsExecContext &, bool &r_value)
{
    r_value = (m_flags & kTsPlayerFlagPlaySelection) != 0;
}

void TsPlayer::SetPlaySelection(TsExecContext &, bool p_value)
{
    // No redraw is asked for here: the flag changes what is played, not what is drawn.
    if (ChangeFlag(m_flags, kTsPlayerFlagPlaySelection, p_value))
        playselection(p_value);
}

void TsPlayer::GetShowSelection(TsExecContext &, bool &r_value)
{
    r_value = (m_flags & kTsPlayerFlagShowSelection) != 0;
}

void TsPlayer::SetShowSelection(TsExecContext &, bool p_value)
{
    // editmovie is called only on a real change, so setting the same value twice does not enter or
    // leave editing again.
    if (!ChangeFlag(m_flags, kTsPlayerFlagShowSelection, p_value))
        return;
    editmovie(p_value);
    RedrawPlayer(this);
}

void TsPlayer::GetCallbacks(TsExecContext &, TsStringRef &r_callbacks)
{
    // This property is a plain string, not an optional one, so an unset value reads as the empty
    // string where GetFileName would give null. The caller owns the reference.
    r_callbacks = TsValueRetain(m_callbacks != nullptr ? m_callbacks : kTsEmptyString);
}

void TsPlayer::SetCallbacks(TsExecContext &, TsStringRef p_callbacks)
{
    setcallbacks(p_callbacks);
}

// The id is a fixed 0. The setter accepts any number and drops it, so scripts that set the
// property run without an error.
void TsPlayer::GetMovieControllerId(TsExecContext &, int32_t &r_id)
{
    r_id = 0;
}

void TsPlayer::SetMovieControllerId(TsExecContext &, int32_t) {}

void TsPlayer::GetMediaTypes(TsExecContext &, uint32_t &r_types)
{
    r_types = getmediatypes();
}

// A movie here has no panorama: the node, pan, tilt and zoom read 0 and
// setting them changes nothing.
void TsPlayer::GetCurrentNode(TsExecContext &, uint32_t &r_node)
{
    // The number before the pointer goes with the type of the variable behind it: in this file 2
    // with uint16_t, 6 with double, 19 with TsPlayerConstraints and 1 with bool. Change the two
    // together. The value is read into a 16-bit local because r_node is wider.
    uint16_t t_node = 0;
    if (m_platform_player != nullptr)
        TsPlatformGetPlayerProperty(m_platform_player, kTsPlatformPlayerPropertyQTVRNode, 2, &t_node);
    r_node = t_node;
}

void TsPlayer::SetCurrentNode(TsExecContext &, uint32_t p_node)
{
    // Only the low 16 bits are kept, so 65537 would be sent as node 1.
    uint16_t t_node = uint16_t(p_node);
    if (m_platform_player != nullptr)
        TsPlatformSetPlayerProperty(m_platform_player, kTsPlatformPlayerPropertyQTVRNode, 2, &t_node);
}

void TsPlayer::GetPan(TsExecContext &, double &r_pan)
{
    // Set first, so that a player without a platform player reads 0 and not an undefined value.
    // GetTilt and GetZoom do the same.
    r_pan = 0.0;
    if (m_platform_player != nullptr)
        TsPlatformGetPlayerProperty(m_platform_player, kTsPlatformPlayerPropertyQTVRPan, 6, &r_pan);
}

void TsPlayer::SetPan(TsExecContext &, double p_pan)
{
    if (m_platform_player != nullptr)
        TsPlatformSetPlayerProperty(m_platform_player, kTsPlatformPlayerPropertyQTVRPan, 6, &p_pan);
}

void TsPlayer::GetTilt(TsExecContext &, double &r_tilt)
{
    r_tilt = 0.0;
    if (m_platform_player != nullptr)
        TsPlatformGetPlayerProperty(m_platform_player, kTsPlatformPlayerPropertyQTVRTilt, 6, &r_tilt);
}

void TsPlayer::SetTilt(TsExecContext &, double p_tilt)
{
    if (m_platform_player != nullptr)
        TsPlatformSetPlayerProperty(m_platform_player, kTsPlatformPlayerPropertyQTVRTilt, 6, &p_tilt);
}

void TsPlayer::GetZoom(TsExecContext &, double &r_zoom)
{
    r_zoom = 0.0;
    if (m_platform_player != nullptr)
        TsPlatformGetPlayerProperty(m_platform_player, kTsPlatformPlayerPropertyQTVRZoom, 6, &r_zoom);
}

void TsPlayer::SetZoom(TsExecContext &, double p_zoom)
{
    if (m_platform_player != nullptr)
        TsPlatformSetPlayerProperty(m_platform_player, kTsPlatformPlayerPropertyQTVRZoom, 6, &p_zoom);
}

void TsPlayer::GetTracks(TsExecContext &ctxt, TsStringRef &r_tracks)
{
    // Starts as an owned empty string, so there is a valid reference to hand over even when
    // gettracks fails. That reference passes to the caller with r_tracks.
    TsStringRef t_tracks = TsValueRetain(kTsEmptyString);
    // A list short of memory is an error, not a player without tracks.
    if (!gettracks(t_tracks))
        ctxt.SetExecStat(ES_ERROR);
    r_tracks = t_tracks;
}

void TsPlayer::GetTrackCount(TsExecContext &, uint32_t &r_count)
{
    r_count = gettrackcount();
}

// Nodes and hot spots are empty for every movie. Each read retains the shared empty string,
// because the caller releases what it gets.
void TsPlayer::GetNodes(TsExecContext &, TsStringRef &r_nodes)
{
    r_nodes = TsValueRetain(kTsEmptyString);
}

void TsPlayer::GetHotSpots(TsExecContext &, TsStringRef &r_spots)
{
    r_spots = TsValueRetain(kTsEmptyString);
}

void TsPlayer::GetConstraints(TsExecContext &, TsPlayerConstraints &r_constraints)
{
    // Without a platform player all six floats stay 0, and the property reads as three lines of
    // "0.000000,0.000000".
    memset(&r_constraints, 0, sizeof(r_constraints));
    if (m_platform_player != nullptr)
        TsPlatformGetPlayerProperty(m_platform_player, kTsPlatformPlayerPropertyQTVRConstraints, 19, &r_constraints);
}

void TsPlayer::GetEnabledTracks(TsExecContext &, uindex_t &r_count, uint32_t *&r_tracks)
{
    getenabledtracks(r_count, r_tracks);
}

void TsPlayer::GetPlayLoudness(TsExecContext &, uint32_t &r_loudness)
{
    r_loudness = getloudness();
}

void TsPlayer::SetPlayLoudness(TsExecContext &, uint32_t p_loudness)
{
    // The limit is applied before narrowing to 16 bits: 65546 becomes 100, where narrowing first
    // would make it 10. The member is set before setloudness, which takes no argument.
    m_loudness = uint16_t(p_loudness > 100 ? 100 : p_loudness);
    setloudness();
    RedrawPlayer(this);
}

void TsPlayer::GetTimeScale(TsExecContext &, uint32_t &r_scale)
{
    r_scale = gettimescale();
}

void TsPlayer::GetFormattedHeight(TsExecContext &, int32_t &r_height)
{
    // Both formatted sizes come from the preferred rectangle, not from m_rect, the one the control
    // occupies now.
    r_height = getpreferredrect().height;
}

void TsPlayer::GetFormattedWidth(TsExecContext &, int32_t &r_width)
{
    r_width = getpreferredrect().width;
}

// Loading is tested first, so a movie with 300 of 1000 loaded reports 1 whether it plays or is
// paused. A loaded time of 0 does not count as loading, and neither does one that has reached the
// duration; both fall through to paused (3) or playing (2).
void TsPlayer::GetStatus(TsExecContext &, int32_t &r_status)
{
    uint32_t t_loaded = getmovieloadedtime();
    if (t_loaded != 0 && t_loaded < getduration())
        r_status = 1;
    else if (ispaused())
        r_status = 3;
    else
        r_status = 2;
}

void TsPlayer::GetPlayerForeColor(TsExecContext &, TsInterfaceNamedColor &r_color)
{
    // The player keeps only the colour value. A name given to the setter is not stored, so reading
    // the property back gives the colour without its name.
    r_color.name = nullptr;
    r_color.color = m_controllerforecolor;
}

void TsPlayer::SetPlayerForeColor(TsExecContext &, const TsInterfaceNamedColor &p_color)
{
    m_controllerforecolor = p_color.color;
    RedrawPlayer(this);
}

void TsPlayer::GetPlayerHiliteColor(TsExecContext &, TsInterfaceNamedColor &r_color)
{
    r_color.name = nullptr;
    r_color.color = m_controllermaincolor;
}

void TsPlayer::SetPlayerHiliteColor(TsExecContext &, const TsInterfaceNamedColor &p_color)
{
    m_controllermaincolor = p_color.color;
    RedrawPlayer(this);
}

void TsPlayer::SetShowBorder(TsExecContext &ctxt, bool p_value)
{
    // The base class goes first, so that setrect works with the new border. The rectangle passed
    // is the current one; the call is there for what setrect does besides storing it.
    TsControl::SetShowBorder(ctxt, p_value);
    setrect(m_rect);
    RedrawPlayer(this);
}

void TsPlayer::SetBorderWidth(TsExecContext &ctxt, uint32_t p_width)
{
    TsControl::SetBorderWidth(ctxt, p_width);
    setrect(m_rect);
    RedrawPlayer(this);
}

void TsPlayer::SetVisible(TsExecContext &ctxt, uint32_t p_part, bool p_value)
{
    TsControl::SetVisible(ctxt, p_part, p_value);
    // The state is read back from the flag after the base class has run, so the platform player
    // follows what the object now holds and not the argument.
    bool t_visible = (m_flags & kTsObjectFlagVisible) != 0;
    if (m_platform_player != nullptr)
        TsPlatformSetPlayerProperty(m_platform_player, kTsPlatformPlayerPropertyVisible, 1, &t_visible);
}

void TsPlayer::SetInvisible(TsExecContext &ctxt, uint32_t p_part, bool p_value)
{
    TsControl::SetInvisible(ctxt, p_part, p_value);
    // Reading the flag also avoids inverting p_value, which has the opposite sense here. The same
    // property is sent as in SetVisible, so both setters leave the platform player in step with
    // the object.
    bool t_visible = (m_flags & kTsObjectFlagVisible) != 0;
    if (m_platform_player != nullptr)
        TsPlatformSetPlayerProperty(m_platform_player, kTsPlatformPlayerPropertyVisible, 1, &t_visible);
}
