// The visual effect command and the effect queue: the codes the clause's
// words give, a name held in a variable read for its words, the sound and
// the named arguments in the order given, and the queue emptied when the
// last lock of the screen goes (no stack has a window to play it on).

#include "../../script/handler_support.h"

#include "objects/redraw.h"
#include "objects/visual_effects.h"

using namespace handler_test;

namespace
{

struct QueuedEffect
{
    std::string name;
    uint16_t type, direction, speed, image;
    std::string sound;     // "<none>" when the effect has none
    std::string arguments; // "key=value" pairs joined by ";"
};

std::string Describe(const TsEffectList *p_effect)
{
    std::string t_arguments;
    for (const TsEffectArgument *t_argument = p_effect->arguments; t_argument != nullptr;
         t_argument = t_argument->next)
        t_arguments += (t_arguments.empty() ? "" : ";") + TextOf(t_argument->key) + "=" + TextOf(t_argument->value);
    return TextOf(p_effect->name) + "|" + std::to_string(p_effect->type) + "," +
           std::to_string(p_effect->direction) + "," + std::to_string(p_effect->speed) + "," +
           std::to_string(p_effect->image) + "|" +
           (p_effect->sound != nullptr ? TextOf(p_effect->sound) : std::string("<none>")) + "|" + t_arguments;
}

std::string Describe(const QueuedEffect &p_effect)
{
    return p_effect.name + "|" + std::to_string(p_effect.type) + "," + std::to_string(p_effect.direction) + "," +
           std::to_string(p_effect.speed) + "," + std::to_string(p_effect.image) + "|" + p_effect.sound + "|" +
           p_effect.arguments;
}

class VisualEffectTest : public ScriptTest
{
protected:
    void TearDown() override
    {
        TsEffectListFreeAll(Tscur_effects);
        TsRedrawResetState();
        ScriptTest::TearDown();
    }

    // Runs [p_body] as a function; the queue's effects, one a line.
    std::string Queue(const std::string &p_body)
    {
        Script t_script("function f\n" + p_body + "\nend f\n");
        if (!t_script.parsed())
            return "parse error: " + t_script.parseerrors();
        RunOutcome t_outcome = t_script.run("f");
        if (t_outcome.status != ES_NORMAL)
            return "error: " + t_outcome.errors;
        std::string t_text;
        for (const TsEffectList *t_effect = Tscur_effects; t_effect != nullptr; t_effect = t_effect->next)
            t_text += (t_text.empty() ? "" : "\n") + Describe(t_effect);
        return t_text;
    }
};

TEST_F(VisualEffectTest, QueuesWhatTheClauseSays)
{
    struct Case
    {
        const char *body;
        QueuedEffect effect;
    };
    const Case t_cases[] = {
        {"visual effect dissolve", {"dissolve", 17, 0, 32, 38, "<none>", ""}},
        {"visual effect wipe left very fast to black", {"wipe", 27, 8, 34, 37, "<none>", ""}},
        {"visual wipe very slowly", {"wipe", 27, 0, 30, 38, "<none>", ""}},
        {"visual effect \"zoom\" \"open\" fast", {"zoom", 28, 4, 33, 38, "<none>", ""}},
        // A name held in a variable is queued whole, its words read for the
        // codes; the statement's own words count where the text has none.
        {"put \"push right slowly\" into t\nvisual effect t", {"push right slowly", 20, 9, 31, 38, "<none>", ""}},
        {"put \"scroll\" into t\nvisual effect t down fast to white", {"scroll", 22, 7, 33, 41, "<none>", ""}},
        {"put \"ripple\" into t\nvisual effect t", {"ripple", 0, 0, 32, 38, "<none>", ""}},
        {"visual effect dissolve with sound \"chime\" and center id 1002 and angle 45",
         {"dissolve", 17, 0, 32, 38, "chime", "center=id 1002;angle=45"}},
        {"visual effect barn door open with sound \"\"", {"barn", 14, 4, 32, 38, "<none>", ""}},
        {"visual effect iris with angle (3 * 2)", {"iris", 18, 0, 32, 38, "<none>", "angle=6"}},
    };
    for (const Case &t_case : t_cases)
    {
        TsEffectListFreeAll(Tscur_effects);
        EXPECT_EQ(Queue(t_case.body), Describe(t_case.effect)) << t_case.body;
    }
}

TEST_F(VisualEffectTest, QueueGrowsUntilTheScreenUnlocks)
{
    // Effects queue in order; the unlock that removes the last lock plays
    // (here: drops) them all, an inner one leaves them.
    EXPECT_EQ(Queue("lock screen\nlock screen\nvisual effect dissolve\nvisual effect wipe up\nunlock screen"),
              "dissolve|17,0,32,38|<none>|\nwipe|27,10,32,38|<none>|");
    EXPECT_EQ(Queue("unlock screen"), "");
    EXPECT_EQ(Queue("lock screen\nvisual effect zoom in\nunlock screen with visual effect plain"), "");
    // Running one statement many times queues one effect a run and never
    // grows the statement itself.
    EXPECT_EQ(Queue("put \"dissolve with sound x\" into t\nrepeat 3 times\nvisual effect t\nend repeat\nreturn empty"),
              "dissolve with sound x|17,0,32,38|<none>|\ndissolve with sound x|17,0,32,38|<none>|\n"
              "dissolve with sound x|17,0,32,38|<none>|");
}

TEST_F(VisualEffectTest, OperandsThatFailQueueNothing)
{
    for (const char *t_body : {"visual effect dissolve with sound (1/0)", "visual effect (1/0)",
                               "visual effect dissolve with center (1/0)"})
    {
        std::string t_outcome = Queue(t_body);
        EXPECT_NE(t_outcome.find("\n623,2,1"), std::string::npos) << t_body << ": " << t_outcome;
        EXPECT_EQ(Tscur_effects, nullptr) << t_body;
    }
}

} // namespace
