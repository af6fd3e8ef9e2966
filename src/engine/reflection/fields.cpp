/*
 * Uses a class's field table to load an instance from JSON, copy it or visit its references.
 * loadOwnedObject picks and creates the class, then loadFieldsOf hands each JSON member to its
 * field's load function, while LoadContext carries the current place, the errors and the owner.
 * Failures are recorded there and signalled by false or null, and loading goes on to the next
 * member, so one pass can report several problems. Cloning has the same shape, with CloneContext
 * holding the owner.
 */
#include <set>

#include "engine/base/article.h"
#include "engine/base/closest_name.h"
#include "engine/reflection/class_info.h"
#include "engine/reflection/name_suggestions.h"

namespace engine {

// Each phrase but "null" carries its article, because callers append it straight after "got ".
// Signed, unsigned and floating-point values share the default.
std::string describeJsonType(const nlohmann::json& value) {
  switch (value.type()) {
    case nlohmann::json::value_t::null:
      return "null";
    case nlohmann::json::value_t::boolean:
      return "a boolean";
    case nlohmann::json::value_t::string:
      return "a string";
    case nlohmann::json::value_t::array:
      return "a list";
    case nlohmann::json::value_t::object:
      return "an object";
    default:
      return "a number";
  }
}

// Takes a list by position or an object by component name, and writes only the components given:
// with count 3, [5] sets out[0] and leaves out[1] and out[2] as they were. count must not exceed
// 3, the number of names.
bool detail::loadFloatComponents(float* out, size_t count, const nlohmann::json& v,
                                 LoadContext& c) {
  static constexpr const char* names[] = {"x", "y", "z"};
  auto loadOne = [&](size_t i, const nlohmann::json& part) {
    return FieldCodec<float>::load(out[i], part, c);
  };
  if (v.is_array()) {
    if (v.size() > count)
      return c.fail("expected at most " + std::to_string(count) + " numbers, got " +
                    std::to_string(v.size()));
    bool ok = true;
    for (size_t i = 0; i < v.size(); ++i) {
      auto scope = c.at(i);
      // Loading comes before && ok, so a bad component does not keep later ones from being loaded
      // and reported.
      ok = loadOne(i, v[i]) && ok;
    }
    return ok;
  }
  if (v.is_object()) {
    bool ok = true;
    for (const auto& [key, part] : v.items()) {
      size_t i = 0;
      while (i < count && key != names[i]) ++i;
      auto scope = c.at(key);
      // Only the first count names are searched, so with count 2 the key "z" ends at i == 2 and is
      // refused.
      if (i == count) {
        ok = c.fail("unknown vector component \"" + key + "\"");
        continue;
      }
      ok = loadOne(i, part) && ok;
    }
    return ok;
  }
  return c.fail("expected a list of numbers, got " + describeJsonType(v));
}

std::vector<std::string> storedFieldNames(const ClassInfo& cls) {
  std::vector<std::string> names;
  cls.forEachField([&](const FieldInfo& field) {
    // The same two conditions that loadFieldsOf puts on a field, so suggestions leave out those it
    // would refuse.
    if (field.mode == FieldMode::Stored && field.load != nullptr) names.push_back(field.name);
  });
  return names;
}

std::vector<std::string> creatableClassNames(const ClassInfo& expected) {
  std::vector<std::string> names;
  for (const ClassInfo* cls : allClasses())
    if (cls->create != nullptr && cls->isA(expected)) names.push_back(cls->name);
  return names;
}

// On false the instance may be partly filled: fields that loaded keep their values, whether they
// came before or after the bad one. Stored fields absent from the JSON are not touched by the
// loop.
bool loadFieldsOf(const ClassInfo& cls, void* instance, const nlohmann::json& value,
                  LoadContext& context, std::initializer_list<std::string_view> reservedKeys) {
  if (!value.is_object()) return context.fail("expected an object, got " + describeJsonType(value));
  bool ok = true;
  for (const auto& [key, fieldValue] : value.items()) {
    bool reserved = false;
    for (auto r : reservedKeys) reserved = reserved || r == key;
    // Reserved keys are the caller's own, as "class" is for loadOwnedObject, and are skipped
    // before the lookup could report them as unknown.
    if (reserved) continue;
    auto scope = context.at(key);
    const FieldInfo* field = cls.findField(key);
    if (field == nullptr) {
      ok = context.fail("unknown field \"" + key + "\" for " + cls.name +
                        didYouMean(key, storedFieldNames(cls)));
      continue;
    }
    if (field->mode != FieldMode::Stored || field->load == nullptr) {
      ok = context.fail("field \"" + key + "\" of " + cls.name +
                        " is run-time state and cannot be set in a story file");
      continue;
    }
    ok = field->load(field->address(instance), fieldValue, context) && ok;
  }
  // Owner fields are refused as JSON input above and filled from the context instead, even after a
  // failure, and before validateLoaded runs so that it sees them set.
  cls.forEachField([&](const FieldInfo& field) {
    if (field.mode == FieldMode::Owner && field.setOwner != nullptr)
      field.setOwner(field.address(instance), context.owner);
  });
  // After a failed field, validation runs only for classes that set validatesPartlyLoaded. The &&
  // ok keeps the earlier failure even when validation passes.
  if (cls.validateLoaded != nullptr && (ok || cls.validatesPartlyLoaded))
    ok = cls.validateLoaded(instance, context) && ok;
  return ok;
}

void cloneFieldsOf(const ClassInfo& cls, void* destination, const void* source,
                   CloneContext& context) {
  cls.forEachField([&](const FieldInfo& field) {
    // An owner field gets the copy's owner; cloning the source's value would leave the copy tied
    // to the source's owner.
    if (field.mode == FieldMode::Owner && field.setOwner != nullptr) {
      field.setOwner(field.address(destination), context.owner);
      return;
    }
    if (field.clone == nullptr) return;
    field.clone(field.address(destination), field.address(const_cast<void*>(source)), context);
  });
}

void visitFieldsOf(const ClassInfo& cls, const void* instance, RefVisitor& visitor) {
  cls.forEachField([&](const FieldInfo& field) {
    if (field.visit == nullptr) return;
    field.visit(field.address(const_cast<void*>(instance)), visitor);
  });
}

// A null result means failure, with the reason already in the context. Without a "class" member
// the expected class itself is created, so it must then be a concrete one.
std::unique_ptr<Object> loadOwnedObject(const nlohmann::json& value, const ClassInfo& expected,
                                        LoadContext& context) {
  if (!value.is_object()) {
    context.fail("expected an object, got " + describeJsonType(value));
    return nullptr;
  }
  const ClassInfo* cls = &expected;
  if (auto it = value.find("class"); it != value.end()) {
    auto scope = context.at("class");
    if (!it->is_string()) {
      context.fail("expected a class name, got " + describeJsonType(*it));
      return nullptr;
    }
    cls = findClass(it->get<std::string>());
    if (cls == nullptr) {
      context.fail("unknown class \"" + it->get<std::string>() + "\"" +
                   didYouMean(it->get<std::string>(), creatableClassNames(expected)));
      return nullptr;
    }
    if (!cls->isA(expected)) {
      context.fail("class \"" + cls->name + "\" is not " + withArticle(expected.name));
      return nullptr;
    }
  }
  if (cls->create == nullptr) {
    context.fail("class \"" + cls->name + "\" cannot be created (name a concrete class)");
    return nullptr;
  }
  std::unique_ptr<Object> object(cls->create());
  Object* previousOwner = context.owner;
  // The new object is the owner while its own fields load. The previous owner is put back even on
  // failure, since the enclosing object may have more fields to load.
  context.owner = object.get();
  const bool ok = loadFieldsOf(*cls, instancePointer(*object), value, context, {"class"});
  context.owner = previousOwner;
  if (!ok) return nullptr;
  return object;
}

// Null alone is not a failure: a JSON null gives null with ok true, so callers must read ok. A
// plain string is an asset path when the expected class is an asset class and an id otherwise; the
// {"id": ...} and {"asset": ...} forms state the choice outright.
Object* resolveReference(const nlohmann::json& value, const ClassInfo& expected,
                         LoadContext& context, bool& ok) {
  ok = true;
  if (value.is_null()) return nullptr;
  std::string id;
  std::string assetPath;
  bool isAsset = false;
  if (value.is_string()) {
    isAsset = expected.isAssetClass();
    (isAsset ? assetPath : id) = value.get<std::string>();
  } else if (value.is_object() && value.size() == 1 &&
             (value.contains("id") || value.contains("asset"))) {
    const bool isId = value.contains("id");
    const auto& inner = isId ? value["id"] : value["asset"];
    auto scope = context.at(isId ? "id" : "asset");
    if (!inner.is_string()) {
      ok = context.fail("expected a string, got " + describeJsonType(inner));
      return nullptr;
    }
    isAsset = !isId;
    (isId ? id : assetPath) = inner.get<std::string>();
  } else {
    ok = context.fail(
        "expected a reference (null, \"id\", {\"id\": ...} or {\"asset\": ...}), got " +
        describeJsonType(value));
    return nullptr;
  }

  Object* target = nullptr;
  if (isAsset) {
    if (assetPath.empty()) {
      ok = context.fail("an asset path must not be empty");
      return nullptr;
    }
    if (!context.loadAsset) {
      ok = context.fail("assets cannot be referenced from this file");
      return nullptr;
    }
    auto loaded = context.loadAsset(assetPath, expected);
    if (!loaded) {
      ok = context.failReferenced(loaded.error());
      return nullptr;
    }
    target = loaded.value();
  } else {
    if (!context.resolveId) {
      ok = context.fail("scene objects cannot be referenced from this file (\"" + id + "\")");
      return nullptr;
    }
    target = context.resolveId(id, expected);
    if (target == nullptr) {
      // An id of a component the file could not make is that component's problem.
      if (context.isBrokenId && context.isBrokenId(id)) {
        ok = false;
        return nullptr;
      }
      ok = context.fail("no object or component with id \"" + id + "\" in this file" +
                        (context.knownIds ? didYouMean(id, context.knownIds()) : std::string()));
      return nullptr;
    }
  }
  if (!target->isA(expected)) {
    ok = context.fail("\"" + (id.empty() ? assetPath : id) + "\" is " +
                      withArticle(target->classInfo().name) + ", expected " +
                      withArticle(expected.name));
    return nullptr;
  }
  return target;
}

std::unique_ptr<Object> CloneContext::cloneOwned(const Object& original) {
  const ClassInfo& cls = original.classInfo();
  if (cls.create == nullptr) return nullptr;
  std::unique_ptr<Object> copy(cls.create());
  // Mapped before the fields are cloned, so the pair is already registered if something inside
  // refers back to this object.
  map(&original, copy.get());
  Object* previousOwner = owner;
  owner = copy.get();
  cloneFieldsOf(cls, instancePointer(*copy), instancePointer(const_cast<Object&>(original)), *this);
  owner = previousOwner;
  return copy;
}

// Walks the owned object's fields with this same visitor, so what they refer to is gathered along
// with the owner's references.
void RefVisitor::owned(const Object& object) {
  visitFieldsOf(object.classInfo(), instancePointer(const_cast<Object&>(object)), *this);
}

}  // namespace engine
