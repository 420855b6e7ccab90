#include <algorithm>
#include <string>
#include <vector>

#include "engine/animation/skeleton_animation.h"
#include "engine/animation/skeleton_asset.h"
#include "engine/animation/skeleton_data.h"
#include "engine/assets/assets.h"
#include "engine/scene/template.h"
#include "game/ai/boss/ai_commander_boss.h"
#include "game/ai/boss/boss.h"
#include "game/ai/commander/ai_commander.h"
#include "game/combat/attack_setting.h"
#include "game/data/data_manager.h"
#include "game/data/settings/level_setting.h"
#include "game/roles/views/enemy.h"
#include "support/engine_test.h"

namespace game {
namespace {

using engine::Assets;
using engine::EngineTest;

bool StartsWith(std::string_view text, std::string_view start) {
  return text.substr(0, start.size()) == start;
}
bool EndsWith(std::string_view text, std::string_view end) {
  return text.size() >= end.size() && text.substr(text.size() - end.size()) == end;
}

// When the first blow of the clip lands, or a negative time when none does.
float FirstBlowTime(const engine::SkeletonClip& clip) {
  for (const auto& event : clip.events)
    if (StartsWith(event.name, "Shoot") || StartsWith(event.name, "Cast")) return event.time;
  return -1;
}

// Long enough to see the blow coming.
constexpr float kShortestWindUp = 0.4f;

using EnemyContent = EngineTest;

// Every monster's body has the animations that its AI plays, and each attack's animation draws back before
// the event that lands the blow; the blows have something to hit with.
TEST_F(EnemyContent, EveryMonsterActsOutWhatItsAiAsks) {
  int monsters = 0;
  int bosses = 0;
  for (const engine::AssetEntry& entry : Assets::All()) {
    if (!StartsWith(entry.address, "Monster/") || !EndsWith(entry.address, ".prefab")) continue;
    SCOPED_TRACE(entry.address);
    ++monsters;
    const auto& root = dynamic_cast<engine::Template&>(Assets::Require(entry.address)).Root();
    const Enemy* enemy = root.GetComponent<Enemy>();
    ASSERT_TRUE(enemy);
    const auto* animation = root.GetComponentInChildren<engine::SkeletonAnimation>(true);
    ASSERT_TRUE(animation && animation->skeletonAsset);
    const engine::SkeletonData& body = animation->skeletonAsset->Data();
    for (const char* name : {"Idle", "Walk", "Hurt", "Die", "ReadyAttack"})
      EXPECT_TRUE(body.FindAnimation(name)) << name;
    EXPECT_GE(body.FindBone("_ShootPos"), 0);

    ASSERT_FALSE(enemy->attackSettings.empty());
    for (const auto& attack : enemy->attackSettings) {
      SCOPED_TRACE(attack->comment);
      if (attack->type == AttackType::Explode) {
        EXPECT_TRUE(attack->bullet);
        continue;
      }
      const engine::SkeletonClip* clip = body.FindAnimation(attack->animation);
      ASSERT_TRUE(clip) << attack->animation;
      EXPECT_GE(FirstBlowTime(*clip), kShortestWindUp) << attack->animation;
      if (attack->type == AttackType::Shoot) EXPECT_TRUE(attack->bullet);
      if (attack->type == AttackType::Summon) EXPECT_FALSE(attack->summonIds.empty());
    }
    const auto* boss = dynamic_cast<const Boss*>(enemy);
    const AiCommander* ai = boss ? boss->aiCommanderBoss.get() : enemy->aiCommander.get();
    if (boss) {
      ++bosses;
      ASSERT_TRUE(ai);
      const auto& phases = boss->aiCommanderBoss->phases;
      EXPECT_GE(phases.size(), 2u);
      EXPECT_TRUE(std::ranges::any_of(phases, [](const BossPhaseSetting& phase) {
        return std::ranges::any_of(phase.changes,
                                   [](const BossPhaseChange& change) { return change.hp > 0; });
      })) << "it never changes phase";
      const auto* intro = body.FindAnimation("Awake");
      EXPECT_TRUE(intro && std::ranges::any_of(intro->events,
                                               [](const auto& event) { return event.name == "BossIntro"; }));
    }
    EXPECT_TRUE(ai);
    if (ai) {
      EXPECT_TRUE(std::ranges::any_of(ai->aiSettingList, [](const auto& setting) {
        return setting->state == AIState::ReadyAttack;
      })) << "it attacks without a warning";
      for (const auto& setting : ai->aiSettingList) {
        if (setting->state == AIState::Transport || setting->state == AIState::TransportAway) {
          EXPECT_TRUE(body.FindAnimation("TransportBegin") && body.FindAnimation("TransportEnd"));
        }
        if (setting->state == AIState::SleepHide)
          EXPECT_TRUE(body.FindAnimation("Sleep") && body.FindAnimation("Awake"));
        if (setting->state == AIState::WalkHide) EXPECT_TRUE(body.FindAnimation("WalkHide"));
        if (setting->state == AIState::DefendParry) EXPECT_TRUE(body.FindAnimation("Defend"));
      }
    }
  }
  EXPECT_GE(monsters, 15);
  EXPECT_EQ(bosses, 4);
}

// Each monster row finds its template, each summon and split a row, and each level lists only monsters that
// exist.
TEST_F(EnemyContent, RowsTemplatesAndLevelListsAgree) {
  const DataManager& data = DataManager::Instance();
  int bosses = 0;
  for (const auto& [id, monster] : data.monsters) {
    EXPECT_TRUE(Assets::Exists("Monster/" + monster->FullPrefabName() + ".prefab")) << id;
    EXPECT_GT(monster->groupMax, monster->groupMin) << id;  // the end is left out
    if (monster->isBoss) ++bosses;
  }
  EXPECT_EQ(bosses, 4);
  for (const auto& [id, elite] : data.monstersElite)
    EXPECT_TRUE(data.monsters.contains(elite->monsterId)) << id;

  int levels = 0;
  for (const engine::AssetEntry& entry : Assets::All()) {
    const auto* level =
        StartsWith(entry.address, "Settings/C") ? Assets::Load<LevelSetting>(entry.address) : nullptr;
    if (!level) continue;
    SCOPED_TRACE(entry.address);
    ++levels;
    EXPECT_FALSE(level->elite.empty());
    for (const auto* list : {&level->fixedEnemy, &level->randomEnemy, &level->elite})
      for (const WeightMonster& one : *list) EXPECT_TRUE(data.monsters.contains(one.id)) << one.id;
    for (const WeightMonster& one : level->elite)
      if (!data.monsters.at(one.id)->isBoss) EXPECT_TRUE(data.monstersElite.contains(one.id)) << one.id;
  }
  EXPECT_GE(levels, 9);
}

// What a monster's body still shows once its death has played out: each part that is shown and not faded
// away.
std::vector<std::string> PartsLeftAfterDeath(const engine::SkeletonData& body) {
  using Channel = engine::Timeline::Channel;
  const engine::SkeletonClip* death = body.FindAnimation("Die");
  std::vector<std::string> left;
  if (!death) return left;
  for (size_t slot = 0; slot < body.slots.size(); ++slot) {
    std::string attachment = body.slots[slot].attachment;
    float alpha = body.slots[slot].color.a;
    for (const engine::Timeline& timeline : death->timelines) {
      if (timeline.target != static_cast<int>(slot)) continue;
      if (timeline.channel == Channel::Show) attachment = timeline.keys.WordAt(death->duration);
      if (timeline.channel == Channel::Alpha) alpha = timeline.keys.Sample(death->duration).x;
    }
    const engine::Attachment* shown = attachment.empty() ? nullptr : body.defaultSkin.Find(attachment);
    if (shown && shown->IsRegion() && alpha > 0) left.push_back(body.slots[slot].name);
  }
  return left;
}

// A corpse stays where it fell for the rest of the level, so every monster's death ends with its whole body
// faded away; a swollen or glowing part left behind would read as a live threat on the floor.
TEST_F(EnemyContent, EveryMonsterFadesAwayAsItDies) {
  for (const engine::AssetEntry& entry : Assets::All()) {
    if (!StartsWith(entry.address, "Monster/") || !EndsWith(entry.address, ".prefab")) continue;
    SCOPED_TRACE(entry.address);
    const auto& root = dynamic_cast<engine::Template&>(Assets::Require(entry.address)).Root();
    const auto* animation = root.GetComponentInChildren<engine::SkeletonAnimation>(true);
    ASSERT_TRUE(animation && animation->skeletonAsset);
    EXPECT_EQ(PartsLeftAfterDeath(animation->skeletonAsset->Data()), std::vector<std::string>{});
  }
}

// Each monster can be made and lives a few frames outside a level without an error.
TEST_F(EnemyContent, EveryMonsterCanBeMade) {
  for (const engine::AssetEntry& entry : Assets::All()) {
    if (!StartsWith(entry.address, "Monster/") || !EndsWith(entry.address, ".prefab")) continue;
    SCOPED_TRACE(entry.address);
    engine::SceneObject& monster =
        engine::Instantiate(dynamic_cast<engine::Template&>(Assets::Require(entry.address)));
    Step(3);
    EXPECT_TRUE(monster.GetComponentInChildren<engine::SkeletonAnimation>());
    engine::Destroy(&monster);
  }
}

}  // namespace
}  // namespace game
