// Turning item records into items lying in the level: one with its push and sound, lists, rolled drops,
// coins, items that come out one after another, and shop items.
#include "engine/physics/rigid_body.h"
#include "game/data/data_manager.h"
#include "game/flow/game_host_component.h"
#include "game/foundation/coop/messages.h"
#include "game/foundation/game_functions.h"
#include "game/foundation/managers.h"
#include "game/foundation/run_context.h"
#include "game/level/objects/interactables/treasure_box_entity.h"
#include "game/level/objects/items/item_entity.h"
#include "game/level/objects/items/shop_item_entity.h"
#include "game/level/objects/map/map_render_controller.h"
#include "game/world/entity/render_object.h"
#include "game/world/manager/objects_manager.h"

namespace game::GameFunctions {

namespace {

constexpr std::string_view kItemPrefab = "ItemPrefab";
constexpr std::string_view kShopItemPrefab = "ShopItem";
constexpr std::string_view kItemFlash = "ItemFlash";
constexpr float kPushStrength = 500;
// Compared with a squared length, so it stands for a force of about 1e-5.
constexpr float kNoForce = 1e-10f;
constexpr int kMostCoins = 10;
constexpr int kFewestRandomPieces = 5;
constexpr int kMostRandomPieces = 10;  // Excluded.
constexpr int kBurstGroups = 3;

// Null for a null object as well as for one whose entity is of another type, so callers need a
// single check after creating.
template <class T>
T* EntityOf(RenderObject* object) {
  return object ? dynamic_cast<T*>(object->entity.Get()) : nullptr;
}

Vec2 RandomPush(float forceMult) {
  const float angle = Random::Range(0.f, 360.f);
  const float factor = Random::Range(0.5f, 1.f);
  const float radians = glm::radians(angle);
  const Vec2 direction{-std::sin(radians), std::cos(radians)};  // The up vector turned about z.
  // Zero or a negative multiplier means the normal strength, not no push; the coin drops pass 0
  // for this reason. With the factor the push then lies between 250 and 500.
  const float strength = forceMult > 0 ? kPushStrength * forceMult : kPushStrength;
  return strength * factor * direction;
}

// Builds the record by hand instead of taking one from the tables; the worth of the coin is in
// value1.
std::shared_ptr<ItemData> Coin(const std::string& iconName, int gold) {
  auto coin = std::make_shared<ItemData>();
  coin->type = ItemType::Currency;
  coin->usage = Usage::Gold;
  coin->iconName = iconName;
  coin->value1 = gold;
  return coin;
}

// Runs on a component of the level, so that leaving the level ends it and nothing drops into the next one.
Routine DropOneAfterAnother(Vec3 pos, ItemList items, float forceMult, float interval,
                            std::function<void(ItemEntity&)> onDropCallBack) {
  // Sorting brings equal usages together, which the run counting below relies on. The comparison
  // dereferences the items, so the list must hold no null, although DropOneItem itself would
  // accept one.
  std::sort(items.begin(), items.end(),
            [](const auto& a, const auto& b) { return ItemDataSortByUsage(*a, *b) < 0; });
  Usage runUsage = Usage::None;
  int runStart = 0;
  int runLength = 0;
  bool hasRun = false;
  for (int i = 0; i < std::ssize(items); ++i) {
    for (ItemEntity* entity : DropSpecificItems(pos, {items[i]}, forceMult)) {
      if (entity && onDropCallBack) onDropCallBack(*entity);
    }
    bool wait = true;
    // The first item of each run is followed by a wait of its own, whatever the length of the run.
    if (!hasRun || items[i]->usage != runUsage) {
      hasRun = true;
      runUsage = items[i]->usage;
      runStart = i;
      // A run of one needs no count: the next item starts another run, so the old runLength is not
      // read.
      if (i + 1 < std::ssize(items) && items[i + 1]->usage == runUsage) {
        runLength = 0;
        for (int j = i; j < std::ssize(items) && items[j]->usage == runUsage; ++j) ++runLength;
      }
    } else if (runLength > kBurstGroups) {
      // Long runs come out in bursts, so that their time does not grow with their length. For 10
      // items groupSize is 3 and rest is 1: waits follow places 0, 3, 6 and 9, giving bursts of 1,
      // 3, 3 and 3. For 6 items the bursts are 1, 1, 2 and 2. Runs of 4 or 5 have groupSize 1 and
      // wait after each item.
      const int groupSize = runLength / kBurstGroups;
      const int rest = runLength % kBurstGroups;
      const int place = i - runStart;
      wait = place - rest >= 0 && (place - rest + 1) % groupSize == 0;
    }
    if (wait) co_await Seconds(interval);
  }
}

}  // namespace

// Creates the object, hands the record to its entity, then applies sound, push and flash as the
// options ask. Returns null when there is no manager, no item or no ItemEntity on the created
// object. The position's z is dropped, so items lie at z 0.
ItemEntity* DropOneItem(Vec3 pos, std::shared_ptr<ItemData> item, const DropOptions& options) {
  ObjectsManager* manager = ObjectsManager::Instance();
  if (!manager || !item) return nullptr;
  const std::string prefab = item->prefab.empty() ? std::string(kItemPrefab) : item->prefab;
  RenderObject* object = manager->CreateObject(ResType::PrefabUndefined, prefab, Vec3(pos.x, pos.y, 0),
                                               {.subOfObj = options.subOf});
  auto* entity = EntityOf<ItemEntity>(object);
  if (!entity) return nullptr;
  // Read before the record is moved into InitData; afterwards item is empty and must not be
  // dereferenced.
  const bool isCore = UsageExtensions::IsCore(item->usage);
  entity->InitData(std::move(item), false);
  if (options.showFlash) entity->PlayDropAudio();
  if (options.spread) {
    Vec2 force = options.specificForce;
    // A specificForce of practically zero counts as not given, so a drop without any push needs
    // spread set to false.
    if (glm::dot(force, force) < kNoForce) force = RandomPush(options.forceMult);
    if (auto* body = object->Object().GetComponent<RigidBody>()) body->AddForce(force);
  }
  if (options.showFlash && isCore) {
    if (RenderObject* flash =
            manager->CreateObject(ResType::PrefabOtherEffect, std::string(kItemFlash), entity->Position())) {
      // As a child of the item, the flash moves along while the push carries it.
      flash->GetTransform().SetParent(&object->GetTransform());
    }
  }
  return entity;
}

// The result has one entry per item in the same order, with null where a drop failed, so callers
// check each entry.
std::vector<ItemEntity*> DropSpecificItems(Vec3 pos, const ItemList& items, float forceMult) {
  std::vector<ItemEntity*> dropped;
  for (const auto& item : items) dropped.push_back(DropOneItem(pos, item, {.forceMult = forceMult}));
  return dropped;
}

std::vector<ItemEntity*> DropRandomItemGroup(Vec3 pos, int dropId, float forceMult, float /*addArrowRate*/) {
  DataManager& registry = DataManager::Instance();
  if (!registry.drops.contains(dropId)) return {};
  const ItemList items = registry.TryGetDropItems(dropId);
  if (items.empty()) return {};
  return DropSpecificItems(pos, items, forceMult);
}

// Gathers the rolls of all ids before dropping anything. Unknown ids are skipped, and an id listed
// twice is rolled twice.
std::vector<ItemEntity*> DropRandomItemGroups(Vec3 pos, const std::vector<int>& dropIds, float forceMult) {
  DataManager& registry = DataManager::Instance();
  ItemList all;
  for (int dropId : dropIds) {
    if (!registry.drops.contains(dropId)) continue;
    for (auto& item : registry.TryGetDropItems(dropId)) all.push_back(std::move(item));
  }
  return DropSpecificItems(pos, all, forceMult);
}

std::vector<ItemEntity*> DropGolds(Vec3 pos, int amount) {
  std::vector<int> pieces;
  // Small amounts become single coins, so 7 gives seven coins of 1; zero or less gives none.
  if (amount < kMostCoins) {
    pieces.assign(std::max(amount, 0), 1);
  } else {
    pieces.assign(kMostCoins, amount / kMostCoins);
    // The first coin takes the remainder, which keeps the total exact: 37 becomes one coin of 10
    // and nine of 3.
    pieces.front() += amount % kMostCoins;
  }
  const auto coin = DataManager::Instance().GetItem(DataManager::ItemIdGoldCoin, 0);
  const std::string iconName = coin ? coin->iconName : std::string();
  ItemList coins;
  for (int piece : pieces) coins.push_back(Coin(iconName, piece));
  return DropSpecificItems(pos, coins, 0);
}

std::vector<ItemEntity*> DropGoldsRandomPieces(Vec3 position, int goldAmount) {
  const int drawn = Random::Range(kFewestRandomPieces, kMostRandomPieces);
  // Never more coins than gold, so each is worth at least 1. A goldAmount of zero or less gives a
  // count that the test below turns away, which also keeps the division from a zero divisor.
  const int count = std::min(drawn, goldAmount);
  ItemList coins;
  if (count > 0) {
    const int base = goldAmount / count;
    const int rest = goldAmount - base * count;
    for (int i = 0; i < count; ++i) {
      auto coin = DataManager::Instance().GetItem(DataManager::ItemIdGoldCoin, 0);
      if (!coin) continue;
      // The first rest coins carry one more: 23 gold in 7 pieces has base 3 and rest 2, so two
      // coins of 4 and five of 3.
      coin->value1 = base + (i < rest ? 1 : 0);
      coins.push_back(std::move(coin));
    }
  }
  return DropSpecificItems(position, coins, 0);
}

// An empty list starts no routine and returns an empty handle. Otherwise the routine ends one
// interval after the last drop, since the last item is followed by a wait too.
RoutineHandle DropSpecificItemsForTime(Vec3 pos, ItemList items, float forceMult, float interval,
                                       std::function<void(ItemEntity&)> onDropCallBack) {
  if (items.empty()) return {};
  // The host lasts the program, so the items still to come follow the heroes out of the scene.
  return GameHostComponent::TryCreateInstance()->StartRoutine(
      DropOneAfterAnother(pos, std::move(items), forceMult, interval, std::move(onDropCallBack)));
}

// Three-way result of -1, 0 or 1, made from comparisons because a subtraction could overflow.
// DropOneAfterAnother sorts by its sign.
int ItemDataSortByUsage(const ItemData& a, const ItemData& b) {
  const int x = static_cast<int>(a.usage);
  const int y = static_cast<int>(b.usage);
  return (x > y) - (x < y);
}

// Places the item without push, sound or flash, so it stays where it was put.
ItemEntity* GenOneItem(Vec3 pos, int itemID) {
  auto item = DataManager::Instance().GetItem(itemID, 0);
  if (!item) return nullptr;
  return DropOneItem(pos, std::move(item), {.spread = false, .showFlash = false});
}

// A given itemData is used as it is and dropId is then ignored; otherwise dropId is rolled and
// only the first item of the roll is offered.
ShopItemEntity* GenShopItem(Vec3 pos, int dropId, ShopPriceType priceType,
                            std::shared_ptr<ItemData> itemData) {
  if (!itemData) {
    const ItemList rolled = DataManager::Instance().TryGetDropItems(dropId);
    // A drop whose chance can fail may leave the counter empty.
    if (rolled.empty() || !rolled.front()) return nullptr;
    itemData = rolled.front();
  }
  ObjectsManager* manager = ObjectsManager::Instance();
  if (!manager) return nullptr;
  auto* shopItem = EntityOf<ShopItemEntity>(
      manager->CreateObject(ResType::PrefabUndefined, std::string(kShopItemPrefab), pos));
  if (!shopItem) return nullptr;
  // Drawn in a statement of its own: inside the call below, the order of arguments is not fixed
  // and itemData might already have been moved from.
  const int price = itemData->RandomPrice();
  shopItem->InitData(std::move(itemData), price, priceType);
  return shopItem;
}

PrefabInfo GetItemPrefabInfo() { return PrefabInfo(ResType::PrefabUndefined, std::string(kItemPrefab)); }

// Packs an item for DropItemFromSyncItem to rebuild. SpeedX and SpeedY are not set here, though
// that function reads them as the push.
MessageMainGame::Item GenSyncItem(int id, const ItemData& item, Vec3 pos) {
  MessageMainGame::Item message{.Id = id,
                                .MetaId = item.id,
                                .Level = item.level,
                                .Value1 = item.value1,
                                .Value2 = item.value2,
                                .Amount = item.amount,
                                .X = pos.x,
                                .Y = pos.y};
  // The equipment part exists only for items that have equipData, and it repeats the item's id.
  if (item.equipData) {
    MessageMainGame::Equip& equip = message.Equip.emplace();
    equip.Id = id;
    equip.MetaId = item.equipData->id;
    for (const EquipData::EquipAttribute& attribute : item.equipData->attributes)
      equip.Attributes.push_back(
          {static_cast<MessageMainGame::AttributeType>(attribute.type), attribute.value});
  }
  return message;
}

// Takes the push from the message and draws nothing at random, so the same message gives the same
// force each time. It plays no sound and adds no flash.
ItemEntity* DropItemFromSyncItem(const MessageMainGame::Item& message) {
  std::shared_ptr<ItemData> item = GenItemDataFromSync(message);
  if (!item) return nullptr;
  ObjectsManager* manager = ObjectsManager::Instance();
  if (!manager) return nullptr;
  RenderObject* object = manager->CreateObject(ResType::PrefabUndefined, std::string(kItemPrefab),
                                               Vec3(message.X, message.Y, 0));
  auto* entity = EntityOf<ItemEntity>(object);
  if (!entity) return nullptr;
  entity->InitData(std::move(item), false);
  if (auto* body = object->Object().GetComponent<RigidBody>())
    body->AddForce({message.SpeedX, message.SpeedY});
  return entity;
}

std::shared_ptr<ItemData> GenItemDataFromSync(const MessageMainGame::Item& message) {
  return DataManager::Instance().GenItemFromSync(message);
}

// Without force, the item is marked only while a run is in its game phase; force skips that test
// but not the ones for the map and for a positive miniMap value.
void TryShowItemOnMiniMap(ItemEntity& item, bool force) {
  if (const RunContext* run = RunContext::Current(); !force && !(run && run->InGamePhase())) return;
  Managers* managers = Managers::Instance();
  MapRenderController* map = managers ? managers->map.Get() : nullptr;
  const ItemData* data = item.data.get();
  if (map && data && data->miniMap > 0) map->AddMiniMapItem(item);
}

void TryShowTreasureOnMiniMap(TreasureBoxEntity& box, bool force) {
  if (const RunContext* run = RunContext::Current(); !force && !(run && run->InGamePhase())) return;
  Managers* managers = Managers::Instance();
  if (MapRenderController* map = managers ? managers->map.Get() : nullptr) map->AddMiniMapTreasure(box);
}

}  // namespace game::GameFunctions
