// Fuzz target: arbitrary bytes as an object's script. The first byte picks
// the text form (native or UTF-8) and whether the handler "f" is then run
// (as a message, then as a function), the text run as a handler body and
// evaluated as an expression, with loops bounded by the budget screen's
// abort key; the rest of the input is the script.

#include "fuzz_support.h"

#include "objects/object.h"
#include "script/exec_context.h"
#include "script/handler.h"
#include "startup/interface_globals.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *p_data, size_t p_size)
{
    fuzz_support::Start();
    if (p_size < 1 || p_size > 16384)
        return 0;
    uint8_t t_mode = p_data[0];
    const uint8_t *t_text = p_data + 1;
    uindex_t t_length = uindex_t(p_size - 1);

    TsStringRef t_script = nullptr;
    bool t_made = (t_mode & 1) != 0
                      ? TsStringCreateWithBytes(t_text, t_length, kTsStringEncodingUTF8, false, t_script)
                      : TsStringCreateWithNativeChars(reinterpret_cast<const char_t *>(t_text), t_length, t_script);
    if (!t_made)
        return 0;

    fuzz_support::Reset();
    TsObject *t_top = new TsObject;
    TsObject *t_object = new TsObject;
    t_top->setid(1);
    t_object->setid(2);
    t_object->setparent(t_top);
    t_object->setscript(t_script);
    if (t_object->parsescript(false, true) && (t_mode & 2) != 0 && p_size <= 2048)
    {
        fuzz_support::s_screen->reset(200);
        Tslockmessages = false;
        t_object->message(TsNAME("f"), nullptr, true, false, false);
        TsHandler *t_function = t_object->findhandler(HT_FUNCTION, TsNAME("f"));
        if (t_function != nullptr)
        {
            fuzz_support::Reset();
            fuzz_support::s_screen->reset(200);
            t_object->exechandler(t_function, nullptr);
        }
    }
    if ((t_mode & 4) != 0 && p_size <= 2048)
    {
        // The same text as the body of a handler of the object.
        fuzz_support::Reset();
        fuzz_support::s_screen->reset(200);
        t_object->domess(t_script);
    }
    if ((t_mode & 8) != 0 && p_size <= 2048)
    {
        fuzz_support::Reset();
        fuzz_support::s_screen->reset(200);
        TsExecContext t_ctxt;
        TsValueRef t_value = nullptr;
        t_object->eval(t_ctxt, t_script, t_value);
        if (t_value != nullptr)
            TsValueRelease(t_value);
    }
    fuzz_support::Reset();
    Tserrorptr = nullptr;
    delete t_object;
    delete t_top;
    TsValueRelease(t_script);
    return 0;
}
