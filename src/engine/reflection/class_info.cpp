#include "engine/reflection/class_info.h"

#include <map>

namespace engine {
namespace {

std::map<std::string, const ClassInfo*, std::less<>>& registry() {
  static std::map<std::string, const ClassInfo*, std::less<>> classes;
  return classes;
}

}  // namespace

bool ClassInfo::isA(const ClassInfo& other) const {
  for (const ClassInfo* c = this; c != nullptr; c = c->base) {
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

const PropertyInfo* ClassInfo::findOwnProperty(std::string_view propertyName) const {
  for (const PropertyInfo& property : properties) {
    if (property.name == propertyName) return &property;
  }
  return nullptr;
}

bool registerClass(const ClassInfo& info) {
  registry()[info.name] = &info;
  registry()[info.fullName] = &info;
  return true;
}

const ClassInfo* findClass(std::string_view name) {
  auto& classes = registry();
  auto it = classes.find(name);
  return it == classes.end() ? nullptr : it->second;
}

std::vector<const ClassInfo*> allClasses() {
  std::vector<const ClassInfo*> out;
  for (const auto& [name, info] : registry()) {
    if (name == info->fullName) out.push_back(info);
  }
  return out;
}

}  // namespace engine
