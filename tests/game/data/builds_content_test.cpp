// The packaged powers, talents, runes and loot: each resolves and describes itself from its real numbers.

#include <set>

#include "engine/assets/assets.h"
#include "engine/render/sprite.h"
#include "game/data/data_manager.h"
#include "game/data/definitions/effect_data.h"
#include "game/data/definitions/power_up_data.h"
#include "game/data/records/item_data.h"
#include "game/data/records/role_data.h"
#include "game/data/rows/item_rows.h"
#include "game/data/settings/combat_settings.h"
#include "game/effects/obj_passive_controller.h"
#include "game/foundation/localisation/multi_language.h"
#include "game/foundation/types/language.h"
#include "game/roles/enemy/enemy_entity.h"
#include "game/world/manager/objects_manager.h"
#include "support/engine_test.h"

namespace game {
namespace {

using engine::EngineTest;
// A description's placeholder that names no number is only warned of, and shows a 0 on the card.
class Builds : public EngineTest {
 protected:
  void SetUp() override {
    FailOnWarning("Cant translate");
    EngineTest::SetUp();
  }
};

constexpr int kFirstPower = 10100;
constexpr int kLastPower = 10999;
constexpr EffectTheme kThemes[] = {EffectTheme::Fire,   EffectTheme::Ice,     EffectTheme::Lightning,
                                   EffectTheme::Attack, EffectTheme::Survive, EffectTheme::Gold};

bool Has(EffectTheme themes, EffectTheme theme) {
  return (static_cast<int>(themes) & static_cast<int>(theme)) != 0;
}

// Every level's text is filled in, in both languages: no placeholder is left and none failed.
void ExpectDescribed(const PowerUpData& powerUp, int maxLevel) {
  MultiLanguage& texts = *MultiLanguage::Instance();
  for (const Language* language : {Language::Sc(), Language::En()}) {
    ASSERT_TRUE(texts.SetLanguage(language));
    const std::string name = powerUp.GetName();
    EXPECT_FALSE(name.empty()) << powerUp.dataId;
    EXPECT_TRUE(powerUp.GetIcon()) << powerUp.dataId;
    const std::string error = texts.Query("#ui/passive desc/error", "", true);
    for (int level = 1; level <= maxLevel; ++level) {
      const std::string desc = powerUp.GetDescAtLevel(level, 100);
      EXPECT_FALSE(desc.empty()) << name << " " << level;
      EXPECT_EQ(desc.find('{'), std::string::npos) << name << ": " << desc;
      EXPECT_TRUE(error.empty() || desc.find(error) == std::string::npos) << name << ": " << desc;
    }
  }
}

TEST_F(Builds, FortyEightPowersInSixThemesThatCombine) {
  const DataManager& data = DataManager::Instance();
  int powers = 0;
  int mixed = 0;
  std::map<EffectTheme, int> perTheme;
  for (const PowerUpData* powerUp : data.powerUpList) {
    if (!powerUp->IsPassive() || powerUp->IsMeta() || powerUp->dataId == DataManager::HpPowerUpPassiveId)
      continue;
    if (powerUp->dataId < kFirstPower || powerUp->dataId > kLastPower) continue;
    // The developers' own drop, switched off in play.
    if (powerUp->Effect() && powerUp->Effect()->HasMetaTag(EffectMetaTag::Disable)) continue;
    ASSERT_EQ(powerUp->disable, 0) << powerUp->dataId;
    const EffectDataNew* effect = powerUp->Effect();
    ASSERT_TRUE(effect) << powerUp->dataId;
    ++powers;
    int themes = 0;
    for (EffectTheme theme : kThemes) {
      if (!Has(effect->themes, theme)) continue;
      ++perTheme[theme];
      ++themes;
    }
    EXPECT_GE(themes, 1) << effect->name;
    mixed += themes >= 2;
    ExpectDescribed(*powerUp, powerUp->level);
  }
  EXPECT_GE(powers, 48);
  // The numbers come from the definitions, at the level shown, also those of the effect it puts on foes.
  const std::string kindling = data.powerUpDict.at(10101 + 1000000)->GetDescAtLevel(2, 100);
  EXPECT_NE(kindling.find("24%"), std::string::npos) << kindling;
  EXPECT_NE(kindling.find(">6<"), std::string::npos) << kindling;
  const std::string executioner = data.powerUpDict.at(10126 + 1000000)->GetDescAtLevel(3, 100);
  EXPECT_NE(executioner.find("75%"), std::string::npos) << executioner;
  EXPECT_NE(executioner.find("30%"), std::string::npos) << executioner;
  EXPECT_GE(mixed, 12);
  for (EffectTheme theme : kThemes) {
    EXPECT_GE(perTheme[theme], 8) << EnumText(theme);
    const EffectOneTheme* setting = data.effectThemeDict.at(theme);
    EXPECT_TRUE(setting->icon.Get() && setting->itemSprite.Get()) << EnumText(theme);
  }
  for (EffectTheme theme : {EffectTheme::Chaos, EffectTheme::Upgrade, EffectTheme::UltraSkill})
    EXPECT_TRUE(data.effectThemeDict.at(theme)->itemSprite.Get()) << EnumText(theme);
}

TEST_F(Builds, TwelveTalentsAndEighteenRunes) {
  const DataManager& data = DataManager::Instance();
  ASSERT_EQ(data.metaTalentList.size(), 12u);
  bool hasRefresh = false;
  std::set<const Sprite*> icons;  // each talent shows what it gives, not one shared star
  for (const MetaTalentData* talent : data.metaTalentList) {
    const EffectDataNew* effect = talent->Effect();
    ASSERT_TRUE(effect) << talent->dataId;
    EXPECT_TRUE(talent->GetIcon()) << effect->name;
    icons.insert(talent->GetIcon());
    EXPECT_NE(effect->subType, EffectSubType::None) << effect->name;
    EXPECT_EQ(talent->prices.size(), static_cast<size_t>(talent->level)) << effect->name;
    if (effect->subType == EffectSubType::MetaSkillBookRefresh) {
      hasRefresh = true;
      EXPECT_GE(effect->GetFloat(EffectParameter::OptionValue1, 1), 1);  // Banishes.
    }
    ExpectDescribed(*talent, talent->level);
  }
  EXPECT_TRUE(hasRefresh);
  EXPECT_EQ(icons.size(), data.metaTalentList.size());

  ASSERT_EQ(data.metaRuneList.size(), 18u);
  std::map<int, int> perRare;
  for (const MetaRuneData* rune : data.metaRuneList) {
    ASSERT_TRUE(rune->Effect()) << rune->dataId;
    EXPECT_TRUE(rune->rare >= 1 && rune->rare <= 3) << rune->dataId;
    EXPECT_NE(rune->runeType, RuneType::None) << rune->dataId;
    EXPECT_FALSE(data.powerUpDict.contains(rune->dataId + 1000000) &&
                 data.powerUpDict.at(rune->dataId + 1000000) != rune)
        << "shares its id with an offered power: " << rune->dataId;
    ++perRare[rune->rare];
    ExpectDescribed(*rune, 3);
  }
  EXPECT_EQ(perRare, (std::map<int, int>{{1, 6}, {2, 6}, {3, 6}}));
}

// Every power, talent and rune is carried by a fighter through the events of a fight: none logs an error.
TEST_F(Builds, EveryPowerTalentAndRuneFiresInAFight) {
  const DataManager& data = DataManager::Instance();
  ObjectsManager::TryCreateInstance();
  const auto make = [](Vec3 at) -> EnemyEntity& {
    RenderObject* view =
        ObjectsManager::Instance()->CreateObject(ResType::Monster, "Chapter1/Monster101", at);
    EnemyEntity& enemy = Deref(Deref(view).entity.As<EnemyEntity>());
    // As a level makes its foes, on the record that the foe's effects act on.
    enemy.InitMonster(DataManager::Instance().monsters.at(101), 1, 1);
    enemy.LateInitMonster();
    enemy.data->SetHpMax(200);
    enemy.data->SetHp(150);
    return enemy;
  };
  EnemyEntity& bearer = make({0, 0, 0});
  EnemyEntity& foe = make({1, 0, 0});
  Step(2);
  ObjPassiveController& effects = bearer.CheckPassiveController();
  for (const PowerUpData* powerUp : data.powerUpList) {
    if (!powerUp->IsPassive() || powerUp->disable > 0) continue;
    const EffectDataNew* effect = powerUp->Effect();
    if (!effect || effect->type == EffectTypeNew::Meta) continue;
    SCOPED_TRACE(effect->name);
    ASSERT_TRUE(effects.AddEffectSimple(effect, powerUp->level));
  }
  for (EffectTiming timing : {EffectTiming::NewLevel, EffectTiming::CalcDamage, EffectTiming::Hit,
                              EffectTiming::TakeDamage, EffectTiming::AfterRoll, EffectTiming::Kill})
    effects.ProcessEffects(timing, {.target = &foe, .reserved = 10});
  // The foe was burnt, chilled or shocked, or hit outright, by what the powers did.
  const ObjPassiveController& foeEffects = foe.CheckPassiveController();
  EXPECT_TRUE(foeEffects.HaveEffectTag(EffectTag::Burn) || foeEffects.HaveEffectTag(EffectTag::Chill) ||
              foeEffects.HaveEffectTag(EffectTag::LightningShock) || foe.Hp() < foe.HpMax());
  Step(150);  // Burning ticks on the foe, and what lasts runs out.
  EXPECT_LT(foe.Hp(), 150);
}

// What the drops name must be made, or a room drops nothing where the table promised loot.
TEST_F(Builds, EveryItemThatDropsCanBeMade) {
  DataManager& data = DataManager::Instance();
  for (Usage usage : {Usage::RecoverHp, Usage::RecoverMp, Usage::Gold, Usage::KeySilver, Usage::KeyGold,
                      Usage::Diamond, Usage::PowerUpScroll, Usage::PowerUpSpecific, Usage::PowerUpHeart,
                      Usage::PowerUpLevelUp, Usage::Rune})
    EXPECT_TRUE(data.itemRandomOfUsage.contains(usage)) << EnumText(usage);
  for (const auto& [id, drop] : data.drops) {
    for (const DropRow& row : drop.rows) {
      if (row.type != DropType::Item || row.itemUsage == Usage::Weapon) continue;
      const auto item = data.GenRandomItem(row, ItemSource::Unknown);
      ASSERT_TRUE(item) << "drop " << id;
      EXPECT_EQ(item->usage, row.itemUsage) << "drop " << id;
      EXPECT_TRUE(item->GetUISprite()) << "drop " << id;
    }
  }
}

}  // namespace
// No level of the keep makes a door that a key opens (the boss's doors take none), so no drop, chest or shop
// may hand one out: a key bought for gold would open nothing.
TEST_F(Builds, NothingDropsOrSellsAKey) {
  const DataManager& data = DataManager::Instance();
  for (const auto& [id, drop] : data.drops) {
    for (const DropRow& row : drop.rows) {
      const auto rolled = data.drops.find(row.subId);
      if (rolled == data.drops.end() || rolled->first == id) continue;
      const Usage usage = rolled->second.Main().itemUsage;
      EXPECT_NE(usage, Usage::KeySilver) << "drop " << id << " rolls " << row.subId;
      EXPECT_NE(usage, Usage::KeyGold) << "drop " << id << " rolls " << row.subId;
    }
  }
}

}  // namespace game
