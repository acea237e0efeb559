// Start-up hooks and value-type hooks of foundation services that are not
// built yet. Each service removes its entries from here when it arrives.

#include "foundation/foundation-private.h"

