// Fuzz target: the object pickle reader. The input is a pickle as the
// clipboard would hold it, read onto a stack with one card; the objects it
// gives are pickled again in the ordinary form, and that pickle must read
// back to as many objects.
//
// Seeds: with TS_FUZZ_WRITE_SEEDS set to a folder, the first run writes
// there a pickle of each kind of object in both forms, a card with its
// controls and a group holding a button.

#include "fuzz_support.h"

#include "objects/card.h"
#include "objects/card_data.h"
#include "objects/control_kinds.h"
#include "objects/group.h"
#include "objects/names.h"
#include "objects/pickle.h"
#include "objects/rings.h"
#include "objects/stack.h"

#include <cstdio>
#include <string>

namespace
{

TsStack *s_target = nullptr;

// Pickles [p_object] into [r_bytes] (legacy form with [p_legacy]).
bool PickleBytes(TsObject *p_object, bool p_legacy, std::string &r_bytes)
{
    TsPickleContext *t_context = TsObject::startpickling(p_legacy);
    TsObject::continuepickling(t_context, p_object, 0);
    bool t_ok = t_context != nullptr && !t_context->error;
    TsDataRef t_data = nullptr;
    TsObject::stoppickling(t_context, t_data);
    if (t_data == nullptr)
        return false;
    r_bytes.assign(reinterpret_cast<const char *>(TsDataGetBytePtr(t_data)), TsDataGetLength(t_data));
    TsValueRelease(t_data);
    return t_ok;
}

void WriteSeed(const char *p_folder, const std::string &p_name, const std::string &p_bytes)
{
    std::string t_path = std::string(p_folder) + "/" + p_name;
    FILE *t_file = fopen(t_path.c_str(), "wb");
    if (t_file == nullptr)
        return;
    fwrite(p_bytes.data(), 1, p_bytes.size(), t_file);
    fclose(t_file);
}

void WriteSeeds(const char *p_folder)
{
    std::string t_bytes;
    for (uint8_t t_tag : {8, 10, 14, 15, 16, 17, 18, 19, 23})
    {
        TsControl *t_control = TsControlCreateForTag(t_tag);
        t_control->setid(s_target->newid());
        t_control->setname_cstring("seed");
        for (bool t_legacy : {false, true})
            if (PickleBytes(t_control, t_legacy, t_bytes))
                WriteSeed(p_folder, "control-" + std::to_string(t_tag) + (t_legacy ? "-legacy" : ""), t_bytes);
        t_control->destroy();
    }
    TsGroup *t_group = new TsGroup;
    t_group->setid(s_target->newid());
    TsOpaqueControl *t_button = new TsOpaqueButton;
    t_button->setid(s_target->newid());
    t_button->appendcarddata(new TsCdata(0));
    t_group->appendcontrol(t_button);
    if (PickleBytes(t_group, true, t_bytes))
        WriteSeed(p_folder, "group-legacy", t_bytes);
    t_group->destroy();
    TsCard *t_card = s_target->getcurcard();
    if (PickleBytes(t_card, true, t_bytes))
        WriteSeed(p_folder, "card-legacy", t_bytes);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *p_data, size_t p_size)
{
    static bool s_started = false;
    if (!s_started)
    {
        fuzz_support::Start();
        TsU_initialize_names();
        s_target = new TsStack;
        s_target->setname_cstring("target");
        TsCard *t_card = new TsCard;
        t_card->setid(s_target->newid());
        s_target->appendcard(t_card);
        s_target->setcurcard(t_card);
        TsControl *t_field = new TsOpaqueField;
        t_field->setid(s_target->newid());
        s_target->appendcontrol(t_field);
        t_card->newcontrol(t_field);
        const char *t_seeds = getenv("TS_FUZZ_WRITE_SEEDS");
        if (t_seeds != nullptr)
            WriteSeeds(t_seeds);
        s_started = true;
    }
    TsObject *t_ring = TsPickleReadBytes(p_data, p_size, s_target);
    if (t_ring == nullptr)
        return 0;
    uint32_t t_count = TsRingCount(t_ring);
    std::string t_again;
    TsPickleContext *t_context = TsObject::startpickling(false);
    TsObject *t_object = t_ring;
    do
    {
        TsObject::continuepickling(t_context, t_object, 0);
        t_object = TsRingNext(t_object);
    } while (t_object != t_ring);
    bool t_written = t_context != nullptr && !t_context->error;
    TsDataRef t_data = nullptr;
    TsObject::stoppickling(t_context, t_data);
    while (t_ring != nullptr)
    {
        TsObject *t_first = t_ring;
        TsRingRemove(t_ring, t_first);
        TsPickleDeleteObject(t_first);
    }
    if (t_data != nullptr && t_written)
    {
        TsObject *t_reread = TsObject::unpickle(t_data, s_target);
        if (t_reread == nullptr || TsRingCount(t_reread) != t_count)
            abort();
        while (t_reread != nullptr)
        {
            TsObject *t_first = t_reread;
            TsRingRemove(t_reread, t_first);
            TsPickleDeleteObject(t_first);
        }
    }
    TsValueRelease(t_data);
    fuzz_support::Reset();
    return 0;
}
