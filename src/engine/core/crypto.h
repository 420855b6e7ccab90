// Digests, ciphers, Base64 and gzip. The services' file formats and peers fix DES-CBC, AES-ECB and MD5;
// nothing here is meant to keep a secret from a determined reader.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/files.h"

namespace engine {

inline std::span<const uint8_t> AsBytes(std::string_view text) {
  return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}
inline std::string AsText(std::span<const uint8_t> bytes) {
  return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

std::array<uint8_t, 16> Md5(std::span<const uint8_t> bytes);
std::array<uint8_t, 20> Sha1(std::span<const uint8_t> bytes);
std::array<uint8_t, 32> Sha256(std::span<const uint8_t> bytes);

// Two digits a byte.
std::string ToHex(std::span<const uint8_t> bytes, bool upperCase = false);
std::optional<Bytes> FromHex(std::string_view text);

// The standard alphabet, padded.
std::string Base64Encode(std::span<const uint8_t> bytes);
// None for anything but padded standard Base64.
std::optional<Bytes> Base64Decode(std::string_view text);

// With PKCS#7 padding. A key or IV of the wrong size gives none, and so does decrypting what was not
// encrypted with that key.
std::optional<Bytes> DesCbcEncrypt(std::span<const uint8_t> plain, std::span<const uint8_t> key8,
                                   std::span<const uint8_t> iv8);
std::optional<Bytes> DesCbcDecrypt(std::span<const uint8_t> cipher, std::span<const uint8_t> key8,
                                   std::span<const uint8_t> iv8);
// The key's size, 16, 24 or 32 bytes, picks AES-128, -192 or -256.
std::optional<Bytes> AesEcbEncrypt(std::span<const uint8_t> plain, std::span<const uint8_t> key);
std::optional<Bytes> AesEcbDecrypt(std::span<const uint8_t> cipher, std::span<const uint8_t> key);

// An RSA key's numbers, big-endian. A public key has only the modulus and the exponent.
struct RsaKey {
  Bytes modulus, exponent, d, p, q, dp, dq, inverseQ;
  bool IsPrivate() const { return !d.empty(); }
};

// With PKCS #1 v1.5 padding. None for a key that does not hold together, a text too long for the key, or (on
// decrypting) a key without its private part or data it did not encrypt.
std::optional<Bytes> RsaEncrypt(std::span<const uint8_t> plain, const RsaKey& key);
std::optional<Bytes> RsaDecrypt(std::span<const uint8_t> cipher, const RsaKey& key);

// One gzip member at the default level.
Bytes GzipCompress(std::span<const uint8_t> bytes);
// None for anything but whole gzip data.
std::optional<Bytes> GzipDecompress(std::span<const uint8_t> bytes);

}  // namespace engine
