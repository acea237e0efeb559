// Per-card data records: a field's legacy native text whose stored
// terminator is not a zero byte still reads as its characters and is
// written back with a terminator.

#include "support.h"

#include "objects/card_data.h"
#include "objects/control_kinds.h"
#include "objects/object_globals.h"

using namespace objects_test;

namespace
{

class CardDataTest : public ObjectsTest
{
protected:
    void TearDown() override
    {
        Tsstackfileversion = 7000;
        ObjectsTest::TearDown();
    }
};

TEST_F(CardDataTest, LegacyTextWithoutItsTerminatorReadsAsItsCharacters)
{
    TsOpaqueField *t_field = new TsOpaqueField;
    const Bytes t_bytes = {0x80, 0, 0, 7,          // card 7, legacy text
                           4, 'a', 'b', 'c', 'X'}; // 1-byte prefix counting the terminator's place
    TsCdata t_data;
    ASSERT_EQ(t_data.load(Reader(t_bytes), t_field, 2400), IO_NORMAL);
    ASSERT_TRUE(t_data.islegacytext());
    EXPECT_STREQ(t_data.gettext(), "abc");
    TsCdata t_copy(t_data);
    EXPECT_STREQ(t_copy.gettext(), "abc");
    Tsstackfileversion = 2400;
    TsSystemFileHandle *t_out = Writer();
    ASSERT_EQ(t_data.save(t_out, kTsObjectRecordFieldData, 0), IO_NORMAL);
    EXPECT_EQ(Written(t_out), (Bytes{kTsObjectRecordFieldData, 0x80, 0, 0, 7, 4, 'a', 'b', 'c', 0}));
    t_field->destroy();
}

} // namespace
