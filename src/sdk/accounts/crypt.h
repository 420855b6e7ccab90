// Three interchangeable text ciphers. Every key comes from the caller; none is kept. Texts are byte strings:
// what a cipher gives back is exactly the bytes it made, whether or not they read as UTF-8.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "sdk/transport/core/singleton.h"

namespace sdk::accounts {

class ICrypt {
 public:
  virtual ~ICrypt() = default;
  virtual std::string Encrypt(std::optional<std::string_view> content,
                              std::optional<std::string_view> password,
                              std::optional<std::string_view> password2) = 0;
  virtual std::string Decrypt(std::optional<std::string_view> content,
                              std::optional<std::string_view> password,
                              std::optional<std::string_view> password2) = 0;
};

// DES in CBC mode: the password's first 8 characters as key, password2's as initial vector; Base64 text out.
// A failed decryption raises std::runtime_error "密钥错误,数据包解密失败.".
class DESCrypt final : public ICrypt, public Singleton<DESCrypt> {
 public:
  std::string Encrypt(std::optional<std::string_view> content, std::optional<std::string_view> password,
                      std::optional<std::string_view> password2) override;
  std::string Decrypt(std::optional<std::string_view> content, std::optional<std::string_view> password,
                      std::optional<std::string_view> password2) override;
};

// RSA with PKCS #1 v1.5 padding, the key given in its XML key-value form; password2 is not used.
class RSACrypt final : public ICrypt, public Singleton<RSACrypt> {
 public:
  std::string Encrypt(std::optional<std::string_view> content, std::optional<std::string_view> xmlPublicKey,
                      std::optional<std::string_view> password2) override;
  std::string Decrypt(std::optional<std::string_view> content, std::optional<std::string_view> xmlPrivateKey,
                      std::optional<std::string_view> password2) override;
};

// A position-dependent XOR with the password; the same transform both ways. An empty password raises
// std::invalid_argument.
class XORCrypt final : public ICrypt, public Singleton<XORCrypt> {
 public:
  std::string Encrypt(std::optional<std::string_view> content, std::optional<std::string_view> password,
                      std::optional<std::string_view> password2) override;
  std::string Decrypt(std::optional<std::string_view> content, std::optional<std::string_view> password,
                      std::optional<std::string_view> password2) override;
};

// The start page of an address's web mail, or a web search for its domain when the provider is unknown.
class EmailUtil {
 public:
  static std::string GetEmailMainUrl(std::string_view confirmEmail);

  // The search site, whose page is "/s" with the query "wd".
  static std::string searchUrl;
  // (match key, start page), first match wins; keys are matched case-sensitively.
  static std::vector<std::pair<std::string, std::string>> emailUrlData;
};

}  // namespace sdk::accounts
