/*
 * Runs the service keepers: resetting abilities, enhancing, healing and the rune shop. TryInteract
 * picks the service by the view's type and passes this entity to the panel or player call that
 * carries it out; Used then retires a keeper that serves once. The shop's goods are drawn on first
 * request and kept in the entity, and together with the used flag they go through NPCStatus into a
 * save and back. MetaLevel is not saved: Init works it out again from the players' talents.
 */
#include "game/level/objects/interactables/npc_entity.h"

#include "engine/reflect/type.h"
#include "engine/render/sprite_renderer.h"
#include "game/data/data_manager.h"
#include "game/data/records/rune_data.h"
#include "game/data/settings/difficulty_settings.h"
#include "game/data/settings/light_setting.h"
#include "game/foundation/events/hud_events.h"
#include "game/foundation/game_functions.h"
#include "game/foundation/panel_host.h"
#include "game/foundation/resources/resource_manager.h"
#include "game/foundation/run_control.h"
#include "game/foundation/run_session.h"
#include "game/foundation/types/ml_string.h"
#include "game/fx/audio/audio_manager.h"
#include "game/level/objects/map/map_render_controller.h"
#include "game/player/player_entity.h"
#include "game/ui/menus/runes/panel_rune.h"
#include "game/ui/run/panels/panel_enhance_pages.h"
#include "game/ui/run/panels/panel_reset_abilities.h"
#include "game/world/sprite/object_sprite.h"
#include "generated/ml_key.h"

namespace game {
namespace {

constexpr int kHighestPlainRare = 2;  // Rarer runes are either hidden or dear.
constexpr int kKnownPriceFactor = 6;
constexpr int kUniqueRuneTries = 30;

RuneGoodInfo PutOnSale(std::shared_ptr<RuneData> rune, float knownRatio) {
  RuneGoodInfo good{.runeData = rune, .price = rune->GetShopPrice()};
  if (rune->rare <= kHighestPlainRare) return good;
  good.unknown = Random::Value() >= knownRatio;
  if (!good.unknown) good.price *= kKnownPriceFactor;
  return good;
}

// Compares just the type and the first power-up. A rune without power-ups matches nothing, not
// even itself.
bool IsSameRune(const RuneData& a, const RuneData& b) {
  return a.type == b.type && !a.powerUps.empty() && !b.powerUps.empty() && a.powerUps[0] == b.powerUps[0];
}

// Exchanges a good's rune for one that neither the player nor the goods before it have.
void MakeUnique(std::vector<RuneGoodInfo>& goods, size_t index) {
  DataManager& data = DataManager::Instance();
  for (int attempt = 0; attempt < kUniqueRuneTries; ++attempt) {
    const std::shared_ptr<RuneData> rune = data.GenRandomRune(RuneData::kPassiveRare, /*unique=*/true);
    if (rune == nullptr) return;
    goods[index].runeData = rune;
    const auto isSame = [&](const RuneGoodInfo& earlier) { return IsSameRune(*earlier.runeData, *rune); };
    // Looks only at the goods before this one, so callers must go through the list from front to
    // back. The accepted rune is then barred from later draws until the cache is cleared.
    if (std::ranges::none_of(std::span(goods).first(index), isSame))
      return data.TempExcludeRuneFromUniquePool(*rune);
    LogInfo("Try gen unique rune in Shop failed {}", index);
  }
}

// Heal and Rune depend on a talent, and it is enough that one player has it. The other types are
// always at 1.
int MetaLevelOf(NpcType npcType) {
  if (npcType != NpcType::Heal && npcType != NpcType::Rune) return 1;
  return RunSession::Current().CheckAnyPlayerHaveTalent(npcType == NpcType::Heal
                                                            ? EffectSubType::MetaDungeonStatueRecover
                                                            : EffectSubType::MetaDungeonStatueRune);
}

}  // namespace

ENGINE_DESCRIBE(RuneGoodInfo) {
  ENGINE_FIELD(runeData).Key(0);
  ENGINE_FIELD(price).Key(1);
  ENGINE_FIELD(unknown).Key(2);
  ENGINE_FIELD(purchased).Key(3);
}

ENGINE_DESCRIBE(NPCStatus) {
  type.Base<BubbleObjectStatus>().Tag("IRenderObjectStatus", 10);
  ENGINE_FIELD(used).Key(8);
  ENGINE_FIELD(runeShopGoods).Key(9);
}

ENGINE_DESCRIBE(NPC) {
  type.Base<BubbleObject>();
  type.Field("npcType", &NPC::type);
  ENGINE_FIELDS(disableSprite, once, size);
}

ENGINE_DESCRIBE(NPCEntity) { type.Base<BubbleEntity>(); }

std::unique_ptr<RenderEntity> NPC::CreateEntity() { return std::make_unique<NPCEntity>(); }

void NPCEntity::Init(const RenderObjectStatus* loadingStatus) {
  BubbleEntity::Init(loadingStatus);
  if (const auto* status = dynamic_cast<const NPCStatus*>(loadingStatus)) {
    used = status->used;
    // A keeper that serves again and again stays enabled even if its status says used.
    if (used && EnsuredObject().once) SetEnable(false);
    // Restoring the goods keeps a reload from drawing a new assortment or forgetting what was
    // bought.
    runeShopGoods = status->runeShopGoods;
  }
  MetaLevel = MetaLevelOf(EnsuredObject().type);
}

std::shared_ptr<RenderObjectStatus> NPCEntity::GetSaveStatus(std::shared_ptr<RenderObjectStatus> saving) {
  const auto status = GivenOrNew<NPCStatus>(saving);
  status->used = used;
  status->runeShopGoods = runeShopGoods;
  return BubbleEntity::GetSaveStatus(status);
}

void NPCEntity::MountObj(RenderObject& view, bool applyStatus) {
  BubbleEntity::MountObj(view, applyStatus);
  UpdateSprite();
}

// Hangs a light on the keeper, borrowing the colour and size of the enemies' light. The NPC's size
// scales it: a setting of 2 and a size of 1.5 give 3.
void NPCEntity::OnStart() {
  BubbleEntity::OnStart();
  SceneObject* light =
      ResourceManager::CreateFromPrefab(PrefabInfo(ResType::PrefabOtherEffect, "RoleLight"), Position());
  SpriteRenderer& glow = Deref(Deref(light).GetComponentInChildren<SpriteRenderer>(/*includeInactive=*/true));
  light->GetTransform().SetParent(mountedTransform);
  glow.Object().SetActive(true);
  glow.color = GameFunctions::GetLightSetting().enemyLight;
  glow.size = Vec2(GameFunctions::GetLightSetting().enemyLightSize * EnsuredObject().size);
}

const Sprite* NPCEntity::GetSprite(bool isUsed) const {
  const NPC& npc = EnsuredObject();
  if (isUsed && npc.disableSprite) return npc.disableSprite.Get();
  const auto* renderer = npc.GetComponent<SpriteRenderer>();
  return renderer ? renderer->sprite.Get() : nullptr;
}

// Prefers what the mounted view shows right now. A stored keeper, or a view without a renderer,
// falls back to the look that the used flag calls for.
const Sprite* NPCEntity::GetCurrentSprite() const {
  const RenderObject* view = IsMounted() ? OwnView() : nullptr;
  const auto* renderer = view ? view->GetComponent<SpriteRenderer>() : nullptr;
  return renderer ? renderer->sprite.Get() : GetSprite(used);
}

// A keeper without a mounted view still gets its minimap icon updated; MountObj calls this again
// for the view.
void NPCEntity::UpdateSprite() {
  const Sprite* sprite = GetSprite(used);
  if (const Ref<ObjectSprite> controller = IsMounted() ? GetSpriteController() : nullptr)
    controller->SetSprite(sprite);
  if (MapRenderController* map = MapRenderController::Current()) map->SetMiniMapCommonItem(*this, sprite);
}

void NPCEntity::OnVisibleInMiniMap(bool) {
  if (MapRenderController* map = MapRenderController::Current())
    map->SetMiniMapCommonItem(*this, GetCurrentSprite());
}

void NPCEntity::Used() {
  if (!EnsuredObject().once) return;
  // Set before UpdateSprite, which chooses the sprite by this flag.
  used = true;
  SetEnable(false);
  UpdateSprite();
}

bool NPCEntity::IsFakeInteract() const {
  return (EnsuredObject().type == NpcType::Rune && MetaLevel == 0) || BubbleEntity::IsFakeInteract();
}

// Returns true for each type, even for None and for a rune shop that turns the player away. No
// case calls Used here: the keeper is handed on with the panel or the heal.
bool NPCEntity::TryInteract(PlayerEntity& player) {
  switch (EnsuredObject().type) {
    case NpcType::None: break;
    case NpcType::TalentSelet: {
      auto& panel = Deref(PanelHost::Current()->GetPanel<PanelResetAbilities>(PanelType::AbilitiesRandom));
      panel.npc = this;
      panel.PushAndPause(true, false);
      break;
    }
    case NpcType::Enhance: Deref(RunControl::Current()->OpenEnhanceUI()).npc = this; break;
    case NpcType::Heal:
      player.TryRestRoomHeal(*this);
      AudioManager::PlayRandomSfx(AudioUseType::ItemPickPotion, player.Position2D());
      break;
    case NpcType::Rune: OpenRuneShop(); break;
  }
  return true;
}

void NPCEntity::OpenRuneShop() {
  PanelHost& ui = *PanelHost::Current();
  if (MetaLevel == 0) {
    OnHudNotice(SimpleMessageMLNotice{MLString(MLKey::ui_message_invalidForTalent)});
    return;
  }
  auto& panel = Deref(ui.GetPanel<PanelRuneNPC>(PanelType::RuneNPC));
  panel.Init(this);
  panel.PushAndPause(true, false);
}

// The reference points into the entity's own list. Later calls return the same goods, with their
// purchased marks, rather than a new draw.
const std::vector<RuneGoodInfo>& NPCEntity::RuneShop_GetRuneGoods() {
  if (!runeShopGoods) runeShopGoods = RuneShop_GenerateRuneGoods();
  return *runeShopGoods;
}

// Matches by pointer, so the rune has to be the very object taken from the goods, not an equal
// one. An unknown rune, or a shop not yet drawn, changes nothing.
void NPCEntity::RuneShop_SetRunePurchased(const RuneData* rune) {
  if (!runeShopGoods) return;
  const auto good =
      std::ranges::find_if(*runeShopGoods, [&](const auto& each) { return each.runeData.get() == rune; });
  if (good != runeShopGoods->end()) good->purchased = true;
}

std::vector<RuneGoodInfo> NPCEntity::RuneShop_GenerateRuneGoods() {
  DataManager& data = DataManager::Instance();
  const DifficultySettings& settings = Deref(RunSession::Current().CurrentDifficulty());
  std::vector<RuneGoodInfo> goods;
  for (const auto& rune : data.GenRandomRunes(SellRuneAmount, settings.runeShopRare)) {
    goods.push_back(PutOnSale(rune, settings.runeShopKnownRatio));
  }
  // Rarest first, and known before hidden within a rarity, because false sorts before true:
  // rarities 2, 4 hidden and 4 known become 4 known, 4 hidden, 2. Equal goods keep their drawn
  // order.
  std::ranges::stable_sort(
      goods, {}, [](const RuneGoodInfo& good) { return std::pair(-good.runeData->rare, good.unknown); });
  // Runs after the sort, since MakeUnique compares a good with those in front of it. Hidden goods
  // and other rarities keep the rune first drawn.
  for (size_t i = 0; i < goods.size(); ++i) {
    if (goods[i].runeData->rare == RuneData::kPassiveRare && !goods[i].unknown) MakeUnique(goods, i);
  }
  // The exclusions serve this one draw; left in place, they would narrow later unique draws.
  data.ClearUniqueRuneExcludingCache();
  return goods;
}

}  // namespace game
