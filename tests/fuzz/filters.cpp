// Fuzz target: the Filters module's readers of outside bytes. The first byte
// picks one: decompress of the bytes as they are; decompress of our own gzip
// data of the bytes with one byte changed (so damage reaches deep into valid
// streams); binarydecode with a template taken from the front of the input
// into up to eight slots; binaryencode of values cut from the input; URL and
// Base64 decoding; the keyed blob form. A decompress that succeeds must give
// bytes that compress and decompress back to themselves.

#include "fuzz_support.h"

#include "exec/exec_filters.h"
#include "script/dictionary.h"

namespace
{

TsDataRef MakeData(const uint8_t *p_bytes, size_t p_count)
{
    TsDataRef t_data = nullptr;
    if (!TsDataCreateWithBytes(p_bytes, uindex_t(p_count), t_data))
        abort();
    return t_data;
}

TsStringRef MakeText(const uint8_t *p_bytes, size_t p_count)
{
    TsStringRef t_string = nullptr;
    if (!TsStringCreateWithNativeChars(reinterpret_cast<const char_t *>(p_bytes), uindex_t(p_count), t_string))
        abort();
    return t_string;
}

void Decompress(TsDataRef p_data)
{
    TsExecContext ctxt;
    TsDataRef t_result = nullptr;
    TsFiltersEvalDecompress(ctxt, p_data, t_result);
    if (ctxt.HasError())
        return;
    // What inflated must survive a round trip of its own.
    TsDataRef t_again = nullptr, t_back = nullptr;
    if (!TsFiltersCompress(t_result, t_again) || !TsFiltersDecompress(t_again, t_back) ||
        !TsDataIsEqualTo(t_back, t_result))
        abort();
    TsValueRelease(t_again);
    TsValueRelease(t_back);
    TsValueRelease(t_result);
}

void DecompressDamaged(const uint8_t *p_bytes, size_t p_count)
{
    if (p_count < 3)
        return;
    // Two bytes give the offset of the change, one its mask.
    size_t t_offset = size_t(p_bytes[0]) << 8 | p_bytes[1];
    uint8_t t_mask = p_bytes[2];
    TsDataRef t_source = MakeData(p_bytes + 3, p_count - 3);
    TsDataRef t_compressed = nullptr;
    if (!TsFiltersCompress(t_source, t_compressed))
        abort();
    TsDataRef t_damaged = nullptr;
    if (!TsDataMutableCopy(t_compressed, t_damaged))
        abort();
    uindex_t t_length = TsDataGetLength(t_damaged);
    t_offset %= t_length;
    byte_t t_byte = byte_t(TsDataGetByteAtIndex(t_damaged, uindex_t(t_offset)) ^ t_mask);
    (void)TsDataReplaceBytes(t_damaged, TsRange{uindex_t(t_offset), 1}, &t_byte, 1);
    TsDataRef t_exact = MakeData(TsDataGetBytePtr(t_damaged), t_length);
    Decompress(t_exact);
    TsValueRelease(t_exact);
    TsValueRelease(t_damaged);
    TsValueRelease(t_compressed);
    TsValueRelease(t_source);
}

void BinaryDecode(const uint8_t *p_bytes, size_t p_count, uint8_t p_mode)
{
    if (p_count < 1)
        return;
    size_t t_template_length = p_bytes[0] % 32;
    if (t_template_length + 1 > p_count)
        return;
    TsStringRef t_template = MakeText(p_bytes + 1, t_template_length);
    TsDataRef t_data = MakeData(p_bytes + 1 + t_template_length, p_count - 1 - t_template_length);
    TsValueRef t_slots[8] = {};
    uindex_t t_slot_count = (p_mode >> 3) & 7;
    uindex_t t_produced = 0;
    TsExecContext ctxt;
    TsFiltersEvalBinaryDecode(ctxt, t_template, t_data, t_slots, t_slot_count + 1, t_produced);
    if (t_produced > t_slot_count + 1)
        abort();
    for (TsValueRef t_value : t_slots)
        if (t_value != nullptr)
            TsValueRelease(t_value);
    TsValueRelease(t_data);
    TsValueRelease(t_template);
}

void BinaryEncode(const uint8_t *p_bytes, size_t p_count)
{
    if (p_count < 1)
        return;
    size_t t_template_length = p_bytes[0] % 32;
    if (t_template_length + 1 > p_count)
        return;
    // Counts stay single digits so that the output stays small.
    uint8_t t_template_bytes[32];
    for (size_t i = 0; i < t_template_length; i++)
    {
        uint8_t c = p_bytes[1 + i];
        t_template_bytes[i] = c >= '0' && c <= '9' && i > 0 && t_template_bytes[i - 1] >= '0' && t_template_bytes[i - 1] <= '9' ? 'C' : c;
    }
    TsStringRef t_template = MakeText(t_template_bytes, t_template_length);
    // The rest is values separated by NUL bytes, at most eight.
    TsValueRef t_values[8];
    uindex_t t_value_count = 0;
    size_t t_start = 1 + t_template_length;
    for (size_t i = t_start; i <= p_count && t_value_count < 8; i++)
        if (i == p_count || p_bytes[i] == 0)
        {
            t_values[t_value_count++] = MakeText(p_bytes + t_start, i - t_start);
            t_start = i + 1;
        }
    TsExecContext ctxt;
    TsDataRef t_data = nullptr;
    TsFiltersEvalBinaryEncode(ctxt, t_template, t_values, t_value_count, t_data);
    if (!ctxt.HasError())
        TsValueRelease(t_data);
    for (uindex_t i = 0; i < t_value_count; i++)
        TsValueRelease(t_values[i]);
    TsValueRelease(t_template);
}

void TextDecoders(const uint8_t *p_bytes, size_t p_count)
{
    TsStringRef t_text = MakeText(p_bytes, p_count);
    TsStringRef t_url = nullptr;
    if (TsFiltersUrlDecode(t_text, false, t_url))
        TsValueRelease(t_url);
    if (TsFiltersUrlDecode(t_text, true, t_url))
        TsValueRelease(t_url);
    TsDataRef t_data = nullptr;
    if (TsFiltersBase64Decode(t_text, t_data))
        TsValueRelease(t_data);
    TsValueRelease(t_text);
}

void Dictionary(const uint8_t *p_bytes, size_t p_count)
{
    TsDictionary t_dictionary;
    if (t_dictionary.Unpickle(p_bytes, uint32_t(p_count)))
    {
        void *t_buffer = nullptr;
        uint32_t t_size = 0;
        if (!t_dictionary.Pickle(t_buffer, t_size))
            abort();
        TsDictionary t_copy;
        if (!t_copy.Unpickle(t_buffer, t_size))
            abort();
        TsMemoryDeallocate(t_buffer);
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
    size_t t_size = p_size - 1;
    switch (t_mode % 7)
    {
    case 0:
    {
        TsDataRef t_data = MakeData(t_bytes, t_size);
        Decompress(t_data);
        TsValueRelease(t_data);
        break;
    }
    case 1:
        DecompressDamaged(t_bytes, t_size);
        break;
    case 2:
    case 3:
        BinaryDecode(t_bytes, t_size, t_mode);
        break;
    case 4:
        BinaryEncode(t_bytes, t_size);
        break;
    case 5:
        TextDecoders(t_bytes, t_size);
        break;
    default:
        Dictionary(t_bytes, t_size);
        break;
    }
    fuzz_support::Reset();
    delete[] t_bytes;
    return 0;
}
