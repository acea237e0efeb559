// Arrays, list builders, index sets, data values, digests, UUIDs and the
// older C-string helpers. Declarations arrive with those services.

#ifndef TS_FOUNDATION_ARRAY_H
#define TS_FOUNDATION_ARRAY_H

#endif
