// The installer's payload commands run from scripts against archives made by
// the zip tool and Python's zipfile (tests/data/zip with unzip's own report of
// them, tests/data/installer): list and describe as unzip reports, items
// extracted with their checksums, patches applied as bspatch applies them,
// and failures that leave the target as it was.

#include "../support.h"

#include "objects/object.h"
#include "startup/installer_commands.h"
#include "startup/mode_hooks.h"
#include "system/installer_services.h"
#include "system/replacement_file.h"
#include "tests/script/handler_support.h"

#include <gtest/gtest.h>

#include <dirent.h>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace
{

// Runs installer payload commands as small scripts and compares the result, "it" and the files on
// disk with fixtures kept beneath this folder. Most tests fill paths into a script body with Fill,
// hand it to Run, then read back the globals or look into a temporary folder. The open payload is
// not tied to the object that opened it, so one Run can open an archive and later ones can use it.
// For the same reason a test has to close the payload before it turns to another archive.
const std::string kData = TS_TEST_DATA_DIR;

// Reads in binary so that the bytes compare exactly. A file that cannot be opened gives the same
// empty string as a file of no bytes.
std::string ReadFile(const std::string &p_path)
{
    std::ifstream t_file(p_path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(t_file), std::istreambuf_iterator<char>());
}

void WriteFile(const std::string &p_path, const std::string &p_bytes)
{
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before a script can open it. An existing file is truncated first.
    std::ofstream(p_path, std::ios::binary) << p_bytes;
}

// Lists a folder's entries by name, hidden ones and links included, so that a leftover new file of
// whatever name makes a comparison fail. A folder that cannot be opened gives an empty list.
std::vector<std::string> FolderEntries(const std::string &p_folder)
{
    std::vector<std::string> t_names;
    DIR *t_dir = opendir(p_folder.c_str());
    while (t_dir != nullptr)
    {
        dirent *t_entry = readdir(t_dir);
        if (t_entry == nullptr)
            break;
        std::string t_name = t_entry->d_name;
        if (t_name != "." && t_name != "..")
            t_names.push_back(t_name);
    }
    if (t_dir != nullptr)
        closedir(t_dir);
    // readdir promises no order; sorting lets the tests compare against a fixed list. The order is
    // by byte, so capitals would come before small letters.
    std::sort(t_names.begin(), t_names.end());
    return t_names;
}

// One row of tests/data/zip/manifest.tsv: an item as unzip -Z -v reports it.
struct ManifestRow
{
    std::string archive, name, method, crc, csize, usize, md5;
};

// Splits each line of the manifest at its tabs into one row. The rows keep the file's order, which
// the list test relies on when it joins the names of an archive.
std::vector<ManifestRow> Manifest()
{
    std::vector<ManifestRow> t_rows;
    std::istringstream t_lines(ReadFile(kData + "/zip/manifest.tsv"));
    std::string t_line;
    while (std::getline(t_lines, t_line))
    {
        std::vector<std::string> t_fields;
        std::string t_field;
        std::istringstream t_parts(t_line);
        while (std::getline(t_parts, t_field, '\t'))
            t_fields.push_back(t_field);
        // getline yields no last field when a line ends in a tab, and a row may have fewer
        // columns. Padding to seven makes the indexing below valid and leaves md5 empty for such a
        // row, which the extraction test takes as a sign to skip it.
        t_fields.resize(7);
        t_rows.push_back({t_fields[0], t_fields[1], t_fields[2], t_fields[3], t_fields[4], t_fields[5], t_fields[6]});
    }
    return t_rows;
}

std::string Md5Hex(const std::string &p_bytes)
{
    md5_state_t t_state;
    md5_init(&t_state);
    md5_append(&t_state, reinterpret_cast<const md5_byte_t *>(p_bytes.data()), int(p_bytes.size()));
    md5_byte_t t_digest[16];
    md5_finish(&t_state, t_digest);
    // Sixteen digest bytes give 32 hex digits, and one more char holds the closing NUL. Each
    // snprintf writes two digits and a NUL that the next one overwrites: byte 15 fills places 30
    // and 31 and ends the string at 32.
    char t_hex[33];
    for (int i = 0; i < 16; i++)
        snprintf(t_hex + 2 * i, 3, "%02x", t_digest[i]);
    return t_hex;
}

// Scripts quote their paths and names: a test's text with every "{NAME}"
// replaced.
std::string Fill(std::string p_text, const std::vector<std::pair<std::string, std::string>> &p_values)
{
    // The search starts again from the front after each replacement, so a value must not contain
    // its own placeholder or the loop would not end. The size plus 2 counts the braces: "{zip}" is
    // 3 + 2 = 5 characters. Pairs are applied in order, so an earlier value may bring in a
    // placeholder that a later pair fills.
    for (const auto &t_value : p_values)
        for (size_t t_at; (t_at = p_text.find("{" + t_value.first + "}")) != std::string::npos;)
            p_text.replace(t_at, t_value.first.size() + 2, t_value.second);
    return p_text;
}

// Gives each test a temporary folder, an owner for its script objects and a start with no payload
// open. Run is the way in for scripts, and It and Progress read what the last scripts left in the
// globals.
class InstallerCommandsTest : public handler_test::ScriptTest
{
protected:
    void SetUp() override
    {
        ScriptTest::SetUp();
        // mkdtemp writes the chosen name over the X's, so the template has to be a writable array
        // and not a pointer to a literal.
        char t_template[] = "/tmp/ts-installer-XXXXXX";
        ASSERT_NE(mkdtemp(t_template), nullptr);
        m_folder = t_template;
        m_top = new TsObject;
        // The payload is state of the whole process. Without this close, one left open earlier
        // would be kept by the test's first open command.
        TsInstallerPayloadClose();
    }
    void TearDown() override
    {
        // The payload is closed and the target pointer cleared before the objects and the folder
        // go, so that nothing global still refers to them. The base class is torn down last
        // because deleting m_top still needs what its SetUp prepared.
        TsInstallerPayloadClose();
        Tstargetptr = nullptr;
        delete m_top;
        std::string t_command = "rm -rf '" + m_folder + "'";
        EXPECT_EQ(system(t_command.c_str()), 0);
        ScriptTest::TearDown();
    }

    // Runs [p_body] as the "doTest" handler of an object that is the target and
    // records every payloadProgress it receives in the global gProgress;
    // "it" at the end goes to the global gIt. Answers the result.
    std::string Run(const std::string &p_body)
    {
        // The body is placed between the declaration of gIt and the line that copies "it" there,
        // so a body may declare further globals but must not leave the handler early if the test
        // reads It afterwards. A handler that stops with an error leaves gIt with the value of an
        // earlier run.
        std::string t_script = "on payloadProgress pName, pDone, pTotal\n"
                               "  global gProgress\n"
                               "  put pName & \":\" & pDone & \"/\" & pTotal & \";\" after gProgress\n"
                               "end payloadProgress\n"
                               "on doTest\n"
                               "  global gIt\n" +
                               p_body +
                               "\n  put it into gIt\n"
                               "end doTest\n";
        TsObject *t_object = NewObject();
        TsStringRef t_text = nullptr;
        EXPECT_TRUE(TsStringCreateWithNativeChars(reinterpret_cast<const char_t *>(t_script.data()), t_script.size(), t_text));
        t_object->setscript(t_text);
        TsValueRelease(t_text);
        std::string t_result = "<parse error>";
        if (t_object->parsescript(false, true))
        {
            // Progress messages go to the target object, so the payloadProgress handler in this
            // same script is reached only while the pointer is set. It is cleared again before the
            // object is deleted below.
            Tstargetptr = t_object;
            // Clears what an earlier run left, so that an empty answer speaks for this run alone.
            Tsresult->clear();
            Exec_stat t_status = t_object->exechandler(t_object->findhandler(HT_MESSAGE, TsNAME("doTest")), nullptr);
            TsValueRef t_value = nullptr;
            // The answer has three forms: the result's text, which is empty when the commands
            // succeed; "status ..." with the execution error when the handler does not end
            // normally; and "<parse error>" with the parser's text when the script never ran. A
            // test expecting "" therefore rules out all the failures at once.
            t_result = Tsresult->copyasvalueref(t_value) ? handler_test::ValueText(t_value) : "<no result>";
            TsValueRelease(t_value);
            if (t_status != ES_NORMAL)
                t_result = "status " + ts_test::StatusName(t_status) + ": " + handler_test::ErrorText(Tseerror);
            Tstargetptr = nullptr;
        }
        else
            t_result += handler_test::ErrorText(Tsperror);
        delete t_object;
        return t_result;
    }

    // A new object under the test's top object (a script parses only in an
    // object with an owner).
    TsObject *NewObject()
    {
        // The caller owns the object and has to delete it before TearDown deletes its parent.
        TsObject *t_object = new TsObject;
        t_object->setid(2);
        t_object->setparent(m_top);
        return t_object;
    }

    // Holds "it" as it stood at the end of the last Run that completed. The next Run overwrites
    // it, so a test reads it straight after the run it belongs to.
    std::string It() { return startup_test::GlobalText("gIt"); }
    std::string Progress() { return startup_test::GlobalText("gProgress"); }
    void ClearGlobals()
    {
        // The progress handler appends to gProgress, so without this the messages of earlier runs
        // would stand in front of the ones under test. This is itself a Run, so it also replaces
        // gIt.
        Run("global gProgress\n  put empty into gProgress");
    }

    std::string m_folder;
    TsObject *m_top = nullptr;
};

TEST_F(InstallerCommandsTest, ListAndDescribeAsUnzipReports)
{
    // Every archive the reader accepts, against unzip's report of it.
    std::vector<ManifestRow> t_rows = Manifest();
    for (const char *t_archive : {"stored", "deflated", "empty", "folders", "multi", "streamed", "python", "bzip2"})
    {
        std::string t_names;
        // Joins the names of one archive with character 4, the separator the list command puts
        // between items. No separator follows the last name.
        for (const ManifestRow &t_row : t_rows)
            if (t_row.archive == t_archive)
                t_names += (t_names.empty() ? "" : "\x04") + t_row.name;
        // Without the close, the open below would keep the previous archive and list its names
        // instead.
        TsInstallerPayloadClose();
        EXPECT_EQ(Run(Fill("_internal payload open \"{zip}\"\n  _internal payload list",
                           {{"zip", kData + "/zip/" + t_archive + ".zip"}})),
                  "")
            << t_archive;
        EXPECT_EQ(It(), t_names) << t_archive;
        for (const ManifestRow &t_row : t_rows)
            if (t_row.archive == t_archive)
            {
                EXPECT_EQ(Run(Fill("_internal payload describe \"{name}\"", {{"name", t_row.name}})), "") << t_row.name;
                // The description has six comma-separated places, of which the second, third and
                // fifth are filled: CRC, full size and packed size. The first, fourth and last are
                // expected to be empty.
                EXPECT_EQ(It(), "," + t_row.crc + "," + t_row.usize + ",," + t_row.csize + ",") << t_row.name;
            }
    }
}

TEST_F(InstallerCommandsTest, ExtractsEveryItemWithItsChecksum)
{
    std::vector<ManifestRow> t_rows = Manifest();
    // The bzip2 archive can be listed and described but not extracted, so it is missing here and
    // has its own failure case further down.
    for (const char *t_archive : {"stored", "deflated", "empty", "multi", "streamed", "python"})
    {
        TsInstallerPayloadClose();
        ASSERT_EQ(Run(Fill("_internal payload open \"{zip}\"", {{"zip", kData + "/zip/" + t_archive + ".zip"}})), "");
        for (const ManifestRow &t_row : t_rows)
        {
            // Rows without a checksum give nothing to compare the extracted bytes with.
            if (t_row.archive != t_archive || t_row.md5.empty())
                continue;
            std::string t_flat = t_row.name;
            // Item names may hold folders that do not exist under m_folder. Flattening "b/c.bin"
            // to "b_c.bin" puts all the targets directly in it, where one listing shows them.
            std::replace(t_flat.begin(), t_flat.end(), '/', '_');
            std::string t_target = m_folder + "/" + t_flat;
            EXPECT_EQ(Run(Fill("_internal payload extract \"{name}\" to \"{target}\"", {{"name", t_row.name}, {"target", t_target}})),
                      "")
                << t_row.name;
            // Read back from disk, so the check covers both the unpacking and the write to the
            // target.
            EXPECT_EQ(Md5Hex(ReadFile(t_target)), t_row.md5) << t_archive << " " << t_row.name;
        }
    }
    // The seven names (later archives replace files of the same name), and
    // no new file left behind.
    EXPECT_EQ(FolderEntries(m_folder), (std::vector<std::string>{"a.txt", "b_c.bin", "big.txt", "empty.txt", "hello.txt",
                                                                "notes_readme.txt", "notes_streamed.bin"}));
}

TEST_F(InstallerCommandsTest, ExtractsIntoItWithProgressPerChunk)
{
    ClearGlobals();
    // Without a "to" part the item's bytes go into "it" and no file is made.
    ASSERT_EQ(Run(Fill("_internal payload open \"{zip}\"\n  _internal payload extract \"hello.txt\"",
                       {{"zip", kData + "/zip/stored.zip"}})),
              "");
    EXPECT_EQ(It(), "Hello, payload.\n");
    // The text is 16 bytes long and fits one chunk, so a single message reports 16 of 16.
    EXPECT_EQ(Progress(), "hello.txt:16/16;");

    // 200,000 inflated bytes arrive in chunks of at most 64 KiB; names match
    // caselessly and progress names the item as the script wrote it.
    TsInstallerPayloadClose();
    ClearGlobals();
    ASSERT_EQ(Run(Fill("_internal payload open \"{zip}\"\n  _internal payload extract \"BIG.TXT\"",
                       {{"zip", kData + "/zip/deflated.zip"}})),
              "");
    EXPECT_EQ(Md5Hex(It()), "2b7b7ea2bab6833363148ee6256d5a87");
    // Three full chunks of 65536 make 196608, and the remaining 3392 bytes bring the last message
    // to exactly 200000. The count is a running total, not the size of the chunk.
    EXPECT_EQ(Progress(), "BIG.TXT:65536/200000;BIG.TXT:131072/200000;BIG.TXT:196608/200000;BIG.TXT:200000/200000;");
}

TEST_F(InstallerCommandsTest, OpeningTwiceKeepsTheFirstPayload)
{
    ASSERT_EQ(Run(Fill("_internal payload open \"{zip}\"", {{"zip", kData + "/zip/stored.zip"}})), "");
    // The open that finds a payload open keeps it, and succeeds.
    EXPECT_EQ(Run(Fill("_internal canDeleteKey \"k\"\n  _internal payload open \"{zip}\"\n  _internal payload list",
                       {{"zip", kData + "/zip/multi.zip"}})),
              "");
    // stored.zip holds this one item while multi.zip holds three, so the list shows which of the
    // two is open.
    EXPECT_EQ(It(), "hello.txt");
    // An unknown name gives describe a bare failure, while extract adds its reason after a colon.
    EXPECT_EQ(Run("_internal payload describe \"nothing.txt\""), "describe failed");
    EXPECT_EQ(Run("_internal payload extract \"nothing.txt\""), "extract failed: the payload has no item of that name");
    // Closed, the payload is gone; a new one opens.
    EXPECT_EQ(Run(Fill("_internal payload close\n  _internal payload open \"{zip}\"\n  _internal payload list",
                       {{"zip", kData + "/zip/multi.zip"}})),
              "");
    // The literal is split after \x04 because a hex escape takes in all the hex digits that
    // follow: "\x04b" would be the single character 0x4b. The "h" of "hello.txt" is no hex digit,
    // so the second separator needs no split.
    EXPECT_EQ(It(), std::string("a.txt\x04") + "b/c.bin\x04hello.txt");
}

TEST_F(InstallerCommandsTest, FailedExtractionsLeaveTheTargetAsItWas)
{
    std::string t_target = m_folder + "/app.bin";
    WriteFile(t_target, "the old file");
    // Mode 0640 is unlike what a newly made file usually gets, so the check near the end can tell
    // kept permissions from default ones.
    chmod(t_target.c_str(), 0640);
    struct
    {
        const char *archive;
        const char *item;
        const char *why;
    } t_cases[] = {
        {"installer/malformed/crc_mismatch.zip", "app.bin", "the item's CRC-32 does not match its data (the payload is damaged)"},
        {"zip/bzip2.zip", "packed.txt", "the item is neither stored nor deflated"},
    };
    // One case fails on the item's data, the other on its packing method. Both have to leave the
    // old bytes and a folder with no entry besides the target.
    for (const auto &t_case : t_cases)
    {
        TsInstallerPayloadClose();
        EXPECT_EQ(Run(Fill("_internal payload open \"{zip}\"\n  _internal payload extract \"{item}\" to \"{target}\"",
                           {{"zip", kData + "/" + t_case.archive}, {"item", t_case.item}, {"target", t_target}})),
                  std::string("extract failed: ") + t_case.why)
            << t_case.archive;
        EXPECT_EQ(ReadFile(t_target), "the old file");
        EXPECT_EQ(FolderEntries(m_folder), std::vector<std::string>{"app.bin"});
    }

    // A good item replaces the file and keeps its permissions.
    TsInstallerPayloadClose();
    EXPECT_EQ(Run(Fill("_internal payload open \"{zip}\"\n  _internal payload extract \"app.bin\" to \"{target}\"",
                       {{"zip", kData + "/installer/payload.zip"}, {"target", t_target}})),
              "");
    EXPECT_EQ(ReadFile(t_target), ReadFile(kData + "/patch/binary.old"));
    struct stat t_info;
    ASSERT_EQ(stat(t_target.c_str(), &t_info), 0);
    // The mask drops the file type bits of st_mode and keeps the permission bits along with
    // setuid, setgid and sticky.
    EXPECT_EQ(t_info.st_mode & 07777, 0640u);

    // A folder cannot be the target.
    EXPECT_EQ(Run(Fill("_internal payload extract \"readme.txt\" to \"{target}\"", {{"target", m_folder}})),
              "could not open file: " + m_folder + " is a folder");
}

TEST_F(InstallerCommandsTest, FailedExtractionsSayWhy)
{
    // /sys takes no new file even from root; a folder without write
    // permission refuses only other users, so that row is left out for root.
    struct stat t_sys;
    // The case that writes to /sys means nothing on a system without that folder, so the test
    // stops here rather than report a misleading message.
    ASSERT_TRUE(stat("/sys", &t_sys) == 0 && S_ISDIR(t_sys.st_mode));
    std::string t_plain = m_folder + "/plain.txt";
    std::string t_locked = m_folder + "/locked";
    WriteFile(t_plain, "a file, not a folder");
    ASSERT_EQ(mkdir(t_locked.c_str(), 0555), 0);
    std::string t_unwritable = std::string("is not writable (") + strerror(EACCES) + ")";
    struct Case
    {
        const char *archive;
        std::string item, target, result;
    };
    // Each row pairs a target with the full result expected. The first rows fail at the target's
    // folder and are worded "could not open file"; the ones that fail at the item itself are
    // worded "extract failed".
    std::vector<Case> t_cases = {
        {"installer/payload.zip", "readme.txt", m_folder + "/missing/readme.txt",
         "could not open file: the folder " + m_folder + "/missing does not exist"},
        {"installer/payload.zip", "readme.txt", "/sys/readme.txt", "could not open file: the folder /sys " + t_unwritable},
        {"installer/payload.zip", "readme.txt", t_plain + "/readme.txt",
         "could not open file: " + t_plain + " is not a folder"},
        {"installer/malformed/crc_mismatch.zip", "app.bin", m_folder + "/app.bin",
         "extract failed: the item's CRC-32 does not match its data (the payload is damaged)"},
        {"installer/payload.zip", "nothing.txt", m_folder + "/nothing.txt",
         "extract failed: the payload has no item of that name"},
    };
    if (geteuid() != 0)
        t_cases.push_back({"installer/payload.zip", "readme.txt", t_locked + "/readme.txt",
                           "could not open file: the folder " + t_locked + " " + t_unwritable});
    for (const Case &t_case : t_cases)
    {
        TsInstallerPayloadClose();
        EXPECT_EQ(Run(Fill("_internal payload open \"{zip}\"\n  _internal payload extract \"{item}\" to \"{target}\"",
                           {{"zip", kData + "/" + t_case.archive}, {"item", t_case.item}, {"target", t_case.target}})),
                  t_case.result)
            << t_case.target;
    }

    // A write the file size limit stops says so (the signal it would raise
    // is ignored meanwhile, as the engine ignores it).
    TsInstallerPayloadClose();
    struct rlimit t_old_limit;
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &t_old_limit), 0);
    // Only the soft limit is lowered. The hard limit stays as it was, because a process without
    // privileges could not raise it again afterwards.
    struct rlimit t_limit = {4096, t_old_limit.rlim_max};
    // The default action of SIGXFSZ ends the process. With the signal ignored, the write fails
    // with EFBIG and the command can report it.
    void (*t_old_handler)(int) = signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &t_limit), 0);
    std::string t_result = Run(Fill("_internal payload open \"{zip}\"\n  _internal payload extract \"app.bin\" to \"{target}\"",
                                    {{"zip", kData + "/installer/payload.zip"}, {"target", m_folder + "/big.bin"}}));
    // The limit holds for the whole process, so it is lifted before the result is checked: test
    // output sent to a long log file would otherwise meet it too.
    setrlimit(RLIMIT_FSIZE, &t_old_limit);
    signal(SIGXFSZ, t_old_handler);
    EXPECT_EQ(t_result, std::string("extract failed: ") + strerror(EFBIG));
    // Neither big.bin nor a partly written file remains, and none of the refused targets of the
    // table was created. What is left are the two entries this test made itself.
    EXPECT_EQ(FolderEntries(m_folder), (std::vector<std::string>{"locked", "plain.txt"}));
    chmod(t_locked.c_str(), 0755);
}

TEST_F(InstallerCommandsTest, ItemNamesThatLeaveTheFolderAreRefused)
{
    std::string t_dest = m_folder + "/dest";
    std::string t_outside = m_folder + "/outside";
    ASSERT_EQ(mkdir(t_dest.c_str(), 0755), 0);
    ASSERT_EQ(mkdir(t_outside.c_str(), 0755), 0);
    // A link inside the destination that leads out of it. An item named "link/inside.txt" has no
    // ".." to object to, so it can be caught only by finding where its folder really lies.
    ASSERT_EQ(symlink(t_outside.c_str(), (t_dest + "/link").c_str()), 0);
    ASSERT_EQ(Run(Fill("_internal payload open \"{zip}\"", {{"zip", kData + "/installer/malformed/names_climbing_out_of_the_folder.zip"}})), "");
    for (const char *t_name : {"../escape.txt", "/absolute.txt", "sub/../../up.txt"})
        EXPECT_EQ(Run(Fill("_internal payload extract \"{name}\" to \"{dest}/{name}\"", {{"name", t_name}, {"dest", t_dest}})),
                  std::string("extract failed: the item's name ") + t_name + " is absolute or climbs out of its folder")
            << t_name;
    EXPECT_EQ(Run(Fill("_internal payload extract \"link/inside.txt\" to \"{dest}/link/inside.txt\"", {{"dest", t_dest}})),
              "extract failed: " + t_dest + "/link/inside.txt would lie outside the folder the item's name places it in");
    // "../escape.txt" and "sub/../../up.txt" would have landed directly in m_folder, one level
    // above dest, so a file that got out would show in this list.
    EXPECT_EQ(FolderEntries(m_folder), (std::vector<std::string>{"dest", "outside"}));
    EXPECT_EQ(FolderEntries(t_dest), std::vector<std::string>{"link"});
    EXPECT_TRUE(FolderEntries(t_outside).empty());
    // Into "it" the name is no path, and the bytes are the script's.
    EXPECT_EQ(Run("_internal payload extract \"../escape.txt\""), "");
    EXPECT_EQ(It(), "written as ../escape.txt\n");
    // A symbolic link that stays inside the folder is followed.
    ASSERT_EQ(mkdir((t_dest + "/real").c_str(), 0755), 0);
    ASSERT_EQ(unlink((t_dest + "/link").c_str()), 0);
    // The link's text is relative and is resolved from dest, where the link lies, so it leads to
    // dest/real.
    ASSERT_EQ(symlink("real", (t_dest + "/link").c_str()), 0);
    EXPECT_EQ(Run(Fill("_internal payload extract \"link/inside.txt\" to \"{dest}/link/inside.txt\"", {{"dest", t_dest}})), "");
    // Read through the real folder, which proves that the link was followed and not replaced by a
    // folder of its own.
    EXPECT_EQ(ReadFile(t_dest + "/real/inside.txt"), "written as link/inside.txt\n");
}

TEST_F(InstallerCommandsTest, PatchesAsBspatchDoes)
{
    std::string t_output = m_folder + "/app.bin";
    // The result is set by the patch, empty on success, whatever it was.
    ASSERT_EQ(Run(Fill("_internal payload open \"{zip}\"\n  _internal canDeleteKey \"k\"\n"
                       "  _internal payload patch \"app.patch\" to \"app.bin\" into \"{out}\"",
                       {{"zip", kData + "/installer/payload.zip"}, {"out", t_output}})),
              "");
    EXPECT_EQ(ReadFile(t_output), ReadFile(kData + "/patch/binary.new"));

    // "onto" reads as "into"; a missing item, a cut patch and an unsafe
    // output fail and leave the old file.
    WriteFile(t_output, "the old file");
    // The old file comes from the payload and not from disk, so a name the payload lacks fails
    // even though the output file exists.
    EXPECT_EQ(Run(Fill("_internal payload patch \"app.patch\" to \"missing.bin\" onto \"{out}\"", {{"out", t_output}})),
              "patch failed");
    TsInstallerPayloadClose();
    EXPECT_EQ(Run(Fill("_internal payload open \"{zip}\"\n  _internal payload patch \"app.patch\" to \"app.bin\" into \"{out}\"",
                       {{"zip", kData + "/installer/malformed/patch_item_cut_in_half.zip"}, {"out", t_output}})),
              "patch failed");
    // One check covers both failures above, since neither may touch the file written before them.
    EXPECT_EQ(ReadFile(t_output), "the old file");
    EXPECT_EQ(FolderEntries(m_folder), std::vector<std::string>{"app.bin"});
}

// The script is built by hand because Run supplies its own payloadProgress handler, and here that
// handler has to close the payload. big.txt arrives in four chunks, so the first close comes while
// three are still to be unpacked.
TEST_F(InstallerCommandsTest, CloseFromAProgressHandlerWaitsForTheExtraction)
{
    ASSERT_EQ(Run(Fill("_internal payload open \"{zip}\"", {{"zip", kData + "/zip/deflated.zip"}})), "");
    TsObject *t_object = NewObject();
    TsStringRef t_text = nullptr;
    const char *t_script = "on payloadProgress\n  _internal payload close\nend payloadProgress\n"
                           "on doTest\n  _internal payload extract \"big.txt\"\n  global gIt\n  put it into gIt\nend doTest\n";
    ASSERT_TRUE(TsStringCreateWithCString(t_script, t_text));
    t_object->setscript(t_text);
    TsValueRelease(t_text);
    ASSERT_TRUE(t_object->parsescript(false, true));
    Tstargetptr = t_object;
    EXPECT_EQ(t_object->exechandler(t_object->findhandler(HT_MESSAGE, TsNAME("doTest")), nullptr), ES_NORMAL);
    Tstargetptr = nullptr;
    delete t_object;
    // The full checksum shows that the chunks after the first close still arrived. The payload is
    // then found closed, so the request was put off and not dropped.
    EXPECT_EQ(Md5Hex(It()), "2b7b7ea2bab6833363148ee6256d5a87");
    EXPECT_FALSE(TsInstallerPayloadIsOpen());
}

TEST_F(InstallerCommandsTest, AttentionRequests)
{
    Run("_internal bounce");
    EXPECT_TRUE(TsSystemUserAttentionRequested());
    // Requests are not counted: after two of them a single cancel is enough to clear the state.
    Run("_internal bounce");
    EXPECT_TRUE(TsSystemUserAttentionRequested());
    Run("_internal bounceCancel");
    EXPECT_FALSE(TsSystemUserAttentionRequested());
}

TEST_F(InstallerCommandsTest, ReplacementFiles)
{
    // A replacement that is discarded leaves neither a new file nor a
    // changed target; one committed takes the target's name.
    std::string t_target = m_folder + "/file.txt";
    WriteFile(t_target, "old");
    TsAutoStringRef t_path;
    ASSERT_TRUE(TsStringCreateWithCString(t_target.c_str(), t_path.Out()));
    TsSystemReplacement t_file;
    ASSERT_TRUE(TsS_openreplacement(t_path, t_file));
    // While a replacement is open, the new file lies beside the target under a name of its own,
    // which makes two entries. Discarding or committing has to bring the folder back to one.
    EXPECT_EQ(FolderEntries(m_folder).size(), 2u);
    ASSERT_EQ(TsS_write("new", 1, 3, t_file.handle), IO_NORMAL);
    TsS_discardreplacement(t_file);
    EXPECT_EQ(ReadFile(t_target), "old");
    EXPECT_EQ(FolderEntries(m_folder), std::vector<std::string>{"file.txt"});
    // The same t_file is used again, which is allowed once the earlier replacement has been
    // discarded or committed.
    ASSERT_TRUE(TsS_openreplacement(t_path, t_file));
    ASSERT_EQ(TsS_write("new", 1, 3, t_file.handle), IO_NORMAL);
    EXPECT_TRUE(TsS_commitreplacement(t_file));
    EXPECT_EQ(ReadFile(t_target), "new");
    EXPECT_EQ(FolderEntries(m_folder), std::vector<std::string>{"file.txt"});
    // A folder that does not exist takes no file.
    TsAutoStringRef t_missing;
    ASSERT_TRUE(TsStringCreateWithCString((m_folder + "/no/file.txt").c_str(), t_missing.Out()));
    EXPECT_FALSE(TsS_openreplacement(t_missing, t_file));
    // A refused open leaves the handle null, so there is nothing to write to, discard or commit.
    EXPECT_EQ(t_file.handle, nullptr);
}

} // namespace

namespace
{

TEST_F(InstallerCommandsTest, TheProjectStackCannotBeSaved)
{
    TsObject *t_home = NewObject();
    TsObject *t_other = NewObject();
    // The check compares the stack to be saved with this global. Plain objects serve as stacks
    // here, since one of them only has to be the home stack and the other not.
    Tsmodehomestack = t_home;
    Tsresult->clear();
    // 0 lets the save go on and leaves the result empty. For the home stack the answer is 2, and
    // the result carries the message for the script.
    EXPECT_EQ(TsModeCheckSaveStack(t_other, kTsEmptyString), 0u);
    TsValueRef t_value = nullptr;
    EXPECT_EQ(Tsresult->copyasvalueref(t_value) && t_value != nullptr ? handler_test::ValueText(t_value) : "", "");
    TsValueRelease(t_value);
    t_value = nullptr;
    EXPECT_EQ(TsModeCheckSaveStack(t_home, kTsEmptyString), 2u);
    ASSERT_TRUE(Tsresult->copyasvalueref(t_value));
    EXPECT_EQ(handler_test::ValueText(t_value), "can't save into installer");
    TsValueRelease(t_value);
    // Cleared before the object it points to is deleted, so that later tests do not meet a
    // dangling pointer.
    Tsmodehomestack = nullptr;
    delete t_other;
    delete t_home;
}

} // namespace

namespace
{

TEST_F(InstallerCommandsTest, ItemNamesJudgedUnderAFolder)
{
    // A folder without links: a name stays inside when it names something
    // below it and never climbs.
    struct
    {
        const char *name;
        bool safe;
    } t_cases[] = {
        {"a.txt", true},   {"docs/", true},   {"docs/guide.txt", true}, {"a/./b", true}, {"a//b", true},
        {".", false},      {"", false},       {"./", false},            {"../x", false}, {"a/../b", false},
        {"/abs", false},   {"..", false},     {"a/..", false},
    };
    // The spelling of the name alone can refuse it: "a/../b" would end up inside the folder and is
    // still refused for its "..". Empty and "." parts within a path do no harm, so "a//b" and
    // "a/./b" pass. The folders named do not exist, which is no reason for refusal.
    for (const auto &t_case : t_cases)
    {
        TsAutoStringRef t_name, t_target;
        ASSERT_TRUE(TsStringCreateWithCString(t_case.name, t_name.Out()));
        ASSERT_TRUE(TsStringCreateWithCString((m_folder + "/" + t_case.name).c_str(), t_target.Out()));
        EXPECT_EQ(TsInstallerItemTargetIsSafe(t_name, t_target), t_case.safe) << t_case.name;
    }
}

} // namespace

namespace
{

TEST_F(InstallerCommandsTest, CutAndRefusedArchivesLeaveTheTarget)
{
    // The payload cut at lengths inside every part (local headers and data,
    // the directory, the end record), and the archives the reader refuses
    // (zip's 64-bit form, an archive of no items): each fails to open or to
    // extract, and the old file stays as it was.
    std::string t_whole = ReadFile(kData + "/installer/payload.zip");
    std::string t_target = m_folder + "/app.bin";
    std::vector<std::string> t_payloads;
    // The lengths are unsigned, so the fixture has to be longer than 300 bytes for the
    // subtractions to hold. A ZIP end record without a comment is 22 bytes long, so that cut
    // removes just such a record, and the last one takes a single byte from it.
    for (size_t t_length : {size_t(0), size_t(10), size_t(100), t_whole.size() / 2, t_whole.size() - 300,
                            t_whole.size() - 22, t_whole.size() - 1})
        t_payloads.push_back(t_whole.substr(0, t_length));
    t_payloads.push_back(ReadFile(kData + "/zip/zip64.zip"));
    t_payloads.push_back(ReadFile(kData + "/zip/noitems.zip"));
    for (size_t i = 0; i < t_payloads.size(); i++)
    {
        std::string t_payload = m_folder + "/payload";
        WriteFile(t_payload, t_payloads[i]);
        WriteFile(t_target, "the old file");
        TsInstallerPayloadClose();
        std::string t_result = Run(Fill("_internal payload open \"{zip}\"", {{"zip", t_payload}}));
        // Some cuts may pass the open. Only then is the extraction tried, and it has to fail in
        // its turn, so a payload that gets through both leaves an empty result and fails the check
        // below.
        if (t_result.empty())
            t_result = Run(Fill("_internal payload extract \"app.bin\" to \"{target}\"", {{"target", t_target}}));
        EXPECT_TRUE(t_result == "could not open payload" || t_result == "extract failed") << i << ": " << t_result;
        EXPECT_EQ(ReadFile(t_target), "the old file") << i;
        // The payload file lies in the same folder as the target, so it belongs in the expected
        // list.
        EXPECT_EQ(FolderEntries(m_folder), (std::vector<std::string>{"app.bin", "payload"})) << i;
    }
}

} // namespace

namespace
{

bool IsPlainFile(const std::string &p_path)
{
    struct stat t_info;
    // lstat looks at the entry itself. With stat, a link that still pointed to the victim would
    // pass as a regular file.
    return lstat(p_path.c_str(), &t_info) == 0 && S_ISREG(t_info.st_mode);
}

TEST_F(InstallerCommandsTest, LinksAtTheTargetAreReplacedNotFollowed)
{
    // Links planted in the install folder at the target's own name, whatever
    // that name is, point at a file elsewhere: the new file takes the link's
    // place and the file elsewhere stays as it was.
    std::string t_dest = m_folder + "/dest";
    std::string t_outside = m_folder + "/outside";
    std::string t_victim = t_outside + "/victim.txt";
    ASSERT_EQ(mkdir(t_dest.c_str(), 0755), 0);
    ASSERT_EQ(mkdir(t_outside.c_str(), 0755), 0);
    WriteFile(t_victim, "not the installer's");
    // Three targets cover three ways to reach a link: a name other than the item's, the item's own
    // name, and the output of a patch.
    for (const char *t_name : {"renamed.txt", "readme.txt", "program"})
        ASSERT_EQ(symlink(t_victim.c_str(), (t_dest + "/" + t_name).c_str()), 0);
    ASSERT_EQ(Run(Fill("_internal payload open \"{zip}\"", {{"zip", kData + "/installer/payload.zip"}})), "");
    EXPECT_EQ(Run(Fill("_internal payload extract \"readme.txt\" to \"{dest}/renamed.txt\"", {{"dest", t_dest}})), "");
    EXPECT_EQ(Run(Fill("_internal payload extract \"readme.txt\" to \"{dest}/readme.txt\"", {{"dest", t_dest}})), "");
    // The result is set by the patch, empty on success, whatever it was.
    EXPECT_EQ(Run(Fill("_internal canDeleteKey \"k\"\n  _internal payload patch \"app.patch\" to \"app.bin\" into \"{dest}/program\"",
                       {{"dest", t_dest}})),
              "");
    // Had a write gone through one of the links, it would show here as changed text, or in the
    // next check as a second file beside the victim.
    EXPECT_EQ(ReadFile(t_victim), "not the installer's");
    EXPECT_EQ(FolderEntries(t_outside), std::vector<std::string>{"victim.txt"});
    for (const char *t_name : {"renamed.txt", "readme.txt", "program"})
        EXPECT_TRUE(IsPlainFile(t_dest + "/" + t_name)) << t_name;
    EXPECT_EQ(ReadFile(t_dest + "/renamed.txt"), "Read me first.\n");
    EXPECT_EQ(ReadFile(t_dest + "/readme.txt"), "Read me first.\n");
    EXPECT_EQ(ReadFile(t_dest + "/program"), ReadFile(kData + "/patch/binary.new"));
    EXPECT_EQ(FolderEntries(t_dest), (std::vector<std::string>{"program", "readme.txt", "renamed.txt"}));
}

TEST_F(InstallerCommandsTest, ReplacementsAreJudgedOnTheFolderOpened)
{
    // The folder is checked where its descriptor really is: a folder link
    // that leaves the folder named is refused and nothing is made there.
    std::string t_dest = m_folder + "/dest";
    std::string t_outside = m_folder + "/outside";
    ASSERT_EQ(mkdir(t_dest.c_str(), 0755), 0);
    ASSERT_EQ(mkdir(t_outside.c_str(), 0755), 0);
    ASSERT_EQ(mkdir((t_dest + "/real").c_str(), 0755), 0);
    ASSERT_EQ(symlink(t_outside.c_str(), (t_dest + "/away").c_str()), 0);
    ASSERT_EQ(symlink("real", (t_dest + "/near").c_str()), 0);
    // The third argument of TsS_openreplacement names the folder that the target must stay within.
    // "away" leads out of it, "near" is a link that stays inside, and "top" uses no link.
    TsAutoStringRef t_within, t_away, t_near, t_top;
    ASSERT_TRUE(TsStringCreateWithCString(t_dest.c_str(), t_within.Out()));
    ASSERT_TRUE(TsStringCreateWithCString((t_dest + "/away/file.txt").c_str(), t_away.Out()));
    ASSERT_TRUE(TsStringCreateWithCString((t_dest + "/near/file.txt").c_str(), t_near.Out()));
    ASSERT_TRUE(TsStringCreateWithCString((t_dest + "/file.txt").c_str(), t_top.Out()));
    TsSystemReplacement t_file;
    EXPECT_FALSE(TsS_openreplacement(t_away, t_file, t_within));
    EXPECT_EQ(t_file.handle, nullptr);
    // The refusal has to come before the new file is made, since even an empty one would appear in
    // the outside folder.
    EXPECT_TRUE(FolderEntries(t_outside).empty());
    for (TsStringRef t_path : {t_near.Get(), t_top.Get()})
    {
        ASSERT_TRUE(TsS_openreplacement(t_path, t_file, t_within));
        ASSERT_EQ(TsS_write("new", 1, 3, t_file.handle), IO_NORMAL);
        EXPECT_TRUE(TsS_commitreplacement(t_file));
    }
    EXPECT_EQ(ReadFile(t_dest + "/real/file.txt"), "new");
    EXPECT_EQ(ReadFile(t_dest + "/file.txt"), "new");
    // Both links are still there: a link in the folder part of a path is followed or refused,
    // while one at the target's own name is replaced.
    EXPECT_EQ(FolderEntries(t_dest), (std::vector<std::string>{"away", "file.txt", "near", "real"}));
}

TEST_F(InstallerCommandsTest, PayloadsThatAreNoPlainFileAreRefused)
{
    // A FIFO would block the open for ever; a folder is no archive either.
    std::string t_fifo = m_folder + "/fifo";
    ASSERT_EQ(mkfifo(t_fifo.c_str(), 0600), 0);
    for (const std::string &t_path : {t_fifo, m_folder})
    {
        EXPECT_EQ(Run(Fill("_internal payload open \"{zip}\"", {{"zip", t_path}})), "could not load paylod from file")
            << t_path;
        // A refused open leaves no payload behind, so the second path is really tried and not
        // passed over because of the first.
        EXPECT_FALSE(TsInstallerPayloadIsOpen());
    }
}

TEST_F(InstallerCommandsTest, NamesInUTF8AndNamesThatDifferInCase)
{
    // Python's zipfile marks "café.txt" as UTF-8 (bit 11); the two names
    // that differ only in case are each found by their exact name, and a
    // name of neither case finds the first.
    ASSERT_EQ(Run(Fill("_internal payload open \"{zip}\"\n  _internal payload list\n"
                       "  put char 1 to 9 of it into it",
                       {{"zip", kData + "/installer/names.zip"}})),
              "");
    // "café.txt" is 8 characters and the separator makes 9, which is why the script cuts there. In
    // UTF-8 the é takes two bytes, so the expected text is 10 bytes long.
    EXPECT_EQ(It(), "caf\xc3\xa9.txt\x04");
    for (const char *t_name : {"README.TXT", "Readme.txt"})
    {
        EXPECT_EQ(Run(Fill("_internal payload extract \"{name}\"", {{"name", t_name}})), "") << t_name;
        EXPECT_EQ(It(), std::string("written as ") + t_name + "\n");
    }
    // This spelling matches neither item exactly, so the caseless search decides and takes the one
    // that comes first in the archive.
    EXPECT_EQ(Run("_internal payload extract \"readme.TXT\""), "");
    EXPECT_EQ(It(), "written as Readme.txt\n");
    // Run hands its script over as native characters, so the two UTF-8 bytes of é would not arrive
    // as one letter. numToChar(142) makes the é inside the script, and the file name read below
    // shows that it becomes UTF-8 on disk.
    EXPECT_EQ(Run(Fill("_internal payload extract \"caf\" & numToChar(142) & \".txt\" to \"{folder}/caf\" & numToChar(142) & \".txt\"",
                       {{"folder", m_folder}})),
              "");
    EXPECT_EQ(ReadFile(m_folder + "/caf\xc3\xa9.txt"), "written as caf\xc3\xa9.txt\n");
    EXPECT_EQ(Run("_internal payload describe \"caf\" & numToChar(142) & \".txt\""), "");
}

TEST_F(InstallerCommandsTest, OneCharacterNames)
{
    // Each central entry is 47 bytes: three fill 141 bytes of directory.
    ASSERT_EQ(Run(Fill("_internal payload open \"{zip}\"\n  _internal payload list", {{"zip", kData + "/installer/onechar.zip"}})),
              "");
    // The literals are kept apart because "b" and "c" are hex digits and would be drawn into the
    // \x04 escape before them.
    EXPECT_EQ(It(), "a\x04" "b\x04" "c");
    EXPECT_EQ(Run("_internal payload extract \"b\""), "");
    EXPECT_EQ(It(), "item b\n");
}

TEST_F(InstallerCommandsTest, ARunBeingEndedStopsExtractionAndPatching)
{
    // With a termination waiting, extraction and patching stop between
    // blocks and leave neither a new file nor a changed target.
    std::string t_target = m_folder + "/big.txt";
    std::string t_output = m_folder + "/app.bin";
    WriteFile(t_target, "the old file");
    WriteFile(t_output, "the old program");
    ASSERT_EQ(Run(Fill("_internal payload open \"{zip}\"", {{"zip", kData + "/zip/deflated.zip"}})), "");
    // The flag is set only around the one command under test and cleared before the checks. The
    // open comes earlier, so the stop can only come from the extraction, and a flag left set would
    // also end the patch test's open or later tests.
    Tssigtermpending.store(true);
    std::string t_extracted = Run(Fill("_internal payload extract \"big.txt\" to \"{target}\"", {{"target", t_target}}));
    Tssigtermpending.store(false);
    EXPECT_EQ(t_extracted, "extract failed: stopped: the run is ending");
    EXPECT_EQ(ReadFile(t_target), "the old file");
    // deflated.zip would otherwise stay open, and the patch would fail for want of its items and
    // not because of the flag.
    TsInstallerPayloadClose();
    ASSERT_EQ(Run(Fill("_internal payload open \"{zip}\"", {{"zip", kData + "/installer/payload.zip"}})), "");
    Tssigtermpending.store(true);
    std::string t_patched = Run(Fill("_internal payload patch \"app.patch\" to \"app.bin\" into \"{out}\"", {{"out", t_output}}));
    Tssigtermpending.store(false);
    EXPECT_EQ(t_patched, "patch failed");
    EXPECT_EQ(ReadFile(t_output), "the old program");
    EXPECT_EQ(FolderEntries(m_folder), (std::vector<std::string>{"app.bin", "big.txt"}));
}

} // namespace
