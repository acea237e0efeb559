// Helpers of the object-layer tests: the libraries started once, memory
// handles over byte vectors, and the bytes a writing handle collected.

#ifndef TS_TESTS_OBJECTS_SUPPORT_H
#define TS_TESTS_OBJECTS_SUPPORT_H

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/foundation.h"
#include "startup/clear_globals.h"
#include "system/system.h"
#include "tests/support/test_support.h"

namespace objects_test
{

typedef std::vector<uint8_t> Bytes;

class ObjectsTest : public ::testing::Test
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
    }
    void TearDown() override
    {
        for (TsSystemFileHandle *t_handle : m_handles)
            TsS_close(t_handle);
        X_clear_globals();
    }

    // A read-only handle over a copy of [p_bytes] kept for the test.
    TsSystemFileHandle *Reader(const Bytes &p_bytes)
    {
        m_blocks.push_back(p_bytes);
        TsSystemFileHandle *t_handle = TsS_fakeopen(m_blocks.back().data(), uint32_t(m_blocks.back().size()));
        m_handles.push_back(t_handle);
        return t_handle;
    }
    TsSystemFileHandle *Writer()
    {
        TsSystemFileHandle *t_handle = TsS_fakeopenwrite();
        m_handles.push_back(t_handle);
        return t_handle;
    }
    // The bytes written to [p_handle] so far.
    static Bytes Written(TsSystemFileHandle *p_handle)
    {
        const uint8_t *t_data = static_cast<const uint8_t *>(p_handle->GetFilePointer());
        return Bytes(t_data, t_data + TsS_fsize(p_handle));
    }

    std::vector<Bytes> m_blocks;
    std::vector<TsSystemFileHandle *> m_handles;
};

} // namespace objects_test

#endif
