// Starts the foundation library and the system object once for the image
// tests, as start-up does: loaders name their images with the foundation's
// strings, and image controls resolve and open their files through the
// system object.

#include "foundation/foundation.h"
#include "system/system.h"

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
        if (Tssystem == nullptr)
        {
            ASSERT_TRUE(TsS_init());
        }
    }
};

const ::testing::Environment *const s_environment = ::testing::AddGlobalTestEnvironment(new ImagesEnvironment);

} // namespace
