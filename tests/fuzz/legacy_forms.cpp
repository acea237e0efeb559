// Fuzz target: the readers of outside bytes below the object layer, over
// memory. The first byte picks the reader: the flat and nested legacy array
// forms (each array read back is saved again), the object input stream
// (native or Unicode strings, integers, reals) or the stack-file legacy
// strings (prefix sizes 1, 2 and 4, with or without terminator and
// translation), or the host-order byte buffer's reader.

#include "fuzz_support.h"

#include "objects/object_stream.h"
#include "objects/stack_file_io.h"

namespace
{

void ReadArray(const uint8_t *p_data, uindex_t p_size, bool p_nested)
{
    TsArrayRef t_array = nullptr;
    if (!TsArrayCreateMutable(t_array))
        return;
    TsLegacyMemoryInput t_input(p_data, p_size);
    uint32_t t_status = p_nested ? TsArrayLoadFromStreamLegacy(t_array, t_input)
                                 : TsArrayLoadFromHandleLegacy(t_array, t_input);
    if (t_status == kTsLegacyStatusNormal)
    {
        TsLegacyMemoryOutput t_output;
        if (p_nested)
        {
            TsArrayMeasureForStreamLegacy(t_array, false);
            TsArraySaveToStreamLegacy(t_array, false, t_output);
        }
        else
            TsArraySaveToHandleLegacy(t_array, t_output);
    }
    TsValueRelease(t_array);
}

void ReadStream(const uint8_t *p_data, uindex_t p_size, uint8_t p_mode)
{
    TsSystemFileHandle *t_handle = TsS_fakeopen(p_data, p_size);
    if (t_handle == nullptr)
        return;
    {
        // A declared length of its own: the stream must stay inside both it
        // and the bytes there are.
        uint32_t t_length = (p_mode & 8) != 0 ? p_size : p_size / 2;
        TsObjectInputStream t_stream(t_handle, t_length, (p_mode & 16) != 0);
        for (int t_step = 0; t_step < 64; t_step++)
        {
            IO_stat t_stat;
            switch ((p_mode + t_step) % 5)
            {
            case 0:
            {
                TsStringRef t_string = nullptr;
                t_stat = t_stream.ReadStringRefNew(t_string, (t_step & 1) != 0);
                if (t_string != nullptr)
                    TsValueRelease(t_string);
                break;
            }
            case 1:
            {
                uint32_t t_value;
                t_stat = t_stream.ReadU32(t_value);
                break;
            }
            case 2:
            {
                double t_value;
                t_stat = t_stream.ReadFloat64(t_value);
                break;
            }
            case 3:
            {
                uint8_t t_buffer[37];
                t_stat = t_stream.Read(t_buffer, (t_step * 7) % 37);
                break;
            }
            default:
            {
                uint8_t t_value;
                t_stat = t_stream.ReadU8(t_value);
                break;
            }
            }
            if (t_stat != IO_NORMAL)
                break;
        }
        t_stream.Flush();
    }
    TsS_close(t_handle);
}

void ReadLegacyStrings(const uint8_t *p_data, uindex_t p_size, uint8_t p_mode)
{
    TsSystemFileHandle *t_handle = TsS_fakeopen(p_data, p_size);
    if (t_handle == nullptr)
        return;
    static const uint8_t s_sizes[] = {1, 2, 4, 3};
    Tstranslatechars = (p_mode & 8) != 0;
    for (int t_step = 0; t_step < 32; t_step++)
    {
        char *t_chars = nullptr;
        uint32_t t_length = 0;
        IO_stat t_stat = IO_read_string_legacy_full(t_chars, t_length, s_sizes[(p_mode + t_step) % 4],
                                                    ((p_mode >> 4) + t_step) % 2 != 0, (t_step & 2) != 0, t_handle);
        if (t_chars != nullptr)
        {
            // Every character claimed must be there to read.
            volatile char t_sum = 0;
            (void)t_sum;
            for (uint32_t i = 0; i < t_length; i++)
                t_sum ^= t_chars[i];
            TsMemoryDeallocate(t_chars);
        }
        uint32_t t_value;
        if (t_stat != IO_NORMAL || IO_read_uint4(t_value, t_handle) != IO_NORMAL)
            break;
    }
    Tstranslatechars = 0;
    TsS_close(t_handle);
}

void ReadByteBuffer(const uint8_t *p_data, uindex_t p_size)
{
    const char *t_buffer = reinterpret_cast<const char *>(p_data);
    uint32_t t_position = 0;
    char t_fixed[16];
    for (int t_step = 0; t_step < 64; t_step++)
    {
        // In turn: an integer, data into a new block, data into a fixed one.
        uint32_t t_value;
        void *t_block = (t_step % 3) == 2 ? t_fixed : nullptr;
        uint32_t t_block_size = t_block != nullptr ? uint32_t(sizeof(t_fixed)) : 0;
        bool t_read = (t_step % 3) == 0 ? deserialize_uint32(t_buffer, p_size, t_position, t_value)
                                        : deserialize_data(t_buffer, p_size, t_position, t_block, t_block_size);
        if (t_block != nullptr && t_block != t_fixed)
            TsMemoryDeallocate(t_block);
        if (!t_read || t_position > p_size)
            break;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *p_data, size_t p_size)
{
    fuzz_support::Start();
    if (p_size < 1 || p_size > 65536)
        return 0;
    uint8_t t_mode = p_data[0];
    // A copy of the exact size, so that reading past the end is seen.
    uint8_t *t_bytes = new uint8_t[p_size - 1 + 1];
    memcpy(t_bytes, p_data + 1, p_size - 1);
    uindex_t t_size = uindex_t(p_size - 1);
    switch (t_mode & 3)
    {
    case 0:
        ReadArray(t_bytes, t_size, false);
        break;
    case 1:
        ReadArray(t_bytes, t_size, true);
        break;
    case 2:
        ReadStream(t_bytes, t_size, t_mode);
        break;
    default:
        if ((t_mode & 64) != 0)
            ReadByteBuffer(t_bytes, t_size);
        else
            ReadLegacyStrings(t_bytes, t_size, t_mode);
        break;
    }
    delete[] t_bytes;
    return 0;
}
