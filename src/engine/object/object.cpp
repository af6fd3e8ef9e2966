#include "engine/object/object.h"

#include <vector>

namespace engine {
namespace {

struct Slot {
  Object* object = nullptr;
  uint32_t generation = 1;
};

struct HandleTable {
  std::vector<Slot> slots{Slot{}};  // slot 0 stays empty: it means "no object"
  std::vector<uint32_t> freeSlots;
  size_t live = 0;

  ObjectHandle acquire(Object* object) {
    uint32_t index;
    if (!freeSlots.empty()) {
      index = freeSlots.back();
      freeSlots.pop_back();
    } else {
      index = static_cast<uint32_t>(slots.size());
      slots.push_back({});
    }
    slots[index].object = object;
    ++live;
    return {index, slots[index].generation};
  }

  void release(ObjectHandle handle) {
    Slot& slot = slots[handle.slot];
    slot.object = nullptr;
    ++slot.generation;
    if (slot.generation == 0) slot.generation = 1;
    freeSlots.push_back(handle.slot);
    --live;
  }
};

HandleTable& table() {
  static HandleTable instance;
  return instance;
}

}  // namespace

Object::Object() : handle_(table().acquire(this)) {}

Object::~Object() {
  invalidate();
}

void Object::invalidate() {
  if (handle_.empty()) return;
  table().release(handle_);
  handle_ = {};
}

Object* resolveHandle(ObjectHandle handle) {
  if (handle.empty()) return nullptr;
  auto& t = table();
  if (handle.slot >= t.slots.size()) return nullptr;
  const Slot& slot = t.slots[handle.slot];
  return slot.generation == handle.generation ? slot.object : nullptr;
}

size_t liveObjectCount() {
  return table().live;
}

}  // namespace engine
