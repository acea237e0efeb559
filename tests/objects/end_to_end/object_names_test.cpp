// The name and id forms of objects in a real stack: stacks named by their
// file, main stacks by their name, substacks by their name and their main
// stack's long name; the forms of cards, groups and controls nested under
// them; a group on a closed card; HyperCard addressing's card and bkgnd
// words; templates.

#include "../stack_support.h"

using namespace stack_test;

namespace
{

class ObjectNamesTest : public StackFixture
{
protected:
    std::string Form(TsObject *p_object, uint32_t p_which)
    {
        TsValueRef t_value = nullptr;
        if (!p_object->names(p_which, t_value))
            return "<failed>";
        std::string t_text = ValueText(t_value);
        TsValueRelease(t_value);
        return t_text;
    }
};

TEST_F(ObjectNamesTest, StacksAreNamedByTheirFileOrNameAndSubstacksByTheirMainStack)
{
    TsStack *t_sub = new TsStack;
    t_sub->setname_cstring("sub");
    TsCard *t_subcard = new TsCard;
    t_subcard->setid(t_sub->newid());
    t_sub->appendcard(t_subcard);
    m_stack->appendsubstack(t_sub);
    TsStack *t_unnamed = new TsStack;
    m_stack->appendsubstack(t_unnamed);

    // Without a file, by name.
    EXPECT_EQ(Form(m_stack, kTsPropertyLongName), "stack \"main\"");
    EXPECT_EQ(Form(m_stack, kTsPropertyLongId), "stack \"main\"");
    EXPECT_EQ(Form(t_sub, kTsPropertyLongId), "stack \"sub\" of stack \"main\"");
    EXPECT_EQ(Form(t_unnamed, kTsPropertyLongId), "stack id 1001 of stack \"main\"");
    EXPECT_EQ(Form(t_subcard, kTsPropertyLongId), "card id 1002 of stack \"sub\" of stack \"main\"");

    // With a file, by the file, and so every object under it.
    TsStringRef t_path = Text("/data/main.zot");
    m_stack->setfilename(t_path);
    TsValueRelease(t_path);
    EXPECT_EQ(Form(m_stack, kTsPropertyLongName), "stack \"/data/main.zot\"");
    EXPECT_EQ(Form(t_sub, kTsPropertyLongName), "stack \"sub\" of stack \"/data/main.zot\"");
    // A group not yet shown on a card belongs to the stack: a bkgnd in long forms.
    EXPECT_EQ(Form(m_background, kTsPropertyLongName), "bkgnd \"B\" of stack \"/data/main.zot\"");
    EXPECT_EQ(Form(m_background, kTsPropertyName), "group \"B\"");
    m_stack->open();
    EXPECT_EQ(Form(m_inner, kTsPropertyLongId), "button id " + std::to_string(m_inner->getid()) + " of group id " +
                                                    std::to_string(m_cardgroup->getid()) + " of card id " +
                                                    std::to_string(m_cards[0]->getid()) +
                                                    " of stack \"/data/main.zot\"");
    EXPECT_EQ(Form(m_inner, kTsPropertyLongName),
              "button \"inner\" of group \"G1\" of card \"one\" of stack \"/data/main.zot\"");
    m_stack->close();
}

TEST_F(ObjectNamesTest, HyperCardAddressingCallsControlsCardOrBkgndButNotGroups)
{
    m_stack->setflag(true, kTsStackFlagHcAddressing);
    m_stack->open();
    EXPECT_EQ(Form(m_ok, kTsPropertyName), "card button \"OK\"");
    EXPECT_EQ(Form(m_ok, kTsPropertyAbbrevId), "card button id " + std::to_string(m_ok->getid()));
    EXPECT_EQ(Form(m_bb, kTsPropertyLongName), "bkgnd button \"bb\" of group \"B\" of card \"one\" of stack \"main\"");
    EXPECT_EQ(Form(m_field, kTsPropertyShortName), "F");
    EXPECT_EQ(Form(m_field, kTsPropertyName), "bkgnd field \"F\"");
    EXPECT_EQ(Form(m_nested, kTsPropertyName), "group \"N\"");
    m_stack->close();
}

TEST_F(ObjectNamesTest, AnObjectWithoutOwnerIsATemplate)
{
    TsOpaqueButton t_button;
    t_button.setname_cstring("X");
    EXPECT_EQ(Form(&t_button, kTsPropertyLongName), "the templateButton");
    EXPECT_EQ(Form(&t_button, kTsPropertyName), "button \"X\"");
    EXPECT_EQ(Form(&t_button, 999), "<failed>");
}

} // namespace
