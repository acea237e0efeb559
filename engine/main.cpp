// Process entry of the engine. Until start-up and the event loop exist, the
// engine starts and stops the foundation library and reports on a sample.

#include "foundation/foundation.h"

#include <cstdio>

int main(int argc, char *argv[])
{
    if (!TsInitialize())
    {
        fprintf(stderr, "Startup error - %s\n", "cannot initialise the foundation library");
        return -1;
    }
    int t_status = 0;
    TsFinalize();
    return t_status;
}
