/*
 * Puts together the answer to a first word that names no command. One static table feeds both the
 * suggestions for a misspelt word and the closing list, so a command added there turns up in both.
 */
#include "player/command_suggestion.h"

#include <system_error>

#include "engine/base/quoted.h"
#include "player/check_names.h"

namespace lorekit_player {

const std::vector<CommandName>& lorekitCommands() {
  static const std::vector<CommandName> commands{
      {"play", "play a story folder"},
      {"check", "check a story folder and report its problems"},
      {"graph", "draw a story's pages, sequences and jumps"},
      {"bundle", "pack a story's bundle folders and write its bundles.json"},
      {"new", "write a small book that plays into a new folder"},
  };
  return commands;
}

std::string noSuchCommand(const std::string& word) {
  std::vector<std::string> names;
  for (const CommandName& command : lorekitCommands()) names.emplace_back(command.name);
  std::string text;
  // Passing an error code makes a path that cannot be looked up count as no folder instead of
  // throwing.
  std::error_code ec;
  if (word.empty()) {
    text = "lorekit: a command is required\n";
  } else if (std::filesystem::is_directory(word, ec)) {
    text = "lorekit: " + engine::quoted(word) +
           " is a folder, not a command; to play it: lorekit play " + word + "\n";
  } else {
    text = "lorekit: unknown command " + engine::quoted(word) + didYouMean(word, names) + "\n";
  }
  text += "Commands:\n";
  // Pads names to one column: "bundle" gets two spaces, "new" five. A name longer than eight
  // characters would wrap the unsigned padding.
  for (const CommandName& command : lorekitCommands())
    text += "  " + std::string(command.name) +
            std::string(8 - std::string(command.name).size(), ' ') + command.what + "\n";
  text += "Run lorekit --help for their options.\n";
  return text;
}

}  // namespace lorekit_player
