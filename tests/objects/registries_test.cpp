// Housekeeping of the process registry: ended processes leave once their
// output has been read, and not before.

#include "support.h"

#include "objects/registries.h"

using namespace objects_test;

namespace
{

class RegistriesTest : public ObjectsTest
{
protected:
    void TearDown() override
    {
        for (uint16_t i = 0; i < Tsnprocesses; i++)
        {
            TsS_close(Tsprocesses[i].ihandle);
            TsValueRelease(Tsprocesses[i].name);
        }
        TsMemoryDeallocate(Tsprocesses);
        Tsprocesses = nullptr;
        Tsnprocesses = 0;
        ObjectsTest::TearDown();
    }
    // An entry with a memory handle for its output; [p_unread] bytes of it
    // still to read.
    void Add(const char *p_name, int32_t p_pid, uint32_t p_unread)
    {
        void *t_block = nullptr;
        ASSERT_TRUE(TsMemoryReallocate(Tsprocesses, sizeof(_Streamnode) * (Tsnprocesses + 1), t_block));
        Tsprocesses = static_cast<_Streamnode *>(t_block);
        _Streamnode &t_entry = Tsprocesses[Tsnprocesses++];
        t_entry = _Streamnode();
        ASSERT_TRUE(TsNameCreateWithCString(p_name, t_entry.name));
        t_entry.pid = p_pid;
        t_entry.ihandle = TsS_fakeopen(m_output, p_unread);
    }
    const char m_output[4] = {'o', 'u', 't', '\n'};
};

TEST_F(RegistriesTest, EndedProcessesLeaveOnceTheirOutputIsRead)
{
    Add("done", 0, 0);
    Add("unread", 0, 4);
    // A pid that is not our child: waitpid fails and the entry stays.
    Add("running", -1, 0);
    Add("done too", 0, 0);

    EXPECT_EQ(IO_cleanprocesses(), 2);
    ASSERT_EQ(Tsnprocesses, 2);
    EXPECT_TRUE(TsNameIsEqualToCString(Tsprocesses[0].name, "unread", kTsUnicodeCompareOptionExact));
    EXPECT_TRUE(TsNameIsEqualToCString(Tsprocesses[1].name, "running", kTsUnicodeCompareOptionExact));

    // Reading the rest of the output lets the ended process go.
    char t_buffer[4];
    ASSERT_EQ(TsS_readfixed(t_buffer, 4, Tsprocesses[0].ihandle), IO_NORMAL);
    EXPECT_EQ(IO_cleanprocesses(), 1);
    EXPECT_TRUE(TsNameIsEqualToCString(Tsprocesses[0].name, "running", kTsUnicodeCompareOptionExact));
}

} // namespace

namespace
{

// Files opened under a name: the newest of a name is found and closed
// first; names match exactly.
class FileRegistryTest : public ObjectsTest
{
protected:
    void TearDown() override
    {
        while (Tsnfiles != 0)
            IO_closefile(Tsfiles[0].name);
        TsMemoryDeallocate(Tsfiles);
        Tsfiles = nullptr;
        ObjectsTest::TearDown();
    }
    void Open(const char *p_name, bool p_update)
    {
        void *t_block = nullptr;
        ASSERT_TRUE(TsMemoryReallocate(Tsfiles, sizeof(_Streamnode) * (Tsnfiles + 1), t_block));
        Tsfiles = static_cast<_Streamnode *>(t_block);
        _Streamnode &t_entry = Tsfiles[Tsnfiles++];
        t_entry = _Streamnode();
        ASSERT_TRUE(TsNameCreateWithCString(p_name, t_entry.name));
        t_entry.ihandle = TsS_fakeopenwrite();
        // Opened for update: one handle both ways, closed once.
        t_entry.ohandle = p_update ? t_entry.ihandle : nullptr;
        t_entry.mode = Tsnfiles;
    }
    uint16_t Find(const char *p_name)
    {
        TsAutoNameRef t_name;
        EXPECT_TRUE(TsNameCreateWithCString(p_name, t_name.Out()));
        uint16_t t_index = 0xffff;
        return IO_findfile(t_name.Get(), t_index) ? t_index : 0xffff;
    }
};

TEST_F(FileRegistryTest, TheNewestFileOfANameIsFoundAndClosedFirst)
{
    Open("Data.txt", false);
    Open("other", true);
    Open("Data.txt", true);
    EXPECT_EQ(Find("Data.txt"), 2);
    EXPECT_EQ(Find("data.txt"), 0xffff);
    TsAutoNameRef t_name;
    ASSERT_TRUE(TsNameCreateWithCString("Data.txt", t_name.Out()));
    EXPECT_TRUE(IO_closefile(t_name.Get()));
    EXPECT_EQ(Tsnfiles, 2);
    EXPECT_EQ(Find("Data.txt"), 0);
    EXPECT_EQ(Tsfiles[0].mode, 1u);
    EXPECT_TRUE(IO_closefile(t_name.Get()));
    EXPECT_FALSE(IO_closefile(t_name.Get()));
    EXPECT_EQ(Find("other"), 0);
}

TEST(SocketRegistry, WithNoSocketsTheNextWakeUpIsTheLongestWait)
{
    EXPECT_DOUBLE_EQ(IO_cleansockets(1000.0), 1000.0 + Tsmaxwait);
    EXPECT_DOUBLE_EQ(Tsmaxwait, 60.0);
}

} // namespace
