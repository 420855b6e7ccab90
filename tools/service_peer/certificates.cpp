#include "service_peer/certificates.h"

#include <fmt/format.h>
#include <openssl/bio.h>
#include <openssl/bn.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <ctime>
#include <memory>
#include <stdexcept>

namespace service_peer {
namespace {

namespace fs = std::filesystem;

struct Free {
  void operator()(X509* x) const { X509_free(x); }
  void operator()(EVP_PKEY* k) const { EVP_PKEY_free(k); }
  void operator()(BIO* b) const { BIO_free(b); }
  void operator()(BIGNUM* n) const { BN_free(n); }
  void operator()(X509_EXTENSION* e) const { X509_EXTENSION_free(e); }
};
using Certificate = std::unique_ptr<X509, Free>;
using Key = std::unique_ptr<EVP_PKEY, Free>;
using Bio = std::unique_ptr<BIO, Free>;

constexpr long kDay = 24 * 60 * 60;

[[noreturn]] void Fail(std::string_view what) {
  unsigned long code = ERR_get_error();
  char reason[256] = "";
  if (code) ERR_error_string_n(code, reason, sizeof reason);
  throw std::runtime_error(fmt::format("service peer: {} ({})", what, reason));
}

void Check(bool ok, std::string_view what) {
  if (!ok) Fail(what);
}

Key NewKey() {
  Key key(EVP_EC_gen("P-256"));
  Check(key != nullptr, "cannot make a key");
  return key;
}

Bio OpenFile(const fs::path& file, const char* mode) {
  Bio bio(BIO_new_file(file.c_str(), mode));
  Check(bio != nullptr, fmt::format("cannot open {}", file.string()));
  return bio;
}

Certificate ReadCertificate(const fs::path& file) {
  Bio bio = OpenFile(file, "r");
  Certificate certificate(PEM_read_bio_X509(bio.get(), nullptr, nullptr, nullptr));
  Check(certificate != nullptr, fmt::format("cannot read the certificate {}", file.string()));
  return certificate;
}

Key ReadKey(const fs::path& file) {
  Bio bio = OpenFile(file, "r");
  Key key(PEM_read_bio_PrivateKey(bio.get(), nullptr, nullptr, nullptr));
  Check(key != nullptr, fmt::format("cannot read the key {}", file.string()));
  return key;
}

// Written beside and renamed over, so that a peer killed half-way never leaves half a file.
void WriteFile(const fs::path& file, const std::function<bool(BIO*)>& write) {
  fs::path temporary = file;
  temporary += ".new";
  {
    Bio bio = OpenFile(temporary, "w");
    Check(write(bio.get()), fmt::format("cannot write {}", file.string()));
  }
  fs::rename(temporary, file);
}

void WriteKey(const fs::path& file, EVP_PKEY* key) {
  WriteFile(file, [key](BIO* bio) {
    return PEM_write_bio_PrivateKey(bio, key, nullptr, nullptr, 0, nullptr, nullptr) == 1;
  });
  fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write);
}

void WriteChain(const fs::path& file, std::initializer_list<X509*> chain) {
  WriteFile(file, [&chain](BIO* bio) {
    for (X509* certificate : chain)
      if (PEM_write_bio_X509(bio, certificate) != 1) return false;
    return true;
  });
}

void AddExtension(X509* certificate, X509* issuer, int nid, const char* value) {
  X509V3_CTX context;
  X509V3_set_ctx(&context, issuer, certificate, nullptr, nullptr, 0);
  std::unique_ptr<X509_EXTENSION, Free> extension(X509V3_EXT_conf_nid(nullptr, &context, nid, value));
  Check(extension != nullptr && X509_add_ext(certificate, extension.get(), -1) == 1,
        fmt::format("cannot add the extension {}", value));
}

struct Subject {
  std::string commonName;
  std::vector<std::string> dnsNames;  // empty for an authority
  const char* extendedUsage = "serverAuth";
};

struct Validity {
  std::time_t notBefore;
  std::time_t notAfter;
};

// Signs with `signer`, which for a forged leaf is not the key of `issuer`: the names and key identifiers
// then still point at the issuer, only the signature does not.
Certificate NewCertificate(const Subject& subject, EVP_PKEY* key, X509* issuer, EVP_PKEY* signer,
                           Validity validity) {
  Certificate certificate(X509_new());
  X509* c = certificate.get();
  Check(X509_set_version(c, 2) == 1, "cannot set the certificate's version");

  std::unique_ptr<BIGNUM, Free> serial(BN_new());
  Check(BN_rand(serial.get(), 127, BN_RAND_TOP_ANY, BN_RAND_BOTTOM_ANY) == 1 &&
            BN_to_ASN1_INTEGER(serial.get(), X509_get_serialNumber(c)) != nullptr,
        "cannot make a serial number");
  Check(ASN1_TIME_set(X509_getm_notBefore(c), validity.notBefore) != nullptr &&
            ASN1_TIME_set(X509_getm_notAfter(c), validity.notAfter) != nullptr,
        "cannot set the validity");
  Check(X509_set_pubkey(c, key) == 1, "cannot set the public key");

  X509_NAME* name = X509_get_subject_name(c);
  auto add = [name](const char* field, const std::string& value) {
    Check(X509_NAME_add_entry_by_txt(name, field, MBSTRING_UTF8,
                                     reinterpret_cast<const unsigned char*>(value.c_str()), -1, -1, 0) == 1,
          "cannot name the certificate");
  };
  add("O", "Duskmere service peer");
  add("CN", subject.commonName);
  X509* issuedBy = issuer ? issuer : c;
  Check(X509_set_issuer_name(c, X509_get_subject_name(issuedBy)) == 1, "cannot name the issuer");

  bool authority = subject.dnsNames.empty();
  if (authority) {
    AddExtension(c, issuedBy, NID_basic_constraints, "critical,CA:TRUE");
    AddExtension(c, issuedBy, NID_key_usage, "critical,keyCertSign,cRLSign");
  } else {
    std::string names;
    for (const std::string& dns : subject.dnsNames) names += (names.empty() ? "DNS:" : ",DNS:") + dns;
    AddExtension(c, issuedBy, NID_basic_constraints, "critical,CA:FALSE");
    AddExtension(c, issuedBy, NID_key_usage, "critical,digitalSignature");
    AddExtension(c, issuedBy, NID_ext_key_usage, subject.extendedUsage);
    AddExtension(c, issuedBy, NID_subject_alt_name, names.c_str());
  }
  AddExtension(c, issuedBy, NID_subject_key_identifier, "hash");
  if (issuer) AddExtension(c, issuedBy, NID_authority_key_identifier, "keyid:always");

  Check(X509_sign(c, signer, EVP_sha256()) > 0, "cannot sign the certificate");
  return certificate;
}

struct Authority {
  Certificate certificate;
  Key key;
};

// An authority kept from an earlier start, or a new one.
Authority LoadOrMakeRoot(const fs::path& pem, const std::string& name, Validity validity) {
  fs::path keyFile = fs::path(pem).replace_extension(".key");
  if (fs::exists(pem) && fs::exists(keyFile)) return {ReadCertificate(pem), ReadKey(keyFile)};
  Key key = NewKey();
  Certificate certificate = NewCertificate({.commonName = name}, key.get(), nullptr, key.get(), validity);
  WriteKey(keyFile, key.get());
  WriteChain(pem, {certificate.get()});
  return {std::move(certificate), std::move(key)};
}

std::time_t UtcTime(int year) {
  std::tm date{};
  date.tm_year = year - 1900;
  date.tm_mday = 1;
  return timegm(&date);
}

std::vector<std::string> MakerNames(const CertificateNames& names) {
  std::vector<std::string> dns;
  for (const std::string& host : names.makerHosts) {
    dns.push_back(host);
    dns.push_back("*." + host);
  }
  return dns;
}

}  // namespace

std::string Thumbprint(const fs::path& pemFile) {
  Certificate certificate = ReadCertificate(pemFile);
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  Check(X509_digest(certificate.get(), EVP_sha1(), digest, &length) == 1, "cannot digest the certificate");
  std::string text;
  for (unsigned int i = 0; i < length; ++i) text += fmt::format("{:02X}", digest[i]);
  return text;
}

CertificateFiles MakeCertificates(const fs::path& folder, const CertificateNames& names) {
  if (names.makerHosts.empty()) throw std::runtime_error("service peer: no maker host to make leaves for");
  fs::create_directories(folder);
  fs::permissions(folder, fs::perms::owner_all);

  std::time_t now = std::time(nullptr);
  // A day back, so that a client whose clock runs a little behind still finds the leaves in date.
  Validity roots{now - kDay, now + 20 * 365 * kDay};
  Validity leaves{now - kDay, now + 800 * kDay};
  CertificateFiles files{
      .root = folder / "root.pem",
      .publicRoot = folder / "public-root.pem",
      .retiredRoot = folder / "retired-root.pem",
      .pinned = folder / "pinned.pem",
      .unpinned = folder / "unpinned.pem",
      .forged = folder / "forged.pem",
      .expired = folder / "expired.pem",
      .foreignHost = folder / "foreign-host.pem",
      .publicForeign = folder / "public-foreign.pem",
      .leafSigned = folder / "leaf-signed.pem",
      .clientOnly = folder / "client-only.pem",
      .pages = folder / "pages.pem",
  };
  Authority root = LoadOrMakeRoot(files.root, "Duskmere Peer Root", roots);
  Authority publicRoot = LoadOrMakeRoot(files.publicRoot, "Duskmere Public Test Root", roots);
  Authority retired =
      LoadOrMakeRoot(files.retiredRoot, "Duskmere Peer Retired Root", {UtcTime(2015), UtcTime(2020)});

  auto leaf = [&](const fs::path& pem, std::vector<std::string> dns, Authority& issuer, EVP_PKEY* signer,
                  const char* extendedUsage = "serverAuth") {
    Key key = NewKey();
    Certificate certificate = NewCertificate(
        {.commonName = dns.front(), .dnsNames = std::move(dns), .extendedUsage = extendedUsage}, key.get(),
        issuer.certificate.get(), signer ? signer : issuer.key.get(), leaves);
    WriteKey(fs::path(pem).replace_extension(".key"), key.get());
    WriteChain(pem, {certificate.get(), issuer.certificate.get()});
  };
  std::vector<std::string> maker = MakerNames(names);
  std::vector<std::string> foreign = {names.foreignHost, "*." + names.foreignHost};
  Key forger = NewKey();
  leaf(files.pinned, maker, root, nullptr);
  leaf(files.unpinned, maker, publicRoot, nullptr);
  leaf(files.forged, maker, root, forger.get());
  leaf(files.expired, maker, retired, nullptr);
  leaf(files.foreignHost, foreign, root, nullptr);
  leaf(files.publicForeign, foreign, publicRoot, nullptr);
  leaf(files.clientOnly, maker, root, nullptr, "clientAuth");
  {
    // A leaf of the root's that is no authority signs another leaf, as a front that holds one might.
    Key signerKey = NewKey();
    Authority signer{NewCertificate({.commonName = "Duskmere Peer Signing Leaf", .dnsNames = maker},
                                    signerKey.get(), root.certificate.get(), root.key.get(), leaves),
                     std::move(signerKey)};
    Key key = NewKey();
    Certificate certificate = NewCertificate({.commonName = maker.front(), .dnsNames = maker}, key.get(),
                                             signer.certificate.get(), signer.key.get(), leaves);
    WriteKey(fs::path(files.leafSigned).replace_extension(".key"), key.get());
    WriteChain(files.leafSigned, {certificate.get(), signer.certificate.get(), root.certificate.get()});
  }
  std::vector<std::string> pages = maker;
  pages.push_back("localhost");
  leaf(files.pages, pages, root, nullptr);
  return files;
}

}  // namespace service_peer
