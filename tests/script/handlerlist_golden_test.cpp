// End-to-end script tests: every tests/scripts/NAME.script is parsed as an
// object's script and each of its "function test..." handlers is run in the
// order the script lists them; the lines printed must equal
// tests/scripts/NAME.out. A script that fails to parse prints its parse
// errors instead. TS_GOLDEN_WRITE=1 in the environment writes the .out
// files from what the scripts print.

#include "handler_support.h"

#include <algorithm>
#include <dirent.h>
#include <fstream>
#include <sstream>
#include <vector>

using namespace handler_test;

namespace
{

const std::string kScriptsDir = std::string(TS_SOURCE_DIR) + "/tests/scripts/";

std::string ReadFile(const std::string &p_path)
{
    std::ifstream t_stream(p_path, std::ios::binary);
    std::stringstream t_buffer;
    t_buffer << t_stream.rdbuf();
    return t_buffer.str();
}

std::vector<std::string> ListScripts()
{
    std::vector<std::string> t_names;
    DIR *t_dir = opendir(kScriptsDir.c_str());
    if (t_dir == nullptr)
        return t_names;
    while (dirent *t_entry = readdir(t_dir))
    {
        std::string t_name = t_entry->d_name;
        const std::string t_suffix = ".script";
        if (t_name.size() > t_suffix.size() && t_name.compare(t_name.size() - t_suffix.size(), t_suffix.size(), t_suffix) == 0)
            t_names.push_back(t_name.substr(0, t_name.size() - t_suffix.size()));
    }
    closedir(t_dir);
    std::sort(t_names.begin(), t_names.end());
    return t_names;
}

// The names of the test functions in the order the text declares them.
std::vector<std::string> TestHandlers(const std::string &p_text)
{
    std::vector<std::string> t_names;
    std::istringstream t_lines(p_text);
    std::string t_line;
    while (std::getline(t_lines, t_line))
    {
        std::istringstream t_words(t_line);
        std::string t_keyword, t_name;
        t_words >> t_keyword >> t_name;
        if (t_keyword == "function" && t_name.compare(0, 4, "test") == 0)
            t_names.push_back(t_name);
    }
    return t_names;
}

// What one script prints.
std::string RunScript(const std::string &p_text)
{
    Script t_script(p_text);
    if (!t_script.parsed())
        return "parse error\n" + t_script.parseerrors() + "\n";
    std::string t_output;
    for (const std::string &t_name : TestHandlers(p_text))
    {
        Tsexitall = false;
        RunOutcome t_outcome = t_script.run(t_name.c_str());
        if (t_outcome.status == ES_NORMAL)
            t_output += t_name + ": " + t_outcome.result + "\n";
        else
            t_output += t_name + ": status " + std::to_string(t_outcome.status) + "\n" + t_outcome.errors + "\n";
    }
    return t_output;
}

class GoldenScriptTest : public ScriptTest
{
};

TEST_F(GoldenScriptTest, EveryScriptPrintsItsExpectedOutput)
{
    std::vector<std::string> t_names = ListScripts();
    ASSERT_FALSE(t_names.empty()) << "no scripts in " << kScriptsDir;
    for (const std::string &t_name : t_names)
    {
        std::string t_output = RunScript(ReadFile(kScriptsDir + t_name + ".script"));
        std::string t_expected = ReadFile(kScriptsDir + t_name + ".out");
        EXPECT_EQ(t_output, t_expected) << t_name << ".script";
        // TS_GOLDEN_WRITE=1 rewrites the expected files from the output, for
        // review before they are committed.
        if (getenv("TS_GOLDEN_WRITE") != nullptr)
            std::ofstream(kScriptsDir + t_name + ".out", std::ios::binary) << t_output;
    }
}

} // namespace
