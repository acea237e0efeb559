// What start-up, the stack-file reader and the main loop ask of a stack,
// gathered in one table so that the dispatcher's code reads the same
// whatever stack implementation is linked: the stack record's own
// operations fill the default table; a program embedding the engine may
// install another (the start-up tests do, to drive the sequence with
// stand-in stacks).

#ifndef TS_STARTUP_STACK_OPS_H
#define TS_STARTUP_STACK_OPS_H

#include "foundation/foundation.h"
#include "system/system.h"

class TsObject;

struct TsStartupStackOps
{
    // A new, empty stack whose parent is [p_parent] and whose file name is
    // [p_filename]; null when it cannot be made.
    TsObject *(*create)(TsObject *p_parent, TsStringRef p_filename);
    // Reads the stack record that follows the tag [p_tag] (3) from a file of
    // format [p_version]; then its substacks.
    IO_stat (*load)(TsObject *p_stack, TsSystemFileHandle *p_stream, uint32_t p_version, uint8_t p_tag);
    IO_stat (*load_substacks)(TsObject *p_stack, TsSystemFileHandle *p_stream, uint32_t p_version);
    // Links the groups shared between cards after a load.
    void (*checksharedgroups)(TsObject *p_stack);
    // Writes the stack record (tag, stack, cards, controls, substacks).
    IO_stat (*save)(TsObject *p_stack, TsSystemFileHandle *p_stream, uint32_t p_part);
    // Binds the behaviour references that the load left unbound.
    void (*resolveparentscripts)(TsObject *p_stack);
    // The current card, or null when the stack has none.
    TsObject *(*getcurcard)(TsObject *p_stack);
    // Prepares a stack for use without showing it ([p_force] as given).
    void (*extraopen)(TsObject *p_stack, bool p_force);
    // Opens the stack (its window, with a user interface).
    void (*open)(TsObject *p_stack);
    // Makes the stack script-only with the name [p_name] and the script
    // [p_script], hidden.
    bool (*setasscriptonly)(TsObject *p_stack, TsStringRef p_name, TsStringRef p_script);
    bool (*isscriptonly)(TsObject *p_stack);
    // The script of a script to run (a stack made from a script file).
    bool (*setscript_from_commandline)(TsObject *p_stack, TsStringRef p_script);
    // The stack's file name (borrowed; empty when it has none) and its change.
    TsStringRef (*getfilename)(TsObject *p_stack);
    void (*setfilename)(TsObject *p_stack, TsStringRef p_path);
    // The stack or one of its substacks named [p_name] (caseless), or by id.
    TsObject *(*findsubstackname)(TsObject *p_stack, TsStringRef p_name);
    TsObject *(*findsubstackid)(TsObject *p_stack, uint32_t p_id);
    // The path the stack's stack-file list gives for [p_name], resolved
    // against the stack's own folder; empty when none.
    bool (*getstackfile)(TsObject *p_stack, TsStringRef p_name, TsStringRef &r_path);
    // An object of [p_type] in the stack or its substacks, by name or id.
    TsObject *(*getsubstackobjname)(TsObject *p_stack, uint32_t p_type, TsStringRef p_name);
    TsObject *(*getsubstackobjid)(TsObject *p_stack, uint32_t p_type, uint32_t p_id);
    // The stack or one of its substacks whose window has the id [p_window];
    // null for none.
    TsObject *(*findstackwindowid)(TsObject *p_stack, uint32_t p_window);
    // Forgets the standard cursor the stack shows, so that it keeps none
    // of the cursors the screen is about to free.
    void (*clearcursor)(TsObject *p_stack);
    // The tool in effect in the stack for [p_object] (the stack itself when
    // null).
    uint32_t (*gettool)(TsObject *p_stack, TsObject *p_object);
};

// The table in use; never null.
extern const TsStartupStackOps *Tsstartupstackops;
// The table of the stacks this build links; null entries fail or do nothing.
extern const TsStartupStackOps kTsStartupStackOpsDefault;

#endif
