// Where the engine finds its project: the section named "__PROJECT" of its
// own executable file, whose first word L (32-bit, little-endian) either
// introduces the capsule bytes that follow it (bit 31 clear: L - 4 bytes)
// or marks that the capsule lies in a side file beside the executable, the
// executable's path followed by ".dat" (bit 31 set). An executable with no
// such section also takes the side file.

#ifndef TS_STARTUP_PROJECT_H
#define TS_STARTUP_PROJECT_H

#include "foundation/foundation.h"

#include <cstdint>

// What the locator found.
struct TsProject
{
    uint8_t *block;      // owned: the section's bytes, L first; null for a side file
    const uint8_t *data; // the capsule bytes inside [block]
    uint32_t length;     // their count
    bool side_file;      // the capsule is the whole of the side file
    const char *fault;   // why the locator failed, static text; null when it did not
};

// Looks for the "__PROJECT" section in the ELF file at [p_native_path].
// True with [r_project] filled when the section holds a capsule or the side
// file mark, or when the file has no such section (then [r_project] names
// the side file). False when the file cannot be read as an ELF file, or the
// section's word is 16 or less, or claims more bytes than the section has;
// [r_project]'s fault then says which.
bool TsProjectLocate(TsStringRef p_native_path, TsProject &r_project);
// Whether the engine file at [p_native_path] brings a project to run: a
// capsule in its section, or the side file [p_native_side_file] (a native
// path) there beside it. A section that cannot be read counts as a project,
// so that start-up says what is wrong with it.
bool TsProjectIsPresent(TsStringRef p_native_path, TsStringRef p_native_side_file);
// Frees what TsProjectLocate kept.
void TsProjectRelease(TsProject &x_project);

// The word that marks "the capsule is in the side file": bit 31 and a value
// above 16, as the embedding step writes it into an engine with no project.
constexpr uint32_t kTsProjectSideFileMark = 0x80000000u | 0x20u;

#endif
