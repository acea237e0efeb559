// A function that reaches into the commands built on the functions.
#include "commands/commands.h"
