// Allocation failure, swept over the Filters module and the keyed blob
// dictionary: each piece of work runs once to count its allocations, then
// once for each of them with that one failing. Every run must end cleanly
// with no block left behind (zlib's own state included: it allocates
// through the foundation too).

#include "support.h"

#include <functional>

#include "exec/exec_filters.h"
#include "script/dictionary.h"
#include "tests/support/allocation_sweep.h"

using namespace exec_test;

namespace
{

#if TS_ALLOCATION_FAILURES

// Runs a piece of work once normally, then hands it to the allocation sweep. The first run must
// succeed, or the later failures would prove nothing. Each test builds its inputs outside the
// lambda, so only the work's own allocations are swept, and the lambda returns false as soon as a
// step fails. Tseerror is emptied before the sweep, which also receives a callback to empty it.
// All of this is built only when TS_ALLOCATION_FAILURES is set.
void Sweep(const char *p_what, const std::function<bool()> &p_work)
{
    ASSERT_TRUE(p_work());
    Tseerror->clear();
    ts_test::SweepAllocationFailures(p_what, false, p_work, [] { Tseerror->clear(); });
}

class FiltersAllocationTest : public ExecTest
{
protected:
    // Makes exactly p_count bytes of repetitive text. Whole lines are added until there is enough
    // and the surplus is left out of the copy. The number in each line is the length so far modulo
    // 97, so the lines start with 0, 24, 49, 74 and then 2 (99 modulo 97).
    TsDataRef Text(size_t p_count)
    {
        std::string t_text;
        while (t_text.size() < p_count)
            t_text += "the card of the stack " + std::to_string(t_text.size() % 97) + "\n";
        TsDataRef t_data = nullptr;
        EXPECT_TRUE(TsDataCreateWithBytes(reinterpret_cast<const byte_t *>(t_text.data()), uindex_t(p_count), t_data));
        return Keep(t_data);
    }
};

TEST_F(FiltersAllocationTest, CompressionAndTextEncodings)
{
    TsDataRef t_source = Text(5000);
    Sweep("compress and decompress", [&] {
        TsAutoValueRef<__TsData> t_compressed, t_back;
        // The && chain stops at the first failure, so decompression never sees a missing result,
        // and the final comparison makes success mean a true round trip.
        return TsFiltersCompress(t_source, t_compressed.Out()) && TsFiltersDecompress(t_compressed.Get(), t_back.Out()) &&
               TsDataIsEqualTo(t_back.Get(), t_source);
    });
    Sweep("base64", [&] {
        TsAutoStringRef t_text;
        TsAutoValueRef<__TsData> t_back;
        return TsFiltersBase64Encode(t_source, t_text.Out()) && TsFiltersBase64Decode(t_text, t_back.Out());
    });
    // Mixes plain letters, a space, a Latin-1 letter, a character beyond one byte and a line
    // break, so the encoder meets more than letters it can copy.
    TsStringRef t_unicode = Utf16(u"a b\u00e9\u4e2d\n");
    Sweep("url", [&] {
        TsAutoStringRef t_encoded, t_decoded;
        return TsFiltersUrlEncode(t_unicode, true, t_encoded.Out()) && TsFiltersUrlDecode(t_encoded, true, t_decoded.Out());
    });
    Sweep("iso to mac", [&] {
        TsAutoValueRef<__TsData> t_mac;
        return TsFiltersIsoToMac(t_source, t_mac.Out());
    });
}

TEST_F(FiltersAllocationTest, BinaryTemplates)
{
    // One value for each of the seven template entries, in order; x2 uses up "q" although it
    // writes only zero bytes.
    std::vector<TsValueRef> t_values = {Int(258), Num(-1.5), Str("abc"), Str("xy\xe9"), Str("4a6"), Str("101"),
                                        Str("q")};
    TsStringRef t_encode_template = Str("nda5u{utf-16le}6H*B8x2");
    // Differs from the encoding template at H3, because H* would swallow the bytes of B8 and x2 as
    // well. The three digits "4a6" fill two bytes, which is what H3 reads.
    TsStringRef t_decode_template = Str("nda5U{utf-16le}6H3B8x2");
    Sweep("binary encode and decode", [&] {
        TsExecContext ctxt;
        TsAutoValueRef<__TsData> t_data;
        TsFiltersEvalBinaryEncode(ctxt, t_encode_template, t_values.data(), uindex_t(t_values.size()),
                                  t_data.Out());
        if (ctxt.HasError())
            return false;
        TsValueRef t_slots[7] = {};
        uindex_t t_produced = 0;
        TsFiltersEvalBinaryDecode(ctxt, t_decode_template, t_data.Get(), t_slots, 7, t_produced);
        // A decode that fails part-way can already have filled some slots, so they are released
        // before the outcome is judged. The slot of x2 stays null.
        for (TsValueRef t_slot : t_slots)
            if (t_slot != nullptr)
                TsValueRelease(t_slot);
        return !ctxt.HasError() && t_produced == 7;
    });
}

TEST_F(FiltersAllocationTest, KeyedBlobDictionary)
{
    Sweep("dictionary", [&] {
        TsDictionary t_dictionary;
        if (!t_dictionary.Set(0x50524E54, TsString("printer", 7)) || !t_dictionary.Set(0x53455454, TsString("ab", 2)))
            return false;
        void *t_buffer = nullptr;
        uint32_t t_size = 0;
        if (!t_dictionary.Pickle(t_buffer, t_size))
            return false;
        TsDictionary t_copy;
        // The outcome is kept in a variable so that the pickled buffer, which belongs to the
        // caller, is freed whether or not Unpickle succeeded.
        bool t_success = t_copy.Unpickle(t_buffer, t_size);
        TsMemoryDeallocate(t_buffer);
        return t_success;
    });
}

#endif

} // namespace
