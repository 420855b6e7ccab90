// What shows around a hero: its light, the small bar that carries its effect icons, failure messages and the
// effect objects that its actions leave.
#include "engine/render/sprite_renderer.h"
#include "game/data/data_manager.h"
#include "game/data/definitions/effect_data.h"
#include "game/data/definitions/power_up_data.h"
#include "game/data/records/player_role_data.h"
#include "game/data/records/power_up_status.h"
#include "game/data/settings/game_setting.h"
#include "game/data/settings/light_setting.h"
#include "game/effects/effect_status.h"
#include "game/foundation/events/fight_feedback.h"
#include "game/foundation/game_functions.h"
#include "game/foundation/panel_host.h"
#include "game/foundation/types/ml_string.h"
#include "game/foundation/ui_index.h"
#include "game/fx/skill_effect_entity.h"
#include "game/player/player_display.h"
#include "game/player/player_entity.h"
#include "game/player/player_life_cycle.h"
#include "game/ui/run/hud/buff_icon.h"
#include "game/ui/run/hud/enemy_statuses.h"
#include "game/world/entity/render_object.h"
#include "game/world/manager/objects_manager.h"

namespace game {
namespace {

// The pages leave out what a rune or the meta progression gives, skills and skill enhancements.
bool IsListedPassive(const PowerUpData& powerUp) {
  return !powerUp.IsMeta() && !powerUp.IsSkill() && !powerUp.IsEnhance();
}

}  // namespace

RenderEntity* PlayerEntity::CreateEffectObject(const PrefabInfo& prefab, Vec3 position, Transform* parent,
                                               std::optional<Quat> rotation) {
  ObjectsManager* objects = ObjectsManager::Instance();
  if (!objects) return nullptr;
  RenderObject* view = objects->CreateObject(prefab, position, {.rotation = rotation});
  if (!view) return nullptr;
  if (parent) view->GetTransform().SetParent(parent);
  return view->entity.Get();
}

void PlayerEntity::DestroyEffect(RenderEntity* effect) {
  if (!effect || effect->IsTrash()) return;
  if (auto* skillEffect = dynamic_cast<SkillEffectEntity*>(effect)) {
    skillEffect->StartDestroy();
  } else {
    effect->DestroyThis();
  }
}

void PlayerEntity::ShowFailMessage(const std::string& text) {
  OnFightFeedback(FloatTextNotice{text, FloatTextStyle::Fail, Position2D()});
}

void PlayerEntity::ShowFailMessageML(MLKey key) { ShowFailMessage(MLString(key).Value()); }

void PlayerEntity::CheckPlayerLight() {
  const LightSetting& light = GameFunctions::GetLightSetting();
  if (!light.usePlayerLight) {
    if (display->roleLightSprite) display->roleLightSprite->Object().SetActive(false);
    return;
  }
  if (!display->roleLightSprite) {
    RenderEntity* made =
        CreateEffectObject({ResType::PrefabOtherEffect, "PlayerLight"}, Position(), mountedTransform.Get());
    if (made && made->IsMounted())
      display->roleLightSprite = made->mountedSceneObject->GetComponentInChildren<SpriteRenderer>();
  }
  SpriteRenderer* sprite = display->roleLightSprite.Get();
  if (!sprite) return;
  if (!sprite->Object().IsActive()) sprite->Object().SetActive(true);
  sprite->color = light.playerLight;
  const float size = light.playerLightSize * Size();
  sprite->GetTransform().SetLocalScale(Vec3(size, size, 1));
}

void PlayerEntity::CreateInSceneStatusUI() {
  PanelHost* ui = PanelHost::Current();
  if (!statusUi && !IsDead() && ui) {
    statusUi = ui->CreateEnemyStatusUI();
    if (statusUi) {
      statusUi->Init(*this, /*show=*/true, GetSelfTargetTrans(), /*dontShowHp=*/true);
      statusUi->SetColor(team == Team::Enemy ? 0 : 1);
    }
  }
  if (statusUi && !statusUi->Object().IsActive() && !IsDead()) statusUi->Object().SetActive(true);
}

void PlayerLifeCycle::ReturnStatusUi() {
  EnemyStatuses* bar = hero.statusUi.Get();
  hero.statusUi = nullptr;
  if (bar && PanelHost::Current()) PanelHost::Current()->PoolEnemyStatusUI(bar);
}

std::string PlayerEntity::GetStatsDesc() const { return data ? data->GetStatsString() : std::string(); }

std::vector<std::shared_ptr<PowerUpStatus>> PlayerEntity::GetPassivePowerUpsToShowInUI() const {
  std::vector<std::shared_ptr<PowerUpStatus>> shown;
  if (!data) return shown;
  for (const std::shared_ptr<PowerUpStatus>& owned : data->powerUps) {
    if (!owned || !owned->data || !IsListedPassive(*owned->data)) continue;
    if (std::ranges::any_of(shown, [&](const auto& kept) { return kept->id == owned->id; })) continue;
    shown.push_back(owned);
  }
  const PowerUpData* hp = DataManager::Instance().GetHpPowerUp();
  std::ranges::stable_sort(shown, [hp](const auto& a, const auto& b) {
    const bool aHp = a->data == hp;
    const bool bHp = b->data == hp;
    if (aHp != bHp) return aHp;
    if (a->EffectingLevel() != b->EffectingLevel()) return a->EffectingLevel() > b->EffectingLevel();
    if (a->data->type == b->data->type) return a->data->dataId < b->data->dataId;
    return a->data->type > b->data->type;
  });
  return shown;
}

BuffIcon* PlayerEntity::ShowEffectIcon(EffectStatus& effect) {
  if (effect.data && effect.data->HasMetaTag(EffectMetaTag::ShowIconInScene)) {
    CreateInSceneStatusUI();
    return statusUi ? statusUi->ShowEffectIcon(effect) : nullptr;
  }
  if (IsBackup || IsCopy()) return nullptr;
  const AssetRef<Sprite> icon = effect.GetIconForStatusUI();
  OnFightFeedback(FloatTextNotice{std::string(), FloatTextStyle::Normal, Position2D(), icon.Get()});
  UIIndex* hud = UIIndex::Instance();
  if (!hud || !hud->buffIconRoot || !hud->buffIconTemplate) return nullptr;
  SceneObject& made = Instantiate(*hud->buffIconTemplate, {.parent = hud->buffIconRoot.Get()});
  made.SetActive(true);
  auto* buff = made.GetComponent<BuffIcon>();
  if (!buff) return nullptr;
  buff->Init(effect);
  made.GetTransform().SetSiblingIndex(0);
  return buff;
}

}  // namespace game
