// Reading a 100 MB text file line by line and writing it line by line
// through the Files module, beside wc -l and cat on the same file in the
// same run; the peak resident size of the process is reported with each.
#include "bench/bench_check.h"
#include "exec/exec_files.h"
#include "script/errors.h"
#include "script/exec_context.h"
#include "script/globals.h"
#include "script/variable.h"
#include "system/system.h"

#include <benchmark/benchmark.h>
#include <cstdlib>
#include <fstream>
#include <string>
#include <sys/resource.h>
#include <unistd.h>

namespace
{

// Times reading and writing about 100 MB line by line through the engine's file calls, with wc and
// cat as yardsticks. A static scope object starts the engine and fills the source file before main
// runs, then removes its files at exit, so the benchmarks find the source ready. ReadLines and
// WriteLines each open, loop and close through the engine, while WcLines and Cat pass a shell
// command to Command. WriteLines and Cat share one copy path, and the rates are all worked out
// from kFileSize.
const size_t kFileSize = 100u << 20;

struct EngineScope
{
    EngineScope()
    {
        BENCH_CHECK(TsInitialize());
        BENCH_CHECK(TsS_init());
        BENCH_CHECK(TsErrorListsCreate());
        TsVariable::createwithname(TsNAME("result"), Tsresult);
        char t_template[] = "/tmp/ts-bench-files-XXXXXX";
        if (mkdtemp(t_template) != nullptr)
            folder = t_template;
        source = folder + "/source.txt";
        copy = folder + "/copy.txt";
        // Lines of 10 to 99 characters.
        std::ofstream t_out(source, std::ios::binary);
        std::string t_line;
        size_t t_written = 0;
        // The size is tested before each line, so the last line may carry the file past kFileSize,
        // by fewer than 100 bytes. The stream closes as the constructor ends, which flushes the
        // file before a benchmark opens it.
        for (unsigned i = 0; t_written < kFileSize; i++)
        {
            t_line.assign(10 + (i * 7919) % 90, char('a' + i % 26));
            t_line += '\n';
            t_out << t_line;
            t_written += t_line.size();
        }
    }
    ~EngineScope()
    {
        unlink(source.c_str());
        unlink(copy.c_str());
        rmdir(folder.c_str());
    }
    std::string folder, source, copy;
};
EngineScope s_scope;

// On Linux ru_maxrss is in kilobytes, hence the division by 1024. It is the highest mark since the
// process began and doesn't fall, so a benchmark's figure also covers what ran before it; child
// processes are not counted in it.
void ReportPeak(benchmark::State &state)
{
    struct rusage t_usage;
    getrusage(RUSAGE_SELF, &t_usage);
    state.counters["peak_MB"] = double(t_usage.ru_maxrss) / 1024.0;
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kFileSize));
}

void ReadLines(benchmark::State &state)
{
    for (auto _ : state)
    {
        TsExecContext ctxt;
        TsNameRef t_name = nullptr;
        BENCH_CHECK(TsNameCreateWithCString(s_scope.source.c_str(), t_name));
        TsFilesExecOpenFile(ctxt, t_name, kTsFilesModeRead, kTsFileEncodingTypeNative);
        TsStringRef t_delimiter = nullptr;
        BENCH_CHECK(TsStringCreateWithCString("\n", t_delimiter));
        size_t t_lines = 0;
        // The request holds the name and the delimiter as plain references and is used again for
        // each line, so both are released only after the loop.
        TsFilesReadRequest t_request = {kTsFilesReadFromFile, t_name, kTsFilesReadHere, 0, true, 1, 0, t_delimiter, 1, 187};
        for (;;)
        {
            TsValueRef t_line = nullptr;
            TsFilesPerformRead(ctxt, t_request, t_line);
            // A null value ends the loop; a line that was read is released here, so lines don't
            // pile up and raise the reported peak.
            if (t_line == nullptr)
                break;
            t_lines++;
            TsValueRelease(t_line);
        }
        TsFilesExecCloseFile(ctxt, t_name);
        TsValueRelease(t_delimiter);
        TsValueRelease(t_name);
        benchmark::DoNotOptimize(t_lines);
    }
    ReportPeak(state);
}
BENCHMARK(ReadLines)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

void WriteLines(benchmark::State &state)
{
    // The lines come from memory so that only the writing is measured.
    std::string t_line(54, 'x');
    TsStringRef t_text = nullptr;
    BENCH_CHECK(TsStringCreateWithCString((t_line + "\n").c_str(), t_text));
    // 104,857,600 / 55 gives 1,906,501 lines, 45 bytes short of kFileSize.
    size_t t_count = kFileSize / (t_line.size() + 1);
    for (auto _ : state)
    {
        TsExecContext ctxt;
        TsNameRef t_name = nullptr;
        BENCH_CHECK(TsNameCreateWithCString(s_scope.copy.c_str(), t_name));
        TsFilesExecOpenFile(ctxt, t_name, kTsFilesModeWrite, kTsFileEncodingTypeNative);
        // The index is looked up once, after the open, so that the search isn't part of the cost
        // of each line.
        int t_index = TsFilesFindFile(t_name);
        for (size_t i = 0; i < t_count; i++)
            BENCH_CHECK(TsFilesExecWriteToStream(ctxt, Tsfiles[t_index].ohandle, t_text, kTsFilesUnitCharacter, kTsFileEncodingTypeNative) == IO_NORMAL);
        TsFilesExecCloseFile(ctxt, t_name);
        TsValueRelease(t_name);
    }
    TsValueRelease(t_text);
    ReportPeak(state);
}
BENCHMARK(WriteLines)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

// The time includes starting the shell and the program. The callers register with UseRealTime
// because the work happens in a child process, which this process's own CPU time would miss.
void Command(benchmark::State &state, const std::string &p_command)
{
    for (auto _ : state)
        if (system(p_command.c_str()) != 0)
            state.SkipWithError(p_command.c_str());
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kFileSize));
}

void WcLines(benchmark::State &state)
{
    Command(state, "wc -l < '" + s_scope.source + "' > /dev/null");
}
BENCHMARK(WcLines)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

void Cat(benchmark::State &state)
{
    Command(state, "cat '" + s_scope.source + "' > '" + s_scope.copy + "'");
}
BENCHMARK(Cat)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

} // namespace
