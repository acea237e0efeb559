// Classic stack cards, backgrounds and the imported stack: the CARD and
// BKGD blocks and sound resources read, and the engine stack built from a
// stack file as read (backgrounds as shared groups, cards in page order
// with their layers, fields and buttons with their per-card data, pictures
// as images). TsHcImport, the importer's entry, lives here too.

#include "objects/hc_import.h"
#include "objects/hc_stak.h"

#include "objects/card.h"
#include "objects/card_data.h"
#include "objects/control_kinds.h"
#include "objects/group.h"
#include "objects/hooks.h"
#include "objects/names.h"
#include "objects/stack.h"
#include "objects/stack_file_io.h"
#include "script/exec_context.h"
#include "script/globals.h"
#include "script/property_codes.h"

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <new>

// Null until another part of the program sets it. While it is null, filltext stores a field's text
// plain and drops its style runs.
TsHcStyledTextHook Tshcstyledtexthook = nullptr;

// [SECTION] Card and background blocks

bool TsHcCardParse(TsHcSpan p_block, bool p_is_card, uint32_t p_version, TsStringRef x_log, TsHccard &r_card)
{
    // Field offsets by block kind and format version.
    const bool v2 = p_version == 2;
    // A background has no background id of its own, so its counts and its first part sit four
    // bytes earlier than a card's: in the older layout the part count is at 36 for a card and at
    // 32 for a background.
    const uint32_t t_bitmap_at = v2 ? 16 : 12, t_flags_at = v2 ? 20 : 18;
    const uint32_t t_bkgd_at = v2 ? 36 : 32;
    const uint32_t t_parts_at = p_is_card ? (v2 ? 40 : 36) : (v2 ? 36 : 32);
    const uint32_t t_texts_at = p_is_card ? (v2 ? 48 : 44) : (v2 ? 44 : 40);
    const uint32_t t_first = p_is_card ? (v2 ? 54 : 50) : (v2 ? 50 : 46);
    r_card.is_card = p_is_card;
    uint16_t t_part_count = 0, t_text_count = 0;
    // bkgd_id is read for cards only and is left as it was for a background. On any false return,
    // r_card keeps the parts and texts already pushed, and the caller still has to dispose of
    // them.
    if (!p_block.u32(8, r_card.id) || !p_block.u32(t_bitmap_at, r_card.bitmap_id) ||
        !p_block.u8(t_flags_at, r_card.flags) || (p_is_card && !p_block.u32(t_bkgd_at, r_card.bkgd_id)) ||
        !p_block.u16(t_parts_at, t_part_count) || !p_block.u16(t_texts_at, t_text_count))
    {
        TsHcLog(x_log, "Error: %s block too short", p_is_card ? "card" : "background");
        return false;
    }
    // The parts, the texts, the name and the script follow one another without a directory, so
    // t_offset must be right after each record for the next one to be found.
    uint32_t t_offset = t_first;
    for (uint32_t i = 0; i < t_part_count; i++)
    {
        TsHcpart *t_part = new (std::nothrow) TsHcpart;
        uint16_t t_size = 0;
        // A failed allocation and a part that does not fit are handled alike: the whole block is
        // given up, since the start of the next record is unknown.
        if (t_part == nullptr || !TsHcPartParse(p_block, t_offset, *t_part, t_size))
        {
            TsHcLog(x_log, "Error: part %u of %s %u runs past its block", i, p_is_card ? "card" : "background",
                    r_card.id);
            delete t_part;
            return false;
        }
        // An odd size is rounded down, so 37 advances by 36. The offset moves before the type is
        // checked, so that a part of unknown type can be skipped and the rest still read.
        t_offset += t_size & ~1u;
        if (t_part->type != 1 && t_part->type != 2)
        {
            TsHcLog(x_log, p_is_card ? "Error: Unknown object type %x" : "Error: bad object type %x", t_part->type);
            delete t_part;
            continue;
        }
        // After a successful push the array holds the part; until then it has to be deleted here.
        if (!r_card.parts.push(t_part))
        {
            delete t_part;
            return false;
        }
    }
    for (uint32_t i = 0; i < t_text_count; i++)
    {
        TsHctext *t_text = new (std::nothrow) TsHctext;
        uint32_t t_next = 0;
        if (t_text == nullptr || !TsHcTextParse(p_block, t_offset, p_version, *t_text, t_next))
        {
            TsHcLog(x_log, "Error: content %u of %s %u runs past its block", i, p_is_card ? "card" : "background",
                    r_card.id);
            delete t_text;
            return false;
        }
        // Id 0 marks text that belongs to the background itself rather than to one card.
        // buildfield and fillbutton rely on this when they file the text.
        t_text->card_id = p_is_card ? r_card.id : 0;
        t_offset = t_next;
        if (!r_card.texts.push(t_text))
        {
            delete t_text;
            return false;
        }
    }
    // cstring gives the length without the terminator, hence the added 1 when the name is
    // allocated and copied.
    uint32_t t_name_length = 0;
    if (!p_block.cstring(t_offset, t_name_length))
    {
        TsHcLog(x_log, "Error: name of %s %u runs past its block", p_is_card ? "card" : "background", r_card.id);
        return false;
    }
    void *t_name = nullptr;
    if (!TsMemoryAllocate(t_name_length + 1, t_name))
        return false;
    memcpy(t_name, p_block.bytes + t_offset, t_name_length + 1);
    r_card.name = static_cast<char *>(t_name);
    // The script starts just after the name's terminator. When the block ends there or the script
    // is empty, r_card.script is left unset, and the builder's setscript takes null as no script.
    uint64_t t_script = uint64_t(t_offset) + t_name_length + 1;
    if (t_script < p_block.length && p_block.bytes[t_script] != 0)
    {
        uint32_t t_length = 0;
        if (!p_block.cstring(t_script, t_length))
        {
            TsHcLog(x_log, "Error: script of %s %u runs past its block", p_is_card ? "card" : "background", r_card.id);
            return false;
        }
        if (!TsHcConvertText(p_block.bytes + t_script, t_length, true, r_card.script))
            return false;
    }
    return true;
}

// [SECTION] Sounds

bool TsHcSoundParse(TsHcSpan p_data, TsHcsnd &r_sound)
{
    // The rate, count and samples are set only on success, and r_sound then holds the converted
    // copy of the samples.
    uint16_t t_format = 0;
    if (!p_data.u16(0, t_format))
        return false;
    uint64_t t_header = 0;
    uint32_t t_offset = 0;
    // Format 1 has its sample header at a fixed place, byte 20. In any other format, the low 16
    // bits of the value at 10 say where the header is.
    if (t_format == 1)
    {
        if (!p_data.u32(16, t_offset))
            return false;
        t_header = 20;
    }
    else
    {
        if (!p_data.u32(10, t_offset))
            return false;
        t_header = t_offset & 0xFFFF;
    }
    uint32_t t_count = 0;
    uint16_t t_rate = 0;
    uint8_t t_encoding = 0, t_note = 0;
    if (!p_data.u32(t_header + 4, t_count) || !p_data.u16(t_header + 8, t_rate) ||
        !p_data.u8(t_header + 20, t_encoding) || !p_data.u8(t_header + 21, t_note))
        return false;
    // Only plain samples are taken.
    if (t_encoding != 0)
        return false;
    // The samples come 22 bytes after the offset. With another format and an offset of 14, the
    // count is read at 18, the rate at 22, the encoding at 34 and the note at 35, and the samples
    // start at 36.
    uint64_t t_samples = t_format == 1 ? uint64_t(t_offset & 0xFFFF) + 22 : t_header + 22;
    TsHcSpan t_span;
    if (!p_data.sub(t_samples, t_count, t_span))
        return false;
    // The stored rate is scaled by the sound's base note, which is read as signed. Note 60 leaves
    // it alone, and twelve notes higher halve it: 22000 at note 72 gives about 11000, and at note
    // 48 about 44000.
    double t_rate_real = double(t_rate) / pow(1.05946309434, double(int8_t(t_note)) - 60.0);
    // A low note can push the rate far beyond 16 bits, and converting such a double to uint16_t is
    // undefined, so it is capped first.
    r_sound.rate = t_rate_real >= 65535.0 ? 65535 : uint16_t(t_rate_real);
    void *t_block = nullptr;
    // An empty sound still gets a block of one byte, so that samples is not null.
    if (!TsMemoryAllocate(t_count == 0 ? 1 : t_count, t_block))
        return false;
    uint8_t *t_out = static_cast<uint8_t *>(t_block);
    // Unsigned samples become signed ones.
    for (uint32_t i = 0; i < t_count; i++)
        t_out[i] = uint8_t(t_span.bytes[i] ^ 0x80);
    r_sound.samples = t_out;
    r_sound.count = t_count;
    return true;
}

// [SECTION] Building controls

namespace
{

// Turns the records of one stack into engine controls. It owns neither the records nor the stack.
// The build functions return a control that has joined no card, group or stack yet, so the caller
// must add it or delete it.
struct TsHcBuilder
{
    // Not read-only: common raises maxid with every control it sets up, so the order in which
    // controls are built decides their ids.
    TsHcstak &stak;
    TsStack *stack;
    uint32_t pictures = 0; // pictures decoded whose pixels no image takes here

    // p_name must not be null, because its length is taken with strlen; a caller without a name
    // passes an empty string or skips the call.
    bool setname(TsObject *p_object, const char *p_name)
    {
        TsNameRef t_name = nullptr;
        if (!TsNameCreateWithNativeChars(reinterpret_cast<const char_t *>(p_name), uindex_t(strlen(p_name)), t_name))
            return false;
        // The local reference is released after the object has been given the name; the same
        // pattern is used for scripts and fonts below.
        p_object->setname(t_name);
        TsValueRelease(t_name);
        return true;
    }
    bool setscript(TsObject *p_object, const char *p_script)
    {
        // A record without a script is normal and counts as success.
        if (p_script == nullptr)
            return true;
        TsStringRef t_script = nullptr;
        if (!TsStringCreateWithNativeChars(reinterpret_cast<const char_t *>(p_script), uindex_t(strlen(p_script)),
                                           t_script))
            return false;
        p_object->setscript(t_script);
        TsValueRelease(t_script);
        return true;
    }
    bool setfont(TsObject *p_object, const char *p_font, uint16_t p_size, uint16_t p_style)
    {
        TsNameRef t_name = nullptr;
        if (!TsNameCreateWithNativeChars(reinterpret_cast<const char_t *>(p_font), uindex_t(strlen(p_font)), t_name))
            return false;
        bool t_ok = p_object->setfontattrs(kTsFontAttrsName | kTsFontAttrsSize | kTsFontAttrsStyle, t_name, p_size,
                                           p_style);
        TsValueRelease(t_name);
        return t_ok;
    }
    // The part's font: its own when the font table names it, else the
    // default font when size or style differ from the defaults.
    bool setpartfont(TsObject *p_object, const TsHcpart &p_part)
    {
        const char *t_font = stak.getfont(int16_t(p_part.font_id));
        if (t_font != nullptr)
            return setfont(p_object, t_font, p_part.text_size, p_part.text_style);
        // Size 12 and style 0x55 are what TsHcStakBuild gives the stack itself, with the same
        // helvetica, so a part that matches them needs no font of its own.
        if (p_part.text_size != 12 || p_part.text_style != 0x55)
            return setfont(p_object, "helvetica", p_part.text_size, p_part.text_style);
        return true;
    }
    void setwhite(TsObject *p_object)
    {
        TsColor t_white = {0xFFFFFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0};
        TsStringRef t_no_name = nullptr;
        (void)p_object->setcolors(1, 1, &t_white, &t_no_name); // without memory the object keeps its default colours
    }
    bool common(TsControl *p_control, const TsHcpart &p_part)
    {
        // A first parent only: TsHcStakBuild sets the group as parent later for the parts of a
        // background.
        p_control->setparent(stack);
        if (!setname(p_control, p_part.name) || !setscript(p_control, p_part.script))
            return false;
        // The part's number from the file is kept as the alternate id. The control's own id is a
        // fresh one, counted up from stak.maxid before use, so the first control gets maxid + 1.
        p_control->setaltid(p_part.id);
        p_control->setid(++stak.maxid);
        p_control->setrect(TsRectangle{p_part.left, p_part.top, p_part.width, p_part.height});
        return true;
    }
    // Clears every flag outside p_keep and sets none. It has to run before the flags of the part
    // are applied, or it would wipe them.
    void keepflags(TsObject *p_object, uint32_t p_keep) { p_object->setflag(false, ~p_keep); }
    void align(TsObject *p_object, uint8_t p_align)
    {
        // 255 and 1 each set a flag; any other value sets neither.
        if (p_align == 255)
            p_object->setflag(true, 0x400);
        else if (p_align == 1)
            p_object->setflag(true, 0x200);
    }

    TsControl *buildfield(const TsHcpart &p_part, TsHctext *const *p_texts, uindex_t p_count)
    {
        TsControl *f = TsControlCreateForType(kTsObjectTypeField);
        if (f == nullptr)
            return nullptr;
        // Until the field is returned nobody else holds it, so each failure from here on deletes
        // it.
        if (!common(f, p_part) || !setpartfont(f, p_part))
        {
            delete f;
            return nullptr;
        }
        f->settextheight(p_part.text_height);
        // Flags 0x20000, 0x2000 and 0x800 are inside the kept mask, so they hold whatever a new
        // field starts with until the bits below change them.
        keepflags(f, 0xFFE23F18);
        {
            TsExecContext ctxt;
            // Bit 0x20 of flags_b asks for the wider margin, 14 instead of 8, on all four sides.
            int32_t t_margin = (p_part.flags_b & 0x20) ? 14 : 8;
            f->SetLeftMargin(ctxt, t_margin);
            f->SetRightMargin(ctxt, t_margin);
            f->SetTopMargin(ctxt, t_margin);
            f->SetBottomMargin(ctxt, t_margin);
        }
        uint8_t a = p_part.flags_a, b = p_part.flags_b;
        if (b & 0x10)
            f->setflag(true, 0x1000000);
        if (b & 0x80)
            f->setflag(true, 0x200000 | 0x2000);
        if (b & 0x40)
            f->setflag(true, 0x80000);
        // For flag 0x2000, bit 0x80 of flags_b wins: bit 0x01 of flags_a clears the flag only when
        // that bit is unset.
        if (a & 0x01)
        {
            f->setflag(true, 0x40000);
            if (!(b & 0x80))
                f->setflag(false, 0x2000);
        }
        if (a & 0x02)
            f->setflag(true, 0x4000);
        if (a & 0x04)
            f->setflag(false, 0x20000);
        if (a & 0x08)
            f->setflag(true, 0x40000 | 0x100000);
        if (a & 0x10)
            f->setflag(true, 0x8000);
        if (a & 0x20)
            f->setflag(true, 0x10000);
        // 0x800 is the same flag that buildimage sets from a picture's visible state, so this bit
        // hides the field.
        if (a & 0x80)
            f->setflag(false, 0x800);
        align(f, p_part.align);
        // Styles without a case add no flags.
        switch (p_part.style)
        {
        case 0:
            f->setflag(true, 0x100);
            break;
        case 1:
            f->setflag(true, 0x140);
            break;
        case 2:
            f->setflag(true, 0x160);
            break;
        case 4:
            f->setflag(true, 0xE0);
            break;
        case 7:
            // Scrolling: a vertical scrollbar, unless the field has one.
            f->setflag(false, 0x80160);
            // The clear just before also takes away 0x80000, which flags_b may have set above, so
            // a scrolling field never keeps it.
            f->setflag(true, 0x160);
            // The property is tried only when the field hook is installed. If the hook is missing
            // or the property is refused, the bare flag is set, so a failure here does not stop
            // the import.
            if ((f->getflags() & 0x800000) == 0 &&
                (Tsobjectcreatefieldhook == nullptr || !setbuttonprop(f, kTsPropertyVScrollbar, "true")))
                // A field kept as bytes only: the flag alone.
                f->setflag(true, 0x800000);
            break;
        default:
            break;
        }
        // 0xFFFF has bit 0x0800 set as well, so it must be ruled out before the bit is tested.
        if (p_part.text_style_raw != 0xFFFF && (p_part.text_style_raw & 0x0800))
            setwhite(f);
        // Each content record becomes card data filed under its card's id, with 0 for the
        // background's own text.
        for (uindex_t i = 0; i < p_count; i++)
        {
            TsCdata *t_data = new TsCdata(p_texts[i]->card_id);
            // The data has not joined the field yet at this point, so both must be deleted.
            if (t_data == nullptr || !filltext(f, t_data, *p_texts[i]))
            {
                delete t_data;
                delete f;
                return nullptr;
            }
            f->appendcarddata(t_data);
        }
        return f;
    }

    // The text of a field's content record, with its style runs when it
    // has any: each run from its offset to the next one's (the last to the
    // text's end), styled as the style table gives.
    bool filltext(TsControl *p_field, TsCdata *p_data, const TsHctext &p_text)
    {
        // runs is a flat list of pairs, an offset followed by a style number; a lone value at the
        // end is ignored.
        uindex_t t_pairs = p_text.runs.count() / 2;
        if (t_pairs == 0 || Tshcstyledtexthook == nullptr)
            return p_data->setlegacytext(p_text.text);
        TsHcArray<TsHcStyleRun> t_runs;
        for (uindex_t k = 0; k < t_pairs; k++)
        {
            // The first run starts at 0 whatever its stored offset says. With a text of 10 bytes,
            // the list 0, 3, 4, 5 gives style 3 for bytes 0 to 4 and style 5 for bytes 4 to 10.
            uint32_t t_start = k == 0 ? 0 : p_text.runs[2 * k];
            uint32_t t_end = k + 1 < t_pairs ? p_text.runs[2 * k + 2] : p_text.text_length;
            // Offsets come from the file and may lie past the text or run backwards. Both ends are
            // cut to the text, and a run left empty is dropped.
            t_start = std::min(t_start, p_text.text_length);
            t_end = std::min(t_end, p_text.text_length);
            if (t_end <= t_start)
                continue;
            // These values stay when the style table has no entry for the run: no font, size
            // 0xFFFF and style 0x55.
            TsHcStyleRun t_run = {t_start, t_end, nullptr, 0xFFFF, 0x55};
            const TsHcstyle *t_style = stak.getstyle(int16_t(p_text.runs[2 * k + 1]));
            if (t_style != nullptr)
            {
                // A negative font id means that the style names no font.
                t_run.font = t_style->font_id >= 0 ? stak.getfont(t_style->font_id) : nullptr;
                t_run.size = t_style->size;
                t_run.text_style = t_style->text_style;
            }
            if (!t_runs.push(t_run))
                return false;
        }
        return Tshcstyledtexthook(p_field, p_data, p_text.text, p_text.text_length, t_runs.items(), t_runs.count());
    }

    // A property of the controls floor's button, given as text and set as
    // a script sets it.
    bool setbuttonprop(TsControl *p_button, uint32_t p_which, const char *p_format, ...)
    {
        TsStringRef t_text = nullptr;
        va_list t_args;
        va_start(t_args, p_format);
        char t_buffer[32];
        int t_length = vsnprintf(t_buffer, sizeof(t_buffer), p_format, t_args);
        va_end(t_args);
        // vsnprintf returns the length it wanted to write, so a result of 32 or more means the
        // text was cut. Such a text is refused rather than set in part.
        if (t_length < 0 || size_t(t_length) >= sizeof(t_buffer) ||
            !TsStringCreateWithNativeChars(reinterpret_cast<const char_t *>(t_buffer), uindex_t(t_length), t_text))
            return false;
        return setbuttonvalue(p_button, p_which, t_text);
    }
    // As setbuttonprop, for a text of its own; takes [p_text] over.
    bool setbuttonvalue(TsControl *p_button, uint32_t p_which, TsStringRef p_text)
    {
        TsExecContext ctxt;
        TsExecValue t_value = {};
        // The text reference goes into the value passed to setprop, so the caller must not use or
        // release p_text afterwards, whether this succeeds or not.
        t_value.valueref_value = p_text;
        t_value.type = kTsExecValueTypeValueRef;
        // Two things must hold: setprop accepts the property, and the context carries no error
        // afterwards.
        return p_button->setprop(ctxt, 0, p_which, kTsEmptyName, false, t_value) && !ctxt.HasError();
    }
    // A hilite record joins the button's card data.
    void addhilite(TsControl *p_button, TsCdata *p_data)
    {
        if (Tsobjectcreatebuttonhook == nullptr)
        {
            // The cast relies on buildbutton having made a TsOpaqueButton, which it does exactly
            // when the hook is null. The hook must therefore not change while a button is being
            // built.
            static_cast<TsOpaqueButton *>(p_button)->appendcarddata(p_data);
            return;
        }
        void *t_ring = p_data;
        // Filed under the data's own card id, so the id given to the TsCdata constructor decides
        // which card the state belongs to.
        p_button->replacedata(t_ring, p_data->getid());
    }

    // The controls floor's button when it is installed (it keeps the menu
    // text, menu mode and history, label width and icon), else the least
    // form of control_kinds.h.
    TsControl *buildbutton(const TsHcpart &p_part, TsHctext *const *p_texts, uindex_t p_count)
    {
        // Decided once and passed on, because fillbutton uses it to choose between setting
        // properties and casting to TsOpaqueButton.
        const bool t_real = Tsobjectcreatebuttonhook != nullptr;
        TsControl *t_button = t_real ? Tsobjectcreatebuttonhook() : new TsOpaqueButton;
        if (t_button == nullptr)
            return nullptr;
        if (!common(t_button, p_part))
        {
            delete t_button;
            return nullptr;
        }
        // Setting a property sends no message while the button is made.
        t_button->allowmessages(false);
        // fillbutton never deletes the button, whatever fails in it; that is done here, in one
        // place.
        if (!fillbutton(t_button, t_real, p_part, p_texts, p_count))
        {
            delete t_button;
            return nullptr;
        }
        t_button->allowmessages(true);
        return t_button;
    }

    // The order of steps matters: flags are cleared first, then the family and flag bits are set,
    // and only then is the shared flag read, since it decides where the texts go.
    bool fillbutton(TsControl *t_button, bool t_real, const TsHcpart &p_part, TsHctext *const *p_texts,
                    uindex_t p_count)
    {
        uint8_t a = p_part.flags_a, b = p_part.flags_b;
        keepflags(t_button, 0x0FF85918);
        // The low four bits of flags_b are the button's family number.
        if (!t_real)
            static_cast<TsOpaqueButton *>(t_button)->setfamily(b & 0x0F);
        else if (!setbuttonprop(t_button, kTsPropertyFamily, "%u", unsigned(b & 0x0F)))
            return false;
        // The sense is reversed: the flag is set when bit 0x10 is absent.
        if (!(b & 0x10))
            t_button->setflag(true, 0x10000);
        if (b & 0x80)
            t_button->setflag(true, 0x40000);
        // Any family number other than 0 sets this flag, and so does bit 0x20 on its own.
        if (b & 0x2F)
            t_button->setflag(true, 0x8000);
        if (a & 0x80)
            t_button->setflag(false, 0x800);
        if (a & 0x01)
            t_button->setflag(true, 0x1000);
        bool t_shared = (t_button->getflags() & 0x10000) != 0;
        // Points into the content record and is not owned here.
        const char *t_menu = nullptr;
        for (uindex_t i = 0; i < p_count; i++)
        {
            // Shared or background-level text is the button's menu text (a
            // later record replaces an earlier one), which the least form
            // keeps nowhere.
            if (t_shared || p_texts[i]->card_id == 0)
            {
                t_menu = p_texts[i]->text;
                continue;
            }
            TsCdata *t_data = new TsCdata(p_texts[i]->card_id);
            if (t_data == nullptr)
                return false;
            // The text of a per-card record is a state, not words: a first byte of 1 means on, and
            // anything else, an empty text included, means off.
            t_data->setset(p_texts[i]->text[0] == 1);
            addhilite(t_button, t_data);
        }
        if (t_real && t_menu != nullptr)
        {
            TsStringRef t_text = nullptr;
            if (!TsStringCreateWithNativeChars(reinterpret_cast<const char_t *>(t_menu), uindex_t(strlen(t_menu)),
                                               t_text) ||
                !setbuttonvalue(t_button, kTsPropertyText, t_text))
                return false;
        }
        // Worked on as a copy, because the pop-up style below still needs the value stored in
        // p_part.icon.
        uint16_t t_icon = p_part.icon;
        static const uint32_t kStyleBits[] = {0x107,      0x40000147, 0xE0000167, 0x40000061, 0xC00000E7, 0x103,
                                              0x104,      0,          0xE0000160, 0xE0080160, 0x40000006, 0x20000365};
        // The style is the index into the table, so a number of 12 or more must be kept out; such
        // a button gets no style flags.
        if (p_part.style < 12)
            t_button->setflag(true, kStyleBits[p_part.style]);
        // These styles show no icon. For style 11 the field holds the chosen menu line, which must
        // not be looked up as an icon number.
        if (p_part.style == 5 || p_part.style == 6 || p_part.style == 11)
            t_icon = 0;
        // A pop-up is an option menu: the u16 at 18 is its chosen line, the
        // one at 16 its label width; choosing the line resets its label.
        if (t_real && p_part.style == 11 &&
            (!setbuttonprop(t_button, kTsPropertyMenuMode, "option") ||
             !setbuttonprop(t_button, kTsPropertyMenuHistory, "%u", unsigned(p_part.icon)) ||
             !setbuttonprop(t_button, kTsPropertyLabelWidth, "%u", unsigned(p_part.title_width))))
            return false;
        align(t_button, p_part.align);
        // Comes after align and the style bits on purpose: it removes the alignment flags 0x200
        // and 0x400 that either of them may have set.
        if (p_part.style == 5 || p_part.style == 6 || p_part.style == 11)
            t_button->setflag(false, 0x600);
        // The mapping is told whether the stack brings its own icon of that number. A result of 0
        // means the button has no icon.
        uint32_t t_engine_icon = TsHcMapIcon(t_icon, stak.hasicon(t_icon));
        if (t_engine_icon != 0)
        {
            if (t_real && !setbuttonprop(t_button, kTsPropertyIcon, "%u", unsigned(t_engine_icon)))
                return false;
            t_button->setflag(true, 0x20000);
            // A button with an icon takes a fixed small font and line height; the part's own font
            // and size are not used.
            if (!setfont(t_button, "textfont", 9, 0x55))
                return false;
            t_button->settextheight(12);
        }
        else
        {
            // The line height is four thirds of the text size in whole numbers: 12 gives 16, 9
            // gives 12 and 14 gives 18.
            t_button->settextheight(uint16_t(uint32_t(p_part.text_size) * 4 / 3));
            if (!setpartfont(t_button, p_part))
                return false;
        }
        if (p_part.text_style_raw != 0xFFFF && (p_part.text_style_raw & 0x0800))
            setwhite(t_button);
        // A shared button has one state for all cards, filed under id 0 and taken from bit 0x40.
        // Its content records went to the menu text above, so none of them gave a state.
        if (t_shared)
        {
            TsCdata *t_data = new TsCdata(0);
            if (t_data == nullptr)
                return false;
            t_data->setset((b & 0x40) != 0);
            addhilite(t_button, t_data);
        }
        return true;
    }

    // The content records of [p_owner] (and, for a background's parts,
    // those the cards hold) that belong to [p_part].
    bool textsfor(const TsHcpart &p_part, bool p_card_part, TsHcArray<TsHctext *> &r_texts,
                  const TsHccard &p_owner)
    {
        // Part numbers are unique only within their owner, so a card's part looks no further than
        // its own card, and only at records marked as belonging to card parts.
        if (p_card_part)
        {
            for (uindex_t i = 0; i < p_owner.texts.count(); i++)
                if (p_owner.texts[i]->card_part && p_owner.texts[i]->part_id == p_part.id && !r_texts.push(p_owner.texts[i]))
                    return false;
            return true;
        }
        // The background's own records come first and those of its cards follow in file order.
        // When several give a button's menu text, the last one in this order wins.
        for (uindex_t i = 0; i < p_owner.texts.count(); i++)
            if (p_owner.texts[i]->part_id == p_part.id && !r_texts.push(p_owner.texts[i]))
                return false;
        for (uindex_t c = 0; c < stak.cards.count(); c++)
        {
            const TsHccard *t_card = stak.cards[c];
            // The same part number on a card with another background means a different part.
            if (t_card->bkgd_id != p_owner.id)
                continue;
            for (uindex_t i = 0; i < t_card->texts.count(); i++)
                if (!t_card->texts[i]->card_part && t_card->texts[i]->part_id == p_part.id &&
                    !r_texts.push(t_card->texts[i]))
                    return false;
        }
        return true;
    }

    // The collected records are borrowed from the stack as read, and the array holding them ends
    // with this call. Type 1 is the only other type here, as TsHcCardParse drops the rest.
    TsControl *buildpart(const TsHcpart &p_part, bool p_card_part, const TsHccard &p_owner)
    {
        TsHcArray<TsHctext *> t_texts;
        if (!textsfor(p_part, p_card_part, t_texts, p_owner))
            return nullptr;
        return p_part.type == 2 ? buildfield(p_part, t_texts.items(), t_texts.count())
                                : buildbutton(p_part, t_texts.items(), t_texts.count());
    }

    // The image of a picture, icon or cursor: its id, rectangle, visibility,
    // name and pixels. The planes were decoded when the block was read; with
    // a mask both lie in the union of their rectangles, which the image takes.
    TsControl *buildimage(const TsHcbmap &p_bmap)
    {
        // Null stands both for a picture without an image plane and for a failed allocation. The
        // callers skip a null image and go on, unlike a null part, which ends the import.
        if (p_bmap.image == nullptr)
            return nullptr;
        TsControl *t_image = TsControlCreateForType(kTsObjectTypeImage);
        if (t_image == nullptr)
            return nullptr;
        // An image keeps the number its block had, while parts get new ids.
        t_image->setid(p_bmap.id);
        // The image's own rectangle is used when no pixels are made; otherwise the size is
        // replaced by the decoded one.
        TsRectangle t_rect{p_bmap.left, p_bmap.top, p_bmap.width, p_bmap.height};
        uint32_t *t_pixels = nullptr, t_width = 0, t_height = 0;
        bool t_stored = false;
        if (Tsobjectsetimagepixelshook != nullptr && TsHcBitmapPixels(p_bmap, t_pixels, t_width, t_height))
        {
            if (p_bmap.mask != nullptr)
            {
                // This corner must be worked out as in TsHcBitmapPixels, or the pixels would be
                // shifted against the image's rectangle.
                t_rect.x = p_bmap.left < p_bmap.mask_left ? p_bmap.left : p_bmap.mask_left;
                t_rect.y = p_bmap.top < p_bmap.mask_top ? p_bmap.top : p_bmap.mask_top;
            }
            t_rect.width = uint16_t(t_width);
            t_rect.height = uint16_t(t_height);
            t_stored = Tsobjectsetimagepixelshook(t_image, t_pixels, t_width, t_height, int16_t(p_bmap.xhot), int16_t(p_bmap.yhot));
            // The array is freed straight after the hook returns, so the hook must not keep the
            // pointer.
            TsMemoryDeleteArray(t_pixels);
        }
        t_image->setrect(t_rect);
        t_image->setflag(p_bmap.visible, 0x800);
        // The screen's row padding of 32 bits, in bytes.
        t_image->setflag(true, 32 / 8);
        if (p_bmap.name != nullptr && !setname(t_image, p_bmap.name))
        {
            delete t_image;
            return nullptr;
        }
        // Counts images that ended up without pixels, whether the hook was missing, the planes
        // could not be turned into pixels or the hook refused them. The total is logged once at
        // the end.
        if (!t_stored)
            pictures++;
        return t_image;
    }
};

} // namespace

// [SECTION] The stack

TsStack *TsHcStakBuild(TsHcstak &x_stak)
{
    // Makes the objects in a fixed order: groups, cards with their parts, the backgrounds' parts,
    // leftover pictures, icons and cursors, then sounds. Ids and layers depend on that order.
    TsStack *t_stack = new TsStack;
    if (t_stack == nullptr)
        return nullptr;
    TsHcBuilder t_builder{x_stak, t_stack};
    // After a failure the building loops below are passed over, and control reaches the single
    // cleanup near the end.
    bool t_ok = true;
    t_stack->setflag(true, kTsStackFlagDynamicPaths | kTsStackFlagHcAddressing | kTsStackFlagHcStack);
    const char *t_name = x_stak.name != nullptr ? x_stak.name : "";
    const char *t_slash = strrchr(t_name, '/');
    // Only the part after the last slash becomes the stack's name: "/a/b/Home" gives "Home".
    t_ok = t_builder.setname(t_stack, t_slash != nullptr ? t_slash + 1 : t_name) &&
           t_builder.setscript(t_stack, x_stak.script);
    t_stack->setrectangle(TsRectangle{0, 0, x_stak.width, x_stak.height});
    t_ok = t_ok && t_builder.setfont(t_stack, "helvetica", 12, 0x55);
    t_stack->settextheight(16);

    // Backgrounds first, so that cards can name them in their layers; they
    // join the stack's controls after the cards' parts, and their own parts
    // and pictures are made after the cards'.
    TsHcArray<TsGroup *> t_groups;
    for (uindex_t i = 0; t_ok && i < x_stak.bkgds.count(); i++)
    {
        TsHccard &b = *x_stak.bkgds[i];
        TsGroup *g = new TsGroup;
        // One group is pushed for each background, so t_groups and x_stak.bkgds share their
        // indexes. The later pass over the groups depends on it.
        if (g == nullptr || !t_groups.push(g))
        {
            delete g;
            t_ok = false;
            break;
        }
        // Recorded on the background so that the card loop can find the group through the card's
        // bkgd_id.
        b.group = g;
        g->setparent(t_stack);
        g->setflag(false, kTsGroupFlagGroupOnly);
        g->setflag(true, kTsGroupFlagShared);
        g->setid(b.id);
        t_ok = t_builder.setname(g, b.name) && t_builder.setscript(g, b.script);
        g->setrect(TsRectangle{0, 0, x_stak.width, x_stak.height});
        if (b.flags & 0x08)
            g->setflag(true, kTsGroupFlagDontSearch);
        if (b.flags & 0x40)
            g->setflag(true, kTsGroupFlagCantDelete);
    }

    // Cards in page order (or file order without pages).
    TsHcArray<TsHccard *> t_order;
    if (x_stak.has_pages)
    {
        for (uindex_t i = 0; t_ok && i < x_stak.order.count(); i++)
        {
            // A page entry whose card was not read is passed over, and a card that no page names
            // does not reach the new stack.
            TsHccard *c = x_stak.getcard(x_stak.order[i].card_id);
            if (c != nullptr)
                t_ok = t_order.push(c);
        }
    }
    else
        for (uindex_t i = 0; t_ok && i < x_stak.cards.count(); i++)
            t_ok = t_order.push(x_stak.cards[i]);

    TsHcArray<TsControl *> t_pictures;
    for (uindex_t i = 0; t_ok && i < t_order.count(); i++)
    {
        const TsHccard &c = *t_order[i];
        TsCard *t_card = new TsCard;
        if (t_card == nullptr)
        {
            t_ok = false;
            break;
        }
        t_card->setid(c.id);
        t_ok = t_builder.setname(t_card, c.name) && t_builder.setscript(t_card, c.script);
        // The card's flag bits mean what a background's do.
        if (c.flags & 0x08)
            t_card->setflag(true, kTsCardFlagDontSearch);
        if (c.flags & 0x40)
            t_card->setflag(true, kTsCardFlagCantDelete);
        t_card->setmark(c.marked);
        t_stack->appendcard(t_card);
        TsHccard *t_bkgd = x_stak.getbkgd(c.bkgd_id);
        // The shared group goes into the card's layers first, before the card's picture and parts.
        // A card whose background was not read simply gets no group.
        if (t_bkgd != nullptr && t_bkgd->group != nullptr)
            t_card->newcontrol(t_bkgd->group);
        TsHcbmap *t_bmap = c.bitmap_id != 0 ? x_stak.getbmap(c.bitmap_id) : nullptr;
        // taken makes sure that a picture becomes at most one image, belonging to the first card
        // or background that names it. It is marked even if no image can be made.
        if (t_bmap != nullptr && !t_bmap->taken)
        {
            t_bmap->taken = true;
            // Bit 0x20 of the card's flags hides its picture. This must be set before buildimage,
            // which copies it into the image.
            t_bmap->visible = (c.flags & 0x20) == 0;
            TsControl *t_image = t_builder.buildimage(*t_bmap);
            if (t_image != nullptr)
            {
                t_image->setparent(t_stack);
                // The image is put in the card's layers now but joins the stack's controls only
                // after the groups, so t_pictures holds it until then.
                t_ok = t_pictures.push(t_image);
                if (!t_ok)
                    delete t_image;
                else
                    t_card->newcontrol(t_image);
            }
        }
        for (uindex_t p = 0; t_ok && p < c.parts.count(); p++)
        {
            TsControl *t_control = t_builder.buildpart(*c.parts[p], true, c);
            // A part that cannot be built ends the import, as losing it would lose its script and
            // contents.
            if (t_control == nullptr)
            {
                t_ok = false;
                break;
            }
            t_control->setparent(t_stack);
            t_stack->appendcontrol(t_control);
            t_card->newcontrol(t_control);
        }
    }
    // The backgrounds' pictures and parts, after the cards' parts took
    // their ids.
    for (uindex_t i = 0; t_ok && i < t_groups.count(); i++)
    {
        const TsHccard &b = *x_stak.bkgds[i];
        TsGroup *g = t_groups[i];
        TsHcbmap *t_bmap = b.bitmap_id != 0 ? x_stak.getbmap(b.bitmap_id) : nullptr;
        if (t_bmap != nullptr && !t_bmap->taken)
        {
            t_bmap->taken = true;
            t_bmap->visible = (b.flags & 0x20) == 0;
            TsControl *t_image = t_builder.buildimage(*t_bmap);
            if (t_image != nullptr)
            {
                // Joins the group rather than the stack, so every card that shows the group shows
                // the picture.
                t_image->setparent(g);
                g->appendcontrol(t_image);
            }
        }
        for (uindex_t p = 0; t_ok && p < b.parts.count(); p++)
        {
            TsControl *t_control = t_builder.buildpart(*b.parts[p], false, b);
            if (t_control == nullptr)
            {
                t_ok = false;
                break;
            }
            // Replaces the stack, which common had set as the parent.
            t_control->setparent(g);
            g->appendcontrol(t_control);
        }
    }
    // Runs even after a failure, so that the stack holds the groups by the time it is destroyed.
    // The same goes for the pictures below.
    for (uindex_t i = 0; i < t_groups.count(); i++)
        t_stack->appendcontrol(t_groups[i]);
    // Pictures no card or background took still become images of the stack.
    for (uindex_t k = 0; t_ok && k < x_stak.bitmaps.count(); k++)
        if (!x_stak.bitmaps[k]->taken)
        {
            TsControl *t_image = t_builder.buildimage(*x_stak.bitmaps[k]);
            if (t_image == nullptr)
                continue;
            t_image->setparent(t_stack);
            t_ok = t_pictures.push(t_image);
            if (!t_ok)
                delete t_image;
        }
    for (uindex_t i = 0; i < t_pictures.count(); i++)
        t_stack->appendcontrol(t_pictures[i]);

    // Icons and cursors, each kind in a group of its own.
    for (int t_kind = 0; t_ok && t_kind < 2; t_kind++)
    {
        TsHcArray<TsHcbmap *> &t_list = t_kind == 0 ? x_stak.icons : x_stak.cursors;
        // A stack without icons or without cursors gets no empty group for them.
        if (t_list.count() == 0)
            continue;
        TsGroup *g = new TsGroup;
        if (g == nullptr)
        {
            t_ok = false;
            break;
        }
        g->setparent(t_stack);
        g->setflag(false, kTsGroupFlagGroupOnly);
        g->setflag(true, kTsGroupFlagShared);
        g->setid(++x_stak.maxid);
        // Added to the stack before it is named and filled, so that a failure later leaves no
        // loose group behind.
        t_stack->appendcontrol(g);
        t_ok = t_builder.setname(g, t_kind == 0 ? "HC Icons" : "HC cursors");
        for (uindex_t i = 0; t_ok && i < t_list.count(); i++)
        {
            TsControl *t_image = t_builder.buildimage(*t_list[i]);
            if (t_image != nullptr)
            {
                t_image->setparent(g);
                g->appendcontrol(t_image);
            }
        }
    }
    if (t_builder.pictures != 0)
        TsHcLog(x_stak.log, "Not converting the pixels of %u pictures: images hold no pixel data in this engine",
                t_builder.pictures);
    // Sounds: audio clips of signed 8-bit mono samples at the sound's rate.
    for (uindex_t i = 0; t_ok && i < x_stak.sounds.count(); i++)
    {
        const TsHcsnd &t_sound = *x_stak.sounds[i];
        TsOpaqueClip *t_clip = new TsOpaqueClip(kTsObjectTypeAudioClip);
        // Tested in order, so a clip that could not be made or filled is not named. A sound
        // without a name gets an empty one.
        t_ok = t_clip != nullptr && t_clip->setsound(t_sound.samples, t_sound.count, 0, 1, 1, t_sound.rate) &&
               t_builder.setname(t_clip, t_sound.name != nullptr ? t_sound.name : "");
        if (!t_ok)
        {
            // The clip has not joined the stack yet, so destroying the stack would not reach it.
            delete t_clip;
            break;
        }
        t_stack->appendaclip(t_clip);
    }
    // Set last, when maxid already covers every id given out above.
    t_stack->setid(x_stak.maxid);
    if (!t_ok)
    {
        // Takes down the half-built stack with what has joined it, so the caller gets either a
        // whole stack or null.
        t_stack->destroy();
        return nullptr;
    }
    return t_stack;
}

// [SECTION] The entry

void TsHcOpenImportStatus(TsStack *p_imported, TsStringRef p_log)
{
    // Stays silent while errors are locked, and when there is nothing imported or no log to show.
    if (Tslockerrors || p_imported == nullptr || p_log == nullptr)
        return;
    // The log holds more than the "Loading stack" line.
    uindex_t t_offset = 0;
    if (!TsStringFirstIndexOfChar(p_log, '\n', 0, kTsUnicodeCompareOptionExact, t_offset))
        return;
    TsStack *t_default = TsStackFromObject(Tsdefaultstackptr);
    // The status stack is looked up from the default stack. Without either, the imported stack is
    // not opened here.
    TsStack *t_status = t_default != nullptr ? t_default->findstackname(TsN_hcstat) : nullptr;
    if (t_status == nullptr)
        return;
    TsRectangle t_rect = t_default->getrect();
    // Both are shown for the user only: the import is done whether or not
    // they open.
    if (p_imported->getopencount() == 0)
        (void)p_imported->openrect(p_imported->getrect(), kTsStackModeDefault, nullptr, 0, 0);
    (void)t_status->openrect(t_rect, kTsStackModeModeless, nullptr, 0, 0);
}

// Reads all blocks into a TsHcstak, builds the engine stack from it and then discards it. r_log is
// given back even when reading or building fails, so the caller can show why; it is null only when
// the setup fails. The caller takes over both results.
IO_stat TsHcImportBytes(TsStringRef p_path, const uint8_t *p_bytes, uint32_t p_length, TsStack *&r_stack,
                        TsStringRef &r_log)
{
    r_stack = nullptr;
    r_log = nullptr;
    TsHcstak *t_stak = new (std::nothrow) TsHcstak;
    if (t_stak == nullptr)
        return IO_ERROR;
    uindex_t t_path_length = 0;
    const char_t *t_path = TsStringGetNativeCharPtrAndLength(p_path, t_path_length);
    void *t_name = nullptr;
    // All that can fail in the setup is done here, before t_stak holds the name, so the name is
    // freed on its own if any of it fails.
    if (t_path == nullptr || !TsMemoryAllocate(t_path_length + 1, t_name) || !TsStringCreateMutable(0, t_stak->log))
    {
        TsMemoryDeallocate(t_name);
        delete t_stak;
        return IO_ERROR;
    }
    // The copy gets its own terminator, since the path comes as a pointer and a length.
    memcpy(t_name, t_path, t_path_length);
    static_cast<char *>(t_name)[t_path_length] = '\0';
    t_stak->name = static_cast<char *>(t_name);
    TsHcLog(t_stak->log, "Loading stack %s...", t_stak->name);
    IO_stat t_stat = IO_ERROR;
    if (TsHcStakRead(TsHcSpan{p_bytes, p_length}, *t_stak))
    {
        r_stack = TsHcStakBuild(*t_stak);
        if (r_stack != nullptr)
            t_stat = IO_NORMAL;
    }
    // The log moves to the caller. Clearing the member before the delete keeps the reference from
    // being given up along with the records.
    r_log = t_stak->log;
    t_stak->log = nullptr;
    delete t_stak;
    return t_stat;
}

// Reads from the handle's current position to its end in one piece. The handle is not closed here.
IO_stat TsHcImport(TsStringRef p_path, TsSystemFileHandle *p_handle, TsStack *&r_stack, TsStringRef &r_log)
{
    r_stack = nullptr;
    r_log = nullptr;
    TsDataRef t_data = nullptr;
    if (IO_read_to_eof(t_data, p_handle) != IO_NORMAL || t_data == nullptr)
    {
        TsValueRelease(t_data);
        return IO_ERROR;
    }
    uindex_t t_length = TsDataGetLength(t_data);
    // The importer works directly on the bytes inside t_data, so the data may be released only
    // after it returns.
    IO_stat t_stat = TsHcImportBytes(p_path, TsDataGetBytePtr(t_data), uint32_t(t_length), r_stack, r_log);
    TsValueRelease(t_data);
    return t_stat;
}
