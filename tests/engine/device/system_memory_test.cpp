/*
 * Checks the reading of total memory, first from fixed meminfo texts and then on the running Linux
 * system. The second test compares two routes to the same figure, the parser fed with the real
 * file and systemMemoryMegabytes.
 */
#include "engine/device/system_memory.h"

#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace {

TEST(SystemMemory, ReadsMemTotalInMegabytes) {
  struct Case {
    std::string meminfo;
    std::optional<std::uint64_t> megabytes;
  };
  // Kilobytes are divided by 1024 and rounded down: 16318416 / 1024 is 15935.95, giving 15935. A
  // total of 1023 kB is a valid 0, distinct from no answer. The key must be the whole name, so
  // SwapMemTotal does not match, and a number without its kB unit is refused.
  const std::vector<Case> cases = {
      {"MemTotal:       16318416 kB\nMemFree:         1048576 kB\n", 15935},
      {"MemFree:            100 kB\nMemTotal:           2048 kB\n", 2},
      {"MemTotal:           1023 kB", 0},
      {"SwapMemTotal:       2048 kB\n", std::nullopt},
      {"MemTotal:           lots kB\n", std::nullopt},
      {"MemTotal:           2048\n", std::nullopt},
      {"MemTotal:          -2048 kB\n", std::nullopt},
      {"", std::nullopt},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(engine::meminfoTotalMegabytes(c.meminfo), c.megabytes) << c.meminfo;
  }
}

TEST(SystemMemory, AgreesWithProcMeminfo) {
  std::ifstream file("/proc/meminfo");
  std::stringstream text;
  text << file.rdbuf();
  const auto fromMeminfo = engine::meminfoTotalMegabytes(text.str());
  const auto total = engine::systemMemoryMegabytes();
  // Both values are dereferenced below, so the test has to stop here if either is empty.
  ASSERT_TRUE(fromMeminfo.has_value());
  ASSERT_TRUE(total.has_value());
  EXPECT_GT(*total, 0u);
  // Both count the same pages; rounding to whole megabytes is all that may differ.
  EXPECT_NEAR(static_cast<double>(*total), static_cast<double>(*fromMeminfo), 1.0);
}

}  // namespace
