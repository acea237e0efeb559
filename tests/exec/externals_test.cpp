// External libraries through the module records and handler lists: records
// shared between lists and initialised and finalised with their first and
// last user, libraries listed twice, the libraries that do not load, and
// memory running out at every allocation of a load. The test libraries of
// tests/externals/ count their own initialisations and finalisations.

#include "support.h"

#include "exec/external_variables.h"
#include "exec/externals.h"

#include <dlfcn.h>
#include <memory>
#include <string>

using namespace exec_test;

namespace
{

std::string LibraryPath(const char *p_name)
{
    return std::string(TS_TEST_EXTERNALS_DIR) + "/" + p_name;
}

// A counter the library exports; -1 when it cannot be read.
int Counter(const char *p_library, const char *p_symbol)
{
    void *t_handle = dlopen(LibraryPath(p_library).c_str(), RTLD_NOW | RTLD_LOCAL);
    if (t_handle == nullptr)
        return -1;
    auto t_counter = reinterpret_cast<int (*)()>(dlsym(t_handle, p_symbol));
    int t_count = t_counter != nullptr ? t_counter() : -1;
    dlclose(t_handle);
    return t_count;
}

class ExternalsTest : public ExecTest
{
protected:
    void SetUp() override
    {
        ExecTest::SetUp();
        TsExternalsInstall();
    }

    bool Load(TsExternalHandlerList &p_list, const std::string &p_path)
    {
        TsAutoStringRef t_path;
        EXPECT_TRUE(TsStringCreateWithCString(p_path.c_str(), t_path.Out()));
        return p_list.Load(t_path);
    }

    std::string List(TsExternalHandlerList &p_list, Handler_type p_type)
    {
        TsAutoStringRef t_list;
        EXPECT_TRUE(p_list.ListHandlers(p_type, t_list.Out()));
        return Text(t_list);
    }

    std::string Packages(TsExternalHandlerList &p_list)
    {
        TsAutoStringRef t_list;
        EXPECT_TRUE(p_list.ListExternals(t_list.Out()));
        return Text(t_list);
    }
};

TEST_F(ExternalsTest, ListsShareARecordInitialisedByTheFirstAndFinalisedByTheLast)
{
    const std::string t_v1 = LibraryPath("libext_v1.so");
    int t_initializes = Counter("libext_v1.so", "TsTestExternalInitializeCount");
    int t_finalizes = Counter("libext_v1.so", "TsTestExternalFinalizeCount");
    ASSERT_GE(t_initializes, 0);

    auto t_first = std::make_unique<TsExternalHandlerList>();
    auto t_second = std::make_unique<TsExternalHandlerList>();
    ASSERT_TRUE(Load(*t_first, t_v1));
    ASSERT_TRUE(Load(*t_second, t_v1));
    EXPECT_EQ(Counter("libext_v1.so", "TsTestExternalInitializeCount"), t_initializes + 1);
    EXPECT_EQ(List(*t_first, HT_FUNCTION), List(*t_second, HT_FUNCTION));

    t_first.reset();
    EXPECT_EQ(Counter("libext_v1.so", "TsTestExternalFinalizeCount"), t_finalizes);
    t_second.reset();
    EXPECT_EQ(Counter("libext_v1.so", "TsTestExternalFinalizeCount"), t_finalizes + 1);

    // The record stays: the next load initialises it again.
    TsExternalHandlerList t_again;
    ASSERT_TRUE(Load(t_again, t_v1));
    EXPECT_EQ(Counter("libext_v1.so", "TsTestExternalInitializeCount"), t_initializes + 2);
}

TEST_F(ExternalsTest, ALibraryListedTwiceHoldsTwoSlotsAndAddsNoEntries)
{
    int t_finalizes = Counter("libext_v0.so", "TsTestExternalFinalizeCount");
    {
        TsExternalHandlerList t_once, t_twice;
        ASSERT_TRUE(Load(t_once, LibraryPath("libext_v0.so")));
        ASSERT_TRUE(Load(t_twice, LibraryPath("libext_v0.so")));
        ASSERT_TRUE(Load(t_twice, LibraryPath("libext_v0.so")));
        EXPECT_EQ(List(t_twice, HT_MESSAGE), List(t_once, HT_MESSAGE));
        EXPECT_EQ(Packages(t_twice), "ext_v0\next_v0");
        // Version 0's native row of a name with a UTF-8 row gives way to it;
        // a name with only a native row stands.
        EXPECT_NE(List(t_once, HT_MESSAGE).find("xDup\n"), std::string::npos);
        EXPECT_NE(List(t_once, HT_MESSAGE).find("xOnlyNative"), std::string::npos);
    }
    // Three references dropped, one finalisation.
    EXPECT_EQ(Counter("libext_v0.so", "TsTestExternalFinalizeCount"), t_finalizes + 1);
}

TEST_F(ExternalsTest, LibrariesThatDoNotLoadAddNothing)
{
    const std::string t_folder = TS_TEST_EXTERNALS_DIR;
    const std::string t_refused[] = {
        LibraryPath("libno_such_library.so"), // missing
        LibraryPath("libext_none.so"),        // neither entry point
        "libext_v0.so",                       // relative
        t_folder + "/../libraries/libext_v0.so",
        t_folder + "//libext_v0.so",
        "",
    };
    for (const std::string &t_path : t_refused)
    {
        SCOPED_TRACE(t_path);
        TsExternalHandlerList t_list;
        EXPECT_FALSE(Load(t_list, t_path));
        EXPECT_TRUE(t_list.IsEmpty());
        EXPECT_EQ(Packages(t_list), "");
    }
}

TEST_F(ExternalsTest, AHandlerOfTheOtherKindOrAMissingNameIsNotHandled)
{
    TsExternalHandlerList t_list;
    ASSERT_TRUE(Load(t_list, LibraryPath("libext_v0.so")));
    TsExecContext t_ctxt;
    // A function asked for as a command, or a name no library has, is not
    // handled; the engine's message path goes on.
    EXPECT_EQ(t_list.Handle(nullptr, HT_MESSAGE, Name("XUPPER"), nullptr), ES_NOT_HANDLED);
    EXPECT_EQ(t_list.Handle(nullptr, HT_FUNCTION, Name("xHello"), nullptr), ES_NOT_HANDLED);
    EXPECT_EQ(t_list.Handle(nullptr, HT_MESSAGE, Name("noSuchHandler"), nullptr), ES_NOT_HANDLED);
}

TEST_F(ExternalsTest, MemoryRunningOutAtAnyAllocationOfALoadLeavesAConsistentList)
{
    // Every allocation of a load fails once in turn: the load either fails
    // and leaves the list as it was, or succeeds in full.
    TsExternalHandlerList t_reference;
    ASSERT_TRUE(Load(t_reference, LibraryPath("libext_v0.so")));
    const std::string t_commands = List(t_reference, HT_MESSAGE);
    bool t_succeeded = false;
    int t_failed_loads = 0;
    for (uint64_t t_failing = 1; t_failing < 2000 && !t_succeeded; t_failing++)
    {
        TsAutoStringRef t_path;
        ASSERT_TRUE(TsStringCreateWithCString(LibraryPath("libext_v0.so").c_str(), t_path.Out()));
        TsExternalHandlerList t_list;
        if (!TsMemorySetFailingAllocation(t_failing))
            GTEST_SKIP() << "this build cannot fail allocations";
        bool t_loaded = t_list.Load(t_path);
        bool t_reached = TsMemoryGetAllocationCount() >= t_failing;
        ASSERT_TRUE(TsMemorySetFailingAllocation(0));
        if (t_loaded && !t_reached)
            t_succeeded = true;
        if (!t_loaded)
            t_failed_loads++;
        // An entry may be missing after a failure inside the listing (the
        // entries added so far stay); never one that the library lacks.
        std::string t_listed = List(t_list, HT_MESSAGE);
        size_t t_start = 0;
        while (!t_listed.empty() && t_start <= t_listed.size())
        {
            size_t t_end = t_listed.find('\n', t_start);
            std::string t_name = t_listed.substr(t_start, t_end == std::string::npos ? std::string::npos : t_end - t_start);
            EXPECT_NE(("\n" + t_commands + "\n").find("\n" + t_name + "\n"), std::string::npos) << t_failing;
            if (t_end == std::string::npos)
                break;
            t_start = t_end + 1;
        }
        if (t_loaded)
            EXPECT_EQ(Packages(t_list), "ext_v0") << t_failing;
        else
            EXPECT_EQ(Packages(t_list), "") << t_failing;
    }
    EXPECT_TRUE(t_succeeded);
    EXPECT_GT(t_failed_loads, 0);
}

TEST_F(ExternalsTest, TransientVariablesKeepACopyOfWhatTheyAreGiven)
{
    TsExternalVariableRef t_variable = nullptr;
    ASSERT_EQ(TsExternalVariableCreate(&t_variable), 0u);
    TsAutoStringRef t_mutable;
    ASSERT_TRUE(TsStringCreateMutable(0, t_mutable.Out()));
    ASSERT_TRUE(TsStringAppendNativeChars(t_mutable, reinterpret_cast<const char_t *>("abc"), 3));
    ASSERT_TRUE(TsExternalVariableFromRef(t_variable)->SetValueRef(t_mutable));
    ASSERT_TRUE(TsStringAppendNativeChars(t_mutable, reinterpret_cast<const char_t *>("def"), 3));
    const char *t_text = nullptr;
    ASSERT_EQ(TsExternalVariableFetch(t_variable, kTsExternalValueTypeNativeString, &t_text), 0u);
    EXPECT_STREQ(t_text, "abc");
    // A second native fetch replaces the buffer the first handed out.
    const char *t_again = nullptr;
    ASSERT_EQ(TsExternalVariableFetch(t_variable, kTsExternalValueTypeNativeString, &t_again), 0u);
    EXPECT_STREQ(t_again, "abc");
    uint32_t t_count = 0;
    ASSERT_EQ(TsExternalVariableQuery(t_variable, 4, &t_count), 0u);
    EXPECT_EQ(t_count, 1u);
    EXPECT_EQ(TsExternalVariableRelease(t_variable), 0u);
    EXPECT_EQ(TsExternalVariableRelease(nullptr), 3u);
}

} // namespace
