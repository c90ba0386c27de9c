#pragma once
// Checks a registered class's serialized fields through the class itself, instead of a list of
// their names written again in the test.
#include <initializer_list>
#include <string>
#include <vector>

namespace Engine {
class TypeInfo;
class World;
}  // namespace Engine

namespace GrimhaldeTest {

/// The fields of `type` (its bases' too) whose value does not come back: each field of a fresh
/// object is written, read into a second fresh object and written again, and a field whose
/// reading fails or whose second writing differs is named with what went wrong. Components are
/// made on inactive objects of `world`, so that no lifecycle step runs.
std::vector<std::string> FieldsThatDoNotComeBack(Engine::World& world,
                                                 const Engine::TypeInfo& type);

/// What is wrong with the classes named: not registered, not makeable, or fields that do not
/// come back (as above); empty when nothing is.
std::vector<std::string> ProblemsOfRegisteredTypes(Engine::World& world,
                                                   std::initializer_list<const char*> names);

}  // namespace GrimhaldeTest
