#pragma once

#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/base/quoted.h"

namespace engine {

// Entries registered under unique names, mostly from static initialisers, where nothing can
// be reported yet. A second entry under a taken name is kept out, and the clash is recorded
// naming both, for start-up to report (see registrationProblems).
template <class T>
class NameRegistry {
 public:
  struct Entry {
    std::string name;
    T value;
    std::string origin;  // what registered it, for messages
  };

  // `kind` names what is registered, for messages ("class name").
  explicit NameRegistry(std::string kind) : kind_(std::move(kind)) {}

  bool add(std::string name, T value, std::string origin) {
    if (auto it = index_.find(name); it != index_.end()) {
      problems_.push_back(kind_ + " " + engine::quoted(name) + " is registered twice: by " +
                          entries_[it->second].origin + " and by " + origin);
      return false;
    }
    index_.emplace(name, entries_.size());
    entries_.push_back({std::move(name), std::move(value), std::move(origin)});
    return true;
  }

  const T* find(std::string_view name) const {
    auto it = index_.find(name);
    return it == index_.end() ? nullptr : &entries_[it->second].value;
  }

  // In the order they were added.
  const std::vector<Entry>& entries() const { return entries_; }
  const std::vector<std::string>& problems() const { return problems_; }

 private:
  std::string kind_;
  std::vector<Entry> entries_;
  std::map<std::string, size_t, std::less<>> index_;
  std::vector<std::string> problems_;
};

}  // namespace engine
