#include "game/ui/run/hud/float_text_entity.h"

#include "engine/reflect/type.h"
#include "engine/render/sprite_renderer.h"
#include "engine/text/world_label.h"
#include "game/flow/game_controller.h"
#include "game/foundation/resources/resource_manager.h"
#include "game/player/player_entity.h"
#include "game/ui/localisation/rich_text_converter.h"
#include "game/world/manager/objects_manager.h"

namespace game {
namespace {

constexpr float kPopTime = 0.14f;
constexpr float kFadeFrom = 0.65f;     // of its life
constexpr float kStartHeight = 0.85f;  // above a hero's head, which it should not hide
// About as many as a crowded fight shows at once.
constexpr int kPreparedViews = 32;
constexpr float kGlyphWidth = 0.6f;   // ems, a digit's
constexpr float kHeroDrawnShare = 2;  // the hero's drawing reaches this many times her size round her
constexpr float kUnitsPerFontSize = 0.01f;
// What the hero takes is drawn over the numbers she strikes round her, so that in a crowd's pile of numbers
// her own losses always read whole.
constexpr int kTakenOrder = 1;

// What is struck on a foe, rather than what the hero herself takes or is told.
bool TellsAFoesHit(FloatTextStyle style) {
  switch (style) {
    case FloatTextStyle::DamageEnemyS:
    case FloatTextStyle::DamageEnemyM:
    case FloatTextStyle::DamageEnemyL:
    case FloatTextStyle::DamageKill: return true;
    default: return false;
  }
}

// A number struck on a foe that stands against the hero would rise over her: it starts beside her instead,
// on the foe's side, at the height it had, so that both stay in sight. One moved apart from another there
// keeps its distance from it, further out.
Vec2 BesideTheHero(Vec2 start, const FloatText::Look& look, size_t glyphs, Vec2 moved) {
  const PlayerEntity* hero = GameController::MyPlayer();
  if (!hero) return start;
  const Vec2 at = hero->Position2D();
  const float reach = hero->Size() * kHeroDrawnShare;
  const float em = look.fontSize * kUnitsPerFontSize;
  const Vec2 half(em * kGlyphWidth * static_cast<float>(glyphs) / 2, em / 2);
  const bool crossesHer = start.y - half.y < at.y + reach && start.y + look.rise + half.y > at.y - reach;
  const float aside = start.x - at.x;
  if (!crossesHer || std::abs(aside) >= reach + half.x) return start;
  return {at.x + (aside < 0 ? -1.f : 1.f) * (reach + half.x + std::abs(moved.x)), start.y};
}

}  // namespace

ENGINE_DESCRIBE(FloatText::Look) { ENGINE_FIELDS(color, fontSize, seconds, rise, pop); }

ENGINE_DESCRIBE(FloatText) {
  type.Base<RenderObject>();
  ENGINE_FIELDS(label, icon, iconSize, looks);
}

ENGINE_DESCRIBE(FloatTextEntity) { type.Base<RenderEntity>(); }

std::unique_ptr<RenderEntity> FloatText::CreateEntity() { return std::make_unique<FloatTextEntity>(); }

FloatTextEntity::FloatTextEntity() {
  ObjectType = RenderObjectType::Effect;
  DontSaveSelf = true;
  SetPoolLevel(PoolLevel::Trash);
}

PrefabInfo FloatTextEntity::Template() { return PrefabInfo(ResType::PrefabOtherEffect, "FloatText"); }

void FloatTextEntity::PrepareViews() {
  ObjectsManager::Instance()->PrepareObject(Template(), kPreparedViews);
}

void FloatTextEntity::InitIcon(std::string_view iconName, const std::string& content, FloatTextStyle style,
                               Vec2 moved) {
  InitIcon(ResourceManager::GetSprite(ResType::Icon, iconName), content, style, moved);
}

void FloatTextEntity::InitIcon(const Sprite* icon, const std::string& content, FloatTextStyle style,
                               Vec2 moved) {
  const FloatText& view = Deref(dynamic_cast<FloatText*>(EnsureMounted()));
  look = view.looks.GetOr(style);
  start = Position2D() + Vec2(0, kStartHeight);
  if (TellsAFoesHit(style)) start = BesideTheHero(start, look, content.size(), moved);
  age = 0;

  view.label->SetText(RichTextConverter::ConvertRich(content));
  view.label->fontSize = look.fontSize;
  view.label->sortingOrder = view.icon->sortingOrder =
      style == FloatTextStyle::DamagePlayer ? kTakenOrder : 0;
  view.label->alignment = icon ? Alignment::Left : Alignment::Center;
  view.icon->sprite = icon;
  if (icon) {
    Transform& picture = view.icon->GetTransform();
    picture.SetLocalScale(Vec3(view.iconSize / std::max(icon->Size().x, icon->Size().y)));
    picture.SetLocalPosition(Vec2(content.empty() ? 0 : -view.iconSize / 2, 0));
  }
  Pose();
}

// In real time, so that a hit pause does not freeze its own number; but not while the game is paused.
void FloatTextEntity::FrameUpdate() {
  if (Clock::TimeScale() > 0) age += Clock::UnscaledDeltaTime();
  age < look.seconds ? Pose() : DestroyThis();
}

void FloatTextEntity::Pose() {
  const float life = age / look.seconds;
  const float alpha = 1 - InverseLerp(kFadeFrom, 1, life);
  const FloatText& view = Deref(obj.As<FloatText>());
  view.label->color = look.color.WithAlpha(alpha);
  view.icon->color.a = alpha;
  MoveTo(start + Vec2(0, look.rise * (1 - Square(1 - life))));
  SetLocalScale(Vec3(Lerp(look.pop, 1, age / kPopTime)));
}

}  // namespace game
