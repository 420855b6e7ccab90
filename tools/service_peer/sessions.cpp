/*
 * Keeps each session as a JSON record in the store, keyed by its token, so looking up a token is a
 * single read while ending a user's sessions means scanning them all. Expiry is judged on lookup
 * against the time the caller passes; an expired record is refused but not deleted.
 */
#include "service_peer/sessions.h"

#include <nlohmann/json.hpp>

#include "service_peer/store.h"

namespace service_peer {

namespace {
constexpr std::string_view kKind = "game_session";
}

void PutSession(Store& store, std::string_view token, std::string_view userId,
                std::optional<std::int64_t> expiresAtMs) {
  nlohmann::ordered_json session = {{"userId", userId}};
  // The member is left out when there is no expiry, and SessionUser takes its absence to mean that
  // the session never ends.
  if (expiresAtMs) session["expiresAtMs"] = *expiresAtMs;
  store.PutRecord(kKind, token, session.dump());
}

void EndSession(Store& store, std::string_view token) { store.DeleteRecord(kKind, token); }

void EndUserSessions(Store& store, std::string_view userId, std::string_view keep) {
  // The sign-in area keeps its own record of each session, for renewals; both go.
  for (const std::string_view kind : {kKind, std::string_view("user_session")}) {
    // Records returns a list of its own, so deleting rows inside the loop does not disturb the
    // iteration.
    for (const auto& [token, stored] : store.Records(kind)) {
      if (token == keep) continue;
      const nlohmann::ordered_json session = nlohmann::ordered_json::parse(stored, nullptr, false);
      if (session.is_object() && session.value("userId", "") == userId) store.DeleteRecord(kind, token);
    }
  }
}

std::optional<std::string> SessionUser(Store& store, std::string_view token, std::int64_t nowMs) {
  std::optional<std::string> stored = store.Record(kKind, token);
  if (!stored) return std::nullopt;
  const nlohmann::ordered_json session = nlohmann::ordered_json::parse(*stored);
  // The expiry moment itself is already too late: a session with expiresAtMs 1000 is good at 999
  // and refused at 1000.
  if (session.contains("expiresAtMs") && session["expiresAtMs"].get<std::int64_t>() <= nowMs)
    return std::nullopt;
  return session.at("userId").get<std::string>();
}

}  // namespace service_peer
