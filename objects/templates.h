// The template objects: one object of each creatable kind, owned by the
// engine, whose properties every new object of that kind copies ("the
// templateButton" of scripts). They have no owner and are never opened.

#ifndef TS_OBJECTS_TEMPLATES_H
#define TS_OBJECTS_TEMPLATES_H

#include "foundation/foundation.h"

#include <cstdint>

class TsCard;
class TsControl;
class TsGroup;
class TsObject;
class TsOpaqueClip;
class TsStack;

// The templates, made by TsObjectsCreateTemplates at start-up (X_open) and
// freed by TsObjectsFreeTemplates at shut-down (X_close); null outside
// that span. Main thread.
extern TsStack *Tstemplatestack;
extern TsCard *Tstemplatecard;
extern TsGroup *Tstemplategroup;
extern TsControl *Tstemplatebutton;
extern TsControl *Tstemplatefield;
extern TsControl *Tstemplateimage;
extern TsControl *Tstemplategraphic;
extern TsControl *Tstemplatescrollbar;
extern TsControl *Tstemplateplayer;
extern TsControl *Tstemplateeps;
// Its play loudness starts as the system's play loudness.
extern TsOpaqueClip *Tstemplateaudioclip;

// The name a stack clone takes when none is given: this prefix, then the
// source's short name ("Copy of "). Made with the templates; borrowed.
extern TsStringRef Tscopystring;

// Makes every template and Tscopystring; false when memory runs out (what
// was made is freed again).
[[nodiscard]] bool TsObjectsCreateTemplates();
// Frees every template and Tscopystring; safe when none was made.
void TsObjectsFreeTemplates();

// The template of object type code [p_type] (background and group share
// the group's); null for a kind that has none.
TsObject *TsObjectsGetTemplate(uint32_t p_type);
// Puts a fresh template in place of the one of type code [p_type], so that
// new objects of that kind take the defaults again. The old one is queued
// for deletion, since a handler run by the copying of it may be what asked.
// False, with the old template kept, for a kind without a template or when
// memory runs out.
[[nodiscard]] bool TsObjectsResetTemplate(uint32_t p_type);

#endif
