#include "sdk/kit/util/crypt_util.h"

#include <array>

#include "engine/core/log.h"
#include "engine/core/unwritten.h"
#include "sdk/kit/config/kit_settings.h"

namespace sdk {
namespace {

// Decodes UTF-8 into UTF-16 units, as far as the first `limit`.
std::u16string Utf16Units(std::string_view text, size_t limit) {
  std::u16string units;
  for (size_t i = 0; i < text.size() && units.size() < limit;) {
    const auto byte = static_cast<unsigned char>(text[i]);
    uint32_t point = byte;
    int length = 1;
    if (byte >= 0xF0 && i + 3 < text.size() + 0) {
      point = (byte & 0x07u) << 18 | (text[i + 1] & 0x3Fu) << 12 | (text[i + 2] & 0x3Fu) << 6 |
              (text[i + 3] & 0x3Fu);
      length = 4;
    } else if (byte >= 0xE0 && i + 2 < text.size()) {
      point = (byte & 0x0Fu) << 12 | (text[i + 1] & 0x3Fu) << 6 | (text[i + 2] & 0x3Fu);
      length = 3;
    } else if (byte >= 0xC0 && i + 1 < text.size()) {
      point = (byte & 0x1Fu) << 6 | (text[i + 1] & 0x3Fu);
      length = 2;
    }
    i += length;
    if (point >= 0x10000) {
      point -= 0x10000;
      units.push_back(static_cast<char16_t>(0xD800 + (point >> 10)));
      if (units.size() < limit) units.push_back(static_cast<char16_t>(0xDC00 + (point & 0x3FF)));
    } else {
      units.push_back(static_cast<char16_t>(point));
    }
  }
  return units;
}

std::array<uint32_t, 256>& CrcTable() {
  static std::array<uint32_t, 256> table{};
  return table;
}

bool& CrcTableFilled() {
  static bool filled = false;
  return filled;
}

}  // namespace

std::string EncryptHandler::EightBytes(std::string_view text) {
  std::string bytes(8, '\0');
  const std::u16string units = Utf16Units(text, 8);
  for (size_t i = 0; i < units.size(); ++i) bytes[i] = units[i] > 0x7F ? '?' : static_cast<char>(units[i]);
  return bytes;
}

std::string EncryptHandler::Encrypt(const std::optional<std::string>&, std::string_view) {
  engine::Unwritten("DES over the engine's ciphers");
}

std::string EncryptHandler::Decrypt(const std::optional<std::string>&, std::string_view) {
  engine::Unwritten("DES over the engine's ciphers");
}

std::string XorCrypt::Encrypt(std::string_view text, std::string_view password) {
  if (text.empty()) return {};
  if (password.empty()) throw std::invalid_argument("the scrambling password is empty");
  const std::u16string units = Utf16Units(password, password.size());
  std::string bytes(text);
  for (size_t i = 0; i < bytes.size(); ++i) {
    const auto key = static_cast<uint8_t>(units[i % units.size()] & 0xFF);
    const auto mix = static_cast<uint8_t>((i % 15) * (i % 5));
    bytes[i] = static_cast<char>(static_cast<uint8_t>(bytes[i]) ^ key ^ mix);
  }
  return bytes;
}

void StringHash::InitCRCTable() {
  if (CrcTableFilled()) return;
  for (uint32_t i = 0; i < 256; ++i) {
    uint32_t c = i << 24;
    for (int bit = 0; bit < 8; ++bit) c = (c & 0x80000000u) ? (c << 1) ^ 0x04C11DB7u : c << 1;
    CrcTable()[i] = c;
  }
  CrcTableFilled() = true;
}

uint32_t StringHash::Hash(std::string_view text) {
  InitCRCTable();
  uint32_t h = 0;
  for (const char16_t unit : Utf16Units(text, text.size())) h = CrcTable()[(unit ^ h) & 0xFF] ^ (h >> 8);
  return h;
}

uint32_t StringHash::Hash(std::span<const uint8_t> bytes) {
  InitCRCTable();
  uint32_t h = 0;
  for (const uint8_t byte : bytes) h = CrcTable()[(byte ^ h) & 0xFF] ^ (h >> 8);
  return h;
}

}  // namespace sdk
