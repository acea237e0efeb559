// An Interface module resolver defined among the objects.
#include "objects/object.h"

void TsInterfaceEvalSomethingAsObject(TsExecContext &ctxt, TsObjectPtr &r_object)
{
}
