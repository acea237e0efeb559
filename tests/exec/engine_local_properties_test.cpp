// The Engine module's local properties read and write the context they are
// given, and only that one.

#include <gtest/gtest.h>

#include "exec/engine.h"

namespace
{

// Sets each property through its engine call and reads it back, with setters and getters held in
// parallel tables walked by one index. There is no fixture, so each test calls this function
// before it makes a context; the null check lets whichever test runs first do the initialising and
// the other skip it.
void StartFoundation()
{
    if (kTsEmptyString == nullptr)
    {
        ASSERT_TRUE(TsInitialize());
    }
}

} // namespace

TEST(EngineLocalProperties, FlagsAndCutOffLiveInTheContext)
{
    StartFoundation();
    TsExecContext ctxt, t_other;
    // Entry i here and entry i of the getters must name the same property.
    void (*const t_setters[])(TsExecContext &, bool) = {TsEngineSetCaseSensitive, TsEngineSetFormSensitive, TsEngineSetConvertOctals,
                                                       TsEngineSetWholeMatches, TsEngineSetUseSystemDate, TsEngineSetUseUnicode};
    void (*const t_getters[])(TsExecContext &, bool &) = {TsEngineGetCaseSensitive, TsEngineGetFormSensitive, TsEngineGetConvertOctals,
                                                         TsEngineGetWholeMatches, TsEngineGetUseSystemDate, TsEngineGetUseUnicode};
    for (int i = 0; i < 6; i++)
    {
        // Starts as true so that a getter that writes nothing fails the check for false.
        bool t_value = true;
        t_getters[i](ctxt, t_value);
        EXPECT_FALSE(t_value) << i;
        t_setters[i](ctxt, true);
        t_getters[i](ctxt, t_value);
        EXPECT_TRUE(t_value) << i;
        t_getters[i](t_other, t_value);
        EXPECT_FALSE(t_value) << i;
    }
    EXPECT_TRUE(ctxt.GetCaseSensitive() && ctxt.GetUseUnicode());

    int32_t t_cutoff;
    // The high bit is dropped on the way: 0x10050 reads back as 0x50.
    TsEngineSetCenturyCutOff(ctxt, 0x10050);
    TsEngineGetCenturyCutOff(ctxt, t_cutoff);
    EXPECT_EQ(t_cutoff, 0x50);
}

TEST(EngineLocalProperties, DelimitersAndNumberFormat)
{
    StartFoundation();
    TsExecContext ctxt;
    TsAutoStringRef t_bar;
    ASSERT_TRUE(TsStringCreateWithCString("|", t_bar.Out()));
    void (*const t_setters[])(TsExecContext &, TsStringRef) = {TsEngineSetItemDelimiter, TsEngineSetColumnDelimiter,
                                                              TsEngineSetLineDelimiter, TsEngineSetRowDelimiter};
    void (*const t_getters[])(TsExecContext &, TsStringRef &) = {TsEngineGetItemDelimiter, TsEngineGetColumnDelimiter,
                                                                TsEngineGetLineDelimiter, TsEngineGetRowDelimiter};
    for (int i = 0; i < 4; i++)
    {
        t_setters[i](ctxt, t_bar);
        TsAutoStringRef t_value;
        t_getters[i](ctxt, t_value.Out());
        // Compares references: the getter must hand back the same string object, not just equal
        // text.
        EXPECT_EQ(t_value.Get(), t_bar.Get());
    }

    // Three different numbers, so that two swapped fields would show.
    TsEngineNumberFormat t_format = {3, 2, 1};
    TsEngineSetNumberFormat(ctxt, t_format);
    TsEngineNumberFormat t_read = {};
    TsEngineGetNumberFormat(ctxt, t_read);
    EXPECT_EQ(t_read.width, 3);
    EXPECT_EQ(t_read.trailing, 2);
    EXPECT_EQ(t_read.force, 1);
    EXPECT_EQ(ctxt.GetNumberFormatWidth(), 3);
}
