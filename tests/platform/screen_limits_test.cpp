// The desktop screen's limits as the global settings see them: a polygon
// may have up to 32767 sides on the desktop screen, while the bare screen
// of a run without a user interface keeps it at three.

#include "foundation/foundation.h"
#include "interface/exec_interface.h"
#include "platform/headless/headless.h"
#include "platform/platform.h"
#include "platform/screen_dc.h"
#include "script/exec_context.h"
#include "startup/interface_globals.h"
#include "startup/uidc.h"

#include <gtest/gtest.h>

namespace
{

// The polySides after setting it to [p_value] on [p_screen].
uint32_t PolySidesAfter(TsUIDC *p_screen, uint32_t p_value)
{
    TsUIDC *t_saved = Tsscreen;
    Tsscreen = p_screen;
    TsExecContext t_ctxt;
    TsInterfaceSetPolySides(t_ctxt, p_value);
    uint32_t t_sides = 0;
    TsInterfaceGetPolySides(t_ctxt, t_sides);
    Tsscreen = t_saved;
    return t_sides;
}

TEST(ScreenLimits, PolygonSidesAreLimitedByTheScreensPointCount)
{
    if (kTsEmptyString == nullptr)
    {
        ASSERT_TRUE(TsInitialize());
    }
    ASSERT_TRUE(TsPlatformSetBackend(TsPlatformHeadlessGetBackend()));
    TsScreenDC *t_desktop = new TsScreenDC;
    TsUIDC *t_bare = new TsUIDC;
    EXPECT_EQ(PolySidesAfter(t_desktop, 40000), 32767u);
    EXPECT_EQ(PolySidesAfter(t_desktop, 9), 9u);
    EXPECT_EQ(PolySidesAfter(t_desktop, 2), 3u);
    EXPECT_EQ(PolySidesAfter(t_bare, 9), 3u);
    delete t_bare;
    delete t_desktop;
}

} // namespace
