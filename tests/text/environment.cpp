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

bool CreateFont(const char *p_name, uint16_t p_size, bool p_bold, bool p_italic, void *&r_font, double &r_ascent,
                double &r_descent)
{
    TsGPlatformFontRef t_font = nullptr;
    if (!TsGPlatformFontCreate(p_name, p_bold, p_italic, float(p_size), t_font))
        return false;
    float t_ascent = 0, t_descent = 0, t_leading = 0;
    TsGPlatformFontGetMetrics(t_font, t_ascent, t_descent, t_leading);
    r_font = t_font;
    r_ascent = t_ascent;
    r_descent = t_descent;
    return true;
}

void ReleaseFont(void *p_font)
{
    TsGPlatformFontRelease(static_cast<TsGPlatformFontRef>(p_font));
}

const TsFontlistServices kServices = {CreateFont, ReleaseFont};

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
        TsFontlistSetServices(&kServices);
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
