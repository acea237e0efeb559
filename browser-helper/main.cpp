// The browser helper as a program. With WebKit the render process is
// WebKit's own web process, which runs the helper as its extension
// (extension.cpp); started by itself there is no host to serve. It binds
// WebKit's library as the render process would, reports a failure to do so,
// and otherwise says that it runs only inside WebKit's web process; either
// way it ends with -1.

#include <cstdio>
#include <dlfcn.h>

int main(int argc, char *argv[])
{
    const char *t_library = "libwebkit2gtk-4.1.so.0";
    void *t_handle = dlopen(t_library, RTLD_LAZY | RTLD_LOCAL);
    if (t_handle == nullptr)
    {
        printf("failed to load libcef library: %s", t_library);
        fflush(stdout);
        return -1;
    }
    dlclose(t_handle);
    fprintf(stderr, "browser-helper runs only as WebKit's web-process extension (webextensions/browser-helper.so)\n");
    return -1;
}
