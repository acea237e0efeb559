// The installer's internal commands (the rows of "_internal"'s verb table,
// startup/installer_commands.cpp) and what the engine asks of the payload
// they keep open.

#ifndef TS_STARTUP_INSTALLER_COMMANDS_H
#define TS_STARTUP_INSTALLER_COMMANDS_H

#include "foundation/foundation.h"

// Closes the open payload (as "_internal payload close" does); a close asked
// for while an extraction or patch runs happens when it ends. Nothing
// happens when no payload is open.
void TsInstallerPayloadClose();
bool TsInstallerPayloadIsOpen();

// True when the payload item [p_name] may be written at [p_target]: its
// name is no absolute path, has no ".." part and no NUL, and when the
// target is a folder's path followed by the name, the file lands inside
// that folder once the symbolic links of its folders are followed (the
// target's own name is never followed: a link there is replaced). The
// commands check the folder once more on its opened descriptor.
bool TsInstallerItemTargetIsSafe(TsStringRef p_name, TsStringRef p_target);

#endif
