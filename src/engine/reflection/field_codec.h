#pragma once

// How each field type is read from a story file, copied by a clone and searched for
// references. A type is supported when FieldCodec<T>::supported is true. Sections: scalars;
// enumerations; vectors of numbers; references; lists; owned objects; records; maps.

#include <array>
#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/base/color.h"
#include "engine/base/vector_math.h"
#include "engine/object/ref.h"
#include "engine/reflection/clone_context.h"
#include "engine/reflection/load_context.h"

namespace engine {

class ClassInfo;

// Fallback for types that no specialisation matches; it has no load, clone or visit, so code must
// test `supported` before using them. Lists and maps are enabled only when their element is
// supported, so a list of an unsupported type also lands here. Enable is there for the
// specialisations that select by a condition instead of an exact type.
template <class T, class Enable = void>
struct FieldCodec {
  static constexpr bool supported = false;
};

// Generic field walks, used by the codecs of records and owned objects.
bool loadFieldsOf(const ClassInfo& cls, void* instance, const nlohmann::json& value,
                  LoadContext& context, std::initializer_list<std::string_view> reservedKeys);
void cloneFieldsOf(const ClassInfo& cls, void* destination, const void* source,
                   CloneContext& context);
void visitFieldsOf(const ClassInfo& cls, const void* instance, RefVisitor& visitor);
// Creates an object of the class named in `value["class"]` (or `expected` when the key is
// absent), which must be `expected` or derive from it, and loads its fields.
std::unique_ptr<Object> loadOwnedObject(const nlohmann::json& value, const ClassInfo& expected,
                                        LoadContext& context);
// A null result alone doesn't tell success from failure: a JSON null is a valid empty reference
// and leaves `ok` true, while a failure records an error and sets `ok` to false. Callers must test
// `ok` before they use the pointer.
Object* resolveReference(const nlohmann::json& value, const ClassInfo& expected,
                         LoadContext& context, bool& ok);
// The text carries its own article ("a string", "an object") because callers append it straight
// after "got ".
std::string describeJsonType(const nlohmann::json& value);

// ---- scalars

template <>
struct FieldCodec<bool> {
  static constexpr bool supported = true;
  static const char* typeName() { return "bool"; }
  static bool load(bool& out, const nlohmann::json& v, LoadContext& c) {
    if (!v.is_boolean()) return c.fail("expected true or false, got " + describeJsonType(v));
    out = v.get<bool>();
    return true;
  }
  static void clone(bool& d, const bool& s, CloneContext&) { d = s; }
  static void visit(const bool&, RefVisitor&) {}
};

template <>
struct FieldCodec<int32_t> {
  static constexpr bool supported = true;
  static const char* typeName() { return "int"; }
  static bool load(int32_t& out, const nlohmann::json& v, LoadContext& c) {
    // The value is read as 64 bits first so that the range can be tested before narrowing.
    // 3000000000 is above 2147483647 and fails instead of wrapping to a negative number. A number
    // written with a fraction, even 2.0, is a float to the JSON library and is refused by the last
    // line.
    if (v.is_number_integer()) {
      const auto wide = v.get<int64_t>();
      if (wide < std::numeric_limits<int32_t>::min() || wide > std::numeric_limits<int32_t>::max())
        return c.fail("integer " + v.dump() + " does not fit in 32 bits");
      out = static_cast<int32_t>(wide);
      return true;
    }
    if (v.is_number_unsigned()) return c.fail("integer " + v.dump() + " does not fit in 32 bits");
    return c.fail("expected an integer, got " + describeJsonType(v));
  }
  static void clone(int32_t& d, const int32_t& s, CloneContext&) { d = s; }
  static void visit(const int32_t&, RefVisitor&) {}
};

template <>
struct FieldCodec<float> {
  static constexpr bool supported = true;
  static const char* typeName() { return "float"; }
  static bool load(float& out, const nlohmann::json& v, LoadContext& c) {
    if (!v.is_number()) return c.fail("expected a number, got " + describeJsonType(v));
    const double wide = v.get<double>();
    // Checked while still a double, since converting a value beyond the range of float is
    // undefined. 1e39 is a fine double but exceeds the float maximum of about 3.4e38, so it fails.
    // Precision lost within the range is accepted without an error.
    if (!std::isfinite(wide) || std::fabs(wide) > std::numeric_limits<float>::max())
      return c.fail("number " + v.dump() + " is out of range");
    out = static_cast<float>(wide);
    return true;
  }
  static void clone(float& d, const float& s, CloneContext&) { d = s; }
  static void visit(const float&, RefVisitor&) {}
};

template <>
struct FieldCodec<std::string> {
  static constexpr bool supported = true;
  static const char* typeName() { return "string"; }
  static bool load(std::string& out, const nlohmann::json& v, LoadContext& c) {
    if (!v.is_string()) return c.fail("expected a string, got " + describeJsonType(v));
    out = v.get<std::string>();
    return true;
  }
  static void clone(std::string& d, const std::string& s, CloneContext&) { d = s; }
  static void visit(const std::string&, RefVisitor&) {}
};

// ---- enumerations: stored as 32-bit integers; files may give the number or the name.
// Specialise EnumNames<E> with `static constexpr std::array<std::pair<std::string_view, E>, N>
// values` to allow names.

template <class E>
struct EnumNames {
  static constexpr std::array<std::pair<std::string_view, E>, 0> values{};
};

// Chosen for every enum type. Whether EnumNames<E> has entries decides how strict loading is: with
// names, both a string and a number must match an entry; without them, a string always fails and
// an integer is taken as it stands.
template <class E>
struct FieldCodec<E, std::enable_if_t<std::is_enum_v<E>>> {
  static constexpr bool supported = true;
  static const char* typeName() { return "enumeration"; }
  static bool load(E& out, const nlohmann::json& v, LoadContext& c) {
    if (v.is_string()) {
      const auto name = v.get<std::string>();
      for (const auto& [n, value] : EnumNames<E>::values) {
        if (n == name) {
          out = value;
          return true;
        }
      }
      return c.fail("unknown value \"" + name + "\"" + allowedNames());
    }
    if (v.is_number_integer()) {
      const auto number = v.get<int64_t>();
      // With no table there is nothing to check against, so the number is cast directly.
      if (EnumNames<E>::values.empty()) {
        out = static_cast<E>(number);
        return true;
      }
      for (const auto& [n, value] : EnumNames<E>::values) {
        if (static_cast<int64_t>(value) == number) {
          out = value;
          return true;
        }
      }
      return c.fail("unknown value " + v.dump() + allowedNames());
    }
    return c.fail("expected a name or an integer, got " + describeJsonType(v));
  }
  // Ends an error message with the accepted values, for example ` (one of "Left"=0 "Right"=1)`. It
  // is empty when the enum has no names, so the message then stops after the unknown value.
  static std::string allowedNames() {
    if (EnumNames<E>::values.empty()) return {};
    std::string out = " (one of";
    for (const auto& entry : EnumNames<E>::values) {
      out += " \"" + std::string(entry.first) +
             "\"=" + std::to_string(static_cast<int64_t>(entry.second));
    }
    return out + ")";
  }
  static void clone(E& d, const E& s, CloneContext&) { d = s; }
  static void visit(const E&, RefVisitor&) {}
};

// ---- vectors of numbers: [x, y(, z)] or {"x": .., "y": ..(, "z": ..)}; missing parts are 0.

namespace detail {
bool loadFloatComponents(float* out, size_t count, const nlohmann::json& v, LoadContext& c);
}

template <>
struct FieldCodec<Vector2> {
  static constexpr bool supported = true;
  static const char* typeName() { return "vector2"; }
  static bool load(Vector2& out, const nlohmann::json& v, LoadContext& c) {
    // Zeroed because the loader writes only the components it finds: [5] gives (5, 0). Reading
    // into a local array also leaves `out` as it was when any component is bad.
    float parts[2] = {0, 0};
    if (!detail::loadFloatComponents(parts, 2, v, c)) return false;
    out = {parts[0], parts[1]};
    return true;
  }
  static void clone(Vector2& d, const Vector2& s, CloneContext&) { d = s; }
  static void visit(const Vector2&, RefVisitor&) {}
};

template <>
struct FieldCodec<Vector3> {
  static constexpr bool supported = true;
  static const char* typeName() { return "vector3"; }
  static bool load(Vector3& out, const nlohmann::json& v, LoadContext& c) {
    // Same scheme as Vector2 with a third part, so {"y": 2} gives (0, 2, 0).
    float parts[3] = {0, 0, 0};
    if (!detail::loadFloatComponents(parts, 3, v, c)) return false;
    out = {parts[0], parts[1], parts[2]};
    return true;
  }
  static void clone(Vector3& d, const Vector3& s, CloneContext&) { d = s; }
  static void visit(const Vector3&, RefVisitor&) {}
};

template <>
struct FieldCodec<Rgba> {
  static constexpr bool supported = true;
  static const char* typeName() { return "colour"; }
  static bool load(Rgba& out, const nlohmann::json& v, LoadContext& c) {
    if (!v.is_object()) {
      c.fail("expected a colour {\"r\", \"g\", \"b\", \"a\"}");
      return false;
    }
    // Parts the file leaves out keep the values of a default Rgba. The colour is filled here and
    // copied to `out` only when every key was good, so a failed load doesn't leave half a colour
    // behind.
    Rgba colour;
    float* parts[4] = {&colour.r, &colour.g, &colour.b, &colour.a};
    const char* names[4] = {"r", "g", "b", "a"};
    bool ok = true;
    // Walks the keys of the file instead of the four names, so that a misspelt key is reported and
    // not ignored. Each `continue` ends the scope, which takes the key off the error path before
    // the next one.
    for (const auto& [key, value] : v.items()) {
      auto scope = c.at(key);
      int index = -1;
      for (int i = 0; i < 4; ++i)
        if (key == names[i]) index = i;
      if (index < 0) {
        c.fail("unknown part of a colour (use r, g, b, a)");
        ok = false;
        continue;
      }
      float part = 1;
      if (!FieldCodec<float>::load(part, value, c)) {
        ok = false;
        continue;
      }
      // Both ends are allowed. A colour written in the 0 to 255 style, such as {"r": 128}, is
      // refused here, not scaled.
      if (part < 0 || part > 1) {
        c.fail("a colour's parts go from 0 to 1");
        ok = false;
        continue;
      }
      *parts[index] = part;
    }
    if (ok) out = colour;
    return ok;
  }
  static void clone(Rgba& d, const Rgba& s, CloneContext&) { d = s; }
  static void visit(const Rgba&, RefVisitor&) {}
};

// ---- references. In scene files: null, "id", {"id": "id"} or {"asset": "path"}; a bare
// string names an asset path when the target class is an asset class. An id of a scene
// object given for a component reference picks that object's component of the class.

template <class T>
struct FieldCodec<Ref<T>> {
  static constexpr bool supported = true;
  static const char* typeName() { return "reference"; }
  static const ClassInfo& referencedClass() { return T::StaticClass(); }
  static bool load(Ref<T>& out, const nlohmann::json& v, LoadContext& c) {
    bool ok = true;
    // resolveReference has already checked that a non-null target is of the class T, and a JSON
    // null arrives as a null target with `ok` still true, which stores an empty reference.
    Object* target = resolveReference(v, T::StaticClass(), c, ok);
    if (!ok) return false;
    out = Ref<T>(dynamic_cast<T*>(target));
    return true;
  }
  // Only objects already mapped in the context are redirected, so a copy has to be mapped before
  // the fields that refer to it are cloned. Otherwise the new reference keeps pointing at the
  // original.
  static void clone(Ref<T>& d, const Ref<T>& s, CloneContext& c) { d = c.remap(s); }
  static void visit(const Ref<T>& r, RefVisitor& visitor) { visitor.reference(r.handle()); }
  // Used for owner fields, which are filled from the context and not from the file. The cast gives
  // an empty reference when there is no owner or when it isn't a T.
  static void setOwner(Ref<T>& r, Object* owner) { r = Ref<T>(dynamic_cast<T*>(owner)); }
};

// ---- lists

template <class T>
struct FieldCodec<std::vector<T>, std::enable_if_t<FieldCodec<T>::supported>> {
  static constexpr bool supported = true;
  static const char* typeName() { return "list"; }
  static bool load(std::vector<T>& out, const nlohmann::json& v, LoadContext& c) {
    if (!v.is_array()) return c.fail("expected a list, got " + describeJsonType(v));
    std::vector<T> items(v.size());
    bool ok = true;
    for (size_t i = 0; i < v.size(); ++i) {
      auto scope = c.at(i);
      ok = FieldCodec<T>::load(items[i], v[i], c) && ok;
    }
    // Also when an item failed: the checks of the class that holds the list look at the
    // items that did load (a failed load is never used).
    out = std::move(items);
    return ok;
  }
  static void clone(std::vector<T>& d, const std::vector<T>& s, CloneContext& c) {
    d.clear();
    d.resize(s.size());
    for (size_t i = 0; i < s.size(); ++i) FieldCodec<T>::clone(d[i], s[i], c);
  }
  static void visit(const std::vector<T>& items, RefVisitor& visitor) {
    for (const auto& item : items) FieldCodec<T>::visit(item, visitor);
  }
};

// ---- owned objects (script events inside a script asset). Each entry is an object with
// "class" and the fields; null leaves an empty slot.

template <class T>
struct FieldCodec<std::unique_ptr<T>, std::enable_if_t<std::is_base_of_v<Object, T>>> {
  static constexpr bool supported = true;
  static const char* typeName() { return "object"; }
  static bool load(std::unique_ptr<T>& out, const nlohmann::json& v, LoadContext& c) {
    if (v.is_null()) {
      out.reset();
      return true;
    }
    std::unique_ptr<Object> object = loadOwnedObject(v, T::StaticClass(), c);
    if (!object) return false;
    // The static cast relies on loadOwnedObject, which accepts only T or a class derived from it.
    // On failure the function has returned above, so `out` still holds its previous object.
    out.reset(static_cast<T*>(object.release()));
    return true;
  }
  static void clone(std::unique_ptr<T>& d, const std::unique_ptr<T>& s, CloneContext& c) {
    d.reset();
    if (!s) return;
    // cloneOwned returns an Object, so the cast checks its type before ownership moves. `copy` is
    // released only once `d` holds the pointer: releasing earlier would leak the object if the
    // cast gave null. A null copy leaves an empty slot.
    std::unique_ptr<Object> copy = c.cloneOwned(*s);
    d.reset(dynamic_cast<T*>(copy.get()));
    if (d) copy.release();
  }
  static void visit(const std::unique_ptr<T>& p, RefVisitor& visitor) {
    if (p) visitor.owned(*p);
  }
};

// ---- records: plain structs declaring `using Record = Self;` and
// `static void DeclareFields(engine::FieldList<Self>&)`. Derived records (a typed reference
// class adding nothing) use their base's declaration.

template <class R>
const ClassInfo& recordInfo();

// Object classes are shut out even if they name a Record type, because they are held through
// std::unique_ptr or Ref and use those codecs.
template <class T>
concept RecordType = requires {
  typename T::Record;
}
&&!std::is_base_of_v<Object, T>;

// The walks take void pointers, so the pointer must first be cast to R, the type whose declaration
// describes the fields. For a derived record, the R part is what those fields belong to.
template <RecordType T>
struct FieldCodec<T> {
  using R = typename T::Record;
  static constexpr bool supported = true;
  static const char* typeName() { return "record"; }
  static bool load(T& out, const nlohmann::json& v, LoadContext& c) {
    if (!v.is_object()) return c.fail("expected an object, got " + describeJsonType(v));
    // Unlike lists and maps, a record is filled in place: fields absent from the file keep their
    // present values, and a failure can leave some fields already changed. No keys are reserved,
    // so each key must name a field.
    if (!loadFieldsOf(recordInfo<R>(), static_cast<R*>(&out), v, c, {})) return false;
    // A record may check invariants across its fields once they are read.
    if constexpr (requires(const R& r) { R::ValidateLoaded(r, c); }) {
      // Runs only after all fields loaded without error, so the check never sees a record with a
      // rejected field. It gets the record as const and its result becomes the result of the load.
      // Cloning doesn't repeat it.
      return R::ValidateLoaded(static_cast<const R&>(out), c);
    }
    return true;
  }
  static void clone(T& d, const T& s, CloneContext& c) {
    cloneFieldsOf(recordInfo<R>(), static_cast<R*>(&d), static_cast<const R*>(&s), c);
  }
  static void visit(const T& r, RefVisitor& visitor) {
    visitFieldsOf(recordInfo<R>(), static_cast<const R*>(&r), visitor);
  }
};

// ---- maps from string, as JSON objects.

template <class V>
struct FieldCodec<std::unordered_map<std::string, V>, std::enable_if_t<FieldCodec<V>::supported>> {
  static constexpr bool supported = true;
  static const char* typeName() { return "map"; }
  static bool load(std::unordered_map<std::string, V>& out, const nlohmann::json& v,
                   LoadContext& c) {
    if (!v.is_object()) return c.fail("expected an object, got " + describeJsonType(v));
    // Built aside for the same reason as in a list: one bad value leaves the existing map
    // untouched.
    std::unordered_map<std::string, V> items;
    bool ok = true;
    for (const auto& [key, value] : v.items()) {
      auto scope = c.at(key);
      // `items[key]` creates a default entry for the codec to fill. The entry stays behind when
      // the value is bad, which does no harm because the whole of `items` is then dropped.
      ok = FieldCodec<V>::load(items[key], value, c) && ok;
    }
    if (ok) out = std::move(items);
    return ok;
  }
  static void clone(std::unordered_map<std::string, V>& d,
                    const std::unordered_map<std::string, V>& s, CloneContext& c) {
    // The destination is replaced, not merged: keys it had that the source lacks are gone
    // afterwards.
    d.clear();
    for (const auto& [key, value] : s) FieldCodec<V>::clone(d[key], value, c);
  }
  static void visit(const std::unordered_map<std::string, V>& items, RefVisitor& visitor) {
    for (const auto& [key, value] : items) FieldCodec<V>::visit(value, visitor);
  }
};

}  // namespace engine
