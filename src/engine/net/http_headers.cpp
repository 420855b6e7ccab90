// Addresses and headers: how the client reads an address against its base, how it spells and compares
// header names, and the value types of headers and connect redirects.
#include <arpa/inet.h>
#include <curl/curl.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <vector>

#include "engine/core/strings.h"
#include "engine/net/http.h"
#include "engine/net/http_internal.h"

namespace engine {
namespace net {
namespace {

// The two ports stand in only when the port text that curl hands back does not read as a number;
// curl itself supplies the default port in the ordinary case.
constexpr int kHttpsPort = 443;
constexpr int kHttpPort = 80;

// HttpHeaders::Find and Values compare names exactly, so a name missing here keeps the server's
// case and a lookup in another case misses it.
constexpr std::array kWellKnownHeaders = {
    "Accept-Ranges",
    "Age",
    "Allow",
    "Cache-Control",
    "Connection",
    "Content-Disposition",
    "Content-Encoding",
    "Content-Language",
    "Content-Length",
    "Content-Location",
    "Content-Range",
    "Content-Type",
    "Date",
    "ETag",
    "Expires",
    "Last-Modified",
    "Location",
    "Pragma",
    "Retry-After",
    "Server",
    "Set-Cookie",
    "Transfer-Encoding",
    "Vary",
    "WWW-Authenticate",
};

}  // namespace

// TakeHeader passes each received name through here before storing it. A server's "location"
// becomes "Location", which is the spelling FollowRedirect asks Find for.
std::string WellKnownSpelling(std::string_view name) {
  for (const char* known : kWellKnownHeaders) {
    if (name.size() == std::strlen(known) &&
        std::ranges::equal(name, std::string_view(known), [](char a, char b) {
          // The cast matters because std::tolower is undefined for negative values, which a plain
          // char holds for bytes above 0x7F where char is signed.
          return std::tolower(uint8_t(a)) == std::tolower(uint8_t(b));
        })) {
      return known;
    }
  }
  return std::string(name);
}

bool SameAscii(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::ranges::equal(a, b, [](char x, char y) {
           return std::tolower(uint8_t(x)) == std::tolower(uint8_t(y));
         });
}

bool SameHost(std::string_view a, std::string_view b) {
  // One dot only: "example.com." equals "example.com", while "example.com.." does not.
  if (a.ends_with('.')) a.remove_suffix(1);
  if (b.ends_with('.')) b.remove_suffix(1);
  return SameAscii(a, b);
}

// The front loses spaces and tabs, the back any white space, so the CR LF that ends a header line
// goes too. TakeHeader relies on this: the bare "\r\n" after the headers trims to nothing and
// marks their end.
std::string_view TrimBlanks(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && std::isspace(uint8_t(text.back()))) text.remove_suffix(1);
  return text;
}

bool IsIpLiteral(std::string_view host) {
  // inet_pton takes no brackets and needs a terminated string, hence the stripping and the copy. A
  // lone bracket is left in place and fails to parse.
  const std::string text(host.starts_with('[') && host.ends_with(']') ? host.substr(1, host.size() - 2)
                                                                      : host);
  std::array<uint8_t, 16> address{};
  return inet_pton(AF_INET, text.c_str(), address.data()) == 1 ||
         inet_pton(AF_INET6, text.c_str(), address.data()) == 1;
}

namespace {

// The address's bytes, 4 for IPv4 and 16 for IPv6, or none for a name.
std::vector<uint8_t> AddressBytes(std::string_view host) {
  const std::string text(host.starts_with('[') && host.ends_with(']') ? host.substr(1, host.size() - 2)
                                                                      : host);
  std::array<uint8_t, 16> bytes{};
  // An IPv4 address fills just the first four bytes of the buffer, and the length of the result
  // then tells callers the family.
  if (inet_pton(AF_INET, text.c_str(), bytes.data()) == 1) return {bytes.begin(), bytes.begin() + 4};
  if (inet_pton(AF_INET6, text.c_str(), bytes.data()) == 1) return {bytes.begin(), bytes.end()};
  return {};
}

bool IsLoopback(std::string_view host) {
  if (host.ends_with('.')) host.remove_suffix(1);
  // ".localhost" has ten characters, so the size test asks for at least one more before it:
  // "a.localhost" passes.
  if (SameAscii(host, "localhost") ||
      (host.size() > 10 && SameAscii(host.substr(host.size() - 10), ".localhost"))) {
    return true;
  }
  const std::vector<uint8_t> bytes = AddressBytes(host);
  if (bytes.size() == 4) return bytes[0] == 127;
  if (bytes.size() != 16) return false;
  // ::1, or an IPv4 loopback address written as IPv6.
  const bool mapped = std::all_of(bytes.begin(), bytes.begin() + 10, [](uint8_t b) { return b == 0; }) &&
                      bytes[10] == 0xff && bytes[11] == 0xff;
  return mapped ? bytes[12] == 127
                : std::all_of(bytes.begin(), bytes.end() - 1, [](uint8_t b) { return b == 0; }) &&
                      bytes.back() == 1;
}

// One entry of a no_proxy list: "*", a name that also covers the names below it (with or without a leading
// dot), an address, or a range of addresses with its prefix length.
bool NoProxyEntryCovers(std::string_view entry, std::string_view host) {
  if (entry == "*") return true;
  if (const size_t slash = entry.find('/'); slash != entry.npos) {
    const std::vector<uint8_t> range = AddressBytes(entry.substr(0, slash));
    const std::vector<uint8_t> address = AddressBytes(host);
    int bits = -1;
    const std::string_view length = entry.substr(slash + 1);
    std::from_chars(length.data(), length.data() + length.size(), bits);
    // A name on either side gives no bytes, and an IPv4 range has another length than an IPv6
    // address. Past this test both arrays are equally long and every bit index lies inside them.
    if (range.empty() || range.size() != address.size() || bits < 0 || bits > int(range.size() * 8)) {
      return false;
    }
    for (int bit = 0; bit < bits; ++bit) {
      const uint8_t mask = uint8_t(0x80 >> (bit % 8));
      if ((range[bit / 8] & mask) != (address[bit / 8] & mask)) return false;
    }
    return true;
  }
  if (entry.starts_with('.')) entry.remove_prefix(1);
  if (host.ends_with('.')) host.remove_suffix(1);
  if (SameHost(entry, host)) return true;
  // The character before the suffix must be a dot: "example.com" covers "api.example.com" but not
  // "badexample.com". Addresses are kept out, or the entry "0.1" would cover 10.0.0.1.
  return AddressBytes(host).empty() && host.size() > entry.size() &&
         host[host.size() - entry.size() - 1] == '.' &&
         SameAscii(host.substr(host.size() - entry.size()), entry);
}

}  // namespace

bool GoesRoundProxy(std::string_view host, std::string_view noProxy) {
  // Comes before the list, so loopback goes round the proxy even when the list is empty.
  if (IsLoopback(host)) return true;
  while (!noProxy.empty()) {
    const size_t end = std::min(noProxy.find(','), noProxy.size());
    const std::string_view entry = TrimBlanks(noProxy.substr(0, end));
    if (!entry.empty() && NoProxyEntryCovers(entry, host)) return true;
    // The last entry has no comma, so end + 1 would run past the text; the cap leaves an empty
    // view and ends the loop.
    noProxy.remove_prefix(std::min(end + 1, noProxy.size()));
  }
  return false;
}

// ConnectToList puts the result between colons, where a bare "::1" could not be told from the
// separators.
std::string Bracketed(std::string_view address) {
  if (address.find(':') != address.npos && !address.starts_with('[')) return fmt::format("[{}]", address);
  return std::string(address);
}

namespace {

bool Get(CURLU* url, CURLUPart part, std::string& into, unsigned flags = 0) {
  char* text = nullptr;
  // On failure `into` stays as it was, so TextOf then returns an empty string.
  if (curl_url_get(url, part, &text, flags) != CURLUE_OK) return false;
  into = text;
  curl_free(text);
  return true;
}

// Such as "Time/UtcNow" or "/echo?x=1": neither a scheme nor a host of its own.
bool IsPathAlone(std::string_view url) {
  const size_t colon = url.find(':');
  const size_t pathEnd = url.find_first_of("/?#");
  return !url.starts_with("//") && (colon == url.npos || (pathEnd != url.npos && pathEnd < colon));
}

}  // namespace

std::optional<UrlParts> ResolveUrl(const UrlParts* base, const std::string& url) {
  // The copy only reads the base, which many threads share.
  const std::shared_ptr<CURLU> parsed(base ? curl_url_dup(base->parsed.get()) : curl_url(), curl_url_cleanup);
  // Setting an address on a copy of the base resolves it against the base; on an empty handle a
  // relative one fails for want of a scheme.
  if (!parsed || curl_url_set(parsed.get(), CURLUPART_URL, url.c_str(), 0) != CURLUE_OK) return {};
  // A path alone cannot change scheme, host or port, so they are taken from the base without
  // asking curl.
  if (base && IsPathAlone(url)) return UrlParts{base->scheme, base->host, base->port, parsed};
  UrlParts parts{.parsed = parsed};
  std::string port;
  if (!Get(parsed.get(), CURLUPART_SCHEME, parts.scheme) || !Get(parsed.get(), CURLUPART_HOST, parts.host) ||
      !Get(parsed.get(), CURLUPART_PORT, port, CURLU_DEFAULT_PORT)) {
    return {};
  }
  if (parts.scheme != "http" && parts.scheme != "https") return {};
  parts.port = ParseInt(port).value_or(parts.scheme == "https" ? kHttpsPort : kHttpPort);
  return parts;
}

// The text alone is the key, so one instance must serve one base. Parsing happens outside the
// lock: two threads may both parse a new address, and emplace keeps the first result. Failures are
// not kept.
std::optional<UrlParts> ResolvedUrls::Resolve(const UrlParts* base, const std::string& url) {
  {
    const std::scoped_lock locked(lock);
    if (const auto found = kept.find(url); found != kept.end()) return found->second;
  }
  std::optional<UrlParts> parts = ResolveUrl(base, url);
  if (!parts) return parts;
  const std::scoped_lock locked(lock);
  // Parts already handed out survive the clearing, since each copy shares ownership of its curl
  // handle.
  if (kept.size() >= kMostKept) kept.clear();
  kept.emplace(url, *parts);
  return parts;
}

std::string TextOf(const UrlParts& url) {
  std::string text;
  if (url.parsed) Get(url.parsed.get(), CURLUPART_URL, text);
  return text;
}

std::string HeaderLine(const std::string& name, const std::string& value) {
  // "X-Note" with no value becomes "X-Note;", curl's form for sending an empty header, while
  // "Accept:" tells curl to leave its own out.
  if (!value.empty()) return name + ": " + value;
  const bool removes = name == "Expect" || name == "Content-Type" || name == "Accept";
  return removes ? name + ":" : name + ";";
}

void AddJoined(HeaderLineList& lines, const HttpHeaders::Entry& header) {
  const auto same =
      std::ranges::find_if(lines, [&](const auto& line) { return SameAscii(line.first, header.name); });
  // The first spelling and position win: "Accept: a" and then "accept: b" give "Accept: a, b".
  if (same == lines.end()) {
    lines.emplace_back(header.name, header.value);
  } else {
    same->second += ", " + header.value;
  }
}

DefaultLines::DefaultLines(const HttpHeaders& defaults) {
  // Joining must be finished before the list is built, because curl copies each line as it is
  // appended.
  for (const HttpHeaders::Entry& header : defaults.Entries()) AddJoined(merged, header);
  for (const auto& [name, value] : merged) list = curl_slist_append(list, HeaderLine(name, value).c_str());
}

}  // namespace net

using net::SameAscii;

void HttpHeaders::Add(std::string name, std::string value) {
  entries.push_back({std::move(name), std::move(value)});
}

// Drops every entry of the name, whatever its case, and puts the new one at the end.
void HttpHeaders::Set(std::string_view name, std::string value) {
  Remove(name);
  Add(std::string(name), std::move(value));
}

void HttpHeaders::Remove(std::string_view name) {
  std::erase_if(entries, [&](const Entry& entry) { return SameAscii(entry.name, name); });
}

// Returns the first exact match. The pointer leads into the entries, so it holds only until they
// change.
const std::string* HttpHeaders::Find(std::string_view name) const {
  const auto found = std::ranges::find(entries, name, &Entry::name);
  return found == entries.end() ? nullptr : &found->value;
}

std::vector<std::string> HttpHeaders::Values(std::string_view name) const {
  std::vector<std::string> values;
  for (const Entry& entry : entries) {
    if (entry.name == name) values.push_back(entry.value);
  }
  return values;
}

bool IsSafeHeader(std::string_view name, std::string_view value) {
  const auto breaks = [](char c) { return c == '\r' || c == '\n' || c == '\0'; };
  // The cast keeps bytes above 0x7F from turning negative and being taken for control characters.
  const auto unfit = [&](char c) {
    return breaks(c) || c == ':' || c == ' ' || c == '\t' || uint8_t(c) < 0x20;
  };
  // An empty value passes, which lets Prepare test a name by itself before logging it.
  return !name.empty() && std::ranges::none_of(name, unfit) && std::ranges::none_of(value, breaks);
}

// Reads "host:port:toHost:toPort". "api.test:443:[::1]:8443" sends api.test on port 443 to ::1 on
// port 8443.
std::optional<ConnectRedirect> ParseConnectRedirect(std::string_view text) {
  // An address of IPv6 stands in brackets, so its colons are no separators.
  std::vector<std::string> fields;
  std::string field;
  bool bracketed = false;
  for (const char c : text) {
    if (c == '[') bracketed = true;
    if (c == ']') bracketed = false;
    if (c == ':' && !bracketed) {
      fields.push_back(std::exchange(field, {}));
    } else {
      field += c;
    }
  }
  fields.push_back(field);
  // An empty toHost is allowed: ConnectTarget then keeps the target's own host.
  if (fields.size() != 4 || fields[0].empty()) return std::nullopt;
  const auto port = [](const std::string& value) -> std::optional<int> {
    // An empty port becomes 0, which ConnectTarget reads as any port on the left and an unchanged
    // one on the right. A written "0" is refused.
    if (value.empty()) return 0;
    const std::optional<int> number = ParseInt(value);
    return number && *number > 0 && *number < 65536 ? number : std::nullopt;
  };
  const std::optional<int> from = port(fields[1]);
  const std::optional<int> to = port(fields[3]);
  if (!from || !to) return std::nullopt;
  std::string toHost = fields[2];
  // Stored bare; Bracketed puts the brackets back when the connect line is made.
  if (toHost.starts_with('[') && toHost.ends_with(']')) toHost = toHost.substr(1, toHost.size() - 2);
  return ConnectRedirect{.host = fields[0], .port = *from, .toHost = toHost, .toPort = *to};
}

}  // namespace engine
