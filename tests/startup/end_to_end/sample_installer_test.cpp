// The bundled sample installer's main stack script (samples/installer/stack.script) run
// as the engine runs it at start-up: its startUp handler, given the payload
// beside the engine's path and a folder as $1, must install the payload's
// files and leave program.bin patched to its second version, then quit 0.

#include "../support.h"

#include "objects/object.h"
#include "startup/engine_globals.h"
#include "startup/installer_commands.h"
#include "system/system.h"
#include "tests/script/handler_support.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <sys/stat.h>

namespace
{

// Sends the sample installer's startUp handler through the engine's own globals and checks the
// quit code, the report and the files it leaves. Each test gets a new temporary folder that serves
// as the engine's folder. RunSample points Tscmd into it, stores $1, sends the message and leaves
// the captured report in m_output. Inputs and the quit request travel through process-wide state,
// so RunSample and TearDown reset it for the next run. A test that needs a payload must put it in
// the folder before calling RunSample.
const std::string kSample = std::string(TS_SOURCE_DIR) + "/samples/installer";

std::string ReadFile(const std::string &p_path)
{
    std::ifstream t_file(p_path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(t_file), std::istreambuf_iterator<char>());
}

class SampleInstallerTest : public handler_test::ScriptTest
{
protected:
    void SetUp() override
    {
        ScriptTest::SetUp();
        char t_template[] = "/tmp/ts-sample-XXXXXX";
        // mkdtemp replaces the X's in place, so the template has to be a writable array and is
        // copied only afterwards.
        ASSERT_NE(mkdtemp(t_template), nullptr);
        m_folder = t_template;
        TsInstallerPayloadClose();
    }
    void TearDown() override
    {
        // The payload file lies in m_folder, so it is closed before the folder is removed.
        TsInstallerPayloadClose();
        TsValueRelease(Tscmd);
        Tscmd = nullptr;
        Tsquit = false;
        Tsexitall = false;
        std::string t_command = "rm -rf '" + m_folder + "'";
        EXPECT_EQ(system(t_command.c_str()), 0);
        ScriptTest::TearDown();
    }

    // Runs the sample's startUp with the engine at [m_folder]/installer and
    // [p_argument] as $1; answers the quit code (-1 when it did not quit).
    int RunSample(const std::string &p_argument)
    {
        std::string t_text = ReadFile(kSample + "/stack.script");
        TsObject *t_top = new TsObject;
        TsObject *t_stack = new TsObject;
        t_stack->setid(1);
        t_stack->setparent(t_top);
        TsStringRef t_script = nullptr;
        EXPECT_TRUE(TsStringCreateWithNativeChars(reinterpret_cast<const char_t *>(t_text.data()), t_text.size(), t_script));
        t_stack->setscript(t_script);
        // Released before parsescript runs, so the stack relies on its own hold on the script from
        // here on.
        TsValueRelease(t_script);
        EXPECT_TRUE(t_stack->parsescript(false, true)) << handler_test::ErrorText(Tsperror);

        TsValueRelease(Tscmd);
        // Only the path matters: no file called installer is created, but its folder is where the
        // payload is looked for.
        EXPECT_TRUE(TsStringCreateWithCString((m_folder + "/installer").c_str(), Tscmd));
        TsVariable *t_argument = nullptr;
        TsStringRef t_value = nullptr;
        EXPECT_TRUE(TsVariable::ensureglobal(TsNAME("$1"), t_argument));
        EXPECT_TRUE(TsStringCreateWithCString(p_argument.c_str(), t_value));
        t_argument->setvalueref(t_value);
        TsValueRelease(t_value);

        // Cleared before each send, so a quit left by an earlier RunSample in the same test cannot
        // pass for this one's.
        Tsquit = false;
        Tsretcode = 0;
        Tstargetptr = t_stack;
        // Without a user interface the report goes to standard output.
        Tsnoui = true;
        testing::internal::CaptureStdout();
        t_stack->message(TsNAME("startUp"));
        m_output = testing::internal::GetCapturedStdout();
        Tsnoui = false;
        Tstargetptr = nullptr;
        // Read before Tsquit is cleared below. A handler that quits with 0 gives 0, while one that
        // merely returns gives -1.
        int t_code = Tsquit ? int(Tsretcode) : -1;
        Tsquit = false;
        Tsexitall = false;
        // The stack goes first because t_top is its parent.
        delete t_stack;
        delete t_top;
        return t_code;
    }

    std::string m_folder;
    std::string m_output;
};

TEST_F(SampleInstallerTest, InstallsAndPatches)
{
    // Changing into the payload folder keeps folder names out of the entries, and the order of the
    // names is the order of the item lines expected below.
    std::string t_zip = "cd '" + kSample + "/payload' && zip -q -X - license.txt program.bin program.patch readme.txt > '" + m_folder + "/payload'";
    ASSERT_EQ(system(t_zip.c_str()), 0);
    std::string t_dest = m_folder + "/installed";
    ASSERT_EQ(mkdir(t_dest.c_str(), 0755), 0);
    EXPECT_EQ(RunSample(t_dest), 0);
    // Sizes and checksums are compared literally, so a changed payload file needs new numbers
    // here. program.patch is listed as an item but has no "written" line.
    EXPECT_EQ(m_output, "Installing into " + t_dest +
                            "\n"
                            "Opened the payload\n"
                            "  item license.txt: 65 bytes, 64 packed, CRC-32 2121150456\n"
                            "  item program.bin: 200008 bytes, 85377 packed, CRC-32 2091499357\n"
                            "  item program.patch: 204060 bytes, 753 packed, CRC-32 624076205\n"
                            "  item readme.txt: 259 bytes, 169 packed, CRC-32 3098221251\n"
                            "  license.txt: 65 bytes written\n"
                            "Extracted license.txt\n"
                            "  program.bin: 200008 bytes written\n"
                            "Extracted program.bin\n"
                            "  readme.txt: 259 bytes written\n"
                            "Extracted readme.txt\n"
                            "Patched program.bin to version 2\n"
                            "Done\n");
    EXPECT_EQ(ReadFile(t_dest + "/readme.txt"), ReadFile(kSample + "/payload/readme.txt"));
    EXPECT_EQ(ReadFile(t_dest + "/license.txt"), ReadFile(kSample + "/payload/license.txt"));
    // The reference copy sits outside the payload folder, so it is not among the files zipped
    // above.
    EXPECT_EQ(ReadFile(t_dest + "/program.bin"), ReadFile(kSample + "/program-2.bin"));
    struct stat t_info;
    EXPECT_NE(stat((t_dest + "/program.patch").c_str(), &t_info), 0);
}

TEST_F(SampleInstallerTest, FailsWithoutItsPayloadOrFolder)
{
    // No folder named: the usage, code 2; no payload beside the engine: 1.
    EXPECT_EQ(RunSample(""), 2);
    EXPECT_EQ(m_output, "usage: installer FOLDER (the folder to install into)\n");
    // The folder exists but this test never zips a payload into it, so the handler gets past the
    // argument check and stops at opening.
    EXPECT_EQ(RunSample(m_folder), 1);
    EXPECT_EQ(m_output, "Installing into " + m_folder + "\nFailed opening the payload: could not find payload\n");
}

} // namespace
