#pragma once
// Whether an account may sign in: a ban, for a while of the peer's clock, refuses every sign-in and every
// renewal with its details; an account whose deletion was requested is refused until the request is
// withdrawn with the token its refusal carried. Tests seed both through /_peer/users/...
// (account_standing.cpp).

#include "service_peer/router.h"

namespace service_peer {

// Throws the refusal for a banned or deactivating user record ({"id": ...}).
void CheckStanding(Call& call, const Json& user);

// Opens the deletion period of an account, as its deletion page does, and answers the token that withdraws
// it; while the period is open every sign-in and renewal of the account is refused.
std::string RequestDeactivation(Store& store, const std::string& userId);

}  // namespace service_peer
