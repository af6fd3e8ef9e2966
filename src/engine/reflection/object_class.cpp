// The class of the root of every engine object. It lives with the reflection code, so that
// objects and their handles need nothing above them.

#include "engine/object/object.h"
#include "engine/reflection/class_info.h"

namespace engine {

const ClassInfo& Object::classInfo() const {
  return StaticClass();
}

const ClassInfo& Object::StaticClass() {
  static const ClassInfo info = [] {
    ClassInfo c;
    c.name = "Object";
    c.fullName = "Object";
    return c;
  }();
  return info;
}

bool Object::isA(const ClassInfo& cls) const {
  return classInfo().isA(cls);
}

}  // namespace engine
