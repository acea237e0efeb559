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
