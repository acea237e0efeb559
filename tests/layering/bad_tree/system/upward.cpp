// A system file that reaches up into the script layer.
#include "script/errors.h"
