// Stacks, cards and groups in memory: the defaults of a new stack, the
// message path from a control through its groups, its card and the
// backgrounds to the stack, lookups by ordinal, id and name with their
// filters and failures, the id cache, and ids after copying and pasting.

#include "../stack_support.h"

#include "objects/card_data.h"
#include "objects/stack_idcache.h"
#include "script/globals.h"

using namespace stack_test;

namespace
{

// Runs stacks through creation, messages, lookups, copying, pasting, renumbering and deletion, and
// checks each outcome by object identity, id, count or trace text. The tests start from the
// fixture's one stack with three cards: background B on all three, B2 on the first only, and
// button OK and group G1 placed on the first card itself. The two helpers wrap the chunk lookups
// so that a test can pass plain C text and compare the returned pointer. Scripts that tests attach
// write to a shared trace, which has to be cleared between messages for a comparison to see only
// the latest walk.
class StackTest : public StackFixture
{
protected:
    // A null p_text reaches the stack as a null string, which suits the ordinal kinds that need no
    // text. The string made here is released before returning; only the card pointer goes out.
    TsCard *Card(uint32_t p_kind, const char *p_text = nullptr)
    {
        TsStringRef t_text = p_text != nullptr ? Text(p_text) : nullptr;
        TsCard *t_card = m_stack->getchild(p_kind, t_text, kTsObjectTypeCard);
        if (t_text != nullptr)
            TsValueRelease(t_text);
        return t_card;
    }
    // Unlike Card, this one passes a string in every case, so ordinal lookups give "" for it. A
    // p_filter of 0 sets no card or background restriction.
    TsControl *Child(TsCard *p_card, uint32_t p_kind, const char *p_text, uint32_t p_type, uint32_t p_filter = 0)
    {
        TsStringRef t_text = Text(p_text);
        TsControl *t_found = p_card->getchild(p_kind, t_text, p_type, p_filter);
        TsValueRelease(t_text);
        return t_found;
    }
};

TEST_F(StackTest, ANewStackHasItsDefaults)
{
    TsStack t_stack;
    EXPECT_EQ(t_stack.getid(), 1001u);
    EXPECT_EQ(t_stack.getrect().width, 256);
    EXPECT_EQ(t_stack.getrect().height, 256);
    EXPECT_EQ(t_stack.getdecorations(), 543);
    EXPECT_EQ(t_stack.getflags(), 0x1200840u);
    uint16_t t_minw, t_minh, t_maxw, t_maxh;
    t_stack.getsizelimits(t_minw, t_minh, t_maxw, t_maxh);
    // 65535 is the largest value a uint16_t can hold, so a new stack has the widest maximum the
    // type allows.
    EXPECT_EQ(t_maxw, 65535);
    EXPECT_EQ(t_maxh, 65535);
    // The stack's own id doubles as its id counter: it starts at 1001, so the first id it gives
    // out is 1002.
    EXPECT_EQ(t_stack.newid(), 1002u);
}

TEST_F(StackTest, ABackgroundOnTwoCardsIsSharedAndACardGroupIsNot)
{
    EXPECT_TRUE(m_background->isshared());
    // Being a background is not enough to be shared: B2 is placed on one card, while B is on
    // three.
    EXPECT_TRUE(m_background2->isshared() == false);
    EXPECT_FALSE(m_cardgroup->isshared());
}

// Each station notes itself and passes; the message ends at the top.
TEST_F(StackTest, AnUnhandledMessagePassesThroughGroupsCardBackgroundsAndStack)
{
    // The open sends its messages to the card, each background's in turn;
    // none is handled yet.
    m_stack->open();
    EXPECT_EQ(TraceText(), "top:preOpenStack top:preOpenBackground top:preOpenBackground top:preOpenCard "
                           "top:openStack top:openBackground top:openBackground top:openCard");
    // The messages sent by opening are dropped here, so the comparisons below see only mouseUp.
    Trace().clear();
    // The second argument of NoteHandler decides whether the handler passes the message on after
    // noting itself. With true everywhere the whole path shows in the trace.
    SetScriptText(m_field, NoteHandler("F", true));
    SetScriptText(m_nested, NoteHandler("N", true));
    SetScriptText(m_background, NoteHandler("B", true));
    SetScriptText(m_background2, NoteHandler("B2", true));
    SetScriptText(m_cards[0], NoteHandler("card", true));
    SetScriptText(m_stack, NoteHandler("stack", true));
    SetScriptText(m_ok, NoteHandler("OK", true));

    TsNameRef t_mouse_up = Name("mouseUp");
    // From inside background B: B has seen it, so the card offers it only
    // to B2.
    EXPECT_EQ(m_field->message(t_mouse_up), ES_PASS);
    // F, N and B come from walking up the parents, then the card, then the one background not yet
    // visited, then the stack. Each handler passed, so the result is ES_PASS and not ES_NORMAL.
    EXPECT_EQ(TraceText(), "F N B card B2 stack top:mouseUp");
    Trace().clear();
    // From a card control: the backgrounds topmost first.
    EXPECT_EQ(m_ok->message(t_mouse_up), ES_PASS);
    // OK sits on the card itself, so neither background has seen the message and both get it. B2
    // lies above B in the layers and therefore comes first.
    EXPECT_EQ(TraceText(), "OK card B2 B stack top:mouseUp");
    Trace().clear();
    // A background that handles it stops the walk.
    SetScriptText(m_background2, NoteHandler("B2", false));
    // ES_NORMAL tells the caller that a handler took the message; B, the stack and the top get no
    // note.
    EXPECT_EQ(m_ok->message(t_mouse_up), ES_NORMAL);
    EXPECT_EQ(TraceText(), "OK card B2");
    TsValueRelease(t_mouse_up);
}

TEST_F(StackTest, AMessageNobodyHandlesStillReachesTheTopAsNotHandled)
{
    m_stack->open();
    Trace().clear();
    TsNameRef t_name = Name("nothingHere");
    // With no scripts attached the walk leaves no notes of its own, and the result is
    // ES_NOT_HANDLED. ES_PASS would mean that some handler ran and passed.
    EXPECT_EQ(m_inner->message(t_name), ES_NOT_HANDLED);
    EXPECT_EQ(TraceText(), "top:nothingHere");
    TsValueRelease(t_name);
}

TEST_F(StackTest, CardsByOrdinalIdAndName)
{
    struct Case
    {
        uint32_t kind;
        const char *text;
        int expected; // card index, -1 for none
    };
    // Index 0 is the current card. Ordinal kinds count up from kChunkTermFirst, so +2 is the third
    // card and +3 finds none, while previous wraps from the first card to the last. Numbers in
    // text start at 1: "2" gives index 1, and "0" and "4" fall outside the three cards. Text for
    // kChunkTermId has to be a number that is a card's id, so "1004" gives index 2 and "x1" gives
    // nothing.
    const Case t_cases[] = {
        {kChunkTermFirst, nullptr, 0},
        {kChunkTermFirst + 2, nullptr, 2},
        {kChunkTermFirst + 3, nullptr, -1},
        {kChunkTermLast, nullptr, 2},
        {kChunkTermMiddle, nullptr, 1},
        {kChunkTermNext, nullptr, 1},
        {kChunkTermPrevious, nullptr, 2},
        {kChunkTermThis, nullptr, 0},
        {kChunkTermExpression, "window", 0},
        {kChunkTermExpression, "2", 1},
        {kChunkTermExpression, "0", -1},
        {kChunkTermExpression, "4", -1},
        {kChunkTermExpression, "three", 2},
        {kChunkTermExpression, "card \"two\"", 1},
        {kChunkTermExpression, "four", -1},
        {kChunkTermId, "1004", 2},
        {kChunkTermId, "99", -1},
        {kChunkTermId, "x1", -1},
        {26, nullptr, -1},
    };
    for (const Case &t_case : t_cases)
    {
        TsCard *t_card = Card(t_case.kind, t_case.text);
        TsCard *t_expected = t_case.expected < 0 ? nullptr : m_cards[t_case.expected];
        // The kind and text are printed on failure, as the line number alone would not tell which
        // row of the table failed.
        EXPECT_EQ(t_card, t_expected) << t_case.kind << " " << (t_case.text != nullptr ? t_case.text : "");
    }
}

TEST_F(StackTest, MarkedAndBackgroundFiltersRestrictCardCounting)
{
    m_stack->setmark();
    // No card is marked yet, so the filter leaves nothing to step to although the stack has three
    // cards.
    EXPECT_EQ(Card(kChunkTermNext), nullptr);
    m_cards[2]->setmark(true);
    EXPECT_EQ(Card(kChunkTermNext), m_cards[2]);
    // First and next give the same card, because the third is the only one marked and the other
    // two are not counted.
    EXPECT_EQ(Card(kChunkTermFirst), m_cards[2]);
    // The current card answers its id whatever the filters say; others
    // must pass them.
    EXPECT_EQ(Card(kChunkTermId, "1002"), m_cards[0]);
    // Card 1003 exists, but it is neither current nor marked.
    EXPECT_EQ(Card(kChunkTermId, "1003"), nullptr);
    // The mark filter has to go before the background filter is tried: the marked third card does
    // not hold B2, so the two together would leave no card to count.
    m_stack->clearmark();

    m_stack->setbackground(m_background2);
    uint32_t t_count = 0;
    m_stack->count(kTsObjectTypeCard, 0, nullptr, t_count);
    EXPECT_EQ(t_count, 1);
    m_stack->clearbackground();
    // t_count still holds 1 from the call above, so a result of 3 also shows that the count is set
    // and not added to.
    m_stack->count(kTsObjectTypeCard, 0, nullptr, t_count);
    EXPECT_EQ(t_count, 3);
    // A group counts the cards it is placed on.
    t_count = 0;
    m_background->count(kTsObjectTypeCard, nullptr, t_count);
    EXPECT_EQ(t_count, 3);
}

TEST_F(StackTest, CardControlsByOrdinalIdNameAndFilter)
{
    TsCard *t_card = m_cards[0];
    // Layer order: B (bb, N (F)), B2, OK, G1 (inner).
    EXPECT_EQ(Child(t_card, kChunkTermFirst, "", kTsObjectTypeButton), m_bb);
    EXPECT_EQ(Child(t_card, kChunkTermLast, "", kTsObjectTypeButton), m_inner);
    EXPECT_EQ(Child(t_card, kChunkTermExpression, "2", kTsObjectTypeButton), m_ok);
    EXPECT_EQ(Child(t_card, kChunkTermExpression, "F", kTsObjectTypeField), m_field);
    EXPECT_EQ(Child(t_card, kChunkTermExpression, "field \"F\"", kTsObjectTypeField), m_field);
    EXPECT_EQ(Child(t_card, kChunkTermExpression, "N", kTsObjectTypeGroup), m_nested);
    EXPECT_EQ(Child(t_card, kChunkTermId, std::to_string(m_inner->getid()).c_str(), kTsObjectTypeButton), m_inner);
    // The id is right but the type is not, and both have to match.
    EXPECT_EQ(Child(t_card, kChunkTermId, std::to_string(m_inner->getid()).c_str(), kTsObjectTypeField), nullptr);
    EXPECT_EQ(Child(t_card, kChunkTermId, "abc", kTsObjectTypeButton), nullptr);
    EXPECT_EQ(Child(t_card, kChunkTermExpression, "0", kTsObjectTypeButton), nullptr);
    EXPECT_EQ(Child(t_card, kChunkTermExpression, "9", kTsObjectTypeButton), nullptr);
    // A card is not a control, so asking a card for one finds nothing, even with an ordinal that
    // fits.
    EXPECT_EQ(Child(t_card, kChunkTermFirst, "", kTsObjectTypeCard), nullptr);
    // The card filter skips the backgrounds' children; the background
    // filter never finds a control placed on the card.
    EXPECT_EQ(Child(t_card, kChunkTermFirst, "", kTsObjectTypeButton, kTsObjectTypeCard), m_ok);
    EXPECT_EQ(Child(t_card, kChunkTermExpression, "OK", kTsObjectTypeButton, kTsObjectTypeBackground), nullptr);
    EXPECT_EQ(Child(t_card, kChunkTermExpression, "bb", kTsObjectTypeButton, kTsObjectTypeBackground), m_bb);
    // The any-control type counts groups and their children alike.
    EXPECT_EQ(t_card->getobjbylayer(1), m_background);
    // Layers number every control in order, going down into groups: B is 1, bb 2, N 3 and F 4.
    EXPECT_EQ(t_card->getobjbylayer(4), m_field);
    // Layers start at 1, so 0 names none, and 65536 lies far past the last layer here.
    EXPECT_EQ(t_card->getobjbylayer(0), nullptr);
    EXPECT_EQ(t_card->getobjbylayer(65536), nullptr);
    uint32_t t_count = 0;
    t_card->count(kTsObjectTypeButton, 0, nullptr, t_count, false);
    // The three are bb inside B, OK on the card and inner inside G1, so children of groups are
    // included.
    EXPECT_EQ(t_count, 3);
}

TEST_F(StackTest, HyperCardAddressingLooksForFieldsInBackgroundsAndButtonsOnTheCard)
{
    // The flag is added to those already set, so the stack's other settings stay as the fixture
    // left them.
    m_stack->setflags(m_stack->getflags() | kTsStackFlagHcAddressing);
    TsCard *t_card = m_cards[0];
    // Without the flag button 1 would be bb, the first in the layers. With it, a button lookup
    // that names no filter looks at the card's own controls, and a field lookup looks in the
    // backgrounds.
    EXPECT_EQ(Child(t_card, kChunkTermExpression, "1", kTsObjectTypeButton), m_ok);
    EXPECT_EQ(Child(t_card, kChunkTermExpression, "1", kTsObjectTypeField), m_field);
    // Any control is never re-filtered.
    EXPECT_EQ(Child(t_card, kChunkTermExpression, "1", kTsObjectTypeAnyControl), m_background);
}

TEST_F(StackTest, AGroupsOwnLookupsCountOnlyItsChildren)
{
    TsStringRef t_empty = Text("");
    // F lies inside the nested group N, so the search goes down through nested groups. The group
    // asked is not counted itself: its first control is bb.
    EXPECT_EQ(m_background->getchild(kChunkTermLast, t_empty, kTsObjectTypeAnyControl), m_field);
    EXPECT_EQ(m_background->getchild(kChunkTermFirst, t_empty, kTsObjectTypeAnyControl), m_bb);
    EXPECT_EQ(m_background->getchild(kChunkTermFirst, t_empty, kTsObjectTypeGroup), m_nested);
    TsValueRelease(t_empty);
}

TEST_F(StackTest, BackgroundsByOrdinalIdAndName)
{
    m_stack->open();
    EXPECT_EQ(m_stack->getbackgroundbyordinal(kChunkTermThis), m_background);
    EXPECT_EQ(m_stack->getbackgroundbyordinal(kChunkTermFirst), m_background);
    // The nested group N counts as a background here and comes second, ahead of B2.
    EXPECT_EQ(m_stack->getbackgroundbyordinal(kChunkTermFirst + 1), m_nested);
    TsNameRef t_name = Name("B2");
    EXPECT_EQ(m_stack->getbackgroundbyname(t_name), m_background2);
    TsValueRelease(t_name);
    EXPECT_EQ(m_stack->getbackgroundbyid(m_background2->getid()), m_background2);
    // The id belongs to an object of this stack, but to a button, so the lookup by background
    // refuses it.
    EXPECT_EQ(m_stack->getbackgroundbyid(m_ok->getid()), nullptr);
}

TEST_F(StackTest, AnyObjectByIdAndNameThroughTheStack)
{
    // Only the search into groups finds a group's child; once found it is
    // cached and found either way.
    EXPECT_EQ(m_stack->getcontrolid(kTsObjectTypeField, m_field->getid(), false), nullptr);
    EXPECT_EQ(m_stack->getcontrolid(kTsObjectTypeField, m_field->getid(), true), m_field);
    // The same call returned nothing two steps earlier; only the deep search in between has
    // changed the result, so the order of these three checks matters.
    EXPECT_EQ(m_stack->getcontrolid(kTsObjectTypeField, m_field->getid(), false), m_field);
    EXPECT_EQ(m_stack->getcontrolid(kTsObjectTypeAnyControl, m_ok->getid(), false), m_ok);
    // Found once, then through the cache.
    EXPECT_NE(m_stack->findobjectbyid(m_ok->getid()), nullptr);
    EXPECT_EQ(m_stack->getcontrolid(kTsObjectTypeButton, m_ok->getid(), false), m_ok);
    // A cached object still has its type checked: OK is in the cache, but it is no field.
    EXPECT_EQ(m_stack->getcontrolid(kTsObjectTypeField, m_ok->getid(), false), nullptr);
    EXPECT_EQ(m_stack->getcardid(m_cards[1]->getid()), m_cards[1]);
    EXPECT_EQ(m_stack->getobjid(kTsObjectTypeButton, 0), nullptr);

    TsStringRef t_name = Text("OK");
    EXPECT_EQ(m_stack->getobjname(kTsObjectTypeButton, t_name), m_ok);
    TsValueRelease(t_name);
    // A name of digits is an id first.
    t_name = Text(std::to_string(m_ok->getid()));
    EXPECT_EQ(m_stack->getobjname(kTsObjectTypeButton, t_name), m_ok);
    TsValueRelease(t_name);
    t_name = Text("nothing");
    EXPECT_EQ(m_stack->getobjname(kTsObjectTypeButton, t_name), nullptr);
    TsValueRelease(t_name);
}

TEST_F(StackTest, SubstacksByNameNumberAndAltId)
{
    TsStack *t_sub1 = new TsStack;
    t_sub1->setname_cstring("sub1");
    TsStack *t_sub2 = new TsStack;
    t_sub2->setname_cstring("sub2");
    TsExecContext t_ctxt;
    // Only the second substack gets an alternative id, so a lookup that stopped at the first
    // substack would not find 77.
    t_sub2->SetAltId(t_ctxt, 77);
    m_stack->appendsubstack(t_sub1);
    m_stack->appendsubstack(t_sub2);
    EXPECT_FALSE(t_sub1->ismainstack());
    EXPECT_TRUE(m_stack->ismainstack());

    TsNameRef t_name = Name("sub2");
    EXPECT_EQ(m_stack->findsubstackname(t_name), t_sub2);
    // A substack can find its sibling, as the search covers the main stack's substacks and not
    // just those below the stack asked.
    EXPECT_EQ(t_sub1->findsubstackname(t_name), t_sub2);
    TsValueRelease(t_name);
    t_name = Name("1");
    // No substack has the name "1", so the text is taken as a position, and sub1 was appended
    // first.
    EXPECT_EQ(m_stack->findsubstackname(t_name), t_sub1);
    TsValueRelease(t_name);
    EXPECT_EQ(t_sub1->findstackid(77), t_sub2);
    // An id of 0 matches no stack, not even sub1, which was given no alternative id.
    EXPECT_EQ(t_sub1->findstackid(0), nullptr);
    uint32_t t_count = 0;
    m_stack->count(kTsObjectTypeStack, 0, t_sub2, t_count);
    EXPECT_EQ(t_count, 2);

    // A substack's message goes to its main stack.
    SetScriptText(m_stack, NoteHandler("main", true));
    TsNameRef t_mouse_up = Name("mouseUp");
    // sub1 has no script, so the first note comes from the main stack, and the message then goes
    // on to the top.
    t_sub1->message(t_mouse_up);
    EXPECT_EQ(TraceText(), "main top:mouseUp");
    TsValueRelease(t_mouse_up);
}

TEST_F(StackTest, TheIdCacheGrowsOneSizeStepWhenFullAndReusesDeletedSlots)
{
    TsStackIdCache t_cache;
    ASSERT_TRUE(t_cache.RehashBuckets(1));
    // Three slots are few enough to fill by hand, which lets the test hit the exact point of
    // growth.
    EXPECT_EQ(t_cache.GetSlotCount(), 3u);
    std::vector<TsObject *> t_objects;
    for (uint32_t i = 0; i < 4; i++)
    {
        TsObject *t_object = new TsObject;
        t_object->setid(100 + i);
        t_objects.push_back(t_object);
    }
    for (uint32_t i = 0; i < 3; i++)
        ASSERT_TRUE(t_cache.CacheObject(t_objects[i]));
    // A full table does not grow by itself; the fourth object, which finds no slot, is what takes
    // it from 3 to 7.
    EXPECT_EQ(t_cache.GetSlotCount(), 3u);
    ASSERT_TRUE(t_cache.CacheObject(t_objects[3]));
    EXPECT_EQ(t_cache.GetSlotCount(), 7u);
    // Growth rehashes the table, so the three earlier objects must still be found along with the
    // new one.
    for (uint32_t i = 0; i < 4; i++)
        EXPECT_EQ(t_cache.FindObject(100 + i), t_objects[i]);
    t_cache.UncacheObject(t_objects[1]);
    EXPECT_EQ(t_cache.FindObject(101), nullptr);
    // The object's own flag has to agree with the table, so uncaching clears it as well.
    EXPECT_EQ(t_objects[1]->getauxflags() & kTsObjectAuxFlagInIdCache, 0);
    ASSERT_TRUE(t_cache.CacheObject(t_objects[1]));
    EXPECT_EQ(t_cache.GetSlotCount(), 7u);
    EXPECT_EQ(t_cache.GetCount(), 4u);
    // An object of the same id replaces the earlier one, which is then no
    // longer cached.
    TsObject *t_twin = new TsObject;
    // 102 is also the id of t_objects[2], which is cached at this point.
    t_twin->setid(102);
    ASSERT_TRUE(t_cache.CacheObject(t_twin));
    EXPECT_EQ(t_cache.FindObject(102), t_twin);
    EXPECT_EQ(t_objects[2]->getauxflags() & kTsObjectAuxFlagInIdCache, 0);
    // The displaced object shares its id with the twin. Uncaching it must go by the object and not
    // by the id alone, or the twin would be lost.
    t_cache.UncacheObject(t_objects[2]);
    EXPECT_EQ(t_cache.FindObject(102), t_twin);
    // The hash folds twice. For 0x12345678 the first fold gives 0x1235741E, and the second, with
    // shifts by 7 and 4, gives 0x133249B7. The expression repeats the first fold because the
    // second uses its result three times.
    EXPECT_EQ(TsStackIdCache::HashId(0x12345678), (0x12345678u ^ (0x12345678u >> 12) ^ (0x12345678u >> 20)) ^
                                                       ((0x12345678u ^ (0x12345678u >> 12) ^ (0x12345678u >> 20)) >> 7) ^
                                                       ((0x12345678u ^ (0x12345678u >> 12) ^ (0x12345678u >> 20)) >> 4));
    t_cache.UncacheObject(t_twin);
    for (TsObject *t_object : t_objects)
    {
        // The cache holds bare pointers, so objects leave it before they are deleted. t_objects[2]
        // is out already, and uncaching it again does nothing.
        t_cache.UncacheObject(t_object);
        delete t_object;
    }
    delete t_twin;
}

TEST_F(StackTest, AReservedIdCacheTakesThatManyWithoutGrowingAndUnlessTakenKeepsTheHolder)
{
    TsStackIdCache t_cache;
    ASSERT_TRUE(t_cache.Reserve(1000));
    uint32_t t_slots = t_cache.GetSlotCount();
    EXPECT_GE(t_slots, 1000u);
    // A reserve within the room there is changes nothing.
    ASSERT_TRUE(t_cache.Reserve(10));
    EXPECT_EQ(t_cache.GetSlotCount(), t_slots);
    std::vector<TsObject *> t_objects;
    for (uint32_t i = 0; i < 1000; i++)
    {
        TsObject *t_object = new TsObject;
        // The ids run 1, 8, 15 and so on up to 6994, all different and well below the 100000 where
        // the second batch starts.
        t_object->setid(1 + i * 7);
        t_objects.push_back(t_object);
        // While no id is taken the two ways of caching must behave alike, so the loop alternates
        // between them.
        ASSERT_TRUE(i % 2 == 0 ? t_cache.CacheObject(t_object) : t_cache.CacheObjectUnlessTaken(t_object));
    }
    EXPECT_EQ(t_cache.GetSlotCount(), t_slots);
    EXPECT_EQ(t_cache.GetCount(), 1000u);
    for (uint32_t i = 0; i < 1000; i++)
        ASSERT_EQ(t_cache.FindObject(1 + i * 7), t_objects[i]) << i;

    // Another object of a cached id leaves the holder in place and is not
    // marked; once the holder is gone it takes the slot.
    TsObject *t_twin = new TsObject;
    t_twin->setid(t_objects[3]->getid());
    // The call returns true although the twin is not stored: the result reports that nothing
    // failed, not that the object went in.
    ASSERT_TRUE(t_cache.CacheObjectUnlessTaken(t_twin));
    EXPECT_EQ(t_cache.FindObject(t_twin->getid()), t_objects[3]);
    EXPECT_EQ(t_twin->getauxflags() & kTsObjectAuxFlagInIdCache, 0);
    EXPECT_NE(t_objects[3]->getauxflags() & kTsObjectAuxFlagInIdCache, 0);
    t_cache.UncacheObject(t_objects[3]);
    ASSERT_TRUE(t_cache.CacheObjectUnlessTaken(t_twin));
    EXPECT_EQ(t_cache.FindObject(t_twin->getid()), t_twin);
    // One object left and one took its place, so the count is back at 1000.
    EXPECT_EQ(t_cache.GetCount(), 1000u);

    // Past the reserved room the table still grows as it fills.
    std::vector<TsObject *> t_more;
    for (uint32_t i = 0; i < 2000; i++)
    {
        TsObject *t_object = new TsObject;
        t_object->setid(100000 + i);
        t_more.push_back(t_object);
        ASSERT_TRUE(t_cache.CacheObjectUnlessTaken(t_object));
    }
    EXPECT_GT(t_cache.GetSlotCount(), t_slots);
    for (uint32_t i = 0; i < 2000; i++)
        ASSERT_EQ(t_cache.FindObject(100000 + i), t_more[i]) << i;
    // Index 3 is skipped because its id, 22, now answers with the twin.
    for (uint32_t i = 0; i < 1000; i++)
        if (i != 3)
            ASSERT_EQ(t_cache.FindObject(1 + i * 7), t_objects[i]) << i;

    // The twin is in neither list, so it is uncached and deleted on its own.
    t_cache.UncacheObject(t_twin);
    delete t_twin;
    for (std::vector<TsObject *> *t_list : {&t_objects, &t_more})
        for (TsObject *t_object : *t_list)
        {
            t_cache.UncacheObject(t_object);
            delete t_object;
        }
    EXPECT_EQ(t_cache.GetCount(), 0u);
}

TEST_F(StackTest, AnIdMissCachesEveryTopLevelControlAndTheFirstOfTwinsAnswers)
{
    // Many controls, so that the walk fills a table many size steps past
    // its first; two of them share an id.
    std::vector<TsControl *> t_made;
    for (uint32_t i = 0; i < 3000; i++)
    {
        TsControl *t_button = Make<TsOpaqueButton>("many");
        m_stack->appendcontrol(t_button);
        t_button->setparent(m_stack);
        t_made.push_back(t_button);
    }
    // The twin stands later in the stack's list than the control whose id it takes, so the walk
    // meets t_made[1000] first.
    t_made[2000]->setid(t_made[1000]->getid());
    // Dropping the cache turns the next lookup into a miss, which has to walk the controls and
    // fill a new cache.
    m_stack->freeobjectidcache();
    EXPECT_EQ(m_stack->getcontrolid(kTsObjectTypeButton, t_made[2000]->getid(), false), t_made[1000]);
    ASSERT_NE(m_stack->getidcache(), nullptr);
    // That single lookup must have cached all the controls, as findobjectbyid is now asked for
    // each without another search. Index 2000 is left out because its id answers with
    // t_made[1000].
    for (uint32_t i = 0; i < 3000; i++)
        if (i != 2000)
            ASSERT_EQ(m_stack->findobjectbyid(t_made[i]->getid()), t_made[i]) << i;
    EXPECT_EQ(m_stack->findobjectbyid(m_ok->getid()), m_ok);
    EXPECT_EQ(t_made[2000]->getauxflags() & kTsObjectAuxFlagInIdCache, 0);
    // A miss that finds nothing still answers nothing, the cache kept, and
    // makes no more room for controls that are in it already.
    uint32_t t_slots = m_stack->getidcache()->GetSlotCount();
    EXPECT_EQ(m_stack->getcontrolid(kTsObjectTypeButton, 0x7FFFFFF0u, false), nullptr);
    EXPECT_EQ(m_stack->findobjectbyid(t_made[5]->getid()), t_made[5]);
    // The failed search walks the same controls again. If it reserved room for them a second time,
    // repeated misses would keep enlarging the table.
    EXPECT_EQ(m_stack->getidcache()->GetSlotCount(), t_slots);
    for (TsControl *t_control : t_made)
    {
        // Each control is taken out of the stack before it is destroyed, so the stack is not left
        // with a pointer to it.
        m_stack->removecontrol(t_control);
        t_control->destroy();
    }
}

TEST_F(StackTest, AnObjectLeavesTheCacheWhenDeletedOrRenumbered)
{
    // inner lies inside G1, so the deep search is needed to find it and bring it into the cache.
    EXPECT_EQ(m_stack->getcontrolid(kTsObjectTypeButton, m_inner->getid(), true), m_inner);
    ASSERT_EQ(m_stack->findobjectbyid(m_inner->getid()), m_inner);
    TsExecContext t_ctxt;
    // The old id is kept because SetId overwrites it, and the next check asks whether the cache
    // still answers to it.
    uint32_t t_old = m_inner->getid();
    m_inner->SetId(t_ctxt, 5000);
    EXPECT_EQ(m_stack->findobjectbyid(t_old), nullptr);
    EXPECT_EQ(m_stack->getcontrolid(kTsObjectTypeButton, 5000, true), m_inner);
    ASSERT_EQ(m_stack->findobjectbyid(5000), m_inner);
    // A group taken out of the stack takes its children out of the cache.
    m_stack->removecontrol(m_cardgroup);
    EXPECT_EQ(m_stack->findobjectbyid(5000), nullptr);
    // The group goes back, so the stack ends with the controls the fixture gave it.
    m_stack->appendcontrol(m_cardgroup);
}

TEST_F(StackTest, ACopiedStackKeepsEveryIdAndSharesBackgroundsAgain)
{
    TsStack *t_copy = new TsStack(*m_stack);
    m_others.push_back(t_copy);
    EXPECT_EQ(t_copy->getid(), m_stack->getid());
    TsCard *t_first = t_copy->getcards();
    ASSERT_NE(t_first, nullptr);
    EXPECT_EQ(t_first->getid(), m_cards[0]->getid());
    TsControl *t_field = t_copy->getcontrolid(kTsObjectTypeField, m_field->getid(), true);
    ASSERT_NE(t_field, nullptr);
    // The ids are equal but the objects are not: the copy has a field of its own.
    EXPECT_NE(t_field, m_field);
    TsStringRef t_text = Text("F");
    EXPECT_EQ(t_first->getchild(kChunkTermExpression, t_text, kTsObjectTypeField, 0), t_field);
    TsValueRelease(t_text);
    // The copy's cards resolve to the copy's background, not the source's.
    TsControl *t_bg = t_first->getlayers()->getref();
    EXPECT_EQ(t_bg->getid(), m_background->getid());
    EXPECT_NE(t_bg, m_background);
    // The copy's second card refers to the same background object as its first, so the background
    // was copied once and not once per card.
    EXPECT_EQ(t_first->next()->getlayers()->getref(), t_bg);
}

TEST_F(StackTest, ACardCopiedIntoTheSameStackGetsFreshIdsAndSharesItsBackgrounds)
{
    // The stack's id is its counter, so ids given out after this point are larger than t_before.
    uint32_t t_before = m_stack->getid();
    TsCard *t_copy = m_cards[0]->clone(true, true);
    ASSERT_NE(t_copy, nullptr);
    EXPECT_GT(t_copy->getid(), t_before);
    EXPECT_EQ(TsRingCountForTest(m_stack->getcards()), 4u);
    // Every object of the stack still has its own id.
    EXPECT_EQ(m_stack->ensureuniqueids(), 0u);
    // The layer entries follow the card's order: B, then B2, then OK, then G1. The backgrounds are
    // referred to again, while OK and G1 are copies.
    TsObjptr *t_entry = t_copy->getlayers();
    EXPECT_EQ(t_entry->getref(), m_background);
    TsControl *t_ok = t_entry->next()->next()->getref();
    EXPECT_NE(t_ok, m_ok);
    EXPECT_GT(t_ok->getid(), t_before);
    TsGroup *t_group = static_cast<TsGroup *>(t_entry->next()->next()->next()->getref());
    ASSERT_NE(t_group, m_cardgroup);
    // Fresh ids reach the children of a copied group too, not only the group itself.
    EXPECT_GT(t_group->getcontrols()->getid(), t_before);
    EXPECT_NE(t_group->getcontrols()->getid(), m_inner->getid());
}

// A copy has no id until it first opens on its stack; then it and its
// children take fresh ones, kept through later openings.
TEST_F(StackTest, ACopyWithNoIdTakesOneFromItsStackWhenItFirstOpens)
{
    TsGroup *t_copy = new TsGroup(*m_cardgroup, false);
    ASSERT_EQ(t_copy->getid(), 0u);
    TsControl *t_child = t_copy->getcontrols();
    ASSERT_NE(t_child, nullptr);
    ASSERT_EQ(t_child->getid(), 0u);
    // The parent is set before opening, because the new ids come from the stack the copy belongs
    // to.
    t_copy->setparent(m_stack);
    uint32_t t_before = m_stack->getid();
    t_copy->open();
    EXPECT_GT(t_copy->getid(), t_before);
    EXPECT_GT(t_child->getid(), t_before);
    EXPECT_NE(t_child->getid(), t_copy->getid());
    uint32_t t_id = t_copy->getid();
    t_copy->close();
    t_copy->open();
    // A second open on top of the first must not renumber either, and the two closes below balance
    // the two opens.
    t_copy->open();
    EXPECT_EQ(t_copy->getid(), t_id);
    t_copy->close();
    t_copy->close();
    // An object that has an id keeps it.
    uint32_t t_ok = m_ok->getid();
    m_ok->open();
    EXPECT_EQ(m_ok->getid(), t_ok);
    m_ok->close();
    // The copy was given a parent but not appended to the stack's controls, so the test destroys
    // it itself.
    t_copy->destroy();
}

TEST_F(StackTest, APastedCardTakesFreshIdsFromTheDefaultStack)
{
    // With false as the first argument the card is left for paste to put into a stack, where the
    // test above passes true and calls no paste.
    TsCard *t_copy = m_cards[0]->clone(false, true);
    ASSERT_NE(t_copy, nullptr);
    t_copy->paste();
    EXPECT_EQ(m_stack->ensureuniqueids(), 0u);
    EXPECT_EQ(TsRingCountForTest(m_stack->getcards()), 4u);
    TsStringRef t_text = Text("inner");
    TsControl *t_inner = t_copy->getchild(kChunkTermExpression, t_text, kTsObjectTypeButton, 0);
    TsValueRelease(t_text);
    ASSERT_NE(t_inner, nullptr);
    EXPECT_NE(t_inner, m_inner);
    // The deep search by the new id must reach the pasted button and not the one it was copied
    // from.
    EXPECT_EQ(m_stack->getcontrolid(kTsObjectTypeButton, t_inner->getid(), true), t_inner);
}

TEST_F(StackTest, DuplicateIdsInsideGroupsAreRenumberedAndTheCounterRaised)
{
    m_inner->setid(m_ok->getid());
    // 90000 lies beyond the stack's counter, so a replacement id taken without first raising the
    // counter would come out below it.
    m_field->setid(90000);
    // A renumbering is reported on stderr, so the output is captured both to check the text and to
    // keep it out of the test log.
    testing::internal::CaptureStderr();
    EXPECT_EQ(m_stack->ensureuniqueids(), 1u);
    std::string t_report = testing::internal::GetCapturedStderr();
    EXPECT_NE(t_report.find("found duplicate id"), std::string::npos);
    EXPECT_NE(m_inner->getid(), m_ok->getid());
    EXPECT_GT(m_inner->getid(), 90000u);
    EXPECT_GT(m_stack->newid(), 90000u);
}

TEST_F(StackTest, DuplicateIdsAboveTheCounterAreFoundAsThoseBelowIt)
{
    // Ids the stack gave out and ids beyond its counter (a damaged file's)
    // are checked alike, the counter then rising above the largest.
    const uint32_t t_counter = m_stack->getid();
    const uint32_t t_ids[] = {t_counter, t_counter + 1, 70000, 5000000, 0x7FFFFFFFu};
    for (uint32_t t_id : t_ids)
    {
        SCOPED_TRACE(t_id);
        m_field->setid(t_id);
        m_inner->setid(t_id);
        testing::internal::CaptureStderr();
        EXPECT_EQ(m_stack->ensureuniqueids(), 1u);
        testing::internal::GetCapturedStderr();
        // F comes before inner in the layers, so F keeps the id and inner, met second, gives it
        // up.
        EXPECT_EQ(m_field->getid(), t_id);
        EXPECT_NE(m_inner->getid(), t_id);
        EXPECT_EQ(m_stack->ensureuniqueids(), 0u);
        // Each round raises the counter, so it is put back. After the first round it is at least
        // t_counter + 1, and the next id on the list would no longer lie beyond it.
        m_stack->setid(t_counter);
    }
}

TEST_F(StackTest, DuplicateIdsOutsideGroupsAreKeptAndOnlyAGroupsChildIsRenumbered)
{
    // Two top-level controls sharing an id keep it (something outside may
    // name either); a group's child with an id seen before takes a new one,
    // whatever came first.
    m_field->setid(m_ok->getid());
    testing::internal::CaptureStderr();
    EXPECT_EQ(m_stack->ensureuniqueids(), 0u);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(m_field->getid(), m_ok->getid());

    // Three objects now share the id. Only inner is both inside a group and met after another
    // holder, so it alone changes.
    m_inner->setid(m_ok->getid());
    testing::internal::CaptureStderr();
    EXPECT_EQ(m_stack->ensureuniqueids(), 1u);
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(m_field->getid(), m_ok->getid());
    EXPECT_NE(m_inner->getid(), m_ok->getid());
    EXPECT_EQ(m_stack->ensureuniqueids(), 0u);
}

TEST_F(StackTest, DeletingACardHandsItsControlsToItButLeavesSharedBackgrounds)
{
    m_stack->open();
    TsCard *t_card = m_cards[0];
    m_stack->close();
    // The current card is switched while the stack is closed, so the card to be deleted is not the
    // one in use when the stack opens again.
    m_stack->setcurcard(m_cards[1]);
    m_stack->open();
    ASSERT_TRUE(t_card->del());
    EXPECT_EQ(TsRingCountForTest(m_stack->getcards()), 2u);
    // OK left the stack together with its card, though neither is destroyed yet.
    EXPECT_EQ(m_stack->getcontrolid(kTsObjectTypeButton, m_ok->getid(), false), nullptr);
    EXPECT_EQ(m_stack->getcontrolid(kTsObjectTypeGroup, m_background->getid(), false), m_background);
    // B stays because other cards still hold it, and its parent moves from the deleted card to the
    // current one.
    EXPECT_EQ(m_background->getparent(), m_cards[1]);
    // The id is read now, because G1 goes with the card and the pointer must not be used after the
    // destroy.
    uint32_t t_group_id = m_cardgroup->getid();
    t_card->destroy();
    // The card's own controls went with it.
    EXPECT_EQ(m_stack->getcontrolid(kTsObjectTypeGroup, t_group_id, false), nullptr);
}

TEST_F(StackTest, ACardThatMayNotBeDeletedStays)
{
    m_cards[0]->setflag(true, kTsCardFlagCantDelete);
    EXPECT_FALSE(m_cards[0]->del());
    EXPECT_EQ(TsRingCountForTest(m_stack->getcards()), 3u);
    // The error list is global, so it is emptied here and nothing carries over into another test.
    Tseerror->clear();
}

TEST_F(StackTest, RelativePathsResolveAgainstTheStacksFile)
{
    TsStringRef t_base = Text("/a/b/s");
    m_stack->setfilename(t_base);
    TsValueRelease(t_base);
    struct Case
    {
        const char *path;
        const char *expected;
    };
    // The last part of /a/b/s is the stack's file, so its folder is /a/b. "./x/y" loses its
    // leading "./" and becomes /a/b/x/y, while a bare "x" becomes /a/b/x.
    for (const Case &t_case : {Case{"./x/y", "/a/b/x/y"}, Case{"x", "/a/b/x"}})
    {
        TsStringRef t_path = Text(t_case.path), t_result = nullptr;
        ASSERT_TRUE(m_stack->resolve_relative_path(t_path, t_result));
        EXPECT_EQ(TextOf(t_result), t_case.expected);
        TsValueRelease(t_path);
        TsValueRelease(t_result);
    }
    t_base = Text("nofolder");
    m_stack->setfilename(t_base);
    TsValueRelease(t_base);
    TsStringRef t_path = Text("x"), t_result = nullptr;
    // "nofolder" contains no slash and so gives no folder to resolve against. The call fails, and
    // only t_path is released below.
    EXPECT_FALSE(m_stack->resolve_relative_path(t_path, t_result));
    TsValueRelease(t_path);
}

} // namespace
