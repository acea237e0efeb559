// Allocation failure, swept: a piece of work runs once to count its
// allocations, then once more for each of them with that one allocation
// failing. Every run must end cleanly (a failure answered, no crash), leave
// no block behind, and leave the engine able to run the work again. Under
// the sanitizer build (scripts/run-tests.sh --sanitize) ASan also checks
// every failure path for bad reads, writes and frees.

#include "../handler_support.h"

#include "foundation/foundation-array.h"
#include "objects/object.h"
#include "script/handlerlist.h"
#include "script/numeric_functions.h"

#include <algorithm>
#include <fstream>
#include <functional>
#include <sstream>

using namespace handler_test;

namespace
{

#if TS_ALLOCATION_FAILURES

// Empties what a run leaves in the process-wide lists and result.
void ClearEngineState()
{
    Tsperror->clear();
    Tseerror->clear();
    Tserrorlock = 0;
    Tsexitall = false;
    Tstrylock = 0;
    Tsresult->clear();
}

// Runs [p_work] with each of its allocations failing in turn. The work
// answers whether it succeeded; it must succeed with no failure injected.
void Sweep(const char *p_what, const std::function<bool()> &p_work)
{
    SCOPED_TRACE(p_what);
    // Two plain runs: the first fills the caches (names, numbers), the
    // second gives the steady count of live blocks and of allocations.
    ASSERT_TRUE(p_work());
    ClearEngineState();
    int64_t t_live = TsMemoryGetLiveBlockCount();
    ASSERT_TRUE(TsMemorySetFailingAllocation(0));
    ASSERT_TRUE(p_work());
    ClearEngineState();
    uint64_t t_count = TsMemoryGetAllocationCount();
    ASSERT_GT(t_count, 0u);
    ASSERT_EQ(TsMemoryGetLiveBlockCount(), t_live);

    for (uint64_t i = 1; i <= t_count; i++)
    {
        ASSERT_TRUE(TsMemorySetFailingAllocation(i));
        p_work();
        ASSERT_TRUE(TsMemorySetFailingAllocation(0));
        ClearEngineState();
        int64_t t_after = TsMemoryGetLiveBlockCount();
        if (t_after != t_live)
        {
            // A failure path may be the first to make a permanent value (the
            // name of a message only failures send): the same failure once
            // more must then leave the count where the first one did.
            ASSERT_TRUE(TsMemorySetFailingAllocation(i));
            p_work();
            ASSERT_TRUE(TsMemorySetFailingAllocation(0));
            ClearEngineState();
            ASSERT_EQ(TsMemoryGetLiveBlockCount(), t_after) << "allocation " << i << " of " << t_count << " leaked";
            t_live = t_after;
        }
    }
    // The engine is whole afterwards.
    EXPECT_TRUE(p_work());
    ClearEngineState();
}

std::string ReadScript(const char *p_name)
{
    std::ifstream t_stream(std::string(TS_SOURCE_DIR) + "/tests/scripts/" + p_name, std::ios::binary);
    std::stringstream t_buffer;
    t_buffer << t_stream.rdbuf();
    return t_buffer.str();
}

// The names of the script's "function test..." handlers.
std::vector<std::string> TestHandlers(const std::string &p_script)
{
    std::vector<std::string> t_names;
    std::istringstream t_lines(p_script);
    const std::string t_header = "function test";
    for (std::string t_line; std::getline(t_lines, t_line);)
        if (t_line.compare(0, t_header.size(), t_header) == 0)
            t_names.push_back(t_line.substr(9, t_line.find_first_of(" \r", 9) - 9));
    return t_names;
}

// Parses [p_script] and runs each of [p_handlers]; false at the first step
// that fails, after releasing all it made. A run that ends in a script error
// is no failure of the work: scripts test their errors too.
bool ParseAndRun(const std::string &p_script, const std::vector<std::string> &p_handlers)
{
    TsHandlerlist *t_list = new TsHandlerlist;
    if (t_list == nullptr)
        return false;
    TsStringRef t_text = nullptr;
    bool t_success = TsStringCreateWithNativeChars(reinterpret_cast<const char_t *>(p_script.data()),
                                                   uindex_t(p_script.size()), t_text) &&
                     t_list->parse(nullptr, t_text);
    TsValueRelease(t_text);
    for (size_t i = 0; t_success && i < p_handlers.size(); i++)
    {
        TsNameRef t_name = nullptr;
        if (!TsNameCreateWithNativeChars(reinterpret_cast<const char_t *>(p_handlers[i].data()),
                                         uindex_t(p_handlers[i].size()), t_name))
        {
            t_success = false;
            break;
        }
        TsHandler *t_handler = nullptr;
        t_list->findhandler(HT_FUNCTION, t_name, t_handler);
        TsValueRelease(t_name);
        if (t_handler == nullptr)
        {
            t_success = false;
            break;
        }
        TsExecContext t_ctxt(nullptr, t_list, t_handler);
        t_handler->exec(t_ctxt, nullptr);
        // An out-of-memory failure inside a handler surfaces as a script
        // error; the sweep checks that it ends cleanly, not how.
    }
    delete t_list;
    return t_success;
}

// Sets the script of [p_object] to [p_text]; false when memory runs out.
bool SetScript(TsObject *p_object, const std::string &p_text)
{
    TsStringRef t_text = nullptr;
    if (!TsStringCreateWithNativeChars(reinterpret_cast<const char_t *>(p_text.data()), uindex_t(p_text.size()), t_text))
        return false;
    p_object->setscript(t_text);
    TsValueRelease(t_text);
    return true;
}

// An object under an owner under a top object, made and freed around each
// run so that the run sees fresh handler lists: the owner's script answers
// the calls the object passes on.
bool RunThroughObjects(const std::string &p_script, const std::string &p_owner_script,
                       const std::vector<std::string> &p_handlers)
{
    TsObject *t_top = new TsObject;
    TsObject *t_owner = new TsObject;
    TsObject *t_object = new TsObject;
    bool t_success = t_top != nullptr && t_owner != nullptr && t_object != nullptr;
    if (t_success)
    {
        t_top->setid(1);
        t_owner->setid(2);
        t_owner->setparent(t_top);
        t_object->setid(3);
        t_object->setparent(t_owner);
        t_success = SetScript(t_owner, p_owner_script) && SetScript(t_object, p_script) && t_object->parsescript(false, true);
    }
    for (size_t i = 0; t_success && i < p_handlers.size(); i++)
    {
        TsNameRef t_name = nullptr;
        if (!TsNameCreateWithNativeChars(reinterpret_cast<const char_t *>(p_handlers[i].data()),
                                         uindex_t(p_handlers[i].size()), t_name))
        {
            t_success = false;
            break;
        }
        TsHandler *t_handler = t_object->findhandler(HT_FUNCTION, t_name);
        TsValueRelease(t_name);
        if (t_handler == nullptr)
        {
            t_success = false;
            break;
        }
        t_object->exechandler(t_handler, nullptr);
        Tserrorptr = nullptr;
    }
    delete t_object;
    delete t_owner;
    delete t_top;
    return t_success;
}

class AllocationFailureTest : public ScriptTest
{
};

TEST_F(AllocationFailureTest, RunningScriptsThroughTheMessagePath)
{
    std::string t_script = ReadScript("message_path.script");
    std::string t_owner = ReadScript("message_path.owner");
    std::vector<std::string> t_handlers = TestHandlers(t_script);
    ASSERT_FALSE(t_handlers.empty());
    Sweep("message_path.script", [&] { return RunThroughObjects(t_script, t_owner, t_handlers); });
}

TEST_F(AllocationFailureTest, ParsingAndRunningRealScripts)
{
    for (const char *t_file : {"control.script", "calls.script", "operators.script"})
    {
        std::string t_script = ReadScript(t_file);
        std::vector<std::string> t_handlers = TestHandlers(t_script);
        ASSERT_FALSE(t_handlers.empty()) << t_file;
        // Deep recursion repeats the same few allocations thousands of times
        // and would make the sweep quadratic in them; the other handlers
        // reach every path of a call.
        t_handlers.erase(std::remove(t_handlers.begin(), t_handlers.end(), "testRecursion"), t_handlers.end());
        Sweep(t_file, [&] { return ParseAndRun(t_script, t_handlers); });
    }
}

// A function that only computes with numbers is made into its compact form
// at its first call: whichever allocation of a run fails (the making of the
// form among them), the run answers the right value or fails, leaves no
// block behind, and never answers another value.
const char *kNumericScript = "function testNumeric\n  return pfib(12 + 0) & \",\" & twice(3 + 0)\nend testNumeric\n"
                             "private function pfib n\n  if n < 2 then return n\n  return pfib(n - 1) + pfib(n - 2)\n"
                             "end pfib\nprivate function twice n\n  return n * 2\nend twice\n";

// Runs testNumeric of a fresh object holding kNumericScript, with
// allocation [p_failing] of the run failing (0: none): its answer, or
// "<failed>". [r_count]: the allocations the run asked for.
std::string RunNumeric(uint64_t p_failing, uint64_t &r_count)
{
    TsObject *t_top = new TsObject;
    TsObject *t_object = new TsObject;
    t_top->setid(1);
    t_object->setid(2);
    t_object->setparent(t_top);
    std::string t_answer = "<no script>";
    if (SetScript(t_object, kNumericScript) && t_object->parsescript(false, true))
    {
        TsHandler *t_handler = t_object->findhandler(HT_FUNCTION, TsNAME("testNumeric"));
        TsMemorySetFailingAllocation(p_failing);
        Exec_stat t_stat = t_object->exechandler(t_handler, nullptr);
        r_count = TsMemoryGetAllocationCount();
        TsMemorySetFailingAllocation(0);
        TsValueRef t_result = nullptr;
        if (t_stat != ES_NORMAL)
            t_answer = "<failed>";
        else
            t_answer = Tsresult->copyasvalueref(t_result) ? ValueText(t_result) : "<no result>";
        TsValueRelease(t_result);
        Tserrorptr = nullptr;
    }
    delete t_object;
    delete t_top;
    ClearEngineState();
    return t_answer;
}

TEST_F(AllocationFailureTest, ANumericFunctionAnswersRightOrFailsUnderEveryFailure)
{
    uint64_t t_count = 0;
    ASSERT_EQ(RunNumeric(0, t_count), "144,6");
    ASSERT_GT(t_count, 3u);
    uint64_t t_failed = 0;
    for (uint64_t i = 1; i <= t_count; i++)
    {
        uint64_t t_unused = 0;
        std::string t_answer = RunNumeric(i, t_unused);
        if (t_answer == "<failed>")
            t_failed++;
        else
            EXPECT_EQ(t_answer, "144,6") << "allocation " << i << " of " << t_count;
    }
    // Some failures fall in the run itself, which then fails; those of the
    // form's making leave the usual run to answer.
    EXPECT_GT(t_failed, 0u);
    EXPECT_LT(t_failed, t_count);
}

// The making of the form alone, under each of its allocations failing:
// the form is made whole or not at all, and nothing stays behind once its
// handlers go.
TEST_F(AllocationFailureTest, MakingANumericFormLeavesNothingBehind)
{
    TsStringRef t_text = nullptr;
    ASSERT_TRUE(TsStringCreateWithNativeChars(reinterpret_cast<const char_t *>(kNumericScript),
                                              uindex_t(strlen(kNumericScript)), t_text));
    auto t_make = [&](uint64_t p_failing, uint64_t &r_count, bool &r_made) {
        TsHandlerlist *t_list = new TsHandlerlist;
        ASSERT_TRUE(t_list->parse(nullptr, t_text));
        TsHandler *t_handler = nullptr;
        ASSERT_EQ(t_list->findhandler(HT_FUNCTION, TsNAME("pfib"), t_handler), ES_NORMAL);
        int64_t t_live = TsMemoryGetLiveBlockCount();
        ASSERT_TRUE(TsMemorySetFailingAllocation(p_failing));
        TsNumericFunction *t_form = TsNumericFunctionOf(t_handler);
        r_count = TsMemoryGetAllocationCount();
        ASSERT_TRUE(TsMemorySetFailingAllocation(0));
        r_made = t_form != nullptr;
        // A form made is kept by its handler; one not made keeps nothing.
        if (!r_made)
            EXPECT_EQ(TsMemoryGetLiveBlockCount(), t_live) << "allocation " << p_failing;
        delete t_list;
    };
    // Two first runs fill the caches that stay (names; a second parse keeps
    // one block more).
    uint64_t t_count = 0;
    bool t_made = false;
    t_make(0, t_count, t_made);
    t_make(0, t_count, t_made);
    int64_t t_live = TsMemoryGetLiveBlockCount();
    t_make(0, t_count, t_made);
    ASSERT_TRUE(t_made);
    ASSERT_GT(t_count, 1u);
    ASSERT_EQ(TsMemoryGetLiveBlockCount(), t_live);
    for (uint64_t i = 1; i <= t_count; i++)
    {
        uint64_t t_unused = 0;
        t_make(i, t_unused, t_made);
        EXPECT_FALSE(t_made) << "allocation " << i << " of " << t_count << " failed unnoticed";
        ASSERT_EQ(TsMemoryGetLiveBlockCount(), t_live) << "allocation " << i << " of " << t_count << " leaked";
    }
    TsValueRelease(t_text);
}

// Parses [p_text] into a fresh handler list with allocation [p_failing]
// failing (0: none), then runs its function "f" with every allocation
// working: "<no parse>" when the parse failed, else what f returned.
// [r_count] is the number of allocations the parse asked for.
std::string ParseThenRun(const std::string &p_text, uint64_t p_failing, uint64_t &r_count)
{
    TsStringRef t_text = nullptr;
    if (!TsStringCreateWithNativeChars(reinterpret_cast<const char_t *>(p_text.data()), uindex_t(p_text.size()), t_text))
        return "<no text>";
    TsHandlerlist *t_list = new TsHandlerlist;
    TsMemorySetFailingAllocation(p_failing);
    bool t_parsed = t_list->parse(nullptr, t_text);
    r_count = TsMemoryGetAllocationCount();
    TsMemorySetFailingAllocation(0);
    TsValueRelease(t_text);
    ClearEngineState();
    std::string t_answer = "<no parse>";
    TsHandler *t_handler = nullptr;
    if (t_parsed)
        t_list->findhandler(HT_FUNCTION, TsNAME("f"), t_handler);
    if (t_handler != nullptr)
    {
        TsExecContext t_ctxt(nullptr, t_list, t_handler);
        t_handler->exec(t_ctxt, nullptr);
        TsValueRef t_result = nullptr;
        t_answer = Tsresult->copyasvalueref(t_result) ? ValueText(t_result) : "<no result>";
        TsValueRelease(t_result);
    }
    delete t_list;
    ClearEngineState();
    return t_answer;
}

// A parse that runs out of memory fails; it never keeps going with a
// literal it could not make (a number read as 0, a quoted text as empty).
// Each run's literals are new texts, so their names are made afresh.
TEST_F(AllocationFailureTest, ALiteralThatCannotBeMadeFailsTheParse)
{
    auto t_script = [](uint64_t p_run) {
        std::string t_number = std::to_string(1000000 + p_run);
        return std::make_pair("function f\n  return " + t_number + " & quote & \"abc" + t_number +
                                  "\" & quote & plainword" + t_number + "\nend f\n",
                              t_number + "\"abc" + t_number + "\"plainword" + t_number);
    };
    uint64_t t_count = 0;
    ASSERT_EQ(ParseThenRun(t_script(0).first, 0, t_count), t_script(0).second);
    ASSERT_GT(t_count, 3u);
    uint64_t t_failed = 0;
    for (uint64_t i = 1; i <= t_count; i++)
    {
        auto t_case = t_script(i);
        uint64_t t_unused;
        std::string t_answer = ParseThenRun(t_case.first, i, t_unused);
        if (t_answer == "<no parse>")
            t_failed++;
        else
            EXPECT_EQ(t_answer, t_case.second) << "allocation " << i << " of " << t_count;
    }
    EXPECT_GT(t_failed, 0u);
}

TEST_F(AllocationFailureTest, BuildingAndCopyingStrings)
{
    Sweep("strings", [] {
        TsAutoStringRef t_text, t_copy, t_part, t_formatted;
        TsAutoStringRef t_pattern, t_replacement;
        return TsStringCreateWithCString("one two three two one", t_text.Out()) &&
               TsStringMutableCopy(t_text, t_copy.Out()) &&
               TsStringAppendNativeChars(t_copy, reinterpret_cast<const char_t *>(" four"), 5) &&
               TsStringCreateWithCString("two", t_pattern.Out()) &&
               TsStringCreateWithCString("deux", t_replacement.Out()) &&
               TsStringFindAndReplace(t_copy, t_pattern, t_replacement, kTsUnicodeCompareOptionCaseless) &&
               TsStringCopySubstring(t_copy, TsRangeMake(4, 9), t_part.Out()) &&
               TsStringFormat(t_formatted.Out(), "%@ and %d", static_cast<TsStringRef>(t_part), 42);
    });
}

TEST_F(AllocationFailureTest, BuildingAndCopyingArrays)
{
    Sweep("arrays", [] {
        TsAutoValueRef<__TsArray> t_array, t_copy, t_inner;
        if (!TsArrayCreateMutable(t_array.Out()) || !TsArrayCreateMutable(t_inner.Out()))
            return false;
        for (int i = 1; i <= 20; i++)
        {
            TsAutoNumberRef t_number;
            if (!TsNumberCreateWithInteger(i * i, t_number.Out()) ||
                !TsArrayStoreValueAtIndex(t_array, i, t_number) || !TsArrayStoreValueAtIndex(t_inner, i, t_number))
                return false;
        }
        TsAutoNameRef t_inner_key, t_extra_key;
        TsValueRef t_fetched = nullptr;
        return TsNameCreateWithCString("inner", t_inner_key.Out()) && TsNameCreateWithCString("extra", t_extra_key.Out()) &&
               TsArrayStoreValue(t_array, false, t_inner_key, t_inner) && TsArrayMutableCopy(t_array, t_copy.Out()) &&
               TsArrayStoreValue(t_copy, false, t_extra_key, kTsTrue) &&
               TsArrayFetchValue(t_copy, false, t_inner_key, t_fetched);
    });
}

#endif

} // namespace
