// Starts the foundation library and the system object once for the test
// program, as start-up does: the engine path from /proc/self/exe, then
// TsS_init. A proxy is put into the environment first, to be read back.

#include "support.h"
#include "startup/startup.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <ftw.h>
#include <unistd.h>
#include <vector>

TsStringRef MakeString(const std::string &p_text)
{
    std::vector<unichar_t> t_units(p_text.size() + 1);
    uindex_t t_count = TsUnicodeCharsMapFromUTF8(p_text.data(), uindex_t(p_text.size()), t_units.data(), uindex_t(t_units.size()));
    TsStringRef t_string = nullptr;
    EXPECT_TRUE(TsStringCreateWithChars(t_units.data(), t_count, t_string));
    return t_string;
}

std::string ToStd(TsStringRef p_string)
{
    if (p_string == nullptr)
        return "<null>";
    uindex_t t_length = TsStringGetLength(p_string);
    std::vector<unichar_t> t_units(t_length + 1);
    TsStringGetChars(p_string, TsRangeMake(0, t_length), t_units.data());
    uindex_t t_size = t_length == 0 ? 0 : TsUnicodeCharsMapToUTF8(t_units.data(), t_length, nullptr, 0);
    std::string t_text(t_size, '\0');
    if (t_size != 0)
        TsUnicodeCharsMapToUTF8(t_units.data(), t_length, &t_text[0], t_size);
    return t_text;
}

TempFolder::TempFolder()
{
    const char *t_base = getenv("TMPDIR");
    std::string t_template = std::string(t_base != nullptr && t_base[0] == '/' ? t_base : "/tmp") + "/ts-system-XXXXXX";
    std::vector<char> t_buffer(t_template.begin(), t_template.end());
    t_buffer.push_back('\0');
    EXPECT_NE(mkdtemp(t_buffer.data()), nullptr);
    char t_real[PATH_MAX];
    EXPECT_NE(realpath(t_buffer.data(), t_real), nullptr);
    m_path = t_real;
}

static int RemoveEntry(const char *p_path, const struct stat *, int, struct FTW *)
{
    return remove(p_path);
}

TempFolder::~TempFolder()
{
    nftw(m_path.c_str(), RemoveEntry, 16, FTW_DEPTH | FTW_PHYS);
}

std::string TempFolder::WriteFile(const std::string &p_name, const std::string &p_bytes) const
{
    std::string t_path = m_path + "/" + p_name;
    FILE *t_file = fopen(t_path.c_str(), "wb");
    EXPECT_NE(t_file, nullptr);
    if (t_file != nullptr)
    {
        fwrite(p_bytes.data(), 1, p_bytes.size(), t_file);
        fclose(t_file);
    }
    return t_path;
}

std::string ReadWholeFile(const std::string &p_path)
{
    std::string t_text;
    FILE *t_file = fopen(p_path.c_str(), "rb");
    if (t_file == nullptr)
        return "<missing>";
    char t_chunk[4096];
    size_t t_read;
    while ((t_read = fread(t_chunk, 1, sizeof(t_chunk), t_file)) > 0)
        t_text.append(t_chunk, t_read);
    fclose(t_file);
    return t_text;
}

namespace
{
class SystemEnvironment : public ::testing::Environment
{
public:
    void SetUp() override
    {
        ASSERT_TRUE(TsInitialize());
        char t_path[PATH_MAX];
        ssize_t t_length = readlink("/proc/self/exe", t_path, sizeof(t_path) - 1);
        ASSERT_GT(t_length, 0);
        Tscmd = MakeString(std::string(t_path, size_t(t_length)));
        setenv("http_proxy", "http://user:secret@proxy.example:3128/path", 1);
        ASSERT_TRUE(TsS_init());
    }
};

const ::testing::Environment *const s_environment =
    ::testing::AddGlobalTestEnvironment(new SystemEnvironment);
} // namespace
