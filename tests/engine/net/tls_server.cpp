/*
 * Builds throwaway certificate chains with OpenSSL and runs two loopback servers on background
 * threads: an httplib one that records what it is asked, and a bare socket that sends fixed bytes.
 * MakeTestChain turns a root and a leaf into PEM and DER copies, and TestServer parses the PEM
 * back into its TLS context. Start must run before Port means anything on a TestServer, while
 * RawServer is already listening when its constructor returns. Requests are recorded on httplib's
 * threads and read from the test's, so the list of them is guarded by a mutex. Both destructors
 * end the accept loop and join its thread.
 */
#include "engine/net/tls_server.h"

#include <httplib.h>
#include <netinet/in.h>
#include <openssl/x509v3.h>
#include <sys/socket.h>
#include <unistd.h>

#include "engine/core/strings.h"

namespace engine::nettest {
namespace {

constexpr long kDay = 24 * 60 * 60;

std::string PemOf(X509* certificate) {
  // The memory BIO owns the bytes that BIO_get_mem_data points to, so they are copied into the
  // string before BIO_free.
  BIO* out = BIO_new(BIO_s_mem());
  PEM_write_bio_X509(out, certificate);
  char* data = nullptr;
  const long size = BIO_get_mem_data(out, &data);
  std::string text(data, size);
  BIO_free(out);
  return text;
}

std::string PemOf(EVP_PKEY* key) {
  BIO* out = BIO_new(BIO_s_mem());
  // Without a cipher the key is written unencrypted, so it can be read back with no passphrase.
  PEM_write_bio_PrivateKey(out, key, nullptr, nullptr, 0, nullptr, nullptr);
  char* data = nullptr;
  const long size = BIO_get_mem_data(out, &data);
  std::string text(data, size);
  BIO_free(out);
  return text;
}

Bytes DerOf(X509* certificate) {
  // With a null output i2d_X509 only returns the length. The second call writes and moves the
  // pointer it is given past the end, hence the separate `into`.
  Bytes der(i2d_X509(certificate, nullptr));
  unsigned char* into = der.data();
  i2d_X509(certificate, &into);
  return der;
}

// Values use OpenSSL's configuration syntax, such as "critical,CA:TRUE". The context gives access
// to both certificates: "hash" is computed from the subject's public key, so that key must be set
// before this is called. X509_add_ext stores a copy, so the extension is freed here.
void AddExtension(X509* certificate, X509* issuer, int nid, const std::string& value) {
  X509V3_CTX context;
  X509V3_set_ctx(&context, issuer, certificate, nullptr, nullptr, 0);
  X509_EXTENSION* extension = X509V3_EXT_conf_nid(nullptr, &context, nid, value.c_str());
  X509_add_ext(certificate, extension, -1);
  X509_EXTENSION_free(extension);
}

// A null issuer makes a self-signed certificate: it names itself as issuer and is signed with its
// own key. The caller owns the result and must sign it again after any further change.
X509* MakeCertificate(EVP_PKEY* key, std::string_view name, X509* issuer, EVP_PKEY* issuerKey, bool isRoot,
                      long serial) {
  X509* certificate = X509_new();
  // Versions count from zero, so 2 means X.509 v3, the version that allows extensions.
  X509_set_version(certificate, 2);
  ASN1_INTEGER_set(X509_get_serialNumber(certificate), serial);
  // Starting a day in the past keeps the certificate valid if clocks differ slightly; it ends 30
  // days from now.
  X509_gmtime_adj(X509_getm_notBefore(certificate), -kDay);
  X509_gmtime_adj(X509_getm_notAfter(certificate), 30 * kDay);
  X509_set_pubkey(certificate, key);
  X509_NAME* subject = X509_get_subject_name(certificate);
  X509_NAME_add_entry_by_txt(subject, "CN", MBSTRING_UTF8,
                             reinterpret_cast<const unsigned char*>(name.data()),
                             static_cast<int>(name.size()), -1, 0);
  // Verifiers find the parent by name, so this has to equal the root's subject exactly.
  X509_set_issuer_name(certificate, issuer ? X509_get_subject_name(issuer) : subject);
  X509* signer = issuer ? issuer : certificate;
  AddExtension(certificate, signer, NID_basic_constraints, isRoot ? "critical,CA:TRUE" : "CA:FALSE");
  AddExtension(certificate, signer, NID_key_usage,
               isRoot ? "critical,keyCertSign,cRLSign" : "critical,digitalSignature,keyEncipherment");
  AddExtension(certificate, signer, NID_subject_key_identifier, "hash");
  X509_sign(certificate, issuerKey ? issuerKey : key, EVP_sha256());
  return certificate;
}

std::chrono::system_clock::time_point TimeOf(const ASN1_TIME* time) {
  struct tm parts{};
  ASN1_TIME_to_tm(time, &parts);
  // ASN1_TIME_to_tm yields UTC. timegm reads it as such, where mktime would shift it by the local
  // time zone.
  return std::chrono::system_clock::from_time_t(timegm(&parts));
}

}  // namespace

TestChain MakeTestChain(std::string_view rootName, const std::vector<std::string>& names) {
  EVP_PKEY* rootKey = EVP_EC_gen("P-256");
  EVP_PKEY* leafKey = EVP_EC_gen("P-256");
  X509* root = MakeCertificate(rootKey, rootName, nullptr, nullptr, /*isRoot=*/true, 1);
  X509* leaf = MakeCertificate(leafKey, "localhost", root, rootKey, /*isRoot=*/false, 2);
  std::string alternatives = "DNS:localhost,IP:127.0.0.1";
  for (const std::string& name : names) alternatives += ",DNS:" + name;
  // Signed again, since the names are part of what is signed.
  AddExtension(leaf, root, NID_subject_alt_name, alternatives);
  X509_sign(leaf, rootKey, EVP_sha256());
  TestChain chain{.rootPem = PemOf(root),
                  .leafPem = PemOf(leaf),
                  .keyPem = PemOf(leafKey),
                  .rootDer = DerOf(root),
                  .leafDer = DerOf(leaf),
                  .leafNotBefore = TimeOf(X509_get0_notBefore(leaf)),
                  .leafNotAfter = TimeOf(X509_get0_notAfter(leaf))};
  // The chain holds only copies, so the OpenSSL objects can go.
  X509_free(leaf);
  X509_free(root);
  EVP_PKEY_free(leafKey);
  EVP_PKEY_free(rootKey);
  return chain;
}

std::string SeenRequest::Header(std::string_view name) const {
  for (const auto& [key, value] : headers) {
    if (EqualsIgnoringCase(key, name)) return value;
  }
  return {};
}

// Tells an absent header from one that is present but empty, which Header returns alike.
bool SeenRequest::HasHeader(std::string_view name) const {
  return std::ranges::any_of(headers,
                             [&](const auto& header) { return EqualsIgnoringCase(header.first, name); });
}

TestServer::TestServer(const TestChain* chain) {
  if (!chain) {
    server = std::make_unique<httplib::Server>();
  } else {
    server = std::make_unique<httplib::SSLServer>([chain](SSL_CTX& context) {
      BIO* leaf = BIO_new_mem_buf(chain->leafPem.data(), static_cast<int>(chain->leafPem.size()));
      BIO* root = BIO_new_mem_buf(chain->rootPem.data(), static_cast<int>(chain->rootPem.size()));
      BIO* key = BIO_new_mem_buf(chain->keyPem.data(), static_cast<int>(chain->keyPem.size()));
      X509* leafCertificate = PEM_read_bio_X509(leaf, nullptr, nullptr, nullptr);
      X509* rootCertificate = PEM_read_bio_X509(root, nullptr, nullptr, nullptr);
      EVP_PKEY* privateKey = PEM_read_bio_PrivateKey(key, nullptr, nullptr, nullptr);
      // The whole chain goes out, as a real server sends its intermediates and, often, its root.
      const bool ready = SSL_CTX_use_certificate(&context, leafCertificate) == 1 &&
                         SSL_CTX_add1_chain_cert(&context, rootCertificate) == 1 &&
                         SSL_CTX_use_PrivateKey(&context, privateKey) == 1;
      // The context took its own references to all three, so these frees drop only the ones made
      // by parsing.
      X509_free(leafCertificate);
      X509_free(rootCertificate);
      EVP_PKEY_free(privateKey);
      BIO_free(leaf);
      BIO_free(root);
      BIO_free(key);
      return ready;
    });
  }
  // Recorded as it arrives, before anything is answered: the client sends a redirect's next request only once
  // it has the answer, so the requests of one chain are seen in the order they were sent, however the
  // server's threads are scheduled.
  server->set_pre_routing_handler([this](const httplib::Request& request, httplib::Response&) {
    SeenRequest one{.method = request.method,
                    .path = request.path,
                    .host = request.get_header_value("Host"),
                    .clientPort = request.remote_port};
    for (const auto& [name, value] : request.headers) one.headers.emplace_back(name, value);
    const std::scoped_lock locked(lock);
    seen.push_back(std::move(one));
    // Unhandled lets the request go on to the routes the test has set.
    return httplib::Server::HandlerResponse::Unhandled;
  });
}

TestServer::~TestServer() {
  // Set before the server stops, so that a handler waiting on Stopping() returns and the join
  // below can finish. The thread is not joinable if Start was never called.
  stopping = true;
  server->stop();
  if (thread.joinable()) thread.join();
}

void TestServer::Start() {
  // Binding on the caller's thread means the port is known when Start returns; only the accept
  // loop runs on the other.
  port = server->bind_to_any_port("127.0.0.1");
  thread = std::thread([this] { server->listen_after_bind(); });
}

std::vector<SeenRequest> TestServer::Seen() const {
  const std::scoped_lock locked(lock);
  return seen;
}

RawServer::RawServer(std::string reply) {
  listening = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{.sin_family = AF_INET, .sin_port = 0, .sin_addr = {htonl(INADDR_LOOPBACK)}};
  bind(listening, reinterpret_cast<sockaddr*>(&address), sizeof address);
  listen(listening, 8);
  socklen_t size = sizeof address;
  // Port 0 let the kernel choose, so the chosen port is read back before the thread starts.
  getsockname(listening, reinterpret_cast<sockaddr*>(&address), &size);
  port = ntohs(address.sin_port);
  thread = std::thread([this, reply = std::move(reply)] {
    while (true) {
      const int connection = accept(listening, nullptr, nullptr);
      if (connection < 0) return;
      std::array<char, 4096> request;
      // One read of at most 4096 bytes, its content ignored; the reply follows whatever it
      // brought.
      [[maybe_unused]] const ssize_t read = recv(connection, request.data(), request.size(), 0);
      // MSG_NOSIGNAL turns a client that has already hung up into an error instead of a SIGPIPE
      // that would end the process.
      [[maybe_unused]] const ssize_t sent = send(connection, reply.data(), reply.size(), MSG_NOSIGNAL);
      close(connection);
    }
  });
}

RawServer::~RawServer() {
  // On Linux this makes a blocked accept fail, which ends the loop; close alone would not wake it.
  shutdown(listening, SHUT_RDWR);
  close(listening);
  thread.join();
}

}  // namespace engine::nettest
