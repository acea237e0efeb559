// The project locator: reads the section table of the engine's own ELF file
// (64-bit, little-endian) to find the "__PROJECT" section. Every offset and
// count read from the file is checked against the file's size before use.

#include "startup/project.h"

#include "system/system.h"

#include <cstring>

namespace
{

constexpr uint32_t kElfHeaderSize = 64;
constexpr uint32_t kElfSectionHeaderSize = 64;
constexpr uint16_t kElfExtendedIndex = 0xffff; // the string table index lives in section 0
constexpr uint32_t kElfSectionTypeNoBits = 8;  // a section with no bytes in the file
const char kProjectSectionName[] = "__PROJECT";

uint16_t ElfU16(const uint8_t *p_bytes)
{
    return uint16_t(p_bytes[0] | (p_bytes[1] << 8));
}

uint32_t ElfU32(const uint8_t *p_bytes)
{
    return uint32_t(p_bytes[0]) | (uint32_t(p_bytes[1]) << 8) | (uint32_t(p_bytes[2]) << 16) |
           (uint32_t(p_bytes[3]) << 24);
}

uint64_t ElfU64(const uint8_t *p_bytes)
{
    return uint64_t(ElfU32(p_bytes)) | (uint64_t(ElfU32(p_bytes + 4)) << 32);
}

// Reads exactly [p_length] bytes at [p_offset] of a file of [p_size] bytes.
bool ElfReadAt(TsSystemFileHandle *p_file, uint64_t p_size, uint64_t p_offset, void *p_buffer, uint64_t p_length)
{
    if (p_offset > p_size || p_length > p_size - p_offset || p_length > UINT32_MAX)
        return false;
    if (TsS_seek_set(p_file, int64_t(p_offset)) != IO_NORMAL)
        return false;
    uint32_t t_count = 0;
    return p_length == 0 || TsS_readall(p_buffer, uint32_t(p_length), p_file, t_count) == IO_NORMAL;
}

struct ElfSection
{
    uint32_t name;
    uint32_t type;
    uint64_t offset;
    uint64_t size;
    uint32_t link;
};

// Section tables and name tables up to this size are read whole, in one read
// each (an engine's are a few KB); larger ones piece by piece.
constexpr uint64_t kElfWholeReadLimit = uint64_t(1) << 20;

// A table read whole into memory, or nothing (then read piece by piece).
struct ElfBlock
{
    uint8_t *bytes = nullptr;
    ~ElfBlock() { TsMemoryDeallocate(bytes); }
};

// Reads [p_length] bytes at [p_offset] whole into [r_block] when they are few
// enough; false only when a read fails.
bool ElfReadWhole(TsSystemFileHandle *p_file, uint64_t p_size, uint64_t p_offset, uint64_t p_length,
                  ElfBlock &r_block)
{
    if (p_length == 0 || p_length > kElfWholeReadLimit)
        return true;
    void *t_block = nullptr;
    if (!TsMemoryAllocate(size_t(p_length), t_block))
        return true;
    r_block.bytes = static_cast<uint8_t *>(t_block);
    return ElfReadAt(p_file, p_size, p_offset, r_block.bytes, p_length);
}

bool ElfReadSection(TsSystemFileHandle *p_file, uint64_t p_size, uint64_t p_table, uint64_t p_index,
                    ElfSection &r_section, const uint8_t *p_headers = nullptr)
{
    uint8_t t_header[kElfSectionHeaderSize];
    if (p_headers != nullptr)
        memcpy(t_header, p_headers + p_index * kElfSectionHeaderSize, sizeof(t_header));
    else if (p_index > (p_size / kElfSectionHeaderSize) ||
             !ElfReadAt(p_file, p_size, p_table + p_index * kElfSectionHeaderSize, t_header, sizeof(t_header)))
        return false;
    r_section.name = ElfU32(t_header + 0);
    r_section.type = ElfU32(t_header + 4);
    r_section.offset = ElfU64(t_header + 24);
    r_section.size = ElfU64(t_header + 32);
    r_section.link = ElfU32(t_header + 40);
    return true;
}

// Finds the project section; [r_found] false when the file has none.
bool ElfFindProject(TsSystemFileHandle *p_file, uint64_t p_size, bool &r_found, ElfSection &r_section)
{
    r_found = false;
    uint8_t t_header[kElfHeaderSize];
    if (!ElfReadAt(p_file, p_size, 0, t_header, sizeof(t_header)))
        return false;
    // "\x7f" "ELF", 64-bit class (2), little-endian data (1).
    if (memcmp(t_header, "\x7f" "ELF", 4) != 0 || t_header[4] != 2 || t_header[5] != 1)
        return false;
    uint64_t t_table = ElfU64(t_header + 40);
    uint16_t t_entry_size = ElfU16(t_header + 58);
    uint64_t t_count = ElfU16(t_header + 60);
    uint32_t t_names_index = ElfU16(t_header + 62);
    if (t_table == 0)
        return true;
    if (t_entry_size != kElfSectionHeaderSize)
        return false;
    // Tables of 65,280 sections or more keep their count and string table
    // index in section 0.
    if (t_count == 0 || t_names_index == kElfExtendedIndex)
    {
        ElfSection t_zero;
        if (!ElfReadSection(p_file, p_size, t_table, 0, t_zero))
            return false;
        if (t_count == 0)
            t_count = t_zero.size;
        if (t_names_index == kElfExtendedIndex)
            t_names_index = t_zero.link;
    }
    if (t_table > p_size || t_count > (p_size - t_table) / kElfSectionHeaderSize || t_names_index >= t_count)
        return false;

    // The table lies inside the file (checked above): read whole, it answers
    // every header as the reads one by one would.
    ElfBlock t_headers;
    if (!ElfReadWhole(p_file, p_size, t_table, t_count * kElfSectionHeaderSize, t_headers))
        return false;
    ElfSection t_names;
    if (!ElfReadSection(p_file, p_size, t_table, t_names_index, t_names, t_headers.bytes))
        return false;
    if (t_names.type == kElfSectionTypeNoBits || t_names.offset > p_size || t_names.size > p_size - t_names.offset)
        return false;
    ElfBlock t_name_table;
    if (!ElfReadWhole(p_file, p_size, t_names.offset, t_names.size, t_name_table))
        return false;

    for (uint64_t i = 1; i < t_count; i++)
    {
        ElfSection t_section;
        if (!ElfReadSection(p_file, p_size, t_table, i, t_section, t_headers.bytes))
            return false;
        // The name, terminating zero included, must lie inside the string table.
        if (t_section.name >= t_names.size || t_names.size - t_section.name < sizeof(kProjectSectionName))
            continue;
        char t_name[sizeof(kProjectSectionName)];
        if (t_name_table.bytes != nullptr)
            memcpy(t_name, t_name_table.bytes + t_section.name, sizeof(t_name));
        else if (!ElfReadAt(p_file, p_size, t_names.offset + t_section.name, t_name, sizeof(t_name)))
            return false;
        if (memcmp(t_name, kProjectSectionName, sizeof(t_name)) != 0)
            continue;
        if (t_section.type == kElfSectionTypeNoBits || t_section.offset > p_size ||
            t_section.size > p_size - t_section.offset)
            return false;
        r_found = true;
        r_section = t_section;
        return true;
    }
    return true;
}

} // namespace

bool TsProjectLocate(TsStringRef p_native_path, TsProject &r_project)
{
    r_project = TsProject{nullptr, nullptr, 0, false, nullptr};
    r_project.fault = "the engine's own file cannot be opened";
    if (Tssystem == nullptr)
        return false;
    TsSystemFileHandle *t_file = Tssystem->OpenFile(p_native_path, kTsOpenModeRead, false);
    if (t_file == nullptr)
        return false;
    int64_t t_size = TsS_fsize(t_file);
    bool t_found = false;
    ElfSection t_section{};
    bool t_ok = t_size > 0 && ElfFindProject(t_file, uint64_t(t_size), t_found, t_section);
    const char *t_fault = t_ok ? nullptr : "the engine's own file is not an ELF file with a sound section table";
    if (t_ok && !t_found)
        r_project.side_file = true;
    else if (t_ok)
    {
        // The length word and at least the sixteen bytes it must exceed.
        uint8_t t_word[4];
        t_ok = t_section.size >= 4 && ElfReadAt(t_file, uint64_t(t_size), t_section.offset, t_word, 4);
        uint32_t t_length = t_ok ? ElfU32(t_word) : 0;
        t_ok = t_ok && t_length > 16;
        if (!t_ok)
            t_fault = "the project section is too short (its length word must be more than 16)";
        if (t_ok && (t_length & 0x80000000u) != 0)
            r_project.side_file = true;
        else if (t_ok)
        {
            void *t_block = nullptr;
            t_ok = t_length <= t_section.size;
            if (!t_ok)
                t_fault = "the project section is cut short (its length word claims more than the section holds)";
            else if (!(t_ok = TsMemoryAllocate(t_length, t_block)))
                t_fault = "out of memory";
            if (t_ok)
            {
                r_project.block = static_cast<uint8_t *>(t_block);
                t_ok = ElfReadAt(t_file, uint64_t(t_size), t_section.offset, r_project.block, t_length);
                if (!t_ok)
                    t_fault = "the project section cannot be read";
                r_project.data = r_project.block + 4;
                r_project.length = t_length - 4;
            }
        }
    }
    TsS_close(t_file);
    if (!t_ok)
        TsProjectRelease(r_project);
    r_project.fault = t_ok ? nullptr : t_fault;
    return t_ok;
}

void TsProjectRelease(TsProject &x_project)
{
    TsMemoryDeallocate(x_project.block);
    x_project = TsProject{nullptr, nullptr, 0, false, nullptr};
}

bool TsProjectIsPresent(TsStringRef p_native_path, TsStringRef p_native_side_file)
{
    TsProject t_project;
    if (!TsProjectLocate(p_native_path, t_project))
        return true;
    bool t_side = t_project.side_file;
    TsProjectRelease(t_project);
    return !t_side || (Tssystem != nullptr && Tssystem->FileExists(p_native_side_file));
}
