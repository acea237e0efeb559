// The accessors the object property table binds: identity (ids and every
// name form), the script, and the custom property sets as properties (the
// current set's name, its keys and its whole array).

#include "objects/object.h"

#include "script/error_codes.h"
#include "script/globals.h"

// [SECTION] Identity

// One name or id form as a string; false with the context in error when it
// cannot be made.
static void TsObjectGetNameForm(TsObject *p_object, TsExecContext &ctxt, uint32_t p_which, TsStringRef &r_string)
{
    TsValueRef t_value = nullptr;
    if (!p_object->names(p_which, t_value) || !ctxt.ConvertToString(t_value, r_string))
        ctxt.SetExecStat(ES_ERROR);
    TsValueRelease(t_value);
}

void TsObject::GetId(TsExecContext &ctxt, uint32_t &r_id)
{
    r_id = m_id;
}

void TsObject::SetId(TsExecContext &ctxt, uint32_t p_id)
{
    // Ids are unique within a stack; with no stack to check them against
    // here, the object takes the id it is given.
    m_id = p_id;
}

void TsObject::GetAbbrevId(TsExecContext &ctxt, TsStringRef &r_id)
{
    TsObjectGetNameForm(this, ctxt, kTsPropertyAbbrevId, r_id);
}

void TsObject::GetLongId(TsExecContext &ctxt, TsStringRef &r_id)
{
    TsObjectGetNameForm(this, ctxt, kTsPropertyLongId, r_id);
}

void TsObject::GetName(TsExecContext &ctxt, TsStringRef &r_name)
{
    TsObjectGetNameForm(this, ctxt, kTsPropertyName, r_name);
}

void TsObject::SetName(TsExecContext &ctxt, TsStringRef p_name)
{
    TsNameRef t_name = nullptr;
    if (!TsNameCreate(p_name, t_name))
    {
        ctxt.SetExecStat(ES_ERROR);
        return;
    }
    setname(t_name);
    TsValueRelease(t_name);
}

void TsObject::GetShortName(TsExecContext &ctxt, TsStringRef &r_name)
{
    TsObjectGetNameForm(this, ctxt, kTsPropertyShortName, r_name);
}

void TsObject::GetAbbrevName(TsExecContext &ctxt, TsStringRef &r_name)
{
    TsObjectGetNameForm(this, ctxt, kTsPropertyAbbrevName, r_name);
}

void TsObject::GetLongName(TsExecContext &ctxt, TsStringRef &r_name)
{
    TsObjectGetNameForm(this, ctxt, kTsPropertyLongName, r_name);
}

void TsObject::GetAltId(TsExecContext &ctxt, uint32_t &r_id)
{
    r_id = m_alt_id;
}

void TsObject::SetAltId(TsExecContext &ctxt, uint32_t p_id)
{
    if (p_id > 65535)
    {
        ctxt.LegacyThrow(kTsExecErrorPropertyRange);
        return;
    }
    m_alt_id = uint16_t(p_id);
}

// [SECTION] Script

void TsObject::GetScript(TsExecContext &ctxt, TsStringRef &r_script)
{
    r_script = TsValueRetain(m_script != nullptr ? m_script : kTsEmptyString);
}

void TsObject::SetScript(TsExecContext &ctxt, TsStringRef p_script)
{
    setscript(p_script);
}

// [SECTION] Custom property sets

void TsObject::GetCustomPropertySet(TsExecContext &ctxt, TsStringRef &r_name)
{
    r_name = TsValueRetain(TsNameGetString(getdefaultpropsetname()));
}

void TsObject::SetCustomPropertySet(TsExecContext &ctxt, TsStringRef p_name)
{
    TsNameRef t_name = nullptr;
    if (!TsNameCreate(p_name, t_name))
    {
        ctxt.SetExecStat(ES_ERROR);
        return;
    }
    // The named set (made when missing) becomes the first, the current one.
    TsObjectPropertySet *t_set = nullptr;
    bool t_done = ensurepropset(t_name, false, t_set);
    TsValueRelease(t_name);
    if (!t_done)
    {
        ctxt.SetExecStat(ES_ERROR);
        return;
    }
    if (t_set == m_props)
        return;
    TsObjectPropertySet *t_previous = m_props;
    while (t_previous->getnext() != t_set)
        t_previous = t_previous->getnext();
    t_previous->setnext(t_set->getnext());
    t_set->setnext(m_props);
    m_props = t_set;
}

// The keys of [p_set]'s array, one a line.
static void TsObjectCopyKeys(TsExecContext &ctxt, TsObjectPropertySet *p_set, TsArrayRef p_values, TsStringRef &r_keys)
{
    TsListRef t_list = nullptr;
    bool t_done = TsListCreateMutable('\n', t_list);
    uintptr_t t_position = 0;
    TsNameRef t_key = nullptr;
    TsValueRef t_value = nullptr;
    while (t_done && p_values != nullptr && TsArrayIterate(p_values, t_position, t_key, t_value))
        t_done = TsListAppend(t_list, t_key);
    if (t_done)
        t_done = TsListCopyAsStringAndRelease(t_list, r_keys);
    else
        TsValueRelease(t_list);
    if (!t_done)
        ctxt.SetExecStat(ES_ERROR);
}

void TsObject::GetCustomKeys(TsExecContext &ctxt, TsStringRef &r_keys)
{
    GetCustomKeysElement(ctxt, kTsEmptyName, r_keys);
}

void TsObject::GetCustomKeysElement(TsExecContext &ctxt, TsNameRef p_set, TsStringRef &r_keys)
{
    TsObjectPropertySet *t_set = nullptr;
    if (!findpropset(p_set, true, t_set))
    {
        r_keys = TsValueRetain(kTsEmptyString);
        return;
    }
    TsObjectCopyKeys(ctxt, t_set, t_set->m_values, r_keys);
}

void TsObject::GetCustomProperties(TsExecContext &ctxt, TsValueRef &r_array)
{
    GetCustomPropertiesElement(ctxt, kTsEmptyName, r_array);
}

void TsObject::GetCustomPropertiesElement(TsExecContext &ctxt, TsNameRef p_set, TsValueRef &r_array)
{
    TsObjectPropertySet *t_set = nullptr;
    if (!findpropset(p_set, true, t_set) || TsArrayGetCount(t_set->m_values) == 0)
    {
        r_array = TsValueRetain(kTsEmptyString);
        return;
    }
    TsArrayRef t_copy = nullptr;
    if (!TsArrayCopy(t_set->m_values, t_copy))
    {
        ctxt.SetExecStat(ES_ERROR);
        return;
    }
    r_array = t_copy;
}

void TsObject::SetCustomProperties(TsExecContext &ctxt, TsValueRef p_array)
{
    SetCustomPropertiesElement(ctxt, kTsEmptyName, p_array);
}

void TsObject::SetCustomPropertiesElement(TsExecContext &ctxt, TsNameRef p_set, TsValueRef p_array)
{
    // Anything but an array empties the set.
    TsArrayRef t_values = nullptr;
    bool t_done = TsValueGetTypeCode(p_array) == kTsValueTypeCodeArray
                      ? TsArrayMutableCopy(static_cast<TsArrayRef>(p_array), t_values)
                      : TsArrayCreateMutable(t_values);
    TsObjectPropertySet *t_set = nullptr;
    if (!t_done || !ensurepropset(p_set, true, t_set))
    {
        TsValueRelease(t_values);
        ctxt.SetExecStat(ES_ERROR);
        return;
    }
    TsValueRelease(t_set->m_values);
    t_set->m_values = t_values;
}
