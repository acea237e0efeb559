// The fields' search, installed as the cards' field search
// (objects/card.h): find in a field's text, its found text cleared and
// scrolled into view.

#ifndef TS_TEXT_FIELD_FIND_H
#define TS_TEXT_FIELD_FIND_H

// Installs the field search into the cards (commands/engine_hooks.cpp
// calls it at start-up).
void TsFieldFindInstallHooks();

#endif
