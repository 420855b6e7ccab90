/*
 * Wraps OpenSSL and zlib in functions that take spans of bytes and return new buffers; the ciphers
 * and decoders answer none when the input, the key or a library call fails. The DES and AES
 * functions pick a cipher and share Crypt, while both RSA directions build a key from raw numbers
 * and share RsaCrypt. Small owner structs free the library's objects on every way out. Keys and
 * contexts last for one call; only the fetched DES cipher is kept.
 */
#include "engine/core/crypto.h"

#include <openssl/bn.h>
#include <openssl/core_names.h>
#include <openssl/evp.h>
#include <openssl/param_build.h>
#include <openssl/provider.h>
#include <openssl/rsa.h>
#include <zlib.h>

namespace engine {
namespace {

constexpr int kGzipWindow = 15 + 16;  // zlib's way of asking for a gzip header and trailer.
constexpr size_t kDesBlock = 8;

// Size has to be the digest's full length: EVP_Digest is not told how large the array is and
// writes all of the digest.
template <size_t Size>
std::array<uint8_t, Size> DigestWith(const EVP_MD* kind, std::span<const uint8_t> bytes) {
  std::array<uint8_t, Size> digest{};
  EVP_Digest(bytes.data(), bytes.size(), digest.data(), nullptr, kind, nullptr);
  return digest;
}

// DES lives in OpenSSL 3's legacy provider, which is not loaded by default. Loading it by name also keeps
// the default provider, which the other ciphers need.
const EVP_CIPHER* DesCbc() {
  // The static initialiser runs once, even when several threads arrive together. If the legacy
  // provider cannot be loaded the cipher stays null, and Crypt turns that into none.
  static const EVP_CIPHER* cipher = [] {
    OSSL_PROVIDER_load(nullptr, "legacy");
    OSSL_PROVIDER_load(nullptr, "default");
    return EVP_CIPHER_fetch(nullptr, "DES-CBC", nullptr);
  }();
  return cipher;
}

struct CipherContext {
  CipherContext() : context(EVP_CIPHER_CTX_new()) {}
  ~CipherContext() { EVP_CIPHER_CTX_free(context); }
  EVP_CIPHER_CTX* context;
};

// Does not check the sizes of key and IV, since OpenSSL reads as many bytes as the cipher needs
// from the bare pointers. The callers have to make sure of them first.
std::optional<Bytes> Crypt(const EVP_CIPHER* cipher, bool encrypt, std::span<const uint8_t> input,
                           std::span<const uint8_t> key, std::span<const uint8_t> iv) {
  if (!cipher) return std::nullopt;
  const CipherContext crypt;
  if (!EVP_CipherInit_ex(crypt.context, cipher, nullptr, key.data(), iv.empty() ? nullptr : iv.data(),
                         encrypt ? 1 : 0)) {
    return std::nullopt;
  }
  // Padding adds between one byte and a whole block, so one spare block is enough: with DES, 5
  // bytes become 8, and 8 become 16.
  Bytes output(input.size() + EVP_MAX_BLOCK_LENGTH);
  int written = 0;
  int last = 0;
  if (!EVP_CipherUpdate(crypt.context, output.data(), &written, input.data(),
                        static_cast<int>(input.size())) ||
      !EVP_CipherFinal_ex(crypt.context, output.data() + written, &last)) {
    return std::nullopt;
  }
  // The final call writes the last block after what the update wrote. On decrypting it also drops
  // the padding, so the result is shorter than the input.
  output.resize(written + last);
  return output;
}

// Null for a size that AES does not have, which Crypt answers with none. This is the only check of
// an AES key's size.
const EVP_CIPHER* AesEcb(size_t keySize) {
  switch (keySize) {
    case 16: return EVP_aes_128_ecb();
    case 24: return EVP_aes_192_ecb();
    case 32: return EVP_aes_256_ecb();
    default: return nullptr;
  }
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

std::array<uint8_t, 16> Md5(std::span<const uint8_t> bytes) { return DigestWith<16>(EVP_md5(), bytes); }
std::array<uint8_t, 20> Sha1(std::span<const uint8_t> bytes) { return DigestWith<20>(EVP_sha1(), bytes); }
std::array<uint8_t, 32> Sha256(std::span<const uint8_t> bytes) { return DigestWith<32>(EVP_sha256(), bytes); }

std::string ToHex(std::span<const uint8_t> bytes, bool upperCase) {
  const char* digits = upperCase ? "0123456789ABCDEF" : "0123456789abcdef";
  std::string text;
  text.reserve(bytes.size() * 2);
  for (const uint8_t byte : bytes) {
    text += digits[byte >> 4];
    text += digits[byte & 15];
  }
  return text;
}

std::optional<Bytes> FromHex(std::string_view text) {
  // Digits are read in pairs, so an odd count cannot be whole bytes. Empty text passes and gives
  // an empty buffer, not none.
  if (text.size() % 2) return std::nullopt;
  Bytes bytes;
  for (size_t i = 0; i < text.size(); i += 2) {
    const int high = HexDigit(text[i]);
    const int low = HexDigit(text[i + 1]);
    if (high < 0 || low < 0) return std::nullopt;
    bytes.push_back(static_cast<uint8_t>(high * 16 + low));
  }
  return bytes;
}

std::string Base64Encode(std::span<const uint8_t> bytes) {
  // Each started group of three bytes takes four characters: 5 bytes give 4 * (7 / 3) = 8.
  // EVP_EncodeBlock also writes a closing zero, which falls on the string's own terminator.
  std::string text(4 * ((bytes.size() + 2) / 3), '\0');
  const int written = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(text.data()), bytes.data(),
                                      static_cast<int>(bytes.size()));
  text.resize(written);
  return text;
}

std::optional<Bytes> Base64Decode(std::string_view text) {
  if (text.size() % 4) return std::nullopt;
  // EVP_DecodeBlock skips white space at the ends by itself, so strictness about the alphabet has
  // to come from here.
  for (const char c : text) {
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '+' && c != '/' && c != '=') return std::nullopt;
  }
  const size_t padding = text.ends_with("==") ? 2 : text.ends_with('=') ? 1 : 0;
  // Once the padding at the end is cut off, a remaining = stands in the wrong place, as in "A=BC"
  // or "====".
  if (text.substr(0, text.size() - padding).find('=') != text.npos) return std::nullopt;
  Bytes bytes(text.size() / 4 * 3);
  const int written = EVP_DecodeBlock(bytes.data(), reinterpret_cast<const unsigned char*>(text.data()),
                                      static_cast<int>(text.size()));
  if (written < 0) return std::nullopt;
  // EVP_DecodeBlock counts padding as decoded zero bytes. "TQ==" reports 3 bytes, and taking off 2
  // leaves the single real one.
  bytes.resize(written - padding);
  return bytes;
}

std::optional<Bytes> DesCbcEncrypt(std::span<const uint8_t> plain, std::span<const uint8_t> key8,
                                   std::span<const uint8_t> iv8) {
  if (key8.size() != kDesBlock || iv8.size() != kDesBlock) return std::nullopt;
  return Crypt(DesCbc(), true, plain, key8, iv8);
}

std::optional<Bytes> DesCbcDecrypt(std::span<const uint8_t> cipher, std::span<const uint8_t> key8,
                                   std::span<const uint8_t> iv8) {
  if (key8.size() != kDesBlock || iv8.size() != kDesBlock) return std::nullopt;
  return Crypt(DesCbc(), false, cipher, key8, iv8);
}

std::optional<Bytes> AesEcbEncrypt(std::span<const uint8_t> plain, std::span<const uint8_t> key) {
  return Crypt(AesEcb(key.size()), true, plain, key, {});
}

std::optional<Bytes> AesEcbDecrypt(std::span<const uint8_t> cipher, std::span<const uint8_t> key) {
  return Crypt(AesEcb(key.size()), false, cipher, key, {});
}

namespace {

struct OwnedKey {
  // Freeing null does nothing, so a key that was never made needs no check.
  ~OwnedKey() { EVP_PKEY_free(key); }
  EVP_PKEY* key = nullptr;
};

struct OwnedKeyContext {
  explicit OwnedKeyContext(EVP_PKEY_CTX* context) : context(context) {}
  ~OwnedKeyContext() { EVP_PKEY_CTX_free(context); }
  EVP_PKEY_CTX* context;
};

// The numbers live as big numbers until the key is made from them.
struct ParamBuilder {
  ~ParamBuilder() {
    for (BIGNUM* number : numbers) BN_free(number);
    OSSL_PARAM_BLD_free(builder);
  }
  bool Push(const char* name, const Bytes& bytes) {
    // A number that was not given is left out and counts as success, so a private key may come
    // with d but without its factors.
    if (bytes.empty()) return true;
    BIGNUM* number = BN_bin2bn(bytes.data(), static_cast<int>(bytes.size()), nullptr);
    if (!number) return false;
    // Noted before the push, so that the destructor frees the number even when the push fails.
    numbers.push_back(number);
    return OSSL_PARAM_BLD_push_BN(builder, name, number) == 1;
  }
  OSSL_PARAM_BLD* builder = OSSL_PARAM_BLD_new();
  std::vector<BIGNUM*> numbers;
};

// The key inside the result is null when a number is missing or does not fit; callers test that
// instead of an error code.
OwnedKey MakeRsaKey(const RsaKey& numbers, bool withPrivatePart) {
  OwnedKey made;
  if (numbers.modulus.empty() || numbers.exponent.empty()) return made;
  ParamBuilder params;
  if (!params.builder || !params.Push(OSSL_PKEY_PARAM_RSA_N, numbers.modulus) ||
      !params.Push(OSSL_PKEY_PARAM_RSA_E, numbers.exponent))
    return made;
  if (withPrivatePart && (!params.Push(OSSL_PKEY_PARAM_RSA_D, numbers.d) ||
                          !params.Push(OSSL_PKEY_PARAM_RSA_FACTOR1, numbers.p) ||
                          !params.Push(OSSL_PKEY_PARAM_RSA_FACTOR2, numbers.q) ||
                          !params.Push(OSSL_PKEY_PARAM_RSA_EXPONENT1, numbers.dp) ||
                          !params.Push(OSSL_PKEY_PARAM_RSA_EXPONENT2, numbers.dq) ||
                          !params.Push(OSSL_PKEY_PARAM_RSA_COEFFICIENT1, numbers.inverseQ)))
    return made;
  OSSL_PARAM* built = OSSL_PARAM_BLD_to_param(params.builder);
  if (!built) return made;
  const OwnedKeyContext context(EVP_PKEY_CTX_new_from_name(nullptr, "RSA", nullptr));
  // The outcome needs no check here: after a failure made.key is still null, and the built
  // parameters must be freed either way.
  if (context.context && EVP_PKEY_fromdata_init(context.context) == 1)
    EVP_PKEY_fromdata(context.context, &made.key, withPrivatePart ? EVP_PKEY_KEYPAIR : EVP_PKEY_PUBLIC_KEY,
                      built);
  OSSL_PARAM_free(built);
  return made;
}

std::optional<Bytes> RsaCrypt(std::span<const uint8_t> input, const RsaKey& numbers, bool encrypt) {
  const OwnedKey key = MakeRsaKey(numbers, !encrypt);
  if (!key.key) return std::nullopt;
  const OwnedKeyContext context(EVP_PKEY_CTX_new_from_pkey(nullptr, key.key, nullptr));
  if (!context.context) return std::nullopt;
  if ((encrypt ? EVP_PKEY_encrypt_init(context.context) : EVP_PKEY_decrypt_init(context.context)) != 1 ||
      EVP_PKEY_CTX_set_rsa_padding(context.context, RSA_PKCS1_PADDING) != 1)
    return std::nullopt;
  size_t size = 0;
  // Runs twice. With a null output it only reports the room needed, for instance 256 bytes for a
  // 2048-bit key; the second run writes the data and sets size to the true length, which after
  // decrypting is smaller. Hence the resize at the end.
  const auto run = [&](uint8_t* out) {
    return encrypt ? EVP_PKEY_encrypt(context.context, out, &size, input.data(), input.size())
                   : EVP_PKEY_decrypt(context.context, out, &size, input.data(), input.size());
  };
  if (run(nullptr) != 1) return std::nullopt;
  Bytes output(size);
  if (run(output.data()) != 1) return std::nullopt;
  output.resize(size);
  return output;
}

}  // namespace

std::optional<Bytes> RsaEncrypt(std::span<const uint8_t> plain, const RsaKey& key) {
  return RsaCrypt(plain, key, true);
}

std::optional<Bytes> RsaDecrypt(std::span<const uint8_t> cipher, const RsaKey& key) {
  // The private part is pushed only if present, so without this a public key would get as far as
  // the decryption itself.
  if (!key.IsPrivate()) return std::nullopt;
  return RsaCrypt(cipher, key, false);
}

Bytes GzipCompress(std::span<const uint8_t> bytes) {
  z_stream stream{};
  deflateInit2(&stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, kGzipWindow, 8, Z_DEFAULT_STRATEGY);
  // The bound covers the worst case including the gzip wrapper, so a single deflate call with
  // Z_FINISH can take in everything. It depends on the stream's settings and so comes after
  // deflateInit2.
  Bytes output(deflateBound(&stream, bytes.size()));
  stream.next_in = const_cast<Bytef*>(bytes.data());
  stream.avail_in = static_cast<uInt>(bytes.size());
  stream.next_out = output.data();
  stream.avail_out = static_cast<uInt>(output.size());
  deflate(&stream, Z_FINISH);
  output.resize(stream.total_out);
  deflateEnd(&stream);
  return output;
}

std::optional<Bytes> GzipDecompress(std::span<const uint8_t> bytes) {
  z_stream stream{};
  if (inflateInit2(&stream, kGzipWindow) != Z_OK) return std::nullopt;
  stream.next_in = const_cast<Bytef*>(bytes.data());
  stream.avail_in = static_cast<uInt>(bytes.size());
  Bytes output;
  std::array<uint8_t, 1 << 14> block;
  int status = Z_OK;
  // The unpacked size is unknown, so output grows by up to 16 KiB a turn. Truncated data ends the
  // loop too: with no input left inflate makes no progress and reports Z_BUF_ERROR.
  while (status == Z_OK) {
    stream.next_out = block.data();
    stream.avail_out = block.size();
    status = inflate(&stream, Z_NO_FLUSH);
    output.insert(output.end(), block.data(), block.data() + (block.size() - stream.avail_out));
    if (status == Z_BUF_ERROR && stream.avail_in == 0) break;
  }
  // The stream must have reached its end, where zlib has compared checksum and length, and must
  // have used up the input. Extra bytes after it, even a second gzip member, give none.
  const bool whole = status == Z_STREAM_END && stream.avail_in == 0;
  inflateEnd(&stream);
  if (!whole) return std::nullopt;
  return output;
}

}  // namespace engine
