// Host names against certificate names: whole names, the "*" of a
// leftmost component (also inside it), caseless comparison, and the names
// a wildcard must never stand for.

#include "network/ssl.h"

#include <gtest/gtest.h>

namespace
{

struct NameCase
{
    const char *name; // from the certificate
    const char *host;
    bool match;
};

TEST(SslNames, IdentityMatchesComponentByComponent)
{
    const NameCase t_cases[] = {
        {"a.b", "a.b", true},
        {"a.b", "a.c", false},
        {"A.Example.COM", "a.example.com", true},
        {"*.a.b", "c.a.b", true},
        {"*.a.b", "a.b", false},
        {"*.a.b", "d.c.a.b", false},
        {"h*t.a.b", "hot.a.b", true},
        {"h*t.a.b", "ht.a.b", true},
        {"h*t.a.b", "hop.a.b", false},
        {"*t.a.b", "host.a.b", true},
        // A wildcard stands only in the leftmost component of a name of
        // three components or more.
        {"*.b", "a.b", false},
        {"*", "localhost", false},
        {"a.*.c", "a.b.c", false},
        {"a.b.*", "a.b.c", false},
        {"localhost", "localhost", true},
        {"localhost", "localhost.", false},
        {"", "a", false},
        {"a.b.", "a.b.", true},
    };
    for (const NameCase &t_case : t_cases)
        EXPECT_EQ(ssl_match_identity(t_case.name, t_case.host), t_case.match) << t_case.name << " / " << t_case.host;
}

TEST(SslNames, ComponentWildcardRules)
{
    const NameCase t_cases[] = {
        {"", "", true},
        {"", "a.", false},
        {"c.", "c.", true},
        {"*.", "c.", true},
        {"*", "anything", true},
        {"x*", "x", true},
        {"x*y.", "xabcy.", true},
        {"x*y.", "xabc.", false},
        {"ab", "abc", false},
    };
    for (const NameCase &t_case : t_cases)
        EXPECT_EQ(ssl_match_component(t_case.name, t_case.host), t_case.match) << t_case.name << " / " << t_case.host;
}

} // namespace
