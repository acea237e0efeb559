// The objects that show an image: registered once each, the latest first,
// told of every change until they decline, forgotten when they go, and
// told with the deleting flag when the image goes.

#include "images/image_control.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace
{
std::vector<std::pair<TsObject *, bool>> s_told;
TsObject *s_declining = nullptr;

bool Tell(TsObject *p_need, TsObject *, bool p_deleting)
{
    s_told.emplace_back(p_need, p_deleting);
    return p_need != s_declining;
}

using Told = std::vector<std::pair<TsObject *, bool>>;
} // namespace

TEST(ImageNeeds, RegisteredObjectsAreToldUntilTheyDeclineOrGoAndWhenTheImageGoes)
{
    auto t_saved = Tsimageneedhook;
    Tsimageneedhook = Tell;
    s_told.clear();
    s_declining = nullptr;
    TsImage a, b;
    {
        TsImage t_image;
        t_image.addneed(&a);
        t_image.addneed(&b);
        // Registered again: listed once, moved to the head.
        t_image.addneed(&a);
        t_image.notifyneeds(false);
        EXPECT_EQ(s_told, (Told{{&a, false}, {&b, false}}));

        // b declines once and is then forgotten.
        s_told.clear();
        s_declining = &b;
        t_image.notifyneeds(false);
        t_image.notifyneeds(false);
        EXPECT_EQ(s_told, (Told{{&a, false}, {&b, false}, {&a, false}}));

        // An object deleted while registered is not told.
        s_told.clear();
        TsImage *c = new TsImage;
        t_image.addneed(c);
        delete c;
        t_image.notifyneeds(false);
        EXPECT_EQ(s_told, (Told{{&a, false}}));

        // A flip tells them too.
        s_told.clear();
        t_image.flip(true);
        EXPECT_EQ(s_told, (Told{{&a, false}}));
        s_told.clear();
    }
    // The image going tells the rest with the deleting flag.
    EXPECT_EQ(s_told, (Told{{&a, true}}));
    Tsimageneedhook = t_saved;
}
