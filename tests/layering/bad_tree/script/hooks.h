// A hook header that includes the floor above it instead of declaring hooks.
#include "objects/object.h"
