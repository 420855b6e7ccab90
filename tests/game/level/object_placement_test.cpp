// The objects that a chapter's settings place are known by their kind, each one once, and the build tells of
// every one it put down.
#include <gmock/gmock.h>

#include "engine/core/log.h"
#include "game/level/generation/pipeline/level_generator_new.h"
#include "game/level/level_play.h"
#include "game/world/entity/render_entity.h"

namespace game {
namespace {

using ObjectPlacement = LevelPlay;

TEST_F(ObjectPlacement, EveryPlacedObjectIsListedByItsKindAndToldOfInTheLog) {
  int told = 0;
  int put = 0;
  const ListenerId listening = OnLog().Subscribe([&](LogLevel, std::string_view message) {
    if (message.starts_with("Genned Object ")) ++told;
    if (message.starts_with("put object (")) ++put;
  });
  const LevelGeneratorNew* level = Generate(101, 3);
  OnLog().Unsubscribe(listening);
  ASSERT_TRUE(level);

  // Every object put down is listed by its kind, once.
  std::vector<const RenderEntity*> byKind;
  for (const auto& [kind, entities] : level->entitiesByObjectType) {
    for (const Ref<RenderEntity>& entity : entities) {
      ASSERT_TRUE(entity.Get());
      EXPECT_THAT(byKind, testing::Not(testing::Contains(entity.Get())));
      byKind.push_back(entity.Get());
    }
  }
  ASSERT_FALSE(byKind.empty()) << "the first level's settings place objects";
  EXPECT_EQ(put, static_cast<int>(byKind.size())) << "one line for each object put down";
  EXPECT_GE(told, put);
}

}  // namespace
}  // namespace game
