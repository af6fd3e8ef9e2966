#pragma once

// SIGINT and SIGTERM end a run as its limit does: the handler only sets a flag, the frame loop
// stops before its next frame, and the run closes its trace, removes its temporary folders and
// exits with 128 + the signal's number (130 for SIGINT, 143 for SIGTERM), as shells expect of
// a program a signal ended.

#include <csignal>

namespace lorekit_player {

class StopSignals {
 public:
  // Takes SIGINT and SIGTERM over until destroyed, when their earlier handlers come back.
  StopSignals();
  ~StopSignals();
  StopSignals(const StopSignals&) = delete;
  StopSignals& operator=(const StopSignals&) = delete;

  // The flag for FrameLoopSettings::stopRequested: the signal's number once one came, else 0.
  static const volatile std::sig_atomic_t* flag();
  // 128 + the signal's number, or 0 while none came.
  static int exitCode();

 private:
  struct sigaction previousInterrupt_ {};
  struct sigaction previousTerminate_ {};
};

}  // namespace lorekit_player
