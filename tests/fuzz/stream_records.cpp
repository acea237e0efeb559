// Fuzz target: typed values and tagged object-stream blocks over memory.
// The first byte picks the reader. Typed values that read are written again
// and must read back to an equal value; tagged blocks are walked the way a
// record reader walks them (tag, mark, a few fields, skip over the rest).
// Seeds: with TS_FUZZ_WRITE_SEEDS set to a folder, the first run writes
// there typed values of each kind and a tagged block.

#include "fuzz_support.h"

#include "foundation/foundation-array.h"

#include "objects/object_stream.h"
#include "objects/stack_file_io.h"
#include "objects/typed_value.h"

#include <cstdio>
#include <string>

namespace
{

// Deep equality, with reals that are not a number equal to each other.
bool SameValue(TsValueRef p_left, TsValueRef p_right)
{
    TsValueTypeCode t_type = TsValueGetTypeCode(p_left);
    if (t_type != TsValueGetTypeCode(p_right))
        return false;
    if (t_type == kTsValueTypeCodeNumber)
    {
        double t_left = TsNumberFetchAsReal(static_cast<TsNumberRef>(p_left));
        double t_right = TsNumberFetchAsReal(static_cast<TsNumberRef>(p_right));
        return t_left == t_right || (t_left != t_left && t_right != t_right);
    }
    if (t_type != kTsValueTypeCodeArray)
        return TsValueIsEqualTo(p_left, p_right);
    TsArrayRef t_left = static_cast<TsArrayRef>(p_left);
    TsArrayRef t_right = static_cast<TsArrayRef>(p_right);
    if (TsArrayGetCount(t_left) != TsArrayGetCount(t_right))
        return false;
    uintptr_t t_position = 0;
    TsNameRef t_key = nullptr;
    TsValueRef t_element = nullptr;
    while (TsArrayIterate(t_left, t_position, t_key, t_element))
    {
        TsValueRef t_other = nullptr;
        if (!TsArrayFetchValue(t_right, true, t_key, t_other) || !SameValue(t_element, t_other))
            return false;
    }
    return true;
}

bool Write(TsValueRef p_value, void *&r_bytes, size_t &r_length)
{
    TsSystemFileHandle *t_out = TsS_fakeopenwrite();
    bool t_written = IO_write_valueref_new(p_value, t_out) == IO_NORMAL;
    if (TsS_closetakingbuffer(t_out, r_bytes, r_length) != IO_NORMAL)
        abort();
    return t_written;
}

void ReadTypedValues(const uint8_t *p_data, uindex_t p_size)
{
    TsSystemFileHandle *t_handle = TsS_fakeopen(p_data, p_size);
    if (t_handle == nullptr)
        return;
    for (int t_step = 0; t_step < 8; t_step++)
    {
        TsValueRef t_value = nullptr;
        if (IO_read_valueref_new(t_value, t_handle) != IO_NORMAL)
        {
            if (t_value != nullptr)
                abort(); // a failed read must hand out nothing
            break;
        }
        void *t_bytes = nullptr;
        size_t t_length = 0;
        if (!Write(t_value, t_bytes, t_length))
            abort(); // what was read can be written
        TsSystemFileHandle *t_again = TsS_fakeopen(t_bytes, uint32_t(t_length));
        TsValueRef t_copy = nullptr;
        if (IO_read_valueref_new(t_copy, t_again) != IO_NORMAL)
            abort(); // and read back
        TsS_close(t_again);
        if (!SameValue(t_value, t_copy))
            abort(); // the same value
        TsMemoryDeallocate(t_bytes);
        TsValueRelease(t_copy);
        TsValueRelease(t_value);
    }
    TsS_close(t_handle);
}

void ReadTaggedBlock(const uint8_t *p_data, uindex_t p_size, uint8_t p_mode)
{
    TsSystemFileHandle *t_handle = TsS_fakeopen(p_data, p_size);
    if (t_handle == nullptr)
        return;
    {
        // A declared block length of its own, at most the bytes there are or
        // beyond them.
        uint32_t t_length = (p_mode & 8) != 0 ? p_size : p_size + 16;
        bool t_unicode = (p_mode & 16) != 0;
        TsObjectInputStream t_stream(t_handle, t_length, t_unicode);
        for (int t_part = 0; t_part < 64; t_part++)
        {
            uint32_t t_flags = 0, t_part_length = 0, t_tag_size = 0;
            if (t_stream.ReadTag(t_flags, t_part_length, t_tag_size) != IO_NORMAL)
                break;
            t_stream.Mark();
            IO_stat t_stat = IO_NORMAL;
            // The low bits of the flags choose what the part seems to hold.
            for (uint32_t t_field = 0; t_stat == IO_NORMAL && t_field < (t_flags & 7); t_field++)
            {
                switch ((t_flags >> 3) + t_field & 7)
                {
                case 0:
                {
                    TsStringRef t_string = nullptr;
                    t_stat = t_stream.ReadStringRefNew(t_string, t_unicode);
                    TsValueRelease(t_string);
                    break;
                }
                case 1:
                {
                    TsNameRef t_name = nullptr;
                    t_stat = t_stream.ReadNameRefNew(t_name, t_unicode);
                    TsValueRelease(t_name);
                    break;
                }
                case 2:
                {
                    TsStringRef t_string = nullptr;
                    Tstranslatechars = 1;
                    t_stat = t_stream.ReadTranslatedStringRef(t_string);
                    Tstranslatechars = 0;
                    TsValueRelease(t_string);
                    break;
                }
                case 3:
                {
                    TsColor t_color = {};
                    t_stat = t_stream.ReadColor(t_color);
                    break;
                }
                case 4:
                {
                    uint64_t t_value;
                    t_stat = t_stream.ReadU64(t_value);
                    break;
                }
                case 5:
                {
                    float t_value;
                    t_stat = t_stream.ReadFloat32(t_value);
                    break;
                }
                case 6:
                {
                    int16_t t_value;
                    t_stat = t_stream.ReadS16(t_value);
                    break;
                }
                default:
                {
                    uint16_t t_value;
                    t_stat = t_stream.ReadU16(t_value);
                    break;
                }
                }
            }
            if (t_stat != IO_NORMAL || t_stream.Skip(t_part_length) != IO_NORMAL)
                break;
        }
        t_stream.Flush();
    }
    TsS_close(t_handle);
}

void WriteSeed(const char *p_folder, const std::string &p_name, uint8_t p_mode, const void *p_bytes, size_t p_length)
{
    std::string t_path = std::string(p_folder) + "/" + p_name;
    if (FILE *t_file = fopen(t_path.c_str(), "wb"))
    {
        fwrite(&p_mode, 1, 1, t_file);
        fwrite(p_bytes, 1, p_length, t_file);
        fclose(t_file);
    }
}

void WriteSeeds(const char *p_folder)
{
    // Typed values: a string beyond native text, a number, a boolean, data
    // and an array holding an array, one after another.
    TsArrayRef t_array = nullptr, t_inner = nullptr;
    TsStringRef t_string = nullptr;
    TsNumberRef t_number = nullptr;
    TsDataRef t_data = nullptr;
    const unichar_t t_units[] = {'a', 0xE9, 0x4E2D};
    const uint8_t t_raw[] = {0, 1, 2, 255};
    if (!TsArrayCreateMutable(t_array) || !TsArrayCreateMutable(t_inner) ||
        !TsStringCreateWithChars(t_units, 3, t_string) || !TsNumberCreateWithReal(2.5, t_number) ||
        !TsDataCreateWithBytes(t_raw, sizeof t_raw, t_data))
        abort();
    (void)TsArrayStoreValue(t_inner, true, TsNAME("1"), t_string);
    (void)TsArrayStoreValue(t_array, true, TsNAME("inner"), t_inner);
    (void)TsArrayStoreValue(t_array, true, TsNAME("n"), t_number);
    TsSystemFileHandle *t_out = TsS_fakeopenwrite();
    for (TsValueRef t_value : {TsValueRef(t_string), TsValueRef(t_number), TsValueRef(kTsTrue), TsValueRef(t_data),
                               TsValueRef(t_array), TsValueRef(kTsEmptyString)})
        if (IO_write_valueref_new(t_value, t_out) != IO_NORMAL)
            abort();
    void *t_bytes = nullptr;
    size_t t_length = 0;
    if (TsS_closetakingbuffer(t_out, t_bytes, t_length) != IO_NORMAL)
        abort();
    WriteSeed(p_folder, "typed-values", 0, t_bytes, t_length);
    TsMemoryDeallocate(t_bytes);
    TsValueRelease(t_array);
    TsValueRelease(t_inner);
    TsValueRelease(t_string);
    TsValueRelease(t_number);
    TsValueRelease(t_data);
    // A tagged block: a part of flags 1 and length 8 holding a 16-bit
    // field and 6 bytes more, then a part of flags 0x19 and length 6.
    const uint8_t t_block[] = {0x00, 0x00, 0x08, 0x01, 0x12, 0x34, 0xAA, 0xBB, 0xCC, 0xDD, 0xEE, 0xFF,
                               0x00, 0x00, 0x06, 0x19, 0x00, 0x02, 'h', 'i', 0x00, 0x00};
    WriteSeed(p_folder, "tagged-block", 9, t_block, sizeof t_block);
    WriteSeed(p_folder, "tagged-block-unicode", 25, t_block, sizeof t_block);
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
    uint8_t t_mode = p_data[0];
    // A copy of the exact size, so that reading past the end is seen.
    uint8_t *t_bytes = new uint8_t[p_size];
    memcpy(t_bytes, p_data + 1, p_size - 1);
    uindex_t t_size = uindex_t(p_size - 1);
    if ((t_mode & 1) == 0)
        ReadTypedValues(t_bytes, t_size);
    else
        ReadTaggedBlock(t_bytes, t_size, t_mode);
    delete[] t_bytes;
    return 0;
}
