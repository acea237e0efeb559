// What the Filters tests share: bytes to and from hex, and the rows of a
// tab-separated data table under tests/data.

#pragma once

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace exec_test
{

inline std::string Hex(const std::string &p_bytes)
{
    static const char kDigits[] = "0123456789abcdef";
    std::string t_hex;
    for (unsigned char c : p_bytes)
    {
        t_hex += kDigits[c >> 4];
        t_hex += kDigits[c & 15];
    }
    return t_hex;
}

inline std::string Unhex(const std::string &p_hex)
{
    std::string t_bytes;
    for (size_t i = 0; i + 1 < p_hex.size(); i += 2)
        t_bytes += char(std::stoi(p_hex.substr(i, 2), nullptr, 16));
    return t_bytes;
}

// The fields of each line of the table [p_name]; a line ending in a tab
// has an empty last field.
inline std::vector<std::vector<std::string>> ReadTable(const std::string &p_name)
{
    std::ifstream t_file(std::string(TS_TEST_DATA_DIR) + "/" + p_name);
    EXPECT_TRUE(t_file.good()) << p_name;
    std::vector<std::vector<std::string>> t_rows;
    std::string t_line;
    while (std::getline(t_file, t_line))
    {
        std::vector<std::string> t_fields;
        std::stringstream t_stream(t_line);
        std::string t_field;
        while (std::getline(t_stream, t_field, '\t'))
            t_fields.push_back(t_field);
        if (!t_line.empty() && t_line.back() == '\t')
            t_fields.push_back("");
        t_rows.push_back(t_fields);
    }
    return t_rows;
}

} // namespace exec_test
