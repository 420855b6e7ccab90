/*
 * Makes one blocking libcurl request per call and checks certificates with OpenSSL apart from any
 * connection. Fetch sets up a fresh handle, lets two callbacks fill the answer while the transfer
 * runs, then reads the status, the verify result and, if asked, the presented chain from the
 * handle. That chain is PEM text, leaf first, the form that VerifyChain takes whole and
 * PemThumbprint takes one certificate at a time. The calls share no connection or other changing
 * state, so tests may run them from several threads.
 */
#include "fetch.h"

#include <curl/curl.h>
#include <fmt/format.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>
#include <strings.h>

#include <chrono>
#include <memory>
#include <regex>

namespace service_peer {
namespace {

// libcurl may call this many times for one body, with data that has no terminating zero. Returning
// any other count than the one given would abort the transfer with a write error.
size_t Collect(char* data, size_t size, size_t count, void* target) {
  static_cast<std::string*>(target)->append(data, size * count);
  return size * count;
}

// libcurl hands over one whole header line at a time. "Retry-After: 30\r\n" is stored as
// "Retry-After" and "30"; the status line "HTTP/1.1 200 OK" and the blank last line have no colon
// and are passed over. Repeated headers are all kept, in the order they came.
size_t CollectHeader(char* data, size_t size, size_t count, void* target) {
  std::string line(data, size * count);
  size_t colon = line.find(':');
  if (colon != std::string::npos) {
    std::string value = line.substr(colon + 1);
    value.erase(0, value.find_first_not_of(' '));
    value.erase(value.find_last_not_of("\r\n ") + 1);
    static_cast<FetchAnswer*>(target)->headers.emplace_back(line.substr(0, colon), value);
  }
  return size * count;
}

std::string Host(const std::string& url) {
  std::smatch match;
  static const std::regex pattern("^[a-z]+://([^/:]+)");
  return std::regex_search(url, match, pattern) ? match[1].str() : "";
}

}  // namespace

// Compares without regard to case and returns the first match, or null. The pointer leads into
// this answer's own headers, so it must not outlive the answer. The sizes are compared first
// because a string_view need not end in a zero.
const std::string* FetchAnswer::Header(std::string_view name) const {
  for (const auto& [key, value] : headers)
    if (key.size() == name.size() && strncasecmp(key.data(), name.data(), name.size()) == 0) return &value;
  return nullptr;
}

FetchAnswer Fetch(const FetchRequest& request) {
  std::unique_ptr<CURL, void (*)(CURL*)> curl(curl_easy_init(), curl_easy_cleanup);
  CURL* c = curl.get();
  FetchAnswer answer;
  curl_easy_setopt(c, CURLOPT_URL, request.url.c_str());
  curl_easy_setopt(c, CURLOPT_NOPROXY, "*");  // only ever the peer on loopback, whatever the environment says
  curl_easy_setopt(c, CURLOPT_CUSTOMREQUEST, request.method.c_str());
  // A POST goes out with a body even when that is empty. libcurl does not copy these bytes, so
  // request.body must stay unchanged until the transfer ends; the explicit size lets a body
  // contain zero bytes, as compressed ones do.
  if (!request.body.empty() || request.method == "POST") {
    curl_easy_setopt(c, CURLOPT_POSTFIELDS, request.body.data());
    curl_easy_setopt(c, CURLOPT_POSTFIELDSIZE, long(request.body.size()));
  }
  curl_slist* headers = nullptr;
  for (const std::string& header : request.headers) headers = curl_slist_append(headers, header.c_str());
  curl_easy_setopt(c, CURLOPT_HTTPHEADER, headers);
  curl_slist* connectTo = nullptr;
  if (request.port) {
    // Only the connection is redirected: the URL's host still serves for the Host header, the TLS
    // server name and the certificate check. With port 0 the host is resolved as usual.
    connectTo = curl_slist_append(connectTo,
                                  fmt::format("{}::127.0.0.1:{}", Host(request.url), request.port).c_str());
    curl_easy_setopt(c, CURLOPT_CONNECT_TO, connectTo);
  }
  if (request.caFile.empty()) {
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 0L);
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 0L);
  } else {
    curl_easy_setopt(c, CURLOPT_CAINFO, request.caFile.c_str());
    // Clears libcurl's default certificate directory, so that only the roots in caFile count.
    curl_easy_setopt(c, CURLOPT_CAPATH, nullptr);
  }
  // Without this option a compressed body reaches the caller as it was sent, which lets a test
  // look at the encoding itself.
  if (request.decode) curl_easy_setopt(c, CURLOPT_ACCEPT_ENCODING, "");
  curl_easy_setopt(c, CURLOPT_CERTINFO, request.chainInfo ? 1L : 0L);
  curl_easy_setopt(c, CURLOPT_TIMEOUT_MS, request.timeoutMs);
  curl_easy_setopt(c, CURLOPT_NOPROXY, "*");
  // Keeps libcurl from using signals for its timeouts, which would not do in a program that
  // fetches from several threads.
  curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, Collect);
  curl_easy_setopt(c, CURLOPT_WRITEDATA, &answer.body);
  curl_easy_setopt(c, CURLOPT_HEADERFUNCTION, CollectHeader);
  curl_easy_setopt(c, CURLOPT_HEADERDATA, &answer);

  auto start = std::chrono::steady_clock::now();
  // A failed transfer is reported in code and not thrown. The rest is still read: a timeout after
  // the headers leaves both an error code and a status such as 200, while a dropped connection
  // leaves the status at 0.
  answer.code = curl_easy_perform(c);
  answer.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &answer.status);
  curl_easy_getinfo(c, CURLINFO_SSL_VERIFYRESULT, &answer.verifyResult);
  if (request.chainInfo) {
    // The list belongs to the handle, so its text is copied into the answer and nothing here is
    // freed.
    curl_certinfo* info = nullptr;
    curl_easy_getinfo(c, CURLINFO_CERTINFO, &info);
    for (int i = 0; info && i < info->num_of_certs; ++i)
      for (curl_slist* field = info->certinfo[i]; field; field = field->next)
        if (std::string_view(field->data).starts_with("Cert:")) answer.chain.emplace_back(field->data + 5);
  }
  // The handle only refers to these lists, so they can be freed no earlier than the end of the
  // transfer.
  curl_slist_free_all(headers);
  curl_slist_free_all(connectTo);
  return answer;
}

namespace {

using Certificate = std::unique_ptr<X509, void (*)(X509*)>;

// The BIO reads straight from pem without a copy. Text that is no certificate gives a null
// Certificate, and of several certificates only the first is read.
Certificate ReadPem(const std::string& pem) {
  std::unique_ptr<BIO, int (*)(BIO*)> bio(BIO_new_mem_buf(pem.data(), int(pem.size())), BIO_free);
  return Certificate(PEM_read_bio_X509(bio.get(), nullptr, nullptr, nullptr), X509_free);
}

}  // namespace

int VerifyChain(const std::vector<std::string>& chain, const std::string& trustFile,
                const std::string& host) {
  if (chain.empty()) return X509_V_ERR_UNSPECIFIED;
  std::unique_ptr<X509_STORE, void (*)(X509_STORE*)> store(X509_STORE_new(), X509_STORE_free);
  X509_STORE_load_file(store.get(), trustFile.c_str());
  std::vector<Certificate> certificates;
  // Frees the stack alone: the certificates in it belong to the vector above, and freeing them
  // here too would release them twice.
  std::unique_ptr<STACK_OF(X509), void (*)(STACK_OF(X509)*)> untrusted(
      sk_X509_new_null(), [](STACK_OF(X509) * s) { sk_X509_free(s); });
  for (const std::string& pem : chain) certificates.push_back(ReadPem(pem));
  // Starts at 1 because the leaf is handed over separately. The others only help to build a path;
  // trust comes from the store alone, even if the peer presents its root.
  for (size_t i = 1; i < certificates.size(); ++i) sk_X509_push(untrusted.get(), certificates[i].get());
  std::unique_ptr<X509_STORE_CTX, void (*)(X509_STORE_CTX*)> context(X509_STORE_CTX_new(),
                                                                     X509_STORE_CTX_free);
  X509_STORE_CTX_init(context.get(), store.get(), certificates[0].get(), untrusted.get());
  // Makes the host name part of the verification, so a chain that is sound but issued for another
  // name is refused too.
  X509_VERIFY_PARAM_set1_host(X509_STORE_CTX_get0_param(context.get()), host.c_str(), host.size());
  // As a TLS client checks a server.
  X509_STORE_CTX_set_purpose(context.get(), X509_PURPOSE_SSL_SERVER);
  if (X509_verify_cert(context.get()) == 1) return X509_V_OK;
  return X509_STORE_CTX_get_error(context.get());
}

// The digest covers the certificate's DER encoding, so the line breaks of the PEM text do not
// matter. Each of the 20 bytes becomes two digits, 10 becoming "0A". Text that cannot be read
// gives an empty string.
std::string PemThumbprint(const std::string& pem) {
  Certificate certificate = ReadPem(pem);
  if (!certificate) return "";
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  X509_digest(certificate.get(), EVP_sha1(), digest, &length);
  std::string text;
  for (unsigned int i = 0; i < length; ++i) text += fmt::format("{:02X}", digest[i]);
  return text;
}

}  // namespace service_peer
