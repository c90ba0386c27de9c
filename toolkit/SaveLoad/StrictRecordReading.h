#pragma once

#include <string>

#include <nlohmann/json.hpp>

namespace Quillmere::Toolwright::SaveLoad {

/// The library converts numbers silently (4294967297 into a uint32 as 1, 1.9 into an int as 1,
/// true as 1, -1 into an unsigned as 2^64-1, 1e300 into a float as inf). Reading a record
/// therefore converts it and then converts the result back: every number and bool of the file
/// must come back as the same value, or the record is refused.

/// Before converting: whole numbers written with a point (2.0, 3e9) become integers, so that no
/// conversion of a floating value to an integer field goes out of range (that is undefined).
void PrepareNumbersForConversion(nlohmann::json& tree);

/// True when every number and bool in `read` (the file's tree) is held unchanged by `back`
/// (the converted record, turned back into a tree). Where the two differ in shape (a record
/// type with a conversion of its own), that part is not compared. `reason` says what differs.
bool RecordKeepsEveryValue(const nlohmann::json& read, const nlohmann::json& back,
                           std::string& reason);

/// Empties `tree` value by value, deepest first. The library destroys a container by moving
/// all its elements to a work list first, which for a list of millions of values doubles what
/// the tree takes at the moment it goes; this keeps the work to one element per level.
void ReleaseTree(nlohmann::json& tree);

}  // namespace Quillmere::Toolwright::SaveLoad
