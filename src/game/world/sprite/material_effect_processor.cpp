/*
 * Turns running effects into shader values on one sprite and its shadow. Update evaluates each
 * effect's keyed curves, and a changed value goes into a stack for its property name, where each
 * owner has one element. A change to a stack resolves it to a single value, which goes through a
 * held block onto the sprite, or becomes the skeleton's tint when the name has no property part.
 * An emptied stack falls back to the default read from the material. Separately, a rebuilt
 * skeleton mesh takes its fill colour and phase from the stacks into two extra UV channels.
 */
#include "game/world/sprite/material_effect_processor.h"

#include "engine/animation/skeleton_animation.h"
#include "engine/animation/skeleton_shadow.h"
#include "engine/render/mesh.h"
#include "game/data/data_manager.h"
#include "game/data/definitions/effect_data.h"
#include "game/data/settings/game_setting.h"
#include "game/effects/effect_status.h"
#include "game/foundation/helpers/value_helpers.h"
#include "game/foundation/pools.h"
#include "game/world/sprite/skeleton_sprite.h"

namespace game {
namespace {

// In seconds: the floor for the length given to an untimed effect when it ends, so that CurveTime
// has something to divide by.
constexpr float kShortestCurve = 0.01f;
// Compared with a squared distance over all four channels, so it allows a difference of about
// 0.00001 in one of them.
constexpr float kSameColour = 1e-10f;

// A property's name, read as whose it is and what it is called there.
struct Address {
  // An empty name, or the prefix with nothing after it, leaves the property empty. That stands for
  // the tint of the sprite's or the shadow's skeleton, which is no shader property and goes
  // through SetTint.
  explicit Address(std::string_view name)
      : onShadow(name.starts_with(MaterialEffectProcessor::PropertyShadowPrefix)),
        property(name.substr(onShadow ? MaterialEffectProcessor::PropertyShadowPrefix.size() : 0)) {}

  bool onShadow;
  // A view into the name it was read from, so that string has to outlive the Address.
  std::string_view property;
};

// The inverse of Address: the prefix goes back on, so a sprite's property and its shadow's
// property of the same name get separate stacks.
std::string NameOf(const EffectMaterialChange& change) {
  return std::string(change.onShadow ? MaterialEffectProcessor::PropertyShadowPrefix : "") +
         change.propertyName;
}

// The first list that is not empty decides, colours before floats before ints; values in the later
// lists are then ignored. With all three empty the change does nothing.
MaterialPropertyType KindOf(const EffectMaterialChange& change) {
  if (!change.colors.empty()) return MaterialPropertyType::Color;
  if (!change.floatList.empty()) return MaterialPropertyType::Float;
  if (!change.intList.empty()) return MaterialPropertyType::Int;
  return MaterialPropertyType::None;
}

// Only a skeletal sprite has a tint to set; for any other this does nothing. A shadow's tint is
// multiplied into the configured shadow colour, so white gives that colour unchanged.
void SetTint(ObjectSprite& sprite, bool onShadow, Color tint) {
  auto* skeletal = dynamic_cast<SkeletonSprite*>(&sprite);
  if (!skeletal || !skeletal->skeleton) return;
  if (!onShadow) {
    skeletal->skeleton->GetSkeleton().tint = tint;
  } else if (skeletal->shadowController) {
    skeletal->shadowController->color = DataManager::Instance().gameSetting->roleShadowColor * tint;
  }
}

template <class T>
T& ValueOf(MaterialChangeState& state) {
  if constexpr (std::is_same_v<T, Color>)
    return state.value.colorValue;
  else if constexpr (std::is_same_v<T, float>)
    return state.value.floatValue;
  else
    return state.value.intValue;
}

// A list shorter than the keys holds its last value.
template <class T>
const T& At(const std::vector<T>& list, size_t index) {
  // The list must not be empty, as size() - 1 would wrap around; CalcEffectProperty comes here
  // only with two values or more. Two values over four keys are read as the first, then the second
  // three times.
  return list[std::min(index, list.size() - 1)];
}

// An untimed effect counts as timed from the moment it ends, which lets its curves run past 1 and
// finish.
bool IsTimed(const EffectStatus& status) { return status.timeMax > 0 || status.IsEnd; }

float SquaredDistance(Color a, Color b) {
  const Color d = CommonFunctions::Minus(a, b);
  return d.r * d.r + d.g * d.g + d.b * d.b + d.a * d.a;
}

}  // namespace

MaterialEffectProcessor::MaterialEffectProcessor() = default;

// The mesh listener captures this object, so it must not stay subscribed after the object is gone.
MaterialEffectProcessor::~MaterialEffectProcessor() { DetachMeshHandler(); }

// --- Binding ---

void MaterialEffectProcessor::Init(ObjectSprite* sprite) {
  SetSpriteController(sprite);
  // What the held blocks have stays from the sprite before.
  if (blocksFetched) {
    SetBlock();
    SetShadowBlock();
  }
}

void MaterialEffectProcessor::SetSpriteController(ObjectSprite* sprite) {
  // A new sprite that is not skeletal never reaches AttachMeshHandler, so the old skeleton's
  // subscription has to be dropped here.
  if (spriteController != sprite) DetachMeshHandler();
  spriteController = sprite;
  skeletonSprite = dynamic_cast<SkeletonSprite*>(sprite);
  if (skeletonSprite) AttachMeshHandler();
}

// The skeleton draws its parts itself, through its one renderer, so its rebuilt mesh is heard there.
void MaterialEffectProcessor::AttachMeshHandler() {
  // Binding the same sprite again would otherwise leave two subscriptions, with only the later one
  // remembered for removal.
  DetachMeshHandler();
  SkeletonAnimation* skeleton = skeletonSprite ? skeletonSprite->skeleton.Get() : nullptr;
  if (!skeleton) return;
  meshSource = skeleton;
  meshListener = skeleton->OnMeshUpdated.Subscribe(skeleton, [this](Mesh& mesh) { OnMeshUpdated(mesh); });
}

void MaterialEffectProcessor::DetachMeshHandler() {
  // The source is the skeleton that was subscribed to, kept apart from skeletonSprite because that
  // may already point at another sprite. If the skeleton has gone, there is nothing to unsubscribe
  // from and the listener is just forgotten.
  if (SkeletonAnimation* skeleton = meshSource.Get(); skeleton && meshListener)
    skeleton->OnMeshUpdated.Unsubscribe(*meshListener);
  meshSource = nullptr;
  meshListener.reset();
}

// Leaves the sprite with empty blocks and lets go of it. The stacks, the recorded defaults and the
// held blocks stay, so a later Init writes the held values onto the next sprite.
void MaterialEffectProcessor::Revoking() {
  ObjectSprite* sprite = spriteController.Get();
  if (!sprite) return;
  sprite->SetPropertyBlock(PropertyBlock());
  sprite->SetShadowPropertyBlock(PropertyBlock());
  if (skeletonSprite) {
    DetachMeshHandler();
    // The records are keyed by mesh address. Without this, a mesh met again with the same count,
    // colour and phase would be passed over.
    lastExtraUvSetting.clear();
  }
  spriteController = nullptr;
  skeletonSprite = nullptr;
}

// --- Effects ---

void MaterialEffectProcessor::AddEffect(EffectStatus& status) {
  // A lasting effect taken back while its look still plays out after its end is here already; a second
  // entry would show it twice a frame.
  if (std::ranges::find(effects, Ref(&status)) == effects.end()) effects.emplace_back(&status);
  // States are matched to changes by index, and the loops over them stop at the shorter list.
  // States already there are kept, so an effect added again goes on from what it last applied.
  const size_t changes = status.data->materialChanges.size();
  if (status.materialChangeStates.size() < changes) {
    for (size_t i = 0; i < changes; ++i) status.materialChangeStates.emplace_back();
  }
  CheckEffectShader(status);
  // Applied at once, so the look does not wait for the next Update.
  ProcessEffect(status);
}

void MaterialEffectProcessor::Update() {
  for (const Ref<EffectStatus>& status : effects) {
    if (status) ProcessEffect(*status);
  }
  // Done after the loop, as ProcessEffect only marks an effect as finished and the list must not
  // shrink while it is walked.
  std::erase_if(effects, [](const Ref<EffectStatus>& status) { return !status || status->isRealEnd; });
}

void MaterialEffectProcessor::RemoveEffect(EffectStatus& status) {
  std::erase_if(effects, [&](const Ref<EffectStatus>& each) { return each == &status; });
  ProcessEffectRemoving(status);
}

// The status's address is the owner in the stacks, so only this effect's elements go; what other
// effects hold under the same names is resolved again and shows.
void MaterialEffectProcessor::ProcessEffectRemoving(EffectStatus& status) {
  const auto& changes = status.data->materialChanges;
  for (size_t i = 0; i < changes.size() && i < status.materialChangeStates.size(); ++i) {
    // Were it left set, an effect added again with the same value would count as unchanged and
    // never get back into the stack.
    status.materialChangeStates[i].have = false;
    Remove(NameOf(changes[i]), &status, KindOf(changes[i]));
  }
  ProcessEffectRemovingShader(status);
}

// Advances one effect by a frame: first the blinking that announces its end, if it has one, then
// its curves. It sets isRealEnd once nothing is left to play, and Update drops the effect on that
// mark.
void MaterialEffectProcessor::ProcessEffect(EffectStatus& status) {
  const EffectDataNew& data = *status.data;
  // After the end, time runs on from timeMax at the least, so that keys beyond 1 can play. An
  // effect of 3 seconds that is cut short at 1 goes to 3.02 with a frame of 0.02, which is 1.02 on
  // the curve.
  if (status.IsEnd) status.time = std::max(status.time, status.timeMax) + Clock::DeltaTime();
  // An untimed effect has no end to reach until it ends.
  const auto hasReachedEnd = [&] {
    return (status.timeMax > 0 && status.time >= status.timeMax) || status.IsEnd;
  };

  bool inHintWindow = false;
  if (data.materialUnsetHint) {
    bool& showed = effectHintShowed.try_emplace(Ref(&status), false).first->second;
    // The clock starts with a full interval, and the interval inside the window is never longer
    // than that, so the first frame of the window switches the look straight away.
    float& clock = effectHintTime.try_emplace(Ref(&status), EffectEndHintInterval).first->second;
    const float remaining = status.timeMax - status.time;
    if (remaining > 0 && remaining <= EffectEndHintFrom) {
      inHintWindow = true;
      // The blinking quickens towards the end: with half of EffectEndHintFrom remaining, a phase
      // lasts half of EffectEndHintInterval.
      float interval = remaining * EffectEndHintInterval / EffectEndHintFrom;
      // One of the two phases is also capped at EffectEndHintDuration: the ordinary look when
      // setMaterialAtEnd is off, the hint look when it is on.
      if (showed == data.setMaterialAtEnd) interval = std::min(interval, EffectEndHintDuration);
      clock += Clock::DeltaTime();
      if (clock >= interval) {
        clock = 0;
        showed = !showed;
        // The hint look is the curves at time 1. A change whose last key is at 1 or earlier loses
        // its override there, so the blink shows what lies beneath; one with later keys shows its
        // value at 1. Applying it once per switch is enough, as the return below keeps the
        // ordinary curves from overwriting it.
        if (showed) ProcessEffectMaterialChanges(status, /*isEndHint=*/true);
      }
    } else if (remaining <= 0) {
      // The blink must not hide the end, so the ordinary path takes over from here. Untimed
      // effects come this way too, since their timeMax of 0 leaves nothing remaining, and so they
      // do not blink.
      showed = false;
    }
    if (showed) {
      if (inHintWindow)
        status.lastProcessMaterialTime = CurveTime(status, false);
      else
        status.isRealEnd = true;
      if (hasReachedEnd()) ProcessEffectRemovingShader(status);
      return;
    }
  }

  const bool running = ProcessEffectMaterialChanges(status, /*isEndHint=*/false);
  // Inside the hint window the effect is kept even if all its curves have finished, because the
  // blinking still has to go on.
  if (running || inHintWindow)
    status.lastProcessMaterialTime = CurveTime(status, false);
  else
    status.isRealEnd = true;
  if (hasReachedEnd()) ProcessEffectRemovingShader(status);
}

bool MaterialEffectProcessor::ProcessEffectMaterialChanges(EffectStatus& status, bool isEndHint) {
  bool running = false;
  const auto& changes = status.data->materialChanges;
  // The call stands on the right of |=, which does not short-circuit, so every change is processed
  // even after one has reported that it is running.
  for (size_t i = 0; i < changes.size() && i < status.materialChangeStates.size(); ++i)
    running |= ProcessEffectMaterialChange(status, changes[i], status.materialChangeStates[i], isEndHint);
  return running;
}

// From 0 to 1 over the effect, and then on in seconds after 1.
float MaterialEffectProcessor::CurveTime(EffectStatus& status, bool isEndHint) const {
  // With a timeMax of 4, a time of 1 gives 0.25 and a time of 4.5 gives 1.5. A key at 1.5
  // therefore means half a second after the end, however long the effect is.
  if (isEndHint) return 1;
  // Until it ends, an untimed effect stays at 0 and shows what its curves hold there.
  if (!IsTimed(status)) return 0;
  // An untimed effect gets its length when it ends, just before the present frame. At a time of
  // 5.02 with a frame of 0.02, timeMax becomes 5 and the curve stands at 1.02. As timeMax is then
  // above 0, later frames keep it and the curve moves on.
  if (status.IsEnd && status.timeMax <= 0)
    status.timeMax = std::max(status.time - Clock::DeltaTime(), std::min(status.time, kShortestCurve));
  return status.time > status.timeMax ? status.time - status.timeMax + 1 : status.time / status.timeMax;
}

bool MaterialEffectProcessor::ProcessEffectMaterialChange(EffectStatus& status,
                                                          const EffectMaterialChange& change,
                                                          MaterialChangeState& state, bool isEndHint) {
  const MaterialPropertyType kind = KindOf(change);
  if (kind == MaterialPropertyType::None) return false;
  const float curveTime = CurveTime(status, isEndHint);
  const float lastKey = change.timeList.empty() ? 0 : change.timeList.back();
  // A change with no keys, or whose last key is at 0, lasts until the effect's end; any other
  // lasts until its last key. In a 4-second effect a last key at 0.5 ends it after 2 seconds, and
  // one at 1.5 half a second after the effect's end.
  const bool ended =
      IsTimed(status) && ((lastKey == 0 && curveTime >= 1) || (lastKey > 0 && curveTime >= lastKey));
  if (ended) LogWarning("isEnd {} {}", change.propertyName, curveTime);

  const std::string name = NameOf(change);
  const int priority = status.data->materialPriority;
  const auto apply = [&]<class T>(const std::vector<T>& values, auto set, auto remove) {
    // False means that the stack already holds the right value, so nothing is resolved or written
    // again.
    if (!ProcessEffectProperty<T>(values, change.fadeList, change.timeList, curveTime, state)) return;
    if (state.have)
      (this->*set)(name, ValueOf<T>(state), &status, priority, state.fade);
    else
      (this->*remove)(name, &status);
  };
  switch (kind) {
    case MaterialPropertyType::Color:
      apply(change.colors, &MaterialEffectProcessor::SetMaterialColor,
            &MaterialEffectProcessor::RemoveMaterialColor);
      break;
    case MaterialPropertyType::Float:
      apply(change.floatList, &MaterialEffectProcessor::SetMaterialFloat,
            &MaterialEffectProcessor::RemoveMaterialFloat);
      break;
    case MaterialPropertyType::Int:
      apply(change.intList, &MaterialEffectProcessor::SetMaterialInt,
            &MaterialEffectProcessor::RemoveMaterialInt);
      break;
    case MaterialPropertyType::None: break;
  }
  if (!ended) return true;
  // Needed although the curve has just been applied: a curve with a single key still gives a value
  // after its key, so its element would otherwise stay in the stack.
  state.have = false;
  Remove(name, &status, kind);
  return false;
}

// --- Curves ---

template <class T>
bool MaterialEffectProcessor::CalcEffectProperty(const std::vector<T>& values,
                                                 const std::vector<float>& fades,
                                                 const std::vector<float>& times, float time, T& value,
                                                 float& fade) {
  // Finds the value and the fade at a time, or returns false where the keys do not reach. Keys 0,
  // 0.5 and 1 with values 0, 10 and 30 give 20 at 0.75: the second segment, half way along. At
  // exactly 1 there is nothing any more, as a segment does not include its end.
  const size_t keys = times.size();
  if (keys == 0 || values.empty()) return false;
  // A single key has no segment; it holds from its time onwards.
  if (keys == 1) {
    if (time < times[0]) return false;
    value = values[0];
    fade = fades.empty() ? 1 : fades[0];
    return true;
  }
  // Times are expected in rising order. Two keys at the same time make a jump, since no time can
  // lie in the empty segment between them and the search moves on to the next.
  size_t segment = 0;
  while (segment + 1 < keys && !(times[segment] <= time && time < times[segment + 1])) ++segment;
  // Reached both before the first key and from the last one on, as the search runs through every
  // segment in either case.
  if (segment + 1 >= keys) return false;
  const float from = times[segment];
  const float to = times[segment + 1];
  const float fraction = from == to ? 0 : Clamp01((time - from) / (to - from));
  if (fades.empty()) {
    fade = 1;
  } else if (fades.size() == 1) {
    fade = fades[0];
  } else {
    const float a = At(fades, segment);
    const float b = At(fades, segment + 1);
    fade = a == b
               ? a
               : CommonFunctions::Add(a, CommonFunctions::Multiply(CommonFunctions::Minus(b, a), fraction));
  }
  // A single value holds over the whole span of the keys, so a change can keep its colour and
  // animate only its fade.
  if (values.size() == 1) {
    value = values[0];
  } else {
    const T& a = At(values, segment);
    const T& b = At(values, segment + 1);
    value = CommonFunctions::Equals(a, b)
                ? a
                : CommonFunctions::Add(a, CommonFunctions::Multiply(CommonFunctions::Minus(b, a), fraction));
  }
  return true;
}

template <class T>
bool MaterialEffectProcessor::ProcessEffectProperty(const std::vector<T>& values,
                                                    const std::vector<float>& fades,
                                                    const std::vector<float>& times, float time,
                                                    MaterialChangeState& state) {
  // Compares the curve with what was last applied and returns whether the stack has to change;
  // state.have then says how. A value that appears or differs is to be set, and one that has run
  // out is to be removed. No value twice running, or the same value and fade, needs nothing.
  T value{};
  float fade = 1;
  const bool found = CalcEffectProperty(values, fades, times, time, value, fade);
  if (!state.have) {
    if (!found) return false;
  } else if (!found) {
    state.have = false;
    return true;
  } else if (CommonFunctions::Equals(ValueOf<T>(state), value) && state.fade == fade) {
    return false;
  }
  state.have = true;
  ValueOf<T>(state) = value;
  state.fade = fade;
  return true;
}

// The template bodies are in this source file, so they are instantiated here for the three value
// types, for other translation units to link against.
template bool MaterialEffectProcessor::CalcEffectProperty<Color>(const std::vector<Color>&,
                                                                 const std::vector<float>&,
                                                                 const std::vector<float>&, float, Color&,
                                                                 float&);
template bool MaterialEffectProcessor::CalcEffectProperty<float>(const std::vector<float>&,
                                                                 const std::vector<float>&,
                                                                 const std::vector<float>&, float, float&,
                                                                 float&);
template bool MaterialEffectProcessor::CalcEffectProperty<int>(const std::vector<int>&,
                                                               const std::vector<float>&,
                                                               const std::vector<float>&, float, int&,
                                                               float&);
template bool MaterialEffectProcessor::ProcessEffectProperty<Color>(const std::vector<Color>&,
                                                                    const std::vector<float>&,
                                                                    const std::vector<float>&, float,
                                                                    MaterialChangeState&);
template bool MaterialEffectProcessor::ProcessEffectProperty<float>(const std::vector<float>&,
                                                                    const std::vector<float>&,
                                                                    const std::vector<float>&, float,
                                                                    MaterialChangeState&);
template bool MaterialEffectProcessor::ProcessEffectProperty<int>(const std::vector<int>&,
                                                                  const std::vector<float>&,
                                                                  const std::vector<float>&, float,
                                                                  MaterialChangeState&);

// --- Shaders ---

void MaterialEffectProcessor::CheckEffectShader(const EffectStatus& status) {
  // A timed effect still at time 0 does not put its shader on; one that has already run for a
  // while does, and so does one without a time limit.
  if ((status.time > 0 || status.timeMax == 0) && status.data->replaceShader && spriteController)
    spriteController->SetShader(status.data->replaceShader);
}

void MaterialEffectProcessor::ProcessEffectRemovingShader(const EffectStatus& status) {
  // An effect of type Dead keeps its replacement shader on the sprite after it ends.
  if (status.data->type != EffectTypeNew::Dead && status.data->replaceShader && spriteController)
    spriteController->ClearShader();
  // This has to follow the clearing, which would otherwise take off the shader that is meant to
  // stay.
  if (status.data->setMaterialAtEnd) CheckEffectShader(status);
}

// --- Stacks ---

void MaterialEffectProcessor::SetMaterialColor(const std::string& name, Color color, const void* owner,
                                               int priority, float fade) {
  Insert(name, {.name = name,
                .color = color,
                .priority = priority,
                .relatedObject = owner,
                .fade = fade,
                .type = MaterialPropertyType::Color});
}

void MaterialEffectProcessor::SetMaterialFloat(const std::string& name, float value, const void* owner,
                                               int priority, float fade) {
  Insert(name, {.name = name,
                .value = value,
                .priority = priority,
                .relatedObject = owner,
                .fade = fade,
                .type = MaterialPropertyType::Float});
}

void MaterialEffectProcessor::SetMaterialInt(const std::string& name, int value, const void* owner,
                                             int priority, float fade) {
  Insert(name, {.name = name,
                .intValue = value,
                .priority = priority,
                .relatedObject = owner,
                .fade = fade,
                .type = MaterialPropertyType::Int});
}

// Keeps one element per owner under a name, with the back of the vector as the top. An owner that
// sets the name again has its element updated in place, so an animated value does not climb over
// its equals frame by frame.
void MaterialEffectProcessor::Insert(const std::string& name, MaterialPropertyStackElement element) {
  std::vector<MaterialPropertyStackElement>& stack = materialPropertyStacks[name];
  const auto same = std::ranges::find_if(stack, [&](const MaterialPropertyStackElement& each) {
    return each.name == element.name && each.relatedObject == element.relatedObject;
  });
  if (same != stack.end()) {
    same->color = element.color;
    same->value = element.value;
    same->intValue = element.intValue;
    same->priority = element.priority;
    same->fade = element.fade;
  } else {
    // Above the highest element whose priority is not above the new one.
    auto at = stack.end();
    while (at != stack.begin() && std::prev(at)->priority > element.priority) --at;
    // With priorities 1, 3, 3 and 5, a new 3 goes just before the 5, so among equals the latest is
    // on top.
    stack.insert(at, element);
  }
  SetMaterialPropertyFromStack(name, element.type);
}

void MaterialEffectProcessor::RemoveMaterialColor(const std::string& name, const void* owner) {
  Remove(name, owner, MaterialPropertyType::Color);
}

void MaterialEffectProcessor::RemoveMaterialFloat(const std::string& name, const void* owner) {
  Remove(name, owner, MaterialPropertyType::Float);
}

void MaterialEffectProcessor::RemoveMaterialInt(const std::string& name, const void* owner) {
  Remove(name, owner, MaterialPropertyType::Int);
}

void MaterialEffectProcessor::Remove(const std::string& name, const void* owner, MaterialPropertyType type) {
  auto* stack = materialPropertyStacks.Find(name);
  // The name was never set, so there is nothing to put back.
  if (!stack) return;
  std::erase_if(*stack,
                [&](const MaterialPropertyStackElement& each) { return each.relatedObject == owner; });
  // An emptied stack stays in the map on purpose: resolving it writes the default, which is what
  // undoes the last override on the sprite.
  SetMaterialPropertyFromStack(name, type);
}

// Copies the sprite's blocks once, at the first resolution that has a sprite. Without one it
// leaves the flag alone and tries again later. The copies are not taken anew for another sprite,
// so the values held so far carry over.
void MaterialEffectProcessor::FetchBlocks() {
  if (blocksFetched || !spriteController) return;
  blocksFetched = true;
  block = *spriteController->GetPropertyBlock();
  blockShadow = *spriteController->GetShadowPropertyBlock();
}

void MaterialEffectProcessor::SetMaterialPropertyFromStack(const std::string& name,
                                                           MaterialPropertyType type) {
  FetchBlocks();
  // Recorded before anything is written, because SetBlock and SetShadowBlock copy only the names
  // they find here.
  nameToType[name] = type;
  // Such a name is stacked like the others but never reaches a block; its value can still be read
  // through the methods that resolve a stack.
  if (KeysDontSet.contains(name)) return;
  switch (type) {
    case MaterialPropertyType::Color: SetMaterialColorFromStack(name, false); break;
    case MaterialPropertyType::Float: SetMaterialFloatFromStack(name, false); break;
    case MaterialPropertyType::Int: SetMaterialIntFromStack(name, false); break;
    case MaterialPropertyType::None: break;
  }
}

// Writes every stacked property again without changing the stacks. With isClear the defaults go on
// instead, and a second call without it brings the overrides back. The methods called here look
// stacks up with Find and add none, so the map can be walked meanwhile.
void MaterialEffectProcessor::ManuallySetSpriteMat(bool isClear) {
  for (const auto& [name, stack] : materialPropertyStacks) {
    const MaterialPropertyType* type = nameToType.Find(name);
    if (!type || KeysDontSet.contains(name)) continue;
    switch (*type) {
      case MaterialPropertyType::Color: SetMaterialColorFromStack(name, isClear); break;
      case MaterialPropertyType::Float: SetMaterialFloatFromStack(name, isClear); break;
      case MaterialPropertyType::Int: SetMaterialIntFromStack(name, isClear); break;
      case MaterialPropertyType::None: break;
    }
  }
}

// --- Defaults: read from the material at a name's first resolution, before a shader an effect puts on for a
// while can change it, and kept ---

void MaterialEffectProcessor::RecordColorDefault(const std::string& name) {
  // The first default found is kept. Reading again later could pick up the values of a replacement
  // shader.
  if (name.empty() || defaultMaterialColor.Find(name)) return;
  // A name that is never written has no material property to ask for, so it gets opaque black.
  if (KeysDontSet.contains(name)) {
    defaultMaterialColor[name] = Color{0, 0, 0, 1};
    return;
  }
  const Address address(name);
  if (!spriteController || address.property.empty()) return;
  const Material& material = spriteController->GetMaterial();
  // A name without the prefix that the sprite's material lacks is looked for on the shadow's
  // material as well. If neither has it, nothing is recorded and the next resolution looks again.
  const Material* shadow = spriteController->GetShadowMaterial();
  if (!address.onShadow && material.HasProperty(address.property))
    defaultMaterialColor[name] = material.GetColor(address.property);
  else if (shadow && shadow->HasProperty(address.property))
    defaultMaterialColor[name] = shadow->GetColor(address.property);
}

void MaterialEffectProcessor::RecordFloatDefault(const std::string& name) {
  if (name.empty() || defaultMaterialFloat.Find(name)) return;
  // As for colours, no material is asked about these names; here the default is 0.
  if (KeysDontSet.contains(name)) {
    defaultMaterialFloat[name] = 0;
    return;
  }
  const Address address(name);
  if (!spriteController || address.property.empty()) return;
  const Material& material = spriteController->GetMaterial();
  const Material* shadow = spriteController->GetShadowMaterial();
  if (!address.onShadow && material.HasProperty(address.property))
    defaultMaterialFloat[name] = material.GetFloat(address.property);
  else if (shadow && shadow->HasProperty(address.property))
    defaultMaterialFloat[name] = shadow->GetFloat(address.property);
}

// A shadow's property comes from the shadow's material, any other from the sprite's own.
void MaterialEffectProcessor::RecordIntDefault(const std::string& name) {
  if (name.empty() || defaultMaterialInt.Find(name) || !spriteController) return;
  const Address address(name);
  const Material* material =
      address.onShadow ? spriteController->GetShadowMaterial() : &spriteController->GetMaterial();
  if (material) defaultMaterialInt[name] = material->GetInt(address.property);
}

// --- Resolution ---

Color MaterialEffectProcessor::GetMaterialColorFromStack(const std::string& name, bool isClear) {
  const auto* stack = materialPropertyStacks.Find(name);
  // A name that was never set gives a clear colour, whereas a stack that has been emptied gives
  // the default.
  if (!stack) return Color::Clear();
  RecordColorDefault(name);
  if (isClear || stack->empty()) {
    // The sprite's own tint is no material property, so its default is a field of this object.
    if (name.empty()) return defaultColor;
    if (const Color* kept = defaultMaterialColor.Find(name)) return *kept;
    LogWarning("no default {}", name);
    return Color::White();
  }
  // From the top down, each override covers those below it by its fade; a named property's bottom override
  // takes all the weight that is left, but the tint's adds only its own fade of it.
  Color sum = Color::Clear();
  // The weight is what the elements above have left uncovered. With a fade of 0.25 on top and 0.5
  // at the bottom, a named property takes 0.25 of the first and 0.75 of the second. The tint takes
  // 0.25 and 0.375, so its sum stays below full strength.
  float weight = 1;
  for (auto element = stack->rbegin(); element != stack->rend() && weight > 0; ++element) {
    const bool isBottom = std::next(element) == stack->rend();
    const float share = isBottom && !name.empty() ? weight : weight * element->fade;
    sum = CommonFunctions::Add(sum, CommonFunctions::Multiply(element->color, share));
    // A fade of 1 brings this to 0 and ends the loop, as nothing below could be seen.
    weight *= 1 - element->fade;
  }
  return sum;
}

float MaterialEffectProcessor::GetMaterialFloatFromStack(const std::string& name, bool isClear) {
  const auto* stack = materialPropertyStacks.Find(name);
  if (!stack) return 0;
  RecordFloatDefault(name);
  if (isClear || stack->empty()) {
    if (const float* kept = defaultMaterialFloat.Find(name)) return *kept;
    LogWarning("no default {}", name);
    return 0;
  }
  float sum = 0;
  float weight = 1;
  for (auto element = stack->rbegin(); element != stack->rend() && weight > 0; ++element) {
    const bool isBottom = std::next(element) == stack->rend();
    sum += element->value * (isBottom ? weight : weight * element->fade);
    weight *= 1 - element->fade;
    // A full override is not dimmed by a weaker one above it. With 0.2 at a fade of 0.5 over 1 at
    // a fade of 1, the mix is 0.1 + 0.5 = 0.6, and it is raised to 1. A mix that is already higher
    // stays.
    if (weight <= 0 && sum < element->value * element->fade) sum = element->value * element->fade;
  }
  return sum;
}

int MaterialEffectProcessor::GetMaterialIntFromStack(const std::string& name, bool isClear) {
  const auto* stack = materialPropertyStacks.Find(name);
  if (!stack) return 0;
  RecordIntDefault(name);
  if (isClear || stack->empty()) {
    if (const int* kept = defaultMaterialInt.Find(name)) return *kept;
    LogWarning("no default {}", name);
    return 0;
  }
  // Integers are not mixed: the element nearest the bottom with a fade other than 0 gives its
  // value whole. Fades of 0, 0.4 and 1 from the bottom up pick the second. If all are 0 the result
  // is 0.
  const auto lowest = std::ranges::find_if(*stack, [](const auto& element) { return element.fade != 0; });
  return lowest == stack->end() ? 0 : lowest->intValue;
}

// --- Writing ---

void MaterialEffectProcessor::SetMaterialColorFromStack(const std::string& name, bool isClear) {
  const Address address(name);
  const Color color = GetMaterialColorFromStack(name, isClear);
  if (address.property.empty()) {
    if (spriteController) SetTint(*spriteController, address.onShadow, color);
    return;
  }
  // The held block comes first, as ApplyBlock copies the value onto the sprite from there.
  HeldBlock(address.onShadow).SetColor(address.property, color);
  ApplyBlock(address.onShadow);
}

void MaterialEffectProcessor::SetMaterialFloatFromStack(const std::string& name, bool isClear) {
  const Address address(name);
  HeldBlock(address.onShadow).SetFloat(address.property, GetMaterialFloatFromStack(name, isClear));
  ApplyBlock(address.onShadow);
}

void MaterialEffectProcessor::SetMaterialIntFromStack(const std::string& name, bool isClear) {
  const Address address(name);
  HeldBlock(address.onShadow).SetInt(address.property, GetMaterialIntFromStack(name, isClear));
  ApplyBlock(address.onShadow);
}

void MaterialEffectProcessor::ApplyBlock(bool onShadow) {
  if (onShadow)
    SetShadowBlock();
  else
    SetBlock();
}

// The sprite's block carries what other looks write too (fades, flashes), so only the properties that the
// stacks own are put on it from the held block.
void MaterialEffectProcessor::SetBlock() {
  if (!spriteController) return;
  PropertyBlock shown = *spriteController->GetPropertyBlock();
  for (const auto& [name, type] : nameToType) {
    const Address address(name);
    // The shadow's names belong to the other block, and a tint has no entry in either.
    if (address.onShadow || address.property.empty() || KeysDontSet.contains(name)) continue;
    // An entry is copied as a vector whatever its type, so this serves colours, floats and ints
    // alike. A property not held yet leaves the sprite's own value in place.
    if (const PropertyBlock::Entry* entry = block.Find(address.property))
      shown.SetVector(address.property, entry->value);
  }
  spriteController->SetPropertyBlock(shown);
}

// The counterpart of SetBlock for prefixed names. Blocks are keyed by the name without its prefix,
// so the sprite and its shadow can hold different values for one property.
void MaterialEffectProcessor::SetShadowBlock() {
  if (!spriteController) return;
  PropertyBlock shown = *spriteController->GetShadowPropertyBlock();
  for (const auto& [name, type] : nameToType) {
    const Address address(name);
    if (!address.onShadow || address.property.empty() || KeysDontSet.contains(name)) continue;
    if (const PropertyBlock::Entry* entry = blockShadow.Find(address.property))
      shown.SetVector(address.property, entry->value);
  }
  spriteController->SetShadowPropertyBlock(shown);
}

// --- Fill in the mesh ---

void MaterialEffectProcessor::OnMeshUpdated(Mesh& mesh) {
  static const std::string colorKey(KeyOfUvColor), alphaKey(KeyOfUvAlpha);
  const Color fill = GetMaterialColorFromStack(colorKey);
  const float phase = GetMaterialFloatFromStack(alphaKey);
  MeshExtraUvSetting& last = lastExtraUvSetting[&mesh];
  const int count = mesh.VertexCount();
  // The channels are filled again only if something differs from what this mesh was last given.
  // The vertex count is part of that, as both lists need one entry per vertex.
  if (count == last.vertsCount && SquaredDistance(fill, last.color) < kSameColour && phase == last.alpha)
    return;
  // The mesh takes the filled lists, and the pool its old ones.
  std::vector<Vec2> channel1 = LargeListPool<Vec2>::Get(count);
  std::vector<Vec2> channel2 = LargeListPool<Vec2>::Get(count);
  // All vertices get the same pair, since the fill is one colour for the whole mesh. A fill of
  // (0.2, 0.4, 0.6) with a phase of 0.5 becomes (0.2, 0.4) in the first channel and (0.6, 0.5) in
  // the second. The fill's alpha is not passed on.
  channel1.assign(count, Vec2(fill.r, fill.g));
  // The fill's blue goes into the second channel: the renderer draws the fill from red, green and blue.
  channel2.assign(count, Vec2(fill.b, phase));
  mesh.uv1.swap(channel1);
  mesh.uv2.swap(channel2);
  LargeListPool<Vec2>::Release(std::move(channel1));
  LargeListPool<Vec2>::Release(std::move(channel2));
  last = {.vertsCount = count, .color = fill, .alpha = phase};
}

}  // namespace game
