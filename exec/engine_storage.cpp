// The Engine module's stores into variables: the put command into a whole
// variable or a marked chunk of its text, and the delete command for chunks
// of variables. Chunk expressions resolve the destination; these only write.

#include "exec/engine.h"

#include "script/variable.h"
#include "script/varref.h"

// after appends, into replaces; before, and any mode the put command does not
// make, prepends.
static TsVariableSettingStyle TsEnginePutModeGetStyle(uint32_t p_mode)
{
    if (p_mode == kTsEnginePutModeAfter)
        return kTsVariableSettingStyleAfter;
    if (p_mode == kTsEnginePutModeInto)
        return kTsVariableSettingStyleReplace;
    return kTsVariableSettingStyleBefore;
}

// The marked range as an offset and length; a finish before the start marks
// nothing.
static TsRange TsEngineMarkedTextGetRange(const TsMarkedText &p_mark)
{
    uindex_t t_finish = p_mark.finish < p_mark.start ? p_mark.start : p_mark.finish;
    return TsRangeMake(p_mark.start, t_finish - p_mark.start);
}

// The range the put writes: empty at the end of the marked range for after,
// empty at its start for before, the range itself for into.
static TsRange TsEnginePutModeGetRange(const TsMarkedText &p_mark, uint32_t p_mode)
{
    TsRange t_range = TsEngineMarkedTextGetRange(p_mark);
    if (p_mode == kTsEnginePutModeAfter)
        return TsRangeMake(t_range.offset + t_range.length, 0);
    if (p_mode != kTsEnginePutModeInto)
        return TsRangeMake(t_range.offset, 0);
    return t_range;
}

static bool TsEngineValueIsData(TsValueRef p_value)
{
    return p_value != nullptr && TsValueGetTypeCode(p_value) == kTsValueTypeCodeData;
}

// Writes [p_value] (data when [p_is_data], else a string) into the range of
// the chunk. When the marking padded the text with delimiters the variable
// does not hold yet, the padded text with the range replaced is stored whole.
static bool TsEnginePutIntoChunk(TsExecContext &ctxt, TsValueRef p_value, bool p_is_data, uint32_t p_mode,
                                 const TsVariableChunkPtr &p_var)
{
    TsRange t_range = TsEnginePutModeGetRange(p_var.mark, p_mode);
    if (p_var.mark.changed == 0)
        return p_var.variable->replace(ctxt, p_value, t_range);

    TsAutoValue t_whole;
    if (p_is_data)
    {
        TsDataRef t_copy = nullptr;
        if (!TsDataMutableCopy(static_cast<TsDataRef>(p_var.mark.text), t_copy))
            return false;
        t_whole.Reset(t_copy);
        if (!TsDataReplace(t_copy, t_range, static_cast<TsDataRef>(p_value)))
            return false;
    }
    else
    {
        TsAutoStringRef t_text;
        TsStringRef t_copy = nullptr;
        if (!ctxt.ConvertToString(p_var.mark.text, t_text.Out()) || !TsStringMutableCopy(t_text, t_copy))
            return false;
        t_whole.Reset(t_copy);
        if (!TsStringReplace(t_copy, t_range, static_cast<TsStringRef>(p_value)))
            return false;
    }
    return p_var.variable->set(ctxt, t_whole, kTsVariableSettingStyleReplace);
}

void TsEngineExecPutIntoVariable(TsExecContext &ctxt, TsValueRef p_value, uint32_t p_mode, const TsVariableChunkPtr &p_var)
{
    if (p_var.variable == nullptr)
    {
        ctxt.SetExecStat(ES_ERROR);
        return;
    }
    p_var.variable->clearuql();

    bool t_done;
    if (p_var.chunk == 0)
        t_done = p_var.variable->set(ctxt, p_value, TsEnginePutModeGetStyle(p_mode));
    else if (TsEngineValueIsData(p_var.mark.text) && TsEngineValueIsData(p_value))
        t_done = TsEnginePutIntoChunk(ctxt, p_value, true, p_mode, p_var);
    else
    {
        TsAutoStringRef t_string;
        if (!ctxt.ConvertToString(p_value, t_string.Out()))
        {
            ctxt.SetExecStat(ES_ERROR);
            return;
        }
        t_done = TsEnginePutIntoChunk(ctxt, t_string, false, p_mode, p_var);
    }
    if (!t_done)
        ctxt.SetExecStat(ES_ERROR);
}

void TsEngineExecPutIntoVariable(TsExecContext &ctxt, TsExecValue &x_value, uint32_t p_mode, const TsVariableChunkPtr &p_var)
{
    if (p_var.variable == nullptr)
    {
        TsExecTypeRelease(x_value);
        ctxt.SetExecStat(ES_ERROR);
        return;
    }
    if (p_var.chunk == 0)
    {
        p_var.variable->clearuql();
        if (!p_var.variable->give_value(ctxt, x_value, TsEnginePutModeGetStyle(p_mode)))
            ctxt.SetExecStat(ES_ERROR);
        return;
    }

    // A value held as data, or as any value that is data, stays data in a
    // chunk of data; everything else goes in as text.
    bool t_value_is_data = x_value.type == kTsExecValueTypeDataRef ||
                           (x_value.type == kTsExecValueTypeValueRef && TsEngineValueIsData(x_value.valueref_value));
    bool t_as_data = t_value_is_data && TsEngineValueIsData(p_var.mark.text);
    TsValueRef t_converted = nullptr;
    TsExecValueType t_from = x_value.type;
    x_value.type = kTsExecValueTypeNone;
    TsExecTypeConvertAndReleaseAlways(ctxt, t_from, &x_value.valueref_value,
                                      t_as_data ? kTsExecValueTypeDataRef : kTsExecValueTypeStringRef, &t_converted);
    x_value.valueref_value = nullptr;
    if (t_converted == nullptr)
    {
        ctxt.SetExecStat(ES_ERROR);
        return;
    }
    TsEngineExecPutIntoVariable(ctxt, t_converted, p_mode, p_var);
    TsValueRelease(t_converted);
}

void TsEngineExecDeleteVariableChunks(TsExecContext &ctxt, const TsVariableChunkPtr *p_chunks, uindex_t p_count)
{
    for (uindex_t i = 0; i < p_count; i++)
    {
        const TsVariableChunkPtr &t_chunk = p_chunks[i];
        if (t_chunk.variable == nullptr || !t_chunk.variable->deleterange(ctxt, TsEngineMarkedTextGetRange(t_chunk.mark)))
        {
            ctxt.SetExecStat(ES_ERROR);
            return;
        }
    }
}
