// End-to-end script tests: every tests/scripts/NAME.script is the script of
// an object whose owner carries tests/scripts/NAME.owner (when present)
// and whose behaviour button carries tests/scripts/NAME.behavior (when
// present), under a top object without a script, and each of its "function test..."
// handlers is run through the object in the order the script lists them;
// the lines printed must equal tests/scripts/NAME.out. Lines
// "-- setprop NAME VALUE" and "-- getprop NAME" set and read a custom
// property of the object at that point. A script that fails to parse prints
// its parse errors instead. TS_GOLDEN_WRITE=1 in the environment writes the
// .out files from what the scripts print.

#include "../handler_support.h"

#include "objects/object.h"
#include "objects/registries.h"
#include "objects/templates.h"
#include "script/parent_script.h"
#include "startup/interface_globals.h"

#include <algorithm>
#include <dirent.h>
#include <fstream>
#include <sstream>
#include <unistd.h>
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

// One step of a script's run, in the order the text gives them.
struct Step
{
    enum Kind
    {
        kRun,
        kSetProp,
        kGetProp
    } kind;
    std::string name;
    std::string value; // setprop only
};

// The test functions and the custom property steps in the order the text
// declares them.
std::vector<Step> Steps(const std::string &p_text)
{
    std::vector<Step> t_steps;
    std::istringstream t_lines(p_text);
    std::string t_line;
    while (std::getline(t_lines, t_line))
    {
        std::istringstream t_words(t_line);
        std::string t_keyword, t_name;
        t_words >> t_keyword >> t_name;
        if (t_keyword == "function" && t_name.compare(0, 4, "test") == 0)
            t_steps.push_back({Step::kRun, t_name, ""});
        else if (t_keyword == "--" && (t_name == "setprop" || t_name == "getprop"))
        {
            std::string t_prop, t_value;
            t_words >> t_prop;
            std::getline(t_words >> std::ws, t_value);
            t_steps.push_back({t_name == "setprop" ? Step::kSetProp : Step::kGetProp, t_prop, t_value});
        }
    }
    return t_steps;
}

TsStringRef NewString(const std::string &p_text)
{
    TsStringRef t_string = nullptr;
    EXPECT_TRUE(TsStringCreateWithNativeChars(reinterpret_cast<const char_t *>(p_text.data()), p_text.size(), t_string));
    return t_string;
}

// The object tree of one script: a top object without a script, the owner
// and the object itself, and a button under the top object that the object
// uses as its behaviour when there is a behaviour script.
struct Tree
{
    TsObject *top = new TsObject;
    TsObject *owner = new TsObject;
    TsObject *object = new TsObject;
    TsObject *behavior = new TsObject;

    Tree(const std::string &p_script, const std::string &p_owner_script, const std::string &p_behavior_script)
    {
        behavior->setid(10);
        behavior->setparent(top);
        if (!p_behavior_script.empty())
        {
            TsStringRef t_behavior = NewString(p_behavior_script);
            behavior->setscript(t_behavior);
            TsValueRelease(t_behavior);
            TsParentScriptUse *t_use = TsParentScript::Acquire(object, 10, TsNAME("scripts"));
            t_use->GetParent()->Resolve(behavior);
            object->setparentscriptuse(t_use);
        }
        top->setid(1);
        owner->setid(2);
        owner->setparent(top);
        object->setid(3);
        object->setparent(owner);
        TsStringRef t_text = NewString(p_owner_script);
        owner->setscript(t_text);
        TsValueRelease(t_text);
        t_text = NewString(p_script);
        object->setscript(t_text);
        TsValueRelease(t_text);
    }
    ~Tree()
    {
        delete object;
        delete behavior;
        delete owner;
        delete top;
    }
};

std::string Outcome(Exec_stat p_status)
{
    std::string t_errors = ErrorText(Tseerror);
    Tseerror->clear();
    return "status " + ts_test::StatusName(p_status) + "\n" + t_errors + "\n";
}

// What one script prints.
std::string RunScript(const std::string &p_text, const std::string &p_owner_text, const std::string &p_behavior_text)
{
    Tree t_tree(p_text, p_owner_text, p_behavior_text);
    if (!t_tree.object->parsescript(false, true))
    {
        std::string t_errors = ErrorText(Tsperror);
        Tsperror->clear();
        return "parse error\n" + t_errors + "\n";
    }
    std::string t_output;
    for (const Step &t_step : Steps(p_text))
    {
        Tsexitall = false;
        Tseerror->clear();
        Tsresult->clear();
        TsNameRef t_name = TsNAME(t_step.name.c_str());
        TsExecContext t_ctxt;
        if (t_step.kind == Step::kRun)
        {
            TsHandler *t_handler = t_tree.object->findhandler(HT_FUNCTION, t_name);
            if (t_handler == nullptr)
            {
                t_output += t_step.name + ": <no handler>\n";
                continue;
            }
            Exec_stat t_status = t_tree.object->exechandler(t_handler, nullptr);
            TsValueRef t_result = nullptr;
            std::string t_text = Tsresult->copyasvalueref(t_result) ? ValueText(t_result) : "<no result>";
            TsValueRelease(t_result);
            if (t_status == ES_NORMAL)
                t_output += t_step.name + ": " + t_text + "\n";
            else
                t_output += t_step.name + ": " + Outcome(t_status);
        }
        else if (t_step.kind == Step::kSetProp)
        {
            TsExecValue t_value = {};
            t_value.stringref_value = NewString(t_step.value);
            t_value.type = kTsExecValueTypeStringRef;
            bool t_done = t_tree.object->setcustomprop(t_ctxt, kTsEmptyName, t_name, t_value);
            t_output += "setprop " + t_step.name + ": " + (t_done ? "done\n" : Outcome(ES_ERROR));
        }
        else
        {
            TsExecValue t_value = {};
            if (t_tree.object->getcustomprop(t_ctxt, kTsEmptyName, t_name, t_value))
            {
                TsValueRef t_result = nullptr;
                TsExecTypeConvertAndReleaseAlways(t_ctxt, t_value.type, &t_value, kTsExecValueTypeValueRef, &t_result);
                t_output += "getprop " + t_step.name + ": " + ValueText(t_result) + "\n";
                TsValueRelease(t_result);
            }
            else
                t_output += "getprop " + t_step.name + ": " + Outcome(ES_ERROR);
        }
        Tserrorptr = nullptr;
    }
    // No main loop runs here, so a socket a script closed while its host was
    // still resolving is never collected; free what is left, as shut-down does.
    IO_destroysockets();
    return t_output;
}

// One test, and so one CTest entry, per script: Scripts/GoldenScriptTest.Prints/NAME.
class GoldenScriptTest : public ScriptTest, public ::testing::WithParamInterface<std::string>
{
};

TEST_P(GoldenScriptTest, Prints)
{
    const std::string &t_name = GetParam();
    // Each script starts from the default global properties, as at start-up,
    // whatever a script before it set.
    TsStartupResetInterfaceGlobals();
    // The templates, as start-up makes them: the engine's playDestination
    // is the templateAudioClip's.
    if (Tstemplatestack == nullptr)
    {
        ASSERT_TRUE(TsObjectsCreateTemplates());
    }
    // The engine's path, as start-up sets it: what ships beside the engine
    // (the PDF printer plug-in, copied beside this program) is found there.
    if (Tscmd == nullptr)
    {
        char t_self[4096];
        ssize_t t_length = readlink("/proc/self/exe", t_self, sizeof(t_self) - 1);
        ASSERT_GT(t_length, 0);
        ASSERT_TRUE(TsStringCreateWithBytes(reinterpret_cast<const uint8_t *>(t_self), uindex_t(t_length), kTsStringEncodingUTF8, false,
                                            Tscmd));
    }
    std::string t_output = RunScript(ReadFile(kScriptsDir + t_name + ".script"), ReadFile(kScriptsDir + t_name + ".owner"),
                                     ReadFile(kScriptsDir + t_name + ".behavior"));
    std::string t_expected = ReadFile(kScriptsDir + t_name + ".out");
    EXPECT_EQ(t_output, t_expected) << t_name << ".script";
    // TS_GOLDEN_WRITE=1 rewrites the expected files from the output, for
    // review before they are committed.
    if (getenv("TS_GOLDEN_WRITE") != nullptr)
        std::ofstream(kScriptsDir + t_name + ".out", std::ios::binary) << t_output;
}

INSTANTIATE_TEST_SUITE_P(Scripts, GoldenScriptTest, ::testing::ValuesIn(ListScripts()),
                         [](const ::testing::TestParamInfo<std::string> &p_info) { return p_info.param; });

TEST(GoldenScripts, TheFolderHoldsScripts)
{
    EXPECT_FALSE(ListScripts().empty()) << "no scripts in " << kScriptsDir;
}

} // namespace
