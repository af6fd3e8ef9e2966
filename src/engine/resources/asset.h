#pragma once

#include <functional>
#include <string>

#include "engine/reflection/class_info.h"

namespace engine {

// Base of everything kept in the resource store rather than in a scene: clips, texts,
// script assets. An asset is named after its file (without folder and extension).
class Asset : public Object {
  ENGINE_CLASS(Asset, Object)
 public:
  // Getting an asset ready to use ahead of its first use, in two parts: `work` touches
  // nothing but what it was given (it may run on a worker thread), `finish` hands its result
  // to the asset on the story's thread. Empty when there is nothing to do.
  struct AheadWork {
    std::function<void()> work;
    std::function<void()> finish;
  };
  virtual AheadWork prepareAhead() const { return {}; }
  // Bytes the asset holds that it can make again from its file (decoded pixels or sounds).
  virtual std::size_t releasableBytes() const { return 0; }
  // Frees those bytes; they are made again when the asset is next used.
  virtual void releaseDecoded() {}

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
