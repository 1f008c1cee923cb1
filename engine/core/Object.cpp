#include "engine/core/Object.h"

namespace engine {

// Never destroyed: objects with static storage (a static engine, a static handle) may still
// reach the table while the program's other statics are being torn down.
std::vector<ObjectTable::Slot>& ObjectTable::slots() {
    static auto* table = new std::vector<Slot>(1);  // slot 0 is never handed out
    return *table;
}

std::vector<std::uint32_t>& ObjectTable::freeList() {
    static auto* list = new std::vector<std::uint32_t>;
    return *list;
}

ObjectTable::Id ObjectTable::add(Object* object) {
    auto& t = slots();
    auto& f = freeList();
    std::uint32_t slot;
    if (!f.empty()) {
        slot = f.back();
        f.pop_back();
    } else {
        slot = static_cast<std::uint32_t>(t.size());
        t.push_back({});
    }
    t[slot].object = object;
    return {slot, t[slot].generation};
}

void ObjectTable::remove(Id id) {
    auto& t = slots();
    if (id.slot == 0 || id.slot >= t.size() || t[id.slot].generation != id.generation) return;
    t[id.slot].object = nullptr;
    if (++t[id.slot].generation == 0) t[id.slot].generation = 1;  // 0 means "never set"
    freeList().push_back(id.slot);
}

}  // namespace engine
