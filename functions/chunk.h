// Chunk expressions: the object (and, to come, the text chunk) a property
// reference or a command names. So far only "me", the object whose script
// runs; the other object and chunk forms arrive with the object tree.

#ifndef TS_FUNCTIONS_CHUNK_H
#define TS_FUNCTIONS_CHUNK_H

#include "script/expression.h"

class TsObject;

class TsChunk : public TsExpression
{
public:
    TsChunk() = default;

    // Reads the chunk at [sp]; an object form not built yet fails without
    // an error of its own (the caller reports its own).
    Parse_status parse(TsScriptPoint &sp, bool p_the) override;
    // The chunk's text: reading a chunk's value is not built yet.
    void eval_ctxt(TsExecContext &ctxt, TsExecValue &r_value) override;

    // The object the chunk names and its card part (0: the current card);
    // false with both cleared and the context's status error when it names
    // none.
    bool getobj(TsExecContext &ctxt, TsObject *&r_object, uint32_t &r_part, bool p_recursive);
    // The object whose custom properties the chunk means.
    bool getobjforprop(TsExecContext &ctxt, TsObject *&r_object, uint32_t &r_part);
    // A table property of the object the chunk names.
    bool getprop(TsExecContext &ctxt, uint32_t p_which, TsNameRef p_index, bool p_effective, TsExecValue &r_value);
    bool setprop(TsExecContext &ctxt, uint32_t p_which, TsNameRef p_index, bool p_effective, TsExecValue p_value);
};

#endif
