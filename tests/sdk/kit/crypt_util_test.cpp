#include "sdk/kit/util/crypt_util.h"

#include <gmock/gmock.h>

#include <cstdio>

#include "engine/core/crypto.h"
#include "sdk/kit/config/kit_settings.h"
#include "sdk/kit/util/file_util.h"
#include "sdk/kit/util/json_util.h"
#include "support/engine_test.h"

namespace sdk {
namespace {

// What a command prints, without the last line break.
std::string Run(const std::string& command) {
  std::string output;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return output;
  char buffer[512];
  for (size_t read; (read = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) output.append(buffer, read);
  pclose(pipe);
  if (output.ends_with('\n')) output.pop_back();
  return output;
}

std::string Hex(std::string_view bytes) { return engine::ToHex(engine::AsBytes(bytes)); }

// The input goes through a file, so that no shell quoting changes it.
std::string Through(const std::string& text, const std::string& command) {
  const engine::Path file = std::filesystem::temp_directory_path() / fmt::format("kit-{}", getpid());
  EXPECT_FALSE(engine::WriteFileAtomically(file, text));
  std::string output = Run(fmt::format("({}) < '{}'", command, file.string()));
  std::filesystem::remove(file);
  return output;
}

class CryptUtilTest : public engine::EngineTest {};

const std::vector<std::string> kTexts = {"", "a", "Duskmere", "{\"id\": \"1001\", \"name\": \"暮沼\"}",
                                         std::string(100, 'x') + "\n\t end"};

TEST_F(CryptUtilTest, DesAgreesWithOpenssl) {
  const KitSettings& settings = KitSettings::Get();
  std::string iv = EncryptHandler::EightBytes(settings.initVector);
  iv[6] = iv[7] = '\0';
  for (const char* password : {"lantern_gravel", "short"}) {
    const std::string key = EncryptHandler::EightBytes(password);
    for (const std::string& text : kTexts) {
      SCOPED_TRACE(text);
      const std::string ours = CryptUtil::EncryptDES(text, password);
      const std::string theirs = Through(
          text, fmt::format("openssl enc -des-cbc -provider legacy -provider default -K {} -iv {} -base64 -A",
                            Hex(key), Hex(iv)));
      EXPECT_EQ(ours, theirs);
      EXPECT_EQ(CryptUtil::DecryptDES(ours, password), text);
    }
  }
  EXPECT_EQ(CryptUtil::EncryptDES("", "any").size(), 12u);
}

TEST_F(CryptUtilTest, PasswordsCountTheirFirstEightCharacters) {
  EXPECT_EQ(CryptUtil::EncryptDES("text", "abcdefghij"), CryptUtil::EncryptDES("text", "abcdefgh"));
  EXPECT_EQ(CryptUtil::EncryptDES("text", "abcdef"),
            CryptUtil::EncryptDES("text", std::string("abcdef\0\0", 8)));
  EXPECT_EQ(EncryptHandler::EightBytes("é"), std::string("?\0\0\0\0\0\0\0", 8));
  EXPECT_EQ(CryptUtil::EncryptDES(std::nullopt, "any"), "");
  EXPECT_EQ(CryptUtil::DecryptDES(std::nullopt, ""), "");
  EXPECT_THROW(CryptUtil::EncryptDES("text", ""), std::invalid_argument);
  for (const char* broken : {"not base64!", "AAAA", "bm90IGEgY2lwaGVy"}) {
    EXPECT_THROW(CryptUtil::DecryptDES(broken, "abcdefgh"), DecryptError) << broken;
  }
  EXPECT_THROW(CryptUtil::DecryptDES(CryptUtil::EncryptDES("text", "abcdefgh"), "abcdefgX"), DecryptError);
}

TEST_F(CryptUtilTest, DigestsAndBase64AgreeWithOpensslAndPython) {
  for (const std::string& text : kTexts) {
    SCOPED_TRACE(text);
    EXPECT_EQ(CryptUtil::GetMD5(text), Through(text, "openssl dgst -md5 -r | cut -d' ' -f1"));
    EXPECT_EQ(CryptUtil::GetSHA256(text),
              Through(text, "openssl dgst -sha256 -r | cut -d' ' -f1 | tr a-f A-F"));
    const std::string base64 = Through(text,
                                       "python3 -c 'import base64,sys; print(base64.b64encode("
                                       "sys.stdin.buffer.read()).decode())'");
    if (!text.empty()) EXPECT_EQ(CryptUtil::DecodeBase64(base64), text);
    const std::string url = Through(text,
                                    "python3 -c 'import base64,sys; print(base64.urlsafe_b64encode("
                                    "sys.stdin.buffer.read()).decode().rstrip(\"=\"))'");
    EXPECT_EQ(CryptUtil::ConvertBase64URL2Base64(url), base64);
  }
}

TEST_F(CryptUtilTest, AesAgreesWithOpenssl) {
  const std::string key = "0123456789abcdef";
  for (const std::string& text : kTexts) {
    SCOPED_TRACE(text);
    const std::string cipher =
        Through(text, fmt::format("openssl enc -aes-128-ecb -K {} -base64 -A", Hex(key)));
    EXPECT_EQ(CryptUtil::DecryptAES(cipher, key), text);
    std::string url = cipher;
    std::ranges::replace(url, '+', '-');
    std::ranges::replace(url, '/', '_');
    while (url.ends_with('=')) url.pop_back();
    EXPECT_EQ(CryptUtil::DecryptAESBase64URL(url, key), text);
  }
  EXPECT_THROW(CryptUtil::DecryptAES("AAAAAAAAAAAAAAAAAAAAAA==", "short"), std::invalid_argument);
}

TEST_F(CryptUtilTest, MalformedBase64IsLoggedAndGivesNone) {
  ExpectError("输入字符串为空或null。");
  ExpectError("输入的字符串不是有效的Base64格式。");
  EXPECT_EQ(CryptUtil::DecodeBase64(""), std::nullopt);
  EXPECT_EQ(CryptUtil::DecodeBase64("@@@"), std::nullopt);
}

TEST(CryptUtil, Base64UrlPadding) {
  const std::pair<std::string_view, std::string_view> cases[] = {
      {"", ""}, {"ab", "ab=="}, {"abc", "abc="}, {"abcde", "abcde==="}, {"ab-_", "ab+/"}};
  for (const auto& [url, standard] : cases)
    EXPECT_EQ(CryptUtil::ConvertBase64URL2Base64(url), standard) << url;
}

TEST(CryptUtil, SignaturesAndScrambling) {
  EXPECT_EQ(CryptUtil::GetSignDefault({}, "secret"), CryptUtil::GetMD5(CryptUtil::GetMD5("secret")));
  engine::OrderedMap<std::string, std::string> parameters;
  parameters["b"] = "2";
  parameters["a"] = "1";
  EXPECT_EQ(CryptUtil::GetSignDefault(parameters, "k"),
            CryptUtil::GetMD5("b=2&a=1&" + CryptUtil::GetMD5("k")));

  const std::string scrambled = CryptUtil::EncryptXor("hX3v9w and more", "QUINTALS");
  EXPECT_NE(scrambled, "hX3v9w and more");
  EXPECT_EQ(CryptUtil::DecryptXor(scrambled, "QUINTALS"), "hX3v9w and more");
  EXPECT_EQ(XorCrypt::Encrypt("", ""), "");
  EXPECT_THROW(XorCrypt::Encrypt("a", ""), std::invalid_argument);
}

TEST(StringHash, IsTheReflectedCrcWithoutFinalXor) {
  EXPECT_EQ(StringHash::Hash(""), 0u);
  EXPECT_EQ(StringHash::Hash("abc"), 0xF5D3E796u);
  // Only the low 8 bits of a UTF-16 unit count.
  EXPECT_EQ(StringHash::Hash("\xC4\x80"), StringHash::Hash(std::string_view("\0", 1)));
  const uint8_t bytes[] = {'a', 'b', 'c'};
  EXPECT_EQ(StringHash::Hash(std::span(bytes)), 0xF5D3E796u);
}

TEST(MD5, RepeatsAndEncodes) {
  EXPECT_EQ(MD5::GetHashFromString("abc", 1), CryptUtil::GetMD5("abc"));
  EXPECT_EQ(MD5::GetHashFromString("abc", 2),
            CryptUtil::GetMD5(engine::AsText(engine::Md5(engine::AsBytes("abc")))));
  // Without rounds, the bytes themselves, padded.
  EXPECT_EQ(MD5::GetHashFromString("ab", 0), std::string(28, '0') + "6162");
  // The hashed device identifier of an engine identifier "abc".
  EXPECT_EQ(MD5::GetBase64HashFromString("abc", 2, 2), "r12p9Fr3owDjre2XL4/2hw");
}

}  // namespace
}  // namespace sdk
