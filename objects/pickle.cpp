// Object pickles written and read: each section a magic naming the format
// of its body, a big-endian length and the body (character set, logical
// font table, the object's stack-file record, a card's controls, an end
// byte). Pickles come from other programs too, so the reader bounds every
// length against what is there and rejects the whole pickle on any fault.

#include "objects/pickle.h"

#include "objects/card.h"
#include "objects/card_data.h"
#include "objects/control_kinds.h"
#include "objects/group.h"
#include "objects/logical_font_table.h"
#include "objects/object_globals.h"
#include "objects/rings.h"
#include "objects/stack.h"
#include "objects/stack_file_io.h"

#include <cstring>
#include <vector>

TsObject *(*TsPickleCreateStyledTextHook)() = nullptr;

const char kTsPickleMagic7000[] = "ZOTH7000";
const char kTsPickleMagic5500[] = "ZOTH5500";
const char kTsPickleMagicLegacy[] = "ZOTH2700";

constexpr uint32_t kTsPickleVersion2700 = 2700;
constexpr uint32_t kTsPickleVersion5500 = 5500;
constexpr uint32_t kTsPickleVersion7000 = 7000;
// The character-set byte a body is written with: the native set.
constexpr uint8_t kTsPickleCharsetNative = 1;
// The record tag of the styled-text object, which fields bring.
constexpr uint8_t kTsPickleTagStyledText = 25;
// The flag bits that keep one per-card record for every card.
constexpr uint32_t kTsPickleFieldSharedText = 0x100000;
constexpr uint32_t kTsPickleButtonSharedHilite = 0x10000;

// [SECTION] Writing

// Writes one body of format [p_version] for [p_object]; restores the file
// format in every case. The status of the first failing step.
static IO_stat PickleWriteBody(TsSystemFileHandle *p_stream, uint32_t p_version, TsObject *p_object,
                               uint32_t p_part)
{
    uint32_t t_old_version = Tsstackfileversion;
    Tsstackfileversion = p_version;
    IO_stat t_stat = IO_write_uint1(kTsPickleCharsetNative, p_stream);
    if (t_stat == IO_NORMAL && !TsLogicalFontTableBuild(p_object, p_part))
        t_stat = IO_ERROR;
    if (t_stat == IO_NORMAL)
        t_stat = TsLogicalFontTableSave(p_stream, p_version);
    if (t_stat == IO_NORMAL)
        t_stat = p_object->save(p_stream, p_part, false);
    if (t_stat == IO_NORMAL && p_object->gettype() == kTsObjectTypeCard)
        t_stat = static_cast<TsCard *>(p_object)->saveobjects(p_stream, p_part);
    if (t_stat == IO_NORMAL)
        t_stat = IO_write_uint1(0, p_stream);
    Tsstackfileversion = t_old_version;
    return t_stat;
}

TsPickleContext *TsObject::startpickling(bool p_legacy)
{
    TsSystemFileHandle *t_stream = TsS_fakeopenwrite();
    if (t_stream == nullptr)
        return nullptr;
    void *t_block = nullptr;
    if (!TsMemoryNew(sizeof(TsPickleContext), t_block))
    {
        TsS_close(t_stream);
        return nullptr;
    }
    TsPickleContext *t_context = static_cast<TsPickleContext *>(t_block);
    t_context->stream = t_stream;
    t_context->error = false;
    t_context->legacy = p_legacy;
    return t_context;
}

void TsObject::continuepickling(TsPickleContext *p_context, TsObject *p_object, uint32_t p_part)
{
    if (p_context == nullptr)
        return;
    if (p_object == nullptr)
    {
        p_context->error = true;
        return;
    }
    TsSystemFileHandle *t_stream = p_context->stream;
    Tsgroupedobjectoffset.x = 0;
    Tsgroupedobjectoffset.y = 0;
    const char *t_magic = p_context->legacy ? kTsPickleMagicLegacy : kTsPickleMagic7000;
    IO_stat t_stat = TsS_write(t_magic, 1, kTsPickleMagicLength, t_stream);
    int64_t t_length_at = TsS_tell(t_stream);
    if (t_stat == IO_NORMAL)
        t_stat = IO_write_uint4(0, t_stream);
    int64_t t_body_at = TsS_tell(t_stream);
    if (t_stat == IO_NORMAL)
        t_stat = PickleWriteBody(t_stream, p_context->legacy ? kTsPickleVersion2700 : kTsPickleVersion7000, p_object,
                                 p_part);
    if (t_stat == IO_NORMAL && p_context->legacy)
    {
        t_stat = PickleWriteBody(t_stream, kTsPickleVersion5500, p_object, p_part);
        // The last body is a bonus for readers that know it: its failure
        // leaves the two before it standing.
        if (t_stat == IO_NORMAL)
            (void)PickleWriteBody(t_stream, kTsPickleVersion7000, p_object, p_part);
    }
    if (t_stat == IO_NORMAL)
    {
        int64_t t_end = TsS_tell(t_stream);
        uint32_t t_length = uint32_t(t_end - t_body_at);
        uint8_t t_bytes[4] = {uint8_t(t_length >> 24), uint8_t(t_length >> 16), uint8_t(t_length >> 8),
                              uint8_t(t_length)};
        if (t_end < t_body_at || TsS_writeat(t_bytes, 4, t_length_at, t_stream) != IO_NORMAL)
            p_context->error = true;
    }
    else
        p_context->error = true;
    TsLogicalFontTableFinish();
}

void TsObject::stoppickling(TsPickleContext *p_context, TsDataRef &r_data)
{
    if (p_context == nullptr)
        return;
    void *t_buffer = nullptr;
    size_t t_length = 0;
    r_data = nullptr;
    if (TsS_closetakingbuffer(p_context->stream, t_buffer, t_length) == IO_NORMAL)
    {
        TsDataRef t_data = nullptr;
        if (t_length <= uindex_t(-1) &&
            TsDataCreateWithBytesAndRelease(static_cast<byte_t *>(t_buffer), uindex_t(t_length), t_data))
            r_data = t_data;
        else
            TsMemoryDeallocate(t_buffer);
    }
    TsMemoryDelete(p_context);
}

bool TsObject::pickle(TsObject *p_object, uint32_t p_part, TsDataRef &r_data)
{
    TsPickleContext *t_context = startpickling(false);
    if (t_context == nullptr)
        return false;
    continuepickling(t_context, p_object, p_part);
    bool t_failed = t_context->error;
    TsDataRef t_data = nullptr;
    stoppickling(t_context, t_data);
    if (t_data == nullptr)
        return false;
    if (t_failed)
    {
        TsValueRelease(t_data);
        return false;
    }
    r_data = t_data;
    return true;
}

// [SECTION] Reading

namespace
{

// Binds the per-card data of the rebuilt buttons and fields, kept under
// card id 0 in the pickle, to the card the objects land on.
class UnpickleVisitor : public TsObjectVisitor
{
public:
    explicit UnpickleVisitor(uint32_t p_card_id) : m_card_id(p_card_id) {}

    bool OnObject(TsObject *p_object) override
    {
        if (p_object->gettype() == kTsObjectTypeField)
            return OnField(p_object);
        if (p_object->gettype() == kTsObjectTypeButton)
            return OnButton(p_object);
        return true;
    }
    bool OnField(TsObject *p_object) override
    {
        if ((p_object->getflags() & kTsPickleFieldSharedText) == 0)
            bind(p_object);
        return true;
    }
    bool OnButton(TsObject *p_object) override
    {
        if ((p_object->getflags() & kTsPickleButtonSharedHilite) == 0)
            bind(p_object);
        return true;
    }

private:
    // The record of card id 0 itself takes the card id; none is made.
    void bind(TsObject *p_object)
    {
        TsControl *t_control = p_object->ascontrol();
        TsCdata *t_head = t_control != nullptr ? t_control->getcarddata() : nullptr;
        if (t_head == nullptr)
            return;
        TsCdata *t_data = t_head;
        do
        {
            if (t_data->getid() == 0)
            {
                t_data->setid(m_card_id);
                return;
            }
            t_data = t_data->next();
        } while (t_data != t_head);
    }

    uint32_t m_card_id;
};

} // namespace

// The object a section's tag makes, empty; null for a tag not in the table.
static TsObject *PickleCreateForTag(uint8_t p_tag)
{
    switch (p_tag)
    {
    case kTsObjectRecordStack:
        return new TsStack();
    case kTsObjectRecordCard:
        return new TsCard();
    case kTsObjectRecordGroup:
        return new TsGroup();
    case kTsObjectRecordAudioClip:
        return new TsOpaqueClip(kTsObjectTypeAudioClip);
    case kTsObjectRecordVideoClip:
        return new TsOpaqueClip(kTsObjectTypeVideoClip);
    case kTsPickleTagStyledText:
        return TsPickleCreateStyledTextHook != nullptr ? TsPickleCreateStyledTextHook() : nullptr;
    default:
        return TsControlCreateForTag(p_tag);
    }
}

// Reads one body of format [p_version]: null when any step fails (nothing
// is left over then).
static TsObject *PickleReadBody(TsSystemFileHandle *p_stream, uint32_t p_version, TsStack *p_target)
{
    uint8_t t_charset;
    if (IO_read_uint1(t_charset, p_stream) != IO_NORMAL)
        return nullptr;
    Tstranslatechars = t_charset != kTsPickleCharsetNative;
    if (TsLogicalFontTableLoad(p_stream, p_version) != IO_NORMAL)
        return nullptr;
    uint8_t t_tag;
    if (IO_read_uint1(t_tag, p_stream) != IO_NORMAL)
        return nullptr;
    TsObject *t_object = PickleCreateForTag(t_tag);
    if (t_object == nullptr)
        return nullptr;
    // The target stack gives the records what they resolve against while
    // they are read; the caller places the object.
    if (t_tag != kTsObjectRecordStack)
        t_object->setparent(p_target);
    IO_stat t_stat;
    if (t_tag == kTsObjectRecordStack)
        t_stat = static_cast<TsStack *>(t_object)->load(p_stream, p_version, t_tag);
    else
        t_stat = t_object->load(p_stream, p_version);
    if (t_stat == IO_NORMAL && t_tag == kTsObjectRecordCard)
    {
        TsCard *t_card = static_cast<TsCard *>(t_object);
        // The card holds its controls until it is pasted, and frees them
        // when it is not.
        t_card->setstate(true, kTsCardStateOwnsControls);
        t_stat = t_card->loadobjects(p_stream, p_version);
    }
    uint8_t t_end = 1;
    if (t_stat == IO_NORMAL)
        t_stat = IO_read_uint1(t_end, p_stream);
    if (t_stat == IO_NORMAL && t_end != 0)
        t_stat = IO_ERROR;
    if (t_stat == IO_NORMAL)
    {
        uint32_t t_card_id = 0;
        if (t_tag != kTsObjectRecordCard && p_target != nullptr && p_target->getcurcard() != nullptr)
            t_card_id = p_target->getcurcard()->getid();
        UnpickleVisitor t_visitor(t_card_id);
        if (!t_object->visit(kTsVisitStyleDepthFirst, 0, &t_visitor))
            t_stat = IO_ERROR;
    }
    if (t_stat != IO_NORMAL)
    {
        TsPickleDeleteObject(t_object);
        return nullptr;
    }
    // Unplaced: the caller's paste gives it its owner, or deletes it.
    t_object->setparent(nullptr);
    return t_object;
}

void TsPickleDeleteObject(TsObject *p_object)
{
    if (p_object == nullptr)
        return;
    // A card keeps the shared groups of its stack when it goes; one that
    // was read and never placed holds the only reference to its own.
    if (p_object->gettype() == kTsObjectTypeCard && p_object->getstate(kTsCardStateOwnsControls) != 0)
    {
        TsCard *t_card = static_cast<TsCard *>(p_object);
        std::vector<TsControl *> t_shared;
        if (TsObjptr *t_layers = t_card->getlayers())
        {
            TsObjptr *t_entry = t_layers;
            do
            {
                TsControl *t_control = t_entry->peekref();
                if (t_control != nullptr && t_control->gettype() == kTsObjectTypeGroup &&
                    static_cast<TsGroup *>(t_control)->isshared())
                    t_shared.push_back(t_control);
                t_entry = t_entry->next();
            } while (t_entry != t_layers);
        }
        for (TsControl *t_group : t_shared)
        {
            // Only groups found among the card's layers are here, so each has its entry.
            (void)t_card->removecontrol(t_group, false);
            t_group->destroy();
        }
    }
    p_object->destroy();
}

// Deletes every object of the ring at [x_ring].
static void PickleFreeRing(TsObject *&x_ring)
{
    while (x_ring != nullptr)
    {
        TsObject *t_object = x_ring;
        TsRingRemove(x_ring, t_object);
        TsPickleDeleteObject(t_object);
    }
}

TsObject *TsPickleReadBytes(const uint8_t *p_bytes, size_t p_length, TsStack *p_target)
{
    if (p_bytes == nullptr || p_length == 0)
        return nullptr;
    TsObject *t_ring = nullptr;
    size_t t_at = 0;
    while (t_at < p_length)
    {
        size_t t_left = p_length - t_at;
        if (t_left < kTsPickleHeadLength)
            break;
        const uint8_t *t_head = p_bytes + t_at;
        uint32_t t_version;
        if (memcmp(t_head, kTsPickleMagic7000, kTsPickleMagicLength) == 0)
            t_version = kTsPickleVersion7000;
        else if (memcmp(t_head, kTsPickleMagic5500, kTsPickleMagicLength) == 0)
            t_version = kTsPickleVersion5500;
        else if (memcmp(t_head, kTsPickleMagicLegacy, kTsPickleMagicLength) == 0)
            t_version = kTsPickleVersion2700;
        else
            break;
        uint32_t t_length = uint32_t(t_head[8]) << 24 | uint32_t(t_head[9]) << 16 | uint32_t(t_head[10]) << 8 |
                            uint32_t(t_head[11]);
        // The length counts what follows it, and no more than is there.
        if (t_length > t_left - kTsPickleHeadLength)
            break;
        TsSystemFileHandle *t_stream = TsS_fakeopen(t_head + kTsPickleHeadLength, t_length);
        if (t_stream == nullptr)
            break;
        TsObject *t_object = PickleReadBody(t_stream, t_version, p_target);
        if (t_object != nullptr && t_version == kTsPickleVersion2700)
        {
            // The later bodies of a legacy section each replace the object
            // kept so far when they load.
            TsObject *t_newer = PickleReadBody(t_stream, kTsPickleVersion5500, p_target);
            if (t_newer != nullptr)
            {
                TsPickleDeleteObject(t_object);
                t_object = t_newer;
                t_newer = PickleReadBody(t_stream, kTsPickleVersion7000, p_target);
                if (t_newer != nullptr)
                {
                    TsPickleDeleteObject(t_object);
                    t_object = t_newer;
                }
            }
        }
        // A body of its own must fill its section: bytes the record did not
        // take mean a record that is not what it claims.
        if (t_object != nullptr && t_version != kTsPickleVersion2700 && TsS_tell(t_stream) != int64_t(t_length))
        {
            TsPickleDeleteObject(t_object);
            t_object = nullptr;
        }
        TsLogicalFontTableFinish();
        TsS_close(t_stream);
        if (t_object == nullptr)
            break;
        TsRingAppend(t_ring, t_object);
        t_at += kTsPickleHeadLength + size_t(t_length);
    }
    if (t_at != p_length)
    {
        PickleFreeRing(t_ring);
        return nullptr;
    }
    return t_ring;
}

TsObject *TsObject::unpickle(TsDataRef p_data, TsStack *p_target)
{
    if (p_data == nullptr)
        return nullptr;
    return TsPickleReadBytes(TsDataGetBytePtr(p_data), TsDataGetLength(p_data), p_target);
}
