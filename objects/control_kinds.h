// The control kinds whose own subsystems come later (buttons, fields,
// images, graphics, scrollbars, players, EPS objects, colour palettes,
// magnifiers), in their least form: created, copied, held in the rings of
// cards, groups and stacks, found by name and id, and read and written
// back through their records unchanged, their own fields kept as the bytes
// they were read from.

#ifndef TS_OBJECTS_CONTROL_KINDS_H
#define TS_OBJECTS_CONTROL_KINDS_H

#include "objects/control.h"
#include "system/system.h"

class TsObjectInputStream;
class TsObjectOutputStream;

class TsCdata;

// A control of one of these kinds: its type code, its record tag and the
// bytes of its record after the common object record.
class TsOpaqueControl : public TsControl
{
public:
    TsOpaqueControl(uint32_t p_type, uint8_t p_tag);
    TsOpaqueControl(const TsOpaqueControl &p_source);
    ~TsOpaqueControl() override;

    uint32_t gettype() const override { return m_type; }
    const char *gettypestring() const override;
    TsControl *clone(bool p_attach, uint16_t p_position, bool p_invisible) override;
    // Until each kind's own subsystem draws it, the control's frame: its
    // rectangle, colours, shadow and border.
    void draw(TsContext *p_context, const TsRectangle &p_dirty, bool, bool) override { drawframe(p_context, p_dirty); }
    void *getdata(uint32_t p_card_id, bool p_clone) override;
    void replacedata(void *&x_data, uint32_t p_card_id) override;
    // Drops the per-card records (all but id 0) of cards that no longer
    // hold the control, or all of them when a button's hilite or a field's
    // text is shared.
    void compactdata() override;
    // A field is offered to the visitor as a field, with the paragraphs of
    // its text (of card [p_part], every card for 0; the shared text alone
    // when it is shared) between; any other kind as a plain object.
    bool visit(TsVisitStyle p_style, uint32_t p_part, TsObjectVisitor *p_visitor) override;

    // A button's radio family (0 to 15; 0 is none), as its record holds it.
    uint8_t getfamily() const { return m_family; }
    uint16_t getradiofamily() const override { return m_family; }
    bool peekhilite(uint32_t p_card_id) const override { return gethilite(p_card_id); }
    // Sets the family a button's record holds (the kept bytes too).
    void setfamily(uint8_t p_family);
    // Whether a button is hilited on the card of id [p_card_id] (the shared
    // record with sharedHilite), read from its card data without making a
    // record for a card that has none (such a card counts as not hilited).
    bool gethilite(uint32_t p_card_id) const;

    uint8_t gettag() const { return m_tag; }
    // The kept bytes of the kind's own fields.
    const uint8_t *getbody() const { return m_body; }
    uint32_t getbodylength() const { return m_body_length; }
    // The per-card data records (buttons and fields), owned.
    TsCdata *getcarddata() const override { return m_data; }
    void appendcarddata(TsCdata *p_data) override;
    // Adds to the logical font table the fonts the kept records name: the
    // text of card [p_part] (every card for 0) and a field's scrollbars.
    void addkeptfonts(uint32_t p_part);

    // The record: tag, common record, the kept bytes (or the fields of a new
    // control of the kind), the property sets, then card data and a field's
    // scrollbars. Kept bytes go back unchanged into a file of their own
    // form; into the other form (strings change at 7000) they are walked
    // again and their strings written in that form.
    IO_stat save(TsSystemFileHandle *p_handle, uint32_t p_part, bool p_force_ext) override;
    IO_stat load(TsSystemFileHandle *p_handle, uint32_t p_version) override;
    // As load, for a record nested [p_depth] deep in another one.
    IO_stat loadnested(TsSystemFileHandle *p_handle, uint32_t p_version, uint32_t p_depth);
    IO_stat extendedsave(TsObjectOutputStream &p_stream, uint32_t p_part) override;
    IO_stat extendedload(TsObjectInputStream &p_stream, uint32_t p_version, uint32_t p_remaining) override;

private:
    // Walks the kind's own fields as a file of [p_version] holds them; with
    // [p_out] copies them there in the form of the version being written.
    IO_stat walkbody(TsSystemFileHandle *p_in, TsSystemFileHandle *p_out, uint32_t p_version, uint32_t p_depth);
    IO_stat savenewbody(TsSystemFileHandle *p_handle);

    // The bytes first: they fill TsControl's tail, and a button is then 256
    // bytes, the largest of the memory functions' small blocks.
    uint8_t m_type;         // the kind's type code (all are below 256)
    uint8_t m_tag;
    uint8_t m_family;       // a button's radio family
    uint8_t m_class_prefix_length; // 0, 1 or 4
    bool m_class_has_section;
    uint32_t m_body_length;
    uint32_t m_version;     // of the file the body was read from
    uint32_t m_family_at;   // where the family byte is in m_body; UINT32_MAX when none
    uint32_t m_class_part_length;
    uint8_t *m_body;        // owned
    uint8_t *m_class_part;  // the kind's part of the extended block; owned
    TsCdata *m_data;        // owned ring
    TsOpaqueControl *m_vscrollbar; // a field's own scrollbars; owned
    TsOpaqueControl *m_hscrollbar;
};

// An audio or video clip in its least form: its record kept as bytes.
class TsOpaqueClip : public TsObject
{
public:
    explicit TsOpaqueClip(uint32_t p_type);
    TsOpaqueClip(const TsOpaqueClip &p_source);
    ~TsOpaqueClip() override;

    uint32_t gettype() const override { return m_type; }
    const char *gettypestring() const override { return m_type == kTsObjectTypeAudioClip ? "audioclip" : "videoclip"; }
    IO_stat save(TsSystemFileHandle *p_handle, uint32_t p_part, bool p_force_ext) override;
    IO_stat load(TsSystemFileHandle *p_handle, uint32_t p_version) override;
    IO_stat extendedsave(TsObjectOutputStream &p_stream, uint32_t p_part) override;
    IO_stat extendedload(TsObjectInputStream &p_stream, uint32_t p_version, uint32_t p_remaining) override;
    // An audio clip's sound: [p_count] sample bytes (copied) in [p_format]
    // with [p_channels], [p_width] bytes a sample and [p_rate] samples a
    // second, kept in the record's form. False when memory runs out.
    [[nodiscard]] bool setsound(const uint8_t *p_samples, uint32_t p_count, uint16_t p_format, uint16_t p_channels,
                                uint16_t p_width, uint16_t p_rate);

    // [SECTION] Sound (objects/audio_clip.cpp)

    // An audio clip's sound as its record holds it: the samples point into
    // the record. False for a video clip or a record too short to hold one.
    struct Sound
    {
        const uint8_t *samples;
        uint32_t size;
        uint16_t format; // 0 linear (signed, big-endian), 1 mu-law, 2 as in WAVE files
        uint16_t channels;
        uint16_t width; // bytes a sample
        uint16_t rate;
        uint16_t loudness; // 0 to 100
    };
    bool getsound(Sound &r_sound) const;
    // Fills the clip from a ".snd", AIFF or WAVE file (any other file is
    // taken whole at 11000 samples a second) and names it after the path's
    // last part. False when the file is empty, unreadable or malformed.
    bool import(TsStringRef p_path, TsSystemFileHandle *p_file);
    // Starts (or goes on with) the clip's sound; false when it does not
    // play now: a sound this system cannot play has "playStopped" queued
    // after the clip's duration, as if it had played.
    bool play();
    // Stops the sound; the end of playback is then TsU_play's to report.
    void stop();
    // The clip's own timer: once the sound has ended, the end of playback.
    void timer(TsNameRef p_name, TsParameter *p_params) override;
    // A clip made only to play a file: deleted when it stops playing.
    void setdisposable() { m_disposable = true; }
    bool isdisposable() const { return m_disposable; }
    static void setlooping(bool p_looping);

    // [SECTION] Audio clip properties (objects/audio_clip.cpp)

    const TsPropertyTable *getpropertytable() const override;
    void GetSize(TsExecContext &ctxt, uint32_t &r_size);
    void GetPlayDestination(TsExecContext &ctxt, int32_t &r_destination);
    void SetPlayDestination(TsExecContext &ctxt, int32_t p_destination);
    void GetPlayLoudness(TsExecContext &ctxt, int32_t &r_loudness);
    void SetPlayLoudness(TsExecContext &ctxt, int32_t p_loudness);
    // Stores [p_loudness] (kept to 0..100) in the record: the loudness word
    // and its flag are there only when it is not 100. False when memory
    // runs out (nothing changes then).
    [[nodiscard]] bool setloudness(int32_t p_loudness);
    static const TsPropertyInfo kAudioClipProperties[];
    static const TsPropertyTable kAudioClipPropertyTable;

    // [SECTION] Video (objects/video_clip.cpp)

    // A video clip's movie as its record holds it: the bytes point into the
    // record. False for an audio clip or a record too short to hold one.
    struct Video
    {
        const uint8_t *data;
        uint32_t size;
        int16_t frame_rate; // 0 when none is set
        double scale;       // 1 when none is set
        bool dontrefresh;
    };
    bool getvideo(Video &r_video) const;
    // Writes the movie into a new temporary file, its path into [r_path]
    // (the caller deletes the file); false, leaving no file, when the clip
    // has no movie or it cannot be written.
    [[nodiscard]] bool getfile(TsStringRef &r_path) const;
    // Fills a video clip with the whole file [p_file] (its path [p_path])
    // and names it after the path's last part; false when the file is
    // empty or cannot be read.
    [[nodiscard]] bool importvideo(TsStringRef p_path, TsSystemFileHandle *p_file);
    // A video clip's property rows: dontRefresh, frameRate, scale, size and
    // text (the movie's bytes as native text).
    void GetVideoDontRefresh(TsExecContext &ctxt, bool &r_value);
    void SetVideoDontRefresh(TsExecContext &ctxt, bool p_value);
    void GetVideoFrameRate(TsExecContext &ctxt, int32_t *&r_rate);
    void SetVideoFrameRate(TsExecContext &ctxt, int32_t *p_rate);
    void GetVideoScale(TsExecContext &ctxt, double &r_scale);
    void SetVideoScale(TsExecContext &ctxt, double p_scale);
    void GetVideoSize(TsExecContext &ctxt, int32_t &r_size);
    void GetVideoText(TsExecContext &ctxt, TsStringRef &r_text);
    void SetVideoText(TsExecContext &ctxt, TsStringRef p_text);
    static const TsPropertyInfo kVideoClipProperties[];
    static const TsPropertyTable kVideoClipPropertyTable;

private:
    // Makes the record hold [p_size] bytes of [p_data], the frame rate and
    // the scale (each only with its flag set); false when memory runs out,
    // with nothing changed.
    [[nodiscard]] bool setvideo(const uint8_t *p_data, uint32_t p_size, int16_t p_frame_rate, double p_scale);

    // The record's form for the platform's sound: a ".snd" file in memory
    // (a clip in WAVE form is turned into the linear form first).
    bool convert_tocontainer(uint8_t *&r_block, size_t &r_size);
    bool open_audio();

    uint32_t m_type;
    uint8_t *m_body; // owned
    uint32_t m_body_length;
    uint32_t m_version;
    bool m_disposable = false;
};

// The kinds by name, for the callers that make or test one kind.
#define TS_OPAQUE_CONTROL_KIND(m_class, m_type, m_tag)                                                             \
    class m_class : public TsOpaqueControl                                                                         \
    {                                                                                                              \
    public:                                                                                                        \
        m_class() : TsOpaqueControl(m_type, m_tag) {}                                                              \
    };
TS_OPAQUE_CONTROL_KIND(TsOpaqueButton, kTsObjectTypeButton, 8)
TS_OPAQUE_CONTROL_KIND(TsOpaqueField, kTsObjectTypeField, 10)
TS_OPAQUE_CONTROL_KIND(TsOpaqueImage, kTsObjectTypeImage, 14)
TS_OPAQUE_CONTROL_KIND(TsOpaqueScrollbar, kTsObjectTypeScrollbar, 15)
TS_OPAQUE_CONTROL_KIND(TsOpaqueMagnify, kTsObjectTypeMagnify, 16)
TS_OPAQUE_CONTROL_KIND(TsOpaqueColors, kTsObjectTypeColorPalette, 17)
TS_OPAQUE_CONTROL_KIND(TsOpaqueGraphic, kTsObjectTypeGraphic, 18)
TS_OPAQUE_CONTROL_KIND(TsOpaqueEPS, kTsObjectTypeEPS, 19)
TS_OPAQUE_CONTROL_KIND(TsOpaquePlayer, kTsObjectTypePlayer, 23)
#undef TS_OPAQUE_CONTROL_KIND

// The control of record tag [p_tag] made empty, or null for a tag that
// names no control kind.
TsControl *TsControlCreateForTag(uint8_t p_tag);
// The control of type code [p_type] made empty (the templates' kinds).
TsControl *TsControlCreateForType(uint32_t p_type);

#endif
