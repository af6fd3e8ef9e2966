#pragma once

// What `lorekit check` reports: one finding per problem, each naming the story file, the JSON
// pointer of the place inside it (empty for the whole file) and what is wrong.

#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>
#include "engine/log/log.h"

namespace lorekit_player {

enum class Severity {
  Error,    // the story will not play as written
  Warning,  // very likely a mistake, but the story plays
  Note,     // what is fine but may surprise: a wait only its tap or its seconds can end
};

struct Finding {
  Severity severity = Severity::Error;
  std::string file;
  std::string pointer;
  std::string message;
  // The place in the file, counted from 1; 0 when not known (a file that is not JSON).
  size_t line = 0;
  size_t column = 0;

  bool operator==(const Finding&) const = default;
};

class Findings {
 public:
  void error(std::string file, std::string pointer, std::string message);
  void warning(std::string file, std::string pointer, std::string message);
  void note(std::string file, std::string pointer, std::string message);
  // A line "<file>: <pointer>: <message>" as the story loader writes its problems.
  void errorLine(std::string_view line);

  const std::vector<Finding>& all() const { return all_; }
  std::vector<Finding>& all() { return all_; }
  size_t count(Severity severity) const;

 private:
  std::vector<Finding> all_;
};

// "<file>: <pointer>: <message>", or "<file>: <message>" without a pointer; a warning's
// message starts with "warning: ", a note's with "note: ". With its place known, the file
// is followed by ":<line>:<column>", as compilers write it.
std::string findingLine(const Finding& finding, bool withSeverity = true);
// {"severity": "error", "file": ..., "line": .., "column": .., "pointer": ..., "message": ...};
// line and column are left out when not known.
nlohmann::json findingJson(const Finding& finding);

// Writes each finding to the running story's log, as an error or a warning.
void logFindings(const Findings& findings, engine::Log& log);

}  // namespace lorekit_player
