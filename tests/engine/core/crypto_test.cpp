/*
 * Checks digests, Base64, ciphers, gzip and RSA against the openssl, python3 and gzip commands,
 * and UTF-16 cutting against a fixed table. The Crypto fixture gives each test a temporary folder,
 * writes the input to a file there, and runs a shell command on it to get the reference output.
 * Where both directions exist, the result is also turned back into the input. Wrong sizes, damaged
 * data and missing key parts must give an empty optional.
 */
#include "engine/core/crypto.h"

#include <gmock/gmock.h>
#include <unistd.h>

#include "engine/core/strings.h"

namespace engine {
namespace {

// The system's own tools are the reference: what they print for a file of the input.
class Crypto : public testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp writes the name it chose over the six X's, so the template has to be a string that
    // can be changed.
    std::string made = std::filesystem::temp_directory_path() / "duskmere-crypto-XXXXXX";
    ASSERT_TRUE(mkdtemp(made.data()));
    folder = made;
  }
  void TearDown() override { std::filesystem::remove_all(folder); }

  // Runs a command on a file that holds `input`, and answers what it printed.
  Bytes Run(const std::string& command, std::span<const uint8_t> input) const {
    const Path file = folder / "input";
    EXPECT_FALSE(WriteFileAtomically(file, input));
    // The command is itself a format string whose {} becomes the path of the input file;
    // fmt::runtime is needed because it is not known at compile time.
    FILE* pipe = popen(fmt::format(fmt::runtime(command), file.string()).c_str(), "r");
    Bytes output;
    for (int c; (c = std::fgetc(pipe)) != EOF;) output.push_back(static_cast<uint8_t>(c));
    EXPECT_EQ(pclose(pipe), 0) << command;
    return output;
  }

  // For tools that print text: their closing newline is trimmed. Ciphertext and packed data must
  // come from Run, since trimming could eat real bytes.
  std::string RunText(const std::string& command, std::span<const uint8_t> input) const {
    return std::string(Trim(AsText(Run(command, input))));
  }

  static std::vector<Bytes> Inputs() {
    std::vector<Bytes> inputs;
    // The lengths 0, 8 and 16 matter for the ciphers: an input that fills its blocks exactly still
    // gets a whole block of padding.
    for (std::string_view text : {"", "a", "abc", "exactly8", "sixteen bytes!!!", "Ünïcødé 雾中的灯 🕯"}) {
      inputs.emplace_back(text.begin(), text.end());
    }
    Bytes binary(1000);
    // i * 7 alone would repeat after 256 bytes; the slowly growing i / 13 shifts each round.
    for (size_t i = 0; i < binary.size(); ++i) binary[i] = static_cast<uint8_t>(i * 7 + i / 13);
    inputs.push_back(binary);
    return inputs;
  }

  Path folder;
};

TEST_F(Crypto, DigestsAndBase64AgreeWithTheSystemsTools) {
  for (const Bytes& input : Inputs()) {
    const std::string what = fmt::format("{} bytes", input.size());
    // With -r openssl prints the digest first and the file's name after it, so the first field is
    // the digest.
    EXPECT_EQ(ToHex(Md5(input)), RunText("openssl dgst -md5 -r {} | cut -d' ' -f1", input)) << what;
    EXPECT_EQ(ToHex(Sha1(input)), RunText("openssl dgst -sha1 -r {} | cut -d' ' -f1", input)) << what;
    EXPECT_EQ(ToHex(Sha256(input)), RunText("openssl dgst -sha256 -r {} | cut -d' ' -f1", input)) << what;
    const std::string base64 = Base64Encode(input);
    EXPECT_EQ(base64, RunText("python3 -c \"import base64,sys; "
                              "print(base64.b64encode(open(sys.argv[1],'rb').read()).decode())\" {}",
                              input))
        << what;
    EXPECT_EQ(Base64Decode(base64), input) << what;
  }
  const std::array<uint8_t, 16> empty = Md5({});
  EXPECT_EQ(FromHex(ToHex(empty, /*upperCase=*/true)), Bytes(empty.begin(), empty.end()));
  // A wrong length, padding inside the text, too much padding, and line breaks or spaces are all
  // refused, not skipped.
  for (const char* bad : {"abc", "ab=c", "a===", "ab\ncd==", "YW J"}) EXPECT_FALSE(Base64Decode(bad)) << bad;
}

TEST_F(Crypto, CiphersAgreeWithTheOpensslCommandBothWays) {
  const Bytes desKey = *FromHex("0123456789abcdef");
  const Bytes desIv = *FromHex("3132333435360000");  // Six bytes and two zeros, as the distribution's IV.
  const Bytes aes128 = *FromHex("000102030405060708090a0b0c0d0e0f");
  const Bytes aes256 = *FromHex("00112233445566778899aabbccddeeff00112233445566778899aabbccddeeff");
  for (const Bytes& input : Inputs()) {
    const std::string what = fmt::format("{} bytes", input.size());
    const std::optional<Bytes> des = DesCbcEncrypt(input, desKey, desIv);
    ASSERT_TRUE(des) << what;
    // The doubled braces come out of this format call as {}, which Run then fills with the path.
    // Single DES sits in OpenSSL's legacy provider, and naming that one means that the default one
    // must be named too.
    EXPECT_EQ(*des,
              Run(fmt::format("openssl enc -des-cbc -K {} -iv {} -provider legacy -provider default -in {{}}",
                              ToHex(desKey), ToHex(desIv)),
                  input))
        << what;
    EXPECT_EQ(DesCbcDecrypt(*des, desKey, desIv), input) << what;

    for (const Bytes& key : {aes128, aes256}) {
      const std::optional<Bytes> aes = AesEcbEncrypt(input, key);
      ASSERT_TRUE(aes) << what;
      EXPECT_EQ(*aes,
                Run(fmt::format("openssl enc -aes-{}-ecb -K {} -in {{}}", key.size() * 8, ToHex(key)), input))
          << what;
      EXPECT_EQ(AesEcbDecrypt(*aes, key), input) << what;
    }
  }
  // Wrong sizes and wrong keys give nothing rather than garbage.
  EXPECT_FALSE(DesCbcEncrypt(AsBytes("x"), Bytes(7), desIv));
  EXPECT_FALSE(DesCbcEncrypt(AsBytes("x"), desKey, Bytes(6)));
  EXPECT_FALSE(AesEcbEncrypt(AsBytes("x"), Bytes(15)));
  // 15 bytes are no whole AES block, so they cannot be ciphertext.
  EXPECT_FALSE(AesEcbDecrypt(Bytes(15), aes128));
  const std::string_view secret = "a secret of some length";
  const Bytes sealed = *AesEcbEncrypt(AsBytes(secret), aes128);
  // Under a wrong key the padding may look right by chance, so the test asks just that the secret
  // does not come back.
  EXPECT_NE(AesEcbDecrypt(sealed, aes256), std::optional(Bytes(secret.begin(), secret.end())));
}

TEST_F(Crypto, GzipAgreesWithTheGzipCommand) {
  for (const Bytes& input : Inputs()) {
    const std::string what = fmt::format("{} bytes", input.size());
    // Two gzip writers may pack the same input into different bytes, so each side unpacks what the
    // other packed instead of comparing the packed forms.
    EXPECT_EQ(Run("gzip -dc {}", GzipCompress(input)), input) << what;
    EXPECT_EQ(GzipDecompress(Run("gzip -c {}", input)), input) << what;
  }
  Bytes cut = GzipCompress(AsBytes("whole words, cut short"));
  // A gzip stream ends in a checksum and a length of four bytes each. Losing three bytes leaves
  // the packed words whole but the length incomplete, and that must already count as a failure.
  cut.resize(cut.size() - 3);
  EXPECT_FALSE(GzipDecompress(cut));
  EXPECT_FALSE(GzipDecompress(AsBytes("not gzip at all")));
}

TEST(Utf16, CountsAndCutsByCodeUnits) {
  const std::string text = "a雾🕯b";  // 1 + 1 + 2 + 1 units.
  EXPECT_EQ(Utf16Length(""), 0u);
  EXPECT_EQ(Utf16Length(text), 5u);
  EXPECT_EQ(Utf16Length(std::string(799, 'x')), 799u);
  struct Case {
    size_t start;
    size_t count;
    std::string_view expected;
  };
  // The candle takes units 2 and 3. A cut that ends after unit 2 or starts at unit 3 would split
  // it, so the candle is left out whole. A start past the end gives an empty text, and the last
  // case has a count that would wrap around if it were added to the start.
  for (const Case& cut : std::initializer_list<Case>{{0, 2, "a雾"},
                                                     {0, 3, "a雾"},  // Half of the candle stays out.
                                                     {0, 4, "a雾🕯"},
                                                     {3, 2, "b"},  // So does the other half.
                                                     {2, 3, "🕯b"},
                                                     {4, 100, "b"},
                                                     {9, 1, ""},
                                                     {1, std::string_view::npos, "雾🕯b"}}) {
    EXPECT_EQ(Utf16Substring(text, cut.start, cut.count), cut.expected) << cut.start << "+" << cut.count;
  }
}

// A key that the openssl command made, read back from its text form: both sides decipher what the other
// enciphered with PKCS #1 v1.5 padding.
TEST_F(Crypto, RsaAgreesWithOpenssl) {
  const Path pem = folder / "key.pem";
  // The closing "true {}" gives the input's path a place in a command that has no use for it.
  RunText("openssl genrsa -out " + pem.string() + " 1024 2>/dev/null; true {}", {});
  const std::string dump =
      RunText("openssl rsa -in " + pem.string() + " -text -noout 2>/dev/null; true {}", {});
  // Each number follows its name's line, on indented lines of hex pairs split by colons.
  const auto number = [&](std::string_view name) {
    // The name must fill a line of its own. The search then moves to the line after it and gathers
    // hex digits for as long as lines begin with a space; the next name is not indented and ends
    // the number.
    size_t at = dump.find("\n" + std::string(name) + ":\n");
    EXPECT_NE(at, std::string::npos) << name;
    std::string hex;
    for (at = dump.find('\n', at + 1) + 1; at < dump.size() && dump[at] == ' ';) {
      const size_t end = std::min(dump.find('\n', at), dump.size());
      for (const char c : dump.substr(at, end - at))
        if (std::isxdigit(static_cast<unsigned char>(c))) hex += c;
      at = end + 1;
    }
    return FromHex(hex).value_or(Bytes{});
  };
  RsaKey key{.modulus = number("modulus"),
             .exponent = {0x01, 0x00, 0x01},
             .d = number("privateExponent"),
             .p = number("prime1"),
             .q = number("prime2"),
             .dp = number("exponent1"),
             .dq = number("exponent2"),
             .inverseQ = number("coefficient")};
  // The exponent above is written by hand as the bytes 01 00 01, which is 65537, so the dump has
  // to name that same number.
  ASSERT_EQ(dump.find("publicExponent: 65537"), dump.find("publicExponent"));
  for (std::string_view text : {"", "a", "Ünïcødé 雾中的灯 🕯"}) {
    SCOPED_TRACE(text);
    // The padding holds random bytes, so two encryptions of one text differ and the ciphertexts
    // cannot be compared directly.
    const std::optional<Bytes> ours = RsaEncrypt(AsBytes(text), key);
    ASSERT_TRUE(ours);
    // 1024 bits are 128 bytes. openssl prints such a modulus with a zero byte in front, which must
    // not lengthen the result.
    EXPECT_EQ(ours->size(), 128u);
    EXPECT_EQ(
        RunText("openssl pkeyutl -decrypt -inkey " + pem.string() + " -pkeyopt rsa_padding_mode:pkcs1 -in {}",
                *ours),
        Trim(text));
    const Bytes theirs =
        Run("openssl pkeyutl -encrypt -inkey " + pem.string() + " -pkeyopt rsa_padding_mode:pkcs1 -in {}",
            AsBytes(text));
    EXPECT_EQ(RsaDecrypt(theirs, key), Bytes(text.begin(), text.end()));
  }
  EXPECT_FALSE(RsaEncrypt(Bytes(118, 'x'), key));  // 11 bytes of the 128 are padding
  // The modulus and the public exponent are enough to encipher; without the private numbers
  // deciphering gives nothing.
  const RsaKey publicOnly{.modulus = key.modulus, .exponent = key.exponent};
  EXPECT_FALSE(RsaDecrypt(*RsaEncrypt(AsBytes("x"), publicOnly), publicOnly));
  Bytes broken = *RsaEncrypt(AsBytes("x"), key);
  broken[5] ^= 0xFF;
  // A damaged block may still decipher to something, so the test rules out just the original text.
  EXPECT_NE(RsaDecrypt(broken, key), std::optional<Bytes>(Bytes{'x'}));
}

}  // namespace
}  // namespace engine
