// Making one monster an elite takes the waits off its own attacks, never off those of the other monsters of
// its kind.
#include <ranges>

#include "game/combat/attack_setting.h"
#include "game/roles/enemy/enemy_entity.h"
#include "game/world/manager/objects_manager.h"
#include "support/engine_test.h"

namespace game {
namespace {

using Elite = engine::EngineTest;

EnemyEntity& Monster(Vec3 at) {
  RenderObject* view = ObjectsManager::Instance()->CreateObject(ResType::Monster, "Chapter1/Monster101", at);
  return Deref(Deref(view).entity.As<EnemyEntity>());
}

bool IsPlain(const std::shared_ptr<AttackSetting>& setting) {
  return setting->type == AttackType::Attack || setting->type == AttackType::Shoot;
}

TEST_F(Elite, AnElitesAttacksWaitNoLongerAndItsKindsStillDo) {
  ObjectsManager::TryCreateInstance();
  EnemyEntity& plain = Monster(Vec3(0));
  EnemyEntity& elite = Monster(Vec3(3, 0, 0));
  Step(2);
  std::vector<float> waits;
  for (const auto& setting : plain.attackSettings | std::views::filter(IsPlain)) waits.push_back(setting->cd);
  ASSERT_TRUE(std::ranges::any_of(waits, [](float cd) { return cd > 0; })) << "a monster whose attacks wait";

  elite.SetAsElite();
  for (const auto& setting : elite.attackSettings | std::views::filter(IsPlain)) EXPECT_EQ(setting->cd, 0);
  size_t index = 0;
  for (const auto& setting : plain.attackSettings | std::views::filter(IsPlain))
    EXPECT_EQ(setting->cd, waits[index++]);
  // A monster of the kind made afterwards waits as before.
  EnemyEntity& later = Monster(Vec3(-3, 0, 0));
  Step(2);
  index = 0;
  for (const auto& setting : later.attackSettings | std::views::filter(IsPlain))
    EXPECT_EQ(setting->cd, waits[index++]);
}

}  // namespace
}  // namespace game
