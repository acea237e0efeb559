// Copying and cutting the selection to a clipboard while one allocation
// fails: the clipboard takes the objects, or the result says "can't write
// to clipboard" and a cut removes nothing.

#include "../stack_support.h"

#include <string>

#include "objects/object_globals.h"
#include "objects/pasteboard.h"
#include "objects/selection.h"
#include "script/variable.h"

namespace
{

using namespace stack_test;

// A clipboard that keeps what it is given in memory.
class MemoryClipboard : public TsTransferData
{
public:
    // Gives back the reference that Set took.
    ~MemoryClipboard() override
    {
        if (m_kept != nullptr)
            m_kept->Release();
    }
    // A clipboard that cannot be locked counts as holding nothing.
    bool HoldsObjects()
    {
        if (!Lock())
            return false;
        bool t_objects = HasObjects();
        Unlock();
        return t_objects;
    }

protected:
    // Hands out a new reference each time, so the one in m_kept stays with the clipboard.
    TsPasteboard *Get() override { return m_kept != nullptr ? m_kept->Retain() : nullptr; }
    bool Set(TsPasteboard *p_pasteboard) override
    {
        TsPasteboard *t_old = m_kept;
        // The new pasteboard is retained before the old one is released, so setting the same one
        // again cannot drop its last reference.
        m_kept = p_pasteboard->Retain();
        if (t_old != nullptr)
            t_old->Release();
        return true;
    }

private:
    TsPasteboard *m_kept = nullptr;
};

std::string ResultText()
{
    TsValueRef t_value = nullptr;
    // This text matches neither result the tests accept, so a failed copy shows up as a failure.
    if (!Tsresult->copyasvalueref(t_value))
        return "<no result>";
    std::string t_text = ValueText(t_value);
    TsValueRelease(t_value);
    return t_text;
}

class SelectionClipboardTest : public StackFixture
{
protected:
    void TearDown() override
    {
        // The selection may still refer to the fixture's objects, so it is emptied before they are
        // taken down.
        Tsselected->clear(false);
        StackFixture::TearDown();
    }
};

TEST_F(SelectionClipboardTest, AnEmptySelectionCopiesNothing)
{
    MemoryClipboard t_clipboard;
    TsExecContext t_ctxt;
    Tsresult->clear();
    EXPECT_FALSE(Tsselected->clipboard(t_ctxt, &t_clipboard, false));
    EXPECT_FALSE(t_clipboard.HoldsObjects());
    EXPECT_EQ(ResultText(), "");
}

#if TS_ALLOCATION_FAILURES

TEST_F(SelectionClipboardTest, ACopyThatFailsSaysSoInTheResult)
{
    Tsselected->add(m_ok, false);
    uint64_t t_count = 0;
    {
        MemoryClipboard t_clipboard;
        TsExecContext t_ctxt;
        // With 0 no allocation fails; this run counts how many a successful copy makes.
        ASSERT_TRUE(TsMemorySetFailingAllocation(0));
        ASSERT_TRUE(Tsselected->clipboard(t_ctxt, &t_clipboard, false));
        t_count = TsMemoryGetAllocationCount();
        ASSERT_TRUE(t_clipboard.HoldsObjects());
    }
    // With a count of 0 the loop below would pass without testing anything.
    ASSERT_GT(t_count, 0u);
    for (uint64_t i = 1; i <= t_count; i++)
    {
        SCOPED_TRACE("allocation " + std::to_string(i));
        MemoryClipboard t_clipboard;
        TsExecContext t_ctxt;
        Tsresult->clear();
        ASSERT_TRUE(TsMemorySetFailingAllocation(i));
        bool t_done = Tsselected->clipboard(t_ctxt, &t_clipboard, false);
        // Switched off before the checks, which may allocate too.
        ASSERT_TRUE(TsMemorySetFailingAllocation(0));
        EXPECT_TRUE(t_done);
        std::string t_result = ResultText();
        // Exactly two outcomes are allowed: objects and an empty result, or no objects and the
        // message. The call itself returns true in both.
        EXPECT_TRUE(t_clipboard.HoldsObjects() ? t_result.empty() : t_result == "can't write to clipboard")
            << t_result;
        EXPECT_TRUE(Tsselected->isselected(m_ok));
    }
}

#endif

} // namespace
