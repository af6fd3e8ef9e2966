#pragma once

// Run-time description of a class: its name, its base and its declared fields. One field
// declaration per class drives loading from story files, cloning of objects and object
// trees, the walk over references that finds unused assets, and reading or writing a field
// by name. Sections: field records; class records; the registry by class name; the builder
// a class uses to declare its fields; the class macros.

#include <any>
#include <functional>
#include <map>
#include <memory>
#include <source_location>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/base/name_registry.h"
#include "engine/object/object.h"
#include "engine/reflection/operation.h"

namespace engine {

class LoadContext;
class CloneContext;
class RefVisitor;
class Component;
struct UpdateEntry;
template <class T>
struct UpdateStepper;
// Steps a stretch of the world's list of stepping components (see engine/scene/update_stepper.h).
using UpdateRun = void (*)(const std::vector<UpdateEntry>& list, size_t& index, size_t count);

// How a field takes part in loading and cloning.
enum class FieldMode {
  Stored,   // read from story files, copied by clones (references remapped)
  Owner,    // not in files: set to the object that holds it, at load and in every clone
  Runtime,  // run-time state: neither loaded nor copied; starts at its default in every clone
};

struct FieldInfo {
  std::string name;
  FieldMode mode = FieldMode::Stored;
  std::type_index type = typeid(void);
  std::string typeName;
  // `instance` is the object as `Object*` (for object classes) or the record itself.
  void* (*address)(void* instance) = nullptr;
  bool (*load)(void* field, const nlohmann::json& value, LoadContext& context) = nullptr;
  void (*clone)(void* destination, const void* source, CloneContext& context) = nullptr;
  void (*visit)(const void* field, RefVisitor& visitor) = nullptr;
  void (*setOwner)(void* field, Object* owner) = nullptr;
  // For a stored or owner reference field: the class its object must be (code that writes the
  // handle itself checks it, since a reference trusts its handle to name one).
  const ClassInfo& (*referencedClass)() = nullptr;
};

struct PropertyInfo {
  std::string name;
  std::type_index type = typeid(void);
  std::any (*get)(const void* instance) = nullptr;
  void (*set)(void* instance, const std::any& value) = nullptr;
};

class ClassInfo {
 public:
  std::string name;      // "WaitForSeconds"
  std::string fullName;  // "Brimwood.Lorekit.WaitForSeconds"
  const ClassInfo* base = nullptr;
  std::vector<FieldInfo> fields;  // own fields, declaration order
  std::vector<PropertyInfo> properties;
  std::vector<OperationInfo> operations;  // own operations callable by name
  Object* (*create)() = nullptr;          // null for abstract classes and records
  // The class's checks across its fields once a story file has set them (C::ValidateLoaded,
  // as records have); null when it has none.
  bool (*validateLoaded)(const void* instance, LoadContext& context) = nullptr;
  // A story file may write a component of the class in a shorter form (C::StoryForm): this
  // gives the form its fields are read from, and where each place it made up was written.
  // False when the component is written in the full form. Null for most classes.
  bool (*storyForm)(const nlohmann::json& written, nlohmann::json& played,
                    std::map<std::string, std::string>& writtenPlaces) = nullptr;
  // The checks run even when some fields did not load (C::ValidatesPartlyLoaded), so that
  // every problem of the file is reported; they pass over those fields (LoadContext::failedAt).
  bool validatesPartlyLoaded = false;
  // A component class with a per-frame step (it or a base overrides Update): the world steps
  // its components each frame, and components of other classes cost no frame time.
  bool hasUpdate = false;
  // Of such a class: its components' step without a virtual lookup.
  UpdateRun updateRun = nullptr;

  bool isA(const ClassInfo& other) const;
  // Assets are named by path in story files; everything else by id.
  bool isAssetClass() const;
  const FieldInfo* findOwnField(std::string_view fieldName) const;
  // Own class first, then each base in turn, nearest first.
  const FieldInfo* findField(std::string_view fieldName) const;
  const PropertyInfo* findOwnProperty(std::string_view propertyName) const;
  // Own class first, then each base in turn.
  const OperationInfo* findOperation(std::string_view operationName) const;

  // Every field, base classes' first, in declaration order.
  template <class F>
  void forEachField(F&& f) const {
    if (base != nullptr) base->forEachField(f);
    for (const FieldInfo& field : fields) f(field);
  }
};

// Classes by short name ("LorekitController") and by full name ("Brimwood.Lorekit...").
using ClassRegistry = NameRegistry<const ClassInfo*>;
ClassRegistry& classRegistry();  // the program's
// Registers `info` under both its names; `where` is the place that defines the class.
bool registerClassIn(ClassRegistry& registry, const ClassInfo& info,
                     const std::source_location& where);
bool registerClass(const ClassInfo& info,
                   const std::source_location& where = std::source_location::current());
const ClassInfo* findClass(std::string_view name);
// "file.cpp:12", for messages about what registered something.
std::string sourcePlace(const std::source_location& where);
std::vector<const ClassInfo*> allClasses();

// Builds the field list of class C. Members may belong to C or to one of its bases.
template <class C>
class FieldList {
 public:
  explicit FieldList(ClassInfo& info) : info_(info) {}

  template <auto Member>
  FieldList& stored(const char* name) {
    return add<Member, FieldMode::Stored>(name);
  }
  template <auto Member>
  FieldList& owner(const char* name) {
    return add<Member, FieldMode::Owner>(name);
  }
  template <auto Member>
  FieldList& runtime(const char* name) {
    return add<Member, FieldMode::Runtime>(name);
  }
  template <auto Getter, auto Setter>
  FieldList& property(const char* name);
  // An operation data may call by name (see engine/reflection/operation.h).
  template <auto Method>
  FieldList& operation(const char* name);

 private:
  template <auto Member, FieldMode Mode>
  FieldList& add(const char* name);
  ClassInfo& info_;
};

namespace detail {
template <class C>
C* instanceAs(void* instance) {
  if constexpr (std::is_base_of_v<Object, C>) {
    return static_cast<C*>(static_cast<Object*>(instance));
  } else {
    return static_cast<C*>(instance);
  }
}
template <class C>
const C* instanceAs(const void* instance) {
  return instanceAs<C>(const_cast<void*>(instance));
}
template <class M>
struct MemberTraits;
template <class M, class K>
struct MemberTraits<M K::*> {
  using type = M;
  using owner = K;
};
template <class C>
concept HasDeclareFields = requires(FieldList<C>& f) {
  C::DeclareFields(f);
};
}  // namespace detail

// Pointer to pass as `instance` to FieldInfo functions.
inline void* instancePointer(Object& object) {
  return static_cast<void*>(&object);
}

template <class C>
ClassInfo makeClassInfo(std::string_view fullName) {
  ClassInfo info;
  info.fullName = std::string(fullName);
  const auto dot = fullName.rfind('.');
  info.name = std::string(dot == std::string_view::npos ? fullName : fullName.substr(dot + 1));
  if constexpr (!std::is_void_v<typename C::Super>) info.base = &C::Super::StaticClass();
  if constexpr (!std::is_abstract_v<C> && std::is_default_constructible_v<C> &&
                std::is_base_of_v<Object, C>) {
    info.create = []() -> Object* { return new C(); };
  }
  if constexpr (detail::HasDeclareFields<C>) {
    FieldList<C> list(info);
    C::DeclareFields(list);
  }
  if constexpr (requires(const C& object, LoadContext& context) {
                  C::ValidateLoaded(object, context);
                }) {
    info.validateLoaded = [](const void* instance, LoadContext& context) {
      return C::ValidateLoaded(*detail::instanceAs<C>(instance), context);
    };
    if constexpr (requires { C::ValidatesPartlyLoaded; })
      info.validatesPartlyLoaded = C::ValidatesPartlyLoaded;
  }
  if constexpr (requires { &C::StoryForm; }) info.storyForm = &C::StoryForm;
  if constexpr (requires { C::template engineDeclaresUpdate<C>(); }) {
    info.hasUpdate = C::template engineDeclaresUpdate<C>();
    if constexpr (std::is_base_of_v<Component, C> && C::template engineDeclaresUpdate<C>())
      info.updateRun = &UpdateStepper<C>::run;
  }
  return info;
}

}  // namespace engine

#define ENGINE_CONCAT_INNER(a, b) a##b
#define ENGINE_CONCAT(a, b) ENGINE_CONCAT_INNER(a, b)

// In the class body of an engine object class. Declares fields through
//   static void DeclareFields(engine::FieldList<C>& fields);
//
// The macro also tells whether the class has a per-frame step of its own: `&Self::Update`
// names the nearest declaration of Update, which is Component's own unless the class or a
// base in between overrides it. It is checked from inside the class, where a protected or
// private Update is in reach; one out of reach (a base declared its override private) counts
// as a step. Only component classes use the answer. The world's stepper of the class is its
// friend, to call that Update without a virtual lookup (engine/scene/update_stepper.h).
#define ENGINE_CLASS(C, BaseClass)                                                      \
 public:                                                                                \
  using Super = BaseClass;                                                              \
  template <class>                                                                      \
  friend struct ::engine::UpdateStepper;                                                \
  static const ::engine::ClassInfo& StaticClass();                                      \
  const ::engine::ClassInfo& classInfo() const override {                               \
    return StaticClass();                                                               \
  }                                                                                     \
  template <class Self>                                                                 \
  static constexpr bool engineDeclaresUpdate() {                                        \
    if constexpr (requires { &Self::Update; }) {                                        \
      return !std::is_same_v<decltype(&Self::Update), void (::engine::Component::*)()>; \
    } else {                                                                            \
      return true;                                                                      \
    }                                                                                   \
  }                                                                                     \
                                                                                        \
 private:

// In exactly one source file per class: defines the class record and registers it by name.
#define ENGINE_DEFINE_CLASS(C, FULL_NAME)                                                 \
  const ::engine::ClassInfo& C::StaticClass() {                                           \
    static const ::engine::ClassInfo info = ::engine::makeClassInfo<C>(FULL_NAME);        \
    return info;                                                                          \
  }                                                                                       \
  [[maybe_unused]] static const bool ENGINE_CONCAT(engineClassRegistered_, __COUNTER__) = \
      ::engine::registerClass(C::StaticClass());

#include "engine/reflection/field_codec.h"

namespace engine {

template <class C>
template <auto Member, FieldMode Mode>
FieldList<C>& FieldList<C>::add(const char* name) {
  using M = typename detail::MemberTraits<decltype(Member)>::type;
  static_assert(Mode == FieldMode::Runtime || FieldCodec<M>::supported,
                "a stored field needs a FieldCodec for its type");
  FieldInfo field;
  field.name = name;
  field.mode = Mode;
  field.type = typeid(M);
  field.address = [](void* instance) -> void* {
    return &(detail::instanceAs<C>(instance)->*Member);
  };
  if constexpr (FieldCodec<M>::supported) {
    field.typeName = FieldCodec<M>::typeName();
    if constexpr (Mode != FieldMode::Runtime && requires { FieldCodec<M>::referencedClass(); })
      field.referencedClass = &FieldCodec<M>::referencedClass;
    field.visit = [](const void* f, RefVisitor& visitor) {
      FieldCodec<M>::visit(*static_cast<const M*>(f), visitor);
    };
    if constexpr (Mode != FieldMode::Runtime) {
      field.load = [](void* f, const nlohmann::json& value, LoadContext& context) {
        return FieldCodec<M>::load(*static_cast<M*>(f), value, context);
      };
      field.clone = [](void* d, const void* s, CloneContext& context) {
        FieldCodec<M>::clone(*static_cast<M*>(d), *static_cast<const M*>(s), context);
      };
    }
    if constexpr (Mode == FieldMode::Owner) {
      field.setOwner = [](void* f, Object* owner) {
        FieldCodec<M>::setOwner(*static_cast<M*>(f), owner);
      };
    }
  } else {
    field.typeName = typeid(M).name();
  }
  info_.fields.push_back(std::move(field));
  return *this;
}

template <class R>
const ClassInfo& recordInfo() {
  static const ClassInfo info = [] {
    ClassInfo c;
    if constexpr (requires { R::RecordName; }) {
      c.name = R::RecordName;
    } else {
      c.name = typeid(R).name();
    }
    c.fullName = c.name;
    FieldList<R> list(c);
    R::DeclareFields(list);
    return c;
  }();
  return info;
}

template <class C>
template <auto Getter, auto Setter>
FieldList<C>& FieldList<C>::property(const char* name) {
  using V = std::decay_t<decltype((std::declval<const C&>().*Getter)())>;
  PropertyInfo property;
  property.name = name;
  property.type = typeid(V);
  property.get = [](const void* instance) -> std::any {
    return (detail::instanceAs<C>(instance)->*Getter)();
  };
  property.set = [](void* instance, const std::any& value) {
    (detail::instanceAs<C>(instance)->*Setter)(std::any_cast<V>(value));
  };
  info_.properties.push_back(std::move(property));
  return *this;
}

namespace detail {
// Calls `method` on `self` with what it takes out of the event.
template <class S, class K, class R>
void callWithEvent(S& self, R (K::*method)(), const AnimationEvent&) {
  (self.*method)();
}
template <class S, class K, class R, class A>
void callWithEvent(S& self, R (K::*method)(A), const AnimationEvent& event) {
  using P = std::decay_t<A>;
  if constexpr (std::is_same_v<P, AnimationEvent>) {
    (self.*method)(event);
  } else if constexpr (std::is_same_v<P, std::string>) {
    (self.*method)(event.stringParameter);
  } else if constexpr (std::is_floating_point_v<P>) {
    (self.*method)(static_cast<P>(event.floatParameter));
  } else if constexpr (std::is_integral_v<P>) {
    (self.*method)(static_cast<P>(event.intParameter));
  } else if constexpr (std::is_pointer_v<P> &&
                       std::is_base_of_v<Object, std::remove_pointer_t<P>>) {
    (self.*method)(dynamic_cast<P>(event.objectReferenceParameter.get()));
  } else {
    static_assert(sizeof(P) == 0,
                  "an operation's parameter must be a string, a float, an integer, an object or "
                  "the whole AnimationEvent");
  }
}
}  // namespace detail

template <class C>
template <auto Method>
FieldList<C>& FieldList<C>::operation(const char* name) {
  OperationInfo operation;
  operation.name = name;
  operation.invoke = [](void* instance, const AnimationEvent& event) {
    detail::callWithEvent(*detail::instanceAs<C>(instance), Method, event);
  };
  info_.operations.push_back(std::move(operation));
  return *this;
}

}  // namespace engine
