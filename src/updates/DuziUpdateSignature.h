// Ed25519 signatures over the exact bytes of a downloaded archive, checked with the program's own
// public key before anything in the archive is looked at.
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace vorn {

enum class DuziSignatureCheck { valid, invalid, badKey, badSignature };

// `publicKey` is Base64 of 32 bytes, `signature` Base64 of 64 bytes.
DuziSignatureCheck verifyUpdateSignature(const std::string& publicKey, std::span<const std::uint8_t> bytes,
                                         const std::string& signature);

} // namespace vorn
