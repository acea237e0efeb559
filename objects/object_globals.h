// Engine globals of the object model that the interface properties set and
// the controls read: the look, showing invisible objects, the file format
// being written, and the settings and drag partners of controls. Main
// thread; defaults from X_clear_globals.

#ifndef TS_OBJECTS_OBJECT_GLOBALS_H
#define TS_OBJECTS_OBJECT_GLOBALS_H

#include "script/geometry_types.h"

#include <cstdint>

class TsObject;

extern bool Tsshowinvisibles;      // invisible objects are drawn and hit
extern bool Tsrelayergrouped;      // relayering may move a control out of its group
extern uint16_t Tslook;            // look and feel: 2 is Motif
// The native widget theme is current (Tslook then holds its family): kept
// by controls/theme.cpp as the theme changes.
extern bool Tsnativetheme;
extern uint32_t Tsstackfileversion; // the format stack files are written in (7000)

extern uint16_t Tsfocuswidth;      // how far a focus border reaches outside a control (2)
extern uint16_t Tsminsize;         // a new control is 16 x 4 of these (8)
extern int16_t Tscloneoffset;      // a clone moves by this in x and y (32)
// Set when an object that reports property changes changed (its
// kTsObjectAuxFlagChanged and the other marks of its auxiliary flags).
extern bool Tsobjectpropertieschanged;
// The control a drag hovers over and the field that would take its drop,
// and the control a drag started from; borrowed, cleared when they go.
extern TsObject *Tsdragdest;
extern TsObject *Tsdropfield;
extern TsObject *Tsdragsource;
// The field that holds the current find result; borrowed, cleared when it
// goes.
extern TsObject *Tsfoundfield;
// What the pointer and the keyboard last reached: the stack last clicked,
// the stack under the pointer, the field last clicked, the field holding
// the text selection and the image being painted. Borrowed, cleared when
// they go; the event handling of a user interface sets them.
extern TsObject *Tsclickstackptr;
extern TsObject *Tsmousestackptr;
extern TsObject *Tsclickfield;
extern TsObject *Tsactivefield;
extern TsObject *Tsactiveimage;
// The pointer and the keys as the input handling last saw them: the
// pointer in the coordinates of Tsmousestackptr, the last press in those
// of Tsclickstackptr, the buttons held (bit n-1 for button n), the time of
// the last mouse event (milliseconds), the stack with the keyboard focus
// and the object that answered "dragStart" (both borrowed, cleared when
// they go). Main thread; zero from X_clear_globals.
extern int16_t Tsmousex;
extern int16_t Tsmousey;
extern int16_t Tsclicklocx;
extern int16_t Tsclicklocy;
extern uint16_t Tsbuttonstate;
extern uint32_t Tseventtime;
extern TsObject *Tsfocusedstackptr;
extern TsObject *Tsdragtargetptr;
// The object whose menu is open (the menuObject of scripts), borrowed and
// cleared when it goes; set while a menu's release is being resolved.
extern TsObject *Tsmenuobjectptr;
extern bool Tsmenupoppedup;
// The menu stack open as a menu now (attached by an object or opened by a
// menu button) and its owner: recorded by the owner as it opens it, so
// that a menu stack closed by a script lets its owner know. Null for none.
class TsStack;
void TsObjectNoteOpenMenu(TsObject *p_owner, TsStack *p_menu);
TsObject *TsObjectGetOpenMenuOwner(const TsStack *p_menu);
// Added to the positions of the controls being saved: a group raises it by
// its scroll while it saves its children. Zero otherwise.
extern TsPoint Tsgroupedobjectoffset;

#endif
