// Starts the foundation library once for the image tests, as start-up does:
// loaders name their images with the foundation's strings.

#include "foundation/foundation.h"

#include <gtest/gtest.h>

namespace
{

class ImagesEnvironment : public ::testing::Environment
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

const ::testing::Environment *const s_environment = ::testing::AddGlobalTestEnvironment(new ImagesEnvironment);

} // namespace
