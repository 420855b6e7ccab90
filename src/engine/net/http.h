// HTTP and HTTPS for the online services. The main thread drives the transfers between its frames and in the
// frame limiter's wait, so that a request sent from a frame goes out at once and its answer is taken up, in
// the frame it arrives in, without waiting; a worker takes over only while the main thread stays away.
// Nothing here starts until the first request is sent, so offline play never meets a thread or a socket of
// ours.
#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/cancellation.h"
#include "engine/core/files.h"
#include "engine/core/task.h"

namespace engine {

// Names and values in the order they were set or arrived. Lookups compare names exactly, as the services'
// readers do; well-known names of a reply arrive in their usual spelling ("Retry-After", "Content-Type")
// whatever the server sent, and other names as sent ("x-trace-id").
class HttpHeaders {
 public:
  struct Entry {
    std::string name;
    std::string value;
  };

  void Add(std::string name, std::string value);
  // Drops every entry of the name, ignoring case as HTTP does, and adds this one.
  void Set(std::string_view name, std::string value);
  void Remove(std::string_view name);  // Ignoring case.

  // The first value of exactly this name.
  const std::string* Find(std::string_view name) const;
  std::vector<std::string> Values(std::string_view name) const;
  bool Has(std::string_view name) const { return Find(name) != nullptr; }

  const std::vector<Entry>& Entries() const { return entries; }
  bool IsEmpty() const { return entries.empty(); }

 private:
  std::vector<Entry> entries;
};

// A CR, LF or NUL would let a value start a header or a request of its own; an empty name or one with a
// colon or blank cannot be sent.
bool IsSafeHeader(std::string_view name, std::string_view value);

struct HttpRequest {
  std::string method = "GET";
  std::string url{};      // Absolute, or relative to the client's base address.
  HttpHeaders headers{};  // Sent after the client's defaults; each replaces a default of the same name.
  std::string body{};     // Bytes as they go out.
  CancellationToken cancel{};
  // The services stop listening to their token once the reply's headers are in. The time-out still
  // watches the body.
  bool cancelOnlyBeforeHeaders = false;
};

struct HttpResponse {
  int status = 0;
  HttpHeaders headers{};  // A decoded body no longer names its encoding or its encoded length.
  std::string body{};
  std::string url{};  // Where the answer came from, after redirects.

  bool IsSuccess() const { return status >= 200 && status <= 299; }
};

enum class HttpErrorKind : uint8_t {
  Timeout,    // No answer within the client's time-out, a body that sent nothing for that long, or an
              // exchange past the client's deadline.
  Trust,      // The server's certificate was refused.
  Connect,    // The connection could not be made: nobody listening, or the network is down.
  Name,       // The host name did not resolve.
  Cancelled,  // The request's token fired.
  Status,     // An answer outside 200-299, kept whole in the error.
  Transfer,   // The connection broke mid-way, the server did not speak HTTP, or the body grew past the
              // client's bound.
  Refused,    // The request was never sent: an unsafe header or an address that does not parse.
};

std::string_view NameOf(HttpErrorKind kind);

class HttpError : public std::runtime_error {
 public:
  HttpError(HttpErrorKind kind, const std::string& message, std::optional<HttpResponse> response = {});

  HttpErrorKind Kind() const { return kind; }
  // Of a Status error: the answer with its body and headers. Of a failure after the reply's headers had come
  // (a body that stalled or broke off): the status and the headers, so that a reader can tell the two apart.
  const std::optional<HttpResponse>& Response() const { return response; }

 private:
  HttpErrorKind kind;
  std::optional<HttpResponse> response;
};

// Throws an HttpError of kind Status for an answer outside 200-299.
HttpResponse EnsureSuccess(HttpResponse response);

// One certificate of the chain that a server presented.
struct Certificate {
  std::vector<uint8_t> der{};
  std::string subject{};  // One line, such as "CN=example.com,O=Example".
  std::string issuer{};
  std::chrono::system_clock::time_point notBefore{};
  std::chrono::system_clock::time_point notAfter{};
  std::string sha1Thumbprint{};  // Upper-case hexadecimal digits of the SHA-1 of `der`.

  // Strictly inside its validity, at both ends.
  bool IsValidAt(std::chrono::system_clock::time_point when) const {
    return notBefore < when && when < notAfter;
  }
};

// What a certificate check is given, for the host that is being validated: always the host that the
// connection is for, after redirects, never empty.
struct PresentedChain {
  std::string host{};
  std::vector<Certificate> chain{};  // As the server sent it, the leaf first.
  // The standard check of that chain against the trusted roots: OpenSSL's X509_V_ result (0 passes) and
  // every distinct error it met, in order.
  int verifyResult = 0;
  std::vector<int> verifyErrors{};
  bool hostMatches = false;  // The leaf names `host`.
  std::chrono::system_clock::time_point checkedAt{};
};

// OpenSSL's own words for a verify result.
std::string VerifyErrorText(int verifyResult);
// The verify results that only say a certificate is out of date (expired, or not yet valid).
bool IsValidityError(int verifyResult);
// OpenSSL's own verification of the presented chain as a TLS client checks a server, with `anchors` (a
// root or an intermediate each) as the only trust store: every certificate above the leaf an authority
// allowed to sign (basic constraints, key usage, path length), the leaf for server authentication, every
// signature good and each certificate in date, but for those whose thumbprint is among `mayBeOutOfDate`.
// Answers X509_V_OK (0) or the first error.
int VerifyServerChain(const PresentedChain& presented, const std::vector<const Certificate*>& anchors,
                      const std::vector<std::string>& mayBeOutOfDate);
// Whether `issuer`'s key made the signature on `certificate`, and `issuer` names the same subject that
// `certificate` names as its issuer.
bool IsSignedBy(const Certificate& certificate, const Certificate& issuer);

// True accepts the server. Runs on the thread that drives the transfers, so it reads only what does not
// change.
using CertificateCheck = std::function<bool(const PresentedChain& presented)>;

// Connects to another address wherever a request goes to `host` (and `port`; 0 for any). The certificate
// is still checked for `host`.
struct ConnectRedirect {
  std::string host{};
  int port = 0;
  std::string toHost{};
  int toPort = 0;
};

// Reads "host:port:toHost:toPort", as settings write it; an empty port means any, or the same.
std::optional<ConnectRedirect> ParseConnectRedirect(std::string_view text);

// Finds the addresses to connect to for a host; an empty answer leaves the host to the system's resolver.
// It is called on the thread that drives the transfers, often the main thread, and must not hold it up:
// answer once, later, from any thread. The token fires when the request ends, by its caller's token or by
// the client's time-out; an answer after that is ignored.
using ConnectAnswer = std::function<void(std::vector<std::string> addresses)>;
using ConnectStep = std::function<void(std::string host, CancellationToken ended, ConnectAnswer answer)>;

// What a transfer ended with, for callers of SendFromAnyThread.
struct HttpOutcome {
  std::optional<HttpResponse> response{};
  std::optional<HttpError> error{};
};

// One client for one base address, with its default headers, time-out, certificate check and connect
// step. The default headers go only to the base address's host, never to another that a request names or
// that a redirect leads to. Every setting may change at any time, from any thread; a request keeps them as
// they were when it was sent. Redirects are followed within https, or from http; one to another host also
// loses the request's own Authorization header.
class HttpClient {
 public:
  static constexpr std::chrono::milliseconds kDefaultTimeout{10000};
  // However the server paces it, an exchange ends within this, and its decoded body holds no more than this.
  static constexpr std::chrono::milliseconds kDefaultDeadline{30000};
  static constexpr size_t kDefaultMostBodyBytes = size_t{64} << 20;

  // For every client of the program, the ones made before included: a check that each new connection passes
  // beside the client's own, and where connections to a host go when the client's own redirects do not say.
  // The services' pins and their peer are installed so, so that no client reaches a maker's host unchecked.
  static void SetProcessCertificateCheck(CertificateCheck check);
  static void SetProcessConnectRedirects(std::vector<ConnectRedirect> redirects);

  // Such as "https://host/" or "http://127.0.0.1:8080/".
  explicit HttpClient(std::string baseAddress);
  ~HttpClient();
  HttpClient(const HttpClient&) = delete;
  HttpClient& operator=(const HttpClient&) = delete;

  // The one client of a base address, made on first use and kept for the life of the program.
  static std::shared_ptr<HttpClient> Shared(std::string_view baseAddress);
  // How many requests every client has sent since the program started.
  static uint64_t RequestsSent();
  // How many of them a server has answered with a success (a 2xx status): it was reachable then.
  static uint64_t RequestsAnswered();
  // How often the thread that drives the transfers, the main thread or the worker, has found their
  // connections with something to read or write since the program started.
  static uint64_t WorkerWakeUps();

  const std::string& BaseAddress() const { return baseAddress; }

  // Requests of every client that were sent and have not ended yet, answered or not.
  static int TransfersInFlight();

  // Replaces every default value of the name in one step; several values go out joined by ", ". An unsafe
  // name or value changes nothing and logs an error that names the header but never shows the value.
  bool SetDefaultHeader(std::string_view name, std::string_view value);
  bool SetDefaultHeader(std::string_view name, const std::vector<std::string>& values);
  void RemoveDefaultHeader(std::string_view name);
  void ClearDefaultHeaders();
  HttpHeaders DefaultHeaders() const;
  // The first default value of exactly this name.
  std::optional<std::string> DefaultHeader(std::string_view name) const;

  // From the start to the reply's headers, and then between any two pieces of the body.
  void SetTimeout(std::chrono::milliseconds timeout);
  std::chrono::milliseconds Timeout() const;
  // From the start to the last byte of the body, redirects included: a body that sends a byte just
  // before each time-out still ends (a time-out error).
  void SetDeadline(std::chrono::milliseconds deadline);
  std::chrono::milliseconds Deadline() const;
  // The decoded body of a reply, past which the transfer stops (a transfer error): a small compressed
  // body may inflate without end.
  void SetMostBodyBytes(size_t bytes);
  size_t MostBodyBytes() const;

  // None: the standard validation against the trusted roots (and the program's check, when it has one).
  void SetCertificateCheck(CertificateCheck check);
  // None: the system's resolver.
  void SetConnectStep(ConnectStep step);
  void SetConnectRedirects(std::vector<ConnectRedirect> redirects);
  // Roots trusted beside the system's, from a PEM file; an empty path trusts the system's alone.
  void SetExtraRoots(Path pemFile);
  // Such as "http://127.0.0.1:3128": every request of the client goes through it, to any host. None: the
  // environment's proxy, where it names one.
  void SetProxy(std::optional<std::string> proxy);
  std::optional<std::string> Proxy() const;

  // On the main thread. The task completes there, in a later frame, with the answer whatever its status,
  // or fails with an HttpError. It never blocks.
  Task<HttpResponse> Send(HttpRequest request);

  // From any thread; `done` runs on the thread that drives the transfer (the main thread between frames, or
  // the worker), so it must be short and must not touch the game.
  void SendFromAnyThread(HttpRequest request, std::function<void(HttpOutcome)> done);

  struct Settings;

 private:
  std::string baseAddress;
  std::shared_ptr<Settings> settings;
};

}  // namespace engine
