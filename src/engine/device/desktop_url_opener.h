#pragma once

// Opens addresses with the desktop's opener program, xdg-open unless told otherwise.
// [x] started with posix_spawnp and the address as its only argument: no shell in between
// [x] never waited for: each open() and reapFinished() collect launchers that have ended,
//     so none stays a zombie, and one that failed is logged as a warning
// [x] its own process group, standard input from /dev/null

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include <sys/types.h>

#include "engine/device/url_opener.h"
#include "engine/log/log.h"

namespace engine {

class DesktopUrlOpener final : public UrlOpener {
 public:
  // `command` is searched in PATH unless it holds a '/'.
  // A launcher that fails is reported to `log` (none: standard error).
  explicit DesktopUrlOpener(std::string command = "xdg-open", Log* log = nullptr);
  // Collects the launchers that have ended; any still running are left to the system.
  ~DesktopUrlOpener() override;
  DesktopUrlOpener(const DesktopUrlOpener&) = delete;
  DesktopUrlOpener& operator=(const DesktopUrlOpener&) = delete;

  // The error says why the address was refused or the command could not start.
  Status open(std::string_view url) override;

  // Collects launchers that have ended; returns how many still run.
  std::size_t reapFinished();

 private:
  Log* log_;
  struct Launch {
    pid_t pid;
    std::string url;
  };

  std::string command_;
  std::vector<Launch> running_;
};

}  // namespace engine
