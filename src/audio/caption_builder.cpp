/*
 * Turns one caption element into start times and lines in the table builder, logging as it goes.
 * Timings are read first, because their count limits how many lines are kept and a bad one
 * abandons the caption before its text is touched. Problems become warnings in the reading's log,
 * so the next caption can still be read.
 */
#include "audio/caption_builder.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>
#include <string>
#include <system_error>
#include <utility>

#include "engine/base/parse_float.h"
#include "engine/base/quoted.h"

namespace Brimwood::Lorekit {
namespace {

using engine::LogLevel;

// Calls f on every piece between separators; doubled or outer separators give empty pieces.
// Stops early and returns false when f does.
template <class F>
bool forEachPiece(std::string_view text, char separator, F&& f) {
  // "1.5 3" gives "1.5" and "3"; "3 " gives "3" and an empty piece; an empty text gives one empty
  // piece, so f runs at least once.
  std::size_t start = 0;
  while (true) {
    const std::size_t end = text.find(separator, start);
    if (end == std::string_view::npos) return f(text.substr(start));
    if (!f(text.substr(start, end - start))) return false;
    start = end + 1;
  }
}

// parseFloat never looks at the locale, so "1.5" reads the same under a ',' decimal locale.
std::optional<float> parseSeconds(std::string_view piece) {
  float seconds = 0.0f;
  const char* const end = piece.data() + piece.size();
  const auto [stop, error] = engine::parseFloat(piece.data(), end, seconds);
  // The whole piece must be used up, so "1.5s" fails at the 's'; the finite check turns away
  // infinities and NaN.
  if (error != std::errc{} || stop != end || !std::isfinite(seconds)) return std::nullopt;
  return seconds;
}

std::string inQuotes(std::string_view text) {
  return engine::quoted(text);
}

}  // namespace

// Moves the captions and log out, so the reading is used up afterwards.
CaptionResource CaptionReading::finish() && {
  return {std::move(captions).finish(), std::move(log)};
}

void addCaption(std::string_view id, const std::string_view* timings, std::string_view text,
                std::string_view sourceName, CaptionReading& into) {
  CaptionTableBuilder& caption = into.captions;
  caption.begin(id);
  // The first line's start time, which `timings` never lists; without that attribute it is the
  // only one.
  caption.addTime(0.0f);
  if (timings != nullptr) {
    const bool allNumbers = forEachPiece(*timings, ' ', [&](std::string_view piece) {
      const std::optional<float> seconds = parseSeconds(piece);
      if (!seconds) {
        into.log.push_back(
            {LogLevel::Warning, std::string(sourceName) + ": caption " + inQuotes(id) +
                                    " skipped: the timing " + inQuotes(piece) + " in " +
                                    inQuotes(*timings) +
                                    " is not a number of seconds (write them like 1.5, separated "
                                    "by single spaces)."});
        // Ends the walk at the first bad piece, so a caption gets one such warning at most.
        return false;
      }
      caption.addTime(*seconds);
      return true;
    });
    if (!allNumbers) {
      // The caption was begun above and may already hold some times, so it has to be dropped
      // before returning.
      caption.abandon();
      return;
    }
  }

  into.log.push_back({LogLevel::Info, "Read"});

  // Lines beyond the last start time are only counted, for the warning.
  const std::size_t times = caption.timeCount();
  // Returns the full line count, kept or not: timings "1.5" make 2 start times, so a text of 3
  // lines gives 3 and the warning reports 1 dropped.
  const std::size_t lines = caption.addLines(text, times);
  if (lines > times) {
    into.log.push_back({LogLevel::Warning, std::string(sourceName) + ": caption " + inQuotes(id) +
                                               " has " + std::to_string(lines) +
                                               " lines but only " + std::to_string(times) +
                                               " start times; dropped its last " +
                                               std::to_string(lines - times) + " line(s)."});
  }
}

}  // namespace Brimwood::Lorekit
