/*
 * Finds the line and column of JSON pointers in a text. jsonPositions adds the ancestors of the
 * wanted pointers, has PositionScan walk the text once to collect byte offsets, and turns those
 * into positions, falling back to the nearest ancestor found. The scan is a recursive descent
 * whose methods share one cursor, at_, and one growing path, pointer_. It stops at the first thing
 * it cannot read and keeps what it found until then.
 */
#include "player/json_positions.h"

#include <algorithm>
#include <vector>

#include <nlohmann/json.hpp>

namespace lorekit_player {
namespace {

// Deeper than any story file may nest; a text past it is not located further.
constexpr int kMaxDepth = 300;

// One pass over the text that notes the offset of every value whose pointer is wanted.
class PositionScan {
 public:
  PositionScan(std::string_view text, const std::set<std::string>& wanted)
      : text_(text), wanted_(wanted) {}

  std::map<std::string, size_t> run() {
    skipSpace();
    // The result is ignored on purpose: in a broken text, the offsets noted before the break still
    // serve.
    value(0, at_);
    return found_;
  }

 private:
  void skipSpace() {
    while (at_ < text_.size() &&
           (text_[at_] == ' ' || text_[at_] == '\t' || text_[at_] == '\n' || text_[at_] == '\r'))
      ++at_;
  }

  void note(size_t offset) {
    // emplace keeps the first offset when a key occurs twice in an object.
    if (wanted_.contains(pointer_)) found_.emplace(pointer_, offset);
  }

  // Reads a string at `at_` (on its quote); false when it does not end.
  bool string(std::string* decoded) {
    const size_t start = at_++;
    bool escaped = false;
    while (at_ < text_.size() && text_[at_] != '"') {
      if (text_[at_] == '\\') {
        escaped = true;
        // Steps over the escaped character too, so that \" does not end the string. A backslash at
        // the very end can push at_ past the size, hence the >= test below.
        ++at_;
      }
      ++at_;
    }
    if (at_ >= text_.size()) return false;
    ++at_;
    if (decoded == nullptr) return true;
    const std::string_view raw = text_.substr(start, at_ - start);
    if (!escaped) {
      *decoded = std::string(raw.substr(1, raw.size() - 2));
    } else {
      // The raw text still has its quotes, so it parses as a JSON value of its own. Exceptions are
      // off, and a key that does not decode counts as empty.
      const auto parsed = nlohmann::json::parse(raw, nullptr, false);
      *decoded = parsed.is_string() ? parsed.get<std::string>() : std::string();
    }
    return true;
  }

  // Reads the value at `at_`, whose place (its key's offset for a member) is `place`.
  bool value(int depth, size_t place) {
    // The depth limit bounds the recursion through object and list.
    if (at_ >= text_.size() || depth > kMaxDepth) return false;
    note(place);
    const char c = text_[at_];
    if (c == '{') return object(depth);
    if (c == '[') return list(depth);
    if (c == '"') return string(nullptr);
    // Numbers and literals are skipped up to a delimiter without being validated.
    while (at_ < text_.size() && text_[at_] != ',' && text_[at_] != '}' && text_[at_] != ']' &&
           text_[at_] != ' ' && text_[at_] != '\n' && text_[at_] != '\r' && text_[at_] != '\t')
      ++at_;
    return true;
  }

  bool object(int depth) {
    ++at_;
    skipSpace();
    if (at_ < text_.size() && text_[at_] == '}') {
      ++at_;
      return true;
    }
    while (at_ < text_.size()) {
      skipSpace();
      if (at_ >= text_.size() || text_[at_] != '"') return false;
      const size_t keyAt = at_;
      std::string key;
      if (!string(&key)) return false;
      skipSpace();
      if (at_ >= text_.size() || text_[at_] != ':') return false;
      ++at_;
      skipSpace();
      const size_t length = pointer_.size();
      // json_pointer escapes the key, so "a/b" is appended as "/a~1b" and matches pointers written
      // the standard way.
      pointer_ += (nlohmann::json::json_pointer() / key).to_string();
      const bool ok = value(depth + 1, keyAt);
      // Cut back before the result is tested, so that siblings and callers find the parent's path
      // again.
      pointer_.resize(length);
      if (!ok) return false;
      skipSpace();
      if (at_ < text_.size() && text_[at_] == ',') {
        ++at_;
        continue;
      }
      if (at_ < text_.size() && text_[at_] == '}') {
        ++at_;
        return true;
      }
      return false;
    }
    return false;
  }

  bool list(int depth) {
    ++at_;
    skipSpace();
    if (at_ < text_.size() && text_[at_] == ']') {
      ++at_;
      return true;
    }
    for (size_t index = 0; at_ < text_.size(); ++index) {
      skipSpace();
      const size_t length = pointer_.size();
      pointer_ += "/" + std::to_string(index);
      // An element has no key, so its place is the start of its own value.
      const bool ok = value(depth + 1, at_);
      pointer_.resize(length);
      if (!ok) return false;
      skipSpace();
      if (at_ < text_.size() && text_[at_] == ',') {
        ++at_;
        continue;
      }
      if (at_ < text_.size() && text_[at_] == ']') {
        ++at_;
        return true;
      }
      return false;
    }
    return false;
  }

  // The text and the wanted set are only borrowed and must outlive the scan.
  std::string_view text_;
  const std::set<std::string>& wanted_;
  size_t at_ = 0;
  std::string pointer_;
  std::map<std::string, size_t> found_;
};

// "/a/b/c" -> "/a/b"; "" stays "".
std::string parentOf(const std::string& pointer) {
  const size_t slash = pointer.rfind('/');
  return slash == std::string::npos ? std::string() : pointer.substr(0, slash);
}

}  // namespace

// Columns count UTF-8 characters, not bytes, because continuation bytes (10xxxxxx) are passed
// over: after a two-byte "é" at the start of a line, the column is 2. An offset past the end gives
// the end of the text.
TextPosition positionAt(std::string_view text, size_t offset) {
  TextPosition position{1, 1};
  for (size_t i = 0; i < offset && i < text.size(); ++i) {
    if (text[i] == '\n') {
      ++position.line;
      position.column = 1;
    } else if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) {
      ++position.column;
    }
  }
  return position;
}

std::map<std::string, TextPosition> jsonPositions(std::string_view text,
                                                  const std::set<std::string>& pointers) {
  // For "/a/b" this holds "/a/b", "/a" and "". Climbing stops at a pointer already present, whose
  // ancestors were added along with it.
  std::set<std::string> wanted;
  for (std::string pointer : pointers) {
    while (wanted.insert(pointer).second && !pointer.empty()) pointer = parentOf(pointer);
  }
  const std::map<std::string, size_t> offsets = PositionScan(text, wanted).run();
  std::vector<size_t> lineStarts{0};
  for (size_t i = 0; i < text.size(); ++i)
    if (text[i] == '\n') lineStarts.push_back(i + 1);
  const auto locate = [&](size_t offset) {
    const auto line = std::upper_bound(lineStarts.begin(), lineStarts.end(), offset) - 1;
    TextPosition position{static_cast<size_t>(line - lineStarts.begin()) + 1, 1};
    for (size_t i = *line; i < offset; ++i)
      if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) ++position.column;
    return position;
  };
  std::map<std::string, TextPosition> positions;
  for (const std::string& pointer : pointers) {
    std::string at = pointer;
    auto found = offsets.find(at);
    while (found == offsets.end() && !at.empty()) {
      at = parentOf(at);
      found = offsets.find(at);
    }
    // If not even the root was found, as in a blank text, the pointer is left out of the result,
    // so callers must expect missing entries.
    if (found != offsets.end()) positions.emplace(pointer, locate(found->second));
  }
  return positions;
}

}  // namespace lorekit_player
