// X_clear_globals: sets every engine global to its default. Start-up calls it
// first of all; tests that touch globals call it to start from the defaults.

#ifndef TS_STARTUP_CLEAR_GLOBALS_H
#define TS_STARTUP_CLEAR_GLOBALS_H

// Sets the globals to their defaults. Pointers to objects and lists are set
// to none without freeing what they held: X_close frees those.
void X_clear_globals();

// Releases the strings the engine settings own and sets them to none; both
// X_clear_globals and X_close use it, so the list is kept once.
void TsStartupReleaseSettingStrings();

#endif
