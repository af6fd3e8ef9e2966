/*
 * Hashes bytes with OpenSSL functions looked up at run time, and writes the digest as hex text.
 */
#include "engine/bundles/sha256.h"

#include <openssl/evp.h>

#include "engine/base/shared_library.h"

namespace engine {
namespace {

struct CryptoLibrary {
  // decltype takes only the function's type from the OpenSSL header; the function is not called or
  // referenced, so the program needs no link to libcrypto.
  decltype(&::EVP_Digest) digest = nullptr;
  decltype(&::EVP_sha256) sha256 = nullptr;
};

Result<CryptoLibrary> loadCryptoLibrary() {
  constexpr const char* kPurpose = "content bundles";
  Result<SharedLibrary> library = openSharedLibrary(kPurpose, kCryptoLibraryFile);
  if (!library) return library.error();
  CryptoLibrary crypto;
  Status bound;
  bindLibraryFunction(kPurpose, library.value(), "EVP_Digest", crypto.digest, bound);
  bindLibraryFunction(kPurpose, library.value(), "EVP_sha256", crypto.sha256, bound);
  if (!bound) return Error{bound.message()};
  return crypto;
}

const Result<CryptoLibrary>& cryptoLibrary() {
  // Initialised once, on the first call, even with several threads. A failure is kept as well:
  // later calls return the same error without trying to load again.
  static const Result<CryptoLibrary> library = loadCryptoLibrary();
  return library;
}

}  // namespace

Result<std::string> sha256Hex(std::span<const std::uint8_t> bytes) {
  const auto& library = cryptoLibrary();
  if (!library) return library.error();
  const CryptoLibrary& crypto = library.value();
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  if (crypto.digest(bytes.data(), bytes.size(), digest, &length, crypto.sha256(), nullptr) != 1)
    return Error{"libcrypto could not make a SHA-256"};
  static constexpr char kHex[] = "0123456789abcdef";
  std::string hex;
  hex.reserve(length * 2);
  for (unsigned int i = 0; i < length; ++i) {
    // High half first: the byte 0xa7 becomes "a7".
    hex += kHex[digest[i] >> 4];
    hex += kHex[digest[i] & 0xf];
  }
  return hex;
}

}  // namespace engine
