/*
 * Defines the two script asset classes and registers a validator that test-loads each .json file
 * directly inside the story's script folder. A failed file adds its message and the loop goes on,
 * so one run can report several broken scripts.
 */
#include "lorekit/lorekit_script_data.h"

#include "engine/resources/resource_store.h"
#include "engine/story/story.h"

ENGINE_DEFINE_CLASS(Brimwood::Lorekit::LorekitScriptData, "Brimwood.Lorekit.LorekitScriptData")
ENGINE_DEFINE_CLASS(Brimwood::Lorekit::LorekitSequenceEditorSaveData,
                    "Brimwood.Lorekit.LorekitSequenceEditorSaveData")

namespace Brimwood::Lorekit {
namespace {

// Every script asset of the story must load, so a broken script stops the story before it
// plays rather than halfway through.
void validateScriptAssets(const std::filesystem::path& storyRoot,
                          std::vector<std::string>& errors) {
  const auto folder = storyRoot / "Resources" / "Lorekit";
  std::error_code ec;
  // A story without this folder passes, and the error_code overload reports a failed lookup
  // without throwing.
  if (!std::filesystem::is_directory(folder, ec)) return;
  std::vector<std::filesystem::path> files;
  for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
    if (entry.path().extension() == ".json") files.push_back(entry.path());
  }
  // Directory iteration has no specified order; sorting keeps the errors in the same order between
  // runs.
  std::sort(files.begin(), files.end());
  engine::ResourceStore store;
  store.setRoot(storyRoot);
  for (const auto& file : files) {
    const std::string storyPath = "Resources/Lorekit/" + file.filename().string();
    auto loaded = store.loadFile(storyPath, LorekitScriptData::StaticClass());
    if (!loaded) errors.push_back(loaded.error().message);
  }
}

// Initializing this constant is what performs the registration; its value is not read.
[[maybe_unused]] const bool scriptValidatorRegistered =
    engine::registerStoryValidator("script assets", validateScriptAssets);

}  // namespace
}  // namespace Brimwood::Lorekit
