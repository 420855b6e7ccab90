// A run's sound groups keep the variants they have loaded from one level to the next; only those that go
// unheard for a while give theirs back, each keeping its first clip.
#include "game/data/data_manager.h"
#include "game/flow/game.h"
#include "game/flow/game_controller.h"
#include "game/flow/game_session.h"
#include "game/foundation/resources/resource_manager.h"
#include "game/fx/audio/audio_manager.h"
#include "game/fx/audio/audios_setting.h"
#include "game/ui/menu_test.h"

namespace game {
namespace {

using SoundVariants = MenuTest;

TEST_F(SoundVariants, OnlyGroupsUnheardForAWhileGiveTheirVariantsBack) {
  StartARun();
  const AudiosSetting& audios = Deref(DataManager::Instance().audiosSetting);
  std::vector<const SoundGroup*> groups;
  for (const SoundGroup& group : audios.sounds) {
    if (!group.clips.empty()) groups.push_back(&group);
  }
  ASSERT_GE(groups.size(), 2u);
  // As if each had loaded a second clip.
  const SoundGroup& unheard = *groups[0];
  const SoundGroup& heard = *groups[1];
  unheard.loadedCount = heard.loadedCount = 2;
  // The next level's packs replace this one's.
  const int level = Game::Session().LevelId;
  ResourceManager::UnloadPreviousLevelResources(level + 1);
  EXPECT_EQ(unheard.loadedCount, 2) << "a change of level trims nothing";
  EXPECT_EQ(heard.loadedCount, 2);
  unheard.lastHeardAt = Clock::RealTime() - 600;
  heard.lastHeardAt = Clock::RealTime();
  AudioManager::TrimUnheardSoundVariants();
  EXPECT_EQ(unheard.loadedCount, 1) << "unheard for ten minutes";
  EXPECT_EQ(heard.loadedCount, 2) << "just heard";
}

}  // namespace
}  // namespace game
