// Properties of an object: the table-property dispatch over the class chain,
// custom properties guarded by getProp and setProp messages, and the
// object's list of custom property sets.

#include "objects/object.h"

#include "script/control.h"
#include "script/error_codes.h"
#include "script/errors.h"
#include "script/globals.h"
#include "script/inserted_scripts.h"
#include "script/parameter.h"
#include "script/variable.h"

// [SECTION] Property sets

void *TsObjectPropertySet::operator new(size_t p_size) noexcept
{
    void *t_block;
    return TsMemoryNew(p_size, t_block) ? t_block : nullptr;
}

void TsObjectPropertySet::operator delete(void *p_block) noexcept
{
    TsMemoryDelete(p_block);
}

TsObjectPropertySet::~TsObjectPropertySet()
{
    TsValueRelease(m_name);
    TsValueRelease(m_values);
}

bool TsObjectPropertySet::createwithname(TsNameRef p_name, TsObjectPropertySet *&r_set)
{
    TsObjectPropertySet *t_set = new TsObjectPropertySet;
    if (t_set == nullptr)
        return false;
    if (!TsArrayCreateMutable(t_set->m_values))
    {
        delete t_set;
        return false;
    }
    t_set->m_name = TsValueRetain(p_name);
    r_set = t_set;
    return true;
}

bool TsObjectPropertySet::fetchelement(TsExecContext &ctxt, TsNameRef p_key, TsValueRef &r_value)
{
    TsValueRef t_value = nullptr;
    if (!TsArrayFetchValue(m_values, ctxt.GetCaseSensitive(), p_key, t_value))
        return false;
    r_value = TsValueRetain(t_value);
    return true;
}

bool TsObjectPropertySet::storeelement(TsExecContext &ctxt, TsNameRef p_key, TsValueRef p_value)
{
    return TsArrayStoreValue(m_values, ctxt.GetCaseSensitive(), p_key, p_value);
}

TsNameRef TsObject::getdefaultpropsetname() const
{
    return m_props != nullptr ? m_props->getname() : kTsEmptyName;
}

bool TsObject::findpropset(TsNameRef p_name, bool p_default_for_empty, TsObjectPropertySet *&r_set)
{
    if (m_props == nullptr)
        return false;
    if (p_default_for_empty && TsNameIsEmpty(p_name))
    {
        r_set = m_props;
        return true;
    }
    for (TsObjectPropertySet *t_set = m_props; t_set != nullptr; t_set = t_set->getnext())
        if (TsNameIsEqualTo(t_set->getname(), p_name, kTsUnicodeCompareOptionCaseless))
        {
            r_set = t_set;
            return true;
        }
    return false;
}

bool TsObject::ensurepropset(TsNameRef p_name, bool p_default_for_empty, TsObjectPropertySet *&r_set)
{
    // Once an object has any set, the empty-named one is among them.
    if (m_props == nullptr && !TsObjectPropertySet::createwithname(kTsEmptyName, m_props))
        return false;
    if (findpropset(p_name, p_default_for_empty, r_set))
        return true;
    TsObjectPropertySet *t_set = nullptr;
    if (!TsObjectPropertySet::createwithname(p_name, t_set))
        return false;
    // After the current set, which stays current.
    t_set->setnext(m_props->getnext());
    m_props->setnext(t_set);
    r_set = t_set;
    return true;
}

bool TsObjectPropertySet::clone(TsObjectPropertySet *&r_set) const
{
    TsObjectPropertySet *t_set = new TsObjectPropertySet;
    if (t_set == nullptr)
        return false;
    if (!TsArrayMutableCopy(m_values, t_set->m_values))
    {
        delete t_set;
        return false;
    }
    t_set->m_name = TsValueRetain(m_name);
    r_set = t_set;
    return true;
}

bool TsObjectPropertySet::fetch(TsArrayRef &r_array) const
{
    return TsArrayCopy(m_values, r_array);
}

bool TsObject::clonepropsets(const TsObject &p_source)
{
    TsObjectPropertySet **t_link = &m_props;
    for (TsObjectPropertySet *t_set = p_source.m_props; t_set != nullptr; t_set = t_set->getnext())
    {
        TsObjectPropertySet *t_copy = nullptr;
        if (!t_set->clone(t_copy))
            return false;
        *t_link = t_copy;
        t_link = &t_copy->m_next;
    }
    return true;
}

void TsObject::deletepropsets()
{
    while (m_props != nullptr)
    {
        TsObjectPropertySet *t_next = m_props->getnext();
        delete m_props;
        m_props = t_next;
    }
}

// [SECTION] Table properties

// The first row of [p_table]'s chain that serves the request; null when
// none does.
static const TsPropertyInfo *TsObjectFindRow(const TsPropertyTable *p_table, uint32_t p_which, bool p_effective,
                                             bool p_keyed)
{
    for (const TsPropertyTable *t_table = p_table; t_table != nullptr; t_table = t_table->parent)
    {
        if (t_table->size == 0)
            continue;
        const TsPropertyInfo *t_row = TsPropertyIndex::Find(t_table->table, t_table->size, p_which, p_effective, p_keyed);
        if (t_row != nullptr)
            return t_row;
    }
    return nullptr;
}

static const TsPropertyInfo *TsObjectLookupRow(TsObject *p_object, uint32_t p_which, TsNameRef p_index,
                                               bool p_effective)
{
    bool t_keyed = p_index != nullptr && !TsNameIsEmpty(p_index);
    const TsPropertyInfo *t_row = TsObjectFindRow(p_object->getpropertytable(), p_which, p_effective, t_keyed);
    if (t_row == nullptr)
        t_row = TsObjectFindRow(p_object->getmodepropertytable(), p_which, p_effective, t_keyed);
    return t_row;
}

bool TsObject::getprop(TsExecContext &ctxt, uint32_t p_part, uint32_t p_which, TsNameRef p_index, bool p_effective,
                       TsExecValue &r_value)
{
    const TsPropertyInfo *t_row = TsObjectLookupRow(this, p_which, p_index, p_effective);
    if (t_row == nullptr || t_row->getter == nullptr)
    {
        Tseerror->add(kTsExecErrorNoGetProperty, 0, 0);
        return false;
    }
    TsObjectIndexPtr t_target = {this, p_part, p_index};
    TsExecFetchProperty(ctxt, t_row, &t_target, r_value);
    return !ctxt.HasError();
}

bool TsObject::setprop(TsExecContext &ctxt, uint32_t p_part, uint32_t p_which, TsNameRef p_index, bool p_effective,
                       TsExecValue p_value)
{
    const TsPropertyInfo *t_row = TsObjectLookupRow(this, p_which, p_index, p_effective);
    if (t_row == nullptr || t_row->setter == nullptr)
    {
        TsExecTypeRelease(p_value);
        Tseerror->add(kTsExecErrorNoSetProperty, 0, 0);
        return false;
    }
    // The keyed record begins as the plain one, so either thunk reads it.
    TsObjectIndexPtr t_target = {this, p_part, p_index};
    TsExecStoreProperty(ctxt, t_row, &t_target, p_value);
    return !ctxt.HasError();
}

// [SECTION] getProp and setProp messages

// Sends the getProp ([p_value] null) or setProp request for a custom
// property along the message path from [p_object].
static Exec_stat TsObjectSendPropMessage(TsObject *p_object, TsExecContext &ctxt, Handler_type p_type,
                                         TsNameRef p_set_name, TsNameRef p_prop_name, TsValueRef p_value)
{
    // A property of an unnamed set is its own message; a keyed one is its
    // set's message with the key as argument.
    TsNameRef t_message = p_prop_name;
    TsNameRef t_key = kTsEmptyName;
    if (!TsNameIsEmpty(p_set_name))
    {
        t_message = p_set_name;
        t_key = p_prop_name;
    }
    if (Tslockmessages)
        return ES_NOT_HANDLED;
    // A getProp or setProp handler that reads or sets its own property on
    // its own object reaches the stored value.
    if (ctxt.GetObject() == p_object && ctxt.GetHandler() != nullptr &&
        TsNameIsEqualTo(ctxt.GetHandler()->getname(), t_message, kTsUnicodeCompareOptionCaseless))
        return ES_NOT_HANDLED;

    TsParameter *t_key_param = new TsParameter;
    if (t_key_param == nullptr)
        return ES_ERROR;
    t_key_param->setvalueref_argument(t_key);
    TsParameter *t_value_param = nullptr;
    if (p_value != nullptr)
    {
        t_value_param = new TsParameter;
        if (t_value_param == nullptr)
        {
            delete t_key_param;
            return ES_ERROR;
        }
        t_value_param->setvalueref_argument(p_value);
        t_key_param->setnext(t_value_param);
    }

    // The object's stack is the default stack and the object the target
    // while the request runs; front scripts are offered it first.
    TsObject *t_old_default = Tsdefaultstackptr;
    TsObject *t_old_target = Tstargetptr;
    Tsdefaultstackptr = p_object->getstack();
    Tstargetptr = p_object;
    bool t_pushed = Tsnexecutioncontexts < kTsExecutionContextLimit;
    if (t_pushed)
        Tsexecutioncontexts[Tsnexecutioncontexts++] = &ctxt;
    Exec_stat t_stat = TsU_dofrontscripts(p_type, t_message, t_key_param);
    if (t_stat == ES_PASS || t_stat == ES_NOT_HANDLED)
        t_stat = p_object->handle(p_type, t_message, t_key_param, p_object);
    if (t_pushed)
        Tsnexecutioncontexts--;
    Tsdefaultstackptr = t_old_default;
    Tstargetptr = t_old_target;
    delete t_value_param;
    delete t_key_param;
    return t_stat;
}

Exec_stat TsObject::sendgetprop(TsExecContext &ctxt, TsNameRef p_set_name, TsNameRef p_prop_name, TsValueRef &r_value)
{
    Exec_stat t_stat = TsObjectSendPropMessage(this, ctxt, HT_GETPROP, p_set_name, p_prop_name, nullptr);
    if (t_stat != ES_NORMAL)
        return t_stat;
    if (Tsresult == nullptr || !Tsresult->copyasvalueref(r_value))
        return ES_ERROR;
    return ES_NORMAL;
}

Exec_stat TsObject::sendsetprop(TsExecContext &ctxt, TsNameRef p_set_name, TsNameRef p_prop_name, TsValueRef p_value)
{
    return TsObjectSendPropMessage(this, ctxt, HT_SETPROP, p_set_name, p_prop_name, p_value);
}

// [SECTION] Custom properties

bool TsObject::getcustomprop(TsExecContext &ctxt, TsNameRef p_set_name, TsNameRef p_prop_name, TsExecValue &r_value)
{
    TsValueRef t_value = nullptr;
    Exec_stat t_stat = sendgetprop(ctxt, p_set_name, p_prop_name, t_value);
    if (t_stat == ES_NORMAL)
    {
        r_value.valueref_value = t_value;
        r_value.type = kTsExecValueTypeValueRef;
        return true;
    }
    if (t_stat != ES_PASS && t_stat != ES_NOT_HANDLED)
        return false;

    // Not handled: the stored element; a read never creates a set.
    TsObjectPropertySet *t_set = nullptr;
    if (findpropset(p_set_name, false, t_set) && t_set->fetchelement(ctxt, p_prop_name, t_value))
    {
        r_value.valueref_value = t_value;
        r_value.type = kTsExecValueTypeValueRef;
        return true;
    }
    r_value.stringref_value = TsValueRetain(kTsEmptyString);
    r_value.type = kTsExecValueTypeStringRef;
    return true;
}

bool TsObject::setcustomprop(TsExecContext &ctxt, TsNameRef p_set_name, TsNameRef p_prop_name, TsExecValue p_value)
{
    TsValueRef t_value = nullptr;
    TsExecTypeConvertAndReleaseAlways(ctxt, p_value.type, &p_value, kTsExecValueTypeValueRef, &t_value);
    if (t_value == nullptr)
        return false;

    Exec_stat t_stat = sendsetprop(ctxt, p_set_name, p_prop_name, t_value);
    bool t_done = t_stat == ES_NORMAL;
    if (t_stat == ES_PASS || t_stat == ES_NOT_HANDLED)
    {
        TsObjectPropertySet *t_set = nullptr;
        t_done = ensurepropset(p_set_name, false, t_set) && t_set->storeelement(ctxt, p_prop_name, t_value);
    }
    TsValueRelease(t_value);
    return t_done;
}
