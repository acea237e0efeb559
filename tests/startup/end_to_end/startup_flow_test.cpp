// The dispatcher's start-up and stack files, driven with stand-in stacks:
// a project's main stack is read from its capsule and hears "startUp" on
// its card before it opens; damaged projects fail with their texts at every
// cut; stack-file headers, script-only stacks, the stack search path and
// saving with a backup.

#include "../support.h"

#include "objects/stack_file_io.h"
#include "script/variable.h"
#include "startup/capsule.h"
#include "startup/clear_globals.h"
#include "startup/dispatch.h"
#include "startup/lifecycle.h"
#include "startup/project.h"
#include "startup/stack_ops.h"
#include "startup/uidc.h"
#include "system/system.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>
#include <vector>

using namespace startup_test;

namespace
{

// [SECTION] Stand-in stacks

// A stack whose record is a 16-bit length and a card script (no card when
// empty); it remembers what start-up did to it.
class FakeStack : public TsObject
{
public:
    ~FakeStack() override
    {
        if (m_card != nullptr)
            m_card->destroy();
        TsValueRelease(m_filename);
    }
    TsObject *m_card = nullptr;
    TsStringRef m_filename = nullptr;
    bool m_opened = false;
    bool m_extraopened = false;
    bool m_scriptonly = false;
    bool m_fail_save = false;
};

FakeStack *AsFake(TsObject *p_stack)
{
    return static_cast<FakeStack *>(p_stack);
}

std::string Text(TsStringRef p_string)
{
    if (p_string == nullptr)
        return "";
    char *t_utf8 = nullptr;
    uindex_t t_count = 0;
    if (!TsStringConvertToUTF8(p_string, t_utf8, t_count))
        return "<bad>";
    std::string t_text(t_utf8, t_count);
    TsMemoryDeallocate(t_utf8);
    return t_text;
}

TsStringRef NewString(const std::string &p_text)
{
    TsStringRef t_string = nullptr;
    EXPECT_TRUE(TsStringCreateWithBytes(reinterpret_cast<const uint8_t *>(p_text.data()), uindex_t(p_text.size()),
                                        kTsStringEncodingUTF8, false, t_string));
    return t_string;
}

const TsStartupStackOps kFakeOps = {
    /* create */ [](TsObject *p_parent, TsStringRef p_filename) -> TsObject * {
        FakeStack *t_stack = new FakeStack;
        t_stack->setparent(p_parent);
        t_stack->m_filename = TsValueRetain(p_filename);
        return t_stack;
    },
    /* load */ [](TsObject *p_stack, TsSystemFileHandle *p_stream, uint32_t, uint8_t) -> IO_stat {
        uint16_t t_length = 0;
        if (IO_read_uint2(t_length, p_stream) != IO_NORMAL)
            return IO_ERROR;
        std::string t_script(t_length, '\0');
        if (t_length != 0 && TsS_readfixed(&t_script[0], t_length, p_stream) != IO_NORMAL)
            return IO_ERROR;
        if (t_length != 0)
        {
            TsObject *t_card = new TsObject;
            t_card->setparent(p_stack);
            TsAutoStringRef t_text(NewString(t_script));
            t_card->setscript(t_text.Get());
            AsFake(p_stack)->m_card = t_card;
        }
        return IO_NORMAL;
    },
    /* load_substacks */ nullptr,
    /* checksharedgroups */ nullptr,
    /* save */ [](TsObject *p_stack, TsSystemFileHandle *p_stream, uint32_t) -> IO_stat {
        if (AsFake(p_stack)->m_fail_save)
            return IO_ERROR;
        return IO_write("\x03\x00\x00", 1, 3, p_stream);
    },
    /* resolveparentscripts */ nullptr,
    /* getcurcard */ [](TsObject *p_stack) { return AsFake(p_stack)->m_card; },
    /* extraopen */ [](TsObject *p_stack, bool) { AsFake(p_stack)->m_extraopened = true; },
    /* open */ [](TsObject *p_stack) { AsFake(p_stack)->m_opened = true; },
    /* setasscriptonly */ [](TsObject *p_stack, TsStringRef p_name, TsStringRef p_script) {
        TsAutoNameRef t_name;
        if (!TsNameCreate(p_name, t_name.Out()))
            return false;
        p_stack->setname(t_name.Get());
        p_stack->setscript(p_script);
        AsFake(p_stack)->m_scriptonly = true;
        return true;
    },
    /* isscriptonly */ [](TsObject *p_stack) { return AsFake(p_stack)->m_scriptonly; },
    /* setscript_from_commandline */ nullptr,
    /* getfilename */ [](TsObject *p_stack) {
        return AsFake(p_stack)->m_filename != nullptr ? AsFake(p_stack)->m_filename : kTsEmptyString;
    },
    /* setfilename */ [](TsObject *p_stack, TsStringRef p_path) {
        TsValueRelease(AsFake(p_stack)->m_filename);
        AsFake(p_stack)->m_filename = TsValueRetain(p_path);
    },
    /* findsubstackname */ nullptr,
    /* findsubstackid */ nullptr,
    /* getstackfile */ nullptr,
    /* getsubstackobjname */ nullptr,
    /* getsubstackobjid */ nullptr,
};

// A value as text: a string, a name or a number; "" for none.
std::string ValueText(TsValueRef p_value)
{
    if (p_value == nullptr)
        return "";
    TsAutoStringRef t_text;
    if (!TsValueConvertToStringForSave(p_value, t_text.Out()))
        return "<not text>";
    return Text(t_text.Get());
}

std::string GlobalValue(const char *p_name)
{
    TsVariable *t_variable = TsVariable::lookupglobal_cstring(p_name);
    return t_variable == nullptr ? "<none>" : ValueText(t_variable->getvalueref());
}

std::vector<uint8_t> ReadFixture(const char *p_name)
{
    std::ifstream t_in(std::string(TS_TEST_DATA_DIR) + "/capsule/" + p_name, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(t_in), std::istreambuf_iterator<char>());
}

class StartupFlowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        StartFoundation();
        Tsstartupstackops = &kFakeOps;
        TsStartupProjectHook = []() -> uint32_t { return 0; };
        char t_arg0[] = "/opt/engine";
        char *t_argv[] = {t_arg0, nullptr};
        char *t_env[] = {nullptr};
        ASSERT_TRUE(X_init(1, t_argv, t_env));
    }
    void TearDown() override
    {
        X_close();
        TsStartupProjectHook = nullptr;
        Tsstartupstackops = &kTsStartupStackOpsDefault;
        X_clear_globals();
    }

    std::string Result() { return ValueText(Tsresult->getvalueref()); }

    IO_stat Start(const std::vector<uint8_t> &p_capsule)
    {
        Tsresult->clear();
        return Tsdispatcher->startupfrom(p_capsule.data(), uint32_t(p_capsule.size()), nullptr);
    }

    // A memory stream over [p_bytes] for the stack-file reader.
    IO_stat ReadFile(const std::string &p_bytes, TsObject *&r_stack, const char *p_path = "/tmp/x.stack")
    {
        m_bytes = p_bytes;
        TsSystemFileHandle *t_stream = TsS_fakeopen(m_bytes.data(), uint32_t(m_bytes.size()));
        TsAutoStringRef t_path(NewString(p_path));
        Tsresult->clear();
        IO_stat t_stat = Tsdispatcher->readfile(t_path.Get(), t_path.Get(), t_stream, r_stack);
        TsS_close(t_stream);
        return t_stat;
    }

    std::string m_bytes;
};

// [SECTION] Start-up

TEST_F(StartupFlowTest, TheMainStackHearsStartUpOnItsCardAndThenOpens)
{
    ASSERT_EQ(Start(ReadFixture("flow_project.capsule")), IO_NORMAL) << Result();
    TsObject *t_home = Tsdispatcher->gethome();
    ASSERT_NE(t_home, nullptr);
    EXPECT_EQ(Tsdefaultstackptr, t_home);
    EXPECT_EQ(Tsstaticdefaultstackptr, t_home);
    EXPECT_EQ(GlobalValue("gStarted"), "yes");
    EXPECT_TRUE(AsFake(t_home)->m_extraopened);
    EXPECT_TRUE(AsFake(t_home)->m_opened);
    // The main stack's file name is the engine's path.
    EXPECT_EQ(Text(AsFake(t_home)->m_filename), Text(Tscmd));
}

TEST_F(StartupFlowTest, AStackWithoutACardFailsStartUp)
{
    EXPECT_EQ(Start(ReadFixture("flow_nocard.capsule")), IO_ERROR);
    EXPECT_EQ(Result(), "project main stack has no card");
}

TEST_F(StartupFlowTest, EveryCutOfTheProjectFailsWithAText)
{
    std::vector<uint8_t> t_capsule = ReadFixture("flow_project.capsule");
    ASSERT_GT(t_capsule.size(), 16u);
    for (size_t n = 0; n < t_capsule.size(); n++)
    {
        SCOPED_TRACE(n);
        std::vector<uint8_t> t_cut(t_capsule.begin(), t_capsule.begin() + long(n));
        EXPECT_EQ(Start(t_cut), IO_ERROR);
        EXPECT_NE(Result(), "");
        EXPECT_EQ(GlobalValue("gStarted"), "<none>");
    }
}

TEST_F(StartupFlowTest, FlippedBytesFailOrLeaveTheProjectIntact)
{
    std::vector<uint8_t> t_capsule = ReadFixture("flow_project.capsule");
    for (size_t i = 0; i < t_capsule.size(); i++)
        for (uint8_t t_mask : {0x01, 0x80, 0xff})
        {
            SCOPED_TRACE(std::to_string(i) + "/" + std::to_string(t_mask));
            std::vector<uint8_t> t_flipped = t_capsule;
            t_flipped[i] ^= t_mask;
            // Only what follows the deflate stream (its padding and the four
            // final bytes, never inflated) can change without the start failing.
            if (Start(t_flipped) == IO_NORMAL)
                EXPECT_GE(i, t_capsule.size() - 8);
            else
                EXPECT_NE(Result(), "");
        }
}

TEST(StartupProject, ALocatorNeedsAnElfFile)
{
    StartFoundation();
    if (Tssystem == nullptr)
        ASSERT_TRUE(TsS_init());
    std::string t_path = "/tmp/startup_project_test_" + std::to_string(getpid());
    const struct
    {
        std::string bytes;
        bool located;
    } t_cases[] = {
        {"", false},
        {"not an executable at all, no header", false},
        {std::string("\x7f" "ELF\x01\x01", 6) + std::string(58, '\0'), false}, // 32-bit
        {std::string("\x7f" "ELF\x02\x01", 6) + std::string(20, '\0'), false}, // cut header
        {std::string("\x7f" "ELF\x02\x01", 6) + std::string(58, '\0'), true},  // no section table
    };
    for (const auto &t_case : t_cases)
    {
        std::ofstream(t_path, std::ios::binary) << t_case.bytes;
        TsAutoStringRef t_native(NewString(t_path));
        TsProject t_project;
        EXPECT_EQ(TsProjectLocate(t_native.Get(), t_project), t_case.located) << t_case.bytes.size();
        if (t_case.located)
            EXPECT_TRUE(t_project.side_file);
        TsProjectRelease(t_project);
    }
    // The test program itself has no project section: the side file.
    TsAutoStringRef t_self(NewString("/proc/self/exe"));
    TsProject t_project;
    ASSERT_TRUE(TsProjectLocate(t_self.Get(), t_project));
    EXPECT_TRUE(t_project.side_file);
    TsProjectRelease(t_project);
    unlink(t_path.c_str());
}

// A little-endian 64-bit ELF file of three sections: none, the section
// names (padded to [p_names_size] bytes), and "__PROJECT" holding [p_project]
// (a section named "__PROJECTX" comes before it when [p_decoy]).
std::string ElfWithProject(const std::string &p_project, size_t p_names_size, bool p_decoy)
{
    auto t_u16 = [](uint16_t v) { return std::string{char(v), char(v >> 8)}; };
    auto t_u32 = [&](uint32_t v) { return t_u16(uint16_t(v)) + t_u16(uint16_t(v >> 16)); };
    auto t_u64 = [&](uint64_t v) { return t_u32(uint32_t(v)) + t_u32(uint32_t(v >> 32)); };
    std::string t_names = std::string("\0.shstrtab\0__PROJECTX\0__PROJECT\0", 33);
    t_names.resize(p_names_size, '\0');
    const uint64_t t_names_at = 64, t_project_at = t_names_at + t_names.size();
    const uint64_t t_table_at = t_project_at + p_project.size();
    auto t_section = [&](uint32_t p_name, uint32_t p_type, uint64_t p_offset, uint64_t p_size) {
        return t_u32(p_name) + t_u32(p_type) + t_u64(0) + t_u64(0) + t_u64(p_offset) + t_u64(p_size) + t_u32(0) +
               t_u32(0) + t_u64(1) + t_u64(0);
    };
    std::string t_file = std::string("\x7f" "ELF\x02\x01\x01", 7) + std::string(9, '\0');
    t_file += t_u16(2) + t_u16(62) + t_u32(1) + t_u64(0) + t_u64(0) + t_u64(t_table_at) + t_u32(0) + t_u16(64) +
              t_u16(0) + t_u16(0) + t_u16(64) + t_u16(p_decoy ? 4 : 3) + t_u16(1);
    t_file += t_names + p_project;
    t_file += t_section(0, 0, 0, 0) + t_section(1, 3, t_names_at, t_names.size());
    if (p_decoy)
        t_file += t_section(11, 1, t_project_at, 4);
    t_file += t_section(22, 1, t_project_at, p_project.size());
    return t_file;
}

TEST(StartupProject, TheProjectSectionIsFoundByItsNameInSmallAndLargeTables)
{
    StartFoundation();
    if (Tssystem == nullptr)
        ASSERT_TRUE(TsS_init());
    std::string t_path = "/tmp/startup_project_elf_" + std::to_string(getpid());
    // The length word (20: itself and sixteen bytes) and the capsule bytes.
    const std::string t_project = std::string("\x14\0\0\0", 4) + "sixteen capsule!";
    // Name tables read whole and one read a name (beyond the size read whole).
    for (size_t t_names_size : {size_t(64), size_t(1) << 21})
        for (bool t_decoy : {false, true})
        {
            SCOPED_TRACE(std::to_string(t_names_size) + (t_decoy ? ", decoy" : ""));
            std::ofstream(t_path, std::ios::binary) << ElfWithProject(t_project, t_names_size, t_decoy);
            TsAutoStringRef t_native(NewString(t_path));
            TsProject t_found;
            ASSERT_TRUE(TsProjectLocate(t_native.Get(), t_found));
            EXPECT_FALSE(t_found.side_file);
            ASSERT_EQ(t_found.length, 16u);
            EXPECT_EQ(std::string(reinterpret_cast<const char *>(t_found.data), 16), "sixteen capsule!");
            TsProjectRelease(t_found);
        }
    unlink(t_path.c_str());
}

// [SECTION] Stack files

TEST_F(StartupFlowTest, HeadersGiveVersionsOrFallToTheTextForms)
{
    std::string t_record("\x01\x02\x00\x00\x03\x00\x00\x00", 8);
    const struct
    {
        std::string bytes;
        IO_stat stat;
        const char *result;
    } t_cases[] = {
        {"ZOTH7000" + t_record, IO_NORMAL, ""},
        {"ZOTH2700" + t_record, IO_NORMAL, ""},
        {"ZOTH7A00" + t_record, IO_ERROR, "stack was produced by a newer version"},
        {"ZOTH7001" + t_record, IO_ERROR, "stack was produced by a newer version"},
        // Not a header: the file is tried as text, and text is no stack here.
        {"ZOTH7-00" + t_record, IO_ERROR, "file is not a stack"},
        {"ZOTH7000\x01", IO_ERROR, "stack is corrupted, check for ~ backup file"},
        {"ZOTH7000" + t_record.substr(0, 5), IO_ERROR, "stack is corrupted, check for ~ backup file"},
        {"ZOTH7000" + t_record.substr(0, 4) + "\x04", IO_ERROR, "stack is corrupted, check for ~ backup file"},
    };
    // A main stack exists, so text that is no script-only stack is refused.
    ASSERT_EQ(Start(ReadFixture("flow_project.capsule")), IO_NORMAL);
    for (const auto &t_case : t_cases)
    {
        SCOPED_TRACE(t_case.bytes);
        TsObject *t_stack = nullptr;
        EXPECT_EQ(ReadFile(t_case.bytes, t_stack), t_case.stat);
        EXPECT_EQ(Result(), t_case.result);
        EXPECT_EQ(t_stack != nullptr, t_case.stat == IO_NORMAL);
    }
}

TEST_F(StartupFlowTest, LegacyHeadersNeedTheirLineFeed)
{
    std::string t_good = "#!/bin/sh\n# Tessarin 2.4 stack\n";
    std::string t_converted = "#!/bin/sh\r\n# Tessarin 2.4 stack\r\n";
    for (std::string *t_text : {&t_good, &t_converted})
        t_text->resize(255, '\0');
    m_bytes = t_good;
    TsSystemFileHandle *t_stream = TsS_fakeopen(m_bytes.data(), uint32_t(m_bytes.size()));
    uint32_t t_version = 0;
    EXPECT_EQ(readheader(t_stream, t_version), IO_NORMAL);
    EXPECT_EQ(t_version, 2400u);
    TsS_close(t_stream);

    m_bytes = t_converted;
    t_stream = TsS_fakeopen(m_bytes.data(), uint32_t(m_bytes.size()));
    Tsresult->clear();
    EXPECT_EQ(readheader(t_stream, t_version), IO_ERROR);
    EXPECT_EQ(Result(), "stack was corrupted by a non-binary file transfer");
    TsS_close(t_stream);
}

TEST_F(StartupFlowTest, StackFilesCutAtEveryLengthFailCleanly)
{
    const char t_bytes[] = "ZOTH7000\x01\x02\x00\x00\x03\x00\x05hello\x00";
    std::string t_file(t_bytes, sizeof(t_bytes) - 1);
    ASSERT_EQ(Start(ReadFixture("flow_project.capsule")), IO_NORMAL);
    for (size_t n = 8; n < t_file.size(); n++)
    {
        SCOPED_TRACE(n);
        TsObject *t_stack = nullptr;
        EXPECT_EQ(ReadFile(t_file.substr(0, n), t_stack), IO_ERROR);
        EXPECT_EQ(t_stack, nullptr);
    }
    TsObject *t_stack = nullptr;
    EXPECT_EQ(ReadFile(t_file, t_stack), IO_NORMAL);
}

TEST_F(StartupFlowTest, ScriptOnlyStacksKeepTheTextAfterTheirHeaderLine)
{
    const struct
    {
        std::string text;
        const char *name;
        const char *script;
    } t_cases[] = {
        {"script \"Tools\"\non mouseUp\nend mouseUp\n", "Tools", "on mouseUp\nend mouseUp\n"},
        {"\n  SCRIPT \"Blank\"  \r\nput 1\r\n", "Blank", "put 1\n"},
        {"\xEF\xBB\xBFscript \"Marked\"", "Marked", ""},
    };
    for (const auto &t_case : t_cases)
    {
        SCOPED_TRACE(t_case.text);
        TsObject *t_stack = nullptr;
        ASSERT_EQ(ReadFile(t_case.text, t_stack, ("/tmp/" + std::string(t_case.name) + ".ts").c_str()), IO_NORMAL)
            << Result();
        ASSERT_NE(t_stack, nullptr);
        EXPECT_TRUE(AsFake(t_stack)->m_scriptonly);
        EXPECT_EQ(Text(TsNameGetString(t_stack->getname())), t_case.name);
        EXPECT_EQ(Text(t_stack->getscript()), t_case.script);
        EXPECT_TRUE(Tsdispatcher->ismainstack(t_stack));
    }
}

TEST_F(StartupFlowTest, AStackOfAMainStacksNameAndPathIsThatStack)
{
    TsObject *t_first = nullptr, *t_again = nullptr;
    ASSERT_EQ(ReadFile("script \"Tools\"\n", t_first, "/tmp/tools.ts"), IO_NORMAL);
    ASSERT_EQ(ReadFile("script \"tools\"\n", t_again, "/TMP/TOOLS.TS"), IO_NORMAL);
    EXPECT_EQ(t_again, t_first);
}

// [SECTION] The search path

class StackSearchTest : public StartupFlowTest
{
protected:
    void SetUp() override
    {
        StartupFlowTest::SetUp();
        char t_template[] = "/tmp/stack_search_XXXXXX";
        ASSERT_NE(mkdtemp(t_template), nullptr);
        m_root = t_template;
        for (const char *t_folder : {"/search", "/cwd", "/other"})
            mkdir((m_root + t_folder).c_str(), 0700);
        m_old_cwd = getcwd(nullptr, 0);
    }
    void TearDown() override
    {
        if (m_old_cwd != nullptr)
            chdir(m_old_cwd);
        free(m_old_cwd);
        unsetenv("TSPATH");
        std::string t_command = "rm -rf '" + m_root + "'";
        system(t_command.c_str());
        StartupFlowTest::TearDown();
    }
    void Plant(const std::string &p_path, const std::string &p_name)
    {
        std::ofstream(m_root + p_path) << "script \"" << p_name << "\"\nput 1\n";
    }
    // The file name loadfile found for [p_name], or "" when none.
    std::string Load(const char *p_name)
    {
        TsAutoStringRef t_name(NewString(p_name));
        TsObject *t_stack = nullptr;
        if (Tsdispatcher->loadfile(t_name.Get(), t_stack) != IO_NORMAL || t_stack == nullptr)
            return "";
        return Text(AsFake(t_stack)->m_filename);
    }

    std::string m_root;
    char *m_old_cwd = nullptr;
};

TEST_F(StackSearchTest, TheCurrentFolderAndRelativeSearchFoldersAreNotSearched)
{
    Plant("/cwd/planted.ts", "planted");
    Plant("/search/found.ts", "found");
    ASSERT_EQ(chdir((m_root + "/cwd").c_str()), 0);
    // Relative and empty entries are passed over; the absolute one is used.
    setenv("TSPATH", ("::.:cwd:" + m_root + "/search").c_str(), 1);
    EXPECT_EQ(Load("planted.ts"), "");
    EXPECT_EQ(Load("found.ts"), m_root + "/search/found.ts");
    // A full path names its file.
    EXPECT_EQ(Load((m_root + "/cwd/planted.ts").c_str()), m_root + "/cwd/planted.ts");
    EXPECT_EQ(Load("nowhere.ts"), "");
}

TEST_F(StackSearchTest, TheReferringStacksFolderComesFirst)
{
    Plant("/other/lib.ts", "lib");
    Plant("/search/lib.ts", "lib2");
    setenv("TSPATH", (m_root + "/search").c_str(), 1);
    TsObject *t_referrer = nullptr;
    ASSERT_EQ(ReadFile("script \"Main\"\n", t_referrer, (m_root + "/other/main.ts").c_str()), IO_NORMAL);
    TsAutoStringRef t_name(NewString("lib.ts"));
    TsObject *t_stack = nullptr;
    ASSERT_EQ(Tsdispatcher->loadfile(t_name.Get(), t_stack, t_referrer), IO_NORMAL);
    EXPECT_EQ(Text(AsFake(t_stack)->m_filename), m_root + "/other/lib.ts");
}

// [SECTION] Saving

TEST_F(StackSearchTest, SavingKeepsTheOldFileWhenTheNewOneFails)
{
    ASSERT_EQ(Start(ReadFixture("flow_project.capsule")), IO_NORMAL);
    TsObject *t_home = Tsdispatcher->gethome();
    t_home->setname_cstring("Home");
    EXPECT_EQ(Tsdispatcher->savestack(t_home, nullptr), IO_ERROR);
    EXPECT_EQ(Result(), "can't save into installer");

    TsObject *t_stack = nullptr;
    std::string t_path = m_root + "/other/saved.zot";
    ASSERT_EQ(ReadFile(std::string("ZOTH7000\x01\x02\x00\x00\x03\x00\x00\x00", 16), t_stack, t_path.c_str()),
              IO_NORMAL);
    ASSERT_NE(t_stack, t_home);
    std::ofstream(t_path) << "old contents";
    AsFake(t_stack)->m_fail_save = true;
    TsAutoStringRef t_empty(NewString(""));
    EXPECT_EQ(Tsdispatcher->savestack(t_stack, t_empty.Get()), IO_ERROR);
    EXPECT_EQ(Result(), "Error writing stack (disk full?)");
    std::ifstream t_in(t_path);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(t_in), std::istreambuf_iterator<char>()), "old contents");
    EXPECT_NE(access((t_path + "~").c_str(), F_OK), 0);

    AsFake(t_stack)->m_fail_save = false;
    ASSERT_EQ(Tsdispatcher->savestack(t_stack, t_empty.Get()), IO_NORMAL) << Result();
    std::ifstream t_saved(t_path, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(t_saved), std::istreambuf_iterator<char>()),
              std::string("ZOTH7000\x01\x02\x00\x00\x03\x00\x00\x00", 16));
    EXPECT_NE(access((t_path + "~").c_str(), F_OK), 0);
}

TEST_F(StackSearchTest, AScriptOnlyStackIsSavedAsItsMarkedText)
{
    ASSERT_EQ(Start(ReadFixture("flow_project.capsule")), IO_NORMAL);
    Tsdispatcher->gethome()->setname_cstring("Home");
    TsObject *t_stack = nullptr;
    std::string t_path = m_root + "/other/tools.ts";
    ASSERT_EQ(ReadFile("script \"Tools\"\non a\nend a\n", t_stack, t_path.c_str()), IO_NORMAL);
    TsAutoStringRef t_target(NewString(m_root + "/other/copy.ts"));
    ASSERT_EQ(Tsdispatcher->savestack(t_stack, t_target.Get()), IO_NORMAL) << Result();
    std::ifstream t_in(m_root + "/other/copy.ts", std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(t_in), std::istreambuf_iterator<char>()),
              "\xEF\xBB\xBFscript \"Tools\"\non a\nend a\n");
    EXPECT_EQ(Text(AsFake(t_stack)->m_filename), m_root + "/other/copy.ts");
}

} // namespace
