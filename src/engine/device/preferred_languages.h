#pragma once

#include <functional>
#include <string>
#include <vector>

namespace engine {

// Reads one environment variable; null when it is not set.
using EnvironmentReader = std::function<const char*(const char* name)>;

// The process's own environment.
const char* readProcessEnvironment(const char* name);

// The user's languages, most wanted first, as the environment names them ("fr_FR.UTF-8",
// "pt_BR", "en"): the colon list LANGUAGE, then LC_ALL, LC_MESSAGES and LANG. Like gettext,
// LANGUAGE counts only when the locale in force (the first of LC_ALL, LC_MESSAGES, LANG that
// is set and not empty) is not C or POSIX. Empty entries, C, POSIX (with any ".codeset" or
// "@modifier") and repeats are left out. This is the one place that reads these variables.
std::vector<std::string> preferredLanguages(
    const EnvironmentReader& readVariable = readProcessEnvironment);

}  // namespace engine
