// Allocation failure, swept over the record readers and writers: typed
// values, the string and name primitives and an object-stream block are
// read (and written) once for each of their allocations with that one
// failing. Every run must end with a failure status or success, hand out
// nothing on failure and leave no block behind.

#include "support.h"

#include "objects/object.h"
#include "objects/object_globals.h"
#include "objects/object_stream.h"
#include "objects/stack_file_io.h"
#include "objects/typed_value.h"
#include "tests/support/allocation_sweep.h"

#include <functional>

using namespace objects_test;

namespace
{

#if TS_ALLOCATION_FAILURES

class StreamAllocationFailureTest : public ObjectsTest
{
protected:
    // Runs [p_work] with each of its allocations failing in turn; it must
    // succeed with no failure injected.
    void Sweep(const char *p_what, const std::function<bool()> &p_work)
    {
        ASSERT_TRUE(p_work());
        ts_test::SweepAllocationFailures(p_what, false, p_work);
    }
};

// A keyed array of every kind, a sequence and a nested array inside.
const Bytes kRecord = {
    0x0D, 0, 0, 0, 4,                                     // keyed array of 4
    0x00, 0x01, 'a', 0x0C, 0, 0, 0, 2,                    // "a": sequence of 2
    0x03, 0, 0, 0, 7,                                     //   7
    0x04, 0, 0, 0, 0, 0, 0, 0xF8, 0x3F,                   //   1.5
    0x00, 0x01, 'b', 0x08, 0x00, 0x04, 't', 'e', 'x', 't', // "b": "text"
    0x00, 0x01, 'c', 0x0A, 0, 0, 0, 3, 9, 8, 7,           // "c": data 09 08 07
    0x00, 0x01, 'd', 0x06, 0x00, 0x02, 'n', 'm',          // "d": name "nm"
};

TEST_F(StreamAllocationFailureTest, TypedValuesReadAndWrite)
{
    Sweep("read", [&] {
        TsSystemFileHandle *t_in = TsS_fakeopen(kRecord.data(), uint32_t(kRecord.size()));
        TsValueRef t_value = nullptr;
        IO_stat t_stat = IO_read_valueref_new(t_value, t_in);
        TsS_close(t_in);
        if (t_stat != IO_NORMAL)
        {
            EXPECT_EQ(t_value, nullptr);
            return false;
        }
        TsValueRelease(t_value);
        return true;
    });

    TsValueRef t_value = nullptr;
    ASSERT_EQ(IO_read_valueref_new(t_value, Reader(kRecord)), IO_NORMAL);
    Sweep("write", [&] {
        TsSystemFileHandle *t_out = TsS_fakeopenwrite();
        bool t_written = IO_write_valueref_new(t_value, t_out) == IO_NORMAL;
        TsS_close(t_out);
        return t_written;
    });
    TsValueRelease(t_value);
}

TEST_F(StreamAllocationFailureTest, StringAndNamePrimitives)
{
    // A legacy UTF-16 string, a legacy UTF-8 one, a new one and a new name.
    const Bytes t_bytes = {0x00, 0x05, 0x00, 'h', 0x00, 'i', 0x00, 0x00, 0x04, 'a', 0xC3, 0xA9, 0x00,
                           0x00, 0x03, 'n', 'e', 'w', 0x00, 0x02, 'n', 'm'};
    Sweep("read", [&] {
        TsSystemFileHandle *t_in = TsS_fakeopen(t_bytes.data(), uint32_t(t_bytes.size()));
        TsStringRef t_strings[3] = {};
        TsNameRef t_name = nullptr;
        bool t_read = IO_read_stringref_legacy(t_strings[0], true, 2, t_in) == IO_NORMAL &&
                      IO_read_stringref_legacy_utf8(t_strings[1], 2, t_in) == IO_NORMAL &&
                      IO_read_stringref_new(t_strings[2], true, 2, t_in) == IO_NORMAL &&
                      IO_read_nameref_new(t_name, true, 2, t_in) == IO_NORMAL;
        for (TsStringRef t_string : t_strings)
            TsValueRelease(t_string);
        TsValueRelease(t_name);
        TsS_close(t_in);
        return t_read;
    });
}

TEST_F(StreamAllocationFailureTest, ObjectStreamBlock)
{
    // A tagged part holding a native string, a Unicode one and a name,
    // then a part this reader skips.
    const Bytes t_bytes = {0x00, 0x00, 0x12, 0x01,             // tag: flags 1, 18 bytes
                           'n', 'a', 't', 0x00,                // native "nat"
                           0, 0, 0, 3, 'u', 't', 'f',          // Unicode "utf"
                           0, 0, 0, 3, 'n', 'a', 'm',          // name "nam"
                           0x00, 0x00, 0x02, 0x02, 0xAA, 0xBB}; // tag: flags 2, 2 bytes, skipped
    Sweep("read", [&] {
        TsSystemFileHandle *t_in = TsS_fakeopen(t_bytes.data(), uint32_t(t_bytes.size()));
        bool t_read;
        {
            TsObjectInputStream t_stream(t_in, uint32_t(t_bytes.size()), true);
            uint32_t t_flags = 0, t_length = 0, t_size = 0;
            TsStringRef t_native = nullptr, t_unicode = nullptr;
            TsNameRef t_name = nullptr;
            t_read = t_stream.ReadTag(t_flags, t_length, t_size) == IO_NORMAL;
            t_stream.Mark();
            t_read = t_read && t_stream.ReadTranslatedStringRef(t_native) == IO_NORMAL &&
                     t_stream.ReadStringRefNew(t_unicode, true) == IO_NORMAL &&
                     t_stream.ReadNameRefNew(t_name, true) == IO_NORMAL && t_stream.Skip(t_length) == IO_NORMAL &&
                     t_stream.ReadTag(t_flags, t_length, t_size) == IO_NORMAL;
            t_stream.Mark();
            t_read = t_read && t_stream.Skip(t_length) == IO_NORMAL && t_stream.Flush() == IO_NORMAL;
            TsValueRelease(t_native);
            TsValueRelease(t_unicode);
            TsValueRelease(t_name);
        }
        TsS_close(t_in);
        return t_read;
    });
}

TEST_F(StreamAllocationFailureTest, ObjectRecordsReadAndWrite)
{
    // A record with a script, a named colour, a tooltip and two property
    // sets (one nested), in the current format and a legacy one.
    TsObject t_object;
    t_object.setname_cstring("rec");
    TsStringRef t_text = nullptr;
    ASSERT_TRUE(TsStringCreateWithCString("on mouseUp\nend mouseUp", t_text));
    t_object.setscript(t_text);
    t_object.settooltip(t_text);
    TsColor t_color = {0, 1, 2, 3, 0};
    ASSERT_TRUE(t_object.setcolors(1, 1, &t_color, &t_text));
    TsExecContext t_ctxt;
    TsObjectPropertySet *t_set = nullptr;
    ASSERT_TRUE(t_object.ensurepropset(TsNAME("named"), false, t_set));
    ASSERT_TRUE(t_set->storeelement(t_ctxt, TsNAME("k"), t_text));
    TsArrayRef t_inner = nullptr;
    ASSERT_TRUE(TsArrayCreateMutable(t_inner));
    ASSERT_TRUE(TsArrayStoreValue(t_inner, false, TsNAME("i"), t_text));
    ASSERT_TRUE(t_object.ensurepropset(kTsEmptyName, false, t_set));
    ASSERT_TRUE(t_set->storeelement(t_ctxt, TsNAME("nest"), t_inner));
    TsValueRelease(t_inner);
    TsValueRelease(t_text);
    for (uint32_t t_version : {7000u, 5500u})
    {
        Tsstackfileversion = t_version;
        TsSystemFileHandle *t_out = Writer();
        ASSERT_EQ(t_object.save(t_out, 0, false), IO_NORMAL);
        ASSERT_EQ(t_object.savepropsets(t_out), IO_NORMAL);
        ASSERT_EQ(IO_write_uint1(0, t_out), IO_NORMAL);
        Bytes t_bytes = Written(t_out);
        Sweep("read", [&] {
            TsSystemFileHandle *t_in = TsS_fakeopen(t_bytes.data(), uint32_t(t_bytes.size()));
            TsObject *t_read = new TsObject;
            bool t_done = t_read != nullptr && t_read->load(t_in, t_version) == IO_NORMAL &&
                          t_read->loadpropsets(t_in, t_version) == IO_NORMAL;
            delete t_read;
            TsS_close(t_in);
            return t_done;
        });
        Sweep("write", [&] {
            TsSystemFileHandle *t_sink = TsS_fakeopenwrite();
            bool t_done = t_object.save(t_sink, 0, false) == IO_NORMAL && t_object.savepropsets(t_sink) == IO_NORMAL;
            TsS_close(t_sink);
            return t_done;
        });
        Tsstackfileversion = 7000;
    }
}

#endif

} // namespace
