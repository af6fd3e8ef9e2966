#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "engine/base/result.h"

namespace engine {

inline constexpr const char* kCryptoLibraryFile = "libcrypto.so.3";

// The SHA-256 of `bytes` as 64 lower-case hex digits (OpenSSL's libcrypto does the hashing,
// loaded by the first call rather than with the program: a run without bundles never needs
// it). An error says why no hash could be made, e.g. that bundles need libcrypto.
Result<std::string> sha256Hex(std::span<const std::uint8_t> bytes);

}  // namespace engine
