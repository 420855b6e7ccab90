// The game's generator and its one backup slot, kept around the rune draws. Unseeded, it starts from the
// clock and the account's id.
#include "game/foundation/game_functions.h"
#include "game/storage/account_manager.h"

namespace game::GameFunctions {

namespace {

// The one backup slot of the game's generator.
struct RandomBackup {
  bool haveRandomInited = false;
  bool backuppingRandomState = false;
  RandomGenerator::State backupRandomState{};
};
RandomBackup& Backup() {
  static RandomBackup backup;
  return backup;
}

}  // namespace

void InitRandomState(int seed) {
  Random::Seed(seed);
  Backup().haveRandomInited = true;
}

void BackupRandomState() {
  RandomBackup& backup = Backup();
  if (!backup.haveRandomInited) {
    const auto ticks = static_cast<uint32_t>(Clock::UtcNow().ticks);
    const auto user = static_cast<uint32_t>(AccountManager::Instance().user.id);
    InitRandomState(static_cast<int>(ticks + user));
  }
  if (backup.backuppingRandomState) {
    LogError("BackupRandomState 嵌套调用");
    return;
  }
  backup.backupRandomState = Random::GetState();
  backup.backuppingRandomState = true;
}

void RestoreRandomState() {
  RandomBackup& backup = Backup();
  if (!backup.backuppingRandomState) {
    LogError("RestoreRandomState 未配套使用");
    return;
  }
  Random::SetState(backup.backupRandomState);
  backup.backuppingRandomState = false;
}

}  // namespace game::GameFunctions
