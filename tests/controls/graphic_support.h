// Helpers of the graphic and gradient tests: the libraries started with the
// globals cleared and fresh error lists, records written to and read from
// memory, and properties set and read as a script gives them, as text.

#ifndef TS_TESTS_CONTROLS_GRAPHIC_SUPPORT_H
#define TS_TESTS_CONTROLS_GRAPHIC_SUPPORT_H

#include "controls/graphic.h"
#include "objects/object_globals.h"
#include "startup/clear_globals.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace controls_test
{

typedef std::vector<uint8_t> Bytes;

class GraphicTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ts_test::StartFoundation();
        if (Tssystem == nullptr)
        {
            ASSERT_TRUE(TsS_init());
        }
        X_clear_globals();
        Tseerror = new TsError;
        Tsperror = new TsError;
    }
    void TearDown() override
    {
        delete Tseerror;
        delete Tsperror;
        X_clear_globals();
    }
};

inline TsStringRef String(const std::string &p_text)
{
    TsStringRef t_string = nullptr;
    EXPECT_TRUE(TsStringCreateWithNativeChars(reinterpret_cast<const char_t *>(p_text.data()), p_text.size(), t_string));
    return t_string;
}

inline TsNameRef Name(const std::string &p_text)
{
    TsNameRef t_name = nullptr;
    EXPECT_TRUE(TsNameCreateWithCString(p_text.c_str(), t_name));
    return t_name;
}

// What [p_control] writes as its record, tag first.
inline Bytes Save(TsControl &p_control)
{
    TsSystemFileHandle *t_out = TsS_fakeopenwrite();
    EXPECT_NE(t_out, nullptr);
    EXPECT_EQ(p_control.save(t_out, 0, false), IO_NORMAL);
    void *t_buffer = nullptr;
    size_t t_length = 0;
    EXPECT_TRUE(t_out->TakeBuffer(t_buffer, t_length));
    Bytes t_bytes(static_cast<uint8_t *>(t_buffer), static_cast<uint8_t *>(t_buffer) + t_length);
    TsMemoryDeallocate(t_buffer);
    TsS_close(t_out);
    return t_bytes;
}

// Reads [p_bytes] (tag first) into [x_control] as a file of [p_version];
// another record's tag follows, as in a file, so that the property sets
// end. [r_end] gets where reading stopped.
inline IO_stat Load(TsControl &x_control, const Bytes &p_bytes, uint32_t p_version, int64_t *r_end = nullptr)
{
    EXPECT_FALSE(p_bytes.empty());
    Bytes t_file(p_bytes);
    t_file.push_back(2);
    TsSystemFileHandle *t_in = TsS_fakeopen(t_file.data() + 1, uint32_t(t_file.size() - 1));
    IO_stat t_stat = x_control.load(t_in, p_version);
    if (r_end != nullptr)
        *r_end = TsS_tell(t_in) + 1;
    TsS_close(t_in);
    return t_stat;
}

inline void PutU16(Bytes &x_bytes, uint16_t p_value)
{
    x_bytes.push_back(uint8_t(p_value >> 8));
    x_bytes.push_back(uint8_t(p_value));
}

inline void PutU32(Bytes &x_bytes, uint32_t p_value)
{
    PutU16(x_bytes, uint16_t(p_value >> 16));
    PutU16(x_bytes, uint16_t(p_value));
}

// Sets property [p_which] (keyed by [p_key] when not empty) from text;
// false when the set fails.
inline bool SetText(TsObject &p_object, uint32_t p_which, const std::string &p_text, const std::string &p_key = "",
                    bool p_effective = false)
{
    TsExecContext t_ctxt;
    TsExecValue t_value = {};
    t_value.stringref_value = String(p_text);
    t_value.type = kTsExecValueTypeStringRef;
    TsNameRef t_key = p_key.empty() ? nullptr : Name(p_key);
    bool t_ok = p_object.setprop(t_ctxt, 0, p_which, t_key, p_effective, t_value) && !t_ctxt.HasError();
    if (t_key != nullptr)
        TsValueRelease(t_key);
    return t_ok;
}

// The property as text; "(fails)" when reading fails.
inline std::string GetText(TsObject &p_object, uint32_t p_which, const std::string &p_key = "", bool p_effective = false)
{
    TsExecContext t_ctxt;
    TsExecValue t_value = {};
    TsNameRef t_key = p_key.empty() ? nullptr : Name(p_key);
    bool t_ok = p_object.getprop(t_ctxt, 0, p_which, t_key, p_effective, t_value);
    if (t_key != nullptr)
        TsValueRelease(t_key);
    if (!t_ok)
        return "(fails)";
    TsStringRef t_text = nullptr;
    TsExecTypeConvertAndReleaseAlways(t_ctxt, t_value.type, &t_value, kTsExecValueTypeStringRef, &t_text);
    if (t_ctxt.HasError() || t_text == nullptr)
        return "(no text)";
    std::string t_result = ts_test::Text(t_text);
    TsValueRelease(t_text);
    return t_result;
}

// The codes of the execution errors added so far, then the list emptied.
inline std::string TakeErrors()
{
    std::string t_text = ts_test::ErrorText(*Tseerror);
    Tseerror->clear();
    return t_text;
}

} // namespace controls_test

#endif
