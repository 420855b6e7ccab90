#pragma once

#include <memory>
#include <vector>

#include "game/data/records/game_property_item.h"
#include "game/services/result.h"

namespace game {

struct GameFilePath;
struct MailInfo;

struct PurchaseResult {
  int iapItemId = 0;
  int iapItemCount = 0;
  std::vector<GamePropertyItem> gainItems;
  std::vector<GamePayableItem> costItems;
};

struct GameEndReport {
  bool isWin = false;
  int levelId = 0;
  float exp = 0;
  int difficultyLevel = 1;  // Its place in the list of difficulties, from 1.
  float totalSeconds = 0;
  // The run's own id: the service answers a second report of the same run as it answered the first.
  std::string runId;
};

struct GameEndResult {
  std::vector<GamePropertyItem> awards;
  // Granted already, by an earlier answer to the same report: the awards are only to be shown.
  bool alreadyPaid = false;
};

// The game's only view of an online platform. Whatever is beyond the first eight operations has an offline
// answer here, so that the game is whole without any service; a real bridge overrides them.
class IPlatformAPI {
 public:
  // The screens that only a service can fill.
  enum class Page {
    Account,
    AgeRating,
    Announcements,
    ChangeLog,
    CustomerService,
    ExchangeCode,
    LogOff,
    Mails,
    Privacy,
    RealName
  };

  static std::unique_ptr<IPlatformAPI> Create();
  virtual ~IPlatformAPI() = default;

  // From these three, false means that the game cannot go on.
  virtual Task<bool> Init() = 0;
  virtual Task<bool> Login() = 0;
  virtual Task<bool> OnLateInit() = 0;
  virtual void Update() = 0;
  virtual void OnUnloadScene() = 0;
  // The application quits.
  virtual void OnGameEnd() = 0;
  virtual bool RequireRealName() const = 0;
  virtual bool EnableAd() const = 0;

  // False when the game must not go on: the configuration's fetch failed and the player gave up on it, or an
  // update is required.
  virtual Task<bool> CheckRemoteConfig() { co_return true; }
  virtual Task<Result<GameEndResult, Failure<VerifyErrorCode>>> OnGameEndAsync(GameEndReport) {
    co_return GameEndResult{};
  }
  virtual void ShowOverlayAccountButton(bool) {}
  virtual void Logout() {}

  virtual bool HasCloudSave() const { return false; }
  // Sends the mirrored save files now, or clears them on the service.
  virtual void UploadSave(bool /*clear*/) {}
  // Developer calls to the game service, not awaited; false when no service is connected.
  virtual bool ServerDebugFunction1() { return false; }
  virtual bool CheckGeneralNotify(const std::string& /*notifyId*/) { return false; }
  // Throws when it fails.
  virtual Task<> DownloadSaveToMemoryFS() { co_return; }
  // Every write of a save file that a platform mirrors comes here; offline it is only the local write.
  virtual bool TryWriteKVSaveBytes(const GameFilePath& path, const std::string& key,
                                   std::span<const uint8_t> bytes);

  // No menu shows an entry for a page that is not offered.
  virtual bool OffersPage(Page) const { return false; }
  virtual void OpenPage(Page) {}
  // A window of the platform's own lies over the game's screens and has the keys and pads.
  virtual bool WindowHasInput() const { return false; }
  // A web page of the platform's shows over the game's screens: Back closes it, and so does ClosePages.
  virtual bool PageShowing() const { return false; }
  virtual void ClosePages() {}
  // Asks a guest whether to bind an account; whether the player was asked.
  virtual Task<bool> TryAskBindAccount() { co_return false; }
  // Asks for a store review, at most `maxTimes` for the scene; whether it was asked.
  virtual bool TryCallReview(int /*reviewScene*/, int /*maxTimes*/) { return false; }

  // Answers false, and never calls back, when there is no such movie.
  virtual bool PlayMovie(const std::string& /*address*/, std::function<void()> /*onEnd*/) { return false; }

  // Raised with the mail list whenever it changes.
  Event<const std::shared_ptr<std::vector<MailInfo>>&> onMailsUpdated;
};

// The offline platform: the player is the guest, and everything succeeds at once.
class PCPlatform final : public IPlatformAPI {
 public:
  Task<bool> Init() override { co_return true; }
  Task<bool> Login() override { co_return true; }
  Task<bool> OnLateInit() override { co_return true; }
  void Update() override {}
  void OnUnloadScene() override {}
  void OnGameEnd() override {}
  bool RequireRealName() const override { return false; }
  bool EnableAd() const override { return false; }
};

}  // namespace game
