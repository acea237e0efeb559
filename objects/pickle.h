// Object pickles: one or more objects with everything they hold as bytes in
// memory, for the clipboard and drag and drop. Each object is one section
// ("ZOTH" and its body's format, a length, the body); the legacy section
// holds the object in three formats back to back.

#ifndef TS_OBJECTS_PICKLE_H
#define TS_OBJECTS_PICKLE_H

#include "foundation/foundation.h"
#include "system/system.h"
#include "objects/hooks.h"

class TsObject;
class TsStack;

// The bytes that open a section, and the size of its head (magic and length).
constexpr uint32_t kTsPickleMagicLength = 8;
constexpr uint32_t kTsPickleHeadLength = 12;
extern const char kTsPickleMagic7000[];
extern const char kTsPickleMagic5500[];
extern const char kTsPickleMagicLegacy[];

// A pickle being written: the growable memory handle, whether a section
// failed, and whether sections take the legacy multi-version form.
struct TsPickleContext
{
    TsSystemFileHandle *stream; // owned until stoppickling
    bool error;
    bool legacy;
};

// The pickle operations are TsObject's statics (objects/object.h):
// startpickling, continuepickling, stoppickling, pickle and unpickle.

// Deletes an object the reader made and nobody placed: a card with the
// backgrounds it was read with.
void TsPickleDeleteObject(TsObject *p_object);
// As TsObject::unpickle over [p_length] bytes at [p_bytes].
TsObject *TsPickleReadBytes(const uint8_t *p_bytes, size_t p_length, TsStack *p_target);

#endif
