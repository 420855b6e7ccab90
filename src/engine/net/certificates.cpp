// The server's certificates: how the client reads them out of OpenSSL, which roots it trusts, and its own
// certificate check, which takes the place of OpenSSL's where a client has one.
#include <curl/curl.h>
#include <openssl/ssl.h>
#include <openssl/x509v3.h>

#include "engine/core/crypto.h"
#include "engine/core/log.h"
#include "engine/core/strings.h"
#include "engine/net/http.h"
#include "engine/net/http_internal.h"

namespace engine {
namespace net {
namespace {

std::chrono::system_clock::time_point TimeOf(const ASN1_TIME* time) {
  struct tm parts{};
  if (!time || ASN1_TIME_to_tm(time, &parts) != 1) return {};
  return std::chrono::system_clock::from_time_t(timegm(&parts));
}

std::string NameText(const X509_NAME* name) {
  BIO* out = BIO_new(BIO_s_mem());
  X509_NAME_print_ex(out, name, 0, XN_FLAG_RFC2253);
  char* data = nullptr;
  const long size = BIO_get_mem_data(out, &data);
  std::string text(data, size);
  BIO_free(out);
  return text;
}

Certificate Describe(X509* x509) {
  Certificate certificate;
  const int size = i2d_X509(x509, nullptr);
  certificate.der.resize(std::max(size, 0));
  unsigned char* into = certificate.der.data();
  if (size > 0) i2d_X509(x509, &into);
  certificate.subject = NameText(X509_get_subject_name(x509));
  certificate.issuer = NameText(X509_get_issuer_name(x509));
  certificate.notBefore = TimeOf(X509_get0_notBefore(x509));
  certificate.notAfter = TimeOf(X509_get0_notAfter(x509));
  certificate.sha1Thumbprint = ToHex(Sha1(certificate.der), /*upperCase=*/true);
  return certificate;
}

struct X509Deleter {
  void operator()(X509* x509) const { X509_free(x509); }
};
using X509Pointer = std::unique_ptr<X509, X509Deleter>;

X509Pointer Parse(const Certificate& certificate) {
  const unsigned char* from = certificate.der.data();
  return X509Pointer(d2i_X509(nullptr, &from, static_cast<long>(certificate.der.size())));
}

std::string SystemRootsFile() {
  const std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> probe(curl_easy_init(), curl_easy_cleanup);
  char* path = nullptr;
  curl_easy_getinfo(probe.get(), CURLINFO_CAINFO, &path);
  return path ? path : "/etc/ssl/certs/ca-certificates.crt";
}

// The system's roots and the client's own, for every connection of the client until its roots change.
X509_STORE* TrustedRoots(HttpClient::Settings& settings, uint64_t version, const std::string& extraPem) {
  if (settings.store && settings.storeVersion == version) return settings.store;
  if (settings.store) X509_STORE_free(settings.store);
  X509_STORE* store = settings.store = X509_STORE_new();
  settings.storeVersion = version;
  static const std::string systemRoots = SystemRootsFile();
  if (X509_STORE_load_file(store, systemRoots.c_str()) != 1) {
    LogWarning("{}Could not read the system's roots in {}", kLogTag, systemRoots);
  }
  BIO* pem = BIO_new_mem_buf(extraPem.data(), static_cast<int>(extraPem.size()));
  while (X509* root = PEM_read_bio_X509(pem, nullptr, nullptr, nullptr)) {
    X509_STORE_add_cert(store, root);
    X509_free(root);
  }
  BIO_free(pem);
  return store;
}

// The errors that curl met while it checked a chain, for the callback that follows; the check runs whole on
// the worker, inside one call.
thread_local std::vector<int>* chainErrors = nullptr;

int RecordChainError(int passed, X509_STORE_CTX* context) {
  if (!passed && chainErrors) {
    const int error = X509_STORE_CTX_get_error(context);
    if (std::ranges::find(*chainErrors, error) == chainErrors->end()) chainErrors->push_back(error);
  }
  return 1;  // Go on, so that every problem of the chain is seen.
}

// Replaces OpenSSL's chain check on connections of a client that has a certificate check: runs the
// standard check to learn what it thinks, then lets the client's check decide.
int VerifyChain(X509_STORE_CTX* context, void* argument) {
  Transfer& transfer = *static_cast<Transfer*>(argument);
  PresentedChain presented;
  // The worker follows redirects itself, so the target is always the host of this connection.
  presented.host = transfer.target.host;
  presented.checkedAt = std::chrono::system_clock::now();

  X509* leaf = X509_STORE_CTX_get0_cert(context);
  STACK_OF(X509)* sent = X509_STORE_CTX_get0_untrusted(context);
  for (int i = 0; sent && i < sk_X509_num(sent); ++i)
    presented.chain.push_back(Describe(sk_X509_value(sent, i)));
  if (presented.chain.empty() && leaf) presented.chain.push_back(Describe(leaf));

  std::vector<int> errors;
  chainErrors = &errors;
  X509_STORE_CTX_set_verify_cb(context, RecordChainError);
  X509_verify_cert(context);
  chainErrors = nullptr;
  presented.verifyErrors = errors;
  presented.verifyResult = errors.empty() ? X509_V_OK : errors.front();
  std::string bareHost(presented.host.starts_with('[') ? presented.host.substr(1, presented.host.size() - 2)
                                                       : presented.host);
  // "host." is the same name as "host", written out in full; certificates name the short form.
  if (bareHost.ends_with('.')) bareHost.pop_back();
  presented.hostMatches =
      leaf && (IsIpLiteral(bareHost) ? X509_check_ip_asc(leaf, bareHost.c_str(), 0) == 1
                                     : X509_check_host(leaf, bareHost.c_str(), 0, 0, nullptr) == 1);

  // The client's own check and the program's must both accept.
  bool accepted = false;
  try {
    const CertificateCheck& own = transfer.values->check;
    const CertificateCheck& everyone = transfer.process->check;
    accepted = (!own || own(presented)) && (!everyone || everyone(presented));
  } catch (const std::exception& error) {
    transfer.checkFailure = error.what();
  }
  if (accepted) {
    X509_STORE_CTX_set_error(context, X509_V_OK);
    return 1;
  }
  transfer.refusedByCheck = true;
  X509_STORE_CTX_set_error(context, X509_V_ERR_APPLICATION_VERIFICATION);
  return 0;
}

}  // namespace

CURLcode SetUpTls(CURL*, void* sslContext, void* argument) {
  Transfer& transfer = *static_cast<Transfer*>(argument);
  auto* context = static_cast<SSL_CTX*>(sslContext);
  const ClientValues& values = *transfer.values;
  SSL_CTX_set1_cert_store(context, TrustedRoots(*transfer.settings, values.rootsVersion, values.roots));
  if (values.check || transfer.process->check)
    SSL_CTX_set_cert_verify_callback(context, VerifyChain, argument);
  return CURLE_OK;
}

}  // namespace net

using net::Parse;
using net::X509Pointer;

std::string VerifyErrorText(int verifyResult) { return X509_verify_cert_error_string(verifyResult); }

bool IsValidityError(int verifyResult) {
  return verifyResult == X509_V_ERR_CERT_HAS_EXPIRED || verifyResult == X509_V_ERR_CERT_NOT_YET_VALID;
}

namespace {

// What the verification of VerifyServerChain lets through, for its callback on the same thread.
thread_local const std::vector<std::string>* outOfDateAllowed = nullptr;

int AllowKnownOutOfDate(int passed, X509_STORE_CTX* context) {
  if (passed) return 1;
  const int error = X509_STORE_CTX_get_error(context);
  X509* current = X509_STORE_CTX_get_current_cert(context);
  if (!IsValidityError(error) || !current || !outOfDateAllowed) return 0;
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  if (X509_digest(current, EVP_sha1(), digest, &length) != 1) return 0;
  const std::string thumbprint = ToHex(std::span<const uint8_t>(digest, length), /*upperCase=*/true);
  return std::ranges::find(*outOfDateAllowed, thumbprint) != outOfDateAllowed->end() ? 1 : 0;
}

}  // namespace

int VerifyServerChain(const PresentedChain& presented, const std::vector<const Certificate*>& anchors,
                      const std::vector<std::string>& mayBeOutOfDate) {
  if (presented.chain.empty() || anchors.empty()) return X509_V_ERR_UNSPECIFIED;
  const std::unique_ptr<X509_STORE, decltype(&X509_STORE_free)> store(X509_STORE_new(), X509_STORE_free);
  for (const Certificate* anchor : anchors) {
    const X509Pointer parsed = Parse(*anchor);
    if (!parsed || X509_STORE_add_cert(store.get(), parsed.get()) != 1) return X509_V_ERR_UNSPECIFIED;
  }
  std::vector<X509Pointer> parsed;
  for (const Certificate& certificate : presented.chain) {
    parsed.push_back(Parse(certificate));
    if (!parsed.back()) return X509_V_ERR_UNSPECIFIED;
  }
  const std::unique_ptr<STACK_OF(X509), void (*)(STACK_OF(X509)*)> untrusted(
      sk_X509_new_null(), [](STACK_OF(X509) * stack) { sk_X509_free(stack); });
  for (size_t i = 1; i < parsed.size(); ++i) sk_X509_push(untrusted.get(), parsed[i].get());
  const std::unique_ptr<X509_STORE_CTX, decltype(&X509_STORE_CTX_free)> context(X509_STORE_CTX_new(),
                                                                                X509_STORE_CTX_free);
  if (X509_STORE_CTX_init(context.get(), store.get(), parsed.front().get(), untrusted.get()) != 1)
    return X509_V_ERR_UNSPECIFIED;
  X509_STORE_CTX_set_purpose(context.get(), X509_PURPOSE_SSL_SERVER);
  X509_VERIFY_PARAM* parameters = X509_STORE_CTX_get0_param(context.get());
  // A pinned intermediate is a trust anchor of its own.
  X509_VERIFY_PARAM_set_flags(parameters, X509_V_FLAG_PARTIAL_CHAIN);
  X509_VERIFY_PARAM_set_time(parameters, std::chrono::system_clock::to_time_t(presented.checkedAt));
  X509_STORE_CTX_set_verify_cb(context.get(), AllowKnownOutOfDate);
  outOfDateAllowed = &mayBeOutOfDate;
  const int verified = X509_verify_cert(context.get());
  outOfDateAllowed = nullptr;
  if (verified == 1) return X509_V_OK;
  const int error = X509_STORE_CTX_get_error(context.get());
  return error == X509_V_OK ? X509_V_ERR_UNSPECIFIED : error;
}

bool IsSignedBy(const Certificate& certificate, const Certificate& issuer) {
  const X509Pointer subject = Parse(certificate);
  const X509Pointer signer = Parse(issuer);
  if (!subject || !signer) return false;
  if (X509_NAME_cmp(X509_get_issuer_name(subject.get()), X509_get_subject_name(signer.get())) != 0)
    return false;
  EVP_PKEY* key = X509_get0_pubkey(signer.get());
  return key && X509_verify(subject.get(), key) == 1;
}

}  // namespace engine
