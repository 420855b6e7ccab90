/*
 * Matches a request against the registered routes in the order they were added and turns whatever
 * the chosen handler returns or throws into a Reply. The same object holds the seeders, one per
 * kind, and runs a batch of seeded records through one of them inside a store transaction. Add and
 * Seeds change these tables without a lock, so registration has to be over before requests are
 * dispatched from several threads.
 */
#include "service_peer/router.h"

#include <fmt/format.h>
#include <strings.h>

#include "service_peer/peer.h"
#include "service_peer/store.h"

namespace service_peer {
namespace {

// Lengths are compared first because a string_view need not end in a NUL; strncasecmp then stays
// inside both texts. The first match in arrival order wins.
std::optional<std::string> Find(const std::vector<std::pair<std::string, std::string>>& pairs,
                                std::string_view name, bool ignoreCase) {
  for (const auto& [key, value] : pairs) {
    bool same = key.size() == name.size() &&
                (ignoreCase ? strncasecmp(key.data(), name.data(), name.size()) == 0 : key == name);
    if (same) return value;
  }
  return std::nullopt;
}

}  // namespace

std::optional<std::string> Call::Header(std::string_view name) const { return Find(headers, name, true); }

std::optional<std::string> Call::Param(std::string_view name) const { return Find(query, name, false); }

std::optional<std::string> Call::BearerToken() const {
  // The scheme is compared without regard to case, so "bearer abc" gives "abc". A header that is
  // no longer than the scheme itself gives nothing, so a returned token has at least one
  // character.
  std::optional<std::string> authorization = Header("Authorization");
  constexpr std::string_view kScheme = "Bearer ";
  if (!authorization || authorization->size() <= kScheme.size() ||
      strncasecmp(authorization->data(), kScheme.data(), kScheme.size()) != 0)
    return std::nullopt;
  return authorization->substr(kScheme.size());
}

Json Call::BodyJson() const {
  // Parsing without exceptions yields a discarded value on bad input, which lets the caller get
  // this fixed message instead of the parser's own.
  Json json = Json::parse(body, nullptr, /*allow_exceptions=*/false);
  if (json.is_discarded()) throw ServiceError(400, kInvalidInput, "the body is not JSON");
  return json;
}

Reply JsonReply(const Json& body, int status) { return {.status = status, .body = body.dump()}; }

Reply TextReply(std::string body, int status) {
  return {.status = status, .body = std::move(body), .contentType = "text/plain; charset=utf-8"};
}

Reply ErrorReply(int status, int code, std::string_view message,
                 const std::map<std::string, std::string>& details) {
  Json body = {{"error", code}, {"msg", message}};
  if (!details.empty()) body["errordetails"] = details;
  return JsonReply(body, status);
}

void Router::Add(std::string method, std::string_view pattern, Handler handler) {
  // The pattern is compiled once, here, so a malformed one throws std::regex_error at registration
  // and not during a request.
  routes.push_back({std::move(method), std::regex(pattern.begin(), pattern.end()), std::move(handler)});
}

// Registering a kind a second time replaces its earlier seeder.
void Router::Seeds(std::string kind, Seeder seeder) { seeders[std::move(kind)] = std::move(seeder); }

Reply Router::Dispatch(Call& call) const {
  bool pathKnown = false;
  for (const Route& route : routes) {
    std::smatch match;
    if (!std::regex_match(call.path, match, route.pattern)) continue;
    // Remembered so that a path known only under other methods ends as 405 and not 404. The search
    // goes on, since a later route may have the same path with the right method.
    pathKnown = true;
    if (route.method != call.method) continue;
    call.captures.clear();
    // Group 0 is the whole path, so captures[0] is the pattern's first group. An optional group
    // that took no part adds an empty string, which keeps the later indexes in place.
    for (size_t i = 1; i < match.size(); ++i) call.captures.push_back(match[i].str());
    try {
      // ServiceError and Json::exception both derive from std::exception, so their handlers must
      // stay ahead of the general one, or every refusal would turn into a 500.
      return route.handler(call);
    } catch (const ServiceError& error) {
      return ErrorReply(error.status, error.code, error.what(), error.details);
    } catch (const Json::exception& error) {
      // A member of the wrong type or missing: the caller sent something the service cannot read.
      return ErrorReply(400, kInvalidInput, error.what());
    } catch (const std::exception& error) {
      return ErrorReply(500, kInternalError, error.what());
    }
  }
  if (pathKnown) return ErrorReply(405, kInvalidInput, fmt::format("{} is not allowed here", call.method));
  return ErrorReply(404, kNotFound, fmt::format("no endpoint at {}", call.path));
}

void Router::Seed(Store& store, std::string_view kind, const Json& records) const {
  auto seeder = seeders.find(kind);
  if (seeder == seeders.end())
    throw std::invalid_argument(fmt::format("no records of the kind \"{}\"", kind));
  if (!records.is_array() && !records.is_object())
    throw std::invalid_argument("seeded records are an object or an array of objects");
  // All or none: a refused record leaves the state as it was.
  store.Transaction([&] {
    // A lone object is wrapped into a one-element array so that both shapes share the loop; an
    // empty array seeds nothing.
    for (const Json& record : records.is_array() ? records : Json::array({records})) {
      if (!record.is_object()) throw std::invalid_argument("a seeded record is an object");
      try {
        seeder->second(store, record);
      } catch (const Json::exception& error) {
        // Translated so that a badly typed member is reported like any other refused record;
        // leaving the callback by exception also rolls the batch back.
        throw std::invalid_argument(error.what());
      }
    }
  });
}

std::vector<std::string> Router::SeedKinds() const {
  std::vector<std::string> kinds;
  for (const auto& [kind, seeder] : seeders) kinds.push_back(kind);
  return kinds;
}

}  // namespace service_peer
