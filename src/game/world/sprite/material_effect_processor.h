#pragma once

#include "game/prelude.h"

namespace game {

class EffectStatus;
class ObjectSprite;
class SkeletonSprite;
struct EffectMaterialChange;
struct MaterialChangeState;

ENGINE_ENUM(MaterialPropertyType, None, Color, Float, Int);

// Shows an entity's effects on its sprite. Their curves become overrides on one stack for each material
// property, and each stack is blended into the value that the sprite gets.
//
// The empty name is a skeleton's tint, and a name that starts with PropertyShadowPrefix is the shadow's.
class MaterialEffectProcessor {
 public:
  static constexpr std::string_view PropertyShadowPrefix = "!SHADOW!";

  // Binds a sprite, and shows on it what the stacks hold.
  void Init(ObjectSprite* sprite);
  // Takes its looks off the sprite and lets go of it. The effects and stacks stay.
  void Revoking();
  // The tint while nothing overrides it.
  void SetDefaultColor(Color color) { defaultColor = color; }

  void AddEffect(EffectStatus& status);
  void RemoveEffect(EffectStatus& status);
  // Once a frame. An effect whose look has played out gets `isRealEnd` and is dropped.
  void Update();
  // Whether Update has nothing to do until an effect is added.
  bool IsIdle() const { return effects.empty(); }

  // An owner has one override for each name. Higher priorities cover lower ones, by their fade.
  void SetMaterialColor(const std::string& name, Color color, const void* owner, int priority,
                        float fade = 1);
  void SetMaterialFloat(const std::string& name, float value, const void* owner, int priority,
                        float fade = 1);
  void SetMaterialInt(const std::string& name, int value, const void* owner, int priority, float fade = 1);
  void RemoveMaterialProperty(const std::string& name, const void* owner);

  // Zero for a name that was never set.
  Color GetMaterialColorFromStack(const std::string& name, bool isClear = false);
  float GetMaterialFloatFromStack(const std::string& name, bool isClear = false);
  int GetMaterialIntFromStack(const std::string& name, bool isClear = false);
  // Writes every property again, or with `isClear` its default.
  void ManuallySetSpriteMat(bool isClear = false);

 private:
  struct MaterialPropertyStackElement {
    Color color{};
    float value = 0;
    int intValue = 0;
    const void* relatedObject = nullptr;
    int priority = 0;
    float fade = 1;
  };

  struct Stack {
    MaterialPropertyType type = MaterialPropertyType::None;
    std::vector<MaterialPropertyStackElement> elements;  // bottom first
  };

  // A timed effect blinks between its look and its end look for its last seconds.
  struct ShownEffect {
    Ref<EffectStatus> status;
    bool hintShowed = false;
    float hintTime = 0.5f;
  };

  void ProcessEffect(ShownEffect& effect);
  bool UpdateEndHint(ShownEffect& effect);
  bool ProcessEffectMaterialChanges(EffectStatus& status, float curveTime);
  bool ProcessEffectMaterialChange(EffectStatus& status, const EffectMaterialChange& change,
                                   MaterialChangeState& state, float curveTime);
  void CheckEffectShader(const EffectStatus& status);
  void ProcessEffectRemovingShader(const EffectStatus& status);
  void Push(const std::string& name, MaterialPropertyType type, const MaterialPropertyStackElement& element);
  void SetMaterialPropertyFromStack(const std::string& name, bool isClear = false);
  Color DefaultColor(const std::string& name);
  float DefaultFloat(const std::string& name);
  int DefaultInt(const std::string& name);

  std::vector<ShownEffect> effects;
  Ref<ObjectSprite> spriteController;
  Color defaultColor = Color::White();
  OrderedMap<std::string, Stack> materialPropertyStacks;
  OrderedMap<std::string, Color> defaultMaterialColor;
  OrderedMap<std::string, float> defaultMaterialFloat;
  OrderedMap<std::string, int> defaultMaterialInt;
};

}  // namespace game
