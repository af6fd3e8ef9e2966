/*
 * Hands each object a handle made of a slot number and that slot's generation; release() raises
 * the generation, so a reused slot gives a different handle.
 */
#include "engine/object/object.h"

#include <vector>

namespace engine {
namespace {

using Slot = detail::HandleSlot;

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
      // push_back may move the slots, so the published pointer and count must be renewed.
      detail::handleSlots = slots.data();
      detail::handleSlotCount = slots.size();
    }
    slots[index].object = object;
    ++live;
    return {index, slots[index].generation};
  }

  void release(ObjectHandle handle) {
    Slot& slot = slots[handle.slot];
    slot.object = nullptr;
    ++slot.generation;
    // The generation skips 0 when it wraps around.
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
  // Lets the destructor follow an earlier invalidate() without freeing the slot twice.
  if (handle_.empty()) return;
  table().release(handle_);
  handle_ = {};
}

size_t liveObjectCount() {
  return table().live;
}

}  // namespace engine
