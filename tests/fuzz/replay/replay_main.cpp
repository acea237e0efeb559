// The fuzz targets as one plain program, so that the ordinary build and its
// test suite run each target over its seeds without libFuzzer:
//     fuzz_replay TARGET [--write-seeds FOLDER] FILE_OR_FOLDER...
// Each target is compiled with its entry point renamed (fuzz_targets.h,
// written by CMake, lists them). The target first runs once on no bytes, as
// a fuzzer's first run does; with --write-seeds that run writes the target's
// own seeds into FOLDER, which is then replayed with the other inputs. A
// target that aborts or fails a sanitizer check ends the program, and the
// test with it.

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <string>
#include <sys/stat.h>
#include <vector>

#include "fuzz_targets.h"

namespace
{

// Regular files under [p_path] (itself when it is a file), folders sorted
// by name so that every run replays in one order.
void ReplayListFiles(const std::string &p_path, std::vector<std::string> &x_files)
{
    struct stat t_stat;
    if (stat(p_path.c_str(), &t_stat) != 0)
    {
        fprintf(stderr, "fuzz_replay: no such input %s\n", p_path.c_str());
        exit(2);
    }
    if (!S_ISDIR(t_stat.st_mode))
    {
        x_files.push_back(p_path);
        return;
    }
    DIR *t_dir = opendir(p_path.c_str());
    if (t_dir == nullptr)
        exit(2);
    std::vector<std::string> t_names;
    while (dirent *t_entry = readdir(t_dir))
        if (t_entry->d_name[0] != '.')
            t_names.push_back(t_entry->d_name);
    closedir(t_dir);
    std::sort(t_names.begin(), t_names.end());
    for (const std::string &t_name : t_names)
        ReplayListFiles(p_path + "/" + t_name, x_files);
}

bool ReplayReadFile(const std::string &p_path, std::vector<uint8_t> &r_bytes)
{
    FILE *t_file = fopen(p_path.c_str(), "rb");
    if (t_file == nullptr)
        return false;
    uint8_t t_buffer[65536];
    size_t t_count;
    while ((t_count = fread(t_buffer, 1, sizeof t_buffer, t_file)) != 0)
        r_bytes.insert(r_bytes.end(), t_buffer, t_buffer + t_count);
    bool t_ok = ferror(t_file) == 0;
    fclose(t_file);
    return t_ok;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc < 2)
    {
        fprintf(stderr, "usage: fuzz_replay TARGET [--write-seeds FOLDER] FILE_OR_FOLDER...\n");
        return 2;
    }
    const FuzzReplayTarget *t_target = nullptr;
    for (const FuzzReplayTarget &t_entry : kFuzzReplayTargets)
        if (strcmp(t_entry.name, argv[1]) == 0)
            t_target = &t_entry;
    if (t_target == nullptr)
    {
        fprintf(stderr, "fuzz_replay: no target %s\n", argv[1]);
        return 2;
    }
    std::vector<std::string> t_inputs;
    for (int i = 2; i < argc; i++)
    {
        if (strcmp(argv[i], "--write-seeds") == 0 && i + 1 < argc)
        {
            // The targets that make their own seeds do it on their first run.
            std::string t_folder = argv[i + 1];
            for (size_t t_slash = t_folder.find('/', 1); t_slash != std::string::npos;
                 t_slash = t_folder.find('/', t_slash + 1))
                mkdir(t_folder.substr(0, t_slash).c_str(), 0700);
            mkdir(t_folder.c_str(), 0700);
            setenv("TS_FUZZ_WRITE_SEEDS", argv[i + 1], 1);
            t_inputs.push_back(argv[++i]);
            continue;
        }
        t_inputs.push_back(argv[i]);
    }

    static const uint8_t s_nothing[1] = {0};
    t_target->run(s_nothing, 0);
    unsetenv("TS_FUZZ_WRITE_SEEDS");

    std::vector<std::string> t_files;
    for (const std::string &t_input : t_inputs)
        ReplayListFiles(t_input, t_files);
    size_t t_count = 1;
    for (const std::string &t_path : t_files)
    {
        std::vector<uint8_t> t_bytes;
        if (!ReplayReadFile(t_path, t_bytes))
        {
            fprintf(stderr, "fuzz_replay: cannot read %s\n", t_path.c_str());
            return 2;
        }
        // An exact-size copy, so that a read past the end is seen.
        uint8_t *t_copy = static_cast<uint8_t *>(malloc(t_bytes.empty() ? 1 : t_bytes.size()));
        if (!t_bytes.empty())
            memcpy(t_copy, t_bytes.data(), t_bytes.size());
        t_target->run(t_copy, t_bytes.size());
        free(t_copy);
        t_count++;
    }
    printf("%s: %zu inputs replayed\n", t_target->name, t_count);
    return 0;
}
