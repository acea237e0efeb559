// Files replaced whole and safely: the new content goes to a fresh file
// beside the old one and takes its name only once complete, so a failure
// half-way leaves the old file as it was. Also the check that a path made
// from outside names stays inside the folder it was meant for.

#ifndef TS_SYSTEM_REPLACEMENT_FILE_H
#define TS_SYSTEM_REPLACEMENT_FILE_H

#include "foundation/foundation.h"
#include "system/system.h"

// A file being written to replace the one at a path.
struct TsSystemReplacement
{
    TsSystemFileHandle *handle; // the new file, open for writing; null when none
    char *target;               // UTF-8 path the new file will take (the old file's, a final link followed); owned
    char *temporary;            // UTF-8 path of the new file until then; owned
};

// Opens a new, empty file beside [p_path] for writing into [r_replacement]:
// its name is fresh (created exclusively, never an existing file), in the
// same folder as the file [p_path] names after resolving (so the final
// rename stays on one file system), with the permission bits of that file
// when it exists and of a newly made file otherwise. False, with nothing
// left behind, when the path cannot be resolved, names a folder, or the
// folder does not take a new file.
[[nodiscard]] bool TsS_openreplacement(TsStringRef p_path, TsSystemReplacement &r_replacement);
// Closes the new file and moves it over the target: true when the target
// now holds it. On failure the new file is removed and the target is left
// as it was. The record is emptied either way.
[[nodiscard]] bool TsS_commitreplacement(TsSystemReplacement &x_replacement);
// Closes and removes the new file; the target is untouched. Does nothing for
// an empty record.
void TsS_discardreplacement(TsSystemReplacement &x_replacement);

// True when a file written at [p_path] (as TsS_openreplacement writes it)
// lands inside the folder [p_folder] once every symbolic link is followed:
// the path is resolved (a final link followed once, as the open does), its
// folder is taken to where it really is (the deepest part that exists, every
// link followed) and the file's name is put after it. A relative path counts
// from the current folder. False when [p_folder] does not exist or the file
// would be the folder itself.
bool TsS_pathstayswithin(TsStringRef p_path, TsStringRef p_folder);

#endif
