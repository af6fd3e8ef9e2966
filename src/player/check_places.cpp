// The line and column of each finding: JSON files are located by the finding's pointer, other
// files (the caption XML) and whole-file problems by the "line L, column C" their message
// gives.

#include <regex>

#include "engine/resources/story_file.h"
#include "engine/resources/story_file_limits.h"
#include "player/check_passes.h"
#include "player/json_positions.h"

namespace lorekit_player {
namespace {

// "line 3, column 7" or a leading "line 3: " in a message.
std::optional<TextPosition> positionInMessage(const std::string& message) {
  static const std::regex lineAndColumn(R"(line (\d+), column (\d+))");
  static const std::regex lineOnly(R"(^line (\d+): )");
  std::smatch match;
  if (std::regex_search(message, match, lineAndColumn))
    return TextPosition{std::stoul(match[1]), std::stoul(match[2])};
  if (std::regex_search(message, match, lineOnly)) return TextPosition{std::stoul(match[1]), 1};
  return std::nullopt;
}

bool isJsonFile(const std::string& path) {
  return path.size() >= 5 && path.compare(path.size() - 5, 5, ".json") == 0;
}

}  // namespace

void locateFindings(const std::filesystem::path& storyRoot, Findings& findings) {
  std::map<std::string, std::set<std::string>> pointersByFile;
  for (Finding& finding : findings.all()) {
    if (finding.file.empty()) continue;
    if (auto position = positionInMessage(finding.message)) {
      finding.line = position->line;
      finding.column = position->column;
      // The place leads the line now; the message need not repeat it.
      static const std::regex leadingPlace(R"(^line \d+(, column \d+)?: )");
      finding.message = std::regex_replace(finding.message, leadingPlace, "",
                                           std::regex_constants::format_first_only);
    } else if (isJsonFile(finding.file)) {
      pointersByFile[finding.file].insert(finding.pointer);
    }
  }
  // The largest story file there is; a file past it is not located.
  constexpr engine::StoryFileLimit kAnyStoryFile{16 * engine::kMiB, "a story file"};
  for (const auto& [file, pointers] : pointersByFile) {
    auto text = engine::readStoryFile(storyRoot, file, kAnyStoryFile);
    if (!text) continue;
    const auto positions = jsonPositions(text.value(), pointers);
    for (Finding& finding : findings.all()) {
      if (finding.file != file || finding.line > 0) continue;
      if (auto it = positions.find(finding.pointer); it != positions.end()) {
        finding.line = it->second.line;
        finding.column = it->second.column;
      }
    }
  }
}

}  // namespace lorekit_player
