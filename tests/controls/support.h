// Helpers of the controls' tests: the libraries and the message names
// started once, and short-lived strings made from C text.

#ifndef TS_TESTS_CONTROLS_SUPPORT_H
#define TS_TESTS_CONTROLS_SUPPORT_H

#include "objects/names.h"
#include "tests/objects/support.h"

#include <gtest/gtest.h>

namespace controls_test
{

class ControlsTest : public objects_test::ObjectsTest
{
protected:
    void SetUp() override
    {
        ObjectsTest::SetUp();
        static bool s_names = false;
        if (!s_names)
        {
            TsU_initialize_names();
            s_names = true;
        }
    }
};

// A string of [p_text] for the length of the expression that makes it.
struct Str
{
    TsStringRef ref = nullptr;
    explicit Str(const char *p_text) { EXPECT_TRUE(TsStringCreateWithCString(p_text, ref)); }
    ~Str()
    {
        if (ref != nullptr)
            TsValueRelease(ref);
    }
    Str(const Str &) = delete;
    Str &operator=(const Str &) = delete;
    operator TsStringRef() const { return ref; }
};

} // namespace controls_test

#endif
