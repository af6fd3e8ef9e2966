/*
 * Scores every known name against the written one by edit distance, keeps the nearest within a
 * limit tied to the written length, and words it as a hint that can be appended to an error
 * message.
 */
#include "engine/base/closest_name.h"

#include <algorithm>
#include <cctype>

#include "engine/base/quoted.h"

namespace engine {
namespace {

bool equalIgnoringCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) ==
                  std::tolower(static_cast<unsigned char>(y));
         });
}

}  // namespace

size_t editDistance(std::string_view a, std::string_view b) {
  // Optimal string alignment over three rows.
  std::vector<size_t> before(b.size() + 1), previous(b.size() + 1), current(b.size() + 1);
  for (size_t j = 0; j <= b.size(); ++j) previous[j] = j;
  for (size_t i = 1; i <= a.size(); ++i) {
    current[0] = i;
    for (size_t j = 1; j <= b.size(); ++j) {
      const size_t cost = a[i - 1] == b[j - 1] ? 0 : 1;
      current[j] = std::min({previous[j] + 1, current[j - 1] + 1, previous[j - 1] + cost});
      // A swap of neighbours costs one edit on top of the row two back: for "ab" and "ba" the last
      // cell becomes before[0] + 1 = 1, where substitutions alone give 2.
      if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1])
        current[j] = std::min(current[j], before[j - 2] + 1);
    }
    // After both swaps `previous` is the row just filled, `before` the one above it, and `current`
    // an old row that the next pass overwrites.
    std::swap(before, previous);
    std::swap(previous, current);
  }
  return previous[b.size()];
}

std::optional<std::string> closestName(std::string_view written,
                                       const std::vector<std::string>& known) {
  // 5 letters allow 1 edit, 7 allow 2, and 9 or more allow 3.
  const size_t allowed = std::clamp<size_t>(written.size() / 3, 1, 3);
  std::optional<std::string> best;
  size_t bestDistance = allowed + 1;
  for (const std::string& name : known) {
    if (name == written) continue;
    // Letter case alone wins over any other slip.
    if (equalIgnoringCase(name, written)) return name;
    const size_t distance = editDistance(written, name);
    // Strictly less, so the earliest of equally near names wins.
    if (distance < bestDistance) {
      best = name;
      bestDistance = distance;
    }
  }
  return best;
}

std::string didYouMean(std::string_view written, const std::vector<std::string>& known) {
  const auto name = closestName(written, known);
  return name ? "; did you mean " + engine::quoted(*name) + "?" : std::string();
}

}  // namespace engine
