// The Legacy, Multimedia and Server modules' settings: stored values read back,
// fixed values ignore what is set, and the recording settings snap to what
// a recorder accepts.

#include "support.h"

#include "exec/exec_legacy.h"
#include "exec/exec_multimedia.h"

using namespace exec_test;

namespace
{

// Adds nothing to ExecTest; the separate type gives these tests a suite name of their own.
class LegacyTest : public ExecTest
{
};

TEST_F(LegacyTest, StoredSettingsReadBack)
{
    TsExecContext ctxt;
    uint32_t t_value = 0;
    // The starting value has to be read before the first set. No other test in this file changes
    // the user level.
    TsLegacyGetUserLevel(ctxt, t_value);
    EXPECT_EQ(t_value, 8u);
    TsLegacySetUserLevel(ctxt, 3);
    TsLegacyGetUserLevel(ctxt, t_value);
    EXPECT_EQ(t_value, 3u);
    TsLegacyGetMultiSpace(ctxt, t_value);
    EXPECT_EQ(t_value, 1u);

    bool t_flag = false;
    // The flag begins as false here and the setting as true, so the first check fails if the
    // getter writes nothing.
    TsLegacyGetBlindTyping(ctxt, t_flag);
    EXPECT_TRUE(t_flag);
    TsLegacySetBlindTyping(ctxt, false);
    TsLegacyGetBlindTyping(ctxt, t_flag);
    EXPECT_FALSE(t_flag);

    TsAutoStringRef t_text;
    TsLegacyGetHcImportStat(ctxt, t_text.Out());
    EXPECT_EQ(Text(t_text), "");
    TsLegacySetHcImportStat(ctxt, Str("imported 3 cards"));
    TsLegacyGetHcImportStat(ctxt, t_text.Out());
    EXPECT_EQ(Text(t_text), "imported 3 cards");
    TsLegacySetVcPlayer(ctxt, Str("player"));
    TsLegacyGetVcPlayer(ctxt, t_text.Out());
    EXPECT_EQ(Text(t_text), "player");
    // All the calls above share one context, so a single check at the end covers them.
    EXPECT_EQ(ctxt.GetExecStat(), ES_NORMAL);
}

// Each setter is given something other than the fixed value, so one that really stored its
// argument would be noticed.
TEST_F(LegacyTest, FixedValuesIgnoreWhatIsSet)
{
    TsExecContext ctxt;
    bool t_flag = false;
    TsLegacySetUserModify(ctxt, false);
    TsLegacyGetUserModify(ctxt, t_flag);
    EXPECT_TRUE(t_flag);
    TsLegacySetEditMenus(ctxt, false);
    TsLegacyGetEditMenus(ctxt, t_flag);
    EXPECT_TRUE(t_flag);

    TsAutoStringRef t_text;
    TsLegacySetBufferMode(ctxt, Str("thousands"));
    TsLegacyGetBufferMode(ctxt, t_text.Out());
    EXPECT_EQ(Text(t_text), "millions");
    TsLegacyGetColormap(ctxt, t_text.Out());
    EXPECT_EQ(Text(t_text), "fixed");

    // The font set here is not kept: the reading is the empty value whatever was given.
    TsLegacySetTextFont(ctxt, Str("Courier"));
    TsAutoValue t_value;
    TsLegacyGetTextFont(ctxt, t_value.Out());
    EXPECT_TRUE(TsValueIsEmpty(t_value));
}

class MultimediaTest : public ExecTest
{
};

TEST_F(MultimediaTest, RecordingSettingsSnap)
{
    TsExecContext ctxt;
    const struct
    {
        // Rates that a recorder accepts come back unchanged, such as 12 and 44.1. Others move to
        // an accepted one, 10 to 11.025 and 30 to 32, and the extremes 0 and 100 end at 8 and 48.
        double given, stored;
    } t_rates[] = {{0, 8}, {10, 11.025}, {12, 12}, {22.05, 22.05}, {30, 32}, {44.1, 44.1}, {100, 48}};
    for (const auto &t_case : t_rates)
    {
        double t_rate = 0;
        TsMultimediaSetRecordRate(ctxt, t_case.given);
        TsMultimediaGetRecordRate(ctxt, t_rate);
        // Exact comparison of doubles works because the stored rate must be the very constant
        // listed; a rate passed through a float would not equal 11.025.
        EXPECT_EQ(t_rate, t_case.stored) << t_case.given;
    }

    uint32_t t_value = 0;
    // The channel count is held between 1 and 2, so 0 reads back as 1 and 5 as 2.
    TsMultimediaSetRecordChannels(ctxt, 0);
    TsMultimediaGetRecordChannels(ctxt, t_value);
    EXPECT_EQ(t_value, 1u);
    TsMultimediaSetRecordChannels(ctxt, 5);
    TsMultimediaGetRecordChannels(ctxt, t_value);
    EXPECT_EQ(t_value, 2u);
    // A size of 12 bits is not kept but becomes 16.
    TsMultimediaSetRecordSampleSize(ctxt, 12);
    TsMultimediaGetRecordSampleSize(ctxt, t_value);
    EXPECT_EQ(t_value, 16u);
    // Zero is raised to 1, the lowest value seen here.
    TsMultimediaSetQtIdleRate(ctxt, 0);
    TsMultimediaGetQtIdleRate(ctxt, t_value);
    EXPECT_EQ(t_value, 1u);

    // The compression is a code of four characters, so the trailing space in "raw " belongs to it.
    // From a longer string only the first four are kept: "ima4 and more" gives "ima4".
    TsAutoStringRef t_code;
    TsMultimediaGetRecordCompression(ctxt, t_code.Out());
    EXPECT_EQ(Text(t_code), "raw ");
    TsMultimediaSetRecordCompression(ctxt, Str("ima4 and more"));
    TsMultimediaGetRecordCompression(ctxt, t_code.Out());
    EXPECT_EQ(Text(t_code), "ima4");
    TsMultimediaGetRecordInput(ctxt, t_code.Out());
    EXPECT_EQ(Text(t_code), "dflt");

    // Starts as true so that the false checked below must come from the getter, even after
    // recording was set to true.
    bool t_recording = true;
    TsMultimediaSetRecording(ctxt, true);
    TsMultimediaGetRecording(ctxt, t_recording);
    EXPECT_FALSE(t_recording);
}

} // namespace

#include "exec/exec_server.h"

namespace
{

class ServerTest : public ExecTest
{
};

TEST_F(ServerTest, SettingsReadFixedValuesWhateverIsSet)
{
    TsExecContext ctxt;
    // Begins at -1, which none of the readings below expects, so the first getter has to write its
    // value.
    int32_t t_value = -1;
    TsServerSetOutputLineEnding(ctxt, 2);
    TsServerGetOutputLineEnding(ctxt, t_value);
    EXPECT_EQ(t_value, 1);
    TsServerGetOutputTextEncoding(ctxt, t_value);
    EXPECT_EQ(t_value, 2);
    TsServerGetErrorMode(ctxt, t_value);
    EXPECT_EQ(t_value, 0);
    // Like the line ending, the session id is accepted without error but not stored, and reads as
    // empty.
    TsServerSetSessionId(ctxt, Str("abc"));
    TsAutoStringRef t_text;
    TsServerGetSessionId(ctxt, t_text.Out());
    EXPECT_EQ(Text(t_text), "");
    EXPECT_EQ(ctxt.GetExecStat(), ES_NORMAL);
}

} // namespace
