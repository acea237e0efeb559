// What a paragraph reads of its field. The field's flag word is that of
// its control record; its margins, first indent and tab stops are read
// from the field's own fields of its record (five i16 values, then the
// stops when the field has its own), as the field keeps them until it
// holds them itself; for a field not read from a record, the control's
// margins and a new field's first indent and stops. The text direction,
// the font and the paragraph list answer a closed new field's values.

#include "text/paragraph_field.h"

#include "objects/control_kinds.h"

#include <vector>

namespace
{

// The field has its own tab stops, after its five i16 values.
constexpr uint32_t kFieldFlagOwnTabs = 0x04000000;
constexpr uint32_t kFieldValueCount = 5;

// The i16 value [p_index] of the field's own fields (0 left margin, 1
// right, 2 top, 3 bottom, 4 first indent) as its record holds it;
// [p_default] for a field not read from a record.
int32_t FieldValue(const TsField *p_field, uint32_t p_index, int32_t p_default)
{
    if (p_field == nullptr)
        return 0;
    const uint8_t *t_body = p_field->getbody();
    if (t_body == nullptr || p_field->getbodylength() < 2 * (p_index + 1))
        return p_default;
    return int16_t(uint16_t(t_body[2 * p_index] << 8 | t_body[2 * p_index + 1]));
}

} // namespace

uint32_t TsParagraphFieldGetFlags(const TsField *p_field)
{
    return p_field != nullptr ? p_field->getflags() : 0;
}

int32_t TsParagraphFieldGetLeftMargin(const TsField *p_field)
{
    return FieldValue(p_field, 0, p_field != nullptr ? p_field->getleftmargin() : 0);
}

int32_t TsParagraphFieldGetFirstIndent(const TsField *p_field)
{
    return FieldValue(p_field, 4, 0);
}

int32_t TsParagraphFieldGetTextDirection(const TsField *p_field)
{
    (void)p_field;
    return -1;
}

void TsParagraphFieldGetTabs(const TsField *p_field, const uint16_t *&r_stops, uint16_t &r_count)
{
    // The stops of the last field asked, as host words; main thread.
    static const TsField *s_field = nullptr;
    static const uint8_t *s_body = nullptr;
    static std::vector<uint16_t> s_stops;
    if (p_field != nullptr && (p_field->getflags() & kFieldFlagOwnTabs) != 0 && p_field->getbody() != nullptr)
    {
        const uint8_t *t_body = p_field->getbody();
        uint32_t t_length = p_field->getbodylength();
        if (p_field != s_field || t_body != s_body)
        {
            s_stops.clear();
            uint32_t t_at = 2 * kFieldValueCount;
            if (t_length >= t_at + 2)
            {
                uint32_t t_count = uint32_t(t_body[t_at] << 8 | t_body[t_at + 1]);
                t_at += 2;
                for (uint32_t i = 0; i < t_count && t_at + 2 <= t_length; i++, t_at += 2)
                    s_stops.push_back(uint16_t(t_body[t_at] << 8 | t_body[t_at + 1]));
            }
            s_field = p_field;
            s_body = t_body;
        }
        if (!s_stops.empty())
        {
            r_stops = s_stops.data();
            r_count = uint16_t(s_stops.size());
            return;
        }
    }
    // One default stop, shared by every field: a closed field measures no
    // space in its font.
    static uint16_t s_default_stop = kTsFieldDefaultTabStop;
    r_stops = &s_default_stop;
    r_count = 1;
}

void TsParagraphFieldGetTabAligns(const TsField *p_field, const int32_t *&r_alignments, uint16_t &r_count)
{
    (void)p_field;
    r_alignments = nullptr;
    r_count = 0;
}

int32_t TsParagraphFieldGetLayoutWidth(const TsField *p_field)
{
    if (p_field == nullptr)
        return 1;
    const TsRectangle &t_rect = p_field->getrect();
    int32_t t_width = int32_t(t_rect.width) - FieldValue(p_field, 0, p_field->getleftmargin()) -
                      FieldValue(p_field, 1, p_field->getrightmargin());
    return t_width < 1 ? 1 : t_width;
}

int32_t TsParagraphFieldGetSpaceWidth(const TsField *p_field)
{
    (void)p_field;
    return 0;
}

TsParagraph *TsParagraphFieldGetParagraphs(const TsField *p_field)
{
    (void)p_field;
    return nullptr;
}

TsFont *TsParagraphFieldGetFont(const TsField *p_field)
{
    (void)p_field;
    return nullptr;
}
