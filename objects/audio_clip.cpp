// Audio clips' sound: reading it from the record and from sound files, the
// ".snd" form the platform plays, and the one clip that plays at a time.

#include "objects/audio_clip.h"

#include "objects/card.h"
#include "objects/names.h"
#include "objects/object_value_types.h"
#include "objects/stack.h"
#include "script/number_format.h"
#include "script/parameter.h"
#include "startup/uidc.h"
#include "system/platform_sound.h"

#include <cstring>

// Keeps one audio clip playing at a time and turns sound files into the clip's record and the
// record into the ".snd" block the platform plays. A clip is made current through Tsacptr, and
// TsU_play then opens its sound from that block. After that a repeating internal timer looks for
// the end, which Ended reports as "playStopped" before it deletes a disposable clip. The platform
// sound, the stack handle, looping and the timing are shared by the whole file, not held by each
// clip, so the old clip must be stopped before another becomes current.
TsOpaqueClip *Tsacptr = nullptr;

namespace
{
// Tells getsound that a loudness word follows the four format words. setloudness keeps it set
// exactly when the loudness is not 100.
constexpr uint32_t kLoudnessFlag = 0x4000;

// The current sound, the stack to tell when it ends, and looping.
TsPlatformSoundRef s_sound = nullptr;
// A handle taken by play and owned here until Ended releases it. It is a handle and not a plain
// pointer because the stack may be gone by the time the sound ends.
TsObjectHandle *s_mstack = nullptr;
// Handed to the platform only when a sound is opened, so a change does not reach a sound already
// playing, though TsAudioClipPollDelay sees it at once.
bool s_looping = false;
// When the current sound started and how long it lasts, so that its end is
// looked for when it is due rather than a second late.
double s_started = 0;
double s_duration = 0;

// Reads the high byte first, as the record, ".snd" and AIFF store numbers. The casts come before
// the shifts so that a top byte of 0x80 or more does not overflow a signed int.
uint32_t Big32(const uint8_t *p)
{
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
}

uint16_t Big16(const uint8_t *p)
{
    return uint16_t(p[0] << 8 | p[1]);
}

// Low byte first, as WAVE files store their numbers.
uint32_t Little32(const uint8_t *p)
{
    return uint32_t(p[3]) << 24 | uint32_t(p[2]) << 16 | uint32_t(p[1]) << 8 | p[0];
}

uint16_t Little16(const uint8_t *p)
{
    return uint16_t(p[1] << 8 | p[0]);
}

// Does nothing when no sound is held. The pointer must go back to null, since open_audio takes a
// non-null one as a sound already opened.
void ReleaseSound()
{
    if (s_sound != nullptr)
    {
        TsPlatformSoundStop(s_sound);
        TsPlatformSoundRelease(s_sound);
        s_sound = nullptr;
    }
}

// Seconds of sound: 16000 bytes at rate 8000, one channel and one byte a sample last 2 seconds. A
// zero rate, channel count or width gives 0 instead of a division by zero.
double Duration(const TsOpaqueClip::Sound &p_sound)
{
    double t_rate = double(p_sound.rate) * p_sound.channels * p_sound.width;
    return t_rate > 0 ? p_sound.size / t_rate : 0;
}

// The clip's name as a text, for "playStopped".
TsStringRef NameText(TsOpaqueClip *p_clip)
{
    TsNameRef t_name = p_clip->getname();
    return t_name != nullptr ? TsNameGetString(t_name) : kTsEmptyString;
}

// Step 3 of the end of playback.
void Ended()
{
    // The shared state is cleared before the message goes out, because its handler may start
    // another clip and that clip's state must not be wiped afterwards.
    TsOpaqueClip *t_clip = Tsacptr;
    Tsacptr = nullptr;
    if (t_clip == nullptr)
        return;
    if (s_mstack != nullptr)
    {
        TsObjectHandle *t_handle = s_mstack;
        s_mstack = nullptr;
        TsStack *t_stack = static_cast<TsStack *>(t_handle->Get());
        // Get may answer null for a stack that no longer exists, and a closed stack gets no
        // message either.
        if (t_stack != nullptr && t_stack->getopencount() > 0 && t_stack->getcurcard() != nullptr)
        {
            TsAutoStringRef t_name;
            t_name.Reset(TsValueRetain(NameText(t_clip)));
            t_stack->getcurcard()->message_with_valueref_args(TsM_play_stopped, t_name.Get());
        }
        t_handle->Release();
    }
    // Deleting comes last, since the message above still needs the clip's name.
    if (t_clip->isdisposable())
        delete t_clip;
}
} // namespace

// [SECTION] The clip's sound

bool TsOpaqueClip::getsound(Sound &r_sound) const
{
    // The record is a 4-byte size, the samples, then format, channels, width and rate in 2 bytes
    // each, so 12 bytes is the least it can be. With 100 bytes of samples it takes 112 bytes, or
    // 114 with the loudness word.
    if (m_type != kTsObjectTypeAudioClip || m_body == nullptr || m_body_length < 12)
        return false;
    uint32_t t_size = Big32(m_body);
    // Compared by subtraction, which cannot wrap after the check above, whereas adding 12 to a
    // huge size could.
    if (t_size > m_body_length - 12)
        return false;
    const uint8_t *t_words = m_body + 4 + t_size;
    // Points into the record itself, so it holds only until m_body is replaced, as setloudness may
    // do.
    r_sound.samples = m_body + 4;
    r_sound.size = t_size;
    r_sound.format = Big16(t_words);
    r_sound.channels = Big16(t_words + 2);
    r_sound.width = Big16(t_words + 4);
    r_sound.rate = Big16(t_words + 6);
    r_sound.loudness = 100;
    if ((m_flags & kLoudnessFlag) != 0 && m_body_length >= 14 + t_size)
        r_sound.loudness = Big16(t_words + 8);
    if (r_sound.loudness > 100)
        r_sound.loudness = 100;
    return true;
}

// Reads the whole file, finds its samples and layout from the leading bytes, and stores them
// through setsound. The caller keeps ownership of p_file and closes it.
bool TsOpaqueClip::import(TsStringRef p_path, TsSystemFileHandle *p_file)
{
    int64_t t_file_size = TsS_fsize(p_file);
    // The upper limit leaves room in a 32-bit length for the 12 bytes the record holds besides the
    // samples.
    if (t_file_size <= 0 || t_file_size > int64_t(UINT32_MAX - 12))
        return false;
    uint32_t t_length = uint32_t(t_file_size);
    void *t_block = nullptr;
    if (!TsMemoryAllocate(t_length, t_block))
        return false;
    uint8_t *t_bytes = static_cast<uint8_t *>(t_block);
    uint32_t t_read = 0;
    // A file read to its end may answer IO_EOF with every byte read.
    IO_stat t_stat = TsS_seek_set(p_file, 0);
    if (t_stat == IO_NORMAL)
        t_stat = TsS_readall(t_bytes, t_length, p_file, t_read);
    if ((t_stat != IO_NORMAL && t_stat != IO_EOF) || t_read != t_length)
    {
        TsMemoryDeallocate(t_block);
        return false;
    }

    // These values stand wherever a header does not replace them. A file of no known form is taken
    // whole as one channel of one-byte samples, with the rate changed to 11000 in the last branch.
    const uint8_t *t_samples = t_bytes;
    uint32_t t_size = t_length;
    uint16_t t_format = 0, t_channels = 1, t_width = 1, t_rate = 8000;
    bool t_ok = true;
    if (t_length >= 4 && memcmp(t_bytes, ".snd", 4) == 0)
    {
        // A header shorter than 24 bytes gets an offset larger than any accepted length, so the
        // next test rejects it before the header fields are read.
        uint32_t t_offset = t_length >= 24 ? Big32(t_bytes + 4) : UINT32_MAX;
        if (t_offset > t_length)
            t_ok = false;
        else
        {
            uint32_t t_encoding = Big32(t_bytes + 12);
            t_rate = uint16_t(Big32(t_bytes + 16));
            t_channels = uint16_t(Big32(t_bytes + 20));
            // Encodings 2 to 5 are linear samples of 1 to 4 bytes. 0 and 1 become format 1, which
            // convert_tocontainer writes out again as encoding 1.
            switch (t_encoding)
            {
            case 0:
            case 1:
                t_format = 1, t_width = 1;
                break;
            case 2:
                t_width = 1;
                break;
            case 3:
                t_width = 2;
                break;
            case 4:
                t_width = 3;
                break;
            case 5:
                // 32-bit linear samples.
                t_width = 4;
                break;
            default:
                break;
            }
            t_samples = t_bytes + t_offset;
            t_size = t_length - t_offset;
        }
    }
    else if ((t_length >= 4 && memcmp(t_bytes, "FORM", 4) == 0) ||
             (t_length >= 12 && memcmp(t_bytes + 8, "AIFF", 4) == 0))
    {
        bool t_found = false;
        // Chunks start after the 12 bytes of "FORM", its size and the form type. Each has a 4-byte
        // tag and a 4-byte size before its data.
        uint32_t t_at = 12;
        while (t_ok && !t_found)
        {
            if (t_length < 8 || t_at > t_length - 8)
            {
                t_ok = false;
                break;
            }
            uint32_t t_chunk = Big32(t_bytes + t_at + 4);
            // With this check the data lies wholly inside the file, and the step to the next chunk
            // cannot wrap.
            if (t_chunk > t_length - t_at - 8)
            {
                t_ok = false;
                break;
            }
            const uint8_t *t_data = t_bytes + t_at + 8;
            // The 18 bytes are channels (2), frame count (4), bits a sample (2) and the rate as a
            // 10-byte extended float. 16 bits a sample gives a width of 2.
            if (memcmp(t_bytes + t_at, "COMM", 4) == 0 && t_chunk >= 18)
            {
                t_channels = Big16(t_data);
                t_width = uint16_t(Big16(t_data + 6) / 8);
                t_rate = uint16_t(uint32_t(TsU_stoIEEE(t_data + 8)));
            }
            else if (memcmp(t_bytes + t_at, "SSND", 4) == 0)
            {
                if (t_chunk < 8)
                    t_ok = false;
                else
                {
                    // The sound data chunk opens with two 4-byte fields, offset and block size,
                    // which are not samples.
                    t_samples = t_data + 8;
                    t_size = t_chunk - 8;
                    t_found = true;
                }
                break;
            }
            // AIFF pads odd chunks to an even length: a chunk of 5 bytes moves t_at on by 8 + 5 +
            // 1 = 14.
            t_at += 8 + t_chunk + (t_chunk & 1);
        }
        t_ok = t_ok && t_found;
    }
    else if (t_length >= 12 && memcmp(t_bytes, "RIFF", 4) == 0 && memcmp(t_bytes + 8, "WAVE", 4) == 0)
    {
        // "fmt " first, then "data" after it.
        bool t_have_format = false, t_found = false;
        uint32_t t_at = 12;
        while (t_ok && !t_found)
        {
            // The subtraction cannot wrap, as this branch needs at least 12 bytes.
            if (t_at > t_length - 8)
            {
                t_ok = false;
                break;
            }
            uint32_t t_chunk = Little32(t_bytes + t_at + 4);
            if (t_chunk > t_length - t_at - 8)
            {
                t_ok = false;
                break;
            }
            const uint8_t *t_data = t_bytes + t_at + 8;
            // Only the first format chunk counts, and a "data" chunk met before it is passed over.
            if (!t_have_format && memcmp(t_bytes + t_at, "fmt ", 4) == 0)
            {
                if (t_chunk < 16)
                {
                    t_ok = false;
                    break;
                }
                t_channels = Little16(t_data + 2);
                t_rate = uint16_t(Little32(t_data + 4));
                t_width = uint16_t(Little16(t_data + 14) / 8);
                t_have_format = true;
            }
            else if (t_have_format && memcmp(t_bytes + t_at, "data", 4) == 0)
            {
                t_samples = t_data;
                t_size = t_chunk;
                // Marks the samples as still in WAVE byte order and sign. They are stored that way
                // and converted by convert_tocontainer when first needed.
                t_format = 2;
                t_found = true;
                break;
            }
            t_at += 8 + t_chunk;
        }
        t_ok = t_ok && t_found;
    }
    else
        t_rate = 11000;

    // t_samples points into t_block, so the block is freed only after setsound has read from it.
    if (t_ok)
        t_ok = setsound(t_samples, t_size, t_format, t_channels, t_width, t_rate);
    TsMemoryDeallocate(t_block);
    if (!t_ok)
        return false;

    // Named after the path's last part.
    uindex_t t_slash = 0;
    TsAutoStringRef t_leaf;
    // For "/sounds/bell.wav" the slash is at 7 of 16 characters, so the 8 after it, "bell.wav",
    // are copied. A path with no slash is used whole. Failing to make the name does not fail the
    // import.
    bool t_named = TsStringLastIndexOfChar(p_path, '/', TsStringGetLength(p_path), kTsUnicodeCompareOptionExact, t_slash)
                       ? TsStringCopySubstring(p_path, TsRangeMake(t_slash + 1, TsStringGetLength(p_path) - t_slash - 1), t_leaf.Out())
                       : TsStringCopy(p_path, t_leaf.Out());
    TsNameRef t_name = nullptr;
    if (t_named && TsNameCreate(t_leaf.Get(), t_name))
    {
        setname(t_name);
        TsValueRelease(t_name);
    }
    return true;
}

// On success the caller owns r_block and must free it with TsMemoryDeallocate, as open_audio does.
bool TsOpaqueClip::convert_tocontainer(uint8_t *&r_block, size_t &r_size)
{
    Sound t_sound;
    if (!getsound(t_sound))
        return false;
    if (t_sound.format == 2)
    {
        // The WAVE form turned into the linear form, in the clip itself:
        // 8-bit samples from unsigned to signed, wider ones from
        // little-endian to big-endian.
        uint8_t *t_samples = m_body + 4;
        // One byte turns from 0x80 to 0x00, and a two-byte sample from 34 12 to 12 34. A width of
        // 0 falls in the first branch, so the second never steps by zero; an incomplete sample at
        // the end is left alone.
        if (t_sound.width <= 1)
            for (uint32_t i = 0; i < t_sound.size; i++)
                t_samples[i] ^= 0x80;
        else
            for (uint32_t i = 0; i + t_sound.width <= t_sound.size; i += t_sound.width)
                for (uint32_t a = i, b = i + t_sound.width - 1; a < b; a++, b--)
                {
                    uint8_t t_byte = t_samples[a];
                    t_samples[a] = t_samples[b];
                    t_samples[b] = t_byte;
                }
        // The record's format word must change along with its samples, or the next call would
        // convert them a second time and undo the work.
        uint8_t *t_format = m_body + 4 + t_sound.size;
        t_format[0] = 0;
        t_format[1] = 0;
        t_sound.format = 0;
    }
    uint32_t t_encoding = 1;
    if (t_sound.format == 0)
        t_encoding = t_sound.width <= 1 ? 2 : t_sound.width == 2 ? 3 : t_sound.width == 3 ? 4 : 5;
    void *t_block = nullptr;
    if (!TsMemoryAllocate(24 + size_t(t_sound.size), t_block))
        return false;
    uint8_t *t_out = static_cast<uint8_t *>(t_block);
    // The ".snd" header: the magic, the offset of the samples, their size, encoding, rate and
    // channels, each written high byte first.
    const uint32_t t_words[6] = {0x2E736E64, 24, t_sound.size, t_encoding, t_sound.rate, t_sound.channels};
    for (int i = 0; i < 6; i++)
        for (int b = 0; b < 4; b++)
            t_out[4 * i + b] = uint8_t(t_words[i] >> (24 - 8 * b));
    if (t_sound.size != 0)
        memcpy(t_out + 24, t_sound.samples, t_sound.size);
    r_block = t_out;
    r_size = 24 + size_t(t_sound.size);
    return true;
}

// Answers true at once when a sound is already held, which lets play be called again merely to ask
// whether it still plays.
bool TsOpaqueClip::open_audio()
{
    if (s_sound != nullptr)
        return true;
    uint8_t *t_block = nullptr;
    size_t t_size = 0;
    if (!convert_tocontainer(t_block, t_size))
        return false;
    s_sound = TsPlatformSoundCreateWithData(t_block, t_size);
    TsMemoryDeallocate(t_block);
    if (s_sound == nullptr)
        return false;
    Sound t_sound;
    (void)getsound(t_sound); // read once already by convert_tocontainer above, so it holds
    double t_volume = t_sound.loudness / 100.0;
    // Volume and looping are set before the sound starts. The record's 0 to 100 becomes 0.0 to
    // 1.0.
    TsPlatformSoundSetProperty(s_sound, kTsPlatformSoundPropertyVolume, 6, &t_volume);
    TsPlatformSoundSetProperty(s_sound, kTsPlatformSoundPropertyLooping, 1, &s_looping);
    TsPlatformSoundPlay(s_sound);
    s_started = TsS_time();
    s_duration = Duration(t_sound);
    return true;
}

bool TsOpaqueClip::play()
{
    if (open_audio())
    {
        // Taken only when no handle is held, so later calls do not move the end message to
        // whichever stack is then the default.
        if (s_mstack == nullptr && Tsdefaultstackptr != nullptr)
            s_mstack = Tsdefaultstackptr->gethandle();
        if (TsPlatformSoundIsPlaying(s_sound))
            return true;
        if (Tsscreen != nullptr)
            Tsscreen->cancelmessageobject(this, nullptr);
        // The sound has ended. False makes TsU_play call Ended, which clears the current clip and
        // sends the message.
        ReleaseSound();
        return false;
    }
    // A sound that cannot play still ends after its duration.
    Sound t_sound;
    TsStack *t_stack = static_cast<TsStack *>(Tsdefaultstackptr);
    // Here play takes no stack handle, so "playStopped" is queued for the time the sound would
    // have ended: 2 seconds of samples delay it by 2 seconds.
    if (getsound(t_sound) && Tsscreen != nullptr && t_stack != nullptr && t_stack->getcurcard() != nullptr)
    {
        TsParameter *t_param = new TsParameter;
        if (t_param != nullptr)
        {
            t_param->setvalueref_argument(NameText(this));
            Tsscreen->addmessage(t_stack->getcurcard(), TsM_play_stopped, TsS_time() + Duration(t_sound), t_param);
        }
    }
    return false;
}

// Leaves Tsacptr set and sends no "playStopped"; TsU_play_stop calls Ended for that. Dropping the
// clip's pending messages also ends its polling.
void TsOpaqueClip::stop()
{
    if (Tsscreen != nullptr)
        Tsscreen->cancelmessageobject(this, nullptr);
    ReleaseSound();
}

// The internal message is the repeated look for the end of the sound; other names go to TsObject.
void TsOpaqueClip::timer(TsNameRef p_name, TsParameter *p_params)
{
    if (!TsNameIsEqualTo(p_name, TsM_internal, kTsUnicodeCompareOptionCaseless))
    {
        TsObject::timer(p_name, p_params);
        return;
    }
    if (Tsacptr == this && s_sound != nullptr && TsPlatformSoundIsPlaying(s_sound))
    {
        // Looked at again: often while looping, else a second later or,
        // near its end, once it is due.
        if (Tsscreen != nullptr)
            Tsscreen->addtimer(this, TsM_internal, TsAudioClipPollDelay());
        return;
    }
    // A timer left from a clip that is no longer current must not stop the sound of the one that
    // is.
    if (Tsacptr != this)
        return;
    ReleaseSound();
    // May delete this clip, so nothing may touch its members afterwards.
    Ended();
}

void TsOpaqueClip::setlooping(bool p_looping)
{
    s_looping = p_looping;
}

// [SECTION] Playback

bool TsAudioClipIsSupported()
{
    return TsPlatformSoundIsSupported();
}

void TsAudioClipSetCurrent(TsOpaqueClip *p_clip)
{
    Tsacptr = p_clip;
}

// The first call starts the sound and later ones ask after it. When false comes back the clip may
// already be deleted.
bool TsU_play()
{
    if (Tsacptr == nullptr)
        return false;
    if (Tsacptr->play())
        return true;
    Ended();
    return false;
}

void TsU_play_stop()
{
    if (Tsacptr == nullptr)
        return;
    // Stopping comes first because Ended may delete the clip, and because a handler of its message
    // may start a new sound that must not be stopped here.
    Tsacptr->stop();
    Ended();
}

uint32_t TsAudioClipPollDelay()
{
    if (s_looping)
        return 16;
    double t_left = s_started + s_duration - TsS_time();
    // With 5 seconds left it answers 1000, with 0.3 left 310, and 20 when the end is overdue. The
    // extra 10 makes the look fall just after the end, not just before it.
    return t_left > 1.0 ? 1000 : t_left > 0 ? uint32_t(t_left * 1000) + 10 : 20;
}

bool TsAudioClipPlaySound(TsStack *p_stack, TsStringRef p_sound)
{
    // The cast gives null both when no object is found and when it is no clip; the text is then
    // tried as a file path.
    TsOpaqueClip *t_clip = dynamic_cast<TsOpaqueClip *>(p_stack->getobjname(kTsObjectTypeAudioClip, p_sound));
    if (t_clip == nullptr)
    {
        TsSystemFileHandle *t_file = TsS_open(p_sound, kTsOpenModeRead, true, false, 0);
        if (t_file == nullptr)
            return false;
        t_clip = new TsOpaqueClip(kTsObjectTypeAudioClip);
        bool t_ok = t_clip != nullptr && t_clip->import(p_sound, t_file);
        TsS_close(t_file);
        if (!t_ok)
        {
            delete t_clip;
            return false;
        }
        // Hands the clip over to Ended, which deletes it when playback is over.
        t_clip->setdisposable();
    }
    // Done only once the new clip is ready, so a name that leads nowhere leaves the current sound
    // playing.
    TsU_play_stop();
    Tsacptr = t_clip;
    TsU_play();
    // TsU_play may have ended and deleted the clip, or a handler may have made another one
    // current. The pointer is therefore compared before it is used.
    if (Tsacptr == t_clip && Tsscreen != nullptr)
        Tsscreen->addtimer(t_clip, TsM_internal, TsAudioClipPollDelay());
    // True says the sound was found, even if it could not be started.
    return true;
}

// Unlike Ended, sends no "playStopped" and deletes nothing, since the clip is already on its way
// out.
void TsAudioClipForget(TsOpaqueClip *p_clip)
{
    if (Tsacptr != p_clip)
        return;
    if (Tsscreen != nullptr)
        Tsscreen->cancelmessageobject(p_clip, nullptr);
    ReleaseSound();
    Tsacptr = nullptr;
}

// [SECTION] Audio clip properties
// The record after the object part: size, samples, format, channels,
// bytes a sample, rate, then the loudness word only when the loudness
// flag is set; the external play destination is an object flag.

namespace
{
// Set for the external destination, which the property gives as 0; clear gives 1.
constexpr uint32_t kExternalFlag = 0x8000;

// Adapts a getter to the one signature the property table calls. The method is a template
// argument, so each property has its own function. The cast of the target is unchecked: it must be
// a clip.
template <typename A, void (TsOpaqueClip::*F)(TsExecContext &, A &)>
void TsAudioClipGetThunk(TsExecContext &ctxt, void *p_target, typename TsPropertyOut<A>::type r_value)
{
    (static_cast<TsOpaqueClip *>(static_cast<TsObjectPtr *>(p_target)->object)->*F)(ctxt,
                                                                                      TsPropertyOut<A>::get(r_value));
}

template <typename A, void (TsOpaqueClip::*F)(TsExecContext &, A)>
void TsAudioClipSetThunk(TsExecContext &ctxt, void *p_target, typename TsPropertyIn<A>::type p_value)
{
    (static_cast<TsOpaqueClip *>(static_cast<TsObjectPtr *>(p_target)->object)->*F)(ctxt,
                                                                                      TsPropertyIn<A>::get(p_value));
}
} // namespace

// The cast erases the value type, so the type named here must agree with the method's parameter
// and suit the property type in the same row.
#define TS_AUDIO_CLIP_GETTER(m_type, m_method)                                                                     \
    reinterpret_cast<TsPropertyThunk>(&TsAudioClipGetThunk<m_type, &TsOpaqueClip::m_method>)
#define TS_AUDIO_CLIP_SETTER(m_type, m_method)                                                                     \
    reinterpret_cast<TsPropertyThunk>(&TsAudioClipSetThunk<m_type, &TsOpaqueClip::m_method>)

// Size has no setter and is read-only.
const TsPropertyInfo TsOpaqueClip::kAudioClipProperties[] = {
    {kTsPropertySize, false, kTsPropertyTypeUInt16, nullptr, TS_AUDIO_CLIP_GETTER(uint32_t, GetSize), nullptr, false, false, 0},
    {kTsPropertyPlayDestination, false, kTsPropertyTypeEnum, &kTsInterfacePlayDestinationTypeInfo, TS_AUDIO_CLIP_GETTER(int32_t, GetPlayDestination), TS_AUDIO_CLIP_SETTER(int32_t, SetPlayDestination), false, false, 0},
    {kTsPropertyPlayLoudness, false, kTsPropertyTypeInt16, nullptr, TS_AUDIO_CLIP_GETTER(int32_t, GetPlayLoudness), TS_AUDIO_CLIP_SETTER(int32_t, SetPlayLoudness), false, false, 0},
};

// Linked to the TsObject table, so properties not listed here can be found there.
const TsPropertyTable TsOpaqueClip::kAudioClipPropertyTable = {
    &TsObject::kPropertyTable, sizeof(kAudioClipProperties) / sizeof(kAudioClipProperties[0]), kAudioClipProperties};

// Audio and video clips share this class, so the object's type picks the table.
const TsPropertyTable *TsOpaqueClip::getpropertytable() const
{
    return m_type == kTsObjectTypeAudioClip ? &kAudioClipPropertyTable : &kVideoClipPropertyTable;
}

void TsOpaqueClip::GetSize(TsExecContext &, uint32_t &r_size)
{
    Sound t_sound;
    r_size = getsound(t_sound) ? t_sound.size : 0;
}

void TsOpaqueClip::GetPlayDestination(TsExecContext &, int32_t &r_destination)
{
    r_destination = (m_flags & kExternalFlag) != 0 ? 0 : 1;
}

void TsOpaqueClip::SetPlayDestination(TsExecContext &, int32_t p_destination)
{
    setflag(p_destination == 0, kExternalFlag);
}

void TsOpaqueClip::GetPlayLoudness(TsExecContext &, int32_t &r_loudness)
{
    Sound t_sound;
    // A clip without a readable record reports full loudness.
    r_loudness = getsound(t_sound) ? t_sound.loudness : 100;
}

void TsOpaqueClip::SetPlayLoudness(TsExecContext &ctxt, int32_t p_loudness)
{
    if (!setloudness(p_loudness))
        ctxt.SetExecStat(ES_ERROR);
}

// Stores the loudness by growing or shrinking the record: 100 is kept as no word at all, anything
// else as two more bytes. False means the record could not be made or resized.
bool TsOpaqueClip::setloudness(int32_t p_loudness)
{
    // Values out of range are clamped, not refused: -5 becomes 0 and 250 becomes 100.
    uint16_t t_loudness = uint16_t(p_loudness < 0 ? 0 : p_loudness > 100 ? 100 : p_loudness);
    // A clip without a record yet (the template) takes the empty sound.
    Sound t_sound;
    if (!getsound(t_sound) && !setsound(nullptr, 0, 0, 1, 1, 8000))
        return false;
    if (!getsound(t_sound))
        return false;
    // The record up to the loudness word: size, samples, four format words.
    uint32_t t_base = 4 + t_sound.size + 8;
    uint32_t t_length = t_loudness == 100 ? t_base : t_base + 2;
    // 100 bytes of samples need 112 bytes at full loudness and 114 at 50. Going from 50 to 70
    // keeps the length and only rewrites the word.
    if (t_length != m_body_length)
    {
        void *t_block = nullptr;
        if (!TsMemoryAllocate(t_length, t_block))
            return false;
        // getsound has checked that the old record holds at least t_base bytes. The old block is
        // freed only after this copy, so a failed allocation leaves the clip unchanged.
        memcpy(t_block, m_body, t_base);
        TsMemoryDeallocate(m_body);
        m_body = static_cast<uint8_t *>(t_block);
        m_body_length = t_length;
    }
    if (t_loudness != 100)
    {
        m_body[t_base] = uint8_t(t_loudness >> 8);
        m_body[t_base + 1] = uint8_t(t_loudness);
    }
    // Must agree with the record's length, as getsound reads the word only when the flag is set
    // and the bytes are there.
    setflag(t_loudness != 100, kLoudnessFlag);
    return true;
}
