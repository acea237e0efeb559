// The installer's payload commands on a 100 MB item, beside the standard
// tools on the same files in the same run: "_internal payload extract" of a
// deflated item made by the zip tool into a file beside `unzip -o`, and
// "_internal payload patch" of that item beside `bspatch` applying
// bsdiff's own patch of the same pair: the command (which inflates the base
// and the patch from the payload first) and the applier alone on the plain
// files bspatch reads. Each reports the peak resident size of what did the
// work (this process's high-water mark reset before the command; the tool's
// own maximum, measured by GNU time).
//
// The inputs take minutes to make (bsdiff of 100 MB runs about 90 s): they
// are kept in $TS_BENCH_DIR (default /tmp/ts-bench-installer) and reused.

#include "bench/bench_check.h"
#include "script/errors.h"
#include "script/exec_context.h"
#include "commands/statement_factory.h"
#include "script/globals.h"
#include "script/handler.h"
#include "script/handlerlist.h"
#include "script/variable.h"
#include "startup/mode_hooks.h"
#include "startup/patch_applier.h"
#include "system/replacement_file.h"
#include "system/system.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char **environ;

namespace
{

const size_t kItemSize = 100 * 1000 * 1000;

bool Exists(const std::string &p_path)
{
    struct stat t_info;
    return stat(p_path.c_str(), &t_info) == 0;
}

// Runs [p_argv] and waits; 0, or -1 on failure.
double Spawn(const std::vector<std::string> &p_argv)
{
    std::vector<char *> t_argv;
    for (const std::string &t_arg : p_argv)
        t_argv.push_back(const_cast<char *>(t_arg.c_str()));
    t_argv.push_back(nullptr);
    pid_t t_pid;
    if (posix_spawnp(&t_pid, t_argv[0], nullptr, nullptr, t_argv.data(), environ) != 0)
        return -1;
    int t_status = 0;
    if (waitpid(t_pid, &t_status, 0) != t_pid || !WIFEXITED(t_status) || WEXITSTATUS(t_status) != 0)
        return -1;
    return 0;
}

// Runs [p_argv] under GNU time and answers the tool's peak resident size in
// MB, or -1 on failure. (A child spawned from this process would report this
// process's size as its own peak: the high-water mark survives the exec.)
double SpawnMeasured(const std::string &p_folder, std::vector<std::string> p_argv)
{
    std::string t_report = p_folder + "/peak.txt";
    p_argv.insert(p_argv.begin(), {"/usr/bin/time", "-f", "%M", "-o", t_report});
    if (Spawn(p_argv) < 0)
        return -1;
    std::ifstream t_in(t_report);
    double t_kb = -1;
    t_in >> t_kb;
    return t_kb < 0 ? -1 : t_kb / 1024.0;
}

// This process's high-water mark of resident memory: reset, and read in MB.
void ResetPeak()
{
    std::ofstream("/proc/self/clear_refs") << "5";
}

double ReadPeak()
{
    std::ifstream t_status("/proc/self/status");
    std::string t_line;
    while (std::getline(t_status, t_line))
        if (t_line.compare(0, 6, "VmHWM:") == 0)
            return std::stod(t_line.substr(6)) / 1024.0;
    return -1;
}

struct Inputs
{
    std::string folder;
    bool ready = false;

    Inputs()
    {
        const char *t_dir = getenv("TS_BENCH_DIR");
        folder = t_dir != nullptr ? t_dir : "/tmp/ts-bench-installer";
        mkdir(folder.c_str(), 0755);
        std::string t_base = folder + "/big.bin";
        std::string t_new = folder + "/big-2.bin";
        if (!Exists(folder + "/payload.zip"))
        {
            // Word-like text (deflates to about a third), and a second version
            // with an edit every megabyte and a block moved.
            std::mt19937 t_random(20261227);
            std::vector<std::string> t_words;
            for (int i = 0; i < 5000; i++)
            {
                std::string t_word;
                for (int n = 2 + int(t_random() % 8); n > 0; n--)
                    t_word += char('a' + t_random() % 26);
                t_words.push_back(t_word);
            }
            std::string t_text;
            t_text.reserve(kItemSize + 16);
            while (t_text.size() < kItemSize)
                t_text += t_words[t_random() % t_words.size()] + (t_random() % 10 == 0 ? "\n" : " ");
            t_text.resize(kItemSize);
            std::ofstream(t_base, std::ios::binary) << t_text;
            for (size_t i = 0; i + 100 < t_text.size(); i += 1000000)
                t_text.replace(i, 40, "an edit of the second version, 40 bytes");
            t_text = t_text.substr(0, 5000000) + t_text.substr(9000000, 1000000) + t_text.substr(5000000);
            std::ofstream(t_new, std::ios::binary) << t_text;
            std::string t_tools = std::string(TS_SOURCE_DIR) + "/tools/make_patch.py";
            if (Spawn({"bsdiff", t_base, t_new, folder + "/big.bsdiff"}) < 0 ||
                Spawn({"python3", t_tools, "--convert", folder + "/big.bsdiff", folder + "/big.patch"}) < 0)
                return;
            std::string t_zip = "cd '" + folder + "' && rm -f payload.zip && zip -q -6 payload.zip big.bin big.patch";
            if (system(t_zip.c_str()) != 0)
                return;
        }
        ready = Exists(folder + "/payload.zip") && Exists(folder + "/big.bsdiff");
    }
};

Inputs &TheInputs()
{
    static Inputs s_inputs;
    return s_inputs;
}

struct EngineScope
{
    EngineScope()
    {
        BENCH_CHECK(TsInitialize());
        BENCH_CHECK(TsS_init());
        BENCH_CHECK(TsErrorListsCreate());
        TsVariable::createwithname(TsNAME("result"), Tsresult);
        Tsnewcommandhook = TsModeNewCommand;
    }
};
EngineScope s_engine;

// Runs the one command [p_command] as a function per iteration; the payload
// is opened first, untimed.
void RunCommand(benchmark::State &state, const std::string &p_command)
{
    Inputs &t_inputs = TheInputs();
    if (!t_inputs.ready)
    {
        state.SkipWithError("the inputs could not be made (zip, bsdiff, python3)");
        return;
    }
    std::string t_script = "function doOpen\n  _internal payload open \"" + t_inputs.folder +
                           "/payload.zip\"\n  return the result\nend doOpen\n"
                           "function doCommand\n  " +
                           p_command + "\n  return the result\nend doCommand\n";
    TsHandlerlist t_list;
    TsStringRef t_text = nullptr;
    BENCH_CHECK(TsStringCreateWithCString(t_script.c_str(), t_text));
    bool t_parsed = t_list.parse(nullptr, t_text);
    TsValueRelease(t_text);
    TsHandler *t_open = nullptr, *t_command = nullptr;
    if (!t_parsed || t_list.findhandler(HT_FUNCTION, TsNAME("doOpen"), t_open) != ES_NORMAL ||
        t_list.findhandler(HT_FUNCTION, TsNAME("doCommand"), t_command) != ES_NORMAL)
    {
        state.SkipWithError("the script did not parse");
        return;
    }
    TsExecContext t_open_ctxt(nullptr, &t_list, t_open);
    t_open->exec(t_open_ctxt, nullptr);
    double t_peak = 0;
    for (auto _ : state)
    {
        ResetPeak();
        TsExecContext t_ctxt(nullptr, &t_list, t_command);
        TsValueRef t_result = nullptr;
        if (t_command->exec(t_ctxt, nullptr) != ES_NORMAL || !Tsresult->copyasvalueref(t_result) ||
            (t_result != nullptr && !TsStringIsEmpty(static_cast<TsStringRef>(t_result))))
        {
            TsValueRelease(t_result);
            state.SkipWithError("the command failed");
            return;
        }
        TsValueRelease(t_result);
        t_peak = std::max(t_peak, ReadPeak());
    }
    state.counters["peak_MB"] = t_peak;
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kItemSize));
}

void RunTool(benchmark::State &state, const std::vector<std::string> &p_argv)
{
    if (!TheInputs().ready)
    {
        state.SkipWithError("the inputs could not be made (zip, bsdiff, python3)");
        return;
    }
    double t_peak = 0;
    for (auto _ : state)
    {
        double t_run = SpawnMeasured(TheInputs().folder, p_argv);
        if (t_run < 0)
        {
            state.SkipWithError("the tool failed");
            return;
        }
        t_peak = std::max(t_peak, t_run);
    }
    state.counters["peak_MB"] = t_peak;
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kItemSize));
}

void BM_EngineExtract(benchmark::State &state)
{
    RunCommand(state, "_internal payload extract \"big.bin\" to \"" + TheInputs().folder + "/extracted.bin\"");
}

void BM_Unzip(benchmark::State &state)
{
    RunTool(state, {"unzip", "-o", "-q", TheInputs().folder + "/payload.zip", "big.bin", "-d", TheInputs().folder + "/unzipped"});
}

void BM_EnginePatch(benchmark::State &state)
{
    RunCommand(state, "_internal payload patch \"big.patch\" to \"big.bin\" into \"" + TheInputs().folder + "/patched.bin\"");
}

// The applier alone on the files bspatch reads: the base and the patch read
// from their files, the new file written beside its target and renamed.
void BM_EngineApplyFiles(benchmark::State &state)
{
    const std::string &t_folder = TheInputs().folder;
    if (!TheInputs().ready)
    {
        state.SkipWithError("the inputs could not be made (zip, bsdiff, python3)");
        return;
    }
    double t_peak = 0;
    for (auto _ : state)
    {
        ResetPeak();
        TsAutoStringRef t_base_path, t_patch_path, t_out_path;
        BENCH_CHECK(TsStringCreateWithCString((t_folder + "/big.bin").c_str(), t_base_path.Out()));
        BENCH_CHECK(TsStringCreateWithCString((t_folder + "/big.patch").c_str(), t_patch_path.Out()));
        BENCH_CHECK(TsStringCreateWithCString((t_folder + "/applied.bin").c_str(), t_out_path.Out()));
        TsDataRef t_base = nullptr, t_patch = nullptr;
        TsSystemReplacement t_out;
        bool t_done = TsS_loadbinaryfile(t_base_path, t_base) && TsS_loadbinaryfile(t_patch_path, t_patch) &&
                      TsS_openreplacement(t_out_path, t_out);
        if (t_done)
        {
            TsBsDiffMemoryInputStream t_base_stream(TsDataGetBytePtr(t_base), TsDataGetLength(t_base));
            TsBsDiffMemoryInputStream t_patch_stream(TsDataGetBytePtr(t_patch), TsDataGetLength(t_patch));
            TsBsDiffFileOutputStream t_output(t_out.handle);
            t_done = TsBsDiffApply(&t_patch_stream, &t_base_stream, &t_output) && TsS_commitreplacement(t_out);
        }
        TsS_discardreplacement(t_out);
        TsValueRelease(t_base);
        TsValueRelease(t_patch);
        if (!t_done)
        {
            state.SkipWithError("the patch failed");
            return;
        }
        t_peak = std::max(t_peak, ReadPeak());
    }
    state.counters["peak_MB"] = t_peak;
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kItemSize));
}

void BM_Bspatch(benchmark::State &state)
{
    RunTool(state, {"bspatch", TheInputs().folder + "/big.bin", TheInputs().folder + "/bspatched.bin",
                    TheInputs().folder + "/big.bsdiff"});
}

// The outputs must be the same bytes, or the timings compare nothing.
void BM_OutputsAgree(benchmark::State &state)
{
    const std::string &t_folder = TheInputs().folder;
    for (auto _ : state)
        if (Spawn({"cmp", "-s", t_folder + "/extracted.bin", t_folder + "/unzipped/big.bin"}) < 0 ||
            Spawn({"cmp", "-s", t_folder + "/patched.bin", t_folder + "/bspatched.bin"}) < 0 ||
            Spawn({"cmp", "-s", t_folder + "/patched.bin", t_folder + "/big-2.bin"}) < 0 ||
            Spawn({"cmp", "-s", t_folder + "/applied.bin", t_folder + "/big-2.bin"}) < 0)
            state.SkipWithError("the outputs differ");
}

BENCHMARK(BM_EngineExtract)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
BENCHMARK(BM_Unzip)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
BENCHMARK(BM_EnginePatch)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
BENCHMARK(BM_EngineApplyFiles)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
BENCHMARK(BM_Bspatch)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
BENCHMARK(BM_OutputsAgree)->Iterations(1);

} // namespace
