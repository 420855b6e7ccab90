/*
 * Turns text into ciphertext, digests, signatures and hashes and, for some of the ciphers, back.
 * EncryptHandler wraps DES-CBC in Base64, with key and vector both shaped by EightBytes; CryptUtil
 * adds AES decryption, Base64 helpers and digests; XorCrypt and StringHash work through their
 * input unit by unit. The only state kept here is the table that StringHash fills on first use.
 * Failures differ by method: some throw, others log and return none.
 */
#include "sdk/kit/util/crypt_util.h"

#include <algorithm>
#include <array>

#include "engine/core/crypto.h"
#include "engine/core/log.h"
#include "engine/core/strings.h"
#include "sdk/kit/config/kit_settings.h"

namespace sdk {
namespace {

std::array<uint32_t, 256>& CrcTable() {
  static std::array<uint32_t, 256> table{};
  return table;
}

bool& CrcTableFilled() {
  static bool filled = false;
  return filled;
}

}  // namespace

// Gives exactly eight bytes, counted in UTF-16 units: "abc" becomes those three and five zeros,
// the ninth unit and later ones are cut, and a unit above 0x7F becomes '?'.
std::string EncryptHandler::EightBytes(std::string_view text) {
  std::string bytes(8, '\0');
  const std::u16string units = engine::ToUtf16(text);
  for (size_t i = 0; i < std::min<size_t>(units.size(), 8); ++i)
    bytes[i] = units[i] > 0x7F ? '?' : static_cast<char>(units[i]);
  return bytes;
}

// The vector of the kit's settings: its 6 characters, then 2 zero bytes. Every writer and reader shares it.
static std::string InitVector() {
  std::string iv = EncryptHandler::EightBytes(KitSettings::Get().initVector);
  iv[6] = iv[7] = '\0';
  return iv;
}

std::string EncryptHandler::Encrypt(const std::optional<std::string>& clearText, std::string_view password) {
  const std::string iv = InitVector();
  // Absent text gives an empty result whatever the password, but text that is present and empty is
  // still encrypted.
  if (!clearText) return {};
  if (password.empty()) throw std::invalid_argument("the password is empty");
  const std::string key = EightBytes(password);
  const std::optional<engine::Bytes> cipher =
      engine::DesCbcEncrypt(engine::AsBytes(*clearText), engine::AsBytes(key), engine::AsBytes(iv));
  if (!cipher) throw std::runtime_error("DES refused the key");
  return engine::Base64Encode(*cipher);
}

std::string EncryptHandler::Decrypt(const std::optional<std::string>& cipherText, std::string_view password) {
  const std::string iv = InitVector();
  if (!cipherText) return {};
  // The failures checked here share one exception type, so a caller has a single DecryptError to
  // catch, where Encrypt throws standard exceptions.
  if (password.empty()) throw DecryptError();
  const std::string key = EightBytes(password);
  const std::optional<engine::Bytes> cipher = engine::Base64Decode(*cipherText);
  if (!cipher) throw DecryptError();
  const std::optional<engine::Bytes> plain =
      engine::DesCbcDecrypt(*cipher, engine::AsBytes(key), engine::AsBytes(iv));
  if (!plain) throw DecryptError();
  std::string text = engine::AsText(*plain);
  // A byte-order mark chooses UTF-8 and is dropped.
  if (text.starts_with("\xEF\xBB\xBF")) text.erase(0, 3);
  return text;
}

std::string CryptUtil::DecryptAES(std::string_view base64, std::string_view password) {
  const std::optional<engine::Bytes> cipher = engine::Base64Decode(base64);
  if (!cipher) throw std::invalid_argument("the text is not Base64");
  // The password's bytes are the key as they stand, not shaped as in EightBytes, so the length
  // counts bytes, not characters.
  if (password.size() != 16 && password.size() != 24 && password.size() != 32) {
    throw std::invalid_argument("an AES key has 16, 24 or 32 bytes");
  }
  const std::optional<engine::Bytes> plain = engine::AesEcbDecrypt(*cipher, engine::AsBytes(password));
  if (!plain) throw std::runtime_error("AES decryption failed");
  return engine::AsText(*plain);
}

std::string CryptUtil::DecryptAESBase64URL(std::string_view base64Url, std::string_view password) {
  // Base64URL writes '-' and '_' for '+' and '/' and may leave out the padding, which is restored
  // up to a multiple of 4: 22 characters gain two '='.
  std::string base64(base64Url);
  std::ranges::replace(base64, '-', '+');
  std::ranges::replace(base64, '_', '/');
  while (base64.size() % 4 != 0) base64 += '=';
  return DecryptAES(base64, password);
}

std::string CryptUtil::ConvertBase64URL2Base64(std::string_view base64Url) {
  std::string base64(base64Url);
  if (base64.empty()) return base64;
  try {
    std::ranges::replace(base64, '-', '+');
    std::ranges::replace(base64, '_', '/');
    while (base64.size() % 4 != 0) base64 += '=';
  } catch (const std::exception& error) {
    engine::LogError("ConvertBase64URL2Base64 Error: {}", error.what());
  }
  return base64;
}

std::optional<std::string> CryptUtil::DecodeBase64(std::string_view base64) {
  if (base64.empty()) {
    engine::LogError("输入字符串为空或null。");
    return std::nullopt;
  }
  try {
    const std::optional<engine::Bytes> bytes = engine::Base64Decode(base64);
    if (!bytes) {
      engine::LogError("输入的字符串不是有效的Base64格式。");
      return std::nullopt;
    }
    return engine::AsText(*bytes);
  } catch (const std::exception& error) {
    engine::LogError("解码过程中发生错误: {}", error.what());
    return std::nullopt;
  }
}

std::string CryptUtil::GetMD5(std::string_view text) {
  return engine::ToHex(engine::Md5(engine::AsBytes(text)));
}

std::string CryptUtil::GetSHA256(std::string_view text) {
  return engine::ToHex(engine::Sha256(engine::AsBytes(text)), /*upperCase=*/true);
}

std::string CryptUtil::GetSignDefault(const engine::OrderedMap<std::string, std::string>& parameters,
                                      std::string_view secretKey) {
  std::string signed_;
  // For a=1 and b=2 this builds "a=1&b=2&", to which the hex digest of the key is added before the
  // whole is hashed. The map's order counts: the same pairs in another order build another text to
  // sign.
  for (const auto& [key, value] : parameters) signed_ += key + "=" + value + "&";
  signed_ += GetMD5(secretKey);
  return GetMD5(signed_);
}

std::string XorCrypt::Encrypt(std::string_view text, std::string_view password) {
  if (text.empty()) return {};
  if (password.empty()) throw std::invalid_argument("the scrambling password is empty");
  const std::u16string units = engine::ToUtf16(password);
  std::string bytes(text);
  for (size_t i = 0; i < bytes.size(); ++i) {
    const auto key = static_cast<uint8_t>(units[i % units.size()] & 0xFF);
    // Repeats every 15 bytes and peaks at 14 * 4 = 56; at i = 7 it is 7 * 2 = 14. It depends only
    // on the position, so running Encrypt on its own output with the same password gives the text
    // back.
    const auto mix = static_cast<uint8_t>((i % 15) * (i % 5));
    bytes[i] = static_cast<char>(static_cast<uint8_t>(bytes[i]) ^ key ^ mix);
  }
  return bytes;
}

void StringHash::InitCRCTable() {
  if (CrcTableFilled()) return;
  for (uint32_t i = 0; i < 256; ++i) {
    // For i = 1, c starts at 0x01000000, seven shifts bring it to 0x80000000, and the eighth drops
    // that bit and leaves 0x04C11DB7.
    uint32_t c = i << 24;
    for (int bit = 0; bit < 8; ++bit) c = (c & 0x80000000u) ? (c << 1) ^ 0x04C11DB7u : c << 1;
    CrcTable()[i] = c;
  }
  CrcTableFilled() = true;
}

// Only the low byte of each UTF-16 unit helps to pick the table entry, so plain ASCII text hashes
// the same here as its bytes do in the other overload. Empty input gives 0.
uint32_t StringHash::Hash(std::string_view text) {
  InitCRCTable();
  uint32_t h = 0;
  for (const char16_t unit : engine::ToUtf16(text)) h = CrcTable()[(unit ^ h) & 0xFF] ^ (h >> 8);
  return h;
}

uint32_t StringHash::Hash(std::span<const uint8_t> bytes) {
  InitCRCTable();
  uint32_t h = 0;
  for (const uint8_t byte : bytes) h = CrcTable()[(byte ^ h) & 0xFF] ^ (h >> 8);
  return h;
}

}  // namespace sdk
