/*
 * Grants one random buff and then goes dark. InitAsRandom draws the buff once and keeps it,
 * ApplyLook shows it on the view, and TryInteract spends the shrine through Interact before it
 * gives the effect to the player.
 */
#include "game/level/objects/interactables/shrine_entity.h"

#include "engine/reflect/type.h"
#include "engine/render/sprite_renderer.h"
#include "game/data/data_manager.h"
#include "game/data/definitions/effect_data.h"
#include "game/foundation/events/hud_events.h"
#include "game/foundation/helpers/random_picks.h"
#include "game/player/player_entity.h"
#include "game/world/manager/objects_manager.h"
#include "generated/ml_key.h"

namespace game {
namespace {

// The shrine's own words, the same in every language.
constexpr std::string_view kGainedEffect = "获得效果[{0}]";

}  // namespace

ENGINE_DESCRIBE(ShrineBuff) { ENGINE_FIELDS(effectId, effectPrefab, setSprites); }

ENGINE_DESCRIBE(Shrine) {
  type.Base<BubbleObject>();
  ENGINE_FIELDS(setRenderers, randomBuffPool, onGo, offGo);
}

ENGINE_DESCRIBE(ShrineEntity) { type.Base<BubbleEntity>(); }

std::unique_ptr<RenderEntity> Shrine::CreateEntity() { return std::make_unique<ShrineEntity>(); }

std::vector<AssetRef<Template>> Shrine::GetAssetReferences() const {
  std::vector<AssetRef<Template>> references = BubbleObject::GetAssetReferences();
  // Which buff will be drawn is not known yet, so the effects of the whole pool are listed.
  for (const ShrineBuff& buff : randomBuffPool) references.push_back(buff.effectPrefab);
  return references;
}

void ShrineEntity::MountObj(RenderObject& view, bool applyStatus) {
  BubbleEntity::MountObj(view, applyStatus);
  ApplyLook();
}

void ShrineEntity::OnStart() {
  BubbleEntity::OnStart();
  InitAsRandom();
}

void ShrineEntity::InitAsRandom() {
  // A buff already drawn stays, so the look the player saw matches what is granted.
  if (buff) return;
  buff = CommonFunctions::RandomElement(Deref(GetObjOrPrefabInstance<Shrine>()).randomBuffPool);
  ApplyLook();
}

// Needs both a view and a buff, which may come in either order; MountObj and InitAsRandom each
// call it, and the later one takes effect.
void ShrineEntity::ApplyLook() {
  const auto* view = dynamic_cast<Shrine*>(OwnView());
  if (view == nullptr || !buff) return;
  // Goes by the shorter list: 3 sprites for 2 renderers set 2. An empty sprite leaves its renderer
  // as it was.
  for (size_t i = 0; i < std::min(buff->setSprites.size(), view->setRenderers.size()); ++i) {
    if (buff->setSprites[i]) view->setRenderers[i]->sprite = buff->setSprites[i];
  }
  view->onGo->SetActive(Enable());
  view->offGo->SetActive(!Enable());
}

const ShrineBuff& ShrineEntity::Interact(PlayerEntity&) {
  InitAsRandom();
  // Disabled before ApplyLook, which switches onGo and offGo by Enable.
  SetEnable(false);
  ApplyLook();
  return *buff;
}

bool ShrineEntity::TryInteract(PlayerEntity& player) {
  const ShrineBuff& granted = Interact(player);
  const EffectDataNew& effect = Deref(DataManager::Instance().GetEffectNew(granted.effectId));
  OnHudNotice(SimpleMessageNotice{FormatText(kGainedEffect, effect.NameML())});
  player.AddEffect(&effect, {.level = 0});
  // The effect object appears at the shrine, not at the player.
  ObjectsManager::Instance()->CreateObject(granted.effectPrefab, Position());
  return true;
}

}  // namespace game
