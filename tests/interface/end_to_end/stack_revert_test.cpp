// Revert over real stack files: the top stack is read back from its file
// and opened in its mode, the stack in memory queued to go; the home stack
// is refused, and a stack without a file to read is kept as it is.

#include "../../startup/support.h"

#include "interface/exec_interface_stack_files.h"
#include "objects/card.h"
#include "objects/object_globals.h"
#include "objects/stack.h"
#include "objects/stack_list.h"
#include "script/error_codes.h"
#include "script/errors.h"
#include "script/variable.h"
#include "startup/clear_globals.h"
#include "startup/dispatch.h"
#include "startup/lifecycle.h"

#include <cstdlib>
#include <string>
#include <unistd.h>

using namespace startup_test;

namespace
{

// The caller owns the new string; each use here hands it to a TsAutoStringRef. A failed creation
// is recorded as a test failure and gives null.
TsStringRef NewString(const std::string &p_text)
{
    TsStringRef t_string = nullptr;
    EXPECT_TRUE(TsStringCreateWithBytes(reinterpret_cast<const uint8_t *>(p_text.data()), uindex_t(p_text.size()),
                                        kTsStringEncodingUTF8, false, t_string));
    return t_string;
}

std::string Text(TsStringRef p_string)
{
    char *t_utf8 = nullptr;
    uindex_t t_count = 0;
    if (p_string == nullptr || !TsStringConvertToUTF8(p_string, t_utf8, t_count))
        return "<none>";
    std::string t_text(t_utf8, t_count);
    TsMemoryDeallocate(t_utf8);
    return t_text;
}

std::string ResultText()
{
    TsAutoValue t_value;
    TsAutoStringRef t_text;
    // The order matters: the result must exist and be copied into t_value before that value can be
    // converted.
    if (Tsresult == nullptr || !Tsresult->copyasvalueref(t_value.Out()) ||
        !TsValueConvertToStringForSave(t_value.Get(), t_text.Out()))
        return "<none>";
    return Text(t_text.Get());
}

// A main stack of one card named [p_name], with [p_script].
TsStack *MakeStack(const char *p_name, const char *p_script)
{
    // Needs a running dispatcher for the parent. The stack is not put in the dispatcher's list:
    // callers append it, or save it and destroy it.
    TsStack *t_stack = new TsStack;
    t_stack->setparent(Tsdispatcher);
    t_stack->setname_cstring(p_name);
    TsAutoStringRef t_script(NewString(p_script));
    t_stack->setscript(t_script.Get());
    TsCard *t_card = new TsCard;
    t_card->setid(t_stack->newid());
    t_stack->appendcard(t_card);
    return t_stack;
}

// Each test runs a whole engine start and shutdown around an open home stack, with a temporary
// folder of its own for stack files.
class StackRevertTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        StartFoundation();
        // Set before X_init and taken away after X_close, so it holds for the engine's whole run
        // and does not reach later tests.
        TsStartupProjectHook = []() -> uint32_t { return 0; };
        char t_arg0[] = "/opt/engine";
        char *t_argv[] = {t_arg0, nullptr};
        char *t_env[] = {nullptr};
        ASSERT_TRUE(X_init(1, t_argv, t_env));
        // The home stack, open as the project's stack is.
        m_home = MakeStack("Home", "");
        Tsdispatcher->appendstack(m_home);
        m_home->open();
        // mkdtemp writes the folder's real name over the X's, so the template has to be a writable
        // array.
        char t_template[] = "/tmp/stack_revert_XXXXXX";
        ASSERT_NE(mkdtemp(t_template), nullptr);
        m_folder = t_template;
    }
    void TearDown() override
    {
        X_close();
        TsStartupProjectHook = nullptr;
        X_clear_globals();
        // The file goes first because rmdir removes only an empty folder. In the test that saves
        // nothing, unlink fails harmlessly.
        unlink((m_folder + "/lib.stack").c_str());
        rmdir(m_folder.c_str());
    }

    TsStack *m_home = nullptr;
    std::string m_folder;
};

TEST_F(StackRevertTest, TheTopStackIsReadBackFromItsFileAndOpenedInItsMode)
{
    // Saved with one script, then changed in memory and opened in front.
    TsStack *t_made = MakeStack("Lib", "on saved\nend saved\n");
    TsAutoStringRef t_path(NewString(m_folder + "/lib.stack"));
    ASSERT_EQ(Tsdispatcher->savestack(t_made, t_path.Get()), IO_NORMAL);
    // The made stack goes before the file is loaded, so the loaded one is the only "Lib" in
    // memory.
    t_made->destroy();
    TsObject *t_object = nullptr;
    ASSERT_EQ(Tsdispatcher->loadfile(t_path.Get(), t_object), IO_NORMAL);
    TsStack *t_old = TsStackFromObject(t_object);
    ASSERT_NE(t_old, nullptr);
    TsAutoStringRef t_changed(NewString("on changed\nend changed\n"));
    // This script exists only in memory; the file still holds "on saved", which tells a real read
    // from a kept stack.
    t_old->setscript(t_changed.Get());
    ASSERT_TRUE(t_old->openrect(t_old->getrect(), kTsStackModePalette, nullptr, 0, 0));
    ASSERT_EQ(Tstopstackptr, m_home); // a top-level stack is the top before a palette
    // Revert works on the top stack, and the palette becomes that only once the home stack is
    // closed.
    m_home->close();
    ASSERT_EQ(Tstopstackptr, t_old);

    TsExecContext t_ctxt;
    TsInterfaceExecRevert(t_ctxt);
    EXPECT_FALSE(t_ctxt.HasError());

    TsAutoStringRef t_name(NewString("Lib"));
    TsStack *t_new = TsStackFromObject(Tsdispatcher->findstackname(t_name.Get()));
    ASSERT_NE(t_new, nullptr);
    // From here t_old serves only as an address to compare; it was queued to go and must not be
    // read.
    EXPECT_NE(t_new, t_old);
    EXPECT_EQ(Text(t_new->getscript()), "on saved\nend saved\n");
    EXPECT_EQ(t_new->getmode(), kTsStackModePalette);
    EXPECT_NE(t_new->getopencount(), 0u);
    EXPECT_EQ(Tstopstackptr, t_new);
}

TEST_F(StackRevertTest, TheHomeStackIsRefusedAndAStackWithoutAFileIsKept)
{
    {
        TsExecContext t_ctxt;
        TsInterfaceExecRevert(t_ctxt);
        EXPECT_TRUE(t_ctxt.HasError());
        TsAutoStringRef t_errors;
        ASSERT_TRUE(Tseerror->copyasstringref(t_errors.Out()));
        // Four characters are compared, so this matches only while the error number has three
        // digits: three and the comma.
        EXPECT_EQ(Text(t_errors.Get()).substr(0, 4), std::to_string(kTsExecErrorRevertHome) + ",");
        // Emptied so that the refusal does not linger in the global list during the second revert.
        Tseerror->clear();
    }
    // Never saved: no file to read back.
    TsStack *t_unsaved = MakeStack("Unsaved", "");
    Tsdispatcher->appendstack(t_unsaved);
    ASSERT_TRUE(t_unsaved->openrect(t_unsaved->getrect(), kTsStackModePalette, nullptr, 0, 0));
    // With the home stack closed, revert meets the unsaved stack instead of refusing the home
    // stack again.
    m_home->close();
    ASSERT_EQ(Tstopstackptr, t_unsaved);
    TsExecContext t_ctxt;
    TsInterfaceExecRevert(t_ctxt);
    // A missing file is no script error: the reason goes into the result, and the same stack
    // object stays listed and open.
    EXPECT_FALSE(t_ctxt.HasError());
    EXPECT_EQ(ResultText(), "stack does not have a filename");
    TsAutoStringRef t_name(NewString("Unsaved"));
    EXPECT_EQ(TsStackFromObject(Tsdispatcher->findstackname(t_name.Get())), t_unsaved);
    EXPECT_NE(t_unsaved->getopencount(), 0u);
}

} // namespace
