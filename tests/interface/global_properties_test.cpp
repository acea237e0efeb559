// The Interface module's global properties: plain round trips, the clamps
// and conversions, the screen lock, named colours, dashes, the pattern and
// shape numbering, and the refusals with their error numbers.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/foundation.h"
#include "interface/exec_interface.h"
#include "objects/redraw.h"
#include "script/errors.h"
#include "script/globals.h"
#include "startup/clear_globals.h"
#include "startup/interface_globals.h"
#include "startup/uidc.h"
#include "system/system.h"
#include "tests/support/test_support.h"

namespace
{

// Tests the interface property setters and getters directly, without running a script. Before each
// test the engine globals go back to their defaults and the error lists are made anew, so readings
// start from known values and error numbers come from that test alone. A test then sets a property
// through m_ctxt or a context of its own, reads it back through the matching getter or the global
// behind it, and checks the context's status. LastError supplies the number of the latest refusal.
// The cursor fixture further down builds on this one and adds a filled cursor table.
class InterfacePropertiesTest : public ::testing::Test
{
protected:
    // The context member needs the foundation before the fixture is made.
    static void SetUpTestSuite()
    {
        // This runs once for each suite, and the cursor suite inherits it, so the foundation is
        // started only when the empty string does not exist yet.
        if (kTsEmptyString == nullptr)
            EXPECT_TRUE(TsInitialize());
    }
    void SetUp() override
    {
        // A failed EXPECT in the suite setup does not stop the tests; this assertion does, before
        // anything uses the foundation.
        ASSERT_NE(kTsEmptyString, nullptr);
        // The system object is made by the first test that finds none; TearDown does not delete
        // it, and later tests go on using it.
        if (Tssystem == nullptr)
        {
            ASSERT_TRUE(TsS_init());
        }
        ASSERT_TRUE(ClearGlobals());
        TsInterfaceInitialize(m_ctxt);
    }
    // Resets the engine globals to their defaults with fresh error lists;
    // the reset forgets the lists, so they are deleted before it.
    static bool ClearGlobals()
    {
        TsErrorListsDelete();
        X_clear_globals();
        return TsErrorListsCreate();
    }
    void TearDown() override
    {
        TsInterfaceFinalize(m_ctxt);
        // A test that fails halfway may leave the screen locked, and that lock must not reach the
        // next test.
        TsRedrawForceUnlockScreen();
        TsErrorListsDelete();
        X_clear_globals();
    }
    // The number of the last execution error, 0 when there is none.
    int LastError()
    {
        std::string t_lines = ts_test::ExecutionErrors();
        if (t_lines.empty())
            return 0;
        // Takes the text after the last newline, or all of it when there is one line. std::stoi
        // stops at the first character that is no digit, so a line "451,2,1" gives 451. The text
        // must not end in a newline, as std::stoi throws on an empty string.
        size_t t_start = t_lines.rfind('\n');
        return std::stoi(t_lines.substr(t_start == std::string::npos ? 0 : t_start + 1));
    }
    TsExecContext m_ctxt;
};

TEST_F(InterfacePropertiesTest, UnsignedSettingsRoundTripWithTheirClamps)
{
    struct Case
    {
        const char *what;
        void (*set)(TsExecContext &, uint32_t);
        void (*get)(TsExecContext &, uint32_t &);
        // The reading after a reset, the value passed to the setter, and the reading after that.
        // For polysides these are 4, 2 and 3: the default is 4, and a given 2 is raised to 3.
        uint32_t initial, given, stored;
    };
    // The given values sit at the edges: 0 where the least is 1, 150 where the most is 100. The
    // two arcangle rows show that a full circle of 360 is kept while 361 becomes 0; startangle
    // already turns 360 into 0.
    const Case t_cases[] = {
        {"idlerate", TsInterfaceSetIdleRate, TsInterfaceGetIdleRate, 200, 0, 1},
        {"idleticks", TsInterfaceSetIdleTicks, TsInterfaceGetIdleTicks, 12, 1, 0},
        {"blinkrate", TsInterfaceSetBlinkRate, TsInterfaceGetBlinkRate, 600, 0, 1},
        {"repeatrate", TsInterfaceSetRepeatRate, TsInterfaceGetRepeatRate, 50, 0, 1},
        {"syncrate", TsInterfaceSetSyncRate, TsInterfaceGetSyncRate, 20, 0, 1},
        {"repeatdelay", TsInterfaceSetRepeatDelay, TsInterfaceGetRepeatDelay, 250, 0, 0},
        {"effectrate", TsInterfaceSetEffectRate, TsInterfaceGetEffectRate, 2000, 10, 10},
        {"dragdelta", TsInterfaceSetDragDelta, TsInterfaceGetDragDelta, 4, 9, 9},
        {"doubleclickinterval", TsInterfaceSetDoubleTime, TsInterfaceGetDoubleTime, 250, 400, 400},
        {"movespeed", TsInterfaceSetMoveSpeed, TsInterfaceGetMoveSpeed, 200, 0, 0},
        {"polysides", TsInterfaceSetPolySides, TsInterfaceGetPolySides, 4, 2, 3},
        {"startangle", TsInterfaceSetStartAngle, TsInterfaceGetStartAngle, 0, 360, 0},
        {"arcangle 360", TsInterfaceSetArcAngle, TsInterfaceGetArcAngle, 360, 360, 360},
        {"arcangle 361", TsInterfaceSetArcAngle, TsInterfaceGetArcAngle, 360, 361, 0},
        {"gridsize", TsInterfaceSetGridSize, TsInterfaceGetGridSize, 4, 0, 1},
        {"slices", TsInterfaceSetSlices, TsInterfaceGetSlices, 16, 1, 2},
        {"jpegquality", TsInterfaceSetJpegQuality, TsInterfaceGetJpegQuality, 100, 150, 100},
        {"linesize", TsInterfaceSetLineSize, TsInterfaceGetLineSize, 0, 3, 3},
        {"roundradius", TsInterfaceSetRoundRadius, TsInterfaceGetRoundRadius, 15, 7, 7},
    };
    for (const Case &t_case : t_cases)
    {
        SCOPED_TRACE(t_case.what);
        // Rows may touch the same stored setting, as the idle rate and the idle ticks do, so each
        // one starts from the defaults again.
        ASSERT_TRUE(ClearGlobals());
        uint32_t t_value = 0;
        t_case.get(m_ctxt, t_value);
        EXPECT_EQ(t_value, t_case.initial);
        t_case.set(m_ctxt, t_case.given);
        t_case.get(m_ctxt, t_value);
        EXPECT_EQ(t_value, t_case.stored);
    }
    // 1 tick is 16 ms, which reads back as 0 ticks.
    TsInterfaceSetIdleTicks(m_ctxt, 1);
    // In whole numbers 1000 / 60 is 16. The default of 200 ms makes 200 * 60 / 1000 = 12 ticks,
    // but 16 * 60 / 1000 is 0.96, cut to 0.
    EXPECT_EQ(TsidleRate, 16u);
    // The same context served every row, so this one check shows that no clamp above was reported
    // as an error.
    EXPECT_EQ(m_ctxt.GetExecStat(), ES_NORMAL);
}

TEST_F(InterfacePropertiesTest, BooleanSettingsRoundTrip)
{
    struct Case
    {
        const char *what;
        void (*set)(TsExecContext &, bool);
        void (*get)(TsExecContext &, bool &);
        bool initial;
    };
    const Case t_cases[] = {
        {"lockmessages", TsInterfaceSetLockMessages, TsInterfaceGetLockMessages, false},
        {"lockerrordialogs", TsInterfaceSetLockErrors, TsInterfaceGetLockErrors, false},
        {"lockcursor", TsInterfaceSetLockCursor, TsInterfaceGetLockCursor, false},
        {"pointerfocus", TsInterfaceSetPointerFocus, TsInterfaceGetPointerFocus, true},
        {"hidepalettes", TsInterfaceSetHidePalettes, TsInterfaceGetHidePalettes, true},
        {"showinvisibles", TsInterfaceSetShowInvisibles, TsInterfaceGetShowInvisibles, false},
        {"proportionalthumbs", TsInterfaceSetProportionalThumbs, TsInterfaceGetProportionalThumbs, true},
        {"underlinelinks", TsInterfaceSetUnderlineLinks, TsInterfaceGetUnderlineLinks, true},
        {"grid", TsInterfaceSetGrid, TsInterfaceGetGrid, true},
        {"filled", TsInterfaceSetFilled, TsInterfaceGetFilled, false},
    };
    for (const Case &t_case : t_cases)
    {
        SCOPED_TRACE(t_case.what);
        // Starts at the opposite of the expected value, so a getter that writes nothing fails the
        // check.
        bool t_value = !t_case.initial;
        t_case.get(m_ctxt, t_value);
        EXPECT_EQ(t_value, t_case.initial);
        t_case.set(m_ctxt, !t_case.initial);
        t_case.get(m_ctxt, t_value);
        EXPECT_EQ(t_value, !t_case.initial);
    }
}

TEST_F(InterfacePropertiesTest, LockScreenCountsAndLockMovesFollowTheScreen)
{
    bool t_locked = true;
    TsInterfaceGetLockScreen(m_ctxt, t_locked);
    EXPECT_FALSE(t_locked);
    TsInterfaceSetLockScreen(m_ctxt, true);
    TsInterfaceSetLockScreen(m_ctxt, true);
    // Two locks less one unlock leave one, so the screen must still read as locked; only the
    // second unlock frees it.
    TsInterfaceSetLockScreen(m_ctxt, false);
    TsInterfaceGetLockScreen(m_ctxt, t_locked);
    EXPECT_TRUE(t_locked);
    TsInterfaceSetLockScreen(m_ctxt, false);
    TsInterfaceGetLockScreen(m_ctxt, t_locked);
    EXPECT_FALSE(t_locked);

    bool t_moves = true;
    TsInterfaceGetLockMoves(m_ctxt, t_moves);
    EXPECT_FALSE(t_moves);
    TsUIDC t_screen;
    // The moves lock is kept by the screen object, so the test lends the global a local one.
    Tsscreen = &t_screen;
    TsInterfaceSetLockMoves(m_ctxt, true);
    TsInterfaceGetLockMoves(m_ctxt, t_moves);
    EXPECT_TRUE(t_moves);
    EXPECT_TRUE(t_screen.getlockmoves());
    // t_screen ends with the test body, before TearDown runs, so the global must let go of it
    // here.
    Tsscreen = nullptr;
}

TEST_F(InterfacePropertiesTest, NamedColoursKeepTheirNames)
{
    TsStringRef t_name = nullptr;
    ASSERT_TRUE(TsStringCreateWithCString("green", t_name));
    // The numbers are the pixel, red, green and blue, then a fifth field; only green is full here.
    TsInterfaceNamedColor t_green = {t_name, {0, 0, 0xFFFF, 0, 7}};
    TsInterfaceSetLinkHiliteColor(m_ctxt, t_green);
    // The test gives up its own reference straight after the set, so the name read back below must
    // be held by the setting itself.
    TsValueRelease(t_name);

    TsInterfaceNamedColor t_value = {};
    TsInterfaceGetLinkHiliteColor(m_ctxt, t_value);
    ASSERT_NE(t_value.name, nullptr);
    EXPECT_TRUE(TsStringIsEqualToCString(t_value.name, "green", kTsUnicodeCompareOptionExact));
    EXPECT_EQ(t_value.color.green, 0xFFFF);
    // The getter hands over a reference to the name, which the caller releases.
    TsValueRelease(t_value.name);
    // The other parts of the link style are unchanged.
    TsInterfaceGetLinkColor(m_ctxt, t_value);
    EXPECT_EQ(t_value.name, nullptr);
    EXPECT_EQ(t_value.color.blue, 0xEFBE);

    // A paint colour without a name gets its pixel value.
    TsInterfaceNamedColor t_brush = {nullptr, {0, 0x1234, 0x5678, 0x9ABC, 0}};
    TsInterfaceSetBrushColor(m_ctxt, t_brush);
    TsInterfaceGetBrushColor(m_ctxt, t_value);
    EXPECT_EQ(t_value.name, nullptr);
    // The pixel is 0xFF followed by the high byte of each channel: 0x1234 gives 12, 0x5678 gives
    // 56 and 0x9ABC gives 9A.
    EXPECT_EQ(t_value.color.pixel, 0xFF12569Au);
}

TEST_F(InterfacePropertiesTest, Dashes)
{
    const uint32_t t_pattern[] = {4, 2, 1};
    TsInterfaceSetDashes(m_ctxt, 3, t_pattern);
    uindex_t t_count = 0;
    uint32_t *t_elements = nullptr;
    TsInterfaceGetDashes(m_ctxt, t_count, t_elements);
    ASSERT_EQ(t_count, 3u);
    EXPECT_EQ(std::vector<uint32_t>(t_elements, t_elements + 3), std::vector<uint32_t>({4, 2, 1}));
    // The getter allocates the array and the caller frees it.
    TsMemoryDeleteArray(t_elements);

    // Too long a dash changes nothing.
    const uint32_t t_bad[] = {4, 300};
    TsInterfaceSetDashes(m_ctxt, 2, t_bad);
    EXPECT_EQ(m_ctxt.GetExecStat(), ES_ERROR);
    EXPECT_EQ(LastError(), 233);
    // The count is still that of the first pattern: the valid 4 before the refused 300 was not
    // taken on its own.
    EXPECT_EQ(Tsndashes, 3);

    // Dashes adding up to nothing clear the pattern.
    m_ctxt.SetExecStat(ES_NORMAL);
    const uint32_t t_zero[] = {0, 0};
    TsInterfaceSetDashes(m_ctxt, 2, t_zero);
    TsInterfaceGetDashes(m_ctxt, t_count, t_elements);
    EXPECT_EQ(t_count, 0u);
    // An empty pattern comes back as a null array, which leaves nothing to free.
    EXPECT_EQ(t_elements, nullptr);
}

TEST_F(InterfacePropertiesTest, PatternAndShapeNumbers)
{
    uint32_t t_value = 0;
    TsInterfaceGetBrushPattern(m_ctxt, t_value);
    EXPECT_EQ(t_value, 136u);
    TsInterfaceGetBrush(m_ctxt, t_value);
    EXPECT_EQ(t_value, 8u);
    TsInterfaceGetEraser(m_ctxt, t_value);
    EXPECT_EQ(t_value, 2u);
    TsInterfaceGetSpray(m_ctxt, t_value);
    EXPECT_EQ(t_value, 34u);

    // No pattern image exists: the id is stored all the same.
    TsInterfaceSetBrushPattern(m_ctxt, 5);
    EXPECT_EQ(LastError(), 447);
    // The number is stored with 136 added: 5 becomes 141, and the getter takes the 136 off again.
    EXPECT_EQ(Tsbrushpmid, 141);
    TsInterfaceGetBrushPattern(m_ctxt, t_value);
    EXPECT_EQ(t_value, 5u);
    TsInterfaceSetPenPattern(m_ctxt, 200);
    EXPECT_EQ(LastError(), 459);
    TsInterfaceGetPenPattern(m_ctxt, t_value);
    // Here the shift shows in the reading, 200 + 136 = 336, so the getter does not undo it for
    // every number.
    EXPECT_EQ(t_value, 336u);
}

TEST_F(InterfacePropertiesTest, RefusalsRaiseTheirErrors)
{
    struct Case
    {
        const char *what;
        // Lambdas without captures convert to this pointer type, which gives setters with
        // different argument types one shape.
        void (*run)(TsExecContext &);
        int error;
    };
    // Brush 8 and eraser 2 are also the default readings in the test above, so a number can be in
    // force by default and still be refused by its setter.
    const Case t_cases[] = {
        {"brush shape", [](TsExecContext &c) { TsInterfaceSetBrush(c, 8); }, 445},
        {"eraser shape", [](TsExecContext &c) { TsInterfaceSetEraser(c, 2); }, 445},
        {"cursor image", [](TsExecContext &c) { TsInterfaceSetCursor(c, 30); }, 451},
        {"default cursor image", [](TsExecContext &c) { TsInterfaceSetDefaultCursor(c, 1000); }, 451},
        {"default stack", [](TsExecContext &c) { TsInterfaceSetDefaultStack(c, kTsEmptyString); }, 454},
        {"default menubar", [](TsExecContext &c) { TsInterfaceSetDefaultMenubar(c, kTsEmptyName); }, 455},
        {"pixel scale 0", [](TsExecContext &c) { TsInterfaceSetPixelScale(c, 0.0); }, 844},
        {"pixel scale 2", [](TsExecContext &c) { TsInterfaceSetPixelScale(c, 2.0); }, 846},
        {"background process", [](TsExecContext &c) { TsInterfaceSetProcessType(c, 0); }, 699},
    };
    for (const Case &t_case : t_cases)
    {
        SCOPED_TRACE(t_case.what);
        // A new context for each row, so that the error status of one refusal cannot pass for that
        // of the next. The error lists are not reset between rows, which is why LastError reads
        // the last line.
        TsExecContext ctxt;
        t_case.run(ctxt);
        EXPECT_EQ(ctxt.GetExecStat(), ES_ERROR);
        EXPECT_EQ(LastError(), t_case.error);
    }
    // The arrow and the standard cursors are no error, nor staying in the
    // foreground.
    TsExecContext ctxt;
    TsInterfaceSetCursor(ctxt, 29);
    TsInterfaceSetCursor(ctxt, 6);
    TsInterfaceSetProcessType(ctxt, 1);
    int32_t t_type = 0;
    TsInterfaceGetProcessType(ctxt, t_type);
    EXPECT_EQ(t_type, 1);
    // Pixel scaling switches at run time here.
    bool t_use = true;
    TsInterfaceSetUsePixelScaling(ctxt, false);
    TsInterfaceGetUsePixelScaling(ctxt, t_use);
    EXPECT_FALSE(t_use);
    TsInterfaceSetUsePixelScaling(ctxt, true);
    TsInterfaceGetUsePixelScaling(ctxt, t_use);
    EXPECT_TRUE(t_use);
    EXPECT_EQ(ctxt.GetExecStat(), ES_NORMAL);
}

TEST_F(InterfacePropertiesTest, IconTextsAndFixedReadings)
{
    TsStringRef t_menu = nullptr;
    ASSERT_TRUE(TsStringCreateWithCString("Open|Quit", t_menu));
    TsInterfaceSetStatusIconMenu(m_ctxt, t_menu);
    // The text is read back after this release, so the setting has to keep the menu alive on its
    // own.
    TsValueRelease(t_menu);
    TsAutoStringRef t_text;
    TsInterfaceGetStatusIconMenu(m_ctxt, t_text.Out());
    EXPECT_TRUE(TsStringIsEqualToCString(t_text, "Open|Quit", kTsUnicodeCompareOptionExact));
    // The icon menu is a separate setting and stays empty when the status icon menu is set.
    TsInterfaceGetIconMenu(m_ctxt, t_text.Out());
    EXPECT_TRUE(TsStringIsEmpty(t_text));

    int32_t t_beep = 0;
    TsInterfaceSetBeepPitch(m_ctxt, 99);
    TsInterfaceGetBeepPitch(m_ctxt, t_beep);
    // The set is without effect: 99 was given and the reading is 1440.
    EXPECT_EQ(t_beep, 1440);
    double t_scale = 0;
    TsInterfaceGetPixelScale(m_ctxt, t_scale);
    EXPECT_EQ(t_scale, 1.0);

    // Filled with ones, so that the zero width checked below must have been written by the getter.
    TsRectangle t_rect = {1, 1, 1, 1};
    TsInterfaceGetScreenRect(m_ctxt, true, false, t_rect);
    EXPECT_EQ(t_rect.width, 0);
    TsInterfaceGetScreenRects(m_ctxt, false, false, t_text.Out());
    EXPECT_TRUE(TsStringIsEmpty(t_text));

    int32_t t_look = 0;
    TsInterfaceGetLookAndFeel(m_ctxt, t_look);
    EXPECT_EQ(t_look, 2);
    TsInterfaceSetLookAndFeel(m_ctxt, 5);
    TsInterfaceGetLookAndFeel(m_ctxt, t_look);
    EXPECT_EQ(t_look, 5);
    // No native theme can load: the look stays.
    TsInterfaceSetLookAndFeel(m_ctxt, 1);
    TsInterfaceGetLookAndFeel(m_ctxt, t_look);
    EXPECT_EQ(t_look, 5);
}

} // namespace

namespace
{

// The standard cursor table as a screen fills it: distinct records in
// every slot but the empty one (slot 0).
class InterfaceCursorTest : public InterfacePropertiesTest
{
protected:
    void SetUp() override
    {
        // The base setup resets the engine globals, so the cursor table is filled after it.
        InterfacePropertiesTest::SetUp();
        // Counting starts at 1, which leaves slot 0 null for the test of the empty slot.
        for (uint32_t i = 1; i < kTsStandardCursorCount; i++)
            Tscursors[i] = reinterpret_cast<TsPlatformCursorRef>(&m_records[i]);
    }
    void TearDown() override
    {
        // The entries point into m_records, which goes away with the fixture, so the table and
        // both current cursors are cleared here.
        for (TsPlatformCursorRef &x_cursor : Tscursors)
            x_cursor = nullptr;
        Tscursor = nullptr;
        Tsdefaultcursor = nullptr;
        InterfacePropertiesTest::TearDown();
    }
    uint32_t Cursor()
    {
        uint32_t t_id = 0;
        TsInterfaceGetCursor(m_ctxt, t_id);
        return t_id;
    }
    // One byte for each slot, there only to give each cursor an address of its own. They are no
    // real cursors, so the tests compare the pointers and never look behind them.
    char m_records[kTsStandardCursorCount] = {};
};

TEST_F(InterfaceCursorTest, BusyStepsThroughTheEightBusyCursors)
{
    std::vector<uint32_t> t_ids;
    // Nine sets for eight cursors: the ids run from 16 to 23 and the ninth set wraps round to 16.
    // The id read back is that of the step, not the 6 that was given.
    for (int i = 0; i < 9; i++)
    {
        TsInterfaceSetCursor(m_ctxt, 6);
        t_ids.push_back(Cursor());
    }
    EXPECT_EQ(t_ids, (std::vector<uint32_t>{16, 17, 18, 19, 20, 21, 22, 23, 16}));
    // The id and the cursor pointer move together, so after the wrap the pointer is that of slot
    // 16.
    EXPECT_EQ(Tscursor, Tscursors[16]);
    // The default cursor keeps busy as it is.
    TsInterfaceSetDefaultCursor(m_ctxt, 6);
    uint32_t t_default = 0;
    TsInterfaceGetDefaultCursor(m_ctxt, t_default);
    EXPECT_EQ(t_default, 6u);
    EXPECT_EQ(Tsdefaultcursor, Tscursors[6]);
    EXPECT_EQ(m_ctxt.GetExecStat(), ES_NORMAL);
}

TEST_F(InterfaceCursorTest, StandardIdsTheArrowAndUnknownImages)
{
    TsInterfaceSetCursor(m_ctxt, 7);
    EXPECT_EQ(Cursor(), 7u);
    EXPECT_EQ(Tscursor, Tscursors[7]);
    // 29 with no image of that id is the arrow, standard cursor 1.
    TsInterfaceSetCursor(m_ctxt, 29);
    EXPECT_EQ(Cursor(), 29u);
    // Id and pointer part here: the property still reads 29 while the cursor shown is that of slot
    // 1.
    EXPECT_EQ(Tscursor, Tscursors[1]);
    // The empty slot changes nothing.
    TsInterfaceSetCursor(m_ctxt, 0);
    EXPECT_EQ(Cursor(), 29u);
    EXPECT_EQ(Tscursor, Tscursors[1]);
    // Checked before the refusal below, which puts the context in error; up to here even the empty
    // slot has raised nothing.
    EXPECT_EQ(m_ctxt.GetExecStat(), ES_NORMAL);
    // An id with no image is refused and the cursor stays.
    TsInterfaceSetCursor(m_ctxt, 30);
    EXPECT_EQ(m_ctxt.GetExecStat(), ES_ERROR);
    EXPECT_EQ(LastError(), 451);
    EXPECT_EQ(Cursor(), 29u);
    EXPECT_EQ(Tscursor, Tscursors[1]);
}

} // namespace
