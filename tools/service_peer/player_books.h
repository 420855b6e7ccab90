#pragma once
// The game area's books of what a player holds on the service, for the areas that hand rewards out: a mail's
// claimed attachments and a redeemed gift code reach the player's balance there at once, so that the
// player's status never takes back what a grant gave.

#include <string>

namespace service_peer {

class Store;

// Adds the attachments of a grant's payload (a JSON list of {"id", "count", "extra"}, "extra" a text or an
// object) to the user's balances. Call it inside the transaction that makes the grant.
void BookGrant(Store& store, const std::string& userId, const std::string& payload);

}  // namespace service_peer
