// The paragraph's lines and segments: dropping them. Lines are made by
// layout only.

#include "text/paragraph.h"

#include "foundation/foundation.h"

void TsParagraph::deletesegments()
{
    TS_ASSERT(m_segments == nullptr);
    m_segments = nullptr;
}

void TsParagraph::deletelines()
{
    deletesegments();
    TS_ASSERT(m_lines == nullptr);
    m_lines = nullptr;
    m_needs_layout = true;
}

int32_t TsParagraph::getwidth() const
{
    // Without lines, the margins alone.
    TS_ASSERT(m_lines == nullptr);
    return computeleftmargin() + computerightmargin();
}
