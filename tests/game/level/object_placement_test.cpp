// The objects that a chapter's settings place are known by their kind, each one once, and the build tells of
// every one it put down.
#include <gmock/gmock.h>

#include "engine/assets/assets.h"
#include "engine/core/log.h"
#include "game/data/settings/chapter_setting.h"
#include "game/level/generation/pipeline/level_generator_new.h"
#include "game/level/level_play.h"
#include "game/world/entity/render_entity.h"

namespace game {
namespace {

using ObjectPlacement = LevelPlay;

// Adds two entries to the chapter's settings, builds a level while counting log lines, then checks
// those counts against the level's own lists of entities.
TEST_F(ObjectPlacement, EveryPlacedObjectIsListedByItsKindAndToldOfInTheLog) {
  // The first chapter's settings ask for barrels and, shuffled in with them, crates.
  auto& chapter = Deref(Assets::Load<ChapterSetting>("Settings/C1/Chapter1Setting.asset"));
  // The length before the additions, so that they can be cut off the end again.
  const size_t authored = chapter.genningSettings.size();
  // With the minimum and maximum both 3, each entry asks for exactly three objects, which fixes
  // the totals checked below.
  const auto asking = [](std::string name, LevelObjectType kind, std::string prefab, bool withPrev) {
    return LevelGenOneTypeObjectSetting{.name = std::move(name),
                                        .objectType = kind,
                                        .layer = LevelGenObjectLayer::FloorObject,
                                        .sameOrderWithPrev = withPrev,
                                        .timing = LevelGenObjectTiming::AfterBuildMap,
                                        .overlapMax = 1,
                                        .isBlock = true,
                                        .spacing = 1,
                                        .randomMin = 3,
                                        .randomMax = 3,
                                        .list = {AssetRef<Template>(std::move(prefab))}};
  };
  chapter.genningSettings.push_back(
      asking("Barrels", LevelObjectType::DestroyableObject, "Objects/Dung/Barrel.prefab", false));
  // This entry is tied to the one before it, so it must come straight after the barrels.
  chapter.genningSettings.push_back(
      asking("Crates", LevelObjectType::BlockObject, "Objects/Dung/Crate.prefab", true));
  int told = 0;
  int put = 0;
  // Subscribed before the build so that its lines are counted; the callback holds references to
  // the two local counters.
  const ListenerId listening = OnLog().Subscribe([&](LogLevel, std::string_view message) {
    if (message.starts_with("Genned Object ")) ++told;
    if (message.starts_with("put object (")) ++put;
  });
  const LevelGeneratorNew* level = Generate(101, 3);
  // The listener and the added settings go before the assertion on the level, which would leave
  // the test early and skip this cleanup.
  OnLog().Unsubscribe(listening);
  chapter.genningSettings.resize(authored);
  ASSERT_TRUE(level);

  // Every object put down is listed by its kind, once.
  std::vector<const RenderEntity*> byKind;
  // One list gathers the entities of all kinds, so an entity repeated within a kind or listed
  // under two kinds is caught.
  for (const auto& [kind, entities] : level->entitiesByObjectType) {
    for (const Ref<RenderEntity>& entity : entities) {
      ASSERT_TRUE(entity.Get());
      EXPECT_THAT(byKind, testing::Not(testing::Contains(entity.Get())));
      byKind.push_back(entity.Get());
    }
  }
  // A kind with no entry counts as zero, so the lower bounds below fail without a null being read.
  const auto placed = [&](LevelObjectType kind) {
    const auto* listed = level->entitiesByObjectType.Find(kind);
    return listed ? listed->size() : size_t{0};
  };
  EXPECT_GE(placed(LevelObjectType::DestroyableObject), 1u);
  EXPECT_LE(placed(LevelObjectType::DestroyableObject), 3u);
  EXPECT_GE(placed(LevelObjectType::BlockObject), 1u);
  EXPECT_LE(placed(LevelObjectType::BlockObject), 3u);
  // Three barrels and two crates, for example, would need five such lines.
  EXPECT_EQ(put, static_cast<int>(byKind.size())) << "one line for each object put down";
  // Three barrels and three crates make six, even when fewer are put down.
  EXPECT_EQ(told, 6) << "one line for each object asked for";
}

}  // namespace
}  // namespace game
