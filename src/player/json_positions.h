#pragma once

// Where the values of a JSON text sit, by JSON pointer: the parsed document keeps no
// positions, so findings about a place are located again in the text.

#include <map>
#include <set>
#include <string>
#include <string_view>

namespace lorekit_player {

struct TextPosition {
  size_t line = 0;    // from 1
  size_t column = 0;  // from 1, in characters (UTF-8 code points)
};

// The position of each of `pointers` in `text`: for an object's member its key, for a list's
// entry the entry, for "" the document. A pointer the text does not hold gets the position
// of its nearest enclosing value that it does. A text that does not parse is located as far
// as it reads.
std::map<std::string, TextPosition> jsonPositions(std::string_view text,
                                                  const std::set<std::string>& pointers);

// The position of a byte offset of `text`.
TextPosition positionAt(std::string_view text, size_t offset);

}  // namespace lorekit_player
