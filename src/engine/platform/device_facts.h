#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/device/local_date.h"

namespace engine {

// What the story may ask about the device it runs on. Read once when the platform starts;
// a headless run takes every fact from its options, so it repeats on any machine.
struct DeviceFacts {
  // Most preferred first, as locale names or codes ("fr_FR.UTF-8", "pt-BR", "en"). Empty:
  // the device states none.
  std::vector<std::string> preferredLanguages;
  LocalDate localDate{2026, 1, 1};
  uint64_t systemMemoryMb = 2048;
};

}  // namespace engine
