// Shared helpers of the cryptography tests: byte strings in and out of
// native strings, and the openssl command-line tool run over temporary
// files as the independent implementation to compare with.

#ifndef TS_TESTS_NETWORK_SUPPORT_H
#define TS_TESTS_NETWORK_SUPPORT_H

#include <gtest/gtest.h>

#include "foundation/foundation.h"
#include "network/crypt.h"
#include "system/system.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>

namespace crypt_test
{

// Starts the foundation and the system object once (the library is loaded
// through the system's code modules).
inline void StartEngine()
{
    if (kTsEmptyString == nullptr)
    {
        ASSERT_TRUE(TsInitialize());
    }
    if (Tssystem == nullptr)
    {
        ASSERT_TRUE(TsS_init());
    }
}

// A new native string of the bytes of [p_bytes]; released by the caller.
// Null when memory runs out (the allocation-failure sweep makes it so).
inline TsStringRef Native(const std::string &p_bytes)
{
    TsStringRef t_string = nullptr;
    if (!TsStringCreateWithNativeChars(reinterpret_cast<const char_t *>(p_bytes.data()), uindex_t(p_bytes.size()), t_string))
        return nullptr;
    return t_string;
}

inline std::string Bytes(TsStringRef p_string)
{
    if (p_string == nullptr)
        return "<none>";
    uindex_t t_length = 0;
    const char_t *t_chars = TsStringGetNativeCharPtrAndLength(p_string, t_length);
    return std::string(reinterpret_cast<const char *>(t_chars), t_length);
}

inline std::string Hex(const std::string &p_bytes)
{
    static const char kDigits[] = "0123456789abcdef";
    std::string t_hex;
    for (unsigned char t_byte : p_bytes)
    {
        t_hex += kDigits[t_byte >> 4];
        t_hex += kDigits[t_byte & 15];
    }
    return t_hex;
}

inline std::string FromHex(const std::string &p_hex)
{
    std::string t_bytes;
    for (size_t i = 0; i + 1 < p_hex.size(); i += 2)
        t_bytes += char(std::stoi(p_hex.substr(i, 2), nullptr, 16));
    return t_bytes;
}

// A private folder for the tool's files, removed with the object.
class TempFolder
{
public:
    TempFolder()
    {
        char t_template[] = "/tmp/ts-crypt-XXXXXX";
        const char *t_made = mkdtemp(t_template);
        EXPECT_NE(t_made, nullptr);
        m_path = t_made != nullptr ? t_made : "/tmp";
    }
    ~TempFolder()
    {
        std::string t_command = "rm -rf '" + m_path + "'";
        (void)system(t_command.c_str());
    }
    std::string Path(const char *p_name) const { return m_path + "/" + p_name; }
    void Write(const char *p_name, const std::string &p_bytes) const
    {
        std::ofstream t_out(Path(p_name), std::ios::binary);
        t_out << p_bytes;
    }
    std::string Read(const char *p_name) const
    {
        std::ifstream t_in(Path(p_name), std::ios::binary);
        std::stringstream t_buffer;
        t_buffer << t_in.rdbuf();
        return t_buffer.str();
    }
    // Runs "openssl [p_arguments]" with the file "in" as input and gives
    // what it wrote to "out"; [r_ok] false when it failed.
    std::string Openssl(const std::string &p_arguments, const std::string &p_input, bool &r_ok) const
    {
        Write("in", p_input);
        std::remove(Path("out").c_str());
        std::string t_command = "openssl " + p_arguments + " -in '" + Path("in") + "' -out '" + Path("out") + "' 2>/dev/null";
        r_ok = system(t_command.c_str()) == 0;
        return Read("out");
    }
    // Runs a shell command; true when it succeeded.
    bool Run(const std::string &p_command) const { return system((p_command + " 2>/dev/null").c_str()) == 0; }

private:
    std::string m_path;
};

} // namespace crypt_test

#endif
