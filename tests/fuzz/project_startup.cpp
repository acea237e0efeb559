// Fuzz target: the engine's start-up over a project. Bit 0 of the first
// byte set: the rest is the executable file in which the project section is
// looked for (an ELF file, its section table and names), written to a
// temporary file. Clear: the rest is a capsule given to the dispatcher's
// start-up, whose callback checks the prologue, the digest and the
// epilogue and reads the main stack; with bit 1 set the rest is taken as
// decompressed sections and packed here (raw deflate, padded, with the four
// held-back bytes) so that the section callback sees the fuzzer's bytes.

#include "fuzz_support.h"

#include "objects/names.h"
#include "startup/dispatch.h"
#include "startup/project.h"

#include <unistd.h>
#include <zlib.h>

#include <cstdio>
#include <string>
#include <vector>

namespace
{

std::vector<uint8_t> Pack(const uint8_t *p_data, size_t p_size)
{
    std::vector<uint8_t> t_out(compressBound(uLong(p_size)) + 16);
    z_stream t_zip{};
    deflateInit2(&t_zip, 6, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY);
    t_zip.next_in = const_cast<uint8_t *>(p_data);
    t_zip.avail_in = uInt(p_size);
    t_zip.next_out = t_out.data();
    t_zip.avail_out = uInt(t_out.size());
    deflate(&t_zip, Z_FINISH);
    t_out.resize(t_zip.total_out);
    deflateEnd(&t_zip);
    while (t_out.size() % 4 != 0)
        t_out.push_back(0);
    t_out.insert(t_out.end(), 4, 0);
    return t_out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *p_data, size_t p_size)
{
    if (Tsdispatcher == nullptr)
    {
        fuzz_support::Start();
        // The message names ("startUp" and the rest), as X_init makes them.
        TsU_initialize_names();
        Tsdispatcher = new TsDispatch;
    }
    fuzz_support::Reset();
    fuzz_support::s_screen->reset(2000);
    if (p_size == 0 || p_size > (1u << 24))
        return 0;
    uint8_t t_mode = p_data[0];
    p_data++, p_size--;
    if ((t_mode & 1) != 0)
    {
        static std::string s_path = "/tmp/fuzz_project_" + std::to_string(getpid());
        FILE *t_file = fopen(s_path.c_str(), "wb");
        if (t_file == nullptr)
            return 0;
        fwrite(p_data, 1, p_size, t_file);
        fclose(t_file);
        TsStringRef t_native = nullptr;
        if (!TsStringCreateWithCString(s_path.c_str(), t_native))
            abort();
        TsProject t_project;
        if (TsProjectLocate(t_native, t_project) && !t_project.side_file && t_project.length > 0)
            Tsdispatcher->startupfrom(t_project.data, t_project.length, nullptr);
        TsProjectRelease(t_project);
        TsValueRelease(t_native);
    }
    else if ((t_mode & 2) != 0)
    {
        std::vector<uint8_t> t_packed = Pack(p_data, p_size);
        Tsdispatcher->startupfrom(t_packed.data(), uint32_t(t_packed.size()), nullptr);
    }
    else
        Tsdispatcher->startupfrom(p_data, uint32_t(p_size), nullptr);
    while (Tsdispatcher->gethome() != nullptr)
        Tsdispatcher->destroystack(Tsdispatcher->gethome(), true);
    Tsdefaultstackptr = nullptr;
    Tsstaticdefaultstackptr = nullptr;
    TsObjectFreeDeleted();
    return 0;
}
