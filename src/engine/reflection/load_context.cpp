/*
 * Tracks the path of the value being loaded and turns failures into located messages. The at
 * functions and atPlace push tokens and return a Scope whose destructor pops them, so the Scope
 * must be kept in a local and nested ones must end in reverse order. fail and failReferenced store
 * each message with its unaliased pointer, which failedAt compares later.
 */
#include "engine/reflection/load_context.h"

namespace engine {

// Escapes as JSON Pointer does, so a slash inside a key is not taken for a separator: "a/b~c"
// becomes "a~1b~0c".
LoadContext::Scope LoadContext::at(std::string_view key) {
  std::string token;
  for (char c : key) {
    if (c == '~') {
      token += "~0";
    } else if (c == '/') {
      token += "~1";
    } else {
      token += c;
    }
  }
  path_.push_back(std::move(token));
  return Scope(*this, 1);
}

LoadContext::Scope LoadContext::at(size_t index) {
  path_.push_back(std::to_string(index));
  return Scope(*this, 1);
}

// Appends to the current path rather than replacing it. Tokens saved by place() are already
// escaped, so they go in unchanged.
LoadContext::Scope LoadContext::atPlace(const std::vector<std::string>& place) {
  path_.insert(path_.end(), place.begin(), place.end());
  return Scope(*this, place.size());
}

std::string LoadContext::pointer() const {
  std::string out;
  for (const auto& token : path_) out += "/" + token;
  return out;
}

void LoadContext::aliasPlace(std::string made, std::string written) {
  aliases_.emplace_back(std::move(made), std::move(written));
}
namespace {

// The places that refer to the file of a problem follow its message, nearest first.
constexpr std::string_view kReferredTo = " (referred to at ";

}  // namespace

std::string LoadContext::writtenPointer() const {
  const std::string here = pointer();
  for (const auto& [made, written] : aliases_) {
    // The slash test keeps siblings apart: an alias for "/objects/3" covers "/objects/3/name" but
    // not "/objects/30". The first matching alias wins.
    if (here == made || (here.starts_with(made) && here[made.size()] == '/'))
      return written + here.substr(made.size());
  }
  return here;
}

bool LoadContext::fail(std::string_view message) {
  const std::string where = writtenPointer();
  errors_.push_back(file_ + ": " + (where.empty() ? std::string("/") : where) + ": " +
                    std::string(message));
  errorPointers_.push_back(pointer());
  return false;
}

bool LoadContext::failReferenced(const Error& error) {
  if (!error.locatedInFile) return fail(error.message);
  const std::string where = writtenPointer();
  const std::string referrer = file_ + ": " + (where.empty() ? std::string("/") : where);
  size_t start = 0;
  while (start <= error.message.size()) {
    size_t end = error.message.find('\n', start);
    if (end == std::string::npos) end = error.message.size();
    std::string line = error.message.substr(start, end - start);
    start = end + 1;
    if (line.empty()) continue;
    // A line that already names a referrer gains the next one inside the same parentheses:
    // "(referred to at a: /x)" becomes "(referred to at a: /x, b: /y)".
    if (line.ends_with(')') && line.find(kReferredTo) != std::string::npos) {
      line.insert(line.size() - 1, ", " + referrer);
    } else {
      line += std::string(kReferredTo) + referrer + ")";
    }
    errors_.push_back(std::move(line));
    errorPointers_.push_back(pointer());
  }
  return false;
}

bool LoadContext::failedAt(std::string_view key) const {
  const std::string here = pointer();
  const std::string place = here + "/" + std::string(key);
  auto within = [](const std::string& inner, const std::string& outer) {
    return inner.starts_with(outer) && (inner.size() == outer.size() || inner[outer.size()] == '/');
  };
  // From "/a" with key "events/0/time", errors at "/a/events" and "/a/events/0/time/x" count, but
  // one at "/a" itself does not.
  for (const std::string& at : errorPointers_) {
    // Inside the place, or on the way to it: an item of a list that did not load at all.
    if (within(at, place) || (at.size() > here.size() && within(place, at) && within(at, here)))
      return true;
  }
  return false;
}

std::string LoadContext::report() const {
  std::string out;
  for (const auto& e : errors_) {
    if (!out.empty()) out += '\n';
    out += e;
  }
  return out;
}

}  // namespace engine
