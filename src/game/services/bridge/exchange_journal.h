// What moves a player's belongings online (a run's report, a grant's claim, a gift code, a purchase, an ad's
// award) is written to the data folder before it is sent and cleared once its answer has been applied, so
// that neither a slow or lost answer nor a killed game pays twice or not at all. A start finishes what the
// journal still holds before the title. Each exchange carries an id that the game service recognises, so a
// second send is answered as the first; and the progress remembers the ids it was paid for, saved with the
// payment itself, so a second answer pays nothing.
#pragma once

#include <string>
#include <system_error>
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
  // What a second send needs that no file in the clear may hold (a gift code): kept in the protected store
  // under the exchange's id while the exchange is outstanding, never in the journal's file.
  std::string secret;
  bool onDisk = false;  // Held in memory alone while the disk refuses it.
};

class ExchangeJournal {
 public:
  // The data folder's own, read at its first use.
  static ExchangeJournal& Instance();
  explicit ExchangeJournal(Path file);
  // A start reads it afresh: the disk is what the last game left.
  void Reload() { Read(); }

  // On disk, whole, before it answers, its secret in the protected store first. False when the disk refused:
  // the exchange must not be sent then, and is forgotten.
  [[nodiscard]] bool Record(PendingExchange exchange);
  // As Record, but what the disk refused is held here and goes to the disk with the next write that
  // succeeds; until then it must not be sent (IsRecorded). For what is owed whatever the disk does: a run's
  // awards, a view that was watched.
  bool Hold(PendingExchange exchange);
  bool IsRecorded(const std::string& id) const;
  // A later stage of one recorded already: a gift's grant once the code was redeemed, say.
  [[nodiscard]] bool Update(const std::string& id, std::string request);
  void Clear(const std::string& id);
  const PendingExchange* Find(const std::string& id) const;
  // The account's, oldest first.
  std::vector<PendingExchange> Outstanding(const std::string& owner) const;
  // The account's oldest exchange of the kind on disk whose request (its JSON text) `matches`, or none: asked
  // for again while
  // it waits for its answer, it goes out once more under its own id, and the service answers it as the first.
  const PendingExchange* Unanswered(const std::string& owner, ExchangeKind kind,
                                    FunctionRef<bool(const std::string& request)> matches) const;
  bool Empty() const { return entries.empty(); }

  // Whether the progress and the wallet were both paid for the exchange already.
  static bool WasApplied(const std::string& id);
  // Pays once: `grant` runs with the saves deferred, unless the progress and the wallet were paid for the
  // exchange, and each of them then remembers it; each is written once, its part of the payment and its
  // mark together, and only then is the entry cleared. Of a file that was paid already the grant changes
  // nothing. False when both had been paid, or when the entry is another account's than the one loaded: it
  // stays for that account.
  bool ApplyOnce(const std::string& id, FunctionRef<void()> grant);

  const Path& File() const { return file; }
  // The last write failed: the disk holds less than this journal, until a write succeeds. The player is told
  // as of any save that could not be written.
  bool IsUnsaved() const { return unsaved; }
  std::error_code UnsavedBecause() const { return unsavedBecause; }
  // Writes again what the disk refused, logging nothing; true when nothing is left unsaved.
  bool RetryUnsaved();
  // The data folder's journal when it exists and is unsaved, without making it: for each frame's look.
  static ExchangeJournal* Unsaved();

 private:
  void Read();
  bool Write();

  Path file;
  std::vector<PendingExchange> entries;
  bool unsaved = false;
  std::error_code unsavedBecause;
};

}  // namespace game
