/*
 * Maps object ids to live pointers through one table of slots shared by the whole process.
 * Construction takes a freed slot or appends one, destruction gives the slot back, and Resolve
 * compares generations to tell the present occupant from an earlier one.
 */
#include "engine/core/EngineObject.h"

#include <vector>

namespace Engine {
namespace {

struct Slot {
    EngineObject* object = nullptr;
    uint32_t generation = 1;
};

// Slot 0 stays empty so that a default ObjectId never resolves.
struct SlotTable {
    std::vector<Slot> slots{Slot{}};
    std::vector<uint32_t> freeSlots;
    size_t live = 0;
};

SlotTable& Table() {
    // Built on first use, so objects constructed during static initialisation already find it.
    static SlotTable table;
    return table;
}

}  // namespace

EngineObject::EngineObject() {
    SlotTable& table = Table();
    uint32_t index;
    if (!table.freeSlots.empty()) {
        index = table.freeSlots.back();
        table.freeSlots.pop_back();
    } else {
        index = static_cast<uint32_t>(table.slots.size());
        table.slots.push_back(Slot{});
    }
    table.slots[index].object = this;
    _id = ObjectId{index, table.slots[index].generation};
    ++table.live;
}

EngineObject::~EngineObject() {
    SlotTable& table = Table();
    Slot& slot = table.slots[_id.index];
    slot.object = nullptr;
    // Moved on before the slot is offered again: an id {5, 1} fails against generation 2 even when
    // slot 5 holds a new object.
    ++slot.generation;
    table.freeSlots.push_back(_id.index);
    --table.live;
}

EngineObject* EngineObject::Resolve(ObjectId id) {
    const SlotTable& table = Table();
    if (id.index == 0 || id.index >= table.slots.size()) {
        return nullptr;
    }
    const Slot& slot = table.slots[id.index];
    return slot.generation == id.generation ? slot.object : nullptr;
}

size_t EngineObject::LiveCount() {
    return Table().live;
}

}  // namespace Engine
