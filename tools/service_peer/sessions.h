#pragma once
// The signed-in sessions that every service area of the peer accepts: a bearer token names a user until it
// expires by the peer's clock. The game area seeds them ("game_session"); the area that signs players in
// puts its sessions here too, so that a token it hands out is good for every other endpoint.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace service_peer {

class Store;

// `expiresAtMs` in Unix milliseconds; none: it never expires.
void PutSession(Store& store, std::string_view token, std::string_view userId,
                std::optional<std::int64_t> expiresAtMs);
void EndSession(Store& store, std::string_view token);
// Ends every session of the user but the one named `keep`, as a service does when the password changes.
void EndUserSessions(Store& store, std::string_view userId, std::string_view keep = {});
// The user of a token that has not expired at `nowMs`.
std::optional<std::string> SessionUser(Store& store, std::string_view token, std::int64_t nowMs);

}  // namespace service_peer
