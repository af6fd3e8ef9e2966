#include "player/stop_signals.h"

namespace lorekit_player {
namespace {

volatile std::sig_atomic_t received = 0;

extern "C" void onStopSignal(int signal) {
  received = signal;
}

}  // namespace

StopSignals::StopSignals() {
  received = 0;
  struct sigaction action {};
  action.sa_handler = onStopSignal;
  sigemptyset(&action.sa_mask);
  // No SA_RESTART: a wait on the network or the display returns early, so the loop sees it.
  action.sa_flags = 0;
  sigaction(SIGINT, &action, &previousInterrupt_);
  sigaction(SIGTERM, &action, &previousTerminate_);
}

StopSignals::~StopSignals() {
  sigaction(SIGINT, &previousInterrupt_, nullptr);
  sigaction(SIGTERM, &previousTerminate_, nullptr);
}

const volatile std::sig_atomic_t* StopSignals::flag() {
  return &received;
}

int StopSignals::exitCode() {
  return received != 0 ? 128 + received : 0;
}

}  // namespace lorekit_player
