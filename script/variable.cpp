// Variables: reading with boxing on demand, writing whole values and
// elements on key paths, appending, replacing and deleting ranges as text or
// data, removal, synchronisation with the process environment, and the
// global variable list.
//
// [SECTION] Creation
// [SECTION] Reading
// [SECTION] Writing without synchronising
// [SECTION] Editing as text or data
// [SECTION] Writing, then synchronising
// [SECTION] Globals

#include "script/variable.h"

#include "script/debugger.h"
#include "script/declarations.h"

#include "script/exec_context.h"
#include "script/globals.h"
#include "script/handler.h"
#include "system/system.h"

#include <cstring>

// [SECTION] Creation

void *TsVariable::operator new(size_t p_size) noexcept
{
    // Because this operator is noexcept, a null return makes the new expression yield null without
    // running the constructor. createwithname relies on that for its out-of-memory check.
    void *t_block;
    return TsMemoryNew(p_size, t_block) ? t_block : nullptr;
}

void TsVariable::operator delete(void *p_block) noexcept
{
    TsMemoryDelete(p_block);
}

// A new variable is unnamed, unlinked, unflagged and holds nothing; the name is filled in by
// createwithname, and the list link and global flags by ensureglobal.
TsVariable::TsVariable() : m_name(nullptr), m_value(), m_next(nullptr), m_flags(0)
{
    m_value.type = kTsExecValueTypeNone;
}

// Releases the variable's own name and value only. The next variable in the list is not touched,
// so whoever deletes a list must read m_next before deleting each element.
TsVariable::~TsVariable()
{
    TsValueRelease(m_name);
    TsExecTypeRelease(m_value);
}

// The name is cloned, so the variable holds its own reference and the caller keeps the one passed
// in. A null name is allowed and gives an anonymous variable. [r_variable] is written only on
// success.
bool TsVariable::createwithname(TsNameRef p_name, TsVariable *&r_variable)
{
    TsVariable *t_variable = new TsVariable;
    if (t_variable == nullptr)
        return false;
    if (p_name != nullptr && !TsNameClone(p_name, t_variable->m_name))
    {
        delete t_variable;
        return false;
    }
    r_variable = t_variable;
    return true;
}

bool TsVariable::create(TsVariable *&r_variable)
{
    return createwithname(nullptr, r_variable);
}

// [SECTION] Reading

TsValueRef TsVariable::getvalueref()
{
    // A variable marked as an unquoted literal reads as its own name. Otherwise the held value is
    // boxed inside m_value itself, so a double stored by setnvalue changes its representation on
    // the first such read. The result is borrowed: the variable keeps ownership, and
    // copyasvalueref adds a reference for callers that need to keep it.
    if (isuql() && m_name != nullptr)
        return m_name;
    return TsExecTypeBoxInPlace(m_value);
}

bool TsVariable::copyasvalueref(TsValueRef &r_value)
{
    r_value = TsValueRetain(getvalueref());
    return true;
}

bool TsVariable::eval(TsExecContext &ctxt, TsValueRef &r_value)
{
    return copyasvalueref(r_value);
}

// Reading an element does not fail for want of one: a variable that holds no array, or an array
// without the path, gives the empty string and true. An empty path reads the whole value.
bool TsVariable::eval(TsExecContext &ctxt, const TsArrayKey *p_path, uindex_t p_count, TsValueRef &r_value)
{
    if (p_count == 0)
        return copyasvalueref(r_value);
    TsValueRef t_element;
    if (isarray() && TsArrayFetchValueOnKeyPath(m_value.arrayref_value, ctxt.GetCaseSensitive(), p_path, p_count, t_element))
        r_value = TsValueRetain(t_element);
    else
        r_value = TsValueRetain(kTsEmptyString);
    return true;
}

// Copies the value in whatever form it is held, without boxing it, so a double comes out as a
// double. The literal flag is not consulted; setuql stores the name as the value too, which keeps
// this read in agreement with getvalueref.
void TsVariable::eval_ctxt(TsExecContext &ctxt, TsExecValue &r_value)
{
    TsExecTypeCopy(m_value, r_value);
}

// The name is stored as the value first and the flag set only when that worked. An anonymous
// variable has nothing to read as and is refused.
bool TsVariable::setuql()
{
    if (m_name == nullptr || !setvalueref(m_name))
        return false;
    m_flags |= kTsVariableFlagUnquotedLiteral;
    return true;
}

// Ends the literal state. The value is cleared only while it is still this variable's own name,
// compared by identity, so any other value stored in the meantime survives.
void TsVariable::clearuqlvalue()
{
    m_flags &= ~kTsVariableFlagUnquotedLiteral;
    if (m_value.type == kTsExecValueTypeNameRef && m_value.nameref_value == m_name)
        clear();
}

// [SECTION] Writing without synchronising

bool TsVariable::setvalueref(TsValueRef p_value)
{
    TsValueRef t_copy;
    // The copy is made before the old value is released. A failure therefore leaves the variable
    // unchanged, and [p_value] may be the very value the variable holds now.
    if (!TsValueCopy(p_value, t_copy))
        return false;
    TsExecTypeRelease(m_value);
    TsExecTypeSetValueRef(m_value, t_copy);
    return true;
}

// The number is kept unboxed, so nothing is allocated and this cannot fail; getvalueref boxes it
// when somebody asks for a value reference.
bool TsVariable::setnvalue(double p_value)
{
    TsExecTypeRelease(m_value);
    m_value.double_value = p_value;
    m_value.type = kTsExecValueTypeDouble;
    return true;
}

bool TsVariable::sets(const char_t *p_chars, uindex_t p_count)
{
    TsStringRef t_string;
    // Made before the old value goes, so [p_chars] may point into the text held now, and a failure
    // leaves that text in place.
    if (!TsStringCreateWithNativeChars(p_chars, p_count, t_string))
        return false;
    TsExecTypeRelease(m_value);
    m_value.stringref_value = t_string;
    m_value.type = kTsExecValueTypeStringRef;
    return true;
}

bool TsVariable::copysvalue(const char_t *p_chars, uindex_t p_count)
{
    return sets(p_chars, p_count);
}

// Makes the value a mutable array: anything else held is dropped, and an
// immutable array is replaced by a mutable copy.
bool TsVariable::ensurearray()
{
    if (isarray())
    {
        // A mutable array is edited in place; only an immutable one costs a copy here.
        if (TsArrayIsMutable(m_value.arrayref_value))
            return true;
        TsArrayRef t_copy;
        if (!TsArrayMutableCopy(m_value.arrayref_value, t_copy))
            return false;
        TsValueRelease(m_value.arrayref_value);
        m_value.arrayref_value = t_copy;
        return true;
    }
    // The new array exists before the old value is dropped, so running out of memory does not lose
    // the value. On success a non-array is gone: storing at key "a" of a variable that holds "xyz"
    // leaves an array with that one element.
    TsArrayRef t_array;
    if (!TsArrayCreateMutable(t_array))
        return false;
    TsExecTypeRelease(m_value);
    m_value.arrayref_value = t_array;
    m_value.type = kTsExecValueTypeArrayRef;
    return true;
}

bool TsVariable::setvalueref(const TsArrayKey *p_path, uindex_t p_count, bool p_case_sensitive, TsValueRef p_value)
{
    if (p_count == 0)
        return setvalueref(p_value);
    // A number or a name is its own copy: it is stored as it is.
    TsValueTypeCode t_code = TsValueGetTypeCode(p_value);
    if (t_code == kTsValueTypeCodeNumber || t_code == kTsValueTypeCodeName)
    {
        if (!ensurearray())
            return false;
        // One key needs no walk through nested arrays, so the value is stored directly.
        if (p_count == 1)
            return TsArrayStoreValueOnKey(m_value.arrayref_value, p_case_sensitive, p_path[0], p_value);
        return TsArrayStoreValueOnKeyPath(m_value.arrayref_value, p_case_sensitive, p_path, p_count, p_value);
    }
    TsAutoValue t_copy;
    // The copy has to come before ensurearray, which may release what the variable holds. When an
    // array is stored into an element of itself, the element receives the contents from before the
    // store. If the copy fails, ensurearray is not reached and the variable is unchanged.
    if (!TsValueCopy(p_value, t_copy.Out()) || !ensurearray())
        return false;
    return TsArrayStoreValueOnKeyPath(m_value.arrayref_value, p_case_sensitive, p_path, p_count, t_copy);
}

// [SECTION] Editing as text or data

// True when [p_value] is a string, or a name, whose text is not all native.
static bool TsVariableValueIsWideText(TsValueRef p_value)
{
    switch (TsValueGetTypeCode(p_value))
    {
    case kTsValueTypeCodeString:
        return !TsStringIsNative(static_cast<TsStringRef>(p_value));
    case kTsValueTypeCodeName:
        return !TsStringIsNative(TsNameGetString(static_cast<TsNameRef>(p_value)));
    // Numbers, arrays and data are not text, so they never count as wide.
    default:
        return false;
    }
}

// Whether the target (the whole value, or the element on the path) can
// take data: anything but text that needs more than native characters.
bool TsVariable::cantakedata(TsExecContext &ctxt, const TsArrayKey *p_path, uindex_t p_count)
{
    if (p_count == 0)
    {
        // An unboxed value such as a double is not text at all, so data can be put to it.
        if (!TsExecTypeIsValueRef(m_value.type))
            return true;
        return !TsVariableValueIsWideText(m_value.valueref_value);
    }
    // Starts as the empty string, so a variable that holds no array is judged as an empty target,
    // which can take data.
    TsValueRef t_element = kTsEmptyString;
    if (isarray())
        TsArrayFetchValueOnKeyPath(m_value.arrayref_value, ctxt.GetCaseSensitive(), p_path, p_count, t_element);
    return !TsVariableValueIsWideText(t_element);
}

// Takes the whole value over as a mutable string (or mutable data): a
// value that has no text, or nothing, gives an empty one with the context's
// status set back to normal.
static bool TsVariableTakeMutableText(TsExecContext &ctxt, TsExecValue &x_value, bool p_as_data, TsValueRef &r_target)
{
    // Ownership moves to the local copy and the variable is emptied at once. From here exactly one
    // holder is responsible for the value, so releasing or converting it below cannot release it a
    // second time through the variable.
    TsExecValue t_value = x_value;
    x_value = TsExecValue();
    x_value.type = kTsExecValueTypeNone;

    // Data that is to be edited as data is copied directly and never passes through a string.
    if (p_as_data && TsExecTypeIsValueRef(t_value.type) &&
        TsValueGetTypeCode(t_value.valueref_value) == kTsValueTypeCodeData)
    {
        TsDataRef t_data = static_cast<TsDataRef>(t_value.valueref_value);
        TsDataRef t_mutable;
        bool t_made = TsDataMutableCopy(t_data, t_mutable);
        TsValueRelease(t_data);
        if (!t_made)
            return false;
        r_target = t_mutable;
        return true;
    }

    TsStringRef t_string = nullptr;
    if (t_value.type != kTsExecValueTypeNone)
    {
        // The conversion uses up t_value whether it succeeds or not, so it must not be released
        // again afterwards.
        TsExecTypeConvertAndReleaseAlways(ctxt, t_value.type, &t_value, kTsExecValueTypeStringRef, &t_string);
        if (ctxt.HasError())
        {
            // A value without a text form, as well as nothing at all, counts as empty from here
            // on. The null string selects the creation of an empty target below, and resetting the
            // status keeps this failure from stopping the script.
            ctxt.SetExecStat(ES_NORMAL);
            t_string = nullptr;
        }
    }
    else
        // Nothing may still hold a reference to null (a declared local's
        // empty start): the edit replaces it, so it goes.
        TsExecTypeRelease(t_value);
    if (p_as_data)
    {
        TsDataRef t_data;
        // Text becomes bytes here; a null string means there was nothing to convert, so empty
        // mutable data is created instead.
        bool t_made = t_string != nullptr ? TsDataConvertStringToData(t_string, t_data) : TsDataCreateMutable(0, t_data);
        TsValueRelease(t_string);
        if (!t_made)
            return false;
        if (!TsDataIsMutable(t_data) && !TsDataMutableCopyAndRelease(t_data, t_data))
        {
            TsValueRelease(t_data);
            return false;
        }
        r_target = t_data;
        return true;
    }
    if (t_string == nullptr)
    {
        // No text to start from, so the edit begins with an empty mutable string.
        if (!TsStringCreateMutable(0, t_string))
            return false;
    }
    else if (!TsStringIsMutable(t_string))
    {
        // An immutable string cannot be edited in place. The copying call takes over the reference
        // on success only, which is why the failure path still releases t_string.
        TsStringRef t_copy;
        if (!TsStringMutableCopyAndRelease(t_string, t_copy))
        {
            TsValueRelease(t_string);
            return false;
        }
        t_string = t_copy;
    }
    r_target = t_string;
    return true;
}

// A mutable text (or data) copy of an element value.
static bool TsVariableCopyMutableText(TsExecContext &ctxt, TsValueRef p_element, bool p_as_data, TsValueRef &r_target)
{
    // The element stays in its array while a separate copy is edited, and edit stores the result
    // back afterwards. An element that cannot be converted fails the edit and leaves the context's
    // status as the conversion set it, whereas a whole value would start again from empty.
    if (p_as_data)
    {
        TsAutoValueRef<__TsData> t_data;
        TsDataRef t_mutable;
        if (!ctxt.ConvertToData(p_element, t_data.Out()) || !TsDataMutableCopy(t_data, t_mutable))
            return false;
        r_target = t_mutable;
        return true;
    }
    TsAutoStringRef t_string;
    TsStringRef t_mutable;
    if (!ctxt.ConvertToString(p_element, t_string.Out()) || !TsStringMutableCopy(t_string, t_mutable))
        return false;
    r_target = t_mutable;
    return true;
}

// Appends, prepends or (with [p_range]) replaces within the target, as
// data when [p_is_data], otherwise as text.
bool TsVariable::edit(TsExecContext &ctxt, TsValueRef p_value, bool p_is_data, const TsArrayKey *p_path, uindex_t p_count,
                      TsVariableSettingStyle p_style, const TsRange *p_range)
{
    TsAutoValue t_target;
    if (p_count == 0)
    {
        // The variable holds nothing from here until the edited text is put back below, so nothing
        // in between may read m_value.
        if (!TsVariableTakeMutableText(ctxt, m_value, p_is_data, t_target.Out()))
            return false;
    }
    else
    {
        // With no array there is no element yet; the edit then starts from the empty string, and
        // the final store creates the array and the element.
        TsValueRef t_element = kTsEmptyString;
        if (isarray())
            TsArrayFetchValueOnKeyPath(m_value.arrayref_value, ctxt.GetCaseSensitive(), p_path, p_count, t_element);
        if (!TsVariableCopyMutableText(ctxt, t_element, p_is_data, t_target.Out()))
            return false;
    }

    bool t_done;
    if (p_is_data)
    {
        TsAutoValueRef<__TsData> t_bytes;
        TsDataRef t_data = static_cast<TsDataRef>(t_target.Get());
        // A range takes precedence over [p_style], which is looked at only without one. The
        // replacement need not have the range's length. The text branch below follows the same
        // rule: with "abcde", offset 1, count 2 and new text "X", the result is "aXde".
        t_done = ctxt.ConvertToData(p_value, t_bytes.Out()) &&
                 (p_range != nullptr ? TsDataReplace(t_data, *p_range, t_bytes)
                  : p_style == kTsVariableSettingStyleBefore ? TsDataPrepend(t_data, t_bytes)
                                                             : TsDataAppend(t_data, t_bytes));
    }
    else
    {
        TsAutoStringRef t_text;
        TsStringRef t_string = static_cast<TsStringRef>(t_target.Get());
        t_done = ctxt.ConvertToString(p_value, t_text.Out()) &&
                 (p_range != nullptr ? TsStringReplace(t_string, *p_range, t_text)
                  : p_style == kTsVariableSettingStyleBefore ? TsStringPrepend(t_string, t_text)
                                                             : TsStringAppend(t_string, t_text));
    }

    if (p_count == 0)
    {
        // The whole value was taken over; put the edited text back even when
        // the edit failed, so that the variable is never left holding nothing.
        TsExecTypeSetValueRef(m_value, t_target.Take());
        return t_done;
    }
    // An element is stored only after a successful edit, so a failed one leaves the array as it
    // was. The store makes its own copy, and t_target releases the edited one on return.
    return t_done && setvalueref(p_path, p_count, ctxt.GetCaseSensitive(), t_target);
}

// Adds before or after the target without synchronising; set and give_value do that once this has
// succeeded. Data is added as data only where the target can take it. Adding data to "abc" turns
// the target into data, while a target with characters outside the native set stays text and the
// data is converted to text instead.
bool TsVariable::modify(TsExecContext &ctxt, TsValueRef p_value, const TsArrayKey *p_path, uindex_t p_count,
                        TsVariableSettingStyle p_style)
{
    bool t_is_data = TsValueGetTypeCode(p_value) == kTsValueTypeCodeData && cantakedata(ctxt, p_path, p_count);
    return edit(ctxt, p_value, t_is_data, p_path, p_count, p_style, nullptr);
}

bool TsVariable::modifytext(TsExecContext &ctxt, const TsStringPiece *p_pieces, uindex_t p_count, TsVariableSettingStyle p_style)
{
    // The edit of the whole value as text (edit above) with the pieces for
    // the value's text.
    TsAutoValue t_target;
    if (!TsVariableTakeMutableText(ctxt, m_value, false, t_target.Out()))
        return false;
    // The pieces go in with a single call, and the mirrors are brought up to date once for all of
    // them rather than once per piece.
    TsStringRef t_string = static_cast<TsStringRef>(t_target.Get());
    bool t_done = p_style == kTsVariableSettingStyleBefore ? TsStringPrependPieces(t_string, p_pieces, p_count)
                                                           : TsStringAppendPieces(t_string, p_pieces, p_count);
    // Put back even when the edit failed, so that the variable is never left
    // holding nothing.
    TsExecTypeSetValueRef(m_value, t_target.Take());
    return t_done && synchronize(ctxt, true);
}

bool TsVariable::modify_ctxt(TsExecContext &ctxt, TsExecValue &x_value, const TsArrayKey *p_path, uindex_t p_count,
                             TsVariableSettingStyle p_style)
{
    // The value is taken from the caller whatever the outcome: [x_value] is left holding nothing
    // even when false is returned, so the caller has nothing to release.
    TsExecValue t_value = x_value;
    x_value = TsExecValue();
    x_value.type = kTsExecValueTypeNone;

    TsAutoValue t_source;
    // Data is handed over as it is, so that modify can still choose to add it as data; the other
    // value types are turned into a string first.
    if (t_value.type == kTsExecValueTypeDataRef)
        t_source.Reset(t_value.dataref_value);
    else
    {
        TsStringRef t_string = nullptr;
        TsExecTypeConvertAndReleaseAlways(ctxt, t_value.type, &t_value, kTsExecValueTypeStringRef, &t_string);
        if (ctxt.HasError())
        {
            // The conversion error is withdrawn and only the false result reports the failure. The
            // variable has not been touched at this point.
            ctxt.SetExecStat(ES_NORMAL);
            return false;
        }
        t_source.Reset(t_string);
    }
    return modify(ctxt, t_source, p_path, p_count, p_style);
}

// Passing the range is what makes edit replace instead of add. As in modify, data is written as
// data only if the target can take it. The mirrors are updated only after a successful edit.
bool TsVariable::replace(TsExecContext &ctxt, TsValueRef p_value, TsRange p_range, const TsArrayKey *p_path, uindex_t p_count)
{
    bool t_is_data = TsValueGetTypeCode(p_value) == kTsValueTypeCodeData && cantakedata(ctxt, p_path, p_count);
    return edit(ctxt, p_value, t_is_data, p_path, p_count, kTsVariableSettingStyleReplace, &p_range) && synchronize(ctxt, true);
}

// Deleting is a replacement of the range by nothing: offset 1, count 2 of "abcde" leaves "ade".
// The target's own kind decides between text and data, so cutting bytes out of data leaves data
// and not text.
bool TsVariable::deleterange(TsExecContext &ctxt, TsRange p_range, const TsArrayKey *p_path, uindex_t p_count)
{
    bool t_is_data;
    // Data can be held under its own type or as a general value reference, so both forms are
    // tested.
    if (p_count == 0)
        t_is_data = m_value.type == kTsExecValueTypeDataRef ||
                    (m_value.type == kTsExecValueTypeValueRef &&
                     TsValueGetTypeCode(m_value.valueref_value) == kTsValueTypeCodeData);
    else
    {
        TsValueRef t_element = kTsEmptyString;
        if (isarray())
            TsArrayFetchValueOnKeyPath(m_value.arrayref_value, ctxt.GetCaseSensitive(), p_path, p_count, t_element);
        t_is_data = TsValueGetTypeCode(t_element) == kTsValueTypeCodeData;
    }
    TsValueRef t_empty = t_is_data ? static_cast<TsValueRef>(kTsEmptyData) : static_cast<TsValueRef>(kTsEmptyString);
    return edit(ctxt, t_empty, t_is_data, p_path, p_count, kTsVariableSettingStyleReplace, &p_range) && synchronize(ctxt, true);
}

// [SECTION] Writing, then synchronising

bool TsVariable::set(TsExecContext &ctxt, TsValueRef p_value, TsVariableSettingStyle p_style)
{
    // The cast selects the overload that takes array keys; a bare null pointer would fit the one
    // that takes names equally well.
    return set(ctxt, p_value, static_cast<const TsArrayKey *>(nullptr), 0, p_style);
}

// Replacing stores a copy of the value, while the before and after styles edit what is there. A
// failure of either skips the synchronising, so the environment, message box and watches are not
// told of a write that did not happen.
bool TsVariable::set(TsExecContext &ctxt, TsValueRef p_value, const TsArrayKey *p_path, uindex_t p_count,
                     TsVariableSettingStyle p_style)
{
    bool t_done = p_style == kTsVariableSettingStyleReplace
                      ? setvalueref(p_path, p_count, ctxt.GetCaseSensitive(), p_value)
                      : modify(ctxt, p_value, p_path, p_count, p_style);
    return t_done && synchronize(ctxt, true);
}

bool TsVariable::setelement(TsExecContext &ctxt, TsValueRef p_value, TsArrayKey p_key, TsVariableSettingStyle p_style)
{
    // A shortcut for numbers and names, which need no copy, going into an array that can be
    // changed in place. Anything else takes the general route through set with the key as a path
    // of length one, which also makes the array when there is none.
    if (p_style == kTsVariableSettingStyleReplace && isarray() && TsArrayIsMutable(m_value.arrayref_value))
    {
        TsValueTypeCode t_code = TsValueGetTypeCode(p_value);
        if (t_code == kTsValueTypeCodeNumber || t_code == kTsValueTypeCodeName)
            return TsArrayStoreValueOnKey(m_value.arrayref_value, ctxt.GetCaseSensitive(), p_key, p_value) &&
                   synchronize(ctxt, true);
    }
    return set(ctxt, p_value, &p_key, 1, p_style);
}

bool TsVariable::give_value(TsExecContext &ctxt, TsExecValue &x_value, const TsArrayKey *p_path, uindex_t p_count,
                            TsVariableSettingStyle p_style)
{
    // modify_ctxt empties [x_value] itself, so it must still be intact when it is passed on here.
    if (p_style != kTsVariableSettingStyleReplace)
        return modify_ctxt(ctxt, x_value, p_path, p_count, p_style) && synchronize(ctxt, true);

    // As in modify_ctxt, the value now belongs to this method, and each way out below must either
    // store it or release it.
    TsExecValue t_value = x_value;
    x_value = TsExecValue();
    x_value.type = kTsExecValueTypeNone;

    bool t_done;
    if (p_count == 0 && !TsExecTypeIsValueRef(t_value.type))
    {
        // Unboxed values are stored as they are.
        TsExecTypeRelease(m_value);
        m_value = t_value;
        t_done = true;
    }
    else if (p_count == 0)
    {
        // setvalueref stores its own copy, so the value that was handed over is released whether
        // or not that worked.
        t_done = setvalueref(t_value.valueref_value);
        TsExecTypeRelease(t_value);
    }
    else
    {
        TsValueRef t_ref = nullptr;
        // Array elements are held as value references, so an unboxed value such as a double is
        // boxed first. The conversion uses up t_value even on an error, and unlike modify_ctxt
        // this leaves the error in the context.
        TsExecTypeConvertAndReleaseAlways(ctxt, t_value.type, &t_value, kTsExecValueTypeValueRef, &t_ref);
        if (ctxt.HasError())
            return false;
        t_done = setvalueref(p_path, p_count, ctxt.GetCaseSensitive(), t_ref);
        TsValueRelease(t_ref);
    }
    return t_done && synchronize(ctxt, true);
}

// True for a "$" name whose next character is neither a digit nor "#": only
// those mirror a process environment variable ("$1" and "$#" never do).
static bool TsVariableNameIsEnvironment(TsNameRef p_name)
{
    TsStringRef t_string = TsNameGetString(p_name);
    // A lone "$" is too short to name anything; the length test also makes sure that index 1
    // exists for the read below.
    if (TsStringGetLength(t_string) < 2 || TsStringGetCharAtIndex(t_string, 0) != '$')
        return false;
    unichar_t t_next = TsStringGetCharAtIndex(t_string, 1);
    return !(t_next >= '0' && t_next <= '9') && t_next != '#';
}

// The name without its leading "$".
static bool TsVariableCopyEnvironmentName(TsNameRef p_name, TsStringRef &r_name)
{
    TsStringRef t_string = TsNameGetString(p_name);
    // For "$HOME" the range is offset 1, count 4, which gives "HOME".
    return TsStringCopySubstring(t_string, TsRangeMake(1, TsStringGetLength(t_string) - 1), r_name);
}

// The same reads and changes along a path of names.

bool TsVariable::eval(TsExecContext &ctxt, const TsNameRef *p_path, uindex_t p_count, TsValueRef &r_value)
{
    // The names are turned into array keys that live as long as t_keys, and the key version does
    // the work. Null keys mean that the conversion failed, and the read then fails without writing
    // [r_value].
    TsArrayNameKeys t_keys(p_path, p_count);
    return t_keys.keys() != nullptr && eval(ctxt, t_keys.keys(), p_count, r_value);
}

bool TsVariable::set(TsExecContext &ctxt, TsValueRef p_value, const TsNameRef *p_path, uindex_t p_count,
                     TsVariableSettingStyle p_style)
{
    TsArrayNameKeys t_keys(p_path, p_count);
    return t_keys.keys() != nullptr && set(ctxt, p_value, t_keys.keys(), p_count, p_style);
}

bool TsVariable::give_value(TsExecContext &ctxt, TsExecValue &x_value, const TsNameRef *p_path, uindex_t p_count,
                            TsVariableSettingStyle p_style)
{
    TsArrayNameKeys t_keys(p_path, p_count);
    if (t_keys.keys() == nullptr)
    {
        // The value is used up even when the keys cannot be made, which keeps the ownership rule
        // of the key version.
        TsExecTypeRelease(x_value);
        return false;
    }
    return give_value(ctxt, x_value, t_keys.keys(), p_count, p_style);
}

bool TsVariable::deleterange(TsExecContext &ctxt, TsRange p_range, const TsNameRef *p_path, uindex_t p_count)
{
    TsArrayNameKeys t_keys(p_path, p_count);
    return t_keys.keys() != nullptr && deleterange(ctxt, p_range, t_keys.keys(), p_count);
}

bool TsVariable::remove(TsExecContext &ctxt, const TsNameRef *p_path, uindex_t p_count)
{
    TsArrayNameKeys t_keys(p_path, p_count);
    return t_keys.keys() == nullptr || remove(ctxt, t_keys.keys(), p_count);
}

bool TsVariable::remove(TsExecContext &ctxt, const TsArrayKey *p_path, uindex_t p_count)
{
    if (p_count == 0)
    {
        clear();
        TsAutoStringRef t_name;
        // The flag alone is not enough: ensureglobal sets it for every "$" name, including "$1",
        // which has no counterpart in the process environment.
        if (isenvironment() && TsVariableNameIsEnvironment(m_name) && TsVariableCopyEnvironmentName(m_name, t_name.Out()))
            TsS_unsetenv(t_name);
        return true;
    }
    // The array test has to come first, because ensurearray alone would replace a string or number
    // by an empty array. An element of something that is not an array is already absent, so that
    // case counts as success.
    if (isarray() && ensurearray())
        return TsArrayRemoveValueOnKeyPath(m_value.arrayref_value, ctxt.GetCaseSensitive(), p_path, p_count);
    return true;
}

// Whether [p_watch] applies to [p_variable] changed in [ctxt].
static bool TsVariableWatchApplies(const TsWatchedVar &p_watch, TsExecContext &ctxt, const TsVariable *p_variable)
{
    // A null object or handler in the watch means that it is not limited to one. Handler and
    // variable names are compared without regard to case.
    if (p_watch.object != nullptr && p_watch.object != ctxt.GetObject())
        return false;
    if (p_watch.handler != nullptr &&
        (ctxt.GetHandler() == nullptr ||
         !TsNameIsEqualTo(p_watch.handler, ctxt.GetHandler()->getname(), kTsUnicodeCompareOptionCaseless)))
        return false;
    if (!TsNameIsEqualTo(p_watch.variable, p_variable->getname(), kTsUnicodeCompareOptionCaseless))
        return false;
    // A watch limited to neither an object nor a handler is meant for globals, so a local of the
    // same name does not set it off.
    return p_watch.object != nullptr || p_watch.handler != nullptr || p_variable->isglobal();
}

// The environment, the message box and the debugger's watches are kept in
// step with the new value.
bool TsVariable::synchronizemirrors(TsExecContext &ctxt, bool p_notify)
{
    if (isenvironment() && TsVariableNameIsEnvironment(m_name))
    {
        TsAutoStringRef t_name, t_value;
        // Should the value have no string form, the process environment keeps its previous
        // setting.
        if (ctxt.ConvertToString(getvalueref(), t_value.Out()) && TsVariableCopyEnvironmentName(m_name, t_name.Out()))
            TsS_setenv(t_name, t_value);
    }
    if (ismessagebox())
    {
        TsAutoStringRef t_text;
        if (ctxt.ConvertToString(getvalueref(), t_text.Out()))
            TsB_setmsg(ctxt, t_text);
    }
    // [p_notify] governs the watches only; the environment and the message box above are updated
    // regardless.
    if (!p_notify || Tsnwatchedvars == 0)
        return true;
    for (uint16_t i = 0; i < Tsnwatchedvars; i++)
    {
        const TsWatchedVar &t_watch = Tswatchedvars[i];
        if (!TsVariableWatchApplies(t_watch, ctxt, this))
            continue;
        // A watch without a condition always tells. One with a condition needs a running handler
        // to evaluate it, and without one it stays silent.
        bool t_tell = TsStringIsEmpty(t_watch.condition);
        if (!t_tell && ctxt.GetHandler() != nullptr)
        {
            // The condition is evaluated by the running handler; only a true
            // answer tells the debugger.
            TsExecContext t_eval(ctxt);
            TsAutoValue t_result;
            TsAutoValueRef<__TsBoolean> t_boolean;
            // A condition that fails to parse or evaluate records nothing.
            Tserrorlock++;
            t_tell = ctxt.GetHandler()->eval(t_eval, t_watch.condition, t_result.Out()) &&
                     t_eval.ConvertToBoolean(t_result, t_boolean.Out()) && t_boolean.Get() == kTsTrue;
            Tserrorlock--;
        }
        if (t_tell)
            TsB_setvalue(ctxt, getvalueref(), m_name);
        // The first watch that applies settles the matter, even if its condition was false; later
        // watches on the same variable are not tried, so one change is reported at most once.
        break;
    }
    return true;
}

// [SECTION] Globals

// The globals again, by position, with an index of their names, so that
// finding one costs the same however many a script declares. Only
// ensureglobal links globals into Tsglobals, and the list is deleted only
// whole (at shut-down): an empty list means the table is forgotten too.
static TsVariable **s_global_table = nullptr;
// Also the position that the next global will get.
static uint32_t s_global_count = 0;
static uint32_t s_global_capacity = 0;
// Gives a global's position in s_global_table by its name.
static TsScriptNameIndex s_global_names;

static void TsVariableForgetGlobalTable()
{
    // Frees only the array of pointers. The variables belong to the Tsglobals list and are already
    // gone when this is called.
    TsMemoryDeleteArray(s_global_table);
    s_global_table = nullptr;
    s_global_count = 0;
    s_global_capacity = 0;
    s_global_names.clear();
}

TsVariable *TsVariable::lookupglobal(TsNameRef p_name)
{
    // Once the list has been deleted, the pointers in the table are dangling, so this test must
    // come before the table is used.
    if (Tsglobals == nullptr)
    {
        TsVariableForgetGlobalTable();
        return nullptr;
    }
    uint32_t t_position = s_global_names.find(p_name);
    // Both checks are needed. If ensureglobal stores a name but then cannot extend the table, the
    // index keeps a position that holds no such global: at first it lies past the end, and later
    // another global may occupy it, which only the name comparison notices.
    if (t_position < s_global_count &&
        TsNameIsEqualTo(s_global_table[t_position]->m_name, p_name, kTsUnicodeCompareOptionCaseless))
        return s_global_table[t_position];
    return nullptr;
}

TsVariable *TsVariable::lookupglobal_cstring(const char *p_text)
{
    // Looks for an existing name and does not make one. A global's name exists as long as the
    // global does, so null here means that there is no such global.
    TsNameRef t_name = TsNameLookupWithCString(p_text, kTsUnicodeCompareOptionCaseless);
    return t_name != nullptr ? lookupglobal(t_name) : nullptr;
}

bool TsVariable::ensureglobal(TsNameRef p_name, TsVariable *&r_variable, TsStringRef p_environment_value)
{
    // This lookup also forgets a stale table when the list is empty, so the position taken below
    // starts again at 0. An existing global is returned as it is and [p_environment_value] is then
    // ignored.
    TsVariable *t_variable = lookupglobal(p_name);
    if (t_variable != nullptr)
    {
        r_variable = t_variable;
        return true;
    }
    if (!createwithname(p_name, t_variable))
        return false;
    // Taken before the append so that the name index and the table agree: with three globals
    // present, the new one is stored under 3 and lands in slot 3.
    uint32_t t_position = s_global_count;
    if (!s_global_names.store(p_name, t_position) ||
        !TsScriptArrayAppend(s_global_table, s_global_count, s_global_capacity, t_variable))
    {
        // Not yet linked into Tsglobals, so it can be deleted without leaving a dangling pointer
        // in the list.
        delete t_variable;
        return false;
    }

    TsStringRef t_string = TsNameGetString(p_name);
    if (TsStringGetLength(t_string) > 0 && TsStringGetCharAtIndex(t_string, 0) == '$')
    {
        TsAutoStringRef t_name, t_value;
        // A value supplied by the caller wins over the process environment. Both are stored with
        // setvalueref, which does not synchronise, so reading a variable in does not write it
        // straight back out.
        if (p_environment_value != nullptr)
            t_variable->setvalueref(p_environment_value);
        else if (TsVariableCopyEnvironmentName(p_name, t_name.Out()) && TsS_getenv(t_name, t_value.Out()))
            t_variable->setvalueref(t_value);
        t_variable->m_flags |= kTsVariableFlagEnvironment;
    }
    t_variable->m_flags |= kTsVariableFlagGlobal;
    // Linked at the head and only after everything that can fail, so the list runs from newest to
    // oldest while the table keeps the order of creation.
    t_variable->m_next = Tsglobals;
    Tsglobals = t_variable;
    r_variable = t_variable;
    return true;
}

void TsScriptResultSetFromSystem()
{
    const char *t_text = TsS_takeresulttext();
    // Null means that there is no text to pass on, and the result keeps its value; an empty text,
    // by contrast, clears it.
    if (t_text == nullptr || Tsresult == nullptr)
        return;
    if (*t_text == '\0')
        Tsresult->clear();
    else
        Tsresult->sets(reinterpret_cast<const char_t *>(t_text), uindex_t(strlen(t_text)));
}
