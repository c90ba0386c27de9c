/*
 * Defines the records that the save tests write and read back, with JSON conversion and
 * field-by-field comparison generated from the member lists. A field added to a struct also has to
 * be added to its macro, or it would be lost in a round trip.
 */
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace ToolkitTests {

struct Bag {
    std::vector<std::string> Items;
    std::map<std::string, int> Counts;
    bool operator==(const Bag&) const = default;
    NLOHMANN_DEFINE_TYPE_INTRUSIVE(Bag, Items, Counts)
};

struct PlayerStats {
    int Level = 0;
    float Health = 0.0f;
    double PlayTime = 0.0;
    bool Alive = false;
    int64_t Score = 0;
    uint64_t Seed = 0;
    std::string Name;
    std::vector<int> Checkpoints;
    Bag Carried;
    std::vector<Bag> Stash;
    bool operator==(const PlayerStats&) const = default;
    NLOHMANN_DEFINE_TYPE_INTRUSIVE(PlayerStats, Level, Health, PlayTime, Alive, Score, Seed, Name,
                                   Checkpoints, Carried, Stash)
};

// Fills the fields with values that are easy to damage: both 64-bit extremes, fractions, a
// negative number, nested and empty containers.
inline PlayerStats SampleStats() {
    PlayerStats stats;
    stats.Level = -7;
    stats.Health = 0.1f;
    stats.PlayTime = 1234.5678901234;
    stats.Alive = true;
    stats.Score = INT64_MIN;
    stats.Seed = UINT64_MAX;
    // The zero byte is appended separately because a literal would be cut off at it.
    stats.Name = std::string("Гримхальде \"ghost\"\n\t") + std::string(1, '\0') + "end";
    // Written as a subtraction so that the lowest int is computed within int.
    stats.Checkpoints = {1, 2, 3, -2147483647 - 1};
    stats.Carried = {{"TrapdoorKey", "PuzzlePiece"}, {{"PuzzlePiece", 3}, {"Key", 1}}};
    stats.Stash = {{}, {{"a"}, {{"b", 2}}}};
    return stats;
}

}  // namespace ToolkitTests
