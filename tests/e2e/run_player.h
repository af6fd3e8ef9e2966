#pragma once

// Runs the real `lorekit` program as a child process and collects what it wrote: exit code,
// standard output, standard error and, when asked for, the trace as parsed JSON records.

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "story/temp_story.h"

extern char** environ;

namespace e2e {

inline std::string playerPath() {
  return LOREKIT_PLAYER_PATH;
}
inline std::string sourcePath(const std::string& relative) {
  return std::string(LOREKIT_SOURCE_DIR) + "/" + relative;
}

struct PlayerRun {
  int exitCode = -1;
  bool crashed = false;   // ended by a signal
  bool timedOut = false;  // still running at its deadline, and killed then
  std::string out;
  std::string err;
  bool traceWritten = false;
  std::vector<nlohmann::json> trace;
  std::string traceProblem;  // a line that is not a JSON object, if any

  // The records of one type, in trace order.
  std::vector<nlohmann::json> ofType(const std::string& type) const {
    std::vector<nlohmann::json> out;
    for (const auto& record : trace) {
      if (record.value("type", "") == type) out.push_back(record);
    }
    return out;
  }
  // The first log record with this message, if any.
  std::optional<nlohmann::json> log(const std::string& message) const {
    for (const auto& record : trace) {
      if (record.value("type", "") == "log" && record.value("message", "") == message)
        return record;
    }
    return std::nullopt;
  }
};

inline std::string readFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// This process's environment with `changes` applied: "NAME=VALUE" sets, "NAME" removes.
inline std::vector<std::string> changedEnvironment(const std::vector<std::string>& changes) {
  std::vector<std::string> result;
  auto nameOf = [](const std::string& entry) { return entry.substr(0, entry.find('=')); };
  for (char** entry = environ; *entry != nullptr; ++entry) {
    const std::string current = *entry;
    bool replaced = false;
    for (const std::string& change : changes)
      replaced = replaced || nameOf(change) == nameOf(current);
    if (!replaced) result.push_back(current);
  }
  for (const std::string& change : changes)
    if (change.find('=') != std::string::npos) result.push_back(change);
  return result;
}

// Runs `lorekit` with `args`; with `withTrace`, adds "--trace FILE" and reads it back.
// `environment` changes the program's environment (see changedEnvironment). A run still
// going after `deadlineSeconds` of wall time is killed and marked `timedOut` (0: no deadline).
// `whileRunning`, when given, is called with the program's process id once it started (to send
// it a signal).
inline PlayerRun runPlayer(std::vector<std::string> args, bool withTrace = true,
                           const std::vector<std::string>& environment = {},
                           double deadlineSeconds = 0,
                           const std::function<void(pid_t)>& whileRunning = {}) {
  story_test::TempDir scratch("player-run");
  const auto outFile = scratch.path() / "stdout.txt";
  const auto errFile = scratch.path() / "stderr.txt";
  const auto traceFile = scratch.path() / "trace.jsonl";
  if (withTrace) {
    args.push_back("--trace");
    args.push_back(traceFile.string());
  }
  std::vector<std::string> words{playerPath()};
  words.insert(words.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (auto& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                   0644);
  posix_spawn_file_actions_addopen(&actions, 2, errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                   0644);
  PlayerRun run;
  pid_t pid = 0;
  std::vector<std::string> variables = changedEnvironment(environment);
  std::vector<char*> envp;
  for (auto& variable : variables) envp.push_back(variable.data());
  envp.push_back(nullptr);
  const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) {
    run.err = "cannot start " + words[0];
    return run;
  }
  if (whileRunning) whileRunning(pid);
  int status = 0;
  if (deadlineSeconds > 0) {
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::duration<double>(deadlineSeconds);
    for (pid_t ended = 0; ended == 0 || (ended < 0 && errno == EINTR);
         ended = waitpid(pid, &status, WNOHANG)) {
      if (std::chrono::steady_clock::now() > deadline) {
        run.timedOut = true;
        kill(pid, SIGKILL);
        break;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
  }
  if (deadlineSeconds <= 0 || run.timedOut) {
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
  }
  if (WIFEXITED(status)) {
    run.exitCode = WEXITSTATUS(status);
  } else {
    run.crashed = true;
  }
  run.out = readFile(outFile);
  run.err = readFile(errFile);
  if (withTrace && std::filesystem::exists(traceFile)) {
    run.traceWritten = true;
    std::istringstream lines(readFile(traceFile));
    for (std::string line; std::getline(lines, line);) {
      auto record = nlohmann::json::parse(line, nullptr, false);
      if (record.is_discarded() || !record.is_object()) {
        if (run.traceProblem.empty()) run.traceProblem = line;
        continue;
      }
      run.trace.push_back(std::move(record));
    }
  }
  return run;
}

}  // namespace e2e
