// The dispatcher's start-up and stack files over real stacks written for
// each case by the engine's stack writer: a project's main stack is read
// from its capsule (packed by tools/make_capsule.py) and hears "startUp" on
// its card before it opens; damaged projects fail with their texts at every
// cut; stack-file headers, script-only stacks, the stack search path and
// saving with a backup.

#include "../support.h"

#include "objects/card.h"
#include "objects/object_globals.h"
#include "objects/stack.h"
#include "objects/stack_file_io.h"
#include "script/variable.h"
#include "startup/capsule.h"
#include "startup/clear_globals.h"
#include "startup/dispatch.h"
#include "startup/lifecycle.h"
#include "startup/project.h"
#include "startup/uidc.h"
#include "system/fault_points.h"
#include "system/system.h"

#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>
#include <vector>
#include <zlib.h>

using namespace startup_test;

namespace
{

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

std::string ReadBytes(const std::string &p_path)
{
    std::ifstream t_in(p_path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(t_in), std::istreambuf_iterator<char>());
}

// The file name of the stack [p_stack] ("<no stack>" for anything else).
std::string FileName(TsObject *p_stack)
{
    TsStack *t_stack = TsStackFromObject(p_stack);
    return t_stack == nullptr ? "<no stack>" : Text(t_stack->getfilename());
}

// [SECTION] Stack files written for the tests

// What a written stack holds: its name, its script, the scripts of its
// cards in order (none: no card at all) and the names of its substacks
// (one card each).
struct StackPlan
{
    const char *name;
    const char *script;
    std::vector<const char *> cards;
    std::vector<const char *> substacks;
};

// The bytes of a stack file of [p_plan] in format [p_version], written by
// the engine's stack writer (the engine must be running).
std::string WriteStackFile(const StackPlan &p_plan, uint32_t p_version = 7000)
{
    TsStack *t_stack = new TsStack;
    t_stack->setparent(Tsdispatcher);
    t_stack->setname_cstring(p_plan.name);
    TsAutoStringRef t_script(NewString(p_plan.script));
    t_stack->setscript(t_script.Get());
    for (const char *t_card_script : p_plan.cards)
    {
        TsCard *t_card = new TsCard;
        t_card->setid(t_stack->newid());
        TsAutoStringRef t_text(NewString(t_card_script));
        t_card->setscript(t_text.Get());
        t_stack->appendcard(t_card);
    }
    for (const char *t_name : p_plan.substacks)
    {
        TsStack *t_sub = new TsStack;
        t_sub->setname_cstring(t_name);
        TsCard *t_card = new TsCard;
        t_card->setid(t_sub->newid());
        t_sub->appendcard(t_card);
        t_stack->appendsubstack(t_sub);
    }
    std::string t_path = "/tmp/startup_flow_stack_" + std::to_string(getpid()) + ".zot";
    TsAutoStringRef t_target(NewString(t_path));
    uint32_t t_old_version = Tsstackfileversion;
    Tsstackfileversion = p_version;
    EXPECT_EQ(Tsdispatcher->savestack(t_stack, t_target.Get()), IO_NORMAL);
    Tsstackfileversion = t_old_version;
    t_stack->destroy();
    std::string t_bytes = ReadBytes(t_path);
    unlink(t_path.c_str());
    return t_bytes;
}

// A project capsule holding the stack file [p_stack], packed by the
// capsule writer of tools/, which uses Python's zlib and hashlib only.
std::vector<uint8_t> PackProject(const std::string &p_stack)
{
    std::string t_base = "/tmp/startup_flow_project_" + std::to_string(getpid());
    std::ofstream(t_base + ".zot", std::ios::binary) << p_stack;
    std::string t_command =
        "python3 " TS_SOURCE_DIR "/tools/make_capsule.py " + t_base + ".zot " + t_base + ".capsule";
    // The engine reaps children of its own; this one is waited for here.
    void (*t_old)(int) = signal(SIGCHLD, SIG_DFL);
    EXPECT_EQ(system(t_command.c_str()), 0);
    signal(SIGCHLD, t_old);
    std::string t_capsule = ReadBytes(t_base + ".capsule");
    unlink((t_base + ".zot").c_str());
    unlink((t_base + ".capsule").c_str());
    return std::vector<uint8_t>(t_capsule.begin(), t_capsule.end());
}

// The project of most cases: a main stack whose card hears "startUp" and
// which notes the messages in the global gHeard, with one substack.
const StackPlan kProjectStack = {
    "Flow",
    "on openStack\n  global gHeard\n  put \"openStack \" after gHeard\nend openStack\n",
    {"on startUp\n  global gStarted, gHeard\n  put \"yes\" into gStarted\n"
     "  put \"startUp \" after gHeard\nend startUp\n"},
    {"Flow Palette"},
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

class StartupFlowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        StartFoundation();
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
        X_clear_globals();
    }

    // The capsule of kProjectStack, packed once.
    static const std::vector<uint8_t> &Project()
    {
        static std::vector<uint8_t> s_project = PackProject(WriteStackFile(kProjectStack));
        return s_project;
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
    ASSERT_EQ(Start(Project()), IO_NORMAL) << Result();
    TsStack *t_home = TsStackFromObject(Tsdispatcher->gethome());
    ASSERT_NE(t_home, nullptr);
    EXPECT_EQ(Text(TsNameGetString(t_home->getname())), "Flow");
    EXPECT_EQ(Tsdefaultstackptr, t_home);
    EXPECT_EQ(Tsstaticdefaultstackptr, t_home);
    EXPECT_EQ(GlobalValue("gStarted"), "yes");
    // Prepared for use (it has a substack) before "startUp", then opened.
    EXPECT_NE(t_home->getextendedstate() & kTsStackExtendedExtraOpened, 0u);
    EXPECT_EQ(GlobalValue("gHeard"), "startUp openStack ");
    EXPECT_NE(t_home->getopencount(), 0u);
    // The main stack's file name is the engine's path.
    EXPECT_EQ(FileName(t_home), Text(Tscmd));
}

TEST_F(StartupFlowTest, AStartUpHandlerThatQuitsKeepsTheStackFromOpening)
{
    const StackPlan t_quitting = {
        "Quitter", kProjectStack.script,
        {"on startUp\n  global gHeard\n  put \"startUp \" after gHeard\n  quit\nend startUp\n"}, {}};
    ASSERT_EQ(Start(PackProject(WriteStackFile(t_quitting))), IO_NORMAL) << Result();
    EXPECT_EQ(GlobalValue("gHeard"), "startUp ");
    TsStack *t_home = TsStackFromObject(Tsdispatcher->gethome());
    ASSERT_NE(t_home, nullptr);
    EXPECT_EQ(t_home->getopencount(), 0u);
}

// "startUp" is sent even when memory runs out as the stack's handle is
// made (the first allocation of the send), and nothing is left marked.
TEST_F(StartupFlowTest, StartUpIsSentWhenTheStacksHandleCannotBeMade)
{
    TsStack *t_stack = new TsStack;
    t_stack->setparent(Tsdispatcher);
    TsCard *t_card = new TsCard;
    t_card->setid(t_stack->newid());
    TsAutoStringRef t_script(NewString("on startUp\n  global gStarted\n  put \"yes\" into gStarted\nend startUp\n"));
    t_card->setscript(t_script.Get());
    t_stack->appendcard(t_card);
    Tsdefaultstackptr = t_stack;
    ASSERT_TRUE(TsMemorySetFailingAllocation(1));
    send_startup_message(false);
    ASSERT_TRUE(TsMemorySetFailingAllocation(0));
    EXPECT_EQ(GlobalValue("gStarted"), "yes");
    EXPECT_EQ(t_stack->getstate(0x4000000), 0u);
    Tsdefaultstackptr = nullptr;
    t_stack->destroy();
}

TEST_F(StartupFlowTest, AStackWithoutACardFailsStartUp)
{
    EXPECT_EQ(Start(PackProject(WriteStackFile({"Empty", "", {}, {}}))), IO_ERROR);
    EXPECT_EQ(Result(), "project main stack has no card");
}

TEST_F(StartupFlowTest, EveryCutOfTheProjectFailsWithAText)
{
    std::vector<uint8_t> t_capsule = Project();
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

// The bytes zlib inflates the raw deflate stream at the start of
// [p_capsule] to, or "<damaged>" when the stream does not end properly.
std::string Inflate(const std::vector<uint8_t> &p_capsule)
{
    z_stream t_stream = {};
    if (inflateInit2(&t_stream, -15) != Z_OK)
        return "<no zlib>";
    std::vector<uint8_t> t_input = p_capsule;
    t_stream.next_in = t_input.data();
    t_stream.avail_in = uInt(t_input.size());
    std::string t_output;
    int t_status = Z_OK;
    while (t_status == Z_OK)
    {
        char t_chunk[4096];
        t_stream.next_out = reinterpret_cast<Bytef *>(t_chunk);
        t_stream.avail_out = sizeof(t_chunk);
        t_status = inflate(&t_stream, Z_NO_FLUSH);
        t_output.append(t_chunk, sizeof(t_chunk) - t_stream.avail_out);
    }
    inflateEnd(&t_stream);
    return t_status == Z_STREAM_END ? t_output : "<damaged>";
}

TEST_F(StartupFlowTest, FlippedBytesFailOrLeaveTheProjectIntact)
{
    std::vector<uint8_t> t_capsule = Project();
    const std::string t_plain = Inflate(t_capsule);
    ASSERT_NE(t_plain, "<damaged>");
    uint32_t t_failed = 0;
    for (size_t i = 0; i < t_capsule.size(); i++)
        for (uint8_t t_mask : {0x01, 0x80, 0xff})
        {
            SCOPED_TRACE(std::to_string(i) + "/" + std::to_string(t_mask));
            std::vector<uint8_t> t_flipped = t_capsule;
            t_flipped[i] ^= t_mask;
            // A flip may leave the inflated bytes as they were (a padding
            // bit, the bytes after the stream, a back reference moved
            // within a run of zeros); any other change fails the start,
            // the digest seeing what the inflater does not.
            if (Start(t_flipped) == IO_NORMAL)
            {
                EXPECT_EQ(Inflate(t_flipped), t_plain);
                TsObject *t_home = Tsdispatcher->gethome();
                ASSERT_NE(t_home, nullptr);
                EXPECT_EQ(Text(TsNameGetString(t_home->getname())), "Flow");
            }
            else
            {
                EXPECT_NE(Result(), "");
                t_failed++;
            }
        }
    // Most flips change the stack.
    EXPECT_GT(t_failed, t_capsule.size() * 2);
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
    // What follows the header: the two bytes, the empty legacy string, the
    // tag 3, the stack record and the end byte, as each format writes it.
    const StackPlan t_plan = {"Versions", "", {""}, {}};
    std::string t_record = WriteStackFile(t_plan).substr(8);
    std::string t_record_2700 = WriteStackFile(t_plan, 2700).substr(8);
    ASSERT_EQ(t_record.substr(0, 5), std::string("\x01\x02\x00\x00\x03", 5));
    const struct
    {
        std::string bytes;
        IO_stat stat;
        const char *result;
    } t_cases[] = {
        {"ZOTH7000" + t_record, IO_NORMAL, ""},
        {"ZOTH2700" + t_record_2700, IO_NORMAL, ""},
        {"ZOTH7A00" + t_record, IO_ERROR, "stack was produced by a newer version"},
        {"ZOTH7001" + t_record, IO_ERROR, "stack was produced by a newer version"},
        // Not a header: the file is tried as text, and text is no stack here.
        {"ZOTH7-00" + t_record, IO_ERROR, "file is not a stack"},
        {"ZOTH7000\x01", IO_ERROR, "stack is corrupted, check for ~ backup file"},
        {"ZOTH7000" + t_record.substr(0, 5), IO_ERROR, "stack is corrupted, check for ~ backup file"},
        {"ZOTH7000" + t_record.substr(0, 4) + "\x04", IO_ERROR, "stack is corrupted, check for ~ backup file"},
    };
    // A main stack exists, so text that is no script-only stack is refused.
    ASSERT_EQ(Start(Project()), IO_NORMAL);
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

// A capsule of [p_plain]: raw deflate, padded to four bytes and followed by
// the four the reader holds back.
std::vector<uint8_t> PackCapsule(const std::string &p_plain)
{
    std::vector<uint8_t> t_out(compressBound(uLong(p_plain.size())) + 64);
    z_stream t_stream = {};
    EXPECT_EQ(deflateInit2(&t_stream, 6, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY), Z_OK);
    t_stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(p_plain.data()));
    t_stream.avail_in = uInt(p_plain.size());
    t_stream.next_out = t_out.data();
    t_stream.avail_out = uInt(t_out.size());
    EXPECT_EQ(deflate(&t_stream, Z_FINISH), Z_STREAM_END);
    t_out.resize(t_stream.total_out);
    deflateEnd(&t_stream);
    t_out.resize((t_out.size() + 3) & ~size_t(3), 0);
    t_out.resize(t_out.size() + 4, 0);
    return t_out;
}

TEST_F(StartupFlowTest, AMainStackSectionLongerThanItsDataFailsWithAText)
{
    // The main stack's header claims far more than follows: in the short
    // form (a block made whole at once) and the long form (past that, a
    // block grown as bytes arrive). Neither starts anything.
    const std::string t_prologue("\x01\x00\x00\x01\x01\x00\x00\x00", 8);
    const std::string t_headers[] = {std::string("\x03\xFF\xFF\xFF", 4),
                                     std::string("\x83\xFF\xFF\xFF\x00\x00\x00\xFF", 8)};
    for (const std::string &t_header : t_headers)
    {
        SCOPED_TRACE(t_header.size());
        std::string t_plain = t_prologue + t_header + "ZOTH7000" + std::string(300, 'x');
        EXPECT_EQ(Start(PackCapsule(t_plain)), IO_ERROR);
        EXPECT_NE(Result(), "");
        EXPECT_EQ(GlobalValue("gStarted"), "<none>");
    }
}

TEST_F(StartupFlowTest, StackFilesCutAtEveryLengthFailCleanly)
{
    std::string t_file = WriteStackFile({"Cut", "on hello\nend hello\n", {"on mouseUp\nend mouseUp\n"}, {"Cut Sub"}});
    ASSERT_EQ(Start(Project()), IO_NORMAL);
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
        ASSERT_NE(TsStackFromObject(t_stack), nullptr);
        EXPECT_TRUE(TsStackFromObject(t_stack)->isscriptonly());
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
        return FileName(t_stack);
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
    EXPECT_EQ(FileName(t_stack), m_root + "/other/lib.ts");
}

// [SECTION] Saving

TEST_F(StackSearchTest, SavingKeepsTheOldFileWhenTheNewOneFails)
{
    ASSERT_EQ(Start(Project()), IO_NORMAL);
    TsObject *t_home = Tsdispatcher->gethome();
    t_home->setname_cstring("Home");
    EXPECT_EQ(Tsdispatcher->savestack(t_home, nullptr), IO_ERROR);
    EXPECT_EQ(Result(), "can't save into installer");

    TsObject *t_stack = nullptr;
    std::string t_path = m_root + "/other/saved.zot";
    ASSERT_EQ(ReadFile(WriteStackFile({"Saved", "", {""}, {}}), t_stack, t_path.c_str()), IO_NORMAL);
    ASSERT_NE(t_stack, t_home);
    std::ofstream(t_path) << "old contents";
    // The sixth step of output writes into the stack record (the header,
    // the two bytes and the legacy string take the first four), and fails
    // as a full disk does.
    TsAutoStringRef t_empty(NewString(""));
    ASSERT_TRUE(TsSystemSetFaultPoint(6, kTsSystemFaultActionFail));
    EXPECT_EQ(Tsdispatcher->savestack(t_stack, t_empty.Get()), IO_ERROR);
    ASSERT_TRUE(TsSystemSetFaultPoint(0, kTsSystemFaultActionFail));
    EXPECT_EQ(Result(), "Error writing stack (disk full?)");
    EXPECT_EQ(ReadBytes(t_path), "old contents");
    EXPECT_NE(access((t_path + "~").c_str(), F_OK), 0);

    ASSERT_EQ(Tsdispatcher->savestack(t_stack, t_empty.Get()), IO_NORMAL) << Result();
    // A file saved in format 7000 begins with "ZOTH7000", 1, 2, 0, 0 and the
    // tag 3, and ends with the end byte 0.
    std::string t_saved = ReadBytes(t_path);
    EXPECT_EQ(t_saved.substr(0, 13), std::string("ZOTH7000\x01\x02\x00\x00\x03", 13));
    EXPECT_EQ(t_saved.back(), '\0');
    EXPECT_NE(access((t_path + "~").c_str(), F_OK), 0);
}

TEST_F(StackSearchTest, AScriptOnlyStackIsSavedAsItsMarkedText)
{
    ASSERT_EQ(Start(Project()), IO_NORMAL);
    Tsdispatcher->gethome()->setname_cstring("Home");
    TsObject *t_stack = nullptr;
    std::string t_path = m_root + "/other/tools.ts";
    ASSERT_EQ(ReadFile("script \"Tools\"\non a\nend a\n", t_stack, t_path.c_str()), IO_NORMAL);
    TsAutoStringRef t_target(NewString(m_root + "/other/copy.ts"));
    ASSERT_EQ(Tsdispatcher->savestack(t_stack, t_target.Get()), IO_NORMAL) << Result();
    std::ifstream t_in(m_root + "/other/copy.ts", std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(t_in), std::istreambuf_iterator<char>()),
              "\xEF\xBB\xBFscript \"Tools\"\non a\nend a\n");
    EXPECT_EQ(FileName(t_stack), m_root + "/other/copy.ts");
}

} // namespace
