/*
 * Runs the story check from the command line and turns its findings into output and an exit code.
 * Class registration problems end the run before the story is looked at. Otherwise one set of
 * findings feeds the counts, the report and the exit code, so the three agree.
 */
#include "player/check_command.h"

#include <iostream>

#include <nlohmann/json.hpp>

#include "engine/log/printable_text.h"
#include "engine/story/story.h"
#include "player/check_passes.h"
#include "player/play_options.h"

namespace lorekit_player {
namespace {

std::string plural(size_t count, const char* word) {
  return std::to_string(count) + " " + word + (count == 1 ? "" : "s");
}

}  // namespace

int runCheck(const CheckOptions& options) {
  // Written to standard error even when JSON was asked for, so standard output then stays empty.
  if (const auto problems = engine::registrationProblems(); !problems.empty()) {
    for (const auto& problem : problems) std::cerr << "lorekit: cannot start: " << problem << "\n";
    return kExitStoryError;
  }
  const Findings findings = checkStory(options.story);
  const size_t errors = findings.count(Severity::Error);
  const size_t warnings = findings.count(Severity::Warning);
  const size_t notes = findings.count(Severity::Note);
  if (options.json) {
    nlohmann::json report = {{"story", options.story.string()},
                             {"errors", errors},
                             {"warnings", warnings},
                             {"notes", notes},
                             {"findings", nlohmann::json::array()}};
    for (const Finding& finding : findings.all())
      report["findings"].push_back(findingJson(finding));
    // With the replace handler, bytes that are not valid UTF-8 in a path or message become U+FFFD;
    // the default handler would throw instead.
    std::cout << report.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) << "\n";
  } else {
    for (const Finding& finding : findings.all())
      std::cout << engine::printableLine(findingLine(finding)) << "\n";
    // The summary goes to standard error, leaving standard output with finding lines alone.
    std::cerr << "lorekit check: " << options.story.string() << ": " << plural(errors, "error")
              << ", " << plural(warnings, "warning")
              << (notes > 0 ? ", " + plural(notes, "note") : std::string()) << "\n";
  }
  // Notes never fail the check: 0 errors and 2 warnings pass, but fail when strict.
  const bool failed = errors > 0 || (options.strict && warnings > 0);
  return failed ? kExitStoryError : kExitPlayed;
}

}  // namespace lorekit_player
