#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "engine/base/result.h"

namespace engine {

inline constexpr const char* kCryptoLibraryFile = "libcrypto.so.3";

// The SHA-256 of `bytes` as 64 lower-case hex digits (OpenSSL's libcrypto does the hashing,
// loaded by the first bundle checked rather than with the program: a run without bundles
// never needs it). Empty when the hash cannot be made: sha256Available() says why.
std::string sha256Hex(std::span<const std::uint8_t> bytes);

// Whether libcrypto could be loaded; the error says that bundles need it, and why it cannot
// serve. Loads it on the first call.
Status sha256Available();

}  // namespace engine
