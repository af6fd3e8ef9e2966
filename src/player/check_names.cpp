/*
 * Joins names into one phrase for a message, each quoted, with commas between and "and" before the
 * last.
 */
#include "player/check_names.h"

#include "engine/base/quoted.h"

namespace lorekit_player {

std::string quotedList(const std::vector<std::string>& names) {
  std::string list;
  for (size_t i = 0; i < names.size(); ++i) {
    if (i > 0) list += i + 1 == names.size() ? " and " : ", ";
    list += engine::quoted(names[i]);
  }
  return list;
}

}  // namespace lorekit_player
