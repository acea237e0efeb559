// Starts the foundation library once for the whole test program, as the
// process entry does for the engine.

#include "foundation/foundation.h"

#include <gtest/gtest.h>

namespace
{
class FoundationEnvironment : public ::testing::Environment
{
public:
    void SetUp() override { ASSERT_TRUE(TsInitialize()); }
    void TearDown() override { TsFinalize(); }
};

const ::testing::Environment *const s_environment =
    ::testing::AddGlobalTestEnvironment(new FoundationEnvironment);
} // namespace
