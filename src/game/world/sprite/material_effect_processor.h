#pragma once

#include <set>

#include "engine/core/event.h"
#include "engine/render/material.h"
#include "game/prelude.h"

namespace engine {
class SkeletonAnimation;
struct Mesh;
}  // namespace engine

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
// The fill colour and phase go into each vertex of a skeleton's mesh instead of the property block.
class MaterialEffectProcessor {
 public:
  static constexpr std::string_view PropertyShadowPrefix = "!SHADOW!";
  static constexpr std::string_view KeyOfUvColor = "_FillColor";
  static constexpr std::string_view KeyOfUvAlpha = "_FillPhase";
  static constexpr float EffectEndHintInterval = 0.5f;
  static constexpr float EffectEndHintDuration = 0.1f;
  static constexpr float EffectEndHintFrom = 3;

  struct MaterialPropertyStackElement {
    std::string name;
    Color color{};
    float value = 0;
    int intValue = 0;
    int priority = 0;
    const void* relatedObject = nullptr;
    float fade = 1;
    MaterialPropertyType type = MaterialPropertyType::Color;
  };

  // What was last written into a mesh's extra channels.
  struct MeshExtraUvSetting {
    int vertsCount = 0;
    Color color{0, 0, 0, 1};
    float alpha = 0;
  };

  MaterialEffectProcessor();
  virtual ~MaterialEffectProcessor();
  MaterialEffectProcessor(const MaterialEffectProcessor&) = delete;
  MaterialEffectProcessor& operator=(const MaterialEffectProcessor&) = delete;

  // Binds a sprite; what the held blocks have is put on it.
  void Init(ObjectSprite* sprite);
  // Clears the sprite's blocks and lets go of it. The effects, stacks and held blocks stay.
  void Revoking();
  // The tint while nothing overrides it.
  void SetDefaultColor(Color color) { defaultColor = color; }

  void AddEffect(EffectStatus& status);
  virtual void RemoveEffect(EffectStatus& status);
  // Once a frame. An effect whose look has played out gets `isRealEnd` and is dropped.
  void Update();
  // Whether Update has nothing to do until an effect is added.
  bool IsIdle() const { return effects.empty(); }

  // An owner has one override for each name. Higher priorities cover lower ones, by their fade.
  virtual void SetMaterialColor(const std::string& name, Color color, const void* owner, int priority,
                                float fade = 1);
  virtual void SetMaterialFloat(const std::string& name, float value, const void* owner, int priority,
                                float fade = 1);
  virtual void SetMaterialInt(const std::string& name, int value, const void* owner, int priority,
                              float fade = 1);
  virtual void RemoveMaterialColor(const std::string& name, const void* owner);
  virtual void RemoveMaterialFloat(const std::string& name, const void* owner);
  virtual void RemoveMaterialInt(const std::string& name, const void* owner);

  // Nothing for a name that has no stack at all.
  virtual Color GetMaterialColorFromStack(const std::string& name, bool isClear = false);
  virtual float GetMaterialFloatFromStack(const std::string& name, bool isClear = false);
  virtual void SetMaterialColorFromStack(const std::string& name, bool isClear);
  virtual void SetMaterialFloatFromStack(const std::string& name, bool isClear);
  virtual void SetMaterialIntFromStack(const std::string& name, bool isClear);
  virtual void SetMaterialPropertyFromStack(const std::string& name, MaterialPropertyType type);
  virtual void SetBlock();
  virtual void SetShadowBlock();
  // Writes every property again, or with `isClear` its default.
  void ManuallySetSpriteMat(bool isClear = false);

  // A keyed curve at a time: whether it has a value there, and the value and fade.
  template <class T>
  static bool CalcEffectProperty(const std::vector<T>& values, const std::vector<float>& fades,
                                 const std::vector<float>& times, float time, T& value, float& fade);
  // Evaluates the curve into the state; answers whether its value, fade or presence changed.
  template <class T>
  static bool ProcessEffectProperty(const std::vector<T>& values, const std::vector<float>& fades,
                                    const std::vector<float>& times, float time, MaterialChangeState& state);

  // Writes the fill into the mesh's extra channels, when it changed since they were last written.
  void OnMeshUpdated(Mesh& mesh);

  std::set<std::string, std::less<>> KeysDontSet{std::string(KeyOfUvColor), std::string(KeyOfUvAlpha)};

 protected:
  virtual void CheckEffectShader(const EffectStatus& status);
  virtual void ProcessEffectRemoving(EffectStatus& status);
  virtual void ProcessEffectRemovingShader(const EffectStatus& status);
  virtual void ProcessEffect(EffectStatus& status);

 private:
  void SetSpriteController(ObjectSprite* sprite);
  void AttachMeshHandler();
  void DetachMeshHandler();
  bool ProcessEffectMaterialChange(EffectStatus& status, const EffectMaterialChange& change,
                                   MaterialChangeState& state, bool isEndHint);
  bool ProcessEffectMaterialChanges(EffectStatus& status, bool isEndHint);
  float CurveTime(EffectStatus& status, bool isEndHint) const;
  void Insert(const std::string& name, MaterialPropertyStackElement element);
  void Remove(const std::string& name, const void* owner, MaterialPropertyType type);
  void FetchBlocks();
  void RecordColorDefault(const std::string& name);
  void RecordFloatDefault(const std::string& name);
  void RecordIntDefault(const std::string& name);
  int GetMaterialIntFromStack(const std::string& name, bool isClear);
  PropertyBlock& HeldBlock(bool onShadow) { return onShadow ? blockShadow : block; }
  void ApplyBlock(bool onShadow);

  std::vector<Ref<EffectStatus>> effects;
  Ref<ObjectSprite> spriteController;
  Ref<SkeletonSprite> skeletonSprite;
  OrderedMap<std::string, Color> defaultMaterialColor;
  OrderedMap<std::string, float> defaultMaterialFloat;
  OrderedMap<std::string, int> defaultMaterialInt;
  OrderedMap<std::string, MaterialPropertyType> nameToType;
  Color defaultColor{0, 0, 0, 0};
  std::map<const Mesh*, MeshExtraUvSetting> lastExtraUvSetting;
  // An effect that leaves and comes back (a new level) goes on blinking where it was.
  std::unordered_map<Ref<EffectStatus>, bool> effectHintShowed;
  std::unordered_map<Ref<EffectStatus>, float> effectHintTime;
  OrderedMap<std::string, std::vector<MaterialPropertyStackElement>> materialPropertyStacks;
  PropertyBlock block;
  PropertyBlock blockShadow;
  bool blocksFetched = false;
  // The renderer whose mesh rebuilds are heard, and the subscription.
  Ref<SkeletonAnimation> meshSource;
  std::optional<ListenerId> meshListener;
};

}  // namespace game
