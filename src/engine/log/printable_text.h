#pragma once

// Text from a story file or a server, made safe to print on a terminal: control characters
// would move the cursor, recolour the screen or, as a line break, forge a line of the player's
// own ("lorekit: stats: ..."). Each becomes a visible escape: "\x1b", "\n", "\u009b" (the C1
// controls that UTF-8 terminals obey too). Everything else, invalid UTF-8 included, is kept.

#include <string>
#include <string_view>

namespace engine {

// One line: every control character escaped, line breaks too.
std::string printableLine(std::string_view text);

// A report of several lines: the line breaks are kept, every other control character escaped.
std::string printableLines(std::string_view text);

}  // namespace engine
