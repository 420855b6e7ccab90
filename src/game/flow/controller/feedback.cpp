// What a hit shows and feels like, the HUD's skill buttons and target cursor, and the looks that options and
// developer switches change.
#include "engine/particles/particle_system.h"
#include "engine/render/material.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphics/image.h"
#include "game/ai/commander/ai_commander.h"
#include "game/data/data_manager.h"
#include "game/data/definitions/weapon_type_setting.h"
#include "game/data/settings/combat_settings.h"
#include "game/data/settings/game_setting.h"
#include "game/flow/controller/debug_looks_state.h"
#include "game/flow/controller/feedback_state.h"
#include "game/flow/game.h"
#include "game/flow/game_controller.h"
#include "game/foundation/diagnostics/debug_settings.h"
#include "game/foundation/events/hud_events.h"
#include "game/foundation/events/overloaded.h"
#include "game/foundation/map/map_data.h"
#include "game/foundation/panel_host.h"
#include "game/foundation/ui_index.h"
#include "game/fx/material_hue_shift.h"
#include "game/fx/scenery/blood_color_setter.h"
#include "game/fx/skill_effect.h"
#include "game/player/player_entity.h"
#include "game/player/player_lock_on.h"
#include "game/roles/enemy/enemy_entity.h"
#include "game/storage/user_data_manager.h"
#include "game/ui/run/hud/float_text_entity.h"
#include "game/ui/run/hud/skill_slot_button.h"
#include "game/ui/run/hud/target_cursor.h"
#include "game/world/battle/destroyable_entity.h"
#include "game/world/manager/objects_manager.h"

namespace game {
namespace {

// Turns what the fights raise into numbers, effects, shakes and pauses, and keeps the HUD and the
// shader looks in step with the game. Notices reach the running controller through two
// subscriptions made at static initialization, and HearFightFeedback hands each kind to the method
// that shows it. A full hit goes through ShowHitEffect: text first, then the effect, then the
// pause. Floating texts and sorting orders keep their memory in FeedbackState, the developer's
// tints in DebugLooksState. The DebugCheck methods read their switches afresh, so calling one
// again after a switch changes applies or undoes it.
constexpr float kFloatTextMemorySeconds = 0.5f;
// Measured on each axis by itself, so the crowded area round a text is a square and not a circle.
constexpr float kFloatTextCrowdDistance = 0.3f;
// The largest shift on each axis, either way. It is twice the crowd distance, so most shifts clear
// the older text, though a small random one may not.
constexpr float kFloatTextShift = 0.6f;
// Multiplies the enemy's size, and the result multiplies the effect's initial scale: an enemy of
// size 1.2 leaves a stain 3.6 times the initial one.
constexpr float kBloodStainScale = 3;
// A role is drawn larger than the body it collides with: the lock's brackets frame the monster's drawing, and
// fade where they would stand over the hero's.
constexpr float kLockFrameShare = 1.5f;
// Renderers on other layers keep the sorting order they came with.
constexpr std::array<std::string_view, 2> kShadowLayers{"RoleShadow", "DeadShadow"};

// Defined by exclusion: a style added to the enum counts as a damage number, and is hidden with
// them, unless it is named here.
bool IsDamageNumberStyle(FloatTextStyle style) {
  return style != FloatTextStyle::Normal && style != FloatTextStyle::Fail;
}

// Degrees about z, from up to the direction.
float AngleFromUp(Vec2 direction) {
  // A direction without length counts as up, which means no turn.
  if (glm::length(direction) <= 0) return 0;
  // x is negated because a positive turn about z is counterclockwise: right (1, 0) gives -90, left
  // (-1, 0) gives 90 and up gives 0.
  return glm::degrees(std::atan2(-direction.x, direction.y));
}

// Works from the initial scale and not the current one, so scaling the same object twice does not
// compound. An object without a SkillEffect keeps its size.
void ScaleEffect(SceneObject& object, float scale) {
  if (auto* effect = object.GetComponent<SkillEffect>())
    effect->GetTransform().SetLocalScale(effect->initialScale * scale);
}

// Whichever controller runs the level hears what the fights raise; between levels nobody does, as a call
// through the missing controller did nothing.
const ListenerId kHearsFightFeedback = OnFightFeedback.Subscribe([](const FightFeedbackNotice& notice) {
  if (GameController* controller = GameController::Instance()) controller->HearFightFeedback(notice);
});

// The skill buttons and the items flying to the HUD belong to the level's controller.
const ListenerId kHearsHud = OnHudNotice.Subscribe([](const HudNotice& notice) {
  GameController* controller = GameController::Instance();
  if (!controller) return;
  if (std::holds_alternative<SkillButtonsNotice>(notice)) controller->UpdateSkillButtons();
  if (const auto* picked = std::get_if<PickItemNotice>(&notice))
    controller->ShowPickItem(picked->position, picked->item);
});

}  // namespace

// std::visit needs a handler for every kind in the variant, so a new kind of notice has to get its
// lambda here before the code compiles.
void GameController::HearFightFeedback(const FightFeedbackNotice& notice) {
  std::visit(Overloaded{
                 [this](const HitFeedback& hit) { ShowHitEffect(hit); },
                 [this](const ShakeNotice& shake) {
                   // Only the two timed kinds read shake.time.
                   switch (shake.kind) {
                     case ShakeNotice::Kind::S: return ShakeScreenS();
                     case ShakeNotice::Kind::M: return ShakeScreenM();
                     case ShakeNotice::Kind::L: return ShakeScreenL();
                     case ShakeNotice::Kind::Constant: return ShakeScreenConstant();
                     case ShakeNotice::Kind::ForTime: return ShakeScreenForTime(shake.time);
                     case ShakeNotice::Kind::ForTimeUnscale: return ShakeScreenForTimeUnscale(shake.time);
                     case ShakeNotice::Kind::Stop: return StopShake();
                   }
                 },
                 [this](const TimeSlowNotice& slow) {
                   // The empty argument stands where Lose passes its callback: a slow motion asked
                   // for by a notice tells nobody when its time is up.
                   TimeSlow(slow.type, slow.scale, slow.time, slow.mode, {}, slow.ignorePlayerTeam);
                 },
                 [this](const TimeSlowEndNotice& end) { EndTimeSlow(end.type); },
                 [this](const FlashNotice& flash) { Flash(flash.type, flash.power); },
                 [this](const VibrationNotice& pad) { VibrateGamePadForTime(pad.power, pad.time); },
                 [this](const FloatTextNotice& text) {
                   // The notice brings a ready sprite and not an icon's name, hence the empty
                   // name.
                   ShowFloatText(text.content, text.style, text.position, {}, text.icon);
                 },
                 [this](const HitTextNotice& text) { ShowHitText(text.pos, text.actionType, text.damage); },
                 [this](const BloodStainNotice& stain) { ShowBloodStain(*stain.enemy); },
                 [this](const RangeHitPauseNotice& pause) {
                   MakeHitPauseForRange(pause.hitSetting, pause.isShake, pause.isLaterHit, pause.bullet,
                                        pause.attackArea, pause.damageReceiver);
                 },
                 [this](const BloodSplashNotice& splash) {
                   // The enemy is dereferenced here and for the stain, so whoever raises either
                   // notice must name one.
                   ShowBloodSplash(*splash.enemy, splash.direction, splash.isS);
                 },
             },
             notice);
}

// ---- Floating texts

void GameController::ShowFloatText(const std::string& content, FloatTextStyle style, Vec2 position,
                                   const std::string& iconName, const Sprite* icon) {
  // Leaves before anything is remembered, so a hidden number never pushes a later visible text
  // aside.
  if (!feedback->shouldDamageNumber && IsDamageNumberStyle(style)) return;
  const float now = LevelTime;
  // Times are appended in order, so everything before the first recent one is stale. At level time
  // 10 a text shown at 9.4 is forgotten and one shown at 9.5 still counts.
  const auto stale = std::ranges::find_if(
      feedback->recentFloatTextTime, [&](float shown) { return !(shown < now - kFloatTextMemorySeconds); });
  // Counted before the erase, which invalidates the iterator. Dropping the same number from both
  // vectors keeps each time paired with its position.
  const auto dropped = stale - feedback->recentFloatTextTime.begin();
  feedback->recentFloatTextTime.erase(feedback->recentFloatTextTime.begin(), stale);
  feedback->recentFloatTextPos.erase(feedback->recentFloatTextPos.begin(),
                                     feedback->recentFloatTextPos.begin() + dropped);
  // Stays zero when nothing is near; the text is told of its shift either way.
  Vec2 moved(0);
  for (const Vec3& shown : feedback->recentFloatTextPos) {
    const Vec2 apart = glm::abs(Vec2(shown) - position);
    // Crowding needs both axes to be close: 0.2 apart in x but 0.5 in y is far enough, 0.2 in both
    // is not.
    if (apart.x >= kFloatTextCrowdDistance || apart.y >= kFloatTextCrowdDistance) continue;
    // Texts that would cover each other move apart.
    const float dx = Random::Range(-kFloatTextShift, kFloatTextShift);
    // Drawn in a statement of its own, since the order in which constructor arguments are
    // evaluated is not fixed and the random sequence could differ between compilers.
    const float dy = Random::Range(-kFloatTextShift, kFloatTextShift);
    moved = Vec2(dx, dy);
    // The position itself moves, so the text is both created and remembered where it really shows.
    position += moved;
    // The oldest crowding text decides, and a text shifts at most once: its new place is not
    // compared with the others.
    break;
  }
  auto* text = ObjectsManager::Instance()->CreateReusedEntity<FloatTextEntity>(FloatTextEntity::Template(),
                                                                               Vec3(position, 0));
  // A sprite wins over an icon's name, and the plain form serves when there is neither.
  if (text) {
    if (icon)
      text->InitIcon(icon, content, style, moved);
    else if (!iconName.empty())
      text->InitIcon(iconName, content, style, moved);
    else
      text->Init(content, style, moved);
  }
  // Both vectors grow together, even when no text entity was given, because the trimming above
  // relies on their equal length.
  feedback->recentFloatTextTime.push_back(now);
  feedback->recentFloatTextPos.push_back(Vec3(position, 0));
}

void GameController::ShowHitText(Vec2 pos, HitEffectActionType actionType, int damage) {
  // A hit that did no damage shows no number at all.
  if (damage == 0) return;
  // The small style also serves every action type that is not named below, Default among them.
  FloatTextStyle style = FloatTextStyle::DamageEnemyS;
  if (actionType == HitEffectActionType::M) style = FloatTextStyle::DamageEnemyM;
  if (actionType == HitEffectActionType::L) style = FloatTextStyle::DamageEnemyL;
  if (actionType == HitEffectActionType::Kill) style = FloatTextStyle::DamageKill;
  ShowFloatText(std::to_string(damage), style, pos);
}

// KILL has a damage number's style, so switching damage numbers off hides it too.
void GameController::ShowKillText(Vec2 pos) { ShowFloatText("KILL", FloatTextStyle::DamageKill, pos); }

// ---- Hits

void GameController::ShowHitEffect(const HitFeedback& hit) {
  const DataManager& data = Game::Data();
  // Chosen by the hit's own action type. It drives the effect and the flash, and the pause as well
  // unless a hit stop type replaces it below.
  const HitEffectSetting* setting = data.GetHitEffectSetting(hit.actionType, hit.damageType);
  // A forced kill shows the word in place of the number, whatever the damage was.
  if (hit.isForceKill) {
    ShowKillText(hit.pos);
  } else {
    // Default means that the hit names no text type of its own, and the action type then picks the
    // style.
    const HitEffectActionType textType =
        hit.hitTextType != HitEffectActionType::Default ? hit.hitTextType : hit.actionType;
    ShowHitText(hit.pos, textType, hit.damage);
  }
  // Must come before the setting is replaced for the hit stop, or the effect would be taken from
  // the wrong entry.
  if (!hit.dontShowVfx) ShowHitVfx(setting, hit.pos, hit.hue, hit.flash);
  if (!hit.timeSlow) return;
  if (hit.hitStopType != HitEffectActionType::Default)
    setting = data.GetHitEffectSetting(hit.hitStopType, hit.damageType);
  // A hit can look like one action type and pause like another: with action type S and hit stop
  // type L it shows S's effect and pauses by L's setting.
  MakeHitPause(setting, hit.shake, hit.isRange, hit.isLaterHit);
}

void GameController::ShowHitVfx(const HitEffectSetting* hitSetting, Vec2 pos, Color hue, bool isFlash) {
  // Without a setting there is neither effect nor flash.
  if (!hitSetting) return;
  if (const Template* asset = hitSetting->asset.Get()) {
    if (RenderObject* effect = ObjectsManager::Instance()->CreateObject(PrefabInfo(asset), Vec3(pos, 0))) {
      // A scale of zero or less leaves the effect's size as it is.
      if (hitSetting->scale > 0) ScaleEffect(effect->Object(), hitSetting->scale);
      // Color::Clear() stands for no tint. It clears the shift outright instead of skipping it, so
      // a tint set earlier on the same object cannot stay.
      if (auto* hueShift = effect->Object().GetComponent<MaterialHueShift>()) {
        if (hue == Color::Clear())
          hueShift->Clear();
        else
          hueShift->SetColor(hue);
      }
    }
  }
  // Does not depend on the effect: a setting without an asset can still flash.
  if (isFlash && hitSetting->flashPower > 0) Flash(FlashColorType::Hit, hitSetting->flashPower);
}

// ---- Blood

void GameController::ShowBloodSplash(EnemyEntity& enemy, Vec2 direction, bool isS) {
  // The player's option is asked at each splash, so a change takes effect from the next one on.
  if (!UserDataManager::Options().GetBool(Options::Item::BloodSplash)) return;
  // Turns the effect so that its own up points along the direction of the splash.
  const Quat rotation = glm::angleAxis(glm::radians(AngleFromUp(direction)), Vec3(0, 0, 1));
  const ResDefine resource = isS ? ResDefine::BloodHitParticlesS : ResDefine::BloodHitParticles;
  RenderObject* effect = ObjectsManager::Instance()->CreateObject(PrefabInfo(resource), enemy.Position(),
                                                                  {.rotation = rotation});
  if (!effect) return;
  // Sized by the enemy's blood property, unlike the stain, which follows the body's size.
  ScaleEffect(effect->Object(), enemy.GetPropertyFloat(ObjectPropertyKey::SizeBlood));
  BloodColorSetter::Apply(effect->Object());
}

void GameController::ShowBloodStain(EnemyEntity& enemy) {
  if (!UserDataManager::Options().GetBool(Options::Item::BloodStain)) return;
  RenderObject* effect = ObjectsManager::Instance()->CreateObject(ResType::PrefabOtherEffect,
                                                                  "BloodDeadParticles", enemy.Position());
  if (!effect) return;
  const Vec3 up =
      enemy.IsMounted() ? enemy.OwnView()->GetTransform().Rotation() * Vec3(0, 1, 0) : Vec3(0, 1, 0);
  // Only the turn in the plane is kept. A mounted enemy whose view is turned 90 degrees has its up
  // at (-1, 0), so the stain turns 90 too; an unmounted one's stays upright.
  effect->GetTransform().SetRotation(glm::angleAxis(glm::radians(AngleFromUp(Vec2(up))), Vec3(0, 0, 1)));
  ScaleEffect(effect->Object(), enemy.Size() * kBloodStainScale);
}

// ---- HUD

void GameController::ShowPlayerLockingEffect() {
  UIIndex* index = UIIndex::Instance();
  TargetCursor* cursor = index ? index->lockingEffect.Get() : nullptr;
  PlayerEntity* player = MyPlayer();
  BattleEntity* target = player ? player->lockOn->lockingTarget.Get() : nullptr;
  // Such a target counts as none, both for the cursor and for what is remembered below.
  if (target && target->IsTrash()) target = nullptr;
  if (cursor) {
    // Destroyable things can be locked on to, but the cursor does not mark them.
    if (target && !dynamic_cast<DestroyableEntity*>(target)) {
      cursor->KeepInSight(player->Position(), player->Size() * kLockFrameShare);
      // The last argument is true only when the target differs from the one remembered by the
      // previous call, that is, when the lock has just moved here.
      cursor->ShowAround(target->Position(), target->Size() * kLockFrameShare,
                         target != feedback->lastPlayerLockingTarget.Get());
    } else {
      cursor->Hide();
    }
  }
  // Remembered even while the cursor is hidden, so going from a monster to a destroyable and back
  // counts as a new lock.
  feedback->lastPlayerLockingTarget = target;
}

void GameController::UpdateSkillButtons() {
  PlayerEntity* player = MyPlayer();
  // A level played without its HUD, as the arenas of the tests are, has no buttons to bind.
  if (!player || !PanelHost::Current() || !UIIndex::Instance()) return;
  PanelHost& ui = *PanelHost::Current();
  // The buttons keep the closure after this call returns, so it holds a Ref, which tests false
  // once the hero is gone, and not the bare pointer.
  const Ref<PlayerEntity> hero(player);
  const auto bind = [&](std::shared_ptr<SkillState> skill, InputCmd cmd) {
    // Whether the skill can be used is asked when the button calls, not settled at binding; the
    // closure's copy of the pointer keeps the skill alive until then.
    ui.BindSkillButton(skill, cmd, [hero, skill] { return hero && hero->CheckSkillCanUse(skill); });
  };
  bind(player->GetNormalSkill(), InputCmd::Skill);
  bind(player->GetUltraSkill(true), InputCmd::SkillUltra);
  bind(player->GetRollSkill(), InputCmd::Roll);
  bind(player->GetAttackSkill(), InputCmd::Attack);
  bind(player->GetCharacterSpecialSkill(), InputCmd::CharacterSpecial);
  bind(player->GetSecondSkill(), InputCmd::Support);
  // Binding passes a skill and a command but no weapon, so the attack button's icon is set apart.
  UpdateAttackButton();
}

void GameController::UpdateAttackButton() {
  const PlayerEntity* player = MyPlayer();
  const OneWeaponTypeSetting* weapon = player ? player->CurrentWeaponSetting() : nullptr;
  UIIndex* index = UIIndex::Instance();
  if (!weapon || !index) return;
  const auto button = index->skillButtonDict.find(InputCmd::Attack);
  // The button may be absent, empty or without an image; the icon then stays as it was.
  if (button == index->skillButtonDict.end() || !button->second || !button->second->icon) return;
  button->second->icon->sprite = weapon->attackIcon;
}

// ---- Sorting orders that let shadows and particles batch

void GameController::CheckSpriteSortingLayer(SpriteRenderer& renderer) {
  const Sprite* sprite = renderer.sprite.Get();
  if (!sprite || std::ranges::find(kShadowLayers, renderer.sortingLayer) == kShadowLayers.end()) return;
  // Keyed by texture and not by sprite, so sprites cut from one atlas share an order and can be
  // drawn together.
  const Texture* texture = &sprite->GetTexture();
  auto [order, added] =
      feedback->shadowTextureSortingOrder.try_emplace(texture, feedback->shadowLastSortingOrder);
  // The counter moves only for a texture not met before: the first gets 0, the second 1, and
  // another renderer with the first texture gets 0 again.
  if (added) ++feedback->shadowLastSortingOrder;
  renderer.sortingOrder = order->second;
}

// The same scheme as for shadows, but keyed by material, on whatever layer the particles are, and
// with its own counter, which starts at 1.
void GameController::CheckParticleSortingLayer(ParticleSystem& particles) {
  const Material* material = particles.material.Get();
  if (!material) return;
  auto [order, added] =
      feedback->particleSortingOrder.try_emplace(material, feedback->particleLastSortingOrder);
  if (added) ++feedback->particleLastSortingOrder;
  particles.sortingOrder = order->second;
}

// ---- Looks

void GameController::DebugCheckSetBloodColor() {
  const DebugSettings& debug = DebugSettings::Instance();
  // The developer's colour wins over the player's option.
  if (debug.setBloodColor) {
    ShaderGlobals::SetColor("_BloodColor", debug.bloodColor);
    return;
  }
  const auto& colors = Game::Configure().deadColors;
  // Without configured colours the shader keeps the colour it has; this also makes front() below
  // valid.
  if (colors.empty()) return;
  const auto wanted = UserDataManager::Options().GetEnum<Options::BloodColor>(Options::Item::BloodColor);
  const auto found = std::ranges::find(colors, wanted, &BloodColorSetting::type);
  // An option with no matching entry falls back to the first configured colour.
  ShaderGlobals::SetColor("_BloodColor", (found != colors.end() ? *found : colors.front()).color);
}

void GameController::TestSteeringLock() {
  PlayerEntity* player = MyPlayer();
  if (!player || !map) return;
  constexpr float kApart = 0.3f, kRaised = 0.02f, kBeyond = 2.56f, kWalkSeconds = 10;
  // Two cells from the hero's own along y.
  const IntVector2 cell = map->PositionToPoint(player->Position2D()) + IntVector2(0, 2);
  const Vec2 center = map->PointToCenterPosition(cell);
  for (const float side : {-1.f, 1.f}) {
    // With side -1 the walker starts 0.3 left of the centre, with side 1 as far to the right.
    const Vec2 at = center + Vec2(side * kApart, kRaised);
    RenderObject* view =
        ObjectsManager::Instance()->CreateObject(ResType::Monster, "m102_zombie", ToVec3(at));
    auto* walker = view ? view->entity.As<EnemyEntity>() : nullptr;
    // A walker that could not be created, or has no commander, is skipped; the other still walks.
    if (!walker || !walker->usingAiCommander) continue;
    AiCommander& ai = *walker->usingAiCommander;
    ai.isDebugingWalkToPos = true;
    // Each goes past the other's start: the left one runs from x -0.3 to 2.26, the right one from
    // 0.3 to -2.26, so their paths cross. Both end at the centre's height.
    ai.debugWalkToPos = ToVec3(at + Vec2(-side * kBeyond, -kRaised));
    ai.GotoAiState(AIState::WalkToTarget, kWalkSeconds);
  }
}

void GameController::AddBlood(SceneObject& blood) {
  // Blood already noted is left alone: a second pass would read the tinted colour and keep it as
  // the original.
  if (!debugLooks->bloodEffects.insert(Ref<SceneObject>(&blood)).second) return;
  const DebugSettings& debug = DebugSettings::Instance();
  if (!debug.setBloodColor) return;
  if (auto* renderer = blood.GetComponentInChildren<SpriteRenderer>()) {
    // Read before the tint overwrites it. One field serves all blood, so each newly tinted one
    // replaces the colour kept before.
    debugLooks->originBloodColor = renderer->color;
    renderer->color = debug.bloodColor;
  }
}

void GameController::DebugCheckLightScale() {
  const DebugSettings& debug = DebugSettings::Instance();
  // Writes one of the two values each time, so turning the switch off brings the configured scale
  // back at the next call.
  ShaderGlobals::SetFloat("_GlobalLightScale", debug.setLightScale ? debug.setLightScaleValue
                                                                   : Game::Configure().globalLightScale);
}

void GameController::DebugCheckHueShift() {
  DebugLooksState& looks = *debugLooks;
  // Read once, before the first write below. Read again later, the globals could already hold the
  // developer's values, and the scene's own would be lost.
  if (!looks.isHueShiftCached) {
    looks.cachedHueShift = ShaderGlobals::GetFloat("_GlobalHueShift");
    looks.cachedSScale = ShaderGlobals::GetFloat("_GlobalSScale");
    looks.cachedVScale = ShaderGlobals::GetFloat("_GlobalVScale");
    looks.isHueShiftCached = true;
  }
  const DebugSettings& debug = DebugSettings::Instance();
  // With the switch off the cached values are written back, which changes nothing on the first
  // call and undoes the developer's hue on later ones.
  const Vec3 values = debug.setHueShift
                          ? Vec3(debug.setHueShiftValue, debug.setSScaleValue, debug.setVScaleValue)
                          : Vec3(looks.cachedHueShift, looks.cachedSScale, looks.cachedVScale);
  ShaderGlobals::SetFloat("_GlobalHueShift", values.x);
  ShaderGlobals::SetFloat("_GlobalSScale", values.y);
  ShaderGlobals::SetFloat("_GlobalVScale", values.z);
}

void GameController::DebugCheckHideThings() {
  const DebugSettings& debug = DebugSettings::Instance();
  if (UIIndex* index = UIIndex::Instance()) {
    // Set in both directions, so clearing the switch shows the canvas again.
    if (index->canvas) index->canvas->Object().SetActive(!debug.disableUI);
    if (index->rootToCreatePlatformUI)
      index->rootToCreatePlatformUI->Object().SetActive(!debug.disableCoreUI);
  }
  const GameSetting& setting = Game::Configure();
  // These two follow the game's settings and not the debug switches, and are set even when there
  // is no UI.
  ShaderGlobals::SetKeyword("LIGHT2D_ON", !setting.disableShaderLight);
  ShaderGlobals::SetKeyword("BLOOD_ON", !setting.disableShaderBlood);
}

void GameController::DebugGetWeapon(WeaponType weaponType, int skillId, int passiveId, int level,
                                    DamageType damageType) {
  if (PlayerEntity* player = MyPlayer())
    player->CheatGetWeapon(weaponType, skillId, passiveId, level, damageType);
}

void GameController::DebugDisableEnemy(bool disable) {
  // The callee takes whether to show, hence the negation.
  ObjectsManager::Instance()->DebugShowOrHideObjectType(RenderObjectType::Enemy, !disable);
}

void GameController::DebugDisableObjects(bool disable) {
  ObjectsManager::Instance()->DebugShowOrHideObjectType(RenderObjectType::DestroyableObject, !disable);
}

}  // namespace game
