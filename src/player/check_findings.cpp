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
  if (fileEnd == std::string_view::npos) {
    error("", "", std::string(line));
    return;
  }
  std::string_view rest = line.substr(fileEnd + 2);
  std::string pointer;
  if (rest.starts_with('/')) {
    const size_t pointerEnd = rest.find(": ");
    if (pointerEnd != std::string_view::npos) {
      pointer = std::string(rest.substr(0, pointerEnd));
      rest = rest.substr(pointerEnd + 2);
    }
  }
  error(std::string(line.substr(0, fileEnd)), std::move(pointer), std::string(rest));
}

size_t Findings::count(Severity severity) const {
  return static_cast<size_t>(std::count_if(
      all_.begin(), all_.end(), [&](const Finding& f) { return f.severity == severity; }));
}

std::string findingLine(const Finding& finding, bool withSeverity) {
  std::string line = finding.file.empty() ? std::string() : finding.file + ": ";
  if (!finding.pointer.empty()) line += finding.pointer + ": ";
  if (withSeverity && finding.severity == Severity::Warning) line += "warning: ";
  return line + finding.message;
}

nlohmann::json findingJson(const Finding& finding) {
  return {{"severity", finding.severity == Severity::Error ? "error" : "warning"},
          {"file", finding.file},
          {"pointer", finding.pointer},
          {"message", finding.message}};
}

void logFindings(const Findings& findings, engine::Log& log) {
  for (const Finding& finding : findings.all())
    log.write(
        finding.severity == Severity::Error ? engine::LogLevel::Error : engine::LogLevel::Warning,
        findingLine(finding, false));
}

}  // namespace lorekit_player
