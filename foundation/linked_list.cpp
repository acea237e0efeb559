// Helpers for intrusive singly linked lists (queues of records whose first
// field is the next pointer). They use nothing but the language, so that the
// browser helper program can carry a copy of this file.

#include "foundation/foundation.h"

// The next field of an element is its first field.
static inline void *&__TsListElementNext(void *p_element)
{
    return *static_cast<void **>(p_element);
}

void TsListPushBack(void *&x_list, void *p_element)
{
    void **t_link = &x_list;
    while (*t_link != nullptr)
        t_link = &__TsListElementNext(*t_link);
    *t_link = p_element;
}

// An empty list gives null rather than reading through it.
void *TsListPopFront(void *&x_list)
{
    void *t_element = x_list;
    if (t_element == nullptr)
        return nullptr;
    x_list = __TsListElementNext(t_element);
    __TsListElementNext(t_element) = nullptr;
    return t_element;
}
