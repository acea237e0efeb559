// Text filters: the decoders, the simple case fold and the cluster-wise NFC
// recomposer that comparisons stream text through, so that no comparison
// copies or normalises a whole text.

#include "foundation/text_filter.h"
#include "foundation/foundation-icu.h"
#include "foundation/foundation-private.h"

#include <cstring>
#include <new>

#include <unicode/uchar.h>
#include <unicode/unorm2.h>
#include <unicode/utf16.h>

// [SECTION] Base

void TsTextFilter::MarkText()
{
    m_previous->MarkText();
}

uindex_t TsTextFilter::GetMarkedLength()
{
    return m_previous->GetMarkedLength();
}

bool TsTextFilter::PlaceBefore(TsTextFilter *p_other)
{
    p_other->m_previous = this;
    m_next = p_other;
    return true;
}

bool TsTextFilter::PlaceAfter(TsTextFilter *p_other)
{
    m_previous = p_other;
    p_other->m_next = this;
    return true;
}

// [SECTION] Decoders

// The codepoint at [p_cursor] units from the start (or, with [p_reverse], from
// the end) of [p_units], and in [r_width] the 1 or 2 units it takes: a lead
// and trail surrogate in order are one codepoint, any other unit itself.
static inline codepoint_t __TsTextFilterUnitsGetCodepoint(const unichar_t *p_units, uindex_t p_count, uindex_t p_cursor, bool p_reverse, uindex_t &r_width)
{
    r_width = 1;
    if (!p_reverse)
    {
        unichar_t t_unit = p_units[p_cursor];
        if (U16_IS_LEAD(t_unit) && p_cursor + 1 < p_count && U16_IS_TRAIL(p_units[p_cursor + 1]))
        {
            r_width = 2;
            return TsUnicodeSurrogatesToCodepoint(t_unit, p_units[p_cursor + 1]);
        }
        return t_unit;
    }
    uindex_t t_index = p_count - 1 - p_cursor;
    unichar_t t_unit = p_units[t_index];
    if (U16_IS_TRAIL(t_unit) && t_index > 0 && U16_IS_LEAD(p_units[t_index - 1]))
    {
        r_width = 2;
        return TsUnicodeSurrogatesToCodepoint(p_units[t_index - 1], t_unit);
    }
    return t_unit;
}

void TsTextFilter_DecodeUTF16::Initialize(const unichar_t *p_chars, uindex_t p_count, bool p_reverse)
{
    m_chars = p_chars;
    m_count = p_count;
    m_reverse = p_reverse;
    m_cursor = 0;
    m_mark = -1;
    m_next = m_previous = nullptr;
}

codepoint_t TsTextFilter_DecodeUTF16::GetNextCodepoint()
{
    if (m_cursor >= m_count)
        return 0xFFFF;
    uindex_t t_width;
    return __TsTextFilterUnitsGetCodepoint(m_chars, m_count, m_cursor, m_reverse, t_width);
}

bool TsTextFilter_DecodeUTF16::AdvanceCursor()
{
    if (m_cursor >= m_count)
        return false;
    // The pair is tested here too so that moving without reading first
    // never splits a pair.
    uindex_t t_width;
    __TsTextFilterUnitsGetCodepoint(m_chars, m_count, m_cursor, m_reverse, t_width);
    m_cursor += t_width;
    return m_cursor < m_count;
}

void TsTextFilter_DecodeNative::Initialize(const char_t *p_chars, uindex_t p_count, bool p_reverse)
{
    m_chars = p_chars;
    m_count = p_count;
    m_reverse = p_reverse;
    m_cursor = 0;
    m_mark = -1;
    m_next = m_previous = nullptr;
}

codepoint_t TsTextFilter_DecodeNative::GetNextCodepoint()
{
    if (m_cursor >= m_count)
        return 0;
    char_t t_char = m_chars[m_reverse ? m_count - 1 - m_cursor : m_cursor];
    if (t_char < 0x80)
        return t_char;
    return TsUnicodeMapFromNativeSingleton_MacRoman(t_char);
}

bool TsTextFilter_DecodeNative::AdvanceCursor()
{
    if (m_cursor >= m_count)
        return false;
    m_cursor += 1;
    return m_cursor < m_count;
}

// [SECTION] Simple case fold

codepoint_t TsTextFilter_SimpleCaseFold::GetNextCodepoint()
{
    codepoint_t t_codepoint = m_previous->GetNextCodepoint();
    if (t_codepoint < 0x80)
        return (t_codepoint >= 'A' && t_codepoint <= 'Z') ? t_codepoint + 32 : t_codepoint;
    return codepoint_t(TsICU().u_foldCase(UChar32(t_codepoint), U_FOLD_CASE_DEFAULT));
}

// [SECTION] NFC recomposition

// A cluster starts at a base character or white space; characters that
// normalisation may move or merge with what precedes them (spacing marks
// with a combining class, conjoining vowel and trailing jamo, some vowel
// signs) continue it, so that every reordering and composition happens
// inside one cluster.
static bool __TsTextFilterComputeClusterStart(UChar32 p_char)
{
    if (!TsICU().u_hasBinaryProperty(p_char, UCHAR_GRAPHEME_BASE) &&
        !TsICU().u_hasBinaryProperty(p_char, UCHAR_WHITE_SPACE))
        return false;
    if (TsICU().u_getCombiningClass(p_char) != 0)
        return false;
    return TsICU().u_getIntPropertyValue(p_char, UCHAR_NFC_QUICK_CHECK) != UNORM_MAYBE;
}

bool TsTextFilterIsClusterStart(codepoint_t p_codepoint)
{
    // Most text is below U+0300, where no character combines with another:
    // a table spares the property lookups there.
    static const struct ClusterTable
    {
        bool start[0x300];
        ClusterTable()
        {
            for (UChar32 c = 0; c < 0x300; c++)
                start[c] = __TsTextFilterComputeClusterStart(c);
        }
    } s_table;
    if (p_codepoint < 0x300)
        return s_table.start[p_codepoint];
    return __TsTextFilterComputeClusterStart(UChar32(p_codepoint));
}

void TsTextFilter_NormalizeNFC::Initialize(bool p_reverse)
{
    m_count = 0;
    m_read = 0;
    m_cluster_units = 0;
    m_marked_length = 0;
    m_reverse = p_reverse;
    m_next = m_previous = nullptr;
}

uindex_t TsTextFilter_NormalizeNFC::PreviousPosition()
{
    m_previous->MarkText();
    return m_previous->GetMarkedLength() - 1;
}

bool TsTextFilter_NormalizeNFC::Refill()
{
    m_count = 0;
    m_read = 0;
    if (!m_previous->HasData())
        return false;

    unichar_t t_input[kInputSize];
    uindex_t t_input_count = 0;
    if (!m_reverse)
    {
        // A base and the marks after it, stopping before the next base.
        while (m_previous->HasData())
        {
            codepoint_t t_codepoint = m_previous->GetNextCodepoint();
            if (t_input_count > 0 && TsTextFilterIsClusterStart(t_codepoint))
                break;
            uindex_t t_units = t_codepoint > 0xFFFF ? 2 : 1;
            if (t_input_count + t_units > kInputSize)
                break;
            TsUnicodeCodepointToSurrogates(t_codepoint, t_input + t_input_count);
            t_input_count += t_units;
            m_previous->AdvanceCursor();
        }
    }
    else
    {
        // Reading backwards, marks come first and their base ends the run.
        codepoint_t t_taken[kInputSize];
        uindex_t t_taken_count = 0, t_units_total = 0;
        while (m_previous->HasData())
        {
            codepoint_t t_codepoint = m_previous->GetNextCodepoint();
            uindex_t t_units = t_codepoint > 0xFFFF ? 2 : 1;
            if (t_taken_count > 0 && t_units_total + t_units > kInputSize)
                break;
            t_taken[t_taken_count++] = t_codepoint;
            t_units_total += t_units;
            m_previous->AdvanceCursor();
            if (TsTextFilterIsClusterStart(t_codepoint))
                break;
        }
        while (t_taken_count > 0)
        {
            codepoint_t t_codepoint = t_taken[--t_taken_count];
            t_input_count += TsUnicodeCodepointToSurrogates(t_codepoint, t_input + t_input_count) ? 2 : 1;
        }
    }
    // Folding keeps every character in its plane, so the cluster covered as
    // many source units as it has input units; positions are asked of the
    // previous filter only when marking.
    m_cluster_units = t_input_count;

    // A lone character below U+0300 is its own NFC form.
    if (t_input_count == 1 && t_input[0] < 0x300)
    {
        m_buffer[0] = t_input[0];
        m_count = 1;
        return true;
    }

    UErrorCode t_status = U_ZERO_ERROR;
    const UNormalizer2 *t_nfc = TsICU().unorm2_getNFCInstance(&t_status);
    int32_t t_length = 0;
    if (U_SUCCESS(t_status))
        t_length = TsICU().unorm2_normalize(t_nfc, reinterpret_cast<const UChar *>(t_input), int32_t(t_input_count),
                                    reinterpret_cast<UChar *>(m_buffer), int32_t(kOutputSize), &t_status);
    if (U_FAILURE(t_status) || t_length <= 0 || uindex_t(t_length) > kOutputSize)
    {
        // Without a normaliser the cluster passes through as it was.
        memcpy(m_buffer, t_input, t_input_count * sizeof(unichar_t));
        t_length = int32_t(t_input_count);
    }
    m_count = uindex_t(t_length);
    return m_count > 0;
}

codepoint_t TsTextFilter_NormalizeNFC::GetNextCodepoint()
{
    if (m_read >= m_count && !Refill())
        return m_previous->GetNextCodepoint();
    uindex_t t_width;
    return __TsTextFilterUnitsGetCodepoint(m_buffer, m_count, m_read, m_reverse, t_width);
}

bool TsTextFilter_NormalizeNFC::AdvanceCursor()
{
    if (m_read >= m_count && !Refill())
        return false;
    uindex_t t_width;
    __TsTextFilterUnitsGetCodepoint(m_buffer, m_count, m_read, m_reverse, t_width);
    m_read += t_width;
    return HasData();
}

bool TsTextFilter_NormalizeNFC::HasData()
{
    return m_read < m_count || m_previous->HasData();
}

void TsTextFilter_NormalizeNFC::MarkText()
{
    // The previous filter stands at the end of the buffered cluster.
    uindex_t t_end = PreviousPosition();
    uindex_t t_position;
    if (m_read >= m_count)
        t_position = t_end;
    else
    {
        uindex_t t_start = t_end - m_cluster_units;
        if (m_read == 0)
            t_position = t_start;
        else
        {
            // Part of a cluster was read: a position strictly inside it (or
            // its end for a one-unit cluster), so that restarting there
            // progresses.
            uindex_t t_low = t_start + 1;
            uindex_t t_high = t_end > t_low ? t_end - 1 : t_low;
            t_position = t_start + m_read;
            if (t_position < t_low)
                t_position = t_low;
            if (t_position > t_high)
                t_position = t_high;
        }
    }
    m_marked_length = t_position + 1;
}

// [SECTION] Chains

TsTextFilter *TsTextFilterChain::Initialize(const void *p_text, uindex_t p_count, bool p_native, TsUnicodeCompareOption p_option, bool p_reverse)
{
    TsTextFilter *t_last;
    if (p_native)
    {
        native.Initialize(static_cast<const char_t *>(p_text), p_count, p_reverse);
        t_last = &native;
    }
    else
    {
        utf16.Initialize(static_cast<const unichar_t *>(p_text), p_count, p_reverse);
        t_last = &utf16;
    }
    if (p_option == kTsUnicodeCompareOptionCaseless || p_option == kTsUnicodeCompareOptionFolded)
    {
        fold.m_next = fold.m_previous = nullptr;
        fold.PlaceAfter(t_last);
        t_last = &fold;
    }
    if (!p_native && (p_option == kTsUnicodeCompareOptionNormalised || p_option == kTsUnicodeCompareOptionCaseless))
    {
        nfc.Initialize(p_reverse);
        nfc.PlaceAfter(t_last);
        t_last = &nfc;
    }
    last = t_last;
    return t_last;
}

TsTextFilter *TsTextFilterCreate(const void *p_text, uindex_t p_count, TsStringEncoding p_encoding, TsUnicodeCompareOption p_option, bool p_reverse)
{
    void *t_block;
    if (!TsMemoryNew(sizeof(TsTextFilterChain), t_block))
        return nullptr;
    TsTextFilterChain *t_chain = new (t_block) TsTextFilterChain();
    TsTextFilter *t_last = t_chain->Initialize(p_text, p_count, p_encoding != kTsStringEncodingUTF16, p_option, p_reverse);
    t_chain->utf16.m_chain = t_chain->native.m_chain = t_chain->fold.m_chain = t_chain->nfc.m_chain = t_chain;
    return t_last;
}

void TsTextFilterRelease(TsTextFilter *p_filter)
{
    if (p_filter == nullptr || p_filter->m_chain == nullptr)
        return;
    TsTextFilterChain *t_chain = p_filter->m_chain;
    t_chain->~TsTextFilterChain();
    TsMemoryDelete(t_chain);
}
