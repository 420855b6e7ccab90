#include "game/world/sprite/material_effect_processor.h"

#include "engine/animation/skeleton_animation.h"
#include "engine/animation/skeleton_shadow.h"
#include "game/data/definitions/effect_data.h"
#include "game/data/settings/game_setting.h"
#include "game/effects/effect_status.h"
#include "game/flow/game.h"
#include "game/world/sprite/skeleton_sprite.h"

namespace game {
namespace {

constexpr float EffectEndHintFrom = 3;
constexpr float EffectEndHintInterval = 0.5f;
constexpr float EffectEndHintDuration = 0.1f;
constexpr float kShortestCurve = 0.01f;

// A property's name, read as whose it is and what it is called there.
struct Address {
  explicit Address(std::string_view name)
      : onShadow(name.starts_with(MaterialEffectProcessor::PropertyShadowPrefix)),
        property(name.substr(onShadow ? MaterialEffectProcessor::PropertyShadowPrefix.size() : 0)) {}

  PropertyBlock* BlockOf(const ObjectSprite& sprite) const {
    return onShadow ? sprite.GetShadowPropertyBlock() : &sprite.GetPropertyBlock();
  }

  // The material that has a default for it, if any.
  const Material* MaterialOf(const ObjectSprite* sprite) const {
    if (!sprite) return nullptr;
    if (!onShadow && sprite->GetMaterial().HasProperty(property)) return &sprite->GetMaterial();
    const Material* shadow = sprite->GetShadowMaterial();
    return shadow && shadow->HasProperty(property) ? shadow : nullptr;
  }

  bool onShadow;
  std::string_view property;
};

std::string NameOf(const EffectMaterialChange& change) {
  return std::string(change.onShadow ? MaterialEffectProcessor::PropertyShadowPrefix : "") +
         change.propertyName;
}

void SetTint(ObjectSprite& sprite, bool onShadow, Color tint) {
  auto* skeletal = dynamic_cast<SkeletonSprite*>(&sprite);
  if (!skeletal || !skeletal->skeleton) return;
  if (!onShadow) {
    skeletal->skeleton->GetSkeleton().tint = tint;
  } else if (skeletal->shadowController) {
    skeletal->shadowController->color = Game::Configure().roleShadowColor * tint;
  }
}

// Where a time lies among a curve's keys.
struct CurvePoint {
  static std::optional<CurvePoint> Find(const std::vector<float>& times, float time) {
    if (times.size() == 1 && time >= times[0]) return CurvePoint{};
    for (size_t key = 0; key + 1 < times.size(); ++key) {
      if (times[key] <= time && time < times[key + 1])
        return CurvePoint{key, InverseLerp(times[key], times[key + 1], time)};
    }
    return std::nullopt;
  }

  // A list shorter than the keys holds its last value.
  template <class T>
  T Sample(const std::vector<T>& values) const {
    const T& from = values[std::min(key, values.size() - 1)];
    const T& to = values[std::min(key + 1, values.size() - 1)];
    if constexpr (std::is_same_v<T, int>) {
      return from + TruncateToInt((to - from) * fraction);
    } else {
      return from + (to - from) * fraction;
    }
  }

  size_t key = 0;
  float fraction = 0;
};

bool IsTimed(const EffectStatus& status) { return status.timeMax > 0 || status.IsEnd; }

// From 0 to 1 over the effect, and then on in seconds.
float CurveTime(EffectStatus& status) {
  if (!IsTimed(status)) return 0;
  if (status.timeMax <= 0) {
    status.timeMax = std::max(status.time - Clock::DeltaTime(), std::min(status.time, kShortestCurve));
  }
  return status.time >= status.timeMax ? status.time - status.timeMax + 1 : status.time / status.timeMax;
}

}  // namespace

void MaterialEffectProcessor::Init(ObjectSprite* sprite) {
  if (spriteController == sprite) return;
  Revoking();
  spriteController = sprite;
  ManuallySetSpriteMat();
  for (const ShownEffect& effect : effects) {
    if (effect.status && !effect.status->IsEnd) CheckEffectShader(*effect.status);
  }
}

void MaterialEffectProcessor::Revoking() {
  ObjectSprite* sprite = std::exchange(spriteController, nullptr);
  if (!sprite) return;
  sprite->ClearShader();
  for (const auto& [name, stack] : materialPropertyStacks) {
    const Address address(name);
    if (address.property.empty()) {
      SetTint(*sprite, address.onShadow, Color::White());
    } else if (PropertyBlock* block = address.BlockOf(*sprite)) {
      block->Remove(address.property);
    }
  }
}

void MaterialEffectProcessor::AddEffect(EffectStatus& status) {
  const size_t changes = status.data->materialChanges.size();
  if (status.materialChangeStates.size() < changes) status.materialChangeStates.resize(changes);
  // A status from a save remembers values that this processor has never been given.
  for (MaterialChangeState& state : status.materialChangeStates) state.have = false;
  CheckEffectShader(status);
  ProcessEffect(effects.emplace_back(&status));
}

void MaterialEffectProcessor::RemoveEffect(EffectStatus& status) {
  std::erase_if(effects, [&](const ShownEffect& effect) { return effect.status == &status; });
  for (MaterialChangeState& state : status.materialChangeStates) state.have = false;
  for (const EffectMaterialChange& change : status.data->materialChanges)
    RemoveMaterialProperty(NameOf(change), &status);
  ProcessEffectRemovingShader(status);
}

void MaterialEffectProcessor::Update() {
  for (ShownEffect& effect : effects) {
    if (effect.status) ProcessEffect(effect);
  }
  std::erase_if(effects,
                [](const ShownEffect& effect) { return !effect.status || effect.status->isRealEnd; });
}

void MaterialEffectProcessor::ProcessEffect(ShownEffect& effect) {
  EffectStatus& status = *effect.status;
  if (status.IsEnd) status.time = std::max(status.time, status.timeMax) + Clock::DeltaTime();

  bool running = status.data->materialUnsetHint && UpdateEndHint(effect);
  const float curveTime = CurveTime(status);
  if (!effect.hintShowed) running |= ProcessEffectMaterialChanges(status, curveTime);
  if (running) {
    status.lastProcessMaterialTime = curveTime;
  } else {
    status.isRealEnd = true;
  }
  if (IsTimed(status) && status.time >= status.timeMax) ProcessEffectRemovingShader(status);
}

// Answers whether the effect is within its last seconds.
bool MaterialEffectProcessor::UpdateEndHint(ShownEffect& effect) {
  EffectStatus& status = *effect.status;
  const float remaining = status.timeMax - status.time;
  if (remaining <= 0 || remaining > EffectEndHintFrom) {
    effect.hintShowed = false;
    return false;
  }
  float interval = remaining * EffectEndHintInterval / EffectEndHintFrom;
  if (effect.hintShowed == status.data->setMaterialAtEnd)
    interval = std::min(interval, EffectEndHintDuration);
  effect.hintTime += Clock::DeltaTime();
  if (effect.hintTime < interval) return true;
  effect.hintTime = 0;
  effect.hintShowed = !effect.hintShowed;
  if (effect.hintShowed) ProcessEffectMaterialChanges(status, /*curveTime=*/1);
  return true;
}

// Answers whether any of them is still running.
bool MaterialEffectProcessor::ProcessEffectMaterialChanges(EffectStatus& status, float curveTime) {
  bool running = false;
  for (size_t i = 0; const EffectMaterialChange& change : status.data->materialChanges) {
    running |= ProcessEffectMaterialChange(status, change, status.materialChangeStates[i++], curveTime);
  }
  return running;
}

bool MaterialEffectProcessor::ProcessEffectMaterialChange(EffectStatus& status,
                                                          const EffectMaterialChange& change,
                                                          MaterialChangeState& state, float curveTime) {
  if (change.timeList.empty() ||
      (change.colors.empty() && change.floatList.empty() && change.intList.empty())) {
    return false;
  }
  const float lastKey = change.timeList.back();
  const bool ended = IsTimed(status) && curveTime >= (lastKey > 0 ? lastKey : 1);
  const std::optional<CurvePoint> point = ended ? std::nullopt : CurvePoint::Find(change.timeList, curveTime);
  if (!point) {
    if (std::exchange(state.have, false)) RemoveMaterialProperty(NameOf(change), &status);
    return !ended;
  }

  const float fade = change.fadeList.empty() ? 1 : point->Sample(change.fadeList);
  const bool sameWeight = state.have && state.fade == fade;
  state.have = true;
  state.fade = fade;
  const auto changes = [&](auto& stored, auto value) {
    return std::exchange(stored, value) != value || !sameWeight;
  };
  const int priority = status.data->materialPriority;
  MaterialValue& value = state.value;
  if (!change.colors.empty()) {
    if (changes(value.colorValue, point->Sample(change.colors))) {
      SetMaterialColor(NameOf(change), value.colorValue, &status, priority, fade);
    }
  } else if (!change.floatList.empty()) {
    if (changes(value.floatValue, point->Sample(change.floatList))) {
      SetMaterialFloat(NameOf(change), value.floatValue, &status, priority, fade);
    }
  } else if (changes(value.intValue, point->Sample(change.intList))) {
    SetMaterialInt(NameOf(change), value.intValue, &status, priority, fade);
  }
  return true;
}

void MaterialEffectProcessor::CheckEffectShader(const EffectStatus& status) {
  if (spriteController && (status.time > 0 || status.timeMax == 0))
    spriteController->SetShader(status.data->replaceShader);
}

void MaterialEffectProcessor::ProcessEffectRemovingShader(const EffectStatus& status) {
  if (!spriteController || !status.data->replaceShader) return;
  if (status.data->type != EffectTypeNew::Dead) spriteController->ClearShader();
  if (status.data->setMaterialAtEnd) CheckEffectShader(status);
}

void MaterialEffectProcessor::SetMaterialColor(const std::string& name, Color color, const void* owner,
                                               int priority, float fade) {
  Push(name, MaterialPropertyType::Color,
       {.color = color, .relatedObject = owner, .priority = priority, .fade = fade});
}

void MaterialEffectProcessor::SetMaterialFloat(const std::string& name, float value, const void* owner,
                                               int priority, float fade) {
  Push(name, MaterialPropertyType::Float,
       {.value = value, .relatedObject = owner, .priority = priority, .fade = fade});
}

void MaterialEffectProcessor::SetMaterialInt(const std::string& name, int value, const void* owner,
                                             int priority, float fade) {
  Push(name, MaterialPropertyType::Int,
       {.intValue = value, .relatedObject = owner, .priority = priority, .fade = fade});
}

void MaterialEffectProcessor::Push(const std::string& name, MaterialPropertyType type,
                                   const MaterialPropertyStackElement& element) {
  Stack& stack = materialPropertyStacks[name];
  stack.type = type;
  auto& elements = stack.elements;
  auto at = std::ranges::find(elements, element.relatedObject, &MaterialPropertyStackElement::relatedObject);
  if (at != elements.end()) {
    *at = element;
  } else {
    while (at != elements.begin() && std::prev(at)->priority > element.priority) --at;
    elements.insert(at, element);
  }
  SetMaterialPropertyFromStack(name);
}

void MaterialEffectProcessor::RemoveMaterialProperty(const std::string& name, const void* owner) {
  Stack* stack = materialPropertyStacks.Find(name);
  if (!stack) return;
  std::erase_if(stack->elements, [&](const auto& element) { return element.relatedObject == owner; });
  SetMaterialPropertyFromStack(name);
}

// A property's default is read from the material the first time it is needed and kept from then on, so that
// a shader an effect puts on for a while does not change what the property falls back to.
Color MaterialEffectProcessor::DefaultColor(const std::string& name) {
  const Address address(name);
  if (address.property.empty()) return address.onShadow ? Color::White() : defaultColor;
  if (const Color* kept = defaultMaterialColor.Find(name)) return *kept;
  if (const Material* material = address.MaterialOf(spriteController))
    return defaultMaterialColor[name] = material->GetColor(address.property);
  LogWarning("no default {}", name);
  return Color::White();
}

float MaterialEffectProcessor::DefaultFloat(const std::string& name) {
  if (const float* kept = defaultMaterialFloat.Find(name)) return *kept;
  const Address address(name);
  if (!address.property.empty()) {
    if (const Material* material = address.MaterialOf(spriteController))
      return defaultMaterialFloat[name] = material->GetFloat(address.property);
  }
  LogWarning("no default {}", name);
  return 0;
}

// A shadow's property comes from the shadow's material, any other from the sprite's own.
int MaterialEffectProcessor::DefaultInt(const std::string& name) {
  if (const int* kept = defaultMaterialInt.Find(name)) return *kept;
  const Address address(name);
  const Material* material = nullptr;
  if (spriteController && !address.property.empty())
    material = address.onShadow ? spriteController->GetShadowMaterial() : &spriteController->GetMaterial();
  if (!material) {
    LogWarning("no default {}", name);
    return 0;
  }
  return defaultMaterialInt[name] = material->GetInt(address.property);
}

Color MaterialEffectProcessor::GetMaterialColorFromStack(const std::string& name, bool isClear) {
  const Stack* stack = materialPropertyStacks.Find(name);
  if (!stack) return Color::Clear();
  if (isClear || stack->elements.empty()) return DefaultColor(name);

  // Each override covers those below it by its fade. A named property's bottom override takes all the weight
  // that is left, but the tint's adds only its own fade of it, over nothing: half a fade is half as bright.
  Color sum = name.empty() ? Color::Clear() : stack->elements.front().color;
  for (const auto& element : stack->elements) sum = sum + (element.color - sum) * element.fade;
  return sum;
}

float MaterialEffectProcessor::GetMaterialFloatFromStack(const std::string& name, bool isClear) {
  const Stack* stack = materialPropertyStacks.Find(name);
  if (!stack) return 0;
  if (isClear || stack->elements.empty()) return DefaultFloat(name);

  float sum = 0;
  float weight = 1;
  for (auto element = stack->elements.rbegin(); element != stack->elements.rend(); ++element) {
    const bool isBottom = std::next(element) == stack->elements.rend();
    sum += element->value * weight * (isBottom ? 1 : element->fade);
    weight *= 1 - element->fade;
    if (weight <= 0) return std::max(sum, element->value * element->fade);
  }
  return sum;
}

int MaterialEffectProcessor::GetMaterialIntFromStack(const std::string& name, bool isClear) {
  const Stack* stack = materialPropertyStacks.Find(name);
  if (!stack) return 0;
  if (isClear || stack->elements.empty()) return DefaultInt(name);
  const auto lowest =
      std::ranges::find_if(stack->elements, [](const auto& element) { return element.fade != 0; });
  return lowest == stack->elements.end() ? 0 : lowest->intValue;
}

void MaterialEffectProcessor::SetMaterialPropertyFromStack(const std::string& name, bool isClear) {
  if (!spriteController) return;
  const Address address(name);
  const MaterialPropertyType type = materialPropertyStacks.at(name).type;
  if (address.property.empty()) {
    if (type == MaterialPropertyType::Color)
      SetTint(*spriteController, address.onShadow, GetMaterialColorFromStack(name, isClear));
    return;
  }
  PropertyBlock* block = address.BlockOf(*spriteController);
  if (!block) return;
  if (type == MaterialPropertyType::Color)
    block->SetColor(address.property, GetMaterialColorFromStack(name, isClear));
  if (type == MaterialPropertyType::Float)
    block->SetFloat(address.property, GetMaterialFloatFromStack(name, isClear));
  if (type == MaterialPropertyType::Int)
    block->SetInt(address.property, GetMaterialIntFromStack(name, isClear));
}

void MaterialEffectProcessor::ManuallySetSpriteMat(bool isClear) {
  for (const auto& [name, stack] : materialPropertyStacks) SetMaterialPropertyFromStack(name, isClear);
}

}  // namespace game
