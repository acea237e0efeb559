// Stacks a value names: the home stack, stacks read from stack-file data a
// value holds (through the dispatcher's reader over a memory file), and the
// by-value lookups by id, by name and as a whole object reference.

#include "interface/exec_interface_resolvers.h"

#include "objects/stack.h"
#include "script/error_codes.h"
#include "script/number_format.h"
#include "script/hooks.h"
#include "startup/dispatch.h"
#include "system/system.h"

#include <cstring>

namespace
{
// The text every legacy stack file carries in its header.
const char kLegacyHeader[] = "# Tessarin ";

// Null both when there is no default object and when the stack it gives is not a stack, so callers
// test a single value.
TsStack *DefaultStack()
{
    return Tsdefaultstackptr != nullptr ? TsStackFromObject(Tsdefaultstackptr->getstack()) : nullptr;
}

// The stack with the id or the name [p_text] seen from the default stack.
TsObject *StackByIdOrName(TsStringRef p_text)
{
    TsStack *t_default = DefaultStack();
    if (t_default == nullptr)
        return nullptr;
    int32_t t_id = 0;
    // A number is tried as an id first. The sign check comes before the cast, which would turn -1
    // into 4294967295. A number that matches no id still falls through to the name search, so "12"
    // can find a stack of that name when none has id 12.
    if (TsU_stoi4(p_text, t_id) && t_id >= 0)
        if (TsStack *t_stack = t_default->findstackid(uint32_t(t_id)))
            return t_stack;
    return t_default->findstackname_string(p_text);
}
} // namespace

bool TsInterfaceIsBinaryStack(TsStringRef p_text)
{
    // The two forms of stack file: the current one by its magic, the legacy
    // one by its header text.
    if (TsStringGetLength(p_text) >= 9 && TsStringBeginsWithCString(p_text, "ZOTH", kTsUnicodeCompareOptionExact))
        return true;
    TsAutoStringRef t_header;
    uindex_t t_offset = 0;
    // The legacy header counts wherever it stands in the text, not just at the start. If the
    // header string can't be created, the answer is false and the search is skipped.
    return TsStringCreateWithCString(kLegacyHeader, t_header.Out()) &&
           TsStringFirstIndexOf(p_text, t_header.Get(), 0, kTsUnicodeCompareOptionExact, t_offset);
}

// Three outcomes: null with r_failed false means the text is not stack data, so a caller may try
// other readings; null with r_failed true means it is stack data that gave no stack; otherwise the
// stack is returned and r_failed is false.
TsObject *TsInterfaceTryToEvalBinaryStack(TsExecContext &ctxt, TsStringRef p_text, bool &r_failed)
{
    r_failed = false;
    if (!TsInterfaceIsBinaryStack(p_text))
        return nullptr;
    // Set ahead of the work so that the early returns below already report failure; the last
    // assignment replaces it once reading has been tried.
    r_failed = true;
    if (Tsdispatcher == nullptr)
        return nullptr;
    char_t *t_bytes = nullptr;
    uindex_t t_count = 0;
    if (!TsStringConvertToNative(p_text, t_bytes, t_count))
        return nullptr;
    TsObject *t_stack = nullptr;
    if (uint64_t(t_count) <= UINT32_MAX)
    {
        TsSystemFileHandle *t_stream = TsS_fakeopen(t_bytes, uint32_t(t_count));
        if (t_stream != nullptr)
        {
            // Whatever a failed read left in t_stack is dropped, so it can't be returned as a
            // loaded stack.
            if (Tsdispatcher->readfile(nullptr, nullptr, t_stream, t_stack) != IO_NORMAL)
                t_stack = nullptr;
            TsS_close(t_stream);
        }
    }
    // Freed only after the stream over these bytes is closed.
    TsMemoryDeleteArray(t_bytes);
    r_failed = t_stack == nullptr;
    return t_stack;
}

void TsInterfaceEvalHomeStackAsObject(TsExecContext &ctxt, TsObjectPtr &r_object)
{
    TsObject *t_home = Tsdispatcher != nullptr ? Tsdispatcher->gethome() : nullptr;
    if (t_home == nullptr)
    {
        ctxt.LegacyThrow(kTsExecErrorNoObject);
        return;
    }
    r_object = {t_home, 0};
}

// Unlike the variant above, a missing home stack raises no error here: the object is simply null.
void TsInterfaceEvalHomeStackAsOptionalObject(TsExecContext &ctxt, TsObjectPtr &r_object)
{
    ctxt.SetTheResultToEmpty();
    r_object = {Tsdispatcher != nullptr ? Tsdispatcher->gethome() : nullptr, 0};
}

void TsInterfaceEvalBinaryStackAsObject(TsExecContext &ctxt, TsStringRef p_text, TsObjectPtr &r_object)
{
    bool t_failed = false;
    TsObject *t_stack = TsInterfaceTryToEvalBinaryStack(ctxt, p_text, t_failed);
    // t_failed is not consulted, because text that is not stack data and data that can't be read
    // raise the same error.
    if (t_stack == nullptr)
    {
        ctxt.LegacyThrow(kTsExecErrorNoStack);
        return;
    }
    r_object = {t_stack, 0};
}

void TsInterfaceEvalStackByValue(TsExecContext &ctxt, TsValueRef p_value, TsObjectPtr &r_object)
{
    TsAutoStringRef t_text;
    if (!ctxt.ConvertToString(p_value, t_text.Out()))
    {
        ctxt.LegacyThrow(kTsExecErrorNoStack);
        return;
    }
    // Text recognised as stack data is settled here: if it can't be read, the error is raised and
    // no id, name or reference lookup follows.
    if (TsInterfaceIsBinaryStack(t_text.Get()))
    {
        TsInterfaceEvalBinaryStackAsObject(ctxt, t_text.Get(), r_object);
        return;
    }
    if (TsObject *t_stack = StackByIdOrName(t_text.Get()))
    {
        r_object = {t_stack, 0};
        return;
    }
    TsObject *t_object = nullptr;
    uint32_t t_part = 0;
    if (!TsScriptChunkResolveText(ctxt, t_text.Get(), t_object, t_part))
    {
        ctxt.LegacyThrow(kTsExecErrorValueNoObject, t_text.Get());
        return;
    }
    r_object = {t_object, t_part};
}

// Tries the same readings in the same order as the by-value lookup above, but reports problems
// through the result and a null object instead of throwing.
void TsInterfaceEvalOptionalStackOrCardByValue(TsExecContext &ctxt, TsValueRef p_value, TsObjectPtr &r_object)
{
    ctxt.SetTheResultToEmpty();
    r_object = {nullptr, 0};
    TsAutoStringRef t_text;
    if (!ctxt.ConvertToString(p_value, t_text.Out()))
        return;
    bool t_failed = false;
    if (TsObject *t_stack = TsInterfaceTryToEvalBinaryStack(ctxt, t_text.Get(), t_failed))
    {
        r_object.object = t_stack;
        return;
    }
    // Stops unreadable stack data from being looked up as a name.
    if (t_failed)
    {
        ctxt.SetTheResultToStaticCString("can't build stack from string");
        return;
    }
    if (TsObject *t_stack = StackByIdOrName(t_text.Get()))
    {
        r_object.object = t_stack;
        return;
    }
    TsObject *t_object = nullptr;
    uint32_t t_part = 0;
    bool t_parse_failed = false;
    if (TsScriptChunkResolveValue(ctxt, t_text.Get(), false, t_object, t_part, t_parse_failed))
    {
        r_object = {t_object, t_part};
        return;
    }
    // A reference that fails without a parse failure leaves the result empty, and the null object
    // is the sole sign.
    if (t_parse_failed)
        ctxt.SetTheResultToStaticCString("no such card");
}
