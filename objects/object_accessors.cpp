// The accessors the object property table binds: identity (ids and every
// name form), the script, and the custom property sets as properties (the
// current set's name, its keys and its whole array).

#include "objects/object.h"

#include "foundation/foundation-unicode.h"
#include "objects/card.h"
#include "objects/card_data.h"
#include "objects/control_kinds.h"
#include "objects/stack.h"
#include "objects/redraw.h"
#include "script/error_codes.h"
#include "script/errors.h"
#include "script/globals.h"
#include "script/keywords.h"
#include "script/tokenizer.h"
#include "script/variable.h"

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

// Moves the per-card data of every button and field from one card id to
// another: the first record of each control that has the old id takes the
// new one.
class TsObjectChangeIdVisitor : public TsObjectVisitor
{
public:
    TsObjectChangeIdVisitor(uint32_t p_old_id, uint32_t p_new_id) : m_old_id(p_old_id), m_new_id(p_new_id) {}

    bool OnField(TsObject *p_object) override { return rekey(p_object); }
    bool OnButton(TsObject *p_object) override { return rekey(p_object); }

    // Buttons and fields whose own kinds are not built yet visit as plain
    // objects: send them on to their kind's visit.
    bool OnObject(TsObject *p_object) override
    {
        if (p_object->gettype() == kTsObjectTypeButton)
            return OnButton(p_object);
        if (p_object->gettype() == kTsObjectTypeField)
            return OnField(p_object);
        return true;
    }

private:
    bool rekey(TsObject *p_object)
    {
        TsControl *t_control = p_object->ascontrol();
        TsCdata *t_first = t_control != nullptr ? t_control->getcarddata() : nullptr;
        if (t_first == nullptr)
            return true;
        TsCdata *t_data = t_first;
        do
        {
            if (t_data->getid() == m_old_id)
            {
                t_data->setid(m_new_id);
                break;
            }
            t_data = t_data->next();
        } while (t_data != t_first);
        return true;
    }

    uint32_t m_old_id;
    uint32_t m_new_id;
};

void TsObject::SetId(TsExecContext &ctxt, uint32_t p_id)
{
    // A template (no owner) keeps its id, and 0 is no id.
    if (p_id == m_id || p_id == 0 || m_parent == nullptr)
        return;
    TsStack *t_stack = TsStackFromObject(getstack());
    if (t_stack != nullptr)
    {
        if (t_stack->isediting())
        {
            ctxt.LegacyThrow(kTsExecErrorIdWhileEditing);
            return;
        }
        // The stack's own id is the highest id it has given out: an id above
        // it cannot be taken yet, any other must be free.
        TsObject *t_counter = t_stack;
        if (t_counter->m_id < p_id)
            t_counter->m_id = p_id;
        else if (t_stack->getcontrolid(kTsObjectTypeAnyControl, p_id, true) != nullptr ||
                 t_stack->findcardbyid(p_id) != nullptr)
        {
            ctxt.LegacyThrow(kTsExecErrorIdInUse, p_id);
            return;
        }
    }
    uint32_t t_old = m_id;
    if (gettype() == kTsObjectTypeCard)
    {
        if (t_stack != nullptr)
        {
            TsObjectChangeIdVisitor t_visitor(t_old, p_id);
            t_stack->visit(kTsVisitStyleDepthFirst, 0, &t_visitor);
        }
    }
    else if (m_parent->gettype() == kTsObjectTypeCard)
        static_cast<TsCard *>(m_parent)->resetid(t_old, p_id);
    // The id cache finds objects by the id they had when stored.
    uncache();
    TsCardControlsMayHaveGone();
    m_id = p_id;
    message_with_args(TsNAME("idChanged"), int32_t(t_old), int32_t(p_id));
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
    // A name is one line: line feeds become underscores.
    TsAutoStringRef t_text;
    TsNameRef t_name = nullptr;
    if (!TsStringMutableCopy(p_name, t_text.Out()) || !TsStringFindAndReplaceChar(t_text, '\n', '_', kTsUnicodeCompareOptionExact) ||
        !TsNameCreate(t_text, t_name))
    {
        ctxt.SetExecStat(ES_ERROR);
        return;
    }
    if (t_name != m_name)
    {
        TsNameRef t_old = TsValueRetain(m_name);
        setname(t_name);
        message_with_valueref_args(TsNAME("nameChanged"), TsNameGetString(t_old), TsNameGetString(t_name));
        TsValueRelease(t_old);
    }
    TsValueRelease(t_name);
    Redraw();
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

// The owner's name form [p_which]; empty for an object without owner.
static void TsObjectGetOwnerForm(TsObject *p_object, TsExecContext &ctxt, uint32_t p_which, TsStringRef &r_string)
{
    if (p_object->getparent() == nullptr)
    {
        r_string = nullptr;
        return;
    }
    TsObjectGetNameForm(p_object->getparent(), ctxt, p_which, r_string);
}

void TsObject::GetOwner(TsExecContext &ctxt, TsStringRef &r_owner)
{
    TsObjectGetOwnerForm(this, ctxt, kTsPropertyName, r_owner);
}

void TsObject::GetShortOwner(TsExecContext &ctxt, TsStringRef &r_owner)
{
    TsObjectGetOwnerForm(this, ctxt, kTsPropertyShortName, r_owner);
}

void TsObject::GetAbbrevOwner(TsExecContext &ctxt, TsStringRef &r_owner)
{
    TsObjectGetOwnerForm(this, ctxt, kTsPropertyAbbrevName, r_owner);
}

void TsObject::GetLongOwner(TsExecContext &ctxt, TsStringRef &r_owner)
{
    TsObjectGetOwnerForm(this, ctxt, kTsPropertyLongName, r_owner);
}

void TsObject::GetAltId(TsExecContext &ctxt, uint32_t &r_id)
{
    r_id = m_alt_id;
}

void TsObject::SetAltId(TsExecContext &ctxt, uint32_t p_id)
{
    // Kept in 16 bits: the high bits of a larger value are dropped.
    m_alt_id = uint16_t(p_id);
}

// [SECTION] Script

void TsObject::GetScript(TsExecContext &ctxt, TsStringRef &r_script)
{
    r_script = TsValueRetain(m_script != nullptr ? m_script : kTsEmptyString);
}

void TsObject::SetScript(TsExecContext &ctxt, TsStringRef p_script)
{
    if (m_script_depth != 0)
    {
        ctxt.LegacyThrow(kTsExecErrorScriptRunning);
        return;
    }
    if (TsStringIsEmpty(p_script))
    {
        setscript(kTsEmptyString);
        return;
    }
    // A script always ends with a line feed.
    TsAutoStringRef t_script;
    uindex_t t_length = TsStringGetLength(p_script);
    if (TsStringGetCharAtIndex(p_script, t_length - 1) == '\n')
        t_script.Reset(TsValueRetain(p_script));
    else if (!TsStringFormat(t_script.Out(), "%@\n", p_script))
    {
        ctxt.SetExecStat(ES_ERROR);
        return;
    }
    setscript(t_script);
    // An object with id 0 keeps its script uncompiled until it has an id.
    if (m_id == 0)
        return;
    // A script that does not compile stays stored; its errors become the
    // result.
    parsescript(false, true);
    if (Tsresult == nullptr)
        return;
    if (Tsperror->isempty())
    {
        Tsresult->clear();
        return;
    }
    TsAutoStringRef t_errors;
    if (Tsperror->copyasstringref(t_errors.Out()))
        Tsresult->setvalueref(t_errors);
    Tsperror->clear();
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
    // Anything but an array empties the set, when there is one.
    bool t_is_array = TsValueGetTypeCode(p_array) == kTsValueTypeCodeArray;
    TsObjectPropertySet *t_set = nullptr;
    if (!t_is_array && !findpropset(p_set, true, t_set))
        return;
    TsArrayRef t_values = nullptr;
    bool t_done = t_is_array ? TsArrayMutableCopy(static_cast<TsArrayRef>(p_array), t_values)
                             : TsArrayCreateMutable(t_values);
    if (!t_done || !ensurepropset(p_set, true, t_set))
    {
        TsValueRelease(t_values);
        ctxt.SetExecStat(ES_ERROR);
        return;
    }
    TsValueRelease(t_set->m_values);
    t_set->m_values = t_values;
}

void TsObject::SetCustomKeys(TsExecContext &ctxt, TsStringRef p_keys)
{
    SetCustomKeysElement(ctxt, kTsEmptyName, p_keys);
}

void TsObject::SetCustomKeysElement(TsExecContext &ctxt, TsNameRef p_set, TsStringRef p_keys)
{
    TsObjectPropertySet *t_set = nullptr;
    if (TsStringIsEmpty(p_keys) && !findpropset(p_set, true, t_set))
        return;
    if (!ensurepropset(p_set, true, t_set))
    {
        ctxt.SetExecStat(ES_ERROR);
        return;
    }
    // Exactly the listed keys, one a line: each keeps its value or gets the
    // empty one.
    TsArrayRef t_values = nullptr;
    bool t_done = TsArrayCreateMutable(t_values);
    uindex_t t_length = TsStringGetLength(p_keys);
    uindex_t t_start = 0;
    while (t_done && t_start < t_length)
    {
        uindex_t t_end = t_start;
        if (!TsStringFirstIndexOfChar(p_keys, '\n', t_start, kTsUnicodeCompareOptionExact, t_end))
            t_end = t_length;
        TsStringRef t_line = nullptr;
        TsNameRef t_key = nullptr;
        t_done = TsStringCopySubstring(p_keys, TsRangeMake(t_start, t_end - t_start), t_line) &&
                 TsNameCreate(t_line, t_key);
        if (t_done)
        {
            TsValueRef t_value = nullptr;
            if (!t_set->fetchelement(ctxt, t_key, t_value))
                t_value = TsValueRetain(kTsEmptyString);
            t_done = TsArrayStoreValue(t_values, ctxt.GetCaseSensitive(), t_key, t_value);
            TsValueRelease(t_value);
        }
        TsValueRelease(t_key);
        TsValueRelease(t_line);
        t_start = t_end + 1;
    }
    if (!t_done)
    {
        TsValueRelease(t_values);
        ctxt.SetExecStat(ES_ERROR);
        return;
    }
    TsValueRelease(t_set->m_values);
    t_set->m_values = t_values;
}

// [SECTION] The properties array

namespace
{
// Applied first, in this order, by SetProperties.
struct TsPreprocessedProperty
{
    uint32_t property;
    const char *key;
};
const TsPreprocessedProperty kTsPreprocessedProperties[] = {
    {kTsPropertyLockLocation, "lockLocation"}, {kTsPropertyLockLocation, "lockLoc"}, {kTsPropertyRectangle, "rectangle"}, {kTsPropertyRectangle, "rect"}, {kTsPropertyWidth, "width"}, {kTsPropertyHeight, "height"},
    {kTsPropertyStyle, "style"}, {kTsPropertyTextSize, "textSize"}, {kTsPropertyFileName, "fileName"}, {kTsPropertyListBehavior, "listBehavior"}, {kTsPropertyHtmlText, "htmlText"}, {kTsPropertyText, "text"},
    {kTsPropertyMenuHistory, "menuHistory"}, {kTsPropertyForegroundPattern, "forePattern"}, {kTsPropertyForegroundPattern, "foregroundPattern"}, {kTsPropertyForegroundPattern, "textPattern"},
    {kTsPropertyForegroundPattern, "thumbPattern"}, {kTsPropertyBackgroundPattern, "backPattern"}, {kTsPropertyBackgroundPattern, "backgroundPattern"}, {kTsPropertyBackgroundPattern, "fillPat"},
    {kTsPropertyHilitePattern, "hilitePattern"}, {kTsPropertyHilitePattern, "markerPattern"}, {kTsPropertyHilitePattern, "thirdPattern"}, {kTsPropertyBorderPattern, "borderPattern"},
    {kTsPropertyTopPattern, "topPattern"}, {kTsPropertyBottomPattern, "bottomPattern"}, {kTsPropertyShadowPattern, "shadowPattern"}, {kTsPropertyFocusPattern, "focusPattern"}, {kTsPropertyPatterns, "patterns"},
};
} // namespace

void TsObject::GetProperties(TsExecContext &ctxt, uint32_t p_part, TsArrayRef &r_array)
{
    DoGetProperties(ctxt, p_part, false, r_array);
}

void TsObject::GetEffectiveProperties(TsExecContext &ctxt, uint32_t p_part, TsArrayRef &r_array)
{
    DoGetProperties(ctxt, p_part, true, r_array);
}

void TsObject::DoGetProperties(TsExecContext &ctxt, uint32_t p_part, bool p_effective, TsArrayRef &r_array)
{
    r_array = nullptr;
    uint32_t t_count = 0;
    const TsPropertiesListEntry *t_list = TsObjectGetPropertiesList(gettype(), t_count);
    if (t_list == nullptr)
        return; // a type without a list: no value
    TsArrayRef t_array = nullptr;
    if (!TsArrayCreateMutable(t_array))
    {
        ctxt.SetExecStat(ES_ERROR);
        return;
    }
    // A property the object has no row for adds its refusal under the lock
    // and reads as empty; one whose getter fails fails the whole array.
    Tserrorlock++;
    for (uint32_t i = t_count; i > 0 && !ctxt.HasError(); i--)
    {
        const TsPropertiesListEntry &t_entry = t_list[i - 1];
        TsValueRef t_value = nullptr;
        if (t_entry.property == kTsPropertyShortName && TsNameIsEmpty(m_name))
            t_value = TsValueRetain(kTsEmptyString);
        else
        {
            TsExecValue t_exec;
            if (getprop(ctxt, p_part, t_entry.property, nullptr, p_effective, t_exec))
                TsExecTypeConvertAndReleaseAlways(ctxt, t_exec.type, &t_exec, kTsExecValueTypeValueRef, &t_value);
            else if (!ctxt.HasError())
                t_value = TsValueRetain(kTsEmptyString);
        }
        if (!ctxt.HasError() && !TsArrayStoreValue(t_array, false, TsNAME(t_entry.key), t_value))
            ctxt.SetExecStat(ES_ERROR);
        TsValueRelease(t_value);
    }
    Tserrorlock--;
    if (ctxt.HasError())
    {
        TsValueRelease(t_array);
        return;
    }
    if (!TsArrayCopyAndRelease(t_array, r_array))
    {
        TsValueRelease(t_array);
        r_array = nullptr;
        ctxt.SetExecStat(ES_ERROR);
    }
}

void TsObject::SetProperties(TsExecContext &ctxt, uint32_t p_part, TsArrayRef p_array)
{
    // Each property's failure is passed over: the context goes back to
    // normal after every one, and the setting itself never fails.
    TsRedrawLockScreen();
    Tserrorlock++;
    for (const TsPreprocessedProperty &t_row : kTsPreprocessedProperties)
    {
        TsValueRef t_value = nullptr;
        if (!TsArrayFetchValue(p_array, false, TsNAME(t_row.key), t_value))
            continue;
        TsExecValue t_exec = {};
        t_exec.valueref_value = TsValueRetain(t_value);
        t_exec.type = kTsExecValueTypeValueRef;
        setprop(ctxt, p_part, t_row.property, kTsEmptyName, false, t_exec);
        ctxt.IgnoreLastError();
    }
    uintptr_t t_position = 0;
    TsNameRef t_key = nullptr;
    TsValueRef t_value = nullptr;
    while (TsArrayIterate(p_array, t_position, t_key, t_value))
    {
        TsScriptPoint t_sp(TsNameGetString(t_key));
        Char_class t_type;
        const LT *t_row = nullptr;
        if (t_sp.next(t_type) != kParseStatusNormal || t_sp.lookup(factor_table, t_row) != kParseStatusNormal ||
            t_row->type != kTokenTypeProperty || t_row->code == kTsPropertyId)
            continue;
        bool t_preprocessed = false;
        for (const TsPreprocessedProperty &t_pre : kTsPreprocessedProperties)
            t_preprocessed = t_preprocessed || t_pre.property == t_row->code;
        if (t_preprocessed)
            continue;
        TsExecValue t_exec = {};
        t_exec.valueref_value = TsValueRetain(t_value);
        t_exec.type = kTsExecValueTypeValueRef;
        setprop(ctxt, p_part, t_row->code, kTsEmptyName, false, t_exec);
        ctxt.IgnoreLastError();
    }
    // The refusals of the properties passed over are not the script's errors.
    Tserrorlock--;
    TsRedrawUnlockScreen();
}
