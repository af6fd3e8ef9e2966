#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace engine {

// The SHA-256 of `bytes` as 64 lower-case hex digits (OpenSSL's libcrypto does the hashing).
std::string sha256Hex(std::span<const std::uint8_t> bytes);

}  // namespace engine
