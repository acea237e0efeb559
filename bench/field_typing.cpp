// Typing into a field of 100,000 characters (1,250 paragraphs of words, some
// wrapping) one key at a time, as real keys go: each key pressed and
// released through the headless platform's input handlers, the dispatcher,
// the stack, the card and the field's keystroke action, the character
// inserted at the caret in the middle of the text and its paragraph laid
// out again. 10,000 keys: letters with a space after every fifth.

#include "bench/bench_check.h"
#include "bench/engine_scope.h"
#include "graphics/graphics.h"
#include "objects/card.h"
#include "objects/names.h"
#include "objects/object_globals.h"
#include "objects/stack.h"
#include "objects/stack_list.h"
#include "platform/headless/headless.h"
#include "platform/input_handlers.h"
#include "platform/platform.h"
#include "script/parameter.h"
#include "startup/dispatch.h"
#include "startup/font_list.h"
#include "startup/interface_globals.h"
#include "text/field.h"

#include <random>
#include <string>

namespace
{
EngineScope s_scope;

constexpr int kParagraphs = 1250;
constexpr int kCharacters = 100000;
constexpr int kKeys = 10000;

// Paragraphs of 80 characters of words drawn from a fixed seed, 100,000
// characters with their line ends.
std::string TextOfAHundredThousand()
{
    static const char *const kWords[] = {"the",  "field", "holds", "text",  "of",    "many", "lines", "which",
                                         "wrap", "at",    "and",   "typing", "into", "a",    "card",  "stack"};
    std::mt19937 t_random(41);
    std::string t_text;
    for (int i = 0; i < kParagraphs; i++)
    {
        std::string t_line;
        while (t_line.size() < 79)
        {
            if (!t_line.empty())
                t_line += ' ';
            t_line += kWords[t_random() % (sizeof(kWords) / sizeof(kWords[0]))];
        }
        t_line.resize(79);
        t_text += t_line;
        t_text += '\n';
    }
    t_text.resize(kCharacters);
    return t_text;
}

const char *const kScript = "on begin pWhere\n"
                            "  select after char pWhere of field \"f\"\n"
                            "end begin\n"
                            "on putWord pLine, pWord\n"
                            "  put pWord into word 3 of line pLine of field \"f\"\n"
                            "end putWord\n"
                            "on putWordJoined pLine, pWord\n"
                            "  put pWord into word 3 of line (pLine + 0) of field \"f\"\n"
                            "end putWordJoined\n";

TsStack *s_stack = nullptr;
TsPlatformWindowRef s_window = nullptr;

TsStack *StackOfWindow(TsPlatformWindowRef p_window)
{
    return p_window == s_window ? s_stack : nullptr;
}

void Pump()
{
    while (TsPlatformHeadlessGetPendingEventCount() != 0)
        TsPlatformWaitForEvent(0, false);
}

// The stack open in a headless window that has the focus, its field
// holding the text with the caret after its middle character.
TsField *FieldWithTheCaretInTheMiddle()
{
    static TsField *s_field = nullptr;
    if (s_field != nullptr)
        return s_field;
    BENCH_CHECK(TsGraphicsInitialize());
    // Text is measured and drawn in the graphics library's fonts, as the
    // engine program gives them.
    TsFontlistSetServices(&kTsFontlistGraphicsServices);
    BENCH_CHECK(TsPlatformSetBackend(TsPlatformHeadlessGetBackend()));
    if (TsM_close_card == nullptr)
        TsU_initialize_names();
    if (Tsstacks == nullptr)
        Tsstacks = new TsStacklist;
    if (Tsdispatcher == nullptr)
        Tsdispatcher = new TsDispatch;
    s_stack = new TsStack;
    s_stack->setparent(Tsdispatcher);
    s_stack->setname_cstring("typing");
    s_stack->setflag(true, kTsObjectFlagVisible);
    s_stack->setrectangle(TsRectangle{0, 0, 800, 600});
    TsCard *t_card = new TsCard;
    t_card->setid(s_stack->newid());
    t_card->resize(800, 600);
    s_stack->appendcard(t_card);
    TsStringRef t_script = nullptr;
    BENCH_CHECK(TsStringCreateWithCString(kScript, t_script));
    t_card->setscript(t_script);
    TsValueRelease(t_script);
    TsField *t_field = new TsField;
    t_field->setid(s_stack->newid());
    t_field->setname_cstring("f");
    t_field->setflag(true, kTsObjectFlagOpaque | kTsObjectFlagShowBorder | kTsObjectFlagTraversalOn);
    t_field->TsObject::setrect(TsRectangle{20, 20, 480, 500});
    s_stack->appendcontrol(t_field);
    t_field->setparent(s_stack);
    t_card->newcontrol(t_field);
    Tsdefaultstackptr = s_stack;
    s_stack->open();
    TsExecContext t_ctxt;
    TsStringRef t_font = nullptr;
    BENCH_CHECK(TsStringCreateWithCString("DejaVu Sans", t_font));
    t_field->SetTextFont(t_ctxt, t_font);
    TsValueRelease(t_font);
    uint32_t t_size = 12;
    t_field->SetTextSize(t_ctxt, &t_size);
    BENCH_CHECK(TsPlatformCreateWindow(s_window));
    TsPlatformSetWindowContentRect(s_window, TsRectangle{0, 0, 800, 600});
    TsPlatformShowWindow(s_window);
    TsPlatformInputSetStackLookup(TsPlatformInputStackLookup{StackOfWindow, nullptr, nullptr});
    TsPlatformHandlers t_handlers = {};
    TsPlatformInputFillHandlers(t_handlers);
    TsPlatformSetHandlers(&t_handlers);
    TsPlatformHeadlessInjectFocus(s_window);
    Pump();

    s_field = t_field;
    return s_field;
}

// The field's text set anew, and the caret after its middle character.
void StartTyping(TsField *p_field)
{
    std::string t_bytes = TextOfAHundredThousand();
    TsStringRef t_text = nullptr;
    BENCH_CHECK(TsStringCreateWithNativeChars(reinterpret_cast<const char_t *>(t_bytes.data()),
                                              uindex_t(t_bytes.size()), t_text));
    BENCH_CHECK(p_field->settext(0, t_text, false));
    TsValueRelease(t_text);
    TsParameter t_param;
    t_param.setn_argument(kCharacters / 2);
    BENCH_CHECK(s_stack->getcurcard()->message(TsNAME("begin"), &t_param, true, true, false) == ES_NORMAL);
    BENCH_CHECK(Tsactivefield == p_field);
}

uindex_t TextLength(TsField *p_field)
{
    TsStringRef t_text = p_field->gettextofpart(0);
    uindex_t t_length = t_text != nullptr ? TsStringGetLength(t_text) : 0;
    TsValueRelease(t_text);
    return t_length;
}

// The argument: how many characters are typed between two returns (0: no
// return, so that one paragraph grows by all 10,000).
void BM_FieldTypedIntoKeyByKey(benchmark::State &state)
{
    TsField *t_field = FieldWithTheCaretInTheMiddle();
    StartTyping(t_field);
    const int t_line = int(state.range(0));
    uindex_t t_before = TextLength(t_field);
    int t_typed = 0;
    for (auto _ : state)
    {
        char t_char[2] = {t_typed % 6 == 5 ? ' ' : char('a' + t_typed % 26), '\0'};
        uint32_t t_keysym = uint32_t(uint8_t(t_char[0]));
        if (t_line != 0 && t_typed % t_line == t_line - 1)
        {
            // Return: its keysym, typing no text of its own.
            t_keysym = 0xFF0D;
        }
        TsPlatformHeadlessInjectKey(t_keysym, t_keysym, true, t_keysym == 0xFF0D ? nullptr : t_char);
        TsPlatformHeadlessInjectKey(t_keysym, t_keysym, false, nullptr);
        Pump();
        t_typed++;
    }
    uindex_t t_after = TextLength(t_field);
    state.counters["typed"] = double(t_typed);
    state.counters["inserted"] = double(t_after - t_before);
    if (t_after - t_before != uindex_t(t_typed))
        state.SkipWithError("not every key typed its character");
}
BENCHMARK(BM_FieldTypedIntoKeyByKey)->Arg(0)->Arg(80)->Iterations(kKeys)->Unit(benchmark::kMicrosecond);

// A word of a line in the middle of the text replaced by a card script, in
// turn by "ab" and "cd": with the line's number a plain variable (the
// chunk marked in that line's paragraph) and, in the second row, as an
// expression (the chunk marked in the field's whole text, joined).
void BM_FieldWordPutIntoALine(benchmark::State &state)
{
    TsField *t_field = FieldWithTheCaretInTheMiddle();
    StartTyping(t_field);
    const char *t_handler = state.range(0) == 0 ? "putWord" : "putWordJoined";
    TsAutoStringRef t_words[2];
    BENCH_CHECK(TsStringCreateWithCString("ab", t_words[0].Out()) && TsStringCreateWithCString("cd", t_words[1].Out()));
    int t_turn = 0;
    for (auto _ : state)
    {
        TsParameter t_line;
        t_line.setn_argument(kParagraphs / 2);
        TsParameter t_word;
        t_word.setvalueref_argument(t_words[t_turn & 1].Get());
        t_line.setnext(&t_word);
        if (s_stack->getcurcard()->message(TsNAME(t_handler), &t_line, true, true, false) != ES_NORMAL)
        {
            state.SkipWithError("the put failed");
            return;
        }
        t_turn++;
    }
    state.SetLabel(state.range(0) == 0 ? "in the line" : "in the joined text");
}
BENCHMARK(BM_FieldWordPutIntoALine)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

} // namespace
