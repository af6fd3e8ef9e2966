#pragma once

// What `lorekit` answers to a first word that is no command: the commands there are, with
// "did you mean" for a slip, or how to play a story folder given without a command.

#include <filesystem>
#include <string>
#include <vector>

namespace lorekit_player {

// The commands of `lorekit`, with what each does, in the order of its help.
struct CommandName {
  const char* name;
  const char* what;
};
const std::vector<CommandName>& lorekitCommands();

// The lines to write to standard error when `word` (may be empty: no command at all) is not
// a command.
std::string noSuchCommand(const std::string& word);

}  // namespace lorekit_player
