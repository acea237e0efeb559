// What the control-record targets share: the input of the run, kept for
// the failure file; a record read from memory, which must not read past its
// bytes; a record written with its tag first and the tag of a record after
// it; and the whole run of a target: read, written, read back and written
// again to as many bytes.

#ifndef TS_TESTS_FUZZ_RECORD_FUZZ_H
#define TS_TESTS_FUZZ_RECORD_FUZZ_H

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "objects/object_globals.h"
#include "objects/stack_file_io.h"

namespace fuzz_support
{

struct RecordRun
{
    const char *name = "records";
    const uint8_t *input = nullptr;
    size_t size = 0;
};

inline RecordRun &CurrentRecordRun()
{
    static RecordRun s_run;
    return s_run;
}

// Keeps the run's input for Fail; [p_name] names the failure file.
inline void KeepInput(const char *p_name, const uint8_t *p_data, size_t p_size)
{
    RecordRun &t_run = CurrentRecordRun();
    t_run.name = p_name;
    t_run.input = p_data;
    t_run.size = p_size;
}

// Says why on standard error, writes the input to NAME-failure.bin and
// aborts.
[[noreturn]] inline void Fail(const char *p_why)
{
    const RecordRun &t_run = CurrentRecordRun();
    fprintf(stderr, "%s: %s\n", t_run.name, p_why);
    char t_file_name[128];
    snprintf(t_file_name, sizeof(t_file_name), "%s-failure.bin", t_run.name);
    if (FILE *t_file = fopen(t_file_name, "wb"))
    {
        fwrite(t_run.input, 1, t_run.size, t_file);
        fclose(t_file);
    }
    abort();
}

template <class T>
IO_stat ReadRecord(T *p_object, const void *p_bytes, size_t p_length, uint32_t p_version)
{
    TsSystemFileHandle *t_in = TsS_fakeopen(p_bytes, uint32_t(p_length));
    if (t_in == nullptr)
        return IO_ERROR;
    IO_stat t_stat = p_object->load(t_in, p_version);
    if (TsS_tell(t_in) > int64_t(p_length))
        Fail("read past the input");
    TsS_close(t_in);
    return t_stat;
}

// The record as a file of [p_version] holds it, tag [p_tag] first, then the
// tag of a record after it; [p_what] names the record when its tag is wrong.
template <class T>
bool WriteRecord(T *p_object, uint32_t p_version, uint8_t p_tag, const char *p_what, void *&r_bytes, size_t &r_length)
{
    Tsstackfileversion = p_version;
    TsSystemFileHandle *t_out = TsS_fakeopenwrite();
    bool t_written = p_object->save(t_out, 0, false) == IO_NORMAL && IO_write_uint1(2, t_out) == IO_NORMAL;
    if (TsS_closetakingbuffer(t_out, r_bytes, r_length) != IO_NORMAL)
        abort();
    Tsstackfileversion = 7000;
    if (t_written && (r_length < 2 || static_cast<uint8_t *>(r_bytes)[0] != p_tag))
    {
        char t_why[96];
        snprintf(t_why, sizeof(t_why), "%s record does not start with its tag", p_what);
        Fail(t_why);
    }
    return t_written;
}

// One run of a control-record target named [p_name] over [p_data]: the
// first byte picks the file version from [p_versions], the rest is read as
// a record of T. A record that reads goes through [p_work] (when given), is
// written again with tag [p_tag] (in the forms of 2700 and later), must
// read back, and what was read back must write as many bytes (the keys of
// a property set may come in another order); then [p_after] (when given)
// works on the record read first.
template <class T>
void RoundTripRecord(const char *p_name, const uint8_t *p_data, size_t p_size, const uint32_t (&p_versions)[8],
                     uint8_t p_tag, const char *p_what, void (*p_work)(T *) = nullptr,
                     void (*p_after)(T *) = nullptr)
{
    if (p_size < 1 || p_size > 65536)
        return;
    KeepInput(p_name, p_data, p_size);
    uint32_t t_version = p_versions[p_data[0] & 7];
    uint8_t *t_bytes = new uint8_t[p_size];
    memcpy(t_bytes, p_data + 1, p_size - 1);

    T *t_record = new T;
    if (ReadRecord(t_record, t_bytes, p_size - 1, t_version) == IO_NORMAL)
    {
        if (p_work != nullptr)
            p_work(t_record);
        // Records are written in the forms of 2700 and later.
        if (t_version < 2700)
            t_version = 2700;
        void *t_first = nullptr, *t_second = nullptr, *t_third = nullptr;
        size_t t_first_length = 0, t_second_length = 0, t_third_length = 0;
        if (WriteRecord(t_record, t_version, p_tag, p_what, t_first, t_first_length))
        {
            T *t_copy = new T;
            if (ReadRecord(t_copy, static_cast<uint8_t *>(t_first) + 1, t_first_length - 1, t_version) != IO_NORMAL)
                Fail("what was written does not read back");
            if (!WriteRecord(t_copy, t_version, p_tag, p_what, t_second, t_second_length))
                Fail("what was read back cannot be written");
            T *t_again = new T;
            if (ReadRecord(t_again, static_cast<uint8_t *>(t_second) + 1, t_second_length - 1, t_version) != IO_NORMAL)
                Fail("what was written again does not read back");
            if (!WriteRecord(t_again, t_version, p_tag, p_what, t_third, t_third_length) ||
                t_third_length != t_second_length)
                Fail("what was read back writes differently");
            t_again->destroy();
            t_copy->destroy();
        }
        TsMemoryDeallocate(t_first);
        TsMemoryDeallocate(t_second);
        TsMemoryDeallocate(t_third);
        if (p_after != nullptr)
            p_after(t_record);
    }
    t_record->destroy();
    delete[] t_bytes;
}

} // namespace fuzz_support

#endif
