// The font an open object maps when first asked for: its own when it sets
// an attribute, its owner's shared otherwise (mapped for the moment when
// the owner has none), none for images; released on close; recomputed
// after a change higher up, and made again when next asked for after any
// change; and text measured in it, a closed object measuring with a
// font made for the call. The fonts here are tokens of a recording table
// that counts references, made by name, style word, size and printer
// metrics, so that what is shared and what is made can be seen.

#include "objects/control_kinds.h"
#include "objects/group.h"
#include "objects/hooks.h"
#include "objects/names.h"
#include "objects/object.h"
#include "support.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <tuple>

namespace
{
struct FakeFont
{
    std::string name;
    uint16_t style, size;
    bool printer;
    int references;
};

// Fonts are interned by their attributes, as the text floor's are.
std::map<std::tuple<std::string, uint16_t, uint16_t, bool>, std::unique_ptr<FakeFont>> s_fonts;

FakeFont *Fake(TsFont *p_font)
{
    return reinterpret_cast<FakeFont *>(p_font);
}

TsFont *Create(TsNameRef p_name, uint16_t p_style, uint16_t p_size, bool p_printer)
{
    std::string t_name = ts_test::Text(TsNameGetString(p_name));
    auto &t_slot = s_fonts[std::make_tuple(t_name, p_style, p_size, p_printer)];
    if (!t_slot)
        t_slot.reset(new FakeFont{t_name, p_style, p_size, p_printer, 0});
    t_slot->references++;
    return reinterpret_cast<TsFont *>(t_slot.get());
}
TsFont *Retain(TsFont *p_font)
{
    Fake(p_font)->references++;
    return p_font;
}
void Release(TsFont *p_font)
{
    Fake(p_font)->references--;
}
bool Printer(TsFont *p_font)
{
    return Fake(p_font)->printer;
}
// 7 pixels a character; ascent 10 and descent 3 at any size.
int32_t Measure(TsFont *, TsObject *, TsStringRef p_text)
{
    return int32_t(TsStringGetLength(p_text)) * 7;
}
void Metrics(TsFont *, int32_t &r_ascent, int32_t &r_descent)
{
    r_ascent = 10;
    r_descent = 3;
}

class ObjectFontTest : public objects_test::ObjectsTest
{
protected:
    void SetUp() override
    {
        ObjectsTest::SetUp();
        m_hooks = Tsobjectfonthooks;
        Tsobjectfonthooks = TsObjectFontHooks{Create, Retain, Release, Printer, Measure, Metrics};
        s_fonts.clear();
        m_group = new TsGroup;
        ASSERT_TRUE(m_group->setfontattrs(kTsFontAttrsName, TsNAME("courier"), 0, 0));
        m_button = new TsOpaqueControl(kTsObjectTypeButton, 8);
        m_button->setparent(m_group);
    }
    void TearDown() override
    {
        while (m_button->getopencount() != 0)
            m_button->close();
        delete m_button;
        while (m_group->getopencount() != 0)
            m_group->close();
        delete m_group;
        // Every reference taken was given back.
        for (const auto &t_entry : s_fonts)
            EXPECT_EQ(t_entry.second->references, 0) << t_entry.second->name << " " << t_entry.second->size;
        s_fonts.clear();
        Tsobjectfonthooks = m_hooks;
        ObjectsTest::TearDown();
    }
    static std::string Name(const TsObject *p_object)
    {
        return p_object->getfont() != nullptr ? Fake(p_object->getfont())->name : "<none>";
    }

    TsObjectFontHooks m_hooks = {};
    TsGroup *m_group = nullptr;
    TsOpaqueControl *m_button = nullptr;
};
} // namespace

TEST_F(ObjectFontTest, AnObjectWithAnAttributeOfItsOwnMakesItsFont)
{
    // Its own size of 18 in a group with a text font of its own: the
    // group's font at size 18; the group was mapped only for the moment.
    ASSERT_TRUE(m_button->setfontattrs(kTsFontAttrsSize, nullptr, 18, 0));
    m_button->open();
    // Mapped when first asked for, not before.
    EXPECT_EQ(m_button->getfont(), nullptr);
    ASSERT_NE(m_button->fetchfont(), nullptr);
    EXPECT_EQ(Name(m_button), "courier");
    EXPECT_EQ(Fake(m_button->getfont())->size, 18);
    EXPECT_EQ(Fake(m_button->getfont())->references, 1);
    EXPECT_EQ(m_group->getfont(), nullptr);
    m_button->close();
    EXPECT_EQ(m_button->getfont(), nullptr);
}

TEST_F(ObjectFontTest, WithoutAnAttributeTheOwnersFontIsShared)
{
    m_group->open();
    m_button->open();
    ASSERT_NE(m_button->fetchfont(), nullptr);
    EXPECT_EQ(Name(m_group), "courier");
    EXPECT_EQ(m_button->getfont(), m_group->getfont());
    EXPECT_EQ(Fake(m_group->getfont())->references, 2);

    // Given the font it already shares, nothing changes, not even a count.
    EXPECT_FALSE(m_button->recomputefonts(m_group->getfont()));
    EXPECT_EQ(Fake(m_group->getfont())->references, 2);

    // The group's font changes: recomputed, the button takes the new one.
    ASSERT_TRUE(m_group->setfontattrs(kTsFontAttrsSize, nullptr, 20, 0));
    EXPECT_TRUE(m_group->recomputefonts(nullptr));
    EXPECT_EQ(Fake(m_group->getfont())->size, 20);
    EXPECT_TRUE(m_button->recomputefonts(m_group->getfont()));
    EXPECT_EQ(m_button->getfont(), m_group->getfont());

    // Without a recompute, the next ask finds the change too.
    ASSERT_TRUE(m_group->setfontattrs(kTsFontAttrsSize, nullptr, 24, 0));
    ASSERT_NE(m_button->fetchfont(), nullptr);
    EXPECT_EQ(Fake(m_button->getfont())->size, 24);
    EXPECT_EQ(m_button->getfont(), m_group->getfont());
    m_button->close();
    m_group->close();
}

TEST_F(ObjectFontTest, ImagesMapNoFont)
{
    TsOpaqueControl t_image(53, 6);
    t_image.setparent(m_group);
    ASSERT_TRUE(t_image.setfontattrs(kTsFontAttrsSize, nullptr, 18, 0));
    t_image.open();
    EXPECT_EQ(t_image.fetchfont(), nullptr);
    t_image.close();
}

TEST_F(ObjectFontTest, TextIsMeasuredInTheObjectsFont)
{
    TsAutoStringRef t_text, t_empty;
    ASSERT_TRUE(TsStringCreateWithCString("Hello", t_text.Out()));
    ASSERT_TRUE(TsStringCreateWithCString("", t_empty.Out()));
    // Closed: a font made for the call, given back; the object stays
    // closed and without a font.
    TsRectangle t_bounds = m_button->measuretext(t_text.Get(), false);
    EXPECT_EQ(t_bounds.x, 0);
    EXPECT_EQ(t_bounds.y, -10);
    EXPECT_EQ(t_bounds.width, 35);
    EXPECT_EQ(t_bounds.height, 13);
    EXPECT_EQ(m_button->getopencount(), 0u);
    EXPECT_EQ(m_button->getfont(), nullptr);
    // Open, and an empty text, which is 0 wide.
    m_button->open();
    t_bounds = m_button->measuretext(t_empty.Get(), false);
    EXPECT_EQ(t_bounds.width, 0);
    EXPECT_EQ(t_bounds.height, 13);
    m_button->close();
}
