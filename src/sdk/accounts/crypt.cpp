/*
 * Encrypts and decrypts texts with DES, RSA or a keyed XOR, and turns an email address into a web
 * page to open. DES and RSA results leave as Base64 and are decoded from it on the way back, while
 * the XOR result is raw bytes of the same length as its input. The helpers at the top build the
 * key anew on every call, so the cipher methods keep nothing between calls. Bad keys and failed
 * operations end in exceptions, not in empty results.
 */
#include "sdk/accounts/crypt.h"

#include <algorithm>
#include <stdexcept>

#include "engine/core/crypto.h"
#include "engine/core/log.h"
#include "engine/core/strings.h"
#include "sdk/kit/util/crypt_util.h"

namespace sdk::accounts {
namespace {

// Eight ASCII bytes from the text's first eight characters, zero-filled, as the kit makes its keys.
std::array<uint8_t, 8> KeyBytes(std::optional<std::string_view> text) {
  // Null is refused here, before any cipher call; a short text is not an error, since the missing
  // bytes become zeros.
  if (!text) throw std::invalid_argument("a DES key or vector is missing");
  const std::string eight = EncryptHandler::EightBytes(*text);
  std::array<uint8_t, 8> bytes{};
  // The copy has no bound of its own: it relies on EightBytes returning at most eight bytes, and
  // anything shorter leaves the zeros of the array in place.
  std::copy(eight.begin(), eight.end(), bytes.begin());
  return bytes;
}

// XORs each byte with a key byte and a mask made from its position. Both depend on the index and
// the password alone, never on the content, so a second pass with the same password undoes the
// first: 'A' (0x41) at index 0 with the password "a" (0x61) gives 0x20, and 0x20 gives 0x41 again.
std::string XorTransform(std::optional<std::string_view> content, std::optional<std::string_view> password) {
  // An empty password would leave the key with no characters and make the modulo in the loop
  // divide by zero.
  if (!password || password->empty()) throw std::invalid_argument("XORCrypt needs a password");
  // The key is the password as text: the low byte of each of its characters, not of its UTF-8 bytes.
  const std::u16string key16 = engine::ToUtf16(*password);
  // Absent content counts as an empty text and gives an empty result, though the password is still
  // required.
  std::string out(content.value_or(""));
  for (size_t i = 0; i < out.size(); ++i) {
    const auto key = static_cast<uint8_t>(key16[i % key16.size()] & 0xFF);
    // The largest possible sum is 18 + 12 + 30 = 60, so the cast to a byte loses nothing. At index
    // 8 the mask is 3 + 8 + 8 = 19. Changing any of these numbers makes texts encrypted earlier
    // unreadable.
    const auto mask = static_cast<uint8_t>((i % 7) * 3 + (i % 13) + (i % 31));
    out[i] = static_cast<char>(static_cast<uint8_t>(out[i]) ^ key ^ mask);
  }
  return out;
}

// One number of the key-value XML form; empty when the element is absent.
engine::Bytes XmlKeyNumber(std::string_view xml, std::string_view name) {
  // The angle brackets belong to the search text: they keep a lookup of "D" or "P" from stopping
  // at the DP element.
  const std::string open = "<" + std::string(name) + ">";
  const std::string close = "</" + std::string(name) + ">";
  const size_t start = xml.find(open);
  if (start == std::string_view::npos) return {};
  const size_t end = xml.find(close, start + open.size());
  if (end == std::string_view::npos) throw std::invalid_argument("the RSA key's XML is cut off");
  // Line breaks and indentation inside the element are dropped, so a key wrapped over several
  // lines decodes like one on a single line.
  std::string text;
  for (const char c : xml.substr(start + open.size(), end - start - open.size()))
    if (c != ' ' && c != '\n' && c != '\r' && c != '\t') text += c;
  std::optional<engine::Bytes> bytes = engine::Base64Decode(text);
  if (!bytes) throw std::invalid_argument("the RSA key's " + std::string(name) + " is not Base64");
  return std::move(*bytes);
}

// Takes public and private keys alike: elements the XML lacks become empty numbers, as D, P, Q and
// the rest do for a public key.
engine::RsaKey RsaKeyFromXml(std::optional<std::string_view> xml) {
  if (!xml || xml->find("<RSAKeyValue>") == std::string_view::npos)
    throw std::invalid_argument("no RSA key in its XML form");
  return {.modulus = XmlKeyNumber(*xml, "Modulus"),
          .exponent = XmlKeyNumber(*xml, "Exponent"),
          .d = XmlKeyNumber(*xml, "D"),
          .p = XmlKeyNumber(*xml, "P"),
          .q = XmlKeyNumber(*xml, "Q"),
          .dp = XmlKeyNumber(*xml, "DP"),
          .dq = XmlKeyNumber(*xml, "DQ"),
          .inverseQ = XmlKeyNumber(*xml, "InverseQ")};
}

}  // namespace

std::string DESCrypt::Encrypt(std::optional<std::string_view> content,
                              std::optional<std::string_view> password,
                              std::optional<std::string_view> password2) {
  // Both keys are built before the content is looked at, so a missing password throws even when
  // there is nothing to encrypt. Decrypt takes the opposite order.
  const std::array<uint8_t, 8> key = KeyBytes(password);
  const std::array<uint8_t, 8> iv = KeyBytes(password2);
  if (!content) return "";
  const std::optional<engine::Bytes> cipher = engine::DesCbcEncrypt(engine::AsBytes(*content), key, iv);
  if (!cipher) throw std::runtime_error("DES encryption failed");
  return engine::Base64Encode(*cipher);
}

std::string DESCrypt::Decrypt(std::optional<std::string_view> content,
                              std::optional<std::string_view> password,
                              std::optional<std::string_view> password2) {
  // Null content returns before the passwords are read, so here a missing password goes unnoticed.
  if (!content) return "";
  try {
    const std::array<uint8_t, 8> key = KeyBytes(password);
    const std::array<uint8_t, 8> iv = KeyBytes(password2);
    const std::optional<engine::Bytes> bytes = engine::Base64Decode(*content);
    if (!bytes) throw std::runtime_error("not Base64");
    const std::optional<engine::Bytes> plain = engine::DesCbcDecrypt(*bytes, key, iv);
    if (!plain) throw std::runtime_error("bad key or padding");
    std::string text = engine::AsText(*plain);
    // A leading UTF-8 byte order mark is not handed on as part of the text.
    if (text.starts_with("\xEF\xBB\xBF")) text.erase(0, 3);
    return text;
  } catch (const std::exception& error) {
    // The caller gets one message for a missing key, bad Base64 and a failed decryption alike; the
    // log line is where the cause can be told apart.
    engine::LogError("Decrypt err {}", error.what());
    throw std::runtime_error("密钥错误,数据包解密失败.");
  }
}

std::string RSACrypt::Encrypt(std::optional<std::string_view> content,
                              std::optional<std::string_view> xmlPublicKey, std::optional<std::string_view>) {
  const engine::RsaKey key = RsaKeyFromXml(xmlPublicKey);
  // Absent content is encrypted as an empty text here, whereas DESCrypt answers it with an empty
  // string.
  const std::optional<engine::Bytes> cipher = engine::RsaEncrypt(engine::AsBytes(content.value_or("")), key);
  if (!cipher) throw std::runtime_error("RSA encryption failed: a bad key, or a text too long for it");
  return engine::Base64Encode(*cipher);
}

std::string RSACrypt::Decrypt(std::optional<std::string_view> content,
                              std::optional<std::string_view> xmlPrivateKey,
                              std::optional<std::string_view>) {
  const engine::RsaKey key = RsaKeyFromXml(xmlPrivateKey);
  const std::optional<engine::Bytes> bytes = engine::Base64Decode(content.value_or(""));
  if (!bytes) throw std::invalid_argument("the RSA text is not Base64");
  const std::optional<engine::Bytes> plain = engine::RsaDecrypt(*bytes, key);
  if (!plain) throw std::runtime_error("RSA decryption failed: a bad key or bad padding");
  return engine::AsText(*plain);
}

std::string XORCrypt::Encrypt(std::optional<std::string_view> content,
                              std::optional<std::string_view> password, std::optional<std::string_view>) {
  return XorTransform(content, password);
}

std::string XORCrypt::Decrypt(std::optional<std::string_view> content,
                              std::optional<std::string_view> password, std::optional<std::string_view>) {
  return XorTransform(content, password);
}

// Reserved example names stand in for the providers' pages until the real addresses are configured.
std::string EmailUtil::searchUrl = "https://search.example.com";
std::vector<std::pair<std::string, std::string>> EmailUtil::emailUrlData = {
    {"qq", "https://mail-qq.example.com/"},           {"163", "https://mail-163.example.com/"},
    {"gmail", "https://mail-gmail.example.com/"},     {"126", "https://mail-126.example.com/"},
    {"sina", "https://mail-sina.example.com/"},       {"sohu", "https://mail-sohu.example.com/"},
    {"hotmail", "https://mail-outlook.example.com/"}, {"Outlook", "https://mail-outlook.example.com/"},
};

std::string EmailUtil::GetEmailMainUrl(std::string_view confirmEmail) {
  const size_t at = confirmEmail.rfind('@');
  // Without an '@' the whole text is taken as the domain.
  const size_t start = at == std::string_view::npos ? 0 : at + 1;
  const size_t dot = confirmEmail.rfind('.');
  std::string_view label = confirmEmail.substr(start);
  // A dot before the '@', as in "a.b@host", must not cut the label, and a dot directly after it
  // would leave the label empty; in both cases the rest of the text is used whole.
  if (dot != std::string_view::npos && dot >= start + 1 && dot > start)
    label = confirmEmail.substr(start, dot - start);
  for (const auto& [key, page] : emailUrlData) {
    // The key may stand anywhere in the label, so a short key placed early in the table can win
    // over a later, longer one.
    if (label.find(key) != std::string_view::npos) return page;
  }
  return searchUrl + "/s?wd=" + std::string(label);
}

}  // namespace sdk::accounts
