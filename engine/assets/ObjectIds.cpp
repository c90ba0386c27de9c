/*
 * Keeps scene file ids in one process-wide table keyed by object index and generation. Assign
 * sweeps out dead entries once the table reaches a threshold, and Find compares the ids of a
 * scene's objects one by one.
 */
#include "engine/assets/ObjectIds.h"

#include <unordered_map>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

namespace Engine::ObjectIds {
namespace {

struct Table {
    std::unordered_map<uint64_t, std::string> ids;
    size_t pruneAt = 1024;
};

Table& Ids() {
    static Table table;
    return table;
}

// Index 3 with generation 2 gives 0x0000000300000002; Prune takes the halves apart again.
uint64_t Key(const GameObject& object) {
    return (static_cast<uint64_t>(object.Id().index) << 32) | object.Id().generation;
}

// Entries of destroyed objects stay behind (their key's generation never comes back); sweep
// them now and then so the table follows the live objects.
void Prune(Table& table) {
    for (auto it = table.ids.begin(); it != table.ids.end();) {
        const ObjectId id{static_cast<uint32_t>(it->first >> 32),
                          static_cast<uint32_t>(it->first & 0xffffffffu)};
        it = EngineObject::Resolve(id) == nullptr ? table.ids.erase(it) : std::next(it);
    }
    // With 3000 survivors the next sweep waits for 6000 entries, which keeps sweeps rare as the
    // table grows.
    table.pruneAt = std::max<size_t>(1024, table.ids.size() * 2);
}

}  // namespace

void Assign(const GameObject& object, std::string id) {
    Table& table = Ids();
    if (table.ids.size() >= table.pruneAt) {
        Prune(table);
    }
    if (id.empty()) {
        table.ids.erase(Key(object));
        return;
    }
    table.ids[Key(object)] = std::move(id);
}

// The reference is good until the object's entry is erased.
const std::string& Of(const GameObject& object) {
    static const std::string none;
    const Table& table = Ids();
    const auto it = table.ids.find(Key(object));
    return it != table.ids.end() ? it->second : none;
}

GameObject* Find(const Scene& scene, std::string_view id) {
    for (const auto& object : scene.Objects()) {
        if (Of(*object) == id) {
            return object.get();
        }
    }
    return nullptr;
}

}  // namespace Engine::ObjectIds
