// Deleting objects for the delete command: each object's own deletion
// (which sends its delete message and may refuse), then the main loop's
// deletion queue frees it.

#include "interface/exec_interface_objects.h"
#include "exec/not_supported.h"
#include "objects/object_globals.h"
#include "objects/selection.h"

#include "images/image_control.h"
#include "objects/object.h"
#include "objects/stack.h"
#include "objects/stack_list.h"
#include "script/error_codes.h"
#include "startup/dispatch.h"
#include "text/field.h"

void TsInterfaceExecDelete(TsExecContext &ctxt)
{
    // The active field deletes its selected text, else the image being
    // edited its selection; otherwise the selected objects go, each kept
    // for undo.
    if (Tsactivefield != nullptr && Tsactivefield->gettype() == kTsObjectTypeField)
    {
        static_cast<TsField *>(Tsactivefield)->deleteselection(false);
        return;
    }
    if (TsImage *t_image = dynamic_cast<TsImage *>(Tsactiveimage))
    {
        t_image->delimage();
        return;
    }
    (void)Tsselected->del(); // an empty selection deletes nothing, which is no error
}

void TsInterfaceExecDeleteObjects(TsExecContext &ctxt, TsObject **p_objects, uindex_t p_count)
{
    for (uindex_t i = 0; i < p_count; i++)
    {
        TsObject *t_object = p_objects[i];
        bool t_was_default = t_object != nullptr && Tsdefaultstackptr == t_object;
        if (t_object == nullptr || !t_object->del())
        {
            ctxt.LegacyThrow(kTsExecErrorDeleteRefused);
            return;
        }
        if (t_object->gettype() == kTsObjectTypeStack)
        {
            // The default stack falls back to the start-up default, and that
            // to the top stack, else the home stack.
            if (Tsstaticdefaultstackptr == t_object)
            {
                TsObject *t_home = Tsdispatcher != nullptr ? Tsdispatcher->gethome() : nullptr;
                if (Tstopstackptr != nullptr && Tstopstackptr != t_object)
                    Tsstaticdefaultstackptr = Tstopstackptr;
                else
                    Tsstaticdefaultstackptr = t_home != t_object ? t_home : nullptr;
            }
            if (t_was_default)
                Tsdefaultstackptr = Tsstaticdefaultstackptr;
            // A stack deleted here is not the main loop's to destroy as well.
            if (Tstodestroy != nullptr)
                Tstodestroy->remove(static_cast<TsStack *>(t_object));
        }
        t_object->scheduledelete();
    }
}
