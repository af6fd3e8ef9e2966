#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace engine {

// Total physical memory in MB of 2^20 bytes: in a browser navigator.deviceMemory where it is
// given; from sysconf, else /proc/meminfo's MemTotal.
// Nothing when neither says.
std::optional<std::uint64_t> systemMemoryMegabytes();

// MemTotal read from the text of /proc/meminfo ("MemTotal:  16318416 kB"), in MB.
std::optional<std::uint64_t> meminfoTotalMegabytes(std::string_view meminfo);

}  // namespace engine
