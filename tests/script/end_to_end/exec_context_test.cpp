// The execution context: the defaults of a fresh context, copies whose
// changes stay their own, the delimiter references, the compare option, the
// error test on statuses and the raising of execution errors at the
// context's position.

#include <gtest/gtest.h>

#include <string>

#include "script/exec_context.h"
#include "startup/clear_globals.h"
#include "system/system.h"

#include "../foundation_support.h"

using namespace script_test;

namespace
{

class ExecContextTest : public ErrorListsTest
{
};

} // namespace

TEST_F(ExecContextTest, AFreshContextHasTheDefaultSettings)
{
    TsExecContext ctxt;
    EXPECT_EQ(ctxt.GetExecStat(), ES_NORMAL);
    EXPECT_EQ(ctxt.GetObject(), nullptr);
    EXPECT_EQ(ctxt.GetHandler(), nullptr);
    EXPECT_EQ(ctxt.GetHandlerList(), nullptr);
    EXPECT_EQ(ctxt.GetParentScript(), nullptr);
    EXPECT_EQ(ctxt.GetNumberFormatWidth(), 8);
    EXPECT_EQ(ctxt.GetNumberFormatTrailing(), 6);
    EXPECT_EQ(ctxt.GetNumberFormatForce(), 0);
    EXPECT_EQ(ctxt.GetCutOff(), 35);
    EXPECT_EQ(ctxt.GetLine(), 0);
    EXPECT_EQ(ctxt.GetColumn(), 0);
    // Seven flags in one check: it fails as soon as one of them is on, but does not tell which.
    EXPECT_FALSE(ctxt.GetConvertOctals() || ctxt.GetCaseSensitive() || ctxt.GetFormSensitive() ||
                 ctxt.GetWholeMatches() || ctxt.GetUseSystemDate() || ctxt.GetUseUnicode() || ctxt.GetNumberExpected());
    // The delimiters are compared as pointers, so a fresh context must hold the shared constants
    // themselves, not strings of equal content.
    EXPECT_EQ(ctxt.GetItemDelimiter(), kTsCommaString);
    EXPECT_EQ(ctxt.GetColumnDelimiter(), kTsTabString);
    EXPECT_EQ(ctxt.GetLineDelimiter(), kTsLineEndString);
    EXPECT_EQ(ctxt.GetRowDelimiter(), kTsLineEndString);

    // Just an address to store and compare; it is not used as an object. The second constructor
    // must still set the other defaults, as the cut-off of 35 shows.
    TsObject *t_object = reinterpret_cast<TsObject *>(&ctxt);
    TsExecContext t_for_object(t_object);
    EXPECT_EQ(t_for_object.GetObject(), t_object);
    EXPECT_EQ(t_for_object.GetCutOff(), 35);
}

TEST_F(ExecContextTest, ACopysChangesEndWithTheCopy)
{
    TsAutoStringRef t_semicolon;
    ASSERT_TRUE(TsStringCreateWithCString(";", t_semicolon.Out()));
    TsExecContext t_caller;
    t_caller.SetItemDelimiter(t_semicolon);
    t_caller.SetLineAndColumn(4, 2);

    {
        // A "do" runs in a copy: it starts with the caller's settings.
        TsExecContext t_copy(t_caller);
        // The same pointer as in the caller: copying a context takes another reference to the
        // delimiter and does not duplicate the string.
        EXPECT_EQ(t_copy.GetItemDelimiter(), t_semicolon.Get());
        EXPECT_EQ(t_copy.GetLine(), 4);
        t_copy.SetItemDelimiter(kTsTabString);
        t_copy.SetNumberFormat(2, 1, 1);
        t_copy.SetCaseSensitive(true);
    }
    // The copy is destroyed by now. Had it not held a reference of its own, replacing its
    // delimiter or destroying it would have released the caller's semicolon.
    EXPECT_EQ(t_caller.GetItemDelimiter(), t_semicolon.Get());
    EXPECT_EQ(t_caller.GetNumberFormatWidth(), 8);
    EXPECT_FALSE(t_caller.GetCaseSensitive());

    // A handler the caller calls gets a fresh context.
    TsExecContext t_called;
    EXPECT_EQ(t_called.GetItemDelimiter(), kTsCommaString);

    // Assignment retains too; the caller's semicolon outlives our reference.
    TsExecContext t_assigned;
    t_assigned = t_caller;
    // Self-assignment must not release a delimiter before retaining it, or it could free the
    // string it is about to keep.
    t_assigned = t_assigned;
    // Gives up the test's own reference, so the reads below depend on the references that the
    // contexts hold.
    t_semicolon.Reset(nullptr);
    EXPECT_EQ(Text(t_assigned.GetItemDelimiter()), ";");
    EXPECT_EQ(Text(t_caller.GetItemDelimiter()), ";");
}

TEST_F(ExecContextTest, SettingTheSameDelimiterAgainKeepsIt)
{
    TsStringRef t_colon;
    ASSERT_TRUE(TsStringCreateWithCString(":", t_colon));
    TsExecContext ctxt;
    ctxt.SetRowDelimiter(t_colon);
    TsValueRelease(t_colon);
    // The test's reference is gone, so the context's is the one left. The setter has to retain the
    // new value before it releases the old one, because both are the same string here.
    ctxt.SetRowDelimiter(ctxt.GetRowDelimiter());
    EXPECT_EQ(Text(ctxt.GetRowDelimiter()), ":");
}

// Case sensitivity picks the pair, exact and normalised or folded and caseless; form sensitivity
// picks within the pair. With both off, for example, the option is caseless. The table covers all
// four combinations.
TEST_F(ExecContextTest, CompareOptionComesFromTheTwoFlags)
{
    struct Case
    {
        bool case_sensitive, form_sensitive;
        TsStringOptions option;
    } const t_cases[] = {
        {true, true, kTsUnicodeCompareOptionExact},
        {true, false, kTsUnicodeCompareOptionNormalised},
        {false, false, kTsUnicodeCompareOptionCaseless},
        {false, true, kTsUnicodeCompareOptionFolded},
    };
    for (const Case &t_case : t_cases)
    {
        TsExecContext ctxt;
        ctxt.SetCaseSensitive(t_case.case_sensitive);
        ctxt.SetFormSensitive(t_case.form_sensitive);
        EXPECT_EQ(ctxt.GetStringComparisonType(), t_case.option);
    }
}

TEST_F(ExecContextTest, ErrorStatusesAreZeroTenAndEleven)
{
    TsExecContext ctxt;
    // The range goes past both ends of the upper pair, so 9 and 12 are also checked to be no
    // errors.
    for (int32_t t_stat = 0; t_stat <= 13; t_stat++)
    {
        ctxt.SetExecStat(Exec_stat(t_stat));
        EXPECT_EQ(ctxt.HasError(), t_stat == 0 || t_stat == 10 || t_stat == 11) << t_stat;
    }
}

TEST_F(ExecContextTest, LegacyThrowAddsTheCodeAtTheStatementsPosition)
{
    TsExecContext ctxt;
    // The entry takes its position from the context at the moment of the throw, so the position
    // has to be set first: 620 at 12,3 reads "620,12,3".
    ctxt.SetLineAndColumn(12, 3);
    ctxt.LegacyThrow(620);
    EXPECT_EQ(ctxt.GetExecStat(), ES_ERROR);

    TsAutoStringRef t_hint;
    ASSERT_TRUE(TsStringCreateWithCString("field 1", t_hint.Out()));
    // Reset so that HasError below proves that the later throws set the status. The entry already
    // in the list stays there.
    ctxt.SetExecStat(ES_NORMAL);
    ctxt.SetLineAndColumn(13, 1);
    ctxt.LegacyThrow(91, t_hint.Get());
    // The status is an error by now, yet the entry is still added. It shares the position 13,1
    // with code 91 because nothing moved the context in between.
    ctxt.LegacyThrow(92, uint32_t(17));
    EXPECT_TRUE(ctxt.HasError());
    EXPECT_EQ(ExecutionErrors(), "620,12,3\n91,13,1,field 1\n92,13,1,17");
}

TEST_F(ExecContextTest, UserThrowHandsTheScriptsTextOverUnchanged)
{
    TsAutoStringRef t_boom;
    ASSERT_TRUE(TsStringCreateWithCString("boom", t_boom.Out()));
    TsExecContext ctxt;
    ctxt.SetLineAndColumn(3, 3);
    // The text goes in without a code or a position, so the 3,3 set above appears nowhere in the
    // result.
    ctxt.UserThrow(t_boom);
    EXPECT_EQ(ctxt.GetExecStat(), ES_ERROR);
    // What the enclosing levels add afterwards is dropped.
    ctxt.LegacyThrow(241);
    // Entries added directly to the list are dropped too, not just those raised through a context.
    Tseerror->add(353, 0, 0, "button 1");
    EXPECT_EQ(ExecutionErrors(), "boom");
}

TEST_F(ExecContextTest, RaisingWithoutErrorListsOnlySetsTheStatus)
{
    // With no list to write to, the throw has to leave out the entry and still set the status,
    // since callers go by the status.
    TsErrorListsDelete();
    TsExecContext ctxt;
    ctxt.LegacyThrow(1);
    EXPECT_EQ(ctxt.GetExecStat(), ES_ERROR);
}

TEST_F(ExecContextTest, SecureModeChecksFailWithTheStatusError)
{
    struct Case
    {
        uint32_t bit;
        // A pointer to a member function lets each row name its check, which the loop then calls
        // on a context of its own.
        bool (TsExecContext::*check)();
    } const t_cases[] = {
        {kTsSecureModeDisk, &TsExecContext::EnsureDiskAccessIsAllowed},
        {kTsSecureModeNetwork, &TsExecContext::EnsureNetworkAccessIsAllowed},
        {kTsSecureModeProcess, &TsExecContext::EnsureProcessIsAllowed},
        {kTsSecureModePrinting, &TsExecContext::EnsurePrintingIsAllowed},
        {kTsSecureModePrivacy, &TsExecContext::EnsurePrivacyIsAllowed},
    };
    for (const Case &t_case : t_cases)
    {
        // A new context for each row, because a failed check leaves ES_ERROR behind and the next
        // row expects ES_NORMAL at first.
        TsExecContext ctxt;
        Tssecuremode = 0;
        EXPECT_TRUE((ctxt.*t_case.check)());
        EXPECT_EQ(ctxt.GetExecStat(), ES_NORMAL);

        // Only the category's own bit bars it.
        Tssecuremode = kTsSecureModeAll & ~t_case.bit;
        EXPECT_TRUE((ctxt.*t_case.check)());
        Tssecuremode = t_case.bit;
        EXPECT_FALSE((ctxt.*t_case.check)());
        EXPECT_EQ(ctxt.GetExecStat(), ES_ERROR);
    }
    // One entry for each row, in table order. The two permitted calls of a row add none, otherwise
    // codes would appear more than once.
    EXPECT_EQ(ExecutionErrors(), "679,0,0\n680,0,0\n681,0,0\n684,0,0\n685,0,0");

    // The check's entry carries no statement position, whatever the context's.
    Tseerror->clear();
    TsExecContext t_positioned;
    t_positioned.SetLineAndColumn(12, 3);
    Tssecuremode = kTsSecureModeDisk;
    EXPECT_FALSE(t_positioned.EnsureDiskAccessIsAllowed());
    EXPECT_EQ(ExecutionErrors(), "679,0,0");
    TsErrorListsDelete();
    // Resets the mode set above, so that the disk bit does not carry over into later tests.
    X_clear_globals();
    EXPECT_EQ(Tssecuremode, 0u);
}
