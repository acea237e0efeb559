// The context's services around variables: the running handler's "it", the
// result variable that commands and functions leave their outcome in, and
// finding a variable by name in the running handler's scope.

#include "script/exec_context.h"

#include "script/container.h"
#include "script/globals.h"
#include "script/handler.h"
#include "script/handlerlist.h"
#include "script/variable.h"
#include "script/varref.h"

#include <cstring>

// [SECTION] it

TsVarref *TsExecContext::GetIt() const
{
    return m_handler != nullptr ? m_handler->getit() : nullptr;
}

void TsExecContext::SetItToValue(TsValueRef p_value)
{
    // "it" is mostly the handler's plain local: its variable takes the value
    // as a replacing put stores it. It may also be a parameter bound to an
    // element of the caller's variable: the reference then writes through
    // its place.
    TsVarref *t_it = GetIt();
    TsVariable *t_variable = t_it != nullptr ? t_it->plainvar(*this) : nullptr;
    if (t_variable != nullptr)
    {
        if (!t_variable->setvalueref(p_value) || !t_variable->synchronize(*this, true))
            m_stat = ES_ERROR;
        return;
    }
    if (t_it == nullptr || !t_it->set(*this, p_value))
        m_stat = ES_ERROR;
}

void TsExecContext::SetItToEmpty()
{
    SetItToValue(kTsEmptyString);
}

// [SECTION] The result

void TsExecContext::SetTheResultToEmpty()
{
    if (Tsresult != nullptr)
        Tsresult->clear();
}

void TsExecContext::SetTheResultToValue(TsValueRef p_value)
{
    if (Tsresult == nullptr || !Tsresult->setvalueref(p_value))
        m_stat = ES_ERROR;
}

void TsExecContext::SetTheResultToStaticCString(const char *p_text)
{
    SetTheResultToCString(p_text);
}

void TsExecContext::SetTheResultToCString(const char *p_text)
{
    size_t t_length = p_text != nullptr ? strlen(p_text) : 0;
    if (Tsresult == nullptr || t_length > UINT32_MAX ||
        !Tsresult->sets(reinterpret_cast<const char_t *>(p_text != nullptr ? p_text : ""), uindex_t(t_length)))
        m_stat = ES_ERROR;
}

void TsExecContext::SetTheResultToNumber(double p_number)
{
    if (Tsresult == nullptr || !Tsresult->setnvalue(p_number))
        m_stat = ES_ERROR;
}

// [SECTION] Variables

bool TsExecContext::FindVar(TsNameRef p_name, TsVarref *&r_variable)
{
    TsVarref *t_found = nullptr;
    Parse_status t_status;
    if (m_handler != nullptr)
        t_status = m_handler->findvar(p_name, t_found);
    else if (m_handler_list != nullptr)
        t_status = m_handler_list->findvar(p_name, false, t_found);
    else
        return false;
    if (t_status != kParseStatusNormal || t_found == nullptr)
    {
        delete t_found;
        return false;
    }
    r_variable = t_found;
    return true;
}
