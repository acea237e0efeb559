// Allocation failure, swept over the record readers and writers: typed
// values, the string and name primitives and an object-stream block are
// read (and written) once for each of their allocations with that one
// failing. Every run must end with a failure status or success, hand out
// nothing on failure and leave no block behind.

#include "support.h"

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

#endif

} // namespace
