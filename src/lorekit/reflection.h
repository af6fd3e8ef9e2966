/*
 * Gets from an object and a name to a typed value in three steps: describe finds the class info
 * and the instance pointer, findField or findProperty finds the member, and the public method
 * compares types before handing the value over. Nothing is converted: T must be exactly the
 * member's type, so an int32_t field cannot be read as int64_t. A null object, an unknown name and
 * a wrong type each throw their own exception class.
 */
#pragma once

// Reads and writes a named field or property of an engine object (or a record), public or
// not, through the class's field declarations. Fields are looked up on the object's own
// class and then on each base, nearest first; properties on the object's own class only.

#include <any>
#include <stdexcept>
#include <string>
#include <string_view>
#include <typeinfo>

#include "engine/base/article.h"
#include "engine/reflection/class_info.h"

namespace Brimwood::Lorekit {

// An argument that must not be empty was empty.
class ArgumentNullError : public std::invalid_argument {
 public:
  // For "obj" the text reads: Value cannot be null. (Parameter 'obj'). The bare name is kept as
  // well, so a handler need not parse the message.
  explicit ArgumentNullError(const std::string& paramName)
      : std::invalid_argument("Value cannot be null. (Parameter '" + paramName + "')"),
        paramName_(paramName) {}
  const std::string& paramName() const { return paramName_; }

 private:
  std::string paramName_;
};

// An argument named something that does not exist.
class ArgumentOutOfRangeError : public std::out_of_range {
 public:
  // The message is used as given; paramName is not added to it.
  ArgumentOutOfRangeError(const std::string& paramName, const std::string& message)
      : std::out_of_range(message), paramName_(paramName) {}
  const std::string& paramName() const { return paramName_; }

 private:
  std::string paramName_;
};

// A value was read or written as a type it is not.
class InvalidCastError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class Reflection {
 public:
  template <class T, class O>
  static T GetPrivateFieldValue(O* aObject, std::string_view aFieldName) {
    auto [field, instance] = findField(aObject, aFieldName);
    // The static_cast below checks nothing at run time, so this comparison must come first. The
    // value is returned as a copy, and changing it leaves the object as it was.
    if (field->type != typeid(T)) throw castError(*field, typeid(T));
    return *static_cast<T*>(field->address(instance));
  }

  // T is deduced from aValue when the caller does not name it. A string literal gives const char*,
  // which does not match a std::string field and throws, so name T in such calls.
  template <class T, class O>
  static void SetPrivateFieldValue(O* aObject, std::string_view aFieldName, T aValue) {
    auto [field, instance] = findField(aObject, aFieldName);
    if (field->type != typeid(T)) throw castError(*field, typeid(T));
    *static_cast<T*>(field->address(instance)) = std::move(aValue);
  }

  template <class T, class O>
  static T GetPrivatePropertyValue(O* aObject, std::string_view aPropertyName) {
    auto [property, instance] = findProperty(aObject, aPropertyName);
    // The getter runs before the type check, which looks at the value it returned; a mismatch
    // therefore throws only after the getter has run.
    std::any value = property->get(instance);
    if (value.type() != typeid(T))
      throw InvalidCastError("Property " + std::string(aPropertyName) +
                             " is not of the type asked for");
    return std::any_cast<T>(value);
  }

  template <class T, class O>
  static void SetPrivatePropertyValue(O* aObject, std::string_view aPropertyName, T aValue) {
    auto [property, instance] = findProperty(aObject, aPropertyName);
    // Compared with the declared type before the setter is called, so a mismatch leaves the
    // property unset.
    if (property->type != typeid(T))
      throw InvalidCastError("Property " + std::string(aPropertyName) +
                             " is not of the type given");
    property->set(instance, std::any(std::move(aValue)));
  }

 private:
  template <class O>
  static std::pair<const engine::ClassInfo*, void*> describe(O* aObject) {
    // Both lookups pass through here, so a null object is reported before any name is looked up.
    if (aObject == nullptr) throw ArgumentNullError("obj");
    if constexpr (std::is_base_of_v<engine::Object, O>) {
      engine::Object* object = aObject;
      return {&object->classInfo(), engine::instancePointer(*object)};
    } else {
      using R = typename O::Record;
      // Converts to R before dropping the type, because the fields are declared on R and O may
      // derive from it. LorekitGameObject, for instance, inherits its Record from
      // LorekitObjectParent and is described as that.
      return {&engine::recordInfo<R>(), static_cast<void*>(static_cast<R*>(aObject))};
    }
  }

  // Returns the instance pointer together with the field because the address must be taken from
  // the pointer describe made, not from aObject.
  template <class O>
  static std::pair<const engine::FieldInfo*, void*> findField(O* aObject, std::string_view name) {
    auto [cls, instance] = describe(aObject);
    const engine::FieldInfo* field = cls->findField(name);
    if (field == nullptr)
      throw ArgumentOutOfRangeError(
          "propName", "Field " + std::string(name) + " was not found in Type " + cls->fullName);
    return {field, instance};
  }

  template <class O>
  static std::pair<const engine::PropertyInfo*, void*> findProperty(O* aObject,
                                                                    std::string_view name) {
    auto [cls, instance] = describe(aObject);
    const engine::PropertyInfo* property = cls->findOwnProperty(name);
    if (property == nullptr)
      throw ArgumentOutOfRangeError(
          "propName", "Property " + std::string(name) + " was not found in Type " + cls->fullName);
    return {property, instance};
  }

  // Builds the exception and leaves the throw to the caller. The text of asked.name() depends on
  // the compiler, so don't match on this message.
  static InvalidCastError castError(const engine::FieldInfo& field, const std::type_info& asked) {
    return InvalidCastError("Field " + field.name + " holds " +
                            engine::withArticle(field.typeName) + ", not the type asked for (" +
                            asked.name() + ")");
  }
};

}  // namespace Brimwood::Lorekit
