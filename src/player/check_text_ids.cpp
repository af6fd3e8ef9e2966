// Text ids: every id a Localization component shows is in the translation table, and a caption
// line that is nearly a text id (so shows as written) is pointed out.

#include <filesystem>
#include <system_error>

#include "audio/caption_resource.h"
#include "engine/base/quoted.h"
#include "localization/localization.h"
#include "player/check_names.h"
#include "player/check_passes.h"

namespace lorekit_player {
namespace {

// The languages of the table that lack `id`.
std::vector<std::string> languagesWithout(const localization::TranslationTable& table,
                                          const std::string& id) {
  std::vector<std::string> missing;
  for (std::string_view language : localization::kLanguageKeys) {
    const auto texts = table.find(language);
    // A language with no entry in the table is skipped, not counted as lacking the id. The result
    // is therefore never longer than the table, which lets the caller compare the two sizes, and
    // it is empty for an empty table.
    if (texts != table.end() && !texts->second.contains(id)) missing.emplace_back(language);
  }
  return missing;
}

// The candidates for "did you mean" come from the English texts alone, so an id present only in
// another language is not suggested; without an English entry the list is empty.
std::vector<std::string> allIds(const localization::TranslationTable& table) {
  std::vector<std::string> ids;
  if (auto english = table.find("english"); english != table.end())
    for (const auto& [id, text] : english->second) ids.push_back(id);
  return ids;
}

}  // namespace

void checkTextIds(const CheckedStory& story, Findings& findings) {
  const std::string tableFile(localization::kTranslationsFile);
  const std::vector<std::string> ids =
      story.translations ? allIds(*story.translations) : std::vector<std::string>{};
  forEachScene(story, [&](const std::string&, const JsonFile& scene) {
    forEachComponentOf(scene, Localization::StaticClass(), [&](const ComponentAt& component) {
      const std::string id = stringField(component.node, "id");
      const std::string where = pointerTo(component.pointer, "id");
      if (!story.translations) {
        // A table that does not read is reported by the story loader.
        std::error_code ec;
        // symlink_status does not follow a link, so a dangling one still counts as a table that is
        // there. The error code keeps a failed lookup from throwing.
        if (std::filesystem::exists(std::filesystem::symlink_status(story.root / tableFile, ec)))
          return;
        findings.error(scene.path, where,
                       "the text id " + engine::quoted(id) + " cannot be shown: the story has no " +
                           engine::quoted(tableFile));
        return;
      }
      const std::vector<std::string> missing = languagesWithout(*story.translations, id);
      if (missing.empty()) return;
      // An id missing from 3 of 3 languages is reported as "in any language"; one missing from 2
      // of 3 has those two listed.
      findings.error(
          scene.path, where,
          "the text id " + engine::quoted(id) + " is not in " + engine::quoted(tableFile) +
              (missing.size() == story.translations->size() ? std::string(" in any language")
                                                            : " for " + quotedList(missing)) +
              didYouMean(id, ids));
    });
  });
  if (!story.captionPath || !story.translations) return;
  const auto captions =
      Brimwood::Lorekit::readCaptionResource(story.captionText, *story.captionPath);
  for (const auto& [captionId, caption] : captions.captions) {
    for (const std::string_view text : caption.text) {
      const std::string line(text);
      // A line that every language in the table has is a working text id.
      if (languagesWithout(*story.translations, line).empty()) continue;
      const auto close = closestName(line, ids);
      // With no id close to it, the line is taken as plain caption text and gets no finding.
      if (!close) continue;
      findings.warning(*story.captionPath, "",
                       "the line " + engine::quoted(line) + " of the caption " +
                           engine::quoted(captionId) + " is no text id of " +
                           engine::quoted(tableFile) + ", so it shows as written; did you mean " +
                           engine::quoted(*close) + "?");
    }
  }
}

}  // namespace lorekit_player
