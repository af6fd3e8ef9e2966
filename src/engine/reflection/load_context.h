#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/result.h"

namespace engine {

class Object;
class ClassInfo;

// State of one load of a story file: where in the document we are (as a JSON pointer), the
// errors found so far, and how names in the file turn into objects. Errors read
// "<file>: <pointer>: <what is wrong>".
class LoadContext {
 public:
  explicit LoadContext(std::string fileName) : file_(std::move(fileName)) {}

  class Scope {
   public:
    Scope(LoadContext& context, size_t depth) : context_(context), depth_(depth) {}
    ~Scope() { context_.path_.resize(context_.path_.size() - depth_); }
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;

   private:
    LoadContext& context_;
    size_t depth_;
  };
  [[nodiscard]] Scope at(std::string_view key);
  [[nodiscard]] Scope at(size_t index);
  // Re-enters a place saved earlier with `place()`.
  [[nodiscard]] Scope atPlace(const std::vector<std::string>& place);
  std::vector<std::string> place() const { return path_; }

  std::string pointer() const;  // "/objects/0/components/1"; "" at the document root
  const std::string& file() const { return file_; }

  // Errors at `made` (or under it), a place that exists only in a form the loader made up,
  // are reported at `written`, where the file wrote what it came from.
  void aliasPlace(std::string made, std::string written);
  // The current place as the file wrote it (see aliasPlace).
  std::string writtenPointer() const;

  // Records an error at the current place; always returns false so codecs can
  // `return context.fail(...)`.
  bool fail(std::string_view message);
  // Records the problems of a file loaded for the reference at the current place: each on
  // its own line in the file that holds it, with this place added as the one that uses it.
  // An error not located in a file is recorded at the current place, like `fail`.
  bool failReferenced(const Error& error);
  // Whether an error was recorded at `key` (a relative pointer: "events/0/time") of the
  // current place, inside it or on the way to it, so a class's checks across its fields can
  // pass over a field that did not load.
  bool failedAt(std::string_view key) const;
  const std::vector<std::string>& errors() const { return errors_; }
  bool ok() const { return errors_.empty(); }
  // All errors, one per line.
  std::string report() const;

  // The object whose fields are being loaded; owner fields are set to it.
  Object* owner = nullptr;

  // Turns an id written in a scene file into the object or component it names; null when
  // the file has no object with that id. Unset outside scene files.
  std::function<Object*(std::string_view id, const ClassInfo& expected)> resolveId;
  // The ids of the file, for a suggestion when one is not found; unset outside scene files.
  std::function<std::vector<std::string>()> knownIds;
  // Whether an id belongs to a component the file could not make (its class is unknown):
  // a reference to it is not reported again.
  std::function<bool(std::string_view id)> isBrokenId;
  // Loads the asset at a story-relative path as an asset of `type`.
  std::function<Result<Object*>(std::string_view path, const ClassInfo& type)> loadAsset;

 private:
  std::string file_;
  std::vector<std::string> path_;
  std::vector<std::string> errors_;
  std::vector<std::pair<std::string, std::string>> aliases_;
  std::vector<std::string> errorPointers_;  // where each error was recorded, in this file
};

}  // namespace engine
