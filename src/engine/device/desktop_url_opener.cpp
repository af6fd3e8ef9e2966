#include "engine/device/desktop_url_opener.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <utility>

#include "engine/log/log.h"

extern char** environ;

namespace engine {
namespace {

// Spawn attributes and file actions are C resources; these release them on every path.
struct SpawnSetup {
  posix_spawnattr_t attributes;
  posix_spawn_file_actions_t actions;

  SpawnSetup() {
    posix_spawnattr_init(&attributes);
    posix_spawn_file_actions_init(&actions);
    // A process group of its own, so that Ctrl-C in the player's terminal spares the browser;
    // the signal mask and SIGPIPE as a fresh process has them, whatever the player changed.
    sigset_t defaults;
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGPIPE);
    sigset_t noneBlocked;
    sigemptyset(&noneBlocked);
    posix_spawnattr_setflags(
        &attributes, POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);
    posix_spawnattr_setpgroup(&attributes, 0);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    posix_spawnattr_setsigmask(&attributes, &noneBlocked);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  }
  ~SpawnSetup() {
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
  }
  SpawnSetup(const SpawnSetup&) = delete;
  SpawnSetup& operator=(const SpawnSetup&) = delete;
};

}  // namespace

DesktopUrlOpener::DesktopUrlOpener(std::string command, Log* log)
    : log_(log), command_(std::move(command)) {}

DesktopUrlOpener::~DesktopUrlOpener() {
  reapFinished();
}

Status DesktopUrlOpener::open(std::string_view url) {
  reapFinished();
  if (Status checked = checkBrowserUrl(url); !checked) return checked;

  std::string program = command_;
  std::string argument(url);
  char* argv[] = {program.data(), argument.data(), nullptr};
  SpawnSetup setup;
  pid_t pid = 0;
  if (const int error =
          posix_spawnp(&pid, command_.c_str(), &setup.actions, &setup.attributes, argv, environ);
      error != 0) {
    return Error{"cannot open " + argument + ": " + command_ + " did not start (" +
                 std::strerror(error) + ")"};
  }
  running_.push_back({pid, std::move(argument)});
  return Status::Ok();
}

std::size_t DesktopUrlOpener::reapFinished() {
  std::erase_if(running_, [this](const Launch& launch) {
    int status = 0;
    const pid_t reaped = ::waitpid(launch.pid, &status, WNOHANG);
    if (reaped == 0 || (reaped < 0 && errno == EINTR)) return false;
    // Already collected elsewhere (ECHILD) counts as ended, with nothing left to report.
    if (reaped == launch.pid) {
      if (WIFEXITED(status) && WEXITSTATUS(status) != 0) {
        writeLog(log_, LogLevel::Warning,
                 "could not open " + launch.url + ": " + command_ + " exited with status " +
                     std::to_string(WEXITSTATUS(status)));
      } else if (WIFSIGNALED(status)) {
        writeLog(log_, LogLevel::Warning,
                 "could not open " + launch.url + ": " + command_ + " was stopped by signal " +
                     std::to_string(WTERMSIG(status)));
      }
    }
    return true;
  });
  return running_.size();
}

}  // namespace engine
