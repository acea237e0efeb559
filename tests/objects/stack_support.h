// A small stack for the stack, card and group tests: three cards sharing a
// background that holds a nested group, a second background on the first
// card, a card group and buttons; built in memory under a dispatcher that
// records what reaches the top of the message path.

#ifndef TS_TESTS_OBJECTS_STACK_SUPPORT_H
#define TS_TESTS_OBJECTS_STACK_SUPPORT_H

#include "../script/handler_support.h"
#include "tests/support/dispatched_stack.h"

#include <string>
#include <vector>

#include "objects/card.h"
#include "objects/control_kinds.h"
#include "objects/group.h"
#include "objects/names.h"
#include "objects/rings.h"
#include "objects/stack.h"
#include "script/parameter.h"
#include "startup/dispatch.h"

namespace stack_test
{

using namespace handler_test;

// Every "note" call (its argument) and every message that reaches the top
// ("top:" and its name) is recorded.
inline std::vector<std::string> &Trace()
{
    static std::vector<std::string> s_trace;
    return s_trace;
}

template <typename T>
inline uint32_t TsRingCountForTest(T *p_head)
{
    return TsRingCount(p_head);
}

inline std::string TraceText()
{
    std::string t_text;
    for (const std::string &t_entry : Trace())
        t_text += (t_text.empty() ? "" : " ") + t_entry;
    return t_text;
}

// Called with the name of each message that reaches the top (a test may
// act on one); null for none.
inline void (*&TopMessageHook())(const std::string &p_name)
{
    static void (*s_hook)(const std::string &) = nullptr;
    return s_hook;
}

class RecordingDispatch : public TsDispatch
{
public:
    Exec_stat handle(Handler_type p_type, TsNameRef p_name, TsParameter *p_params, TsObject *) override
    {
        if (TsNameIsEqualToCString(p_name, "note", kTsUnicodeCompareOptionCaseless))
        {
            TsExecContext t_ctxt;
            TsValueRef t_value = nullptr;
            if (p_params != nullptr && p_params->eval_argument(t_ctxt, t_value))
                Trace().push_back(ValueText(t_value));
            TsValueRelease(t_value);
            return ES_NORMAL;
        }
        Trace().push_back("top:" + TextOf(TsNameGetString(p_name)));
        if (TopMessageHook() != nullptr)
            TopMessageHook()(TextOf(TsNameGetString(p_name)));
        return ES_NOT_HANDLED;
    }
};

inline void SetScriptText(TsObject *p_object, const std::string &p_text)
{
    TsStringRef t_text = nullptr;
    ASSERT_TRUE(TsStringCreateWithNativeChars(reinterpret_cast<const char_t *>(p_text.data()), p_text.size(), t_text));
    p_object->setscript(t_text);
    TsValueRelease(t_text);
}

// A mouseUp handler that notes [p_label] and, with [p_pass], passes.
inline std::string NoteHandler(const std::string &p_label, bool p_pass)
{
    return "on mouseUp\nnote \"" + p_label + "\"\n" + (p_pass ? "pass mouseUp\n" : "") + "end mouseUp\n";
}

inline TsNameRef Name(const char *p_text)
{
    TsNameRef t_name = nullptr;
    EXPECT_TRUE(TsNameCreateWithCString(p_text, t_name));
    return t_name;
}

inline TsStringRef Text(const std::string &p_text)
{
    TsStringRef t_text = nullptr;
    EXPECT_TRUE(TsStringCreateWithNativeChars(reinterpret_cast<const char_t *>(p_text.data()), p_text.size(), t_text));
    return t_text;
}

// The names of [p_card]'s layers bottom first, "?" for an entry without
// its control: "B B2 OK G1".
inline std::string LayerNames(TsCard *p_card)
{
    std::string t_text;
    TsObjptr *t_layers = p_card->getlayers();
    if (t_layers == nullptr)
        return t_text;
    TsObjptr *t_entry = t_layers;
    do
    {
        TsControl *t_control = t_entry->getref();
        t_text += (t_entry == t_layers ? "" : " ") +
                  (t_control != nullptr ? TextOf(TsNameGetString(t_control->getname())) : "?");
        t_entry = t_entry->next();
    } while (t_entry != t_layers);
    return t_text;
}

// The stack of the tests:
//   card 1 "one": background B (bottom), background B2, button "OK", card
//   group G1 holding button "inner" (top);
//   card 2 "two" and card 3 "three": background B only.
//   B holds button "bb" and group N (nested), N holds field "F".
class StackFixture : public ScriptTest
{
protected:
    void SetUp() override
    {
        ScriptTest::SetUp();
        if (TsM_close_card == nullptr)
            TsU_initialize_names();
        Trace().clear();
        // The engine's dispatcher and stack list are left to the cases.
        m_world.Create(TsRectangle{}, "one", test_support::DispatchGlobals::kLeave);
        m_dispatch = m_world.GetDispatch();
        m_stack = m_world.Stack();
        m_cards.push_back(m_world.Card());
        for (const char *t_name : {"two", "three"})
            m_cards.push_back(m_world.AppendCard(t_name));

        m_background = MakeGroup("B", true);
        m_bb = Make<TsOpaqueButton>("bb");
        m_background->appendcontrol(m_bb);
        m_nested = MakeGroup("N", false);
        m_background->appendcontrol(m_nested);
        m_field = Make<TsOpaqueField>("F");
        m_nested->appendcontrol(m_field);
        m_background2 = MakeGroup("B2", true);
        m_ok = Make<TsOpaqueButton>("OK");
        m_cardgroup = MakeGroup("G1", false);
        m_inner = Make<TsOpaqueButton>("inner");
        m_cardgroup->appendcontrol(m_inner);

        for (TsControl *t_control : {static_cast<TsControl *>(m_background), static_cast<TsControl *>(m_background2),
                                     static_cast<TsControl *>(m_ok), static_cast<TsControl *>(m_cardgroup)})
        {
            m_stack->appendcontrol(t_control);
            t_control->setparent(m_stack);
        }
        m_cards[0]->newcontrol(m_background);
        m_cards[0]->newcontrol(m_background2);
        m_cards[0]->newcontrol(m_ok);
        m_cards[0]->newcontrol(m_cardgroup);
        m_cards[1]->newcontrol(m_background);
        m_cards[2]->newcontrol(m_background);
        m_stack->checksharedgroups();
    }
    void TearDown() override
    {
        m_world.DestroyStack();
        for (TsStack *t_other : m_others)
            t_other->destroy();
        m_world.Release();
        ScriptTest::TearDown();
    }

    template <typename T>
    T *Make(const char *p_name)
    {
        T *t_control = new T;
        t_control->setid(m_stack->newid());
        t_control->setname_cstring(p_name);
        return t_control;
    }
    TsGroup *MakeGroup(const char *p_name, bool p_background)
    {
        TsGroup *t_group = Make<TsGroup>(p_name);
        t_group->setflag(!p_background, kTsGroupFlagGroupOnly);
        return t_group;
    }

    test_support::DispatchedStack<RecordingDispatch> m_world;
    RecordingDispatch *m_dispatch = nullptr;
    TsStack *m_stack = nullptr;
    std::vector<TsStack *> m_others;
    std::vector<TsCard *> m_cards;
    TsGroup *m_background = nullptr, *m_background2 = nullptr, *m_nested = nullptr, *m_cardgroup = nullptr;
    TsControl *m_bb = nullptr, *m_field = nullptr, *m_ok = nullptr, *m_inner = nullptr;
};

} // namespace stack_test

#endif
