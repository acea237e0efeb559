// Variable references: finding the variable meant, turning subscripts into
// a key path (an array subscript holding a sequence gives one key per
// element), and reading and writing through the result.
//
// References to a handler's locals and parameters are made by the handler
// and find the variables of its run in progress; references to the
// script-locals of a behaviour arrive with behaviours.

#include "script/varref.h"

#include "script/parent_script.h"

#include "script/container.h"
#include "script/error_codes.h"
#include "script/errors.h"
#include "script/exec_context.h"
#include "script/globals.h"
#include "script/handler.h"

// Finds the variable a script reference means, turns its subscripts into a path of keys, and runs
// one read or write through the result. Parsing fills the subscripts through parsearray and
// addsubscript; at run time fetchvar gives the root variable and resolvepath evaluates the
// subscripts into a TsVarrefPath on the stack. Plain references skip all that and go straight to
// the variable, while a parameter without subscripts works through its live container, borrowed by
// resolveplace. Number reads and one-subscript elements have shorter ways that answer false, or
// "other", when the general way must decide. The subscript count in m_flags says which member of
// the subscript union is live, so both must change together.
TsVarref::TsVarref(TsVariable *p_variable) : m_variable(p_variable), m_handler(nullptr), m_subscript(nullptr), m_flags(0)
{
    // Callers test this form and then cast the expression to TsVarref without a virtual check, so
    // it must be set on TsVarref objects alone.
    m_number_form = kTsExpressionNumberFormVarref;
}

// The index fills the low 16 bits and the parameter mark is bit 24, so parameter 2 gives flags
// 0x01000002 and local 2 gives 0x00000002. The subscript count bits start at zero.
TsVarref::TsVarref(TsHandler *p_handler, uint16_t p_index, bool p_is_parameter)
    : m_variable(nullptr), m_handler(p_handler), m_subscript(nullptr),
      m_flags(p_index | (p_is_parameter ? static_cast<uint32_t>(kTsVarrefParameter) : 0u))
{
    m_number_form = kTsExpressionNumberFormVarref;
}

// The new reference only borrows this variable, which therefore has to outlive it.
TsVarref *TsVariable::newvarref()
{
    return new TsVarref(this);
}

// Only the subscripts are owned; the variable and the handler are borrowed. The count picks the
// union member to free, and with no subscripts there is nothing to free.
TsVarref::~TsVarref()
{
    uindex_t t_count = getsubscriptcount();
    if (t_count == 1)
        delete m_subscript;
    else if (t_count > 1)
    {
        for (uindex_t i = 0; i < t_count; i++)
            delete m_subscripts[i];
        TsMemoryDeleteArray(m_subscripts);
    }
}

// With one subscript the union holds the expression itself, so the index is ignored; indexing
// there would treat the expression as an array of pointers.
TsExpression *TsVarref::getsubscript(uindex_t p_index) const
{
    return getsubscriptcount() == 1 ? m_subscript : m_subscripts[p_index];
}

// Takes over the subscript on every path: it is either stored or destroyed, so a caller must not
// delete it after a failure.
bool TsVarref::addsubscript(TsScriptPoint &sp, TsExpression *p_subscript)
{
    uindex_t t_count = getsubscriptcount();
    // The count has eight bits. A 256th subscript would give 256 << 16, which is bit 24, and so
    // turn the reference into a parameter.
    if (t_count >= kTsVarrefMaxSubscripts)
    {
        Tsperror->add(kTsParseErrorTooManySubscripts, sp);
        delete p_subscript;
        return false;
    }
    if (t_count == 0)
        m_subscript = p_subscript;
    else
    {
        // The second subscript turns the single one into an array.
        TsExpression **t_array = t_count == 1 ? nullptr : m_subscripts;
        uindex_t t_size = t_count == 1 ? 0 : t_count;
        // For a second subscript the array starts as null with size 0, so a fresh one of two
        // entries is made and the single expression pointer is never resized as if it were an
        // array.
        if (!TsMemoryResizeArray(t_count + 1, t_array, t_size))
        {
            delete p_subscript;
            return false;
        }
        // The first subscript must be copied out before m_subscripts is assigned, since both share
        // the same storage.
        if (t_count == 1)
            t_array[0] = m_subscript;
        t_array[t_count] = p_subscript;
        m_subscripts = t_array;
    }
    // Only the count bits change, for example from 0x00010000 to 0x00020000, and the index and
    // parameter bits stay. This comes after the store, so the failing returns above leave the old
    // count.
    m_flags = (m_flags & ~kTsVarrefSubscriptCountMask) | ((t_count + 1) << kTsVarrefSubscriptCountShift);
    return true;
}

// Loops until something other than a left bracket follows, so a name with no subscripts succeeds
// too. On a failure the subscripts stored so far stay with the reference and go when it is
// destroyed.
bool TsVarref::parsearray(TsScriptPoint &sp)
{
    for (;;)
    {
        Char_class t_class;
        Parse_status t_status = sp.next(t_class);
        if (t_status == kParseStatusEndOfLine || t_status == kParseStatusEndOfFile)
            return true;
        if (t_status != kParseStatusNormal)
            return false;
        if (t_class != kCharClassLeftBracket)
        {
            // The token belongs to whatever follows the reference, so it is put back for the next
            // reader.
            sp.backup();
            return true;
        }
        // Tested before the expression is parsed, so that the limit is reported without reading
        // the subscript too many.
        if (getsubscriptcount() >= kTsVarrefMaxSubscripts)
        {
            Tsperror->add(kTsParseErrorTooManySubscripts, sp);
            return false;
        }
        TsExpression *t_subscript = nullptr;
        if (sp.parseexp(false, true, t_subscript) != kParseStatusNormal)
        {
            delete t_subscript;
            Tsperror->add(kTsParseErrorTooManySubscripts, sp);
            return false;
        }
        if (sp.next(t_class) != kParseStatusNormal || t_class != kCharClassRightBracket)
        {
            delete t_subscript;
            Tsperror->add(kTsParseErrorBadSubscriptEnd, sp);
            return false;
        }
        // No delete here: addsubscript has already destroyed the subscript when it fails.
        if (!addsubscript(sp, t_subscript))
            return false;
    }
}

// The container comes from the handler's run in progress, so it is looked up anew at each use and
// is not kept in the reference.
TsContainer *TsVarref::fetchparam() const
{
    if (m_variable != nullptr || m_handler == nullptr || (m_flags & kTsVarrefParameter) == 0)
        return nullptr;
    return m_handler->getcontainer(static_cast<uint16_t>(m_flags & kTsVarrefIndexMask), true);
}

TsVariable *TsVarref::fetchothervar(TsExecContext &ctxt) const
{
    // A behaviour's handler reads the running object's copy of the script-local; the index bits
    // then hold the script-local's index. Without a parent script in the context, or without a
    // copy, the fixed variable below is used.
    if (m_variable != nullptr && (m_flags & kTsVarrefBehaviourLocal) != 0 && ctxt.GetParentScript() != nullptr)
    {
        TsVariable *t_copy = ctxt.GetParentScript()->GetVariable(m_flags & kTsVarrefIndexMask);
        if (t_copy != nullptr)
            return t_copy;
    }
    if (m_variable != nullptr || m_handler == nullptr)
        return m_variable;
    if ((m_flags & kTsVarrefParameter) == 0)
        return m_handler->getvar(static_cast<uint16_t>(m_flags & kTsVarrefIndexMask), false);
    // Only the container's root variable is given. When the parameter stands for an element, its
    // path is lost here, so callers must get it from fetchparam as resolvepath does.
    TsContainer *t_container = fetchparam();
    return t_container != nullptr ? t_container->getvariable() : nullptr;
}

// The keys of a path being resolved, on the stack while there are few;
// each name among them holds one reference.
struct TsVarrefPath
{
    static constexpr uindex_t kInline = 4;
    TsArrayKey inline_keys[kInline];
    // Points into this same object until the path outgrows the inline slots. A copied path would
    // point at the other's slots and release the same keys twice, hence the deleted copies.
    TsArrayKey *keys = inline_keys;
    uindex_t count = 0;
    uindex_t size = kInline;

    TsVarrefPath() = default;
    TsVarrefPath(const TsVarrefPath &) = delete;
    TsVarrefPath &operator=(const TsVarrefPath &) = delete;
    // Gives back the references the keys still hold.
    ~TsVarrefPath()
    {
        // Covers just the first count entries. A caller that hands the references on sets count to
        // 0 first, and an array from the heap is still freed.
        for (uindex_t i = 0; i < count; i++)
            TsArrayKeyRelease(keys[i]);
        if (keys != inline_keys)
            TsMemoryDeleteArray(keys);
    }

    // Appends [p_key] with a new reference.
    bool append(TsArrayKey p_key)
    {
        // The fifth key moves the path from the 4 inline slots to an array of 8, the ninth to 16.
        // The references move with the keys, so they are neither retained nor released, and a
        // failed allocation leaves the path as it was.
        if (count == size)
        {
            TsArrayKey *t_keys;
            if (!TsMemoryNewArray(size * 2, t_keys))
                return false;
            for (uindex_t i = 0; i < count; i++)
                t_keys[i] = keys[i];
            if (keys != inline_keys)
                TsMemoryDeleteArray(keys);
            keys = t_keys;
            size *= 2;
        }
        keys[count++] = TsArrayKeyRetain(p_key);
        return true;
    }
};

// Appends the key [p_value] gives; false when it gives none or it cannot be held.
static bool TsVarrefAppendValueKey(TsExecContext &ctxt, TsValueRef p_value, TsVarrefPath &x_path)
{
    TsArrayKey t_key;
    if (!ctxt.ConvertToArrayKey(p_value, t_key))
        return false;
    bool t_appended = x_path.append(t_key);
    // append took its own reference, so the one from the conversion is given back whether or not
    // the append worked.
    TsArrayKeyRelease(t_key);
    return t_appended;
}

// Adds the keys one subscript value gives: its name, or for an array whose
// keys are 1 to n its elements' names in order. False records kTsExecErrorBadSubscript.
static bool TsVarrefAddKeys(TsExecContext &ctxt, TsValueRef p_value, TsVarrefPath &x_path)
{
    TsAutoValueRef<__TsArray> t_array;
    // A number is never an array: it gives its name.
    if (TsValueGetTypeCode(p_value) == kTsValueTypeCodeNumber || !ctxt.ConvertToArray(p_value, t_array.Out(), false) ||
        TsArrayIsEmpty(t_array))
    {
        if (!TsVarrefAppendValueKey(ctxt, p_value, x_path))
        {
            ctxt.LegacyThrow(kTsExecErrorBadSubscript);
            return false;
        }
        return true;
    }
    // An array with the keys 1, 2, 3 passes; one with the keys 1 and 3, or with a word as a key,
    // has no order to take the path from and is refused.
    if (!TsArrayIsSequence(t_array))
    {
        ctxt.LegacyThrow(kTsExecErrorBadSubscript);
        return false;
    }
    // A sequence holding "x" and "y" adds the keys x and y, so a[that] names the same element as
    // a["x"]["y"]. If an element fails midway, the keys already added stay in the path and its
    // destructor releases them.
    uindex_t t_elements = TsArrayGetCount(t_array);
    for (uindex_t i = 1; i <= t_elements; i++)
    {
        TsValueRef t_element;
        if (!TsArrayFetchValueAtIndex(t_array, index_t(i), t_element) ||
            !TsVarrefAppendValueKey(ctxt, t_element, x_path))
        {
            ctxt.LegacyThrow(kTsExecErrorBadSubscript);
            return false;
        }
    }
    return true;
}

// The commonest element, a handler local's with one subscript held in a
// variable as a whole number (tA[i]), found without the general evaluation:
// the same variable and the same key (holding its reference), or the same
// failure.
inline __attribute__((always_inline)) TsVarrefElementFound TsVarref::resolvelocalelement(TsExecContext &ctxt,
                                                                                        TsVariable *&r_variable,
                                                                                        TsArrayKey &r_key)
{
    // The masked flags must equal 0x00010000: one subscript and no parameter mark. A context
    // already in error also goes the general way, which then stops on it.
    if (m_handler == nullptr ||
        (m_flags & (kTsVarrefParameter | kTsVarrefSubscriptCountMask)) != (1u << kTsVarrefSubscriptCountShift) ||
        m_subscript->getnumberform() != kTsExpressionNumberFormVarref || ctxt.HasError())
        return kTsVarrefElementOther;
    TsVariable *t_variable = m_handler->getvar(static_cast<uint16_t>(m_flags & kTsVarrefIndexMask), false);
    double t_real;
    // Nothing has been changed or thrown when this answers "other", so the general way can start
    // again from the beginning.
    if (t_variable == nullptr || !TsScriptStackHasRoom() ||
        !static_cast<TsVarref *>(m_subscript)->evalnumberinline(ctxt, t_real))
        return kTsVarrefElementOther;
    if (!ctxt.ConvertRealToArrayKey(t_real, r_key))
    {
        ctxt.LegacyThrow(kTsExecErrorBadSubscript);
        ctxt.SetExecStat(ES_ERROR);
        return kTsVarrefElementFailed;
    }
    r_variable = t_variable;
    return kTsVarrefElementFound;
}

// Expects an empty path. On success the variable and the keys are set; on failure the error status
// is set and the path's destructor releases whatever was gathered.
bool TsVarref::resolvepath(TsExecContext &ctxt, TsVariable *&r_variable, TsVarrefPath &t_path)
{
    // The key goes straight into the first inline slot. While count is 0 the path doesn't own that
    // slot, so only the "found" case may raise count to 1, and the other cases leave nothing to
    // release.
    switch (resolvelocalelement(ctxt, r_variable, t_path.keys[0]))
    {
    case kTsVarrefElementFound:
        t_path.count = 1;
        return true;
    case kTsVarrefElementFailed:
        return false;
    default:
        break;
    }

    TsVariable *t_variable = fetchvar(ctxt);
    if (t_variable == nullptr)
    {
        ctxt.SetExecStat(ES_ERROR);
        return false;
    }

    // A parameter bound to an element of the caller's variable starts from
    // that element's path.
    if (TsContainer *t_base = fetchparam(); t_base != nullptr)
    {
        for (uindex_t i = 0; i < t_base->getpathlength(); i++)
            if (!t_path.append(t_base->getpath()[i]))
                ctxt.SetExecStat(ES_ERROR);
    }
    uindex_t t_subscripts = getsubscriptcount();
    for (uindex_t i = 0; i < t_subscripts && !ctxt.HasError(); i++)
    {
        // A subscript held as a plain number (a loop counter, a sum) finds
        // its key without being boxed; a variable holding one is read
        // inline, as its evaluation would read it.
        TsExpression *t_subscript = getsubscript(i);
        // Starts with no type, so that the release after a failed evaluation has nothing to free
        // unless a value was stored.
        TsExecValue t_number = {};
        t_number.type = kTsExecValueTypeNone;
        if (t_subscript->getnumberform() == kTsExpressionNumberFormVarref && TsScriptStackHasRoom() &&
            static_cast<TsVarref *>(t_subscript)->evalnumberinline(ctxt, t_number.double_value))
            t_number.type = kTsExecValueTypeDouble;
        else if (!ctxt.EvaluateExpression(t_subscript, kTsExecErrorBadSubscript, t_number))
        {
            TsExecTypeRelease(t_number);
            break;
        }
        // A plain double becomes exactly one key; it can't be an array, so the sequence handling
        // is skipped.
        if (t_number.type == kTsExecValueTypeDouble)
        {
            TsArrayKey t_key;
            bool t_appended = ctxt.ConvertRealToArrayKey(t_number.double_value, t_key);
            if (t_appended)
            {
                t_appended = t_path.append(t_key);
                TsArrayKeyRelease(t_key);
            }
            if (!t_appended)
            {
                ctxt.LegacyThrow(kTsExecErrorBadSubscript);
                break;
            }
            continue;
        }
        TsAutoValue t_value;
        TsExecValueType t_from = t_number.type;
        // The conversion releases its source in every case, so the type is cleared first and
        // t_number no longer claims a value that is gone.
        t_number.type = kTsExecValueTypeNone;
        TsExecTypeConvertAndReleaseAlways(ctxt, t_from, &t_number, kTsExecValueTypeValueRef, &t_value.Out());
        if (ctxt.HasError())
        {
            ctxt.LegacyThrow(kTsExecErrorBadSubscript);
            break;
        }
        if (!TsVarrefAddKeys(ctxt, t_value, t_path))
            break;
    }
    // The breaks above all end here: this one test turns whatever error the loop met into the
    // failed answer.
    if (ctxt.HasError())
    {
        ctxt.SetExecStat(ES_ERROR);
        return false;
    }
    r_variable = t_variable;
    return true;
}

// Makes a new container, which the caller must delete. If creating it fails, count is left alone
// and the path's destructor gives the keys back.
bool TsVarref::resolve(TsExecContext &ctxt, TsContainer *&r_container)
{
    TsVarrefPath t_path;
    TsVariable *t_variable;
    if (!resolvepath(ctxt, t_variable, t_path))
        return false;
    if (!TsContainer::createwithkeys(t_variable, t_path.keys, t_path.count, r_container))
    {
        ctxt.SetExecStat(ES_ERROR);
        return false;
    }
    // The container holds the keys' references now.
    t_path.count = 0;
    return true;
}

// Callers delete the container only when r_owned comes back true; a borrowed one is the
// parameter's own and is still needed by the run.
bool TsVarref::resolveplace(TsExecContext &ctxt, TsContainer *&r_container, bool &r_owned)
{
    if (getsubscriptcount() == 0)
    {
        TsContainer *t_base = fetchparam();
        // A parameter container without a variable isn't lent out. It goes on to resolve, where
        // fetchvar finds null and the error status is set.
        if (t_base != nullptr && t_base->getvariable() != nullptr)
        {
            r_container = t_base;
            r_owned = false;
            return true;
        }
    }
    r_owned = true;
    return resolve(ctxt, r_container);
}

// Tries the cheapest way first: the variable itself, then a single element by its key, then an
// element by its path, and last the parameter's container.
void TsVarref::eval_ctxt(TsExecContext &ctxt, TsExecValue &r_value)
{
    if (isplain())
    {
        TsVariable *t_variable = fetchvar(ctxt);
        if (t_variable == nullptr)
        {
            ctxt.SetExecStat(ES_ERROR);
            return;
        }
        t_variable->eval_ctxt(ctxt, r_value);
        return;
    }
    // An element is read along a path on the stack, without a container;
    // one keyed by a number variable or literal without even the path.
    if (getsubscriptcount() != 0)
    {
        TsValueRef t_element;
        // Reading through fetchelement has no effect, so when it answers false the path below can
        // evaluate the same subscript again.
        if (TsScriptStackHasRoom() && fetchelement(ctxt, t_element))
        {
            // The element is only borrowed until the variable next changes, so the result takes
            // its own reference.
            r_value.valueref_value = TsValueRetain(t_element);
            r_value.type = kTsExecValueTypeValueRef;
            return;
        }
        TsVarrefPath t_path;
        TsVariable *t_variable;
        if (!resolvepath(ctxt, t_variable, t_path))
            return;
        if (t_path.count == 0)
        {
            t_variable->eval_ctxt(ctxt, r_value);
            return;
        }
        TsValueRef t_value;
        t_variable->eval(ctxt, t_path.keys, t_path.count, t_value);
        r_value.valueref_value = t_value;
        r_value.type = kTsExecValueTypeValueRef;
        return;
    }
    // Only a parameter without subscripts gets here.
    TsContainer *t_container;
    bool t_owned;
    if (!resolveplace(ctxt, t_container, t_owned))
        return;
    t_container->eval_ctxt(ctxt, r_value);
    if (t_owned)
        delete t_container;
}

// Relies on fetchplace having checked that there is one subscript and that it is a variable
// reference; the cast depends on it. With tWord holding "apple", tCount[tWord] gives the variable
// tCount and the key apple.
bool TsVarref::fetchtextplace(TsExecContext &ctxt, TsVariable *&r_variable, TsArrayKey &r_key)
{
    // What resolvepath makes of a text or a name: no number and no array, so
    // its one key is its name.
    TsVariable *t_subscript = static_cast<TsVarref *>(m_subscript)->plainvar(ctxt);
    // plainvar gives null for a subscript that is itself a parameter or has subscripts, so those
    // answer false and take the general way.
    TsValueRef t_value = t_subscript != nullptr ? t_subscript->peekvalueref() : nullptr;
    if (t_value == nullptr ||
        (TsValueGetTypeCode(t_value) != kTsValueTypeCodeString && TsValueGetTypeCode(t_value) != kTsValueTypeCodeName))
        return false;
    r_variable = fetchvar(ctxt);
    TsNameRef t_name;
    if (r_variable == nullptr || !ctxt.ConvertToName(t_value, t_name))
        return false;
    r_key = TsArrayKeyFromName(t_name);
    return true;
}

bool TsVarref::evalelementnumber(TsExecContext &ctxt, double &r_number)
{
    TsValueRef t_element;
    if (!fetchelement(ctxt, t_element))
        return false;
    // A number record gives its number; a text what arithmetic converts it
    // to (the general way reads an empty one as it decides); anything else
    // takes the general way.
    switch (TsValueGetTypeCode(t_element))
    {
    case kTsValueTypeCodeNumber:
        r_number = TsNumberFetchAsReal(static_cast<TsNumberRef>(t_element));
        return true;
    case kTsValueTypeCodeString:
        // A missing element also reads as the empty string, so it ends here with false and the
        // general way decides what it counts as.
        return !TsStringIsEmpty(static_cast<TsStringRef>(t_element)) && ctxt.ConvertToReal(t_element, r_number);
    case kTsValueTypeCodeName:
        return !TsNameIsEmpty(static_cast<TsNameRef>(t_element)) && ctxt.ConvertToReal(t_element, r_number);
    default:
        return false;
    }
}

bool TsVarref::evalnumber(TsExecContext &ctxt, double &r_number)
{
    // The shift binds tighter than the comparison: 0x00010000 >> 16 is 1, so this asks for exactly
    // one subscript. Two or more go on to evalplainnumber, which refuses them.
    if (getsubscriptcount() == kTsVarrefOneSubscript >> kTsVarrefSubscriptCountShift)
        return evalelementnumber(ctxt, r_number);
    return evalplainnumber(ctxt, r_number);
}

bool TsVarref::evalplainnumber(TsExecContext &ctxt, double &r_number)
{
    if (getsubscriptcount() != 0)
        return false;
    TsVariable *t_variable;
    if ((m_flags & kTsVarrefParameter) != 0)
    {
        // fetchparam, read inline: parameters are what calls read most.
        TsContainer *t_param = m_variable == nullptr && m_handler != nullptr
                                   ? m_handler->getcontainer(static_cast<uint16_t>(m_flags & kTsVarrefIndexMask), true)
                                   : nullptr;
        // A path means the parameter stands for an element, and the number of the root variable
        // would be the wrong one.
        if (t_param == nullptr || t_param->getpathlength() != 0)
            return false;
        t_variable = t_param->getvariable();
    }
    else
        t_variable = fetchvar(ctxt);
    return t_variable != nullptr && t_variable->getdouble(r_number);
}

// There is no owned flag to give back here, so a parameter gets a new container from resolve and
// never its live one; the caller can treat the results alike.
bool TsVarref::evalcontainer(TsExecContext &ctxt, TsContainer *&r_container)
{
    if (!isplain())
        return resolve(ctxt, r_container);
    TsVariable *t_variable = fetchvar(ctxt);
    return t_variable != nullptr && TsContainer::createwithvariable(t_variable, r_container);
}

TsVariable *TsVarref::evalvar(TsExecContext &ctxt)
{
    return isplain() ? fetchvar(ctxt) : nullptr;
}

// Subscripts are left out of the comparison, so a[1] and a[2] match.
bool TsVarref::rootmatches(TsVarref *p_other) const
{
    if (p_other == this)
        return true;
    if (p_other->m_variable != nullptr)
        return m_variable == p_other->m_variable;
    // The parameter bit is part of the identity: local 3 and parameter 3 of one handler share an
    // index but are different variables.
    const uint32_t t_identity = kTsVarrefIndexMask | kTsVarrefParameter;
    return m_variable == nullptr && m_handler == p_other->m_handler && (m_flags & t_identity) == (p_other->m_flags & t_identity);
}

// [SECTION] Writing

bool TsVarref::set(TsExecContext &ctxt, TsValueRef p_value, TsVariableSettingStyle p_style)
{
    if (isplain())
    {
        TsVariable *t_variable = fetchvar(ctxt);
        return t_variable != nullptr && t_variable->set(ctxt, p_value, p_style);
    }
    if (getsubscriptcount() != 0)
    {
        TsVariable *t_variable;
        TsArrayKey t_key;
        switch (resolvelocalelement(ctxt, t_variable, t_key))
        {
        case kTsVarrefElementFound:
        {
            bool t_done = t_variable->setelement(ctxt, p_value, t_key, p_style);
            // resolvelocalelement handed over a reference with the key, so it is given back
            // whether or not the store succeeded.
            TsArrayKeyRelease(t_key);
            return t_done;
        }
        // The error is already thrown and the status set; going on to resolvepath would evaluate
        // the subscript again.
        case kTsVarrefElementFailed:
            return false;
        default:
            break;
        }
        TsVarrefPath t_path;
        return resolvepath(ctxt, t_variable, t_path) && t_variable->set(ctxt, p_value, t_path.keys, t_path.count, p_style);
    }
    TsContainer *t_container;
    bool t_owned;
    if (!resolveplace(ctxt, t_container, t_owned))
        return false;
    bool t_done = t_container->set(ctxt, p_value, p_style);
    if (t_owned)
        delete t_container;
    return t_done;
}

// The value is taken over. Each return that comes before a variable's or container's give_value
// releases it here, so the caller must not release it after a failure.
bool TsVarref::give_value(TsExecContext &ctxt, TsExecValue &x_value, TsVariableSettingStyle p_style)
{
    if (isplain())
    {
        TsVariable *t_variable = fetchvar(ctxt);
        if (t_variable == nullptr)
        {
            TsExecTypeRelease(x_value);
            return false;
        }
        return t_variable->give_value(ctxt, x_value, p_style);
    }
    if (getsubscriptcount() != 0)
    {
        TsVarrefPath t_path;
        TsVariable *t_variable;
        if (!resolvepath(ctxt, t_variable, t_path))
        {
            TsExecTypeRelease(x_value);
            return false;
        }
        // The path keeps its key references through the call and releases them as it goes out of
        // scope.
        return t_variable->give_value(ctxt, x_value, t_path.keys, t_path.count, p_style);
    }
    TsContainer *t_container;
    bool t_owned;
    if (!resolveplace(ctxt, t_container, t_owned))
    {
        TsExecTypeRelease(x_value);
        return false;
    }
    bool t_done = t_container->give_value(ctxt, x_value, p_style);
    if (t_owned)
        delete t_container;
    return t_done;
}

// Subscripted references and parameters both go through a container here, whose variable and path
// say where the range lies. A path of length 0 means the whole variable.
bool TsVarref::replace(TsExecContext &ctxt, TsValueRef p_value, TsRange p_range)
{
    if (isplain())
    {
        TsVariable *t_variable = fetchvar(ctxt);
        return t_variable != nullptr && t_variable->replace(ctxt, p_value, p_range);
    }
    TsContainer *t_container;
    bool t_owned;
    if (!resolveplace(ctxt, t_container, t_owned))
        return false;
    // The result is kept in a local because an owned container has to be deleted before returning.
    bool t_done = t_container->getvariable()->replace(ctxt, p_value, p_range, t_container->getpath(), t_container->getpathlength());
    if (t_owned)
        delete t_container;
    return t_done;
}

// Picks its target as replace does, and the range is likewise applied at the end of the
// container's path.
bool TsVarref::deleterange(TsExecContext &ctxt, TsRange p_range)
{
    if (isplain())
    {
        TsVariable *t_variable = fetchvar(ctxt);
        return t_variable != nullptr && t_variable->deleterange(ctxt, p_range);
    }
    TsContainer *t_container;
    bool t_owned;
    if (!resolveplace(ctxt, t_container, t_owned))
        return false;
    bool t_done = t_container->getvariable()->deleterange(ctxt, p_range, t_container->getpath(), t_container->getpathlength());
    if (t_owned)
        delete t_container;
    return t_done;
}

// For a parameter bound to tList["x"] the container's path is x, so the element is removed from
// tList itself; a parameter bound to a whole variable passes an empty path.
bool TsVarref::dofree(TsExecContext &ctxt)
{
    if (isplain())
    {
        TsVariable *t_variable = fetchvar(ctxt);
        return t_variable != nullptr && t_variable->remove(ctxt);
    }
    TsContainer *t_container;
    bool t_owned;
    if (!resolveplace(ctxt, t_container, t_owned))
        return false;
    bool t_done = t_container->getvariable()->remove(ctxt, t_container->getpath(), t_container->getpathlength());
    if (t_owned)
        delete t_container;
    return t_done;
}
