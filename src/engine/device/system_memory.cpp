/*
 * Finds the machine's physical memory in whole megabytes from the first source that gives a
 * figure. An empty optional from one source passes control to the next. The meminfo parser works
 * on text alone and opens no file, so it runs on a string from anywhere.
 */
#include "engine/device/system_memory.h"

#include <unistd.h>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include <algorithm>
#include <charconv>
#include <fstream>
#include <sstream>
#include <string>

namespace engine {
namespace {

constexpr std::uint64_t kBytesPerMegabyte = 1024 * 1024;
constexpr std::uint64_t kKilobytesPerMegabyte = 1024;

std::optional<std::uint64_t> fromSysconf() {
  const long pages = ::sysconf(_SC_PHYS_PAGES);
  const long pageSize = ::sysconf(_SC_PAGE_SIZE);
  // sysconf returns -1 for a value it cannot give, which the casts below would turn into a huge
  // count.
  if (pages <= 0 || pageSize <= 0) return std::nullopt;
  // Widened before multiplying, so the product does not overflow where long has 32 bits.
  return static_cast<std::uint64_t>(pages) * static_cast<std::uint64_t>(pageSize) /
         kBytesPerMegabyte;
}

std::optional<std::uint64_t> fromProcMeminfo() {
  std::ifstream file("/proc/meminfo");
  if (!file) return std::nullopt;
  std::stringstream text;
  text << file.rdbuf();
  return meminfoTotalMegabytes(text.str());
}

}  // namespace

std::optional<std::uint64_t> systemMemoryMegabytes() {
#ifdef __EMSCRIPTEN__
  // The browser's own figure (navigator.deviceMemory: gigabytes, rounded to a power of two,
  // at most 8); sysconf would report the heap's limit.
  // clang-format off
  const double gigabytes = EM_ASM_DOUBLE({
    const memory = typeof navigator !== "undefined" && navigator.deviceMemory;
    return typeof memory === "number" && memory > 0 ? memory : 0;
  });
  // clang-format on
  if (gigabytes > 0) return static_cast<std::uint64_t>(gigabytes * 1024);
#endif
  if (const auto megabytes = fromSysconf()) return megabytes;
  return fromProcMeminfo();
}

std::optional<std::uint64_t> meminfoTotalMegabytes(std::string_view meminfo) {
  constexpr std::string_view kKey = "MemTotal:";
  std::size_t at = 0;
  while (at < meminfo.size() && !meminfo.substr(at).starts_with(kKey)) {
    const auto lineEnd = meminfo.find('\n', at);
    if (lineEnd == std::string_view::npos) return std::nullopt;
    at = lineEnd + 1;
  }
  // When the text ends without the key, the clamp leaves rest empty, so the number fails to parse
  // and the result is empty.
  std::string_view rest = meminfo.substr(std::min(at + kKey.size(), meminfo.size()));
  rest = rest.substr(0, rest.find('\n'));
  rest.remove_prefix(std::min(rest.find_first_not_of(' '), rest.size()));

  std::uint64_t kilobytes = 0;
  const auto [end, error] = std::from_chars(rest.data(), rest.data() + rest.size(), kilobytes);
  // Exactly " kB" must follow the number up to the line's end; 16318416 kB gives 15935, the
  // fraction dropped.
  if (error != std::errc{} || rest.substr(static_cast<std::size_t>(end - rest.data())) != " kB") {
    return std::nullopt;
  }
  return kilobytes / kKilobytesPerMegabyte;
}

}  // namespace engine
