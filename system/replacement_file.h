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
    char *target;               // UTF-8 path the new file will take: the real folder, then the name; owned
    char *temporary;            // UTF-8 path of the new file until then; owned
    int folder = -1;            // the target's folder, open while the record is: the rename happens in it
};

// Opens a new, empty file beside [p_path] for writing into [r_replacement]:
// its name is fresh (created exclusively in the folder's descriptor, never
// an existing file or a link), in the folder [p_path] names, every link on
// the way to that folder followed; the final part of [p_path] is never
// followed: a symbolic link there is replaced by the new file, not written
// through. The new file has the permission bits of the file it replaces
// when that is a plain file, else those of a newly made file. When
// [p_within] is not null the folder, as its opened descriptor shows it,
// must be that folder or lie below it. False, with nothing left behind,
// when the path cannot be resolved, names a folder, lies outside
// [p_within], or the folder does not take a new file.
[[nodiscard]] bool TsS_openreplacement(TsStringRef p_path, TsSystemReplacement &r_replacement, TsStringRef p_within = nullptr);
// Closes the new file and moves it over the target: true when the target
// now holds it. On failure the new file is removed and the target is left
// as it was. The record is emptied either way.
[[nodiscard]] bool TsS_commitreplacement(TsSystemReplacement &x_replacement);
// As TsS_commitreplacement, keeping the file replaced: when the target is a
// plain file the new file and the target exchange names in one step, so the
// target's name holds the whole old file up to that moment and the whole new
// one after it, and the old file then takes the target's name followed by
// [p_suffix] (no slash), replacing a file there. When the backup cannot take
// that name (a folder holds it) the two exchange back, the new file is
// removed and the call fails with [r_backup_failed] set. Without an exchange
// (no old plain file, or a file system without it) the new file is renamed
// over the target and there is no backup.
[[nodiscard]] bool TsS_commitreplacementkeepingbackup(TsSystemReplacement &x_replacement, const char *p_suffix,
                                                      bool &r_backup_failed);
// Closes and removes the new file; the target is untouched. Does nothing for
// an empty record.
void TsS_discardreplacement(TsSystemReplacement &x_replacement);

// True when a file written at [p_path] (as TsS_openreplacement writes it)
// lands inside the folder [p_folder] once every symbolic link is followed:
// the path's folder is taken to where it really is (the deepest part that
// exists, every link followed) and the file's own name, never followed, is
// put after it. A relative path counts from the current folder. False when
// [p_folder] does not exist or the file would be the folder itself.
bool TsS_pathstayswithin(TsStringRef p_path, TsStringRef p_folder);

#endif
