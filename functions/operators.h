// The script operators as expression nodes: each evaluates its operands
// through the execution context, left first, and hands them to one exec-layer
// operation. The classes live in operators.cpp; the factory and the
// expression parser only need to make them.

#ifndef TS_SCRIPT_OPERATORS_H
#define TS_SCRIPT_OPERATORS_H

#include "foundation/foundation.h"
#include "script/exec_value.h"
#include "script/operator_codes.h"

class TsExecContext;
class TsExpression;

// A new operator node for one of the codes 1 to 29 other than "is" (kTsOperatorIs) and
// "there" (kTsOperatorThere), with its precedence rank set; null for any other code or when
// memory runs out.
TsExpression *TsOperatorNew(uint16_t p_code);

// A new node for the comma of an item list (rank 9): both operands as text,
// joined with one comma.
TsExpression *TsItemNew();

// The pieces of a chain of joins ("&" and "&&") being evaluated, and what
// the chain gave so far when that is a data value (two data values joined by
// "&"): a join's text is written once, by whoever takes the pieces.
class TsJoinPieces
{
public:
    // Pieces of the longest chain one top gathers: its first operand, then
    // for each join a separator and an operand.
    static constexpr uint32_t kMaxPieces = 2 * 11 + 1;

    TsJoinPieces() = default;
    TsJoinPieces(const TsJoinPieces &) = delete;
    TsJoinPieces &operator=(const TsJoinPieces &) = delete;
    ~TsJoinPieces()
    {
        releasetexts();
        TsValueRelease(m_data);
    }

    TsDataRef getdata() const { return m_data; }
    // Takes [p_data] as what the chain gave; no text is held then.
    void setdata(TsDataRef p_data)
    {
        TsValueRelease(m_data);
        m_data = p_data;
    }
    TsDataRef takedata()
    {
        TsDataRef t_data = m_data;
        m_data = nullptr;
        return t_data;
    }

    // Adds [p_string], owned from now on.
    void addstring(TsStringRef p_string)
    {
        m_pieces[m_count++] = {p_string, nullptr, 0};
        m_total += TsStringGetLength(p_string);
    }
    // Adds the native characters at [p_chars], which outlive the pieces.
    void addchars(const char_t *p_chars, uindex_t p_count)
    {
        m_pieces[m_count++] = {nullptr, p_chars, p_count};
        m_total += p_count;
    }
    // Adds the text of [p_number] under the context's number format.
    bool addnumber(TsExecContext &ctxt, double p_number);
    // Adds the text of an operand evaluated as a number ([p_value]) or a
    // value ([p_ref]).
    bool addside(TsExecContext &ctxt, const TsExecValue &p_value, TsValueRef p_ref);
    // The data value the chain gave so far turned into text pieces.
    bool datatotext(TsExecContext &ctxt);
    // False, as a join of the text so far would fail, when it cannot be one
    // string (the bound of every concatenation).
    bool checksize(TsExecContext &ctxt);
    bool join(TsStringRef &r_string) const { return TsStringCreateByJoining(m_pieces, m_count, r_string); }
    const TsStringPiece *getpieces() const { return m_pieces; }
    uint32_t getcount() const { return m_count; }

private:
    // The formatter of whole numbers asks for this much room.
    static constexpr uint32_t kTsWholeRealRoom = 384;

    void releasetexts()
    {
        for (uint32_t i = 0; i < m_count; i++)
            TsValueRelease(m_pieces[i].string);
        m_count = 0;
    }

    TsStringPiece m_pieces[kMaxPieces];
    uint32_t m_count = 0;
    uint64_t m_total = 0;
    TsDataRef m_data = nullptr;
    uint32_t m_scratch_used = 0;
    char m_scratch[512]; // the texts of numbers the pieces point into
};

// Whether [p_expression] is a join node ("&" or "&&").
bool TsOperatorIsJoin(TsExpression *p_expression);

// Evaluates the join [p_join] as its node evaluates, into [x_pieces]
// (empty), but without making its string: its text as pieces, or the data
// value it gives. False, after recording the join's own errors, when it
// fails (the context is then in error).
[[nodiscard]] bool TsOperatorEvalJoin(TsExecContext &ctxt, TsExpression *p_join, TsJoinPieces &x_pieces);

#endif
