/*
 * Checks that Character is an abstract component which the type registry lists under its own name,
 * with Component as its base, and which it refuses to create.
 */
#include <type_traits>

#include <gtest/gtest.h>

#include "engine/core/TypeRegistry.h"
#include "game/player/Character.h"
#include "game/player/PlayerTypes.h"

using namespace ProjectGrimhalde;

TEST(CharacterTest, IsAnAbstractComponentTheSceneCannotCreate) {
    static_assert(std::is_base_of_v<Engine::Component, Character>);
    EXPECT_TRUE(std::is_abstract_v<Character>);
    // The lookup by name below needs this registration first.
    RegisterPlayerTypes();
    const Engine::TypeInfo* type = Engine::TypeRegistry::Find("Character");
    ASSERT_NE(type, nullptr);
    EXPECT_FALSE(type->CanCreate());
    ASSERT_NE(type->Base(), nullptr);
    EXPECT_EQ(type->Base()->Name(), "Component");
}
