// Starts the foundation library once for the button and menu tests, as
// start-up does: buttons keep their names, labels and menus as foundation
// strings.

#include "foundation/foundation.h"

#include <gtest/gtest.h>

namespace
{

class ButtonEnvironment : public ::testing::Environment
{
public:
    void SetUp() override
    {
        if (kTsEmptyString == nullptr)
        {
            ASSERT_TRUE(TsInitialize());
        }
    }
};

const ::testing::Environment *const s_environment = ::testing::AddGlobalTestEnvironment(new ButtonEnvironment);

} // namespace
