/* A test external of interface version 1 that sends a message to the
 * stack loading it while it initialises, as a library may. */

#include "exec/externals_abi.h"

#include <string.h>

static const TsExternalInterface *s_engine = NULL;

static bool ZReady(TsExternalVariableRef *p_args, uint32_t p_count, TsExternalVariableRef p_result)
{
    const char *t_text = "zReady answered";
    s_engine->variable_store(p_result, kTsExternalValueTypeUTF8String, &t_text);
    return true;
}

static const TsExternalV1Row s_rows[] = {
    {2, "zReady", ZReady},
    {0, NULL, NULL},
};

static const TsExternalV1Description s_description = {0, 0, "ext_reenter", s_rows};

const TsExternalV1Description *TsExternalDescribe(void)
{
    return &s_description;
}

bool TsExternalInitialize(const TsExternalInterface *p_interface)
{
    s_engine = p_interface;
    return p_interface->context_execute("send \"ping\" to stack \"Reenter\"", 0, NULL, 0) == kTsExternalErrorNone;
}
