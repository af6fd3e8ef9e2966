/*
 * Looks up classes, fields and operations by name and keeps the program's class registry. Lookups
 * that include bases climb the base pointers from the class itself, so the nearest declaration
 * hides one of the same name further up. A class is entered under its short and its full name,
 * both leading to the same record.
 */
#include "engine/reflection/class_info.h"

#include <filesystem>

namespace engine {

bool ClassInfo::isA(const ClassInfo& other) const {
  for (const ClassInfo* c = this; c != nullptr; c = c->base) {
    // Compares addresses, which works because StaticClass keeps one record per class.
    if (c == &other) return true;
  }
  return false;
}

bool ClassInfo::isAssetClass() const {
  for (const ClassInfo* c = this; c != nullptr; c = c->base) {
    if (c->fullName == "engine.Asset") return true;
  }
  return false;
}

const FieldInfo* ClassInfo::findOwnField(std::string_view fieldName) const {
  for (const FieldInfo& field : fields) {
    if (field.name == fieldName) return &field;
  }
  return nullptr;
}

const FieldInfo* ClassInfo::findField(std::string_view fieldName) const {
  for (const ClassInfo* c = this; c != nullptr; c = c->base) {
    if (const FieldInfo* field = c->findOwnField(fieldName)) return field;
  }
  return nullptr;
}

const OperationInfo* ClassInfo::findOperation(std::string_view operationName) const {
  for (const ClassInfo* c = this; c != nullptr; c = c->base) {
    for (const OperationInfo& operation : c->operations)
      if (operation.name == operationName) return &operation;
  }
  return nullptr;
}

bool invokeOperation(Object& target, const AnimationEvent& event) {
  const OperationInfo* operation = target.classInfo().findOperation(event.functionName);
  if (operation == nullptr) return false;
  // The operation casts back from Object*, so the pointer must come from instancePointer and not
  // from a derived type.
  operation->invoke(instancePointer(target), event);
  return true;
}

const PropertyInfo* ClassInfo::findOwnProperty(std::string_view propertyName) const {
  for (const PropertyInfo& property : properties) {
    if (property.name == propertyName) return &property;
  }
  return nullptr;
}

ClassRegistry& classRegistry() {
  // Built on the first call, because classes register themselves during static initialisation,
  // whose order across source files is not fixed.
  static ClassRegistry classes("class name");
  return classes;
}

std::string sourcePlace(const std::source_location& where) {
  return std::filesystem::path(where.file_name()).filename().string() + ":" +
         std::to_string(where.line());
}

bool registerClassIn(ClassRegistry& registry, const ClassInfo& info,
                     const std::source_location& where) {
  const std::string origin = info.fullName + " (" + sourcePlace(where) + ")";
  bool added = registry.add(info.name, &info, origin);
  // add stands before && so that the full name is entered even when the short one failed; a name
  // without a dot is entered once.
  if (info.fullName != info.name) added = registry.add(info.fullName, &info, origin) && added;
  return added;
}

bool registerClass(const ClassInfo& info, const std::source_location& where) {
  return registerClassIn(classRegistry(), info, where);
}

const ClassInfo* findClass(std::string_view name) {
  const ClassInfo* const* found = classRegistry().find(name);
  return found == nullptr ? nullptr : *found;
}

std::vector<const ClassInfo*> allClasses() {
  std::vector<const ClassInfo*> out;
  for (const auto& entry : classRegistry().entries()) {
    // Keeps the full-name entry alone, so a class entered under two names is listed once.
    if (entry.name == entry.value->fullName) out.push_back(entry.value);
  }
  return out;
}

}  // namespace engine
