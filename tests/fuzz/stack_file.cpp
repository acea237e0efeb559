// Fuzz target: stack files as the dispatcher reads them. The input is a
// file handed to the reader: the header (the "ZOTH" form or the legacy text
// header), the envelope, the stack record, or failing those the text forms
// (byte-order marks, a script-only stack's header line). A home stack is
// always loaded, so registration by name runs too. Every stack the input
// makes is freed again.
// Seeds: seeds/stack_file/ (a saved stack holding a button, a field, a
// player, an audio clip and a video clip).

#include "fuzz_support.h"

#include "objects/stack.h"
#include "objects/names.h"
#include "startup/dispatch.h"

namespace
{

TsObject *s_home = nullptr;

void StartDispatcher()
{
    if (Tsdispatcher != nullptr)
        return;
    fuzz_support::Start();
    // The message names, as X_init makes them.
    TsU_initialize_names();
    Tsdispatcher = new TsDispatch;
    TsStack *t_home = new TsStack;
    t_home->setparent(Tsdispatcher);
    t_home->setname_cstring("Home");
    Tsdispatcher->appendstack(t_home);
    s_home = t_home;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *p_data, size_t p_size)
{
    StartDispatcher();
    fuzz_support::Reset();
    fuzz_support::s_screen->reset(2000);
    if (p_size > UINT32_MAX)
        return 0;
    TsSystemFileHandle *t_stream = TsS_fakeopen(p_data, uint32_t(p_size));
    TsStringRef t_path = nullptr;
    if (!TsStringCreateWithCString("/nonexistent/fuzz.stack", t_path))
        abort();
    TsObject *t_stack = nullptr;
    Tsdispatcher->readfile(t_path, t_path, t_stream, t_stack);
    TsS_close(t_stream);
    TsValueRelease(t_path);
    // Back to the home stack alone.
    while (Tsdispatcher->gethome() != nullptr && Tsdispatcher->gethome()->prev() != s_home)
        Tsdispatcher->destroystack(static_cast<TsObject *>(Tsdispatcher->gethome()->prev()), true);
    Tsdefaultstackptr = nullptr;
    TsObjectFreeDeleted();
    return 0;
}
