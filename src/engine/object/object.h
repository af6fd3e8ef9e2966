#pragma once

#include <string_view>

#include "engine/object/object_handle.h"

namespace engine {

class ClassInfo;

// Base of every engine object: scene objects, components and assets. Each object holds a
// slot in the process-wide handle table for as long as it is alive; `invalidate` gives the
// slot up early, so that an object that is destroyed tests dead at once while its memory
// is freed later, when nobody walks over it any more.
class Object {
 public:
  Object();
  virtual ~Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  ObjectHandle handle() const { return handle_; }
  bool isAlive() const { return !handle_.empty(); }

  virtual const ClassInfo& classInfo() const;
  static const ClassInfo& StaticClass();
  using Super = void;

  // The name shown in log lines about this object (scene object name, asset name).
  virtual std::string_view objectName() const { return {}; }

  bool isA(const ClassInfo& cls) const;
  template <class T>
  bool isA() const {
    return isA(T::StaticClass());
  }

  // Makes every handle to this object dead. Idempotent.
  void invalidate();

 private:
  ObjectHandle handle_;
};

// The live object behind a handle, or null when the handle is empty or dead.
Object* resolveHandle(ObjectHandle handle);

// Number of live objects in the process (for tests that check nothing leaks into the table).
size_t liveObjectCount();

}  // namespace engine
