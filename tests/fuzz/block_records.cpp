// Fuzz target: the block record reader (tags 13 and 27). The first byte
// picks the file version (7000, 5500, 2700, 2000, 1400 or 1300); the rest
// is a run of block records, each opened by its tag byte, read until one
// fails or the input ends. Every block that loads is copied, compared with
// its copy, exported to a character style and imported into a fresh block;
// in the versions the engine writes (2700, 5500, 7000) it is written, read
// back and written again, and both writings must be the same bytes.
//
// Seeds: with TS_FUZZ_WRITE_SEEDS set to a folder, the first run writes
// blocks with every optional attribute in each written version.

#include "fuzz_support.h"

#include "objects/logical_font_table.h"
#include "objects/object_globals.h"
#include "objects/stack_file_io.h"
#include "script/exec_context.h"
#include "text/block.h"

#include <csignal>
#include <cstdio>
#include <string>
#include <vector>

namespace
{

const uint8_t *s_input = nullptr;
size_t s_input_size = 0;

[[noreturn]] void Fail(int p_line)
{
    fprintf(stderr, "block_records: check at line %d failed\n", p_line);
    FILE *t_file = fopen("block_records-failure", "wb");
    if (t_file != nullptr)
    {
        fwrite(s_input, 1, s_input_size, t_file);
        fclose(t_file);
    }
    signal(SIGABRT, SIG_DFL);
    abort();
}

const uint32_t kVersions[] = {7000, 5500, 2700, 2000, 1400, 1300};

typedef std::vector<uint8_t> Bytes;

bool Written(uint32_t p_version)
{
    return p_version == 7000 || p_version == 5500 || p_version == 2700;
}

// What the paragraph reader does with the positions of format 7000.
void Halve(TsBlock &x_block, uint32_t p_version)
{
    if (p_version >= 7000)
        x_block.SetRange(x_block.GetOffset() / 2, x_block.GetLength() / 2);
}

Bytes Save(TsBlock &p_block, uint32_t p_version)
{
    Tsstackfileversion = p_version;
    TsSystemFileHandle *t_out = TsS_fakeopenwrite();
    if (p_block.save(t_out, 0) != IO_NORMAL)
        Fail(__LINE__);
    const uint8_t *t_data = static_cast<const uint8_t *>(t_out->GetFilePointer());
    Bytes t_bytes(t_data, t_data + TsS_fsize(t_out));
    TsS_close(t_out);
    Tsstackfileversion = 7000;
    return t_bytes;
}

// Reads one record of [p_bytes] (tag included) into [x_block].
IO_stat Load(TsBlock &x_block, const Bytes &p_bytes, uint32_t p_version)
{
    TsSystemFileHandle *t_in = TsS_fakeopen(p_bytes.data(), uint32_t(p_bytes.size()));
    uint8_t t_tag = 0;
    IO_stat t_stat = IO_read_uint1(t_tag, t_in);
    if (t_stat == IO_NORMAL)
        t_stat = x_block.load(t_in, p_version, t_tag == kTsBlockTagExtended);
    if (t_stat == IO_NORMAL && TsS_tell(t_in) != int64_t(p_bytes.size()))
        Fail(__LINE__);
    TsS_close(t_in);
    return t_stat;
}

void Check(TsBlock &p_block, uint32_t p_version)
{
    TsBlock t_copy(p_block);
    // Only an image block differs from its own copy.
    if (t_copy.sameatts(&p_block, false) != (p_block.getimagesource() == nullptr))
        Fail(__LINE__);
    TsFieldCharacterStyle t_style = {};
    p_block.exportattrs(t_style);
    TsBlock t_imported;
    t_imported.importattrs(t_style);
    (void)p_block.getmetadata();
    (void)p_block.measureattrs();
    if (!Written(p_version))
        return;
    Bytes t_first = Save(p_block, p_version);
    TsBlock t_again;
    if (Load(t_again, t_first, p_version) != IO_NORMAL)
        Fail(__LINE__);
    Halve(t_again, p_version);
    if (Save(t_again, p_version) != t_first)
        Fail(__LINE__);
}

void WriteSeeds(const char *p_folder)
{
    int t_index = 0;
    for (uint32_t t_version : {7000u, 5500u, 2700u})
    {
        TsBlock t_block;
        TsExecContext t_ctxt;
        TsColor t_color = {};
        t_color.red = 0xFFFF;
        t_block.setcolor(&t_color);
        t_block.setbackcolor(&t_color);
        t_block.setshift(-2);
        TsStringRef t_string = nullptr;
        if (!TsStringCreateWithCString("http://link", t_string))
            abort();
        t_block.SetLinktext(t_ctxt, t_string);
        t_block.SetImageSource(t_ctxt, t_string);
        t_block.SetMetadata(t_ctxt, t_string);
        TsValueRelease(t_string);
        uint32_t t_size = 18;
        t_block.SetTextSize(t_ctxt, &t_size);
        t_block.SetRange(2, 7);
        Bytes t_bytes = Save(t_block, t_version);
        t_bytes.insert(t_bytes.begin(), uint8_t(t_version == 7000 ? 0 : t_version == 5500 ? 1 : 2));
        std::string t_path = std::string(p_folder) + "/block-" + std::to_string(t_index++);
        FILE *t_file = fopen(t_path.c_str(), "wb");
        if (t_file != nullptr)
        {
            fwrite(t_bytes.data(), 1, t_bytes.size(), t_file);
            fclose(t_file);
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *p_data, size_t p_size)
{
    static bool s_started = false;
    if (!s_started)
    {
        fuzz_support::Start();
        if (!TsLogicalFontTableInitialize())
            abort();
        s_started = true;
        const char *t_seeds = getenv("TS_FUZZ_WRITE_SEEDS");
        if (t_seeds != nullptr)
            WriteSeeds(t_seeds);
    }
    if (p_size < 1)
        return 0;
    s_input = p_data;
    s_input_size = p_size;
    uint32_t t_version = kVersions[p_data[0] % (sizeof(kVersions) / sizeof(kVersions[0]))];

    // Two entries for font indices to name.
    TsLogicalFontTableFinish();
    TsLogicalFontTableLookupEntry(TsNAME("Times"), 0x57, 14, true, true);
    TsLogicalFontTableLookupEntry(TsNAME("Courier"), 0x55, 9, true, true);

    TsSystemFileHandle *t_in = TsS_fakeopen(p_data + 1, uint32_t(p_size - 1));
    for (int t_count = 0; t_count < 64; t_count++)
    {
        int64_t t_start = TsS_tell(t_in);
        uint8_t t_tag;
        if (IO_read_uint1(t_tag, t_in) != IO_NORMAL)
            break;
        TsBlock t_block;
        if (t_block.load(t_in, t_version, t_tag == kTsBlockTagExtended) != IO_NORMAL)
            break;
        // The reader never reads past what it was given.
        if (TsS_tell(t_in) > int64_t(p_size - 1) || TsS_tell(t_in) <= t_start)
            Fail(__LINE__);
        Halve(t_block, t_version);
        Check(t_block, t_version);
    }
    TsS_close(t_in);
    TsLogicalFontTableFinish();
    fuzz_support::Reset();
    return 0;
}
