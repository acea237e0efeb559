// Starts the foundation and graphics libraries once for the text tests, and
// gives the dispatcher's font cache the graphics library's fonts, as the
// engine program does.

#include "foundation/foundation.h"
#include "graphics/graphics.h"
#include "script/errors.h"
#include "script/globals.h"
#include "startup/dispatch.h"
#include "startup/font_list.h"

#include <gtest/gtest.h>

namespace
{
class TextEnvironment : public ::testing::Environment
{
public:
    void SetUp() override
    {
        if (kTsEmptyString == nullptr)
        {
            ASSERT_TRUE(TsInitialize());
        }
        ASSERT_TRUE(TsGraphicsInitialize());
        // Text is measured and drawn in the graphics library's fonts, as the
        // engine program gives them.
        TsFontlistSetServices(&kTsFontlistGraphicsServices);
        if (Tseerror == nullptr)
            Tseerror = new TsError;
        Tsdispatcher = new TsDispatch;
    }
    void TearDown() override
    {
        delete Tsdispatcher;
        Tsdispatcher = nullptr;
        TsFontlistSetServices(nullptr);
        TsGraphicsFinalize();
    }
};

const ::testing::Environment *const s_environment = ::testing::AddGlobalTestEnvironment(new TextEnvironment);

} // namespace
