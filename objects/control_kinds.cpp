// The least form of the control kinds that later subsystems complete: made
// by tag or type, copied with their kept bytes and card data.

#include "objects/control_kinds.h"
#include "objects/audio_clip.h"

#include "objects/card.h"

#include <cstring>

#include "objects/object_globals.h"
#include "objects/object_stream.h"
#include "objects/stack_file_io.h"
#include "objects/card_data.h"
#include "objects/hooks.h"
#include "objects/logical_font_table.h"
#include "objects/rings.h"
#include "objects/stack.h"

// Button flags: one record of per-card data (id 0) serves every card.
constexpr uint32_t kTsButtonFlagSharedHilite = 0x10000;
constexpr uint32_t kTsButtonFlagLabel = 0x200000;

// A null m_body or m_class_part marks a control that was never read: save() and extendedsave()
// then write default fields in their place. UINT32_MAX in m_family_at means that no family byte is
// known in the body.
TsOpaqueControl::TsOpaqueControl(uint32_t p_type, uint8_t p_tag)
    : m_type(uint8_t(p_type)), m_tag(p_tag), m_family(0), m_class_prefix_length(0), m_class_has_section(false),
      m_body_length(0), m_version(0), m_family_at(UINT32_MAX), m_class_part_length(0), m_body(nullptr),
      m_class_part(nullptr), m_data(nullptr), m_vscrollbar(nullptr), m_hscrollbar(nullptr)
{
    // A new button keeps the default margins out of its record.
    if (p_type == kTsObjectTypeButton)
        m_flags |= 0x400000;
}

// Makes a full copy: the kept bytes, the scrollbars and the card records are duplicated, so that
// both objects can be destroyed independently. Pointers start null and lengths 0, and are set only
// once their copy exists.
TsOpaqueControl::TsOpaqueControl(const TsOpaqueControl &p_source)
    : TsControl(p_source), m_type(p_source.m_type), m_tag(p_source.m_tag), m_family(p_source.m_family),
      m_class_prefix_length(p_source.m_class_prefix_length), m_class_has_section(p_source.m_class_has_section),
      m_body_length(0), m_version(p_source.m_version), m_family_at(p_source.m_family_at), m_class_part_length(0),
      m_body(nullptr), m_class_part(nullptr), m_data(nullptr), m_vscrollbar(nullptr), m_hscrollbar(nullptr)
{
    void *t_copy;
    // If the bytes cannot be copied, m_body stays null with length 0, so the copy is saved with
    // default fields like a new control, and setfamily() finds no byte to change.
    if (p_source.m_body != nullptr && TsMemoryAllocateCopy(p_source.m_body, p_source.m_body_length, t_copy))
    {
        m_body = static_cast<uint8_t *>(t_copy);
        m_body_length = p_source.m_body_length;
    }
    else
        m_family_at = UINT32_MAX;
    // A failed copy leaves m_class_part null. The prefix length and section mark taken from the
    // source do not matter then, because extendedsave() tests the pointer first.
    if (p_source.m_class_part != nullptr &&
        TsMemoryAllocateCopy(p_source.m_class_part, p_source.m_class_part_length, t_copy))
    {
        m_class_part = static_cast<uint8_t *>(t_copy);
        m_class_part_length = p_source.m_class_part_length;
    }
    if (p_source.m_vscrollbar != nullptr)
    {
        // The scrollbar is copied through this same constructor and then given the new field as
        // its parent, since the copied one would still belong to the source's field.
        m_vscrollbar = new TsOpaqueControl(*p_source.m_vscrollbar);
        if (m_vscrollbar != nullptr)
            m_vscrollbar->setparent(this);
    }
    if (p_source.m_hscrollbar != nullptr)
    {
        m_hscrollbar = new TsOpaqueControl(*p_source.m_hscrollbar);
        if (m_hscrollbar != nullptr)
            m_hscrollbar->setparent(this);
    }
    if (p_source.m_data != nullptr)
    {
        TsCdata *t_data = p_source.m_data;
        // The ring is walked once around from its head and each copy is appended, so the records
        // keep their order. The loop must start from a ring that is not empty, hence the test
        // above.
        do
        {
            TsCdata *t_copy = new TsCdata(*t_data);
            if (t_copy != nullptr)
                TsRingAppend(m_data, t_copy);
            t_data = t_data->next();
        } while (t_data != p_source.m_data);
    }
}

TsOpaqueControl::~TsOpaqueControl()
{
    TsMemoryDeallocate(m_body);
    TsMemoryDeallocate(m_class_part);
    if (m_vscrollbar != nullptr)
        m_vscrollbar->destroy();
    if (m_hscrollbar != nullptr)
        m_hscrollbar->destroy();
    // The records belong to the control. Each pass takes the head out of the ring before deleting
    // it; TsRingRemove() moves m_data on, which is what ends the loop.
    while (m_data != nullptr)
    {
        TsCdata *t_data = m_data;
        TsRingRemove(m_data, t_data);
        delete t_data;
    }
}

const char *TsOpaqueControl::gettypestring() const
{
    switch (m_type)
    {
    case kTsObjectTypeButton:
        return "button";
    case kTsObjectTypeField:
        return "field";
    case kTsObjectTypeImage:
        return "image";
    case kTsObjectTypeScrollbar:
        return "scrollbar";
    case kTsObjectTypeMagnify:
        return "magnify";
    case kTsObjectTypeColorPalette:
        return "colors";
    case kTsObjectTypeGraphic:
        return "graphic";
    case kTsObjectTypeEPS:
        return "EPS";
    case kTsObjectTypePlayer:
        return "player";
    default:
        return "control";
    }
}

// Only the low 4 bits of p_family count. The number is also put into the kept bytes, because
// save() writes those and not m_family: a byte of 0x23 with the new family 5 becomes 0x53.
void TsOpaqueControl::setfamily(uint8_t p_family)
{
    m_family = p_family & 0x0F;
    // The byte holds the menu button in its low 4 bits.
    if (m_body != nullptr && m_family_at < m_body_length)
        m_body[m_family_at] = uint8_t((m_body[m_family_at] & 0x0F) | (m_family << 4));
}

// Looks up the record for the card, or record 0 when the hilite is shared. A control that is not a
// button, or has no record for that id, answers false.
bool TsOpaqueControl::gethilite(uint32_t p_card_id) const
{
    if (m_type != kTsObjectTypeButton || m_data == nullptr)
        return false;
    uint32_t t_id = (m_flags & kTsButtonFlagSharedHilite) != 0 ? 0 : p_card_id;
    const TsCdata *t_data = m_data;
    do
    {
        if (t_data->getid() == t_id)
            return t_data->getset();
        t_data = t_data->next();
    } while (t_data != m_data);
    return false;
}

// The control takes ownership of the record: the destructor deletes whatever is in the ring.
void TsOpaqueControl::appendcarddata(TsCdata *p_data)
{
    TsRingAppend(m_data, p_data);
}

// A p_part of 0 takes in the records of every card, another value those of that card only. The
// scrollbars are added in either case, as they are not kept per card.
void TsOpaqueControl::addkeptfonts(uint32_t p_part)
{
    if (m_data != nullptr)
    {
        TsCdata *t_data = m_data;
        do
        {
            if (p_part == 0 || t_data->getid() == p_part)
                t_data->addkeptfonts();
            t_data = t_data->next();
        } while (t_data != m_data);
    }
    for (TsOpaqueControl *t_scrollbar : {m_vscrollbar, m_hscrollbar})
        if (t_scrollbar != nullptr)
            TsLogicalFontTableAddObject(t_scrollbar);
}

// Kinds other than fields use the general visit. For a field the visitor sees the field before its
// paragraphs when depth comes first and after them when depth comes last, and a false answer at
// any point ends the walk and is returned.
bool TsOpaqueControl::visit(TsVisitStyle p_style, uint32_t p_part, TsObjectVisitor *p_visitor)
{
    if (m_type != kTsObjectTypeField)
        return TsControl::visit(p_style, p_part, p_visitor);
    if (p_style == kTsVisitStyleDepthFirst && !p_visitor->OnField(this))
        return false;
    // sharedText: the record of id 0 holds the text of every card.
    bool t_shared = (m_flags & 0x100000u) != 0;
    bool t_continue = true;
    if (m_data != nullptr)
    {
        TsCdata *t_data = m_data;
        do
        {
            // With shared text only record 0 is visited, whatever p_part asks for. Otherwise 0
            // selects all records and another value the one of that card.
            bool t_qualifies = t_shared ? t_data->getid() == 0 : (p_part == 0 || t_data->getid() == p_part);
            if (t_qualifies)
                t_continue = t_data->visitparagraphs(p_style, p_part, p_visitor);
            t_data = t_data->next();
        } while (t_continue && t_data != m_data);
    }
    if (t_continue && p_style == kTsVisitStyleDepthLast)
        t_continue = p_visitor->OnField(this);
    return t_continue;
}

// Drops card records that can no longer be shown. With a shared record everything but id 0 goes;
// without one, a record goes when checkid() does not find its card and this control's outermost
// group together. Record 0 is kept in both cases.
void TsOpaqueControl::compactdata()
{
    if (m_data == nullptr || (m_type != kTsObjectTypeButton && m_type != kTsObjectTypeField))
        return;
    // A button's sharedHilite and a field's sharedText: one record, id 0,
    // serves every card.
    const uint32_t t_shared_flag = m_type == kTsObjectTypeButton ? kTsButtonFlagSharedHilite : 0x100000u;
    bool t_shared = (m_flags & t_shared_flag) != 0;
    // Cards hold the outermost group, not the controls inside it.
    TsObject *t_held = this;
    while (t_held->getparent() != nullptr && t_held->getparent()->gettype() == kTsObjectTypeGroup)
        t_held = t_held->getparent();
    TsObject *t_stack = getstack();
    // Without a shared record the stack has to be asked about each card, so when no stack is found
    // nothing is dropped. The type test also protects the cast to TsStack below.
    if (!t_shared && (t_stack == nullptr || t_stack->gettype() != kTsObjectTypeStack))
        return;
    // The count is taken beforehand because removing records can change the head of the ring, and
    // a comparison with m_data could then end the walk early or not at all.
    uint32_t t_count = TsRingCount(m_data);
    TsCdata *t_data = m_data;
    for (uint32_t i = 0; i < t_count; i++)
    {
        TsCdata *t_next = t_data->next();
        if (t_data->getid() != 0 &&
            (t_shared || !static_cast<TsStack *>(t_stack)->checkid(t_data->getid(), t_held->getid())))
        {
            TsRingRemove(m_data, t_data);
            delete t_data;
        }
        t_data = t_next;
    }
}

// Copies through the copy constructor. Without p_attach the result belongs to no card yet: the
// caller places it, as TsCard::createcontrol() does with setparent(), setid() and appendcontrol().
TsControl *TsOpaqueControl::clone(bool p_attach, uint16_t p_position, bool p_invisible)
{
    TsOpaqueControl *t_copy = new TsOpaqueControl(*this);
    if (t_copy != nullptr && p_attach)
        t_copy->attach(p_position, p_invisible);
    return t_copy;
}

// Only buttons and fields keep data per card.
static bool TsOpaqueControlHasCardData(uint32_t p_type)
{
    return p_type == kTsObjectTypeButton || p_type == kTsObjectTypeField;
}

// The caller owns the record returned in every case: a copy with p_clone, else the control's own
// record taken out of its ring, or a new empty one that is not added to the ring. Null comes back
// only for kinds that keep no card data.
void *TsOpaqueControl::getdata(uint32_t p_card_id, bool p_clone)
{
    if (!TsOpaqueControlHasCardData(m_type))
        return nullptr;
    if (m_data != nullptr)
    {
        TsCdata *t_data = m_data;
        do
        {
            if (t_data->getid() == p_card_id)
            {
                if (p_clone)
                    return new TsCdata(*t_data);
                TsRingRemove(m_data, t_data);
                return t_data;
            }
            t_data = t_data->next();
        } while (t_data != m_data);
    }
    // Every button and field answers one record, so that a card's set-aside
    // data lines up with its controls in layer order.
    return new TsCdata(p_card_id);
}

// Takes the first record off the set-aside ring x_data and makes it this control's record for the
// card. Calling it for the controls in the order in which getdata() collected them gives each its
// own record back.
void TsOpaqueControl::replacedata(void *&x_data, uint32_t p_card_id)
{
    // A kind without card data leaves the ring alone. Taking a record here would shift the records
    // of all the controls that follow.
    if (x_data == nullptr || !TsOpaqueControlHasCardData(m_type))
        return;
    // getdata() takes the old record out of the ring, or makes an empty one when there is none, so
    // there is something to delete in both cases and the card never ends up with two records.
    delete static_cast<TsCdata *>(getdata(p_card_id, false));
    TsCdata *t_ring = static_cast<TsCdata *>(x_data);
    TsCdata *t_new = t_ring;
    // Removing the record also moves t_ring on to the rest, which goes back to the caller for the
    // next control.
    TsRingRemove(t_ring, t_new);
    x_data = t_ring;
    // The record may carry the id of the card it was taken from, so it is renumbered before
    // lookups by card can find it.
    t_new->setid(p_card_id);
    TsRingAppend(m_data, t_new);
}

// While a creation hook is null, the functions below make the least form of the kind. For buttons,
// fields, images and graphics an installed hook decides alone, and even a null from it is passed
// on.
TsObjectCreateImageHook Tsobjectcreateimagehook = nullptr;
TsObjectSetImagePixelsHook Tsobjectsetimagepixelshook = nullptr;
TsObjectCreateButtonHook Tsobjectcreatebuttonhook = nullptr;
TsObjectCreateFieldHook Tsobjectcreatefieldhook = nullptr;

static TsControl *TsControlCreateField()
{
    if (Tsobjectcreatefieldhook != nullptr)
        return Tsobjectcreatefieldhook();
    return new TsOpaqueField();
}

static TsControl *TsControlCreateButton()
{
    if (Tsobjectcreatebuttonhook != nullptr)
        return Tsobjectcreatebuttonhook();
    return new TsOpaqueButton();
}

static TsControl *TsControlCreateImage()
{
    if (Tsobjectcreateimagehook != nullptr)
        return Tsobjectcreateimagehook();
    return new TsOpaqueImage();
}

TsObjectCreateGraphicHook Tsobjectcreategraphichook = nullptr;

static TsControl *TsControlCreateGraphic()
{
    if (Tsobjectcreategraphichook != nullptr)
        return Tsobjectcreategraphichook();
    return new TsOpaqueGraphic();
}

TsObjectCreateSmallControlHook Tsobjectcreatesmallcontrolhook = nullptr;

// A scrollbar, colour palette, magnifier, EPS control or player of [p_type]: the
// controls floor's when it is installed, else the least form.
template <typename Opaque> static TsControl *TsControlCreateSmall(uint32_t p_type)
{
    // Unlike the hooks for the larger kinds, this one serves several types and may answer null for
    // a type it does not make; the least form is then used after all.
    if (Tsobjectcreatesmallcontrolhook != nullptr)
        if (TsControl *t_control = Tsobjectcreatesmallcontrolhook(p_type))
            return t_control;
    return new Opaque();
}

// Maps the tag byte that starts a control's record to a new control, or to null for a tag that is
// no control. save() writes the object's own m_tag, so the tag given to a kind has to lead back to
// that kind here.
TsControl *TsControlCreateForTag(uint8_t p_tag)
{
    switch (p_tag)
    {
    case 8:
        return TsControlCreateButton();
    case 10:
        return TsControlCreateField();
    case 14:
        return TsControlCreateImage();
    case 15:
        return TsControlCreateSmall<TsOpaqueScrollbar>(kTsObjectTypeScrollbar);
    case 16:
        return TsControlCreateSmall<TsOpaqueMagnify>(kTsObjectTypeMagnify);
    case 17:
        return TsControlCreateSmall<TsOpaqueColors>(kTsObjectTypeColorPalette);
    case 18:
        return TsControlCreateGraphic();
    case 19:
        return TsControlCreateSmall<TsOpaqueEPS>(kTsObjectTypeEPS);
    case 23:
        return TsControlCreateSmall<TsOpaquePlayer>(kTsObjectTypePlayer);
    default:
        return nullptr;
    }
}

// The counterpart of TsControlCreateForTag() for object types. Both use the same makers, so a kind
// added to one switch belongs in the other as well.
TsControl *TsControlCreateForType(uint32_t p_type)
{
    switch (p_type)
    {
    case kTsObjectTypeButton:
        return TsControlCreateButton();
    case kTsObjectTypeField:
        return TsControlCreateField();
    case kTsObjectTypeImage:
        return TsControlCreateImage();
    case kTsObjectTypeScrollbar:
        return TsControlCreateSmall<TsOpaqueScrollbar>(kTsObjectTypeScrollbar);
    case kTsObjectTypeMagnify:
        return TsControlCreateSmall<TsOpaqueMagnify>(kTsObjectTypeMagnify);
    case kTsObjectTypeColorPalette:
        return TsControlCreateSmall<TsOpaqueColors>(kTsObjectTypeColorPalette);
    case kTsObjectTypeGraphic:
        return TsControlCreateGraphic();
    case kTsObjectTypeEPS:
        return TsControlCreateSmall<TsOpaqueEPS>(kTsObjectTypeEPS);
    case kTsObjectTypePlayer:
        return TsControlCreateSmall<TsOpaquePlayer>(kTsObjectTypePlayer);
    default:
        return nullptr;
    }
}

// [SECTION] Records
// Each kind's own fields are walked as its record reader would read them,
// to find where they end, and kept as those bytes; the property sets and
// the records that follow (card data, a field's scrollbars) are read as
// such. Writing puts the bytes back unchanged.

// Versions the kinds' records change at.
constexpr uint32_t kTsKindVersionUnicode = 7000;
constexpr uint32_t kTsKindVersionFontTable = 1301;

// Bits of the kinds' flag words that say which fields their records hold.

constexpr uint32_t kTsButtonFlagDefaultMargins = 0x400000;
constexpr uint32_t kTsButtonFlagMenuText = 0x800000;
constexpr uint32_t kTsButtonFlagLabelWidth = 0x1000000;
constexpr uint32_t kTsButtonFlagIcons = 0x2000000;
constexpr uint32_t kTsButtonFlagMenuLines = 0x4000000;
constexpr uint32_t kTsScrollbarFlagValues = 0x4000;
// The kinds use the same bits for different things: 0x10000 is a custom range here, the shared
// hilite on a button, the scales on an EPS control and the file name on an image. A flag may be
// tested only once the kind is known.
constexpr uint32_t kTsScrollbarFlagCustomRange = 0x10000;
constexpr uint32_t kTsFieldFlagTabs = 0x04000000;
constexpr uint32_t kTsFieldFlagHScrollbar = 0x00400000;
constexpr uint32_t kTsFieldFlagVScrollbar = 0x00800000;
constexpr uint32_t kTsGraphicFlagDashes = 0x00100000;
constexpr uint32_t kTsGraphicFlagLabel = 0x02000000;
constexpr uint32_t kTsEPSFlagPreview = 0x4000;
constexpr uint32_t kTsEPSFlagScales = 0x10000;
constexpr uint32_t kTsImageFlagFileName = 0x00010000;
constexpr uint32_t kTsImageFlagTrueColorRLE = 0x00008000;
// A mask of three bits, 0x400000, 0x40000 and 0x20000; the tests ask whether any of them is set.
constexpr uint32_t kTsImageFlagCompression = 0x00460000;
constexpr uint32_t kTsImageFlagRepeatCount = 0x00100000;
constexpr uint32_t kTsImageFlagDataSize = 0x00800000;
constexpr uint32_t kTsImageFlagAngle = 0x04000000;
constexpr uint32_t kTsClipFlagFirstOptional = 0x4000;
constexpr uint32_t kTsClipFlagSecondOptional = 0x8000;

// An EPS preview is an image record inside the EPS record: nested images
// are read to this depth at most.
constexpr uint32_t kTsKindNestingLimit = 4;

IO_stat TsStackFileSkip(TsSystemFileHandle *p_handle, uint32_t p_count);
IO_stat TsStackFileReadBack(TsSystemFileHandle *p_handle, int64_t p_start, uint8_t *&r_bytes, uint32_t &r_length);

// Walks a kind's own fields: with [out] null it only reads [in]; with
// [out] it copies what it reads into [out], strings changed from the form
// of [vin] into that of [vout] (the record forms change at 7000).
struct TsKindCursor
{
    TsSystemFileHandle *in;
    TsSystemFileHandle *out;
    uint32_t vin;
    uint32_t vout;
    bool unicodelabel; // a legacy label is UTF-16
    uint8_t family = 0;      // a button's family byte, as read
    // The position is one in the input, even when copying, and -1 until a button walk has read the
    // byte. walkbody() tells the two apart by comparing it with the start of the body.
    int64_t family_at = -1;  // where it was read
};

// Lets a walk pass over bytes without looking at them. When copying, they go through a small
// buffer in pieces, so 2500 bytes take rounds of 1024, 1024 and 452; an error midway leaves the
// earlier pieces written.
static IO_stat TsStackFileSkip(TsKindCursor &p_cursor, uint32_t p_count)
{
    if (p_cursor.out == nullptr)
        return TsStackFileSkip(p_cursor.in, p_count);
    uint8_t t_buffer[1024];
    while (p_count != 0)
    {
        uint32_t t_chunk = p_count < sizeof(t_buffer) ? p_count : uint32_t(sizeof(t_buffer));
        IO_stat t_stat = IO_read(t_buffer, t_chunk, p_cursor.in);
        if (t_stat == IO_NORMAL)
            t_stat = IO_write(t_buffer, 1, t_chunk, p_cursor.out);
        if (t_stat != IO_NORMAL)
            return t_stat;
        p_count -= t_chunk;
    }
    return IO_NORMAL;
}

// Overloads the stream reader of the same name, so that a walk reads a field with one call whether
// or not it copies. The value is returned in both cases, because later fields may depend on it.
static IO_stat IO_read_uint1(uint8_t &r_value, TsKindCursor &p_cursor)
{
    IO_stat t_stat = IO_read_uint1(r_value, p_cursor.in);
    if (t_stat == IO_NORMAL && p_cursor.out != nullptr)
        t_stat = IO_write_uint1(r_value, p_cursor.out);
    return t_stat;
}

static IO_stat IO_read_uint2(uint16_t &r_value, TsKindCursor &p_cursor)
{
    IO_stat t_stat = IO_read_uint2(r_value, p_cursor.in);
    if (t_stat == IO_NORMAL && p_cursor.out != nullptr)
        t_stat = IO_write_uint2(r_value, p_cursor.out);
    return t_stat;
}

static IO_stat IO_read_uint4(uint32_t &r_value, TsKindCursor &p_cursor)
{
    IO_stat t_stat = IO_read_uint4(r_value, p_cursor.in);
    if (t_stat == IO_NORMAL && p_cursor.out != nullptr)
        t_stat = IO_write_uint4(r_value, p_cursor.out);
    return t_stat;
}

// A string of the new form, read in the input's form and written in the
// output's.
static IO_stat IO_read_stringref_new(TsStringRef &r_string, bool p_unicode, uint8_t p_size, TsKindCursor &p_cursor)
{
    IO_stat t_stat = IO_read_stringref_new(r_string, p_unicode, p_size, p_cursor.in);
    if (t_stat == IO_NORMAL && p_cursor.out != nullptr)
        t_stat = IO_write_stringref_new(r_string, p_cursor.vout >= kTsKindVersionUnicode, p_size, p_cursor.out);
    // The text can take a different number of bytes in the output's form, so positions in the
    // input and the output drift apart from here on. The string stays with the caller, who
    // releases it.
    return t_stat;
}

static IO_stat TsKindSkipU16s(TsKindCursor &p_handle, uint32_t p_count)
{
    // The count is in 16-bit words and the bytes pass unchanged, so their order does not matter
    // here.
    return TsStackFileSkip(p_handle, p_count * 2);
}

// A string in the new form (a compact length and UTF-8 from 7000, the
// legacy native form before).
static IO_stat TsKindSkipString(TsKindCursor &p_handle, bool p_unicode)
{
    // Without an output no string is made, only its bytes are passed over. With one it has to be
    // built, because its form may change between the two versions.
    if (p_handle.out == nullptr)
        return IO_skip_stringref_new(p_unicode, 2, p_handle.in);
    TsStringRef t_string = nullptr;
    IO_stat t_stat = IO_read_stringref_new(t_string, p_unicode, 2, p_handle);
    if (t_string != nullptr)
        TsValueRelease(t_string);
    return t_stat;
}

// A legacy string with a 2-byte length and a terminator (the same in
// every form).
static IO_stat TsKindSkipLegacyString(TsKindCursor &p_handle)
{
    char *t_chars = nullptr;
    uint32_t t_length = 0;
    IO_stat t_stat = IO_read_string_legacy_full(t_chars, t_length, 2, true, false, p_handle.in);
    if (t_stat == IO_NORMAL && p_handle.out != nullptr)
    {
        TsString t_text(t_chars, t_length);
        t_stat = IO_write_string_legacy_full(t_text, 2, true, p_handle.out);
    }
    // Released on every path: the characters are only needed until they are written, and an error
    // may come before or after they are read.
    TsMemoryDeallocate(t_chars);
    return t_stat;
}

// A label: the new Unicode form from 7000, the legacy form before.
static IO_stat TsKindLabel(TsKindCursor &p_handle)
{
    TsStringRef t_label = nullptr;
    // Reading and writing choose their form separately. From version 6500 to 7000 a label is read
    // in the legacy form, as UTF-16 if unicodelabel says so, and written in the new one; in the
    // other direction the same flag decides how it is written.
    IO_stat t_stat = p_handle.vin >= kTsKindVersionUnicode
                         ? IO_read_stringref_new(t_label, true, 2, p_handle.in)
                         : IO_read_stringref_legacy(t_label, p_handle.unicodelabel, 2, p_handle.in);
    if (t_stat == IO_NORMAL && p_handle.out != nullptr)
        t_stat = p_handle.vout >= kTsKindVersionUnicode
                     ? IO_write_stringref_new(t_label, true, 2, p_handle.out)
                     : IO_write_stringref_legacy(t_label, p_handle.unicodelabel, 2, p_handle.out);
    if (t_label != nullptr)
        TsValueRelease(t_label);
    return t_stat;
}

// Passes a block that starts with its own 4-byte size. The size is copied along with the block,
// and a size of 0 means that nothing follows.
static IO_stat TsKindSkipCounted(TsKindCursor &p_handle)
{
    uint32_t t_size;
    IO_stat t_stat = IO_read_uint4(t_size, p_handle);
    if (t_stat == IO_NORMAL)
        t_stat = TsStackFileSkip(p_handle, t_size);
    return t_stat;
}

static IO_stat TsKindSkipCounted(TsSystemFileHandle *p_handle)
{
    // A cursor without output only reads. The versions can be 0 because a counted block holds no
    // string whose form would depend on them.
    TsKindCursor t_cursor = {p_handle, nullptr, 0, 0, false};
    return TsKindSkipCounted(t_cursor);
}

static IO_stat TsKindSkipU16s(TsSystemFileHandle *p_handle, uint32_t p_count)
{
    return TsStackFileSkip(p_handle, p_count * 2);
}

// The fields follow one another without markers, so each test here must match the one under which
// the field was written. One field too many or too few shifts all that come after it.
static IO_stat TsKindWalkButton(TsKindCursor &p_handle, uint32_t p_version, uint32_t p_flags)
{
    bool t_unicode = p_version >= kTsKindVersionUnicode;
    IO_stat t_stat = IO_NORMAL;
    // After version 2300 the icons take 20 bytes, and only when flagged. Up to and including 2300
    // there are always 4 bytes, and 8 with the flag.
    if (p_version > 2300)
    {
        if ((p_flags & kTsButtonFlagIcons) != 0)
            t_stat = TsStackFileSkip(p_handle, 20);
    }
    else
        t_stat = TsStackFileSkip(p_handle, (p_flags & kTsButtonFlagIcons) != 0 ? 8 : 4);
    if (t_stat == IO_NORMAL && (p_flags & kTsButtonFlagLabel) != 0)
        t_stat = TsKindSkipString(p_handle, t_unicode);
    if (t_stat == IO_NORMAL && (p_flags & kTsButtonFlagLabelWidth) != 0)
        t_stat = TsKindSkipU16s(p_handle, 1);
    // This flag works the other way round: when it is set, the margins are at their default and
    // absent from the record. The constructor sets it for new buttons.
    if (t_stat == IO_NORMAL && (p_flags & kTsButtonFlagDefaultMargins) == 0)
        t_stat = TsKindSkipU16s(p_handle, 4);
    // Only whether the menu name is empty matters here: a walk that copies
    // nothing does not make it.
    bool t_has_menuname = false;
    if (t_stat == IO_NORMAL && p_handle.out == nullptr)
    {
        bool t_empty = true;
        t_stat = IO_skip_stringref_new_isempty(t_unicode, 2, t_empty, p_handle.in);
        t_has_menuname = !t_empty;
    }
    else if (t_stat == IO_NORMAL)
    {
        TsStringRef t_menuname = nullptr;
        t_stat = IO_read_stringref_new(t_menuname, t_unicode, 2, p_handle);
        t_has_menuname = t_menuname != nullptr && !TsStringIsEmpty(t_menuname);
        if (t_menuname != nullptr)
            TsValueRelease(t_menuname);
    }
    if (t_stat == IO_NORMAL && (p_flags & kTsButtonFlagMenuText) != 0)
        t_stat = TsKindSkipString(p_handle, t_unicode);
    uint8_t t_family, t_mode;
    // Taken before the byte is read, so that the position is that of the family byte itself and
    // not of the one behind it.
    int64_t t_family_at = TsS_tell(p_handle.in);
    if (t_stat == IO_NORMAL)
        t_stat = IO_read_uint1(t_family, p_handle);
    if (t_stat == IO_NORMAL)
    {
        p_handle.family = t_family;
        p_handle.family_at = t_family_at;
        t_stat = IO_read_uint1(t_mode, p_handle);
    }
    if (t_stat != IO_NORMAL)
        return t_stat;
    // Stored modes above 5 are one lower than the numbers used here: a stored 5 stays 5 and a
    // stored 8 becomes 9. The raw byte has been copied already, so this does not reach the output.
    if (t_mode > 5)
        t_mode++;
    // The extra word exists only for modes 1 and 9, and only when the button has a menu name or
    // menu text. This is why the walk has to know whether the name was empty.
    if ((t_mode == 1 || t_mode == 9) && (t_has_menuname || (p_flags & kTsButtonFlagMenuText) != 0))
        t_stat = TsKindSkipU16s(p_handle, 1);
    if (t_stat == IO_NORMAL && (p_flags & kTsButtonFlagMenuLines) != 0)
        t_stat = TsKindSkipU16s(p_handle, 1);
    if (t_stat == IO_NORMAL)
        t_stat = TsKindSkipString(p_handle, t_unicode);
    // The accelerator key, its modifiers and the mnemonic.
    if (t_stat == IO_NORMAL)
        t_stat = TsStackFileSkip(p_handle, 4);
    return t_stat;
}

// The flags nest: without the values flag the record has no fields, whatever the range flag says.
// With it come 8 bytes, and a custom range adds two strings and 6 more bytes.
static IO_stat TsKindWalkScrollbar(TsKindCursor &p_handle, uint32_t p_version, uint32_t p_flags)
{
    if ((p_flags & kTsScrollbarFlagValues) == 0)
        return IO_NORMAL;
    IO_stat t_stat = TsKindSkipU16s(p_handle, 4);
    if (t_stat != IO_NORMAL || (p_flags & kTsScrollbarFlagCustomRange) == 0)
        return t_stat;
    t_stat = TsKindSkipString(p_handle, p_version >= kTsKindVersionUnicode);
    if (t_stat == IO_NORMAL)
        t_stat = TsKindSkipString(p_handle, p_version >= kTsKindVersionUnicode);
    if (t_stat == IO_NORMAL)
        t_stat = TsKindSkipU16s(p_handle, 3);
    return t_stat;
}

static IO_stat TsKindWalkGraphic(TsKindCursor &p_handle, uint32_t p_version, uint32_t p_flags)
{
    // The low 3 bits of the flags hold the style, which decides the fields between the first two
    // words and the dashes.
    uint32_t t_style = p_flags & 0x7;
    IO_stat t_stat = TsKindSkipU16s(p_handle, 2);
    uint16_t t_count;
    if (t_stat == IO_NORMAL && t_style == 1)
        t_stat = TsKindSkipU16s(p_handle, 1);
    // Style 2 has two lists, this one and the one it shares with styles 3 and 6 below. Each is a
    // word, a count and 4 bytes per entry, so a count of 5 is followed by 20 bytes.
    if (t_stat == IO_NORMAL && t_style == 2)
    {
        t_stat = TsKindSkipU16s(p_handle, 1);
        if (t_stat == IO_NORMAL)
            t_stat = IO_read_uint2(t_count, p_handle);
        if (t_stat == IO_NORMAL)
            t_stat = TsKindSkipU16s(p_handle, uint32_t(t_count) * 2);
    }
    bool t_pointed = t_style == 2 || t_style == 3 || t_style == 6;
    if (t_stat == IO_NORMAL && t_pointed)
    {
        t_stat = TsKindSkipU16s(p_handle, 1);
        if (t_stat == IO_NORMAL)
            t_stat = IO_read_uint2(t_count, p_handle);
        if (t_stat == IO_NORMAL)
            t_stat = TsKindSkipU16s(p_handle, uint32_t(t_count) * 2);
    }
    if (t_stat == IO_NORMAL && t_style == 4)
        t_stat = TsKindSkipU16s(p_handle, 2);
    if (t_stat == IO_NORMAL && t_style == 5)
        t_stat = TsKindSkipU16s(p_handle, 1);
    // Before version 1400 styles 2, 3 and 6 always have a dash count, even if it is 0; from 1400
    // on only the flag tells. The dashes are single bytes, not words.
    bool t_dashes = (t_pointed && p_version < 1400) || (p_flags & kTsGraphicFlagDashes) != 0;
    if (t_stat == IO_NORMAL && t_dashes)
    {
        t_stat = IO_read_uint2(t_count, p_handle);
        if (t_stat == IO_NORMAL)
            t_stat = TsStackFileSkip(p_handle, t_count);
    }
    if (t_stat == IO_NORMAL && (p_flags & kTsGraphicFlagLabel) != 0)
        t_stat = TsKindLabel(p_handle);
    return t_stat;
}

static IO_stat TsKindWalkImage(TsKindCursor &p_handle, uint32_t p_version, uint32_t p_flags,
                               uint16_t p_color_count)
{
    IO_stat t_stat = IO_NORMAL;
    // An image with a file name has no pixel data. One with neither a name, nor colours, nor a
    // compression flag has none either, and goes straight on to the two words at the end.
    if ((p_flags & kTsImageFlagFileName) != 0)
        t_stat = TsKindSkipString(p_handle, p_version >= kTsKindVersionUnicode);
    else if (p_color_count != 0 || (p_flags & (kTsImageFlagCompression | kTsImageFlagTrueColorRLE)) != 0)
    {
        // Up to 8 colours without compression are stored as one counted block per colour, anything
        // else as a single block. With 3 colours this reads 3 blocks and the one after the branch,
        // with 16 colours 1 and that one.
        if (p_color_count <= 8 && (p_flags & (kTsImageFlagCompression | kTsImageFlagTrueColorRLE)) == 0)
        {
            for (uint32_t i = 0; t_stat == IO_NORMAL && i < p_color_count; i++)
                t_stat = TsKindSkipCounted(p_handle);
        }
        else
        {
            // The repeat count is looked for on this path only; in the form with a block per
            // colour the flag is ignored.
            if ((p_flags & kTsImageFlagRepeatCount) != 0)
                t_stat = TsKindSkipU16s(p_handle, 1);
            if (t_stat == IO_NORMAL)
                t_stat = TsKindSkipCounted(p_handle);
        }
        if (t_stat == IO_NORMAL)
            t_stat = TsKindSkipCounted(p_handle);
        if (t_stat == IO_NORMAL && (p_flags & kTsImageFlagDataSize) != 0)
            t_stat = TsKindSkipU16s(p_handle, 2);
    }
    if (t_stat == IO_NORMAL)
        t_stat = TsKindSkipU16s(p_handle, 2);
    if (t_stat == IO_NORMAL && (p_flags & kTsImageFlagAngle) != 0)
        t_stat = TsKindSkipU16s(p_handle, 1);
    return t_stat;
}

static IO_stat TsKindWalkPlayer(TsKindCursor &p_handle, uint32_t p_version, uint32_t)
{
    // The file name, the start and end times and the rate, the callbacks.
    IO_stat t_stat = TsKindSkipString(p_handle, p_version >= kTsKindVersionUnicode);
    if (t_stat == IO_NORMAL)
        t_stat = TsStackFileSkip(p_handle, 12);
    if (t_stat == IO_NORMAL)
        t_stat = TsKindSkipString(p_handle, p_version >= kTsKindVersionUnicode);
    return t_stat;
}

// Four margins and one more word, 10 bytes, then the tab stops: a count and one word for each.
static IO_stat TsKindWalkField(TsKindCursor &p_handle, uint32_t, uint32_t p_flags)
{
    IO_stat t_stat = TsKindSkipU16s(p_handle, 5);
    if (t_stat == IO_NORMAL && (p_flags & kTsFieldFlagTabs) != 0)
    {
        uint16_t t_count;
        t_stat = IO_read_uint2(t_count, p_handle);
        if (t_stat == IO_NORMAL)
            t_stat = TsKindSkipU16s(p_handle, t_count);
    }
    return t_stat;
}

// The common record of an image inside another record (an EPS preview),
// walked through a scratch image.
static IO_stat TsKindWalkNestedImage(TsKindCursor &p_handle, uint32_t p_version, uint32_t p_depth)
{
    uint8_t t_tag;
    // The tag is read from the input directly and so is not copied: save() of the scratch image
    // writes its own tag, and a copied one would stand there twice.
    IO_stat t_stat = IO_read_uint1(t_tag, p_handle.in);
    if (t_stat != IO_NORMAL)
        return t_stat;
    // Depths 0 to 3 are read and 4 is refused, which bounds how deep a damaged or contrived record
    // can make the calls go.
    if (t_tag != kTsObjectRecordImage || p_depth >= kTsKindNestingLimit)
        return IO_ERROR;
    TsOpaqueImage t_image;
    // Loads the whole image record, its property sets included, so that the input stands right
    // behind it. Only then can the EPS walk go on with its page fields.
    t_stat = t_image.loadnested(p_handle.in, p_version, p_depth + 1);
    // Copying into another form: the image writes itself in that form.
    if (t_stat == IO_NORMAL && p_handle.out != nullptr)
        t_stat = t_image.save(p_handle.out, 0, false);
    return t_stat;
}

static IO_stat TsKindWalkEPS(TsKindCursor &p_handle, uint32_t p_version, uint32_t p_flags, uint32_t p_depth)
{
    IO_stat t_stat = TsKindSkipCounted(p_handle);
    if (t_stat == IO_NORMAL)
        t_stat = TsKindSkipLegacyString(p_handle);
    if (t_stat == IO_NORMAL)
        t_stat = TsStackFileSkip(p_handle, (p_flags & kTsEPSFlagScales) != 0 ? 8 : 4);
    // Angle, offsets, extents.
    if (t_stat == IO_NORMAL)
        t_stat = TsKindSkipU16s(p_handle, 5);
    if (t_stat == IO_NORMAL && (p_flags & kTsEPSFlagPreview) != 0)
        t_stat = TsKindWalkNestedImage(p_handle, p_version, p_depth);
    // After version 1300 a page number and a page count follow, with 4 bytes for each page.
    if (t_stat == IO_NORMAL && p_version > 1300)
    {
        uint16_t t_page, t_pages;
        t_stat = IO_read_uint2(t_page, p_handle);
        if (t_stat == IO_NORMAL)
            t_stat = IO_read_uint2(t_pages, p_handle);
        if (t_stat == IO_NORMAL)
            t_stat = TsStackFileSkip(p_handle, uint32_t(t_pages) * 4);
    }
    return t_stat;
}

// Walks the fields of this kind from p_in and, if p_out is given, rewrites them for the current
// file version. The flags, font flags and colour count must be in place already, because they say
// which fields there are; TsObject::load() runs first for that reason.
IO_stat TsOpaqueControl::walkbody(TsSystemFileHandle *p_in, TsSystemFileHandle *p_out, uint32_t p_version,
                                  uint32_t p_depth)
{
    TsKindCursor p_handle = {p_in, p_out, p_version, Tsstackfileversion, (m_font_flags & 0x40) != 0};
    switch (m_type)
    {
    case kTsObjectTypeButton:
    {
        int64_t t_start = TsS_tell(p_in);
        IO_stat t_stat = TsKindWalkButton(p_handle, p_version, m_flags);
        // The family is the high 4 bits of its byte; where the byte lies in
        // the body lets a new family go into the kept bytes.
        if (t_stat == IO_NORMAL && p_handle.family_at >= t_start)
        {
            // With the body starting at 5000 and the byte read at 5040, m_family_at becomes 40.
            // When save() walks the kept bytes again, the start is that of m_body, so the offset
            // still fits m_body and not the output.
            m_family = p_handle.family >> 4;
            m_family_at = uint32_t(p_handle.family_at - t_start);
        }
        return t_stat;
    }
    case kTsObjectTypeField:
        return TsKindWalkField(p_handle, p_version, m_flags);
    case kTsObjectTypeImage:
        return TsKindWalkImage(p_handle, p_version, m_flags, getcolorcount());
    case kTsObjectTypeScrollbar:
        return TsKindWalkScrollbar(p_handle, p_version, m_flags);
    case kTsObjectTypeGraphic:
        return TsKindWalkGraphic(p_handle, p_version, m_flags);
    case kTsObjectTypeEPS:
        return TsKindWalkEPS(p_handle, p_version, m_flags, p_depth);
    case kTsObjectTypePlayer:
        return TsKindWalkPlayer(p_handle, p_version, m_flags);
    default:
        // Magnifiers and colour palettes have no fields of their own.
        return IO_NORMAL;
    }
}

IO_stat TsOpaqueControl::load(TsSystemFileHandle *p_handle, uint32_t p_version)
{
    return loadnested(p_handle, p_version, 0);
}

// Reads the common part, walks the kind's fields only to find their end, then keeps the bytes from
// start to end. Property sets, card data and scrollbars follow. Nothing is undone on an error;
// what has been attached by then goes with the control.
IO_stat TsOpaqueControl::loadnested(TsSystemFileHandle *p_handle, uint32_t p_version, uint32_t p_depth)
{
    IO_stat t_stat = TsObject::load(p_handle, p_version);
    if (t_stat != IO_NORMAL)
        return t_stat;
    int64_t t_start = TsS_tell(p_handle);
    t_stat = walkbody(p_handle, nullptr, p_version, p_depth);
    if (t_stat != IO_NORMAL)
        return t_stat;
    // The old bytes are released and the pointer cleared before new ones are read, so that a
    // failure cannot leave a pointer to memory already given back.
    TsMemoryDeallocate(m_body);
    m_body = nullptr;
    t_stat = TsStackFileReadBack(p_handle, t_start, m_body, m_body_length);
    if (t_stat != IO_NORMAL)
        return t_stat;
    m_version = p_version;
    // A magnifier has no property sets in its record. save() makes the same exception, and the two
    // have to agree.
    if (m_type != kTsObjectTypeMagnify)
    {
        t_stat = loadpropsets(p_handle, p_version);
        if (t_stat != IO_NORMAL)
            return t_stat;
    }
    if (m_type != kTsObjectTypeButton && m_type != kTsObjectTypeField)
        return IO_NORMAL;

    // Card data, and a field's own scrollbars.
    uint8_t t_data_tag = m_type == kTsObjectTypeButton ? kTsObjectRecordButtonData : kTsObjectRecordFieldData;
    // There is no count of the records that follow. The loop reads tags until one does not belong
    // to this control, so the end shows only in the first byte of whatever comes next.
    for (;;)
    {
        uint8_t t_tag;
        t_stat = IO_read_uint1(t_tag, p_handle);
        if (t_stat != IO_NORMAL)
            return t_stat;
        if (t_tag == t_data_tag)
        {
            TsCdata *t_data = new TsCdata();
            if (t_data == nullptr)
                return IO_ERROR;
            t_stat = t_data->load(p_handle, this, p_version);
            if (t_stat != IO_NORMAL)
            {
                delete t_data;
                return t_stat;
            }
            appendcarddata(t_data);
            continue;
        }
        TsOpaqueControl **t_slot = nullptr;
        if (t_tag == kTsObjectRecordScrollbar && m_type == kTsObjectTypeField)
        {
            // The record does not say which scrollbar it is. The first one goes to the vertical
            // slot if that flag is set, the next to the horizontal one, which is the order save()
            // writes them in.
            if ((m_flags & kTsFieldFlagVScrollbar) != 0 && m_vscrollbar == nullptr)
                t_slot = &m_vscrollbar;
            else if ((m_flags & kTsFieldFlagHScrollbar) != 0 && m_hscrollbar == nullptr)
                t_slot = &m_hscrollbar;
        }
        // The tag belongs to the next record. Stepping back one byte leaves it for the reader of
        // that record, and this control is complete.
        if (t_slot == nullptr)
            return TsS_seek_cur(p_handle, -1);
        TsOpaqueControl *t_scrollbar = new TsOpaqueScrollbar();
        if (t_scrollbar == nullptr)
            return IO_ERROR;
        t_scrollbar->setparent(this);
        t_stat = t_scrollbar->load(p_handle, p_version);
        if (t_stat != IO_NORMAL)
        {
            t_scrollbar->destroy();
            return t_stat;
        }
        // Scrollbars inside a field are parts of it and are kept from sending messages of their
        // own. The slot is filled only after a complete load, so a failed one is never attached.
        t_scrollbar->allowmessages(false);
        *t_slot = t_scrollbar;
    }
}

// Writes the parts in the order in which loadnested() expects them: tag, common part, the kind's
// fields, property sets, card records, then the vertical and the horizontal scrollbar.
IO_stat TsOpaqueControl::save(TsSystemFileHandle *p_handle, uint32_t p_part, bool p_force_ext)
{
    IO_stat t_stat = IO_write_uint1(m_tag, p_handle);
    // Kept class bytes are written by extendedsave(), so having some asks for the extended block
    // even when the caller does not.
    if (t_stat == IO_NORMAL)
        t_stat = TsObject::save(p_handle, p_part, p_force_ext || m_class_part != nullptr);
    if (t_stat == IO_NORMAL)
    {
        // There are three cases. A control without kept bytes gets default fields; bytes from the
        // same side of version 7000 go out as they are; the others are converted. Versions 6500
        // and 6700 count as the same form.
        if (m_body == nullptr)
            t_stat = savenewbody(p_handle);
        else if ((m_version >= kTsKindVersionUnicode) == (Tsstackfileversion >= kTsKindVersionUnicode))
            t_stat = IO_write(m_body, 1, m_body_length, p_handle);
        else
        {
            // Bytes of the other form: walked again, their strings written in
            // this form.
            TsSystemFileHandle *t_kept = TsS_fakeopen(m_body, m_body_length);
            if (t_kept == nullptr)
                return IO_ERROR;
            t_stat = walkbody(t_kept, p_handle, m_version, 0);
            // The walk must end exactly at the end of the kept bytes. Anything else means that
            // flags and bytes no longer agree, and the record is refused.
            if (t_stat == IO_NORMAL && TsS_tell(t_kept) != int64_t(m_body_length))
                t_stat = IO_ERROR;
            TsS_close(t_kept);
        }
    }
    if (t_stat == IO_NORMAL && m_type != kTsObjectTypeMagnify)
        t_stat = savepropsets(p_handle);
    if (t_stat == IO_NORMAL && m_data != nullptr)
    {
        uint8_t t_data_tag = m_type == kTsObjectTypeButton ? kTsObjectRecordButtonData : kTsObjectRecordFieldData;
        TsCdata *t_data = m_data;
        do
        {
            // p_part goes along, and the record itself deals with it; the loop offers it every
            // card's data.
            t_stat = t_data->save(p_handle, t_data_tag, p_part);
            t_data = t_data->next();
        } while (t_stat == IO_NORMAL && t_data != m_data);
    }
    if (t_stat == IO_NORMAL && m_vscrollbar != nullptr)
        t_stat = m_vscrollbar->save(p_handle, p_part, p_force_ext);
    if (t_stat == IO_NORMAL && m_hscrollbar != nullptr)
        t_stat = m_hscrollbar->save(p_handle, p_part, p_force_ext);
    return t_stat;
}

// The kind's own part of the extended block: a button's hover icon id or an
// image's resize quality first, then one tagged section.
IO_stat TsOpaqueControl::extendedload(TsObjectInputStream &p_stream, uint32_t p_version, uint32_t p_remaining)
{
    uint8_t t_prefix[4];
    // The prefix has no tag, so its length follows from the kind alone: 4 bytes for a button, 1
    // for an image. If fewer bytes remain than that, it counts as absent.
    uint32_t t_prefix_length = 0;
    if (m_type == kTsObjectTypeButton && p_remaining >= 4)
        t_prefix_length = 4;
    else if (m_type == kTsObjectTypeImage && p_remaining >= 1)
        t_prefix_length = 1;
    IO_stat t_stat = IO_NORMAL;
    if (t_prefix_length != 0)
    {
        t_stat = p_stream.Read(t_prefix, t_prefix_length);
        if (t_stat != IO_NORMAL)
            return t_stat;
        p_remaining -= t_prefix_length;
    }
    uint8_t *t_section = nullptr;
    uint32_t t_section_length = 0;
    if (p_remaining != 0)
    {
        uint32_t t_flags = 0, t_length = 0, t_size = 0;
        t_stat = p_stream.ReadTag(t_flags, t_length, t_size);
        if (t_stat != IO_NORMAL)
            return t_stat;
        // The sum is made in 64 bits, because two large 32-bit values could wrap around and pass
        // the test. t_size is what the tag itself took from the block.
        if (uint64_t(t_length) + t_size > p_remaining)
            return IO_ERROR;
        void *t_block = nullptr;
        // Eight bytes more than the contents, for the flags and the length that are stored in
        // front of them.
        if (!TsMemoryAllocate(t_length + 8, t_block))
            return IO_ERROR;
        t_section = static_cast<uint8_t *>(t_block);
        t_section_length = t_length;
        t_stat = p_stream.Read(t_section + 8, t_length);
        if (t_stat != IO_NORMAL)
        {
            TsMemoryDeallocate(t_section);
            return t_stat;
        }
        // The tag is kept beside its contents.
        t_section[0] = uint8_t(t_flags >> 24);
        t_section[1] = uint8_t(t_flags >> 16);
        t_section[2] = uint8_t(t_flags >> 8);
        t_section[3] = uint8_t(t_flags);
        // The length is stored as well as the flags, both high byte first, because extendedsave()
        // rebuilds the tag from these 8 bytes alone.
        t_section[4] = uint8_t(t_length >> 24);
        t_section[5] = uint8_t(t_length >> 16);
        t_section[6] = uint8_t(t_length >> 8);
        t_section[7] = uint8_t(t_length);
        p_remaining -= t_length + t_size;
    }
    // Prefix, then the section's tag and contents.
    uint32_t t_total = t_prefix_length + (t_section != nullptr ? 8 + t_section_length : 0);
    // The new part replaces the old one as a whole. A button with 10 bytes of contents keeps 4 + 8
    // + 10 = 22 bytes, and with neither a prefix nor a section the pointer stays null.
    TsMemoryDeallocate(m_class_part);
    m_class_part = nullptr;
    m_class_part_length = 0;
    m_class_prefix_length = uint8_t(t_prefix_length);
    // True also for a section without contents, since its flags are worth keeping; it is false
    // only when the block ended with the prefix.
    m_class_has_section = t_section != nullptr;
    if (t_total != 0)
    {
        void *t_block = nullptr;
        if (!TsMemoryAllocate(t_total, t_block))
        {
            TsMemoryDeallocate(t_section);
            return IO_ERROR;
        }
        m_class_part = static_cast<uint8_t *>(t_block);
        m_class_part_length = t_total;
        memcpy(m_class_part, t_prefix, t_prefix_length);
        if (t_section != nullptr)
            memcpy(m_class_part + t_prefix_length, t_section, 8 + t_section_length);
    }
    TsMemoryDeallocate(t_section);
    // The general part takes the rest, which is why p_remaining was lowered by everything read
    // above.
    return TsObject::extendedload(p_stream, p_version, p_remaining);
}

// Writes prefix, section and general part in the order extendedload() reads them. A tag is written
// in every case, if need be an empty one, because the reader takes the first tag after the prefix
// for the section.
IO_stat TsOpaqueControl::extendedsave(TsObjectOutputStream &p_stream, uint32_t p_part)
{
    IO_stat t_stat = IO_NORMAL;
    if (m_class_part == nullptr)
    {
        // A control never read writes the kind's defaults: a button's hover
        // icon id 0 or an image's resize quality 0 in front of the empty
        // section, as the reader expects them.
        static const uint8_t kTsZeroPrefix[4] = {0, 0, 0, 0};
        uint32_t t_prefix = m_type == kTsObjectTypeButton ? 4 : m_type == kTsObjectTypeImage ? 1 : 0;
        if (t_prefix != 0)
            t_stat = p_stream.Write(kTsZeroPrefix, t_prefix);
        if (t_stat == IO_NORMAL)
            t_stat = p_stream.WriteTag(0, 0);
    }
    else
    {
        if (m_class_prefix_length != 0)
            t_stat = p_stream.Write(m_class_part, m_class_prefix_length);
        if (t_stat == IO_NORMAL && m_class_has_section)
        {
            // The tag lies behind the prefix: at byte 4 for a button, at byte 1 for an image and
            // at the very start for the other kinds.
            const uint8_t *t_tag = m_class_part + m_class_prefix_length;
            uint32_t t_flags = uint32_t(t_tag[0]) << 24 | uint32_t(t_tag[1]) << 16 | uint32_t(t_tag[2]) << 8 | t_tag[3];
            uint32_t t_length = uint32_t(t_tag[4]) << 24 | uint32_t(t_tag[5]) << 16 | uint32_t(t_tag[6]) << 8 | t_tag[7];
            t_stat = p_stream.WriteTag(t_flags, t_length);
            if (t_stat == IO_NORMAL && t_length != 0)
                t_stat = p_stream.Write(t_tag + 8, t_length);
        }
        else if (t_stat == IO_NORMAL)
            t_stat = p_stream.WriteTag(0, 0);
    }
    if (t_stat == IO_NORMAL)
        t_stat = TsObject::extendedsave(p_stream, p_part);
    return t_stat;
}

// [SECTION] Clips

TsOpaqueClip::TsOpaqueClip(uint32_t p_type) : m_type(p_type), m_body(nullptr), m_body_length(0), m_version(0) {}

// The clip gets its own copy of the bytes. If memory does not allow one, m_body stays null and
// save() writes an empty clip.
TsOpaqueClip::TsOpaqueClip(const TsOpaqueClip &p_source)
    : TsObject(p_source), m_type(p_source.m_type), m_body(nullptr), m_body_length(0), m_version(p_source.m_version)
{
    void *t_copy;
    if (p_source.m_body != nullptr && TsMemoryAllocateCopy(p_source.m_body, p_source.m_body_length, t_copy))
    {
        m_body = static_cast<uint8_t *>(t_copy);
        m_body_length = p_source.m_body_length;
    }
}

TsOpaqueClip::~TsOpaqueClip()
{
    // The audio side is told while the object and its bytes still exist, so that it does not go on
    // with a clip that is gone.
    TsAudioClipForget(this);
    TsMemoryDeallocate(m_body);
}

// Builds the bytes that load() would have kept for such a sound, so that save() can write them
// without a special case. p_count is in bytes. On false the clip keeps the sound it had.
bool TsOpaqueClip::setsound(const uint8_t *p_samples, uint32_t p_count, uint16_t p_format, uint16_t p_channels,
                            uint16_t p_width, uint16_t p_rate)
{
    // The record after the object part: the size, the samples and the four
    // format words, big-endian.
    if (p_count > UINT32_MAX - 12)
        return false;
    // For 100 bytes of samples the body is 4 + 100 + 8 = 112 bytes long and the words start at
    // 104. The test above keeps this sum from wrapping around.
    uint32_t t_length = 4 + p_count + 8;
    void *t_block = nullptr;
    if (!TsMemoryAllocate(t_length, t_block))
        return false;
    uint8_t *t_body = static_cast<uint8_t *>(t_block);
    t_body[0] = uint8_t(p_count >> 24);
    t_body[1] = uint8_t(p_count >> 16);
    t_body[2] = uint8_t(p_count >> 8);
    t_body[3] = uint8_t(p_count);
    if (p_count != 0)
        memcpy(t_body + 4, p_samples, p_count);
    uint8_t *t_words = t_body + 4 + p_count;
    const uint16_t t_values[4] = {p_format, p_channels, p_width, p_rate};
    for (int i = 0; i < 4; i++)
    {
        t_words[2 * i] = uint8_t(t_values[i] >> 8);
        t_words[2 * i + 1] = uint8_t(t_values[i]);
    }
    // The old bytes go only after the samples have been copied, so p_samples may even point into
    // them, and a failed allocation has not cost the clip its sound.
    TsMemoryDeallocate(m_body);
    m_body = t_body;
    m_body_length = t_length;
    // The flag announces a fifth word to load(), and this body has four. Left set, it would make
    // the reader take the first 2 bytes of what follows.
    m_flags &= ~kTsClipFlagFirstOptional;
    return true;
}

IO_stat TsOpaqueClip::load(TsSystemFileHandle *p_handle, uint32_t p_version)
{
    IO_stat t_stat = TsObject::load(p_handle, p_version);
    if (t_stat != IO_NORMAL)
        return t_stat;
    int64_t t_start = TsS_tell(p_handle);
    t_stat = TsKindSkipCounted(p_handle);
    // A sound has four words after its samples, or five with the flag. A video clip uses the same
    // bit for a single word and a second bit for 4 more bytes.
    if (t_stat == IO_NORMAL && m_type == kTsObjectTypeAudioClip)
        t_stat = TsKindSkipU16s(p_handle, (m_flags & kTsClipFlagFirstOptional) != 0 ? 5 : 4);
    if (t_stat == IO_NORMAL && m_type == kTsObjectTypeVideoClip)
    {
        if ((m_flags & kTsClipFlagFirstOptional) != 0)
            t_stat = TsKindSkipU16s(p_handle, 1);
        if (t_stat == IO_NORMAL && (m_flags & kTsClipFlagSecondOptional) != 0)
            t_stat = TsStackFileSkip(p_handle, 4);
    }
    if (t_stat != IO_NORMAL)
        return t_stat;
    TsMemoryDeallocate(m_body);
    m_body = nullptr;
    t_stat = TsStackFileReadBack(p_handle, t_start, m_body, m_body_length);
    if (t_stat == IO_NORMAL)
        t_stat = loadpropsets(p_handle, p_version);
    m_version = p_version;
    return t_stat;
}

IO_stat TsOpaqueClip::save(TsSystemFileHandle *p_handle, uint32_t p_part, bool p_force_ext)
{
    IO_stat t_stat = IO_write_uint1(m_type == kTsObjectTypeAudioClip ? 20 : 21, p_handle);
    if (t_stat == IO_NORMAL)
        t_stat = TsObject::save(p_handle, p_part, p_force_ext);
    if (t_stat == IO_NORMAL)
    {
        // No form of 7000 has to be considered here: a clip's own fields hold no strings, so the
        // bytes suit any version.
        if (m_body != nullptr)
            t_stat = IO_write(m_body, 1, m_body_length, p_handle);
        else
        {
            // An empty clip: no samples, and for sound the default form.
            t_stat = IO_write_uint4(0, p_handle);
            if (t_stat == IO_NORMAL && m_type == kTsObjectTypeAudioClip)
            {
                // The same four words in the same order as in setsound(): format 0, 1 channel,
                // width 1 and a rate of 8000.
                const uint16_t t_defaults[4] = {0, 1, 1, 8000};
                for (uint16_t t_value : t_defaults)
                    if (t_stat == IO_NORMAL)
                        t_stat = IO_write_uint2(t_value, p_handle);
            }
        }
    }
    if (t_stat == IO_NORMAL)
        t_stat = savepropsets(p_handle);
    return t_stat;
}

IO_stat TsOpaqueClip::extendedsave(TsObjectOutputStream &p_stream, uint32_t p_part)
{
    return defaultextendedsave(p_stream, p_part);
}

IO_stat TsOpaqueClip::extendedload(TsObjectInputStream &p_stream, uint32_t p_version, uint32_t p_remaining)
{
    return defaultextendedload(p_stream, p_version, p_remaining);
}

// [SECTION] The fields of a new control
// A control made in memory has no kept bytes: its record gets the fields
// its flags call for, each empty, zero or at its default.

static IO_stat TsKindWriteZeros(TsSystemFileHandle *p_handle, uint32_t p_count)
{
    // One block of zeros serves any length in rounds of up to 32 bytes. A count of 0 writes
    // nothing, which savenewbody() uses for fields that are absent.
    static const uint8_t s_zeros[32] = {};
    while (p_count != 0)
    {
        uint32_t t_chunk = p_count < sizeof(s_zeros) ? p_count : uint32_t(sizeof(s_zeros));
        IO_stat t_stat = IO_write(s_zeros, 1, t_chunk, p_handle);
        if (t_stat != IO_NORMAL)
            return t_stat;
        p_count -= t_chunk;
    }
    return IO_NORMAL;
}

static IO_stat TsKindWriteEmptyString(TsSystemFileHandle *p_handle)
{
    // Even an empty string depends on the version, as its length is written differently from 7000
    // on.
    return IO_write_stringref_new(kTsEmptyString, Tsstackfileversion >= kTsKindVersionUnicode, 2, p_handle);
}

// The counterpart of the walks above: for the same flags and version it must write just the fields
// that the walk of the kind will look for. A field added to a walk has to be added here too, or
// new controls cannot be read back.
IO_stat TsOpaqueControl::savenewbody(TsSystemFileHandle *p_handle)
{
    uint32_t v = Tsstackfileversion;
    IO_stat t_stat = IO_NORMAL;
    switch (m_type)
    {
    case kTsObjectTypeButton:
        if (v > 2300)
            t_stat = TsKindWriteZeros(p_handle, (m_flags & kTsButtonFlagIcons) != 0 ? 20 : 0);
        else
            t_stat = TsKindWriteZeros(p_handle, (m_flags & kTsButtonFlagIcons) != 0 ? 8 : 4);
        if (t_stat == IO_NORMAL && (m_flags & kTsButtonFlagLabel) != 0)
            t_stat = TsKindWriteEmptyString(p_handle);
        if (t_stat == IO_NORMAL && (m_flags & kTsButtonFlagLabelWidth) != 0)
            t_stat = TsKindWriteZeros(p_handle, 2);
        // Written only when the flag is off, as the walk expects. A button whose default margins
        // flag was cleared in memory still gets the default values here.
        for (int i = 0; t_stat == IO_NORMAL && (m_flags & kTsButtonFlagDefaultMargins) == 0 && i < 4; i++)
            t_stat = IO_write_int2(TsControl::defaultmargin, p_handle);
        // The menu name, then the menu text when flagged.
        if (t_stat == IO_NORMAL)
            t_stat = TsKindWriteEmptyString(p_handle);
        if (t_stat == IO_NORMAL && (m_flags & kTsButtonFlagMenuText) != 0)
            t_stat = TsKindWriteEmptyString(p_handle);
        // Family and menu button, menu mode (no history for mode 0).
        if (t_stat == IO_NORMAL)
            t_stat = IO_write_uint1(uint8_t(m_family << 4), p_handle);
        if (t_stat == IO_NORMAL)
            t_stat = TsKindWriteZeros(p_handle, 1);
        if (t_stat == IO_NORMAL && (m_flags & kTsButtonFlagMenuLines) != 0)
            t_stat = TsKindWriteZeros(p_handle, 2);
        if (t_stat == IO_NORMAL)
            t_stat = TsKindWriteEmptyString(p_handle);
        // Accelerator key, modifiers, mnemonic.
        if (t_stat == IO_NORMAL)
            t_stat = TsKindWriteZeros(p_handle, 4);
        return t_stat;
    case kTsObjectTypeField:
        // Four margins and the 2 zero bytes after them make up the five words of the field walk;
        // the zeros written for the tabs are a count of 0.
        for (int i = 0; t_stat == IO_NORMAL && i < 4; i++)
            t_stat = IO_write_int2(TsControl::defaultmargin, p_handle);
        if (t_stat == IO_NORMAL)
            t_stat = TsKindWriteZeros(p_handle, 2);
        if (t_stat == IO_NORMAL && (m_flags & kTsFieldFlagTabs) != 0)
            t_stat = TsKindWriteZeros(p_handle, 2);
        return t_stat;
    case kTsObjectTypeImage:
        // No data (the flags name none and the object keeps no colours
        // for it), then the hot spot 1, 1.
        if ((m_flags & kTsImageFlagFileName) != 0)
            t_stat = TsKindWriteEmptyString(p_handle);
        else if (getcolorcount() != 0 || (m_flags & (kTsImageFlagCompression | kTsImageFlagTrueColorRLE)) != 0)
            return IO_ERROR;
        if (t_stat == IO_NORMAL)
            t_stat = IO_write_uint2(1, p_handle);
        if (t_stat == IO_NORMAL)
            t_stat = IO_write_uint2(1, p_handle);
        // The angle comes last and only with its flag, in the same place as in the image walk.
        if (t_stat == IO_NORMAL && (m_flags & kTsImageFlagAngle) != 0)
            t_stat = TsKindWriteZeros(p_handle, 2);
        return t_stat;
    case kTsObjectTypeScrollbar:
        if ((m_flags & kTsScrollbarFlagValues) != 0)
        {
            // Four words of 0, and for a custom range two empty strings and three more words, as
            // the scrollbar walk reads them.
            t_stat = TsKindWriteZeros(p_handle, 8);
            if (t_stat == IO_NORMAL && (m_flags & kTsScrollbarFlagCustomRange) != 0)
            {
                t_stat = TsKindWriteEmptyString(p_handle);
                if (t_stat == IO_NORMAL)
                    t_stat = TsKindWriteEmptyString(p_handle);
                if (t_stat == IO_NORMAL)
                    t_stat = TsKindWriteZeros(p_handle, 6);
            }
        }
        return t_stat;
    case kTsObjectTypeGraphic:
    {
        // Angle 0, line size 1, then empty style fields.
        t_stat = IO_write_uint2(0, p_handle);
        if (t_stat == IO_NORMAL)
            t_stat = IO_write_uint2(1, p_handle);
        uint32_t t_style = m_flags & 0x7;
        // The zeros stand for empty lists: style 2 needs 8 bytes, a word and a count of 0 for each
        // of its two lists, while styles 3 and 6 have one list and need 4. Style 0 has no fields
        // here.
        uint32_t t_zeros = t_style == 1 ? 2 : t_style == 2 ? 8 : t_style == 3 || t_style == 6 ? 4 : t_style == 4 ? 4
                                                                                  : t_style == 5 ? 2 : 0;
        if (t_stat == IO_NORMAL)
            t_stat = TsKindWriteZeros(p_handle, t_zeros);
        bool t_pointed = t_style == 2 || t_style == 3 || t_style == 6;
        // These two bytes are a dash count of 0. The condition is the one in the graphic walk,
        // with the version being written in place of the version read.
        if (t_stat == IO_NORMAL && ((t_pointed && v < 1400) || (m_flags & kTsGraphicFlagDashes) != 0))
            t_stat = TsKindWriteZeros(p_handle, 2);
        if (t_stat == IO_NORMAL && (m_flags & kTsGraphicFlagLabel) != 0)
            t_stat = v >= kTsKindVersionUnicode ? TsKindWriteEmptyString(p_handle)
                                                : IO_write_cstring_legacy(nullptr, 2, p_handle);
        return t_stat;
    }
    case kTsObjectTypeEPS:
        // The flag promises an image record, and a control without kept bytes has none to write,
        // so saving fails rather than producing a record that cannot be read.
        if ((m_flags & kTsEPSFlagPreview) != 0)
            return IO_ERROR;
        // A counted block of size 0: its 4-byte size and nothing behind it.
        t_stat = TsKindWriteZeros(p_handle, 4);
        if (t_stat == IO_NORMAL)
            t_stat = IO_write_cstring_legacy(nullptr, 2, p_handle);
        // The scales at 1 (65535), angle, offsets and extents 0.
        for (int i = 0; t_stat == IO_NORMAL && i < ((m_flags & kTsEPSFlagScales) != 0 ? 2 : 1); i++)
            t_stat = IO_write_int4(65535, p_handle);
        if (t_stat == IO_NORMAL)
            t_stat = TsKindWriteZeros(p_handle, 10);
        // Page 0 and a page count of 0, so no entries follow.
        if (t_stat == IO_NORMAL && v > 1300)
            t_stat = TsKindWriteZeros(p_handle, 4);
        return t_stat;
    case kTsObjectTypePlayer:
        // No file, no selection (both times 0xFFFFFFFF), rate 1, no
        // callbacks.
        t_stat = TsKindWriteEmptyString(p_handle);
        if (t_stat == IO_NORMAL)
            t_stat = IO_write_uint4(0xFFFFFFFF, p_handle);
        if (t_stat == IO_NORMAL)
            t_stat = IO_write_uint4(0xFFFFFFFF, p_handle);
        if (t_stat == IO_NORMAL)
            t_stat = IO_write_int4(214748364, p_handle);
        if (t_stat == IO_NORMAL)
            t_stat = TsKindWriteEmptyString(p_handle);
        return t_stat;
    default:
        // Magnifiers and colour palettes come here; they have no fields, just as in walkbody().
        return IO_NORMAL;
    }
}
