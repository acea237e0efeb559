// The named transitions: their catalogue, the conversion of a script's
// arguments into their parameters, their frames at time 1/2 against the
// frames gen_effects.py composed, and their first and last frames.

#include "rendering/core_image.h"
#include "rendering/transitions.h"
#include "rendering/visual_effects.h"

#include "effect_frames.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

using namespace effect_frames;

namespace
{
// Each TEST_F runs on its own instance of this fixture, so every test starts with the effects
// registered and with its own pair of pictures, whatever the test before it did.
class Transitions : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A failed ASSERT here leaves SetUp at once and googletest then skips the test body, so
        // the tests can use both pictures without checking them again. TearDown still runs in that
        // case.
        ASSERT_TRUE(TsGraphicsInitialize());
        TsCoreImageRegister();
        from = Picture("from");
        to = Picture("to");
        ASSERT_NE(from, nullptr);
        ASSERT_NE(to, nullptr);
    }
    void TearDown() override
    {
        // The running effect is ended first, so no transition is still under way when the pictures
        // it was begun with are released below.
        TsCoreImageEffectEnd();
        TsCoreImageUnregister();
        TsGImageRelease(from);
        TsGImageRelease(to);
    }
    // Both start as null because TearDown also runs after a SetUp that stopped early, and must not
    // then read an unset pointer.
    TsGImageRef from = nullptr, to = nullptr;
};

// An argument list built from (key, value) pairs, in order; freed with it.
struct Arguments
{
    // Owns the key and value strings, which the destructor releases. The next pointers of the
    // elements point into this same vector, so adding an item after construction could leave them
    // dangling.
    std::vector<TsEffectArgument> items;
    explicit Arguments(std::initializer_list<std::pair<const char *, const char *>> p_pairs)
    {
        items.reserve(p_pairs.size());
        for (const auto &t_pair : p_pairs)
        {
            TsEffectArgument t_argument{nullptr, nullptr, nullptr};
            // EXPECT is used because the ASSERT macros return from the function, which a
            // constructor does not allow.
            EXPECT_TRUE(TsStringCreateWithCString(t_pair.first, t_argument.key));
            EXPECT_TRUE(TsStringCreateWithCString(t_pair.second, t_argument.value));
            items.push_back(t_argument);
        }
        // Linking waits until every item is in place, when the addresses are final. With two
        // pairs, items[0].next points at items[1] and items[1].next stays null, which ends the
        // list. Writing the bound as i + 1 keeps an empty list from wrapping round, as size() - 1
        // would.
        for (size_t i = 0; i + 1 < items.size(); i++)
            items[i].next = &items[i + 1];
    }
    ~Arguments()
    {
        for (TsEffectArgument &t_argument : items)
        {
            TsValueRelease(t_argument.key);
            TsValueRelease(t_argument.value);
        }
    }
    // An empty list is passed on as null. The pointer is good only while this object lives.
    const TsEffectArgument *First() const { return items.empty() ? nullptr : &items[0]; }
};

// Colours by name, as the screen knows them: "red" and "teal" only.
bool TestParseColor(TsStringRef p_text, TsColor &r_color)
{
    if (TsStringIsEqualToCString(p_text, "red", kTsUnicodeCompareOptionCaseless))
    {
        r_color.red = 0xFFFF, r_color.green = 0, r_color.blue = 0;
        return true;
    }
    if (TsStringIsEqualToCString(p_text, "teal", kTsUnicodeCompareOptionCaseless))
    {
        // The low bytes are there to tell cutting from rounding. The high byte of 0x80FF is 0x80,
        // while rounding to the nearest 0x100 would give 0x81. The colour test below expects 0x80
        // for both green and blue.
        r_color.red = 0x0000, r_color.green = 0x80FF, r_color.blue = 0x807F;
        return true;
    }
    return false;
}

// One image object, named "gradient" or id 1002: the mask picture.
int s_find_calls = 0;
// A match makes a picture by a call of its own and does not release it, so the reference goes to
// whoever asked. The result is also false when the name matches but the picture could not be made.
bool TestFindImage(TsStringRef p_text, TsGImageRef &r_image)
{
    s_find_calls++;
    if (!TsStringIsEqualToCString(p_text, "gradient", kTsUnicodeCompareOptionCaseless) &&
        !TsStringIsEqualToCString(p_text, "id 1002", kTsUnicodeCompareOptionCaseless))
        return false;
    r_image = Picture("mask");
    return r_image != nullptr;
}

const TsCoreImageResolvers kResolvers = {TestParseColor, TestFindImage};

// Starts a transition over kArea with the resolvers above, so colour and image arguments are
// looked up in the two test functions.
bool Begin(const char *p_name, TsGImageRef p_from, TsGImageRef p_to, const Arguments &p_arguments)
{
    // Ending first lets a loop begin one case after another. It also means that after a refused
    // begin no earlier transition is left running, which the stepping checks rely on.
    TsCoreImageEffectEnd();
    return TsCoreImageEffectBegin(p_name, p_from, p_to, kArea, float(kSurfaceHeight), p_arguments.First(), kResolvers);
}
} // namespace

TEST_F(Transitions, TheCatalogueListsEachNameOnceWithTypedParameters)
{
    std::vector<std::string> t_names;
    for (uint32_t i = 0; i < TsTransitionGetCount(); i++)
    {
        const TsTransitionInfo *t_info = TsTransitionGetInfo(i);
        ASSERT_NE(t_info, nullptr);
        const TsTransitionInfo *t_found = nullptr;
        EXPECT_TRUE(TsTransitionLookup(t_info->name, t_found));
        // Compares addresses, not contents: looking a name up must give the very entry that the
        // index gave.
        EXPECT_EQ(t_found, t_info);
        for (const std::string &t_seen : t_names)
            EXPECT_NE(t_seen, t_info->name);
        t_names.push_back(t_info->name);
    }
    // The index one past the last entry must give null. The loop above has covered all the valid
    // ones.
    EXPECT_EQ(TsTransitionGetInfo(TsTransitionGetCount()), nullptr);
    // These names must be present, but the list is not a limit: a new catalogue entry passes
    // without being added here.
    for (const char *t_name : {"DissolveTransition", "ColorFadeTransition", "PushTransition", "RevealTransition", "WipeTransition",
                               "IrisTransition", "ZoomTransition", "BlindsTransition", "MaskTransition", "BarnDoorTransition",
                               "CheckerboardTransition"})
    {
        const TsTransitionInfo *t_info = nullptr;
        EXPECT_TRUE(TsTransitionLookup(t_name, t_info)) << t_name;
    }
    // Names compare exactly.
    const TsTransitionInfo *t_info = nullptr;
    EXPECT_FALSE(TsTransitionLookup("dissolvetransition", t_info));
    EXPECT_FALSE(TsTransitionLookup("dissolve", t_info));
    EXPECT_FALSE(TsTransitionLookup("", t_info));
    EXPECT_FALSE(TsTransitionLookup(nullptr, t_info));
}

TEST_F(Transitions, BeginAcceptsOnlyArgumentsThatNameAParameterAndConvert)
{
    struct
    {
        const char *name;
        Arguments arguments;
        // The result expected of both the begin and the step after it.
        bool begins;
    } const kCases[] = {
        {"DissolveTransition", Arguments{}, true},
        // An argument the transition does not take.
        {"DissolveTransition", Arguments{{"angle", "45"}}, false},
        {"WipeTransition", Arguments{{"angle", "45"}}, true},
        // Keys match in any case.
        {"WipeTransition", Arguments{{"ANGLE", "45"}}, true},
        {"WipeTransition", Arguments{{"angle", "45"}, {"width", "3"}}, false},
        // Two arguments naming one parameter: only the first is taken.
        {"WipeTransition", Arguments{{"angle", "45"}, {"angle", "90"}}, false},
        // Numbers must be wholly numbers, and finite.
        {"WipeTransition", Arguments{{"angle", "45 degrees"}}, false},
        {"WipeTransition", Arguments{{"angle", ""}}, false},
        {"WipeTransition", Arguments{{"angle", "nan"}}, false},
        {"BlindsTransition", Arguments{{"width", " 12 "}}, true},
        // Vectors: 1 to 4 numbers, later ones ignored; empty or a bad one stops.
        {"IrisTransition", Arguments{{"center", "10,20"}}, true},
        {"IrisTransition", Arguments{{"center", "10"}}, true},
        {"IrisTransition", Arguments{{"center", "1,2,3,4,5"}}, true},
        {"IrisTransition", Arguments{{"center", "1,2,3,4,x"}}, true},
        {"IrisTransition", Arguments{{"center", ""}}, false},
        {"IrisTransition", Arguments{{"center", "1,x"}}, false},
        {"IrisTransition", Arguments{{"center", "1,,2"}}, false},
        // Colours by the screen's names.
        {"ColorFadeTransition", Arguments{{"color", "red"}}, true},
        {"ColorFadeTransition", Arguments{{"color", "no such colour"}}, false},
        // Images by object: a missing one stops.
        {"MaskTransition", Arguments{{"maskImage", "gradient"}}, true},
        {"MaskTransition", Arguments{{"maskimage", "id 1002"}}, true},
        {"MaskTransition", Arguments{{"maskImage", "missing"}}, false},
        // A name that is no transition.
        {"NoSuchTransition", Arguments{}, false},
    };
    for (const auto &t_case : kCases)
    {
        SCOPED_TRACE(t_case.name);
        // The first argument's value is added to the failure message, since many rows share a
        // transition name and the trace alone would not tell them apart. Rows without arguments
        // have no first item to read.
        std::string t_what = t_case.arguments.items.empty() ? std::string("(none)") : TsStringGetCString(t_case.arguments.items[0].value);
        EXPECT_EQ(Begin(t_case.name, from, to, t_case.arguments), t_case.begins) << t_what;
        // Only a transition that began can be stepped.
        Surface t_surface;
        // For a refused row this must fail too. It can, because Begin has already ended the
        // transition of the row before.
        EXPECT_EQ(TsCoreImageEffectStep(t_surface.context, 0.5f), t_case.begins) << t_what;
    }
}

TEST_F(Transitions, NothingBeginsWhileUnregisteredOrWithoutPictures)
{
    // Undoes the registration made in SetUp. Pictures and arguments are otherwise good, so being
    // unregistered is the one reason left for the refusal.
    TsCoreImageUnregister();
    EXPECT_FALSE(Begin("DissolveTransition", from, to, Arguments{}));
    // Registering again is needed for the checks below, and leaves TearDown a registration to
    // undo.
    TsCoreImageRegister();
    EXPECT_FALSE(Begin("DissolveTransition", nullptr, to, Arguments{}));
    EXPECT_FALSE(Begin("DissolveTransition", from, nullptr, Arguments{}));
    // The same call that was refused above now succeeds, which shows that the refusals came from
    // the missing registration or picture and not from the call itself.
    EXPECT_TRUE(Begin("DissolveTransition", from, to, Arguments{}));
    // Ending stops the stepping; ending twice is harmless.
    TsCoreImageEffectEnd();
    TsCoreImageEffectEnd();
    Surface t_surface;
    EXPECT_FALSE(TsCoreImageEffectStep(t_surface.context, 0.5f));
}

TEST_F(Transitions, AColourArgumentTakesTheHighByteOfEachChannel)
{
    // The argument list is a temporary that is gone when this statement ends, so the step below
    // has to work from the colour converted during the begin.
    ASSERT_TRUE(Begin("ColorFadeTransition", from, to, Arguments{{"color", "teal"}}));
    // Halfway the area is the colour alone.
    Surface t_surface;
    ASSERT_TRUE(TsCoreImageEffectStep(t_surface.context, 0.5f));
    // ASSERT stops at the first wrong pixel and gives its place within the area, where EXPECT
    // could report every pixel. The expected value has red 0x00, green 0x80 and blue 0x80 below a
    // top byte of 0xFF.
    for (uint32_t y = 0; y < kArea.height; y++)
        for (uint32_t x = 0; x < kArea.width; x++)
            ASSERT_EQ(t_surface.At(kArea.x + x, kArea.y + y), 0xFF008080u) << x << "," << y;
    EXPECT_EQ(t_surface.At(0, 0), kMagenta);
}

TEST_F(Transitions, EachFrameAtHalfTimeMatchesItsGeometry)
{
    // A second pair of pictures, used by the rows marked solid, which are the two zoom rows. The
    // fixture does not know of them, so the test releases them itself.
    TsGImageRef t_from_solid = Picture("from_solid"), t_to_solid = Picture("to_solid");
    struct
    {
        // The name of the expected frame without its "transition_" prefix: "push_90" is compared
        // with "transition_push_90".
        const char *file;
        const char *name;
        Arguments arguments;
        bool solid;
    } const kCases[] = {
        {"dissolve", "DissolveTransition", Arguments{}, false},
        {"push_0", "PushTransition", Arguments{}, false},
        {"push_90", "PushTransition", Arguments{{"angle", "90"}}, false},
        {"push_30", "PushTransition", Arguments{{"angle", "30"}}, false},
        {"reveal_180", "RevealTransition", Arguments{{"angle", "180"}}, false},
        {"reveal_270", "RevealTransition", Arguments{{"angle", "270"}}, false},
        {"wipe_0", "WipeTransition", Arguments{}, false},
        {"wipe_90", "WipeTransition", Arguments{{"angle", "90"}}, false},
        {"wipe_30", "WipeTransition", Arguments{{"angle", "30"}}, false},
        {"wipe_135", "WipeTransition", Arguments{{"angle", "135"}}, false},
        {"iris", "IrisTransition", Arguments{}, false},
        {"iris_corner", "IrisTransition", Arguments{{"center", "20,10"}}, false},
        {"zoom", "ZoomTransition", Arguments{}, true},
        {"zoom_corner", "ZoomTransition", Arguments{{"center", "100,60"}}, true},
        {"blinds_10", "BlindsTransition", Arguments{{"width", "10"}}, false},
        {"mask", "MaskTransition", Arguments{{"maskImage", "gradient"}}, false},
        {"barn_door", "BarnDoorTransition", Arguments{}, false},
        {"barn_door_60", "BarnDoorTransition", Arguments{{"angle", "60"}, {"center", "30,20"}}, false},
    };
    for (const auto &t_case : kCases)
    {
        SCOPED_TRACE(t_case.file);
        TsGImageRef t_from = t_case.solid ? t_from_solid : from, t_to = t_case.solid ? t_to_solid : to;
        ASSERT_TRUE(Begin(t_case.name, t_from, t_to, t_case.arguments));
        Surface t_surface;
        EXPECT_TRUE(TsCoreImageEffectStep(t_surface.context, 0.5f));
        // The dissolve row passes 1 as the last argument and every other row 0. Wrapping the
        // literal in std::string makes the comparison one of text, not of pointers.
        ExpectFrame(t_surface, std::string("transition_") + t_case.file, t_case.name == std::string("DissolveTransition") ? 1 : 0);
    }
    // The last row is not a solid one and each Begin ended the transition before it, so no
    // transition begun with these two pictures is running here.
    TsGImageRelease(t_from_solid);
    TsGImageRelease(t_to_solid);

    // Three quarters through, both halves of a checkerboard show.
    ASSERT_TRUE(Begin("CheckerboardTransition", from, to, Arguments{{"width", "20"}}));
    Surface t_surface;
    EXPECT_TRUE(TsCoreImageEffectStep(t_surface.context, 0.75f));
    ExpectFrame(t_surface, "transition_checkerboard_20");
}

TEST_F(Transitions, TheFirstFrameIsTheOldPictureAndTheLastTheNewOne)
{
    struct
    {
        const char *name;
        Arguments arguments;
    } const kCases[] = {
        {"DissolveTransition", Arguments{}},
        {"ColorFadeTransition", Arguments{{"color", "red"}}},
        {"PushTransition", Arguments{}},
        {"PushTransition", Arguments{{"angle", "210"}}},
        {"RevealTransition", Arguments{{"angle", "45"}}},
        {"WipeTransition", Arguments{{"angle", "-60"}}},
        {"WipeTransition", Arguments{{"angle", "180"}}},
        {"WipeTransition", Arguments{{"angle", "270"}}},
        {"IrisTransition", Arguments{}},
        {"IrisTransition", Arguments{{"center", "-50,400"}}},
        {"ZoomTransition", Arguments{{"center", "0,0"}}},
        {"BlindsTransition", Arguments{{"width", "7"}}},
        {"BlindsTransition", Arguments{{"width", "100000"}}},
        {"MaskTransition", Arguments{{"maskImage", "gradient"}}},
        // Without a mask the mask transition dissolves.
        {"MaskTransition", Arguments{}},
        {"BarnDoorTransition", Arguments{}},
        {"BarnDoorTransition", Arguments{{"angle", "90"}, {"center", "0,72"}}},
        {"CheckerboardTransition", Arguments{}},
        {"CheckerboardTransition", Arguments{{"width", "0"}}},
    };
    for (const auto &t_case : kCases)
    {
        SCOPED_TRACE(t_case.name);
        ASSERT_TRUE(Begin(t_case.name, from, to, t_case.arguments));
        // One begun transition is stepped onto four separate surfaces, in the order 0, 1, -3, 7.
        // Going back to the start after the last frame must give the first frame again, so a step
        // may depend on its time but not on the steps before it.
        Surface t_first, t_last, t_before, t_after;
        EXPECT_TRUE(TsCoreImageEffectStep(t_first.context, 0.0f));
        EXPECT_TRUE(TsCoreImageEffectStep(t_last.context, 1.0f));
        // Times outside 0 to 1 are held to its ends.
        EXPECT_TRUE(TsCoreImageEffectStep(t_before.context, -3.0f));
        EXPECT_TRUE(TsCoreImageEffectStep(t_after.context, 7.0f));
        EXPECT_TRUE(AreaShows(t_first, from));
        EXPECT_TRUE(AreaShows(t_last, to));
        // Whole surfaces are compared here, so pixels outside the area have to agree as well.
        EXPECT_EQ(t_before.pixels, t_first.pixels);
        EXPECT_EQ(t_after.pixels, t_last.pixels);
        // Nothing outside the area is touched.
        EXPECT_EQ(t_first.At(0, 0), kMagenta);
        // The first frame is checked at the top left corner and the last at the opposite one, so
        // drawing that spills over either end of the area can be noticed.
        EXPECT_EQ(t_last.At(kSurfaceWidth - 1, kSurfaceHeight - 1), kMagenta);
    }
}

TEST_F(Transitions, TheEffectPlayerStepsARunningTransitionByTheElapsedFraction)
{
    // The transition has to be begun before the player's step, since the state below carries
    // neither its name nor its angle.
    ASSERT_TRUE(Begin("WipeTransition", from, to, Arguments{{"angle", "30"}}));
    Surface t_surface;
    // The fields are filled by position. The last two give 666 / 1332 = 0.5, so the player has to
    // draw the same frame as the "wipe_30" row, which steps directly to 0.5 with the same angle.
    TsVisualEffectState t_state{from, to, kTsVisualEffectTypeNamedTransition, 0, kArea, 666, 1332};
    EXPECT_TRUE(TsVisualEffectRenderStep(t_surface.context, t_state));
    ExpectFrame(t_surface, "transition_wipe_30");
}
