#pragma once

#include <string>

#include "engine/reflection/class_info.h"

namespace engine {

// Base of everything kept in the resource store rather than in a scene: clips, texts,
// script assets. An asset is named after its file (without folder and extension).
class Asset : public Object {
  ENGINE_CLASS(Asset, Object)
 public:
  const std::string& name() const { return name_; }
  void setName(std::string name) { name_ = std::move(name); }
  std::string_view objectName() const override { return name_; }

 private:
  std::string name_;
};

// An asset of a system class whose stored fields come from a JSON file (script events,
// script assets). Cloned with `cloneAsset`: stored fields copied, the rest at defaults.
class DataAsset : public Asset {
  ENGINE_CLASS(DataAsset, Asset)
};

// The text of a file, as loaded (UTF-8).
class TextAsset : public Asset {
  ENGINE_CLASS(TextAsset, Asset)
 public:
  std::string text;
};

// Copies a data asset (or any object): a new object of the same class whose stored fields
// are copied, references to the original itself pointing at the copy. Null if the class
// cannot be created.
template <class T>
std::unique_ptr<T> cloneAsset(const T& original) {
  CloneContext context;
  std::unique_ptr<Object> copy = context.cloneOwned(original);
  T* typed = dynamic_cast<T*>(copy.get());
  if (typed == nullptr) return nullptr;
  copy.release();
  return std::unique_ptr<T>(typed);
}

}  // namespace engine
