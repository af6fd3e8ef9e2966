/*
 * Gathers findings in the order they are added and renders them as text lines, JSON objects or log
 * entries. Problems arrive either in separate parts or as one finished line, which is split back
 * into its parts. The methods that add a finding leave its line and column at 0, and both
 * renderings then omit the place.
 */
#include "player/check_findings.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "engine/log/log.h"

namespace lorekit_player {

void Findings::error(std::string file, std::string pointer, std::string message) {
  all_.push_back({Severity::Error, std::move(file), std::move(pointer), std::move(message)});
}

void Findings::warning(std::string file, std::string pointer, std::string message) {
  all_.push_back({Severity::Warning, std::move(file), std::move(pointer), std::move(message)});
}

void Findings::errorLine(std::string_view line) {
  // "file: /pointer: message"; a problem of the whole file has no pointer.
  const size_t fileEnd = line.find(": ");
  // Without a separator no file can be told apart, so the whole text becomes the message.
  if (fileEnd == std::string_view::npos) {
    error("", "", std::string(line));
    return;
  }
  std::string_view rest = line.substr(fileEnd + 2);
  std::string pointer;
  // Only text starting with a slash can be a pointer: "a.json: /events/3: bad value" gives
  // "a.json", "/events/3" and "bad value". If no second separator follows, the text stays in the
  // message whole.
  if (rest.starts_with('/')) {
    const size_t pointerEnd = rest.find(": ");
    if (pointerEnd != std::string_view::npos) {
      pointer = std::string(rest.substr(0, pointerEnd));
      rest = rest.substr(pointerEnd + 2);
    }
  }
  error(std::string(line.substr(0, fileEnd)), std::move(pointer), std::string(rest));
}

void Findings::note(std::string file, std::string pointer, std::string message) {
  all_.push_back({Severity::Note, std::move(file), std::move(pointer), std::move(message)});
}

size_t Findings::count(Severity severity) const {
  return static_cast<size_t>(std::count_if(
      all_.begin(), all_.end(), [&](const Finding& f) { return f.severity == severity; }));
}

namespace {

const char* severityName(Severity severity) {
  switch (severity) {
    case Severity::Error:
      return "error";
    case Severity::Warning:
      return "warning";
    case Severity::Note:
      return "note";
  }
  // Reached only by a value outside the enumerators, which counts as an error.
  return "error";
}

engine::LogLevel logLevelOf(Severity severity) {
  switch (severity) {
    case Severity::Error:
      return engine::LogLevel::Error;
    case Severity::Warning:
      return engine::LogLevel::Warning;
    case Severity::Note:
      return engine::LogLevel::Info;
  }
  return engine::LogLevel::Error;
}

}  // namespace

std::string findingLine(const Finding& finding, bool withSeverity) {
  std::string line = finding.file;
  // A place is written only after a file name, as in "a.json:12:5: /events/3: warning: text".
  if (!line.empty() && finding.line > 0)
    line += ":" + std::to_string(finding.line) + ":" + std::to_string(finding.column);
  if (!line.empty()) line += ": ";
  if (!finding.pointer.empty()) line += finding.pointer + ": ";
  // Errors carry no label, so an unlabelled line is an error when severities are asked for.
  if (withSeverity && finding.severity != Severity::Error)
    line += std::string(severityName(finding.severity)) + ": ";
  return line + finding.message;
}

nlohmann::json findingJson(const Finding& finding) {
  nlohmann::json json = {{"severity", severityName(finding.severity)}, {"file", finding.file}};
  if (finding.line > 0) {
    json["line"] = finding.line;
    json["column"] = finding.column;
  }
  json["pointer"] = finding.pointer;
  json["message"] = finding.message;
  return json;
}

// The log level already carries the severity, so the text leaves its label out; notes are written
// at Info level.
void logFindings(const Findings& findings, engine::Log& log) {
  for (const Finding& finding : findings.all())
    log.write(logLevelOf(finding.severity), findingLine(finding, false));
}

}  // namespace lorekit_player
