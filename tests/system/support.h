// Helpers shared by the system tests: strings from and to UTF-8, and a
// temporary folder that is removed with everything in it.

#ifndef TS_TESTS_SYSTEM_SUPPORT_H
#define TS_TESTS_SYSTEM_SUPPORT_H

#include "system/system.h"
#include "tests/support/test_support.h"

#include <string>

TsStringRef MakeString(const std::string &p_text);
std::string ToStd(TsStringRef p_string);

// A fresh folder under the system's temporary folder (its real path, links
// resolved), removed by the destructor.
class TempFolder
{
public:
    TempFolder();
    ~TempFolder();
    const std::string &Path() const { return m_path; }
    // Writes [p_bytes] to the file [p_name] in the folder; gives its path.
    std::string WriteFile(const std::string &p_name, const std::string &p_bytes) const;

private:
    std::string m_path;
};

std::string ReadWholeFile(const std::string &p_path);

#endif
