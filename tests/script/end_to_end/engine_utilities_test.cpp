// The small engine utilities: object name matching and the native text
// helpers, saving and restoring the transient properties, choosing a tool,
// the behaviour table's growth and the intrusive list.

#include "../handler_support.h"

#include <cstdlib>

#include "objects/dllist.h"
#include "objects/object.h"
#include "script/name_matching.h"
#include "script/parent_script.h"
#include "script/tools.h"
#include "script/transient.h"
#include "startup/interface_globals.h"

using namespace handler_test;

namespace
{

// A given name matches either as the bare name or as a type word followed by the name in quotes,
// with case ignored in both parts. The type word must agree with the type number, so card "OK"
// fails for type 49, and a quoted name missing its closing quote fails too.
TEST(NameMatching, GivenNamesAgainstObjects)
{
    StartEngine();
    const struct
    {
        const char *given;
        uint32_t type;
        const char *name;
        bool match;
    } kCases[] = {
        {"OK", 49, "OK", true},
        {"ok", 49, "OK", true},
        {"button \"OK\"", 49, "OK", true},
        {"BUTTON \"ok\"", 49, "OK", true},
        {"card \"OK\"", 49, "OK", false},
        {"button \"OKAY\"", 49, "OK", false},
        {"button \"OK", 49, "OK", false},
        {"scrollbar \"S\"", 51, "S", true},
        {"player \"P\"", 52, "P", true},
        {"anything \"P\"", 50, "P", true}, // an empty type word always matches
        {"", 49, "OK", false},
        {"OK", 49, "", false},
    };
    for (const auto &t_case : kCases)
        EXPECT_EQ(TsU_matchname(TsNAME(t_case.given), t_case.type, TsNAME(t_case.name)), t_case.match)
            << t_case.given << " / " << t_case.name;
}

TEST(NameMatching, NativeTextHelpers)
{
    // 99 is neither expected result, so the checks below prove that the offset is written on both
    // success and failure.
    uint32_t t_offset = 99;
    EXPECT_TRUE(TsU_offset(TsString("ABC"), TsString("xabcx"), t_offset, false));
    EXPECT_EQ(t_offset, 1u);
    EXPECT_FALSE(TsU_offset(TsString("ABC"), TsString("xabcx"), t_offset, true));
    // A miss leaves 0, which is also the offset of a match at the very start, so callers must test
    // the return value.
    EXPECT_EQ(t_offset, 0u);
    EXPECT_FALSE(TsU_offset(TsString("toolong"), TsString("short"), t_offset, false));
    EXPECT_FALSE(TsU_offset(TsString(""), TsString("abc"), t_offset, false));

    const char *t_text = "one\ntwo\nthree\n";
    TsString *t_ranges = nullptr;
    uint16_t t_count = 0;
    TsU_break_string(TsString(t_text), t_ranges, t_count, false);
    // The final newline ends the third line and does not open an empty fourth one.
    ASSERT_EQ(t_count, 3);
    EXPECT_EQ(std::string(t_ranges[2].getstring(), t_ranges[2].getlength()), "three");
    TsU_break_string(TsString("single"), t_ranges, t_count, false);
    ASSERT_EQ(t_count, 1);
    EXPECT_EQ(t_ranges[0].getlength(), 6u);
    TsMemoryDeleteArray(t_ranges);

    char t_lower[3];
    TsU_lower(t_lower, TsString("AbC"));
    // The buffer has no room for a terminator, so the length is given explicitly.
    EXPECT_EQ(std::string(t_lower, 3), "abc");
}

TEST(TransientProperties, SavedResetAndRestored)
{
    StartEngine();
    TsObject t_card;
    // Each value differs from what the reset leaves, so a property that is skipped by the reset or
    // the restore shows up.
    Tswatchcursor = true;
    Tserrorlock = 2;
    Tslockerrors = true;
    Tslockmessages = true;
    Tslockrecent = true;
    Tsinterrupt = true;
    Tsdragspeed = 9;
    Tsdynamiccard = &t_card;
    Tserrorptr = &t_card;
    Tsexitall = true;

    TsSaveprops t_props;
    TsU_saveprops(t_props);
    EXPECT_FALSE(Tswatchcursor); // off for the nested delivery
    TsU_resetprops(false);
    EXPECT_EQ(Tserrorlock, 0);
    EXPECT_FALSE(Tslockerrors || Tslockmessages || Tslockrecent || Tsinterrupt || Tsexitall);
    EXPECT_EQ(Tsdragspeed, 0);
    EXPECT_EQ(Tsdynamiccard, nullptr);
    EXPECT_EQ(Tserrorptr, &t_card); // the error object is never reset

    TsU_restoreprops(t_props);
    EXPECT_TRUE(Tswatchcursor && Tslockerrors && Tslockmessages && Tslockrecent && Tsinterrupt && Tsexitall);
    EXPECT_EQ(Tserrorlock, 2);
    EXPECT_EQ(Tsdragspeed, 9);
    EXPECT_EQ(Tsdynamiccard, &t_card);

    // Passing true clears the watch cursor as well, which the restore has just turned back on.
    TsU_resetprops(true);
    EXPECT_FALSE(Tswatchcursor);
    // The reset leaves this pointer alone, and t_card is about to go out of scope.
    Tserrorptr = nullptr;
}

class ToolTest : public ScriptTest
{
};

TEST_F(ToolTest, ChoosingByNameAndCode)
{
    TsExecContext t_ctxt;
    const struct
    {
        const char *name;
        uint32_t tool; // 0: kTsExecErrorChooseTool
    } kCases[] = {{"brush", 2}, {"browser", 1}, {"br", 0}, {"Browse", 0}, {"pointer", 16}, {"undefined", 0}};
    for (const auto &t_case : kCases)
    {
        // Starting each case from the same tool shows that a refused name leaves the current one
        // in place.
        Tscurtool = T_BROWSE;
        Tseerror->clear();
        TsExecContext t_case_ctxt;
        TsAutoStringRef t_name;
        ASSERT_TRUE(TsStringCreateWithCString(t_case.name, t_name.Out()));
        TsU_choose_tool(t_case_ctxt, t_name, 0);
        // For "undefined" the 0 in the table is the tool code that must be set, not the mark of an
        // error. "br" is refused although both "brush" and "browser" begin with it.
        bool t_undefined = std::string(t_case.name) == "undefined";
        if (t_case.tool == 0 && !t_undefined)
        {
            EXPECT_FALSE(Tseerror->isempty()) << t_case.name;
            EXPECT_EQ(Tscurtool, uint32_t(T_BROWSE)) << t_case.name;
        }
        else
            EXPECT_EQ(Tscurtool, t_case.tool) << t_case.name;
        EXPECT_EQ(Tsoldtool, uint32_t(T_BROWSE)) << t_case.name;
    }
    // With no name, the code in the last argument picks the tool.
    TsU_choose_tool(t_ctxt, nullptr, T_TEXT);
    EXPECT_EQ(Tscurtool, uint32_t(T_TEXT));
    // These globals outlive the test, so they are put back for whatever runs next.
    Tscurtool = T_BROWSE;
    Tsoldtool = T_BROWSE;
}

TEST(BehaviourTable, GrowsAndShrinksByItsRule)
{
    StartEngine();
    TsObject t_user;
    std::vector<TsParentScriptUse *> t_uses;
    uint32_t t_start = TsParentScript::GetTableOccupancy();
    // The counts below assume that the table starts empty.
    ASSERT_EQ(t_start, 0u);
    // One record more than 1024, so the capacity must be 2048 afterwards. The distinct ids give
    // each use a record of its own.
    for (uint32_t i = 0; i < 1025; i++)
    {
        t_uses.push_back(TsParentScript::Acquire(&t_user, i + 1, TsNAME("stack")));
        ASSERT_NE(t_uses.back(), nullptr);
    }
    EXPECT_EQ(TsParentScript::GetTableCapacity(), 2048u);
    // Every record is still found after the move to the larger table.
    TsParentScriptUse *t_again = TsParentScript::Acquire(&t_user, 500, TsNAME("STACK"));
    // Ids start at 1, so id 500 sits at index 499. The name differs only in case and still finds
    // the same record.
    EXPECT_EQ(t_again->GetParent(), t_uses[499]->GetParent());
    t_again->Release();
    // Once (occupancy * 16) / 2048, in integers, is 4 or less (639 records)
    // the table halves.
    while (TsParentScript::GetTableOccupancy() > 640)
    {
        t_uses.back()->Release();
        t_uses.pop_back();
    }
    // At 640 records, 640 * 16 / 2048 is exactly 5, so the table keeps its size; one more release
    // gives 10224 / 2048, which truncates to 4.
    EXPECT_EQ(TsParentScript::GetTableCapacity(), 2048u);
    t_uses.back()->Release();
    t_uses.pop_back();
    EXPECT_EQ(TsParentScript::GetTableCapacity(), 1024u);
    for (TsParentScriptUse *t_use : t_uses)
        t_use->Release();
    EXPECT_EQ(TsParentScript::GetTableOccupancy(), 0u);
    TsParentScript::Cleanup();
}

// Nodes of the intrusive ring.
struct Node : TsDLlist
{
    explicit Node(int p_id) : id(p_id) {}
    int id;
};

// Joins the ids in ring order from p_head, so a list reads as a string such as "312". The cast
// requires that each node in the ring is a Node.
std::string Ring(TsDLlist *p_head)
{
    std::string t_text;
    if (p_head == nullptr)
        return t_text;
    TsDLlist *t_node = p_head;
    // The walk ends on the node it starts from, so the test has to come after the first step.
    do
    {
        t_text += std::to_string(static_cast<Node *>(t_node)->id);
        t_node = t_node->next();
    } while (t_node != p_head);
    return t_text;
}

TEST(IntrusiveList, SpliceCutAndUnlink)
{
    Node a(1), b(2), c(3), d(4);
    TsDLlist *t_list = nullptr;
    a.appendto(t_list);
    b.appendto(t_list);
    c.appendto(t_list);
    EXPECT_EQ(Ring(t_list), "123");
    // Moving 3 to the top also moves the head pointer; the second call finds it there already and
    // changes nothing.
    c.totop(t_list);
    EXPECT_EQ(Ring(t_list), "312");
    c.totop(t_list);
    EXPECT_EQ(Ring(t_list), "312");
    d.insertto(t_list);
    EXPECT_EQ(Ring(t_list), "4312");
    // Two nodes of one ring: two rings.
    d.splitat(&a);
    // The ring 4-3-1-2 is cut just before node 1, and each half closes on itself.
    EXPECT_EQ(Ring(&d), "43");
    EXPECT_EQ(Ring(&a), "12");
    // Nodes of two rings: one ring again.
    d.splitat(&a);
    EXPECT_EQ(Ring(&d), "4312");
    // splitat is not given the list pointer, so the head is set by hand.
    t_list = &d;
    // Removing the head moves t_list on to the next node, 3, and leaves d as a ring of one.
    d.remove(t_list);
    EXPECT_EQ(Ring(t_list), "312");
    EXPECT_TRUE(d.isalone());
    TsDLlist *t_single = nullptr;
    d.appendto(t_single);
    d.remove(t_single);
    // Removing the last node sets the list to null, the form in which Ring and appendto take an
    // empty list.
    EXPECT_EQ(t_single, nullptr);
    // The removals follow the ring order 3, 1, 2, so each one takes the current head.
    c.remove(t_list);
    a.remove(t_list);
    b.remove(t_list);
}

} // namespace
