// Text filter chains: native or UTF-16 text decoded to codepoints, optionally
// case-folded and recomposed to NFC, forwards or backwards, on the fly. The
// comparison layer pulls codepoints from the last filter of a chain and uses
// marks to learn how many source units a match covered. Private to
// foundation/ (and its tests).

#ifndef TS_FOUNDATION_TEXT_FILTER_H
#define TS_FOUNDATION_TEXT_FILTER_H

#include "foundation/foundation.h"

struct TsTextFilterChain;

class TsTextFilter
{
public:
    virtual ~TsTextFilter() = default;

    // The current codepoint, without moving.
    virtual codepoint_t GetNextCodepoint() = 0;
    // Moves past the current codepoint; true while data remains.
    virtual bool AdvanceCursor() = 0;
    virtual bool HasData() = 0;
    // Remembers the current source position.
    virtual void MarkText();
    // The remembered position plus one, in source code units.
    virtual uindex_t GetMarkedLength();

    // Links this filter as [p_other]'s previous filter.
    bool PlaceBefore(TsTextFilter *p_other);
    // Links this filter as [p_other]'s next filter.
    virtual bool PlaceAfter(TsTextFilter *p_other);

    // The source units consumed before the current codepoint.
    uindex_t GetPosition()
    {
        MarkText();
        return GetMarkedLength() - 1;
    }

protected:
    friend struct TsTextFilterChain;
    TsTextFilter *m_next = nullptr;     // toward the consumer
    TsTextFilter *m_previous = nullptr; // toward the source
    TsTextFilterChain *m_chain = nullptr; // the heap chain this filter lives in
    friend void TsTextFilterRelease(TsTextFilter *p_filter);
    friend TsTextFilter *TsTextFilterCreate(const void *, uindex_t, TsStringEncoding, TsUnicodeCompareOption, bool);
};

// Base of the decoders, which always begin a chain.
class TsTextFilter_Decoder : public TsTextFilter
{
public:
    bool PlaceAfter(TsTextFilter *p_other) override { return false; }
};

class TsTextFilter_DecodeUTF16 : public TsTextFilter_Decoder
{
public:
    void Initialize(const unichar_t *p_chars, uindex_t p_count, bool p_reverse);
    codepoint_t GetNextCodepoint() override;
    bool AdvanceCursor() override;
    bool HasData() override { return m_cursor < m_count; }
    void MarkText() override { m_mark = index_t(m_cursor); }
    uindex_t GetMarkedLength() override { return uindex_t(m_mark + 1); }

private:
    const unichar_t *m_chars = nullptr;
    uindex_t m_count = 0;
    bool m_reverse = false;
    uindex_t m_cursor = 0; // units consumed from the reading end
    index_t m_mark = -1;
};

class TsTextFilter_DecodeNative : public TsTextFilter_Decoder
{
public:
    void Initialize(const char_t *p_chars, uindex_t p_count, bool p_reverse);
    codepoint_t GetNextCodepoint() override;
    bool AdvanceCursor() override;
    bool HasData() override { return m_cursor < m_count; }
    void MarkText() override { m_mark = index_t(m_cursor); }
    uindex_t GetMarkedLength() override { return uindex_t(m_mark + 1); }

private:
    const char_t *m_chars = nullptr;
    uindex_t m_count = 0;
    bool m_reverse = false;
    uindex_t m_cursor = 0;
    index_t m_mark = -1;
};

class TsTextFilter_SimpleCaseFold : public TsTextFilter
{
public:
    codepoint_t GetNextCodepoint() override;
    bool AdvanceCursor() override { return m_previous->AdvanceCursor(); }
    bool HasData() override { return m_previous->HasData(); }
};

// Recomposes one cluster (a base and the marks that follow it, at most 256
// units) at a time. Positions inside a cluster whose length normalisation
// changed are approximate; cluster boundaries are exact.
class TsTextFilter_NormalizeNFC : public TsTextFilter
{
public:
    void Initialize(bool p_reverse);
    codepoint_t GetNextCodepoint() override;
    bool AdvanceCursor() override;
    bool HasData() override;
    void MarkText() override;
    uindex_t GetMarkedLength() override { return m_marked_length; }
    // True when no part of a cluster is waiting to be read: the previous
    // filter then stands at a cluster boundary.
    bool Drained() const { return m_read >= m_count; }

private:
    bool Refill();
    uindex_t PreviousPosition();

    static constexpr uindex_t kInputSize = 256;
    static constexpr uindex_t kOutputSize = 3 * kInputSize + 2; // NFC grows by at most 3

    unichar_t m_buffer[kOutputSize];
    uindex_t m_count = 0;            // units in the buffer
    uindex_t m_read = 0;             // units read from the buffer
    uindex_t m_cluster_units = 0;    // source units of the buffered cluster
    uindex_t m_marked_length = 0;
    bool m_reverse = false;
};

// One chain's filters in one block, so that comparisons can build chains on
// the stack and restart them without allocating.
struct TsTextFilterChain
{
    TsTextFilter_DecodeUTF16 utf16;
    TsTextFilter_DecodeNative native;
    TsTextFilter_SimpleCaseFold fold;
    TsTextFilter_NormalizeNFC nfc;
    TsTextFilter *last = nullptr;

    // [p_native]: native bytes, else UTF-16 units.
    TsTextFilter *Initialize(const void *p_text, uindex_t p_count, bool p_native, TsUnicodeCompareOption p_option, bool p_reverse);
};

// Builds a chain and returns its last filter (encoding 9 decodes UTF-16, any
// other native bytes); null when memory runs out.
TsTextFilter *TsTextFilterCreate(const void *p_text, uindex_t p_count, TsStringEncoding p_encoding, TsUnicodeCompareOption p_option, bool p_reverse);
// Destroys the chain [p_filter] belongs to; null is ignored.
void TsTextFilterRelease(TsTextFilter *p_filter);

// True when an NFC cluster may begin at [p_codepoint]: a base character or
// white space that composes with nothing before it.
bool TsTextFilterIsClusterStart(codepoint_t p_codepoint);

#endif
