// Unicode services, locales, break iterators, text filters, string search,
// encodings and formatting. Declarations arrive with those services.

#ifndef TS_FOUNDATION_UNICODE_H
#define TS_FOUNDATION_UNICODE_H

#endif
