// What moves a player's belongings online (a run's report, a grant's claim, a gift code, a purchase, an ad's
// award) is written to the data folder before it is sent and cleared once its answer has been applied, so
// that neither a slow or lost answer nor a killed game pays twice or not at all. A start finishes what the
// journal still holds before the title. Each exchange carries an id that the game service recognises, so a
// second send is answered as the first; and the progress remembers the ids it was paid for, saved with the
// payment itself, so a second answer pays nothing.
#pragma once

#include <string>
#include <vector>

#include "engine/core/files.h"
#include "engine/core/function_ref.h"
#include "game/prelude.h"

namespace game {

ENGINE_ENUM(ExchangeKind, RunEnd, GrantClaim, GiftCode, Purchase, AdAward);

struct PendingExchange {
  std::string id;  // Sent with the request; also the grant's id for a claim.
  ExchangeKind kind = ExchangeKind::RunEnd;
  std::string owner;    // The signed-in account; one device's journal may hold several.
  std::string request;  // JSON: what a second send needs.
};

class ExchangeJournal {
 public:
  // The data folder's own, read at its first use.
  static ExchangeJournal& Instance();
  explicit ExchangeJournal(Path file);
  // A start reads it afresh: the disk is what the last game left.
  void Reload() { Read(); }

  // On disk, whole, before it answers. False when the disk refused: the exchange must not be sent then.
  [[nodiscard]] bool Record(PendingExchange exchange);
  // A later stage of one recorded already: a gift's grant once the code was redeemed, say.
  [[nodiscard]] bool Update(const std::string& id, std::string request);
  void Clear(const std::string& id);
  const PendingExchange* Find(const std::string& id) const;
  // The account's, oldest first.
  std::vector<PendingExchange> Outstanding(const std::string& owner) const;
  bool Empty() const { return entries.empty(); }

  // Whether the progress was paid for the exchange already.
  static bool WasApplied(const std::string& id);
  // Pays once: `grant` runs unless the progress was paid for the exchange, which it then remembers; the
  // progress and the wallet are saved, and only then is the entry cleared. False when it had been paid.
  bool ApplyOnce(const std::string& id, FunctionRef<void()> grant);

  const Path& File() const { return file; }

 private:
  void Read();
  bool Write();

  Path file;
  std::vector<PendingExchange> entries;
};

}  // namespace game
