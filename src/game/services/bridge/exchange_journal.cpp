#include "game/services/bridge/exchange_journal.h"

#include <algorithm>
#include <filesystem>
#include <nlohmann/json.hpp>

#include "engine/core/application.h"
#include "engine/core/protected_store.h"
#include "engine/reflect/outside_json.h"
#include "game/storage/payment_writes.h"
#include "game/storage/records/iap_user_data.h"
#include "game/storage/records/save_data.h"
#include "game/storage/user_data_manager.h"

namespace game {
namespace {

constexpr const char* kFileName = "exchanges.json";
// The progress remembers this many exchanges: far more than can be outstanding at once.
constexpr size_t kRememberedExchanges = 512;

std::string SecretKey(const std::string& id) { return "ExchangeSecret#" + id; }

// A journal of an earlier version held a redemption's gift code in its request: the code moves to the
// protected store, and the request keeps the rest.
bool MoveCodeToSecret(PendingExchange& exchange) {
  if (exchange.kind != ExchangeKind::GiftCode) return false;
  nlohmann::json request = engine::ParseOutsideJson(exchange.request);
  if (!request.is_object() || !request.contains("code") || !request["code"].is_string()) return false;
  exchange.secret = request["code"].get<std::string>();
  request.erase("code");
  exchange.request = request.dump();
  return true;
}

bool Holds(const std::vector<std::string>& applied, const std::string& id) {
  return std::ranges::find(applied, id) != applied.end();
}

void Remember(std::vector<std::string>& applied, const std::string& id) {
  if (Holds(applied, id)) return;
  applied.push_back(id);
  if (applied.size() > kRememberedExchanges)
    applied.erase(applied.begin(), applied.end() - kRememberedExchanges);
}

std::unique_ptr<ExchangeJournal>& TheJournal() {
  static std::unique_ptr<ExchangeJournal> journal;
  return journal;
}

}  // namespace

ExchangeJournal& ExchangeJournal::Instance() {
  // A test points the program at another data folder; the journal follows it.
  std::unique_ptr<ExchangeJournal>& journal = TheJournal();
  const Path file = Application::Config().dataDir / kFileName;
  if (!journal || journal->file != file) journal = std::make_unique<ExchangeJournal>(file);
  return *journal;
}

ExchangeJournal* ExchangeJournal::Unsaved() {
  ExchangeJournal* journal = TheJournal().get();
  return journal && journal->unsaved ? journal : nullptr;
}

ExchangeJournal::ExchangeJournal(Path file) : file(std::move(file)) { Read(); }

void ExchangeJournal::Read() {
  // What the disk refused is newer than the disk, which would lose it.
  if (unsaved && !RetryUnsaved()) return;
  entries.clear();
  const std::optional<std::string> text = ReadOwnTextFile(file);
  if (!text) return;
  ProtectedStore& secrets = ProtectedStore::Main();
  secrets.Reload();  // another run of the game may have written it since
  // The journal is written without the codes only once the store holds every one of them.
  bool codesInTheClear = false, codesKept = true;
  try {
    const nlohmann::json journal = engine::ReadOutsideJson(*text);
    for (const nlohmann::json& entry : journal.at("exchanges")) {
      PendingExchange exchange;
      exchange.id = entry.at("id").get<std::string>();
      exchange.owner = entry.value("owner", "");
      exchange.request = entry.value("request", "{}");
      // Each kind's finishing reads its request as an object; one that is not would stop every later start.
      if (!engine::ParseOutsideJson(exchange.request).is_object())
        throw std::invalid_argument("an exchange whose request does not read");
      const std::optional<ExchangeKind> kind = ParseEnum<ExchangeKind>(entry.at("kind").get<std::string>());
      if (!kind) throw std::invalid_argument("an exchange of an unknown kind");
      exchange.kind = *kind;
      exchange.secret = secrets.Get(SecretKey(exchange.id)).value_or("");
      if (MoveCodeToSecret(exchange)) {
        codesInTheClear = true;
        codesKept = secrets.Set(SecretKey(exchange.id), exchange.secret) && codesKept;
      }
      exchange.onDisk = true;
      entries.push_back(std::move(exchange));
    }
    if (codesInTheClear && codesKept) (void)Write();
  } catch (const std::exception& error) {
    // It is written whole, so only a hand could have damaged it; what it held cannot be finished here. It is
    // moved aside rather than written over by the next exchange, so that what it owed can still be looked up.
    entries.clear();
    Path aside = Path(file) += ".unreadable";
    for (int number = 2; std::filesystem::exists(aside); ++number)
      aside = Path(file) += fmt::format(".unreadable-{}", number);
    std::error_code moved;
    std::filesystem::rename(file, aside, moved);
    // It is the player's as the journal is, whichever version wrote it.
    if (!moved)
      std::filesystem::permissions(
          aside, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write, moved);
    if (moved) {
      LogError(
          "The journal of online exchanges does not read ({}) nor can it be kept aside ({}); it starts empty",
          error.what(), moved.message());
    } else {
      LogError("The journal of online exchanges does not read ({}); it is kept as {} and starts empty",
               error.what(), aside.filename().string());
    }
  }
}

bool ExchangeJournal::Write() {
  nlohmann::json list = nlohmann::json::array();
  for (const PendingExchange& exchange : entries) {
    list.push_back({{"id", exchange.id},
                    {"kind", EnumText(exchange.kind)},
                    {"owner", exchange.owner},
                    {"request", exchange.request}});
  }
  PaymentWrites::Before(kFileName);
  if (const std::error_code error =
          WriteFileAtomically(file, nlohmann::json{{"exchanges", list}}.dump(1), FileAccess::OwnerOnly)) {
    // Told once, and then again only once it has been written.
    if (!std::exchange(unsaved, true))
      LogError("The journal of online exchanges cannot be written: {}", error.message());
    unsavedBecause = error;
    return false;
  }
  unsaved = false;
  for (PendingExchange& exchange : entries) exchange.onDisk = true;
  return true;
}

bool ExchangeJournal::Hold(PendingExchange exchange) {
  if (exchange.id.empty()) return false;
  // The journal's entry would be of no use without its secret: both are kept, or neither.
  if (!exchange.secret.empty() && !ProtectedStore::Main().Set(SecretKey(exchange.id), exchange.secret))
    return false;
  exchange.onDisk = false;
  std::erase_if(entries, [&](const PendingExchange& each) { return each.id == exchange.id; });
  entries.push_back(std::move(exchange));
  return Write();
}

bool ExchangeJournal::Record(PendingExchange exchange) {
  const std::string id = exchange.id;
  if (Hold(std::move(exchange))) return true;
  // Nothing of it went out, and nothing is owed: the disk is as it was before.
  std::erase_if(entries, [&](const PendingExchange& each) { return each.id == id; });
  ProtectedStore::Main().Remove(SecretKey(id));
  return false;
}

bool ExchangeJournal::IsRecorded(const std::string& id) const {
  const PendingExchange* exchange = Find(id);
  return exchange && exchange->onDisk;
}

bool ExchangeJournal::RetryUnsaved() { return !unsaved || Write(); }

bool ExchangeJournal::Update(const std::string& id, std::string request) {
  for (PendingExchange& exchange : entries) {
    if (exchange.id != id) continue;
    exchange.request = std::move(request);
    return Write();
  }
  return false;
}

void ExchangeJournal::Clear(const std::string& id) {
  const auto found = std::ranges::find(entries, id, &PendingExchange::id);
  if (found == entries.end()) return;
  const bool secret = !found->secret.empty();
  entries.erase(found);
  // The secret goes once the journal no longer names it: a kill in between leaves a key that nothing reads.
  if (Write() && secret) ProtectedStore::Main().Remove(SecretKey(id));
}

const PendingExchange* ExchangeJournal::Find(const std::string& id) const {
  const auto found = std::ranges::find(entries, id, &PendingExchange::id);
  return found == entries.end() ? nullptr : &*found;
}

std::vector<PendingExchange> ExchangeJournal::Outstanding(const std::string& owner) const {
  std::vector<PendingExchange> found;
  for (const PendingExchange& exchange : entries)
    if (exchange.owner == owner) found.push_back(exchange);
  return found;
}

const PendingExchange* ExchangeJournal::Unanswered(
    const std::string& owner, ExchangeKind kind,
    FunctionRef<bool(const std::string& request)> matches) const {
  for (const PendingExchange& exchange : entries) {
    if (exchange.owner == owner && exchange.kind == kind && exchange.onDisk && matches(exchange.request))
      return &exchange;
  }
  return nullptr;
}

bool ExchangeJournal::WasApplied(const std::string& id) {
  if (id.empty() || !UserDataManager::IsAccountLoaded()) return false;
  return Holds(UserDataManager::UserData().appliedExchanges, id) &&
         Holds(UserDataManager::IAP().appliedExchanges, id);
}

bool ExchangeJournal::ApplyOnce(const std::string& id, FunctionRef<void()> grant) {
  // An answer that comes after its player signed out and another signed in is not the new player's: the
  // entry waits for its own account's next sign-in, which sends it again.
  if (const PendingExchange* exchange = Find(id);
      exchange && !exchange->owner.empty() &&
      exchange->owner != std::to_string(UserDataManager::AccountId())) {
    LogWarning("Exchange {} belongs to another account than the one signed in; it waits for that one", id);
    return false;
  }
  // While the player is still asked which set to play on, neither set is loaded: paid now, the payment
  // would go into whichever is kept without its mark being known, and every send again while the question
  // is up would pay it once more. The entry waits for the set that the player chooses.
  if (!UserDataManager::IsAccountLoaded()) {
    LogInfo("Exchange {} waits until the player's set is loaded", id);
    return false;
  }
  const PaymentWrites::Paying paying(id);
  SaveData& progress = UserDataManager::UserData();
  IapUserData& wallet = UserDataManager::IAP();
  const bool progressPaid = Holds(progress.appliedExchanges, id);
  const bool walletPaid = Holds(wallet.appliedExchanges, id);
  if (progressPaid && walletPaid) {
    // Paid in this game, but the disk may not hold the payment yet: cleared now, the entry would leave a
    // game killed before the next save that succeeds with neither the payment nor anything owing it.
    if (UserDataManager::SaveUserData() && UserDataManager::SaveIAP()) Clear(id);
    return false;
  }
  // The progress and the wallet are two files, each written whole with its own mark. A game that ended
  // between the two writes was paid in one of them: this pays the other alone, the paid one as it stands.
  std::optional<SaveData> paidProgress = progressPaid ? std::optional(progress) : std::nullopt;
  std::optional<IapUserData> paidWallet = walletPaid ? std::optional(wallet) : std::nullopt;
  {
    // What the grant changes stays in memory until both marks are set.
    const UserDataManager::DeferredSaves deferred;
    grant();
  }
  if (paidProgress) progress = std::move(*paidProgress);
  if (paidWallet) wallet = std::move(*paidWallet);
  Remember(progress.appliedExchanges, id);
  Remember(wallet.appliedExchanges, id);
  // Each of the two holds its mark and its part of the payment together.
  const bool progressSaved = UserDataManager::SaveUserData();
  const bool walletSaved = UserDataManager::SaveIAP();
  // Unsaved, the entry stays: the next start sends it again, and what the disk holds was not paid.
  if (!progressSaved || !walletSaved) {
    LogWarning("The payment of exchange {} is not on the disk yet", id);
    return true;
  }
  // Not a secret: the soak matches these lines against what the service booked. Said once the payment is
  // on the disk, since a game killed before that is paid again at its next start.
  LogInfo("Exchange {} paid", id);
  Clear(id);
  return true;
}

}  // namespace game
