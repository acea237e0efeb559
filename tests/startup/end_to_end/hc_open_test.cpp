// Classic stacks through the engine's open path: a classic stack file that
// the stack-file reader finds is imported and registered as a main stack,
// saved as a stack of this engine and read back; the import command opens
// one too; a file of neither kind is still "file is not a stack".

#include "../support.h"

#include "exec/exec_legacy.h"
#include "objects/card.h"
#include "objects/stack.h"
#include "script/error_codes.h"
#include "script/variable.h"
#include "startup/clear_globals.h"
#include "startup/dispatch.h"
#include "startup/engine_globals.h"
#include "startup/lifecycle.h"
#include "startup/stack_ops.h"

#include <cstdlib>
#include <fstream>
#include <string>
#include <unistd.h>

using namespace startup_test;

namespace
{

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

TsStringRef NewString(const std::string &p_text)
{
    TsStringRef t_string = nullptr;
    if (!TsStringCreateWithBytes(reinterpret_cast<const uint8_t *>(p_text.data()), uindex_t(p_text.size()),
                                 kTsStringEncodingUTF8, false, t_string))
        return nullptr;
    return t_string;
}

uint32_t CardCount(TsStack *p_stack)
{
    uint32_t n = 0;
    TsCard *t_card = p_stack->getcards();
    if (t_card == nullptr)
        return 0;
    do
    {
        n++;
        t_card = static_cast<TsCard *>(t_card->next());
    } while (t_card != p_stack->getcards());
    return n;
}

TEST(HcOpen, AClassicStackOpensSavesAndReadsBack)
{
    StartFoundation();
    TsStartupProjectHook = []() -> uint32_t { return 0; };
    char t_arg0[] = "/opt/engine";
    char *t_argv[] = {t_arg0, nullptr};
    char *t_env[] = {nullptr};
    ASSERT_TRUE(X_init(1, t_argv, t_env));

    std::string t_folder = "/tmp/hc_open_test_" + std::to_string(getpid());
    ASSERT_EQ(system(("python3 " TS_TEST_DATA_DIR "/gen_hc_stacks.py stacks " + t_folder).c_str()), 0);

    // A main stack first: files of other kinds go to the importer only then.
    std::string t_library = t_folder + "/library.ts";
    std::ofstream(t_library) << "script \"Library\"\non ping\nend ping\n";
    TsAutoStringRef t_library_name(NewString(t_library));
    TsObject *t_object = nullptr;
    ASSERT_EQ(Tsdispatcher->loadfile(t_library_name.Get(), t_object), IO_NORMAL);

    TsAutoStringRef t_classic(NewString(t_folder + "/raw2.stak"));
    ASSERT_EQ(Tsdispatcher->loadfile(t_classic.Get(), t_object), IO_NORMAL);
    TsStack *t_stack = TsStackFromObject(t_object);
    ASSERT_NE(t_stack, nullptr);
    EXPECT_EQ(Text(TsNameGetString(t_stack->getname())), "raw2.stak");
    EXPECT_EQ(Text(t_stack->getfilename()), t_folder + "/raw2.stak");
    EXPECT_TRUE(t_stack->hcstack());
    EXPECT_EQ(CardCount(t_stack), 3u);
    EXPECT_EQ(Text(Tshcstat).rfind("Loading stack ", 0), 0u);
    TsAutoStringRef t_found_name(NewString("raw2.stak"));
    EXPECT_EQ(Tsdispatcher->findstackname(t_found_name.Get()), t_stack);

    // Saved as a stack of this engine and read back under another name.
    std::string t_saved = t_folder + "/saved.stack";
    TsAutoStringRef t_saved_name(NewString(t_saved));
    ASSERT_EQ(Tsdispatcher->savestack(t_stack, t_saved_name.Get()), IO_NORMAL);
    t_stack->setname_cstring("Imported");
    TsObject *t_again = nullptr;
    ASSERT_EQ(Tsdispatcher->loadfile(t_saved_name.Get(), t_again), IO_NORMAL);
    TsStack *t_read = TsStackFromObject(t_again);
    ASSERT_NE(t_read, nullptr);
    ASSERT_NE(t_read, t_stack);
    EXPECT_EQ(CardCount(t_read), 3u);
    EXPECT_NE(t_read->getcontrolid(kTsObjectTypeField, 3004, true), nullptr);
    EXPECT_TRUE(t_read->hcstack());

    // A file of no known kind.
    std::string t_junk = t_folder + "/junk.bin";
    std::ofstream(t_junk) << std::string(3000, '\x01');
    TsAutoStringRef t_junk_name(NewString(t_junk));
    TsObject *t_none = nullptr;
    EXPECT_EQ(Tsdispatcher->loadfile(t_junk_name.Get(), t_none), IO_ERROR);

    // The import command opens a classic stack as a main stack.
    {
        TsExecContext ctxt;
        TsAutoStringRef t_mb(NewString(t_folder + "/macbinary1.bin"));
        TsLegacyExecImportHypercardStack(ctxt, t_mb.Get());
        EXPECT_FALSE(ctxt.HasError());
        TsAutoStringRef t_mb_name(NewString("Home MB"));
        TsObject *t_opened = Tsdispatcher->findstackname(t_mb_name.Get());
        ASSERT_NE(t_opened, nullptr);
        EXPECT_EQ(CardCount(TsStackFromObject(t_opened)), 3u);
    }
    {
        TsExecContext ctxt;
        TsLegacyExecImportHypercardStack(ctxt, t_junk_name.Get());
        EXPECT_TRUE(ctxt.HasError());
    }

    ASSERT_EQ(system(("rm -rf " + t_folder).c_str()), 0);
    X_close();
    TsStartupProjectHook = nullptr;
    X_clear_globals();
}

} // namespace
