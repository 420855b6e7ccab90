// The kit's text ciphers and digests. Its encrypted files are a record's JSON text, DES-encrypted under the
// first 8 characters of a password and the initialisation vector of the kit's settings, in Base64. The
// ciphers themselves are the engine's (engine/crypto).
#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "engine/core/ordered_map.h"

namespace sdk {

// Raised for every failure of a decryption, whatever its cause.
class DecryptError : public std::runtime_error {
 public:
  DecryptError() : std::runtime_error("密钥错误,数据包解密失败.") {}
};

class EncryptHandler {
 public:
  // Base64 of the DES-CBC cipher of the UTF-8 text; the empty text for none. Throws std::invalid_argument
  // for an empty password.
  static std::string Encrypt(const std::optional<std::string>& clearText, std::string_view password);
  // The empty text for none. Throws DecryptError.
  static std::string Decrypt(const std::optional<std::string>& cipherText, std::string_view password);

  // The first 8 UTF-16 units of a text, as ASCII ("?" above 0x7F), zeros after a shorter one.
  static std::string EightBytes(std::string_view text);
};

// A scrambler that is its own inverse; not a cipher.
class XorCrypt {
 public:
  // Throws std::invalid_argument for an empty password with a text that is not empty.
  static std::string Encrypt(std::string_view text, std::string_view password);
  static std::string Decrypt(std::string_view text, std::string_view password) {
    return Encrypt(text, password);
  }
};

class CryptUtil {
 public:
  static std::string EncryptDES(const std::optional<std::string>& clearText, std::string_view password) {
    return EncryptHandler::Encrypt(clearText, password);
  }
  static std::string DecryptDES(const std::optional<std::string>& cipherText, std::string_view password) {
    return EncryptHandler::Decrypt(cipherText, password);
  }
  static std::string EncryptXor(std::string_view clearText, std::string_view password) {
    return XorCrypt::Encrypt(clearText, password);
  }
  static std::string DecryptXor(std::string_view cipherText, std::string_view password) {
    return XorCrypt::Decrypt(cipherText, password);
  }
  // AES-ECB with PKCS#7 under the password's UTF-8 bytes (16, 24 or 32 of them). Throws on any failure.
  static std::string DecryptAES(std::string_view base64, std::string_view password);
  static std::string DecryptAESBase64URL(std::string_view base64Url, std::string_view password);
  static std::string ConvertBase64URL2Base64(std::string_view base64Url);
  // The UTF-8 text of the decoded bytes; none, logged, for an empty or malformed input.
  static std::optional<std::string> DecodeBase64(std::string_view base64);
  // 32 lower-case hexadecimal digits.
  static std::string GetMD5(std::string_view text);
  // 64 upper-case hexadecimal digits.
  static std::string GetSHA256(std::string_view text);
  // The MD5 of "key=value&" for each parameter in order, followed by the MD5 of the secret.
  static std::string GetSignDefault(const engine::OrderedMap<std::string, std::string>& parameters,
                                    std::string_view secretKey);
};

// A 32-bit cyclic redundancy check of texts and bytes (polynomial 0x04C11DB7, used reflected, no final XOR).
class StringHash {
 public:
  // Over the low 8 bits of each UTF-16 unit.
  static uint32_t Hash(std::string_view text);
  static uint32_t Hash(std::span<const uint8_t> bytes);
  static void InitCRCTable();
};

}  // namespace sdk
