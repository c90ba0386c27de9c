/*
 * Checks that key names and keys convert both ways, that lookup ignores letter case, and that
 * unknown names give no key.
 */
#include <gtest/gtest.h>

#include "engine/input/Key.h"

namespace Engine {
namespace {

TEST(Key, EveryKeyHasANameThatLeadsBackToIt) {
    // Walks the enum by number, so `A` must stay its first tested key and `Back` its last, with no
    // gaps between them.
    for (int index = static_cast<int>(Key::A); index <= static_cast<int>(Key::Back); ++index) {
        const Key key = static_cast<Key>(index);
        const std::string_view name = KeyName(key);
        ASSERT_NE(name, "unknown") << index;
        EXPECT_EQ(KeyFromName(name), key) << name;
    }
    EXPECT_EQ(KeyFromName("Escape"), Key::Escape) << "any letter case";
    EXPECT_EQ(KeyFromName("E"), Key::E);
    EXPECT_EQ(KeyFromName("7"), Key::Digit7);
    EXPECT_EQ(KeyFromName("f12"), Key::F12);
    for (const char* bad : {"", "unknown", "esc ape", "f13", "ee"}) {
        EXPECT_FALSE(KeyFromName(bad).has_value()) << bad;
    }
}

}  // namespace
}  // namespace Engine
