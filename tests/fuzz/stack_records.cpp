// Fuzz target: the stack record reader. The first byte picks the file
// version (7000, 5500, 2700, 2400, 1300 or 1000); the rest is a stack record
// from its tag byte, followed by its substacks and the end byte as a stack
// file holds them. A stack that loads is looked through (cards, controls
// by id and name, counts), saved again in its version and, for 7000, the
// saved bytes must load again; a 7000 or 5500 stack saved in the other of
// the two must load in that one.
//
// Seeds: with TS_FUZZ_WRITE_SEEDS set to a folder, the first run writes a
// stack of every kind of object there in each version.

#include "fuzz_support.h"

#include "objects/card.h"
#include "objects/card_data.h"
#include "objects/control_kinds.h"
#include "objects/group.h"
#include "objects/logical_font_table.h"
#include "objects/names.h"
#include "objects/object_globals.h"
#include "objects/rings.h"
#include "objects/stack.h"
#include "objects/stack_file_io.h"

#include <cstdio>
#include <string>
#include <vector>

namespace
{

const uint32_t kVersions[] = {7000, 5500, 2700, 2400, 1300, 1000};

std::vector<uint8_t> SaveStack(TsStack *p_stack, uint32_t p_version, bool &r_ok)
{
    Tsstackfileversion = p_version;
    TsSystemFileHandle *t_out = TsS_fakeopenwrite();
    r_ok = p_stack->save(t_out, 0, false) == IO_NORMAL && IO_write_uint1(0, t_out) == IO_NORMAL;
    TsLogicalFontTableFinish();
    const uint8_t *t_data = static_cast<const uint8_t *>(t_out->GetFilePointer());
    std::vector<uint8_t> t_bytes(t_data, t_data + TsS_fsize(t_out));
    TsS_close(t_out);
    Tsstackfileversion = 7000;
    return t_bytes;
}

TsStack *LoadStack(const uint8_t *p_data, size_t p_size, uint32_t p_version)
{
    TsSystemFileHandle *t_in = TsS_fakeopen(p_data, uint32_t(p_size));
    TsStack *t_stack = new TsStack;
    uint8_t t_tag = 0;
    IO_stat t_stat = IO_read_uint1(t_tag, t_in);
    if (t_stat == IO_NORMAL)
        t_stat = t_stack->load(t_in, p_version, t_tag);
    if (t_stat == IO_NORMAL)
    {
        t_stack->checksharedgroups();
        t_stat = t_stack->load_substacks(t_in, p_version);
    }
    uint8_t t_end = 1;
    if (t_stat == IO_NORMAL)
        t_stat = IO_read_uint1(t_end, t_in);
    TsLogicalFontTableFinish();
    TsS_close(t_in);
    if (t_stat != IO_NORMAL || t_end != 0)
    {
        t_stack->destroy();
        return nullptr;
    }
    return t_stack;
}

// Looks every card's controls up by id and name and counts them.
void LookThrough(TsStack *p_stack)
{
    uint32_t t_count = 0;
    p_stack->count(kTsObjectTypeCard, 0, nullptr, t_count);
    TsCard *t_cards = p_stack->getcards();
    if (t_cards == nullptr)
        return;
    TsCard *t_card = t_cards;
    int t_budget = 64;
    do
    {
        p_stack->getchildbyid(t_card->getid());
        uint32_t t_controls = 0;
        t_card->count(kTsObjectTypeAnyControl, 0, nullptr, t_controls, true);
        for (uint32_t i = 1; i <= t_controls && i <= 64; i++)
        {
            TsControl *t_control = t_card->getobjbylayer(i);
            if (t_control == nullptr)
                continue;
            p_stack->getcontrolid(kTsObjectTypeAnyControl, t_control->getid(), true);
            t_card->getchildbyname(t_control->getname(), kTsObjectTypeAnyControl, 0);
        }
        t_card = t_card->next();
    } while (t_card != t_cards && --t_budget > 0);
}

// A stack with every kind of object, for the seeds.
TsStack *MakeSeedStack()
{
    TsStack *t_stack = new TsStack;
    t_stack->setname_cstring("seed");
    TsGroup *t_background = new TsGroup;
    t_background->setid(t_stack->newid());
    t_background->setflag(false, kTsGroupFlagGroupOnly);
    t_background->setflag(true, kTsGroupFlagShared);
    TsGroup *t_nested = new TsGroup;
    t_nested->setid(t_stack->newid());
    t_background->appendcontrol(t_nested);
    TsControl *t_field = new TsOpaqueField;
    t_field->setid(t_stack->newid());
    t_nested->appendcontrol(t_field);
    t_stack->appendcontrol(t_background);
    for (int i = 0; i < 3; i++)
    {
        TsCard *t_card = new TsCard;
        t_card->setid(t_stack->newid());
        t_stack->appendcard(t_card);
        t_card->newcontrol(t_background);
    }
    for (uint8_t t_tag : {8, 10, 14, 15, 16, 17, 18, 19, 23})
    {
        TsControl *t_control = TsControlCreateForTag(t_tag);
        t_control->setid(t_stack->newid());
        t_control->setname_cstring("c");
        t_stack->appendcontrol(t_control);
        t_stack->getcards()->newcontrol(t_control);
    }
    TsControl *t_button = TsControlCreateForTag(8);
    t_button->setid(t_stack->newid());
    // A name and a script beyond ASCII: accented (native in every form) and
    // CJK (UTF-8 only), so the seeds hold every string path of the reader.
    const unichar_t t_name_units[] = {'K', 'n', 0xF6, 'p', 'f', ' ', 0x4E2D};
    TsStringRef t_name_string = nullptr;
    TsNameRef t_name = nullptr;
    if (TsStringCreateWithChars(t_name_units, 7, t_name_string) && TsNameCreateAndRelease(t_name_string, t_name))
    {
        t_button->setname(t_name);
        TsValueRelease(t_name);
    }
    const unichar_t t_script_units[] = {'o', 'n', ' ', 'm', 'o', 'u', 's', 'e', 'U', 'p', '\n', 'e', 'n', 'd', ' ',
                                        'm', 'o', 'u', 's', 'e', 'U', 'p', ' ', '-', '-', ' ', 0xE9, 0x4E2D};
    TsStringRef t_script = nullptr;
    if (TsStringCreateWithChars(t_script_units, uindex_t(sizeof(t_script_units) / sizeof(t_script_units[0])),
                                t_script))
    {
        t_button->setscript(t_script);
        TsValueRelease(t_script);
    }
    TsCdata *t_data = new TsCdata(t_stack->getcards()->getid());
    t_data->setset(true);
    t_button->appendcarddata(t_data);
    t_stack->appendcontrol(t_button);
    t_stack->getcards()->newcontrol(t_button);
    t_stack->appendaclip(new TsOpaqueClip(kTsObjectTypeAudioClip));
    t_stack->appendvclip(new TsOpaqueClip(kTsObjectTypeVideoClip));
    TsStack *t_sub = new TsStack;
    t_sub->setname_cstring("sub");
    t_stack->appendsubstack(t_sub);
    return t_stack;
}

void WriteSeeds(const char *p_folder)
{
    TsStack *t_stack = MakeSeedStack();
    for (size_t i = 0; i < sizeof(kVersions) / sizeof(kVersions[0]); i++)
    {
        bool t_ok = false;
        std::vector<uint8_t> t_bytes = SaveStack(t_stack, kVersions[i], t_ok);
        if (!t_ok)
            continue;
        std::string t_path = std::string(p_folder) + "/seed-" + std::to_string(kVersions[i]);
        FILE *t_file = fopen(t_path.c_str(), "wb");
        if (t_file == nullptr)
            continue;
        uint8_t t_selector = uint8_t(i);
        fwrite(&t_selector, 1, 1, t_file);
        fwrite(t_bytes.data(), 1, t_bytes.size(), t_file);
        fclose(t_file);
    }
    t_stack->destroy();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *p_data, size_t p_size)
{
    static bool s_started = false;
    if (!s_started)
    {
        fuzz_support::Start();
        TsU_initialize_names();
        const char *t_seeds = getenv("TS_FUZZ_WRITE_SEEDS");
        if (t_seeds != nullptr)
            WriteSeeds(t_seeds);
        s_started = true;
    }
    if (p_size < 2)
        return 0;
    uint32_t t_version = kVersions[p_data[0] % (sizeof(kVersions) / sizeof(kVersions[0]))];
    TsStack *t_stack = LoadStack(p_data + 1, p_size - 1, t_version);
    if (t_stack == nullptr)
        return 0;
    LookThrough(t_stack);
    bool t_ok = false;
    std::vector<uint8_t> t_again = SaveStack(t_stack, t_version, t_ok);
    if (t_ok && t_version == 7000)
    {
        TsStack *t_reread = LoadStack(t_again.data(), t_again.size(), t_version);
        if (t_reread == nullptr)
            abort();
        t_reread->destroy();
    }
    // Into the other form (strings change at 7000): what saves must load.
    if (t_version == 7000 || t_version == 5500)
    {
        uint32_t t_other = t_version == 7000 ? 5500 : 7000;
        std::vector<uint8_t> t_converted = SaveStack(t_stack, t_other, t_ok);
        if (t_ok)
        {
            TsStack *t_reread = LoadStack(t_converted.data(), t_converted.size(), t_other);
            if (t_reread == nullptr)
                abort();
            t_reread->destroy();
        }
    }
    t_stack->destroy();
    TsObjectFreeDeleted();
    fuzz_support::Reset();
    return 0;
}
