// Fuzz target: the common object record and the property sets after it,
// over memory. The first byte picks the file version and whether a plain
// object or a control reads it. A record that reads is written again in
// its version and must read back; from the second writing on, writing
// what was read gives as many bytes (the keys of a set may come in another
// order).
// Seeds: with TS_FUZZ_WRITE_SEEDS set to a folder, the first run writes
// there an object and a control with a name, a script and property sets in
// each version.

#include "fuzz_support.h"

#include "foundation/foundation-array.h"

#include <cstdio>
#include <string>

#include "objects/control.h"
#include "objects/object.h"
#include "objects/object_globals.h"
#include "objects/stack_file_io.h"

namespace
{

const uint8_t *s_input = nullptr;
size_t s_input_size = 0;

// Says which check failed and keeps the input beside the run (the engine's
// signal handling can hide the fuzzer's own report), then stops.
[[noreturn]] void Fail(const char *p_why)
{
    fprintf(stderr, "object_records: %s\n", p_why);
    if (FILE *t_file = fopen("object_records-failure.bin", "wb"))
    {
        fwrite(s_input, 1, s_input_size, t_file);
        fclose(t_file);
    }
    abort();
}

class FuzzControl : public TsControl
{
public:
    uint32_t gettype() const override { return kTsObjectTypeButton; }
    const char *gettypestring() const override { return "button"; }
    void draw(TsContext *, const TsRectangle &, bool, bool) override {}
};

const uint32_t kVersions[] = {1300, 2400, 2700, 5500, 6999, 7000, 7000, 8000};

TsObject *Make(bool p_control)
{
    return p_control ? static_cast<TsObject *>(new FuzzControl) : new TsObject;
}

IO_stat Read(TsObject *p_object, const void *p_bytes, size_t p_length, uint32_t p_version)
{
    TsSystemFileHandle *t_in = TsS_fakeopen(p_bytes, uint32_t(p_length));
    if (t_in == nullptr)
        return IO_ERROR;
    IO_stat t_stat = p_object->load(t_in, p_version);
    if (t_stat == IO_NORMAL)
        t_stat = p_object->loadpropsets(t_in, p_version);
    if (TsS_tell(t_in) > int64_t(p_length))
        Fail("read past the input");
    TsS_close(t_in);
    return t_stat;
}

bool Write(TsObject *p_object, uint32_t p_version, void *&r_bytes, size_t &r_length)
{
    Tsstackfileversion = p_version;
    TsSystemFileHandle *t_out = TsS_fakeopenwrite();
    bool t_written = p_object->save(t_out, 0, false) == IO_NORMAL && p_object->savepropsets(t_out) == IO_NORMAL &&
                     IO_write_uint1(0, t_out) == IO_NORMAL;
    if (TsS_closetakingbuffer(t_out, r_bytes, r_length) != IO_NORMAL)
        abort();
    Tsstackfileversion = 7000;
    return t_written;
}

// An object or control with a name, a script beyond ASCII and two property
// sets, one holding a nested array.
TsObject *MakeSeedObject(bool p_control)
{
    TsObject *t_object = Make(p_control);
    t_object->setname_cstring("seed");
    const unichar_t t_script_units[] = {'o', 'n', ' ', 'x', '\n', 'e', 'n', 'd', ' ', 'x', ' ', 0xE9, 0x4E2D};
    TsStringRef t_script = nullptr;
    if (TsStringCreateWithChars(t_script_units, uindex_t(sizeof(t_script_units) / sizeof(t_script_units[0])), t_script))
    {
        t_object->setscript(t_script);
        TsValueRelease(t_script);
    }
    TsExecContext t_ctxt;
    for (const char *t_set_name : {"", "other"})
    {
        TsObjectPropertySet *t_set = nullptr;
        if (!t_object->ensurepropset(TsNAME(t_set_name), false, t_set) || t_set == nullptr)
            continue;
        TsStringRef t_value = nullptr;
        if (TsStringCreateWithCString("value", t_value))
        {
            (void)t_set->storeelement(t_ctxt, TsNAME("key"), t_value);
            TsValueRelease(t_value);
        }
        TsArrayRef t_inner = nullptr;
        if (TsArrayCreateMutable(t_inner))
        {
            (void)TsArrayStoreValue(t_inner, true, TsNAME("1"), kTsTrue);
            (void)t_set->storeelement(t_ctxt, TsNAME("nested"), t_inner);
            TsValueRelease(t_inner);
        }
    }
    return t_object;
}

void WriteSeeds(const char *p_folder)
{
    for (uint8_t t_selector = 0; t_selector < 16; t_selector++)
    {
        uint32_t t_version = kVersions[t_selector & 7];
        if (t_version <= 1300)
            continue; // only read: written as 2400
        TsObject *t_object = MakeSeedObject((t_selector & 8) != 0);
        void *t_bytes = nullptr;
        size_t t_length = 0;
        if (Write(t_object, t_version, t_bytes, t_length))
        {
            std::string t_path = std::string(p_folder) + "/object-" + std::to_string(t_selector);
            if (FILE *t_file = fopen(t_path.c_str(), "wb"))
            {
                fwrite(&t_selector, 1, 1, t_file);
                fwrite(t_bytes, 1, t_length, t_file);
                fclose(t_file);
            }
        }
        TsMemoryDeallocate(t_bytes);
        t_object->destroy();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *p_data, size_t p_size)
{
    static bool s_started = false;
    if (!s_started)
    {
        fuzz_support::Start();
        s_started = true;
        if (const char *t_seeds = getenv("TS_FUZZ_WRITE_SEEDS"))
            WriteSeeds(t_seeds);
    }
    if (p_size < 1 || p_size > 65536)
        return 0;
    s_input = p_data;
    s_input_size = p_size;
    uint32_t t_version = kVersions[p_data[0] & 7];
    bool t_control = (p_data[0] & 8) != 0;
    Tstranslatechars = (p_data[0] & 16) != 0 ? 1 : 0;
    // A copy of the exact size, so that reading past the end is seen.
    uint8_t *t_bytes = new uint8_t[p_size];
    memcpy(t_bytes, p_data + 1, p_size - 1);

    TsObject *t_object = Make(t_control);
    if (Read(t_object, t_bytes, p_size - 1, t_version) == IO_NORMAL)
    {
        Tstranslatechars = 0;
        void *t_first = nullptr, *t_second = nullptr;
        size_t t_first_length = 0, t_second_length = 0;
        // Arrays nested deeper than the legacy forms allow cannot be
        // written before 7000; anything else that was read can be. The
        // oldest formats are only read: their records are written as 2400.
        if (t_version <= 1300)
            t_version = 2400;
        bool t_written = Write(t_object, t_version, t_first, t_first_length);
        if (!t_written && t_version >= 7000)
            Fail("a record read cannot be written");
        if (t_written)
        {
            // The first writing may normalise (an old format's inks, a
            // flag no reader keeps); from then on the bytes hold.
            TsObject *t_copy = Make(t_control);
            if (Read(t_copy, t_first, t_first_length, t_version) != IO_NORMAL)
                Fail("what was written does not read back");
            if (!Write(t_copy, t_version, t_second, t_second_length))
                Fail("what was read back cannot be written");
            TsObject *t_again = Make(t_control);
            void *t_third = nullptr;
            size_t t_third_length = 0;
            if (Read(t_again, t_second, t_second_length, t_version) != IO_NORMAL)
                Fail("what was written again does not read back");
            if (!Write(t_again, t_version, t_third, t_third_length) || t_third_length != t_second_length)
                Fail("what was read back writes differently");
            TsMemoryDeallocate(t_third);
            t_again->destroy();
            t_copy->destroy();
        }
        TsMemoryDeallocate(t_first);
        TsMemoryDeallocate(t_second);
    }
    Tstranslatechars = 0;
    t_object->destroy();
    delete[] t_bytes;
    return 0;
}
