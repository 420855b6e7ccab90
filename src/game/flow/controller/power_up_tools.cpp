// Developer tools of the run controller: powering the local player up to the current level, and fitting test
// treasures to a level's clamps.
#include "game/data/data_manager.h"
#include "game/data/records/inventory.h"
#include "game/data/records/player_role_data.h"
#include "game/data/rows/level_rows.h"
#include "game/flow/game.h"
#include "game/flow/game_controller.h"
#include "game/flow/game_session.h"
#include "game/foundation/game_functions.h"
#include "game/foundation/helpers/random_picks.h"
#include "game/foundation/managers.h"
#include "game/foundation/types/level_setting_id.h"
#include "game/level/generation/pipeline/item_group.h"
#include "game/level/generation/pipeline/level_generator_new.h"
#include "game/player/player_entity.h"

namespace game {
namespace {

// Number of offers requested per scroll; the pool may return fewer, and UseScroll gives up when it
// returns none.
constexpr int kScrollOffers = 3;
// Relative weights of one draw: with a normal skill, an ultra skill and one other offer on the
// table, they stand at 700, 400 and 100 out of 1200.
constexpr int kNormalSkillOfferWeight = 700;
// Counts only once the hero holds an ultra skill; until then UseScroll takes an offered ultra
// skill without a draw.
constexpr int kUltraSkillOfferWeight = 400;
constexpr int kOtherOfferWeight = 100;

// Lower values go first, because both sorts that use this are ascending.
int Priority(const ItemData& item) { return UsageExtensions::AutoPowerUpPriority(item.usage); }

// Whether m lies before the level shown as chapter and section.
bool LiesBefore(const LevelMetaSetting& m, int chapter, int section) {
  return m.chapter < chapter || (m.chapter == chapter && m.section < section);
}

// Strict on both parts, so the level recorded as already powered up is not played through a second
// time.
bool LiesAfter(const LevelMetaSetting& m, const LevelMetaSetting& from) {
  return m.ShowChapter() > from.ShowChapter() ||
         (m.ShowChapter() == from.ShowChapter() && m.ShowSection() > from.ShowSection());
}

// The power-up that the offer raises, at which level and in place of what.
struct Raise {
  int level = 1;
  std::shared_ptr<PowerUpStatus> replacing;
};

// Looks for the very same power-up first. A level-up scroll raises it whatever its source, an
// ordinary scroll only if it came from a scroll. Failing that, a skill takes over the hero's skill
// of the same type one level higher: a level 3 normal skill gives way to the offered one at level
// 4. Anything else starts at level 1.
Raise RaiseFor(const PlayerRoleData& role, const PowerUpData& powerUp, bool raiseAnyOwned) {
  for (const auto& owned : role.powerUps) {
    if (!owned || owned->data != &powerUp) continue;
    if (raiseAnyOwned) return {owned->level + 1, owned};
    if (owned->source == PowerUpSource::Scroll) return {owned->level + 1, nullptr};
  }
  if (powerUp.IsSkill()) {
    if (const auto sameType = role.FindPowerUp(powerUp.type)) return {sameType->level + 1, sameType};
  }
  return {};
}

// Expects offer.data to be set, which UseScroll checks beforehand. An offer that names no living
// hero goes to the local player's session record at level 1 instead.
void ApplyOffer(const WeightPowerUp& offer, bool raiseAnyOwned) {
  PlayerEntity* target = offer.player.Get();
  if (!target || !target->data) {
    if (SessionPlayerInfo* info = GameController::MyPlayerInfo()) {
      info->AddPowerUp(offer.data, 1, PowerUpSource::Unknown, 0);
    }
    return;
  }
  const Raise raise = RaiseFor(*target->data, *offer.data, raiseAnyOwned);
  target->data->AddPowerUp(offer.data, raise.level, raise.replacing, PowerUpSource::Scroll, 0);
}

// Null when nothing was drawn.
const PowerUpData* UseScroll(PlayerEntity& player, bool isLevelUp) {
  int poolCount = 0;
  PowerUpRequest request{.count = kScrollOffers};
  if (isLevelUp) request.forTheme = EffectTheme::Upgrade;
  std::vector<WeightPowerUp> offers = DataManager::Instance().GetRandomPowerUps(poolCount, request);
  if (offers.empty()) return nullptr;
  for (WeightPowerUp& offer : offers) {
    const PowerUpType type = offer.data ? offer.data->type : PowerUpType::None;
    // Overwrites the weights that came with the offers. A level-up scroll gives all offers the
    // same weight, so its draw favours no type.
    offer.weight = isLevelUp                          ? kOtherOfferWeight
                   : type == PowerUpType::NormalSkill ? kNormalSkillOfferWeight
                   : type == PowerUpType::UltraSkill  ? kUltraSkillOfferWeight
                                                      : kOtherOfferWeight;
  }
  const WeightPowerUp* chosen = nullptr;
  // A hero without an ultra skill gets the first one offered, bypassing the weighted draw.
  if (!isLevelUp && !player.GetUltraSkill(true)) {
    const auto ultra = std::ranges::find_if(offers, [](const WeightPowerUp& offer) {
      return offer.data && offer.data->type == PowerUpType::UltraSkill;
    });
    if (ultra != offers.end()) chosen = &*ultra;
  }
  if (!chosen) chosen = CommonFunctions::RandomWeightElement(offers, 0);
  // An offer without data can be drawn too; it counts as nothing drawn, so the item is reported as
  // unused.
  if (!chosen || !chosen->data) return nullptr;
  ApplyOffer(*chosen, isLevelUp);
  return chosen->data;
}

// Null when the scroll names no power-up. The scroll names its hero; a heart that names none serves the
// hero who uses it.
const PowerUpData* UseSpecificScroll(ItemData& item, PlayerEntity& user) {
  // Stays ahead of the reads of value1, value2 and level, so the lookups below work on whatever
  // this call settles on the item.
  item.SolidScrollSpecific();
  const PowerUpData* powerUp = DataManager::Instance().GetPowerUp(item.value1);
  if (!powerUp) return nullptr;
  PlayerEntity* target = nullptr;
  // value2 is an index into the local player's heroes. With two heroes 0 and 1 are valid, while -1
  // or 2 names nobody and leaves only the heart's fallback to its user.
  if (item.value2 >= 0 && item.value2 < std::ssize(GameController::MyPlayers())) {
    target = GameController::MyPlayers()[item.value2].Get();
  } else if (item.usage == Usage::PowerUpHeart) {
    target = &user;
  }
  int fromLevel = 0, toLevel = 0;
  const PowerUpData* replace = nullptr;
  // Fills toLevel and replace, which decide the add below; fromLevel is not used afterwards.
  DataManager::CheckPowerUpReplace(*powerUp, target, item.level, fromLevel, toLevel, replace,
                                   PowerUpSource::Scroll);
  // A shared power-up belongs to the session record, not to a hero, so it needs no target.
  if (powerUp->IsShare()) {
    if (SessionPlayerInfo* info = GameController::MyPlayerInfo()) {
      info->AddPowerUp(powerUp, toLevel, PowerUpSource::Scroll);
    }
  } else if (target && target->data) {
    if (item.usage == Usage::PowerUpHeart && !replace) LogInfo("龙心==null");
    target->data->AddPowerUp(powerUp, toLevel, replace, PowerUpSource::Scroll);
  } else {
    LogWarning("A specific scroll of {} has no one to take it", powerUp->GetName());
    return nullptr;
  }
  return powerUp;
}

}  // namespace

// Replays the levels before the current one as if their rewards had been collected: boxes are
// emptied, one of three is chosen, and shops are visited with the gold planned for those levels.
// The session is moved through these levels on the way and put back at the end. Running it again
// in the same level finds nothing left to replay.
void GameController::ToolPowerUpToCurrentLevel() {
  GameSession& session = Game::Session();
  if (session.levelType == LevelType::Speical) return;
  PlayerEntity& player = Deref(MyPlayer());
  SessionPlayerInfo* info = &Deref(MyPlayerInfo());
  LevelGeneratorNew& generator = Deref(Deref(Managers::Instance()).levelGenNew.Get());
  DataManager& data = DataManager::Instance();
  // An id of 0 means no level has been powered up yet, and a null from starts the replay at the
  // first level.
  const LevelMetaSetting* from =
      info->lastPowerUppedLevel != 0 ? data.GetLevelMetaSettingById(info->lastPowerUppedLevel) : nullptr;
  debugPowerUpCount = 0;
  // Kept for the last line, which returns the session to it. The chapter and section are also read
  // now, since SetLevel in the loop moves the session elsewhere.
  const LevelMetaSetting* current = session.LevelMeta;
  const int currentChapter = session.ShowChapter();
  const int currentSection = session.ShowSection();
  int gold = 0;
  for (const LevelMetaSetting* m : data.GetLevelMetaInvariantList(session.gameMode)) {
    if (!m || !LiesBefore(*m, currentChapter, currentSection)) continue;
    // With 1-3 recorded and the hero in 2-1, the replay starts at the level after 1-3 and stops
    // short of 2-1.
    if (from && !LiesAfter(*m, *from)) continue;
    if (const LevelPresetData* preset = session.GetLevelPreset(m)) {
      if (const auto planned = preset->dropNum.find(Usage::Gold); planned != preset->dropNum.end()) {
        // Truncated level by level, so 120.7 and 80.6 add up to 200. Gold left over from one shop
        // stays available for the next level's.
        gold += TruncateToInt(planned->second);
      }
    }
    info->lastPowerUppedLevel = m->id;
    // Comes before the items are generated and used, so that both happen with the session standing
    // in the replayed level.
    session.SetLevel(m, true);
    LogWarning("Auto PowerUpped Level {}", m->id);

    std::vector<std::shared_ptr<ItemData>> shop;
    for (const auto& group : generator.ToolGenAllCoreItemsOfLevel(m->id, /*noEnemy=*/false)) {
      if (!group) continue;
      switch (group->type) {
        case ItemGroupType::TreasureBox:
        case ItemGroupType::TreasureRoom:
          for (const auto& item : group->datas) AutoEnhanceByItem(item);
          break;
        case ItemGroupType::SelectOfThree: {
          // Sorted as a copy, which leaves the group's own order alone.
          std::vector<std::shared_ptr<ItemData>> choices = group->datas;
          std::ranges::stable_sort(choices, {}, [](const auto& item) { return item ? Priority(*item) : 0; });
          for (const auto& item : choices) {
            // Only one of the choices may be taken, so the first that proves usable ends the
            // search; an unusable one passes the turn to the next.
            if (AutoEnhanceByItem(item)) break;
          }
          break;
        }
        // Shop goods are gathered first and bought after the loop, once the level's free items
        // have been taken.
        case ItemGroupType::Shop: shop.insert(shop.end(), group->datas.begin(), group->datas.end()); break;
        default: break;
      }
    }
    // The shuffle must precede the stable sort: priority then decides the order, and goods of
    // equal priority stay in random order.
    CommonFunctions::Shuffle(shop);
    std::ranges::stable_sort(shop, {}, [](const auto& item) { return item ? Priority(*item) : 0; });
    for (const auto& item : shop) {
      if (!item || item->type == ItemType::Equipment || item->type == ItemType::Potion) continue;
      // The price is checked first because AutoEnhanceByItem applies the item at once, and gold is
      // taken only if it was used. With 100 gold and prices 60, 50 and 30 in that order, the first
      // and third are bought and 10 remains.
      if (gold >= item->price && AutoEnhanceByItem(item)) gold -= item->price;
    }
  }
  if (gold >= 1) Deref(player.backpack).AddGold(gold);
  LogWarning("Auto PowerUpped {} Times", debugPowerUpCount);
  PlayerRoleData& role = Deref(player.data);
  // Done after the power-ups, so the refill goes up to the maximum they leave behind.
  role.SetMp(role.MpMax());
  session.SetLevel(current, true);
}

// Applies the item to the local player and returns whether it was used. The replay relies on that
// result to stop at one choice of three and to charge for shop goods, so a false return must mean
// that nothing is to be paid.
bool GameController::AutoEnhanceByItem(const std::shared_ptr<ItemData>& itemData) {
  PlayerEntity* player = MyPlayer();
  if (!itemData || !player || !player->data) return false;
  ItemData& item = *itemData;
  EquippingData& equipping = *player->data->Equipping();
  const PowerUpData* chosen = nullptr;
  bool used = false;
  switch (item.usage) {
    case Usage::Weapon:
      // A weapon the hero can use competes for slot 0, any other for slot 1. An empty slot accepts
      // it without a comparison.
      if (player->CanUseEquip(item)) {
        const std::shared_ptr<ItemData> inUse = equipping.CurrentWeapon();
        used = !inUse || IsWeaponBetter(item, *inUse);
        if (used) equipping.EquipItem(itemData, 0);
      } else {
        const std::shared_ptr<ItemData> second = equipping.GetWeapon(1);
        used = !second || IsWeaponBetter(item, *second);
        if (used) equipping.EquipItem(itemData, 1);
      }
      break;
    // The assignment is intended: used becomes true when a power-up came back, and chosen is kept
    // for the log.
    case Usage::PowerUpScroll: used = (chosen = UseScroll(*player, false)); break;
    case Usage::PowerUpSpecific:
    case Usage::PowerUpHeart: used = (chosen = UseSpecificScroll(item, *player)); break;
    case Usage::PowerUpLevelUp: used = (chosen = UseScroll(*player, true)); break;
    default: break;
  }
  if (!used) return false;
  ++debugPowerUpCount;
  LogInfo("Enhanced by Lv.{} {}", item.level, item.GetShortDesc());
  if (chosen) LogInfo("\t {}", chosen->GetDescAtLevel(1, 10));
  return true;
}

// Magic damage counts as one more passive: two passives plus magic make 3. An item without
// equipment data has 0.
int GameController::GetWeaponPassiveNum(const ItemData& weapon) {
  if (!weapon.equipData) return 0;
  const int passives = static_cast<int>(weapon.equipData->passives.size());
  return passives + (GameFunctions::IsMagicDamage(weapon.equipData->weaponMagic) ? 1 : 0);
}

// Divides the attack by the scale of the weapon type so that different types can be compared: 60
// at a scale of 1.5 becomes 40. A type without a scale keeps its plain value, and a weapon without
// an attack attribute yields 0.
float GameController::GetWeaponOriginAttack(const ItemData& weapon) {
  if (!weapon.equipData) return 0;
  const auto& attributes = weapon.equipData->attributes;
  const auto attack = std::ranges::find(attributes, AttributeType::Atk, &EquipData::EquipAttribute::type);
  const float value = attack != attributes.end() ? static_cast<float>(attack->value) : 0.f;
  const auto& scales = Game::Const().weaponAtkScales;
  const auto scale = std::ranges::find(scales, weapon.equipData->weaponType, &WeaponAttackScale::type);
  return scale != scales.end() ? value / scale->scale : value;
}

// One lead is enough. More passives win whatever the attack; otherwise a higher attack wins, and
// after that a higher level. A full tie returns false, so the equipped weapon stays.
bool GameController::IsWeaponBetter(const ItemData& weapon, const ItemData& compareTo) {
  if (GetWeaponPassiveNum(weapon) > GetWeaponPassiveNum(compareTo)) return true;
  if (GetWeaponOriginAttack(weapon) > GetWeaponOriginAttack(compareTo)) return true;
  return weapon.level > compareTo.level;
}

// The added 1 keeps a weapon without passives from scoring zero: 40 attack gives 40 with none and
// 120 with two.
float GameController::CalcWeaponPower(const ItemData& item) {
  return GetWeaponOriginAttack(item) * static_cast<float>(GetWeaponPassiveNum(item) + 1);
}

// Redraws the contents of treasures in place until the number of scrolls and weapons approaches
// the level's limits, intValue being the lower and intMax the upper one. The number of treasures
// stays the same, but their order is shuffled.
void GameController::ToolCheckTestTreasures(const LevelBasicSetting& levelBasic,
                                            std::vector<ToolTreasureData>& treasures) {
  const std::pair<Usage, LevelSettingID> clamps[] = {{Usage::PowerUpScroll, LevelSettingID::RandomClampSkill},
                                                     {Usage::Weapon, LevelSettingID::RandomClampWeapon}};
  DataManager& data = DataManager::Instance();
  // How many items of a clamped usage exceed its minimum. It outlives the scroll pass so that the
  // weapon pass does not use up scrolls that are needed. Usages absent from it are not protected.
  std::map<Usage, int> surplus;
  const auto holds = [](const ToolTreasureData& treasure, auto test) {
    return std::ranges::any_of(treasure.items, [&](const auto& item) { return item && test(item->usage); });
  };
  for (const auto& [usage, settingId] : clamps) {
    const auto setting = levelBasic.dict.find(settingId);
    if (setting == levelBasic.dict.end()) continue;
    // Counted afresh for each clamp, since the pass before may have replaced contents.
    std::map<Usage, int> counts;
    for (const ToolTreasureData& treasure : treasures) {
      for (const auto& item : treasure.items) {
        if (item) ++counts[item->usage];
      }
    }
    counts.try_emplace(usage, 0);
    CommonFunctions::Shuffle(treasures);
    // A minimum of 3 with 1 present gives a need of 2; with 5 present it gives -2, recorded as a
    // surplus of 2.
    int need = setting->second.intValue - counts[usage];
    if (need < 1) {
      surplus[usage] = -need;
    } else {
      surplus[usage] = 0;
      for (ToolTreasureData& treasure : treasures) {
        if (need < 1) break;
        if (holds(treasure, [&](Usage held) { return held == usage; })) continue;
        // A treasure holding a usage with no surplus left is passed over, because redrawing it
        // would push that usage below its minimum.
        const bool wouldLoseScarce = holds(treasure, [&](Usage held) {
          const auto tally = surplus.find(held);
          return tally != surplus.end() && tally->second <= 0;
        });
        if (wouldLoseScarce) continue;
        for (const auto& item : treasure.items) {
          // The old contents are about to be lost, so they come off the surplus before the redraw.
          if (item && surplus.contains(item->usage)) --surplus[item->usage];
        }
        treasure.items = data.GetTreasureBoxDrop(treasure.level, usage);
        --need;
      }
    }
    int excess = counts[usage] - setting->second.intMax;
    // An upper limit of zero or less means there is none.
    if (setting->second.intMax <= 0) continue;
    for (ToolTreasureData& treasure : treasures) {
      if (excess < 1) break;
      if (!holds(treasure, [&](Usage held) { return held == usage; })) continue;
      // Usage::None asks for no particular usage in the new contents.
      treasure.items = data.GetTreasureBoxDrop(treasure.level, Usage::None);
      --surplus[usage];
      --excess;
    }
  }
}

}  // namespace game
